// Where a toolbar's buttons go: rows, wrapping to a length, the chevron
// and the sizes the docking framework asks for.
#include <algorithm>
#include <memory>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/controls/ReBar.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalDataDpi.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/docking/KTDockBar.h"
#include "toolkit/docking/KTDockBarRow.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/docking/KTReBar.h"
#include "toolkit/docking/KTTabWnd.h"
#include "toolkit/toolbars/KTDropDownToolBar.h"
#include "toolkit/toolbars/KTCustomizeButton.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolbarButton.h"

namespace {

// Stands for no limit. As a width it keeps the buttons in one row, as a height it never stops
// wrapping, and a stretched bar reports it as its long side.
constexpr int kUnbounded = 32767;
// Request bits read by CalcDynamicSize. A request without kModeHorizontal is a vertical one, and
// kModeByHeight makes the length a height instead of a width.
constexpr DWORD kModeStretch = 0x1, kModeHorizontal = 0x2, kModeMru = 0x4, kModeDockHorizontal = 0x8,
                kModeDockVertical = 0x10, kModeByHeight = 0x20, kModeCommit = 0x40;
constexpr DWORD kFixedSizeStyle = 0x2, kDynamicSizeStyle = 0x4, kFloatingStyle = 0x1;

// A client DC of the bar (or the screen) with a font selected for its life.
class LayoutDc {
public:
    LayoutDc(CWnd* window, CFont* font)
        : m_window(window), m_hdc(::GetDC(window != nullptr ? window->GetSafeHwnd() : nullptr))
    {
        // Attached only for the object's life: the destructor detaches again, because a DC from
        // GetDC must go back through ReleaseDC and not be deleted by CDC's destructor.
        m_dc.Attach(m_hdc);
        m_previous = font != nullptr ? m_dc.SelectObject(font) : nullptr;
    }
    ~LayoutDc()
    {
        // The old font goes back before the DC is released, so the toolkit's shared font does not
        // stay selected in it. Null means that no font was selected.
        if (m_previous != nullptr) m_dc.SelectObject(m_previous);
        m_dc.Detach();
        ::ReleaseDC(m_window != nullptr ? m_window->GetSafeHwnd() : nullptr, m_hdc);
    }
    // A copy would release the same DC a second time.
    LayoutDc(const LayoutDc&) = delete;
    LayoutDc& operator=(const LayoutDc&) = delete;
    // The pointer is good only while this LayoutDc lives.
    CDC* get() { return &m_dc; }

private:
    CWnd* m_window;
    HDC m_hdc;
    CDC m_dc;
    CGdiObject* m_previous = nullptr;
};

}  // namespace

// Shared by all toolbars. While it is FALSE, no button is hidden for lack of permission.
BOOL CKTToolBar::s_keepUnpermittedHidden = FALSE;

// Layout, wrapping and measuring all ask this, so a button hidden by the rule takes no room in any
// of them. Separators are exempt.
BOOL CKTToolBar::IsHiddenByRule(const CKTToolbarButton& button) const
{
    return !button.IsSeparator() && s_keepUnpermittedHidden && !IsCommandPermitted(button.m_nID);
}

CFont* CKTToolBar::LayoutFont() const
{
    // The fonts of the bar's monitor: a bar on a 144-DPI monitor measures and
    // draws its labels in the fonts made for it.
    const CKTGlobalUtils& utils = KTGetGlobalUtils();
    return DrawsTextAcross() ? &utils.GetRegularFont(GetSafeHwnd()) : &utils.GetVerticalFont(GetSafeHwnd());
}

// A button with its text below takes the full row height, so that all such buttons in a row are
// equally tall; its width stays its own.
CSize CKTToolBar::MeasureButton(CKTToolbarButton& button, CDC* dc, CSize layoutSize, BOOL horizontal) const
{
    CSize size = button.CalcSize(dc, layoutSize, horizontal);
    if (button.m_bTextBelow && m_bTextLabels && horizontal && !button.IsSeparator()) size.cy = layoutSize.cy;
    return size;
}

// The cell size that placing, wrapping and measuring share. It reads m_bLabelsTaller and
// m_nLabelHeight, so CalcMaxButtonExtent must have run since the labels, texts or orientation last
// changed. With taller labels the label height replaces the button height outright.
CSize CKTToolBar::ButtonSizeForLayout() const
{
    CSize size;
    if (m_bMenuMode) {
        // The menu size counts only when it has been set and the bar does not ask for toolbar
        // sizes; otherwise the default size is scaled for the DPI instead.
        const bool menuSize = s_menuButtonSize.cx > 0 && s_menuButtonSize.cy != 0 && !m_bMenuUsesToolbarSizes;
        size = ScaleSizeForDpi(menuSize ? s_menuButtonSize : s_defaultButtonSize);
    } else {
        size = CurrentButtonSize(TRUE);
    }
    // A button is never lower than a line of the bar's text.
    if (m_bLabelsTaller)
        size.cy = m_nLabelHeight;
    else
        size.cy = std::max<int>(size.cy, globalUtils.GetTextHeight(GetSafeHwnd(), IsHorizontal()));
    return size;
}

// Shifts the buttons first to last right by half of the room left over. With client.right 200, a
// row 120 wide and start 1, dx is 79 / 2 = 39. A row that fills or overruns the client stays where
// it is.
void CKTToolBar::CentreRow(int first, int last, int rowWidth, int start, const CRect& client)
{
    const int dx = (client.right - rowWidth - start) / 2;
    if (dx <= 0) return;
    for (int i = first; i <= last; ++i) {
        CKTToolbarButton* button = GetButton(i);
        CRect rect = button->Rect();
        // Hidden buttons have empty rects and were not counted in rowWidth.
        if (rect.IsRectEmpty()) continue;
        rect.OffsetRect(dx, 0);
        button->SetRect(rect);
    }
}

// Places the buttons in one pass over the current client area. Rows break where CalcWrappedSize
// last set m_bWrap, so the wrapping must be settled before this runs. Buttons that do not fit go
// into the chevron's list, which refers to the bar's own buttons.
void CKTToolBar::LayoutButtons()
{
    if (m_buttons.IsEmpty() || GetSafeHwnd() == nullptr) return;
    CRect client;
    GetClientRect(client);
    const BOOL horizontal = IsHorizontal();
    LayoutDc dc(this, LayoutFont());
    const CSize layoutSize = ButtonSizeForLayout();
    // One pixel is left free at the start of the bar's long side; CalcLayoutSize counts the same
    // pixel.
    const int start = horizontal ? client.left + 1 : client.top + 1;
    int x = horizontal ? start : client.left, y = horizontal ? client.top : start;
    int rowTop = client.top, rowWidth = 0, rowFirst = 0;

    auto* chevron = dynamic_cast<CCustomizeButton*>(m_pCustomizeButton);
    // A bar customised inside a rebar shows every button and no chevron.
    const BOOL inRebarCustomize = KTToolBarClass::IsCustomizeMode() && dynamic_cast<CKTReBar*>(GetParent()) != nullptr;
    CSize chevronSize(0, 0);
    if (chevron != nullptr && !m_bFloating && !inRebarCustomize) {
        // The list is built anew on each pass; otherwise buttons that fit again would stay in it.
        chevron->HiddenButtons().RemoveAll();
        const BOOL suppressed = chevron->m_bSuppressed;
        // CalcDynamicSize may have suppressed the chevron. The flag is lifted to measure it for
        // this pass and then put back as it was.
        chevron->m_bSuppressed = FALSE;
        chevronSize = chevron->CalcSize(dc.get(), horizontal ? CSize(layoutSize.cx, client.Height())
                                                             : CSize(client.Width(), layoutSize.cy),
                                        horizontal);
        chevron->m_bSuppressed = suppressed;
    }
    bool lastWasSeparator = true;  // a row start counts as one
    for (int index = 0; index < GetCount(); ++index) {
        CKTToolbarButton* button = GetButton(index);
        // The chevron has no place in the flow; it gets its rect after the loop.
        if (button == chevron) continue;
        CSize size = MeasureButton(*button, dc.get(), layoutSize, horizontal);
        bool hidden = !button->m_bVisible || IsHiddenByRule(*button);
        // A separator is dropped at a row start and after another shown separator. Hidden buttons
        // leave lastWasSeparator alone, so when the only button between two separators is hidden,
        // the second separator collapses too.
        if (button->IsSeparator() && lastWasSeparator) {
            size = CSize(0, 0);
            hidden = true;
        }
        CRect rect = horizontal ? CRect(x, rowTop, x + size.cx, rowTop + size.cy)
                                : CRect(client.left, y, client.left + size.cx, y + size.cy);
        // While customising, no button is moved to the chevron, even one past the edge, so each
        // stays within reach on the bar.
        if (!hidden && chevron != nullptr && !m_bFloating && !KTToolBarClass::IsCustomizeMode()) {
            CSize reserve = chevronSize;
            // The last button may use the chevron's room if nothing has overflowed and the chevron
            // has no customise command, since it will then not be shown. With client.right 100 and
            // a chevron 12 wide, the limit is 88 for the other buttons but 100 for this one.
            if (chevron->GetCustomizeCommand() == 0 && GetButton(index + 1) == chevron &&
                chevron->HiddenButtons().IsEmpty())
                reserve = CSize(0, 0);
            if ((horizontal && rect.right > client.right - reserve.cx) ||
                (!horizontal && rect.bottom > client.bottom - reserve.cy)) {
                chevron->HiddenButtons().AddTail(button);
                hidden = true;
            }
        }
        if (hidden) {
            // A hidden button keeps an empty rect at the current position and does not advance it,
            // so the next button starts at the same point.
            rect = CRect(rect.TopLeft(), rect.TopLeft());
        } else {
            (horizontal ? x : y) = horizontal ? rect.right : rect.bottom;
            rowWidth += rect.Width();
            lastWasSeparator = button->IsSeparator();
        }
        // Show is called only when the state changes, not on every layout.
        if (button->m_bHiddenByLayout != BOOL(hidden)) {
            button->m_bHiddenByLayout = hidden;
            button->Show(!hidden);
        }
        button->SetRect(rect);
        // A row also ends before the chevron, so that the last row is centred like the others.
        if (horizontal && (button->m_bWrap || index == GetCount() - 1 || GetButton(index + 1) == chevron)) {
            if (m_bFloating && m_bTextLabels) CentreRow(rowFirst, index, rowWidth, start, client);
            rowWidth = 0;
            // The same step as in CalcLayoutSize. If the two differed, the rows would not fit the
            // size the bar asked for.
            rowTop += layoutSize.cy + kRowGap;
            x = start;
            rowFirst = index + 1;
            lastWasSeparator = true;
        }
    }
    if (chevron != nullptr) {
        // With no customise command and nothing overflowed, the chevron would have nothing to
        // offer, so it gets an empty rect.
        const bool unused = chevron->GetCustomizeCommand() == 0 && chevron->HiddenButtons().IsEmpty();
        if (unused || m_bFloating || inRebarCustomize) {
            chevron->SetRect(CRect(0, 0, 0, 0));
            chevron->m_bHiddenByLayout = TRUE;
        } else {
            // The chevron sits at the far end of the bar and spans its whole thickness.
            chevron->SetRect(horizontal ? CRect(client.right - chevronSize.cx, client.top, client.right - 1, client.bottom)
                                        : CRect(client.left, client.bottom - 1 - chevronSize.cy, client.right,
                                                client.bottom - 1));
            chevron->m_bHiddenByLayout = FALSE;
        }
        RedrawChevron();
    }
    // Tells RebuildTooltips whether the number of buttons other than separators differs from the
    // number it last counted.
    int tools = 0;
    for (int index = 0; index < GetCount(); ++index)
        if (GetButton(index)->GetStyle() != CKTToolbarButton::kSeparator) ++tools;
    RebuildTooltips(tools != m_nTooltipsCount);
}

// Breaks the buttons into rows greedily and returns the number of rows. The breaks stay behind in
// m_bWrap, so the last call decides what CalcLayoutSize and LayoutButtons see. A null dc or a
// negative button size is replaced by the bar's own. Three buttons of 40 in a width of 100 reach
// 40, 80 and then 120, so the second gets m_bWrap and the result is 2.
int CKTToolBar::CalcWrappedSize(int width, int maxHeight, CDC* dc, int buttonWidth, int buttonHeight)
{
    std::unique_ptr<LayoutDc> own;
    if (dc == nullptr) {
        own = std::make_unique<LayoutDc>(GetSafeHwnd() != nullptr ? this : nullptr, LayoutFont());
        dc = own->get();
    }
    if (m_bFloating) maxHeight = kUnbounded;
    const CSize layoutSize = ButtonSizeForLayout();
    if (buttonWidth < 0) buttonWidth = layoutSize.cx;
    if (buttonHeight < 0) buttonHeight = layoutSize.cy;
    const CSize buttonSize(buttonWidth, buttonHeight);
    // A docked horizontal bar keeps room for the chevron at its end.
    if (!m_bFloating && m_pCustomizeButton != nullptr && IsHorizontal())
        width -= m_pCustomizeButton->CalcSize(dc, buttonSize, TRUE).cx;
    int rows = 1, rowWidth = 0, rowTop = 0;
    CKTToolbarButton* previous = nullptr;
    // The chevron, when there is one, is taken to be the last item and is never wrapped.
    const int last = m_pCustomizeButton != nullptr ? GetCount() - 1 : GetCount();
    for (int index = 0; index < last; ++index) {
        CKTToolbarButton* button = GetButton(index);
        // Cleared before the visibility test, so a hidden button cannot keep a break from an
        // earlier call.
        button->m_bWrap = FALSE;
        if (!button->m_bVisible || IsHiddenByRule(*button)) continue;
        CSize size = button->CalcSize(dc, buttonSize, TRUE);
        if (button->IsSeparator() && rowWidth == 0) size.cx = 0;
        // The break goes on the last shown button before this one, so the first is never pushed
        // down, however narrow the width. Separators do not start a row. Once the height is used
        // up, the remaining buttons stay on the last row.
        if (rowWidth + size.cx > width && rowTop + size.cy < maxHeight && !button->IsSeparator() &&
            previous != nullptr) {
            previous->m_bWrap = TRUE;
            rowWidth = 0;
            rowTop += size.cy + kRowGap;
            ++rows;
            if (button->IsSeparator()) size.cx = 0;
        }
        rowWidth += size.cx;
        previous = button;
    }
    return rows;
}

// Wraps the bar for a width or a height and leaves the result in m_bWrap. By width, it finds the
// narrowest bar with as many rows as the given length yields, so no empty strip is left at the
// right.
void CKTToolBar::SizeToLength(int length, BOOL byHeight)
{
    LayoutDc dc(GetSafeHwnd() != nullptr ? this : nullptr, LayoutFont());
    const CSize layoutSize = ButtonSizeForLayout();
    auto rows = [&](int width) { return CalcWrappedSize(width, kUnbounded, dc.get(), layoutSize.cx, layoutSize.cy); };
    int result = 0;
    if (!byHeight) {
        const int wanted = rows(length);
        // If even width 0 gives as many rows, there is nothing to search for, and the breaks from
        // that last call stand.
        if (rows(0) != wanted && length > 0) {
            int low = 0, high = length;
            // Invariant: high gives the wanted number of rows, low does not. For three buttons of
            // 40 on a floating bar and length 100, two rows are wanted and the search ends with
            // low 79 and high 80. The break is taken once the two are neighbours, where middle
            // would stay at low for ever.
            while (low < high) {
                const int middle = (low + high) / 2;
                if (rows(middle) == wanted)
                    high = middle;
                else if (low == middle)
                    break;
                else
                    low = middle;
            }
            // The last probe may have been a failing width, so the breaks are set again for the
            // one found.
            rows(high);
        }
        result = CalcLayoutSize(FALSE).cx;
    } else {
        // Tries a single row first. Only if that is higher than the given length does the loop
        // below look for a wrapping that fits.
        rows(kUnbounded);
        const CSize oneRow = CalcLayoutSize(FALSE);
        result = oneRow.cx;
        if (oneRow.cy < length) {
            // Widening by one button width per pass; a zero width would
            // never grow, so the passes are bounded by the button count.
            const int step = CurrentButtonSize(TRUE).cx;
            int trial = 0;
            // Starts with the narrowest and highest layout and widens it until the height fits. If
            // no pass fits, the last width tried is used.
            for (int pass = 0; pass <= GetCount(); ++pass, trial += step) {
                rows(trial);
                const CSize size = CalcLayoutSize(FALSE);
                result = size.cx;
                if (size.cy <= length || step <= 0) break;
            }
        }
    }
    // Leaves the breaks matching the measured width, whichever probe ran last.
    rows(result);
}

// Measures the content without borders, using the breaks already in m_bWrap, so wrap first.
// Horizontally the width is that of the widest row: with 40-wide buttons and a break after the
// second, x reaches 1 + 40 + 40 = 81. Vertically the heights add up and the widest button gives
// the width. An empty bar still measures one button.
CSize CKTToolBar::CalcLayoutSize(BOOL vertical)
{
    if (m_buttons.IsEmpty()) return CurrentButtonSize(TRUE);
    LayoutDc dc(GetSafeHwnd() != nullptr ? this : nullptr, LayoutFont());
    const CSize layoutSize = ButtonSizeForLayout();
    CSize result = layoutSize;
    const int startX = vertical ? 0 : 1;
    int x = startX, y = vertical ? 1 : 0;
    // A floating bar shows no chevron, so the last item is left out.
    const int last = m_bFloating && m_pCustomizeButton != nullptr ? GetCount() - 1 : GetCount();
    for (int index = 0; index < last; ++index) {
        CKTToolbarButton* button = GetButton(index);
        if (IsHiddenByRule(*button)) continue;
        CSize size = MeasureButton(*button, dc.get(), layoutSize, !vertical);
        if (m_bLabelsTaller) size.cy = m_nLabelHeight;
        if (!vertical) {
            // A separator that starts or ends a row takes no width.
            if (button->IsSeparator() && (x == startX || button->m_bWrap)) size.cx = 0;
            x += size.cx;
            result.cx = std::max<int>(result.cx, x);
            result.cy = std::max<int>(result.cy, y + size.cy);
            if (button->m_bWrap) {
                y += layoutSize.cy + kRowGap;
                x = startX;
            }
        } else {
            result.cx = std::max<int>(result.cx, x + size.cx);
            y += size.cy;
            result.cy = std::max<int>(result.cy, y);
        }
    }
    return result;
}

// Answers the docking framework in three steps: wrap for the requested mode, measure the content,
// then add the borders. The result is the outer size; the breaks it leaves are those LayoutButtons
// will use.
CSize CKTToolBar::CalcDynamicSize(DWORD mode, int length)
{
    auto* chevron = dynamic_cast<CCustomizeButton*>(m_pCustomizeButton);
    if (chevron != nullptr) chevron->m_bSuppressed = FALSE;
    // Must come before any wrapping or measuring, because ButtonSizeForLayout takes the label
    // height from it.
    CalcMaxButtonExtent();
    const DWORD style = GetBarStyle();
    // A bar of fixed size is not wrapped again and keeps the breaks it has.
    if ((style & kFixedSizeStyle) == 0) {
        if ((style & kDynamicSizeStyle) != 0) {
            if ((mode & kModeMru) != 0) {
                SizeToLength(m_nMRUWidth, FALSE);
            } else if ((mode & (kModeDockHorizontal | kModeDockVertical)) != 0) {
                // The unbounded width gives a single row; width 0 breaks before every button that
                // can start a row.
                SizeToLength((mode & kModeDockHorizontal) != 0 ? kUnbounded : 0, FALSE);
            } else if (length != -1) {
                // Applied to an empty rect, CalcInnerRect yields the borders alone. If it takes 3
                // pixels off each side, inner.Width() is -6, so an outer length of 200 wraps the
                // content at 194. The subtraction near the end turns content back into outer size
                // the same way.
                CRect inner(0, 0, 0, 0);
                CalcInnerRect(inner, (mode & kModeHorizontal) != 0);
                const bool byHeight = (mode & kModeByHeight) != 0;
                SizeToLength(length + (byHeight ? inner.Height() : inner.Width()), byHeight);
            } else if ((style & kFloatingStyle) != 0) {
                SizeToLength(m_nMRUWidth, FALSE);
            } else {
                SizeToLength((mode & kModeHorizontal) != 0 ? kUnbounded : 0, FALSE);
            }
        } else {
            SizeToLength((mode & kModeHorizontal) != 0 ? kUnbounded : 0, FALSE);
        }
    }
    const BOOL vertical = (mode & kModeHorizontal) == 0;
    CSize size = CalcLayoutSize(vertical);
    // The list is the one LayoutButtons last filled. If the chevron has nothing to offer, the bar
    // is measured again with it suppressed.
    if (chevron != nullptr && chevron->GetCustomizeCommand() == 0 && chevron->HiddenButtons().IsEmpty()) {
        chevron->m_bSuppressed = TRUE;
        size = CalcLayoutSize(vertical);
    }
    // Only a committed horizontal size of a floating, dynamic bar is remembered. It is stored
    // without borders, which is the form SizeToLength takes.
    if ((mode & kModeCommit) != 0 && (style & kFloatingStyle) != 0 && (style & kDynamicSizeStyle) != 0 && !vertical)
        m_nMRUWidth = size.cx;
    CRect inner(0, 0, 0, 0);
    CalcInnerRect(inner, !vertical);
    size.cx -= inner.Width();
    size.cy -= inner.Height();
    if ((mode & kModeStretch) != 0) {
        if (!vertical)
            size.cx = std::max<int>(size.cx, kUnbounded);
        else
            size.cy = std::max<int>(size.cy, kUnbounded);
    }
    size.cx = std::max<int>(size.cx, 0);
    size.cy = std::max<int>(size.cy, 0);
    RebuildMnemonicMap();
    return size;
}

// Like CalcDynamicSize, but for a given content length and without borders or mode bits. A bar
// outside a dock bar also remembers its resulting length.
CSize CKTToolBar::CalcSizeForLength(int length, BOOL byHeight)
{
    if (auto* chevron = dynamic_cast<CCustomizeButton*>(m_pCustomizeButton)) chevron->m_bSuppressed = FALSE;
    CalcMaxButtonExtent();
    SizeToLength(length, byHeight);
    const BOOL horizontal = IsHorizontal();
    const CSize size = CalcLayoutSize(!horizontal);
    if (GetParentDockBar() == nullptr) m_nMRUWidth = horizontal ? size.cx : size.cy;
    return size;
}

// The length -1 means none was given, so the bar style and the orientation decide the wrapping.
CSize CKTToolBar::CalcFixedLayout(BOOL stretch, BOOL horizontal)
{
    return CalcDynamicSize((stretch ? kModeStretch : 0) | (horizontal ? kModeHorizontal : 0), -1);
}

// Overwrites the button's text with the tip of its command. IDs 0 and -1 are refused, and FALSE
// also means that the tip was empty.
BOOL CKTToolBar::LoadButtonTextFromResource(CKTToolbarButton& button) const
{
    if (button.m_nID == 0 || button.m_nID == UINT(-1)) return FALSE;
    button.m_strText = CKTToolbarButton::CommandTip(button.m_nID);
    return !button.m_strText.IsEmpty();
}

// Finds the tallest button with text below and records whether labels set the row height. With
// buttons 22 high and a tallest of 38, rows become 38 high; with a tallest of 20 the button height
// stands. It relies on m_bTextBelow, which RecalcLayout sets first.
int CKTToolBar::CalcMaxButtonExtent()
{
    // Reset before the early return, so a bar that turned vertical or lost its labels does not
    // keep the old height.
    m_bLabelsTaller = FALSE;
    m_nLabelHeight = 0;
    if (!m_bTextLabels || !IsHorizontal()) return 0;
    LayoutDc dc(GetSafeHwnd() != nullptr ? this : nullptr, LayoutFont());
    const CSize buttonSize = CurrentButtonSize(TRUE);
    int tallest = 0;
    for (POSITION at = m_buttons.GetHeadPosition(); at != nullptr;) {
        auto* button = static_cast<CKTToolbarButton*>(m_buttons.GetNext(at));
        if (!button->m_bTextBelow) continue;
        if (button->m_strText.IsEmpty()) LoadButtonTextFromResource(*button);
        if (IsHiddenByRule(*button)) continue;
        tallest = std::max<int>(tallest, button->CalcSize(dc.get(), buttonSize, TRUE).cy);
    }
    m_nLabelHeight = tallest;
    m_bLabelsTaller = buttonSize.cy < tallest;
    return tallest;
}

void CKTToolBar::SetTextLabels(BOOL on)
{
    m_bTextLabels = on;
    RecalcLayout();
}

namespace {

// The index of the rebar band that holds the child; -1 for none.
int BandOf(CWnd& rebar, HWND child)
{
    const int count = int(rebar.SendMessage(RB_GETBANDCOUNT));
    for (int index = 0; index < count; ++index) {
        REBARBANDINFOA band{};
        // The size comes from the global data instead of sizeof, because the loaded common
        // controls decide which sizes of this structure they accept.
        band.cbSize = UINT(KTGetGlobalData().GetRebarBandInfoSize());
        band.fMask = RBBIM_CHILD;
        if (rebar.SendMessage(RB_GETBANDINFOA, WPARAM(index), reinterpret_cast<LPARAM>(&band)) &&
            band.hwndChild == child)
            return index;
    }
    return -1;
}

// The bar's band asks the bar's content of the rebar: at least one default
// button wide and a row high, ideally every button wide.
void FitReBarBand(CKTToolBar& bar, CWnd& rebar)
{
    const int index = BandOf(rebar, bar.GetSafeHwnd());
    if (index < 0) return;
    // Refreshes the label height that CalcLayoutSize reads.
    bar.CalcMaxButtonExtent();
    const CSize layout = bar.CalcLayoutSize(FALSE);
    CRect borders(0, 0, 0, 0);
    bar.CalcInnerRect(borders, TRUE);
    REBARBANDINFOA band{};
    band.cbSize = UINT(KTGetGlobalData().GetRebarBandInfoSize());
    band.fMask = RBBIM_CHILDSIZE | RBBIM_IDEALSIZE;
    band.cxMinChild = UINT(CKTToolBar::GetDefaultButtonSize().cx);
    // The band's fields are unsigned: a negative difference would turn into a huge size, so it
    // stops at 0.
    band.cyMinChild = UINT(std::max(0, layout.cy - borders.Height()));
    band.cxIdeal = UINT(std::max(0, layout.cx - borders.Width()));
    rebar.SendMessage(RB_SETBANDINFOA, WPARAM(index), reinterpret_cast<LPARAM>(&band));
}

}  // namespace

// The order matters: first which buttons carry text below, then the window's size, which depends
// on it, and last the button rects, which are cut from the new client area.
void CKTToolBar::RecalcLayout()
{
    if (GetSafeHwnd() == nullptr) return;
    const BOOL horizontal = IsHorizontal();
    for (POSITION at = m_buttons.GetHeadPosition(); at != nullptr;) {
        auto* button = static_cast<CKTToolbarButton*>(m_buttons.GetNext(at));
        button->m_bTextBelow = !button->IsSeparator() && m_bTextLabels && horizontal;
    }
    // A rebar sizes its bands' children itself: it hears what the bar needs.
    if (auto* rebar = dynamic_cast<CKTReBar*>(GetParent()))
        FitReBarBand(*this, *rebar);
    else
        ResizeToContent();
    LayoutButtons();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
}

void CKTToolBar::ResizeToContent()
{
    CFrameWnd* frame = GetParentFrame();
    if (frame == nullptr || frame->GetSafeHwnd() == nullptr) return;
    // The thickness follows the content; the length stays what the dock
    // bar or the parent gave.
    const BOOL horizontal = IsHorizontal();
    // Also sets the breaks that LayoutButtons uses afterwards.
    CSize size = CalcFixedLayout(FALSE, horizontal);
    CRect window;
    GetWindowRect(window);
    if (auto* tabs = dynamic_cast<CKTTabWnd*>(GetParent())) {
        // A tab's bar fills the tab window's area for its windows.
        const CRect area = tabs->GetWindowsAreaRect();
        SetWindowPos(nullptr, 0, 0, area.Width(), area.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else if (horizontal ? window.Height() != size.cy : window.Width() != size.cx) {
        // The minimum size is not enforced while customising.
        if (!KTToolBarClass::IsCustomizeMode()) {
            CSize minimum;
            GetMinSize(minimum);
            size.cx = std::max(size.cx, minimum.cx);
            size.cy = std::max(size.cy, minimum.cy);
        }
        // Only the side across the bar changes: a horizontal bar of 300 by 26 that needs a height
        // of 40 becomes 300 by 40.
        const CSize resized = horizontal ? CSize(window.Width(), size.cy) : CSize(size.cx, window.Height());
        SetWindowPos(nullptr, 0, 0, resized.cx, resized.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (GetDockBarRow() != nullptr) RecordRecentDockedRect();
    }
    FitDockRow();
    // A floating bar is fitted by its mini frame, and the main frame's layout is left alone.
    if (GetDockBarRow() == nullptr) {
        if (auto* miniFrame = dynamic_cast<CKTMiniFrameWnd*>(GetParent())) {
            miniFrame->AdjustLayout();
            miniFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
            return;
        }
        // A drop-down bar's popup placed itself when it opened and stays there.
        if (dynamic_cast<CKTDropDownToolBar*>(this) != nullptr) return;
    }
    frame->RecalcLayout();
}

void CKTToolBar::OnWindowPosChangedLayout(const WINDOWPOS& position)
{
    if ((position.flags & SWP_NOSIZE) == 0) {
        const CSize size(position.cx, position.cy);
        // A grown window is redrawn whole, since its frame and chevron move with the edge; inside
        // a rebar that happens on any size change.
        if (size.cx > m_lastWindowSize.cx || size.cy > m_lastWindowSize.cy || dynamic_cast<CKTReBar*>(GetParent()))
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        m_lastWindowSize = size;
    }
    RedrawChevron();
}

// Gives the dock row this bar's thickness. Hidden and undocked bars have no say, and an equal
// thickness returns early to spare the row a needless resize.
void CKTToolBar::FitDockRow()
{
    CKTDockBarRow* row = GetDockBarRow();
    CKTDockBar* dockBar = row != nullptr ? row->GetDockBar() : nullptr;
    if (dockBar == nullptr || !IsWindowVisible()) return;
    CRect window;
    GetWindowRect(window);
    const int thickness = IsHorizontal() ? window.Height() : window.Width();
    if (row->GetThickness() == thickness) return;
    dockBar->ResizeRow(row, thickness);
    if (KTToolBarClass::IsCustomizeMode()) row->RepositionBars(0);
}

LRESULT CKTToolBar::OnDpiChangedAfterParent(WPARAM, LPARAM)
{
    // Stays set until OnPostDpiChanged has finished, unless the global data is itself sending the
    // change.
    m_bDpiChangePending = TRUE;
    // The global data sends the change itself while it re-reads its metrics.
    if (KTGetGlobalData().bInUpdateSysMetrics) {
        m_bDpiChangePending = FALSE;
        return 0;
    }
    // Lays out at once and leaves the buttons' own DPI change to the posted message, which is
    // handled after this one returns. An ID of 0 is not posted.
    RecalcLayout();
    if (GetSafeHwnd() != nullptr && VIVI_POSTDPICHANGED != 0) PostMessage(VIVI_POSTDPICHANGED, 0, 0);
    return 0;
}

LRESULT CKTToolBar::OnPostDpiChanged(WPARAM, LPARAM)
{
    const int dpi = KTGetGlobalData().GetWindowDpi(GetSafeHwnd());
    // On the first change m_nDpi is still 0, so the buttons are told of equal values. Later a move
    // from 96 to 144 passes both numbers.
    const int previous = m_nDpi != 0 ? m_nDpi : dpi;
    m_nDpi = dpi;
    BOOL changed = FALSE;
    // The |= calls OnDpiChanged on each button, even after one has already reported a change.
    for (POSITION at = m_buttons.GetHeadPosition(); at != nullptr;)
        changed |= static_cast<CKTToolbarButton*>(m_buttons.GetNext(at))->OnDpiChanged(previous, dpi);
    // A floating bar only places its buttons again in the window it has; docked and nested bars go
    // through RecalcLayout and have their sizes adjusted.
    if (m_bFloating) {
        LayoutButtons();
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
    } else if (GetDockBarRow() != nullptr) {
        if (changed) RecalcLayout();
        if (!m_bLocked && !IsTabbed()) AdjustSizeImmediate(TRUE);
    } else if (changed) {
        // A bar nested in another control bar lets that parent adjust its size once the new layout
        // is known.
        auto* parent = dynamic_cast<CKTControlBar*>(GetParent());
        if (parent != nullptr && parent->GetSafeHwnd() != nullptr) {
            RecalcLayout();
            parent->AdjustSizeImmediate(TRUE);
        }
    }
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
    m_bDpiChangePending = FALSE;
    return 0;
}
