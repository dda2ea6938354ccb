// The ribbon bar's tooltips: the text of the element under the mouse, its
// description, help hint and image, and panel tooltips placed below the bar.
#include <algorithm>

#include "platform/afxwin/CToolTipCtrl.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/dialogs/KTToolTipCtrl.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITab.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITabs.h"

namespace {

bool IsRelayedMessage(UINT message)
{
    switch (message) {
    case WM_MOUSEMOVE: case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: case WM_MBUTTONDOWN: case WM_MBUTTONUP:
        return true;
    default:
        return false;
    }
}

// The image a tip shows for the element: its large one when it has one.
BOOL TipImageIsSmall(const CKTBaseRibbonElement& element) { return !element.HasLargeImage(); }

}  // namespace

// Relaying to the tip and acting on document tabs do not consume the message, which still goes on
// to the base class; only a handled key press stops here.
BOOL CKTRibbonBar::PreTranslateMessage(MSG* msg)
{
    if (m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != nullptr && msg->hwnd == GetSafeHwnd() &&
        IsRelayedMessage(msg->message)) {
        // The tip gets a copy, so the message passed on below stays as it came.
        MSG relayed = *msg;
        m_pToolTip->RelayEvent(&relayed);
    }
    if (msg->message == WM_KEYDOWN && PreTranslateKeyDown(static_cast<UINT>(msg->wParam))) return TRUE;
    if (m_pCaptionMDITabs != nullptr && msg->hwnd == GetSafeHwnd() &&
        (msg->message == WM_RBUTTONDOWN || msg->message == WM_MBUTTONDOWN)) {
        // A right press activates a document tab's child, a middle press closes its document.
        const CPoint point(GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam));
        // The cast gives null for an empty spot or any other kind of element, and the press then
        // has no extra effect.
        if (auto* tab = dynamic_cast<CKTRibbonCaptionMDITab*>(HitTest(point))) {
            if (msg->message == WM_RBUTTONDOWN)
                tab->ActivateChild();
            else
                tab->CloseDocument(TRUE);
        }
    }
    return CKTControlBar::PreTranslateMessage(msg);
}

// The return value tells whether the message was handled, while result carries the answer. The two
// image messages rely on m_pToolTipElement, which OnNeedToolTipText sets when the tip asks for its
// text.
BOOL CKTRibbonBar::HandleToolTipMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == VIVI_GET_TOOLTIP_IMAGE_SIZE) {
        auto* size = reinterpret_cast<CSize*>(lParam);
        result = 0;
        if (m_pToolTipElement == nullptr || size == nullptr) return TRUE;
        const CSize image = m_pToolTipElement->GetImageSize(TipImageIsSmall(*m_pToolTipElement));
        // An element without an image leaves the caller's size untouched and answers 0.
        if (image.cx <= 0 || image.cy <= 0) return TRUE;
        *size = image;
        result = 1;
        return TRUE;
    }
    if (message == VIVI_ON_DRAW_TOOLTIP_IMAGE) {
        // wParam: the tip's HDC; lParam: the rectangle.
        result = 0;
        if (m_pToolTipElement == nullptr || wParam == 0 || lParam == 0) return TRUE;
        CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
        // Uses the same choice of small or large as the size answer above; the two must agree or
        // the image would not match the space reserved for it.
        m_pToolTipElement->DrawImage(dc, TipImageIsSmall(*m_pToolTipElement), *reinterpret_cast<const RECT*>(lParam));
        result = 1;
        return TRUE;
    }
    if (message != WM_NOTIFY || lParam == 0) return FALSE;
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->code != TTN_NEEDTEXTA) return FALSE;
    result = OnNeedToolTipText(reinterpret_cast<NMTTDISPINFOA*>(lParam));
    return TRUE;
}

// The text is static because the tip reads the pointer after this call has returned; the next
// request overwrites it. Early exits leave an empty text, so no tip appears.
BOOL CKTRibbonBar::OnNeedToolTipText(NMTTDISPINFOA* display)
{
    static CString s_text;
    s_text.Empty();
    display->lpszText = const_cast<LPSTR>(s_text.GetString());
    if (!m_bToolTips) return TRUE;
    // Requests from any other tip control are left unhandled.
    if (m_pToolTip == nullptr || display->hdr.hwndFrom != m_pToolTip->GetSafeHwnd()) return FALSE;
    // A tool that is a window speaks for itself: none for a disabled one.
    const HWND tool = (display->uFlags & TTF_IDISHWND) != 0 ? reinterpret_cast<HWND>(display->hdr.idFrom) : nullptr;
    const BOOL toolIsWindow = tool != nullptr && ::IsWindow(tool);
    if (toolIsWindow && !::IsWindowEnabled(tool)) return FALSE;
    // An open popup menu has the mouse: the ribbon's elements give no tips meanwhile.
    if (CKTPopupMenu::GetActiveMenu() != nullptr) return toolIsWindow;
    CPoint point;
    ::GetCursorPos(&point);
    // HitTest works in client coordinates, while the cursor position comes in screen coordinates.
    ScreenToClient(&point);
    // Over a document tab's close glyph no tab tip shows.
    if (m_pCaptionMDITabs != nullptr) m_pCaptionMDITabs->m_bToolTipHitTest = TRUE;
    // The flag on the caption tabs is raised for this one hit test only, so that ordinary mouse
    // handling does not see it.
    CKTBaseRibbonElement* element = HitTest(point, TRUE, FALSE);
    if (m_pCaptionMDITabs != nullptr) m_pCaptionMDITabs->m_bToolTipHitTest = FALSE;
    // Both are updated before the null test, so moving off an element also clears the help target
    // and the image source.
    SetHelpTargetElement(element);
    m_pToolTipElement = element;
    if (element == nullptr) return TRUE;
    s_text = element->GetToolTipText();
    if (s_text.IsEmpty()) return TRUE;
    // This value stays for elements in a dialog bar or with a parent window of their own.
    CPoint location(-1, -1);
    if (!m_bInDialogBar && element->HasNoParentWnd()) {
        // An element on a category's panel: the tip shows below the ribbon.
        CRect bar;
        GetWindowRect(bar);
        // Only the horizontal position needs converting, since the bar's window rectangle is
        // already in screen coordinates.
        CPoint left(element->GetRect().left, 0);
        ClientToScreen(&left);
        location = CPoint(left.x, bar.bottom);
    }
    PrepareElementTooltip(m_pToolTip, element, location);
    // Set again because the assignment to the string may have moved its buffer, leaving the
    // pointer stored at the top stale.
    display->lpszText = const_cast<LPSTR>(s_text.GetString());
    display->hinst = nullptr;
    return TRUE;
}

// Does nothing for a tip of another class, which then shows plain text.
void CKTRibbonBar::PrepareElementTooltip(CToolTipCtrl* tooltip, CKTBaseRibbonElement* element, CPoint location)
{
    auto* tip = dynamic_cast<CKTToolTipCtrl*>(tooltip);
    if (tip == nullptr || element == nullptr) return;
    if (m_bToolTipDescriptions) tip->SetDescription(element->GetDescription());
    // The hint is for buttons only, and an empty command list means all of them. With 100 and 200
    // in the list, button 300 gets no hint.
    const BOOL hint = m_bToolTipsHelp && dynamic_cast<CKTRibbonButton*>(element) != nullptr &&
                      (m_toolTipsHelpCommands.empty() ||
                       std::find(m_toolTipsHelpCommands.begin(), m_toolTipsHelpCommands.end(), element->GetID()) !=
                           m_toolTipsHelpCommands.end());
    tip->SetRibbonElement(element, hint ? m_strToolTipsHelpHint.GetString() : nullptr);
    tip->SetFixedWidth(m_nToolTipWidth, m_nToolTipWidthWithDescription);
    tip->SetFixedLocation(location);
}

// Applies the same button and command list test as the hint in PrepareElementTooltip, so keep the
// two in step: a hint should appear only where help has a target.
void CKTRibbonBar::SetHelpTargetElement(CKTBaseRibbonElement* element)
{
    // Reset first, so that every early return leaves no target behind.
    m_nHelpTarget = 0;
    if (!m_bToolTipsHelp || element == nullptr || dynamic_cast<CKTRibbonButton*>(element) == nullptr) return;
    if (!m_toolTipsHelpCommands.empty() &&
        std::find(m_toolTipsHelpCommands.begin(), m_toolTipsHelpCommands.end(), element->GetID()) ==
            m_toolTipsHelpCommands.end())
        return;
    // An element without tip text shows no hint, so it does not become a target either.
    if (!element->GetToolTipText().IsEmpty()) m_nHelpTarget = element->GetID();
}
