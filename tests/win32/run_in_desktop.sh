#!/bin/bash
# Runs a cross-built test program inside a Wine desktop on an Xvfb of its
# own, under a given LANG, and exits with the program's code (which Wine's
# explorer does not give back: the program writes it to a file).
#
#   run_in_desktop.sh LANG WINE PROGRAM.exe [ARGS...]
#
# BRINDELOR_DPI, when set, is the screen's resolution for that run.
#
# Exits 77 (skipped) without xvfb-run.
set -u

lang=${1:?usage: run_in_desktop.sh LANG WINE PROGRAM.exe [ARGS...]}
wine=${2:?usage: run_in_desktop.sh LANG WINE PROGRAM.exe [ARGS...]}
shift 2

if [ -z "${BRINDELOR_IN_XVFB:-}" ]; then
  if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "SKIP: xvfb-run is not installed"
    exit 77
  fi
  BRINDELOR_IN_XVFB=1 exec xvfb-run -a -s '-screen 0 800x600x24' "$0" "$lang" "$wine" "$@"
fi

export WINEDEBUG=${WINEDEBUG:--all}
# Wine's services inherit the pipes of the first Wine program: when no
# wineserver runs yet (ctest outside scripts/wine-run.sh), start them with none.
wineserver -p </dev/null >/dev/null 2>&1
"$wine" cmd /c exit </dev/null >/dev/null 2>&1

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# Another screen resolution (BRINDELOR_DPI), for this run only: Wine reads
# it from the prefix's registry at each program's start.
if [ -n "${BRINDELOR_DPI:-}" ]; then
  desktop='HKCU\Control Panel\Desktop'
  LANG=$lang LC_ALL=$lang "$wine" reg add "$desktop" /v LogPixels /t REG_DWORD /d "$BRINDELOR_DPI" /f \
    </dev/null >/dev/null 2>&1
  trap 'LANG=$lang LC_ALL=$lang "$wine" reg delete "$desktop" /v LogPixels /f </dev/null >/dev/null 2>&1; rm -rf "$dir"' EXIT
fi
# LANG reaches the program and what it starts: Wine takes a process's locale
# from its Unix environment.
LANG=$lang LC_ALL=$lang BRINDELOR_TEST_RC=$dir/rc \
  "$wine" explorer "/desktop=brindelor-$$,800x600" "$@" </dev/null
if [ ! -s "$dir/rc" ]; then
  echo "FAIL: the test program ended without writing its exit code"
  exit 1
fi
exit "$(cat "$dir/rc")"
