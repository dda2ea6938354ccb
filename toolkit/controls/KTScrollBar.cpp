/*
 * Runs a scroll bar window in which the system control keeps the range, page and position while
 * the engine base class tracks the mouse and lays out the parts. WindowProc sends value messages
 * to HandleScrollMessage and paint, mouse and timer messages to HandleThemedMessage; an unthemed
 * bar skips both. Painting goes from OnPaint through DoPaint to the engine, and the drawing hooks
 * then choose between owner, custom colours and the current look. The engine keeps its own copy of
 * window, rectangle and direction, so SyncEngine has to run before the engine is asked anything.
 * The accessibility methods read the same engine geometry and report its parts as children 1 to 5.
 */
#include "toolkit/controls/KTScrollBar.h"

#include "platform/afxwin/WindowDc.h"
#include "platform/com/Variant.h"
#include "toolkit/controls/KTControlMessages.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTMemDC.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNAMIC(CKTScrollBar, CScrollBar)

namespace {

// Cannot clash with a real colour: RGB leaves the high byte zero, while this value has all bits
// set.
constexpr COLORREF kBarColorUnset = COLORREF(-1);
constexpr int kBarGlyphLeft = 21, kBarGlyphRight = 20, kBarGlyphUp = 24, kBarGlyphDown = 13;

bool IsBarColorSet(COLORREF color) { return color != kBarColorUnset; }

COLORREF BarLighter(COLORREF color, double ratio) { return CKTDrawManager::LightenColor(color, ratio, FALSE); }
COLORREF BarDarker(COLORREF color, double ratio) { return CKTDrawManager::DarkenColor(color, ratio, FALSE); }
// BarLighter on a dark colour, darker on a light one.
COLORREF BarShifted(COLORREF color, double lighten, double darken)
{
    return CKTDrawManager::IsDarkColor(color) ? BarLighter(color, lighten) : BarDarker(color, darken);
}

// The fill must be a set colour, which the callers check first; an unset frame means a plain fill
// without an outline.
void FillBarFramed(CDC* dc, const CRect& rect, COLORREF fill, COLORREF frame)
{
    if (IsBarColorSet(frame)) {
        CKTDrawManager(*dc).PaintFrameRect(rect, fill, frame);
        return;
    }
    dc->FillSolidRect(rect, fill);
}

}  // namespace

CKTScrollBar::CKTScrollBar()
{
    m_nNonClientMode = 0;
    // The global flag is read once here, so switching it on later does not reach a bar that
    // already exists.
    if (globalData.bAccessibility) EnableActiveAccessibility();
}

CKTScrollBar::~CKTScrollBar() = default;

// Custom colours count as themed under any look, while the look and owner-drawn styles also need a
// look that draws scroll bars. WindowProc asks again at each message, so a change of look or style
// takes effect without recreating the window.
BOOL CKTScrollBar::IsThemed() const
{
    if (m_nStyle == kStyleSystem) return FALSE;
    return m_nStyle == kStyleCustomColors || CKTVisualManager::Current()->IsOwnerDrawnScrollBar();
}

// Copies window, client rectangle and direction into the engine's fields. Size and style changes
// are not tracked as they happen, so the copy can be stale until this runs again. Without a window
// only the handle is cleared; the rectangle and direction keep their last values.
void CKTScrollBar::SyncEngine()
{
    m_hWndBar = GetSafeHwnd();
    if (m_hWndBar == nullptr) return;
    GetClientRect(&m_rectBar);
    // SBS_HORZ is zero and cannot be tested for, so horizontal means that SBS_VERT is absent.
    m_bHorizontal = (GetStyle() & SBS_VERT) == 0;
}

int CKTScrollBar::HitTest(CPoint screen)
{
    SyncEngine();
    return CKTScrollBarImpl::HitTest(this, screen);
}

// ---------------------------------------------------------------- window procedure

LRESULT CKTScrollBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Unthemed, the system control gets each message untouched, including its own painting and
    // mouse tracking.
    if (m_nStyle == kStyleSystem || !IsThemed()) return CScrollBar::WindowProc(message, wParam, lParam);
    switch (message) {
    case SBM_SETPOS:
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW:
    case SBM_SETSCROLLINFO:
    case SBM_ENABLE_ARROWS:
    case SBM_GETSCROLLINFO: return HandleScrollMessage(message, wParam, lParam);
    default: break;
    }
    LRESULT result = 0;
    // The result counts only when the handler returns TRUE; otherwise the base procedure gives the
    // answer.
    if (HandleThemedMessage(message, wParam, lParam, result)) return result;
    return CScrollBar::WindowProc(message, wParam, lParam);
}

// The system control stays the store of the values. Setters reach it with redraw off, since it
// would otherwise paint its own bar over the themed one, and any repaint is done here,
// synchronously, before the call returns.
LRESULT CKTScrollBar::HandleScrollMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == SBM_GETSCROLLINFO) {
        const LRESULT result = CScrollBar::WindowProc(message, wParam, lParam);
        auto* info = reinterpret_cast<SCROLLINFO*>(lParam);
        // Themed mouse messages never reach the system control, so it knows nothing of the drag.
        // Its track position is replaced by the engine's, which lets an owner handling
        // SB_THUMBTRACK read the live value.
        if (info != nullptr && IsThumbDragged() && (info->fMask & SIF_TRACKPOS) != 0) info->nTrackPos = m_nTrackPos;
        return result;
    }
    if (message == SBM_ENABLE_ARROWS) {
        const LRESULT result = CScrollBar::WindowProc(message, wParam, lParam);
        // Repaints only if the system accepted the change and the flags differ from the remembered
        // ones, so repeating the same call does not flicker.
        if (result != 0 && static_cast<int>(wParam) != m_nDisabledArrows) {
            m_nDisabledArrows = static_cast<int>(wParam);
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        }
        return result;
    }
    // The old values have to be read before the new ones are stored, or the comparisons below
    // would find no difference.
    SCROLLINFO current = {};
    current.cbSize = sizeof current;
    current.fMask = SIF_ALL;
    CScrollBar::WindowProc(SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&current));
    BOOL due = FALSE;
    LRESULT result = 0;
    switch (message) {
    case SBM_SETPOS:
        // For SBM_SETPOS wParam is the position and lParam the redraw request. With the bar at 10,
        // setting 10 again repaints nothing; setting 12 repaints only if lParam is nonzero.
        due = lParam != 0 && static_cast<int>(wParam) != current.nPos;
        result = CScrollBar::WindowProc(SBM_SETPOS, wParam, 0);
        break;
    // This message asks for no redraw, so due stays FALSE and the bar shows the new range at its
    // next paint.
    case SBM_SETRANGE: result = CScrollBar::WindowProc(SBM_SETRANGE, wParam, lParam); break;
    case SBM_SETRANGEREDRAW:
        due = static_cast<int>(wParam) != current.nMin || static_cast<int>(lParam) != current.nMax;
        // Forwarded as plain SBM_SETRANGE, because the redrawing form would make the system paint.
        result = CScrollBar::WindowProc(SBM_SETRANGE, wParam, lParam);
        break;
    default: {
        const auto* info = reinterpret_cast<const SCROLLINFO*>(lParam);
        // Here wParam is the redraw request. A null record is not read for the comparison but is
        // still passed on, leaving the answer to the system.
        if (info != nullptr && wParam != 0) {
            const UINT mask = info->fMask;
            // Fields outside the caller's mask may hold anything, so a field is compared only when
            // its bit is set. With SIF_POS alone and nPos equal to the current 30, a stray nMax of
            // 0 causes no repaint.
            due = ((mask & SIF_PAGE) && info->nPage != current.nPage) || ((mask & SIF_POS) && info->nPos != current.nPos) ||
                  ((mask & SIF_RANGE) && (info->nMin != current.nMin || info->nMax != current.nMax)) ||
                  ((mask & SIF_TRACKPOS) && info->nTrackPos != current.nTrackPos) ||
                  (mask & SIF_DISABLENOSCROLL) != (current.fMask & SIF_DISABLENOSCROLL);
        }
        result = CScrollBar::WindowProc(SBM_SETSCROLLINFO, 0, lParam);
        break;
    }
    }
    // A drag repaints the bar itself; the values only follow it.
    if (due && !IsThumbDragged()) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return result;
}

CPoint CKTScrollBar::CursorInClient() const
{
    // WM_CANCELMODE carries no mouse position, so the current cursor position stands in for it.
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    return point;
}

// Returns TRUE when the message is used up, with the window procedure's answer in result, and
// FALSE to let the base class have it. The point is decoded up front for each message but means
// something only for the mouse cases.
BOOL CKTScrollBar::HandleThemedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    result = 0;
    switch (message) {
    case WM_PAINT: OnPaint(); return TRUE;
    case WM_PRINTCLIENT:
        // WM_PRINTCLIENT brings the target device context in wParam and the PRF flags in lParam.
        // Without PRF_CLIENT nothing is drawn, yet the message is still consumed so that the
        // system does not draw its own bar.
        if ((lParam & PRF_CLIENT) != 0) DoPaint(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
        return TRUE;
    // Claims the background as erased; OnPaint covers the whole client area from a buffer, and
    // erasing first would flicker.
    case WM_ERASEBKGND: result = 1; return TRUE;
    case WM_LBUTTONDOWN:
    // In a fast series of clicks Windows replaces every second press with a double click. Treating
    // it as a press keeps quick clicks on an arrow from being lost.
    case WM_LBUTTONDBLCLK: SyncEngine(); CKTScrollBarImpl::OnLButtonDown(this, point); return TRUE;
    case WM_LBUTTONUP: SyncEngine(); CKTScrollBarImpl::OnLButtonUp(this, point); return TRUE;
    case WM_MOUSEMOVE: SyncEngine(); CKTScrollBarImpl::OnMouseMove(this, (wParam & MK_LBUTTON) != 0, point); return TRUE;
    case WM_MOUSELEAVE: SyncEngine(); CKTScrollBarImpl::OnMouseLeave(this); return TRUE;
    // Swallowed, so the default procedure does not turn it into WM_CONTEXTMENU.
    case WM_RBUTTONUP: return TRUE;
    // The engine's answer decides: a timer it does not claim goes on to the base class.
    case WM_TIMER: SyncEngine(); return CKTScrollBarImpl::OnTimer(this, wParam);
    case WM_CANCELMODE:
        // The base class handles the cancellation first, then the engine ends its own tracking at
        // the cursor position.
        result = CScrollBar::WindowProc(message, wParam, lParam);
        SyncEngine();
        CKTScrollBarImpl::OnCancelMode(this, CursorInClient());
        return TRUE;
    default: break;
    }
    if (message == VIVI_ONSETCONTROLAERO) {
        // Only stored: DoPaint reads the flag at the next paint, and nothing is invalidated here.
        m_bOnGlass = static_cast<BOOL>(wParam);
        return TRUE;
    }
    return FALSE;
}

BOOL CKTScrollBar::PreTranslateMessage(MSG* msg)
{
    // While a part is pressed, moves for this window are handled before dispatch, and TRUE keeps
    // them from arriving a second time through WindowProc. The base class's message translation
    // does not see them either.
    if (msg->message == WM_MOUSEMOVE && msg->hwnd == GetSafeHwnd() && IsThemed() && m_nPressedPart != kPartNone) {
        LRESULT ignored = 0;
        HandleThemedMessage(msg->message, msg->wParam, msg->lParam, ignored);
        return TRUE;
    }
    return CScrollBar::PreTranslateMessage(msg);
}

void CKTScrollBar::PostNcDestroy()
{
    CScrollBar::PostNcDestroy();
    // Has to stay the last statement, as no member may be touched afterwards. An object with
    // m_bAutoDelete set must have been made with new.
    if (m_bAutoDelete) delete this;
}

// ---------------------------------------------------------------- painting

void CKTScrollBar::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    // Declared after the paint context and so destroyed before it, while that context is still
    // valid.
    CKTMemDC memory(paint, client);
    DoPaint(&memory.GetDC());
}

// Shared by WM_PAINT and WM_PRINTCLIENT, so it must draw to the given context and not assume the
// screen.
void CKTScrollBar::DoPaint(CDC* dc)
{
    CKTDrawOnGlass glass(m_bOnGlass);
    SyncEngine();
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // Both base classes have a GetScrollInfo; the qualified call reads the values kept by the
    // system control.
    CScrollBar::GetScrollInfo(&info, info.fMask);
    Draw(dc, IsWindowEnabled(), info, CPoint(), TRUE);
}

// Returns the owner's answer, or 0 when there is no owner window, which EraseCompactThroughOwner
// takes as not drawn. The record lives on the caller's stack: the owner may write to it during the
// call but must not keep the pointer.
LRESULT CKTScrollBar::SendDrawInfo(UINT message, DAVI_SCROLLBAR_DRAW_INFO& info)
{
    CWnd* owner = GetOwner();
    if (owner == nullptr || owner->GetSafeHwnd() == nullptr) return 0;
    info.pScrollBar = this;
    return owner->SendMessage(message, GetDlgCtrlID(), reinterpret_cast<LPARAM>(&info));
}

BOOL CKTScrollBar::SwapsArrows(BOOL horizontal) const
{
    // Mirroring a window flips left and right only, so a vertical bar keeps its arrows.
    return horizontal && GetSafeHwnd() != nullptr && (GetExStyle() & WS_EX_LAYOUTRTL) != 0;
}

// The three styles are tried in the same order in each drawing hook. For an owner-drawn thumb the
// owner's answer is ignored, so an owner that does not handle the message leaves the thumb
// unpainted.
void CKTScrollBar::DrawThumb(CDC* dc, CRect rect, BOOL horizontal, BOOL hot, BOOL pressed, BOOL disabled)
{
    if (m_nStyle == kStyleOwnerDraw) {
        DAVI_SCROLLBAR_DRAW_INFO info{dc, this, DAVI_SCROLLBAR_DRAW_INFO::kThumb, rect, 0, horizontal, hot, pressed, disabled};
        SendDrawInfo(VIVI_ON_DRAW_SCROLLBAR, info);
        return;
    }
    if (m_nStyle == kStyleCustomColors) {
        FillCustomPart(dc, rect, horizontal, hot, pressed, disabled);
        return;
    }
    CKTVisualManager::Current()->DrawScrollBarThumb(dc, this, rect, horizontal, hot, pressed, disabled);
}

void CKTScrollBar::DrawCompactThumb(CDC* dc, CRect rect, BOOL horizontal)
{
    if (m_nStyle == kStyleOwnerDraw) {
        DAVI_SCROLLBAR_DRAW_INFO info{dc, this, DAVI_SCROLLBAR_DRAW_INFO::kThumb, rect, 0, horizontal};
        info.bCompact = 1;
        SendDrawInfo(VIVI_ON_DRAW_SCROLLBAR, info);
        return;
    }
    if (m_nStyle == kStyleCustomColors) {
        FillCustomPart(dc, rect, horizontal, FALSE, FALSE, FALSE);
        return;
    }
    // The colour is the one the owner put into the record when it last erased the compact
    // background, so it depends on DrawTrack having run before.
    CKTVisualManager::Current()->DrawScrollBarCompactThumb(dc, this, rect, horizontal, m_clrCompactThumb);
}

void CKTScrollBar::DrawArrowButton(CDC* dc, CRect rect, BOOL horizontal, BOOL hot, BOOL pressed, BOOL first,
                                   BOOL disabled)
{
    // The look mirrors the arrows of a right-to-left window itself; the
    // owner and the custom colours get them swapped here.
    const BOOL swapped = SwapsArrows(horizontal) ? !first : first;
    if (m_nStyle == kStyleOwnerDraw) {
        DAVI_SCROLLBAR_DRAW_INFO info{dc, this, DAVI_SCROLLBAR_DRAW_INFO::kArrow, rect, swapped, horizontal, hot, pressed,
                                      disabled};
        SendDrawInfo(VIVI_ON_DRAW_SCROLLBAR, info);
        return;
    }
    if (m_nStyle == kStyleCustomColors) {
        // In a right-to-left horizontal bar the first arrow arrives here with first FALSE and so
        // gets kBarGlyphRight.
        DrawCustomArrow(dc, rect, horizontal, hot, pressed, swapped, disabled);
        return;
    }
    CKTVisualManager::Current()->DrawScrollBarButton(dc, this, rect, horizontal, hot, pressed, first, disabled);
}

void CKTScrollBar::DrawTrack(CDC* dc, CRect rect, BOOL horizontal, BOOL hot, BOOL pressed, BOOL first, BOOL disabled)
{
    if (m_nStyle == kStyleOwnerDraw) {
        DAVI_SCROLLBAR_DRAW_INFO info{dc, this, DAVI_SCROLLBAR_DRAW_INFO::kTrack, rect, first, horizontal, hot, pressed,
                                      disabled};
        info.bCompact = m_bCollapsed;
        SendDrawInfo(VIVI_ON_DRAW_SCROLLBAR, info);
        return;
    }
    if (m_nStyle == kStyleCustomColors) {
        // A collapsed bar looks at the compact colour alone. If that is unset, the code falls
        // through to the owner and then the look, even when m_clrTrack is set. A pressed track
        // without a colour of its own uses the normal one.
        const COLORREF color = m_bCollapsed ? m_clrTrackCompact : pressed && IsBarColorSet(m_clrTrackPressed) ? m_clrTrackPressed : m_clrTrack;
        if (IsBarColorSet(color)) {
            FillBarFramed(dc, rect, color, disabled ? kBarColorUnset : m_clrTrackBorder);
            return;
        }
    }
    // The owner is asked first, since a collapsed bar may have to show what the owner has behind
    // it. If it declines, compact mode has just been switched off and the look draws the track.
    if (m_bCollapsed && EraseCompactThroughOwner(dc, rect, horizontal, disabled)) return;
    // The look takes this flag in the opposite sense to the owner's record, hence the negation.
    CKTVisualManager::Current()->DrawScrollBarTrack(dc, this, rect, horizontal, !first, hot, pressed, disabled);
}

BOOL CKTScrollBar::EraseCompactThroughOwner(CDC* dc, CRect rect, BOOL horizontal, BOOL disabled)
{
    DAVI_SCROLLBAR_DRAW_INFO info{dc, this, DAVI_SCROLLBAR_DRAW_INFO::kTrack, rect, 1, horizontal, 0, 0, disabled};
    info.bCompact = 1;
    if (SendDrawInfo(VIVI_ON_ERASE_COMPACT_SCROLLBAR, info) != 0) {
        // The record starts with the unset colour, so an owner that paints but leaves clrColor
        // alone stores the unset value for the thin thumb.
        m_clrCompactThumb = info.clrColor;
        return TRUE;
    }
    // An owner that does not paint the background turns compact mode off for good.
    m_bCompact = m_bFollowsGlobal = m_bCollapsed = FALSE;
    return FALSE;
}

// States are tested in the order collapsed, disabled, pressed, hot, and the first match wins. The
// fill is returned so that DrawCustomArrow can pick a glyph that shows on it; it may be the unset
// colour.
COLORREF CKTScrollBar::FillCustomPart(CDC* dc, CRect rect, BOOL horizontal, BOOL hot, BOOL pressed, BOOL disabled)
{
    COLORREF fill = m_clrThumb, gradient = m_clrThumbGradient, frame = m_clrThumbBorder;
    if (m_bCollapsed) {
        // Without a compact thumb colour, a gray is worked out against the compact track colour
        // or, failing that, the normal track colour.
        fill = IsBarColorSet(m_clrThumbCompact)
                   ? m_clrThumbCompact
                   : CKTDrawManager::ContrastGray(IsBarColorSet(m_clrTrackCompact) ? m_clrTrackCompact : m_clrTrack, kBarColorUnset, 0.4);
        gradient = frame = kBarColorUnset;
    } else if (disabled) {
        // A disabled thumb takes the track's colour without frame or gradient and so merges into
        // the track.
        fill = m_clrTrack;
        gradient = frame = kBarColorUnset;
    } else if (pressed) {
        fill = IsBarColorSet(m_clrThumbPressed) ? m_clrThumbPressed : m_clrThumb;
        // No fallback here, unlike the hot case: if the pressed gradient is unset, a pressed part
        // is filled solid even when the normal thumb has a gradient.
        gradient = m_clrThumbPressedGradient;
        frame = IsBarColorSet(m_clrThumbBorderPressed) ? m_clrThumbBorderPressed : m_clrThumbBorder;
    } else if (hot && IsBarColorSet(m_clrThumbHot)) {
        fill = m_clrThumbHot;
        gradient = IsBarColorSet(m_clrThumbHotGradient) ? m_clrThumbHotGradient : m_clrThumbGradient;
    } else if (hot && IsBarColorSet(m_clrThumbHotGradient)) {
        // With only the hot gradient set, the normal thumb colour stays as the other end of the
        // gradient.
        gradient = m_clrThumbHotGradient;
    }
    if (IsBarColorSet(gradient)) {
        // The two end colours trade places with the direction, so keep their order in step with
        // the last argument.
        CKTDrawManager(*dc).PaintLinearGradient(rect, horizontal ? fill : gradient, horizontal ? gradient : fill,
                                                horizontal);
        if (IsBarColorSet(frame)) dc->Draw3dRect(rect, frame, frame);
    } else if (IsBarColorSet(fill)) {
        FillBarFramed(dc, rect, fill, frame);
    }
    return fill;
}

void CKTScrollBar::DrawCustomArrow(CDC* dc, CRect rect, BOOL horizontal, BOOL hot, BOOL pressed, BOOL first,
                                   BOOL disabled)
{
    // Arrows share the thumb's colours and states, so a custom thumb colour also changes the arrow
    // buttons.
    const COLORREF fill = FillCustomPart(dc, rect, horizontal, hot, pressed, disabled);
    const int glyph = horizontal ? (first ? kBarGlyphLeft : kBarGlyphRight) : (first ? kBarGlyphUp : kBarGlyphDown);
    int variant = CMenuGlyphs::VariantForBackground(fill, TRUE);
    // A disabled arrow drops the contrasting variant for a dark gray on a dark fill or a light
    // gray on a light one, which keeps the glyph faint.
    if (disabled) variant = CKTDrawManager::IsDarkColor(fill) ? CMenuGlyphs::kDarkGray : CMenuGlyphs::kLightGray;
    CMenuGlyphs::DrawCentered(dc, glyph, rect, variant);
}

void CKTScrollBar::UpdateCustomColors()
{
    // The thumb comes first because the hot and gradient colours below are derived from it. It is
    // derived only while unset, so after a change of m_clrTrack a second call keeps the old thumb
    // colour unless m_clrThumb is reset.
    if (!IsBarColorSet(m_clrThumb) && IsBarColorSet(m_clrTrack)) m_clrThumb = BarShifted(m_clrTrack, 0.3, 0.2);
    if (m_bHotTracking && IsBarColorSet(m_clrThumb)) {
        // Recomputed at each call while hot tracking is on, replacing any hot colour set by hand.
        m_clrThumbHot = BarShifted(m_clrThumb, 0.1, 0.1);
        if (m_bGradient) m_clrThumbHotGradient = BarLighter(m_clrThumbHot, 0.5);
    }
    if (m_bGradient && IsBarColorSet(m_clrThumb)) {
        m_clrThumbGradient = BarLighter(m_clrThumb, 0.5);
        // Starts from the same colour FillCustomPart uses as the pressed fill, so both ends of the
        // gradient belong together.
        m_clrThumbPressedGradient = BarLighter(IsBarColorSet(m_clrThumbPressed) ? m_clrThumbPressed : m_clrThumb, 0.5);
    }
}

// ---------------------------------------------------------------- pan scrolling

int CKTScrollBar::PanScroll(CPoint start, CPoint end)
{
    // Both points are copies, so the caller's screen coordinates stay unchanged.
    ScreenToClient(&start);
    ScreenToClient(&end);
    CRect client;
    GetClientRect(&client);
    // PtInRect leaves out the right and bottom edges: in a client area 17 wide, x = 16 is inside
    // and x = 17 is not.
    if (!client.PtInRect(start)) return 0;
    // The engine's direction and rectangle are borrowed for this call and put back at the end.
    const int savedHorizontal = m_bHorizontal;
    m_bHorizontal = (GetStyle() & SBS_VERT) == 0;
    // When start and end agree along the bar nothing is replayed, yet the result is still 1.
    if (AlongOf(start) != AlongOf(end)) {
        const CRect savedBar = m_rectBar;
        // The engine's rectangle is empty if no sync has filled it yet; the client area then takes
        // its place.
        if (m_rectBar.IsRectEmpty()) m_rectBar = client;
        m_hWndBar = GetSafeHwnd();
        // Replays a gesture in the order a real mouse would deliver it: hover, press, drag,
        // release. The release must follow the press, as nothing else here ends the tracking.
        CKTScrollBarImpl::OnMouseMove(this, FALSE, start);
        CKTScrollBarImpl::OnLButtonDown(this, start);
        CKTScrollBarImpl::OnMouseMove(this, TRUE, end);
        CKTScrollBarImpl::OnLButtonUp(this, end);
        m_rectBar = savedBar;
    }
    m_bHorizontal = savedHorizontal;
    return 1;
}

// ---------------------------------------------------------------- accessibility
// Children: 1 first arrow, 2 page before the thumb, 3 thumb, 4 page after
// it, 5 second arrow.

namespace {


constexpr long kChildBar = 0, kChildFirstArrow = 1, kChildPageBefore = 2, kChildThumb = 3, kChildPageAfter = 4,
               kChildSecondArrow = 5;

// The type is tested first because VARIANT is a union and lVal means nothing for other types.
bool IsBarChild(const VARIANT& child, long id) { return child.vt == VT_I4 && child.lVal == id; }

// The inverse of the switch in accHitTest; a change to one needs the same change in the other.
int PartOfChild(long child)
{
    switch (child) {
    case kChildFirstArrow: return CKTScrollBarImpl::kPartFirstArrow;
    case kChildPageBefore: return CKTScrollBarImpl::kPartPageBefore;
    case kChildThumb: return CKTScrollBarImpl::kPartThumb;
    case kChildPageAfter: return CKTScrollBarImpl::kPartPageAfter;
    case kChildSecondArrow: return CKTScrollBarImpl::kPartSecondArrow;
    default: return CKTScrollBarImpl::kPartNone;
    }
}

}  // namespace

HRESULT CKTScrollBar::get_accName(VARIANT child, BSTR* name)
{
    // Only the bar itself is named here; requests for its parts go to the base class.
    if (!IsBarChild(child, kChildBar) || name == nullptr || GetSafeHwnd() == nullptr)
        return CScrollBar::get_accName(child, name);
    const char16_t* text = (GetStyle() & SBS_VERT) != 0 ? u"Vertical" : u"Horizontal";
    *name = SysAllocString(text);
    return S_OK;
}

HRESULT CKTScrollBar::get_accState(VARIANT child, VARIANT* state)
{
    if (state == nullptr || child.vt != VT_I4 || child.lVal < kChildBar || child.lVal > kChildSecondArrow ||
        GetSafeHwnd() == nullptr)
        return CScrollBar::get_accState(child, state);
    // The parts are the bar's own children: the base knows only the bar.
    const HRESULT result = child.lVal == kChildBar ? CScrollBar::get_accState(child, state) : S_OK;
    if (FAILED(result)) return result;
    // For a part nothing has filled the caller's VARIANT yet, so it is set to an integer zero
    // before flags are added. For the bar the base class's flags are kept if they are an integer.
    if (child.lVal != kChildBar || state->vt != VT_I4) {
        state->vt = VT_I4;
        state->lVal = 0;
    }
    if (child.lVal == kChildBar) {
        CRect window;
        GetWindowRect(&window);
        if (window.IsRectEmpty() || !IsWindowVisible()) state->lVal |= STATE_SYSTEM_INVISIBLE;
        if (!IsWindowEnabled()) state->lVal |= STATE_SYSTEM_UNAVAILABLE;
        return result;
    }
    // Arrows and thumb report a state of 0; only the page areas can vanish.
    if (child.lVal != kChildPageBefore && child.lVal != kChildPageAfter) return result;
    SyncEngine();
    SCROLLINFO info = {};
    CKTScrollBarImpl::GetScrollInfo(this, info);
    // No thumb means there is nothing to page, so both areas are invisible and unavailable. With a
    // thumb at the very start, the area before it is empty and merely invisible.
    if (GetThumbRect(IsWindowEnabled(), info).IsRectEmpty())
        state->lVal |= STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_UNAVAILABLE;
    else if (GetPartRect(PartOfChild(child.lVal), IsWindowEnabled(), info).IsRectEmpty())
        state->lVal |= STATE_SYSTEM_INVISIBLE;
    return result;
}

HRESULT CKTScrollBar::accLocation(long* left, long* top, long* width, long* height, VARIANT child)
{
    if (child.vt != VT_I4 || child.lVal < kChildBar || child.lVal > kChildSecondArrow || GetSafeHwnd() == nullptr ||
        left == nullptr || top == nullptr || width == nullptr || height == nullptr)
        return CScrollBar::accLocation(left, top, width, height, child);
    SyncEngine();
    CRect rect;
    if (child.lVal == kChildBar) {
        GetClientRect(&rect);
    } else {
        SCROLLINFO info = {};
        CKTScrollBarImpl::GetScrollInfo(this, info);
        rect = GetPartRect(PartOfChild(child.lVal), IsWindowEnabled(), info);
    }
    *left = *top = *width = *height = 0;
    // A part without area, such as the page area before a thumb at the start, gives S_FALSE with
    // the four values already zeroed.
    if (rect.IsRectEmpty()) return S_FALSE;
    // Callers expect a screen position plus a size. A part at (0, 17, 17, 40) in a client area
    // whose origin is at screen (300, 200) gives left 300, top 217, width 17 and height 23.
    ClientToScreen(&rect);
    *left = rect.left;
    *top = rect.top;
    *width = rect.Width();
    *height = rect.Height();
    return S_OK;
}

HRESULT CKTScrollBar::accHitTest(long left, long top, VARIANT* child)
{
    if (child == nullptr || GetSafeHwnd() == nullptr) return CScrollBar::accHitTest(left, top, child);
    CRect window;
    GetWindowRect(&window);
    if (!window.PtInRect(CPoint(left, top))) return CScrollBar::accHitTest(left, top, child);
    SyncEngine();
    SCROLLINFO info = {};
    CKTScrollBarImpl::GetScrollInfo(this, info);
    // Without a thumb, hits on the thumb or page areas are reported as the bar itself, in line
    // with get_accState, which calls those page areas invisible.
    const bool thumb = !GetThumbRect(IsWindowEnabled(), info).IsRectEmpty();
    long id = kChildBar;
    switch (HitTest(CPoint(left, top))) {
    case kPartFirstArrow: id = kChildFirstArrow; break;
    case kPartSecondArrow: id = kChildSecondArrow; break;
    case kPartPageBefore: id = thumb ? kChildPageBefore : kChildBar; break;
    case kPartThumb: id = thumb ? kChildThumb : kChildBar; break;
    case kPartPageAfter: id = thumb ? kChildPageAfter : kChildBar; break;
    // A hit on no part keeps id 0, the bar itself.
    default: break;
    }
    child->vt = VT_I4;
    child->lVal = id;
    return S_OK;
}
