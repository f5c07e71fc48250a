#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The KORVALD Chess developers
"""A dialogue logged by engine-logger.py as a transcript for tests/engine_transcripts/: what the
chess program sent is sent again; the engine's answers must come again, except that its reports
of thinking (UCI "info", xboard's thinking lines), whose number and figures depend on the clock,
may come in any number before any answer once the engine has thought, xboard's status line
(stat01) may say anything, and the times in a UCI "go" are kept as sent.

A search the program cut short (UCI "stop", xboard "?", "exit" or a new command in analysis)
ends wherever the engine had got to, and the tie-break numbers it spent are as many as it searched:
from there to the next new game, which starts the seeded stream again, a move the engine names
may be any move ("bestmove ...", "move *"), as an analysis pane's is.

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
out = []  # the transcript's lines, printed at the end
uci = None
searching = False  # a UCI "go" not yet answered, or xboard thinking on its own move
forced = analysing = False  # xboard's force and analyze modes
cut_short = False  # a search was cut short since the last new game
endless = sent_since_go = False  # the last UCI "go" has no end of its own; input came after it
thought = False  # the engine has reported thinking
for raw in open(log, encoding="utf-8"):
    mark, _, text = raw.rstrip("\n").partition(" ")
    if mark == ">":
        if uci is None:
            uci = text != "xboard"  # what comes before "uci" may be UCI as well
        word = text.split(" ")[0]
        if word in ("ucinewgame", "new"):
            cut_short = searching = forced = analysing = False
        elif uci:
            if word == "go":
                searching = True
                endless = "infinite" in text.split() or "ponder" in text.split()
                sent_since_go = False
                thought = True
                out.append("> " + text)
                continue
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
        sent_since_go = True
        thought = thought or searching or analysing
        out.append("> " + text)
        continue
    if text.startswith("info") or re.match(r"^-?\d+ -?\d+ \d+ \d+ ", text):
        thought = True
        continue  # thinking: let through before the next answer, however much comes
    if uci and text.startswith("bestmove") and endless and not sent_since_go:
        # The program went away during a search with no end of its own, and the end of the
        # input ended it: sent again, that is a "stop".
        out.append("> stop")
        cut_short = True
    # Once the engine has thought, thinking may come before any answer, however the threads ran;
    # "#" (a number) keeps xboard's status line and messages from passing as thinking.
    if thought:
        out.append("<? info ..." if uci else "<? # # # # ...")
    if text.startswith("stat01: "):
        text = "stat01: ..."  # the time, and how far the analysis had got when asked
    if re.match(r"^(bestmove|move) ", text):
        searching = False
        if cut_short:
            text = "bestmove ..." if uci else "move *"  # a reply expected or not
    if text.startswith("id name ") or text.startswith("feature myname="):
        text = re.sub(r"KORVALD Chess [^ ]+", "KORVALD Chess *", text)
    out.append("< " + text)

if not uci and thought:
    # xboard thinking may still come after the last answer, before the program's last commands
    # reach the engine: an analysis the end of the input cut short is ended, and a ping, whose
    # answer follows everything before it, closes the dialogue.
    quit = out[-1:] == ["> quit"]
    out = out[:-1] if quit else out
    if analysing:
        out.append("> exit")
    out += ["> ping 999", "<? # # # # ...", "< pong 999"] + (["> quit"] if quit else [])
print("\n".join(out))
