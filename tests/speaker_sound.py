# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The KORVALD Chess developers
"""The speaker's sound, measured in the game's own --wav captures.

  speaker_sound.py path/to/korvald

Plays the board build-up, a change of level (six falling or rising tones) and a move with its
chirps and the computer's answer, headless, once through the speaker and once raw, and checks
with numpy and scipy that the speaker keeps every tone's pitch, leaves the band between them as
it was, and takes off the bass and the top by the slope of the speaker it stands for: a
second-order Butterworth high-pass at 120 Hz and a fourth-order Butterworth low-pass at 4.5 kHz.
Exit status 0 when all holds, 1 with each failure on stdout.
"""

import os
import subprocess
import sys
import tempfile

import numpy as np
import scipy.io.wavfile
import scipy.signal

RATE = 48000
KEYS = '1{wait 1}1{wait 1}2{wait 6}+{wait 2}-{wait 2}e2e4{wait 12}'
LOW_CORNER_HZ, HIGH_CORNER_HZ = 120.0, 4500.0

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def capture(game, folder, name, *options):
    """The samples of one run's --wav, and its tones as (start ms, hertz, ticks)."""
    wav = os.path.join(folder, name + '.wav')
    log = os.path.join(folder, name + '.log')
    env = dict(os.environ, HOME=folder, XDG_DATA_HOME=os.path.join(folder, 'data'))
    subprocess.run([game, '--headless', '--seed', '5', '--keys', KEYS, '--wav', wav, '--tones', log,
                    *options], check=True, env=env, stdout=subprocess.DEVNULL)
    rate, samples = scipy.io.wavfile.read(wav)
    check(rate == RATE, f'{name}: {rate} samples a second, not {RATE}')
    check(samples.dtype == np.float32 and samples.ndim == 1, f'{name}: not mono float samples')
    tones = [tuple(int(field) for field in line.split()) for line in open(log)]
    return samples.astype(np.float64), tones


def peak_hz(segment):
    """The frequency of the strongest line in a segment, to a small part of a hertz."""
    size = 1 << 20
    spectrum = np.abs(np.fft.rfft(segment * np.hanning(len(segment)), size))
    i = int(np.argmax(spectrum[1:])) + 1
    # The top of the window's main lobe, fitted through the bins either side of the peak.
    a, b, c = np.log(spectrum[i - 1:i + 2])
    return (i + 0.5 * (a - c) / (a - 2 * b + c)) * RATE / size


def main():
    game = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        speaker, tones = capture(game, folder, 'speaker')
        raw, raw_tones = capture(game, folder, 'raw', '--raw-tones')
        default, _ = capture(game, folder, 'default-again', '--speaker')
    check(tones == raw_tones, 'the two runs played different tones')
    check(np.array_equal(speaker, default), '--speaker is not the default sound')
    check(len(speaker) == len(raw), 'the captures differ in length')
    audible = [t for t in tones if 100 <= t[1] < 18000]
    check(len(audible) >= 64 + 12 + 4, f'only {len(audible)} audible tones were played')

    # Every tone keeps its pitch: the strongest line of each, away from its edges.
    tick_samples = RATE / 18.2
    worst = 0.0
    for start_ms, frequency_hz, ticks in audible:
        first = int(start_ms * RATE / 1000 + 0.004 * RATE)
        last = int(first + ticks * tick_samples - 0.008 * RATE)
        heard = peak_hz(speaker[first:last])
        played = peak_hz(raw[first:last])
        check(abs(played - frequency_hz) < 1.0, f'{frequency_hz} Hz played raw at {played:.2f} Hz')
        worst = max(worst, abs(heard - played))
        check(abs(heard - played) < 1.0,
              f'{frequency_hz} Hz: {played:.2f} Hz raw, {heard:.2f} Hz through the speaker')

    # The bands, over the whole run: what the speaker takes off, against what the filter it
    # stands for would take off the same raw sound.
    design = np.vstack([
        scipy.signal.butter(2, LOW_CORNER_HZ, 'highpass', fs=RATE, output='sos'),
        scipy.signal.butter(4, HIGH_CORNER_HZ, 'lowpass', fs=RATE, output='sos'),
    ])
    frequencies = np.fft.rfftfreq(len(raw), 1 / RATE)
    raw_power = np.abs(np.fft.rfft(raw)) ** 2
    heard_power = np.abs(np.fft.rfft(speaker)) ** 2
    _, response = scipy.signal.sosfreqz(design, worN=frequencies, fs=RATE)
    expected_power = raw_power * np.abs(response) ** 2
    print(f'{len(audible)} tones, pitch kept within {worst:.3f} Hz')
    for low, high, edge in ((0, 100, 100), (6000, RATE / 2, 6000), (200, 4000, None)):
        band = (frequencies >= low) & (frequencies < high)
        measured_db = 10 * np.log10(heard_power[band].sum() / raw_power[band].sum())
        expected_db = 10 * np.log10(expected_power[band].sum() / raw_power[band].sum())
        print(f'{low:.0f} to {high:.0f} Hz: {measured_db:.2f} dB (the design: {expected_db:.2f} dB)')
        check(abs(measured_db - expected_db) < 0.5,
              f'{low:.0f} to {high:.0f} Hz fell {measured_db:.2f} dB, not {expected_db:.2f} dB')
        if edge is None:
            check(abs(measured_db) < 0.3, f'the pass band changed by {measured_db:.2f} dB')
        else:
            # Beyond a corner the slope only steepens: the band falls at least as far as its edge.
            _, at_edge = scipy.signal.sosfreqz(design, worN=[edge], fs=RATE)
            edge_db = 20 * np.log10(abs(at_edge[0]))
            check(measured_db <= edge_db + 0.1,
                  f'{low:.0f} to {high:.0f} Hz fell {measured_db:.2f} dB, less than {edge_db:.2f} dB')

    # And sample by sample: the speaker is that filter run over the raw sound from the start.
    difference = np.abs(scipy.signal.sosfilt(design, raw) - speaker).max()
    check(difference < 1e-5, f'the speaker differs from its design by up to {difference:.2e}')

    for failure in failures:
        print('FAILED:', failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
