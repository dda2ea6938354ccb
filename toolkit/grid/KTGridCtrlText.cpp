// The grid's text routine: whole lines only, a single line trimmed and
// measured (a truncated line is drawn left-aligned), filter matches
// highlighted.
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// Fits a string into a rectangle and draws it on the given device context. DrawTextInRect first
// settles between several lines and one, by how many text lines the rectangle has room for, then
// cuts or trims the text and draws it plain or with a marked range. The width it used stays in
// m_nLastTextWidth, and the result tells the caller whether text was left out.
constexpr COLORREF kLookColor = 0xFF000000;

// The text cut to its first `lines` lines.
CString FirstLines(const CString& text, int lines)
{
    // With "a\nb\nc" and 2 lines, at goes 0, 2, 4 and Left(3) keeps "a\nb"; zero lines give an
    // empty string.
    int at = 0;
    for (int line = 0; line < lines; ++line) {
        const int next = text.Find('\n', at);
        if (next < 0) return text;
        at = next + 1;
    }
    return text.Left(std::max(0, at - 1));
}

}  // namespace

BOOL CKTGridCtrl::DrawTextInRect(CDC* dc, CString text, CRect rect, UINT format, const CRect* clip, BOOL noMeasuring)
{
    m_nLastTextWidth = 0;
    int saved = 0;
    if (clip != nullptr) {
        saved = dc->SaveDC();
        dc->IntersectClipRect(clip);
    }
    BOOL clipped = FALSE;
    BOOL multiLine = FALSE;
    TEXTMETRIC metrics = {};
    dc->GetTextMetrics(&metrics);
    // At least 1, because the height is a divisor below.
    const int lineHeight = std::max(1, static_cast<int>(metrics.tmHeight));
    if ((format & DT_SINGLELINE) == 0 && !noMeasuring) {
        CRect measured = rect;
        dc->DrawText(text, measured, format | DT_CALCRECT | DT_WORDBREAK | DT_NOCLIP | DT_EDITCONTROL);
        const int height = measured.Height();
        if (height > rect.Height()) {
            // A height of 50 with 16-pixel lines loses 50 % 16 = 2 pixels, leaving three whole
            // lines.
            rect.bottom -= rect.Height() % lineHeight;
            clipped = TRUE;
        } else if ((format & DT_VCENTER) != 0) {
            // GDI applies DT_VCENTER and DT_BOTTOM to single lines only, so the offset is made by
            // hand.
            rect.top += (rect.Height() - height + 1) / 2;
        } else if ((format & DT_BOTTOM) != 0) {
            rect.top += rect.Height() - height;
        }
        if (rect.Height() / lineHeight > 1) {
            multiLine = TRUE;
            format |= DT_WORDBREAK | DT_NOCLIP | DT_EDITCONTROL;
        } else {
            format |= DT_SINGLELINE;
        }
    }
    BOOL truncated = FALSE;
    if (!multiLine) {
        format |= DT_SINGLELINE;
        if (m_bTrimLeadingSpaces) text.TrimLeft();
        text.Replace('\n', ' ');
        if (!noMeasuring) {
            const int width = dc->GetTextExtent(text).cx;
            truncated = rect.Width() < width;
            m_nLastTextWidth = std::min(rect.Width(), width);
        }
        // DT_LEFT is 0, so clearing these flags is enough to keep the start of the text visible.
        if (truncated) format &= ~(DT_CENTER | DT_RIGHT);
    } else if (clipped) {
        text = FirstLines(text, rect.Height() / lineHeight);
        if ((format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) != 0) text += "...";
    }
    // The low word is the start and the high word the length: 0x00030002 marks 3 characters from
    // index 2.
    const int start = LOWORD(m_dwHighlightRange), length = HIWORD(m_dwHighlightRange);
    if (m_dwHighlightRange != 0 && !multiLine && m_clrFilterHighlight != CKTGridColorData::kNoColor) {
        CKTVisualManager* look = CKTVisualManager::Current();
        const COLORREF back =
            m_clrFilterHighlight == kLookColor ? look->GetGridFilterHighlightColor(TRUE) : m_clrFilterHighlight;
        const COLORREF fore =
            m_clrFilterHighlightText == kLookColor ? look->GetGridFilterHighlightColor(FALSE) : m_clrFilterHighlightText;
        KTGetGlobalUtils().DrawTextWithHighlight(dc, text, rect, format, start, length, back, fore);
    } else {
        dc->DrawText(text, rect, format);
    }
    if (clip != nullptr) dc->RestoreDC(saved);
    return truncated || clipped;
}
