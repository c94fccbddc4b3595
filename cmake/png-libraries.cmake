# zlib and libpng from Debian's sources and our IMG_Load over them
# (src/png/img_load.c): what every root of ours builds, the Wiz's and the web
# page's, each with its own toolchain. The including file sets zlib_dir and
# png_dir (the unpacked sources) and sdl_include_dir (SDL's headers).
set(zlib_names adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate
  inftrees trees uncompr zutil)
list(TRANSFORM zlib_names PREPEND ${zlib_dir}/ OUTPUT_VARIABLE zlib_sources)
list(TRANSFORM zlib_sources APPEND .c)
add_library(z STATIC ${zlib_sources})
target_compile_definitions(z PRIVATE HAVE_UNISTD_H HAVE_STDARG_H)
target_include_directories(z PUBLIC ${zlib_dir})

# libpng with its stock configuration (no ARM NEON on the Wiz's processor).
configure_file(${png_dir}/scripts/pnglibconf.h.prebuilt ${CMAKE_BINARY_DIR}/pnglibconf.h COPYONLY)
set(png_names png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset pngtrans
  pngwio pngwrite pngwtran pngwutil)
list(TRANSFORM png_names PREPEND ${png_dir}/ OUTPUT_VARIABLE png_sources)
list(TRANSFORM png_sources APPEND .c)
add_library(png16 STATIC ${png_sources})
target_include_directories(png16 PUBLIC ${png_dir} ${CMAKE_BINARY_DIR})
target_link_libraries(png16 PUBLIC z)

add_library(SDL_image STATIC ${CMAKE_CURRENT_LIST_DIR}/../src/png/img_load.c)
target_include_directories(SDL_image PRIVATE ${sdl_include_dir})
target_link_libraries(SDL_image PRIVATE png16)
target_compile_options(SDL_image PRIVATE -Wall -Wextra)

install(TARGETS z png16 SDL_image ARCHIVE DESTINATION lib)
install(FILES ${zlib_dir}/zlib.h ${zlib_dir}/zconf.h ${png_dir}/png.h ${png_dir}/pngconf.h
  ${CMAKE_BINARY_DIR}/pnglibconf.h DESTINATION include)

# pkg-config files for the game's build. libpng's and SDL_image's name what
# a static link needs after them.
foreach(pc libpng SDL_image)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/${pc}.pc.in ${CMAKE_BINARY_DIR}/${pc}.pc @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/${pc}.pc DESTINATION lib/pkgconfig)
endforeach()
