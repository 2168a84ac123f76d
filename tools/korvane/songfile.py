"""The compiler from the score to the song files: korvane.pat holds each channel's patterns
(rows of equal cells share one), korvane.sng the pattern per channel for each row.
"""

from .notation import HOLD, OFF
from .pitch import NOISE_CHANNEL, parse_pitch

# The reader fetches lines with a 50-byte buffer: a line of 49 or more characters would be
# split and its remainder read as a further event or row.
MAX_LINE = 48
CHANNEL_COUNT = 8
SOUNDING_CHANNELS = 5


def number(value):
    text = f'{value:.6f}'.rstrip('0').rstrip('.')
    return text if text not in ('', '-0') else '0'


def pattern_lines(kit, cells, default_inst):
    """Event lines of one pattern: envelope and volume lines before a note-on whenever they
    change; at the start the pattern's own instrument is set, so a note held over from the
    previous row is released as its instrument says."""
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
        elif channel == NOISE_CHANNEL:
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


def check_start(channel, kit, cells, default_inst):
    """A voice that has never played sounds at full level until its first note: its first
    pattern must begin with a note-on, or with a note-off that cuts at once."""
    first = cells[0]
    if first == HOLD or (first == OFF and kit[default_inst].release != 0):
        raise ValueError(f'channel {channel} would sound before its first note')


def build(parts, kits, progression, sections):
    pattern_text = ['/ korvane: patterns, written by',
                    '/ tools/compose_korvane.py (edit the score',
                    '/ there). Each pattern: its name, its 16',
                    '/ ticks (. hold, - note-off, /x instrument),',
                    '/ then "# channel", "% attack release" (s',
                    '/ per full level), "! volume" and one',
                    '/ "note octave" line per tick (-1 0 off,',
                    '/ -2 0 hold).']
    numbers = {}
    rows = len(progression)
    for part in parts:
        if len(part.rows) != rows:
            raise ValueError(f'{part.role}: {len(part.rows)} rows')
        pattern_text.append('/')
        pattern_text.append(f'/ == channel {part.channel}: {part.role}')
        seen = {}
        for name, cells, default_inst in part.rows:
            key = _pattern_key(cells, default_inst)
            if key in seen:
                continue
            if not seen:
                check_start(part.channel, kits[part.channel], cells, default_inst)
            seen[key] = len(seen) + 1
            pattern_text.append(f'/ {part.channel}.{seen[key]} {name}')
            pattern_text.extend(score_comment(part.channel, cells, default_inst))
            pattern_text.append(f'# {part.channel}')
            pattern_text.extend(pattern_lines(kits[part.channel], cells, default_inst))
        numbers[part.channel] = [seen[_pattern_key(cells, inst)] for _, cells, inst in part.rows]

    song_text = ['/ korvane: song rows, written by',
                 '/ tools/compose_korvane.py. A row is 16',
                 '/ ticks (44096 samples); numbers are the',
                 '/ pattern per channel: square bass, saw',
                 '/ lead, triangle pad+kick, noise drums,',
                 '/ saw arpeggio; 5-7 unused.']
    for row in range(rows):
        if row in sections:
            song_text.append(f'/ row {row}: {sections[row]}')
        if row % 4 == 0 or row in sections:
            song_text.append(f'/ {progression[row]}')
        values = [numbers[ch][row] for ch in range(SOUNDING_CHANNELS)]
        values += [0] * (CHANNEL_COUNT - SOUNDING_CHANNELS)
        song_text.append(' '.join(str(v) for v in values))

    for line in pattern_text + song_text:
        if len(line) > MAX_LINE:
            raise ValueError(f'line too long for the reader: {line!r}')
    return '\n'.join(song_text) + '\n', '\n'.join(pattern_text) + '\n'


def _pattern_key(cells, inst):
    return (inst,) + tuple(c if isinstance(c, str) else (c.pitch, c.inst, c.legato) for c in cells)
