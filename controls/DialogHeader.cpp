/*
 * Puts a band with a title, a description and an optional icon across the top of an existing
 * dialog. Insertion enlarges the dialog by the band's height, creates the band as a child window
 * and moves the earlier children down by the same amount. The setters store their value and
 * request a repaint, so they work before and after insertion. All drawing happens on paint, where
 * the fonts are created once and then reused; the height calculation and the text rectangles share
 * the same margins and font heights.
 */
#include "controls/DialogHeader.h"

#include <algorithm>
#include <vector>

#include "platform/afxwin/AfxMsg.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/afxwin/WindowDc.h"
#include "platform/afxwin/WindowEnd.h"

namespace {

constexpr int kHeaderTitleWeight = 700;
constexpr int kHeaderDescWeight = 400;
constexpr int kHeaderTextLineGap = 2;
constexpr BYTE kHeaderPitchAndFamily = 6;
constexpr char kHeaderFace[] = "Tahoma";

}  // namespace

IMPLEMENT_DYNAMIC(CDialogHeader, CWnd)

BEGIN_MESSAGE_MAP(CDialogHeader, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CDialogHeader::CDialogHeader()
    : m_iconWidth(GetSystemMetrics(SM_CXICON)),
      m_iconHeight(GetSystemMetrics(SM_CYICON)),
      m_bottomEdge(GetSystemMetrics(SM_CXEDGE)),
      m_background(GetSysColor(COLOR_WINDOW))
{
}

CDialogHeader::~CDialogHeader()
{
    // The fonts exist only once the band has been painted.
    if (m_fontsCreated) {
        m_titleFont.DeleteObject();
        m_descFont.DeleteObject();
    }
    AfxDestroyWindowInDestructor(this);
}

void CDialogHeader::Refresh()
{
    // Without a window there is nothing to repaint; the stored values appear at the first paint.
    if (GetSafeHwnd() != nullptr) Invalidate();
}

void CDialogHeader::SetTitleText(LPCSTR text)
{
    m_title = text != nullptr ? text : "";
    Refresh();
}

void CDialogHeader::SetDescText(LPCSTR text)
{
    m_description = text != nullptr ? text : "";
    Refresh();
}

void CDialogHeader::SetIcon(HICON icon)
{
    // Only the handle is kept, and the destructor does not destroy it, so the icon must outlive
    // its use here.
    m_icon = icon;
    Refresh();
}

int CDialogHeader::NeededHeight() const
{
    // The tallest of three needs wins: the fixed minimum, the icon, or one line each of title and
    // description. An icon 32 high with margin 10 and edge 2 needs 54. Icon height counts even
    // when no icon is set.
    return std::max({kMinimumHeight, m_iconHeight + 2 * m_margin + m_edge,
                     m_titleFontHeight + m_descFontHeight + kHeaderTextLineGap + 2 * m_margin + m_edge});
}

void CDialogHeader::FitHeight()
{
    // This may lower the height, whereas insertion only raises it. The window itself is not
    // resized here.
    m_headerHeight = NeededHeight();
    Refresh();
}

BOOL CDialogHeader::InsertIntoDialog(CWnd* dialog)
{
    if (dialog == nullptr || dialog->GetSafeHwnd() == nullptr) return FALSE;
    m_headerHeight = std::max(m_headerHeight, NeededHeight());
    CRect window;
    dialog->GetWindowRect(&window);
    dialog->SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() + m_headerHeight,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Gather the children before the band becomes one of them.
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(dialog->m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    // Starting at -1 pushes the left and top border lines out of the dialog's client area. A
    // height of 60 spans -1 to 59.
    if (!CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP,
                  CRect(-1, -1, window.Width() - 1, m_headerHeight - 1), dialog, 0))
        return FALSE;
    for (HWND child : children) {
        CRect rect;
        ::GetWindowRect(child, &rect);
        // Window rectangles are in screen coordinates, but a child is positioned in its parent's
        // client coordinates. A child at top 20 under a band of 60 moves to 80.
        dialog->ScreenToClient(&rect);
        ::SetWindowPos(child, nullptr, rect.left, rect.top + m_headerHeight, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return TRUE;
}

void CDialogHeader::CreateHeaderFont(CFont& font, int weight, int height)
{
    // The old font is released first so that the CFont can take a new one.
    font.DeleteObject();
    font.CreateFont(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, PROOF_QUALITY, kHeaderPitchAndFamily, kHeaderFace);
}

// Reports the background as erased without drawing, since DrawBand fills it; this avoids flicker.
BOOL CDialogHeader::OnEraseBkgnd(CDC*) { return TRUE; }

UINT CDialogHeader::TextFormat() const
{
    static constexpr UINT kAlignFlags[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
    // Out-of-range alignments use the nearest valid one, so 5 acts as right.
    const int alignment = std::clamp(m_alignment, 0, 2);
    return kAlignFlags[alignment] | DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS;
}

CRect CDialogHeader::TitleRect(const CRect& client) const
{
    CRect title;
    title.left = client.left + m_textOffset;
    if (m_icon != nullptr || m_reserveIconSpace) title.left += m_iconWidth + m_margin;
    title.top = client.top + m_margin;
    title.right = client.right - m_edge - m_margin;
    title.bottom = title.top + m_titleFontHeight;
    // Trims the right by the left inset so that centring follows the whole band. In a client 400
    // wide, a left of 50 and a right of 390 become 50 to 340, centred on 195 rather than 220.
    if (m_alignment == kAlignCentre) title.right -= title.left - client.left;
    return title;
}

CRect CDialogHeader::DescRect(const CRect& title, const CRect& client) const
{
    CRect desc(title.left, title.bottom, title.right, client.bottom);
    // The indent applies on the side the text is aligned to; centred text gets none.
    if (m_alignment == kAlignLeft) desc.left += m_descIndent;
    if (m_alignment == kAlignRight) desc.right -= m_descIndent;
    return desc;
}

void CDialogHeader::OnPaint()
{
    CPaintDC dc(this);
    DrawBand(dc);
}

void CDialogHeader::DrawBand(CDC& dc)
{
    if (!m_fontsCreated) {
        CreateHeaderFont(m_descFont, kHeaderDescWeight, m_descFontHeight);
        CreateHeaderFont(m_titleFont, kHeaderTitleWeight, m_titleFontHeight);
        m_fontsCreated = TRUE;
    }
    CRect client;
    GetClientRect(&client);
    dc.Draw3dRect(client, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    // The fill covers the frame except in the lowest m_bottomEdge rows, so only there does it
    // show.
    dc.FillSolidRect(client.left, client.top, client.Width(), client.Height() - m_bottomEdge, m_background);
    if (m_icon != nullptr) ::DrawIcon(dc.m_hDC, m_margin, m_margin, m_icon);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    CRect title = TitleRect(client);
    CFont* old = dc.SelectObject(&m_titleFont);
    dc.DrawText(m_title, &title, TextFormat());
    // Each font is deselected after use so that the DC does not keep hold of it.
    dc.SelectObject(old);
    CRect desc = DescRect(TitleRect(client), client);
    old = dc.SelectObject(&m_descFont);
    dc.DrawText(m_description, &desc, TextFormat());
    dc.SelectObject(old);
}
