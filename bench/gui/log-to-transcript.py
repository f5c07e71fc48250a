#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The KORVALD Chess developers
"""A dialogue logged by engine-logger.py as a transcript for tests/engine_transcripts/: what the
chess program sent is sent again; the engine's answers must come again, except that its reports
of thinking (UCI "info", xboard's thinking lines), whose number and figures depend on the clock,
may come in any number, and the times in a UCI "go" are kept as sent.

    bench/gui/log-to-transcript.py LOG "what the session was" > tests/engine_transcripts/NAME.transcript
"""
import re
import sys

log, title = sys.argv[1], sys.argv[2]
print("# SPDX-License-Identifier: GPL-3.0-or-later")
print("# SPDX-FileCopyrightText: The KORVALD Chess developers")
for line in title.split("\n"):
    print("# " + line)
uci = None
for raw in open(log, encoding="utf-8"):
    mark, _, text = raw.rstrip("\n").partition(" ")
    if mark == ">":
        if uci is None:
            uci = text == "uci"
        print("> " + text)
        continue
    if text.startswith("info") or re.match(r"^-?\d+ -?\d+ \d+ \d+ ", text):
        continue  # thinking: let through before the next answer, however much comes
    # Before each answer that may follow thinking, any thinking may come; a line of many words
    # (an error quoting input) is left exact, as a pattern of five words would take it as well.
    if re.match(r"^(move|bestmove|pong|readyok|1-0|0-1|1/2-1/2) ", text + " "):
        print("<? info ..." if uci else "<? * * * * * ...")
    if text.startswith("id name ") or text.startswith("feature myname="):
        text = re.sub(r"KORVALD Chess [^ ]+", "KORVALD Chess *", text)
    print("< " + text)
