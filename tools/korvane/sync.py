"""The sync table: the drum hits and section starts that the pictures of scenes 2 and 3
follow. The Life vertex shader knows which frame it draws from the grid's generation, and so
the sample it is shown at; it reads the hits from this table, written between two marker lines.
"""

from show_numbers import (FRAMES_PER_SECOND, SAMPLE_RATE, SAMPLES_PER_FRAME, SAMPLES_PER_TICK,
                          SCENE_FRAMES, TICKS_PER_ROW)

from .notation import Cell

SAMPLES_PER_ROW = TICKS_PER_ROW * SAMPLES_PER_TICK
SYNC_FRAMES = (SCENE_FRAMES[1][0], SCENE_FRAMES[2][1])    # the frames of scenes 2 and 3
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


def sync_rows(parts, lanes, sections, row_count):
    """The song rows that the frames of scenes 2 and 3 show, each with its tick masks: one per
    lane (name, channel and the kit instruments whose note-ons are its hits), then the section
    start (tick 0 of a row that begins a section)."""
    parts = {part.channel: part for part in parts}
    first = SYNC_FRAMES[0] * SAMPLES_PER_FRAME // SAMPLES_PER_ROW
    last = min(SYNC_FRAMES[1] * SAMPLES_PER_FRAME // SAMPLES_PER_ROW, row_count - 1)
    rows = []
    for row in range(first, last + 1):
        masks = [lane_hits(parts[channel].rows[row][1], instruments)
                 for _, channel, instruments in lanes]
        masks.append(1 if row in sections else 0)
        rows.append((row, masks))
    return rows


def sync_table(parts, lanes, sections, progression):
    """The generated lines of the shader, markers included."""
    rows = sync_rows(parts, lanes, sections, len(progression))
    names = [name for name, _, _ in lanes] + ['section start']
    lines = [SYNC_BEGIN,
             f'// Song rows {rows[0][0]}-{rows[-1][0]}, which frames {SYNC_FRAMES[0]}-{SYNC_FRAMES[1]} show'
             f' (frame n at sample n * {SAMPLES_PER_FRAME}).',
             f'// A row is {TICKS_PER_ROW} ticks of {SAMPLES_PER_TICK} samples; per row one mask per lane,'
             f' bit t set where a hit',
             f'// begins on tick t. Lanes: {", ".join(names)}.',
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
                         for mask in masks[:len(lanes)])
        section = f' | {sections[row]}' if row in sections else ''
        lines.append(f'    {entry}  // {row} {progression[row]:<3} {ticks}{section}')
    lines += [');', SYNC_END]
    return lines


def write_sync_table(shader, table):
    """Replaces the lines from SYNC_BEGIN to SYNC_END in `shader` by `table` (sync_table's
    lines); the file is left untouched when they already read so."""
    text = shader.read_text()
    lines = text.split('\n')
    try:
        begin, end = lines.index(SYNC_BEGIN), lines.index(SYNC_END)
    except ValueError:
        raise ValueError(f'{shader} lacks the marker lines "{SYNC_BEGIN}" and "{SYNC_END}"') from None
    updated = '\n'.join(lines[:begin] + table + lines[end + 1:])
    if updated != text:
        shader.write_text(updated)
