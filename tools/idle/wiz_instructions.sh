#!/bin/sh
# What waiting costs the Wiz: the packaged Wiz program run under qemu-arm
# (-cpu arm926, Debian's armel C library and the classic SDL 1.2 on its dummy
# video driver, as the emulated run of the package test has them) with our
# instruction-counting plugin (count_instructions.c), walked with the
# console's buttons through the splash, the options menu, the board waiting
# for the human, the help viewer and a finished CPU vs CPU game, each but the
# splash once more with the stylus held down on it. For each state it prints the ARM instructions executed a second and, at 1.5 cycles
# an instruction, the share of the Wiz's 533 MHz processor they would take.
#
#   tools/idle/wiz_instructions.sh [--sound] [WIZ_BUILD [SECONDS]]
#
# WIZ_BUILD (default the wiz preset's folder) is a folder where `make wiz-package` has run:
# its package, its emulated run's probe and renamed program (wiz-run/) and
# its armel root (armel-run-root/). SECONDS (default 10) is the time measured
# in each state after the splash, which is measured for 3 s. The buttons
# and the stylus come through the probe. --sound turns the sound on, its
# device the classic SDL's disk audio driver writing to /dev/null one buffer
# a buffer's length (23 ms), as a device takes them. Either way the walk also
# measures a move and the computer's answer being sown.
set -eu
sound=0
if [ "${1:-}" = "--sound" ]; then
    sound=1
    shift
fi
build=${1:-$("$(dirname "$0")/../../scripts/preset-dir" wiz)}
seconds=${2:-10}
here=$(cd "$(dirname "$0")" && pwd)
for f in mancala-wiz.zip wiz-run/input_probe.so wiz-run/mancala.renamed armel-run-root; do
    [ -e "$build/$f" ] || { echo "wiz_instructions: no $build/$f (make wiz-package first)" >&2; exit 1; }
done
build=$(cd "$build" && pwd)

work=$(mktemp -d /tmp/mancala-wiz-idle-XXXXXX)
qemu_pid=""
finish() {
    [ -n "$qemu_pid" ] && kill "$qemu_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT
trap "exit 1" INT TERM

cc -std=c11 -O2 -Wall -Wextra -Werror -fPIC -shared "$here/count_instructions.c" -o "$work/count.so" -lpthread
unzip -q "$build/mancala-wiz.zip" -d "$work/card"
game=$work/card/mancala
cp "$build/wiz-run/mancala.renamed" "$game/mancala"
chmod +x "$game/mancala"
# Human vs CPU under the Awari rules at level 1: the human moves first.
printf 'mancala_game_mode=0\nmancala_game_rules=0\nmancala_level=1\nmancala_init_stones=4\nmancala_sound=%d\n' \
    "$sound" >"$game/mancala.cfg"
audio_driver=dummy
[ "$sound" = 0 ] || audio_driver=disk
: >"$work/input"
(cd "$game" && exec qemu-arm -cpu arm926 -L "$build/armel-run-root" \
    -plugin "$work/count.so,out=$work/count" \
    -E SDL_VIDEODRIVER=dummy -E SDL_AUDIODRIVER=$audio_driver -E SDL_DISKAUDIOFILE=/dev/null \
    -E SDL_DISKAUDIODELAY=23 -E LD_PRELOAD="$build/wiz-run/input_probe.so" -E WIZ_RUN_INPUT="$work/input" \
    ./mancala) >/dev/null 2>"$work/stderr" &
qemu_pid=$!
started=$(date +%s.%N)

count() { tr -d ' \n' <"$work/count"; }
# measure NAME SECONDS: the instructions a second over that time.
measure() {
    t0=$(date +%s.%N)
    i0=$(count)
    sleep "$2"
    i1=$(count)
    t1=$(date +%s.%N)
    kill -0 "$qemu_pid" 2>/dev/null || { echo "wiz_instructions: the program ended" >&2; cat "$work/stderr" >&2; exit 1; }
    awk -v name="$1" -v i="$((i1 - i0))" -v t0="$t0" -v t1="$t1" 'BEGIN {
        per_second = i / (t1 - t0)
        printf "| %-22s | %6.1f s | %12.0f | %5.2f%% |\n", name, t1 - t0, per_second, 100 * per_second * 1.5 / 533e6 }'
}
# press BUTTON...: GP2X button numbers, each held for 60 ms, then a pause.
press() {
    for b in "$@"; do
        echo "down $b" >>"$work/input"
        sleep 0.06
        echo "up $b" >>"$work/input"
        sleep 0.5
    done
}
B=13 UP=0 DOWN=4 LEFT=2 MENU=8
# held X Y NAME: the stylus held down at (X, Y) while the state is measured,
# then lifted (held that long, it is no tap).
held() {
    echo "touch $1 $2" >>"$work/input"
    sleep 0.3
    measure "$3" "$seconds"
    echo "lift" >>"$work/input"
    sleep 0.5
}

echo "| state                  | measured | instructions / s | Wiz at 1.5 cycles |"
echo "|------------------------|---------:|-----------------:|------------------:|"
until [ -s "$work/count" ]; do sleep 0.1; done
sleep 1
measure "splash" 3
sleep "$(awk -v t0="$started" -v now="$(date +%s.%N)" 'BEGIN { d = t0 + 8 - now; print (d > 0 ? d : 0) }')"
measure "options menu" "$seconds"
held 40 119 "  stylus held on it"     # on "Back to game", which stays highlighted
press $B                              # "Back to game"
sleep 1
measure "board, human to move" "$seconds"
held 130 130 "  stylus held on it"    # on the human's own row
# South's first pit (4 stones), then the computer's answer: 0.3 s a step.
echo "down $B" >>"$work/input"
sleep 0.06
echo "up $B" >>"$work/input"
measure "a move and its answer" 2.4
sleep 2
press $MENU $UP $UP $UP $B            # the menu, then "Help"
sleep 1
measure "help viewer" "$seconds"
held 160 120 "  stylus held on it"    # in the middle, where it only turns pages by swipes
# The menu again (on "Help"): up to "Game mode", LEFT makes it "CPU vs CPU",
# then down to "Resign game", which ends the game at once.
press $MENU $UP $UP $UP $UP $UP $UP $LEFT $DOWN $DOWN $DOWN $DOWN $DOWN $DOWN $DOWN $DOWN $B
sleep 2
measure "CPU vs CPU, game over" "$seconds"
held 160 120 "  stylus held on it"
