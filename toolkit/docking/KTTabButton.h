// A navigation button of a tab window (first, scroll left, scroll right,
// last, close): the toolkit's themed button showing a menu glyph, whose
// background and border the look draws as a tab button. Its click reaches
// the tab window as WM_COMMAND (BN_CLICKED, the button's own window as
// lParam); a scroll button held down repeats its click on the button's
// auto-repeat timer.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/dialogs/KTButton.h"

class CKTTabButton : public CKTButton {
    DECLARE_DYNAMIC(CKTTabButton)
public:
    CKTTabButton() = default;
    ~CKTTabButton() override = default;

    // A child of the tab window with an empty text and control id -1,
    // showing the glyph in the option's colour variant.
    BOOL Make(CWnd* parent, int glyph, int option, int secondGlyph);
    // The glyph (second glyph: the one drawn while disabled) and colour variant.
    void SetGlyph(int glyph, int option, int secondGlyph);
    int GetGlyph() const { return m_nGlyph; }
    int GetSecondGlyph() const { return m_nDisabledGlyph; }
    int GetGlyphOption() const { return m_glyphOption; }
    int GetAutoRepeatDelay() const { return m_nAutoRepeatDelay; }
    BOOL IsPressed() const { return m_bPushed && m_bHighlighted; }
    // Drawn pressed (or released) while a menu it opened is showing.
    void ShowPressed(BOOL pressed);
    // The tab window's tabs-area border, as stored at the last background fill.
    int GetStoredTabsAreaBorder() const { return m_tabsAreaBorder; }
    // The window text, else the tooltip text, else the button's own text.
    CString GetAccName() const;

    HRESULT get_accName(VARIANT child, BSTR* name) override;

protected:
    void OnFillBackground(CDC* dc, const CRect& rect) override;
    void OnDrawBorder(CDC* dc, CRect& rect, UINT state) override;
    void PostNcDestroy() override { delete this; }

private:
    int m_glyphOption = 0;
    int m_tabsAreaBorder = 0;
};
