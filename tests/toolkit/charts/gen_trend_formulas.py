#!/usr/bin/env python3
"""Expected trend fits and equation texts of the chart trend formulas.

Fits are least squares solved exactly with rational arithmetic (the
logarithms of the transformed kinds rounded to doubles first); texts use
the printf formats the formulas use. Output is checked in as
generated/trend_formulas_table.inc:
    python3 gen_trend_formulas.py > generated/trend_formulas_table.inc
"""
import math
from fractions import Fraction

LINEAR, EXPONENTIAL, LOGARITHMIC, POLYNOMIAL, POWER = 0, 1, 2, 3, 4


def lstsq(xs, ys, degree):
    """Coefficients, constant first, of the least-squares polynomial."""
    k = degree + 1
    a = [[sum(Fraction(x) ** (i + j) for x in xs) for j in range(k)] for i in range(k)]
    b = [sum(Fraction(y) * Fraction(x) ** i for x, y in zip(xs, ys)) for i in range(k)]
    for i in range(k):
        p = next((r for r in range(i, k) if a[r][i] != 0), None)
        if p is None:
            return None
        a[i], a[p] = a[p], a[i]
        b[i], b[p] = b[p], b[i]
        for r in range(k):
            if r != i and a[r][i] != 0:
                f = a[r][i] / a[i][i]
                a[r] = [u - f * v for u, v in zip(a[r], a[i])]
                b[r] -= f * b[i]
    return [b[i] / a[i][i] for i in range(k)]


def fit(kind, xs, ys, order):
    pts = list(zip(xs, ys))
    if kind == LOGARITHMIC:
        pts = [(math.log(x), y) for x, y in pts if x > 0]
    elif kind == EXPONENTIAL:
        pts = [(x, math.log(y)) for x, y in pts if y > 0]
    elif kind == POWER:
        pts = [(math.log(x), math.log(y)) for x, y in pts if x > 0 and y > 0]
    if len(pts) < 2 or len(set(p[0] for p in pts)) < 2:
        return []
    u = [p[0] for p in pts]
    v = [p[1] for p in pts]
    if kind == POLYNOMIAL:
        degree = max(1, min(6, min(order, len(pts) - 1)))
        c = lstsq(u, v, degree)
        return [float(x) for x in reversed(c)]
    t, s = lstsq(u, v, 1)
    if kind in (EXPONENTIAL, POWER):
        return [math.exp(float(t)), float(s)]
    return [float(s), float(t)]


FITS = [
    # kind, order, x values (None: positions 1..n), y values
    (LINEAR, 0, None, [1, 3, 5]),
    (LINEAR, 0, [0.5, 2, 3.5, 7, 9], [1.2, 2.9, 4.1, 8.8, 10.5]),
    (LINEAR, 0, [4, 4, 4], [1, 2, 3]),
    (EXPONENTIAL, 0, None, [2.7, 3.6, 4.9, 6.6, 9.0]),
    (EXPONENTIAL, 0, None, [0, -1, -2]),
    (LOGARITHMIC, 0, [-1, 0.5, 1, 2, 4, 8], [3, -0.4, 1.0, 2.3, 3.9, 5.2]),
    (POWER, 0, [1, 2, 3, 4, 5], [3.0, 11.8, 27.5, 47.0, 76.0]),
    (POLYNOMIAL, 2, [2000 + i for i in range(21)], [0.5 * (2000 + i) ** 2 - 3 * (2000 + i) + 7 for i in range(21)]),
    (POLYNOMIAL, 9, None, [0.1 * i ** 3 - i * i + 2 * i + 5 + (0.3 if i % 2 else -0.3) for i in range(1, 21)]),
    (POLYNOMIAL, 4, None, [1, 4, 2]),
    (POLYNOMIAL, 0, None, [2, 1, 5, 3]),
    (POLYNOMIAL, 3, [1, 1, 1, 1], [1, 2, 3, 4]),
]

TEXTS = [
    (LINEAR, [2, -1]), (LINEAR, [1, 3]), (LINEAR, [0, 3]), (LINEAR, [2.5, 3]), (LINEAR, [1, -3]),
    (LINEAR, [0, -3]), (LINEAR, [0, 0]), (LINEAR, [1, 0]), (LINEAR, [-2, 0]),
    (EXPONENTIAL, [3, 0]), (EXPONENTIAL, [1, 0.5]), (EXPONENTIAL, [2, -0.25]),
    (LOGARITHMIC, [0, 2]), (LOGARITHMIC, [1, 2]), (LOGARITHMIC, [3, 2]), (LOGARITHMIC, [0, -2]),
    (LOGARITHMIC, [1, -2]), (LOGARITHMIC, [3, -2]), (LOGARITHMIC, [1, 0]), (LOGARITHMIC, [0, 0]),
    (POWER, [1, 1]), (POWER, [1, 0]), (POWER, [1, 2.5]), (POWER, [2, 1]), (POWER, [2, 0]), (POWER, [2, 1.5]),
    (POLYNOMIAL, [1, 0, -2]), (POLYNOMIAL, [-1, 2]), (POLYNOMIAL, [0.123456, 0, 0, -7]),
    (POLYNOMIAL, [0, 0, 3]), (-1, [1, 2]), (7, [1, 2]),
]


def text(kind, c):
    a = c[0] if c else 0.0
    b = c[1] if len(c) > 1 else 0.0
    ab = abs(b)
    if kind == LINEAR:
        if b > 0:
            return "y = x + %G" % b if a == 1 else ("y = %G" % b if a == 0 else "y = %G x + %G" % (a, b))
        if b < 0:
            return "y = x - %G" % ab if a == 1 else ("y = %G" % b if a == 0 else "y = %G x - %G" % (a, ab))
        return "y = 0" if a == 0 else "y = %G x" % a
    if kind == EXPONENTIAL:
        return "y = %G" % a if b == 0 else ("y = e^%Gx" % b if a == 1 else "y = %G e^%Gx" % (a, b))
    if kind == LOGARITHMIC:
        if b > 0:
            return "y = %G" % b if a == 0 else ("y = ln(x) + %G" % b if a == 1 else "y = %G ln(x) + %G" % (a, b))
        if b < 0:
            return "y = -%G" % ab if a == 0 else ("y = ln(x) - %G" % ab if a == 1 else "y = %G ln(x) - %G" % (a, ab))
        return "y = ln(x)" if a == 1 else "y = %G ln(x)" % a
    if kind == POWER:
        if a == 1:
            return "y = x" if b == 1 else ("y = 1" if b == 0 else "y = x^%G" % b)
        return "y = %G x" % a if b == 1 else ("y = %G" % a if b == 0 else "y = %G x^%G" % (a, b))
    if kind == POLYNOMIAL:
        out = "y = "
        for i, v in enumerate(c):
            if v == 0:
                continue
            p = len(c) - 1 - i
            lead = " - " if v < 0 else ("" if i == 0 else " + ")
            body = "%.5G x^%d" % (abs(v), p) if p >= 2 else ("%.5G x" % abs(v) if p == 1 else "%.5G" % abs(v))
            out += lead + body
        return out
    return ""


def arr(values, size):
    values = list(values) + [0.0] * (size - len(values))
    return "{" + ", ".join(repr(float(v)) for v in values) + "}"


def main():
    print("// Generated by gen_trend_formulas.py; do not edit.")
    print("static const FitRow kFitRows[] = {")
    for kind, order, xs, ys in FITS:
        used_x = xs if xs is not None else list(range(1, len(ys) + 1))
        c = fit(kind, used_x, ys, order)
        print(f"    {{{kind}, {order}, {len(ys)}, {'true' if xs is not None else 'false'}, {arr(xs or [], 24)},")
        print(f"     {arr(ys, 24)}, {len(c)}, {arr(c, 7)}}},")
    print("};")
    print("static const TextRow kTextRows[] = {")
    for kind, c in TEXTS:
        print(f'    {{{kind}, {len(c)}, {arr(c, 4)}, "{text(kind, c)}"}},')
    print("};")


if __name__ == "__main__":
    main()
