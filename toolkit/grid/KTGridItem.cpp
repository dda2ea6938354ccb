/*
 * Holds a grid cell's value as a VARIANT, turns it into display text and parses typed text back
 * into it. The value's type rules the cell: FormatItem picks the format by it, and ParseText,
 * SetValue and AssignValue fit new input to it before StoreValue takes the result over and marks
 * the cached label dirty. GetLabel formats again only when that mark is set. The grid is reached
 * through the parent row, so a cell without a row falls back to defaults. Edit options and extras
 * are separate objects made on first write, and reads before that see shared defaults.
 */
#include "toolkit/grid/KTGridItem.h"

#include <cctype>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/base/CodePage.h"
#include "platform/base/Locale.h"
#include "platform/com/Decimal.h"
#include "platform/com/ComSupport.h"
#include "platform/user/Keyboard.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTToolkitString.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridItemAdornment.h"
#include "toolkit/grid/KTGridMergedCells.h"
#include "toolkit/grid/KTGridRow.h"

IMPLEMENT_SERIAL(CKTGridItem, CKTGridAccessibleElement, VERSIONABLE_SCHEMA | 1)

const char* const KTGridItemFormats::kShort = "%d";
// Format reads its arguments by these strings alone, so each one must agree with the cast beside
// its use in FormatItem, such as %ld with long.
const char* const KTGridItemFormats::kLong = "%ld";
const char* const KTGridItemFormats::kUnsigned = "%u";
const char* const KTGridItemFormats::kFloat = "%.2f";
const char* const KTGridItemFormats::kDouble = "%.2lf";

namespace {

// A constructor's text argument: null, a string resource id or a text.
CString GridItemText(LPCSTR text)
{
    if (text == nullptr) return CString();
    const auto value = reinterpret_cast<uintptr_t>(text);
    // Resource ids travel as small pointer values: a pointer of 0x65 loads string 101. This test
    // must come before the text is read, because such a value is no readable address.
    if (value < 0x10000) return KTLoadToolkitString(static_cast<UINT>(value));
    return CString(text);
}

// The text without its surrounding blanks.
std::string GridTrimmed(LPCSTR text)
{
    std::string s = text != nullptr ? text : "";
    const char* blanks = " \t\r\n\v\f";
    const size_t first = s.find_first_not_of(blanks);
    // Text made of blanks only becomes empty, which the integer parsers refuse and GridParseReal
    // reads as 0.
    if (first == std::string::npos) return std::string();
    const size_t last = s.find_last_not_of(blanks);
    return s.substr(first, last - first + 1);
}

// The whole text as a signed integer within [low, high].
bool GridParseSigned(const std::string& text, long long low, long long high, long long& out)
{
    // strtoll would skip leading blanks by itself, so they are refused here to keep to the whole
    // text.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    // The C library sets errno on failure but does not clear it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // An end still at the start means no digits were found; an end before the terminator means
    // something follows the number, as in "12x".
    if (end == text.c_str() || *end != '\0' || errno == ERANGE) return false;
    if (value < low || value > high) return false;
    out = value;
    return true;
}

// The whole text as an unsigned integer up to high; a sign is refused
// (the C library would wrap "-1" to the largest value).
bool GridParseUnsigned(const std::string& text, unsigned long long high, unsigned long long& out)
{
    // Besides the sign, an empty text and a leading blank are refused, since strtoull would skip
    // the blank unnoticed.
    if (text.empty() || text[0] == '-' || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || errno == ERANGE) return false;
    if (value > high) return false;
    out = value;
    return true;
}

// Whether the text is written in decimal notation: sign, digits, one
// point, an exponent. Hexadecimal ("0x10"), "inf" and "nan" are not.
bool GridIsDecimalNotation(const std::string& text)
{
    // This tests characters, not their order: "1-2" passes here and is refused later, when strtod
    // stops at the second sign.
    return text.find_first_not_of("0123456789+-.eE") == std::string::npos;
}

// The whole text as a finite real number within +-limit (empty: 0). One
// rule for typed numbers: decimal notation only; a value too small for the
// type is taken at its nearest (a sub-normal value, or 0), a value beyond
// the limit is refused.
bool GridParseReal(const std::string& text, double limit, double& out)
{
    if (text.empty()) {
        out = 0;
        return true;
    }
    if (!GridIsDecimalNotation(text)) return false;
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0') return false;
    // ERANGE reports both ends of the range, and the size of the result tells them apart: "1e-400"
    // comes back as about 0 and is kept, while "1e400" comes back huge and is refused.
    const bool underflow = errno == ERANGE && std::fabs(value) <= DBL_MIN;
    if (errno == ERANGE && !underflow) return false;
    // The limit is that of the cell's type: "1e39" fits a double but lies above FLT_MAX, so a
    // VT_R4 cell refuses it.
    if (!std::isfinite(value) || std::fabs(value) > limit) return false;
    out = value;
    return true;
}

// The first character of UTF-8 text, as its bytes.
std::string GridFirstCharacter(const char* text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    // The high bits of the lead byte give the length: 0xC3 >> 5 is 0x6, so two bytes; 0xE2 >> 4 is
    // 0xE, so three; 0xF0 >> 3 is 0x1E, so four. Anything else counts as a single byte.
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    // The terminating null is no continuation byte, so a text cut short sets the length to 1 and
    // ends the loop before anything past its end is read.
    for (size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) length = 1;  // broken: the lead byte alone
    return std::string(text, length);
}

// One character in upper case by the platform's character rules.
std::string GridUpperCharacter(std::string character)
{
    // CharUpperA changes the buffer in place; the parameter is taken by value, so the caller's
    // text stays as it was.
    CharUpperA(character.data());
    return character;
}

}  // namespace

CKTGridItem::CKTGridItem()
{
    // The variant must be initialized before anything else, because InitFlags reads its type.
    VariantInit(&m_varValue);
    Init();
    InitFlags();
}

CKTGridItem::CKTGridItem(const VARIANT& value, DWORD_PTR data, LPCSTR editMask, LPCSTR editTemplate,
                         LPCSTR validChars)
{
    VariantInit(&m_varValue);
    // The value is copied before InitFlags runs, so that a VT_BOOL cell gets its list flag.
    const HRESULT hr = VariantCopy(&m_varValue, &value);
    if (FAILED(hr)) throw _com_error(hr);
    Init();
    InitFlags();
    m_dwData = data;
    const CString mask = GridItemText(editMask), shape = GridItemText(editTemplate), valid = GridItemText(validChars);
    // Edit options are allocated only if at least one text was given, so a plain cell does without
    // the object.
    if (!mask.IsEmpty() || !shape.IsEmpty() || !valid.IsEmpty()) {
        CKTGridItemEditOptions& options = EditOptions();
        options.m_strEditMask = mask;
        options.m_strEditTemplate = shape;
        options.m_strValidChars = valid;
    }
    m_bLabelDirty = TRUE;
    // This has to follow Init, which switches editing on for every type. A VT_BOOL cell keeps the
    // list flag but starts with editing off.
    if (m_varValue.vt == VT_BOOL) m_bAllowEdit = FALSE;
}

CKTGridItemExtras::CKTGridItemExtras() = default;
CKTGridItemExtras::~CKTGridItemExtras() = default;

CKTGridItem::~CKTGridItem()
{
    // Gives back the reference that SetMergedCells took on the block.
    if (CKTGridMergedCells* merged = MergedBlock()) merged->Release();
    DestroyInPlaceEditors();
    VariantClear(&m_varValue);
}

// Puts the display and edit state back to its defaults but leaves the value, the item data, the
// flags, the edit mask texts and the merged block alone. Options and extras are reset only where
// they exist, so the call allocates nothing.
void CKTGridItem::Init()
{
    m_strLabel.Empty();
    m_bLabelDirty = TRUE;
    if (m_pEditOptions != nullptr) {
        m_pEditOptions->m_nDropDownWidth = CKTGridItemEditOptions::kDefaultDropDownWidth;
        m_pEditOptions->m_nDropDownHeight = CKTGridItemEditOptions::kDefaultDropDownHeight;
    }
    m_bInPlaceEdit = FALSE;
    m_Rect.SetRectEmpty();
    m_bButtonIsDown = FALSE;
    m_bSelected = FALSE;
    m_bLinkFont = FALSE;
    m_bEnabled = TRUE;
    m_bAllowEdit = TRUE;
    m_bReadOnlyText = FALSE;
    m_bValueIsTruncated = FALSE;
    if (m_pEditOptions != nullptr) {
        m_pEditOptions->m_lstOptions.RemoveAll();
        m_pEditOptions->m_lstOptionData.RemoveAll();
        m_pEditOptions->m_nMinValue = m_pEditOptions->m_nMaxValue = 0;
    }
    m_nIdColumn = -1;
    m_clrBackground = m_clrText = kNoColor;
    m_iImage = -1;
    m_nLabelOffset = m_nTextEnd = 0;
    if (m_pExtras != nullptr) {
        // The defaults are read from the shared empty object, so they are not repeated here.
        const CKTGridItemExtras& none = NoExtras();
        m_pExtras->m_rectButton.SetRectEmpty();
        m_pExtras->m_nOverlay = none.m_nOverlay;
        m_pExtras->m_iSelectedImage = none.m_iSelectedImage;
        m_pExtras->m_nDataBar = none.m_nDataBar;
        m_pExtras->m_nColorScale = none.m_nColorScale;
        m_pExtras->m_nStateIcon = none.m_nStateIcon;
        m_pExtras->m_nCustomRight = none.m_nCustomRight;
        m_pExtras->m_nCustomLeft = none.m_nCustomLeft;
    }
}

void CKTGridItem::InitFlags()
{
    // Overwrites the flags as a whole and depends on the value's type, so the value must be in
    // place before the call.
    m_dwFlags = kFlagVCenter;
    if (m_varValue.vt == VT_BOOL) m_dwFlags |= kFlagList;
}

CKTGridCtrl* CKTGridItem::GetOwnerList() const
{
    return m_pParentRow != nullptr ? m_pParentRow->GetOwnerList() : nullptr;
}

CKTGridItemID CKTGridItem::GetGridItemID() const
{
    return CKTGridItemID(m_pParentRow != nullptr ? m_pParentRow->GetRowId() : -1, m_nIdColumn);
}

// The result points to a static text or into the grid and is not the caller's to free. It is null
// if the grid has an empty text for this state; FormatItem then shows nothing and ParseText
// refuses the input.
const CString* CKTGridItem::BoolText(BOOL value) const
{
    static const CString kTrue("True"), kFalse("False");
    CKTGridCtrl* grid = GetOwnerList();
    if (grid == nullptr) return value ? &kTrue : &kFalse;
    const CString& text = value ? grid->m_strTrue : grid->m_strFalse;
    return text.IsEmpty() ? nullptr : &text;
}

// Takes ownership of the content without copying it and leaves the argument empty. The argument
// must not be m_varValue itself, which is cleared first.
void CKTGridItem::StoreValue(VARIANT& value)
{
    VariantClear(&m_varValue);
    m_varValue = value;  // takes the value over
    // Both variants hold the same pointers at this point; emptying the source keeps a later
    // VariantClear on it from freeing the cell's string.
    VariantInit(&value);
    m_bLabelDirty = TRUE;
}

// A cell that has a type keeps it: a VT_I4 cell given the string "12" stores the number 12. An
// empty cell takes the type of the new value. A value that can't be converted is dropped without
// notice and the old one stays; AssignValue is the variant that reports this.
void CKTGridItem::SetValue(const VARIANT& value, BOOL redraw)
{
    if (m_varValue.vt != VT_EMPTY && value.vt != m_varValue.vt) {
        VARIANT converted;
        VariantInit(&converted);
        // The second test makes sure that the nested call finds equal types and goes straight to
        // storing, so the recursion is one level deep.
        if (SUCCEEDED(VariantChangeType(&converted, &value, 0, m_varValue.vt)) && converted.vt == m_varValue.vt)
            SetValue(converted, redraw);
        VariantClear(&converted);
        return;
    }
    const BOOL wasEditing = m_bInPlaceEdit;
    // An open editor is closed before the value changes under it; OnEndEdit may clear the flag,
    // hence the copy in wasEditing.
    if (wasEditing) OnEndEdit();
    VARIANT copy;
    VariantInit(&copy);
    // The copy is made before the old value is released, so a failure throws with the old value
    // intact, and the argument may even refer to the cell's own value.
    const HRESULT hr = VariantCopy(&copy, &value);
    if (FAILED(hr)) throw _com_error(hr);
    StoreValue(copy);
    if (redraw) Redraw();
    // The editor opens again on the new value.
    CKTGridCtrl* grid = GetOwnerList();
    // Closing the editor may have moved the current item or left no window, so the editor returns
    // only if this cell is still the current one.
    if (wasEditing && grid != nullptr && grid->GetSafeHwnd() != nullptr && grid->GetCurrentItem() == this) {
        grid->SetBeginEditReason(0x4000, FALSE, FALSE);
        if (grid->EditItem(m_pParentRow, nullptr)) grid->SetEditSel(grid->GetEditSelFlags(this, 0x4000));
    }
}

CString CKTGridItem::GetLabel()
{
    // Code that changes anything FormatItem reads must set m_bLabelDirty, or the old text stays in
    // use.
    if (m_bLabelDirty) {
        m_strLabel = FormatItem();
        m_bLabelDirty = FALSE;
    }
    return m_strLabel;
}

// Takes over the value, label, edit settings and look. Row, column, drop-down choices and merged
// block remain the target's own.
void CKTGridItem::CopyFrom(const CKTGridItem& source)
{
    // Without this test, copying an item to itself would clear the value before reading it.
    if (&source == this) return;
    VariantClear(&m_varValue);
    const HRESULT hr = VariantCopy(&m_varValue, &source.m_varValue);
    if (FAILED(hr)) throw _com_error(hr);
    m_dwData = source.m_dwData;
    m_strLabel = source.m_strLabel;
    m_bLabelDirty = source.m_bLabelDirty;
    // Options on either side are enough: if only the target has them, the source's shared defaults
    // overwrite the target's old settings.
    if (source.m_pEditOptions != nullptr || m_pEditOptions != nullptr) {
        CKTGridItemEditOptions& mine = EditOptions();
        const CKTGridItemEditOptions& theirs = source.ReadEditOptions();
        mine.m_strEditMask = theirs.m_strEditMask;
        mine.m_strEditTemplate = theirs.m_strEditTemplate;
        mine.m_strValidChars = theirs.m_strValidChars;
        mine.m_nMinValue = theirs.m_nMinValue;
        mine.m_nMaxValue = theirs.m_nMaxValue;
        mine.m_nDropDownWidth = theirs.m_nDropDownWidth;
        mine.m_nDropDownHeight = theirs.m_nDropDownHeight;
    }
    m_bEnabled = source.m_bEnabled;
    m_bAllowEdit = source.m_bAllowEdit;
    m_bReadOnlyText = source.m_bReadOnlyText;
    m_dwFlags = source.m_dwFlags;
    m_clrBackground = source.m_clrBackground;
    m_clrText = source.m_clrText;
    m_iImage = source.m_iImage;
    SetDataBar(source.GetDataBar());
    SetColorScale(source.GetColorScale());
    SetStateIcon(source.GetStateIcon());
    m_nLabelOffset = source.m_nLabelOffset;
}

// The cell's own flags come first, with left before center before right if several are set.
// Otherwise the column decides, and a cell without a grid or a valid column gets 0, as for left.
int CKTGridItem::GetAlignment() const
{
    if (m_dwFlags & kFlagAlignLeft) return 0;
    if (m_dwFlags & kFlagAlignCenter) return 2;
    if (m_dwFlags & kFlagAlignRight) return 1;
    CKTGridCtrl* grid = GetOwnerList();
    if (grid == nullptr || m_nIdColumn < 0 || m_nIdColumn >= grid->GetColumnsInfo().GetColumnCount()) return 0;
    // The column's value also carries a bit for the image side, which is masked out to leave the
    // alignment alone.
    return grid->GetColumnsInfo().GetColumnDataAlign(m_nIdColumn) & ~kColumnImageRight;
}

// Creates the options on first use, so it is meant for writing; code that only reads should call
// ReadEditOptions, which allocates nothing.
CKTGridItemEditOptions& CKTGridItem::EditOptions()
{
    if (m_pEditOptions == nullptr) m_pEditOptions = std::make_unique<CKTGridItemEditOptions>();
    return *m_pEditOptions;
}

// The fallback is one object shared by all items without options, which is why it is handed out as
// const.
const CKTGridItemEditOptions& CKTGridItem::ReadEditOptions() const
{
    static const CKTGridItemEditOptions kNone;
    return m_pEditOptions != nullptr ? *m_pEditOptions : kNone;
}

CKTGridItemExtras& CKTGridItem::Extras()
{
    if (m_pExtras == nullptr) m_pExtras = std::make_unique<CKTGridItemExtras>();
    return *m_pExtras;
}

const CKTGridItemExtras& CKTGridItem::NoExtras()
{
    static const CKTGridItemExtras kNone;
    return kNone;
}

CString CKTGridItem::FormatItem()
{
    // A block's main item may itself lie in another block (two blocks can
    // even name each other): the main item is followed one step only and
    // shows its own value there.
    static thread_local bool followingBlock = false;
    if (MergedBlock() != nullptr && !followingBlock) {
        CKTGridItem* main = GetMergedMainItem();
        if (main != nullptr && main != this) {
            // The destructor clears the flag even if formatting throws; a flag left set would stop
            // every later call on this thread from following a block.
            struct Following {
                Following() { followingBlock = true; }
                ~Following() { followingBlock = false; }
            } following;
            return main->FormatItem();
        }
    }
    const VARIANT& v = m_varValue;
    CString text;
    switch (v.vt) {
    case VT_I1: text.Format(KTGridItemFormats::kShort, static_cast<int>(v.cVal)); break;  // typed text takes it too
    case VT_I2: text.Format(KTGridItemFormats::kShort, static_cast<int>(v.iVal)); break;
    case VT_I4:
    case VT_INT: text.Format(KTGridItemFormats::kLong, static_cast<long>(v.lVal)); break;
    // Only the text is rounded: 3.14159 shows as "3.14" while the value keeps its digits. Parsing
    // the label back would therefore store 3.14.
    case VT_R4: text.Format(KTGridItemFormats::kFloat, static_cast<double>(v.fltVal)); break;
    case VT_R8: text.Format(KTGridItemFormats::kDouble, v.dblVal); break;
    case VT_CY: CKTGlobalUtils::CurrencyToText(text, v.cyVal); break;
    case VT_DATE: {
        VARIANT shown;
        VariantInit(&shown);
        // The conversion uses the user's locale, so the same date can read differently on two
        // machines. If it fails, the text stays empty.
        if (SUCCEEDED(VariantChangeTypeEx(&shown, &v, LOCALE_USER_DEFAULT, 0, VT_BSTR)) && shown.bstrVal != nullptr)
            text = CString(Utf16ToUtf8(std::u16string_view(shown.bstrVal, SysStringLen(shown.bstrVal))));
        VariantClear(&shown);
        break;
    }
    case VT_BSTR:
        // The length comes from the BSTR itself rather than from a terminator, and a null BSTR
        // shows as empty text.
        if (v.bstrVal != nullptr) text = CString(Utf16ToUtf8(std::u16string_view(v.bstrVal, SysStringLen(v.bstrVal))));
        break;
    case VT_BOOL:
        if (const CString* shown = BoolText(v.boolVal != VARIANT_FALSE)) text = *shown;
        break;
    case VT_DECIMAL: CKTGlobalUtils::DecimalToText(text, VariantDecimal(v)); break;
    case VT_UI1: text.Format(KTGridItemFormats::kUnsigned, static_cast<unsigned>(v.bVal)); break;
    case VT_UI2: text.Format(KTGridItemFormats::kUnsigned, static_cast<unsigned>(v.uiVal)); break;
    case VT_UI4:
    case VT_UINT: text.Format(KTGridItemFormats::kUnsigned, static_cast<unsigned>(v.ulVal)); break;
    case VT_I8: text.Format("%lld", static_cast<long long>(v.llVal)); break;
    case VT_UI8: text.Format("%llu", static_cast<unsigned long long>(v.ullVal)); break;
    default: break;
    }
    return text;
}

CString CKTGridItem::FormatItemForHtml()
{
    CString text = FormatItem();
    // The placeholder is returned before the escaping below, which would turn its ampersand into
    // visible text.
    if (text.IsEmpty()) return CString("&nbsp;");
    if (CKTGridCtrl* grid = GetOwnerList()) {
        grid->EscapeHtmlText(text);
    } else {
        // The ampersand must go first: done last, it would turn the "&lt;" made from "<" into
        // "&amp;lt;".
        text.Replace("&", "&amp;");
        text.Replace("<", "&lt;");
        text.Replace(">", "&gt;");
    }
    return text;
}

void CKTGridItem::OnItemChanged()
{
    if (m_pParentRow != nullptr) m_pParentRow->OnItemChanged(this, m_pParentRow->GetRowId(), m_nIdColumn);
    // Marked after the row has been told, so a label cached while the row handles the change is
    // not kept.
    m_bLabelDirty = TRUE;
}

CString CKTGridItem::GetValueTooltip()
{
    return m_bValueIsTruncated ? GetLabel() : CString();
}

// Parses into a local variant of the cell's present type and stores it only on success, so refused
// text leaves the old value in place. An empty cell has no type to parse for and refuses any text.
BOOL CKTGridItem::ParseText(LPCSTR text)
{
    // The trimmed text serves the integer and floating types; currency, decimal, string and
    // Boolean cells work on the text as given, so blanks in a string are kept.
    const std::string s = GridTrimmed(text);
    VARIANT parsed;
    VariantInit(&parsed);
    long long whole = 0;
    unsigned long long natural = 0;
    double real = 0;
    switch (m_varValue.vt) {
    case VT_I2:
        // The limits are those of the type, which makes the cast below exact: "32767" is stored,
        // "32768" is refused.
        if (!GridParseSigned(s, SHRT_MIN, SHRT_MAX, whole)) return FALSE;
        VariantSetShort(&parsed, static_cast<short>(whole), VT_I2);
        break;
    case VT_I4:
    case VT_INT:
        if (!GridParseSigned(s, INT32_MIN, INT32_MAX, whole)) return FALSE;
        VariantSetLong(&parsed, static_cast<LONG>(whole), VT_I4);
        // The type is put back because VT_INT cells share this branch; left at VT_I4, the cell's
        // type would change with the first typed number.
        parsed.vt = m_varValue.vt;
        break;
    case VT_I1:
        if (!GridParseSigned(s, SCHAR_MIN, SCHAR_MAX, whole)) return FALSE;
        parsed.vt = VT_I1;
        parsed.cVal = static_cast<CHAR>(whole);
        break;
    case VT_I8:
        if (!GridParseSigned(s, INT64_MIN, INT64_MAX, whole)) return FALSE;
        VariantSetLongLong(&parsed, whole);
        break;
    case VT_UI1:
        if (!GridParseUnsigned(s, UINT8_MAX, natural)) return FALSE;
        VariantSetByte(&parsed, static_cast<BYTE>(natural));
        break;
    case VT_UI2:
        if (!GridParseUnsigned(s, UINT16_MAX, natural)) return FALSE;
        parsed.vt = VT_UI2;
        parsed.uiVal = static_cast<USHORT>(natural);
        break;
    case VT_UI4:
    case VT_UINT:
        if (!GridParseUnsigned(s, UINT32_MAX, natural)) return FALSE;
        parsed.vt = m_varValue.vt;
        parsed.ulVal = static_cast<ULONG>(natural);
        break;
    case VT_UI8:
        if (!GridParseUnsigned(s, UINT64_MAX, natural)) return FALSE;
        VariantSetULongLong(&parsed, natural);
        break;
    case VT_R4:
        if (!GridParseReal(s, FLT_MAX, real)) return FALSE;
        VariantSetFloat(&parsed, static_cast<float>(real));
        break;
    case VT_R8:
        if (!GridParseReal(s, DBL_MAX, real)) return FALSE;
        VariantSetDouble(&parsed, real, VT_R8);
        break;
    case VT_CY: {
        CY value{};
        if (!CKTGlobalUtils::TextToCurrency(text, value)) return FALSE;
        parsed.vt = VT_CY;
        parsed.cyVal = value;
        break;
    }
    case VT_DECIMAL: {
        DECIMAL value{};
        if (!CKTGlobalUtils::TextToDecimal(text, value)) return FALSE;
        VariantSetDecimal(&parsed, value);
        break;
    }
    case VT_BSTR:
        if (FAILED(VariantSetUtf8(&parsed, text != nullptr ? text : ""))) return FALSE;
        break;
    case VT_BOOL: {
        const CString* trueText = BoolText(TRUE);
        // With no text for true there is nothing to compare the input with, so it is refused
        // instead of being read as false.
        if (trueText == nullptr) return FALSE;
        // The match is exact, case and blanks included, and any other text means false: with the
        // default texts "True" gives true, "true" gives false.
        VariantSetShort(&parsed, std::strcmp(text != nullptr ? text : "", trueText->GetString()) == 0
                                     ? VARIANT_TRUE : VARIANT_FALSE, VT_BOOL);
        break;
    }
    default: return FALSE;
    }
    StoreValue(parsed);
    return TRUE;
}

// Converts to the cell's type like SetValue, but reports failure and neither redraws nor touches
// an open editor.
BOOL CKTGridItem::AssignValue(const VARIANT& value)
{
    if (&value == &m_varValue) return TRUE;
    VARIANT converted;
    VariantInit(&converted);
    const VARTYPE type = m_varValue.vt;
    const HRESULT hr = type == VT_EMPTY ? VariantCopy(&converted, &value)
                                        : VariantChangeType(&converted, &value, 0, type);
    if (FAILED(hr)) {
        VariantClear(&converted);
        return FALSE;
    }
    StoreValue(converted);
    return TRUE;
}

// Empties the cell down to its type, so the next SetValue or AssignValue may bring any type. The
// flags go to 0, not to the set that InitFlags gives a new item, and the merged block stays
// attached.
BOOL CKTGridItem::ResetItem(BOOL redraw)
{
    if (m_bInPlaceEdit) OnEndEdit();
    VariantClear(&m_varValue);
    m_bLabelDirty = TRUE;
    // Redraw only invalidates the area; painting follows later and so sees the fields reset below.
    if (redraw) Redraw();
    m_dwData = 0;
    m_pEditOptions.reset();
    m_bEnabled = m_bAllowEdit = TRUE;
    m_dwFlags = 0;
    m_clrBackground = m_clrText = kNoColor;
    m_iImage = -1;
    OnItemChanged();
    return TRUE;
}

BOOL CKTGridItem::CanUpdateValue() const
{
    CKTGridCtrl* grid = GetOwnerList();
    return grid != nullptr ? grid->m_bAcceptValue : TRUE;
}

BOOL CKTGridItem::MatchesFirstChar(UINT ch, LPCSTR text) const
{
    // The character is one UTF-16 unit, so 0 and values above 0xFFFF can't match.
    if (text == nullptr || text[0] == '\0' || ch == 0 || ch > 0xFFFF) return FALSE;
    const std::string typed = Utf16ToUtf8(std::u16string(1, static_cast<char16_t>(ch)));
    // Both sides pass through the same upper-case conversion, so a typed "a" finds "Apple".
    return GridUpperCharacter(GridFirstCharacter(text)) == GridUpperCharacter(typed);
}

BOOL CKTGridItem::CanShowFullText() const
{
    return !HasButton() && MergedBlock() == nullptr && (m_dwFlags & kFlagMultiLine) == 0;
}

void CKTGridItem::SetMergedCells(CKTGridMergedCells* merged)
{
    // The new block is referenced before the old one is released: if both are the same block and
    // this item holds the last reference, the other order would destroy it.
    if (merged != nullptr) merged->AddRef();
    if (CKTGridMergedCells* old = MergedBlock()) old->Release();
    SetExtra(&CKTGridItemExtras::m_pMerged, merged);
    // FormatItem shows the main item's text inside a block, so joining or leaving one can change
    // the label.
    m_bLabelDirty = TRUE;
}

CRect CKTGridItem::GetMergedRect() const
{
    CKTGridMergedCells* merged = MergedBlock();
    return merged != nullptr ? merged->GetRect() : CRect();
}

// The range is written only when the result is TRUE; without a block the caller's variable is left
// as it was.
BOOL CKTGridItem::GetMergedRange(CKTGridRange& range) const
{
    CKTGridMergedCells* merged = MergedBlock();
    if (merged == nullptr) return FALSE;
    range = merged->GetRange();
    return TRUE;
}

// The main item is the one at the block's top left. For a block starting at row 2, column 1, the
// item at row 3, column 1 looks up row 2 in the grid and returns its item 1. The result is null
// without a block, a grid or that row.
CKTGridItem* CKTGridItem::GetMergedMainItem() const
{
    CKTGridMergedCells* merged = MergedBlock();
    if (merged == nullptr) return nullptr;
    const CKTGridRange& range = merged->GetRange();
    const CKTGridItemID id = GetGridItemID();
    // The main item recognizes itself by its position, so this case needs no grid.
    if (id.m_nRow == range.m_nTop && id.m_nColumn == range.m_nLeft) return const_cast<CKTGridItem*>(this);
    CKTGridCtrl* grid = GetOwnerList();
    if (grid == nullptr) return nullptr;
    CKTGridRow* row = grid->GetRowById(range.m_nTop);
    return row != nullptr ? row->GetItem(range.m_nLeft) : nullptr;
}

void CKTGridItem::Redraw()
{
    CKTGridCtrl* grid = GetOwnerList();
    // Without a window or with an empty rectangle there is no area to repaint.
    if (grid == nullptr || grid->GetSafeHwnd() == nullptr || m_Rect.IsRectEmpty()) return;
    grid->InvalidateRect(m_Rect);
}

// Texts and data sit in two parallel lists matched by position, so both must grow and shrink
// together.
void CKTGridItem::AddOption(LPCSTR option, DWORD_PTR data)
{
    CKTGridItemEditOptions& options = EditOptions();
    options.m_lstOptions.AddTail(CString(option));
    options.m_lstOptionData.AddTail(data);
}

namespace {

void GiveGridFont(CKTGridCtrl* grid, CWnd* window)
{
    if (grid == nullptr || grid->GetSafeHwnd() == nullptr || window == nullptr || window->GetSafeHwnd() == nullptr)
        return;
    // The window gets the grid's own font handle, not a copy, so the font must stay alive as long
    // as the window uses it.
    window->SendMessage(WM_SETFONT, static_cast<WPARAM>(grid->SendMessage(WM_GETFONT)), TRUE);
}

}  // namespace

void CKTGridItem::SetEditorFont()
{
    GiveGridFont(GetOwnerList(), GetInPlaceWnd());
}

void CKTGridItem::SetButtonFont()
{
    GiveGridFont(GetOwnerList(), GetInPlaceCombo());
}

void CKTGridItem::ShowInPlaceControls()
{
    CWnd* editor = GetInPlaceWnd();
    if (editor != nullptr && editor->GetSafeHwnd() != nullptr) {
        // The window is shown without being activated, and the focus is then set on purpose; the
        // spin control below is shown but leaves the focus with the editor.
        editor->ShowWindow(SW_SHOWNOACTIVATE);
        editor->SetFocus();
    }
    CWnd* spin = GetInPlaceSpin();
    if (spin != nullptr && spin->GetSafeHwnd() != nullptr) spin->ShowWindow(SW_SHOWNOACTIVATE);
}
