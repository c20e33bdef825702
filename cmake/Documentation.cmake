# What a Linux installation carries beside the programs: the manual pages,
# the licence and the changelog as Debian reads them, and the AppStream
# description software centres list. Dated SOURCE_DATE_EPOCH
# (cmake/Reproducible.cmake) and gzipped without a name or a date, so the
# same tree gives the same files.
find_program(BRINDELOR_GZIP gzip REQUIRED)
set(_doc ${BRINDELOR_GENERATED_DIR}/doc)

# brindelor_gzip(<file>): <file>.gz beside it, as Debian installs documentation.
function(brindelor_gzip file)
  execute_process(COMMAND ${BRINDELOR_GZIP} -9 -n -c ${file}
                  OUTPUT_FILE ${file}.gz RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "gzip ${file}: ${_rc}")
  endif()
endfunction()

string(TIMESTAMP BRINDELOR_MAN_DATE "%Y-%m-%d" UTC)
foreach(page brindelor brindelor-calc)
  configure_file(${BRINDELOR_PACKAGING_DIR}/man/${page}.1.in ${_doc}/${page}.1 @ONLY)
  brindelor_gzip(${_doc}/${page}.1)
  install(FILES ${_doc}/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# /usr/share/doc/brindelor/copyright, machine-readable, from LICENSE: the
# holder from its copyright line, the terms (all that follows) indented, a
# blank line written " .".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE _license)
if(NOT _license MATCHES "\nCopyright \\(c\\) ([^\n]+)\n\n(.*)$")
  message(FATAL_ERROR "LICENSE: no \"Copyright (c) ...\" line followed by the terms")
endif()
set(BRINDELOR_COPYRIGHT "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" _terms)
string(REPLACE "\n\n" "\n.\n" _terms "${_terms}")
string(REPLACE "\n" "\n " BRINDELOR_LICENSE_TERMS " ${_terms}")
configure_file(${BRINDELOR_PACKAGING_DIR}/debian/copyright.in ${_doc}/copyright @ONLY)
install(FILES ${_doc}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/brindelor)

set(BRINDELOR_DEBIAN_VERSION ${PROJECT_VERSION}-${BRINDELOR_DEBIAN_REVISION})
string(TIMESTAMP BRINDELOR_DEBIAN_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${BRINDELOR_PACKAGING_DIR}/debian/changelog.in ${_doc}/changelog.Debian @ONLY)
brindelor_gzip(${_doc}/changelog.Debian)
install(FILES ${_doc}/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/brindelor)
# What lintian is told to let pass, each with its reason.
install(FILES ${BRINDELOR_PACKAGING_DIR}/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME brindelor)

# The component's id is a reverse domain name, as AppStream asks; the
# desktop entry keeps its name and is tied to it as the launchable.
set(BRINDELOR_APPSTREAM_ID org.example.brindelor)
string(TIMESTAMP BRINDELOR_RELEASE_DATE "%Y-%m-%d" UTC)
set(BRINDELOR_METAINFO ${_doc}/${BRINDELOR_APPSTREAM_ID}.metainfo.xml)
configure_file(${BRINDELOR_PACKAGING_DIR}/brindelor.metainfo.xml.in ${BRINDELOR_METAINFO} @ONLY)
install(FILES ${BRINDELOR_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The pages render cleanly and brindelor-calc's says what its --help says.
if(BRINDELOR_BUILD_TESTS AND TARGET brindelor-calc)
  add_test(NAME man_pages
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/man_page_test.sh ${_doc} $<TARGET_FILE:brindelor-calc>)
  set_tests_properties(man_pages PROPERTIES SKIP_RETURN_CODE 77)
endif()
