# Authenticode signatures on the Windows programs and their installer, when
# BRINDELOR_SIGN is on (`make windows` turns it on when SIGN_PFX is set).
# The certificate and its password stay in the build's environment, read by
# scripts/sign.sh (SIGN_PFX, SIGN_PASSWORD, SIGN_TIMESTAMP_URL): nothing
# secret goes into the cache or the build files. Turning the option on or
# off changes the programs' link commands, so they are linked and signed
# (or left unsigned) again.
option(BRINDELOR_SIGN "Sign the Windows programs and installer with scripts/sign.sh" OFF)
set(BRINDELOR_SIGN_SCRIPT ${PROJECT_SOURCE_DIR}/scripts/sign.sh)
