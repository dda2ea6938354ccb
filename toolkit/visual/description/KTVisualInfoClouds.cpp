/*
 * Converts tag clouds and tree maps to and from tagged text. A cloud owns a flat list of words,
 * while a tree map holds one root group whose children are made by the CreateTreeMapData factory
 * and may be groups again, so reading, writing and deleting are recursive. Readers take the nested
 * lists and blocks first, then the record's own items, and pass the remaining buffer to the base.
 * Writers start with the base and compare with the values a new record begins with, so those two
 * sets of defaults must agree.
 */
#include "toolkit/visual/description/KTVisualInfoClouds.h"

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/ribbon/description/KTDescriptionCheck.h"
#include "toolkit/visual/description/KTVisualRecordLists.h"
#include "toolkit/visual/description/KTVisualTags.h"

namespace {

constexpr LPCSTR kTagLabel = "LABEL";
constexpr LPCSTR kTagValue = "VALUE";
constexpr LPCSTR kTagFill = "FILL_BRUSH";
constexpr LPCSTR kTagTextFormat = "TEXTFORMAT";
// Read as a plain colour for a tag cloud and its words but as a brush for a tree-map group, so
// reader and writer must use the same kind within a record.
constexpr LPCSTR kTagTextBrush = "TEXT_BRUSH";
constexpr LPCSTR kTagHighlighted = "TEXT_HIGHLIGHTED_BRUSH";

// Depth of the tree-map groups being read on this thread. It lives outside the records because the
// factory between two levels takes just the text and cannot pass a depth on. Being per thread,
// loads running side by side do not add to each other's depth.
thread_local int t_groupNesting = 0;

// The toolkit's regular font as a text format, its height scaled; the
// default format when there is no such font.
CKTTextFormat RegularFontFormat(int heightFactor)
{
    LOGFONT logFont{};
    CFont& font = globalData.fontRegular;
    if (font.GetSafeHandle() == nullptr || font.GetLogFont(&logFont) == 0)
        return CKTTextFormat();
    // Multiplying keeps the sign, which tells Windows whether the height means characters or
    // cells: -12 with a factor of 2 gives -24.
    logFont.lfHeight *= heightFactor;
    return CKTTextFormat(logFont);
}

// Written only when it differs from the record's own default.
void WriteFormat(CString& text, const CKTTextFormat& format, const CKTTextFormat& defaultFormat)
{
    // Compares the formatted texts, so a difference that the text form cannot express does not
    // count. The default is built from the regular font at the time of saving. A format left out
    // follows the regular font in use at the next load.
    const CString formatted = CKTTagManager::FormatTextFormat(format);
    if (formatted != CKTTagManager::FormatTextFormat(defaultFormat))
        CKTTagManager::WriteItem(text, kTagTextFormat, formatted, TRUE);
}

}  // namespace

// --- tag cloud -------------------------------------------------------------

BOOL CKTVisualInfo::XTagCloudData::FromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    reader.Finite(kTagValue, m_dblValue);
    reader.Text(kTagLabel, m_strLabel);
    reader.Brush(kTagFill, m_brFill);
    reader.ColorF(kTagTextBrush, m_clrText);
    reader.ColorF(kTagHighlighted, m_clrTextHighlighted);
    reader.ColorF("FILL_OUTLINE", m_clrBorder);
    return TRUE;
}

void CKTVisualInfo::XTagCloudData::ToTag(CString& text) const
{
    CKTVisualTagWriter writer(text);
    writer.Finite(kTagValue, m_dblValue, 0.0);
    writer.Text(kTagLabel, m_strLabel);
    writer.Brush(kTagFill, m_brFill);
    writer.ColorF(kTagTextBrush, m_clrText);
    writer.ColorF(kTagHighlighted, m_clrTextHighlighted);
    writer.ColorF("FILL_OUTLINE", m_clrBorder);
}

// ToTag leaves out values equal to these starting colours, so a change here needs the same change
// there, or an omitted colour would come back different.
CKTVisualInfo::XElementTagCloud::XElementTagCloud()
    : XElement("TagCloud"),
      m_fmtText(DefaultTextFormat()),
      m_brFill(CKTColor(1, 1, 1, 1), 1.0),
      m_clrText(0, 0, 0, 1),
      m_clrTextHighlighted(DefaultHighlightedColor())
{
}

CKTVisualInfo::XElementTagCloud::~XElementTagCloud()
{
    // The cloud owns the word records that FromTag puts in the list.
    DeleteRecords(m_arDataObjects);
}

CKTTextFormat CKTVisualInfo::XElementTagCloud::DefaultTextFormat()
{
    CKTTextFormat format = RegularFontFormat(2);
    format.SetTextAlignment(2);
    format.SetParagraphAlignment(2);
    return format;
}

CKTColor CKTVisualInfo::XElementTagCloud::DefaultHighlightedColor()
{
    return CKTColor::FromColorRef(RGB(70, 130, 180));
}

BOOL CKTVisualInfo::XElementTagCloud::FromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    // The words use FILL_BRUSH, TEXT_BRUSH and TEXT_HIGHLIGHTED_BRUSH as well, so their list is
    // taken before the cloud's own items of those names.
    ReadRecordList<XTagCloudData>(reader, "DATA_OBJECTS", "DATA_OBJECT", m_arDataObjects);
    m_SortOrder = reader.Ranged("SORT_ORDER", 0, 2);
    reader.Flag("SORT_DESCENDING", m_bDescending);
    reader.Integer("MAX_WEIGHT", m_nMaxWeight);
    reader.Finite("FONT_SIZE_STEP", m_dblFontSizeStep);
    reader.Finite("MARGIN_HORZ", m_dblMarginHorz);
    reader.Finite("MARGIN_VERT", m_dblMarginVert);
    reader.Format(kTagTextFormat, m_fmtText);
    reader.Brush(kTagFill, m_brFill);
    reader.ColorF(kTagTextBrush, m_clrText);
    reader.ColorF(kTagHighlighted, m_clrTextHighlighted);
    return XElement::FromTag(reader.GetBuffer());
}

void CKTVisualInfo::XElementTagCloud::ToTag(CString& text) const
{
    XElement::ToTag(text);
    CKTVisualTagWriter writer(text);
    writer.Integer("SORT_ORDER", m_SortOrder, 0);
    writer.Flag("SORT_DESCENDING", m_bDescending, FALSE);
    // The defaults repeat the header's initialisers: a weight of 5 is left out and comes back as 5
    // because a new record starts with it.
    writer.Integer("MAX_WEIGHT", m_nMaxWeight, 5);
    writer.Finite("FONT_SIZE_STEP", m_dblFontSizeStep, 0.0);
    writer.Finite("MARGIN_HORZ", m_dblMarginHorz, 5.0);
    writer.Finite("MARGIN_VERT", m_dblMarginVert, 5.0);
    WriteFormat(text, m_fmtText, DefaultTextFormat());
    // Does not use writer.Brush, which leaves out empty brushes. A new cloud starts with a white
    // fill, so an omitted empty brush would be read back as white.
    CKTTagManager::AppendItem(text, CKTTagManager::WriteBrush(kTagFill, m_brFill, TRUE));
    writer.ColorF(kTagTextBrush, m_clrText, CKTColor(0, 0, 0, 1));
    writer.ColorF(kTagHighlighted, m_clrTextHighlighted, DefaultHighlightedColor());
    // Every word is written, an all-default one as an empty block, so that
    // none is lost.
    WriteRecordList(text, "DATA_OBJECTS", "DATA_OBJECT", m_arDataObjects);
}

// --- tree map --------------------------------------------------------------

BOOL CKTVisualInfo::XTreeMapData::FromTag(const CString& /*text*/)
{
    // Nothing to read: the constructor of the derived kind sets the name, and the factory has used
    // NAME to choose that kind.
    return TRUE;
}

void CKTVisualInfo::XTreeMapData::ToTag(CString& text) const
{
    // The factory needs this word to choose between leaf and group when the item is read back.
    CKTVisualTagWriter(text).Raw("NAME", m_strName);
}

BOOL CKTVisualInfo::XTreeMapNode::FromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    reader.Finite(kTagValue, m_dblValue);
    reader.Text(kTagLabel, m_strLabel);
    return XTreeMapData::FromTag(reader.GetBuffer());
}

void CKTVisualInfo::XTreeMapNode::ToTag(CString& text) const
{
    XTreeMapData::ToTag(text);
    CKTVisualTagWriter writer(text);
    writer.Finite(kTagValue, m_dblValue, 0.0);
    writer.Text(kTagLabel, m_strLabel);
}

CKTVisualInfo::XTreeMapGroup::XTreeMapGroup() : XTreeMapData("TreeMapGroup"), m_fmtText(DefaultTextFormat()) {}

CKTVisualInfo::XTreeMapGroup::~XTreeMapGroup()
{
    // Deleting a child group runs this destructor again for its own children, which relies on the
    // virtual destructor of XTreeMapData.
    DeleteRecords(m_arNodes);
}

CKTTextFormat CKTVisualInfo::XTreeMapGroup::DefaultTextFormat()
{
    CKTTextFormat format = RegularFontFormat(1);
    format.SetTextAlignment(2);
    format.SetParagraphAlignment(2);
    format.SetClipText(TRUE);
    return format;
}

BOOL CKTVisualInfo::XTreeMapGroup::FromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    CString block;
    if (reader.Block("NODES", block)) {
        // The root group counts as level 1. A group at level 32 still reads its children, but a
        // group at level 33 has its own NODES reported and left unread, while its label, margins
        // and brushes are still read. This bounds the recursion on nested text.
        ++t_groupNesting;
        if (t_groupNesting <= kMaxNesting) {
            CKTVisualTagReader items(block);
            CStringArray nodes;
            items.List("NODE", nodes);
            for (INT_PTR i = 0; i < nodes.GetSize(); ++i) {
                // The factory gets the item's whole text, so no FromTag call follows here. A kind
                // it does not know gives null and is skipped, and its siblings are still read.
                if (XTreeMapData* node = CreateTreeMapData(nodes[i]))
                    m_arNodes.Add(node);
            }
        } else {
            CKTDescriptionCheck::ReportLeftUnread("tree-map groups nested too deeply: the deeper ones left out", block);
        }
        // Runs after both branches, so the next sibling group starts from the same depth.
        --t_groupNesting;
    }
    reader.Text(kTagLabel, m_strLabel);
    reader.Finite("MARGIN_HORZ", m_dblMarginHorz);
    reader.Finite("MARGIN_VERT", m_dblMarginVert);
    reader.Format(kTagTextFormat, m_fmtText);
    reader.Brush(kTagFill, m_brFill);
    reader.Brush(kTagTextBrush, m_brText);
    return XTreeMapData::FromTag(reader.GetBuffer());
}

void CKTVisualInfo::XTreeMapGroup::ToTag(CString& text) const
{
    XTreeMapData::ToTag(text);
    CKTVisualTagWriter writer(text);
    writer.Text(kTagLabel, m_strLabel);
    writer.Finite("MARGIN_HORZ", m_dblMarginHorz, 1.0);
    writer.Finite("MARGIN_VERT", m_dblMarginVert, 1.0);
    WriteFormat(text, m_fmtText, DefaultTextFormat());
    writer.Brush(kTagFill, m_brFill);
    writer.Brush(kTagTextBrush, m_brText);
    WriteRecordList(text, "NODES", "NODE", m_arNodes, TRUE);
}

BOOL CKTVisualInfo::XElementTreeMap::FromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    CString root;
    // The root is a member of known type, so it is read directly and its NAME is not consulted.
    // Without the block it stays as constructed.
    if (reader.Block("ROOT", root))
        m_Root.FromTag(root);
    // ToTag leaves out a layout of 1, so a missing tag has to mean 1 and not 0.
    m_LayoutType = reader.Ranged("LAYOUT_TYPE", 0, 1, 1);
    return XElement::FromTag(reader.GetBuffer());
}

void CKTVisualInfo::XElementTreeMap::ToTag(CString& text) const
{
    XElement::ToTag(text);
    CKTVisualTagWriter writer(text);
    writer.Integer("LAYOUT_TYPE", m_LayoutType, 1);
    // The root writes its NAME in any case, so the block is present even for a tree without nodes.
    CString root;
    m_Root.ToTag(root);
    writer.Block("ROOT", root);
}
