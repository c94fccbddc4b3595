# Cross build for the GP2X Wiz itself: a program its own loader, C library and
# SDL accept. The console runs the old ARM ABI ("APCS-GNU", soft-float,
# doubles in little-endian word order) on an ARM926EJ-S, with glibc 2.3.6
# (loader /lib/ld-linux.so.2) and SDL 1.2.13. GCC dropped that ABI in 4.8, so
# Debian's clang compiles for it and Debian's lld links, against the root that
# scripts/wiz-third-party makes in the build folder (WIZ_ROOT): the start-up
# code, zlib, libpng and the PNG loader built with these same flags, and the
# stand-ins for the console's libc.so.6, libm.so.6 and libSDL-1.2.so.0.
#   scripts/wiz-third-party build-wiz
#   cmake --preset wiz
# (`make wiz-package` does both; the preset leaves the tests and the tools
# out, as nothing here runs an old-ABI program: the armel build runs the
# tests under qemu.)
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)

set(WIZ_ROOT "${CMAKE_BINARY_DIR}/root" CACHE PATH "The Wiz root made by scripts/wiz-third-party")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES WIZ_ROOT)
# The checks compile only: a program links only against the finished root.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(triple armv5te-unknown-linux-gnu)
set(CMAKE_C_COMPILER_TARGET ${triple})
set(CMAKE_CXX_COMPILER_TARGET ${triple})
set(CMAKE_AR arm-linux-gnueabi-ar CACHE FILEPATH "")
set(CMAKE_RANLIB arm-linux-gnueabi-ranlib CACHE FILEPATH "")
set(CMAKE_STRIP arm-linux-gnueabi-strip CACHE FILEPATH "")
set(CMAKE_LINKER ld.lld CACHE FILEPATH "")

# The old ABI: arguments and 64-bit members 4-byte aligned, int-sized enums,
# soft-float calls; the processor's instructions stop at ARMv5TE (Tag_CPU_arch
# v5TE). Unlike the old GCC, clang does not round every struct up to 4 bytes;
# no struct that the game shares with the console's libraries (SDL's surfaces,
# rectangles, events and pixel formats, struct stat) changes by it.
# Fixed-address code (the old loader knows no PIE), no stack protector or
# fortified calls (glibc 2.3 has neither __stack_chk_fail nor most __*_chk),
# no unwind tables and no C++ runtime: the game needs no exceptions, RTTI or
# thread-safe static guards.
set(wiz_flags "-mabi=apcs-gnu -mfloat-abi=soft -mcpu=arm926ej-s -fno-pic -fno-pie \
-fno-stack-protector -U_FORTIFY_SOURCE -fno-unwind-tables -fno-asynchronous-unwind-tables")
set(CMAKE_C_FLAGS_INIT "${wiz_flags}")
set(CMAKE_CXX_FLAGS_INIT "${wiz_flags} -fno-exceptions -fno-rtti")

# Headers: clang's own, then the armel cross compiler's C++ and C library
# headers (glibc's, which the root's start-up code and helpers make fit the
# old C library), never the build machine's /usr/include.
execute_process(COMMAND clang -print-resource-dir OUTPUT_VARIABLE clang_resource
  OUTPUT_STRIP_TRAILING_WHITESPACE)
set(armel /usr/arm-linux-gnueabi)
file(GLOB libstdcxx_headers LIST_DIRECTORIES true ${armel}/include/c++/*)
list(GET libstdcxx_headers -1 libstdcxx_headers)
set(c_headers ${clang_resource}/include ${armel}/include)
set(CMAKE_C_FLAGS_INIT "${CMAKE_C_FLAGS_INIT} -nostdinc")
set(CMAKE_CXX_FLAGS_INIT "${CMAKE_CXX_FLAGS_INIT} -nostdinc -nostdinc++")
set(CMAKE_C_STANDARD_INCLUDE_DIRECTORIES ${c_headers})
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES ${libstdcxx_headers} ${libstdcxx_headers}/arm-linux-gnueabi
  ${libstdcxx_headers}/backward ${c_headers})

# A program is linked by lld itself, as nothing of the build machine's may
# come in: cmake/wiz-link-rules.cmake (read after the compiler's own rules)
# says how. The loader is the old one, the symbol table the classic hash table
# it reads, and no RPATH or RUNPATH points into this machine.
execute_process(COMMAND arm-linux-gnueabi-gcc -print-libgcc-file-name OUTPUT_VARIABLE WIZ_LIBGCC
  OUTPUT_STRIP_TRAILING_WHITESPACE)
set(CMAKE_USER_MAKE_RULES_OVERRIDE ${CMAKE_CURRENT_LIST_DIR}/wiz-link-rules.cmake)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-dynamic-linker /lib/ld-linux.so.2 --hash-style=sysv -z norelro \
--build-id=none -L${WIZ_ROOT}/lib --export-dynamic-symbol=_IO_stdin_used")

set(root_dir ${WIZ_ROOT})
include(${CMAKE_CURRENT_LIST_DIR}/root-paths.cmake)
