#!/usr/bin/env bash
# The Debian package on a real system: installed with dpkg -i, the programs
# run from /usr/bin, man finds both pages, and dpkg --purge removes it with
# nothing left behind.
#
#   deb_install_test.sh BUILD_DIR
#
# It changes the system it runs on, so it runs only as root and when asked
# with BRINDELOR_INSTALL_TEST=1 (as .ci/run does). It exits 77 (skipped)
# otherwise, when brindelor or one of its files is on the system already,
# or without cpack, dpkg, man or timeout.
set -u
build=${1:?usage: deb_install_test.sh BUILD_DIR}
skip() { echo "SKIP: $*"; exit 77; }
[ "${BRINDELOR_INSTALL_TEST:-}" = 1 ] || skip "installs on this system: set BRINDELOR_INSTALL_TEST=1 to allow it"
[ "$(id -u)" -eq 0 ] || skip "dpkg -i needs root"
for tool in cpack dpkg dpkg-deb man timeout; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"
done
status() { dpkg-query -W -f='${Status}' brindelor 2>/dev/null; }
case "$(status)" in
  "" | *" not-installed") ;;
  *) skip "brindelor is on this system already ($(status)); left as it is" ;;
esac

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
work=$(mktemp -d)
installed=0
# dpkg with another package manager running: wait for its lock.
dpkg_retrying() {
  local try
  for try in $(seq 60); do
    if dpkg "$@" >"$work/dpkg.log" 2>&1; then return 0; fi
    grep -q 'lock' "$work/dpkg.log" || break
    sleep 2
  done
  cat "$work/dpkg.log"
  return 1
}
cleanup() {
  [ $installed -eq 0 ] || dpkg_retrying --purge brindelor || true
  rm -rf "$work"
}
trap cleanup EXIT

if ! (cd "$build" && cpack --config CPackConfig.cmake -B "$work/out") >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL cpack"
  exit 1
fi
deb=$(ls "$work"/out/*.deb)

# What the package owns: no file of it may be there before, and none after.
dpkg-deb -c "$deb" | awk '{ print substr($1, 1, 1), $NF }' | sed 's| \./| /|' >"$work/contents"
files=$(awk '$1 != "d" { print $2 }' "$work/contents")
new_dirs=$(awk '$1 == "d" { print $2 }' "$work/contents" | while read -r d; do [ -e "$d" ] || echo "$d"; done)
for f in $files; do
  [ ! -e "$f" ] || skip "$f is on the system already"
done

installed=1
dpkg_retrying -i "$deb" || fail "dpkg -i"
[ "$(status)" = "install ok installed" ] || fail "not installed: $(status)"

[ "$(command -v brindelor-calc)" = /usr/bin/brindelor-calc ] || fail "brindelor-calc on the PATH: $(command -v brindelor-calc)"
out=$(echo '100;K;' | /usr/bin/brindelor-calc --decimal-separator=,)
[ "$out" = "11,5%;111,5;124,32;123;1,32;" ] || fail "/usr/bin/brindelor-calc: $out"
QT_QPA_PLATFORM=offscreen timeout 3 /usr/bin/brindelor >"$work/run.log" 2>&1
rc=$?
[ $rc -eq 124 ] || { cat "$work/run.log"; fail "/usr/bin/brindelor ended on its own (exit $rc)"; }

for page in brindelor brindelor-calc; do
  [ "$(man -w "$page" 2>&1)" = "/usr/share/man/man1/$page.1.gz" ] || fail "man -w $page: $(man -w "$page" 2>&1)"
done
LC_ALL=C.UTF-8 MANPAGER=cat MANWIDTH=80 man brindelor-calc >"$work/page" 2>&1 || fail "man brindelor-calc: exit $?"
grep -q -- '--decimal-separator' "$work/page" || fail "man brindelor-calc shows no option: $(head -c 300 "$work/page")"

dpkg_retrying --purge brindelor && installed=0 || fail "dpkg --purge"
case "$(status)" in
  "" | *" not-installed") ;;
  *) fail "still on the system after --purge: $(status)" ;;
esac
for f in $files $new_dirs; do
  [ ! -e "$f" ] || fail "left behind: $f"
done

if [ $failures -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "deb install: all checks passed"
