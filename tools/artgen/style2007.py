#!/usr/bin/python3
"""Writes the skinned look's four colour styles: for each style its
description (the text the look reads) and its skin images.

Run by hand through scripts/artwork.sh; the files it writes are committed
and the build only reads them. Everything comes from three tables:

- PALETTES: per style a few seed colours; every other colour role is
  derived from them by the same recipes, so the four styles differ only in
  their seeds.
- SKINS: per image name the frame size, the frames in the order the
  drawing code indexes them (frame n of a skin is drawn n frames down in
  one image), the corner, side and interior rectangles, and a drawing
  function per frame in palette roles. Icon lists are recipes too, with
  their image size.
- the section writers, which emit the description's sections in the order
  the look reads them, every colour as three components and every skin's
  geometry taken from its recipe, so image and description always agree.

Output: res/app/styles/<STYLE>.style, res/app/styles/<prefix><NAME>.png and
the resource script res/app/styles.rc that names them.
"""

import math
import os
import sys

import cairo

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artgen  # noqa: E402  (png_bytes: PNG without time stamps)

# ---- colours ----


def clamp(v):
    return max(0, min(255, int(round(v))))


def mix(a, b, t):
    """a towards b by t (0 gives a, 1 gives b)."""
    return tuple(clamp(x + (y - x) * t) for x, y in zip(a, b))


def lighten(c, t):
    return mix(c, (255, 255, 255), t)


def darken(c, t):
    return mix(c, (0, 0, 0), t)


def luminance(c):
    return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2]


def readable_on(c, dark=(0, 0, 0), light=(255, 255, 255)):
    return dark if luminance(c) > 140 else light


# ---- palettes ----

# The seeds: the colours that tell the styles apart.
SEEDS = {
    "BLUE": dict(bar_face=(213, 228, 242), bar_text=(21, 66, 139), caption=(228, 239, 253),
                 title=(62, 106, 170), client=(164, 195, 235), menu_border=(101, 147, 207),
                 toolbar_light=(227, 239, 255), toolbar_dark=(177, 211, 255), status_text=(9, 32, 90),
                 planner_work=(141, 174, 217), popup_dark=(169, 198, 238)),
    "BLACK": dict(bar_face=(235, 235, 235), bar_text=(0, 0, 0), caption=(62, 62, 62),
                  title=(174, 209, 255), client=(70, 70, 70), menu_border=(145, 153, 164),
                  toolbar_light=(205, 208, 213), toolbar_dark=(148, 156, 166), status_text=(255, 255, 255),
                  planner_work=(176, 182, 190), popup_dark=(189, 193, 200)),
    "AQUA": dict(bar_face=(206, 212, 225), bar_text=(0, 21, 110), caption=(187, 186, 186),
                 title=(123, 123, 123), client=(181, 189, 211), menu_border=(125, 123, 123),
                 toolbar_light=(225, 226, 236), toolbar_dark=(149, 147, 177), status_text=(0, 21, 110),
                 planner_work=(181, 189, 211), popup_dark=(196, 202, 217)),
    "SILVER": dict(bar_face=(238, 238, 244), bar_text=(0, 0, 0), caption=(62, 62, 62),
                   title=(53, 110, 170), client=(186, 193, 202), menu_border=(154, 154, 154),
                   toolbar_light=(238, 238, 244), toolbar_dark=(209, 214, 222), status_text=(35, 38, 42),
                   planner_work=(176, 182, 190), popup_dark=(200, 203, 213)),
}

# The warm accent every style shares for hot and pressed buttons.
ACCENT = (255, 189, 105)


def palette(seeds):
    """Every colour role of a style, derived from its seeds."""
    p = dict(seeds)
    p["bar_shadow"] = darken(p["bar_face"], 0.28)
    p["bar_dk_shadow"] = darken(p["bar_face"], 0.55)
    p["bar_light"] = lighten(p["bar_face"], 0.55)
    p["bar_hilite"] = (255, 255, 255)
    p["caption_finish"] = darken(p["caption"], 0.14)
    p["caption_inactive"] = mix(p["caption"], p["bar_face"], 0.55)
    p["caption_inactive_finish"] = mix(p["caption_finish"], p["bar_face"], 0.55)
    p["caption_text"] = readable_on(p["caption"], dark=(0, 0, 0))
    p["caption_inactive_text"] = mix(p["caption_text"], p["caption_inactive"], 0.45)
    p["title_inactive"] = mix(p["title"], p["caption_inactive"], 0.5)
    p["frame_outer"] = darken(p["menu_border"], 0.35)
    p["frame_inner"] = lighten(p["caption"], 0.35)
    p["frame_fill"] = mix(p["caption_finish"], p["client"], 0.5)
    p["frame_fill_inactive"] = mix(p["frame_fill"], p["bar_face"], 0.55)
    p["hot_light"] = lighten(ACCENT, 0.75)
    p["hot_dark"] = lighten(ACCENT, 0.3)
    p["pressed_light"] = lighten(ACCENT, 0.45)
    p["pressed_dark"] = darken(ACCENT, 0.12)
    p["checked_light"] = lighten(ACCENT, 0.6)
    p["checked_dark"] = lighten(ACCENT, 0.15)
    p["pressed_border"] = darken(ACCENT, 0.45)
    p["highlight"] = mix(p["menu_border"], p["toolbar_dark"], 0.5)
    p["highlight_text"] = readable_on(p["highlight"])
    p["float_border"] = darken(p["toolbar_dark"], 0.3)
    p["menu_shadow"] = darken(p["bar_face"], 0.2)
    p["dlg_buttons"] = mix(p["bar_face"], p["toolbar_dark"], 0.35)
    p["progress"] = (76, 181, 71)
    p["tip_fill"] = (255, 255, 255)
    p["tip_gradient"] = lighten(p["popup_dark"], 0.55)
    p["tip_text"] = (76, 76, 76)
    p["tip_border"] = darken(p["bar_face"], 0.45)
    p["icon"] = p["caption_text"] if luminance(p["caption"]) < 140 else darken(p["title"], 0.35)
    p["icon_hot"] = darken(p["pressed_border"], 0.2)
    p["icon_pressed"] = darken(p["pressed_border"], 0.45)
    p["icon_inactive"] = p["caption_inactive_text"]
    # menus, bars, edit and combo boxes
    p["menu_light"] = lighten(p["bar_face"], 0.8)
    p["menu_rarely"] = mix(p["bar_face"], p["toolbar_dark"], 0.25)
    p["menu_separator1"] = darken(p["bar_face"], 0.12)
    p["menu_separator2"] = (255, 255, 255)
    p["menu_group_back"] = mix(p["bar_face"], p["menu_border"], 0.2)
    p["menu_group_text"] = darken(p["menu_border"], 0.5)
    p["menu_item_border"] = darken(ACCENT, 0.25)
    p["menu_text"] = (0, 0, 0)
    p["menu_text_hot"] = (0, 0, 0)
    p["menu_text_disabled"] = (141, 141, 141)
    p["bar_bkgnd"] = p["bar_face"]
    p["bar_gradient_light"] = lighten(p["toolbar_light"], 0.3)
    p["bar_gradient_dark"] = p["toolbar_light"]
    p["toolbar_vert_light"] = p["toolbar_light"]
    p["toolbar_vert_dark"] = mix(p["toolbar_light"], p["toolbar_dark"], 0.6)
    p["customize_light"] = lighten(p["menu_border"], 0.3)
    p["customize_dark"] = darken(p["menu_border"], 0.2)
    p["toolbar_text"] = p["bar_text"]
    p["toolbar_text_disabled"] = (141, 141, 141)
    p["bottom_line"] = darken(p["toolbar_dark"], 0.25)
    p["menubar_light"] = p["toolbar_light"]
    p["menubar_dark"] = p["toolbar_dark"]
    p["status_text_disabled"] = mix(p["status_text"], p["toolbar_dark"], 0.5)
    p["caption_bar_light"] = lighten(p["popup_dark"], 0.4)
    p["caption_bar_dark"] = p["popup_dark"]
    p["caption_bar_text"] = readable_on(p["popup_dark"])
    p["caption_bar_message"] = darken(p["caption_bar_text"], 0.1) if p["caption_bar_text"] != (0, 0, 0) \
        else lighten(p["caption_bar_text"], 0.2)
    p["edit_border"] = mix(p["menu_border"], p["bar_face"], 0.3)
    p["edit_border_hot"] = p["menu_item_border"]
    p["edit_border_disabled"] = mix(p["bar_shadow"], p["bar_face"], 0.4)
    p["edit_selection"] = p["highlight"]
    p["combo_btn_light"] = lighten(p["toolbar_light"], 0.4)
    p["combo_btn_dark"] = p["toolbar_dark"]
    p["combo_btn_disabled"] = p["bar_face"]
    # headers, popup windows and the calculator
    p["header_start"] = lighten(p["bar_face"], 0.6)
    p["header_finish"] = p["bar_face"]
    p["header_border"] = p["bar_shadow"]
    p["header_hot_start"] = lighten(p["toolbar_light"], 0.5)
    p["header_hot_finish"] = p["toolbar_light"]
    p["header_pressed_start"] = p["toolbar_dark"]
    p["header_pressed_finish"] = p["toolbar_light"]
    p["popup_light"] = lighten(p["popup_dark"], 0.7)
    p["calc_text"] = p["bar_text"]
    p["calc_text_extended"] = darken(p["menu_border"], 0.3)
    # tasks pane, tabs, ribbon, planner, grid and Outlook bar
    p["task_light"] = lighten(p["toolbar_light"], 0.3)
    p["task_dark"] = p["toolbar_dark"]
    p["task_caption_light"] = lighten(p["bar_face"], 0.7)
    p["task_caption_dark"] = p["bar_face"]
    p["task_special_light"] = lighten(p["menu_border"], 0.5)
    p["task_special_dark"] = p["menu_border"]
    p["task_caption_text"] = darken(p["menu_border"], 0.5)
    p["task_special_text"] = readable_on(p["menu_border"])
    p["task_border"] = p["bar_shadow"]
    p["task_area_light"] = lighten(p["task_light"], 0.6)
    p["task_area_dark"] = lighten(p["task_light"], 0.3)
    p["task_special_area_light"] = lighten(p["task_special_light"], 0.6)
    p["task_special_area_dark"] = lighten(p["task_special_light"], 0.35)
    p["tab_text"] = p["bar_text"]
    p["tab_face"] = p["bar_light"]
    p["tab_border_inner"] = lighten(p["bar_face"], 0.5)
    p["tab_border_outer"] = p["bar_shadow"]
    p["ribbon_text"] = p["bar_text"]
    p["ribbon_category_text"] = p["bar_text"]
    p["ribbon_edit"] = (255, 255, 255)
    p["ribbon_edit_disabled"] = p["bar_face"]
    p["ribbon_main_back"] = p["bar_face"]
    p["keytip_text"] = p["tip_text"]
    p["keytip_disabled"] = mix(p["tip_text"], (255, 255, 255), 0.5)
    p["hyperlink"] = darken(p["menu_border"], 0.4)
    p["hyperlink_hot"] = (0, 0, 255)
    p["planner_nc_line"] = p["bar_shadow"]
    p["planner_nc_text"] = p["bar_text"]
    p["today_caption1_start"] = (247, 208, 112)
    p["today_caption1_finish"] = (251, 230, 148)
    p["today_caption2_start"] = (239, 155, 30)
    p["today_caption2_finish"] = (250, 224, 139)
    p["today_border"] = (238, 147, 17)
    p["grid_group_line"] = p["bar_shadow"]
    p["grid_group_subline"] = p["bar_face"]
    p["outlook_text"] = p["caption_bar_text"]
    # status bar, boxes, push buttons, group frames, progress
    # A light status text sits on a dark bar made from the caption colour.
    status_base = p["caption"] if luminance(p["status_text"]) > 140 else p["toolbar_dark"]
    status_top = lighten(status_base, 0.2) if luminance(p["status_text"]) > 140 else lighten(p["toolbar_light"], 0.35)
    p["status_light"] = status_top
    p["status_dark"] = status_base
    p["status_line"] = darken(status_base, 0.2)
    p["status_ext_light"] = mix(status_top, status_base, 0.5)
    p["status_ext_dark"] = darken(status_base, 0.15)
    p["status_inactive_light"] = mix(p["status_light"], p["bar_face"], 0.6)
    p["status_inactive_dark"] = mix(p["status_dark"], p["bar_face"], 0.6)
    p["status_pane_dark"] = darken(p["toolbar_dark"], 0.25)
    p["status_pane_light"] = lighten(p["toolbar_light"], 0.5)
    p["status_grip"] = darken(p["toolbar_dark"], 0.35)
    p["status_grip_light"] = lighten(p["toolbar_light"], 0.6)
    p["gripper"] = darken(p["toolbar_dark"], 0.3)
    p["box_light"] = (255, 255, 255)
    p["box_dark"] = lighten(p["toolbar_light"], 0.3)
    p["box_border"] = p["edit_border"]
    p["push_light"] = lighten(p["toolbar_light"], 0.6)
    p["push_dark"] = p["toolbar_light"]
    p["push_border"] = darken(p["toolbar_dark"], 0.2)
    p["default_border"] = darken(p["menu_border"], 0.3)
    p["group_border"] = mix(p["bar_shadow"], p["bar_face"], 0.3)
    p["progress_light"] = lighten(p["progress"], 0.45)
    p["progress_edge"] = lighten(p["progress"], 0.7)
    return p


# ---- shapes ----


def rgb(cr, c, alpha=1.0):
    cr.set_source_rgba(c[0] / 255.0, c[1] / 255.0, c[2] / 255.0, alpha)


def rounded(cr, x, y, w, h, r, top_only=False):
    cr.new_path()
    r = min(r, w / 2.0, h / 2.0)
    cr.move_to(x + r, y)
    cr.line_to(x + w - r, y)
    cr.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    if top_only:
        cr.line_to(x + w, y + h)
        cr.line_to(x, y + h)
    else:
        cr.line_to(x + w, y + h - r)
        cr.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
        cr.line_to(x + r, y + h)
        cr.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    cr.line_to(x, y + r)
    cr.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    cr.close_path()


def vgradient(cr, top, bottom, y1, y2, alpha=1.0):
    gradient = cairo.LinearGradient(0, y1, 0, y2)
    gradient.add_color_stop_rgba(0, *(c / 255.0 for c in top), alpha)
    gradient.add_color_stop_rgba(1, *(c / 255.0 for c in bottom), alpha)
    cr.set_source(gradient)


# ---- skins: one drawing function per frame, (cr, w, h, palette) ----


def caption_frame(start, finish, outer, inner):
    def draw(cr, w, h, p):
        rounded(cr, 0.5, 0.5, w - 1, h, 5, top_only=True)
        vgradient(cr, p[start], p[finish], 0, h)
        cr.fill_preserve()
        rgb(cr, p[outer])
        cr.set_line_width(1)
        cr.stroke()
        rounded(cr, 1.5, 1.5, w - 3, h, 4, top_only=True)
        rgb(cr, p[inner], 0.7)
        cr.stroke()
    return draw


def border_frame(fill, outer, inner):
    """A window border: outer line, a band of the fill, an inner line; the
    interior stays clear (borders are drawn frame only)."""
    def draw(cr, w, h, p):
        cr.set_line_width(1)
        rgb(cr, p[fill])
        cr.rectangle(0, 0, w, h)
        cr.rectangle(4, 4, w - 8, h - 8)
        cr.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
        cr.fill()
        rgb(cr, p[outer])
        cr.rectangle(0.5, 0.5, w - 1, h - 1)
        cr.stroke()
        rgb(cr, p[inner], 0.8)
        cr.rectangle(3.5, 3.5, w - 7, h - 7)
        cr.stroke()
    return draw


def button_frame(light, dark, border):
    def draw(cr, w, h, p):
        rounded(cr, 0.5, 0.5, w - 1, h - 1, 3)
        vgradient(cr, p[light], p[dark], 0, h)
        cr.fill_preserve()
        rgb(cr, p[border])
        cr.set_line_width(1)
        cr.stroke()
        rounded(cr, 1.5, 1.5, w - 3, h / 2.0, 2, top_only=True)
        rgb(cr, (255, 255, 255), 0.35)
        cr.fill()
    return draw


# Caption-button glyphs in a unit box (0..1), drawn with a stroke width in pixels.
def glyph_close(cr, s, width):
    cr.move_to(0.2 * s, 0.2 * s)
    cr.line_to(0.8 * s, 0.8 * s)
    cr.move_to(0.8 * s, 0.2 * s)
    cr.line_to(0.2 * s, 0.8 * s)
    cr.set_line_width(width * 1.4)
    cr.stroke()


def glyph_maximize(cr, s, width):
    cr.set_line_width(width)
    cr.rectangle(0.15 * s, 0.2 * s, 0.7 * s, 0.6 * s)
    cr.stroke()
    cr.rectangle(0.15 * s, 0.2 * s, 0.7 * s, 0.15 * s)
    cr.fill()


def glyph_restore(cr, s, width):
    cr.set_line_width(width)
    cr.rectangle(0.35 * s, 0.12 * s, 0.5 * s, 0.42 * s)
    cr.stroke()
    cr.rectangle(0.12 * s, 0.4 * s, 0.5 * s, 0.45 * s)
    cr.stroke()


def glyph_minimize(cr, s, width):
    cr.rectangle(0.2 * s, 0.68 * s, 0.6 * s, max(width, 0.14 * s))
    cr.fill()


def glyph_help(cr, s, width):
    cr.set_line_width(width * 1.2)
    cr.arc(0.5 * s, 0.35 * s, 0.2 * s, math.pi, 2.2 * math.pi)
    cr.line_to(0.5 * s, 0.62 * s)
    cr.stroke()
    cr.arc(0.5 * s, 0.82 * s, max(width, 0.08 * s), 0, 2 * math.pi)
    cr.fill()


def icon_frames(glyph):
    """Normal, hot, pressed, inactive: one glyph in four colours."""
    def frame(role):
        def draw(cr, w, h, p):
            rgb(cr, p[role])
            glyph(cr, min(w, h), 1.0 if min(w, h) >= 9 else 0.8)
        return draw
    return [frame(r) for r in ("icon", "icon_hot", "icon_pressed", "icon_inactive")]


class Skin:
    """An image drawn from frames stacked downwards, and its geometry."""

    def __init__(self, name, size, frames, corners=None, sides=None, interior=None, across=False, without=()):
        self.name, self.size, self.frames = name, size, frames
        self.corners, self.sides, self.interior = corners, sides, interior
        # across: an image list's images side by side; without: styles that
        # leave the image out (the look then draws its fallback).
        self.across, self.without = across, without

    def render(self, p):
        w, h = self.size
        count = len(self.frames)
        surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, w * count if self.across else w,
                                     h if self.across else h * count)
        cr = cairo.Context(surface)
        for index, draw in enumerate(self.frames):
            dx, dy = (index * w, 0) if self.across else (0, index * h)
            cr.save()
            cr.rectangle(dx, dy, w, h)
            cr.clip()
            cr.translate(dx, dy)
            draw(cr, w, h, p)
            cr.restore()
        surface.flush()
        return surface

    def geometry(self, indent):
        """The skin's tags: SIZE, then the rectangles it has."""
        lines = [tag("SIZE", "%d, %d" % self.size)]
        for name, value in (("CORNERS", self.corners), ("SIDES", self.sides), ("INTERIOR", self.interior)):
            if value is not None:
                lines.append(tag(name, "%d, %d, %d, %d" % value))
        return block(lines, indent)


CAPTION_FRAMES = [caption_frame("caption", "caption_finish", "frame_outer", "frame_inner"),
                  caption_frame("caption_inactive", "caption_inactive_finish", "frame_outer", "frame_inner")]

SKINS = [
    # Image 0 active, 1 inactive.
    Skin("MAINBRD_CAPTION", (16, 30), CAPTION_FRAMES, corners=(6, 6, 6, 0), sides=(6, 6, 6, 0)),
    # Active, inactive, then the same for a short caption.
    Skin("MAINBRD_APPCAPTION", (16, 30), CAPTION_FRAMES * 2, corners=(6, 6, 6, 0), sides=(6, 6, 6, 0)),
    Skin("MAINBRD", (12, 12), [border_frame("frame_fill", "frame_outer", "frame_inner"),
                                border_frame("frame_fill_inactive", "frame_outer", "frame_inner")],
         corners=(4, 4, 4, 4), sides=(4, 4, 4, 4)),
    Skin("MDICHILDBRD", (12, 12), [border_frame("bar_face", "bar_shadow", "bar_light"),
                                    border_frame("bar_light", "bar_shadow", "bar_light")],
         corners=(4, 4, 4, 4), sides=(4, 4, 4, 4)),
    # Image 0 hot, 1 pressed.
    Skin("SYS_BTN_BACK", (14, 14), [button_frame("hot_light", "hot_dark", "pressed_border"),
                                     button_frame("pressed_light", "pressed_dark", "pressed_border")],
         corners=(3, 3, 3, 3), sides=(3, 3, 3, 3)),
]

# ---- bars, menus and controls ----


def framed(light, dark, border, radius=2, shine=True, face=1.0):
    """A rounded face in a vertical gradient inside a one-pixel border; a
    face below 1 lets what lies under the skin show through it."""
    def draw(cr, w, h, p):
        rounded(cr, 0.5, 0.5, w - 1, h - 1, radius)
        vgradient(cr, p[light], p[dark], 0, h, face)
        cr.fill_preserve()
        rgb(cr, p[border])
        cr.set_line_width(1)
        cr.stroke()
        if shine:
            rounded(cr, 1.5, 1.5, w - 3, h / 2.0 - 1, max(radius - 1, 0), top_only=True)
            rgb(cr, (255, 255, 255), 0.3)
            cr.fill()
    return draw


def outline(border, inner=None, radius=2):
    """A border only: the look draws these skins as frames."""
    def draw(cr, w, h, p):
        cr.set_line_width(1)
        rounded(cr, 0.5, 0.5, w - 1, h - 1, radius)
        rgb(cr, p[border])
        cr.stroke()
        if inner is not None:
            rounded(cr, 1.5, 1.5, w - 3, h - 3, max(radius - 1, 0))
            rgb(cr, p[inner], 0.8)
            cr.stroke()
    return draw


def band(top, bottom, line=None):
    """A full-width gradient band with an optional top line (bar backs)."""
    def draw(cr, w, h, p):
        cr.rectangle(0, 0, w, h)
        vgradient(cr, p[top], p[bottom], 0, h)
        cr.fill()
        if line is not None:
            rgb(cr, p[line])
            cr.rectangle(0, 0, w, 1)
            cr.fill()
    return draw


def dots(color, light, step=4, size=2):
    """Embossed dots on a grid (the gripper)."""
    def draw(cr, w, h, p):
        for y in range(0, h - size, step):
            for x in range(0, w - size, step):
                rgb(cr, p[light])
                cr.rectangle(x + 1, y + 1, size, size)
                cr.fill()
                rgb(cr, p[color])
                cr.rectangle(x, y, size, size)
                cr.fill()
    return draw


def size_grip(color, light):
    """The size box's dots in a triangle against the bottom-right corner."""
    def draw(cr, w, h, p):
        for row in range(3):
            for col in range(3):
                if row + col < 2:
                    continue
                x, y = w - 12 + col * 4, h - 12 + row * 4
                rgb(cr, p[light])
                cr.rectangle(x + 1, y + 1, 2, 2)
                cr.fill()
                rgb(cr, p[color])
                cr.rectangle(x, y, 2, 2)
                cr.fill()
    return draw


def line_across(color, light=None, vertical=False):
    def draw(cr, w, h, p):
        if vertical:
            rgb(cr, p[color])
            cr.rectangle(w // 2 - 1, 0, 1, h)
            cr.fill()
            if light:
                rgb(cr, p[light])
                cr.rectangle(w // 2, 0, 1, h)
                cr.fill()
        else:
            rgb(cr, p[color])
            cr.rectangle(0, h // 2 - 1, w, 1)
            cr.fill()
            if light:
                rgb(cr, p[light])
                cr.rectangle(0, h // 2, w, 1)
                cr.fill()
    return draw


def dashed(color):
    """The tear-off strip's dotted line."""
    def draw(cr, w, h, p):
        rgb(cr, p[color])
        for x in range(0, w, 4):
            cr.rectangle(x, h // 2, 2, 1)
        cr.fill()
    return draw


def check_mark(color):
    def draw(cr, w, h, p):
        rgb(cr, p[color])
        cr.set_line_width(max(1.5, w / 8.0))
        cr.move_to(w * 0.25, h * 0.52)
        cr.line_to(w * 0.43, h * 0.7)
        cr.line_to(w * 0.76, h * 0.3)
        cr.stroke()
    return draw


def radio_dot(color):
    def draw(cr, w, h, p):
        rgb(cr, p[color])
        cr.arc(w / 2.0, h / 2.0, w * 0.17, 0, 2 * math.pi)
        cr.fill()
    return draw


def pin(color, pinned):
    def draw(cr, w, h, p):
        rgb(cr, p[color])
        cr.set_line_width(1)
        if pinned:
            cr.rectangle(w * 0.35 + 0.5, h * 0.2 + 0.5, w * 0.3, h * 0.4)
            cr.stroke()
            cr.move_to(w * 0.2, h * 0.6 + 0.5)
            cr.line_to(w * 0.8, h * 0.6 + 0.5)
            cr.move_to(w * 0.5 + 0.5, h * 0.6)
            cr.line_to(w * 0.5 + 0.5, h * 0.9)
        else:
            cr.rectangle(w * 0.4 + 0.5, h * 0.35 + 0.5, w * 0.4, h * 0.3)
            cr.stroke()
            cr.move_to(w * 0.4 + 0.5, h * 0.2)
            cr.line_to(w * 0.4 + 0.5, h * 0.8)
            cr.move_to(w * 0.1, h * 0.5 + 0.5)
            cr.line_to(w * 0.4, h * 0.5 + 0.5)
        cr.stroke()
    return draw


def chevrons(color):
    """The show-all strip's double arrow pointing down."""
    def draw(cr, w, h, p):
        rgb(cr, p[color])
        cr.set_line_width(1)
        for dy in (0, 4):
            cr.move_to(w / 2.0 - 3, h / 2.0 - 3 + dy)
            cr.line_to(w / 2.0, h / 2.0 + dy)
            cr.line_to(w / 2.0 + 3, h / 2.0 - 3 + dy)
        cr.stroke()
    return draw


def layered(*parts):
    def draw(cr, w, h, p):
        for part in parts:
            part(cr, w, h, p)
    return draw


def resize_icon(color, kind):
    """The resize bar's grip: both directions (dots in a corner) or vertical (a row)."""
    def draw(cr, w, h, p):
        rgb(cr, p[color])
        if kind == "V":
            for x in range(1, w - 1, 3):
                cr.rectangle(x, h // 2 - 1, 2, 2)
        else:
            for row in range(3):
                for col in range(row + 1):
                    x = w - 3 - col * 3
                    y = (h - 3 - (2 - row) * 3) if kind == "HV" else ((2 - row) * 3 + 1)
                    cr.rectangle(x, y, 2, 2)
        cr.fill()
    return draw


def clear_frame(cr, w, h, p):
    pass


def progress(top, bottom, border=None):
    def draw(cr, w, h, p):
        cr.rectangle(0, 0, w, h)
        vgradient(cr, p[top], p[bottom], 0, h)
        cr.fill()
        if border:
            rgb(cr, p[border])
            cr.set_line_width(1)
            cr.rectangle(0.5, 0.5, w - 1, h - 1)
            cr.stroke()
    return draw


def marquee(index, count):
    """One frame of the infinite progress: a light block that moves along."""
    def draw(cr, w, h, p):
        x = (w + 8) * index / float(count) - 8
        cr.rectangle(x, 0, 8, h)
        vgradient(cr, p["progress_light"], p["progress"], 0, h)
        cr.fill()
    return draw


def box_face(light, dark, border, mark=None, mark_color="menu_text", round_box=False):
    """A check or radio box: a framed face, and the mark of its row."""
    def draw(cr, w, h, p):
        if round_box:
            cr.arc(w / 2.0, h / 2.0, w / 2.0 - 1, 0, 2 * math.pi)
        else:
            cr.rectangle(1.5, 1.5, w - 3, h - 3)
        vgradient(cr, p[light], p[dark], 0, h)
        cr.fill_preserve()
        rgb(cr, p[border])
        cr.set_line_width(1)
        cr.stroke()
        if mark == "check":
            check_mark(mark_color)(cr, w, h, p)
        elif mark == "dot":
            radio_dot(mark_color)(cr, w, h, p)
        elif mark == "square":
            rgb(cr, p[mark_color])
            cr.rectangle(w * 0.3, h * 0.3, w * 0.4, h * 0.4)
            cr.fill()
    return draw


# The four states of a box row: normal, hot, pressed, disabled.
BOX_STATES = [("box_light", "box_dark", "box_border"), ("hot_light", "hot_dark", "pressed_border"),
              ("pressed_light", "pressed_dark", "pressed_border"),
              ("combo_btn_disabled", "combo_btn_disabled", "edit_border_disabled")]


def box_rows(marks, round_box=False):
    frames = []
    for mark in marks:
        for state, (light, dark, border) in enumerate(BOX_STATES):
            color = "menu_text_disabled" if state == 3 else "menu_text"
            frames.append(box_face(light, dark, border, mark, color, round_box))
    return frames


HOT = ("hot_light", "hot_dark", "pressed_border")
PRESSED = ("pressed_light", "pressed_dark", "pressed_border")
CHECKED = ("checked_light", "checked_dark", "pressed_border")
CHECKED_HOT = ("hot_light", "checked_dark", "pressed_border")
DISABLED_FACE = ("bar_light", "bar_face", "edit_border_disabled")
NORMAL_FACE = ("push_light", "push_dark", "push_border")
TB_FACE = 0.3

BAR_SKINS = [
    # Toolbar buttons: 0 checked and disabled, 1 hot, 2 pressed, 3 checked, 4 checked and hot.
    # The look draws them over the button's image and text: their faces let those show through.
    Skin("TB_BTN", (16, 16), [framed(*DISABLED_FACE, face=TB_FACE), framed(*HOT, face=TB_FACE),
                              framed(*PRESSED, face=TB_FACE), framed(*CHECKED, face=TB_FACE),
                              framed(*CHECKED_HOT, face=TB_FACE)], corners=(3, 3, 3, 3), sides=(3, 3, 3, 3)),
    # Menu bar buttons: 0 hot, 1 its menu open.
    Skin("MB_BTN", (16, 16), [framed(*HOT), framed("menu_light", "bar_face", "menu_border", shine=False)],
         corners=(3, 3, 3, 3), sides=(3, 3, 3, 3)),
    Skin("POPMENU_BRD", (12, 12), [outline("menu_border", "menu_light", radius=1)], corners=(3, 3, 3, 3),
         sides=(3, 3, 3, 3)),
    Skin("POPMENU_RSB", (16, 8), [band("bar_light", "bar_face", "menu_separator1")], corners=(2, 2, 2, 2),
         sides=(2, 2, 2, 2)),
    # Status bar: 0 under an active frame, 1 under an inactive one.
    Skin("SB_BACK", (16, 22), [band("status_light", "status_dark", "status_line"),
                               band("status_inactive_light", "status_inactive_dark", "status_line")],
         corners=(4, 4, 4, 4), sides=(4, 4, 4, 4)),
    Skin("SB_BACK_EXT", (16, 22), [band("status_ext_light", "status_ext_dark", "status_line"),
                                   band("status_inactive_light", "status_inactive_dark", "status_line")],
         corners=(4, 4, 4, 4), sides=(4, 4, 4, 4)),
    # Menus: the checked item's back (normal, disabled), the highlighted item, its disabled form.
    Skin("MENU_ITEM_BACK", (16, 16), [framed(*CHECKED), framed(*DISABLED_FACE)], corners=(3, 3, 3, 3),
         sides=(3, 3, 3, 3)),
    Skin("MENU_ITEM_SHOWALL", (16, 14), [chevrons("menu_text"), layered(framed(*HOT), chevrons("menu_text"))],
         corners=(0, 0, 0, 0), sides=(0, 0, 0, 0)),
    Skin("MENU_BTN", (16, 16), [framed(*HOT)], corners=(3, 3, 3, 3), sides=(3, 3, 3, 3)),
    Skin("MENU_BTN_DISABLED", (16, 16), [outline("edit_border_disabled", "bar_light")], corners=(3, 3, 3, 3),
         sides=(3, 3, 3, 3)),
    Skin("MENU_BTN_V_SEPARATOR", (2, 16), [line_across("pressed_border", "hot_light", vertical=True)],
         corners=(0, 2, 0, 2), sides=(0, 2, 0, 2), without=("AQUA",)),
    # Scroll buttons: 0 normal, 1 hot.
    Skin("MENU_BTN_SCROLL_T", (16, 10), [band("menu_light", "bar_face"), band("hot_light", "hot_dark")],
         corners=(2, 2, 2, 2), sides=(2, 2, 2, 2)),
    Skin("MENU_BTN_SCROLL_B", (16, 10), [band("bar_face", "menu_light"), band("hot_dark", "hot_light")],
         corners=(2, 2, 2, 2), sides=(2, 2, 2, 2)),
    # Combo drop button: normal, hot, pressed, disabled.
    Skin("COMBOBOX_BTN", (14, 20), [framed("combo_btn_light", "combo_btn_dark", "edit_border", 1),
                                    framed("hot_light", "hot_dark", "edit_border_hot", 1),
                                    framed("pressed_light", "pressed_dark", "pressed_border", 1),
                                    framed("combo_btn_disabled", "combo_btn_disabled", "edit_border_disabled", 1)],
         corners=(2, 2, 2, 2), sides=(2, 2, 2, 2), without=("AQUA",)),
    # Ribbon skins the dialogs' controls wear: check rows (unchecked, checked,
    # indeterminate) and radio rows of four states each, push buttons (0 normal,
    # 1 hot, 2 pressed, 3 checked, 4 checked and hot, 5 default, 6 disabled), group frame.
    Skin("RB_BTN_CHECK", (15, 15), box_rows([None, "check", "square"]), corners=(0, 0, 0, 0), sides=(0, 0, 0, 0)),
    Skin("RB_BTN_RADIO", (15, 15), box_rows([None, "dot"], round_box=True), corners=(0, 0, 0, 0),
         sides=(0, 0, 0, 0)),
    Skin("RB_BTN_PUSH", (20, 22), [framed(*NORMAL_FACE), framed(*HOT), framed(*PRESSED), framed(*CHECKED),
                                   framed(*CHECKED_HOT), framed("push_light", "push_dark", "default_border"),
                                   framed(*DISABLED_FACE, shine=False)],
         corners=(3, 3, 3, 3), sides=(3, 3, 3, 3)),
    Skin("RB_BTN_GRP", (12, 12), [outline("group_border", "bar_hilite")], corners=(3, 3, 3, 3), sides=(3, 3, 3, 3)),
    # Progress bars: back, the filled part, its leading edge, and the marquee's frames.
    Skin("RB_PROGRESS_BACK", (12, 12), [progress("bar_light", "bar_face", "bar_shadow")], corners=(2, 2, 2, 2),
         sides=(2, 2, 2, 2)),
    Skin("RB_PROGRESS_NORMAL", (12, 8), [progress("progress_light", "progress")], corners=(1, 1, 1, 1),
         sides=(1, 1, 1, 1)),
    Skin("RB_PROGRESS_NORMAL_EXT", (4, 8), [progress("progress_edge", "progress_light")], corners=(0, 1, 0, 1),
         sides=(0, 1, 0, 1)),
    Skin("RB_PROGRESS_INFINITY", (48, 8), [marquee(i, 8) for i in range(8)], corners=(0, 0, 0, 0),
         sides=(0, 0, 0, 0)),
]

def slider_thumb(shape, light, dark, border):
    """A slider control's thumb: plain (H, V) or pointing down (B), up (T), right (R) or left (L)."""
    def draw(cr, w, h, p):
        x0, y0, x1, y1 = 0.5, 0.5, w - 0.5, h - 0.5
        if shape == "B":
            points = [(x0, y0), (x1, y0), (x1, h - w / 2.0), (w / 2.0, y1), (x0, h - w / 2.0)]
        elif shape == "T":
            points = [(w / 2.0, y0), (x1, w / 2.0), (x1, y1), (x0, y1), (x0, w / 2.0)]
        elif shape == "R":
            points = [(x0, y0), (w - h / 2.0, y0), (x1, h / 2.0), (w - h / 2.0, y1), (x0, y1)]
        elif shape == "L":
            points = [(h / 2.0, y0), (x1, y0), (x1, y1), (h / 2.0, y1), (x0, h / 2.0)]
        else:
            points = [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]
        cr.move_to(*points[0])
        for point in points[1:]:
            cr.line_to(*point)
        cr.close_path()
        if shape in ("R", "L", "V"):
            vgradient(cr, p[light], p[dark], 0, h)
        else:
            gradient = cairo.LinearGradient(0, 0, w, 0)
            gradient.add_color_stop_rgb(0, *[c / 255.0 for c in p[light]])
            gradient.add_color_stop_rgb(1, *[c / 255.0 for c in p[dark]])
            cr.set_source(gradient)
        cr.fill_preserve()
        rgb(cr, p[border])
        cr.set_line_width(1)
        cr.stroke()
    return draw


# A thumb's four states: normal, hot, pressed, disabled.
THUMB_STATES = [("combo_btn_light", "combo_btn_dark", "edit_border"), HOT, PRESSED,
                ("combo_btn_disabled", "combo_btn_disabled", "edit_border_disabled")]
# Horizontal sliders' thumbs stand upright, vertical ones lie across.
SLIDER_SKINS = [Skin("SLIDER_THUMB_" + shape, (11, 20) if shape in "BHT" else (20, 11),
                     [slider_thumb(shape, *state) for state in THUMB_STATES], corners=(1, 1, 1, 1), sides=(1, 1, 1, 1))
                for shape in ("B", "H", "T", "R", "V", "L")]
# Calculator keys: 0 digits, 1 the extended keys, 2 the others, 3 hot, 4 pressed.
CALCULATOR_SKINS = [Skin("CALC_BTN", (20, 20), [framed(*NORMAL_FACE), framed("bar_light", "bar_face", "push_border"),
                                               framed("menu_light", "bar_face", "push_border"), framed(*HOT),
                                               framed(*PRESSED)],
                         corners=(3, 3, 3, 3), sides=(3, 3, 3, 3))]


def hgradient_band(left, right, border=None, radius=0):
    """A band whose gradient runs across a vertical bar (left to right)."""
    def draw(cr, w, h, p):
        if radius:
            rounded(cr, 0.5, 0.5, w - 1, h - 1, radius)
        else:
            cr.rectangle(0, 0, w, h)
        gradient = cairo.LinearGradient(0, 0, w, 0)
        gradient.add_color_stop_rgb(0, *(c / 255.0 for c in p[left]))
        gradient.add_color_stop_rgb(1, *(c / 255.0 for c in p[right]))
        cr.set_source(gradient)
        if border:
            cr.fill_preserve()
            rgb(cr, p[border])
            cr.set_line_width(1)
            cr.stroke()
        else:
            cr.fill()
    return draw


def grip_lines(color, vertical):
    """Three short lines across the thumb."""
    def draw(cr, w, h, p):
        rgb(cr, p[color])
        for i in range(3):
            if vertical:
                cr.rectangle(1, 1 + i * 3, w - 2, 1)
            else:
                cr.rectangle(1 + i * 3, 1, 1, h - 2)
        cr.fill()
    return draw


def scroll_bar_skins():
    """The sixteen scroll-bar skins: back, button item, thumb and its icon, for
    each orientation (H, V) and variant (_1 plain, _2 the toolkit's own bars)."""
    skins = []
    for letter, vertical in (("H", False), ("V", True)):
        def face(light, dark, border, radius=2):
            return hgradient_band(light, dark, border, radius) if vertical else framed(light, dark, border, radius,
                                                                                       shine=False)
        for suffix, back_light in (("_1", "bar_light"), ("_2", "menu_light")):
            back = (hgradient_band(back_light, "bar_face") if vertical else band(back_light, "bar_face"))
            pressed_back = (hgradient_band("bar_face", "bar_shadow") if vertical else band("bar_face", "bar_shadow"))
            skins.append(Skin("SB_%s_BACK%s" % (letter, suffix), (16, 16), [back, pressed_back],
                              corners=(1, 1, 1, 1), sides=(1, 1, 1, 1)))
            skins.append(Skin("SB_%s_ITEM%s" % (letter, suffix), (16, 16),
                              [face("push_light", "push_dark", "push_border"), face(*HOT), face(*PRESSED),
                               face("bar_light", "bar_face", "edit_border_disabled")],
                              corners=(3, 3, 3, 3), sides=(3, 3, 3, 3)))
            skins.append(Skin("SB_%s_THUMB_BACK%s" % (letter, suffix), (16, 16),
                              [face("push_light", "push_dark", "push_border"), face(*HOT), face(*PRESSED)],
                              corners=(3, 3, 3, 3), sides=(3, 3, 3, 3)))
            skins.append(Skin("SB_%s_THUMB_ICON%s" % (letter, suffix), (8, 8) if vertical else (8, 8),
                              [grip_lines("push_border", vertical), grip_lines("pressed_border", vertical),
                               grip_lines("pressed_border", vertical)],
                              corners=(0, 0, 0, 0), sides=(0, 0, 0, 0)))
    return skins


SCROLL_BAR_SKINS = scroll_bar_skins()


# Image lists: the images side by side (across), or rows stacked downwards.
BAR_IMAGES = [
    Skin("GRIPPER", (4, 4), [dots("gripper", "bar_hilite")]),
    Skin("TEAR", (32, 5), [dashed("menu_border")]),
    Skin("SB_PANEBRD", (2, 18), [line_across("status_pane_dark", "status_pane_light", vertical=True)]),
    Skin("SB_SIZEBOX", (12, 12), [size_grip("status_grip", "status_grip_light")]),
    Skin("POPMENU_RSB_ICON_HV", (9, 9), [resize_icon("menu_border", "HV")]),
    Skin("POPMENU_RSB_ICON_HVT", (9, 9), [resize_icon("menu_border", "HVT")]),
    Skin("POPMENU_RSB_ICON_V", (9, 4), [resize_icon("menu_border", "V")]),
    # Check and radio marks: row 0 enabled, row 1 disabled.
    Skin("MENU_ITEM_MARKER_C", (16, 16), [check_mark("menu_text"), check_mark("menu_text_disabled")]),
    Skin("MENU_ITEM_MARKER_R", (16, 16), [radio_dot("menu_text"), radio_dot("menu_text_disabled")]),
    Skin("MENU_ITEM_PIN", (16, 16), [pin("menu_text", False), pin("menu_text", True)], across=True),
]


ICON_GLYPHS = [("SYS_BTN_CLOSE", glyph_close), ("SYS_BTN_RESTORE", glyph_restore),
               ("SYS_BTN_MAXIMIZE", glyph_maximize), ("SYS_BTN_MINIMIZE", glyph_minimize),
               ("SYS_BTN_HELP", glyph_help)]
ICON_SIZE, ICON_SIZE_SMALL = (10, 10), (7, 7)
BUTTON_SIZE, BUTTON_SIZE_SMALL = (26, 20), (18, 15)

ICONS = [Skin(name, ICON_SIZE, icon_frames(glyph)) for name, glyph in ICON_GLYPHS] + \
        [Skin(name + "_S", ICON_SIZE_SMALL, icon_frames(glyph)) for name, glyph in ICON_GLYPHS]


# ---- the ribbon ----

AQUA_ONLY_OUT = ("AQUA",)


def col(p, c):
    """A palette role or a colour given as it stands."""
    return p[c] if isinstance(c, str) else c


def empty(cr, w, h, p):
    """A frame left clear: the state draws nothing."""


def face(light, dark, border, radius=2, shine=True, alpha=1.0):
    """framed() over roles or colours, optionally see-through."""
    def draw(cr, w, h, p):
        rounded(cr, 0.5, 0.5, w - 1, h - 1, radius)
        gradient = cairo.LinearGradient(0, 0, 0, h)
        gradient.add_color_stop_rgba(0, *(c / 255.0 for c in col(p, light)), alpha)
        gradient.add_color_stop_rgba(1, *(c / 255.0 for c in col(p, dark)), alpha)
        cr.set_source(gradient)
        cr.fill_preserve()
        rgb(cr, col(p, border))
        cr.set_line_width(1)
        cr.stroke()
        if shine:
            rounded(cr, 1.5, 1.5, w - 3, h / 2.0 - 1, max(radius - 1, 0), top_only=True)
            rgb(cr, (255, 255, 255), 0.3)
            cr.fill()
    return draw


def page(top, bottom, border, caption=None, radius=3):
    """A category or panel back: a gradient page in a rounded border, with
    a caption band at its foot when given."""
    def draw(cr, w, h, p):
        rounded(cr, 0.5, 0.5, w - 1, h - 1, radius)
        vgradient(cr, col(p, top), col(p, bottom), 0, h)
        cr.fill_preserve()
        rgb(cr, col(p, border))
        cr.set_line_width(1)
        cr.stroke()
        if caption is not None:
            cr.rectangle(1, h - 15, w - 2, 14)
            rgb(cr, col(p, caption))
            cr.fill()
    return draw


def tab_face(light, dark, border):
    """A category tab: rounded at the top, open at the bottom."""
    def draw(cr, w, h, p):
        rounded(cr, 0.5, 0.5, w - 1, h, 3, top_only=True)
        vgradient(cr, col(p, light), col(p, dark), 0, h)
        cr.fill_preserve()
        rgb(cr, col(p, border))
        cr.set_line_width(1)
        cr.stroke()
    return draw


def arrow_face(light, dark, border, direction):
    """A scroll button with a small arrow."""
    base = face(light, dark, border, 2, shine=False)

    def draw(cr, w, h, p):
        base(cr, w, h, p)
        rgb(cr, p["bar_text"])
        cx, cy = w / 2.0, h / 2.0
        if direction == "L":
            cr.move_to(cx + 2, cy - 3); cr.line_to(cx - 2, cy); cr.line_to(cx + 2, cy + 3)
        elif direction == "R":
            cr.move_to(cx - 2, cy - 3); cr.line_to(cx + 2, cy); cr.line_to(cx - 2, cy + 3)
        elif direction == "U":
            cr.move_to(cx - 3, cy + 2); cr.line_to(cx, cy - 2); cr.line_to(cx + 3, cy + 2)
        else:
            cr.move_to(cx - 3, cy - 2); cr.line_to(cx, cy + 2); cr.line_to(cx + 3, cy - 2)
        cr.close_path()
        cr.fill()
    return draw


def orb(light, dark, border):
    """The application button: a round gem with a light top."""
    def draw(cr, w, h, p):
        r = min(w, h) / 2.0 - 1
        cr.arc(w / 2.0, h / 2.0, r, 0, 2 * math.pi)
        vgradient(cr, col(p, light), col(p, dark), 0, h)
        cr.fill_preserve()
        rgb(cr, col(p, border))
        cr.set_line_width(1.5)
        cr.stroke()
        cr.arc(w / 2.0, h / 2.0 - r * 0.35, r * 0.7, math.pi, 2 * math.pi)
        rgb(cr, (255, 255, 255), 0.35)
        cr.fill()
        # Four small squares: the application's mark.
        rgb(cr, (255, 255, 255), 0.9)
        for dx, dy in ((-5, -5), (1, -5), (-5, 1), (1, 1)):
            cr.rectangle(w / 2.0 + dx, h / 2.0 + dy, 4, 4)
        cr.fill()
    return draw


def thumb(light, dark, border, pointing):
    """A slider thumb: a block, or a pointer towards its tick marks."""
    def draw(cr, w, h, p):
        cr.new_path()
        if pointing == "down":
            cr.move_to(0.5, 0.5); cr.line_to(w - 0.5, 0.5); cr.line_to(w - 0.5, h * 0.65)
            cr.line_to(w / 2.0, h - 0.5); cr.line_to(0.5, h * 0.65)
        elif pointing == "up":
            cr.move_to(w / 2.0, 0.5); cr.line_to(w - 0.5, h * 0.35); cr.line_to(w - 0.5, h - 0.5)
            cr.line_to(0.5, h - 0.5); cr.line_to(0.5, h * 0.35)
        elif pointing == "right":
            cr.move_to(0.5, 0.5); cr.line_to(w * 0.65, 0.5); cr.line_to(w - 0.5, h / 2.0)
            cr.line_to(w * 0.65, h - 0.5); cr.line_to(0.5, h - 0.5)
        elif pointing == "left":
            cr.move_to(w - 0.5, 0.5); cr.line_to(w * 0.35, 0.5); cr.line_to(0.5, h / 2.0)
            cr.line_to(w * 0.35, h - 0.5); cr.line_to(w - 0.5, h - 0.5)
        else:
            cr.rectangle(0.5, 0.5, w - 1, h - 1)
        cr.close_path()
        vgradient(cr, col(p, light), col(p, dark), 0, h)
        cr.fill_preserve()
        rgb(cr, col(p, border))
        cr.set_line_width(1)
        cr.stroke()
    return draw


def zoom_face(light, dark, border, sign):
    """A round zoom button with a plus or minus."""
    def draw(cr, w, h, p):
        cr.arc(w / 2.0, h / 2.0, min(w, h) / 2.0 - 1, 0, 2 * math.pi)
        vgradient(cr, col(p, light), col(p, dark), 0, h)
        cr.fill_preserve()
        rgb(cr, col(p, border))
        cr.set_line_width(1)
        cr.stroke()
        rgb(cr, p["bar_text"])
        cr.rectangle(w / 2.0 - 3, h / 2.0 - 0.5, 6, 1.5)
        if sign == "+":
            cr.rectangle(w / 2.0 - 0.75, h / 2.0 - 3, 1.5, 6)
        cr.fill()
    return draw


def launcher_icon(color):
    """The dialog launcher's corner arrow."""
    def draw(cr, w, h, p):
        rgb(cr, col(p, color))
        cr.set_line_width(1)
        cr.move_to(1.5, 1); cr.line_to(1.5, 6.5); cr.move_to(1, 1.5); cr.line_to(6.5, 1.5)
        cr.stroke()
        cr.move_to(3, 3); cr.line_to(w - 2, h - 2)
        cr.stroke()
        cr.move_to(w - 1, h - 1); cr.line_to(w - 5, h - 1); cr.line_to(w - 1, h - 5)
        cr.close_path()
        cr.fill()
    return draw


def default_image(color):
    """The placeholder image: a filled circle."""
    def draw(cr, w, h, p):
        cr.arc(w / 2.0, h / 2.0, min(w, h) / 2.0 - 3, 0, 2 * math.pi)
        rgb(cr, col(p, color))
        cr.fill()
    return draw


def vline(light, dark):
    """A two-tone vertical line (separators)."""
    def draw(cr, w, h, p):
        gradient = cairo.LinearGradient(0, 0, 0, h)
        for stop, alpha in ((0, 0.0), (0.5, 1.0), (1, 0.0)):
            gradient.add_color_stop_rgba(stop, *(c / 255.0 for c in col(p, dark)), alpha)
        cr.set_source(gradient)
        cr.rectangle(0, 0, 1, h)
        cr.fill()
        if w > 1:
            rgb(cr, col(p, light), 0.8)
            cr.rectangle(1, 0, w - 1, h)
            cr.fill()
    return draw


# The command and menu parts of split and grouped buttons: 0 normal, 1 hot,
# 2 pressed, 3 checked, 4 checked and hot, 5 lit beside a hot part, 6 lit faintly.
SPLIT_FRAMES = [face("push_light", "push_dark", "push_border", shine=False), face(*HOT), face(*PRESSED),
                face(*CHECKED), face(*CHECKED_HOT), face("hot_light", "menu_light", "pressed_border", shine=False),
                face("menu_light", "bar_light", "hot_dark", shine=False)]
# Plain ribbon buttons: 0 hot, 1 pressed, 2 checked, 3 checked and hot.
NORMAL_FRAMES = [face(*HOT), face(*PRESSED), face(*CHECKED), face(*CHECKED_HOT)]
# Split buttons' parts: 0 hot, 1 pressed, 2 checked, 3 checked and hot, 4 beside a hot part, 5 faint.
MENU_FRAMES = NORMAL_FRAMES + [face("hot_light", "menu_light", "pressed_border", shine=False),
                               face("menu_light", "bar_light", "hot_dark", shine=False)]
# Grouped buttons: 0 normal, 1 hot, 2 pressed, 3 checked, 4 checked and hot.
GROUP_FRAMES = [face("push_light", "push_dark", "push_border", shine=False), face(*HOT), face(*PRESSED),
                face(*CHECKED), face(*CHECKED_HOT)]
# Buttons with a rest state drawn clear: 0 normal, 1 hot, 2 pressed, 3 disabled.
HOVER_FRAMES = [empty, face(*HOT), face(*PRESSED), empty]

# Context colours: red, orange, yellow, green, blue, indigo, violet; none.
CONTEXT_HUES = [("R", (222, 96, 96)), ("O", (236, 150, 64)), ("Y", (226, 196, 60)), ("G", (110, 176, 90)),
                ("B", (84, 140, 218)), ("I", (98, 104, 196)), ("V", (168, 108, 198)), ("N", (150, 150, 150))]

RIBBON_CATEGORY_SIZE = (16, 92)
RIBBON_TAB_SIZE = (24, 24)
RIBBON_CAPTION_SIZE = (16, 24)
RIBBON_DEFAULT_SIZE = (20, 86)


def context_skins(letters="ROYGBIV", caption_letters="ROYGBIVN"):
    """The context colours' skins: captions for caption_letters, the other
    skins for letters (the none colour has only a caption here)."""
    skins = []
    for letter, hue in CONTEXT_HUES:
        if letter in caption_letters:
            skins.append(Skin("RB_CTX_%s_CAT_CAPTION" % letter, RIBBON_CAPTION_SIZE,
                              [tab_face(lighten(hue, 0.35), hue, darken(hue, 0.3))], corners=(3, 3, 3, 0),
                              sides=(3, 3, 3, 0)))
        if letter not in letters:
            continue
        light, dark = lighten(hue, 0.7), lighten(hue, 0.25)
        skins.append(Skin("RB_CTX_%s_CAT_BACK" % letter, RIBBON_CATEGORY_SIZE,
                          [page(lighten(hue, 0.85), lighten(hue, 0.6), darken(hue, 0.2))], corners=(3, 3, 3, 3),
                          sides=(3, 3, 3, 3)))
        skins.append(Skin("RB_CTX_%s_CAT_TAB" % letter, RIBBON_TAB_SIZE,
                          [tab_face(light, dark, darken(hue, 0.2)), tab_face(lighten(hue, 0.8), light, hue),
                           tab_face(dark, hue, darken(hue, 0.3)), tab_face((255, 255, 255), light, darken(hue, 0.2)),
                           tab_face((255, 255, 255), lighten(hue, 0.5), darken(hue, 0.3))],
                          corners=(4, 4, 4, 0), sides=(4, 4, 4, 0)))
        skins.append(Skin("RB_CTX_%s_BTN_DEF" % letter, RIBBON_DEFAULT_SIZE,
                          [face(lighten(hue, 0.8), lighten(hue, 0.5), darken(hue, 0.2), 3, False),
                           face(*HOT, radius=3), face(*PRESSED, radius=3), face(*CHECKED, radius=3)],
                          corners=(3, 3, 3, 3), sides=(3, 3, 3, 3)))
    return skins


RIBBON_SKINS = [
    Skin("RB_CAT_BACK", RIBBON_CATEGORY_SIZE, [page("menu_light", "toolbar_light", "edit_border")],
         corners=(3, 3, 3, 3), sides=(3, 3, 3, 3)),
    # Tabs: 0 normal (clear), 1 hot, 2 hot and pressed, 3 active, 4 active and hot.
    Skin("RB_CAT_TAB", RIBBON_TAB_SIZE, [empty, tab_face("hot_light", "toolbar_light", "edit_border"),
                                         tab_face("pressed_light", "toolbar_light", "pressed_border"),
                                         tab_face("menu_light", "menu_light", "edit_border"),
                                         tab_face("hot_light", "menu_light", "edit_border_hot")],
         corners=(4, 4, 4, 0), sides=(4, 4, 4, 0)),
    Skin("RB_CAT_TAB_SEP", (1, 18), [vline("bar_hilite", "edit_border")], corners=(0, 0, 0, 0),
         sides=(0, 0, 0, 0), without=AQUA_ONLY_OUT),
    Skin("RB_BTN_PAGE_L", (12, 24), [arrow_face("menu_light", "toolbar_light", "edit_border", "L"),
                                     arrow_face(*HOT, direction="L"), arrow_face(*PRESSED, direction="L")],
         corners=(3, 3, 3, 3), sides=(3, 3, 3, 3)),
    Skin("RB_BTN_PAGE_R", (12, 24), [arrow_face("menu_light", "toolbar_light", "edit_border", "R"),
                                     arrow_face(*HOT, direction="R"), arrow_face(*PRESSED, direction="R")],
         corners=(3, 3, 3, 3), sides=(3, 3, 3, 3)),
    # Panel backs: 0 normal, 1 highlighted; the bottom part is the caption band.
    Skin("RB_PNL_BACK_T", (16, 70), [page("menu_light", "toolbar_light", "edit_border"),
                                     page("bar_hilite", "hot_light", "edit_border")],
         corners=(3, 3, 3, 0), sides=(3, 3, 3, 0)),
    Skin("RB_PNL_BACK_B", (16, 18), [page("toolbar_light", "toolbar_dark", "edit_border"),
                                     page("hot_light", "toolbar_dark", "edit_border")],
         corners=(3, 0, 3, 3), sides=(3, 0, 3, 3)),
    Skin("RB_CTX_PNL_BACK_T", (16, 70), [page("bar_hilite", "menu_light", "edit_border"),
                                         page("bar_hilite", "hot_light", "edit_border")],
         corners=(3, 3, 3, 0), sides=(3, 3, 3, 0)),
    Skin("RB_CTX_PNL_BACK_B", (16, 18), [page("menu_light", "toolbar_light", "edit_border"),
                                         page("hot_light", "toolbar_light", "edit_border")],
         corners=(3, 0, 3, 3), sides=(3, 0, 3, 3)),
    Skin("RB_CTX_SEPARATOR", (2, 16), [vline("bar_hilite", "edit_border")], corners=(1, 0, 1, 0),
         sides=(1, 0, 1, 0)),
    # The launcher: 0 normal (clear), 1 hot, 2 pressed, 3 disabled (clear).
    Skin("RB_BTN_LAUNCH", (14, 14), HOVER_FRAMES, corners=(2, 2, 2, 2), sides=(2, 2, 2, 2),
         without=AQUA_ONLY_OUT),
    Skin("RB_PNL_QAT", (16, 26), [page("menu_light", "toolbar_dark", "edit_border")], corners=(3, 3, 3, 3),
         sides=(3, 3, 3, 3), without=AQUA_ONLY_OUT),
    Skin("RB_BTN_GRP_S", (16, 22), GROUP_FRAMES, corners=(3, 3, 3, 3), sides=(3, 3, 3, 3)),
    Skin("RB_BTN_GRP_F", (16, 22), GROUP_FRAMES, corners=(3, 3, 1, 3), sides=(3, 3, 1, 3)),
    Skin("RB_BTN_GRP_M", (16, 22), GROUP_FRAMES, corners=(1, 3, 1, 3), sides=(1, 3, 1, 3)),
    Skin("RB_BTN_GRP_L", (16, 22), GROUP_FRAMES, corners=(1, 3, 3, 3), sides=(1, 3, 3, 3)),
    Skin("RB_BTN_GRPMENU_F_C", (16, 22), SPLIT_FRAMES, corners=(3, 3, 1, 3), sides=(3, 3, 1, 3)),
    Skin("RB_BTN_GRPMENU_F_M", (12, 22), SPLIT_FRAMES, corners=(1, 3, 1, 3), sides=(1, 3, 1, 3)),
    Skin("RB_BTN_GRPMENU_M_C", (16, 22), SPLIT_FRAMES, corners=(1, 3, 1, 3), sides=(1, 3, 1, 3)),
    Skin("RB_BTN_GRPMENU_M_M", (12, 22), SPLIT_FRAMES, corners=(1, 3, 1, 3), sides=(1, 3, 1, 3)),
    Skin("RB_BTN_GRPMENU_L_C", (16, 22), SPLIT_FRAMES, corners=(1, 3, 1, 3), sides=(1, 3, 1, 3)),
    Skin("RB_BTN_GRPMENU_L_M", (12, 22), SPLIT_FRAMES, corners=(1, 3, 3, 3), sides=(1, 3, 3, 3)),
    Skin("RB_BTN_NORMAL_S", (16, 22), NORMAL_FRAMES, corners=(3, 3, 3, 3), sides=(3, 3, 3, 3)),
    Skin("RB_BTN_NORMAL_B", (32, 66), NORMAL_FRAMES, corners=(4, 4, 4, 4), sides=(4, 4, 4, 4)),
    Skin("RB_BTN_MENU_H_C", (16, 22), MENU_FRAMES, corners=(3, 3, 1, 3), sides=(3, 3, 1, 3)),
    Skin("RB_BTN_MENU_H_M", (12, 22), MENU_FRAMES, corners=(1, 3, 3, 3), sides=(1, 3, 3, 3)),
    Skin("RB_BTN_MENU_V_C", (32, 40), MENU_FRAMES, corners=(4, 4, 4, 1), sides=(4, 4, 4, 1)),
    Skin("RB_BTN_MENU_V_M", (32, 26), MENU_FRAMES, corners=(4, 1, 4, 4), sides=(4, 1, 4, 4)),
    # A collapsed panel's button: 0 normal, 1 hot, 2 pressed, 3 focused.
    Skin("RB_BTN_DEF", RIBBON_DEFAULT_SIZE, [page("menu_light", "toolbar_light", "edit_border"), face(*HOT, radius=3),
                                             face(*PRESSED, radius=3), face(*CHECKED, radius=3)],
         corners=(3, 3, 3, 3), sides=(3, 3, 3, 3)),
    Skin("RB_BTN_DEF_ICON", (32, 32), [face("bar_hilite", "toolbar_light", "edit_border", 3)],
         corners=(4, 4, 4, 4), sides=(4, 4, 4, 4), without=AQUA_ONLY_OUT),
    Skin("RB_BTN_DEF_QAT", (22, 22), [face("push_light", "push_dark", "push_border"), face(*HOT), face(*PRESSED)],
         corners=(3, 3, 3, 3), sides=(3, 3, 3, 3), without=AQUA_ONLY_OUT),
    Skin("RB_BTN_DEF_QAT_ICON", (22, 22), [face("bar_hilite", "toolbar_light", "edit_border")],
         corners=(3, 3, 3, 3), sides=(3, 3, 3, 3)),
    # Gallery buttons: 0 normal, 1 hot, 2 pressed, 3 disabled.
    Skin("RB_BTN_PALETTE_T", (15, 20), [arrow_face("push_light", "push_dark", "push_border", "U"),
                                        arrow_face(*HOT, direction="U"), arrow_face(*PRESSED, direction="U"),
                                        arrow_face(*DISABLED_FACE, direction="U")],
         corners=(2, 2, 2, 2), sides=(2, 2, 2, 2)),
    Skin("RB_BTN_PALETTE_M", (15, 20), [arrow_face("push_light", "push_dark", "push_border", "D"),
                                        arrow_face(*HOT, direction="D"), arrow_face(*PRESSED, direction="D"),
                                        arrow_face(*DISABLED_FACE, direction="D")],
         corners=(2, 2, 2, 2), sides=(2, 2, 2, 2)),
    Skin("RB_BTN_PALETTE_B", (15, 20), [arrow_face("push_light", "push_dark", "push_border", "D"),
                                        arrow_face(*HOT, direction="D"), arrow_face(*PRESSED, direction="D"),
                                        arrow_face(*DISABLED_FACE, direction="D")],
         corners=(2, 2, 2, 2), sides=(2, 2, 2, 2)),
    # The application button: 0 normal, 1 hot, 2 pressed; 45 x 45.
    Skin("RB_BTN_MAIN", (45, 45), [orb("caption", "caption_finish", "frame_outer"), orb(*HOT), orb(*PRESSED)],
         corners=(0, 0, 0, 0), sides=(0, 0, 0, 0)),
    Skin("RB_PNL_MAIN", (16, 16), [face("toolbar_light", "toolbar_dark", "menu_border", 3, False)],
         corners=(5, 5, 5, 5), sides=(5, 5, 5, 5), without=AQUA_ONLY_OUT),
    Skin("RB_PNL_MAIN_BRD", (16, 16), [outline("menu_border", "bar_hilite", 3)], corners=(4, 4, 4, 4),
         sides=(4, 4, 4, 4), without=AQUA_ONLY_OUT),
    Skin("RB_BTN_PNL_MAIN", (16, 22), [face("push_light", "push_dark", "push_border"), face(*HOT)],
         corners=(3, 3, 3, 3), sides=(3, 3, 3, 3)),
    # The quick access toolbar's backdrop in the caption: 0 active, 1 inactive.
    Skin("RB_CAPTION_QA", (24, 24), [face("caption", "caption_finish", "frame_outer", 8, True, 0.55),
                                     face("caption_inactive", "caption_inactive_finish", "frame_outer", 8, False,
                                          0.55)],
         corners=(9, 4, 9, 4), sides=(9, 4, 9, 4)),
    Skin("RB_CAPTION_QA_GLASS", (24, 24), [face("bar_hilite", "caption", "frame_outer", 8, True, 0.35),
                                           face("bar_hilite", "caption_inactive", "frame_outer", 8, False, 0.35)],
         corners=(9, 4, 9, 4), sides=(9, 4, 9, 4)),
    Skin("RB_BRD_QAT", (12, 12), [face("menu_light", "toolbar_light", "menu_border", 2, False)],
         corners=(3, 3, 3, 3), sides=(3, 3, 3, 3), without=AQUA_ONLY_OUT),
    Skin("RB_BRD_FLOATY", (12, 12), [face("menu_light", "toolbar_light", "menu_border", 2, False)],
         corners=(3, 3, 3, 3), sides=(3, 3, 3, 3)),
    Skin("RB_BRD_PNL", (12, 12), [face("menu_light", "toolbar_light", "menu_border", 2, False)],
         corners=(3, 3, 3, 3), sides=(3, 3, 3, 3)),
    # Status bar panes: 0 hot, 1 checked or pressed.
    Skin("RB_BTN_STATUS_PANE", (16, 22), [face(*HOT), face(*CHECKED)], corners=(3, 3, 3, 3), sides=(3, 3, 3, 3)),
    # Slider thumbs and zoom buttons: 0 normal, 1 hot, 2 pressed, 3 disabled.
    Skin("RB_SLIDER_THUMB", (11, 18), [thumb("push_light", "push_dark", "push_border", "block"),
                                       thumb(*HOT, pointing="block"), thumb(*PRESSED, pointing="block"),
                                       thumb(*DISABLED_FACE, pointing="block")],
         corners=(0, 0, 0, 0), sides=(0, 0, 0, 0)),
    Skin("RB_SLIDER_BTN_PLUS", (16, 16), [zoom_face("push_light", "push_dark", "push_border", "+"),
                                          zoom_face(*HOT, sign="+"), zoom_face(*PRESSED, sign="+"),
                                          zoom_face(*DISABLED_FACE, sign="+")],
         corners=(0, 0, 0, 0), sides=(0, 0, 0, 0)),
    Skin("RB_SLIDER_BTN_MINUS", (16, 16), [zoom_face("push_light", "push_dark", "push_border", "-"),
                                           zoom_face(*HOT, sign="-"), zoom_face(*PRESSED, sign="-"),
                                           zoom_face(*DISABLED_FACE, sign="-")],
         corners=(0, 0, 0, 0), sides=(0, 0, 0, 0)),
    Skin("RB_KEYTIP_BACK", (16, 16), [face("tip_fill", "tip_gradient", "tip_border", 2, False)],
         corners=(3, 3, 3, 3), sides=(3, 3, 3, 3)),
] + [Skin("RB_SLIDER_THUMB_" + letter, size,
          [thumb("push_light", "push_dark", "push_border", pointing), thumb(*HOT, pointing=pointing),
           thumb(*PRESSED, pointing=pointing), thumb(*DISABLED_FACE, pointing=pointing)],
          corners=(0, 0, 0, 0), sides=(0, 0, 0, 0))
     for letter, size, pointing in (("H", (11, 18), "block"), ("T", (11, 18), "up"), ("R", (18, 11), "right"),
                                    ("V", (18, 11), "block"), ("L", (18, 11), "left"))] + context_skins()

RIBBON_IMAGES = [
    Skin("RB_BTN_LAUNCH_ICON", (8, 8), [launcher_icon("bar_text"), launcher_icon("bar_text"),
                                        launcher_icon("bar_text"), launcher_icon("toolbar_text_disabled")],
         across=True),
    Skin("RB_BTN_DEF_IMAGE", (16, 16), [default_image("icon_hot"), default_image("toolbar_text_disabled")],
         across=True),
    Skin("RB_PNL_SEPARATOR", (2, 60), [vline("bar_hilite", "edit_border")]),
]


# ---- tab windows, tasks pane and Outlook bar ----


def dot(fill, border, round_dot):
    """A tab marker: a disc or a small rounded block."""
    def draw(cr, w, h, p):
        if round_dot:
            cr.arc(w / 2.0, h / 2.0, min(w, h) / 2.0 - 0.5, 0, 2 * math.pi)
        else:
            rounded(cr, 0.5, 0.5, w - 1, h - 1, 1)
        rgb(cr, col(p, fill))
        cr.fill_preserve()
        rgb(cr, col(p, border))
        cr.set_line_width(1)
        cr.stroke()
    return draw


def hsplitter(light, dark, line):
    """A splitter band with a row of grip dots in its middle."""
    def draw(cr, w, h, p):
        cr.rectangle(0, 0, w, h)
        vgradient(cr, col(p, light), col(p, dark), 0, h)
        cr.fill()
        rgb(cr, col(p, line))
        cr.rectangle(0, 0, w, 1)
        cr.rectangle(0, h - 1, w, 1)
        cr.fill()
        for x in range(w // 2 - 6, w // 2 + 7, 4):
            cr.rectangle(x, h // 2 - 1, 2, 2)
        cr.fill()
    return draw


PANE_SKINS = [
    # 3-D tabs, drawn upside down for tabs at the bottom: 0 inactive, 1
    # inactive and hot, 2 active (older styles), 3 active, 4 active and hot.
    Skin("TAB_3D", (20, 20), [tab_face("toolbar_light", "bar_face", "bar_shadow"),
                              tab_face("hot_light", "toolbar_light", "hot_dark"),
                              tab_face("bar_hilite", "bar_light", "bar_shadow"),
                              tab_face("bar_hilite", "menu_light", "bar_shadow"),
                              tab_face("bar_hilite", "hot_light", "hot_dark")],
         corners=(3, 3, 3, 0), sides=(3, 3, 3, 0)),
    # Flat tabs: 0 the strip behind them, 1 an inactive tab, 2 the active or hot one.
    Skin("TAB_FLAT", (16, 16), [band("bar_light", "bar_face", "tab_border_outer"), band("bar_face", "bar_light"),
                                band("bar_hilite", "menu_light")],
         corners=(1, 1, 1, 1), sides=(1, 1, 1, 1)),
    # Dot markers: 0 normal, 1 the current tab, 2 hot.
    Skin("TAB_DOT_E", (8, 8), [dot("bar_light", "bar_shadow", True), dot("pressed_dark", "pressed_border", True),
                               dot("hot_light", "hot_dark", True)], corners=(0, 0, 0, 0), sides=(0, 0, 0, 0)),
    Skin("TAB_DOT_R", (12, 8), [dot("bar_light", "bar_shadow", False), dot("pressed_dark", "pressed_border", False),
                                dot("hot_light", "hot_dark", False)], corners=(2, 2, 2, 2), sides=(2, 2, 2, 2)),
    # The tasks pane's scroll button: 0 normal, 1 hot.
    Skin("TASKPANE_SCROLL_BTN", (16, 12), [framed("bar_light", "bar_face", "bar_shadow"), framed(*HOT)],
         corners=(2, 2, 2, 2), sides=(2, 2, 2, 2)),
    Skin("OUTLOOK_BAR_BACK", (16, 16), [band("toolbar_light", "toolbar_dark")], corners=(0, 0, 0, 0),
         sides=(0, 0, 0, 0), without=("AQUA",)),
    # Page buttons: 0 normal, 1 hot, 2 pressed, 3 pressed and hot.
    Skin("OUTLOOK_BTN_PAGE", (16, 30), [band("toolbar_light", "toolbar_dark", "bar_shadow"),
                                        band("hot_light", "hot_dark", "bar_shadow"),
                                        band("checked_light", "checked_dark", "bar_shadow"),
                                        band("pressed_light", "pressed_dark", "bar_shadow")],
         corners=(0, 1, 0, 0), sides=(0, 1, 0, 0), without=("AQUA",)),
    Skin("OUTLOOK_SPLITTER", (32, 8), [hsplitter("caption_bar_light", "caption_bar_dark", "bar_shadow")],
         corners=(0, 1, 0, 1), sides=(0, 1, 0, 1)),
]


def skin_named(name):
    for skin in (SKINS + BAR_SKINS + BAR_IMAGES + SCROLL_BAR_SKINS + SLIDER_SKINS + CALCULATOR_SKINS + RIBBON_SKINS +
                 RIBBON_IMAGES + PANE_SKINS):
        if skin.name == name:
            return skin
    raise KeyError(name)


# ---- the description ----

LINE = "\r\n"


def colour(c):
    return "%d, %d, %d" % c


def tag(name, value):
    return "<%s>%s</%s>" % (name, value, name)


def block(lines, indent):
    return "".join("\t" * indent + line + LINE for line in lines)


def element(name, inner, indent):
    """A sub-element whose inside is already indented one deeper."""
    return "\t" * indent + "<%s>" % name + LINE + inner + "\t" * indent + "</%s>" % name + LINE


def colours(pairs, p, indent):
    return block([tag(name, colour(p[role])) for name, role in pairs], indent)


def version_section(style):
    _, _, prefix, kind, _ = style
    return element("VERSION", block([tag("NUMBER", "2007"), tag("TYPE", str(kind)), tag("ID_PREFIX", prefix)], 2), 1)


def description_section(style):
    return element("DESCRIPTION", block([tag("NAME", style[4])], 2), 1)


def globals_section(p):
    inner = colours([("BarText", "bar_text"), ("BarFace", "bar_face"), ("ActiveCaption", "caption"),
                     ("CaptionText", "caption_text"), ("InactiveCaption", "caption_inactive"),
                     ("InactiveCaptionText", "caption_inactive_text"), ("BarShadow", "bar_shadow"),
                     ("BarDkShadow", "bar_dk_shadow"), ("BarLight", "bar_light"), ("BarHilite", "bar_hilite"),
                     ("FloatToolBarBorder", "float_border"), ("HighlightGradientDark", "hot_dark"),
                     ("HighlightGradientLight", "hot_light"), ("HighlightDnGradientDark", "pressed_dark"),
                     ("HighlightDnGradientLight", "pressed_light"), ("HighlightCheckedGradientDark", "checked_dark"),
                     ("HighlightCheckedGradientLight", "checked_light"), ("PressedButtonBorder", "pressed_border"),
                     ("Highlight", "highlight"), ("HighlightText", "highlight_text"),
                     ("MenuShadowColor", "menu_shadow"), ("DlgBackColor", "bar_light"),
                     ("DlgButtonsAreaColor", "dlg_buttons"), ("ProgressNormal", "progress")], p, 2)
    tooltip = block([tag("BALLON", "FALSE"), tag("DRAW_ICON", "TRUE"), tag("DRAW_DESCRIPTION", "TRUE"),
                     tag("MAX_DESC_WIDTH", "200"), tag("ROUNDED_CORNERS", "TRUE"), tag("BOLD_LABEL", "TRUE"),
                     tag("COLOR_FILL", colour(p["tip_fill"])), tag("COLOR_FILLGRADIENT", colour(p["tip_gradient"])),
                     tag("GRADIENT_ANGLE", "90"), tag("COLOR_TEXT", colour(p["tip_text"])),
                     tag("COLOR_BORDER", colour(p["tip_border"])), tag("DRAW_SEPARATOR", "TRUE")], 3)
    return element("GLOBALS", inner + element("TOOLTIP", tooltip, 2), 1)


def caption_buttons(indent):
    back = skin_named("SYS_BTN_BACK")
    normal = block([tag("ConstSize", "%d, %d" % BUTTON_SIZE), tag("IconSize", "%d, %d" % ICON_SIZE)],
                   indent + 2) + back.geometry(indent + 2)
    small = block([tag("ConstSize", "%d, %d" % BUTTON_SIZE_SMALL), tag("IconSize", "%d, %d" % ICON_SIZE_SMALL)],
                  indent + 2) + back.geometry(indent + 2)
    return element("BUTTONS", element("NORMAL", normal, indent + 1) + element("SMALL", small, indent + 1), indent)


def mainwnd_section(p):
    caption = colours([("ActiveStart", "caption"), ("ActiveFinish", "caption_finish"),
                       ("InactiveStart", "caption_inactive"), ("InactiveFinish", "caption_inactive_finish"),
                       ("ActiveText", "caption_text"), ("InactiveText", "caption_inactive_text"),
                       ("ActiveTitleText", "title"), ("InactiveTitleText", "title_inactive")], p, 3)
    caption += block([tag("TextCenter", "TRUE")], 3)
    caption += element("BORDER", skin_named("MAINBRD_CAPTION").geometry(4), 3)
    caption += element("APP_BORDER", skin_named("MAINBRD_APPCAPTION").geometry(4), 3)
    caption += caption_buttons(3)
    inner = element("CAPTION", caption, 2)
    inner += element("BORDER", skin_named("MAINBRD").geometry(3), 2)
    inner += element("BORDER_MDICHILD", skin_named("MDICHILDBRD").geometry(3), 2)
    inner += colours([("MainClientArea", "client")], p, 2)
    return element("MAINWND", inner, 1)


def skin_tag(tag, name, indent, style):
    """A skin's or image list's tag with its geometry; nothing for a style that leaves it out."""
    skin = skin_named(name)
    if style in skin.without:
        return ""
    return element(tag, skin.geometry(indent + 1), indent)


def menu_section(p, style):
    inner = colours([("Light", "menu_light"), ("Rarely", "menu_rarely"), ("Border", "menu_border"),
                     ("Separator1", "menu_separator1"), ("Separator2", "menu_separator2"),
                     ("GroupBackground", "menu_group_back"), ("GroupText", "menu_group_text"),
                     ("ItemBorder", "menu_item_border")], p, 2)
    inner += block([tag("BorderSize", "1")], 2)
    inner += colours([("TextNormal", "menu_text"), ("TextHighlighted", "menu_text_hot"),
                      ("TextDisabled", "menu_text_disabled")], p, 2)
    inner += element("COLORS", colours([("Black", "menu_text"), ("Black2", "menu_text")], p, 3), 2)
    for item, name in (("ItemBack", "MENU_ITEM_BACK"), ("ItemCheck", "MENU_ITEM_MARKER_C"),
                      ("ItemRadio", "MENU_ITEM_MARKER_R"), ("ItemPin", "MENU_ITEM_PIN"),
                      ("ItemShowAll", "MENU_ITEM_SHOWALL"), ("Highlighted", "MENU_BTN"),
                      ("HighlightedDisabled", "MENU_BTN_DISABLED"), ("ButtonBorder", "MENU_BTN_V_SEPARATOR"),
                      ("ScrollBtn_T", "MENU_BTN_SCROLL_T"), ("ScrollBtn_B", "MENU_BTN_SCROLL_B")):
        inner += skin_tag(item, name, 2, style)
    return element("MENU", inner, 1)


def bars_section(p, style):
    default = colours([("Bkgnd", "bar_bkgnd"), ("GradientLight", "bar_gradient_light"),
                       ("GradientDark", "bar_gradient_dark")], p, 3)
    toolbar = colours([("GradientLight", "toolbar_light"), ("GradientDark", "toolbar_dark"),
                       ("GradientVertLight", "toolbar_vert_light"), ("GradientVertDark", "toolbar_vert_dark"),
                       ("CustomizeButtonGradientLight", "customize_light"),
                       ("CustomizeButtonGradientDark", "customize_dark"), ("TextNormal", "toolbar_text"),
                       ("TextHighlighted", "toolbar_text"), ("TextDisabled", "toolbar_text_disabled"),
                       ("BottomLineColor", "bottom_line")], p, 3)
    toolbar += (skin_tag("GRIPPER", "GRIPPER", 3, style) + skin_tag("TEAR", "TEAR", 3, style) +
                skin_tag("BUTTON", "TB_BTN", 3, style))
    menubar = colours([("GradientLight", "menubar_light"), ("GradientDark", "menubar_dark"),
                       ("GradientVertLight", "menubar_light"), ("GradientVertDark", "menubar_dark"),
                       ("TextNormal", "bar_text"), ("TextHighlighted", "bar_text"),
                       ("TextDisabled", "toolbar_text_disabled")], p, 3)
    menubar += skin_tag("BUTTON", "MB_BTN", 3, style)
    resize = (skin_tag("BACK", "POPMENU_RSB", 4, style) + skin_tag("ICON_HV", "POPMENU_RSB_ICON_HV", 4, style) +
              skin_tag("ICON_HVT", "POPMENU_RSB_ICON_HVT", 4, style) +
              skin_tag("ICON_V", "POPMENU_RSB_ICON_V", 4, style))
    popupbar = skin_tag("BORDER", "POPMENU_BRD", 3, style) + element("RESIZEBAR", resize, 3)
    statusbar = colours([("TextNormal", "status_text"), ("TextDisabled", "status_text_disabled"),
                         ("TextExtendedDisabled", "status_text_disabled")], p, 3)
    statusbar += (skin_tag("BACK", "SB_BACK", 3, style) + skin_tag("BACK_EXT", "SB_BACK_EXT", 3, style) +
                  skin_tag("PANEBORDER", "SB_PANEBRD", 3, style) + skin_tag("SIZEBOX", "SB_SIZEBOX", 3, style))
    captionbar = colours([("GradientLight", "caption_bar_light"), ("GradientDark", "caption_bar_dark"),
                          ("TextNormal", "caption_bar_text"), ("TextMessage", "caption_bar_message")], p, 3)
    scrollbar = ""
    for direction, letter in (("HORZ", "H"), ("VERT", "V")):
        parts = ""
        for suffix in ("_1", "_2"):
            for part in ("BACK", "ITEM", "THUMB_BACK", "THUMB_ICON"):
                parts += skin_tag(part + suffix, "SB_%s_%s%s" % (letter, part, suffix), 4, style)
        scrollbar += element(direction, parts, 3)
    inner = (element("DEFAULT", default, 2) + element("TOOLBAR", toolbar, 2) + element("MENUBAR", menubar, 2) +
             element("POPUPBAR", popupbar, 2) + element("STATUSBAR", statusbar, 2) +
             element("CAPTIONBAR", captionbar, 2) + element("SCROLLBAR", scrollbar, 2))
    return element("BARS", inner, 1)


def edit_section(p):
    return element("EDIT", colours([("BorderNormal", "edit_border"), ("BorderHighlighted", "edit_border_hot"),
                                    ("BorderDisabled", "edit_border_disabled"), ("Selection", "edit_selection")],
                                   p, 2), 1)


def combo_section(p, style):
    button = colours([("GradientStartNormal", "combo_btn_light"), ("GradientFinishNormal", "combo_btn_dark"),
                      ("BtnBorderNormal", "edit_border"), ("GradientStartHighlighted", "hot_light"),
                      ("GradientFinishHighlighted", "hot_dark"), ("GradientStartDisabled", "combo_btn_disabled"),
                      ("GradientFinishDisabled", "combo_btn_disabled"), ("GradientStartPressed", "pressed_light"),
                      ("GradientFinishPressed", "pressed_dark"), ("BtnBorderHighlighted", "edit_border_hot"),
                      ("BtnBorderDisabled", "edit_border_disabled"), ("BtnBorderPressed", "pressed_border")], p, 3)
    button += skin_tag("IMAGE", "COMBOBOX_BTN", 3, style)
    inner = colours([("BorderNormal", "edit_border"), ("BorderHighlighted", "edit_border_hot"),
                     ("BorderDisabled", "edit_border_disabled"), ("BorderPressed", "pressed_border"),
                     ("Selection", "edit_selection")], p, 2)
    return element("COMBO", inner + element("BUTTON", button, 2), 1)


def header_section(p):
    return element("HEADER", colours([("NormalStart", "header_start"), ("NormalFinish", "header_finish"),
                                      ("NormalBorder", "header_border"), ("TextNormal", "bar_text"),
                                      ("HighlightedStart", "header_hot_start"),
                                      ("HighlightedFinish", "header_hot_finish"),
                                      ("HighlightedBorder", "header_border"), ("TextHighlighted", "bar_text"),
                                      ("PressedStart", "header_pressed_start"),
                                      ("PressedFinish", "header_pressed_finish"),
                                      ("PressedBorder", "header_border"), ("TextPressed", "bar_text")], p, 2), 1)


def popup_section(p):
    return element("POPUP", colours([("GradientFillLight", "popup_light"), ("GradientFillDark", "popup_dark")],
                                    p, 2), 1)


def task_section(p, style):
    def group(prefix):
        caption = colours([("DarkNormal", prefix + "_dark"), ("LightNormal", prefix + "_light"),
                           ("DarkHighlighted", "hot_dark"), ("LightHighlighted", "hot_light"),
                           ("TextNormal", prefix + "_text"), ("TextHighlighted", prefix + "_text")], p, 5)
        return element("CAPTION", caption, 4)

    def area(prefix):
        return element("AREA", colours([("DarkNormal", prefix + "_dark"), ("LightNormal", prefix + "_light")], p, 5),
                       4)
    inner = (element("NORMAL", group("task_caption") + area("task_area"), 3) +
             element("SPECIAL", group("task_special") + area("task_special_area"), 3))
    inner += colours([("BORDER", "task_border")], p, 3)
    return element("TASK", colours([("GradientDark", "task_dark"), ("GradientLight", "task_light")], p, 2) +
                   element("GROUP", inner, 2) + skin_tag("SCROLL_BUTTON", "TASKPANE_SCROLL_BTN", 2, style), 1)


def tabs_section(p, style):
    texts = [("TextActive", "tab_text"), ("TextInactive", "tab_text"), ("TextHighlighted", "tab_text")]
    faces = [("Face", "tab_face"), ("Black", "bar_dk_shadow"), ("Dark", "bar_shadow"),
             ("DarkShadow", "bar_dk_shadow"), ("Light", "bar_light"), ("Highlight", "bar_hilite")]
    flat = faces + [("BorderInnerNormal", "tab_border_inner"), ("BorderInnerActive", "bar_hilite"),
                    ("BorderOuterNormal", "tab_border_outer"), ("BorderOuterActive", "tab_border_outer")] + texts
    inner = colours([("TextColorActive", "tab_text"), ("TextColorInactive", "tab_text"),
                     ("TextColorHighlighted", "tab_text")], p, 2)
    inner += element("3D", skin_tag("BUTTON", "TAB_3D", 3, style) + colours(faces + texts, p, 3), 2)
    inner += element("FLAT", skin_tag("BUTTON", "TAB_FLAT", 3, style) + colours(flat, p, 3), 2)
    inner += element("DOT", skin_tag("ELLIPSE", "TAB_DOT_E", 3, style) + skin_tag("RECTANGLE", "TAB_DOT_R", 3, style),
                     2)
    return element("TABS", inner, 1)


def ribbon_section(p, style, flat=False, own=None):
    """flat: the later flat look's reading, which takes neither the panel
    backs in two parts nor the panel buttons' text colours. own: the flat
    look's own tags, by the place they go (category, panel_back, buttons,
    context_tab, context_category, ribbon)."""
    own = own or {}

    def skins(pairs, indent):
        return "".join(skin_tag(tag_name, name, indent, style) for tag_name, name in pairs)

    tab = colours([("TextNormal", "ribbon_category_text"), ("TextHighlighted", "ribbon_category_text"),
                   ("TextActive", "ribbon_category_text"), ("TextDisabled", "toolbar_text_disabled")], p, 4)
    tab += skins([("BUTTON", "RB_CAT_TAB")], 4)
    category = (skins([("BACK", "RB_CAT_BACK")], 3) + element("TAB", tab, 3) +
                skins([("TAB_SEPARATOR", "RB_CAT_TAB_SEP"), ("BUTTON_PAGE_L", "RB_BTN_PAGE_L"),
                       ("BUTTON_PAGE_R", "RB_BTN_PAGE_R")], 3) + own.get("category", ""))
    caption = colours([("TextNormal", "ribbon_text"), ("TextHighlighted", "ribbon_text")], p, 4)
    caption += skins([("LAUNCH_BTN", "RB_BTN_LAUNCH"), ("LAUNCH_ICON", "RB_BTN_LAUNCH_ICON")], 4)
    buttons = "" if flat else colours([("TextNormal", "ribbon_text"), ("TextHighlighted", "ribbon_text"),
                                       ("TextDisabled", "toolbar_text_disabled")], p, 4)
    buttons += skins([("BUTTON_GROUP_F", "RB_BTN_GRP_F"), ("BUTTON_GROUP_M", "RB_BTN_GRP_M"),
                      ("BUTTON_GROUP_L", "RB_BTN_GRP_L"), ("BUTTON_GROUP_S", "RB_BTN_GRP_S"),
                      ("BUTTON_GROUPMENU_F_C", "RB_BTN_GRPMENU_F_C"), ("BUTTON_GROUPMENU_F_M", "RB_BTN_GRPMENU_F_M"),
                      ("BUTTON_GROUPMENU_M_C", "RB_BTN_GRPMENU_M_C"), ("BUTTON_GROUPMENU_M_M", "RB_BTN_GRPMENU_M_M"),
                      ("BUTTON_GROUPMENU_L_C", "RB_BTN_GRPMENU_L_C"), ("BUTTON_GROUPMENU_L_M", "RB_BTN_GRPMENU_L_M"),
                      ("BUTTON_NORMAL_S", "RB_BTN_NORMAL_S"), ("BUTTON_NORMAL_B", "RB_BTN_NORMAL_B"),
                      ("BUTTON_DEFAULT", "RB_BTN_DEF"), ("BUTTON_DEFAULT_ICON", "RB_BTN_DEF_ICON"),
                      ("BUTTON_DEFAULT_IMAGE", "RB_BTN_DEF_IMAGE"), ("BUTTON_DEFAULT_QAT", "RB_BTN_DEF_QAT"),
                      ("BUTTON_DEFAULT_QAT_ICON", "RB_BTN_DEF_QAT_ICON"),
                      ("BUTTON_MENU_H_C", "RB_BTN_MENU_H_C"), ("BUTTON_MENU_H_M", "RB_BTN_MENU_H_M"),
                      ("BUTTON_MENU_V_C", "RB_BTN_MENU_V_C"), ("BUTTON_MENU_V_M", "RB_BTN_MENU_V_M"),
                      ("BUTTON_CHECK", "RB_BTN_CHECK"), ("BUTTON_RADIO", "RB_BTN_RADIO"),
                      ("BUTTON_PUSH", "RB_BTN_PUSH"), ("BUTTON_GROUP", "RB_BTN_GRP"),
                      ("BUTTON_PNL_T", "RB_BTN_PALETTE_T"), ("BUTTON_PNL_M", "RB_BTN_PALETTE_M"),
                      ("BUTTON_PNL_B", "RB_BTN_PALETTE_B")], 4) + own.get("buttons", "")
    progress_bars = (skin_tag("BACK", "RB_PROGRESS_BACK", 4, style) +
                     skin_tag("NORMAL", "RB_PROGRESS_NORMAL", 4, style) +
                     skin_tag("NORMAL_EXT", "RB_PROGRESS_NORMAL_EXT", 4, style) +
                     skin_tag("INFINITY", "RB_PROGRESS_INFINITY", 4, style))
    edit_button = colours([("GradientStartNormal", "combo_btn_light"), ("GradientFinishNormal", "combo_btn_dark"),
                           ("BtnBorderNormal", "edit_border"), ("GradientStartHighlighted", "hot_light"),
                           ("GradientFinishHighlighted", "hot_dark"), ("GradientStartDisabled", "combo_btn_disabled"),
                           ("GradientFinishDisabled", "combo_btn_disabled"), ("GradientStartPressed", "pressed_light"),
                           ("GradientFinishPressed", "pressed_dark"), ("BtnBorderHighlighted", "edit_border_hot"),
                           ("BtnBorderDisabled", "edit_border_disabled"), ("BtnBorderPressed", "pressed_border")],
                          p, 5)
    edit = colours([("Normal", "ribbon_edit"), ("Highlighted", "ribbon_edit"), ("Disabled", "ribbon_edit_disabled"),
                    ("Pressed", "ribbon_edit"), ("BorderNormal", "edit_border"),
                    ("BorderHighlighted", "edit_border_hot"), ("BorderDisabled", "edit_border_disabled"),
                    ("BorderPressed", "pressed_border"), ("Selection", "edit_selection")], p, 4)
    panel = ("" if flat else element("BACK", skins([("TOP", "RB_PNL_BACK_T"), ("BOTTOM", "RB_PNL_BACK_B")], 4), 3))
    if "panel_back" in own:
        panel = element("BACK", own["panel_back"], 3)
    panel += (element("CAPTION", caption, 3) + skins([("SEPARATOR", "RB_PNL_SEPARATOR"), ("QAT", "RB_PNL_QAT")], 3) +
              element("BUTTONS", buttons, 3) + element("EDIT", edit + element("BUTTON", edit_button, 4), 3) +
              colours([("TextNormal", "ribbon_text"), ("TextHighlighted", "ribbon_text")], p, 3))
    # The context colours share one geometry; the reader names each colour's images.
    context_category = (element("BACK", skin_named("RB_CTX_R_CAT_BACK").geometry(5), 4) +
                        element("TAB", colours([("TextNormal", "ribbon_category_text"),
                                                ("TextHighlighted", "ribbon_category_text"),
                                                ("TextActive", "ribbon_category_text")], p, 5) +
                                element("BUTTON", skin_named("RB_CTX_R_CAT_TAB").geometry(6), 5) +
                                own.get("context_tab", ""), 4) +
                        element("CAPTION", colours([("TextNormal", "ribbon_category_text")], p, 5) +
                                element("BACK", skin_named("RB_CTX_R_CAT_CAPTION").geometry(6), 5), 4) +
                        element("BUTTON_DEFAULT", skin_named("RB_CTX_R_BTN_DEF").geometry(5), 4) +
                        own.get("context_category", ""))
    context_panel = (element("BACK", skins([("TOP", "RB_CTX_PNL_BACK_T"), ("BOTTOM", "RB_CTX_PNL_BACK_B")], 5), 4) +
                     element("CAPTION", colours([("TextNormal", "ribbon_text"), ("TextHighlighted", "ribbon_text")],
                                                 p, 5), 4) +
                     colours([("TextNormal", "ribbon_text"), ("TextHighlighted", "ribbon_text")], p, 4))
    context = (element("CATEGORY", context_category, 3) + element("PANEL", context_panel, 3) +
               skins([("SEPARATOR", "RB_CTX_SEPARATOR")], 3))
    keytip = colours([("TextNormal", "keytip_text"), ("TextDisabled", "keytip_disabled")], p, 3)
    keytip += skins([("BACK", "RB_KEYTIP_BACK")], 3)
    hyperlink = colours([("Inactive", "hyperlink"), ("Active", "hyperlink_hot"),
                         ("StatusbarInactive", "hyperlink"), ("StatusbarActive", "hyperlink_hot")], p, 3)
    main = colours([("Bkgnd", "ribbon_main_back")], p, 3)
    main += skins([("BACK", "RB_PNL_MAIN"), ("BORDER", "RB_PNL_MAIN_BRD"), ("BUTTON", "RB_BTN_PNL_MAIN")], 3)
    slider = skins([("THUMB", "RB_SLIDER_THUMB"), ("THUMB_H", "RB_SLIDER_THUMB_H"), ("THUMB_T", "RB_SLIDER_THUMB_T"),
                    ("THUMB_R", "RB_SLIDER_THUMB_R"), ("THUMB_V", "RB_SLIDER_THUMB_V"),
                    ("THUMB_L", "RB_SLIDER_THUMB_L"), ("PLUS", "RB_SLIDER_BTN_PLUS"),
                    ("MINUS", "RB_SLIDER_BTN_MINUS")], 4)
    status = (skins([("PANE_BUTTON", "RB_BTN_STATUS_PANE")], 3) + element("SLIDER", slider, 3) +
              element("PROGRESS", progress_bars, 3))
    borders = skins([("QAT", "RB_BRD_QAT"), ("FLOATY", "RB_BRD_FLOATY"), ("PANEL", "RB_BRD_PNL")], 3)
    qa = skins([("QA", "RB_CAPTION_QA"), ("QA_GLASS", "RB_CAPTION_QA_GLASS")], 3)
    inner = (element("CATEGORY", category, 2) + element("PANEL", panel, 2) + element("CONTEXT", context, 2) +
             skins([("MAIN_BUTTON", "RB_BTN_MAIN")], 2) + element("MAIN", main, 2) + element("CAPTION", qa, 2) +
             element("STATUS", status, 2) + element("BORDERS", borders, 2) + element("KEYTIP", keytip, 2) +
             element("HYPERLINK", hyperlink, 2) + own.get("ribbon", ""))
    return element("RIBBON", inner, 1)


def planner_section(p):
    today = colours([("Caption1Start", "today_caption1_start"), ("Caption1Finish", "today_caption1_finish"),
                     ("Caption2Start", "today_caption2_start"), ("Caption2Finish", "today_caption2_finish"),
                     ("BorderColor", "today_border")], p, 3)
    inner = colours([("WorkColor", "planner_work"), ("NcAreaColor", "bar_face"), ("NcLineColor", "planner_nc_line"),
                     ("NcTextColor", "planner_nc_text")], p, 2)
    return element("PLANNER", inner + element("TODAY", today, 2), 1)


def grid_section(p):
    header = colours([("NormalStart", "header_start"), ("NormalFinish", "header_finish"),
                      ("NormalBorder", "header_border"), ("PressedStart", "header_pressed_start"),
                      ("PressedFinish", "header_pressed_finish"), ("PressedBorder", "header_border"),
                      ("Separator", "header_border")], p, 3)
    inner = element("HEADER", header, 2)
    inner += colours([("ExpandBoxLight", "bar_hilite"), ("ExpandBoxDark", "bar_shadow"), ("LeftOffset", "bar_face"),
                      ("GroupLine", "grid_group_line"), ("GroupSubLine", "grid_group_subline")], p, 2)
    return element("GRID", inner, 1)


def outlook_section(p, style):
    page = colours([("TextNormal", "outlook_text"), ("TextHighlighted", "outlook_text"),
                    ("TextPressed", "outlook_text")], p, 3)
    page = skin_tag("BACK", "OUTLOOK_BTN_PAGE", 3, style) + page
    inner = (element("CAPTION", colours([("TextNormal", "outlook_text")], p, 3), 2) +
             element("PAGEBUTTON", page, 2) +
             element("SPLITTER", skin_tag("BACK", "OUTLOOK_SPLITTER", 3, style), 2) +
             element("BAR", skin_tag("BACK", "OUTLOOK_BAR_BACK", 3, style), 2))
    return element("OUTLOOK", inner, 1)


def slider_section(p, style):
    inner = "".join(skin_tag("THUMB_" + shape, "SLIDER_THUMB_" + shape, 2, style)
                    for shape in ("B", "H", "T", "R", "V", "L"))
    return element("SLIDER", inner, 1)


def calculator_section(p, style):
    inner = skin_tag("BUTTON", "CALC_BTN", 2, style)
    inner += colours([("TextNumber", "calc_text"), ("TextExtended", "calc_text_extended"),
                      ("TextUser", "calc_text_extended")], p, 2)
    return element("CALCULATOR", inner, 1)


def description(style):
    p = palette(SEEDS[style[0]])
    name = style[0]
    return ("<STYLE>" + LINE + version_section(style) + description_section(style) + globals_section(p) +
            mainwnd_section(p) + menu_section(p, name) + bars_section(p, name) + edit_section(p) +
            combo_section(p, name) + task_section(p, name) + tabs_section(p, name) + header_section(p) +
            ribbon_section(p, name) + planner_section(p) +
            grid_section(p) + outlook_section(p, name) + popup_section(p) + slider_section(p, name) +
            calculator_section(p, name) + "</STYLE>" + LINE)


# name, description prefix, image prefix, VERSION/TYPE, display name
STYLES = [("BLUE", "BLUE_", "2007_2_", 2, "Luna (blue)"),
          ("BLACK", "BLACK_", "2007_3_", 2, "Obsidian (black)"),
          ("AQUA", "AQUA_", "2007_1_", 11, "Aqua"),
          ("SILVER", "SILVER_", "2007_4_", 2, "Silver")]

OUT = "res/app/styles"


def quoted(name):
    """Resource names are quoted: the image names start with a digit."""
    return '"%s"' % name


def write(root):
    os.makedirs(os.path.join(root, OUT), exist_ok=True)
    rc = ["// The skinned look's colour styles: each description and its images,",
          "// written by tools/artgen/style2007.py (scripts/artwork.sh).",
          "", "LANGUAGE LANG_NEUTRAL, SUBLANG_NEUTRAL", ""]
    for style in STYLES:
        name, description_prefix, prefix = style[0], style[1], style[2]
        path = "%s/%s.style" % (OUT, name)
        with open(os.path.join(root, path), "w", newline="") as out:
            out.write(description(style))
        print("%-48s %6d bytes" % (path, os.path.getsize(os.path.join(root, path))))
        rc.append("%-42s STYLE_XML  \"styles/%s.style\"" % (quoted(description_prefix + "IDX_RUD_OFFICE2007_STYLE"), name))
        p = palette(SEEDS[name])
        for skin in (SKINS + ICONS + BAR_SKINS + BAR_IMAGES + SCROLL_BAR_SKINS + SLIDER_SKINS + CALCULATOR_SKINS +
                     RIBBON_SKINS + RIBBON_IMAGES + PANE_SKINS):
            if name in skin.without:
                continue
            image = "%s/%s%s.png" % (OUT, prefix, skin.name)
            data = artgen.png_bytes(skin.render(p))
            with open(os.path.join(root, image), "wb") as out:
                out.write(data)
            rc.append("%-42s PNG        \"styles/%s%s.png\"" % (quoted(prefix + skin.name), prefix, skin.name))
        rc.append("")
    with open(os.path.join(root, "res/app/styles.rc"), "w") as out:
        out.write("\n".join(rc))
    print("res/app/styles.rc")


if __name__ == "__main__":
    write(sys.argv[1] if len(sys.argv) > 1 else ".")
