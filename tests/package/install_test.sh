#!/bin/sh
# Installs the desktop game into a temporary prefix whose name needs quoting
# (a space, a quote, a dollar) and checks what lies there: the files, the
# launcher, menu entry and manual page naming that prefix, the validators'
# verdicts on the menu entry and the metadata, an install under DESTDIR;
# then runs the installed launcher, with a stand-in for the program that
# tells where it was started, through the player's run folder's cases.
#
# usage: tests/package/install_test.sh BUILD_DIR VERSION
set -u

if [ $# -ne 2 ]; then
    echo "usage: tests/package/install_test.sh BUILD_DIR VERSION" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
version=$2
. "$(dirname "$0")/checks.sh"
work_folder mancala-install-test
prefix="$work/pre fix's \$1"

install_into() {   # install_into PREFIX [DESTDIR]
    DESTDIR=${2:-} cmake --install "$build" --component mancala --prefix "$1" >"$work/install.log" 2>&1 ||
        { cat "$work/install.log" >&2; return 1; }
}
if ! install_into "$prefix"; then
    echo "FAILED: cmake --install into $prefix" >&2
    exit 1
fi

# ---- What is installed ---------------------------------------------------------

installed_files "$build/data" >"$work/expected"
files_are_the_expected() {
    files_under "$prefix" >"$work/found"
    diff "$work/expected" "$work/found" >&2
}
check "the install holds exactly the program, data, launcher, menu entry, icons, metadata and manual page" \
    files_are_the_expected

data_is_the_staged_data() {
    (cd "$build/data" && find . -type f) | while read -r f; do
        cmp -s "$build/data/$f" "$prefix/share/mancala/$f" || { echo "  differs: $f" >&2; return 1; }
    done
}
check "share/mancala holds the data files as the build stages them" data_is_the_staged_data
check "share/mancala holds both endgame tables, as assets/ has them" tables_shipped "$prefix/share/mancala"
check "the program is executable" test -x "$prefix/lib/mancala/mancala"
# The build leaves one program, where it runs: started anywhere else it would
# find none of its files.
check "the build's one program is its run folder's, and is the one installed" \
    eval '[ ! -e "$build/mancala" ] && cmp -s "$build/run/mancala" "$prefix/lib/mancala/mancala"'
check "the launcher is executable" test -x "$prefix/games/mancala"
check "the icons are 32x32 and 128x128" test \
    "$(png_size "$prefix/share/icons/hicolor/32x32/apps/mancala.png") $(png_size "$prefix/share/icons/hicolor/128x128/apps/mancala.png")" \
    = "32x32 128x128"

# The prefix, quoted for each file's own language.
launcher_names_the_prefix() {
    grep -qxF "program='$work/pre fix'\\''s \$1/lib/mancala/mancala'" "$prefix/games/mancala" &&
    grep -qxF "data='$work/pre fix'\\''s \$1/share/mancala'" "$prefix/games/mancala"
}
check "the launcher names the installed program and data, single-quoted" launcher_names_the_prefix
check "the menu entry starts the installed launcher, quoted as its Exec key wants" \
    grep -qxF "Exec=\"$work/pre fix's \\\\\$1/games/mancala\"" "$prefix/share/applications/mancala.desktop"
manual="$work/mancala.6"
gzip -dc "$prefix/share/man/man6/mancala.6.gz" >"$manual"
manual_names() {   # manual_names PATH: the manual page names it, its hyphens escaped
    grep -qF "$(echo "$1" | sed 's/-/\\-/g')" "$manual"
}
check "the manual page names the installed launcher" manual_names "$work/pre fix's \$1/games/mancala"
check "the manual page names the installed data folder" manual_names "$work/pre fix's \$1/share/mancala/"

check "desktop-file-validate passes the menu entry" \
    desktop-file-validate "$prefix/share/applications/mancala.desktop"
metainfo="$prefix/share/metainfo/invalid.mancala.Mancala.metainfo.xml"
metainfo_is_valid() {
    appstreamcli validate --no-net "$metainfo" >"$work/as.log" 2>&1 || { cat "$work/as.log" >&2; return 1; }
}
check "appstreamcli passes the metadata" metainfo_is_valid
check "the metadata gives this version" grep -q "<release version=\"$version\" " "$metainfo"
manual_is_clean() {
    groff -man -Tutf8 -ww -z "$manual" 2>"$work/groff.log" && [ ! -s "$work/groff.log" ] ||
        { cat "$work/groff.log" >&2; return 1; }
}
check "the manual page formats without a warning" manual_is_clean
check "the manual page gives this version" grep -q "\"mancala $version\"" "$manual"

# Under DESTDIR the files land below it, and still name the prefix alone.
destdir_install() {
    install_into /opt/mancala-test "$work/stage" || return 1
    installed_files "$build/data" | sed 's|^|opt/mancala-test/|' >"$work/expected-staged"
    files_under "$work/stage" | diff "$work/expected-staged" - >&2 &&
    grep -qxF "program='/opt/mancala-test/lib/mancala/mancala'" "$work/stage/opt/mancala-test/games/mancala" &&
    grep -qxF 'Exec="/opt/mancala-test/games/mancala"' "$work/stage/opt/mancala-test/share/applications/mancala.desktop"
}
check "an install under DESTDIR lies below it and names the prefix alone" destdir_install

# ---- The launcher and the player's run folder ----------------------------------------

# The stand-in program tells where it runs and with how many arguments, and
# ends with a status of its own, which the launcher must hand on.
cat >"$prefix/lib/mancala/mancala" <<EOF
#!/bin/sh
echo "\$(pwd) \$#" >"$work/started"
exit 7
EOF
data="$prefix/share/mancala"
mkdir -p "$work/elsewhere" "$work/player one"

# launch HOME [XDG_DATA_HOME]: the installed launcher from another folder,
# with this HOME and (unless given) no XDG_DATA_HOME; its status in $status,
# its standard error in $work/said.
launch() {
    rm -f "$work/started"
    if [ $# -ge 2 ]; then
        (cd "$work/elsewhere" && env HOME="$1" XDG_DATA_HOME="$2" "$prefix/games/mancala" 2>"$work/said")
    else
        (cd "$work/elsewhere" && env -u XDG_DATA_HOME HOME="$1" "$prefix/games/mancala" 2>"$work/said")
    fi
    status=$?
}
started_in() {   # started_in FOLDER: the stand-in ran there, without arguments, and its status came back
    [ "$status" -eq 7 ] && [ "$(cat "$work/started" 2>/dev/null)" = "$1 0" ] ||
        { echo "  status $status, started: $(cat "$work/started" 2>/dev/null)" >&2; return 1; }
}
# Every data file is a link to its installed self; scr/ is a real folder.
run_folder_is_made() {
    for file in "$data"/*; do
        [ "$(readlink "$1/${file##*/}")" = "$file" ] || { echo "  not linked: ${file##*/}" >&2; return 1; }
    done
    [ -d "$1/scr" ] && [ ! -L "$1/scr" ]
}

home="$work/player one"
run="$home/.local/share/mancala"
launch "$home"
check "the first start runs the program in ~/.local/share/mancala" started_in "$run"
check "the first start links every data file and makes scr/" run_folder_is_made "$run"
check "nothing is left in the folder it was started from" test -z "$(ls -A "$work/elsewhere")"

launch "$home" "$work/xdg data"
check "an absolute XDG_DATA_HOME holds the run folder" started_in "$work/xdg data/mancala"
check "... made as in the home" run_folder_is_made "$work/xdg data/mancala"
launch "$home" "relative/data"
check "an XDG_DATA_HOME that is not absolute is ignored" started_in "$run"
check "... and nothing is made under it" test ! -e "$work/elsewhere/relative"

# The player's own files stay, and so do links of theirs; our links that
# point elsewhere (at an install since removed, or another one) point here
# again; a data file that a later version adds is linked in.
printf 'mancala_level=5\n' >"$run/mancala.cfg"
printf 'shot\n' >"$run/scr/screenshot_0.png"
rm "$run/help.txt" && printf 'my own help\n' >"$run/help.txt"
rm "$run/help.png" && ln -s "$home/my-backdrop.png" "$run/help.png"
rm "$run/board.png" && ln -s /gone/share/mancala/board.png "$run/board.png"
mkdir -p "$work/other/share/mancala" && : >"$work/other/share/mancala/splash.png"
rm "$run/splash.png" && ln -s "$work/other/share/mancala/splash.png" "$run/splash.png"
: >"$data/new-in-this-version.png"
launch "$home"
players_files_stay() {
    [ "$(cat "$run/mancala.cfg")" = "mancala_level=5" ] &&
    [ "$(cat "$run/scr/screenshot_0.png")" = "shot" ] &&
    [ ! -L "$run/help.txt" ] && [ "$(cat "$run/help.txt")" = "my own help" ] &&
    [ "$(readlink "$run/help.png")" = "$home/my-backdrop.png" ]
}
check "a later start runs the program there again" started_in "$run"
check "the player's settings, screenshots, own files and own links stay" players_files_stay
check "links to a removed or another install point at this one" test \
    "$(readlink "$run/board.png") $(readlink "$run/splash.png")" = "$data/board.png $data/splash.png"
check "a data file new in this version is linked in" test "$(readlink "$run/new-in-this-version.png")" \
    = "$data/new-in-this-version.png"

# A run folder that cannot be made: one line that says so, status 1, no game.
: >"$work/a file"
one_line_and_status_1() {
    [ "$status" -eq 1 ] && [ ! -e "$work/started" ] && [ "$(wc -l <"$work/said")" -eq 1 ] &&
    grep -q "^mancala: cannot make the run folder" "$work/said" ||
        { echo "  status $status, said: $(cat "$work/said")" >&2; return 1; }
}
launch "$work/a file/home"
check "a home under a file: one line and status 1" one_line_and_status_1
check "... naming the folder and why" grep -qxF \
    "mancala: cannot make the run folder $work/a file/home/.local/share/mancala: Not a directory" "$work/said"
launch "$home" "$work/a file"
check "an XDG_DATA_HOME that is a file: one line and status 1" one_line_and_status_1
launch ""
check "no HOME and no XDG_DATA_HOME: one line and status 1" one_line_and_status_1

# A run folder that others can write, or that is not the player's own real
# folder: whoever can write there would choose the pictures the game reads
# and where its screenshots go. One line naming it, status 1, and nothing
# made in it.
refused_with() {   # refused_with LINE
    [ "$status" -eq 1 ] && [ ! -e "$work/started" ] && [ "$(cat "$work/said")" = "$1" ] ||
        { echo "  status $status, said: $(cat "$work/said")" >&2; return 1; }
}
unsafe_home="$work/unsafe"
unsafe_run="$unsafe_home/.local/share/mancala"
fresh_unsafe_home() {
    rm -rf "$unsafe_home" "$work/world"
    mkdir -p "$unsafe_home/.local/share" "$work/world"
    chmod 1777 "$work/world"
}
fresh_unsafe_home
ln -s "$work/world" "$unsafe_run"
launch "$unsafe_home"
check "a run folder that is a link to a world-writable folder is refused" \
    refused_with "mancala: cannot use the run folder $unsafe_run: it is a link"
check "... and nothing is made there" test -z "$(ls -A "$work/world")"
fresh_unsafe_home
mkdir "$unsafe_run" && chmod 0777 "$unsafe_run"
launch "$unsafe_home"
check "a run folder that others can write is refused" \
    refused_with "mancala: cannot use the run folder $unsafe_run: others can write to it"
check "... and nothing is made there" test -z "$(ls -A "$unsafe_run")"
fresh_unsafe_home
mkdir -p "$unsafe_run" && ln -s "$work/world" "$unsafe_run/scr"
launch "$unsafe_home"
check "a run folder whose scr/ is a link is refused" \
    refused_with "mancala: cannot use the run folder $unsafe_run: its scr is a link"
if [ "$(id -u)" -eq 0 ]; then
    fresh_unsafe_home
    mkdir "$unsafe_run" && chown 65534:65534 "$unsafe_run"
    launch "$unsafe_home"
    check "a run folder of another user's is refused" \
        refused_with "mancala: cannot use the run folder $unsafe_run: it is not yours"
fi
# Under a umask that lets the group write (Debian's for users with a group
# of their own), the folders the launcher makes are still the player's alone.
fresh_unsafe_home
(umask 002 && launch "$unsafe_home" && started_in "$unsafe_run") >/dev/null 2>&1
check "under umask 002 the first start makes a run folder only the player can write" \
    test -z "$(find "$unsafe_run" "$unsafe_run/scr" -prune -perm -020)"

# Two launchers at the first start (a double click on the menu entry): both
# start the game, 30 times over.
both_start() {
    for try in $(seq 30); do
        race_home="$work/race $try"
        mkdir "$race_home"
        (cd "$work/elsewhere" && env -u XDG_DATA_HOME HOME="$race_home" "$prefix/games/mancala" 2>"$work/said-a") &
        first=$!
        (cd "$work/elsewhere" && env -u XDG_DATA_HOME HOME="$race_home" "$prefix/games/mancala" 2>"$work/said-b")
        second=$?
        wait "$first"
        first=$?
        [ "$first" -eq 7 ] && [ "$second" -eq 7 ] && [ ! -s "$work/said-a" ] && [ ! -s "$work/said-b" ] &&
            run_folder_is_made "$race_home/.local/share/mancala" ||
            { echo "  try $try: status $first and $second, said: $(cat "$work/said-a" "$work/said-b")" >&2; return 1; }
    done
}
check "two launchers at the first start both start the game" both_start

summary "install checks"
