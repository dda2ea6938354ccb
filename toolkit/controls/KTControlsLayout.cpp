/*
 * Works out the area and scale that a layout computes with. GetHostRect starts from the host's
 * client area, takes off what a property sheet uses around its page and raises the rest to
 * GetMinSize, which in turn multiplies the stored minimum by GetScale. The stored minimum itself
 * is never scaled.
 */
#include "toolkit/controls/KTControlsLayout.h"

#include "toolkit/dialogs/sheet/KTPropertyPage.h"
#include "toolkit/dialogs/sheet/KTPropertySheet.h"

#include <cmath>

#include "toolkit/core/KTGlobalUtils.h"

IMPLEMENT_DYNAMIC(CKTControlsLayout, CObject)

CRect CKTControlsLayout::GetHostRect() const
{
    if (m_pHostWnd == nullptr || m_pHostWnd->GetSafeHwnd() == nullptr) return CRect(0, 0, 0, 0);
    CRect rect;
    m_pHostWnd->GetClientRect(rect);
    // A page of a toolkit sheet: its navigation strip and header are not the layout's.
    const auto* page = dynamic_cast<const CKTPropertyPage*>(m_pHostWnd);
    if (CKTPropertySheet* sheet = page != nullptr ? page->GetParentSheet() : nullptr) {
        const int look = sheet->GetLook();
        if (look == CKTPropertySheet::LookOutlookPane || look == CKTPropertySheet::LookTree ||
            look == CKTPropertySheet::LookList)
            rect.left += sheet->GetNavigationWidth();
        const int header = sheet->GetPageHeaderHeight();
        if (header > 0 && !(page->IsUnderHeaderBand() && sheet->IsHeaderInBand())) {
            rect.top += header;
            // With a header of 30, a page 400 high keeps 340 here, but 370 under LookTabs.
            if (look != CKTPropertySheet::LookTabs) rect.bottom -= header;
        }
        // Only the size of what is left counts: 150 to 600 becomes 0 to 450.
        rect.OffsetRect(-rect.left, -rect.top);
    }
    const CSize minimum = GetMinSize();
    if (rect.Width() < minimum.cx) rect.right = rect.left + minimum.cx;
    if (rect.Height() < minimum.cy) rect.bottom = rect.top + minimum.cy;
    return rect;
}

int CKTControlsLayout::GetHostDpi() const
{
    if (m_pHostWnd == nullptr || m_pHostWnd->GetSafeHwnd() == nullptr) return 0;
    return globalUtils.GetWindowDpi(m_pHostWnd->GetSafeHwnd());
}

CSize CKTControlsLayout::GetMinSize() const
{
    const double scale = GetScale();
    // Adding 0.5 before the floor rounds to the nearest pixel: 102 at scale 1.25 is 127.5 and
    // gives 128.
    return CSize(int(std::floor(m_sizeMin.cx * scale + 0.5)), int(std::floor(m_sizeMin.cy * scale + 0.5)));
}

void CKTControlsLayout::SetMinSize(const CSize& size)
{
    m_sizeMin = size;
}

double CKTControlsLayout::GetScale(int dpi) const
{
    const int to = dpi != 0 ? dpi : m_nCurrentDpi;
    // An unset DPI yields 1.0, which also keeps the division below from meeting a zero; 144 over
    // 96 gives 1.5.
    if (to == 0 || m_nCreationDpi == 0 || to == m_nCreationDpi) return 1.0;
    return double(to) / m_nCreationDpi;
}
