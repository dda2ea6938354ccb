// The geometry of a tab window: the tab area height, the tab row and the
// windows area, the navigation buttons' places, the tabs' rectangles,
// sharing the row when tabs do not fit, scrolling and hit tests.
#include <algorithm>

#include "platform/afxwin/CWeakWnd.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/docking/KTTabButton.h"
#include "toolkit/docking/KTTabWnd.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// Computes where everything in a tab window goes. RecalcTabLayout drives it: it cuts the client
// rectangle into tab row, buttons and windows area, then has CalcTabRects measure and place the
// tabs and ClampScrollOffset bring the scroll position into range. It reads m_tabAreaHeight, so
// CalcTabAreaHeight must have run first. Without navigation buttons, tabs that overflow are
// narrowed by ShareRowWidth, and with them the row scrolls by m_scrollOffset. Hit tests and close
// buttons rely on the rectangles left in m_tabs.
constexpr int kMenuGlyphWidth = 9;        // the menu glyphs the buttons show (96 DPI)
constexpr int kMenuGlyphHeight = 9;
constexpr int kButtonGap = 3;             // between navigation buttons (96 DPI)
constexpr int kDefaultScrollStep = 20;    // pixels per scroll command (96 DPI)
constexpr int kDividerStripHeight = 6;
constexpr int kFlatMinimumPseudoTab = 20;

}  // namespace

int CKTTabWnd::Scaled(int value) const { return globalUtils.ScaleIntForWindow(value, GetSafeHwnd()); }

void CKTTabWnd::CalcTabAreaHeight()
{
    CKTVisualManager* look = CKTVisualManager::Current();
    if (IsButtonsStyle()) {
        // The buttons style is done here and gets no m_extraMargin. CalcTabRects does not shorten
        // its inactive tabs either.
        m_tabAreaHeight = 2 * Scaled(TabTextMargin) + globalUtils.GetTextHeight(GetSafeHwnd());
        return;
    }
    const int extra = look->GetTabAreaExtraHeight(this);
    if (IsFlatTab() && ValidCustomFont() == nullptr) {
        m_tabAreaHeight = Scaled(TabImageMargin) / 2 +
                          globalUtils.GetSystemMetricsForWindow(GetSafeHwnd(), SM_CYHSCROLL) + extra;
        // The fonts are fitted to the height before m_extraMargin is added. That margin is cut off
        // inactive tabs, so their text must fit without it.
        MakeFlatFonts(m_tabAreaHeight);
    } else if (IsSlantedCompactStyle() || IsStripStyle()) {
        int margin = 0;
        const int text = GetTabTextHeight(margin);
        // The row must hold the text and the image, whichever needs more. Text 20 high with a
        // margin of 4 and no extra needs 22, an image 16 high needs 23, so the row becomes 23.
        // Without images the second value is 0 and the text decides.
        m_tabAreaHeight = std::max(text - margin + 6 + extra, GetImageSize().cy > 0 ? GetImageSize().cy + 7 : 0);
    } else {
        CKTBaseTabWnd::CalcTabAreaHeight();
        m_tabAreaHeight += extra + look->GetTabAreaHeightAdjustment(this);
    }
    m_tabAreaHeight += m_extraMargin;
}

HFONT CKTTabWnd::ValidCustomFont() const
{
    HFONT custom = m_customFont;
    // Checked on each use rather than once when set, so a font its owner has since deleted falls
    // back to the standard fonts.
    return CKTGlobalUtils::ValidateFontHandle(custom) ? custom : nullptr;
}

void CKTTabWnd::MakeFlatFonts(int rowHeight)
{
    LOGFONT regular{};
    globalUtils.GetRegularFont(GetSafeHwnd()).GetLogFont(&regular);
    LOGFONT font{};
    // Takes over only height, character set and face from the regular font, so its weight and
    // slant do not carry into the flat fonts.
    font.lfHeight = regular.lfHeight;
    font.lfCharSet = regular.lfCharSet;
    font.lfQuality = CLEARTYPE_QUALITY;
    lstrcpyn(font.lfFaceName, regular.lfFaceName, LF_FACESIZE);
    const int margin = Scaled(TabImageMargin) / 2;
    HDC measuring = ::GetDC(nullptr);
    for (;;) {
        // The font of the previous round was selected out of the DC at the end of that round,
        // which is needed before it can be deleted.
        m_flatFont.DeleteObject();
        m_flatFont.CreateFontIndirect(&font);
        HGDIOBJ old = ::SelectObject(measuring, m_flatFont.GetSafeHandle());
        TEXTMETRICA metrics{};
        ::GetTextMetricsA(measuring, &metrics);
        ::SelectObject(measuring, old);
        // Shrinks one unit at a time until the text fits the row.
        if (rowHeight >= margin + metrics.tmHeight || font.lfHeight == 0) break;
        // Moves the height towards zero from either sign, for example from -12 to -11. Reaching
        // zero ends the loop, so a row too low for any text cannot keep it running.
        font.lfHeight += font.lfHeight < 0 ? 1 : -1;
    }
    ::ReleaseDC(nullptr, measuring);
    // The bold font takes the height found for the regular one and is not measured against the row
    // again.
    font.lfWeight = FW_BOLD;
    m_flatBoldFont.DeleteObject();
    m_flatBoldFont.CreateFontIndirect(&font);
}

HFONT CKTTabWnd::GetTabFont() const
{
    // The order is custom font, fitted flat font, large font, regular font. A valid custom font
    // thus also overrides the flat style, for which CalcTabAreaHeight then skips the fitting.
    if (HFONT custom = ValidCustomFont()) return custom;
    if (IsFlatTab() && m_flatFont.GetSafeHandle() != nullptr) return static_cast<HFONT>(m_flatFont.GetSafeHandle());
    if (m_largeFont) return static_cast<HFONT>(globalUtils.GetLargeFont(GetSafeHwnd()).GetSafeHandle());
    return static_cast<HFONT>(globalUtils.GetRegularFont(GetSafeHwnd()).GetSafeHandle());
}

HFONT CKTTabWnd::GetFlatBoldFont() const
{
    // Null tells CalcTabRects that there is no separate bold font for flat tabs and that it should
    // choose the measuring font by its other rules.
    if (!IsFlatTab() || ValidCustomFont() != nullptr) return nullptr;
    return static_cast<HFONT>(m_flatBoldFont.GetSafeHandle());
}

int CKTTabWnd::GetTabsHeight() const
{
    const int visible = GetVisibleTabCount();
    // A height of 0 means that no row is shown, and CalcTabRects then leaves all tab rectangles
    // empty. The style with the shared scroll bar keeps its row even without tabs.
    if (m_style != TabStyleFlatSharedScroll &&
        ((m_hideSingleTab && visible <= 1) || (m_hideWhenNoTabs && visible == 0))) {
        return 0;
    }
    return m_tabAreaHeight;
}

int CKTTabWnd::GetTabStripHeight() const
{
    const int visible = GetVisibleTabCount();
    if (visible == 0 || (m_hideSingleTab && visible <= 1)) return 0;
    if (IsStripStyle()) {
        int margin = 0;
        return GetTabTextHeight(margin);
    }
    if (IsDividerStyle()) return Scaled(kDividerStripHeight);
    return 0;
}

// How far neighbouring tabs overlap. CalcTabRects steps on by width minus this value plus 1. For
// an area height of 24 and a scaled text margin of 4, overlapped tabs give 15 and slanted ones 19.
// The other styles do not overlap.
int CKTTabWnd::GetTabTextIndent() const
{
    if (IsOverlappedStyle()) return m_tabAreaHeight - 2 * Scaled(TabTextMargin) - 1;
    if (IsSlantedStyle() || IsSlantedCompactStyle()) return m_tabAreaHeight - Scaled(TabTextMargin) - 1;
    return 0;
}

int CKTTabWnd::GetTabsAreaBorder() const
{
    const int size = CKTVisualManager::Current()->GetTabsAreaBorderSize(const_cast<CKTTabWnd*>(this));
    // The visual manager answers -1 to leave the choice to the style.
    if (size != -1) return size;
    if (IsSlantedStyle() || IsSlantedCompactStyle() || IsOverlappedStyle() || IsStripStyle() || IsButtonsStyle()) {
        return 0;
    }
    return 4;
}

int CKTTabWnd::NavigationButtonCount() const
{
    int count = static_cast<int>(m_buttons.size());
    // Must leave out the same buttons that PositionTabButtons gives zero size, or the row would
    // reserve the wrong width. The close button counts only when it was requested and the tabs
    // have none of their own, the left scroll button only without the active files menu.
    if (m_closeButton != nullptr && !(m_closeRequested && !HasTabCloseButtons())) --count;
    if (m_scrollLeft != nullptr && m_activeFiles) --count;
    return std::max(count, 0);
}

int CKTTabWnd::NavigationButtonWidth() const
{
    int width = Scaled(kMenuGlyphWidth) + 4;
    if (!IsFlatTab()) width += 2;
    // Buttons are square, so the width is also limited by the row height. At 96 DPI a non-flat
    // button is 9 + 4 + 2 = 15 wide, but in a row 16 high only 12. A row lower than 4 gives 0
    // rather than a negative size.
    return std::max(0, std::min(width, m_tabAreaHeight - 4));
}

void CKTTabWnd::RecalcTabLayout()
{
    // Can be called before the window exists and then does nothing.
    if (GetSafeHwnd() == nullptr) return;
    CKTVisualManager* look = CKTVisualManager::Current();
    const int stripHeight = GetTabStripHeight();
    const int tabsHeight = GetTabsHeight();
    const int border = GetTabBorderSize();
    const int visible = GetVisibleTabCount();
    m_buttonsHidden = (m_hideSingleTab && visible < 2) || (m_hideWhenNoTabs && visible == 0);

    CRect client;
    GetClientRect(&client);
    LayoutGroupResizeStrip(client);
    m_tabArea = client;
    const int horzMargin = look->GetTabHorzMargin(this);
    m_tabArea.DeflateRect(horzMargin, 0);

    int buttonWidth = 0, buttonsWidth = 0;
    if (m_navigationButtons) {
        buttonWidth = NavigationButtonWidth();
        if (!m_buttonsHidden && m_showNavigation) {
            // Each button takes its width plus one gap. Three buttons 15 wide at 96 DPI reserve 3
            // * 18 = 54. Hidden buttons reserve nothing, so the tabs get the whole row.
            buttonsWidth = NavigationButtonCount() * (buttonWidth + Scaled(kButtonGap));
        }
    }
    if (IsTabsOnTop()) {
        m_tabArea.bottom = m_tabArea.top + tabsHeight;
    } else {
        m_tabArea.top = m_tabArea.bottom - tabsHeight;
    }
    if (IsFlatTab()) {
        if (border > 1) m_tabArea.OffsetRect(0, IsTabsOnTop() ? border - 1 : -(border - 1));
        // Flat tabs have their buttons to the left of the tabs, the other styles to the right.
        m_tabArea.left += buttonsWidth + 1;
        m_tabArea.right -= 1;
        // If the buttons leave no room, the tab area takes the full width between the borders
        // again instead of becoming negative.
        if (m_tabArea.Width() < 0) {
            m_tabArea.left = client.left + (border > 0 ? border + 1 : 0);
            m_tabArea.right = client.right - (border > 0 ? border + 1 : 0);
        }
        // Too low for the border and the row together: the area gets no width, so no point can hit
        // a tab.
        if (client.Height() < border + tabsHeight) m_tabArea.right = m_tabArea.left;
    } else if (m_navigationButtons) {
        m_tabArea.right -= buttonsWidth;
        if ((IsSlantedStyle() || IsSlantedCompactStyle() || IsOverlappedStyle()) && buttonsWidth > 0 && !m_activeFiles) {
            // In these styles the left scroll button stands before the tabs and the rest after
            // them. Moving the area by one button width opens that gap on the left, while the
            // width stays the same.
            m_tabArea.OffsetRect(buttonWidth, 0);
        }
    }
    if (m_tabArea.right < m_tabArea.left) m_tabArea.right = m_tabArea.left;
    // Needs the final tab area, since the buttons are placed against its edges.
    PositionTabButtons(buttonWidth);

    m_windowsArea = client;
    if (border > 0) m_windowsArea.DeflateRect(border + 1, border + 1);
    if (IsFlatTab()) {
        if (IsTabsOnTop()) m_windowsArea.top = m_tabArea.bottom + border;
        else m_windowsArea.bottom = m_tabArea.top;
        if (border == 0) {
            if (IsTabsOnTop()) --m_windowsArea.bottom;
            else ++m_windowsArea.top;
            ++m_windowsArea.left;
        }
    } else if (IsTabsOnTop()) {
        m_windowsArea.top = m_tabArea.bottom + border + stripHeight;
    } else {
        m_windowsArea.bottom = m_tabArea.top - border - stripHeight;
    }
    // A client area lower than the row would turn the rectangle upside down, and the windows would
    // get a negative height.
    if (m_windowsArea.bottom < m_windowsArea.top) m_windowsArea.bottom = m_windowsArea.top;

    // Every visible tab's window gets the same rectangle, not just the active one, so switching
    // tabs needs no resizing.
    if (m_sizeWindows) {
        for (CKTTabInfo* info : m_tabs) {
            if (info->m_visible && info->m_window != nullptr && info->m_window->GetSafeHwnd() != nullptr) {
                info->m_window->SetWindowPos(nullptr, m_windowsArea.left, m_windowsArea.top, m_windowsArea.Width(),
                                             m_windowsArea.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
            }
        }
    }

    LayoutSharedScrollBar();
    CalcTabRects();
    // The display order matters only while tabs overflow. Once they all fit it is dropped, and the
    // tabs are placed again in index order.
    if (!m_displayOrder.empty() && m_totalWidth <= m_tabArea.Width()) {
        m_displayOrder.clear();
        CalcTabRects();
    }
    // Must follow CalcTabRects, whose m_totalWidth sets the scroll limit.
    ClampScrollOffset();

    CRect row = m_tabArea;
    row.InflateRect(0, border + 1);
    if (IsTabsOnTop()) row.bottom = std::max(row.bottom, m_windowsArea.top);
    else row.top = std::min(row.top, m_windowsArea.bottom);
    // Painted with the next paint: a layout loaded or changed pane by pane
    // lays the tabs out many times before anyone looks.
    InvalidateRect(&row);
}

int CKTTabWnd::ButtonsAreaExtent() const
{
    // The furthest any button sticks out of the tab area, above or below. For an area from 4 to 24
    // and a button from 2 to 25, the sides give 2 and 1, so the result is 2. Buttons of zero size
    // are skipped, as they sit at the origin and would falsify the maximum.
    int extent = 0;
    for (CKTTabButton* button : m_buttons) {
        if (button->GetSafeHwnd() == nullptr) continue;
        CRect rect;
        button->GetWindowRect(rect);
        ScreenToClient(rect);
        if (rect.IsRectEmpty()) continue;
        extent = std::max(extent, std::max(int(m_tabArea.top - rect.top), int(rect.bottom - m_tabArea.bottom)));
    }
    return extent;
}

void CKTTabWnd::PositionTabButtons(int buttonWidth)
{
    int x = m_tabArea.right + 1;
    if (IsFlatTab()) x = GetTabBorderSize() + 1;
    // Centres the button in the row: height 22 and button 15 put it 3 below the top.
    const int y = m_tabArea.top + (m_tabArea.Height() - buttonWidth) / 2;
    BOOL first = TRUE;
    for (CKTTabButton* button : m_buttons) {
        if (button->GetSafeHwnd() == nullptr) continue;
        const BOOL zero = m_buttonsHidden || !m_showNavigation || (button == m_scrollLeft && m_activeFiles) ||
                          (button == m_closeButton && !(m_closeRequested && !HasTabCloseButtons()));
        // Unused buttons are shrunk to nothing rather than hidden, which leaves their show state
        // to UpdateScrollButtons. They take no place, so x does not move on.
        if (zero) {
            button->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOZORDER);
            continue;
        }
        // This button goes into the gap RecalcTabLayout opened on the left. It does not use up x,
        // so the next button is the first one after the tabs.
        if (first && button == m_scrollLeft && (IsSlantedStyle() || IsSlantedCompactStyle() || IsOverlappedStyle())) {
            button->SetWindowPos(nullptr, m_tabArea.left - buttonWidth - 1, y, buttonWidth, buttonWidth,
                                 SWP_NOACTIVATE | SWP_NOZORDER);
        } else {
            button->SetWindowPos(nullptr, x, y, buttonWidth, buttonWidth, SWP_NOACTIVATE | SWP_NOZORDER);
            x += buttonWidth + Scaled(kButtonGap);
        }
        first = FALSE;
        button->Invalidate();
    }
}

// Returns the width a tab would like to have, before any limit or sharing, and stores its text
// width on the way. The caller must have selected the font to measure with into the DC. Invisible
// tabs return 0.
int CKTTabWnd::MeasureTab(CDC& dc, CKTTabInfo* info, int tab, int pseudoWidth)
{
    if (!info->m_visible) return 0;
    const int textMargin = Scaled(TabTextMargin);
    const int imageMargin = Scaled(TabImageMargin);
    const int indent = GetTabTextIndent();
    const int extra = (tab != m_active && !IsButtonsStyle()) ? m_extraMargin : 0;
    const int height = m_tabArea.Height();
    if (info->m_newTabPseudoTab) {
        // Without a label the pseudo tab takes the width passed in, which CalcTabRects derives
        // from the row height.
        int width = info->m_label.IsEmpty() ? pseudoWidth : 2 * textMargin + dc.GetTextExtent(info->m_label).cx;
        if (IsFlatTab()) width = std::max(width, Scaled(kFlatMinimumPseudoTab));
        if (IsOverlappedStyle()) width += height - extra;
        if (IsSlantedStyle()) width += 2 * textMargin + height;
        if (IsSlantedCompactStyle()) width += textMargin + height;
        return width;
    }
    const int imageWidth = HasTabImage(tab) ? GetImageSize().cx : 0;
    // A copy, so that upper-casing for the measurement leaves the stored label unchanged.
    CString label = info->m_label;
    if (m_upperCaseLabels) label.MakeUpper();
    CRect textRect(0, 0, 0, 0);
    if (!label.IsEmpty()) {
        // Unless prefixes are turned off, DrawText treats an ampersand as a mnemonic mark and does
        // not count it in the width.
        dc.DrawText(label, &textRect, DT_CALCRECT | DT_SINGLELINE | (m_labelNoPrefix ? DT_NOPREFIX : 0));
    }
    info->m_textWidth = textRect.Width();
    // An icon-only tab still records its text width but gets no room for the text.
    int width = (info->m_iconOnly ? 0 : info->m_textWidth) + 2 * imageMargin + imageWidth + indent;
    if (IsOverlappedStyle()) width = height + width - extra;
    else if (IsSlantedStyle()) width = 2 * indent + width + height - extra;
    else if (IsSlantedCompactStyle()) width = height + width - extra;
    else if (IsButtonsStyle()) width = height - extra;
    // Flat tabs show no button on the hot tab, so modes 2 and 3 count as mode 1 for them.
    const int mode = IsButtonsStyle() ? 0 : (IsFlatTab() && (m_closeMode == 2 || m_closeMode == 3) ? 1 : m_closeMode);
    // Mode 3 reserves room on every tab, so a button that appears on hover changes no width. Mode
    // 2 reserves it on the active tab only, and a hot tab's button then covers part of the
    // existing tab.
    const BOOL closeHere = ((mode == 1 || mode == 2) && tab == m_active) || mode >= 3;
    // The room is about a square of the row height: for a height of 22 it is 24 on flat tabs and
    // 20 on the others.
    if (closeHere) width += height + (IsFlatTab() ? 2 : -2);
    return width;
}

void CKTTabWnd::CalcTabRects()
{
    // Emptied first, so that hidden tabs and the early returns below leave no old rectangles that
    // a hit test could still find.
    for (CKTTabInfo* info : m_tabs) info->m_rect.SetRectEmpty();
    const int visible = GetVisibleTabCount();
    m_totalWidth = 0;
    if (visible == 0 || GetTabsHeight() == 0 || GetSafeHwnd() == nullptr) return;
    if (m_hideSingleTab && visible == 1) return;

    CClientDC dc(this);
    HGDIOBJ oldFont = ::SelectObject(dc.GetSafeHdc(), GetTabFont());
    const BOOL boldActive = IsActiveTabDrawnBold();
    const HFONT bold = static_cast<HFONT>(globalUtils.GetBoldFont(GetSafeHwnd()).GetSafeHandle());
    const HFONT flatBold = GetFlatBoldFont();
    const int textMargin = Scaled(TabTextMargin);
    const int indent = GetTabTextIndent();
    int pseudoWidth = m_newTabShown ? m_tabArea.Height() - 2 * textMargin : 0;
    int x = m_tabArea.left - m_scrollOffset;
    BOOL firstInRow = TRUE;
    const int count = GetTabsNum();
    // An order whose size no longer matches the number of tabs is out of date and ignored. Its
    // entries could otherwise point past the end.
    const BOOL ordered = static_cast<int>(m_displayOrder.size()) == count;
    for (int position = 0; position < count; ++position) {
        const int tab = ordered ? m_displayOrder[position] : position;
        CKTTabInfo* info = m_tabs[tab];
        info->m_closeRect.SetRectEmpty();
        // Bold active tabs are measured bold (every tab in the slanted styles).
        const BOOL measureBold = boldActive && (tab == m_active || IsSlantedStyle() || IsSlantedCompactStyle());
        // Flat tabs are all measured in their bold font.
        HFONT measuring = flatBold != nullptr ? flatBold : measureBold ? bold : GetTabFont();
        ::SelectObject(dc.GetSafeHdc(), measuring);
        info->m_fullWidth = MeasureTab(dc, info, tab, pseudoWidth);
        // The measured width replaces the estimate, because ShareRowWidth needs the real one to
        // set aside.
        if (info->m_newTabPseudoTab) pseudoWidth = info->m_fullWidth;
        if (!info->m_visible) continue;
        int width = info->m_fullWidth;
        // A scrolling row can cap wide tabs, a row without navigation can widen narrow ones. When
        // the cap applies, the minimum is not looked at.
        if (m_navigationButtons && m_maxTabWidth > 0) width = std::min(width, m_maxTabWidth);
        else if (m_minTabWidth > 0) width = std::max(width, m_minTabWidth);
        info->m_rect.SetRect(x, m_tabArea.top, x + width, m_tabArea.bottom - 2);
        if (IsTabsOnTop()) info->m_rect.OffsetRect(0, 2);
        // Tooltips go on where the label may not be readable in full: tabs cut off at either end
        // of the row, or narrower than they asked for.
        info->m_tooltipOn = info->m_alwaysTooltip || m_customTooltips || IsButtonsStyle() ||
                            info->m_rect.left < m_tabArea.left ||
                            info->m_rect.right > m_tabArea.right || width < info->m_fullWidth;
        x += width - indent + 1;
        // The first tab counts in full, later ones without their overlap. With an indent of 10,
        // widths 50 and 70 give 51 + 61 = 112.
        m_totalWidth += width + 1 - (firstInRow ? 0 : indent);
        firstInRow = FALSE;
        // The sloping right edge reaches into the next tab. It is added after x has moved on, so
        // it does not push the neighbour away.
        if (IsFlatTab()) info->m_rect.right += m_tabArea.Height() / 2;
        if (tab != m_active && !IsButtonsStyle()) {
            // Inactive tabs lose the margin on the side away from the windows, so the active tab
            // stands out from the row.
            if (IsTabsOnTop()) info->m_rect.top += m_extraMargin;
            else info->m_rect.bottom -= m_extraMargin;
        }
    }
    // With navigation buttons the row may overflow and be scrolled. Without them it has to fit, so
    // tabs reaching the right edge are placed again with shared widths.
    if (m_navigationButtons || x < m_tabArea.right) {
        m_totalWidth += m_tabArea.Height() / 2;
    } else {
        ShareRowWidth(visible, pseudoWidth);
    }
    // Comes after the sharing, since the close buttons are placed from the final tab rectangles.
    // The conditions match OnHotTabChanged, so a new layout does not take the button away from
    // under the cursor.
    if (HasTabCloseButtons()) {
        for (int tab = 0; tab < count; ++tab) {
            // Modes 2 and 3 also keep the hot tab's button (flat tabs excepted).
            const BOOL hot = tab == m_hotTab && (m_closeMode == 2 || m_closeMode == 3) && !IsFlatTab();
            if (m_tabs[tab]->m_visible && (m_closeMode == 4 || tab == m_active || hot))
                LayoutTabCloseButton(m_tabs[tab], tab);
        }
    }
    if (IsButtonsStyle() && m_totalWidth < m_tabArea.Width()) {
        // Centres the row: tabs 120 wide in an area of 200 move right by 40.
        const int shift = (m_tabArea.Width() - m_totalWidth) / 2;
        for (CKTTabInfo* info : m_tabs) {
            if (!info->m_visible) continue;
            info->m_rect.OffsetRect(shift, 0);
            info->m_rect.DeflateRect(0, textMargin);
            info->m_tooltipOn = TRUE;
        }
    }
    ::SelectObject(dc.GetSafeHdc(), oldFont);
    UpdateTooltipRects();
}

// Narrows tabs so that they fit the row, giving what short tabs do not need to the long ones. It
// replaces the rectangles CalcTabRects has just set, using the m_fullWidth values measured there.
// The count must not be 0, which CalcTabRects has already ruled out.
void CKTTabWnd::ShareRowWidth(int visibleCount, int pseudoWidth)
{
    const int areaWidth = m_tabArea.Width();
    const int height = m_tabArea.Height();
    const int imageMargin = Scaled(TabImageMargin);
    const int textMargin = Scaled(TabTextMargin);
    // An equal part of the row less one pixel between tabs. 300 pixels for 3 tabs give 99.
    int share = (areaWidth - pseudoWidth) / visibleCount - 1;
    if (IsOverlappedStyle()) share = std::max((areaWidth - pseudoWidth - height / 3) / visibleCount,
                                              height / 2 + GetImageSize().cx);
    int surplus = 0, wide = 0;
    for (CKTTabInfo* info : m_tabs) {
        if (!info->m_visible) continue;
        if (info->m_fullWidth < share) surplus += share - info->m_fullWidth;
        else ++wide;
    }
    const BOOL redistributed = surplus > 0 && wide > 0;
    // Widths 50, 150 and 140 against a share of 99 leave 49 unused by the first tab. Split between
    // the two wide ones that adds 24, so the tabs become 50, 123 and 123.
    if (redistributed) share += surplus / wide;

    const int count = GetTabsNum();
    const BOOL ordered = static_cast<int>(m_displayOrder.size()) == count;
    // Starts at the edge without the scroll offset, because only rows without navigation get here
    // and ClampScrollOffset keeps their offset at 0.
    int x = m_tabArea.left;
    m_totalWidth = 0;
    for (int position = 0; position < count; ++position) {
        const int tab = ordered ? m_displayOrder[position] : position;
        CKTTabInfo* info = m_tabs[tab];
        if (!info->m_visible) continue;
        // The pseudo tab keeps its full width. If the share cannot even hold an image and its
        // margin, the row is split evenly. Tabs without text to show take just the image and
        // margins, and the others get the share but not more than they asked for.
        int width;
        const int imageWidth = HasTabImage(tab) ? GetImageSize().cx : 0;
        if (info->m_newTabPseudoTab) width = info->m_fullWidth;
        else if (imageWidth + textMargin > share) width = (2 * GetTabBorderSize() + areaWidth) / visibleCount;
        else if (info->m_label.IsEmpty() || info->m_iconOnly) width = imageWidth + 2 * imageMargin;
        else width = std::min(share, info->m_fullWidth);
        // The tab grows by the part its neighbour covers, and x is drawn back below by nearly the
        // same amount, so the overlap costs almost no room.
        if (IsOverlappedStyle()) width += (height - m_extraMargin) / 2 - 1;
        info->m_rect.SetRect(x, m_tabArea.top, x + width, m_tabArea.bottom - 2);
        x += width + (redistributed ? 1 : 0);
        if (IsOverlappedStyle()) x -= (height - m_extraMargin) / 2;
        m_totalWidth += width;
        if (!IsFlatTab()) {
            if (IsTabsOnTop()) info->m_rect.OffsetRect(0, 2);
            info->m_tooltipOn = share < info->m_fullWidth || info->m_alwaysTooltip || m_customTooltips;
        }
        if (tab != m_active && !IsButtonsStyle()) {
            if (IsTabsOnTop()) info->m_rect.top += m_extraMargin;
            else info->m_rect.bottom -= m_extraMargin;
        }
    }
}

void CKTTabWnd::LayoutTabCloseButton(CKTTabInfo* info, int tab)
{
    // Empty stands for no button, so each early return below leaves the tab without one. The press
    // handler checks for that before its hit test.
    info->m_closeRect.SetRectEmpty();
    CRect rect = info->m_rect;
    if (rect.IsRectEmpty() || info->m_newTabPseudoTab) return;
    // A tab with an image has to be at least one and a half times as wide as it is high: at a
    // height of 20, tabs under 30 wide keep the image and get no button.
    if (HasTabImage(tab) && rect.Width() < rect.Height() * 3 / 2) return;
    if (IsFlatTab() && !IsTabsOnTop()) --rect.top;
    const int size = Scaled(kMenuGlyphHeight) + 2 * Scaled(3);
    const int reference = rect.Height() - 2;
    // The button is centred in a square at the tab's right end. For a tab from 100 to 200 and 20
    // high at 96 DPI, the size is 9 + 6 = 15, the square starts at 180, and the button spans 182
    // to 197 across and 3 to 18 down, before the style offsets.
    const int column = rect.right - rect.Height();
    CRect button(0, rect.top + 1, 0, rect.top + 1 + size);
    const int down = (reference - size + 2) / 2;
    if (down > 0) button.OffsetRect(0, down);
    button.left = column + (rect.Height() - size) / 2;
    button.right = button.left + size;
    // Moves off the sloping right edge, which belongs to the rectangle but not to the flat face of
    // the tab.
    if (IsFlatTab() || IsOverlappedStyle()) button.OffsetRect(-m_tabArea.Height() / 2, 0);
    button.OffsetRect(-CKTVisualManager::Current()->GetTabCloseButtonOffset(this), 0);
    // A button that would stick out of the row on the right is left out as a whole, so it cannot
    // lie under the navigation buttons.
    if (button.right > m_tabArea.right) return;
    info->m_closeRect = button;
}

// Brings the scroll position back into range after the layout or the offset has changed. With 500
// pixels of tabs in an area of 300 the limit is 200. If the area grows to 400 the limit falls to
// 100, and an offset of 150 is pulled back to that.
void CKTTabWnd::ClampScrollOffset()
{
    const int oldOffset = m_scrollOffset;
    if (!m_navigationButtons) {
        m_scrollOffset = 0;
        m_firstShownTab = 0;
    } else if (GetTabsNum() == 0) {
        m_scrollOffset = m_maxScrollOffset = m_firstShownTab = 0;
    } else {
        m_maxScrollOffset = std::max(0, m_totalWidth - m_tabArea.Width());
        m_scrollOffset = std::max(0, m_scrollOffset);
        // The slanted and overlapped styles scroll by whole tabs, so their offset may go past the
        // pixel limit to line up a tab at the left edge.
        if (!IsSlantedStyle() && !IsSlantedCompactStyle() && !IsOverlappedStyle()) {
            m_scrollOffset = std::min(m_scrollOffset, m_maxScrollOffset);
        }
    }
    if (m_scrollOffset != oldOffset) {
        // The tab rectangles already contain the offset, so they have to be worked out again.
        // CalcTabRects does not call back here, so this ends after one pass.
        CalcTabRects();
        InvalidateRect(&m_tabArea);
    }
    UpdateScrollButtons();
}

BOOL CKTTabWnd::EnsureVisible(int tab)
{
    if (!IsValidTab(tab)) return FALSE;
    if (!m_navigationButtons || m_tabArea.Width() <= 0) return TRUE;
    const CRect rect = m_tabs[tab]->m_rect;
    if (IsSlantedStyle() || IsSlantedCompactStyle() || IsOverlappedStyle()) {
        if (rect.left >= m_tabArea.left && rect.right <= m_tabArea.right) return TRUE;
        const int indent = GetTabTextIndent();
        // Starts again from the first tab and drops leading tabs until the rest up to the wanted
        // one fits. With steps of 100 and an area of 250, tab 3 needs 400, so tabs 0 and 1 go: the
        // offset is 200 and tab 2 is shown first.
        m_scrollOffset = m_firstShownTab = 0;
        int sum = 0;
        for (int i = 0; i <= tab; ++i) sum += m_tabs[i]->m_rect.Width() - indent;
        for (int j = 0; j <= tab && sum > m_tabArea.Width(); ++j) {
            const int step = m_tabs[j]->m_rect.Width() - indent;
            m_scrollOffset += step;
            m_firstShownTab = j + 1;
            sum -= step;
        }
    } else if (rect.left < m_tabArea.left) {
        // The rectangle includes the current offset, so the distance to the edge is exactly the
        // change needed. A tab wider than the area is not lined up on the right, as that would
        // push its beginning out of view.
        m_scrollOffset -= m_tabArea.left - rect.left;
    } else if (rect.right > m_tabArea.right && rect.Width() <= m_tabArea.Width()) {
        m_scrollOffset += rect.right - m_tabArea.right;
    }
    // Recomputed before the clamp, which reads the total width and then corrects an offset that
    // went too far.
    CalcTabRects();
    ClampScrollOffset();
    Invalidate();
    return TRUE;
}

int CKTTabWnd::TabFromPoint(CPoint point) const
{
    if (!m_tabArea.PtInRect(point)) return -1;
    if (!IsSlantedStyle() && !IsSlantedCompactStyle() && !IsOverlappedStyle()) {
        return CKTBaseTabWnd::TabFromPoint(point);
    }
    const int count = GetTabsNum();
    const BOOL ordered = static_cast<int>(m_displayOrder.size()) == count;
    auto positionOf = [&](int tab) {
        if (!ordered) return tab;
        return static_cast<int>(std::find(m_displayOrder.begin(), m_displayOrder.end(), tab) - m_displayOrder.begin());
    };
    // The active tab is tested first, as it lies over its neighbours where they overlap.
    if (IsTabVisible(m_active) && m_tabs[m_active]->m_rect.PtInRect(point)) {
        const CRect& rect = m_tabs[m_active]->m_rect;
        const int h = rect.Height();
        const int dx = point.x - rect.left, dy = point.y - rect.top;
        const int position = positionOf(m_active);
        // The upper left corner, cut away by the slope, belongs to the visible tab before it. The
        // test is a distance from the corner below h divided by the root of 2. For h = 20, the
        // point 5, 5 gives 100 < 400 and hits the earlier tab, while 15, 0 gives 450 and stays on
        // the active one.
        if (position > 0 && point.x < rect.left + h && 2 * (dx * dx + dy * dy) < h * h) {
            for (int p = position - 1; p >= 0; --p) {
                const int tab = ordered ? m_displayOrder[p] : p;
                if (m_tabs[tab]->m_visible) return tab;
            }
        }
        return m_active;
    }
    // Where two inactive tabs overlap, the one earlier in the display order wins.
    for (int p = 0; p < count; ++p) {
        const int tab = ordered ? m_displayOrder[p] : p;
        if (m_tabs[tab]->m_visible && m_tabs[tab]->m_rect.PtInRect(point)) return tab;
    }
    return -1;
}

CWnd* CKTTabWnd::TabInRowAtPoint(CPoint point) const
{
    // Returns the parent for a point at the height of the row but on no tab, and null on a tab or
    // outside the row's height. Points left and right of the tab area count too, so the mouse
    // handlers can pass clicks there to the parent.
    if (point.y < m_tabArea.top || point.y >= m_tabArea.bottom) return nullptr;
    return TabFromPoint(point) < 0 ? GetParent() : nullptr;
}

void CKTTabWnd::UpdateScrollButtons()
{
    if (!m_navigationButtons || IsFlatTab() || m_scrollLeft == nullptr || m_scrollRight == nullptr) return;
    BOOL left, right;
    if (IsSlantedStyle() || IsSlantedCompactStyle() || IsOverlappedStyle()) {
        const int last = GetTabsNum() - 1;
        // Slanted and overlapped rows scroll by tab, so the ends are judged by the first shown tab
        // and the last tab's right edge. The other styles compare the offset with its limits.
        left = m_firstShownTab > 0;
        right = last >= 0 && m_tabs[last]->m_rect.right > m_tabArea.right && m_firstShownTab < last;
    } else {
        left = m_scrollOffset > 0;
        right = m_scrollOffset < m_maxScrollOffset;
    }
    if (m_activeFiles) {
        // The right button opens the active files menu in this case, so it stays enabled even when
        // there is nothing to scroll.
        right = TRUE;
        const int option = IsSlantedStyle() || IsSlantedCompactStyle() || IsOverlappedStyle() ? 0 : 4;
        m_scrollRight->SetGlyph(ActiveFilesGlyph(), option, ActiveFilesGlyph());
    }
    for (auto [button, enable] : {std::pair{m_scrollLeft, left}, std::pair{m_scrollRight, right}}) {
        if (button->GetSafeHwnd() == nullptr) continue;
        button->EnableWindow(enable);
        // A button can reach its limit while it is still held down, and WM_CANCELMODE tells it to
        // give up the press.
        if (!enable) button->SendMessage(WM_CANCELMODE);
        // Both buttons appear or vanish together, so the row shows either the pair or none.
        if (m_autoHideScrollButtons && !m_activeFiles) button->ShowWindow(left || right ? SW_SHOWNOACTIVATE : SW_HIDE);
    }
}

int CKTTabWnd::ActiveFilesGlyph() const
{
    constexpr int kGlyphDefault = 13, kGlyphStyle1 = 42, kGlyphStyle2 = 41;
    return m_activeFilesGlyphStyle == 1 ? kGlyphStyle1 : m_activeFilesGlyphStyle == 2 ? kGlyphStyle2 : kGlyphDefault;
}

void CKTTabWnd::ShowActiveFilesMenu()
{
    CKTTabButton* button = m_scrollRight;
    // Taken before the menu opens, together with the button's handle, so that afterwards both can
    // be checked without touching a deleted object.
    const CWeakWnd self(this);
    const HWND buttonWindow = button->GetSafeHwnd();
    button->SendMessage(WM_CANCELMODE);
    button->ShowPressed(TRUE);
    CRect rect;
    button->GetWindowRect(rect);
    // Screen rectangles are not mirrored, so in a right-to-left window the button's leading edge
    // is its right side.
    const BOOL rightToLeft = (GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    ShowTabsListMenu(CPoint(rightToLeft ? rect.right : rect.left, rect.bottom + 2));
    // The menu's choice may have closed the tab window.
    if (self.IsAlive() && ::IsWindow(buttonWindow)) button->ShowPressed(FALSE);
}

void CKTTabWnd::OnButtonCommand(CKTTabButton* button)
{
    const int step = m_scrollStep > 0 ? Scaled(m_scrollStep) : Scaled(kDefaultScrollStep);
    const int margin = Scaled(TabTextMargin);
    const int old = m_scrollOffset;
    const BOOL tabByTab = IsSlantedStyle() || IsSlantedCompactStyle() || IsOverlappedStyle();
    if (button == m_closeButton) {
        // Closing may change or end this window, so the method returns without touching the scroll
        // state. The menu branch below does the same.
        CloseTabWindow(m_active);
        return;
    }
    if (button == m_scrollLeft) {
        // In the slanted styles one click moves by one tab, that is its width less the part it
        // overlaps, and m_firstShownTab moves along with the offset. At the first tab it falls
        // back to the pixel step, and the limit below stops it at 0.
        if (tabByTab && m_firstShownTab > 0) {
            --m_firstShownTab;
            m_scrollOffset = old - (m_tabs[m_firstShownTab]->m_rect.Width() - m_tabArea.Height() + margin + 2);
        } else {
            m_scrollOffset = old - step;
        }
    } else if (button == m_firstButton) {
        m_scrollOffset = 0;
    } else if (button == m_lastButton) {
        m_scrollOffset = m_maxScrollOffset;
    } else if (button == m_scrollRight && m_activeFiles) {
        ShowActiveFilesMenu();
        return;
    } else if (button == m_scrollRight) {
        if (tabByTab && m_firstShownTab < GetTabsNum() - 1) {
            // Uses the width of the tab about to leave on the left, so it has to be read before
            // m_firstShownTab moves on.
            m_scrollOffset = old + m_tabs[m_firstShownTab]->m_rect.Width() - m_tabArea.Height() + margin + 1;
            ++m_firstShownTab;
        } else {
            m_scrollOffset = old + step;
        }
    } else {
        return;
    }
    m_scrollOffset = std::max(0, m_scrollOffset);
    if (!tabByTab) m_scrollOffset = std::min(m_scrollOffset, m_maxScrollOffset);
    // At either end nothing has moved, so the layout and the repaint are skipped.
    if (m_scrollOffset != old) {
        CalcTabRects();
        UpdateScrollButtons();
        Invalidate();
    }
}
