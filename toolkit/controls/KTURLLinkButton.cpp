/*
 * Turns a push button into a link that hands its address to the shell. Mouse clicks come back as a
 * reflected WM_COMMAND in OnChildNotify, and Enter arrives through PreTranslateMessage; both end
 * in OpenLink, whose return value decides whether the parent still sees the click. Drawing works
 * out font and colour from the hot and focus state at each paint; only the underlined copy of the
 * font is kept, and OnFontChanged rebuilds it. SizeToContent records how it was called, so that
 * WindowProc can repeat the sizing after a DPI change.
 */
#include "toolkit/controls/KTURLLinkButton.h"

#include "platform/shell/ShellExecute.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNCREATE(CKTURLLinkButton, CKTButton)

namespace {

constexpr int kLinkMargin = 3;                    // around the measured text
constexpr int kLinkGlowSize = 6;                  // text on glass
constexpr COLORREF kGlassFocusColor = 0x7F7F7F;  // the dotted frame on glass
constexpr LONG kRoleLink = 30;                    // ROLE_SYSTEM_LINK

}  // namespace

CKTURLLinkButton::CKTURLLinkButton()
{
    m_nFlatStyle = BUTTONSTYLE_NOBORDERS;
    m_bDrawParentBackground = TRUE;
    m_sizePushOffset = CSize(0, 0);
    SetHandCursor();
}

CKTURLLinkButton::~CKTURLLinkButton() = default;

// May be called before the window exists; the colours are then simply used at the first paint.
// Passing -1 for one of them gives that state back to the look, as TextColor tests each
// separately.
void CKTURLLinkButton::SetColors(COLORREF normal, COLORREF hot)
{
    m_clrNormal = normal;
    m_clrHot = hot;
    if (GetSafeHwnd() != nullptr) Invalidate();
}

// ---------------------------------------------------------------- opening

void CKTURLLinkButton::ClearHot()
{
    m_bHighlighted = FALSE;
    // RDW_UPDATENOW paints before the call returns, so the link already shows its normal state
    // when the parent handles the click.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
}

BOOL CKTURLLinkButton::OpenLink()
{
    // A disabled link reports the click as handled, so the parent does not get it either.
    if (!IsWindowEnabled()) return TRUE;
    if (m_bDefaultClickProcess) {
        ClearHot();
        return FALSE;
    }
    const HCURSOR previous = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    CString target = m_strURL;
    // The window text stands in for a missing address. The prefix is added in both cases, so a
    // prefix of mailto: works with a bare mail address as the button's text.
    if (target.IsEmpty()) GetWindowText(target);
    const CString command = m_strURLPrefix + target;
    ::ShellExecuteA(nullptr, nullptr, command, nullptr, nullptr, SW_HIDE);
    ::SetCursor(previous);
    ClearHot();
    return TRUE;
}

BOOL CKTURLLinkButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // TRUE ends the handling here and keeps the click from the parent. When OpenLink returns FALSE
    // the message goes on to the base class as an ordinary click.
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && OpenLink()) {
        if (result != nullptr) *result = 0;
        return TRUE;
    }
    return CKTButton::OnChildNotify(message, wParam, lParam, result);
}

// While the link opens addresses itself, Space does nothing and Enter opens on release. The
// key-down of Enter is swallowed too, otherwise a dialog would take it for its default button.
// With pass-click-on all keys keep their usual button behaviour.
BOOL CKTURLLinkButton::PreTranslateMessage(MSG* msg)
{
    if (!m_bDefaultClickProcess && msg->hwnd == GetSafeHwnd()) {
        const WPARAM key = msg->wParam;
        if (msg->message == WM_KEYDOWN && (key == VK_SPACE || key == VK_RETURN)) return TRUE;
        if (msg->message == WM_KEYUP && key == VK_SPACE) return TRUE;
        if (msg->message == WM_KEYUP && key == VK_RETURN) {
            OpenLink();
            return TRUE;
        }
    }
    return CKTButton::PreTranslateMessage(msg);
}

// ---------------------------------------------------------------- drawing

BOOL CKTURLLinkButton::IsUnderlined() const
{
    // Focus underlines the text only if the button also draws its focus; being hot underlines it
    // regardless.
    return m_bAlwaysUnderlineText || m_bHighlighted || (CWnd::GetFocus() == this && m_bDrawFocus);
}

HFONT CKTURLLinkButton::TextFont()
{
    if (!IsUnderlined()) {
        if (m_hFont != nullptr) return m_hFont;
        // A button never given a font draws in the toolkit's regular one.
        CFont* font = GetFont();
        return font != nullptr ? HFONT(font->GetSafeHandle()) : HFONT(globalUtils.GetRegularFont(GetSafeHwnd()).GetSafeHandle());
    }
    // The own underlined copy is empty until OnFontChanged has found a font to copy, hence the
    // toolkit's underlined font as the fallback.
    if (m_fontUnderline.GetSafeHandle() != nullptr) return HFONT(m_fontUnderline.GetSafeHandle());
    return HFONT(globalUtils.GetDefaultGuiUnderlineFont(GetSafeHwnd()).GetSafeHandle());
}

COLORREF CKTURLLinkButton::TextColor() const
{
    const BOOL hot = m_bHighlighted;
    const COLORREF own = hot ? m_clrHot : m_clrNormal;
    if (own != COLORREF(-1)) return own;
    return CKTVisualManager::Current()->GetURLLinkColor(const_cast<CKTURLLinkButton*>(this), hot);
}

void CKTURLLinkButton::OnDrawText(CDC* dc, const CRect& rect, const CString& text, UINT /*format*/)
{
    // TextFont gives a bare handle that may belong to the owner or the toolkit, so it is selected
    // through the plain API and the old font is put back at the end.
    HGDIOBJ oldFont = ::SelectObject(dc->GetSafeHdc(), TextFont());
    dc->SetTextColor(TextColor());
    dc->SetBkMode(TRANSPARENT);
    // Multi-line text wraps and is left-aligned from the top: the alignment style counts only for
    // a single line.
    UINT format = DT_WORDBREAK;
    if (!m_bMultilineText) {
        format = DT_SINGLELINE | DT_VCENTER;
        if (m_nAlignStyle == ALIGN_RIGHT) format |= DT_RIGHT;
        else if (m_nAlignStyle == ALIGN_CENTER) format |= DT_CENTER;
    }
    if (m_bOnGlass) {
        CKTVisualManager::Current()->DrawControlTextOnGlass(dc, text, rect, format, kLinkGlowSize, TextColor());
    } else {
        CRect where = rect;
        dc->DrawText(text, where, format);
    }
    ::SelectObject(dc->GetSafeHdc(), oldFont);
}

void CKTURLLinkButton::OnDrawFocusRect(CDC* dc, const CRect& rect)
{
    if (!m_bOnGlass) {
        dc->DrawFocusRect(rect);
        return;
    }
    CPen dotted(PS_DOT, 1, kGlassFocusColor);
    CPen* oldPen = dc->SelectObject(&dotted);
    // The null brush leaves the inside of the rectangle, and with it the text, untouched.
    HGDIOBJ oldBrush = ::SelectObject(dc->GetSafeHdc(), ::GetStockObject(NULL_BRUSH));
    dc->Rectangle(rect);
    ::SelectObject(dc->GetSafeHdc(), oldBrush);
    // The pen must leave the device context before it is destroyed at the end of this scope.
    dc->SelectObject(oldPen);
}

void CKTURLLinkButton::OnFontChanged()
{
    m_fontUnderline.DeleteObject();
    // The owner may have deleted its font meanwhile; GetObjectType then no longer reports a font,
    // and the handle is dropped so that TextFont does not select it.
    if (m_hFont != nullptr && ::GetObjectType(m_hFont) != OBJ_FONT) m_hFont = nullptr;
    HFONT font = m_hFont;
    if (font == nullptr && GetSafeHwnd() != nullptr) font = HFONT(CButton::DefWindowProc(WM_GETFONT, 0, 0));
    LOGFONT logFont{};
    if (font == nullptr || ::GetObject(font, sizeof(logFont), &logFont) == 0) return;
    logFont.lfUnderline = TRUE;
    m_fontUnderline.CreateFontIndirect(&logFont);
}

// ---------------------------------------------------------------- size

CSize CKTURLLinkButton::SizeToContent(BOOL verticalCentre, BOOL horizontalCentre)
{
    // Remembered for WindowProc: horizontal centring alone gives 1 | 4 = 5, which it turns back
    // into SizeToContent(FALSE, TRUE).
    m_nSizeFlags = kSizedToContent | (verticalCentre ? kCentreVertically : 0) |
                   (horizontalCentre ? kCentreHorizontally : 0);
    if (GetImageSize() != CSize(0, 0)) return CKTButton::SizeToContent(FALSE);

    CString text;
    GetWindowText(text);
    CClientDC dc(this);
    // Measures with an underlined font even if the text is drawn without a line at the moment, so
    // the size does not depend on the hot state.
    const BOOL underlined = m_fontUnderline.GetSafeHandle() != nullptr;
    HFONT font = underlined ? HFONT(m_fontUnderline.GetSafeHandle())
                            : HFONT(globalUtils.GetDefaultGuiUnderlineFont(GetSafeHwnd()).GetSafeHandle());
    HGDIOBJ oldFont = ::SelectObject(dc.GetSafeHdc(), font);
    CRect measured(0, 0, 0, 0);
    dc.DrawText(text, measured, DT_SINGLELINE | DT_CALCRECT);
    ::SelectObject(dc.GetSafeHdc(), oldFont);
    measured.InflateRect(kLinkMargin, kLinkMargin);

    CRect window;
    GetWindowRect(window);
    // SetWindowPos takes a child's position in its parent's client coordinates.
    if (CWnd* parent = GetParent()) parent->ScreenToClient(window);
    CPoint topLeft = window.TopLeft();
    // Example: text 60 wide becomes 66 with the margins; a window from 10 to 110 has its centre at
    // 60, so the new left edge is 60 - 33 = 27 and the right one 93, again centred on 60.
    if (horizontalCentre) topLeft.x = window.CenterPoint().x - measured.Width() / 2;
    if (verticalCentre) topLeft.y = window.CenterPoint().y - measured.Height() / 2;
    SetWindowPos(nullptr, topLeft.x, topLeft.y, measured.Width(), measured.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    return measured.Size();
}

// ---------------------------------------------------------------- the rest

HRESULT CKTURLLinkButton::get_accRole(VARIANT child, VARIANT* role)
{
    if (role == nullptr) return E_INVALIDARG;
    // The link has no child elements, so only the element itself has a role.
    if (child.vt != VT_I4 || child.lVal != CHILDID_SELF) return E_INVALIDARG;
    role->vt = VT_I4;
    role->lVal = kRoleLink;
    return S_OK;
}

LRESULT CKTURLLinkButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DPICHANGED_AFTERPARENT) {
        // The base class handles the change first; the text is measured again only afterwards.
        const LRESULT result = CKTButton::WindowProc(message, wParam, lParam);
        if (m_nSizeFlags & kSizedToContent) {
            SizeToContent((m_nSizeFlags & kCentreVertically) != 0, (m_nSizeFlags & kCentreHorizontally) != 0);
        }
        return result;
    }
    return CKTButton::WindowProc(message, wParam, lParam);
}
