#!/bin/sh
# Builds the Debian package with CPack (as `make deb` does, into a folder of
# its own) and reads it with dpkg-deb: its name and control fields, its files
# (all under /usr, exactly what the install puts there, the launcher and menu
# entry naming /usr), and its dependencies, held against the libraries the
# program's ELF needs and the packages that hold them here. Then lintian
# judges it with its default profile, and apt works out what installing it
# on a machine with nothing installed would take.
#
# usage: tests/package/deb_package_test.sh BUILD_DIR VERSION
set -u

if [ $# -ne 2 ]; then
    echo "usage: tests/package/deb_package_test.sh BUILD_DIR VERSION" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
version=$2
. "$(dirname "$0")/checks.sh"
work_folder mancala-deb-test

arch=$(dpkg --print-architecture)
deb="$work/mancala_${version}_$arch.deb"
if ! (cd "$build" && cpack -G DEB -B "$work") >"$work/cpack.log" 2>&1 || [ ! -f "$deb" ]; then
    cat "$work/cpack.log" >&2
    echo "FAILED: cpack made no $deb" >&2
    exit 1
fi

field() { dpkg-deb -f "$deb" "$1"; }
check "the package is mancala $version for $arch" test \
    "$(field Package) $(field Version) $(field Architecture)" = "mancala $version $arch"
check "it is in the section games" test "$(field Section)" = games
check "its Maintainer has an address under .invalid" \
    test "$(field Maintainer)" = "Mancala developers <developers@mancala.invalid>"
depends="libc6 (>= 2.34), libsdl1.2debian (>= 1.2.15) | libsdl1.2-compat-shim, libsdl-image1.2 (>= 1.2.10), libpng16-16 (>= 1.6.2)"
check "it depends on the C library, SDL 1.2 (classic or the compat shim), SDL_image 1.2 and libpng" \
    test "$(field Depends)" = "$depends"

# ---- Files -------------------------------------------------------------------------

mkdir "$work/root"
dpkg-deb -x "$deb" "$work/root"
files_are_the_install() {
    installed_files "$build/data" | sed 's|^|usr/|' >"$work/expected"
    files_under "$work/root" | diff "$work/expected" - >&2
}
check "its files are the install's, under /usr" files_are_the_install
check "/usr/share/mancala holds both endgame tables, as assets/ has them" tables_shipped "$work/root/usr/share/mancala"
only_under_usr() {
    dpkg-deb -c "$deb" | awk '{ print $6 }' | grep -v -e '^\./$' -e '^\./usr/' >&2 && return 1
    return 0
}
check "nothing lies outside /usr" only_under_usr
modes_are_plain() {
    dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $1, $2, $6 }' | while read -r mode owner path; do
        case "$path" in
            ./usr/games/mancala | ./usr/lib/mancala/mancala) want=-rwxr-xr-x ;;
            *) want=-rw-r--r-- ;;
        esac
        [ "$mode $owner" = "$want root/root" ] || { echo "  $mode $owner $path" >&2; return 1; }
    done
}
check "files belong to root, the two programs 0755, the rest 0644" modes_are_plain
check "the launcher starts /usr/lib/mancala/mancala" \
    grep -qxF "program='/usr/lib/mancala/mancala'" "$work/root/usr/games/mancala"
check "the menu entry starts /usr/games/mancala" \
    grep -qxF 'Exec="/usr/games/mancala"' "$work/root/usr/share/applications/mancala.desktop"
program="$work/root/usr/lib/mancala/mancala"
check "the program is stripped" sh -c "! readelf -S '$program' | grep -q '\\.debug_info'"

# ---- Dependencies against the program --------------------------------------------------

# Each library the program needs is held, on this machine, by a package the
# dependencies name (one alternative of a group will do). With /usr merged,
# dpkg knows a library under one of its two names.
owner_of() {
    for name in "$1" "${1#/usr}" "/usr$1"; do
        dpkg -S "$name" 2>/dev/null | sed -n '1s/:.*//p' | grep . && return 0
    done
    return 1
}
needs_are_depended_on() {
    readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' >"$work/needed"
    [ -s "$work/needed" ] || return 1
    named=$(echo "$depends" | sed 's/([^)]*)//g; s/[,|]/ /g')
    while read -r lib; do
        path=$(ldd "$program" | awk -v lib="$lib" '$1 == lib { print $3 }')
        owner=$(owner_of "$path")
        case " $named " in
            *" $owner "*) ;;
            *) echo "  $lib ($path) comes from '$owner', which is not depended on" >&2; return 1 ;;
        esac
    done <"$work/needed"
}
check "every library the program needs comes from a package it depends on" needs_are_depended_on

# The newest glibc symbol version the program asks for is no newer than the
# C library the package asks for.
glibc_is_enough() {
    newest=$(objdump -T "$program" | grep -o 'GLIBC_[0-9.]*' | sed 's/GLIBC_//' | sort -uV | tail -n 1)
    [ -n "$newest" ] && [ "$(printf '%s\n2.34\n' "$newest" | sort -V | tail -n 1)" = 2.34 ] ||
        { echo "  the program needs GLIBC_$newest" >&2; return 1; }
}
check "the program needs no glibc newer than libc6 (>= 2.34)" glibc_is_enough

# lintian's verdict, its default profile and no one's settings: no error and
# no warning.
lintian_passes() {
    lintian --no-cfg --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
        { cat "$work/lintian.log" >&2; return 1; }
}
check "lintian finds no error and no warning" lintian_passes

# apt's own verdict, from an empty list of installed packages: what a fresh
# machine would install. Only where apt has package lists to work from.
if apt-cache show libsdl-image1.2 >/dev/null 2>&1; then
    : >"$work/status"
    apt_installs_it() {
        apt-get -s -o Dir::State::status="$work/status" install "$deb" >"$work/apt.log" 2>&1 &&
        grep -q '^Inst mancala ' "$work/apt.log" && grep -q '^Inst libsdl-image1.2 ' "$work/apt.log" ||
            { cat "$work/apt.log" >&2; return 1; }
    }
    check "apt would install it, with its libraries, where nothing is installed" apt_installs_it
else
    echo "SKIPPED: apt has no package lists, so what it would install is not worked out"
fi

summary "package checks"
