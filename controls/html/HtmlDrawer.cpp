// The drawer's construction, its tables and the markup syntax: text
// preparation, tokens, tags, attributes, colours and lengths.
#include "controls/html/HtmlDrawer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "controls/html/HtmlSyntax.h"

namespace {

// RGB written the CSS way (0xRRGGBB) as a COLORREF.
COLORREF FromCss(uint32_t rgb)
{
    // COLORREF keeps red in its lowest byte, so the channels swap ends: orange 0xFFA500 becomes
    // RGB(255, 165, 0), which is 0x0000A5FF.
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// GetNextAttribute skips forward to one of these characters to find a name, so stray quotes,
// commas or equals signs between attributes are passed over.
const char* const kNameStart = ".0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// The HTML font sizes 1 to 7 in pixels.
const int kFontSizes[] = {8, 10, 12, 14, 18, 24, 36};

}  // namespace

// The tag, entity and colour tables are filled here, before any markup can be parsed. The later
// assignments are defaults that the owner may overwrite through the public fields.
CHtmlDrawer::CHtmlDrawer()
{
    InitTags();
    InitEntities();
    InitColors();
    LoadHandCursor();
    m_convertLineFeeds = 1;
    m_maxWidth = 0;
    // The default darkness of 50 gives MulDiv(255, 50, 100) = 128, a mid grey. The colour is
    // derived once, so changing m_shadowDarkness afterwards leaves m_shadowColor as it is.
    const int grey = MulDiv(255, m_shadowDarkness, 100);
    m_shadowColor = RGB(grey, grey, grey);
    m_tabWidth = 32;
    SetDefaultCssStyles();
    m_enabled = 1;
    m_disabledColor = GetSysColor(COLOR_BTNSHADOW);
}

CHtmlDrawer::~CHtmlDrawer()
{
    // The module is released only when the owner handed it over with m_ownsResourceModule;
    // otherwise its lifetime stays with the owner.
    if (m_ownsResourceModule && m_resourceModule)
        FreeLibrary(m_resourceModule);
    if (m_handCursor)
        DestroyCursor(m_handCursor);
    // GDI does not delete a font that is still selected into a DC, so a drawing pass must have put
    // the previous font back before the drawer goes away.
    if (m_font)
        DeleteObject(m_font);
}

// Names are stored and looked up exactly as spelled, so matching is case-sensitive. Adding a name
// again replaces its entry.
void CHtmlDrawer::AddTag(const std::string& name, int code, const std::string& style)
{
    m_tags[name] = TagEntry{code, style};
}

// Several names may share one code, as "i" and "em" share 2, and then behave alike. The code
// selects the action, for example 17, 18 and 19 in LoadImageBox, and the last argument is what
// GetTagCode hands back as the style name.
void CHtmlDrawer::InitTags()
{
    AddTag("b", 1, "bold");
    AddTag("i", 2, "italic");
    AddTag("em", 2, "italic");
    AddTag("u", 3, "underline");
    AddTag("s", 4, "strikeout");
    AddTag("strike", 4, "strikeout");
    AddTag("font", 5, "font");
    AddTag("hr", 6, "");
    AddTag("br", 7, "");
    AddTag("\n", 7, "");
    AddTag("t", 8, "");
    AddTag("\t", 8, "");
    AddTag("left", 9, "left");
    AddTag("center", 10, "center");
    AddTag("right", 11, "right");
    AddTag("justify", 12, "justify");
    AddTag("baseline", 13, "baseline");
    AddTag("top", 14, "top");
    AddTag("vcenter", 15, "vcenter");
    AddTag("middle", 15, "vcenter");
    AddTag("bottom", 16, "bottom");
    AddTag("bmp", 17, "");
    AddTag("icon", 18, "");
    AddTag("ilst", 19, "");
    AddTag("string", 20, "");
    // These tags share one code and differ only in the style name, which equals the tag name, so
    // adding another such tag takes just a name in this list.
    for (const char* name : {"body", "h1", "h2", "h3", "h4", "h5", "h6", "code", "pre", "big", "small", "sub", "sup"})
        AddTag(name, 21, name);
    AddTag("span", 22, "span");
    AddTag("a", 23, "link");
}

// "&lt;" turns into a doubled "<<" because a single one would open a tag; GetNextToken reads the
// pair back as one literal character. Keys hold the ampersand and the semicolon, so an entity
// without its semicolon stays as written.
void CHtmlDrawer::InitEntities()
{
    // The 8-bit text is UTF-8: the characters outside ASCII are their UTF-8 bytes.
    m_entities = {
        {"&amp;", "&"},           {"&bull;", "\xE2\x80\xA2"}, {"&copy;", "\xC2\xA9"},  {"&euro;", "\xE2\x82\xAC"},
        {"&gt;", ">"},            {"&iquest;", "\xC2\xBF"},   {"&lt;", "<<"},          {"&nbsp;", " "},
        {"&para;", "\xC2\xB6"},   {"&pound;", "\xC2\xA3"},    {"&quot;", "\""},        {"&reg;", "\xC2\xAE"},
        {"&trade;", "\xE2\x84\xA2"},
    };
}

void CHtmlDrawer::AddColor(const std::string& name, COLORREF color)
{
    m_colors[name] = color;
}

void CHtmlDrawer::InitColors()
{
    static const struct {
        const char* name;
        uint32_t rgb;
    } kNamed[] = {
        {"aqua", 0x00FFFF}, {"black", 0x000000}, {"blue", 0x0000FF}, {"brown", 0xA52A2A}, {"cyan", 0x00FFFF},
        {"gold", 0xFFD700}, {"gray", 0x808080}, {"green", 0x008000}, {"magenta", 0xFF00FF}, {"maroon", 0x800000},
        {"navy", 0x000080}, {"olive", 0x808000}, {"orange", 0xFFA500}, {"pink", 0xFFC0CB}, {"purple", 0x800080},
        {"red", 0xFF0000}, {"silver", 0xC0C0C0}, {"snow", 0xFFFAFA}, {"violet", 0xEE82EE}, {"white", 0xFFFFFF},
        {"yellow", 0xFFFF00}, {"aliceblue", 0xF0F8FF}, {"antiquewhite", 0xFAEBD7}, {"aquamarine", 0x7FFFD4},
        {"azure", 0xF0FFFF}, {"beige", 0xF5F5DC}, {"bisque", 0xFFE4C4}, {"blanchedalmond", 0xFFEBCD},
        {"blueviolet", 0x8A2BE2}, {"burlywood", 0xDEB887}, {"cadetblue", 0x5F9EA0}, {"chartreuse", 0x7FFF00},
        {"chocolate", 0xD2691E}, {"coral", 0xFF7F50}, {"cornflowerblue", 0x6495ED}, {"cornsilk", 0xFFF8DC},
        {"crimson", 0xDC143C}, {"darkblue", 0x00008B}, {"darkcyan", 0x008B8B}, {"darkgoldenrod", 0xB8860B},
        {"darkgray", 0xA9A9A9}, {"darkgreen", 0x006400}, {"darkkhaki", 0xBDB76B}, {"darkmagenta", 0x8B008B},
        {"darkolivegreen", 0x556B2F}, {"darkorange", 0xFF8C00}, {"darkorchid", 0x9932CC}, {"darkred", 0x8B0000},
        {"darksalmon", 0xE9967A}, {"darkseagreen", 0x8FBC8F}, {"darkslateblue", 0x483D8B},
        {"darkslategray", 0x2F4F4F}, {"darkturquoise", 0x00CED1}, {"darkviolet", 0x9400D3}, {"deeppink", 0xFF1493},
        {"deepskyblue", 0x00BFFF}, {"dimgray", 0x696969}, {"dodgerblue", 0x1E90FF}, {"firebrick", 0xB22222},
        {"floralwhite", 0xFFFAF0}, {"forestgreen", 0x228B22}, {"fuchsia", 0xFF00FF}, {"gainsboro", 0xDCDCDC},
        {"ghostwhite", 0xF8F8FF}, {"goldenrod", 0xDAA520}, {"greenyellow", 0xADFF2F}, {"honeydew", 0xF0FFF0},
        {"hotpink", 0xFF69B4}, {"indianred", 0xCD5C5C}, {"indigo", 0x4B0082}, {"ivory", 0xFFFFF0},
        {"khaki", 0xF0E68C}, {"lavender", 0xE6E6FA}, {"lavenderblush", 0xFFF0F5}, {"lawngreen", 0x7CFC00},
        {"lemonchiffon", 0xFFFACD}, {"lightblue", 0xADD8E6}, {"lightcoral", 0xF08080}, {"lightcyan", 0xE0FFFF},
        {"lightgoldenrodyellow", 0xFAFAD2}, {"lightgreen", 0x90EE90}, {"lightgrey", 0xD3D3D3},
        {"lightpink", 0xFFB6C1}, {"lightsalmon", 0xFFA07A}, {"lightseagreen", 0x20B2AA},
        {"lightskyblue", 0x87CEFA}, {"lightslategray", 0x778899}, {"lightsteelblue", 0xB0C4DE},
        {"lightyellow", 0xFFFFE0}, {"lime", 0x00FF00}, {"limegreen", 0x32CD32}, {"linen", 0xFAF0E6},
        {"mediumaquamarine", 0x66CDAA}, {"mediumblue", 0x0000CD}, {"mediumorchid", 0xBA55D3},
        {"mediumpurple", 0x9370DB}, {"mediumseagreen", 0x3CB371}, {"mediumslateblue", 0x7B68EE},
        {"mediumspringgreen", 0x00FA9A}, {"mediumturquoise", 0x48D1CC}, {"mediumvioletred", 0xC71585},
        {"midnightblue", 0x191970}, {"mintcream", 0xF5FFFA}, {"mistyrose", 0xFFE4E1}, {"moccasin", 0xFFE4B5},
        {"navajowhite", 0xFFDEAD}, {"oldlace", 0xFDF5E6}, {"olivedrab", 0x6B8E23}, {"orangered", 0xFF4500},
        {"orchid", 0xDA70D6}, {"palegoldenrod", 0xEEE8AA}, {"palegreen", 0x98FB98}, {"paleturquoise", 0xAFEEEE},
        {"palevioletred", 0xDB7093}, {"papayawhip", 0xFFEFD5}, {"peachpuff", 0xFFDAB9}, {"peru", 0xCD853F},
        {"plum", 0xDDA0DD}, {"powderblue", 0xB0E0E6}, {"rosybrown", 0xBC8F8F}, {"royalblue", 0x4169E1},
        {"saddlebrown", 0x8B4513}, {"salmon", 0xFA8072}, {"sandybrown", 0xF4A460}, {"seagreen", 0x2E8B57},
        {"seashell", 0xFFF5EE}, {"sienna", 0xA0522D}, {"skyblue", 0x87CEEB}, {"slateblue", 0x6A5ACD},
        {"slategray", 0x708090}, {"springgreen", 0x00FF7F}, {"steelblue", 0x4682B4}, {"tan", 0xD2B48C},
        {"teal", 0x008080}, {"thistle", 0xD8BFD8}, {"tomato", 0xFF6347}, {"turquoise", 0x40E0D0},
        {"wheat", 0xF5DEB3}, {"whitesmoke", 0xF5F5F5}, {"yellowgreen", 0x9ACD32},
    };
    // The table holds CSS order, so each value passes through FromCss before it is stored.
    for (const auto& named : kNamed)
        AddColor(named.name, FromCss(named.rgb));
    static const struct {
        const char* name;
        int index;
    } kSystem[] = {
        {"activeborder", COLOR_ACTIVEBORDER},
        {"activecaption", COLOR_ACTIVECAPTION},
        {"appworkspace", COLOR_APPWORKSPACE},
        {"background", COLOR_BACKGROUND},
        {"buttonface", COLOR_BTNFACE},
        {"buttonhighlight", COLOR_BTNHIGHLIGHT},
        {"buttonshadow", COLOR_BTNSHADOW},
        {"buttontext", COLOR_BTNTEXT},
        {"captiontext", COLOR_CAPTIONTEXT},
        {"graytext", COLOR_GRAYTEXT},
        {"highlight", COLOR_HIGHLIGHT},
        {"highlighttext", COLOR_HIGHLIGHTTEXT},
        {"inactiveborder", COLOR_INACTIVEBORDER},
        {"inactivecaption", COLOR_INACTIVECAPTION},
        {"inactivecaptiontext", COLOR_INACTIVECAPTIONTEXT},
        {"infobackground", COLOR_INFOBK},
        {"infotext", COLOR_INFOTEXT},
        {"menu", COLOR_MENU},
        {"menutext", COLOR_MENUTEXT},
        {"scrollbar", COLOR_SCROLLBAR},
        {"threeddarkshadow", COLOR_3DDKSHADOW},
        {"threedface", COLOR_BTNFACE},
        {"threedhighlight", COLOR_BTNHIGHLIGHT},
        {"threedlightshadow", COLOR_3DLIGHT},
        {"threedshadow", COLOR_BTNSHADOW},
        {"window", COLOR_WINDOW},
        {"windowframe", COLOR_WINDOWFRAME},
        {"windowtext", COLOR_WINDOWTEXT},
    };
    // System colours are read once, here. A later change of the Windows colours does not reach the
    // stored values.
    for (const auto& system : kSystem)
        AddColor(system.name, GetSysColor(system.index));
}

namespace {

// Replaces every occurrence in one pass. The search resumes behind each match in the untouched
// source, so inserted text is never searched again, even when it contains the searched text.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with)
{
    // An empty search text would match at every position without moving forward, and the loop
    // would not end.
    if (what.empty())
        return;
    std::string out;
    size_t from = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, from)) {
        out.append(text, from, at - from);
        out += with;
        from = at + what.size();
    }
    // A match moves the position to at least 1, so 0 here means nothing was found and the text can
    // stay as it is.
    if (from == 0)
        return;
    out.append(text, from, std::string::npos);
    text.swap(out);
}

}  // namespace

// Rebuilds m_prepared from m_text, so it can be run again without converting twice. With
// m_convertLineFeeds off, line feeds and tabs vanish without leaving a space: "a", line feed, "b"
// becomes "ab".
void CHtmlDrawer::PrepareText()
{
    m_prepared = m_text;
    for (const auto& [entity, replacement] : m_entities)  // ascending byte order of the entity texts
        ReplaceAll(m_prepared, entity, replacement);
    // Carriage returns go first, so a CR LF pair yields one line break.
    ReplaceAll(m_prepared, "\r", "");
    ReplaceAll(m_prepared, "\n", m_convertLineFeeds ? "<br>" : "");
    ReplaceAll(m_prepared, "\t", m_convertLineFeeds ? "<t>" : "");
}

// Returns the plain text up to the next tag and puts that tag's inside into tagBody. For "Hi <b>x"
// the first call gives "Hi " and "b" and leaves pos at 6; the second gives "x" and an empty
// tagBody. Both results can be empty in the middle of a text, so a caller must loop on pos and not
// on the returned run.
std::string CHtmlDrawer::GetNextToken(const std::string& text, size_t& pos, std::string& tagBody) const
{
    tagBody.clear();
    if (pos >= text.size())
        return std::string();
    const size_t lt = text.find('<', pos);
    if (lt == std::string::npos) {
        std::string run = text.substr(pos);
        pos = text.size();
        return run;
    }
    std::string run = text.substr(pos, lt - pos);
    // A doubled character, or a single one at the very end, is literal. "a<<b" returns "a<" with
    // pos 3, and "b" follows on the next call. At the end of the text pos can land one past the
    // size, which the check at the top accepts.
    if (lt + 1 >= text.size() || text[lt + 1] == '<') {
        run += '<';
        pos = lt + 2;
        return run;
    }
    pos = lt + 1;
    const size_t gt = text.find('>', pos);
    // Without a closing bracket tagBody stays empty and pos stays just behind the opening one, so
    // the remainder comes out as ordinary text on later calls.
    if (gt != std::string::npos) {
        tagBody = text.substr(pos, gt - pos);
        pos = gt + 1;
    }
    return run;
}

// Cuts tagBody down to the tag name and returns the rest: font color="red" leaves "font" and
// returns color="red". Only a space or an equals sign ends the name; the equals sign stays in the
// returned part.
std::string CHtmlDrawer::SplitTag(std::string& tagBody) const
{
    const size_t cut = tagBody.find_first_of(" =");
    if (cut == std::string::npos)
        return std::string();
    std::string attributes = html::TrimLeft(tagBody.substr(cut));
    tagBody.erase(cut);
    return attributes;
}

// Looks up the name without its leading slash and reports the slash through closing. An unknown or
// empty name gives code 0 and clears style.name; the other fields of the style are left alone.
int CHtmlDrawer::GetTagCode(const std::string& name, CHtmlStyle& style, int& closing) const
{
    closing = !name.empty() && name[0] == '/';
    const std::string key = closing ? name.substr(1) : name;
    const auto found = key.empty() ? m_tags.end() : m_tags.find(key);
    if (found == m_tags.end()) {
        style.name.clear();
        return 0;
    }
    style.name = found->second.style;
    return found->second.code;
}

// Reads one attribute from pos and moves pos behind it. An empty name means there are no more
// attributes, while an empty value only means that this one has none.
std::string CHtmlDrawer::GetNextAttribute(const std::string& attributes, size_t& pos, std::string& name) const
{
    name.clear();
    if (!SearchOneOf(attributes, pos, kNameStart))
        return std::string();
    const size_t nameEnd = std::min(attributes.find_first_of(" =", pos), attributes.size());
    name = attributes.substr(pos, nameEnd - pos);
    pos = nameEnd;
    // A name not followed by an equals sign is an attribute without a value. Spaces have been
    // skipped by then, so pos already rests on the next name.
    if (SkipChars(attributes, pos, " ") != '=')
        return std::string();
    const char next = SkipChars(attributes, pos, " =");
    if (next == 0)
        return std::string();
    size_t valueEnd;
    // A quoted value ends only at the same kind of quote, so "it's" in double quotes keeps its
    // apostrophe. If the closing quote is absent, the value runs to the end of the attributes.
    if (next == '"' || next == '\'') {
        ++pos;
        valueEnd = attributes.find(next, pos);
    } else {
        valueEnd = attributes.find(' ', pos);
    }
    if (valueEnd == std::string::npos)
        valueEnd = attributes.size();
    std::string value = attributes.substr(pos, valueEnd - pos);
    // Steps over the closing quote or space, but never past the end, because the value may have
    // been cut off there.
    pos = std::min(valueEnd + 1, attributes.size());
    return value;
}

// Visits in written order, so when an attribute is repeated a visitor that simply assigns keeps
// the last one. The loop ends because every non-empty name moves pos forward.
void CHtmlDrawer::ForEachAttribute(const std::string& attributes,
                                   const std::function<void(const std::string&, const std::string&)>& visit) const
{
    std::string name;
    for (size_t pos = 0; pos < attributes.size();) {
        const std::string value = GetNextAttribute(attributes, pos, name);
        if (name.empty())
            break;
        visit(name, value);
    }
}

// Leaves pos on the opening bracket of the match, or at the end of the text when there is none.
// Only the start of the tag is compared: "t" also finds "<td" and "<table", so a caller that needs
// the exact tag must look at what follows.
bool CHtmlDrawer::FindTag(const std::string& text, size_t& pos, const std::string& name) const
{
    const std::string wanted = "<" + name;
    for (size_t from = pos; from < text.size();) {
        const size_t at = text.find(wanted, from);
        if (at == std::string::npos)
            break;
        if (at > 0 && text[at - 1] == '<') {
            from = at + 2;  // an escaped "<<"
            continue;
        }
        pos = at;
        return true;
    }
    pos = text.size();
    return false;
}

// Moves pos to the first character that is in the set and returns it. Returns 0 with pos at the
// end when there is none, which also covers a pos already beyond the end.
char CHtmlDrawer::SearchOneOf(const std::string& text, size_t& pos, const char* set) const
{
    const size_t at = pos < text.size() ? text.find_first_of(set, pos) : std::string::npos;
    pos = at == std::string::npos ? text.size() : at;
    return at == std::string::npos ? 0 : text[at];
}

// The counterpart of SearchOneOf: stops at the first character outside the set, with the same
// result at the end of the text.
char CHtmlDrawer::SkipChars(const std::string& text, size_t& pos, const char* set) const
{
    const size_t at = pos < text.size() ? text.find_first_not_of(set, pos) : std::string::npos;
    pos = at == std::string::npos ? text.size() : at;
    return at == std::string::npos ? 0 : text[at];
}

// Accepts "#RRGGBB", a number, or a name. A number is taken as a COLORREF, with red in the low
// byte, so 0xFF0000 is blue here while "#FF0000" is red.
COLORREF CHtmlDrawer::ParseColor(const std::string& value, COLORREF defaultColor) const
{
    if (value.empty())
        return defaultColor;
    if (value[0] == '#') {
        if (value.size() != 7)
            return defaultColor;
        // Reorders the digit pairs to COLORREF order: "#FF8000" becomes "0x0080FF", which is
        // RGB(255, 128, 0).
        const std::string swapped = "0x" + value.substr(5, 2) + value.substr(3, 2) + value.substr(1, 2);
        return COLORREF(std::strtoul(swapped.c_str(), nullptr, 16)) & 0x00FFFFFFu;
    }
    if (value[0] >= '0' && value[0] <= '9')
        // Only the colour bytes: markup never makes a palette-index colour.
        return COLORREF(std::strtoull(value.c_str(), nullptr, 0)) & 0x00FFFFFFu;
    return GetColorByName(value, defaultColor);
}

COLORREF CHtmlDrawer::GetColorByName(const std::string& name, COLORREF defaultColor) const
{
    // A disabled drawer answers each name with the one disabled colour, even a name that is not in
    // the table.
    if (!m_enabled)
        return m_disabledColor;
    const auto found = m_colors.find(name);
    return found == m_colors.end() ? defaultColor : found->second;
}

// Turns a length into pixels, with current as the result for an empty value and as the base for
// percentages. fontSize is a switch: non-zero makes the plain numbers 1 to 7 mean HTML font sizes.
int CHtmlDrawer::ParseLength(const std::string& raw, int current, int fontSize) const
{
    if (raw.empty())
        return current;
    std::string value = raw;
    if (value[0] == '+' || value[0] == '-')
        value.erase(0, 1);
    const int n = html::LeadingInt(value);
    // Products are formed in 64 bits and then limited to the markup range, so a huge number in the
    // markup cannot overflow an int.
    auto saturate = [](int64_t v) { return int(std::clamp<int64_t>(v, -html::kMaxMarkupNumber, html::kMaxMarkupNumber)); };
    // A percentage relates to current: with current 20, "150%" gives 30.
    if (!value.empty() && value.back() == '%')
        return saturate(html::ScaleRounded(current, n, 100));
    const std::string unit = value.size() >= 2 ? value.substr(value.size() - 2) : std::string();
    if (unit == "px")
        return n;
    if (unit == "ex")
        return saturate(int64_t(n) * TextExtent("x").cy);
    if (unit == "em")
        return saturate(int64_t(n) * m_metrics.tmHeight);
    // The absolute units start from n inches in pixels, at 96 per inch when there is no DC. At
    // that density "12pt" is 12 * 96 / 72 = 16 and "2cm" is 192 / 2.54, cut to 75.
    const int64_t v = int64_t(n) * (m_dc ? GetDeviceCaps(m_dc, LOGPIXELSY) : 96);
    if (unit == "in")
        return saturate(v);
    if (unit == "cm")
        return saturate(int64_t(double(v) / 2.54));
    if (unit == "mm")
        return saturate(int64_t(double(v) / 25.4));
    if (unit == "pt")
        return saturate(v / 72);
    if (unit == "pc")
        return saturate(v / 6);
    const int whole = html::CNumber(value);
    // With fontSize set, "3" picks the third table entry, 12 pixels. With 0 it stays 3.
    if (fontSize && whole >= 1 && whole <= 7)
        return kFontSizes[whole - 1];
    return whole;
}

std::string CHtmlDrawer::LoadResourceString(UINT id) const
{
    if (id == 0)
        return std::string();
    // The resource's own text, whatever its length: no buffer of a fixed size cuts it.
    LPCWSTR wide = nullptr;
    // A buffer size of 0 makes LoadStringW store a pointer to the resource itself instead of
    // copying. That text need not end in a null character, so the returned length must be used
    // with it.
    const int length = LoadStringW(AfxGetResourceHandle(), id, reinterpret_cast<LPWSTR>(&wide), 0);
    if (length <= 0 || wide == nullptr)
        return std::string();
    // The first conversion only measures. As the length is passed explicitly, no terminator is
    // counted and the string gets exactly the converted bytes.
    const int bytes = WideCharToMultiByte(CP_ACP, 0, wide, length, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return std::string();
    std::string text(size_t(bytes), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide, length, text.data(), bytes, nullptr, nullptr);
    return text;
}

// Returns the part between the first and second line feed: "Tip", "Title" and "More" on three
// lines give "Title". Without a line feed the result is empty; with only one, the part runs to the
// end.
std::string CHtmlDrawer::GetStringResourcePart(UINT id) const
{
    const std::string text = LoadResourceString(id);
    const size_t first = text.find('\n');
    if (first == std::string::npos)
        return std::string();
    const size_t second = text.find('\n', first + 1);
    return text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}
