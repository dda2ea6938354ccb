// TabbedTextOut and GetTabbedTextExtent: runs of text between tabs, each put
// out through the ordinary text call at its tab stop.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/gdi/Gdi.h"

namespace {

constexpr int kMaxTabbedLength = 1 << 20;
constexpr int kMaxTabStops = 1024;
constexpr int kDefaultTabChars = 8;

struct Segment {
    int start;   // byte offset
    int length;  // bytes, without the tab
    int x;       // left edge, relative to the text's start
    int width;
};

class TabRule {
public:
    TabRule(HDC hdc, int count, const INT* stops, int origin, int start)
    {
        TEXTMETRICA tm{};
        GetTextMetricsA(hdc, &tm);
        m_interval = kDefaultTabChars * std::max<LONG>(tm.tmAveCharWidth, 1);
        if (count == 1 && stops && stops[0] != 0)
            m_interval = std::abs(stops[0]);
        else if (count > 1 && stops)
            m_stops.assign(stops, stops + std::min(count, kMaxTabStops));
        m_shift = start - origin;  // stops are measured from the origin, positions from the start
    }

    // Where the text after a tab begins, given where the text before it ended
    // (relative to the start) and the width of what follows.
    int next(int end, int followingWidth) const
    {
        const int fromOrigin = end + m_shift;
        for (int stop : m_stops) {
            const int at = std::abs(stop);
            if (stop < 0 && at - followingWidth > fromOrigin)
                return at - followingWidth - m_shift;  // right-aligned at the stop
            if (stop >= 0 && at > fromOrigin)
                return at - m_shift;
        }
        return (fromOrigin / m_interval + 1) * m_interval - m_shift;
    }

private:
    int m_interval = 1;
    std::vector<int> m_stops;
    int m_shift = 0;
};

int TextWidth(HDC hdc, const char* text, int length)
{
    SIZE size{0, 0};
    GetTextExtentPoint32A(hdc, text, length, &size);
    return size.cx;
}

// Splits the text at its tabs and places each run.
std::vector<Segment> Layout(HDC hdc, const char* text, int count, const TabRule& rule)
{
    std::vector<Segment> out;
    int start = 0, x = 0;
    for (int i = 0; i <= count; ++i) {
        if (i < count && text[i] != '\t')
            continue;
        Segment s{start, i - start, x, TextWidth(hdc, text + start, i - start)};
        out.push_back(s);
        if (i < count) {
            // The run after this tab, measured to place it against a right-aligned stop.
            int end = i + 1;
            while (end < count && text[end] != '\t')
                ++end;
            x = rule.next(s.x + s.width, TextWidth(hdc, text + i + 1, end - i - 1));
        }
        start = i + 1;
    }
    return out;
}

LONG Extent(HDC hdc, const std::vector<Segment>& segments)
{
    TEXTMETRICA tm{};
    GetTextMetricsA(hdc, &tm);
    const int width = segments.empty() ? 0 : segments.back().x + segments.back().width;
    return LONG(DWORD(std::clamp(width, 0, 0xFFFF)) | (DWORD(std::clamp<LONG>(tm.tmHeight, 0, 0xFFFF)) << 16));
}

bool ValidText(HDC hdc, LPCSTR text, int count)
{
    return hdc && count >= 0 && count <= kMaxTabbedLength && (text || count == 0);
}

}  // namespace

LONG TabbedTextOutA(HDC hdc, int x, int y, LPCSTR lpString, int chCount, int nTabPositions,
                    const INT* lpnTabStopPositions, int nTabOrigin)
{
    if (!ValidText(hdc, lpString, chCount) || GetObjectType(hdc) == 0)
        return 0;
    const TabRule rule(hdc, nTabPositions, lpnTabStopPositions, nTabOrigin, x);
    const std::vector<Segment> segments = Layout(hdc, lpString, chCount, rule);
    const LONG extent = Extent(hdc, segments);
    const UINT align = SetTextAlign(hdc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    if (GetBkMode(hdc) == OPAQUE) {
        // The gaps the tabs leave take the background like the text cells.
        const RECT whole{x, y, x + LOWORD(extent), y + HIWORD(extent)};
        ExtTextOutA(hdc, x, y, ETO_OPAQUE, &whole, "", 0, nullptr);
    }
    const int mode = SetBkMode(hdc, TRANSPARENT);
    for (const Segment& s : segments)
        if (s.length > 0)
            TextOutA(hdc, x + s.x, y, lpString + s.start, s.length);
    SetBkMode(hdc, mode);
    SetTextAlign(hdc, align);
    return extent;
}

DWORD GetTabbedTextExtentA(HDC hdc, LPCSTR lpString, int chCount, int nTabPositions, const INT* lpnTabStopPositions)
{
    if (!ValidText(hdc, lpString, chCount) || GetObjectType(hdc) == 0)
        return 0;
    const TabRule rule(hdc, nTabPositions, lpnTabStopPositions, 0, 0);
    return DWORD(Extent(hdc, Layout(hdc, lpString, chCount, rule)));
}
