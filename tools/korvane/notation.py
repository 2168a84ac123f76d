"""How the score is written.

Each part is written per channel as rows of 16 ticks (a tick is a sixteenth of a row; a row
lasts 44096 samples, about one second, and is read as one 4/4 bar at 240 bpm with a half-time
feel: kick on 1, snare on 3). Cell tokens, separated by blanks, each one tick long unless a
length follows after a colon ("E5:4" is a note-on and three holds):

    A4, C#5 ...   note-on with the pattern's instrument
    A4/k          note-on with instrument k of the channel's kit
    ~A4           legato: the envelope does not restart from zero
    .             hold (the note, or its release, goes on)
    -             note-off: the note fades with its instrument's release

Drum parts are written as lanes of 16 characters ("x...x...") and merged (DrumLanes).
Chord-following parts (bass, arpeggio, pad) are made from chord names and a figure (figure).

Instrument volumes and times are the sound as heard: `attack` is the time the level takes to
climb to `volume`, `release` the time it takes to fall from `volume` to silence. The files
store times per full level (the envelope moves by 1/(44100 * time) per sample), so the
writer divides by the volume.
"""

from show_numbers import TICKS_PER_ROW

from .pitch import SEMITONES, parse_pitch, transpose

HOLD = '.'
OFF = '-'


class Instrument:
    """Sustain level plus attack and release as heard, in seconds."""

    def __init__(self, volume, attack, release):
        self.volume, self.attack, self.release = volume, attack, release

    def envelope(self, legato):
        attack = 0.0 if legato or self.attack == 0 else self.attack / self.volume
        return attack, self.release / self.volume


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


class Part:
    """One channel's rows: (pattern name, cells, the pattern's instrument) per row. Rows with
    equal cells and instrument share one pattern in the file."""

    def __init__(self, channel, role):
        self.channel, self.role = channel, role
        self.rows = []

    def add(self, name, tokens, inst, count=1):
        cells = parse_cells(tokens, inst)
        for _ in range(count):
            self.rows.append((name, cells, inst))


# Chord names: a root ('F#', 'Bb') and a quality; degrees 0/1/2 are root, third (or the
# suspended tone) and fifth.
QUALITIES = {'': (0, 4, 7), 'm': (0, 3, 7), 'sus4': (0, 5, 7), 'sus2': (0, 2, 7)}


def split_chord(chord):
    root = chord[:2] if chord[1:2] in ('#', 'b') else chord[:1]
    quality = chord[len(root):]
    if root not in SEMITONES or quality not in QUALITIES:
        raise ValueError(f'bad chord {chord!r}')
    return root, QUALITIES[quality]


def chord_tone(chord, degree, low):
    """Degree 0/1/2 = root/third/fifth, +3 per octave above; the root sits at or above `low`."""
    root, intervals = split_chord(chord)
    octave = int(low[-1]) + (SEMITONES[root] < SEMITONES[low[:-1]])
    return transpose(f'{root}{octave}', intervals[degree % 3] + 12 * (degree // 3))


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


class DrumLanes:
    """Writes noise rows from lanes of 16 characters, merged in the order given (later lanes
    win). An 'x' is a hit of the lane's instrument (`lanes`); any other letter names a kit
    instrument. Each hit is a note-on and, `tails[instrument]` ticks later, a note-off; an
    instrument in `second` steps on its second tick to the instrument named there."""

    def __init__(self, lanes, tails, second, pitch='C4'):
        self.lanes, self.tails, self.second, self.pitch = lanes, tails, second, pitch

    def __call__(self, **lanes):
        cells = [HOLD] * TICKS_PER_ROW
        for lane, hits in lanes.items():
            if len(hits) != TICKS_PER_ROW:
                raise ValueError(f'drum lane {hits!r}')
            for tick, hit in enumerate(hits):
                if hit == '.':
                    continue
                inst = self.lanes[lane] if hit == 'x' else hit
                cells[tick] = f'{self.pitch}/{inst}'
                if inst in self.second and tick + 1 < TICKS_PER_ROW:
                    cells[tick + 1] = f'{self.pitch}/{self.second[inst]}'
                off = tick + self.tails[inst]
                if off < TICKS_PER_ROW:
                    cells[off] = OFF
        return cells
