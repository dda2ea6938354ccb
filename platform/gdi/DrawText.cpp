// DrawText and DrawTextEx: the line layout of GDI text in a rectangle:
// single or several lines, word breaks, tab expansion, the three ellipsis
// styles, & prefixes, alignment, clipping and the returned height.
#include <algorithm>
#include <cstring>

#include "platform/gdi/Bidi.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Raster.h"
#include "platform/gdi/RecordingDc.h"
#include "platform/gdi/TextRender.h"

using namespace marlevo::gdi;

namespace {
// Longer texts are refused by DrawTextCore, which returns 0 without drawing.
constexpr int kMaxTextLength = 1 << 20;
constexpr int kMaxLines = 1 << 16;  // wrapping stops adding lines here; the rest stays undrawn
// Three full stops rather than the single ellipsis character, so a shortened text can gain three
// characters. The DrawTextEx functions count on this when they size the write-back.
constexpr char32_t kEllipsis[] = U"...";

// A character of the laid-out text with its place in the caller's string. The place survives
// prefix removal, wrapping and shortening, which is how the underlined character is found again
// when a line is drawn.
struct Char {
    char32_t c;
    int source;  // index of the first source unit
};

using Line = std::vector<Char>;

// The result of the layout steps: finished lines in drawing order, prefixes already removed.
struct Layout {
    std::vector<Line> lines;
    int underline = -1;  // source index of the prefixed character, -1 for none
};

// Measures lines in surface units, the unit of the wrap limit. It holds references, so the device
// context and the font must outlive it.
class Measurer {
public:
    Measurer(DeviceContext& dc, RealFont& font, int tabWidth, bool expandTabs)
        : m_dc(dc), m_font(font), m_tabWidth(tabWidth), m_expandTabs(expandTabs)
    {
    }

    // Advance of each character of a line, with tabs taken to the next tab stop.
    std::vector<int> advances(const Line& line) const
    {
        // Tabs that are to be expanded are measured as spaces to keep one advance per character;
        // their advances are replaced below.
        std::u32string text;
        text.reserve(line.size());
        for (const Char& ch : line)
            text.push_back(ch.c == U'\t' && m_expandTabs ? U' ' : ch.c);
        std::vector<int> out = Advances(m_dc, m_font, text);
        int x = 0;
        for (size_t i = 0; i < line.size(); ++i) {
            // Tab stops count from the start of the given line. With stops every 48 units, a tab
            // at x = 50 gets (50 / 48 + 1) * 48 - 50 = 46 and ends at 96; one at exactly 48 gets a
            // full 48. With a tab width of 0 the tab keeps the advance of a space, which also
            // avoids a division by zero.
            if (line[i].c == U'\t' && m_expandTabs && m_tabWidth > 0)
                out[i] = (x / m_tabWidth + 1) * m_tabWidth - x;
            x += out[i];
        }
        return out;
    }
    int width(const Line& line) const { return Sum(advances(line)); }

private:
    DeviceContext& m_dc;
    RealFont& m_font;
    int m_tabWidth;
    bool m_expandTabs;
};

// Tells where a line may be wrapped. Line breaks are not included, as SplitParagraphs has taken
// them out before wrapping.
bool IsSpace(char32_t c)
{
    return c == U' ' || c == U'\t';
}

// Strips & prefixes: "&&" is a literal ampersand, "&x" underlines x.
Line StripPrefixes(const CodePoints& text, bool keepPrefixes, int& underline)
{
    Line out;
    out.reserve(text.text.size());
    for (size_t i = 0; i < text.text.size(); ++i) {
        const char32_t c = text.text[i];
        if (!keepPrefixes && c == U'&') {
            // An ampersand at the very end has nothing to mark and is dropped.
            if (i + 1 < text.text.size()) {
                ++i;
                // A later prefix replaces an earlier one: "&a&b" underlines b.
                if (text.text[i] != U'&')
                    underline = text.sourceIndex[i];
                out.push_back({text.text[i], text.sourceIndex[i]});
            }
            continue;
        }
        out.push_back({c, text.sourceIndex[i]});
    }
    return out;
}

// Cuts the text at CR, LF or CR LF, the pair counting as one break. A break at the end leaves an
// empty last line, so "a" followed by LF takes the height of two lines. In single-line mode the
// break characters stay in the line as ordinary characters.
std::vector<Line> SplitParagraphs(Line text, bool singleLine)
{
    const auto isBreak = [](const Char& ch) { return ch.c == U'\r' || ch.c == U'\n'; };
    if (singleLine || std::none_of(text.begin(), text.end(), isBreak))
        return {std::move(text)};
    // Starting with one empty line keeps out.back() valid from the first character on.
    std::vector<Line> out(1);
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i].c;
        if (!singleLine && (c == U'\r' || c == U'\n')) {
            if (c == U'\r' && i + 1 < text.size() && text[i + 1].c == U'\n')
                ++i;
            out.emplace_back();
            continue;
        }
        out.back().push_back(text[i]);
    }
    return out;
}

Line TrimTrailingSpaces(Line line)
{
    while (!line.empty() && IsSpace(line.back().c))
        line.pop_back();
    return line;
}

// Greedy word wrap: words move to the next line when they do not fit; a word
// wider than the line stays whole unless breakWords (the edit-control rule).
void Wrap(const Line& paragraph, int limit, bool breakWords, const Measurer& measure, std::vector<Line>& out)
{
    // Measured once for the whole paragraph, so wrapping a long text does not measure it again for
    // each line.
    const std::vector<int> adv = measure.advances(paragraph);
    size_t start = 0;
    const size_t n = paragraph.size();
    // An empty paragraph still takes up a line, which keeps blank lines in the text visible.
    if (n == 0) {
        out.emplace_back();
        return;
    }
    while (start < n && int(out.size()) < kMaxLines) {
        int width = 0;
        size_t lastBreak = start;  // position after the last space run that fits
        size_t i = start;
        for (; i < n; ++i) {
            // A space does not end a line even beyond the limit; it is trimmed later. With 10
            // units per character and a limit of 50, "hello world" reaches 60 at the space, sets
            // lastBreak to 6 and stops at the w, giving "hello" and "world".
            if (IsSpace(paragraph[i].c)) {
                width += adv[i];
                lastBreak = i + 1;
                continue;
            }
            // The test on i lets the first character through whatever its width, so each pass uses
            // up at least one character and the loop ends.
            if (width + adv[i] > limit && i > start)
                break;
            width += adv[i];
        }
        size_t end;
        if (i >= n) {
            end = n;
        } else if (lastBreak > start) {
            // The character that did not fit lies inside a word or at its start; going back to
            // lastBreak moves that whole word to the next line.
            end = lastBreak;
        } else if (breakWords) {
            // Cuts the word just before the character that did not fit: twelve characters of 10
            // units with a limit of 50 become pieces of 5, 5 and 2.
            end = std::max(i, start + 1);
        } else {
            // The word runs on to its end; the next line starts after it.
            end = i;
            while (end < n && !IsSpace(paragraph[end].c))
                ++end;
            // The spaces after the long word go with it, so that the next line starts with a word;
            // the trimming below takes them off.
            while (end < n && IsSpace(paragraph[end].c))
                ++end;
        }
        // Trailing spaces are removed so that they do not shift centred or right-aligned lines or
        // widen a calculated rectangle.
        out.push_back(TrimTrailingSpaces(Line(paragraph.begin() + ptrdiff_t(start), paragraph.begin() + ptrdiff_t(end))));
        start = end;
        // Spaces at the start of a wrapped line are dropped, as the break consumed them.
        while (start < n && paragraph[start].c == U' ' && end != n)
            ++start;
    }
}

// Joins head, dots and tail. The dots have no character of their own in the caller's text, so they
// take the source index passed in.
Line WithEllipsis(Line head, const Line& tail, int source)
{
    for (char32_t c : std::u32string(kEllipsis))
        head.push_back({c, source});
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// Removes characters from the end until the rest and the dots fit. With 10 units per character and
// a limit of 60, "abcdefgh" becomes "abc...". When even the dots are too wide they are returned
// alone, so the result can exceed the limit.
Line EndEllipsis(Line line, int limit, const Measurer& measure)
{
    const int source = line.empty() ? 0 : line.back().source;
    while (!line.empty() && measure.width(WithEllipsis(line, {}, source)) > limit)
        line.pop_back();
    return WithEllipsis(TrimTrailingSpaces(line), {}, source);
}

// Like EndEllipsis, but cuts between words. With 10 units per character and a limit of 110, "open
// the file" becomes "open the...". The last word is dropped before the first measurement because
// the caller passes only lines that are too wide. If no whole word fits beside the dots, the
// original line is cut by characters instead.
Line WordEllipsis(Line line, int limit, const Measurer& measure)
{
    const int source = line.empty() ? 0 : line.back().source;
    Line words = line;
    while (!words.empty()) {
        // Drop the last word and the spaces before it.
        while (!words.empty() && !IsSpace(words.back().c))
            words.pop_back();
        words = TrimTrailingSpaces(words);
        if (words.empty())
            break;
        if (measure.width(WithEllipsis(words, {}, source)) <= limit)
            return WithEllipsis(words, {}, source);
    }
    return EndEllipsis(std::move(line), limit, measure);
}

// Keeps the part from the last slash or backslash on and shortens what stands before it. With 10
// units per character and a limit of 140, "C:\data\logs\a.txt" becomes "C:\da...\a.txt". The tail
// is not cut, so a long file name can still exceed the limit; a line without a separator is cut at
// its end.
Line PathEllipsis(const Line& line, int limit, const Measurer& measure)
{
    size_t cut = line.size();
    for (size_t i = line.size(); i-- > 0;) {
        if (line[i].c == U'\\' || line[i].c == U'/') {
            cut = i;
            break;
        }
    }
    if (cut == line.size())
        return EndEllipsis(line, limit, measure);
    const Line tail(line.begin() + ptrdiff_t(cut), line.end());
    Line head(line.begin(), line.begin() + ptrdiff_t(cut));
    const int source = line[cut].source;
    while (!head.empty() && measure.width(WithEllipsis(head, tail, source)) > limit)
        head.pop_back();
    return WithEllipsis(head, tail, source);
}

// The rows of the surface that a line can reach: a long wrapped text in a
// small rectangle lays out every line but puts out only those that show.
struct Band {
    bool any = true;  // a turned font or world: every line is put out
    int top = 0;
    int bottom = 0;
    bool Reaches(int lineTop) const { return any || (lineTop < bottom && lineTop > top); }
};

// A line's ink may stand out of its box by a line's height either way (tall
// accents, a deep descent): only lines further off are left out.
Band VisibleBand(DeviceContext& dc, RealFont& font, const RECT* clip, int lineHeight)
{
    // Starts out as the band that every line reaches, which is the answer whenever rows cannot be
    // compared with line tops.
    Band band;
    if (dc.worldTurns() || !dc.surface())
        return band;
    // The frame is made at the origin merely to ask whether the font's text runs upright; its
    // position plays no part.
    if (MakeTextFrame(font, POINT{0, 0}, 0, -font.metrics().ascent).upright()) {
        RECT area = dc.clip().bounds();
        if (clip)
            area = RECT{area.left, std::max(area.top, clip->top), area.right, std::min(area.bottom, clip->bottom)};
        // Line tops are compared, so the upper margin needs the line's own height as well as the
        // height its ink may hang down. For rows 0 to 100 and a line height of 20, tops between
        // -40 and 120 are drawn: a line at -39 ends at -19 and its ink may reach row 0.
        band = Band{false, int(area.top) - 2 * lineHeight, int(area.bottom) + lineHeight};
    }
    return band;
}

// The caller's options in one value that a recorded call can copy. Margins are in logical units
// and tabChars in average character widths.
struct Request {
    UINT format;
    int tabChars;
    int leftMargin;
    int rightMargin;
};

// Common path of the four entry points. The text comes either decoded in wide or, when that is
// null, as narrow with its length. Layout is finished before anything is drawn, so DT_CALCRECT can
// return after measuring. The optional modified and lengthDrawn carry results back to the
// DrawTextEx functions.
int DrawTextCore(HDC hdc, const CodePoints* wide, const char* narrow, int length, LPRECT rect, Request request,
                 std::u32string* modified, UINT* lengthDrawn)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc || !rect || length < 0 || length > kMaxTextLength)
        return 0;
    RecordScope record(*dc, [&] {
        // The replay owns copies of the text, rectangle and request, since the caller's may be
        // gone when it runs. It goes through the narrow path, hence the conversion to UTF-8.
        const std::string utf8 = wide ? EncodeUtf8(wide->text) : std::string(narrow ? narrow : "", size_t(length));
        const RECT r = *rect;
        const Request req = request;
        RecordedCall call = DescribeCall(*dc, "DrawText", {r.left, r.top, r.right, r.bottom, int(req.format)}, utf8);
        return std::pair<RecordedCall, Replay>{std::move(call), [utf8, r, req](HDC h, PlaybackObjects&) {
                                                   RECT box = r;
                                                   DrawTextCore(h, nullptr, utf8.data(), int(utf8.size()), &box, req,
                                                                nullptr, nullptr);
                                               }};
    });
    UINT format = request.format;
    int tabChars = request.tabChars;
    if (format & DT_TABSTOP) {
        // The high byte of the low word holds the tab size then, not flags.
        tabChars = int((format >> 8) & 0xFF);
        // These bits would otherwise be read as flags such as DT_NOCLIP or DT_CALCRECT. A tab size
        // of 4 sets 0x0400, the value of DT_CALCRECT, and would stop the text from being drawn.
        format &= ~UINT(0xFF00);
    }
    if (tabChars <= 0)
        tabChars = 8;
    auto font = FontForDc(*dc);
    const FontMetrics& m = font->metrics();
    const CodePoints text = wide ? *wide : DecodeAnsi(*font, narrow, length);
    const bool singleLine = (format & DT_SINGLELINE) != 0;
    Layout layout;
    Line stripped = StripPrefixes(text, (format & DT_NOPREFIX) != 0, layout.underline);
    if (format & DT_HIDEPREFIX)
        layout.underline = -1;
    const Measurer measure(*dc, *font, tabChars * m.aveCharWidth, (format & DT_EXPANDTABS) != 0);

    // From here on positions and widths are in surface units; ToLogicalX and ToLogicalY turn the
    // results back for the caller.
    const POINT topLeft = dc->toSurface(rect->left, rect->top), bottomRight = dc->toSurface(rect->right, rect->bottom);
    const int left = topLeft.x + dc->scaleX(request.leftMargin);
    const int right = bottomRight.x - dc->scaleX(request.rightMargin);
    // Margins wider than the rectangle give a limit of 0 instead of a negative one.
    const int limit = std::max(0, right - left);
    const bool wrap = (format & DT_WORDBREAK) && !singleLine;
    for (const Line& paragraph : SplitParagraphs(std::move(stripped), singleLine)) {
        if (wrap)
            Wrap(paragraph, limit, (format & DT_EDITCONTROL) != 0, measure, layout.lines);
        else
            layout.lines.push_back(paragraph);
        // Wrap checks the line limit itself; this check stops paragraphs that are added whole.
        if (int(layout.lines.size()) >= kMaxLines)
            break;
    }
    const UINT ellipsis = format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS);
    bool changed = false;
    if (ellipsis) {
        for (Line& line : layout.lines) {
            if (measure.width(line) <= limit)
                continue;
            // With several ellipsis flags set, the path style wins over the word style, and that
            // over the end style.
            if (format & DT_PATH_ELLIPSIS)
                line = PathEllipsis(line, limit, measure);
            else if (format & DT_WORD_ELLIPSIS)
                line = WordEllipsis(line, limit, measure);
            else
                line = EndEllipsis(line, limit, measure);
            changed = true;
        }
    }
    // Text is handed back only if it was shortened and forms one line; otherwise modified stays
    // empty and the caller's buffer is left alone.
    if (modified && changed && (format & DT_MODIFYSTRING) && layout.lines.size() == 1) {
        modified->clear();
        for (const Char& ch : layout.lines[0])
            modified->push_back(ch.c);
    }

    // The distance from one line top to the next, used for the total height, the vertical position
    // and the drawing loop alike.
    const int lineHeight = m.height + ((format & DT_EXTERNALLEADING) ? m.externalLeading : 0);
    const int total = lineHeight * int(layout.lines.size());
    int y = topLeft.y;
    if (singleLine && (format & DT_VCENTER))
        y = topLeft.y + (bottomRight.y - topLeft.y - lineHeight) / 2;
    else if (singleLine && (format & DT_BOTTOM))
        y = bottomRight.y - lineHeight;
    // Taken from the decoded source text, so ellipses and clipping do not lower the count.
    if (lengthDrawn)
        *lengthDrawn = UINT(text.sourceIndex.back());
    // Only the right and bottom edges are changed. Lines have already been wrapped and shortened,
    // so the widest one is measured as it would be drawn; margins are logical already and are
    // added after the conversion.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& line : layout.lines)
            widest = std::max(widest, measure.width(line));
        rect->right = rect->left + ToLogicalX(*dc, widest) + request.leftMargin + request.rightMargin;
        rect->bottom = rect->top + ToLogicalY(*dc, total);
        return ToLogicalY(*dc, total);
    }
    const RECT clipRect{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    const RECT* clip = (format & DT_NOCLIP) ? nullptr : &clipRect;
    const Band band = VisibleBand(*dc, *font, clip, lineHeight);
    // The step down is part of the loop header, so lines skipped by the band still move y on.
    for (size_t i = 0; i < layout.lines.size(); ++i, y += lineHeight) {
        const Line& line = layout.lines[i];
        if (!band.Reaches(y))
            continue;
        // Measured again because the line may have been wrapped or shortened since, and its tab
        // stops count from its own start.
        const std::vector<int> adv = measure.advances(line);
        const int width = Sum(adv);
        int x = left;
        if (format & DT_CENTER)
            x = left + (limit - width) / 2;
        else if (format & DT_RIGHT)
            x = right - width;
        std::u32string glyphs;
        glyphs.reserve(line.size());
        for (const Char& ch : line)
            glyphs.push_back(ch.c == U'\t' ? U' ' : ch.c);
        // Each line is put out as from its top-left point; a turned font turns it about that point.
        const TextFrame frame = MakeTextFrame(*font, POINT{x, y}, 0, -m.ascent);
        // Puts the characters into display order for right-to-left text. shown.order leads from a
        // shown position back to the index in line, which the underline below needs.
        const VisualLine shown = ShownLine(glyphs, adv, (format & DT_RTLREADING) != 0);
        if (!(format & DT_PREFIXONLY)) {
            // The background goes first, as it would cover the glyphs otherwise.
            if (dc->state().bkMode == OPAQUE)
                FillRunBackground(*dc, *font, frame, width, clip);
            DrawGlyphRun(*dc, *font, shown.text, shown.advances, frame, clip);
            DrawTextDecorations(*dc, *font, frame, width, clip);
        }
        if (layout.underline >= 0) {
            // The prefix character's place in the shown order.
            int at = 0;
            // Walks the line as displayed, adding up advances, until it meets the character whose
            // source index was marked.
            for (size_t v = 0; v < shown.order.size(); ++v) {
                const size_t k = shown.order[v];
                if (line[k].source == layout.underline) {
                    // Centres the stroke on the underline position: position 3 and thickness 2
                    // give rows 2 and 3. The extra character spacing is taken off the width so
                    // that the stroke ends with the character.
                    const int top = m.underlinePosition - m.underlineThickness / 2;
                    FillTextBox(*dc, frame, at, at + adv[k] - dc->scaleX(dc->state().charExtra), top,
                                top + m.underlineThickness, ResolveColor(*dc, dc->state().textColor), clip);
                }
                at += shown.advances[v];
            }
        }
    }
    // The loop has moved y below the line, so this is the distance from the top of the rectangle
    // to the bottom of the text: 28 for a line of 16 centred in 40.
    if (singleLine && (format & (DT_VCENTER | DT_BOTTOM)))
        return ToLogicalY(*dc, y - topLeft.y);
    return ToLogicalY(*dc, total);
}

// Parameters whose cbSize is too small are ignored, leaving tabs of 8 characters and no margins.
Request RequestOf(UINT format, const DRAWTEXTPARAMS* params)
{
    Request r{format, 8, 0, 0};
    if (params && params->cbSize >= sizeof(DRAWTEXTPARAMS)) {
        r.tabChars = params->iTabLength;
        r.leftMargin = params->iLeftMargin;
        r.rightMargin = params->iRightMargin;
    }
    return r;
}
}  // namespace

int DrawTextA(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format)
{
    return DrawTextCore(hdc, nullptr, lpchText, Utf8Length(lpchText, cchText), lprc, RequestOf(format, nullptr), nullptr,
                        nullptr);
}

// Decodes first and passes the code points on, so the narrow arguments stay empty.
int DrawTextW(HDC hdc, LPCWSTR lpchText, int cchText, LPRECT lprc, UINT format)
{
    const CodePoints text = DecodeUtf16(lpchText, Utf16Length(lpchText, cchText));
    return DrawTextCore(hdc, &text, nullptr, 0, lprc, RequestOf(format, nullptr), nullptr, nullptr);
}

int DrawTextExA(HDC hdc, LPSTR lpchText, int cchText, LPRECT lprc, UINT format, LPDRAWTEXTPARAMS lpdtp)
{
    const int length = Utf8Length(lpchText, cchText);
    std::u32string modified;
    UINT drawn = 0;
    const int height = DrawTextCore(hdc, nullptr, lpchText, length, lprc, RequestOf(format, lpdtp), &modified, &drawn);
    // modified is filled only when DT_MODIFYSTRING was given and an ellipsis was put in.
    if (!modified.empty() && lpchText) {
        // The caller's buffer has room for the text and four more characters.
        std::string out = EncodeUtf8(modified);
        const size_t room = size_t(length) + 4;
        if (out.size() > room)
            out.resize(room);
        std::memcpy(lpchText, out.data(), out.size());
        if (out.size() < room)
            lpchText[out.size()] = 0;
    }
    // Also set when the call fails, in which case the count is 0.
    if (lpdtp)
        lpdtp->uiLengthDrawn = drawn;
    return height;
}

int DrawTextExW(HDC hdc, LPWSTR lpchText, int cchText, LPRECT lprc, UINT format, LPDRAWTEXTPARAMS lpdtp)
{
    const int length = Utf16Length(lpchText, cchText);
    const CodePoints text = DecodeUtf16(lpchText, length);
    std::u32string modified;
    UINT drawn = 0;
    const int height = DrawTextCore(hdc, &text, nullptr, 0, lprc, RequestOf(format, lpdtp), &modified, &drawn);
    if (!modified.empty() && lpchText) {
        // Same write-back as in DrawTextExA, with the room counted in UTF-16 units: the old
        // length, three dots and the closing zero.
        std::u16string out = EncodeUtf16(modified);
        const size_t room = size_t(length) + 4;
        if (out.size() > room)
            out.resize(room);
        std::copy(out.begin(), out.end(), lpchText);
        if (out.size() < room)
            lpchText[out.size()] = 0;
    }
    if (lpdtp)
        lpdtp->uiLengthDrawn = drawn;
    return height;
}
