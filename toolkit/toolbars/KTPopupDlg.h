// The dialog that fills a notification popup window: an application dialog
// of this class, or the default content built from a parameter record (an
// icon, a heading, a message and a link). It lays the content out, paints
// the background through the look, sends OK and Cancel to the popup window
// as a close and passes presses on so that the window can be dragged.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxwin/CButton.h"
#include "platform/afxwin/CStatic.h"
#include "toolkit/controls/KTURLLinkButton.h"
#include "toolkit/dialogs/dialog/KTDialog.h"

class CKTPopupWindow;
class CKTStatic;

// What the popup window's default content shows.
struct CKTPopupWindowParams {
    HICON hIcon = nullptr;
    CString strText;       // the message
    CString strHeading;
    CString strURL;        // the link's text
    UINT nURLCmdID = 0;
    BOOL bLink = FALSE;
    int nHorzMargin = 10;  // at 96 DPI
    int nVertMargin = 10;
};

class CKTPopupDlg : public CKTDialog {
    DECLARE_DYNCREATE(CKTPopupDlg)
public:
    static constexpr UINT kTemplateId = 17058;
    static constexpr int kMaxText = 512;  // longer texts are cut to 511 characters and "..."

    CKTPopupDlg();
    ~CKTPopupDlg() override;

    // The default content from the template, a child of the popup window.
    BOOL CreateFromParams(const CKTPopupWindowParams& params, CKTPopupWindow* parent);
    // The content size for default content, else (0, 0).
    CSize StoredOffset() const { return m_bDefault ? m_sizeDlg : CSize(0, 0); }
    void SetText(const CString& message) { UpdateContent(CString(), message, nullptr); }
    // Default content only: the message, the heading when given and the icon
    // when given, laid out again; the new content size, else (0, 0).
    CSize UpdateContent(const CString& heading, const CString& message, HICON icon);
    BOOL IsActiveInForeground() const;
    // The size a text takes: a box 3 text heights wide and one high grows
    // by 3 heights and 1 until the wrapped text fits or the box is as large
    // as the work area; (box width + half the vertical margin, text height
    // + half the horizontal margin); (0, 0) for no text.
    CSize GetTextSize(const CString& text);
    virtual void LayoutContent();
    virtual void PaintBackground(CDC* dc, const CRect& rect);
    // How much the dialog grew beyond its template (none here).
    virtual CSize GetExtraSize() const { return CSize(0, 0); }
    // A dialog with nothing to show (never this one).
    virtual BOOL IsEmpty() const { return FALSE; }
    BOOL PreTranslateMessage(MSG* msg) override;

    const CString& GetMessageText() const { return m_strText; }
    CWnd* GetIconStatic() { return m_wndIcon.GetSafeHwnd() != nullptr ? &m_wndIcon : nullptr; }
    CWnd* GetMessageStatic() { return m_wndText.GetSafeHwnd() != nullptr ? &m_wndText : nullptr; }
    CWnd* GetHeadingStatic();
    CKTURLLinkButton* GetLinkButton() { return m_btnURL.GetSafeHwnd() != nullptr ? &m_btnURL : nullptr; }

    BOOL m_bDefault = FALSE;
    BOOL m_bDontSetFocus = FALSE;
    BOOL m_bIsActive = FALSE;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    CKTPopupWindow* PopupWindow() const;

    HICON m_hIcon = nullptr;
    CString m_strHeading, m_strText, m_strURL;
    UINT m_nURLCmdID = 0;
    BOOL m_bLink = FALSE;
    int m_nHorzMargin = 10, m_nVertMargin = 10;
    CStatic m_wndIcon, m_wndText;
    CKTStatic* m_pWndHeading = nullptr;  // owned
    CKTURLLinkButton m_btnURL;
    CSize m_sizeDlg{0, 0};

private:
    void PaintContent(CDC* dc);
    COLORREF StaticTextColor();
    CRect WorkArea() const;
};
