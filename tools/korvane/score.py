"""The soundtrack's score: the instruments, the chords, each channel's part row by row, and
the sections. Only music here; tools/compose_korvane.py writes the song files from it (the way
the parts are written is described in notation.py).

Every voice plays flat by its own rule (pitch.py), so the score picks keys, octaves and
voicings where voices that sound together err alike; the script reports how far apart they
are after writing.
"""

from show_numbers import TICKS_PER_ROW

from .notation import HOLD, OFF, DrumLanes, Instrument, Part, figure, seq

# Instruments per channel. Levels are chosen so that the loudest moment of all five voices
# together stays well inside full scale: the noise's rare peaks reach about 4.6 standard
# deviations (320 x its volume).

MUTE = Instrument(1.0, 0.0, 0.0)   # only for silencing a voice that has never played

KITS = {
    0: {  # square: bass
        'b': Instrument(0.08, 0.0, 0.03),
        'bq': Instrument(0.06, 0.0, 0.05),   # quieter, for the bare start of scene 2
        'bc': Instrument(0.10, 0.0, 0.03),   # the climax
        'bl': Instrument(0.08, 0.0, 0.90),   # the last chord, ringing to the end
        'bs': Instrument(0.07, 0.25, 0.3),   # soft swell for the intro
        'm': MUTE,
    },
    1: {  # saw: lead
        'l': Instrument(0.13, 0.004, 0.06),
        'ls': Instrument(0.10, 0.004, 0.06),  # softer, for the bare start of scene 2
        'lc': Instrument(0.16, 0.004, 0.06),  # the climax, a little louder
        'lf': Instrument(0.15, 0.004, 0.90),  # the last chord, ringing to the end
        'm': MUTE,
    },
    2: {  # triangle: pad, and the kick
        'p': Instrument(0.13, 0.06, 0.05),    # pad between kicks
        'pc': Instrument(0.17, 0.06, 0.05),   # the climax's pad
        'ps': Instrument(0.13, 0.6, 0.5),     # slow swell of the intro
        'pf': Instrument(0.13, 0.01, 0.72),    # the last chord, ringing to the end
        'k': Instrument(0.30, 0.002, 0.04),   # kick: a falling low thump
        'kl': Instrument(0.20, 0.002, 0.04),  # lighter kick for the build-up
        'n': Instrument(0.16, 0.002, 0.05),    # the snare's tone: a short falling knock
        'm': MUTE,
    },
    3: {  # noise: drums
        # The noise is white whatever the pitch: hats and snare differ in level and length.
        # A hat is one quiet tick cut short; the snare a loud crack, a body that rings for a
        # fifth of a second, and a tone on the triangle (n) where the kick leaves room.
        'h': Instrument(0.00026, 0.0, 0.012),  # closed hat
        'q': Instrument(0.00016, 0.0, 0.010),  # quiet closed hat between the beats
        'o': Instrument(0.00024, 0.0, 0.12),  # open hat
        'g': Instrument(0.00040, 0.0, 0.05),  # ghost snare
        's': Instrument(0.00100, 0.0, 0.03),  # snare: crack, then a quieter body
        't': Instrument(0.00055, 0.0, 0.20),
        'c': Instrument(0.00070, 0.0, 0.9),   # crash
        'cf': Instrument(0.00070, 0.0, 0.9),  # crash on the last chord, ringing to the end
        'w': Instrument(0.00060, 1.9, 0.05),  # swell under the burning picture
        'm': MUTE,
        # snare roll of the last scene-1 row, getting louder
        **{f'r{i}': Instrument(0.0002 + 0.00004 * i, 0.0, 0.03) for i in range(16)},
    },
    4: {  # saw: arpeggio and second voice
        'a': Instrument(0.055, 0.002, 0.04),
        'as': Instrument(0.045, 0.01, 0.04),  # softer, intro
        'v': Instrument(0.075, 0.004, 0.06),  # second voice under the lead
        'ac': Instrument(0.065, 0.002, 0.04),  # the climax's arpeggios
        'af': Instrument(0.060, 0.004, 0.90),  # the last chord, ringing to the end
        'm': MUTE,
    },
}

DRUM_LANES = {'hat': 'h', 'open': 'o', 'snare': 's', 'crash': 'c', 'swell': 'w', 'last': 'cf'}
# Ticks from a hit to its note-off; the snare steps down to a quieter body for its second tick.
drums = DrumLanes(DRUM_LANES, tails={'h': 1, 'q': 1, 'o': 2, 'g': 1, 's': 2, 'c': 1, 'cf': 1, 'w': 16},
                  second={'s': 't'})


def kick_pad(kicks, pads, kick='k', snares=None, pad_inst='p'):
    """Triangle: a kick (two falling pitches, then its release) at every 'x' of `kicks`;
    between kicks the pad note of `pads` (one pitch per kick, or one for all) swells in and
    is let go one tick before the next kick, so the pad breathes with the groove. At every
    'x' of `snares` the snare's tone knocks for two ticks (D3 falling to B2) over whatever
    plays there."""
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
            cells[tick + 3] = f'{pad}/{pad_inst}'
            cells[nxt - 1] = OFF
    for tick, hit in enumerate(snares or ''):
        if hit == 'x':
            cells[tick:tick + 2] = ['D3/n', '~B2/n'][:TICKS_PER_ROW - tick]
            if tick + 2 < TICKS_PER_ROW and cells[tick + 2] in (HOLD, OFF):
                cells[tick + 2] = OFF   # a kick that follows at once is left as it is
    return cells


# Harmony: the piece is in F# minor. The key is chosen for the saws: in it the lead's most
# frequent notes (A4, B4, C#5, F#4, G#4) all play 10 to 14 cents flat, so the other voices
# can sit there with them (see PAD_TONES and ARP_ROOTS).

INTRO = ['F#m', 'F#m', 'D', 'D', 'A', 'A', 'E', 'E', 'F#m', 'D', 'A', 'E', 'Bm', 'D', 'C#', 'C#']
# The loop of four chords opens scene 2 and scene 3; the second phrase of each leaves it.
DROP = ['F#m', 'D', 'A', 'E', 'Bm', 'C#m', 'D', 'E', 'D', 'E', 'C#m', 'F#m', 'D', 'E', 'C#', 'C#']
CLIMAX = ['F#m', 'D', 'A', 'E', 'D', 'E', 'C#m', 'F#m', 'Bm', 'F#m', 'D', 'E', 'D', 'E', 'C#', 'F#m']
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
    'F#m': 'F#3', 'D': 'D4', 'A': 'A3', 'E': 'E3', 'Bm': 'B3', 'C#m': 'C#3', 'C#': 'C#3',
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
    # the band breaks off half-way: the snare roll alone leads into scene 2
    part.add('drive C# break', figure('C#', '0 - 0 - 3 - 3 - -:8', 'F#1'), 'b')
    # scene 2: plain roots, then the groove
    for chord in DROP[:4]:
        part.add(f'roots {chord}', figure(chord, '0:3 - -:6 0:5 -', 'F#1'), 'bq')
    groove = '0:3 - 0 - 3 - 0:2 - 0 2 - 3 -'
    for i, chord in enumerate(DROP[4:15]):
        part.add(f'groove {chord}', figure(chord, groove, 'F#1'), 'bq' if i < 4 else 'b')
    # the fill, then a stop of half a row before the climax
    part.add('fill C# stop', figure('C#', '0 - 3 - 2 - 0 - -:8', 'F#1'), 'b')
    # scene 3: busier octaves
    climax = '0 - 3 - 0 - 3 0 - 0 3 - 0 - 2 -'
    for chord in CLIMAX[:15]:
        part.add(f'climax {chord}', figure(chord, climax, 'F#1'), 'bc')
    part.add('last chord', seq('F#2/bl -:15'), 'b')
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
        'E#4:2 G#4:2 C#5:4 -:8',
    ]
    for i, row in enumerate(intro):
        part.add(f'intro {8 + i} {INTRO[8 + i]}', seq(row), 'l')
    # scene 2: the theme, call (F#m D) and response (A E), then a B phrase
    theme = [
        'F#4:2 A4:2 C#5:4 B4:2 A4:2 B4:2 C#5:2',
        'A4:6 F#4:2 A4:4 -:4',
        'E4:2 A4:2 C#5:4 B4:2 A4:2 G#4:2 A4:2',
        'B4:8 G#4:4 -:4',
        'B4:4 F#4:2 B4:2 C#5:4 B4:2 A4:2',
        'G#4:6 E4:2 G#4:2 B4:2 C#5:4',
        'A4:2 F#4:2 A4:2 B4:2 A4:4 F#4:4',
        'G#4:6 E4:2 G#4:2 B4:4 -:2',
        'A4:4 F#4:4 A4:2 B4:2 C#5:4',
        'B4:4 G#4:4 B4:2 C#5:2 E5:4',
        'C#5:4 G#4:2 C#5:2 E5:2 G#5:2 E5:2 C#5:2',
        'F#5:2 C#5:2 A4:2 F#4:2 C#5:6 -:2',
        'D5:4 C#5:2 A4:2 F#4:4 A4:4',
        'B4:4 G#4:2 E4:2 G#4:4 B4:4',
        'C#5:4 E#4:2 G#4:2 C#5:4 B4:2 G#4:2',
        'E#4:6 -:10',
    ]
    for i, row in enumerate(theme):
        part.add(f'theme {16 + i} {DROP[i]}', seq(row), 'ls' if i < 4 else 'l')
    # scene 3: the theme an octave up where it sits well, then the climax phrase
    climax = [
        'C#5:2 F#5:2 C#5:2 A4:2 B4:2 A4:2 B4:2 C#5:2',
        'A4:6 F#4:2 A4:2 C#5:2 D5:4',
        'E5:2 C#5:2 A4:2 C#5:2 B4:2 A4:2 G#4:2 A4:2',
        'B4:6 G#4:2 E4:2 G#4:2 B4:4',
        'F#5:4 C#5:2 A4:2 F#4:2 A4:2 B4:2 A4:2',
        'G#4:2 B4:2 C#5:4 B4:2 G#4:2 B4:2 C#5:2',
        'C#5:4 G#4:2 C#5:2 E5:4 C#5:2 B4:2',
        'F#5:2 C#5:2 A4:2 F#4:2 C#5:6 B4:2',
        'B4:2 D5:2 F#5:2 D5:2 B4:4 D5:4',
        'C#5:6 A4:2 F#4:4 A4:4',
        'D5:4 F#5:4 E5:2 D5:2 C#5:2 A4:2',
        'B4:4 E5:4 G#4:4 B4:4',
        'A4:4 D5:4 C#5:6 A4:2',
        'B4:4 G#4:4 B4:4 E4:4',
        'C#5:4 E#4:2 G#4:2 B4:4 G#4:2 E#4:2',
        'C#5/lf -:15',
    ]
    for i, row in enumerate(climax):
        part.add(f'climax {32 + i} {CLIMAX[i]}', seq(row), 'lc')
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
    part.add('kick build C# break', kick_pad('x...x...x.......', None, 'kl'), 'p')
    # scene 2: kick and the snare's tone alone, then the pad breathes between the kicks
    backbeat = '........x.......'
    part.add('plain kick', kick_pad('x.........x.....', None, snares=backbeat), 'p', 6)
    for i, chord in enumerate(DROP[6:15]):
        first, second = PAD_TONES[chord]
        kicks = 'x.....x...x.....' if i % 2 == 0 else 'x.........x.....'
        pads = [first, None, second] if i % 2 == 0 else [first, second]
        part.add(f'groove {chord} {"a" if i % 2 == 0 else "b"}',
                 kick_pad(kicks, pads, snares=backbeat), 'p')
    part.add('fill C# stop', kick_pad('x.....x.........', None), 'p')
    # scene 3: a kick on every half-time beat and a push before the snare
    for chord in CLIMAX[:15]:
        first, second = PAD_TONES[chord]
        part.add(f'beat {chord}', kick_pad('x.....x.x.......', [first, None, second], pad_inst='pc'),
                 'p')
    part.add('last chord', seq(f'E2/k A1/k - {PAD_TONES["F#m"][0]}/pf -:12'), 'p')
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
    backbeat = '........x.......'
    # scene 2 opens bare: crash, snare, a hat on the off-beats; the groove fills in by phrase
    part.add('bare crash', drums(snare=backbeat, crash='x' + '.' * 15), 'h')
    part.add('bare', drums(hat='....x.......x...', open='..............o.', snare=backbeat), 'h', 3)
    hats = 'x...x...x...x...'
    for i in range(4):
        part.add('groove', drums(hat=hats, open='..............o.', snare=backbeat), 'h')
    for i in range(6):
        if i % 4 == 2:
            part.add('groove 8 ghost', drums(hat='x.q.x.q.x.q.x.q.', snare='........x..g..g.'), 'h')
        else:
            part.add('groove 8', drums(hat='x.q.x.q.x.q.x.q.', open='..............o.',
                                       snare=backbeat), 'h')
    part.add('fill 8ths', drums(hat='x...x...........', snare='........x...x.x.'), 'h')
    # ...and stops: half a row of silence before the climax
    part.add('fill stop', drums(hat='x.x.............', snare='....x.x.........'), 'h')
    eighths = 'x.q.x.q.x.q.x.q.'
    part.add('climax crash', drums(hat='..q.x.q.x.q.x.q.', snare=backbeat, crash='x' + '.' * 15), 'h')
    for i in range(14):
        if i % 4 == 2:
            part.add('climax fill', drums(hat=eighths, snare='........x..gx.x.'), 'h')
        elif i % 4 == 3:
            part.add('climax open', drums(hat=eighths, open='......o.......o.', snare=backbeat), 'h')
        else:
            part.add('climax', drums(hat=eighths, open='..............o.', snare=backbeat), 'h')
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
    part.add('collapse C#', figure('C#', '0 1 2 3 4 5 6 7 -:8', 'C#3'), 'a')
    # scene 2: silent for a phrase, soft eighths, then the climbing figure
    part.add('rest', REST, 'a', 4)
    for chord in DROP[4:8]:
        part.add(f'soft {chord}', arpeggio(chord, '0 - 2 - 3 - 2 - 4 - 3 - 2 - 1 -', 'as'), 'as')
    for chord in DROP[8:15]:
        part.add(f'arp {chord}', arpeggio(chord, '0 - 2 - 3 - 2 - 4 - 3 - 2 - 1 -'), 'a')
    part.add('fill C# stop', arpeggio('C#', '3 2 1 0 3 2 1 0 -:8'), 'a')
    # scene 3: a second voice a third/sixth under the lead, then arpeggios for the ending
    second = [
        'A4:2 C#5:2 A4:2 F#4:2 G#4:2 F#4:2 G#4:2 A4:2',
        'F#4:6 D4:2 F#4:2 A4:2 A4:4',
        'C#5:2 A4:2 E4:2 A4:2 G#4:2 E4:2 E4:2 E4:2',
        'G#4:6 E4:2 B3:2 E4:2 G#4:4',
        'A4:4 F#4:2 D4:2 D4:2 F#4:2 F#4:2 F#4:2',
        'E4:2 G#4:2 B4:4 G#4:2 E4:2 G#4:2 A4:2',
        'G#4:4 E4:2 G#4:2 C#5:4 G#4:2 G#4:2',
        'C#5:2 A4:2 F#4:2 C#4:2 A4:6 G#4:2',
    ]
    for i, row in enumerate(second):
        part.add(f'second {32 + i} {CLIMAX[i]}', seq(row), 'v')
    for chord in CLIMAX[8:15]:
        part.add(f'arp up {chord}', arpeggio(chord, '0 1 2 3 4 5 4 3 2 1 0 1 2 3 4 5'), 'ac')
    part.add('last chord', seq('A4/af -:15'), 'a')
    return part


PARTS = [bass_part, lead_part, pad_part, drum_part, arp_part]

SECTIONS = {0: 'scene 1: metaballs, the intro builds',
            8: 'lead and hats enter',
            10: 'the picture burns',
            14: 'dominant: build up',
            15: 'the picture falls into pixels',
            16: 'scene 2: Life, bare drums and bass',
            24: 'the groove in full',
            31: 'fill, then a stop',
            32: 'scene 3: torus, the climax',
            40: 'climax phrase',
            47: 'last chord, ringing to the end'}


# The lanes of the sync table that the pictures of scenes 2 and 3 follow: name, channel and the
# kit instruments whose note-ons are its hits.
SYNC_LANES = (('kick', 2, ('k', 'kl')), ('snare', 3, ('s',)), ('crash', 3, ('c', 'cf')))
