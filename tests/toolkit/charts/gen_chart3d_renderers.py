#!/usr/bin/env python3
"""Expected shapes of the 3-D line, area and bar renderers, as a C++ table.

Vertices are given for a depth row centred at z = 0 and one unit deep; the
tests map z to the row and depth the renderer chose (z * depth + centre).
Bar tapers are ratios along the value axis, so they are computed from the
values themselves. Output is checked in as
generated/chart3d_renderers_table.inc:
    python3 gen_chart3d_renderers.py > generated/chart3d_renderers_table.inc
"""

from gen_shape3d import cube_points

LIFT = 2.0 ** -23
BACK, TOP, LEFT, RIGHT, BOTTOM, FRONT = range(6)

# name, curve type, A, B, 3-D line width (format units)
LINES = [
    ("ribbon", 1, (-0.5, 0.2), (0.0, 0.6), 1.0),
    ("wide ribbon falling", 2, (0.1, 0.8), (0.7, -0.4), 5.0),
    ("block around the point", 0, (0.3, -0.2), (0.9, 0.9), 2.0),
]

# name, X axis vertical, grouping, axes reversed (one of X, Y), role, A, B, lower at A, lower at B
# role: 0 first of several segments, 1 a middle one, 2 the last, 3 the only one
SLABS = [
    ("stacked first", 0, 2, 0, 0, (-0.8, 0.5), (-0.2, 0.7), (-0.8, -0.1), (-0.2, 0.1)),
    ("stacked middle", 0, 2, 0, 1, (-0.2, 0.7), (0.4, 0.3), (-0.2, 0.1), (0.4, -0.2)),
    ("stacked last", 0, 2, 0, 2, (0.4, 0.3), (0.9, 0.6), (0.4, -0.2), (0.9, 0.0)),
    ("only segment keeps all sides", 0, 2, 0, 3, (-0.5, 0.4), (0.5, 0.9), (-0.5, 0.0), (0.5, 0.2)),
    ("flat at the lower value", 0, 2, 0, 1, (-0.2, 0.3), (0.4, 0.3), (-0.2, 0.3), (0.4, 0.1)),
    ("flat towards the successor", 0, 2, 0, 0, (-0.2, 0.5), (0.4, 0.1), (-0.2, 0.1), (0.4, 0.0)),
    ("range turns its sides", 0, 4, 0, 1, (-0.2, 0.8), (0.4, 0.6), (-0.2, 0.2), (0.4, 0.3)),
    ("reversed axis turns its sides", 0, 2, 1, 1, (0.2, 0.5), (-0.4, 0.6), (0.2, 0.1), (-0.4, 0.2)),
    ("vertical X first", 1, 2, 0, 0, (0.5, -0.8), (0.7, -0.2), (-0.1, -0.8), (0.1, -0.2)),
    ("vertical X last reversed", 1, 2, 1, 2, (0.5, -0.2), (0.6, 0.4), (0.0, -0.2), (0.1, 0.4)),
    ("vertical X level", 1, 2, 0, 1, (0.5, 0.3), (0.6, 0.3), (0.0, 0.3), (0.1, 0.3)),
]

# name, shape (1 pyramid, 2 cut pyramid), grouping, series values, series and index checked.
# The bars of a 3-D chart stand on the floor: the X axis crosses at the value
# axis' minimum, which is 0 for these values.
BARS = [
    ("pyramid narrows at its value end", 1, 1, [[4.0, 10.0]], 0, 1),
    ("negative pyramid narrows the other way", 1, 1, [[-6.0, 3.0]], 0, 0),
    ("cut pyramid: a slice under the highest bar", 2, 1, [[4.0, 10.0], [2.0, 8.0]], 0, 0),
    ("cut pyramid at the top reaches the tip", 2, 1, [[4.0, 10.0], [2.0, 8.0]], 0, 1),
    ("stacked pyramid: lowest segment", 1, 2, [[2.0, 5.0], [3.0, 1.0], [5.0, 4.0]], 0, 0),
    ("stacked pyramid: middle segment", 1, 2, [[2.0, 5.0], [3.0, 1.0], [5.0, 4.0]], 1, 0),
    ("stacked pyramid: top segment", 1, 2, [[2.0, 5.0], [3.0, 1.0], [5.0, 4.0]], 2, 0),
    ("stacked pyramid: other index", 1, 2, [[2.0, 5.0], [3.0, 1.0], [5.0, 4.0]], 1, 1),
]


def line_points(curve, a, b, width):
    w = width * 0.01
    if curve == 0:
        left, right, top, bottom = a[0] - w / 2, a[0] + w / 2, a[1] - w / 2, a[1] + w / 2
        return cube_points(1, 0, 0, (left, top), (right, top), (left, bottom), (right, bottom), 0.0, 1.0)
    h = w / 2
    return cube_points(1, 0, 0, (a[0], a[1] - h), (b[0], b[1] - h), (a[0], a[1] + h), (b[0], b[1] + h), 0.0, 1.0)


def slab(vertical, grouping, reversed_axes, role, a, b, low_a, low_b):
    if not vertical:
        tl, tr, bl, br = [a[0], low_a[1]], [b[0], low_b[1]], list(a), list(b)
        if tl[1] == b[1]:
            br[1] += LIFT
        if tl[1] == a[1]:
            bl[1] += LIFT
    else:
        tl, tr, bl, br = [low_a[0], a[1]], list(a), [low_b[0], b[1]], list(b)
        if a[1] == b[1]:
            bl[1] += LIFT
            br[1] += LIFT
    pts = cube_points(1, 0, 0, tl, tr, bl, br, 0.0, 1.0)
    towards_previous = LEFT if not vertical else (BOTTOM if reversed_axes else TOP)
    towards_next = RIGHT if not vertical else (TOP if reversed_axes else BOTTOM)
    hidden = 0
    if role in (1, 2):
        hidden |= 1 << towards_previous
    if role in (0, 1):
        hidden |= 1 << towards_next
    if grouping == 4 or reversed_axes:
        for i, j in ((0, 1), (2, 3), (4, 5), (6, 7)):
            pts[i], pts[j] = pts[j], pts[i]
    return hidden, pts


def bar_tapers(shape, grouping, values, s, i):
    v = values[s][i]
    stacked = grouping == 2
    crossing = 0.0
    if not stacked and shape == 1:
        value_end, lower_end = 1.0, 0.0
    else:
        if shape == 2:
            every = [x for row in values for x in row] + [0.0]
            tip = max(every) if v >= 0 else min(every)
            top, bottom = v, 0.0
        else:
            # The stack's far end at this index and this segment's ends.
            below = sum(row[i] for row in values[:s])
            bottom, top = below, below + v
            tip = sum(row[i] for row in values)
        k = abs(tip - crossing)
        value_end = abs(top - crossing) / k if k else 1.0
        lower_end = (abs(bottom - crossing) / k if k else 0.0) if stacked else 0.0
    neg = v < 0
    start = min(max(100.0 * (value_end if neg else lower_end), 0.0), 99.0)
    end = min(max(100.0 * (lower_end if neg else value_end), 0.0), 99.0)
    return start, end


def row(values):
    return ", ".join(repr(float(v)) for p in values for v in p)


def main():
    print("// Generated by gen_chart3d_renderers.py; do not edit.")
    print("// Lines: name, curve type, A, B, width, 8 x (x, y, z) at centre 0 and depth 1")
    print("#ifdef CHART3D_LINES")
    for name, curve, a, b, width in LINES:
        print('{"%s", %d, {%s}, %r, {%s}},' % (name, curve, row((a, b)), width, row(line_points(curve, a, b, width))))
    print("#endif")
    print("// Slabs: name, vertical X, grouping, reversed, role, A, B, lower A, lower B, hidden side bits, 8 x (x, y, z)")
    print("#ifdef CHART3D_SLABS")
    for name, vertical, grouping, rev, role, a, b, la, lb in SLABS:
        hidden, pts = slab(vertical, grouping, rev, role, a, b, la, lb)
        print('{"%s", %d, %d, %d, %d, {%s}, %d, {%s}},' % (
            name, vertical, grouping, rev, role, row((a, b, la, lb)), hidden, row(pts)))
    print("#endif")
    print("// Bars: name, shape, grouping, series count, values (3 x 2), series, index, start taper, end taper")
    print("#ifdef CHART3D_BARS")
    for name, shape, grouping, values, s, i in BARS:
        start, end = bar_tapers(shape, grouping, values, s, i)
        padded = values + [[0.0, 0.0]] * (3 - len(values))
        print('{"%s", %d, %d, %d, {%s}, %d, %d, %r, %r},' % (
            name, shape, grouping, len(values), row(padded), s, i, start, end))
    print("#endif")


if __name__ == "__main__":
    main()
