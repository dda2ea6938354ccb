// The bar inside a ribbon popup (a panel shown in a popup, or a gallery menu).
#pragma once

#include "platform/afxwin/CWnd.h"

class CKTRibbonPanel;

class CKTRibbonPanelMenuBar : public CWnd {
public:
    // A gallery menu counts as a popup menu bar for separators.
    BOOL IsGalleryMenu() const { return m_bGallery; }
    CKTRibbonPanel* GetPanel() const { return m_pPanel; }

    BOOL m_bGallery = FALSE;
    CKTRibbonPanel* m_pPanel = nullptr;
};
