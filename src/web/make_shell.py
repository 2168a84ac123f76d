#!/usr/bin/env python3
"""Makes the page's shell for Emscripten (--shell-file) from shell.html: the page's script
(page.js) put inline, and the icons put in as data: URLs, so that the page stays one file that
loads nothing else.
    make_shell.py SHELL PAGE_SCRIPT FAVICON PREVIEW_IMAGE OUTPUT"""

import base64
import sys


def data_url(path):
    with open(path, 'rb') as image:
        return 'data:image/png;base64,' + base64.b64encode(image.read()).decode('ascii')


def main():
    shell, script, favicon, preview, output = sys.argv[1:]
    with open(shell, encoding='utf-8') as file:
        page = file.read()
    with open(script, encoding='utf-8') as file:
        code = file.read()
    for mark, text in (('@PAGE_SCRIPT@', code), ('@ICON_32@', data_url(favicon)), ('@OG_IMAGE@', data_url(preview))):
        if mark not in page:
            sys.exit(f'{shell}: no {mark} to replace')
        page = page.replace(mark, text)
    with open(output, 'w', encoding='utf-8') as file:
        file.write(page)


if __name__ == '__main__':
    main()
