#!/usr/bin/env python3
"""Writes res/korvane.sng and res/korvane.pat from the score in tools/korvane/score.py.

The score (tools/korvane/score.py) holds only the music; beside it in tools/korvane/ lie the
way it is written (notation.py), the compiler to the song format (songfile.py), the pitch each
oscillator really plays (pitch.py), the tuning figure (tuning.py) and the sync table of
src/VS_Life.glsl (sync.py): the drum hits and section starts that the pictures of scenes 2
and 3 follow. After writing, the script reports how far apart the pitched voices that sound
together are (the tuning figure).

Usage: compose_korvane.py [--out DIR] [--shaders DIR]
           (defaults: the res/ and src/ folders beside this script's tools/)
       compose_korvane.py --pitch-table (prints each note's pitch per oscillator; writes nothing)
"""

import argparse
import pathlib
import sys

sys.dont_write_bytecode = True   # run from the source tree, it leaves no __pycache__ in tools/

from korvane import score  # noqa: E402
from korvane.pitch import pitch_table  # noqa: E402
from korvane.songfile import build  # noqa: E402
from korvane.sync import SYNC_SHADER, sync_table, write_sync_table  # noqa: E402
from korvane.tuning import tuning_figure  # noqa: E402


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
    parts = [make() for make in score.PARTS]
    song, patterns = build(parts, score.KITS, score.PROGRESSION, score.SECTIONS)
    args.out.mkdir(parents=True, exist_ok=True)
    (args.out / 'korvane.sng').write_text(song)
    (args.out / 'korvane.pat').write_text(patterns)
    table = sync_table(parts, score.SYNC_LANES, score.SECTIONS, score.PROGRESSION)
    try:
        write_sync_table(args.shaders / SYNC_SHADER, table)
    except (OSError, ValueError) as error:
        sys.exit(f'compose_korvane.py: the sync table was not written: {error}')
    print(tuning_figure(parts, score.KITS, len(score.PROGRESSION)).report())
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
