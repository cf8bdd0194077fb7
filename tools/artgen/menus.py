from lib import *
from cats import *
import math

# ---- title.svg: the same ribbon, its stitches drawn as short strokes (no dash patterns)
def qpt(p0, p1, p2, t):
    return tuple((1-t)**2*a + 2*(1-t)*t*b + t*t*c for a, b, c in zip(p0, p1, p2))

def stitches(p0, p1, p2, dash=14, gap=10):
    pts = [qpt(p0, p1, p2, i/400) for i in range(401)]
    segs, acc, on, cur = [], 0.0, True, [pts[0]]
    for a, b in zip(pts, pts[1:]):
        acc += math.dist(a, b)
        if on: cur.append(b)
        if acc >= (dash if on else gap):
            if on: segs.append((cur[0], cur[-1]))
            on = not on; acc = 0.0; cur = [b]
    if on and len(cur) > 1: segs.append((cur[0], cur[-1]))
    return ' '.join(f'M{fmt(a[0])} {fmt(a[1])} L{fmt(b[0])} {fmt(b[1])}' for a, b in segs)

def ribbon(x0, x1, top, bot, sag, red='#e8504f', deep='#c23a40', fold='#8f2836', tail=120, notch=48, tdrop=42):
    """A banner: band from x0 to x1 whose edges bow up by `sag` in the middle; tails behind."""
    mid = (x0 + x1) / 2
    th, tb = top + 60 - (42 - tdrop), bot + tdrop
    s = f'<polygon points="{x0+50},{th} {x0-tail+50},{th} {x0-tail+50+notch},{(th+tb)/2} {x0-tail+50},{tb} {x0+50},{tb}" fill="{deep}" stroke="{INK}" stroke-width="10" stroke-linejoin="round"/>'
    s += f'<polygon points="{x1-50},{th} {x1+tail-50},{th} {x1+tail-50-notch},{(th+tb)/2} {x1+tail-50},{tb} {x1-50},{tb}" fill="{deep}" stroke="{INK}" stroke-width="10" stroke-linejoin="round"/>'
    s += f'<polygon points="{x0},{bot} {x0+50},{tb} {x0+50},{bot-2}" fill="{fold}" stroke="{INK}" stroke-width="10" stroke-linejoin="round"/>'
    s += f'<polygon points="{x1},{bot} {x1-50},{tb} {x1-50},{bot-2}" fill="{fold}" stroke="{INK}" stroke-width="10" stroke-linejoin="round"/>'
    band = f'M{x0} {top} Q{mid} {top-2*sag} {x1} {top} L{x1} {bot} Q{mid} {bot-2*sag} {x0} {bot} Z'
    s += f'<path d="{band}" fill="{deep}"/>'
    s += f'<path d="M{x0} {top} Q{mid} {top-2*sag} {x1} {top} L{x1} {bot-16} Q{mid} {bot-16-2*sag} {x0} {bot-16} Z" fill="{red}"/>'
    s += f'<path d="M{x0+18} {top+18} Q{mid} {top+18-2*sag} {x1-18} {top+18}" fill="none" stroke="#f68a78" stroke-width="10" stroke-linecap="round"/>'
    st = stitches((x0+22, top+34), (mid, top+34-2*sag), (x1-22, top+34)) + ' ' + stitches((x0+22, bot-26), (mid, bot-26-2*sag), (x1-22, bot-26))
    s += f'<path d="{st}" fill="none" stroke="#ffd9c8" stroke-width="4" stroke-linecap="round" opacity="0.8"/>'
    s += f'<path d="{band}" fill="none" stroke="{INK}" stroke-width="10" stroke-linejoin="round"/>'
    return s

# title.svg keeps its shape and size (900x240), the game still writes on it
t = '<polygon points="160,96 14,96 62,162 14,228 160,228" fill="#c23a40" stroke="#3a2630" stroke-width="10" stroke-linejoin="round"/>'
t += '<polygon points="740,96 886,96 838,162 886,228 740,228" fill="#c23a40" stroke="#3a2630" stroke-width="10" stroke-linejoin="round"/>'
t += '<polygon points="110,186 160,228 160,184" fill="#8f2836" stroke="#3a2630" stroke-width="10" stroke-linejoin="round"/>'
t += '<polygon points="790,186 740,228 740,184" fill="#8f2836" stroke="#3a2630" stroke-width="10" stroke-linejoin="round"/>'
t += '<path d="M110 36 Q450 16 790 36 L790 186 Q450 166 110 186 Z" fill="#c23a40"/>'
t += '<path d="M110 36 Q450 16 790 36 L790 170 Q450 150 110 170 Z" fill="#e8504f"/>'
t += '<path d="M128 54 Q450 34 772 54" fill="none" stroke="#f68a78" stroke-width="10" stroke-linecap="round"/>'
t += f'<path d="{stitches((132,70),(450,50),(768,70))} {stitches((132,160),(450,140),(768,160))}" fill="none" stroke="#ffd9c8" stroke-width="4" stroke-linecap="round" opacity="0.8"/>'
t += '<path d="M110 36 Q450 16 790 36 L790 186 Q450 166 110 186 Z" fill="none" stroke="#3a2630" stroke-width="10" stroke-linejoin="round"/>'
write('title', 900, 240, 'title ribbon; the game writes the words on the band', t)

# ---- title-banner: "Whisker Run" inside a ribbon, the three cats peeking over its top edge
b = ''
heads = [(1, 236, 76, False), (2, 512, 68, False), (3, 792, 76, True)]
for c, x, y, flip in heads:
    sx = -0.78 if flip else 0.78
    b += f'<g transform="translate({x} {y}) scale({sx} 0.78) translate(-178 -124)">{head(c)}</g>'
b += ribbon(130, 894, 116, 238, 8, tdrop=12)
for c, x, y, flip in heads:
    b += paw(c, x - 40, 116 - 8*(1 - ((x - 512)/382)**2) + 2, 0.9) + paw(c, x + 40, 116 - 8*(1 - ((x - 512)/382)**2) + 2, 0.9)
b += lettering('Whisker Run', 512, 208, 72, fill='#fff6e2', shade='#ffd9c8', weight=22, outline=10, gap=30)
write('title-banner', 1024, 256, 'title banner: "Whisker Run" drawn inside a red ribbon, the three cats peeking over it', b)

# ---- skull: the skeleton cat's head on its own, for the shop
sk = art_body('skeleton')
skull_head = sk[sk.index('<g transform="translate(168 122)">'):]
skull_head = skull_head[:skull_head.index('</g>') + 4]
s = '<ellipse cx="128" cy="232" rx="78" ry="12" fill="#3a2630" opacity="0.18"/>'
s += f'<g transform="translate(120 150) scale(1.45) translate(-168 -122)">{skull_head}</g>'
s += '<polygon points="222,40 226.3,51.7 238,56 226.3,60.3 222,72 217.7,60.3 206,56 217.7,51.7" fill="#b98cf0" stroke="#3a2630" stroke-width="5" stroke-linejoin="round"/>'
s += '<polygon points="30,168 32.6,175.4 40,178 32.6,180.6 30,188 27.4,180.6 20,178 27.4,175.4" fill="#b98cf0" stroke="#3a2630" stroke-width="5" stroke-linejoin="round"/>'
write('skull', 256, 256, "cat skull in the skeleton's style, facing right, for the shop preview", s)

# ---- heart slot not bought yet
HEART = 'M64 110 C40 94 14 74 14 46 C14 28 28 16 44 16 C54 16 60 22 64 30 C68 22 74 16 84 16 C100 16 114 28 114 46 C114 74 88 94 64 110 Z'
def padlock(x, y, s, body='#ffc93c', shade='#eda02a', shackle='#a3a6b4'):
    return (f'<g transform="translate({x} {y}) scale({s})">'
            f'<path d="M-22 0 L-22 -22 Q-22 -46 0 -46 Q22 -46 22 -22 L22 0" fill="none" stroke="{INK}" stroke-width="24" stroke-linecap="round"/>'
            f'<path d="M-22 0 L-22 -22 Q-22 -46 0 -46 Q22 -46 22 -22 L22 0" fill="none" stroke="{shackle}" stroke-width="9" stroke-linecap="round"/>'
            f'<rect x="-36" y="-8" width="72" height="60" rx="12" fill="{body}" stroke="{INK}" stroke-width="9"/>'
            f'<path d="M-30 36 L30 36 L30 40 Q30 46 24 46 L-24 46 Q-30 46 -30 40 Z" fill="{shade}"/>'
            f'<circle cx="0" cy="16" r="8" fill="{INK}"/><path d="M0 16 L0 32" stroke="{INK}" stroke-width="8" stroke-linecap="round"/>'
            f'<path d="M-26 4 L-8 4" stroke="#ffffff" stroke-width="6" stroke-linecap="round" opacity="0.6"/></g>')
s = f'<path d="{HEART}" fill="#d6d2da"/>'
s += f'<g transform="translate(62 40) scale(0.86) translate(-64 -46)"><path d="{HEART}" fill="#ebe8ee"/></g>'
s += f'<path d="{HEART}" fill="none" stroke="#7b7486" stroke-width="6" stroke-linejoin="round"/>'
s += padlock(94, 96, 0.42)
write('heart-slot-locked', 128, 128, 'heart slot not bought yet: grey heart with a small padlock', s)

# ---- cover laid over a cat that is not bought yet
COIN = art_body('coin-fish')
s = '<circle cx="128" cy="128" r="118" fill="#2a1c24" opacity="0.62"/>'
s += '<circle cx="128" cy="128" r="114" fill="none" stroke="#3a2630" stroke-width="8"/>'
s += '<circle cx="128" cy="128" r="104" fill="none" stroke="#ffffff" stroke-width="4" opacity="0.25"/>'
s += padlock(122, 122, 1.25)
s += f'<g transform="translate(168 162) scale(0.62)">{COIN}</g>'
write('cover-locked', 256, 256, 'cover over a cat not bought yet: dark translucent disc, padlock and a fish coin', s)

# ---- plate: light card for groups inside a page
s = '<rect x="8" y="14" width="496" height="490" rx="44" fill="#3a2630" opacity="0.12"/>'
s += '<rect x="6" y="6" width="500" height="490" rx="44" fill="#fffaf0" stroke="#3a2630" stroke-width="6"/>'
s += '<path d="M12 440 L12 452 Q12 490 50 490 L462 490 Q500 490 500 452 L500 440 Q500 472 462 472 L50 472 Q12 472 12 440 Z" fill="#f3e4c8"/>'
s += '<path d="M54 28 L458 28" stroke="#ffffff" stroke-width="8" stroke-linecap="round" opacity="0.9"/>'
s += '<rect x="6" y="6" width="500" height="490" rx="44" fill="none" stroke="#3a2630" stroke-width="6"/>'
write('plate', 512, 512, 'light cream card with a thin outline, for a shop item or an info card', s,
      slice=(56, 56, 56, 76))

# ---- menu backdrop: a calm town street at dusk, quiet in the middle
SOFT = '#4a3346'
s = ''
bands = ['#5d5c9c', '#77689f', '#9a73a2', '#c3819f', '#e6969a', '#f8b292', '#ffcf93']
for i, col in enumerate(bands):
    y = 40 + i * 70
    s += f'<path d="M0 {y} Q320 {y-18} 640 {y} Q960 {y+18} 1280 {y} L1280 720 L0 720 Z" fill="{col}"/>' if i else f'<rect x="0" y="0" width="1280" height="720" fill="{col}"/>'
for x, y, r in [(120, 60, 3), (260, 120, 2.5), (410, 40, 2), (880, 50, 2.5), (1010, 110, 3), (1180, 44, 2), (560, 80, 2), (740, 30, 2.5)]:
    s += f'<circle cx="{x}" cy="{y}" r="{r}" fill="#fff6e2" opacity="0.8"/>'
s += '<circle cx="640" cy="452" r="190" fill="#fff0b0" opacity="0.18"/><circle cx="640" cy="452" r="140" fill="#fff0b0" opacity="0.25"/>'
s += '<circle cx="640" cy="452" r="96" fill="#ffe48f"/><circle cx="628" cy="440" r="70" fill="#fff0b8" opacity="0.6"/>'
# soft clouds
for cx, cy, w in [(300, 250, 1.0), (1000, 210, 1.2), (640, 160, 0.8)]:
    s += (f'<g transform="translate({cx} {cy}) scale({w})" fill="#fbd0c0" opacity="0.55">'
          '<ellipse cx="0" cy="0" rx="90" ry="22"/><ellipse cx="-30" cy="-14" rx="40" ry="24"/><ellipse cx="24" cy="-18" rx="46" ry="28"/></g>')
# far town, low in the middle
far = 'M0 720 L0 380 L60 380 L60 350 L90 330 L120 350 L120 400 L190 400 L190 370 L240 370 L240 420 L300 420 L300 400 L340 380 L380 400 L380 440 L450 440 L450 460 L520 460 L520 470 L600 470 L600 480 L680 480 L680 470 L760 470 L760 460 L830 460 L830 440 L900 440 L900 400 L940 380 L980 400 L980 420 L1040 420 L1040 370 L1090 370 L1090 400 L1160 400 L1160 350 L1190 330 L1220 350 L1220 380 L1280 380 L1280 720 Z'
s += f'<path d="{far}" fill="#a67a9c"/>'
s += '<path d="M0 720 L0 500 Q640 470 1280 500 L1280 720 Z" fill="#8d6a8c"/>'
for x, y in [(70, 360), (100, 360), (205, 385), (1055, 385), (1170, 360), (1200, 360), (470, 450), (790, 450)]:
    s += f'<rect x="{x}" y="{y}" width="10" height="14" rx="2" fill="#ffd98a" opacity="0.85"/>'
def house(x, w, h, wall, roof, base=560):
    top = base - h
    o = f'<path d="M{x} {base} L{x} {top} L{x+w} {top} L{x+w} {base} Z" fill="{wall}" stroke="{SOFT}" stroke-width="6" stroke-linejoin="round"/>'
    o += f'<path d="M{x-14} {top+4} L{x+w/2} {top-70} L{x+w+14} {top+4} Z" fill="{roof}" stroke="{SOFT}" stroke-width="6" stroke-linejoin="round"/>'
    for wx in range(int(x + 22), int(x + w - 40), 58):
        for wy in range(int(top + 26), base - 90, 80):
            o += f'<rect x="{wx}" y="{wy}" width="34" height="42" rx="5" fill="#ffd98a" stroke="{SOFT}" stroke-width="5"/>'
            o += f'<path d="M{wx+17} {wy} L{wx+17} {wy+42} M{wx} {wy+21} L{wx+34} {wy+21}" stroke="{SOFT}" stroke-width="3"/>'
    o += f'<rect x="{x + w/2 - 22}" y="{base - 74}" width="44" height="74" rx="8" fill="#8a5a48" stroke="{SOFT}" stroke-width="5"/>'
    o += f'<circle cx="{x + w/2 + 12}" cy="{base - 36}" r="4" fill="#ffc93c"/>'
    return o
s += house(-20, 170, 300, '#d98a66', '#8f4a5a') + house(150, 150, 220, '#c9a06a', '#6e4a6a') + house(300, 110, 150, '#9ba0c8', '#8f4a5a')
s += house(870, 110, 150, '#c9a06a', '#8f4a5a') + house(980, 150, 230, '#9ba0c8', '#6e4a6a') + house(1130, 170, 300, '#d98a66', '#8f4a5a')
# pavement and road
s += '<rect x="-10" y="556" width="1300" height="60" fill="#c8a09a" stroke="#4a3346" stroke-width="6"/>'
s += '<rect x="-10" y="612" width="1300" height="14" fill="#a88486"/>'
s += '<rect x="0" y="626" width="1280" height="94" fill="#76647a"/>'
for x in range(20, 1280, 160):
    s += f'<rect x="{x}" y="668" width="80" height="10" rx="5" fill="#c8b8c4" opacity="0.7"/>'
for x in range(0, 1280, 90):
    s += f'<path d="M{x} 562 L{x - 10} 610" stroke="#b48e8a" stroke-width="4"/>'
# street lamps, glowing
for x in (460, 820):
    s += f'<circle cx="{x}" cy="420" r="48" fill="#ffe6a0" opacity="0.25"/>'
    s += f'<path d="M{x} 580 L{x} 430" stroke="{SOFT}" stroke-width="16" stroke-linecap="round"/><path d="M{x} 580 L{x} 430" stroke="#5d4a62" stroke-width="6" stroke-linecap="round"/>'
    s += f'<path d="M{x-20} 584 L{x+20} 584" stroke="{SOFT}" stroke-width="12" stroke-linecap="round"/>'
    s += f'<path d="M{x-16} 428 L{x+16} 428 L{x+10} 400 L{x-10} 400 Z" fill="#ffe08a" stroke="{SOFT}" stroke-width="6" stroke-linejoin="round"/>'
    s += f'<path d="M{x-14} 398 L{x} 386 L{x+14} 398 Z" fill="#5d4a62" stroke="{SOFT}" stroke-width="5" stroke-linejoin="round"/>'
write('menu-backdrop', 1280, 720, 'menu backdrop: a calm town street at dusk, quiet in the middle for buttons and labels', s)

# ---- welcome screen
s = '<rect x="0" y="0" width="1280" height="720" fill="#a9def2"/>'
import math as _m
for i in range(18):
    a0 = _m.radians(i * 20 - 90); a1 = _m.radians(i * 20 - 80)
    if i % 2 == 0:
        s += f'<path d="M640 420 L{640 + 1400*_m.cos(a0):.1f} {420 + 1400*_m.sin(a0):.1f} L{640 + 1400*_m.cos(a1):.1f} {420 + 1400*_m.sin(a1):.1f} Z" fill="#c4eaf8"/>'
s += '<path d="M0 560 Q320 520 640 540 Q960 560 1280 520 L1280 720 L0 720 Z" fill="#6fb84e"/>'
s += '<path d="M0 580 Q320 540 640 560 Q960 580 1280 540 L1280 720 L0 720 Z" fill="#8fd16a"/>'
s += '<path d="M0 560 Q320 520 640 540 Q960 560 1280 520" fill="none" stroke="#3a2630" stroke-width="8"/>'
for x, y in [(120, 620), (260, 680), (1040, 650), (1180, 610), (560, 700), (760, 690)]:
    s += f'<path d="M{x} {y} Q{x-4} {y-18} {x-10} {y-26} M{x} {y} Q{x+2} {y-20} {x+8} {y-30}" fill="none" stroke="#4f9a3a" stroke-width="6" stroke-linecap="round"/>'
for c, x, flip in [(1, 300, False), (2, 630, False), (3, 990, True)]:
    s += '<ellipse cx="{}" cy="656" rx="130" ry="18" fill="#3a2630" opacity="0.15"/>'.format(x)
    s += place(waving(c), x, 662, 1.42, flip)
FB = art_body('fishbone')
s += f'<g transform="translate(110 560) rotate(-20) scale(1.1)">{FB}</g>'
s += f'<g transform="translate(1050 560) rotate(16) scale(1.1)">{FB}</g>'
s += f'<g transform="translate(1120 290) rotate(-30) scale(0.8)">{FB}</g>'
s += f'<g transform="translate(80 300) rotate(24) scale(0.8)">{FB}</g>'
for x, y, col in [(200, 120, '#ffc93c'), (1090, 130, '#e8504f'), (300, 400, '#b98cf0'), (990, 420, '#ffc93c'), (150, 220, '#62a843'), (1160, 220, '#f5889f')]:
    s += f'<polygon points="{x},{y-16} {x+5},{y-5} {x+16},{y} {x+5},{y+5} {x},{y+16} {x-5},{y+5} {x-16},{y} {x-5},{y-5}" fill="{col}" stroke="#3a2630" stroke-width="5" stroke-linejoin="round"/>'
s += lettering('Welcome!', 640, 250, 160, fill='#ffc93c', shade='#eda02a', weight=24, outline=10, gap=30)
write('welcome', 1280, 720, 'first-run welcome screen: "Welcome!" with the three cats waving and some fish bones', s)
