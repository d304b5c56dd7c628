#!/usr/bin/env bash
# Makes the three signed requests of the protocol with curl: request.do (a request token),
# access.do (an access token and secret) and one rest.do call.
#
#   signed-request.sh BASE_ADDRESS [METHOD [PARAINFO [USER_TOKEN [VERSION]]]]
#
# BASE_ADDRESS is what vorn-sim prints first, such as https://127.0.0.1:18080/openapi/ ; for
# https, VORN_CA names the certificate authority file it prints next.
# The signing key is read from resources/deploy.json (or the file named by VORN_DEPLOY).
set -euo pipefail

base=${1:?"usage: $0 BASE_ADDRESS [METHOD [PARAINFO [USER_TOKEN [VERSION]]]]"}
method=${2:-zamet.passport.validate}
para=${3:-'{}'}
token=${4:-}
vers=${5:-1.0}
deploy=${VORN_DEPLOY:-$(dirname "$0")/../../resources/deploy.json}
key=$(sed -n 's/^ *"signingKey": *"\([^"]*\)".*/\1/p' "$deploy")

md5() { printf '%s' "$1" | md5sum | cut -d' ' -f1; }
b64() { printf '%s' "$1" | base64 -w0; }
text_of() { sed -n "s/.*\"$1\":\"\([^\"]*\)\".*/\1/p"; }  # a text field of a JSON reply
post() {  # post ENDPOINT name=value...: an URL-encoded form POST
  local url="$base$1"; shift
  local args=()
  for field in "$@"; do args+=(--data-urlencode "$field"); done
  curl -sS ${VORN_CA:+--cacert "$VORN_CA"} "$url" "${args[@]}"
}

ts=$(date +%s)
fixed=(appid=mVorn format=json authVers=1.0 signMethod=md5 "timestamp=$ts")

# 1. request.do: signed with the key and an empty secret.
sign=$(b64 "$key&$(md5 "mVorn&1.0&json&md5&$ts")&")
reply=$(post request.do "${fixed[@]}" "sign=$sign")
echo "request.do: $reply"
rtoken=$(text_of RequestToken <<<"$reply")
rsecret=$(text_of RequestSecret <<<"$reply")

# 2. access.do: the request token is signed, its secret closes the signed text.
sign=$(b64 "$key&$(md5 "mVorn&1.0&json&$rtoken&md5&$ts")&$rsecret")
reply=$(post access.do "${fixed[@]}" "requesttoken=$rtoken" "sign=$sign")
echo "access.do: $reply"
atoken=$(text_of AccessToken <<<"$reply")
asecret=$(text_of AccessSecret <<<"$reply")

# 3. rest.do: 13 texts in name order, the request line standing in for "url".
clientip=127.0.0.1
fields=
line="POST:${base}rest.do"
signed="$atoken&mVorn&1.0&$clientip&$fields&json&$method&$para&md5&$ts&$token&$line&$vers"
sign=$(b64 "$key&$(md5 "$signed")&$asecret")
reply=$(post rest.do "${fixed[@]}" "accessToken=$atoken" "clientip=$clientip" "fields=$fields" \
  "method=$method" "paraInfo=$para" "token=$token" "vers=$vers" "sign=$sign")
echo "rest.do: $reply"
