// Ribbons built from descriptions on a frame: what each kind of record
// becomes, the records that are skipped or changed on the way, the bar's
// own settings, and a description that cannot be read leaving the bar as
// it was.
#include <gtest/gtest.h>

#include <afx.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "tests/toolkit/ribbon/StatusBarHost.h"
#include "toolkit/frames/workspace/KTWinApp.h"
#include "toolkit/ribbon/backstage/KTRibbonBackstageViewPanel.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonConstructor.h"
#include "toolkit/ribbon/KTRibbonMainButton.h"
#include "toolkit/ribbon/KTRibbonMainPanel.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonQuickAccessToolbar.h"
#include "toolkit/ribbon/KTRibbonSeparator.h"
#include "toolkit/ribbon/KTRibbonStatusBar.h"
#include "toolkit/ribbon/customize/KTRibbonCustomizationData.h"
#include "toolkit/ribbon/description/KTRibbonInfoLoader.h"
#include "toolkit/ribbon/elements/KTRibbonColorButton.h"
#include "toolkit/ribbon/elements/KTRibbonComboBox.h"
#include "toolkit/ribbon/elements/KTRibbonEdit.h"
#include "toolkit/ribbon/elements/KTRibbonUndoButton.h"
#include "toolkit/ribbon/elements/KTRibbonUndoLabel.h"

namespace ribbon_constructor_test {
namespace {

namespace rf = ribbon_fixture;
using rf::RibbonFrameHost;

// Puts together small descriptions as text, loads them into a ribbon bar or a status bar and
// checks the live objects that result. The text helpers nest: element records go into a panel, the
// panel into a category, and that into the whole document. BuiltRibbon takes the finished text
// through loading, window creation and layout, and its lookups then reach the first category.
// Tests that must prepare the bar beforehand, or use another constructor, set up the host
// themselves. Where a record is expected to be dropped or overruled, the text asks for the
// opposite of the expected result.
std::string Document(const std::string& bar, const std::string& statusBar = "")
{
    // The parts are inserted without escaping. An empty statusBar leaves out the whole STATUS_BAR
    // record instead of writing an empty one. The stamp 77 is read back in the test of the bar's
    // settings.
    return "<DAVI_RIBBON><HEADER><VERSION>1</VERSION><VERSION_STAMP>77</VERSION_STAMP></HEADER>"
           "<RIBBON_BAR><ELEMENT_NAME>RibbonBar</ELEMENT_NAME>" +
           bar + "</RIBBON_BAR>" +
           (statusBar.empty() ? "" : "<STATUS_BAR><ELEMENT_NAME>StatusBar</ELEMENT_NAME>" + statusBar + "</STATUS_BAR>") +
           "</DAVI_RIBBON>";
}

// The kind becomes the record's element name. The extra text lands inside the record after its id,
// so it may hold settings, a nested ELEMENTS list or both. Ids are written in decimal: 0xE130 goes
// in as 57648.
std::string Element(const std::string& kind, int id, const std::string& more = "")
{
    return "<ELEMENT><ELEMENT_NAME>" + kind + "</ELEMENT_NAME><ID><VALUE>" + std::to_string(id) + "</VALUE></ID>" +
           more + "</ELEMENT>";
}

// One category "Tab" with one panel "Group" of the elements.
std::string OnePanel(const std::string& elements, const std::string& categoryMore = "")
{
    // The extra text is placed after the panels but still inside the category, so an ELEMENTS list
    // given there belongs to the category itself and not to the panel.
    return "<CATEGORIES><CATEGORY><ELEMENT_NAME>Category</ELEMENT_NAME><NAME>Tab</NAME><PANELS><PANEL>"
           "<ELEMENT_NAME>Panel</ELEMENT_NAME><NAME>Group</NAME><ELEMENTS>" +
           elements + "</ELEMENTS></PANEL></PANELS>" + categoryMore + "</CATEGORY></CATEGORIES>";
}

// A bar built from the text on the frame, without a ribbon of its own before.
struct BuiltRibbon {
    // The result of loading is stored and not asserted, because a fatal gtest assertion cannot be
    // used in a constructor. The window is created even when loading failed, so a test has to
    // check loaded before it looks at the ribbon.
    explicit BuiltRibbon(const std::string& text, BOOL withAppButton = FALSE) : host(96, 900, 500, FALSE)
    {
        host.bar = std::make_unique<CKTRibbonBar>(TRUE);
        // The button has to be on the bar before the description is loaded; only then can a test
        // see whether loading keeps it.
        if (withAppButton) host.bar->SetApplicationButton(&host.mainButton, CSize(45, 45));
        loaded = host.bar->LoadFromBuffer(text.c_str());
        host.bar->CreateBar(host.frame, rf::kMainRibbonStyle, rf::kMainRibbonId);
        host.frame->RecalcLayout();
        RibbonFrameHost::Pump();
    }
    // This and Find go straight to category 0 without a check, so they need a loaded description
    // with at least one category, and this one also a panel in it.
    CKTRibbonPanel* Panel() const { return host.bar->GetCategory(0)->GetPanel(0); }
    CKTBaseRibbonElement* Find(UINT id) const { return host.bar->GetCategory(0)->FindElementByID(id); }
    // Holds the bar, so pointers got from Panel or Find must not be used after the BuiltRibbon is
    // gone.
    RibbonFrameHost host;
    BOOL loaded = FALSE;
};

// Each row gives the records and a check on the ribbon made from them. The checks are functions of
// their own, so a fatal assertion ends just that row's check and the loop goes on with the next
// row.
TEST(KTRibbonConstructor, EachRecordBecomesItsElementWithTheRecordsSettings)
{
    const struct {
        const char* name;
        std::string elements;
        std::function<void(const BuiltRibbon&)> check;
    } cases[] = {
        {"a menu-mode command has no small image and no sub-items",
         Element("Button_Command", 101,
                 "<TEXT>Cmd</TEXT><INDEX_SMALL>3</INDEX_SMALL><MENU_MODE>TRUE</MENU_MODE><ELEMENTS>" +
                     Element("Button", 102) + "</ELEMENTS>"),
         [](const BuiltRibbon& r) {
             auto* button = dynamic_cast<CKTRibbonButton*>(r.Find(101));
             ASSERT_NE(button, nullptr);
             // The record asks for small image 3 and a sub-item 102; menu mode drops both, and -1
             // stands for no image.
             EXPECT_EQ(button->m_nSmallImageIndex, -1);
             EXPECT_TRUE(button->GetSubItems().empty());
             EXPECT_EQ(button->GetText(), CString("Cmd"));
         }},
        {"an undo list makes none of its sub-items",
         Element("Button_Undo", 103, "<ELEMENTS>" + Element("Button", 104) + "</ELEMENTS>"),
         [](const BuiltRibbon& r) {
             auto* undo = dynamic_cast<CKTRibbonUndoButton*>(r.Find(103));
             ASSERT_NE(undo, nullptr);
             // Button 104 is not made. The size is asserted before the first entry is read, so an
             // empty list ends the check instead of being indexed.
             ASSERT_EQ(undo->GetSubItems().size(), 1u) << "only its own label";
             EXPECT_NE(dynamic_cast<CKTRibbonUndoLabel*>(undo->GetSubItems()[0]), nullptr);
         }},
        {"a gallery's sub-items all go above it",
         Element("Button_Palette", 105,
                 "<PALETTE_TOP>TRUE</PALETTE_TOP><ELEMENTS>" + Element("Button", 106, "<PALETTE_TOP>FALSE</PALETTE_TOP>") +
                     Element("Button", 107) + "</ELEMENTS>"),
         [](const BuiltRibbon& r) {
             auto* gallery = dynamic_cast<CKTRibbonPaletteButton*>(r.Find(105));
             ASSERT_NE(gallery, nullptr);
             ASSERT_EQ(gallery->GetSubItems().size(), 2u);
             // The gallery's own setting decides: 106 asks for FALSE and 107 says nothing, yet
             // both carry the flag.
             for (CKTBaseRibbonElement* item : gallery->GetSubItems()) EXPECT_TRUE(item->m_bExtraFlag);
         }},
        {"a gallery's sub-items all go below it",
         Element("Button_Palette", 108,
                 "<ELEMENTS>" + Element("Button", 109, "<PALETTE_TOP>TRUE</PALETTE_TOP>") + "</ELEMENTS>"),
         [](const BuiltRibbon& r) {
             auto* gallery = dynamic_cast<CKTRibbonPaletteButton*>(r.Find(108));
             ASSERT_NE(gallery, nullptr);
             ASSERT_EQ(gallery->GetSubItems().size(), 1u);
             // The reverse of the case before: 109 asks for TRUE, but the gallery has no
             // PALETTE_TOP, so the flag stays off.
             EXPECT_FALSE(gallery->GetSubItems()[0]->m_bExtraFlag);
         }},
        {"an edit with spin buttons and no value shows its minimum",
         Element("Edit", 110, "<SPIN_BUTTONS>TRUE</SPIN_BUTTONS><MIN>-5</MIN><MAX>50</MAX>"),
         [](const BuiltRibbon& r) {
             auto* edit = dynamic_cast<CKTRibbonEdit*>(r.Find(110));
             ASSERT_NE(edit, nullptr);
             // The range is -5 to 50 and there is no VALUE, so the text is the lower limit and
             // neither empty nor 0.
             EXPECT_EQ(edit->GetEditText(), CString("-5"));
             EXPECT_TRUE(edit->HasSpinButtons());
         }},
        {"search mode applies no spin buttons",
         Element("Edit", 111,
                 "<SEARCH_MODE>TRUE</SEARCH_MODE><SEARCH_PROMPT>Find</SEARCH_PROMPT><SPIN_BUTTONS>TRUE</SPIN_BUTTONS>"
                 "<VALUE>x</VALUE>"),
         [](const BuiltRibbon& r) {
             auto* edit = dynamic_cast<CKTRibbonEdit*>(r.Find(111));
             ASSERT_NE(edit, nullptr);
             // The record asks for both search mode and spin buttons, and search mode wins. Its
             // VALUE still applies.
             EXPECT_FALSE(edit->HasSpinButtons());
             EXPECT_TRUE(edit->IsSearchMode());
             EXPECT_EQ(edit->GetEditText(), CString("x"));
         }},
        {"a calculator-mode combo box gets no items",
         Element("ComboBox", 112,
                 "<CALCULATOR_MODE>TRUE</CALCULATOR_MODE><ITEMS><ITEM>one</ITEM><ITEM>two</ITEM></ITEMS>"),
         [](const BuiltRibbon& r) {
             auto* combo = dynamic_cast<CKTRibbonComboBox*>(r.Find(112));
             ASSERT_NE(combo, nullptr);
             EXPECT_TRUE(combo->IsCalculatorMode());
             // Two items are listed and none arrives. The next case gives the same two items
             // without the mode and expects both, so the mode alone makes the difference.
             EXPECT_EQ(combo->GetCount(), 0);
         }},
        {"a combo box gets its items",
         Element("ComboBox", 113, "<ITEMS><ITEM>one</ITEM><ITEM>two</ITEM></ITEMS>"),
         [](const BuiltRibbon& r) {
             auto* combo = dynamic_cast<CKTRibbonComboBox*>(r.Find(113));
             ASSERT_NE(combo, nullptr);
             EXPECT_EQ(combo->GetCount(), 2);
         }},
        {"a menu button with a window-list command is marked",
         Element("Button", 114, "<ELEMENTS>" + Element("Button", 0xE130) + "</ELEMENTS>") +
             Element("Button", 115, "<ELEMENTS>" + Element("Button", 0xE140) + "</ELEMENTS>"),
         [](const BuiltRibbon& r) {
             auto* marked = dynamic_cast<CKTRibbonButton*>(r.Find(114));
             auto* plain = dynamic_cast<CKTRibbonButton*>(r.Find(115));
             ASSERT_NE(marked, nullptr);
             ASSERT_NE(plain, nullptr);
             // The two buttons differ, apart from their own ids, just in the id of their sub-item:
             // 0xE130 sets the mark and 0xE140 does not. Having a sub-item is therefore not
             // enough.
             EXPECT_TRUE(marked->HasWindowCommands());
             EXPECT_FALSE(plain->HasWindowCommands());
         }},
        {"a colour gallery takes its items and fixed groups",
         Element("Button_Color", 116,
                 "<BUTTON_MODE>FALSE</BUTTON_MODE><COLOR>255</COLOR><AUTOMATIC_BTN_LABEL>Auto</AUTOMATIC_BTN_LABEL>"),
         [](const BuiltRibbon& r) {
             auto* color = dynamic_cast<CKTRibbonColorButton*>(r.Find(116));
             ASSERT_NE(color, nullptr);
             // As a COLORREF the red part is the lowest byte, so 255 is pure red.
             EXPECT_EQ(color->GetColor(), COLORREF(255));
             // The record lists no colours, so these 20 items do not come from the text.
             EXPECT_EQ(color->GetItemCount(), 20) << "one group of the main colours";
         }},
    };
    for (const auto& c : cases) {
        // The assertions sit inside the row's function, so without the trace a failure would not
        // say which description was in use.
        SCOPED_TRACE(c.name);
        BuiltRibbon ribbon(Document(OnePanel(c.elements)));
        ASSERT_TRUE(ribbon.loaded);
        c.check(ribbon);
    }
}

// A toolkit application whose workspace has a special command.
class WorkspaceApp : public CWinApp, public CKTWinApp {
public:
    // Constructing a CWinApp makes it the module's current application, so creating the object is
    // enough for code that asks for the application to find it. The special command is set here,
    // before a ribbon is built.
    explicit WorkspaceApp(UINT special) : CWinApp("Marlevo") { SetSpecialCommandId(special); }
    // The recent-file overrides report an empty list; the test depends on the special command
    // alone.
    int GetRecentFileCount() const override { return 0; }
    CString GetRecentFilePath(int) const override { return CString(); }
    BOOL GetRecentFileDisplayName(CString&, int, LPCSTR, int, BOOL) const override { return FALSE; }
};

// A menu holding the workspace's special command is marked as such, as a
// loaded menu would be; without a workspace application no id marks it.
TEST(KTRibbonConstructor, AMenuWithTheWorkspacesSpecialCommandIsMarked)
{
    constexpr UINT kSpecial = 0x8100;
    // The second menu holds the next id, 0x8101, so the test also shows that a neighbouring id
    // does not set the mark.
    const std::string elements = Element("Button", 120, "<ELEMENTS>" + Element("Button", kSpecial) + "</ELEMENTS>") +
                                 Element("Button", 121, "<ELEMENTS>" + Element("Button", kSpecial + 1) + "</ELEMENTS>");
    const struct {
        const char* name;
        bool workspaceApp;
        bool marked;
    } cases[] = {{"a workspace application", true, true}, {"a plain application", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the ribbon, so the application exists while the ribbon is built and is
        // destroyed after it. The plain case creates no application here.
        std::unique_ptr<WorkspaceApp> app = c.workspaceApp ? std::make_unique<WorkspaceApp>(kSpecial) : nullptr;
        BuiltRibbon ribbon(Document(OnePanel(elements)));
        ASSERT_TRUE(ribbon.loaded);
        auto* holder = dynamic_cast<CKTRibbonButton*>(ribbon.Find(120));
        auto* other = dynamic_cast<CKTRibbonButton*>(ribbon.Find(121));
        ASSERT_NE(holder, nullptr);
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(bool(holder->m_bHasWorkspaceCommand), c.marked);
        // Expected in both cases: the neighbouring id never counts, with or without the workspace
        // application.
        EXPECT_FALSE(other->m_bHasWorkspaceCommand);
        // The workspace mark and the window-command mark are separate; setting the first must not
        // set the second.
        EXPECT_FALSE(holder->HasWindowCommands());
    }
}

TEST(KTRibbonConstructor, TheApplicationButtonIsKeptOrMade)
{
    {
        SCOPED_TRACE("no BUTTON_MAIN keeps the bar's button");
        // TRUE puts the host's own button on the bar before loading. The pointers are compared, so
        // an equal but newly made button would fail.
        BuiltRibbon ribbon(Document(OnePanel("")), TRUE);
        ASSERT_TRUE(ribbon.loaded);
        EXPECT_EQ(ribbon.host.bar->GetApplicationButton(), &ribbon.host.mainButton);
    }
    {
        SCOPED_TRACE("a bar without one gets a new 45 x 45 button");
        // Here the bar has no application button when loading starts, so the one found afterwards
        // can only come from the BUTTON_MAIN record.
        BuiltRibbon ribbon(Document("<BUTTON_MAIN><ELEMENT_NAME>Button_Main</ELEMENT_NAME><TEXT_SCENIC>File"
                                    "</TEXT_SCENIC></BUTTON_MAIN>" +
                                    OnePanel("")));
        ASSERT_TRUE(ribbon.loaded);
        auto* button = dynamic_cast<CKTRibbonMainButton*>(ribbon.host.bar->GetApplicationButton());
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(ribbon.host.bar->GetApplicationImageSize(), CSize(45, 45));
        EXPECT_EQ(button->GetScenicText(), CString("File"));
    }
}

TEST(KTRibbonConstructor, BackstageListsKeepOnlyCommandsAndSeparators)
{
    // Of the four upper records, 201 and the separator stay while 202 and the group are dropped;
    // of the two lower ones, 203 stays and 204 is dropped.
    BuiltRibbon ribbon(Document("<ENABLE_BACKSTAGEMODE>TRUE</ENABLE_BACKSTAGEMODE><CATEGORY_BACKSTAGE>"
                                "<ELEMENT_NAME>Category_Backstage</ELEMENT_NAME><NAME>File</NAME><ELEMENTS>" +
                                Element("Button_Command", 201) + Element("Button", 202) + Element("Separator", 0) +
                                Element("Group", 0) + "</ELEMENTS><ELEMENTS_BOTTOM>" + Element("Button_Command", 203) +
                                Element("Label", 204) + "</ELEMENTS_BOTTOM></CATEGORY_BACKSTAGE>" + OnePanel("")));
    ASSERT_TRUE(ribbon.loaded);
    CKTRibbonCategory* backstage = ribbon.host.bar->GetBackstageCategory();
    ASSERT_NE(backstage, nullptr);
    // Asserted before the pointer is used in the next line; the same goes for 203 below.
    ASSERT_NE(backstage->FindElementByID(201), nullptr);
    EXPECT_TRUE(backstage->FindElementByID(201)->IsInBackstageView());
    ASSERT_NE(backstage->FindElementByID(203), nullptr);
    EXPECT_TRUE(backstage->FindElementByID(203)->IsInBackstageView());
    EXPECT_EQ(backstage->FindElementByID(202), nullptr);
    EXPECT_EQ(backstage->FindElementByID(204), nullptr);
    auto* panel = dynamic_cast<CKTRibbonMainPanel*>(backstage->GetPanel(0));
    ASSERT_NE(panel, nullptr);
    // The total includes the bottom part: 201 and the separator above plus 203 below make 3, and
    // the bottom count of 1 is for 203 alone.
    EXPECT_EQ(panel->GetElementCount(), 3) << "command, separator, bottom command";
    EXPECT_EQ(panel->GetBottomCount(), 1);
}

TEST(KTRibbonConstructor, TheQuickAccessDefaultStateIsKeptEmptiedOrFilled)
{
    const struct {
        const char* name;
        std::string qat;
        std::vector<UINT> ids;
    } cases[] = {
        {"no items, not always made: kept", "<QAT_ELEMENTS><ELEMENT_NAME>QAT</ELEMENT_NAME></QAT_ELEMENTS>", {7, 8}},
        {"no items, always made: emptied",
         "<QAT_ELEMENTS><ELEMENT_NAME>QAT</ELEMENT_NAME><QAT_ALWAYS_CREATE>TRUE</QAT_ALWAYS_CREATE></QAT_ELEMENTS>",
         {}},
        {"items", "<QAT_ELEMENTS><ELEMENT_NAME>QAT</ELEMENT_NAME><ITEMS><ITEM><ID><VALUE>100</VALUE></ID></ITEM>"
                  "<ITEM><ID><VALUE>101</VALUE></ID><VISIBLE>FALSE</VISIBLE></ITEM></ITEMS></QAT_ELEMENTS>",
         {100, 101}},
    };
    for (const auto& c : cases) {
        RibbonFrameHost host(96, 900, 500, FALSE);
        host.bar = std::make_unique<CKTRibbonBar>(TRUE);
        // Commands 7 and 8 are on the bar before loading, so keeping, emptying and replacing the
        // state give three different results: 7 and 8, nothing, or 100 and 101.
        CKTRibbonQATDefaultState before;
        before.AddCommand(7);
        before.AddCommand(8);
        host.bar->SetQuickAccessDefaultState(before);
        ASSERT_TRUE(host.bar->LoadFromBuffer(Document(c.qat + OnePanel("")).c_str())) << c.name;
        // The ids are compared in order and regardless of visibility: 101 is listed although its
        // record says VISIBLE is FALSE. The state is read right after loading, so no window is
        // created.
        EXPECT_EQ(host.bar->GetQuickAccessToolbar()->GetDefaultState().m_ids, c.ids) << c.name;
    }
}

TEST(KTRibbonConstructor, ACategorysOwnElementsGoToTheCategory)
{
    // 301 goes into the panel and 302 into the category's own list, so one ribbon shows both
    // places.
    BuiltRibbon ribbon(Document(OnePanel(Element("Button", 301), "<ELEMENTS>" + Element("Button", 302) + "</ELEMENTS>")));
    ASSERT_TRUE(ribbon.loaded);
    CKTRibbonCategory* category = ribbon.host.bar->GetCategory(0);
    EXPECT_NE(category->FindElementByID(302), nullptr);
    // With TRUE as the second argument the search passes over 302 but still finds 301 below, which
    // shows that this search works and that 302 is missing because of where it is kept.
    EXPECT_EQ(category->FindElementByID(302, TRUE), nullptr) << "hidden, in no panel";
    EXPECT_NE(category->FindElementByID(301, TRUE), nullptr);
}

// A button the derived constructor makes with icons keeps them.
class IconConstructor : public CKTRibbonConstructor {
public:
    using CKTRibbonConstructor::CKTRibbonConstructor;
    // Only records named exactly Button are handled here. Others, Button_Command among them, go to
    // the base class, which gives the test an ordinary button to compare with.
    CKTBaseRibbonElement* CreateElement(const XElement& info) const override
    {
        if (info.GetElementName() != "Button") return CKTRibbonConstructor::CreateElement(info);
        CKTToolBarImages strip;
        // The cell size is given before the strip is loaded; the first 16 x 16 image then becomes
        // the button's icon.
        strip.SetImageSize(CSize(16, 16));
        strip.LoadById(kHomeStrip16);
        // The id 0 and the empty text are only starting values. ConstructElement applies the
        // record afterwards, which is how the button can later be found as 401. Without that call
        // it would keep the id 0.
        auto* button = new CKTRibbonButton(0, strip.ExtractIcon(0), "", TRUE);
        ConstructElement(*button, info);
        return button;
    }
    static constexpr UINT kHomeStrip16 = 157;
};

TEST(KTRibbonConstructor, AButtonWithIconsKeepsThemAndNoIndexes)
{
    // The loader and the constructor are used directly, because the derived constructor has to
    // take the place of the one the bar would use. The records must stay alive until
    // ConstructRibbonBar has finished.
    CKTRibbonInfo info;
    CKTRibbonInfoLoader loader(info);
    ASSERT_TRUE(loader.LoadFromBuffer(
        Document(OnePanel(Element("Button", 401, "<INDEX_SMALL>3</INDEX_SMALL><INDEX_LARGE>4</INDEX_LARGE>") +
                          Element("Button_Command", 402, "<INDEX_SMALL>5</INDEX_SMALL>")))
            .c_str()));
    RibbonFrameHost host(96, 900, 500, FALSE);
    host.bar = std::make_unique<CKTRibbonBar>(TRUE);
    IconConstructor(info).ConstructRibbonBar(*host.bar);
    auto* withIcon = dynamic_cast<CKTRibbonButton*>(host.bar->GetCategory(0)->FindElementByID(401));
    auto* plain = dynamic_cast<CKTRibbonButton*>(host.bar->GetCategory(0)->FindElementByID(402));
    ASSERT_NE(withIcon, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_NE(withIcon->GetSmallIcon(), nullptr);
    // The record asks for images 3 and 4, but a button that already has an icon takes neither
    // index. Button 402 has no icon and keeps its index 5.
    EXPECT_EQ(withIcon->m_nSmallImageIndex, -1);
    EXPECT_EQ(withIcon->m_nLargeImageIndex, -1);
    EXPECT_EQ(plain->m_nSmallImageIndex, 5);
}

TEST(KTRibbonConstructor, TwoBarsFromOneDescriptionGiveTheirPanelsTheSameIds)
{
    const std::string text =
        Document("<CATEGORIES><CATEGORY><ELEMENT_NAME>Category</ELEMENT_NAME><NAME>A</NAME><PANELS>"
                 "<PANEL><ELEMENT_NAME>Panel</ELEMENT_NAME><NAME>P1</NAME></PANEL>"
                 "<PANEL><ELEMENT_NAME>Panel</ELEMENT_NAME><NAME>P2</NAME></PANEL></PANELS></CATEGORY></CATEGORIES>");
    std::vector<UINT> ids[2];
    // Each pass builds a ribbon and destroys it before the next begins. If panel ids were counted
    // on from bar to bar, the second list would differ from the first.
    for (auto& built : ids) {
        BuiltRibbon ribbon(text);
        ASSERT_TRUE(ribbon.loaded);
        CKTRibbonCategory* category = ribbon.host.bar->GetCategory(0);
        for (int i = 0; i < category->GetPanelCount(); ++i)
            built.push_back(category->GetPanel(i)->GetDefaultButton()->GetID());
    }
    // Guards the read of the first id below; two empty lists would also count as equal.
    ASSERT_EQ(ids[0].size(), 2u);
    EXPECT_EQ(ids[0], ids[1]);
    // Panel ids are negative numbers kept in an unsigned type, so -10 reads as 4294967286. The
    // cast makes both sides the same type.
    EXPECT_EQ(ids[0][0], UINT(-10));
}

TEST(KTRibbonConstructor, TheBarTakesItsSettingsFromTheDescription)
{
    BuiltRibbon ribbon(Document("<ENABLE_TOOLTIPS>FALSE</ENABLE_TOOLTIPS><ENABLE_KEYS>FALSE</ENABLE_KEYS>"
                                "<QAT_ELEMENTS><ELEMENT_NAME>QAT</ELEMENT_NAME><QAT_TOP>FALSE</QAT_TOP>"
                                "<QAT_LABELS>TRUE</QAT_LABELS></QAT_ELEMENTS>" +
                                OnePanel("")));
    ASSERT_TRUE(ribbon.loaded);
    CKTRibbonBar& bar = *ribbon.host.bar;
    EXPECT_FALSE(bar.AreToolTipsEnabled());
    EXPECT_FALSE(bar.AreKeyTipsEnabled());
    EXPECT_FALSE(bar.IsQuickAccessToolbarOnTop());
    EXPECT_TRUE(bar.AreQATLabelsShown());
    // The 77 from the header written by Document must reach two places, the customization data and
    // the bar itself.
    EXPECT_EQ(bar.GetCustomizationData()->m_nVersionStamp, 77);
    EXPECT_EQ(bar.GetDescriptionVersion(), 77);
}

TEST(KTRibbonConstructor, AnUnreadableDescriptionOrAMissingResourceLeavesTheBarAsItWas)
{
    RibbonFrameHost host;
    // The count and the button are taken before the first attempt. The six failing loads then run
    // one after another on the same bar, so a change made by any of them would still show at the
    // end.
    const int categories = host.bar->GetCategoryCount();
    CKTBaseRibbonElement* button = host.bar->GetApplicationButton();
    EXPECT_FALSE(host.bar->LoadFromBuffer("not a ribbon description"));
    // Well-formed text with a bar record is still refused when the header is absent, so being
    // readable as XML is not enough.
    EXPECT_FALSE(host.bar->LoadFromBuffer("<DAVI_RIBBON><RIBBON_BAR></RIBBON_BAR></DAVI_RIBBON>")) << "no header";
    EXPECT_FALSE(host.bar->LoadFromBuffer(nullptr));
    EXPECT_FALSE(host.bar->LoadFromResource("NO_SUCH_DESCRIPTION"));
    EXPECT_FALSE(host.bar->LoadFromResource(UINT(9999)));
    EXPECT_FALSE(host.bar->LoadFromRibbonResource("RIBBON")) << "not of the ribbon resource type";
    EXPECT_EQ(host.bar->GetCategoryCount(), categories);
    // The pointer is compared, so a button that had been replaced by a similar one would fail.
    EXPECT_EQ(host.bar->GetApplicationButton(), button);
}

TEST(KTRibbonConstructor, TheStatusBarTakesItsElementsAndSeparatorsAreVisibleWithoutLabel)
{
    rf::StatusBarHost host;
    CKTRibbonStatusBar& bar = *host.bar;
    // The positions below are counted from here, so the test does not depend on what the host has
    // already put on the bar.
    const int before = bar.GetCount();
    ASSERT_TRUE(bar.LoadFromBuffer(
        Document("", "<ELEMENTS>"
                     "<ELEMENT><ELEMENT_NAME>StatusPane</ELEMENT_NAME><ID><VALUE>501</VALUE></ID><TEXT>Ready</TEXT>"
                     "<LABEL>State</LABEL><VISIBLE>FALSE</VISIBLE></ELEMENT>"
                     "<ELEMENT><ELEMENT_NAME>Separator</ELEMENT_NAME><LABEL>Gap</LABEL><VISIBLE>FALSE</VISIBLE>"
                     "</ELEMENT></ELEMENTS><ELEMENTS_EXTENDED>"
                     "<ELEMENT><ELEMENT_NAME>Slider</ELEMENT_NAME><ID><VALUE>502</VALUE></ID><LABEL>Zoom</LABEL>"
                     "<VISIBLE>TRUE</VISIBLE></ELEMENT></ELEMENTS_EXTENDED>")
            .c_str()));
    // Loading adds to the elements already there: the pane stands at before and the separator at
    // before + 1. The count is asserted first because those positions are read next.
    ASSERT_EQ(bar.GetCount(), before + 2);
    EXPECT_EQ(bar.GetElement(before)->GetID(), 501u);
    EXPECT_EQ(bar.GetLabel(before), CString("State"));
    EXPECT_FALSE(bar.GetElement(before)->m_bVisible);
    EXPECT_NE(dynamic_cast<CKTRibbonSeparator*>(bar.GetElement(before + 1)), nullptr);
    // The separator's record gives the label Gap and asks to be hidden; both are ignored. The pane
    // before it has the same two settings and keeps them.
    EXPECT_EQ(bar.GetLabel(before + 1), CString());
    EXPECT_TRUE(bar.GetElement(before + 1)->m_bVisible);
    ASSERT_GE(bar.GetExtendedCount(), 1);
    // The last extended element is checked, since others may stand before it.
    EXPECT_EQ(bar.GetExtendedElement(bar.GetExtendedCount() - 1)->GetID(), 502u);
    EXPECT_FALSE(bar.LoadFromBuffer("<DAVI_RIBBON/>"));
    // A refused description neither removes the elements loaded before nor adds new ones.
    EXPECT_EQ(bar.GetCount(), before + 2);
}

TEST(KTRibbonConstructor, ApplicationModesAndTheBarsOwnImagesComeFromTheDescription)
{
    // The bar's image list gives the collapsed panel its icon and the tab
    // row its images; categories, panels and elements carry their modes.
    BuiltRibbon built(Document(
        "<IMAGE><NAME>STRIP24</NAME></IMAGE>"
        "<TAB_ELEMENTS><ELEMENT_NAME>Group</ELEMENT_NAME><ELEMENTS>" +
        Element("Button", 700, "<INDEX_SMALL>0</INDEX_SMALL>") +
        "</ELEMENTS></TAB_ELEMENTS>"
        "<CATEGORIES><CATEGORY><ELEMENT_NAME>Category</ELEMENT_NAME><NAME>Tab</NAME>"
        "<APPLICATION_MODES>6</APPLICATION_MODES><PANELS><PANEL><ELEMENT_NAME>Panel</ELEMENT_NAME><NAME>Group</NAME>"
        "<INDEX>1</INDEX><APPLICATION_MODES>4</APPLICATION_MODES><ELEMENTS>" +
        Element("Button", 701, "<TEXT>Cut</TEXT><APPLICATION_MODES>8</APPLICATION_MODES>") +
        "<ELEMENT><ELEMENT_NAME>Separator</ELEMENT_NAME><APPLICATION_MODES>16</APPLICATION_MODES></ELEMENT>" +
        Element("Button", 702, "<TEXT>Copy</TEXT>") +
        "</ELEMENTS></PANEL></PANELS></CATEGORY></CATEGORIES>"));
    ASSERT_TRUE(built.loaded);
    CKTRibbonBar& bar = *built.host.bar;
    // The panel's record uses image 1, so the list needs at least two images for the icon check
    // below to mean anything.
    ASSERT_GT(bar.GetImages().GetCount(), 1);
    EXPECT_EQ(bar.GetImages().GetImageSize(), CSize(16, 16)) << "cut at the description's small size";
    EXPECT_EQ(bar.GetTabRowGroup().GetImages(0).GetCount(), bar.GetImages().GetCount());
    CKTRibbonPanel* panel = built.Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(panel->GetDefaultButton()->GetSmallIcon(), nullptr) << "image 1 of the bar's list";

    CKTRibbonCategory* category = bar.GetCategory(0);
    EXPECT_EQ(category->m_nVisibilityMask, 6);
    EXPECT_EQ(panel->m_nVisibilityMask, 4u);
    // Each row is an element's id, its place in the panel and its expected modes. The separator's
    // record has no id and reads as 0. 702 names no modes and gets -1, which has every bit set and
    // so fits any mode.
    const struct {
        UINT id;
        int index;
        int mask;
    } elements[] = {{701, 0, 8}, {0, 1, 16}, {702, 2, -1}};
    for (const auto& e : elements) {
        SCOPED_TRACE(e.index);
        CKTBaseRibbonElement* element = panel->GetElement(e.index);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->GetID(), e.id);
        EXPECT_EQ(element->m_nVisibilityMask, e.mask);
    }
    // The bar's current modes decide what shows; a hidden category or panel
    // hides what it holds.
    const struct {
        // An item shows when its mask shares a bit with the bar's mode and its holders show too.
        // The masks are 6 for the category, 4 for the panel, 8 for Cut and -1 for Copy. Mode 2
        // meets 6 but not 4, so the panel and both buttons hide. Mode 1 misses 6, so everything
        // hides. Mode 4 meets both holders but not 8, so Cut alone hides. Mode 12 is 8 + 4 and
        // shows them all.
        int mode;
        bool categoryHidden, panelHidden, cutHidden, copyHidden;
    } modes[] = {{2, false, true, true, true},
                 {1, true, true, true, true},
                 {4, false, false, true, false},
                 {12, false, false, false, false}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.mode);
        // The field is set without a new layout, so the answers below have to follow from the
        // masks at the moment of asking.
        bar.m_nVisibilityMask = m.mode;
        EXPECT_EQ(category->IsHiddenByMask(), m.categoryHidden ? TRUE : FALSE);
        EXPECT_EQ(panel->IsHiddenByMask(), m.panelHidden ? TRUE : FALSE);
        EXPECT_EQ(built.Find(701)->IsHidden(), m.cutHidden ? TRUE : FALSE);
        EXPECT_EQ(built.Find(702)->IsHidden(), m.copyHidden ? TRUE : FALSE);
    }
    // Back to every bit set, so no mode hides anything while the ribbon is taken down.
    bar.m_nVisibilityMask = -1;
}

TEST(KTRibbonConstructor, ACategoryKeepsItsSmallImagesNameForTheSimplifiedRibbon)
{
    // The simplified ribbon loads the named small images again at 20 pixels
    // only when every small image came from a source drawn at any size: a
    // bitmap strip (cut into 16-pixel cells) gets no medium images.
    const struct {
        const char* name;
        bool medium;
    } cases[] = {{"APPSVG", true}, {"STRIP24", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BuiltRibbon built(Document(
            std::string("<CATEGORIES><CATEGORY><ELEMENT_NAME>Category</ELEMENT_NAME><NAME>Tab</NAME>"
                        "<IMAGE_SMALL><NAME>") +
            c.name +
            "</NAME></IMAGE_SMALL><PANELS><PANEL><ELEMENT_NAME>Panel</ELEMENT_NAME>"
            "<NAME>Group</NAME><ELEMENTS>" +
            Element("Button", 701, "<TEXT>Cut</TEXT>") + "</ELEMENTS></PANEL></PANELS></CATEGORY></CATEGORIES>"));
        ASSERT_TRUE(built.loaded);
        CKTRibbonCategory* category = built.host.bar->GetCategory(0);
        ASSERT_NE(category, nullptr);
        // The name is kept for both sources, also for the strip that gets no medium images from it
        // later.
        EXPECT_EQ(category->m_strMediumImagesResourceName, CString(c.name));
        const CKTToolBarImages& small = category->GetImages(CKTRibbonCategory::kSmallImages);
        // Makes sure that the comparison of the two counts below cannot pass as 0 against 0.
        ASSERT_GT(small.GetCount(), 0);
        // Building the ribbon loads no medium images; they appear only once simplified mode is
        // switched on, so this has to be checked before the switch.
        EXPECT_EQ(category->GetImages(CKTRibbonCategory::kMediumImages).GetCount(), 0);
        category->SetSimplifiedMode(TRUE);
        const CKTToolBarImages& medium = category->GetImages(CKTRibbonCategory::kMediumImages);
        if (c.medium) {
            EXPECT_EQ(medium.GetCount(), small.GetCount()) << "the simplified ribbon's images from the named resource";
            EXPECT_EQ(medium.GetImageSize(TRUE), CSize(20, 20));
        } else {
            EXPECT_EQ(medium.GetCount(), 0);
        }
        // A copied category must carry the name as well, since it is what the medium images are
        // loaded by.
        CKTRibbonCategory copy;
        copy.CopyFrom(*category);
        EXPECT_EQ(copy.m_strMediumImagesResourceName, CString(c.name));
    }
}

TEST(KTRibbonConstructor, TheStatusBarsPanesDrawFromItsOwnImageList)
{
    rf::StatusBarHost host;
    CKTRibbonStatusBar& bar = *host.bar;
    // The list is empty at the start, so the images found after loading must come from the
    // description's IMAGE record.
    ASSERT_EQ(bar.GetImages().GetCount(), 0);
    const int before = bar.GetCount();
    ASSERT_TRUE(bar.LoadFromBuffer(
        Document("", "<IMAGE><NAME>STRIP24</NAME></IMAGE><ELEMENTS>"
                     "<ELEMENT><ELEMENT_NAME>StatusPane</ELEMENT_NAME><ID><VALUE>511</VALUE></ID>"
                     "<INDEX_SMALL>1</INDEX_SMALL><LABEL>Load</LABEL><VISIBLE>TRUE</VISIBLE></ELEMENT></ELEMENTS>")
            .c_str()));
    // The pane uses image 1, so one image would not be enough.
    ASSERT_GT(bar.GetImages().GetCount(), 1);
    EXPECT_EQ(bar.GetImages().GetImageSize(), CSize(16, 16));
    ASSERT_EQ(bar.GetCount(), before + 1);
    CKTBaseRibbonElement* pane = bar.GetElement(before);
    ASSERT_EQ(pane->GetID(), 511u);
    // The pane's size is its image from the status bar's list with the margins and the padding.
    CClientDC dc(&bar);
    auto* button = dynamic_cast<CKTRibbonButton*>(pane);
    ASSERT_NE(button, nullptr);
    // The pane has no text, so its width is the padding, a margin on each side and the 16-pixel
    // image. With a padding of 4 and margins of 3, for example, that is 4 + 6 + 16 = 26. An image
    // of another width would change the sum.
    EXPECT_EQ(pane->GetIntermediateSize(&dc).cx, button->m_szPadding.cx + 2 * button->m_szMargin.cx + 16);
}

}  // namespace
}  // namespace ribbon_constructor_test
