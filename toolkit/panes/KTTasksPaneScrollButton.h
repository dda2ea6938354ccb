// A tasks pane's up or down scroll button as a window (when the pane does
// not draw its scroll areas itself): the pane's background and, one pixel
// inside, the look's scroll button with its arrow and highlight. The pane
// hears the cursor moving over it and scrolls while it stays.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/dialogs/KTButton.h"

class CKTTasksPaneScrollButton : public CKTButton {
    DECLARE_DYNCREATE(CKTTasksPaneScrollButton)
public:
    static constexpr int kUpGlyph = 7;
    static constexpr int kDownGlyph = 0;

    CKTTasksPaneScrollButton();
    void SetHighlighted(BOOL on) { m_bHighlighted = on; }
    BOOL IsScrollHighlighted() const { return m_bHighlighted; }
    // "ScrollUp" or "ScrollDown" by the control id.
    CString AccessibleName() const;

protected:
    void OnDraw(CDC* dc, const CRect& rect, UINT state) override;
    void OnFillBackground(CDC*, const CRect&) override {}
    void OnDrawBorder(CDC*, CRect&, UINT) override {}

private:
    BOOL m_bHighlighted = FALSE;
};
