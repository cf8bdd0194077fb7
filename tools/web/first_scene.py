#!/usr/bin/env python3
"""Writes first_scene.js for the page: the scene a first visit shows first and its pictures
(the JSON wr-first-scene prints), with where each picture's SVG file lies in the data package
(from the package's file list in the module's glue), so that the page can prepare those
pictures from the data as soon as it arrives, before the module has.

    first_scene.py FIRST_SCENE_JSON GLUE_JS OUT_JS
"""

import json
import sys

ART = '/data/art/'


def package_files(glue):
    """The data package's files as {path: [start, end]}, from the glue's loadPackage call."""
    at = glue.find('loadPackage({"files":')
    if at < 0:
        raise SystemExit('first_scene.py: the glue holds no data package file list')
    meta, _ = json.JSONDecoder().raw_decode(glue, at + len('loadPackage('))
    return {f['filename']: [f['start'], f['end']] for f in meta['files']}


def main(first_scene_json, glue_js, out_js):
    with open(first_scene_json, encoding='utf-8') as f:
        first = json.load(f)
    with open(glue_js, encoding='utf-8') as f:
        files = package_files(f.read())
    ranges = {}
    for name, *_ in first['pictures']:
        path = ART + name + '.svg'
        if path in files:  # a missing picture is left to the module to report
            ranges[name] = files[path]
    table = {'scene': first['scene'], 'pictures': first['pictures'], 'files': ranges}
    text = ('// Written by the build: the scene a first visit shows first, its pictures in logical pixels\n'
            '// (name, width, height, r, g, b) and where their SVG files lie in whisker-run.data.\n'
            'export const FIRST_SCENE = ' + json.dumps(table, separators=(',', ':')) + ';\n')
    try:
        with open(out_js, encoding='utf-8') as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(out_js, 'w', encoding='utf-8') as f:
        f.write(text)


if __name__ == '__main__':
    if len(sys.argv) != 4:
        sys.exit('usage: first_scene.py FIRST_SCENE_JSON GLUE_JS OUT_JS')
    main(*sys.argv[1:])
