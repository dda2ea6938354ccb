// The measuring and drawing passes: fragments, text runs with wrapping and
// justification, lines, tags, horizontal lines, breaks, tabs and strings.
//
// Measuring records every line (width, height, alignment, spaces) and, for a
// line that wrapped, where in its fragment the next line begins. Drawing
// replays those breaks instead of wrapping again, so the two passes always
// agree on the lines, whatever rectangle the owner draws into.
#include <algorithm>

#include "controls/html/HtmlDrawer.h"
#include "controls/html/HtmlSyntax.h"

namespace {

// Counts of br and t tags stop here.
constexpr int kMaxRepeat = 256;
// Neither side of a measured size exceeds this: far past any screen, and an
// owner that makes a bitmap of the size stays within reason.
constexpr int kMaxMeasuredSide = 1 << 14;
// A line may end after one of these characters, and that character stays with the text before the
// cut. Opening brackets are absent, so a bracket is not parted from what follows it.
const char* const kWordBreaks = " -.,!:;)}]?";

int CountSpaces(const std::string& text)
{
    return int(std::count(text.begin(), text.end(), ' '));
}

// A fragment that ends in a lone "<" would join it to the closing tag the
// fragment is wrapped in and show that tag's rest as text: doubled, it reads as
// the "<" it is.
std::string WithLoneLessThanDoubled(const std::string& fragment)
{
    // Only an odd run needs the extra character: "a<" becomes "a<<", while "a<<" stays as it is.
    // The addition goes at the end, so offsets into the fragment do not move.
    size_t run = 0;
    while (run < fragment.size() && fragment[fragment.size() - 1 - run] == '<')
        ++run;
    return run % 2 == 1 ? fragment + '<' : fragment;
}

}  // namespace

// Runs the measuring pass and must come before DrawPreparedOutput, which relies on the prepared
// text and line records left here. Empty text gives a size of 0 by 0.
void CHtmlDrawer::PrepareOutput(HDC dc, const std::string& text, SIZE* size)
{
    m_dc = dc;
    // Justification left on the device context would stretch every extent measured below.
    SetTextJustification(dc, 0, 0);
    m_text = text;
    PrepareText();
    SIZE result{0, 0};
    if (!m_prepared.empty()) {
        m_measuring = 1;
        m_tables.clear();
        SIZE measured{0, 0};
        DrawHtml(&measured, RECT{0, 0, m_maxWidth, 0});
        // With nothing visible the prepared text is dropped, so DrawPreparedOutput returns at
        // once.
        if (measured.cx == 0 && measured.cy == 0) {
            m_prepared.clear();
        } else {
            // The width is held to the owner's limit, then one pixel is added to each side: 260
            // measured against a limit of 200 gives 201. A limit of 0 means no limit.
            int width = measured.cx;
            if (m_maxWidth > 0 && m_maxWidth < width)
                width = m_maxWidth;
            result = SIZE{std::min(width + 1, kMaxMeasuredSide), std::min(measured.cy + 1, kMaxMeasuredSide)};
        }
    }
    if (size)
        *size = result;
}

// Replays the lines of the last measurement inside rect. The records in m_lines are read, not
// rebuilt, so the fonts and styles must lead to the same text runs as before.
void CHtmlDrawer::DrawPreparedOutput(HDC dc, const RECT& rect)
{
    if (m_prepared.empty())
        return;
    m_dc = dc;
    m_measuring = 0;
    SIZE unused{};
    DrawHtml(&unused, rect);
}

// The result includes any justification currently set on the device context. Callers that need the
// natural width must reset it first. Without a device context, or for empty text, the size is
// zero.
SIZE CHtmlDrawer::TextExtent(std::string_view text) const
{
    SIZE size{0, 0};
    if (m_dc && !text.empty())
        GetTextExtentPoint32A(m_dc, text.data(), int(std::min<size_t>(text.size(), INT32_MAX)), &size);
    return size;
}

// Puts both passes into the same starting state, so that line, table, link and animation indices
// count alike in each. Only the measuring pass discards the line records.
void CHtmlDrawer::BeginPass(const RECT&)
{
    if (m_measuring) {
        m_lines.clear();
        m_animations.clear();
    }
    // Every pass adds the hot areas again, so each starts without any.
    m_hotAreas.clear();
    m_lineIndex = 0;
    m_tableIndex = -1;
    m_tableDepth = 0;
    // Counters are raised before use, so the first link has index 0.
    m_linkCounter = -1;
    m_animationCounter = -1;
    m_stack.clear();
    m_style = CHtmlStyle();
    ApplyNamedStyle("body", m_style);
    m_logFont = LOGFONTA{};
    m_logFont.lfCharSet = DEFAULT_CHARSET;
    // The colours and mode are saved before SelectStyleFont, so EndPass can hand the device
    // context back as it was received.
    m_previousBkMode = GetBkMode(m_dc);
    m_previousTextColor = GetTextColor(m_dc);
    m_previousBkColor = GetBkColor(m_dc);
    m_font = nullptr;
    m_previousFont = nullptr;
    SelectStyleFont();
}

void CHtmlDrawer::EndPass()
{
    SetTextJustification(m_dc, 0, 0);
    SetBkMode(m_dc, m_previousBkMode);
    SetBkColor(m_dc, m_previousBkColor);
    SetTextColor(m_dc, m_previousTextColor);
    if (m_font) {
        // The earlier font goes back in first, because GDI does not delete a font that is still
        // selected.
        SelectObject(m_dc, m_previousFont);
        DeleteObject(m_font);
        m_font = nullptr;
    }
    m_stack.clear();
}

// Cuts the prepared text into tables and the stretches between them and stacks the parts
// downwards. Both passes cut at the same places, which keeps m_lineIndex in step with the records.
void CHtmlDrawer::DrawHtml(SIZE* size, const RECT& rect)
{
    BeginPass(rect);
    const std::string& text = m_prepared;
    SIZE total{0, 0};
    RECT area = rect;
    // The widest part sets the width and the heights add up: 120 by 30 followed by 80 by 50 gives
    // 120 by 80. The area moves down only when drawing, since measuring needs sizes and not
    // positions.
    auto combine = [&](const SIZE& part) {
        total.cx = std::max(total.cx, part.cx);
        total.cy = html::ClampExtent(int64_t(total.cy) + part.cy);
        if (!m_measuring)
            area.top = html::ClampExtent(int64_t(area.top) + part.cy);
    };
    for (size_t pos = 0; pos < text.size();) {
        size_t tableStart = pos;
        const bool found = FindTag(text, tableStart, "table");
        if (tableStart > pos) {
            SIZE part{0, 0};
            DrawHtmlString(&part, text.substr(pos, tableStart - pos), area);
            combine(part);
        }
        if (!found)
            break;
        const size_t tableEnd = FindTableEnd(text, tableStart);
        SIZE part{0, 0};
        DrawHtmlTable(&part, text.substr(tableStart, tableEnd - tableStart), area);
        combine(part);
        pos = tableEnd;
    }
    EndPass();
    *size = total;
}

// Lays out one stretch without tables by alternating text runs and tags. Line breaks are stored as
// offsets into the wrapped text, so the six characters of "<body>" count: a break after 10 plain
// characters is stored as 16. Both passes must therefore wrap the fragment identically.
void CHtmlDrawer::DrawHtmlString(SIZE* size, const std::string& fragment, const RECT& rect)
{
    const std::string text = "<body>" + WithLoneLessThanDoubled(fragment) + "</body>";
    Flow flow;
    flow.rect = rect;
    flow.lineWidth = html::ClampExtent(int64_t(rect.right) - rect.left);
    flow.y = rect.top;
    flow.text = &text;
    // Remembered so that the percentage step at the end looks only at lines this fragment made.
    flow.firstLine = m_lineIndex;
    flow.x = BeginLine(flow, rect.left);
    for (size_t pos = 0; pos < text.size();) {
        const size_t runStart = pos;
        std::string tag;
        std::string run = GetNextToken(text, pos, tag);
        const size_t tagStart = runStart + run.size();
        if (!run.empty())
            LayOutRun(flow, run, runStart);
        const std::string attributes = SplitTag(tag);
        if (!tag.empty())
            ActOnTag(flow, tag, attributes, tagStart);
    }
    // A last line on which nothing advanced is not closed, so a break at the very end adds no
    // further empty line.
    if (flow.x != flow.lineStartX) {
        CloseLine(flow, 0, -1);
        flow.x = BeginLine(flow, rect.left);
    }
    SetTextJustification(m_dc, 0, 0);
    SIZE result{flow.size.cx, html::ClampExtent(int64_t(flow.y) - rect.top)};
    // Percentage widths can only be settled once the widest line is known. A line with 30 pixels
    // of text and a 100% rule has width 31, so beside a widest line of 200 it needs 200 + 31 =
    // 231.
    if (m_measuring) {
        const int last = std::min<int>(m_lineIndex, int(m_lines.size()));
        for (int i = flow.firstLine; i < last; ++i) {
            const CHtmlLine& line = m_lines[size_t(i)];
            if (line.percent)
                result.cx = std::max<LONG>(result.cx, html::ClampExtent(int64_t(html::ScaleRounded(
                                                                             line.percent, result.cx, 100)) +
                                                                         line.width));
        }
    }
    *size = result;
}

// Starts a line at x and returns where its content begins. Measuring starts from a blank record at
// the left edge; drawing loads the stored record, since alignment needs the finished line width.
int CHtmlDrawer::BeginLine(Flow& flow, int x)
{
    flow.trailingWidth = flow.trailingSpaces = 0;
    if (m_measuring) {
        m_line = CHtmlLine();
        m_line.align = m_style.hAlign;
        flow.lineStartX = x;
        return x;
    }
    if (m_lineIndex >= 0 && size_t(m_lineIndex) < m_lines.size()) {
        m_line = m_lines[size_t(m_lineIndex)];
    } else {
        // More lines than the measurement made: a fresh line that never wraps.
        m_line = CHtmlLine();
        m_line.align = m_style.hAlign;
        m_line.height = m_metrics.tmHeight;
    }
    const int rectWidth = flow.lineWidth;
    // This changes the working copy, not the stored record, so drawing again into another width
    // starts from the measured value. A 50% rule of stored width 1 in a 300 pixel rectangle gives
    // 151.
    if (m_line.percent)
        m_line.width = html::ClampExtent(int64_t(m_line.width) + html::ScaleRounded(rectWidth, m_line.percent, 100));
    // Only wrapped lines are stretched, so the last line of a justified paragraph keeps its
    // natural spacing. A 280 pixel line with 4 spaces in 300 pixels gets 20 extra, 5 for each
    // space.
    if (m_line.align == 3 && m_line.wrapped)
        SetTextJustification(m_dc, std::max(0, rectWidth - m_line.width), m_line.spaces);
    else
        SetTextJustification(m_dc, 0, 0);
    // DrawPiece counts these down as the line is drawn, to know the natural width and the spaces
    // still to come.
    flow.remaining = m_line.width;
    flow.spacesLeft = m_line.spaces;
    // Left and justified lines start at x. A 100 pixel line in 300 pixels starts 100 further in
    // when centred and 200 further in when right aligned.
    int start = x;
    if (m_line.align == 1)
        start = x + (rectWidth - m_line.width) / 2;
    else if (m_line.align == 2)
        start = x + rectWidth - m_line.width;
    flow.lineStartX = start;
    return start;
}

// Ends the current line and moves to the next index and y position. When measuring it also stores
// the record; when drawing, wrapped and end are ignored because the loaded record already holds
// them. A count above 1 repeats the height but still uses a single record.
void CHtmlDrawer::CloseLine(Flow& flow, int wrapped, int end, int count)
{
    if (m_measuring) {
        m_line.wrapped = wrapped;
        m_line.end = end;
        // While a line is measured, height holds the largest ascent and descent is kept apart;
        // they are joined here. Ascents of 12 and 16 with descents of 3 and 4 give 20. A line
        // without content takes the height of the current font.
        m_line.height = (m_line.height ? m_line.height : m_metrics.tmHeight) + m_line.descent;
        m_line.width = html::ClampExtent(int64_t(flow.x) - flow.rect.left);
        if (wrapped) {
            // The spaces a wrapped line ends with are not part of it: justified lines end flush.
            m_line.width -= flow.trailingWidth;
            m_line.spaces = std::max(0, m_line.spaces - flow.trailingSpaces);
        }
        flow.size.cx = std::max<LONG>(flow.size.cx, m_line.width);
        if (size_t(m_lineIndex) >= m_lines.size())
            m_lines.resize(size_t(m_lineIndex) + 1);
        m_lines[size_t(m_lineIndex)] = m_line;
    }
    ++m_lineIndex;
    flow.y = html::ClampExtent(int64_t(flow.y) + int64_t(count) * m_line.height);
}

// Returns the top of a box within the current line, whose height and descent must be final. With y
// 100, line height 20, descent 4 and box ascent 12, the default gives 104, which puts the baseline
// at 116; mode 2 gives 108, which puts it on the bottom edge.
int CHtmlDrawer::AlignBoxVertically(int y, int boxHeight, int boxAscent) const
{
    switch (m_style.vAlign) {
    case 0: return y;
    case 1: return y + (m_line.height - boxHeight) / 2;
    case 2: return y + m_line.height - boxAscent;
    default: return y + m_line.height - boxAscent - m_line.descent;
    }
}

// Measuring raises the line's ascent and descent to hold the piece and returns y unchanged.
// Drawing ignores pieceHeight and places the text by the metrics of the current font.
int CHtmlDrawer::AlignTextVertically(int y, int pieceHeight)
{
    if (m_measuring) {
        m_line.descent = std::max(m_line.descent, pieceHeight - m_metrics.tmAscent);
        m_line.height = std::max(m_line.height, int(m_metrics.tmAscent));
        return y;
    }
    return AlignBoxVertically(y, m_metrics.tmHeight, m_metrics.tmAscent);
}

// Splits one run into pieces, one for each line it touches. Measuring chooses the breaks and
// drawing looks them up. The run is taken by value because the case change edits it in place;
// runStart maps positions in it to offsets in the wrapped text.
void CHtmlDrawer::LayOutRun(Flow& flow, std::string run, size_t runStart)
{
    switch (m_style.textTransform) {
    case 1: CharUpperA(run.data()); break;
    case 2: CharLowerA(run.data()); break;
    // Lowers everything first, then raises a to z at the start of the run or after a space: "ONE
    // two-three" becomes "One Two-three".
    case 3:
        CharLowerA(run.data());
        for (size_t i = 0; i < run.size(); ++i)
            if (run[i] >= 'a' && run[i] <= 'z' && (i == 0 || run[i - 1] == ' '))
                run[i] = char(run[i] - 'a' + 'A');
        break;
    default: break;
    }
    // The run stays whole; `from` is where its rest begins, so a long run
    // is never copied or shifted once per line. Lines that start below the
    // measured size's cap are neither measured nor drawn: no one sees them,
    // and a long word cut into thousands of lines costs only what shows.
    size_t from = 0;
    while (from < run.size() && int64_t(flow.y) - flow.rect.top <= kMaxMeasuredSide) {
        // DrawPiece may have left justification set, and the extents below must be natural widths.
        SetTextJustification(m_dc, 0, 0);
        const std::string_view rest(run.data() + from, run.size() - from);
        const int available = html::ClampExtent(int64_t(flow.rect.left) + flow.lineWidth - flow.x);
        std::string piece;
        int width = 0;
        int top = flow.y;
        if (m_measuring) {
            const bool wraps = m_maxWidth && flow.lineWidth != 0;
            SIZE extent{};
            // If the window is shorter than the rest, its extent already exceeds the available
            // width, so the test below sees an overflow without measuring the whole run.
            const size_t window = wraps ? MeasureWindow(rest, available, extent) : rest.size();
            if (!wraps)
                extent = TextExtent(rest);
            top = AlignTextVertically(flow.y, extent.cy);
            if (wraps && extent.cx > available) {
                // Goes in as the room left on the line and comes back as the width of the chosen
                // piece.
                width = available;
                from += SplitAtWordBreak(piece, rest.substr(0, window), flow.lineWidth, width);
                // Spaces at a break are skipped, so the stored end points at the first character
                // of the next line.
                while (from < run.size() && run[from] == ' ')
                    ++from;
            } else {
                piece.assign(rest);
                from = run.size();
                width = extent.cx;
            }
            m_line.align = m_style.hAlign;
            m_line.spaces += CountSpaces(piece);
            // Spaces at the end of a piece are noted, because only a later wrap decides whether
            // they end the line. If "one two " is followed by a word that does not fit, CloseLine
            // takes off one space and its width.
            const std::string trimmed = html::TrimRight(piece);
            if (trimmed.size() != piece.size()) {
                flow.trailingSpaces = int(piece.size() - trimmed.size());
                flow.trailingWidth = width - TextExtent(trimmed).cx;
            } else if (!piece.empty()) {
                // A piece ending in another character puts earlier spaces inside the line. An
                // empty piece leaves the counts alone, since the line still ends with the previous
                // piece.
                flow.trailingSpaces = flow.trailingWidth = 0;
            }
        } else {
            top = AlignTextVertically(flow.y, 0);
            const size_t cur = runStart + from;
            // The stored end may equal cur: that is a run which found no room and moved to the
            // next line whole. The cut is then 0 and nothing is drawn before the line closes.
            const bool breaksHere = m_line.wrapped && m_line.end >= 0 && size_t(m_line.end) >= cur &&
                                    size_t(m_line.end) < cur + rest.size();
            if (breaksHere) {
                const size_t cut = size_t(m_line.end) - cur;
                // The trimmed spaces are not drawn, but the position still moves past them to
                // where the next line begins.
                piece = html::TrimRight(std::string(rest.substr(0, cut)));
                from += cut;
            } else {
                piece.assign(rest);
                from = run.size();
            }
            if (!piece.empty())
                DrawPiece(flow, piece, top, width);
        }
        flow.x = html::ClampExtent(int64_t(flow.x) + width);
        // Text left over means the line wrapped, in either pass. Otherwise the line stays open for
        // the next run or tag.
        if (from < run.size()) {
            CloseLine(flow, 1, int(std::min<size_t>(runStart + from, INT32_MAX)));
            flow.x = BeginLine(flow, flow.rect.left);
        }
    }
}

// Returns how many leading bytes were measured, with their size in extent. Either that is the
// whole text or the extent is wider than width, which is what LayOutRun's overflow test depends
// on.
size_t CHtmlDrawer::MeasureWindow(std::string_view text, int width, SIZE& extent) const
{
    // Doubling keeps the measured length within about twice what fits, so a
    // line costs its own length and not the length of the whole run.
    size_t window = kFirstMeasuredWindow;
    for (;;) {
        const size_t length = std::min(window, text.size());
        extent = TextExtent(text.substr(0, length));
        if (length == text.size() || extent.cx > width)
            return length;
        window *= 2;
    }
}

// Draws a piece and returns its width in width, including any stretching. The piece must not be
// empty, and justification must be off on entry so that the first extent is the natural one.
void CHtmlDrawer::DrawPiece(Flow& flow, std::string piece, int top, int& width)
{
    int natural = TextExtent(piece).cx;
    int spaces = flow.spacesLeft;
    // This piece completes the line, so its closing spaces are taken off before the slack is
    // shared out. With 50 remaining and a 5 pixel space at the end, both figures drop to 45.
    if (natural == flow.remaining && piece.back() == ' ') {
        piece = html::TrimRight(piece);
        const int trimmed = TextExtent(piece).cx;
        flow.remaining -= natural - trimmed;
        natural = trimmed;
        spaces = CountSpaces(piece);
    }
    // The slack is worked out anew for each piece from the real x position, so a line made of
    // several fonts still ends at the right edge despite rounding in earlier pieces.
    const int available = html::ClampExtent(int64_t(flow.rect.left) + flow.lineWidth - flow.x);
    if (m_line.align == 3 && m_line.wrapped)
        SetTextJustification(m_dc, std::max(0, available - flow.remaining), spaces);
    flow.remaining -= natural;
    // Measured again with justification set, so the hot area, the overline and the next x position
    // cover the stretched text.
    const SIZE drawn = TextExtent(piece);
    width = drawn.cx;
    if (width == 0)
        return;
    AddHotArea(flow.x, top, flow.x + drawn.cx, top + drawn.cy);
    TextOutA(m_dc, flow.x, top, piece.c_str(), int(piece.size()));
    flow.spacesLeft = std::max(0, flow.spacesLeft - CountSpaces(piece));
    if (m_style.overline) {
        if (HPEN pen = CreatePen(PS_SOLID, m_style.weight >= 700 ? 2 : 1, m_style.textColor)) {
            HGDIOBJ old = SelectObject(m_dc, pen);
            MoveToEx(m_dc, flow.x, top, nullptr);
            LineTo(m_dc, flow.x + drawn.cx, top);
            SelectObject(m_dc, old);
            DeleteObject(pen);
        }
    }
}

// Chooses what goes on the current line from an overflowing window. On entry width is the room
// left, on return the width of piece. The result is the number of bytes used up, which can exceed
// the length of piece because trailing spaces are trimmed.
size_t CHtmlDrawer::SplitAtWordBreak(std::string& piece, std::string_view window, int lineWidth, int& width)
{
    // Widths grow with the length, so the last break that fits and the
    // longest start that fits are both found by halving.
    piece.clear();
    std::vector<size_t> breaks;
    // The search starts at 1, so a break character at the very front is not taken as a place to
    // cut.
    for (size_t found = window.find_first_of(kWordBreaks, 1); found != std::string_view::npos;
         found = window.find_first_of(kWordBreaks, found + 1))
        breaks.push_back(found);
    // Reads width by reference, so width must keep its entry value until the searches are done.
    const auto fits = [&](size_t length) { return TextExtent(window.substr(0, length)).cx <= width; };
    // With breaks at 3, 7 and 12 and room for 8 characters, the search tries 7, then 12, and ends
    // with 2 fitting. The cut follows position 7 and 8 bytes are used.
    size_t fitting = 0;  // breaks[0, fitting) fit
    for (size_t low = 0, high = breaks.size(); low < high;) {
        const size_t mid = (low + high) / 2;
        if (fits(breaks[mid])) {
            fitting = mid + 1;
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    if (fitting != 0) {
        const size_t breakPos = breaks[fitting - 1];
        piece = html::TrimRight(std::string(window.substr(0, breakPos + 1)));
        width = TextExtent(piece).cx;
        return breakPos + 1;
    }
    // Less than the full width means something already stands on this line. On the fresh line the
    // two are equal, so the word is then cut below and the loop in LayOutRun moves on.
    if (width != lineWidth) {
        width = 0;  // the caller starts a new line and tries the whole run there
        return 0;
    }
    // A word wider than the line is cut by characters, never inside one: the longest fitting start, at least one.
    const std::string text(window);
    std::vector<size_t> ends;
    for (size_t pos = 0; pos < text.size(); pos += html::Utf8CharLength(text, pos))
        ends.push_back(pos + html::Utf8CharLength(text, pos));
    size_t low = 0, high = ends.size() - 1;  // ends[low] always taken
    while (low < high) {
        // Rounding up matters: with low 0 and high 1, rounding down would try 0 again and again
        // without ending.
        const size_t mid = (low + high + 1) / 2;
        if (fits(ends[mid]))
            low = mid;
        else
            high = mid - 1;
    }
    piece = text.substr(0, ends[low]);
    width = TextExtent(piece).cx;
    return ends[low];
}

// Applies one tag to the style or the flow. Tags that carry a style name save the style when they
// open and restore it when they close; the others act once. Unknown tags, with code 0, do nothing.
void CHtmlDrawer::ActOnTag(Flow& flow, const std::string& name, const std::string& attributes, size_t tagStart)
{
    // Cleared first, so that a name present after GetTagCode shows that this tag is a styled one.
    m_style.name.clear();
    int closing = 0;
    const int code = GetTagCode(name, m_style, closing);
    if (code == 0)
        return;
    const bool styled = !m_style.name.empty();
    if (styled) {
        if (closing) {
            if (PushOrPopStyle(1))
                SelectStyleFont();
            return;
        }
        // The style is saved before the switch changes it, so the closing tag can bring it back.
        PushOrPopStyle(0);
    }
    switch (code) {
    // Doubling makes 400 into 800, and the cap turns 700 into 900, the heaviest weight GDI knows.
    case 1: m_style.weight = std::min(2 * m_style.weight, 900); break;
    case 2: m_style.italic = !m_style.italic; break;
    case 3: m_style.underline = !m_style.underline; break;
    case 4: m_style.strikeOut = !m_style.strikeOut; break;
    case 5: ApplyFontAttributes(attributes); break;
    case 6: DrawHorizontalLine(flow, attributes); break;
    case 7: LineBreak(flow, attributes); break;
    case 8: Tab(flow, attributes); break;
    case 9:
    case 10:
    case 11:
    // Codes 9 to 12 become alignments 0 to 3, the values BeginLine tests: 1 centres, 2 aligns
    // right and 3 justifies.
    case 12: m_style.hAlign = code - 9; break;
    case 13: m_style.vAlign = 3; break;
    case 14: m_style.vAlign = 0; break;
    case 15: m_style.vAlign = 1; break;
    case 16: m_style.vAlign = 2; break;
    case 17:
    case 18:
    case 19: DrawImage(flow, code, attributes, tagStart); break;
    case 20: DrawStringResource(flow, attributes); break;
    case 21: ApplyNamedStyle(closing ? name.substr(1) : name, m_style); break;
    case 22:
        ForEachAttribute(attributes, [&](const std::string& attribute, const std::string& value) {
            if (attribute == "class")
                ApplyNamedStyle("." + value, m_style);
        });
        break;
    case 23:
        // The default for a link with neither href nor msg is kind 2 with an empty target. If both
        // are given, the later one wins.
        m_style.linkKind = 2;
        m_style.linkTarget.clear();
        ForEachAttribute(attributes, [&](const std::string& attribute, const std::string& value) {
            if (attribute == "href") {
                m_style.linkKind = 1;
                m_style.linkTarget = value;
            } else if (attribute == "msg") {
                m_style.linkKind = 2;
                m_style.linkTarget = value;
            }
        });
        // Counted in both passes, so a link has the same index while measuring and drawing and can
        // be compared with m_hotLink.
        ++m_linkCounter;
        ApplyNamedStyle(m_linkCounter == m_hotLink ? "a:hover" : "a:link", m_style);
        break;
    default: break;
    }
    // The font is selected once, after all changes to the style, and before the next run is
    // measured or drawn with it.
    if (styled)
        SelectStyleFont();
}

void CHtmlDrawer::ApplyFontAttributes(const std::string& attributes)
{
    ForEachAttribute(attributes, [&](const std::string& name, const std::string& value) {
        if (name == "face") {
            if (!value.empty())
                m_style.faceName = value;
        } else if (name == "size") {
            m_style.fontSize = ParseLength(value, m_style.fontSize, 1);
        } else if (name == "color") {
            // When the control is disabled, its own colour replaces whatever the markup asks for.
            m_style.textColor = m_enabled ? ParseColor(value, m_style.textColor) : m_disabledColor;
        } else if (name == "style") {
            // A sign affects only the next letter: "b-iu" sets bold, clears italic and sets
            // underline.
            bool set = true;
            for (char c : value) {
                if (c == '+' || c == '-') {
                    set = c == '+';
                    continue;
                }
                switch (c) {
                case 'b': m_style.weight = set ? 700 : 400; break;
                case 'i': m_style.italic = set; break;
                case 'o': m_style.overline = set; break;
                case 's': m_style.strikeOut = set; break;
                case 'u': m_style.underline = set; break;
                default: break;
                }
                set = true;
            }
        } else if (name == "weight") {
            ApplyStyleDeclarations("font-weight:" + value, m_style);
        } else if (name == "bkgnd") {
            ApplyStyleDeclarations("background-color:" + value, m_style);
        }
    });
}

// Works on a copy of the style, so the rule's colour and thickness do not leak into the text after
// it. Spaces before the rule are now inside the line and no longer count as trailing.
void CHtmlDrawer::DrawHorizontalLine(Flow& flow, const std::string& attributes)
{
    flow.trailingWidth = flow.trailingSpaces = 0;
    CHtmlStyle line = m_style;
    line.borderWidth = 1;
    ApplyNamedStyle("hr", line);
    int percent = 100, pixels = 0;
    bool isPercent = true;
    ForEachAttribute(attributes, [&](const std::string& name, const std::string& value) {
        if (name == "width") {
            isPercent = !value.empty() && value.back() == '%';
            (isPercent ? percent : pixels) = ParseLength(value, 100, 0);
        } else if (name == "size") {
            line.borderWidth = ParseLength(value, line.borderWidth, 0);
        } else if (name == "color") {
            line.textColor = m_enabled ? ParseColor(value, line.textColor) : m_disabledColor;
        }
    });
    int width = pixels;
    if (isPercent) {
        // The full width is unknown while measuring, so the percentage is recorded and one pixel
        // stands in for it. That pixel also moves flow.x, which lets DrawHtmlString see that the
        // line has content.
        if (m_measuring) {
            m_line.percent = std::min(m_line.percent + percent, html::kMaxMarkupNumber);
            width = 1;
        } else {
            width = html::ScaleRounded(flow.lineWidth, percent, 100);
        }
    }
    if (m_measuring) {
        // A rule of thickness 1 asks for a height of 9, and drawing at half the height leaves 4
        // pixels on either side.
        m_line.height = std::max(m_line.height, std::min(line.borderWidth, html::kMaxMarkupNumber) + 8);
        m_line.align = m_style.hAlign;
    } else if (line.borderWidth >= 1) {
        if (HPEN pen = CreatePen(PS_SOLID, std::min(line.borderWidth, html::kMaxMarkupNumber), line.textColor)) {
            HGDIOBJ old = SelectObject(m_dc, pen);
            const int y = flow.y + m_line.height / 2;
            MoveToEx(m_dc, flow.x, y, nullptr);
            LineTo(m_dc, html::ClampExtent(int64_t(flow.x) + width), y);
            SelectObject(m_dc, old);
            DeleteObject(pen);
        }
    }
    flow.x = html::ClampExtent(int64_t(flow.x) + width);
}

void CHtmlDrawer::LineBreak(Flow& flow, const std::string& attributes)
{
    // The first character of the attributes is skipped and the number after it read, with 1 as the
    // default. A count of 0 becomes 1 and 999 becomes 256.
    const int count = std::clamp(ParseLength(attributes.empty() ? std::string() : attributes.substr(1), 1, 0), 1,
                                 kMaxRepeat);
    CloseLine(flow, 0, -1, count);
    flow.x = BeginLine(flow, flow.rect.left);
}

void CHtmlDrawer::Tab(Flow& flow, const std::string& attributes)
{
    flow.trailingWidth = flow.trailingSpaces = 0;
    if (m_tabWidth <= 0)
        return;
    const int count = std::clamp(ParseLength(attributes.empty() ? std::string() : attributes.substr(1), 1, 0), 1,
                                 kMaxRepeat);
    // Tab stops are counted from the left edge of the rectangle, not from the start of an aligned
    // line.
    const int64_t offset = int64_t(flow.x) - flow.rect.left;
    // The second modulo keeps d from 0 up to the tab width even for a negative offset. With tabs
    // of 40 and offset 50, d is 10 and the advance 30, to 80; from 80 itself it goes on to 120.
    // Two tabs from 50 advance 30 + 40.
    const int64_t d = ((offset % m_tabWidth) + m_tabWidth) % m_tabWidth;
    const int64_t advance = d == 0 ? int64_t(count) * m_tabWidth : (m_tabWidth - d) + int64_t(count - 1) * m_tabWidth;
    flow.x = html::ClampExtent(int64_t(flow.x) + advance);
}

// Places a loaded string as one piece: it is not wrapped, and its spaces are not added to the
// line's count for justification. An empty string leaves the line untouched.
void CHtmlDrawer::DrawStringResource(Flow& flow, const std::string& attributes)
{
    int id = 0;
    ForEachAttribute(attributes, [&](const std::string& name, const std::string& value) {
        if (name == "idres" || name == "iddll")
            id = html::CNumber(value);
    });
    const std::string text = LoadResourceString(UINT(id));
    if (text.empty())
        return;
    const SIZE extent = TextExtent(text);
    const int top = AlignTextVertically(flow.y, extent.cy);
    flow.trailingWidth = flow.trailingSpaces = 0;
    if (m_measuring) {
        m_line.align = m_style.hAlign;
    } else {
        AddHotArea(flow.x, top, flow.x + extent.cx, top + extent.cy);
        TextOutA(m_dc, flow.x, top, text.c_str(), int(text.size()));
    }
    flow.x = html::ClampExtent(int64_t(flow.x) + extent.cx);
}
