// The ribbon bar's layout pass: the caption with its buttons and elements,
// the application button, the quick access toolbar, the tab row and the
// active category, each given its rectangle in the bar's client area.
#include <algorithm>
#include <cmath>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxwin/CToolTipCtrl.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITabs.h"
#include "toolkit/ribbon/KTRibbonBarMetrics.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/customize/KTRibbonCustomizationData.h"
#include "toolkit/ribbon/KTRibbonContextCaption.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonTab.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// A system menu item is usable unless it is missing, grayed or disabled.
BOOL IsSystemCommandEnabled(CWnd* frame, UINT command)
{
    if (frame == nullptr) return FALSE;
    // FALSE asks for the window's current system menu; TRUE would reset it to the default one.
    CMenu* menu = frame->GetSystemMenu(FALSE);
    if (menu == nullptr) return FALSE;
    MENUITEMINFOA info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STATE;
    if (!menu->GetMenuItemInfo(command, &info, FALSE)) return FALSE;
    // The mask covers the grayed bit (1) and the disabled bit (2), so either of them makes the
    // command unusable.
    return (info.fState & 3) == 0;
}

// A system menu item's text before its tab, without its ampersands.
CString SystemCommandText(CWnd* frame, UINT command)
{
    CString text;
    CMenu* menu = frame != nullptr ? frame->GetSystemMenu(FALSE) : nullptr;
    if (menu == nullptr) return text;
    menu->GetMenuString(command, text, MF_BYCOMMAND);
    // For example, "&Close\tAlt+F4" becomes "Close". A missing menu or item gives an empty text.
    const int tab = text.Find('\t');
    if (tab >= 0) text = text.Left(tab);
    text.Remove('&');
    return text;
}

}  // namespace

// On Windows 10 the width follows a curve over the DPI scale up to 1.76 and a straight line from
// there, and the fraction is cut off: a scale of 1.5 gives 68.99 and so 68, a scale of 2 gives
// 94.5 and so 94. Elsewhere the system's button width is scaled from 96 DPI to the window's DPI.
int CKTRibbonBar::CaptionButtonWidth(HWND window)
{
    if (globalData.bIsWindows10) {
        const double s = globalUtils.GetDpiScaleForWindow(window);
        const double width = s < 1.76 ? 688.0 * s * s - 170.67 * s * s * s - 865.33 * s + 395.0 : 47.0 * s + 0.5;
        return static_cast<int>(width);
    }
    const int dpi = globalUtils.GetWindowDpi(window);
    return globalUtils.ScaleIntBetweenDpis(::GetSystemMetrics(SM_CXSIZE), 96, dpi);
}

// Places the buttons from the last to the first, each against the left edge of the one before, and
// returns the left edge of the space used. With a right edge of 1000 and a width of 47, the last
// button spans 953 to 1000 and the next 906 to 953. A button that is left out takes no space, so
// the others close up.
int CKTRibbonBar::LayOutCaptionButtons(CDC*, int right)
{
    CWnd* frame = GetParent();
    const DWORD frameStyle = frame != nullptr ? frame->GetStyle() : 0;
    const BOOL autoHideCaption = IsAutoHideCaption();
    const int width = CaptionButtonWidth(GetSafeHwnd());
    const int height = m_rectCaption.Height() - 1;
    for (int i = int(m_CaptionButtons.size()) - 1; i >= 0; --i) {
        CKTRibbonCaptionButton& button = m_CaptionButtons[size_t(i)];
        BOOL placed = TRUE;
        if (button.GetID() == SC_CLOSE) {
            // The close button keeps its place when the system menu forbids closing and is merely
            // disabled; the other two vanish when the frame lacks their style or when the caption
            // is auto-hidden.
            button.m_bIsDisabled = !IsSystemCommandEnabled(frame, SC_CLOSE);
        } else if (i == 1) {
            placed = (frameStyle & WS_MAXIMIZEBOX) != 0 && !autoHideCaption;
            // The id follows the frame's state on every pass, and RecalcLayout later reads the
            // tooltip text by this id, so it changes between restore and maximize too.
            button.SetID(frame != nullptr && frame->IsZoomed() ? SC_RESTORE : SC_MAXIMIZE);
        } else {
            placed = (frameStyle & WS_MINIMIZEBOX) != 0 && !autoHideCaption;
        }
        // A button that would cross the caption's left edge gets an empty rectangle, so it cannot
        // be drawn or hit.
        if (!placed || right - width < m_rectCaption.left) {
            button.SetRect(CRect());
            continue;
        }
        button.SetRect(CRect(right - width, m_rectCaption.top, right, m_rectCaption.top + height));
        right -= width;
    }
    return right;
}

// The order of the steps matters. The caption's right side sets m_nCaptionRowLimit, the
// application button and the quick access toolbar then move m_rectCaptionRow.left, and the tabs
// may still change both for the context captions. The tab row's bottom is counted up from the
// client area's bottom, and the active category fills what lies between.
void CKTRibbonBar::RecalcLayout()
{
    const HWND window = GetSafeHwnd();
    if (window == nullptr) return;
    m_bRecalcLayout = FALSE;
    const auto scale = [window](int value) { return globalUtils.ScaleIntForWindow(value, window); };
    const int topMargin = m_bSimplifiedMode ? 0 : m_szTabExtra.cy;
    const BOOL autoHideCaption = IsAutoHideCaption();
    const int captionHeight = autoHideCaption
                                  ? topMargin + globalUtils.GetSystemMetricsForWindow(window, SM_CYMENUSIZE)
                                  : m_nCaptionHeight;
    const CSize tabMargins = ktribbon_metrics::TabMargins(window);
    const CRect categoryMargins = ktribbon_metrics::CategoryMargins(window);
    CRect client;
    GetClientRectOfHost(client);

    CClientDC dc(this);
    CFont* oldFont = dc.SelectObject(BarFont());
    // In a dialog bar the active category gets the whole client area, and none of the other parts
    // is laid out.
    if (m_bInDialogBar) {
        LayOutActiveCategory(&dc, client);
        dc.SelectObject(oldFont);
        return;
    }
    // The category is created before the tabs are measured, so that it takes part in this same
    // pass.
    if (m_pPrintPreviewCategory == nullptr && m_bPrintPreviewEnabled) CreatePrintPreviewCategory();
    const int tabRowHeight = m_nTabsHeight;
    m_nTabTruncation = 0;
    m_rectCaptionIcon.SetRectEmpty();
    m_rectCaptionRight.SetRectEmpty();
    // This stays FALSE through the whole pass until ExtendFrameIntoCaption succeeds near its end,
    // so steps before that cannot rely on it.
    m_bDwmCaption = FALSE;
    m_AutoHideButton.SetRect(CRect());
    m_AutoHideButton.SetParentWnd(this);
    // A look that composes the caption leaves its buttons to the system;
    // the tab row may share the caption's glass.
    CKTVisualManager* look = CKTVisualManager::Current();
    // With the body hidden the caption is what remains: the application button, the toolbar, the
    // tabs and the category all get empty rectangles further down.
    const BOOL bodyHidden = IsTooSmall() || IsFullWindowBackstageShown() || autoHideCaption;
    // The category area starts this far below the tab row (not while the start view shows).
    const int categoryTopOffset = m_bStartBackstage ? 0 : look->GetRibbonCategoryTopOffset(this);
    const BOOL dwmLook = look->IsDwmCompositionUsed();
    CWnd* owner = GetParent();
    // A maximized frame shares its glass with the tab row only on Windows 7.
    m_bTabRowInGlass = look->IsRibbonTabRowInCaption(this) && !bodyHidden && !m_bInDialog && !IsCaptionBarMode() &&
                       (owner == nullptr || !owner->IsZoomed() || globalData.bIsWindows7);
    const int categoryHeight = CategoryPartHeight();
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    // Small fonts get 2 extra pixels and larger ones 5: a height of 13 gives 15, a height of 16
    // gives 21.
    m_nTextHeight = metrics.tmHeight + (metrics.tmHeight < 15 ? 2 : 5);
    // The context captions must start empty, because ContextCaptionPlacing::Place recognises a
    // context's first tab by the caption's empty rectangle and then widens it tab by tab.
    for (CKTRibbonContextCaption* caption : m_contextCaptions) {
        caption->SetRect(CRect());
        caption->m_rectTabs.SetRectEmpty();
        caption->m_nRightTabX = -1;
    }

    // The caption.
    int gap = 0;
    CSize captionElementSize(0, 0);
    // When the frame keeps its own caption, every caption part is emptied, and the tab row starts
    // at the top of the client area.
    if (!m_bReplaceFrameCaption) {
        m_rectCaption.SetRectEmpty();
        m_rectCaptionRow.SetRectEmpty();
        for (CKTRibbonCaptionButton& button : m_CaptionButtons) button.SetRect(CRect());
        for (CKTBaseRibbonElement* element : m_captionElements) element->SetRect(CRect());
        if (GetSearchPlacement() != 0) PlaceSearchBoxInCaption(&dc, 0, 0, 0, 0);
    } else {
        m_rectCaption = client;
        m_rectCaption.bottom = client.top + captionHeight;
        int leftLimit = m_rectCaption.left;
        if (IsCaptionIconVisible() || bodyHidden) {
            const CSize icon = GetCaptionIconSize();
            const int left = m_rectCaption.left + scale(2) + m_szTabExtra.cx / 2;
            // Centres the icon: a caption of 30 with an icon of 16 puts it 7 below the top. An
            // icon taller than the caption starts at the top.
            const int top = m_rectCaption.top + std::max(0, (captionHeight - int(icon.cy)) / 2);
            m_rectCaptionIcon = CRect(CPoint(left, top), icon);
            leftLimit = m_rectCaptionIcon.right + 1;
        }
        m_rectCaptionRow = m_rectCaption;
        if (dwmLook) m_rectCaptionRow.top += GetCaptionBorderHeight() / 2;
        int x = m_rectCaption.right;
        // Two ways to fill the right side: a composed caption reserves room for the system's
        // buttons, while otherwise the bar places its own. Both set gap and captionElementSize,
        // which the elements on the left use later. In a dialog neither runs.
        if (!m_bInDialog && dwmLook) {
            x = LayOutComposedCaption(&dc, leftLimit, gap, captionElementSize);
        } else if (!m_bInDialog) {
            const int width = CaptionButtonWidth(window);
            int right = LayOutCaptionButtons(&dc, m_rectCaption.right) - scale(2);
            gap = scale(2);
            captionElementSize = CSize(width, captionHeight - 1);
            // The application button is placed further down, so its rectangle here is still the
            // one from the previous pass.
            if (!IsScenicLook() && m_pMainButton != nullptr) leftLimit = std::max<int>(leftLimit, m_pMainButton->GetRect().right);
            // Elements go leftwards from the caption buttons, and the search box then takes its
            // place from the left edge they return.
            x = PlaceCaptionElements(leftLimit, right, m_rectCaption.top, captionElementSize, gap, FALSE);
            x = PlaceSearchBoxInCaption(&dc, leftLimit, x, m_rectCaption.top, captionHeight);
        }
        // From here on this is the right limit for whatever is placed from the left: the toolbar,
        // the left elements and the document tabs.
        m_nCaptionRowLimit = x - scale(2);
        if (autoHideCaption)
            m_AutoHideButton.SetRect(
                CRect(m_rectCaption.left, m_rectCaption.top, m_nCaptionRowLimit, m_rectCaption.top + captionHeight));
    }

    // The application button: in the scenic look a tab at the row's start,
    // else a round button over the caption's left end.
    const BOOL scenic = IsScenicLook();
    CSize imageSize = m_szMainButtonImage;
    if (scenic) imageSize.cx += 2 * tabMargins.cy;
    imageSize = globalUtils.ScaleSizeForWindow(imageSize, window);
    int mainWidth = imageSize.cx;
    // Without a caption of its own the bar starts its tab row at the top of the client area.
    const int tabTop = m_rectCaption.IsRectEmpty() ? client.top : m_rectCaption.bottom;
    const BOOL qatInCaption = IsQuickAccessToolbarInCaption() && m_bQATVisible && !bodyHidden;
    if (qatInCaption) {
        // The toolbar starts after a small margin, and after the icon if one shows. A round
        // application button can push it further right below.
        m_rectCaptionRow.left = m_rectCaption.left + 4 * scale(2) + m_szTabExtra.cx / 2;
        if (IsCaptionIconVisible()) m_rectCaptionRow.left += m_rectCaptionIcon.Width();
    }
    if (m_pMainButton != nullptr) {
        const CSize measured = m_pMainButton->GetRegularSize(&dc);
        // The button is at least as wide as its image, and wider if its measured content needs it.
        // The tabs start one pixel to the right of this width.
        mainWidth = std::max<int>(imageSize.cx, measured.cx + 2 * tabMargins.cy);
        const int height = std::max<int>(imageSize.cy, measured.cy);
        if (bodyHidden) {
            m_pMainButton->SetRect(CRect());
        } else if (scenic) {
            mainWidth += m_szTabExtra.cx;
            m_pMainButton->SetRect(CRect(client.left, tabTop, client.left + mainWidth, tabTop + tabRowHeight));
        } else {
            const int top = client.top + scale(2) + topMargin + (dwmLook ? GetCaptionBorderHeight() / 2 : 0);
            m_pMainButton->SetRect(CRect(client.left, top, client.left + mainWidth, top + height));
            // The round button overlaps the caption, so the caption row has to begin to its right,
            // or the toolbar would lie under it.
            if (m_rectCaptionRow.left < m_pMainButton->GetRect().right + scale(2) && !m_rectCaption.IsRectEmpty())
                m_rectCaptionRow.left = m_pMainButton->GetRect().right + scale(2);
        }
    }
    // This is the value for a hidden body; the tab row step replaces it when the body shows.
    m_nCategoryAreaTop = m_rectCaption.bottom;
    // The document tabs are emptied first and get their row back once the toolbar and the left
    // elements have taken theirs.
    if (m_pCaptionMDITabs != nullptr) m_pCaptionMDITabs->SetRect(CRect());

    // The quick access toolbar.
    int qatBottom = client.bottom;
    int qatBelowHeight = 0;
    if (bodyHidden) {
        m_QAToolbar.SetRect(CRect());
        m_TabElements.SetRect(CRect());
        if (GetSearchPlacement() == 0) PlaceSearchBoxInTabRow(&dc, 0, 0, 0, 0);
    } else {
        const CSize qat = m_QAToolbar.GetRegularSize(&dc);
        if (qatInCaption) {
            // The toolbar is laid out twice: first as wide as it wants, but ending 50 pixels
            // before the row's limit, then narrowed to the width it used. From 100 with a wanted
            // width of 300 and a limit of 350 it first ends at 300; if it then uses 180 and the
            // margin is 2, it ends at 282.
            CRect rect = m_rectCaptionRow;
            rect.top += std::max(0, (m_rectCaptionRow.Height() - int(qat.cy)) / 2);
            rect.bottom = rect.top + qat.cy;
            if (dwmLook) rect.top += scale(2);
            rect.right = std::min<int>(rect.left + qat.cx, m_nCaptionRowLimit - 50);
            m_QAToolbar.SetRect(rect);
            m_QAToolbar.UpdateAfterLayout(&dc);
            rect.right = std::min<int>(rect.right, rect.left + m_QAToolbar.GetUsedWidth() + scale(2));
            m_QAToolbar.SetRect(rect);
            m_rectCaptionRow.left = rect.right + (scenic ? 3 * scale(2) : 0);
        } else if (m_bBackstageShown || !m_bQATVisible) {
            m_QAToolbar.SetRect(CRect());
        } else {
            // A toolbar below the ribbon takes a strip at the bottom of the bar, and its height is
            // subtracted again when the tab row and the category are placed.
            qatBelowHeight = qat.cy;
            qatBottom = client.bottom - qat.cy;
            CRect rect(client.left, qatBottom, client.right, client.bottom);
            if (!IsMinimized()) rect.OffsetRect(0, -2 * categoryMargins.top);
            rect.InflateRect(-2 * categoryMargins.left, 0);
            m_QAToolbar.SetRect(rect);
        }
        m_QAToolbar.UpdateAfterLayout(&dc);
    }

    // Caption elements from the left.
    m_rectCaptionRow.left = PlaceCaptionElements(m_nCaptionRowLimit, m_rectCaptionRow.left, m_rectCaptionRow.top,
                                                 captionElementSize, gap, TRUE);
    if (m_pCaptionMDITabs != nullptr) {
        // The document tabs take the caption row that is left.
        m_pCaptionMDITabs->SetParentWnd(this);
        // The document tabs show only in caption bar mode, with no backstage, with the body
        // visible and with no search box in the caption.
        if (!m_bBackstageShown && !bodyHidden && IsCaptionBarMode() && GetSearchPlacement() == 0) {
            CRect row(m_rectCaptionRow.left, m_rectCaptionRow.top, m_nCaptionRowLimit, m_rectCaptionRow.bottom);
            // A row of 16 scaled pixels or less is too narrow for tabs, so it is emptied; this
            // also covers a negative width.
            if (row.Width() <= scale(16)) row.SetRectEmpty();
            m_pCaptionMDITabs->SetRect(row);
        }
        m_pCaptionMDITabs->OnAfterChangeRect(&dc);
    }
    LayoutBackstageStrip(m_rectCaption);

    // The tab row.
    int tabBottom = client.top;
    if (!bodyHidden) {
        // Counted from below: a client bottom of 150, no toolbar and a category of 95 put the tab
        // row's bottom at 55. Without an active category the row reaches down to the toolbar or to
        // the bar's bottom.
        tabBottom = client.bottom - qatBelowHeight - categoryHeight;
        if (m_pActiveCategory == nullptr) tabBottom = client.bottom - qatBelowHeight;
        m_nCategoryAreaTop = tabBottom + categoryTopOffset;
        const CSize group = m_TabElements.GetRegularSize(&dc);
        // Centres the group of elements beside the tabs between the row's top and bottom, but
        // never above the top.
        const int offset = std::max(0, (tabBottom - int(group.cy) - tabTop) / 2);
        const int groupHeight = std::min<int>(group.cy, tabRowHeight);
        m_TabElements.SetRect(CRect(client.right - group.cx, tabTop + offset, client.right, tabTop + offset + groupHeight));
        // The returned position is where the tabs end, and the search box gets the space from
        // there to the group on the right.
        const int x = LayOutTabs(&dc, client, client.left + mainWidth + 1, tabTop, tabBottom, group.cx);
        PlaceSearchBoxInTabRow(&dc, x, tabTop, tabBottom, m_TabElements.GetRect().left);
    }
    // Over a backstage that takes the whole frame the category area (of
    // its strip's height, the top offset) ends the bar.
    if (IsFullWindowBackstageShown()) m_nCategoryAreaTop = client.bottom - qatBelowHeight;
    if (bodyHidden) {
        // Below the caption nothing shows: the tabs keep no rectangles to draw or hit.
        m_Tabs.SetRect(CRect());
        for (CKTRibbonCategory* category : m_categories) {
            category->m_rectTab.SetRectEmpty();
            category->GetTab()->SetRect(CRect());
        }
    }
    m_TabElements.UpdateAfterLayout(&dc);

    // The active category.
    if (m_pActiveCategory != nullptr) {
        CRect rect(client.left + categoryMargins.left, tabBottom + categoryMargins.top, client.right - categoryMargins.right,
                   qatBottom - categoryMargins.bottom);
        if (bodyHidden || m_bBackstageShown) rect.SetRectEmpty();
        // The category receives its rectangle even when it is empty, which leaves it nothing to
        // draw or hit; its contents are laid out only when it has a height and no backstage covers
        // it.
        m_pActiveCategory->SetRect(rect);
        if (categoryHeight > 0 && !m_bBackstageShown) LayOutActiveCategory(&dc, rect);
    }
    dc.SelectObject(oldFont);
    // This needs the final caption rectangle, and it sets m_bDwmCaption, which the tooltip steps
    // below read, so it has to stay between the two.
    ExtendFrameIntoCaption(dwmLook, tabRowHeight);

    // A full redraw is asked for by setting the flag before the pass; it paints at once and is
    // used up here. Otherwise the client area is just invalidated.
    if (m_bFullRedraw) {
        RedrawHost(nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        m_bFullRedraw = FALSE;
    } else {
        InvalidateRectOfHost(client);
    }

    // The caption buttons' tooltips come from the frame's system menu.
    CWnd* frame = GetParent();
    // Under a composed caption the buttons are the system's, so the bar's own need no tooltip
    // texts.
    if (m_bReplaceFrameCaption && !m_bDwmCaption && frame != nullptr && frame->GetSystemMenu(FALSE) != nullptr)
        for (CKTRibbonCaptionButton& button : m_CaptionButtons)
            button.SetToolTipText(SystemCommandText(frame, button.GetID()));
    UpdateToolTipRects();
    if (!IsStatusBarHost()) RebuildTabs();
}

void CKTRibbonBar::LayOutActiveCategory(CDC* dc, const CRect& rect)
{
    if (m_pActiveCategory == nullptr) return;
    m_pActiveCategory->SetRect(rect);
    m_pActiveCategory->RecalcLayout(dc);
}

// Works in two passes: the first measures every shown tab and sums the widths, the second places
// them from left to right, cutting the wide ones if the sum does not fit. It returns the position
// after the last tab plus a margin.
int CKTRibbonBar::LayOutTabs(CDC* dc, const CRect& client, int left, int top, int bottom, int tabRowGroupWidth)
{
    const HWND window = GetSafeHwnd();
    const CSize tabMargins = ktribbon_metrics::TabMargins(window);
    int shown = 0;
    for (CKTRibbonCategory* category : m_categories)
        if (ShowsTab(category)) ++shown;
    // All tabs are cleared first, hidden ones included, so that a tab no longer shown does not
    // keep its old rectangle.
    for (CKTRibbonCategory* category : m_categories) {
        category->m_rectTab.SetRectEmpty();
        category->GetTab()->SetRect(CRect());
    }
    if (shown == 0) return left + tabMargins.cx;
    // A row narrower than its fixed parts gives empty tabs, never inverted ones.
    const int available =
        std::max(0, client.Width() - globalUtils.ScaleIntForWindow(2, window) - (left - client.left) - tabRowGroupWidth);
    // The return above for no shown tabs also keeps this division from dividing by zero.
    const int average = available / shown;
    m_Tabs.SetRect(CRect(left, top, left + available, bottom));

    const std::vector<CKTRibbonCategory*> ordered = CategoriesInTabOrder();
    // Context captions stand over their tabs in a caption the bar draws and
    // no search box takes; a context of one tab is at least as wide as its caption.
    const BOOL contextsInCaption = m_bReplaceFrameCaption && (m_pSearchBox == nullptr || GetSearchPlacement() == 0);
    const auto captionOf = [&](const CKTRibbonCategory* category) -> CKTRibbonContextCaption* {
        return contextsInCaption && category->m_nContextId != 0 ? FindContextCaption(category->m_nContextId)
                                                                 : nullptr;
    };
    // Tells whether no other shown tab has the same context, in which case this one tab has to be
    // wide enough for the whole context caption.
    const auto aloneInContext = [&](const CKTRibbonCategory* category) {
        return std::none_of(ordered.begin(), ordered.end(), [&](const CKTRibbonCategory* other) {
            return other != category && other->m_nContextId == category->m_nContextId && ShowsTab(other);
        });
    };
    std::vector<int> widths(ordered.size(), 0);
    int total = 0;
    for (size_t i = 0; i < ordered.size(); ++i) {
        CKTRibbonCategory* category = ordered[i];
        if (!ShowsTab(category)) continue;
        CRect measured(0, 0, average, m_nTabsHeight);
        const CString name = category->GetDisplayName();
        // A look that writes the active tab in bold has it measured so.
        CKTRibbonTab* measuredTab = category->GetTab();
        CFont* bold = CKTVisualManager::Current()->UseBoldFontForRibbonTab(measuredTab, measuredTab->IsDrawnActive())
                          ? measuredTab->BoldFont()
                          : nullptr;
        // The bold font is selected only for measuring, and the previous font is put back at once
        // so that the next tab is not measured in bold.
        CGdiObject* previousFont = bold != nullptr ? dc->SelectObject(bold) : nullptr;
        dc->DrawText(name, measured, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER);
        if (previousFont != nullptr) dc->SelectObject(previousFont);
        const int textWidth = measured.Width();
        category->GetTab()->m_nTextWidth = textWidth;
        // The padding grows with the text: a text of 80 with a margin of 8 gives 2 * (80 / 40 + 8)
        // + 80 = 100, plus the extra tab width.
        widths[i] = m_szTabExtra.cx + 2 * (textWidth / 40 + tabMargins.cx) + textWidth;
        if (CKTRibbonContextCaption* caption = captionOf(category); caption != nullptr && aloneInContext(category))
            widths[i] = std::max<int>(widths[i], 2 * tabMargins.cx + dc->GetTextExtent(caption->GetText()).cx);
        total += widths[i];
    }
    int x = left;
    // Made after the caption row's limits are known and used for this one run over the tabs,
    // because it carries the first context and the title's state from tab to tab.
    ContextCaptionPlacing placing(*this, dc, tabMargins.cx);
    for (size_t i = 0; i < ordered.size(); ++i) {
        CKTRibbonCategory* category = ordered[i];
        if (!ShowsTab(category)) continue;
        CKTRibbonTab* tab = category->GetTab();
        int width = widths[i];
        tab->m_bTruncated = FALSE;
        // Only tabs wider than the average are cut, and only if the sum is too wide. With 300
        // available and widths of 80, 90 and 190 the average is 100, so the third tab alone
        // shrinks to 100 and the row takes 270.
        if (width > average && total > available) {
            // Keeps the strongest cut of the row in percent: from 190 to 100 it is 100 - 52.6,
            // stored as 47.
            m_nTabTruncation = std::max(m_nTabTruncation, static_cast<int>(100 - average * 100.0 / width));
            width = average;
            tab->m_bTruncated = TRUE;
        }
        tab->m_nLayoutWidth = width;
        const CRect rect(x, top, x + width, std::max(top, bottom));
        category->m_rectTab = rect;
        tab->SetRect(rect);
        // The tabs must come in their display order, since Place stretches a context's caption
        // from its first tab to the current one.
        if (CKTRibbonContextCaption* caption = captionOf(category)) placing.Place(*caption, *tab);
        x = rect.right;
    }
    return x + tabMargins.cx;
}

// The row limit is copied because Place may lower the bar's own limit to make room for the title,
// while the context captions still have to reach up to the original one.
CKTRibbonBar::ContextCaptionPlacing::ContextCaptionPlacing(CKTRibbonBar& bar, CDC* dc, int tabMarginX)
    : m_bar(bar), m_pDC(dc), m_nMarginX(tabMarginX), m_nLimit(bar.m_nCaptionRowLimit)
{
    // The title's width decides whether it moves right of the contexts.
    CWnd* frame = bar.GetParent();
    if (bar.m_bInDialog || frame == nullptr || dc == nullptr) return;
    CString title;
    frame->GetWindowText(title);
    m_nTitleWidth = dc->GetTextExtent(title).cx;
}

// Called once for each tab of a context. It widens the caption to cover the tab and, for the first
// context, decides whether the frame's title stays left of the contexts or goes to their right.
void CKTRibbonBar::ContextCaptionPlacing::Place(CKTRibbonContextCaption& caption, CKTRibbonTab& tab)
{
    const CRect tabRect = tab.GetRect();
    CRect rect = m_bar.m_rectCaption;
    // A left edge other than 0 comes from an earlier tab of the same context and is kept, so only
    // the right edge moves on.
    rect.left = caption.GetRect().left != 0 ? caption.GetRect().left : tabRect.left;
    rect.right = std::min<int>(m_nLimit, tabRect.right);
    if (m_pFirst == nullptr) m_pFirst = &caption;
    if (m_pFirst == &caption && !m_bTitleMoved) {
        CKTRibbonQuickAccessToolbar& qat = m_bar.m_QAToolbar;
        const BOOL qatInCaption = m_bar.IsQuickAccessToolbarInCaption() && m_bar.m_bQATVisible;
        if (qatInCaption && rect.left - m_nMarginX < qat.GetRect().right) {
            // The toolbar ends before the first context; the title goes after it.
            CRect cut = qat.GetRect();
            // A toolbar from 40 to 300 with a context at 250 and a margin of 8 is cut to end at
            // 242. If nothing is left of it, it becomes empty.
            cut.right = rect.left - m_nMarginX;
            if (cut.right <= cut.left) cut.SetRectEmpty();
            qat.SetRect(cut);
            qat.UpdateAfterLayout(m_pDC);
            m_bar.m_rectCaptionRow.left = rect.right + m_nMarginX;
            m_bTitleMoved = TRUE;
        } else {
            const int limit = std::min<int>(m_bar.m_nCaptionRowLimit, tabRect.left);
            const int space = limit - m_bar.m_rectCaptionRow.left;
            const int roomRight = m_bar.m_rectCaption.right - rect.right - m_nMarginX;
            // The title moves only if it does not fit on the left and there is more room on the
            // right. With a title of 200, a space of 150 on the left and 400 on the right, it
            // moves.
            if (m_nTitleWidth > space && space < roomRight) {
                m_bar.m_rectCaptionRow.left = rect.right + m_nMarginX;
                m_bTitleMoved = TRUE;
            } else {
                // A title that stays on the left must end before the first context, so the row's
                // limit is drawn in to the tab's left edge.
                m_bar.m_nCaptionRowLimit = limit;
            }
        }
    } else if (m_bTitleMoved) {
        // Once the title is on the right, each further tab pushes its start on past that tab.
        m_bar.m_rectCaptionRow.left = rect.right + m_nMarginX;
    }
    // This test has to come before SetRect below, which gives the caption its rectangle and so
    // ends its first-tab state.
    if (caption.GetRect().IsRectEmpty()) caption.m_rectTabs = tabRect;
    else caption.m_rectTabs.right = tabRect.right;
    caption.SetRect(rect);
    // -1 marks a context whose last tab so far is truncated; otherwise this is that tab's right
    // edge.
    caption.m_nRightTabX = tab.m_bTruncated ? -1 : tabRect.right;
}

std::vector<CKTRibbonCategory*> CKTRibbonBar::CategoriesInTabOrder() const
{
    CKTRibbonCustomizationData* data = FindCustomizationData();
    // Print preview and a bar without stored customisation use the categories' own order.
    if (m_bPrintPreviewMode || !m_bCustomizationPersistence || data == nullptr) return m_categories;
    // Without any position the customisation leaves the tab order (and the data untouched).
    const bool ordered = std::any_of(m_categories.begin(), m_categories.end(), [data](const CKTRibbonCategory* c) {
        return data->GetCategoryOrder(c) >= 0;
    });
    if (!ordered) return m_categories;
    std::vector<CKTRibbonCategory*> sorted;
    data->SortCategories(m_categories, sorted);
    return sorted;
}

BOOL CKTRibbonBar::ShowsTab(const CKTRibbonCategory* category) const
{
    if (!IsCategoryShown(category)) return FALSE;
    const CKTRibbonCustomizationData* data = FindCustomizationData();
    // Without customisation data no category counts as hidden, so being shown is enough.
    return data == nullptr || !data->IsCategoryHidden(category);
}

// Places one side's elements and returns the next free position. From the left, x grows towards
// limit; from the right, x is a right edge that falls towards it. From 100 with widths of 20 and
// 30 and a gap of 2, the left side gets 100 to 120 and 122 to 152 and returns 156, with one more
// gap added at the end.
int CKTRibbonBar::PlaceCaptionElements(int limit, int x, int top, CSize size, int gap, BOOL leftToRight)
{
    const bool fromLeft = leftToRight != FALSE;
    if (fromLeft) m_nShownLeftCaptionElements = 0;
    CWindowDC dc(GetSafeHwnd() != nullptr ? this : nullptr);
    CFont* old = dc.SelectObject(BarFont());
    // The list is walked backwards on both sides, so the last element lies outermost: leftmost on
    // the left side, rightmost on the right.
    for (auto it = m_captionElements.rbegin(); it != m_captionElements.rend(); ++it) {
        CKTBaseRibbonElement* element = *it;
        const bool isLeft =
            std::find(m_leftCaptionElements.begin(), m_leftCaptionElements.end(), element) != m_leftCaptionElements.end();
        if (isLeft != fromLeft) continue;
        element->SetRect(CRect());
        if (!element->IsHidden()) {
            // The free room goes in, and the call may replace it with the width the element wants.
            int width = fromLeft ? limit - x : x - limit;
            element->GetRegularWidth(&dc, width);
            // An element that does not fit keeps its empty rectangle and takes no space, so a
            // narrower one after it can still be placed.
            if (fromLeft && x + width <= limit) {
                element->SetRect(CRect(x, top, x + width, top + size.cy));
                x += width + gap;
                ++m_nShownLeftCaptionElements;
            } else if (!fromLeft && x - width >= limit) {
                element->SetRect(CRect(x - width, top, x, top + size.cy));
                x -= width + gap;
            }
        }
        element->UpdateAfterLayout(&dc);
    }
    dc.SelectObject(old);
    return fromLeft ? x + gap : x;
}

void CKTRibbonBar::UpdateToolTipRects()
{
    if (m_pToolTip == nullptr || m_pToolTip->GetSafeHwnd() == nullptr) return;
    CRect client;
    GetClientRect(client);
    m_pToolTip->SetToolRect(this, 1, client);
    // Under the composed caption the title area has a tool of its own.
    CRect title;
    // Without the composed caption the rectangle stays empty, so the second tool covers nothing
    // and the first one serves the whole bar.
    if (m_bDwmCaption) {
        title = m_rectCaption;
        title.bottom = m_rectCaption.bottom + 1;
        title.right = m_rectCaptionRight.left - 1;
    }
    m_pToolTip->SetToolRect(this, 2, title);
}

// The system draws the caption buttons here, so the bar's own are emptied and only their room is
// kept free. The elements and the search box then go to the left of that room, and gap and
// elementSize are handed back for the elements on the left.
int CKTRibbonBar::LayOutComposedCaption(CDC* dc, int leftLimit, int& gap, CSize& elementSize)
{
    const HWND window = GetSafeHwnd();
    for (CKTRibbonCaptionButton& button : m_CaptionButtons) button.SetRect(CRect());
    CWnd* frame = GetParent();
    const HWND frameWindow = frame != nullptr ? frame->GetSafeHwnd() : window;
    const DWORD style = frame != nullptr ? frame->GetStyle() : 0;
    const BOOL autoHideCaption = IsAutoHideCaption();
    const int closeWidth = globalUtils.GetCaptionButtonSize(frameWindow, SC_CLOSE).cx;
    // Room for the close button is kept in every case, the other two count only with their frame
    // style and without an auto-hidden caption. Three buttons of 47 and a gap of 10 put the right
    // edge 151 before the caption's end.
    int reserved = closeWidth;
    if ((style & WS_MINIMIZEBOX) != 0 && !autoHideCaption)
        reserved += globalUtils.GetCaptionButtonSize(frameWindow, SC_MINIMIZE).cx;
    if ((style & WS_MAXIMIZEBOX) != 0 && !autoHideCaption)
        reserved += globalUtils.GetCaptionButtonSize(frameWindow, SC_MAXIMIZE).cx;
    gap = globalUtils.ScaleIntForWindow(10, window);
    const int right = m_rectCaption.right - (reserved + gap);
    if (!IsScenicLook() && m_pMainButton != nullptr) leftLimit = std::max<int>(leftLimit, m_pMainButton->GetRect().right);
    elementSize = CSize(closeWidth, m_rectCaptionRow.Height() - globalUtils.ScaleIntForWindow(2, window));
    int x = PlaceCaptionElements(leftLimit, right, m_rectCaptionRow.top + 1, elementSize, gap, FALSE);
    x = PlaceSearchBoxInCaption(dc, leftLimit, x, m_rectCaptionRow.top, m_rectCaptionRow.Height());
    // From the first element on the right, the caption is the frame's.
    m_rectCaptionRight = m_rectCaption;
    m_rectCaptionRight.left = x;
    return x;
}

void CKTRibbonBar::ExtendFrameIntoCaption(BOOL dwmLook, int tabRowHeight)
{
    CWnd* frame = GetParent();
    // With composition off, a frame that keeps its own caption, or a hidden bar, the frame's
    // margins are left as they are.
    if (!globalData.IsDwmCompositionEnabled() || !m_bReplaceFrameCaption || !IsWindowVisible() || frame == nullptr)
        return;
    MARGINS margins{0, 0, 0, 0};
    // Zero margins take back an extension that an earlier look may have made.
    if (!dwmLook) {
        globalData.DwmExtendFrameIntoClientArea(frame->GetSafeHwnd(), &margins, FALSE);
        return;
    }
    margins.cyTopHeight = m_rectCaption.bottom;
    frame->ModifyStyleEx(0, WS_EX_WINDOWEDGE);
    // The glass has to reach down over the tab row too when the tabs are drawn on it.
    if (m_bTabRowInGlass) margins.cyTopHeight += tabRowHeight;
    if (!globalData.DwmExtendFrameIntoClientArea(frame->GetSafeHwnd(), &margins, TRUE)) {
        // The bar draws its own caption buttons from the next pass on.
        m_bTabRowInGlass = FALSE;
        // m_bDwmCaption is still FALSE from the start of RecalcLayout, so a failed call leaves the
        // caption counted as the bar's own.
        return;
    }
    m_bDwmCaption = TRUE;
    if (m_bAutoHideMode) SetAutoHideMode(FALSE);
}

void CKTRibbonBar::OnSize(UINT type, int cx, int cy)
{
    CKTControlBar::OnSize(type, cx, cy);
    CWnd* frame = GetParent();
    const BOOL maximized = frame != nullptr && frame->IsZoomed();
    // Maximizing or restoring moves parts throughout the bar, and a toolbar below an open ribbon
    // sits at its bottom edge, so both cases ask RecalcLayout for a full redraw.
    if (maximized != m_bWasMaximized || (!IsQuickAccessToolbarInCaption() && !IsMinimized())) m_bFullRedraw = TRUE;
    m_bWasMaximized = maximized;
    RecalcLayout();
    // RecalcLayout returns early for a dialog bar, before it reaches its own tooltip update, so
    // the rectangles are refreshed here as well.
    UpdateToolTipRects();
    // A frame restored to a normal window leaves auto-hide mode.
    if (m_bAutoHideMode && frame != nullptr && !maximized && !frame->IsIconic()) SetAutoHideMode(FALSE);
}

void CKTRibbonBar::OnRTLChanged(bool rightToLeft)
{
    CKTControlBar::OnRTLChanged(rightToLeft);
    // The application button and the search box may be missing, hence the null test; the toolbar
    // and the tab elements are members of the bar.
    for (CKTBaseRibbonElement* element :
         {m_pMainButton, static_cast<CKTBaseRibbonElement*>(&m_QAToolbar),
          static_cast<CKTBaseRibbonElement*>(&m_TabElements), m_pSearchBox})
        if (element != nullptr) element->OnRTLChanged(rightToLeft);
    for (CKTRibbonCategory* category : m_categories) category->OnRTLChanged(rightToLeft);
    if (GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    // The layout comes after every element and category has been told the new direction. The
    // redraw above only invalidates, so painting can wait for the new rectangles.
    RecalcLayout();
}
