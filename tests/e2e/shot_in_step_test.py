#!/usr/bin/env python3
"""quadwave-shot plays its tune in step with its frames and opens no sound device:
with a sound device at hand (ALSA's null PCM as the default), three runs of one
command give the very same picture, whose scope shows the tune playing, and strace
sees no open of /dev/snd or /dev/dsp. The strace part is skipped (status 77) where
strace is missing or cannot trace.

Usage: shot_in_step_test.py QUADWAVE_SHOT TUNE"""
import os
import shutil
import subprocess
import sys
import tempfile

WIDTH, HEIGHT = 320, 240
SCOPE_ROWS = range(198, 235)  # what the scope may write (column 0 of row 234 by the wrap)
ARGS = ["--frames", "300", "--seed", "5"]
SKIP = 77


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def shot(tool, folder, picture, env, prefix=()):
    result = subprocess.run([*prefix, tool, *ARGS, "-o", picture], cwd=folder, env=env, capture_output=True,
                            text=True)
    if result.returncode != 0:
        fail(f"{' '.join([*prefix, tool, *ARGS])}: status {result.returncode}: {result.stderr.strip()}")
    with open(os.path.join(folder, picture), "rb") as f:
        return f.read()


def rows_differing(a, b):
    stride = 2 * WIDTH
    return {y for y in range(HEIGHT) if a[y * stride:(y + 1) * stride] != b[y * stride:(y + 1) * stride]}


def main():
    tool, tune = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as work:
        conf = os.path.join(work, "null.conf")
        with open(conf, "w") as f:
            f.write("pcm.!default { type null }\n")
        env = dict(os.environ, ALSA_CONFIG_PATH=conf, SDL_VIDEODRIVER="dummy")

        playing = os.path.join(work, "playing")
        os.makedirs(os.path.join(playing, "modules"))
        shutil.copy(tune, os.path.join(playing, "modules", "tune.mod"))
        pictures = [shot(tool, playing, f"run{n}.rgb565", env) for n in range(3)]
        if pictures[1] != pictures[0] or pictures[2] != pictures[0]:
            fail("three runs of one command gave different pictures")
        print("ok: three runs, one picture")

        # The same menu entry, a file with a layout tag that is no tune: no scope.
        silent = os.path.join(work, "silent")
        os.makedirs(os.path.join(silent, "modules"))
        with open(os.path.join(silent, "modules", "tune.mod"), "wb") as f:
            f.write(bytes(26) + b"V.3" + bytes(512 - 29))
        without = shot(tool, silent, "silent.rgb565", env)
        rows = rows_differing(pictures[0], without)
        if not rows or not rows <= set(SCOPE_ROWS):
            fail(f"the tune changes rows {sorted(rows)}, not the scope's alone")
        if rows <= {216, 217, 218, 219}:
            fail("the scope is a flat line: the tune is silent at frame 300")
        print("ok: the scope shows the tune playing")

        strace = shutil.which("strace")
        if strace is None:
            print("SKIP: no strace")
            sys.exit(SKIP)
        probe = subprocess.run([strace, "-f", "-o", os.devnull, "true"], capture_output=True, text=True)
        if probe.returncode != 0:
            print(f"SKIP: strace cannot trace here: {probe.stderr.strip()}")
            sys.exit(SKIP)
        trace = os.path.join(work, "trace.txt")
        # LeakSanitizer does not run under ptrace.
        traced_env = dict(env, ASAN_OPTIONS=env.get("ASAN_OPTIONS", "") + ":detect_leaks=0")
        traced = shot(tool, playing, "traced.rgb565", traced_env, [strace, "-f", "-e", "trace=openat", "-o", trace])
        if traced != pictures[0]:
            fail("the traced run gave another picture")
        with open(trace) as f:
            opens = f.read()
        if "modules/tune.mod" not in opens:
            fail("strace did not see the tune file opened; the trace shows nothing")
        devices = [line for line in opens.splitlines() if "/dev/snd" in line or "/dev/dsp" in line]
        if devices:
            fail("a sound device was opened: " + devices[0])
        print("ok: no sound device opened")


if __name__ == "__main__":
    main()
