// The grid's metrics, fonts and zoom: row heights and the row header width
// from the font on screen or on the printer, the bold and underlined fonts
// with their zoomed copies, and the zoom factor.
#include <algorithm>
#include <cmath>

#include "platform/afxgdi/Dc.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridMessages.h"

namespace {

// Derives the grid's row heights, row header width and zoomed fonts from one base font, the DPI
// and the zoom factor. SetZoomScale clamps and stores the factor, then OnZoomChanged rebuilds the
// scaled fonts and runs the layout again. The scaled copies exist only while the zoom differs from
// 1.0, and the Select and Get font methods fall back to the unscaled fonts when they are absent.
// CalcRowHeights measures through SelectDefaultFont, so the heights on screen follow the zoomed
// font. Printing writes to separate m_nPrint members and leaves the screen's values alone.
constexpr int kReferenceDpi = 96;
constexpr int kDefaultRowHeaderWidth = 30;

// A custom height (96-DPI pixels) at the given DPI; 0 when none is set.
int CustomHeightAt(int custom, int dpi) { return custom > 0 ? ::MulDiv(custom, dpi, kReferenceDpi) : 0; }

void MakeFont(CFont& font, LOGFONT logFont, int weight, double scale)
{
    if (weight != 0) logFont.lfWeight = weight;
    if (scale != 1.0) logFont.lfHeight = static_cast<LONG>(logFont.lfHeight * scale);
    font.CreateFontIndirect(&logFont);
}

BOOL LogFontOf(HGDIOBJ font, LOGFONT& logFont)
{
    logFont = LOGFONT();
    return font != nullptr && ::GetObject(font, sizeof(logFont), &logFont) != 0;
}

// Returns the font that was selected before, which the caller puts back before the DC goes away.
HFONT Select(CDC* dc, HGDIOBJ font) { return static_cast<HFONT>(dc->SelectObject(font)); }

// Keeps the content under the anchor in place while zooming. With offset 100, anchor 50 and ratio
// 1.5 the content point 150 moves to 225, so the new offset is 150 + 75 - 50 = 175.
int ZoomedOffset(int offset, int anchor, double ratio)
{
    return static_cast<int>(std::ceil(offset * ratio)) + static_cast<int>(std::ceil(anchor * ratio)) - anchor;
}

}  // namespace

int CKTGridCtrl::GetWindowDpi() const
{
    const HWND handle = GetSafeHwnd();
    const int dpi = handle != nullptr ? static_cast<int>(::GetDpiForWindow(handle)) : 0;
    // Callers divide by this value, so it is never zero: without a window, or when the query
    // yields 0, the reference DPI stands in.
    return dpi > 0 ? dpi : kReferenceDpi;
}

HFONT CKTGridCtrl::GetBaseFont()
{
    // The handle is checked on each call because the font behind m_hFont may have been deleted
    // since it was set; the regular font for the window's DPI then takes its place.
    if (m_hFont != nullptr && ::GetObjectType(m_hFont) == OBJ_FONT) return m_hFont;
    return GetDpiDataForWindowHelper(GetSafeHwnd())->fontRegular;
}

void CKTGridCtrl::CalcRowHeaderWidth()
{
    if (m_bIsPrinting && m_pPrintDC != nullptr) {
        const int width = m_nRowHeaderWidth != 0 ? m_nRowHeaderWidth : kDefaultRowHeaderWidth;
        // The screen width is converted from window to printer pixels: 30 at 96 DPI becomes 188 on
        // a 600 DPI printer.
        m_nPrintRowHeaderWidth = ::MulDiv(width, m_pPrintDC->GetDeviceCaps(LOGPIXELSX), GetWindowDpi());
        return;
    }
    // Only a width of 0 is replaced, so one that was set earlier survives repeated calls. At 144
    // DPI the default becomes 45.
    if (m_nRowHeaderWidth == 0) m_nRowHeaderWidth = ::MulDiv(kDefaultRowHeaderWidth, GetWindowDpi(), kReferenceDpi);
}

void CKTGridCtrl::CalcRowHeights()
{
    if (m_bIsPrinting && m_pPrintDC != nullptr) {
        const int printerDpi = m_pPrintDC->GetDeviceCaps(LOGPIXELSY);
        const HFONT previous = Select(m_pPrintDC, m_hPrintFont != nullptr ? m_hPrintFont : GetBaseFont());
        TEXTMETRIC metrics = {};
        m_pPrintDC->GetTextMetrics(&metrics);
        Select(m_pPrintDC, previous);
        // The text margin is counted above and below the line and converted to printer pixels, so
        // printed rows keep the proportions of the screen.
        m_nPrintBaseHeight = metrics.tmHeight + ::MulDiv(2 * GetTextMargin(), printerDpi, GetWindowDpi());
        const int row = CustomHeightAt(m_nCustomRowHeight, printerDpi);
        const int group = CustomHeightAt(m_nCustomGroupRowHeight, printerDpi);
        m_nPrintRowHeight = row > 0 ? row : m_nPrintBaseHeight;
        m_nPrintGroupRowHeight = group > 0 ? group : m_nPrintBaseHeight;
        m_nPrintCheckBoxWidth = m_nPrintBaseHeight;
        return;
    }
    // Without a window there is no DC to measure with, and the previous heights stay.
    if (GetSafeHwnd() == nullptr) return;
    const int dpi = GetWindowDpi();
    CClientDC dc(this);
    const HFONT previous = SelectDefaultFont(&dc);
    TEXTMETRIC metrics = {};
    dc.GetTextMetrics(&metrics);
    Select(&dc, previous);
    // With a text height of 24 and a margin of 3 at 144 DPI, each margin rounds to 5 and the base
    // height is 34. The check box and the expand box take this height even when a custom row
    // height is set.
    m_nBaseHeight = metrics.tmHeight + 2 * ::MulDiv(GetTextMargin(), dpi, kReferenceDpi);
    const int row = CustomHeightAt(m_nCustomRowHeight, dpi);
    const int group = CustomHeightAt(m_nCustomGroupRowHeight, dpi);
    m_nRowHeight = row > 0 ? row : m_nBaseHeight;
    m_nGroupRowHeight = group > 0 ? group : m_nBaseHeight;
    m_nCheckBoxWidth = m_nBaseHeight;
    m_nBoxSize = m_nBaseHeight;
    // Row images count towards the height only when the zoom equals the image scale or is above
    // 1.0; otherwise the row keeps the height found so far.
    const bool imagesKeepSize = m_dblScale == GetRowImageScale() || m_dblScale > 1.0;
    if (!imagesKeepSize) return;
    int imageHeight = 0;
    if (m_pImagesRow != nullptr && m_pImagesRow->GetImageCount() > 0) {
        int cx = 0;
        m_pImagesRow->GetIconSize(&cx, &imageHeight);
    } else if (m_imagesRow.GetCount() > 0) {
        imageHeight = m_imagesRow.GetImageSize().cy;
    }
    // The image height is a lower bound for custom heights too: a custom height of 20 with
    // 32-pixel icons gives 32. Group rows are not raised.
    m_nRowHeight = std::max(m_nRowHeight, imageHeight);
}

void CKTGridCtrl::SetCustomRowHeights(int rowHeight, int groupRowHeight)
{
    m_nCustomRowHeight = rowHeight;
    m_nCustomGroupRowHeight = groupRowHeight;
    AdjustLayout();
}

void CKTGridCtrl::SetZoomRange(double minimum, double maximum)
{
    // The limits may come in either order; SetZoomScale relies on the minimum not exceeding the
    // maximum.
    m_dblScaleMin = std::min(minimum, maximum);
    m_dblScaleMax = std::max(minimum, maximum);
}

void CKTGridCtrl::SetZoomScale(double factor, BOOL notify, CPoint anchor)
{
    const double scale = factor < m_dblScaleMin ? m_dblScaleMin : std::min(m_dblScaleMax, factor);
    // The comparison uses the clamped value. At a maximum of 4.0, asking for 10.0 while already at
    // 4.0 ends no edit and sends no notification.
    if (scale == m_dblScale) return;
    // An open edit ends before the cells change size, keeping what was typed.
    if (CKTGridRow* row = GetCurrentRow(); row != nullptr && IsRowInEditMode(row)) {
        SetEndEditReason(0x40002, FALSE, FALSE);
        EndEditItem(TRUE);
    }
    // An anchor of (0, 0) means none was given and leaves the scroll offsets alone. The test for a
    // zero scale protects the division below.
    if (anchor != CPoint(0, 0) && m_dblScale != 0.0) {
        const double ratio = scale / m_dblScale;
        if (ratio != 1.0) {
            m_nHorzScrollOffset = ZoomedOffset(m_nHorzScrollOffset, anchor.x, ratio);
            m_nVertScrollOffset = ZoomedOffset(m_nVertScrollOffset, anchor.y, ratio);
        }
    }
    const double old = m_dblScale;
    // The new scale is stored before OnZoomChanged, because CreateZoomedFonts reads the member.
    // The owner is told last, when the fonts and the layout already match the new zoom.
    m_dblScale = scale;
    OnZoomChanged(old);
    if (notify) NotifyOwner(VIVI_GRID_SCALE_CHANGED, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(this));
}

void CKTGridCtrl::OnZoomChanged(double /*oldScale*/)
{
    CreateZoomedFonts();
    AdjustLayout();
    CalcEditMargins();
}

void CKTGridCtrl::CreateFonts()
{
    DeleteFonts();
    // A dead handle is dropped here so that the bold and the underlined fonts are both built from
    // the same fallback set.
    if (m_hFont != nullptr && ::GetObjectType(m_hFont) != OBJ_FONT) m_hFont = nullptr;
    LOGFONT base;
    if (LogFontOf(GetBaseFont(), base)) MakeFont(m_fontBold, base, FW_BOLD, 1.0);
    LOGFONT underline;
    // A font of the grid's own has no underlined twin, so the underline flag is set on its
    // description; otherwise the underlined font for the window's DPI is the source.
    const HFONT source = m_hFont != nullptr ? m_hFont : HFONT(GetDpiDataForWindowHelper(GetSafeHwnd())->fontUnderline);
    if (LogFontOf(source, underline)) {
        underline.lfUnderline = 1;
        MakeFont(m_fontUnderline, underline, 0, 1.0);
        MakeFont(m_fontBoldUnderline, underline, FW_BOLD, 1.0);
    }
    // This must come last, since the zoomed underlined fonts are derived from m_fontUnderline.
    CreateZoomedFonts();
}

void CKTGridCtrl::CreateZoomedFonts()
{
    for (CFont* font : {&m_fontScaled, &m_fontBoldScaled, &m_fontUnderlineScaled, &m_fontBoldUnderlineScaled})
        if (font->GetSafeHandle() != nullptr) font->DeleteObject();
    // At 1.0 the copies stay deleted, and their missing handles send the font getters to the
    // unscaled fonts. At other factors they are made from the unscaled fonts, so rounding does not
    // build up over repeated zooming.
    if (m_dblScale == 1.0) return;
    LOGFONT base;
    if (LogFontOf(GetBaseFont(), base)) {
        MakeFont(m_fontScaled, base, 0, m_dblScale);
        MakeFont(m_fontBoldScaled, base, FW_BOLD, m_dblScale);
    }
    LOGFONT underline;
    if (LogFontOf(m_fontUnderline.GetSafeHandle(), underline)) {
        MakeFont(m_fontUnderlineScaled, underline, 0, m_dblScale);
        MakeFont(m_fontBoldUnderlineScaled, underline, FW_BOLD, m_dblScale);
    }
}

HFONT CKTGridCtrl::SelectDefaultFont(CDC* dc)
{
    if (dc == nullptr) return nullptr;
    if (m_bIsPrinting && dc == m_pPrintDC && m_hPrintFont != nullptr) return Select(dc, m_hPrintFont);
    if (m_fontScaled.GetSafeHandle() != nullptr) return Select(dc, m_fontScaled);
    return Select(dc, GetBaseFont());
}

HFONT CKTGridCtrl::SelectBoldFont(CDC* dc)
{
    if (dc == nullptr) return nullptr;
    if (m_bIsPrinting && dc == m_pPrintDC) {
        if (m_hPrintBoldFont != nullptr) return Select(dc, m_hPrintBoldFont);
        // Without a bold print font the text is drawn in the default font for this DC; the
        // screen's bold font is not sized for the printer.
        return SelectDefaultFont(dc);
    }
    return Select(dc, *GetBoldFont(TRUE));
}

// The returned font belongs to the grid and must not be deleted by the caller. Its handle is
// replaced when the zoom changes, so it should be fetched again for each use.
CFont* CKTGridCtrl::GetBoldFont(BOOL zoomed)
{
    return zoomed && m_fontBoldScaled.GetSafeHandle() != nullptr ? &m_fontBoldScaled : &m_fontBold;
}

CFont* CKTGridCtrl::GetUnderlineFont(BOOL zoomed)
{
    return zoomed && m_fontUnderlineScaled.GetSafeHandle() != nullptr ? &m_fontUnderlineScaled : &m_fontUnderline;
}

CFont* CKTGridCtrl::GetBoldUnderlineFont(BOOL zoomed)
{
    return zoomed && m_fontBoldUnderlineScaled.GetSafeHandle() != nullptr ? &m_fontBoldUnderlineScaled
                                                                          : &m_fontBoldUnderline;
}
