// The drop-down button in a floating frame's caption: it shows a menu under
// itself, drawn pressed while the menu is open, and keeps the command chosen
// (0 when the menu was dismissed) for the frame to read afterwards.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/docking/KTCaptionButton.h"

class CKTMiniFrameWnd;

class CKTCaptionMenuButton : public CKTCaptionButton {
public:
    CKTCaptionMenuButton(UINT hitCode, BOOL leftAligned, CWnd* owner);
    explicit CKTCaptionMenuButton(CKTMiniFrameWnd* frame);

    // Shows the menu at the button's lower right corner and stores the
    // command chosen; the owner's caption shows the button pressed meanwhile.
    void ShowMenu(HMENU menu, CWnd* owner);
    void Draw(CDC* dc, BOOL active, BOOL horizontal, int stateValue, BOOL disabled) override;

    int GetChosenCommand() const { return m_nMenuResult; }
    BOOL IsMenuOpen() const { return m_bMenuIsActive; }

    BOOL m_bOSMenu = TRUE;  // the platform's popup menu, else the context menu manager's

protected:
    // Invalidates the button in its owner and repaints the owner's frame.
    void RedrawInOwner(CWnd* owner);

    int m_nMenuResult = 0;
    BOOL m_bMenuIsActive = FALSE;
};
