// The bar inside a ribbon popup (a panel shown in a popup, or a gallery menu).
#pragma once

#include "platform/afxwin/CWnd.h"

class CKTRibbonCategory;
class CKTRibbonPanel;

class CKTRibbonPanelMenuBar : public CWnd {
public:
    // A gallery menu counts as a popup menu bar for separators.
    BOOL IsGalleryMenu() const { return m_bGallery; }
    CKTRibbonPanel* GetPanel() const { return m_pPanel; }
    // The category a minimised ribbon shows in the popup (null for a panel).
    CKTRibbonCategory* GetCategory() const { return m_pCategory; }
    BOOL IsMenuMode() const { return m_bMenuMode; }
    // The menu of the quick access toolbar's customise button.
    BOOL IsQATMenu() const { return m_bQATMenu; }
    // A floating mini toolbar.
    BOOL IsFloaty() const { return m_bFloaty; }
    // Opened from an element on the quick access toolbar.
    BOOL IsFromQATElement() const { return m_bFromQATElement; }
    // Bordered as an ordinary popup menu.
    BOOL IsPlainMenu() const { return m_bPlainMenu; }

    BOOL m_bGallery = FALSE;
    CKTRibbonPanel* m_pPanel = nullptr;
    CKTRibbonCategory* m_pCategory = nullptr;
    BOOL m_bMenuMode = FALSE, m_bQATMenu = FALSE, m_bFloaty = FALSE, m_bFromQATElement = FALSE;
    BOOL m_bPlainMenu = FALSE;
};
