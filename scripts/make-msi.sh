#!/usr/bin/env bash
# Makes the Windows installer with wixl, the same bytes from the same files:
# the staged files dated SOURCE_DATE_EPOCH (the cabinet keeps their dates),
# and the package code and dates of the summary information, which wixl
# draws at random and from the clock, set from the version and that epoch.
# Signs the installer last when asked (scripts/sign.sh).
#
#   make-msi.sh OUT.msi STAGE EPOCH PACKAGE_CODE SIGN FILE...
#
# STAGE holds brindelor.wxs and the files it names under relative names;
# each FILE is copied into it first. SIGN is 1 to sign, 0 not to.
set -euo pipefail

usage="usage: make-msi.sh OUT.msi STAGE EPOCH PACKAGE_CODE SIGN FILE..."
[ $# -ge 5 ] || { echo "$usage" >&2; exit 2; }
out=$1 stage=$2 epoch=$3 package_code=$4 sign=$5
shift 5
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
for tool in wixl msidump msibuild; do
  command -v $tool >/dev/null || { echo "make-msi.sh: $tool is not installed (Debian: wixl, msitools)" >&2; exit 1; }
done
# The cabinet's dates and the summary's are written in local time.
export TZ=UTC

[ $# -eq 0 ] || cp -f "$@" "$stage/"
find "$stage" -maxdepth 1 -type f -exec touch -h -d "@$epoch" {} +

tmp=$(mktemp -d "$(dirname "$out")/.msi.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
(cd "$stage" && wixl -a x64 -o "$tmp/brindelor.msi" brindelor.wxs)

# The summary information as wixl wrote it, three fields replaced.
mkdir "$tmp/tables"
(cd "$tmp/tables" && msidump -t "$tmp/brindelor.msi" >/dev/null)
date=$(date -u -d "@$epoch" '+%Y/%m/%d %H:%M:%S')
sed -E -e "s|^9\t[^\r]*|9\t{$package_code}|" -e "s|^(1[23])\t[^\r]*|\1\t$date|" \
  "$tmp/tables/_SummaryInformation.idt" >"$tmp/_SummaryInformation.idt"
for field in 9 12 13; do
  grep -q "^$field	" "$tmp/_SummaryInformation.idt" \
    || { echo "make-msi.sh: no summary field $field in wixl's installer" >&2; exit 1; }
done
(cd "$tmp" && msibuild brindelor.msi -i _SummaryInformation.idt)

if [ "$sign" = 1 ]; then
  bash "$here/sign.sh" "$tmp/brindelor.msi"
fi
mv -f "$tmp/brindelor.msi" "$out"
