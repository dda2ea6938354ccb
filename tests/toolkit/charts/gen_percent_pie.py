#!/usr/bin/env python3
"""Expected percentages, grouping, sorted order, pie slices and the
painter's order of 3-D pies.

Share scenarios: the values of one percent series (None for an empty
point), the grouping threshold (0: no grouping), merging and sorting. The
generator gives the total, the grouped total, the group point, each
point's percentage, whether it carries the group's share, whether it is
hidden, whether it stays in the legend, and the sorted order.

Pie scenarios: one pie series alone in a plot rectangle with its values,
start angle, explosion of all slices, per-slice explosions, 3-D flag,
3-D angle and height. For each slice the seven screen points the layout
stores; for 3-D pies also the order the slices are drawn in.

Label scenarios: one slice placed by hand (centre, radii, angles in
degrees clockwise from 12 o'clock, 3-D height) of a pie, doughnut or
torus, with a label position, distance, label padding and scale (the
chart's and the label format's). For each the point the label is tied to
and which of its parts sits there: a corner (outside labels, which also
get a connector to the arc) or its centre.

Output is checked in as generated/percent_pie_table.inc:
    python3 gen_percent_pie.py > generated/percent_pie_table.inc
"""

import math

SHARES = [
    # name, values, threshold, merge, sort
    ("plain", [10, 30, 60], 0, False, False),
    ("all zero", [0, 0, 0], 0, False, False),
    ("grouped at 5", [90, 3, 2, 5], 5, False, False),
    ("grouped merged", [90, 3, 2, 5], 5, True, False),
    ("zero is small", [80, 0, 4, 16], 5, False, False),
    ("negatives skipped", [50, -25, 50], 0, False, False),
    ("empty point", [40, None, 60], 0, False, True),
    ("sorted ties", [10, 30, 30, 20], 0, False, True),
    ("sorted with group", [50, 1, 40, 2, 7], 5, False, True),
]

PIES = [
    # name, values, rect (l, r, t, b), start angle, all explosion, slice explosions, 3-D, angle, height
    ("four equal", [1, 1, 1, 1], (0, 400, 0, 300), 0, 0, None, False, 45, 100),
    ("zero and full", [0, 5], (0, 400, 0, 300), 0, 0, None, False, 45, 100),
    ("turned", [1, 3], (0, 300, 0, 300), 90, 0, None, False, 45, 100),
    ("explode all", [1, 1, 2], (0, 400, 0, 300), 0, 10, None, False, 45, 100),
    ("explode one", [1, 1, 2], (0, 400, 0, 300), 0, 0, [0, 12, 0], False, 45, 100),
    ("explosion 500", [1, 2, 3], (0, 400, 0, 300), 0, 500, [0, 500, 0], False, 45, 100),
    ("3-D at 45", [10, 20, 30, 40], (0, 400, 0, 300), 0, 0, None, True, 45, 100),
    ("3-D flat height", [10, 20, 30, 40], (0, 400, 0, 300), 30, 0, None, True, 60, 50),
    ("3-D large exploded", [70, 10, 20], (0, 400, 0, 300), 0, 0, [8, 0, 0], True, 45, 100),
    ("3-D large at the back", [10, 60, 30], (0, 400, 0, 300), 300, 0, [0, 6, 0], True, 45, 100),
]

LABELS = [
    # name, chart type, hole, position, start, end (degrees), 3-D height, distance, scale
    ("outside 45", 2, 0, 4, 0, 90, 0, 15, 1),
    ("outside 135", 2, 0, 4, 90, 180, 0, 15, 1),
    ("outside 225", 2, 0, 4, 180, 270, 0, 15, 1),
    ("outside 315", 2, 0, 4, 270, 360, 0, 15, 1),
    ("default is outside", 2, 0, 0, 20, 100, 0, 15, 1),
    ("3-D 135 hangs lower", 3, 0, 4, 90, 180, 24, 15, 1),
    ("3-D 315 does not", 3, 0, 4, 270, 360, 24, 15, 1),
    ("pie ring point", 2, 0, 1, 0, 120, 0, 15, 1),
    ("pie position 3", 2, 0, 3, 200, 280, 0, 15, 1),
    ("doughnut ring point", 17, 50, 3, 0, 90, 0, 15, 1),
    ("inside end", 2, 0, 2, 60, 120, 0, 20, 1),
    ("distance at scale 2", 2, 0, 4, 0, 90, 0, 15, 2),
    ("inside end at scale 2", 2, 0, 2, 60, 120, 0, 20, 2),
    ("slice of 0 %", 2, 0, 4, 72, 72, 0, 15, 1),
    ("slice of 100 %", 2, 0, 4, 0, 360, 0, 15, 1),
    ("torus outside", 19, 0, 4, 30, 150, 16, 15, 1),
    ("torus centred", 19, 0, 1, 30, 150, 16, 15, 1),
]
LABEL_CENTRE = (200.0, 150.0)
LABEL_RADII = (80.0, 60.0)
LABEL_PADDING = (3.0, 1.0)  # a data label's inner margins
# Corner codes: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right, 4 centre,
# 5 centre half the label further in along the slice's middle.

TINY = 2.220446049250313e-16
EMPTY_SPAN = 1.1920928955078125e-07


def shares(values, threshold, merge):
    present = [v is not None for v in values]
    val = [v if v is not None else 0.0 for v in values]
    skipped = [present[i] and val[i] < 0 for i in range(len(values))]
    total = sum(abs(val[i]) for i in range(len(values)) if present[i] and val[i] != 0 and not skipped[i])
    limit = threshold / 100.0 * total if threshold > 0 else 0.0
    grouped_total = 0.0
    if limit > 0:
        grouped_total = sum(abs(val[i]) for i in range(len(values))
                            if present[i] and val[i] != 0 and not skipped[i] and abs(val[i]) < limit)
    pct = [0.0] * len(values)
    carries = [False] * len(values)
    merged = [False] * len(values)
    group = -1
    for i in range(len(values)):
        if not present[i] or skipped[i]:
            continue
        pct[i] = 0.0 if total < TINY else abs(val[i]) * 100.0 / total
        if limit > 0 and abs(val[i]) < limit:
            if group < 0:
                group = i
            elif merge:
                merged[i] = True
                continue
            carries[i] = True
    group_pct = 0.0 if total < TINY else abs(grouped_total) * 100.0 / total
    small = [present[i] and limit > 0 and abs(val[i]) < limit for i in range(len(values))]
    hidden = [small[i] and i != group for i in range(len(values))]
    legend = [not merged[i] and not (present[i] and val[i] < 0) for i in range(len(values))]
    drawn_pct = [(group_pct if carries[i] else pct[i]) if present[i] else 0.0 for i in range(len(values))]
    return dict(total=total, grouped_total=grouped_total, group=group, pct=pct, carries=carries, hidden=hidden,
                legend=legend, drawn_pct=drawn_pct, present=present, val=val, skipped=skipped)


def sorted_order(values, s):
    order = []
    for i in range(len(values)):
        if not s["present"][i] or s["val"][i] == 0 or s["skipped"][i]:
            continue
        p = s["drawn_pct"][i]
        at = len(order)
        for k, j in enumerate(order):
            if s["drawn_pct"][j] >= p:
                at = k
                break
        order.insert(at, i)
    return order


def pie(values, rect, start, all_expl, slice_expl, is3d, angle3d, height3d):
    s = shares(values, 0, False)
    slice_expl = slice_expl or [0] * len(values)
    l, r, t, b = rect
    w, h = r - l, b - t
    # No outside labels: 5 % of each side.
    l, r, t, b = l + w * 0.05, r - w * 0.05, t + h * 0.05, b - h * 0.05
    largest = max(slice_expl)
    total = largest + all_expl
    room = max(0.0, (min(r - l, b - t) - 2.0) / 2.0)
    shrink = room / total if total > room and total > 0 else 1.0
    total *= shrink
    l, r, t, b = l + total, r - total, t + total, b - total
    cx, cy = (l + r) / 2.0, (t + b) / 2.0
    hh = height3d / 100.0 / 5.0
    a = math.radians(angle3d) if is3d else math.pi / 2.0
    rx = min((r - l) / 2.0, (b - t) / (math.cos(a) * hh + 2.0 * math.sin(a)))
    ry = math.sin(a) * rx
    depth = math.cos(a) * rx * hh
    cy -= depth / 2.0
    height = depth
    if ry <= 0:
        ry = 0.1
    e = min(all_expl * shrink, max(0.0, (min(rx, ry) - 1.0) / 2.0))
    rx -= e
    ry -= e
    theta = math.radians(start)
    slices = []
    for i, v in enumerate(values):
        p = s["pct"][i]
        sweep = 0.0 if math.pi * rx * ry < TINY else p / 100.0 * 2.0 * math.pi
        end = theta + sweep
        stored = theta + EMPTY_SPAN if sweep == 0 else end
        o = slice_expl[i] * shrink + e
        mid = theta + abs(stored - theta) / 2.0
        c = (cx + math.sin(mid) * o, cy - math.cos(mid) * o)
        slices.append([
            (c[0] + math.sin(theta) * rx, c[1] - math.cos(theta) * ry),
            (c[0] + math.sin(end) * rx, c[1] - math.cos(end) * ry),
            (theta, stored),
            (rx - e, ry - e),
            c,
            (height, height),
            (cx, cy),
        ])
        theta = end
    return slices, s


def painter_order(slices, s, slice_expl, all_expl):
    exploded = all_expl > 0
    large = exploded_large = back = front = -1
    spanning_large = False
    left, right = [], []
    for i, sp in enumerate(slices):
        if slice_expl and slice_expl[i] > 0:
            exploded = True
        p0, p1, ang, rad, c = sp[0], sp[1], sp[2], sp[3], sp[4]
        p = s["pct"][i]
        if p > 50:
            large = i
            if p < 100 and exploded:
                exploded_large = i
        if min(p0[0], p1[0]) <= c[0] <= max(p0[0], p1[0]):
            if p > 50:
                spanning_large = True
            mid = ang[0] + abs(ang[1] - ang[0]) / 2.0
            my = c[1] - math.cos(mid) * rad[1]
            if c[1] > my:
                if back < 0:
                    back = i
                    continue
            elif front < 0:
                front = i
                continue
        d = math.degrees(ang[0]) % 360.0
        if c[0] > p0[0]:
            at = next((k for k, (dd, _) in enumerate(left) if dd < d), len(left))
            left.insert(at, (d, i))
        else:
            at = next((k for k, (dd, _) in enumerate(right) if dd > d), len(right))
            right.insert(at, (d, i))
    order = []
    if exploded_large >= 0:
        order.append(exploded_large)
    if back >= 0 and back != exploded_large:
        order.append(back)
    order += [i for _, i in left if i != exploded_large]
    order += [i for _, i in right if i != exploded_large]
    if front >= 0 and front != exploded_large:
        order.append(front)
    if large >= 0 and large != front and large != exploded_large:
        order.append(large)
    if exploded_large >= 0:
        c, p0, p1 = slices[exploded_large][4], slices[exploded_large][0], slices[exploded_large][1]
        above = p0[1] <= c[1] and p1[1] <= c[1]
        if not spanning_large or above or exploded_large == front:
            order.append(exploded_large)
    return order


def label(hole, position, start, end, height, distance, scale):
    """(x, y, corner code, connector) of the label of one slice."""
    cx, cy = LABEL_CENTRE
    rx, ry = LABEL_RADII
    a0, a1 = math.radians(start), math.radians(end)
    mid = a0 + abs(a1 - a0) / 2.0
    d = distance * scale / 100.0 / scale
    e = rx * d * 0.5 + LABEL_PADDING[0] * scale
    f = ry * d * 0.5 + LABEL_PADDING[1] * scale
    anchor = (cx + math.sin(mid) * rx, cy - math.cos(mid) * ry)
    if position in (0, 4):
        deg = math.degrees(mid) % 360.0
        x, y = anchor[0] + math.sin(mid) * e, anchor[1] - math.cos(mid) * f
        if 0 < deg <= 90:
            return x, y, 0, True
        if 90 < deg <= 180:
            return x, y + height, 1, True
        if 180 < deg <= 270:
            return x, y + height, 2, True
        return x, y, 3, True
    if position in (1, 3):
        k = hole * 0.01 + 1.0
        return cx + math.sin(mid) * rx * 0.5 * k, cy - math.cos(mid) * ry * 0.5 * k, 4, False
    # Inside the end: half the label's size adds to the offset, so the
    # label's centre lies that much further in from this point (code 5).
    return anchor[0] - math.sin(mid) * e, anchor[1] + math.cos(mid) * f, 5, False


def num(v):
    return repr(float(v))


def bools(values):
    return "{" + ", ".join("TRUE" if v else "FALSE" for v in values) + "}"


def nums(values):
    return "{" + ", ".join(num(v) for v in values) + "}"


def main():
    print("// Generated by gen_percent_pie.py; do not edit.")
    print("static const ShareCase kShareCases[] = {")
    for name, values, threshold, merge, sort in SHARES:
        s = shares(values, threshold, merge)
        vals = "{" + ", ".join("kEmpty" if v is None else num(v) for v in values) + "}"
        order = sorted_order(values, s) if sort else []
        print('    {"%s", %d, %s, %s, %s, %s,' % (name, len(values), vals, num(threshold), "TRUE" if merge else "FALSE",
                                                  "TRUE" if sort else "FALSE"))
        print("     %s, %s, %d, %s, %s," % (num(s["total"]), num(s["grouped_total"]), s["group"], nums(s["pct"]),
                                             nums(s["drawn_pct"])))
        print("     %s, %s, %s, %d, {%s}}," % (bools(s["carries"]), bools(s["hidden"]), bools(s["legend"]),
                                                len(order), ", ".join(str(i) for i in order)))
    print("};")
    print("static const SliceLabelCase kSliceLabelCases[] = {")
    for name, kind, hole, position, start, end, height, distance, scale in LABELS:
        x, y, corner, connector = label(hole, position, start, end, height, distance, scale)
        print('    {"%s", %d, %d, %d, %s, %s, %s, %s, %s, %s, %s, %d, %s},' % (
            name, kind, hole, position, num(start), num(end), num(height), num(distance), num(scale), num(x),
            num(y), corner, "TRUE" if connector else "FALSE"))
    print("};")
    print("static const PieCase kPieCases[] = {")
    for name, values, rect, start, all_expl, slice_expl, is3d, angle, height in PIES:
        slices, s = pie(values, rect, start, all_expl, slice_expl, is3d, angle, height)
        order = painter_order(slices, s, slice_expl, all_expl) if is3d else []
        expl = slice_expl or [0] * len(values)
        print('    {"%s", %d, %s, %s, %d, %s, %s, %s, %s, %d,' % (
            name, len(values), nums(values), nums(rect), start, num(all_expl), nums(expl),
            "TRUE" if is3d else "FALSE", num(angle), height))
        rows = []
        for sp in slices:
            rows.append("{" + ", ".join("{%s, %s}" % (num(x), num(y)) for x, y in sp) + "}")
        print("     {%s}," % ", ".join(rows))
        print("     %d, {%s}}," % (len(order), ", ".join(str(i) for i in order)))
    print("};")


if __name__ == "__main__":
    main()
