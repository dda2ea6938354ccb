// The themed tree control: styling on and off read back through the tree's
// colour messages; the custom-draw colours of selected, focused, unfocused,
// drop-highlighted and disabled items; the look's check boxes (greyed
// when disabled) and an owner's own state images kept.
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>
#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "ScrollBarTestSupport.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/controls/KTTreeCtrl.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/dialogs/dialog/KTDlgImpl.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

using controls_test::Stage;
using marlevo::testkit::PumpUntilIdle;

// The backgrounds all differ, so a single pixel is enough to tell which state an item was painted
// in.
constexpr COLORREF kPlainBack = RGB(0xF8, 0xF4, 0xE0);
constexpr COLORREF kActiveBack = RGB(0xC0, 0x20, 0x20);
constexpr COLORREF kInactiveBack = RGB(0xE0, 0xC0, 0x40);
constexpr COLORREF kDisabledBack = RGB(0x90, 0x90, 0x90);
constexpr COLORREF kLines = RGB(0x20, 0x60, 0x20);

// A look that gives every tree state a colour of its own.
class TreeLook : public CKTVisualManager {
public:
    // Disabled is tested first and selected second, so a selected item in a disabled tree gets the
    // disabled colour, and active matters only for a selected one.
    COLORREF GetTreeItemBackgroundColor(CWnd*, BOOL selected, BOOL active, BOOL disabled) override
    {
        if (disabled) return kDisabledBack;
        if (selected) return active ? kActiveBack : kInactiveBack;
        return kPlainBack;
    }
    COLORREF GetTreeItemTextColor(CWnd*, BOOL selected, BOOL, BOOL disabled) override
    {
        return disabled ? RGB(0x50, 0x50, 0x50) : selected ? RGB(255, 255, 255) : RGB(0, 0, 0x60);
    }
    COLORREF GetTreeLineColor(CWnd*, BOOL, BOOL, BOOL) override { return kLines; }
};

// Turns a COLORREF, with red in the low byte, into the canvas's order with red in the high byte:
// kActiveBack is 0x2020C0 as a COLORREF and 0xC02020 here.
uint32_t Rgb(COLORREF color)
{
    return (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
}

class TreeCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The previous look goes first, and constructing the new one makes it current. No pointer
        // is kept, because DestroyCurrent disposes of it.
        CKTVisualManager::DestroyCurrent();
        new TreeLook;
    }
    void TearDown() override
    {
        // The tree goes before the look it paints with.
        tree.reset();
        CKTVisualManager::DestroyCurrent();
    }
    // Replaces the fixture's tree and both item handles, so a reference or handle from an earlier
    // call must not be used again. Styling is set before Create, so the tree is themed or plain
    // from the start.
    CKTTreeCtrl& Make(Stage& stage, DWORD style, BOOL themed = TRUE)
    {
        tree = std::make_unique<CKTTreeCtrl>();
        tree->m_bVisualManagerStyle = themed;
        EXPECT_TRUE(tree->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASLINES | TVS_LINESATROOT | style,
                                 CRect(10, 10, 250, 190), &stage.Parent(), 77));
        first = tree->InsertItem("Transport stream one");
        second = tree->InsertItem("Transport stream two");
        PumpUntilIdle();
        return *tree;
    }
    // The background under the start of an item's label.
    uint32_t LabelBack(HTREEITEM item)
    {
        // Repaints at once, with an erase, so the pixel shows the current state and not a paint
        // still waiting in the queue.
        tree->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        CRect label;
        // TRUE asks for the rectangle of the text only; without it the whole row would come back
        // and the pixel would lie outside the label.
        tree->GetItemRect(item, label, TRUE);
        return controls_test::ScreenOf(*tree, true)->rgb(label.left + 1, label.top + 1);
    }

    std::unique_ptr<CKTTreeCtrl> tree;
    HTREEITEM first = nullptr;
    HTREEITEM second = nullptr;
};

TEST_F(TreeCtrlTest, StylingOnGivesTheLooksColoursAndOffTheSystemsAtOnce)
{
    Stage stage(96, 300, 220);
    CKTTreeCtrl& themed = Make(stage, 0, FALSE);
    // A tree answers -1 while no colour has been set and it uses the system's own.
    EXPECT_EQ(themed.SendMessage(TVM_GETBKCOLOR), LRESULT(-1));
    themed.SendMessage(VIVI_ONSETCONTROLVMMODE, TRUE);
    EXPECT_EQ(COLORREF(themed.SendMessage(TVM_GETBKCOLOR)), kPlainBack);
    EXPECT_EQ(COLORREF(themed.SendMessage(TVM_GETTEXTCOLOR)), RGB(0, 0, 0x60));
    EXPECT_EQ(COLORREF(themed.SendMessage(TVM_GETLINECOLOR)), kLines);
    // Reads the screen as well as the messages, so a colour that is stored but not painted would
    // be noticed.
    EXPECT_EQ(LabelBack(second), Rgb(kPlainBack));
    themed.SendMessage(VIVI_ONSETCONTROLVMMODE, FALSE);
    EXPECT_EQ(themed.SendMessage(TVM_GETBKCOLOR), LRESULT(-1));
    EXPECT_EQ(themed.SendMessage(TVM_GETTEXTCOLOR), LRESULT(-1));
    // For lines the unset value is CLR_DEFAULT and not -1. The cast cuts the answer down to the
    // width of a colour before comparing.
    EXPECT_EQ(COLORREF(themed.SendMessage(TVM_GETLINECOLOR)), COLORREF(CLR_DEFAULT));
}

TEST_F(TreeCtrlTest, CustomDrawColoursFollowSelectionFocusDropHighlightAndDisabling)
{
    // One way of setting up the first item, with the background it must then have. The second item
    // is never selected and serves as the control.
    struct Case {
        const char* name;
        DWORD style;
        bool focused;
        bool dropHighlight;
        bool disabled;
        COLORREF want;
    };
    // Without TVS_SHOWSELALWAYS a selection disappears when the focus leaves, so the third row
    // expects the plain colour where the second expects the inactive one. A drop highlight counts
    // as active even without focus, and disabling overrides both focus and selection.
    const Case cases[] = {
        {"selected, focused", 0, true, false, false, kActiveBack},
        {"selected, unfocused, shown always", TVS_SHOWSELALWAYS, false, false, false, kInactiveBack},
        {"selected, unfocused", 0, false, false, false, kPlainBack},
        {"drop-highlighted, unfocused", 0, false, true, false, kActiveBack},
        {"disabled window", TVS_SHOWSELALWAYS, true, false, true, kDisabledBack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage(96, 300, 220);
        CKTTreeCtrl& themed = Make(stage, c.style);
        // A button beside the tree, there to take the focus in the unfocused cases.
        CWnd other;
        other.CreateEx(0, "BUTTON", "other", WS_CHILD | WS_VISIBLE, CRect(260, 10, 290, 30), &stage.Parent(), 78);
        // The highlight is set as an item state without selecting the item, so the colour cannot
        // come from the selection.
        if (c.dropHighlight) themed.SetItemState(first, TVIS_DROPHILITED, TVIS_DROPHILITED);
        else themed.SelectItem(first);
        if (c.focused) themed.SetFocus();
        else other.SetFocus();
        // Disabled last, since a disabled window could not be given the focus.
        if (c.disabled) themed.EnableWindow(FALSE);
        PumpUntilIdle();
        EXPECT_EQ(LabelBack(first), Rgb(c.want));
        // Disabling changes the background of every item, the selected one or not; all other cases
        // leave the second item plain.
        EXPECT_EQ(LabelBack(second), Rgb(c.disabled ? kDisabledBack : kPlainBack));
        // Destroyed inside the loop, while this round's stage is still there.
        tree.reset();
        other.DestroyWindow();
    }
}

TEST_F(TreeCtrlTest, CheckBoxesComeFromTheLookGreyedWhenDisabledAndOwnImagesStay)
{
    Stage stage(96, 300, 220);
    CKTTreeCtrl& themed = Make(stage, TVS_CHECKBOXES);
    themed.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const HIMAGELIST look = themed.GetLookStateImages();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(themed.SendMessage(TVM_GETIMAGELIST, TVSIL_STATE)), look);
    // A tree uses state image 0 for "none", so the list needs three: the unused one, the empty box
    // and, at index 2, the ticked one.
    EXPECT_EQ(::ImageList_GetImageCount(look), 3);
    EXPECT_FALSE(themed.HasCustomStateImages());
    int width = 0, height = 0;
    ::ImageList_GetIconSize(look, &width, &height);
    // Draws the ticked box on a fresh black canvas and returns its pixels. It uses the list handle
    // taken above on every call, so the tree has to redraw the pictures within that list when it
    // is enabled or disabled.
    auto checked = [&] {
        marlevo::testkit::PixelCanvas canvas(width, -height, 0xFF000000u);
        ::ImageList_Draw(look, 2, canvas.dc(), 0, 0, ILD_NORMAL);
        std::vector<uint32_t> pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) pixels.push_back(canvas.rgb(x, y));
        return pixels;
    };
    const auto enabled = checked();
    themed.EnableWindow(FALSE);
    EXPECT_NE(checked(), enabled);
    themed.EnableWindow(TRUE);
    // Enabling again must bring back exactly the first pixels, not just some other picture.
    EXPECT_EQ(checked(), enabled);

    // An owner's state images are its own: the look never replaces them.
    CKTTreeCtrl& owned = Make(stage, TVS_CHECKBOXES);
    // The call to Make has deleted the first tree, so the earlier reference is no longer valid
    // from here on.
    CImageList own;
    own.Create(13, 13, ILC_COLOR32, 3, 0);
    owned.SetImageList(&own, TVSIL_STATE);
    // A paint, a disabling and a change of look are the three occasions on which the tree could
    // put its own images in; the owner's list must survive all of them.
    owned.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    owned.EnableWindow(FALSE);
    owned.SendMessage(VIVI_CHANGEVISUALMANAGER);
    EXPECT_TRUE(owned.HasCustomStateImages());
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(owned.SendMessage(TVM_GETIMAGELIST, TVSIL_STATE)), own.GetSafeHandle());
    // The tree is destroyed while the owner's image list, a local of this test, still exists.
    tree.reset();
}

TEST_F(TreeCtrlTest, TheLooksBackgroundErasesOnlyUnderEitherDrawingOption)
{
    constexpr COLORREF kOwnBack = RGB(0x10, 0x80, 0x80);
    struct EraseCase {
        BOOL themed, ownerDrawnLists, standardFrames;
        bool lookFill;
    };
    // The look fills the background only when the tree is themed and at least one of the two
    // options is on; the last row shows that both options together do nothing for a plain tree.
    const EraseCase cases[] = {
        {TRUE, FALSE, FALSE, false}, {TRUE, TRUE, FALSE, true}, {TRUE, FALSE, TRUE, true}, {FALSE, TRUE, TRUE, false},
    };
    Stage stage(96, 300, 220);
    for (const EraseCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.themed << c.ownerDrawnLists << c.standardFrames);
        // This local name hides the fixture's member, but both mean the same tree, which the next
        // call to Make replaces.
        CKTTreeCtrl& tree = Make(stage, 0, c.themed);
        tree.SendMessage(TVM_SETBKCOLOR, 0, LPARAM(kOwnBack));  // the system erase would show this
        globalData.bOwnerDrawnListControls = c.ownerDrawnLists;
        CKTDlgImpl::s_bStandardFrameMetrics = c.standardFrames;
        // The canvas starts in magenta, which is neither the tree's own colour nor the look's, so
        // pixels that nobody painted cannot pass for a fill.
        marlevo::testkit::PixelCanvas canvas(240, -180, 0xFFFF00FFu);
        const LRESULT answer = tree.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.dc()));
        // Both options are global, so they are put back straight after the message and before any
        // check.
        globalData.bOwnerDrawnListControls = FALSE;
        CKTDlgImpl::s_bStandardFrameMetrics = FALSE;
        // Compares two truth values, so the test fails both when the look's fill is missing and
        // when it appears where it should not.
        EXPECT_EQ(canvas.rgb(5, 170) == Rgb(kPlainBack), c.lookFill);
        if (c.lookFill) {
            EXPECT_EQ(answer, TRUE);
        }
        tree.DestroyWindow();
    }
}

TEST(TreeCtrlLookTest, ThemedTreeTakesTheToolkitsBarsUnderAScrollDrawingLook)
{
    CKTVisualManager::DestroyCurrent();
    auto* look = new controls_test::ScrollLook;
    {
        // The inner block makes the stage and its windows go before the look is destroyed below.
        Stage stage(96, 300, 220);
        for (BOOL themed : {TRUE, FALSE}) {
            SCOPED_TRACE(themed);
            CKTTreeCtrl tree;
            tree.m_bVisualManagerStyle = themed;
            ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASLINES, CRect(10, 10, 200, 120),
                                    &stage.Parent(), 79));
            // Forty items are far more than a height of 110 can show, so the tree needs a vertical
            // bar.
            for (int i = 0; i < 40; ++i) {
                CString text;
                text.Format("Service %d", i + 1);
                tree.InsertItem(text);
            }
            // Forgets the calls made while the items were added. RDW_FRAME in the next line
            // matters because scroll bars lie outside the client area and a plain repaint would
            // leave them out.
            look->calls.clear();
            tree.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
            PumpUntilIdle();
            EXPECT_EQ(tree.IsDrawingScrollBars(), themed);
            if (themed) {
                // The number of paints is not fixed, so one thumb or more is enough here, while a
                // plain tree must not call the look for it at all.
                EXPECT_GE(look->Count("thumb"), 1);
            } else {
                EXPECT_EQ(look->Count("thumb"), 0);
            }
            tree.DestroyWindow();
        }
    }
    CKTVisualManager::DestroyCurrent();
}

// A look that draws scroll bars and gives trees a background of its own.
class TreeScrollLook : public controls_test::ScrollLook {
public:
    COLORREF GetTreeItemBackgroundColor(CWnd*, BOOL, BOOL, BOOL) override { return kPlainBack; }
};

TEST(TreeCtrlLookTest, TheCornerBetweenTheBarsTakesTheTreeBackground)
{
    CKTVisualManager::DestroyCurrent();
    new TreeScrollLook;
    {
        Stage stage(96, 300, 220);
        CKTTreeCtrl tree;
        tree.m_bVisualManagerStyle = TRUE;
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASLINES, CRect(10, 10, 130, 120), &stage.Parent(), 81));
        // Thirty long labels in a window of 120 by 110 overflow both ways. Both bars are needed,
        // since only then is there a corner between them.
        for (int i = 0; i < 30; ++i) {
            CString text;
            text.Format("A long service name that needs the horizontal bar %d", i + 1);
            tree.InsertItem(text);
        }
        tree.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
        PumpUntilIdle();
        const CRect corner = tree.SizeBox();
        // An empty corner would make the pixel below meaningless, so the test stops if one of the
        // bars is missing.
        ASSERT_FALSE(corner.IsRectEmpty());
        const auto picture = controls_test::ScreenOf(tree);
        EXPECT_EQ(picture->rgb(corner.CenterPoint().x, corner.CenterPoint().y), Rgb(kPlainBack));
        tree.DestroyWindow();
    }
    CKTVisualManager::DestroyCurrent();
}

TEST_F(TreeCtrlTest, CutLabelShowsItsWholeTextInTheInplaceToolTip)
{
    Stage stage(96, 300, 220);
    // Built here and not through Make, because the tool tip option has to be set before Create and
    // the tree must be only 80 wide to cut the label.
    tree = std::make_unique<CKTTreeCtrl>();
    tree->m_bVisualManagerStyle = TRUE;
    tree->m_bInplaceToolTips = TRUE;
    ASSERT_TRUE(tree->Create(WS_CHILD | WS_VISIBLE | TVS_HASLINES, CRect(10, 10, 90, 190), &stage.Parent(), 80));
    const HTREEITEM item = tree->InsertItem("A transport stream label much wider than the tree");
    PumpUntilIdle();
    ASSERT_NE(tree->GetToolTip().GetSafeHwnd(), nullptr);
    CRect label;
    tree->GetItemRect(item, label, TRUE);
    CPoint at(label.left + 5, label.CenterPoint().y);
    MSG move{tree->GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y), 0, {}};
    // The message is handed straight to PreTranslateMessage, which a message loop calls before
    // dispatching, so the tip must appear from there without the tree's window procedure seeing
    // the move.
    tree->PreTranslateMessage(&move);
    EXPECT_TRUE(tree->GetToolTip().IsWindowVisible());
    EXPECT_STREQ(tree->GetToolTip().GetText(), "A transport stream label much wider than the tree");
    // Any key would do for the message's form; here the down arrow must take the tip away again.
    MSG key{tree->GetSafeHwnd(), WM_KEYDOWN, VK_DOWN, 0, 0, {}};
    tree->PreTranslateMessage(&key);
    EXPECT_FALSE(tree->GetToolTip().IsWindowVisible());
    // The tree may have taken the mouse capture while its tip was up, so it is given back and not
    // left behind for the next test.
    if (CWnd::GetCapture() == tree.get()) ::ReleaseCapture();
}

}  // namespace
