// The breadcrumb's layout (entries, overflow button, texts cut to a
// minimum, the selected item always present), what it asks the look to
// draw in each state, the keys, the mouse and the drop-down menus read
// and vetoed by the parent, a menu switched by hovering another arrow,
// the tooltip tools; pictures of a path with overflow, a hot item and a
// pressed arrow, and of progress.
#include <gtest/gtest.h>

#include <afx.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BreadcrumbTestSupport.h"
#include "ControlsTestSupport.h"
#include "platform/afxwin/CMenu.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/user/Inject.h"
#include "toolkit/controls/KTBreadcrumbImpl.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace {

using breadcrumb_test::BreadcrumbFixture;
using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpAppUntilIdle;

constexpr int kCrumbTolerance = 2;  // antialiased text; fills and glyphs exact

// A base look that records the breadcrumb operations with their states.
class RecordingCrumbLook : public CKTVisualManager {
public:
    // One recorded drawing request: which part, the state and colour handed to the look, and its
    // rectangle. Progress has no state or colour, so both are stored as 0.
    struct Call {
        std::string op;
        UINT state;
        COLORREF color;
        CRect rect;
    };
    // Grows in drawing order and is never emptied here; a test clears it just before the redraw it
    // wants to examine.
    std::vector<Call> calls;

    // Progress is recorded and then drawn by the base class. The overrides below only record and
    // paint nothing, which is enough because the tests read the calls and not the pixels.
    void DrawBreadcrumbProgress(CDC* dc, CWnd* crumb, CRect clip, CRect rect) override
    {
        calls.push_back({"progress", 0, 0, rect});
        CKTVisualManager::DrawBreadcrumbProgress(dc, crumb, clip, rect);
    }
    void FillBreadcrumbItem(CDC* dc, CRect rect, UINT state, COLORREF color) override
    {
        calls.push_back({"item", state, color, rect});
    }
    void FillBreadcrumbArrow(CDC* dc, CRect rect, UINT state, COLORREF color) override
    {
        calls.push_back({"arrow", state, color, rect});
    }
    void DrawBreadcrumbArrow(CDC* dc, CWnd* window, CRect rect, UINT state, COLORREF color) override
    {
        calls.push_back({"arrow glyph", state, color, rect});
    }
    void FillBreadcrumbHighlight(CDC* dc, CRect rect, UINT state, COLORREF color) override
    {
        calls.push_back({"overflow", state, color, rect});
    }
    // Picks the states of one kind of part in the order drawn, so index 0 is the leftmost such
    // part and the result can be compared with a whole expected list.
    std::vector<UINT> States(const std::string& op) const
    {
        std::vector<UINT> states;
        for (const Call& call : calls)
            if (call.op == op) states.push_back(call.state);
        return states;
    }
    std::vector<Call> Of(const std::string& op) const
    {
        std::vector<Call> found;
        for (const Call& call : calls)
            if (call.op == op) found.push_back(call);
        return found;
    }
};

class BreadcrumbLayoutTest : public ::testing::Test {
protected:
    // Runs after the test body, when its local fixture and windows are already gone, so no control
    // is left that could draw with the destroyed look.
    void TearDown() override { CKTVisualManager::DestroyCurrent(); }

    // A path of `depth` folders below the root, each with one more sub-item.
    static HBREADCRUMBITEM MakePath(BreadcrumbFixture& f, int depth)
    {
        // Under each level the sibling goes in first and the path folder second, so sub-item 0 is
        // the sibling. Depth 2 gives the root with "Folder1 sibling" and "Folder1", Folder1 with
        // "Folder2 sibling" and "Folder2", and Folder2 with "Leaf". The last folder is selected
        // and returned; Leaf gives its arrow something to open.
        HBREADCRUMBITEM item = f.crumb.GetRootItem();
        for (int i = 1; i <= depth; ++i) {
            const std::string name = "Folder" + std::to_string(i);
            f.Insert(item, (name + " sibling").c_str());
            item = f.Insert(item, name.c_str());
        }
        f.Insert(item, "Leaf");
        f.crumb.SelectItem(item);
        f.Layout();
        return item;
    }
    static CPoint Centre(const CRect& rect) { return rect.CenterPoint(); }
    // Moves the real pointer, which needs screen coordinates, then lets one hover interval pass
    // and drains the messages, so the control has updated its hot part on return. A client point
    // such as (-20, -20) lies outside and leaves nothing hot.
    static void MoveTo(BreadcrumbFixture& f, CPoint client)
    {
        f.crumb.ClientToScreen(&client);
        marlevo::user::InjectMouseMove(client);
        HeadlessDesktop::AdvanceTime(CKTBreadcrumbImpl::kHoverInterval);
        PumpAppUntilIdle();
    }
};

}  // namespace

TEST_F(BreadcrumbLayoutTest, LayoutTableByHitTests)
{
    // Depth 2 gives three entries, the root, Folder1 and Folder2. In the narrow rows at least the
    // selected folder must remain, however little room there is.
    const struct Row {
        const char* why;
        int width;
        int depth;
        DWORD style;
        bool overflow;
        bool rootShown;
        int minEntries;
    } rows[] = {
        {"wide: the whole path, the root without text button", 500, 2, 0, false, false, 3},
        {"wide with the root shown", 500, 2, BCCS_SHOWROOT, false, true, 3},
        {"flush", 500, 2, BCCS_FLUSH, false, false, 3},
        {"deep in a narrow window: overflow at the left", 200, 6, 0, true, false, 1},
        {"deeper still", 150, 12, BCCS_SHOWROOT, true, false, 1},
        {"only 20 pixels: the selection takes the area", 20, 4, 0, false, false, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        BreadcrumbFixture f(row.width, WS_CHILD | WS_VISIBLE | row.style);
        if (row.rootShown) {
            BREADCRUMBITEMINFO info{};
            info.mask = BCCIF_TEXT;
            // The root gets a text of its own, which the row with the root shown expects to see in
            // a text button.
            info.pszText = const_cast<LPSTR>("Desktop");
            f.Send(BCCM_SETITEM, WPARAM(f.crumb.GetRootItem()), LPARAM(&info));
        }
        const HBREADCRUMBITEM selected = MakePath(f, row.depth);
        const CKTBreadcrumbImpl& impl = *f.crumb.GetImpl();
        const auto& layout = impl.GetLayout();
        ASSERT_GE(int(layout.size()), row.minEntries);
        // Ancestors are dropped from the left when room runs out, so the last entry must be the
        // selected folder in every row.
        EXPECT_EQ(layout.back().item, selected) << "the layout ends with the selection";
        EXPECT_EQ(!impl.GetOverflowRect().IsRectEmpty(), row.overflow);
        if (row.overflow) EXPECT_EQ(f.Hit(impl.GetOverflowRect().left + 1, 12), BCCHT_OVERFLOW);
        // Every laid-out part answers for its item.
        for (const auto& entry : layout) {
            HBREADCRUMBITEM hit = nullptr;
            // Hits are tested one pixel inside the right edge, because a rectangle's right side is
            // exclusive. Very narrow texts are passed over.
            if (entry.rectText.Width() > 2) {
                EXPECT_EQ(f.Hit(entry.rectText.right - 1, 12, &hit), BCCHT_ITEM);
                EXPECT_EQ(hit, entry.item);
            }
            if (!entry.rectArrow.IsRectEmpty()) {
                EXPECT_EQ(f.Hit(entry.rectArrow.right - 1, 12, &hit), BCCHT_ITEMARROW);
                EXPECT_EQ(hit, entry.item);
            }
            CRect client;
            f.crumb.GetClientRect(client);
            EXPECT_TRUE(entry.rectText.IsRectEmpty() || (entry.rectText.left >= 0 && entry.rectText.right <= client.right))
                << "clipped to the area";
        }
        // The root may stand first in the layout with only an arrow, so its presence is not
        // enough: its text rectangle must have an area too.
        const bool rootHasText = layout.front().item == f.crumb.GetRootItem() && !layout.front().rectText.IsRectEmpty();
        EXPECT_EQ(rootHasText, row.rootShown);
        // A flush breadcrumb starts its texts at the top edge; otherwise one pixel is left above
        // them.
        if ((row.style & BCCS_FLUSH) != 0) EXPECT_EQ(layout.front().rectText.top, 0);
        else if (!layout.front().rectText.IsRectEmpty()) EXPECT_EQ(layout.front().rectText.top, 1);
        // The minimum is 12 pixels at 96 DPI and scales with the window. Only the selected entry
        // may be narrower, as it has to fit even into a 20 pixel window.
        const int minimum = globalUtils.ScaleIntForWindow(12, f.crumb.GetSafeHwnd());
        for (const auto& entry : layout)
            if (entry.rectText.Width() > 0 && entry.item != selected) EXPECT_GE(entry.rectText.Width(), minimum);
        HBREADCRUMBITEM hit = nullptr;
        // In the narrowest window the selected entry may have no text rectangle left, and then its
        // arrow is probed instead.
        const CRect last = layout.back().rectText.IsRectEmpty() ? layout.back().rectArrow : layout.back().rectText;
        f.Hit(last.right - 1, 12, &hit);
        EXPECT_EQ(hit, selected) << "the selection is present";
    }
}

TEST_F(BreadcrumbLayoutTest, TheEffectiveRightMarginLeavesFiftyPixels)
{
    // The effective margin is the stored one, limited to what remains after 50 pixels for the
    // path. Width 80 leaves 80 - 50 = 30, which is below 48; width 40 leaves nothing, so 0. With
    // the 16 pixel icons another 18 go: 80 - 50 - 18 = 12. Width 400 leaves 350, so the stored 48
    // or 10 stands.
    const struct Row {
        int width;
        UINT stored;
        bool icons;
        int effective;
    } rows[] = {{400, 48, false, 48}, {80, 48, false, 30}, {40, 48, false, 0}, {80, 48, true, 12}, {400, 10, false, 10}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.width);
        BreadcrumbFixture f(row.width);
        f.Send(BCCM_SETRIGHTMARGIN, row.stored);
        CImageList images;
        images.Create(16, 16, ILC_COLOR32, 1, 1);
        if (row.icons) f.Send(BCCM_SETIMAGELIST, 0, LPARAM(images.GetSafeHandle()));
        // The message's wParam picks the answer: 1 gives the margin in effect, 0 the stored one,
        // which a narrow window must not change.
        EXPECT_EQ(int(f.Send(BCCM_GETRIGHTMARGIN, 1)), row.effective);
        EXPECT_EQ(f.Send(BCCM_GETRIGHTMARGIN, 0), LRESULT(row.stored));
        // `images` is declared after the fixture and so is destroyed first; taking the list away
        // here keeps the control from holding a dead handle.
        f.Send(BCCM_SETIMAGELIST, 0, 0);
    }
}

TEST_F(BreadcrumbLayoutTest, AOnePixelClientLaysOutNothing)
{
    BreadcrumbFixture f(300);
    // The height drops to one pixel before the path is made, so the layout is computed for the
    // tiny client. The items and the selection exist all the same.
    f.crumb.MoveWindow(10, 10, 300, 1);
    MakePath(f, 2);
    EXPECT_TRUE(f.crumb.GetImpl()->GetLayout().empty());
    EXPECT_EQ(f.Hit(5, 0), BCCHT_CLIENT);
    f.crumb.SetFocus();
    // With no entries there is no index to step to, so the arrow keys must leave the hot index at
    // its "none" value.
    for (BYTE key : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN}) f.crumb.SendMessage(WM_KEYDOWN, key);
    EXPECT_EQ(f.crumb.GetImpl()->GetHotIndex(), CKTBreadcrumbImpl::kNoHot) << "keys on an empty layout do nothing";
}

TEST_F(BreadcrumbLayoutTest, TheLookSeesTheStatesOfHotPressedAndDisabledParts)
{
    BreadcrumbFixture f(500);
    // Removes the current look so that the recording one created next can take its place.
    CKTVisualManager::DestroyCurrent();
    auto* look = new RecordingCrumbLook;  // the current look until the test ends
    MakePath(f, 2);
    const auto& layout = f.crumb.GetImpl()->GetLayout();
    // The entries are the root, Folder1 and Folder2; index 1, Folder1, is the one the pointer
    // visits.
    ASSERT_EQ(layout.size(), 3u);
    const CRect text = layout[1].rectText, arrow = layout[1].rectArrow;

    MoveTo(f, Centre(text));
    // Moving the pointer may already have repainted parts, so the record is emptied and one full
    // redraw is forced to get exactly one set of calls.
    look->calls.clear();
    f.crumb.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // The root shows only its arrow: the texts are Folder1's and Folder2's.
    EXPECT_EQ(look->States("item"), (std::vector<UINT>{CDIS_HOT, CDIS_DEFAULT})) << "hot text";
    // The arrows come in the order root, Folder1, Folder2. With the pointer on Folder1's text its
    // arrow is told that the other half is hot, and the neighbours stay in the default state.
    EXPECT_EQ(look->States("arrow"), (std::vector<UINT>{CDIS_DEFAULT, CDIS_OTHERSIDEHOT, CDIS_DEFAULT}));

    MoveTo(f, Centre(arrow));
    look->calls.clear();
    f.crumb.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(look->States("item")[0], UINT(CDIS_OTHERSIDEHOT)) << "hot arrow";
    EXPECT_EQ(look->States("arrow")[1], UINT(CDIS_HOT));

    // The press is sent straight to the control while the pointer rests on the arrow, so the
    // pointer must then be moved onto the text before the pressed state can show.
    CPoint press = Centre(text);
    f.crumb.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
    MoveTo(f, Centre(text));
    look->calls.clear();
    f.crumb.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(look->States("item")[0], UINT(CDIS_SELECTED)) << "pressed";
    // x = 490 lies to the right of the short path in a window 500 wide. The press is still held,
    // but with the pointer away the text is drawn as if untouched.
    MoveTo(f, CPoint(490, 12));
    look->calls.clear();
    f.crumb.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(look->States("item")[0], UINT(CDIS_DEFAULT)) << "pressed, the cursor elsewhere";
    // Ends the press away from the text, so nothing is selected and the layout stays the same for
    // the disabled check.
    f.crumb.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(490, 12));

    f.crumb.EnableWindow(FALSE);
    look->calls.clear();
    f.crumb.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    for (const auto& call : look->Of("arrow glyph")) EXPECT_EQ(call.color, globalData.clrGrayText) << "disabled";
}

TEST_F(BreadcrumbLayoutTest, ProgressIsDrawnWithinZeroAndAHundredPercent)
{
    BreadcrumbFixture f(400);
    CKTVisualManager::DestroyCurrent();
    auto* look = new RecordingCrumbLook;  // the current look until the test ends
    // The width is the percentage of the 400 pixel client: 50 gives 200, and 150 is capped at 100
    // percent and gives 400. At 0 and below the look must not be called at all.
    const struct Row {
        int value;
        int width;  // -1: not drawn
    } rows[] = {{-5, -1}, {0, -1}, {50, 200}, {150, 400}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        // A value of -5 travels as a huge unsigned number and must still count as below zero, not
        // as a full bar.
        f.Send(BCCM_SETPROGRESS, WPARAM(row.value));
        look->calls.clear();
        f.crumb.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const auto drawn = look->Of("progress");
        if (row.width < 0) {
            EXPECT_TRUE(drawn.empty());
        } else {
            ASSERT_EQ(drawn.size(), 1u);
            EXPECT_EQ(drawn[0].rect.Width(), row.width);
        }
    }
}

TEST_F(BreadcrumbLayoutTest, LeftAndRightWrapThroughTheOverflowButton)
{
    BreadcrumbFixture f(220);
    MakePath(f, 6);
    const auto& impl = *f.crumb.GetImpl();
    ASSERT_FALSE(impl.GetOverflowRect().IsRectEmpty());
    const int last = int(impl.GetLayout().size()) - 1;
    // With an overflow button present, gaining the focus makes it the hot part; the steps below
    // start from there.
    f.crumb.SetFocus();
    PumpAppUntilIdle();
    EXPECT_EQ(impl.GetHotIndex(), CKTBreadcrumbImpl::kOverflowHot) << "the focus goes to the overflow button first";
    // The overflow button and the entries form a ring. Right leads from the button to entry 0 and
    // Left back to it; Left again wraps to the last entry, and Right from there returns to the
    // button. The final Left from the last entry goes to the one before.
    const struct Step {
        BYTE key;
        int hot;
    } steps[] = {{VK_RIGHT, 0}, {VK_LEFT, CKTBreadcrumbImpl::kOverflowHot}, {VK_LEFT, last},
                 {VK_RIGHT, CKTBreadcrumbImpl::kOverflowHot}, {VK_LEFT, last}, {VK_LEFT, last - 1}};
    for (const Step& step : steps) {
        f.crumb.SendMessage(WM_KEYDOWN, step.key);
        EXPECT_EQ(impl.GetHotIndex(), step.hot) << int(step.key);
    }
    f.parent.Clear();
    // The item is noted before Return is sent, because selecting it builds a new layout in which
    // the index no longer means the same entry.
    const HBREADCRUMBITEM target = impl.GetLayout()[size_t(last - 1)].item;
    f.crumb.SendMessage(WM_KEYDOWN, VK_RETURN);
    EXPECT_EQ(f.crumb.GetSelectedItem(), target) << "Return selects the hot item";
    EXPECT_EQ(f.parent.Count(NM_RETURN), 1);
}

TEST_F(BreadcrumbLayoutTest, SpaceAndF2BeginEditingOnlyWhenEditable)
{
    for (const DWORD style : {DWORD(0), BCCS_EDITABLE}) {
        SCOPED_TRACE(style);
        BreadcrumbFixture f(300, WS_CHILD | WS_VISIBLE | style);
        // Answering 0 lets the edit begin, so the editable round may really create an in-place
        // edit window, which is removed before the fixture goes.
        f.parent.onNotify = [](NMHDR*) -> LRESULT { return 0; };
        for (BYTE key : {VK_SPACE, VK_F2}) f.crumb.SendMessage(WM_KEYDOWN, key);
        // Space and F2 each announce one start of editing, so an editable breadcrumb reports 2 and
        // the other 0.
        EXPECT_EQ(f.parent.Count(BCCN_BEGINEDIT), style != 0 ? 2 : 0);
        if (f.crumb.GetInplaceEdit() != nullptr) f.crumb.DestroyInplaceEdit();
    }
}

TEST_F(BreadcrumbLayoutTest, APressOnATextReleasedElsewhereSelectsNothing)
{
    BreadcrumbFixture f(500);
    MakePath(f, 2);
    const auto& layout = f.crumb.GetImpl()->GetLayout();
    const HBREADCRUMBITEM selected = f.crumb.GetSelectedItem();
    const CPoint text = Centre(layout[1].rectText);
    // Both messages go directly to the control. The release at x = 480 is beyond the last entry,
    // so press and release do not meet on the same part.
    f.crumb.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(text.x, text.y));
    f.crumb.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(480, 12));
    EXPECT_EQ(f.crumb.GetSelectedItem(), selected);
    f.crumb.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(text.x, text.y));
    f.crumb.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(text.x, text.y));
    // `layout` refers to the control's current layout. With Folder1 selected the path is the root
    // and Folder1, so index 1 still names the clicked item.
    EXPECT_EQ(f.crumb.GetSelectedItem(), layout[1].item) << "press and release on it select it";
}

namespace {

// The entries of a menu as the parent sees it: texts, "-" for separators,
// the default one marked with "*".
std::vector<std::string> MenuEntries(HMENU menu)
{
    std::vector<std::string> entries;
    // The default entry is found by its command id, not its position, and is compared with each
    // entry's id below.
    const UINT defaultId = ::GetMenuDefaultItem(menu, FALSE, 0);
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        char text[64] = {};
        const UINT id = ::GetMenuItemID(menu, i);
        // A separator has no string, so a copied length of 0 marks it. It is handled before the
        // default mark is considered.
        if (::GetMenuStringA(menu, UINT(i), text, sizeof text, MF_BYPOSITION) == 0) {
            entries.emplace_back("-");
            continue;
        }
        entries.push_back(std::string(text) + (id == defaultId ? "*" : ""));
    }
    return entries;
}

// The parent reads every menu into `seen`, counts it and vetoes it, so
// nothing is shown.
void ReadAndVetoMenus(BreadcrumbFixture& f, std::vector<std::string>& seen, int& opened)
{
    // The handler keeps references to `f`, `seen` and `opened`, so they must live as long as menus
    // may open. `seen` is replaced at each opening and holds only the latest menu.
    f.parent.onNotify = [&f, &seen, &opened](NMHDR* header) -> LRESULT {
        if (header->code != BCCN_MENUOPENING) return 0;
        ++opened;
        seen = MenuEntries(reinterpret_cast<BREADCRUMB_NMMENU*>(header)->hMenu);
        // The control must already count its menu as active while the parent is being asked,
        // before it knows whether the menu will be vetoed.
        EXPECT_TRUE(f.crumb.GetImpl()->IsMenuActive());
        return 1;
    };
}

// Sends press and release directly and leaves the pointer where it is. When a menu opens, the call
// returns only after the menu has been vetoed or closed.
void ClickCrumbAt(BreadcrumbFixture& f, CPoint point)
{
    f.crumb.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    f.crumb.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
}

}  // namespace

TEST_F(BreadcrumbLayoutTest, MenusAreReadAndVetoedByTheParent)
{
    BreadcrumbFixture f(240);
    MakePath(f, 6);
    const auto& impl = *f.crumb.GetImpl();
    ASSERT_FALSE(impl.GetOverflowRect().IsRectEmpty());
    std::vector<std::string> seen;
    int opened = 0;
    ReadAndVetoMenus(f, seen, opened);
    const auto& layout = impl.GetLayout();
    // Taken before any click: the number of entries in sight decides which folders the overflow
    // menu has to list.
    const size_t shown = layout.size();
    ClickCrumbAt(f, Centre(impl.GetOverflowRect()));
    ASSERT_EQ(opened, 1);
    // The hidden ancestors nearest the selection first, the root, then the root's sub-items.
    std::vector<std::string> overflow;
    // With 6 folders and, say, 2 entries shown, Folder5 and Folder6 are visible, and the menu
    // lists Folder4 down to Folder1.
    for (int i = int(6 - shown); i >= 1; --i) overflow.push_back("Folder" + std::to_string(i));
    overflow.insert(overflow.end(), {".", "-", "Folder1 sibling", "Folder1*"});  // the root has a text
    EXPECT_EQ(seen, overflow);
    EXPECT_FALSE(impl.IsMenuActive()) << "a vetoed menu leaves no pressed state";
    // A vetoed menu was never up, so the parent must not hear of a closing either.
    EXPECT_EQ(f.parent.Count(BCCN_MENUCLOSED), 0);

    // The entry before the last is Folder5, whose sub-items are Folder6 and its sibling. Folder6
    // lies on the selected path and is therefore marked as the default.
    ClickCrumbAt(f, Centre(layout[shown - 2].rectArrow));
    EXPECT_EQ(seen, (std::vector<std::string>{"Folder6 sibling", "Folder6*"})) << "the path's sub-item is the default";
    ClickCrumbAt(f, Centre(layout.back().rectArrow));
    EXPECT_EQ(seen, (std::vector<std::string>{"Leaf"}));
    EXPECT_EQ(f.crumb.GetImpl()->GetPressedItem(), nullptr);
}

TEST_F(BreadcrumbLayoutTest, UpAndDownOpenTheHotPartsMenuAndTheOverflowWalksNineteenItems)
{
    BreadcrumbFixture f(240);
    MakePath(f, 30);
    const auto& impl = *f.crumb.GetImpl();
    ASSERT_FALSE(impl.GetOverflowRect().IsRectEmpty());
    std::vector<std::string> seen;
    int opened = 0;
    ReadAndVetoMenus(f, seen, opened);
    const int shown = int(impl.GetLayout().size());
    // The hidden ancestors among the nineteen items nearest the selection,
    // then the root's sub-items; the root lies beyond and is not listed.
    std::vector<std::string> overflow;
    // The walk covers 19 items from the selection upwards, Folder30 to Folder12, since 30 - 19 =
    // 11 is the first one left out. Those in sight are skipped: with 2 entries shown the list runs
    // from Folder28 down to Folder12.
    for (int i = 30 - shown; i > 30 - 19; --i) overflow.push_back("Folder" + std::to_string(i));
    overflow.insert(overflow.end(), {"-", "Folder1 sibling", "Folder1*"});  // the path's one the default
    for (BYTE key : {VK_UP, VK_DOWN}) {
        SCOPED_TRACE(int(key));
        // Makes the overflow button hot with the pointer; the key then opens the menu of whatever
        // is hot. Both keys must behave alike.
        MoveTo(f, Centre(impl.GetOverflowRect()));
        opened = 0;
        f.crumb.SendMessage(WM_KEYDOWN, key);
        ASSERT_EQ(opened, 1);
        EXPECT_EQ(seen, overflow);
        MoveTo(f, Centre(impl.GetLayout().back().rectText));
        f.crumb.SendMessage(WM_KEYDOWN, key);
        ASSERT_EQ(opened, 2);
        EXPECT_EQ(seen, (std::vector<std::string>{"Leaf"})) << "the hot item's sub-items";
        // Takes the pointer off the control, so the key finds no hot part and the count stays at
        // 2.
        MoveTo(f, CPoint(-20, -20));
        f.crumb.SendMessage(WM_KEYDOWN, key);
        EXPECT_EQ(opened, 2) << "nothing hot, no menu";
    }
}

TEST_F(BreadcrumbLayoutTest, AnEntryWhoseItemWentWhileTheMenuWasUpSelectsNothing)
{
    BreadcrumbFixture f(500);
    MakePath(f, 2);
    const HBREADCRUMBITEM selected = f.crumb.GetSelectedItem();
    const auto& layout = f.crumb.GetImpl()->GetLayout();
    const HBREADCRUMBITEM folder1 = layout[1].item;
    f.parent.onNotify = [&](NMHDR* header) -> LRESULT {
        // Deletes "Folder2 sibling", the first entry of the menu being opened, after the menu was
        // filled. Returning 0 lets the menu come up with an entry whose item no longer exists.
        if (header->code == BCCN_MENUOPENING) f.crumb.DeleteItem(f.crumb.GetSubItem(folder1, 0));
        return 0;
    };
    // The keys are queued before the click because the menu runs its own message loop inside it.
    // Down then moves to the first entry and Return chooses it.
    marlevo::testkit::PressKey(VK_DOWN);
    marlevo::testkit::PressKey(VK_RETURN);
    ClickCrumbAt(f, Centre(layout[1].rectArrow));
    PumpAppUntilIdle();
    // This menu was really shown, so its closing is announced, even though the chosen entry led to
    // nothing.
    EXPECT_EQ(f.parent.Count(BCCN_MENUCLOSED), 1);
    EXPECT_EQ(f.crumb.GetSelectedItem(), selected) << "the freed entry selects nothing";
    EXPECT_FALSE(f.crumb.GetImpl()->IsMenuActive());
}

TEST_F(BreadcrumbLayoutTest, AChosenEntrySelectsItsFolder)
{
    BreadcrumbFixture f(500);
    MakePath(f, 2);
    const auto& layout = f.crumb.GetImpl()->GetLayout();
    const HBREADCRUMBITEM folder1 = layout[1].item;
    // Queued ahead of the click for the menu's own loop to read: Down reaches the first entry,
    // "Folder2 sibling", and Return picks it.
    marlevo::testkit::PressKey(VK_DOWN);
    marlevo::testkit::PressKey(VK_RETURN);
    ClickCrumbAt(f, Centre(layout[1].rectArrow));
    PumpAppUntilIdle();
    EXPECT_EQ(f.crumb.GetItemText(f.crumb.GetSelectedItem()), "Folder2 sibling");
    EXPECT_EQ(f.crumb.GetParentItem(f.crumb.GetSelectedItem()), folder1);
}

TEST_F(BreadcrumbLayoutTest, GoldenOverflowHotAndPressedArrowAndProgress)
{
    // In the 2012 studio look a breadcrumb drawing in the look's style takes
    // its control background, selection colours and accent.
    using Style = CKTVisualManagerVS2012::VS2012Style;
    // A progress of 0 asks for the picture with a hot entry and a pressed arrow; any other value
    // asks for the progress bar. A row without a look uses the base look.
    const struct Row {
        const char* name;
        int progress;
        CRuntimeClass* look = nullptr;
        Style style = CKTVisualManagerVS2012::VS2012_Light;
    } rows[] = {
        {"breadcrumb_overflow_hot", 0},
        {"breadcrumb_progress", 50},
        {"breadcrumb_overflow_hot_vs2012_light", 0, RUNTIME_CLASS(CKTVisualManagerVS2012)},
        {"breadcrumb_overflow_hot_vs2012_dark", 0, RUNTIME_CLASS(CKTVisualManagerVS2012),
         CKTVisualManagerVS2012::VS2012_Dark},
        {"breadcrumb_progress_vs2012_dark", 50, RUNTIME_CLASS(CKTVisualManagerVS2012),
         CKTVisualManagerVS2012::VS2012_Dark},
        {"breadcrumb_progress_vs2012_blue", 50, RUNTIME_CLASS(CKTVisualManagerVS2012),
         CKTVisualManagerVS2012::VS2012_Blue},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The style is a static member and is set before the manager is installed, so that the
        // look is built with this row's colours.
        CKTVisualManagerVS2012::m_Style = row.style;
        CKTVisualManager::SetDefaultManager(row.look);
        BreadcrumbFixture f(260, WS_CHILD | WS_VISIBLE | WS_BORDER);
        // Switches the control to the look's own style, without which the 2012 look would draw it
        // as the 2010 look does.
        if (row.look != nullptr) f.crumb.SendMessage(VIVI_ONSETCONTROLVMMODE, TRUE);
        f.crumb.SendMessage(WM_SETFONT, WPARAM(globalUtils.GetDefaultGuiFont(f.parent.GetSafeHwnd()).GetSafeHandle()));
        MakePath(f, 5);
        const auto& layout = f.crumb.GetImpl()->GetLayout();
        std::unique_ptr<marlevo::testkit::PixelCanvas> screen;
        if (row.progress == 0) {
            // The first entry hot and, while its menu opens, the last entry's arrow pressed.
            MoveTo(f, CPoint(-20, -20));
            // The first entry can be the root with only an arrow, in which case the pointer goes
            // to the arrow.
            MoveTo(f, Centre(layout[0].rectText.IsRectEmpty() ? layout[0].rectArrow : layout[0].rectText));
            f.parent.onNotify = [&](NMHDR* header) -> LRESULT {
                if (header->code != BCCN_MENUOPENING) return 0;
                // The arrow is pressed only while the menu is opening, so the control is redrawn
                // and captured inside the notification. Returning 1 then vetoes the menu, and the
                // test goes on without a menu loop.
                f.crumb.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
                screen = controls_test::ScreenOf(f.crumb);
                return 1;
            };
            ClickCrumbAt(f, Centre(layout.back().rectArrow));
            // Stays null if the click opened no menu; the check stops before the pointer is used
            // for the comparison.
            ASSERT_NE(screen, nullptr);
        } else {
            f.Send(BCCM_SETPROGRESS, WPARAM(row.progress));
            MoveTo(f, CPoint(-20, -20));
            f.crumb.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
            screen = controls_test::ScreenOf(f.crumb);
        }
        EXPECT_TRUE(
            marlevo::testkit::CanvasMatchesGolden(*screen, controls_test::Golden(row.name), kCrumbTolerance, row.name));
    }
    // Style and default look are shared by the whole process, so both are put back for the tests
    // that follow.
    CKTVisualManagerVS2012::m_Style = CKTVisualManagerVS2012::VS2012_Light;
    CKTVisualManager::SetDefaultManager(nullptr);
}

TEST_F(BreadcrumbLayoutTest, ReturnWithNothingHotSelectsTheRoot)
{
    BreadcrumbFixture f(500);
    MakePath(f, 2);
    MoveTo(f, CPoint(-20, -20));
    // A negative index means that no entry is hot, which is the condition under test. Folder2 is
    // selected at this point, so a change to the root is visible.
    ASSERT_LT(f.crumb.GetImpl()->GetHotIndex(), 0);
    f.crumb.SendMessage(WM_KEYDOWN, VK_RETURN);
    EXPECT_EQ(f.crumb.GetSelectedItem(), f.crumb.GetRootItem());
    EXPECT_EQ(f.parent.Count(NM_RETURN), 1);
}

TEST_F(BreadcrumbLayoutTest, AnEmptyMenuIsNotShownAndLeavesNothingPressed)
{
    BreadcrumbFixture f(500);
    // The selected item has no sub-items, so the menu built for it is empty.
    f.crumb.SelectItem(f.Insert(f.crumb.GetRootItem(), "Childless"));
    f.Layout();
    const auto& layout = f.crumb.GetImpl()->GetLayout();
    ASSERT_FALSE(layout.empty());
    MoveTo(f, Centre(layout.back().rectText));
    ASSERT_EQ(f.crumb.GetImpl()->GetHotPart(), int(BCCHT_ITEM));
    f.parent.Clear();
    // Down asks for the menu of the hot text. The parent is notified although the menu is empty,
    // and since it adds nothing, the control drops the menu and clears its pressed state.
    f.crumb.SendMessage(WM_KEYDOWN, VK_DOWN);
    EXPECT_EQ(f.parent.Count(BCCN_MENUOPENING), 1) << "the parent may still fill it";
    EXPECT_EQ(f.parent.Count(BCCN_MENUCLOSED), 0) << "nothing was shown";
    EXPECT_EQ(f.crumb.GetImpl()->GetPressedItem(), nullptr);
    EXPECT_FALSE(f.crumb.GetImpl()->IsMenuActive());
}

TEST_F(BreadcrumbLayoutTest, HoveringAnotherArrowSwitchesTheMenuAtTheNextTick)
{
    BreadcrumbFixture f(500);
    MakePath(f, 2);
    const auto& layout = f.crumb.GetImpl()->GetLayout();
    ASSERT_GE(layout.size(), 3u);
    const CPoint first = Centre(layout[0].rectArrow), second = Centre(layout[1].rectArrow);
    std::vector<std::vector<std::string>> opened;
    f.parent.onNotify = [&](NMHDR* header) -> LRESULT {
        if (header->code != BCCN_MENUOPENING) return 0;
        opened.push_back(MenuEntries(reinterpret_cast<BREADCRUMB_NMMENU*>(header)->hMenu));
        // The second menu is vetoed, which ends the chain of openings; only the first one is
        // really shown.
        if (opened.size() > 1) return 1;
        // while the first menu is up the pointer rests on the next arrow for a tick
        CPoint screen = second;
        f.crumb.ClientToScreen(&screen);
        // The move and one interval happen during the first opening, so the tick that finds
        // Folder1's arrow hot comes while the first menu is up. The switch itself needs one more
        // tick.
        marlevo::user::InjectMouseMove(screen);
        HeadlessDesktop::AdvanceTime(CKTBreadcrumbImpl::kHoverInterval);
        return 0;
    };
    MoveTo(f, first);
    ClickCrumbAt(f, first);
    PumpAppUntilIdle();
    ASSERT_EQ(opened.size(), 1u) << "the hovered arrow's menu waits for the next tick";
    EXPECT_EQ(f.crumb.GetImpl()->GetHotIndex(), 1);
    // The second interval delivers the tick that opens the menu of the arrow made hot before.
    HeadlessDesktop::AdvanceTime(CKTBreadcrumbImpl::kHoverInterval);
    PumpAppUntilIdle();
    ASSERT_EQ(opened.size(), 2u);
    // The root has no text button, so its own menu offers the root as the first entry, followed by
    // a separator and its sub-items.
    EXPECT_EQ(opened[0], (std::vector<std::string>{".", "-", "Folder1 sibling", "Folder1*"}));
    EXPECT_EQ(opened[1], (std::vector<std::string>{"Folder2 sibling", "Folder2*"}));
}

TEST_F(BreadcrumbLayoutTest, TooltipRectanglesSpanTextAndArrow)
{
    BreadcrumbFixture f(500);
    // Folder is the only item on the selected path with a tooltip. Leaf has one too, but lies
    // below the selection, and Untipped lies beside the path, so neither adds a tool.
    HBREADCRUMBITEM folder = f.Insert(f.crumb.GetRootItem(), "Folder", FALSE, 0, "the folder");
    f.Insert(folder, "Leaf", FALSE, 0, "the leaf");
    f.Insert(f.crumb.GetRootItem(), "Untipped");
    f.crumb.SelectItem(folder);
    CWnd tips;
    ASSERT_TRUE(tips.CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP, CRect(0, 0, 0, 0), &f.parent, 0));
    f.Send(BCCM_SETTOOLTIPS, WPARAM(tips.GetSafeHwnd()));
    f.Layout();
    const auto& layout = f.crumb.GetImpl()->GetLayout();
    // The expected tools are derived from the layout: one for each entry with a tooltip, from the
    // left of its text to the right of its arrow.
    std::vector<std::pair<std::string, CRect>> expected;
    for (const auto& entry : layout) {
        if (entry.tooltip.IsEmpty()) continue;
        CRect rect = entry.rectText;
        if (!entry.rectArrow.IsRectEmpty()) rect.right = entry.rectArrow.right;
        expected.emplace_back(std::string(entry.tooltip), rect);
    }
    ASSERT_EQ(expected.size(), 1u) << "only the entry with a tooltip text";
    EXPECT_EQ(expected[0].first, "the folder");
    ASSERT_EQ(tips.SendMessage(TTM_GETTOOLCOUNT), LRESULT(expected.size()));
    char text[80] = {};
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    // The tooltip control copies the tool's text to this address, so it must point to a buffer
    // before the enumeration is asked for.
    tool.lpszText = text;
    ASSERT_TRUE(tips.SendMessage(TTM_ENUMTOOLSA, 0, LPARAM(&tool)));
    EXPECT_EQ(CRect(tool.rect), expected[0].second);
    EXPECT_EQ(CRect(tool.rect).left, layout[1].rectText.left);
    EXPECT_EQ(CRect(tool.rect).right, layout[1].rectArrow.right) << "the arrow belongs to the tool";
    // Detaching must remove the tools the breadcrumb added, as the tooltip window itself belongs
    // to the test and lives on.
    f.Send(BCCM_SETTOOLTIPS, 0);
    EXPECT_EQ(tips.SendMessage(TTM_GETTOOLCOUNT), 0) << "detached tools go";
    tips.DestroyWindow();
}

// The 2012 studio look on a breadcrumb drawing in its style: the fills of
// items, arrows and the overflow button by state, the marks' colours by
// state and colour style; a colour the control was given, and a control
// not in the look's style, drawn as the 2010 look draws them.
TEST_F(BreadcrumbLayoutTest, TheStudio2012LookFillsAndColoursItsStates)
{
    using Look = CKTVisualManagerVS2012;
    // Plays two parts: handed to the look it means the control has no colour of its own, and in
    // the table it means that nothing is painted.
    constexpr COLORREF kNone = COLORREF(-1);
    // Opaque magenta, the same as RGB(255, 0, 255), so a pixel with this colour was not painted
    // over.
    constexpr uint32_t kCanvas = 0xFFFF00FFu;
    // The canvas keeps red in bits 16 to 23, while a COLORREF has red in its lowest byte, so the
    // channels are taken apart and put together again.
    const auto pixelOf = [](const marlevo::testkit::PixelCanvas& canvas, int x, int y) {
        const uint32_t p = canvas.rgb(x, y);
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    };
    // What an operation paints, as the colour at the middle of a 24 x 16 canvas.
    const auto middleAfter = [&](const std::function<void(CDC*)>& draw) {
        marlevo::testkit::PixelCanvas canvas(24, -16, kCanvas);
        CDC dc;
        dc.Attach(canvas.dc());
        draw(&dc);
        // The device context belongs to the canvas. Without the detach the CDC would delete it
        // when leaving scope.
        dc.Detach();
        return pixelOf(canvas, 12, 8);
    };
    // How many pixels of a colour an operation paints on that canvas.
    const auto countAfter = [&](const std::function<void(CDC*)>& draw, COLORREF color) {
        marlevo::testkit::PixelCanvas canvas(24, -16, kCanvas);
        CDC dc;
        dc.Attach(canvas.dc());
        draw(&dc);
        dc.Detach();
        return canvas.count(marlevo::testkit::PixelOf(color));
    };
    BreadcrumbFixture f(260, WS_CHILD | WS_VISIBLE);
    const CRect box(0, 0, 24, 16);
    // The item, arrow and highlight fills take no window, so the look learns from this entry which
    // breadcrumb is being painted. It has to be popped again at the end.
    globalData.PushPaintingWindow(f.crumb.GetSafeHwnd());
    for (const Look::VS2012Style style : {Look::VS2012_Light, Look::VS2012_Dark, Look::VS2012_Blue}) {
        Look::m_Style = style;
        // Each round installs a new look, so the pointer and the colours below are fetched anew
        // and must not be kept from the round before.
        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManagerVS2012));
        auto* look = static_cast<Look*>(CKTVisualManager::Current());
        const COLORREF text = globalData.clrBarText;
        // For each state the fill of an item, the fill of an arrow and the colour of the arrow's
        // mark. The overflow button is expected to be filled like an item. When the other half is
        // hot, the item takes the checked colour but the arrow the plain highlight. The default
        // state paints nothing and leaves the mark in the colour handed in, RGB(1, 2, 3).
        const struct Row {
            UINT state;
            COLORREF item, arrow, mark;
        } rows[] = {
            {CDIS_SELECTED, look->m_clrHighlightPressed, look->m_clrHighlightPressed,
             style == Look::VS2012_Light ? RGB(255, 255, 255) : text},
            {CDIS_HOT, look->m_clrHighlight, look->m_clrHighlight, look->m_clrAccentText},
            {CDIS_OTHERSIDEHOT, look->m_clrHighlightChecked, look->m_clrHighlight, text},
            {CDIS_DEFAULT, kNone, kNone, RGB(1, 2, 3)},
        };
        for (const Row& row : rows) {
            SCOPED_TRACE(std::to_string(int(style)) + " state " + std::to_string(row.state));
            const COLORREF untouched = RGB(255, 0, 255);
            // Set again for each row, because the comparison with the 2010 look at the end of a
            // row leaves the control outside the look's style.
            f.crumb.SendMessage(VIVI_ONSETCONTROLVMMODE, TRUE);
            EXPECT_EQ(middleAfter([&](CDC* dc) { look->FillBreadcrumbItem(dc, box, row.state, kNone); }),
                      row.item == kNone ? untouched : row.item);
            EXPECT_EQ(middleAfter([&](CDC* dc) { look->FillBreadcrumbHighlight(dc, box, row.state, kNone); }),
                      row.item == kNone ? untouched : row.item);
            EXPECT_EQ(middleAfter([&](CDC* dc) { look->FillBreadcrumbArrow(dc, box, row.state, kNone); }),
                      row.arrow == kNone ? untouched : row.arrow);
            // The arrow's triangle in the mark's colour.
            EXPECT_GT(countAfter([&](CDC* dc) { look->DrawBreadcrumbArrow(dc, &f.crumb, box, row.state, RGB(1, 2, 3)); },
                                 row.mark),
                      4);
            // A colour of the control's own, or a control outside the look's style: the 2010 look's drawing.
            for (const BOOL inStyle : {TRUE, FALSE}) {
                f.crumb.SendMessage(VIVI_ONSETCONTROLVMMODE, inStyle);
                // Each pass changes one condition only: first a colour of its own in the look's
                // style, then no colour outside that style. Either is enough to fall back to the
                // 2010 drawing.
                const COLORREF own = inStyle ? RGB(10, 200, 30) : kNone;
                // The call qualified with the class name bypasses the override, so both canvases
                // are painted from the same look object and differ only in the method used.
                EXPECT_EQ(middleAfter([&](CDC* dc) { look->FillBreadcrumbItem(dc, box, row.state, own); }),
                          middleAfter([&](CDC* dc) { look->CKTVisualManagerVS2010::FillBreadcrumbItem(dc, box, row.state, own); }));
                if (!inStyle)
                    EXPECT_EQ(
                        middleAfter([&](CDC* dc) { look->DrawBreadcrumbArrow(dc, &f.crumb, box, row.state, RGB(1, 2, 3)); }),
                        middleAfter([&](CDC* dc) { look->CKTVisualManagerVS2010::DrawBreadcrumbArrow(dc, &f.crumb, box, row.state, RGB(1, 2, 3)); }));
            }
        }
        // The row loop ended with the control outside the style, so it is switched back before the
        // background and progress are checked.
        f.crumb.SendMessage(VIVI_ONSETCONTROLVMMODE, TRUE);
        // The background: the control colour and the bar text, grey text when disabled; an own colour stays.
        EXPECT_EQ(middleAfter([&](CDC* dc) { EXPECT_EQ(look->FillBreadcrumbBackground(dc, &f.crumb, box, kNone), text); }),
                  look->m_clrControlBkgnd);
        f.crumb.EnableWindow(FALSE);
        // With no own colour, only the returned text colour is of interest here, so no device
        // context is passed.
        EXPECT_EQ(look->FillBreadcrumbBackground(nullptr, &f.crumb, box, kNone), look->m_clrTextDisabled);
        // Without a window the breadcrumb being painted answers.
        EXPECT_EQ(look->FillBreadcrumbBackground(nullptr, nullptr, box, kNone), look->m_clrTextDisabled);
        EXPECT_GT(countAfter([&](CDC* dc) { look->DrawBreadcrumbArrow(dc, nullptr, box, CDIS_HOT, RGB(1, 2, 3)); },
                             RGB(1, 2, 3)),
                  4)
            << "a disabled breadcrumb's arrow keeps the colour it was handed";
        // Enabled again before the remaining checks and the next style's round, which expect the
        // normal text colour.
        f.crumb.EnableWindow(TRUE);
        EXPECT_EQ(middleAfter([&](CDC* dc) { look->FillBreadcrumbBackground(dc, &f.crumb, box, RGB(10, 200, 30)); }),
                  RGB(10, 200, 30));
        // Progress: the accent's light shade, the accent itself in Dark; Blue as the 2010 look.
        const COLORREF progress = middleAfter([&](CDC* dc) { look->DrawBreadcrumbProgress(dc, &f.crumb, box, box); });
        // Blue is compared with what the 2010 method paints on the same look; the other two styles
        // are compared with a named accent colour.
        if (style == Look::VS2012_Blue)
            EXPECT_EQ(progress, middleAfter([&](CDC* dc) { look->CKTVisualManagerVS2010::DrawBreadcrumbProgress(dc, &f.crumb, box, box); }));
        else
            EXPECT_EQ(progress, style == Look::VS2012_Dark ? look->m_clrAccent : look->m_clrAccentHilight);
        EXPECT_EQ(middleAfter([&](CDC* dc) { look->DrawBreadcrumbProgress(dc, &f.crumb, box, CRect(4, 4, 4, 12)); }),
                  RGB(255, 0, 255))
            << "an empty progress rectangle draws nothing";
    }
    // Dark with a light accent: a hot item's text takes the accent itself, its arrow the accent's text shade.
    Look::m_Style = Look::VS2012_Dark;
    // Accent type and colour are static like the style and must be set before the manager is
    // installed, or the look would not be built around the yellow accent.
    Look::m_AccentColorType = Look::kKeepAccent;
    Look::m_clrAccent = RGB(255, 255, 0);
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManagerVS2012));
    auto* look = static_cast<Look*>(CKTVisualManager::Current());
    // The expectations below hold only if the look judged yellow to be a light accent, so the test
    // stops here otherwise.
    ASSERT_TRUE(look->m_bLightAccent);
    marlevo::testkit::PixelCanvas canvas(60, -16, kCanvas);
    CDC dc;
    dc.Attach(canvas.dc());
    ::SelectObject(canvas.dc(), globalUtils.GetDefaultGuiFont(f.parent.GetSafeHwnd()).GetSafeHandle());
    look->DrawBreadcrumbItemText(&dc, &f.crumb, "IIII", CRect(0, 0, 60, 16), CDIS_HOT, RGB(1, 2, 3));
    dc.Detach();
    // The stems, blended a little with the canvas at their edges, are the accent (its text shade is far darker).
    int stems = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 60; ++x) {
            const uint32_t p = canvas.rgb(x, y);
            // Adds 1 for each pixel close to yellow: red at least 230, green at least 215, blue at
            // most 60. The magenta canvas has green 0 and blue 255 and is never counted.
            stems += (p >> 16) >= 230 && ((p >> 8) & 0xFF) >= 215 && (p & 0xFF) <= 60;
        }
    EXPECT_GT(stems, 8) << "the text's stems in the accent";
    EXPECT_GT(countAfter([&](CDC* dc) { look->DrawBreadcrumbArrow(dc, &f.crumb, box, CDIS_HOT, RGB(1, 2, 3)); },
                         look->m_clrAccentText),
              4);
    // Balances the push made before the loop while the window still exists.
    globalData.PopPaintingWindow(f.crumb.GetSafeHwnd());
    // Style, accent type and accent colour outlive the test, so they are reset before the default
    // look is restored; later tests would otherwise draw with the yellow accent.
    Look::m_Style = Look::VS2012_Light;
    Look::m_AccentColorType = 0;
    Look::m_clrAccent = RGB(0, 122, 204);
    CKTVisualManager::SetDefaultManager(nullptr);
}
