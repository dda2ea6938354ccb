/*
 * Converts the base element, data, image, scroll bar and container records to and from tagged
 * text. Each FromTag wraps its text in a reader that fills the members by tag name, and the
 * matching ToTag writes the same names through a writer. The container drives the nesting: it
 * hands inner blocks to its scroll bars, to the element factory and to its theme reader, and on
 * writing builds each inner block in a string of its own before wrapping it. Names and defaults
 * have to agree between the two directions, or a value will not survive a round trip.
 */
#include "toolkit/visual/description/KTVisualInfo.h"

#include <algorithm>
#include <memory>

#include "toolkit/visual/description/KTVisualColorTags.h"
#include "toolkit/visual/description/KTVisualRecordLists.h"
#include "toolkit/visual/description/KTVisualTags.h"

namespace {

// Tag names used by both directions are kept as constants, so that reader and writer cannot drift
// apart. They are part of the stored format: changing one makes existing text unreadable for that
// value.
constexpr LPCSTR kTagRect = "RECT";
constexpr LPCSTR kRecordTagColors = "COLORS";
constexpr LPCSTR kTagFillBrush = "FILL_BRUSH";
constexpr LPCSTR kTagFillOutline = "FILL_OUTLINE";
constexpr LPCSTR kRecordTagScrollBars = "SCROLLBARS";
constexpr LPCSTR kRecordTagStyle = "STYLE";
constexpr LPCSTR kTagThemes = "VISUAL_THEMES";
constexpr LPCSTR kTagTheme = "VISUAL_THEME";
constexpr LPCSTR kTagSelected = "SELECTED";
constexpr LPCSTR kTagThemeName = "THEME_NAME";

// Both DPI limits are inclusive. A value outside them is replaced by the default and not moved to
// the nearer limit.
constexpr int kMinDpi = 48;
constexpr int kMaxDpi = 960;
constexpr int kMaxScrollBarStyle = 4;

// "STYLE" read into a value that starts at the default, then clamped.
int ReadStyle(CKTVisualTagReader& reader, int defaultStyle)
{
    int style = defaultStyle;
    reader.Integer(kRecordTagStyle, style);
    // Out-of-range styles move to the nearest limit: 7 becomes 4 and -3 becomes 0.
    return std::clamp(style, 0, kMaxScrollBarStyle);
}

}  // namespace

// --- element ---------------------------------------------------------------

CKTVisualInfo::XElement::XElement(LPCSTR elementName) : XBase(elementName) {}

BOOL CKTVisualInfo::XElement::FromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    reader.Text(kTagAccTestingName, m_strAccTestingName);
    reader.Id(kTagId, m_ID);
    reader.Rectangle(kTagRect, m_rect);
    reader.Flag("VISIBLE", m_bIsVisible);
    reader.Flag("ENABLED", m_bIsEnabled);
    reader.Flag("AUTO_DESTROY", m_bIsAutoDestroy);
    return TRUE;
}

void CKTVisualInfo::XElement::ToTag(CString& text) const
{
    // The base part goes into the text first, and the writer below then adds to the same string.
    XBase::ToTag(text);
    CKTVisualTagWriter writer(text);
    writer.Id(kTagId, m_ID);
    writer.Rectangle(kTagRect, m_rect);
    // The last argument is the default at which the tag is left out. It must equal the value the
    // member has before FromTag runs, because a missing tag tells the reader nothing.
    writer.Flag("VISIBLE", m_bIsVisible, TRUE);
    writer.Flag("ENABLED", m_bIsEnabled, TRUE);
    writer.Flag("AUTO_DESTROY", m_bIsAutoDestroy, TRUE);
}

BOOL CKTVisualInfo::XElement::ColorsFromTag(const CString& /*text*/)
{
    // Reports success without reading, so that element kinds without colours need no override.
    return TRUE;
}

void CKTVisualInfo::XElement::ColorsToTag(CString& /*text*/) const {}

int CKTVisualInfo::XElement::GetColorThemeCount() const
{
    // With a count of 0, WriteColorThemes has no themes to write. A derived record that keeps
    // themes must override this together with the two theme methods below.
    return 0;
}

BOOL CKTVisualInfo::XElement::ColorThemeFromTag(const CString& /*text*/, int /*index*/)
{
    return TRUE;
}

void CKTVisualInfo::XElement::ColorThemeToTag(CString& /*text*/, int /*index*/) const {}

void CKTVisualInfo::XElement::ReadColorThemes(CKTTagManager& manager)
{
    // The call is virtual, so each block reaches the theme reader of the derived record. Index -1
    // means that no position is given, and the returned BOOL is ignored, so one failed theme does
    // not stop the rest.
    ReadThemeBlocks(manager, [this](const CString& theme) { ColorThemeFromTag(theme, -1); });
}

void CKTVisualInfo::XElement::WriteColorThemes(CString& text) const
{
    WriteThemeBlocks(text, GetColorThemeCount(), [this](CString& theme, int index) { ColorThemeToTag(theme, index); });
}

// --- data and image --------------------------------------------------------

BOOL CKTVisualInfo::XData::FromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    reader.Finite("DATA_VALUE", m_dblValue);
    return TRUE;
}

void CKTVisualInfo::XData::ToTag(CString& text) const
{
    CKTVisualTagWriter writer(text);
    writer.Raw("DATA_NAME", m_strDataName);
    writer.Finite("DATA_VALUE", m_dblValue, 0.0);
}

BOOL CKTVisualInfo::XImage::FromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    reader.Id("RESOURCE_ID", m_ID);
    reader.Raw("RESOURCE_TYPE", m_strType);
    reader.Text("PATH", m_strPath);
    reader.Extent("ICON_SIZE", m_sizeIcon);
    reader.Flag("ALPHA_ICON", m_bIsAlphaIcon);
    reader.Flag("IGNORE_ALPHA_BITMAP", m_bIsIgnoreAlphaBitmap);
    reader.Flag("MAPTO3D", m_bMapTo3D);
    reader.Finite("LIGHT_RATIO", m_dblLightRatio);
    reader.ColorF("COLOR_THEME", m_clrTheme);
    reader.ExtentF("SIZE_DEST", m_dblDestWidth, m_dblDestHeight);
    return TRUE;
}

void CKTVisualInfo::XImage::ToTag(CString& text) const
{
    CKTVisualTagWriter writer(text);
    writer.Id("RESOURCE_ID", m_ID);
    writer.Raw("RESOURCE_TYPE", m_strType);
    writer.Text("PATH", m_strPath);
    writer.Extent("ICON_SIZE", m_sizeIcon);
    writer.Flag("ALPHA_ICON", m_bIsAlphaIcon, FALSE);
    writer.Flag("IGNORE_ALPHA_BITMAP", m_bIsIgnoreAlphaBitmap, FALSE);
    writer.Flag("MAPTO3D", m_bMapTo3D, FALSE);
    // The default ratio is 1.0, not 0, so an image with ratio 0 still gets its tag.
    writer.Finite("LIGHT_RATIO", m_dblLightRatio, 1.0);
    writer.ColorF("COLOR_THEME", m_clrTheme);
    writer.ExtentF("SIZE_DEST", m_dblDestWidth, m_dblDestHeight);
}

// --- scroll bars -----------------------------------------------------------

BOOL CKTVisualInfo::XScrollBars::FromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    CString colors;
    if (reader.Block(kRecordTagColors, colors))
        VisualColorTags::ReadScrollBarTheme(colors, m_ColorTheme);
    reader.Flag("ENABLE", m_bIsEnabled);
    reader.Integer("AUTO_HIDE", m_nAutoHide);
    // Unlike the members above, the style is assigned even when the text has no STYLE tag, so an
    // earlier value falls back to 0. That is the same default ToTag uses when it leaves the tag
    // out.
    m_nStyle = ReadStyle(reader, 0);
    return TRUE;
}

void CKTVisualInfo::XScrollBars::ToTag(CString& text) const
{
    CKTVisualTagWriter writer(text);
    writer.Flag("ENABLE", m_bIsEnabled, FALSE);
    writer.Unsigned("AUTO_HIDE", m_nAutoHide, 2);
    writer.Integer(kRecordTagStyle, m_nStyle, 0);
    CString colors;
    VisualColorTags::WriteScrollBarTheme(colors, m_ColorTheme);
    writer.Block(kRecordTagColors, colors);
}

BOOL CKTVisualInfo::XWinScrollBars::FromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    CString colors;
    if (reader.Block(kRecordTagColors, colors))
        VisualColorTags::ReadScrollBarCustomColors(colors, m_Colors);
    // The default is 1 here, against 0 in XScrollBars. ToTag below has to use the same number, or
    // an omitted style would come back changed.
    m_nStyle = ReadStyle(reader, 1);
    return TRUE;
}

void CKTVisualInfo::XWinScrollBars::ToTag(CString& text) const
{
    CKTVisualTagWriter writer(text);
    writer.Integer(kRecordTagStyle, m_nStyle, 1);
    CString colors;
    VisualColorTags::WriteScrollBarCustomColors(colors, m_Colors);
    writer.Block(kRecordTagColors, colors);
}

// --- container -------------------------------------------------------------

CKTVisualInfo::XContainer::XContainer() : XBase("Container") {}

CKTVisualInfo::XContainer::~XContainer()
{
    // The container owns the element records, so they are deleted with it.
    RemoveElements();
}

void CKTVisualInfo::XContainer::RemoveElements()
{
    DeleteRecords(m_arElements);
}

BOOL CKTVisualInfo::XContainer::FromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    CString block;
    // The nested blocks are taken before the container's own simple tags, some of which share
    // names with tags inside them: RECT also occurs in elements, and FILL_BRUSH in themes. The
    // string is reused for each block, so its content must be consumed before the next Block call.
    if (reader.Block(kRecordTagScrollBars, block))
        m_ScrollBars.FromTag(block);
    if (reader.Block("ELEMENTS", block)) {
        CKTVisualTagReader elements(block);
        CStringArray items;
        elements.List("ELEMENT", items);
        for (INT_PTR i = 0; i < items.GetSize(); ++i) {
            // The factory may return null, in which case the item is skipped. Positions in
            // m_arElements can therefore differ from those in the text: if the second of three
            // items yields nothing, the third ends up at index 1.
            std::unique_ptr<XElement> element(CreateElement(items[i]));
            if (element) {
                // Add comes before release: if growing the array throws, the smart pointer still
                // owns the element and deletes it. Elements are appended to those already present,
                // so a caller that wants to replace them must call RemoveElements first.
                m_arElements.Add(element.get());
                element.release();
            }
        }
    }
    if (reader.Block(kTagThemes, block)) {
        CKTVisualTagReader themes(block);
        // The selection waits in a local because its valid range is known only once the themes
        // below have been added.
        int selected = m_nSelectedTheme;
        themes.Integer(kTagSelected, selected);
        CStringArray items;
        themes.List(kTagTheme, items);
        for (INT_PTR i = 0; i < items.GetSize(); ++i)
            ColorThemeFromTag(items[i], -1);
        // -1 stands for no selection. With three themes, 2 is kept, while 3 or -2 becomes -1.
        m_nSelectedTheme = selected >= -1 && selected < m_arColorThemes.GetSize() ? selected : -1;
    }
    reader.Text(kTagAccTestingName, m_strAccTestingName);
    int dpi = m_nDPI;
    // A DPI of 20 or 2000 becomes kDefaultDpi, while 48 and 960 are accepted. If no integer is
    // read, the present value stays.
    if (reader.Integer("DPI", dpi))
        m_nDPI = dpi >= kMinDpi && dpi <= kMaxDpi ? dpi : kDefaultDpi;
    reader.Flag("DYNAMIC_OBJECTS_ON_TOP", m_bDynamicObjectsOnTop);
    reader.Rectangle(kTagRect, m_rect);
    reader.Brush(kTagFillBrush, m_brFill);
    reader.Brush(kTagFillOutline, m_brOutline);
    return TRUE;
}

void CKTVisualInfo::XContainer::ToTag(CString& text) const
{
    XBase::ToTag(text);
    CKTVisualTagWriter writer(text);
    writer.Unsigned("DPI", m_nDPI, kDefaultDpi);
    writer.Flag("DYNAMIC_OBJECTS_ON_TOP", m_bDynamicObjectsOnTop, TRUE);
    writer.Rectangle(kTagRect, m_rect);
    writer.Brush(kTagFillBrush, m_brFill);
    writer.Brush(kTagFillOutline, m_brOutline);
    CString block;
    m_ScrollBars.ToTag(block);
    writer.Block(kRecordTagScrollBars, block);

    WriteRecordList(text, "ELEMENTS", "ELEMENT", m_arElements, TRUE);

    // Without themes the whole block is omitted, including SELECTED. Themes must stay the last
    // thing written here, since anything placed after this return would be lost for a container
    // that has none.
    if (m_arColorThemes.GetSize() == 0)
        return;
    CString themes;
    CKTVisualTagWriter themesWriter(themes);
    themesWriter.Integer(kTagSelected, m_nSelectedTheme, -1);
    for (INT_PTR i = 0; i < m_arColorThemes.GetSize(); ++i) {
        CString theme;
        ColorThemeToTag(theme, static_cast<int>(i));
        themesWriter.Block(kTagTheme, theme, TRUE);
    }
    writer.Block(kTagThemes, themes, TRUE);
}

BOOL CKTVisualInfo::XContainer::ColorThemeFromTag(const CString& text, int /*index*/)
{
    CKTVisualTagReader reader(text);
    CString name;
    reader.Text(kTagThemeName, name);
    CKTVisualContainerColorTheme theme;
    CString scrollBars;
    if (reader.Block(kRecordTagScrollBars, scrollBars))
        VisualColorTags::ReadScrollBarTheme(scrollBars, theme.m_ScrollBarTheme);
    reader.Brush(kTagFillBrush, theme.m_brFill);
    reader.Brush(kTagFillOutline, theme.m_brOutline);
    // Both arrays grow together, even when the name is empty, so that one index finds a theme and
    // its name. The index argument is ignored because a theme is always appended.
    m_arColorThemes.Add(theme);
    m_arThemeNames.Add(name);
    return TRUE;
}

void CKTVisualInfo::XContainer::ColorThemeToTag(CString& text, int index) const
{
    // The smaller of the two sizes is the limit, so an index that passes is valid in both arrays:
    // three themes with two names allow only 0 and 1.
    CheckThemeIndex(index, std::min(m_arColorThemes.GetSize(), m_arThemeNames.GetSize()));
    const CKTVisualContainerColorTheme& theme = m_arColorThemes[index];
    CKTVisualTagWriter writer(text);
    writer.Text(kTagThemeName, m_arThemeNames[index]);
    writer.Brush(kTagFillBrush, theme.m_brFill);
    writer.Brush(kTagFillOutline, theme.m_brOutline);
    CString scrollBars;
    VisualColorTags::WriteScrollBarTheme(scrollBars, theme.m_ScrollBarTheme);
    writer.Block(kRecordTagScrollBars, scrollBars);
}
