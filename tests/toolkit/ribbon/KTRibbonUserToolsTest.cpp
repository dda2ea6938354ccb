// The ribbon and the user tools: a panel that holds the tools-menu
// placeholder shows the tools after it, a tool never goes on the quick access
// toolbar, and a tool's command update never disables it for want of a
// handler.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <vector>

#include "tests/toolkit/ribbon/RibbonHost.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonCmdUI.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/toolbars/KTUserTool.h"
#include "toolkit/toolbars/KTUserToolsManager.h"

namespace {

using ribbon_fixture::RibbonHost;

// The tool range is inclusive and holds 16 IDs, 0x8210 to 0x821F. The placeholder and kOther lie
// outside it.
constexpr UINT kPlaceholder = 0x8200, kFirstTool = 0x8210, kLastTool = 0x821F, kOther = 0x8300;

// The manager creates the tool and keeps it, so the caller has nothing to delete. The label is
// stored raw, with its ampersands.
void AddTool(CKTUserToolsManager& tools, LPCSTR label)
{
    CKTUserTool* tool = tools.CreateNewTool();
    tool->m_strLabel = label;
    tool->SetCommand("http://example.org/");
}

// Lists hidden elements too, which is why the placeholder's "Tools" stays in the expected lists
// although it is not shown.
std::vector<std::string> PanelLabels(const CKTRibbonPanel& panel)
{
    std::vector<std::string> labels;
    for (int index = 0; index < panel.GetElementCount(); ++index)
        labels.emplace_back(panel.GetElement(index)->GetText().GetString());
    return labels;
}

// The panel is measured again after each change, because RecalcWidths is where it brings its
// elements in line with the manager's tools.
TEST(KTRibbonUserToolsTest, APanelWithThePlaceholderShowsTheToolsAfterIt)
{
    RibbonHost host;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CFont* old = dc.SelectObject(&globalUtils.GetRegularFont(nullptr));
    CKTRibbonPanel panel("Tools");
    panel.Add(new CKTRibbonButton(kOther, "Before"));
    panel.Add(new CKTRibbonButton(kPlaceholder, "Tools"));
    // Its ID, 0x8215, lies in the tool range. Without a manager it stays; once there is one, it is
    // taken out before the current tools go in.
    panel.Add(new CKTRibbonButton(kFirstTool + 5, "Stale tool"));
    panel.Add(new CKTRibbonButton(kOther + 1, "After"));
    panel.RecalcWidths(&dc, 100);
    EXPECT_EQ(PanelLabels(panel), (std::vector<std::string>{"Before", "Tools", "Stale tool", "After"})) << "no manager";

    // The manager is never handed to the panel; that it exists is enough for the next RecalcWidths
    // to find it.
    CKTUserToolsManager tools(kPlaceholder, kFirstTool, kLastTool);
    // A single ampersand marks the access key and is dropped, while a doubled one stands for a
    // literal ampersand.
    AddTool(tools, "&Web && mail");
    AddTool(tools, "&Site");
    panel.RecalcWidths(&dc, 100);
    EXPECT_EQ(PanelLabels(panel), (std::vector<std::string>{"Before", "Tools", "Web & mail", "Site", "After"}));
    // IDs are given from the start of the range, and index 2 is the first place after the
    // placeholder.
    EXPECT_EQ(panel.GetElement(2)->GetID(), kFirstTool);
    EXPECT_STREQ(panel.GetElement(2)->GetToolTipText().GetString(), "Web & mail");
    EXPECT_TRUE(panel.GetElement(1)->IsHidden()) << "the placeholder itself is not shown";

    // The head is the tool created first. With it gone, "Site" must move up to index 2, so the
    // elements of the last layout are replaced and not added to.
    tools.RemoveTool(static_cast<CKTUserTool*>(tools.GetUserTools().GetHead()));
    panel.RecalcWidths(&dc, 100);
    EXPECT_EQ(PanelLabels(panel), (std::vector<std::string>{"Before", "Tools", "Site", "After"})) << "laid out anew";
    dc.SelectObject(old);
}

TEST(KTRibbonUserToolsTest, AToolStaysOffTheQuickAccessToolbarAndStaysEnabled)
{
    RibbonHost host;
    CKTUserToolsManager tools(kPlaceholder, kFirstTool, kLastTool);
    AddTool(tools, "Site");
    // Only one tool exists, yet the last ID of the range is treated like it: the range decides,
    // not the list of tools. The placeholder is kept off the toolbar as well, but is disabled like
    // an ordinary command.
    const struct {
        UINT id;
        bool toQat;
        bool disabled;  // no handler on the frame
        const char* why;
    } rows[] = {
        {kFirstTool, false, false, "a tool"},
        {kLastTool, false, false, "the range's last id, without a tool"},
        {kPlaceholder, false, true, "the placeholder"},
        {kOther, true, true, "an ordinary command"},
    };
    for (const auto& row : rows) {
        CKTRibbonButton button(row.id, "x");
        EXPECT_EQ(button.CanBeAddedToQAT() != FALSE, row.toQat) << row.why;
        CKTRibbonCmdUI update;
        update.m_pOther = &host.bar;
        // TRUE asks for a command without a handler to be disabled. That happens to kOther, while
        // the IDs of the tool range are exempt.
        button.OnUpdateCmdUI(&update, host.frame, TRUE);
        EXPECT_EQ(button.IsDisabled() != FALSE, row.disabled) << row.why;
    }
}

}  // namespace
