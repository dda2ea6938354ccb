/*
 * Places real child windows, an edit with optional spin and clear buttons, inside a ribbon element
 * and keeps them in step with it. Layout drives this: GetIntermediateSize measures the element,
 * then UpdateAfterLayout calls PositionEditWindows, which creates the windows when first needed
 * and moves or hides them. The value lives in m_strEdit and outlasts the windows; a new edit
 * window is filled from it, and SetEditText passes it to the window and to other edits with the
 * same id. The element owns the windows, and code using them checks that they exist.
 */
#include "toolkit/ribbon/elements/KTRibbonEdit.h"

#include <algorithm>

#include "platform/afxwin/CToolTipCtrl.h"
#include "platform/mfc/List.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonMessages.h"
#include "toolkit/ribbon/KTRibbonPanelMenuBar.h"
#include "toolkit/ribbon/elements/KTClearButton.h"
#include "toolkit/ribbon/elements/KTRibbonEditCtrl.h"
#include "toolkit/ribbon/elements/KTRibbonSpinButtonCtrl.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNCREATE(CKTRibbonEdit, CKTRibbonButton)

namespace {

constexpr int kHorizontalMargin = 2, kVerticalMargin = 3;
constexpr int kCategoryImageGap = 6;  // added to the category's small image height
constexpr int kSpinWidth = 16;        // scaled: the strip the spin buttons take from the box

// Destroys a hosted window and deletes its object.
template <class Window>
void DestroyHosted(Window*& window)
{
    if (window == nullptr) return;
    // The window is destroyed before its object, so its last messages still reach the complete
    // derived class. The pointer is taken by reference and ends up null, which lets
    // PositionEditWindows create the edit again.
    if (window->GetSafeHwnd() != nullptr) window->DestroyWindow();
    delete window;
    window = nullptr;
}

void ShowHosted(CWnd* window, BOOL show)
{
    if (window != nullptr && window->GetSafeHwnd() != nullptr) window->ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
}

}  // namespace

CKTRibbonEdit::CKTRibbonEdit() { CommonInit(); }

CKTRibbonEdit::CKTRibbonEdit(UINT id, int width, LPCSTR label, int smallImageIndex, int simplifiedStyle,
                             BOOL hiddenInNormalMode)
{
    CommonInit();
    m_nID = id;
    // Both widths start equal; SetWidth later changes one without the other.
    m_nWidth = m_nWidthFloaty = width;
    m_nSmallImageIndex = smallImageIndex;
    m_nSimplifiedStyle = simplifiedStyle;
    m_bHiddenInNormalMode = hiddenInNormalMode;
    SetText(label);
}

CKTRibbonEdit::~CKTRibbonEdit() { DestroyEditWindows(); }

void CKTRibbonEdit::CommonInit() { m_szMargin = CSize(kHorizontalMargin, kVerticalMargin); }

// ---- the value --------------------------------------------------------------------------------------------------

void CKTRibbonEdit::SetEditText(LPCSTR text)
{
    const CString value = text != nullptr ? text : "";
    if (value != m_strEdit) {
        m_strEdit = value;
        if (m_pWndEdit != nullptr && m_pWndEdit->GetSafeHwnd() != nullptr) m_pWndEdit->SetTextInternally(m_strEdit);
        Redraw();
    }
    // Ends the recursion between edits that share an id. If A, B and C do, A sets the flag on B
    // and calls it; B takes the text and returns here instead of calling A and C. The check
    // follows the comparison above, so an unchanged value is still passed on to the others.
    if (m_bSynchronizing) return;
    CKTRibbonBar* bar = GetOwnerRibbonBar();
    if (bar == nullptr) return;
    CKTRibbonElementArray same;
    bar->GetElementsByID(m_nID, same);
    for (CKTBaseRibbonElement* element : same) {
        auto* other = dynamic_cast<CKTRibbonEdit*>(element);
        if (other == nullptr || other == this) continue;
        other->m_bSynchronizing = TRUE;
        // A temporary copy is passed, so the text stays valid even if m_strEdit changes during the
        // call.
        other->SetEditText(CString(m_strEdit));
        other->m_bSynchronizing = FALSE;
        other->m_nLastReason = m_nLastReason;
    }
}

void CKTRibbonEdit::NotifyCommand(int reason)
{
    m_nLastReason = reason;
    // A copy also gives the reason to its original, before the command runs, so a handler that
    // asks the original sees the same reason.
    if (auto* original = dynamic_cast<CKTRibbonEdit*>(m_pOriginal)) original->m_nLastReason = reason;
    ExecuteCommand(TRUE);
}

// ---- settings ---------------------------------------------------------------------------------------------------

void CKTRibbonEdit::SetWidth(int width, BOOL floaty)
{
    if (floaty) m_nWidthFloaty = width;
    else m_nWidth = width;
}

void CKTRibbonEdit::EnableSpinButtons(int minimum, int maximum)
{
    m_nMin = minimum;
    m_nMax = maximum;
    m_bHasSpinButtons = TRUE;
    // Without a spin window the range is only stored; CreateSpinButton applies it later.
    if (m_pWndSpin != nullptr && m_pWndSpin->GetSafeHwnd() != nullptr) m_pWndSpin->SetRange32(minimum, maximum);
}

void CKTRibbonEdit::EnableSearchMode(BOOL enable, LPCSTR prompt)
{
    if (!CanEnableSearchMode()) return;
    // Switching on only sets the flag and the prompt; the clear button is made in CreateEdit
    // together with the next edit window. Switching off destroys the button at once.
    m_bSearchMode = enable;
    if (enable) SetPrompt(prompt);
    else DestroyHosted(m_pClearButton);
}

void CKTRibbonEdit::EnableAutoComplete(BOOL enable, COLORREF highlightText, COLORREF highlightFill)
{
    m_bAutoCompleteList = enable;
    m_clrHighlightText = highlightText;
    m_clrHighlightFill = highlightFill;
}

BOOL CKTRibbonEdit::FillAutoCompleteList(const CString& text, CStringList& list)
{
    CWnd* target = GetCommandTarget();
    if (target == nullptr || target->GetSafeHwnd() == nullptr) return FALSE;
    // Stored before the message is sent, so that the receiver, which gets this element in wParam,
    // can read the text being completed.
    m_strEdit = text;
    target->SendMessage(VIVI_RIBBONEDIT_ON_FILL_AUTOCOMPLETE_LIST(), WPARAM(this), LPARAM(&list));
    return !list.IsEmpty();
}

// ---- the hosted windows -----------------------------------------------------------------------------------------

CWnd* CKTRibbonEdit::GetChildControl() const { return m_pWndEdit; }

void CKTRibbonEdit::DestroyEditWindows()
{
    DestroyHosted(m_pWndEdit);
    DestroyHosted(m_pWndSpin);
    DestroyHosted(m_pClearButton);
    m_clrCachedText = COLORREF(-1);
}

void CKTRibbonEdit::HideEditWindows()
{
    ShowHosted(m_pWndEdit, FALSE);
    ShowHosted(m_pWndSpin, FALSE);
    ShowHosted(m_pClearButton, FALSE);
    // -1 stands for no placed edit window; PositionEditWindows stores the real left edge again.
    m_nEditLeft = -1;
}

void CKTRibbonEdit::OnShow(BOOL show)
{
    ShowHosted(m_pWndEdit, show);
    ShowHosted(m_pWndSpin, show);
    // The clear button is shown only while there is text to clear.
    ShowHosted(m_pClearButton, show && !m_strEdit.IsEmpty());
}

void CKTRibbonEdit::OnEnableChanged(BOOL enabled)
{
    for (CWnd* window : {static_cast<CWnd*>(m_pWndEdit), static_cast<CWnd*>(m_pWndSpin),
                         static_cast<CWnd*>(m_pClearButton)})
        if (window != nullptr && window->GetSafeHwnd() != nullptr) window->EnableWindow(enabled);
}

void CKTRibbonEdit::OnFontChanged()
{
    CKTRibbonButton::OnFontChanged();
    CWnd* host = GetHostWindow();
    // The edit window keeps a font of its own, so a changed host font has to be sent to it.
    if (m_pWndEdit != nullptr && m_pWndEdit->GetSafeHwnd() != nullptr && host != nullptr)
        m_pWndEdit->SendMessage(WM_SETFONT, WPARAM(host->SendMessage(WM_GETFONT)), TRUE);
    m_clrCachedText = COLORREF(-1);
}

void CKTRibbonEdit::Redraw()
{
    // The element is painted first, then its visible child windows, which paint themselves.
    CKTRibbonButton::Redraw();
    for (CWnd* window : {static_cast<CWnd*>(m_pWndEdit), static_cast<CWnd*>(m_pWndSpin),
                         static_cast<CWnd*>(m_pClearButton)})
        if (window != nullptr && window->GetSafeHwnd() != nullptr && window->IsWindowVisible())
            window->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

CKTRibbonEditCtrl* CKTRibbonEdit::MakeEditWindow(CWnd* host)
{
    if (host == nullptr || host->GetSafeHwnd() == nullptr) return nullptr;
    const DWORD align = m_nAlign == kAlignCenter ? ES_CENTER : m_nAlign == kAlignRight ? ES_RIGHT : ES_LEFT;
    // Created without WS_VISIBLE and with an empty rectangle; PositionEditWindows shows it once it
    // has its place.
    CKTRibbonEditCtrl* edit = CreateEdit(host, WS_CHILD | WS_TABSTOP | ES_WANTRETURN | ES_AUTOHSCROLL | align);
    if (edit == nullptr) return nullptr;
    if (IsDisabled()) edit->EnableWindow(FALSE);
    edit->SetTextMode(TM_PLAINTEXT);
    // A rich edit control sends EN_CHANGE only when its event mask contains ENM_CHANGE; without
    // it, typing would go unreported.
    edit->SetEventMask(edit->GetEventMask() | ENM_CHANGE);
    edit->SetFont(host->GetFont(), FALSE);
    edit->SetTextInternally(m_strEdit);
    return edit;
}

CKTRibbonEditCtrl* CKTRibbonEdit::CreateEdit(CWnd* parent, DWORD style)
{
    if (m_bReadOnly) style |= ES_READONLY;
    auto* edit = new CKTRibbonEditCtrl(*this);
    if (!edit->Create(style, CRect(0, 0, 0, 0), parent, m_nID)) {
        delete edit;
        return nullptr;
    }
    // A failed spin or clear button does not fail the edit; the box then works without it.
    CreateSpinButton(edit, parent);
    if (m_bSearchMode && m_pClearButton == nullptr) {
        m_pClearButton = new CKTClearButton(*this);
        if (!m_pClearButton->CreateFor(parent, IsOnQAT())) DestroyHosted(m_pClearButton);
    }
    // A limit of zero or less leaves the control's default limit in force.
    if (m_nTextLimit > 0) edit->SendMessage(EM_EXLIMITTEXT, 0, m_nTextLimit);
    // Must be set before AddToolTipWindows, which does nothing while the pointer is null.
    m_pWndEdit = edit;
    AddToolTipWindows();
    return edit;
}

BOOL CKTRibbonEdit::CreateSpinButton(CKTRibbonEditCtrl* edit, CWnd* parent)
{
    if (!m_bHasSpinButtons) return FALSE;
    auto* spin = new CKTRibbonSpinButtonCtrl(*this);
    const DWORD style = WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS;
    if (!spin->Create(style, CRect(0, 0, Scale(kSpinWidth), 0), parent, m_nID)) {
        delete spin;
        return FALSE;
    }
    // With UDS_ALIGNRIGHT the spin control places itself at the right edge of its buddy and
    // narrows the buddy to make room. UDS_SETBUDDYINT makes it write its position into the edit.
    spin->SetBuddy(edit);
    spin->SetRange32(m_nMin, m_nMax);
    m_pWndSpin = spin;
    return TRUE;
}

// The edit window's tips come from the tooltip control of the window hosting
// it: the popup bar's on a popup, else the ribbon bar's.
CToolTipCtrl* CKTRibbonEdit::HostToolTips() const
{
    if (IsOnPopup()) return m_pParentMenuBar->GetToolTipCtrl();
    CKTRibbonBar* bar = GetOwnerRibbonBar();
    return bar != nullptr ? bar->GetToolTipCtrl() : nullptr;
}

void CKTRibbonEdit::AddToolTipWindows()
{
    CToolTipCtrl* tips = HostToolTips();
    if (tips == nullptr || tips->GetSafeHwnd() == nullptr || m_pWndEdit == nullptr) return;
    // With the callback value the tooltip control asks for the text each time it needs it, so no
    // text is stored here.
    tips->AddTool(m_pWndEdit, LPSTR_TEXTCALLBACK);
}

void CKTRibbonEdit::RemoveEditToolTip()
{
    CToolTipCtrl* tips = HostToolTips();
    if (tips == nullptr || tips->GetSafeHwnd() == nullptr || m_pWndEdit == nullptr) return;
    tips->DelTool(m_pWndEdit);
}

// ---- layout -----------------------------------------------------------------------------------------------------

int CKTRibbonEdit::GetEditWidth() const
{
    // A collapsed search box is a square as wide as the element is high.
    if (IsCollapsedSearch()) return m_rect.Height();
    return m_nPlacement == 0 && m_bMenuItemMode ? m_nWidth : (IsOnFloaty() ? m_nWidthFloaty : m_nWidth);
}

int CKTRibbonEdit::ScaledWidth(int width) const
{
    // Menu items and elements with scaling off keep their width in plain pixels. Otherwise, at 150
    // percent, 100 becomes 150, and an available width of 120 then cuts it to 120. An available
    // width below 1 means no limit.
    if (!m_bNoScaling && !m_bMenuItemMode && globalUtils.GetDpiScaleForWindow(GetHostHwnd()) > 1.0)
        width = Scale(width);
    if (m_nAvailableWidth >= 1 && width >= m_nAvailableWidth) width = m_nAvailableWidth;
    return width;
}

int CKTRibbonEdit::GetScaledEditWidth() const
{
    return IsCollapsedSearch() ? GetEditWidth() : ScaledWidth(GetEditWidth());
}

CSize CKTRibbonEdit::GetIntermediateSize(CDC* dc)
{
    int width = GetScaledEditWidth();
    TEXTMETRIC metrics{};
    if (dc != nullptr) dc->GetTextMetrics(&metrics);
    // Rounded up to an even number: 17 becomes 18, 16 stays 16.
    m_nTextHeight = int(metrics.tmHeight) + int(metrics.tmHeight) % 2;
    if (m_pParentCategory != nullptr) {
        const int imageHeight = m_pParentCategory->GetImageSize(0).cy;
        // Makes the box as high as a small image plus the gap. With an image of 24 and text of 18
        // the margin is (24 + 6 - 18) / 2 = 6, and the height below is 18 + 2 * 6 = 30. The margin
        // never falls under 2.
        m_szMargin.cy = std::max(2, (imageHeight + kCategoryImageGap - m_nTextHeight) / 2);
    }
    m_nLabelWidth = 0;
    int height = m_nTextHeight + 2 * int(m_szMargin.cy);
    // Collapsed, the element takes one and a half times its height: 45 by 30 for a height of 30.
    if (IsCollapsedSearch()) return CSize(height * 3 / 2, height);
    // On the quick access toolbar and the floaty there is no label part. Elsewhere image and text
    // each get the margin on both sides: with a margin of 2, an image of 16 and a text of 40 give
    // 20 + 44 = 64, added to the width of the box.
    if (!IsOnQAT() && !IsOnFloaty()) {
        const CSize image = GetImageSize(TRUE);
        if (!KTIsEmptySize(image)) {
            m_nLabelWidth = image.cx + 2 * int(m_szMargin.cx);
            height = std::max(height, int(image.cy));
        }
        OnCalcTextSize(dc);
        if (m_szTextSize.cx > 0) {
            m_nLabelWidth += m_szTextSize.cx + 2 * int(m_szMargin.cx);
            height = std::max(height, int(m_szTextSize.cy));
        }
        width += m_nLabelWidth;
    }
    return CSize(width, m_szPadding.cy - 1 + height);
}

CSize CKTRibbonEdit::GetCompactSize(CDC* dc)
{
    const CString label = m_strText;
    const CSize text = m_szTextSize;
    // The label is taken away for the duration of the measurement, so only image and box count,
    // and is then restored. m_nLabelWidth is not restored and keeps the value without text.
    m_strText.Empty();
    m_szTextSize = CSize(0, 0);
    const CSize size = GetIntermediateSize(dc);
    m_strText = label;
    m_szTextSize = text;
    return size;
}

void CKTRibbonEdit::UpdateAfterLayout(CDC* dc)
{
    CKTRibbonButton::UpdateAfterLayout(dc);
    PositionEditWindows();
}

// The host's layout direction changed: the hosted windows are placed afresh.
void CKTRibbonEdit::OnRTLChanged(BOOL isRTL)
{
    CKTRibbonButton::OnRTLChanged(isRTL);
    // An empty rectangle differs from the new one, so PositionEditWindows does not take its early
    // exit for an unchanged position.
    m_rectEdit.SetRectEmpty();
    m_rectDropButton.SetRectEmpty();
    const BOOL shown = m_pWndEdit != nullptr && m_pWndEdit->GetSafeHwnd() != nullptr && m_pWndEdit->IsWindowVisible();
    // A hidden edit window needs no new place now; the next layout gives it one.
    if (m_rect.IsRectEmpty() || (!shown && !IsCollapsedSearch())) return;
    CWnd* host = GetHostWindow();
    CKTClientDC dc(host != nullptr && host->GetSafeHwnd() != nullptr ? host : nullptr);
    UpdateAfterLayout(&dc);
}

CRect CKTRibbonEdit::EditWindowRect() const
{
    CRect r = m_rectEdit;
    r.DeflateRect(0, m_szPadding.cy / 2);
    // The box is the right-hand part of the element; the label lies to its left.
    r.left = r.right - GetScaledEditWidth();
    if (HasSpinButtons()) {
        r.top += m_szMargin.cy;
        r.left += m_szMargin.cx;
        r.right -= 2;
        r.bottom -= m_szMargin.cy;
    } else {
        r.DeflateRect(m_szMargin.cx, m_szMargin.cy);
    }
    const CSize image = GetEditImageSize();
    // In search mode room is left on the right for the clear button: with an element height of 24
    // and an image width of 16, that is 24 + 8 = 32 pixels. A search box outside search mode
    // leaves the same room on the left.
    if (m_bSearchMode) r.right -= m_rect.Height() + image.cx / 2;
    else if (IsSearchBox()) r.left += m_rect.Height() + image.cx / 2;
    if (m_nTextHeight > 0) {
        // Centres one line of text by cutting the same amount above and below. A height of 26 with
        // text of 18 loses 4 on each side and leaves 18; an odd surplus is rounded up, so 25
        // leaves 17. A box lower than its text is not enlarged.
        const int shrink = std::max(0, int((r.Height() - m_nTextHeight) * 0.5 + 0.5));
        r.DeflateRect(0, shrink);
    }
    return r;
}

void CKTRibbonEdit::PositionEditWindows()
{
    if (m_rect.IsRectEmpty() || IsCollapsedSearch()) {
        HideEditWindows();
        return;
    }
    const CRect oldEdit = m_rectEdit;
    m_rectEdit = m_rect;
    m_rectEdit.left = m_rectEdit.right - GetScaledEditWidth();
    m_bIntermediateMode = TRUE;
    CWnd* host = GetHostWindow();
    if (m_pWndEdit == nullptr) {
        // CreateEdit stores the new window in m_pWndEdit. After a failure the pointer is still
        // null, so the next layout tries again.
        if (MakeEditWindow(host) == nullptr) return;
    } else if (oldEdit == m_rectEdit && m_pWndEdit->IsWindowVisible()) {
        // Nothing moved and the window is visible, so it is left alone. A hidden one goes on to be
        // placed and shown.
        return;
    }
    const CRect r = EditWindowRect();
    m_pWndEdit->SetWindowPos(nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    m_pWndEdit->ShowWindow(SW_SHOWNOACTIVATE);
    m_nEditLeft = r.left;
    if (m_pWndSpin != nullptr && m_pWndSpin->GetSafeHwnd() != nullptr) {
        m_pWndSpin->m_bOnGlass = IsOnQAT();
        // Moving the edit does not move the spin control; setting the buddy again makes it align
        // itself to the new position.
        m_pWndSpin->SetBuddy(m_pWndEdit);
        m_pWndSpin->ShowWindow(SW_SHOWNOACTIVATE);
    }
    PlaceClearButton();
}

void CKTRibbonEdit::PlaceClearButton()
{
    if (!m_bSearchMode || m_pClearButton == nullptr || m_pClearButton->GetSafeHwnd() == nullptr) return;
    const CSize image = GetEditImageSize();
    // For a height of 24 and an image width of 16 at 96 DPI, the side is 22, the top lies 1 below
    // the element's top, the left edge is 8 + 22 = 30 from its right edge, and the height is cut
    // to 24 - 1 - 2 = 21.
    const int side = m_rect.Height() - Scale(2);
    const int y = m_rect.top + std::max(1, (m_rect.Height() - side - 2) / 2);
    const int x = m_rect.right - std::max(1, int(image.cx) / 2) - side;
    const int height = std::min(int(m_rect.bottom) - y - 2, side);
    m_pClearButton->SetWindowPos(nullptr, x, y, side, height, SWP_NOZORDER | SWP_NOACTIVATE);
    m_pClearButton->ShowWindow(m_strEdit.IsEmpty() ? SW_HIDE : SW_SHOWNOACTIVATE);
}

// ---- focus and input --------------------------------------------------------------------------------------------

void CKTRibbonEdit::SetFocused(BOOL start)
{
    if (m_pWndEdit == nullptr || m_pWndEdit->GetSafeHwnd() == nullptr || !m_pWndEdit->IsWindowVisible()) return;
    if (start) {
        m_pWndEdit->SetFocus();
        m_pWndEdit->SetSel(0, -1);
    } else {
        CWnd* parent = m_pWndEdit->GetParent();
        // Leaving the edit gives the focus to the ribbon bar or, on a popup, to the window that
        // holds the popup's menu bar.
        if (auto* bar = dynamic_cast<CKTRibbonBar*>(parent)) {
            bar->SetFocus();
        } else if (parent != nullptr && dynamic_cast<CKTRibbonPanelMenuBar*>(parent) != nullptr &&
                   parent->GetParent() != nullptr) {
            parent->GetParent()->SetFocus();
        }
        m_bHasFocus = FALSE;
        m_pWndEdit->SetSel(0, 0);
        Redraw();
    }
    m_pWndEdit->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

BOOL CKTRibbonEdit::EndEditOnOutsideClick(CPoint point)
{
    // Does nothing when the click is inside the element, when no editing is going on, or while
    // m_bIsFocused is set; TRUE tells the caller that editing was ended.
    if (m_rect.PtInRect(point) || !IsEditing() || m_bIsFocused) return FALSE;
    SetFocused(FALSE);
    return TRUE;
}

void CKTRibbonEdit::ToggleCollapsedSearch()
{
    if (!IsCompactSearch()) return;
    m_bSearchExpanded = !m_bSearchExpanded;
    CKTRibbonBar* bar = GetOwnerRibbonBar();
    // The layout has to run between the change of state and SetFocus, because it creates or shows
    // the edit window that is to get the focus.
    if (bar != nullptr) bar->RecalcLayout();
    if (m_bSearchExpanded && m_pWndEdit != nullptr && m_pWndEdit->GetSafeHwnd() != nullptr) m_pWndEdit->SetFocus();
}

void CKTRibbonEdit::OnLButtonDown(CPoint point) { CKTBaseRibbonElement::OnLButtonDown(point); }

void CKTRibbonEdit::OnLButtonUp(CPoint)
{
    // Only a collapsed search box reacts to the release, by expanding; an open one has its edit
    // window to take the mouse.
    if (IsCollapsedSearch()) ToggleCollapsedSearch();
}

void CKTRibbonEdit::OnHighlight(BOOL highlight)
{
    if (m_pWndEdit == nullptr || m_pWndEdit->GetSafeHwnd() == nullptr || !m_pWndEdit->IsWindowVisible()) return;
    m_pWndEdit->SetHot(highlight);
}

BOOL CKTRibbonEdit::OnKeyTip(BOOL forMenu)
{
    if (IsDisabled()) return FALSE;
    if (m_rect.IsRectEmpty()) return CKTBaseRibbonElement::OnKeyTip(forMenu);
    // Expanded first, so that the layout provides an edit window for the focus below; the key tips
    // are then refreshed for the changed layout.
    if (IsCollapsedSearch()) {
        ToggleCollapsedSearch();
        if (CKTRibbonBar* bar = GetOwnerRibbonBar()) bar->RefreshKeyTips();
    }
    if (!forMenu && m_pWndEdit != nullptr && m_pWndEdit->GetSafeHwnd() != nullptr) {
        m_pWndEdit->SetFocus();
        if (!m_strEdit.IsEmpty()) m_pWndEdit->SetSel(0, -1);
    } else {
        // Reached when the key tip asks for the menu, or when there is no edit window to focus.
        DropDownList();
    }
    return TRUE;
}

// ---- copies and accessibility -----------------------------------------------------------------------------------

void CKTRibbonEdit::CopyFrom(const CKTBaseRibbonElement& other)
{
    CKTRibbonButton::CopyFrom(other);
    const auto* edit = dynamic_cast<const CKTRibbonEdit*>(&other);
    if (edit == nullptr) return;
    m_strEdit = edit->m_strEdit;
    // Alignment, read-only style, text limit and the extra buttons are applied when the windows
    // are created, so the old ones are dropped and the next layout builds new ones from the copied
    // settings.
    DestroyEditWindows();
    m_nWidth = edit->m_nWidth;
    m_nWidthFloaty = edit->m_nWidthFloaty;
    m_bHasSpinButtons = edit->m_bHasSpinButtons;
    m_bHasDropDown = edit->m_bHasDropDown;
    m_nMin = edit->m_nMin;
    m_nMax = edit->m_nMax;
    m_nAlign = edit->m_nAlign;
    m_nLabelWidth = edit->m_nLabelWidth;
    m_bSearchMode = edit->m_bSearchMode;
    m_strPrompt = edit->m_strPrompt;
    m_bNoScaling = edit->m_bNoScaling;
    m_bAutoCompleteFromItems = edit->m_bAutoCompleteFromItems;
    m_nTextLimit = edit->m_nTextLimit;
    m_bReadOnly = edit->m_bReadOnly;
    m_bAutoCompleteList = edit->m_bAutoCompleteList;
    m_clrHighlightText = edit->m_clrHighlightText;
    m_clrHighlightFill = edit->m_clrHighlightFill;
}

void CKTRibbonEdit::FillAccessibilityData(CWnd* host, CKTAccessibilityData& data)
{
    CKTRibbonButton::FillAccessibilityData(host, data);
    // The prompt serves as the name only when the base found none.
    if (m_bSearchMode && data.m_strAccName.IsEmpty()) data.m_strAccName = m_strPrompt;
    data.m_strAccValue = m_strEdit;
    data.m_nAccRole = ROLE_SYSTEM_TEXT;
    data.m_bAccState = 0;
    // A disabled edit is not reported as focused, even if it still holds the focus.
    if (IsDisabled()) data.m_bAccState |= STATE_SYSTEM_UNAVAILABLE;
    else if (IsFocused() || IsEditing()) data.m_bAccState |= STATE_SYSTEM_FOCUSED;
    if (m_rect.IsRectEmpty()) data.m_bAccState |= STATE_SYSTEM_INVISIBLE;
    if (m_bReadOnly) data.m_bAccState |= STATE_SYSTEM_READONLY;
}
