#!/bin/sh
# Starts Mancala in the player's own run folder, $XDG_DATA_HOME/mancala
# (~/.local/share/mancala by default). The game names every file relative to
# its working directory and writes its settings (mancala.cfg) and screenshots
# (scr/) there, so that folder holds links to the installed pictures and help
# text, a real scr/ folder and whatever the player saved; nothing is written
# where the game is installed. The install fills in its own folders below.
program='@MANCALA_PROGRAM_SH@'
data='@MANCALA_DATA_SH@'

fail() {
    echo "mancala: cannot make the run folder $run: $1" >&2
    exit 1
}

# The run folder and its scr/ must be real folders of the player's that
# nobody else can write to: whoever can write there chooses the pictures the
# game reads and where its screenshots go.
unsafe() {
    echo "mancala: cannot use the run folder $run: $1" >&2
    exit 1
}
check_own_folder() {   # check_own_folder PATH NAME
    [ -L "$1" ] && unsafe "$2 is a link"
    [ -d "$1" ] || unsafe "$2 is not a folder"
    [ -n "$(find "$1" -prune -user "$(id -u)")" ] || unsafe "$2 is not yours"
    [ -z "$(find "$1" -prune \( -perm -020 -o -perm -002 \))" ] || unsafe "others can write to $2"
}

# A base that is not an absolute path is to be ignored, as if it were unset.
case "${XDG_DATA_HOME:-}" in
    /*) run="$XDG_DATA_HOME/mancala" ;;
    *)
        case "${HOME:-}" in
            /*) run="$HOME/.local/share/mancala" ;;
            *) echo "mancala: cannot make the run folder: HOME is not an absolute path" >&2
               exit 1 ;;
        esac ;;
esac

# A folder that is there already is checked before anything is made in it.
# mkdir says why it failed; the reason is the text after its last ": ". The
# folders it makes are the player's alone, whatever the umask.
if [ -e "$run" ] || [ -L "$run" ]; then
    check_own_folder "$run" "it"
fi
said=$(umask 022 && mkdir -p -- "$run/scr" 2>&1) || fail "${said##*: }"
check_own_folder "$run" "it"
check_own_folder "$run/scr" "its scr"
[ -w "$run" ] || fail "not a writable folder"

# Every data file of this install is linked in, a later version's new ones
# too. A link of ours (one into some install's share/mancala) that points
# elsewhere, or at nothing since an old install went, is pointed here again;
# anything else is the player's and stays. A link that another launcher
# started at the same time has just made, pointing here, counts as made.
for file in "$data"/*; do
    [ -e "$file" ] || continue
    name=${file##*/}
    link="$run/$name"
    if [ -L "$link" ]; then
        target=$(readlink -- "$link")
        [ "$target" = "$file" ] && continue
        case "$target" in
            */share/mancala/"$name") ;;
            *) continue ;;
        esac
        rm -f -- "$link" 2>/dev/null || fail "cannot replace the link $name"
    elif [ -e "$link" ]; then
        continue
    fi
    said=$(ln -s -- "$file" "$link" 2>&1) ||
        [ "$(readlink -- "$link")" = "$file" ] || fail "${said##*: }"
done

cd -- "$run" 2>/dev/null || fail "cannot change into it"
exec "$program"
