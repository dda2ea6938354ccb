// A ribbon panel (a group of elements on a category page) as the look sees it.
#pragma once

#include "platform/afxwin/CWnd.h"
#include "platform/mfc/Object.h"

class CKTRibbonCategory;
class CKTRibbonButton;
class CKTRibbonDefaultPanelButton;

class CKTRibbonPanel : public CObject {
public:
    CKTRibbonPanel() = default;

    // Shown as its default button.
    BOOL IsCollapsed() const { return m_bIsCollapsed; }
    const CRect& GetMenuModeFrameRect() const { return m_rectMenuModeFrame; }
    const CString& GetDisplayName() const { return m_strName; }
    BOOL IsHighlighted() const { return m_bIsHighlighted; }
    BOOL IsMenuMode() const { return m_bMenuMode; }
    BOOL IsScenicLook() const { return m_bScenicLook; }
    CKTRibbonButton* GetLaunchButton() const { return m_pLaunchButton; }
    CKTRibbonDefaultPanelButton* GetDefaultButton() const { return m_pDefaultButton; }
    CKTRibbonCategory* GetParentCategory() const { return m_pParentCategory; }
    // The popup window a floating panel is shown in.
    CWnd* GetParentMenuBar() const { return m_pParentMenuBar; }

    BOOL m_bIsCollapsed = FALSE;
    CRect m_rectMenuModeFrame;
    CString m_strName;
    BOOL m_bIsHighlighted = FALSE;
    BOOL m_bMenuMode = FALSE;
    BOOL m_bScenicLook = FALSE;
    CKTRibbonButton* m_pLaunchButton = nullptr;
    CKTRibbonDefaultPanelButton* m_pDefaultButton = nullptr;
    CKTRibbonCategory* m_pParentCategory = nullptr;
    CWnd* m_pParentMenuBar = nullptr;
};
