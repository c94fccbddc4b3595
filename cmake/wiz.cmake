# Cross build for the GP2X Wiz itself with a Wiz SDK toolchain: a compiler
# prefix and the sysroot holding the handheld's own libraries (SDL 1.2,
# SDL_image 1.2, libpng 1.2). Both are cache variables:
#   cmake -S . -B build-wiz -DCMAKE_TOOLCHAIN_FILE=cmake/wiz.cmake \
#     -DWIZ_TOOLCHAIN_PREFIX=/opt/openwiz/toolchain/bin/arm-openwiz-linux-gnu- \
#     -DWIZ_SYSROOT=/opt/openwiz/toolchain/arm-openwiz-linux-gnu/sys-root
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)

set(WIZ_TOOLCHAIN_PREFIX "/opt/openwiz/toolchain/bin/arm-openwiz-linux-gnu-" CACHE STRING
  "Path and prefix of the Wiz toolchain's programs (the part before gcc, g++, strip)")
set(WIZ_SYSROOT "/opt/openwiz/toolchain/arm-openwiz-linux-gnu/sys-root" CACHE PATH
  "Sysroot with the Wiz's headers and libraries")

# Compiler checks read this file again in projects of their own: hand them
# the same choices, or they would set the environment for the default paths.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES WIZ_TOOLCHAIN_PREFIX WIZ_SYSROOT)

set(CMAKE_C_COMPILER ${WIZ_TOOLCHAIN_PREFIX}gcc)
set(CMAKE_CXX_COMPILER ${WIZ_TOOLCHAIN_PREFIX}g++)
set(CMAKE_STRIP ${WIZ_TOOLCHAIN_PREFIX}strip CACHE FILEPATH "")
set(CMAKE_SYSROOT ${WIZ_SYSROOT})
set(CMAKE_C_FLAGS_INIT "-march=armv5te -mtune=arm926ej-s")
set(CMAKE_CXX_FLAGS_INIT "-march=armv5te -mtune=arm926ej-s")
# The handheld's C++ runtime predates C++17: carry our own.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libstdc++ -static-libgcc")

set(CMAKE_FIND_ROOT_PATH ${WIZ_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads only the sysroot's .pc files and prefixes their paths.
set(ENV{PKG_CONFIG_LIBDIR} "${WIZ_SYSROOT}/usr/lib/pkgconfig:${WIZ_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${WIZ_SYSROOT}")
unset(ENV{PKG_CONFIG_PATH})

# The handheld back end, and no tests: the sysroot has no GoogleTest and
# nothing here runs Wiz programs.
set(MANCALA_PLATFORM "wiz" CACHE STRING "Platform back end: desktop or wiz")
set(MANCALA_TESTS OFF CACHE BOOL "Build the unit and end-to-end tests")
