# Run by CPack before it packs: its archive writer dates every member and
# every file by SOURCE_DATE_EPOCH when the environment names one, whatever
# the build's or the checkout's clock said.
set(ENV{SOURCE_DATE_EPOCH} ${CPACK_BRINDELOR_SOURCE_DATE_EPOCH})
