#!/usr/bin/env python3
"""Turns the desktop's GLSL 3.30 core shaders into GLSL ES 3.00 for WebGL2.

    glsl_es.py IN OUT          convert one file (a .glsl file, or a C++ header whose raw strings
                               hold shader sources: the changes are all line-local)
    glsl_es.py --extract IN DIR
                               write each raw string R"(...)" of IN, converted, to DIR/IN-N.glsl
                               (for checking the built-in program with glslangValidator)

The desktop sources stay the one place where the shaders are written; the browser gets this
copy, made at build time.
"""

import pathlib
import re
import sys

# ES needs default precisions; highp everywhere keeps the desktop's single-precision results.
# They share the version line's successor so that compiler messages are off by one line only.
ES_HEADER = "#version 300 es\nprecision highp float; precision highp int; precision highp sampler2D;"

# At the start of a line, or of a raw string in a C++ header.
VERSION_LINE = re.compile(r'^((?:.*R"\()?)#version 330 core[ \t]*$', re.MULTILINE)
# Not in ES 3.00. Every noperspective varying belongs to a full-screen quad whose w is 1, where
# perspective-correct interpolation gives the same values.
NOPERSPECTIVE = re.compile(r"\bnoperspective\s+")
# ES 3.00 has no uniform initialisers; the programs set each such uniform before every draw.
UNIFORM_INITIALISER = re.compile(r"^(\s*uniform\s+\w+\s+\w+)\s*=\s*[^;]+;", re.MULTILINE)
RAW_STRING = re.compile(r'R"\((.*?)\)"', re.DOTALL)


def to_es(text: str) -> str:
    text, versions = VERSION_LINE.subn(lambda line: line.group(1) + ES_HEADER, text)
    if versions == 0:
        raise ValueError("no '#version 330 core' line")
    text = NOPERSPECTIVE.sub("", text)
    return UNIFORM_INITIALISER.sub(r"\1;", text)


def main(argv: list[str]) -> int:
    if len(argv) == 4 and argv[1] == "--extract":
        source = pathlib.Path(argv[2])
        folder = pathlib.Path(argv[3])
        folder.mkdir(parents=True, exist_ok=True)
        for index, body in enumerate(RAW_STRING.findall(source.read_text())):
            (folder / f"{source.stem}-{index}.glsl").write_text(to_es(body))
        return 0
    if len(argv) == 3:
        source = pathlib.Path(argv[1])
        try:
            converted = to_es(source.read_text())
        except ValueError as error:
            print(f"{source}: {error}", file=sys.stderr)
            return 1
        pathlib.Path(argv[2]).write_text(converted)
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
