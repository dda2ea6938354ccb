// The 140 named colours: the ordered list the colour pickers offer, the
// display names of the text form, and the keyword parser of documents.
#include <cctype>
#include <string>
#include <unordered_map>

#include "toolkit/core/KTColor.h"

namespace {

// One row of the picker table or of the keyword table. The value keeps red in the high byte, while
// a COLORREF keeps red in the low byte, so a row is converted through CKTColor before it enters
// the list or the name map.
struct NamedColor {
    const char* name;  // CamelCase
    DWORD value;       // 0xRRGGBB as the pickers show it
};

// Picker order. Fuchsia and Aqua are shifted by one step from Magenta and
// Cyan so that no two entries of a list share a colour.
const NamedColor kNamedColors[] = {
    {"Black", 0x000000},
    {"MidnightBlue", 0x191970},
    {"Indigo", 0x4B0082},
    {"Purple", 0x800080},
    {"Maroon", 0x800000},
    {"Brown", 0xA52A2A},
    {"RosyBrown", 0xBC8F8F},
    {"DarkKhaki", 0xBDB76B},
    {"SeaGreen", 0x2E8B57},
    {"DarkGreen", 0x006400},
    {"SlateGray", 0x708090},
    {"DarkCyan", 0x008B8B},
    {"DeepPink", 0xFF1493},
    {"MediumVioletRed", 0xC71585},
    {"DarkSlateGray", 0x2F4F4F},
    {"Navy", 0x000080},
    {"DarkSlateBlue", 0x483D8B},
    {"DarkMagenta", 0x8B008B},
    {"DarkRed", 0x8B0000},
    {"Firebrick", 0xB22222},
    {"BurlyWood", 0xDEB887},
    {"Khaki", 0xF0E68C},
    {"MediumSeaGreen", 0x3CB371},
    {"Teal", 0x008080},
    {"LightSlateGray", 0x778899},
    {"LightSeaGreen", 0x20B2AA},
    {"HotPink", 0xFF69B4},
    {"PaleVioletRed", 0xDB7093},
    {"DimGray", 0x696969},
    {"DarkBlue", 0x00008B},
    {"SlateBlue", 0x6A5ACD},
    {"BlueViolet", 0x8A2BE2},
    {"SaddleBrown", 0x8B4513},
    {"IndianRed", 0xCD5C5C},
    {"Wheat", 0xF5DEB3},
    {"PaleGoldenrod", 0xEEE8AA},
    {"LimeGreen", 0x32CD32},
    {"DarkOliveGreen", 0x556B2F},
    {"CadetBlue", 0x5F9EA0},
    {"DarkTurquoise", 0x00CED1},
    {"Fuchsia", 0xFE00FE},
    {"LightCoral", 0xF08080},
    {"Gray", 0x808080},
    {"MediumBlue", 0x0000CD},
    {"MediumSlateBlue", 0x7B68EE},
    {"DarkViolet", 0x9400D3},
    {"Sienna", 0xA0522D},
    {"Crimson", 0xDC143C},
    {"NavajoWhite", 0xFFDEAD},
    {"LightYellow", 0xFFFFE0},
    {"LightGreen", 0x90EE90},
    {"Olive", 0x808000},
    {"SteelBlue", 0x4682B4},
    {"MediumAquamarine", 0x66CDAA},
    {"Magenta", 0xFF00FF},
    {"DarkSalmon", 0xE9967A},
    {"DarkGray", 0xA9A9A9},
    {"Blue", 0x0000FF},
    {"MediumPurple", 0x9370DB},
    {"DarkOrchid", 0x9932CC},
    {"Chocolate", 0xD2691E},
    {"Red", 0xFF0000},
    {"PeachPuff", 0xFFDAB9},
    {"LightGoldenrodYellow", 0xFAFAD2},
    {"PaleGreen", 0x98FB98},
    {"OliveDrab", 0x6B8E23},
    {"CornflowerBlue", 0x6495ED},
    {"MediumTurquoise", 0x48D1CC},
    {"LightPink", 0xFFB6C1},
    {"Tan", 0xD2B48C},
    {"Silver", 0xC0C0C0},
    {"RoyalBlue", 0x4169E1},
    {"Thistle", 0xD8BFD8},
    {"MediumOrchid", 0xBA55D3},
    {"Peru", 0xCD853F},
    {"OrangeRed", 0xFF4500},
    {"Moccasin", 0xFFE4B5},
    {"LemonChiffon", 0xFFFACD},
    {"SpringGreen", 0x00FF7F},
    {"Green", 0x008000},
    {"LightSteelBlue", 0xB0C4DE},
    {"Turquoise", 0x40E0D0},
    {"MistyRose", 0xFFE4E1},
    {"Orange", 0xFFA500},
    {"LightGray", 0xD3D3D3},
    {"DodgerBlue", 0x1E90FF},
    {"Lavender", 0xE6E6FA},
    {"Orchid", 0xDA70D6},
    {"DarkGoldenrod", 0xB8860B},
    {"Tomato", 0xFF6347},
    {"Bisque", 0xFFE4C4},
    {"OldLace", 0xFDF5E6},
    {"Lime", 0x00FF00},
    {"ForestGreen", 0x228B22},
    {"LightBlue", 0xADD8E6},
    {"Aquamarine", 0x7FFFD4},
    {"PapayaWhip", 0xFFEFD5},
    {"Gold", 0xFFD700},
    {"Gainsboro", 0xDCDCDC},
    {"DeepSkyBlue", 0x00BFFF},
    {"AliceBlue", 0xF0F8FF},
    {"Violet", 0xEE82EE},
    {"Goldenrod", 0xDAA520},
    {"Coral", 0xFF7F50},
    {"BlanchedAlmond", 0xFFEBCD},
    {"Linen", 0xFAF0E6},
    {"LawnGreen", 0x7CFC00},
    {"DarkSeaGreen", 0x8FBC8F},
    {"PowderBlue", 0xB0E0E6},
    {"PaleTurquoise", 0xAFEEEE},
    {"LavenderBlush", 0xFFF0F5},
    {"Yellow", 0xFFFF00},
    {"WhiteSmoke", 0xF5F5F5},
    {"LightSkyBlue", 0x87CEFA},
    {"Honeydew", 0xF0FFF0},
    {"Plum", 0xDDA0DD},
    {"DarkOrange", 0xFF8C00},
    {"Salmon", 0xFA8072},
    {"Cornsilk", 0xFFF8DC},
    {"Snow", 0xFFFAFA},
    {"Chartreuse", 0x7FFF00},
    {"YellowGreen", 0x9ACD32},
    {"LightCyan", 0xE0FFFF},
    {"Aqua", 0x00FEFE},
    {"FloralWhite", 0xFFFAF0},
    {"AntiqueWhite", 0xFAEBD7},
    {"White", 0xFFFFFF},
    {"SkyBlue", 0x87CEEB},
    {"MintCream", 0xF5FFFA},
    {"Pink", 0xFFC0CB},
    {"SandyBrown", 0xF4A460},
    {"LightSalmon", 0xFFA07A},
    {"Beige", 0xF5F5DC},
    {"GhostWhite", 0xF8F8FF},
    {"GreenYellow", 0xADFF2F},
    {"MediumSpringGreen", 0x00FA9A},
    {"Azure", 0xF0FFFF},
    {"Cyan", 0x00FFFF},
    {"Ivory", 0xFFFFF0},
    {"SeaShell", 0xFFF5EE},
};

// The keyword values of the entries whose picker value is shifted.
const NamedColor kKeywordValues[] = {
    {"Fuchsia", 0xFF00FF},
    {"Aqua", 0x00FFFF},
};

// The colours in the order they were added. The list is a static inside the function, built on the
// first call, so code that runs during static initialisation also finds it constructed.
CArray<COLORREF>& OrderedList()
{
    static CArray<COLORREF> list;
    return list;
}

// Display names keyed by COLORREF, one name for each colour. Two table entries with the same
// colour would therefore leave only the later name.
std::unordered_map<COLORREF, CString>& NameMap()
{
    static std::unordered_map<COLORREF, CString> names;
    return names;
}

// Lower-cases a name for the comparison in FromName. Null becomes an empty string, which matches
// no table entry.
std::string Lowered(LPCSTR text)
{
    std::string lowered(text ? text : "");
    // The cast matters because tolower is defined only for unsigned char values and EOF, and a
    // plain char above 127 can be negative.
    for (char& ch : lowered) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return lowered;
}

// Returns the value a document keyword stands for. Fuchsia yields 0xFF00FF here although its
// picker row holds 0xFE00FE; Teal has no keyword row and keeps 0x008080. The names are compared as
// text with their case, so both tables must spell them alike.
DWORD KeywordValue(const NamedColor& entry)
{
    for (const NamedColor& keyword : kKeywordValues)
        if (std::string(keyword.name) == entry.name) return keyword.value;
    return entry.value;
}

}  // namespace

// Puts a space before every capital except at the first character: "DarkSlateGray" becomes "Dark
// Slate Gray". A run of capitals is split as well, so "RGB" would become "R G B". Null gives an
// empty string.
CString KTColorDisplayName(LPCSTR camelCaseName)
{
    CString display;
    for (int i = 0; camelCaseName && camelCaseName[i] != '\0'; ++i) {
        if (i > 0 && std::isupper(static_cast<unsigned char>(camelCaseName[i]))) display += ' ';
        display += camelCaseName[i];
    }
    return display;
}

// Appends the colour without looking for duplicates: adding one twice lists it twice, and the
// later name replaces the earlier. With a null or empty name the colour is listed, and a name
// already stored for it stays.
void CKTColor::AddNamedColor(DWORD rrggbb, LPCSTR name)
{
    const COLORREF color = FromRgbValue(rrggbb).ToColorRef();
    if (name && name[0] != '\0') NameMap()[color] = KTColorDisplayName(name);
    OrderedList().Add(color);
}

// Fills the list and the name map together while the list is empty. The result refers to the
// shared list itself, so colours added later appear in it too.
const CArray<COLORREF>& CKTColor::GetNamedColors()
{
    if (OrderedList().IsEmpty())
        for (const NamedColor& entry : kNamedColors) AddNamedColor(entry.value, entry.name);
    return OrderedList();
}

// Finds the display name by exact colour, with no nearest match. 0xFF00FF is reported as "Magenta"
// and the shifted 0xFE00FE as "Fuchsia". When nothing is found, displayName keeps its old content.
BOOL CKTColor::LookupColorName(COLORREF color, CString& displayName)
{
    GetNamedColors();  // the table is filled on first use
    const auto found = NameMap().find(color);
    if (found == NameMap().end()) return FALSE;
    displayName = found->second;
    return TRUE;
}

// Parses a colour keyword regardless of case. The whole text must match, so "Dark Blue" with a
// space is refused, and color is left unchanged on failure.
BOOL CKTColor::FromName(LPCSTR name, CKTColor& color)
{
    std::string wanted = Lowered(name);
    // Accepts the British spelling: "DarkSlateGrey" becomes "darkslategray" and matches. Both
    // words have four letters and the replacement no longer contains "grey", so searching on from
    // the same position ends.
    for (size_t at = wanted.find("grey"); at != std::string::npos; at = wanted.find("grey", at))
        wanted.replace(at, 4, "gray");
    for (const NamedColor& entry : kNamedColors) {
        if (Lowered(entry.name) != wanted) continue;
        // The keyword value is used rather than the picker value, so a document's "Aqua" gives
        // 0x00FFFF and not 0x00FEFE.
        color = FromRgbValue(KeywordValue(entry));
        return TRUE;
    }
    return FALSE;
}
