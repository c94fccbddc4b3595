# Run by the install: the launcher, the menu entry and the manual page name
# the installed program and data, whose folders only the install knows
# (`cmake --install --prefix` may choose another prefix than the build's).
# Each is written with them filled in, quoted for its own language, into a
# folder of the build tree kept for this DESTDIR and prefix (so that two
# installs at once do not share one), and installed from there. The manual
# page and the changelog are installed compressed as Debian wants them: gzip
# at its best, with no name or time inside.
#
# Set by the caller: mancala_source (this folder), mancala_work (a folder in
# the build tree), PROJECT_VERSION and MANCALA_RELEASE_DATE.
set(prefix "${CMAKE_INSTALL_PREFIX}")
set(program "${prefix}/lib/mancala/mancala")
set(data "${prefix}/share/mancala")
set(launcher "${prefix}/games/mancala")

# The launcher: single-quoted shell words, a quote inside written '\''.
string(REPLACE "'" "'\\''" MANCALA_PROGRAM_SH "${program}")
string(REPLACE "'" "'\\''" MANCALA_DATA_SH "${data}")

# The menu entry's Exec: one argument in double quotes, in which ", `, $ and
# \ take a backslash; then the key's own escaping doubles every backslash,
# and a % is doubled so that it is no field code.
set(exec "${launcher}")
foreach(special "\\" "\"" "`" "$")
  string(REPLACE "${special}" "\\${special}" exec "${exec}")
endforeach()
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")
set(MANCALA_EXEC "\"${exec}\"")

# The manual page: a backslash is \e, a hyphen \- (so that it is no dash).
foreach(name data program launcher)
  string(REPLACE "\\" "\\e" roff "${${name}}")
  string(REPLACE "-" "\\-" roff "${roff}")
  string(TOUPPER "${name}" upper)
  set(MANCALA_${upper}_ROFF "${roff}")
endforeach()

string(MD5 key "$ENV{DESTDIR}|${prefix}")
set(work "${mancala_work}/${key}")
configure_file("${mancala_source}/mancala.sh" "${work}/mancala" @ONLY)
configure_file("${mancala_source}/mancala.desktop.in" "${work}/mancala.desktop" @ONLY)
configure_file("${mancala_source}/mancala.6.in" "${work}/mancala.6" @ONLY)
foreach(plain "${work}/mancala.6" "${mancala_source}/changelog")
  get_filename_component(name "${plain}" NAME)
  execute_process(COMMAND gzip -9 -n -c "${plain}" OUTPUT_FILE "${work}/${name}.gz" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${plain}")
  endif()
endforeach()

file(INSTALL DESTINATION "${prefix}/games" TYPE PROGRAM FILES "${work}/mancala")
file(INSTALL DESTINATION "${prefix}/share/applications" TYPE FILE FILES "${work}/mancala.desktop")
file(INSTALL DESTINATION "${prefix}/share/man/man6" TYPE FILE FILES "${work}/mancala.6.gz")
file(INSTALL DESTINATION "${prefix}/share/doc/mancala" TYPE FILE FILES "${work}/changelog.gz")
