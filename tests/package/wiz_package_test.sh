#!/bin/sh
# Unpacks the Wiz package as a player would and checks what the launcher and
# the program need: the layout, the launcher entry, the start script, the icon
# and every data file; then reads the program's ELF for what the console's own
# loader, C library (glibc 2.3, old ARM ABI) and SDL 1.2 accept, and checks
# the stand-in C library in WIZ_ROOT against facts of glibc's own maps.
# DATA_DIR holds the data files as the build stages them.
#
# usage: tests/package/wiz_package_test.sh PACKAGE.zip WIZ_ROOT DATA_DIR
set -u

if [ $# -ne 3 ]; then
    echo "usage: tests/package/wiz_package_test.sh PACKAGE.zip WIZ_ROOT DATA_DIR" >&2
    exit 2
fi
zip=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
wiz_root=$2
data=$(cd "$3" && pwd)
. "$(dirname "$0")/checks.sh"
work_folder mancala-wiz-test

# Bytes at an offset of a file as one string of hex digits.
hex_at() {
    od -An -tx1 -j "$2" -N "$3" "$1" | tr -d ' \n'
}

card="$work/card"   # the SD card's game folder
mkdir -p "$card"
if ! unzip -q "$zip" -d "$card"; then
    echo "FAILED: $zip does not unpack" >&2
    exit 1
fi
game="$card/mancala"

top_level_is_entry_and_folder() {
    [ "$(ls -A "$card" | tr '\n' ' ')" = "mancala mancala.ini " ] && [ -d "$game" ]
}
check "the zip holds mancala.ini and the folder mancala/, nothing else" top_level_is_entry_and_folder

ini_is_the_launcher_entry() {
    printf '[info]\nname="Mancala"\npath="/mancala/mancala.gpe"\nicon="/mancala/icon.png"\n' >"$work/expected.ini"
    cmp -s "$work/expected.ini" "$card/mancala.ini"
}
check "mancala.ini names the game, its start script and its icon" ini_is_the_launcher_entry

# Every path that the entry names lies in the package, relative to the card.
entry_paths_exist() {
    for p in $(sed -n 's/^\(path\|icon\)="\(.*\)"$/\2/p' "$card/mancala.ini"); do
        [ -f "$card$p" ] || return 1
    done
}
check "the files the entry names are in the package" entry_paths_exist

check "mancala.gpe is executable" test -x "$game/mancala.gpe"
check "the program is executable" test -x "$game/mancala"

# ELF, 32-bit, little-endian, machine 40 (ARM).
program_is_arm_elf() {
    [ "$(hex_at "$game/mancala" 0 6)" = "7f454c460101" ] && [ "$(hex_at "$game/mancala" 18 2)" = "2800" ]
}
check "the program is a 32-bit little-endian ARM ELF" program_is_arm_elf

# PNG signature, then the IHDR width and height.
icon_is_32x32_png() {
    [ "$(hex_at "$game/icon.png" 0 8)" = "89504e470d0a1a0a" ] &&
    [ "$(hex_at "$game/icon.png" 16 8)" = "0000002000000020" ]
}
check "icon.png is a 32x32 PNG" icon_is_32x32_png

data_files_are_shipped() {
    (cd "$data" && find . -type f) | while read -r f; do
        cmp -s "$data/$f" "$game/$f" || { echo "  missing or changed: $f" >&2; return 1; }
    done
}
check "every data file the build stages is shipped unchanged" data_files_are_shipped
help_gives_the_version() {
    sed -n 3p "$game/help.txt" | grep -Eq '^ +version [0-9]+\.[0-9]+\.[0-9]+$'
}
check "the help text's title gives the version" help_gives_the_version
check "the screenshot folder scr/ exists" test -d "$game/scr"

# The launcher starts the script from a folder of its own choosing: stand in a
# stub for the program that reports where it was started and with what.
gpe_starts_program_in_its_folder() {
    cp -R "$game" "$work/probe"
    probe="$work/probe"
    printf '#!/bin/sh\necho "$(pwd) $#" >>"%s/started"\n' "$work" >"$probe/mancala"
    chmod 755 "$probe/mancala"
    mkdir -p "$work/elsewhere"
    (cd "$work/elsewhere" && "$probe/mancala.gpe") &&
    (cd "$work" && ./probe/mancala.gpe) &&
    (cd "$probe" && ./mancala.gpe) || return 1
    real=$(cd "$probe" && pwd -P)
    printf '%s 0\n%s 0\n%s 0\n' "$real" "$real" "$real" >"$work/expected-starts"
    cmp -s "$work/expected-starts" "$work/started"
}
check "mancala.gpe starts the program, without arguments, from its own folder" gpe_starts_program_in_its_folder

# ---- The program as the console's loader reads it ----------------------------
program="$game/mancala"
readelf -W -h -l -d -V -A --dyn-syms "$program" >"$work/elf" 2>&1
# One line per dynamic symbol: its type, its section (UND when imported) and
# its name with the version.
awk '/^Symbol table .\.dynsym/ { on = 1; next } /^$/ { on = 0 } on && $1 ~ /^[0-9]+:$/ { print $4, $7, $8 }' \
    "$work/elf" >"$work/symbols"

# The flags word of the ELF header (offset 36), little-endian.
elf_flags() {
    od -An -tx4 -j 36 -N 4 "$program" | tr -d ' '
}
check "the program's ELF flags are 0x202: EABI version 0 (the old ABI), soft-float" \
    test "$(elf_flags)" = "00000202"
check "the program's loader is /lib/ld-linux.so.2" \
    grep -q 'Requesting program interpreter: /lib/ld-linux.so.2]' "$work/elf"
check "the program has the classic symbol hash table (DT_HASH)" grep -q '(HASH)' "$work/elf"
no_run_path() {
    ! grep -qE '\((RPATH|RUNPATH)\)' "$work/elf"
}
check "the program has no RPATH or RUNPATH" no_run_path

needs_only_the_console_libraries() {
    needed=$(sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' "$work/elf")
    [ -n "$needed" ] || return 1
    for lib in $needed; do
        case $lib in
            libc.so.6 | libm.so.6 | libdl.so.2 | libpthread.so.0 | libSDL-1.2.so.0) ;;
            *) echo "  needs $lib" >&2; return 1 ;;
        esac
    done
}
check "the program needs only libc, libm, libdl, libpthread and libSDL-1.2.so.0" needs_only_the_console_libraries

# Every version the program needs is a glibc node of the 2.0 to 2.3 series:
# none of a newer glibc, and none of libstdc++ (GLIBCXX, CXXABI) or libgcc (GCC).
versions_are_glibc_2_3() {
    nodes=$(sed -n 's/.*Name: \([^ ]*\) *Flags.*/\1/p' "$work/elf")
    [ -n "$nodes" ] || return 1
    for node in $nodes $(sed -n 's/^[A-Z]* UND [^@]*@//p' "$work/symbols"); do
        echo "$node" | grep -Eq '^GLIBC_2\.[0-3](\.[0-9]+)?$' || { echo "  needs $node" >&2; return 1; }
    done
}
check "every symbol version the program needs is glibc 2.0 to 2.3" versions_are_glibc_2_3

exports() {   # exports NAME TYPE: NAME is defined in the program and exported
    grep -q "^$2 [0-9][0-9]* $1\$" "$work/symbols"
}
check "the program defines and exports SDL_videofd for the console's SDL" exports SDL_videofd OBJECT
check "the program defines and exports _IO_stdin_used (else glibc 2.3 gives it glibc 2.0's streams)" \
    exports _IO_stdin_used OBJECT

cpu_is_v5te_at_most() {
    arch=$(sed -n 's/^ *Tag_CPU_arch: //p' "$work/elf")
    case $arch in
        Pre-v4 | v4 | v4T | v5T | v5TE) ;;
        *) echo "  Tag_CPU_arch: ${arch:-none}" >&2; return 1 ;;
    esac
}
check "the program needs no processor beyond ARMv5TE" cpu_is_v5te_at_most

# Every function that SDL 1.2's public headers declare, in any configuration.
cat /usr/include/SDL/*.h | tr '\n' ' ' | grep -o 'SDLCALL[[:space:]]*SDL_[A-Za-z0-9_]*[[:space:]]*(' |
    sed 's/SDLCALL[[:space:]]*//; s/[[:space:]]*(//' | sort -u >"$work/sdl-api"
imports_are_glibc_or_sdl12() {
    [ -s "$work/sdl-api" ] || return 1
    awk '$2 == "UND" && $3 != "" { print $3 }' "$work/symbols" | while read -r s; do
        case $s in
            *@GLIBC_*) ;;
            SDL_*) grep -qx "$s" "$work/sdl-api" || { echo "  not in SDL 1.2: $s" >&2; return 1; } ;;
            *) echo "  neither glibc's nor SDL's: $s" >&2; return 1 ;;
        esac
    done
}
check "every function the program imports is glibc's (versioned) or in SDL 1.2's API" imports_are_glibc_or_sdl12

# ---- The stand-in C library against glibc's maps ------------------------------
# Where glibc 2.3 had a symbol, at which node (glibc's own lists for the ports
# of that time agree), and what it did not have at all.
stand_in_agrees_with_glibc() {
    readelf -W --dyn-syms "$wiz_root/lib/libc.so.6" "$wiz_root/lib/libm.so.6" >"$work/stand-ins" 2>&1 || return 1
    for binding in fopen@@GLIBC_2.1 fclose@@GLIBC_2.1 fdopen@@GLIBC_2.1 __libc_start_main@@GLIBC_2.0 \
        __xstat@@GLIBC_2.0 __cxa_atexit@@GLIBC_2.1.3 __ctype_b_loc@@GLIBC_2.3 realpath@@GLIBC_2.3 \
        nftw@@GLIBC_2.3.3 regexec@@GLIBC_2.3.4 sched_setaffinity@@GLIBC_2.3.4 \
        pthread_cond_wait@@GLIBC_2.3.2 __errno_location@@GLIBC_2.0 stdout@@GLIBC_2.0 pow@@GLIBC_2.0; do
        grep -q " $binding\$" "$work/stand-ins" || { echo "  missing: $binding" >&2; return 1; }
    done
    # Newer than 2.3, or in libpthread and libdl then.
    for name in stat fstat __isoc99_sscanf __stack_chk_fail pthread_create dlopen; do
        if grep -q " $name@" "$work/stand-ins"; then
            echo "  should be absent: $name" >&2
            return 1
        fi
    done
}
check "the stand-in C library binds as glibc 2.3 did (fopen and fclose at GLIBC_2.1, ...)" stand_in_agrees_with_glibc

summary wiz-package
