#!/usr/bin/env bash
# brindelor-calc end to end: the table of rows, refused rows, hostile input,
# the options and the locale default.
#
#   companion_test.sh VERSION [EMULATOR] BRINDELOR-CALC
set -u
version=${1:?usage: companion_test.sh VERSION [EMULATOR] BRINDELOR-CALC}
shift
calc=("$@") # the program, after its emulator if any
here="$(cd "$(dirname "$0")" && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

fr=(--decimal-separator=, "--group-separator= ")

# The table: every row answered as the window would.
"${calc[@]}" "${fr[@]}" <"$here/rows.in" >"$tmp/out" 2>"$tmp/err"; rc=$?
[ $rc -eq 0 ] || fail "table: exit $rc, stderr: $(cat "$tmp/err")"
diff -u "$here/rows.expected" "$tmp/out" || fail "table output differs"

# Refused rows: no output line, the line number and the reason on stderr,
# exit 1, the other rows answered. A base is refused where the window would
# undo it as a paste, and so is a row with bytes its text could not hold.
printf '%s\n' '100;K;' '100;K;K;K' '100;Z;' '5;;9' '1,2,3;K;' '1.2.3;K;' '12-3;;' \
  '1@0;K;' $'\xff;K;' $'1\xc0\xa0;K;' '25;O;' | tr '@' '\0' \
  | "${calc[@]}" "${fr[@]}" >"$tmp/out" 2>"$tmp/err"; rc=$?
[ $rc -eq 1 ] || fail "refused rows: exit $rc"
[ "$(cat "$tmp/out")" = "$(printf '11,5%%;111,5;124,32;123;1,32;\n1,9%%;5,09;5,19;5,19;0;\n0,3%%;25,08;25,15;25,15;0;')" ] \
  || fail "refused rows: output $(cat "$tmp/out")"
for expected in 'ligne 2 : trop de champs' 'ligne 3 : modificateur inconnu «Z» (O, 9, I, X, K, effacer ou vide)' \
    'ligne 5 : tarif de base refusé «1,2,3»' 'ligne 6 : tarif de base refusé «1.2.3»' \
    'ligne 7 : tarif de base refusé «12-3»' 'ligne 8 : octet nul à la position 2' \
    'ligne 9 : UTF-8 invalide (octet \xFF) à la position 1' 'ligne 10 : UTF-8 invalide (octet \xC0)'; do
  grep -qF "$expected" "$tmp/err" || fail "no « $expected »: $(cat "$tmp/err")"
done
[ "$(wc -l <"$tmp/err")" -eq 8 ] || fail "refused rows: $(cat "$tmp/err")"

# CRLF and a last line without its end.
printf '100;K;\r\n25;O;' | "${calc[@]}" "${fr[@]}" >"$tmp/out" 2>&1
[ "$(cat "$tmp/out")" = "$(printf '11,5%%;111,5;124,32;123;1,32;\n0,3%%;25,08;25,15;25,15;0;')" ] \
  || fail "CRLF / unterminated: $(cat "$tmp/out")"

# Binary input and a line of megabytes: an answer, never a crash.
head -c 200000 /dev/urandom >"$tmp/bin"
"${calc[@]}" "${fr[@]}" <"$tmp/bin" >/dev/null 2>&1; rc=$?
[ $rc -le 1 ] || fail "binary input: exit $rc"
{ printf '1'; head -c 3000000 /dev/zero | tr '\0' '7'; printf ';K;\n'; } >"$tmp/big"
"${calc[@]}" "${fr[@]}" <"$tmp/big" >"$tmp/out" 2>&1; rc=$?
[ $rc -eq 0 ] || fail "megabyte line: exit $rc"
grep -qx ';;;;;Débordement en virgule flottante' "$tmp/out" || fail "megabyte line: $(head -c 200 "$tmp/out")"

# A failed write is an error, whether it comes at the end or in the middle
# of a long output.
if [ -w /dev/full ]; then
  for n in 3 20000; do
    yes '100;K;' | head -n $n | "${calc[@]}" "${fr[@]}" >/dev/full 2>"$tmp/err"; rc=$?
    [ $rc -eq 2 ] || fail "$n rows to a full disk: exit $rc"
    grep -q "erreur d'écriture" "$tmp/err" || fail "$n rows to a full disk: $(cat "$tmp/err")"
  done
fi

# Options, as GNU tools take them.
[ "$("${calc[@]}" --version)" = "brindelor-calc $version" ] || fail "--version: $("${calc[@]}" --version)"
"${calc[@]}" --help >"$tmp/help"; rc=$?
[ $rc -eq 0 ] && grep -q 'BASE;MOD1;MOD2' "$tmp/help" || fail "--help: exit $rc"
"${calc[@]}" -h | cmp -s - "$tmp/help" || fail "-h is not --help"
[ "$(echo '1234,5;X;' | "${calc[@]}" --decimal-separator=, --group-separator=.)" = "8%;1333,26;1439,92;1432,02;7,9;" ] \
  || fail "separators as options"
[ "$(echo '1234,5;X;' | "${calc[@]}" --decimal-separator , --group-separator . --)" = "8%;1333,26;1439,92;1432,02;7,9;" ] \
  || fail "separators as separate arguments"

# A misused option: exit 2, nothing read or written, a message that names it.
#   misuse NAMED ARGUMENT...
misuse() {
  local named=$1
  shift
  echo '100;K;' | "${calc[@]}" "$@" >"$tmp/out" 2>"$tmp/err"; local rc=$?
  [ $rc -eq 2 ] || fail "$*: exit $rc"
  [ -s "$tmp/out" ] && fail "$*: output $(cat "$tmp/out")"
  grep -qF -- "$named" "$tmp/err" || fail "$*: $(cat "$tmp/err")"
}
misuse '«--bogus»' --bogus
misuse '«-x»' -x
misuse '« --decimal-separator » demande un seul caractère, pas «ab»' --decimal-separator=ab
misuse '« --group-separator » demande un seul caractère' --group-separator=..
misuse '« --decimal-separator » demande un séparateur' --decimal-separator=
misuse '« --group-separator » demande un séparateur' --group-separator=
misuse '« --decimal-separator » demande un séparateur' --decimal-separator ''
misuse '« --group-separator » demande un séparateur' --group-separator
misuse '« --decimal-separator » : «;»' '--decimal-separator=;'
misuse '« --group-separator » : «5»' --group-separator 5
misuse '« --help » ne prend pas' --help=yes
misuse '« --version » ne prend pas' --version=1
misuse 'argument inattendu «rows.in»' rows.in
misuse 'argument inattendu «--help»' -- --help
misuse 'le même séparateur «,»' --decimal-separator=, --group-separator=,

# The user's locale by default (Qt's own locale data: no glibc locale needed).
[ "$(echo '100;K;' | LC_ALL=fr_FR.UTF-8 "${calc[@]}")" = "11,5%;111,5;124,32;123;1,32;" ] || fail "French locale default"
[ "$(echo '1234.5;X;' | LC_ALL=C "${calc[@]}")" = "8%;1333.26;1439.92;1432.02;7.9;" ] || fail "C locale default"

# One separator given, the other from a locale that uses the same: the given
# one wins, the locale's gives way to a no-break space.
for loc in C en_US.UTF-8; do
  [ "$(echo '100;K;' | LC_ALL=$loc "${calc[@]}" --decimal-separator=,)" = "11,5%;111,5;124,32;123;1,32;" ] \
    || fail "--decimal-separator=, under $loc"
  [ "$(echo '1 234,5;X;' | LC_ALL=$loc "${calc[@]}" --decimal-separator=,)" = "8%;1333,26;1439,92;1432,02;7,9;" ] \
    || fail "grouped base with --decimal-separator=, under $loc"
done
nbsp=$(printf '\302\240')
[ "$(echo "1.234${nbsp}5;X;" | LC_ALL=C "${calc[@]}" --group-separator=.)" = "8%;1333${nbsp}26;1439${nbsp}92;1432${nbsp}02;7${nbsp}9;" ] \
  || fail "--group-separator=. under C"
# A separator beyond ASCII on the command line (Windows hands it over in
# UTF-16; Wine needs a UTF-8 locale to pass it on).
[ "$(echo "1.234${nbsp}5;X;" | LC_ALL=C.UTF-8 "${calc[@]}" "--decimal-separator=${nbsp}" --group-separator=.)" \
    = "8%;1333${nbsp}26;1439${nbsp}92;1432${nbsp}02;7${nbsp}9;" ] || fail "--decimal-separator=U+00A0"

if [ $failures -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "companion: all checks passed"
