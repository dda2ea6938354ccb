// The drawer's style sheet, its declarations, the style stack and the font
// of the current style.
#include <algorithm>
#include <cstring>

#include "controls/html/HtmlDrawer.h"
#include "controls/html/HtmlSyntax.h"

namespace {

// Turns a small subset of CSS into drawing state in two stages. Loading a sheet only cuts it into
// selectors and raw declaration text; the declarations are parsed anew whenever a style is
// applied, on top of a style that already holds inherited values, so properties not mentioned stay
// as they were. An element's style is bracketed by a push and a pop of m_style under the same
// name. Changes to m_style reach the device context only through the font selection, which must
// therefore follow them.
const char* const kStyleNameStart = ".0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// A tip never needs larger type; markup asking for more would only fill the glyph cache.
constexpr int kMaxFontHeight = 256;

const char kDefaultStyleSheet[] =
    "body {font-size: 10pt; color:black; font-family:Verdana}\r\n"
    "p {font-size: 10pt; color:black; font-family:Verdana; font-weight:bold}\r\n"
    "h1 {font-size: 14pt; color:black; font-family:Verdana; font-weight:bold}\r\n"
    "h2 {font-size: 13pt; color:#ff9900; font-family:Verdana; font-weight:bold}\r\n"
    "h3 {font-size: 12pt; color:#ff9900; font-family:Arial; font-weight:bold}\r\n"
    "h4 {font-size: 10pt; color:black; font-family:Verdana; font-weight:bold}\r\n"
    "h5 {font-size: 9pt; color:#ff9900; font-family:Verdana; font-weight:bold}\r\n"
    "h6 {font-size: 65%; color:#626262; font-family:Verdana; font-weight:normal}\r\n"
    "pre {font-size: 9pt; font-family:\"Courier\"; background-color:#fbedbb}\r\n"
    "code {color:#990000; font-family:Arial}\r\n"
    "a:link {text-decoration:none; color:blue}\r\n"
    "a:hover {text-decoration:underline; color:blue}\r\n"
    "sub {font-size:65%; vertical-align:bottom}\r\n"
    "sup {font-size:65%; vertical-align:top}\r\n"
    "big {font-size:125%}\r\n"
    "small {font-size:75%}\r\n"
    ".cpp-comment {color:green; font-style:italic}\r\n";

}  // namespace

void CHtmlDrawer::SetCssStyles(const char* text)
{
    m_styleSheet.clear();
    if (!text) {
        // The default sheet comes back into this method as non-null text, so the recursion ends
        // after one step. An empty string is not null and leaves the sheet without rules.
        SetDefaultCssStyles();
        return;
    }
    m_styleSheetText = text;
    const std::string sheet = m_styleSheetText;
    size_t pos = 0;
    while (SearchOneOf(sheet, pos, kStyleNameStart)) {
        const size_t selectorEnd = sheet.find_first_of(" {", pos);
        if (selectorEnd == std::string::npos)
            break;
        const std::string selector = sheet.substr(pos, selectorEnd - pos);
        const size_t open = sheet.find('{', selectorEnd);
        const size_t close = open == std::string::npos ? std::string::npos : sheet.find('}', open);
        if (close == std::string::npos)
            break;
        // An empty body stores nothing, so an earlier rule for the same selector stays in force.
        // The scan resumes on the closing brace, which cannot start a name and is stepped over.
        if (close > open + 1)
            SetStyleRule(selector, sheet.substr(open + 1, close - open - 1));
        pos = close;
    }
}

void CHtmlDrawer::SetDefaultCssStyles()
{
    SetCssStyles(kDefaultStyleSheet);
}

void CHtmlDrawer::SetStyleRule(const std::string& selector, const std::string& declarations)
{
    // A later rule replaces an earlier one for the same selector as a whole; the two are not
    // merged.
    m_styleSheet[html::AsciiLower(selector)] = declarations;
}

// Null means that the sheet has no such rule. The result points into m_styleSheet and must not be
// kept across SetCssStyles, which clears it.
const std::string* CHtmlDrawer::GetStyleRule(const std::string& selector) const
{
    const auto found = m_styleSheet.find(html::AsciiLower(selector));
    return found == m_styleSheet.end() ? nullptr : &found->second;
}

void CHtmlDrawer::ApplyNamedStyle(const std::string& selector, CHtmlStyle& style) const
{
    if (const std::string* rule = GetStyleRule(selector))
        ApplyStyleDeclarations(*rule, style);
}

// Expects pos just behind the property name and leaves it behind the value. In "font-size: 10pt;
// color:black" pos comes in as 9, the colon and the blank are passed, and "10pt" is returned with
// pos 15 on the semicolon.
std::string CHtmlDrawer::GetStyleValue(const std::string& declarations, size_t& pos, const char* delimiters) const
{
    if (SkipChars(declarations, pos, " ") != ':')
        return std::string();
    ++pos;
    const std::string skip = std::string(" ") + delimiters;
    const char next = SkipChars(declarations, pos, skip.c_str());
    if (next == 0)
        return std::string();
    // Inside quotes the delimiters are plain text. Without a closing quote the value is empty and
    // pos goes to the end, which stops the caller's scan.
    if (next == '"') {
        const size_t close = declarations.find('"', pos + 1);
        if (close == std::string::npos) {
            pos = declarations.size();
            return std::string();
        }
        std::string value = declarations.substr(pos + 1, close - pos - 1);
        pos = close + 1;
        return value;
    }
    const size_t end = std::min(declarations.find_first_of(delimiters, pos), declarations.size());
    std::string value = declarations.substr(pos, end - pos);
    pos = end;
    return value;
}

// Works through the words in order, on top of the inherited flags: "underline overline" sets both,
// "none" clears all three, and an empty value counts as none. Unknown words change nothing.
void CHtmlDrawer::ParseTextDecoration(const std::string& raw, CHtmlStyle& style) const
{
    const std::string value = raw.empty() ? "none" : raw;
    size_t pos = 0;
    while (SearchOneOf(value, pos, kStyleNameStart)) {
        const size_t end = std::min(value.find_first_of(" ,", pos), value.size());
        const std::string word = value.substr(pos, end - pos);
        pos = end;
        if (word == "none")
            style.underline = style.strikeOut = style.overline = 0;
        else if (word == "underline")
            style.underline = 1;
        else if (word == "line-through")
            style.strikeOut = 1;
        else if (word == "overline")
            style.overline = 1;
    }
}

// Returns the code kept in borderStyle, where 0 means no border and 6 is the one DrawHtmlTable
// gives a three-pixel frame on each side. An unknown word keeps the current style, but an empty
// value removes it.
int CHtmlDrawer::ParseBorderStyle(const std::string& value, int current) const
{
    if (value.empty() || value == "none")
        return 0;
    if (value == "solid")
        return 1;
    if (value == "dashed")
        return 2;
    if (value == "dotted")
        return 3;
    if (value == "double")
        return 6;
    return current;
}

void CHtmlDrawer::ApplyStyleDeclarations(const std::string& text, CHtmlStyle& style) const
{
    const std::string declarations = html::AsciiLower(text);
    size_t pos = 0;
    while (SearchOneOf(declarations, pos, kStyleNameStart)) {
        const size_t nameEnd = declarations.find_first_of(" :", pos);
        if (nameEnd == std::string::npos)
            break;
        const std::string property = declarations.substr(pos, nameEnd - pos);
        pos = nameEnd;
        const std::string value = GetStyleValue(declarations, pos, ";");
        if (property == "font-size") {
            style.fontSize = ParseLength(value, style.fontSize, 1);
        } else if (property == "font-family") {
            if (!value.empty())
                style.faceName = value;
        } else if (property == "font-style") {
            if (value.empty() || value == "normal")
                style.italic = 0;
            else if (value == "italic" || value == "oblique")
                style.italic = 1;
        } else if (property == "font-weight") {
            // The words map to fixed weights, so "bolder" is 900 whatever was inherited. Other
            // text is read as a number, which SelectStyleFont clamps to 0 to 1000.
            if (value.empty() || value == "normal")
                style.weight = 400;
            else if (value == "bold")
                style.weight = 700;
            else if (value == "bolder")
                style.weight = 900;
            else if (value == "lighter")
                style.weight = 100;
            else
                style.weight = html::LeadingInt(value);
        } else if (property == "text-align") {
            style.hAlign = html::HorizontalAlign(value, style.hAlign);
        } else if (property == "text-transform") {
            if (value.empty() || value == "none")
                style.textTransform = 0;
            else if (value == "uppercase")
                style.textTransform = 1;
            else if (value == "lowercase")
                style.textTransform = 2;
            else if (value == "capitalize")
                style.textTransform = 3;
        } else if (property == "color") {
            style.textColor = m_enabled ? ParseColor(value, style.textColor) : m_disabledColor;
        } else if (property == "background-color") {
            if (value.empty() || value == "transparent" || !m_enabled) {
                style.bkMode = TRANSPARENT;
            } else {
                style.bkMode = OPAQUE;
                style.bkColor = ParseColor(value, style.bkColor);
            }
        } else if (property == "text-decoration") {
            ParseTextDecoration(value, style);
        } else if (property == "vertical-align") {
            style.vAlign = html::VerticalAlign(value, style.vAlign);
        } else if (property == "border-color") {
            style.borderLight = style.borderDark = m_enabled ? ParseColor(value, style.borderLight) : m_disabledColor;
        } else if (property == "border-width" || property == "size") {
            // Thin and thick scale the width in force, rounded to the nearest pixel: 4 becomes 3
            // or 5, while 1 stays 1 both ways.
            if (value == "thin")
                style.borderWidth = MulDiv(75, style.borderWidth, 100);
            else if (value == "thick")
                style.borderWidth = MulDiv(125, style.borderWidth, 100);
            else if (value != "medium")
                style.borderWidth = ParseLength(value, style.borderWidth, 0);
            // No width removes the style, and a width without a style becomes solid. The
            // border-style branch works the other way round and gives a style without a width one
            // pixel.
            if (style.borderWidth == 0)
                style.borderStyle = 0;
            else if (style.borderStyle == 0)
                style.borderStyle = 1;
        } else if (property == "border-style") {
            style.borderStyle = ParseBorderStyle(value, style.borderStyle);
            if (style.borderStyle != 0 && style.borderWidth == 0)
                style.borderWidth = 1;
        } else if (property == "margin") {
            style.cellInset = ParseLength(value, style.cellInset, 0);
        } else if (property == "padding") {
            style.cellSpacing = ParseLength(value, style.cellSpacing, 0);
        }
    }
}

// Pushing saves a copy of m_style, so its name must be set before the call. Popping restores the
// top entry only if that name matches; otherwise nothing changes but the name, which a pop clears
// either way. The result tells the caller whether a style came back and the font must be selected
// again.
int CHtmlDrawer::PushOrPopStyle(int pop)
{
    if (!pop) {
        m_stack.push_back(m_style);
        return 1;
    }
    int result = 0;
    if (!m_stack.empty() && m_stack.back().name == m_style.name) {
        m_style = m_stack.back();
        m_stack.pop_back();
        result = 1;
    }
    m_style.name.clear();
    return result;
}

void CHtmlDrawer::SelectStyleFont()
{
    // GDI does not delete a font that is still selected, so the previous one goes back into the
    // device context first.
    if (m_font) {
        SelectObject(m_dc, m_previousFont);
        DeleteObject(m_font);
        m_font = nullptr;
    }
    // Both signs are legal in GDI, negative for character height and positive for cell height, so
    // the limit is applied on both sides.
    m_logFont.lfHeight = std::clamp(m_style.fontSize, -kMaxFontHeight, kMaxFontHeight);
    m_logFont.lfWeight = std::clamp(m_style.weight, 0, 1000);
    m_logFont.lfItalic = BYTE(m_style.italic != 0);
    m_logFont.lfUnderline = BYTE(m_style.underline != 0);
    m_logFont.lfStrikeOut = BYTE(m_style.strikeOut != 0);
    // Clearing the whole field and copying at most one byte less than its size keeps the name
    // null-terminated.
    std::memset(m_logFont.lfFaceName, 0, sizeof(m_logFont.lfFaceName));
    const size_t faceLength = html::Utf8Prefix(m_style.faceName, sizeof(m_logFont.lfFaceName) - 1);
    std::memcpy(m_logFont.lfFaceName, m_style.faceName.data(), faceLength);
    m_font = CreateFontIndirectA(&m_logFont);
    if (m_font)
        m_previousFont = SelectObject(m_dc, m_font);
    // The metrics must be read after the selection. If no font could be created, they describe the
    // font that was left selected.
    GetTextMetricsA(m_dc, &m_metrics);
    SetBkMode(m_dc, m_style.bkMode);
    SetTextColor(m_dc, m_style.textColor);
    SetBkColor(m_dc, m_style.bkColor);
}
