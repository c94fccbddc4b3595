#!/bin/sh
# Unpacks the Wiz package as a player would and checks what the launcher and
# the program need: the layout, the launcher entry, the start script, the icon
# and every data file; then reads the program's ELF for what the console's own
# loader, C library (glibc 2.3, old ARM ABI) and SDL 1.2 accept, and checks
# that the stand-ins in WIZ_ROOT let a program link only to what the
# console's libraries exported.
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
check "both endgame tables are shipped, as assets/ has them" tables_shipped "$game"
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

# The program carries no debugging sections and no static symbol table: its
# dynamic symbols are all the console's loader reads.
no_debug_sections() {
    readelf -W -S "$program" >"$work/sections" 2>&1 || return 1
    grep -q ' \.dynsym ' "$work/sections" || return 1
    if grep -E ' \.(debug_[a-z_]*|symtab|strtab) ' "$work/sections"; then
        return 1
    fi
}
check "the program has no debugging sections or static symbol table, but its dynamic symbols" no_debug_sections

# ---- The stand-ins: what the console's libraries exported ---------------------
# Each stand-in's exports, one "name@@VERSION" (or the bare name of SDL's) a line.
exported() {
    readelf -W --dyn-syms "$@" | awk '$7 != "UND" && $8 != "" { print $8 }' | sort -u
}
exported "$wiz_root/lib/libc.so.6" "$wiz_root/lib/libm.so.6" >"$work/glibc-exports"
exported "$wiz_root/lib/libSDL-1.2.so.0" >"$work/sdl-exports"

# The program binds no name outside them: each glibc import at a default
# version of the C or maths library's stand-in, each other one in SDL's.
imports_are_in_the_stand_ins() {
    [ -s "$work/glibc-exports" ] && [ -s "$work/sdl-exports" ] || return 1
    awk '$2 == "UND" && $3 != "" { print $3 }' "$work/symbols" | while read -r s; do
        case $s in
            *@GLIBC_*) grep -qx "${s%%@*}@@${s#*@}" "$work/glibc-exports" ||
                { echo "  not a default of the C or maths library: $s" >&2; return 1; } ;;
            *@*) echo "  of an unknown library: $s" >&2; return 1 ;;
            *) grep -qx "$s" "$work/sdl-exports" || { echo "  not in SDL 1.2: $s" >&2; return 1; } ;;
        esac
    done
}
check "every name the program imports is a default of the C or maths library's stand-in, or SDL's" \
    imports_are_in_the_stand_ins

# A probe that calls NAME, linked by lld against the stand-ins alone as the
# program is: the version it binds NAME at, or "no-link".
probe_binding() {
    printf 'void %s(void);\nvoid probe(void) { %s(); }\n' "$1" "$1" >"$work/link-probe.c"
    rm -f "$work/link-probe"
    clang --target=armv5te-unknown-linux-gnu -mabi=apcs-gnu -mfloat-abi=soft -mcpu=arm926ej-s -fno-pic \
        -fno-builtin -c "$work/link-probe.c" -o "$work/link-probe.o" || { echo "no-compile"; return; }
    if ld.lld -e probe --hash-style=sysv -o "$work/link-probe" "$work/link-probe.o" -L"$wiz_root/lib" -lc -lm -lSDL \
        2>"$work/link-probe.log"; then
        readelf -W --dyn-syms "$work/link-probe" | awk -v n="$1" '$7 == "UND" && index($8 "@", n "@") == 1 { print $8 }'
    else
        echo "no-link"
    fi
}
# Each name with what a probe calling it gets: what the console's libraries
# had binds at its default version there (the old ARM port's GLIBC_2.2 for
# getrlimit); what glibc 2.3 left to librt, libpthread, libdl or libresolv,
# had only as a compat symbol or gained later, and what SDL 1.2 does not
# export (a macro for snprintf there, a name of its insides), does not link.
probes_bind_as_the_console() {
    while read -r callee expected; do
        got=$(probe_binding "$callee")
        [ "$got" = "$expected" ] || { echo "  $callee: $got, not $expected" >&2; return 1; }
    done <<EOF
fopen fopen@GLIBC_2.1
__cxa_atexit __cxa_atexit@GLIBC_2.1.3
realpath realpath@GLIBC_2.3
regexec regexec@GLIBC_2.3.4
pthread_cond_wait pthread_cond_wait@GLIBC_2.3.2
getrlimit getrlimit@GLIBC_2.2
setrlimit setrlimit@GLIBC_2.2
getrlimit64 getrlimit64@GLIBC_2.2
readdir64 readdir64@GLIBC_2.2
scandir64 scandir64@GLIBC_2.2
__xstat64 __xstat64@GLIBC_2.2
pow pow@GLIBC_2.0
SDL_PollEvent SDL_PollEvent
SDL_revcpy SDL_revcpy
clock_gettime no-link
timer_create no-link
pthread_sigmask no-link
pthread_atfork no-link
pthread_getattr_np no-link
pthread_create no-link
dlopen no-link
__res_query no-link
__dn_expand no-link
atexit no-link
__ctype_b no-link
stat no-link
__isoc99_sscanf no-link
__stack_chk_fail no-link
SDL_snprintf no-link
X11_KeyToUnicode no-link
EOF
}
check "probes link against the stand-ins only to what the console had (clock_gettime does not link)" \
    probes_bind_as_the_console

summary wiz-package
