# Cross build for ARMv5TE (the Wiz's ARM926EJ-S) with Debian's armel cross
# compiler, against the armel libraries that scripts/install-arm-deps unpacks
# into a root of their own. Programs run under qemu-arm, so CTest and
# gtest_discover_tests work as on the desktop.
#   cmake --preset armel [-DMANCALA_ARM_SYSROOT=ROOT]
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)

set(MANCALA_ARM_SYSROOT "/opt/mancala-armel" CACHE PATH
  "Root holding Debian's armel builds of SDL 1.2, SDL_image 1.2, libpng and GoogleTest")
set(arm_triple arm-linux-gnueabi)
set(arm_root ${MANCALA_ARM_SYSROOT})
# (libpulse finds its helper library in a folder of its own)
set(arm_libs ${arm_root}/usr/lib/${arm_triple} ${arm_root}/lib/${arm_triple}
  ${arm_root}/usr/lib/${arm_triple}/pulseaudio)

# Compiler checks read this file again in projects of their own: hand them
# the same choices, or they would set the environment for the default paths.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MANCALA_ARM_SYSROOT)

set(CMAKE_C_COMPILER ${arm_triple}-gcc)
set(CMAKE_CXX_COMPILER ${arm_triple}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${arm_triple})
set(CMAKE_C_FLAGS_INIT "-march=armv5te -mtune=arm926ej-s")
set(CMAKE_CXX_FLAGS_INIT "-march=armv5te -mtune=arm926ej-s")

# The C and C++ libraries are the cross compiler's own; the root adds the
# game's libraries. Their headers sit beside nothing of the C library's, so the
# root's include folders can come first without hiding it.
set(CMAKE_C_STANDARD_INCLUDE_DIRECTORIES ${arm_root}/usr/include/${arm_triple} ${arm_root}/usr/include)
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES ${arm_root}/usr/include/${arm_triple} ${arm_root}/usr/include)
# The libraries' own dependencies (SDL 2 behind the SDL 1.2 layer, zlib behind
# libpng) are found by the linker through -rpath-link.
string(REPLACE ";" ":" arm_lib_path "${arm_libs}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-rpath-link,${arm_lib_path}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-Wl,-rpath-link,${arm_lib_path}")

set(CMAKE_FIND_ROOT_PATH ${arm_root} /usr/${arm_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads only the root's .pc files and prefixes their paths with it.
set(ENV{PKG_CONFIG_LIBDIR} "${arm_root}/usr/lib/${arm_triple}/pkgconfig:${arm_root}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${arm_root}")
unset(ENV{PKG_CONFIG_PATH})

# The emulator: the cross compiler's C library as the program's root, the
# armel root's folders for the rest (SDL 1.2 opens SDL 2 at run time).
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -L /usr/${arm_triple} -E LD_LIBRARY_PATH=${arm_lib_path})
