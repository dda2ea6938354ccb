// The translucent layer of a light box: a layered tool window owned by the
// application's frame that covers its client area (below a ribbon) or its
// whole window, dims it with the layer colour and draws a soft shadow
// around the dialog. While it exists the frame's children are disabled and
// its floating windows hidden; it keeps them by handle and, when it goes,
// enables and shows again only those that still exist. A click on it cancels
// the dialog (or only focuses it while the dialog animates). Once made, it
// deletes itself when its window is destroyed.
// Thread contract: user-interface thread only.
#pragma once

#include <vector>

#include "toolkit/frames/workspace/KTWnd.h"

class CFrameWnd;
class CKTLightBoxDialog;
class CKTRibbonBar;

class CKTLightBoxShadow : public CKTWnd {
public:
    explicit CKTLightBoxShadow(BOOL coversWholeWindow = FALSE);
    ~CKTLightBoxShadow() override;

    // Finds the frame, makes the layer window over it, disables the
    // frame's children, registers the dialog as the frame's close handler
    // and hides the floating windows; FALSE (nothing changed for good) when
    // there is no frame, the window cannot be made or the frame refuses.
    BOOL CreateLayer(CKTLightBoxDialog* dialog);
    // Covers the frame again (nothing while it is iconic).
    void Reposition();
    // The layer's opacity now (0 counts as 1).
    void SetOpacity(int opacity);

    // The dialog's rectangle in the layer's client coordinates.
    void SetDialogRect(const CRect& rect) { m_rectDialog = rect; }
    CRect GetDialogRect() const { return m_rectDialog; }
    CFrameWnd* GetFrame() const { return m_pFrame; }
    // The dialog goes: the layer no longer points at it.
    void ForgetDialog() { m_pDialog = nullptr; }
    const std::vector<HWND>& GetDisabledWindows() const { return m_disabled; }
    const std::vector<HWND>& GetHiddenWindows() const { return m_hidden; }
    // The ribbon bar the layer looked into (null: none).
    HWND GetRibbonWindow() const { return m_hRibbon; }

    // The frame the light box goes over: the application's main window
    // when it is a frame (or the frame it lies in); null when there is none.
    static CFrameWnd* FindFrame();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

private:
    void DisableChildren();
    void DisableChildrenOf(HWND parent);
    void HideFloatingWindows();
    void Paint(CDC& dc);
    void DrawShadow(CDC& dc);
    void OnLayerClick();
    void OnLayerDestroy();
    BOOL IsCaptionRibbon(HWND window) const;
    BOOL RegisterWithFrame(CKTLightBoxDialog* dialog);
    void UnregisterFromFrame();

    CFrameWnd* m_pFrame = nullptr;
    HWND m_hFrame = nullptr;
    BOOL m_bCoversWholeWindow = FALSE;
    std::vector<HWND> m_disabled;
    std::vector<HWND> m_hidden;
    CRect m_rectDialog;
    HWND m_hRibbon = nullptr;
    CKTLightBoxDialog* m_pDialog = nullptr;
    BOOL m_bDeleteWhenDestroyed = FALSE;  // set once the layer stands
};
