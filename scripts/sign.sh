#!/usr/bin/env bash
# Signs Windows programs and installers in place with Authenticode
# (osslsigncode, SHA-256).
#
#   sign.sh FILE...
#
# From the environment: SIGN_PFX, the certificate and its private key in a
# PKCS#12 file; SIGN_PASSWORD, its password (may be empty, must be set);
# SIGN_TIMESTAMP_URL, optional, an RFC 3161 time-stamping server, whose
# countersignature keeps the signature valid after the certificate expires.
# The password reaches osslsigncode through a pipe, never its command line.
set -euo pipefail

fail() { echo "sign.sh: $*" >&2; exit 1; }
[ $# -gt 0 ] || fail "usage: sign.sh FILE..."
command -v osslsigncode >/dev/null || fail "osslsigncode is not installed (Debian: osslsigncode)"
[ -n "${SIGN_PFX:-}" ] || fail "SIGN_PFX is not set: the PKCS#12 file to sign with"
[ -r "$SIGN_PFX" ] || fail "SIGN_PFX: cannot read $SIGN_PFX"
[ -n "${SIGN_PASSWORD+set}" ] || fail "SIGN_PASSWORD is not set (empty is allowed)"

timestamp=()
[ -z "${SIGN_TIMESTAMP_URL:-}" ] || timestamp=(-ts "$SIGN_TIMESTAMP_URL")

# osslsigncode, the password through a pipe; an empty one is no secret, and
# osslsigncode reads none from an empty pipe.
sign() { # in out
  if [ -n "$SIGN_PASSWORD" ]; then
    osslsigncode sign -pkcs12 "$SIGN_PFX" -readpass <(printf '%s' "$SIGN_PASSWORD") \
      -n Brindelor -h sha256 "${timestamp[@]}" -in "$1" -out "$2"
  else
    osslsigncode sign -pkcs12 "$SIGN_PFX" -pass '' -n Brindelor -h sha256 "${timestamp[@]}" -in "$1" -out "$2"
  fi
}

for file in "$@"; do
  out="$file.signing"
  rm -f "$out"
  if ! sign "$file" "$out" >"$out.log" 2>&1; then
    cat "$out.log" >&2
    rm -f "$out" "$out.log"
    fail "could not sign $file"
  fi
  rm -f "$out.log"
  mv -f "$out" "$file"
done
