#!/usr/bin/python3
"""Draws the program's bitmap artwork from short vector descriptions.

Run by hand (scripts/artwork.sh) when a description changes; the files it
writes are committed and the build only reads them. A description file
holds named glyphs and images:

    define plus                 # a glyph, drawn in the units of the image using it
      fill ink rect 7 3 2 10
    end

    image res/x/strip.bmp bmp24 16x16 cells=2 key=#ff00ff
      use plus color #000000    # cell 0
      cell                      # next cell
      stroke #c00000 2 path M 3 3 L 13 13
    end

Image kinds: png, bmp24 (keyed: pixels less than half covered take the key
colour; drawn without antialiasing; stored with a colour table when it fits), bmp32 (straight alpha), ico
(sizes=16,32: each size drawn from the same description, scaled), cur
(hotspot=x,y) and svg (cells=N: one nested "svg" per cell, side by side;
each `use ... at x y` reached through glyphs made only of such uses goes
into the cell its x falls in; fills, strokes and uses only). column stacks the cells downwards instead of side by side
(the frames of a skin). solid=#rrggbb gives every drawn pixel exactly that colour
(only coverage stays in alpha), for images that code re-tints by colour.
exact=#rrggbb keeps that one colour exact wherever a pixel is that colour at
some coverage (edges over clear pixels included), for images whose code
replaces it.
Drawing operations:

    fill <colour> <shape>
    stroke <colour> <width> <shape>
    vgradient <top colour> <bottom colour> <shape>
    glow <colour> <cx> <cy> <r>         radial fade from the colour to clear
    erase <shape>, erasestroke <width> <shape>   make pixels clear again
    use <glyph> [at <x> <y>] [scale <s>] [color <colour>]

Shapes: rect x y w h | rrect x y w h r | circle cx cy r |
path <SVG path data with M L H V C Q Z, absolute or relative>.
Colours: #rrggbb, #rrggbbaa, or `ink` (the colour a `use` passes in,
black by default).
"""

import struct
import sys
import zlib

import cairo

MAX_CELLS = 256
MAX_SIZE = 1024
MAX_USE_DEPTH = 8


class DescriptionError(Exception):
    pass


def parse_colour(token, ink):
    if token == "ink":
        return ink
    if not token.startswith("#") or len(token) not in (7, 9):
        raise DescriptionError("bad colour " + token)
    value = token[1:]
    r, g, b = (int(value[i:i + 2], 16) / 255.0 for i in (0, 2, 4))
    a = int(value[6:8], 16) / 255.0 if len(value) == 8 else 1.0
    return (r, g, b, a)


def numbers(tokens, count):
    if len(tokens) < count:
        raise DescriptionError("expected %d numbers in %s" % (count, " ".join(tokens)))
    return [float(t) for t in tokens[:count]], tokens[count:]


def path_tokens(tokens):
    """Splits SVG path data into commands and numbers ("M3,4L5 6" style too)."""
    out = []
    for token in tokens:
        current = ""
        for ch in token.replace(",", " ") + " ":
            if ch.isalpha() and ch not in "eE":
                if current:
                    out.append(current)
                out.append(ch)
                current = ""
            elif ch == " " or (ch == "-" and current and current[-1] not in "eE"):
                if current:
                    out.append(current)
                current = "-" if ch == "-" else ""
            else:
                current += ch
    return out


def trace_path(cr, tokens):
    items = path_tokens(tokens)
    i = 0
    command = None
    x = y = 0.0
    start = (0.0, 0.0)

    def take(n):
        nonlocal i
        if i + n > len(items):
            raise DescriptionError("path ends inside a command")
        values = [float(v) for v in items[i:i + n]]
        i += n
        return values

    while i < len(items):
        if items[i].isalpha():
            command = items[i]
            i += 1
            if command in "Zz":
                cr.close_path()
                x, y = start
                continue
        if command is None:
            raise DescriptionError("path data must begin with a command")
        relative = command.islower()
        ox, oy = (x, y) if relative else (0.0, 0.0)
        c = command.upper()
        if c == "M":
            px, py = take(2)
            x, y = ox + px, oy + py
            cr.move_to(x, y)
            start = (x, y)
            command = "l" if relative else "L"
        elif c == "L":
            px, py = take(2)
            x, y = ox + px, oy + py
            cr.line_to(x, y)
        elif c == "H":
            (px,) = take(1)
            x = ox + px
            cr.line_to(x, y)
        elif c == "V":
            (py,) = take(1)
            y = (y if relative else 0.0) + py
            cr.line_to(x, y)
        elif c == "C":
            v = take(6)
            cr.curve_to(ox + v[0], oy + v[1], ox + v[2], oy + v[3], ox + v[4], oy + v[5])
            x, y = ox + v[4], oy + v[5]
        elif c == "Q":
            v = take(4)
            qx, qy = ox + v[0], oy + v[1]
            ex, ey = ox + v[2], oy + v[3]
            cr.curve_to(x + 2 / 3 * (qx - x), y + 2 / 3 * (qy - y),
                        ex + 2 / 3 * (qx - ex), ey + 2 / 3 * (qy - ey), ex, ey)
            x, y = ex, ey
        else:
            raise DescriptionError("unknown path command " + command)


def trace_shape(cr, tokens):
    if not tokens:
        raise DescriptionError("shape expected")
    kind, rest = tokens[0], tokens[1:]
    if kind == "rect":
        (x, y, w, h), _ = numbers(rest, 4)
        cr.rectangle(x, y, w, h)
    elif kind == "rrect":
        (x, y, w, h, r), _ = numbers(rest, 5)
        r = min(r, w / 2, h / 2)
        cr.new_sub_path()
        cr.arc(x + w - r, y + r, r, -1.5708, 0)
        cr.arc(x + w - r, y + h - r, r, 0, 1.5708)
        cr.arc(x + r, y + h - r, r, 1.5708, 3.14159)
        cr.arc(x + r, y + r, r, 3.14159, 4.71239)
        cr.close_path()
    elif kind == "circle":
        (cx, cy, r), _ = numbers(rest, 3)
        cr.new_sub_path()
        cr.arc(cx, cy, r, 0, 6.28319)
        cr.close_path()
    elif kind == "path":
        trace_path(cr, rest)
    else:
        raise DescriptionError("unknown shape " + kind)


class Drawing:
    def __init__(self, glyphs):
        self.glyphs = glyphs

    def run(self, cr, ops, ink, depth=0):
        if depth > MAX_USE_DEPTH:
            raise DescriptionError("glyphs nested too deeply")
        for line, tokens in ops:
            try:
                self.op(cr, tokens, ink, depth)
            except (DescriptionError, ValueError) as error:
                raise DescriptionError("line %d: %s" % (line, error))

    def op(self, cr, tokens, ink, depth):
        name = tokens[0]
        cr.new_path()
        if name == "fill":
            cr.set_source_rgba(*parse_colour(tokens[1], ink))
            trace_shape(cr, tokens[2:])
            cr.fill()
        elif name == "stroke":
            cr.set_source_rgba(*parse_colour(tokens[1], ink))
            cr.set_line_width(float(tokens[2]))
            cr.set_line_join(cairo.LINE_JOIN_ROUND)
            cr.set_line_cap(cairo.LINE_CAP_ROUND)
            trace_shape(cr, tokens[3:])
            cr.stroke()
        elif name == "vgradient":
            trace_shape(cr, tokens[3:])
            _, y1, _, y2 = cr.path_extents()
            gradient = cairo.LinearGradient(0, y1, 0, y2)
            gradient.add_color_stop_rgba(0, *parse_colour(tokens[1], ink))
            gradient.add_color_stop_rgba(1, *parse_colour(tokens[2], ink))
            cr.set_source(gradient)
            cr.fill()
        elif name == "glow":
            colour = parse_colour(tokens[1], ink)
            (cx, cy, r), _ = numbers(tokens[2:], 3)
            gradient = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
            gradient.add_color_stop_rgba(0, *colour)
            gradient.add_color_stop_rgba(1, colour[0], colour[1], colour[2], 0)
            cr.set_source(gradient)
            cr.rectangle(cx - r, cy - r, 2 * r, 2 * r)
            cr.fill()
        elif name == "erase":
            cr.save()
            cr.set_operator(cairo.OPERATOR_CLEAR)
            trace_shape(cr, tokens[1:])
            cr.fill()
            cr.restore()
        elif name == "erasestroke":
            cr.save()
            cr.set_operator(cairo.OPERATOR_CLEAR)
            cr.set_line_width(float(tokens[1]))
            cr.set_line_cap(cairo.LINE_CAP_ROUND)
            cr.set_line_join(cairo.LINE_JOIN_ROUND)
            trace_shape(cr, tokens[2:])
            cr.stroke()
            cr.restore()
        elif name == "use":
            glyph = self.glyphs.get(tokens[1])
            if glyph is None:
                raise DescriptionError("unknown glyph " + tokens[1])
            rest = tokens[2:]
            cr.save()
            inner_ink = ink
            while rest:
                if rest[0] == "at":
                    (x, y), rest = numbers(rest[1:], 2)
                    cr.translate(x, y)
                elif rest[0] == "scale":
                    (s,), rest = numbers(rest[1:], 1)
                    cr.scale(s, s)
                elif rest[0] == "color":
                    inner_ink = parse_colour(rest[1], ink)
                    rest = rest[2:]
                else:
                    raise DescriptionError("unknown use option " + rest[0])
            self.run(cr, glyph, inner_ink, depth + 1)
            cr.restore()
        else:
            raise DescriptionError("unknown operation " + name)


class Image:
    def __init__(self, line, tokens):
        if len(tokens) < 4:
            raise DescriptionError("line %d: image <path> <kind> <w>x<h> [options]" % line)
        self.path, self.kind = tokens[1], tokens[2]
        w, h = tokens[3].split("x")
        self.width, self.height = int(w), int(h)
        self.cells = 1
        self.sizes = None
        self.hotspot = (0, 0)
        self.key = (1.0, 0.0, 1.0, 1.0)
        self.solid = None
        self.exact = None
        self.column = False
        for option in tokens[4:]:
            if option == "column":
                self.column = True
                continue
            key, _, value = option.partition("=")
            if key == "cells":
                self.cells = int(value)
            elif key == "sizes":
                self.sizes = [int(v) for v in value.split(",")]
            elif key == "hotspot":
                self.hotspot = tuple(int(v) for v in value.split(","))
            elif key == "key":
                self.key = parse_colour(value, None)
            elif key == "solid":
                self.solid = tuple(int(round(c * 255)) for c in parse_colour(value, None)[2::-1])
            elif key == "exact":
                self.exact = tuple(int(round(c * 255)) for c in parse_colour(value, None)[2::-1])
            else:
                raise DescriptionError("line %d: unknown image option %s" % (line, option))
        if self.kind not in ("png", "bmp24", "bmp32", "ico", "cur", "svg"):
            raise DescriptionError("line %d: unknown image kind %s" % (line, self.kind))
        if not (0 < self.width <= MAX_SIZE and 0 < self.height <= MAX_SIZE and 0 < self.cells <= MAX_CELLS):
            raise DescriptionError("line %d: image size out of range" % line)
        self.cell_ops = [[]]

    def render(self, drawing, width, height):
        """The image at a size (the cells side by side, or stacked downwards
        in a column), as a cairo surface."""
        scale_x, scale_y = width / self.width, height / self.height
        columns, rows = (1, self.cells) if self.column else (self.cells, 1)
        surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, width * columns, height * rows)
        cr = cairo.Context(surface)
        if self.kind == "bmp24":
            cr.set_antialias(cairo.ANTIALIAS_NONE)
        for index, ops in enumerate(self.cell_ops):
            cr.save()
            x, y = (0, index * height) if self.column else (index * width, 0)
            cr.rectangle(x, y, width, height)
            cr.clip()
            cr.translate(x, y)
            cr.scale(scale_x, scale_y)
            drawing.run(cr, ops, (0.0, 0.0, 0.0, 1.0))
            cr.restore()
        surface.flush()
        return surface


def is_colour_at_coverage(premultiplied, colour, a):
    """Whether premultiplied (b, g, r) is the colour at coverage a, within
    the drawing's rounding (none at faint coverage, where one step of
    rounding would take in other colours)."""
    slack = 1 if a >= 32 else 0
    return all(abs(p - (c * a + 127) // 255) <= slack for p, c in zip(premultiplied, colour))


def straight_pixels(surface, solid=None, exact=None):
    """Rows of (b, g, r, a) with straight alpha, top row first."""
    data = surface.get_data()
    stride = surface.get_stride()
    rows = []
    for y in range(surface.get_height()):
        row = []
        for x in range(surface.get_width()):
            b, g, r, a = data[y * stride + 4 * x:y * stride + 4 * x + 4]
            if solid is not None and a > 0:
                b, g, r = solid
            elif exact is not None and a > 0 and is_colour_at_coverage((b, g, r), exact, a):
                b, g, r = exact
            elif 0 < a < 255:
                b, g, r = (min(255, (c * 255 + a // 2) // a) for c in (b, g, r))
            row.append((b, g, r, a))
        rows.append(row)
    return rows


def info_header(width, height, bits, image_size):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, image_size, 2835, 2835, 0, 0)


def bmp_bytes(rows, bits, key):
    """A BMP file. Keyed images (bits 24) are written with a colour table
    when they use at most 256 colours, which keeps the strips small."""
    width, height = len(rows[0]), len(rows)
    key_bgr = tuple(int(round(c * 255)) for c in (key[2], key[1], key[0]))
    if bits != 32:
        rows = [[(b, g, r) if a >= 128 else key_bgr for b, g, r, a in row] for row in rows]
        colours = sorted({pixel for row in rows for pixel in row})
        if len(colours) <= 256:
            return indexed_bmp_bytes(rows, colours)
    pixels = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for pixel in row:
            line += bytes(pixel)
        while len(line) % 4:
            line.append(0)
        pixels += line
    header = info_header(width, height, bits, len(pixels))
    file_header = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(pixels), 0, 0, 14 + len(header))
    return file_header + header + pixels


def indexed_bmp_bytes(rows, colours):
    width, height = len(rows[0]), len(rows)
    bits = 4 if len(colours) <= 16 else 8
    index = {colour: i for i, colour in enumerate(colours)}
    pixels = bytearray()
    for row in reversed(rows):
        line = bytearray()
        if bits == 8:
            line += bytes(index[pixel] for pixel in row)
        else:
            for x in range(0, width, 2):
                high = index[row[x]]
                low = index[row[x + 1]] if x + 1 < width else 0
                line.append((high << 4) | low)
        while len(line) % 4:
            line.append(0)
        pixels += line
    table = b"".join(bytes((b, g, r, 0)) for b, g, r in colours)
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(pixels), 2835, 2835,
                         len(colours), 0)
    offset = 14 + len(header) + len(table)
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return file_header + header + table + pixels


def icon_image(rows):
    """One icon or cursor image: 32-bit colour and the AND mask (1 = clear)."""
    width, height = len(rows[0]), len(rows)
    colour = bytearray()
    mask = bytearray()
    for row in reversed(rows):
        for b, g, r, a in row:
            colour += bytes((b, g, r, a))
        bits = bytearray((width + 31) // 32 * 4)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return info_header(width, height * 2, 32, len(colour) + len(mask)) + colour + mask


def icon_file(images, cursor, hotspot):
    """images: list of (width, height, bytes)."""
    out = struct.pack("<HHH", 0, 2 if cursor else 1, len(images))
    offset = 6 + 16 * len(images)
    for width, height, data in images:
        planes, bits = (hotspot if cursor else (1, 32))
        out += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, planes, bits, len(data), offset)
        offset += len(data)
    for _, _, data in images:
        out += data
    return out


def png_bytes(surface, solid=None, exact=None):
    """PNG without time stamps or text chunks, so equal drawings give equal files."""
    rows = straight_pixels(surface, solid, exact)
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for b, g, r, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def svg_number(value):
    text = ("%.4f" % value).rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def svg_paint(colour):
    r, g, b, a = colour
    text = "#%02x%02x%02x" % tuple(int(round(c * 255)) for c in (r, g, b))
    return text, ("" if a >= 1.0 else svg_number(a))


def svg_shape(tokens, paint):
    """One shape as an SVG element with the paint attributes."""
    kind, rest = tokens[0], tokens[1:]
    if kind == "rect":
        (x, y, w, h), _ = numbers(rest, 4)
        return "<rect x='%s' y='%s' width='%s' height='%s'%s/>" % (
            svg_number(x), svg_number(y), svg_number(w), svg_number(h), paint)
    if kind == "rrect":
        (x, y, w, h, r), _ = numbers(rest, 5)
        return "<rect x='%s' y='%s' width='%s' height='%s' rx='%s'%s/>" % (
            svg_number(x), svg_number(y), svg_number(w), svg_number(h), svg_number(r), paint)
    if kind == "circle":
        (cx, cy, r), _ = numbers(rest, 3)
        return "<circle cx='%s' cy='%s' r='%s'%s/>" % (svg_number(cx), svg_number(cy), svg_number(r), paint)
    if kind == "path":
        return "<path d='%s'%s/>" % (" ".join(rest), paint)
    raise DescriptionError("unknown shape " + kind)


def use_placement(drawing, tokens, ink):
    """The glyph, offset, scale and ink of a use operation."""
    glyph = drawing.glyphs.get(tokens[1])
    if glyph is None:
        raise DescriptionError("unknown glyph " + tokens[1])
    rest, x, y, scale, inner_ink = tokens[2:], 0.0, 0.0, 1.0, ink
    while rest:
        if rest[0] == "at":
            (x, y), rest = numbers(rest[1:], 2)
        elif rest[0] == "scale":
            (scale,), rest = numbers(rest[1:], 1)
        elif rest[0] == "color":
            inner_ink = parse_colour(rest[1], ink)
            rest = rest[2:]
        else:
            raise DescriptionError("unknown use option " + rest[0])
    return glyph, x, y, scale, inner_ink


def svg_elements(drawing, ops, ink, depth=0):
    if depth > MAX_USE_DEPTH:
        raise DescriptionError("glyphs nested too deeply")
    out = []
    for line, tokens in ops:
        try:
            name = tokens[0]
            if name == "fill":
                colour, opacity = svg_paint(parse_colour(tokens[1], ink))
                paint = " fill='%s'" % colour + (" fill-opacity='%s'" % opacity if opacity else "")
                out.append(svg_shape(tokens[2:], paint))
            elif name == "stroke":
                colour, opacity = svg_paint(parse_colour(tokens[1], ink))
                paint = (" fill='none' stroke='%s' stroke-width='%s' stroke-linecap='round' stroke-linejoin='round'"
                         % (colour, svg_number(float(tokens[2]))))
                paint += " stroke-opacity='%s'" % opacity if opacity else ""
                out.append(svg_shape(tokens[3:], paint))
            elif name == "use":
                glyph, x, y, scale, inner_ink = use_placement(drawing, tokens, ink)
                inner = svg_elements(drawing, glyph, inner_ink, depth + 1)
                transform = "translate(%s %s)" % (svg_number(x), svg_number(y)) if x or y else ""
                transform += (" scale(%s)" % svg_number(scale)) if scale != 1.0 else ""
                out.append("<g transform='%s'>%s</g>" % (transform.strip(), "".join(inner)) if transform
                           else "".join(inner))
            else:
                raise DescriptionError("%s cannot be written as SVG" % name)
        except (DescriptionError, ValueError) as error:
            raise DescriptionError("line %d: %s" % (line, error))
    return out


def svg_placements(drawing, ops, ink, x0, y0, depth=0):
    """The uses to place in cells: (x, y, scale, glyph, ink), reached through
    glyphs made only of uses."""
    if depth > MAX_USE_DEPTH:
        raise DescriptionError("glyphs nested too deeply")
    placed = []
    for line, tokens in ops:
        if tokens[0] != "use":
            raise DescriptionError("line %d: an svg image places uses only" % line)
        glyph, x, y, scale, inner_ink = use_placement(drawing, tokens, ink)
        if all(t[0] == "use" for _, t in glyph) and scale == 1.0:
            placed += svg_placements(drawing, glyph, inner_ink, x0 + x, y0 + y, depth + 1)
        else:
            placed.append((x0 + x, y0 + y, scale, glyph, inner_ink))
    return placed


def svg_bytes(image, drawing):
    cell_width = image.width / image.cells
    cells = [[] for _ in range(image.cells)]
    black = (0.0, 0.0, 0.0, 1.0)
    for ops in image.cell_ops:
        for x, y, scale, glyph, ink in svg_placements(drawing, ops, black, 0.0, 0.0):
            index = int((x + 1e-6) // cell_width)
            if not 0 <= index < image.cells:
                raise DescriptionError("a use at %s lies outside the image" % svg_number(x))
            transform = "translate(%s %s)" % (svg_number(x - index * cell_width), svg_number(y))
            if scale != 1.0:
                transform += " scale(%s)" % svg_number(scale)
            cells[index].append("<g transform='%s'>%s</g>" % (transform, "".join(svg_elements(drawing, glyph, ink))))
    lines = ["<svg xmlns='http://www.w3.org/2000/svg' width='%d' height='%d' viewBox='0 0 %d %d'>"
             % (image.width, image.height, image.width, image.height)]
    w = svg_number(cell_width)
    for index, content in enumerate(cells):
        lines.append("<svg x='%s' y='0' width='%s' height='%d' viewBox='0 0 %s %d'>%s</svg>"
                     % (svg_number(index * cell_width), w, image.height, w, image.height, "".join(content)))
    lines.append("</svg>\n")
    return "\n".join(lines).encode("utf-8")


def write_image(image, drawing, root):
    if image.kind == "svg":
        data = svg_bytes(image, drawing)
    elif image.kind in ("ico", "cur"):
        sizes = image.sizes or [image.width]
        images = []
        for size in sizes:
            rows = straight_pixels(image.render(drawing, size, size * image.height // image.width), image.solid)
            images.append((len(rows[0]), len(rows), icon_image(rows)))
        data = icon_file(images, image.kind == "cur", image.hotspot)
    elif image.kind == "png":
        data = png_bytes(image.render(drawing, image.width, image.height), image.solid, image.exact)
    else:
        rows = straight_pixels(image.render(drawing, image.width, image.height), image.solid)
        data = bmp_bytes(rows, 32 if image.kind == "bmp32" else 24, image.key)
    with open(root + "/" + image.path, "wb") as out:
        out.write(data)
    return len(data)


def read_description(path):
    glyphs, images = {}, []
    current = None
    ops = None
    for number, raw in enumerate(open(path, encoding="utf-8"), 1):
        tokens = strip_comment(raw.split())
        if not tokens:
            continue
        word = tokens[0]
        if word == "define":
            if current is not None:
                raise DescriptionError("line %d: define inside a block" % number)
            current = glyphs.setdefault(tokens[1], [])
            ops = current
        elif word == "image":
            if current is not None:
                raise DescriptionError("line %d: image inside a block" % number)
            current = Image(number, tokens)
            images.append(current)
            ops = current.cell_ops[0]
        elif word == "cell":
            if not isinstance(current, Image) or len(current.cell_ops) >= current.cells:
                raise DescriptionError("line %d: more cells than the image has" % number)
            current.cell_ops.append([])
            ops = current.cell_ops[-1]
        elif word == "end":
            if current is None:
                raise DescriptionError("line %d: end without a block" % number)
            current = None
        elif current is None:
            raise DescriptionError("line %d: drawing outside a block" % number)
        else:
            ops.append((number, tokens))
    if current is not None:
        raise DescriptionError("missing end at the end of " + path)
    return glyphs, images


def strip_comment(tokens):
    """Drops a trailing comment: a token starting with "#" that is no colour."""
    for index, token in enumerate(tokens):
        if token.startswith("#") and not is_colour(token):
            return tokens[:index]
    return tokens


def is_colour(token):
    return len(token) in (7, 9) and all(c in "0123456789abcdefABCDEF" for c in token[1:])


def main(argv):
    if len(argv) < 3:
        sys.stderr.write("usage: artgen.py <repository root> <description>...\n")
        return 2
    root = argv[1]
    for path in argv[2:]:
        try:
            glyphs, images = read_description(path)
            drawing = Drawing(glyphs)
            for image in images:
                size = write_image(image, drawing, root)
                print("%-48s %6d bytes" % (image.path, size))
        except DescriptionError as error:
            sys.stderr.write("%s: %s\n" % (path, error))
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
