// The button of an Outlook bar pane: a large image with its label under it,
// as wide as the pane. It measures and paints itself from the pane's image
// list and asks its pane (the full-width option, the background image, the
// sheet's navigation pane) how to look.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/toolbars/KTToolbarButton.h"

class CKTOutlookBarPane;

class CKTOutlookButton : public CKTToolbarButton {
    DECLARE_SERIAL(CKTOutlookButton)
public:
    CKTOutlookButton();
    ~CKTOutlookButton() override;

    BOOL CanBeDroppedOn(CWnd* bar) const override;
    void SetImageIndex(int image) override;
    void OnAttachToParent(CWnd* parent) override;
    SIZE CalcSize(CDC* dc, const CSize& defaultSize, BOOL horizontal) override;
    void Paint(CDC* dc, const CRect& rect, CKTToolBarImages* images, BOOL horizontal = TRUE, BOOL customizing = FALSE,
               BOOL highlighted = FALSE, BOOL drawBorder = TRUE, BOOL grayDisabledButtons = TRUE) override;
    CRect GetBadgeRect() const override;
    BOOL FillAccData(CWnd* window, CKTAccessibilityData& data) const override;
    // An Outlook button to the look, with its pane's state and whether the
    // pane sits on a dialog.
    CKTLookButtonState LookState(BOOL customizing) const override;

    // The owner pane's full-width answer (FALSE without an owner).
    BOOL GetOwnerPaneState() const;
    // The owner is the property sheet's navigation pane.
    BOOL IsParentSheetNavigation() const;
    // The image's place: centred across, at the top of the button (2
    // pixels down), 2 pixels wider on both sides; empty without an image size.
    CRect GetImageRect() const;

    CKTOutlookBarPane* GetOwnerPane() const { return m_pOwnerPane; }
    CSize GetImageSize() const { return m_sizeImage; }
    void SetImageSize(CSize size) { m_sizeImage = size; }
    BOOL IsLabelFits() const { return m_bLabelFits; }

private:
    int ScaledForOwner(int value) const;
    // A button laid out across: image left, label right of it.
    SIZE CalcHorizontalSize(CDC* dc, const CSize& defaultSize);
    void PaintBackground(CDC* dc, const CRect& highlight, CSize extra, BOOL hasImage, BOOL customizing,
                         BOOL highlighted);
    void PaintLabel(CDC* dc, CRect labelRect, BOOL highlighted);

    CKTOutlookBarPane* m_pOwnerPane = nullptr;  // not owned
    CSize m_sizeImage{0, 0};
    BOOL m_bLabelFits = TRUE;
};
