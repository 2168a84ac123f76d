#!/usr/bin/env python3
"""Writes the GLSL that several shader files share into each of them.

A shader file stays complete on its own, as the programs read it; where it needs a block that
another file needs too, it holds the block between two marked lines:

    // shared block begin: NAME (src/shared-glsl/NAME.glsl; written by tools/write_shader_blocks.py)
    ...
    // shared block end: NAME

and this script writes src/shared-glsl/NAME.glsl between them. Edit the block there and run the
script, never the copies.

Usage: write_shader_blocks.py [--check] [--shaders DIR]
  --check     write nothing; list the files whose blocks differ from their sources (exit 1)
  --shaders   the folder of shader files (default: src/ beside this script's tools/)
"""

import argparse
import pathlib
import re
import sys

BEGIN = re.compile(r'^// shared block begin: ([\w-]+)\b.*$', re.M)
END = '// shared block end: {name}'


def begin_line(name):
    return (f'// shared block begin: {name} (src/shared-glsl/{name}.glsl; '
            f'written by tools/write_shader_blocks.py)')


def with_blocks(text, blocks, path):
    """The shader text with every marked block written anew from `blocks`."""
    out = []
    position = 0
    for begin in BEGIN.finditer(text):
        if begin.start() < position:
            continue
        name = begin.group(1)
        if name not in blocks:
            raise SystemExit(f'{path}: no shared block "{name}" in src/shared-glsl/')
        end = text.find(END.format(name=name), begin.end())
        if end < 0:
            raise SystemExit(f'{path}: shared block "{name}" has no end line')
        out.append(text[position:begin.start()])
        out.append(begin_line(name) + '\n' + blocks[name])
        position = end
    out.append(text[position:])
    return ''.join(out)


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(description='Writes the shared GLSL blocks into the shader files.')
    parser.add_argument('--check', action='store_true')
    parser.add_argument('--shaders', type=pathlib.Path, default=root / 'src')
    arguments = parser.parse_args()
    blocks = {path.stem: path.read_text() for path in sorted((arguments.shaders / 'shared-glsl').glob('*.glsl'))}
    differing = []
    for path in sorted(arguments.shaders.glob('*.glsl')):
        text = path.read_text()
        written = with_blocks(text, blocks, path)
        if written == text:
            continue
        differing.append(path)
        if not arguments.check:
            path.write_text(written)
    if arguments.check and differing:
        for path in differing:
            print(f'{path}: a shared block differs from src/shared-glsl/ (run tools/write_shader_blocks.py)')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
