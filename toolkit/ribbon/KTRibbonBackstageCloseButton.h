// The close button the ribbon shows in the strip above a backstage view
// that covers its tab row: an image button (the bar's close image, drawn
// greyed where the look's text is dark) whose click closes the view.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/ribbon/KTRibbonButton.h"

class CKTRibbonBackstageCloseButton : public CKTRibbonButton {
    DECLARE_DYNCREATE(CKTRibbonBackstageCloseButton)
public:
    CKTRibbonBackstageCloseButton();

    BOOL IsBackstageCloseButton() const override { return TRUE; }
    // The image the button shows (the bar's; not owned).
    void SetImageList(CKTToolBarImages* images) { m_pImages = images; }
    // Right of this rectangle the button shows its greyed image (empty: nowhere).
    void SetClipRect(const CRect& rect) { m_rectClip = rect; }
    // The re-tinted copy of the bar's image, made on first use.
    CKTToolBarImages& GetTintedImage();

    CSize GetRegularSize(CDC* dc) override;
    void OnDraw(CDC* dc) override;
    // Closes the open backstage view.
    void OnClick(CPoint point) override;

private:
    CKTToolBarImages* m_pImages = nullptr;
    CKTToolBarImages m_Tinted;
    CRect m_rectClip;
};
