/*
 * Holds a font and its text layout settings and translates them to and from LOGFONT, locale names
 * and archives, and into DrawText flags. SetFont is the centre: the constructors defined here and
 * the font setters go through it, and it drops the back-end objects and recomputes the unscaled
 * size. Layout setters bypass it and so leave that size alone. ApplyScale changes the working size
 * while the unscaled one stays as the base for the next scaling.
 */
#include "toolkit/core/KTTextFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/mfc/Archive.h"
#include "toolkit/core/KTGraphicsManager.h"

IMPLEMENT_DYNAMIC(CKTTextFormat, CKTGraphicsResource)

namespace {

constexpr BYTE kShiftJis = 128, kHangul = 129, kGb2312 = 134, kBig5 = 136, kGreek = 161, kTurkish = 162,
               kVietnamese = 163, kHebrew = 177, kArabic = 178, kBaltic = 186, kRussian = 204, kThai = 222,
               kEastEurope = 238;
// LOGFONT counts angles in tenths of a degree.
constexpr double kEscapementPerDegree = 10.0;

struct CharSetLocale {
    BYTE charSet;
    const char* locale;
};
constexpr CharSetLocale kCharSetLocales[] = {
    {ANSI_CHARSET, "en-US"}, {kShiftJis, "ja-JP"}, {kHangul, "ko-KR"},  {kGb2312, "zh-CN"},
    {kBig5, "zh-TW"},        {kGreek, "el-GR"},    {kTurkish, "tr-TR"}, {kVietnamese, "vi-VN"},
    {kHebrew, "he-IL"},      {kArabic, "ar-SA"},   {kBaltic, "lt-LT"},  {kRussian, "ru-RU"},
    {kThai, "th-TH"},        {kEastEurope, "cs-CZ"},
};

struct PrefixCharSet {
    std::initializer_list<std::string_view> prefixes;
    BYTE charSet;
};
// By the first two letters of the locale name.
const PrefixCharSet kLanguageCharSets[] = {
    {{"el"}, kGreek},
    {{"he"}, kHebrew},
    {{"ja"}, kShiftJis},
    {{"th"}, kThai},
    {{"tr"}, kTurkish},
    {{"ko"}, kHangul},
    {{"af", "sq", "eu", "br", "ca", "da", "nl", "en", "fo", "fi", "fr", "fy", "gl", "de", "kl", "ha", "is", "id",
      "ga", "it", "rw", "lb", "ms", "mt", "mi", "nb", "nn", "oc", "pt", "rm", "se", "ns", "tn", "es", "cy", "wo",
      "xh", "zu"},
     ANSI_CHARSET},
    {{"ar", "fa", "ug", "ur"}, kArabic},
    {{"et", "lv", "lt"}, kBaltic},
    {{"be", "bg", "kk", "ky", "mk", "ru", "tt", "tk", "uk"}, kRussian},
    {{"hr", "cs", "hu", "pl", "ro", "sk", "sl"}, kEastEurope},
};
// Three-letter languages written in the ANSI set.
constexpr std::string_view kAnsiThreeLetter[] = {"arn", "moh", "wen", "smn", "smj", "quz",
                                                 "sms", "dsb", "sma", "fil", "qut"};

bool Has(std::string_view name, std::string_view part)
{
    return name.find(part) != std::string_view::npos;
}

bool StartsWithAny(std::string_view name, std::initializer_list<std::string_view> prefixes)
{
    return std::any_of(prefixes.begin(), prefixes.end(), [&](std::string_view p) { return name.starts_with(p); });
}

// Scripts named in long locale names ("sr-Latn-RS"); 0xFF when none decides.
constexpr BYTE kUndecided = 0xFF;
// Serves languages written in more than one script: sr-cyrl-rs gives kRussian and sr-latn-rs gives
// kEastEurope. A name without a known script stays undecided, and the caller goes on to its later
// rules.
BYTE CharSetFromScript(std::string_view name)
{
    if (StartsWithAny(name, {"az", "uz"})) {
        if (Has(name, "cyrl")) return kRussian;
        if (Has(name, "latn")) return kTurkish;
        return kUndecided;
    }
    if (StartsWithAny(name, {"bs", "sr"})) {
        if (Has(name, "cyrl")) return kRussian;
        if (Has(name, "latn")) return kEastEurope;
        return kUndecided;
    }
    if (StartsWithAny(name, {"mn", "tg"}) && Has(name, "cyrl")) return kRussian;
    if (Has(name, "iu-latn") || Has(name, "tmz-latn")) return ANSI_CHARSET;
    return kUndecided;
}

// Truncated towards zero; sizes and angles from a damaged archive may be
// anything, and converting those would be undefined.
LONG TruncateToLong(double value)
{
    // The lower bound is -kLongMax, not the smallest LONG, so a result can be negated without
    // overflow.
    constexpr double kLongMax = 2147483647.0;
    // Must precede the clamp, which would let a NaN through to the cast.
    if (!std::isfinite(value)) return 0;
    return static_cast<LONG>(std::clamp(value, -kLongMax, kLongMax));
}

// The face name cut to the LOGFONT's room without splitting a character.
void CopyFaceName(const CString& family, char (&faceName)[LF_FACESIZE])
{
    std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(family.GetLength()), LF_FACESIZE - 1);
    const char* text = family;
    // A UTF-8 continuation byte at the cut means the cut falls inside a character, so it moves
    // back to the lead byte. With 30 ASCII letters and a two-byte character, length starts at 31,
    // text[31] is the second byte, and 30 bytes are copied.
    while (length > 0 && length < static_cast<std::size_t>(family.GetLength()) &&
           (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    std::memcpy(faceName, text, length);
    faceName[length] = '\0';
}

}  // namespace

CKTTextFormat::CKTTextFormat(LPCSTR family, float size, int weight, int style, LPCSTR locale, double scale)
{
    SetFont(family, size, weight, style, locale, scale);
}

CKTTextFormat::CKTTextFormat(const LOGFONT& logFont)
{
    InitFromLogFont(logFont);
}

CKTTextFormat::CKTTextFormat(const CKTTextFormat& other) : CKTGraphicsResource()
{
    CopyFrom(other);
    // SetFont makes the current size the unscaled one, so the source's unscaled size is put back
    // afterwards.
    SetFont(m_family, m_size, m_weight, m_style, m_locale, 1.0);
    m_unscaledSize = other.m_unscaledSize;
}

CKTTextFormat& CKTTextFormat::operator=(const CKTTextFormat& other)
{
    CopyFrom(other);
    return *this;
}

CKTTextFormat::~CKTTextFormat()
{
    Destroy(TRUE);
}

void CKTTextFormat::Destroy(BOOL unregister)
{
    if (CKTGraphicsManager* manager = ManagerToDestroyWith(unregister)) manager->DestroyTextFormat(*this);
}

// Stores the font fields and drops the back-end objects even when nothing changed. The size is
// taken as already scaled: 24 with scale 2 records 12 as unscaled. A scale of 1 or 0 records the
// size itself, which also avoids a division by zero. Null is accepted for both strings, and the
// result is TRUE in every case.
BOOL CKTTextFormat::SetFont(LPCSTR family, float size, int weight, int style, LPCSTR locale, double scale)
{
    ReleaseBackEnd();
    // Copies first: the arguments may be this format's own strings.
    const CString newFamily(family != nullptr ? family : "");
    const CString newLocale(locale != nullptr ? locale : "");
    m_family = newFamily;
    m_size = size;
    m_weight = weight;
    m_style = style;
    m_locale = newLocale;
    m_unscaledSize = (scale != 1.0 && scale != 0.0) ? static_cast<float>(size / scale) : size;
    return TRUE;
}

// A changed font field makes the current size the unscaled one again.
template <class T>
void CKTTextFormat::SetFontField(T& field, T value)
{
    if (field == value) return;
    Destroy(TRUE);
    // Written before SetFont, which then receives the new value among the current fields.
    field = value;
    SetFont(m_family, m_size, m_weight, m_style, m_locale, 1.0);
}

void CKTTextFormat::SetFontFamily(LPCSTR family)
{
    SetFontField(m_family, CString(family != nullptr ? family : ""));
}

void CKTTextFormat::SetFontSize(float size)
{
    SetFontField(m_size, size);
}

void CKTTextFormat::SetFontWeight(int weight)
{
    SetFontField(m_weight, weight);
}

void CKTTextFormat::SetFontStyle(int style)
{
    SetFontField(m_style, style);
}

template <class T>
void CKTTextFormat::SetLayoutField(T& field, T value)
{
    // Leaves SetFont out, so the unscaled size behind an earlier ApplyScale survives a layout
    // change.
    if (field == value) return;
    Destroy(TRUE);
    field = value;
}

void CKTTextFormat::SetStrikethrough(BOOL strikeOut) { SetLayoutField(m_strikeOut, strikeOut); }
void CKTTextFormat::SetUnderline(BOOL underline) { SetLayoutField(m_underline, underline); }
void CKTTextFormat::SetLayoutOption(BOOL bottomOnBaseline) { SetLayoutField(m_bottomOnBaseline, bottomOnBaseline); }
void CKTTextFormat::SetTextAlignment(int alignment) { SetLayoutField(m_textAlignment, alignment); }
void CKTTextFormat::SetParagraphAlignment(int alignment) { SetLayoutField(m_paragraphAlignment, alignment); }
void CKTTextFormat::SetWordWrap(BOOL wrap) { SetLayoutField(m_wordWrap, wrap); }
void CKTTextFormat::SetClipText(BOOL clip) { SetLayoutField(m_clip, clip); }
void CKTTextFormat::SetEllipsis(BOOL ellipsis) { SetLayoutField(m_ellipsis, ellipsis); }
void CKTTextFormat::SetAngle(double angleDeg) { SetLayoutField(m_angle, angleDeg); }

// Sets the working size from the unscaled size, or from the current one so that calls accumulate.
// From 12, a scale of 1.5 gives 18, and a following 2 gives 24 with fromUnscaled, 36 without.
// Scale 1 goes back to the unscaled size in both modes, and a base of 0 changes nothing.
void CKTTextFormat::ApplyScale(double scale, BOOL fromUnscaled)
{
    const double base = fromUnscaled ? m_unscaledSize : m_size;
    if (base == 0.0) return;
    if (scale == 1.0) {
        RestoreAdjustedSize();
        return;
    }
    const float scaled = static_cast<float>(base * scale);
    if (scaled == m_size) return;
    Destroy(TRUE);
    // SetFont would make the scaled size the new base, so the old base is saved and put back.
    const float unscaled = m_unscaledSize;
    SetFont(m_family, scaled, m_weight, m_style, m_locale, 1.0);
    m_unscaledSize = unscaled;
}

void CKTTextFormat::RestoreAdjustedSize()
{
    SetFontSize(m_unscaledSize);
}

BOOL CKTTextFormat::IsEqual(const CKTTextFormat& other) const
{
    // m_fromLogFont and m_rebuildPending take no part in the comparison.
    const bool same = m_family == other.m_family && m_size == other.m_size &&
                      m_unscaledSize == other.m_unscaledSize && m_weight == other.m_weight &&
                      m_style == other.m_style && m_locale == other.m_locale &&
                      m_textAlignment == other.m_textAlignment &&
                      m_paragraphAlignment == other.m_paragraphAlignment && m_wordWrap == other.m_wordWrap &&
                      m_bottomOnBaseline == other.m_bottomOnBaseline && m_clip == other.m_clip &&
                      m_angle == other.m_angle && m_underline == other.m_underline &&
                      m_strikeOut == other.m_strikeOut && m_ellipsis == other.m_ellipsis;
    return same ? TRUE : FALSE;
}

void CKTTextFormat::CopyFrom(const CKTTextFormat& other)
{
    if (&other == this || IsEqual(other)) return;
    Destroy(TRUE);
    // Fields are copied one by one, since SetFont would overwrite the unscaled size with the
    // current one.
    m_family = other.m_family;
    m_size = other.m_size;
    m_unscaledSize = other.m_unscaledSize;
    m_weight = other.m_weight;
    m_style = other.m_style;
    m_locale = other.m_locale;
    m_textAlignment = other.m_textAlignment;
    m_paragraphAlignment = other.m_paragraphAlignment;
    m_wordWrap = other.m_wordWrap;
    m_bottomOnBaseline = other.m_bottomOnBaseline;
    m_clip = other.m_clip;
    m_fromLogFont = other.m_fromLogFont;
    m_angle = other.m_angle;
    m_rebuildPending = other.m_rebuildPending;
    m_underline = other.m_underline;
    m_strikeOut = other.m_strikeOut;
    m_ellipsis = other.m_ellipsis;
}

void CKTTextFormat::InitFromLogFont(const LOGFONT& logFont)
{
    m_fromLogFont = TRUE;
    // The height keeps its sign, so a LOGFONT height of -16 becomes size -16; ToLogFont writes -16
    // for both 16 and -16.
    m_unscaledSize = static_cast<float>(logFont.lfHeight);
    m_underline = logFont.lfUnderline != 0 ? TRUE : FALSE;
    m_strikeOut = logFont.lfStrikeOut != 0 ? TRUE : FALSE;
    // strnlen bounds the read for a face name that fills the array without a terminator.
    const CString family(logFont.lfFaceName, static_cast<int>(strnlen(logFont.lfFaceName, LF_FACESIZE)));
    SetFont(family, static_cast<float>(logFont.lfHeight), logFont.lfWeight, logFont.lfItalic ? kItalic : kNormal,
            LocaleFromCharSet(logFont.lfCharSet), 1.0);
}

void CKTTextFormat::ToLogFont(LOGFONT& logFont) const
{
    logFont = LOGFONT{};
    CopyFaceName(m_family, logFont.lfFaceName);
    logFont.lfWeight = m_weight;
    const LONG height = TruncateToLong(m_size);
    // A negative lfHeight asks Windows for a character height rather than a cell height; size 12.7
    // becomes -12, and a negative size keeps its sign.
    logFont.lfHeight = height > 0 ? -height : height;
    logFont.lfItalic = m_style == kItalic ? 1 : 0;
    logFont.lfEscapement = TruncateToLong(m_angle * kEscapementPerDegree);
    // Both angles are equal so that the letters turn with the line; 45.25 degrees is stored as
    // 452.
    logFont.lfOrientation = logFont.lfEscapement;
    logFont.lfUnderline = m_underline ? 1 : 0;
    logFont.lfStrikeOut = m_strikeOut ? 1 : 0;
    logFont.lfCharSet = CharSetFromLocale(m_locale);
}

CString CKTTextFormat::LocaleFromCharSet(BYTE charSet)
{
    for (const CharSetLocale& entry : kCharSetLocales)
        if (entry.charSet == charSet) return CString(entry.locale);
    // An unlisted character set gives an empty name, which CharSetFromLocale maps to
    // DEFAULT_CHARSET.
    return CString();
}

// Works from specific rules to general ones: Chinese by region, long names by script, three-letter
// languages, then two-letter prefixes. The first rule that decides returns. A name that no rule
// knows, or one with fewer than two characters after trimming, gives DEFAULT_CHARSET. The name is
// trimmed and lowered first, because the tables hold lower-case text.
BYTE CKTTextFormat::CharSetFromLocale(LPCSTR locale)
{
    std::string name(locale != nullptr ? locale : "");
    const std::size_t first = name.find_first_not_of(' ');
    const std::size_t last = name.find_last_not_of(' ');
    name = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
    if (name.size() <= 1) return DEFAULT_CHARSET;
    // Lowers only ASCII letters, so the result does not depend on the C locale.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    constexpr std::size_t kShortChinese = 5, kLongChinese = 6, kScriptNameLength = 7, kThreeLetters = 3;
    // The region decides here, since the language alone does not tell the two Chinese character
    // sets apart: zh-sg gives kGb2312, zh-hk gives kBig5.
    if ((name.size() == kShortChinese || name.size() == kLongChinese) && name.starts_with("zh")) {
        if (Has(name, "cn") || Has(name, "sg")) return kGb2312;
        if (Has(name, "hk") || Has(name, "mo") || Has(name, "tw")) return kBig5;
    }
    if (name.size() >= kScriptNameLength) {
        const BYTE bySript = CharSetFromScript(name);
        if (bySript != kUndecided) return bySript;
    }
    if (name.size() >= kThreeLetters) {
        // Must run before the prefix table: arn would otherwise match the prefix ar and come out
        // as kArabic.
        const std::string_view language = std::string_view(name).substr(0, kThreeLetters);
        if (language == "sah") return kRussian;
        if (language == "gbz") return kArabic;
        if (std::find(std::begin(kAnsiThreeLetter), std::end(kAnsiThreeLetter), language) !=
            std::end(kAnsiThreeLetter))
            return ANSI_CHARSET;
    }
    for (const PrefixCharSet& entry : kLanguageCharSets)
        if (StartsWithAny(name, entry.prefixes)) return entry.charSet;
    return DEFAULT_CHARSET;
}

void CKTTextFormat::SerializeFromArchive(CArchive& archive)
{
    if (archive.IsStoring()) {
        archive << m_family << m_size << static_cast<LONG>(m_underline) << static_cast<LONG>(m_strikeOut)
                << static_cast<LONG>(m_ellipsis) << m_unscaledSize << static_cast<LONG>(m_weight)
                << static_cast<LONG>(m_style) << m_locale << static_cast<LONG>(m_textAlignment)
                << static_cast<LONG>(m_paragraphAlignment) << static_cast<LONG>(m_wordWrap)
                << static_cast<LONG>(m_bottomOnBaseline) << static_cast<LONG>(m_clip)
                << static_cast<LONG>(m_fromLogFont) << m_angle << static_cast<LONG>(m_rebuildPending);
        return;
    }
    // Read into a fresh format first: a short archive leaves this one as it was.
    CKTTextFormat loaded;
    LONG underline = 0, strikeOut = 0, ellipsis = 0, weight = 0, style = 0, textAlignment = 0,
         paragraphAlignment = 0, wordWrap = 0, bottomOnBaseline = 0, clip = 0, fromLogFont = 0, rebuild = 0;
    archive >> loaded.m_family >> loaded.m_size >> underline >> strikeOut >> ellipsis >> loaded.m_unscaledSize >>
        weight >> style >> loaded.m_locale >> textAlignment >> paragraphAlignment >> wordWrap >> bottomOnBaseline >>
        clip >> fromLogFont >> loaded.m_angle >> rebuild;
    // Reached only when every read succeeded. The fields are then copied directly, since SetFont
    // would replace the loaded unscaled size.
    Destroy(TRUE);
    m_family = loaded.m_family;
    m_size = loaded.m_size;
    m_unscaledSize = loaded.m_unscaledSize;
    m_locale = loaded.m_locale;
    m_angle = loaded.m_angle;
    m_underline = underline;
    m_strikeOut = strikeOut;
    m_ellipsis = ellipsis;
    m_weight = weight;
    m_style = style;
    m_textAlignment = textAlignment;
    m_paragraphAlignment = paragraphAlignment;
    m_wordWrap = wordWrap;
    m_bottomOnBaseline = bottomOnBaseline;
    m_clip = clip;
    m_fromLogFont = fromLogFont;
    m_rebuildPending = rebuild;
}

UINT CKTTextFormat::ToDrawTextFlags(const CString& text) const
{
    UINT flags = 0;
    // A value other than 1 or 2 adds no flag, which DrawText takes as left alignment.
    if (m_textAlignment == 1) flags |= DT_RIGHT;
    if (m_textAlignment == 2) flags |= DT_CENTER;
    if (m_wordWrap) {
        flags |= DT_WORDBREAK;
    } else if (text.Find('\n') < 0) {
        // DrawText honours DT_BOTTOM and DT_VCENTER only together with DT_SINGLELINE, so paragraph
        // alignment takes effect only for unwrapped text without a line feed. Centred both ways,
        // clipped and without ellipsis, a one-line label gives DT_CENTER | DT_SINGLELINE |
        // DT_VCENTER.
        flags |= DT_SINGLELINE;
        if (m_paragraphAlignment == 1) flags |= DT_BOTTOM;
        if (m_paragraphAlignment == 2) flags |= DT_VCENTER;
    } else {
        // DT_SINGLELINE would ignore the line feeds in the text, so it is left out here.
        flags |= DT_WORDBREAK;
    }
    if (!m_clip) flags |= DT_NOCLIP;
    if (m_ellipsis) flags |= DT_END_ELLIPSIS;
    return flags;
}
