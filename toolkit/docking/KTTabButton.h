// A navigation button of a tab window (scroll left, scroll right, close):
// a small child window that draws its menu glyph and border through the
// look and tells its parent with WM_COMMAND (BN_CLICKED, the button's own
// window as lParam) when a click is released over it.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

class CKTTabButton : public CWnd {
    DECLARE_DYNAMIC(CKTTabButton)
public:
    CKTTabButton() = default;
    ~CKTTabButton() override = default;

    BOOL Make(CWnd* parent, int glyph);
    int GetGlyph() const { return m_glyph; }
    void SetGlyph(int glyph) { m_glyph = glyph; }
    BOOL IsPressed() const { return m_pressed; }

protected:
    void Draw(CDC* dc);
    void OnPaint();
    LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnCancelMode();
    void OnCaptureChanged(CWnd* window);
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()

private:
    int m_glyph = -1;
    BOOL m_pressed = FALSE;
};
