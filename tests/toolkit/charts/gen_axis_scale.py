#!/usr/bin/env python3
"""Expected automatic scales of a value axis, written as a C++ table.

Runs the scale rules on the data ranges of the axis tests and prints the
major unit, interval count and displayed range each must get. The output
is checked in beside the tests (generated/axis_scale_table.inc); run
    python3 gen_axis_scale.py > generated/axis_scale_table.inc
after changing a case.
"""
import math

UNLIMITED = 1.7976931348623157e308
EPS = 2.220446049250313e-16
NICE = (0.1, 0.2, 0.5, 1, 2, 5)
MAX_COUNT = 65534


def trunc(x):
    return float(math.trunc(x))


def nice_unit(count, rng, factor):
    if factor == 0 or not rng > 0 or math.isinf(rng):
        return 1.0
    count = max(count, 1)
    e = math.log10(rng)
    t = e - math.floor(e)
    u = 10.0 ** math.floor(e)
    for s in NICE:
        if math.log10(count * s / factor) >= t:
            return u * s
    return 10 * u


def round_up(value, unit, factor, log=False):
    if log or unit == 0:
        return value
    f = unit - math.floor(unit)
    if f != 0:
        g = 10.0 ** trunc(abs(math.log10(f)) + 1)
        # as many decimal digits as the fraction needs (0.25 stays 25), at most a double's precision
        for _ in range(15):
            if abs(g * unit - round(g * unit)) <= 1e-9 * g * unit:
                break
            g *= 10.0
        h = float(round(g * unit))
        l = trunc(g * value)
        if math.isinf(g) or math.isinf(l) or h <= 0:
            return value
        m = (math.floor(l / h) + 1) * h
        if not m > l:
            return value
        if m - l * factor < 0:
            m += h
        return m / g
    if value != 0 and (math.log10(abs(value)) > 18 or math.log10(abs(unit)) > 18):
        return value + unit if value >= 0 else value - unit
    tv, tu = trunc(value), trunc(unit)
    m = math.floor(value / unit) * unit  # the multiple at or below the value
    if tv >= m:  # the first multiple above, in one step (repeated adds stall where doubles are coarse)
        m += tu * (math.floor((tv - m) / tu) + 1)
    if m < trunc(value * factor + 0.5):
        m += tu
    return m


def spans_zero(lo, hi):
    return not ((hi > 0 and lo >= 0) or (hi <= 0 and lo < 0))


def count_for(length, max_intervals, fixed_unit=0.0, lo=0.0, hi=0.0):
    if fixed_unit:
        c = trunc(abs(hi - lo) / fixed_unit) + 2
        return int(min(c, MAX_COUNT))
    n = int(min(trunc(length / (16 * 1.1)), MAX_COUNT))
    return max(max_intervals if n > max_intervals else n, 1)


def scale(lo, hi, length, fit=False, fixed_unit=0.0, min_unit=0.0, log_base=0.0, fixed_min=None):
    """(major, count, displayed min, displayed max) of a Y axis of the given pixel length."""
    if fixed_min is not None:
        lo = fixed_min
    if log_base:
        if not hi > 0:
            return None
    elif lo == 0 and hi == 0:
        return None
    max_intervals = int(min(trunc((hi - lo) / min_unit + 2), MAX_COUNT)) if min_unit else 9
    count = count_for(length, max_intervals, fixed_unit, lo, hi) or 1
    if fixed_unit:
        major = fixed_unit
        # fixed unit, range based, floating scale: centred window
        c = lo + (hi - lo) / 2
        half = max((count // 2) * major, (hi - lo) / 2)  # never narrower than the data
        return major, count, c - half, c + half
    if log_base:
        major = log_base
        lv = lambda x: math.log(x if x > 0 else 1.0) / math.log(major)
        dmax = major ** math.ceil(lv(hi))
        dmin = major ** (math.floor(lv(lo)) - 1) if lo > 0 else 1.0
        return major, count, dmin, dmax
    span = abs(hi - lo)
    if spans_zero(lo, hi):
        rb, base = True, span
    else:
        far = hi if hi > 0 else abs(lo)
        near = lo if hi > 0 else abs(hi)
        u = nice_unit(10, far, 1.05)
        rb = (0.83333 * far < near or span < u) and span > 0
        if fit:
            rb, base = True, span
        else:
            base = span if rb else far
    major = nice_unit(count, base, 1.05)
    while count >= 3 and nice_unit(count - 1, base, 1.05) == major:
        count -= 1
    if major < min_unit:
        major = min_unit
    if min_unit != 0 and major != min_unit:
        major = min_unit * (trunc(math.floor(major / min_unit)) + 1)
    if major < EPS and base > EPS:
        major = EPS
    if fixed_min is not None:
        return major, count, lo, lo + count * major
    h = 1.01 if count < 4 else 1.06
    if rb and not spans_zero(lo, hi):
        far = hi if hi > 0 else abs(lo)
        u = round_up(far, major, h)
        n = count + 1 + (1 if count > 2 else 0)
        if hi > 0:
            return major, count, max(0.0, u - n * major), u
        return major, count, -u, min(0.0, -u + n * major)
    if rb:
        dmax = round_up(hi, major, h)
        dmin = dmax - (count + 1) * major
        if dmin + major < h * lo:
            dmin += major
        return major, count, dmin, dmax
    far = hi if hi > 0 else abs(lo)
    u = round_up(far, major, h)
    return (major, count, 0.0, u) if hi > 0 else (major, count, -u, 0.0)


CASES = [
    # why, minimum, maximum, axis length, options
    ("0..97: zero based, unit 20, 6 intervals", 0, 97, 300, {}),
    ("1000..1100: range based, unit from the span", 1000, 1100, 300, {}),
    ("-5..12: spans zero", -5, 12, 300, {}),
    ("span of 1e-9 near 1", 1.0, 1.0 + 1e-9, 300, {}),
    ("span of 1e-9 from 0", 0.0, 1e-9, 300, {}),
    ("+-1e300", -1e300, 1e300, 300, {}),
    ("one value", 42.0, 42.0, 300, {}),
    ("equal negative values", -7.5, -7.5, 300, {}),
    ("negative data", -250.0, -3.0, 300, {}),
    ("short axis: few intervals", 0, 97, 50, {}),
    ("fit to data", 40.0, 97.0, 300, {"fit": True}),
    ("smallest unit 1 turns 2 into 3", 0.0, 9.0, 100, {"min_unit": 1.0}),
    ("smallest unit 1 bounds the interval count", 0.0, 9.0, 300, {"min_unit": 1.0}),
    ("data near 1e18 with a spread of 100", 1e18, 1e18 + 100, 300, {}),
    ("fixed unit 1e-300 is capped and still shows the data", 0.0, 1.0, 300, {"fixed_unit": 1e-300}),
    ("smallest unit 0.25 on 0..2.2 gives 0.75 up to 3.0", 0.0, 2.2, 300, {"min_unit": 0.25}),
    ("fixed unit 25 centres the window", 10.0, 90.0, 300, {"fixed_unit": 25.0}),
    ("fixed minimum", 0.0, 97.0, 300, {"fixed_min": 10.0}),
    ("log 3..5000", 3.0, 5000.0, 300, {"log_base": 10.0}),
    ("log base 2, 0.5..100", 0.5, 100.0, 300, {"log_base": 2.0}),
]


def cpp(x):
    return repr(float(x)).replace("inf", "INFINITY")


def main():
    print("// Generated by gen_axis_scale.py; do not edit.")
    print("// why, min, max, length, fit, fixed unit, smallest unit, log base, fixed minimum (NAN none),")
    print("// computed?, major, count, displayed min, displayed max")
    for why, lo, hi, length, opt in CASES:
        r = scale(float(lo), float(hi), length, opt.get("fit", False), opt.get("fixed_unit", 0.0),
                  opt.get("min_unit", 0.0), opt.get("log_base", 0.0), opt.get("fixed_min"))
        fm = opt.get("fixed_min")
        head = '{"%s", %s, %s, %s, %s, %s, %s, %s, %s, ' % (
            why, cpp(lo), cpp(hi), cpp(length), "true" if opt.get("fit") else "false",
            cpp(opt.get("fixed_unit", 0.0)), cpp(opt.get("min_unit", 0.0)), cpp(opt.get("log_base", 0.0)),
            "NAN" if fm is None else cpp(fm))
        if r is None:
            print(head + "false, 0.0, 0, 0.0, 0.0},")
        else:
            print(head + "true, %s, %d, %s, %s}," % (cpp(r[0]), r[1], cpp(r[2]), cpp(r[3])))


if __name__ == "__main__":
    main()
