#!/bin/sh
# Unpacks the Wiz package as a player would and checks what the launcher and
# the program need: the layout, the launcher entry, the start script, the
# ARM program, the icon and every data file.
#
# usage: tests/package/wiz_package_test.sh PACKAGE.zip
set -u

zip=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
assets=$(cd "$(dirname "$0")/../../assets" && pwd)
work=$(mktemp -d /tmp/mancala-wiz-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0

check() {   # check NAME COMMAND...: one line per failed check
    name=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAILED: $name" >&2
    fi
}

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
    (cd "$assets" && find . -type f) | while read -r f; do
        cmp -s "$assets/$f" "$game/$f" || { echo "  missing or changed: $f" >&2; return 1; }
    done
}
check "every data file of assets/ is shipped unchanged" data_files_are_shipped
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

# The handheld has libpng 1.2: the program may call only what that version
# has. png_set_longjmp_fn is what png_jmpbuf() expands to with newer headers;
# with libpng 1.2's it reads the field directly.
png12="png_access_version_number png_sig_cmp png_check_sig png_create_read_struct
png_create_write_struct png_create_read_struct_2 png_create_write_struct_2
png_create_info_struct png_destroy_info_struct png_destroy_read_struct png_destroy_write_struct
png_init_io png_set_read_fn png_set_write_fn png_get_io_ptr png_set_error_fn png_get_error_ptr
png_error png_warning png_chunk_error png_chunk_warning png_set_longjmp_fn
png_read_info png_read_update_info png_read_row png_read_rows png_read_image png_read_end png_read_png
png_write_info png_write_row png_write_rows png_write_image png_write_end png_write_png png_write_flush
png_set_IHDR png_get_IHDR png_set_PLTE png_get_PLTE png_set_tRNS png_get_tRNS png_set_text png_get_text
png_set_gAMA png_get_gAMA png_set_sRGB png_set_pHYs png_get_valid png_get_rowbytes png_get_rows png_set_rows
png_get_channels png_get_image_width png_get_image_height png_get_bit_depth png_get_color_type
png_set_compression_level png_set_compression_strategy png_set_filter png_set_bgr png_set_packing
png_set_swap png_set_strip_16 png_set_strip_alpha png_set_expand png_set_palette_to_rgb png_set_gray_to_rgb
png_set_tRNS_to_alpha png_set_filler png_set_interlace_handling png_malloc png_free png_get_libpng_ver"
uses_only_libpng12() {
    used=$(readelf -W --dyn-syms "$game/mancala" | awk '$7 == "UND" { sub(/@.*/, "", $8); print $8 }' | grep '^png_')
    for s in $used; do
        case " $(echo $png12) " in
            *" $s "*) ;;
            *) echo "  not in libpng 1.2: $s" >&2; return 1 ;;
        esac
    done
}
check "the program calls only libpng 1.2 functions" uses_only_libpng12

echo "wiz-package: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
