# What a build against a root of ours finds there (cmake/wiz.cmake,
# cmake/web.cmake): libraries, headers and packages only in the root, whose
# folder the including toolchain file names in root_dir, programs on the
# build machine, and pkg-config only the root's .pc files (sdl, SDL_image,
# libpng).
list(APPEND CMAKE_FIND_ROOT_PATH ${root_dir})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(ENV{PKG_CONFIG_LIBDIR} "${root_dir}/lib/pkgconfig")
unset(ENV{PKG_CONFIG_SYSROOT_DIR})
unset(ENV{PKG_CONFIG_PATH})
