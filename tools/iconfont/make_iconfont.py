#!/usr/bin/python3
"""Draws the app's icon font, resources/fonts/iconfont.ttf: the family "iconfont", whose four
glyphs the login screens put in front of their fields.

    U+E600  a mobile phone (phone number)
    U+E601  a speech bubble with three dots (SMS code)
    U+E602  a padlock (password)
    U+E603  a person (user name)

Each glyph is built here from rectangles, rounded rectangles, circles and arcs (quadratic
curves), one em square (1000 units, advance 1000), its ink centred where the picture font centres
its ideographs on the line: (ascent - descent) / 2 above the baseline, 350 units.

Run it by hand when the icons are to change (it needs Debian's python3-fonttools:
`apt-get install python3-fonttools`); the build only reads the checked-in font:

    /usr/bin/python3 tools/iconfont/make_iconfont.py

It writes the same bytes on every run.
"""

import math
import os
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

EM = 1000
FAMILY = "iconfont"
# Fixed dates, so that the file does not change when the glyphs do not (seconds since 1904).
DATE = 3786825600  # 2024-01-01

# A contour is a closed list of points (x, y, on_curve); off-curve points are quadratic controls.


def arc(cx, cy, r, start, end):
    """The points of a circular arc from angle `start` to `end` (degrees, counter-clockwise when
    end > start), without its first point: quadratic pieces of at most 45 degrees."""
    pieces = max(1, math.ceil(abs(end - start) / 45 - 1e-9))
    step = (end - start) / pieces
    points = []
    for k in range(pieces):
        a0 = math.radians(start + step * k)
        a1 = math.radians(start + step * (k + 1))
        mid = (a0 + a1) / 2
        reach = r / math.cos((a1 - a0) / 2)
        points.append((cx + reach * math.cos(mid), cy + reach * math.sin(mid), False))
        points.append((cx + r * math.cos(a1), cy + r * math.sin(a1), True))
    return points


def circle(cx, cy, r):
    return [(cx + r, cy, True)] + arc(cx, cy, r, 0, 360)[:-1]


def rounded_rect(x0, y0, x1, y1, r, top=None):
    """A rectangle with rounded corners: `r` at the foot, `top` (else `r`) at the head."""
    t = r if top is None else top
    points = [(x0 + r, y0, True), (x1 - r, y0, True)]
    points += arc(x1 - r, y0 + r, r, -90, 0) if r else []
    points += [(x1, y1 - t, True)]
    points += arc(x1 - t, y1 - t, t, 0, 90) if t else []
    points += [(x0 + t, y1, True)]
    points += arc(x0 + t, y1 - t, t, 90, 180) if t else []
    points += [(x0, y0 + r, True)]
    points += arc(x0 + r, y0 + r, r, 180, 270)[:-1] if r else []
    return dedupe(points)


def polygon(*corners):
    return [(x, y, True) for x, y in corners]


def dedupe(points):
    out = []
    for p in points:
        if not out or (round(p[0]), round(p[1])) != (round(out[-1][0]), round(out[-1][1])):
            out.append(p)
    if len(out) > 1 and (round(out[0][0]), round(out[0][1])) == (round(out[-1][0]), round(out[-1][1])):
        out.pop()
    return out


def area(points):
    total = 0.0
    for (x0, y0, _), (x1, y1, _) in zip(points, points[1:] + points[:1]):
        total += x0 * y1 - x1 * y0
    return total / 2


def ink(points):
    """An outline filled: clockwise, as TrueType wants its outer contours."""
    return points if area(points) < 0 else points[::-1]


def hole(points):
    """An outline cut out of the ink around it: counter-clockwise."""
    return points[::-1] if area(points) < 0 else points


def draw(contours, advance=EM):
    pen = TTGlyphPen(None)
    for contour in contours:
        points = [(round(x), round(y), on) for x, y, on in contour]
        first = next(i for i, p in enumerate(points) if p[2])
        points = points[first:] + points[:first]
        pen.moveTo(points[0][:2])
        controls = []
        for x, y, on in points[1:] + points[:1]:
            if not on:
                controls.append((x, y))
            elif controls:
                pen.qCurveTo(*controls, (x, y))
                controls = []
            else:
                pen.lineTo((x, y))
        pen.closePath()
    return pen.glyph(), advance


def phone():
    return draw([
        ink(rounded_rect(250, -60, 750, 760, 90)),
        hole(rounded_rect(320, 110, 680, 640, 12)),   # the screen
        hole(rounded_rect(430, 680, 570, 712, 16)),   # the earpiece
        hole(circle(500, 25, 44)),                    # the button
    ])


def bubble():
    return draw([
        ink(rounded_rect(90, 140, 910, 740, 150)),
        ink(polygon((230, 220), (430, 220), (180, -40))),  # the tail
        hole(circle(300, 440, 62)),
        hole(circle(500, 440, 62)),
        hole(circle(700, 440, 62)),
    ])


def padlock():
    # The shackle: a half ring on two legs that stand in the body.
    outer, inner, legs, rise = 235, 150, 380, 520
    shackle = ([(500 - outer, legs, True), (500 - outer, rise, True)] + arc(500, rise, outer, 180, 0) +
               [(500 + outer, legs, True), (500 + inner, legs, True), (500 + inner, rise, True)] +
               arc(500, rise, inner, 0, 180) + [(500 - inner, legs, True)])
    # The keyhole: a round head on a slot, one outline.
    cx, cy, r, half, foot = 500, 240, 62, 28, 90
    side = math.degrees(math.asin(half / r))
    keyhole = ([(cx - half, foot, True), (cx - half, cy - r * math.cos(math.radians(side)), True)] +
               arc(cx, cy, r, 270 - side, side - 90) + [(cx + half, foot, True)])
    return draw([
        ink(rounded_rect(190, -60, 810, 420, 70)),
        ink(dedupe(shackle)),
        hole(dedupe(keyhole)),
    ])


def person():
    return draw([
        ink(circle(500, 570, 180)),
        ink(rounded_rect(160, -60, 840, 330, 40, top=190)),
    ])


def notdef():
    return draw([ink(rounded_rect(100, -50, 500, 750, 0)), hole(rounded_rect(160, 10, 440, 690, 0))], advance=600)


def build(path):
    glyphs = {
        ".notdef": notdef(),
        "phone": phone(),
        "message": bubble(),
        "padlock": padlock(),
        "person": person(),
    }
    order = list(glyphs)
    fb = FontBuilder(EM, isTTF=True)
    fb.font.recalcTimestamp = False
    fb.updateHead(created=DATE, modified=DATE, fontRevision=1.0)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({0xE600: "phone", 0xE601: "message", 0xE602: "padlock", 0xE603: "person"})
    fb.setupGlyf({name: glyph for name, (glyph, _) in glyphs.items()})
    fb.setupHorizontalMetrics({name: (advance, fb.font["glyf"][name].xMin if fb.font["glyf"][name].numberOfContours else 0)
                               for name, (_, advance) in glyphs.items()})
    # The picture font's proportions: 0.936 em above the baseline, 0.236 below.
    fb.setupHorizontalHeader(ascent=936, descent=-236)
    fb.setupNameTable({
        "copyright": "Drawn for Vorn",
        "familyName": FAMILY,
        "styleName": "Regular",
        "uniqueFontIdentifier": FAMILY + " Regular 1.000",
        "fullName": FAMILY,
        "version": "Version 1.000",
        "psName": FAMILY,
    })
    fb.setupOS2(sTypoAscender=936, sTypoDescender=-236, sTypoLineGap=0, usWinAscent=936, usWinDescent=236,
                usWeightClass=400, fsType=0, achVendID="VORN", ulUnicodeRange2=1 << 28)  # the private use area
    fb.setupPost()
    fb.save(path)


if __name__ == "__main__":
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "resources", "fonts", "iconfont.ttf")
    build(out)
