#!/usr/bin/env bash
# The manual pages: both render without a warning, and brindelor-calc's page
# and its --help say the same things: the same options, the same exit
# statuses, the same row formats. Nothing here quotes either text, so a
# reworded help asks only for the page's matching lines.
#
#   man_page_test.sh MAN_DIR BRINDELOR-CALC
#
# MAN_DIR holds the generated brindelor.1 and brindelor-calc.1. Exits 77
# (skipped) without man (Debian: man-db).
set -u
dir=${1:?usage: man_page_test.sh MAN_DIR BRINDELOR-CALC}
calc=${2:?usage: man_page_test.sh MAN_DIR BRINDELOR-CALC}
if ! command -v man >/dev/null 2>&1; then
  echo "SKIP: man is not installed (Debian: man-db)"
  exit 77
fi
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# As lintian reads them.
for page in "$dir/brindelor.1" "$dir/brindelor-calc.1"; do
  [ -s "$page" ] || { fail "no page $page"; continue; }
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$(basename "$page") renders with warnings:"$'\n'"$warnings"
done

page=$dir/brindelor-calc.1
LC_ALL=C.UTF-8 "$calc" --help >"$tmp/help" 2>&1 || fail "--help: exit $?"
# The page's source with roff's escapes taken out: \- is -, fonts dropped.
sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\f(..//g' "$page" >"$tmp/page"

same() { # what, from help, from page
  if [ "$2" != "$3" ]; then
    fail "$1 differ: --help has [${2//$'\n'/ }], the page has [${3//$'\n'/ }]"
  elif [ -z "$2" ]; then
    fail "$1: none found in --help"
  fi
}

options() { grep -oE -- '--[a-z][a-z-]*[a-z]' "$1" | sort -u; }
same "options" "$(options "$tmp/help")" "$(options "$tmp/page")"

# Row formats: the fields named in capitals and joined by ";".
formats() { grep -oE '[A-Z][A-Z0-9_]*(;[A-Z][A-Z0-9_]*)+' "$1" | sort -u; }
same "row formats" "$(formats "$tmp/help")" "$(formats "$tmp/page")"

# Exit statuses. In the page, the tags of its CODE DE RETOUR section. In the
# help, from the words that announce them to the end of that paragraph: the
# numbers that begin its lines when it lists them one a line, else the
# numbers standing alone in its sentences.
page_statuses=$(awk '
  /^\.SH/ { inside = ($0 ~ /CODE DE RETOUR/); next }
  inside && tag { sub(/^\.B +/, ""); if ($0 ~ /^[0-9]+$/) print; tag = 0; next }
  inside && /^\.TP/ { tag = 1 }' "$tmp/page" | sort -un)
awk '
  !found {
    if (match($0, /[Ee]xit [Ss]tatus|[Cc]odes? de (retour|sortie)|(E|e|É|é)tat de sortie|[Ss]tatut de sortie|[Vv]aleurs? de retour/)) {
      found = 1; $0 = substr($0, RSTART)
    } else next
  }
  /^[[:space:]]*$/ { exit }
  { print }' "$tmp/help" >"$tmp/statuses"
if grep -qE '^[[:space:]]*[0-9]+[[:space:]]' "$tmp/statuses"; then
  help_statuses=$(grep -oE '^[[:space:]]*[0-9]+[[:space:]]' "$tmp/statuses" | grep -oE '[0-9]+' | sort -un)
else
  help_statuses=$(grep -oE '(^|[[:space:](:;])[0-9]{1,3}([[:space:],.;:)]|$)' "$tmp/statuses" \
    | grep -oE '[0-9]+' | sort -un)
fi
same "exit statuses" "$help_statuses" "$page_statuses"

if [ $failures -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "man pages: all checks passed"
