// The "SysTreeView32" control: item structure and walks, expansion and
// selection with their notifications in order, keys, mouse, label editing,
// deletion notifications, handles of deleted items, hit tests, scrolling,
// custom drawing and the classic look.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <commctrl.h>
#include <windows.h>

#include "ControlParent.h"
#include "ControlTestSupport.h"
#include "ViewTestSupport.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/user/Inject.h"

using marlevo::testkit::ControlParent;
using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PumpUntilIdle;
using Events = std::vector<std::string>;

namespace {

// Turns the action field of a selection notification into a word for the event strings. Whatever
// is neither mouse nor keyboard reads "unknown", which is what the tests expect when a message
// such as TVM_SELECTITEM moved the caret, and also for TVN_SINGLEEXPAND.
const char* CauseName(UINT action)
{
    switch (action) {
    case TVC_BYMOUSE: return "mouse";
    case TVC_BYKEYBOARD: return "keyboard";
    default: return "unknown";
    }
}

// A tree in a recording parent. Items are named; their param is their index in `names`.
struct TreeFixture {
    // Width and height are used for the tree as given, while the parent's size is scaled here: at
    // 144 dpi it is 320 * 144 / 96 = 480 by 360. A test that wants a scaled tree must scale the
    // two numbers itself, as the look tests do.
    explicit TreeFixture(DWORD style = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, int width = 200,
                         int height = 160, int dpi = 96)
        : desktop(400, 300, dpi), parent(320 * dpi / 96, 240 * dpi / 96)
    {
        // The hook is installed before the tree is created, so a notification sent during creation
        // is already recorded.
        parent.onNotify = [this](const NMHDR& header) { Describe(header); };
        tree = parent.Child(WC_TREEVIEWA, style, 10, 10, width, height);
    }
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return SendMessageA(tree, message, wParam, lParam);
    }
    // Inserts through the real message and gives the item its index in `names` as param. The
    // indexes keep rising, so a smaller param means an earlier insert, which the sorting test
    // relies on. A refused insert returns null but still uses up an index.
    HTREEITEM Insert(const char* text, HTREEITEM under = TVI_ROOT, HTREEITEM after = TVI_LAST)
    {
        TVINSERTSTRUCTA insert{};
        insert.hParent = under;
        insert.hInsertAfter = after;
        insert.item.mask = TVIF_TEXT | TVIF_PARAM;
        insert.item.pszText = const_cast<char*>(text);
        insert.item.lParam = LPARAM(names.size());
        // The name is stored before the message goes out, so a notification sent during the
        // insertion can already resolve the new param.
        names.push_back(text);
        auto item = reinterpret_cast<HTREEITEM>(Send(TVM_INSERTITEMA, 0, LPARAM(&insert)));
        // A second item with the same text replaces the handle of the first one here, so
        // operator[] finds the latest. Tests with repeated labels must keep the returned handles
        // themselves.
        if (item)
            handles[text] = item;
        return item;
    }
    HTREEITEM Next(HTREEITEM item, UINT code) { return reinterpret_cast<HTREEITEM>(Send(TVM_GETNEXTITEM, code, LPARAM(item))); }
    std::string Text(HTREEITEM item)
    {
        char buffer[256] = {};
        TVITEMA record{};
        record.mask = TVIF_TEXT;
        record.hItem = item;
        record.pszText = buffer;
        record.cchTextMax = sizeof buffer;
        return Send(TVM_GETITEMA, 0, LPARAM(&record)) ? buffer : "<none>";
    }
    // Null becomes "-", the same mark the event strings and the hit test table use for "no item".
    std::string NameOf(HTREEITEM item) { return item ? Text(item) : "-"; }
    UINT State(HTREEITEM item, UINT mask = 0xFFFF) { return UINT(Send(TVM_GETITEMSTATE, WPARAM(item), mask)); }
    // TVM_GETITEMRECT takes the item handle in the first bytes of the rectangle that it then fills
    // with the answer, hence the cast below. A failed call, as for an item hidden under a
    // collapsed parent, gives a rectangle of -1 values that a test can check for.
    RECT ItemRect(HTREEITEM item, bool textOnly)
    {
        RECT rect{};
        *reinterpret_cast<HTREEITEM*>(&rect) = item;
        if (!Send(TVM_GETITEMRECT, textOnly, LPARAM(&rect)))
            return RECT{-1, -1, -1, -1};
        return rect;
    }
    POINT Screen(int x, int y) const { return marlevo::testkit::ScreenPoint(tree, x, y); }
    // Gives screen coordinates, ready for the injected mouse input. The item must be visible: for
    // a hidden one ItemRect yields -1 on all sides, the centre becomes (-1, -1) and the click
    // would land just outside the client area.
    POINT LabelCentre(HTREEITEM item)
    {
        const RECT r = ItemRect(item, true);
        return Screen((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Hands over the detailed events since the last call and starts a new record. The parent's own
    // log is emptied with it, so both records begin at the same point and a test may read either
    // one for its next step.
    Events Take()
    {
        parent.Take();
        Events taken;
        taken.swap(details);
        return taken;
    }
    // A sample tree: A { A1, A2 { A21 } }, B, C { C1 }.
    void Sample()
    {
        // In a fresh fixture the params become A 0, A1 1, A2 2, A21 3, B 4, C 5 and C1 6. These
        // seven items are the count that the deletion tests expect, and no branch is expanded yet.
        HTREEITEM a = Insert("A");
        Insert("A1", a);
        HTREEITEM a2 = Insert("A2", a);
        Insert("A21", a2);
        Insert("B");
        HTREEITEM c = Insert("C");
        Insert("C1", c);
        // Drops whatever was reported while the tree was filled, so a test's first Take() holds
        // just its own events.
        Take();
    }
    // Uses at(), so a misspelt name throws instead of quietly adding a null handle. Deleting an
    // item leaves its entry in place, which lets tests go on using the handle of an item that is
    // gone.
    HTREEITEM operator[](const std::string& name) { return handles.at(name); }

    // What the notifications read comes first, so it outlives the windows.
    std::vector<std::string> names;
    std::map<std::string, HTREEITEM> handles;
    Events details;
    // When false, custom draw notifications reach `then` but stay out of `details`, so a repaint
    // between two steps does not disturb the exact event lists.
    bool recordCustomDraw = false;
    // An extra hook for a test, called from inside the notification. A hook that captures locals
    // declared after the fixture must not use them once they are gone: destroying the tree still
    // sends deletion notifications through it.
    std::function<void(const NMHDR&)> then;
    HeadlessDesktop desktop;
    ControlParent parent;
    HWND tree = nullptr;

private:
    // The range check matters where params are not indexes. The test that stores heap pointers in
    // them leaves `names` empty, so its items read "?" instead of being looked up out of bounds.
    std::string Name(LPARAM param) const
    {
        return param >= 0 && size_t(param) < names.size() ? names[size_t(param)] : "?";
    }
    // Builds one string per notification, the name followed by the details that matter for its
    // code, records it and then calls the test's hook. Both casts are made up front, but the
    // fields are read only in the case whose code carries that structure.
    void Describe(const NMHDR& header)
    {
        const auto* tv = reinterpret_cast<const NMTREEVIEWA*>(&header);
        const auto* di = reinterpret_cast<const NMTVDISPINFOA*>(&header);
        std::string name = marlevo::testkit::NotifyName(header.code);
        switch (header.code) {
        case TVN_SINGLEEXPAND:
        case TVN_SELCHANGINGA:
        case TVN_SELCHANGEDA:
            // Old and new item are written as "old>new", so a first click on B reads
            // "TVN_SELCHANGING:mouse:->B". The handle decides whether there is an item, not the
            // param, because 0 is a valid param: it belongs to the first item inserted.
            name += std::string(":") + CauseName(tv->action) + ":" + (tv->itemOld.hItem ? Name(tv->itemOld.lParam) : "-") +
                    ">" + (tv->itemNew.hItem ? Name(tv->itemNew.lParam) : "-");
            break;
        case TVN_ITEMEXPANDINGA:
        case TVN_ITEMEXPANDEDA:
            // An action other than exactly TVE_EXPAND is written as a collapse.
            name += std::string(tv->action == TVE_EXPAND ? ":expand:" : ":collapse:") + Name(tv->itemNew.lParam);
            break;
        // A deletion describes its item in itemOld, while expansion and drag notifications use
        // itemNew. Reading the wrong one would name the wrong item.
        case TVN_DELETEITEMA: name += ":" + Name(tv->itemOld.lParam); break;
        case TVN_BEGINDRAGA: name += ":" + Name(tv->itemNew.lParam); break;
        case TVN_BEGINLABELEDITA: name += ":" + Name(di->item.lParam); break;
        case TVN_ENDLABELEDITA:
            // A null text is how a cancelled edit is reported, so it gets its own mark and cannot
            // be mistaken for an empty label.
            name += ":" + Name(di->item.lParam) + ":" + (di->item.pszText ? di->item.pszText : "(null)");
            break;
        // The virtual key is written in decimal: VK_DOWN appears as "TVN_KEYDOWN:40".
        case TVN_KEYDOWN: name += ":" + std::to_string(reinterpret_cast<const NMTVKEYDOWN*>(&header)->wVKey); break;
        case NM_CUSTOMDRAW:
            if (!recordCustomDraw)
                return then ? then(header) : void();
            break;
        default: break;
        }
        // Recorded before the hook runs. If the hook deletes items or destroys the tree, the
        // notifications this causes come after the one that set them off, and the list keeps the
        // true order.
        details.push_back(name);
        if (then)
            then(header);
    }
};

}  // namespace

// The top level is built out of order through TVI_FIRST, TVI_LAST and an explicit sibling, and
// ends as A, B, C, D. Under A the sorted inserts give A1, a2, a3. The walks are then checked
// against this shape, first with A collapsed and then with it expanded.
TEST(TreeView, InsertsPlaceItemsAndEveryWalkFindsThem)
{
    TreeFixture f;
    HTREEITEM b = f.Insert("B");
    HTREEITEM a = f.Insert("A", TVI_ROOT, TVI_FIRST);
    HTREEITEM d = f.Insert("D");
    // Inserted after B although D already follows it, so C must land between the two and not at
    // the end.
    HTREEITEM c = f.Insert("C", TVI_ROOT, b);
    HTREEITEM a2 = f.Insert("a2", a);
    HTREEITEM a1 = f.Insert("A1", a, TVI_SORT);
    HTREEITEM a3 = f.Insert("a3", a, TVI_SORT);
    EXPECT_EQ(f.Send(TVM_GETCOUNT), 7);

    // One TVM_GETNEXTITEM query: the code, the item it starts from and the item it must return. A
    // null start is used for queries about the whole tree, and a null result means the walk has
    // ended.
    struct Walk {
        UINT code;
        HTREEITEM from;
        HTREEITEM expected;
    };
    const Walk walks[] = {
        {TVGN_ROOT, nullptr, a},         {TVGN_NEXT, a, b},          {TVGN_NEXT, b, c},
        {TVGN_NEXT, c, d},               {TVGN_NEXT, d, nullptr},    {TVGN_PREVIOUS, a, nullptr},
        {TVGN_PREVIOUS, d, c},           {TVGN_CHILD, a, a1},        {TVGN_CHILD, nullptr, a},
        {TVGN_CHILD, TVI_ROOT, a},       {TVGN_CHILD, b, nullptr},   {TVGN_NEXT, a1, a2},
        {TVGN_NEXT, a2, a3},             {TVGN_PARENT, a3, a},       {TVGN_PARENT, a, nullptr},
        {TVGN_FIRSTVISIBLE, nullptr, a}, {TVGN_NEXTVISIBLE, a, b},   {TVGN_LASTVISIBLE, nullptr, d},
        {TVGN_PREVIOUSVISIBLE, b, a},    {TVGN_NEXTVISIBLE, a1, nullptr} /* hidden under collapsed A */,
        {TVGN_CARET, nullptr, nullptr},  {TVGN_DROPHILITE, nullptr, nullptr},
    };
    for (const Walk& walk : walks)
        EXPECT_EQ(f.Next(walk.from, walk.code), walk.expected)
            << "code " << walk.code << " from " << f.NameOf(walk.from);

    // Expanding A changes the visible order to A, A1, a2, a3, B, C, D. So the step down from a3
    // now reaches B, and the step up from B reaches a3, where it reached A before.
    ASSERT_TRUE(f.Send(TVM_EXPAND, TVE_EXPAND, LPARAM(a)));
    const Walk expanded[] = {
        {TVGN_NEXTVISIBLE, a, a1},    {TVGN_NEXTVISIBLE, a3, b},       {TVGN_PREVIOUSVISIBLE, b, a3},
        {TVGN_LASTVISIBLE, nullptr, d}, {TVGN_PREVIOUSVISIBLE, a1, a},
    };
    for (const Walk& walk : expanded)
        EXPECT_EQ(f.Next(walk.from, walk.code), walk.expected)
            << "code " << walk.code << " from " << f.NameOf(walk.from);

    // Several items may carry the selected state; TVGN_NEXTSELECTED walks them in tree order.
    TVITEMA select{};
    select.mask = TVIF_STATE;
    select.state = select.stateMask = TVIS_SELECTED;
    // The state bit is set directly on two items, one a child and one at the top level. The walk
    // must cross from one level to the other, and it starts after the item it is given: from a2
    // the answer is C, not a2 again.
    for (HTREEITEM item : {a2, c}) {
        select.hItem = item;
        ASSERT_TRUE(f.Send(TVM_SETITEMA, 0, LPARAM(&select)));
    }
    EXPECT_EQ(f.Next(nullptr, TVGN_NEXTSELECTED), a2);
    EXPECT_EQ(f.Next(a2, TVGN_NEXTSELECTED), c);
    EXPECT_EQ(f.Next(c, TVGN_NEXTSELECTED), nullptr);
}

// Collects the direct children in sibling order by taking the first child and then following
// TVGN_NEXT. Grandchildren are not included, and a parent without children gives an empty vector.
std::vector<HTREEITEM> ChildrenOf(TreeFixture& f, HTREEITEM parent)
{
    std::vector<HTREEITEM> children;
    for (HTREEITEM child = f.Next(parent, TVGN_CHILD); child; child = f.Next(child, TVGN_NEXT))
        children.push_back(child);
    return children;
}

// The record starts zeroed, so a failed read comes back as 0. That is also the param of the first
// item inserted, so call this with live handles.
LPARAM ParamOf(TreeFixture& f, HTREEITEM item)
{
    TVITEMA record{};
    record.mask = TVIF_PARAM;
    record.hItem = item;
    f.Send(TVM_GETITEMA, 0, LPARAM(&record));
    return record.lParam;
}

// Inserts 1500 children with TVI_SORT, deletes some on the way, and then checks neighbours
// pairwise. Sorted neighbours prove the whole order, and rising params among equal labels prove
// that a newcomer goes behind its equals.
TEST(TreeView, SortedInsertsAmongManySiblingsKeepCaseBlindOrderWithEqualLabelsInArrivalOrder)
{
    TreeFixture f;
    HTREEITEM parent = f.Insert("Parent");
    unsigned seed = 12345;
    // A small generator with a fixed start value, so every run works on the same numbers. Unsigned
    // arithmetic wraps by definition, and the shift drops the lowest bits, which repeat quickly in
    // this kind of generator.
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFF; };
    std::vector<HTREEITEM> inserted;
    for (int k = 0; k < 1500; ++k) {
        // The numbers stay below 400 and the two spellings differ only in case, so 1500 inserts
        // must produce many labels that compare equal. Without such ties the arrival order would
        // not be tested.
        std::string label = (next() % 2 ? "Item " : "iTEM ") + std::to_string(next() % 400);
        inserted.push_back(f.Insert(label.c_str(), parent, TVI_SORT));
        ASSERT_NE(inserted.back(), nullptr);
        // At this point `inserted` holds 901 handles. Steps of 7 hit the indexes 0, 7 and so on up
        // to 896, which makes 900 / 7 + 1 = 129 deletions and leaves 1500 - 129 = 1371 children at
        // the end. The deleted handles stay in the vector but are not used again.
        if (k == 900) {  // remove a spread of them halfway, then go on inserting
            for (size_t at = 0; at < inserted.size(); at += 7) {
                ASSERT_TRUE(f.Send(TVM_DELETEITEM, 0, LPARAM(inserted[at])));
            }
        }
    }
    const std::vector<HTREEITEM> children = ChildrenOf(f, parent);
    EXPECT_EQ(children.size(), 1500u - (900 / 7 + 1));
    for (size_t at = 1; at < children.size(); ++at) {
        const std::string before = f.Text(children[at - 1]);
        const std::string here = f.Text(children[at]);
        // Compared without regard to case, the same order the sorted insert is expected to keep. A
        // case-sensitive comparison would put all "Item" labels apart from the "iTEM" ones and
        // fail here.
        const int order = lstrcmpiA(before.c_str(), here.c_str());
        ASSERT_LE(order, 0) << before << " before " << here;
        if (order == 0) {
            EXPECT_LT(ParamOf(f, children[at - 1]), ParamOf(f, children[at])) << here << " came out of arrival order";
        }
    }
}

// Fixes what a sorted insert does when the siblings are not in order: the new item goes behind the
// leading run of labels that are not greater than its own. With x, d, f and a new "e" the run is
// empty, because x is already greater, so e goes to the front.
TEST(TreeView, SortedInsertAmongSiblingsOutOfOrderGoesAfterTheLeadingRunNotAboveIt)
{
    struct Case {
        const char* name;
        std::vector<const char*> sorted;  // inserted sorted first
        const char* renameFirstTo;        // then the first one relabelled (or not)
        const char* lastInsert;           // an item added at the end (or not)
        const char* label;                // finally inserted sorted
        std::vector<std::string> expected;
        // The position of the new item. The labels alone cannot show it when they repeat: in b, B,
        // b, f the test must know that the new "b" is the third one and not the first.
        std::ptrdiff_t addedAt;
    };
    // The fourth case shows that the run ends at the first greater label: with b, d, f, c the new
    // "bb" stops before d and lands at 1, although a smaller c follows later.
    const Case cases[] = {
        {"in order", {"b", "f", "d"}, nullptr, nullptr, "e", {"b", "d", "e", "f"}, 2},
        {"first relabelled above the rest", {"b", "f", "d"}, "x", nullptr, "e", {"e", "x", "d", "f"}, 0},
        {"first relabelled, still in order", {"b", "f", "d"}, "a", nullptr, "e", {"a", "d", "e", "f"}, 2},
        {"added out of order at the end", {"b", "f", "d"}, nullptr, "c", "bb", {"b", "bb", "d", "f", "c"}, 1},
        {"after equal labels", {"b", "B", "f"}, nullptr, nullptr, "b", {"b", "B", "b", "f"}, 2},
    };
    for (const Case& c : cases) {
        TreeFixture f;
        HTREEITEM parent = f.Insert("Parent");
        for (const char* label : c.sorted)
            f.Insert(label, parent, TVI_SORT);
        if (c.renameFirstTo) {
            TVITEMA set{};
            set.mask = TVIF_TEXT;
            // After the sorted inserts the first child is "b". Relabelling it must not move it, so
            // "x" stays in front of d and f, and that is how the siblings get out of order.
            set.hItem = f.Next(parent, TVGN_CHILD);
            set.pszText = const_cast<char*>(c.renameFirstTo);
            ASSERT_TRUE(f.Send(TVM_SETITEMA, 0, LPARAM(&set))) << c.name;
        }
        if (c.lastInsert)
            f.Insert(c.lastInsert, parent, TVI_LAST);
        HTREEITEM added = f.Insert(c.label, parent, TVI_SORT);
        const std::vector<HTREEITEM> children = ChildrenOf(f, parent);
        std::vector<std::string> labels;
        for (HTREEITEM child : children)
            labels.push_back(f.Text(child));
        EXPECT_EQ(labels, c.expected) << c.name;
        // If the new handle is not among the children, find returns the end and the difference is
        // the number of children, which matches none of the expected positions.
        EXPECT_EQ(std::find(children.begin(), children.end(), added) - children.begin(), c.addedAt) << c.name;
    }
}

// An item whose text and image are left to the parent is read three times. The first read must ask
// the parent, the second asks and lets the tree store the answer, and the third must manage
// without asking. The fixed fields have to come back unchanged beside them.
TEST(TreeView, ItemFieldsRoundTripAndCallbacksAreKeptWithSetItem)
{
    TreeFixture f;
    TVINSERTSTRUCTA insert{};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE | TVIF_CHILDREN;
    insert.item.pszText = LPSTR_TEXTCALLBACKA;
    insert.item.iImage = I_IMAGECALLBACK;
    insert.item.iSelectedImage = 4;
    insert.item.lParam = 0;
    insert.item.state = TVIS_BOLD | INDEXTOSTATEIMAGEMASK(2);
    insert.item.stateMask = TVIS_BOLD | TVIS_STATEIMAGEMASK;
    insert.item.cChildren = 1;
    // This insert bypasses the fixture's Insert, so the name for param 0 is added by hand. Without
    // it the item would appear as "?" in the event strings.
    f.names.push_back("cb");
    auto item = reinterpret_cast<HTREEITEM>(f.Send(TVM_INSERTITEMA, 0, LPARAM(&insert)));
    ASSERT_TRUE(item);
    int asked = 0;
    bool keep = false;
    f.then = [&](const NMHDR& header) {
        if (header.code != TVN_GETDISPINFOA)
            return;
        ++asked;
        // The parent answers by writing into the notification record itself, which the tree reads
        // when the call returns. That is why the const of the hook's argument has to be cast away.
        auto* info = reinterpret_cast<NMTVDISPINFOA*>(const_cast<NMHDR*>(&header));
        if (info->item.mask & TVIF_TEXT)
            lstrcpynA(info->item.pszText, "from parent", info->item.cchTextMax);
        if (info->item.mask & TVIF_IMAGE)
            info->item.iImage = 7;
        // Setting this flag in the returned mask tells the tree to store the answers in the item,
        // which ends the callbacks for those fields.
        if (keep)
            info->item.mask |= TVIF_DI_SETITEM;
    };
    char buffer[64] = {};
    TVITEMA record{};
    record.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_CHILDREN | TVIF_PARAM;
    record.stateMask = 0xFFFF;
    record.hItem = item;
    record.pszText = buffer;
    record.cchTextMax = sizeof buffer;
    ASSERT_TRUE(f.Send(TVM_GETITEMA, 0, LPARAM(&record)));
    EXPECT_STREQ(buffer, "from parent");
    EXPECT_EQ(record.iImage, 7);
    EXPECT_EQ(record.iSelectedImage, 4);
    EXPECT_EQ(record.state, UINT(TVIS_BOLD | INDEXTOSTATEIMAGEMASK(2)));
    EXPECT_EQ(record.cChildren, 1);
    // Text and image are both callbacks, yet a single read must combine them into one question.
    EXPECT_EQ(asked, 1);
    keep = true;
    f.Send(TVM_GETITEMA, 0, LPARAM(&record));
    keep = false;
    f.Send(TVM_GETITEMA, 0, LPARAM(&record));
    EXPECT_EQ(asked, 2) << "TVIF_DI_SETITEM keeps the answer, so the parent is not asked again";
    EXPECT_STREQ(buffer, "from parent");

    // A text cut to the buffer never ends inside a character.
    TVITEMA set{};
    set.mask = TVIF_TEXT;
    set.hItem = item;
    // The label is four bytes long: "ab" and one two-byte character. A limit of 4 leaves room for
    // three bytes and the terminator, which would cut that character in half, so the tree has to
    // stop after "ab".
    set.pszText = const_cast<char*>("ab\xC3\xA9");
    ASSERT_TRUE(f.Send(TVM_SETITEMA, 0, LPARAM(&set)));
    record.mask = TVIF_TEXT;
    record.cchTextMax = 4;
    f.Send(TVM_GETITEMA, 0, LPARAM(&record));
    EXPECT_STREQ(buffer, "ab");
}

// Runs one tree through a sequence in which each step starts from the state the previous one left.
// The expanded-once bit decides whether TVM_EXPAND notifies: after the first expansion the changes
// are silent, until a collapse with reset clears the bit.
TEST(TreeView, MessageExpansionNotifiesOnlyTheFirstTimeAndResetStartsOver)
{
    TreeFixture f;
    f.Sample();
    struct Step {
        UINT code;
        LRESULT expected;
        Events events;
        UINT state;  // expanded bits afterwards
    };
    const Step steps[] = {
        {TVE_EXPAND, TRUE, {"TVN_ITEMEXPANDING:expand:A", "TVN_ITEMEXPANDED:expand:A"}, TVIS_EXPANDED | TVIS_EXPANDEDONCE},
        {TVE_EXPAND, FALSE, {}, TVIS_EXPANDED | TVIS_EXPANDEDONCE},
        {TVE_COLLAPSE, TRUE, {}, TVIS_EXPANDEDONCE},
        {TVE_EXPAND, TRUE, {}, TVIS_EXPANDED | TVIS_EXPANDEDONCE},
        {TVE_TOGGLE, TRUE, {}, TVIS_EXPANDEDONCE},
        {TVE_COLLAPSE | TVE_COLLAPSERESET, TRUE, {"TVN_DELETEITEM:A1", "TVN_DELETEITEM:A21", "TVN_DELETEITEM:A2"}, 0},
        {TVE_EXPAND, TRUE, {"TVN_ITEMEXPANDING:expand:A", "TVN_ITEMEXPANDED:expand:A"}, TVIS_EXPANDED | TVIS_EXPANDEDONCE},
    };
    // The return value says whether anything changed, so expanding an open item gives FALSE. The
    // last step succeeds and notifies although the reset has removed A's children, because A still
    // claims to have some; that gives the parent the chance to fill them in again.
    for (const Step& step : steps) {
        EXPECT_EQ(f.Send(TVM_EXPAND, step.code, LPARAM(f["A"])), step.expected) << step.code;
        EXPECT_EQ(f.Take(), step.events) << step.code;
        EXPECT_EQ(f.State(f["A"], TVIS_EXPANDED | TVIS_EXPANDEDONCE), step.state) << step.code;
    }
    // After the reset the button stays (the parent fills the children again on expansion).
    TVITEMA record{};
    record.mask = TVIF_CHILDREN;
    record.hItem = f["A"];
    f.Send(TVM_GETITEMA, 0, LPARAM(&record));
    EXPECT_EQ(record.cChildren, 1);

    // TRUE to TVN_ITEMEXPANDING stops the expansion.
    f.parent.Answer(TVN_ITEMEXPANDINGA, TRUE);
    EXPECT_FALSE(f.Send(TVM_EXPAND, TVE_EXPAND, LPARAM(f["C"])));
    EXPECT_EQ(f.Take(), Events({"TVN_ITEMEXPANDING:expand:C"}));
    EXPECT_EQ(f.State(f["C"], TVIS_EXPANDED | TVIS_EXPANDEDONCE), 0u);
    EXPECT_FALSE(f.Send(TVM_EXPAND, TVE_EXPAND, LPARAM(f["B"]))) << "no children, nothing to expand";
}

// Follows the caret through messages, so the cause is "unknown" throughout. It covers a selection
// that has to open closed ancestors, one that the parent refuses, and one that a collapse forces.
TEST(TreeView, SelectionNotifiesWithItsCauseAndTrueKeepsTheOldItem)
{
    TreeFixture f;
    f.Sample();
    // A21 sits two levels down in a collapsed tree. The parent is asked first, then A and A2 are
    // opened from the outside in, and the change is reported last, when the item can already be
    // seen.
    ASSERT_TRUE(f.Send(TVM_SELECTITEM, TVGN_CARET, LPARAM(f["A21"])));
    EXPECT_EQ(f.Take(), Events({"TVN_SELCHANGING:unknown:->A21", "TVN_ITEMEXPANDING:expand:A",
                                "TVN_ITEMEXPANDED:expand:A", "TVN_ITEMEXPANDING:expand:A2",
                                "TVN_ITEMEXPANDED:expand:A2", "TVN_SELCHANGED:unknown:->A21"}))
        << "the new caret is made visible, expanding its ancestors";
    EXPECT_EQ(f.Next(nullptr, TVGN_CARET), f["A21"]);
    EXPECT_TRUE(f.State(f["A21"], TVIS_SELECTED));

    f.parent.Answer(TVN_SELCHANGINGA, TRUE);
    EXPECT_FALSE(f.Send(TVM_SELECTITEM, TVGN_CARET, LPARAM(f["B"])));
    EXPECT_EQ(f.Take(), Events({"TVN_SELCHANGING:unknown:A21>B"}));
    EXPECT_EQ(f.Next(nullptr, TVGN_CARET), f["A21"]);
    // Withdrawn here because the collapse below moves the caret too, and a standing refusal would
    // get in its way.
    f.parent.Answer(TVN_SELCHANGINGA, FALSE);

    // Collapsing a branch that holds the caret moves the caret up to the branch.
    ASSERT_TRUE(f.Send(TVM_EXPAND, TVE_COLLAPSE, LPARAM(f["A"])));
    EXPECT_EQ(f.Take(), Events({"TVN_SELCHANGING:unknown:A21>A", "TVN_SELCHANGED:unknown:A21>A"}));
    EXPECT_FALSE(f.State(f["A21"], TVIS_SELECTED));
    EXPECT_TRUE(f.State(f["A"], TVIS_SELECTED));
}

// With TVS_SINGLEEXPAND a selection also opens the new item and closes the branch that was left.
// The parent is asked through TVN_SINGLEEXPAND after the selection has changed and before any
// branch moves, so its answer can still hold back either half.
TEST(TreeView, SingleExpandOpensTheChosenItemAndClosesTheOldBranchUnlessTheParentSaysNo)
{
    TreeFixture f(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SINGLEEXPAND);
    f.Sample();
    // This first click also gives the tree the focus, which is why NM_SETFOCUS heads this list and
    // is absent from the later ones.
    marlevo::testkit::ClickAt(f.LabelCentre(f["A"]));
    PumpUntilIdle();
    EXPECT_EQ(f.Take(), Events({"NM_SETFOCUS", "NM_CLICK", "TVN_SELCHANGING:mouse:->A", "TVN_SELCHANGED:mouse:->A",
                                "TVN_SINGLEEXPAND:unknown:->A", "TVN_ITEMEXPANDING:expand:A",
                                "TVN_ITEMEXPANDED:expand:A"}));
    // Lets time pass between the clicks, so the second one starts a new click and is not taken as
    // part of a double click.
    HeadlessDesktop::AdvanceTime(1000);
    marlevo::testkit::ClickAt(f.LabelCentre(f["C"]));
    PumpUntilIdle();
    EXPECT_EQ(f.Take(), Events({"NM_CLICK", "TVN_SELCHANGING:mouse:A>C", "TVN_SELCHANGED:mouse:A>C",
                                "TVN_SINGLEEXPAND:unknown:A>C", "TVN_ITEMEXPANDING:collapse:A",
                                "TVN_ITEMEXPANDED:collapse:A", "TVN_ITEMEXPANDING:expand:C",
                                "TVN_ITEMEXPANDED:expand:C"}));
    EXPECT_FALSE(f.State(f["A"], TVIS_EXPANDED));

    // Keys too; a child keeps its parent open.
    marlevo::testkit::PressKey(VK_DOWN);
    PumpUntilIdle();
    EXPECT_EQ(f.Take(), Events({"TVN_KEYDOWN:40", "TVN_SELCHANGING:keyboard:C>C1", "TVN_SELCHANGED:keyboard:C>C1",
                                "TVN_SINGLEEXPAND:unknown:C>C1"}));
    EXPECT_TRUE(f.State(f["C"], TVIS_EXPANDED));

    // The parent keeps the old branch open, or the new one shut; messages can opt out.
    struct Case {
        const char* name;
        LRESULT answer;
        WPARAM flags;
        bool aOpen;
        bool cOpen;
    };
    // Each case goes from C1 to A with A shut and C open. By default A would open and C would
    // close. TVNRET_SKIPOLD leaves C open, TVNRET_SKIPNEW leaves A shut, and TVSI_NOSINGLEEXPAND
    // changes neither branch.
    const Case cases[] = {
        {"keep the old open", TVNRET_SKIPOLD, 0, true, true},
        {"keep the new shut", TVNRET_SKIPNEW, 0, false, false},
        {"no single expansion", TVNRET_DEFAULT, TVSI_NOSINGLEEXPAND, false, true},
    };
    for (const Case& c : cases) {
        // The selection comes first because it may open or close branches itself. The two expand
        // messages after it then put A shut and C open, whatever the previous case left behind.
        f.Send(TVM_SELECTITEM, TVGN_CARET, LPARAM(f["C1"]));
        f.Send(TVM_EXPAND, TVE_COLLAPSE, LPARAM(f["A"]));
        f.Send(TVM_EXPAND, TVE_EXPAND, LPARAM(f["C"]));
        f.parent.Answer(TVN_SINGLEEXPAND, c.answer);
        f.Send(TVM_SELECTITEM, TVGN_CARET | c.flags, LPARAM(f["A"]));
        EXPECT_EQ(f.State(f["A"], TVIS_EXPANDED) != 0, c.aOpen) << c.name;
        EXPECT_EQ(f.State(f["C"], TVIS_EXPANDED) != 0, c.cOpen) << c.name;
        // Back to the default answer, so the selection that prepares the next case is not steered
        // by this one.
        f.parent.Answer(TVN_SINGLEEXPAND, TVNRET_DEFAULT);
    }
}

// The keys form one continuous session, and the caret and the open branches carry over from row to
// row. TVN_KEYDOWN must come before the effect of the key, and unlike the expand message, keys
// report each expansion and collapse.
TEST(TreeView, KeysSendKeyDownFirstAndMoveExpandOrCollapse)
{
    TreeFixture f;
    f.Sample();
    // Simulated keys go to the window with the focus, so the tree needs it before the first one.
    // The events of taking the focus and of setting the first caret are then thrown away.
    SetFocus(f.tree);
    f.Send(TVM_SELECTITEM, TVGN_CARET, LPARAM(f["A"]));
    f.Take();
    struct KeyCase {
        BYTE key;
        Events events;
        const char* caret;
    };
    // Right and Left have two meanings. Right opens the closed A and, pressed again, moves to A1;
    // Left moves from A2 to its parent A and, pressed again, closes it. Up on the first item
    // reports the key and nothing else, because there is nowhere to go.
    const KeyCase cases[] = {
        {VK_RIGHT, {"TVN_KEYDOWN:39", "TVN_ITEMEXPANDING:expand:A", "TVN_ITEMEXPANDED:expand:A"}, "A"},
        {VK_RIGHT, {"TVN_KEYDOWN:39", "TVN_SELCHANGING:keyboard:A>A1", "TVN_SELCHANGED:keyboard:A>A1"}, "A1"},
        {VK_DOWN, {"TVN_KEYDOWN:40", "TVN_SELCHANGING:keyboard:A1>A2", "TVN_SELCHANGED:keyboard:A1>A2"}, "A2"},
        {VK_LEFT, {"TVN_KEYDOWN:37", "TVN_SELCHANGING:keyboard:A2>A", "TVN_SELCHANGED:keyboard:A2>A"}, "A"},
        {VK_LEFT, {"TVN_KEYDOWN:37", "TVN_ITEMEXPANDING:collapse:A", "TVN_ITEMEXPANDED:collapse:A"}, "A"},
        {VK_END, {"TVN_KEYDOWN:35", "TVN_SELCHANGING:keyboard:A>C", "TVN_SELCHANGED:keyboard:A>C"}, "C"},
        {VK_ADD, {"TVN_KEYDOWN:107", "TVN_ITEMEXPANDING:expand:C", "TVN_ITEMEXPANDED:expand:C"}, "C"},
        {VK_SUBTRACT, {"TVN_KEYDOWN:109", "TVN_ITEMEXPANDING:collapse:C", "TVN_ITEMEXPANDED:collapse:C"}, "C"},
        {VK_HOME, {"TVN_KEYDOWN:36", "TVN_SELCHANGING:keyboard:C>A", "TVN_SELCHANGED:keyboard:C>A"}, "A"},
        {VK_UP, {"TVN_KEYDOWN:38"}, "A"},
        {VK_RETURN, {"TVN_KEYDOWN:13", "NM_RETURN"}, "A"},
    };
    for (const KeyCase& c : cases) {
        marlevo::testkit::PressKey(c.key);
        PumpUntilIdle();
        EXPECT_EQ(f.Take(), c.events) << "key " << int(c.key);
        EXPECT_EQ(f.NameOf(f.Next(nullptr, TVGN_CARET)), c.caret) << "key " << int(c.key);
    }
    // Typing a prefix selects the next item that starts with it; a pause starts a new prefix.
    HeadlessDesktop::AdvanceTime(1500);
    // A lower-case letter has to find the upper-case label, so the prefix is compared without
    // regard to case.
    marlevo::testkit::TypeText("c");
    PumpUntilIdle();
    EXPECT_EQ(f.NameOf(f.Next(nullptr, TVGN_CARET)), "C");
}

// Covers the left button on label and expand button, the double click and the right button on one
// tree. The steps build on each other: A ends up open, and C stays open from the first double
// click to the end.
TEST(TreeView, MouseClicksSelectToggleAndReportInOrder)
{
    TreeFixture f;
    f.Sample();
    marlevo::testkit::ClickAt(f.LabelCentre(f["B"]));
    PumpUntilIdle();
    EXPECT_EQ(f.Take(), Events({"NM_SETFOCUS", "NM_CLICK", "TVN_SELCHANGING:mouse:->B", "TVN_SELCHANGED:mouse:->B"}));

    // The button toggles with notifications every time.
    const RECT row = f.ItemRect(f["A"], false);
    // The x of 19 / 2 = 9 falls on the expand button at the left end of the row, and y is the
    // middle of the row. The row rectangle is used instead of the label's because the button lies
    // outside the label.
    const POINT button = f.Screen(19 / 2, (row.top + row.bottom) / 2);
    // The button changes nothing but the branch: no NM_CLICK and no selection event are expected,
    // and the caret stays on B. Expansion by mouse also notifies each time, unlike repeated
    // TVM_EXPAND messages.
    for (const char* action : {"expand", "collapse", "expand"}) {
        marlevo::testkit::ClickAt(button);
        PumpUntilIdle();
        EXPECT_EQ(f.Take(), Events({std::string("TVN_ITEMEXPANDING:") + action + ":A",
                                    std::string("TVN_ITEMEXPANDED:") + action + ":A"}));
    }

    // A double click reports NM_DBLCLK and then toggles, unless the parent answers non-zero.
    HeadlessDesktop::AdvanceTime(1000);
    // The first press of the pair is an ordinary click that moves the caret from B to C. The
    // second one sends NM_DBLCLK, and the toggle follows after the parent has been heard.
    marlevo::testkit::DoubleClickAt(f.LabelCentre(f["C"]));
    PumpUntilIdle();
    EXPECT_EQ(f.Take(), Events({"NM_CLICK", "TVN_SELCHANGING:mouse:B>C", "TVN_SELCHANGED:mouse:B>C", "NM_DBLCLK",
                                "TVN_ITEMEXPANDING:expand:C", "TVN_ITEMEXPANDED:expand:C"}));
    HeadlessDesktop::AdvanceTime(1000);
    // C already holds the caret and is open, so this double click yields two click events and no
    // selection change. C still being open afterwards shows that the toggle was held back.
    f.parent.Answer(NM_DBLCLK, 1);
    marlevo::testkit::DoubleClickAt(f.LabelCentre(f["C"]));
    PumpUntilIdle();
    EXPECT_EQ(f.Take(), Events({"NM_CLICK", "NM_DBLCLK"}));
    EXPECT_TRUE(f.State(f["C"], TVIS_EXPANDED));

    // Right click: NM_RCLICK, then WM_CONTEXTMENU unless the parent answered non-zero.
    marlevo::testkit::RightClickAt(f.LabelCentre(f["B"]));
    PumpUntilIdle();
    // Read from the parent's own log, because WM_CONTEXTMENU is a message and not a notification,
    // so it does not appear in `details`.
    EXPECT_EQ(f.parent.Take(), Events({"NM_RCLICK", "WM_CONTEXTMENU"}));
    f.parent.Answer(NM_RCLICK, 1);
    marlevo::testkit::RightClickAt(f.LabelCentre(f["B"]));
    PumpUntilIdle();
    EXPECT_EQ(f.parent.Take(), Events({"NM_RCLICK"}));
    // Reading the parent's log directly leaves `details` filled, so it is emptied by hand.
    f.details.clear();
}

TEST(TreeView, DragBeyondTheDragDistanceBeginsADragUnlessDisabled)
{
    for (DWORD extra : {0u, DWORD(TVS_DISABLEDRAGDROP)}) {
        TreeFixture f(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | extra);
        f.Sample();
        const POINT from = f.LabelCentre(f["B"]);
        // The first move goes one pixel, which is meant to stay within the drag distance, and the
        // second goes 20 pixels both ways, which is clearly beyond it. The drag must begin once,
        // and name the item under the press, not the one under the pointer.
        marlevo::testkit::Drag(from, {POINT{from.x + 1, from.y}, POINT{from.x + 20, from.y + 20}});
        PumpUntilIdle();
        const Events expected = extra ? Events({"NM_SETFOCUS"}) : Events({"NM_SETFOCUS", "TVN_BEGINDRAG:B"});
        EXPECT_EQ(f.Take(), expected) << "style " << extra;
        EXPECT_EQ(f.Next(nullptr, TVGN_CARET), nullptr) << "a drag ends the press: no click, no selection";
    }
}

// Edits the label of B four times in one tree, so the text from one round is the starting point of
// the next. "Bee" is accepted in the first round and must survive the refusal, the Esc and the
// veto that follow.
TEST(TreeView, LabelEditingCommitsCancelsAndAsksTheParent)
{
    TreeFixture f(TVS_EDITLABELS | TVS_HASLINES);
    f.Sample();
    struct EditCase {
        const char* why;
        LRESULT beginAnswer;
        LRESULT endAnswer;
        BYTE finish;
        const char* label;
        Events events;
    };
    const EditCase cases[] = {
        {"Enter commits and TRUE keeps the text", FALSE, TRUE, VK_RETURN, "Bee", {"TVN_BEGINLABELEDIT:B", "TVN_ENDLABELEDIT:B:Bee"}},
        {"FALSE from the parent refuses the text", FALSE, FALSE, VK_RETURN, "Bee", {"TVN_BEGINLABELEDIT:B", "TVN_ENDLABELEDIT:B:Bee"}},
        {"Esc cancels with no text", FALSE, TRUE, VK_ESCAPE, "Bee", {"TVN_BEGINLABELEDIT:B", "TVN_ENDLABELEDIT:B:(null)"}},
        {"TRUE to the start cancels", TRUE, TRUE, 0, "Bee", {"TVN_BEGINLABELEDIT:B"}},
    };
    bool first = true;
    for (const EditCase& c : cases) {
        f.parent.Answer(TVN_BEGINLABELEDITA, c.beginAnswer);
        f.parent.Answer(TVN_ENDLABELEDITA, c.endAnswer);
        auto edit = reinterpret_cast<HWND>(f.Send(TVM_EDITLABELA, 0, LPARAM(f["B"])));
        // A finish key of 0 marks the case in which the parent refuses the start. No edit window
        // may exist then, so there is nothing to type into or to close.
        if (!c.finish) {
            EXPECT_EQ(edit, nullptr) << c.why;
        } else {
            ASSERT_TRUE(edit) << c.why;
            EXPECT_EQ(HWND(f.Send(TVM_GETEDITCONTROL)), edit);
            EXPECT_EQ(GetFocus(), edit);
            char className[16] = {};
            GetClassNameA(edit, className, sizeof className);
            EXPECT_STREQ(className, "Edit");
            // B is already called "Bee" after the first round. Later rounds type something
            // different, because typing "Bee" again could not show whether a refused or cancelled
            // text was kept out.
            SetWindowTextA(edit, first ? "Bee" : "Other");
            first = false;
            marlevo::testkit::PressKey(c.finish);
            PumpUntilIdle();
            EXPECT_FALSE(IsWindow(edit)) << c.why;
            EXPECT_EQ(f.Send(TVM_GETEDITCONTROL), 0);
        }
        Events events = f.Take();
        // The focus moves between the tree and its edit window, which may add NM_ events. They are
        // not the subject here and are removed before comparing.
        std::erase_if(events, [](const std::string& e) { return e.rfind("NM_", 0) == 0; });
        // In the refused round the notification carries the text really typed, "Other", and not
        // the "Bee" in the table, so the expected list is written out here.
        if (c.finish == VK_RETURN && c.endAnswer == FALSE)
            EXPECT_EQ(events, Events({"TVN_BEGINLABELEDIT:B", "TVN_ENDLABELEDIT:B:Other"})) << c.why;
        else
            EXPECT_EQ(events, c.events) << c.why;
        EXPECT_EQ(f.Text(f["B"]), c.label) << c.why;
    }
}

// Whatever removes the items, a branch is reported from the bottom up: A1, then A21 before its
// parent A2, then A. A parent that frees its own data per item can therefore still rely on the
// ancestor's data while it handles a child.
TEST(TreeView, EveryRemovedItemIsReportedOnceChildrenFirst)
{
    struct DeleteCase {
        const char* why;
        std::function<void(TreeFixture&)> act;
        Events expected;
    };
    const DeleteCase cases[] = {
        {"one branch", [](TreeFixture& f) { f.Send(TVM_DELETEITEM, 0, LPARAM(f["A"])); },
         {"TVN_DELETEITEM:A1", "TVN_DELETEITEM:A21", "TVN_DELETEITEM:A2", "TVN_DELETEITEM:A"}},
        {"the root", [](TreeFixture& f) { f.Send(TVM_DELETEITEM, 0, LPARAM(TVI_ROOT)); },
         {"TVN_DELETEITEM:A1", "TVN_DELETEITEM:A21", "TVN_DELETEITEM:A2", "TVN_DELETEITEM:A", "TVN_DELETEITEM:B",
          "TVN_DELETEITEM:C1", "TVN_DELETEITEM:C"}},
        {"a collapse reset", [](TreeFixture& f) { f.Send(TVM_EXPAND, TVE_COLLAPSE | TVE_COLLAPSERESET, LPARAM(f["C"])); },
         {"TVN_DELETEITEM:C1"}},
        {"the tree's destruction", [](TreeFixture& f) { DestroyWindow(f.tree); },
         {"TVN_DELETEITEM:A1", "TVN_DELETEITEM:A21", "TVN_DELETEITEM:A2", "TVN_DELETEITEM:A", "TVN_DELETEITEM:B",
          "TVN_DELETEITEM:C1", "TVN_DELETEITEM:C"}},
    };
    // Each case starts from a fresh tree. The record lives in the fixture and not in the window,
    // so it can be read even after the tree has been destroyed.
    for (const DeleteCase& c : cases) {
        TreeFixture f;
        f.Sample();
        c.act(f);
        EXPECT_EQ(f.Take(), c.expected) << c.why;
    }
}

// Uses the item param as an owning pointer, the usual pattern in programs: allocate at the insert,
// free in TVN_DELETEITEM. A missing report leaves `live` above zero, and a repeated one would free
// the same record twice.
TEST(TreeView, RecordsFreedInDeletionNotificationsBalanceTheInserts)
{
    // Declared outside the block so that it outlives the fixture. The last deletions are counted
    // while the fixture is being destroyed, and the final check comes after that.
    int live = 0;
    {
        TreeFixture f;
        f.then = [&](const NMHDR& header) {
            if (header.code == TVN_DELETEITEMA) {
                delete reinterpret_cast<std::string*>(reinterpret_cast<const NMTREEVIEWA*>(&header)->itemOld.lParam);
                --live;
            }
        };
        // Sends the message itself because the fixture's Insert would put an index into the param,
        // where this test needs the pointer to its record.
        auto insert = [&](HTREEITEM parent) {
            TVINSERTSTRUCTA record{};
            record.hParent = parent;
            record.hInsertAfter = TVI_LAST;
            record.item.mask = TVIF_TEXT | TVIF_PARAM;
            record.item.pszText = const_cast<char*>("x");
            record.item.lParam = LPARAM(new std::string("record"));
            ++live;
            return reinterpret_cast<HTREEITEM>(f.Send(TVM_INSERTITEMA, 0, LPARAM(&record)));
        };
        for (int i = 0; i < 5; ++i) {
            HTREEITEM parent = insert(TVI_ROOT);
            // Each of the four children gets one child of its own, so a top-level item stands for
            // 1 + 4 + 4 = 9 records and the whole tree for 5 * 9 = 45. The reset frees eight of
            // them and the deletion one, which leaves 36.
            for (int j = 0; j < 4; ++j)
                insert(insert(parent));
        }
        HTREEITEM first = f.Next(nullptr, TVGN_ROOT);
        f.Send(TVM_EXPAND, TVE_EXPAND, LPARAM(first));
        f.Send(TVM_EXPAND, TVE_COLLAPSE | TVE_COLLAPSERESET, LPARAM(first));
        f.Send(TVM_DELETEITEM, 0, LPARAM(f.Next(nullptr, TVGN_ROOT)));
        EXPECT_EQ(live, 5 * 9 - 9) << "a reset took the eight below the first parent, then the parent went";
        f.then = [&](const NMHDR& header) {
            if (header.code == TVN_DELETEITEMA) {
                delete reinterpret_cast<std::string*>(reinterpret_cast<const NMTREEVIEWA*>(&header)->itemOld.lParam);
                --live;
            }
        };
    }
    EXPECT_EQ(live, 0) << "the tree's destruction freed the rest";
}

// A handle may have died or may belong to another tree. For both kinds each message in the table
// must return 0, write nothing into the caller's buffers, send no notification and leave both
// trees as they were.
TEST(TreeView, ADeletedOrForeignItemAnswersNothingAndChangesNothing)
{
    TreeFixture f;
    f.Sample();
    HTREEITEM gone = f["B"];
    f.Send(TVM_DELETEITEM, 0, LPARAM(gone));
    // A second tree under the same parent supplies a handle that is valid, though not in the tree
    // being tested.
    HWND other = f.parent.Child(WC_TREEVIEWA, 0, 0, 0, 50, 50, 101);
    TVINSERTSTRUCTA insert{};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<char*>("foreign");
    auto foreign = reinterpret_cast<HTREEITEM>(SendMessageA(other, TVM_INSERTITEMA, 0, LPARAM(&insert)));
    ASSERT_TRUE(foreign);
    // Clears the report of B's deletion and whatever the second tree has sent, so that the check
    // for silence at the end covers just the calls in the loop.
    f.Take();
    for (HTREEITEM bad : {gone, foreign}) {
        // The text shows two things at once: a read that wrongly succeeds would overwrite it, and
        // a write that wrongly succeeds would try to use it as the new label.
        char buffer[16] = "unchanged";
        TVITEMA item{};
        item.mask = TVIF_TEXT | TVIF_STATE;
        item.hItem = bad;
        item.pszText = buffer;
        item.cchTextMax = sizeof buffer;
        item.stateMask = TVIS_BOLD;
        item.state = TVIS_BOLD;
        RECT rect{};
        *reinterpret_cast<HTREEITEM*>(&rect) = bad;
        // Two copies of a valid insert, with the bad handle once as the parent and once as the
        // sibling to insert after. The rest is in order, so the handle alone must cause the
        // refusal.
        TVINSERTSTRUCTA under = insert;
        under.hParent = bad;
        TVINSERTSTRUCTA after = insert;
        after.hInsertAfter = bad;
        TVSORTCB sort{bad, [](LPARAM, LPARAM, LPARAM) { return 0; }, 0};
        struct Case {
            UINT message;
            WPARAM wParam;
            LPARAM lParam;
        };
        const Case cases[] = {
            {TVM_GETITEMA, 0, LPARAM(&item)},          {TVM_SETITEMA, 0, LPARAM(&item)},
            {TVM_DELETEITEM, 0, LPARAM(bad)},          {TVM_EXPAND, TVE_EXPAND, LPARAM(bad)},
            {TVM_EXPAND, TVE_COLLAPSE | TVE_COLLAPSERESET, LPARAM(bad)},
            {TVM_SELECTITEM, TVGN_CARET, LPARAM(bad)}, {TVM_SELECTITEM, TVGN_DROPHILITE, LPARAM(bad)},
            {TVM_SELECTITEM, TVGN_FIRSTVISIBLE, LPARAM(bad)},
            {TVM_ENSUREVISIBLE, 0, LPARAM(bad)},       {TVM_EDITLABELA, 0, LPARAM(bad)},
            {TVM_GETITEMRECT, TRUE, LPARAM(&rect)},    {TVM_GETITEMSTATE, WPARAM(bad), TVIS_BOLD},
            {TVM_INSERTITEMA, 0, LPARAM(&under)},      {TVM_INSERTITEMA, 0, LPARAM(&after)},
            {TVM_SORTCHILDREN, 0, LPARAM(bad)},        {TVM_SORTCHILDRENCB, 0, LPARAM(&sort)},
            {TVM_GETNEXTITEM, TVGN_NEXT, LPARAM(bad)}, {TVM_GETNEXTITEM, TVGN_CHILD, LPARAM(bad)},
            {TVM_GETNEXTITEM, TVGN_PARENT, LPARAM(bad)}, {TVM_GETNEXTITEM, TVGN_PREVIOUS, LPARAM(bad)},
            {TVM_GETNEXTITEM, TVGN_NEXTVISIBLE, LPARAM(bad)}, {TVM_GETNEXTITEM, TVGN_PREVIOUSVISIBLE, LPARAM(bad)},
            {TVM_GETNEXTITEM, TVGN_NEXTSELECTED, LPARAM(bad)},
        };
        for (const Case& c : cases)
            EXPECT_EQ(f.Send(c.message, c.wParam, c.lParam), 0) << "message " << std::hex << c.message;
        EXPECT_STREQ(buffer, "unchanged");
    }
    // Seven sample items less the deleted B. The inserts under or after a bad handle must not have
    // fallen back to some other place in the tree.
    EXPECT_EQ(f.Send(TVM_GETCOUNT), 6);
    EXPECT_EQ(f.Take(), Events()) << "nothing was notified";
    EXPECT_EQ(SendMessageA(other, TVM_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(f.Text(foreign), "<none>");
}

// The parent empties or destroys the tree from inside a notification while the tree is still busy
// with the action that caused it. The tree has to notice that its items or its window are gone,
// stop there, and still report all seven items once.
TEST(TreeView, ParentThatDeletesOrDestroysInsideNotificationsIsSurvived)
{
    struct Case {
        const char* why;
        UINT code;
        bool destroy;
        std::function<void(TreeFixture&)> act;
    };
    // Each case names the notification to strike in, whether to destroy the window or just delete
    // the root, and an action that makes the tree send that notification.
    const Case cases[] = {
        {"delete in selchanged", TVN_SELCHANGEDA, false,
         [](TreeFixture& f) { f.Send(TVM_SELECTITEM, TVGN_CARET, LPARAM(f["A21"])); }},
        {"destroy in selchanging", TVN_SELCHANGINGA, true,
         [](TreeFixture& f) { f.Send(TVM_SELECTITEM, TVGN_CARET, LPARAM(f["B"])); }},
        {"delete in expanding", TVN_ITEMEXPANDINGA, false,
         [](TreeFixture& f) { f.Send(TVM_EXPAND, TVE_EXPAND, LPARAM(f["A"])); }},
        {"destroy in expanded", TVN_ITEMEXPANDEDA, true,
         [](TreeFixture& f) { f.Send(TVM_EXPAND, TVE_EXPAND, LPARAM(f["C"])); }},
        {"delete in double click", NM_DBLCLK, false,
         [](TreeFixture& f) { marlevo::testkit::DoubleClickAt(f.LabelCentre(f["A"])); PumpUntilIdle(); }},
        {"destroy in double click", NM_DBLCLK, true,
         [](TreeFixture& f) { marlevo::testkit::DoubleClickAt(f.LabelCentre(f["C"])); PumpUntilIdle(); }},
        {"delete in a deletion", TVN_DELETEITEMA, false,
         [](TreeFixture& f) { f.Send(TVM_DELETEITEM, 0, LPARAM(f["C1"])); }},
        {"destroy in a deletion", TVN_DELETEITEMA, true,
         [](TreeFixture& f) { f.Send(TVM_DELETEITEM, 0, LPARAM(f["A"])); }},
        {"delete in label edit end", TVN_ENDLABELEDITA, false,
         [](TreeFixture& f) {
             f.Send(TVM_EDITLABELA, 0, LPARAM(f["B"]));
             // FALSE asks to end the edit and keep the text rather than cancel it. The parent then
             // deletes all items in the end notification, while the tree still has a label to
             // store.
             f.Send(TVM_ENDEDITLABELNOW, FALSE);
         }},
        {"destroy in label edit start", TVN_BEGINLABELEDITA, true,
         [](TreeFixture& f) { f.Send(TVM_EDITLABELA, 0, LPARAM(f["B"])); }},
        {"delete in custom draw", NM_CUSTOMDRAW, false,
         [](TreeFixture& f) { UpdateWindow(f.tree); RedrawWindow(f.tree, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); }},
    };
    for (const Case& c : cases) {
        TreeFixture f(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS);
        f.Sample();
        // Counts reports from the outer action and from the hook together. When C1 is deleted and
        // the hook deletes the root meanwhile, the report for C1 and those for the other six items
        // add up to seven.
        int deletions = 0;
        bool fired = false;
        f.then = [&](const NMHDR& header) {
            if (header.code == TVN_DELETEITEMA)
                ++deletions;
            // The hook strikes once. Counting comes before this check, so deletions reported after
            // the strike are still counted.
            if (header.code != c.code || fired)
                return;
            // Set before acting, because the deletion or destruction sends notifications that come
            // straight back into this hook. Set afterwards, the case that strikes in a deletion
            // would start over from within itself.
            fired = true;
            if (c.destroy)
                DestroyWindow(f.tree);
            else
                SendMessageA(f.tree, TVM_DELETEITEM, 0, LPARAM(TVI_ROOT));
        };
        c.act(f);
        PumpUntilIdle();
        EXPECT_TRUE(fired) << c.why;
        EXPECT_EQ(deletions, 7) << c.why << ": every item reported once";
        // After a destruction there is no window left to ask, so the empty tree and the lost caret
        // are checked only where the items were deleted.
        if (!c.destroy) {
            EXPECT_EQ(f.Send(TVM_GETCOUNT), 0) << c.why;
            EXPECT_EQ(f.Next(nullptr, TVGN_CARET), nullptr) << c.why;
        }
        // The counters are declared after the fixture and so end before it. Clearing the hook
        // keeps the fixture's destruction from reaching them.
        f.then = nullptr;
    }
}

// Sorts the same four items by text and then by param, and finally sorts many items with a
// callback that contradicts itself. That last order is of no interest; the sort has to finish and
// keep each item linked in exactly once.
TEST(TreeView, SortsByTextOrCallbackAndSurvivesAnInconsistentCallback)
{
    TreeFixture f;
    for (const char* name : {"delta", "Alpha", "charlie", "bravo"})
        f.Insert(name);
    ASSERT_TRUE(f.Send(TVM_SORTCHILDREN, 0, LPARAM(TVI_ROOT)));
    std::vector<std::string> order;
    for (HTREEITEM item = f.Next(nullptr, TVGN_ROOT); item; item = f.Next(item, TVGN_NEXT))
        order.push_back(f.Text(item));
    EXPECT_EQ(order, std::vector<std::string>({"Alpha", "bravo", "charlie", "delta"}));

    // By param, descending.
    TVSORTCB sort{TVI_ROOT, [](LPARAM a, LPARAM b, LPARAM) { return int(b - a); }, 0};
    ASSERT_TRUE(f.Send(TVM_SORTCHILDRENCB, 0, LPARAM(&sort)));
    order.clear();
    for (HTREEITEM item = f.Next(nullptr, TVGN_ROOT); item; item = f.Next(item, TVGN_NEXT))
        order.push_back(f.Text(item));
    EXPECT_EQ(order, std::vector<std::string>({"bravo", "charlie", "Alpha", "delta"}));

    for (int i = 0; i < 300; ++i)
        f.Insert(("n" + std::to_string(i)).c_str());
    // Static because a lambda that serves as a plain function pointer cannot capture a local
    // variable.
    static unsigned seed = 1;
    // Ignores its arguments and returns -1, 0 or 1 from a running number sequence, so the same two
    // items may compare differently each time they are asked about.
    TVSORTCB chaos{TVI_ROOT, [](LPARAM, LPARAM, LPARAM) { return int((seed = seed * 1103515245u + 12345u) >> 16) % 3 - 1; }, 0};
    ASSERT_TRUE(f.Send(TVM_SORTCHILDRENCB, 0, LPARAM(&chaos)));
    int count = 0;
    for (HTREEITEM item = f.Next(nullptr, TVGN_ROOT); item; item = f.Next(item, TVGN_NEXT))
        ++count;
    // Four named items and 300 more. An item dropped from the sibling chain would lower the count,
    // and a doubled link would raise it or keep the walk from ending.
    EXPECT_EQ(count, 304) << "every item is still there, once";
}

// Derives the expected places from the tree's own row height and indent instead of fixed pixels.
// With A open and A2 closed the rows are A, A1, A2, B and C, so A1 starts one row height down.
TEST(TreeView, HitTestsAndRectanglesFollowTheLayout)
{
    TreeFixture f;
    f.Sample();
    f.Send(TVM_EXPAND, TVE_EXPAND, LPARAM(f["A"]));
    const int height = int(f.Send(TVM_GETITEMHEIGHT));
    const int indent = int(f.Send(TVM_GETINDENT));
    ASSERT_GT(height, 0);
    const RECT a1Row = f.ItemRect(f["A1"], false);
    EXPECT_EQ(a1Row.top, height);
    EXPECT_EQ(a1Row.left, 0);
    const RECT a1Text = f.ItemRect(f["A1"], true);
    // Lines at the root take one indent and level 1 takes another, so the label starts at 2 *
    // indent. The tree has no image list, so nothing else stands before the text.
    EXPECT_EQ(a1Text.left, 2 * indent) << "level 1 under lines at root";
    EXPECT_GT(a1Text.right, a1Text.left);
    EXPECT_EQ(f.ItemRect(f["A21"], true).top, -1) << "A21 is hidden under the collapsed A2";
    struct HitCase {
        int x;
        int y;
        const char* item;
        UINT flags;
    };
    // The same column means different things in different rows: half an indent from the left is
    // the button of A, but just indentation for A1. Points outside the client area name no item
    // and report the direction, and two directions combine, as in the last case.
    const HitCase cases[] = {
        {indent / 2, height / 2, "A", TVHT_ONITEMBUTTON},
        {indent + 3, height / 2, "A", TVHT_ONITEMLABEL},
        {180, height / 2, "A", TVHT_ONITEMRIGHT},
        {indent / 2, height + height / 2, "A1", TVHT_ONITEMINDENT},
        {a1Text.left + 2, height + 2, "A1", TVHT_ONITEMLABEL},
        {indent + indent / 2, 2 * height + height / 2, "A2", TVHT_ONITEMBUTTON},
        {10, 150, "-", TVHT_NOWHERE},
        {-5, 10, "-", TVHT_TOLEFT},
        {10, 500, "-", TVHT_BELOW},
        {500, -4, "-", TVHT_ABOVE | TVHT_TORIGHT},
    };
    for (const HitCase& c : cases) {
        TVHITTESTINFO info{};
        info.pt = POINT{c.x, c.y};
        const auto item = reinterpret_cast<HTREEITEM>(f.Send(TVM_HITTEST, 0, LPARAM(&info)));
        EXPECT_EQ(f.NameOf(item), c.item) << c.x << "," << c.y;
        EXPECT_EQ(info.flags, c.flags) << c.x << "," << c.y;
    }
    // The integer division drops a row that is only partly visible at the bottom. 160 is the
    // default height the fixture gives the tree.
    EXPECT_EQ(f.Send(TVM_GETVISIBLECOUNT), 160 / height);
}

// Scroll positions count items: position 5 means that the sixth row is at the top. The test
// compares the first visible row with the bar's own numbers after each step, and then repeats a
// scroll in a tree that has no bars.
TEST(TreeView, ScrollsByItemsFromItsOwnBarOrAnOutsideSender)
{
    TreeFixture f(TVS_HASLINES, 200, 100);
    for (int i = 0; i < 40; ++i)
        f.Insert(("row " + std::to_string(i)).c_str());
    const int page = int(f.Send(TVM_GETVISIBLECOUNT));
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(f.tree, SB_VERT, &info));
    // The range ends at the last row's index, 39 for 40 rows. With the page size set as well, the
    // largest position is 39 - page + 1 = 40 - page, the value the cases below expect at the
    // bottom.
    EXPECT_EQ(info.nMax, 39);
    EXPECT_EQ(int(info.nPage), page);
    struct ScrollCase {
        WPARAM wParam;
        int top;
    };
    // The cases run in sequence from position 0, so SB_LINEUP gives 19 because the thumb was put
    // at 20 just before. A thumb position of 200 is beyond the end and must be held at 40 - page.
    const ScrollCase cases[] = {
        {SB_LINEDOWN, 1},   {SB_PAGEDOWN, 1 + page}, {MAKEWPARAM(SB_THUMBPOSITION, 20), 20},
        {SB_LINEUP, 19},    {SB_BOTTOM, 40 - page},  {SB_TOP, 0},
        {MAKEWPARAM(SB_THUMBPOSITION, 200), 40 - page},
    };
    for (const ScrollCase& c : cases) {
        f.Send(WM_VSCROLL, c.wParam, 0);
        EXPECT_EQ(f.Text(f.Next(nullptr, TVGN_FIRSTVISIBLE)), "row " + std::to_string(c.top)) << c.wParam;
        GetScrollInfo(f.tree, SB_VERT, &info);
        EXPECT_EQ(info.nPos, c.top);
    }
    // Ensuring an item visible scrolls just enough.
    f.Send(WM_VSCROLL, SB_TOP, 0);
    // Row 30 lies below the view, so it has to become the last full row: the top is then 30 - page
    // + 1 = 31 - page. With a page of 6, for example, row 25 comes to the top and rows 25 to 30
    // are shown.
    f.Send(TVM_ENSUREVISIBLE, 0, LPARAM(f["row 30"]));
    EXPECT_EQ(f.Text(f.Next(nullptr, TVGN_FIRSTVISIBLE)), "row " + std::to_string(31 - page));

    // An outside bar owner flips the no-scroll style around one non-client message: nothing changes.
    const LONG_PTR style = GetWindowLongPtrA(f.tree, GWL_STYLE);
    SetWindowLongPtrA(f.tree, GWL_STYLE, style | TVS_NOSCROLL);
    // SWP_FRAMECHANGED makes the tree recalculate its frame while the no-scroll style is set,
    // without moving or resizing it. Range and position must come through this, as the checks
    // after the style is restored show.
    SetWindowPos(f.tree, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    SetWindowLongPtrA(f.tree, GWL_STYLE, style);
    ASSERT_TRUE(GetScrollInfo(f.tree, SB_VERT, &info));
    EXPECT_EQ(info.nMax, 39);
    EXPECT_EQ(info.nPos, 31 - page);

    TreeFixture bare(TVS_NOSCROLL, 200, 100);
    for (int i = 0; i < 40; ++i)
        bare.Insert(("row " + std::to_string(i)).c_str());
    EXPECT_FALSE(GetWindowLongPtrA(bare.tree, GWL_STYLE) & WS_VSCROLL);
    // The thumb position travels in the message itself, so scrolling needs no visible bar to read
    // it from.
    bare.Send(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 5), 0);
    EXPECT_EQ(bare.Text(bare.Next(nullptr, TVGN_FIRSTVISIBLE)), "row 5") << "scroll messages work without bars";
}

// Prints three items through a parent that leaves the first one alone, recolours the second with
// another font and skips the third. Both the order of the draw stages and the resulting pixels are
// checked.
TEST(TreeView, CustomDrawStagesInOrderWithColoursAndFonts)
{
    TreeFixture f(TVS_HASLINES);
    f.Insert("plain");
    f.Insert("coloured");
    f.Insert("skipped");
    // With this on, the notifications are also written to `details`. The hook is called in either
    // case.
    f.recordCustomDraw = true;
    HFONT big = CreateFontA(-13, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans");
    std::vector<std::string> stages;
    f.then = [&](const NMHDR& header) {
        if (header.code != NM_CUSTOMDRAW)
            return;
        auto* cd = reinterpret_cast<NMTVCUSTOMDRAW*>(const_cast<NMHDR*>(&header));
        // The item field is zero in the stages that concern the whole tree, so these are recorded
        // with the stage number alone.
        const std::string item = cd->nmcd.dwItemSpec ? f.Text(HTREEITEM(cd->nmcd.dwItemSpec)) : "";
        stages.push_back(std::to_string(cd->nmcd.dwDrawStage) + (item.empty() ? "" : ":" + item));
        LRESULT answer = CDRF_DODEFAULT;
        // Item stages come only to a parent that asks for them here. Without this answer the list
        // would end after the first stage.
        if (cd->nmcd.dwDrawStage == CDDS_PREPAINT)
            answer = CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
        if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT && item == "coloured") {
            cd->clrText = RGB(255, 0, 0);
            cd->clrTextBk = RGB(0, 0, 255);
            SelectObject(cd->nmcd.hdc, big);
            // CDRF_NEWFONT tells the tree that another font has been selected into the device
            // context, so it must measure the label again. The other flag asks for the stage after
            // this item, which is why "coloured" is the one item with a closing entry.
            answer = CDRF_NEWFONT | CDRF_NOTIFYPOSTPAINT;
        }
        if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT && item == "skipped")
            answer = CDRF_SKIPDEFAULT;
        // The answer depends on the stage, so it is set from inside each notification. A fixed
        // answer could not treat the three items differently.
        f.parent.Answer(NM_CUSTOMDRAW, answer);
    };
    PixelCanvas canvas(200, 160);
    f.Send(WM_PRINTCLIENT, WPARAM(canvas.dc()), PRF_CLIENT);
    const std::string pre = std::to_string(CDDS_ITEMPREPAINT), post = std::to_string(CDDS_ITEMPOSTPAINT);
    EXPECT_EQ(stages, std::vector<std::string>({"1", pre + ":plain", pre + ":coloured", post + ":coloured",
                                                pre + ":skipped", "2"}));
    const RECT colouredText = f.ItemRect(f["coloured"], true);
    const RECT skipped = f.ItemRect(f["skipped"], false);
    int blue = 0, red = 0, skippedInk = 0;
    // The search runs to the right edge of the tree and not to the label's right side, because the
    // label is drawn wider in the new font than the rectangle measured in the tree's own font.
    for (int y = colouredText.top; y < colouredText.bottom; ++y)
        for (int x = colouredText.left; x < 200; ++x) {
            // The canvas gives pixels as 0xRRGGBB, while RGB() builds the value with red in the
            // lowest byte. That is why RGB(0, 0, 255) is looked up as 0x0000FF.
            blue += canvas.rgb(x, y) == 0x0000FFu;
            red += canvas.rgb(x, y) == 0xFF0000u;
        }
    for (int y = skipped.top; y < skipped.bottom; ++y)
        for (int x = 0; x < 200; ++x)
            skippedInk += canvas.rgb(x, y) != 0xFFFFFFu;
    EXPECT_GT(blue, 20) << "the parent's background colour fills the label";
    EXPECT_GT(red, 10) << "and its text colour writes it";
    EXPECT_EQ(skippedInk, 0) << "a skipped item draws nothing";
    // The new font is wider than the control's own: the label is measured with it.
    HDC dc = GetDC(f.tree);
    SelectObject(dc, big);
    SIZE wide{};
    // Measures the eight letters of "coloured" in the big font. The blue background must reach at
    // least that far from the label's left edge, less two pixels of tolerance.
    GetTextExtentPoint32A(dc, "coloured", 8, &wide);
    ReleaseDC(f.tree, dc);
    int rightmostBlue = 0;
    for (int x = 0; x < 200; ++x)
        if (canvas.rgb(x, colouredText.top + 1) == 0x0000FFu)
            rightmostBlue = x;
    EXPECT_GE(rightmostBlue, colouredText.left + wide.cx - 2);
    // The hook goes first, since it uses locals of this test, then the tree, and last the font
    // that the drawing used.
    f.then = nullptr;
    DestroyWindow(f.tree);
    DeleteObject(big);
}

// Checks when the tree's own tooltip shows and with what text. A cut-off label is shown whole
// without help, while a label that fits gets a tip only if TVS_INFOTIP lets the parent supply one.
TEST(TreeView, ItsTooltipShowsCutOffLabelsWholeAndInfoTipsFromTheParent)
{
    const char* kLong = "A label far too long for this narrow view";
    struct Case {
        const char* name;
        DWORD style;
        const char* hovered;
        std::string expected;  // empty: no tip shows
    };
    const Case cases[] = {
        {"cut-off label", 0, "long", kLong},
        {"label that fits", 0, "short", ""},
        {"info tip of a label that fits", TVS_INFOTIP, "short", "|short"},
        {"info tip of a cut-off label", TVS_INFOTIP, "long", std::string(kLong) + "|long"},
    };
    for (const Case& c : cases) {
        TreeFixture f(TVS_HASLINES | c.style, 110, 100);
        f.Insert("short");
        HTREEITEM longItem = f.Insert(kLong);
        // Insert filed the handle under the full label. This second entry lets the table refer to
        // it by a short name.
        f.handles["long"] = longItem;
        f.then = [&](const NMHDR& header) {
            if (header.code != TVN_GETINFOTIPA)
                return;
            auto& info = const_cast<NMTVGETINFOTIPA&>(reinterpret_cast<const NMTVGETINFOTIPA&>(header));
            // The parent's answer keeps the text it was given and adds its own part. So "|short"
            // shows that the buffer came empty for a label that fits, and the long text before
            // "|long" shows that it came filled for one that is cut off.
            control_test::AnswerText(info.pszText, info.cchTextMax,
                                     std::string(info.pszText) + "|" + (info.hItem == longItem ? "long" : "short"));
        };
        auto tip = reinterpret_cast<HWND>(f.Send(TVM_GETTOOLTIPS));
        ASSERT_NE(tip, nullptr) << c.name;
        const std::string given = control_test::HoverLabel(f.tree, tip, f.ItemRect(f[c.hovered], true));
        // An empty expectation means that the tip stays hidden, so visibility and text are checked
        // separately: a visible but empty tip would fail here.
        EXPECT_EQ(IsWindowVisible(tip) != FALSE, !c.expected.empty()) << c.name;
        EXPECT_EQ(given, c.expected) << c.name;
        f.then = nullptr;
    }
    TreeFixture none(TVS_HASLINES | TVS_NOTOOLTIPS);
    EXPECT_EQ(none.Send(TVM_GETTOOLTIPS), 0) << "no tooltip when the style says none";
}

// The tip has to look as if the label simply went on past the edge of the view. The test compares
// the dark pixels of the row with those of the tip on the screen, once in the normal font and once
// in bold.
TEST(TreeView, ALabelTipLiesExactlyOverTheLabelInTheRowsFont)
{
    const char* kLong = "Gyp label far too long for this narrow view";
    for (const bool bold : {false, true}) {
        TreeFixture f(0, 110, 100);
        f.Insert("short");
        HTREEITEM item = f.Insert(kLong);
        if (bold) {
            TVITEMA record{};
            record.mask = TVIF_STATE;
            record.hItem = item;
            record.state = record.stateMask = TVIS_BOLD;
            f.Send(TVM_SETITEMA, 0, LPARAM(&record));
        }
        auto tip = reinterpret_cast<HWND>(f.Send(TVM_GETTOOLTIPS));
        ASSERT_EQ(control_test::HoverLabel(f.tree, tip, f.ItemRect(item, true)), kLong);
        ASSERT_TRUE(IsWindowVisible(tip));
        // Taken over the whole row, but the view cuts the text off on the right. Left, top and
        // bottom must therefore match those of the tip, while the right side must be larger in the
        // tip.
        const RECT drawn = control_test::DarkPixelsOnScreen(f.tree, f.ItemRect(item, false));
        const RECT shown = control_test::TipTextOnScreen(tip);
        EXPECT_EQ(shown.left, drawn.left) << "bold " << bold;
        EXPECT_EQ(shown.top, drawn.top) << "bold " << bold;
        EXPECT_EQ(shown.bottom, drawn.bottom) << "bold " << bold;
        EXPECT_GT(shown.right, drawn.right) << "the tip shows the part the view cuts off";
        HDC dc = GetDC(tip);
        // Reads the font back from the tip itself. A tip that kept the normal font over a bold row
        // would fail the weight check below.
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(tip, WM_GETFONT, 0, 0)));
        TEXTMETRICA metrics{};
        GetTextMetricsA(dc, &metrics);
        ReleaseDC(tip, dc);
        EXPECT_EQ(metrics.tmWeight >= FW_BOLD, bold) << "the tip draws in the row's font";
        // The tip now lies between the pointer and the label. A tree that took this for the
        // pointer leaving would hide the tip, so time is allowed to pass before looking again.
        HeadlessDesktop::AdvanceTime(500);
        PumpUntilIdle();
        EXPECT_TRUE(IsWindowVisible(tip)) << "the pointer under the tip still rests on the label";
    }
}

namespace {

// The rows (client y) that hold pixels of `colour` in a printed tree.
std::vector<int> RowsOfColour(HWND tree, uint32_t colour)
{
    RECT client{};
    GetClientRect(tree, &client);
    PixelCanvas canvas(client.right, client.bottom);
    SendMessageA(tree, WM_PRINTCLIENT, WPARAM(canvas.dc()), PRF_CLIENT);
    std::vector<int> rows;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x)
            if (canvas.rgb(x, y) == colour) {
                // Each row is entered once, at its first matching pixel, and the rows come in
                // ascending order. Callers rely on that when they take the first and last entries
                // as the top and bottom of what was drawn.
                rows.push_back(y);
                break;
            }
    return rows;
}

}  // namespace

// The mark is looked for by its colour in a printed tree, so it is first given a red that the
// sample tree does not otherwise show.
TEST(TreeView, TheInsertMarkIsDrawnAboveOrBelowItsItemInItsColour)
{
    TreeFixture f;
    f.Sample();
    const uint32_t red = 0xFF0000u;
    EXPECT_EQ(f.Send(TVM_GETINSERTMARKCOLOR), LRESULT(CLR_DEFAULT));
    // The setter returns the previous colour, which is still the default at this point.
    EXPECT_EQ(f.Send(TVM_SETINSERTMARKCOLOR, 0, RGB(255, 0, 0)), LRESULT(CLR_DEFAULT));
    const RECT row = f.ItemRect(f["B"], false);
    struct Case {
        const char* name;
        BOOL after;
        HTREEITEM item;
        // A row's bottom is exclusive, so the mark below B is expected on bottom - 1, the last
        // pixel row that belongs to B.
        int edge;  // the client row the bar crosses; -1: no mark
    };
    const Case cases[] = {
        {"above B", FALSE, f["B"], int(row.top)},
        {"below B", TRUE, f["B"], int(row.bottom) - 1},
        {"removed", FALSE, nullptr, -1},
    };
    for (const Case& c : cases) {
        // A null item takes the mark away and must still return TRUE, unlike the deleted handle at
        // the end of the test, which is refused.
        EXPECT_TRUE(f.Send(TVM_SETINSERTMARK, c.after, LPARAM(c.item))) << c.name;
        const std::vector<int> rows = RowsOfColour(f.tree, red);
        if (c.edge < 0) {
            EXPECT_TRUE(rows.empty()) << c.name;
            continue;
        }
        ASSERT_FALSE(rows.empty()) << c.name;
        EXPECT_NE(std::find(rows.begin(), rows.end(), c.edge), rows.end()) << c.name;
        // The red rows must span 10 pixels at most from first to last, which a frame around the
        // whole item or a mark left over from the previous case would exceed.
        EXPECT_LE(rows.back() - rows.front(), 10) << c.name << ": a bar with short posts, not a box";
    }
    HTREEITEM gone = f["C1"];
    f.Send(TVM_DELETEITEM, 0, LPARAM(gone));
    EXPECT_FALSE(f.Send(TVM_SETINSERTMARK, 0, LPARAM(gone))) << "a deleted item takes no mark";
    EXPECT_TRUE(RowsOfColour(f.tree, red).empty());
}

// Checks the hot item in two ways: by the pixels in the system's hot colour and by the CDIS_HOT
// state passed to custom drawing. Without TVS_TRACKSELECT neither may appear, although the pointer
// is in the same place.
TEST(TreeView, TrackSelectDrawsTheItemUnderThePointerHotUntilItLeaves)
{
    const uint32_t hot = marlevo::testkit::PixelOf(GetSysColor(COLOR_HOTLIGHT));
    struct Case {
        const char* name;
        DWORD style;
        bool drawnHot;
    };
    const Case cases[] = {{"track select", TVS_TRACKSELECT, true}, {"plain", 0, false}};
    for (const Case& c : cases) {
        TreeFixture f(TVS_HASLINES | c.style);
        f.Sample();
        UINT hotState = 0;
        f.then = [&](const NMHDR& header) {
            if (header.code != NM_CUSTOMDRAW)
                return;
            const auto* cd = reinterpret_cast<const NMTVCUSTOMDRAW*>(&header);
            // The parent first has to ask for the item stages. The state bit is then gathered over
            // all items and paints, so a single hot item is enough to set it.
            if (cd->nmcd.dwDrawStage == CDDS_PREPAINT)
                f.parent.Answer(NM_CUSTOMDRAW, CDRF_NOTIFYITEMDRAW);
            else if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT)
                hotState |= cd->nmcd.uItemState & CDIS_HOT;
        };
        marlevo::user::InjectMouseMove(f.LabelCentre(f["B"]));
        PumpUntilIdle();
        const RECT label = f.ItemRect(f["B"], true);
        const std::vector<int> rows = RowsOfColour(f.tree, hot);
        EXPECT_EQ(!rows.empty(), c.drawnHot) << c.name;
        EXPECT_EQ(hotState != 0, c.drawnHot) << c.name;
        for (int y : rows)
            EXPECT_TRUE(y >= label.top && y < label.bottom) << c.name << ": only B is hot";
        if (c.drawnHot) {
            // Underlined: one row of hot pixels runs along most of the label.
            PixelCanvas canvas(200, 160);
            f.Send(WM_PRINTCLIENT, WPARAM(canvas.dc()), PRF_CLIENT);
            int longest = 0;
            for (int y = label.top; y < label.bottom; ++y) {
                int run = 0;
                for (int x = label.left; x < label.right; ++x)
                    run += canvas.rgb(x, y) == hot;
                longest = std::max(longest, run);
            }
            EXPECT_GE(longest, (label.right - label.left) / 2) << c.name;
        }
        // x = 250 lies to the right of the 200 pixel wide tree, so the pointer has left it.
        marlevo::user::InjectMouseMove(f.Screen(250, 150));
        PumpUntilIdle();
        EXPECT_TRUE(RowsOfColour(f.tree, hot).empty()) << c.name << ": nothing is hot once the pointer left";
        f.then = nullptr;
    }
}

// A setter returns the value it replaces, so each call also checks the one before. Background and
// text colours report -1 when none is set, while the line colour reports CLR_DEFAULT.
TEST(TreeView, ColoursGoBackToTheSystemOnesWithMinusOneOrDefault)
{
    TreeFixture f;
    EXPECT_EQ(f.Send(TVM_GETBKCOLOR), -1);
    EXPECT_EQ(f.Send(TVM_SETBKCOLOR, 0, RGB(1, 2, 3)), -1);
    EXPECT_EQ(f.Send(TVM_GETBKCOLOR), LRESULT(RGB(1, 2, 3)));
    EXPECT_EQ(f.Send(TVM_SETBKCOLOR, 0, -1), LRESULT(RGB(1, 2, 3)));
    EXPECT_EQ(f.Send(TVM_GETBKCOLOR), -1);
    f.Send(TVM_SETTEXTCOLOR, 0, RGB(9, 9, 9));
    EXPECT_EQ(f.Send(TVM_SETTEXTCOLOR, 0, LPARAM(CLR_DEFAULT)), LRESULT(RGB(9, 9, 9)));
    EXPECT_EQ(f.Send(TVM_GETTEXTCOLOR), -1);
    EXPECT_EQ(f.Send(TVM_SETLINECOLOR, 0, RGB(5, 5, 5)), LRESULT(CLR_DEFAULT));
    EXPECT_EQ(f.Send(TVM_SETLINECOLOR, 0, LPARAM(CLR_DEFAULT)), LRESULT(RGB(5, 5, 5)));
    EXPECT_EQ(f.Send(TVM_SETSCROLLTIME, 50), 200);
    EXPECT_EQ(f.Send(TVM_GETSCROLLTIME), 50);
    // The first argument is the mask of the bits to change and the second holds their new values.
    f.Send(TVM_SETEXTENDEDSTYLE, TVS_EX_DOUBLEBUFFER, TVS_EX_DOUBLEBUFFER);
    EXPECT_EQ(f.Send(TVM_GETEXTENDEDSTYLE), LRESULT(TVS_EX_DOUBLEBUFFER));
}

// A label of 100000 characters must be stored, drawn and read back whole. Messages with a null
// record and an unknown image list kind have to be refused with 0.
TEST(TreeView, HugeLabelsAndOutOfRangeInputAreHandled)
{
    TreeFixture f;
    const std::string huge(100000, 'x');
    HTREEITEM item = f.Insert(huge.c_str());
    ASSERT_TRUE(item);
    EXPECT_EQ(f.Send(TVM_INSERTITEMA, 0, 0), 0);
    EXPECT_EQ(f.Send(TVM_GETITEMA, 0, 0), FALSE);
    EXPECT_EQ(f.Send(TVM_HITTEST, 0, 0), 0);
    EXPECT_EQ(f.Send(TVM_GETITEMRECT, 0, 0), FALSE);
    EXPECT_EQ(f.Send(TVM_SORTCHILDRENCB, 0, 0), FALSE);
    EXPECT_EQ(f.Send(TVM_SETIMAGELIST, 7, 0), 0);
    PixelCanvas canvas(200, 160);
    f.Send(WM_PRINTCLIENT, WPARAM(canvas.dc()), PRF_CLIENT);
    // Larger than the label and its terminator. The fixture's Text() would not do here, as it
    // returns at most 255 characters.
    std::vector<char> buffer(200000, '\0');
    TVITEMA record{};
    record.mask = TVIF_TEXT;
    record.hItem = item;
    record.pszText = buffer.data();
    record.cchTextMax = int(buffer.size());
    ASSERT_TRUE(f.Send(TVM_GETITEMA, 0, LPARAM(&record)));
    EXPECT_EQ(std::string(buffer.data()), huge);
}

namespace {

// One variant of the picture test. The name becomes part of the picture's name, and the flags
// choose images, focus and the extra marks.
struct TreeLook {
    const char* name;
    DWORD style;
    bool images;
    bool focused;
    bool marks = false;  // an insert mark below B, the pointer on C's label
};

class TreeLookTest : public ::testing::TestWithParam<std::tuple<TreeLook, int>> {};

}  // namespace

// Builds one tree that shows many states at once: bold, selected without the caret, the caret
// itself, open branches and, by variant, images, check boxes or an insert mark. It is compared
// with a stored look, and then painting and printing are compared with each other.
TEST_P(TreeLookTest, DrawsTheClassicLook)
{
    const TreeLook look = std::get<0>(GetParam());
    const int dpi = std::get<1>(GetParam());
    // The sizes are given for 96 dpi and scaled here: at 144 dpi the tree becomes 270 by 225 and
    // the image squares 24 instead of 16.
    TreeFixture f(look.style, 180 * dpi / 96, 150 * dpi / 96, dpi);
    HIMAGELIST images = look.images ? control_test::ColourSquares(16 * dpi / 96) : nullptr;
    if (images)
        f.Send(TVM_SETIMAGELIST, TVSIL_NORMAL, LPARAM(images));
    f.Sample();
    f.Insert("A22", f["A2"]);
    TVITEMA item{};
    item.mask = TVIF_STATE | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    item.hItem = f["B"];
    item.state = item.stateMask = TVIS_BOLD;
    item.iImage = item.iSelectedImage = 1;
    f.Send(TVM_SETITEMA, 0, LPARAM(&item));
    item.hItem = f["C1"];
    // Sets the selected state on C1 without making it the caret, so the picture shows a selected
    // item beside the caret item A21.
    item.state = item.stateMask = TVIS_SELECTED;
    item.iImage = item.iSelectedImage = 2;
    f.Send(TVM_SETITEMA, 0, LPARAM(&item));
    if (look.style & TVS_CHECKBOXES) {
        item.mask = TVIF_STATE;
        item.hItem = f["A1"];
        // State image 2 is the ticked box and 1 the empty one, so A1 appears ticked among unticked
        // items.
        item.state = INDEXTOSTATEIMAGEMASK(2);
        item.stateMask = TVIS_STATEIMAGEMASK;
        f.Send(TVM_SETITEMA, 0, LPARAM(&item));
    }
    f.Send(TVM_EXPAND, TVE_EXPAND, LPARAM(f["A"]));
    f.Send(TVM_EXPAND, TVE_EXPAND, LPARAM(f["A2"]));
    f.Send(TVM_EXPAND, TVE_EXPAND, LPARAM(f["C"]));
    f.Send(TVM_SELECTITEM, TVGN_CARET, LPARAM(f["A21"]));
    // The focus is placed explicitly in both variants, because it decides how the selection is
    // drawn.
    if (look.focused)
        SetFocus(f.tree);
    else
        SetFocus(f.parent.window());
    if (look.marks) {
        f.Send(TVM_SETINSERTMARK, TRUE, LPARAM(f["B"]));
        marlevo::user::InjectMouseMove(f.LabelCentre(f["C"]));
    }
    PumpUntilIdle();
    control_test::ExpectLooksRight(f.tree, std::string("tree_") + look.name + "_" + std::to_string(dpi));
    // WM_PAINT into a memory DC draws what WM_PRINTCLIENT draws.
    const SIZE size = control_test::ClientSize(f.tree);
    PixelCanvas painted(size.cx, size.cy), printed(size.cx, size.cy);
    f.Send(WM_PAINT, WPARAM(painted.dc()));
    f.Send(WM_PRINTCLIENT, WPARAM(printed.dc()), PRF_CLIENT);
    // Compared pixel by pixel with ASSERT, so the first difference ends the test and its position
    // is printed once instead of for thousands of pixels.
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x)
            ASSERT_EQ(painted.rgb(x, y), printed.rgb(x, y)) << x << "," << y;
    // The tree uses the image list without owning it. The tree therefore goes first and the list
    // is freed by the test afterwards.
    DestroyWindow(f.tree);
    if (images)
        ImageList_Destroy(images);
}

// Four looks at two resolutions give eight tests.
INSTANTIATE_TEST_SUITE_P(
    Looks, TreeLookTest,
    ::testing::Combine(::testing::Values(TreeLook{"lines_focused", TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, true, true},
                                         TreeLook{"showsel_unfocused",
                                                  TVS_HASBUTTONS | TVS_HASLINES | TVS_SHOWSELALWAYS, true, false},
                                         TreeLook{"checkboxes", TVS_HASBUTTONS | TVS_LINESATROOT | TVS_CHECKBOXES,
                                                  false, true},
                                         TreeLook{"insert_mark_hot",
                                                  TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_TRACKSELECT,
                                                  true, true, true}),
                       ::testing::Values(96, 144)),
    control_test::LookDpiName());

// A click on the label that already has the caret starts an edit, but only after the double-click
// time has passed, since until then it could still become a double click. Time is advanced by hand
// to look at both sides of that limit.
TEST(TreeView, AClickOnTheSelectedLabelEditsItAfterTheDoubleClickTime)
{
    TreeFixture f(TVS_EDITLABELS | TVS_HASLINES);
    f.Sample();
    marlevo::testkit::ClickAt(f.LabelCentre(f["B"]));
    PumpUntilIdle();
    // Waits past the limit after the first click as well. This shows that the selecting click
    // starts no delayed edit, and it keeps the next click from counting as the second half of a
    // double click.
    HeadlessDesktop::AdvanceTime(GetDoubleClickTime() + 100);
    PumpUntilIdle();
    EXPECT_EQ(f.Send(TVM_GETEDITCONTROL), 0) << "the first click only selects";
    marlevo::testkit::ClickAt(f.LabelCentre(f["B"]));
    PumpUntilIdle();
    EXPECT_EQ(f.Send(TVM_GETEDITCONTROL), 0) << "not before the double-click time";
    HeadlessDesktop::AdvanceTime(GetDoubleClickTime() + 100);
    PumpUntilIdle();
    EXPECT_NE(f.Send(TVM_GETEDITCONTROL), 0);
    Events events = f.Take();
    // The record covers both clicks and the focus changes, so the start of the edit is searched
    // for instead of comparing the whole list.
    EXPECT_NE(std::find(events.begin(), events.end(), "TVN_BEGINLABELEDIT:B"), events.end());
    // A double click instead toggles and edits nothing.
    f.Send(TVM_ENDEDITLABELNOW, TRUE);
    HeadlessDesktop::AdvanceTime(1000);
    marlevo::testkit::DoubleClickAt(f.LabelCentre(f["B"]));
    PumpUntilIdle();
    // Waits once more, because an edit wrongly left pending by the double click would open only
    // now.
    HeadlessDesktop::AdvanceTime(GetDoubleClickTime() + 100);
    PumpUntilIdle();
    EXPECT_EQ(f.Send(TVM_GETEDITCONTROL), 0);
}
