#!/usr/bin/env bash
# A signed Windows build, end to end, with a throwaway certificate: a
# self-signed code-signing certificate made with openssl, `make windows` with
# it, every signature (both programs, the installer, the programs inside the
# installer) verified against that certificate and refused against another,
# then the window, companion and installer tests under Wine on the signed
# files. No network: no time-stamping server.
#
#   check-signed.sh
#
# JOBS: parallel build jobs (default 2). Leaves build-windows/ signed; a
# later `make windows` without SIGN_PFX builds it unsigned again.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
fail() { echo "check-signed: FAIL: $*" >&2; exit 1; }
for tool in openssl osslsigncode msiextract; do
  command -v $tool >/dev/null || fail "$tool is not installed"
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
certificate() { # name
  openssl req -x509 -newkey rsa:3072 -sha256 -days 2 -nodes -subj "/CN=Brindelor $1 (throwaway)" \
    -addext extendedKeyUsage=codeSigning -addext keyUsage=digitalSignature \
    -keyout "$tmp/$1.key" -out "$tmp/$1.pem" 2>/dev/null
}
certificate signing
certificate other
password=$(openssl rand -hex 16)
openssl pkcs12 -export -inkey "$tmp/signing.key" -in "$tmp/signing.pem" -out "$tmp/signing.pfx" \
  -passout "pass:$password"

make --no-print-directory windows JOBS="${JOBS:-2}" SIGN_PFX="$tmp/signing.pfx" SIGN_PASSWORD="$password"

msi=$(ls build-windows/brindelor-*-x64.msi)
mkdir "$tmp/inside"
msiextract -C "$tmp/inside" "$msi" >/dev/null
inside=$(find "$tmp/inside" -name '*.exe' | sort)
[ "$(wc -l <<<"$inside")" -eq 2 ] || fail "the installer holds $(wc -l <<<"$inside") programs"
for file in build-windows/bin/brindelor.exe build-windows/bin/brindelor-calc.exe "$msi" $inside; do
  osslsigncode verify -CAfile "$tmp/signing.pem" -in "$file" >"$tmp/verify.log" 2>&1 \
    || { cat "$tmp/verify.log"; fail "$file: no valid signature"; }
  if osslsigncode verify -CAfile "$tmp/other.pem" -in "$file" >/dev/null 2>&1; then
    fail "$file verifies against a certificate that did not sign it"
  fi
  echo "signed: ${file#"$tmp/"}"
done

# The signed programs still run: the window's, the companion's and the
# installer's tests under Wine, one at a time.
bash scripts/wine-run.sh ctest --preset windows -R '^(win32_|companion$|msi_install$)'
echo "check-signed: OK"
