// The base look's ribbon metrics and small answers: caption font and
// centring, the application button's offset, the quick access toolbar's
// extra widths, category margins, tab-row text, the default image and the
// border of ribbon popups.
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "platform/afxgdi/GdiObject.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTVisualManager.h"

CFont* CKTVisualManager::GetRibbonCaptionFont()
{
    return m_pCaptionFont != nullptr ? m_pCaptionFont : GetDialogFont();
}

CSize CKTVisualManager::GetRibbonMainButtonOffset(CWnd* ribbon)
{
    CSize button;
    GetRibbonCaptionButtonSize(button);
    const HWND window = ribbon != nullptr ? ribbon->GetSafeHwnd() : KTPaintingWindow();
    return CSize(0, -globalUtils.ScaleSizeForWindow(button, window).cy / 2);
}

BOOL CKTVisualManager::IsRibbonCaptionTextCentered(CKTRibbonBar* bar)
{
    return bar != nullptr && IsRibbonQATItemHidden(bar->GetQuickAccessToolbar());
}

int CKTVisualManager::GetRibbonQATExtraWidth() { return 0; }

int CKTVisualManager::GetRibbonCaptionQATRightMargin() { return 0; }

CSize CKTVisualManager::GetRibbonCategoryMargins() { return CSize(1, 1); }

COLORREF CKTVisualManager::GetRibbonTabRowButtonTextColor(CKTBaseRibbonElement* element)
{
    return element != nullptr && element->IsDisabled() ? globalData.clrGrayText : globalData.clrBarText;
}


BOOL CKTVisualManager::IsBlackColorStyle() { return FALSE; }

int CKTVisualManager::GetPopupMenuBorderSize(CWnd*) { return GetMenuBorderSize(); }
