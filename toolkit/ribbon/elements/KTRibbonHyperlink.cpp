/*
 * Draws a text as an underlined link and opens its address through the shell, but takes the look
 * and size of a button with an icon when it is in a menu or compact. Measuring, and drawing the
 * button form, first calls LoadLinkIcon, which caches a shared icon until the DPI changes. The
 * address in m_strLink must pass IsOpenableLink before it is started, and it also serves as the
 * accessible value.
 */
#include "toolkit/ribbon/elements/KTRibbonHyperlink.h"

#include <cstring>

#include "platform/shell/ShellExecute.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalDataDpi.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNCREATE(CKTRibbonHyperlink, CKTRibbonButton)

CKTRibbonHyperlink::CKTRibbonHyperlink(UINT id, LPCSTR text, LPCSTR link, int simplifiedStyle,
                                       BOOL hiddenInNormalMode)
    : CKTRibbonButton(id, text, -1, -1, FALSE, simplifiedStyle, hiddenInNormalMode)
{
    SetLink(link);
}

CKTRibbonHyperlink::~CKTRibbonHyperlink() { DestroyLinkIcon(); }

BOOL CKTRibbonHyperlink::IsOpenableLink(const CString& link)
{
    CString lower = link;
    lower.MakeLower();
    for (const char* scheme : {"http://", "https://", "mailto:"}) {
        const int length = int(std::strlen(scheme));
        if (lower.GetLength() > length && lower.Left(length) == scheme) return TRUE;
    }
    return FALSE;
}

BOOL CKTRibbonHyperlink::OpenLink()
{
    // Links may come from description files: nothing but web and mail addresses is started.
    if (!IsOpenableLink(m_strLink)) return FALSE;
    // Zeroed fields leave the verb, parameters and directory null, so the shell uses its default
    // action and gets no arguments.
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_DEFAULT;
    info.lpFile = m_strLink;
    info.nShow = SW_SHOWNORMAL;
    return ::ShellExecuteExA(&info);
}

void CKTRibbonHyperlink::LoadLinkIcon()
{
    if (m_hSmallIcon != nullptr) return;
    // The toolkit's stock icon (17100), small, at the host's DPI; shared, never destroyed here.
    DAVI_GLOBAL_DATA_DPI* data = globalData.GetDpiDataForWindow(GetHostHwnd());
    m_hSmallIcon = data != nullptr ? data->GetStockIcon(FALSE) : nullptr;
    m_bSmallIconOnly = m_hSmallIcon != nullptr;
    m_bOwnsIcons = FALSE;
}

void CKTRibbonHyperlink::DestroyLinkIcon()
{
    // The icon is shared, so it is only forgotten; the next LoadLinkIcon fetches it again.
    m_hSmallIcon = nullptr;
    m_bOwnsIcons = FALSE;
    m_bSmallIconOnly = FALSE;
}

HCURSOR CKTRibbonHyperlink::GetCursor() const
{
    if (IsButtonForm() || IsDisabled()) return nullptr;
    DAVI_GLOBAL_DATA_DPI* data = globalData.GetDpiDataForWindow(GetHostHwnd());
    return data != nullptr ? GetHandCursor(*data) : nullptr;
}

CSize CKTRibbonHyperlink::GetRegularSize(CDC* dc)
{
    LoadLinkIcon();
    // Without a device context the text form measures 0 by 0, and only margins and padding remain.
    CSize content(0, 0);
    if (IsButtonForm())
        content = GetImageSize(TRUE);
    else if (dc != nullptr)
        content = dc->GetTextExtent(m_strText);
    return CSize(content.cx + 2 * m_szMargin.cx + m_szPadding.cx, content.cy + 2 * m_szMargin.cy + m_szPadding.cy);
}

void CKTRibbonHyperlink::CopyFrom(const CKTBaseRibbonElement& other)
{
    CKTRibbonButton::CopyFrom(other);
    if (const auto* link = dynamic_cast<const CKTRibbonHyperlink*>(&other)) m_strLink = link->m_strLink;
}

void CKTRibbonHyperlink::OnDraw(CDC* dc)
{
    if (dc == nullptr || m_rect.IsRectEmpty()) return;
    if (IsButtonForm()) {
        LoadLinkIcon();
        CKTRibbonButton::OnDraw(dc);
        return;
    }
    CWnd* owner = GetOwnerWindow();
    CWnd* fontWindow = owner != nullptr ? owner : GetHostWindow();
    auto* bar = dynamic_cast<CKTRibbonBar*>(owner);
    CFont* font = bar != nullptr ? bar->GetUnderlineFont() : nullptr;
    // A link outside a ribbon bar, or on a bar without such a font, falls back to the toolkit's
    // underlined font for the window.
    if (font == nullptr) font = &globalUtils.GetUnderlineFont(fontWindow != nullptr ? fontWindow->GetSafeHwnd() : nullptr);
    CFont* oldFont = dc->SelectObject(font);
    const COLORREF oldColor = dc->SetTextColor(CKTVisualManager::Current()->GetRibbonHyperlinkColor(this));
    CRect text = m_rect;
    text.DeflateRect(m_szPadding.cx / 4 + m_szMargin.cx, m_szPadding.cy / 2 + m_szMargin.cy);
    DrawElementText(dc, m_strText, text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    dc->SetTextColor(oldColor);
    dc->SelectObject(oldFont);
    // The link's font is already deselected, so the badge is measured in the context's own font.
    if (HasBadge()) {
        const CSize badge = GetBadgeSize(dc);
        if (badge.cx > 0 && badge.cy > 0)
            DrawBadge(dc, CKTGlobalUtils::AlignSizeInRect(m_rect, badge, TA_RIGHT, TA_BOTTOM));
    }
    if (m_bIsFocused) {
        text.InflateRect(1, 1);
        dc->DrawFocusRect(text);
    }
}

void CKTRibbonHyperlink::OnDPIChanged(int oldDpi, int newDpi)
{
    CKTRibbonButton::OnDPIChanged(oldDpi, newDpi);
    // With no icon cached there is nothing of the old DPI to replace.
    if (m_hSmallIcon == nullptr) return;
    DestroyLinkIcon();
    Redraw();
}

void CKTRibbonHyperlink::FillAccessibilityData(CWnd* host, CKTAccessibilityData& data)
{
    CKTRibbonButton::FillAccessibilityData(host, data);
    data.m_nAccRole = ROLE_SYSTEM_LINK;
    data.m_strAccDefAction = "Jump";
    data.m_strAccValue = m_strLink;
    int state = STATE_SYSTEM_LINKED;
    // A disabled link is reported as unavailable even when it is highlighted or focused, and never
    // as both.
    if (IsDisabled())
        state |= STATE_SYSTEM_UNAVAILABLE;
    else if (IsHighlighted() || IsFocused())
        state |= STATE_SYSTEM_FOCUSED;
    if (m_rect.IsRectEmpty()) state |= STATE_SYSTEM_INVISIBLE;
    data.m_bAccState = state;
}
