#!/usr/bin/env python3
"""Reads what the player writes into a FIFO no faster than a sound card would play
it (22050 frames of 4 bytes a second), so that the player's blocking writes pace it
as a real device does. The player may close and reopen the FIFO (a new tune opens
the device anew); reading goes on until STOP_FILE exists and the FIFO is drained.
READY_FILE is made once the FIFO is open: a player started before that could fill
the pipe before it is made small.

Usage: pace_capture.py FIFO OUT READY_FILE STOP_FILE"""
import fcntl
import os
import select
import sys
import time

BYTES_PER_SECOND = 22050 * 4
CHUNK = 4096


def main():
    if len(sys.argv) != 5:
        sys.exit("usage: pace_capture.py FIFO OUT READY_FILE STOP_FILE")
    fifo, out_path, ready_file, stop_file = sys.argv[1:]
    fd = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)
    fcntl.fcntl(fd, fcntl.F_SETPIPE_SZ, CHUNK)  # the least slack between player and reader
    # The write end stays open here, so that the FIFO never reads as ended while
    # the player has it closed between two tunes.
    keep_open = os.open(fifo, os.O_WRONLY | os.O_NONBLOCK)
    open(ready_file, "w").close()
    captured = 0
    start = None  # time of the first byte, moved on over pauses without a writer
    with open(out_path, "wb") as out:
        while True:
            stopping = os.path.exists(stop_file)
            allowed = CHUNK
            if start is not None and not stopping:
                due = (time.monotonic() - start) * BYTES_PER_SECOND + CHUNK - captured
                allowed = max(0, min(CHUNK, int(due)))
            ready, _, _ = select.select([fd], [], [], 0.005)
            if not ready:
                if stopping:
                    break
                if start is not None and allowed == CHUNK:
                    # Nothing came for a while: the player is between two tunes or
                    # drawing without sound. Its clock starts afresh when it writes.
                    start = time.monotonic() - captured / BYTES_PER_SECOND
                continue
            if allowed == 0:
                time.sleep(0.002)
                continue
            data = os.read(fd, allowed)
            if data:
                if start is None:
                    start = time.monotonic()
                out.write(data)
                captured += len(data)
    os.close(keep_open)
    os.close(fd)


if __name__ == "__main__":
    main()
