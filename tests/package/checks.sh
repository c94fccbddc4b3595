# What the package checks share, for them to source: the count of checks
# passed and failed, their temporary folder, what the desktop install puts
# under its prefix, and the endgame tables every package carries.

# check NAME COMMAND...: runs the command; one line for each that fails.
passed=0
failed=0
check() {
    name=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAILED: $name" >&2
    fi
}

# summary LABEL: the counts in one line; fails when a check failed.
summary() {
    echo "$1: $passed passed, $failed failed"
    [ "$failed" -eq 0 ]
}

# work_folder NAME: a fresh folder in $work, removed when the script ends.
work_folder() {
    work=$(mktemp -d "/tmp/$1.XXXXXX") || exit 1
    trap 'rm -rf "$work"' EXIT
}

# Every file that the desktop install puts under its prefix, relative to it,
# sorted; the data files are those the build stages, in DATA_DIR.
#
# usage: installed_files DATA_DIR
installed_files() {
    {
        printf '%s\n' games/mancala lib/mancala/mancala \
            share/applications/mancala.desktop \
            share/doc/mancala/changelog.gz share/doc/mancala/copyright \
            share/icons/hicolor/32x32/apps/mancala.png \
            share/icons/hicolor/128x128/apps/mancala.png \
            share/man/man6/mancala.6.gz \
            share/metainfo/invalid.mancala.Mancala.metainfo.xml
        (cd "$1" && find . -type f | sed 's|^\./|share/mancala/|')
    } | LC_ALL=C sort
}

# tables_shipped FOLDER: both endgame tables lie in the folder, byte for byte
# as assets/ has them (the generator's committed output).
assets=$(cd "$(dirname "$0")/../../assets" && pwd)
tables_shipped() {
    for table in endgame-awari.tbl endgame-oware.tbl; do
        [ -s "$assets/$table" ] && cmp -s "$assets/$table" "$1/$table" ||
            { echo "  missing or changed: $1/$table" >&2; return 1; }
    done
}

# Every file under a folder, relative to it, sorted.
files_under() {
    (cd "$1" && find . -type f -o -type l) | sed 's|^\./||' | LC_ALL=C sort
}

# The width and height of a PNG file, from its IHDR, as "WxH".
png_size() {
    set -- $(od -An -tu1 -j 16 -N 8 "$1")
    echo "$(($1 * 16777216 + $2 * 65536 + $3 * 256 + $4))x$(($5 * 16777216 + $6 * 65536 + $7 * 256 + $8))"
}
