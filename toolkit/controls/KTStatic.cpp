/*
 * Decides, message by message, whether a static control draws itself or leaves the work to the
 * system. Painting asks IsOwnerDraw and the style type before it reaches OnDraw, printing adds the
 * backstage rules, and the frame is first offered to OnDrawBorder. Toolkit messages store the
 * glass, look and backstage settings without repainting. Changes of text or enabled state also
 * make the parent repaint the area below.
 */
#include "toolkit/controls/KTStatic.h"

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTMemDC.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNCREATE(CKTStatic, CStatic)

namespace {

constexpr UINT kStaticRedrawNowFlags = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;

}  // namespace

CKTStatic::CKTStatic()
    : m_bVisualManagerStyle(CKTWnd::s_defaultVisualManagerMode), m_bShowUnderlines(globalData.bShowKeyboardCues)
{
}

void CKTStatic::PreSubclassWindow()
{
    // A window that already existed may have received its font before this class saw its messages,
    // so the font is asked for here rather than awaited through WM_SETFONT.
    CKTGlobalUtils::QueryWindowFont(GetSafeHwnd(), m_hFont, FALSE);
    CStatic::PreSubclassWindow();
}

bool CKTStatic::IsSelfPaintingType(DWORD style)
{
    // The type is a number in the low style bits, not a set of flags, so it has to be masked out
    // and compared as a whole.
    const DWORD type = style & SS_TYPEMASK;
    return (type >= SS_BLACKRECT && type <= SS_USERITEM) || type == SS_BITMAP || type == SS_ENHMETAFILE ||
           type == SS_ETCHEDHORZ || type == SS_ETCHEDVERT;
}

bool CKTStatic::IsOwnerDraw() const
{
    return m_bVisualManagerStyle || m_bOnGlass || m_clrText != COLORREF(-1) || m_images.GetCount() > 0 ||
           m_bLargeFont || m_bMediumLargeFont;
}

// ---------------------------------------------------------------- fonts

void CKTStatic::SetLargeFont(BOOL on, BOOL resize)
{
    // Setting either large font, on or off, switches the other off. This one also hides the
    // underlines while it is on, whereas the medium one follows the keyboard cue setting. Before
    // the window exists the choice is only stored.
    m_bLargeFont = on;
    m_bMediumLargeFont = FALSE;
    m_bShowUnderlines = on ? FALSE : globalData.bShowKeyboardCues;
    if (GetSafeHwnd() == nullptr) return;
    if (resize) SizeToContent(kSizeSingleLine);
    RedrawNow();
}

void CKTStatic::SetMediumLargeFont(BOOL on, BOOL resize)
{
    m_bMediumLargeFont = on;
    m_bLargeFont = FALSE;
    m_bShowUnderlines = globalData.bShowKeyboardCues;
    if (GetSafeHwnd() == nullptr) return;
    if (resize) SizeToContent(kSizeSingleLine);
    RedrawNow();
}

HFONT CKTStatic::DrawingFont()
{
    const HWND self = GetSafeHwnd();
    if (m_bLargeFont) return static_cast<HFONT>(globalUtils.GetLargeFont(self).GetSafeHandle());
    if (m_bMediumLargeFont) return static_cast<HFONT>(globalUtils.GetMediumLargeFont(self).GetSafeHandle());
    // The handle belongs to whoever sent WM_SETFONT and may have been deleted since, so it is
    // checked before use.
    if (CKTGlobalUtils::ValidateFontHandle(m_hFont) && m_hFont != nullptr) return m_hFont;
    return globalUtils.GetWindowFont(self);
}

// ---------------------------------------------------------------- messages

void CKTStatic::RedrawNow()
{
    RedrawWindow(nullptr, nullptr, kStaticRedrawNowFlags);
}

void CKTStatic::RedrawParentUnder()
{
    CWnd* parent = GetParent();
    if (parent == nullptr) return;
    CRect rect;
    GetWindowRect(rect);
    parent->ScreenToClient(rect);
    // RDW_UPDATENOW completes the repaint before this returns, and RDW_ALLCHILDREN includes the
    // static itself.
    parent->RedrawWindow(rect, nullptr, kStaticRedrawNowFlags | RDW_ALLCHILDREN);
}

LRESULT CKTStatic::OnPaint()
{
    // This must be decided before the paint DC is created: beginning a paint validates the update
    // region, and the system would then have nothing left to draw.
    if (!IsOwnerDraw() || (IsSelfPaintingType(GetStyle()) && m_images.GetCount() == 0)) return Default();
    CKTPaintDC paint(this);
    CRect client;
    GetClientRect(client);
    CKTMemDC memory(paint, client);
    CDC& dc = memory.GetDC();
    globalData.DrawParentBackground(GetSafeHwnd(), &dc, client);
    OnDraw(&dc);
    return 0;
}

LRESULT CKTStatic::OnPrint(WPARAM wParam, LPARAM lParam)
{
    const DWORD style = GetStyle();
    const DWORD type = style & SS_TYPEMASK;
    // Unlike IsSelfPaintingType, this leaves out the etched types, so etched lines go on to the
    // border and look handling below.
    const bool systemType = (type >= SS_BLACKRECT && type <= SS_USERITEM) || type == SS_BITMAP || type == SS_ENHMETAFILE;
    if (systemType && m_images.GetCount() == 0) return CStatic::WindowProc(WM_PRINT, wParam, lParam);
    CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
    m_bPrinting = TRUE;
    LPARAM rest = lParam;
    // The frame drawn here is the one the screen shows; the default printing
    // must not draw the system's over it.
    if ((lParam & PRF_NONCLIENT) && OnDrawBorder(dc)) rest &= ~LPARAM(PRF_NONCLIENT);
    LRESULT result = 0;
    const bool ownClient = IsOwnerDraw() && (lParam & PRF_CLIENT);
    // Outside backstage mode, or for a line the look draws, the system prints whenever the client
    // area is not drawn here. In backstage mode it is not called from this point: without
    // PRF_CLIENT the work ends, and with it OnDraw runs even if IsOwnerDraw is false.
    if (!m_bBackstageMode || IsLookDrawnLine()) {
        if (!ownClient) {
            result = CStatic::WindowProc(WM_PRINT, wParam, rest);
            m_bPrinting = FALSE;
            return result;
        }
    } else if (!(lParam & PRF_CLIENT)) {
        m_bPrinting = FALSE;
        return 0;
    }
    OnDraw(dc);
    m_bPrinting = FALSE;
    return result;
}

LRESULT CKTStatic::OnSetText(WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (m_bBackstageMode && !globalData.bIsBlackHighContrast && !globalData.bIsWhiteHighContrast) {
        // A static can paint its new text directly while handling WM_SETTEXT. Redraw is off to
        // prevent that, and since turning it on again paints nothing, RedrawNow follows.
        SetRedraw(FALSE);
        result = CStatic::WindowProc(WM_SETTEXT, wParam, lParam);
        SetRedraw(TRUE);
        RedrawNow();
    } else {
        result = CStatic::WindowProc(WM_SETTEXT, wParam, lParam);
    }
    RedrawParentUnder();
    return result;
}

LRESULT CKTStatic::OnChangeUnderline(WPARAM wParam, LPARAM lParam)
{
    const BOOL show = wParam != 0;
    // The large fonts keep the underline state chosen when they were set, so cue changes are
    // ignored for them.
    if (m_bLargeFont || m_bMediumLargeFont || show == m_bShowUnderlines) return 0;
    m_bShowUnderlines = show;
    if (lParam != 0) RedrawNow();
    return 0;
}

LRESULT CKTStatic::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: return OnPaint();
    case WM_ERASEBKGND:
        if (m_bOnGlass) return TRUE;
        break;
    case WM_NCPAINT: {
        // A window DC covers the frame as well as the client area. If OnDrawBorder draws nothing,
        // the system draws its own frame.
        CKTWindowDC dc(this);
        if (OnDrawBorder(&dc)) return 0;
        break;
    }
    case WM_PRINT: return OnPrint(wParam, lParam);
    case WM_ENABLE: {
        // The system goes first, so anything it paints for the new state is covered by the redraw
        // that follows.
        const LRESULT result = CStatic::WindowProc(message, wParam, lParam);
        RedrawParentUnder();
        return result;
    }
    case WM_SETTEXT: return OnSetText(wParam, lParam);
    case WM_SETFONT: m_hFont = reinterpret_cast<HFONT>(wParam); break;
    // The handle is only dropped, not deleted, because the control does not own the font.
    case WM_DESTROY: m_hFont = nullptr; break;
    case WM_DPICHANGED_AFTERPARENT: {
        const LRESULT result = CStatic::WindowProc(message, wParam, lParam);
        RedrawNow();
        return result;
    }
    default:
        if (message == VIVI_ONSETCONTROLAERO) {
            m_bOnGlass = wParam != 0;
            return 0;
        }
        if (message == VIVI_ONSETCONTROLVMMODE) {
            m_bVisualManagerStyle = wParam != 0;
            return 0;
        }
        if (message == VIVI_ONSETCONTROBACKSTAGEMMODE) {
            // wParam is not read: this message can only turn the mode on.
            m_bBackstageMode = TRUE;
            return 0;
        }
        if (message == VIVI_ONCHANGEUNDERLINE) return OnChangeUnderline(wParam, lParam);
        break;
    }
    return CStatic::WindowProc(message, wParam, lParam);
}
