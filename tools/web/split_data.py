#!/usr/bin/env python3
"""Splits the game's data folder for the page: what the module's data package holds (the scenes,
the templates, and the pictures of the scene a first visit shows first), and the rest of the
pictures as one JSON file ({"NAME": "<svg ...>", ...}) the page fetches after its first frame,
so that a first visit downloads only what that frame needs before it.

    split_data.py DATA_DIR FIRST_SCENE_JSON PACKAGE_DIR REST_JSON

PACKAGE_DIR is made a copy of DATA_DIR without those pictures (files are rewritten only when
they changed, and files no longer in DATA_DIR removed, so that the module is linked again only
when its data changed).
"""

import json
import os
import sys


def write_if_changed(path, data):
    try:
        with open(path, 'rb') as f:
            if f.read() == data:
                return
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + '.new', 'wb') as f:
        f.write(data)
    os.replace(path + '.new', path)


def main(data_dir, first_scene_json, package_dir, rest_json):
    with open(first_scene_json, encoding='utf-8') as f:
        first = {name for name, *_ in json.load(f)['pictures']}
    kept = set()
    rest = {}
    for folder, _, names in os.walk(data_dir):
        for name in sorted(names):
            source = os.path.join(folder, name)
            relative = os.path.relpath(source, data_dir)
            with open(source, 'rb') as f:
                data = f.read()
            stem, ext = os.path.splitext(name)
            if os.path.dirname(relative) == 'art' and ext == '.svg' and stem not in first:
                rest[stem] = data.decode('utf-8')
                continue
            kept.add(relative)
            write_if_changed(os.path.join(package_dir, relative), data)
    for folder, _, names in os.walk(package_dir):
        for name in names:
            path = os.path.join(folder, name)
            if os.path.relpath(path, package_dir) not in kept:
                os.remove(path)
    text = json.dumps(dict(sorted(rest.items())), ensure_ascii=False, separators=(',', ':'))
    write_if_changed(rest_json, text.encode('utf-8'))


if __name__ == '__main__':
    if len(sys.argv) != 5:
        sys.exit('usage: split_data.py DATA_DIR FIRST_SCENE_JSON PACKAGE_DIR REST_JSON')
    main(*sys.argv[1:])
