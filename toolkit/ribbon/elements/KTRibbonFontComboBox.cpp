/*
 * Lists the installed fonts that pass three filters and keeps each one's description as its item's
 * data, which drawing reads back for the font-type image and the preview typeface. RebuildFontList
 * stores the filters and calls FillFonts, which gathers the descriptions and hands them to
 * AddFontDescriptions to be listed or deleted. DropDownList goes the same way, so a box still
 * empty is filled when it is opened. The descriptions belong to the original box; ClearItemData
 * leaves them alone in a copy. The images are loaded on demand and dropped when the DPI changes.
 */
#include "toolkit/ribbon/elements/KTRibbonFontComboBox.h"

#include <algorithm>
#include <vector>

#include "platform/mfc/List.h"
#include "toolkit/controls/KTFontDesc.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/toolbars/KTToolbarFontCombo.h"

IMPLEMENT_DYNCREATE(CKTRibbonFontComboBox, CKTRibbonComboBox)

BOOL CKTRibbonFontComboBox::s_bDrawUsingFont = FALSE;

namespace {

// The font kinds: device, TrueType, PostScript OpenType, TrueType OpenType, Type 1.
constexpr UINT kFontTypesPng = 17294, kFontTypesBitmap = 17000;
constexpr int kFontTypeWidth = 16, kFontTypeHeight = 15;
constexpr int kEntryGap = 6;          // scaled, before and after the image
constexpr int kPreviewGrowth = 4;     // the preview font is this much larger

}  // namespace

// The list stays empty here; DropDownList fills it later.
CKTRibbonFontComboBox::CKTRibbonFontComboBox()
{
    m_bAutoCompleteFromItems = TRUE;
    m_nDropDownHeight = globalUtils.ScaleIntForWindow(kDropDownHeight, nullptr);
}

CKTRibbonFontComboBox::CKTRibbonFontComboBox(UINT id, int fontTypes, BYTE charSet, BYTE pitchAndFamily, int width,
                                             int simplifiedStyle, BOOL hiddenInNormalMode)
    : CKTRibbonComboBox(id, TRUE, width, nullptr, -1, kUnsorted, simplifiedStyle, hiddenInNormalMode)
{
    RebuildFontList(fontTypes, charSet, pitchAndFamily);
    m_bAutoCompleteFromItems = TRUE;
    m_nDropDownHeight = globalUtils.ScaleIntForWindow(kDropDownHeight, nullptr);
}

CKTRibbonFontComboBox::~CKTRibbonFontComboBox() { ClearItemData(); }

const CKTFontDesc* CKTRibbonFontComboBox::GetFontDesc(int index) const
{
    return reinterpret_cast<const CKTFontDesc*>(GetItemData(index));
}

void CKTRibbonFontComboBox::RebuildFontList(int fontTypes, BYTE charSet, BYTE pitchAndFamily)
{
    const BOOL changed = fontTypes != m_nFontTypes || charSet != m_nCharSet || pitchAndFamily != m_nPitchAndFamily;
    m_nFontTypes = fontTypes;
    m_nCharSet = charSet;
    m_nPitchAndFamily = pitchAndFamily;
    if (GetCount() == 0 || changed) FillFonts();
}

void CKTRibbonFontComboBox::FillFonts()
{
    RemoveAllItems();
    CObList fonts;
    { const CKTToolbarFontCombo enumerate(&fonts, m_nFontTypes, m_nCharSet, m_nPitchAndFamily); }
    AddFontDescriptions(fonts);
}

void CKTRibbonFontComboBox::AddFontDescriptions(CObList& fonts)
{
    // Every description is kept as an item's data or deleted; the list is left empty.
    std::vector<CKTFontDesc*> unused;
    // CountFaceName is given this list on later rounds too, so nothing in it may be deleted before
    // the loop is over; rejected descriptions wait in unused.
    for (POSITION at = fonts.GetHeadPosition(); at != nullptr;) {
        auto* desc = static_cast<CKTFontDesc*>(fonts.GetNext(at));
        // The type is a bit mask: with the filter 7 a type of 4 is kept (4 & 7 = 4) and one of 8
        // is dropped.
        if ((desc->m_nType & m_nFontTypes) == 0) {
            unused.push_back(desc);
            continue;
        }
        const CString text =
            CKTFontDesc::CountFaceName(fonts, desc->m_strName) > 1 ? desc->GetFullName() : desc->m_strName;
        const int before = GetCount();
        AddItem(text, reinterpret_cast<DWORD_PTR>(desc));
        if (GetCount() == before) unused.push_back(desc);  // a text already listed keeps its own
    }
    fonts.RemoveAll();
    for (CKTFontDesc* desc : unused) delete desc;
}

void CKTRibbonFontComboBox::ClearItemData()
{
    // Copies hold the original's pointers, so only the original may delete them; otherwise the
    // others would be left with freed descriptions.
    if (m_bIsCopy || m_pOriginal != nullptr || m_bAddedInCustomization) return;
    for (const DWORD_PTR data : m_itemData) delete reinterpret_cast<CKTFontDesc*>(data);
    // With the data zeroed, a second call deletes only nulls and no description twice.
    std::fill(m_itemData.begin(), m_itemData.end(), DWORD_PTR(0));
}

void CKTRibbonFontComboBox::CopyFrom(const CKTBaseRibbonElement& other)
{
    CKTRibbonComboBox::CopyFrom(other);
    const auto* font = dynamic_cast<const CKTRibbonFontComboBox*>(&other);
    if (font == nullptr) return;
    m_nFontTypes = font->m_nFontTypes;
    m_nCharSet = font->m_nCharSet;
    m_nPitchAndFamily = font->m_nPitchAndFamily;
}

void CKTRibbonFontComboBox::OnDPIChanged(int oldDpi, int newDpi)
{
    CKTRibbonComboBox::OnDPIChanged(oldDpi, newDpi);
    m_fontTypeImages.Clear();
}

void CKTRibbonFontComboBox::DropDownList()
{
    // The filters are passed back unchanged, so this reads the fonts only when the list is empty.
    RebuildFontList(m_nFontTypes, m_nCharSet, m_nPitchAndFamily);
    CKTRibbonComboBox::DropDownList();
}

BOOL CKTRibbonFontComboBox::LoadFontTypeImages()
{
    if (m_fontTypeImages.GetCount() > 0) return TRUE;
    return LoadToolkitStrip(m_fontTypeImages, kFontTypesPng, kFontTypesBitmap, CSize(kFontTypeWidth, kFontTypeHeight),
                            RGB(255, 255, 255));
}

BOOL CKTRibbonFontComboBox::DrawListItem(CDC* dc, int index, CRect rect)
{
    LoadFontTypeImages();
    const CKTFontDesc* desc = GetFontDesc(index);
    const CString text = GetItem(index);
    if (dc == nullptr || desc == nullptr || text.IsEmpty() || index < 0) return FALSE;
    rect.left += Scale(kEntryGap);
    const int icon = desc->IconIndex();
    const CSize image = m_fontTypeImages.GetImageSize();
    // After a failed load the count is 0, so no image is drawn but the name still is.
    if (icon != CKTFontDesc::kNoIcon && icon < m_fontTypeImages.GetCount())
        m_fontTypeImages.DrawInRect(dc->GetSafeHdc(), CRect(rect.left, rect.top, rect.left + image.cx, rect.bottom), icon,
                                    CKTToolBarImages::kNear, CKTToolBarImages::kCentre);
    rect.left += Scale(kEntryGap) + image.cx;
    CFont preview;
    CFont* old = nullptr;
    // Symbol fonts keep the normal font, as their own glyphs would make the name unreadable.
    if (s_bDrawUsingFont && desc->m_nCharSet != SYMBOL_CHARSET) {
        LOGFONT logFont{};
        globalUtils.GetRegularFont(GetHostHwnd()).GetLogFont(&logFont);
        lstrcpynA(logFont.lfFaceName, desc->m_strName, LF_FACESIZE);
        if (desc->m_nCharSet != DEFAULT_CHARSET) logFont.lfCharSet = desc->m_nCharSet;
        // The sign tells cell height from character height, so the growth follows it: -12 becomes
        // -16 and 12 becomes 16.
        logFont.lfHeight += logFont.lfHeight < 0 ? -kPreviewGrowth : kPreviewGrowth;
        if (preview.CreateFontIndirect(&logFont)) old = dc->SelectObject(&preview);
    }
    dc->DrawText(text, rect, DT_SINGLELINE | DT_VCENTER);
    // The preview font must leave the device context before its destructor deletes it.
    if (old != nullptr) dc->SelectObject(old);
    return TRUE;
}

CSize CKTRibbonFontComboBox::GetListItemSize(CSize textSize)
{
    LoadFontTypeImages();
    int width = textSize.cx;
    // Room for wider typefaces: a name 100 wide counts as 150, and with gaps of 6 and an image 16
    // wide the item gets 178.
    if (s_bDrawUsingFont) width = width * 3 / 2;
    width += 2 * Scale(kEntryGap) + m_fontTypeImages.GetImageSize().cx;
    return CSize(width, textSize.cy);
}
