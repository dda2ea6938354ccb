// A push button drawn as a hyperlink: plain text in link colours,
// underlined, with the hand cursor. A click opens the address (a web or mail
// address, or a file) through the shell, or, with pass-click-on, reaches the
// parent as an ordinary button click. Sized to its content it keeps the
// centre it was asked to keep, also after a DPI change.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxgdi/GdiObject.h"
#include "toolkit/dialogs/KTButton.h"

class CKTURLLinkButton : public CKTButton {
    DECLARE_DYNCREATE(CKTURLLinkButton)

public:
    static constexpr int kSizedToContent = 1, kCentreVertically = 2, kCentreHorizontally = 4;

    CKTURLLinkButton();
    ~CKTURLLinkButton() override;

    // -1 each: the look's link colours.
    void SetColors(COLORREF normal, COLORREF hot);
    COLORREF GetNormalColor() const { return m_clrNormal; }
    COLORREF GetHotColor() const { return m_clrHot; }
    // Resizes to the text with a margin of 3; the centring options keep
    // the old centre in their direction.
    CSize SizeToContent(BOOL verticalCentre, BOOL horizontalCentre);
    CSize SizeToContent(BOOL verticalCentre = FALSE) override { return SizeToContent(verticalCentre, FALSE); }
    // What a click does: opens the address, or passes the click on.
    // FALSE when the parent is to see the click.
    BOOL OpenLink();
    // The font and colour the text is drawn in now.
    HFONT TextFont();
    COLORREF TextColor() const;

    HRESULT get_accRole(VARIANT child, VARIANT* role) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // ---- settings, set by the owner ----
    BOOL m_bMultilineText = FALSE;
    BOOL m_bAlwaysUnderlineText = TRUE;
    BOOL m_bDefaultClickProcess = FALSE;  // pass the click on instead of opening
    CString m_strURL;                     // empty: the window text
    CString m_strURLPrefix;

protected:
    void OnDrawFocusRect(CDC* dc, const CRect& rect) override;
    void OnDrawText(CDC* dc, const CRect& rect, const CString& text, UINT format) override;
    void OnFontChanged() override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    BOOL IsUnderlined() const;
    void ClearHot();

    COLORREF m_clrNormal = COLORREF(-1);
    COLORREF m_clrHot = COLORREF(-1);
    CFont m_fontUnderline;
    int m_nSizeFlags = 0;
};
