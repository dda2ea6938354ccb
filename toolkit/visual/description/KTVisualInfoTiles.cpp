/*
 * Converts a tile board and its caption buttons, group captions and tiles to and from tagged text.
 * The board reads its three item lists first, then its own settings, and leaves the common element
 * settings to XElement. Each item kind works the same way: it reads its own tags and then passes
 * the reader's buffer to the shared item base, while writing runs in the opposite order, base
 * first. The board owns its item records and deletes them in its destructor. Its default square
 * size comes from the application font at construction time.
 */
#include "toolkit/visual/description/KTVisualInfoTiles.h"

#include <cmath>
#include <cstdlib>

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/visual/description/KTVisualRecordLists.h"
#include "toolkit/visual/description/KTVisualTags.h"

namespace {

constexpr LPCSTR kTagRtc = "RTC_NAME";
constexpr LPCSTR kTileTagFill = "FILL_BRUSH";
constexpr LPCSTR kTileTagOutline = "FILL_OUTLINE";
constexpr LPCSTR kTagImage = "IMAGE";
constexpr LPCSTR kTagGroup = "GROUP";

void ReadImage(CKTVisualTagReader& reader, LPCSTR tag, CKTVisualInfo::XImage& image)
{
    CString block;
    // If the block is absent, the image keeps what it had.
    if (reader.Block(tag, block))
        image.FromTag(block);
}

void WriteImage(CString& text, LPCSTR tag, const CKTVisualInfo::XImage& image)
{
    CString block;
    image.ToTag(block);
    // This short-lived writer adds to the same string as the caller's own writer, so the block
    // lands at the point of the call, between the caller's other tags.
    CKTVisualTagWriter(text).Block(tag, block);
}

}  // namespace

// --- items -----------------------------------------------------------------

void CKTVisualInfo::XWinUIBaseElement::ReadCustomProps(CKTVisualTagReader& reader)
{
    // The base ToTag writes this tag, but the base FromTag does not read it. Each derived FromTag
    // therefore calls this method itself, and a new item kind has to do the same or its custom
    // properties are lost on reading.
    reader.Text("CUSTOM_PROPS", m_strCustomProps);
}

BOOL CKTVisualInfo::XWinUIBaseElement::FromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    reader.Text("TEXT_NAME", m_strName);
    reader.Text("TOOLTIP", m_strToolTip);
    reader.Text("DESCRIPTION", m_strDescription);
    reader.Flag("VISIBLE", m_bIsVisible);
    reader.ColorF("TEXT_BRUSH", m_clrText);
    CString view;
    if (reader.Block("VIEW", view))
        ViewFromTag(view);
    // RTC_NAME also occurs inside the VIEW block, where it names the class of the view. The item's
    // own one is read only after that block has been dealt with.
    reader.Raw(kTagRtc, m_strRTI);
    return TRUE;
}

void CKTVisualInfo::XWinUIBaseElement::ToTag(CString& text) const
{
    CKTVisualTagWriter writer(text);
    writer.Raw(kTagRtc, m_strRTI);
    writer.Text("TEXT_NAME", m_strName);
    writer.Text("TOOLTIP", m_strToolTip);
    writer.Text("DESCRIPTION", m_strDescription);
    writer.Flag("VISIBLE", m_bIsVisible, TRUE);
    writer.ColorF("TEXT_BRUSH", m_clrText);
    CString view;
    // The view gets its own string and is then wrapped in VIEW, which keeps its RTC_NAME apart
    // from the item's.
    ViewToTag(view);
    writer.Block("VIEW", view);
    writer.Text("CUSTOM_PROPS", m_strCustomProps);
}

BOOL CKTVisualInfo::XWinUIBaseElement::ViewFromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    reader.Raw(kTagRtc, m_strRTIView);
    reader.Integer("ID_VIEW", m_nViewID);
    reader.Text("TEXT_VIEW", m_strViewText);
    return TRUE;
}

void CKTVisualInfo::XWinUIBaseElement::ViewToTag(CString& text) const
{
    // The id and text are kept also for a view without a class.
    CKTVisualTagWriter writer(text);
    writer.Raw(kTagRtc, m_strRTIView);
    writer.Unsigned("ID_VIEW", m_nViewID, 0);
    writer.Text("TEXT_VIEW", m_strViewText);
}

BOOL CKTVisualInfo::XWinUICaptionButton::FromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    ReadCustomProps(reader);
    CString view;
    // The view is handled here, ahead of the button's own tags, although the base FromTag looks
    // for a VIEW block as well.
    if (reader.Block("VIEW", view))
        ViewFromTag(view);
    reader.Integer("ID_CMD", m_nCommandID);
    reader.Text("TEXT_DESCRIPTION", m_strDescriptionText);
    ReadImage(reader, kTagImage, m_Image);
    // The base gets the reader's buffer, not the original text, so it works on the text as the
    // reads above have left it.
    return XWinUIBaseElement::FromTag(reader.GetBuffer());
}

void CKTVisualInfo::XWinUICaptionButton::ToTag(CString& text) const
{
    XWinUIBaseElement::ToTag(text);
    CKTVisualTagWriter writer(text);
    writer.Unsigned("ID_CMD", m_nCommandID, 0);
    writer.Text("TEXT_DESCRIPTION", m_strDescriptionText);
    WriteImage(text, kTagImage, m_Image);
}

BOOL CKTVisualInfo::XWinUIGroupCaption::FromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    ReadCustomProps(reader);
    reader.Integer(kTagGroup, m_nGroup);
    reader.Flag("CLICKABLE", m_bIsClickable);
    reader.Brush(kTileTagFill, m_brFill);
    // The outline of a group caption is a brush. XWinUITile stores a plain colour under the same
    // tag name, so the two are not interchangeable.
    reader.Brush(kTileTagOutline, m_brOutline);
    return XWinUIBaseElement::FromTag(reader.GetBuffer());
}

void CKTVisualInfo::XWinUIGroupCaption::ToTag(CString& text) const
{
    XWinUIBaseElement::ToTag(text);
    CKTVisualTagWriter writer(text);
    // A caption without a group holds -1, so group 0 is written out. Tiles use 0 as their default,
    // and there group 0 is the one left out.
    writer.Integer(kTagGroup, m_nGroup, -1);
    writer.Flag("CLICKABLE", m_bIsClickable, FALSE);
    writer.Brush(kTileTagFill, m_brFill);
    writer.Brush(kTileTagOutline, m_brOutline);
}

BOOL CKTVisualInfo::XWinUITile::FromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    ReadCustomProps(reader);
    reader.Text("TEXT_HEADER", m_strHeader);
    reader.Text("TEXT", m_strText);
    // The glyph is always assigned from the result of Ranged, with limits -1 to 9 and -1 as the
    // fallback, so a tile read again does not keep its earlier glyph.
    m_BadgeGlyph = reader.Ranged("BADGE_GLYPH", -1, 9, -1);
    reader.Integer("BADGE_NUMBER", m_nBadgeNumber);
    reader.Integer("BADGE_CUSTOM_NUMBER", m_nBadgeCustomNumber);
    reader.Integer(kTagGroup, m_nGroup);
    reader.Integer("IMPORTANCE", m_nImportance);
    // The tag must keep this exact spelling, which ToTag shares, or stored tile types will no
    // longer be found.
    m_Type = reader.Ranged("TYLE_TYPE", 0, 2);
    reader.NonNegative("BORDER_WIDTH", m_dblBorderWidth);
    ReadImage(reader, kTagImage, m_Image);
    reader.Flag("IMAGE_STRETCH", m_bStretchImage);
    reader.Brush(kTileTagFill, m_brFill);
    reader.ColorF(kTileTagOutline, m_clrOutline);
    return XWinUIBaseElement::FromTag(reader.GetBuffer());
}

void CKTVisualInfo::XWinUITile::ToTag(CString& text) const
{
    XWinUIBaseElement::ToTag(text);
    CKTVisualTagWriter writer(text);
    writer.Text("TEXT_HEADER", m_strHeader);
    writer.Text("TEXT", m_strText);
    writer.Integer("BADGE_GLYPH", m_BadgeGlyph, -1);
    writer.Integer("BADGE_NUMBER", m_nBadgeNumber, -1);
    writer.Integer("BADGE_CUSTOM_NUMBER", m_nBadgeCustomNumber, -1);
    writer.Integer(kTagGroup, m_nGroup, 0);
    writer.Integer("IMPORTANCE", m_nImportance, 0);
    writer.Integer("TYLE_TYPE", m_Type, 0);
    // 2.0 is the width that gets no tag, so a border of width 0 is written explicitly and comes
    // back as 0.
    writer.Finite("BORDER_WIDTH", m_dblBorderWidth, 2.0);
    WriteImage(text, kTagImage, m_Image);
    writer.Flag("IMAGE_STRETCH", m_bStretchImage, FALSE);
    writer.Brush(kTileTagFill, m_brFill);
    writer.ColorF(kTileTagOutline, m_clrOutline);
}

// --- board -----------------------------------------------------------------

CKTVisualInfo::XElementWinUITiles::XElementWinUITiles()
    : XElement("WinUITiles"),
      m_brFill(CKTColor::FromColorRef(RGB(70, 130, 180)), 1.0),
      m_clrCaptionForeground(1, 1, 1, 1)
{
    // The size depends on the font at this moment, so two boards created before and after a font
    // change can start with different squares.
    GetDefaultSquareSize(m_dblSquareWidth, m_dblSquareHeight);
}

CKTVisualInfo::XElementWinUITiles::~XElementWinUITiles()
{
    // The board owns the records in all three arrays, so pointers to them must not be used once it
    // is gone.
    DeleteRecords(m_arCaptionButtons);
    DeleteRecords(m_arGroupCaptions);
    DeleteRecords(m_arTiles);
}

void CKTVisualInfo::XElementWinUITiles::GetDefaultSquareSize(double& width, double& height)
{
    LOGFONT logFont{};
    CFont& font = globalData.fontRegular;
    // Without a usable font the height counts as 0 and both sides come out as 10. The reset also
    // covers a failed GetLogFont call.
    if (font.GetSafeHandle() == nullptr || font.GetLogFont(&logFont) == 0)
        logFont.lfHeight = 0;
    const double h = static_cast<double>(logFont.lfHeight);
    // A LOGFONT height is negative when it gives the character height, hence the absolute value. A
    // height of -12 gives a width of 144 + 10 = 154 and a height of 120 + 10 = 130.
    width = std::fabs(h * 12.0) + 10.0;
    height = std::fabs(h * 10.0) + 10.0;
}

BOOL CKTVisualInfo::XElementWinUITiles::FromTag(const CString& text)
{
    CKTVisualTagReader reader(text);
    // Items use some of the tag names of the board itself, such as FILL_BRUSH, and VISIBLE, which
    // XElement reads. The lists are therefore placed ahead of all the single values.
    ReadRecordList<XWinUICaptionButton>(reader, "CAPTION_BUTTONS", "CAPTION_BUTTON", m_arCaptionButtons);
    ReadRecordList<XWinUIGroupCaption>(reader, "GROUP_CAPTIONS", "GROUP_CAPTION", m_arGroupCaptions);
    ReadRecordList<XWinUITile>(reader, "TILES", "TILE", m_arTiles);
    reader.Flag("HORIZONTAL_LAYOUT", m_bIsHorizontalLayout);
    reader.Flag("ROUNDED_SHAPES", m_bRoundedShapes);
    reader.Finite("MARGIN_HORZ", m_dblHorzMargin);
    reader.Finite("MARGIN_VERT", m_dblVertMargin);
    // If the text has no size, the font-based value from the constructor remains.
    reader.NonNegative("SQUARE_WIDTH", m_dblSquareWidth);
    reader.NonNegative("SQUARE_HEIGHT", m_dblSquareHeight);
    reader.Text("CAPTION", m_strCaption);
    reader.Finite("CAPTION_HEIGHT", m_dblCaptionExtraHeight);
    reader.Brush(kTileTagFill, m_brFill);
    reader.ColorF("CAPTION_BRUSH", m_clrCaptionForeground);
    reader.Flag("TILES_DND", m_bTilesDragAndDrop);
    ReadImage(reader, "BADGE_CUSTOM_IMAGE", m_BadgeCustomImage);
    return XElement::FromTag(reader.GetBuffer());
}

void CKTVisualInfo::XElementWinUITiles::ToTag(CString& text) const
{
    XElement::ToTag(text);
    CKTVisualTagWriter writer(text);
    writer.Flag("HORIZONTAL_LAYOUT", m_bIsHorizontalLayout, TRUE);
    writer.Flag("ROUNDED_SHAPES", m_bRoundedShapes, FALSE);
    writer.Finite("MARGIN_HORZ", m_dblHorzMargin, 10.0);
    writer.Finite("MARGIN_VERT", m_dblVertMargin, 10.0);
    // The square size is always written: its default follows the font of the
    // moment, which may differ when the text is read.
    CKTTagManager::AppendItem(text, CKTTagManager::WriteTag("SQUARE_WIDTH", CKTTagManager::FormatDouble(m_dblSquareWidth)));
    CKTTagManager::AppendItem(text,
                              CKTTagManager::WriteTag("SQUARE_HEIGHT", CKTTagManager::FormatDouble(m_dblSquareHeight)));
    writer.Text("CAPTION", m_strCaption);
    writer.Finite("CAPTION_HEIGHT", m_dblCaptionExtraHeight, 0.0);
    // The fill is left out when it is the default one, as every other value.
    const CString fill = CKTTagManager::WriteBrush(kTileTagFill, m_brFill, TRUE);
    // This must stay the same brush as in the constructor. If only one of them changed, a board
    // with the new default would be written wrongly or a missing tag would be read as another
    // colour.
    const CKTBrush standard(CKTColor::FromColorRef(RGB(70, 130, 180)), 1.0);
    // The brushes are compared by their written form, so a difference that WriteBrush does not put
    // into the text counts as none.
    if (fill != CKTTagManager::WriteBrush(kTileTagFill, standard, TRUE)) {
        CKTTagManager::AppendItem(text, fill);
    }
    // Opaque white is the constructor's caption colour, so it is the one passed as the default
    // here.
    writer.ColorF("CAPTION_BRUSH", m_clrCaptionForeground, CKTColor(1, 1, 1, 1));
    writer.Flag("TILES_DND", m_bTilesDragAndDrop, FALSE);
    WriteImage(text, "BADGE_CUSTOM_IMAGE", m_BadgeCustomImage);
    // The lists come last in the text, although FromTag reads them first; tags are looked up by
    // name, so the two orders need not match.
    WriteRecordList(text, "CAPTION_BUTTONS", "CAPTION_BUTTON", m_arCaptionButtons);
    WriteRecordList(text, "GROUP_CAPTIONS", "GROUP_CAPTION", m_arGroupCaptions);
    WriteRecordList(text, "TILES", "TILE", m_arTiles);
}
