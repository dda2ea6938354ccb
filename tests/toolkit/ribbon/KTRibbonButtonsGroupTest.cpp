// The buttons group: item positions, dropping what does not fit, labels
// hidden for image items while drawing, the finds reaching the items, and
// the tabs group, which lists tabs it does not own.
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/ribbon/FakeRibbonElements.h"
#include "tests/toolkit/ribbon/HomeCategory.h"
#include "tests/toolkit/ribbon/RecordingLook.h"
#include "tests/toolkit/ribbon/RibbonHost.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonButtonsGroup.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonSeparator.h"
#include "toolkit/ribbon/KTRibbonTabsGroup.h"
#include "toolkit/ribbon/elements/KTRibbonEdit.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

using ribbon_fixture::RibbonHost;

// An element of a fixed size in every mode, which records the label it is drawn with.
class SizedElement : public CFakeRibbonElement {
public:
    // The regular, intermediate and compact sizes are equal, so the mode in which the group
    // measures cannot change the positions a test expects.
    SizedElement(UINT id, int width, int height, bool image = true)
    {
        m_nID = id;
        regular = intermediate = compact = CSize(width, height);
        m_strText = "Label";
        m_bImage = image;
    }
    // A zero size is how the element says that it has no image; the group keeps the label of such
    // an item when drawing.
    CSize GetImageSize(BOOL) const override { return m_bImage ? CSize(16, 16) : CSize(0, 0); }
    // Records the label as it stands at the moment of drawing, so a label that the group blanks
    // for the draw and puts back afterwards shows up here as an empty string.
    void OnDraw(CDC*) override { drawnLabels.emplace_back(m_strText); }

    bool m_bImage;
    std::vector<std::string> drawnLabels;
};

std::vector<int> Positions(const CKTRibbonButtonsGroup& group)
{
    std::vector<int> positions;
    for (int i = 0; i < group.GetCount(); ++i) positions.push_back(group.GetButton(i)->m_nGroupPosition);
    return positions;
}

TEST(KTRibbonButtonsGroup, ItemsTakeTheirPositionInTheRow)
{
    // By this table 1 is an item alone, 2 the first, 3 the last and 4 one between them, so four
    // items read 2, 4, 4, 3.
    const struct {
        int items;
        std::vector<int> positions;
    } cases[] = {{1, {1}}, {2, {2, 3}}, {3, {2, 4, 3}}, {4, {2, 4, 4, 3}}};
    RibbonHost host;
    CClientDC dc(&host.bar);
    for (const auto& c : cases) {
        CKTRibbonButtonsGroup group;
        for (int i = 0; i < c.items; ++i) group.AddElement(new SizedElement(UINT(100 + i), 20, 20));
        const CSize size = group.GetRegularSize(&dc);
        EXPECT_EQ(size, CSize(20 * c.items, 20)) << c.items;
        group.SetRect(CRect(CPoint(10, 5), size));
        group.UpdateAfterLayout(&dc);
        EXPECT_EQ(Positions(group), c.positions) << c.items;
        // Item rectangles follow from the group's own: with three items the last one spans x from
        // 10 + 40 = 50 to 70 and y from 5 to 25.
        EXPECT_EQ(group.GetButton(c.items - 1)->GetRect(), CRect(10 + 20 * (c.items - 1), 5, 10 + 20 * c.items, 25));
    }
}

TEST(KTRibbonButtonsGroup, ItemsThatDoNotFitAndSeparatorsAfterThemAreDropped)
{
    RibbonHost host;
    CClientDC dc(&host.bar);
    CKTRibbonButtonsGroup group;
    group.AddElement(new SizedElement(1, 20, 20));
    group.AddElement(new SizedElement(2, 40, 20));
    group.AddElement(new CKTRibbonSeparator(FALSE));
    group.AddElement(new SizedElement(3, 10, 20));
    // In 35 pixels item 1 takes 0 to 20. Item 2 would reach 60 and is dropped, the separator after
    // it goes too, and item 3 takes 20 to 30 in the freed place. Dropped items keep their index
    // and get an empty rectangle.
    group.SetRect(CRect(0, 0, 35, 20));
    group.UpdateAfterLayout(&dc);
    std::vector<bool> placed;
    for (int i = 0; i < group.GetCount(); ++i) placed.push_back(!group.GetButton(i)->GetRect().IsRectEmpty());
    EXPECT_EQ(placed, std::vector<bool>({true, false, false, true}));
    EXPECT_EQ(group.GetButton(3)->GetRect(), CRect(20, 0, 30, 20));
    // An empty group rectangle empties every item.
    group.SetRect(CRect());
    group.UpdateAfterLayout(&dc);
    for (int i = 0; i < group.GetCount(); ++i) EXPECT_TRUE(group.GetButton(i)->GetRect().IsRectEmpty()) << i;
}

TEST(KTRibbonButtonsGroup, ImageItemsAreDrawnWithoutTheirLabels)
{
    RibbonHost host;
    CClientDC dc(&host.bar);
    CKTRibbonButtonsGroup group;
    auto* image = new SizedElement(1, 20, 20, true);
    auto* text = new SizedElement(2, 20, 20, false);
    auto* labelled = new SizedElement(3, 20, 20, true);
    labelled->m_nPlacement = 2;  // a toolbar copy shown with its label
    for (auto* item : {image, text, labelled}) group.AddElement(item);
    group.SetRect(CRect(0, 0, 60, 20));
    group.UpdateAfterLayout(&dc);
    group.OnDraw(&dc);
    EXPECT_EQ(image->drawnLabels, std::vector<std::string>({""}));
    EXPECT_EQ(text->drawnLabels, std::vector<std::string>({"Label"}));
    EXPECT_EQ(labelled->drawnLabels, std::vector<std::string>({"Label"}));
    // The label is back after the draw: it was blank for the drawing alone.
    EXPECT_STREQ(image->GetText(), "Label");
}

TEST(KTRibbonButtonsGroup, FindsCollectsAndSettingsReachTheItems)
{
    RibbonHost host;
    CKTRibbonButtonsGroup group;
    // The group shares ID 7 with one of its items, so the find below could give either of them.
    group.SetID(7);
    auto* first = new SizedElement(7, 20, 20);
    auto* second = new SizedElement(8, 20, 20);
    group.AddElement(first);
    // Inserting at 0 puts `second` ahead of `first`, which explains the index 1 and the order 8, 7
    // below.
    group.InsertElement(second, 0);
    EXPECT_EQ(group.GetElementIndex(first), 1);
    EXPECT_EQ(group.GetElementIndex(nullptr), -1);
    EXPECT_EQ(group.FindByID(7), first);  // the group itself is no candidate
    EXPECT_EQ(first->m_pParentGroup, &group);
    std::vector<UINT> ids;
    group.CollectCommandIDs(ids);
    EXPECT_EQ(ids, std::vector<UINT>({8, 7}));
    group.SetParentWnd(&host.bar);
    group.SetVisibilityMask(4);
    group.SetSimplifiedMode(TRUE);
    for (const CKTBaseRibbonElement* item : {first, second}) {
        EXPECT_EQ(item->GetParentWnd(), &host.bar);
        EXPECT_EQ(item->m_nVisibilityMask, 4);
        EXPECT_TRUE(item->m_bSimplifiedMode);
    }
    EXPECT_FALSE(group.AllowsColumnAlignment());
    EXPECT_FALSE(group.CanStretch());
    // Two items have the indexes 0 and 1, so 2 is refused. Removing 0 then takes out `second`, and
    // `first` remains for the copy below.
    EXPECT_FALSE(group.RemoveElement(2));
    EXPECT_TRUE(group.RemoveElement(0));
    EXPECT_EQ(group.GetCount(), 1);
    // A copy holds copies of the items, linked to them.
    CKTBaseRibbonElement* copy = group.CreateCopy();
    auto* copied = dynamic_cast<CKTRibbonButtonsGroup*>(copy);
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copied->GetCount(), 1);
    EXPECT_NE(copied->GetButton(0), first);
    EXPECT_EQ(copied->GetButton(0)->GetID(), 7u);
    delete copy;
}

TEST(KTRibbonTabsGroup, ListsTheShownCategoriesTabsAndNeverDeletesThem)
{
    RibbonHost host;
    std::vector<CKTRibbonCategory*> categories;
    for (const char* name : {"A", "B", "C", "D"}) {
        CKTRibbonCategory* category = host.bar.AddCategory(name, 0, 0);
        // A tab is listed when its category is visible and its rectangle is not empty. The four
        // tabs therefore get a rectangle here, and below B loses the first condition and C the
        // second, which leaves A and D.
        category->GetTab()->SetRect(CRect(0, 0, 30, 20));
        categories.push_back(category);
    }
    categories[1]->m_bVisible = FALSE;
    categories[2]->GetTab()->SetRect(CRect());
    CKTRibbonTabsGroup& tabs = host.bar.GetTabsGroup();
    tabs.SetCategories(categories);
    ASSERT_EQ(tabs.GetCount(), 2);
    EXPECT_EQ(tabs.GetButton(0), categories[0]->GetTab());
    EXPECT_EQ(tabs.GetButton(1), categories[3]->GetTab());
    EXPECT_EQ(categories[3]->GetTab()->GetCategory(), categories[3]);
    // Removing a category and emptying the group leave the other tabs alone.
    ASSERT_TRUE(host.bar.RemoveCategory(0));
    tabs.RemoveAll();
    EXPECT_EQ(categories[3]->GetTab()->GetCategory(), categories[3]);
    CKTAccessibilityData data;
    tabs.FillAccessibilityData(&host.bar, data);
    EXPECT_STREQ(data.m_strAccName, "Ribbon Tabs");
    EXPECT_EQ(data.m_nAccRole, 20);
}

}  // namespace

namespace {

// The accessible object of an element, for comparing navigation targets (released at once).
IUnknown* AccessibleOf(CCmdTarget* target)
{
    IAccessible* accessible = nullptr;
    // ExternalQueryInterface adds a reference, which is given back below. The returned pointer
    // serves for comparison and must not be called through.
    target->ExternalQueryInterface(&IID_IAccessible, reinterpret_cast<void**>(&accessible));
    if (accessible != nullptr) accessible->Release();
    return accessible;
}

// Navigates and releases what was returned; the target, or null for a child or nothing.
IUnknown* Navigate(CKTRibbonTabsGroup& tabs, long direction, LONG from, HRESULT& result, LONG& child)
{
    VARIANT start;
    start.vt = VT_I4;
    start.lVal = from;
    VARIANT end;
    result = tabs.accNavigate(direction, start, &end);
    // The value -1 marks an answer that is not a child ID, so an object or nothing; the tabs' own
    // IDs start at 1.
    child = end.vt == VT_I4 ? end.lVal : -1;
    if (end.vt != VT_DISPATCH) return nullptr;
    // The reference is given back before the pointer is returned, so the caller may compare the
    // result but not use the object through it.
    end.pdispVal->Release();
    return end.pdispVal;
}

std::string TextOf(BSTR text)
{
    // "<null>" keeps a missing string apart from an empty one. The characters are narrowed one by
    // one, which suits the ASCII names used here, and the BSTR is freed, so the caller must not
    // use it again.
    if (text == nullptr) return "<null>";
    std::string out;
    for (const WCHAR* p = text; *p != 0; ++p) out += static_cast<char>(*p);
    SysFreeString(text);
    return out;
}

TEST(KTRibbonTabsGroup, HitTestsNameTheTabUnderThePointOrTheGroup)
{
    RibbonHost host;
    int left = 0;
    for (const char* name : {"&Home", "&View", "&Log"}) {
        // The tabs stand side by side from 0, 40 and 80, each 40 wide. They get their rectangles
        // before SetCategories, which leaves out tabs with an empty one.
        host.bar.AddCategory(name, 0, 0)->GetTab()->SetRect(CRect(left, 0, left + 40, 24));
        left += 40;
    }
    CKTRibbonTabsGroup& tabs = host.bar.GetTabsGroup();
    tabs.SetCategories({host.bar.GetCategory(0), host.bar.GetCategory(1), host.bar.GetCategory(2)});
    CPoint origin(0, 0);
    // accHitTest takes screen coordinates, so the bar's client origin is converted once and added
    // to each point.
    host.bar.ClientToScreen(&origin);
    // The right and bottom edges of a rectangle lie outside it, so (119, 23) is the last point of
    // the third tab. (125, 5) lies past all three and names the group itself.
    const struct {
        CPoint client;
        LONG child;
        const char* name;
    } cases[] = {{{5, 5}, 1, "Home"}, {{45, 10}, 2, "View"}, {{119, 23}, 3, "Log"}, {{125, 5}, CHILDID_SELF, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.child);
        // Cleared so that a name left by the previous point cannot satisfy the check.
        tabs.m_AccData.Clear();
        VARIANT hit;
        ASSERT_EQ(tabs.accHitTest(origin.x + c.client.x, origin.y + c.client.y, &hit), S_OK);
        EXPECT_EQ(hit.vt, VT_I4);
        EXPECT_EQ(hit.lVal, c.child);
        EXPECT_STREQ(tabs.m_AccData.m_strAccName, c.name);
    }
    // The children's records come from their tabs.
    VARIANT second;
    second.vt = VT_I4;
    // Child IDs count from 1, so 2 is the tab at index 1, "View".
    second.lVal = 2;
    BSTR name = nullptr;
    ASSERT_EQ(tabs.get_accName(second, &name), S_OK);
    EXPECT_EQ(TextOf(name), "View");
    EXPECT_EQ(tabs.accHitTest(origin.x, origin.y, nullptr), E_INVALIDARG);
}

TEST(KTRibbonTabsGroup, NavigationReachesTheQuickAccessToolbarOrTheApplicationButton)
{
    RibbonHost host;
    // The three tabs share one rectangle, which has to be non-empty for them to be listed.
    // Navigation is expected to go by their order in the list, not by their place on the screen.
    for (const char* name : {"A", "B", "C"}) host.bar.AddCategory(name, 0, 0)->GetTab()->SetRect(CRect(0, 0, 30, 20));
    auto* applicationButton = new CFakeRibbonElement;
    host.bar.SetApplicationButton(applicationButton, TRUE);
    CKTRibbonTabsGroup& tabs = host.bar.GetTabsGroup();
    tabs.SetCategories({host.bar.GetCategory(0), host.bar.GetCategory(1), host.bar.GetCategory(2)});
    HRESULT result = S_OK;
    LONG child = 0;
    EXPECT_EQ(Navigate(tabs, NAVDIR_PREVIOUS, CHILDID_SELF, result, child), AccessibleOf(host.bar.GetQuickAccessToolbar()));
    EXPECT_EQ(result, S_OK);
    // While the toolbar is visible it is what comes before the tabs; once it is hidden, the
    // application button takes that place.
    host.bar.m_bQATVisible = FALSE;
    EXPECT_EQ(Navigate(tabs, NAVDIR_LEFT, CHILDID_SELF, result, child), AccessibleOf(applicationButton));
    // Between the tabs, and nothing beyond the ends.
    const struct {
        long direction;
        LONG from;
        HRESULT result;
        LONG child;
    } cases[] = {{NAVDIR_NEXT, 1, S_OK, 2},         {NAVDIR_RIGHT, 3, S_FALSE, -1}, {NAVDIR_PREVIOUS, 2, S_OK, 1},
                 {NAVDIR_PREVIOUS, 1, S_FALSE, -1}, {NAVDIR_FIRSTCHILD, 0, S_OK, 1}, {NAVDIR_LASTCHILD, 0, S_OK, 3},
                 {NAVDIR_UP, 0, S_FALSE, -1}};
    // With three tabs, child 3 has no right neighbour and child 1 no previous one, which gives
    // S_FALSE and no child. An answer among the tabs is an ID and not an object, so Navigate
    // returns null in each row.
    for (const auto& c : cases) {
        EXPECT_EQ(Navigate(tabs, c.direction, c.from, result, child), nullptr) << c.direction << " " << c.from;
        EXPECT_EQ(result, c.result) << c.direction << " " << c.from;
        EXPECT_EQ(child, c.child) << c.direction << " " << c.from;
    }
    // Bad variants.
    VARIANT text;
    text.vt = VT_BSTR;
    text.bstrVal = nullptr;
    VARIANT end;
    EXPECT_EQ(tabs.accNavigate(NAVDIR_NEXT, text, &end), E_INVALIDARG);
    EXPECT_EQ(tabs.accDoDefaultAction(text), E_INVALIDARG);
    VARIANT outside;
    outside.vt = VT_I4;
    // The value 4 is one past the last of the three tabs and counts as an error, while the group
    // itself is a valid child with no action to perform, hence S_FALSE.
    outside.lVal = 4;
    EXPECT_EQ(tabs.accDoDefaultAction(outside), E_INVALIDARG);
    outside.lVal = CHILDID_SELF;
    EXPECT_EQ(tabs.accDoDefaultAction(outside), S_FALSE);
    outside.lVal = 2;
    EXPECT_EQ(tabs.accDoDefaultAction(outside), S_OK);
    EXPECT_EQ(host.bar.GetActiveCategory(), host.bar.GetCategory(1));
    long count = 0;
    EXPECT_EQ(tabs.get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 3);
}

}  // namespace

namespace {

// The "&Home" strip of 16-pixel images.
void LoadStrip(CKTToolBarImages& list, UINT id)
{
    // The size is set before loading so that the strip is divided into 16-pixel images. A failed
    // ASSERT_TRUE leaves just this helper; the calling test runs on.
    list.SetImageSize(CSize(16, 16));
    ASSERT_TRUE(list.LoadById(id, AfxGetResourceHandle()));
}

TEST(KTRibbonButtonsGroupImages, OnlyTheListsACallFillsAreRescaled)
{
    // The large side is 1.25 times the small one, and both follow the DPI: at 144, 16 * 1.5 = 24
    // and 20 * 1.5 = 30.
    const struct {
        int dpi;
        int small, large;  // image sides after the calls
    } cases[] = {{96, 16, 20}, {144, 24, 30}};
    for (const auto& c : cases) {
        RibbonHost host(c.dpi);
        CKTToolBarImages normal, hot;
        LoadStrip(normal, ribbon_fixture::kHomeSmallStrip);
        LoadStrip(hot, ribbon_fixture::kPanelStrip);
        CKTRibbonButtonsGroup group;
        // The window comes first because the sizes to which the lists are scaled depend on its
        // DPI.
        group.SetParentWnd(&host.bar);
        group.SetImages(&normal, nullptr, nullptr);
        EXPECT_EQ(group.GetImages(CKTRibbonButtonsGroup::kImages).GetImageSize(), CSize(c.small, c.small)) << c.dpi;
        EXPECT_EQ(group.GetImages(CKTRibbonButtonsGroup::kLargeImages).GetImageSize(), CSize(c.large, c.large))
            << c.dpi;
        // A second call with the hot list alone leaves the lists of the first as they are.
        group.SetImages(nullptr, &hot, nullptr);
        // Had the second call scaled these lists again, at 144 DPI their sides would have grown
        // past 24 and 30.
        EXPECT_EQ(group.GetImages(CKTRibbonButtonsGroup::kLargeImages).GetImageSize(), CSize(c.large, c.large))
            << c.dpi;
        EXPECT_EQ(group.GetImages(CKTRibbonButtonsGroup::kImages).GetImageSize(), CSize(c.small, c.small)) << c.dpi;
        EXPECT_EQ(group.GetImages(CKTRibbonButtonsGroup::kLargeHotImages).GetImageSize(), CSize(20, 20)) << c.dpi;
        EXPECT_EQ(group.GetGroupImageSize(FALSE), CSize(c.small, c.small)) << c.dpi;
    }
}

TEST(KTRibbonButtonsGroupImages, DisabledItemsDrawFromTheDisabledListOrGreyed)
{
    RibbonHost host;
    CKTToolBarImages normal, disabled;
    LoadStrip(normal, ribbon_fixture::kHomeSmallStrip);
    LoadStrip(disabled, ribbon_fixture::kPanelStrip);
    // What the item must look like: image 1 of a list, drawn disabled or not.
    const auto reference = [](CKTToolBarImages& list, BOOL greyed) {
        auto canvas = std::make_unique<marlevo::testkit::PixelCanvas>(20, -20);
        ImageDrawContext context;
        EXPECT_TRUE(list.BeginDraw(context));
        // Image 1 is expected at x = 3, y = 2, although the square passed to DrawItemImage below
        // starts at x = 2: the group places the picture one pixel in from the left.
        list.DrawAt(canvas->dc(), 3, 2, 1, FALSE, greyed);
        list.EndDraw(context);
        return canvas;
    };
    const auto drawn = [](CKTRibbonButtonsGroup& group, CKTRibbonButton& item) {
        auto canvas = std::make_unique<marlevo::testkit::PixelCanvas>(20, -20);
        CDC dc;
        dc.Attach(canvas->dc());
        group.DrawItemImage(&dc, CRect(2, 2, 18, 18), &item);
        // The canvas keeps its DC. Without the detach, the destructor of the CDC would delete it
        // while the canvas is still to be compared.
        dc.Detach();
        return canvas;
    };
    const auto same = [](const marlevo::testkit::PixelCanvas& a, const marlevo::testkit::PixelCanvas& b) {
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                if (a.rgb(x, y) != b.rgb(x, y)) return false;
        return true;
    };
    auto* item = new CKTRibbonButton(1, "Item", 1, -1);
    item->m_bIsDisabled = TRUE;
    CKTRibbonButtonsGroup greyed;
    greyed.SetParentWnd(&host.bar);
    greyed.SetImages(&normal, nullptr, nullptr);
    greyed.AddElement(item);
    EXPECT_TRUE(same(*drawn(greyed, *item), *reference(normal, TRUE)));
    // Shows that the greyed and the plain drawing differ, without which the check above would
    // prove little.
    EXPECT_FALSE(same(*drawn(greyed, *item), *reference(normal, FALSE)));

    auto* second = new CKTRibbonButton(2, "Item", 1, -1);
    second->m_bIsDisabled = TRUE;
    CKTRibbonButtonsGroup withList;
    withList.SetParentWnd(&host.bar);
    withList.SetImages(&normal, nullptr, &disabled);
    withList.AddElement(second);
    EXPECT_TRUE(same(*drawn(withList, *second), *reference(disabled, FALSE)));
    second->m_bIsDisabled = FALSE;
    // The same item drawn again after being enabled: its state is read at the time of drawing.
    EXPECT_TRUE(same(*drawn(withList, *second), *reference(normal, FALSE)));
}


// An item of a group with images of its own shows the group's picture at
// the group's size, without a category behind it; it has no large image.
TEST(KTRibbonButtonsGroupImages, ItemsShowTheGroupsOwnImagesAtTheGroupsSize)
{
    RibbonHost host;
    CKTToolBarImages normal;
    LoadStrip(normal, ribbon_fixture::kHomeSmallStrip);
    CKTRibbonButtonsGroup group;
    group.SetParentWnd(&host.bar);
    group.SetImages(&normal, nullptr, nullptr);
    auto* item = new CKTRibbonButton(1, "Item", 2, 2);
    group.AddElement(item);
    // The group was given its window before this item was in it, so the item receives the window
    // here.
    item->SetParentWnd(&host.bar);
    // TRUE asks for the small image here and in DrawImage, while the argument of CopyImageIcon
    // below asks for the large one, so its FALSE means the small image too.
    EXPECT_EQ(item->GetImageSize(TRUE), normal.GetImageSize());
    EXPECT_EQ(item->GetImageSize(FALSE), CSize(0, 0));
    EXPECT_TRUE(item->HasSmallImage());
    EXPECT_FALSE(item->HasLargeImage());
    // As an icon too: a copy for the caller, and the one kept for the alternate look.
    const HICON copy = item->CopyImageIcon(FALSE);
    EXPECT_EQ(CKTGlobalUtils::GetIconSize(copy), normal.GetImageSize());
    if (copy != nullptr) ::DestroyIcon(copy);
    EXPECT_NE(item->GetScaledImageIcon(), nullptr);
    // What the group draws for the item, and what the item draws.
    const auto paint = [](const auto& draw) {
        auto canvas = std::make_unique<marlevo::testkit::PixelCanvas>(20, -20, 0xFFFFFFFFu);
        CDC dc;
        dc.Attach(canvas->dc());
        draw(&dc);
        dc.Detach();
        return canvas;
    };
    const CRect square(2, 2, 18, 18);
    const auto byGroup = paint([&](CDC* dc) { group.DrawItemImage(dc, square, item); });
    const auto byItem = paint([&](CDC* dc) { item->DrawImage(dc, TRUE, square); });
    int painted = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            EXPECT_EQ(byItem->rgb(x, y), byGroup->rgb(x, y)) << x << "," << y;
            // The top byte is masked off, and pixels that differ from the white ground are
            // counted. More than 100 of the square's 256 must be painted, since two blank canvases
            // would also match.
            if ((byItem->rgb(x, y) & 0xFFFFFFu) != 0xFFFFFFu) ++painted;
        }
    EXPECT_GT(painted, 100) << "the picture is there";
}

}  // namespace

namespace {

TEST(KTRibbonButtonsGroup, ReplacingAnItemByIdTakesItsPlaceAndProperties)
{
    CKTRibbonButtonsGroup group;
    group.AddElement(new CKTRibbonButton(1, "One"));
    auto* nested = new CKTRibbonButton(2, "Two");
    nested->AddSubItem(new CKTRibbonButton(3, "Three"));
    group.AddElement(nested);
    auto* replacement = new CKTRibbonButton;
    // The replacement starts without a label, so the "One" found below comes from the item it
    // replaces; its link to the group is set as well.
    ASSERT_TRUE(group.ReplaceElementByID(1, replacement));
    EXPECT_EQ(group.GetButton(0), replacement);
    EXPECT_STREQ(replacement->GetText(), "One");
    EXPECT_EQ(replacement->m_pParentGroup, &group);
    // An id inside an item is replaced there.
    auto* inner = new CKTRibbonButton;
    EXPECT_TRUE(group.ReplaceElementByID(3, inner));
    EXPECT_EQ(nested->GetSubItems()[0], inner);
    auto* unused = new CKTRibbonButton;
    EXPECT_FALSE(group.ReplaceElementByID(9, unused));
    // An unmatched ID leaves the replacement with the caller, who has to delete it.
    delete unused;
}

// A look with separators between buttons groups, recording the strips it is asked to draw.
class GroupSeparatorLook : public CKTVisualManager {
public:
    BOOL HasRibbonButtonsGroupSeparators() override { return TRUE; }
    int GetRibbonButtonsGroupSeparatorWidth() override { return 3; }
    void DrawRibbonButtonsGroupSeparator(CDC*, CRect rect) override { strips.push_back(rect); }
    std::vector<CRect> strips;
};

// Places a group of two 20-pixel items at x in the given layout row.
CKTRibbonButtonsGroup* PlaceSeparatedGroup(CDC& dc, CKTRibbonPanel& panel, int x, int row, bool editLast = false)
{
    auto* group = new CKTRibbonButtonsGroup;
    group->AddElement(new SizedElement(1, 20, 20));
    if (editLast) group->AddElement(new CKTRibbonEdit(2, 20));
    else group->AddElement(new SizedElement(2, 20, 20));
    // Groups join the panel in the order of the calls, and that order decides which one is the
    // neighbour of the next. The separator look must already be installed, as the width measured
    // next includes its strips.
    panel.Add(group);
    group->SetRect(CRect(CPoint(x, 10), CSize(group->GetRegularSize(&dc).cx, 20)));
    group->UpdateAfterLayout(&dc);
    // The panel's own layout does not run here, so the row is set by hand for the panel to compare
    // between neighbours.
    group->m_nLayoutRow = row;
    return group;
}

TEST(KTRibbonButtonsGroup, APanelSeparatesNeighbouringGroupsWhereTheLookAsks)
{
    RibbonHost host;
    CClientDC dc(&host.bar);
    ribbon_fixture::ScopedLook<GroupSeparatorLook> look;
    CKTRibbonPanel panel("Groups");
    panel.SetRect(CRect(0, 0, 400, 60));
    // An ordinary group is as wide as its items and a separator at each side, its items inset by one.
    CKTRibbonButtonsGroup* first = PlaceSeparatedGroup(dc, panel, 4, 0);
    // The width is 3 + 40 + 3 = 46, and the first item starts at 4 + 3 = 7.
    EXPECT_EQ(first->GetRect().Width(), 46);
    EXPECT_EQ(first->GetButton(0)->GetRect().left, 7);
    CKTRibbonButtonsGroup* second = PlaceSeparatedGroup(dc, panel, 60, 0, true);  // ends with an edit box
    CKTRibbonButtonsGroup* third = PlaceSeparatedGroup(dc, panel, 120, 0);
    // With a width of 46 this group ends at 390, so its strip would take 390 to 393 in a panel
    // that ends at 400.
    PlaceSeparatedGroup(dc, panel, 344, 0);  // its strip would end too near the panel's right edge
    PlaceSeparatedGroup(dc, panel, 392, 0);  // the next one lies in another row
    PlaceSeparatedGroup(dc, panel, 4, 1);    // the last element: nothing after it
    EXPECT_FALSE(second->AllowsGroupSeparator());
    EXPECT_TRUE(third->AllowsGroupSeparator());
    EXPECT_FALSE(CKTRibbonButtonsGroup().AllowsGroupSeparator()) << "a group without items";

    panel.OnDraw(&dc);
    std::vector<std::string> strips;
    for (const CRect& r : look.look->strips)
        strips.push_back(std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
                         std::to_string(r.bottom));
    // Each strip starts at its group's right edge, 4 + 46 = 50 and 120 + 46 = 166, and is 3 wide
    // and as high as the group. The second group has none because it ends in an edit box.
    EXPECT_EQ(strips, (std::vector<std::string>{"50,10,53,30", "166,10,169,30"}))
        << "after the first and the third group only";

    // The simplified ribbon draws none (the base look's groups take no separator width: see above).
    look.look->strips.clear();
    // The list was emptied first, as the two strips of the draw above would otherwise still be in
    // it.
    panel.SetSimplifiedMode(TRUE);
    panel.OnDraw(&dc);
    EXPECT_TRUE(look.look->strips.empty());
}

}  // namespace
