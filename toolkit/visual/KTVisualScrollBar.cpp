/*
 * Lays out a windowless scroll bar, turns mouse and pan input into scrolling, and collapses the
 * bar when it is left alone. SetRect splits the bar into buttons and track, RecalcThumb places the
 * thumb, and input reaches the offset through MoveOffset, which tells the parent how far it moved.
 * Collapsing is decided when a delayed timer fires, not when the mouse moves. The timer callback
 * gets only an id, so a locked static map leads from the id back to the bar.
 */
#include "toolkit/visual/KTVisualScrollBar.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/afxwin/CWnd.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/visual/KTBaseVisualObject.h"
#include "toolkit/visual/KTVisualContainer.h"
#include "toolkit/visual/KTVisualQueries.h"
#include "toolkit/visual/KTVisualHelpers.h"

IMPLEMENT_DYNAMIC(CKTVisualScrollBar, CKTBaseAccessibleObject)

namespace {

// Shortest thumb before DPI scaling, so that very long content still leaves something to grab.
constexpr double kMinThumbLength = 7.0;

// The auto-hide timers of every bar: timer id -> bar, under its lock.
std::mutex& VisualScrollBarTimerMapLock()
{
    static std::mutex lock;
    return lock;
}

std::map<UINT, CKTVisualScrollBar*>& VisualScrollBarTimerMap()
{
    static std::map<UINT, CKTVisualScrollBar*> map;
    return map;
}



}  // namespace

CKTVisualScrollBar::CKTVisualScrollBar()
    : m_bAutoHide(globalData.bAutoHideScrollBars), m_bIsCollapsed(globalData.bAutoHideScrollBars)
{
}

// The timer must be stopped here, or its map entry would lead the callback to a destroyed bar.
CKTVisualScrollBar::~CKTVisualScrollBar()
{
    DeleteCachedBitmap();
    StopAutoHideTimer();
}

void CKTVisualScrollBar::DeleteCachedBitmap()
{
    if (m_hCachedBitmap != nullptr) ::DeleteObject(m_hCachedBitmap);
    m_hCachedBitmap = nullptr;
}

void CKTVisualScrollBar::ClearStates()
{
    m_bThumbPressed = m_bPrevPressed = m_bNextPressed = FALSE;
    m_bMouseInside = FALSE;
    m_bThumbHighlighted = m_bPrevHighlighted = m_bNextHighlighted = FALSE;
}

// Clears the range and geometry as well as the mouse states; direction, step, style and a pending
// auto-hide timer are kept.
void CKTVisualScrollBar::Reset()
{
    ClearStates();
    m_dblTotal = 0.0;
    m_dblOffset = 0.0;
    m_rect = m_rectTrack = m_rectThumb = m_rectPrevButton = m_rectNextButton = CKTRect();
    DeleteCachedBitmap();
}

CWnd* CKTVisualScrollBar::GetOwnerWnd() const
{
    if (m_pParentContainer != nullptr) return m_pParentContainer->GetParentWnd();
    if (m_pParentObject != nullptr) return m_pParentObject->GetParentWnd();
    return nullptr;
}

double CKTVisualScrollBar::ScaleLength(double value) const
{
    CWnd* owner = GetOwnerWnd();
    return globalUtils.ScaleDoubleForWindow(value, owner != nullptr ? owner->GetSafeHwnd() : nullptr);
}

double CKTVisualScrollBar::GetTrackLength() const
{
    return m_bIsHorizontal ? m_rectTrack.Width() : m_rectTrack.Height();
}

// With a total of 500 and a track of 100 the largest offset is 400; content that fits gives 0.
double CKTVisualScrollBar::GetMaxOffset() const
{
    return std::max(0.0, m_dblTotal - GetTrackLength());
}

// A rectangle without area resets the bar, which also loses its total and offset. Otherwise the
// edges move in by half a unit and the buttons become squares as thick as the bar: a horizontal
// bar 100 by 20 at the origin spans 0.5 to 99.5, with buttons 19 wide and the track from 19.5 to
// 80.5.
void CKTVisualScrollBar::SetRect(const CKTRect& rect)
{
    if (!KTVisualHasArea(rect)) {
        Reset();
        return;
    }
    DeleteCachedBitmap();
    const double l = rect.left + 0.5, t = rect.top + 0.5, r = rect.right - 0.5, b = rect.bottom - 0.5;
    m_rect = CKTRect(l, r, t, b);
    if (m_bIsHorizontal) {
        const double side = b - t;
        m_rectPrevButton = CKTRect(l, l + side, t, b);
        m_rectNextButton = CKTRect(r - side, r, t, b);
        m_rectTrack = CKTRect(l + side, r - side, t, b);
    } else {
        const double side = r - l;
        m_rectPrevButton = CKTRect(l, r, t, t + side);
        m_rectNextButton = CKTRect(l, r, b - side, b);
        m_rectTrack = CKTRect(l, r, t + side, b - side);
    }
    RecalcThumb();
}

// Thumb and track stand in the ratio of track to total. With a track of 100, a total of 400 and an
// offset of 200 the ratio is 0.25, so the thumb is 25 long and starts 50 into the track.
void CKTVisualScrollBar::RecalcThumb()
{
    if (!KTVisualHasArea(m_rect)) {
        Reset();
        return;
    }
    m_rectThumb = m_rectTrack;
    const double trackLen = GetTrackLength();
    // Content that fits (or a track without length) shows the thumb over the whole track.
    if (!(trackLen > 0.0) || !(m_dblTotal > trackLen)) return;
    // Clamped for placing the thumb only; m_dblOffset itself is not changed here.
    const double offset = std::clamp(m_dblOffset, 0.0, GetMaxOffset());
    const double ratio = trackLen / m_dblTotal;
    const double length = std::max(ScaleLength(kMinThumbLength), ratio * trackLen);
    const double trackStart = m_bIsHorizontal ? m_rectTrack.left : m_rectTrack.top;
    const double trackEnd = m_bIsHorizontal ? m_rectTrack.right : m_rectTrack.bottom;
    double start = trackStart + ratio * offset;
    double end = start + length;
    // A thumb held at the minimum length is longer than its share and can run past the track. With
    // a track of 100, a total of 10000 and an offset of 9900 it would span 99 to 106, so it is
    // pushed back to 93 to 100.
    if (end > trackEnd) {
        end = trackEnd;
        start = end - length;
    }
    if (m_bIsHorizontal) {
        m_rectThumb.left = start;
        m_rectThumb.right = end;
    } else {
        m_rectThumb.top = start;
        m_rectThumb.bottom = end;
    }
}

// A parent object is told in preference to a parent container; Redraw and GetOwnerWnd ask the
// container first.
void CKTVisualScrollBar::NotifyOwnerScroll(double delta)
{
    if (m_pParentObject != nullptr)
        m_pParentObject->OnScroll(this, delta);
    else if (m_pParentContainer != nullptr)
        m_pParentContainer->OnScroll(this, delta);
}

void CKTVisualScrollBar::SetClickAndHoldEvent(const CKTRect& rect, UINT id)
{
    if (m_pParentObject != nullptr)
        m_pParentObject->SetClickAndHoldEvent(rect, id);
    else if (m_pParentContainer != nullptr)
        m_pParentContainer->SetClickAndHoldEvent(rect, id);
}

// The parent receives the distance really moved after clamping: from 380 with a maximum of 400, a
// request for 480 reports 20. With always set it is told even when the distance is 0.
void CKTVisualScrollBar::MoveOffset(double offset, BOOL always)
{
    const double old = m_dblOffset;
    m_dblOffset = std::clamp(offset, 0.0, GetMaxOffset());
    if (!always && m_dblOffset == old) return;
    RecalcThumb();
    NotifyOwnerScroll(m_dblOffset - old);
}

// The thumb is tested before the track because it lies inside it. A press on a button scrolls one
// step at once and then registers the button's area for click-and-hold; FALSE means the press was
// not for this bar.
BOOL CKTVisualScrollBar::OnMouseDown(const CKTPoint& point)
{
    if (!(m_dblTotal > 0.0) || !KTVisualHasArea(m_rect)) return FALSE;
    if (m_rectThumb.PtInRect(point)) {
        m_bThumbPressed = TRUE;
        m_ptLastDrag = point;
    } else if (m_rectPrevButton.PtInRect(point)) {
        ScrollStep(FALSE);
        SetClickAndHoldEvent(m_rectPrevButton, kPreviousButtonId);
        m_bPrevPressed = TRUE;
    } else if (m_rectNextButton.PtInRect(point)) {
        ScrollStep(TRUE);
        SetClickAndHoldEvent(m_rectNextButton, kNextButtonId);
        m_bNextPressed = TRUE;
    } else if (m_rectTrack.PtInRect(point)) {
        // A click on the bare track moves one track length towards the click and leaves no part
        // pressed.
        const BOOL before = m_bIsHorizontal ? point.x < m_rectThumb.left : point.y < m_rectThumb.top;
        const double page = std::max(0.0, GetTrackLength());
        MoveOffset(before ? m_dblOffset - page : m_dblOffset + page, TRUE);
        return TRUE;
    } else {
        return FALSE;
    }
    Redraw();
    return TRUE;
}

BOOL CKTVisualScrollBar::OnDragThumb(const CKTPoint& point)
{
    if (!m_bThumbPressed || !(m_dblTotal > 0.0)) return FALSE;
    const double delta = m_bIsHorizontal ? point.x - m_ptLastDrag.x : point.y - m_ptLastDrag.y;
    const double trackLen = GetTrackLength();
    // Track distance becomes content distance: dragging 10 along a track of 100 with a total of
    // 400 scrolls by 40. Only the distance since the last point counts.
    const double moved = trackLen > 0.0 ? delta * m_dblTotal / trackLen : 0.0;
    m_ptLastDrag = point;
    MoveOffset(m_dblOffset + moved, TRUE);
    return TRUE;
}

void CKTVisualScrollBar::ScrollStep(BOOL next)
{
    if (!(m_dblTotal > 0.0)) return;
    double step = m_dblStep;
    // Without a set step one is derived from the button, whose width serves both directions
    // because it is square. A button 20 wide, a track of 100 and a total of 400 give 5.
    if (step == 0.0) step = m_rectPrevButton.Width() * std::max(0.0, GetTrackLength()) / m_dblTotal;
    // With FALSE, a step against either end neither moves the thumb nor notifies the parent.
    MoveOffset(next ? m_dblOffset + step : m_dblOffset - step, FALSE);
}

// At most one highlight changes in a call, and TRUE reports that one did.
BOOL CKTVisualScrollBar::OnMouseMove(const CKTPoint& point)
{
    if (!KTVisualHasArea(m_rect)) return FALSE;
    m_bMouseInside = m_rect.PtInRect(point);
    const BOOL shouldCollapse = IsAutoHideActive() && !m_bMouseInside && !IsPressed();
    // Only starts the delay. OnAutoHideTimer looks at the mouse state again, so a pointer that
    // leaves and returns in time changes nothing.
    if (shouldCollapse != m_bIsCollapsed) StartAutoHideTimer();
    const BOOL onThumb = m_rectThumb.PtInRect(point);
    if (onThumb != m_bThumbHighlighted) {
        m_bThumbHighlighted = onThumb;
        Redraw(&m_rectThumb);
        return TRUE;
    }
    const BOOL onPrevious = m_rectPrevButton.PtInRect(point);
    if (onPrevious != m_bPrevHighlighted) {
        m_bPrevHighlighted = onPrevious;
        Redraw(&m_rectPrevButton);
        return TRUE;
    }
    const BOOL onNext = m_rectNextButton.PtInRect(point);
    if (onNext != m_bNextHighlighted) {
        m_bNextHighlighted = onNext;
        Redraw(&m_rectNextButton);
        return TRUE;
    }
    return FALSE;
}

void CKTVisualScrollBar::OnMouseUp()
{
    // The origin stands for no recorded point. A recorded one is used up here, and if it lies in
    // the bar the states are cleared without starting the timer.
    if (!(m_ptMouseUp == CKTPoint())) {
        const CKTPoint point = m_ptMouseUp;
        m_ptMouseUp = CKTPoint();
        if (m_rect.PtInRect(point)) {
            ClearStates();
            Redraw();
            return;
        }
    }
    // The timer fires later, after ClearStates has dropped the mouse-inside flag, so the bar
    // collapses unless a mouse move sets the flag again.
    if (IsAutoHideActive() && !m_bIsCollapsed) StartAutoHideTimer();
    ClearStates();
    Redraw();
}

void CKTVisualScrollBar::OnMouseLeave()
{
    m_bMouseInside = FALSE;
    if (m_bThumbHighlighted) {
        m_bThumbHighlighted = FALSE;
        Redraw();
    }
    if (m_bPrevHighlighted) {
        m_bPrevHighlighted = FALSE;
        Redraw(&m_rectPrevButton);
    }
    if (m_bNextHighlighted) {
        m_bNextHighlighted = FALSE;
        Redraw(&m_rectNextButton);
    }
    // A pressed bar stays open when the mouse leaves; OnMouseUp starts the delay instead.
    if (IsAutoHideActive() && !m_bIsCollapsed && !IsPressed()) StartAutoHideTimer();
}

void CKTVisualScrollBar::OnChangeVisualManager()
{
    // Setting the same style again reloads the theme from the current global colours.
    if (m_nStyle == kVisualManager && KTVisualIsRichDrawingPossible()) SetStyle(kVisualManager);
    const BOOL active = IsAutoHideActive();
    if (active == m_bIsCollapsed) return;
    // The new state applies at once, so a pending delay is dropped.
    m_bIsCollapsed = active;
    StopAutoHideTimer();
}

void CKTVisualScrollBar::SetStyle(int style)
{
    m_nStyle = style;
    if (style == kVisualManager && KTVisualIsRichDrawingPossible()) {
        const COLORREF face = globalData.clrBarFace;
        // A very light face gets a darker fill and any other face a lighter one, so that the fill
        // differs from the face.
        const COLORREF fill = CKTDrawManager::IsVeryLightColor(face) ? CKTDrawManager::DarkenColor(face, 0.1, FALSE)
                                                                     : CKTDrawManager::LightenColor(face, 0.1, FALSE);
        m_ColorTheme.m_brFill.SetColor(CKTColor::FromColorRef(fill));
        m_ColorTheme.m_brOutline.SetColor(CKTColor::FromColorRef(globalData.clrBarShadow));
        m_ColorTheme.m_brFace.SetColor(CKTColor::FromColorRef(face));
        m_ColorTheme.m_brFacePressed.SetColor(CKTColor::FromColorRef(globalData.clrBarShadow));
        m_ColorTheme.m_brFaceHighlighted.SetColor(CKTColor::FromColorRef(fill));
    }
    Redraw();
}

// An explicit choice ends following the global setting. It takes effect at once, though under the
// visual manager style the current look must also allow collapsing.
void CKTVisualScrollBar::SetAutoHide(BOOL autoHide)
{
    m_bAutoHide = autoHide;
    m_bFollowGlobalSetting = FALSE;
    m_bIsCollapsed = autoHide && (m_nStyle != kVisualManager || KTGetVisualQueries().IsAutoHideScrollBar());
    StopAutoHideTimer();
}

BOOL CKTVisualScrollBar::IsAutoHideActive() const
{
    if (!m_bAutoHide) return FALSE;
    if (m_bFollowGlobalSetting && !globalData.bAutoHideScrollBars) return FALSE;
    if (m_nStyle == kVisualManager) return KTGetVisualQueries().IsAutoHideScrollBar();
    return TRUE;
}

void CKTVisualScrollBar::Redraw(const CKTRect* rect)
{
    CKTRect area = rect != nullptr ? *rect : m_rect;
    if (!KTVisualHasArea(area)) return;
    // The extra 1 on each side also covers the half unit that SetRect takes off the edges.
    area.Inflate(1.0, 1.0);
    if (m_pParentContainer != nullptr)
        m_pParentContainer->RedrawRect(area);
    else if (m_pParentObject != nullptr)
        m_pParentObject->RedrawRect(area);
}

// A pan that starts on the thumb is a whole press, drag and release in one call, with the pressed
// flag set because OnDragThumb refuses to work without it. A pan starting elsewhere on the bar is
// consumed without scrolling.
BOOL CKTVisualScrollBar::OnGestureEventPan(const CKTPoint& from, const CKTPoint& to)
{
    if (!m_rect.PtInRect(from)) return FALSE;
    if (m_rectThumb.PtInRect(from)) {
        m_bThumbPressed = TRUE;
        m_ptLastDrag = from;
        OnDragThumb(to);
        m_bThumbPressed = FALSE;
    }
    return TRUE;
}

// A pending delay runs on and is not restarted by further calls.
void CKTVisualScrollBar::StartAutoHideTimer()
{
    if (m_nAutoHideTimer != 0) return;
    // Without a window the system picks the id, and the callback runs from this thread's message
    // loop.
    const UINT id = static_cast<UINT>(::SetTimer(nullptr, 0, kAutoHideDelayMs, &CKTVisualScrollBar::AutoHideTimerProc));
    if (id == 0) return;
    m_nAutoHideTimer = id;
    std::lock_guard<std::mutex> guard(VisualScrollBarTimerMapLock());
    VisualScrollBarTimerMap()[id] = this;
}

void CKTVisualScrollBar::StopAutoHideTimer()
{
    if (m_nAutoHideTimer == 0) return;
    {
        // The entry goes first, because KillTimer does not remove a WM_TIMER already queued; such
        // a late call finds no bar and returns.
        std::lock_guard<std::mutex> guard(VisualScrollBarTimerMapLock());
        VisualScrollBarTimerMap().erase(m_nAutoHideTimer);
    }
    ::KillTimer(nullptr, m_nAutoHideTimer);
    m_nAutoHideTimer = 0;
}

int CKTVisualScrollBar::GetAutoHideTimerCount()
{
    std::lock_guard<std::mutex> guard(VisualScrollBarTimerMapLock());
    return static_cast<int>(VisualScrollBarTimerMap().size());
}

// Windows timers repeat, so killing it on the first call makes the delay one-shot. The lock is
// released before the bar is called, since the mutex is not recursive and the bar may take it
// again, and the id is cleared so that a new delay can start.
void CALLBACK CKTVisualScrollBar::AutoHideTimerProc(HWND, UINT, UINT_PTR id, DWORD)
{
    CKTVisualScrollBar* bar = nullptr;
    {
        std::lock_guard<std::mutex> guard(VisualScrollBarTimerMapLock());
        auto found = VisualScrollBarTimerMap().find(static_cast<UINT>(id));
        if (found == VisualScrollBarTimerMap().end()) return;
        bar = found->second;
        VisualScrollBarTimerMap().erase(found);
    }
    ::KillTimer(nullptr, id);
    bar->m_nAutoHideTimer = 0;
    bar->OnAutoHideTimer();
}

// Moves the bar to the state the mouse position asks for now: open and left alone it collapses,
// collapsed with the mouse inside it opens. If the two already agree, nothing is redrawn.
void CKTVisualScrollBar::OnAutoHideTimer()
{
    if (!m_bIsCollapsed && !m_bMouseInside)
        m_bIsCollapsed = TRUE;
    else if (m_bIsCollapsed && m_bMouseInside)
        m_bIsCollapsed = FALSE;
    else
        return;
    Redraw();
}
