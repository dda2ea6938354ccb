/*
 * Hosts an edit control inside a toolbar button and keeps the edit's text, m_strContents and the
 * other buttons of the same command in step. The edit exists while the button has a parent window:
 * OnAttachToParent makes it, OnMove places it, and DestroyEdit removes it after callers have saved
 * its text. Text changes arrive as EN_UPDATE in NotifyCommand, where m_bChangingText and
 * m_bDontNotify separate typed changes from those made by code. CalcSize measures the label, and
 * OnMove, Paint and GetInvalidateRect use that size afterwards.
 */
#include "toolkit/toolbars/KTToolbarEditBoxButton.h"

#include <algorithm>

#include "platform/afxwin/CToolTipCtrl.h"
#include "platform/mfc/Archive.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTAccessibility.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTButtonArchive.h"
#include "toolkit/toolbars/KTDowncast.h"
#include "toolkit/toolbars/KTHostedControlColors.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolbarEditCtrl.h"

IMPLEMENT_SERIAL(CKTToolbarEditBoxButton, CKTToolbarButton, 1)

namespace {

constexpr UINT kSetMargins = 0x00D3;  // EM_SETMARGINS
constexpr WPARAM kBothMargins = 0x3;  // EC_LEFTMARGIN | EC_RIGHTMARGIN
constexpr UINT kScrollCaret = 0x00B7; // EM_SCROLLCARET

HWND WindowOf(const CWnd* window) { return window != nullptr ? window->GetSafeHwnd() : nullptr; }

constexpr int kEditRoleText = 42;
constexpr int kEditStateFocused = 0x4, kEditStateFocusable = 0x100000;

}  // namespace

BOOL CKTToolbarEditBoxButton::s_bFlat = TRUE;

CKTToolbarEditBoxButton::CKTToolbarEditBoxButton()
    : m_iWidth(KTGetGlobalUtils().ScaleIntForWindow(kDefaultWidth, nullptr))
{
}

// A positive width is taken as it is, in pixels; zero or less gives the default width scaled for
// DPI.
CKTToolbarEditBoxButton::CKTToolbarEditBoxButton(UINT command, int image, DWORD style, int width)
    : CKTToolbarButton(command, image, nullptr, FALSE, FALSE), m_dwStyle(style),
      m_iWidth(width > 0 ? width : KTGetGlobalUtils().ScaleIntForWindow(kDefaultWidth, nullptr))
{
}

CKTToolbarEditBoxButton::~CKTToolbarEditBoxButton() { DestroyEdit(); }

// Doesn't save the text: a caller that wants to keep it must read it into m_strContents first. The
// window goes before the object, and the pointer is cleared so that a second call does nothing.
void CKTToolbarEditBoxButton::DestroyEdit()
{
    if (m_pWndEdit == nullptr) return;
    if (m_pWndEdit->GetSafeHwnd() != nullptr) m_pWndEdit->DestroyWindow();
    delete m_pWndEdit;
    m_pWndEdit = nullptr;
}

HWND CKTToolbarEditBoxButton::GetHwnd() const { return WindowOf(m_pWndEdit); }

int CKTToolbarEditBoxButton::HorizontalMargin() const
{
    const int own = KTGetGlobalUtils().ScaleIntForWindow(3, WindowOf(m_pWndParent));
    // The larger of the two margins wins: with 3 of its own and 5 from the look, the edit is inset
    // by 5 on each side.
    return std::max<int>(own, CKTVisualManager::Current()->GetToolbarControlMargin(m_pWndParent).cx);
}

int CKTToolbarEditBoxButton::VerticalMargin() const
{
    const int own = KTGetGlobalUtils().ScaleIntForWindow(1, WindowOf(m_pWndParent));
    return std::max<int>(own, CKTVisualManager::Current()->GetToolbarControlMargin(m_pWndParent).cy);
}

// ---- the edit ----

CKTToolbarEditCtrl* CKTToolbarEditBoxButton::CreateEdit(CWnd* parent, const CRect& rect)
{
    auto* edit = new CKTToolbarEditCtrl(*this);
    // An alignment of -1 leaves the edit's own vertical placement alone;
    // CKTToolbarEditCtrl::FillBackground tests the same value.
    if (m_nVertAlign != -1) edit->SetVerticalAlignment(m_nVertAlign);
    if (!edit->Create(m_dwStyle, rect, parent, m_nID)) {
        // No window was made, so the object is freed here and the button goes on without an edit.
        delete edit;
        return nullptr;
    }
    edit->m_bVisualManagerStyle = TRUE;
    if (m_bCalculatorMode) edit->SetBrowseMode(CKTEdit::BrowseMode_Calculator);
    if (!m_strPrompt.IsEmpty()) edit->SetPromptText(m_strPrompt, m_clrPrompt, FALSE);
    // While the bars are customised the edit takes no input, the same rule that SetStyle applies.
    if (KTToolBarClass::IsCustomizeMode()) edit->EnableWindow(FALSE);
    return edit;
}

void CKTToolbarEditBoxButton::OnAttachToParent(CWnd* parent)
{
    CKTToolbarButton::OnAttachToParent(parent);
    // An edit already living in this parent is kept, with its text and selection. OnDpiChanged
    // therefore has to destroy the edit before it calls here.
    if (m_pWndEdit != nullptr && m_pWndEdit->GetSafeHwnd() != nullptr && m_pWndEdit->GetParent() == parent) return;
    if (m_pWndEdit != nullptr) {
        // The text is read before the old edit goes, so that it can be put into the new one below.
        if (m_pWndEdit->GetSafeHwnd() != nullptr) m_pWndEdit->GetWindowText(m_strContents);
        DestroyEdit();
    }
    // Detaching ends here: the button has no edit, but its contents wait in m_strContents for the
    // next parent.
    if (parent == nullptr || parent->GetSafeHwnd() == nullptr) return;
    CRect rect = Rect();
    rect.DeflateRect(HorizontalMargin(), VerticalMargin());
    // One text line is enough for creation; OnMove works out the final height and position once
    // the edit is visible.
    rect.bottom = rect.top + KTGetGlobalUtils().GetTextHeight(parent->GetSafeHwnd());
    m_pWndEdit = CreateEdit(parent, rect);
    if (m_pWndEdit == nullptr) return;
    OnMove();
    m_pWndEdit->SetFont(&KTGetGlobalUtils().GetRegularFont(m_pWndEdit->GetSafeHwnd()));
    CString text;
    m_pWndEdit->GetWindowText(text);
    // Text the new edit already holds, for instance from an overriding CreateEdit, wins over the
    // kept contents.
    if (!text.IsEmpty()) {
        m_strContents = text;
        return;
    }
    // Marks the text as set by code, so NotifyCommand returns FALSE for the EN_UPDATE this causes.
    m_bChangingText = TRUE;
    m_pWndEdit->SetWindowText(m_strContents);
    m_bChangingText = FALSE;
}

void CKTToolbarEditBoxButton::OnMove()
{
    // A hidden edit isn't moved, which is why Show calls this after showing the window.
    if (m_pWndEdit == nullptr || m_pWndEdit->GetSafeHwnd() == nullptr || !m_pWndEdit->IsWindowVisible()) return;
    const HWND edit = m_pWndEdit->GetSafeHwnd();
    const double scale = KTGetGlobalUtils().GetDpiScaleForWindow(edit);
    // The flat look's frame hugs the text; the raised one needs room of its own.
    const int height = KTGetGlobalUtils().GetTextHeight(edit) + (!s_bFlat ? 4 : scale < 1.1 ? 2 : 0);
    const CRect rect = Rect();
    // Centres the edit, never above the button's top. With a button 22 high and text 14 high at
    // scale 1.0, the flat look gives height 16 and offset 3, the raised one height 18 and offset
    // 2.
    int offset = std::max(0, (rect.Height() - height) / 2);
    // With a label below, the edit stays near the top instead, since centring would push it into
    // the label's space.
    if (m_bTextBelow && m_sizeText.cy > 0) offset = KTGetGlobalUtils().ScaleIntForWindow(2, edit);
    const int margin = HorizontalMargin();
    m_pWndEdit->SetWindowPos(nullptr, rect.left + margin, rect.top + offset, std::max(0, rect.Width() - 2 * margin),
                             height, SWP_NOZORDER | SWP_NOACTIVATE);
    const int inner = KTGetGlobalUtils().ScaleIntForWindow(2, edit);
    // The low word is the left margin and the high word the right, so both sides get the same
    // inner gap.
    m_pWndEdit->SendMessage(kSetMargins, kBothMargins, MAKELONG(inner, inner));
    // A start of -1 drops the selection; the caret is then scrolled into view, as the width may
    // have changed.
    m_pWndEdit->SetSel(-1, 0);
    m_pWndEdit->SendMessage(kScrollCaret);
}

void CKTToolbarEditBoxButton::OnSize(int width)
{
    m_iWidth = width;
    CRect rect = Rect();
    // The left edge stays put and the right one follows the width, so the button's rectangle and
    // m_iWidth agree before OnMove reads them.
    rect.right = rect.left + width;
    SetRect(rect);
    OnMove();
}

void CKTToolbarEditBoxButton::Show(BOOL show)
{
    if (m_pWndEdit != nullptr && m_pWndEdit->GetSafeHwnd() != nullptr) {
        if (show) {
            m_pWndEdit->ShowWindow(SW_SHOWNOACTIVATE);
            OnMove();
        } else {
            m_pWndEdit->ShowWindow(SW_HIDE);
        }
    }
    // Called with or without an edit window, so a derived class can show or hide what it adds.
    OnShowEdit(show);
}

void CKTToolbarEditBoxButton::SetStyle(UINT style)
{
    CKTToolbarButton::SetStyle(style);
    // Both conditions must hold: enabling a button while customising still leaves its edit
    // disabled.
    if (m_pWndEdit != nullptr && m_pWndEdit->GetSafeHwnd() != nullptr)
        m_pWndEdit->EnableWindow((style & kDisabled) == 0 && !KTToolBarClass::IsCustomizeMode());
}

void CKTToolbarEditBoxButton::OnGlobalFontsChanged()
{
    if (m_pWndEdit != nullptr && m_pWndEdit->GetSafeHwnd() != nullptr)
        m_pWndEdit->SetFont(&KTGetGlobalUtils().GetRegularFont(WindowOf(m_pWndParent)));
}

BOOL CKTToolbarEditBoxButton::OnDpiChanged(int /*previousDpi*/, int /*newDpi*/)
{
    if (m_pWndEdit == nullptr) return FALSE;
    // Saves the text and destroys the edit first; otherwise OnAttachToParent would find it in the
    // same parent and keep it at the old scale.
    if (m_pWndEdit->GetSafeHwnd() != nullptr) m_pWndEdit->GetWindowText(m_strContents);
    DestroyEdit();
    OnAttachToParent(m_pWndParent);
    // The new edit paints on glass as the old one did.
    if (m_nAeroValue != 0) SetControlAero(m_nAeroValue);
    return TRUE;
}

BOOL CKTToolbarEditBoxButton::OnClick(CWnd* /*window*/, BOOL /*delayed*/)
{
    // TRUE tells the caller that a visible edit is there to take the click; nothing else happens
    // here.
    return m_pWndEdit != nullptr && m_pWndEdit->GetSafeHwnd() != nullptr && m_pWndEdit->IsWindowVisible();
}

// ---- contents ----

void CKTToolbarEditBoxButton::SetContents(const CString& text, BOOL spread)
{
    // Equal text ends the call, which also stops the spreading in NotifyCommand from going round
    // for ever between buttons of one command.
    if (text == m_strContents) return;
    m_strContents = text;
    if (m_pWndEdit == nullptr || m_pWndEdit->GetSafeHwnd() == nullptr) return;
    const BOOL previous = m_bDontNotify;
    m_bChangingText = TRUE;
    // SetWindowText sends EN_UPDATE before it returns, so the flags need to hold just for that
    // call. With spread, NotifyCommand updates the other buttons and returns FALSE; without it,
    // NotifyCommand returns TRUE before its loop.
    m_bDontNotify = !spread;
    m_pWndEdit->SetWindowText(text);
    // The former value is put back rather than FALSE, in case this call is nested inside another.
    m_bDontNotify = previous;
    m_bChangingText = FALSE;
}

BOOL CKTToolbarEditBoxButton::NotifyCommand(int code)
{
    // A change set without spreading goes to the owner once, as the
    // update a typed change gives.
    if (m_bDontNotify) return UINT(code) == kEditUpdate;
    if (m_pWndEdit == nullptr || m_pWndEdit->GetSafeHwnd() == nullptr || UINT(code) != kEditUpdate) return FALSE;
    // The kept contents are refreshed first, because they are what the loop hands to the other
    // buttons.
    m_pWndEdit->GetWindowText(m_strContents);
    CObList same;
    CKTToolBar::FindButtonsByCommand(m_nID, same);
    for (POSITION at = same.GetHeadPosition(); at != nullptr;) {
        auto* other = DYNAMIC_DOWNCAST(CKTToolbarEditBoxButton, same.GetNext(at));
        // Skips itself and buttons of other types that share the command.
        if (other != nullptr && other != this) other->SetContents(m_strContents, TRUE);
    }
    // TRUE for typed text; FALSE while code is setting the text, so that change isn't reported as
    // the user's.
    return !m_bChangingText;
}

// ---- measuring and painting ----

SIZE CKTToolbarEditBoxButton::CalcSize(CDC* dc, const CSize& defaultSize, BOOL horizontal)
{
    m_bHorz = horizontal;
    const BOOL hasEdit = m_pWndEdit != nullptr && m_pWndEdit->GetSafeHwnd() != nullptr;
    // The edit shows on horizontal bars alone. A vertical bar gets the plain button's size, and an
    // invisible button takes no room.
    if (!m_bVisible || !horizontal) {
        if (hasEdit) m_pWndEdit->ShowWindow(SW_HIDE);
        OnShowEdit(FALSE);
        return m_bVisible ? CKTToolbarButton::CalcSize(dc, defaultSize, horizontal) : SIZE{0, 0};
    }
    if (hasEdit && !m_bHiddenByLayout) {
        m_pWndEdit->ShowWindow(SW_SHOWNOACTIVATE);
        OnShowEdit(TRUE);
    }
    // Cleared first, so a label that is now empty or switched off leaves no old height behind.
    m_sizeText = CSize(0, 0);
    if (m_bTextBelow && !m_strText.IsEmpty() && dc != nullptr) {
        // The label wraps at the button's width, and its height is added: a default height of 22
        // with a label 26 high gives 48.
        CRect box(0, 0, m_iWidth, defaultSize.cy);
        dc->DrawText(m_strText, box, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
        m_sizeText = box.Size();
    }
    return CSize(m_iWidth, defaultSize.cy + m_sizeText.cy);
}

CRect CKTToolbarEditBoxButton::GetEditBorderRect() const
{
    if (m_pWndEdit == nullptr || m_pWndEdit->GetSafeHwnd() == nullptr) return CRect();
    CRect rect;
    m_pWndEdit->GetWindowRect(rect);
    // GetWindowRect gives screen coordinates, but the border is drawn in the parent's.
    m_pWndEdit->GetParent()->ScreenToClient(rect);
    // A look that keeps its controls off the button's edge frames them a
    // little further out; without that margin the frame hugs the edit.
    const HWND parent = WindowOf(m_pWndParent);
    if (CKTVisualManager::Current()->GetToolbarControlMargin(m_pWndParent) == CSize(0, 0))
        rect.InflateRect(1, 1);
    else
        rect.InflateRect(KTGetGlobalUtils().ScaleIntForWindow(2, parent), KTGetGlobalUtils().ScaleIntForWindow(1, parent));
    return rect;
}

void CKTToolbarEditBoxButton::Paint(CDC* dc, const CRect& rect, CKTToolBarImages* images, BOOL horizontal,
                                    BOOL customizing, BOOL highlighted, BOOL drawBorder, BOOL grayDisabledButtons)
{
    if (m_pWndEdit == nullptr || m_pWndEdit->GetSafeHwnd() == nullptr || !m_pWndEdit->IsWindowVisible()) {
        CKTToolbarButton::Paint(dc, rect, images, horizontal, customizing, highlighted, drawBorder,
                                grayDisabledButtons);
        return;
    }
    // The look frames the edit; the label below takes the button text colour.
    CKTVisualManager* look = CKTVisualManager::Current();
    // While customising, the frame looks disabled for a button that can't be edited, whatever its
    // command state.
    const BOOL disabled = customizing ? !IsEditable() : (m_nStyle & kDisabled) != 0;
    const CRect edge = GetEditBorderRect();
    look->DrawEditBoxBorder(dc, edge, disabled, highlighted || m_bIsHotEdit || !s_bFlat);
    if (m_bTextBelow && horizontal && m_sizeText.cy > 0) {
        CRect label = rect;
        // Centres the label between the frame and the button's bottom: with the frame ending at
        // 20, the button at 50 and a label 14 high, it starts at 28 and leaves 8 on either side.
        label.top = (edge.bottom + rect.bottom - m_sizeText.cy) / 2;
        const int state = highlighted ? 2 : (m_nStyle & (kChecked | kPressed)) != 0 ? 1 : 0;
        const COLORREF previous = dc->SetTextColor(look->GetToolbarButtonTextColor(LookState(customizing), state));
        dc->DrawText(m_strText, label, DT_CENTER | DT_WORDBREAK);
        dc->SetTextColor(previous);
    }
}

CRect CKTToolbarEditBoxButton::GetInvalidateRect() const
{
    CRect rect = Rect();
    if (!m_bTextBelow || !m_bHorz || m_strText.IsEmpty()) return rect;
    // The label is centred under the button and may be wider than it.
    const int twice = rect.left + rect.right;
    rect.left = std::min<int>(rect.left, (twice - m_sizeText.cx) / 2);
    rect.right = std::max<int>(rect.right, (twice + m_sizeText.cx) / 2);
    rect.bottom += m_sizeText.cy;
    rect.InflateRect(1, 1);
    return rect;
}

// ---- archive and copies ----

void CKTToolbarEditBoxButton::SerializeButton(CArchive& archive)
{
    CKTToolbarButton::SerializeButton(archive);
    if (archive.IsStoring()) {
        // Without an edit the kept contents are what the button shows.
        if (m_pWndEdit != nullptr && m_pWndEdit->GetSafeHwnd() != nullptr) m_pWndEdit->GetWindowText(m_strContents);
        // The order written here is the order read below; a new field must be added to both
        // branches and guarded by a version when read.
        archive << m_iWidth << DWORD(m_dwStyle) << m_strContents;
        // The version-dependent fields only where a reader will look for them:
        // without a workspace there are none, as for every button.
        int version = 0;
        if (KTButtonArchiveVersion(TRUE, version))
            archive << int(m_uiMenuResID) << int(m_bCalculatorMode) << m_strPrompt << DWORD(m_clrPrompt);
        return;
    }
    int width = 0;
    DWORD style = 0;
    CString contents;
    archive >> width >> style >> contents;
    width = KTArchivedExtent(width, m_iWidth, "width");
    m_iWidth = width;
    CRect rect = Rect();
    rect.right = rect.left + width;
    SetRect(rect);
    m_dwStyle = style;
    // Not spread, so loading one button doesn't overwrite the others of its command.
    SetContents(contents, FALSE);
    int version = 0;
    if (!KTButtonArchiveVersion(FALSE, version)) return;
    // A stream of version kSkippingVersion holds neither this field nor the next; reading them
    // there would shift everything after.
    if (version >= kContextMenuVersion && version != kSkippingVersion) {
        int menu = 0;
        archive >> menu;
        m_uiMenuResID = UINT(menu);
    }
    if (version >= kCalculatorVersion && version != kSkippingVersion) {
        int calculator = 0;
        archive >> calculator;
        m_bCalculatorMode = calculator;
    }
    // Compares the high word alone: 0x140000 gives 20 and has no prompt, 0x150000 gives 21 and has
    // one.
    if ((version >> 16) > kPromptMajor) {
        DWORD colour = 0;
        archive >> m_strPrompt >> colour;
        m_clrPrompt = colour;
    }
}

// Copies settings and contents but not the edit window, which has one owner; the copy gets its own
// in OnAttachToParent. A source of another type gives just the base fields.
void CKTToolbarEditBoxButton::CopyFrom(const CKTToolbarButton& other)
{
    CKTToolbarButton::CopyFrom(other);
    const auto* source = DYNAMIC_DOWNCAST(CKTToolbarEditBoxButton, &other);
    if (source == nullptr) return;
    m_dwStyle = source->m_dwStyle;
    m_iWidth = source->m_iWidth;
    m_strContents = source->m_strContents;
    m_uiMenuResID = source->m_uiMenuResID;
    m_bCalculatorMode = source->m_bCalculatorMode;
    m_strPrompt = source->m_strPrompt;
    m_clrPrompt = source->m_clrPrompt;
    m_nVertAlign = source->m_nVertAlign;
}

// ---- assistive clients and customisation lists ----

BOOL CKTToolbarEditBoxButton::FillAccData(CWnd* window, CKTAccessibilityData& data) const
{
    CKTToolbarButton::FillAccData(window, data);
    data.m_nAccRole = kEditRoleText;
    data.m_bAccState = kEditStateFocusable | (HasFocus() ? kEditStateFocused : 0);
    data.m_strAccDefAction = "Edit";
    data.m_strAccValue = m_strContents;
    // The live text replaces the kept contents when there is an edit to ask.
    if (m_pWndEdit != nullptr && m_pWndEdit->GetSafeHwnd() != nullptr) m_pWndEdit->GetWindowText(data.m_strAccValue);
    return TRUE;
}

int CKTToolbarEditBoxButton::PaintInList(CDC* dc, const CRect& rect, BOOL selected)
{
    const int textWidth = CKTToolbarButton::PaintInList(dc, rect, selected);
    if (dc == nullptr) return textWidth;
    KTGLOBAL_DATA& data = KTGetGlobalData();
    CRect box = rect;
    // The field takes what the text leaves, less a gap of 10, but at least 8: a row 200 wide with
    // text 60 wide gets 130.
    box.left = rect.right - std::max(rect.Width() - textWidth - 10, 8);
    box.DeflateRect(2, 2);
    const BOOL highContrast = data.bIsBlackHighContrast || data.bIsWhiteHighContrast;
    CBrush highlight(data.clrBarHilite);
    dc->FillRect(box, highContrast ? &data.brWindow : &highlight);
    dc->Draw3dRect(box, data.clrBarShadow, data.clrBarShadow);
    return rect.Width();
}

BOOL CKTToolbarEditBoxButton::OnUpdateToolTip(CWnd* bar, int /*index*/, CToolTipCtrl* tooltip, LPCSTR text)
{
    if (m_pWndEdit == nullptr || m_pWndEdit->GetSafeHwnd() == nullptr || bar == nullptr || tooltip == nullptr)
        return TRUE;
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    // The tool is named by the edit's window handle, and the tooltip subclasses that window
    // because mouse messages over the edit don't go to the bar.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = bar->GetSafeHwnd();
    tool.uId = reinterpret_cast<UINT_PTR>(m_pWndEdit->GetSafeHwnd());
    CString own;
    // The button's custom text comes first, then the caller's; a null text becomes an empty one.
    if (!OnGetCustomToolTipText(own)) own = text != nullptr ? text : "";
    tool.lpszText = const_cast<LPSTR>(static_cast<LPCSTR>(own));
    tooltip->SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    return TRUE;
}

HBRUSH CKTToolbarEditBoxButton::OnCtlColor(CDC* dc, UINT /*kind*/) { return KTLookEditColors(dc, GetHwnd()); }
