/*
 * Implements a button that opens either a menu, which returns the picked command before the
 * opening call ends, or a dialog popup that stays open after it. Mouse and key presses end in
 * OnShowMenu, which picks the path. The menu path stores the command, sends WM_COMMAND and
 * restores the normal look itself. The dialog path leaves the popup pointers and the active flag
 * set until the popup is closed, forgotten or dropped. Menu tracking, the parent's handler and
 * popup creation can run code that destroys the button, so its existence is checked again after
 * each.
 */
#include "toolkit/controls/KTMenuButton.h"

#include "platform/afxwin/CWeakWnd.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTContextMenuManager.h"
#include "toolkit/dialogs/dialog/KTDialog.h"
#include "toolkit/toolbars/KTDlgPopupMenu.h"
#include "toolkit/toolbars/KTDowncast.h"
#include "toolkit/toolbars/KTPopupMenu.h"

IMPLEMENT_DYNCREATE(CKTMenuButton, CKTButton)

namespace {

constexpr int kArrowPadding = 8;    // beside the glyph in the arrow part, at 96 DPI
constexpr int kSeparatorInset = 2;  // the split separator's width and end gaps, at 96 DPI
constexpr int kDisabledVariant = 1;
// RDW_UPDATENOW paints before RedrawWindow returns, and RDW_FRAME takes in the non-client area.
constexpr UINT kFrameRedraw = RDW_FRAME | RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE;

}  // namespace

// ---------------------------------------------------------------- state

CKTMenuButton::~CKTMenuButton() { DropPopupDialog(); }

// Runs from both WM_DESTROY and the destructor; the second run finds a null pointer and returns.
void CKTMenuButton::DropPopupDialog()
{
    if (m_pPopupMenu == nullptr) return;
    // The popup goes first and is told to leave this button alone.
    CWnd* popup = m_pPopupMenu;
    // Cleared before DestroyWindow, so a call back into the button while the popup goes down finds
    // nothing open.
    m_pPopupMenu = nullptr;
    m_pOpenDialog = nullptr;
    m_bMenuIsActive = FALSE;
    if (auto* dialogPopup = DYNAMIC_DOWNCAST(CKTDlgPopupMenu, popup)) dialogPopup->ForgetOpener();
    if (popup->GetSafeHwnd() != nullptr) popup->DestroyWindow();
}

// Only clears pointers and state: the popup is neither closed nor destroyed here, and nothing is
// repainted.
void CKTMenuButton::ForgetPopupMenu()
{
    m_pPopupMenu = nullptr;
    m_pOpenDialog = nullptr;
    ResetOpenState();
}

// Leaves the highlight as it is and does not repaint; a caller that needs the new look shown must
// redraw.
void CKTMenuButton::ResetOpenState()
{
    m_bPushed = FALSE;
    ReleaseButtonCapture();
    m_bMenuIsActive = FALSE;
}

void CKTMenuButton::PressAndCapture()
{
    // Pushed and highlighted is this button's pressed look.
    m_bPushed = TRUE;
    m_bHighlighted = TRUE;
    // The flag keeps a repeated press from taking the capture a second time.
    if (!m_bCaptured) {
        SetCapture();
        m_bCaptured = TRUE;
    }
}

void CKTMenuButton::ClosePopupDialog()
{
    if (m_pPopupMenu != nullptr) {
        // The close goes to the dialog's parent while the dialog window exists, otherwise to the
        // popup itself.
        CWnd* frame = m_pOpenDialog != nullptr && m_pOpenDialog->GetSafeHwnd() != nullptr ? m_pOpenDialog->GetParent()
                                                                                           : m_pPopupMenu;
        // Posted, not sent: the popup handles it after this method has already cleared its
        // pointers.
        if (frame != nullptr && frame->GetSafeHwnd() != nullptr) frame->PostMessage(WM_CLOSE);
        m_pPopupMenu = nullptr;
        m_pOpenDialog = nullptr;
    }
    ResetOpenState();
    if (GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, kFrameRedraw);
}

bool CKTMenuButton::IsResetOnMouseLeave() const
{
    // False only while a stay-pressed button is pushed with its menu open, so moving the mouse
    // away does not undo the pressed look.
    return !(m_bMenuIsActive && m_bStayPressed && m_bPushed);
}

// ---------------------------------------------------------------- opening

void CKTMenuButton::OnShowMenu()
{
    CRect window;
    GetWindowRect(window);
    // For a button at left 100, top 50, right 180, bottom 74, the point is (100,74) by default,
    // (180,74) right-aligned and (180,50) with a right arrow.
    const bool rightSide = m_bRightArrow || m_bRightAlign;
    int x = rightSide ? window.right : window.left;
    const int y = m_bRightArrow ? window.top : window.bottom;
    if (m_pDialogClass != nullptr) {
        if (m_pPopupMenu != nullptr) {
            ClosePopupDialog();
            return;
        }
        // In a mirrored window the sides swap: the default x of 100 in the example above becomes
        // 180.
        if (GetExStyle() & WS_EX_LAYOUTRTL) x = rightSide ? window.left : window.right;
        m_ptLastMenu = CPoint(x, y);
        ShowDialogPopup(window, x, y);
        return;
    }
    // The active flag also stops a second menu from opening while the first is being tracked.
    if (m_hMenu == nullptr || m_bMenuIsActive) return;
    m_ptLastMenu = CPoint(x, y);
    if (m_bStayPressed) PressAndCapture();
    m_bMenuIsActive = TRUE;
    Invalidate();
    // Paints the pressed look now, before tracking holds up this call.
    UpdateWindow();
    // Kept in a local so the later checks need not read the handle from the button.
    const HWND self = GetSafeHwnd();
    m_nMenuResult = int(TrackMenu(x, y));
    if (!::IsWindow(self)) return;
    // Zero means nothing was picked, so the parent is not told.
    if (m_nMenuResult != 0 && GetParent() != nullptr)
        GetParent()->SendMessage(WM_COMMAND, WPARAM(GetDlgCtrlID()), LPARAM(self));
    // The parent's command handler may have destroyed the button.
    if (!::IsWindow(self)) return;
    m_bPushed = FALSE;
    m_bHighlighted = FALSE;
    m_bMenuIsActive = FALSE;
    Invalidate();
    UpdateWindow();
    ReleaseButtonCapture();
}

UINT CKTMenuButton::TrackMenu(int x, int y)
{
    UINT chosen = 0;
    if (m_bOSMenu || g_pContextMenuManager == nullptr) {
        // TPM_RETURNCMD hands the command back and TPM_NONOTIFY silences the menu's own
        // notifications, leaving OnShowMenu to tell the parent.
        chosen = UINT(::TrackPopupMenu(m_hMenu, TPM_RETURNCMD | TPM_NONOTIFY, x, y, 0, GetSafeHwnd(), nullptr));
    } else if (!g_pContextMenuManager->IsTracking()) {
        // The cue setting is shared by the whole toolkit, so it is changed for this menu only and
        // then put back. If another menu is already tracked, the result stays 0.
        const BOOL savedCues = globalData.bShowKeyboardCues;
        globalData.bShowKeyboardCues = m_bShowUnderlines;
        chosen = g_pContextMenuManager->TrackPopupMenu(m_hMenu, x, y, this, FALSE);
        globalData.bShowKeyboardCues = savedCues;
    }
    if (GetSafeHwnd() != nullptr) SetFocus();
    return chosen;
}

void CKTMenuButton::ShowDialogPopup(const CRect&, int x, int y)
{
    auto* popup = new CKTDlgPopupMenu(this, m_pDialogClass, UINT(m_nDialogParam));
    popup->m_bRightAlign = m_bRightAlign;
    popup->m_nOption = m_nPopupOption;
    // Sent, not posted, so the other popup handles its close before the new one is created.
    if (CKTPopupMenu* open = CKTPopupMenu::GetActiveMenu(); open != nullptr && open->GetSafeHwnd() != nullptr)
        open->SendMessage(WM_CLOSE);
    if (m_bStayPressed) PressAndCapture();
    m_bMenuIsActive = TRUE;
    const CWeakWnd self(this);
    if (!popup->CreatePopup(this, x, y, nullptr)) {
        // A popup that failed to open is deleted here; the members were not yet pointed at it.
        delete popup;
        if (self.IsAlive()) ResetOpenState();
        return;
    }
    // With the button gone, none of its members may be touched.
    if (!self) return;
    m_pPopupMenu = popup;
    m_pOpenDialog = popup->GetDialog();
    OnBeforeShowPopupDialog(m_pOpenDialog);
    RedrawWindow(nullptr, nullptr, kFrameRedraw);
}

BOOL CKTMenuButton::PreTranslateMessage(MSG* msg)
{
    // Enter is taken here, before dialog handling can pass it to a default button, and only when
    // no toolkit popup is active.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && msg->hwnd == GetSafeHwnd() &&
        CKTPopupMenu::GetActiveMenu() == nullptr) {
        m_bOpenedByPress = TRUE;
        OnShowMenu();
        return TRUE;
    }
    return CKTButton::PreTranslateMessage(msg);
}

// ---------------------------------------------------------------- messages

LRESULT CKTMenuButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYDOWN:
        if (wParam == VK_SPACE || wParam == VK_DOWN) {
            m_bOpenedByPress = TRUE;
            OnShowMenu();
            return 0;
        }
        break;
    // Asks a dialog to deliver arrow keys here, so Down opens the menu instead of moving the
    // focus.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN: {
        if (m_bMenuIsActive) break;
        m_bOpenedByPress = TRUE;
        CRect client;
        GetClientRect(client);
        // A press on the main part of a split button goes on to the base class as a plain click;
        // clearing the flag lets its release through too, and the zero result tells it from a
        // picked command.
        if (m_bDefaultClick && !ArrowPart(client).PtInRect(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)))) {
            m_bOpenedByPress = FALSE;
            m_nMenuResult = 0;
            break;
        }
        SetFocus();
        OnShowMenu();
        return 0;
    }
    case WM_LBUTTONUP:
        if (m_bStayPressed && m_bMenuIsActive && m_bPushed) {
            m_bHighlighted = FALSE;
            const LRESULT result = CButton::DefWindowProc(message, wParam, lParam);
            ReleaseButtonCapture();
            return result;
        }
        // Swallows the release that belongs to the opening press, so the base class does not see
        // it as a click.
        if (m_bOpenedByPress) {
            m_bOpenedByPress = FALSE;
            return 0;
        }
        break;
    case WM_KILLFOCUS:
        if (m_bStayPressed && m_bMenuIsActive && m_bPushed) {
            const LRESULT result = CButton::DefWindowProc(message, wParam, lParam);
            ReleaseButtonCapture();
            m_bHighlighted = FALSE;
            m_bMouseInside = FALSE;
            return result;
        }
        break;
    case WM_LBUTTONDBLCLK: {
        LRESULT result = 0;
        if (!m_bMenuIsActive) result = CKTButton::WindowProc(message, wParam, lParam);
        ReleaseButtonCapture();
        return result;
    }
    case WM_DESTROY:
        // The popup goes while this window still exists; the base class then handles the message
        // as usual.
        DropPopupDialog();
        if (m_menu.GetSafeHmenu() != nullptr) m_menu.DestroyMenu();
        break;
    default:
        break;
    }
    return CKTButton::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------- sizes and drawing

CRect CKTMenuButton::ArrowPart(const CRect& rect) const
{
    // With a glyph 9 wide at 96 DPI the part is 9 + 8 = 17 wide, so a rectangle from 0 to 100
    // gives an arrow from 83 to 100. Hit testing and drawing both use this split.
    const int width = CMenuGlyphs::GlyphSize().cx + globalUtils.ScaleIntForWindow(kArrowPadding, GetSafeHwnd());
    CRect arrow = rect;
    arrow.left = arrow.right - width;
    return arrow;
}

CSize CKTMenuButton::SizeToContent(BOOL calculateOnly)
{
    // The base class only measures; the window is resized once below, with the glyph width
    // included.
    CSize size = CKTButton::SizeToContent(TRUE);
    size.cx += CMenuGlyphs::GlyphSize().cx;
    if (!calculateOnly) SetWindowPos(nullptr, -1, -1, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return size;
}

void CKTMenuButton::DrawMenuArrow(CDC* dc, const CRect& rect, UINT state)
{
    int variant = kDisabledVariant;
    if (!(state & ODS_DISABLED)) {
        COLORREF text = globalData.clrBtnText;
        // COLORREF(-1) marks a look colour that is not set; the global button text colour then
        // stays.
        if (m_bVisualManagerStyle && m_clrLookText != COLORREF(-1)) text = m_clrLookText;
        variant = CMenuGlyphs::VariantForBackground(text, FALSE);  // a glyph in the text colour
    }
    CMenuGlyphs::DrawCentered(dc, m_bRightArrow ? kRightGlyph : kDownGlyph, rect, variant);
}

void CKTMenuButton::DrawContent(CDC* dc, CRect rect, UINT state)
{
    CKTDrawOnGlass glass(m_bOnGlass);
    const CRect arrow = ArrowPart(rect);
    CRect content = rect;
    // Ends the content where the arrow begins, so text and image are laid out clear of the glyph.
    content.right = arrow.left;
    CKTButton::DrawContent(dc, content, state);
    DrawMenuArrow(dc, arrow, state);
    if (m_bDefaultClick) DrawSplitSeparator(dc, arrow);
}

void CKTMenuButton::DrawSplitSeparator(CDC* dc, const CRect& arrow)
{
    const int d = globalUtils.ScaleIntForWindow(kSeparatorInset, GetSafeHwnd());
    // With d = 2, an arrow part of (83, 0, 100, 24) gives a separator of (83, 2, 85, 22).
    CRect separator(arrow.left, arrow.top + d, arrow.left + d, arrow.bottom - d);
    if (!IsWinThemeUsed() || m_bNoTheme) {
        // Without a theme the separator moves by the push offset while the button is pressed.
        if (m_bPushed && m_bHighlighted) separator.OffsetRect(m_sizePushOffset);
    }
    if (m_bOnGlass) {
        CKTDrawManager draw(*dc);
        draw.PaintLine(separator.left, arrow.top + d, separator.left, arrow.bottom - d, globalData.clrBtnDkShadow);
        return;
    }
    CKTVisualManager* look = CKTVisualManager::Current();
    // The qualified call in the else branch skips virtual dispatch, so the base look draws
    // whichever manager is current.
    if (m_bVisualManagerStyle) look->DrawMenuButtonFrame(dc, this, separator);
    else look->CKTVisualManager::DrawMenuButtonFrame(dc, this, separator);
}

void CKTMenuButton::OnDrawBorder(CDC* dc, CRect& rect, UINT state)
{
    // Unless the button is split, no border is drawn here.
    if (m_bDefaultClick) CKTButton::OnDrawBorder(dc, rect, state);
}
