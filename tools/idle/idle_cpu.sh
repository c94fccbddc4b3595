#!/bin/sh
# How much processor time the real game takes while it waits for the player:
# it runs the program of a run folder under an X server of its own (Xvfb),
# walks it with xdotool through the splash, the options menu, the board
# waiting for the human, the help viewer and a finished CPU vs CPU game, each
# also with the stylus (a mouse button) held down on it, and prints for each
# state the CPU time (user + system, from /proc/PID/stat) used as a share of
# one core.
#
#   tools/idle/idle_cpu.sh [--views DIR] [--sound] [RUN_FOLDER [SECONDS]]
#
# RUN_FOLDER defaults to the desktop build's run folder (the desktop
# preset's folder, scripts/preset-dir, then run/), SECONDS (the time measured in each state
# after the splash) to 10. The splash lasts about 5 s, so it is measured for
# 3.5 s. --views DIR keeps the X server's screen (XWD) as each measurement
# starts, to check that the walk reached the state it names. --sound turns
# the sound on, its device SDL's disk audio driver writing to /dev/null at
# the pace of a real device (one buffer a buffer's length), so that the audio
# thread's cost is in the figures. Either way the walk also measures a move
# and the computer's answer being sown.
set -eu

views=""
if [ "${1:-}" = "--views" ]; then
    views=$2
    shift 2
    mkdir -p "$views"
fi
sound=0
if [ "${1:-}" = "--sound" ]; then
    sound=1
    shift
fi
run=${1:-$("$(dirname "$0")/../../scripts/preset-dir" desktop)/run}
seconds=${2:-10}
[ -x "$run/mancala" ] || { echo "idle_cpu: no program in $run" >&2; exit 1; }

work=$(mktemp -d /tmp/mancala-idle-XXXXXX)
xvfb_pid=""
game_pid=""
finish() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT
trap "exit 1" INT TERM

# A copy of the run folder, Human vs CPU under the Awari rules at level 1:
# the human (South) moves first, so the board waits for input.
mkdir "$work/run" "$work/fb"
cp -R "$run"/. "$work/run"
printf 'mancala_game_mode=0\nmancala_game_rules=0\nmancala_level=1\nmancala_init_stones=4\nmancala_sound=%d\n' \
    "$sound" >"$work/run/mancala.cfg"
audio_driver=dummy
[ "$sound" = 0 ] || audio_driver=disk

# Xvfb picks a free display number itself and writes it to a file.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -fbdir "$work/fb" -nolisten tcp -noreset \
    3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
i=0
while [ ! -s "$work/display" ]; do
    i=$((i + 1))
    [ $i -le 100 ] || { echo "idle_cpu: Xvfb did not start" >&2; exit 1; }
    sleep 0.1
done
DISPLAY=:$(tr -d '\n' <"$work/display")
export DISPLAY

(cd "$work/run" && unset SDL_VIDEODRIVER WAYLAND_DISPLAY && SDL_AUDIODRIVER=$audio_driver SDL_DISKAUDIOFILE=/dev/null exec ./mancala) \
    >/dev/null 2>&1 &
game_pid=$!
window=$(timeout 15 xdotool search --sync --name '^Mancala$' | head -n 1)
[ -n "$window" ] || { echo "idle_cpu: no game window" >&2; exit 1; }
shown=$(date +%s.%N)
# Keys go to the window under the pointer, as there is no window manager.
xdotool mousemove --window "$window" 1 1 windowfocus "$window"
eval "$(xdotool getwindowgeometry --shell "$window")"
scale=$((WIDTH / 320))

tick=$(getconf CLK_TCK)
cpu_ticks() {
    awk '{ print $14 + $15 }' "/proc/$game_pid/stat"
}

# measure VIEW NAME SECONDS: the share of one core the game used over that
# time (the screen kept as VIEW.xwd with --views).
measure() {
    [ -z "$views" ] || cp "$work/fb/Xvfb_screen0" "$views/$1.xwd"
    t0=$(date +%s.%N)
    c0=$(cpu_ticks)
    sleep "$3"
    c1=$(cpu_ticks)
    t1=$(date +%s.%N)
    awk -v name="$2" -v c="$((c1 - c0))" -v hz="$tick" -v t0="$t0" -v t1="$t1" 'BEGIN {
        printf "| %-22s | %6.1f s | %6.1f%% |\n", name, t1 - t0, 100 * c / hz / (t1 - t0) }'
}

# press KEY...: each key pressed for 40 ms, then a pause for the game to act.
press() {
    for key in "$@"; do
        xdotool keydown "$key" sleep 0.04 keyup "$key"
        sleep 0.3
    done
}

# held X Y VIEW NAME: the stylus held down at game pixel (X, Y) while the state
# is measured, then lifted (held that long, it is no tap).
held() {
    xdotool mousemove --window "$window" $(($1 * scale + scale / 2)) $(($2 * scale + scale / 2)) mousedown 1
    sleep 0.3
    measure "$3" "$4" "$seconds"
    xdotool mouseup 1
    sleep 0.3
}

# Waits until SECONDS have passed since the window was shown.
wait_since_shown() {
    sleep "$(awk -v s="$1" -v t0="$shown" -v now="$(date +%s.%N)" \
        'BEGIN { d = t0 + s - now; print (d > 0 ? d : 0) }')"
}

echo "| state                  | measured | CPU time / one core |"
echo "|------------------------|---------:|--------------------:|"
wait_since_shown 0.5
measure splash "splash" 3.5
wait_since_shown 7
measure menu "options menu" "$seconds"
held 40 119 menu-held "  stylus held on it"    # on "Back to game", which stays highlighted
press b                        # "Back to game"
sleep 1
measure board "board, human to move" "$seconds"
held 130 130 board-held "  stylus held on it"  # on the human's own row
# South's first pit (4 stones), then the computer's answer: 0.3 s a step.
xdotool keydown b sleep 0.04 keyup b
measure sowing "a move and its answer" 2.4
sleep 2
press Escape Up Up Up b        # the menu, then "Help"
sleep 1
measure help "help viewer" "$seconds"
held 160 120 help-held "  stylus held on it"   # in the middle, where it only turns pages by swipes
# The menu again (on "Help"): up to "Game mode", LEFT makes it "CPU vs CPU",
# then down to "Resign game", which ends the game at once.
press Escape Up Up Up Up Up Up Left Down Down Down Down Down Down Down Down b
sleep 1
measure cpu-game-over "CPU vs CPU, game over" "$seconds"
held 160 120 cpu-game-over-held "  stylus held on it"
