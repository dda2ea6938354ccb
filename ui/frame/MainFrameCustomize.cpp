// The ribbon's customisation: the "Options" sheet with the quick access
// toolbar's page, opened by command 32847 and by the bar's customisation
// request (its context menu), which the frame answers as handled.
#include <vector>

#include "toolkit/dialogs/sheet/KTPropertySheet.h"
#include "toolkit/ribbon/customize/KTRibbonCustomizeQATPage.h"
#include "ui/frame/MainFrame.h"

namespace {

constexpr const char* kOptionsCaption = "Options";
constexpr int kOptionsNavigationWidth = 124;

// New, open, save, print preview, direct print and undo.
const std::vector<UINT>& PopularCommands()
{
    static const std::vector<UINT> ids{57600, 57601, 57603, 57609, 57608, 57643};
    return ids;
}

}  // namespace

void CMainFrame::AddCustomizeGroups(CKTRibbonCustomizeQATPage& page) const
{
    page.AddCustomGroup("Popular Commands", PopularCommands());
    std::vector<UINT> ids;
    m_ribbon.CollectCommandIDs(ids, TRUE, TRUE, FALSE);
    page.AddCustomGroup("Commands not in the Ribbon", ids);
    m_ribbon.CollectCommandIDs(ids, FALSE, TRUE, FALSE);
    page.AddCustomGroup("All Commands", ids);
}

void CMainFrame::OnCustomizeRibbon()
{
    CKTRibbonCustomizeQATPage page(&m_ribbon);
    AddCustomizeGroups(page);
    CKTPropertySheet sheet(kOptionsCaption, this);
    sheet.SetLook(CKTPropertySheet::LookList, kOptionsNavigationWidth);
    sheet.AddSheetPage(&page);
    sheet.DoModal();
}

LRESULT CMainFrame::OnRibbonCustomizeMessage(WPARAM, LPARAM)
{
    OnCustomizeRibbon();
    return 1;
}
