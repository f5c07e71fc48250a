#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The KORVALD Chess developers
"""A dialogue logged by engine-logger.py as a transcript for tests/engine_transcripts/: what the
chess program sent is sent again; the engine's answers must come again, except that its reports
of thinking (UCI "info", xboard's thinking lines), whose number and figures depend on the clock,
may come in any number, and the times in a UCI "go" are kept as sent.

A search the program cut short (UCI "stop", xboard "?", "exit" or a new command in analysis)
ends wherever the engine had got to, and the tie-break numbers it spent are as many as it searched:
from there to the next new game, which starts the seeded stream again, a move the engine names
may be any move ("bestmove *", "move *"), as an analysis pane's is.

    bench/gui/log-to-transcript.py LOG "what the session was" > tests/engine_transcripts/NAME.transcript
"""
import re
import sys

log, title = sys.argv[1], sys.argv[2]
# REUSE-IgnoreStart: the lines the transcript carries, not this script's own
print("# SPDX-License-Identifier: GPL-3.0-or-later")
print("# SPDX-FileCopyrightText: The KORVALD Chess developers")
# REUSE-IgnoreEnd
for line in title.split("\n"):
    print("# " + line)
uci = None
searching = False  # a UCI "go" not yet answered, or xboard thinking on its own move
forced = analysing = False  # xboard's force and analyze modes
cut_short = False  # a search was cut short since the last new game
for raw in open(log, encoding="utf-8"):
    mark, _, text = raw.rstrip("\n").partition(" ")
    if mark == ">":
        if uci is None:
            uci = text == "uci"
        word = text.split(" ")[0]
        if word in ("ucinewgame", "new"):
            cut_short = searching = forced = analysing = False
        elif uci:
            if word == "go":
                searching = True
            elif word == "stop" and searching:
                cut_short = True
        elif word == "go":
            searching, forced = True, False
        elif word == "force":
            cut_short, searching, forced = cut_short or searching, False, True
        elif word == "?":
            cut_short = cut_short or searching
        elif word == "analyze":
            analysing = True
        elif word == "exit":
            cut_short, analysing = cut_short or analysing, False
        elif re.match(r"^(usermove )?[a-h][1-8][a-h][1-8][qrbn]?$", text):
            searching = searching or not (forced or analysing)
        print("> " + text)
        continue
    if text.startswith("info") or re.match(r"^-?\d+ -?\d+ \d+ \d+ ", text):
        continue  # thinking: let through before the next answer, however much comes
    # Before each answer that may follow thinking, any thinking may come; a line of many words
    # (an error quoting input) is left exact, as a pattern of five words would take it as well.
    if re.match(r"^(move|bestmove|pong|readyok|1-0|0-1|1/2-1/2) ", text + " "):
        print("<? info ..." if uci else "<? * * * * * ...")
    if re.match(r"^(bestmove|move) ", text):
        searching = False
        if cut_short:
            text = text.split(" ")[0] + " *" + (" ponder *" if " ponder " in text else "")
    if text.startswith("id name ") or text.startswith("feature myname="):
        text = re.sub(r"KORVALD Chess [^ ]+", "KORVALD Chess *", text)
    print("< " + text)
