// The font combo box: an owner-drawn combo that lists the installed fonts,
// each with its font-type icon (raster fonts have none but are indented as
// the others). Standing alone it owns its list, filled from a temporary
// toolbar font combo; on a toolbar it leaves items and their data to the
// toolbar's font combo button and moves the focus with Tab and Escape.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <memory>
#include <vector>

#include "toolkit/controls/KTComboBox.h"
#include "toolkit/controls/KTFontDesc.h"

class CKTFontComboBox : public CKTComboBox {
    DECLARE_DYNAMIC(CKTFontComboBox)
public:
    static constexpr int kFontTypeMask = 7;  // raster, device and TrueType bits
    // The icons' size at 96 DPI.
    static constexpr int kIconWidth = 16, kIconHeight = 15;

    CKTFontComboBox() = default;
    ~CKTFontComboBox() override = default;
    CKTFontComboBox(const CKTFontComboBox&) = delete;
    CKTFontComboBox& operator=(const CKTFontComboBox&) = delete;

    // Outside toolbar mode: empties the list and lists the fonts of the
    // types and character set (a pitch filter of 0 lists every pitch), each
    // name once. FALSE in toolbar mode.
    BOOL FillFonts(int fontTypes = kFontTypeMask, BYTE charSet = DEFAULT_CHARSET, BYTE pitchAndFamily = 0);
    // Outside toolbar mode: frees every item's description and empties the list.
    void ClearFonts();
    // Toolbar mode from the parent; outside it, every font of every type.
    void SetupFonts();
    BOOL IsToolbarMode() const { return m_bToolbarMode; }
    // The item's description (not owned), or null.
    const CKTFontDesc* GetDescription(int index) const;
    CKTToolBarImages& GetFontTypeImages() { return m_images; }

    // Class-wide: every item drawn in its own face (off).
    static BOOL m_bDrawUsingFont;

    void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
    int CompareItem(LPCOMPAREITEMSTRUCT compareItem) override;
    CSize MeasureItemSize(CDC* dc, int index) override;
    // A new copy of the item's description that the caller owns (the item
    // data itself in toolbar mode, where the combo owns none).
    DWORD_PTR GetItemDataValue(int index) const override;
    void RecalcItemHeight() override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void LoadFontTypeImages();
    // The combo's font in the description's face, one size larger; the caller deletes it.
    HFONT CreateSampleFont(const CKTFontDesc& desc) const;
    // The sample font an item is drawn and measured in; null for the combo's font.
    HFONT SampleFontFor(const CKTFontDesc* desc) const;
    BOOL HandleToolbarKey(const MSG& msg);

    CKTToolBarImages m_images;
    BOOL m_bToolbarMode = FALSE;
    std::vector<std::unique_ptr<CKTFontDesc>> m_descriptions;  // the items' data outside toolbar mode
};
