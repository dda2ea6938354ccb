#!/usr/bin/env python3
"""Writes seed documents for fuzz_svg_document into the folder given, the
hostile ones among them."""
import os
import sys


def nested(open_tag, close_tag, depth, inner):
    return open_tag * depth + inner + close_tag * depth


doubling = "<svg><defs><g id='g0'><rect width='1' height='1'/></g>"
for i in range(1, 31):
    doubling += "<g id='g%d'><use href='#g%d'/><use href='#g%d'/></g>" % (i, i - 1, i - 1)
doubling += "</defs></svg>"

SEEDS = {
    "shapes": "<svg width='16' height='16' viewBox='0 0 16 16'><style>.a{fill:red} rect{stroke:blue}</style>"
              "<rect class='a' width='8' height='8' rx='2'/><circle cx='8' cy='8' r='4' paint-order='stroke'/>"
              "<polyline points='0 0 4 4 8 0' marker-end='url(#m)'/><marker id='m'><path d='M0 0L2 1L0 2z'/></marker>"
              "<text x='1' y='1em'>a<tspan dy='1em'>b</tspan></text></svg>",
    "gradients": "<svg width='8' height='8'><linearGradient id='a' href='#b'/><linearGradient id='b' href='#a'>"
                 "<stop offset='0' stop-color='red'/></linearGradient><radialGradient id='s' href='#s' r='0.5'/>"
                 "<rect width='8' height='8' fill='url(#a)'/></svg>",
    "clips": "<svg width='8' height='8'><clipPath id='c' clipPathUnits='objectBoundingBox'><circle cx='.5' cy='.5' r='.5'/>"
             "</clipPath><mask id='k'><rect width='8' height='8' fill='#808080'/></mask>"
             "<g clip-path='url(#c)' mask='url(#k)'><rect width='8' height='8' clip-path='url(#c)'/></g></svg>",
    "nested_svg": nested("<svg viewBox='0 0 10 10' width='10' height='10'>", "</svg>", 40, "<rect/>"),
    "doubling_use": doubling,
    "deep_groups": nested("<g>", "</g>", 200, "<rect width='1' height='1'/>"),
    "marker_cycles": "<svg><defs><marker id='a'><path d='M0 0L1 0' stroke='red' marker-end='url(#b)'/></marker>"
                     "<marker id='b'><path d='M0 0L1 0' marker-start='url(#a)' marker-end='url(#b)'/></marker></defs>"
                     "<path d='M0 0L5 0' stroke='blue' marker-end='url(#a)'/></svg>",
    "reference_cycles": "<svg><mask id='k'><rect width='9' height='9' fill='white' mask='url(#k)'/></mask>"
                        "<clipPath id='c' clip-path='url(#c)'><rect width='9' height='9' clip-path='url(#c)'/></clipPath>"
                        "<g id='g'><rect width='4' height='4' mask='url(#k)' clip-path='url(#c)'/><use href='#g'/></g></svg>",
}
folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)
for name, text in SEEDS.items():
    with open(os.path.join(folder, name), "wb") as f:
        f.write(text.encode())
