// The main window's ribbon as built: a dump of its application button, main
// category, the "&Home" category's panels and elements (ids, labels, key
// tips, image indexes) and the tab row's buttons in their order, with the
// items of their drop-downs.
#include "MainFrameFixture.h"

#include "app/Pinger.h"

#include <sstream>

#include "core/AppSettings.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonCheckBox.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/toolbars/KTToolbarButton.h"
#include "ui/log/LogToolBar.h"
#include "platform/testkit/ImageCompare.h"

namespace frametest {
namespace {

using RibbonTest = MainFrameFixture;

// Writes one line for the element and calls itself for a button's sub-items with the indent two
// spaces deeper, so the nesting of the drop-downs can be read from the left margin. Each way
// through it ends its own line.
void DumpElement(std::ostringstream& out, const CKTBaseRibbonElement& element, const std::string& indent)
{
    // Separators return before an id or label is read, so a change of a separator's id does not
    // show in the dump.
    if (element.IsSeparator()) {
        out << indent << "separator\n";
        return;
    }
    out << indent << element.GetID() << " \"" << element.GetText() << "\" key \"" << element.GetKeys() << "\"";
    // Written ahead of either line end below, so the words land on the element's own line, as in
    // `32869 "Inputs" key "1" check box`.
    if (element.IsKindOf(RUNTIME_CLASS(CKTRibbonCheckBox)))
        out << " check box";
    if (const auto* button = dynamic_cast<const CKTRibbonButton*>(&element)) {
        // The image part is left out only when both indexes are negative. With one of them set
        // both are printed, so "0/-1" reads as small image 0 and no large one.
        if (button->m_nSmallImageIndex >= 0 || button->m_nLargeImageIndex >= 0)
            out << " images " << button->m_nSmallImageIndex << "/" << button->m_nLargeImageIndex;
        out << "\n";
        for (const CKTBaseRibbonElement* item : button->GetSubItems())
            DumpElement(out, *item, indent + "  ");
        return;
    }
    // Reached by elements that are no buttons; the button branch has ended its line and returned.
    out << "\n";
}

// Used for the main category and the ordinary ones alike. Panels stand at two spaces and elements
// at four, so a drop-down's items inside a panel would stand at six.
void DumpPanels(std::ostringstream& out, const CKTRibbonCategory& category)
{
    for (int p = 0; p < category.GetPanelCount(); ++p) {
        const CKTRibbonPanel* panel = category.GetPanel(p);
        out << "  panel \"" << panel->GetName() << "\"\n";
        for (int e = 0; e < panel->GetElementCount(); ++e)
            DumpElement(out, *panel->GetElement(e), "    ");
    }
}

// Collects the whole ribbon into one text in a fixed order: application button, main category, the
// shown categories, tab row. A ribbon without a main category just lacks that section.
std::string DumpRibbon(CKTRibbonBar& ribbon)
{
    std::ostringstream out;
    out << "application button " << (ribbon.GetApplicationButton() != nullptr ? "set" : "none") << ", image "
        << ribbon.GetApplicationImageSize().cx << "x" << ribbon.GetApplicationImageSize().cy << "\n";
    const CKTRibbonCategory* main = ribbon.GetMainCategory();
    if (main != nullptr) {
        out << "main \"" << main->GetName() << "\"\n";
        DumpPanels(out, *main);
    }
    for (int c = 0; c < ribbon.GetCategoryCount(); ++c) {
        const CKTRibbonCategory* category = ribbon.GetCategory(c);
        // The main category has been written above and must not appear twice should the index loop
        // meet it again; hidden categories are left out, so the dump holds what the operator can
        // reach.
        if (category == main || !ribbon.IsCategoryShown(category))
            continue;
        out << "category \"" << category->GetName() << "\" key \"" << category->GetKeys() << "\"\n";
        DumpPanels(out, *category);
    }
    out << "tab row\n";
    CKTRibbonButtonsGroup& tabRow = ribbon.GetTabRowGroup();
    for (int i = 0; i < tabRow.GetCount(); ++i)
        DumpElement(out, *tabRow.GetElement(i), "  ");
    return out.str();
}

// One string comparison covers ids, labels, key tips, image indexes and order at once. Whoever
// changes the ribbon on purpose has to change the expected text in the same step.
TEST_F(RibbonTest, TheRibbonHoldsTheCategoriesPanelsAndButtonsInOrder)
{
    MakeFrame();
    // The raw string starts right after the parenthesis and ends with a line break, as the dump
    // does; an extra blank line at either end would fail the test. Indentation counts too, and the
    // registered sign must have the same bytes as in the label.
    const std::string expected = R"dump(application button set, image 45x45
main "Marlevo"
  panel "Marlevo"
    57665 "E&xit" key "" images 8/8
category "Home" key "H"
  panel "Window"
    32869 "Inputs" key "1" check box
    32957 "Outputs" key "1" check box
    32804 "Log View" key "o" check box
  panel "Tools"
    32871 "Preferences" key "" images 0/-1
  panel "Inputs"
    32860 "Add Input" key "" images 1/-1
    32861 "Delete Input" key "" images 3/-1
    32853 "Configure Input" key "" images 0/-1
    separator
    32856 "Start Processor" key "" images 7/-1
    32857 "Stop Processor" key "" images 8/-1
  panel "Privilege"
    32946 "Login" key "" images 12/-1
    32947 "Logout" key "" images 11/-1
tab row
  0 "Style" key "s"
    32831 "&Blue Theme" key ""
    32832 "B&lack Theme" key ""
    32833 "&Silver Theme" key ""
    32834 "&Aqua Theme" key ""
    separator
    32836 "Visual Studio 20&10" key ""
    32837 "Visual Studio 2012 &Light" key ""
    32838 "Visual Studio 2012 &Dark" key ""
    32839 "Visual Studio 2012 &Blue" key ""
    32840 "Office &2010 &Blue" key ""
    32841 "Office &2010 &Silver" key ""
    32842 "Office &2010 B&lack" key ""
  0 "Help" key "h"
    32877 "&Manual (F1)" key ""
    separator
    32951 "Dolby® Trademarks" key ""
    separator
    32879 "&About" key ""
  57664 "" key "a"
)dump";
    EXPECT_EQ(DumpRibbon(Frame().Ribbon()), expected);
}

TEST_F(RibbonTest, TheRibbonIsTheFramesTopChild)
{
    MakeFrame();
    EXPECT_EQ(Frame().Ribbon().GetDlgCtrlID(), static_cast<int>(CMainFrame::kRibbonId));
    EXPECT_EQ(Frame().Ribbon().GetParent(), &Frame());
    // The style bit belongs to the bar alone. IsWindowVisible would also ask for visible parents,
    // and this test does not show the frame.
    EXPECT_TRUE((Frame().Ribbon().GetStyle() & WS_VISIBLE) != 0);
    // The frame's own pointer must name the very object Ribbon() returns; otherwise code going
    // through the pointer would act on another bar.
    EXPECT_EQ(Frame().m_pRibbonBar, &Frame().Ribbon());
}

}  // namespace
}  // namespace frametest

namespace frametest {
namespace {

// The bar's idle update asks the frame's update table for every element of
// the active category.
TEST_F(RibbonTest, TheIdleUpdateShowsTheUpdateTablesStatesOnTheRibbon)
{
    MakeFrame();
    CKTRibbonBar& ribbon = Frame().Ribbon();
    // Looks the element up anew for each check, so no pointer is kept across an update.
    const auto element = [&ribbon](UINT id) { return ribbon.FindElementByID(id, FALSE); };
    // Hiding one of the two panes gives their check boxes opposite states, so an update that
    // checked both, or neither, would fail.
    Frame().ShowControlBar(&Frame().OutputsPane(), FALSE, FALSE, FALSE);
    // Called directly, so the check does not depend on when the message loop gets to its idle
    // pass.
    ribbon.OnUpdateCmdUI(&Frame(), TRUE);
    // Stops the test here when the id is missing, since the next line uses the pointer.
    ASSERT_NE(element(32869), nullptr);
    EXPECT_TRUE(element(32869)->IsChecked()) << "the inputs pane shows";
    EXPECT_FALSE(element(32957)->IsChecked()) << "the outputs pane is hidden";
    EXPECT_TRUE(element(32946)->IsDisabled()) << "no login without a configuration password";
    EXPECT_TRUE(element(32861)->IsDisabled()) << "no input to delete";
    EXPECT_FALSE(element(32860)->IsDisabled());
    EXPECT_FALSE(element(32871)->IsDisabled());

    // With the password in use the states swap: Login (32946) becomes enabled, while Add Input
    // (32860) and Preferences (32871) become disabled. The elements keep the states of the last
    // update, so a second update has to follow the change of the setting.
    AppSettings().m_useConfigPassword = 1;
    ribbon.OnUpdateCmdUI(&Frame(), TRUE);
    EXPECT_FALSE(element(32946)->IsDisabled());
    EXPECT_TRUE(element(32860)->IsDisabled()) << "locked";
    EXPECT_TRUE(element(32871)->IsDisabled()) << "locked";
    // Set back so the lock does not stay in the settings the test leaves behind.
    AppSettings().m_useConfigPassword = 0;
}

}  // namespace
}  // namespace frametest

namespace frametest {
namespace {

// Every look the window offers at 96 and 144 DPI, switched to one after the
// other as the operator would: the "Window" panel keeps its three check
// boxes, each inside the panel, however the look's check box measures (a
// panel measured in the look before would no longer fit its content).
class RibbonLooksTest : public MainFrameFixture, public ::testing::WithParamInterface<int> {
protected:
    // GetParam() is static and the framework sets the parameter before it constructs the fixture,
    // so the value can already be handed to the base class here.
    RibbonLooksTest() : MainFrameFixture(GetParam()) {}
};

TEST_P(RibbonLooksTest, TheWindowPanelShowsItsCheckBoxesInEveryLook)
{
    MakeFrame();
    // 1200 pixels are only 800 units at 144 DPI; the panel still has to fit uncollapsed there, as
    // the loop below expects.
    Frame().MoveWindow(0, 0, 1200, 640);
    Frame().ShowWindow(SW_SHOWNORMAL);
    marlevo::testkit::PumpUntilIdle();
    CKTRibbonCategory* home = Frame().Ribbon().GetActiveCategory();
    ASSERT_NE(home, nullptr);
    // Taken once and used through all the switches, so the test relies on a change of look keeping
    // the panel objects and only measuring them anew.
    CKTRibbonPanel* window = home->GetPanel(0);
    ASSERT_EQ(std::string(window->GetName()), "Window");
    // 32828 and 32832 come twice, so the panel is also measured on returning to a look after
    // others have been in use.
    for (const UINT look : {32828u, 32831u, 32832u, 32833u, 32834u, 32828u, 32832u}) {
        SCOPED_TRACE(look);
        Frame().SendMessage(WM_COMMAND, look, 0);
        // Lets whatever the switch left in the queue run before the rectangles are read.
        marlevo::testkit::PumpUntilIdle();
        EXPECT_FALSE(window->IsCollapsed());
        for (int e = 0; e < window->GetElementCount(); ++e) {
            const CRect box = window->GetElement(e)->GetRect();
            EXPECT_FALSE(box.IsRectEmpty()) << e;
            CRect inside;
            // The box lies inside the panel only if cutting it to the panel changes nothing. A box
            // from 10 to 50 in a panel from 0 to 40 is cut to 10 to 40 and fails.
            EXPECT_TRUE(inside.IntersectRect(box, window->GetRect()) && inside == box) << e;
        }
    }
}

// Each value makes a run of its own with a new fixture, so no layout from 96 DPI is carried over
// to 144.
INSTANTIATE_TEST_SUITE_P(Dpi, RibbonLooksTest, ::testing::Values(96, 144));

}  // namespace
}  // namespace frametest

namespace frametest {
namespace {

// The log pane's toolbar after the message loop's idle pass in the default
// Office 2007 black look: the pass marks its three buttons checked (every
// level shows), and each keeps its label (the counters) and its image, drawn
// under the look's checked face. Picture tolerance 2 per channel (text edges).
TEST_F(RibbonTest, TheLogToolbarKeepsItsLabelsThroughTheIdlePass)
{
    MakeFrame();
    Frame().ShowWindow(SW_SHOWNORMAL);
    marlevo::testkit::PumpUntilIdle();
    CLogToolBar& bar = Frame().LogPane().ToolBar();
    // Takes label, text flag, image index and image flag of the visible buttons into one text, so
    // the state before and after the idle pass can be compared as a whole.
    const auto describe = [&bar] {
        std::ostringstream out;
        for (int i = 0; i < bar.GetCount(); ++i) {
            const CKTToolbarButton* button = bar.GetButton(i);
            if (button->IsSeparator() || !button->m_bVisible)
                continue;
            out << button->m_nID << " \"" << button->m_strText << "\" text " << button->m_bText << " image "
                << button->GetImage() << "/" << button->m_bImage << "\n";
        }
        return out.str();
    };
    const std::string before = describe();
    // Guards the comparison below: labels missing from the start would be equal before and after
    // as well. The counter stands in front of the word, so only the end of the label is searched
    // for.
    EXPECT_NE(before.find("Errors\" text 1"), std::string::npos) << before;
    // Runs the idle step itself, so it takes place between the two descriptions.
    AfxGetThread()->OnIdle(0);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(describe(), before);
    for (int i = 0; i < bar.GetCount(); ++i) {
        if (!bar.GetButton(i)->IsSeparator() && bar.GetButton(i)->m_bVisible) {
            // Shows the buttons really are checked; an unchanged description alone would also come
            // from a pass that did nothing.
            EXPECT_TRUE((bar.GetButtonStyle(i) & CKTToolbarButton::kChecked) != 0) << i;
        }
    }

    // RDW_UPDATENOW paints before the call returns and RDW_ALLCHILDREN takes in the toolbar, so
    // the pixels read below show the checked faces.
    Frame().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    marlevo::testkit::PumpUntilIdle();
    CRect area;
    bar.GetWindowRect(area);
    area.right = area.left + 240;  // the buttons; the rest is the bar's empty background
    auto picture = marlevo::gdi::Surface::create(area.Width(), area.Height(), 32, true);
    for (int y = 0; y < area.Height(); ++y)
        for (int x = 0; x < area.Width(); ++x) {
            const COLORREF pixel = marlevo::testkit::HeadlessDesktop::Pixel(area.left + x, area.top + y);
            // A COLORREF has red in its lowest byte, the picture has blue there, so the channels
            // are put in place one by one and the alpha set to opaque: red 0x000000FF becomes
            // 0xFFFF0000.
            picture->row32(y)[x] = 0xFF000000u | (GetRValue(pixel) << 16) | (GetGValue(pixel) << 8) | GetBValue(pixel);
        }
    EXPECT_TRUE(marlevo::testkit::MatchesGolden(
        *picture, std::string(MARLEVO_SOURCE_DIR) + "/tests/ui/frame/golden/log_toolbar_checked.png", 2,
        "log_toolbar_checked"));
}

}  // namespace
}  // namespace frametest
