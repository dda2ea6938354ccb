// The themed list box: its entry records behind the item data, the entry
// heights, captions and separators under the keys and the mouse, pins,
// hot tracking, mouse ranges, drag insertion, accessibility, recreation with
// other styles, a DPI change and the navigation list of the preferences sheet.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "ListBoxTestSupport.h"
#include "ScrollBarTestSupport.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/InputScript.h"
#include "platform/user/Inject.h"
#include "toolkit/controls/KTListBox.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

using controls_test::MakeList;
using controls_test::RecordingParent;
using controls_test::Stage;
using marlevo::testkit::PumpAppUntilIdle;

// The usual style of these tests: the program draws the entries, at one common height, while the
// list box keeps their text itself. AddString and GetText therefore work, and the item data stays
// free for the caller's value. Tests that need no strings, or a height for each entry, spell out
// their own styles.
constexpr DWORD kOwnerStrings = LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;

// The owner is made inside the stage's parent window, so the stage is declared first. It is built
// before the owner and, members being destroyed in reverse, outlives it. The constructor checks
// with EXPECT because ASSERT returns from its function, which a constructor does not allow. Tests
// read what the list reported through `owner.Take()`, which also empties the record.
struct ListStage {
    explicit ListStage(int dpi = 96) : stage(dpi, 320, 260) { EXPECT_TRUE(owner.Make(stage.Parent())); }
    Stage stage;
    RecordingParent owner;
};

// Answers in screen coordinates, which the injected mouse input works with, whereas GetItemRect
// gives client coordinates. `dx` shifts the point sideways from the centre: half the width less 8
// lands 8 pixels inside the right edge, where the pins are.
CPoint CentreOf(CKTListBox& list, int index, int dx = 0)
{
    CRect rect;
    list.GetItemRect(index, rect);
    CPoint point(rect.CenterPoint().x + dx, rect.CenterPoint().y);
    list.ClientToScreen(&point);
    return point;
}

// Sends the key straight to the window procedure instead of posting it, so the selection and the
// notices to the parent are complete on return and can be checked without pumping messages.
void Key(CWnd& window, UINT key)
{
    window.SendMessage(WM_KEYDOWN, key, 0);
    window.SendMessage(WM_KEYUP, key, 0);
}

// ---------------------------------------------------------------- records

// A list that sorts by the callers' values.
class ValueSortedList : public CKTListBox {
public:
    int CompareItem(LPCOMPAREITEMSTRUCT compare) override
    {
        // Compares instead of subtracting, because the item data is unsigned and pointer-sized: 10
        // less 30 would wrap around, and a cut to int could lose the high bits. Equal values
        // answer 0.
        return compare->itemData1 < compare->itemData2 ? -1 : compare->itemData1 > compare->itemData2 ? 1 : 0;
    }
};

TEST(KTListBoxTest, ItemDataRoundTripsTheCallersValue)
{
    // The list keeps records of its own behind the item data, so each read and write by the caller
    // has to be translated. The checks run with and without strings because an entry's first value
    // arrives differently in the two cases.
    ListStage scene;
    for (const DWORD strings : {DWORD(0), DWORD(LBS_HASSTRINGS)}) {
        SCOPED_TRACE(strings ? "with strings" : "without strings");
        auto list = MakeList(scene.owner, CRect(10, 10, 200, 200), LBS_OWNERDRAWFIXED | strings);
        // Without LBS_HASSTRINGS the last argument of LB_ADDSTRING is the item data itself, so
        // 0x1234 must come back below. With strings the same argument is a pointer to the text,
        // and there is no caller's value to check yet.
        const int first = strings ? list->AddString("one") : int(list->SendMessage(LB_ADDSTRING, 0, 0x1234));
        ASSERT_EQ(first, 0);
        if (!strings) {
            EXPECT_EQ(list->GetItemData(0), DWORD_PTR(0x1234));
        }
        // Setting data reports failure as LB_ERR, so the check is against that and not for one
        // certain success value. Overwriting 0x1234 with 0x7777 must leave one live record, not
        // the old one beside a new one.
        EXPECT_NE(list->SendMessage(LB_SETITEMDATA, 0, 0x7777), LB_ERR);
        EXPECT_EQ(list->GetItemData(0), DWORD_PTR(0x7777));
        EXPECT_EQ(list->GetLiveRecordCount(), 1);
        // The list has one entry, so index 5 is out of range. Both messages must answer LB_ERR, as
        // a plain list box does, rather than reach for a record that does not exist.
        EXPECT_EQ(list->SendMessage(LB_GETITEMDATA, 5), LB_ERR);
        EXPECT_EQ(list->SendMessage(LB_SETITEMDATA, 5, 1), LB_ERR);

        // An insertion the list refuses frees its record.
        EXPECT_EQ(list->SendMessage(LB_INSERTSTRING, 40, strings ? LPARAM("x") : 9), LB_ERR);
        EXPECT_EQ(list->GetLiveRecordCount(), 1);
        // The C++ object outlives its window, so the counter can still be read after the window is
        // gone. Zero proves that destroying the window frees the records of entries that were not
        // deleted one by one.
        list->DestroyWindow();
        EXPECT_EQ(list->GetLiveRecordCount(), 0);
    }
}

TEST(KTListBoxTest, SortedListComparesTheCallersValues)
{
    ListStage scene;
    // Sorting without strings makes the list box ask its owner to compare two entries, which ends
    // in CompareItem. The values go in as 30, 10, 20. They come out as 10, 20, 30 only if the
    // comparison is handed the callers' values and not the list's records.
    auto list = MakeList<ValueSortedList>(scene.owner, CRect(10, 10, 200, 200), LBS_OWNERDRAWFIXED | LBS_SORT);
    for (const LPARAM value : {30, 10, 20}) list->SendMessage(LB_ADDSTRING, 0, value);
    ASSERT_EQ(list->GetCount(), 3);
    EXPECT_EQ(list->GetItemData(0), DWORD_PTR(10));
    EXPECT_EQ(list->GetItemData(1), DWORD_PTR(20));
    EXPECT_EQ(list->GetItemData(2), DWORD_PTR(30));
}

TEST(KTListBoxTest, FreedEntriesTakeTheirIconsAndCaptionsWithThem)
{
    ListStage scene;
    auto list = MakeList(scene.owner, CRect(10, 10, 250, 240), kOwnerStrings);
    list->AddString("plain");
    list->AddString("with icon");
    HICON icon = controls_test::MakeSolidIcon(16, 0x00C04040u);
    // The icon is destroyed straight after this call, so the list must not depend on the caller's
    // handle for later drawing.
    list->SetItemIcon(1, icon);
    ::DestroyIcon(icon);
    EXPECT_EQ(list->GetIconCount(), 1);
    CRect before;
    list->GetItemRect(0, before);
    CRect textWithColumn = before;
    // With no device context the call only measures: it moves the left edge of the rectangle past
    // the image column. Entry 0 has no icon itself, yet its text must shift by more than two
    // spacings, because one icon anywhere in the list reserves the column for all its entries.
    list->DrawItemImage(nullptr, textWithColumn, 0);
    EXPECT_GT(textWithColumn.left, before.left + 2 * list->GetItemSpacing()) << "an icon column is reserved";

    // Deleting the entry that held the icon must bring the icon count to 0 and give the column
    // back. The text of entry 0 then starts one spacing from the edge again.
    list->DeleteString(1);
    EXPECT_EQ(list->GetIconCount(), 0);
    CRect textWithout = before;
    list->DrawItemImage(nullptr, textWithout, 0);
    EXPECT_EQ(textWithout.left, before.left + list->GetItemSpacing()) << "no icon column once the icons are gone";

    // Captions: while one exists, presses beside the entries are ignored and keys skip it.
    list->AddCaption("Group");
    list->AddString("after");
    EXPECT_EQ(list->GetCaptionCount(), 1);
    // The entries are now "plain", the caption and "after", so index 1 is the caption. Its removal
    // has to lower the caption count, since the list's handling of keys and presses depends on
    // whether a caption exists.
    list->DeleteString(1);
    EXPECT_EQ(list->GetCaptionCount(), 0);
    list->AddCaption("Again");
    list->AddSeparator();
    // Emptying the list in one step takes another path than deleting single entries, and it must
    // bring the caption count and the records to zero as well.
    list->ResetContent();
    EXPECT_EQ(list->GetCaptionCount(), 0);
    EXPECT_EQ(list->GetLiveRecordCount(), 0);
}

// ---------------------------------------------------------------- heights

struct HeightRow {
    // Goes into the failure trace together with the DPI, since the rows share one set of checks.
    const char* why;
    DWORD style;
    // Zero leaves the two-line mode untouched. A larger number is passed to EnableTwoLine and
    // counts the lines below the title, so 2 makes an entry of three lines.
    int descriptionLines;
    bool checks;
    // Edge length of a square image in real pixels, not scaled with the DPI; zero sets no image
    // size.
    int image;
    bool pins;
    bool navigation;
    int padding;
};

class CheckedList : public CKTListBox {
public:
    // Sets the inherited member directly, from inside a derived class, so that the height rule for
    // check boxes can be tried on its own.
    void ShowChecks() { m_bCheckBoxes = TRUE; }
};

TEST(KTListBoxTest, EntryHeightsFollowTheirContent)
{
    const HeightRow rows[] = {
        {"text only", kOwnerStrings, 0, false, 0, false, false, 0},
        {"one description line", kOwnerStrings, 1, false, 0, false, false, 0},
        {"two description lines", kOwnerStrings, 2, false, 0, false, false, 0},
        {"check boxes", kOwnerStrings, 0, true, 0, false, false, 0},
        {"16-pixel images", kOwnerStrings, 0, false, 16, false, false, 0},
        {"48-pixel images", kOwnerStrings, 0, false, 48, false, false, 0},
        {"pins", kOwnerStrings, 0, false, 0, true, false, 0},
        {"navigation", kOwnerStrings, 0, false, 0, false, true, 0},
        {"padding", kOwnerStrings, 0, false, 0, false, false, 3},
        {"variable list", LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS, 0, false, 0, false, false, 0},
    };
    for (const int dpi : {96, 144}) {
        ListStage scene(dpi);
        for (const HeightRow& row : rows) {
            SCOPED_TRACE(testing::Message() << dpi << " DPI: " << row.why);
            auto list = MakeList<CheckedList>(scene.owner, scene.stage.ScaledRect(10, 10, 250, 240), row.style, FALSE);
            auto s = [&](int value) { return scene.stage.Scaled(value); };
            TEXTMETRIC metrics{};
            {
                // The expected heights build on the regular font of this very window, so its
                // metrics are read at the stage's DPI. The old font goes back before the block
                // ends, because a device context should not be released with a foreign font
                // selected.
                CClientDC dc(list.get());
                CFont* old = dc.SelectObject(&globalUtils.GetRegularFont(list->GetSafeHwnd()));
                dc.GetTextMetrics(&metrics);
                dc.SelectObject(old);
            }
            const int text = metrics.tmHeight;
            if (row.descriptionLines > 0) list->EnableTwoLine(row.descriptionLines);
            if (row.checks) list->ShowChecks();
            if (row.image > 0) list->SetImageSize(CSize(row.image, row.image));
            if (row.pins) list->EnablePins();
            list->SetNavigationMode(row.navigation);
            list->SetItemPadding(row.padding);

            // The order of these steps is the rule under test. Description lines and navigation
            // replace the base height, check boxes, images and pins can only raise it, and padding
            // is added last. With text 16 high at 96 DPI, plain text gives 17, a variable list 19,
            // and two description lines (16 + 4) * 3 = 60.
            int expected = text + s(1);
            if (row.style & LBS_OWNERDRAWVARIABLE) expected = text + s(2) + s(1);
            if (row.descriptionLines > 0) expected = (text + s(4)) * (row.descriptionLines + 1);
            // Multiplies before dividing, in whole numbers: a text height of 16 gives 144 / 5 =
            // 28. Dividing first would turn 9 / 5 into 1 and lose the extra height.
            if (row.navigation) expected = text * 9 / 5;
            if (row.checks) {
                CSize check;
                CKTVisualManager::Current()->GetCheckBoxSize(check);
                expected = std::max(expected, int(check.cy) + s(4));
            }
            // Only the margin scales. A 48-pixel image needs 48 + 4 = 52 at 96 DPI and 48 + 6 = 54
            // at 144, as the image size is taken in real pixels.
            if (row.image > 0) expected = std::max(expected, row.image + s(4));
            // The visual manager's size for a pin is used as it is, without the margin that check
            // boxes and images get.
            if (row.pins) {
                CSize pin;
                CKTVisualManager::Current()->GetListBoxItemPadding(pin);
                expected = std::max(expected, int(pin.cy));
            }
            // Padding counts above and below the entry and is not scaled, so a padding of 3 adds 6
            // pixels at both DPI values.
            expected += 2 * row.padding;
            EXPECT_EQ(list->GetItemHeight(), expected);
            list->DestroyWindow();
        }
    }
}

TEST(KTListBoxTest, VariableCaptionsUseTheLargeFontHeight)
{
    ListStage scene(144);
    auto list = MakeList(scene.owner, scene.stage.ScaledRect(10, 10, 250, 240), LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS);
    const int caption = list->AddCaption("Group");
    const int separator = list->AddSeparator();
    // The qualified call reads the height that the list box itself has stored for the index, which
    // decides where entries lie, and not the one the derived class works out. At 144 DPI a caption
    // takes the large font's height plus 8 scaled to 12.
    EXPECT_EQ(list->CListBox::GetItemHeight(caption),
              scene.stage.Scaled(8) + globalUtils.GetLargeTextHeight(list->GetSafeHwnd()));
    EXPECT_TRUE(list->IsSeparatorItem(separator));
    EXPECT_EQ(list->CListBox::GetItemHeight(separator), scene.stage.Scaled(8)) << "a separator holds its line only";
}

// ---------------------------------------------------------------- captions

TEST(KTListBoxTest, CaptionsAreNeverSelected)
{
    ListStage scene;
    auto list = MakeList(scene.owner, CRect(10, 10, 250, 240), kOwnerStrings);
    list->AddCaption("First");   // 0
    list->AddString("alpha");    // 1
    list->AddSeparator();        // 2
    list->AddString("beta");     // 3
    list->SetFocus();
    list->SetCurSel(1);
    // Throws away what the set-up reported, so that the comparisons below see the notices of one
    // key press each.
    scene.owner.Take();

    // The entries are caption 0, "alpha" 1, separator 2 and "beta" 3. Down from 1 lets the system
    // select 2, which sends the first notice. The list then moves on to 3 and sends its own, hence
    // two equal events.
    Key(*list, VK_DOWN);
    EXPECT_EQ(list->GetCurSel(), 3) << "Down onto the separator moves on to the next entry";
    EXPECT_EQ(scene.owner.Take(), (std::vector<std::string>{"sel 100", "sel 100"}))
        << "the system's notice and the list's own, each for a real change";
    Key(*list, VK_UP);
    EXPECT_EQ(list->GetCurSel(), 1);
    scene.owner.Take();
    // The system first moves the selection from 1 to the caption at 0. No selectable entry lies
    // above, so the list goes back to 1. The selection ends where it began, so the list adds no
    // notice of its own.
    Key(*list, VK_UP);
    EXPECT_EQ(list->GetCurSel(), 1) << "nothing above the caption: the selection stays";
    const auto events = scene.owner.Take();
    EXPECT_EQ(std::count(events.begin(), events.end(), "sel 100"), 1) << "only the system's notice of the move";

    marlevo::testkit::ClickAt(CentreOf(*list, 0));
    PumpAppUntilIdle();
    EXPECT_EQ(list->GetCurSel(), 1) << "a press on a caption is ignored";
    EXPECT_TRUE(scene.owner.Take().empty());

    // The second list takes the id 101, since both share one owner and the id is part of each
    // recorded event. In several columns a caption is refused: the answer is -1.
    auto columns = MakeList(scene.owner, CRect(10, 10, 250, 240), kOwnerStrings | LBS_MULTICOLUMN, TRUE, 101);
    EXPECT_EQ(columns->AddCaption("no"), -1);
}

TEST(KTListBoxTest, WithoutCaptionsPressesAreTheSystemsAgain)
{
    ListStage scene;
    auto list = MakeList(scene.owner, CRect(10, 10, 250, 240), kOwnerStrings);
    list->AddCaption("First");
    list->AddString("alpha");
    CRect rect;
    list->GetItemRect(1, rect);
    // A point 20 pixels below the last entry but still inside the list. It stays below the entries
    // after the caption is deleted too, because the remaining entry only moves up.
    CPoint below(rect.left + 5, rect.bottom + 20);
    list->ClientToScreen(&below);

    // The focus is put elsewhere before each click, as taking the focus is the visible effect of
    // the system's own handling of a press. If the list had it already, the two cases could not be
    // told apart.
    scene.owner.SetFocus();
    marlevo::testkit::ClickAt(below);
    PumpAppUntilIdle();
    EXPECT_NE(::GetFocus(), list->GetSafeHwnd()) << "with a caption, a press beside the entries is ignored";

    list->DeleteString(0);  // the only caption goes
    scene.owner.SetFocus();
    marlevo::testkit::ClickAt(below);
    PumpAppUntilIdle();
    EXPECT_EQ(::GetFocus(), list->GetSafeHwnd()) << "the system's press takes the focus again";
}

TEST(KTListBoxTest, EmptyListShowsItsTextInItsUpperThird)
{
    ListStage scene;
    // Lower than nine entries: the text starts a third of the way down.
    auto list = MakeList(scene.owner, CRect(10, 10, 250, 110), kOwnerStrings, FALSE);
    list->SetEmptyText("Nothing here");
    auto picture = controls_test::ScreenOf(*list, true);
    // The box around all pixels that are not white, which is the text alone, as the list is empty.
    // A client height of 96 puts the start at 32, so the ink must begin at 31 or lower down, but
    // before 32 plus one text height. Two pixels of leeway sideways allow for the uneven margins
    // of glyphs.
    const RECT ink = picture->boundsExcept(0xFFFFFFu);
    CRect client;
    list->GetClientRect(client);
    EXPECT_GE(ink.top, client.Height() / 3 - 1);
    EXPECT_LT(ink.top, client.Height() / 3 + list->GetTextHeight());
    EXPECT_NEAR((ink.left + ink.right) / 2.0, client.Width() / 2.0, 2.0);
}

// ---------------------------------------------------------------- pins and hot tracking

TEST(KTListBoxTest, PinsAnswerTheMouseAndTheKeys)
{
    ListStage scene;
    auto list = MakeList(scene.owner, CRect(10, 10, 250, 240), kOwnerStrings);
    list->AddString("recent one");
    list->AddString("recent two");
    list->EnablePins();
    CRect rect;
    list->GetItemRect(1, rect);
    // An offset from the entry's centre that lands 8 pixels inside its right edge. For an entry
    // 230 wide it is 107.
    const int pinX = rect.Width() / 2 - 8;

    marlevo::testkit::ClickAt(CentreOf(*list, 1, pinX));
    PumpAppUntilIdle();
    // Counts the pin event instead of comparing the whole record, because the same click may also
    // report a selection. The event holds the list's id and then the entry's index.
    auto events = scene.owner.Take();
    EXPECT_EQ(std::count(events.begin(), events.end(), "pin 100 1"), 1);

    // Pressed on a pin, released on the other entry: nothing.
    marlevo::user::InjectMouseMove(CentreOf(*list, 1, pinX));
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
    PumpAppUntilIdle();
    marlevo::user::InjectMouseMove(CentreOf(*list, 0));
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    PumpAppUntilIdle();
    events = scene.owner.Take();
    // Any event that begins with "pin" would be wrong here, whatever its index. Selection events
    // are left out of account, since the press itself may select.
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.rfind("pin", 0) == 0; }),
              0);

    list->SetFocus();
    list->SetCurSel(0);
    // Right moves the keyboard focus from the entry to its pin and Left moves it back. Space acts
    // on the pin only in between, so the second Space must report nothing.
    Key(*list, VK_RIGHT);
    EXPECT_TRUE(list->IsPinFocused());
    Key(*list, VK_SPACE);
    EXPECT_EQ(scene.owner.Take(), (std::vector<std::string>{"pin 100 0"}));
    Key(*list, VK_LEFT);
    EXPECT_FALSE(list->IsPinFocused());
    Key(*list, VK_SPACE);
    EXPECT_TRUE(scene.owner.Take().empty());
}

// A list that counts the entries it is asked to paint.
class CountingList : public CKTListBox {
public:
    std::vector<int> painted;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The update area has to be read before the base class handles WM_PAINT, because painting
        // validates it and would leave it empty. It is one rectangle around everything invalid:
        // with entries 1 and 3 invalid, entry 2 would be counted as well. The test therefore moves
        // between neighbours.
        CRect update;
        if (message == WM_PAINT && ::GetUpdateRect(GetSafeHwnd(), update, FALSE)) {
            for (int i = 0; i < GetCount(); ++i) {
                CRect rect;
                GetItemRect(i, rect);
                if (CRect().IntersectRect(update, rect)) painted.push_back(i);
            }
        }
        return CKTListBox::WindowProc(message, wParam, lParam);
    }
};

TEST(KTListBoxTest, HotTrackingRepaintsTheTwoEntriesConcerned)
{
    ListStage scene;
    auto list = MakeList<CountingList>(scene.owner, CRect(10, 10, 250, 240), kOwnerStrings);
    for (const char* text : {"a", "b", "c", "d"}) list->AddString(text);
    marlevo::user::InjectMouseMove(CentreOf(*list, 1));
    PumpAppUntilIdle();
    EXPECT_EQ(list->GetHotItem(), 1);
    // The first move made entry 1 hot and its painting is done, so from here on only the change
    // from 1 to 2 is recorded.
    list->painted.clear();
    marlevo::user::InjectMouseMove(CentreOf(*list, 2));
    PumpAppUntilIdle();
    EXPECT_EQ(list->GetHotItem(), 2);
    // The two entries may be painted in either order and in more than one paint message. A record
    // such as 2, 1, 2 is thus reduced to 1, 2 before it is compared.
    std::sort(list->painted.begin(), list->painted.end());
    list->painted.erase(std::unique(list->painted.begin(), list->painted.end()), list->painted.end());
    EXPECT_EQ(list->painted, (std::vector<int>{1, 2}));
}

// A list that shows where a dragged entry would go.
class DropTargetList : public CKTListBox {
public:
    // The index that the list asks for while it paints and tracks the mouse; -1 means that no
    // insertion is under way.
    int insertAt = -1;
    int GetDragInsertIndex() const override { return insertAt; }
};

TEST(KTListBoxTest, ADragInsertionShowsItsBarAndStopsHotTracking)
{
    ListStage scene;
    auto list = MakeList<DropTargetList>(scene.owner, CRect(10, 10, 250, 240), kOwnerStrings);
    for (const char* text : {"a", "b", "c"}) list->AddString(text);
    CRect entry;
    list->GetItemRect(2, entry);
    // Both pictures are printed from the same state, apart from the insertion index, so each
    // difference between them belongs to the bar.
    auto before = controls_test::PrintOf(*list, true);
    list->insertAt = 2;
    auto during = controls_test::PrintOf(*list, true);
    // The bar inverts the two top rows of the entry across its width less 2 on each side.
    const CRect bar(entry.left + 2, entry.top, entry.right - 2, entry.top + 2);
    // The first pixel, one in the middle of the second row and the last pixel. The right and
    // bottom edges of a rectangle lie outside it, hence the two subtractions of 1.
    for (const CPoint at : {bar.TopLeft(), CPoint(bar.CenterPoint().x, bar.top + 1), CPoint(bar.right - 1, bar.bottom - 1)}) {
        // Packs the point into one number for the trace: x 2 and y 34 show as 2034.
        SCOPED_TRACE(at.x * 1000 + at.y);
        // Inverting flips every bit of the three colour channels, so white becomes black. The mask
        // removes the high byte that the complement also sets.
        EXPECT_EQ(during->rgb(at.x, at.y), ~before->rgb(at.x, at.y) & 0xFFFFFFu);
    }
    EXPECT_EQ(during->rgb(bar.left, bar.bottom), before->rgb(bar.left, bar.bottom)) << "two rows only";
    // An inverted pixel always differs from what it was, so the count must equal the bar's area
    // exactly. A larger count would mean that something outside the bar changed too.
    EXPECT_EQ(controls_test::DifferingPixels(*before, *during), bar.Width() * bar.Height());

    marlevo::user::InjectMouseMove(CentreOf(*list, 1));
    PumpAppUntilIdle();
    EXPECT_EQ(list->GetHotItem(), -1) << "no hot tracking while an insertion shows";
    list->insertAt = -1;
    marlevo::user::InjectMouseMove(CentreOf(*list, 0));
    PumpAppUntilIdle();
    EXPECT_EQ(list->GetHotItem(), 0);
}

TEST(KTListBoxTest, MouseRangeOfAnExtendedListSelectsWhatItCovers)
{
    ListStage scene;
    auto list = MakeList(scene.owner, CRect(10, 10, 250, 240), kOwnerStrings | LBS_EXTENDEDSEL);
    for (const char* text : {"a", "b", "c", "d", "e"}) list->AddString(text);
    marlevo::testkit::Drag(CentreOf(*list, 1), {CentreOf(*list, 2), CentreOf(*list, 3)});
    PumpAppUntilIdle();
    std::vector<int> selected;
    for (int i = 0; i < list->GetCount(); ++i) {
        // GetSel answers a negative value on an error, so the test is for more than zero and not
        // just for a value other than zero.
        if (list->GetSel(i) > 0) selected.push_back(i);
    }
    EXPECT_EQ(selected, (std::vector<int>{1, 2, 3}));
}

// ---------------------------------------------------------------- accessibility

TEST(KTListBoxTest, PinModeExposesEntriesAndPinButtons)
{
    ListStage scene;
    auto list = MakeList(scene.owner, CRect(10, 10, 250, 240), kOwnerStrings);
    list->AddCaption("Pinned");
    list->AddString("report.ts");
    list->AddString("capture.ts");
    list->EnablePins();
    list->SetItemPinned(1, TRUE, FALSE);
    list->EnableItem(2, FALSE, FALSE);
    long count = 0;
    ASSERT_EQ(list->get_accChildCount(&count), S_OK);
    // The caption counts once, and each of the two entries counts twice, for itself and for its
    // pin button: 1 + 2 * 2 = 5.
    EXPECT_EQ(count, 5);

    struct Child {
        long id;
        long role;
        std::u16string name;
        long state;
        std::u16string action;
    };
    // Child ids start at 1 and run through the entries in order, each pin directly after its
    // entry. List index 1 has the ids 2 and 3, index 2 has 4 and 5. Disabling an entry makes its
    // pin unavailable too, and a pinned entry shows as a pressed button.
    const Child children[] = {
        {1, ROLE_SYSTEM_STATICTEXT, u"Pinned", 0, u""},
        {2, ROLE_SYSTEM_LISTITEM, u"report.ts", STATE_SYSTEM_FOCUSABLE, u"Double-Click"},
        {3, ROLE_SYSTEM_PUSHBUTTON, u"pin button report.ts", STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_PRESSED, u"Click"},
        {4, ROLE_SYSTEM_LISTITEM, u"capture.ts", STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_UNAVAILABLE, u"Double-Click"},
        {5, ROLE_SYSTEM_PUSHBUTTON, u"pin button capture.ts", STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_UNAVAILABLE,
         u"Click"},
    };
    CRect entry;
    list->GetItemRect(1, entry);
    list->ClientToScreen(entry);
    for (const Child& child : children) {
        SCOPED_TRACE(child.id);
        VARIANT id{};
        id.vt = VT_I4;
        id.lVal = child.id;
        VARIANT role{};
        ASSERT_EQ(list->get_accRole(id, &role), S_OK);
        EXPECT_EQ(role.lVal, child.role);
        BSTR name = nullptr;
        list->get_accName(id, &name);
        // A name or action that the list does not supply may stay null and is compared as empty
        // text. The caller owns the returned strings and frees them, and SysFreeString accepts
        // null.
        EXPECT_EQ(std::u16string(name != nullptr ? name : u""), child.name);
        SysFreeString(name);
        VARIANT state{};
        list->get_accState(id, &state);
        EXPECT_EQ(state.lVal, child.state);
        BSTR action = nullptr;
        list->get_accDefaultAction(id, &action);
        EXPECT_EQ(std::u16string(action != nullptr ? action : u""), child.action);
        SysFreeString(action);
        if (child.id == 2 || child.id == 3) {
            long left = 0, top = 0, width = 0, height = 0;
            ASSERT_EQ(list->accLocation(&left, &top, &width, &height, id), S_OK);
            EXPECT_EQ(top, entry.top);
            EXPECT_EQ(height, entry.Height());
            // An entry and its pin share the entry's top and height and divide its width. The
            // entry part must begin at the left edge and the pin part must end at the right edge.
            EXPECT_EQ(child.id == 2 ? left : left + width, child.id == 2 ? entry.left : entry.right);
        }
    }
    // Hit testing splits an entry as its locations do.
    CRect pinnedEntry;
    list->GetItemRect(1, pinnedEntry);
    CRect caption;
    list->GetItemRect(0, caption);
    CRect client;
    list->GetClientRect(client);
    // A caption has no pin, so a point near its right edge still answers the caption itself. Below
    // the last entry the list answers for itself.
    const struct {
        CPoint client;
        long child;
    } hits[] = {
        {CPoint(pinnedEntry.left + 5, pinnedEntry.CenterPoint().y), 2},
        {CPoint(pinnedEntry.right - 3, pinnedEntry.CenterPoint().y), 3},
        {CPoint(caption.right - 3, caption.CenterPoint().y), 1},
        {CPoint(client.left + 5, client.bottom - 3), CHILDID_SELF},
    };
    for (const auto& hit : hits) {
        SCOPED_TRACE(hit.child);
        CPoint screen = hit.client;
        list->ClientToScreen(&screen);
        VARIANT found{};
        ASSERT_EQ(list->accHitTest(screen.x, screen.y, &found), S_OK);
        EXPECT_EQ(found.vt, VT_I4);
        EXPECT_EQ(found.lVal, hit.child);
    }
    VARIANT pin{};
    pin.vt = VT_I4;
    pin.lVal = 3;
    scene.owner.Take();
    list->accDoDefaultAction(pin);
    EXPECT_EQ(scene.owner.Take(), (std::vector<std::string>{"pin 100 1"}));
    pin.lVal = 5;
    list->accDoDefaultAction(pin);
    EXPECT_TRUE(scene.owner.Take().empty()) << "a disabled entry's pin does nothing";
}

// ---------------------------------------------------------------- recreation

TEST(KTListBoxTest, RecreationKeepsEntriesRecordsSelectionAndPlace)
{
    ListStage scene;
    auto list = MakeList(scene.owner, CRect(10, 10, 250, 240), LBS_HASSTRINGS | LBS_EXTENDEDSEL, FALSE);
    for (const char* text : {"a", "b", "c"}) list->AddString(text);
    list->SetItemData(2, 0x42);
    // Selects the two outer entries and leaves the middle one out, so that a restored selection
    // cannot be mistaken for a range or for a single entry.
    list->SetSel(0, TRUE);
    list->SetSel(2, TRUE);
    list->SetFocus();
    CWnd after;
    // A sibling made after the list gives it a known neighbour in the window order. The recreated
    // window must stand directly before this button again, not merely somewhere in the parent.
    ASSERT_TRUE(after.Create("BUTTON", "after", WS_CHILD | WS_VISIBLE, CRect(0, 0, 5, 5), &scene.owner, 7));
    const HFONT font = reinterpret_cast<HFONT>(list->SendMessage(WM_GETFONT));

    // The first argument is the style to take away, the second the one to add. The list has no
    // LBS_SORT and already has LBS_HASSTRINGS, so its style would stay the same, and the call
    // answers FALSE.
    EXPECT_FALSE(list->RecreateWithStyle(LBS_SORT, LBS_HASSTRINGS, 15));
    ASSERT_TRUE(list->RecreateWithStyle(0, LBS_OWNERDRAWFIXED, 15));
    EXPECT_TRUE(list->IsOwnerDrawn());
    EXPECT_EQ(list->GetCount(), 3);
    CString text;
    list->GetText(1, text);
    EXPECT_EQ(text, "b");
    EXPECT_EQ(list->GetItemData(2), DWORD_PTR(0x42));
    EXPECT_GT(list->GetSel(0), 0);
    EXPECT_EQ(list->GetSel(1), 0);
    EXPECT_GT(list->GetSel(2), 0);
    EXPECT_EQ(reinterpret_cast<HFONT>(list->SendMessage(WM_GETFONT)), font);
    // The new window is owner-drawn, so the height stored in the list box must be the one the
    // control works out for its entries.
    EXPECT_EQ(list->CListBox::GetItemHeight(0), list->GetItemHeight());
    EXPECT_EQ(::GetWindow(list->GetSafeHwnd(), GW_HWNDNEXT), after.GetSafeHwnd());
    EXPECT_EQ(::GetFocus(), list->GetSafeHwnd());

    list->SetItemIcon(0, nullptr);
    list->EnableItem(1, FALSE, FALSE);
    // Goes from one common height to a height for each entry, this time without flag 8. The
    // disabled state and the value 0x42 must both come through, although the list box behind them
    // is a new one.
    ASSERT_TRUE(list->RecreateWithStyle(LBS_OWNERDRAWFIXED, LBS_OWNERDRAWVARIABLE, 2 | 4));
    EXPECT_FALSE(list->IsItemEnabled(1)) << "records are copied whole";
    EXPECT_EQ(list->GetItemData(2), DWORD_PTR(0x42));
    EXPECT_EQ(list->GetSelCount(), 0) << "no selection without flag 8";
}

// ---------------------------------------------------------------- bad input

TEST(KTListBoxTest, AParentThatDestroysTheListInsideANotificationIsSafe)
{
    for (const std::string& trigger : {std::string("sel 100"), std::string("pin 100 1")}) {
        SCOPED_TRACE(trigger);
        ListStage scene;
        auto list = MakeList(scene.owner, CRect(10, 10, 250, 240), kOwnerStrings);
        list->AddCaption("Group");
        list->AddString("one");
        list->AddString("two");
        list->EnablePins();
        // Destroys the list from inside its own notification, while its key handler is still
        // running. The handle is checked because further events may arrive, and a window can be
        // destroyed only once.
        scene.owner.onEvent = [&](const std::string& event) {
            if (event == trigger && list->GetSafeHwnd() != nullptr) list->DestroyWindow();
        };
        list->SetFocus();
        list->SetCurSel(1);
        // Up from entry 1 lands on the caption, so the system's notice comes while the list still
        // has to correct the selection. Setting the selection by program sends no such notice, so
        // the keys are what fires the trigger.
        if (trigger == "sel 100") {
            Key(*list, VK_UP);
            Key(*list, VK_HOME);
        } else {
            Key(*list, VK_RIGHT);
            Key(*list, VK_SPACE);
        }
        PumpAppUntilIdle();
        EXPECT_EQ(list->GetSafeHwnd(), nullptr);
        EXPECT_EQ(list->GetLiveRecordCount(), 0);
    }
}

TEST(KTListBoxTest, OutOfRangeIndexesAnswerTheDefaults)
{
    ListStage scene;
    auto list = MakeList(scene.owner, CRect(10, 10, 250, 240), kOwnerStrings);
    list->AddString("one");
    // The list has one entry, so all three setters get an index that does not exist. They must do
    // nothing, and the getters answer as for an entry with no settings of its own.
    list->EnableItem(7, FALSE);
    list->SetItemIcon(-1, nullptr);
    list->SetItemMarker(9, 3);
    EXPECT_TRUE(list->IsItemEnabled(7));
    EXPECT_FALSE(list->IsCaptionItem(-3));
    EXPECT_EQ(list->GetTooltipText(12), nullptr);
    EXPECT_EQ(list->GetBadgeNumber(12), 0);
    // Zero shows two things: the refused setters left no record behind, and adding a plain text
    // does not make one by itself.
    EXPECT_EQ(list->GetLiveRecordCount(), 0);

    auto plain = MakeList(scene.owner, CRect(10, 10, 250, 240), LBS_HASSTRINGS, TRUE, 101);
    plain->AddString("x");
    plain->EnableItem(0, FALSE);
    EXPECT_TRUE(plain->IsItemEnabled(0)) << "a list that is not owner-drawn keeps no records";
    plain->SetItemData(0, 5);
    EXPECT_EQ(plain->GetItemData(0), DWORD_PTR(5));
}

}  // namespace

namespace {

// The preferences sheet's page list: navigation mode, 48-pixel images and
// its two pages, as the sheet makes it, in the base look and in the
// scroll-drawing test look. Tolerance 0: the pictures come from this
// platform's own text and fills.
class NavigationListTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        // The current look is removed first, so that each case starts from the base look or from
        // the one made here. The test keeps no pointer to the new look; DestroyCurrent ends it in
        // TearDown.
        CKTVisualManager::DestroyCurrent();
        if (GetParam()) new controls_test::ScrollLook;
    }
    void TearDown() override { CKTVisualManager::DestroyCurrent(); }
};

TEST_P(NavigationListTest, PicturedAndSwitchedByAClick)
{
    for (const int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        ListStage scene(dpi);
        auto list = std::make_unique<CKTListBox>();
        list->m_bVisualManagerStyle = TRUE;
        ASSERT_TRUE(list->CreateEx(WS_EX_CLIENTEDGE, "LISTBOX", "", 0x50210151, scene.stage.ScaledRect(8, 8, 188, 248),
                                   &scene.owner, 100));
        list->SetNavigationMode(TRUE);
        list->SetFont(&globalUtils.GetRegularFont(list->GetSafeHwnd()));
        const CSize image(scene.stage.Scaled(48), scene.stage.Scaled(48));
        // The size is set before the images are added, as it fixes how large each of them is. At
        // 144 DPI the 48 pixels become 72.
        list->GetImages().SetImageSize(image);
        for (const uint32_t rgb : {0x002060C0u, 0x00C06020u}) {
            HBITMAP bitmap = controls_test::MakeSolidBitmap(image.cx, image.cy, rgb);
            list->GetImages().AddImage(bitmap);
            ::DeleteObject(bitmap);
        }
        list->SetImageSize(image);
        list->AddString("Application");
        list->AddString("Backup Management");
        list->SetItemImage(0, 0);
        list->SetItemImage(1, 1);
        list->SetCurSel(0);
        // The height follows from the mode, the font and the image size set above, so it is handed
        // to the list box only after all three. Set earlier, the entries would be placed for a
        // lower height.
        list->SendMessage(LB_SETITEMHEIGHT, 0, list->GetItemHeight());
        PumpAppUntilIdle();
        // Gives names such as "navigation_list_base" and "navigation_list_testlook_144", one
        // golden picture for each pair of look and DPI.
        const std::string name = std::string("navigation_list_") + (GetParam() ? "testlook" : "base") +
                                 (dpi == 96 ? "" : "_144");
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(*controls_test::ScreenOf(*list), controls_test::Golden(name),
                                                          0, name));

        scene.owner.Take();
        marlevo::testkit::ClickAt(CentreOf(*list, 1));
        PumpAppUntilIdle();
        EXPECT_EQ(list->GetCurSel(), 1);
        const auto events = scene.owner.Take();
        // One click must give one notice: the list must not add its own to the system's when the
        // clicked entry can be selected.
        EXPECT_EQ(std::count(events.begin(), events.end(), "sel 100"), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, NavigationListTest, ::testing::Values(false, true));

}  // namespace

namespace {

// The tools of the entries whose text is cut: their ids less one.
std::vector<int> ToolEntries(CKTListBox& list)
{
    std::vector<int> entries;
    // A list without a tooltip window has no tools, which is an ordinary answer and not an error.
    if (list.GetToolTip() == nullptr) return entries;
    for (int index = 0; index < list.GetCount(); ++index) {
        TOOLINFOA info{};
        info.cbSize = sizeof(info);
        // The query fails for an id that has no tool. Entry 0 has the id 1, so the index is raised
        // by one here.
        if (list.GetToolTip()->GetToolInfo(info, &list, UINT_PTR(index + 1))) entries.push_back(index);
    }
    return entries;
}

TEST(KTListBoxTest, CutNavigationEntriesShowTheirTextAsTooltipsThatFollowAScroll)
{
    ListStage scene;
    // A list 120 wide has room for "Short" but not for the longer text. LBS_NOINTEGRALHEIGHT keeps
    // the height as given instead of trimming it to whole entries.
    auto list = MakeList(scene.owner, CRect(10, 10, 130, 130), kOwnerStrings | LBS_NOINTEGRALHEIGHT);
    list->SetNavigationMode(TRUE);
    list->SendMessage(LB_SETITEMHEIGHT, 0, list->GetItemHeight());
    // Even entries fit and odd ones are cut, so the parity of an index is enough to tell whether
    // it should have a tool.
    for (int i = 0; i < 20; ++i) list->AddString(i % 2 == 0 ? "Short" : "Backup Management and more");
    PumpAppUntilIdle();
    list->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    list->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);  // the second paint sees the new texts
    const std::vector<int> first = ToolEntries(*list);
    ASSERT_FALSE(first.empty());
    for (const int index : first) EXPECT_EQ(index % 2, 1) << "only cut entries get a tool";
    EXPECT_STREQ(list->GetTooltipText(1), "Backup Management and more");
    EXPECT_EQ(list->GetTooltipText(0), nullptr);

    // Plays the tooltip window asking for its text. The id 2 belongs to entry 1, so the answer
    // must be that entry's full text.
    NMTTDISPINFOA request{};
    request.hdr.hwndFrom = list->GetToolTip()->GetSafeHwnd();
    request.hdr.idFrom = 2;
    request.hdr.code = TTN_GETDISPINFOA;
    list->SendMessage(WM_NOTIFY, 0, LPARAM(&request));
    ASSERT_NE(request.lpszText, nullptr);
    EXPECT_STREQ(request.lpszText, "Backup Management and more");

    // The low word holds the scroll code and the high word the position. The message runs the
    // list's scroll handling, and SetTopIndex makes sure that entry 10 really is on top before the
    // repaint.
    list->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 10), 0);
    list->SetTopIndex(10);
    list->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    list->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const std::vector<int> scrolled = ToolEntries(*list);
    ASSERT_FALSE(scrolled.empty());
    // The entries are collected in rising order, so checking the first covers them all. Tools left
    // over from entries 1 or 3 would show here.
    EXPECT_GE(scrolled.front(), 10) << "the tools follow the visible entries";
}

}  // namespace

namespace {

// ---------------------------------------------------------------- DPI change

TEST(KTListBoxDpiTest, ADpiChangeMeasuresTheEntriesAsAListMadeThere)
{
    marlevo::testkit::HeadlessDesktop desktop(800, 600);
    controls_test::TwoDpiScreens screens;
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, CRect(100, 100, 420, 300),
                              nullptr, 0));
    // Covers the kinds of height in one pass: caption, text entry and separator in the variable
    // list, and the common height in the fixed one.
    auto fill = [](CKTListBox& variable, CKTListBox& fixed) {
        variable.AddCaption("Group");
        variable.AddString("entry");
        variable.AddSeparator();
        fixed.AddString("a");
    };
    auto heights = [](CKTListBox& variable, CKTListBox& fixed) {
        return std::vector<int>{variable.GetItemHeight(0), variable.GetItemHeight(1), variable.GetItemHeight(2),
                                fixed.GetItemHeight(0)};
    };
    auto variable = MakeList(host, CRect(10, 10, 150, 190), LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS, TRUE, 1);
    auto fixed = MakeList(host, CRect(160, 10, 300, 190), kOwnerStrings, TRUE, 2);
    fill(*variable, *fixed);
    const std::vector<int> at96 = heights(*variable, *fixed);

    // Moves the host to x 1100, which lies on the 144 DPI screen, as the check below confirms. The
    // two zeros are the size and are ignored because of SWP_NOSIZE.
    host.SetWindowPos(nullptr, 1100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpAppUntilIdle();
    ASSERT_EQ(globalUtils.GetWindowDpi(variable->GetSafeHwnd()), 144);
    // The message is sent to each list by hand, so that both measure their entries again at this
    // point.
    variable->SendMessage(WM_DPICHANGED_AFTERPARENT);
    fixed->SendMessage(WM_DPICHANGED_AFTERPARENT);

    // These lists are made after the move and so have known no other DPI. They are the standard
    // that the moved lists have to match.
    auto freshVariable = MakeList(host, CRect(10, 10, 150, 190), LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS, TRUE, 3);
    auto freshFixed = MakeList(host, CRect(160, 10, 300, 190), kOwnerStrings, TRUE, 4);
    fill(*freshVariable, *freshFixed);
    const std::vector<int> at144 = heights(*variable, *fixed);
    EXPECT_EQ(at144, heights(*freshVariable, *freshFixed));
    // Guards against a hollow match: the heights must also have grown since 96 DPI, entry by
    // entry.
    for (size_t i = 0; i < at96.size(); ++i) EXPECT_GT(at144[i], at96[i]) << i;
    for (auto* list : {variable.get(), fixed.get(), freshVariable.get(), freshFixed.get()}) list->DestroyWindow();
    host.DestroyWindow();
}

}  // namespace
