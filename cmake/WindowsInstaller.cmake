# The Windows installer: build-windows/brindelor-<version>-x64.msi, by wixl
# through scripts/make-msi.sh. wixl wants the files beside the .wxs, under
# relative names: they are staged.
find_program(BRINDELOR_WIXL wixl)
if(NOT BRINDELOR_WIXL OR NOT TARGET brindelor OR NOT TARGET brindelor-calc)
  return()
endif()

set(_stage ${CMAKE_BINARY_DIR}/msi)
set(_msi ${CMAKE_BINARY_DIR}/brindelor-${PROJECT_VERSION}-x64.msi)

# The installer's codes, derived instead of drawn: the product code from the
# version (one version, one product for Windows Installer; a later version
# replaces it through the upgrade code), the package code from the version
# and the commit's date (each different package its own). Both are name-based
# UUIDs in the upgrade code's namespace.
set(BRINDELOR_MSI_UPGRADE_CODE 6C1F3A52-8E0B-4C57-9B1E-2D4A7F0E9B31)
string(UUID BRINDELOR_MSI_PRODUCT_CODE NAMESPACE ${BRINDELOR_MSI_UPGRADE_CODE}
       NAME "product ${PROJECT_VERSION}" TYPE SHA1 UPPER)
string(UUID BRINDELOR_MSI_PACKAGE_CODE NAMESPACE ${BRINDELOR_MSI_UPGRADE_CODE}
       NAME "package ${PROJECT_VERSION} ${BRINDELOR_SOURCE_DATE_EPOCH}" TYPE SHA1 UPPER)

configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/brindelor.wxs.in ${_stage}/brindelor.wxs @ONLY)
# Windows opens a .txt with Notepad.
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${_stage}/LICENSE.txt COPYONLY)
set(_sign 0)
if(BRINDELOR_SIGN)
  set(_sign 1)
endif()
add_custom_command(OUTPUT ${_msi}
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/make-msi.sh ${_msi} ${_stage}
          ${BRINDELOR_SOURCE_DATE_EPOCH} ${BRINDELOR_MSI_PACKAGE_CODE} ${_sign}
          $<TARGET_FILE:brindelor> $<TARGET_FILE:brindelor-calc>
          ${PROJECT_SOURCE_DIR}/packaging/windows/brindelor.ico
  DEPENDS brindelor brindelor-calc ${_stage}/brindelor.wxs ${_stage}/LICENSE.txt
          ${PROJECT_SOURCE_DIR}/packaging/windows/brindelor.ico
          ${PROJECT_SOURCE_DIR}/scripts/make-msi.sh
  COMMENT "Windows installer ${_msi}"
  VERBATIM)
add_custom_target(msi ALL DEPENDS ${_msi})

# Installed, run and removed under Wine (inside scripts/wine-run.sh).
if(BRINDELOR_BUILD_TESTS)
  add_test(NAME msi_install
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/msi_test.sh ${_msi} ${_stage}/brindelor.wxs)
  set_tests_properties(msi_install PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300 RUN_SERIAL TRUE)
endif()
