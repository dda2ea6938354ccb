// The toolkit's tagged text: items "<NAME>value</NAME>" whose value is a
// scalar or a further sequence of items. A reader makes a manager over a
// text and takes items out of it one at a time (a taken item leaves the
// buffer, so the same name can be taken again for its next occurrence); an
// item is found by searching for its opening tag, at any depth. Writers are
// static and return the text of one item; AppendItem and WriteItem join
// them, on separate indented lines while the format flag is set.
//
// Numbers are read and written locale-independently ("1.5" whatever the
// process locale); an integer beyond 32 bits is refused (and reported to an
// open CKTDescriptionCheck), never wrapped. A number that is no number ("abc",
// "12abc") and an item present with a value its reader cannot read (a
// rectangle of three numbers) are reported to an open check as damage; the
// values read stay what they were without one. While a check is open the
// names asked for are noted with it. Text is this platform's ANSI text, UTF-8.
// Thread contract: user-interface thread only; the class-wide values are
// plain statics that whoever changes them restores on the same thread.
#pragma once

#include <afx.h>

#include <functional>
#include <string_view>
#include <vector>

#include "platform/mfc/Array.h"
#include "toolkit/core/KTColor.h"
#include "toolkit/visual/KTGridColorData.h"

class CKTBrush;
class CKTImage;
class CKTTextFormat;
class CKTStrokeStyle;
class CKTToolBarImages;
class CKTControlRenderer;
class CKTControlRendererParams;
struct CKTToolTipParams;

class CKTTagManager : public CObject {
public:
    // Class-wide values shared by every manager and every static operation.
    static int s_format;               // non-zero: writers lay items out on indented lines
    static COLORREF s_themeBaseColor;  // -1: no theme colour shift
    static COLORREF s_themeTargetColor;

    static constexpr LPCSTR kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
    static constexpr LPCSTR kLineBreak = "\r\n";
    static constexpr LPCSTR kLineBreakTab = "\r\n\t";
    static constexpr LPCSTR kTab = "\t";
    static constexpr LPCSTR kTextFileLineBreak = "\n";
    static constexpr LPCSTR kTrue = "TRUE";
    static constexpr LPCSTR kFalse = "FALSE";
    // The tag manager's own table of tag names; a text format's font size,
    // weight and angle are named by the process-wide pointers below.
    static constexpr LPCSTR kTagNames[] = {"SIZE", "WEIGHT", "ANGLE"};
    static constexpr int kTagSize = 0, kTagWeight = 1, kTagAngle = 2;

    explicit CKTTagManager(LPCSTR text = nullptr);
    // childLevel set: every reader of this manager finds only the items at
    // the top level of the text, never one nested inside another item.
    CKTTagManager(LPCSTR text, BOOL childLevel);
    ~CKTTagManager() override;

    void SetBuffer(LPCSTR text);
    const CString& GetBuffer() const { return m_buffer; }
    // The resource's bytes up to the first NUL, from the class library's
    // current resource module; no character set conversion.
    BOOL LoadFromResource(LPCSTR name, LPCSTR type);

    BOOL ExcludeTag(LPCSTR name, CString& value, BOOL stringMode = FALSE);
    static BOOL ExcludeTagFromText(CString& text, LPCSTR name, CString& value, BOOL stringMode = FALSE);
    // Every item of that name, in order, as ExcludeTag called until it finds
    // none would take them, but in one pass over the text; the count taken.
    int ExcludeTags(LPCSTR name, std::vector<CString>& values);
    // The first top-level item of that name (items nested in others are
    // never taken), removed from the text with its value trimmed.
    static BOOL ExcludeChildTagFromText(CString& text, LPCSTR name, CString& value);
    // The name of the first opening tag of the text that is never closed;
    // false when every item is closed (then nothing is lost to a cut).
    static BOOL FindUnclosedItem(const CString& text, CString& name);
    // Walks every closed item of the text in order, outer before inner:
    // visit gets its name and answers whether to look inside it.
    static void ForEachItem(const CString& text, const std::function<bool(std::string_view name)>& visit);
    // Every top-level item of that name in one pass, in text order, removed
    // from the buffer; gives the number taken.
    int ExcludeChildTags(LPCSTR name, CStringArray& values);

    // Each reader takes the item out and parses its value; an absent item
    // gives false and leaves the target alone.
    BOOL ReadBool(LPCSTR name, BOOL& value);
    BOOL ReadInt(LPCSTR name, int& value);
    BOOL ReadLong(LPCSTR name, LONG& value);
    BOOL ReadUInt(LPCSTR name, UINT& value);
    BOOL ReadDouble(LPCSTR name, double& value);
    BOOL ReadString(LPCSTR name, CString& value);
    BOOL ReadStringDecoded(LPCSTR name, CString& value);
    BOOL ReadColor(LPCSTR name, COLORREF& value);
    BOOL ReadColorF(LPCSTR name, CKTColor& value);
    BOOL ReadPoint(LPCSTR name, POINT& value);
    BOOL ReadSize(LPCSTR name, SIZE& value);
    BOOL ReadSizeF(LPCSTR name, double& width, double& height);
    BOOL ReadRect(LPCSTR name, RECT& value);

    // Compound drawing values (KTTagManagerDrawing.cpp).
    BOOL ReadBrush(LPCSTR name, CKTBrush& value);
    BOOL ReadTextFormat(LPCSTR name, CKTTextFormat& value);
    BOOL ReadStrokeStyle(LPCSTR name, CKTStrokeStyle& value);
    BOOL ReadTooltipParams(LPCSTR name, CKTToolTipParams& value);
    BOOL ReadToolBarImages(LPCSTR name, CKTToolBarImages& images, LPCSTR resourceName);
    BOOL ReadControlRendererParams(LPCSTR name, CKTControlRendererParams& params);
    BOOL ReadControlRenderer(LPCSTR name, CKTControlRenderer& renderer, LPCSTR resourceName);
    BOOL ReadFillColors(LPCSTR name, CKTGridColorData::ColorData& value);
    BOOL ReadGridColors(LPCSTR name, CKTGridColorData& value);

    static BOOL ParseBool(const CString& text, BOOL& value);
    static BOOL ParseInt(const CString& text, int& value);
    static BOOL ParseIntKeep(const CString& text, int& value);
    static BOOL ParseUInt(const CString& text, UINT& value);
    static BOOL ParseDouble(const CString& text, double& value);
    static BOOL ParseDoubleText(const CString& text, double& value);
    static BOOL ParseColor(const CString& text, COLORREF& value);
    static BOOL ParseColorF(const CString& text, CKTColor& value);
    static BOOL ParseHexColor(const CString& text, COLORREF& value);
    static BOOL ParseColorList(const CString& text, CArray<COLORREF>& colors);
    static BOOL ParsePoint(const CString& text, POINT& value);
    static BOOL ParseSize(const CString& text, SIZE& value);
    static BOOL ParseSizeF(const CString& text, double& width, double& height);
    static BOOL ParseRect(const CString& text, RECT& value);

    static BOOL ParseBrush(const CString& text, CKTBrush& value);
    // resourceId -1 reads "RESOURCE_ID" from the text; any other id is taken as given.
    static BOOL ParseImage(const CString& text, CKTImage& value, int resourceId = -1);
    static BOOL ParseTextFormat(const CString& text, CKTTextFormat& value);
    static BOOL ParseStrokeStyle(const CString& text, CKTStrokeStyle& value);
    static BOOL ParseTooltipParams(const CString& text, CKTToolTipParams& value);
    // Loads the list from the named resource of the current resource module
    // with the size, flags and transparent colour the text gives; recoloured
    // by the theme colours when both are set.
    static BOOL ParseToolBarImages(const CString& text, CKTToolBarImages& images, LPCSTR resourceName);
    // Needs a non-empty image rectangle ("RECT", else "SIZE"); the set keeps
    // the target's resource and takes the class-wide theme colours.
    static BOOL ParseControlRendererParams(const CString& text, CKTControlRendererParams& params);
    static BOOL ParseControlRenderer(const CString& text, CKTControlRenderer& renderer, LPCSTR resourceName);
    static BOOL ParseFillColors(const CString& text, CKTGridColorData::ColorData& value);
    static BOOL ParseGridColors(const CString& text, CKTGridColorData& value);

    static BOOL SplitValues(const CString& text, LPCSTR separator, CStringArray& values, BOOL trim = TRUE,
                            BOOL keepEmpty = FALSE);
    static void DecodeEntities(CString& text);
    static CString EncodeEntities(const CString& text);
    static COLORREF ShiftColorToTheme(COLORREF color, COLORREF base, COLORREF target);
    // UTF-8 to ANSI text and back; false (and an empty result) for the
    // cases that give no text (see the source).
    static BOOL Utf8ToAnsi(const char* bytes, int count, CString& ansi);
    static BOOL AnsiToUtf8(LPCSTR text, CString& utf8);

    static CString WriteTag(LPCSTR name, const CString& value, const CString& defaultValue = CString(),
                            BOOL always = FALSE);
    // A raw value (read back without entity decoding) as it stands, unless it
    // holds markup or a line break: then entity-encoded (never items, never indented).
    static CString WriteRawTag(LPCSTR name, const CString& value);
    static CString WriteString(LPCSTR name, const CString& value, const CString& defaultValue = CString(),
                               BOOL always = FALSE);
    static CString WriteBool(LPCSTR name, BOOL value, BOOL defaultValue);
    static CString WriteInt(LPCSTR name, int value, int defaultValue);
    static CString WriteUInt(LPCSTR name, UINT value, UINT defaultValue);
    static CString WriteUIntSimple(LPCSTR name, UINT value, UINT defaultValue);
    static CString WriteDouble(LPCSTR name, double value, double defaultValue);
    static CString WriteColor(LPCSTR name, COLORREF value, COLORREF defaultValue);
    static CString WriteColorTag(LPCSTR name, COLORREF value);
    static CString WriteColorF(LPCSTR name, const CKTColor& value, const CKTColor& defaultValue);
    static CString WriteColorFTag(LPCSTR name, const CKTColor& value);
    static CString WritePoint(LPCSTR name, const POINT& value, const POINT& defaultValue);
    static CString WritePoint(LPCSTR name, const SIZE& value, const SIZE& defaultValue);
    static CString WritePointF(LPCSTR name, double x, double y, double defaultX, double defaultY);
    static CString WriteRect(LPCSTR name, const RECT& value, const RECT& defaultValue);
    static CString FormatColorList(const CArray<COLORREF>& colors);

    static CString FormatBrush(const CKTBrush& brush, BOOL always);
    static CString WriteBrush(LPCSTR name, const CKTBrush& brush, BOOL always);
    static CString FormatImage(const CKTImage& image, BOOL always, BOOL withId);
    static CString FormatTextFormat(const CKTTextFormat& format);
    static CString WriteTextFormat(LPCSTR name, const CKTTextFormat& format);
    static CString FormatStrokeStyle(const CKTStrokeStyle& style);
    static CString WriteStrokeStyle(LPCSTR name, const CKTStrokeStyle& style);

    static void AppendItem(CString& text, const CString& item);
    static void WriteItem(CString& text, LPCSTR name, const CString& value, BOOL always = FALSE);

    // Locale-independent number text: "%f" (six decimals) and the C
    // library's decimal reading, always with a full stop.
    static CString FormatDouble(double value);
    // Decimal text to a 64-bit integer, clamped at its limits; leading white
    // space, an optional sign, digits up to the first other character.
    static long long ConvertInteger(LPCSTR text);

private:
    // Takes the item out and parses its value; false when it is absent.
    // A value present that does not parse is damage, unless it is empty (a
    // field left as it is) or its parts already said why.
    template <class T>
    BOOL ReadParsed(LPCSTR name, T& value, BOOL (*parse)(const CString&, T&))
    {
        CString text;
        if (!ExcludeTag(name, text))
            return FALSE;
        const size_t damage = DamageSoFar();
        if (parse(text, value))
            return TRUE;
        ReportUnreadable(name, text, damage);
        return FALSE;
    }
    static size_t DamageSoFar();
    static void ReportUnreadable(LPCSTR name, const CString& text, size_t damageBefore);

    CString m_buffer;  // the text that remains to be read
    BOOL m_childLevel = FALSE;
};

// The names of the text format's tags for its font size, weight and angle,
// set during start-up from the table above.
extern LPCSTR KTTagNameSize;
extern LPCSTR KTTagNameWeight;
extern LPCSTR KTTagNameAngle;
