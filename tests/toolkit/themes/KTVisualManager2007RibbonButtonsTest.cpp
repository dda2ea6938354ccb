// The skinned look's ribbon button fill as one table (state combinations x
// element kind x style type: which skin and image each part shows and the
// text colour), and the panels, launch and collapsed-panel buttons, edits,
// galleries, marks and texts, drawn with skins painted in memory
// (SkinFixtures.h). Pixels are compared exactly (tolerance 0).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Look2007TestSupport.h"
#include "SkinFixtures.h"
#include "ThemeTestSupport.h"
#include "platform/afxgdi/Dc.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonButtonsGroup.h"
#include "toolkit/ribbon/KTRibbonCaptionButton.h"
#include "toolkit/ribbon/KTRibbonPanelMenuBar.h"
#include "toolkit/ribbon/KTRibbonQuickAccessToolbar.h"
#include "toolkit/ribbon/KTRibbonRecentFilesList.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonDefaultPanelButton.h"
#include "toolkit/ribbon/elements/KTRibbonEdit.h"
#include "toolkit/ribbon/KTRibbonLaunchButton.h"
#include "toolkit/ribbon/KTRibbonMainPanel.h"
#include "toolkit/ribbon/KTRibbonPaletteIcon.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/themes/KTVisualManager2007.h"

using look2007test::Look2007Test;
using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;
using skintest::FrameColor;
using skintest::MakeImages;
using skintest::MakeSkin;
using themetest::DcOf;

namespace buttons2007test {

// The ground under each drawing, without alpha; Draw adds the opaque byte. A pixel still in this
// colour was not painted.
constexpr uint32_t kBlank = 0x123456u;
// The look's own "no image" number, which also stands for a pixel that belongs to no skin.
constexpr int kNone = CKTVisualManager2007::kNoImage;

// Each skin a test paints gets a number, and frame colours are made from number and frame.
// Numbering starts at 1 so that skin * 100 + frame is at least 100. kPanelQAT must stay last
// because SkinFrameAt searches up to it. Two tests paint a second skin as kPalette + 1 and
// kCheckMark + 1, which are the numbers of kMenuItemBack and kBorderQAT, so the order of these
// entries matters there.
enum SkinId { kGroupMenuFC = 1, kGroupMenuFM, kGroupMenuMC, kGroupMenuMM, kGroupMenuLC, kGroupMenuLM, kGroupS,
              kGroupF, kGroupM, kGroupL, kNormalS, kNormalB, kMenuHC, kMenuHM, kMenuVC, kMenuVM, kDefault,
              kPanelTop, kPanelBottom, kCtxPanelTop, kCtxPanelBottom, kPanelMain, kLaunch, kLaunchIcon, kPush,
              kDefaultIcon, kPalette, kMenuItemBack, kDefaultQAT, kDefaultQATIcon, kDefaultImage, kCheckMark,
              kBorderQAT, kPanelQAT };

// Runs the paint function on a fresh canvas filled with kBlank. The default size has 3600 pixels,
// the count that the "draws nothing" checks expect.
std::unique_ptr<PixelCanvas> Draw(const std::function<void(CDC*)>& paint, int width = 60, int height = 60)
{
    return skintest::Painted(paint, width, height, 0xFF000000u | kBlank);
}

// The skin and frame a pixel shows: skin * 100 + frame, or kNone.
int SkinFrameAt(const PixelCanvas& canvas, int x, int y)
{
    // A reverse lookup by trying up to 34 * 10 colours, so a skin can have ten frames at most
    // here. The match is exact: a pixel blended from two frames, or painted in a plain colour,
    // comes out as kNone. Skin 3 with frame 6 gives 306.
    for (int skin = 1; skin <= kPanelQAT; ++skin)
        for (int frame = 0; frame < 10; ++frame)
            if (canvas.rgb(x, y) == PixelOf(FrameColor(skin, frame))) return skin * 100 + frame;
    return kNone;
}

// Builds the expected value for SkinFrameAt, for example At(kGroupMenuMC, 6) = 306. kNone passes
// through unchanged, so a table row can ask for no image in the frame column.
int At(int skin, int frame) { return frame == kNone ? kNone : skin * 100 + frame; }

// Holds a look of its own whose skins are painted in memory, each frame in one flat colour.
// GoogleTest makes a new fixture for each test, so a test may replace skins and colours freely;
// only static members such as m_nColorStyle outlive it.
class KTVisualManager2007RibbonButtonsTest : public Look2007Test {
protected:
    void SetUp() override
    {
        Look2007Test::SetUp();
        // Set by hand because the skins come from the MakeSkin calls below and not from a style.
        look.m_bStyleLoaded = TRUE;
        const CSize size(8, 8);
        MakeSkin(look.m_ctrlRibbonBtnGroupMenuF[0], kGroupMenuFC, 7, size);
        MakeSkin(look.m_ctrlRibbonBtnGroupMenuF[1], kGroupMenuFM, 7, size);
        MakeSkin(look.m_ctrlRibbonBtnGroupMenuM[0], kGroupMenuMC, 7, size);
        MakeSkin(look.m_ctrlRibbonBtnGroupMenuM[1], kGroupMenuMM, 7, size);
        MakeSkin(look.m_ctrlRibbonBtnGroupMenuL[0], kGroupMenuLC, 7, size);
        MakeSkin(look.m_ctrlRibbonBtnGroupMenuL[1], kGroupMenuLM, 7, size);
        MakeSkin(look.m_ctrlRibbonBtnGroupS, kGroupS, 5, size);
        MakeSkin(look.m_ctrlRibbonBtnGroupF, kGroupF, 5, size);
        MakeSkin(look.m_ctrlRibbonBtnGroupM, kGroupM, 5, size);
        MakeSkin(look.m_ctrlRibbonBtnGroupL, kGroupL, 5, size);
        // The small image is 10 high and the big one 30, which puts the switch between the two at
        // a button height of 15. Other heights here would shift the 15 and 16 high cases of the
        // table.
        MakeSkin(look.m_ctrlRibbonBtnNormal[0], kNormalS, 4, CSize(8, 10));
        MakeSkin(look.m_ctrlRibbonBtnNormal[1], kNormalB, 4, CSize(8, 30));
        MakeSkin(look.m_ctrlRibbonBtnMenuH[0], kMenuHC, 6, size);
        MakeSkin(look.m_ctrlRibbonBtnMenuH[1], kMenuHM, 6, size);
        MakeSkin(look.m_ctrlRibbonBtnMenuV[0], kMenuVC, 6, size);
        MakeSkin(look.m_ctrlRibbonBtnMenuV[1], kMenuVM, 6, size);
        // Sides of 2 pixels on the left and right, so the collapsed panel's test can probe a side
        // column apart from the stretched middle.
        MakeSkin(look.m_ctrlRibbonBtnDefault, kDefault, 4, size, CRect(2, 0, 2, 0));
        // Each text colour is a different grey, so the returned colour alone tells which field was
        // chosen.
        look.m_clrRibbonBtnTextNormal = RGB(1, 1, 1);
        look.m_clrRibbonBtnTextHighlighted = RGB(2, 2, 2);
        look.m_clrRibbonBtnTextDisabled = RGB(3, 3, 3);
        look.m_clrStatusBarTextNormal = RGB(4, 4, 4);
        look.m_clrToolBarTextHighlighted = RGB(5, 5, 5);
    }
    CKTVisualManager2007 look{TRUE};
};

// A button of 40 x 20; a split one has its command part left of x 28.
struct ButtonCase {
    const char* name;
    int styleType;
    // Applied to a newly made button, so a case names only the members that differ from the
    // defaults.
    std::function<void(CKTRibbonButton&)> setUp;
    int command, menu;  // skin * 100 + frame at the command part and at the menu part
    COLORREF result;
};

// The element's rectangle is the same both ways and only the cut differs: at x 28 for a menu part
// on the right, at y 12 for one below. The probes at the centres of the parts are then (14,10) and
// (34,10), or (20,6) and (20,16).
void MakeSplit(CKTRibbonButton& button, BOOL vertical = FALSE)
{
    button.m_rect = CRect(0, 0, 40, 20);
    button.m_rectCommand = vertical ? CRect(0, 0, 40, 12) : CRect(0, 0, 28, 20);
    button.m_rectMenu = vertical ? CRect(0, 12, 40, 20) : CRect(28, 0, 40, 20);
    // Needed along with the rectangles: with it set the table expects the menu V skins, without it
    // the menu H ones.
    button.m_bMenuOnBottom = vertical;
}

// Lights the element and says which part the mouse is on. Passing FALSE twice gives an element
// that is hot while neither part is, a state with frames of its own in the table.
void Hover(CKTRibbonButton& button, BOOL command, BOOL menu)
{
    button.m_bIsHighlighted = TRUE;
    button.m_bCommandAreaHighlighted = command;
    button.m_bMenuAreaHighlighted = menu;
}


// Each row paints one button in one state and checks three results: the frame under the command
// part, the frame under the menu part and the returned text colour. Buttons drawn with separate
// command and menu skins return COLORREF(-1); the others return one of the text colours.
TEST_F(KTVisualManager2007RibbonButtonsTest, FillRibbonButtonTable)
{
    const COLORREF normal = RGB(1, 1, 1), lit = RGB(2, 2, 2), disabled = RGB(3, 3, 3), none = COLORREF(-1);
    // Positions are 1 alone, 2 first, 3 last and 4 in the middle. Command frames in type 20: 0
    // rest, 2 pressed, 3 checked, 4 checked and hot, 5 disabled, 6 lit while the mouse is not on
    // this part. Menu frames: 0 rest, 1 hot, 3 dropped down, 4 disabled, 5 lit elsewhere. Type 11
    // has no such "elsewhere" frames: hovering one part shows frame 1 on both.
    auto grouped = [](int position, std::function<void(CKTRibbonButton&)> more) {
        // The inner lambda captures by value because it is returned and runs later from the table,
        // when the parameters of the outer one are gone.
        return [position, more](CKTRibbonButton& b) {
            MakeSplit(b);
            b.m_nGroupPosition = position;
            more(b);
        };
    };
    // Only m_rect is set, so the menu rectangle stays empty and the button counts as having no
    // menu part. Frames are 0 at rest or disabled, 1 hot, 2 pressed and hot, 3 checked, 4 checked
    // and hot. The text is the highlighted colour even at rest, because a grouped button always
    // has a background.
    auto plainGroup = [](int position, std::function<void(CKTRibbonButton&)> more) {
        return [position, more](CKTRibbonButton& b) {
            b.m_rect = CRect(0, 0, 40, 20);
            b.m_nGroupPosition = position;
            more(b);
        };
    };
    // Command frames in type 20: 0 hot, 1 pressed, 2 checked, 3 checked with the mouse on the
    // button, 5 when the button is lit through focus, drop-down or the other part. Menu frames: 0
    // hot, 2 checked or dropped down, 4 when focused, pressed or lit through the command part. At
    // rest and when disabled no skin is drawn, and the text colour comes back instead of -1.
    auto split = [](BOOL vertical, std::function<void(CKTRibbonButton&)> more) {
        return [vertical, more](CKTRibbonButton& b) {
            MakeSplit(b, vertical);
            more(b);
        };
    };
    // Frames are 0 hot, 1 pressed and hot, 2 checked, 3 checked and hot. Pressed without the mouse
    // over it paints nothing. The height picks the skin: 15 is not above 1.5 * 10 and stays small,
    // 16 goes to the big one. The compact grouped row falls under the same rule, its height of 20
    // giving the big skin.
    auto plain = [](int height, std::function<void(CKTRibbonButton&)> more) {
        return [height, more](CKTRibbonButton& b) {
            b.m_rect = CRect(0, 0, 40, height);
            more(b);
        };
    };
    auto nothing = [](CKTRibbonButton&) {};
    // Type 20 and type 11 stand for the two branches of the fill. Rows that set two states at once
    // pin down which one wins: focus over disabled, disabled over checked.
    const ButtonCase cases[] = {
        // Grouped split buttons, style type 20.
        {"middle, menu part hot, unchecked", 20, grouped(4, [](auto& b) { Hover(b, FALSE, TRUE); }),
         At(kGroupMenuMC, 6), At(kGroupMenuMM, 1), none},
        {"alone: first command, last menu", 20, grouped(1, [](auto&) {}), At(kGroupMenuFC, 0), At(kGroupMenuLM, 0),
         none},
        {"first", 20, grouped(2, [](auto&) {}), At(kGroupMenuFC, 0), At(kGroupMenuFM, 0), none},
        {"last", 20, grouped(3, [](auto&) {}), At(kGroupMenuLC, 0), At(kGroupMenuLM, 0), none},
        {"disabled and checked", 20, grouped(4, [](auto& b) { b.m_bIsDisabled = b.m_bIsChecked = TRUE; }),
         At(kGroupMenuMC, 5), At(kGroupMenuMM, 4), none},
        {"disabled and focused: focused is never disabled", 20,
         grouped(4, [](auto& b) { b.m_bIsDisabled = b.m_bIsFocused = TRUE; }), At(kGroupMenuMC, 6),
         At(kGroupMenuMM, 5), none},
        {"dropped down and checked", 20, grouped(4, [](auto& b) { b.m_bIsDroppedDown = b.m_bIsChecked = TRUE; }),
         At(kGroupMenuMC, 3), At(kGroupMenuMM, 3), none},
        {"dropped down", 20, grouped(4, [](auto& b) { b.m_bIsDroppedDown = TRUE; }), At(kGroupMenuMC, 6),
         At(kGroupMenuMM, 3), none},
        {"command part pressed", 20, grouped(4, [](auto& b) { Hover(b, TRUE, FALSE); b.m_bIsPressed = TRUE; }),
         At(kGroupMenuMC, 2), At(kGroupMenuMM, 5), none},
        {"command part hot, checked", 20, grouped(4, [](auto& b) { Hover(b, TRUE, FALSE); b.m_bIsChecked = TRUE; }),
         At(kGroupMenuMC, 4), At(kGroupMenuMM, 5), none},
        {"menu part hot, checked", 20, grouped(4, [](auto& b) { Hover(b, FALSE, TRUE); b.m_bIsChecked = TRUE; }),
         At(kGroupMenuMC, 3), At(kGroupMenuMM, 1), none},
        {"checked", 20, grouped(4, [](auto& b) { b.m_bIsChecked = TRUE; }), At(kGroupMenuMC, 3),
         At(kGroupMenuMM, 0), none},
        {"checked and hot on neither part", 20, grouped(4, [](auto& b) { Hover(b, FALSE, FALSE); b.m_bIsChecked = TRUE; }),
         At(kGroupMenuMC, 3), At(kGroupMenuMM, 5), none},
        {"menu mode keeps a checkable element checked", 20,
         grouped(4, [](auto& b) { b.m_bOnMenuModePanel = b.m_bIsChecked = TRUE; }), At(kGroupMenuMC, 3),
         At(kGroupMenuMM, 0), none},
        {"menu mode drops the check of a plain one", 20,
         grouped(4, [](auto& b) { b.m_bOnMenuModePanel = b.m_bIsChecked = TRUE; b.m_bCheckable = FALSE; }),
         At(kGroupMenuMC, 0), At(kGroupMenuMM, 0), none},
        // Grouped split buttons, style type 11.
        {"type 11 disabled", 11, grouped(4, [](auto& b) { b.m_bIsDisabled = b.m_bIsChecked = TRUE; }),
         At(kGroupMenuMC, 0), At(kGroupMenuMM, 0), none},
        {"type 11 dropped down", 11, grouped(4, [](auto& b) { b.m_bIsDroppedDown = TRUE; }), At(kGroupMenuMC, 0),
         At(kGroupMenuMM, 3), none},
        {"type 11 command pressed", 11, grouped(4, [](auto& b) { Hover(b, TRUE, FALSE); b.m_bIsPressed = TRUE; }),
         At(kGroupMenuMC, 2), At(kGroupMenuMM, 1), none},
        {"type 11 menu pressed, checked", 11,
         grouped(4, [](auto& b) { Hover(b, FALSE, TRUE); b.m_bIsPressed = b.m_bIsChecked = TRUE; }),
         At(kGroupMenuMC, 3), At(kGroupMenuMM, 0), none},
        {"type 11 hot, checked", 11, grouped(4, [](auto& b) { Hover(b, FALSE, TRUE); b.m_bIsChecked = TRUE; }),
         At(kGroupMenuMC, 4), At(kGroupMenuMM, 1), none},
        {"type 11 hot", 11, grouped(4, [](auto& b) { Hover(b, TRUE, FALSE); }), At(kGroupMenuMC, 1),
         At(kGroupMenuMM, 1), none},
        // Grouped buttons without a menu part.
        {"grouped alone", 20, plainGroup(1, [](auto&) {}), At(kGroupS, 0), At(kGroupS, 0), lit},
        {"grouped first, hot", 20, plainGroup(2, [](auto& b) { b.m_bIsHighlighted = TRUE; }), At(kGroupF, 1),
         At(kGroupF, 1), lit},
        {"grouped last, pressed and hot", 20, plainGroup(3, [](auto& b) { b.m_bIsHighlighted = b.m_bIsPressed = TRUE; }),
         At(kGroupL, 2), At(kGroupL, 2), lit},
        {"grouped middle, hot and checked", 20,
         plainGroup(5, [](auto& b) { b.m_bIsHighlighted = b.m_bIsChecked = TRUE; }), At(kGroupM, 4), At(kGroupM, 4),
         lit},
        {"grouped middle, checked", 20, plainGroup(5, [](auto& b) { b.m_bIsChecked = TRUE; }), At(kGroupM, 3),
         At(kGroupM, 3), lit},
        {"grouped, disabled", 20, plainGroup(5, [](auto& b) { b.m_bIsDisabled = b.m_bIsChecked = TRUE; }),
         At(kGroupM, 0), At(kGroupM, 0), disabled},
        {"compact elements count as not grouped", 20,
         plainGroup(5, [](auto& b) { b.m_bCompactMode = TRUE; b.m_bIsChecked = TRUE; }), At(kNormalB, 2),
         At(kNormalB, 2), lit},
        // Split buttons, style type 20.
        {"split dropped down", 20, split(FALSE, [](auto& b) { b.m_bIsDroppedDown = TRUE; }), At(kMenuHC, 5),
         At(kMenuHM, 2), none},
        {"split at rest", 20, split(FALSE, [](auto&) {}), kNone, kNone, normal},
        {"split checked", 20, split(FALSE, [](auto& b) { b.m_bIsChecked = TRUE; }), At(kMenuHC, 2), At(kMenuHM, 2),
         none},
        {"split focused", 20, split(FALSE, [](auto& b) { b.m_bIsFocused = TRUE; }), At(kMenuHC, 5), At(kMenuHM, 4),
         none},
        {"split command pressed", 20, split(FALSE, [](auto& b) { Hover(b, TRUE, FALSE); b.m_bIsPressed = TRUE; }),
         At(kMenuHC, 1), At(kMenuHM, 4), none},
        {"split menu pressed, checked", 20,
         split(FALSE, [](auto& b) { Hover(b, FALSE, TRUE); b.m_bIsPressed = b.m_bIsChecked = TRUE; }),
         At(kMenuHC, 3), At(kMenuHM, 4), none},
        {"split menu hot", 20, split(FALSE, [](auto& b) { Hover(b, FALSE, TRUE); }), At(kMenuHC, 5), At(kMenuHM, 0),
         none},
        {"split command hot", 20, split(FALSE, [](auto& b) { Hover(b, TRUE, FALSE); }), At(kMenuHC, 0),
         At(kMenuHM, 4), none},
        {"vertical split command hot, checked", 20,
         split(TRUE, [](auto& b) { Hover(b, TRUE, FALSE); b.m_bIsChecked = TRUE; }), At(kMenuVC, 3), At(kMenuVM, 4),
         none},
        {"split disabled", 20, split(FALSE, [](auto& b) { b.m_bIsDisabled = b.m_bIsChecked = TRUE; }), kNone, kNone,
         disabled},
        // Split buttons, style type 11.
        {"type 11 split dropped down", 11, split(FALSE, [](auto& b) { b.m_bIsDroppedDown = TRUE; }), At(kMenuHC, 2),
         At(kMenuHM, 2), none},
        {"type 11 split command pressed", 11,
         split(FALSE, [](auto& b) { Hover(b, TRUE, FALSE); b.m_bIsPressed = TRUE; }), At(kMenuHC, 1),
         At(kMenuHM, 0), none},
        {"type 11 split hot, checked", 11, split(TRUE, [](auto& b) { Hover(b, FALSE, TRUE); b.m_bIsChecked = TRUE; }),
         At(kMenuVC, 3), At(kMenuVM, 3), none},
        {"type 11 split hot", 11, split(FALSE, [](auto& b) { Hover(b, TRUE, FALSE); }), At(kMenuHC, 0),
         At(kMenuHM, 0), none},
        {"type 11 split checked", 11, split(FALSE, [](auto& b) { b.m_bIsChecked = TRUE; }), At(kMenuHC, 2),
         At(kMenuHM, 2), none},
        // Plain buttons: the big skin above 1.5 small images (small image 10 high).
        {"plain at rest", 20, plain(20, nothing), kNone, kNone, normal},
        {"plain hot, 15 high: small", 20, plain(15, [](auto& b) { b.m_bIsHighlighted = TRUE; }), At(kNormalS, 0),
         At(kNormalS, 0), lit},
        {"plain hot, 16 high: big", 20, plain(16, [](auto& b) { b.m_bIsHighlighted = TRUE; }), At(kNormalB, 0),
         At(kNormalB, 0), lit},
        {"plain pressed and hot", 20, plain(20, [](auto& b) { b.m_bIsHighlighted = b.m_bIsPressed = TRUE; }),
         At(kNormalB, 1), At(kNormalB, 1), lit},
        {"plain hot and checked", 20, plain(12, [](auto& b) { b.m_bIsHighlighted = b.m_bIsChecked = TRUE; }),
         At(kNormalS, 3), At(kNormalS, 3), lit},
        {"plain checked", 20, plain(12, [](auto& b) { b.m_bIsChecked = TRUE; }), At(kNormalS, 2), At(kNormalS, 2),
         lit},
        {"plain disabled", 20, plain(12, [](auto& b) { b.m_bIsDisabled = b.m_bIsHighlighted = TRUE; }), kNone, kNone,
         disabled},
        {"plain pressed outside the mouse", 20, plain(12, [](auto& b) { b.m_bIsPressed = TRUE; }), kNone, kNone,
         normal},
        {"plain on the status bar", 20, plain(12, [](auto& b) { b.m_bOnStatusBar = TRUE; }), kNone, kNone,
         RGB(4, 4, 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        look.m_nStyleType = c.styleType;
        // A new button for each row, so no state flag carries over from the one before.
        CKTRibbonButton button;
        c.setUp(button);
        // Zero is not an expected result in any row, so a fill that returned it would be noticed.
        COLORREF result = 0;
        const auto canvas = Draw([&](CDC* dc) { result = look.FillRibbonButton(dc, &button); });
        // Buttons without parts are probed at (20,5) and (5,5). Both points lie inside the lowest
        // button in the table, which is 12 high, and they expect the same frame.
        const CPoint commandProbe = button.m_rectCommand.IsRectEmpty() ? CPoint(20, 5) : button.m_rectCommand.CenterPoint();
        const CPoint menuProbe = button.m_rectMenu.IsRectEmpty() ? CPoint(5, 5) : button.m_rectMenu.CenterPoint();
        EXPECT_EQ(SkinFrameAt(*canvas, commandProbe.x, commandProbe.y), c.command);
        EXPECT_EQ(SkinFrameAt(*canvas, menuProbe.x, menuProbe.y), c.menu);
        EXPECT_EQ(result, c.result);
    }
}

// The panel's collapsed button takes its frames from one skin: 0 normal, 1 hot, 2 pressed and hot
// or dropped down, 3 focused. Its text colour is the toolbar's highlighted one in each case.
TEST_F(KTVisualManager2007RibbonButtonsTest, CollapsedPanelDefaultButton)
{
    const struct {
        const char* name;
        BOOL pressed, hot, checked, focused, dropped;
        int image;
    } cases[] = {
        {"normal", FALSE, FALSE, FALSE, FALSE, FALSE, 0}, {"hot", FALSE, TRUE, FALSE, FALSE, FALSE, 1},
        {"pressed and hot", TRUE, TRUE, FALSE, FALSE, FALSE, 2}, {"pressed", TRUE, FALSE, FALSE, FALSE, FALSE, 0},
        {"focused: image 3 with four images", FALSE, FALSE, FALSE, TRUE, FALSE, 3},
        {"dropped down counts as checked", FALSE, FALSE, FALSE, FALSE, TRUE, 2},
    };
    CKTRibbonPanel panel("Tools");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CKTRibbonDefaultPanelButton button(&panel);
        button.m_rect = CRect(2, 2, 50, 58);
        // As with ordinary buttons, pressed counts only while the mouse is on the button: pressed
        // alone expects frame 0.
        button.m_bIsPressed = c.pressed;
        button.m_bIsHighlighted = c.hot;
        button.m_bIsChecked = c.checked;
        button.m_bIsFocused = c.focused;
        button.m_bIsDroppedDown = c.dropped;
        COLORREF result = 0;
        const auto canvas = Draw([&](CDC* dc) { result = look.FillRibbonButton(dc, &button); });
        EXPECT_EQ(SkinFrameAt(*canvas, 26, 30), At(kDefault, c.image));
        // Column 2 is the button's first column, inside the 2 pixel side, so it shows that the
        // side is drawn from the same frame as the middle.
        EXPECT_EQ(SkinFrameAt(*canvas, 2, 30), At(kDefault, c.image)) << "the left side at its own width";
        EXPECT_EQ(result, RGB(5, 5, 5));
    }
    // Six different buttons were drawn, all 56 high with the same skin, so they must have shared
    // one cache entry.
    EXPECT_EQ(look.m_cacheRibbonBtnDefault.GetCount(), 1) << "keyed on the skin width and the element height";
    // Three images only: a focused button stays on its hot image.
    MakeSkin(look.m_ctrlRibbonBtnDefault, kDefault, 3, CSize(8, 8), CRect(2, 0, 2, 0));
    // The new skin has the same width and the button the same height, so the key is the same.
    // Without clearing, the entry made from the four-image skin would be found and used.
    look.m_cacheRibbonBtnDefault.Clear();
    CKTRibbonDefaultPanelButton focused(&panel);
    focused.m_rect = CRect(2, 2, 50, 58);
    focused.m_bIsFocused = TRUE;
    const auto canvas = Draw([&](CDC* dc) { look.FillRibbonButton(dc, &focused); });
    // Frame 3 no longer exists in this skin, so the focus shows as frame 1.
    EXPECT_EQ(SkinFrameAt(*canvas, 26, 30), At(kDefault, 1));
}

TEST_F(KTVisualManager2007RibbonButtonsTest, EditFillBorderAndColours)
{
    // Fills use the red channel and borders the green one, with a step for each state, so a probed
    // pixel tells both the part and the state that was chosen.
    look.m_clrRibbonEdit = RGB(10, 0, 0);
    look.m_clrRibbonEditHighlighted = RGB(20, 0, 0);
    look.m_clrRibbonEditDisabled = RGB(30, 0, 0);
    look.m_clrRibbonEditBorder = RGB(0, 10, 0);
    look.m_clrRibbonEditBorderHighlighted = RGB(0, 20, 0);
    look.m_clrRibbonEditBorderPressed = RGB(0, 30, 0);
    look.m_clrRibbonEditBorderDisabled = RGB(0, 40, 0);
    const struct {
        const char* name;
        // Disabled wins over hot. A dropped-down box combines the highlighted fill with the
        // pressed border, so fill and border are decided separately.
        BOOL hot, disabled, dropped, focused;
        COLORREF fill, border;
    } cases[] = {
        {"normal", FALSE, FALSE, FALSE, FALSE, RGB(10, 0, 0), RGB(0, 10, 0)},
        {"hot", TRUE, FALSE, FALSE, FALSE, RGB(20, 0, 0), RGB(0, 20, 0)},
        {"focused", FALSE, FALSE, FALSE, TRUE, RGB(20, 0, 0), RGB(0, 20, 0)},
        {"dropped down", FALSE, FALSE, TRUE, FALSE, RGB(20, 0, 0), RGB(0, 30, 0)},
        {"disabled", TRUE, TRUE, FALSE, FALSE, RGB(30, 0, 0), RGB(0, 40, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CKTRibbonEdit edit;
        edit.m_rect = CRect(0, 0, 50, 20);
        // The label takes columns 0 to 19 and the box 20 to 49. Only the box may be painted.
        edit.m_rectEdit = CRect(20, 0, 50, 20);
        edit.m_bIsHighlighted = c.hot;
        edit.m_bIsDisabled = c.disabled;
        edit.m_bIsDroppedDown = c.dropped;
        edit.m_bIsFocused = c.focused;
        const auto canvas = Draw([&](CDC* dc) {
            // An edit returns -1 in each state, also when disabled: the fill chooses no text
            // colour for it.
            EXPECT_EQ(look.FillRibbonButton(dc, &edit), COLORREF(-1));
            look.DrawRibbonButtonBorder(dc, &edit);
        });
        EXPECT_EQ(canvas->rgb(35, 10), PixelOf(c.fill));
        EXPECT_EQ(canvas->rgb(20, 10), PixelOf(c.border));
        // The top right corner shows that the frame runs round the whole box and not only down its
        // left side.
        EXPECT_EQ(canvas->rgb(49, 0), PixelOf(c.border));
        EXPECT_EQ(canvas->rgb(10, 10), 0x123456u) << "the label stays unfilled";
    }
}

// A hot edit whose window is read-only keeps the normal fill: the highlight
// only whitens a box that can be typed in.
TEST_F(KTVisualManager2007RibbonButtonsTest, AHotEditWithAReadOnlyWindowKeepsTheNormalFill)
{
    look.m_clrRibbonEdit = RGB(10, 0, 0);
    look.m_clrRibbonEditHighlighted = RGB(20, 0, 0);
    CWnd host;
    // A hidden popup serves as parent, since the edit needs a real window before its read-only
    // state can matter.
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "Host", WS_POPUP, CRect(0, 0, 100, 40), nullptr, 0));
    // The editable pass is the control: it shows that having a window does not by itself stop the
    // highlighted fill.
    for (const BOOL readOnly : {FALSE, TRUE}) {
        SCOPED_TRACE(readOnly ? "read-only" : "editable");
        CKTRibbonEdit edit;
        edit.m_bReadOnly = readOnly;
        edit.m_rect = CRect(0, 0, 50, 20);
        edit.m_rectEdit = CRect(20, 0, 50, 20);
        edit.m_bIsHighlighted = TRUE;
        // Checked with ASSERT because without a window the read-only pass would not test what it
        // is meant to.
        ASSERT_NE(edit.CreateEdit(&host, WS_CHILD), nullptr);
        const auto canvas = Draw([&](CDC* dc) { look.FillRibbonButton(dc, &edit); });
        EXPECT_EQ(canvas->rgb(35, 10), PixelOf(readOnly ? RGB(10, 0, 0) : RGB(20, 0, 0)));
    }
    host.DestroyWindow();
}

TEST_F(KTVisualManager2007RibbonButtonsTest, PanelBackgroundsAndCaptions)
{
    // Side widths of 3 keep the probes at x 25 in the stretched middle of these 12 pixel skins.
    MakeSkin(look.m_ctrlRibbonPanelBackTop, kPanelTop, 2, CSize(12, 12), CRect(3, 0, 3, 0));
    MakeSkin(look.m_ctrlRibbonPanelBackBottom, kPanelBottom, 2, CSize(12, 12), CRect(3, 0, 3, 0));
    MakeSkin(look.m_ctrlRibbonContextPanelBackTop, kCtxPanelTop, 2, CSize(12, 12), CRect(3, 0, 3, 0));
    MakeSkin(look.m_ctrlRibbonContextPanelBackBottom, kCtxPanelBottom, 2, CSize(12, 12), CRect(3, 0, 3, 0));
    MakeSkin(look.m_ctrlRibbonPanelMain, kPanelMain, 1, CSize(12, 12), CRect(4, 4, 4, 4));
    look.m_clrRibbonPanelText = RGB(1, 0, 0);
    look.m_clrRibbonPanelTextHighlighted = RGB(2, 0, 0);
    look.m_clrRibbonContextPanelText = RGB(3, 0, 0);
    look.m_clrRibbonContextPanelTextHighlighted = RGB(4, 0, 0);
    CKTRibbonCategory context;
    // A context colour other than zero is what makes a panel in this category use the context
    // skins and text colours.
    context.m_nContextColor = 3;
    // A panel takes the scenic look from its category's bar.
    CKTRibbonBar scenicBar;
    scenicBar.SetScenicLook(TRUE);
    CKTRibbonCategory scenicCategory(&scenicBar);
    const struct {
        const char* name;
        // Runs after the caption rectangle is set, so the "empty caption" case can take it away
        // again. The lambdas capture the two categories by reference, which is fine as both live
        // until the end of the test.
        std::function<void(CKTRibbonPanel&)> setUp;
        int top, bottom;  // skin * 100 + frame at y 10 and y 50
        COLORREF text;
    } cases[] = {
        {"plain", [](auto&) {}, At(kPanelTop, 0), At(kPanelBottom, 0), RGB(1, 0, 0)},
        {"highlighted", [](auto& p) { p.m_bIsHighlighted = TRUE; }, At(kPanelTop, 1), At(kPanelBottom, 1),
         RGB(2, 0, 0)},
        {"context", [&](auto& p) { p.m_pParentCategory = &context; }, At(kCtxPanelTop, 0), At(kCtxPanelBottom, 0),
         RGB(3, 0, 0)},
        {"context highlighted", [&](auto& p) { p.m_pParentCategory = &context; p.m_bIsHighlighted = TRUE; },
         At(kCtxPanelTop, 1), At(kCtxPanelBottom, 1), RGB(4, 0, 0)},
        {"collapsed", [](auto& p) { p.GetDefaultButton()->SetRect(CRect(0, 0, 10, 10)); }, kNone, kNone,
         RGB(1, 0, 0)},
        {"empty caption", [](auto& p) { p.m_rectCaption = CRect(); }, kNone, kNone, RGB(1, 0, 0)},
        {"scenic: nothing but the separator", [&](auto& p) { p.m_pParentCategory = &scenicCategory; }, kNone, kNone, RGB(1, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CKTRibbonPanel panel("Tools");
        panel.m_rectCaption = CRect(0, 40, 50, 56);
        c.setUp(panel);
        // Made anew for each case and not const, because DrawRibbonPanel takes the rectangle by
        // reference and may change it, as the application menu's panel does below.
        CRect rect(0, 0, 50, 56);
        COLORREF text = 0;
        const auto canvas = Draw([&](CDC* dc) { text = look.DrawRibbonPanel(dc, &panel, rect); });
        // The caption starts at y 40, so rows 10 and 39 belong to the top skin and row 50 to the
        // bottom one. A collapsed panel, an empty caption and the scenic look show neither.
        EXPECT_EQ(SkinFrameAt(*canvas, 25, 10), c.top);
        EXPECT_EQ(SkinFrameAt(*canvas, 25, 50), c.bottom);
        EXPECT_EQ(SkinFrameAt(*canvas, 25, 39), c.top) << "the top part ends where the caption begins";
        EXPECT_EQ(text, c.text);
    }
    // Without a bottom skin the top one covers the whole panel; an unloaded top skin draws nothing.
    look.m_ctrlRibbonPanelBackBottom.CleanUp();
    CKTRibbonPanel panel("Tools");
    panel.m_rectCaption = CRect(0, 40, 50, 56);
    CRect rect(0, 0, 50, 56);
    auto canvas = Draw([&](CDC* dc) { look.DrawRibbonPanel(dc, &panel, rect); });
    // The same row that showed the bottom skin in the table now shows the top one.
    EXPECT_EQ(SkinFrameAt(*canvas, 25, 50), At(kPanelTop, 0));
    look.m_ctrlRibbonPanelBackTop.CleanUp();
    canvas = Draw([&](CDC* dc) { look.DrawRibbonPanel(dc, &panel, rect); });
    // With the bottom skin already gone, unloading the top one as well must leave all 3600 pixels
    // blank.
    EXPECT_EQ(canvas->count(0x123456u), 60 * 60);
    // The application menu's panel: inflated by the menu border, or the main back's side when scenic.
    CKTRibbonMainPanel main;
    for (const BOOL scenic : {FALSE, TRUE}) {
        main.m_pParentCategory = scenic ? &scenicCategory : nullptr;
        CRect area(10, 10, 40, 40);
        canvas = Draw([&](CDC* dc) { look.DrawRibbonPanel(dc, &main, area); });
        // The scenic growth is the side width of 4 given to m_ctrlRibbonPanelMain above, so the
        // area 10 to 40 becomes 6 to 44.
        const int grow = scenic ? 4 : look.GetMenuBorderSize();
        // The growth reaches the caller through the rectangle, which is also where the next probe
        // is taken: the corner of the grown area has to show the main panel's skin.
        EXPECT_EQ(area, CRect(10 - grow, 10 - grow, 40 + grow, 40 + grow));
        EXPECT_EQ(SkinFrameAt(*canvas, area.left, area.top), At(kPanelMain, 0));
    }
    // In menu mode it fills its frame with the backstage area.
    main.m_bMenuMode = TRUE;
    main.m_rectMenuModeFrame = CRect(5, 5, 30, 30);
    // Equal gradient ends make the area flat, so one probe is enough.
    look.m_clrToolbarGradientDark = look.m_clrToolbarGradientLight = RGB(9, 9, 9);
    CRect area(10, 10, 40, 40);
    canvas = Draw([&](CDC* dc) { EXPECT_EQ(look.DrawRibbonPanel(dc, &main, area), RGB(1, 0, 0)); });
    EXPECT_EQ(area, CRect(5, 5, 30, 30));
    EXPECT_EQ(canvas->rgb(10, 10), PixelOf(RGB(9, 9, 9)));
}

// Finds the text rectangle from the pixels the text leaves, since the method does not report it.
TEST_F(KTVisualManager2007RibbonButtonsTest, PanelCaptionRectangle)
{
    look.m_clrRibbonPanelCaptionText = RGB(200, 0, 0);
    look.m_clrRibbonPanelCaptionTextHighlighted = RGB(0, 200, 0);
    const struct {
        const char* name;
        UINT launchId;
        CRect rect;
        COLORREF color;
        BOOL highlighted;
    } cases[] = {
        {"without a launcher, odd width", 0, CRect(0, 0, 41, 20), RGB(200, 0, 0), FALSE},
        {"without a launcher, even width", 0, CRect(0, 0, 42, 20), RGB(200, 0, 0), FALSE},
        {"with a launcher", 7, CRect(0, 0, 60, 20), RGB(0, 200, 0), TRUE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The name is far wider than any of the rectangles, so the text has to be limited by them
        // and its painted bounds show the limits.
        CKTRibbonPanel panel("WWWWWWWWWWWWWWWWWWWWWWWWWWWW");
        panel.m_bIsHighlighted = c.highlighted;
        panel.GetLaunchButton()->m_nID = c.launchId;
        // The launcher gets a rectangle in all the cases, so only its id decides whether the
        // caption makes room for it.
        panel.GetLaunchButton()->SetRect(CRect(40, 0, 60, 20));
        CRect rect = c.rect;
        const auto canvas = Draw([&](CDC* dc) { look.DrawRibbonPanelCaption(dc, &panel, rect); });
        const RECT text = canvas->boundsExcept(0x123456u);
        // With nothing painted, the bounds would say nothing about the limits below.
        ASSERT_LT(text.left, text.right);
        // The text rectangle: deflated by 1, the even width less 1, moved left with a launcher, up by 1.
        const int right = c.launchId != 0 ? 40 - 1 - 1 : c.rect.right - 1 - (c.rect.Width() % 2 == 0 ? 1 : 0);
        // For the three cases the right limit comes to 41 - 1 = 40, 42 - 1 - 1 = 40 and 40 - 1 - 1
        // = 38. With a launcher the left limit is 0 instead of 1, because the whole rectangle
        // moves one pixel left.
        const int left = c.launchId != 0 ? 0 : 1;
        EXPECT_GE(text.left, left);
        EXPECT_LE(text.right, right);
        // One pixel in the exact colour is enough, as smoothed edges of letters may come out in
        // other shades.
        EXPECT_GT(canvas->count(PixelOf(c.color)), 0);
    }
    // An empty name draws nothing; the application menu's panel never has a caption.
    CKTRibbonPanel empty("");
    CRect rect(0, 0, 40, 20);
    EXPECT_EQ(Draw([&](CDC* dc) { look.DrawRibbonPanelCaption(dc, &empty, rect); })->count(0x123456u), 3600);
    CKTRibbonMainPanel main;
    main.m_strName = "Menu";
    EXPECT_EQ(Draw([&](CDC* dc) { look.DrawRibbonPanelCaption(dc, &main, rect); })->count(0x123456u), 3600);
}

// One image index serves both the button's skin and the icon on it, and each case is drawn in both
// style types.
TEST_F(KTVisualManager2007RibbonButtonsTest, LaunchButtonImagesAndIcons)
{
    MakeSkin(look.m_ctrlRibbonBtnLaunch, kLaunch, 4, CSize(8, 8));
    const struct {
        const char* name;
        // Image 3 is used for a disabled launcher only if there are four icons. With three, both
        // the skin and the icon go back to 0, although the skin itself has a fourth image.
        int icons;
        BOOL disabled, pressed, hot, focused;
        int image;
    } cases[] = {
        {"normal", 4, FALSE, FALSE, FALSE, FALSE, 0}, {"hot", 4, FALSE, FALSE, TRUE, FALSE, 1},
        {"focused", 4, FALSE, FALSE, FALSE, TRUE, 1}, {"pressed", 4, FALSE, TRUE, FALSE, FALSE, 0},
        {"pressed and hot", 4, FALSE, TRUE, TRUE, FALSE, 2}, {"disabled with four icons", 4, TRUE, FALSE, TRUE, FALSE, 3},
        {"disabled with three icons", 3, TRUE, FALSE, TRUE, FALSE, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled anew for each case because the number of icons is part of what is tested.
        MakeImages(look.m_RibbonBtnLaunchIcon, kLaunchIcon, c.icons, CSize(4, 4));
        CKTRibbonLaunchButton launch;
        launch.m_rect = CRect(10, 10, 30, 30);
        launch.m_bIsDisabled = c.disabled;
        launch.m_bIsPressed = c.pressed;
        launch.m_bIsHighlighted = c.hot;
        launch.m_bIsFocused = c.focused;
        for (const int type : {20, 11}) {
            look.m_nStyleType = type;
            const auto canvas = Draw([&](CDC* dc) { look.DrawRibbonLaunchButton(dc, &launch, nullptr); });
            // (12,12) lies in the button but outside the 4 pixel icon at its centre, so it shows
            // the skin.
            EXPECT_EQ(SkinFrameAt(*canvas, 12, 12), At(kLaunch, c.image));
            EXPECT_EQ(SkinFrameAt(*canvas, 29, 29), type >= 20 ? kNone : At(kLaunch, c.image))
                << "type 20 ends one pixel earlier";
            // Type 20 covers 10 to 28 and type 11 covers 10 to 29, so the centre moves from 20 to
            // 19.
            const int centre = type >= 20 ? 19 : 20;
            EXPECT_EQ(SkinFrameAt(*canvas, centre, centre), At(kLaunchIcon, c.image)) << "the icon of the same index";
        }
    }
}

TEST_F(KTVisualManager2007RibbonButtonsTest, GalleryIconsFrameAndTexts)
{
    // The gallery icon's kind is the index into this array. Only 0 and 2 are drawn here, so the
    // middle skin is left out.
    MakeSkin(look.m_ctrlRibbonBtnPalette[0], kPalette, 4, CSize(8, 8));
    MakeSkin(look.m_ctrlRibbonBtnPalette[2], kPalette + 1, 4, CSize(8, 8));
    const struct {
        int kind;
        // Disabled wins over pressed and hot, giving image 3. Pressed without the mouse stays at
        // image 0.
        BOOL disabled, pressed, hot;
        int skin, image;
    } cases[] = {{0, FALSE, FALSE, FALSE, kPalette, 0}, {0, FALSE, FALSE, TRUE, kPalette, 1},
                 {0, FALSE, TRUE, TRUE, kPalette, 2},   {0, FALSE, TRUE, FALSE, kPalette, 0},
                 {2, TRUE, TRUE, TRUE, kPalette + 1, 3}};
    for (const auto& c : cases) {
        CKTRibbonPaletteIcon icon;
        icon.m_nKind = c.kind;
        icon.m_rect = CRect(0, 0, 16, 16);
        icon.m_bIsDisabled = c.disabled;
        icon.m_bIsPressed = c.pressed;
        icon.m_bIsHighlighted = c.hot;
        EXPECT_EQ(SkinFrameAt(*Draw([&](CDC* dc) { look.DrawRibbonPaletteIcon(dc, &icon); }), 8, 8),
                  At(c.skin, c.image));
    }
    look.m_clrRibbonEdit = RGB(50, 0, 0);
    look.m_clrRibbonEditBorder = RGB(0, 50, 0);
    // The frame is 30 wide but its right edge is drawn in column 24, with the box's fill inside
    // it; what lies beyond, such as column 26, stays blank.
    const auto frame = Draw([&](CDC* dc) { look.DrawRibbonPaletteButtonBorder(dc, nullptr, CRect(0, 0, 30, 20)); });
    EXPECT_EQ(frame->rgb(0, 0), PixelOf(RGB(0, 50, 0)));
    EXPECT_EQ(frame->rgb(24, 10), PixelOf(RGB(0, 50, 0))) << "the right edge 5 pixels in";
    EXPECT_EQ(frame->rgb(10, 10), PixelOf(RGB(50, 0, 0)));
    EXPECT_EQ(frame->rgb(26, 10), 0x123456u);
    // Texts and the plain-element answer of the black style.
    look.m_clrRibbonCategoryTextNormal = RGB(7, 0, 0);
    look.m_clrRibbonCategoryTextDisabled = RGB(8, 0, 0);
    CKTRibbonButton element;
    EXPECT_EQ(look.GetRibbonTabRowButtonTextColor(&element), RGB(7, 0, 0));
    // The first argument alone decides here: the element is still enabled, yet TRUE gives the
    // disabled colour.
    EXPECT_EQ(look.GetRibbonButtonTextColor(TRUE, &element), RGB(3, 3, 3));
    EXPECT_EQ(look.GetRibbonButtonTextColor(FALSE, &element), RGB(1, 1, 1));
    element.m_bIsDisabled = TRUE;
    EXPECT_EQ(look.GetRibbonTabRowButtonTextColor(&element), RGB(8, 0, 0));
    // The colour style is static and so shared by all the looks. It is saved here and put back at
    // the end so that later tests see the value they started with.
    const int style = CKTVisualManager2007::m_nColorStyle;
    CKTVisualManager2007::m_nColorStyle = CKTVisualManager2007::ColorStyleBlack;
    EXPECT_TRUE(look.IsBlackColorStyle());
    element.m_bIsHighlighted = TRUE;
    // The answer is TRUE in the black style for an element that is not highlighted, not checked
    // and not in a group. The checks below change one member at a time, and each relies on the
    // state left by those before it.
    EXPECT_TRUE(look.GetRibbonButtonExtra5(&element)) << "disabled and highlighted is not highlighted";
    element.m_bIsDisabled = FALSE;
    EXPECT_FALSE(look.GetRibbonButtonExtra5(&element));
    element.m_bIsHighlighted = FALSE;
    element.m_nGroupPosition = 2;
    EXPECT_FALSE(look.GetRibbonButtonExtra5(&element));
    // Compact mode cancels the group position set just above, as it does in the button fill table.
    element.m_bCompactMode = TRUE;
    EXPECT_TRUE(look.GetRibbonButtonExtra5(&element));
    element.m_bIsChecked = TRUE;
    EXPECT_FALSE(look.GetRibbonButtonExtra5(&element));
    EXPECT_FALSE(look.GetRibbonButtonExtra5(nullptr));
    CKTVisualManager2007::m_nColorStyle = CKTVisualManager2007::ColorStyleBlue;
    EXPECT_FALSE(look.IsBlackColorStyle());
    // Takes the element back to the state that gave TRUE in the black style, so that the FALSE
    // below can only come from the blue one.
    element.m_bIsChecked = FALSE;
    EXPECT_FALSE(look.GetRibbonButtonExtra5(&element));
    CKTVisualManager2007::m_nColorStyle = style;
}

TEST_F(KTVisualManager2007RibbonButtonsTest, ImageCountOfOneImageStrips)
{
    CKTControlRenderer skin;
    // A skin that was never loaded counts no images.
    EXPECT_EQ(CKTVisualManager2007::GetImageCount(skin), 0);
    // The image is 8 x 6, not square, so the strip is 30 high and 30 / 6 = 5. Dividing by the
    // width would give 3.
    MakeSkin(skin, kDefault, 5, CSize(8, 6));
    EXPECT_EQ(CKTVisualManager2007::GetImageCount(skin), 5) << "one image: the strip's height in skin images";
}

// The same button is drawn in three ways: as a list entry, on its panel and on the quick access
// toolbar. The last has a further form for when its own skin is missing.
TEST_F(KTVisualManager2007RibbonButtonsTest, CollapsedPanelButtonForms)
{
    MakeSkin(look.m_ctrlRibbonBtnPush, kPush, 3, CSize(8, 8));
    MakeSkin(look.m_ctrlRibbonBtnDefaultIcon, kDefaultIcon, 1, CSize(8, 8));
    MakeSkin(look.m_ctrlRibbonBtnDefaultQAT, kDefaultQAT, 3, CSize(8, 8));
    MakeSkin(look.m_ctrlRibbonBtnDefaultQATIcon, kDefaultQATIcon, 1, CSize(8, 8));
    // The empty name leaves no caption text that could cover a probed pixel.
    CKTRibbonPanel panel("");
    auto draw = [&](CKTRibbonDefaultPanelButton& button, int width, int height) {
        return Draw([&](CDC* dc) { look.DrawRibbonDefaultPanelButton(dc, &button); }, width, height);
    };
    // The list state: the push skin by state.
    const struct {
        BOOL hot, pressed;
        // Hot is asked before pressed here, unlike in the button fills: both together give 1, and
        // pressed alone gives 2.
        int image;
    } list[] = {{FALSE, FALSE, 0}, {TRUE, FALSE, 1}, {FALSE, TRUE, 2}, {TRUE, TRUE, 1}};
    for (const auto& l : list) {
        CKTRibbonDefaultPanelButton button(&panel);
        button.m_bListMode = TRUE;
        button.m_rect = CRect(0, 0, 60, 22);
        button.m_bIsHighlighted = l.hot;
        button.m_bIsPressed = l.pressed;
        EXPECT_EQ(SkinFrameAt(*draw(button, 60, 22), 1, 1), At(kPush, l.image));
    }
    // On the panel: the default skin, then the icon frame 22 wider than the image, centred, from the top + 3.
    CKTRibbonDefaultPanelButton onPanel(&panel);
    onPanel.m_rect = CRect(0, 0, 80, 90);
    const auto panelButton = draw(onPanel, 80, 90);
    // The image is 32 wide and its frame 22 wider, so 54. Centred on x 40 the frame covers columns
    // 13 to 66, and from y 3 down it covers rows 3 to 56.
    const int left = 40 - 32 / 2 - 11;
    EXPECT_EQ(SkinFrameAt(*panelButton, left, 3), At(kDefaultIcon, 0));
    // The frame's last column and row, 66 and 56. The next three probes sit one pixel below, left
    // of and above the frame and must show the default skin again.
    EXPECT_EQ(SkinFrameAt(*panelButton, left + 53, 25 + 32 - 1), At(kDefaultIcon, 0));
    EXPECT_EQ(SkinFrameAt(*panelButton, left + 53, 25 + 32), At(kDefault, 0));
    EXPECT_EQ(SkinFrameAt(*panelButton, left - 1, 3), At(kDefault, 0));
    EXPECT_EQ(SkinFrameAt(*panelButton, left, 2), At(kDefault, 0));
    // On the quick access toolbar: its own skin by state.
    const struct {
        BOOL hot, pressed, dropped;
        int image;
    } qat[] = {{FALSE, FALSE, FALSE, 0}, {TRUE, FALSE, FALSE, 1}, {TRUE, TRUE, FALSE, 2}, {FALSE, TRUE, FALSE, 0},
               {FALSE, FALSE, TRUE, 2}};
    for (const auto& q : qat) {
        CKTRibbonDefaultPanelButton button(&panel);
        // This placement puts the button on the quick access toolbar and switches it to that
        // toolbar's skin.
        button.m_nPlacement = 1;
        button.m_rect = CRect(0, 0, 24, 22);
        button.m_bIsHighlighted = q.hot;
        button.m_bIsPressed = q.pressed;
        button.m_bIsDroppedDown = q.dropped;
        // Pressed counts only while hot, and dropped down shows the pressed image without the
        // mouse.
        EXPECT_EQ(SkinFrameAt(*draw(button, 24, 22), 1, 1), At(kDefaultQAT, q.image));
    }
    // Without that skin: the icon, one image high at the bottom, one pixel in at each side.
    look.m_ctrlRibbonBtnDefaultQAT.CleanUp();
    CKTRibbonDefaultPanelButton icon(&panel);
    icon.m_nPlacement = 1;
    icon.m_rect = CRect(0, 0, 24, 40);
    const auto iconCanvas = draw(icon, 24, 40);
    // The image is 8 high and the button 40, so it fills rows 32 to 39, starting at column 1. Row
    // 31 and column 0 stay blank.
    EXPECT_EQ(SkinFrameAt(*iconCanvas, 1, 33), At(kDefaultQATIcon, 0));
    EXPECT_EQ(SkinFrameAt(*iconCanvas, 0, 33), kNone);
    EXPECT_EQ(SkinFrameAt(*iconCanvas, 5, 31), kNone);
}

TEST_F(KTVisualManager2007RibbonButtonsTest, CaptionButtonsTextsImagesAndMarks)
{
    CKTRibbonBar bar;
    look.m_nStyleType = 20;
    const struct {
        BOOL hot, focused, pressed;
        // Focus lights the button as the mouse does, but pressed alone draws no background, as
        // with plain ribbon buttons.
        int image;  // of the small normal button skin behind the icon; kNone: no background
    } states[] = {{FALSE, FALSE, FALSE, kNone}, {TRUE, FALSE, FALSE, 0}, {FALSE, TRUE, FALSE, 0},
                  {TRUE, FALSE, TRUE, 1}, {FALSE, FALSE, TRUE, kNone}};
    for (const auto& s : states) {
        CKTRibbonCaptionButton button(SC_CLOSE);
        button.m_pParentWnd = &bar;
        button.m_rect = CRect(0, 0, 26, 20);
        button.m_bIsHighlighted = s.hot;
        button.m_bIsFocused = s.focused;
        button.m_bIsPressed = s.pressed;
        const auto canvas = Draw([&](CDC* dc) { look.DrawRibbonCaptionButton(dc, &button); }, 26, 20);
        // The corner is probed because the icon in the middle would hide the background there.
        EXPECT_EQ(SkinFrameAt(*canvas, 1, 1), At(kNormalS, s.image));
    }
    // The application button's text in the active or the disabled category colour.
    look.m_clrRibbonCategoryTextActive = RGB(200, 0, 0);
    look.m_clrRibbonCategoryTextDisabled = RGB(0, 200, 0);
    CKTRibbonButton main;
    main.m_rect = CRect(0, 0, 60, 30);
    for (const BOOL disabled : {FALSE, TRUE}) {
        main.m_bIsDisabled = disabled;
        const auto canvas = Draw([&](CDC* dc) { look.DrawRibbonMainButton(dc, &main, main.m_rect, "FILE"); });
        EXPECT_GT(canvas->count(PixelOf(disabled ? RGB(0, 200, 0) : RGB(200, 0, 0))), 0);
        const RECT text = canvas->boundsExcept(0x123456u);
        // The bounds are those of the ink, and letters do not fill their cells evenly, so the
        // middle may be off by up to two pixels.
        EXPECT_NEAR((text.left + text.right) / 2, 30, 2) << "centred";
    }
    // The default image: image 1 when disabled, centred at its size.
    MakeImages(look.m_RibbonBtnDefaultImage, kDefaultImage, 2, CSize(8, 8));
    for (const BOOL disabled : {FALSE, TRUE}) {
        const auto canvas = Draw([&](CDC* dc) { look.DrawIndicatorDot(dc, CRect(0, 0, 20, 20), disabled); });
        // 64 is the full 8 x 8, so the image is drawn unscaled and uncut. Centred in 20 x 20 it
        // covers 6 to 13, which includes the probe below.
        EXPECT_EQ(canvas->count(PixelOf(FrameColor(kDefaultImage, disabled ? 1 : 0))), 64);
        EXPECT_EQ(SkinFrameAt(*canvas, 10, 10), At(kDefaultImage, disabled ? 1 : 0));
    }
    // Check and radio marks: the menu's first image, centred.
    MakeImages(look.m_MenuItemCheckImages, kCheckMark, 2, CSize(8, 8));
    // The radio image is 6 x 6 and the check image 8 x 8, so the counts of 36 and 64 differ as
    // well as the colours.
    MakeImages(look.m_MenuItemRadioImages, kCheckMark + 1, 2, CSize(6, 6));
    auto check = Draw([&](CDC* dc) { look.DrawRibbonCheckMark(dc, nullptr, CRect(0, 0, 20, 20)); });
    EXPECT_EQ(check->count(PixelOf(FrameColor(kCheckMark, 0))), 64);
    auto radio = Draw([&](CDC* dc) { look.DrawRibbonRadioMark(dc, nullptr, CRect(0, 0, 20, 20)); });
    EXPECT_EQ(radio->count(PixelOf(FrameColor(kCheckMark + 1, 0))), 36);
}

TEST_F(KTVisualManager2007RibbonButtonsTest, RecentFilesMenuAreasAndTheToolbarBelow)
{
    // A recent-file button: the whole button for its command part or focus, the menu part alone, else nothing.
    const struct {
        const char* name;
        // The menu part lights alone, but the command part and the focus light the whole button,
        // so the right side is painted in three of the four cases.
        BOOL command, menu, focused;
        bool left, right;  // the skin at x 5 and at x 35
    } cases[] = {{"command part", TRUE, FALSE, FALSE, true, true}, {"focused", FALSE, FALSE, TRUE, true, true},
                 {"menu part", FALSE, TRUE, FALSE, false, true}, {"neither", FALSE, FALSE, FALSE, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CKTRecentFileButton button;
        MakeSplit(button);
        button.m_bIsFocused = c.focused;
        // Called only when a part is hot, because Hover would otherwise mark the "neither" button
        // as highlighted.
        if (c.command || c.menu) Hover(button, c.command, c.menu);
        // Starts as FALSE so that the check shows the method sets it, which it must do even when
        // it paints nothing.
        BOOL light = FALSE;
        COLORREF result = 0;
        const auto canvas = Draw([&](CDC* dc) { result = look.DrawRibbonRecentFileButton(dc, &button, light); });
        EXPECT_TRUE(light);
        EXPECT_EQ(result, COLORREF(-1));
        EXPECT_EQ(SkinFrameAt(*canvas, 5, 10) == At(kNormalS, 0), c.left);
        EXPECT_EQ(SkinFrameAt(*canvas, 35, 10) == At(kNormalS, 0), c.right);
    }
    // The application menu's area and background.
    CKTVisualManager2007::MakeStyleBrush(look.m_brMenuFace, RGB(0, 0, 60));
    EXPECT_EQ(Draw([&](CDC* dc) { look.FillRibbonMainPanelArea(dc, nullptr, CRect(0, 0, 10, 10)); })->rgb(5, 5),
              PixelOf(RGB(0, 0, 60)));
    // The background goes into (10,0)-(30,20) but is painted up to column 31, two past the
    // rectangle, while column 10 holds the separator line.
    CKTVisualManager2007::MakeStyleBrush(look.m_brRibbonMainBkgnd, RGB(60, 0, 0));
    const auto back = Draw([&](CDC* dc) { look.FillRibbonMainPanelBackground(dc, nullptr, CRect(10, 0, 30, 20)); });
    EXPECT_EQ(back->rgb(20, 10), PixelOf(RGB(60, 0, 0)));
    EXPECT_EQ(back->rgb(31, 10), PixelOf(RGB(60, 0, 0))) << "two pixels wider";
    EXPECT_NE(back->rgb(10, 10), PixelOf(RGB(60, 0, 0))) << "the separator in the left column";
    // Ribbon popup backgrounds: the toolbar border's interior, else the bar gradient.
    MakeSkin(look.m_ctrlRibbonBorderQAT, kBorderQAT, 1, CSize(8, 8));
    // 600 is the whole 30 x 20, so the skin covers the rectangle without a gap.
    EXPECT_EQ(Draw([&](CDC* dc) { look.FillRibbonPanelMenuBackground(dc, nullptr, CRect(0, 0, 30, 20)); })->count(
                  PixelOf(FrameColor(kBorderQAT, 0))),
              600);
    // Unloading the skin brings in the gradient fallback; its equal ends give one colour that can
    // be counted over the same 600 pixels.
    look.m_ctrlRibbonBorderQAT.CleanUp();
    look.m_clrBarGradientDark = look.m_clrBarGradientLight = RGB(0, 70, 0);
    EXPECT_EQ(Draw([&](CDC* dc) { look.FillRibbonPanelMenuBackground(dc, nullptr, CRect(0, 0, 30, 20)); })->count(
                  PixelOf(RGB(0, 70, 0))),
              600);
    // The quick access toolbar below the ribbon gets its panel skin; in the caption, nothing.
    MakeSkin(look.m_ctrlRibbonPanelQAT, kPanelQAT, 1, CSize(8, 8));
    for (const BOOL inCaption : {FALSE, TRUE}) {
        CKTRibbonBar bar;
        bar.m_bQATOnTop = inCaption;
        // Set in both passes, so only m_bQATOnTop separates the toolbar in the caption from the
        // one below the ribbon.
        bar.m_bReplaceFrameCaption = TRUE;
        CKTRibbonQuickAccessToolbar* toolbar = bar.GetQuickAccessToolbar();
        toolbar->m_pParentWnd = &bar;
        const auto canvas = Draw([&](CDC* dc) { look.DrawRibbonButtonsGroup(dc, toolbar, CRect(0, 0, 40, 20)); });
        EXPECT_EQ(canvas->count(PixelOf(FrameColor(kPanelQAT, 0))) > 0, !inCaption);
    }
    // An ordinary group gets no panel skin even though that skin is still loaded, so the fill is
    // for the quick access toolbar only.
    CKTRibbonButtonsGroup group;
    EXPECT_EQ(Draw([&](CDC* dc) { look.DrawRibbonButtonsGroup(dc, &group, CRect(0, 0, 40, 20)); })->count(0x123456u),
              3600);
}

}  // namespace buttons2007test
