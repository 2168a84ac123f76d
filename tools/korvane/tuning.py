"""Tuning: how far apart the pitched voices that sound together are.

A voice sounds in a tick from its note-on until its note-off, and after it for as long as its
release lasts through the whole tick. Notes heard under 100 Hz (the kick, the bass's low roots)
are left out: there a few cents are not heard as a sour interval. In each tick with two or more
voices the spread is the sharpest voice's cents minus the flattest's.
"""

from show_numbers import SAMPLE_RATE, SAMPLES_PER_TICK, TICKS_PER_ROW

from .notation import HOLD, OFF
from .pitch import OSCILLATORS, played_pitch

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


def sounding_pitches(part, kit):
    """The pitch the part's voice sounds in each tick of the song (None when silent)."""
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


def tuning_figure(parts, kits, rows):
    voices = [(OSCILLATORS[part.channel], sounding_pitches(part, kits[part.channel]))
              for part in parts if part.channel in OSCILLATORS]
    spreads = []
    for tick in range(rows * TICKS_PER_ROW):
        cents = []
        for oscillator, pitches in voices:
            if pitches[tick] is not None:
                _, _, heard, off = played_pitch(oscillator, pitches[tick])
                if heard >= TUNING_FLOOR_HZ:
                    cents.append(off)
        if len(cents) >= 2:
            spreads.append(max(cents) - min(cents))
    return TuningFigure(spreads)
