#!/usr/bin/env python3
"""Puts the page's scripts into one module, so that a first visit asks for one script where it
would ask for fifteen: over a slow link each request costs a round trip, and the browser's six
connections to the host are better kept for the game's module and data.

    bundle.py SITE_DIR OUTPUT ENTRY...

Each ENTRY (a module in SITE_DIR: the first runs first) is followed through its imports
(`import { A, B } from './name.js';`, the only form the page uses). Every module keeps its
own scope: its body runs in a function that returns what it exports, in the order a browser
would run the modules, each once. Lines that are only a comment, and empty lines, are left
out (a third less to download); a module with a template literal over several lines is kept
whole. The modules bundled are removed from SITE_DIR, with their packed copies; their names
are printed, one a line.
"""

import os
import re
import sys

IMPORT = re.compile(r"^import\s*\{([^}]*)\}\s*from\s*'\./([\w.-]+\.js)';[ \t]*$", re.M)
EXPORT = re.compile(r'^export\s+(?=(?:async\s+)?(?:function\*?|class|const|let|var)\b)', re.M)
DECLARED = re.compile(r'(?:async\s+)?(?:function\*?|class|const|let|var)\s+([A-Za-z_$][\w$]*)')


def without_comment_lines(text):
    """`text` without its lines that hold only a // comment or nothing, unless a template literal
    may span lines (a line with an odd number of backticks), where such a line may be text."""
    lines = text.split('\n')
    if any(line.count('`') % 2 for line in lines):
        return text
    return '\n'.join(line for line in lines if line.strip() and not line.lstrip().startswith('//'))


def scope_name(name):
    return '$' + re.sub(r'\W', '_', name[: -len('.js')])


def main(site, output, entries):
    order = []  # module names, each after the ones it imports
    seen = set()
    texts = {}

    def visit(name, chain):
        if name in chain:
            sys.exit(f'bundle.py: {name} imports itself through {" -> ".join(chain)}')
        if name in seen:
            return
        with open(os.path.join(site, name), encoding='utf-8') as f:
            text = f.read()
        if re.search(r'^\s*export\s+(default|\{|\*)', text, re.M) or re.search(r'\bimport\s*\(', text):
            sys.exit(f'bundle.py: {name} uses a form of import or export the bundle does not take')
        texts[name] = text
        for m in IMPORT.finditer(text):
            visit(m.group(2), chain + [name])
        seen.add(name)
        order.append(name)

    for entry in entries:
        visit(entry, [])

    parts = ['// Written by the build (tools/web/bundle.py): the page\'s scripts in one module.\n']
    for name in order:
        text = texts[name]
        exported = []
        for m in EXPORT.finditer(text):
            d = DECLARED.match(text, m.end())
            if not d:
                sys.exit(f'bundle.py: {name}: cannot tell what is exported at offset {m.start()}')
            exported.append(d.group(1))

        def imported(m):
            names = ', '.join(n.strip() for n in m.group(1).split(',') if n.strip())
            return f'const {{ {names} }} = {scope_name(m.group(2))};'

        body = without_comment_lines(EXPORT.sub('', IMPORT.sub(imported, text)))
        if IMPORT.search(body) or re.search(r'^\s*(import|export)\b', body, re.M):
            sys.exit(f'bundle.py: {name} has an import or export the bundle does not take')
        parts.append(f'\n// {name}\nconst {scope_name(name)} = (() => {{\n{body.rstrip()}\n'
                     f'return {{ {", ".join(exported)} }};\n}})();\n')
    text = ''.join(parts)
    if not os.path.exists(output) or open(output, encoding='utf-8').read() != text:
        with open(output + '.new', 'w', encoding='utf-8') as f:
            f.write(text)
        os.replace(output + '.new', output)
    for name in order:
        for path in (name, name + '.gz', name + '.br'):
            full = os.path.join(site, path)
            if os.path.exists(full):
                os.remove(full)
        print(name)


if __name__ == '__main__':
    if len(sys.argv) < 4:
        sys.exit('usage: bundle.py SITE_DIR OUTPUT ENTRY...')
    main(sys.argv[1], sys.argv[2], sys.argv[3:])
