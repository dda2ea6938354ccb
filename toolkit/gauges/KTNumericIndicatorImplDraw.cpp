// The numeric indicator's cells: default and automatic sizes, background,
// gaps, characters by cell type, the states, and the rolling (text) or
// cross-fading (segments) transition of changing cells.
#include <algorithm>
#include <cmath>

#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/gauges/KTNumericIndicatorImpl.h"
#include "toolkit/visual/KTVisualQueries.h"

namespace {

// Edges that only touch do not count as meeting, so a cell ending exactly where the clip begins is
// not drawn.
BOOL NumericMeets(const CKTRect& a, const CKTRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

BOOL IsPointChar(char c)
{
    return c == '.' || c == ',';
}

}  // namespace

// Measures one cell and multiplies it out: seven text cells 10 wide with a gap of 1 and no margins
// give 7 * 10 + 6 * 1 = 76. Segment cells carry the horizontal margin on both sides of each cell,
// and the outer margin is added once more at the end. A count of zero or less leaves the width of
// a single cell.
CKTSize CKTNumericIndicatorImpl::GetDefaultSize()
{
    const double mx = m_dblMarginX * m_sizeScaleRatio.cx;
    const double my = m_dblMarginY * m_sizeScaleRatio.cy;
    const double gap = GetSeparatorWidth() * m_sizeScaleRatio.cx;
    const int n = m_nCells;
    CKTSize size;
    CKTGraphicsManager* gm = KTGetVisualQueries().GetHostGraphicsManager(GetOwnerHwnd());
    if (m_nStyle == kSegmentStyle && m_pDigit != nullptr && gm != nullptr) {
        size = m_pDigit->GetDefaultSize(*gm, m_nDecimals >= 1 && m_bDecimalPoint);
        size.cx += 2.0 * mx;
    } else if (m_nStyle != kSegmentStyle && gm != nullptr) {
        size = gm->GetTextSize("W", m_textFormat);
    }
    if (size.cx > 0.0 && n > 0) size.cx = n * size.cx + (n - 1) * gap;
    return CKTSize(size.cx + 2.0 * mx, size.cy + 2.0 * my);
}

// Error cells have no brush of their own and take the digit brush through the default case.
const CKTBrush& CKTNumericIndicatorImpl::BrushForCell(int cellType) const
{
    switch (cellType) {
    case kCellDecimal: return m_Colors.m_brDecimal;
    case kCellPoint: return m_Colors.m_brDot;
    case kCellSign: return m_Colors.m_brSign;
    default: return m_Colors.m_brDigit;
    }
}

// On return p is the index of the point, or -1 without one, and e is the index of the exponent
// letter, or the text length without one. DrawCells treats the characters strictly between them as
// decimals.
void CKTNumericIndicatorImpl::PrepareText(CString& text, int& p, int& e) const
{
    const BOOL point = m_nFormat != kHex32 && m_nFormat != kHex64 && m_nDecimals >= 1 && m_bDecimalPoint;
    p = text.FindOneOf(".,");
    e = text.ReverseFind('e');
    if (e < 0) e = text.GetLength();
    if (point || p < 0) return;
    text.Remove('.');
    text.Remove(',');
    // Removing the point moves what follows one place left. "12.5" has p = 2 and e = 4; as "125"
    // it gets p = 1 and e = 3, so the 5 at index 2 still counts as a decimal. The shift by one
    // relies on the text holding a single point.
    --p;
    --e;
}

void CKTNumericIndicatorImpl::OnDraw(CKTGraphicsManager* gm, const CKTRect& clip, DWORD flags)
{
    // Leaving here skips the SetDirty call at the end, so an indicator that was not drawn keeps
    // its dirty flag.
    if (gm == nullptr || !m_bIsVisible || m_rect.left == m_rect.right || m_rect.top == m_rect.bottom ||
        (flags & kDrawDynamic) == 0)
        return;
    const double scale = MeanScale();
    const double radius = GetCornerRadius() * scale;
    CKTRect body = m_rect;
    if (m_bIsSubGauge) body.Offset(-m_ptScrollOffset.x, -m_ptScrollOffset.y);
    if (radius > 0.0)
        gm->FillRoundedRectangle(CKTRoundedRect{body, radius, radius}, m_Colors.m_brFill);
    else
        gm->FillRectangle(body, m_Colors.m_brFill);
    // The cell layout divides by the number of cells, so a count below one gets only background
    // and frame.
    if (m_nCells >= 1) {
        CKTRect visible = clip;
        // Cells are laid out in unscrolled coordinates and shifted only when drawn, so the clip is
        // moved the opposite way before they are compared.
        if (m_bIsSubGauge) visible.Offset(m_ptScrollOffset.x, m_ptScrollOffset.y);
        DrawCells(gm, visible);
    }
    // Half a unit inwards keeps an outline one unit wide, centred on its path, within the
    // indicator's edges.
    body.Inflate(-0.5, -0.5);
    DrawFrame(gm, body);
    SetDirty(FALSE, FALSE);
}

// Lays the cells out from right to left: i counts cells from the right edge while k walks the text
// from its last character. When the text runs out, the remaining cells on the left stay empty but
// still get their separators.
void CKTNumericIndicatorImpl::DrawCells(CKTGraphicsManager* gm, const CKTRect& clip)
{
    const CKTRect content = GetContentRect();
    const double value = GetValue(0);
    CString text;
    FormatValue(value, text);
    int p = -1;
    int e = 0;
    PrepareText(text, p, e);
    BOOL error = m_nState == kError || (m_nState == kNormal && IsOverflow(text));
    if (error) SetErrorText(text);
    if (m_nState == kOff || m_nState == kNotReady) error = FALSE;
    CString old;
    // Despite its name, old receives the text of the pending value, the one coming in. It goes
    // through the same PrepareText, so that index k means the same place in both texts when they
    // have equal length.
    if (m_nState == kNormal && !error && m_dblPendingValue != value && m_dblAnimationProgress > 0.0) {
        FormatValue(m_dblPendingValue, old);
        int op = -1;
        int oe = 0;
        PrepareText(old, op, oe);
    }
    // No text is longer than the most cells a format is built for, so a
    // larger count only adds empty cells: they are not laid out, which
    // keeps a huge count from drawing for ever.
    const int n = FormatCells();
    const HWND owner = GetOwnerHwnd();
    const double mx = globalUtils.ScaleDoubleForWindow(m_dblMarginX, owner) * m_sizeScaleRatio.cx;
    const double my = globalUtils.ScaleDoubleForWindow(m_dblMarginY, owner) * m_sizeScaleRatio.cy;
    const double gap = n > 1 ? GetSeparatorWidth() * m_sizeScaleRatio.cx : 0.0;
    // What is left after the margins and the n - 1 gaps is shared equally: a content width of 76
    // with a gap of 1, seven cells and no margins gives (76 - 6) / 7 = 10.
    const double w = (content.Width() - 2.0 * mx - (n - 1) * gap) / n;
    double step = w + gap;
    CKTRect cell(content.right - mx - w, content.right - mx, content.top, content.bottom);
    CKTRect gapRect(cell.left - gap, cell.left, content.top + my, content.bottom - my);
    const BOOL segments = m_nStyle == kSegmentStyle && m_pDigit != nullptr;
    const CKTPoint shift = m_bIsSubGauge ? CKTPoint(-m_ptScrollOffset.x, -m_ptScrollOffset.y) : CKTPoint();
    const auto shifted = [&](CKTRect r) {
        r.Offset(shift.x, shift.y);
        return r;
    };
    int k = text.GetLength() - 1;
    int signs = 0;
    // Read from the right, the first sign in exponential text belongs to the exponent and the
    // second to the number. In "-1.5e+03" the plus is therefore coloured as a digit and the minus
    // as a sign.
    const int signAt = m_nFormat == kExponential ? 2 : 1;
    for (int i = 0; i < n; ++i) {
        CKTRect drawn = cell;
        if (segments) {
            CKTRect inset = cell;
            inset.Inflate(-mx, -my);
            m_pDigit->Fit(drawn, *gm, inset, m_nDecimals >= 1 && m_bDecimalPoint);
            const double height = drawn.Height();
            // Top and bottom alignment keep the fitted height and move the digit against that edge
            // of the inset; middle alignment keeps the position Fit chose.
            if (m_nAlignVert == kAlignTop) drawn = CKTRect(drawn.left, drawn.right, inset.top, inset.top + height);
            if (m_nAlignVert == kAlignBottom)
                drawn = CKTRect(drawn.left, drawn.right, inset.bottom - height, inset.bottom);
            // Any alignment but per-cell packs the cells at the width of the fitted digit and
            // places the row as a block. With content from 0 to 200, seven cells 20 wide, a gap of
            // 1 and no margins, total is 146; centred, the first cell ends at 146 + 27 = 173 and
            // the next at 173 - 21 = 152.
            if (m_nAlignHorz != kAlignPerCell) {
                const double cw = drawn.Width() + 2.0 * mx;
                const double total = std::trunc(n * cw + (n - 1) * gap);
                step = cw + gap;
                double right = content.right - 2.0 * mx;
                if (m_nAlignHorz == kAlignLeft) right = content.left + total + mx;
                if (m_nAlignHorz == kAlignCentre) right = content.left + total + (content.Width() - total) / 2.0 - mx;
                right -= i * step;
                drawn.Offset(right - drawn.right, 0.0);
                gapRect = CKTRect(drawn.left - mx - gap, drawn.left - mx, gapRect.top, gapRect.bottom);
            }
        }
        BOOL pointCell = FALSE;
        if (k >= 0) {
            // Only a number with a point has decimals: integers and hexadecimal are digits.
            int type = error ? kCellError : (p >= 0 && p < k && k < e ? kCellDecimal : kCellDigit);
            char c = m_nState == kOff ? '\t' : (m_nState == kNotReady ? '-' : text[k]);
            char next = 0;
            // Only a digit with a counterpart at the same index can animate; next stays 0 for the
            // rest and they are drawn plainly.
            if (IsDigitChar(c) && old.GetLength() > k) next = old[k];
            if (m_nState == kNormal && !error) {
                if (c == '+' || c == '-') {
                    if (++signs == signAt) type = kCellSign;
                } else if (IsPointChar(c)) {
                    type = kCellPoint;
                    // Only segment digits share their cell with the point; in text style the point
                    // takes a cell of its own. "12.5" fills three segment cells but four text
                    // cells.
                    pointCell = segments;
                }
            }
            --k;
            if (NumericMeets(drawn, clip)) {
                if (next == 0 || next == c || !IsDigitChar(next))
                    DrawChar(gm, m_textFormat, shifted(drawn), c, i, type);
                else
                    DrawTransition(gm, shifted(drawn), c, next, i, type);
            }
        }
        if (pointCell) {
            // The point sits in the corner of the cell of the digit to its left.
            --i;
            continue;
        }
        // Separators stand between cells, so none follows the leftmost one.
        if (gap > 0.0 && i < n - 1) {
            if (NumericMeets(gapRect, clip)) DrawSeparator(gm, shifted(gapRect));
            gapRect.Offset(-step, 0.0);
        }
        cell.Offset(-step, 0.0);
    }
}

// Draws both characters in one cell according to the progress t, which runs from the present value
// towards the pending one.
void CKTNumericIndicatorImpl::DrawTransition(CKTGraphicsManager* gm, const CKTRect& rect, char now, char next,
                                             int cell, int type)
{
    const double t = m_dblAnimationProgress;
    if (m_nStyle == kSegmentStyle) {
        m_dblOpacityFactor = 1.0 - t;
        DrawChar(gm, m_textFormat, rect, now, cell, type);
        m_dblOpacityFactor = t;
        DrawChar(gm, m_textFormat, rect, next, cell, type);
        // DrawChar reads this factor for each segment character, so it must be back at 1 or later
        // cells would stay faded.
        m_dblOpacityFactor = 1.0;
        return;
    }
    const double h = rect.Height();
    const BOOL rising = GetValue(0) < m_dblPendingValue;
    // The clip hides the parts of both characters that lie outside the cell while they roll.
    if (t != 0.0) gm->SetClipRect(rect, CKTGraphicsManager::kReplace);
    CKTRect present = rect;
    CKTRect coming = rect;
    // A growing value rolls upwards, a falling one downwards. With h = 20, t = 0.25 and a growing
    // value, the present character sits 5 higher and the coming one 15 lower, exactly one cell
    // height apart.
    present.Offset(0.0, rising ? -t * h : t * h);
    coming.Offset(0.0, rising ? h - t * h : -(h - t * h));
    DrawChar(gm, m_textFormat, present, now, cell, type);
    DrawChar(gm, m_textFormat, coming, next, cell, type);
    if (t != 0.0) gm->ReleaseClipArea();
}

void CKTNumericIndicatorImpl::DrawFrame(CKTGraphicsManager* gm, const CKTRect& rect)
{
    const double s = MeanScale();
    const double r = GetCornerRadius() * s;
    if (r > 0.0)
        gm->DrawRoundedRectangle(CKTRoundedRect{rect, r, r}, m_Colors.m_brOutline, s);
    else
        gm->DrawRectangle(rect, m_Colors.m_brOutline, s);
}

void CKTNumericIndicatorImpl::DrawSeparator(CKTGraphicsManager* gm, const CKTRect& rect)
{
    gm->FillRectangle(rect, m_Colors.m_brSeparator);
}

void CKTNumericIndicatorImpl::DrawChar(CKTGraphicsManager* gm, const CKTTextFormat& format, const CKTRect& rect,
                                       char c, int, int cellType)
{
    // The brush is the shared one in m_Colors, not a copy. The opacity changed below for a
    // cross-fade must therefore be put back before returning.
    CKTBrush& brush = const_cast<CKTBrush&>(BrushForCell(cellType));
    if (m_nStyle == kSegmentStyle) {
        if (m_pDigit == nullptr) return;
        if (m_nState == kOff) {
            m_pDigit->Draw(*gm, brush, c, rect, m_dblUnlitOpacity);
            return;
        }
        if (cellType == kCellPoint) {
            m_pDigit->DrawDecimalPoint(*gm, brush, rect);
            return;
        }
        const double opacity = brush.GetOpacity();
        if (m_dblOpacityFactor < 1.0) brush.SetOpacity(opacity * m_dblOpacityFactor);
        // Contrary to its name, m_bInvisibleSegments set to TRUE makes the unlit segments show
        // faintly; FALSE gives them zero opacity.
        m_pDigit->Draw(*gm, brush, c, rect, m_bInvisibleSegments ? m_dblUnlitOpacity : 0.0);
        if (m_dblOpacityFactor < 1.0) brush.SetOpacity(opacity);
        return;
    }
    // Text has no unlit form, so an indicator that is off shows empty cells in this style.
    if (m_nState == kOff) return;
    CString one;
    one += c;
    gm->DrawText(one, rect, format, brush);
}
