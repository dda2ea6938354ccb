/*
 * Shows the toolkit-wide options as check boxes and writes each one back when its box is clicked.
 * The constructor takes copies of the current settings, data exchange carries them to and from the
 * boxes, and OnCommand sends each click to its own method. The Apply methods read all the boxes
 * with UpdateData(TRUE) but install just the option that was clicked. Two boxes depend on others:
 * shortcut keys on tooltips, and full menus on recently used menus.
 */
#include "toolkit/controls/customize/KTOptionsPage.h"

#include "platform/afxdlg/DataExchange.h"
#include "platform/afxwin/CWinApp.h"
#include "toolkit/core/KTLocalResource.h"
#include "toolkit/core/KTToolkitString.h"
#include "toolkit/dialogs/KTThemedMessageBox.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/CmdUsageCount.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/customize/KTToolbarCustomize.h"

IMPLEMENT_DYNAMIC(CKTOptionsPage, CKTPropertyPage)

namespace {

constexpr UINT kResetUsageQuestion = 16244;

// Without a visual manager the look counts as off.
BOOL CurrentLook2000()
{
    const CKTVisualManager* look = CKTVisualManager::CurrentOrNull();
    return look != nullptr && look->m_bLook2000;
}

}  // namespace

CKTOptionsPage::CKTOptionsPage(BOOL hasMenuBar)
    : CKTPropertyPage(kTemplateId),
      m_bTooltips(CKTToolBar::IsShowTooltips()),
      m_bShortcutKeys(CKTToolBar::IsShowShortcutKeys()),
      m_bRecentlyUsed(KTMenuOptions::RecentlyUsedMenus()),
      m_bFullMenus(KTMenuOptions::ShowAllMenusAfterDelay()),
      m_bLargeIcons(CKTToolBar::IsLargeIcons()),
      m_bLook2000(CurrentLook2000()),
      m_bHasMenuBar(hasMenuBar)
{
}

void CKTOptionsPage::DoDataExchange(CDataExchange* dx)
{
    CKTPropertyPage::DoDataExchange(dx);
    DDX_Control(dx, int(kVisualizations), m_wndVisualizations);
    DDX_Control(dx, int(kLook2000), m_wndLook2000);
    DDX_Control(dx, int(kLargeIcons), m_wndLargeIcons);
    DDX_Control(dx, int(kRecentlyUsed), m_wndRecentlyUsed);
    DDX_Control(dx, int(kResetUsage), m_wndResetUsage);
    DDX_Control(dx, int(kPersonalCaption), m_wndPersonalCaption);
    DDX_Control(dx, int(kPersonalLine), m_wndPersonalLine);
    DDX_Control(dx, int(kFullMenus), m_wndFullMenus);
    DDX_Control(dx, int(kShortcutKeys), m_wndShortcutKeys);
    DDX_Check(dx, int(kTooltips), m_bTooltips);
    DDX_Check(dx, int(kShortcutKeys), m_bShortcutKeys);
    DDX_Check(dx, int(kRecentlyUsed), m_bRecentlyUsed);
    DDX_Check(dx, int(kFullMenus), m_bFullMenus);
    DDX_Check(dx, int(kLargeIcons), m_bLargeIcons);
    DDX_Check(dx, int(kLook2000), m_bLook2000);
}

// Hiding alone is not enough: the mnemonic of a hidden dialog control still works until the
// control is disabled.
void CKTOptionsPage::HideAndDisable(CWnd& control)
{
    control.ShowWindow(SW_HIDE);
    control.EnableWindow(FALSE);
}

BOOL CKTOptionsPage::OnInitDialog()
{
    CKTPropertyPage::OnInitDialog();
    // A dependent box is only greyed; its value stays as it was while the other option is off.
    m_wndShortcutKeys.EnableWindow(m_bTooltips);
    m_wndFullMenus.EnableWindow(m_bRecentlyUsed);
    // The controls for personalised menus need both a menu bar and a list of basic commands, so if
    // either is lacking all five go.
    if (KTToolBarClass::BasicCommands().IsEmpty() || !m_bHasMenuBar) {
        for (CWnd* control : {static_cast<CWnd*>(&m_wndRecentlyUsed), static_cast<CWnd*>(&m_wndResetUsage),
                              static_cast<CWnd*>(&m_wndPersonalCaption), static_cast<CWnd*>(&m_wndPersonalLine),
                              static_cast<CWnd*>(&m_wndFullMenus)})
            HideAndDisable(*control);
    }
    const auto* sheet = dynamic_cast<CKTToolbarCustomize*>(GetParent());
    // Outside a customisation sheet the flags are 0, which hides the 2000 look box but keeps the
    // large icons box, since one flag grants and the other forbids.
    const UINT flags = sheet != nullptr ? sheet->GetFlags() : 0;
    if ((flags & CKTToolbarCustomize::kLook2000) == 0) HideAndDisable(m_wndLook2000);
    if ((flags & CKTToolbarCustomize::kNoLargeIcons) != 0) {
        HideAndDisable(m_wndLargeIcons);
        // Only the page's copy and the box are cleared here; the toolbars' own setting is not
        // touched.
        m_bLargeIcons = FALSE;
        UpdateData(FALSE);
    }
    HideAndDisable(m_wndVisualizations);
    return TRUE;
}

BOOL CKTOptionsPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The code is tested first, because other notifications of these controls carry the same ids.
    if (HIWORD(wParam) != BN_CLICKED) return CKTPropertyPage::OnCommand(wParam, lParam);
    switch (LOWORD(wParam)) {
    case kShortcutKeys: ApplyShortcutKeys(); return TRUE;
    case kTooltips: ApplyTooltips(); return TRUE;
    case kResetUsage: ResetUsageData(); return TRUE;
    case kRecentlyUsed: ApplyRecentlyUsed(); return TRUE;
    case kFullMenus: ApplyFullMenus(); return TRUE;
    case kLargeIcons: ApplyLargeIcons(); return TRUE;
    case kLook2000: ApplyLook2000(); return TRUE;
    default: return CKTPropertyPage::OnCommand(wParam, lParam);
    }
}

void CKTOptionsPage::ApplyShortcutKeys()
{
    UpdateData(TRUE);
    CKTToolBar::SetShowShortcutKeys(m_bShortcutKeys);
}

void CKTOptionsPage::ApplyTooltips()
{
    UpdateData(TRUE);
    CKTToolBar::SetShowTooltips(m_bTooltips);
    m_wndShortcutKeys.EnableWindow(m_bTooltips);
}

void CKTOptionsPage::ApplyRecentlyUsed()
{
    UpdateData(TRUE);
    // The option is returned by reference, so the assignment changes the toolkit's own value.
    KTMenuOptions::RecentlyUsedMenus() = m_bRecentlyUsed;
    m_wndFullMenus.EnableWindow(m_bRecentlyUsed);
}

void CKTOptionsPage::ApplyFullMenus()
{
    UpdateData(TRUE);
    KTMenuOptions::ShowAllMenusAfterDelay() = m_bFullMenus;
}

void CKTOptionsPage::ApplyLargeIcons()
{
    UpdateData(TRUE);
    CKTToolBar::SetLargeIcons(m_bLargeIcons);
}

void CKTOptionsPage::ApplyLook2000()
{
    UpdateData(TRUE);
    if (CKTVisualManager* look = CKTVisualManager::CurrentOrNull()) look->SetLook2000(m_bLook2000);
    CWnd* main = AfxGetMainWnd();
    // This only marks the window for repainting; the drawing itself follows with a later paint
    // message.
    if (main != nullptr && main->GetSafeHwnd() != nullptr) main->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

void CKTOptionsPage::ResetUsageData()
{
    // Lives to the end of the function, so it covers both loading the question and showing the
    // box.
    CKTLocalResource toolkitResources;
    if (ShowThemedMessageBoxForActive(KTLoadToolkitString(kResetUsageQuestion), MB_YESNO) == IDYES)
        CKTToolBar::UsageCounter().Reset();
}
