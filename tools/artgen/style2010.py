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
panel buttons' text colours, which that reading does not take.

Output: res/app/styles/2010_<STYLE>.style, res/app/styles/2010_<STYLE>_<NAME>.png
and the resource script res/app/styles2010.rc that names them.
"""

import os
import sys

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

# The application button: a flat block in a colour of each style's own.
APPLICATION = {"BLUE": (39, 96, 170), "SILVER": (50, 118, 150), "BLACK": (176, 72, 38)}


def palette(name):
    p = base.palette(SEEDS[name])
    app = APPLICATION[name]
    p["app"] = app
    p["app_light"] = base.lighten(app, 0.25)
    p["app_hot"] = base.lighten(app, 0.4)
    p["app_pressed"] = base.darken(app, 0.2)
    p["app_border"] = base.darken(app, 0.3)
    p["app_disabled"] = base.mix(app, p["bar_face"], 0.6)
    return p


def application_button(fill, border):
    """A flat rounded block with the application's mark."""
    def draw(cr, w, h, p):
        base.rounded(cr, 2.5, 2.5, w - 5, h - 5, 3)
        base.rgb(cr, p[fill])
        cr.fill_preserve()
        base.rgb(cr, p[border])
        cr.set_line_width(1)
        cr.stroke()
        base.rgb(cr, (255, 255, 255), 0.95)
        for dx, dy in ((-6, -6), (1, -6), (-6, 1), (1, 1)):
            cr.rectangle(w / 2.0 + dx, h / 2.0 + dy, 5, 5)
        cr.fill()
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
OWN_SKINS = {skin.name: skin for skin in (MAIN_BUTTON, CATEGORY_TAB)}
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
    return (base.SKINS + base.ICONS + base.BAR_SKINS + base.BAR_IMAGES + base.SCROLL_BAR_SKINS + base.SLIDER_SKINS +
            base.CALCULATOR_SKINS + ribbon + base.RIBBON_IMAGES + base.PANE_SKINS)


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
            base.ribbon_section(p, name, flat=True) + base.planner_section(p) + base.grid_section(p) +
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
