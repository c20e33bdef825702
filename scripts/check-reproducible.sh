#!/usr/bin/env bash
# Builds the Windows programs and installer a second time, from a clean
# clone of this tree's commit in another, longer path, and compares them byte
# for byte with those in build-windows/ (an unsigned build of that commit:
# `make windows` without SIGN_PFX). Fails at the first file that differs,
# with a look at where. build-windows/ is brought up to date first.
#
#   check-reproducible.sh
#
# JOBS: parallel build jobs (default 2).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
first=$root/build-windows
fail() { echo "check-reproducible: FAIL: $*" >&2; exit 1; }

[ -f "$first/CMakeCache.txt" ] || fail "no Windows build in $first (make windows)"
grep -qx 'BRINDELOR_SIGN:BOOL=OFF' "$first/CMakeCache.txt" \
  || fail "$first is a signed build; signatures differ by nature (make windows without SIGN_PFX)"
if [ -n "$(git -C "$root" status --porcelain --untracked-files=no)" ]; then
  echo "check-reproducible: the tree has uncommitted changes; the second build is of HEAD" >&2
fi

# Up to date with the tree first (a commit since it was built dates it anew).
(cd "$root" && cmake --build --preset windows -j "${JOBS:-2}" --target msi >/dev/null) \
  || fail "could not bring $first up to date"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
second=$work/a/longer/path/than/the/first/brindelor
git clone -q "$root" "$second"
git -C "$second" checkout -q --detach "$(git -C "$root" rev-parse HEAD)"
(cd "$second" && cmake --preset windows -DBRINDELOR_SIGN=OFF >"$work/configure.log" \
  && cmake --build --preset windows -j "${JOBS:-2}" --target msi >"$work/build.log") \
  || { tail -n 30 "$work/configure.log" "$work/build.log" 2>/dev/null; fail "the second build failed"; }

msi=$(cd "$second/build-windows" && ls brindelor-*-x64.msi)
# The debug files first: the programs carry their checksum.
for file in bin/brindelor.exe.debug bin/brindelor-calc.exe.debug bin/brindelor.exe bin/brindelor-calc.exe "$msi"; do
  a=$first/$file b=$second/build-windows/$file
  [ -f "$a" ] || fail "no $file in $first"
  if ! cmp "$a" "$b"; then
    case "$file" in
      *.msi)
        for side in a b; do
          mkdir -p "$work/tables-$side"
          (cd "$work/tables-$side" && msidump -t -s "${!side}" >/dev/null)
        done
        diff -r "$work/tables-a" "$work/tables-b" | head -n 20 || true ;;
      *)
        diff <(x86_64-w64-mingw32-objdump -x "$a" | tail -n +3) <(x86_64-w64-mingw32-objdump -x "$b" | tail -n +3) \
          | head -n 20 || true ;;
    esac
    fail "$file differs between $first and a clean build of the same commit"
  fi
  echo "same bytes: $file"
done
echo "check-reproducible: OK"
