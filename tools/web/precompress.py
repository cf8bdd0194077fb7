#!/usr/bin/env python3
"""Writes a gzip and a brotli copy beside each file of a site folder (NAME.gz, NAME.br), for a
server that sends the packed copy to a browser that accepts it (tools/web/serve.py does).

    precompress.py SITE_DIR

A copy is remade only when its file is newer; files that are packed already (pictures in PNG,
WOFF2 fonts) get none, nor does a file whose copy would not be smaller. Copies whose file is
gone are removed.
"""

import gzip
import os
import sys

import brotli

PACKED_ALREADY = {'.png', '.woff2', '.gz', '.br'}
KINDS = {
    '.gz': lambda data: gzip.compress(data, compresslevel=9, mtime=0),
    '.br': lambda data: brotli.compress(data, quality=11),
}


def main(site):
    made = 0
    for folder, _, names in os.walk(site):
        for name in names:
            path = os.path.join(folder, name)
            ext = os.path.splitext(name)[1]
            if ext in ('.gz', '.br'):
                if not os.path.exists(path[: -len(ext)]):
                    os.remove(path)
                continue
            if ext in PACKED_ALREADY:
                continue
            data = None
            for suffix, pack in KINDS.items():
                copy = path + suffix
                if os.path.exists(copy) and os.path.getmtime(copy) >= os.path.getmtime(path):
                    continue
                if data is None:
                    with open(path, 'rb') as f:
                        data = f.read()
                packed = pack(data)
                if len(packed) >= len(data):
                    if os.path.exists(copy):
                        os.remove(copy)
                    continue
                with open(copy + '.new', 'wb') as f:
                    f.write(packed)
                os.replace(copy + '.new', copy)
                made += 1
    return made


if __name__ == '__main__':
    if len(sys.argv) != 2:
        sys.exit('usage: precompress.py SITE_DIR')
    main(sys.argv[1])
