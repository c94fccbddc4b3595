# How cmake/wiz.cmake links a program for the Wiz: lld itself, called with
# the root's start-up code first, then the program, its libraries, the root's
# helpers for the old C library, that library's stand-in, and libgcc's runtime
# helpers (the classic names, which old-ABI code calls with the same
# registers). Then the ELF header's flags are set to what the program is:
# EABI version 0 (the old ABI) and soft-float, 0x202, where lld writes EABI
# version 5. Read as CMAKE_USER_MAKE_RULES_OVERRIDE, after the compiler's
# rules, which it replaces.
foreach(lang C CXX)
  # Link options go to lld as they are, without a compiler driver's wrapper.
  set(CMAKE_${lang}_LINKER_WRAPPER_FLAG "")
  # No run path: the console finds its libraries in its own folders.
  set(CMAKE_SHARED_LIBRARY_RUNTIME_${lang}_FLAG "")
  set(CMAKE_${lang}_LINK_EXECUTABLE
    "<CMAKE_LINKER> <CMAKE_${lang}_LINK_FLAGS> <LINK_FLAGS> ${WIZ_ROOT}/lib/crt1.o <OBJECTS> -o <TARGET> <LINK_LIBRARIES> -lc_nonshared -lc ${WIZ_LIBGCC}"
    "sh -c \"printf '\\\\002\\\\002\\\\000\\\\000' | dd of=<TARGET> bs=1 seek=36 conv=notrunc status=none\"")
endforeach()
