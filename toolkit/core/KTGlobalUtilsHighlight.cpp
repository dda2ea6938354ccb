// Text drawn with a highlighted range, on one line or word-wrapped.
#include <algorithm>
#include <cmath>
#include <string>

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"

namespace {

// Stands for a colour the caller did not give; the device context's current one is then kept.
constexpr COLORREF kNoColor = static_cast<COLORREF>(-1);

// Colours and mode of a highlighted run, given back when it is drawn.
class HighlightColors {
public:
    // The initializers read the old mode and colours before the body sets new ones. SetBkMode
    // returns the previous mode while setting the new one.
    HighlightColors(CDC& dc, int mode, COLORREF background, COLORREF foreground)
        : m_dc(dc), m_mode(dc.SetBkMode(mode)), m_background(dc.GetBkColor()), m_text(dc.GetTextColor())
    {
        if (background != kNoColor) m_dc.SetBkColor(background);
        if (foreground != kNoColor) m_dc.SetTextColor(foreground);
    }
    ~HighlightColors()
    {
        m_dc.SetBkMode(m_mode);
        m_dc.SetBkColor(m_background);
        m_dc.SetTextColor(m_text);
    }
    // A copy would restore the device context a second time, at the end of its own life.
    HighlightColors(const HighlightColors&) = delete;
    HighlightColors& operator=(const HighlightColors&) = delete;

private:
    CDC& m_dc;
    int m_mode;
    COLORREF m_background;
    COLORREF m_text;
};

int TextWidth(CDC& dc, const CString& text, int first, int count)
{
    // Empty runs on a wrapped line end here and add no width.
    if (count <= 0) return 0;
    return dc.GetTextExtent(static_cast<LPCSTR>(text) + first, count).cx;
}

}  // namespace

int CKTGlobalUtils::DrawTextWithHighlight(CDC* dc, const CString& text, CRect rect, UINT flags, int start, int length,
                                          COLORREF background, COLORREF foreground) const
{
    // Without a range or any colour to apply, the text goes through a single ordinary DrawText.
    const bool plain = start < 0 || length < 1 || (background == kNoColor && foreground == kNoColor);
    const int total = text.GetLength();
    if (!plain) {
        start = std::min(start, total - 1);
        // Cuts the range at the end of the text: start 8 and length 5 in 10 characters leave a
        // length of 2.
        length = std::min(length, total - start);
    }
    if (plain || length < 1) return dc->DrawText(text, &rect, flags);

    CString shown = text;
    if ((flags & DT_NOPREFIX) == 0) RemoveMnemonicAmpersands(shown, TRUE);
    const CSize extent = dc->GetTextExtent(shown, shown.GetLength());
    const int highlightEnd = start + length;

    // The width is measured as if on one line. Text narrower than the rectangle needs no wrapping
    // and takes the path below.
    if ((flags & DT_WORDBREAK) != 0 && extent.cx >= rect.Width()) {
        // The caller's clip region comes back afterwards, whatever it was.
        const bool clip = (flags & DT_NOCLIP) == 0;
        const int saved = clip ? dc->SaveDC() : 0;
        if (clip) dc->IntersectClipRect(&rect);
        CRect line(rect.left, rect.top, rect.right, rect.top + extent.cy);
        int lineStart = 0;
        const int shownLength = shown.GetLength();
        while (lineStart < shownLength) {
            std::string rest(static_cast<LPCSTR>(shown) + lineStart, shownLength - lineStart);
            DRAWTEXTPARAMS params{};
            params.cbSize = sizeof params;
            // DT_CALCRECT writes into its rectangle, so it gets a copy and the line's position is
            // kept.
            CRect measure = line;
            DrawTextExA(dc->GetSafeHdc(), rest.data(), static_cast<int>(rest.size()), &measure,
                        DT_WORDBREAK | DT_CALCRECT, &params);
            const int drawn = static_cast<int>(params.uiLengthDrawn);
            // Without progress lineStart would stand still and the loop would never end.
            if (drawn == 0) break;
            const int lineEnd = lineStart + drawn;
            // The part of the highlight on this line only: no character twice.
            const int from = std::clamp(start, lineStart, lineEnd);
            // For a line covering 10 to 20 and a highlight from 5 to 13, the clamps give 10 and
            // 13. On a line outside the highlight both fall on the same end, so the middle run is
            // empty.
            const int to = std::clamp(highlightEnd, lineStart, lineEnd);
            int x = line.left;
            dc->TextOut(x, line.top, static_cast<LPCSTR>(shown) + lineStart, from - lineStart);
            x += TextWidth(*dc, shown, lineStart, from - lineStart);
            if (to > from) {
                // The object ends with this block, so the old colours are back before the rest of
                // the line is drawn.
                HighlightColors colours(*dc, OPAQUE, background, foreground);
                dc->TextOut(x, line.top, static_cast<LPCSTR>(shown) + from, to - from);
            }
            x += TextWidth(*dc, shown, from, to - from);
            dc->TextOut(x, line.top, static_cast<LPCSTR>(shown) + to, lineEnd - to);
            lineStart = lineEnd;
            line.OffsetRect(0, extent.cy);
        }
        if (clip) dc->RestoreDC(saved);
        // The height used: three lines of 16 pixels return 48.
        return line.top - rect.top;
    }

    // The whole text is drawn first in normal colours; the highlighted part is then painted over
    // it, so its position must match what DrawText chose.
    const int result = dc->DrawText(text, &rect, flags);
    int x = rect.left;
    if ((flags & DT_RIGHT) != 0)
        x = rect.right - extent.cx;
    else if ((flags & DT_CENTER) != 0)
        x = rect.CenterPoint().x - extent.cx / 2;
    if (start >= 1) {
        CString before = text.Left(start);
        if ((flags & DT_NOPREFIX) == 0) RemoveMnemonicAmpersands(before, TRUE);
        // Moves the highlight slightly left as the scale grows: 0.5 + 0.25 truncates to 0 at scale
        // 1.0, while 0.75 + 0.25 gives 1 pixel at scale 1.5.
        x += dc->GetTextExtent(before, before.GetLength()).cx -
             static_cast<int>(std::trunc(ScaleDoubleForWindow(0.5, KTPaintingWindow()) + 0.25));
    }
    // The highlight would begin beyond the right edge, so the plain text already drawn is the
    // whole result.
    if (x >= rect.right) return result;
    CString part = text.Mid(start, length);
    if ((flags & DT_NOPREFIX) == 0) RemoveMnemonicAmpersands(part, TRUE);
    CRect highlight(x, rect.top, rect.right, rect.bottom);
    const int partWidth = dc->GetTextExtent(part, part.GetLength()).cx;
    if (x + partWidth < rect.right) highlight.right = x + partWidth;
    // With only a text colour given, the background must stay transparent, or the old background
    // colour would fill the run.
    HighlightColors colours(*dc, background == kNoColor ? TRANSPARENT : OPAQUE, background, foreground);
    dc->DrawText(part, &highlight, flags);
    return result;
}
