// CPreviewDC: the DC a view prints through while previewed. Drawing and
// measuring go to the printer's DC (attributes and page at the printer's
// resolution), so the page is the one printing makes; PresentPage shows
// it on the screen at the preview's scale and top-left offset.
#pragma once

#include "platform/afxgdi/Dc.h"
#include "platform/afxgdi/Geometry.h"

class CPreviewDC : public CDC {
public:
    CPreviewDC() = default;
    ~CPreviewDC() override;  // the printer's DC stays the print record's
    CPreviewDC(const CPreviewDC&) = delete;
    CPreviewDC& operator=(const CPreviewDC&) = delete;

    void SetAttribDC(HDC printer);
    BOOL IsPrinting() const override { return TRUE; }
    // A white page at the printer's size, ready for the view to print on.
    void BeginPage();
    CSize GetPageSize() const;  // printer pixels
    // Shows the page in `target` of the screen DC (scaled to fit it).
    void PresentPage(CDC* screen, const CRect& target);
    CSize m_sizeScale;     // screen pixels per printer page, as last shown
    CPoint m_ptTopLeft;    // where the page was last shown
};
