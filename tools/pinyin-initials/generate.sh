#!/usr/bin/env bash
# Builds the generator against ICU (libicu-dev) and rewrites resources/PinyinInitials.txt.
# Run it by hand when the table is to change; the normal build only reads the checked-in table.
set -euo pipefail
cd "$(dirname "$0")/../.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -O1 -Wall -Wextra -Werror tools/pinyin-initials/make_pinyin_initials.cpp \
  $(pkg-config --cflags --libs icu-i18n icu-uc) -o "$work/make_pinyin_initials"
"$work/make_pinyin_initials" resources/PinyinInitials.txt
