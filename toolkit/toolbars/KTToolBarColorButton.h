// One box of a colour bar: a colour, or one of the bar's text buttons (the
// automatic colour, the other-colours button, the caption of the document
// colours), or the custom box that shows a selected colour the palette lacks.
// Every colour button is locked: its image is never looked up in the command
// manager.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/toolbars/KTToolbarButton.h"

class CKTColorBar;

class CKTToolBarColorButton : public CKTToolbarButton {
    DECLARE_SERIAL(CKTToolBarColorButton)
public:
    static constexpr COLORREF kNoColor = COLORREF(-1);

    CKTToolBarColorButton();
    CKTToolBarColorButton(COLORREF color, BOOL automatic = FALSE, BOOL other = FALSE, LPCSTR text = nullptr,
                          BOOL checked = FALSE, BOOL document = FALSE, BOOL custom = FALSE);

    // A text button: the automatic, other-colours or label button.
    BOOL IsTextButton() const { return m_bIsAutomatic || m_bIsOther || m_bIsLabel; }
    void SetColor(COLORREF color) { m_Color = color; }

    void Paint(CDC* dc, const CRect& rect, CKTToolBarImages* images, BOOL horizontal = TRUE, BOOL customizing = FALSE,
               BOOL highlighted = FALSE, BOOL drawBorder = TRUE, BOOL grayDisabledButtons = TRUE) override;
    void OnAttachToParent(CWnd* parent) override;
    // The tooltip: the text of a text button, the colour's name for a box;
    // FALSE while disabled.
    BOOL GetTipText(CString& text) const;
    // The text of text buttons, the colour's display name for boxes.
    BOOL GetAccName(CString& name) const override;

    // The box of the colour: the bar, the owning control, then a filled
    // rectangle framed in the bar shadow colour.
    void DrawColorBox(CDC* dc, const CRect& rect, COLORREF color) const;
    // A 3-D frame in the bar highlight and shadow colours, then one pixel
    // down and right in reverse: a disabled box.
    static void DrawEtchedFrame(CDC* dc, const CRect& rect);

    COLORREF m_Color = kNoColor;
    BOOL m_bChecked = FALSE;
    BOOL m_bIsAutomatic = FALSE;
    BOOL m_bIsOther = FALSE;
    BOOL m_bIsLabel = FALSE;
    BOOL m_bIsDocument = FALSE;
    BOOL m_bIsCustom = FALSE;
    CKTColorBar* m_pParentBar = nullptr;  // not owned

private:
    void PaintText(CDC* dc, CRect inner, BOOL disabled, BOOL highlighted);
};
