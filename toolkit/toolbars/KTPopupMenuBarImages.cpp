// A popup menu bar whose rows draw the images of the toolbar that opened it.
#include "toolkit/toolbars/KTPopupMenuBar.h"

void CKTPopupMenuBar::SetImagesSource(CKTToolBar* toolbar)
{
    m_pImagesSource = toolbar;
    m_hwndImagesSource = toolbar != nullptr ? toolbar->GetSafeHwnd() : nullptr;
}

CKTToolBar* CKTPopupMenuBar::ImagesSource() const
{
    // The toolbar may have gone while the popup was open.
    if (m_pImagesSource == nullptr || m_hwndImagesSource == nullptr || !::IsWindow(m_hwndImagesSource) ||
        CWnd::FromHandlePermanent(m_hwndImagesSource) != m_pImagesSource)
        return nullptr;
    return m_pImagesSource;
}

CKTToolBarImages* CKTPopupMenuBar::OverrideButtonImages(const CKTToolbarButton& button, CKTToolBarImages* chosen)
{
    CKTToolBar* source = ImagesSource();
    if (source == nullptr) return chosen;
    BOOL usesDisabled = FALSE;
    CKTToolBarImages* own = source->ChooseButtonImages(button, FALSE, usesDisabled);
    return own != nullptr ? own : chosen;
}
