// The base of every ribbon element: its rectangle and the states the bar's
// mouse and keyboard handlers set, which the look reads while painting.
// Kept to what the look asks so far; the ribbon library grows it.
#pragma once

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"
#include "platform/mfc/Object.h"

class CKTRibbonPanel;

class CKTBaseRibbonElement : public CObject {
public:
    CKTBaseRibbonElement() = default;

    BOOL IsHighlighted() const { return m_bIsHighlighted; }
    BOOL IsFocused() const { return m_bIsFocused; }
    BOOL IsPressed() const { return m_bIsPressed; }
    BOOL IsDisabled() const { return m_bIsDisabled; }
    BOOL IsChecked() const { return m_bIsChecked; }
    // A large button (image above its label); other elements are drawn framed.
    BOOL IsLargeButton() const { return m_bIsLarge; }
    BOOL IsDroppedDown() const { return m_bIsDroppedDown; }
    // On a popup panel shown in menu mode.
    BOOL IsOnMenuModePanel() const { return m_bOnMenuModePanel; }
    // Drawn as a menu item (a ribbon element on a popup menu).
    virtual BOOL IsMenuItemMode(CDC*) const { return m_bMenuItemMode; }
    // The look's stored active state of the bar's frame; TRUE without one.
    BOOL IsParentFrameActive() const { return m_bParentFrameActive; }
    // Shown in the quick access toolbar.
    BOOL IsQATVisible() const { return m_bQATVisible; }
    // Drawn as an item of a buttons group, inside the frame the look draws
    // around the group (the group's layout sets it).
    BOOL IsGroupLook() const { return m_bGroupLook; }
    const CRect& GetRect() const { return m_rect; }
    CKTRibbonPanel* GetParentPanel() const { return m_pParentPanel; }
    // The window the element sits on (ribbon bar, status bar or popup).
    CWnd* GetParentWnd() const { return m_pParentWnd; }

    CRect m_rect;
    BOOL m_bIsHighlighted = FALSE, m_bIsFocused = FALSE, m_bIsPressed = FALSE;
    BOOL m_bIsDisabled = FALSE, m_bIsChecked = FALSE, m_bIsDroppedDown = FALSE;
    BOOL m_bOnMenuModePanel = FALSE;
    BOOL m_bIsLarge = FALSE;
    BOOL m_bMenuItemMode = FALSE;
    BOOL m_bParentFrameActive = TRUE;
    BOOL m_bQATVisible = TRUE;
    BOOL m_bGroupLook = FALSE;
    // Set on the copies the element's copy operation makes.
    BOOL m_bIsCopy = FALSE;
    BOOL m_bTextOwnColor = FALSE;  // its own text flag (high contrast keeps the window text)
    BOOL m_bCheckable = TRUE;
    BOOL m_bFlat = FALSE;  // drawn flat where the element offers it
    CKTRibbonPanel* m_pParentPanel = nullptr;
    CWnd* m_pParentWnd = nullptr;
};
