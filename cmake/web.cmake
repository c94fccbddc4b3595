# Build for the web page: Debian's Emscripten compiles the game to
# WebAssembly, against the root that scripts/web-third-party makes in the
# build folder (WEB_ROOT): SDL 1.2 on its dummy drivers with the page's clock
# and events, zlib, libpng and the PNG loader.
#   scripts/web-third-party build-web
#   cmake --preset web
# (`make web` does both; the preset builds the page optimised without debug
# information and leaves the unit tests out: the page is tested in a real
# browser, tests/web.)
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

set(WEB_ROOT "${CMAKE_BINARY_DIR}/root" CACHE PATH "The web root made by scripts/web-third-party")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES WEB_ROOT)

# Emscripten's JavaScript steps run under Node.js and need Debian's acorn,
# which lives outside Node's own search path.
set(web_node_path env NODE_PATH=/usr/share/nodejs)
set(CMAKE_C_LINKER_LAUNCHER ${web_node_path})
set(CMAKE_CXX_LINKER_LAUNCHER ${web_node_path})
set(ENV{NODE_PATH} /usr/share/nodejs)

set(root_dir ${WEB_ROOT})
include(${CMAKE_CURRENT_LIST_DIR}/root-paths.cmake)
