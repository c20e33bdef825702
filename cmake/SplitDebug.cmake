# brindelor_split_debug(<target>): the debug information of a MinGW-w64
# program moved into <program>.exe.debug beside it, found again by gdb
# through a debug link. What ships (and what Wine has to read in whole at
# every start, for a PE file it cannot map) is the code alone.
function(brindelor_split_debug target)
  if(NOT MINGW OR NOT CMAKE_OBJCOPY OR NOT CMAKE_STRIP)
    return()
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}> $<TARGET_FILE:${target}>.debug
    COMMAND ${CMAKE_STRIP} --strip-debug $<TARGET_FILE:${target}>
    COMMAND ${CMAKE_OBJCOPY} --add-gnu-debuglink=$<TARGET_FILE:${target}>.debug $<TARGET_FILE:${target}>
    VERBATIM)
endfunction()
