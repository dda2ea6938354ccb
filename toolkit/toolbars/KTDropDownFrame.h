// The small popup frame a drop-down button opens: it shows a copy of the
// button's drop-down toolbar next to the button, inside the work area, and
// closes when a command is chosen, the mouse is released outside it, the
// application loses the activation, or its source toolbar or parent button
// goes away (so the copy never reaches freed buttons).
// The frame deletes itself with its window; it owns the copy, never the
// buttons the copy lists.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxframe/CMiniFrameWnd.h"

class CKTDropDownToolBar;
class CKTDropDownToolbarButton;

class CKTDropDownFrame : public CMiniFrameWnd {
    DECLARE_DYNCREATE(CKTDropDownFrame)
public:
    static constexpr UINT kCopyId = 59431;
    static constexpr int kBorder = 2;  // around the copy
    static constexpr int kExtraWidth = 6, kExtraHeight = 8;

    CKTDropDownFrame();
    ~CKTDropDownFrame() override;

    // Shows the source at (x, y) in screen coordinates; (-1, -1) means 5
    // pixels inside the window's client area ((0, 0) without a window). The
    // frame is owned by the window's owner and shown without activation.
    // FALSE when it could not be made: the frame is then gone.
    BOOL Create(CWnd* window, int x, int y, CKTDropDownToolBar* source);
    // Closes every frame that shows the toolbar's buttons (as source or copy).
    static void CloseFramesOf(const CKTDropDownToolBar* toolbar);
    // Closes the frame the button opened, without telling the button.
    static void CloseFramesOf(const CKTDropDownToolbarButton* button);
    // How many frames are open.
    static int OpenFrameCount();

    CKTDropDownToolbarButton* m_pParentButton = nullptr;  // not owned
    CKTDropDownToolBar* GetCopy() const { return m_pCopy; }
    CKTDropDownToolBar* GetSource() const { return m_pSource; }
    // Places the frame by the copy's size (after the copy's buttons changed).
    void RecalcLayout(BOOL notify = TRUE) override;
    // A close from inside the copy: after the current message is done.
    void CloseLater();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

private:
    int OnCreateFrame();
    void OnDestroyFrame();
    void OnPaintFrame();
    // Whether the copy lies along the button's toolbar (a vertical copy for
    // a horizontal toolbar or none).
    BOOL ButtonBarIsHorizontal() const;

    CKTDropDownToolBar* m_pCopy = nullptr;    // owned
    CKTDropDownToolBar* m_pSource = nullptr;  // not owned
    int m_x = 0, m_y = 0;
    BOOL m_bDestroyToolbar = TRUE;
    CString m_strTitle;
};
