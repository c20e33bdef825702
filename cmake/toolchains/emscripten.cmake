# Debian's emscripten (apt-get install emscripten): the page and the Node
# companion. emcc runs its JavaScript helpers with Node, which finds Debian's
# Node modules (acorn) only through NODE_PATH; every compile and link goes
# through a launcher that sets it, whatever the caller's environment.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

set(BRINDELOR_NODE_PATH /usr/share/nodejs)
set(ENV{NODE_PATH} ${BRINDELOR_NODE_PATH})
set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${BRINDELOR_NODE_PATH})
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${BRINDELOR_NODE_PATH})

# Failures are C++ exceptions that the application object catches: emcc
# leaves catching off unless asked, in every object and at the link. Asked as
# WebAssembly's own exceptions: emscripten's older kind sends every call that
# may throw through a JavaScript trampoline, thousands at the page's start.
# What its libc++ lacks of C++20 comes in first.
set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions -include ${CMAKE_CURRENT_LIST_DIR}/emscripten_compat.h")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions")
