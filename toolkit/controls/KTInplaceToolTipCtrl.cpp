// The in-place tooltip: its placement over the item, its painting in the
// look's tooltip colours and the mouse it passes on to its owner.
#include "toolkit/controls/KTInplaceToolTipCtrl.h"

#include <algorithm>

#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/afxwin/WindowEnd.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/dialogs/KTToolTipCtrl.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/visual/KTToolTipParams.h"

IMPLEMENT_DYNAMIC(CKTInplaceToolTipCtrl, CWnd)

namespace {

// All bits set, a value that RGB() cannot produce since it leaves the top byte zero, so it can
// mark a colour the look has not given.
constexpr COLORREF kInplaceNoColor = COLORREF(-1);
constexpr int kInplaceGradientAngle = 90;

// Moves the span [first, second) inside [low, high): wider spans take the whole.
void FitSpan(LONG& first, LONG& second, LONG low, LONG high)
{
    // The ends are half-open. In a work area of 0 to 1920 the span 1800 to 2000 has size 200 and
    // becomes 1720 to 1920. Since the size is known to fit by then, correcting one end cannot push
    // the other out.
    const LONG size = second - first;
    if (size > high - low) {
        first = low;
        second = high;
    } else if (second > high) {
        first = high - size;
        second = high;
    } else if (first < low) {
        first = low;
        second = low + size;
    }
}

}  // namespace

CKTInplaceToolTipCtrl::CKTInplaceToolTipCtrl() = default;

CKTInplaceToolTipCtrl::~CKTInplaceToolTipCtrl()
{
    AfxDestroyWindowInDestructor(this);
}

BOOL CKTInplaceToolTipCtrl::Create(CWnd* owner)
{
    // The pointer is kept but not owned. Later checks read the window handle through it, so the
    // owner object must outlive its use here.
    m_pOwner = owner;
    LPCSTR className =
        AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursor(nullptr, IDC_ARROW), HBRUSH(COLOR_BTNFACE + 1), nullptr);
    // The popup starts hidden and without size; ShowAt gives it both a place and visibility.
    return CreateEx(0, className, "", WS_POPUP, 0, 0, 0, 0, owner != nullptr ? owner->GetSafeHwnd() : nullptr,
                    nullptr);
}

BOOL CKTInplaceToolTipCtrl::IsSeveralLines() const
{
    return m_bMultiLine || m_strText.Find('\n') >= 0;
}

// Measuring and painting take their flags from here, so lines break at the same places in both. A
// change for one alone would let the text outgrow the window sized for it.
UINT CKTInplaceToolTipCtrl::TextFormat(BOOL measuring) const
{
    UINT format = kOneLineFormat;
    if (IsSeveralLines()) {
        format = kLinesFormat;
        if (m_bFitToItem) format |= DT_CENTER;
    }
    return measuring ? format | DT_CALCRECT : format;
}

HFONT CKTInplaceToolTipCtrl::TextFont() const
{
    if (m_hFont != nullptr) return m_hFont;
    return static_cast<HFONT>(globalUtils.GetDefaultGuiFont(GetSafeHwnd()).GetSafeHandle());
}

void CKTInplaceToolTipCtrl::Deactivate()
{
    // Forgetting the item and text also makes the next ShowAt for the same item run in full
    // instead of stopping at its repeat test.
    m_strText.Empty();
    m_rectItem.SetRectEmpty();
    if (GetSafeHwnd() != nullptr) ShowWindow(SW_HIDE);
}

BOOL CKTInplaceToolTipCtrl::ShowAt(CRect& rect, const CString& text, BOOL onlyWhenCut)
{
    if (GetSafeHwnd() == nullptr) return FALSE;
    // A repeat leaves rect as passed in. A margin, font or multi-line setting changed meanwhile
    // does not resize the tooltip for the same item until Deactivate has run.
    if (rect == m_rectItem && text == m_strText) return TRUE;
    // Stored before measuring, because IsSeveralLines and TextFormat look at m_strText and must
    // see the new text.
    m_rectItem = rect;
    m_strText = text;

    CRect work;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    // The monitor nearest the item's top left corner sets the limits; if it cannot be queried, the
    // primary monitor's work area does.
    if (::GetMonitorInfo(::MonitorFromPoint(rect.TopLeft(), MONITOR_DEFAULTTONEAREST), &monitor)) work = monitor.rcWork;
    else ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);

    CSize size;
    {
        CKTClientDC dc(this);
        const HGDIOBJ oldFont = ::SelectObject(dc.GetSafeHdc(), TextFont());
        if (IsSeveralLines()) {
            // With DT_CALCRECT the width passed in is the wrapping limit: the item's width when
            // fitting to it, otherwise that of the whole work area.
            CRect measured = m_bFitToItem ? rect : work;
            dc.DrawText(text, &measured, TextFormat(TRUE));
            size = CSize(measured.Width() + 2 * m_nMargin, measured.Height() + 2 * m_nMargin);
            // The margins are left out and an equal height counts as cut: in an item 40 high, text
            // of 39 hides the tooltip and text of 40 shows it. The width -1 carries that result
            // past the restoring of the font.
            if (onlyWhenCut && measured.Height() < rect.Height()) size.cx = -1;
        } else {
            size = CSize(dc.GetTextExtent(text).cx + 2 * m_nMargin, rect.Height());
            if (onlyWhenCut && m_pOwner != nullptr && m_pOwner->GetSafeHwnd() != nullptr) {
                CRect ownerClient;
                m_pOwner->GetClientRect(ownerClient);
                // The visible part counts, not just the item. An item 100 wide in an owner with a
                // client width of 80 shows the tooltip for text of 70 with margins of 10, as 90
                // exceeds 80.
                if (std::min(rect.Width(), ownerClient.Width()) >= size.cx) size.cx = -1;
            }
        }
        ::SelectObject(dc.GetSafeHdc(), oldFont);
    }
    if (size.cx < 0) {
        Deactivate();
        return FALSE;
    }

    CRect placed = rect;
    const bool rightToLeft = m_pOwner != nullptr && m_pOwner->GetSafeHwnd() != nullptr &&
                             (m_pOwner->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    // A mirrored owner's items start at the right, so that edge stays put and the tooltip grows to
    // the left: an item from 100 to 200 with a width of 150 gives 50 to 200.
    if (rightToLeft) placed.left = placed.right - size.cx;
    else placed.right = placed.left + size.cx;
    placed.bottom = placed.top + size.cy;
    // Several short lines could leave the lower part of the item uncovered, so the tooltip is
    // never lower than its item before it is fitted to the work area.
    if (size.cy < rect.Height()) {
        placed.top = rect.top;
        placed.bottom = rect.bottom;
    }
    FitSpan(placed.left, placed.right, work.left, work.right);
    FitSpan(placed.top, placed.bottom, work.top, work.bottom);

    // Neither this call nor the showing below activates the popup, so the keyboard focus stays
    // where it was.
    SetWindowPos(&CWnd::wndTop, placed.left, placed.top, placed.Width(), placed.Height(),
                 SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    ShowWindow(SW_SHOWNOACTIVATE);
    RedrawWindow();
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    // m_rectItem keeps the item's rectangle, not this one. A caller must pass the item's rectangle
    // again for the repeat test to match.
    rect = placed;
    return TRUE;
}

void CKTInplaceToolTipCtrl::OnPaint()
{
    CKTPaintDC dc(this);
    CRect client;
    GetClientRect(client);

    CKTToolTipParams params;
    CKTVisualManager* look = CKTVisualManager::Current();
    // Without the look's colours the parameters keep their initial values, and the tests below
    // choose the substitutes.
    if (m_bUseLookColors && look != nullptr) look->GetTooltipParams(params, UINT(-1));
    const COLORREF info = ::GetSysColor(COLOR_INFOTEXT);
    COLORREF border = m_bUseLookColors && params.borderColor != kInplaceNoColor ? params.borderColor : info;
    COLORREF text = params.textColor != kInplaceNoColor ? params.textColor : info;

    // Three fills are possible: no fill colour leaves the work to the look's FillTooltip, a fill
    // colour alone gives a solid area, and a second colour makes a gradient.
    if (params.fillColor == kInplaceNoColor) {
        CRect fill = client;
        fill.InflateRect(1, 1);
        CKTToolTipCtrl tip;
        if (look != nullptr) {
            // The qualified call goes to CKTVisualManager's own version, past any override in the
            // current look.
            if (m_bUseLookColors) look->FillTooltip(&dc, &tip, fill, text, border);
            else look->CKTVisualManager::FillTooltip(&dc, &tip, fill, text, border);
        }
    } else if (params.fillGradientColor == kInplaceNoColor) {
        dc.FillSolidRect(client, params.fillColor);
    } else {
        const int angle = params.gradientAngle == -1 ? kInplaceGradientAngle : params.gradientAngle;
        CKTDrawManager(dc).PaintAngledGradient(client, params.fillGradientColor, params.fillColor, angle);
    }
    dc.Draw3dRect(client, border, border);

    const HGDIOBJ oldFont = ::SelectObject(dc.GetSafeHdc(), TextFont());
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc.SetTextColor(text);
    CRect area = client;
    if (IsSeveralLines()) {
        area.DeflateRect(m_nMargin, m_nMargin);
        if (area.Height() < m_rectItem.Height() && !m_bMultiLine) area.top += (m_rectItem.Height() - area.Height()) / 2;
    } else {
        area.DeflateRect(m_nMargin, 0);
    }
    dc.DrawText(m_strText, &area, TextFormat(FALSE));
    dc.SetTextColor(oldColor);
    dc.SetBkMode(oldMode);
    ::SelectObject(dc.GetSafeHdc(), oldFont);
}

void CKTInplaceToolTipCtrl::ForwardMouse(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Moves leave the tooltip up so that it does not flicker under the pointer. Other input hides
    // it and clears its state before the owner handles the message, so the owner may call ShowAt
    // again from there.
    if (message != WM_MOUSEMOVE) Deactivate();
    if (m_pOwner == nullptr || m_pOwner->GetSafeHwnd() == nullptr) return;
    // The wheel's point is a screen point already.
    if (message != WM_MOUSEWHEEL && message != WM_MOUSEHWHEEL) {
        // The coordinates are signed and relative to this window. With the tooltip's client origin
        // at screen (300, 200) and the owner's at (250, 150), the point (5, 8) reaches the owner
        // as (55, 58).
        POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        MapWindowPoints(m_pOwner, &point, 1);
        lParam = MAKELPARAM(point.x, point.y);
    }
    m_pOwner->SendMessage(message, wParam, lParam);
}

BOOL CKTInplaceToolTipCtrl::PreTranslateMessage(MSG* msg)
{
    if (msg != nullptr && msg->hwnd == GetSafeHwnd() && msg->message >= WM_MOUSEMOVE &&
        msg->message <= WM_MOUSEHWHEEL) {
        ForwardMouse(msg->message, msg->wParam, msg->lParam);
        // TRUE ends the message here; dispatching it as well would bring it to WindowProc and
        // forward it a second time.
        return TRUE;
    }
    return CWnd::PreTranslateMessage(msg);
}

LRESULT CKTInplaceToolTipCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // OnPaint covers the client area itself, so erasing first would just add flicker.
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: OnPaint(); return 0;
    case WM_SETFONT:
        m_hFont = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam) != 0 && GetSafeHwnd() != nullptr) RedrawWindow();
        return 0;
    // Null while no font has been set, though TextFont then draws with the default one.
    case WM_GETFONT: return reinterpret_cast<LRESULT>(m_hFont);
    default:
        // Mouse input that reaches the window without pre-translation.
        if (message >= WM_MOUSEMOVE && message <= WM_MOUSEHWHEEL) {
            ForwardMouse(message, wParam, lParam);
            return 0;
        }
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
