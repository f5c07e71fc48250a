#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The KORVALD Chess developers
#
# Two games saving into one folder at once, and two windows rewriting one settings file, 400
# saves each per round for a hundred rounds (make test runs three): every save must say "saved"
# and the file hold one whole game at the end of each round.
#   sh bench/two-writers.sh [BUILD_DIR] [ROUNDS]
set -e
build="${1:-build}"
KORVALD_WRITER_ROUNDS="${2:-100}" exec "$build/korvald_tests" --gtest_filter='TwoWriters.*'
