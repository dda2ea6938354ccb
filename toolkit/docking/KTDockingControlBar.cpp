/*
 * Gives a dockable bar a caption in its non-client area and moves the bar between docked,
 * floating, auto-hidden and tabbed placement. A frame change runs OnNcCalcSize, which places the
 * buttons and cuts the caption and scroll bands out of the client area; painting and hit testing
 * then use the button rectangles it left. The mouse handlers share m_nHotButton and
 * m_nPressedButton: tracking sets the first, a press copies it to the second, and a caption button
 * acts on release if the two still agree. A docked pane belongs to a slider, kept as a window
 * handle, and showing, hiding, docking and destroying the pane must keep that slider informed.
 */
#include "toolkit/docking/KTDockingControlBar.h"

#include "toolkit/docking/KTSlider.h"

#include <algorithm>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxgdi/Dc.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalDataDpi.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/docking/KTBaseTabWnd.h"
#include "toolkit/docking/KTBarAsTab.h"
#include "toolkit/docking/KTBaseTabbedBar.h"
#include "toolkit/docking/KTAutoHideToolBar.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTDockManagerLookup.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/docking/KTMultiMiniFrameWnd.h"
#include "toolkit/docking/KTTabbedControlBar.h"
#include "toolkit/frames/KTTopLevelFrame.h"
#include "toolkit/frames/mdi/KTMDIChildWnd.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/panes/KTOutlookBar.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTPopupMenu.h"

KTRegisteredMessage VIVI_ON_PRESS_CLOSE_BUTTON{"VIVI_ON_PRESS_CLOSE_BUTTON"};
KTRegisteredMessage VIVI_ON_CONTROLBAR_DPI_CHANGED{"VIVI_ON_CONTROLBAR_DPI_CHANGED"};
// Registered before main, so that message maps that read the ids meet them.
namespace {
// Definitions in one source file are initialised in order, so both message objects above are built
// before this call uses them. The bool exists to make the call run.
const bool g_paneMessagesRegistered = KTRegisteredMessage::RegisterAll(
    {&VIVI_ON_PRESS_CLOSE_BUTTON, &VIVI_ON_CONTROLBAR_DPI_CHANGED});
// A tabbed document closes its document window to hide (the pane goes back
// hidden to its dock site) and shows in a document window of its own.
void ShowTabbedDocument(CKTDockingControlBar& pane, BOOL show)
{
    // The cast gives null when the pane does not stand directly in a document window; hiding then
    // does nothing, and showing makes a new document window.
    auto* child = dynamic_cast<CKTMDIChildWnd*>(pane.GetParent());
    if (!show) {
        if (child != nullptr) child->SendMessage(WM_CLOSE);
        return;
    }
    // Without this test, showing a document that is already visible would ask the frame for
    // another window around the same pane.
    if (child != nullptr && child->IsWindowVisible() && pane.IsWindowVisible()) return;
    if (auto* frame = dynamic_cast<CKTMDIFrameWnd*>(pane.GetDockSite())) frame->CreateTabbedDocument(&pane);
    pane.ShowWindow(SW_SHOW);
}

// A pane that goes gives back its hold on the group it last stood in: a
// group left holding nothing and named by no other record lets its slider
// go rather than stay listed, hidden, until the frame goes.
void LeaveRecentGroup(CKTDockingControlBar& pane)
{
    CKTRecentDockInfo& record = pane.RecentDockInfo();
    CKTSlider* recent = record.GetRecentDefaultSlider();
    // The handle is read while the slider is known to exist. After ClearContainers the pointer may
    // dangle, so the slider is looked up again from its handle and the old pointer is not used.
    const HWND recentWindow = recent != nullptr ? recent->GetSafeHwnd() : nullptr;
    record.m_hRecentDefaultSlider = nullptr;
    // Giving the references back may already let the slider go.
    record.Record(TRUE).ClearContainers();
    if (recentWindow == nullptr || !::IsWindow(recentWindow)) return;
    if (auto* slider = dynamic_cast<CKTSlider*>(CWnd::FromHandlePermanent(recentWindow)))
        slider->ReleaseEmptyContainer();
}

}  // namespace

// Both switches are shared by all panes. This one hides the pin and close buttons of a pane that
// cannot auto-hide or be closed; the next one lets the menu button appear.
BOOL CKTDockingControlBar::s_hideButtonsByCapability = TRUE;
BOOL CKTDockingControlBar::s_positionMenuEnabled = FALSE;

namespace {

constexpr int kCaptionVerticalMargin = 2;
constexpr int kCaptionHorizontalMargin = 2;
// Moves and sizes nothing, but SWP_FRAMECHANGED makes Windows send WM_NCCALCSIZE, which is how the
// caption layout is run again on demand.
constexpr UINT kFrameChanged = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
// Posted after a size change moved the scroll buttons: the frame is redrawn.
constexpr UINT kRedrawFrameMessage = 0x7E9;

}  // namespace

IMPLEMENT_DYNCREATE(CKTDockingControlBar, CKTControlBar)

BEGIN_MESSAGE_MAP(CKTDockingControlBar, CKTControlBar)
    ON_WM_CREATE()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_NCHITTEST()
    ON_WM_NCMOUSEMOVE()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_NCLBUTTONDBLCLK()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_CAPTURECHANGED()
    ON_WM_CANCELMODE()
    ON_WM_CHAR()
    ON_WM_PAINT()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_MESSAGE(WM_DPICHANGED_AFTERPARENT, OnDpiChangedAfterParent)
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_WM_MOUSEWHEEL()
    ON_MESSAGE(kRedrawFrameMessage, OnRedrawFrame)
    ON_WM_SETTINGCHANGE()
    ON_WM_SETFOCUS()
    ON_REGISTERED_MESSAGE(VIVI_CHANGEVISUALMANAGER, OnChangeVisualManager)
    ON_REGISTERED_MESSAGE(VIVI_UPDATETOOLTIPS, OnUpdateTooltips)
END_MESSAGE_MAP()

CKTDockingControlBar::CKTDockingControlBar() : m_pTabbedControlBarRTC(RUNTIME_CLASS(CKTTabbedControlBar))
{
    // The scroll buttons live as long as the object, whereas the caption buttons are made in
    // OnCreate and replaced if the window is created again.
    for (UINT hit : {kScrollUp, kScrollDown, kScrollLeft, kScrollRight})
        m_scrollButtons.push_back(new CKTDockingBarScrollButton(hit, this));
}

CKTDockingControlBar::~CKTDockingControlBar()
{
    DeleteCaptionButtons();
    for (CKTCaptionButton* button : m_scrollButtons) delete button;
    m_scrollButtons.clear();
    // A pane whose object goes before its window never sees WM_DESTROY.
    DestroyTooltip();
}

void CKTDockingControlBar::DeleteCaptionButtons()
{
    for (CKTCaptionButton* button : m_buttons) delete button;
    m_buttons.clear();
}

// ---- Creation --------------------------------------------------------------------------------

BOOL CKTDockingControlBar::CreatePaneSized(LPCSTR caption, CWnd* parent, CSize size, BOOL hasCaption, UINT id,
                                           DWORD style, DWORD tabbedStyle, DWORD controlBarStyle)
{
    return CreatePaneEx(0, caption, parent, CRect(0, 0, size.cx, size.cy), hasCaption, id, style, tabbedStyle,
                        controlBarStyle);
}

BOOL CKTDockingControlBar::CreatePane(LPCSTR caption, CWnd* parent, const RECT& rect, BOOL hasCaption, UINT id,
                                      DWORD style, DWORD tabbedStyle, DWORD controlBarStyle)
{
    return CreatePaneEx(0, caption, parent, rect, hasCaption, id, style, tabbedStyle, controlBarStyle);
}

// The other two create methods end here. The style bits that belong to the toolkit are taken out
// before the window is made, and the settings that need a window are applied after it.
BOOL CKTDockingControlBar::CreatePaneEx(DWORD exStyle, LPCSTR caption, CWnd* parent, const RECT& rect,
                                        BOOL hasCaption, UINT id, DWORD style, DWORD tabbedStyle,
                                        DWORD controlBarStyle)
{
    // The outlook style wins when both bits are set; with neither, the class chosen by the
    // constructor stays.
    if ((tabbedStyle & kOutlookTabbedStyle) != 0) m_pTabbedControlBarRTC = RUNTIME_CLASS(CKTOutlookBar);
    else if ((tabbedStyle & kPlainTabbedStyle) != 0) m_pTabbedControlBarRTC = RUNTIME_CLASS(CKTTabbedControlBar);
    // WS_CAPTION is read as a wish for the pane's own caption and then removed, since otherwise
    // Windows would add a system caption above the one painted here.
    if ((style & WS_CAPTION) != 0 || hasCaption) {
        m_bHasCaption = TRUE;
        hasCaption = TRUE;
        style &= ~WS_CAPTION;
    }
    // Panes of the multi-floating style float together in one frame.
    const BOOL floatMulti = (style & kBarFloatMulti) != 0;
    // The bit is kept out of the creation style and put into m_dwStyle once the bar exists,
    // together with the frame class that can hold several panes.
    style &= ~kBarFloatMulti;
    if (!CreateBarEx(exStyle, nullptr, style, rect, parent, id, controlBarStyle)) return FALSE;
    m_rectCreation = rect;
    SetBarAlignment(style & kBarAlignAny);
    if (floatMulti) {
        m_dwStyle |= kBarFloatMulti;
        m_pMiniFrameRTC = RUNTIME_CLASS(CKTMultiMiniFrameWnd);
    }
    EnableCaption(hasCaption);
    // EnableCaption has to come first, because GetCaptionHeight reads the height it stores. With a
    // minimum of 100 by 80 and a caption of 20, m_sizeMin becomes 100 by 100, and a creation
    // rectangle starting at (10, 10) ends at (110, 110).
    if (m_sizeMin.cx != 0 || m_sizeMin.cy != 0) {
        m_sizeMin.cy += GetCaptionHeight();
        m_rectCreation.right = m_rectCreation.left + m_sizeMin.cx;
        m_rectCreation.bottom = m_rectCreation.top + m_sizeMin.cy;
    }
    // The text is set after creation, so it passes through OnSetText, which also refreshes the
    // frame or the tab that shows it.
    if (caption != nullptr) SetWindowText(caption);
    return TRUE;
}

int CKTDockingControlBar::OnCreate(LPCREATESTRUCT cs)
{
    if (CKTControlBar::OnCreate(cs) == -1) return -1;
    CreateCaptionButtons();
    CreateTooltip();
    return 0;
}

void CKTDockingControlBar::CreateCaptionButtons()
{
    // Frees the buttons of an earlier window, as the same object may be created again.
    DeleteCaptionButtons();
    // The order is the order of placement: right-aligned buttons are laid from the right edge
    // inwards, so close is outermost, then pin, then menu.
    for (UINT hit : {kCaptionClose, kCaptionPin, kCaptionMenu}) m_buttons.push_back(new CKTCaptionButton(hit, FALSE, this));
}

// Searches the caption buttons first and the scroll buttons second. Callers pass 0 when no button
// is hot or pressed and take the null answer to mean just that.
CKTCaptionButton* CKTDockingControlBar::FindCaptionButton(UINT hit) const
{
    const auto matches = [hit](CKTCaptionButton* button) { return button->GetHit() == hit; };
    auto found = std::find_if(m_buttons.begin(), m_buttons.end(), matches);
    if (found != m_buttons.end()) return *found;
    found = std::find_if(m_scrollButtons.begin(), m_scrollButtons.end(), matches);
    return found == m_scrollButtons.end() ? nullptr : *found;
}

// ---- Caption ---------------------------------------------------------------------------------

int CKTDockingControlBar::CalcCaptionHeight() const
{
    if (!m_bHasCaption) return 0;
    const DAVI_GLOBAL_DATA_DPI* dpi = globalData.GetDpiDataForWindow(GetSafeHwnd());
    // A look with large captions measures them in the large font.
    const int text = CKTVisualManager::Current()->IsLargeCaptionFont() ? globalUtils.GetLargeTextHeight(GetSafeHwnd())
                     : dpi != nullptr                                  ? dpi->nTextHeight
                                                                       : globalData.nTextHeight;
    const int margin = dpi != nullptr ? dpi->nTextMargin : globalData.nTextMargin;
    // With a text height of 16 and a text margin of 4 this gives 16 + 4 - 4 + 3 = 19. If a caption
    // button is 21 high, the result below is 21, so the buttons fit the caption.
    const int height = text + 2 * kCaptionVerticalMargin - margin + 3;
    return std::max(height, static_cast<int>(CKTCaptionButton::CalcSize(const_cast<CKTDockingControlBar*>(this)).cy));
}

// Without a window just the height is stored; with one, the frame change makes the new height take
// effect at once.
void CKTDockingControlBar::EnableCaption(BOOL enable)
{
    m_nCaptionHeight = enable ? CalcCaptionHeight() : 0;
    if (GetSafeHwnd() != nullptr) SetWindowPos(nullptr, 0, 0, 0, 0, kFrameChanged);
}

// Called when system settings or the look change. A caption that is switched off has height 0 and
// stays off.
void CKTDockingControlBar::RefreshCaption()
{
    // The height is measured again, and the frame change lays the caption
    // buttons out under the switches the look has set.
    if (m_nCaptionHeight <= 0) return;
    m_nCaptionHeight = 0;
    EnableCaption(TRUE);
}

void CKTDockingControlBar::OnSetFocus(CWnd* previous)
{
    CKTControlBar::OnSetFocus(previous);
    if (auto* multi = dynamic_cast<CKTMultiMiniFrameWnd*>(GetParentMiniFrame())) multi->SetLastActiveBar(this);
}

void CKTDockingControlBar::OnSettingChange(UINT flags, LPCSTR section)
{
    CKTControlBar::OnSettingChange(flags, section);
    RefreshCaption();
}

LRESULT CKTDockingControlBar::OnChangeVisualManager(WPARAM, LPARAM)
{
    RefreshCaption();
    return 0;
}

// The icon still belongs to the pane: ownsIcon is FALSE, so the caller must not destroy it.
void CKTDockingControlBar::GetTabInfo(CString& label, CString& path, HICON& icon, BOOL& ownsIcon)
{
    GetCaptionText(label);
    path.Empty();
    icon = GetBarIcon(FALSE);
    ownsIcon = FALSE;
}

int CKTDockingControlBar::GetCaptionHeight() const
{
    // Floating, a pane shows its caption only among others in a multi-pane frame.
    const BOOL ownCaption = IsDocked() || dynamic_cast<CKTMultiMiniFrameWnd*>(GetParentMiniFrame()) != nullptr;
    // A result of 0 means no caption, and layout, painting and hit testing all rely on that.
    // m_nCaptionHeight can be above 0 at the same time, for instance in a pane that floats alone.
    if (!ownCaption || IsMDITabbed() || m_nCaptionHeight == 0) return 0;
    CKTVisualManager* look = CKTVisualManager::Current();
    // The look may add to the stored height: 21 stored, 0 extra for the buttons and 2 extra for
    // the caption give 23. Code that needs the real band must call this method and not read
    // m_nCaptionHeight.
    return look->GetCaptionButtonExtraSize().cy + look->GetDockingCaptionExtraHeight() + m_nCaptionHeight;
}

// Both arguments are ignored: the pane asks for the size it already has, whichever way it is being
// laid out.
CSize CKTDockingControlBar::CalcFixedLayout(BOOL, BOOL)
{
    CRect window;
    GetWindowRect(window);
    return window.Size();
}

// Takes docking panes and refuses null or other bars. GetCaptionHeight is 0 for a pane alone in a
// floating frame, so the last test asks m_bHasCaption there instead.
BOOL CKTDockingControlBar::CanAcceptBar(const CKTBaseControlBar* bar) const
{
    // A floating pane's caption is its frame's.
    return bar != nullptr && bar->IsKindOf(RUNTIME_CLASS(CKTDockingControlBar)) &&
           (GetCaptionHeight() > 0 || (m_bHasCaption && GetParentMiniFrame() != nullptr));
}

// ---- Non-client layout and painting ------------------------------------------------------------

void CKTDockingControlBar::PlaceCaptionButtons(CSize window)
{
    // A height of 0 hides the caption buttons, which keeps painting from drawing them where there
    // is no caption.
    const int height = GetCaptionHeight();
    if (height <= 0) {
        for (CKTCaptionButton* button : m_buttons) button->m_bHidden = TRUE;
        return;
    }
    // In window coordinates: the caption runs along the window's top.
    const CSize size = CKTCaptionButton::CalcSize(this);
    int left = kCaptionHorizontalMargin;
    // In a window 200 wide with buttons 14 wide, the first right-aligned button starts at 200 - 2
    // - 14 = 184 and the next at 184 - 16 = 168.
    int right = window.cx - kCaptionHorizontalMargin - size.cx;
    const int y = (height - size.cy) / 2 - m_nBorderSize;
    for (CKTCaptionButton* button : m_buttons) {
        const UINT hit = button->GetHit();
        // A hidden button is still moved, but it does not advance left or right, so the next
        // button takes its place and no gap remains.
        button->m_bHidden = (s_hideButtonsByCapability && hit == kCaptionPin && !CanAutoHide()) ||
                            (s_hideButtonsByCapability && hit == kCaptionClose && !CanBeClosed()) ||
                            (hit == kCaptionMenu && !s_positionMenuEnabled);
        button->m_bPushed = FALSE;
        button->m_bFocused = FALSE;
        if (button->m_bLeftAlign) {
            button->Move(CPoint(left, y));
            if (!button->m_bHidden) left += size.cx + kCaptionHorizontalMargin;
        } else {
            button->Move(CPoint(right, y));
            if (!button->m_bHidden) right -= size.cx + kCaptionHorizontalMargin;
        }
    }
    // This needs a second pass, because the final value of right is known once the right-aligned
    // buttons have been placed. Where the two groups meet, the left-aligned button gives way.
    for (CKTCaptionButton* button : m_buttons) {
        CRect rect;
        button->GetRect(rect);
        if (button->m_bLeftAlign && rect.left >= right) button->m_bHidden = TRUE;
    }
    // A pane narrower than its buttons: right-aligned buttons that no
    // longer fit at the caption's left are hidden as well.
    for (CKTCaptionButton* button : m_buttons) {
        // In a window 30 wide with buttons 14 wide, the first starts at 14 and stays, while the
        // second would start at 14 - 16 = -2 and is hidden.
        CRect rect;
        button->GetRect(rect);
        if (!button->m_bLeftAlign && rect.left < kCaptionHorizontalMargin) button->m_bHidden = TRUE;
    }
}

void CKTDockingControlBar::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* params)
{
    // On entry rgrc[0] is the proposed window rectangle, and on return it must hold the client
    // rectangle. This is true for either value of the ignored flag.
    CRect window(params->rgrc[0]);
    CRect client = window;
    PlaceCaptionButtons(window.Size());
    client.top += std::max(GetCaptionHeight(), 0);
    // A window lower than its caption would give an upside-down rectangle. With a height of 10 and
    // a caption of 23, bottom is pulled down to top and the client area is empty.
    client.right = std::max(client.right, client.left);
    client.bottom = std::max(client.bottom, client.top);
    // The scroll buttons take their bands from the client area.
    LayoutScrollButtonsIn(window.Size());
    client.top += ScrollButtonExtent(kScrollUp, FALSE);
    client.bottom -= ScrollButtonExtent(kScrollDown, FALSE);
    client.left += ScrollButtonExtent(kScrollLeft, TRUE);
    client.right -= ScrollButtonExtent(kScrollRight, TRUE);
    // The scroll bands can cross in a small pane just as the caption can pass the bottom, so the
    // limits are applied a second time.
    client.right = std::max(client.right, client.left);
    client.bottom = std::max(client.bottom, client.top);
    params->rgrc[0] = client;
    // The tooltips get the client area's offset within the window: a client top of 123 in a window
    // that starts at 100 is passed as 23.
    UpdateTooltipRects(CPoint(client.left - window.left, client.top - window.top));
}

void CKTDockingControlBar::FillPaneBackground(CDC* dc, CRect rect)
{
    CKTVisualManager::Current()->FillBarBackground(dc, this, rect, rect);
}

void CKTDockingControlBar::DrawCaption(CDC* dc, CRect caption)
{
    // The text gets what the visible buttons leave free. In a caption from 0 to 200 with
    // right-aligned buttons at 184 and 168, right becomes 168, and after the margin of 4 on both
    // sides the text runs from 4 to 164.
    int left = caption.left;
    int right = caption.right;
    for (CKTCaptionButton* button : m_buttons) {
        if (button->m_bHidden) continue;
        CRect rect;
        button->GetRect(rect);
        if (button->m_bLeftAlign)
            left = std::max(left, static_cast<int>(rect.right));
        else
            right = std::min(right, static_cast<int>(rect.left));
    }
    CKTVisualManager* look = CKTVisualManager::Current();
    const COLORREF text = look->FillDockingCaption(dc, this, m_bActive, caption);
    // The look picks the text colour while it fills the background. The buttons borrow it so that
    // they match the caption, and DoNcPaint resets it after drawing them.
    for (CKTCaptionButton* button : m_buttons) button->m_clrForeground = text;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc->SetTextColor(text);
    const DAVI_GLOBAL_DATA_DPI* dpi = globalData.GetDpiDataForWindow(GetSafeHwnd());
    // Falls back to the global measurements when there is no data for this window's DPI.
    const auto& data = dpi != nullptr ? *dpi : static_cast<const DAVI_GLOBAL_DATA_DPI&>(globalData);
    CFont* font = const_cast<CFont*>(look->IsLargeCaptionFont() ? &data.fontLarge : &data.fontRegular);
    CFont* oldFont = dc->SelectObject(font);
    CString label;
    GetCaptionText(label);
    if (look->IsCaptionTextUppercase(this)) label.MakeUpper();
    CRect area(left, caption.top + 1, right, caption.bottom);
    area.DeflateRect(2 * kCaptionHorizontalMargin, 0);
    look->DrawDockingCaptionText(dc, this, label, area);
    // The caller goes on drawing with this device context, so the font, text colour and background
    // mode are put back.
    dc->SelectObject(oldFont);
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
}

void CKTDockingControlBar::DoNcPaint(CDC* dc)
{
    CRect window;
    GetWindowRect(window);
    CRect client;
    GetClientRect(client);
    ClientToScreen(client);
    // A window device context has its origin at the window's top left corner, so both rectangles
    // are shifted from screen to window coordinates.
    client.OffsetRect(-window.left, -window.top);
    window.OffsetRect(-window.left, -window.top);
    const int saved = dc->SaveDC();
    // The fill below covers the whole window rectangle; without this exclusion it would paint over
    // the pane's content.
    dc->ExcludeClipRect(client);
    if (!m_rectNcClip.IsRectEmpty()) dc->IntersectClipRect(m_rectNcClip);
    FillPaneBackground(dc, window);
    const int height = GetCaptionHeight();
    if (height > 0) {
        // With a height of 23 the caption is drawn from 0 to 21, and the two rows below keep the
        // pane background. Its left edge is moved back over the left scroll band, which the client
        // area has already given up.
        DrawCaption(dc, CRect(client.left - ScrollButtonExtent(kScrollLeft, TRUE), 0, window.right, height - 2));
        for (CKTCaptionButton* button : m_buttons) {
            // The pin button is drawn according to the auto-hide mode; the other buttons have
            // fixed states.
            const int state = button->GetHit() == kCaptionMenu ? 1
                              : button->GetHit() == kCaptionPin ? IsAutoHideMode()
                                                                : 0;
            button->Draw(dc, m_bActive, TRUE, state, FALSE);
            button->m_clrForeground = static_cast<COLORREF>(-1);
        }
    }
    for (CKTCaptionButton* button : m_scrollButtons) button->Draw(dc, m_bActive, TRUE, 0, FALSE);
    dc->RestoreDC(saved);
}

void CKTDockingControlBar::OnNcPaint()
{
    CKTWindowDC dc(this);
    DoNcPaint(&dc);
}

void CKTDockingControlBar::OnPaint()
{
    // Creating and releasing the paint context marks the area as painted; without it Windows would
    // keep sending WM_PAINT.
    CKTPaintDC dc(this);  // the pane paints nothing in its client area
}

// ---- Hit testing and caption buttons ------------------------------------------------------------

CKTCaptionButton* CKTDockingControlBar::CaptionButtonFromPoint(CPoint screenPoint) const
{
    CRect window;
    GetWindowRect(window);
    if (CKTCaptionButton* button = CaptionButtonAt(m_buttons, window, screenPoint)) return button;
    window.OffsetRect(0, -m_nBorderSize);
    return CaptionButtonAt(m_scrollButtons, window, screenPoint);
}

// Tests from the most specific area to the least: a button, the client area, the caption, then the
// rest of the frame. The point is in screen coordinates, and a button answers with its own hit
// code.
int CKTDockingControlBar::HitTestPane(CPoint screenPoint, BOOL detectCaption)
{
    CRect window;
    GetWindowRect(window);
    if (!window.PtInRect(screenPoint)) return kPaneHitNone;
    if (CKTCaptionButton* button = CaptionButtonFromPoint(screenPoint)) return static_cast<int>(button->GetHit());
    CRect client;
    GetClientRect(client);
    ClientToScreen(client);
    if (client.PtInRect(screenPoint)) return kPaneHitClient;
    if (GetCaptionHeight() <= 0) return kPaneHitDefault;
    const CRect caption(window.left, window.top + 1, window.right,
                        window.top + 1 + GetCaptionHeight() + ScrollButtonExtent(kScrollUp, FALSE));
    // OnNcHitTest passes FALSE, so a press on the caption reaches the pane as a client press.
    // OnLButtonDown then asks again with TRUE to recognise the start of a caption drag.
    if (caption.PtInRect(screenPoint)) return detectCaption ? kPaneHitCaption : kPaneHitClient;
    return kPaneHitDefault;
}

LRESULT CKTDockingControlBar::OnNcHitTest(CPoint point)
{
    const int hit = HitTestPane(point, FALSE);
    return hit == kPaneHitDefault ? CKTControlBar::OnNcHitTest(point) : hit;
}

void CKTDockingControlBar::RedrawCaptionButton(CKTCaptionButton* button)
{
    if (button == nullptr) return;
    // DoNcPaint clips to this rectangle. SendMessage returns after the painting is done, so
    // clearing the rectangle right afterwards limits this one repaint and no later one.
    button->GetRect(m_rectNcClip);
    SendMessage(WM_NCPAINT);
    m_rectNcClip.SetRectEmpty();
}

void CKTDockingControlBar::TrackCaptionButtons(CPoint screenPoint)
{
    CKTCaptionButton* hot = CaptionButtonFromPoint(screenPoint);
    const UINT hotId = hot != nullptr ? hot->GetHit() : 0;
    // While a button is held down, no other button lights up under the cursor.
    if (hot != nullptr) hot->m_bFocused = m_nPressedButton == 0 || m_nPressedButton == hotId;
    if (hotId == m_nHotButton) return;
    CKTCaptionButton* old = FindCaptionButton(m_nHotButton);
    if (old != nullptr) old->m_bFocused = FALSE;
    const UINT oldId = m_nHotButton;
    m_nHotButton = hotId;
    RedrawCaptionButton(hot);
    RedrawCaptionButton(old);
    // During a press the capture stays as it is, even when the cursor leaves the button;
    // ResetCaptionButtons gives it back.
    if (m_nPressedButton != 0) return;
    if (oldId != 0 && hotId == 0) {
        // The flag is cleared first, because ReleaseCapture sends WM_CAPTURECHANGED to this window
        // before it returns.
        m_bButtonCapture = FALSE;
        if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
    } else if (oldId == 0 && hotId != 0) {
        // The capture is taken when the cursor enters the first button, so that the pane also
        // learns when it leaves. Going straight from one button to another keeps it.
        SetCapture();
        m_bButtonCapture = TRUE;
    }
}

void CKTDockingControlBar::OnNcMouseMove(UINT hit, CPoint point)
{
    TrackCaptionButtons(point);
    CKTControlBar::OnNcMouseMove(hit, point);
}

void CKTDockingControlBar::ResetCaptionButtons()
{
    if (CKTCaptionButton* pressed = FindCaptionButton(m_nPressedButton)) {
        m_nPressedButton = 0;
        pressed->m_bPushed = FALSE;
        RedrawCaptionButton(pressed);
    }
    if (CKTCaptionButton* hot = FindCaptionButton(m_nHotButton)) {
        m_nHotButton = 0;
        hot->m_bFocused = FALSE;
        RedrawCaptionButton(hot);
    }
    // The buttons are already reset when the capture goes, so a handler that runs during the
    // release does not find them still pressed or hot.
    if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
    m_bButtonCapture = FALSE;
}

// Relies on TrackCaptionButtons having set the hot button, and answers FALSE when there is none so
// that the caller can treat the press as an ordinary one.
BOOL CKTDockingControlBar::PressHotButton()
{
    CKTCaptionButton* hot = FindCaptionButton(m_nHotButton);
    if (hot == nullptr) return FALSE;
    SetFocus();
    m_nPressedButton = m_nHotButton;
    hot->m_bPushed = TRUE;
    RedrawCaptionButton(hot);
    // A scroll button repeats while it is held; the matching KillTimer is in OnLButtonUp.
    if (IsScrollHit(m_nPressedButton)) SetTimer(kScrollRepeatTimer, kScrollRepeatPeriod, nullptr);
    return TRUE;
}

void CKTDockingControlBar::OnLButtonDown(UINT flags, CPoint point)
{
    CPoint screen = point;
    ClientToScreen(&screen);
    // A press away from the hot button, still captured, presses nothing.
    if (m_bButtonCapture) TrackCaptionButtons(screen);
    if (PressHotButton()) return;
    if (CanFloat() && IsDocked() && HitTestPane(screen, TRUE) == kPaneHitCaption) {
        // A caption drag floats the pane once the cursor has gone the
        // system drag distance.
        StoreRecentDockInfo();
        // Nothing floats yet: a release before the cursor has moved far enough clears this flag in
        // OnLButtonUp, and the pane stays docked.
        m_bCaptionDragPending = TRUE;
        m_ptCaptionPress = screen;
        SetCapture();
        SetFocus();
        return;
    }
    CKTControlBar::OnLButtonDown(flags, point);
    SetFocus();
}

void CKTDockingControlBar::OnRButtonDown(UINT flags, CPoint point)
{
    SetFocus();
    if (CKTPopupMenu::ActivePopup() != nullptr) CKTPopupMenu::RedrawAllShadows(nullptr);
    CKTControlBar::OnRButtonDown(flags, point);
}

void CKTDockingControlBar::OnNcLButtonDown(UINT hit, CPoint point)
{
    // A press that came without a move first (the cursor was already there).
    if (CaptionButtonFromPoint(point) != nullptr) {
        TrackCaptionButtons(point);
        if (PressHotButton()) return;
    }
    CKTControlBar::OnNcLButtonDown(hit, point);
}

void CKTDockingControlBar::OnLButtonUp(UINT flags, CPoint point)
{
    // A running outline drag takes the release for itself, before the pending drag and the buttons
    // are looked at.
    if (m_bOutlineDrag) {
        EndOutlineDrag();
        return;
    }
    if (m_bCaptionDragPending) {
        m_bCaptionDragPending = FALSE;
        if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
    }
    const UINT pressed = m_nPressedButton;
    if (pressed == 0) {
        CKTControlBar::OnLButtonUp(flags, point);
        return;
    }
    // Both ids are copied before ResetCaptionButtons sets them to 0; the comparison below would
    // otherwise have nothing to compare.
    const UINT released = m_nHotButton;
    ResetCaptionButtons();
    if (IsScrollHit(pressed)) {
        KillTimer(kScrollRepeatTimer);
        return;
    }
    // Letting go elsewhere cancels the press: pressing close and releasing over pin, or over no
    // button, runs no command.
    if (released != pressed) return;
    // The commands below may destroy the pane. The handle is therefore kept in a local, and the
    // default handling runs just when that handle still belongs to this object.
    const HWND self = GetSafeHwnd();
    switch (pressed) {
    case kCaptionMenu:
        if (s_positionMenuEnabled) {
            CRect rect;
            FindCaptionButton(kCaptionMenu)->GetRect(rect);
            CRect window;
            GetWindowRect(window);
            ShowPositionMenu(CPoint(window.left + rect.left, window.top + rect.bottom));
        }
        break;
    case kCaptionPin:
        OnPinButton();
        break;
    case kCaptionClose:
        OnHideCommand();
        break;
    default:
        OnCustomCaptionButton(pressed);
        break;
    }
    if (::IsWindow(self) && CWnd::FromHandlePermanent(self) == this) Default();
}

// Picks the way of hiding from where the pane stands. Where VIVI_ON_PRESS_CLOSE_BUTTON is sent, an
// answer other than 0 means that the receiver has dealt with the press and the pane is left alone.
void CKTDockingControlBar::OnHideCommand()
{
    // In a multi-pane frame the pane alone hides (its frame asked first).
    if (auto* multi = dynamic_cast<CKTMultiMiniFrameWnd*>(GetParentMiniFrame())) {
        CWnd* site = GetDockSite();
        if (site == nullptr ||
            site->SendMessage(VIVI_ON_PRESS_CLOSE_BUTTON, 0, reinterpret_cast<LPARAM>(this)) == 0)
            multi->OnShowBar(this, FALSE);
        return;
    }
    // A floating pane closes its frame (which asks the frame first).
    if (CKTMiniFrameWnd* mini = GetParentMiniFrame()) {
        if (mini->CanClose()) mini->CloseMiniFrame();
        return;
    }
    // The question goes to the first window found: the recorded top-level frame, then the dock
    // site, then the top-level parent. With none of them the pane hides unasked.
    CWnd* frame = KTGetTopLevelFrameRecord();
    if (frame == nullptr) frame = GetDockSite();
    if (frame == nullptr) frame = GetTopLevelParent();
    if (frame != nullptr && frame->SendMessage(VIVI_ON_PRESS_CLOSE_BUTTON, 0, reinterpret_cast<LPARAM>(this)) != 0)
        return;
    ShowBar(FALSE, FALSE, FALSE);
    AdjustDockingLayout();
}

void CKTDockingControlBar::SetActive(BOOL active)
{
    // Focus updates often repeat the same state; leaving here spares the notification and a
    // repaint of the frame.
    if (active == m_bActive) return;
    m_bActive = active;
    OnActiveStateChanged();
    SendMessage(WM_NCPAINT);
}

void CKTDockingControlBar::UpdateActiveState()
{
    const HWND focus = ::GetFocus();
    // ::IsChild does not count the window itself, so the pane is compared separately. When no
    // window of this thread has the focus, the pane becomes inactive.
    SetActive(focus != nullptr && (focus == GetSafeHwnd() || ::IsChild(GetSafeHwnd(), focus)));
}

// ---- Placement -------------------------------------------------------------------------------

BOOL CKTDockingControlBar::DockAtFrameSide(DWORD alignment, BOOL outerEdge)
{
    CKTDockManager* manager = DockSiteManager();
    const DWORD side = alignment & kBarAlignAny;
    // Exactly one side must be named, and the pane must be allowed to dock there; a combination of
    // sides is refused before anything changes.
    if (manager == nullptr || !IsSingleAlignment(side) || (GetEnabledAlignment() & side) == 0) return FALSE;
    CKTMiniFrameWnd* floatingFrame = GetParentMiniFrame();
    // The parent of a floating pane is its frame or something within it, so the window to dock in
    // is taken from the dock site instead.
    CWnd* site = floatingFrame != nullptr ? GetDockSite() : GetParent();
    if (site == nullptr) return FALSE;
    // The group's slider starts at the pane's inner edge; the layout pass
    // then places both.
    CRect rect;
    GetWindowRect(rect);
    site->ScreenToClient(rect);
    CKTSlider* slider = CreateDefaultSlider(side);
    if (slider == nullptr) return FALSE;
    // The layout pass takes the list from the outside in: at the outer edge
    // the group goes before every pane, at the inner edge after them all.
    if (!manager->RegisterBar(slider, !outerEdge, outerEdge)) {
        // The pane has not left its old place yet, so a failure up to this point leaves it where
        // it was.
        slider->DestroyWindow();  // deletes itself
        return FALSE;
    }
    // Only now that the new group stands does the pane leave its old one.
    if (CKTSlider* previous = GetDefaultSlider()) previous->RemoveControlBar(this);
    LeaveFloatingFrame(floatingFrame, site);
    // The limits work on a copy. A limited width of 80 with a minimum of 120 gives 120, so the
    // minimum wins over the limit.
    CRect limited = rect;
    if (manager->LimitDockedRect(limited, side) || limited.Width() < m_sizeMin.cx || limited.Height() < m_sizeMin.cy)
        SetWindowPos(nullptr, 0, 0, std::max(limited.Width(), static_cast<int>(m_sizeMin.cx)),
                     std::max(limited.Height(), static_cast<int>(m_sizeMin.cy)),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetBarAlignment(side);
    slider->AddControlBar(this);
    SetDefaultSlider(slider);
    RecordDockedRect();
    // A pane that floated alone showed no caption of its own. Now that it is docked
    // GetCaptionHeight may answer differently, and the frame has to be measured again before the
    // layout runs.
    SetWindowPos(nullptr, 0, 0, 0, 0, kFrameChanged);
    manager->AdjustDockingLayout();
    return TRUE;
}

CKTSlider* CKTDockingControlBar::GetDefaultSlider() const
{
    // A handle is stored instead of a pointer because a slider can be destroyed before its panes;
    // a stale handle gives null here and the pane counts as having no group.
    if (m_hDefaultSlider == nullptr || !::IsWindow(m_hDefaultSlider)) return nullptr;
    return dynamic_cast<CKTSlider*>(CWnd::FromHandlePermanent(m_hDefaultSlider));
}

void CKTDockingControlBar::SetDefaultSlider(CKTSlider* slider)
{
    m_hDefaultSlider = slider != nullptr ? slider->GetSafeHwnd() : nullptr;
}

// Brings a pane that sticks out of its slider's rectangle back to that rectangle's top left
// corner, and makes it no larger than the rectangle. An empty rectangle offers no place, so the
// pane is left as it is.
void CKTDockingControlBar::FitToSliderRect(CKTSlider* slider)
{
    if (slider == nullptr) return;
    CRect offered;
    slider->GetRootRect(offered);
    if (offered.IsRectEmpty()) return;
    CRect window;
    GetWindowRect(window);
    if (CWnd* parent = GetParent()) parent->ScreenToClient(window);
    CRect inside;
    // A pane lying wholly inside stays put. With (0, 0, 200, 400) offered, a pane at (150, 0, 350,
    // 300) sticks out and moves to (0, 0) with its size of 200 by 300 unchanged.
    if (inside.IntersectRect(window, offered) && inside == window) return;
    const int width = std::min(window.Width(), offered.Width());
    const int height = std::min(window.Height(), offered.Height());
    SetWindowPos(nullptr, offered.left, offered.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The placement decides who does the showing: the auto-hide code, the multi-pane frame, the
// document window, or the pane with its slider. The first three return early, so the slider is not
// told in those cases.
void CKTDockingControlBar::ShowBar(BOOL show, BOOL delay, BOOL activate)
{
    if (show && m_bHiddenByLayout) ReturnFromLayoutHiding();
    if (IsAutoHideMode()) {
        ShowAutoHidden(show, delay);
        return;
    }
    if (auto* multi = dynamic_cast<CKTMultiMiniFrameWnd*>(GetParentMiniFrame())) {
        multi->OnShowBar(this, show);
        return;
    }
    if (IsMDITabbed()) {
        ShowTabbedDocument(*this, show);
        return;
    }
    CKTSlider* slider = GetDefaultSlider();
    if (slider == nullptr) {
        CKTControlBar::ShowBar(show, delay, activate);
        return;
    }
    // The group's slider shows while a pane of the group does; the layout
    // comes after both.
    CKTControlBar::ShowBar(show, TRUE, activate);
    if (show) FitToSliderRect(slider);
    slider->ShowControlBar(this, show);
    // The base class was called with its delay argument TRUE, so the layout runs here, after the
    // slider knows about the change. A caller that passes delay must adjust the layout itself.
    if (!delay) AdjustDockingLayout();
}

LRESULT CKTDockingControlBar::OnSetText(WPARAM, LPARAM)
{
    // The default handling stores the new text first; the update below reads it back with
    // GetWindowText.
    const LRESULT result = Default();
    UpdateCaptionTextOrTab();
    return result;
}

// Refreshes the one place where the text is on view: the tab label, the floating frame's caption,
// the auto-hide strip, or the pane's own caption.
void CKTDockingControlBar::UpdateCaptionTextOrTab()
{
    CWnd* standIn = nullptr;
    if (CKTBaseTabWnd* tabs = KTDocking::TabWindowOf(*this, &standIn)) {
        const int tab = tabs->FindTabByWnd(standIn);
        CString text;
        GetWindowText(text);
        // The tab may be missing, which gives a negative index, and a label that already matches
        // is not set again.
        if (tab >= 0 && tabs->GetTabLabel(tab) != text) tabs->SetTabLabel(tab, text);
        return;
    }
    constexpr UINT kFrameChanged = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
    if (CKTMiniFrameWnd* frame = GetParentMiniFrame()) {
        frame->SetWindowPos(nullptr, 0, 0, 0, 0, kFrameChanged);
        return;
    }
    if (m_bAutoHideMode) {
        if (CKTAutoHideToolBar* strip = GetAutoHideToolBar())
            strip->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
        SetWindowPos(nullptr, 0, 0, 0, 0, kFrameChanged);
        AdjustDockingLayout();
        return;
    }
    SetWindowPos(nullptr, 0, 0, 0, 0, kFrameChanged);
}

LRESULT CKTDockingControlBar::OnDpiChangedAfterParent(WPARAM, LPARAM)
{
    // The default handling comes first, so the frame is told after the pane has dealt with the
    // change itself.
    const LRESULT result = Default();
    CWnd* frame = GetDockSite();
    if (frame == nullptr || !::IsWindow(frame->GetSafeHwnd())) return result;
    // A tabbed pane speaks for the panes among its tabs, any other pane for itself.
    std::vector<CKTDockingControlBar*> panes;
    auto* tabbed = dynamic_cast<CKTBaseTabbedBar*>(this);
    if (tabbed != nullptr && tabbed->GetTabWnd() != nullptr && ::IsWindow(tabbed->GetTabWnd()->GetSafeHwnd()))
        tabbed->GetPaneList(panes);
    else
        panes.push_back(this);
    // A tabbed pane holding three panes sends three messages with the same DPI value. Without a
    // living tab window it has been listed as a single pane and reports itself.
    const WPARAM dpi = KTGetGlobalUtils().GetWindowDpi(GetSafeHwnd());
    for (CKTDockingControlBar* pane : panes)
        frame->SendMessage(VIVI_ON_CONTROLBAR_DPI_CHANGED, dpi, reinterpret_cast<LPARAM>(pane));
    return result;
}

// Takes the pane out of every structure that refers to it while its window handle is still valid,
// and leaves the base class's own clean-up to the end.
void CKTDockingControlBar::OnDestroy()
{
    // A caption drag ends as a cancelled one: outline gone, lock released.
    CancelCaptionDrag();
    // A tabbed document's window closes once its pane is gone.
    if (IsMDITabbed()) {
        // The message is posted, not sent, because the document window is this pane's parent and
        // must not be closed in the middle of its child's destruction.
        if (auto* child = dynamic_cast<CKTMDIChildWnd*>(GetParent())) child->PostMessage(WM_CLOSE);
    }
    LeaveAutoHideStrip();
    if (CKTDockManager* manager = DockSiteManager()) manager->ForgetHiddenBar(this);
    RemoveBarFromFrame(this, FALSE, FALSE, FALSE, nullptr);
    if (CKTSlider* slider = GetDefaultSlider()) slider->RemoveControlBar(this);
    // The slider has been told to drop the pane, so the handle is cleared before the recent group
    // is released; later calls of GetDefaultSlider give null.
    m_hDefaultSlider = nullptr;
    LeaveRecentGroup(*this);
    DestroyTooltip();
    CKTControlBar::OnDestroy();
}
