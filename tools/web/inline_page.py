#!/usr/bin/env python3
"""Puts what the first frame needs, but the module itself, into index.html, at the end of its
body: the module's data package (whisker-run.data, all text: scenes, templates and the first
scene's pictures), the font (base64), the module's glue (whisker-run.js) and the page's bundle
(page.js). Over a slow link the page arrives alone, and the link then idles until the
downloads it starts answer, a round trip later: what is in the page comes in that idle time
instead of sharing the link with the module's download.

    inline_page.py PAGE_IN SITE_DIR

Writes SITE_DIR/index.html (only when it changed) from PAGE_IN, which names these files as
the build expects (a preload link each for the data and the font, a script tag each for the
glue and the bundle); page.js is removed from SITE_DIR, with its packed copies (the other
files stay, for a page that cannot read them from itself). Text that cannot go into a page
as it is ("<script" or "</script", a carriage return or NUL the parser would change, bytes
that are not UTF-8) stops the build.
"""

import base64
import os
import re
import sys

TAGS = [
    '<link rel="preload" href="whisker-run.data" as="fetch" crossorigin>',
    '<link rel="preload" href="fonts/game.woff2" as="font" type="font/woff2" crossorigin>',
    '<script src="whisker-run.js" defer></script>',
    '<script type="module" src="page.js"></script>',
]


def page_text(path, text):
    # In a script element only "</script" ends the text, but after "<!--" a "<script" would
    # keep the next "</script" from ending it: neither may appear.
    if re.search(r'</?script', text, re.I) or '\r' in text or '\0' in text:
        sys.exit(f'inline_page.py: {path} holds text that cannot go into the page as it is')
    return text


def read_text(path):
    with open(path, 'rb') as f:
        data = f.read()
    try:
        return page_text(path, data.decode('utf-8'))
    except UnicodeDecodeError:
        sys.exit(f'inline_page.py: {path} is not UTF-8 text')


def main(page_in, site):
    with open(page_in, encoding='utf-8') as f:
        html = f.read()
    if any(tag not in html for tag in TAGS) or html.count('</body>') != 1:
        sys.exit('inline_page.py: index.html does not name its files as the build expects')
    for tag in TAGS:
        html = html.replace(tag + '\n', '')
    data = read_text(os.path.join(site, 'whisker-run.data'))
    with open(os.path.join(site, 'fonts', 'game.woff2'), 'rb') as f:
        font = base64.b64encode(f.read()).decode('ascii')
    glue = read_text(os.path.join(site, 'whisker-run.js'))
    page = read_text(os.path.join(site, 'page.js'))
    html = html.replace('</body>', (
        f'<script type="application/octet-stream" id="wr-data">{data}</script>\n'
        f'<script type="application/octet-stream" id="wr-font">{font}</script>\n'
        f'<script>\n{glue.rstrip()}\n</script>\n'
        f'<script type="module">\n{page.rstrip()}\n</script>\n</body>'))
    out = os.path.join(site, 'index.html')
    if not os.path.exists(out) or open(out, encoding='utf-8').read() != html:
        with open(out + '.new', 'w', encoding='utf-8') as f:
            f.write(html)
        os.replace(out + '.new', out)
    for name in ('page.js', 'page.js.gz', 'page.js.br'):
        if os.path.exists(os.path.join(site, name)):
            os.remove(os.path.join(site, name))


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit('usage: inline_page.py PAGE_IN SITE_DIR')
    main(*sys.argv[1:])
