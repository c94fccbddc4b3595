#!/usr/bin/env python3
"""The packaged Wiz program, run under qemu-arm on an ARMv5TE processor
(-cpu arm926) against Debian's armel C library and the classic SDL 1.2, as a
player would use it: each case of CASES unpacks the package afresh, starts
the program from its folder with the probe (input_probe.c) between it and
SDL, presses the console's buttons through the probe, reads what the frames
it shows say (in the game's own 6x10 font) and checks what it writes and how
it ends. The program is a copy whose glibc version names alone are renamed
(rename-glibc-versions), as Debian's armel C library begins at GLIBC_2.4.

The root (make-armel-root) is made once and kept in WORK/../armel-run-root;
every frame a case saw is kept as WORK/CASE/frames/NNNN.png. Each case that
ends the program prints the most memory qemu-arm held for it (its maximum
resident set: the program's memory with qemu's own on top).

usage: tests/wiz-run/wiz_run_test.py PACKAGE.zip SOURCE_DIR WORK_DIR
"""
import array
import os
import re
import shutil
import struct
import subprocess
import sys
import time
import zipfile
import zlib

WIDTH, HEIGHT = 320, 240
HERE = os.path.dirname(os.path.abspath(__file__))

# GP2X button numbers by name ("B" is GP2X_BUTTON_B), as the console's
# joystick 0 delivers them: read from the platform header by main.
BUTTON = {}


def rgb565(r, g, b):
    return (r >> 3) << 11 | (g >> 2) << 5 | b >> 3


# The game's palette, as its 16-bit screen holds it.
COLOUR = {
    "WHITE": rgb565(255, 255, 255), "YELLOW": rgb565(255, 255, 0), "SOUTH_TURN": rgb565(0, 240, 240),
    "CYAN": rgb565(0, 255, 255), "GREY": rgb565(192, 192, 192), "RED": rgb565(255, 0, 0),
}
# The options menu: each item's label and the y of its row; values at x 130.
MENU = [("Game mode", 15), ("Game rules", 25), ("Initial stones", 35), ("Level", 45),
        ("Save Screenshot", 55), ("Player aids", 65), ("More options", 75), ("Help", 85), ("New game", 105),
        ("Resign game", 115), ("Back to game", 125), ("Save config", 135), ("Exit", 155)]
ROWS = {label: y for label, y in MENU}
# The pit cells of the board: North's row above South's, six 50x50 cells from x 11.
NORTH_ROW, SOUTH_ROW = (11, 56, 300, 50), (11, 106, 300, 50)
LEVEL_3_SAVED = (b"mancala_game_mode=0\nmancala_game_rules=0\nmancala_level=3\nmancala_init_stones=4\n"
                 b"mancala_player_aids=0\nmancala_sound=0\nmancala_pace=0\nmancala_first=0\nmancala_vary=0\n")


# ---- PNG files ------------------------------------------------------------------

def read_png(path):
    """Width, height and rows of RGB bytes of an 8-bit RGB or RGBA PNG."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is no PNG file")
    at, idat = 8, b""
    while at < len(data):
        length, kind = struct.unpack_from(">I4s", data, at)
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    if depth != 8 or colour_type not in (2, 6) or interlace:
        raise ValueError(f"{path}: not an 8-bit RGB or RGBA PNG")
    step = 3 if colour_type == 2 else 4
    raw, stride, rows, previous = zlib.decompress(idat), width * step, [], bytearray(width * step)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - step] if i >= step else 0
            b = previous[i]
            c = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        previous = line
        rows.append(bytes(line[i] for i in range(stride) if i % step < 3))
    return width, height, rows


def write_png_file(path, width, height, colour_type, raw):
    """An 8-bit PNG of the raw rows (each with its filter byte)."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))
                  + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def write_png(path, frame):
    """A 16-bit frame as an 8-bit RGB PNG, each component's bits shifted up."""
    raw = bytearray()
    for y in range(HEIGHT):
        raw.append(0)
        for p in frame[y * WIDTH:(y + 1) * WIDTH]:
            raw += bytes(((p >> 11) << 3, ((p >> 5) & 63) << 2, (p & 31) << 3))
    write_png_file(path, WIDTH, HEIGHT, 2, bytes(raw))


def write_solid_png(path, side, rgba):
    """A side x side 8-bit RGBA PNG of one colour."""
    write_png_file(path, side, side, 6, (b"\0" + bytes(rgba) * side) * side)


def png_as_frame(path):
    """A 320x240 PNG as the 16-bit screen would hold it (each component cut)."""
    width, height, rows = read_png(path)
    if (width, height) != (WIDTH, HEIGHT):
        return None
    return array.array("H", (rgb565(*row[3 * x:3 * x + 3]) for row in rows for x in range(WIDTH)))


# ---- Text in the game's font ------------------------------------------------------

def read_font(source):
    """The 6x10 glyphs of the printable ASCII codes, from the font table's source."""
    numbers = []
    for line in open(os.path.join(source, "src/display/font_6x10.cpp")):
        if "// 0x" in line:
            numbers += [int(n, 16) for n in line.split("//")[0].replace(",", " ").split()]
    if len(numbers) != 2560:
        raise ValueError("the font table does not hold 256 glyphs of 10 rows")
    return {code: numbers[10 * code:10 * code + 10] for code in range(0x20, 0x7F)}


def read_buttons(source):
    """The GP2X button numbers by name, from the platform header's table."""
    header = open(os.path.join(source, "src/platform/platform.h")).read()
    buttons = {name: int(number) for name, number in re.findall(r"GP2X_BUTTON_(\w+) = (\d+)", header)}
    if not {"UP", "LEFT", "DOWN", "RIGHT", "MENU", "A", "B", "X"} <= buttons.keys():
        raise ValueError("the platform header names no GP2X buttons")
    return buttons


def read_text(font, frame, x, y, count, colour):
    """The text of count cells from (x, y) drawn in colour; '?' for a cell that
    is no glyph (a few stray pixels of the backdrop may share the colour)."""
    text = ""
    for i in range(count):
        cell = [sum(1 << (5 - k) for k in range(6) if frame[(y + r) * WIDTH + x + 6 * i + k] == colour)
                for r in range(10)]
        score, code = min((sum(bin(a ^ b).count("1") for a, b in zip(cell, glyph)), code)
                          for code, glyph in font.items())
        text += chr(code) if score <= 3 else "?"
    return text.rstrip()


def same_box(a, b, box):
    x0, y0, w, h = box
    return all(a[y * WIDTH + x0:y * WIDTH + x0 + w] == b[y * WIDTH + x0:y * WIDTH + x0 + w]
               for y in range(y0, y0 + h))


# ---- One start of the program -------------------------------------------------------

class Failure(Exception):
    pass


class Run:
    """The program started under qemu-arm in its folder, with the probe."""

    def __init__(self, case, env):
        self.case, self.frames_dir = case, case.frames_dir
        self.first = len(self.frame_names())   # frames of an earlier start stay
        self.seen = self.first
        self.input = os.path.join(case.dir, "input")
        open(self.input, "w").close()
        # The program's own variables go through qemu's -E, so that qemu
        # itself (a program of this machine) preloads nothing.
        guest = dict({"SDL_VIDEODRIVER": "dummy"}, **env, LD_PRELOAD=case.probe, WIZ_RUN_INPUT=self.input,
                     WIZ_RUN_FRAMES=self.frames_dir, WIZ_RUN_FIRST_FRAME=str(self.first))
        command = ["qemu-arm", "-cpu", "arm926", "-L", case.root]
        for name, value in guest.items():
            command += ["-E", f"{name}={value}"]
        self.stderr_path = os.path.join(case.dir, f"stderr-{self.first}")
        self.process = subprocess.Popen(command + ["./mancala"], cwd=case.game,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=open(self.stderr_path, "wb"))

    def frame_names(self):
        return sorted(n for n in os.listdir(self.frames_dir) if n.endswith(".raw") and not n.startswith("."))

    def frame(self, index):
        frame = array.array("H")
        frame.frombytes(open(os.path.join(self.frames_dir, f"{index:04d}.raw"), "rb").read())
        return frame

    def wait_for(self, what, test, timeout=30):
        """The first frame from the last press on that passes test; fails
        after timeout seconds or when the program ends first."""
        end = time.monotonic() + timeout
        while True:
            count = len(self.frame_names())
            for index in range(self.seen, count):
                if test(self.frame(index)):
                    self.seen = index
                    return self.frame(index)
            self.seen = count
            if self.process.poll() is not None or time.monotonic() > end:
                ended = "" if self.process.poll() is None else f" (it ended with status {self.process.returncode})"
                raise Failure(f"never showed {what}{ended}")
            time.sleep(0.05)

    def press(self, button):
        self.seen = len(self.frame_names())
        with open(self.input, "a") as f:
            f.write(f"down {BUTTON[button]}\nup {BUTTON[button]}\n")

    def end(self, timeout=30):
        """The exit status and standard error; the most memory the emulator
        held for the program (the program's own and qemu's) goes to the case."""
        deadline = time.monotonic() + timeout
        while self.process.returncode is None:
            try:
                pid, status, usage = os.wait4(self.process.pid, os.WNOHANG)
            except ChildProcessError:   # reaped already, by a poll
                break
            if pid:
                self.process.returncode = os.waitstatus_to_exitcode(status)
                self.case.peak_kb = max(self.case.peak_kb, usage.ru_maxrss)
            elif time.monotonic() > deadline:
                self.process.kill()
                self.process.wait()
                raise Failure(f"did not end within {timeout} s")
            else:
                time.sleep(0.05)
        return self.process.returncode, open(self.stderr_path, "rb").read().decode(errors="replace")


# ---- The steps a case is made of ----------------------------------------------------------

def sees(font, x, y, text, colour):
    return lambda f: read_text(font, f, x, y, len(text) + 1, COLOUR[colour]) == text


def step_splash(case, run):
    """The first frame is the splash picture, pixel for pixel."""
    splash = png_as_frame(os.path.join(case.game, "splash.png"))
    run.wait_for("a first frame", lambda f: True)
    if run.frame(run.first) != splash:
        raise Failure("the first frame is not the splash picture")


def step_filled(case, run, rgb):
    """A frame of one colour all over: a picture larger than the screen, cut at its edges."""
    run.wait_for(f"a frame all of {rgb}", lambda f: f == array.array("H", [rgb565(*rgb)]) * (WIDTH * HEIGHT))


def step_see(case, run, x, y, text, colour, timeout=30):
    run.wait_for(f'"{text}" at ({x}, {y})', sees(case.font, x, y, text, colour), timeout)


def highlighted(case, frame):
    for label, y in MENU:
        if read_text(case.font, frame, 10, y, len(label) + 1, COLOUR["CYAN"]) == label:
            return label
    return None


def step_select(case, run, label):
    """Moves the menu's highlight to the item, one press of the stick at a time."""
    labels = [l for l, _ in MENU]
    current = highlighted(case, run.wait_for("the options menu", lambda f: highlighted(case, f)))
    while current != label:
        up = labels.index(current) > labels.index(label)
        run.press("UP" if up else "DOWN")
        current = labels[labels.index(current) + (-1 if up else 1)]
        run.wait_for(f'the menu on "{current}"', lambda f, c=current: highlighted(case, f) == c)


def step_keep(case, run, name):
    case.kept[name] = run.frame(run.seen)


def step_changed(case, run, name, box, changed=True):
    if same_box(case.kept[name], run.frame(run.seen), box) == changed:
        raise Failure(f"the box {box} {'did not change' if changed else 'changed'} since the frame {name}")


def step_file(case, run, path, content, timeout=15):
    full, end = os.path.join(case.game, path), time.monotonic() + timeout
    while not (os.path.isfile(full) and open(full, "rb").read() == content):
        if time.monotonic() > end:
            raise Failure(f"{path} does not hold {content!r}")
        time.sleep(0.05)


def step_screenshot(case, run, number):
    """The screenshot is saved, 320x240, and is a frame that was shown."""
    path = os.path.join(case.game, f"scr/screenshot_{number}.png")
    end = time.monotonic() + 15
    while not os.path.isfile(path):
        if time.monotonic() > end:
            raise Failure(f"no {path}")
        time.sleep(0.05)
    shot = png_as_frame(path)
    if shot is None:
        raise Failure(f"{path} is not 320x240")
    if not any(run.frame(i) == shot for i in range(len(run.frame_names()))):
        raise Failure(f"{path} is no frame the program showed")


def step_end(case, run, status, stderr):
    got, text = run.end()
    if (got, text) != (status, stderr):
        raise Failure(f"ended with status {got} and standard error {text!r}, not {status} and {stderr!r}")


def step_heard(case, run, path, timeout=60):
    """What the disk audio driver wrote holds samples that are not silent."""
    full, end = os.path.join(case.game, path), time.monotonic() + timeout
    while True:
        if os.path.isfile(full):
            samples = array.array("h")
            data = open(full, "rb").read()
            samples.frombytes(data[:len(data) // 2 * 2])
            if any(abs(s) > 1000 for s in samples):
                return
        if time.monotonic() > end:
            raise Failure(f"{path} holds no sound")
        time.sleep(0.1)


def step_no_file(case, run, path):
    if os.path.exists(os.path.join(case.game, path)):
        raise Failure(f"{path} was written")


STEP = {"splash": step_splash, "filled": step_filled, "see": step_see, "select": step_select, "keep": step_keep,
        "changed": step_changed, "file": step_file, "screenshot": step_screenshot, "end": step_end,
        "heard": step_heard, "no-file": step_no_file}


# ---- The cases -------------------------------------------------------------------------------

def remove(path):
    return lambda game: os.remove(os.path.join(game, path))


def truncate(path):
    def cut(game):
        full = os.path.join(game, path)
        os.truncate(full, os.path.getsize(full) // 2)
    return cut


# Every one of the 17 pictures at the largest size the game takes, 4 MiB each
# once decoded, each of its own colour: the budget keeps the first six (the
# splash, the menu's background, the board and three stones), and the
# fourth stone, refused, is a missing one.
SPLASH_RGB = (200, 40, 40)


def every_picture_at_1024(game):
    names = ["splash.png", "background.png", "board.png", "help.png", "images/down-12x12.png",
             "images/up-12x12.png"] + [f"images/stone{k:02d}-50x50.png" for k in range(11)]
    for i, name in enumerate(names):
        write_solid_png(os.path.join(game, name), 1024, SPLASH_RGB + (255,) if i == 0 else (10 * i, 80, 120, 255))


TO_THE_BOARD = [("splash",), ("press", "X"), ("see", 10, ROWS["Back to game"], "Back to game", "CYAN"), ("press", "B")]
EXIT = [("select", "Exit"), ("press", "X"), ("see", 140, 100, "press X to confirm !", "RED"), ("press", "X"),
        ("end", 0, "")]
STONE_MISSING = "unable to load ./images/stone04-50x50.png\n"
# SDL's disk audio driver writing what the device plays into the game's folder.
DISK_AUDIO = {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": "played.raw", "SDL_DISKAUDIODELAY": "23"}
# What the classic SDL says when its disk driver opens.
DISK_AUDIO_SAYS = "WARNING: You are using the SDL disk writer audio driver!\n Writing to file [played.raw].\n"
A_MOVE = [("see", 10, 30, "South to play", "SOUTH_TURN"), ("press", "B"), ("see", 10, 30, "North to play", "WHITE")]


def settings(text):
    return lambda game: open(os.path.join(game, "mancala.cfg"), "w").write(text)

# Each case: its name, what is done to the unpacked game folder first, the
# environment of the program, and its steps (("start", ENV) starts the program
# again in the same folder).
CASES = [
    ("played-session", None, {}, [
        ("splash",), ("press", "X"), ("see", 10, ROWS["Back to game"], "Back to game", "CYAN"),
        ("select", "Level"), ("press", "RIGHT"), ("see", 130, 45, "2", "CYAN"),
        ("press", "RIGHT"), ("see", 130, 45, "3", "CYAN"),
        ("select", "Save config"), ("press", "B"), ("see", 140, 100, "File saved !", "YELLOW"),
        ("file", "mancala.cfg", LEVEL_3_SAVED),
        ("select", "Back to game"), ("press", "B"),
        ("see", 10, 30, "South to play", "SOUTH_TURN"), ("see", 10, 10, "Human vs CPU", "YELLOW"),
        ("see", 10, 180, "North 00 South 00", "WHITE"), ("keep", "board"),
        # South plays its first pit; the computer answers.
        ("press", "B"), ("see", 10, 30, "North to play", "WHITE"), ("changed", "board", SOUTH_ROW),
        ("keep", "south-moved"), ("changed", "board", NORTH_ROW, False),
        ("see", 10, 30, "South to play", "SOUTH_TURN", 60), ("changed", "south-moved", NORTH_ROW),
        ("press", "MENU"), ("select", "Save Screenshot"), ("press", "B"),
        ("see", 10, 30, "South to play", "SOUTH_TURN"), ("screenshot", 0),
        ("press", "MENU")] + EXIT + [
        # The next start reads the saved level back, and saving keeps it.
        ("start", {}), ("splash",), ("press", "X"), ("see", 10, ROWS["Back to game"], "Back to game", "CYAN"),
        ("see", 130, 45, "3", "GREY"),
        ("select", "Save config"), ("press", "B"), ("see", 140, 100, "File saved !", "YELLOW"),
        ("file", "mancala.cfg", LEVEL_3_SAVED)] + EXIT),
    ("stone-picture-missing", remove("images/stone04-50x50.png"), {},
     TO_THE_BOARD + [("end", 1, STONE_MISSING)]),
    # The picture's check refuses a file cut short before any decoder reads
    # it: the message alone.
    ("stone-picture-truncated", truncate("images/stone04-50x50.png"), {},
     TO_THE_BOARD + [("end", 1, STONE_MISSING)]),
    ("every-picture-at-1024x1024", every_picture_at_1024, {}, [
        ("filled", SPLASH_RGB), ("press", "X"), ("see", 10, ROWS["Back to game"], "Back to game", "CYAN"), ("press", "B"),
        ("end", 1, "unable to load ./images/stone03-50x50.png\n")]),
    # The sound on: a move is heard through the classic SDL's audio thread.
    ("sound-on", settings("mancala_sound=1\n"), DISK_AUDIO,
     TO_THE_BOARD + A_MOVE + [("heard", "played.raw"), ("press", "MENU")] + EXIT[:-1] + [("end", 0, DISK_AUDIO_SAYS)]),
    # The sound off (the default): no audio opened, nothing written.
    ("sound-off", None, DISK_AUDIO,
     TO_THE_BOARD + A_MOVE + [("press", "MENU")] + EXIT + [("no-file", "played.raw")]),
    ("no-audio", settings("mancala_sound=1\n"), {"SDL_AUDIODRIVER": "none-here"},
     TO_THE_BOARD + A_MOVE + [("press", "MENU")] + EXIT[:-1] +
     [("end", 0, "no sound: the audio did not start (No available audio device)\n")]),
    ("no-video", None, {"SDL_VIDEODRIVER": "none-here"}, [
        ("end", 1, "unable to start the video (SDL_Init: No available video device)\n")]),
]


class Case:
    def __init__(self, work, name, package, root, probe, font):
        self.dir = os.path.join(work, name)
        shutil.rmtree(self.dir, ignore_errors=True)
        self.frames_dir = os.path.join(self.dir, "frames")
        os.makedirs(self.frames_dir)
        card = os.path.join(self.dir, "card")
        zipfile.ZipFile(package).extractall(card)
        self.game = os.path.join(card, "mancala")
        for path, _, files in os.walk(card):   # zipfile keeps no modes
            for f in files:
                os.chmod(os.path.join(path, f), 0o755 if f in ("mancala", "mancala.gpe") else 0o644)
        self.root, self.probe, self.font, self.kept = root, probe, font, {}
        self.peak_kb = 0

    def keep_frames(self):
        for name in sorted(os.listdir(self.frames_dir)):
            if name.endswith(".raw"):
                frame = array.array("H")
                frame.frombytes(open(os.path.join(self.frames_dir, name), "rb").read())
                write_png(os.path.join(self.frames_dir, name[:-4] + ".png"), frame)
                os.remove(os.path.join(self.frames_dir, name))


def run_case(case, renamed, prepare, env, steps):
    shutil.copyfile(renamed, os.path.join(case.game, "mancala"))
    if prepare:
        prepare(case.game)
    run = Run(case, env)
    try:
        for step in steps:
            if step[0] == "start":
                run = Run(case, step[1])
            elif step[0] == "press":
                run.press(step[1])
            else:
                STEP[step[0]](case, run, *step[1:])
    finally:
        if run.process.poll() is None:
            run.process.kill()
            run.process.wait()


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: tests/wiz-run/wiz_run_test.py PACKAGE.zip SOURCE_DIR WORK_DIR")
    package, source, work = (os.path.abspath(a) for a in sys.argv[1:])
    root = os.path.join(os.path.dirname(work), "armel-run-root")
    subprocess.run([os.path.join(HERE, "make-armel-root"), root], check=True)
    os.makedirs(work, exist_ok=True)
    probe = os.path.join(work, "input_probe.so")
    subprocess.run(["arm-linux-gnueabi-gcc", "-std=c11", "-O2", "-Wall", "-Wextra", "-Werror", "-fPIC", "-shared",
                    "-D_GNU_SOURCE=1", "-I" + os.path.join(root, "usr/include"),
                    os.path.join(HERE, "input_probe.c"), "-o", probe], check=True)
    # The packaged program, its version names renamed for the armel C library.
    packaged, renamed = os.path.join(work, "mancala.packaged"), os.path.join(work, "mancala.renamed")
    with zipfile.ZipFile(package) as z, open(packaged, "wb") as out:
        out.write(z.read("mancala/mancala"))
    subprocess.run([os.path.join(HERE, "rename-glibc-versions"), packaged, renamed], check=True)
    font = read_font(source)
    BUTTON.update(read_buttons(source))
    passed = failed = 0
    for name, prepare, env, steps in CASES:
        case = Case(work, name, package, root, probe, font)
        started = time.monotonic()
        try:
            run_case(case, renamed, prepare, env, steps)
            passed += 1
            peak = f", at most {case.peak_kb / 1024:.0f} MiB under qemu" if case.peak_kb else ""
            print(f"ok     {name} ({time.monotonic() - started:.1f} s{peak})")
        except Failure as failure:
            failed += 1
            print(f"FAILED {name}: {failure} (frames in {case.frames_dir})")
        case.keep_frames()
    print(f"{passed} passed, {failed} failed")
    sys.exit(1 if failed else 0)


main()
