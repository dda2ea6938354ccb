// The application button: one image (a whole bitmap) at the bar's top-left
// corner, drawn by itself, scaled to its rectangle unless the DPI is 96; in
// the scenic look a tab at the start of the tab row showing its scenic text,
// when set, drawn by the look, else a small image and a menu arrow.
#pragma once

#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/ribbon/KTRibbonButton.h"

class CKTRibbonMainPanel;
class CKTRibbonBackstageViewPanel;

class CKTRibbonMainButton : public CKTRibbonButton {
    DECLARE_DYNCREATE(CKTRibbonMainButton)
public:
    CKTRibbonMainButton() = default;

    // Loads the bitmap resource as the one image (converted to 32 bits with
    // the magenta transparent colour below 32 bits); FALSE when it cannot be loaded.
    BOOL SetImage(UINT resourceId, BOOL scale = TRUE);
    // The bitmap as the one image (the list emptied first).
    BOOL SetImageFromBitmap(HBITMAP bitmap);
    BOOL SetScenicImageFromBitmap(HBITMAP bitmap);
    void SetScenicText(LPCSTR text) { m_strScenicText = text != nullptr ? text : ""; }
    const CString& GetScenicText() const { return m_strScenicText; }
    CKTToolBarImages& GetImages() { return m_Image; }
    CKTToolBarImages& GetScenicImages() { return m_ScenicImage; }

    BOOL IsSelfDrawn() const override { return TRUE; }
    // The image's size (unscaled: the bar scales the size it was given); in
    // the scenic look a scenic text's width replaces the image's.
    CSize GetRegularSize(CDC* dc) override;
    CSize GetImageSize(BOOL small) const override;
    void OnCalcTextSize(CDC* dc) override;
    // The image in the rectangle, at alpha 100 when disabled; in the scenic
    // look a scenic text is drawn by the look instead, or without one the
    // small image with its arrow.
    void OnDraw(CDC* dc) override;
    // "Application menu" when it has no text, a drop-down grid button with a popup.
    void FillAccessibilityData(CWnd* host, CKTAccessibilityData& data) override;
    // Right and Next from the button reach the quick access toolbar when it has elements.
    HRESULT accNavigate(long direction, VARIANT start, VARIANT* end) override;
    // Opens the application menu (the main category's main panel) at the
    // button's vertical centre (in the scenic look under the tab row's top); FALSE when disabled, without a main panel,
    // while the backstage shows, or when the owner vetoes it.
    BOOL OpenMainMenu();
    // A press opens the application menu (the button's own press without one).
    void OnLButtonDown(CPoint point) override;
    // Closes the frame in the classic look (posted SC_CLOSE); nothing in the scenic look.
    void OnDoubleClick(CPoint point) override;
    // Opens the application menu with its first item selected; key-tip mode goes on in it.
    BOOL OnKeyTip(BOOL forMenu) override;

    int m_nBackstagePage = -1;

protected:
    BOOL TakeBitmap(CKTToolBarImages& images, HBITMAP bitmap);
    void DrawScenicImage(CDC* dc, BYTE alpha);
    // Before each opening: the first command's offset below the popup's top,
    // the margins, this button, and the widths at the bar's font.
    void PrepareMainPanel(CKTRibbonBar& bar, CKTRibbonMainPanel& panel);
    // The backstage view over the frame, when the frame agrees.
    BOOL OpenBackstage(CKTRibbonBar& bar, CKTRibbonBackstageViewPanel& panel);

    CKTToolBarImages m_Image;
    CKTToolBarImages m_ScenicImage;
    CString m_strScenicText;
};
