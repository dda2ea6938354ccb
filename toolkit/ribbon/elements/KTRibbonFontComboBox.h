// The ribbon's font name box: a combo box of the installed fonts, filtered
// by font type, character set and pitch and family. Each item owns its
// font description (the copies on the quick access toolbar and popups share
// the original's); a face the enumeration gave more than once is listed with
// its script. The list can show each name in its own typeface with its
// font-type image.
#pragma once

#include "toolkit/ribbon/elements/KTRibbonComboBox.h"

class CObList;

class CKTFontDesc;

class CKTRibbonFontComboBox : public CKTRibbonComboBox {
    DECLARE_DYNCREATE(CKTRibbonFontComboBox)
public:
    static constexpr int kDefaultFontTypes = 7;  // raster, device and TrueType
    static constexpr int kDropDownHeight = 400;
    // The list shows each face in its own typeface (the ribbon's description sets it).
    static BOOL s_bDrawUsingFont;

    CKTRibbonFontComboBox();
    CKTRibbonFontComboBox(UINT id, int fontTypes = kDefaultFontTypes, BYTE charSet = DEFAULT_CHARSET,
                          BYTE pitchAndFamily = DEFAULT_PITCH, int width = -1, int simplifiedStyle = 1,
                          BOOL hiddenInNormalMode = FALSE);
    ~CKTRibbonFontComboBox() override;

    // Rebuilds the list when it is empty or a filter changed.
    void RebuildFontList(int fontTypes, BYTE charSet, BYTE pitchAndFamily);
    const CKTFontDesc* GetFontDesc(int index = -1) const;
    int GetFontTypes() const { return m_nFontTypes; }
    BYTE GetCharSet() const { return m_nCharSet; }
    BYTE GetPitchAndFamily() const { return m_nPitchAndFamily; }

    void CopyFrom(const CKTBaseRibbonElement& other) override;
    void OnDPIChanged(int oldDpi, int newDpi) override;
    void DropDownList() override;
    BOOL DrawListItem(CDC* dc, int index, CRect rect) override;
    CSize GetListItemSize(CSize textSize) override;

protected:
    void ClearItemData() override;
    void FillFonts();
public:
    // Lists the descriptions of the type filter (a face given twice with its
    // script) and takes them all: each becomes an item's data or is deleted.
    void AddFontDescriptions(CObList& fonts);

protected:
    BOOL LoadFontTypeImages();

    int m_nFontTypes = kDefaultFontTypes;
    BYTE m_nCharSet = DEFAULT_CHARSET;
    BYTE m_nPitchAndFamily = DEFAULT_PITCH;
    CKTToolBarImages m_fontTypeImages;
};
