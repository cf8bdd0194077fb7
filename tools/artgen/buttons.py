from lib import *

CREAM, SHADE = '#fff6e2', '#ecd9b8'

def button(name, what, dark, light, mid, icon):
    for pressed in (False, True):
        dy = 4 if pressed else 0
        b = f'<circle cx="128" cy="128" r="116" fill="{dark}" stroke="{INK}" stroke-width="10"/>'
        if pressed:
            b += f'<circle cx="128" cy="122" r="100" fill="{mid}"/>'
        else:
            b += f'<circle cx="128" cy="118" r="100" fill="{light}"/>'
            b += '<path d="M48 104 Q60 52 120 32" fill="none" stroke="#ffffff" stroke-width="12" stroke-linecap="round" opacity="0.4"/>'
        b += f'<g transform="translate(0 {dy})">{icon(light)}</g>'
        write(f'button-{name}' + ('-pressed' if pressed else ''), 256, 256,
              f'round {what} button' + (', pressed' if pressed else ''), b)

def outlined(d, fill=CREAM, w=10):
    return f'<path d="{d}" fill="{fill}" stroke="{INK}" stroke-width="{w}" stroke-linejoin="round" stroke-linecap="round"/>'

def line2(d, col=CREAM, w=12, o=10):
    return (f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="{w + 2*o}" stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="{d}" fill="none" stroke="{col}" stroke-width="{w}" stroke-linecap="round" stroke-linejoin="round"/>')

def book(light):
    L = 'M128 84 Q94 62 52 70 L52 170 Q94 162 128 182 Z'
    R = 'M128 84 Q162 62 204 70 L204 170 Q162 162 128 182 Z'
    s = outlined('M44 80 L44 184 Q90 174 128 192 Q166 174 212 184 L212 80 Z', '#c23a40')
    s += outlined(L) + outlined(R)
    s += '<path d="M128 170 Q162 152 198 158 L198 166 Q162 160 128 178 Z" fill="#ecd9b8"/>'
    s += '<path d="M128 170 Q94 152 58 158 L58 166 Q94 160 128 178 Z" fill="#ecd9b8"/>'
    # a picture on the left page: sun and hill; lines of words on the right
    s += '<circle cx="82" cy="100" r="11" fill="#ffc93c" stroke="#3a2630" stroke-width="5"/>'
    s += '<path d="M62 146 Q80 118 100 130 Q112 120 120 126 L120 156 Q94 144 62 150 Z" fill="#7fc957" stroke="#3a2630" stroke-width="5" stroke-linejoin="round"/>'
    s += '<path d="M142 96 Q166 84 190 88 M142 114 Q166 102 190 106 M142 132 Q166 120 184 124" fill="none" stroke="#3a2630" stroke-width="7" stroke-linecap="round"/>'
    s += f'<path d="M128 84 L128 182" stroke="{INK}" stroke-width="8" stroke-linecap="round"/>'
    s += outlined(L, 'none') + outlined(R, 'none')
    return s

def bag(light):
    body = 'M62 108 L194 108 L184 196 Q182 204 174 204 L82 204 Q74 204 72 196 Z'
    s = line2('M98 110 Q96 58 128 58 Q160 58 158 110', '#c23a40', 10, 8)
    s += outlined('M66 112 L74 74 L104 110 Z', CREAM) + outlined('M190 112 L182 74 L152 110 Z', CREAM)
    s += '<path d="M76 104 L79 88 L92 104 Z M180 104 L177 88 L164 104 Z" fill="#f4899a"/>'
    s += outlined(body, CREAM)
    s += '<path d="M70 112 L190 112 L188 128 L68 128 Z" fill="#ecd9b8"/>'
    s += '<path d="M186 132 L178 194 Q176 198 170 198 L150 198 Q172 170 186 132 Z" fill="#ecd9b8"/>'
    s += outlined(body, 'none')
    # face
    s += '<ellipse cx="104" cy="148" rx="9" ry="12" fill="#3a2630"/><circle cx="101" cy="143" r="3.5" fill="#fff"/>'
    s += '<ellipse cx="152" cy="148" rx="9" ry="12" fill="#3a2630"/><circle cx="149" cy="143" r="3.5" fill="#fff"/>'
    s += '<path d="M120 164 Q128 160 136 164 Q133 171 128 171 Q123 171 120 164 Z" fill="#f4899a" stroke="#3a2630" stroke-width="3" stroke-linejoin="round"/>'
    s += '<path d="M128 171 L128 176 M118 178 Q123 184 128 176 Q133 184 138 178" fill="none" stroke="#3a2630" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>'
    s += '<path d="M96 170 L70 166 M96 178 L72 182 M160 170 L186 166 M160 178 L184 182" stroke="#3a2630" stroke-width="4" stroke-linecap="round"/>'
    return s

HEART = 'M64 110 C40 94 14 74 14 46 C14 28 28 16 44 16 C54 16 60 22 64 30 C68 22 74 16 84 16 C100 16 114 28 114 46 C114 74 88 94 64 110 Z'

def heart_plus(light):
    s = f'<g transform="translate(40 36) scale(1.3)"><path d="{HEART}" fill="#c23a40" stroke="{INK}" stroke-width="7.7" stroke-linejoin="round"/></g>'
    s += f'<g transform="translate(48 38) scale(1.12)"><path d="{HEART}" fill="#e8504f"/></g>'
    s += f'<g transform="translate(40 36) scale(1.3)"><path d="{HEART}" fill="none" stroke="{INK}" stroke-width="7.7" stroke-linejoin="round"/></g>'
    s += '<ellipse cx="86" cy="86" rx="14" ry="9" transform="rotate(-40 86 86)" fill="#fff" opacity="0.85"/>'
    s += f'<circle cx="178" cy="166" r="36" fill="#62a843" stroke="{INK}" stroke-width="9"/>'
    s += line2('M158 166 L198 166 M178 146 L178 186', CREAM, 12, 7)
    return s

def info_i(light):
    s = f'<circle cx="128" cy="70" r="22" fill="{CREAM}" stroke="{INK}" stroke-width="10"/>'
    s += outlined('M100 108 L144 108 L144 178 L158 178 L158 198 L98 198 L98 178 L112 178 L112 128 L100 128 Z')
    s += '<path d="M139 113 L139 182 L153 182 L153 193 L130 193 L130 113 Z" fill="#ecd9b8"/>'
    s += outlined('M100 108 L144 108 L144 178 L158 178 L158 198 L98 198 L98 178 L112 178 L112 128 L100 128 Z', 'none')
    return s

def door(light):
    s = outlined('M56 52 L148 52 L148 204 L56 204 Z', '#3a2630')  # dark doorway
    s += '<path d="M62 58 L142 58 L142 198 L62 198 Z" fill="#2a1c24"/>'
    # the open door leaf, swung towards us
    s += outlined('M56 52 L104 40 L104 216 L56 204 Z', '#b87a3e')
    s += '<path d="M64 62 L96 54 L96 110 L64 116 Z M64 132 L96 128 L96 196 L64 192 Z" fill="#9a5f2c"/>'
    s += '<circle cx="94" cy="134" r="6" fill="#ffc93c" stroke="#3a2630" stroke-width="4"/>'
    s += outlined('M56 52 L104 40 L104 216 L56 204 Z', 'none')
    # the arrow going out
    arrow = 'M118 112 L168 112 L168 88 L214 128 L168 168 L168 144 L118 144 Z'
    s += outlined(arrow, '#ffc93c')
    s += '<path d="M122 132 L172 132 L172 156 L204 128 L208 132 L172 162 L172 140 L122 140 Z" fill="#eda02a"/>'
    s += outlined(arrow, 'none')
    return s

def chevron(right):
    def f(light):
        d = 'M84 56 L120 56 L184 124 L120 192 L84 192 L146 124 Z'
        sh = 'M90 186 L118 186 L176 124 L184 124 L120 192 L84 192 Z'
        if not right:
            m = lambda p: re.sub(r'(\d+(?:\.\d+)?) (\d+)', lambda mm: f'{256 - float(mm.group(1)) - 8:g} {mm.group(2)}', p)
            d, sh = m(d), m(sh)
        return outlined(d) + f'<path d="{sh}" fill="{SHADE}"/>' + outlined(d, 'none')
    return f

SPEAKER = 'M50 104 L82 104 L122 68 L122 184 L82 148 L50 148 Z'
def speaker(on):
    def f(light):
        s = outlined(SPEAKER)
        s += '<path d="M56 136 L84 136 L116 164 L116 176 L82 146 L56 146 Z" fill="#ecd9b8"/>'
        s += outlined(SPEAKER, 'none')
        if on:
            s += line2('M146 98 Q162 126 146 154', CREAM, 12, 8)
            s += line2('M170 78 Q200 126 170 174', CREAM, 12, 8)
        else:
            s += line2('M150 96 L206 152 M206 96 L150 152', '#e8504f', 14, 8)
        return s
    return f

def camera(on):
    def f(light):
        body = 'M60 92 L96 92 L106 74 L150 74 L160 92 L196 92 Q206 92 206 102 L206 172 Q206 182 196 182 L60 182 Q50 182 50 172 L50 102 Q50 92 60 92 Z'
        s = ''
        # shake lines on both sides
        if on:
            s += line2('M30 104 Q20 128 30 152 M226 104 Q236 128 226 152', CREAM, 8, 6)
        s += outlined(body, '#586785')
        s += '<path d="M56 160 L200 160 L200 172 Q200 176 196 176 L60 176 Q56 176 56 172 Z" fill="#45506a"/>'
        s += outlined(body, 'none')
        s += f'<circle cx="128" cy="134" r="34" fill="{CREAM}" stroke="{INK}" stroke-width="9"/>'
        s += '<circle cx="128" cy="134" r="18" fill="#5fb4e8" stroke="#3a2630" stroke-width="6"/>'
        s += '<circle cx="122" cy="128" r="5" fill="#fff"/>'
        s += '<rect x="172" y="102" width="18" height="10" rx="4" fill="#ffc93c" stroke="#3a2630" stroke-width="4"/>'
        if on:
            s += line2('M44 62 L58 76 M212 62 L198 76', CREAM, 7, 5)
        else:
            s += line2('M56 58 L200 210', '#e8504f', 14, 8)
        return s
    return f

COIN = art_body('coin-fish')
def fish(amount):
    def f(light):
        s = f'<g transform="translate(72 22) scale(0.875)">{COIN}</g>'
        s += lettering(amount, 128, 208, 58, weight=20, outline=9, gap=22)
        return s
    return f

button('story', 'story (picture book)', '#6b4a9e', '#a585de', '#8c6cc4', book)
button('shop', 'shop (cat bag)', '#8a5634', '#c98e5e', '#ad7447', bag)
button('hearts', 'heart shop (heart with a plus)', '#c0841c', '#ffc850', '#eaa93a', heart_plus)
button('info', 'info', '#33609e', '#6d9be0', '#5382c8', info_i)
button('quit', 'quit (door with an arrow out)', '#4a4f66', '#8089a8', '#6a7290', door)
button('next', 'next page', '#c8661e', '#f8a04a', '#e68634', chevron(True))
button('prev', 'previous page', '#c8661e', '#f8a04a', '#e68634', chevron(False))
button('sound-on', 'sound on', '#2a8ca0', '#5ccbe0', '#44adc4', speaker(True))
button('sound-off', 'sound off', '#62646f', '#a3a6b4', '#878a98', speaker(False))
button('motion-on', 'screen shake on', '#a8457a', '#e77fb4', '#cc629a', camera(True))
button('motion-off', 'screen shake off', '#62646f', '#a3a6b4', '#878a98', camera(False))
button('fish-50', 'buy 50 fish', '#c0506e', '#f5889f', '#dc6c86', fish('+50'))
button('fish-10', 'buy 10 fish', '#c0506e', '#f5889f', '#dc6c86', fish('+10'))

def gear(light):
    # eight teeth round a ring, the hole showing the button's colour
    import math
    pts = []
    for i in range(8):
        a = i * math.pi / 4
        for da, r in ((-0.26, 66), (-0.17, 84), (0.17, 84), (0.26, 66)):
            pts.append((128 + r * math.cos(a + da), 128 + r * math.sin(a + da)))
        b = a + math.pi / 8
        pts.append((128 + 66 * math.cos(b), 128 + 66 * math.sin(b)))
    d = 'M' + ' L'.join(f'{x:.1f} {y:.1f}' for x, y in pts) + ' Z'
    s = outlined(d)
    s += f'<circle cx="128" cy="128" r="26" fill="{light}" stroke="{INK}" stroke-width="10"/>'
    return s

def sign(plus):
    def f(light):
        return line2('M78 128 L178 128' + (' M128 78 L128 178' if plus else ''), CREAM, 22, 9)
    return f

PHONE = 'M100 56 L156 56 Q168 56 168 68 L168 188 Q168 200 156 200 L100 200 Q88 200 88 188 L88 68 Q88 56 100 56 Z'
def phone(on):
    def f(light):
        s = ''
        if on:
            s += line2('M62 96 Q48 128 62 160 M194 96 Q208 128 194 160', CREAM, 9, 6)
            s += line2('M38 84 Q18 128 38 172 M218 84 Q238 128 218 172', CREAM, 9, 6)
        s += outlined(PHONE, '#586785')
        s += f'<rect x="100" y="72" width="56" height="96" rx="6" fill="{CREAM}"/>'
        s += f'<circle cx="128" cy="184" r="7" fill="{CREAM}"/>'
        if not on:
            s += line2('M56 58 L200 210', '#e8504f', 14, 8)
        return s
    return f

def contrast(on):
    def f(light):
        s = f'<circle cx="128" cy="128" r="62" fill="{CREAM}" stroke="{INK}" stroke-width="10"/>'
        s += f'<path d="M128 66 C93.8 66 66 93.8 66 128 C66 162.2 93.8 190 128 190 Z" fill="{INK}"/>'
        if on:
            s += f'<circle cx="128" cy="128" r="80" fill="none" stroke="{CREAM}" stroke-width="8"/>'
        else:
            s += line2('M56 58 L200 210', '#e8504f', 14, 8)
        return s
    return f

button('settings', 'settings (gear)', '#4d7a3a', '#86c25e', '#6aa348', gear)
button('minus', 'lower (minus)', '#2a8ca0', '#5ccbe0', '#44adc4', sign(False))
button('plus', 'raise (plus)', '#2a8ca0', '#5ccbe0', '#44adc4', sign(True))
button('vibration-on', 'vibration on', '#c0841c', '#ffc850', '#eaa93a', phone(True))
button('vibration-off', 'vibration off', '#62646f', '#a3a6b4', '#878a98', phone(False))
button('contrast-on', 'high contrast on', '#33609e', '#6d9be0', '#5382c8', contrast(True))
button('contrast-off', 'high contrast off', '#62646f', '#a3a6b4', '#878a98', contrast(False))

# wide pill button for labels drawn by the game
for pressed in (False, True):
    b = '<rect x="8" y="12" width="496" height="140" rx="70" fill="#47832f" stroke="#3a2630" stroke-width="10"/>'
    if pressed:
        b += '<rect x="22" y="26" width="468" height="114" rx="57" fill="#62a843"/>'
    else:
        b += '<rect x="22" y="20" width="468" height="114" rx="57" fill="#7fc957"/>'
        b += '<path d="M70 44 L300 44" stroke="#ffffff" stroke-width="12" stroke-linecap="round" opacity="0.4"/>'
        b += '<circle cx="330" cy="44" r="6" fill="#ffffff" opacity="0.4"/>'
    write('button-wide' + ('-pressed' if pressed else ''), 512, 160,
          'wide pill button; the game writes its label across the middle' + (', pressed' if pressed else ''), b,
          slice=(120, 81, 222, 78))
