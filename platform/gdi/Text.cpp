// Fonts and text output: CreateFont, metrics and extents, TextOut and ExtTextOut.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "platform/gdi/Composite.h"
#include "platform/gdi/FontObject.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Raster.h"
#include "platform/gdi/RecordingDc.h"
#include "platform/gdi/TextRender.h"
#include "platform/gdi/Bidi.h"
#include "platform/gdi/Scan.h"

using namespace marlevo::gdi;

namespace marlevo::gdi {

std::shared_ptr<RealFont> FontForDc(DeviceContext& dc)
{
    LOGFONTA lf{};
    if (FontObject* font = Lookup<FontObject>(dc.state().font, OBJ_FONT))
        lf = font->logfont;
    else if (FontObject* stock = Lookup<FontObject>(GetStockObject(SYSTEM_FONT), OBJ_FONT))
        lf = stock->logfont;
    if (!dc.isIdentityTransform()) {
        lf.lfHeight = lf.lfHeight < 0 ? -dc.scaleY(-lf.lfHeight) : dc.scaleY(lf.lfHeight);
        lf.lfWidth = dc.scaleX(lf.lfWidth);
    }
    // Outside the advanced graphics mode the glyphs turn with the baseline.
    if (dc.state().graphicsMode != GM_ADVANCED)
        lf.lfOrientation = lf.lfEscapement;
    if (dc.worldTurns()) {
        // Text turns with the world: baseline and glyphs by the angle the transform gives the x axis.
        const XFORM& w = dc.state().world;
        const int turn = int(std::lround(std::atan2(-double(w.eM12), double(w.eM11)) * 1800.0 / M_PI));
        lf.lfEscapement = ((lf.lfEscapement + turn) % 3600 + 3600) % 3600;
        lf.lfOrientation = ((lf.lfOrientation + turn) % 3600 + 3600) % 3600;
    }
    return RealizeFont(lf);
}

namespace {

// Hands each character of 8-bit text to `take(codePoint, sourceIndex)`: UTF-8,
// but symbol faces take bytes as character codes, as their 8-bit code page is
// their own.
template <class Take>
void ForEachAnsiCodePoint(const RealFont& font, const char* text, int length, Take&& take)
{
    if (!font.metrics().symbol) {
        ForEachUtf8CodePoint(text, length, take);
        return;
    }
    for (int i = 0; i < length; ++i)
        take(char32_t(static_cast<unsigned char>(text[i])), i);
}

}  // namespace

CodePoints DecodeAnsi(const RealFont& font, const char* text, int length)
{
    if (!font.metrics().symbol)
        return DecodeUtf8(text, length);
    CodePoints out;
    ForEachAnsiCodePoint(font, text, length, [&out](char32_t codePoint, int at) {
        out.text.push_back(codePoint);
        out.sourceIndex.push_back(at);
    });
    out.sourceIndex.push_back(length);
    return out;
}

namespace {

// The sum of what Advances gives, taken one character at a time: the extent
// of a long text needs neither its code points nor its advances stored.
class AdvanceSum {
public:
    AdvanceSum(DeviceContext& dc, RealFont& font)
        : m_font(font),
          m_extra(dc.scaleX(dc.state().charExtra)),
          m_breakCount(dc.state().justifyCount),
          m_breakExtra(m_breakCount > 0 ? dc.scaleX(dc.state().justifyExtra) : 0)
    {
    }
    void add(char32_t c)
    {
        m_total += m_font.advance(c) + m_extra;
        if (c == U' ')
            ++m_breaks;
    }
    // Each break character gets the even share, the first ones the remainder.
    int total() const
    {
        if (m_breakCount <= 0)
            return m_total;
        return m_total + m_breaks * (m_breakExtra / m_breakCount) +
               std::clamp(m_breakExtra % m_breakCount, 0, m_breaks);
    }

private:
    RealFont& m_font;
    int m_extra;
    int m_breakCount;
    int m_breakExtra;
    int m_total = 0;
    int m_breaks = 0;
};

int AnsiAdvance(DeviceContext& dc, RealFont& font, const char* text, int length)
{
    AdvanceSum sum(dc, font);
    ForEachAnsiCodePoint(font, text, length, [&sum](char32_t c, int) { sum.add(c); });
    return sum.total();
}

}  // namespace

std::vector<int> Advances(DeviceContext& dc, RealFont& font, const std::u32string& text)
{
    std::vector<int> out(text.size());
    const int extra = dc.scaleX(dc.state().charExtra);
    for (size_t i = 0; i < text.size(); ++i)
        out[i] = font.advance(text[i]) + extra;
    const int count = dc.state().justifyCount;
    if (count > 0) {
        const int total = dc.scaleX(dc.state().justifyExtra);
        int seen = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] != U' ')
                continue;
            // The remainder goes to the first break characters.
            out[i] += total / count + (seen < total % count ? 1 : 0);
            ++seen;
        }
    }
    return out;
}

int Sum(const std::vector<int>& values)
{
    int total = 0;
    for (int v : values)
        total += v;
    return total;
}

namespace {
RECT Intersect(const RECT& a, const RECT* b)
{
    if (!b)
        return a;
    return RECT{std::max(a.left, b->left), std::max(a.top, b->top), std::min(a.right, b->right),
                std::min(a.bottom, b->bottom)};
}

void BlendGlyph(DeviceContext& dc, const Glyph& g, int originX, int originY, uint32_t text, const RECT* clip)
{
    Surface* s = dc.surface();
    if (!s || g.width == 0 || g.height == 0)
        return;
    const RECT box = Intersect(RECT{originX, originY, originX + g.width, originY + g.height}, clip);
    const bool plain = s->bitsPerPixel() == 32;
    ForEachClipped(dc, box, [&](const RECT& r) {
        for (int y = r.top; y < r.bottom; ++y) {
            const uint8_t* cov = g.coverage.data() + size_t(y - originY) * size_t(g.width);
            for (int x = r.left; x < r.right; ++x) {
                const uint32_t a = cov[x - originX];
                if (a == 0)
                    continue;
                const uint32_t d = plain ? s->row32(y)[x] : s->getPixel(x, y);
                uint32_t out = 0;
                for (int shift = 0; shift < 24; shift += 8) {
                    const uint32_t t = (text >> shift) & 0xFF, dv = (d >> shift) & 0xFF;
                    out |= Div255(t * a + dv * (255 - a)) << shift;
                }
                if (plain)
                    s->row32(y)[x] = out;
                else
                    s->setPixel(x, y, out);
            }
        }
    });
}
}  // namespace

POINT TextFrame::at(double along, double down) const
{
    return POINT{LONG(std::lround(originX + along * alongX + down * downX)),
                 LONG(std::lround(originY + along * alongY + down * downY))};
}

TextFrame MakeTextFrame(const RealFont& font, POINT reference, int along, int down)
{
    TextFrame f;
    if (font.escapement() % 3600 != 0) {
        const double angle = font.escapement() * M_PI / 1800.0;
        // Whole quarter turns stay exact, so vertical text lands on whole pixels.
        f.alongX = std::round(std::cos(angle) * 1e12) / 1e12;
        f.alongY = -std::round(std::sin(angle) * 1e12) / 1e12;
        f.downX = -f.alongY;
        f.downY = f.alongX;
    }
    f.originX = reference.x - along * f.alongX - down * f.downX;
    f.originY = reference.y - along * f.alongY - down * f.downY;
    return f;
}

namespace {
// Keeps a printer DC's run for the page's text. A run any part of whose
// character cells can be seen is kept whole, so a text cut by its box still
// reads in full; a run clipped away entirely is not on the page.
void KeepPageText(DeviceContext& dc, RealFont& font, const std::u32string& text, const std::vector<int>& advances,
                  const TextFrame& frame, const RECT* clip)
{
    std::vector<PageTextRun>& kept = dc.pageTexts();
    const FontMetrics& m = font.metrics();
    if (text.empty() || m.symbol || kept.size() >= kMaxPageTextRuns)
        return;
    PageTextRun run;
    run.text = text;
    int along = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        run.alongs.push_back(along);
        along += advances[i];
    }
    const POINT corners[] = {frame.at(0, -m.ascent), frame.at(along, -m.ascent), frame.at(0, m.descent),
                             frame.at(along, m.descent)};
    RECT box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const POINT& p : corners) {
        box = RECT{std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x),
                   std::max(box.bottom, p.y)};
    }
    box.right = std::max(box.right, box.left + 1);
    box.bottom = std::max(box.bottom, box.top + 1);
    box = Intersect(box, clip);
    if (box.right <= box.left || box.bottom <= box.top || !dc.clip().intersectsRect(box))
        return;
    run.originX = frame.originX;
    run.originY = frame.originY;
    run.alongX = frame.alongX;
    run.alongY = frame.alongY;
    run.emPixels = m.height - m.internalLeading;
    run.faceName = font.faceName();
    run.weight = m.weight;
    run.italic = m.italic;
    kept.push_back(std::move(run));
}
}  // namespace

void DrawGlyphRun(DeviceContext& dc, RealFont& font, const std::u32string& text, const std::vector<int>& advances,
                  const TextFrame& frame, const RECT* clip)
{
    const uint32_t color = ResolveColor(dc, dc.state().textColor);
    int along = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const POINT pen = frame.at(along, 0);
        const auto glyph = font.glyph(text[i]);
        BlendGlyph(dc, *glyph, pen.x + glyph->left, pen.y + glyph->top, color, clip);
        along += advances[i];
    }
    if (dc.keepsPageTexts())
        KeepPageText(dc, font, text, advances, frame, clip);
}

void FillTextBox(DeviceContext& dc, const TextFrame& frame, int along0, int along1, int down0, int down1,
                 uint32_t pixel, const RECT* clip)
{
    if (along1 <= along0 || down1 <= down0)
        return;
    const PaintSource ink = PaintSource::solid(pixel);
    const POINT a = frame.at(along0, down0), b = frame.at(along1, down1);
    if (frame.upright()) {
        FillRectRop3(dc, Intersect(RECT{a.x, a.y, b.x, b.y}, clip), ink, 0xF0);
        return;
    }
    const POINT c = frame.at(along1, down0), d = frame.at(along0, down1);
    Region area = PolygonArea({{PointF{double(a.x), double(a.y)}, PointF{double(c.x), double(c.y)},
                                PointF{double(b.x), double(b.y)}, PointF{double(d.x), double(d.y)}}},
                              false);
    if (clip)
        area.intersectRect(*clip);
    FillRegionRop2(dc, area, ink, R2_COPYPEN);
}

void FillBackground(DeviceContext& dc, const RECT& rect, const RECT* clip)
{
    FillRectRop3(dc, Intersect(rect, clip), PaintSource::solid(ResolveColor(dc, dc.state().bkColor)), 0xF0);
}

void FillRunBackground(DeviceContext& dc, RealFont& font, const TextFrame& frame, int width, const RECT* clip)
{
    const FontMetrics& m = font.metrics();
    FillTextBox(dc, frame, 0, width, -m.ascent, m.descent, ResolveColor(dc, dc.state().bkColor), clip);
}

void DrawTextDecorations(DeviceContext& dc, RealFont& font, const TextFrame& frame, int width, const RECT* clip)
{
    const FontMetrics& m = font.metrics();
    const uint32_t ink = ResolveColor(dc, dc.state().textColor);
    if (m.underline) {
        const int top = m.underlinePosition - m.underlineThickness / 2;
        FillTextBox(dc, frame, 0, width, top, top + m.underlineThickness, ink, clip);
    }
    if (m.strikeOut) {
        const int top = -m.strikeOutPosition;
        FillTextBox(dc, frame, 0, width, top, top + m.underlineThickness, ink, clip);
    }
}

int ToLogicalX(const DeviceContext& dc, int v)
{
    const DcState& s = dc.state();
    if (s.mapMode == MM_TEXT || s.viewportExt.cx == 0)
        return v;
    return int(std::lround(double(v) * std::abs(s.windowExt.cx) / std::abs(s.viewportExt.cx)));
}

int ToLogicalY(const DeviceContext& dc, int v)
{
    const DcState& s = dc.state();
    if (s.mapMode == MM_TEXT || s.viewportExt.cy == 0)
        return v;
    return int(std::lround(double(v) * std::abs(s.windowExt.cy) / std::abs(s.viewportExt.cy)));
}

}  // namespace marlevo::gdi

namespace {

constexpr int kMaxMeasuredLength = 1 << 20;

HFONT RegisterFont(const LOGFONTA& lf)
{
    auto font = std::make_unique<FontObject>();
    font->logfont = lf;
    font->logfont.lfFaceName[LF_FACESIZE - 1] = 0;
    return static_cast<HFONT>(Register(std::move(font)));
}

LOGFONTA Narrow(const LOGFONTW& w)
{
    LOGFONTA a{};
    std::memcpy(&a, &w, offsetof(LOGFONTW, lfFaceName));
    const CodePoints face = DecodeUtf16(w.lfFaceName, Utf16Length(w.lfFaceName, -1) < LF_FACESIZE ? -1 : LF_FACESIZE);
    std::string utf8 = EncodeUtf8(face.text);
    if (utf8.size() > LF_FACESIZE - 1)
        utf8.resize(LF_FACESIZE - 1);
    std::memcpy(a.lfFaceName, utf8.data(), utf8.size());
    return a;
}

template <class TM>
void FillMetrics(const DeviceContext& dc, const RealFont& font, TM& tm)
{
    const FontMetrics& m = font.metrics();
    tm.tmHeight = ToLogicalY(dc, m.height);
    tm.tmAscent = ToLogicalY(dc, m.ascent);
    tm.tmDescent = ToLogicalY(dc, m.descent);
    tm.tmInternalLeading = ToLogicalY(dc, m.internalLeading);
    tm.tmExternalLeading = ToLogicalY(dc, m.externalLeading);
    tm.tmAveCharWidth = ToLogicalX(dc, m.aveCharWidth);
    tm.tmMaxCharWidth = ToLogicalX(dc, m.maxCharWidth);
    tm.tmWeight = m.weight;
    tm.tmOverhang = 0;
    tm.tmDigitizedAspectX = dc.dpi();
    tm.tmDigitizedAspectY = dc.dpi();
    tm.tmFirstChar = 0x1E;
    tm.tmLastChar = sizeof(tm.tmLastChar) == 1 ? 0xFF : 0xFFFC;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = m.italic ? 0xFF : 0;
    tm.tmUnderlined = m.underline ? 0xFF : 0;
    tm.tmStruckOut = m.strikeOut ? 0xFF : 0;
    // The pitch bit is set for variable-pitch fonts: its documented, inverted meaning.
    tm.tmPitchAndFamily = BYTE(m.family | TMPF_VECTOR | TMPF_TRUETYPE | (m.fixedPitch ? 0 : TMPF_FIXED_PITCH));
    tm.tmCharSet = m.charSet;
}

BOOL TextExtent(HDC hdc, const CodePoints* wide, const char* narrow, int length, LPSIZE size)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc || !size || length < 0 || length > kMaxMeasuredLength)
        return FALSE;
    auto font = FontForDc(*dc);
    const int advance = wide ? Sum(Advances(*dc, *font, wide->text)) : AnsiAdvance(*dc, *font, narrow, length);
    size->cx = ToLogicalX(*dc, advance);
    size->cy = ToLogicalY(*dc, font->metrics().height);
    return TRUE;
}

BOOL TextExtentEx(HDC hdc, const CodePoints* wide, const char* narrow, int length, int maxExtent, LPINT fit,
                  LPINT dx, LPSIZE size)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc || length < 0 || length > kMaxMeasuredLength)
        return FALSE;
    auto font = FontForDc(*dc);
    const CodePoints text = wide ? *wide : DecodeAnsi(*font, narrow, length);
    const std::vector<int> advances = Advances(*dc, *font, text.text);
    int total = 0, fitted = 0;
    // Extents are reported per source unit: a multi-byte character gives its extent to each of its bytes.
    for (size_t i = 0; i < advances.size(); ++i) {
        total += advances[i];
        const int logical = ToLogicalX(*dc, total);
        if (fit && maxExtent >= 0 && logical <= maxExtent)
            fitted = text.sourceIndex[i + 1];
        if (dx)
            for (int k = text.sourceIndex[i]; k < text.sourceIndex[i + 1]; ++k)
                dx[k] = logical;
    }
    if (fit)
        *fit = fitted;
    if (size) {
        size->cx = ToLogicalX(*dc, total);
        size->cy = ToLogicalY(*dc, font->metrics().height);
    }
    return TRUE;
}

// The rectangle of ExtTextOut under a turning world transform is the turned
// one: filled as a polygon, and clipping through the DC's clip region, which
// the caller gets back by restoring the returned level (0: nothing to restore).
int TurnedTextRect(DeviceContext& dc, const RECT& r, UINT options)
{
    const POINT corners[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    std::vector<PointF> onSurface, onDevice;
    for (const POINT& c : corners) {
        const POINT s = dc.toSurface(c.x, c.y), d = dc.toDevice(c.x, c.y);
        onSurface.push_back(PointF{double(s.x), double(s.y)});
        onDevice.push_back(PointF{double(d.x), double(d.y)});
    }
    if (options & ETO_OPAQUE)
        FillRegionRop2(dc, PolygonArea({onSurface}, false), PaintSource::solid(ResolveColor(dc, dc.state().bkColor)),
                       R2_COPYPEN);
    if (!(options & ETO_CLIPPED))
        return 0;
    const int level = dc.save();
    if (!level)
        return 0;
    const Region area = PolygonArea({onDevice}, false);
    DcState& st = dc.state();
    if (st.hasClip)
        st.clip.intersect(area);
    else
        st.clip = area;
    st.hasClip = true;
    dc.invalidateClip();
    return level;
}

BOOL ExtTextOutCore(HDC hdc, int x, int y, UINT options, const RECT* lprect, const CodePoints* wide,
                    const char* narrow, UINT count, const INT* lpDx)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc || count > UINT(kMaxMeasuredLength))
        return FALSE;
    auto font = FontForDc(*dc);
    const CodePoints text = wide ? *wide : DecodeAnsi(*font, narrow, int(count));
    RecordScope record(*dc, [&] {
        // Replayed from code points, so that 8-bit text of symbol faces keeps its bytes.
        const std::u16string units = EncodeUtf16(text.text);
        const int sourceUnits = text.sourceIndex.empty() ? 0 : text.sourceIndex.back();
        std::vector<INT> dx;
        if (lpDx) {
            // Per UTF-16 unit of the replayed text: a character's whole advance on its first unit.
            for (size_t i = 0; i < text.text.size(); ++i) {
                int sum = 0;
                for (int k = text.sourceIndex[i]; k < text.sourceIndex[i + 1] && k < sourceUnits; ++k)
                    sum += lpDx[k];
                dx.push_back(sum);
                if (text.text[i] > 0xFFFF)
                    dx.push_back(0);
            }
        }
        const bool hasRect = lprect != nullptr;
        const RECT r = hasRect ? *lprect : RECT{};
        RecordedCall call = DescribeCall(*dc, "ExtTextOut", {x, y, int(options), r.left, r.top, r.right, r.bottom},
                                         EncodeUtf8(text.text));
        return std::pair<RecordedCall, Replay>{
            std::move(call), [=](HDC h, PlaybackObjects&) {
                ExtTextOutW(h, x, y, options, hasRect ? &r : nullptr, reinterpret_cast<LPCWSTR>(units.data()),
                            UINT(units.size()), dx.empty() ? nullptr : dx.data());
            }};
    });
    std::vector<int> advances;
    if (lpDx) {
        // Explicit advances are given per source unit; a character takes those of all its units.
        for (size_t i = 0; i < text.text.size(); ++i) {
            int sum = 0;
            for (int k = text.sourceIndex[i]; k < text.sourceIndex[i + 1]; ++k)
                sum += lpDx[k];
            advances.push_back(dc->scaleX(sum));
        }
    } else {
        advances = Advances(*dc, *font, text.text);
    }
    const int width = Sum(advances);
    const FontMetrics& m = font->metrics();
    DcState& st = dc->state();
    const bool updateCp = (st.textAlign & TA_UPDATECP) != 0;
    const POINT reference = updateCp ? st.currentPos : POINT{x, y};
    const POINT p = dc->toSurface(reference.x, reference.y);
    // How far the reference point lies from the pen start, along the baseline and across it.
    int along = 0;
    if (st.layout & LAYOUT_RTL) {
        // A mirrored DC: the logical span [x, x + width) lies to the left of the mirrored point.
        switch (st.textAlign & (TA_LEFT | TA_RIGHT | TA_CENTER)) {
        case TA_RIGHT: along = -1; break;
        case TA_CENTER: along = width - width / 2 - 1; break;
        default: along = width - 1; break;
        }
    } else {
        switch (st.textAlign & (TA_LEFT | TA_RIGHT | TA_CENTER)) {
        case TA_RIGHT: along = width; break;
        case TA_CENTER: along = width / 2; break;
        default: break;
        }
    }
    int down = 0;
    switch (st.textAlign & (TA_TOP | TA_BOTTOM | TA_BASELINE)) {
    case TA_BOTTOM: down = m.descent; break;
    case TA_BASELINE: break;
    default: down = -m.ascent; break;
    }
    const TextFrame frame = MakeTextFrame(*font, p, along, down);
    RECT clipRect{};
    const RECT* clip = nullptr;
    int turnedClipLevel = 0;
    if (lprect && dc->worldTurns()) {
        turnedClipLevel = TurnedTextRect(*dc, *lprect, options);
    } else if (lprect) {
        const POINT a = dc->toSurface(lprect->left, lprect->top), b = dc->toSurface(lprect->right, lprect->bottom);
        clipRect = RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
        if (options & ETO_OPAQUE)
            FillBackground(*dc, clipRect, nullptr);
        if (options & ETO_CLIPPED)
            clip = &clipRect;
    }
    if (st.bkMode == OPAQUE)
        FillRunBackground(*dc, *font, frame, width, clip);
    const bool rtlReading = (options & ETO_RTLREADING) || (st.textAlign & TA_RTLREADING);
    const VisualLine shown = ShownLine(text.text, advances, rtlReading);
    DrawGlyphRun(*dc, *font, shown.text, shown.advances, frame, clip);
    DrawTextDecorations(*dc, *font, frame, width, clip);
    if (turnedClipLevel)
        dc->restore(turnedClipLevel);
    if (updateCp) {
        // The current position moves along the baseline by the run's length.
        int move = 0;
        switch (st.textAlign & (TA_LEFT | TA_RIGHT | TA_CENTER)) {
        case TA_RIGHT: move = -width; break;
        case TA_CENTER: break;
        default: move = width; break;
        }
        st.currentPos.x += ToLogicalX(*dc, int(std::lround(move * frame.alongX)));
        st.currentPos.y += ToLogicalY(*dc, int(std::lround(move * frame.alongY)));
    }
    return TRUE;
}

template <class Char>
BOOL CharWidths(HDC hdc, UINT first, UINT last, LPINT buffer)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc || !buffer || last < first || last - first > UINT(kMaxMeasuredLength))
        return FALSE;
    auto font = FontForDc(*dc);
    for (UINT c = first; c <= last; ++c)
        buffer[c - first] = ToLogicalX(*dc, font->advance(char32_t(c)));
    return TRUE;
}

BOOL AbcWidths(HDC hdc, UINT first, UINT last, LPABC abc)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc || !abc || last < first || last - first > UINT(kMaxMeasuredLength))
        return FALSE;
    auto font = FontForDc(*dc);
    for (UINT c = first; c <= last; ++c) {
        const auto g = font->glyph(char32_t(c));
        ABC& out = abc[c - first];
        out.abcA = ToLogicalX(*dc, g->inkLeft);
        out.abcB = UINT(ToLogicalX(*dc, g->inkWidth));
        out.abcC = ToLogicalX(*dc, g->advance - g->inkLeft - g->inkWidth);
    }
    return TRUE;
}

}  // namespace

HFONT CreateFontIndirectA(const LOGFONTA* lplf)
{
    return lplf ? RegisterFont(*lplf) : nullptr;
}

HFONT CreateFontIndirectW(const LOGFONTW* lplf)
{
    return lplf ? RegisterFont(Narrow(*lplf)) : nullptr;
}

HFONT CreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight, DWORD bItalic,
                  DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet, DWORD iOutPrecision, DWORD iClipPrecision,
                  DWORD iQuality, DWORD iPitchAndFamily, LPCSTR pszFaceName)
{
    LOGFONTA lf{};
    lf.lfHeight = cHeight;
    lf.lfWidth = cWidth;
    lf.lfEscapement = cEscapement;
    lf.lfOrientation = cOrientation;
    lf.lfWeight = cWeight;
    lf.lfItalic = BYTE(bItalic != 0);
    lf.lfUnderline = BYTE(bUnderline != 0);
    lf.lfStrikeOut = BYTE(bStrikeOut != 0);
    lf.lfCharSet = BYTE(iCharSet);
    lf.lfOutPrecision = BYTE(iOutPrecision);
    lf.lfClipPrecision = BYTE(iClipPrecision);
    lf.lfQuality = BYTE(iQuality);
    lf.lfPitchAndFamily = BYTE(iPitchAndFamily);
    if (pszFaceName)
        std::strncpy(lf.lfFaceName, pszFaceName, LF_FACESIZE - 1);
    return RegisterFont(lf);
}

HFONT CreateFontW(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight, DWORD bItalic,
                  DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet, DWORD iOutPrecision, DWORD iClipPrecision,
                  DWORD iQuality, DWORD iPitchAndFamily, LPCWSTR pszFaceName)
{
    const std::string face = pszFaceName ? EncodeUtf8(DecodeUtf16(pszFaceName, Utf16Length(pszFaceName, -1)).text)
                                         : std::string();
    return CreateFontA(cHeight, cWidth, cEscapement, cOrientation, cWeight, bItalic, bUnderline, bStrikeOut, iCharSet,
                       iOutPrecision, iClipPrecision, iQuality, iPitchAndFamily, face.c_str());
}

BOOL GetTextMetricsA(HDC hdc, LPTEXTMETRICA lptm)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc || !lptm)
        return FALSE;
    FillMetrics(*dc, *FontForDc(*dc), *lptm);
    return TRUE;
}

BOOL GetTextMetricsW(HDC hdc, LPTEXTMETRICW lptm)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc || !lptm)
        return FALSE;
    FillMetrics(*dc, *FontForDc(*dc), *lptm);
    return TRUE;
}

int GetTextFaceA(HDC hdc, int c, LPSTR lpName)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc)
        return 0;
    const std::string& face = FontForDc(*dc)->faceName();
    if (!lpName)
        return int(face.size()) + 1;
    if (c <= 0)
        return 0;
    const size_t n = std::min(face.size(), size_t(c - 1));
    std::memcpy(lpName, face.data(), n);
    lpName[n] = 0;
    return int(n) + 1;
}

int GetTextFaceW(HDC hdc, int c, LPWSTR lpName)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc)
        return 0;
    const std::string& face = FontForDc(*dc)->faceName();
    const std::u16string wide = EncodeUtf16(DecodeUtf8(face.data(), int(face.size())).text);
    if (!lpName)
        return int(wide.size()) + 1;
    if (c <= 0)
        return 0;
    const size_t n = std::min(wide.size(), size_t(c - 1));
    std::copy_n(wide.data(), n, lpName);
    lpName[n] = 0;
    return int(n) + 1;
}

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl)
{
    return TextExtent(hdc, nullptr, lpString, lpString ? c : 0, psizl);
}

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, LPSIZE psizl)
{
    const CodePoints text = DecodeUtf16(lpString, lpString ? std::max(c, 0) : 0);
    return TextExtent(hdc, &text, nullptr, 0, psizl);
}

BOOL GetTextExtentExPointA(HDC hdc, LPCSTR lpszString, int cchString, int nMaxExtent, LPINT lpnFit, LPINT lpnDx,
                           LPSIZE lpSize)
{
    return TextExtentEx(hdc, nullptr, lpszString, lpszString ? cchString : 0, nMaxExtent, lpnFit, lpnDx, lpSize);
}

BOOL GetTextExtentExPointW(HDC hdc, LPCWSTR lpszString, int cchString, int nMaxExtent, LPINT lpnFit, LPINT lpnDx,
                           LPSIZE lpSize)
{
    const CodePoints text = DecodeUtf16(lpszString, lpszString ? std::max(cchString, 0) : 0);
    return TextExtentEx(hdc, &text, nullptr, 0, nMaxExtent, lpnFit, lpnDx, lpSize);
}

BOOL GetCharWidth32A(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer)
{
    return CharWidths<char>(hdc, iFirst, iLast, lpBuffer);
}

BOOL GetCharWidth32W(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer)
{
    return CharWidths<WCHAR>(hdc, iFirst, iLast, lpBuffer);
}

BOOL GetCharABCWidthsA(HDC hdc, UINT wFirst, UINT wLast, LPABC lpABC)
{
    return AbcWidths(hdc, wFirst, wLast, lpABC);
}

BOOL GetCharABCWidthsW(HDC hdc, UINT wFirst, UINT wLast, LPABC lpABC)
{
    return AbcWidths(hdc, wFirst, wLast, lpABC);
}

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c)
{
    if (c < 0 || (!lpString && c > 0))
        return FALSE;
    return ExtTextOutCore(hdc, x, y, 0, nullptr, nullptr, lpString, UINT(c), nullptr);
}

BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR lpString, int c)
{
    if (c < 0 || (!lpString && c > 0))
        return FALSE;
    const CodePoints text = DecodeUtf16(lpString, c);
    return ExtTextOutCore(hdc, x, y, 0, nullptr, &text, nullptr, 0, nullptr);
}

BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString, UINT c, const INT* lpDx)
{
    return ExtTextOutCore(hdc, x, y, options, lprect, nullptr, lpString ? lpString : "", lpString ? c : 0, lpDx);
}

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCWSTR lpString, UINT c, const INT* lpDx)
{
    const CodePoints text = DecodeUtf16(lpString, lpString ? int(std::min<UINT>(c, UINT(kMaxMeasuredLength))) : 0);
    return ExtTextOutCore(hdc, x, y, options, lprect, &text, nullptr, 0, lpDx);
}

int GetTextCharsetInfo(HDC hdc, FONTSIGNATURE* lpSig, DWORD dwFlags)
{
    (void)dwFlags;  // reserved
    DeviceContext* dc = LookupDc(hdc);
    if (!dc)
        return DEFAULT_CHARSET;
    const FontMetrics& m = FontForDc(*dc)->metrics();
    if (lpSig) {
        std::copy(std::begin(m.unicodeRanges), std::end(m.unicodeRanges), lpSig->fsUsb);
        std::copy(std::begin(m.codePages), std::end(m.codePages), lpSig->fsCsb);
    }
    return m.charSet;
}

int GetTextCharset(HDC hdc)
{
    return GetTextCharsetInfo(hdc, nullptr, 0);
}

int EnumFontFamiliesExA(HDC hdc, LPLOGFONTA lpLogfont, FONTENUMPROCA lpProc, LPARAM lParam, DWORD dwFlags)
{
    DeviceContext* dc = LookupDc(hdc);
    if (!dc || !lpLogfont || !lpProc)
        return 0;
    const std::string wanted(lpLogfont->lfFaceName, strnlen(lpLogfont->lfFaceName, LF_FACESIZE));
    int result = 1;
    for (const FamilyInfo& family : AvailableFamilies()) {
        if (!wanted.empty() && strcasecmp(wanted.c_str(), family.name.c_str()) != 0)
            continue;
        if (lpLogfont->lfCharSet != DEFAULT_CHARSET && lpLogfont->lfCharSet != family.charSet)
            continue;
        ENUMLOGFONTEXA elf{};
        LOGFONTA& lf = elf.elfLogFont;
        lf.lfHeight = -12;
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = family.charSet;
        lf.lfPitchAndFamily = family.pitchAndFamily;
        std::strncpy(lf.lfFaceName, family.name.c_str(), LF_FACESIZE - 1);
        std::strncpy(reinterpret_cast<char*>(elf.elfFullName), family.name.c_str(), LF_FULLFACESIZE - 1);
        std::strncpy(reinterpret_cast<char*>(elf.elfStyle), "Regular", LF_FACESIZE - 1);
        NEWTEXTMETRICEXA ntm{};
        auto font = RealizeFont(lf);
        FillMetrics(*dc, *font, ntm.ntmTm);
        result = lpProc(&elf.elfLogFont, reinterpret_cast<const TEXTMETRICA*>(&ntm), TRUETYPE_FONTTYPE, lParam);
        if (result == 0)
            break;
    }
    return result;
}
