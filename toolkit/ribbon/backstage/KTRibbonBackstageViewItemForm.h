// A page of the backstage view: the one sub-item of a command of the
// backstage panel. Its page is a themed dialog made from a template the
// first time the item gets a rectangle; the item places it in the page
// area (below a caption strip when captions are on), hides it when the
// item loses its rectangle and destroys it with itself.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/ribbon/KTBaseRibbonElement.h"

class CKTDialog;

class CKTRibbonBackstageViewItemForm : public CKTBaseRibbonElement {
    DECLARE_DYNCREATE(CKTRibbonBackstageViewItemForm)
public:
    CKTRibbonBackstageViewItemForm() = default;
    // The page: a dialog of the class (a plain themed dialog for null or
    // CKTDialog itself) from the template; the item's text is its caption.
    CKTRibbonBackstageViewItemForm(UINT templateId, LPCSTR caption, CRuntimeClass* pageClass = nullptr);
    ~CKTRibbonBackstageViewItemForm() override;
    CKTRibbonBackstageViewItemForm(const CKTRibbonBackstageViewItemForm&) = delete;
    CKTRibbonBackstageViewItemForm& operator=(const CKTRibbonBackstageViewItemForm&) = delete;

    CWnd* GetPageWnd() const { return m_pPage; }
    UINT GetTemplateId() const { return m_nTemplateId; }
    // The recent page's flags and the print page's largest zoom, handed to those pages before they are made.
    void SetRecentPageFlags(UINT flags) { m_nRecentFlags = flags; }
    void SetPrintZoom(int percent) { m_nPrintZoom = percent; }
    CKTToolBarImages& GetImages() { return m_Images; }
    const CKTToolBarImages& GetTintedImages() const { return m_TintedImages; }
    // The page's reserved bottom-right corner (0 x 0: none), where the page draws the images.
    void SetPageCorner(CSize size) { m_szCorner = size; }
    // The colour of the images that the look re-tints (-1: none).
    void SetImageTintColor(COLORREF color) { m_clrTintFrom = color; }

    // Makes the page window; null when it cannot be made.
    virtual CWnd* CreatePageWindow();
    // The page's reserved bottom-right corner, in page coordinates.
    virtual void SetPageReservedRect(const CRect& rect);
    virtual void SetPageActive(BOOL /*active*/) {}
    // The caption strip's height: the huge light font's height plus 10 scaled pixels.
    int GetCaptionHeight() const;
    const CRect& GetCaptionRect() const { return m_rectCaption; }
    void RedrawCaption();
    // Re-tints the images for the look and hands them to the page again.
    virtual void OnChangeVisualManager();

    // The page's size at its creation with the caption (0, 0 before it exists).
    CSize GetRegularSize(CDC* dc) override;
    // Places, shows or (for an empty rectangle) hides the page; the first call makes it.
    void UpdateAfterLayout(CDC* dc) override;
    void OnDraw(CDC* dc) override;
    void CopyFrom(const CKTBaseRibbonElement& other) override;
    void FillAccessibilityData(CWnd* host, CKTAccessibilityData& data) override;
    BOOL IsFocusable() const override { return FALSE; }

    // The caption shown instead of the item's text while a page switch runs.
    CString m_strCaptionText;

protected:
    CWnd* m_pPage = nullptr;  // owned
    UINT m_nTemplateId = 0;
    CRuntimeClass* m_pPageClass = nullptr;
    CSize m_szMinimum{0, 0};
    CSize m_szCorner{0, 0};
    CKTToolBarImages m_Images, m_TintedImages;
    COLORREF m_clrTintFrom = COLORREF(-1);
    BOOL m_bMirrored = FALSE;
    UINT m_nRecentFlags = 0xFFFF;
    int m_nPrintZoom = 100;
    CRect m_rectCaption;

    CWnd* GetHostWnd() const;
    void DestroyPage();
    // The images the page draws: the tinted copy when it holds any, else the
    // images; null when the item has none.
    CKTToolBarImages* GetPageImages();
    // Hands GetPageImages to the page window.
    virtual void GiveImagesToPage();
};
