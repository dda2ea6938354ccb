// The themed static, group box, edit, combo box and list box ask the look
// for what it draws: a look derived from the base look records its calls
// and answers the questions the base look declines (it draws etched lines
// itself); and the flat ribbon look takes a backstage list's lines as the
// list's own.
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>
#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "platform/testkit/AppSpy.h"
#include "toolkit/controls/KTComboBox.h"
#include "toolkit/controls/KTControlMessages.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/controls/KTGroup.h"
#include "toolkit/controls/KTListBox.h"
#include "toolkit/controls/KTStatic.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/themes/KTVisualManager2010.h"

namespace {

using controls_test::Stage;
using marlevo::testkit::PumpAppUntilIdle;

// Each test puts a recording look in place, creates a real control on a Stage, makes it paint or
// print, and then checks both the recorded calls and the pixels that came out. Two fixtures share
// this pattern, one over the base look and one over the flat ribbon look. Nothing hands the look
// to a control: the tests rely on constructing it to make it the current one, which is why SetUp
// destroys the previous look first. Calls pile up from SetUp onwards, so a test clears them just
// before the step it measures.
constexpr COLORREF kLargeLabelColor = RGB(0x00, 0x80, 0x40);
constexpr COLORREF kSeparatorColor = RGB(0xC0, 0x20, 0x20);

// The base look that records the calls the controls make, draws etched
// lines itself, and gives large labels a colour of its own.
class RecordingControlsLook : public CKTVisualManager {
public:
    // Call names in the order they were made. Count matches them by their full text, so a test
    // must spell an entry exactly as the override builds it, such as "combo item -1".
    std::vector<std::string> calls;

    BOOL IsOwnerDrawDlgSeparator(CWnd*) override { return TRUE; }
    void OnDrawDlgSeparator(CDC* dc, CWnd*, CRect rect, BOOL horizontal) override
    {
        calls.push_back(horizontal ? "separator horizontal" : "separator vertical");
        // The base look is not called here. Filling the whole rectangle with one colour of its own
        // lets a test find the line by reading single pixels.
        dc->FillSolidRect(rect, kSeparatorColor);
    }
    COLORREF GetLargeStaticTextColor() override
    {
        calls.push_back("large text colour");
        return kLargeLabelColor;
    }
    void DrawGroupBox(CDC* dc, CWnd* group, CRect rect, const CString& caption, CRect captionRect) override
    {
        calls.push_back("group box " + std::string(caption.GetString()));
        // The call is recorded and passed on, so the group box is still really painted. The border
        // and combo item overrides do the same.
        CKTVisualManager::DrawGroupBox(dc, group, rect, caption, captionRect);
    }
    void DrawControlBorder(CDC* dc, CRect rect, CWnd* window, BOOL onGlass) override
    {
        calls.push_back("control border");
        CKTVisualManager::DrawControlBorder(dc, rect, window, onGlass);
    }
    COLORREF DrawComboBoxItem(CDC* dc, CWnd* combo, int index, CRect rect, BOOL selected, BOOL focused) override
    {
        // The index is recorded unchanged, so a combo box with no selection shows up as -1.
        calls.push_back("combo item " + std::to_string(index));
        return CKTVisualManager::DrawComboBoxItem(dc, combo, index, rect, selected, focused);
    }
    int Count(const std::string& call) const
    {
        int count = 0;
        for (const std::string& made : calls) count += made == call ? 1 : 0;
        return count;
    }
};

class ControlsLookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old look has to go before the new one is constructed, since no other step here makes
        // the new one current.
        CKTVisualManager::DestroyCurrent();
        look = new RecordingControlsLook;
    }
    void TearDown() override
    {
        // The fixture owns the look. This runs after the test body's local controls are gone, but
        // before the stage member is destroyed.
        delete look;
        CKTVisualManager::DestroyCurrent();
    }

    Stage stage{96, 300, 200};
    RecordingControlsLook* look = nullptr;
};

TEST_F(ControlsLookTest, TheLookDrawsEtchedLinesItDeclaresItsOwn)
{
    CKTStatic line;
    ASSERT_TRUE(line.Create("", WS_CHILD | WS_VISIBLE | SS_ETCHEDHORZ, CRect(10, 10, 200, 12), &stage.Parent(), 1));
    CKTStatic column;
    ASSERT_TRUE(column.Create("", WS_CHILD | WS_VISIBLE | SS_ETCHEDVERT, CRect(10, 20, 12, 120), &stage.Parent(), 2));
    // A wParam of 1 asks for the whole non-client area and not for an update region. The calls are
    // not cleared after creation, so the counts of exactly one below also show that creating the
    // two statics drew no separator.
    line.SendMessage(WM_NCPAINT, 1);
    column.SendMessage(WM_NCPAINT, 1);
    EXPECT_EQ(look->Count("separator horizontal"), 1);
    EXPECT_EQ(look->Count("separator vertical"), 1);
    look->calls.clear();
    // The canvas has the line's own size: 200 - 10 = 190 wide and 12 - 10 = 2 high. The negative
    // height makes the rows run from the top down.
    marlevo::testkit::PixelCanvas canvas(190, -2);
    // PRF_NONCLIENT alone is enough, because the etched line is drawn as the static's non-client
    // part.
    line.SendMessage(WM_PRINT, WPARAM(canvas.dc()), PRF_NONCLIENT);
    EXPECT_EQ(look->Count("separator horizontal"), 1) << "the print asks the look too";
}

TEST_F(ControlsLookTest, ALargeLabelTakesTheLooksColourUnlessDisabledOrColoured)
{
    CKTStatic label;
    ASSERT_TRUE(label.Create("Large", WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(10, 10, 200, 60), &stage.Parent(), 1));
    label.SetLargeFont(TRUE, FALSE);
    // COLORREF(-1) stands for no colour of the label's own. Just the first row lets the look's
    // colour through; the others each change one condition, so a failure points at the rule that
    // broke.
    const struct {
        bool enabled;
        COLORREF own;
        bool looksColour;
        const char* why;
    } rows[] = {
        {true, COLORREF(-1), true, "an enabled large label"},
        {false, COLORREF(-1), false, "disabled: the disabled text colour"},
        {true, RGB(0, 0, 0xFF), false, "an own colour wins"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        // Both properties are set for each row because the label is shared. The third row, for
        // example, must undo the second row's disabling before it can show that an own colour
        // wins.
        label.EnableWindow(row.enabled);
        label.m_clrText = row.own;
        auto printed = controls_test::PrintOf(label, true);
        // One pixel of exactly this colour is enough, as smoothed glyph edges may blend into other
        // shades.
        EXPECT_EQ(printed->count(marlevo::testkit::PixelOf(kLargeLabelColor)) > 0, row.looksColour);
    }
}

TEST_F(ControlsLookTest, AGroupAndAnEditPaintThroughTheLookInItsMode)
{
    CKTGroup group;
    ASSERT_TRUE(group.Create("Log:", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, CRect(10, 10, 280, 90), &stage.Parent(), 1));
    CKTEdit edit;
    ASSERT_TRUE(edit.CreateEx(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE, CRect(20, 40, 200, 62), &stage.Parent(), 2));
    // FALSE comes first, so the same two controls are seen painting without the look before the
    // mode is switched on.
    for (BOOL mode : {FALSE, TRUE}) {
        SCOPED_TRACE(mode);
        look->calls.clear();
        group.SendMessage(VIVI_ONSETCONTROLVMMODE, mode);
        edit.SendMessage(VIVI_ONSETCONTROLVMMODE, mode);
        // RDW_FRAME is needed for the edit's border, which is non-client, and RDW_ALLCHILDREN
        // carries the redraw from the parent to both controls. RDW_UPDATENOW paints before the
        // call returns.
        stage.Parent().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpAppUntilIdle();
        // The check is for more than zero and not for one, since the redraw and the pumped
        // messages may paint a control more than once.
        EXPECT_EQ(look->Count("group box Log:") > 0, mode != FALSE) << "outside the mode the system paints the group";
        EXPECT_EQ(look->Count("control border") > 0, mode != FALSE) << "outside the mode the system draws the border";
    }
    edit.DestroyWindow();
    group.DestroyWindow();
}

}  // namespace

TEST_F(ControlsLookTest, ComboItemsReachTheLookWithTheirIndex)
{
    // The rows cover a plain drop-down list with a selection, the same list with none, and an
    // owner-drawn one. In each, the closed combo box must pass its current selection to the look
    // as the item index.
    const struct {
        DWORD style;
        int selection;
        const char* call;
    } rows[] = {
        {CBS_DROPDOWNLIST | CBS_HASSTRINGS, 1, "combo item 1"},
        {CBS_DROPDOWNLIST | CBS_HASSTRINGS, -1, "combo item -1"},
        {CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 2, "combo item 2"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.call);
        CKTComboBox combo;
        combo.m_bVisualManagerStyle = TRUE;
        ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | row.style, CRect(10, 10, 200, 150), &stage.Parent(), 1));
        for (const char* text : {"Automatic", "eth0", "eth1"}) combo.AddString(text);
        // Selecting -1 clears the selection, so the second row prints an empty field although the
        // list holds three strings.
        combo.SetCurSel(row.selection);
        look->calls.clear();
        controls_test::PrintOf(combo, true);
        EXPECT_GE(look->Count(row.call), 1);
        combo.DestroyWindow();
    }
}

TEST_F(ControlsLookTest, APrintedListGetsTheLooksBorderInItsMode)
{
    // The mode is set through the member before the window is created, so each pass needs a new
    // list.
    for (BOOL mode : {FALSE, TRUE}) {
        SCOPED_TRACE(mode);
        CKTListBox list;
        list.m_bVisualManagerStyle = mode;
        ASSERT_TRUE(list.CreateEx(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOTIFY,
                                  CRect(10, 10, 200, 150), &stage.Parent(), 1));
        list.AddString("Application");
        look->calls.clear();
        marlevo::testkit::PixelCanvas canvas(190, -140);
        list.SendMessage(WM_PRINT, WPARAM(canvas.dc()), PRF_NONCLIENT | PRF_CLIENT);
        // The print is synchronous and the calls were just cleared, so exactly one border is
        // expected in the mode: a second would mean it was drawn twice.
        EXPECT_EQ(look->Count("control border"), mode ? 1 : 0);
        look->calls.clear();
        // This prints the same list again with its client part alone, which separates the border
        // from the painting of the items.
        list.SendMessage(WM_PRINT, WPARAM(canvas.dc()), PRF_CLIENT);
        EXPECT_EQ(look->Count("control border"), 0) << "no border without the non-client part";
        list.DestroyWindow();
    }
}

TEST_F(ControlsLookTest, ABackstageNavigationListDrawsItsSeparatorNearItsRightEdge)
{
    for (BOOL backstage : {FALSE, TRUE}) {
        SCOPED_TRACE(backstage);
        CKTListBox list;
        list.m_bVisualManagerStyle = TRUE;
        ASSERT_TRUE(list.CreateEx(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS,
                                  CRect(10, 10, 200, 150), &stage.Parent(), 1));
        list.SetNavigationMode(TRUE);
        list.SendMessage(VIVI_ONSETCONTROBACKSTAGEMMODE, backstage);
        list.AddString("Application");
        // Messages left over from creation and the mode change run here, so that their painting is
        // not counted with the print below.
        PumpAppUntilIdle();
        look->calls.clear();
        auto printed = controls_test::PrintOf(list, true);
        EXPECT_EQ(look->Count("separator vertical"), backstage ? 1 : 0);
        // For a print as wide as the list, 200 - 10 = 190, this is column 187. The row sampled is
        // five pixels above the bottom, well below the single item at the top, so the item cannot
        // cover the line.
        const int x = printed->width() - 3;
        EXPECT_EQ(printed->rgb(x, printed->height() - 5) == marlevo::testkit::PixelOf(kSeparatorColor), backstage != FALSE);
        // The next column must be free of the colour, which fixes the line's right edge at x: a
        // line shifted or widened to the right fails here.
        EXPECT_NE(printed->rgb(x + 1, printed->height() - 5), marlevo::testkit::PixelOf(kSeparatorColor));
        list.DestroyWindow();
    }
}

namespace {

constexpr COLORREF kListLineColor = RGB(0x20, 0x40, 0xC0);

// The flat ribbon look with a style, recording the backstage list lines it
// is asked for (and drawing them in one colour).
class RecordingFlatLook : public CKTVisualManager2010 {
public:
    // Marks a style as loaded without loading one, so that the look behaves as it does with a
    // style.
    RecordingFlatLook() { m_bStyleLoaded = TRUE; }
    void DrawListBoxExtra(CDC* dc, CWnd*, CRect rect) override
    {
        lines.push_back(rect);
        dc->FillSolidRect(rect, kListLineColor);
    }
    // The rectangles as they were passed in. The test tells the caption's line from the column's
    // by their shape, not by their order.
    std::vector<CRect> lines;
};

class FlatLookListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CKTVisualManager::DestroyCurrent();
        look = new RecordingFlatLook;
    }
    void TearDown() override
    {
        delete look;
        CKTVisualManager::DestroyCurrent();
    }

    Stage stage{96, 300, 200};
    RecordingFlatLook* look = nullptr;
};

}  // namespace

// A backstage list hands its caption lines and its navigation column's
// line to the look as dialog separators; the flat look draws them as the
// backstage list's own lines. Outside the backstage they stay the look's
// plain separators.
TEST_F(FlatLookListTest, ABackstageListsLinesReachTheLooksListSeparator)
{
    for (BOOL backstage : {FALSE, TRUE}) {
        SCOPED_TRACE(backstage);
        CKTListBox list;
        list.m_bVisualManagerStyle = TRUE;
        ASSERT_TRUE(list.CreateEx(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS,
                                  CRect(10, 10, 200, 150), &stage.Parent(), 1));
        list.SetNavigationMode(TRUE);
        list.SendMessage(VIVI_ONSETCONTROBACKSTAGEMMODE, backstage);
        // The caption supplies the horizontal line. Navigation mode supplies the vertical one.
        list.AddCaption("Recent");
        list.AddString("Application");
        PumpAppUntilIdle();
        look->lines.clear();
        auto printed = controls_test::PrintOf(list, true);
        if (!backstage) {
            EXPECT_TRUE(look->lines.empty());
            EXPECT_EQ(printed->count(marlevo::testkit::PixelOf(kListLineColor)), 0);
            // The continue skips the destroy at the end of the loop, so this branch needs its own.
            list.DestroyWindow();
            continue;
        }
        ASSERT_EQ(look->lines.size(), 2u) << "the caption's line and the navigation column's";
        int across = 0, down = 0;
        for (const CRect& line : look->lines) {
            // A line counts as across when it is one pixel high and wider than that, and as down
            // the other way round. A rectangle of one by one pixel counts as neither, so a
            // collapsed line fails the checks below.
            across += line.Height() == 1 && line.Width() > 1 ? 1 : 0;
            down += line.Width() == 1 && line.Height() > 1 ? 1 : 0;
        }
        EXPECT_EQ(across, 1);
        EXPECT_EQ(down, 1);
        // The list is 190 by 140 pixels, so two lines running along most of it colour well over
        // 100 pixels. This shows that they reached the picture and were not merely asked for.
        EXPECT_GT(printed->count(marlevo::testkit::PixelOf(kListLineColor)), 100);
        list.DestroyWindow();
    }
}
