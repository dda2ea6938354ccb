/*
 * Turns the text of SVG attributes into numbers, colours, brushes, stroke styles, matrices and
 * gradient stops. Decimal numbers go through SvgParseNumber, mostly by way of SvgParseLength,
 * which applies the unit. Lists are first cut into tokens, by SvgSplitNumbers where numbers may
 * touch and by SvgSplitTokens for transforms; SvgReadNumberToken then walks the tokens with an
 * index that it shares with its caller. SvgParsePaint handles keywords and references itself and
 * leaves other text to SvgParseColor, which tries hexadecimal, functional, named and system
 * colours in that order. Nothing is kept between calls except constant lookup tables.
 */
#include "toolkit/graphics/svg/SvgValues.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/graphics/svg/KTSVGBrush.h"

const char kSvgWhitespace[] = " \t\n\r";

namespace {

constexpr double kSvgPixelsPerInch = 96.0;
// Font-relative units use these fixed sizes; the font size of the element plays no part, so "2em"
// is 32.
constexpr double kSvgFontUnit = 16.0;    // "em" and "pc"
constexpr double kSvgXHeightUnit = 7.0;  // "ex"
constexpr double kSvgByte = 255.0;
constexpr double kSvgPercent = 100.0;
// Marks a coordinate of a centre that was not given. It is stored and compared unchanged, so
// testing with != is exact.
constexpr double kSvgNoCentre = -DBL_MAX;

bool SvgIsSpace(char c)
{
    // strchr also finds the terminating zero of the set, so without the second test a NUL
    // character would count as whitespace.
    return std::strchr(kSvgWhitespace, c) != nullptr && c != '\0';
}

bool SvgIsLetter(char c)
{
    // isalpha is undefined for negative values, which a plain char can hold for bytes above 127;
    // the cast keeps the argument in range.
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

CString SvgTrimmed(const CString& text)
{
    CString trimmed = text;
    trimmed.Trim(kSvgWhitespace);
    return trimmed;
}

std::string SvgLowered(const CString& text)
{
    std::string lowered(static_cast<LPCSTR>(text));
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

// Expects the unit in lower case. A unit missing from the table gives 1, so any two trailing
// characters can be passed, even digits: "12pt" is 12 x 96 / 72 = 16, while "100" looks up "00"
// and stays 100.
double SvgUnitFactor(const std::string& unit)
{
    static const std::map<std::string, double> kFactors = {
        {"cm", kSvgPixelsPerInch / 2.54}, {"mm", kSvgPixelsPerInch / 25.4}, {"em", kSvgFontUnit},
        {"ex", kSvgXHeightUnit},          {"in", kSvgPixelsPerInch},        {"pc", kSvgFontUnit},
        {"pt", kSvgPixelsPerInch / 72.0},
    };
    const auto found = kFactors.find(unit);
    return found != kFactors.end() ? found->second : 1.0;
}

// Upper-case digits give -1; SvgParseColor lowers the text before it gets here.
int SvgHexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Two-digit hexadecimal bytes read in order; reading stops at the first
// pair that does not begin with a digit, and the bytes not read stay 0.
std::vector<int> SvgHexBytes(const std::string& digits, std::size_t count)
{
    std::vector<int> bytes(count, 0);
    std::size_t at = 0;
    for (std::size_t i = 0; i < count; ++i) {
        int value = 0;
        int read = 0;
        // The position does not move past a bad character, so it ends the current pair and then
        // stops the next one: "1g2233" gives 1, 0, 0.
        while (read < 2 && at < digits.size() && SvgHexDigit(digits[at]) >= 0) {
            value = value * 16 + SvgHexDigit(digits[at++]);
            ++read;
        }
        if (read == 0) break;
        bytes[i] = value;
    }
    return bytes;
}

CKTColor SvgHexColor(std::string digits)
{
    // The short forms repeat each digit: "f80" becomes "ff8800", that is 255, 136, 0.
    if (digits.size() == 3 || digits.size() == 4) {
        std::string doubled;
        for (char c : digits) doubled += std::string(2, c);
        digits = doubled;
    }
    // A wrong digit count gives opaque black, not the empty colour, so SvgParseColor still returns
    // a colour for it.
    if (digits.size() != 6 && digits.size() != 8) return CKTColor(0, 0, 0, 1.0);
    const std::vector<int> bytes = SvgHexBytes(digits, digits.size() / 2);
    // A fourth byte exists just for eight digits, or four before doubling: "00000080" has alpha
    // 128 / 255, about 0.5.
    const double alpha = bytes.size() == 4 ? bytes[3] / kSvgByte : 1.0;
    return CKTColor(bytes[0] / kSvgByte, bytes[1] / kSvgByte, bytes[2] / kSvgByte, alpha);
}

// With withAlpha set, tokens must hold at least four entries; SvgFunctionalColor checks the count
// before calling.
double SvgAlphaComponent(const std::vector<CString>& tokens, bool withAlpha)
{
    if (!withAlpha) return 1.0;
    const double alpha = SvgParseLength(tokens[3], 1.0);
    // clamp would pass NaN through, so NaN is caught first and counts as opaque.
    return std::isnan(alpha) ? 1.0 : std::clamp(alpha, 0.0, 1.0);
}

// rgb(), rgba(), hsl() and hsla(); FALSE when the text is none of them or
// the component count does not match the name.
BOOL SvgFunctionalColor(const std::string& text, CKTColor& color)
{
    if (text.size() < 4) return FALSE;
    std::string name = text.substr(0, 3);
    if (text.size() > 4 && (text.compare(0, 4, "rgba") == 0 || text.compare(0, 4, "hsla") == 0))
        name = text.substr(0, 4);
    const bool rgb = name == "rgb" || name == "rgba";
    const bool hsl = name == "hsl" || name == "hsla";
    if (!rgb && !hsl) return FALSE;
    std::vector<CString> tokens;
    const CString rest(text.substr(name.size()).c_str());
    // The length of the name doubles as the component count: "rgb" and "hsl" need three tokens,
    // "rgba" and "hsla" four. Letters become tokens of their own, so stray words break the count
    // too. Every FALSE is returned before color is written.
    if (SvgSplitNumbers(rest, ",()", tokens) != static_cast<INT_PTR>(name.size())) return FALSE;
    const double alpha = SvgAlphaComponent(tokens, name.size() == 4);
    if (rgb) {
        color = CKTColor(SvgParseColorComponent(tokens[0]) / kSvgByte, SvgParseColorComponent(tokens[1]) / kSvgByte,
                         SvgParseColorComponent(tokens[2]) / kSvgByte, alpha);
        return TRUE;
    }
    double hue = SvgParseLength(tokens[0], 0.0);
    double saturation = SvgParseLength(tokens[1], 0.0);
    double lightness = SvgParseLength(tokens[2], 0.0);
    if (hue < 1.0) hue *= 100.0;
    // Numbers above 1 are taken as percentages, as the percent sign itself does not scale: "50%"
    // reads as 50 and becomes 0.5, while "0.5" is kept.
    if (saturation > 1.0) saturation *= 0.01;
    if (lightness > 1.0) lightness *= 0.01;
    // Outside these ranges the colour means nothing; the conversion gets numbers it can use.
    hue = std::isfinite(hue) ? std::fmod(hue, 360.0) : 0.0;
    // fmod keeps the sign of its first operand, so a remainder of -120 is moved to 240.
    if (hue < 0) hue += 360.0;
    saturation = std::isnan(saturation) ? 0.0 : std::clamp(saturation, 0.0, 1.0);
    lightness = std::isnan(lightness) ? 0.0 : std::clamp(lightness, 0.0, 1.0);
    // The conversion takes lightness before saturation, the reverse of their order in the text.
    // Its result has whole bytes per channel, so the colour is rounded to 1/255 steps.
    const COLORREF value = CKTDrawManager::HlsDegreesToRgb(hue, lightness, saturation);
    color = CKTColor(GetRValue(value) / kSvgByte, GetGValue(value) / kSvgByte, GetBValue(value) / kSvgByte, alpha);
    return TRUE;
}

// Maps upper-case names to the indices GetSysColor takes. Several names share an index, such as
// BUTTONFACE and THREEDFACE. The map is built on the first call, and the reference stays valid
// afterwards.
const std::map<std::string, int>& SvgSystemColorIndices()
{
    static const std::map<std::string, int> kIndices = {
        {"ACTIVEBORDER", 10},    {"ACTIVECAPTION", 2},       {"APPWORKSPACE", 12},       {"BACKGROUND", 1},
        {"BUTTONFACE", 15},      {"BUTTONHIGHLIGHT", 20},    {"BUTTONSHADOW", 16},       {"BUTTONTEXT", 18},
        {"CAPTIONTEXT", 9},      {"GRAYTEXT", 17},           {"HIGHLIGHT", 13},          {"HIGHLIGHTTEXT", 14},
        {"INACTIVEBORDER", 11},  {"INACTIVECAPTION", 3},     {"INACTIVECAPTIONTEXT", 19}, {"INFOBACKGROUND", 24},
        {"INFOTEXT", 23},        {"MENU", 4},                {"MENUTEXT", 7},            {"SCROLLBAR", 0},
        {"THREEDDARKSHADOW", 21}, {"THREEDFACE", 15},        {"THREEDHIGHLIGHT", 20},    {"THREEDLIGHTSHADOW", 22},
        {"THREEDSHADOW", 16},    {"WINDOW", 5},              {"WINDOWTEXT", 8},
    };
    return kIndices;
}

BOOL SvgSystemColor(std::string text, CKTColor& color)
{
    // SvgParseColor passes lower-case text, while the keys of the table are upper case.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const auto found = SvgSystemColorIndices().find(text);
    if (found == SvgSystemColorIndices().end()) return FALSE;
    // The system colour is read at this moment; a later change of the desktop colours does not
    // reach a colour already parsed.
    color = CKTColor::FromColorRef(GetSysColor(found->second), 1.0);
    return TRUE;
}

// Ends the token being collected. Empty ones are dropped, so repeated separators as in "1,,2"
// produce no empty tokens.
void SvgFlushToken(std::string& current, std::vector<CString>& tokens)
{
    if (current.empty()) return;
    tokens.emplace_back(current.c_str(), static_cast<int>(current.size()));
    current.clear();
}

// The numbers after a transform name, at most max of them.
std::vector<double> SvgTransformArguments(const std::vector<CString>& tokens, INT_PTR& index, std::size_t max)
{
    // The count is tested before the read, so a token beyond max is left for the caller. Reading
    // also ends at the next token that starts with a letter, which is the next transform's name.
    std::vector<double> numbers;
    double number = 0.0;
    while (numbers.size() < max && SvgReadNumberToken(tokens, index, number, FALSE)) numbers.push_back(number);
    return numbers;
}

// Appends one named transform whose arguments start at index; FALSE when
// nothing was appended.
BOOL SvgAppendTransform(const CString& name, const std::vector<CString>& tokens, INT_PTR& index,
                        int rotationCentreMode, std::vector<CKTTransformMatrix>& transforms)
{
    constexpr std::size_t kMatrixValues = 6;
    const CKTPoint noCentre(kSvgNoCentre, kSvgNoCentre, 0.0);
    CKTTransformMatrix matrix;
    // Each matrix starts out marked as having no centre, the state SvgTransformHasCentre tests
    // for.
    matrix.SetCentre(noCentre);
    if (name == "translate") {
        const std::vector<double> a = SvgTransformArguments(tokens, index, 2);
        if (a.empty()) return FALSE;
        matrix.SetTranslation(a[0], a.size() > 1 ? a[1] : 0.0);
    } else if (name == "scale") {
        const std::vector<double> a = SvgTransformArguments(tokens, index, 2);
        if (a.empty()) return FALSE;
        matrix.SetScale(a[0], a.size() > 1 ? a[1] : 0.0);
    } else if (name == "rotate") {
        const std::vector<double> a = SvgTransformArguments(tokens, index, 3);
        if (a.empty()) return FALSE;
        // In mode 0 a missing coordinate is the origin's 0. In other modes it keeps the marker,
        // and SvgTransformHasCentre needs both coordinates, so "rotate(45 10)" then counts as
        // having no centre.
        const double missing = rotationCentreMode == 0 ? 0.0 : kSvgNoCentre;
        matrix.SetRotation(a[0], a.size() > 1 ? a[1] : missing, a.size() > 2 ? a[2] : missing);
    } else if (name == "skewX" || name == "skewY") {
        const std::vector<double> a = SvgTransformArguments(tokens, index, 1);
        if (a.empty()) return FALSE;
        if (name == "skewX") matrix.SetSkewX(a[0]);
        else matrix.SetSkewY(a[0]);
    } else if (name == "matrix") {
        // Every number is consumed; a matrix needs its six values and keeps only those.
        const std::vector<double> a = SvgTransformArguments(tokens, index, static_cast<std::size_t>(-1));
        if (a.size() < kMatrixValues) return FALSE;
        for (std::size_t i = 0; i < kMatrixValues; ++i) matrix.AppendValue(a[i]);
    } else {
        return FALSE;
    }
    transforms.push_back(matrix);
    return TRUE;
}

}  // namespace

double SvgParseNumber(const CString& text, double defaultValue)
{
    // Text made of whitespace alone counts as empty and gets the default.
    if (SvgTrimmed(text).IsEmpty()) return defaultValue;
    const double value = CKTGlobalUtils::ParseTypedNumber(text, nullptr, defaultValue, ".,");
    // Single precision, as far as single precision reaches.
    if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) return value;
    return static_cast<double>(static_cast<float>(value));
}

double SvgParseLength(const CString& text, double defaultValue)
{
    const double number = SvgParseNumber(text, defaultValue);
    // A unit takes two characters and needs a digit before it, so shorter text has none. This also
    // returns the default for empty text unscaled.
    if (text.GetLength() < 3) return number;
    return number * SvgUnitFactor(SvgLowered(text.Right(2)));
}

double SvgParseOpacity(const CString& text)
{
    const CString trimmed = SvgTrimmed(text);
    if (trimmed.IsEmpty() || trimmed == "inherit") return -1.0;
    // The result is not limited to 0..1: "1.5" comes back as 1.5.
    return SvgParseLength(trimmed, -1.0);
}

// The fraction is cut off before and after scaling: "50%" is 50 x 255 / 100 = 127.5 and gives 127,
// and "12.9" gives 12.
int SvgParseColorComponent(const CString& text)
{
    const double number = SvgParseNumber(text, 0.0);
    // The percentage's integer part times 2.55, computed as / 100 x 255 so that 100 % is exactly 255.
    double value = text.Find('%') >= 0 ? std::trunc(std::trunc(number) * kSvgByte / kSvgPercent) : std::trunc(number);
    // Written as a negated comparison because every comparison with NaN is false; the cast to int
    // below needs a real number in range.
    if (!(value >= 0.0)) value = 0.0;  // NaN as well
    return static_cast<int>(std::min(value, kSvgByte));
}

CKTColor SvgParseColor(const CString& text)
{
    // The prefixes, hexadecimal digits and names tested below are compared in lower case, so the
    // whole text is lowered once here.
    const std::string value = SvgLowered(SvgTrimmed(text));
    if (value.empty() || value == "none") return CKTColor();
    if (value[0] == '#') return SvgHexColor(value.substr(1));
    CKTColor color;
    if (SvgFunctionalColor(value, color)) return color;
    // The colour is rebuilt with alpha 1, so a named colour is opaque whatever alpha the lookup
    // set.
    if (CKTColor::FromName(value.c_str(), color)) return CKTColor(color.r, color.g, color.b, 1.0);
    if (SvgSystemColor(value, color)) return color;
    return CKTColor();
}

CString SvgResolveUrlReference(const CString& text)
{
    static constexpr struct {
        const char* opening;
        char closing;
    } kForms[] = {{"url(#", ')'}, {"url('#", '\''}};
    // The unquoted form is searched first, anywhere in the text. For "url(#a) red" the id starts
    // at 5 and ends before the bracket at 6, giving "a". Without the closing character the rest of
    // the text is the id.
    for (const auto& form : kForms) {
        const int at = text.Find(form.opening);
        if (at < 0) continue;
        const int first = at + static_cast<int>(std::strlen(form.opening));
        const int end = text.Find(form.closing, first);
        return text.Mid(first, (end < 0 ? text.GetLength() : end) - first);
    }
    return CString();
}

namespace {

// A paint replaces the one held: a colour read after "none" or after a
// reference draws that colour.
void SvgResetPaint(CKTSVGBrush& brush)
{
    // The cast assigns the base part alone, so members that CKTSVGBrush adds are untouched and the
    // three that describe the paint must be cleared one by one.
    static_cast<CKTBrush&>(brush) = CKTBrush();
    brush.m_none = 0;
    brush.m_currentColor = 0;
    brush.m_paintReference.Empty();
}

// "url(#id) fallback": what is painted when the reference finds no paint
// server, "none" or a colour, kept in the brush beside the reference.
void SvgReadPaintFallback(const CString& value, CKTSVGBrush& brush)
{
    const int close = value.Find(')');
    // A fallback is looked for just in text that begins with the reference, after its first
    // closing bracket: "url(#a) red" leaves "red".
    if (value.Left(4) != "url(" || close < 0) return;
    const CString fallback = SvgTrimmed(value.Mid(close + 1));
    if (fallback.IsEmpty()) return;
    if (fallback == "none") {
        brush.m_none = 1;
        return;
    }
    const CKTColor color = SvgParseColor(fallback);
    // An unreadable fallback leaves the brush with the reference alone.
    if (!color.IsEmpty()) brush.SetColor(color, 1.0);
}

}  // namespace

BOOL SvgParsePaint(const CString& text, CKTSVGBrush& brush)
{
    brush.Destroy(TRUE);
    const CString value = SvgTrimmed(text);
    if (value.IsEmpty() || value == "inherit") return TRUE;
    const CString reference = SvgResolveUrlReference(value);
    // References must be caught here, since SvgParseColor knows nothing of them and a fallback
    // would be lost.
    if (value == "none" || value == "currentColor" || value == "transparent" || !reference.IsEmpty()) {
        SvgResetPaint(brush);
        if (value == "none") brush.m_none = 1;
        else if (value == "currentColor") brush.m_currentColor = 1;
        else if (value == "transparent") brush.SetColor(CKTColor(0, 0, 0, 1.0), 0.0);
        else {
            brush.m_paintReference = reference;
            SvgReadPaintFallback(value, brush);
        }
        return TRUE;
    }
    const CKTColor color = SvgParseColor(value);
    // Unreadable text returns before SvgResetPaint runs, so the flags and the reference are not
    // cleared for it.
    if (color.IsEmpty()) return TRUE;
    SvgResetPaint(brush);
    brush.SetColor(color, 1.0);
    return TRUE;
}

BOOL SvgParseLineCap(const CString& text, CKTStrokeStyle& style)
{
    const CString value = SvgTrimmed(text);
    if (!value.IsEmpty()) {
        // An unknown keyword selects 0, the same as "butt", whereas empty text leaves the caps
        // alone. One value serves both line ends and the dashes.
        const int cap = value == "round" ? 2 : value == "square" ? 1 : 0;
        style.SetStartCap(cap);
        style.SetEndCap(cap);
        style.SetDashCap(cap);
    }
    // The whole style is compared, so a setting made by an earlier call can also make this TRUE.
    return style.IsEqual(CKTStrokeStyle()) ? FALSE : TRUE;
}

BOOL SvgParseLineJoin(const CString& text, CKTStrokeStyle& style)
{
    const CString value = SvgTrimmed(text);
    if (!value.IsEmpty()) {
        // Unknown keywords select 0, the same as "miter"; empty text leaves the join as it was.
        const int join = value == "round" ? 2 : value == "bevel" ? 1 : value == "miter-clip" ? 3 : 0;
        style.SetLineJoin(join);
    }
    return style.IsEqual(CKTStrokeStyle()) ? FALSE : TRUE;
}

BOOL SvgParseDashArray(const CString& text, CKTStrokeStyle& style)
{
    const CString value = SvgTrimmed(text);
    if (value.IsEmpty()) return TRUE;
    std::vector<CString> tokens;
    SvgSplitNumbers(value, ",", tokens);
    std::vector<float> dashes;
    INT_PTR index = 0;
    double number = 0.0;
    while (SvgReadNumberToken(tokens, index, number, TRUE)) dashes.push_back(static_cast<float>(number));
    // Reading stopped at the first token that is not a number, so "none", split into single
    // letters, sets an empty dash list.
    style.SetCustomDashes(dashes);
    return TRUE;
}

BOOL SvgParseDashOffset(const CString& text, CKTStrokeStyle& style)
{
    const CString value = SvgTrimmed(text);
    if (!value.IsEmpty()) style.SetDashOffset(static_cast<float>(SvgParseLength(value, 0.0)));
    return TRUE;
}

// Collects characters in current and cuts where a new number must begin: before a minus sign, at a
// second point and around letters. "1.5.5-3" gives "1.5", ".5" and "-3". Earlier contents of
// tokens are discarded.
INT_PTR SvgSplitNumbers(const CString& text, LPCSTR separators, std::vector<CString>& tokens)
{
    tokens.clear();
    std::string current;
    bool afterExponent = false;
    const LPCSTR chars = text;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = chars[i];
        // The flag holds for one character, so just a minus directly after "e" belongs to the
        // exponent: "1e-5" stays whole, while "1e5-2" splits into "1e5" and "-2".
        const bool wasExponent = afterExponent;
        afterExponent = false;
        if (SvgIsSpace(c) || (c != '\0' && std::strchr(separators, c) != nullptr)) {
            // "e" must be tested before the other letters, or an exponent would be torn off its
            // number.
            SvgFlushToken(current, tokens);
        } else if (c == 'e' || c == 'E') {
            current += c;
            afterExponent = true;
        } else if (SvgIsLetter(c)) {
            SvgFlushToken(current, tokens);
            tokens.emplace_back(c, 1);
        } else if (c == '-') {
            if (!wasExponent) SvgFlushToken(current, tokens);
            current += c;
        } else if (c == '.') {
            if (current.find('.') != std::string::npos) SvgFlushToken(current, tokens);
            current += c;
        } else {
            current += c;
        }
    }
    SvgFlushToken(current, tokens);
    return static_cast<INT_PTR>(tokens.size());
}

INT_PTR SvgSplitTokens(const CString& text, LPCSTR separators, std::vector<CString>& tokens)
{
    tokens.clear();
    std::string current;
    const LPCSTR chars = text;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = chars[i];
        if (SvgIsSpace(c) || (c != '\0' && std::strchr(separators, c) != nullptr)) SvgFlushToken(current, tokens);
        else current += c;
    }
    SvgFlushToken(current, tokens);
    return static_cast<INT_PTR>(tokens.size());
}

BOOL SvgReadNumberToken(const std::vector<CString>& tokens, INT_PTR& index, double& number, BOOL longToken)
{
    if (index < 0 || index >= static_cast<INT_PTR>(tokens.size())) return FALSE;
    const CString& token = tokens[static_cast<std::size_t>(index)];
    // Tokens from both splitters have at least one character. A single letter is refused in either
    // mode; a longer token starting with a letter passes only with longToken, so transform
    // parsing, which passes FALSE, stops at the next name.
    const bool readable = (longToken && token.GetLength() > 1) || !SvgIsLetter(token[0]);
    if (!readable) return FALSE;
    number = SvgParseLength(token, 0.0);
    ++index;
    return TRUE;
}

void SvgParseTransformList(const CString& text, int rotationCentreMode, std::vector<CKTTransformMatrix>& transforms)
{
    std::vector<CString> tokens;
    SvgSplitTokens(text, ",()", tokens);
    INT_PTR index = 0;
    while (index < static_cast<INT_PTR>(tokens.size())) {
        // The index moves past the name before anything else, so the loop ends for any input.
        // After an unknown name its numbers come up as names, match nothing and are skipped one by
        // one.
        const CString name = tokens[static_cast<std::size_t>(index++)];
        SvgAppendTransform(name, tokens, index, rotationCentreMode, transforms);
    }
}

BOOL SvgTransformHasCentre(const CKTTransformMatrix& matrix)
{
    const CKTPoint& centre = matrix.GetCentre();
    const bool has = centre.x != kSvgNoCentre && centre.y != kSvgNoCentre && std::isfinite(centre.x) &&
                     std::isfinite(centre.y) && !centre.IsNoPoint();
    return has ? TRUE : FALSE;
}

namespace {

// Where the value of a counting occurrence of name begins (after the
// colon), or -1: an occurrence counts when it starts the block or follows
// whitespace or ";", and only whitespace stands between it and a colon.
int SvgFindDeclarationValue(const CString& block, LPCSTR name)
{
    const int nameLength = static_cast<int>(std::strlen(name));
    if (nameLength == 0) return -1;
    // In "fill-opacity: 1; fill: red" the search for "fill" rejects the match at 0, where "-"
    // follows, and accepts the one at 17, returning 22, just after the colon.
    for (int at = block.Find(name, 0); at >= 0; at = block.Find(name, at + 1)) {
        if (at > 0 && block[at - 1] != ';' && !SvgIsSpace(block[at - 1])) continue;
        int next = at + nameLength;
        while (next < block.GetLength() && SvgIsSpace(block[next])) ++next;
        if (next < block.GetLength() && block[next] == ':') return next + 1;
    }
    return -1;
}

}  // namespace

CString SvgGetDeclarationValue(const CString& block, int valueStart)
{
    // The -1 for a name not found ends here, so SvgFindDeclaration needs no test of its own. A
    // start equal to the length is allowed and gives empty text, as for "fill:".
    if (valueStart < 0 || valueStart > block.GetLength()) return CString();
    int end = block.Find(';', valueStart);
    if (end < 0) end = block.GetLength();
    return SvgTrimmed(block.Mid(valueStart, end - valueStart));
}

CString SvgFindDeclaration(const CString& block, LPCSTR name)
{
    return SvgGetDeclarationValue(block, SvgFindDeclarationValue(block, name));
}

CKTBrushGradientStop SvgParseGradientStop(const CString& style, const CString& colorAttribute,
                                          const CString& opacityAttribute, const CString& offsetAttribute)
{
    CString colorText = SvgFindDeclaration(style, "stop-color");
    CString opacityText = SvgFindDeclaration(style, "stop-opacity");
    // A declaration with an empty value counts as missing, so the attribute is used for it as
    // well.
    if (colorText.IsEmpty()) colorText = colorAttribute;
    if (opacityText.IsEmpty()) opacityText = opacityAttribute;
    const double opacity = std::clamp(SvgParseLength(opacityText, 1.0), 0.0, 1.0);
    const COLORREF rgb = SvgParseColor(colorText).ToColorRef();
    CKTBrushGradientStop stop;
    stop.color = CKTColor(GetRValue(rgb) / kSvgByte, GetGValue(rgb) / kSvgByte, GetBValue(rgb) / kSvgByte, opacity);
    double offset = SvgParseLength(offsetAttribute, 0.0);
    // The percent sign is not a unit to SvgParseLength: "50%" reads as 50 and is scaled to 0.5
    // here.
    if (offsetAttribute.Find('%') >= 0) offset *= 0.01;
    stop.position = std::isnan(offset) ? 0.0 : std::clamp(offset, 0.0, 1.0);
    return stop;
}
