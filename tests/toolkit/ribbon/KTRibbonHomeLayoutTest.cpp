// The application's "&Home" category laid out at 1600, 900, 600 and 300 pixels
// at 96 and 144 DPI: every panel keeps its elements inside it, panels follow
// each other left to right, and narrow widths narrow and then collapse panels.
#include <gtest/gtest.h>

#include <afx.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/toolkit/ribbon/HomeCategory.h"
#include "tests/toolkit/ribbon/RibbonHost.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/KTRibbonPanel.h"

namespace {

using ribbon_fixture::RibbonHost;

// Writes left, top, right and bottom without spaces, the form in which the expected lines of the
// rectangle test are typed.
std::string Describe(const CRect& rect)
{
    std::ostringstream out;
    out << "(" << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom << ")";
    return out.str();
}

// The panels and elements of the laid-out category, one line each.
std::vector<std::string> LayOutHome(int dpi, int width)
{
    RibbonHost host(dpi);
    auto home = ribbon_fixture::MakeHomeCategory(&host.bar);
    CClientDC dc(&host.bar);
    // The panels measure their texts with the font selected in this context. Another font would
    // change the widths and with them every rectangle below.
    CFont* old = dc.SelectObject(&globalUtils.GetRegularFont(host.bar.GetSafeHwnd()));
    // The category names its own height for this context, so the width is the only thing a caller
    // varies.
    const int height = home->GetMaxHeight(&dc);
    home->SetRect(CRect(0, 0, width, height));
    home->RecalcLayout(&dc);
    std::vector<std::string> lines;
    int previousRight = 0;
    for (int p = 0; p < home->GetPanelCount(); ++p) {
        CKTRibbonPanel* panel = home->GetPanel(p);
        const CRect rect = panel->GetRect();
        // The empty rectangle is tested first, so a panel past the visible row counts as hidden
        // whether or not it is collapsed. The spaces around each word matter: States searches for
        // them, and a panel's name could otherwise match.
        const char* state = rect.IsRectEmpty() ? " hidden " : panel->IsCollapsed() ? " collapsed " : " step ";
        lines.push_back(std::string(panel->GetName()) + state + std::to_string(panel->m_nCurrentStep) + " " +
                        Describe(rect));
        if (!rect.IsRectEmpty()) {
            // Hidden panels take no part in this check, so each visible panel is compared with the
            // last visible one to its left. The right edge may equal the next left edge.
            EXPECT_GE(rect.left, previousRight) << "panels follow each other, " << lines.back();
            previousRight = rect.right;
        }
        for (int e = 0; e < panel->GetElementCount(); ++e) {
            const CKTBaseRibbonElement* element = panel->GetElement(e);
            // Two leading spaces mark an element's line, and States skips lines by them. An
            // element without text, such as the separator in "Inputs", gives three spaces before
            // its rectangle.
            lines.push_back("  " + std::string(element->GetText()) + " " + Describe(element->m_rect));
            // A collapsed panel shows only its own button, so its elements must have given up
            // their rectangles. An element left with an old one could still be drawn or hit.
            if (panel->IsCollapsed()) {
                EXPECT_TRUE(element->m_rect.IsRectEmpty()) << lines.back();
            } else if (!element->m_rect.IsRectEmpty()) {
                CRect inside;
                // The intersection equals the element's rectangle exactly when the element lies
                // wholly in the panel: (8,5,70,27) within (4,3,92,89) comes back unchanged, while
                // one reaching to 95 would be cut to 92.
                EXPECT_TRUE(inside.IntersectRect(rect, element->m_rect) && inside == element->m_rect) << lines.back();
            }
        }
    }
    dc.SelectObject(old);
    return lines;
}

// The panels' states at a width: "full", "narrowed" or "collapsed".
std::vector<std::string> States(int dpi, int width)
{
    std::vector<std::string> states;
    for (const std::string& line : LayOutHome(dpi, width)) {
        if (line.rfind("  ", 0) == 0) continue;
        // The state word decides first and the step only afterwards, since collapsed panels carry
        // a step too: "Tools collapsed 1" is collapsed, "Tools step 0" is full and "Tools step 1"
        // would be narrowed.
        if (line.find(" hidden ") != std::string::npos)
            states.push_back("hidden");
        else if (line.find(" collapsed ") != std::string::npos)
            states.push_back("collapsed");
        else
            states.push_back(line.find(" step 0 ") != std::string::npos ? "full" : "narrowed");
    }
    return states;
}

// Full, then narrowed, collapsed, and past the visible row.
int Rank(const std::string& state)
{
    // Only the order of the numbers matters. Every text other than the first three ranks as 3,
    // which here is "hidden".
    return state == "full" ? 0 : state == "narrowed" ? 1 : state == "collapsed" ? 2 : 3;
}

TEST(KTRibbonHomeLayoutTest, WideWindowsShowEveryPanelInFull)
{
    for (int dpi : {96, 144}) {
        for (int width : {1600, 900}) {
            EXPECT_EQ(States(dpi, width), (std::vector<std::string>{"full", "full", "full", "full"}))
                << dpi << " dpi at " << width;
        }
    }
}

TEST(KTRibbonHomeLayoutTest, NarrowWindowsNarrowThenCollapsePanelsFromTheRight)
{
    for (int dpi : {96, 144}) {
        // Each width is compared with the next wider one, starting from 900, where the test above
        // finds all panels full. Both lists describe the same category, so an index means the same
        // panel in each.
        std::vector<std::string> previous = States(dpi, 900);
        for (int width : {600, 300, 120}) {
            const std::vector<std::string> states = States(dpi, width);
            for (size_t p = 0; p < states.size(); ++p) {
                const int rank = Rank(states[p]);
                const int before = Rank(previous[p]);
                EXPECT_GE(rank, before) << "a narrower window never widens a panel: " << dpi << " dpi, " << width
                                        << ", panel " << p;
            }
            previous = states;
        }
        // The table below shows why two panels remain. At 96 DPI collapsed panels are 56 wide and
        // 2 apart, so they stand at 4 to 60 and 62 to 118, and a third would begin at 120, the
        // very edge. At 144 DPI the second begins at 92 and the third would begin at 178.
        EXPECT_EQ(States(dpi, 120), (std::vector<std::string>{"collapsed", "collapsed", "hidden", "hidden"}))
            << "collapsed panels that still overflow lie past the right scroll button, " << dpi;
    }
}

// Every panel and element, as the category lays them out (one column of check
// boxes; a button column, the separator and a second column in "Inputs").
// Widths of 900 and 600 at 96 DPI give the 1600 layout: the row fits.
TEST(KTRibbonHomeLayoutTest, PanelAndElementRectanglesAtEachWidth)
{
    // The number after the state is the panel's current step, which collapsed panels keep as well.
    // A panel that only crosses the right edge is not hidden: at 144 DPI and 300 pixels
    // "Privilege" runs from 264 to 348 and keeps its rectangle. Elements stand in rows of 22
    // pixels at 96 DPI and 34 at 144, so a change of font or scaling moves many of these numbers
    // together.
    const struct {
        int dpi, width;
        std::vector<std::string> lines;
    } cases[] = {
        {96, 1600,
         {"Window step 0 (4,3,92,89)",
          "  Inputs (8,5,70,27)",
          "  Outputs (8,27,80,49)",
          "  Log View (8,49,87,71)",
          "Tools step 0 (94,3,197,89)",
          "  Preferences (98,5,192,27)",
          "Inputs step 0 (199,3,442,89)",
          "  Add Input (203,5,283,27)",
          "  Delete Input (203,27,297,49)",
          "  Configure Input (203,49,316,71)",
          "   (316,5,320,73)",
          "  Start Processor (324,5,437,27)",
          "  Stop Processor (324,27,435,49)",
          "Privilege step 0 (444,3,517,89)",
          "  Login (448,5,504,27)",
          "  Logout (448,27,512,49)"}},
        {96, 300,
         {"Window step 0 (4,3,92,89)",
          "  Inputs (8,5,70,27)",
          "  Outputs (8,27,80,49)",
          "  Log View (8,49,87,71)",
          "Tools collapsed 1 (94,3,150,89)",
          "  Preferences (0,0,0,0)",
          "Inputs collapsed 2 (152,3,208,89)",
          "  Add Input (0,0,0,0)",
          "  Delete Input (0,0,0,0)",
          "  Configure Input (0,0,0,0)",
          "   (0,0,0,0)",
          "  Start Processor (0,0,0,0)",
          "  Stop Processor (0,0,0,0)",
          "Privilege collapsed 1 (210,3,266,89)",
          "  Login (0,0,0,0)",
          "  Logout (0,0,0,0)"}},
        {144, 1600,
         {"Window step 0 (6,3,133,136)",
          "  Inputs (12,6,103,40)",
          "  Outputs (12,40,118,74)",
          "  Log View (12,74,125,108)",
          "Tools step 0 (135,3,288,136)",
          "  Preferences (141,6,280,40)",
          "Inputs step 0 (290,3,657,136)",
          "  Add Input (296,6,420,40)",
          "  Delete Input (296,40,441,74)",
          "  Configure Input (296,74,469,108)",
          "   (469,6,475,112)",
          "  Start Processor (481,6,649,40)",
          "  Stop Processor (481,40,646,74)",
          "Privilege step 0 (659,3,771,136)",
          "  Login (665,6,751,40)",
          "  Logout (665,40,763,74)"}},
        {144, 600,
         {"Window step 0 (6,3,133,136)",
          "  Inputs (12,6,103,40)",
          "  Outputs (12,40,118,74)",
          "  Log View (12,74,125,108)",
          "Tools step 0 (135,3,288,136)",
          "  Preferences (141,6,280,40)",
          "Inputs collapsed 2 (290,3,374,136)",
          "  Add Input (0,0,0,0)",
          "  Delete Input (0,0,0,0)",
          "  Configure Input (0,0,0,0)",
          "   (0,0,0,0)",
          "  Start Processor (0,0,0,0)",
          "  Stop Processor (0,0,0,0)",
          "Privilege collapsed 1 (376,3,460,136)",
          "  Login (0,0,0,0)",
          "  Logout (0,0,0,0)"}},
        {144, 300,
         {"Window collapsed 1 (6,3,90,136)",
          "  Inputs (0,0,0,0)",
          "  Outputs (0,0,0,0)",
          "  Log View (0,0,0,0)",
          "Tools collapsed 1 (92,3,176,136)",
          "  Preferences (0,0,0,0)",
          "Inputs collapsed 2 (178,3,262,136)",
          "  Add Input (0,0,0,0)",
          "  Delete Input (0,0,0,0)",
          "  Configure Input (0,0,0,0)",
          "   (0,0,0,0)",
          "  Start Processor (0,0,0,0)",
          "  Stop Processor (0,0,0,0)",
          "Privilege collapsed 1 (264,3,348,136)",
          "  Login (0,0,0,0)",
          "  Logout (0,0,0,0)"}},
    };
    for (const auto& c : cases) EXPECT_EQ(LayOutHome(c.dpi, c.width), c.lines) << c.dpi << " dpi at " << c.width;
    // The first case has to stay the 96 DPI one at 1600, because it is used again here. Its last
    // panel ends at 517, so 600 pixels are enough; at 144 DPI the row ends at 771, and 600
    // collapses two panels.
    EXPECT_EQ(LayOutHome(96, 900), cases[0].lines);
    EXPECT_EQ(LayOutHome(96, 600), cases[0].lines);
}

}  // namespace
