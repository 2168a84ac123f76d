"""Note names, and pitch as the oscillators play it.

The synthesizer's note table holds octave 4 in single precision and divides it by powers of
two; the oscillators get that value truncated to whole hertz. The saw and the square then drop
the overshoot when their ramp or phase comes round, so each period is a whole number of
samples and the note sounds flatter still; the triangle carries the overshoot and keeps the
whole-hertz pitch. All of it is single-precision arithmetic, redone here step by step.
"""

import functools
import math
import struct

from show_numbers import SAMPLE_RATE

SEMITONES = {'C': 0, 'C#': 1, 'Db': 1, 'D': 2, 'D#': 3, 'Eb': 3, 'E': 4, 'F': 5,
             'E#': 5, 'F#': 6, 'Gb': 6, 'G': 7, 'G#': 8, 'Ab': 8, 'A': 9, 'A#': 10, 'Bb': 10, 'B': 11}


def parse_pitch(name):
    """'G#4' -> (8, 4): semitone within the octave and octave (A4 = 440 Hz)."""
    letters, octave = name[:-1], int(name[-1])
    if letters not in SEMITONES or not 0 <= octave <= 8:
        raise ValueError(f'bad pitch {name!r}')
    return SEMITONES[letters], octave


def pitch_name(semitone, octave):
    names = ['C', 'C#', 'D', 'D#', 'E', 'F', 'F#', 'G', 'G#', 'A', 'A#', 'B']
    return f'{names[semitone]}{octave}'


def transpose(name, semitones):
    semi, octave = parse_pitch(name)
    index = semi + 12 * octave + semitones
    return pitch_name(index % 12, index // 12)


# The synthesizer's channels: 0-2 and 4 are pitched, 3 is noise (5-7 play nothing here).
OSCILLATORS = {0: 'square', 1: 'saw', 2: 'triangle', 4: 'saw'}   # pitched channels
NOISE_CHANNEL = 3

TWO_PI = 6.283185307179586
OCTAVE_4_HZ = (261.63, 277.18, 293.66, 311.13, 329.63, 349.23,
               369.99, 392.0, 415.3, 440.0, 466.16, 493.88)
TRIANGLE_CYCLES = 16   # the triangle's period varies by rounding; its mean over this many


def single(value):
    """value rounded to single precision (the sum, product or quotient of two singles
    computed in double and rounded once equals the single-precision result)."""
    return struct.unpack('<f', struct.pack('<f', value))[0]


def whole_hertz(semitone, octave):
    """The synthesizer's table entry for the note, truncated as setFrequency takes it."""
    return int(single(single(OCTAVE_4_HZ[semitone]) / 2.0 ** (4 - octave)))


def saw_period(hz):
    step = single(single(hz * 2.0) / single(SAMPLE_RATE))
    ramp, samples = -1.0, 0
    while ramp < 1.0:
        ramp = single(ramp + step)
        samples += 1
    return samples


def square_period(hz):
    step = single(TWO_PI / SAMPLE_RATE * hz)
    phase, samples = 0.0, 0
    while phase < TWO_PI:
        phase = single(phase + step)
        samples += 1
    return samples


def triangle_period(hz):
    """Mean period over TRIANGLE_CYCLES wraps, each wrap placed between samples where the
    phase crossed pi."""
    step = single(TWO_PI / SAMPLE_RATE * hz)
    phase, samples, crossings = 0.0, 0, []
    while len(crossings) <= TRIANGLE_CYCLES:
        phase = single(step + phase)
        samples += 1
        if phase >= math.pi:
            phase = single(phase - TWO_PI)
            crossings.append(samples - (phase + math.pi) / step)
    return (crossings[-1] - crossings[0]) / TRIANGLE_CYCLES


PERIODS = {'saw': saw_period, 'square': square_period, 'triangle': triangle_period}


@functools.lru_cache(maxsize=None)
def played_pitch(oscillator, pitch):
    """(whole hertz given, period in samples, frequency heard, cents from equal temperament
    with A4 = 440 Hz) of a note name on one oscillator."""
    semitone, octave = parse_pitch(pitch)
    hz = whole_hertz(semitone, octave)
    period = PERIODS[oscillator](hz)
    heard = SAMPLE_RATE / period
    tempered = 440.0 * 2.0 ** ((semitone + 12 * octave - 57) / 12)
    return hz, period, heard, 1200.0 * math.log2(heard / tempered)


def pitch_table(octaves=range(1, 8)):
    """One line per oscillator and note: name, whole hertz, period, heard hertz, cents."""
    lines = ['# oscillator note hz period heard_hz cents']
    for oscillator in PERIODS:
        for octave in octaves:
            for semitone in range(12):
                pitch = pitch_name(semitone, octave)
                hz, period, heard, cents = played_pitch(oscillator, pitch)
                lines.append(f'{oscillator} {pitch} {hz} {period:.6f} {heard:.4f} {cents:.2f}')
    return '\n'.join(lines) + '\n'
