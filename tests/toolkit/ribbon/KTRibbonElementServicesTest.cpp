// What every element offers the keyboard access and the command search: key
// tip sizes and entries, the search by text and by keywords on the
// application's ribbon.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/toolkit/ribbon/AppRibbon.h"
#include "tests/toolkit/ribbon/RibbonHost.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPanelMenuBar.h"
#include "toolkit/ribbon/KTRibbonTab.h"

namespace {

namespace rf = ribbon_fixture;
using ribbon_fixture::AppRibbon;
using ribbon_fixture::BuildAppRibbon;
using ribbon_fixture::RibbonHost;

// Takes the rectangle by value, so the caller's own is left as it was.
CRect Shifted(CRect rect, CPoint by)
{
    rect.OffsetRect(by);
    return rect;
}

// Turns the found elements into their labels in the order they were found, so comparing two lists
// also checks the order of the search.
std::vector<std::string> Labels(const CKTRibbonElementArray& elements)
{
    std::vector<std::string> labels;
    for (const CKTBaseRibbonElement* element : elements) labels.emplace_back(element->GetText());
    return labels;
}

TEST(KTRibbonElementKeyTips, TheSizeIsTheWiderOfOAndTheKeysPlusScaledMargins)
{
    for (int dpi : {96, 144}) {
        RibbonHost host(dpi);
        CClientDC dc(&host.bar);
        const int scale = dpi / 48;  // 2 at 96 DPI, 3 at 144
        for (const char* keys : {"K", "WW", "0a"}) {
            CKTRibbonButton button(1, "Button");
            button.SetParentWnd(&host.bar);
            button.SetKeys(keys);
            // Keys narrower than the letter O are measured as if they were as wide as it, so a tip
            // does not become too small to read.
            const CSize letter = dc.GetTextExtent(CString("O")), text = dc.GetTextExtent(CString(keys));
            const CSize size = button.GetKeyTipSize(&dc);
            // The margins come to 10 pixels across and 2 down at 96 DPI, and to 15 and 3 at 144.
            EXPECT_EQ(size.cx - std::max(letter.cx, text.cx), 5 * scale) << dpi << " " << keys;
            EXPECT_EQ(size.cy - std::max(letter.cy, text.cy), scale) << dpi << " " << keys;
        }
        // Without keys the size is zero in both directions; the margins are not added to nothing.
        CKTRibbonButton none(1, "Button");
        none.SetParentWnd(&host.bar);
        EXPECT_EQ(none.GetKeyTipSize(&dc), CSize(0, 0)) << dpi;
    }
}

TEST(KTRibbonElementKeyTips, PopupItemsTakeTheLetterAfterASingleAmpersand)
{
    RibbonHost host;
    CClientDC dc(&host.bar);
    CKTRibbonPanelMenuBar popup;
    // A doubled ampersand stands for the character itself, so "Fish && Chips" gives no key, while
    // "Fish && &Chips" gives C. An ampersand at the end has no letter after it. The letter keeps
    // its case, keys set beforehand win over the label, and an element outside a popup takes
    // nothing from its label.
    const struct {
        const char* label;
        const char* keys;
        bool onPopup;
        const char* expected;
    } cases[] = {
        {"&Blue Theme", "", true, "B"},      {"B&lack Theme", "", true, "l"}, {"Fish && Chips", "", true, ""},
        {"Fish && &Chips", "", true, "C"},   {"Trailing&", "", true, ""},     {"&Blue Theme", "XY", true, "XY"},
        {"&Blue Theme", "", false, ""},
    };
    for (const auto& c : cases) {
        CKTRibbonButton button(1, c.label);
        button.SetParentWnd(&host.bar);
        button.SetKeys(c.keys);
        if (c.onPopup) button.SetParentMenuBar(&popup);
        // The letter is taken from the label while the size is worked out, so this call has to
        // come before the keys are read.
        const CSize size = button.GetKeyTipSize(&dc);
        EXPECT_STREQ(button.GetKeys(), c.expected) << c.label;
        EXPECT_EQ(size.cx > 0, *c.expected != '\0') << c.label;
    }
}

TEST(KTRibbonElementKeyTips, HiddenElementsGetNoneAndAMenuKeyTipAddsASecond)
{
    RibbonHost host;
    const AppRibbon app = BuildAppRibbon(host.bar);
    CKTRibbonPanel* tools = app.home->GetPanel(rf::kToolsPanel);
    auto* split = new CKTRibbonButton(4800, "Split");
    split->AddSubItem(new CKTRibbonButton(4801, "Item"));
    // The first key is for the button, the second for its menu, so this one element adds two
    // entries.
    split->SetKeys("s", "m");
    tools->Add(split);
    auto* hidden = new CKTRibbonButton(4802, "Hidden");
    hidden->m_bHiddenInNormalMode = TRUE;
    tools->Add(hidden);
    KTRibbonKeyTipArray tips;
    for (int i = 0; i < tools->GetElementCount(); ++i) tools->GetElement(i)->AddToKeyTips(tips);
    // The panel's first element gives one entry, the split button two and the hidden one none. The
    // test ends here if the count differs, since the lines below index into the array.
    ASSERT_EQ(tips.size(), 3u);
    EXPECT_EQ(tips[0].element, tools->GetElement(0));
    EXPECT_EQ(tips[1].element, split);
    EXPECT_FALSE(tips[1].forMenu);
    EXPECT_EQ(tips[2].element, split);
    EXPECT_TRUE(tips[2].forMenu);
}

TEST(KTRibbonElementSearch, ByTextWithoutRegardToCase)
{
    RibbonHost host;
    const AppRibbon app = BuildAppRibbon(host.bar);
    // The expected labels stand in the order in which the category is searched, and an empty list
    // means that nothing may be found.
    const struct {
        const char* text;
        std::vector<std::string> found;
    } cases[] = {
        {"input", {"Inputs", "Add Input", "Delete Input", "Configure Input"}},
        {"LOG", {"Log View", "Login", "Logout"}},
        {"processor", {"Start Processor", "Stop Processor"}},
        {"nothing", {}},
    };
    for (const auto& c : cases) {
        // A fresh array for each case, because a search adds to what the array already holds.
        CKTRibbonElementArray found;
        app.home->CollectByText(c.text, found);
        EXPECT_EQ(Labels(found), c.found) << c.text;
    }
}

TEST(KTRibbonElementSearch, ByKeywordsMatchingAnyOrAll)
{
    RibbonHost host;
    const AppRibbon app = BuildAppRibbon(host.bar);
    // The two extra buttons have two words each, which the cases with several keywords need in
    // order to tell two matching words from one.
    CKTRibbonPanel* extra = app.home->AddPanel("Extra", nullptr);
    extra->Add(new CKTRibbonButton(4900, "Inputs Input"));
    extra->Add(new CKTRibbonButton(4901, "Output Input"));
    // A keyword has to begin a word of the label. With "in" and "out" all required, "Inputs Input"
    // fails, since neither of its words begins with "out". With "in" and "inp" the single word
    // "Input" satisfies both, so "Add Input" is found.
    const struct {
        const char* name;
        std::vector<CString> keywords;
        BOOL matchAll;
        std::vector<std::string> found;
    } cases[] = {
        {"a word's beginning", {"add"}, FALSE, {"Add Input"}},
        {"any of two", {"out", "log"}, FALSE, {"Outputs", "Log View", "Login", "Logout", "Output Input"}},
        {"all of two, in any order", {"input", "out"}, TRUE, {"Output Input"}},
        {"one keyword beginning two words is not two", {"in", "out"}, TRUE, {"Output Input"}},
        {"all of two beginning one word each", {"in", "inp"}, TRUE,
         {"Inputs", "Add Input", "Delete Input", "Configure Input", "Inputs Input", "Output Input"}},
        {"inside a word does not count", {"put"}, FALSE, {}},
        {"upper case", {"START"}, FALSE, {"Start Processor"}},
    };
    for (const auto& c : cases) {
        CKTRibbonElementArray found;
        // The limit of 100 is far above the number of matches, so the walk runs to its end and
        // returns FALSE; TRUE is the answer when the limit stops it.
        EXPECT_FALSE(app.home->CollectByKeywords(c.keywords, found, 100, FALSE, c.matchAll)) << c.name;
        EXPECT_EQ(Labels(found), c.found) << c.name;
    }
}

// Makes the base class's matching function public under this name, so it can be tried on plain
// texts without building an element or a ribbon.
struct KeywordMatch : CKTBaseRibbonElement {
    using CKTBaseRibbonElement::TextMatchesKeywords;
};

// Letters beyond ASCII match without regard to case as well.
TEST(KTRibbonElementSearch, KeywordsMatchLettersBeyondAsciiInEitherCase)
{
    // The literals are split after the escapes because a hexadecimal escape takes in every hex
    // digit that follows, and the letters d and e are such digits.
    const struct {
        const char* text;
        const char* keyword;
        bool found;
    } rows[] = {
        {"\xC3\x89" "dition", "\xC3\xA9" "d", true},    // "Édition" by "éd"
        {"\xC3\xA9" "dition", "\xC3\x89" "D", true},    // "édition" by "ÉD"
        {"Stra\xC3\x9F" "e", "STRA\xC3\x9F", true},     // sharp s stays itself
        {"\xC3\x89" "dition", "ed", false},               // an accent is not dropped
    };
    for (const auto& row : rows)
        EXPECT_EQ(KeywordMatch::TextMatchesKeywords(row.text, {CString(row.keyword)}, FALSE) != FALSE, row.found)
            << row.text << " / " << row.keyword;
}

TEST(KTRibbonElementSearch, TheWalkStopsAtMaxAndDescriptionsAddNoDuplicates)
{
    RibbonHost host;
    const AppRibbon app = BuildAppRibbon(host.bar);
    CKTRibbonElementArray found;
    // More labels than these begin a word with "in", but the walk ends as soon as two are found
    // and reports that with TRUE.
    EXPECT_TRUE(app.home->CollectByKeywords({"in"}, found, 2, FALSE, FALSE));
    EXPECT_EQ(Labels(found), std::vector<std::string>({"Inputs", "Add Input"}));

    CKTBaseRibbonElement* start = app.home->FindElementByID(rf::kStartProcessor);
    CKTBaseRibbonElement* stop = app.home->FindElementByID(rf::kStopProcessor);
    start->SetDescription("Begins processing all inputs");
    stop->SetDescription("Ends processing");
    found.clear();
    app.home->CollectByKeywords({"start"}, found, 100, FALSE, FALSE);
    // The array is deliberately not cleared between the two searches. With descriptions included,
    // both buttons match "processing", but "Start Processor" is already there from the first
    // search and must not be added again.
    app.home->CollectByKeywords({"processing"}, found, 100, TRUE, FALSE);
    EXPECT_EQ(Labels(found), std::vector<std::string>({"Start Processor", "Stop Processor"}));
}

// A button whose own texts do not match is found once through its sub-items
// (the button, not the item); a button with a popup dialog is never found.
// The search by text reaches the sub-items themselves.
TEST(KTRibbonElementSearch, AButtonIsFoundThroughItsFirstMatchingSubItem)
{
    RibbonHost host;
    const AppRibbon app = BuildAppRibbon(host.bar);
    CKTRibbonPanel* extra = app.home->AddPanel("Extra", nullptr);
    auto* themes = new CKTRibbonButton(4910, "Themes");
    themes->AddSubItem(new CKTRibbonButton(4911, "Blue Steel"));
    themes->AddSubItem(new CKTRibbonButton(4912, "Blue Night"));
    auto* colours = new CKTRibbonButton(4913, "Colours");
    colours->AddSubItem(new CKTRibbonButton(4914, "Blue Sky"));
    // A template number other than 0 gives the button a popup dialog. That alone keeps it out of
    // the keyword search, even though its own label matches "colours".
    colours->m_nPopupDialogTemplate = 1;
    extra->Add(themes);
    extra->Add(colours);
    const struct {
        const char* name;
        std::vector<CString> keywords;
        std::vector<std::string> found;
    } cases[] = {
        {"two matching items add the button once", {"blue"}, {"Themes"}},
        {"one matching item", {"night"}, {"Themes"}},
        {"the button's own label", {"themes"}, {"Themes"}},
        {"a button with a popup dialog", {"colours"}, {}},
    };
    for (const auto& c : cases) {
        CKTRibbonElementArray found;
        app.home->CollectByKeywords(c.keywords, found, 100, FALSE, FALSE);
        EXPECT_EQ(Labels(found), c.found) << c.name;
    }
    // The search by text returns the items instead of their buttons, and it also goes into the
    // button with the popup dialog, so "Blue Sky" appears here.
    CKTRibbonElementArray byText;
    app.home->CollectByText("blue", byText);
    EXPECT_EQ(Labels(byText), std::vector<std::string>({"Blue Steel", "Blue Night", "Blue Sky"}));
}

TEST(KTRibbonElementSearch, DisabledCommandsAreLeftOutByTheBarsOption)
{
    RibbonHost host;
    const AppRibbon app = BuildAppRibbon(host.bar);
    app.home->FindElementByID(rf::kDeleteInput)->m_bIsDisabled = TRUE;
    // Both rounds search the same ribbon with the same disabled command, so the option alone
    // decides: 0 still finds it, 1 leaves it out.
    for (int option : {0, 1}) {
        host.bar.m_searchOptions[0] = option;
        CKTRibbonElementArray found;
        app.home->CollectByKeywords({"delete"}, found, 100, FALSE, FALSE);
        EXPECT_EQ(found.size(), option == 0 ? 1u : 0u) << option;
    }
}

TEST(KTRibbonElementAccessibility, RecordsByKind)
{
    RibbonHost host;
    const AppRibbon app = BuildAppRibbon(host.bar);
    // The category's key becomes the middle part of the key description of its elements: "Alt, c,
    // k" for the button whose own key is set to "k" below.
    app.home->SetKeys("c");
    CKTBaseRibbonElement* add = app.home->FindElementByID(rf::kAddInput);
    add->SetKeys("k");
    add->SetRect(CRect(10, 20, 60, 40));
    CKTBaseRibbonElement* inputs = app.home->FindElementByID(rf::kInputsPane);
    inputs->SetRect(CRect(0, 0, 50, 20));
    inputs->m_bIsChecked = TRUE;
    inputs->m_bIsDisabled = TRUE;
    CKTBaseRibbonElement* separator = app.home->GetPanel(rf::kInputsPanel)->GetElement(3);
    // The elements' rectangles are in the bar's client coordinates but are reported in screen
    // coordinates, so the expected ones are moved by where the bar's origin lies on the screen.
    const CPoint origin = [&host] {
        CPoint point(0, 0);
        host.bar.ClientToScreen(&point);
        return point;
    }();
    // States are compared as whole masks. The check box has the 0x100000 of the button and adds
    // 0x10 and 1 for being checked and disabled, as set above.
    const struct {
        const char* name;
        CKTBaseRibbonElement* element;
        const char* accName;
        int role, state;
        const char* keys;
        CRect location;
    } cases[] = {
        {"button", add, "Add Input", 43, 0x100000, "Alt, c, k", Shifted(CRect(10, 20, 60, 40), origin)},
        {"checked, disabled check box", inputs, "Inputs", 44, 0x100000 | 0x10 | 1, "Alt, c, 1",
         Shifted(CRect(0, 0, 50, 20), origin)},
        {"separator without room", separator, "Separator", 21, 0x8000, "", CRect()},
    };
    for (const auto& c : cases) {
        CKTAccessibilityData data;
        c.element->FillAccessibilityData(&host.bar, data);
        EXPECT_STREQ(data.m_strAccName, c.accName) << c.name;
        EXPECT_EQ(data.m_nAccRole, c.role) << c.name;
        EXPECT_EQ(data.m_bAccState, c.state) << c.name;
        EXPECT_STREQ(data.m_strAccKeys, c.keys) << c.name;
        // The separator has no rectangle to compare, so for it only the name, role, state and keys
        // are checked.
        if (!c.location.IsRectEmpty()) {
            EXPECT_EQ(data.m_rectAccLocation, c.location) << c.name;
        }
    }
}

}  // namespace

namespace {

TEST(KTRibbonElementAccessibility, ScreenLocationsAndBadChildVariants)
{
    RibbonHost host;
    CKTRibbonButton button(1, "Button");
    button.SetParentWnd(&host.bar);
    button.SetRect(CRect(10, 20, 60, 42));
    CPoint origin(0, 0);
    host.bar.ClientToScreen(&origin);
    long left = 0, top = 0, width = 0, height = 0;
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    ASSERT_EQ(button.accLocation(&left, &top, &width, &height, self), S_OK);
    // The call returns a width and a height, not a right and a bottom edge, so the rectangle is
    // put together again before the comparison: 50 by 22 pixels, moved to the bar's place on the
    // screen.
    EXPECT_EQ(CRect(left, top, left + width, top + height), CRect(origin.x + 10, origin.y + 20, origin.x + 60, origin.y + 42));
    EXPECT_EQ(button.accLocation(nullptr, &top, &width, &height, self), E_INVALIDARG);
    // A variant holding a string names no child. The location call answers it with S_FALSE, as it
    // does for an element without a rectangle, while the default action treats it as a bad
    // argument.
    VARIANT text;
    text.vt = VT_BSTR;
    text.bstrVal = nullptr;
    EXPECT_EQ(button.accLocation(&left, &top, &width, &height, text), S_FALSE);
    button.SetRect(CRect());
    EXPECT_EQ(button.accLocation(&left, &top, &width, &height, self), S_FALSE);
    VARIANT hit;
    // The element has an empty rectangle by now and still names itself, so this answer does not
    // depend on the point lying inside it.
    EXPECT_EQ(button.accHitTest(0, 0, &hit), S_OK);
    EXPECT_EQ(hit.vt, VT_I4);
    EXPECT_EQ(hit.lVal, CHILDID_SELF);
    EXPECT_EQ(button.accHitTest(0, 0, nullptr), E_INVALIDARG);
    EXPECT_EQ(button.accDoDefaultAction(text), E_INVALIDARG);
}

}  // namespace

namespace {

TEST(KTRibbonElementKeyTips, KeyTipRectanglesByPlacement)
{
    RibbonHost host;
    const AppRibbon app = BuildAppRibbon(host.bar);
    CClientDC dc(&host.bar);
    auto* add = dynamic_cast<CKTRibbonButton*>(app.home->FindElementByID(rf::kAddInput));
    // The key has to be set before the size is measured, since without keys the size would be zero
    // and the expected positions wrong.
    add->SetKeys("A");
    add->SetRect(CRect(100, 10, 180, 32));
    const CSize size = add->GetKeyTipSize(&dc);
    // The rectangle spans 100 to 180 across and 10 to 32 down, so its middle is at 140 and 21.
    // Taking off half the tip's width centres the tip across the element, while 21 is used
    // directly as its top.
    const int centreX = 140 - size.cx / 2, centreY = 21;
    // In a panel row the tip starts 10 pixels in from the left edge, at 110. On a large button it
    // lies half over the bottom edge at 32, and for the menu part half over the right edge at 180.
    // The tab row puts it 2 pixels lower than the toolbar does.
    const struct {
        const char* name;
        int placement;
        BOOL large, tabRow, forMenu;
        CPoint at;
    } cases[] = {
        {"in a panel row", 0, FALSE, FALSE, FALSE, {110, centreY}},
        {"large", 0, TRUE, FALSE, FALSE, {centreX, 32 - size.cy / 2}},
        {"on the quick access toolbar", 1, FALSE, FALSE, FALSE, {centreX, centreY}},
        {"menu part", 0, FALSE, FALSE, TRUE, {180 - size.cx / 2, centreY}},
        {"tab row", 1, FALSE, TRUE, FALSE, {centreX, centreY + 2}},
    };
    for (const auto& c : cases) {
        // All three fields are set for every case, so a large or tab row setting does not carry
        // over into the next one.
        add->m_nPlacement = c.placement;
        add->m_bIsLarge = c.large;
        add->m_bTabElement = c.tabRow;
        EXPECT_EQ(add->GetKeyTipRect(&dc, c.forMenu), CRect(c.at, size)) << c.name;
    }
    add->SetRect(CRect());
    EXPECT_TRUE(add->GetKeyTipRect(&dc, FALSE).IsRectEmpty());
    // A tab's key tip is its category's, centred under the name.
    CKTRibbonTab* tab = app.home->GetTab();
    // The tab spans 40 to 100, so its middle, and that of the tip, is (40 + 100) / 2 = 70.
    tab->SetRect(CRect(40, 0, 100, 24));
    const CRect tip = tab->GetKeyTipRect(&dc, FALSE);
    ASSERT_FALSE(tip.IsRectEmpty());
    EXPECT_EQ(tip.CenterPoint().x, 70);
}

}  // namespace

namespace {

TEST(KTRibbonElementSearch, BySimplifiedClass)
{
    RibbonHost host;
    // A button is taken when its style equals the kind asked for, and style 1 is also taken for
    // kind 0. The remaining pairs, 2 for 1, 3 for 2 and 1 for 3, are refused and must leave the
    // array empty.
    const struct {
        int style, kind;
        bool taken;
    } cases[] = {{0, 0, true},  {1, 0, true},  {1, 1, true},  {2, 1, false}, {2, 2, true},
                 {3, 2, false}, {3, 3, true},  {1, 3, false}};
    for (const auto& c : cases) {
        CKTRibbonButton button(1, "Button");
        button.SetParentWnd(&host.bar);
        button.m_nSimplifiedStyle = c.style;
        CKTRibbonElementArray found;
        EXPECT_EQ(button.CollectBySimplifiedClass(found, c.kind) != FALSE, c.taken) << c.style << " " << c.kind;
        EXPECT_EQ(found.size(), c.taken ? 1u : 0u) << c.style << " " << c.kind;
    }
    // A hidden element is never taken.
    CKTRibbonButton hidden(1, "Hidden");
    hidden.SetParentWnd(&host.bar);
    hidden.m_bHiddenInNormalMode = TRUE;
    CKTRibbonElementArray found;
    EXPECT_FALSE(hidden.CollectBySimplifiedClass(found, 2));
}

}  // namespace
