# scripts/preset-dir, which the Makefile and the tools read the build folders
# through, against CMake's own reading of CMakePresets.json: the same folder
# for every configure preset that has one, and a failure for one that has
# none (a hidden preset) or is not there.
#   cmake -DSOURCE_DIR=... -P preset_dirs_test.cmake
file(READ ${SOURCE_DIR}/CMakePresets.json presets)
string(JSON count LENGTH "${presets}" configurePresets)
math(EXPR last "${count} - 1")
set(checked 0)
set(failures)
foreach(i RANGE ${last})
  string(JSON name GET "${presets}" configurePresets ${i} name)
  string(JSON dir ERROR_VARIABLE no_dir GET "${presets}" configurePresets ${i} binaryDir)
  execute_process(COMMAND ${SOURCE_DIR}/scripts/preset-dir ${name}
    OUTPUT_VARIABLE printed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE status)
  if(no_dir)
    if(status EQUAL 0)
      list(APPEND failures "preset ${name} has no binaryDir, but preset-dir printed '${printed}'")
    endif()
  else()
    string(REPLACE "\${sourceDir}/" "" dir "${dir}")
    if(NOT status EQUAL 0 OR NOT printed STREQUAL dir)
      list(APPEND failures "preset ${name}: binaryDir '${dir}', preset-dir printed '${printed}' (status ${status})")
    endif()
    math(EXPR checked "${checked} + 1")
  endif()
endforeach()
execute_process(COMMAND ${SOURCE_DIR}/scripts/preset-dir no-such-preset
  OUTPUT_QUIET ERROR_QUIET RESULT_VARIABLE status)
if(status EQUAL 0)
  list(APPEND failures "preset-dir printed a folder for a preset that is not there")
endif()
if(failures)
  list(JOIN failures "\n" failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "${checked} preset folders read alike")
