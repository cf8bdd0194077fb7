from lib import *
from cats import *
import math

GLYPHS['z'] = (36, 'M2 40 L36 40 L2 100 L36 100')
W, H = 480, 360
FB = art_body('fishbone'); FLY = art_body('fly'); FLY2 = art_body('fly2'); SPIDER = art_body('spider')
COIN = art_body('coin-fish')

def panel(name, comment, body, paper='#fff3dc'):
    # content first, then a thick ring over the edges that hides anything poking out
    ring = ('M0 0 L480 0 L480 360 L0 360 Z '
            'M30 16 L450 16 Q464 16 464 30 L464 330 Q464 344 450 344 L30 344 Q16 344 16 330 L16 30 Q16 16 30 16 Z')
    s = f'<rect x="10" y="10" width="460" height="340" fill="{paper}"/>' + body
    s += f'<path d="{ring}" fill="{INK}" fill-rule="evenodd"/>'
    s += '<path d="M36 24 L444 24" stroke="#ffffff" stroke-width="5" stroke-linecap="round" opacity="0.45"/>'
    write(name, W, H, comment + ' (story panel)', s)

def determined(body):
    brows = ('<path d="M-10 -20 L12 -12" fill="none" stroke="#3a2630" stroke-width="7" stroke-linecap="round"/>'
             '<path d="M28 -13 L46 -21" fill="none" stroke="#3a2630" stroke-width="7" stroke-linecap="round"/>')
    w = '<path d="M50 15 L76 9 M50 23 L78 25" fill="none" stroke="#3a2630" stroke-width="4" stroke-linecap="round"/>'
    return body.replace(w, w + brows)

def sky(col='#a9def2', ground=None):
    s = f'<rect x="0" y="0" width="480" height="360" fill="{col}"/>'
    return s

def cloud(x, y, k=1.0, col='#ffffff', op=0.9):
    return (f'<g transform="translate({x} {y}) scale({k})" fill="{col}" opacity="{op}">'
            '<ellipse cx="0" cy="0" rx="46" ry="13"/><ellipse cx="-16" cy="-9" rx="20" ry="14"/><ellipse cx="12" cy="-12" rx="24" ry="17"/></g>')

def sun(x, y, r=30):
    s = f'<circle cx="{x}" cy="{y}" r="{r + 18}" fill="#fff2a8" opacity="0.5"/>'
    return s + f'<circle cx="{x}" cy="{y}" r="{r}" fill="#ffd84a" stroke="{INK}" stroke-width="6"/>'

def fish(x, y, k=1.0, body='#7fb8d8', belly='#d8eef7', rot=0, flip=False):
    sx = -k if flip else k
    return (f'<g transform="translate({x} {y}) rotate({rot}) scale({sx} {k})">'
            f'<path d="M-30 0 L-50 -16 L-46 0 L-50 16 Z" fill="{body}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
            f'<path d="M-34 0 Q-10 -22 20 -14 Q34 -8 36 0 Q34 8 20 14 Q-10 22 -34 0 Z" fill="{body}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
            f'<path d="M-24 4 Q0 16 30 6 Q20 14 4 15 Q-12 14 -24 4 Z" fill="{belly}"/>'
            f'<path d="M8 -12 Q2 0 8 12" fill="none" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>'
            f'<circle cx="22" cy="-3" r="3.6" fill="{INK}"/><circle cx="21" cy="-4" r="1.2" fill="#fff"/></g>')

def zz(x, y, k):
    return lettering('z', x, y, k, fill='#fff6e2', shade='#d8c8f0', weight=18, outline=8)

# --- 1: napping on a sunny doorstep
s = sky('#ffe3b0')
s += '<rect x="0" y="0" width="130" height="250" fill="#a9def2"/>' + sun(62, 64, 24) + cloud(80, 150, 0.7)
s += '<path d="M130 0 L480 0 L480 250 L130 250 Z" fill="#f2b96e" stroke="#3a2630" stroke-width="8"/>'
for y in range(30, 250, 44):
    s += f'<path d="M134 {y} L476 {y}" stroke="#dd9a56" stroke-width="4"/>'
s += '<path d="M250 250 L250 60 Q250 40 270 40 L370 40 Q390 40 390 60 L390 250 Z" fill="#9a5f2c" stroke="#3a2630" stroke-width="8" stroke-linejoin="round"/>'
s += '<path d="M266 70 L374 70 L374 140 L266 140 Z M266 160 L374 160 L374 236 L266 236 Z" fill="#b87a3e" stroke="#3a2630" stroke-width="5" stroke-linejoin="round"/>'
s += '<circle cx="366" cy="150" r="7" fill="#ffc93c" stroke="#3a2630" stroke-width="4"/>'
s += '<path d="M130 60 L250 200 L250 250 L180 250 L130 150 Z" fill="#fff6d0" opacity="0.35"/>'
s += '<rect x="40" y="250" width="440" height="36" rx="6" fill="#c9b8a8" stroke="#3a2630" stroke-width="8"/>'
s += '<rect x="0" y="282" width="480" height="80" fill="#a8a0a8" stroke="#3a2630" stroke-width="8"/>'
s += '<path d="M48 256 L470 256" stroke="#e4d8cc" stroke-width="6" stroke-linecap="round"/>'
s += '<path d="M58 232 L98 232 L92 270 L64 270 Z" fill="#c8663a" stroke="#3a2630" stroke-width="6" stroke-linejoin="round"/>'
s += '<path d="M78 232 Q70 200 60 196 M78 232 Q84 204 96 198 M78 232 L78 190" fill="none" stroke="#4f9a3a" stroke-width="6" stroke-linecap="round"/>'
s += '<circle cx="78" cy="186" r="10" fill="#f4899a" stroke="#3a2630" stroke-width="5"/><circle cx="58" cy="194" r="8" fill="#ffd84a" stroke="#3a2630" stroke-width="5"/>'
s += place(sleeping(2), 112, 272, 0.72)
s += place(sleeping(3), 372, 272, 0.72)
s += place(sleeping(1), 246, 268, 0.74)
s += zz(420, 176, 26) + zz(440, 144, 19) + zz(456, 118, 14)
panel('story-1', 'the three cats napping together on a sunny doorstep', s)

# --- 2: running down the road together
s = sky('#a9def2') + sun(410, 64, 26) + cloud(120, 60) + cloud(300, 90, 0.7)
s += '<path d="M0 200 Q120 160 240 190 Q360 220 480 180 L480 360 L0 360 Z" fill="#8fd16a" stroke="#3a2630" stroke-width="7"/>'
s += '<path d="M0 230 Q120 210 240 228 Q360 246 480 220 L480 360 L0 360 Z" fill="#6fb84e"/>'
s += '<path d="M0 280 L480 280 L480 360 L0 360 Z" fill="#c9a784" stroke="#3a2630" stroke-width="7"/>'
for x in range(20, 480, 110):
    s += f'<rect x="{x}" y="318" width="56" height="8" rx="4" fill="#e8d2b4"/>'
for x, y in [(60, 210), (150, 226), (420, 206)]:
    s += f'<path d="M{x} {y} Q{x-3} {y-14} {x-8} {y-20} M{x} {y} Q{x+2} {y-16} {x+6} {y-24}" fill="none" stroke="#4f9a3a" stroke-width="5" stroke-linecap="round"/>'
s += place(pose(3, 'run1'), 110, 316, 0.74)
s += place(pose(2, 'run2'), 240, 304, 0.74)
s += place(pose(1, 'run1'), 370, 320, 0.78)
for cx, cy in [(40, 296), (180, 286), (300, 300)]:
    s += f'<circle cx="{cx}" cy="{cy}" r="12" fill="#f3e4c8" stroke="#3a2630" stroke-width="5"/><circle cx="{cx - 14}" cy="{cy + 4}" r="8" fill="#f3e4c8" stroke="#3a2630" stroke-width="5"/>'
s += '<path d="M30 250 L70 250 M20 232 L52 232 M160 240 L196 240 M290 250 L320 250" stroke="#fff" stroke-width="6" stroke-linecap="round" opacity="0.8"/>'
panel('story-2', 'the three cats running down the road together', s)

# --- 3: the orange cat leaps over a fly
s = sky('#bfe6f5') + cloud(100, 70) + cloud(380, 50, 0.8)
for i in range(12):
    a0 = math.radians(i * 30); a1 = math.radians(i * 30 + 14)
    s += f'<path d="M250 170 L{250 + 600*math.cos(a0):.1f} {170 + 600*math.sin(a0):.1f} L{250 + 600*math.cos(a1):.1f} {170 + 600*math.sin(a1):.1f} Z" fill="#ffffff" opacity="0.35"/>'
s += '<path d="M0 300 L480 300 L480 360 L0 360 Z" fill="#c9a784" stroke="#3a2630" stroke-width="7"/>'
s += '<path d="M0 296 Q240 286 480 296" fill="none" stroke="#6fb84e" stroke-width="12"/>'
s += place(FLY, 250, 280, 0.55, ax=128, ay=200)
s += '<path d="M60 240 Q130 80 250 60" fill="none" stroke="#ffffff" stroke-width="8" stroke-linecap="round" opacity="0.8"/>'
s += '<path d="M78 258 Q144 112 240 86" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round" opacity="0.6"/>'
s += place(determined(pose(1, 'jump')), 262, 222, 0.84, rot=-6)
s += '<polygon points="400,230 404,242 416,246 404,250 400,262 396,250 384,246 396,242" fill="#ffd84a" stroke="#3a2630" stroke-width="5" stroke-linejoin="round"/>'
panel('story-3', 'the orange cat leaping over a fly, determined', s)

# --- 4 and 4b: the fish stall, full and then empty
def stall(full):
    s = sky('#bfe6f5') + cloud(70, 50, 0.8)
    s += '<path d="M0 120 L480 120 L480 300 L0 300 Z" fill="#e8c89a"/>'
    for x in range(0, 480, 60):
        s += f'<path d="M{x} 120 L{x} 300" stroke="#d8b488" stroke-width="4"/>'
    s += '<path d="M0 300 L480 300 L480 360 L0 360 Z" fill="#a8a0a8" stroke="#3a2630" stroke-width="7"/>'
    # posts and awning
    s += '<path d="M86 110 L86 300 M394 110 L394 300" stroke="#3a2630" stroke-width="20" stroke-linecap="round"/><path d="M86 110 L86 300 M394 110 L394 300" stroke="#b87a3e" stroke-width="8" stroke-linecap="round"/>'
    cols = ['#e8504f', '#fff6e2']
    for i in range(8):
        x0 = 60 + i * 45
        s += f'<path d="M{x0} 58 L{x0 + 45} 58 L{x0 + 45} 110 Q{x0 + 22.5} 132 {x0} 110 Z" fill="{cols[i % 2]}" stroke="#3a2630" stroke-width="6" stroke-linejoin="round"/>'
    s += '<path d="M50 40 L430 40 L430 60 L50 60 Z" fill="#c23a40" stroke="#3a2630" stroke-width="7" stroke-linejoin="round"/>'
    s += '<rect x="190" y="14" width="100" height="40" rx="10" fill="#fff6e2" stroke="#3a2630" stroke-width="6"/>'
    s += fish(240, 34, 0.62, '#ffb43a', '#ffe8b0')
    # counter
    if full:
        piles = [(140, 208, '#7fb8d8', 0, False), (200, 214, '#f4a0b0', -10, True), (262, 206, '#9fc7a0', 8, False),
                 (330, 212, '#7fb8d8', -6, True), (170, 188, '#ffb43a', 12, True), (240, 184, '#7fb8d8', -4, False),
                 (306, 188, '#f4a0b0', 6, False), (210, 166, '#9fc7a0', -14, True), (276, 164, '#ffb43a', 10, False),
                 (244, 146, '#7fb8d8', 2, True)]
        for x, y, col, r, fl in piles:
            s += fish(x, y, 0.9, col, '#eef6fa', r, fl)
        s += f'<g transform="translate(108 180) rotate(-20) scale(0.55)">{FB}</g>'
        s += f'<g transform="translate(318 170) rotate(24) scale(0.55)">{FB}</g>'
        s += f'<g transform="translate(220 120) rotate(-6) scale(0.5)">{FB}</g>'
    else:
        s += '<path d="M150 222 L158 220 M250 224 L256 221 M320 222 L326 224" stroke="#3a2630" stroke-width="5" stroke-linecap="round"/>'
    s += '<path d="M70 226 L410 226 L400 300 L80 300 Z" fill="#b87a3e" stroke="#3a2630" stroke-width="8" stroke-linejoin="round"/>'
    s += '<path d="M76 226 L404 226 L402 240 L78 240 Z" fill="#d6985a"/>'
    s += '<path d="M120 252 L360 252 M116 276 L364 276" stroke="#9a5f2c" stroke-width="5" stroke-linecap="round"/>'
    s += '<path d="M70 226 L410 226 L400 300 L80 300 Z" fill="none" stroke="#3a2630" stroke-width="8" stroke-linejoin="round"/>'
    return s

panel('story-4', "the town's fish stall, piled high with fish and fish bones", stall(True))
s = stall(False)
s += '<path d="M330 160 Q260 180 210 130 M340 180 Q290 200 230 160" fill="none" stroke="#ffffff" stroke-width="6" stroke-linecap="round" opacity="0.85"/>'
s += f'<g transform="translate(104 126) rotate(10) scale(0.7)">{FB}</g>'
s += place(FLY, 150, 140, 0.62, ax=128, ay=150)
panel('story-4b', 'the same stall, empty: a fly flies off with the last fish bone', s)

# --- 5: the grey cat eats a fish, eyes closed, happy
s = sky('#ffe3b0')
s += '<path d="M0 0 L480 0 L480 250 L0 250 Z" fill="#f7d9a8"/>'
for x in range(-40, 480, 80):
    s += f'<circle cx="{x + 40}" cy="80" r="26" fill="#f2c98e"/>'
    s += f'<circle cx="{x}" cy="180" r="26" fill="#f2c98e"/>'
s += '<path d="M0 250 L480 250 L480 360 L0 360 Z" fill="#c9a784" stroke="#3a2630" stroke-width="7"/>'
s += '<ellipse cx="330" cy="318" rx="84" ry="16" fill="#ffffff" stroke="#3a2630" stroke-width="7"/>'
s += '<ellipse cx="330" cy="314" rx="60" ry="8" fill="#e4eef4"/>'
s += '<ellipse cx="200" cy="324" rx="120" ry="12" fill="#3a2630" opacity="0.15"/>'
body = art_body('cat2-stand')
i = body.index('<g transform="translate(168 124)')
body = body[:i] + eyes_closed(body[i:])
s += place(body, 200, 326, 1.0)
s += fish(316, 260, 1.05, '#ffb43a', '#ffe8b0', 8)
for x, y, k in [(110, 80, 0.3), (380, 90, 0.24), (420, 170, 0.18)]:
    s += f'<g transform="translate({x} {y}) scale({k}) translate(-64 -64)"><path d="M64 110 C40 94 14 74 14 46 C14 28 28 16 44 16 C54 16 60 22 64 30 C68 22 74 16 84 16 C100 16 114 28 114 46 C114 74 88 94 64 110 Z" fill="#e8504f" stroke="#3a2630" stroke-width="16" stroke-linejoin="round"/></g>'
panel('story-5', 'the grey cat eating a fish, eyes closed, happy', s)

# --- 6: waving, walking towards the stall
s = sky('#bfe6f5') + sun(70, 60, 22) + cloud(220, 50, 0.8)
s += '<path d="M0 250 L480 250 L480 360 L0 360 Z" fill="#c9a784" stroke="#3a2630" stroke-width="7"/>'
s += '<path d="M0 246 Q240 236 480 246" fill="none" stroke="#6fb84e" stroke-width="12"/>'
# the stall, small, at the right
s += '<path d="M400 110 L400 250 M470 110 L470 250" stroke="#3a2630" stroke-width="12" stroke-linecap="round"/><path d="M400 110 L400 250 M470 110 L470 250" stroke="#b87a3e" stroke-width="4" stroke-linecap="round"/>'
for i in range(5):
    x0 = 380 + i * 24
    s += f'<path d="M{x0} 86 L{x0 + 24} 86 L{x0 + 24} 112 Q{x0 + 12} 124 {x0} 112 Z" fill="{["#e8504f", "#fff6e2"][i % 2]}" stroke="#3a2630" stroke-width="5" stroke-linejoin="round"/>'
s += '<path d="M390 190 L490 190 L490 250 L394 250 Z" fill="#b87a3e" stroke="#3a2630" stroke-width="6" stroke-linejoin="round"/>'
s += fish(430, 180, 0.5, '#7fb8d8', '#eef6fa') + fish(462, 176, 0.5, '#ffb43a', '#ffe8b0', 10, True)
s += place(waving(3), 80, 304, 0.62)
s += place(waving(2), 196, 296, 0.62)
s += place(waving(1), 312, 304, 0.62)
s += lettering('!', 372, 150, 36, fill='#ffc93c', shade='#eda02a', weight=20, outline=8)
panel('story-6', 'the three cats waving, walking towards the stall', s)

# --- monster: a big angry swarm, comic
s = sky('#6c5a9e')
pts = []
for i in range(28):
    a = math.radians(i * 360 / 28); r = 230 if i % 2 == 0 else 160
    pts.append(f'{240 + r*math.cos(a):.1f},{190 + r*0.8*math.sin(a):.1f}')
s += f'<polygon points="{" ".join(pts)}" fill="#ffd84a" stroke="#3a2630" stroke-width="8" stroke-linejoin="round"/>'
pts = []
for i in range(28):
    a = math.radians(i * 360 / 28 + 6); r = 170 if i % 2 == 0 else 120
    pts.append(f'{240 + r*math.cos(a):.1f},{190 + r*0.8*math.sin(a):.1f}')
s += f'<polygon points="{" ".join(pts)}" fill="#fff2a8"/>'
for x, y, k, r in [(70, 80, 0.3, -10), (90, 270, 0.26, 12), (400, 290, 0.28, -8), (60, 180, 0.22, 4), (430, 70, 0.2, 10)]:
    s += place(FLY, x, y, k, ax=128, ay=128, rot=r)
s += '<path d="M372 16 L372 100" stroke="#3a2630" stroke-width="5"/>'
s += place(SPIDER, 372, 150, 0.62, ax=128, ay=150)
s += place(FLY2, 210, 200, 1.25, ax=140, ay=130)
s += lettering('!', 440, 160, 50, fill='#e8504f', shade='#c23a40', weight=20, outline=8)
panel('story-monster', 'a big angry swarm: a huge fly with a spider hanging beside it', s)
