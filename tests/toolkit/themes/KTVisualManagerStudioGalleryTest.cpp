// The two studio looks' gallery: every shared cell and the looks' own parts
// (docking captions and their buttons, separators, tabs, auto-hide buttons,
// popup and menu-bar highlights) laid out on one sheet per look and profile.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FakeTabWindow.h"
#include "LookGallery.h"
#include "ScriptedUxTheme.h"
#include "Studio2012LookTest.h"
#include "ThemeTestSupport.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/controls/KTSliderCtrl.h"
#include "toolkit/controls/KTSpinButtonCtrl.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/KTButton.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonProgressBar.h"
#include "toolkit/ribbon/KTRibbonStatusBar.h"
#include "toolkit/ribbon/KTRibbonTab.h"
#include "toolkit/themes/KTVisualManagerVS2008.h"
#include "toolkit/themes/KTVisualManagerVS2010.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace kt_visual_manager_studio_gallery_test {

using marlevo::testkit::PixelCanvas;
using themetest::DcOf;

namespace {

// Fills and frames are compared exactly.
constexpr int kTolerance = 0;
// A mid grey with full alpha that shows in the gaps and wherever a cell leaves its rectangle
// unpainted, so missing paint shows up in a golden too.
constexpr uint32_t kSheetBackground = 0xFF808080u;
// Both values decide where cells land. Changing either one moves cells on the sheets and makes the
// goldens differ even though no look has changed.
constexpr int kSheetWidth = 480, kGap = 4;

// A named piece of drawing and the room it needs. The look is passed as the 2005 class, so the
// same cells can be drawn with the 2008, 2010 and 2012 looks derived from it.
struct StudioCell {
    std::string name;
    CSize size;
    std::function<void(CKTVisualManagerVS2005& look, CDC* dc, const CRect& rect)> draw;
};

// A tab strip of one style: an inactive tab, the active one and another inactive one.
void DrawTabStrip(CKTVisualManagerVS2005& look, CDC* dc, const CRect& r, int style, BOOL onTop)
{
    themetest::FakeTabWindow tabs;
    tabs.style = style;
    tabs.onTop = onTop;
    tabs.active = 1;
    look.FillTabsBackground(dc, &tabs, r);
    const int width = r.Width() / 3;
    // The active tab comes last so that, where tabs overlap, it lies over both neighbours. In a
    // cell 120 pixels wide each tab gets 40.
    for (int tab : {0, 2, 1}) {
        CRect rect(r.left + tab * width, r.top + 2, r.left + (tab + 1) * width, r.bottom - 2);
        look.DrawTab(dc, rect, tab, tab == 1, &tabs);
    }
}

// Builds the cells that all the studio looks draw. The small factories return lambdas that capture
// their settings by value, since those lambdas run long after the factory call has ended.
std::vector<StudioCell> StudioCells()
{
    auto captionButton = [](BOOL active, BOOL hot) {
        return [active, hot](CKTVisualManagerVS2005& l, CDC* dc, const CRect& r) {
            static themetest::WindowOfKind pane("CKTDockingControlBar");
            l.FillDockingCaption(dc, &pane, active, r);
            CKTLookCaptionButtonState button;
            // A 14 by 14 box, two pixels from the right end and one below the top of the 16-pixel
            // caption. The caption is filled first because the button is drawn on it.
            button.rect = CRect(r.right - 16, r.top + 1, r.right - 2, r.top + 15);
            button.highlighted = hot;
            button.glyph = 5;
            button.owner = &pane;
            l.DrawCaptionButton(dc, button, active, FALSE, -1);
        };
    };
    auto autoHide = [](DWORD side) {
        return [side](CKTVisualManagerVS2005& l, CDC* dc, const CRect& r) {
            // The look gives only the outline's points and the border colour; the cell strokes
            // them itself. The goldens thus pin the shape of each side's button but no fill.
            const std::vector<POINT> points = l.CreateAutoHideButtonPolygon(r, side);
            CPen pen(PS_SOLID, 1, l.GetAutoHideButtonBorderColor(nullptr));
            CPen* old = dc->SelectObject(&pen);
            dc->Polyline(points.data(), static_cast<int>(points.size()));
            // The old pen goes back before the new one is destroyed at the end of the scope, as a
            // GDI pen must not be deleted while it is selected into a device context.
            dc->SelectObject(old);
        };
    };
    return {
        {"docking_caption_active", CSize(60, 16), captionButton(TRUE, FALSE)},
        {"docking_caption_inactive", CSize(60, 16), captionButton(FALSE, FALSE)},
        {"docking_caption_inactive_hot_button", CSize(60, 16), captionButton(FALSE, TRUE)},
        {"toolbar_separator", CSize(8, 22),
         [](auto& l, CDC* dc, const CRect& r) {
             static themetest::WindowOfKind toolbar("CKTToolBar");
             l.DrawSeparator(dc, &toolbar, r, TRUE);
         }},
        {"tabs_3d_top", CSize(120, 22), [](auto& l, CDC* dc, const CRect& r) { DrawTabStrip(l, dc, r, 0, TRUE); }},
        {"tabs_3d_bottom", CSize(120, 22), [](auto& l, CDC* dc, const CRect& r) { DrawTabStrip(l, dc, r, 0, FALSE); }},
        {"tabs_compact_slanted", CSize(120, 22), [](auto& l, CDC* dc, const CRect& r) { DrawTabStrip(l, dc, r, 5, TRUE); }},
        {"tabs_curved", CSize(120, 22), [](auto& l, CDC* dc, const CRect& r) { DrawTabStrip(l, dc, r, 6, TRUE); }},
        {"auto_hide_left", CSize(20, 50), autoHide(0x1000)},
        {"auto_hide_top", CSize(50, 20), autoHide(0x2000)},
        {"auto_hide_right", CSize(20, 50), autoHide(0x4000)},
        {"auto_hide_bottom", CSize(50, 20), autoHide(0x8000)},
        {"popup_item_highlight", CSize(80, 20),
         [](auto& l, CDC* dc, const CRect& r) {
             CKTLookButtonState item;
             item.kind = CKTLookButtonState::kMenuItem;
             // A changeable copy, as r is const. The border gets the rectangle as the fill leaves
             // it, so the two calls have to stay in this order.
             CRect rect = r;
             l.FillButtonInterior(dc, item, rect, 2);
             l.DrawButtonBorder(dc, item, rect, 2);
         }},
        {"popup_checked_item", CSize(80, 20),
         [](auto& l, CDC* dc, const CRect& r) {
             CKTLookButtonState item;
             item.kind = CKTLookButtonState::kMenuItem;
             // Differs from the highlighted item above in its checked style and in the state
             // passed to both calls, 1 instead of 2.
             item.style = CKTLookButtonState::kChecked;
             CRect rect = r;
             l.FillButtonInterior(dc, item, rect, 1);
             l.DrawButtonBorder(dc, item, rect, 1);
         }},
        {"menu_bar_button_dropped", CSize(50, 22),
         [](auto& l, CDC* dc, const CRect& r) {
             static themetest::WindowOfKind menuBar("CKTMenuBar");
             CKTLookButtonState button;
             button.kind = CKTLookButtonState::kToolbarMenuButton;
             button.dropped = TRUE;
             button.bar = &menuBar;
             CRect rect = r;
             l.FillButtonInterior(dc, button, rect, 1);
             // Puts the rectangle back, so the border is drawn around the whole cell whatever the
             // fill did to its copy.
             rect = r;
             l.DrawButtonBorder(dc, button, rect, 1);
         }},
        {"mini_frame_toolbar_caption", CSize(60, 16),
         [](auto& l, CDC* dc, const CRect& r) { l.FillMiniFrameCaption(dc, nullptr, r, TRUE, TRUE); }},
        {"menu_image_column", CSize(40, 20),
         [](auto& l, CDC* dc, const CRect& r) {
             CRect column = r;
             // The column handed to the look starts one pixel inside the cell, so the golden also
             // shows whether the fill respects its left edge.
             column.left += 1;
             l.FillMenuImageColumn(dc, column);
         }},
        {"customize_list_item", CSize(80, 18),
         [](auto& l, CDC* dc, const CRect& r) { l.FillCustomizeListItem(dc, r, FALSE); }},
    };
}

// One system setting to draw under. With scripted set, the test installs a ScriptedUxTheme for the
// time of the sheet; otherwise the look has only the colours set by UseLookColors.
struct StudioProfile {
    const char* name;
    bool scripted;  // the scripted "normalcolor" styles
};
const StudioProfile kProfiles[] = {{"plain96", false}, {"normalcolor96", true}};

// Pairs a golden's name prefix with a plain function pointer that makes the look. The maker's
// lambdas therefore can't capture anything.
struct StudioKind {
    const char* prefix;
    std::unique_ptr<CKTVisualManagerVS2005> (*make)();
};
// The 2008 lambda has to spell out its return type: left to itself it would return a pointer to
// the derived class and no longer convert to the type of make.
const StudioKind kKinds[] = {
    {"vs2005", [] { return std::make_unique<CKTVisualManagerVS2005>(TRUE); }},
    {"vs2008", []() -> std::unique_ptr<CKTVisualManagerVS2005> { return std::make_unique<CKTVisualManagerVS2008>(TRUE); }},
};

// Lays the cells out in rows; the sheet is as tall as they need.
class Sheet {
public:
    // Places the cell now and keeps its drawing for Paint, so whatever the function refers to has
    // to live until then. Cells fill a row from the left and wrap when the right edge would pass
    // 480. Cells 60 wide start at 4, 68, 132 and so on; the seventh ends at 448, and the eighth
    // would end at 512 and starts a new row.
    void Add(CSize size, std::function<void(CDC*, const CRect&)> draw)
    {
        if (m_x + size.cx > kSheetWidth) {
            m_x = kGap;
            // The next row starts below the tallest cell of this one, so cells of different
            // heights can share a row without running into the row beneath.
            m_y += m_row + kGap;
            m_row = 0;
        }
        m_cells.push_back({CRect(CPoint(m_x, m_y), size), std::move(draw)});
        m_x += size.cx + kGap;
        m_row = std::max(m_row, static_cast<int>(size.cy));
    }
    // Runs the drawings in the order they were added. Each gets its own clip, so a cell that
    // paints too far can't spoil its neighbour, and RestoreDC undoes both the clip and any pen,
    // colour or mode the cell left selected.
    void Paint(PixelCanvas& canvas)
    {
        for (auto& [rect, draw] : m_cells) {
            DcOf dc(canvas.dc());
            const int saved = dc->SaveDC();
            dc->IntersectClipRect(rect);
            draw(dc.get(), rect);
            dc->RestoreDC(saved);
        }
    }
    // Final only after the last Add, as later cells can open new rows. A single row of cells 22
    // high gives 4 + 22 + 4 = 30.
    int Height() const { return m_y + m_row + kGap; }

private:
    std::vector<std::pair<CRect, std::function<void(CDC*, const CRect&)>>> m_cells;
    // m_x and m_y are where the next cell goes, and m_row is the height of the tallest cell so far
    // in the current row.
    int m_x = kGap, m_y = kGap, m_row = 0;
};

class KTVisualManagerStudioGalleryTest : public ::testing::Test {
protected:
    // Runs after each test, also when it failed, so that changed colours, DPI or contrast don't
    // leak into the next one.
    void TearDown() override { themetest::RestoreSystem(); }
};

}  // namespace

// Draws four sheets, two looks under two profiles. Each pass sets the colours first, then the
// scripted styles if wanted, and makes the look last, so that the look is built under the finished
// settings.
TEST_F(KTVisualManagerStudioGalleryTest, SheetsMatchTheirGoldens)
{
    // Popup menu cells read the current look's margins: it is made before any scripted styles.
    CKTVisualManager::Current();
    const std::vector<StudioCell> studioCells = StudioCells();
    for (const StudioProfile& profile : kProfiles) {
        for (const StudioKind& kind : kKinds) {
            themetest::UseLookColors(RGB(255, 255, 255), RGB(240, 240, 240), RGB(160, 160, 160), RGB(0, 120, 215));
            // Declared before the look and so destroyed after it: the scripted styles are still in
            // place while the look goes away.
            std::unique_ptr<ScriptedUxTheme> theme;
            if (profile.scripted) {
                theme = std::make_unique<ScriptedUxTheme>();
                ScriptBlueScheme(*theme);
            }
            const std::unique_ptr<CKTVisualManagerVS2005> look = kind.make();
            Sheet sheet;
            for (const LookGalleryCell& cell : LookGalleryCells()) {
                // The lambda refers to cell and look and runs only in Paint, so the cell lists and
                // the look must outlive the sheet's painting.
                sheet.Add(cell.size, [&](CDC* dc, const CRect& r) { cell.draw(*look, dc, r); });
            }
            for (const StudioCell& cell : studioCells) {
                sheet.Add(cell.size, [&](CDC* dc, const CRect& r) { cell.draw(*look, dc, r); });
            }
            // Made after the last cell is added, because the canvas can't grow while the cells are
            // drawn.
            PixelCanvas canvas(kSheetWidth, -sheet.Height(), kSheetBackground);
            sheet.Paint(canvas);
            // Gives names such as vs2005_plain96_sheet, which serve both as the golden's file name
            // and as the name passed to the comparison.
            const std::string name = std::string(kind.prefix) + "_" + profile.name + "_sheet";
            const std::string golden = std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/themes/golden/" + name + ".png";
            EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(canvas, golden, kTolerance, name));
        }
    }
}

// The 2010 studio look's sheet at 96 and 144 DPI, and at 8 bits per pixel
// and in black high contrast, where it draws as the 2008 look.
TEST_F(KTVisualManagerStudioGalleryTest, The2010SheetsMatchTheirGoldens)
{
    // Here too the current look is made first, before a profile changes the screen, as popup menu
    // cells read its margins.
    CKTVisualManager::Current();
    const std::vector<StudioCell> studioCells = StudioCells();
    struct Profile {
        const char* name;
        void (*use)();
    };
    // The first profile changes nothing and keeps what UseLookColors set. The others change the
    // DPI, the depth or the contrast on top of those colours.
    const Profile profiles[] = {{"96", [] {}},
                                {"144", [] { themetest::UseScreen(144); }},
                                {"8bpp", [] { themetest::UseScreen(96, 8); }},
                                {"black_contrast", [] { themetest::UseBlackHighContrast(); }}};
    for (const Profile& profile : profiles) {
        themetest::UseLookColors(RGB(255, 255, 255), RGB(240, 240, 240), RGB(160, 160, 160), RGB(0, 120, 215));
        // Comes after the common colours, which it may replace, and before the look is made.
        profile.use();
        CKTVisualManagerVS2010 look(TRUE);
        Sheet sheet;
        for (const LookGalleryCell& cell : LookGalleryCells())
            sheet.Add(cell.size, [&](CDC* dc, const CRect& r) { cell.draw(look, dc, r); });
        for (const StudioCell& cell : studioCells)
            sheet.Add(cell.size, [&](CDC* dc, const CRect& r) { cell.draw(look, dc, r); });
        PixelCanvas canvas(kSheetWidth, -sheet.Height(), kSheetBackground);
        sheet.Paint(canvas);
        const std::string name = std::string("vs2010_") + profile.name + "_sheet";
        const std::string golden = std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/themes/golden/" + name + ".png";
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(canvas, golden, kTolerance, name));
        // Undoes the profile at the end of each pass. TearDown would be too late: the 144 DPI
        // setting, say, could still be there when the next profile starts.
        themetest::RestoreSystem();
    }
}

// A fill-mode slider with a fixed range, drawn without a window.
class GallerySlider : public CKTSliderCtrl {
public:
    // The filled part in sheet coordinates. It has to be set before drawing, as GetSelectionRect
    // returns it as it is, without asking for the slider's position or size.
    CRect range;
    CRect GetSelectionRect() override { return range; }
};

// Push buttons side by side: resting, default, highlighted, pressed, checked.
void DrawPushButtons(CKTVisualManagerVS2005& look, CDC* dc, const CRect& r)
{
    // The buttons are real child windows and need a parent. It is created without WS_VISIBLE, so
    // nothing appears on the screen during the test.
    CWnd parent;
    parent.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 300, 40), nullptr, 0);
    // The columns are default, pressed, highlighted and checked, in the order Set takes them. The
    // pressed button is highlighted as well.
    const BOOL states[5][4] = {{FALSE, FALSE, FALSE, FALSE},
                               {TRUE, FALSE, FALSE, FALSE},
                               {FALSE, FALSE, TRUE, FALSE},
                               {FALSE, TRUE, TRUE, FALSE},
                               {FALSE, FALSE, FALSE, TRUE}};
    for (int i = 0; i < 5; ++i) {
        themetest::StatedButton button;
        button.Create("", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 36, 20), &parent, 100 + i);
        button.Set(states[i][0], states[i][1], states[i][2], states[i][3]);
        COLORREF text = 0;
        // Buttons 36 wide at steps of 38 take 4 * 38 + 36 = 188 of the cell's 190 pixels. The text
        // colour the look hands back is not used, as the buttons have no caption.
        look.DrawButtonBackground(dc, CRect(r.left + i * 38, r.top, r.left + i * 38 + 36, r.top + 20), &button, text);
        // Each window is destroyed while its C++ object still exists, and before the parent that
        // owns it.
        button.DestroyWindow();
    }
    parent.DestroyWindow();
}

// A vertical scroll bar's parts from top to bottom, then a horizontal one's.
void DrawScrollBars(CKTVisualManagerVS2005& look, CDC* dc, const CRect& r)
{
    // The first flag after the rectangle is TRUE for the horizontal parts, and the fourth is TRUE
    // for the leading button, at the top or left. The vertical parts join without gaps, 16 + 14 +
    // 30 + 10 + 16 = 86, which is the cell's height. The looks are given no scroll bar object and
    // must manage with the arguments alone.
    const int x = r.left, y = r.top;
    look.DrawScrollBarButton(dc, nullptr, CRect(x, y, x + 16, y + 16), FALSE, FALSE, FALSE, TRUE, FALSE);
    look.DrawScrollBarTrack(dc, nullptr, CRect(x, y + 16, x + 16, y + 30), FALSE, FALSE, FALSE, FALSE, FALSE);
    look.DrawScrollBarThumb(dc, nullptr, CRect(x, y + 30, x + 16, y + 60), FALSE, TRUE, FALSE, FALSE);
    look.DrawScrollBarTrack(dc, nullptr, CRect(x, y + 60, x + 16, y + 70), FALSE, TRUE, FALSE, FALSE, FALSE);
    look.DrawScrollBarButton(dc, nullptr, CRect(x, y + 70, x + 16, y + 86), FALSE, TRUE, TRUE, FALSE, FALSE);
    // The horizontal bar starts 4 pixels past the 16-pixel vertical one and ends at 20 + 92 = 112,
    // the cell's width.
    const int h = x + 20;
    look.DrawScrollBarButton(dc, nullptr, CRect(h, y, h + 16, y + 16), TRUE, FALSE, TRUE, TRUE, FALSE);
    look.DrawScrollBarThumb(dc, nullptr, CRect(h + 16, y, h + 56, y + 16), TRUE, FALSE, TRUE, FALSE);
    look.DrawScrollBarTrack(dc, nullptr, CRect(h + 56, y, h + 76, y + 16), TRUE, TRUE, FALSE, FALSE, FALSE);
    look.DrawScrollBarButton(dc, nullptr, CRect(h + 76, y, h + 92, y + 16), TRUE, FALSE, FALSE, FALSE, TRUE);
    // A long resting thumb below the bar, to set against the hot and pressed ones above it.
    look.DrawScrollBarThumb(dc, nullptr, CRect(h, y + 20, h + 92, y + 36), TRUE, FALSE, FALSE, FALSE);
}

// Sliders: a filled channel with its range and a thumb, a line channel with
// thumbs resting, hot, pressed and disabled.
void DrawSliders(CKTVisualManagerVS2005& look, CDC* dc, const CRect& r)
{
    GallerySlider filled;
    filled.m_bVisualManagerStyle = TRUE;
    filled.SetFillMode(TRUE);
    // The fill covers the first 48 of the channel's 116 pixels. The thumb, at 44 to 55, sits over
    // the end of the fill, so it is drawn after the channel.
    filled.range = CRect(r.left + 2, r.top + 8, r.left + 50, r.top + 14);
    look.DrawSliderChannel(dc, &filled, FALSE, CRect(r.left + 2, r.top + 8, r.left + 118, r.top + 14), FALSE);
    look.DrawSliderThumb(dc, &filled, CRect(r.left + 44, r.top, r.left + 55, r.top + 21), TRUE, FALSE, FALSE, FALSE,
                         TRUE, FALSE, FALSE);
    CKTSliderCtrl plain;
    plain.m_bVisualManagerStyle = TRUE;
    look.DrawSliderChannel(dc, &plain, FALSE, CRect(r.left + 2, r.top + 30, r.left + 118, r.top + 36), FALSE);
    // Thumbs start at 8, 36, 64 and 92: resting, hot, pressed and disabled. They reach from y 22
    // to 43 and so stand out above and below the channel at 30 to 36.
    for (int i = 0; i < 4; ++i) {
        const CRect thumb(r.left + 8 + i * 28, r.top + 22, r.left + 19 + i * 28, r.top + 43);
        look.DrawSliderThumb(dc, &plain, thumb, i == 1, i == 2, i == 3, FALSE, TRUE, FALSE, FALSE);
    }
}

// Spin buttons in the look's colours: the upper half pressed, the lower hot; a horizontal one hot.
void DrawSpins(CKTVisualManagerVS2005& look, CDC* dc, const CRect& r)
{
    // The state arrives as an argument of each call and is not kept in the control, so one control
    // serves for all three drawings. It only has to ask for the look's style.
    CKTSpinButtonCtrl spin;
    spin.m_bVisualManagerStyle = TRUE;
    look.DrawSpinButton(dc, CRect(r.left, r.top, r.left + 16, r.top + 30), 0x1, FALSE, &spin);
    look.DrawSpinButton(dc, CRect(r.left + 20, r.top, r.left + 36, r.top + 30), 0x8, FALSE, &spin);
    look.DrawSpinButton(dc, CRect(r.left + 40, r.top + 8, r.left + 80, r.top + 22), 0x4, TRUE, &spin);
}

// Expando buttons: collapsed resting, hot, pressed; expanded; disabled.
void DrawExpandos(CKTVisualManagerVS2005& look, CDC* dc, const CRect& r)
{
    for (int i = 0; i < 5; ++i) {
        // Boxes 18 wide at steps of 20 end at 4 * 20 + 18 = 98, the cell's width. The last
        // argument means enabled, hence i != 4 for the disabled box.
        const CRect box(r.left + i * 20, r.top, r.left + i * 20 + 18, r.top + 18);
        look.DrawExpandoButton(dc, box, i == 3, i == 1, i == 2, i != 4);
    }
}

// A ribbon in the look: an active tab, a focused one and a plain one with
// separators, the category page under the active tab with a panel's
// separator, buttons hot, pressed and checked, a launcher and check marks.
void DrawRibbon(CKTVisualManagerVS2005& look, CDC* dc, const CRect& r)
{
    // A cast to a reference throws std::bad_cast when the look is not the 2012 one or derived from
    // it, so this cell belongs only on that look's sheets.
    auto& studio = dynamic_cast<CKTVisualManagerVS2012&>(look);
    CKTRibbonBar bar;
    bar.m_nTabSeparatorStrength = 30;
    CKTRibbonCategory category;
    category.m_pParentWnd = &bar;
    // Has the same left and right edges as the first tab below, the active one, so the page's
    // opening falls right under it.
    category.m_rectTab = CRect(r.left + 4, r.top, r.left + 44, r.top + 20);
    CRect page(r.left, r.top + 20, r.right, r.bottom);
    // The page comes before the tabs. They reach one pixel into it, to top + 21 against its start
    // at top + 20, and have to lie over its edge. The rectangle is a separate variable because the
    // call may change it.
    studio.FillRibbonCategoryBackground(dc, &category, page);
    for (int i = 0; i < 3; ++i) {
        CKTRibbonTab tab;
        tab.m_pCategory = &category;
        tab.m_rect = CRect(r.left + 4 + i * 42, r.top, r.left + 44 + i * 42, r.top + 21);
        // The first tab is drawn as active, the second as focused but inactive, and the third is
        // plain. They are 40 wide with gaps of 2.
        tab.m_bIsFocused = i == 1;
        studio.DrawRibbonTab(dc, &tab, i == 0);
    }
    CKTRibbonPanel panel;
    CRect panelRect(r.left + 2, r.top + 22, r.left + 110, r.bottom - 2);
    studio.DrawRibbonPanel(dc, &panel, panelRect);
    // The columns are highlighted, pressed and checked; the pressed button is highlighted too.
    const BOOL states[3][3] = {{TRUE, FALSE, FALSE}, {TRUE, TRUE, FALSE}, {FALSE, FALSE, TRUE}};
    for (int i = 0; i < 3; ++i) {
        CKTRibbonButton button;
        button.m_rect = CRect(r.left + 6 + i * 34, r.top + 26, r.left + 38 + i * 34, r.top + 48);
        button.m_bIsHighlighted = states[i][0];
        button.m_bIsPressed = states[i][1];
        button.m_bIsChecked = states[i][2];
        // Fill, border and mark go in this order, since a later fill would cover the other two.
        studio.FillRibbonButton(dc, &button);
        studio.DrawRibbonButtonBorder(dc, &button);
        studio.DrawRibbonCheckMark(dc, &button, button.m_rect);
    }
    CKTRibbonButton launcher;
    launcher.m_rect = CRect(r.left + 92, r.bottom - 16, r.left + 106, r.bottom - 2);
    launcher.m_bIsHighlighted = TRUE;
    studio.DrawRibbonLaunchButton(dc, &launcher, &panel);
    studio.DrawRibbonSeparator(dc, nullptr, CRect(r.left + 112, r.top + 24, r.left + 118, r.bottom - 4));
}

// The ribbon status bar: a hot pane, a checked pane and the CPU progress at 37 %.
void DrawRibbonStatus(CKTVisualManagerVS2005& look, CDC* dc, const CRect& r)
{
    auto& studio = dynamic_cast<CKTVisualManagerVS2012&>(look);
    CKTRibbonStatusBar bar;
    // The bar's background goes first because the panes and the progress bar are drawn on top of
    // it.
    studio.FillBarBackground(dc, &bar, r, r);
    for (int i = 0; i < 2; ++i) {
        CKTRibbonButton pane;
        pane.m_rect = CRect(r.left + 2 + i * 34, r.top + 2, r.left + 34 + i * 34, r.bottom - 2);
        pane.m_bIsHighlighted = i == 0;
        pane.m_bIsChecked = i == 1;
        studio.DrawRibbonStatusBarPane(dc, &bar, &pane);
    }
    CKTRibbonProgressBar progress(1);
    progress.SetRange(0, 100);
    progress.SetPos(37, FALSE);
    // Makes the status bar the parent, so that the progress bar is drawn as part of it and not as
    // a free-standing one.
    progress.m_pParentWnd = &bar;
    const CRect chunk(r.left + 74, r.top + 5, r.right - 4, r.bottom - 5);
    CRect filled = chunk;
    // Multiplies before dividing, as 37 / 100 alone would be 0 in whole numbers. In a cell 160
    // wide the chunk is 82 wide, and 82 * 37 / 100 gives 30 filled pixels.
    filled.right = filled.left + chunk.Width() * 37 / 100;
    studio.DrawRibbonProgressBar(dc, &progress, chunk, filled, FALSE);
}

// A short text in a colour, left in the rectangle; -1 keeps the bar text.
void GalleryText(CDC* dc, CRect r, const char* text, COLORREF color)
{
    // Without this the text would paint its own background box over the fill that the cell is
    // meant to show. Mode and colour are put back afterwards, as several texts share one device
    // context within a cell.
    const int mode = dc->SetBkMode(TRANSPARENT);
    const COLORREF old = dc->SetTextColor(color == COLORREF(-1) ? globalData.clrBarText : color);
    r.DeflateRect(3, 0);
    dc->DrawText(text, r, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    dc->SetTextColor(old);
    dc->SetBkMode(mode);
}

// Header items resting, hot and pressed with their texts and sort arrows
// (up, up, down).
void DrawHeaderItems(CKTVisualManagerVS2005& l, CDC* dc, const CRect& r)
{
    for (int i = 0; i < 3; ++i) {
        CRect item(r.left + i * 50, r.top, r.left + i * 50 + 50, r.bottom);
        // Pressed comes before hot here, and GetHeaderItemTextColor takes the two in the same
        // order. The text and the arrow follow the item's background, which would otherwise cover
        // them.
        l.DrawHeaderItem(nullptr, dc, item, i == 2, i == 1, FALSE);
        GalleryText(dc, item, "PID", l.GetHeaderItemTextColor(nullptr, i == 2, i == 1));
        l.DrawHeaderSortArrow(nullptr, dc, CRect(item.right - 14, item.top, item.right - 2, item.bottom), i == 2);
    }
}

// A list box: resting, hot, selected, a disabled item selected and one not.
void DrawListBoxItems(CKTVisualManagerVS2005& l, CDC* dc, const CRect& r)
{
    // The returned colour is the fallback text colour for rows that have none of their own.
    const COLORREF text = l.FillListBoxBackground(dc, nullptr, r);
    struct Item {
        const char* name;
        BOOL enabled, hot, selected;
    };
    const Item items[] = {{"Resting", TRUE, FALSE, FALSE},
                          {"Hot", TRUE, TRUE, FALSE},
                          {"Selected", TRUE, FALSE, TRUE},
                          {"Off, selected", FALSE, FALSE, TRUE},
                          {"Off", FALSE, FALSE, FALSE}};
    // Five rows of 16 pixels start one pixel down, 1 + 80 = 81, which leaves a one-pixel margin
    // all round in the 82-pixel cell.
    int y = r.top + 1;
    for (const Item& item : items) {
        const CRect row(r.left + 1, y, r.right - 1, y + 16);
        const COLORREF own = l.DrawListBoxItem(dc, nullptr, row, item.enabled, item.hot, item.selected);
        // The row's own colour wins. Without one, an enabled row takes the list's text colour and
        // a disabled row the grey one.
        GalleryText(dc, row, item.name, own != COLORREF(-1) ? own : item.enabled ? text : globalData.clrGrayText);
        y += 16;
    }
}

// Tree items: resting, selected in an active tree, selected in an inactive
// one, disabled; then two customisation list items, the second selected.
void DrawTreeItems(CKTVisualManagerVS2005& l, CDC* dc, const CRect& r)
{
    // Asked without an item state, this gives the tree's general background. When the look has
    // none, the system window colour stands in, so the cell is never left unpainted.
    const COLORREF treeBack = l.GetTreeItemBackgroundColor(nullptr);
    dc->FillSolidRect(r, treeBack != COLORREF(-1) ? treeBack : ::GetSysColor(COLOR_WINDOW));
    struct Item {
        const char* name;
        BOOL selected, active, disabled;
    };
    const Item items[] = {{"Inputs", FALSE, FALSE, FALSE},
                          {"Outputs", TRUE, TRUE, FALSE},
                          {"Services", TRUE, FALSE, FALSE},
                          {"Logos", FALSE, FALSE, TRUE}};
    int y = r.top;
    for (const Item& item : items) {
        const CRect row(r.left + 12, y, r.right, y + 16);
        const COLORREF back = l.GetTreeItemBackgroundColor(nullptr, item.selected, item.active, item.disabled);
        // With no colour for the item nothing is filled, and the tree's background stays visible
        // behind the text.
        if (back != COLORREF(-1)) dc->FillSolidRect(row, back);
        const COLORREF text = l.GetTreeItemTextColor(nullptr, item.selected, item.active, item.disabled);
        GalleryText(dc, row, item.name, text != COLORREF(-1) ? text : ::GetSysColor(COLOR_WINDOWTEXT));
        y += 16;
    }
    for (BOOL selected : {FALSE, TRUE}) {
        const CRect row(r.left + 20, y, r.right, y + 16);
        // FillCustomizeListItem paints the row while the arguments are evaluated, so the fill is
        // done before GalleryText draws on it. Its result is the text colour, and -1 becomes the
        // bar text. These two rows after the four tree rows make 6 * 16 = 96, the cell's height.
        GalleryText(dc, row, selected ? "Customised" : "Command", l.FillCustomizeListItem(dc, row, selected));
        y += 16;
    }
}

// Grid parts: select-all corner, column headers (the second pressed) with a
// sort arrow, row headers (the second selected), a selection and grid lines.
void DrawGridParts(CKTVisualManagerVS2005& l, CDC* dc, const CRect& r)
{
    l.FillGridBackground(dc, nullptr, r);
    // The parts take 18 + 2 * 60 = 138 of the cell's 140 pixels across and exactly 18 + 3 * 16 =
    // 66 down.
    const int head = 18, side = 18, width = 60;
    const CRect corner(r.left, r.top, r.left + side, r.top + head);
    l.FillGridSelectAllArea(dc, nullptr, corner, FALSE);
    for (int c = 0; c < 2; ++c) {
        const CRect column(corner.right + c * width, r.top, corner.right + (c + 1) * width, r.top + head);
        l.FillGridColumnHeader(dc, nullptr, column);
        l.DrawGridColumnHeaderBorder(dc, nullptr, column, c == 1);
        GalleryText(dc, column, c == 0 ? "Table" : "PID", l.GetGridHeaderTextColor(nullptr));
        if (c == 1) l.DrawGridSortArrow(nullptr, dc, CRect(column.right - 14, column.top, column.right - 2, column.bottom), TRUE);
    }
    const COLORREF line = l.GetGridLineColor(FALSE);
    for (int row = 0; row < 3; ++row) {
        const int top = r.top + head + row * 16;
        const CRect header(r.left, top, r.left + side, top + 16);
        l.FillGridRowHeader(dc, nullptr, header);
        l.DrawGridRowHeaderBorder(dc, nullptr, header, row == 1);
        const CRect cells(header.right, top, header.right + 2 * width, top + 16);
        COLORREF text = globalData.clrBarText;
        // Only the middle row is selected, and there the selection's text colour replaces the bar
        // text. The other rows show the grid background.
        if (row == 1) text = l.FillGridSelection(dc, nullptr, cells, TRUE, FALSE);
        GalleryText(dc, cells, row == 1 ? "PMT   16" : row == 0 ? "PAT   0" : "SDT   17", text);
        // The lines come after the selection and the text, so neither can cover them. Each row has
        // one along its bottom and one upright at the right edge of the first column.
        dc->FillSolidRect(cells.left, cells.bottom - 1, cells.Width(), 1, line);
        dc->FillSolidRect(cells.left + width - 1, cells.top, 1, cells.Height(), line);
    }
}

// The 2012 studio look's own parts beside the shared cells: check boxes and
// radio buttons by state, a progress bar with its text, frame caption
// buttons (the help glyph among them), grippers and the status strip.
std::vector<StudioCell> Studio2012Cells()
{
    // One maker serves three cells; check is 0 for clear, 1 for checked and 2 for indeterminate,
    // as the cell names say. It is captured by value because the lambda outlives the call.
    auto checkBoxes = [](int check) {
        return [check](CKTVisualManagerVS2005& l, CDC* dc, const CRect& r) {
            // normal, hot, pressed, disabled
            for (int i = 0; i < 4; ++i) {
                // Boxes of 15 at steps of 16 take 3 * 16 + 15 = 63 of the cell's 64 pixels.
                const CRect box(r.left + i * 16, r.top, r.left + i * 16 + 15, r.top + 15);
                l.DrawThemedCheckBox(dc, box, i == 1, check, i != 3, i == 2);
            }
        };
    };
    auto captionButton = [](UINT command, int state) {
        return [command, state](CKTVisualManagerVS2005& l, CDC* dc, const CRect& r) {
            auto& look = dynamic_cast<CKTVisualManagerVS2012&>(l);
            // Gives the button a bar-face ground of its own, so parts that it leaves open show
            // that colour and not the sheet's grey.
            dc->FillRect(r, &globalData.brBarFace);
            look.DrawFrameCaptionButton(dc, r, command, state, TRUE, FALSE);
        };
    };
    return {
        {"check_boxes_clear", CSize(64, 15), checkBoxes(0)},
        {"check_boxes_checked", CSize(64, 15), checkBoxes(1)},
        {"check_boxes_indeterminate", CSize(64, 15), checkBoxes(2)},
        {"radio_buttons", CSize(64, 15),
         [](auto& l, CDC* dc, const CRect& r) {
             for (int i = 0; i < 4; ++i) {
                 const CRect box(r.left + i * 16, r.top, r.left + i * 16 + 15, r.top + 15);
                 // Only the first button is off. The hot, pressed and disabled ones are on, so the
                 // dot is shown in each of those states.
                 l.DrawThemedRadioButton(dc, box, i == 1, i != 0, i != 3, i == 2);
             }
         }},
        {"progress_text", CSize(100, 16),
         [](auto& l, CDC* dc, const CRect& r) { l.DrawThemedProgressText(dc, nullptr, r, 40, 100, TRUE); }},
        {"caption_close_hot", CSize(47, 22), captionButton(SC_CLOSE, 2)},
        {"caption_maximize_pushed", CSize(47, 22), captionButton(SC_MAXIMIZE, 1)},
        {"caption_help", CSize(47, 22), captionButton(SC_CONTEXTHELP, 0)},
        {"caption_help_hot", CSize(47, 22), captionButton(SC_CONTEXTHELP, 2)},
        {"toolbar_gripper", CSize(10, 24),
         [](auto& l, CDC* dc, const CRect& r) {
             static themetest::WindowOfKind toolbar("CKTToolBar");
             // The gripper lies on the toolbar's background, so that is filled first. The same
             // static window is passed to both calls.
             l.FillBarBackground(dc, &toolbar, r, r);
             l.DrawBarGripper(dc, r, TRUE, &toolbar);
         }},
        {"push_buttons", CSize(190, 20), DrawPushButtons},
        {"scroll_bars", CSize(112, 86), DrawScrollBars},
        {"sliders", CSize(120, 44), DrawSliders},
        {"spins", CSize(80, 30), DrawSpins},
        {"expandos", CSize(98, 18), DrawExpandos},
        {"ribbon", CSize(130, 76), DrawRibbon},
        {"ribbon_status", CSize(160, 22), DrawRibbonStatus},
        {"status_strip", CSize(60, 10),
         [](auto& l, CDC* dc, const CRect& r) { dynamic_cast<CKTVisualManagerVS2012&>(l).FillFrameStatusArea(dc, r, TRUE); }},
        {"header_items", CSize(150, 20), DrawHeaderItems},
        {"list_box_items", CSize(110, 82), DrawListBoxItems},
        {"tree_items", CSize(110, 96), DrawTreeItems},
        {"grid_parts", CSize(140, 66), DrawGridParts},
    };
}

// The 2012 studio look's sheet in its three styles, with a light accent,
// and at 8 bits per pixel and in black high contrast, where it draws as the
// 2010 look does there.
TEST_F(KTVisualManagerStudioGalleryTest, The2012SheetsMatchTheirGoldens)
{
    CKTVisualManager::Current();
    const std::vector<StudioCell> studioCells = StudioCells();
    // Kept apart from the shared cells because some of these cast the look to the 2012 class and
    // would throw on the older sheets.
    const std::vector<StudioCell> ownCells = Studio2012Cells();
    using Look = CKTVisualManagerVS2012;
    struct Profile {
        const char* name;
        Look::VS2012Style style;
        COLORREF accent;
        void (*use)();
    };
    // The style and accent are set even for the last two profiles, where the look draws as the
    // 2010 one; those goldens show that neither setting comes through there.
    const Profile profiles[] = {{"light", Look::VS2012_Light, RGB(0, 122, 204), [] {}},
                                {"dark", Look::VS2012_Dark, RGB(0, 122, 204), [] {}},
                                {"blue", Look::VS2012_Blue, RGB(0, 122, 204), [] {}},
                                {"light_accent", Look::VS2012_Light, RGB(255, 255, 0), [] {}},
                                {"light_144", Look::VS2012_Light, RGB(0, 122, 204), [] { themetest::UseScreen(144); }},
                                {"dark_144", Look::VS2012_Dark, RGB(0, 122, 204), [] { themetest::UseScreen(144); }},
                                {"8bpp", Look::VS2012_Light, RGB(0, 122, 204), [] { themetest::UseScreen(96, 8); }},
                                {"black_contrast", Look::VS2012_Dark, RGB(0, 122, 204),
                                 [] { themetest::UseBlackHighContrast(); }}};
    for (const Profile& profile : profiles) {
        // Names the profile in failure messages, which would otherwise look alike for all eight
        // passes.
        SCOPED_TRACE(profile.name);
        themetest::UseLookColors(RGB(255, 255, 255), RGB(240, 240, 240), RGB(160, 160, 160), RGB(0, 120, 215));
        profile.use();
        // Style and accent are static members, shared by all looks of this class. They are set
        // before the look is made, so that its constructor already finds the profile's values.
        Look::m_Style = profile.style;
        Look::m_AccentColorType = Look::kKeepAccent;
        Look::m_clrAccent = profile.accent;
        Look look(TRUE);
        Sheet sheet;
        for (const LookGalleryCell& cell : LookGalleryCells())
            sheet.Add(cell.size, [&](CDC* dc, const CRect& r) { cell.draw(look, dc, r); });
        for (const StudioCell& cell : studioCells)
            sheet.Add(cell.size, [&](CDC* dc, const CRect& r) { cell.draw(look, dc, r); });
        // The look's own cells come after the shared ones, so a new cell at the end of this list
        // leaves the positions of all the others as they are.
        for (const StudioCell& cell : ownCells)
            sheet.Add(cell.size, [&](CDC* dc, const CRect& r) { cell.draw(look, dc, r); });
        PixelCanvas canvas(kSheetWidth, -sheet.Height(), kSheetBackground);
        sheet.Paint(canvas);
        const std::string name = std::string("vs2012_") + profile.name + "_sheet";
        const std::string golden = std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/themes/golden/" + name + ".png";
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(canvas, golden, kTolerance, name));
        themetest::RestoreSystem();
    }
    // Static members outlast the look and are not part of the system settings. Without these lines
    // the dark style of the last profile would stay set for whatever test runs next in this
    // process.
    Look::m_Style = Look::VS2012_Light;
    Look::m_AccentColorType = 0;
    Look::m_clrAccent = RGB(0, 122, 204);
}

}  // namespace kt_visual_manager_studio_gallery_test
