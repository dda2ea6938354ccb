// The ribbon's colour gallery: a split button whose image carries a bar in
// the selected colour; the image part applies that colour again, the arrow
// opens a grid of colour boxes (the main colours, the document colours the
// application gives each time, an automatic item and an other-colours item
// that opens the colour dialog). A choice goes to every colour gallery with
// the same command id and the box under the mouse is reported for preview.
#pragma once

#include <vector>

#include "toolkit/ribbon/KTRibbonPaletteButton.h"

class CKTRibbonColorMenuButton;
class CPalette;

class CKTRibbonColorButton : public CKTRibbonPaletteButton {
    DECLARE_DYNCREATE(CKTRibbonColorButton)
public:
    static constexpr COLORREF kAutomatic = COLORREF(-1);

    CKTRibbonColorButton();
    CKTRibbonColorButton(UINT id, LPCSTR text, BOOL simpleLook, int smallImageIndex, int largeImageIndex,
                         COLORREF color = kAutomatic);
    ~CKTRibbonColorButton() override;

    // The main colours from the palette, else the default 20.
    void SetPalette(CPalette* palette);
    void SetColorBoxSize(CSize size);
    CSize GetColorBoxSize() const { return m_sizeBox; }
    void SetAutomaticColorItem(LPCSTR label, COLORREF automaticColor, BOOL enabled = TRUE, LPCSTR toolTip = nullptr,
                               BOOL above = TRUE, BOOL swatchBorder = FALSE);
    // A null label removes the item.
    void SetMoreColorsItem(LPCSTR label, LPCSTR toolTip = nullptr);
    // The caption of the document colours; empty: no document colours.
    void SetDocumentColorsCaption(LPCSTR caption) { m_strDocumentColorsCaption = caption != nullptr ? caption : ""; }
    void SetQueryDocumentColors(BOOL on) { m_bQueryDocumentColors = on; }
    void SetFixedGroups(BOOL on) { m_bFixedGroups = on; }
    void SetColor(COLORREF color);
    COLORREF GetColor() const { return m_color; }
    COLORREF GetHighlightedColor() const { return m_colorHighlighted; }
    COLORREF GetAutomaticColor() const { return m_colorAutomatic; }
    COLORREF GetColorByIndex(int index) const;
    int GetMainColorCount() const { return int(m_mainColors.size()); }
    const std::vector<COLORREF>& GetDocumentColors() const { return m_documentColors; }
    CKTRibbonColorMenuButton* GetAutomaticElement() const { return m_pAutomatic; }
    CKTRibbonColorMenuButton* GetMoreColorsElement() const { return m_pMoreColors; }
    BOOL IsSimpleLook() const { return m_bSimpleLook; }

    void DrawImage(CDC* dc, BOOL small, CRect rect) override;
    BOOL HasMenu() const override { return TRUE; }
    LRESULT ShowPopupMenu() override;
    void CopyFrom(const CKTBaseRibbonElement& other) override;
    LRESULT NotifyParent(int index) override;
    void SetMenuListMode(BOOL on, BOOL highlightImageOnly = FALSE) override;
    void OnClickIcon(CKTRibbonPaletteIcon* icon) override;
    BOOL OnClickSubItem(CKTBaseRibbonElement* element) override;
    CString GetItemToolTip(const CKTRibbonPaletteIcon* icon) const override;
    int GetGroupCaptionExtraHeight() const override { return 2; }
    // The box size, scaled once already unless the process is per-monitor aware.
    CSize GetItemImageSize() const override;
    // A colour box; without an icon the automatic swatch.
    void DrawItem(CDC* dc, CRect rect, int imageIndex, CKTRibbonPaletteIcon* icon, COLORREF textColor) override;
    // May draw a box itself and answer TRUE.
    virtual BOOL DrawColorBoxHook(CDC*, const CRect&, COLORREF, BOOL /*highlighted*/, BOOL /*checked*/,
                                  BOOL /*joinedAbove*/, BOOL /*joinedBelow*/)
    {
        return FALSE;
    }
    // The colour bar under the button image for the image rectangle.
    CRect GetColorBarRect(BOOL small, const CRect& image) const;

protected:
    void CommonInit();
    // Asks the frame for the document colours of this opening.
    void QueryDocumentColors();

    COLORREF m_color = kAutomatic, m_colorHighlighted = kAutomatic, m_colorAutomatic = 0;
    std::vector<COLORREF> m_mainColors, m_documentColors;
    BOOL m_bQueryDocumentColors = TRUE;
    BOOL m_bAutomaticItem = FALSE, m_bAutomaticAbove = TRUE, m_bSwatchBorder = FALSE, m_bMoreColorsItem = FALSE;
    CString m_strAutomaticLabel, m_strAutomaticToolTip, m_strMoreColorsLabel, m_strMoreColorsToolTip;
    CString m_strDocumentColorsCaption;
    CKTRibbonColorMenuButton* m_pMoreColors = nullptr;
    CKTRibbonColorMenuButton* m_pAutomatic = nullptr;
    BOOL m_bFixedGroups = FALSE, m_bSimpleLook = FALSE;
    CSize m_sizeBox{22, 22};
};
