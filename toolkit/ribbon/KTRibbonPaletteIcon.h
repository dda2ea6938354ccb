// One icon of a ribbon gallery (an item, index 0 and up), or one of the
// gallery's navigation icons (-1 row up, -2 row down, -3 the drop-down). In
// a gallery's drop-down the layout records which of its sides touch no other
// icon: the icon draws its frame there.
#pragma once

#include "toolkit/ribbon/KTRibbonButton.h"

class CKTRibbonPaletteButton;

class CKTRibbonPaletteIcon : public CKTRibbonButton {
    DECLARE_DYNCREATE(CKTRibbonPaletteIcon)
public:
    enum Kind { kScrollUp = 0, kScrollDown = 1, kMenu = 2 };
    static constexpr int kScrollUpIndex = -1, kScrollDownIndex = -2, kMenuIndex = -3;

    CKTRibbonPaletteIcon() = default;
    CKTRibbonPaletteIcon(CKTRibbonPaletteButton* gallery, int index);

    int GetPaletteIconKind() const { return m_nKind; }
    BOOL IsBorderLeft() const { return m_bBorderLeft; }
    BOOL IsBorderRight() const { return m_bBorderRight; }
    BOOL IsBorderTop() const { return m_bBorderTop; }
    BOOL IsBorderBottom() const { return m_bBorderBottom; }

    int GetIndex() const { return m_nIndex; }
    int GetImageIndex() const { return m_nImageIndex; }
    void SetImageIndex(int index) { m_nImageIndex = index; }
    CKTRibbonPaletteButton* GetOwnerGallery() const { return m_pOwner; }
    BOOL IsNavigation() const { return m_nIndex < 0; }
    BOOL GetCheckState() const { return m_bCheckState; }
    const CRect& GetCheckBoxRect() const { return m_rectCheckBox; }
    CString GetItemLabel() const;
    CString GetItemName() const;

    CString GetToolTipText() const override;
    CString GetDescription() const override;
    CSize GetRegularSize(CDC* dc) override;
    CSize GetCompactSize(CDC* dc) override { return GetRegularSize(dc); }
    CSize GetIntermediateSize(CDC* dc) override { return GetRegularSize(dc); }
    void SetRect(const CRect& rect) override;
    void CopyFrom(const CKTBaseRibbonElement& other) override;
    void OnDraw(CDC* dc) override;
    // Sets the check state (the original's too) and gives it to the same
    // item of the other galleries with the id.
    void SetCheckState(BOOL checked, BOOL redraw = TRUE);
    void OnLButtonDown(CPoint point) override;
    void OnClick(CPoint point) override;
    void OnHighlight(BOOL on) override;
    BOOL OnProcessKey(UINT key) override;
    BOOL KeepsLeftKey() const override { return TRUE; }
    BOOL OnAutoRepeat() override;
    // Beside the icon's left edge, from its vertical centre down.
    CRect GetKeyTipRect(CDC* dc, BOOL forMenu) override;
    void FillAccessibilityData(CWnd* host, CKTAccessibilityData& data) override;
    // The whole gallery goes on the toolbar, not the icon; a customised copy
    // lets the bar's gallery with its id go instead.
    BOOL AddToQAT(CKTRibbonQuickAccessToolbar& toolbar) override;

    int m_nKind = kScrollUp;
    BOOL m_bBorderLeft = FALSE, m_bBorderRight = FALSE, m_bBorderTop = FALSE, m_bBorderBottom = FALSE;
    int m_nIndex = 0, m_nImageIndex = 0;
    CKTRibbonPaletteButton* m_pOwner = nullptr;
    BOOL m_bCheckState = FALSE;
    CRect m_rectCheckBox;
    // The edges of the visible inline grid the icon touches.
    BOOL m_bFirstColumn = FALSE, m_bLastColumn = FALSE, m_bFirstRow = FALSE, m_bLastRow = FALSE;

private:
    // In menu-list mode with gutter images, the popup bar's image column; 0 without one.
    int GutterWidth() const;
    void DrawNavigation(CDC* dc);
    void DrawItemIcon(CDC* dc);
};
