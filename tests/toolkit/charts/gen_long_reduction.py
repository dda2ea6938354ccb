#!/usr/bin/env python3
"""Expected screen points of long series reduced to pixel columns.

The tests give the series an X axis from x = 0 to x = 20 showing 0..20 (so
a point's column coordinate C is its X value) and a Y axis from y = 100 up
to y = 0 showing 0..100 (so its value coordinate D is 100 - Y). There are
21 columns. For each scenario the generator reduces the points as a line
(by column or in data order, two extremes per column or, compact, one value
chosen by the column-value setting) or as a scatter (distinct pixels, or
values closer than the scatter size merged when compact), and lists the
points that come out. None stands for a value that is not a number.
Output is checked in as generated/long_reduction_table.inc:
    python3 gen_long_reduction.py > generated/long_reduction_table.inc
"""

import math

COLUMNS = 21
PLOT = (0.0, 20.0, 0.0, 100.0)  # left, right, top, bottom

SCENARIOS = [
    # name, compact, by column, scatter, scatter size, column value, x, y
    ("rising then falling", False, True, False, 0.0, 2,
     [3.1, 3.4, 3.8, 7.2, 7.5, 7.9], [10, 90, 50, 90, 10, 50]),
    ("one pixel of values", False, True, False, 0.0, 2,
     [5.2, 5.3, 5.7], [40.2, 40.3, 40.4]),
    ("gaps are skipped", False, True, False, 0.0, 2,
     [1.5, 2.5, 3.5, 4.5], [20, None, 60, 30]),
    ("compact larger", True, True, False, 0.0, 0,
     [0.125 + x * 0.25 for x in range(84)], [20 + (i % 3) * 20 for i in range(84)]),
    ("compact smaller", True, True, False, 0.0, 1,
     [0.125 + x * 0.25 for x in range(84)], [20 + (i % 3) * 20 for i in range(84)]),
    ("compact middle", True, True, False, 0.0, 2,
     [0.125 + x * 0.25 for x in range(84)], [20 + (i % 3) * 20 for i in range(84)]),
    ("compact mean", True, True, False, 0.0, 3,
     [0.125 + x * 0.25 for x in range(84)], [20 + (i % 3) * 20 for i in range(84)]),
    ("data order", False, False, False, 0.0, 2,
     [2.0, 2.5, 9.0, 9.2, 4.0, 4.1], [10, 20, 30, 40, 50, 60]),
    ("data order past the last column", False, False, False, 0.0, 2,
     [(i % 2) * 15.0 for i in range(30)], [float(i) for i in range(30)]),
    ("scatter pixels", False, True, True, 0.0, 2,
     [6.5] * 6, [30.1, 30.6, 31.2, 31.9, 55.0, 30.4]),
    ("scatter merged within the size", True, True, True, 2.0, 2,
     [6.5] * 6, [30.1, 30.6, 31.2, 31.9, 55.0, 34.5]),
    ("scatter outside the plot", False, True, True, 0.0, 2,
     [6.5, 30.0, 6.5], [20.0, 20.0, 120.0]),
]


def trunc(v):
    return math.trunc(v)


class Column:
    def __init__(self):
        self.count = 0
        self.first = 0.0
        self.second = 0.0
        self.value_sum = 0.0
        self.position_sum = 0.0
        self.values = []

    def add(self, d, c):
        if self.count == 0:
            self.first = self.second = d
        elif self.first == self.second:
            self.second = d
        elif self.first < self.second:
            self.first = min(self.first, d)
            self.second = max(self.second, d)
        else:
            self.first = max(self.first, d)
            self.second = min(self.second, d)
        self.value_sum += d
        self.position_sum += c
        self.count += 1


def column_of(c):
    return min(max(trunc(c), 0), COLUMNS - 1)


def reduce(compact, by_column, scatter, size, setting, xs, ys):
    points = [(x, 100.0 - y) for x, y in zip(xs, ys) if y is not None]
    columns = [Column() for _ in range(COLUMNS)]
    out = []
    if scatter:
        for c, d in points:
            px, py = c, d
            if px < PLOT[0] or px > PLOT[1] or py < PLOT[2] or py > PLOT[3]:
                continue
            col = columns[column_of(c)]
            col.count += 1
            if compact:
                duplicate = size > 0 and any((d - h) ** 2 < size * size for h in col.values)
            else:
                duplicate = any(trunc(h) == trunc(d) for h in col.values)
            if duplicate:
                continue
            col.values.append(d)
            col.position_sum += c
        for col in columns:
            if col.values:
                p = col.position_sum / len(col.values)
                out.extend((p, v) for v in col.values)
        return out
    used = 0
    current = 0
    for c, d in points:
        if by_column:
            columns[column_of(c)].add(d, c)
            used = COLUMNS
            continue
        col = columns[current]
        if col.count > 0 and abs(col.position_sum / col.count - c) >= 1.0 and current < COLUMNS - 1:
            current += 1
        columns[current].add(d, c)
        used = current + 1
    shown = len(xs)
    for col in columns[:used]:
        if col.count == 0:
            continue
        p = col.position_sum / col.count
        if compact and COLUMNS < shown:
            larger, smaller = max(col.first, col.second), min(col.first, col.second)
            value = {1: smaller, 2: (col.first + col.second) / 2.0, 3: col.value_sum / col.count}.get(setting, larger)
            out.append((p, value))
            continue
        out.append((p, col.first))
        if trunc(col.first) != trunc(col.second):
            out.append((p, col.second))
    return out


def num(v):
    if v is None:
        return "kNaN"
    return repr(float(v))


def main():
    print("// Generated by gen_long_reduction.py; do not edit.")
    print("static const LongReductionScenario kLongReductionScenarios[] = {")
    for name, compact, by_column, scatter, size, setting, xs, ys in SCENARIOS:
        expected = reduce(compact, by_column, scatter, size, setting, xs, ys)
        print(f'    {{"{name}", {str(compact).upper()}, {str(by_column).upper()}, {str(scatter).upper()}, '
              f'{num(size)}, {setting},')
        print("     {" + ", ".join(num(x) for x in xs) + "},")
        print("     {" + ", ".join(num(y) for y in ys) + "},")
        print("     {" + ", ".join(f"{{{num(p)}, {num(v)}}}" for p, v in expected) + "}},")
    print("};")


if __name__ == "__main__":
    main()
