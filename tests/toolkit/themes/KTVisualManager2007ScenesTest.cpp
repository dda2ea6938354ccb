// What the skinned look draws for the application's first windows, with the
// generated colour styles loaded: a pane toolbar, a popup menu with marks, a
// separator and a highlighted item, three docked pane captions active and
// inactive, scroll bars, the status bar with its extended area, and a dialog's push
// buttons, group box, edit, combo box, check boxes, spin button and progress
// bar. One sheet per style at 96 DPI, compared exactly with its golden
// (tolerance 0: everything is drawn by the toolkit from committed images),
// each golden looked at when accepted.
#include <gtest/gtest.h>

#include <string>

#include "Look2007TestSupport.h"
#include "LookTestBars.h"
#include "ThemeTestSupport.h"
#include "platform/gdi/SurfaceDc.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/controls/KTScrollBar.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/dialogs/KTButton.h"
#include "toolkit/themes/KTVisualManager2007.h"
#include "toolkit/toolbars/KTToolBar.h"


using marlevo::testkit::MatchesGolden;
using marlevo::testkit::PixelCanvas;
using themetest::DcOf;
using themetest::GutterMenuBar;
using themetest::NamedControlBar;
using Button = CKTLookButtonState;

namespace scenes2007test {

constexpr int kSceneTolerance = 0;
// The index is both the number given to Load and the middle of the golden's name, such as
// o2007_blue_96_scenes, so the order must stay that of the style numbers.
const char* const kStyleNames[4] = {"blue", "black", "aqua", "silver"};

// A status bar with an extended area at its right end.
class SceneStatusBar : public NamedControlBar, public CKTBarLookQueries {
public:
    SceneStatusBar() : NamedControlBar("CKTStatusBar") {}
    // The look asks the bar for this area through CKTBarLookQueries. TRUE says that there is one.
    BOOL GetStatusBarExtendedArea(CRect& area) const override
    {
        area = extended;
        return TRUE;
    }
    // In the bar's client coordinates, and to be set before the look draws the bar.
    CRect extended;
};

// A push button in a state the test sets.
class SceneButton : public CKTButton {
public:
    // No mouse or window takes part in the scene, so the constructor sets the flags that input
    // would otherwise change.
    SceneButton(BOOL highlighted, BOOL checked)
    {
        m_bHighlighted = highlighted;
        m_bChecked = checked;
    }
};

void Text(CDC* dc, const CRect& rect, const char* text, COLORREF color, UINT format = DT_LEFT)
{
    // Colour and background mode are put back at the end, so one label cannot affect what the look
    // draws next into the same context.
    const COLORREF old = dc->SetTextColor(color);
    const int mode = dc->SetBkMode(TRANSPARENT);
    // DrawText takes a rectangle it may write to, hence the copy of the const one. DT_VCENTER has
    // an effect only together with DT_SINGLELINE.
    CRect area = rect;
    dc->DrawText(CString(text), &area, format | DT_SINGLELINE | DT_VCENTER);
    dc->SetBkMode(mode);
    dc->SetTextColor(old);
}

Button MakeButton(Button::Kind kind, UINT style)
{
    Button button;
    button.kind = kind;
    button.style = style;
    return button;
}

// The pane toolbar: background, gripper, buttons at rest, hot, checked and
// pressed, a separator, labels in the toolbar's text colours.
void PaintToolbar(CKTVisualManager2007& look, CDC* dc, CRect area)
{
    CKTToolBar toolbar;
    toolbar.SetBarStyle(kBarAlignTop);
    // The background comes first, as the gripper, buttons and separator are drawn over it.
    look.FillBarBackground(dc, &toolbar, area, area);
    look.DrawBarGripper(dc, CRect(area.left + 2, area.top + 2, area.left + 8, area.bottom - 2), TRUE, &toolbar);
    // The state is the number passed to the look: 0 at rest, 1 for the checked and pressed
    // buttons, 2 for the hot one. The style carries the flags that go with it.
    const struct {
        UINT style;
        int state;
        const char* label;
    } buttons[] = {{0, 0, "Start"}, {0, 2, "Stop"}, {Button::kChecked, 1, "Log"}, {Button::kPressed, 1, "Run"},
                   {Button::kDisabled, 0, "Off"}};
    int left = area.left + 12;
    for (const auto& b : buttons) {
        // Buttons are 40 wide with 4 between them. For an area starting at 0 they begin at 12 and
        // 56, then after the separator at 106, 150 and 194.
        CRect rect(left, area.top + 3, left + 40, area.bottom - 3);
        const Button button = MakeButton(Button::kToolbarButton, b.style);
        // Interior, border and label are drawn in this order, each over the last, and with the
        // same state so that the text colour suits the fill.
        look.FillButtonInterior(dc, button, rect, b.state);
        look.DrawButtonBorder(dc, button, rect, b.state);
        Text(dc, rect, b.label, look.GetToolbarButtonTextColor(button, b.state), DT_CENTER);
        left += 44;
        if (b.state == 2) {
            // The hot button doubles as the place of the separator. Here left is already 100, so
            // the line's rectangle runs from 98 to 104, and the next button starts at 106.
            look.DrawSeparator(dc, &toolbar, CRect(left - 2, area.top + 2, left + 4, area.bottom - 2), TRUE);
            left += 6;
        }
    }
}

// A context menu: border, image column, a checked item, a radio item, a
// separator, a highlighted item and a disabled one.
void PaintMenu(CKTVisualManager2007& look, CDC* dc, CRect area)
{
    // The image column is 26 wide. Labels start 34 from the inner edge and marks end at 23, so
    // neither crosses the column's border.
    GutterMenuBar bar(26);
    CRect inside = area;
    // Two pixels on each side are left for the border, which is drawn with the full area after the
    // background.
    inside.DeflateRect(2, 2);
    look.FillBarBackground(dc, &bar, inside, CRect());
    look.DrawMenuBorder(dc, nullptr, area);
    const struct {
        const char* text;
        UINT style;
        BOOL radio, highlighted, separator;
    } items[] = {{"Black style", Button::kChecked, FALSE, FALSE, FALSE},
                 {"Blue style", Button::kChecked, TRUE, FALSE, FALSE},
                 {"", 0, FALSE, FALSE, TRUE},
                 {"Close pane", 0, FALSE, TRUE, FALSE},
                 {"Float", Button::kDisabled, FALSE, FALSE, FALSE}};
    int top = inside.top + 2;
    // Items are 20 high and the separator 6. With the menu at 34 the rows start at 38, 58, 84 and
    // 104, and the separator lies at 78.
    for (const auto& item : items) {
        if (item.separator) {
            look.DrawSeparator(dc, &bar, CRect(inside.left, top, inside.right, top + 6), FALSE);
            top += 6;
            continue;
        }
        const Button button = MakeButton(Button::kMenuItem, item.style);
        CRect row(inside.left + 2, top, inside.right - 2, top + 20);
        // Other rows get no fill of their own and show the menu background and image column
        // already drawn.
        if (item.highlighted) look.FillButtonInterior(dc, button, row, 2);
        if ((item.style & Button::kChecked) != 0) {
            CRect image(row.left + 1, row.top + 1, row.left + 21, row.bottom - 1);
            // The frame goes first and the mark on top of it. The radio flag chooses between the
            // two marks, so the first two items differ although both are checked.
            look.DrawMenuItemButtonBorder(dc, button, image, 1);
            look.DrawMenuImageArea(dc, button, image, FALSE, item.radio);
        }
        Text(dc, CRect(row.left + 32, row.top, row.right, row.bottom), item.text,
             look.GetMenuItemTextColorByState(nullptr, item.highlighted, button.IsDisabled()));
        top += 20;
    }
}

void PaintCaptions(CKTVisualManager2007& look, CDC* dc, CRect area)
{
    NamedControlBar pane("CKTDockingControlBar");
    const char* names[] = {"Inputs", "Outputs", "Log"};
    for (int index = 0; index < 3; ++index) {
        const BOOL active = index == 0;
        // Captions are 20 high and 24 apart, so three of them take 68 of the 72 pixels the tests
        // give.
        CRect caption(area.left, area.top + index * 24, area.right, area.top + index * 24 + 20);
        // Filling the caption also returns the text colour for its active or inactive state, so it
        // has to come before the label.
        const COLORREF text = look.FillDockingCaption(dc, &pane, active, caption);
        Text(dc, CRect(caption.left + 4, caption.top, caption.right, caption.bottom), names[index], text);
    }
}

// A horizontal and a vertical scroll bar of the toolkit: buttons, the track
// on both sides of the thumb, the thumb with its icon, one button pressed.
void PaintScrollBars(CKTVisualManager2007& look, CDC* dc, CRect horizontal, CRect vertical)
{
    // The pieces are drawn one by one into given rectangles, so this bar needs neither a window
    // nor a range. The first flag after the rectangle is TRUE for the horizontal pieces and FALSE
    // for the vertical ones.
    CKTScrollBar bar;
    // Buttons are square, as long as the bar is thick. With the bar from 4 to 200 and 17 high, the
    // pieces meet at 21, 64, 114 and 183, leaving no gap for the canvas to show through.
    const int h = horizontal.Height();
    look.DrawScrollBarButton(dc, &bar, CRect(horizontal.left, horizontal.top, horizontal.left + h, horizontal.bottom),
                             TRUE, FALSE, FALSE, TRUE, FALSE);
    look.DrawScrollBarTrack(dc, &bar, CRect(horizontal.left + h, horizontal.top, horizontal.left + 60, horizontal.bottom),
                            TRUE, FALSE, FALSE, FALSE, FALSE);
    look.DrawScrollBarThumb(dc, &bar, CRect(horizontal.left + 60, horizontal.top, horizontal.left + 110, horizontal.bottom),
                            TRUE, FALSE, FALSE, FALSE);
    look.DrawScrollBarTrack(dc, &bar, CRect(horizontal.left + 110, horizontal.top, horizontal.right - h, horizontal.bottom),
                            TRUE, TRUE, FALSE, TRUE, FALSE);
    look.DrawScrollBarButton(dc, &bar, CRect(horizontal.right - h, horizontal.top, horizontal.right, horizontal.bottom),
                             TRUE, FALSE, TRUE, FALSE, FALSE);
    // The same layout turned: from 34 to 160 and 17 wide, the pieces meet at 51, 74, 114 and 143.
    const int w = vertical.Width();
    look.DrawScrollBarButton(dc, &bar, CRect(vertical.left, vertical.top, vertical.right, vertical.top + w), FALSE,
                             FALSE, FALSE, TRUE, FALSE);
    look.DrawScrollBarTrack(dc, &bar, CRect(vertical.left, vertical.top + w, vertical.right, vertical.top + 40), FALSE,
                            FALSE, FALSE, FALSE, FALSE);
    look.DrawScrollBarThumb(dc, &bar, CRect(vertical.left, vertical.top + 40, vertical.right, vertical.top + 80), FALSE,
                            TRUE, FALSE, FALSE);
    look.DrawScrollBarTrack(dc, &bar, CRect(vertical.left, vertical.top + 80, vertical.right, vertical.bottom - w),
                            FALSE, TRUE, FALSE, FALSE, FALSE);
    look.DrawScrollBarButton(dc, &bar, CRect(vertical.left, vertical.bottom - w, vertical.right, vertical.bottom),
                             FALSE, FALSE, FALSE, FALSE, TRUE);
}

void PaintStatusBar(CKTVisualManager2007& look, CDC* dc, CRect area)
{
    SceneStatusBar bar;
    // The bar is drawn in coordinates that start at 0, 0, as in a window of its own, and is moved
    // to its place by the viewport origin.
    const CRect client(0, 0, area.Width(), area.Height());
    // Set before the first call to the look, which may ask for it. For a bar 420 wide it covers
    // 330 to 420.
    bar.extended = CRect(client.right - 90, 0, client.right, client.bottom);
    const int saved = dc->SaveDC();
    // Clipping must come before the origin moves, because area is in sheet coordinates. Afterwards
    // its top at 166 would mean 166 + 166 = 332, below the sheet's 330 rows.
    dc->IntersectClipRect(area);
    dc->SetViewportOrg(area.TopLeft());
    look.FillBarBackground(dc, &bar, client, client);
    look.DrawStatusBarPaneBorder(dc, &bar, CRect(4, 2, 120, client.bottom - 2), 1, 0);
    // COLORREF(-1) is no RGB value, since its top byte is not zero. It stands for a pane without
    // colours of its own, so the look's text colour is the one drawn.
    Text(dc, CRect(8, 0, 120, client.bottom), "Ready", look.GetStatusBarPaneTextColor(0, COLORREF(-1), COLORREF(-1)));
    CRect progress(126, 5, 200, client.bottom - 5);
    // The filled part is given as a rectangle 38 wide and is not worked out here from the position
    // 50 in 0 to 100.
    look.DrawThemedProgressBar(dc, progress, CRect(progress.left + 2, progress.top + 2, progress.left + 40,
                                                   progress.bottom - 2),
                               FALSE, FALSE, 50, 0, 100);
    Text(dc, CRect(bar.extended.left + 6, 0, client.right, client.bottom), "3 streams",
         look.GetStatusBarPaneTextColor(0, COLORREF(-1), COLORREF(-1)));
    look.DrawStatusBarSizeBox(dc, &bar, CRect(client.right - 14, client.bottom - 14, client.right, client.bottom));
    // This undoes both the clipping and the moved origin. Without it the dialog, drawn next, would
    // be shifted and cut off.
    dc->RestoreDC(saved);
}

void PaintDialog(CKTVisualManager2007& look, CDC* dc, CRect area)
{
    look.FillDialogBackground(dc, nullptr, area);
    // Group box with two check boxes and a radio button.
    const CRect group(area.left + 6, area.top + 4, area.left + 170, area.top + 92);
    // The look's frame and the label below share this rectangle, so the title sits where the frame
    // expects it.
    const CRect caption(group.left + 8, group.top, group.left + 76, group.top + 14);
    look.DrawGroupBox(dc, nullptr, group, CString("Options"), caption);
    Text(dc, caption, "Options", globalData.clrBarText, DT_CENTER);
    // The check state is 0 for clear, 1 for checked and 2 for mixed. A radio button has no mixed
    // state, so it is given just whether the value is nonzero.
    const struct {
        int checkState;
        BOOL hot, radio;
        const char* text;
    } boxes[] = {{1, FALSE, FALSE, "Multicast"}, {0, TRUE, FALSE, "Loop"}, {2, FALSE, FALSE, "Mixed"},
                 {1, FALSE, TRUE, "Auto"}};
    int top = group.top + 18;
    for (const auto& box : boxes) {
        // Marks are 15 square and 17 apart. Four rows from group.top + 18 end at group.top + 84,
        // inside the group's 88.
        const CRect mark(group.left + 10, top, group.left + 25, top + 15);
        if (box.radio)
            look.DrawThemedRadioButton(dc, mark, box.hot, box.checkState != 0, TRUE, FALSE);
        else
            look.DrawThemedCheckBox(dc, mark, box.hot, box.checkState, TRUE, FALSE);
        Text(dc, CRect(mark.right + 4, top, group.right - 4, top + 15), box.text, globalData.clrBarText);
        top += 17;
    }
    // Edit, combo box and spin button.
    CRect edit(area.left + 180, area.top + 8, area.left + 300, area.top + 30);
    // The look is asked for the border alone, so the white inside of each field is filled here
    // first.
    dc->FillSolidRect(edit, RGB(255, 255, 255));
    look.DrawEditBoxBorder(dc, edit, FALSE, FALSE);
    Text(dc, CRect(edit.left + 4, edit.top, edit.right, edit.bottom), "239.1.1.1", RGB(0, 0, 0));
    CRect combo(area.left + 180, area.top + 36, area.left + 300, area.top + 58);
    dc->FillSolidRect(combo, RGB(255, 255, 255));
    look.DrawComboBoxBorder(dc, combo, FALSE, TRUE, FALSE);
    // The button lies 2 inside the frame and is 15 wide. The combo's text stops at 18 from the
    // right, one pixel before it.
    look.DrawComboDropButton(dc, CRect(combo.right - 17, combo.top + 2, combo.right - 2, combo.bottom - 2), FALSE,
                             FALSE, TRUE, nullptr);
    Text(dc, CRect(combo.left + 4, combo.top, combo.right - 18, combo.bottom), "UDP", RGB(0, 0, 0));
    CRect port(area.left + 180, area.top + 64, area.left + 260, area.top + 86);
    dc->FillSolidRect(port, RGB(255, 255, 255));
    look.DrawEditBoxBorder(dc, port, FALSE, TRUE);
    Text(dc, CRect(port.left + 4, port.top, port.right, port.bottom), "5000", RGB(0, 0, 0));
    look.DrawSpinButton(dc, CRect(port.right + 2, port.top, port.right + 18, port.bottom), 0x4, FALSE, nullptr);
    // Push buttons: at rest, hot, checked.
    const struct {
        BOOL hot, checked;
        const char* text;
    } pushes[] = {{FALSE, FALSE, "OK"}, {TRUE, FALSE, "Cancel"}, {FALSE, TRUE, "Apply"}};
    int left = area.left + 80;
    for (const auto& push : pushes) {
        SceneButton button(push.hot, push.checked);
        // Passed by reference: DrawButtonBackground can set the text colour for the button's
        // state, so the label has to be drawn after it.
        COLORREF text = 0;
        const CRect rect(left, area.bottom - 30, left + 70, area.bottom - 8);
        look.DrawButtonBackground(dc, rect, &button, text);
        Text(dc, rect, push.text, text, DT_CENTER);
        // Buttons are 70 wide with 6 between, at 80, 156 and 232 from the left of the area.
        left += 76;
    }
}

class KTVisualManager2007ScenesTest : public look2007test::Look2007AppStylesTest {};

}  // namespace scenes2007test
using namespace scenes2007test;

TEST_F(KTVisualManager2007ScenesTest, FirstWindowsMatchTheirGoldens)
{
    for (int style = 0; style < 4; ++style) {
        SCOPED_TRACE(kStyleNames[style]);
        CKTVisualManager2007* look = Load(style);
        ASSERT_NE(look, nullptr);
        // Checked after the null test, because it reads through the pointer. A failure of either
        // ends the whole test, so later styles are not drawn.
        ASSERT_TRUE(look->m_bStyleLoaded);
        // In a Windows bitmap header a negative height means that the top row comes first. The
        // sheet starts out white, so the gaps between scenes are white in the goldens too.
        PixelCanvas canvas(420, -330, 0xFFFFFFFFu);
        DcOf dc(canvas.dc());
        // The six painters share one sheet in areas that do not overlap. The same rectangles are
        // used by the 144 DPI test, and moving one changes the goldens of both tests.
        PaintToolbar(*look, dc.get(), CRect(0, 0, 300, 28));
        PaintCaptions(*look, dc.get(), CRect(0, 34, 200, 106));
        PaintMenu(*look, dc.get(), CRect(210, 34, 380, 160));
        PaintScrollBars(*look, dc.get(), CRect(4, 114, 200, 131), CRect(392, 34, 409, 160));
        PaintStatusBar(*look, dc.get(), CRect(0, 166, 420, 190));
        PaintDialog(*look, dc.get(), CRect(0, 196, 420, 330));
        const std::string name = std::string("o2007_") + kStyleNames[style] + "_96_scenes";
        const std::string golden = std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/themes/golden/" + name + ".png";
        EXPECT_TRUE(MatchesGolden(*marlevo::gdi::BitmapSurface(canvas.bitmap()), golden, kSceneTolerance, name));
    }
}

TEST_F(KTVisualManager2007ScenesTest, FirstWindowsAt144DpiMatchTheirGolden)
{
    // The screen is set before Load, so that the style is loaded for 144 DPI.
    themetest::UseScreen(144);
    CKTVisualManager2007* look = Load(CKTVisualManager2007::ColorStyleBlack);
    ASSERT_NE(look, nullptr);
    ASSERT_TRUE(look->m_bStyleLoaded);
    // The sheet and the scene rectangles stay as at 96 DPI. What differs in this golden comes from
    // the look's own scaling and not from a larger layout.
    PixelCanvas canvas(420, -330, 0xFFFFFFFFu);
    DcOf dc(canvas.dc());
    PaintToolbar(*look, dc.get(), CRect(0, 0, 300, 28));
    PaintCaptions(*look, dc.get(), CRect(0, 34, 200, 106));
    PaintMenu(*look, dc.get(), CRect(210, 34, 380, 160));
    PaintScrollBars(*look, dc.get(), CRect(4, 114, 200, 131), CRect(392, 34, 409, 160));
    PaintStatusBar(*look, dc.get(), CRect(0, 166, 420, 190));
    PaintDialog(*look, dc.get(), CRect(0, 196, 420, 330));
    const std::string name = "o2007_black_144_scenes";
    const std::string golden = std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/themes/golden/" + name + ".png";
    EXPECT_TRUE(MatchesGolden(*marlevo::gdi::BitmapSurface(canvas.bitmap()), golden, kSceneTolerance, name));
}
