/*
 * Runs a tip in a layered popup window, driven by the owner's relayed messages and by timers. A
 * mouse move looks up the tool under the cursor; ArmTool stores it as pending and starts the show
 * delay, after which ShowStep places and draws the tip. The state goes from hidden through
 * appearing, shown and disappearing back to hidden, and a tool armed while the old tip is still
 * fading waits for FinishHiding. The pending tool is the next to show, while the displayed tool
 * decides how mouse moves and fades behave. Create has to succeed first, since relayed messages
 * are ignored without a window.
 */
#include "controls/html/HtmlToolTip.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "platform/afxframe/CScrollView.h"
#include "platform/res/Resource.h"
#include "toolkit/toolbars/KTToolBar.h"

namespace {

constexpr char kClassName[] = "CHtmlToolTip";
constexpr UINT kAnimationPeriod = 100;
constexpr BYTE kFadeStep = 20;
constexpr size_t kDebugValueLimit = 25;
// A longer value keeps 21 bytes, and the four of " ..." bring it back to exactly the limit of 25.
constexpr size_t kDebugValueKept = 21;

bool IsEmptyRect(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The right and bottom edges are outside, so a point on the border of two adjoining tools belongs
// to just one of them.
bool RectHolds(const RECT& r, POINT p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// The format must take exactly one long, such as %ld or %08lX. Results over 63 characters are cut.
std::string Format(const char* format, long value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

}  // namespace

CHtmlToolTip::CHtmlToolTip() : m_drawer(new CHtmlDrawer)
{
    m_defaultBegin = m_defaultMiddle = m_defaultEnd = ::GetSysColor(COLOR_INFOBK);
    // Owned for the whole life of the object and deleted in the destructor, apart from
    // FreeGdiObjects, which also runs for each new tip.
    m_borderBrush = ::CreateSolidBrush(::GetSysColor(COLOR_INFOTEXT));
    EnsureWindowClass();
}

CHtmlToolTip::~CHtmlToolTip()
{
    FreeGdiObjects();
    if (m_borderBrush != nullptr)
        ::DeleteObject(m_borderBrush);
    delete m_drawer;
}

void CHtmlToolTip::EnsureWindowClass()
{
    WNDCLASSA info{};
    HINSTANCE instance = AfxGetInstanceHandle();
    // Several tips share one registration, so a class that already exists is left as it is.
    if (::GetClassInfoA(instance, kClassName, &info))
        return;
    info.style = CS_SAVEBITS;
    info.lpfnWndProc = ::DefWindowProcA;
    info.hInstance = instance;
    info.lpszClassName = kClassName;
    ::RegisterClassA(&info);
}

BOOL CHtmlToolTip::Create(CWnd* parent)
{
    m_owner = parent != nullptr ? parent->GetSafeHwnd() : nullptr;
    // Layered: every frame is handed over whole with its own alpha.
    if (!CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_LAYERED, kClassName, nullptr, WS_POPUP, 0, 0, 0, 0,
                  m_owner, nullptr))
        return FALSE;
    m_cornerWidth = m_cornerHeight = 16;
    m_marginX = m_marginY = 12;
    m_tailWidth = 12;
    m_tailHeight = 16;
    m_tailOffset = 16;
    // Gives the drawer this window to notify; WindowProc answers the message by drawing the tip
    // again.
    m_drawer->m_hotLinkTarget = CHtmlNotify{m_hWnd, UM_TIP_REPAINT, 0};
    KillTimer(kAnimationTimer);
    // This timer runs as long as the window does. AnimationStep ignores its ticks unless a tip is
    // fully shown.
    SetTimer(kAnimationTimer, kAnimationPeriod, nullptr);
    return TRUE;
}

BOOL CHtmlToolTip::DestroyWindow()
{
    // Hiding comes first because it stops the show, fade and auto-hide timers, which needs the
    // window to exist still.
    HideNow();
    if (m_hWnd != nullptr)
        KillTimer(kAnimationTimer);
    return CWnd::DestroyWindow();
}

BOOL CHtmlToolTip::PreTranslateMessage(MSG* msg)
{
    HandleOwnerMessage(*msg);
    return CWnd::PreTranslateMessage(msg);
}

void CHtmlToolTip::AddTool(CWnd* window, const ToolInfo& tool)
{
    HWND key = window != nullptr ? window->GetSafeHwnd() : nullptr;
    std::vector<ToolInfo>& tools = m_tools[key];
    for (ToolInfo& existing : tools) {
        // Within one window the rectangle identifies a tool, so adding one with the same rectangle
        // replaces the text and settings of the first instead of leaving two candidates.
        if (SameRect(existing.rect, tool.rect)) {
            existing = tool;
            return;
        }
    }
    tools.push_back(tool);
}

void CHtmlToolTip::AttachToWindow(CWnd* window)
{
    ToolInfo tool;
    tool.text = "Some Tooltip!";
    AddTool(window, tool);
}

// ---- Relaying ----

void CHtmlToolTip::HandleOwnerMessage(const MSG& msg)
{
    if (m_hWnd == nullptr)
        return;
    switch (msg.message) {
    case WM_NCLBUTTONDOWN: case WM_NCLBUTTONDBLCLK: case WM_NCRBUTTONDOWN: case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN: case WM_NCMBUTTONDBLCLK: case WM_KEYDOWN: case WM_SYSKEYDOWN: case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK: case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: case WM_MOUSEWHEEL:
        HideNow();
        break;
    case WM_LBUTTONDOWN:
        // The link is looked up before hiding, because ClickLink accepts a click only while the
        // tip is visible under the cursor.
        ClickLink(msg);
        HideNow();
        break;
    case WM_MOUSEMOVE:
        OnMouseMove(msg);
        break;
    default:
        break;
    }
}

bool CHtmlToolTip::IsTipUnderCursor(POINT screen) const
{
    return ::IsWindowVisible(m_hWnd) && ::WindowFromPoint(screen) == m_hWnd;
}

void CHtmlToolTip::OnMouseMove(const MSG& msg)
{
    // The message's own position, in screen coordinates.
    POINT screen{static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
    if (msg.hwnd != nullptr)
        ::ClientToScreen(msg.hwnd, &screen);
    // Windows can send a mouse move without any movement, for instance when a window appears under
    // the cursor. Without this test, showing the tip could itself trigger hiding it.
    if (m_hasLastPosition && screen.x == m_lastPosition.x && screen.y == m_lastPosition.y)
        return;
    m_lastPosition = screen;
    m_hasLastPosition = true;
    POINT p = screen;
    ::ScreenToClient(m_owner, &p);

    // In debug mode each real move arms a newly built description of the window under the cursor,
    // and the registered tools are not consulted for display.
    if (m_debug) {
        ToolInfo tool;
        tool.text = BuildDebugInfo(p);
        m_displayedWindow = nullptr;
        ArmTool(m_hWnd, tool);
        return;
    }
    const UINT shown = m_displayedTool.behaviour;
    // A following tip is placed at the cursor and may lie under it, so it is left out here and
    // goes on to the normal lookup.
    if (IsTipUnderCursor(screen) && !(shown & kBehaviourFollow)) {
        if (shown & kBehaviourStayOverTip)
            RestartAutoHide(shown);
        else
            StartHide();
        return;
    }
    ToolInfo tool;
    HWND window = FindToolbarButton(screen, tool);
    if (window == nullptr)
        window = FindToolWindow(p, tool);
    if (window == nullptr) {
        // Forgetting the displayed tool makes a return to the same tool count as new, so its tip
        // is armed again.
        m_displayedWindow = nullptr;
        m_displayedTool.rect = RECT{};
        KillTimer(kShowTimer);
        StartHide();
        return;
    }
    // The rectangle is compared as well because several tools, such as the buttons of a toolbar,
    // can share one window.
    if (window != m_displayedWindow || !SameRect(tool.rect, m_displayedTool.rect)) {
        ArmTool(window, tool);
        return;
    }
    // Still over the displayed tool: follow is tried before keep, and keep before rearm. With none
    // of these flags the tip hides on the next move and stays hidden until the cursor has left the
    // tool.
    if (shown & kBehaviourFollow) {
        RestartAutoHide(shown);
        ::SetWindowPos(m_hWnd, nullptr, screen.x, screen.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_windowOrigin = screen;
    } else if (shown & kBehaviourKeep) {
        RestartAutoHide(shown);
    } else if (!(shown & kBehaviourRearm)) {
        StartHide();
    } else {
        ArmTool(window, tool);
    }
}

// ---- Finding tools ----

HWND CHtmlToolTip::FindToolWindow(POINT point, ToolInfo& tool) const
{
    POINT screen = point;
    ::ClientToScreen(m_owner, &screen);
    HWND under = ::WindowFromPoint(screen);
    if (under == nullptr)
        return nullptr;
    HWND parent = ::GetParent(under);
    if (parent == nullptr)
        return nullptr;
    HWND candidate = nullptr;
    char className[9] = {};
    ::GetClassNameA(parent, className, sizeof className);
    // The cursor may be over the edit field inside a drop-down combo box, while the tool is
    // registered for the box itself. The buffer holds eight characters and the terminator, just
    // enough for "combobox"; longer class names are cut before the comparison.
    if ((::GetWindowLongA(parent, GWL_STYLE) & 0x0F) == CBS_DROPDOWN && strcasecmp(className, "combobox") == 0) {
        candidate = parent;
    } else {
        POINT local = screen;
        ::ScreenToClient(under, &local);
        // Gives back the window itself when no visible child lies at the point. A disabled child
        // can be found too, and is then rejected instead of showing the tip of the window behind
        // it.
        candidate = ::ChildWindowFromPointEx(under, local, CWP_SKIPINVISIBLE);
    }
    if (candidate == nullptr || !::IsWindowEnabled(candidate))
        return nullptr;
    return FindTool(candidate, point, tool) ? candidate : nullptr;
}

HWND CHtmlToolTip::FindToolbarButton(POINT screen, ToolInfo& tool) const
{
    if (m_toolbars.empty())
        return nullptr;
    HWND under = ::WindowFromPoint(screen);
    if (under == nullptr || std::find(m_toolbars.begin(), m_toolbars.end(), under) == m_toolbars.end())
        return nullptr;
    auto* bar = dynamic_cast<CKTToolBar*>(CWnd::FromHandlePermanent(under));
    if (bar == nullptr)
        return nullptr;
    POINT local = screen;
    ::ScreenToClient(under, &local);
    for (int index = 0; index < bar->GetCount(); ++index) {
        RECT item{};
        bar->GetItemRect(index, &item);
        if (!::PtInRect(&item, local))
            continue;
        tool = ToolInfo{};
        tool.id = bar->GetItemID(index);
        // Taking the button's rectangle as the tool's makes a move to the neighbouring button
        // count as a new tool in OnMouseMove.
        tool.rect = item;
        tool.text = m_drawer->GetStringResourcePart(tool.id);
        return under;
    }
    return nullptr;
}

bool CHtmlToolTip::FindTool(HWND window, POINT point, ToolInfo& tool) const
{
    auto entry = m_tools.find(window);
    if (entry == m_tools.end() || entry->second.empty())
        return false;
    const std::vector<ToolInfo>& tools = entry->second;
    // A sole tool with an empty rectangle covers the whole window. Next to other tools it would
    // not match, since RectHolds is false for every point of an empty rectangle.
    if (tools.size() == 1 && IsEmptyRect(tools.front().rect)) {
        tool = tools.front();
        return true;
    }
    POINT local = point;
    ::ClientToScreen(m_owner, &local);
    ::ScreenToClient(window, &local);
    // Tools of a scroll view are placed in scrolled content, not in the visible part: a cursor at
    // (10, 20) with the view scrolled down by 300 is tested as (10, 320).
    if (auto* view = dynamic_cast<CScrollView*>(CWnd::FromHandlePermanent(window))) {
        const CPoint scroll = view->GetDeviceScrollPosition();
        local.x += scroll.x;
        local.y += scroll.y;
    }
    for (const ToolInfo& candidate : tools) {
        // The output is overwritten even when nothing matches, so callers may use it only after a
        // true result.
        tool = candidate;
        if (RectHolds(candidate.rect, local))
            return true;
    }
    return false;
}

// ---- Arming, timers and states ----

void CHtmlToolTip::ArmTool(HWND window, const ToolInfo& tool)
{
    // Cleared before StartHide, which without a fade-out runs through to FinishHiding at once and
    // would otherwise start the tool queued earlier.
    m_queued = false;
    if (m_state == kAppearing || m_state == kShown)
        StartHide();
    m_pendingWindow = window;
    m_pendingTool = tool;
    // The old tip is still fading out. FinishHiding starts the new one when the window is hidden,
    // so the two do not overlap.
    if (m_state != kHidden) {
        m_queued = true;
        m_queuedDelay = m_initialDelay != 0;
        return;
    }
    SetTimerOrStep(kShowTimer, m_initialDelay);
}

// A zero period runs the step before this returns, so the state may already have changed when the
// caller goes on.
void CHtmlToolTip::SetTimerOrStep(UINT_PTR id, UINT period)
{
    if (period != 0)
        SetTimer(id, period, nullptr);
    else
        OnTimer(id);
}

void CHtmlToolTip::RestartAutoHide(UINT behaviour)
{
    // Setting a timer that is already running starts its countdown afresh, which is how mouse
    // moves keep a tip open. A zero delay leaves the tip up until something else hides it.
    if (m_autoHideDelay != 0 && !(behaviour & kBehaviourNoAutoHide))
        SetTimer(kAutoHideTimer, m_autoHideDelay, nullptr);
}

void CHtmlToolTip::OnTimer(UINT_PTR id)
{
    switch (id) {
    case kShowTimer: ShowStep(); break;
    case kAutoHideTimer: AutoHideStep(); break;
    case kFadeInTimer: FadeInStep(); break;
    case kFadeOutTimer: FadeOutStep(); break;
    case kAnimationTimer: AnimationStep(); break;
    default: Default(); break;
    }
}

void CHtmlToolTip::ShowStep()
{
    KillTimer(kShowTimer);
    POINT cursor{};
    ::GetCursorPos(&cursor);
    // The cursor may have gone on to a window whose moves are not relayed here. A tip for the last
    // known position would then appear in the wrong place.
    if (cursor.x != m_lastPosition.x || cursor.y != m_lastPosition.y) {
        StartHide();
        return;
    }
    if (m_state != kHidden)
        return;
    m_state = kAppearing;
    ShowTip(m_lastPosition);
    if (m_fadeIn == 1 && m_fadeInPeriod != 0) {
        SetTimer(kFadeInTimer, m_fadeInPeriod, nullptr);
        return;
    }
    m_state = kShown;
    RestartAutoHide(m_displayedTool.behaviour);
}

void CHtmlToolTip::AutoHideStep()
{
    KillTimer(kShowTimer);
    KillTimer(kFadeInTimer);
    KillTimer(kAutoHideTimer);
    // A repeated request must not restart a fade that is already under way.
    if (m_state == kDisappearing)
        return;
    m_state = kDisappearing;
    if (m_fadeOut == 1 && m_fadeOutPeriod != 0) {
        SetTimer(kFadeOutTimer, m_fadeOutPeriod, nullptr);
        return;
    }
    // Full transparency sends FadeOutStep straight to FinishHiding, so both ways of hiding share
    // one ending.
    m_currentTransparency = 100;
    FadeOutStep();
}

void CHtmlToolTip::FadeInStep()
{
    // Transparency runs from 100, invisible, down to the tool's own level; the test keeps the
    // unsigned byte from wrapping below 0. For a tool at 30 the frames are 80, 60, 40 and then 30,
    // because 20 would overshoot.
    m_currentTransparency = m_currentTransparency <= kFadeStep ? 0 : BYTE(m_currentTransparency - kFadeStep);
    if (m_currentTransparency <= m_displayedTool.transparency) {
        m_currentTransparency = m_displayedTool.transparency;
        KillTimer(kFadeInTimer);
        m_state = kShown;
        RestartAutoHide(m_displayedTool.behaviour);
    }
    DrawTip(m_currentTransparency);
}

void CHtmlToolTip::FadeOutStep()
{
    // From 0, four ticks draw 20, 40, 60 and 80, and the fifth hides the window.
    if (m_currentTransparency >= 100 - kFadeStep) {
        m_currentTransparency = 100;
        FinishHiding();
        return;
    }
    m_currentTransparency = BYTE(m_currentTransparency + kFadeStep);
    DrawTip(m_currentTransparency);
}

void CHtmlToolTip::FinishHiding()
{
    KillTimer(kFadeOutTimer);
    if (m_displayedTool.behaviour & kBehaviourRearm)
        ClearDisplayed();
    ShowWindow(SW_HIDE);
    // Has to be set before the queued tool is started: with no delay ShowStep runs inside this
    // call, and it returns unless the state is hidden.
    m_state = kHidden;
    if (!m_queued)
        return;
    m_queued = false;
    SetTimerOrStep(kShowTimer, m_queuedDelay ? m_initialDelay : 0);
}

void CHtmlToolTip::AnimationStep()
{
    if (!IsWindowVisible() || m_state != kShown)
        return;
    if (m_drawer->AdvanceAnimations())
        DrawTip(m_currentTransparency);
}

void CHtmlToolTip::ClearDisplayed()
{
    m_displayedWindow = nullptr;
    m_displayedTool.rect = RECT{};
}

void CHtmlToolTip::StartHide()
{
    // A tip that is hidden or already disappearing is left alone, so this can be called on every
    // mouse move.
    if (m_state == kAppearing)
        KillTimer(kFadeInTimer);
    else if (m_state != kShown)
        return;
    AutoHideStep();
}

void CHtmlToolTip::HideNow()
{
    // Skips the fade and FinishHiding, so a dismissal by key or click takes effect at once and
    // does not bring up a queued tool.
    m_state = kHidden;
    if (m_hWnd == nullptr)
        return;
    KillTimer(kShowTimer);
    KillTimer(kAutoHideTimer);
    KillTimer(kFadeInTimer);
    KillTimer(kFadeOutTimer);
    if (!IsWindowVisible())
        return;
    if (m_displayedTool.behaviour & kBehaviourRearm)
        ClearDisplayed();
    ShowWindow(SW_HIDE);
}

// ---- Showing ----

void CHtmlToolTip::ApplyDefaults(ToolInfo& tool) const
{
    // A mask bit says that the tool sets this group of fields itself; groups without their bit
    // take the values common to all tools of this tip.
    if (!(tool.mask & kMaskStyles))
        tool.styles = m_defaultStyles;
    if (!(tool.mask & kMaskEffect)) {
        tool.effect = m_defaultEffect;
        tool.granularity = m_defaultGranularity;
    }
    if (!(tool.mask & kMaskColors)) {
        tool.beginColor = m_defaultBegin;
        tool.middleColor = m_defaultMiddle;
        tool.endColor = m_defaultEnd;
    }
    if (!(tool.mask & kMaskDirection))
        tool.direction = m_defaultDirection;
    if (!(tool.mask & kMaskBehaviour))
        tool.behaviour = m_defaultBehaviour;
    if (!(tool.mask & kMaskTransparency))
        tool.transparency = m_defaultTransparency;
}

void CHtmlToolTip::ShowTip(POINT cursor)
{
    // Defaults are filled in before the notification, so the receiver sees the final values. It
    // gets pointers to the pending tool and to the cursor position, and what it changes there is
    // used for the rest of this call.
    ApplyDefaults(m_pendingTool);
    if (m_notify != nullptr) {
        NMTIPDISPLAY display{};
        display.hdr.hwndFrom = m_hWnd;
        display.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
        display.hdr.code = TIPN_DISPLAY;
        display.window = m_pendingWindow;
        display.cursor = &cursor;
        display.tool = &m_pendingTool;
        ::SendMessageA(m_notify, WM_NOTIFY, display.hdr.idFrom, reinterpret_cast<LPARAM>(&display));
    }
    // The displayed tool is the one the frames are drawn for.
    m_displayedWindow = m_pendingWindow;
    m_displayedTool = m_pendingTool;
    if (m_pendingTool.text.empty())
        return;
    SIZE size{};
    // Measured on the same kind of DC as the frames are drawn on, so both passes see one font size.
    HDC dc = ::CreateCompatibleDC(nullptr);
    m_drawer->PrepareOutput(dc, m_pendingTool.text, &size);
    ::DeleteDC(dc);
    // Text of 100 x 20 with margins of 12 lies at (12, 12)-(112, 32) in a body of 124 x 44.
    m_textRect = RECT{m_marginX, m_marginY, m_marginX + size.cx, m_marginY + size.cy};
    m_bodyRect = RECT{0, 0, size.cx + 2 * m_marginX, size.cy + 2 * m_marginY};
    m_finalDirection = ComputePlacement(m_pendingTool.direction, cursor, m_bodyRect, m_windowRect, m_textRect, m_anchor);
    FreeGdiObjects();
    m_balloon = CreateBalloonRegion(m_finalDirection, m_anchor.x, m_anchor.y, m_windowRect.right, m_windowRect.bottom);
    PaintBackground();
    // The same condition as in ShowStep: the first frame is invisible only if the fade-in timer is
    // going to reveal it.
    m_currentTransparency = (m_fadeIn == 1 && m_fadeInPeriod != 0) ? 100 : m_pendingTool.transparency;
    // SetWindowRgn hands the region over to the system, so the window gets a copy and m_balloon
    // remains ours for drawing.
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    ::CombineRgn(region, m_balloon, nullptr, RGN_COPY);
    if (m_shadowDx != 0 || m_shadowDy != 0) {
        HRGN shadow = ::CreateRectRgn(0, 0, 0, 0);
        ::CombineRgn(shadow, m_balloon, nullptr, RGN_COPY);
        ::OffsetRgn(shadow, m_shadowDx, m_shadowDy);
        ::CombineRgn(region, region, shadow, RGN_OR);
        ::DeleteObject(shadow);
        // The window grows by the offset to make room for the shadow: 124 wide with an offset of 4
        // becomes 128.
        m_windowRect.right += m_shadowDx;
        m_windowRect.bottom += m_shadowDy;
    }
    ::SetWindowRgn(m_hWnd, region, FALSE);
    // The anchor is the point of the window that lands on the cursor: cursor (300, 200) and anchor
    // (16, 60) give the origin (284, 140).
    m_windowOrigin = POINT{cursor.x - m_anchor.x, cursor.y - m_anchor.y};
    ::SetWindowPos(m_hWnd, HWND_TOP, m_windowOrigin.x, m_windowOrigin.y, m_windowRect.right, m_windowRect.bottom,
                   SWP_NOACTIVATE | SWP_SHOWWINDOW);
    DrawTip(m_currentTransparency);
}

// ---- Messages of the tip window ----

LRESULT CHtmlToolTip::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // BeginPaint and EndPaint only mark the window as valid, without which Windows would keep
    // sending this message. The picture itself comes from DrawTip.
    case WM_PAINT: {
        PAINTSTRUCT paint;
        ::BeginPaint(m_hWnd, &paint);
        ::EndPaint(m_hWnd, &paint);
        m_displayedWindow = m_pendingWindow;
        m_displayedTool = m_pendingTool;
        DrawTip(m_currentTransparency);
        return 0;
    }
    case WM_TIMER:
        OnTimer(static_cast<UINT_PTR>(wParam));
        return 0;
    case WM_SETCURSOR:
        return OnSetCursor();
    case WM_ACTIVATEAPP: {
        const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        // The window is topmost and would otherwise stay above the application being switched to.
        if (!wParam)
            HideNow();
        return result;
    }
    case UM_TIP_REPAINT:
        DrawTip(0);
        return 1;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

BOOL CHtmlToolTip::OnSetCursor()
{
    POINT point{};
    ::GetCursorPos(&point);
    ::ScreenToClient(m_hWnd, &point);
    if (!m_drawer->OnSetCursor(point))
        ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
    // Tells Windows that the cursor has been chosen, so no default handling replaces it.
    return TRUE;
}

void CHtmlToolTip::ClickLink(const MSG& msg)
{
    // The casts keep the sign, which matters on monitors left of or above the primary one: 0xFFFF
    // is -1, not 65535. Without a window the position is taken as screen coordinates already.
    POINT screen{static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
    if (msg.hwnd != nullptr)
        ::ClientToScreen(msg.hwnd, &screen);
    if (!IsTipUnderCursor(screen))
        return;
    POINT local = screen;
    ::ScreenToClient(m_hWnd, &local);
    const int area = m_drawer->GetHotAreaAt(local);
    if (area >= 0)
        m_drawer->ActivateLink(area);
}

// ---- Debug description ----

std::string CHtmlToolTip::EscapeDebugValue(const std::string& value)
{
    std::string escaped = value;
    // The value ends up in tip markup, where a "<" in a window title would be read as the start of
    // a tag.
    for (char& c : escaped)
        if (c == '<')
            c = '?';
    if (escaped.size() > kDebugValueLimit)
        escaped = escaped.substr(0, kDebugValueKept) + " ...";
    return escaped;
}

std::string CHtmlToolTip::DebugInfoRow(const std::string& label, const std::string& value)
{
    // Both strings enter the markup unchanged, so text taken from other windows has to go through
    // EscapeDebugValue first.
    return "<tr><td width=70 bgcolor=buttonface>" + label + "</td><td width=130 bgcolor=window>" + value +
           "</td></tr>";
}

std::string CHtmlToolTip::BuildDebugInfo(POINT point) const
{
    POINT screen = point;
    ::ClientToScreen(m_owner, &screen);
    // Searches as FindToolWindow does, but also accepts disabled windows and those without a tool,
    // so that they can be described too.
    HWND window = nullptr;
    if (HWND under = ::WindowFromPoint(screen); under != nullptr && ::GetParent(under) != nullptr) {
        HWND parent = ::GetParent(under);
        char className[9] = {};
        ::GetClassNameA(parent, className, sizeof className);
        if ((::GetWindowLongA(parent, GWL_STYLE) & 0x0F) == CBS_DROPDOWN && strcasecmp(className, "combobox") == 0) {
            window = parent;
        } else {
            POINT local = screen;
            ::ScreenToClient(under, &local);
            window = ::ChildWindowFromPointEx(under, local, CWP_SKIPINVISIBLE);
        }
    }
    HWND owner = window != nullptr ? ::GetParent(window) : nullptr;
    auto className = [](HWND w) {
        char name[128] = {};
        if (w != nullptr)
            ::GetClassNameA(w, name, sizeof name);
        return w != nullptr ? EscapeDebugValue(name) : std::string("N/A");
    };
    auto title = [](HWND w) {
        char text[128] = {};
        if (w != nullptr)
            ::GetWindowTextA(w, text, sizeof text);
        return w != nullptr ? EscapeDebugValue(text) : std::string("N/A");
    };
    // Only the low 32 bits are printed, which are the significant ones of a window handle even in
    // 64-bit programs.
    auto handle = [](HWND w) { return Format("0x%08lX", static_cast<long>(reinterpret_cast<uintptr_t>(w) & 0xFFFFFFFFu)); };
    RECT rect{};
    if (window != nullptr)
        ::GetWindowRect(window, &rect);
    ToolInfo found;
    char rectText[96];
    std::snprintf(rectText, sizeof rectText, "(%d, %d)-(%d, %d)", int(rect.left), int(rect.top), int(rect.right),
                  int(rect.bottom));
    std::string text = "<table><tr><td><font color=darkblue>Window</font><table border=1>";
    text += DebugInfoRow("Class name", className(window));
    text += DebugInfoRow("Title", title(window));
    text += DebugInfoRow("Handle", handle(window));
    text += DebugInfoRow("Control ID", Format("%ld", window != nullptr ? long(::GetDlgCtrlID(window)) : 0L));
    text += DebugInfoRow("Styles", Format("0x%08lX", window != nullptr ? long(::GetWindowLongA(window, GWL_STYLE) & 0xFFFFFFFF) : 0L));
    text += DebugInfoRow("RECT", rectText);
    text += DebugInfoRow("Width", Format("%ld", long(rect.right - rect.left)));
    text += DebugInfoRow("Height", Format("%ld", long(rect.bottom - rect.top)));
    // Runs the real lookup, so the answer also reflects its tests for a disabled window and for
    // tool rectangles; the tool found is not used.
    text += DebugInfoRow("Has Tooltip", FindToolWindow(point, found) != nullptr ? "Yes" : "No");
    text += "</table></td><td><font color=darkblue>Window Owner</font><table border=1>";
    text += DebugInfoRow("Class name", className(owner));
    text += DebugInfoRow("Title", title(owner));
    text += DebugInfoRow("Handle", handle(owner));
    text += "</table><br><font color=darkblue>Mouse Cursor</font><table border=1>";
    text += DebugInfoRow("X", Format("%ld", long(point.x)));
    text += DebugInfoRow("Y", Format("%ld", long(point.y)));
    text += "</table></td></tr></table>";
    return text;
}
