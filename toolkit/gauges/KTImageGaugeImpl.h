// A static indicator that shows one image, placed by a horizontal and a
// vertical alignment (left/top, centre, right/bottom, or stretched to the
// rectangle), cropped to the rectangle. With the aspect ratio locked and
// one direction stretched, the other follows by the same factor. A
// stretched direction always shows the whole image in that direction,
// shrinking as well as growing. The blink's on phase hides the image.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/core/KTImage.h"
#include "toolkit/gauges/KTStaticGaugeImpl.h"

class CKTImageGaugeImpl : public CKTStaticGaugeImpl {
    DECLARE_DYNCREATE(CKTImageGaugeImpl)
    // The description's collector and constructor read and set the stored values.
    friend class CKTVisualCollector;
    friend class CKTVisualConstructor;

public:
    enum Align { kAlignStart = 0, kAlignCentre = 1, kAlignEnd = 2, kAlignStretch = 3 };

    explicit CKTImageGaugeImpl(UINT resourceId = 0, BOOL imageFlag = FALSE);

    // ---- overrides ----
    HRESULT get_accRole(VARIANT child, VARIANT* role) override;
    void OnDraw(CKTGraphicsManager* gm, const CKTRect& clip, DWORD flags) override;
    void CopyFrom(const CKTBaseVisualObject& source) override;
    void OnDpiChanged(UINT dpi) override;
    CKTSize GetDefaultSize() override;
    CString GetClassDisplayName() const override { return "ImageIndicator"; }

    void SetImage(UINT resourceId, BOOL redraw = FALSE, BOOL imageFlag = FALSE);
    void SetImage(const CKTImage& image, BOOL redraw = FALSE);
    const CKTImage& GetImage() const { return m_Image; }
    void SetImageAlign(int horz, int vert, BOOL lockAspectRatio = TRUE, BOOL redraw = FALSE);
    // Where an image of the size (already scaled) lands in the rectangle
    // and which part of it is shown; FALSE when nothing is drawn.
    BOOL PlaceImage(const CKTRect& rect, const CKTSize& size, CKTRect& destination, CKTRect& source) const;

protected:
    CKTImage m_Image;
    int m_nVertAlign = kAlignStart;
    int m_nHorzAlign = kAlignStart;
    BOOL m_bLockAspectRatio = TRUE;
};
