#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The KORVALD Chess developers
"""Runs the engine between a chess program and itself, and writes the whole dialogue to a log in
the form of tests/engine_transcripts/: "> LINE" for what the program sent, "< LINE" for what the
engine said, in the order they passed.

    KORVALD_LOG=FILE bench/gui/engine-logger.py [ENGINE]

ENGINE defaults to build/korvald-engine beside this folder. A chess program is given this script
as its engine command.
"""
import os
import subprocess
import sys
import threading

here = os.path.dirname(os.path.abspath(__file__))
engine = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "build", "korvald-engine")
log = open(os.environ.get("KORVALD_LOG", "/tmp/korvald-engine.log"), "a", buffering=1)
lock = threading.Lock()
child = subprocess.Popen([engine], stdin=subprocess.PIPE, stdout=subprocess.PIPE)


def note(mark, line):
    with lock:
        log.write(mark + " " + line.rstrip("\r\n") + "\n")


def from_engine():
    for raw in child.stdout:
        line = raw.decode("utf-8", "replace")
        note("<", line)
        sys.stdout.write(line)
        sys.stdout.flush()


reader = threading.Thread(target=from_engine, daemon=True)
reader.start()
try:
    for raw in sys.stdin.buffer:
        note(">", raw.decode("utf-8", "replace"))
        child.stdin.write(raw)
        child.stdin.flush()
    child.stdin.close()
except (BrokenPipeError, KeyboardInterrupt):
    pass
child.wait()
reader.join(timeout=2)
