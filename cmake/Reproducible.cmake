# Two builds of one commit give the same bytes, wherever the tree lies.
#
# BRINDELOR_SOURCE_DATE_EPOCH stands for "now" in everything a build dates
# (the installer, the package's changelog, the manual pages): the
# SOURCE_DATE_EPOCH of the environment, else the date of the last commit,
# else, for a tree without its history (an unpacked archive), the date of
# CMakeLists.txt, which archives keep.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(BRINDELOR_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  unset(BRINDELOR_SOURCE_DATE_EPOCH)
  find_package(Git QUIET)
  if(GIT_FOUND)
    # Only this tree's own history: not that of a repository it was unpacked in.
    execute_process(
      COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE _top OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(_top AND _top STREQUAL PROJECT_SOURCE_DIR)
      execute_process(
        COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE BRINDELOR_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      # A new commit dates the next build anew.
      execute_process(
        COMMAND ${GIT_EXECUTABLE} rev-parse --path-format=absolute --git-path logs/HEAD
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE _head_log OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      if(_head_log AND EXISTS "${_head_log}")
        set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_head_log}")
      endif()
    endif()
  endif()
  if(NOT BRINDELOR_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    file(TIMESTAMP ${PROJECT_SOURCE_DIR}/CMakeLists.txt BRINDELOR_SOURCE_DATE_EPOCH "%s" UTC)
  endif()
endif()
if(NOT BRINDELOR_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH is '${BRINDELOR_SOURCE_DATE_EPOCH}': seconds since 1970 expected")
endif()
# string(TIMESTAMP) reads it from the environment.
set(ENV{SOURCE_DATE_EPOCH} ${BRINDELOR_SOURCE_DATE_EPOCH})

# No build path in a program: paths in the debug information and in
# __FILE__ relative to the tree's root, as Debian's own builds have them (a
# debugger started there finds the sources). Both the Windows programs' debug
# link and the Linux programs' build id are checksums over the debug
# information, so a path would change the shipped bytes too. No link time in
# a Windows program's header either.
if(NOT MSVC)
  add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.>)
  file(RELATIVE_PATH _binary_in_source ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR})
  if(_binary_in_source MATCHES "^\\.\\.")
    # A build folder outside the tree: one name for it wherever it is.
    add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_BINARY_DIR}=./build>)
  endif()
endif()
if(MINGW)
  add_link_options(LINKER:--no-insert-timestamp)
endif()
# Qt's resource compiler writes each file's modification time (the checkout's
# clock) into the program from format 2 on; the program reads none of them.
set(CMAKE_AUTORCC_OPTIONS --format-version 1)
