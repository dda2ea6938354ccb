// The breadcrumb's item model and message protocol: handles checked by
// search, item fields through masks and buffers, insertion under live
// parents only, deletion with the selection climbing to a live ancestor,
// sub-items of dynamic items asked from the parent, the path as the
// window's text, and the tooltip window's detach-then-attach rule.
#include <gtest/gtest.h>

#include <algorithm>

#include <afx.h>

#include <cstring>
#include <string>

#include "BreadcrumbTestSupport.h"
#include "platform/testkit/AppSpy.h"
#include "toolkit/controls/KTBreadcrumbImpl.h"

namespace {

using breadcrumb_test::BreadcrumbFixture;

// Each test gets a fresh parent and breadcrumb from the support fixture; `crumb`, `parent`,
// `Insert` and `Send` in the tests come from there.
class BreadcrumbItemsTest : public ::testing::Test, public BreadcrumbFixture {};

// Copies the text into a std::string, so the result outlives the temporary that GetItemText
// returns and compares by content.
std::string CrumbTextOf(CKTBreadcrumb& crumb, HBREADCRUMBITEM item) { return crumb.GetItemText(item).GetString(); }

}  // namespace

TEST_F(BreadcrumbItemsTest, ANewControlHoldsTheSelectedRootDot)
{
    const HBREADCRUMBITEM root = crumb.GetRootItem();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(crumb.GetSelectedItem(), root);
    EXPECT_EQ(CrumbTextOf(crumb, root), ".");
    EXPECT_EQ(crumb.GetParentItem(root), nullptr);
    EXPECT_EQ(crumb.GetSubItemCount(root), 0);
}

TEST_F(BreadcrumbItemsTest, HandlesAreCheckedBySearchInEveryMessage)
{
    // One handle stays alive as the control case; the other is deleted but keeps its non-null
    // value, so a mere null check in the control would let it through.
    const HBREADCRUMBITEM live = Insert(nullptr, "C:");
    const HBREADCRUMBITEM dead = Insert(nullptr, "D:");
    ASSERT_TRUE(crumb.DeleteItem(dead));
    // The set and get rows share this record. Had a set with a bad handle gone through, "x" would
    // have become an item's text; had a get gone through, the buffer would have changed.
    char text[16] = "x";
    BREADCRUMBITEMINFO info{};
    info.mask = BCCIF_TEXT;
    info.pszText = text;
    info.cchTextMax = sizeof text;
    const struct Row {
        const char* why;
        UINT message;
        bool handleInWParam;
        LPARAM lParam;
    } rows[] = {
        {"set item", BCCM_SETITEM, true, LPARAM(&info)},
        {"get item", BCCM_GETITEM, true, LPARAM(&info)},
        {"delete item", BCCM_DELETEITEM, false, 0},
        {"sub-item count", BCCM_GETSUBITEMCOUNT, false, 0},
        {"sub-item", BCCM_GETSUBITEM, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        for (HBREADCRUMBITEM handle : {dead, static_cast<HBREADCRUMBITEM>(nullptr)}) {
            ::SetLastError(0);
            // The set and get messages carry the handle in wParam because lParam holds the record;
            // the other messages take it in lParam. The error is cleared before each send, so the
            // code read afterwards belongs to this message.
            const LRESULT result = row.handleInWParam ? Send(row.message, WPARAM(handle), row.lParam)
                                                      : Send(row.message, 0, LPARAM(handle));
            EXPECT_EQ(result, 0);
            EXPECT_EQ(::GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
        }
    }
    ::SetLastError(0);
    // The same record now works with the live handle: "x" is overwritten with "C:", which shows
    // that the failures above came from the handle and not from the record.
    EXPECT_EQ(Send(BCCM_GETITEM, WPARAM(live), LPARAM(&info)), 1);
    EXPECT_STREQ(text, "C:");
    EXPECT_EQ(Send(BCCM_GETSUBITEMCOUNT, 0, LPARAM(live)), 0);
    EXPECT_EQ(::GetLastError(), 0u) << "a live handle sets no error";
    EXPECT_EQ(Send(BCCM_GETITEM, WPARAM(live), 0), 0) << "a null record";
    EXPECT_EQ(Send(BCCM_SETITEM, WPARAM(live), 0), 0) << "a null record changes nothing";
}

TEST_F(BreadcrumbItemsTest, GetItemFillsTheMaskedFieldsWithinTheBuffers)
{
    // "Windows" needs 8 bytes with its terminator and "The system" needs 11; the sizes in the
    // table are chosen around these two numbers.
    const HBREADCRUMBITEM item = Insert(nullptr, "Windows", TRUE, 77, "The system");
    BREADCRUMBITEMINFO set{};
    // With only the image bit in the mask, the set must leave text, tooltip, dynamic flag and data
    // as inserted. The later reads of this item depend on that.
    set.mask = BCCIF_IMAGE;
    set.iImage = 4;
    ASSERT_EQ(Send(BCCM_SETITEM, WPARAM(item), LPARAM(&set)), 1);
    // In a row, "#" as the expected text means the buffer was left alone. The sizes are in-out: a
    // missing buffer goes in as size 0 and comes back as the length needed, terminator included,
    // for example 0 becomes 8 for "Windows". A short buffer keeps its size and gets a cut,
    // terminated text: size 4 gives "Win".
    const struct Row {
        const char* why;
        UINT mask;
        int textSize, tooltipSize;  // -1: no buffer
        LRESULT result;
        const char* text;
        const char* tooltip;
        int textSizeOut, tooltipSizeOut;
        DWORD error;
    } rows[] = {
        {"text in an exact buffer", BCCIF_TEXT, 8, 0, 1, "Windows", "#", 8, 0, 0},
        {"text cut to a short buffer", BCCIF_TEXT, 4, 0, 1, "Win", "#", 4, 0, 0},
        {"no text buffer: the length asked", BCCIF_TEXT, -1, 0, 1, "#", "#", 8, 0, 0},
        {"a text buffer of size 0 gets nothing", BCCIF_TEXT, 0, 0, 0, "#", "#", 0, 0, ERROR_INVALID_PARAMETER},
        {"a negative size too", BCCIF_TEXT, -5, 0, 0, "#", "#", -5, 0, ERROR_INVALID_PARAMETER},
        {"tooltip exact", BCCIF_TOOLTIP, 0, 11, 1, "#", "The system", 0, 11, 0},
        {"tooltip short", BCCIF_TOOLTIP, 0, 5, 1, "#", "The ", 0, 5, 0},
        {"no tooltip buffer: its length", BCCIF_TOOLTIP, 0, -1, 1, "#", "#", 0, 11, 0},
        {"a tooltip buffer of size 0", BCCIF_TOOLTIP, 0, 0, 0, "#", "#", 0, 0, ERROR_INVALID_PARAMETER},
        {"no field asked: nothing written", 0, 8, 11, 1, "#", "#", 8, 11, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        char text[16], tooltip[16];
        std::memset(text, '#', sizeof text);
        std::memset(tooltip, '#', sizeof tooltip);
        text[1] = tooltip[1] = '\0';
        char guard = text[0];
        BREADCRUMBITEMINFO info{};
        info.mask = row.mask;
        // The size -1 is only the table's mark for a null pointer and is sent as 0. Other sizes go
        // through unchanged, so a real buffer with size 0 is a different case from no buffer at
        // all.
        info.pszText = row.textSize == -1 ? nullptr : text + 1;
        info.cchTextMax = row.textSize == -1 ? 0 : row.textSize;
        if (row.textSize == -5) info.cchTextMax = -5;
        info.pszTooltip = row.tooltipSize == -1 ? nullptr : tooltip + 1;
        info.cchTooltipMax = row.tooltipSize == -1 ? 0 : row.tooltipSize;
        // The buffers start one character in: the one before must never be written.
        if (row.textSize != -1) std::strcpy(text + 1, "#");
        // Puts the marker string where the control may write, so an untouched buffer reads back as
        // "#" and not as an empty text.
        if (row.tooltipSize != -1) std::strcpy(tooltip + 1, "#");
        ::SetLastError(0);
        EXPECT_EQ(Send(BCCM_GETITEM, WPARAM(item), LPARAM(&info)), row.result);
        EXPECT_EQ(::GetLastError(), row.error);
        EXPECT_EQ(text[0], guard) << "nothing before the text buffer";
        EXPECT_EQ(tooltip[0], '#') << "nothing before the tooltip buffer";
        if (row.textSize != -1) EXPECT_STREQ(text + 1, row.text);
        if (row.tooltipSize != -1) EXPECT_STREQ(tooltip + 1, row.tooltip);
        EXPECT_EQ(info.cchTextMax, row.textSizeOut);
        EXPECT_EQ(info.cchTooltipMax, row.tooltipSizeOut);
    }
    // Reads back in one call the fields that need no buffer: the image from the set message, the
    // flag and data from the insertion, and the root as parent because the item was inserted under
    // null.
    BREADCRUMBITEMINFO all{};
    all.mask = BCCIF_IMAGE | BCCIF_DYNAMIC | BCCIF_PARAM | BCCIF_PARENT;
    ASSERT_EQ(Send(BCCM_GETITEM, WPARAM(item), LPARAM(&all)), 1);
    EXPECT_EQ(all.iImage, 4);
    EXPECT_TRUE(all.bDynamic);
    EXPECT_EQ(all.lParam, 77);
    EXPECT_EQ(all.hParent, crumb.GetRootItem());
}

TEST_F(BreadcrumbItemsTest, InsertingUnderADeadParentInsertsNothing)
{
    const HBREADCRUMBITEM root = crumb.GetRootItem();
    const HBREADCRUMBITEM gone = Insert(nullptr, "Gone");
    ASSERT_TRUE(crumb.DeleteItem(gone));
    ::SetLastError(0);
    // The parent handle is looked up before anything is created, so a deleted parent yields null
    // and an error, and the root's count stays at 0.
    EXPECT_EQ(Insert(gone, "Orphan"), nullptr);
    EXPECT_EQ(::GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(crumb.GetSubItemCount(root), 0);
    const HBREADCRUMBITEM child = Insert(nullptr, "Child");
    EXPECT_EQ(crumb.GetParentItem(child), root) << "a null parent is the root";
    EXPECT_EQ(Send(BCCM_INSERTITEM, 0, 0), 0) << "a null record";
    const HBREADCRUMBITEM second = Insert(nullptr, "Second");
    EXPECT_EQ(crumb.GetSubItem(root, 0), child);
    EXPECT_EQ(crumb.GetSubItem(root, 1), second) << "sub-items keep their insertion order";
    ::SetLastError(0);
    // Two sub-items exist, so the valid indexes are 0 and 1. Index 2 fails with an index error,
    // not the parameter error used for bad handles.
    EXPECT_EQ(crumb.GetSubItem(root, 2), nullptr);
    EXPECT_EQ(::GetLastError(), DWORD(ERROR_INVALID_INDEX));
    EXPECT_EQ(crumb.GetSubItem(root, -1), nullptr);
}

TEST_F(BreadcrumbItemsTest, DeletingAnAncestorMovesTheSelectionToTheNearestLiveOne)
{
    // The data values 1, 2 and 3 identify the items in the parent's record of deletions. Fonts has
    // data 0 and must therefore not be announced.
    const HBREADCRUMBITEM c = Insert(nullptr, "C:", FALSE, 1);
    const HBREADCRUMBITEM windows = Insert(c, "Windows", FALSE, 2);
    const HBREADCRUMBITEM system = Insert(windows, "System", FALSE, 3);
    Insert(windows, "Fonts", FALSE, 0);
    crumb.SelectItem(system);
    // Forgets the notices caused by selecting System, so the counts below belong to the deletion
    // alone.
    parent.Clear();
    ASSERT_TRUE(crumb.DeleteItem(windows));
    EXPECT_EQ(crumb.GetSelectedItem(), c);
    EXPECT_EQ(parent.Count(BCCN_SELCHANGED), 1);
    // The deleted item comes before its descendants: Windows with 2, then System with 3.
    EXPECT_EQ(parent.deletedData, (std::vector<LPARAM>{2, 3})) << "once for each purged item with data";

    parent.Clear();
    // Only C: still carries data at this point, so 1 is the single value announced. The root
    // handle is fetched again afterwards, because the old one was just deleted.
    ASSERT_TRUE(crumb.DeleteItem(crumb.GetRootItem()));
    const HBREADCRUMBITEM root = crumb.GetRootItem();
    EXPECT_EQ(CrumbTextOf(crumb, root), ".") << "the root comes back";
    EXPECT_EQ(crumb.GetSelectedItem(), root);
    EXPECT_EQ(crumb.GetSubItemCount(root), 0);
    EXPECT_EQ(parent.deletedData, (std::vector<LPARAM>{1}));
    EXPECT_EQ(parent.Count(BCCN_SELCHANGED), 1);
}

TEST_F(BreadcrumbItemsTest, ResetContentAndDestroyAnnounceEveryItemWithData)
{
    const HBREADCRUMBITEM a = Insert(nullptr, "A", FALSE, 10);
    Insert(a, "B", FALSE, 11);
    // C is inserted without data, so neither the reset nor the later destruction reports it.
    Insert(nullptr, "C");
    EXPECT_EQ(Send(BCCM_RESETCONTENT), 1);
    EXPECT_EQ(parent.deletedData, (std::vector<LPARAM>{10, 11}));
    EXPECT_EQ(CrumbTextOf(crumb, crumb.GetRootItem()), ".");
    parent.Clear();
    Insert(nullptr, "D", FALSE, 12);
    // Destroying the window empties the control while the parent can still be told, so D's data
    // arrives although no message asked for a deletion.
    crumb.DestroyWindow();
    EXPECT_EQ(parent.deletedData, (std::vector<LPARAM>{12}));
}

// The parent's WM_DELETEITEM handler may empty the control while it hears
// of a deleted item: every item is announced once and nothing freed is used.
TEST_F(BreadcrumbItemsTest, AParentThatResetsTheContentWhileHearingOfADeletionIsSafe)
{
    const HBREADCRUMBITEM a = Insert(nullptr, "A", FALSE, 10);
    Insert(a, "B", FALSE, 11);
    Insert(nullptr, "C", FALSE, 12);
    // The reset deletes items itself and so calls this handler again. The flag lets only the first
    // call reset; without it the handler would re-enter itself for each further item.
    bool reset = false;
    parent.onDelete = [&](LPARAM) {
        if (reset) return;
        reset = true;
        Send(BCCM_RESETCONTENT);
    };
    Send(BCCM_DELETEITEM, 0, LPARAM(a));
    // The copy is sorted because the order depends on how the nested reset interleaves with the
    // outer deletion. What counts is that 10, 11 and 12 each occur exactly once.
    std::vector<LPARAM> announced = parent.deletedData;
    std::sort(announced.begin(), announced.end());
    EXPECT_EQ(announced, (std::vector<LPARAM>{10, 11, 12}));
    EXPECT_EQ(CrumbTextOf(crumb, crumb.GetRootItem()), ".");
    EXPECT_EQ(Send(BCCM_GETSUBITEMCOUNT, 0, LPARAM(crumb.GetRootItem())), 0);
}

TEST_F(BreadcrumbItemsTest, DynamicItemsAskTheParentOncePerFetch)
{
    const HBREADCRUMBITEM music = Insert(nullptr, "Music", TRUE);
    const HBREADCRUMBITEM video = Insert(nullptr, "Video", TRUE);
    int asks = 0;
    parent.onNotify = [&](NMHDR* header) -> LRESULT {
        if (header->code != BCCN_DYNAMICITEM) return 0;
        // Counts only the requests for sub-items; other notices have returned above.
        ++asks;
        const HBREADCRUMBITEM item = reinterpret_cast<BREADCRUMB_NMITEM*>(header)->hItem;
        if (item == music) {
            // Inserting from the handler reaches the control while it asks.
            Insert(item, "Jazz", TRUE);
            Insert(item, "Folk");
            return 1;
        }
        return 0;  // answered without items: still fetched
    };
    // The first count triggers the request and the second is answered from what was fetched. Video
    // shows the same for an empty answer, so the fetched state cannot be judged by the number of
    // sub-items.
    EXPECT_EQ(crumb.GetSubItemCount(music), 2);
    EXPECT_EQ(crumb.GetSubItemCount(music), 2);
    EXPECT_EQ(crumb.GetSubItemCount(video), 0);
    EXPECT_EQ(crumb.GetSubItemCount(video), 0);
    EXPECT_EQ(asks, 2) << "one request per item";

    // Selecting below Video forgets Music's fetched sub-items.
    asks = 0;
    const HBREADCRUMBITEM jazz = crumb.GetSubItem(music, 0);
    crumb.SelectItem(jazz);
    EXPECT_EQ(crumb.GetSelectedItem(), jazz);
    // After this, `jazz` is a dead handle: leaving Music's branch dropped the items below it, and
    // the next count has to fetch new ones.
    crumb.SelectItem(video);
    EXPECT_EQ(crumb.GetSubItemCount(music), 2);
    EXPECT_EQ(asks, 1) << "the dynamic sibling asks again";

    // Setting a dynamic item not dynamic drops its sub-items and asks again.
    asks = 0;
    // The selection is put below Music again, on Folk, so that dropping Music's sub-items takes
    // the selected item away and forces the selection up to Music.
    crumb.SelectItem(crumb.GetSubItem(music, 1));
    BREADCRUMBITEMINFO info{};
    info.mask = BCCIF_DYNAMIC;
    info.bDynamic = FALSE;
    ASSERT_EQ(Send(BCCM_SETITEM, WPARAM(music), LPARAM(&info)), 1);
    EXPECT_EQ(crumb.GetSelectedItem(), music) << "on the selected path it becomes the selection";
    // Music still counts as dynamic after the flag was set to FALSE, which is why the next count
    // sends another request.
    EXPECT_TRUE(crumb.HasDynamicSubItems(music));
    EXPECT_EQ(crumb.GetSubItemCount(music), 2);
    EXPECT_EQ(asks, 1);
}

TEST_F(BreadcrumbItemsTest, ThePathIsTheWindowText)
{
    BREADCRUMBITEMINFO info{};
    info.mask = BCCIF_TEXT;
    info.pszText = const_cast<LPSTR>("");
    Send(BCCM_SETITEM, WPARAM(crumb.GetRootItem()), LPARAM(&info));
    const HBREADCRUMBITEM windows = Chain({"C:", "Windows"});
    Insert(crumb.GetParentItem(windows), "Program Files");
    crumb.SelectItem(windows);
    char text[32] = {};
    // "C:" is 2 characters, the backslash 1 and "Windows" 7, which makes 10. The terminator is not
    // counted, in the length or in the value returned by the copy.
    EXPECT_EQ(crumb.SendMessage(WM_GETTEXTLENGTH), 10);
    EXPECT_EQ(crumb.SendMessage(WM_GETTEXT, sizeof text, LPARAM(text)), 10);
    EXPECT_STREQ(text, "C:\\Windows");
    // Room for 4 characters holds 3 and the terminator, and the return value is the number copied,
    // not the full length.
    EXPECT_EQ(crumb.SendMessage(WM_GETTEXT, 4, LPARAM(text)), 3);
    EXPECT_STREQ(text, "C:\\");
    // A size beyond the int range is room enough, never a short or negative one.
    for (const WPARAM size : {WPARAM(1) << 31, (WPARAM(1) << 32) + 4}) {
        // Squeezed into a 32-bit int, the first size would turn negative and the second would
        // become 4 and cut the path to 3 characters. Both must give all 10.
        EXPECT_EQ(crumb.SendMessage(WM_GETTEXT, size, LPARAM(text)), 10);
        EXPECT_STREQ(text, "C:\\Windows");
    }

    parent.Clear();
    // The names are matched without regard to case, as "c:\program files" finds "C:" and "Program
    // Files". Success needs only the first part to match.
    EXPECT_TRUE(crumb.SendMessage(WM_SETTEXT, 0, LPARAM("c:\\program files\\Nowhere")));
    EXPECT_EQ(CrumbTextOf(crumb, crumb.GetSelectedItem()), "Program Files") << "a part naming nothing ends the walk";
    EXPECT_EQ(parent.Count(BCCN_SELCHANGED), 1);
    // When the first part matches nothing the message fails and the selection stays where the
    // previous text put it.
    EXPECT_FALSE(crumb.SendMessage(WM_SETTEXT, 0, LPARAM("E:\\Data"))) << "a first part naming nothing";
    EXPECT_EQ(CrumbTextOf(crumb, crumb.GetSelectedItem()), "Program Files");
}

TEST_F(BreadcrumbItemsTest, TheUnusedMessagesAreLeftToTheWindow)
{
    for (UINT message : {0x2404u, 0x2405u}) {
        // Starts as TRUE so that the handler has to clear it; in the opposite check below it
        // starts as FALSE and has to be set. Either way an untouched flag fails the test.
        BOOL handled = TRUE;
        CKTBreadcrumbImpl::HandleMessage(crumb.GetImpl(), message, 0, 0, &handled);
        EXPECT_FALSE(handled) << message;
    }
    BOOL handled = FALSE;
    CKTBreadcrumbImpl::HandleMessage(crumb.GetImpl(), BCCM_GETROOTITEM, 0, 0, &handled);
    EXPECT_TRUE(handled);
}

TEST_F(BreadcrumbItemsTest, ATooltipWindowIsDetachedBeforeAnotherIsAttached)
{
    CWnd first, second;
    ASSERT_TRUE(first.CreateEx(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP, CRect(0, 0, 0, 0), &parent, 0));
    ASSERT_TRUE(second.CreateEx(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP, CRect(0, 0, 0, 0), &parent, 0));
    EXPECT_EQ(Send(BCCM_SETTOOLTIPS, WPARAM(first.GetSafeHwnd())), 0);
    EXPECT_EQ(HWND(Send(BCCM_GETTOOLTIPS)), first.GetSafeHwnd());
    // While a tooltip window is attached, the set message only detaches it and returns it,
    // whatever handle is passed. Replacing one therefore takes two sends, and the second returns 0
    // because nothing was attached.
    EXPECT_EQ(HWND(Send(BCCM_SETTOOLTIPS, WPARAM(second.GetSafeHwnd()))), first.GetSafeHwnd()) << "detached";
    EXPECT_EQ(HWND(Send(BCCM_GETTOOLTIPS)), nullptr) << "the new one is not attached yet";
    EXPECT_EQ(Send(BCCM_SETTOOLTIPS, WPARAM(second.GetSafeHwnd())), 0);
    EXPECT_EQ(HWND(Send(BCCM_GETTOOLTIPS)), second.GetSafeHwnd());
    // Detaches the second window before it is destroyed, so the control holds no handle to a dead
    // window.
    Send(BCCM_SETTOOLTIPS, 0);
    first.DestroyWindow();
    second.DestroyWindow();
}

TEST_F(BreadcrumbItemsTest, ColoursMarginAndProgressAnswerTheirOldValues)
{
    const struct Row {
        UINT set, get;
    } rows[] = {{BCCM_SETTEXTCOLOR, BCCM_GETTEXTCOLOR},
                {BCCM_SETBKCOLOR, BCCM_GETBKCOLOR},
                {BCCM_SETHIGHLIGHTCOLOR, BCCM_GETHIGHLIGHTCOLOR},
                {BCCM_SETHIGHLIGHTTEXTCOLOR, BCCM_GETHIGHLIGHTTEXTCOLOR}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.set);
        // COLORREF(-1) stands for no colour of the control's own. The set message returns the
        // previous value, so the first set answers -1 as well.
        EXPECT_EQ(COLORREF(Send(row.get)), COLORREF(-1)) << "the look's by default";
        EXPECT_EQ(COLORREF(Send(row.set, 0, RGB(1, 2, 3))), COLORREF(-1));
        EXPECT_EQ(COLORREF(Send(row.get)), RGB(1, 2, 3));
    }
    // With wParam 0 the message answers the stored margin, 48 at first, whatever the window's
    // width. The setters of margin and progress return the value they replace.
    EXPECT_EQ(Send(BCCM_GETRIGHTMARGIN), 48);
    EXPECT_EQ(Send(BCCM_SETRIGHTMARGIN, 20), 48);
    EXPECT_EQ(Send(BCCM_GETRIGHTMARGIN), 20);
    EXPECT_EQ(Send(BCCM_SETPROGRESS, 40), 0);
    EXPECT_EQ(Send(BCCM_GETPROGRESS), 40);
}
