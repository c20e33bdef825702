# brindelor_split_debug(<target>): the debug information of a MinGW-w64
# program moved into <program>.exe.debug beside it, found again by gdb
# through a debug link. What ships (and what Wine has to read in whole at
# every start, for a PE file it cannot map) is the code alone. The program is
# then signed when the build signs (cmake/Signing.cmake): the signature
# covers the debug link, and the benchmarks' bare window carries one too.
function(brindelor_split_debug target)
  if(NOT MINGW OR NOT CMAKE_OBJCOPY OR NOT CMAKE_STRIP)
    return()
  endif()
  # objcopy and strip write the time of their run into the PE header of the
  # file they rewrite, unless SOURCE_DATE_EPOCH names one: 0, as the linker
  # leaves it (cmake/Reproducible.cmake), for the same bytes from every build.
  set(_binutils ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${_binutils} ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}> $<TARGET_FILE:${target}>.debug
    COMMAND ${_binutils} ${CMAKE_STRIP} --strip-debug $<TARGET_FILE:${target}>
    COMMAND ${_binutils} ${CMAKE_OBJCOPY} --add-gnu-debuglink=$<TARGET_FILE:${target}>.debug $<TARGET_FILE:${target}>
    VERBATIM)
  if(BRINDELOR_SIGN)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND bash ${BRINDELOR_SIGN_SCRIPT} $<TARGET_FILE:${target}>
      VERBATIM)
  endif()
endfunction()
