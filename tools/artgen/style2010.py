#!/usr/bin/python3
"""Writes the flat ribbon look's three colour styles (blue, silver, black):
for each style its description and its skin images.

Run by hand through scripts/artwork.sh; the files it writes are committed
and the build only reads them. The shapes, the derivation of every colour
role from a few seeds and the section writers are the skinned look's
(style2007.py); this module brings its own seeds, a light and flat design
with little difference between the two ends of each gradient, an
application button in a colour of its own, and the description's version
(number 2010 and image names of their own).

The flat look reads the sections of the skinned look with its own RIBBON
reading: its description leaves out the panel backs in two parts and the
panel buttons' text colours, which that reading does not take, and adds
its own parts: the full panel back, the tab row's frame, the buttons-group
separator, the minimise icons, the context colours' tab glow, separator
and panel, and the backstage view's area, buttons, marks and separators.

The parts meant to take the ribbon accent (the application button and the
backstage's command and page buttons) are drawn in RGB(0, 0, 192), the
hue the look recolours towards the accent.

Output: res/app/styles/2010_<STYLE>.style, res/app/styles/2010_<STYLE>_<NAME>.png
and the resource script res/app/styles2010.rc that names them.
"""

import math
import os
import sys

import cairo

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artgen  # noqa: E402  (png_bytes: PNG without time stamps)
import style2007 as base  # noqa: E402  (shapes, palette recipes, section writers)

# The seeds: light bars and captions, and the application button's colour.
SEEDS = {
    "BLUE": dict(bar_face=(223, 233, 245), bar_text=(30, 57, 91), caption=(222, 233, 246),
                 title=(46, 84, 140), client=(176, 198, 226), menu_border=(134, 161, 196),
                 toolbar_light=(245, 249, 253), toolbar_dark=(222, 232, 245), status_text=(30, 57, 91),
                 planner_work=(164, 192, 228), popup_dark=(206, 221, 240)),
    "SILVER": dict(bar_face=(238, 240, 243), bar_text=(60, 60, 60), caption=(232, 235, 240),
                   title=(66, 72, 82), client=(205, 209, 215), menu_border=(166, 171, 178),
                   toolbar_light=(252, 252, 253), toolbar_dark=(235, 237, 240), status_text=(60, 60, 60),
                   planner_work=(196, 201, 208), popup_dark=(222, 225, 230)),
    "BLACK": dict(bar_face=(216, 216, 218), bar_text=(20, 20, 20), caption=(82, 82, 86),
                  title=(235, 235, 235), client=(112, 112, 116), menu_border=(122, 122, 126),
                  toolbar_light=(240, 240, 241), toolbar_dark=(214, 214, 216), status_text=(245, 245, 245),
                  planner_work=(170, 170, 174), popup_dark=(200, 200, 203)),
}

# The hue the look recolours towards the ribbon accent.
ACCENT = (0, 0, 192)


def palette(name):
    p = base.palette(SEEDS[name])
    app = ACCENT
    p["accent"] = ACCENT
    p["accent_light"] = base.lighten(ACCENT, 0.7)
    p["accent_text"] = (255, 255, 255)
    p["app"] = app
    p["app_light"] = base.lighten(app, 0.25)
    p["app_hot"] = base.lighten(app, 0.4)
    p["app_pressed"] = base.darken(app, 0.2)
    p["app_border"] = base.darken(app, 0.3)
    p["app_disabled"] = base.mix(app, p["bar_face"], 0.6)
    return p


def application_button(fill, border):
    """A flat rounded block: the application tab's face, under the
    application's own image or label."""
    def draw(cr, w, h, p):
        base.rounded(cr, 2.5, 2.5, w - 5, h - 5, 3)
        base.rgb(cr, p[fill])
        cr.fill_preserve()
        base.rgb(cr, p[border])
        cr.set_line_width(1)
        cr.stroke()
    return draw


# The application button: 0 normal, 1 hot, 2 pressed, 3 disabled; the skinned look's size.
MAIN_BUTTON = base.Skin("RB_BTN_MAIN", base.skin_named("RB_BTN_MAIN").size,
                        [application_button("app", "app_border"), application_button("app_hot", "app_border"),
                         application_button("app_pressed", "app_border"),
                         application_button("app_disabled", "app_disabled")],
                        corners=(0, 0, 0, 0), sides=(0, 0, 0, 0))
# Tabs: 0 hot or pressed, 1 active, 2 active while key tips show; the
# skinned look's faces.
_TAB = base.skin_named("RB_CAT_TAB")
CATEGORY_TAB = base.Skin("RB_CAT_TAB", _TAB.size, [_TAB.frames[1], _TAB.frames[3], _TAB.frames[4]],
                         corners=_TAB.corners, sides=_TAB.sides)


def flat_block(fill, border=None):
    """A square block in one colour (exact, no shading), framed when given."""
    def draw(cr, w, h, p):
        cr.set_antialias(cairo.ANTIALIAS_NONE)
        cr.rectangle(0, 0, w, h)
        base.rgb(cr, base.col(p, fill))
        cr.fill()
        if border is not None:
            cr.rectangle(0.5, 0.5, w - 1, h - 1)
            base.rgb(cr, base.col(p, border))
            cr.set_line_width(1)
            cr.stroke()
    return draw


def panel_back(fill, line, alpha):
    """A flat panel: a see-through fill and a fading line at its right edge."""
    def draw(cr, w, h, p):
        if alpha > 0:
            cr.rectangle(0, 0, w, h)
            base.rgb(cr, base.col(p, fill), alpha)
            cr.fill()
        gradient = cairo.LinearGradient(0, 0, 0, h)
        for stop, a in ((0, 0.0), (0.15, 1.0), (0.85, 1.0), (1, 0.0)):
            gradient.add_color_stop_rgba(stop, *(c / 255.0 for c in base.col(p, line)), a)
        cr.set_source(gradient)
        cr.rectangle(w - 1, 0, 1, h)
        cr.fill()
    return draw


def glow(hue):
    """A soft elliptic glow in the hue, brightest at its middle."""
    def draw(cr, w, h, p):
        cr.save()
        cr.translate(w / 2.0, h / 2.0)
        cr.scale(w / 2.0, h / 2.0)
        gradient = cairo.RadialGradient(0, 0, 0, 0, 0, 1)
        gradient.add_color_stop_rgba(0, *(c / 255.0 for c in hue), 0.7)
        gradient.add_color_stop_rgba(1, *(c / 255.0 for c in hue), 0.0)
        cr.set_source(gradient)
        cr.arc(0, 0, 1, 0, 2 * math.pi)
        cr.fill()
        cr.restore()
    return draw


def side_lines(color):
    """Two one-pixel lines at the left and right edges, clear between."""
    def draw(cr, w, h, p):
        base.rgb(cr, base.col(p, color))
        cr.rectangle(0, 0, 1, h)
        cr.rectangle(w - 1, 0, 1, h)
        cr.fill()
    return draw


def chevron(color, up):
    """A single arrow head pointing up or down."""
    def draw(cr, w, h, p):
        base.rgb(cr, base.col(p, color))
        cr.set_line_width(1.5)
        dy = -1 if up else 1
        cr.move_to(w / 2.0 - 3, h / 2.0 - 1.5 * dy)
        cr.line_to(w / 2.0, h / 2.0 + 1.5 * dy)
        cr.line_to(w / 2.0 + 3, h / 2.0 - 1.5 * dy)
        cr.stroke()
    return draw


def notch(color):
    """A triangle pointing left at the right edge (the open page's mark)."""
    def draw(cr, w, h, p):
        base.rgb(cr, base.col(p, color))
        cr.move_to(w, h / 2.0 - w)
        cr.line_to(0, h / 2.0)
        cr.line_to(w, h / 2.0 + w)
        cr.close_path()
        cr.fill()
    return draw


def dotted(color, vertical):
    """One pixel on, one off: the tile of a backstage separator."""
    def draw(cr, w, h, p):
        base.rgb(cr, base.col(p, color))
        for i in range(0, h if vertical else w, 2):
            cr.rectangle(0 if vertical else i, i if vertical else 0, 1, 1)
        cr.fill()
    return draw


# The flat look's own parts.
TAB_FRAME = base.Skin("RB_CAT_TAB_FRAME", (16, 3), [flat_block("menu_light", None)], corners=(0, 0, 0, 0),
                      sides=(0, 0, 0, 0))
# Panel backs: 0 normal, 1 highlighted.
PANEL_BACK = base.Skin("RB_PNL_BACK", (16, 92), [panel_back("bar_hilite", "edit_border", 0.0),
                                                  panel_back("bar_hilite", "edit_border", 0.45)],
                       corners=(2, 2, 2, 2), sides=(2, 2, 2, 2))
GROUP_SEPARATOR = base.Skin("RB_BTN_GRP_SEPARATOR", (3, 22), [base.vline("bar_hilite", "edit_border")],
                            corners=(0, 0, 0, 0), sides=(0, 0, 0, 0))
# 0 the ribbon shown (an arrow up), 1 the ribbon minimised (an arrow down).
MINIMIZE_ICON = base.Skin("RB_BTN_MINIMIZE_ICON", (9, 9), [chevron("bar_text", True), chevron("bar_text", False)],
                          across=True)
# The backstage: its area, command buttons (0 hot, 1 pressed, 2 disabled and
# focused) and page buttons (the same, 1 also the open page) in the accent,
# the open page's and the chosen list item's marks, the separators' tiles,
# and push buttons (0 normal, 1 hot, 2 pressed, 3 checked, 4 checked and
# hot, 5 default, 6 disabled).
BACKSTAGE_BACK = base.Skin("RB_BS_PNL_BACK", (16, 16), [flat_block("menu_light")], corners=(0, 0, 0, 0),
                           sides=(0, 0, 0, 0))
BACKSTAGE_BUTTON = base.Skin("RB_BS_BTN_NORMAL", (16, 22), [flat_block("accent_light", "accent"),
                                                              flat_block("accent", "accent"),
                                                              flat_block("menu_light", "bar_shadow")],
                             corners=(2, 2, 2, 2), sides=(2, 2, 2, 2))
BACKSTAGE_VIEW_BUTTON = base.Skin("RB_BS_BTN_VIEW", (16, 30), [flat_block("accent_light", "accent"),
                                                                 flat_block("accent", "accent"),
                                                                 flat_block("menu_light", "bar_shadow")],
                                  corners=(2, 2, 2, 2), sides=(2, 2, 2, 2))
BACKSTAGE_VIEW_ICON = base.Skin("RB_BS_BTN_VIEW_ICON", (6, 16), [notch("menu_light")], across=True)
BACKSTAGE_LIST_ICON = base.Skin("RB_BS_BTN_LIST_ICON", (6, 16), [notch("edit_border")], across=True)
BACKSTAGE_SEP_H = base.Skin("RB_BS_SEP_H", (8, 1), [dotted("edit_border", False)], across=True)
BACKSTAGE_SEP_V = base.Skin("RB_BS_SEP_V", (1, 8), [dotted("edit_border", True)], across=True)
BACKSTAGE_PUSH = base.Skin("RB_BS_BTN_PUSH", (16, 22),
                           [base.face("push_light", "push_dark", "push_border", shine=False),
                            base.face(*base.HOT, shine=False), base.face(*base.PRESSED, shine=False),
                            base.face(*base.CHECKED, shine=False), base.face(*base.CHECKED_HOT, shine=False),
                            base.face("push_light", "push_dark", "pressed_border", shine=False),
                            base.face(*base.DISABLED_FACE, shine=False)],
                           corners=(3, 3, 3, 3), sides=(3, 3, 3, 3))
OWN_PARTS = [TAB_FRAME, PANEL_BACK, GROUP_SEPARATOR, MINIMIZE_ICON, BACKSTAGE_BACK, BACKSTAGE_BUTTON,
             BACKSTAGE_VIEW_BUTTON, BACKSTAGE_VIEW_ICON, BACKSTAGE_LIST_ICON, BACKSTAGE_SEP_H, BACKSTAGE_SEP_V,
             BACKSTAGE_PUSH]


def context_skins():
    """Every context colour's own tab (0 hot, 1 active, 2 active while key
    tips show), the glow over an active tab, the separator framing the
    context's tabs and its panel back (0 normal, 1 highlighted)."""
    skins = []
    for letter, hue in base.CONTEXT_HUES:
        light, dark = base.lighten(hue, 0.7), base.lighten(hue, 0.25)
        skins.append(base.Skin("RB_CTX_%s_CAT_TAB" % letter, base.RIBBON_TAB_SIZE,
                               [base.tab_face(light, dark, base.darken(hue, 0.2)),
                                base.tab_face(base.lighten(hue, 0.85), base.lighten(hue, 0.6), hue),
                                base.tab_face((255, 255, 255), base.lighten(hue, 0.5), base.darken(hue, 0.3))],
                               corners=(4, 4, 4, 0), sides=(4, 4, 4, 0)))
        skins.append(base.Skin("RB_CTX_%s_CAT_TAB_GLOW" % letter, CONTEXT_GLOW_SIZE, [glow(hue)],
                               corners=(0, 0, 0, 0), sides=(0, 0, 0, 0)))
        skins.append(base.Skin("RB_CTX_%s_CAT_SEPARATOR" % letter, CONTEXT_SEPARATOR_SIZE,
                               [side_lines(base.lighten(hue, 0.3))], corners=(1, 0, 1, 0), sides=(1, 0, 1, 0)))
        skins.append(base.Skin("RB_CTX_%s_CAT_PANEL" % letter, PANEL_BACK.size,
                               [panel_back(base.lighten(hue, 0.85), base.lighten(hue, 0.3), 0.5),
                                panel_back(base.lighten(hue, 0.75), base.lighten(hue, 0.3), 0.7)],
                               corners=PANEL_BACK.corners, sides=PANEL_BACK.sides))
    return skins


CONTEXT_GLOW_SIZE = (40, 12)
CONTEXT_SEPARATOR_SIZE = (8, 16)
CONTEXT_SKINS = context_skins()
OWN_SKINS = {skin.name: skin for skin in [MAIN_BUTTON, CATEGORY_TAB] + CONTEXT_SKINS}
# Panel backs in two parts are not read by the flat look.
NOT_READ = ("RB_PNL_BACK_T", "RB_PNL_BACK_B")


def skins():
    """Every image of a style, in the skinned look's order; the context
    colour without a colour gets all its skins here."""
    ribbon = []
    for skin in base.RIBBON_SKINS:
        if skin.name in NOT_READ:
            continue
        ribbon.append(OWN_SKINS.get(skin.name, skin))
    ribbon += base.context_skins(letters="N", caption_letters="")
    ribbon = [OWN_SKINS.get(skin.name, skin) for skin in ribbon]
    named = set(skin.name for skin in ribbon)
    ribbon += [skin for skin in CONTEXT_SKINS if skin.name not in named] + OWN_PARTS
    return (base.SKINS + base.ICONS + base.BAR_SKINS + base.BAR_IMAGES + base.SCROLL_BAR_SKINS + base.SLIDER_SKINS +
            base.CALCULATOR_SKINS + ribbon + base.RIBBON_IMAGES + base.PANE_SKINS)


def own_tag(name, skin, indent):
    return base.element(name, skin.geometry(indent + 1), indent)


def own_ribbon_parts(p):
    """The flat look's own tags of the RIBBON section, by their place."""
    r_glow, r_separator, r_panel = (OWN_SKINS["RB_CTX_R_CAT_" + part] for part in ("TAB_GLOW", "SEPARATOR", "PANEL"))
    backstage = (own_tag("PANEL_BACK", BACKSTAGE_BACK, 3) + own_tag("BUTTON_NORMAL", BACKSTAGE_BUTTON, 3) +
                 own_tag("BUTTON_VIEW", BACKSTAGE_VIEW_BUTTON, 3) + own_tag("BUTTON_VIEW_ICON", BACKSTAGE_VIEW_ICON, 3) +
                 own_tag("BUTTON_LIST_ICON", BACKSTAGE_LIST_ICON, 3) + own_tag("SEPARATOR_HORZ", BACKSTAGE_SEP_H, 3) +
                 own_tag("SEPARATOR_VERT", BACKSTAGE_SEP_V, 3) + own_tag("BUTTON_PUSH", BACKSTAGE_PUSH, 3) +
                 base.colours([("TextNormal", "menu_text"), ("TextHighlighted", "menu_text"),
                               ("TextActive", "accent_text"), ("TextDisabled", "menu_text_disabled")], p, 3))
    return {"category": own_tag("TAB_FRAME", TAB_FRAME, 3),
            "panel_back": own_tag("FULL", PANEL_BACK, 4),
            "buttons": (own_tag("BUTTON_GROUP_SEPARATOR", GROUP_SEPARATOR, 4) +
                        own_tag("BUTTON_MINIMIZE_ICON", MINIMIZE_ICON, 4)),
            "context_tab": own_tag("GLOW", r_glow, 5),
            "context_category": own_tag("SEPARATOR", r_separator, 4) + own_tag("PANEL", r_panel, 4),
            "ribbon": base.element("BACKSTAGE", backstage, 2)}


def version_section(prefix):
    return base.element("VERSION", base.block([base.tag("NUMBER", "2010"), base.tag("TYPE", "3"),
                                               base.tag("ID_PREFIX", prefix)], 2), 1)


def description(name, prefix, display):
    p = palette(name)
    return ("<STYLE>" + base.LINE + version_section(prefix) +
            base.element("DESCRIPTION", base.block([base.tag("NAME", display)], 2), 1) +
            base.globals_section(p) + base.mainwnd_section(p) + base.menu_section(p, name) +
            base.bars_section(p, name) + base.edit_section(p) + base.combo_section(p, name) +
            base.task_section(p, name) + base.tabs_section(p, name) + base.header_section(p) +
            base.ribbon_section(p, name, flat=True, own=own_ribbon_parts(p)) + base.planner_section(p) + base.grid_section(p) +
            base.outlook_section(p, name) + base.popup_section(p) + base.slider_section(p, name) +
            base.calculator_section(p, name) + "</STYLE>" + base.LINE)


# name, description prefix, image prefix, display name
STYLES = [("BLUE", "BLUE_", "2010_BLUE_", "Flat (blue)"),
          ("SILVER", "SILVER_", "2010_SILVER_", "Flat (silver)"),
          ("BLACK", "BLACK_", "2010_BLACK_", "Flat (black)")]


def write(root):
    out_dir = os.path.join(root, base.OUT)
    os.makedirs(out_dir, exist_ok=True)
    rc = ["// The flat ribbon look's colour styles: each description and its images,",
          "// written by tools/artgen/style2010.py (scripts/artwork.sh).",
          "", "LANGUAGE LANG_NEUTRAL, SUBLANG_NEUTRAL", ""]
    for name, description_prefix, prefix, display in STYLES:
        path = "%s/2010_%s.style" % (base.OUT, name)
        with open(os.path.join(root, path), "w", newline="") as out:
            out.write(description(name, prefix, display))
        print("%-48s %6d bytes" % (path, os.path.getsize(os.path.join(root, path))))
        rc.append("%-42s STYLE_XML  \"styles/2010_%s.style\"" %
                  (base.quoted(description_prefix + "IDX_RUD_OFFICE2010_STYLE"), name))
        p = palette(name)
        for skin in skins():
            image = "%s/%s%s.png" % (base.OUT, prefix, skin.name)
            with open(os.path.join(root, image), "wb") as out:
                out.write(artgen.png_bytes(skin.render(p)))
            rc.append("%-42s PNG        \"styles/%s%s.png\"" % (base.quoted(prefix + skin.name), prefix, skin.name))
        rc.append("")
    with open(os.path.join(root, "res/app/styles2010.rc"), "w") as out:
        out.write("\n".join(rc))
    print("res/app/styles2010.rc")


if __name__ == "__main__":
    write(sys.argv[1] if len(sys.argv) > 1 else ".")
