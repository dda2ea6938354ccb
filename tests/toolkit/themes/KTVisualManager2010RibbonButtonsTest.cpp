// The flat ribbon look's panels and ribbon buttons drawn with skins painted
// in memory (SkinFixtures.h): the backstage's command and page buttons by
// state, buttons-group members with and without a menu part, split buttons
// laid out both ways, the panels of the application menu and the
// backstage, the panel cases that draw nothing, context panels and the
// height cache; and the 2007 look's drawing where this look leaves it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Look2010TestSupport.h"
#include "SkinFixtures.h"
#include "ThemeTestSupport.h"
#include "platform/afxgdi/Dc.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonMainPanel.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPanelMenuBar.h"
#include "toolkit/ribbon/backstage/KTRibbonBackstageViewItemForm.h"
#include "toolkit/ribbon/backstage/KTRibbonBackstageViewPanel.h"
#include "toolkit/ribbon/elements/KTRibbonEdit.h"
#include "toolkit/themes/KTVisualManager2010.h"

using look2010test::Look2010Test;
using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;
using skintest::FrameAt;
using skintest::FrameColor;
using skintest::MakeImages;
using skintest::MakeSkin;
using themetest::DcOf;

namespace buttons2010test {

// Paints buttons and panels onto a small prefilled canvas and reads back which skin frame landed
// at chosen points. SetUp gives the skins of `look` recognisable colours, MakeSplit and Apply put
// a button into a layout and state, Draw runs the look's own drawing call, and Frame turns a pixel
// back into a frame number. Most tests are tables of state against expected frame and text colour,
// run through that path. State must be applied before Draw, because the drawing calls read it from
// the button or panel. Pixels that still hold kBlank prove that nothing was painted there.
constexpr uint32_t kBlank = 0x123456u;
constexpr int kNone = CKTVisualManager2007::kNoImage;

// The ids must stay distinct, since a pixel is traced back to its skin by them. The eight values
// from kCtxPanel0 are reserved for the context panel skins, so kPanelMain starts at kCtxPanel0 + 8
// and a context record is addressed as kCtxPanel0 + record.
enum SkinId { kBackstage = 1, kBackstageView, kViewIcon, kGroupS, kGroupMenuFC, kGroupMenuLM, kMenuHC, kMenuHM,
              kMenuVC, kMenuVM, kPanelBack, kCtxPanel0, kPanelMain = kCtxPanel0 + 8, kBackstageBack };

std::unique_ptr<PixelCanvas> Draw(const std::function<void(CDC*)>& paint, int width = 60, int height = 60)
{
    // The top byte makes the background opaque. PixelCanvas::rgb and count work without that byte,
    // which is why tests compare against plain kBlank.
    return skintest::Painted(paint, width, height, 0xFF000000u | kBlank);
}

using skintest::DiffCount;

// The frame of `skin` at a point, or kNone.
int Frame(const PixelCanvas& canvas, int skin, CPoint p)
{
    // Any negative answer from FrameAt becomes kNone, so a table can write "no image" with the
    // same constant that the look uses. It proves only that this skin is absent at this point;
    // another skin may still be there.
    const int frame = FrameAt(canvas, skin, p.x, p.y);
    return frame < 0 ? kNone : frame;
}

class KTVisualManager2010RibbonButtonsTest : public Look2010Test {
protected:
    // The base SetUp runs first, then the style is marked as loaded by hand because the skins are
    // painted here rather than read from a style. The frame counts matter: the tables below expect
    // numbers up to 6 from the seven-frame group menu skins and up to 5 from the six-frame split
    // button skins. The four text colours differ in red alone, so a wrong choice shows up as a
    // number from 1 to 4.
    void SetUp() override
    {
        Look2010Test::SetUp();
        look.m_bStyleLoaded = TRUE;
        MakeSkin(look.m_ctrlBackstageButton, kBackstage, 3, CSize(8, 8));
        MakeSkin(look.m_ctrlBackstageViewButton, kBackstageView, 3, CSize(8, 8));
        MakeImages(look.m_BackstageViewIcons, kViewIcon, 1, CSize(6, 6));
        MakeSkin(look.m_ctrlRibbonBtnGroupS, kGroupS, 6, CSize(8, 8));
        MakeSkin(look.m_ctrlRibbonBtnGroupMenuF[0], kGroupMenuFC, 7, CSize(8, 8));
        MakeSkin(look.m_ctrlRibbonBtnGroupMenuL[1], kGroupMenuLM, 7, CSize(8, 8));
        MakeSkin(look.m_ctrlRibbonBtnMenuH[0], kMenuHC, 6, CSize(8, 8));
        MakeSkin(look.m_ctrlRibbonBtnMenuH[1], kMenuHM, 6, CSize(8, 8));
        MakeSkin(look.m_ctrlRibbonBtnMenuV[0], kMenuVC, 6, CSize(8, 8));
        MakeSkin(look.m_ctrlRibbonBtnMenuV[1], kMenuVM, 6, CSize(8, 8));
        look.m_clrBackstageText = RGB(1, 0, 0);
        look.m_clrBackstageTextHighlighted = RGB(2, 0, 0);
        look.m_clrBackstageTextActive = RGB(3, 0, 0);
        look.m_clrBackstageTextDisabled = RGB(4, 0, 0);
    }
    CKTVisualManager2010 look{TRUE};
};

// The two parts tile the 40 by 20 button without overlap: 28 and 12 wide side by side, or 12 and 8
// high when stacked. Their centres therefore lie well inside one part each, for example (14, 10)
// and (34, 10) in the horizontal layout, and sampling there cannot pick up the other part's frame.
void MakeSplit(CKTRibbonButton& button, BOOL vertical)
{
    button.m_rect = CRect(0, 0, 40, 20);
    button.m_rectCommand = vertical ? CRect(0, 0, 40, 12) : CRect(0, 0, 28, 20);
    button.m_rectMenu = vertical ? CRect(0, 12, 40, 20) : CRect(28, 0, 40, 20);
    button.m_bMenuOnBottom = vertical;
}

// States a case sets on a button.
struct States {
    BOOL disabled = FALSE, pressed = FALSE, hot = FALSE, focused = FALSE, checked = FALSE, dropped = FALSE;
    BOOL commandHot = FALSE, menuHot = FALSE;
};

void Apply(CKTRibbonButton& button, const States& s)
{
    button.m_bIsDisabled = s.disabled;
    button.m_bIsPressed = s.pressed;
    // A hot part implies a hot button, so the general flag is derived from all three. Setting
    // `hot` alone gives a highlighted button with neither part under the mouse, a separate case in
    // the split button table.
    button.m_bIsHighlighted = s.hot || s.commandHot || s.menuHot;
    button.m_bIsFocused = s.focused;
    button.m_bIsChecked = s.checked;
    button.m_bIsDroppedDown = s.dropped;
    button.m_bCommandAreaHighlighted = s.commandHot;
    button.m_bMenuAreaHighlighted = s.menuHot;
}


// Covers both kinds of backstage button with one table. Focus selects the same frame as hot on an
// enabled button, while on a disabled one hot draws nothing and focus draws frame 2. The checked
// state matters to page buttons only: it gives them frame 1 and the mark, unless they are
// disabled.
TEST_F(KTVisualManager2010RibbonButtonsTest, BackstageButtonsByState)
{
    const struct {
        const char* name;
        bool view;
        States states;
        int image;
        COLORREF text;
        bool mark;
    } cases[] = {
        {"normal", false, {}, kNone, RGB(1, 0, 0), false},
        {"hot", false, {.hot = TRUE}, 0, RGB(2, 0, 0), false},
        {"focused", false, {.focused = TRUE}, 0, RGB(2, 0, 0), false},
        {"pressed", false, {.pressed = TRUE}, 1, RGB(3, 0, 0), false},
        {"disabled", false, {.disabled = TRUE, .hot = TRUE}, kNone, RGB(4, 0, 0), false},
        {"disabled and focused", false, {.disabled = TRUE, .focused = TRUE}, 2, RGB(4, 0, 0), false},
        {"view normal", true, {}, kNone, RGB(1, 0, 0), false},
        {"view hot", true, {.hot = TRUE}, 0, RGB(2, 0, 0), false},
        {"view checked", true, {.checked = TRUE}, 1, RGB(3, 0, 0), true},
        {"view checked and disabled", true, {.disabled = TRUE, .checked = TRUE}, kNone, RGB(4, 0, 0), false},
        {"a checked command button has no mark", false, {.checked = TRUE}, kNone, RGB(1, 0, 0), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CKTRibbonButton button(1, "x");
        button.SetInBackstageView();
        button.m_rect = CRect(0, 0, 40, 20);
        // The form sub-item is what turns a command button into a page button; with it the look
        // switches to the view skin and honours the checked state.
        if (c.view) button.AddSubItem(new CKTRibbonBackstageViewItemForm(0, "page"));
        Apply(button, c.states);
        COLORREF text = 0;
        const auto canvas = Draw([&](CDC* dc) { text = look.FillRibbonButton(dc, &button); });
        // (10, 10) lies inside the button but away from the mark, which is painted over the frame
        // near the right edge and would hide the frame's colour there.
        EXPECT_EQ(Frame(*canvas, c.view ? kBackstageView : kBackstage, CPoint(10, 10)), c.image);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(Frame(*canvas, kViewIcon, CPoint(36, 10)) == 0, c.mark) << "the mark at the right, centred";
    }
    // On the quick access toolbar a backstage button is an ordinary one.
    CKTRibbonButton onBar(1, "x");
    onBar.SetInBackstageView();
    onBar.m_nPlacement = 1;
    onBar.m_rect = CRect(0, 0, 40, 20);
    // The button is made hot because a normal backstage button draws no frame either, so an unlit
    // one could not tell the two paths apart. Counting over the whole canvas also catches a frame
    // painted in an unexpected place.
    onBar.m_bIsHighlighted = TRUE;
    const auto canvas = Draw([&](CDC* dc) { look.FillRibbonButton(dc, &onBar); });
    EXPECT_EQ(canvas->count(PixelOf(FrameColor(kBackstage, 0))), 0);
}

// Draws with an accent first, checks that both tinted skins exist, then clears the accent and
// expects the plain frame again. The colours are judged by direction rather than by exact value,
// so the test does not depend on the tinting formula.
TEST_F(KTVisualManager2010RibbonButtonsTest, BackstageButtonsTakeTheTintedSkinsWithAnAccent)
{
    CKTRibbonButton command(1, "x"), view(2, "y");
    for (CKTRibbonButton* b : {&command, &view}) {
        b->SetInBackstageView();
        b->m_rect = CRect(0, 0, 40, 20);
        b->m_bIsHighlighted = TRUE;
    }
    view.AddSubItem(new CKTRibbonBackstageViewItemForm(0, "page"));
    look.SetRibbonOption(RGB(200, 0, 0));
    const uint32_t a = Draw([&](CDC* dc) { look.FillRibbonButton(dc, &command); })->rgb(10, 10);
    const uint32_t b = Draw([&](CDC* dc) { look.FillRibbonButton(dc, &view); })->rgb(10, 10);
    EXPECT_TRUE(look.m_ctrlBackstageButtonTinted.IsValid());
    EXPECT_TRUE(look.m_ctrlBackstageViewButtonTinted.IsValid());
    EXPECT_NE(a, PixelOf(FrameColor(kBackstage, 0)));
    // Canvas pixels keep red in bits 16 to 23 and blue in the low byte, the reverse of a COLORREF,
    // hence the shifts instead of GetRValue.
    EXPECT_GT(int((a >> 16) & 0xFF), int(a & 0xFF)) << "towards red";
    EXPECT_GT(int((b >> 16) & 0xFF), int(b & 0xFF));
    // Passing -1 clears the accent. The tinted copy has to go with it, otherwise the next draw
    // could still show the red version.
    look.SetRibbonOption(-1);
    EXPECT_FALSE(look.m_ctrlBackstageButtonTinted.IsValid());
    EXPECT_EQ(Draw([&](CDC* dc) { look.FillRibbonButton(dc, &command); })->rgb(10, 10),
              PixelOf(FrameColor(kBackstage, 0)));
}

// Text here depends on the disabled state alone: even a normal member expects the highlighted
// colour RGB(8, 0, 0). Frames follow a priority: pressed and hot gives 2 even when checked,
// dropped gives 3 even when hot, and pressed without hot falls back to 0. Disabled ignores hot and
// checked, yet focus still yields frame 1.
TEST_F(KTVisualManager2010RibbonButtonsTest, GroupMembersWithoutAMenuPart)
{
    look.m_clrRibbonBtnTextDisabled = RGB(7, 0, 0);
    look.m_clrRibbonBtnTextHighlighted = RGB(8, 0, 0);
    const struct {
        const char* name;
        States states;
        int image;
        COLORREF text;
    } cases[] = {
        {"normal", {}, 0, RGB(8, 0, 0)},
        {"hot", {.hot = TRUE}, 1, RGB(8, 0, 0)},
        {"focused", {.focused = TRUE}, 1, RGB(8, 0, 0)},
        {"pressed and hot", {.pressed = TRUE, .hot = TRUE}, 2, RGB(8, 0, 0)},
        {"pressed outside", {.pressed = TRUE}, 0, RGB(8, 0, 0)},
        {"checked", {.checked = TRUE}, 3, RGB(8, 0, 0)},
        {"checked and hot", {.hot = TRUE, .checked = TRUE}, 4, RGB(8, 0, 0)},
        {"checked, pressed and hot", {.pressed = TRUE, .hot = TRUE, .checked = TRUE}, 2, RGB(8, 0, 0)},
        {"dropped counts as checked, not hot", {.hot = TRUE, .dropped = TRUE}, 3, RGB(8, 0, 0)},
        {"disabled", {.disabled = TRUE, .hot = TRUE, .checked = TRUE}, 0, RGB(7, 0, 0)},
        {"disabled but focused", {.disabled = TRUE, .focused = TRUE}, 1, RGB(7, 0, 0)},
    };
    for (const int position : {1, 2, 3, 4}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at position " + std::to_string(position));
            CKTRibbonButton button(1, "x");
            button.m_rect = CRect(0, 0, 40, 20);
            button.m_nGroupPosition = position;
            Apply(button, c.states);
            COLORREF text = 0;
            const auto canvas = Draw([&](CDC* dc) { text = look.FillRibbonButton(dc, &button); });
            EXPECT_EQ(Frame(*canvas, kGroupS, CPoint(20, 10)), c.image) << "the single skin at every position";
            EXPECT_EQ(text, c.text);
        }
    }
    // Four positions times eleven states make 44 draws of one 40 by 20 size, and they must share a
    // single entry. A larger count would mean that position or state had become part of the cache
    // key.
    EXPECT_EQ(look.m_cacheRibbonBtnGroup[0].GetCount(), 1) << "one cache item for the size";
}

// The part away from the mouse gets frame 6, or 3 when the button is checked. Pressing matters
// only over the command part, which goes to 2; pressing over the menu part leaves that part at its
// hot frame 1. Focus without a hot part gives 6 on both sides and wins over checked.
TEST_F(KTVisualManager2010RibbonButtonsTest, GroupMembersWithAMenuPart)
{
    const struct {
        const char* name;
        States states;
        int command, menu;
    } cases[] = {
        {"normal", {}, 0, 0},
        {"checked", {.checked = TRUE}, 3, 3},
        {"focused", {.focused = TRUE}, 6, 6},
        {"focused and checked", {.focused = TRUE, .checked = TRUE}, 6, 6},
        {"command part hot", {.commandHot = TRUE}, 1, 6},
        {"menu part hot", {.menuHot = TRUE}, 6, 1},
        {"checked, command part hot", {.checked = TRUE, .commandHot = TRUE}, 4, 3},
        {"checked, menu part hot", {.checked = TRUE, .menuHot = TRUE}, 3, 4},
        {"pressed, command part hot", {.pressed = TRUE, .commandHot = TRUE}, 2, 6},
        {"pressed, menu part hot", {.pressed = TRUE, .menuHot = TRUE}, 6, 1},
        {"checked, pressed, command part hot", {.pressed = TRUE, .checked = TRUE, .commandHot = TRUE}, 2, 3},
        {"dropped", {.dropped = TRUE, .commandHot = TRUE}, 2, 3},
        {"disabled keeps its menu: drawn as enabled", {.disabled = TRUE}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CKTRibbonButton button(1, "x");
        MakeSplit(button, FALSE);
        // SetUp paints one skin in each of the two arrays, F[0] and L[1]. Position 2 is the one
        // that takes its command part from the former and its menu part from the latter, so
        // another position would need other skins.
        button.m_nGroupPosition = 2;
        Apply(button, c.states);
        COLORREF text = 0;
        const auto canvas = Draw([&](CDC* dc) { text = look.FillRibbonButton(dc, &button); });
        EXPECT_EQ(Frame(*canvas, kGroupMenuFC, CPoint(14, 10)), c.command);
        EXPECT_EQ(Frame(*canvas, kGroupMenuLM, CPoint(34, 10)), c.menu);
        EXPECT_EQ(text, CKTVisualManager2007::kNoColor);
    }
    // The disabled table, through the images rule: a button without a menu part is disabled′.
    CKTVisualManager2007::RibbonButtonStates s;
    // These states are passed straight to the rule because a drawn button with a menu part is
    // treated as enabled and never reaches them. Plain disabled gives 0, the same as normal, so
    // the checked step is the one that separates the tables: 5 here against 3 for an enabled
    // member.
    s.disabled = true;
    EXPECT_EQ(CKTVisualManager2010::GroupMemberSplitImages(s).command, 0);
    s.checked = true;
    EXPECT_EQ(CKTVisualManager2010::GroupMemberSplitImages(s).command, 5);
    EXPECT_EQ(CKTVisualManager2010::GroupMemberSplitImages(s).menu, 5);
}

// Most frames are one lower than in the group member table, since these skins have no frame for
// the normal state: checked is 2 instead of 3, focused 5 instead of 6. Pressing over the menu part
// breaks the pattern: both parts then show 5, or 2 when checked, and the menu part loses its hot
// frame.
TEST_F(KTVisualManager2010RibbonButtonsTest, SplitButtonsBothWays)
{
    const struct {
        const char* name;
        States states;
        int command, menu;
    } cases[] = {
        {"normal: the 2007 look, nothing", {}, kNone, kNone},
        {"checked", {.checked = TRUE}, 2, 2},
        {"focused", {.focused = TRUE}, 5, 5},
        {"hot without a part", {.hot = TRUE}, kNone, kNone},
        {"command part hot", {.commandHot = TRUE}, 0, 5},
        {"menu part hot", {.menuHot = TRUE}, 5, 0},
        {"checked, command part hot", {.checked = TRUE, .commandHot = TRUE}, 3, 2},
        {"checked, menu part hot", {.checked = TRUE, .menuHot = TRUE}, 2, 3},
        {"pressed, command part hot", {.pressed = TRUE, .commandHot = TRUE}, 1, 5},
        {"pressed, menu part hot", {.pressed = TRUE, .menuHot = TRUE}, 5, 5},
        {"checked, pressed, menu part hot", {.pressed = TRUE, .checked = TRUE, .menuHot = TRUE}, 2, 2},
        {"dropped", {.dropped = TRUE}, 1, 2},
    };
    // The layout changes only the pair of skins and the rectangles; the expected frames are the
    // same both ways. Sampling at each part's own centre keeps one table valid for both.
    for (const BOOL vertical : {FALSE, TRUE}) {
        const int commandSkin = vertical ? kMenuVC : kMenuHC, menuSkin = vertical ? kMenuVM : kMenuHM;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (vertical ? " vertical" : " horizontal"));
            CKTRibbonButton button(1, "x");
            MakeSplit(button, vertical);
            Apply(button, c.states);
            const auto canvas = Draw([&](CDC* dc) { look.FillRibbonButton(dc, &button); });
            EXPECT_EQ(Frame(*canvas, commandSkin, button.m_rectCommand.CenterPoint()), c.command);
            EXPECT_EQ(Frame(*canvas, menuSkin, button.m_rectMenu.CenterPoint()), c.menu);
        }
    }
}

TEST_F(KTVisualManager2010RibbonButtonsTest, EditsAndPlainButtonsAreThe2007Looks)
{
    CKTVisualManager2007 older{TRUE};
    older.m_bStyleLoaded = TRUE;
    // Both looks get identical skins and edit colours, so any differing pixel must come from their
    // drawing code. The cast gives the braced list one element type, without which the loop would
    // not compile. Skin id 30 lies beyond the last value of SkinId.
    for (CKTVisualManager2007* each : {static_cast<CKTVisualManager2007*>(&look), &older}) {
        MakeSkin(each->m_ctrlRibbonBtnNormal[0], 30, 4, CSize(8, 8));
        each->m_clrRibbonEdit = RGB(10, 20, 30);
        each->m_clrRibbonEditHighlighted = RGB(40, 50, 60);
    }
    CKTRibbonEdit edit(1, 40, "x");
    edit.m_rect = CRect(0, 0, 40, 20);
    edit.m_bIsHighlighted = TRUE;
    CKTRibbonButton plain(2, "y");
    plain.m_rect = CRect(0, 0, 40, 20);
    plain.m_bIsHighlighted = TRUE;
    for (CKTRibbonButton* button : {static_cast<CKTRibbonButton*>(&edit), &plain}) {
        const auto mine = Draw([&](CDC* dc) { look.FillRibbonButton(dc, button); });
        const auto theirs = Draw([&](CDC* dc) { older.FillRibbonButton(dc, button); });
        EXPECT_EQ(DiffCount(*mine, *theirs), 0);
        // Two untouched canvases would also compare as equal, so this makes sure the comparison
        // covered real drawing.
        EXPECT_LT(mine->count(kBlank), 60 * 60) << "something drawn";
    }
}

// Starts with the two panel kinds that rewrite the caller's rectangle, then runs ordinary panels
// through a table, and ends with the cache, whose counts depend on the heights drawn before.
// Adding a case with another height would change the expected count.
TEST_F(KTVisualManager2010RibbonButtonsTest, PanelsByKind)
{
    MakeSkin(look.m_ctrlRibbonPanelBack, kPanelBack, 2, CSize(10, 10));
    MakeSkin(look.m_ctrlRibbonPanelMain, kPanelMain, 1, CSize(10, 10));
    MakeSkin(look.m_ctrlBackstagePanelBack, kBackstageBack, 1, CSize(10, 10));
    // Context numbers start at 1 and records at 0, so context 8 uses record 7 and id kCtxPanel0 +
    // 7. Record 4 is left without a skin on purpose: context 5 must then fall back to the plain
    // panel skin while keeping the context text colour.
    for (int record = 0; record < CKTVisualManager2007::kContextCategoryCount; ++record)
        if (record != 4) MakeSkin(look.GetContextCategoryStyle2010(record + 1).m_ctrlPanelBack, kCtxPanel0 + record, 2,
                                  CSize(10, 10));
    look.m_clrRibbonPanelText = RGB(1, 1, 0);
    look.m_clrRibbonPanelTextHighlighted = RGB(2, 2, 0);
    look.m_clrRibbonContextPanelText = RGB(3, 3, 0);
    look.m_clrRibbonContextPanelTextHighlighted = RGB(4, 4, 0);
    look.m_clrBackstageText = RGB(5, 5, 0);

    // The application menu's panel, inflated by the menu border.
    CKTRibbonMainPanel main;
    CRect area(10, 10, 40, 40);
    auto canvas = Draw([&](CDC* dc) { EXPECT_EQ(look.DrawRibbonPanel(dc, &main, area), RGB(1, 1, 0)); });
    const int grow = look.GetMenuBorderSize();
    EXPECT_EQ(area, CRect(10 - grow, 10 - grow, 40 + grow, 40 + grow));
    // The corner is taken after the call, when `area` has already been enlarged, so this also
    // shows that the skin covers the added border.
    EXPECT_EQ(Frame(*canvas, kPanelMain, area.TopLeft()), 0);

    // A backstage panel fills its frame with the backstage area.
    CKTRibbonBackstageViewPanel backstage;
    backstage.m_rectMenuModeFrame = CRect(5, 5, 30, 30);
    area = CRect(10, 10, 40, 40);
    canvas = Draw([&](CDC* dc) { EXPECT_EQ(look.DrawRibbonPanel(dc, &backstage, area), look.GetRibbonBackstageTextColor()); });
    EXPECT_EQ(area, CRect(5, 5, 30, 30));
    // (6, 6) is inside the menu mode frame but outside the rectangle passed in, and (35, 35) is
    // the other way round. Together they show that the frame replaces the caller's rectangle
    // instead of being joined to it.
    EXPECT_EQ(Frame(*canvas, kBackstageBack, CPoint(6, 6)), 0);
    EXPECT_EQ(canvas->rgb(35, 35), kBlank);

    CKTRibbonBar bar;
    CKTRibbonCategory category;
    category.SetParentWnd(&bar);
    CKTRibbonPanelMenuBar categoryPopup, panelPopup;
    // Having a category is what separates the two popups. With one, the panel still draws its
    // background; without one, the popup belongs to a collapsed panel and the background is
    // skipped.
    categoryPopup.m_pCategory = new CKTRibbonCategory;
    const struct {
        const char* name;
        int context;
        BOOL highlighted, menuMode, collapsed;
        CKTRibbonPanelMenuBar* popup;
        BOOL fromQAT;
        int skin, image;
        COLORREF text;
    } cases[] = {
        {"plain", 0, FALSE, FALSE, FALSE, nullptr, FALSE, kPanelBack, 0, RGB(1, 1, 0)},
        {"highlighted", 0, TRUE, FALSE, FALSE, nullptr, FALSE, kPanelBack, 1, RGB(2, 2, 0)},
        {"menu mode", 0, FALSE, TRUE, FALSE, nullptr, FALSE, kPanelBack, kNone, RGB(1, 1, 0)},
        {"collapsed", 0, TRUE, FALSE, TRUE, nullptr, FALSE, kPanelBack, kNone, RGB(2, 2, 0)},
        {"a collapsed panel's popup", 0, FALSE, FALSE, FALSE, &panelPopup, FALSE, kPanelBack, kNone, RGB(1, 1, 0)},
        {"a minimised ribbon's category popup", 0, FALSE, FALSE, FALSE, &categoryPopup, FALSE, kPanelBack, 0,
         RGB(1, 1, 0)},
        {"context", 2, FALSE, FALSE, FALSE, nullptr, FALSE, kCtxPanel0 + 1, 0, RGB(3, 3, 0)},
        {"context highlighted", 8, TRUE, FALSE, FALSE, nullptr, FALSE, kCtxPanel0 + 7, 1, RGB(4, 4, 0)},
        {"context without its skin", 5, FALSE, FALSE, FALSE, nullptr, FALSE, kPanelBack, 0, RGB(3, 3, 0)},
        {"context from the quick access toolbar", 2, FALSE, FALSE, FALSE, &categoryPopup, TRUE, kPanelBack, 0,
         RGB(1, 1, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CKTRibbonPanel panel("p");
        panel.m_pParentCategory = &category;
        category.m_nContextColor = c.context;
        panel.m_bIsHighlighted = c.highlighted;
        panel.m_bMenuMode = c.menuMode;
        // A non-empty rectangle on the default button is how a panel counts as collapsed; an empty
        // one leaves it expanded.
        panel.GetDefaultButton()->SetRect(c.collapsed ? CRect(0, 0, 10, 10) : CRect());
        panel.m_pPanelMenuBar = c.popup;
        // Written for each popup case because categoryPopup serves two rows, one with the flag off
        // and one with it on. With the flag on, context 2 is ignored and both skin and text are
        // the plain panel's.
        if (c.popup != nullptr) c.popup->m_bFromQATElement = c.fromQAT;
        area = CRect(5, 5, 45, 35);
        COLORREF text = 0;
        canvas = Draw([&](CDC* dc) { text = look.DrawRibbonPanel(dc, &panel, area); });
        EXPECT_EQ(Frame(*canvas, c.skin, CPoint(25, 20)), c.image);
        // Frame looks at one skin and one point, so the cases without an image also require all
        // 3600 pixels to be untouched. Their text colour is still checked, since it is returned
        // even when nothing is painted: a collapsed highlighted panel gives RGB(2, 2, 0).
        if (c.image == kNone) EXPECT_EQ(canvas->count(kBlank), 60 * 60);
        EXPECT_EQ(text, c.text);
        // The popup outlives this panel and is shared with other rows, so the link is cut before
        // the panel is destroyed.
        panel.m_pPanelMenuBar = nullptr;
    }
    EXPECT_EQ(look.m_PanelBackCache.GetCount(), 1) << "one cache item for the one height";
    CKTRibbonPanel taller("t");
    // This rectangle is 50 high against 30 in the table and keeps the width at 40, so the second
    // entry comes from the height alone.
    area = CRect(5, 5, 45, 55);
    Draw([&](CDC* dc) { look.DrawRibbonPanel(dc, &taller, area); });
    EXPECT_EQ(look.m_PanelBackCache.GetCount(), 2) << "and one more for another height";
}

}  // namespace buttons2010test
