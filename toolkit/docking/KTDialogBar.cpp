/*
 * Turns a dialog template into a docking pane and scrolls its controls when the pane is too small
 * for them. Create stores the template and starts pane creation, CreateEx then builds the dialog
 * instead of a plain window, and OnInitDialog, running inside that step, prepares the controls and
 * records the content size. Scrolling rests on three shared values: the content size, the range
 * RecalcScroll derives from it and the client area, and the current position, which ScrollContent
 * changes while moving the child windows. A content size of zero turns scrolling off. Theming,
 * info tips and control layout are passed to m_impl, other pane behaviour to the base class.
 */
#include "toolkit/docking/KTDialogBar.h"

#include <algorithm>

#include "platform/afxdlg/CDialog.h"
#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxgdi/Dc.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTToolkitMessages.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/docking/KTReBar.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// Moves and resizes nothing; SWP_FRAMECHANGED makes Windows work out the non-client area again,
// which is needed when scroll buttons come or go.
constexpr UINT kDialogBarFrameChanged =
    SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
// Marks a direction that does not move in a scroll code. Zero cannot serve, as it already means
// one line back.
constexpr BYTE kStepNone = 0xFF;

// Presses and double-clicks the pane handles itself: the caption, its
// buttons and the scroll buttons.
bool IsPaneHitForPress(int hit)
{
    // The range test relies on the scroll button values being consecutive from kScrollUp to
    // kScrollRight.
    return hit == kPaneHitCaption || hit == static_cast<int>(kCaptionMenu) ||
           hit == static_cast<int>(kCaptionPin) || hit == static_cast<int>(kCaptionClose) ||
           (hit >= static_cast<int>(kScrollUp) && hit <= static_cast<int>(kScrollRight));
}

// Unlike a press, a double-click on the menu, pin or close button is not claimed here.
bool IsPaneHitForDoubleClick(int hit)
{
    return hit == kPaneHitCaption || (hit >= static_cast<int>(kScrollUp) && hit <= static_cast<int>(kScrollRight));
}

}  // namespace

IMPLEMENT_DYNCREATE(CKTDialogBar, CKTDockingControlBar)

BEGIN_MESSAGE_MAP(CKTDialogBar, CKTDockingControlBar)
    ON_WM_CREATE()
    ON_MESSAGE(WM_INITDIALOG, OnInitDialog)
    ON_WM_WINDOWPOSCHANGING()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_SETCURSOR()
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXT, 0, 0xFFFF, OnToolTipText)
    ON_MESSAGE(WM_DPICHANGED_BEFOREPARENT, OnDpiChangedBeforeParent)
    ON_MESSAGE(WM_DPICHANGED_AFTERPARENT, OnDpiChangedAfterParent)
    ON_REGISTERED_MESSAGE(VIVI_CHANGEVISUALMANAGER, OnChangeVisualManager)
    ON_REGISTERED_MESSAGE(VIVI_UPDATETOOLTIPS, OnUpdateToolTips)
    ON_MESSAGE(WM_SETFONT, OnSetFont)
    ON_MESSAGE(WM_GETFONT, OnGetFont)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CKTDialogBar::CKTDialogBar() : m_impl(*this) {}

CKTDialogBar::~CKTDialogBar() = default;

// Sets two flags because the drawing code here reads the one in m_impl while the window has its
// own. OnInitDialog themes the controls according to the first, so a change after that does not
// theme them by itself.
void CKTDialogBar::EnableVisualManagerStyle(BOOL enable)
{
    m_impl.m_bThemedControls = enable;
    SetVisualManagerStyle(enable);
}

// ---- Creation --------------------------------------------------------------------------------

BOOL CKTDialogBar::Create(LPCSTR caption, CWnd* parent, BOOL hasCaption, LPCSTR templateName, UINT style, UINT id,
                          DWORD tabbedStyle, DWORD controlBarStyle)
{
    if (templateName == nullptr) return FALSE;
    // Must precede CreatePaneEx, since CreateEx chooses the template path by this member. The
    // pointer is kept, not the text, so a name string must stay valid until creation has finished.
    m_lpszDialogTemplate = templateName;
    if (CreatePaneEx(0, caption, parent, CRect(0, 0, 0, 0), hasCaption, id, style | WS_CHILD, tabbedStyle,
                     controlBarStyle))
        return TRUE;
    // Creation can fail after the window already exists; destroying it keeps the promise that
    // FALSE leaves no window behind.
    if (GetSafeHwnd() != nullptr) DestroyWindow();
    return FALSE;
}

BOOL CKTDialogBar::Create(LPCSTR caption, CWnd* parent, BOOL hasCaption, UINT templateId, UINT style, UINT id,
                          DWORD tabbedStyle, DWORD controlBarStyle)
{
    // The id travels inside the pointer value, so m_lpszDialogTemplate may hold a number and must
    // not be read as text.
    return Create(caption, parent, hasCaption, MAKEINTRESOURCEA(templateId), style, id, tabbedStyle,
                  controlBarStyle);
}

BOOL CKTDialogBar::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                            CWnd* parent, UINT id, DWORD controlBarStyle)
{
    // Without a template the pane is an ordinary window of the given class.
    if (m_lpszDialogTemplate == nullptr)
        return CKTDockingControlBar::CreateEx(exStyle, className, windowName, style, rect, parent, id,
                                              controlBarStyle);
    m_bIsDlgControl = parent != nullptr && parent->IsKindOf(RUNTIME_CLASS(CDialog));
    m_dwStyle |= style;
    m_dwControlBarStyle = controlBarStyle;
    if (!CreateFromTemplate(style, parent, id)) return FALSE;
    // The dock site is the parent itself when that is a frame, otherwise the nearest frame above
    // it. It is set once the window exists, so a failed creation leaves it alone.
    if (auto* frame = dynamic_cast<CFrameWnd*>(parent)) {
        m_pDockSite = frame;
    } else if (parent != nullptr) {
        m_pDockSite = parent->GetParentFrame();
    }
    return TRUE;
}

BOOL CKTDialogBar::CreateFromTemplate(DWORD style, CWnd* parent, UINT id)
{
    // This structure serves the PreCreateWindow call, which can still refuse the window; the
    // dialog itself is built from the template.
    CREATESTRUCT cs{};
    cs.style = static_cast<LONG>(style | WS_CHILD);
    cs.hMenu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id));
    cs.hwndParent = parent != nullptr ? parent->GetSafeHwnd() : nullptr;
    cs.hInstance = AfxGetResourceHandle();
    if (!PreCreateWindow(cs)) return FALSE;
    // Cleared before CreateDlg because OnInitDialog runs during that call and may set it.
    m_bControlsFailed = FALSE;
    if (!CreateDlg(m_lpszDialogTemplate, parent)) return FALSE;
    // The result of WM_INITDIALOG only decides the keyboard focus and cannot cancel a dialog, so a
    // control that could not be made is reported through this flag.
    if (m_bControlsFailed) {
        DestroyWindow();
        return FALSE;
    }
    // A dialog is created without a child id; lookups by id, such as the one in UpdateRebarBand,
    // depend on this call.
    SetDlgCtrlID(static_cast<int>(id));
    // The template gives the window's style; the bar adds its clipping and
    // shows as asked.
    ModifyStyle(0, style & (WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
    if ((style & WS_VISIBLE) != 0) ShowWindow(SW_SHOWNOACTIVATE);
    CRect window;
    GetWindowRect(window);
    m_sizeDialog = window.Size();
    return TRUE;
}

// ExecuteDlgInit fills lists and combo boxes from the template's initial data. UpdateData stands
// first in the result, so member values reach the controls even when that filling failed.
BOOL CKTDialogBar::InitTemplateControls()
{
    const BOOL items = ExecuteDlgInit(m_lpszDialogTemplate);
    return UpdateData(FALSE) && items;
}

int CKTDialogBar::OnCreate(LPCREATESTRUCT cs)
{
    if (CKTDockingControlBar::OnCreate(cs) == -1) return -1;
    return m_impl.HandleCreate();
}

BOOL CKTDialogBar::SetOccDialogInfo(COccDialogInfo* info)
{
    m_pOccDialogInfo = info;
    return TRUE;
}

// Runs while CreateDlg is still at work. The container's controls come first, because the initial
// data and the data exchange may address them.
LRESULT CKTDialogBar::OnInitDialog(WPARAM, LPARAM)
{
    COccManager* container = AfxGetOccManager();
    if (container != nullptr && m_pOccDialogInfo != nullptr && !container->CreateDlgControls(this, *m_pOccDialogInfo)) {
        m_bControlsFailed = TRUE;
        return FALSE;
    }
    InitTemplateControls();
    if (m_impl.m_bThemedControls) m_impl.EnableThemedControls(TRUE, FALSE, nullptr);
    m_impl.ApplyDeferredSettings();
    // The client size at this moment is what the template needs, so it becomes the content size
    // that later pane sizes are measured against. With scrolling off it stays zero, and the scroll
    // methods then do nothing.
    if (m_bScrollingEnabled) {
        CRect client;
        GetClientRect(client);
        m_sizeContent = client.Size();
        m_impl.m_sizeMinTrack = m_sizeContent;
        m_impl.ComputeMinTrackSize();
        // With per-monitor DPI the size comes from m_impl, as it does again in
        // OnDpiChangedAfterParent, so both follow the same measure.
        if (globalData.IsPerMonitorDpiAware()) m_sizeContent = m_impl.GetMinTrackSize();
        m_impl.ConfigureGestures(TRUE);
    }
    m_impl.LoadLayoutResource(m_lpszDialogTemplate);
    return TRUE;
}

// ---- Layout ----------------------------------------------------------------------------------

void CKTDialogBar::OnWindowPosChanging(WINDOWPOS* pos)
{
    CKTDockingControlBar::OnWindowPosChanging(pos);
    // A resizable bar may shrink and scroll instead; a bar of fixed size is held to its minimum.
    if (CanBeResized() || (pos->flags & SWP_NOSIZE) != 0) return;
    CSize minimum;
    GetMinSize(minimum);
    BOOL raised = FALSE;
    // The minimum applies across the bar: height when horizontal, width when vertical. With a
    // minimum of 80, a horizontal bar asked to be 50 high becomes 80 high and counts as raised.
    if (IsHorizontal()) {
        raised = pos->cy < minimum.cy;
        pos->cy = std::max(pos->cy, static_cast<int>(minimum.cy));
    } else {
        raised = pos->cx < minimum.cx;
        pos->cx = std::max(pos->cx, static_cast<int>(minimum.cx));
    }
    // A window larger than its layout slot can overlap its neighbours, so it goes beneath them.
    if (raised) pos->hwndInsertAfter = HWND_BOTTOM;
}

void CKTDialogBar::OnSize(UINT type, int cx, int cy)
{
    CKTDockingControlBar::OnSize(type, cx, cy);
    AdjustLayout();
    m_impl.UpdateInfoTipToolRect();
}

void CKTDialogBar::AdjustLayout() { m_impl.AdjustLayout(); }

// ---- Scrolling -------------------------------------------------------------------------------

BOOL CKTDialogBar::CanScrollHorz(BOOL left) const
{
    // A bar with the dialog frame style does not scroll sideways; the vertical test has no such
    // condition.
    if (m_sizeContent.cx <= 0 || (GetStyle() & WS_DLGFRAME) != 0 || m_sizeScrollRange.cx <= 0) return FALSE;
    return left ? m_ptScroll.x > 0 : m_ptScroll.x < m_sizeScrollRange.cx;
}

BOOL CKTDialogBar::CanScrollVert(BOOL up) const
{
    if (m_sizeContent.cy <= 0 || m_sizeScrollRange.cy <= 0) return FALSE;
    return up ? m_ptScroll.y > 0 : m_ptScroll.y < m_sizeScrollRange.cy;
}

// Packs the four answers into bits, up 1, down 2, left 4 and right 8, so OnGesturePan can compare
// them in one step. Content at its top with room below and none sideways gives 2.
UINT CKTDialogBar::Abilities() const
{
    return (CanScrollVert(TRUE) ? 1U : 0U) | (CanScrollVert(FALSE) ? 2U : 0U) | (CanScrollHorz(TRUE) ? 4U : 0U) |
           (CanScrollHorz(FALSE) ? 8U : 0U);
}

// The result may overshoot: code 7 returns the whole content size, and a step back can pass zero.
// ScrollContent clamps it, so callers must not add it to the position themselves. Unknown codes
// give 0.
int CKTDialogBar::StepFor(BYTE code, int position, int line, int page, int content) const
{
    int step = 0;
    switch (code) {
    case 0: step = -line; break;
    case 1: step = line; break;
    case 2: step = -page; break;
    case 3: step = page; break;
    case 6: step = -position; break;
    case 7: step = content; break;
    default: return 0;
    }
    // The first step forward clears the scroll button that appears at the
    // start; a step back that nearly reaches the start goes all the way.
    const int s = GetScrollButtonSize();
    // With a line of 5 and a button of 16, the first step forward is 21, so a full line of new
    // content shows beside the button.
    if (step > 0 && position == 0) step += s;
    // From position 20 a line back would reach 15, which is within the button's 16, so the step
    // becomes -21 and clamping ends it at 0.
    if (step < 0 && position + step <= s) step -= s;
    return step;
}

// The low byte of the code is the horizontal step and the next byte the vertical one: 0x01FF moves
// one line down, 0xFF00 one line left. A page is the client size in that direction.
void CKTDialogBar::OnScroll(UINT code)
{
    if (m_sizeContent.cx <= 0 && m_sizeContent.cy <= 0) return;
    CRect client;
    GetClientRect(client);
    const BYTE horizontal = static_cast<BYTE>(code & 0xFF);
    const BYTE vertical = static_cast<BYTE>((code >> 8) & 0xFF);
    CSize delta(0, 0);
    if (horizontal != kStepNone)
        delta.cx = StepFor(horizontal, m_ptScroll.x, m_sizeLineStep.cx, client.Width(), m_sizeContent.cx);
    if (vertical != kStepNone)
        delta.cy = StepFor(vertical, m_ptScroll.y, m_sizeLineStep.cy, client.Height(), m_sizeContent.cy);
    ScrollContent(delta);
}

void CKTDialogBar::ScrollContent(CSize delta)
{
    if (delta == CSize(0, 0) || (m_sizeContent.cx <= 0 && m_sizeContent.cy <= 0)) return;
    // The range is raised to at least 0 because std::clamp needs its lower bound not to exceed its
    // upper one.
    const CPoint next(std::clamp(static_cast<int>(m_ptScroll.x + delta.cx), 0, std::max(0, int(m_sizeScrollRange.cx))),
                      std::clamp(static_cast<int>(m_ptScroll.y + delta.cy), 0, std::max(0, int(m_sizeScrollRange.cy))));
    if (next == m_ptScroll) return;
    // The children go the other way: scrolling from 0 to 21 moves them by -21.
    const CSize move(m_ptScroll.x - next.x, m_ptScroll.y - next.y);
    // Drawing is off while the children move one by one, so the half-moved state is not seen.
    SetRedraw(FALSE);
    // Direct children are enough, as deeper windows move with them. Keeping the Z order matters,
    // because this loop follows it from sibling to sibling.
    for (HWND child = ::GetWindow(GetSafeHwnd(), GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        CRect rect;
        ::GetWindowRect(child, &rect);
        ScreenToClient(rect);
        ::SetWindowPos(child, nullptr, rect.left + move.cx, rect.top + move.cy, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    m_ptScroll = next;
    SetRedraw(TRUE);
    // Turning redraw back on paints nothing by itself. The frame is included because the scroll
    // buttons belong to it.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

void CKTDialogBar::RecalcScroll()
{
    // The flag stops a nested call, since laying out the buttons below can lead to another size
    // change.
    if (GetSafeHwnd() == nullptr || m_bRecalculating || (m_sizeContent.cx <= 0 && m_sizeContent.cy <= 0)) return;
    m_bRecalculating = TRUE;
    CRect client;
    GetClientRect(client);
    const int s = GetScrollButtonSize();
    // With content 300 wide, a client 200 wide and a button of 16, the excess is 100. In
    // mid-scroll, with buttons at both ends, it counts as 84.
    int excessX = m_sizeContent.cx - client.Width();
    int excessY = m_sizeContent.cy - client.Height();
    // A content that scrolls both ways has a button at each end.
    if (excessX > 0) excessX = (CanScrollHorz(TRUE) && CanScrollHorz(FALSE)) ? excessX - s : excessX;
    else excessX = 0;
    if (excessY > 0) excessY = (CanScrollVert(TRUE) && CanScrollVert(FALSE)) ? excessY - s : excessY;
    else excessY = 0;
    // An excess no larger than a button gives no range, as the button would cover as much as
    // scrolling could uncover.
    m_sizeScrollRange = CSize(excessX > s ? excessX : 0, excessY > s ? excessY : 0);
    // When the pane has grown, the position may lie past the new range: 100 with a range of 40
    // gives a delta of -60. The range must be stored first, because ScrollContent clamps to it.
    const CPoint fitted(std::min(m_ptScroll.x, m_sizeScrollRange.cx), std::min(m_ptScroll.y, m_sizeScrollRange.cy));
    ScrollContent(CSize(fitted.x - m_ptScroll.x, fitted.y - m_ptScroll.y));
    LayoutScrollButtons();
    m_bRecalculating = FALSE;
}

BOOL CKTDialogBar::OnGesturePan(POINT from, POINT to, SIZE&)
{
    if (m_sizeContent.cx <= 0 && m_sizeContent.cy <= 0) return FALSE;
    const UINT before = Abilities();
    const int dx = to.x - from.x;
    const int dy = to.y - from.y;
    // The content follows the finger: a move up scrolls down. The distance is not used, only its
    // sign, so one call scrolls one line in a direction.
    if (dy < 0 && CanScrollVert(FALSE)) OnScroll(0x01FF);
    else if (dy > 0 && CanScrollVert(TRUE)) OnScroll(0x00FF);
    if (dx < 0 && CanScrollHorz(FALSE)) OnScroll(0xFF01);
    else if (dx > 0 && CanScrollHorz(TRUE)) OnScroll(0xFF00);
    // Reaching or leaving an end changes which scroll buttons are needed, so the frame is worked
    // out again only then.
    if (Abilities() != before) SetWindowPos(nullptr, 0, 0, 0, 0, kDialogBarFrameChanged);
    return TRUE;
}

// ---- Painting and colours --------------------------------------------------------------------

void CKTDialogBar::FillPaneBackground(CDC* dc, CRect rect)
{
    // The visual manager can decline, in which case the base class fills the background.
    if (m_impl.m_bThemedControls && CKTVisualManager::Current()->FillDialogBackground(dc, this, rect)) return;
    CKTDockingControlBar::FillPaneBackground(dc, rect);
}

BOOL CKTDialogBar::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(client);
    if (!m_impl.m_bThemedControls || !CKTVisualManager::Current()->FillDialogBackground(dc, this, client))
        ::FillRect(dc->GetSafeHdc(), &client, ::GetSysColorBrush(COLOR_BTNFACE));
    // The group boxes and info tips are drawn onto the fresh background, so they must follow the
    // fill. Returning TRUE tells Windows that erasing is done.
    m_impl.DrawGroupBoxesOnBackground(dc);
    m_impl.DrawControlInfoTips(dc);
    return TRUE;
}

HBRUSH CKTDialogBar::OnCtlColor(CDC* dc, CWnd* child, UINT type)
{
    if (m_impl.m_bThemedControls) {
        if (const HBRUSH brush = m_impl.HandleCtlColor(dc, child, type)) return brush;
    }
    return CKTDockingControlBar::OnCtlColor(dc, child, type);
}

// ---- Mouse -----------------------------------------------------------------------------------

void CKTDialogBar::OnLButtonDown(UINT flags, CPoint point)
{
    CPoint screen = point;
    ClientToScreen(&screen);
    // The hit test wants screen coordinates. Presses on the pane's own parts, or while a button is
    // hot, go to the base class; others get the dialog's default handling, so they do not start a
    // drag.
    if (IsPaneHitForPress(HitTestPane(screen, TRUE)) || m_nHotButton != 0) {
        CKTDockingControlBar::OnLButtonDown(flags, point);
        return;
    }
    Default();
}

void CKTDialogBar::OnLButtonDblClk(UINT flags, CPoint point)
{
    CPoint screen = point;
    ClientToScreen(&screen);
    if (IsPaneHitForDoubleClick(HitTestPane(screen, TRUE)) || IsScrollHit(m_nHotButton)) {
        CKTDockingControlBar::OnLButtonDblClk(flags, point);
        return;
    }
    Default();
}

void CKTDialogBar::OnLButtonUp(UINT flags, CPoint point)
{
    // An info tip may take the click only when no pane button is held, since the base class needs
    // the release to finish that press.
    if (m_nPressedButton == 0 && m_impl.HandleInfoTipClick(point)) return;
    CKTDockingControlBar::OnLButtonUp(flags, point);
}

void CKTDialogBar::OnMouseMove(UINT flags, CPoint point)
{
    CKTDockingControlBar::OnMouseMove(flags, point);
    if (m_impl.m_pInfoTipTooltip != nullptr) m_impl.TrackInfoTip(point);
}

BOOL CKTDialogBar::OnSetCursor(CWnd* window, UINT hitTest, UINT message)
{
    if (m_impl.HandleInfoTipSetCursor()) return TRUE;
    return CKTDockingControlBar::OnSetCursor(window, hitTest, message);
}

BOOL CKTDialogBar::OnToolTipText(UINT, NMHDR* notification, LRESULT* result)
{
    if (m_impl.HandleInfoTipNeedText(notification)) {
        *result = 0;
        return TRUE;
    }
    // FALSE lets the message map go on looking for another handler of the tooltip text.
    return FALSE;
}

BOOL CKTDialogBar::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_SYSKEYDOWN) {
        // A system key tells the controls only once the bar was shown.
        if (m_impl.m_bShownOnce) m_impl.BroadcastToChildren(1, 0);
    } else if (m_impl.FilterMessage(msg)) {
        return TRUE;
    }
    return CKTDockingControlBar::PreTranslateMessage(msg);
}

void CKTDialogBar::ShowBar(BOOL show, BOOL delay, BOOL activate)
{
    // Before the window exists there are no children to tell, so the flag stays clear and a later
    // call does it.
    if (!m_impl.m_bShownOnce && GetSafeHwnd() != nullptr) {
        m_impl.BroadcastToChildren(0, 0);
        // A bar has no modal loop to mark it shown: its first show does.
        m_impl.m_bShownOnce = TRUE;
    }
    CKTDockingControlBar::ShowBar(show, delay, activate);
}

// ---- DPI, look and destruction ------------------------------------------------------------------

LRESULT CKTDialogBar::OnDpiChangedBeforeParent(WPARAM, LPARAM)
{
    // Scrolls back to the origin so the children are rescaled from unscrolled places; otherwise
    // the old offset would be mixed into their new positions.
    ScrollContent(CSize(-m_ptScroll.x, -m_ptScroll.y));
    return Default();
}

LRESULT CKTDialogBar::OnDpiChangedAfterParent(WPARAM wParam, LPARAM lParam)
{
    // The content size must be in the new DPI before RecalcScroll, further down, compares it with
    // the client area.
    if (m_bScrollingEnabled && m_impl.m_sizeMinTrack != CSize(0, 0)) m_sizeContent = m_impl.GetMinTrackSize();
    const LRESULT result = CKTDockingControlBar::OnDpiChangedAfterParent(wParam, lParam);
    m_impl.HandleDpiChange(globalData.GetWindowDpi(GetSafeHwnd()));
    UpdateRebarBand();
    LayoutScrollButtons();
    RecalcScroll();
    SetWindowPos(nullptr, 0, 0, 0, 0, kDialogBarFrameChanged);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
    return result;
}

void CKTDialogBar::UpdateRebarBand()
{
    CWnd* parent = GetParent();
    if (parent == nullptr || !parent->IsKindOf(RUNTIME_CLASS(CKTReBar))) return;
    // The band is found by the bar's control id, so the band must have been added with that same
    // id; a negative index means it was not.
    const int index = static_cast<int>(parent->SendMessage(RB_IDTOINDEX, static_cast<WPARAM>(GetDlgCtrlID())));
    if (index < 0) return;
    const CSize minimum = m_impl.GetMinTrackSize();
    REBARBANDINFOA band{};
    band.cbSize = sizeof band;
    // The mask limits the change to the child sizes and leaves the band's other settings alone.
    band.fMask = RBBIM_CHILDSIZE;
    // The fields are unsigned, so a negative minimum would turn into a huge one; it is raised to 0
    // first.
    band.cxMinChild = static_cast<UINT>(std::max(0, static_cast<int>(minimum.cx)));
    band.cyMinChild = static_cast<UINT>(std::max(0, static_cast<int>(minimum.cy)));
    parent->SendMessage(RB_SETBANDINFOA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&band));
}

LRESULT CKTDialogBar::OnChangeVisualManager(WPARAM wParam, LPARAM lParam)
{
    if (m_impl.m_bThemedControls) m_impl.ApplyNonClientLook();
    return CKTDockingControlBar::OnChangeVisualManager(wParam, lParam);
}

LRESULT CKTDialogBar::OnUpdateToolTips(WPARAM wParam, LPARAM lParam)
{
    // The lowest bit of wParam asks for the info tips to be made again.
    if ((wParam & 1) != 0) m_impl.CreateInfoTips();
    // The caption buttons' tooltips are the pane's own.
    return CKTDockingControlBar::OnUpdateTooltips(wParam, lParam);
}

// The dialog keeps its font as any dialog does.
LRESULT CKTDialogBar::OnSetFont(WPARAM, LPARAM) { return Default(); }

LRESULT CKTDialogBar::OnGetFont(WPARAM, LPARAM) { return Default(); }

void CKTDialogBar::OnDestroy()
{
    // Done first, while the child windows and the base class's state still exist.
    m_impl.HandleDestroy();
    CKTDockingControlBar::OnDestroy();
}
