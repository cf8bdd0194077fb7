from lib import *
from cats import *

HEART = 'M64 110 C40 94 14 74 14 46 C14 28 28 16 44 16 C54 16 60 22 64 30 C68 22 74 16 84 16 C100 16 114 28 114 46 C114 74 88 94 64 110 Z'
HEART_FULL = art_body('heart-full')

def card(name, comment, body, tint='#fffaf0', floor='#f3e4c8'):
    s = f'<rect x="10" y="14" width="384" height="282" rx="30" fill="{INK}" opacity="0.12"/>'
    s += f'<rect x="6" y="6" width="388" height="284" rx="30" fill="{tint}"/>'
    s += f'<path d="M6 214 L394 214 L394 260 Q394 290 364 290 L36 290 Q6 290 6 260 Z" fill="{floor}"/>'
    s += body
    s += f'<path d="M40 22 L360 22" stroke="#ffffff" stroke-width="7" stroke-linecap="round" opacity="0.9"/>'
    s += f'<rect x="6" y="6" width="388" height="284" rx="30" fill="none" stroke="{INK}" stroke-width="8"/>'
    write(name, 400, 300, comment, s)

def bubble(cx, cy, r):
    k = r / 118.0
    s = f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#cfeeff" opacity="0.28"/>'
    s += f'<circle cx="{cx}" cy="{cy}" r="{r - 6*k}" fill="none" stroke="#cfeeff" stroke-width="{12*k}" opacity="0.5"/>'
    s += f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="none" stroke="#2f72a6" stroke-width="{10*k}" opacity="0.85"/>'
    s += (f'<path d="M{cx - 86*k} {cy - 24*k} Q{cx - 74*k} {cy - 74*k} {cx - 24*k} {cy - 88*k}" fill="none" stroke="#ffffff" '
          f'stroke-width="{12*k}" stroke-linecap="round" opacity="0.8"/>')
    return s

# the three skills
s = ''
s += place(pose(1, 'stand'), 70, 230, 0.4)
s += bubble(70, 176, 58)
s += place(pose(2, 'stand'), 196, 230, 0.4)
s += f'<g transform="translate(146 36) scale(0.42)">{art_body("star-fall")}</g>'
s += place(pose(3, 'stand'), 290, 230, 0.36)
s += place(art_body('skeleton'), 362, 230, 0.28, flip=True)
for x in (135, 258):
    s += f'<path d="M{x} 60 L{x} 250" stroke="#e6d1ac" stroke-width="4" stroke-linecap="round"/>'
card('info-skills', 'info card: the three skills, a shield over the orange cat, the falling star for the grey cat, the skeleton beside the black cat', s)

def minus_hearts(n, x, y):
    s = lettering(f'-{n}', x, y + 22, 56, fill='#fff6e2', shade='#ffd9c8', weight=20, outline=9, gap=14)
    return s

def heart_at(x, y, k):
    return f'<g transform="translate({x} {y}) scale({k}) translate(-64 -64)">{HEART_FULL}</g>'

# the fly costs one heart
s = place(art_body('fly'), 130, 160, 0.92, ax=128, ay=140)
s += '<ellipse cx="128" cy="240" rx="70" ry="10" fill="#3a2630" opacity="0.15"/>'
s += heart_at(300, 120, 0.95)
s += lettering('-1', 296, 232, 62, fill='#e8504f', shade='#c23a40', weight=20, outline=9, gap=16)
card('info-fly', 'info card: the fly takes one heart', s)

# the spider and the green fly cost two hearts
s = '<path d="M96 6 L96 54" stroke="#3a2630" stroke-width="3.4" stroke-linecap="round"/>'
s += place(art_body('spider'), 96, 150, 0.68, ax=128, ay=150)
s += place(art_body('fly2'), 186, 196, 0.62, ax=140, ay=130)
s += heart_at(296, 96, 0.62) + heart_at(348, 96, 0.62)
s += lettering('-2', 318, 226, 62, fill='#e8504f', shade='#c23a40', weight=20, outline=9, gap=16)
card('info-spider', 'info card: the spider and the green fly take two hearts', s)
