from lib import *

def pose(c, p):
    return art_body(f'cat{c}-{p}')

def waving(c):
    s = pose(c, 'skill')
    s = s.replace('<path d="M-10 -20 L12 -14" fill="none" stroke="#3a2630" stroke-width="6" stroke-linecap="round"/>', '')
    s = s.replace('<path d="M28 -15 L46 -21" fill="none" stroke="#3a2630" stroke-width="6" stroke-linecap="round"/>', '')
    s = re.sub(r'<polygon points="(222,16|186,43|236,119)[^>]*/>', '', s)
    s += line_pair('M246 70 Q254 84 246 98 M200 50 Q212 40 226 44', 6)
    return s

def line_pair(d, w):
    return f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="{w}" stroke-linecap="round"/>'

def sleeping(c):
    s = pose(c, 'slide')
    s = s.replace('M-4 -10 L7 -2 L-4 6', 'M-8 -4 Q2 6 12 -4').replace('M31.2 -11 L40 -3 L31.2 5', 'M28 -5 Q36 4 44 -5')
    s = s.replace('M19 27 Q26 22 33 27', 'M18 25 Q26 31 34 25')
    return s

EYES = re.compile(r'<(ellipse|circle) cx="(2|3|4|-1|36|37|38|33\.4)" cy="(-3|-1|-8\.2|-4|-2|-9\.2)"[^>]*/>')
def eyes_closed(body):
    """Swap the open eyes of a stand-type head for happy closed ones."""
    happy = ('<path d="M-8 -2 Q3 -16 14 -2" fill="none" stroke="#3a2630" stroke-width="6" stroke-linecap="round"/>'
             '<path d="M28 -3 Q37 -15 46 -3" fill="none" stroke="#3a2630" stroke-width="6" stroke-linecap="round"/>')
    n = [0]
    def rep(m):
        n[0] += 1
        return happy if n[0] == 1 else ''
    return EYES.sub(rep, body)

def head(c, closed=False):
    s = pose(c, 'stand')
    h = s[s.index('<g transform="translate(168 124)'):]
    return eyes_closed(h) if closed else h

CAT_COL = {1: ('#f7a343', '#dd7f2e'), 2: ('#93a6c9', '#7489b0'), 3: ('#4d4762', '#3b364e')}
def paw(c, x, y, s=1.0):
    """A front paw resting on an edge, seen from the front."""
    col = CAT_COL[c][0] if c != 3 else '#fffaf2'
    return (f'<g transform="translate({x} {y}) scale({s})"><path d="M-20 8 Q-22 -14 0 -14 Q22 -14 20 8 Z" fill="{col}" stroke="{INK}" stroke-width="8" stroke-linejoin="round"/>'
            f'<path d="M-7 -4 L-7 6 M7 -4 L7 6" stroke="{INK}" stroke-width="4" stroke-linecap="round"/></g>')
