// The in-place tooltip: a plain popup in tooltip colours that shows the
// whole text of an item whose text is cut off, exactly over the item. The
// control that shows the items owns it, places it with ShowAt while the
// pointer rests on an item and takes it away with Deactivate. Mouse input
// over it goes on to the owner at the mapped point, so the item below
// works as if the tooltip were not there.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxwin/CWnd.h"

class CKTInplaceToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CKTInplaceToolTipCtrl)

public:
    // The text formats, measuring adds DT_CALCRECT.
    static constexpr UINT kOneLineFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | DT_NOCLIP;
    static constexpr UINT kLinesFormat = DT_WORDBREAK | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP | DT_EDITCONTROL;

    CKTInplaceToolTipCtrl();
    ~CKTInplaceToolTipCtrl() override;

    virtual BOOL Create(CWnd* owner);
    // Shows the text over the item's rectangle (screen coordinates), which
    // comes back as the tooltip's own. With onlyWhenCut a text that fits
    // its item hides the tooltip instead: FALSE. The same item and text
    // again change nothing: TRUE.
    BOOL ShowAt(CRect& rect, const CString& text, BOOL onlyWhenCut = TRUE);
    void Deactivate();

    const CString& GetText() const { return m_strText; }
    const CRect& GetItemRect() const { return m_rectItem; }
    CWnd* GetOwnerWindow() const { return m_pOwner; }

    BOOL PreTranslateMessage(MSG* msg) override;

    // ---- settings (public) ----
    BOOL m_bUseLookColors = TRUE;
    int m_nMargin = 10;
    BOOL m_bMultiLine = FALSE;
    BOOL m_bFitToItem = FALSE;  // several lines measured within the item's width, centred

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint();
    BOOL IsSeveralLines() const;
    UINT TextFormat(BOOL measuring) const;
    HFONT TextFont() const;
    // Sends a mouse message on to the owner at the mapped point.
    void ForwardMouse(UINT message, WPARAM wParam, LPARAM lParam);

    CString m_strText;
    CRect m_rectItem;
    HFONT m_hFont = nullptr;
    CWnd* m_pOwner = nullptr;
};
