/*
 * Splits the text of an edit window into displayed lines, maps byte positions to client points and
 * back, scrolls and paints. Layout rebuilds state.lines from the buffer, and hit-testing,
 * scrolling and drawing read that table, so it must run after a change of text, font or wrapping
 * width and before any of them. Very long lines share one cache of partial widths, which a new
 * layout outdates. A scroll request is clamped and stored in firstLine or scrollX, then the bars,
 * the repaint and the caret follow, and the parent hears of it last. Painting gets its colours
 * first, because asking may run the parent's code.
 */
#include "platform/controls/EditView.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/controls/RichEdit.h"

namespace marlevo::controls::edit {
namespace {

// A quarter of the average character width is one horizontal dialog unit, so 32 units put a tab
// stop at every eighth average character.
constexpr int kDefaultTabDialogUnits = 32;
constexpr size_t kLongLine = 4096;   // lines longer than this are measured through width marks
// In bytes. It bounds the text measured again for one position in a long line once the marks
// exist.
constexpr size_t kWidthChunk = 1024;

}  // namespace

// ---- measuring ----

MeasureDc::MeasureDc(HWND window) : m_window(window), m_dc(GetDC(window))
{
    // The font has to be the one Draw selects, or measured positions would drift from the painted
    // text. The window's state must already exist, since it is dereferenced here.
    m_old = SelectObject(m_dc, ControlFont(window, State(window)->font));
}

// The old font goes back first, so that the control's font is no longer selected when the DC is
// released.
MeasureDc::~MeasureDc()
{
    SelectObject(m_dc, m_old);
    ReleaseDC(m_window, m_dc);
}

// At least 1, because callers divide by it.
int LineHeight(HDC dc)
{
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    return std::max(1, int(metrics.tmHeight));
}

int AverageCharWidth(HDC dc)
{
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    return std::max(1, int(metrics.tmAveCharWidth));
}

namespace {

// Converts the stops from dialog units to pixels: with an average width of 7, the default gives 32
// * 7 / 4 = 56. A list of one entry makes the tab functions repeat that distance along the whole
// line, which is why the default needs a single value.
std::vector<int> TabPixels(HWND window, HDC dc)
{
    const EditState& state = *State(window);
    const int average = AverageCharWidth(dc);
    std::vector<int> pixels;
    if (state.tabStops.empty())
        pixels.push_back(kDefaultTabDialogUnits * average / 4);
    // A stop that rounds down to 0 pixels is raised to 1.
    for (int units : state.tabStops)
        pixels.push_back(std::max(1, units * average / 4));
    return pixels;
}

// What is shown for [from, to): the text, or one password character per character.
std::string Shown(HWND window, size_t from, size_t to)
{
    const EditState& state = *State(window);
    const std::string& text = state.buffer.Text();
    if (!IsPassword(window))
        return text.substr(from, to - from);
    std::string shown;
    // Steps by whole characters, so a two-byte "é" yields one password character, not two. The
    // minimum step of 1 keeps the loop moving if the sequence length comes back as 0.
    for (size_t at = from; at < to; at += std::max<size_t>(1, EditBuffer::SequenceLength(text, at)))
        shown += state.passwordText;
    return shown;
}

// Takes text that has already been through Shown. Tabs expand in multi-line windows alone, the
// same test DrawSegment makes, so that measured and painted widths agree.
int Extent(HWND window, HDC dc, const std::string& shown)
{
    if (shown.empty())
        return 0;
    if (IsMultiLine(window) && shown.find('\t') != std::string::npos) {
        const std::vector<int> tabs = TabPixels(window, dc);
        return int(LOWORD(GetTabbedTextExtentA(dc, shown.c_str(), int(shown.size()), int(tabs.size()), tabs.data())));
    }
    SIZE size{};
    GetTextExtentPoint32A(dc, shown.c_str(), int(shown.size()), &size);
    return size.cx;
}

// Measures what the user sees, so a password's widths come from its mask and reveal nothing of the
// real characters' widths.
int ExtentOf(HWND window, HDC dc, size_t from, size_t to)
{
    return Extent(window, dc, Shown(window, from, to));
}

// Whether a line is measured in chunks: long, and without tabs whose widths depend on where they start.
bool MeasuredInChunks(HWND window, const Line& line)
{
    // The cheap length test comes first; the search for a tab runs over the line's bytes and is
    // worth it for long lines only.
    if (line.end - line.start <= kLongLine)
        return false;
    if (!IsMultiLine(window))
        return true;
    const std::string& text = State(window)->buffer.Text();
    return std::find(text.begin() + long(line.start), text.begin() + long(line.end), '\t') == text.begin() + long(line.end);
}

// Fills state.marks with running widths at chunk boundaries. A 5000-byte ASCII line starting at 0
// gets marks at 0, 1024, 2048, 3072, 4096 and 5000. There is room for one line at a time, so
// measuring another long line replaces the marks.
void EnsureWidthMarks(HWND window, HDC dc, const Line& line)
{
    EditState& state = *State(window);
    auto& marks = state.marks;
    // Font and password character are not part of this key. After a change of either, the marks
    // stay in use until Layout raises layoutVersion.
    if (marks.start == line.start && marks.end == line.end && marks.version == state.layoutVersion)
        return;
    marks.start = line.start;
    marks.end = line.end;
    marks.version = state.layoutVersion;
    // The first mark is the line start with width 0, so a search for any position inside the line
    // finds a mark at or before it.
    marks.positions.assign(1, line.start);
    marks.widths.assign(1, 0);
    int width = 0;
    for (size_t at = line.start; at < line.end;) {
        // The chunk end is snapped to a character boundary. Should that land back on the chunk's
        // start, the next character is taken instead, so each round advances.
        size_t next = state.buffer.Snap(std::min(at + kWidthChunk, line.end));
        if (next <= at)
            next = state.buffer.Next(at);
        width += ExtentOf(window, dc, at, next);
        marks.positions.push_back(next);
        marks.widths.push_back(width);
        at = next;
    }
}

// Width of a line's text from its start to `position`.
int PrefixExtent(HWND window, HDC dc, const Line& line, size_t position)
{
    // Positions in the hidden line break, past line.end, get the full width of the line.
    position = std::clamp(position, line.start, line.end);
    if (!MeasuredInChunks(window, line))
        return ExtentOf(window, dc, line.start, position);
    EnsureWidthMarks(window, dc, line);
    const auto& marks = State(window)->marks;
    // upper_bound finds the first mark beyond the position, and the one before it is the base.
    // With marks every 1024 bytes, position 2500 uses the mark at 2048 and measures just the 452
    // bytes after it.
    const size_t mark = size_t(std::upper_bound(marks.positions.begin(), marks.positions.end(), position) -
                               marks.positions.begin()) - 1;
    return marks.widths[mark] + ExtentOf(window, dc, marks.positions[mark], position);
}

}  // namespace

// ---- layout ----

int Margin(HWND window, HDC dc, int chosen)
{
    // Zero is a valid chosen margin; a negative value asks for the one derived from the font.
    if (chosen >= 0)
        return chosen;
    return std::max(ScaleForWindow(window, 1), AverageCharWidth(dc) / 4);
}

RECT FormatRect(HWND window, HDC dc)
{
    const EditState& state = *State(window);
    // A custom rectangle is taken as it is, without adding margins.
    if (state.customRect)
        return state.formatRect;
    RECT rect;
    GetClientRect(window, &rect);
    rect.left += Margin(window, dc, state.leftMargin);
    rect.right -= Margin(window, dc, state.rightMargin);
    // In a window narrower than its margins the rectangle collapses to zero width rather than
    // turning inside out.
    if (rect.right < rect.left)
        rect.right = rect.left;
    return rect;
}

// Counts whole lines: 50 pixels at a line height of 16 give 3. The minimum of 1 lets paging and
// caret scrolling work in a window lower than one line.
int VisibleLines(HWND window, HDC dc)
{
    const RECT rect = FormatRect(window, dc);
    return std::max(1, int(rect.bottom - rect.top) / LineHeight(dc));
}

namespace {

// Where a paragraph [start, end) breaks to fit `width`: after the last space that fits, else inside a word.
// No character is narrower than a pixel, so the search never looks further than `width` characters.
size_t WrapPoint(HWND window, HDC dc, size_t start, size_t end, int width)
{
    const EditBuffer& buffer = State(window)->buffer;
    const std::string& text = buffer.Text();
    // A UTF-8 character takes up to 4 bytes, so width characters fit in 4 * width bytes. This
    // keeps the cost of one break independent of the paragraph's length.
    const size_t reach = buffer.Snap(std::min(end, start + 4 * size_t(width) + 4));
    if (reach == end && ExtentOf(window, dc, start, end) <= width)
        return end;
    size_t fit = start, tooFar = reach;  // halve between a fitting and a too-long prefix
    if (ExtentOf(window, dc, start, reach) <= width)
        fit = reach, tooFar = end;
    // Each round narrows the gap between a prefix known to fit and an end taken as too long. It
    // stops when no character boundary is left between the two.
    for (int step = 0; step < 64; ++step) {
        size_t middle = buffer.Snap(fit + (tooFar - fit) / 2);
        if (middle <= fit)
            middle = buffer.Next(fit);
        if (middle >= tooFar)
            break;
        if (ExtentOf(window, dc, start, middle) <= width)
            fit = middle;
        else
            tooFar = middle;
    }
    if (fit >= end)
        return end;
    // Spaces at the break stay on the line.
    size_t spaces = fit;
    // With "aaa bbb" and room for three characters, fit is 3 and the break moves to 4. The space
    // hangs past the edge instead of starting the next line.
    while (spaces < end && text[spaces] == ' ')
        ++spaces;
    if (spaces > fit)
        return spaces;
    // With "aaa bbb ccc" and room for five characters, fit is 5, inside "bbb". Walking back finds
    // the space at index 3 and returns 4, so "bbb" moves down whole.
    for (size_t at = fit; at > start; --at)
        if (text[at - 1] == ' ' || text[at - 1] == '\t')
            return at;
    // A word wider than the line is cut where it stops fitting. If not even one character fits,
    // one is taken anyway, because Layout would loop forever on a break that equals its start.
    return fit > start ? fit : buffer.Next(start);
}

}  // namespace

// Leaves at least one line even for empty text, which LineOf and the caret code rely on. It does
// not touch firstLine or scrollX, so after the text shrinks the caller has to bring them back into
// range.
void Layout(HWND window)
{
    EditState& state = *State(window);
    const std::string& text = state.buffer.Text();
    // Outdates the width marks, whose line may keep the same bounds while its text changes.
    ++state.layoutVersion;
    state.lines.clear();
    if (!IsMultiLine(window)) {
        // A single-line window shows its text as one line, even if there are line breaks in it.
        state.lines.push_back({0, text.size(), text.size()});
        return;
    }
    const bool wraps = Wraps(window);
    // A DC is needed for wrapping alone, so without it the layout is a plain search for line
    // breaks.
    std::optional<MeasureDc> measure;
    int width = 0;
    if (wraps) {
        measure.emplace(window);
        const RECT rect = FormatRect(window, measure->dc());
        width = std::max(1, int(rect.right - rect.left));
    }
    size_t start = 0;
    for (;;) {
        const size_t breakAt = text.find('\n', start);
        size_t end = breakAt == std::string::npos ? text.size() : breakAt;
        const size_t next = breakAt == std::string::npos ? text.size() : breakAt + 1;
        // A '\r' is hidden only as part of "\r\n": "ab\r\ncd" gives {0, 2, 4} and {4, 6, 6}. One
        // at the very end of the text, with no '\n' after it, stays in the shown range.
        if (end > start && text[end - 1] == '\r' && breakAt != std::string::npos)
            --end;
        size_t lineStart = start;
        while (wraps && lineStart < end) {
            const size_t wrap = WrapPoint(window, measure->dc(), lineStart, end, width);
            if (wrap >= end)
                break;
            // At a soft break end equals next, since no byte is hidden between the two lines.
            state.lines.push_back({lineStart, wrap, wrap});
            lineStart = wrap;
        }
        // The last or only piece of a paragraph carries next past the line break. Text ending in
        // '\n' goes round once more and gets an empty last line for the caret.
        state.lines.push_back({lineStart, end, next});
        if (breakAt == std::string::npos)
            break;
        start = next;
    }
}

// Finds the last line that starts at or before the position, by halving. A position on a soft
// break therefore belongs to the lower line, and one inside "\r\n" to the line it ends. The table
// must not be empty.
size_t LineOf(const EditState& state, size_t position)
{
    size_t low = 0, high = state.lines.size();
    while (high - low > 1) {
        const size_t middle = (low + high) / 2;
        if (state.lines[middle].start <= position)
            low = middle;
        else
            high = middle;
    }
    return low;
}

int LineWidth(HWND window, HDC dc, const Line& line)
{
    return PrefixExtent(window, dc, line, line.end);
}

namespace {

// Left edge of a line's text in client coordinates.
int LineX(HWND window, HDC dc, const Line& line, const RECT& format)
{
    const EditState& state = *State(window);
    const DWORD align = StyleOf(window) & (ES_CENTER | ES_RIGHT);
    int x = format.left - state.scrollX;
    if (align) {
        const int room = (format.right - format.left) - LineWidth(window, dc, line);
        // Alignment applies when there is room to spare. A line wider than the rectangle starts at
        // the left edge, so that scrolling can reach both of its ends.
        if (room > 0)
            x += (align & ES_CENTER) ? room / 2 : room;
    }
    return x;
}

int LineY(HWND window, HDC dc, size_t line, const RECT& format)
{
    const EditState& state = *State(window);
    const int height = LineHeight(dc);
    if (!IsMultiLine(window))
        return format.top;
    // The subtraction is done in int because lines above the top one need a negative offset.
    return format.top + (int(line) - int(state.firstLine)) * height;
}

}  // namespace

// The point may lie outside the client area when the position is scrolled out of view.
POINT PositionPoint(HWND window, HDC dc, size_t position)
{
    const EditState& state = *State(window);
    const RECT format = FormatRect(window, dc);
    const size_t line = LineOf(state, position);
    const Line& l = state.lines[line];
    return POINT{LineX(window, dc, l, format) + PrefixExtent(window, dc, l, position),
                 LineY(window, dc, line, format)};
}

// The character boundary nearest to x (client) on a line, by halving the byte range.
size_t PositionInLine(HWND window, HDC dc, size_t lineIndex, int x)
{
    const EditState& state = *State(window);
    const EditBuffer& buffer = state.buffer;
    const Line& line = state.lines[lineIndex];
    const RECT format = FormatRect(window, dc);
    const int offset = x - LineX(window, dc, line, format);
    if (offset <= 0)
        return line.start;
    size_t low = line.start, high = line.end;
    while (low < high) {
        // Rounding up lets middle pass low even when the range is a single byte; the checks below
        // keep it on a boundary above low and no further than high.
        size_t middle = buffer.Snap(low + (high - low + 1) / 2);
        if (middle <= low)
            middle = buffer.Next(low);
        if (middle > high)
            middle = high;
        if (PrefixExtent(window, dc, line, middle) <= offset)
            low = middle;
        else
            high = buffer.Previous(middle) < low ? low : buffer.Previous(middle);
        if (middle == low && middle == high)
            break;
    }
    if (low >= line.end)
        return line.end;
    const size_t next = std::min(buffer.Next(low), line.end);
    const int left = PrefixExtent(window, dc, line, low), right = PrefixExtent(window, dc, line, next);
    // Picks the nearer edge of the character under x. With edges at 8 and 16, offset 13 is 5 from
    // the left and 3 from the right and gives the right one; an exact middle gives the left.
    return offset - left > right - offset ? next : low;
}

size_t PositionFromPoint(HWND window, HDC dc, POINT point)
{
    const EditState& state = *State(window);
    size_t line = 0;
    if (IsMultiLine(window)) {
        const RECT format = FormatRect(window, dc);
        // Integer division rounds toward zero, so a point just above the rectangle would count as
        // row 0. Using -1 selects the line above the top one, if there is one.
        const int row = (point.y - format.top) >= 0 ? (point.y - format.top) / LineHeight(dc) : -1;
        const long target = long(state.firstLine) + row;
        line = size_t(std::clamp<long>(target, 0, long(state.lines.size()) - 1));
    }
    return PositionInLine(window, dc, line, point.x);
}

namespace {

// ---- scrolling ----

int WidestLine(HWND window, HDC dc)
{
    const EditState& state = *State(window);
    int widest = 0;
    for (const Line& line : state.lines)
        widest = std::max(widest, LineWidth(window, dc, line));
    return widest;
}

}  // namespace

void UpdateScrollBars(HWND window)
{
    EditState& state = *State(window);
    if (!(state.verticalBar || state.horizontalBar) || !IsMultiLine(window))
        return;
    MeasureDc measure(window);
    if (state.verticalBar) {
        // With the last index as maximum and the visible count as page, the thumb stops at the
        // same line as LastFirstLine: 100 lines with 20 visible give 99 - 20 + 1 = 80.
        // SIF_DISABLENOSCROLL greys an unneeded bar instead of hiding it.
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL | SIF_DISABLENOSCROLL, 0, int(state.lines.size()) - 1,
                        UINT(VisibleLines(window, measure.dc())), int(state.firstLine), 0};
        SetScrollInfo(window, SB_VERT, &info, TRUE);
    }
    if (state.horizontalBar) {
        const RECT format = FormatRect(window, measure.dc());
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL | SIF_DISABLENOSCROLL, 0, WidestLine(window, measure.dc()),
                        UINT(std::max<LONG>(1, format.right - format.left)), state.scrollX, 0};
        SetScrollInfo(window, SB_HORZ, &info, TRUE);
    }
}

// The top line at which the last line sits at the bottom; 0 when everything fits.
size_t LastFirstLine(HWND window, HDC dc)
{
    const EditState& state = *State(window);
    const size_t visible = size_t(VisibleLines(window, dc));
    return state.lines.size() > visible ? state.lines.size() - visible : 0;
}

// Scrolls so that the caret shows; true when anything moved.
bool ScrollCaretIntoView(HWND window)
{
    EditState& state = *State(window);
    MeasureDc measure(window);
    HDC dc = measure.dc();
    const size_t oldFirst = state.firstLine;
    const int oldX = state.scrollX;
    if (IsMultiLine(window)) {
        // Moves by as few lines as possible: a caret above the view becomes the top line, one
        // below it the bottom line.
        const size_t line = LineOf(state, state.buffer.Caret());
        const size_t visible = size_t(VisibleLines(window, dc));
        if (line < state.firstLine)
            state.firstLine = line;
        else if (line >= state.firstLine + visible)
            state.firstLine = line - visible + 1;
    }
    // Wrapped text has no horizontal scrolling.
    if (!Wraps(window)) {
        const RECT format = FormatRect(window, dc);
        const int width = format.right - format.left;
        const Line& line = state.lines[LineOf(state, state.buffer.Caret())];
        const int caretX = PrefixExtent(window, dc, line, state.buffer.Caret());
        // Jumps a quarter of the width further than needed, so that typing at an edge does not
        // scroll on each character. With width 200 and scrollX 0, a caret at 250 gives 250 - 200 +
        // 50 + 1 = 101 and shows at 149.
        if (caretX < state.scrollX)
            state.scrollX = std::max(0, caretX - width / 4);
        else if (caretX >= state.scrollX + width)
            state.scrollX = caretX - width + width / 4 + 1;
        // LineX subtracts scrollX from aligned lines too, so a leftover offset would push a line
        // that fits out of its place.
        if ((StyleOf(window) & (ES_CENTER | ES_RIGHT)) && LineWidth(window, dc, line) <= width)
            state.scrollX = 0;
    }
    return state.firstLine != oldFirst || state.scrollX != oldX;
}

void PlaceCaret(HWND window)
{
    // The caret is shared by the windows of a thread, so moving it without the focus would
    // displace another window's caret.
    if (GetFocus() != window)
        return;
    MeasureDc measure(window);
    const POINT point = PositionPoint(window, measure.dc(), State(window)->buffer.Caret());
    SetCaretPos(point.x, point.y);
}

void Refresh(HWND window)
{
    // No background erase is requested, because Draw fills the whole client area itself.
    InvalidateRect(window, nullptr, FALSE);
    PlaceCaret(window);
}

bool ScrollToLine(HWND window, long line)
{
    EditState& state = *State(window);
    MeasureDc measure(window);
    // The line is signed so that callers can pass a target before the first line or past the end;
    // both are clamped here.
    const size_t target = size_t(std::clamp<long>(line, 0, long(LastFirstLine(window, measure.dc()))));
    if (target == state.firstLine)
        return false;
    state.firstLine = target;
    UpdateScrollBars(window);
    Refresh(window);
    return true;
}

bool ScrollToX(HWND window, int x)
{
    EditState& state = *State(window);
    MeasureDc measure(window);
    const RECT format = FormatRect(window, measure.dc());
    // The range depends on the widest line of the whole text, not just of the visible ones, so
    // each call measures them all.
    const int widest = WidestLine(window, measure.dc());
    const int target = std::clamp(x, 0, std::max(0, widest - int(format.right - format.left)));
    if (target == state.scrollX)
        return false;
    state.scrollX = target;
    UpdateScrollBars(window);
    Refresh(window);
    return true;
}

// WM_VSCROLL from the bar, from EM_SCROLL or from any other sender (lParam 0 or not).
LRESULT OnVScroll(HWND window, int code)
{
    if (!IsMultiLine(window))
        return 0;
    EditState& state = *State(window);
    long target = long(state.firstLine);
    int visible;
    {
        MeasureDc measure(window);
        visible = VisibleLines(window, measure.dc());
    }
    switch (code) {
    case SB_LINEUP: --target; break;
    case SB_LINEDOWN: ++target; break;
    case SB_PAGEUP: target -= visible; break;
    case SB_PAGEDOWN: target += visible; break;
    case SB_TOP: target = 0; break;
    case SB_BOTTOM: target = long(state.lines.size()); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        // Asks the bar for its position because the one packed into the scroll message has just 16
        // bits.
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_TRACKPOS | SIF_POS, 0, 0, 0, 0, 0};
        GetScrollInfo(window, SB_VERT, &info);
        target = code == SB_THUMBTRACK ? info.nTrackPos : info.nPos;
        break;
    }
    default: return 0;
    }
    const long before = long(state.firstLine);
    // When the notification returns false the function leaves at once, without reading the
    // window's state again.
    if (ScrollToLine(window, target) && !NotifyUnlessMasked(window, EN_VSCROLL))
        return 0;
    return long(State(window)->firstLine) - before;
}

void OnHScroll(HWND window, int code)
{
    EditState& state = *State(window);
    int step, page;
    {
        MeasureDc measure(window);
        step = AverageCharWidth(measure.dc());
        const RECT format = FormatRect(window, measure.dc());
        page = std::max<int>(1, format.right - format.left);
    }
    int target = state.scrollX;
    switch (code) {
    case SB_LINELEFT: target -= step; break;
    case SB_LINERIGHT: target += step; break;
    case SB_PAGELEFT: target -= page; break;
    case SB_PAGERIGHT: target += page; break;
    case SB_LEFT: target = 0; break;
    // Just a value far to the right, which ScrollToX cuts down to the real end.
    case SB_RIGHT: target = 0x3FFFFFFF; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_TRACKPOS | SIF_POS, 0, 0, 0, 0, 0};
        GetScrollInfo(window, SB_HORZ, &info);
        target = code == SB_THUMBTRACK ? info.nTrackPos : info.nPos;
        break;
    }
    default: return;
    }
    if (ScrollToX(window, target))
        NotifyUnlessMasked(window, EN_HSCROLL);
}

// A notification held back by a rich edit's event mask returns true, so callers carry on as after
// a delivered one. Codes without a mask bit here go to the parent in either mode.
bool NotifyUnlessMasked(HWND window, int code)
{
    const EditState* state = State(window);
    if (state && state->rich.on) {
        const DWORD needed = code == EN_CHANGE                         ? ENM_CHANGE
                             : code == EN_UPDATE                       ? ENM_UPDATE
                             : code == EN_HSCROLL || code == EN_VSCROLL ? ENM_SCROLL
                                                                       : 0u;
        if (needed && !(state->rich.eventMask & needed))
            return true;
    }
    return NotifyParent(window, code);
}

namespace {

// ---- painting ----

struct Palette {
    // Borrowed from the system, the rich edit or the parent; painting does not delete it.
    HBRUSH background;
    COLORREF text;
    COLORREF back;
};

// Sets the colours in the DC as well as returning them. DrawLine needs the copy to restore normal
// text after a highlighted part.
Palette AskColours(HWND window, HDC dc)
{
    if (const EditState* state = State(window); state && state->rich.on) {
        // A rich edit keeps its own colours and asks no one.
        const COLORREF back = state->rich.background == 0xFF000000u ? GetSysColor(COLOR_WINDOW) : state->rich.background;
        const COLORREF text = !IsWindowEnabled(window)            ? GetSysColor(COLOR_GRAYTEXT)
                              : state->rich.text == 0xFF000000u ? GetSysColor(COLOR_WINDOWTEXT)
                                                                : state->rich.text;
        SetTextColor(dc, text);
        SetBkColor(dc, back);
        HBRUSH brush = state->rich.brush ? state->rich.brush : GetSysColorBrush(COLOR_WINDOW);
        return Palette{brush, text, back};
    }
    const bool greyed = IsReadOnly(window) || !IsWindowEnabled(window);
    // Defaults go into the DC before the parent is asked, so they hold if it sets none. Read-only
    // text keeps the normal colour on the grey background; a disabled window also greys its text.
    SetTextColor(dc, GetSysColor(IsWindowEnabled(window) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    SetBkColor(dc, GetSysColor(greyed ? COLOR_BTNFACE : COLOR_WINDOW));
    HBRUSH fallback = GetSysColorBrush(greyed ? COLOR_BTNFACE : COLOR_WINDOW);
    HBRUSH brush = AskParentBrush(window, dc, greyed ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT, fallback);
    // Read back from the DC, since a parent answering the colour message sets its text and
    // background colours there.
    return Palette{brush, GetTextColor(dc), GetBkColor(dc)};
}

// The origin is the left edge of the whole line, not of this segment. Tab stops are counted from
// it, so text after a tab stays put when a selection splits the line.
void DrawSegment(HWND window, HDC dc, int x, int y, int origin, const std::string& shown)
{
    if (shown.empty())
        return;
    if (IsMultiLine(window) && shown.find('\t') != std::string::npos) {
        const std::vector<int> tabs = TabPixels(window, dc);
        TabbedTextOutA(dc, x, y, shown.c_str(), int(shown.size()), int(tabs.size()), tabs.data(), origin);
        return;
    }
    TextOutA(dc, x, y, shown.c_str(), int(shown.size()));
}

void DrawLine(HWND window, HDC dc, size_t index, const RECT& format, const Palette& palette, bool showSelection)
{
    const EditState& state = *State(window);
    const Line& line = state.lines[index];
    const int y = LineY(window, dc, index, format);
    const int x0 = LineX(window, dc, line, format);
    // Clamping to the line makes the selection empty on lines it does not touch.
    const size_t selStart = std::clamp(state.buffer.SelectionStart(), line.start, line.end);
    const size_t selEnd = std::clamp(state.buffer.SelectionEnd(), line.start, line.end);
    const bool selected = showSelection && selStart < selEnd;
    // Three parts: before, inside and after the selection. A line [10, 20) with [13, 16) selected
    // gives 10, 13, 16, 20; without a selection the last two parts are empty and get skipped.
    size_t bounds[] = {line.start, selected ? selStart : line.end, selected ? selEnd : line.end, line.end};
    if (MeasuredInChunks(window, line)) {
        // Only the stretch that shows is drawn: from the chunk before the left edge to the one after the right.
        EnsureWidthMarks(window, dc, line);
        const auto& marks = state.marks;
        const auto markAt = [&](int offset) {
            const auto at = std::upper_bound(marks.widths.begin(), marks.widths.end(), offset);
            return size_t(at - marks.widths.begin());
        };
        // At 7 pixels a character the marks lie 7168 apart. Scrolled by 8000 in a view 300 wide,
        // both edges find mark 2, so bytes 1024 to 2048 are drawn. An edge beyond the last mark is
        // held to it.
        const size_t first = markAt(format.left - x0);
        const size_t last = std::min(markAt(format.right - x0), marks.positions.size() - 1);
        const size_t visibleStart = marks.positions[first > 0 ? first - 1 : 0];
        const size_t visibleEnd = marks.positions[last];
        for (size_t& bound : bounds)
            bound = std::clamp(bound, visibleStart, visibleEnd);
    }
    for (int part = 0; part < 3; ++part) {
        if (bounds[part] >= bounds[part + 1])
            continue;
        const bool highlight = part == 1;
        SetTextColor(dc, highlight ? GetSysColor(COLOR_HIGHLIGHTTEXT) : palette.text);
        SetBkColor(dc, highlight ? GetSysColor(COLOR_HIGHLIGHT) : palette.back);
        // Normal text is drawn transparent so that the background brush shows through; the
        // highlight paints its own background.
        SetBkMode(dc, highlight ? OPAQUE : TRANSPARENT);
        DrawSegment(window, dc, x0 + PrefixExtent(window, dc, line, bounds[part]), y, x0,
                    Shown(window, bounds[part], bounds[part + 1]));
    }
}

void DrawCue(HWND window, HDC dc, const RECT& format)
{
    const EditState& state = *State(window);
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(dc, TRANSPARENT);
    RECT area = format;
    // DT_NOPREFIX shows an ampersand in the cue as it is instead of underlining the next
    // character.
    DrawTextA(dc, state.cue.c_str(), int(state.cue.size()), &area, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

}  // namespace

void Draw(HWND window, HDC dc)
{
    EditState* state = State(window);
    if (!state)
        return;
    SavedDc saved(dc);
    SelectObject(dc, ControlFont(window, state->font));
    const Palette palette = AskColours(window, dc);
    // The parent may have destroyed the window while answering the colour request, and the state
    // pointer must not be used after that.
    if (!IsWindow(window))
        return;
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, palette.background);
    const RECT format = FormatRect(window, dc);
    // The clip keeps text out of the margins, yet leaves room for one full line when the rectangle
    // is lower than the font.
    IntersectClipRect(dc, format.left, format.top, format.right, std::max(format.bottom, format.top + LineHeight(dc)));
    const bool focused = GetFocus() == window;
    if (state->buffer.Size() == 0 && !state->cue.empty() && (!focused || state->cueWhenFocused)) {
        DrawCue(window, dc, format);
        return;
    }
    const bool showSelection = focused || (StyleOf(window) & ES_NOHIDESEL);
    const size_t first = IsMultiLine(window) ? state->firstLine : 0;
    // One line more than fits whole, for the partly visible one at the bottom.
    const size_t last = std::min(state->lines.size(), first + size_t(VisibleLines(window, dc)) + 1);
    for (size_t line = first; line < last; ++line)
        DrawLine(window, dc, line, format, palette, showSelection);
}

// The caret is hidden while drawing so that its blinking does not leave marks in the new pixels.
// Hiding is counted, so the focus is tested once and the same answer decides on showing it again.
void PaintEdit(HWND window, HDC dc)
{
    const bool ownCaret = GetFocus() == window;
    if (ownCaret)
        HideCaret(window);
    Draw(window, dc);
    if (ownCaret && IsWindow(window))
        ShowCaret(window);
}

}  // namespace marlevo::controls::edit
