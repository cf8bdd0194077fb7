"""Small SVG toolkit: write pictures with groups and transforms, write them out flat
(every transform baked into absolute path coordinates) so nanosvg draws them exactly."""
import math, re, xml.etree.ElementTree as ET

import os

# The game's art folder, beside this tool's folder: tools/artgen -> data/art.
ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'data', 'art')
INK = '#3a2630'
PRES = ['fill', 'stroke', 'stroke-width', 'stroke-linecap', 'stroke-linejoin', 'opacity',
        'fill-opacity', 'stroke-opacity', 'fill-rule']
INHERIT = ['fill', 'stroke', 'stroke-width', 'stroke-linecap', 'stroke-linejoin', 'fill-opacity',
           'stroke-opacity', 'fill-rule']

def mul(m, n):
    a, b, c, d, e, f = m; A, B, C, D, E, F = n
    return (a*A + c*B, b*A + d*B, a*C + c*D, b*C + d*D, a*E + c*F + e, b*E + d*F + f)

I = (1, 0, 0, 1, 0, 0)

def parse_transform(s):
    m = I
    for name, args in re.findall(r'(\w+)\s*\(([^)]*)\)', s or ''):
        v = [float(x) for x in re.split(r'[\s,]+', args.strip()) if x]
        if name == 'translate':
            t = (1, 0, 0, 1, v[0], v[1] if len(v) > 1 else 0)
        elif name == 'scale':
            t = (v[0], 0, 0, v[1] if len(v) > 1 else v[0], 0, 0)
        elif name == 'rotate':
            r = math.radians(v[0]); c, s_ = math.cos(r), math.sin(r)
            t = (c, s_, -s_, c, 0, 0)
            if len(v) == 3:
                t = mul(mul((1, 0, 0, 1, v[1], v[2]), t), (1, 0, 0, 1, -v[1], -v[2]))
        elif name == 'matrix':
            t = tuple(v)
        else:
            raise ValueError(name)
        m = mul(m, t)
    return m

def ap(m, p):
    return (m[0]*p[0] + m[2]*p[1] + m[4], m[1]*p[0] + m[3]*p[1] + m[5])

def parse_path(d):
    toks = re.findall(r'[MLQCZHVmlqczhv]|-?(?:\d+\.?\d*|\.\d+)(?:e-?\d+)?', d)
    segs = []; i = 0; cmd = None; cur = (0, 0); start = (0, 0)
    def num():
        nonlocal i
        v = float(toks[i]); i += 1; return v
    while i < len(toks):
        t = toks[i]
        if re.match(r'[A-Za-z]', t):
            cmd = t; i += 1
            if cmd in 'Zz':
                segs.append(('Z', [])); cur = start; continue
        n = {'M': 2, 'L': 2, 'Q': 4, 'C': 6, 'H': 1, 'V': 1}[cmd.upper()]
        v = [num() for _ in range(n)]
        rel = cmd.islower(); C = cmd.upper()
        if C == 'H':
            p = [(v[0] + (cur[0] if rel else 0), cur[1])]; C = 'L'
        elif C == 'V':
            p = [(cur[0], v[0] + (cur[1] if rel else 0))]; C = 'L'
        else:
            p = [(v[k] + (cur[0] if rel else 0), v[k+1] + (cur[1] if rel else 0)) for k in range(0, n, 2)]
        segs.append((C, p)); cur = p[-1]
        if C == 'M':
            start = cur; cmd = 'l' if rel else 'L'
    return segs

K = 0.5522847498

def ellipse_segs(cx, cy, rx, ry):
    k = K
    return [('M', [(cx + rx, cy)]),
            ('C', [(cx + rx, cy + k*ry), (cx + k*rx, cy + ry), (cx, cy + ry)]),
            ('C', [(cx - k*rx, cy + ry), (cx - rx, cy + k*ry), (cx - rx, cy)]),
            ('C', [(cx - rx, cy - k*ry), (cx - k*rx, cy - ry), (cx, cy - ry)]),
            ('C', [(cx + k*rx, cy - ry), (cx + rx, cy - k*ry), (cx + rx, cy)]), ('Z', [])]

def rect_segs(x, y, w, h, rx, ry):
    if rx <= 0 and ry <= 0:
        return [('M', [(x, y)]), ('L', [(x + w, y)]), ('L', [(x + w, y + h)]), ('L', [(x, y + h)]), ('Z', [])]
    rx = min(rx or ry, w/2); ry = min(ry or rx, h/2); k = 1 - K
    return [('M', [(x + rx, y)]), ('L', [(x + w - rx, y)]),
            ('C', [(x + w - rx*k, y), (x + w, y + ry*k), (x + w, y + ry)]), ('L', [(x + w, y + h - ry)]),
            ('C', [(x + w, y + h - ry*k), (x + w - rx*k, y + h), (x + w - rx, y + h)]), ('L', [(x + rx, y + h)]),
            ('C', [(x + rx*k, y + h), (x, y + h - ry*k), (x, y + h - ry)]), ('L', [(x, y + ry)]),
            ('C', [(x, y + ry*k), (x + rx*k, y), (x + rx, y)]), ('Z', [])]

def fmt(v):
    s = f'{v:.1f}'
    if s.endswith('.0'): s = s[:-2]
    return '0' if s == '-0' else s

def segs_d(segs, m):
    out = []
    for c, pts in segs:
        out.append(c + ' '.join(f'{fmt(x)} {fmt(y)}' for x, y in (ap(m, p) for p in pts)))
    return ' '.join(out).replace('Z ', 'Z ')

def el_segs(el):
    tag = el.tag.split('}')[-1]; g = lambda k, d=0: float(el.get(k, d))
    if tag == 'path': return parse_path(el.get('d'))
    if tag == 'ellipse': return ellipse_segs(g('cx'), g('cy'), g('rx'), g('ry'))
    if tag == 'circle': return ellipse_segs(g('cx'), g('cy'), g('r'), g('r'))
    if tag == 'rect': return rect_segs(g('x'), g('y'), g('width'), g('height'), g('rx'), g('ry'))
    if tag in ('polygon', 'polyline'):
        v = [float(x) for x in re.split(r'[\s,]+', el.get('points').strip())]
        pts = [(v[k], v[k+1]) for k in range(0, len(v), 2)]
        s = [('M', [pts[0]])] + [('L', [p]) for p in pts[1:]]
        return s + ([('Z', [])] if tag == 'polygon' else [])
    if tag == 'line':
        return [('M', [(g('x1'), g('y1'))]), ('L', [(g('x2'), g('y2'))])]
    raise ValueError(tag)

def flatten_el(el, m, inh, out):
    tag = el.tag.split('}')[-1]
    m = mul(m, parse_transform(el.get('transform')))
    if tag in ('g', 'svg'):
        inh2 = dict(inh)
        for k in INHERIT:
            if el.get(k) is not None: inh2[k] = el.get(k)
        gop = float(el.get('opacity', 1)) * float(inh.get('_op', 1))
        inh2['_op'] = gop
        for ch in el: flatten_el(ch, m, inh2, out)
        return
    if tag in ('title', 'desc', 'metadata'): return
    attrs = {k: v for k, v in inh.items() if not k.startswith('_')}
    for k in PRES:
        if el.get(k) is not None: attrs[k] = el.get(k)
    op = float(attrs.pop('opacity', 1)) * float(inh.get('_op', 1))
    sc = math.sqrt(abs(m[0]*m[3] - m[1]*m[2]))
    stroke = attrs.get('stroke')
    if stroke and stroke != 'none':
        attrs['stroke-width'] = fmt(float(attrs.get('stroke-width', 1)) * sc)
    else:
        attrs.pop('stroke-width', None); attrs.pop('stroke-linecap', None); attrs.pop('stroke-linejoin', None)
    s = f'<path d="{segs_d(el_segs(el), m)}"'
    for k in ['fill', 'fill-opacity', 'fill-rule', 'stroke', 'stroke-width', 'stroke-linecap', 'stroke-linejoin', 'stroke-opacity']:
        if k in attrs: s += f' {k}="{attrs[k]}"'
    if op < 0.999: s += f' opacity="{fmt(op) if op >= 0.1 else round(op, 2)}"'
    out.append(s + '/>')

def flatten(body, m=I):
    """body: SVG fragment text (any elements, groups, transforms). Returns flat paths."""
    root = ET.fromstring(f'<g xmlns="http://www.w3.org/2000/svg">{body}</g>')
    out = []
    flatten_el(root, m, {}, out)
    return '\n'.join(out)

def write(name, w, h, comment, body, slice=None):
    """slice: (left, top, right, bottom) border kept unstretched when the game draws the picture
    at another aspect (nine slices), in picture units."""
    extra = f' data-slice="{" ".join(str(v) for v in slice)}"' if slice else ''
    text = (f'<?xml version="1.0" encoding="UTF-8"?>\n<!-- Whisker Run: {comment} -->\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}"{extra}>\n'
            f'{flatten(body)}\n</svg>\n')
    with open(f'{ART}/{name}.svg', 'w') as f: f.write(text)

def art_body(name):
    """The drawing of an existing picture, as a fragment (its outer svg element dropped)."""
    src = open(f'{ART}/{name}.svg').read()
    src = re.sub(r'<\?xml[^>]*>|<!--.*?-->', '', src, flags=re.S)
    src = re.sub(r'<svg[^>]*>', '', src).replace('</svg>', '')
    return src

def place(body, x, y, s, flip=False, ax=128, ay=250, rot=0):
    """Put a 256-box drawing so that its anchor (ax, ay) lands on (x, y), scaled by s."""
    sx = -s if flip else s
    return f'<g transform="translate({x} {y}) rotate({rot}) scale({sx} {s}) translate({-ax} {-ay})">{body}</g>'

# --- stroke lettering --------------------------------------------------------------------
# Glyphs drawn as centre lines on a 100-unit cap height (baseline y=100, x-height top y=36).
GLYPHS = {
    'W': (80, 'M0 2 L18 98 L40 34 L62 98 L80 2'),
    'h': (44, 'M0 0 L0 100 M0 62 Q0 36 22 36 Q44 36 44 62 L44 100'),
    'i': (0, 'M0 44 L0 100 M0 6 L0 7'),
    's': (40, 'M39 46 Q32 36 20 36 Q2 36 2 52 Q2 64 20 66 Q40 68 40 84 Q40 100 20 100 Q6 100 0 90'),
    'k': (40, 'M0 0 L0 100 M38 40 L4 74 M14 64 L40 100'),
    'e': (44, 'M3 70 L43 70 Q44 36 22 36 Q1 36 1 68 Q1 100 24 100 Q36 100 42 92'),
    'r': (30, 'M0 40 L0 100 M0 66 Q4 40 30 40'),
    'R': (50, 'M0 100 L0 0 L24 0 Q50 0 50 26 Q50 52 24 52 L0 52 M24 52 L50 100'),
    'u': (44, 'M0 40 L0 76 Q0 100 22 100 Q44 100 44 76 M44 40 L44 100'),
    'n': (44, 'M0 40 L0 100 M0 64 Q0 36 22 36 Q44 36 44 64 L44 100'),
    'l': (0, 'M0 0 L0 100'),
    'c': (42, 'M42 48 Q34 36 22 36 Q1 36 1 68 Q1 100 22 100 Q34 100 42 90'),
    'o': (44, 'M0 68 C0 50.3 9.8 36 22 36 C34.2 36 44 50.3 44 68 C44 85.7 34.2 100 22 100 C9.8 100 0 85.7 0 68 Z'),
    'm': (68, 'M0 40 L0 100 M0 62 Q0 36 17 36 Q34 36 34 62 L34 100 M34 62 Q34 36 51 36 Q68 36 68 62 L68 100'),
    '!': (0, 'M0 2 L0 64 M0 98 L0 99'),
    '+': (50, 'M0 52 L50 52 M25 27 L25 77'),
    '-': (34, 'M0 56 L34 56'),
    '0': (50, 'M0 50 C0 22 11 0 25 0 C39 0 50 22 50 50 C50 78 39 100 25 100 C11 100 0 78 0 50 Z'),
    '1': (26, 'M2 20 L24 2 L24 100'),
    '2': (50, 'M2 24 Q4 0 26 0 Q50 0 50 24 Q50 44 28 62 L2 98 L50 98'),
    '5': (50, 'M46 2 L8 2 L4 44 Q14 36 26 36 Q50 36 50 68 Q50 100 24 100 Q8 100 0 88'),
    ' ': (14, ''),
}

def text_width(s, gap=30):
    w = 0
    for ch in s: w += GLYPHS[ch][0] + gap
    return w - gap

def lettering(s, x, y, size, fill='#fff6e2', shade='#ecd9b8', ink=INK, weight=22, outline=12, gap=30, anchor='middle'):
    """Bold rounded letters, baseline at y, cap height `size`. Outline, shade, then face."""
    k = size / 100.0
    w = text_width(s, gap) * k
    x0 = x - w / 2 if anchor == 'middle' else x
    parts = {'o': [], 's': [], 'f': []}
    cx = 0
    for ch in s:
        adv, d = GLYPHS[ch]
        if d:
            g = f'<g transform="translate({x0 + cx*k} {y - 100*k}) scale({k})">'
            parts['o'].append(f'{g}<path d="{d}" fill="none" stroke="{ink}" stroke-width="{weight + 2*outline}" stroke-linecap="round" stroke-linejoin="round"/></g>')
            parts['s'].append(f'{g}<path d="{d}" fill="none" stroke="{shade}" stroke-width="{weight}" stroke-linecap="round" stroke-linejoin="round"/></g>')
            g2 = f'<g transform="translate({x0 + cx*k} {y - 100*k - weight*0.18*k}) scale({k})">'
            parts['f'].append(f'{g2}<path d="{d}" fill="none" stroke="{fill}" stroke-width="{weight*0.62}" stroke-linecap="round" stroke-linejoin="round"/></g>')
        cx += adv + gap
    return ''.join(parts['o'] + parts['s'] + parts['f'])
