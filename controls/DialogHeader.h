// CDialogHeader: a band across the top of a settings dialog with an icon at
// the left, a bold title line and a description line under it. The dialog
// sets the texts and icon while it initialises, then FitHeight and
// InsertIntoDialog: the dialog grows by the band's height and its other
// controls move down by the same amount.
// Thread contract: user-interface thread only.
#pragma once

#include "platform/afxgdi/GdiObject.h"
#include "platform/afxwin/CWnd.h"
#include "platform/mfc/CString.h"

class CDialogHeader : public CWnd {
    DECLARE_DYNAMIC(CDialogHeader)

public:
    enum Alignment : int { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2 };
    static constexpr int kMinimumHeight = 44;

    CDialogHeader();
    ~CDialogHeader() override;

    void SetTitleText(LPCSTR text);
    void SetDescText(LPCSTR text);
    void SetIcon(HICON icon);  // not owned
    void FitHeight();
    BOOL InsertIntoDialog(CWnd* dialog);
    static void CreateHeaderFont(CFont& font, int weight, int height);
    // Draws the band over the client area into `dc` (the paint handler's work).
    void DrawBand(CDC& dc);

    const CString& GetTitleText() const { return m_title; }
    const CString& GetDescText() const { return m_description; }
    int GetHeaderHeight() const { return m_headerHeight; }

    // Metrics and looks, as the owner leaves or sets them.
    int m_titleFontHeight = 15;
    int m_descFontHeight = 13;
    int m_iconWidth;
    int m_iconHeight;
    int m_bottomEdge;        // rows at the bottom left unfilled
    int m_edge = 1;          // added to the height and kept free at the right
    int m_margin = 5;        // icon position, top and right text margin
    int m_textOffset = 10;   // distance of the text from the left
    int m_descIndent = 10;   // extra indent of the description
    int m_alignment = kAlignLeft;
    BOOL m_reserveIconSpace = TRUE;
    COLORREF m_background;

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    int NeededHeight() const;
    void Refresh();
    CRect TitleRect(const CRect& client) const;
    CRect DescRect(const CRect& title, const CRect& client) const;
    UINT TextFormat() const;

    CString m_title;
    CString m_description;
    HICON m_icon = nullptr;
    int m_headerHeight = 60;
    BOOL m_fontsCreated = FALSE;
    CFont m_titleFont;
    CFont m_descFont;
};
