#!/usr/bin/env python3
"""Writes the soundtrack files res/korvane.sng and res/korvane.pat from the score below.

The score is written per channel as rows of 16 ticks (a tick is a sixteenth of a row; a row
lasts 44096 samples, about one second, and is read as one 4/4 bar at 240 bpm with a half-time
feel: kick on 1, snare on 3). Cell tokens, separated by blanks, each one tick long unless a
length follows after a colon ("E5:4" is a note-on and three holds):

    A4, C#5 ...   note-on with the pattern's instrument
    A4/k          note-on with instrument k of the channel's kit
    ~A4           legato: the envelope does not restart from zero
    .             hold (the note, or its release, goes on)
    -             note-off: the note fades with its instrument's release

Drum parts are written as lanes of 16 characters ("x...x...") and merged. Chord-following
parts (bass, arpeggio, pad) are made from chord names and a figure.

Instrument volumes and times are the sound as heard: `attack` is the time the level takes to
climb to `volume`, `release` the time it takes to fall from `volume` to silence. The files
store times per full level (the envelope moves by 1/(44100 * time) per sample), so the
writer divides by the volume.

Every voice plays flat by its own rule (see "Pitch as the oscillators play it" below), so the
score picks keys, octaves and voicings where voices that sound together err alike. After
writing, the script reports how far apart they are (tuning_figure).

It also writes the sync table of src/VS_Life.glsl (see sync_table): the drum hits and section
starts that the pictures of scenes 2 and 3 follow.

Usage: compose_korvane.py [--out DIR] [--shaders DIR]
           (defaults: the res/ and src/ folders beside this script's tools/)
       compose_korvane.py --pitch-table (prints each note's pitch per oscillator; writes nothing)
"""

import argparse
import functools
import math
import pathlib
import struct
import sys

from show_numbers import (FRAMES_PER_SECOND, SAMPLE_RATE, SAMPLES_PER_FRAME, SAMPLES_PER_TICK,
                          SCENE_FRAMES, TICKS_PER_ROW)

# The reader fetches lines with a 50-byte buffer: a line of 49 or more characters would be
# split and its remainder read as a further event or row.
MAX_LINE = 48
CHANNEL_COUNT = 8
SOUNDING_CHANNELS = 5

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


# ---------------------------------------------------------------------------------------
# Pitch as the oscillators play it. The synthesizer's note table holds octave 4 in single
# precision and divides it by powers of two; the oscillators get that value truncated to
# whole hertz. The saw and the square then drop the overshoot when their ramp or phase
# comes round, so each period is a whole number of samples and the note sounds flatter
# still; the triangle carries the overshoot and keeps the whole-hertz pitch. All of it is
# single-precision arithmetic, redone here step by step.

TWO_PI = 6.283185307179586
OCTAVE_4_HZ = (261.63, 277.18, 293.66, 311.13, 329.63, 349.23,
               369.99, 392.0, 415.3, 440.0, 466.16, 493.88)
OSCILLATORS = {0: 'square', 1: 'saw', 2: 'triangle', 4: 'saw'}   # pitched channels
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


class Instrument:
    """Sustain level plus attack and release as heard, in seconds."""

    def __init__(self, volume, attack, release):
        self.volume, self.attack, self.release = volume, attack, release

    def envelope(self, legato):
        attack = 0.0 if legato or self.attack == 0 else self.attack / self.volume
        return attack, self.release / self.volume


# ---------------------------------------------------------------------------------------
# Instruments per channel. Levels are chosen so that the loudest moment of all five voices
# together stays well inside full scale: the noise's rare peaks reach about 4.6 standard
# deviations (320 x its volume).

MUTE = Instrument(1.0, 0.0, 0.0)   # only for silencing a voice that has never played

KITS = {
    0: {  # square: bass
        'b': Instrument(0.08, 0.0, 0.03),
        'bl': Instrument(0.08, 0.0, 0.25),   # long tail for the last chord
        'bs': Instrument(0.07, 0.25, 0.3),   # soft swell for the intro
        'm': MUTE,
    },
    1: {  # saw: lead
        'l': Instrument(0.13, 0.004, 0.06),
        'lf': Instrument(0.13, 0.004, 0.6),  # the last chord
        'm': MUTE,
    },
    2: {  # triangle: pad, and the kick
        'p': Instrument(0.13, 0.06, 0.05),    # pad between kicks
        'ps': Instrument(0.13, 0.6, 0.5),     # slow swell of the intro
        'pf': Instrument(0.13, 0.01, 0.45),    # the last chord
        'k': Instrument(0.30, 0.002, 0.04),   # kick: a falling low thump
        'kl': Instrument(0.20, 0.002, 0.04),  # lighter kick for the build-up
        'm': MUTE,
    },
    3: {  # noise: drums
        'h': Instrument(0.00030, 0.0, 0.02),  # closed hat
        'o': Instrument(0.00028, 0.0, 0.16),  # open hat
        'g': Instrument(0.00045, 0.0, 0.03),  # ghost snare
        's': Instrument(0.00100, 0.0, 0.03),  # snare: crack, then a quieter body
        't': Instrument(0.00050, 0.0, 0.07),
        'c': Instrument(0.00070, 0.0, 0.9),   # crash
        'cf': Instrument(0.00070, 0.0, 0.6),  # shorter crash on the last chord
        'w': Instrument(0.00060, 1.9, 0.05),  # swell under the burning picture
        'm': MUTE,
        # snare roll of the last scene-1 row, getting louder
        **{f'r{i}': Instrument(0.0002 + 0.00004 * i, 0.0, 0.03) for i in range(16)},
    },
    4: {  # saw: arpeggio and second voice
        'a': Instrument(0.055, 0.002, 0.04),
        'as': Instrument(0.045, 0.01, 0.04),  # softer, intro
        'v': Instrument(0.075, 0.004, 0.06),  # second voice under the lead
        'af': Instrument(0.060, 0.004, 0.6),  # the last chord
        'm': MUTE,
    },
}

HOLD = '.'
OFF = '-'


class Cell:
    def __init__(self, pitch, inst, legato):
        self.pitch, self.inst, self.legato = pitch, inst, legato


def seq(text):
    """Expands a row written as tokens (with optional ':length') into 16 tokens."""
    tokens = []
    for token in text.split():
        word, _, length = token.partition(':')
        count = int(length) if length else 1
        tokens.append(word)
        tokens.extend([HOLD] * (count - 1))
    if len(tokens) != TICKS_PER_ROW:
        raise ValueError(f'{len(tokens)} ticks in {text!r}')
    return tokens


def parse_cells(tokens, default_inst):
    cells = []
    for token in tokens:
        if token in (HOLD, OFF):
            cells.append(token)
            continue
        legato = token.startswith('~')
        token = token.lstrip('~')
        pitch, _, inst = token.partition('/')
        parse_pitch(pitch)
        cells.append(Cell(pitch, inst or default_inst, legato))
    return cells


# ---------------------------------------------------------------------------------------
# Harmony: the piece is in F# minor. The key is chosen for the saws: in it the lead's most
# frequent notes (A4, B4, C#5, F#4, G#4) all play 10 to 14 cents flat, so the other voices
# can sit there with them (see PAD_TONES and ARP_ROOTS).

CHORDS = {
    'F#m': ('F#', 'A', 'C#'), 'D': ('D', 'F#', 'A'), 'A': ('A', 'C#', 'E'), 'E': ('E', 'G#', 'B'),
    'Bm': ('B', 'D', 'F#'), 'C#m': ('C#', 'E', 'G#'), 'C#': ('C#', 'E#', 'G#'),
}


def chord_tone(chord, degree, low):
    """Degree 0/1/2 = root/third/fifth, +3 per octave above; the root sits at or above `low`."""
    names = CHORDS[chord]
    root = names[0]
    octave = int(low[-1]) + (SEMITONES[root] < SEMITONES[low[:-1]])
    above_root = (SEMITONES[names[degree % 3]] - SEMITONES[root]) % 12
    return transpose(f'{root}{octave}', above_root + 12 * (degree // 3))


def figure(chord, text, low, inst=None):
    """A figure over a chord: digits are chord degrees (0 root, 1 third, 2 fifth, 3 octave..),
    written like seq() tokens, e.g. '0:3 - 3 - 2:2'."""
    out = []
    for token in text.split():
        word, colon, length = token.partition(':')
        legato = word.startswith('~')
        word = word.lstrip('~')
        if word[0].isdigit():
            word = chord_tone(chord, int(word), low) + (f'/{inst}' if inst else '')
        word = '~' * legato + word
        out.append(word + colon + length)
    return seq(' '.join(out))


LANES = {'hat': 'h', 'open': 'o', 'snare': 's', 'crash': 'c', 'swell': 'w', 'last': 'cf'}


def drums(**lanes):
    """Noise lanes of 16 characters, merged in the order given (later lanes win). An 'x'
    is a hit of the lane's instrument (LANES); any other letter names a kit instrument.
    Each hit is a note-on and, after its tail, a note-off; the snare steps down to a
    quieter body for its second tick."""
    tails = {'h': 1, 'o': 2, 'g': 1, 's': 2, 'c': 1, 'cf': 1, 'w': 16}
    cells = [HOLD] * TICKS_PER_ROW
    for lane, hits in lanes.items():
        if len(hits) != TICKS_PER_ROW:
            raise ValueError(f'drum lane {hits!r}')
        for tick, hit in enumerate(hits):
            if hit == '.':
                continue
            inst = LANES[lane] if hit == 'x' else hit
            cells[tick] = f'C4/{inst}'
            if inst == 's' and tick + 1 < TICKS_PER_ROW:
                cells[tick + 1] = 'C4/t'
            off = tick + tails[inst]
            if off < TICKS_PER_ROW:
                cells[off] = OFF
    return cells


def kick_pad(kicks, pads, kick='k'):
    """Triangle: a kick (two falling pitches, then its release) at every 'x' of `kicks`;
    between kicks the pad note of `pads` (one pitch per kick, or one for all) swells in and
    is let go one tick before the next kick, so the pad breathes with the groove."""
    cells = [HOLD] * TICKS_PER_ROW
    hits = [t for t, c in enumerate(kicks) if c == 'x']
    if pads is None or isinstance(pads, str):
        pads = [pads] * len(hits)
    for i, tick in enumerate(hits):
        cells[tick] = f'E2/{kick}'
        if tick + 1 < TICKS_PER_ROW:
            cells[tick + 1] = f'A1/{kick}'
        if tick + 2 < TICKS_PER_ROW:
            cells[tick + 2] = OFF
        nxt = hits[i + 1] if i + 1 < len(hits) else TICKS_PER_ROW
        pad = pads[i]
        if pad and tick + 3 < nxt - 1:
            cells[tick + 3] = f'{pad}/p'
            cells[nxt - 1] = OFF
    return cells


# ---------------------------------------------------------------------------------------
# The score. Each part holds one entry per row: (pattern name, cells, the pattern's
# instrument). Rows with equal cells and instrument share one pattern in the file.

class Part:
    def __init__(self, channel, role):
        self.channel, self.role = channel, role
        self.rows = []

    def add(self, name, tokens, inst, count=1):
        cells = parse_cells(tokens, inst)
        for _ in range(count):
            self.rows.append((name, cells, inst))


INTRO = ['F#m', 'F#m', 'D', 'D', 'A', 'A', 'E', 'E', 'F#m', 'D', 'A', 'E', 'Bm', 'D', 'C#', 'C#']
DROP = ['F#m', 'D', 'A', 'E', 'F#m', 'D', 'A', 'E', 'D', 'E', 'C#m', 'F#m', 'D', 'E', 'C#', 'C#']
CLIMAX = ['F#m', 'D', 'A', 'E', 'F#m', 'D', 'A', 'E', 'Bm', 'F#m', 'D', 'E', 'D', 'E', 'C#', 'F#m']
PROGRESSION = INTRO + DROP + CLIMAX
ROWS = len(PROGRESSION)

REST = seq('-:16')

# Where the voices that accompany the lead play each chord. The triangle is nearly true
# from octave 4 up, so the pad stays in octave 3, on the chord tones that the triangle plays
# 6 to 10 cents flat like the saws (not A3, which it plays true): one tone for the long
# swells, a second for the groove's later pad notes.
PAD_TONES = {
    'F#m': ('F#3', 'C#3'), 'D': ('D3', 'F#3'), 'A': ('E3', 'C#3'), 'E': ('G#3', 'E3'),
    'Bm': ('F#3', 'D3'), 'C#m': ('E3', 'G#3'), 'C#': ('E#3', 'G#3'),
}
# The arpeggio's root per chord: the register where its chord tones on the saw err like
# the lead's notes.
ARP_ROOTS = {
    'F#m': 'F#3', 'D': 'D4', 'A': 'A3', 'E': 'E3', 'Bm': 'B3', 'C#m': 'C#4', 'C#': 'C#3',
}


def arpeggio(chord, text, inst=None):
    return figure(chord, text, ARP_ROOTS[chord], inst)


def bass_part():
    part = Part(0, 'square bass')
    part.add('silent', REST, 'm', 4)
    # rows 4-7: long soft roots, two rows per chord
    for chord in ('A', 'E'):
        part.add(f'intro swell {chord}', figure(chord, '0:16', 'F#1'), 'bs')
        part.add('intro hold', seq('.:12 -:4'), 'bs')
    # rows 8-13: eighth-note pulse; rows 14-15: driving sixteenths on the dominant
    for chord in INTRO[8:12]:
        part.add(f'eighths {chord}', figure(chord, '0:3 - 0:3 - 0:3 - 0:3 -', 'F#1'), 'b')
    for chord in INTRO[12:14]:
        part.add(f'pulse {chord}', figure(chord, '0:3 - 0:3 - 0:3 - 0 - 3 -', 'F#1'), 'b')
    part.add('drive C#', figure('C#', '0 - 0 - 0 - 0 - 0 - 0 - 3 - 3 -', 'F#1'), 'b')
    part.add('drive C# rise', figure('C#', '0 - 0 - 3 - 3 - 0 - 3 - 0:4', 'F#1'), 'b')
    # scene 2: the groove
    groove = '0:3 - 0 - 3 - 0:2 - 0 2 - 3 -'
    for chord in DROP[:14]:
        part.add(f'groove {chord}', figure(chord, groove, 'F#1'), 'b')
    part.add('groove C#', figure('C#', groove, 'F#1'), 'b')
    part.add('fill C#', figure('C#', '0 - 3 - 2 - 0 - 3 2 1 0 3:2 -:2', 'F#1'), 'b')
    # scene 3: busier octaves
    climax = '0 - 3 - 0 - 3 0 - 0 3 - 0 - 2 -'
    for chord in CLIMAX[:15]:
        part.add(f'climax {chord}', figure(chord, climax, 'F#1'), 'b')
    part.add('last chord', seq('F#2/bl:4 -:12'), 'b')
    return part


def lead_part():
    part = Part(1, 'saw lead')
    part.add('silent', REST, 'm', 8)
    # scene 1: the motif in long notes, answered
    intro = [
        'F#4:4 A4:4 C#5:6 -:2',
        'A4:8 F#4:6 -:2',
        'E4:4 A4:4 C#5:6 -:2',
        'B4:8 G#4:6 -:2',
        # the picture burns: the line climbs
        'F#4:2 B4:2 D5:4 C#5:2 B4:2 F#4:4',
        'F#4:2 A4:2 D5:2 F#5:2 E5:2 D5:2 C#5:2 A4:2',
        'C#5:12 B4:2 G#4:2',
        'E#4:2 G#4:2 C#5:8 -:4',
    ]
    for i, row in enumerate(intro):
        part.add(f'intro {8 + i} {INTRO[8 + i]}', seq(row), 'l')
    # scene 2: the theme, call (F#m D) and response (A E), then a B phrase
    theme = [
        'F#4:2 A4:2 C#5:4 B4:2 A4:2 B4:2 C#5:2',
        'A4:6 F#4:2 A4:4 -:4',
        'E4:2 A4:2 C#5:4 B4:2 A4:2 G#4:2 A4:2',
        'B4:8 G#4:4 -:4',
        'F#4:2 A4:2 C#5:4 B4:2 A4:2 B4:2 C#5:2',
        'A4:2 F#4:2 A4:2 C#5:6 -:4',
        'E5:4 C#5:4 B4:2 A4:2 B4:4',
        'G#4:6 E4:2 G#4:2 B4:4 -:2',
        'A4:4 F#4:4 A4:2 B4:2 C#5:4',
        'B4:4 G#4:4 B4:2 C#5:2 E5:4',
        'C#5:4 G#4:2 C#5:2 E5:2 G#5:2 E5:2 C#5:2',
        'F#5:2 C#5:2 A4:2 F#4:2 C#5:6 -:2',
        'D5:4 C#5:2 A4:2 F#4:4 A4:4',
        'B4:4 G#4:2 E4:2 G#4:4 B4:4',
        'C#5:4 E#4:2 G#4:2 C#5:4 B4:2 G#4:2',
        'E#4:8 -:8',
    ]
    for i, row in enumerate(theme):
        part.add(f'theme {16 + i} {DROP[i]}', seq(row), 'l')
    # scene 3: the theme an octave up where it sits well, then the climax phrase
    climax = [
        'C#5:2 F#5:2 C#5:2 A4:2 B4:2 A4:2 B4:2 C#5:2',
        'A4:6 F#4:2 A4:2 C#5:2 D5:4',
        'E5:2 C#5:2 A4:2 C#5:2 B4:2 A4:2 G#4:2 A4:2',
        'B4:6 G#4:2 E4:2 G#4:2 B4:4',
        'C#5:2 F#5:2 C#5:2 A4:2 B4:2 A4:2 B4:2 C#5:2',
        'A4:6 F#4:2 A4:2 D5:2 C#5:4',
        'E5:4 C#5:4 E5:4 A4:4',
        'E4:2 G#4:2 B4:4 G#4:2 B4:2 C#5:4',
        'B4:2 D5:2 F#5:2 D5:2 B4:4 D5:4',
        'C#5:6 A4:2 F#4:4 A4:4',
        'D5:4 F#5:4 E5:2 D5:2 C#5:2 A4:2',
        'B4:4 E5:4 G#4:4 B4:4',
        'A4:4 D5:4 C#5:6 A4:2',
        'B4:4 G#4:4 B4:4 E4:4',
        'C#5:4 E#4:2 G#4:2 B4:4 G#4:2 E#4:2',
        'C#5/lf:4 -:12',
    ]
    for i, row in enumerate(climax):
        part.add(f'climax {32 + i} {CLIMAX[i]}', seq(row), 'l')
    return part


def pad_part():
    part = Part(2, 'triangle pad and kick')
    # scene 1: slow swells, two rows per chord
    for chord in ('F#m', 'D', 'A', 'E'):
        part.add(f'swell {chord}', seq(f'{PAD_TONES[chord][0]}/ps:16'), 'ps')
        part.add('swell hold', seq('.:12 -:4'), 'ps')
    # rows 8-9: the pad alone; 10-11 the kick enters on 1, 12-13 on 1 and 3
    for chord in INTRO[8:10]:
        part.add(f'pad {chord}', seq(f'{PAD_TONES[chord][0]}/ps:14 -:2'), 'ps')
    for chord in INTRO[10:12]:
        part.add(f'kick 1 {chord}', kick_pad('x...............', PAD_TONES[chord][0]), 'p')
    for chord in INTRO[12:14]:
        part.add(f'kick 1 3 {chord}', kick_pad('x.......x.......', PAD_TONES[chord][0]), 'p')
    part.add('four kicks C#', kick_pad('x...x...x...x...', None, 'kl'), 'p')
    part.add('kick build C#', kick_pad('x...x...x.x.x.x.', None, 'kl'), 'p')
    # scene 2: the groove
    for i, chord in enumerate(DROP[:15]):
        first, second = PAD_TONES[chord]
        kicks = 'x.....x...x.....' if i % 2 == 0 else 'x.........x.....'
        pads = [first, None, second] if i % 2 == 0 else [first, second]
        part.add(f'groove {chord} {"a" if i % 2 == 0 else "b"}', kick_pad(kicks, pads), 'p')
    part.add('fill C#', kick_pad('x.....x.x.x.x...', None), 'p')
    # scene 3: a kick on every half-time beat and a push before the snare
    for chord in CLIMAX[:15]:
        first, second = PAD_TONES[chord]
        part.add(f'beat {chord}', kick_pad('x.....x.x.......', [first, None, second]), 'p')
    part.add('last chord', seq(f'E2/k A1/k - {PAD_TONES["F#m"][0]}/pf:3 -:10'), 'p')
    return part


def drum_part():
    part = Part(3, 'noise drums')
    part.add('silent', REST, 'm', 8)
    part.add('hats 4', drums(hat='x...x...x...x...'), 'h', 2)
    # the picture burns: hats thicken, then a swell of noise
    part.add('hats 8', drums(hat='x.x.x.x.x.x.x.x.', snare='........x.......'), 'h', 2)
    part.add('swell', drums(swell='x...............'), 'w')
    part.add('swell on', seq('.:16'), 'w')
    part.add('snare 4', drums(hat='..x...x...x...x.', snare='x...x...x...x...'), 'h')
    # the picture falls into pixels: a roll that gets denser and louder
    roll = [f'C4/r{i}' if i % 2 == 0 or i >= 8 else OFF for i in range(16)]
    part.add('roll', roll, 'r0')
    hats = 'x...x...x...x...'
    backbeat = '........x.......'
    part.add('groove crash', drums(hat='............x...', snare=backbeat, crash='x' + '.' * 15), 'h')
    for i in range(13):
        if i % 4 == 2:
            part.add('groove ghost', drums(hat=hats, snare='........x..g..g.'), 'h')
        else:
            part.add('groove', drums(hat=hats, open='..............o.', snare=backbeat), 'h')
    part.add('fill 8ths', drums(hat='x...x...........', snare='........x...x.x.'), 'h')
    # ...and stops short: a breath before the climax
    part.add('fill stop', drums(hat='x.x.............', snare='....x...x.x.x...'), 'h')
    sixteen = 'x.x.x.x.x.x.x.x.'
    part.add('climax crash', drums(hat='....x.x...x.x.x.', snare=backbeat, crash='x' + '.' * 15), 'h')
    for i in range(14):
        if i % 4 == 2:
            part.add('climax fill', drums(hat=sixteen, snare='........x..gx.x.'), 'h')
        else:
            part.add('climax', drums(hat=sixteen, open='..............o.', snare=backbeat), 'h')
    part.add('last crash', drums(last='x' + '.' * 15), 'cf')
    return part


def arp_part():
    part = Part(4, 'saw arpeggio, second voice')
    # rows 0-7: soft eighths, two rows per chord
    for chord in INTRO[0:8]:
        part.add(f'intro {chord}', arpeggio(chord, '0 -:3 1 -:3 2 -:3 1 -:3', 'as'), 'as')
    # rows 8-13: sixteenths
    for chord in INTRO[8:14]:
        part.add(f'arp {chord}', arpeggio(chord, '0 - 1 - 2 - 3 - 2 - 1 - 0 - 1 -'), 'a')
    # row 14-15: climbing faster, the picture collapses
    part.add('climb C#', arpeggio('C#', '0 - 1 - 2 - 3 - 1 - 2 - 3 - 4 -'), 'a')
    part.add('collapse C#', figure('C#', '0 1 2 3 4 5 6 7 6 5 4 3 -:4', 'C#3'), 'a')
    # scene 2: arpeggio, climbing figure
    for chord in DROP[:15]:
        part.add(f'arp {chord}', arpeggio(chord, '0 - 2 - 3 - 2 - 4 - 3 - 2 - 1 -'), 'a')
    part.add('fill C#', arpeggio('C#', '3 2 1 0 3 2 1 0 4 3 2 1 4 3 -:2'), 'a')
    # scene 3: a second voice a third/sixth under the lead, then arpeggios for the ending
    second = [
        'A4:2 C#5:2 A4:2 F#4:2 G#4:2 F#4:2 G#4:2 A4:2',
        'F#4:6 D4:2 F#4:2 A4:2 A4:4',
        'C#5:2 A4:2 E4:2 A4:2 G#4:2 E4:2 E4:2 E4:2',
        'G#4:6 E4:2 B3:2 E4:2 G#4:4',
        'A4:2 C#5:2 A4:2 F#4:2 G#4:2 F#4:2 G#4:2 A4:2',
        'F#4:6 D4:2 F#4:2 A4:2 A4:4',
        'C#5:4 A4:4 C#5:4 E4:4',
        'B3:2 E4:2 G#4:4 E4:2 G#4:2 A4:4',
    ]
    for i, row in enumerate(second):
        part.add(f'second {32 + i} {CLIMAX[i]}', seq(row), 'v')
    for chord in CLIMAX[8:15]:
        part.add(f'arp up {chord}', arpeggio(chord, '0 1 2 3 4 5 4 3 2 1 0 1 2 3 4 5'), 'a')
    part.add('last chord', seq('A4/af:4 -:12'), 'a')
    return part


PARTS = [bass_part, lead_part, pad_part, drum_part, arp_part]

SECTIONS = {0: 'scene 1: metaballs, the intro builds',
            8: 'lead and hats enter',
            10: 'the picture burns',
            14: 'dominant: build up',
            15: 'the picture falls into pixels',
            16: 'scene 2: Life, the drop',
            24: 'second phrase',
            31: 'fill',
            32: 'scene 3: torus, the climax',
            40: 'climax phrase',
            47: 'last chord, released to silence'}



# ---------------------------------------------------------------------------------------
# Tuning: how far apart the pitched voices that sound together are. A voice sounds in a
# tick from its note-on until its note-off, and after it for as long as its release lasts
# through the whole tick. Notes heard under 100 Hz (the kick, the bass's low roots) are left
# out: there a few cents are not heard as a sour interval. In each tick with two or more
# voices the spread is the sharpest voice's cents minus the flattest's.

TUNING_FLOOR_HZ = 100.0
SOUR_CENTS = 15.0
TICK_SECONDS = SAMPLES_PER_TICK / SAMPLE_RATE


class TuningFigure:
    def __init__(self, spreads):
        self.ticks = len(spreads)
        self.mean = sum(spreads) / len(spreads) if spreads else 0.0
        self.worst = max(spreads, default=0.0)
        self.sour_share = sum(s > SOUR_CENTS for s in spreads) / len(spreads) if spreads else 0.0

    def report(self):
        return (f'tuning: {self.ticks} ticks with two or more pitched voices; '
                f'mean spread {self.mean:.2f} cents, worst {self.worst:.1f}, '
                f'{100 * self.sour_share:.1f} % over {SOUR_CENTS:g} cents')


def sounding_pitches(part):
    """The pitch the part's voice sounds in each tick of the song (None when silent)."""
    kit = KITS[part.channel]
    pitches = []
    pitch, released_at, release = None, None, 0.0
    for row, (_, cells, default_inst) in enumerate(part.rows):
        in_force = kit[default_inst]   # each pattern starts with its own instrument's envelope
        for tick, cell in enumerate(cells):
            now = row * TICKS_PER_ROW + tick
            if cell == OFF:
                if pitch is not None and released_at is None:
                    released_at, release = now, in_force.release
            elif cell != HOLD:
                pitch, released_at, in_force = cell.pitch, None, kit[cell.inst]
            if released_at is not None and (now - released_at + 1) * TICK_SECONDS >= release:
                pitch = None
            pitches.append(pitch)
    return pitches


def tuning_figure(parts):
    voices = [(OSCILLATORS[part.channel], sounding_pitches(part))
              for part in parts if part.channel in OSCILLATORS]
    spreads = []
    for tick in range(ROWS * TICKS_PER_ROW):
        cents = []
        for oscillator, pitches in voices:
            if pitches[tick] is not None:
                _, _, heard, off = played_pitch(oscillator, pitches[tick])
                if heard >= TUNING_FLOOR_HZ:
                    cents.append(off)
        if len(cents) >= 2:
            spreads.append(max(cents) - min(cents))
    return TuningFigure(spreads)

# ---------------------------------------------------------------------------------------
# Writing the files.

def number(value):
    text = f'{value:.6f}'.rstrip('0').rstrip('.')
    return text if text not in ('', '-0') else '0'


def pattern_lines(channel, cells, default_inst):
    """Event lines of one pattern: envelope and volume lines before a note-on whenever they
    change; at the start the pattern's own instrument is set, so a note held over from the
    previous row is released as its instrument says."""
    kit = KITS[channel]
    lines = []
    inst = kit[default_inst]
    env = inst.envelope(False)
    vol = inst.volume
    lines.append(f'% {number(env[0])} {number(env[1])}')
    lines.append(f'! {number(vol)}')
    sounding = False
    for cell in cells:
        if cell == HOLD:
            lines.append('-2 0')
            continue
        if cell == OFF:
            lines.append('-1 0')
            sounding = False
            continue
        inst = kit[cell.inst]
        want_env = inst.envelope(cell.legato or sounding)
        if want_env != env:
            env = want_env
            lines.append(f'% {number(env[0])} {number(env[1])}')
        if inst.volume != vol:
            vol = inst.volume
            lines.append(f'! {number(vol)}')
        semi, octave = parse_pitch(cell.pitch)
        lines.append(f'{semi} {octave}')
        sounding = True
    return lines


def score_comment(channel, cells, default_inst):
    """The pattern's cells as comment lines, wrapped to fit the reader's line length."""
    words = []
    for cell in cells:
        if isinstance(cell, str):
            words.append(cell)
        elif channel == 3:
            words.append(cell.inst)
        else:
            inst = '' if cell.inst == default_inst else f'/{cell.inst}'
            words.append('~' * cell.legato + cell.pitch + inst)
    lines, line = [], '/'
    for word in words:
        if len(line) + 1 + len(word) > MAX_LINE:
            lines.append(line)
            line = '/'
        line += ' ' + word
    lines.append(line)
    return lines


def check_start(channel, cells, default_inst):
    """A voice that has never played sounds at full level until its first note: its first
    pattern must begin with a note-on, or with a note-off that cuts at once."""
    first = cells[0]
    if first == HOLD or (first == OFF and KITS[channel][default_inst].release != 0):
        raise ValueError(f'channel {channel} would sound before its first note')


def build(parts):
    pattern_text = ['/ korvane: patterns, written by',
                    '/ tools/compose_korvane.py (edit the score',
                    '/ there). Each pattern: its name, its 16',
                    '/ ticks (. hold, - note-off, /x instrument),',
                    '/ then "# channel", "% attack release" (s',
                    '/ per full level), "! volume" and one',
                    '/ "note octave" line per tick (-1 0 off,',
                    '/ -2 0 hold).']
    numbers = {}
    for part in parts:
        if len(part.rows) != ROWS:
            raise ValueError(f'{part.role}: {len(part.rows)} rows')
        pattern_text.append('/')
        pattern_text.append(f'/ == channel {part.channel}: {part.role}')
        seen = {}
        for name, cells, default_inst in part.rows:
            key = _pattern_key(cells, default_inst)
            if key in seen:
                continue
            if not seen:
                check_start(part.channel, cells, default_inst)
            seen[key] = len(seen) + 1
            pattern_text.append(f'/ {part.channel}.{seen[key]} {name}')
            pattern_text.extend(score_comment(part.channel, cells, default_inst))
            pattern_text.append(f'# {part.channel}')
            pattern_text.extend(pattern_lines(part.channel, cells, default_inst))
        numbers[part.channel] = [seen[_pattern_key(cells, inst)] for _, cells, inst in part.rows]

    song_text = ['/ korvane: song rows, written by',
                 '/ tools/compose_korvane.py. A row is 16',
                 '/ ticks (44096 samples); numbers are the',
                 '/ pattern per channel: square bass, saw',
                 '/ lead, triangle pad+kick, noise drums,',
                 '/ saw arpeggio; 5-7 unused.']
    for row in range(ROWS):
        if row in SECTIONS:
            song_text.append(f'/ row {row}: {SECTIONS[row]}')
        if row % 4 == 0 or row in SECTIONS:
            song_text.append(f'/ {PROGRESSION[row]}')
        values = [numbers[ch][row] for ch in range(SOUNDING_CHANNELS)]
        values += [0] * (CHANNEL_COUNT - SOUNDING_CHANNELS)
        song_text.append(' '.join(str(v) for v in values))

    for line in pattern_text + song_text:
        if len(line) > MAX_LINE:
            raise ValueError(f'line too long for the reader: {line!r}')
    return '\n'.join(song_text) + '\n', '\n'.join(pattern_text) + '\n'


def _pattern_key(cells, inst):
    return (inst,) + tuple(c if isinstance(c, str) else (c.pitch, c.inst, c.legato) for c in cells)


# ---------------------------------------------------------------------------------------
# The sync table: the drum hits and section starts that the pictures of scenes 2 and 3
# follow. The Life vertex shader knows which frame it draws from the grid's generation, and so
# the sample it is shown at; it reads the hits from this table, written between two marker lines.

SAMPLES_PER_ROW = TICKS_PER_ROW * SAMPLES_PER_TICK
SYNC_FRAMES = (SCENE_FRAMES[1][0], SCENE_FRAMES[2][1])    # the frames of scenes 2 and 3
# Each lane: its name, its channel and the kit instruments whose note-ons are its hits.
SYNC_LANES = (('kick', 2, ('k', 'kl')), ('snare', 3, ('s',)), ('crash', 3, ('c', 'cf')))
SYNC_SHADER = 'VS_Life.glsl'
SYNC_BEGIN = '// sync table begin: written by tools/compose_korvane.py from the score; do not edit'
SYNC_END = '// sync table end'


def lane_hits(cells, instruments):
    """Bit t set where a hit of `instruments` begins on tick t. A note-on right after a hit's
    first tick is part of that hit (the kick falls in pitch on its second tick)."""
    mask, previous_began = 0, False
    for tick, cell in enumerate(cells):
        began = isinstance(cell, Cell) and cell.inst in instruments and not previous_began
        if began:
            mask |= 1 << tick
        previous_began = began
    return mask


def sync_rows():
    """The song rows that the frames of scenes 2 and 3 show, each with its tick masks: one per
    lane, then the section start (tick 0 of a row that begins a section)."""
    parts = {part.channel: part for part in (make() for make in PARTS)}
    first = SYNC_FRAMES[0] * SAMPLES_PER_FRAME // SAMPLES_PER_ROW
    last = min(SYNC_FRAMES[1] * SAMPLES_PER_FRAME // SAMPLES_PER_ROW, ROWS - 1)
    rows = []
    for row in range(first, last + 1):
        masks = [lane_hits(parts[channel].rows[row][1], instruments)
                 for _, channel, instruments in SYNC_LANES]
        masks.append(1 if row in SECTIONS else 0)
        rows.append((row, masks))
    return rows


def sync_table():
    """The generated lines of the shader, markers included."""
    rows = sync_rows()
    lanes = [name for name, _, _ in SYNC_LANES] + ['section start']
    lines = [SYNC_BEGIN,
             f'// Song rows {rows[0][0]}-{rows[-1][0]}, which frames {SYNC_FRAMES[0]}-{SYNC_FRAMES[1]} show'
             f' (frame n at sample n * {SAMPLES_PER_FRAME}).',
             f'// A row is {TICKS_PER_ROW} ticks of {SAMPLES_PER_TICK} samples; per row one mask per lane,'
             f' bit t set where a hit',
             f'// begins on tick t. Lanes: {", ".join(lanes)}.',
             f'const int FIRST_LIFE_FRAME = {SYNC_FRAMES[0]};  // the frame that shows generation 0',
             f'const int SAMPLES_PER_FRAME = {SAMPLES_PER_FRAME}; // {SAMPLE_RATE} samples a second,'
             f' {FRAMES_PER_SECOND} frames a second',
             f'const int TICKS_PER_ROW = {TICKS_PER_ROW};',
             f'const int SAMPLES_PER_TICK = {SAMPLES_PER_TICK};',
             f'const int SYNC_FIRST_ROW = {rows[0][0]};',
             f'const int SYNC_ROWS = {len(rows)};',
             'const uvec4 SYNC_TABLE[SYNC_ROWS] = uvec4[](']
    for index, (row, masks) in enumerate(rows):
        entry = 'uvec4(' + ', '.join(f'0x{mask:04x}u' for mask in masks) + ')'
        entry += ',' if index + 1 < len(rows) else ' '
        ticks = ' '.join(''.join('x' if mask >> t & 1 else '.' for t in range(TICKS_PER_ROW))
                         for mask in masks[:len(SYNC_LANES)])
        section = f' | {SECTIONS[row]}' if row in SECTIONS else ''
        lines.append(f'    {entry}  // {row} {PROGRESSION[row]:<3} {ticks}{section}')
    lines += [');', SYNC_END]
    return lines


def write_sync_table(shader):
    """Replaces the lines from SYNC_BEGIN to SYNC_END in `shader`; the file is left untouched
    when they already read so."""
    text = shader.read_text()
    lines = text.split('\n')
    try:
        begin, end = lines.index(SYNC_BEGIN), lines.index(SYNC_END)
    except ValueError:
        raise ValueError(f'{shader} lacks the marker lines "{SYNC_BEGIN}" and "{SYNC_END}"') from None
    updated = '\n'.join(lines[:begin] + sync_table() + lines[end + 1:])
    if updated != text:
        shader.write_text(updated)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    default = pathlib.Path(__file__).resolve().parent.parent / 'res'
    parser.add_argument('--out', type=pathlib.Path, default=default,
                        help='folder for korvane.sng and korvane.pat')
    parser.add_argument('--pitch-table', action='store_true',
                        help='print the pitch each oscillator plays for each note; write nothing')
    parser.add_argument('--shaders', type=pathlib.Path, default=default.parent / 'src',
                        help=f'folder of {SYNC_SHADER}, whose sync table is rewritten')
    args = parser.parse_args(argv)
    if args.pitch_table:
        sys.stdout.write(pitch_table())
        return 0
    parts = [make() for make in PARTS]
    song, patterns = build(parts)
    args.out.mkdir(parents=True, exist_ok=True)
    (args.out / 'korvane.sng').write_text(song)
    (args.out / 'korvane.pat').write_text(patterns)
    try:
        write_sync_table(args.shaders / SYNC_SHADER)
    except (OSError, ValueError) as error:
        sys.exit(f'compose_korvane.py: the sync table was not written: {error}')
    print(tuning_figure(parts).report())
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
