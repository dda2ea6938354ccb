/*
 * Paints small named cells with three looks under tables of colour, DPI and colour-depth profiles,
 * and pins the result by golden images, by a golden list of theme calls, and by a check that no
 * marker colour is in use. ForEachCell is the hub: it applies a profile, installs the scripted
 * theme if the profile asks for one, makes the look, and hands each cell to a visitor as a name, a
 * rectangle and a draw callback. The visitor supplies the canvas. Profiles change process-wide
 * state, so that order matters and the fixture restores the system after a test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <memory>

#include "LookGallery.h"
#include "ScriptedUxTheme.h"
#include "ThemeTestSupport.h"
#include "platform/gdi/SurfaceDc.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/testkit/RecordingCanvas.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/themes/KTVisualManager2003.h"
#include "toolkit/themes/KTWinXPVisualManager.h"

using marlevo::testkit::MatchesGolden;
using marlevo::testkit::PixelCanvas;
using marlevo::testkit::RecordingCanvas;
using themetest::DcOf;

namespace {

// Zero leaves no room for rounding: a change of a single colour step in a look has to come with a
// new golden.
constexpr int kTolerance = 0;
// Cells start out in this mid grey, so pixels a look leaves unpainted show up in the golden image
// as well.
constexpr uint32_t kCellBackground = 0xFF808080u;

// The first colour stays white for each palette, so palettes differ only in face, shadow and
// highlight.
void UseColors(COLORREF face, COLORREF shadow, COLORREF hilite)
{
    themetest::UseLookColors(RGB(255, 255, 255), face, shadow, hilite);
}

// One row of a profile table. The name becomes the middle part of a cell's full name: look "xp",
// profile "modern96" and cell "xp_toolbar_hot" give "xp_modern96_xp_toolbar_hot", which is also
// the golden's file name.
struct LookProfile {
    const char* name;
    // A plain function pointer, so a lambda used here may not capture. ForEachCell does not
    // restore the system between profiles, so the function has to set all the state its profile
    // depends on.
    void (*apply)();
    bool scripted;  // the scripted visual styles are on, blue scheme
};

void UseModern() { UseColors(RGB(240, 240, 240), RGB(160, 160, 160), RGB(0, 120, 215)); }
void UseClassic() { UseColors(RGB(212, 208, 200), RGB(128, 128, 128), RGB(10, 36, 106)); }

void UseModern144()
{
    // The same palette as at 96 DPI, so the two sets of goldens differ by scaling and not by
    // colour.
    UseModern();
    themetest::UseScreen(144);
}

void UseLowColor()
{
    // Starts from the restored system, so the palette and DPI of the profile that ran before do
    // not carry over into the 8-bit one.
    themetest::RestoreSystem();
    themetest::UseScreen(96, 8);
}

// The flat look in its three palettes (modern grey and blue, classic beige
// and navy, a very light highlight), at 96 and 144 DPI, black high contrast
// and 8 bits per pixel.
const LookProfile kXpProfiles[] = {
    {"modern96", UseModern, false},
    {"modern144", UseModern144, false},
    {"classic96", UseClassic, false},
    {"light96", [] { UseColors(RGB(240, 240, 240), RGB(160, 160, 160), RGB(204, 232, 255)); }, false},
    {"hc_black", themetest::UseBlackHighContrast, false},
    {"bpp8", UseLowColor, false},
};

// The gradient look without a scheme in two colour sets and with the blue scheme.
const LookProfile k2003Profiles[] = {
    {"none96", UseModern, false},   {"none144", UseModern144, false},
    {"classic96", UseClassic, false}, {"blue96", UseModern, true},
    {"blue144", UseModern144, true}, {"hc_black", themetest::UseBlackHighContrast, false},
    {"bpp8", UseLowColor, false},
};

// The native look without styles and with the scripted ones.
const LookProfile kNativeProfiles[] = {
    {"plain96", UseModern, false},   {"plain144", UseModern144, false},
    {"themed96", UseModern, true},   {"themed144", UseModern144, true},
    {"hc_black", themetest::UseBlackHighContrast, false}, {"bpp8", UseLowColor, false},
};

// A look with the profiles it is painted under. profiles points at a static array of count
// entries, so the tables must outlive the visit.
struct LookKind {
    // First part of each cell name. IsNativeThemed recognises the native look by this text, so
    // renaming "native" would move its themed cells from the call list to the images.
    const char* prefix;
    const LookProfile* profiles;
    size_t count;
    // Called once per profile. The common base CKTVisualManagerXP is what lets the cells of
    // XpCells call the flat look's own methods on any of the three looks.
    std::unique_ptr<CKTVisualManagerXP> (*make)();
};

// Two of the lambdas spell out their return type: make_unique would give a unique_ptr to the
// derived class, and a lambda converts to a function pointer only if the return types are the
// same.
const LookKind kLooks[] = {
    {"xp", kXpProfiles, std::size(kXpProfiles), [] { return std::make_unique<CKTVisualManagerXP>(TRUE); }},
    {"o2003", k2003Profiles, std::size(k2003Profiles),
     []() -> std::unique_ptr<CKTVisualManagerXP> { return std::make_unique<CKTVisualManager2003>(TRUE); }},
    {"native", kNativeProfiles, std::size(kNativeProfiles),
     []() -> std::unique_ptr<CKTVisualManagerXP> { return std::make_unique<CKTWinXPVisualManager>(TRUE); }},
};

using XpCell = std::function<void(CKTVisualManagerXP& look, CDC* dc, const CRect& rect)>;

// Builds the button state for a cell. A dropped button also counts as having its popup visible;
// the drop direction and the 200 by 200 popup size are the same for all cells, so cells differ
// only in kind, style and dropped.
CKTLookButtonState ButtonOf(CKTLookButtonState::Kind kind, UINT style, BOOL dropped)
{
    CKTLookButtonState button;
    button.kind = kind;
    button.style = style;
    button.dropped = dropped;
    button.popupVisible = dropped;
    button.dropDirection = 1;
    button.popupSize = CSize(200, 200);
    return button;
}

// A button drawn as the toolbar draws it: the fill, then the frame.
void DrawButton(CKTVisualManagerXP& look, CDC* dc, const CRect& cell, const CKTLookButtonState& button, int state)
{
    // Leaves one pixel at the left, top and right and five at the bottom, where painting beyond
    // the button would show. A 24 by 28 cell gives (1, 1, 23, 23), a button of 22 by 22. The
    // margins are raw pixels and do not grow with the DPI.
    CRect rect(cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 5);
    // Copied before the fill, so the border still gets the full rectangle if the fill changes
    // rect.
    CRect frame = rect;
    look.FillButtonInterior(dc, button, rect, state);
    look.DrawButtonBorder(dc, button, frame, state);
}

// The cells only the flat look and its descendants paint.
std::vector<std::pair<LookGalleryCell, XpCell>> XpCells()
{
    using B = CKTLookButtonState;
    // Pairs a cell with its painter. The gallery cell's third member stays null, because
    // ForEachCell reads only the name and size from these cells and calls the second half of the
    // pair to paint.
    auto cell = [](const char* name, CSize size, XpCell draw) {
        return std::make_pair(LookGalleryCell{name, size, nullptr}, std::move(draw));
    };
    // A name must be unique among these cells and the shared ones: two cells of one name would be
    // compared with the same golden image. The order matters too, as the theme call golden lists
    // cells in the order they are visited.
    return {
        cell("xp_toolbar_hot", CSize(24, 28), [](auto& l, CDC* dc, const CRect& r) { DrawButton(l, dc, r, ButtonOf(B::kToolbarButton, 0, FALSE), 2); }),
        cell("xp_toolbar_checked", CSize(24, 28),
             [](auto& l, CDC* dc, const CRect& r) { DrawButton(l, dc, r, ButtonOf(B::kToolbarButton, B::kChecked, FALSE), 1); }),
        cell("xp_menu_item_checked", CSize(40, 24),
             [](auto& l, CDC* dc, const CRect& r) {
                 DrawButton(l, dc, r, ButtonOf(B::kMenuItem, B::kChecked | B::kCheckedMenuItem, FALSE), 1);
             }),
        cell("xp_menu_button_dropped", CSize(24, 28),
             [](auto& l, CDC* dc, const CRect& r) { DrawButton(l, dc, r, ButtonOf(B::kToolbarMenuButton, 0, TRUE), 1); }),
        cell("xp_menu_highlight", CSize(60, 20), [](auto& l, CDC* dc, const CRect& r) { l.FillMenuButtonInterior(dc, r); }),
        cell("xp_tear_off_hot", CSize(60, 10), [](auto& l, CDC* dc, const CRect& r) { l.DrawTearOffCaption(dc, r, TRUE); }),
        cell("xp_menu_group_caption", CSize(60, 16), [](auto& l, CDC* dc, const CRect& r) { l.DrawMenuGroupCaption(dc, r); }),
        cell("xp_menu_image_column", CSize(60, 20),
             [](auto& l, CDC* dc, const CRect& r) {
                 // Starts one pixel in, so the golden also shows whether the look paints to the
                 // left of the column it was given.
                 CRect column(r.left + 1, r.top, r.right, r.bottom);
                 l.FillMenuImageColumn(dc, column);
             }),
        cell("xp_customize_arrow", CSize(60, 16), [](auto& l, CDC* dc, const CRect& r) { l.DrawCustomizeMenuArrow(dc, r, FALSE); }),
        cell("xp_app_bar_border", CSize(40, 30),
             [](auto& l, CDC* dc, const CRect& r) { l.FillAppBarBorder(dc, nullptr, r, CRect(4, 4, 4, 4)); }),
        cell("xp_caption_button_hot", CSize(16, 16),
             [](auto& l, CDC* dc, const CRect& r) {
                 CKTLookCaptionButtonState button;
                 button.rect = r;
                 button.highlighted = TRUE;
                 l.DrawCaptionButton(dc, button, TRUE, FALSE, 5);
             }),
        cell("xp_caption_bar", CSize(60, 16), [](auto& l, CDC* dc, const CRect& r) { l.FillCaptionBar(dc, COLORREF(-1), r); }),
        cell("xp_system_close_hot", CSize(16, 14),
             [](auto& l, CDC* dc, const CRect& r) { l.DrawMenuSystemButton(dc, r, SC_CLOSE, 0, TRUE); }),
        cell("xp_breadcrumb_hot", CSize(40, 20),
             [](auto& l, CDC* dc, const CRect& r) { l.DrawThemedControlFrame(dc, nullptr, CRect(r.left, r.top + 1, r.right - 1, r.bottom - 1), 64); }),
        cell("xp_framed_toolbar_face", CSize(30, 20), [](auto& l, CDC* dc, const CRect& r) { l.FillFramedToolbarFace(dc, nullptr, r); }),
        cell("panes_outlook_page_button", CSize(60, 16), [](auto& l, CDC* dc, const CRect& r) { l.FillOutlookPageButton(dc, r); }),
        cell("panes_outlook_scroll_fill", CSize(20, 16), [](auto& l, CDC* dc, const CRect& r) { l.FillOutlookScrollButton(dc, r, FALSE, FALSE); }),
        cell("panes_tasks_background", CSize(30, 30), [](auto& l, CDC* dc, const CRect& r) { l.FillWithWindowBrush(dc, r); }),
        cell("panes_tasks_separator", CSize(30, 6), [](auto& l, CDC* dc, const CRect& r) { l.DrawTasksPaneSeparator(dc, r, FALSE); }),
        cell("panes_tasks_group_frame", CSize(30, 20),
             [](auto& l, CDC* dc, const CRect& r) { l.DrawTasksPaneGroupFrame(dc, r, TRUE, TRUE); }),
        cell("panes_tasks_scroll_hot", CSize(20, 20),
             [](auto& l, CDC* dc, const CRect& r) { l.DrawTasksPaneScrollButton(dc, CRect(r.left, r.top + 4, r.right, r.bottom), 4, 0, TRUE); }),
        cell("panes_header_pressed", CSize(40, 18),
             [](auto& l, CDC* dc, const CRect& r) {
                 // A modifiable copy, since r is const; the popup caption, appointment and marker
                 // cells do the same. The copy is dropped afterwards, so a change the look makes
                 // to it is not checked.
                 CRect item = r;
                 l.DrawHeaderItem(nullptr, dc, item, TRUE, TRUE, FALSE);
             }),
        cell("panes_header_sort_up", CSize(16, 16),
             [](auto& l, CDC* dc, const CRect& r) { l.DrawHeaderSortArrow(nullptr, dc, r, FALSE); }),
        cell("panes_popup_caption", CSize(40, 16),
             [](auto& l, CDC* dc, const CRect& r) {
                 CRect caption = r;
                 l.DrawPopupWindowCaption(dc, caption, 4);
             }),
        cell("panes_popup_fill", CSize(30, 20), [](auto& l, CDC* dc, const CRect& r) { l.FillPopupWindow(dc, nullptr, r); }),
        cell("panes_planner_day_caption", CSize(40, 16),
             [](auto& l, CDC* dc, const CRect& r) { l.FillPlannerDayCaption(dc, nullptr, r, FALSE); }),
        cell("panes_planner_appointment_selected", CSize(40, 16),
             [](auto& l, CDC* dc, const CRect& r) {
                 CRect item = r;
                 l.DrawPlannerAppointmentFrame(dc, nullptr, item, TRUE, FALSE, FALSE, FALSE);
             }),
        cell("grid_expand_box_collapsed", CSize(11, 11),
             [](auto& l, CDC* dc, const CRect& r) { l.DrawGridExpandBox(dc, CRect(r.left, r.top, r.right - 1, r.bottom - 1), FALSE, RGB(0, 0, 0)); }),
        cell("grid_select_all_mark", CSize(16, 16),
             [](auto& l, CDC* dc, const CRect& r) { l.DrawGridSelectAllMarkForward(nullptr, dc, r); }),
        cell("grid_column_header_border", CSize(40, 16),
             [](auto& l, CDC* dc, const CRect& r) { l.DrawGridColumnHeaderBorder(dc, nullptr, r); }),
        cell("grid_row_header", CSize(20, 16),
             [](auto& l, CDC* dc, const CRect& r) {
                 // The border comes second, so that the fill cannot cover it.
                 l.FillGridRowHeader(dc, nullptr, r);
                 l.DrawGridRowHeaderBorder(dc, nullptr, r, FALSE);
             }),
        cell("grid_filter_box", CSize(16, 16), [](auto& l, CDC* dc, const CRect& r) { l.DrawGridFilterBox(nullptr, dc, r); }),
        cell("grid_cell_accent", CSize(30, 16),
             [](auto& l, CDC* dc, const CRect& r) { l.FillGridCellAccent(dc, r, RGB(90, 150, 60)); }),
        cell("grid_filter_row", CSize(30, 16), [](auto& l, CDC* dc, const CRect& r) { l.FillGridFilterRow(nullptr, dc, r); }),
        cell("bars_show_all", CSize(24, 14), [](auto& l, CDC* dc, const CRect& r) { l.DrawShowAllButton(dc, r); }),
        cell("bars_caption_bar_border", CSize(40, 16),
             [](auto& l, CDC* dc, const CRect& r) { l.DrawCaptionBarBorder(dc, nullptr, r, COLORREF(-1), FALSE); }),
        cell("bars_docking_marker_hot", CSize(20, 20),
             [](auto& l, CDC* dc, const CRect& r) {
                 CRect marker = r;
                 CKTLookMarkerState state;
                 state.highlighted = state.hot = TRUE;
                 l.DrawSmartDockingMarker(dc, marker, state);
                 // Only hot stays set for the border, so the marker and its border are drawn from
                 // different states.
                 state.highlighted = FALSE;
                 l.DrawSmartDockingMarkerBorder(dc, r, state);
             }),
    };
}

// Turns a cell's table size into device pixels at the origin. The result depends on the screen in
// force, so it is computed after the profile was applied and must not be kept for another profile.
CRect CellRect(CSize size)
{
    return CRect(CPoint(0, 0), globalUtils.ScaleSizeForWindow(size, nullptr));
}

// Recognises the two marker values that mean "no colour" or "default". Colours made with RGB have
// a zero top byte, so real white, 0x00FFFFFF, and real black, 0x00000000, are not mistaken for
// 0xFFFFFFFF or 0xFF000000.
bool IsSentinel(COLORREF color) { return color == COLORREF(-1) || color == 0xFF000000; }

// The scripted theme is null for profiles without visual styles.
using Visit = std::function<void(const std::string& name, const CRect& rect, const std::function<void(CDC*)>& draw,
                                 ScriptedUxTheme* theme)>;

// Every cell (the shared ones and the flat look's own) of every profile of every look.
void ForEachCell(const Visit& visit)
{
    // Popup menu cells read the current look's margins: it is made here, before any scripted styles.
    CKTVisualManager::Current();
    for (const LookKind& kind : kLooks) {
        for (size_t i = 0; i < kind.count; ++i) {
            const LookProfile& profile = kind.profiles[i];
            // Must come first: the scripted theme, the look and the cell rectangles are all made
            // under the screen and colours set here.
            profile.apply();
            // Lives for one profile and stays null without scripted styles. It is declared before
            // the look, so the look is destroyed first and never outlives the theme it was made
            // under.
            std::unique_ptr<ScriptedUxTheme> theme;
            if (profile.scripted) {
                theme = std::make_unique<ScriptedUxTheme>();
                ScriptBlueScheme(*theme);
            }
            // A new look for each profile, so nothing a look remembers from one profile reaches
            // the next.
            const std::unique_ptr<CKTVisualManagerXP> made = kind.make();
            CKTVisualManagerXP& look = *made;
            const std::string prefix = std::string(kind.prefix) + "_" + profile.name + "_";
            for (const LookGalleryCell& cell : LookGalleryCells()) {
                // The callback refers to the look and the cell by reference, so a visitor must
                // call it before returning and may not store it.
                visit(prefix + cell.name, CellRect(cell.size), [&](CDC* dc) { cell.draw(look, dc, CellRect(cell.size)); },
                      theme.get());
            }
            for (const auto& [xpCell, xpDraw] : XpCells()) {
                // plain references: a lambda may not capture structured bindings on every compiler
                const auto& cell = xpCell;
                const auto& draw = xpDraw;
                // Here the painter is the pair's second half; cell.draw is null for these cells.
                visit(prefix + cell.name, CellRect(cell.size), [&](CDC* dc) { draw(look, dc, CellRect(cell.size)); },
                      theme.get());
            }
        }
    }
}

// Gives the tests a common clean-up, as ForEachCell leaves its last profile in force.
class KTDerivedLooksGalleryTest : public ::testing::Test {
protected:
    // Runs also when a fatal assertion ended the test early, so a profile cannot leak into the
    // next test.
    void TearDown() override { themetest::RestoreSystem(); }
};

}  // namespace

// The native look under the scripted styles: the theme parts it draws show
// only the colours the script gives each part, so cells that draw parts are
// pinned by their theme calls (class, part, state, rectangle, DPI, clipping);
// cells that draw none keep their images.
bool IsNativeThemed(const std::string& name, const ScriptedUxTheme* theme)
{
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    // "native_themed96_..." with a theme is true; "o2003_blue96_..." has a theme but the wrong
    // prefix, and "native_plain96_..." has no theme, so both are false.
    return theme != nullptr && name.rfind("native_", 0) == 0;
}

// Writes one call as one line of the golden, such as "name: BUTTON part 1 state 2 (2, 2, 13, 13)
// dpi 96 clipped", where the last word appears for clipped calls only. A change of this wording
// makes all call lines of the golden differ.
std::string CallLine(const std::string& cell, const ThemeDrawCall& call)
{
    return cell + ": " + call.className + " part " + std::to_string(call.part) + " state " +
           std::to_string(call.state) + " (" + std::to_string(call.rect.left) + ", " + std::to_string(call.rect.top) +
           ", " + std::to_string(call.rect.right) + ", " + std::to_string(call.rect.bottom) + ") dpi " +
           std::to_string(call.dpi) + (call.clipped ? " clipped" : "");
}

// Reads a whole text file. A file that cannot be opened gives an empty string and no error, so the
// caller sees it as a golden that differs. Text mode turns Windows line ends into plain newlines,
// which is what the comparison is built with.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Joins the calls of all native themed cells into one text and compares it with a single golden
// file. Cells follow one another in visiting order, so a new cell or profile inserts lines in the
// middle of the golden.
TEST_F(KTDerivedLooksGalleryTest, NativeThemedCellsMakeTheirThemeCalls)
{
    std::string actual;
    ForEachCell([&](const std::string& name, const CRect& rect, const std::function<void(CDC*)>& draw,
                    ScriptedUxTheme* theme) {
        // The other cells are left to CellsMatchTheirGoldens, which compares their images.
        if (!IsNativeThemed(name, theme)) return;
        // One theme object records for all cells of a profile, so the calls of the cell before
        // have to go first.
        theme->draws.clear();
        PixelCanvas canvas(rect.Width(), -rect.Height(), kCellBackground);
        DcOf dc(canvas.dc());
        draw(dc.get());
        // A cell without theme parts still gets a line, so the golden also changes when a cell
        // starts or stops drawing parts. CellsMatchTheirGoldens compares the images of exactly
        // these "none" cells.
        if (theme->draws.empty()) actual += name + ": none\n";
        for (const ThemeDrawCall& call : theme->draws) actual += CallLine(name, call) + "\n";
    });
    const std::string golden = std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/themes/golden/native_themed_calls.txt";
    const std::string expected = ReadText(golden);
    if (actual != expected) {
        const std::string out = marlevo::testkit::TestOutputFolder() + "/native_themed_calls.actual.txt";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the failure message points to it.
        std::ofstream(out) << actual;
        std::istringstream a(actual), e(expected);
        std::string lineA, lineE;
        int line = 1;
        while (std::getline(a, lineA) && std::getline(e, lineE) && lineA == lineE) ++line;
        ADD_FAILURE() << "theme calls differ from " << golden << " at line " << line << ": \"" << lineA
                      << "\" instead of \"" << lineE << "\" (all calls in " << out << ")";
    }
}

// Compares each cell with a PNG named after it, except native cells that turn out to draw theme
// parts. A mismatch does not stop the run, so one run reports all cells that changed.
TEST_F(KTDerivedLooksGalleryTest, CellsMatchTheirGoldens)
{
    ForEachCell([](const std::string& name, const CRect& rect, const std::function<void(CDC*)>& draw,
                   ScriptedUxTheme* theme) {
        if (theme != nullptr) theme->draws.clear();
        PixelCanvas canvas(rect.Width(), -rect.Height(), kCellBackground);
        DcOf dc(canvas.dc());
        // Drawing comes before the decision below, because only the recorded calls tell whether
        // this cell uses theme parts.
        draw(dc.get());
        // A native cell that draws theme parts is pinned by its calls instead.
        if (IsNativeThemed(name, theme) && !theme->draws.empty()) return;
        const std::string golden = std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/themes/golden/" + name + ".png";
        EXPECT_TRUE(MatchesGolden(*marlevo::gdi::BitmapSurface(canvas.bitmap()), golden, kTolerance, name));
    });
}

// Draws the same cells on a canvas that records calls instead of comparing pixels. A marker colour
// handed to GDI by mistake might still paint something plausible, so it is looked for in the
// recorded colours.
TEST_F(KTDerivedLooksGalleryTest, NoSentinelColourReachesTheDc)
{
    ForEachCell([](const std::string& name, const CRect& rect, const std::function<void(CDC*)>& draw,
                   ScriptedUxTheme*) {
        RecordingCanvas canvas(rect.Width(), rect.Height());
        {
            // The DC wrapper ends with this block, before the recorded calls are read.
            DcOf dc(canvas.dc());
            draw(dc.get());
        }
        for (const auto& call : canvas.calls()) {
            // Checks all four colours with each call, whether or not that call uses them, so a
            // marker that was set but not painted with fails too.
            for (COLORREF color : {call.textColor, call.bkColor, call.penColor, call.brushColor}) {
                EXPECT_FALSE(IsSentinel(color)) << name << " " << call.name;
            }
        }
    });
}
