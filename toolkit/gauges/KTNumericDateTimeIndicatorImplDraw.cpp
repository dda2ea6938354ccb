// The date-time indicator's cells: separators drawn narrow as small dots
// and bars between segment digits, the blank between date and time left
// empty, and the day-period marker as a small text or as letters.
#include <algorithm>
#include <cmath>

#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/gauges/KTNumericDateTimeIndicatorImpl.h"

namespace {

// Strict comparisons: rectangles that only share an edge do not meet, so a cell that ends exactly
// where the clip begins is skipped.
BOOL DateTimeCellMeets(const CKTRect& a, const CKTRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

BOOL IsMarkerLetter(char c)
{
    return c == 'A' || c == 'M' || c == 'P';
}

// The marker's vertical alignment (0 top, 1 centre, 2 bottom) as a paragraph alignment.
int MarkerParagraph(int align)
{
    if (align == 1) return CKTTextFormat::kCentreParagraph;
    return align == 2 ? CKTTextFormat::kBottom : CKTTextFormat::kTop;
}

}  // namespace

// The pending value is formatted first and the shown value last. The pictures are dropped in
// between, so the cached mask and split position that DrawCells reads afterwards belong to the
// text being shown, not to next.
void CKTNumericDateTimeIndicatorImpl::CellTexts(CString& text, CString& next) const
{
    const double value = GetValue(0);
    next.Empty();
    // The progress test matters: without a running animation SetIndicatorValue leaves the pending
    // value at 0, which would otherwise be taken as a date to change into. When the test fails,
    // next stays empty and DrawCells draws no transitions.
    if (m_nState == kNormal && m_dblPendingValue != value && m_dblAnimationProgress > 0.0) {
        // Each value builds its own pictures (a blank or a second hour digit).
        ClearPictures();
        FormatValue(m_dblPendingValue, next);
        ClearPictures();
    }
    FormatValue(value, text);
    if (m_nState == kError) SetErrorText(text);
}

// Lays the cells out from right to left: cell 0 holds the last character, and k walks the text
// backwards while i counts cells. When there are more cells than characters k turns negative, and
// those leftmost cells draw no character.
void CKTNumericDateTimeIndicatorImpl::DrawCells(CKTGraphicsManager* gm, const CKTRect& clip)
{
    const CKTRect content = GetContentRect();
    CString text;
    CString next;
    CellTexts(text, next);
    const int n = FormatCells();  // a huge count set by hand lays out no more cells than a text fills
    const HWND owner = GetOwnerHwnd();
    const double mx = globalUtils.ScaleDoubleForWindow(m_dblMarginX, owner) * m_sizeScaleRatio.cx;
    const double my = globalUtils.ScaleDoubleForWindow(m_dblMarginY, owner) * m_sizeScaleRatio.cy;
    const double gap = n > 1 ? GetSeparatorWidth() * m_sizeScaleRatio.cx : 0.0;
    // Equal cells share what the margins and gaps leave: content 106 wide, margins of 1, five
    // cells and gaps of 1 give (106 - 2 - 4) / 5 = 20.
    const double w = (content.Width() - 2.0 * mx - (n - 1) * gap) / n;
    const BOOL segments = m_nStyle == kSegmentStyle && m_pDigit != nullptr;
    // Per-cell alignment keeps the equal cells even for segment digits; the other alignments pack
    // the characters by their own widths.
    const BOOL narrow = segments && m_nAlignHorz != kAlignPerCell;
    // In the text style the error replaces the whole text: every cell holds a letter.
    const BOOL lettersOnly = m_nStyle != kSegmentStyle && m_nState == kError;
    const CKTPoint shift = m_bIsSubGauge ? CKTPoint(-m_ptScrollOffset.x, -m_ptScrollOffset.y) : CKTPoint();
    // The layout itself stays in unscrolled coordinates, and so do the clip tests; only the
    // rectangle handed to a drawing call is shifted.
    const auto shifted = [&](CKTRect r) {
        r.Offset(shift.x, shift.y);
        return r;
    };
    CKTRect cell(content.right - mx - w, content.right - mx, content.top, content.bottom);
    CKTRect gapRect(cell.left - gap, cell.left, content.top + my, content.bottom - my);
    double right = 0.0;  // narrow layout: the right edge of the next character
    int k = text.GetLength() - 1;
    for (int i = 0; i < n; ++i, --k) {
        const char c = k >= 0 ? text[k] : ' ';
        // The split position is left out here and again before drawing, so that cell takes a full
        // width but stays empty. In a text-style error the mask still describes the replaced date,
        // hence the lettersOnly test.
        const BOOL separator = k >= 0 && k != m_nSplitPos && !lettersOnly && !IsDigitChar(c) && IsSeparatorPos(k);
        CKTRect drawn = cell;
        double width = w;  // the cell's own width, without the gap after it
        if (segments) {
            CKTRect inset = cell;
            inset.Inflate(-mx, -my);
            m_pDigit->Fit(drawn, *gm, inset, FALSE);
            const double height = drawn.Height();
            // Fit decides the digit's size; top or bottom alignment then moves that same height
            // against the inset's edge.
            if (m_nAlignVert == kAlignTop) drawn = CKTRect(drawn.left, drawn.right, inset.top, inset.top + height);
            if (m_nAlignVert == kAlignBottom)
                drawn = CKTRect(drawn.left, drawn.right, inset.bottom - height, inset.bottom);
        }
        if (narrow) {
            CKTRect withDot;
            CKTRect noDot;
            m_pDigit->GetDigitRect(withDot, TRUE);
            m_pDigit->GetDigitRect(noDot, FALSE);
            const double cw = drawn.Width() + 2.0 * mx;
            // A separator cell is twice the scaled room a dot adds to a digit, plus the margins.
            // With scale 1, a dot adding 3 and a margin of 1 it is 6 + 2 = 8.
            const double sw = std::trunc(2.0 * m_pDigit->GetScale() * (withDot.Width() - noDot.Width()) + 2.0 * mx);
            if (i == 0) {
                // The block's full width is needed once, to place its right edge; later cells step
                // left from there. Eight cells with two separators, digit cells of 12, separator
                // cells of 8 and no gaps make 6 * 12 + 2 * 8 = 88.
                const double total =
                    std::trunc((n - m_nSeparatorCells) * cw + m_nSeparatorCells * sw + (n - 1) * gap);
                right = content.right - 2.0 * mx;
                if (m_nAlignHorz == kAlignLeft) right = content.left + total + mx;
                if (m_nAlignHorz == kAlignCentre) right = content.left + total + (content.Width() - total) / 2.0 - mx;
            }
            drawn.Offset(right - drawn.right, 0.0);
            // Only the left edge moves, so the separator keeps the digit's height and right edge
            // and is left with its cell width less both margins.
            if (separator) drawn.left = right - sw + 2.0 * mx;
            width = separator ? sw : cw;
            gapRect = CKTRect(right - width + mx - gap, right - width + mx, gapRect.top, gapRect.bottom);
        }
        if (k >= 0 && k != m_nSplitPos && DateTimeCellMeets(drawn, clip)) {
            if (separator) {
                DrawSeparatorChar(gm, m_textFormat, shifted(drawn), c);
            } else {
                const char shown = m_nState == kOff ? '\t' : (m_nState == kNotReady ? '-' : c);
                // Marker letters are typed as sign cells in the normal state only; DrawChar relies
                // on this type to recognise the marker.
                const int type = m_nState == kNormal && IsMarkerLetter(c) ? kCellSign : kCellDigit;
                // Characters are paired by their index from the left, and only two different
                // digits animate. From "9:59" to "10:00" the first '9' turns into '1', but the '5'
                // at index 2 meets ':' and is drawn plainly.
                const char coming = IsDigitChar(shown) && next.GetLength() > k ? next[k] : '\0';
                if (coming == '\0' || coming == shown || !IsDigitChar(coming))
                    DrawChar(gm, m_textFormat, shifted(drawn), shown, i, type);
                else
                    DrawTransition(gm, shifted(drawn), shown, coming, i, type);
            }
        }
        if (gap > 0.0 && i < n - 1 && DateTimeCellMeets(gapRect, clip)) DrawSeparator(gm, shifted(gapRect));
        if (narrow) {
            right -= width + gap;
        } else {
            cell.Offset(-(w + gap), 0.0);
            gapRect.Offset(-(w + gap), 0.0);
        }
    }
}

// A marker font that already has a family and a size is kept as it is, so the size fitted to one
// cell also serves later calls.
void CKTNumericDateTimeIndicatorImpl::PrepareMarkerFormat(CKTGraphicsManager* gm, const CKTRect& cell)
{
    if (!m_textFormatMarker.GetFamily().IsEmpty() && m_textFormatMarker.GetSize() > 0.0f) return;
    m_textFormatMarker.Destroy(TRUE);
    if (m_textFormat.GetFamily().IsEmpty() || m_textFormat.GetSize() <= 0.0f) {
        LOGFONT font{};
        globalUtils.GetBoldFont(GetOwnerHwnd()).GetLogFont(&font);
        m_textFormatMarker = CKTTextFormat(font);
    } else {
        m_textFormatMarker = m_textFormat;
    }
    m_textFormatMarker.SetTextAlignment(CKTTextFormat::kCentreText);
    m_textFormatMarker.SetParagraphAlignment(m_nStyle == kSegmentStyle ? MarkerParagraph(m_nMarkerAlignVert)
                                                                       : m_textFormat.GetParagraphAlignment());
    if (cell.Width() <= 0.0 || cell.Height() <= 0.0) return;
    // "WW" stands in for the widest marker. If it measures 40 by 20 in a cell of 20 by 40, the
    // ratio is max(2, 0.5) = 2 and the font size is halved; a ratio below 1 enlarges it. In the
    // text style the result never exceeds the main font's size.
    const CKTSize ww = gm->GetTextSize("WW", m_textFormatMarker, cell.Width());
    const double ratio = std::max(ww.cx / cell.Width(), ww.cy / cell.Height());
    float size = m_textFormatMarker.GetSize();
    if (ratio > 0.0) size = static_cast<float>(size / ratio);
    if (m_nStyle != kSegmentStyle) size = std::min(size, m_textFormat.GetSize());
    m_textFormatMarker.SetFontSize(size);
}

// In the marker text mode one letter stands for the whole marker: 'A' is drawn as "AM" and any
// other sign character as "PM" within a single cell. The letter modes and the other states go to
// the base class.
void CKTNumericDateTimeIndicatorImpl::DrawChar(CKTGraphicsManager* gm, const CKTTextFormat& format,
                                               const CKTRect& rect, char c, int cell, int cellType)
{
    if (cellType != kCellSign || m_nMarkerCellType != kMarkerText || m_nState != kNormal) {
        CKTNumericIndicatorImpl::DrawChar(gm, format, rect, c, cell, cellType);
        return;
    }
    PrepareMarkerFormat(gm, rect);
    gm->DrawText(c == 'A' ? "AM" : "PM", rect, m_textFormatMarker, m_Colors.m_brSign);
}

void CKTNumericDateTimeIndicatorImpl::DrawSeparatorChar(CKTGraphicsManager* gm, const CKTTextFormat& format,
                                                        const CKTRect& rect, char c)
{
    if (c == ' ') return;
    CKTBrush& brush = m_Colors.m_brDot;
    if (m_nStyle != kSegmentStyle || m_pDigit == nullptr) {
        if (m_nState == kOff) return;
        CString one;
        one += c;
        gm->DrawText(one, rect, format, brush);
        return;
    }
    CKTRect withDot;
    CKTRect noDot;
    m_pDigit->GetDigitRect(withDot, TRUE);
    m_pDigit->GetDigitRect(noDot, FALSE);
    // The square's side g is a third of the separator's drawn width in the narrow layout. With
    // scale 1 and a dot adding 3, the width is about 6 and g is 2, so the dash and the slash,
    // which run from x - g to x + 2g, fill it exactly.
    const double g = 2.0 / 3.0 * m_pDigit->GetScale() * (withDot.Width() - noDot.Width());
    const double x = rect.left + (rect.Width() - g) / 2.0;
    const double h = rect.Height();
    const BOOL dim = m_nState == kError || m_nState == kOff;
    const double opacity = brush.GetOpacity();
    // The brush is the indicator's own, not a copy, so the opacity is put back after the switch. A
    // return from inside a case would leave it dimmed for later drawing.
    if (dim) brush.SetOpacity(opacity * std::clamp(m_dblUnlitOpacity, 0.0, 1.0));
    switch (c) {
    case '.':
        gm->FillRectangle(CKTRect(x, x + g, rect.bottom - g, rect.bottom), brush);
        break;
    case ':':
        // For a height of 30 and g = 2 the colon's squares lie at 8 to 10 and 20 to 22, mirrored
        // about the middle.
        gm->FillRectangle(CKTRect(x, x + g, rect.top + h / 3.0 - g, rect.top + h / 3.0), brush);
        gm->FillRectangle(CKTRect(x, x + g, rect.top + 2.0 * h / 3.0, rect.top + 2.0 * h / 3.0 + g), brush);
        break;
    case '-': {
        const double top = rect.top + (h - g) / 2.0;
        gm->FillRectangle(CKTRect(x - g, x + 2.0 * g, top, top + g), brush);
        break;
    }
    case '/': {
        // A slanted bar whose top and bottom edges are each a third of its width.
        CKTPointsArray points;
        points.Add(CKTPoint(x, rect.bottom));
        points.Add(CKTPoint(x + 2.0 * g, rect.top));
        points.Add(CKTPoint(x + g, rect.top));
        points.Add(CKTPoint(x - g, rect.bottom));
        CKTPolygonGeometry slash;
        slash.SetPoints(points, TRUE);
        gm->FillGeometry(slash, brush);
        break;
    }
    default:
        gm->FillRectangle(CKTRect(x, x + g, rect.top, rect.top + g), brush);
        break;
    }
    if (dim) brush.SetOpacity(opacity);
}
