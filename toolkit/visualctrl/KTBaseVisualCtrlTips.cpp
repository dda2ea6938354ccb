// A visual control window's hints: the toolkit's tooltip with one callback
// tool over the client area, or an info tip (a popup window with an
// optional beak) that follows the mouse.
#include <algorithm>

#include "platform/afxwin/CToolTipCtrl.h"
#include "toolkit/controls/KTPopupWindow.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/dialogs/KTToolTipCtrl.h"
#include "toolkit/dialogs/KTTooltipManager.h"
#include "toolkit/toolbars/KTPopupDlg.h"
#include "toolkit/visualctrl/KTBaseVisualCtrl.h"

namespace {

constexpr int kInfoTipOffset = 20;
constexpr double kCaptionShade = 0.4;
constexpr int kInfoTipLargeShadow = 7;

COLORREF InfoTipColorOrAsked(COLORREF set, COLORREF asked)
{
    return set != static_cast<COLORREF>(-1) ? set : asked;
}

}  // namespace

void CKTBaseVisualCtrl::CreateToolTip()
{
    if (!m_bIsTooltip) return;
    CKTTooltipManager::CreateTooltipOfType(m_pToolTip, this, kTooltipType);
    if (m_pToolTip == nullptr || m_pToolTip->GetSafeHwnd() == nullptr) return;
    CRect client;
    GetClientRect(&client);
    m_pToolTip->AddTool(this, LPSTR_TEXTCALLBACKA, &client, 1);
}

void CKTBaseVisualCtrl::HideInfoTip()
{
    if (m_pInfoTip != nullptr && m_pInfoTip->GetSafeHwnd() != nullptr) m_pInfoTip->DestroyWindow();
    m_pInfoTip = nullptr;
}

// The info tip beside the mouse (or its beak at the mouse), kept inside
// the work area.
void CKTBaseVisualCtrl::MoveInfoTip()
{
    if (m_pInfoTip == nullptr || m_pInfoTip->GetSafeHwnd() == nullptr) return;
    CPoint point;
    ::GetCursorPos(&point);
    if (m_pInfoTip->HasBeak())
        point = m_pInfoTip->AdjustPositionForBeak(point, kInfoTipOffset);
    else
        point.Offset(kInfoTipOffset, kInfoTipOffset);
    CRect tip;
    m_pInfoTip->GetWindowRect(&tip);
    const RECT& work = globalData.rectVirtualWork;
    if (point.x < work.left) point.x = work.left;
    if (point.x + tip.Width() > work.right) point.x = work.right - tip.Width();
    if (point.y < work.top) point.y = work.top;
    if (point.y + tip.Height() > work.bottom) point.y = work.bottom - tip.Height();
    m_pInfoTip->SetWindowPos(nullptr, point.x, point.y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CKTBaseVisualCtrl::ShowInfoTip(const CString& tip, const CString& description, const CKTPoint& point)
{
    CPoint at;
    ::GetCursorPos(&at);
    at.Offset(kInfoTipOffset, kInfoTipOffset);
    CString text = tip;
    if (!description.IsEmpty()) text += "\r\n\r\n" + description;
    // A shown info tip takes the new text in place.
    if (m_pInfoTip != nullptr && m_pInfoTip->GetSafeHwnd() != nullptr) {
        m_pInfoTip->ShowAtContentAnchor(text, at, CString(), nullptr);
        return;
    }
    CKTPopupWindowParams params;
    params.strText = text;
    params.nHorzMargin = m_nInfoTipSpacingX;
    params.nVertMargin = m_nInfoTipSpacingY;
    auto* popup = new CKTPopupWindow;
    if (m_bInfoTipLargeShadow) popup->SetShadowSize(kInfoTipLargeShadow);
    popup->SetBeakLocation(m_nBeakLocation, m_nBeakOption, kInfoTipOffset);
    popup->SetShadow(m_bInfoTipShadow);
    popup->SetTheme(CKTPopupWindow::kThemeToolTip);
    popup->SetTransparency(m_nInfoTipTransparency);
    popup->SetAnimationType(CKTPopupWindow::kAnimationNone);
    popup->SetAutoCloseTime(0);
    popup->SetCloseButton(FALSE);
    popup->SetCaptionGripper(FALSE);
    // The popup takes custom colours only with a fill and a text colour (it
    // falls back to the look's otherwise): without them it keeps the tooltip's.
    const CKTPopupWindowColors colors = InfoTipColors(point);
    if (colors.clrFill != static_cast<COLORREF>(-1) && colors.clrText != static_cast<COLORREF>(-1))
        popup->SetCustomColors(colors);
    if (!popup->Create(this, params, nullptr, at)) {
        delete popup;
        return;
    }
    m_pInfoTip = popup;
}

// The info tip's fill, text and caption: the control's own, else the
// object's at the point; with a beak the caption is set off from the
// object's colour (lighter when dark, darker when light).
CKTPopupWindowColors CKTBaseVisualCtrl::InfoTipColors(const CKTPoint& point)
{
    CKTPopupWindowColors colors;
    colors.clrFill = InfoTipColorOrAsked(m_clrInfoTipFill, GetToolTipColor(point, 1));
    colors.clrText = InfoTipColorOrAsked(m_clrInfoTipText, GetToolTipColor(point, 2));
    COLORREF caption = InfoTipColorOrAsked(m_clrInfoTipCaption, GetToolTipColor(point, 3));
    if (m_nBeakLocation != 0 && caption != static_cast<COLORREF>(-1))
        caption = CKTDrawManager::IsDarkColor(caption) ? CKTDrawManager::LightenColor(caption, kCaptionShade, FALSE)
                                                       : CKTDrawManager::DarkenColor(caption, kCaptionShade, FALSE);
    colors.clrAccent = caption;
    return colors;
}

void CKTBaseVisualCtrl::UpdateTips(const CKTPoint& point)
{
    const bool hasTooltip = m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != nullptr;
    if (!hasTooltip && !m_bInfoTips) return;
    CString tip;
    CString description;
    GetToolTip(point, tip, description);
    if (tip == m_strLastTip && description == m_strLastDescription) {
        MoveInfoTip();
        return;
    }
    if (m_bInfoTips) {
        if (tip.IsEmpty())
            HideInfoTip();
        else
            ShowInfoTip(tip, description, point);
        m_strLastTip = tip;
        m_strLastDescription = description;
        return;
    }
    m_pToolTip->SendMessage(m_bUpdateTooltipInPlace ? TTM_UPDATE : TTM_POP);
    m_bTooltipChanged = !tip.IsEmpty() && !description.IsEmpty();
}

BOOL CKTBaseVisualCtrl::OnNeedText(NMHDR* header, LRESULT* result)
{
    if (header == nullptr || header->code != TTN_NEEDTEXTA) return FALSE;
    static CString text;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    CString tip;
    CString description;
    *result = 0;
    if (!GetToolTip(CKTPoint(cursor.x, cursor.y), tip, description)) return TRUE;
    if (m_bTooltipChanged && tip == m_strLastTip && description == m_strLastDescription) return TRUE;
    if (!description.IsEmpty())
        if (auto* toolkitTip = dynamic_cast<CKTToolTipCtrl*>(m_pToolTip)) toolkitTip->SetDescription(description);
    text = tip;
    reinterpret_cast<NMTTDISPINFOA*>(header)->lpszText = const_cast<LPSTR>(static_cast<LPCSTR>(text));
    m_bTooltipChanged = FALSE;
    m_strLastTip = tip;
    m_strLastDescription = description;
    *result = TRUE;
    return TRUE;
}
