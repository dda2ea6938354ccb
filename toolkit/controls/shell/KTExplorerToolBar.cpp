// The explorer toolbar's ids, creation, buttons, layout, glass, history
// menu and caption behaviour; its images and drawing are in
// KTExplorerToolBarPaint.cpp.
#include "toolkit/controls/shell/KTExplorerToolBar.h"

#include <algorithm>
#include <vector>

#include "platform/afxdlg/CDialog.h"
#include "platform/afxframe/CFrameWnd.h"
#include "platform/theme/Theme.h"
#include "toolkit/controls/shell/KTExplorerAddressButton.h"
#include "toolkit/controls/shell/KTExplorerNavigationButton.h"
#include "toolkit/controls/shell/KTExplorerNavigationHistoryButton.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTContextMenuManager.h"

// Turns command ids and an address window into toolbar buttons, places them and keeps the parent's
// glass in step. SetCommandIds and SetAddressControl store values and drop old buttons; the new
// ones appear when CalcMaxButtonExtent calls InsertNavigationButtons. LayoutButtons then places
// them and records the rectangles that the painting code reads. RecalcGlass follows a layout
// because the glass is as deep as the bar's window is high. WindowProc feeds window messages into
// these steps, and m_bHistoryMenuOpen holds back tooltips and left clicks while the history menu
// is up.
IMPLEMENT_DYNCREATE(CKTExplorerToolBar, CKTToolBar)

namespace {

constexpr DWORD kGripperStyle = 0x00400000;
constexpr DWORD kHideInPlaceStyle = 0x0008;
constexpr int kPairReach = 2;  // the pair's background reaches past the forward button
constexpr char kHistoryItemText[] = "<HISTORY ITEM>";

}  // namespace

CKTExplorerToolBar::CKTExplorerToolBar() = default;

CKTExplorerToolBar::~CKTExplorerToolBar() = default;

// ---------------------------------------------------------------- ids and buttons

void CKTExplorerToolBar::SetCommandIds(UINT back, UINT forward, UINT history, UINT historyItem, int gap, UINT up,
                                       BOOL glyphLook, UINT extraA, UINT refresh, UINT extraB)
{
    m_nBackId = back;
    m_nForwardId = forward;
    m_nHistoryId = history;
    m_nHistoryItemId = historyItem;
    m_nGap = gap;
    m_nUpId = up;
    m_bGlyphLook = glyphLook;
    m_nExtraAId = extraA;
    m_nRefreshId = refresh;
    m_nExtraBId = extraB;
    // Drops the leading run of navigation buttons, so that InsertNavigationButtons finds no back
    // button and builds the group from the new ids. The run ends at the first other button or at
    // the customize button. If RemoveButtonAt leaves the count unchanged, the loop stops; it would
    // otherwise try index 0 forever.
    while (GetCount() > 0 && GetButton(0)->IsNavigationButton() && GetButton(0) != GetCustomizeButton()) {
        const int before = GetCount();
        RemoveButtonAt(0);
        if (GetCount() == before) break;
    }
}

// Setting a window stores its handle, id and width; the button follows with the next
// InsertNavigationButtons. Passing null hides and forgets the window but does not destroy it, so
// its lifetime stays with the caller.
void CKTExplorerToolBar::SetAddressControl(UINT id, CWnd* window, BOOL stretch, int width)
{
    if (window != nullptr) {
        // Another window in the place: the old one goes with its button, so the
        // next layout hosts the new one.
        if (m_hwndAddress != nullptr && m_hwndAddress != window->GetSafeHwnd()) SetAddressControl(0, nullptr, FALSE, 0);
        m_hwndAddress = window->GetSafeHwnd();
        m_nAddressId = id;
        m_nAddressWidth = width;
        if (stretch) m_nStretchId = id;
        return;
    }
    if (m_hwndAddress == nullptr) return;
    ::ShowWindow(m_hwndAddress, SW_HIDE);
    // The button is found by its old id, so the lookup has to come before m_nAddressId is cleared.
    const int index = CommandToIndex(m_nAddressId);
    if (index >= 0) RemoveButtonAt(index);
    m_hwndAddress = nullptr;
    m_nAddressId = 0;
    m_nAddressWidth = 0;
    m_nStretchId = 0;
}

int CKTExplorerToolBar::LeadingNavigationButtons() const
{
    int count = 0;
    while (count < GetCount() && GetButton(count)->IsNavigationButton()) ++count;
    return count;
}

// Safe to repeat on a filled bar: the back button and the address button are looked up first, and
// with both present nothing is inserted and the result is FALSE.
BOOL CKTExplorerToolBar::InsertNavigationButtons()
{
    BOOL inserted = FALSE;
    int index = 0;
    // Inserts at the running index and moves it on only after success, so a refused button leaves
    // no hole in the order. The list did not take a refused button, hence the delete.
    auto insert = [&](CKTToolbarButton* button) {
        if (InsertButtonObject(button, index) < 0) {
            delete button;
            return;
        }
        ++index;
        inserted = TRUE;
    };
    // The back button stands for the whole group: while it exists, the other ids are not checked.
    // With back, forward and up set and the rest 0, the list starts back 0, forward 1, up 2, gap
    // 3, and buttons already there move behind them.
    if (CommandToIndex(m_nBackId) < 0) {
        insert(new CKTExplorerNavigationButton(m_nBackId, 0));
        if (m_nForwardId != 0) insert(new CKTExplorerNavigationButton(m_nForwardId, 0));
        if (HasHistoryButton()) insert(new CKTExplorerNavigationHistoryButton(m_nHistoryId));
        if (m_nUpId != 0) insert(new CKTExplorerNavigationButton(m_nUpId, 0));
        if (m_nRefreshId != 0) insert(new CKTExplorerNavigationButton(m_nRefreshId, 0));
        if (m_nExtraAId != 0 && CommandToIndex(m_nExtraAId) < 0)
            insert(new CKTExplorerNavigationButton(m_nExtraAId, 0));
        // The gap is a button with command id 0 whose width is scaled for this window now, at
        // insertion. NoteNavigationRects and OnContextMenuMessage leave it out by testing for id
        // 0.
        insert(new CKTExplorerNavigationButton(0, globalUtils.ScaleIntForWindow(m_nGap, GetSafeHwnd())));
    }
    if (m_nAddressId != 0 && m_hwndAddress != nullptr && CommandToIndex(m_nAddressId) < 0) {
        ::ShowWindow(m_hwndAddress, SW_SHOWNOACTIVATE);
        // Recounted rather than carried over from above, because the navigation buttons may have
        // been inserted by an earlier call, in which case index is still 0.
        index = LeadingNavigationButtons();
        insert(new CKTExplorerAddressButton(m_nAddressId, m_hwndAddress, m_nAddressWidth));
    }
    return inserted;
}

// Missing buttons are made here, ahead of the base class's calculation, so that it already
// includes them. New buttons get their command state from the parent frame at once instead of
// waiting for the next update. A back id of 0 skips the insertion, the address button included.
int CKTExplorerToolBar::CalcMaxButtonExtent()
{
    if (m_nBackId != 0 && InsertNavigationButtons()) {
        if (CFrameWnd* frame = GetSafeHwnd() != nullptr ? GetParentFrame() : nullptr)
            UpdateButtonsCmdUI(frame, m_bDisableIfNoHandler);
    }
    return CKTToolBar::CalcMaxButtonExtent();
}

// ---------------------------------------------------------------- creation

namespace {

// Maps the ids to the base toolbar's names: the plain image becomes the cold one and the hot image
// the normal one. With normal 100 and hot 0, both coldId and normalId are 100. A missing disabled
// id stays 0.
CKTToolBarParams LockedParams(UINT normal, UINT hot, UINT disabled, UINT largeNormal, UINT largeHot,
                              UINT largeDisabled)
{
    CKTToolBarParams params;
    params.coldId = normal;
    params.normalId = hot != 0 ? hot : normal;
    params.disabledId = disabled;
    params.largeColdId = largeNormal;
    params.largeNormalId = largeHot != 0 ? largeHot : largeNormal;
    params.largeDisabledId = largeDisabled;
    return params;
}

}  // namespace

BOOL CKTExplorerToolBar::LoadBitmapLocked(UINT normal, UINT hot, UINT disabled, UINT largeNormal, UINT largeHot,
                                          UINT largeDisabled)
{
    return LoadImagesWithParams(LockedParams(normal, hot, disabled, largeNormal, largeHot, largeDisabled), TRUE);
}

BOOL CKTExplorerToolBar::LoadToolBarLocked(UINT resource, UINT normal, UINT hot, UINT disabled, UINT largeNormal,
                                           UINT largeHot, UINT largeDisabled)
{
    return LoadFromResourceWithParams(resource, LockedParams(normal, hot, disabled, largeNormal, largeHot,
                                                             largeDisabled),
                                      TRUE);
}

BOOL CKTExplorerToolBar::CreateToolBar(CWnd* parent, DWORD style, UINT id)
{
    // The bar style keeps the low 16 bits and the window style the full value; neither keeps the
    // gripper bit. The hide-in-place bit goes into the bar style alone.
    m_dwStyle = (style & 0xFFFF & ~kGripperStyle) | kHideInPlaceStyle;
    const DWORD windowStyle = (style & ~kGripperStyle) | WS_CLIPSIBLINGS;
    if (!CreateBar(KTDocking::WindowClass("DAVIExplorerToolBar"), windowStyle, CRect(0, 0, 0, 0), parent, id, 0))
        return FALSE;
    // A frame docks the bar; in any other parent (a dialog's pane) the bar
    // works as it stands.
    if (auto* frame = dynamic_cast<CKTFrameWnd*>(parent)) {
        frame->RegisterBar(this);
        // Read once, at creation. RecalcGlass later refuses glass in a frame that had a ribbon at
        // this point.
        m_bFrameHasRibbon = frame->GetRibbonBar() != nullptr;
    } else if (auto* mdiFrame = dynamic_cast<CKTMDIFrameWnd*>(parent)) {
        mdiFrame->RegisterBar(this);
        m_bFrameHasRibbon = mdiFrame->GetRibbonBar() != nullptr;
    }
    return TRUE;
}

// ---------------------------------------------------------------- layout

void CKTExplorerToolBar::LayoutStretched(const CRect& client)
{
    CClientDC dc(this);
    CGdiObject* previousFont = dc.SelectObject(&KTGetGlobalData().fontRegular);
    const CSize layoutSize = ButtonSizeForLayout();
    CKTToolbarButton* chevron = GetCustomizeButton();
    std::vector<CSize> sizes;
    int total = 0;
    int last = 0;
    // Hidden buttons are entered with size 0, so that sizes and the button list share the same
    // index in the second pass. Measuring needs the regular font selected in the DC.
    for (; last < GetCount() && GetButton(last) != chevron; ++last) {
        CKTToolbarButton* button = GetButton(last);
        const CSize size = button->m_bVisible ? CSize(button->CalcSize(&dc, layoutSize, TRUE)) : CSize(0, 0);
        sizes.push_back(size);
        total += size.cx;
    }
    dc.SelectObject(previousFont);
    // For a client 600 wide and buttons totalling 340, spare is 260, and a stretch button measured
    // at 100 becomes 360 wide. A narrow client gives 0, so the button never shrinks below its
    // measured width.
    const int spare = std::max<int>(0, client.Width() - total);
    int x = client.left;
    for (int index = 0; index < last; ++index) {
        CKTToolbarButton* button = GetButton(index);
        const BOOL hidden = !button->m_bVisible;
        CRect rect(x, client.top, x, client.top);
        if (!hidden) {
            const int width = sizes[size_t(index)].cx + (button->m_nID == m_nStretchId ? spare : 0);
            const int top = client.top + std::max<int>(0, (client.Height() - sizes[size_t(index)].cy) / 2);
            rect = CRect(x, top, x + width, top + sizes[size_t(index)].cy);
            x += width;
        }
        // Show is called only when the state changes, so repeated layouts do not show or hide a
        // button again.
        if (button->m_bHiddenByLayout != hidden) {
            button->m_bHiddenByLayout = hidden;
            button->Show(!hidden);
        }
        button->SetRect(rect);
    }
    // This layout moves no buttons into an overflow menu, so the customize button gets an empty
    // rectangle and is marked hidden.
    if (chevron != nullptr) {
        chevron->SetRect(CRect(0, 0, 0, 0));
        chevron->m_bHiddenByLayout = TRUE;
    }
}

void CKTExplorerToolBar::CentreButtonsVertically(const CRect& client)
{
    for (int index = 0; index < GetCount(); ++index) {
        CKTToolbarButton* button = GetButton(index);
        CRect rect = button->Rect();
        if (!button->m_bVisible || button->m_bHiddenByLayout || rect.IsRectEmpty() || rect.Height() >= client.Height())
            continue;
        // Moves the button by the difference between the wanted and the present top. In a client
        // 40 high starting at 0, a button 22 high with its top at 3 moves by 9 - 3 = 6. Buttons as
        // tall as the client or taller were skipped above and keep the base layout's position.
        rect.OffsetRect(0, client.top + (client.Height() - rect.Height()) / 2 - rect.top);
        button->SetRect(rect);
    }
}

// Records where the buttons ended up, for the painting code. It only adds to the rectangles or
// sets those whose button exists, so LayoutButtons has to empty them first.
void CKTExplorerToolBar::NoteNavigationRects()
{
    for (int index = 0; index < GetCount(); ++index) {
        const CKTToolbarButton* button = GetButton(index);
        if (button->IsNavigationButton() && button->m_nID != 0 && !button->Rect().IsRectEmpty())
            m_rectNavigationButtons.UnionRect(m_rectNavigationButtons, button->Rect());
    }
    if (m_nBackId == 0) return;
    // A command without a button has index -1; the code counts on GetButton returning null for it,
    // which leaves the rectangle empty.
    if (const CKTToolbarButton* back = GetButton(CommandToIndex(m_nBackId))) m_rectNavigationPair = back->Rect();
    // The pair runs from the back button's left edge to just past the forward button: with back at
    // 0 to 28 and forward at 28 to 56 it covers 0 to 58. Without a forward button it is the back
    // button alone.
    const CKTToolbarButton* forward = m_nForwardId != 0 ? GetButton(CommandToIndex(m_nForwardId)) : nullptr;
    if (forward != nullptr && !m_rectNavigationPair.IsRectEmpty())
        m_rectNavigationPair.right = forward->Rect().right + kPairReach;
    if (const CKTToolbarButton* history = HasHistoryButton() ? GetButton(CommandToIndex(m_nHistoryId)) : nullptr)
        m_rectHistoryButton = history->Rect();
    // Tooltips are tied to button positions, so they are rebuilt once the layout is final.
    RebuildTooltips(TRUE);
}

void CKTExplorerToolBar::LayoutButtons()
{
    if (GetSafeHwnd() == nullptr) return;
    // Cleared before either layout, or the union would keep growing and a removed button would
    // leave its old rectangle behind.
    m_rectNavigationPair.SetRectEmpty();
    m_rectNavigationButtons.SetRectEmpty();
    m_rectHistoryButton.SetRectEmpty();
    CRect client;
    GetClientRect(client);
    if (m_nStretchId != 0) {
        LayoutStretched(client);
    } else {
        CKTToolBar::LayoutButtons();
        CentreButtonsVertically(client);
    }
    NoteNavigationRects();
    RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
}

CSize CKTExplorerToolBar::CalcDynamicSize(DWORD mode, int length)
{
    CSize size = CKTToolBar::CalcDynamicSize(mode, length);
    // The classic strip is taller than the buttons drawn on it, so the bar grows to fit it: a
    // strip 29 high asks for at least 31. Without loaded images the base size stands.
    if (!m_bGlyphLook && m_nBackId != 0 && m_navBackgroundImages.GetCount() > 0)
        size.cy = std::max<int>(size.cy, m_navBackgroundImages.GetImageSize().cy + 2);
    return size;
}

void CKTExplorerToolBar::RecalcLayout()
{
    CKTToolBar::RecalcLayout();
    RecalcGlass(FALSE);
}

// A move alone triggers a new layout, and only with an address window to carry along. When the
// bar's z-order changes, the address window is put back on top of its siblings without being moved
// or activated.
void CKTExplorerToolBar::OnWindowPosChangedMessage(const WINDOWPOS& position)
{
    if (m_hwndAddress == nullptr) return;
    if ((position.flags & SWP_NOMOVE) == 0) LayoutButtons();
    if ((position.flags & SWP_NOZORDER) == 0)
        ::SetWindowPos(m_hwndAddress, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CKTExplorerToolBar::ShowBar(BOOL show, BOOL delay, BOOL activate)
{
    CKTToolBar::ShowBar(show, delay, activate);
    if (m_hwndAddress != nullptr) ::ShowWindow(m_hwndAddress, show ? SW_SHOWNOACTIVATE : SW_HIDE);
}

// ---------------------------------------------------------------- glass

void CKTExplorerToolBar::RecalcGlass(BOOL forced)
{
    if (GetSafeHwnd() == nullptr) return;
    KTGLOBAL_DATA& data = KTGetGlobalData();
    CWnd* parent = GetParent();
    BOOL glass = FALSE;
    if (parent != nullptr && data.IsDwmCompositionEnabled() && m_bGlassAllowed && !m_bHidden && !m_bFrameHasRibbon) {
        CRect window;
        GetWindowRect(window);
        const BOOL composed = CKTVisualManager::Current()->IsDwmCompositionUsed() && !data.IsAccentColorOnTitleBars();
        const MARGINS margins{0, 0, composed ? window.Height() : 0, 0};
        if (data.DwmExtendFrameIntoClientArea(parent->GetSafeHwnd(), &margins, FALSE))
            glass = margins.cyTopHeight > 0;
    }
    // Sent only on a change, unless forced.
    if (glass != IsOnGlass() || forced) SendMessage(VIVI_ONSETCONTROLAERO, WPARAM(glass));
}

void CKTExplorerToolBar::UpdateGlass()
{
    if (!m_bGlassAllowed || GetSafeHwnd() == nullptr) return;
    RecalcLayout();  // the glass follows the layout
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// Hiding a bar on glass resets the parent's margins to 0, or the glass would stay without a bar
// over it. Showing only clears the flag; the next RecalcGlass extends the frame again.
void CKTExplorerToolBar::OnShowWindowMessage(BOOL show)
{
    m_bHidden = !show;
    if (show || !IsOnGlass() || GetParent() == nullptr) return;
    const MARGINS none{0, 0, 0, 0};
    KTGetGlobalData().DwmExtendFrameIntoClientArea(GetParent()->GetSafeHwnd(), &none, FALSE);
}

// ---------------------------------------------------------------- history menu

BOOL CKTExplorerToolBar::ShowHistoryMenu(CWnd* owner, CPoint point)
{
    if (m_nHistoryItemId == 0) return FALSE;
    if (owner == nullptr) owner = this;
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_STRING, m_nHistoryItemId, kHistoryItemText);
    // The menu runs its own message loop, in which the bar may be destroyed. The handle is kept in
    // a local so that IsWindow can be asked before any member is touched again.
    HWND self = GetSafeHwnd();
    UINT command = 0;
    if (g_pContextMenuManager != nullptr)
        command = g_pContextMenuManager->TrackPopupMenu(menu, point.x, point.y, owner);
    else
        command = UINT(::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, point.x, point.y, 0, owner->GetSafeHwnd(),
                                        nullptr));
    ::DestroyMenu(menu);
    // 0 means the menu was closed without a choice. The command is posted, so the owner handles it
    // after this call has unwound. The result is TRUE either way: it says that a menu was shown.
    if (command != 0 && ::IsWindow(self)) {
        CWnd* target = GetOwner() != nullptr ? GetOwner() : GetParent();
        if (target != nullptr) target->PostMessage(WM_COMMAND, WPARAM(command), 0);
    }
    return TRUE;
}

// Offers the history menu by right click on an enabled back or forward button, when the bar has no
// history button to open it. FALSE lets WindowProc pass the message to the base class.
BOOL CKTExplorerToolBar::OnContextMenuMessage(CPoint screen)
{
    if (HasHistoryButton() || m_nHistoryItemId == 0) return FALSE;
    CPoint client = screen;
    ScreenToClient(&client);
    const CKTToolbarButton* button = GetButton(HitTestButton(client));
    if (button == nullptr || !button->IsNavigationButton() || (button->GetStyle() & CKTToolbarButton::kDisabled) != 0)
        return FALSE;
    if (button->m_nID == 0 || (button->m_nID != m_nBackId && button->m_nID != m_nForwardId)) return FALSE;
    // A lone back button stands for both directions; with a forward button present, the clicked
    // button decides.
    const int direction = m_nForwardId == 0 ? kHistoryBoth : button->m_nID == m_nForwardId ? kHistoryForward
                                                                                          : kHistoryBack;
    HWND self = GetSafeHwnd();
    SetHistoryMenuOpen(TRUE, direction);
    ShowHistoryMenu(this, screen);
    // Same precaution as in ShowHistoryMenu: the bar may be gone once the menu closes. The
    // direction keeps its last value.
    if (::IsWindow(self)) m_bHistoryMenuOpen = FALSE;
    return TRUE;
}

INT_PTR CKTExplorerToolBar::OnToolHitTest(CPoint point, TOOLINFO* info) const
{
    // -1 means no tool under the point, so no tooltip covers the open menu.
    if (m_bHistoryMenuOpen) return -1;
    return CKTToolBar::OnToolHitTest(point, info);
}

// ---------------------------------------------------------------- caption behaviour

BOOL CKTExplorerToolBar::ForwardCaptionClick(UINT message, CPoint point)
{
    if (HitTestButton(point) >= 0) return FALSE;
    CWnd* parent = GetParent();
    if (parent == nullptr || dynamic_cast<CDialog*>(parent) != nullptr) return FALSE;
    if (!IsOnGlass() && !CKTVisualManager::Current()->IsToolbarInCaption()) return FALSE;
    // Non-client mouse messages carry screen coordinates, while the bar received client ones.
    CPoint screen = point;
    ClientToScreen(&screen);
    parent->SendMessage(message, HTCAPTION, MAKELPARAM(screen.x, screen.y));
    return TRUE;
}

// ---------------------------------------------------------------- messages

LRESULT CKTExplorerToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The casts to short keep the sign: a low word of 0xFFF6 is -10, as happens on a monitor left
    // of the primary one. The value has meaning only for the mouse and context menu messages
    // below.
    const CPoint point(short(LOWORD(lParam)), short(HIWORD(lParam)));
    switch (message) {
    case WM_CREATE: {
        const LRESULT result = CKTToolBar::WindowProc(message, wParam, lParam);
        // Images are loaded once the base has accepted the window, since their scale depends on
        // its handle; -1 means creation failed.
        if (result != -1) LoadNavigationImages();
        return result;
    }
    case WM_SHOWWINDOW: {
        const LRESULT result = CKTToolBar::WindowProc(message, wParam, lParam);
        OnShowWindowMessage(BOOL(wParam));
        return result;
    }
    case WM_LBUTTONDOWN:
        if (m_bHistoryMenuOpen || ForwardCaptionClick(WM_NCLBUTTONDOWN, point)) return 0;
        break;
    case WM_LBUTTONDBLCLK:
        if (ForwardCaptionClick(WM_NCLBUTTONDBLCLK, point)) return 0;
        break;
    case WM_SETTINGCHANGE: {
        const LRESULT result = CKTToolBar::WindowProc(message, wParam, lParam);
        RecalcGlass(FALSE);
        return result;
    }
    case WM_CONTEXTMENU:
        if (OnContextMenuMessage(point)) return 0;
        break;
    case WM_WINDOWPOSCHANGED: {
        const LRESULT result = CKTToolBar::WindowProc(message, wParam, lParam);
        if (lParam != 0) OnWindowPosChangedMessage(*reinterpret_cast<const WINDOWPOS*>(lParam));
        return result;
    }
    case WM_DPICHANGED_AFTERPARENT:
        // A hidden bar bypasses the base toolbar's handling of the new DPI.
        if (!IsWindowVisible()) return ::DefWindowProcA(GetSafeHwnd(), message, wParam, lParam);
        break;
    default:
        break;
    }
    // The test against 0 keeps WM_NULL from matching if the message identifier is itself 0.
    if (message == VIVI_CHANGEVISUALMANAGER && message != 0) {
        LoadNavigationImages();
        return 0;
    }
    if (message == VIVI_POSTDPICHANGED && message != 0) {
        const LRESULT result = CKTToolBar::WindowProc(message, wParam, lParam);
        // Forced, because the buttons have to hear of the glass state again after a DPI change
        // even if it is the same. The base runs first, so the height read is the one it leaves.
        RecalcGlass(TRUE);
        return result;
    }
    return CKTToolBar::WindowProc(message, wParam, lParam);
}
