#!/usr/bin/env bash
# Starts vorn-sim on a free port, runs signed-request.sh against it and checks the replies.
#   check-signed-request.sh PATH_TO_VORN_SIM [DEPLOY_JSON]
set -euo pipefail
here=$(dirname "$0")
[ -n "${2:-}" ] && export VORN_DEPLOY=$2

coproc SIM { exec "$1" --port 0; }
sim_pid=$SIM_PID
trap 'kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true' EXIT
read -r base <&"${SIM[0]}"
echo "vorn-sim at $base"
# An https marketplace names next the authority its certificate comes from.
if [[ $base == https://* ]]; then
  read -r authority <&"${SIM[0]}"
  export VORN_CA=$authority
  echo "trusting $authority"
fi

result=$(bash "$here/signed-request.sh" "$base")
echo "$result"
grep -q '^request.do: .*"Status":0' <<<"$result"
grep -q '^access.do: .*"AccessSecret":"[0-9a-f]\{32\}".*"Status":0' <<<"$result"
# The signature held: whatever the method answers, it is none of the refusals.
rest=$(grep '^rest.do: ' <<<"$result")
if grep -q '"Status":6[0134]}' <<<"$rest"; then
  echo "rest.do was refused" >&2
  exit 1
fi
echo "signed requests answered"
