/*
 * Converts elements that host a child window: a plain host, an edit and a grid. XControlElement
 * handles the shared part and calls the virtual colour and theme methods, so a derived kind
 * supplies the conversion for its own colour type. Host and edit do this through a paired reader
 * and writer, while the grid has its own code because its scroll-bar colours travel apart from its
 * other colours. The derived FromTag methods read their own items and then call the base, and the
 * ToTag methods call the base first.
 */
#include "toolkit/visual/description/KTVisualInfo.h"

#include "toolkit/visual/description/KTVisualColorTags.h"
#include "toolkit/visual/description/KTVisualTags.h"

namespace {

constexpr LPCSTR kTagColors = "COLORS";
constexpr LPCSTR kTagScrollBars = "SCROLLBARS";
constexpr LPCSTR kTagHeader = "HEADER";
// Used inside stored grid themes; the grid's current scroll-bar colours travel in SCROLLBARS
// instead.
constexpr LPCSTR kTagScrollBarColors = "SCROLLBAR_COLORS";

// Binds the reading and writing functions of one colour type, so the current set and the stored
// themes of a kind go through the same two functions.
constexpr CKTColorSetTags<CKTWndHostColors> kHostTags{VisualColorTags::ReadWndHostColors,
                                                   VisualColorTags::WriteWndHostColors};
constexpr CKTColorSetTags<CKTEditColors> kEditTags{VisualColorTags::ReadEditColors, VisualColorTags::WriteEditColors};

}  // namespace

// --- hosted control --------------------------------------------------------

CKTVisualInfo::XControlElement::XControlElement(LPCSTR elementName) : XElement(elementName) {}

BOOL CKTVisualInfo::XControlElement::FromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    // Each theme goes to the derived kind's ColorThemeFromTag. The themes are taken before COLORS,
    // which holds the current set.
    ReadColorThemes(reader);
    CString colors;
    if (reader.Block(kTagColors, colors))
        ColorsFromTag(colors);
    reader.Raw("RTC_CONTROL_NAME", m_strRTCName);
    reader.Format("TEXTFORMAT", m_fmtText);
    return XElement::FromTag(text);
}

void CKTVisualInfo::XControlElement::ToTag(CString& text) const
{
    XElement::ToTag(text);
    CKTVisualTagWriter writer(text);
    writer.Raw("RTC_CONTROL_NAME", m_strRTCName);
    writer.Format("TEXTFORMAT", m_fmtText);
    CString colors;
    // Virtual call: a kind without colours adds nothing, and the empty block is then left out.
    ColorsToTag(colors);
    writer.Block(kTagColors, colors);
    WriteColorThemes(text);
}

// --- window host -----------------------------------------------------------

CKTVisualInfo::XElementControlHost::XElementControlHost() : XControlElement("ControlHost") {}

BOOL CKTVisualInfo::XElementControlHost::ColorsFromTag(const CString& text)
{
    return kHostTags.read(text, m_Colors);
}

void CKTVisualInfo::XElementControlHost::ColorsToTag(CString& text) const
{
    kHostTags.write(text, m_Colors);
}

int CKTVisualInfo::XElementControlHost::GetColorThemeCount() const
{
    return static_cast<int>(m_arColorThemes.GetSize());
}

BOOL CKTVisualInfo::XElementControlHost::ColorThemeFromTag(const CString& text, int /*index*/)
{
    // Parses the text as one set and appends it to the list, so a theme's index follows from its
    // order in the text.
    return kHostTags.AddTheme(text, m_arColorThemes);
}

void CKTVisualInfo::XElementControlHost::ColorThemeToTag(CString& text, int index) const
{
    kHostTags.WriteTheme(text, m_arColorThemes, index);
}

// --- edit ------------------------------------------------------------------

CKTVisualInfo::XElementControlEdit::XElementControlEdit() : XControlElement("ControlEdit") {}

BOOL CKTVisualInfo::XElementControlEdit::FromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    // The edit's own two texts are taken here; its colours arrive through the base, which calls
    // back into ColorsFromTag below.
    reader.Text("TEXT_VALUE", m_strText);
    reader.Text("TEXT_PROMPT", m_strPrompt);
    return XControlElement::FromTag(text);
}

void CKTVisualInfo::XElementControlEdit::ToTag(CString& text) const
{
    // Base items come first and the edit's own after them; reading goes by tag and does not depend
    // on this order.
    XControlElement::ToTag(text);
    CKTVisualTagWriter writer(text);
    writer.Text("TEXT_VALUE", m_strText);
    writer.Text("TEXT_PROMPT", m_strPrompt);
}

BOOL CKTVisualInfo::XElementControlEdit::ColorsFromTag(const CString& text)
{
    return kEditTags.read(text, m_Colors);
}

void CKTVisualInfo::XElementControlEdit::ColorsToTag(CString& text) const
{
    kEditTags.write(text, m_Colors);
}

int CKTVisualInfo::XElementControlEdit::GetColorThemeCount() const
{
    return static_cast<int>(m_arColorThemes.GetSize());
}

BOOL CKTVisualInfo::XElementControlEdit::ColorThemeFromTag(const CString& text, int /*index*/)
{
    return kEditTags.AddTheme(text, m_arColorThemes);
}

void CKTVisualInfo::XElementControlEdit::ColorThemeToTag(CString& text, int index) const
{
    kEditTags.WriteTheme(text, m_arColorThemes, index);
}

// --- grid ------------------------------------------------------------------

CKTVisualInfo::XElementControlGrid::XElementControlGrid() : XControlElement("ControlGrid") {}

BOOL CKTVisualInfo::XElementControlGrid::FromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    CString block;
    if (reader.Block(kTagScrollBars, block)) {
        XWinScrollBars scrollBars;
        // The helper starts with the grid's present colours, so a colour that the block does not
        // mention keeps its value when the set is copied back.
        scrollBars.m_Colors = m_Colors.scrollBarColors;
        scrollBars.FromTag(block);
        m_Colors.scrollBarColors = scrollBars.m_Colors;
    }
    if (reader.Block(kTagHeader, block)) {
        // A reader on the block alone keeps the header's ENABLE and FLAGS apart from items of the
        // grid itself.
        CKTVisualTagReader header(block);
        header.Flag("ENABLE", m_Header.m_bIsEnabled);
        header.Flag("SELECT_ALL_MARKER", m_Header.m_bSelectAllMarker);
        header.Flag("DRAG_ITEMS", m_Header.m_bDragItems);
        header.Integer("FLAGS", m_Header.m_nFlags);
    }
    // The base now reads COLORS into the same m_Colors whose scroll-bar part was filled above.
    // That works because ReadGridColors leaves this part alone.
    return XControlElement::FromTag(reader.GetBuffer());
}

void CKTVisualInfo::XElementControlGrid::ToTag(CString& text) const
{
    XControlElement::ToTag(text);
    CKTVisualTagWriter writer(text);
    // A temporary record lends its text form to the scroll-bar colours, the reverse of the copy
    // made in FromTag.
    XWinScrollBars scrollBars;
    scrollBars.m_Colors = m_Colors.scrollBarColors;
    CString block;
    scrollBars.ToTag(block);
    writer.Block(kTagScrollBars, block);

    // Collected in a separate string so that an untouched header disappears: with three TRUE flags
    // and -1 nothing is written into it, and the empty block is left out. The defaults must match
    // the initialisers of XHeader.
    CString header;
    CKTVisualTagWriter headerWriter(header);
    headerWriter.Flag("ENABLE", m_Header.m_bIsEnabled, TRUE);
    headerWriter.Flag("SELECT_ALL_MARKER", m_Header.m_bSelectAllMarker, TRUE);
    headerWriter.Flag("DRAG_ITEMS", m_Header.m_bDragItems, TRUE);
    headerWriter.Unsigned("FLAGS", m_Header.m_nFlags, -1);
    writer.Block(kTagHeader, header);
}

BOOL CKTVisualInfo::XElementControlGrid::ColorsFromTag(const CString& text)
{
    return VisualColorTags::ReadGridColors(text, m_Colors);
}

void CKTVisualInfo::XElementControlGrid::ColorsToTag(CString& text) const
{
    VisualColorTags::WriteGridColors(text, m_Colors);
}

int CKTVisualInfo::XElementControlGrid::GetColorThemeCount() const
{
    return static_cast<int>(m_arColorThemes.GetSize());
}

BOOL CKTVisualInfo::XElementControlGrid::ColorThemeFromTag(const CString& text, int /*index*/)
{
    CKTVisualTagReader reader(text);
    // Starts from a new set, so a theme without SCROLLBAR_COLORS gets the default scroll-bar
    // colours and not the grid's current ones.
    CKTGridColors colors;
    CString block;
    if (reader.Block(kTagScrollBarColors, block))
        VisualColorTags::ReadScrollBarCustomColors(block, colors.scrollBarColors);
    // Reads from the reader's buffer, after the scroll-bar block has been dealt with, and fills
    // the other colours of the same set.
    VisualColorTags::ReadGridColors(reader.GetBuffer(), colors);
    m_arColorThemes.Add(colors);
    return TRUE;
}

void CKTVisualInfo::XElementControlGrid::ColorThemeToTag(CString& text, int index) const
{
    // Must precede the indexing below; a bad index raises the exception before anything is
    // written.
    CheckThemeIndex(index, m_arColorThemes.GetSize());
    const CKTGridColors& colors = m_arColorThemes[index];
    VisualColorTags::WriteGridColors(text, colors);
    // A theme has to carry its scroll-bar colours itself, since WriteGridColors omits them and the
    // grid's SCROLLBARS block holds those of the current set.
    CString block;
    VisualColorTags::WriteScrollBarCustomColors(block, colors.scrollBarColors);
    CKTVisualTagWriter(text).Block(kTagScrollBarColors, block, TRUE);
}
