// A diagram item that shows a picture placed in its rectangle by a
// horizontal and a vertical alignment (each may stretch), with or without
// keeping the picture's aspect ratio, at an opacity, over an optional fill
// and under an optional outline (both empty at creation). What does not fit
// is cropped from the picture, not squeezed.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/core/KTImage.h"
#include "toolkit/diagrams/KTDiagramVisualObject.h"

class CKTDiagramImageObject : public CKTDiagramVisualObject {
    DECLARE_DYNCREATE(CKTDiagramImageObject)

public:
    // Alignments: 0 left/top, 1 centre, 2 right/bottom, 3 stretch.
    enum Align { kAlignNear = 0, kAlignCentre = 1, kAlignFar = 2, kAlignStretch = 3 };
    static constexpr int kInterpolation = 1;

    explicit CKTDiagramImageObject(CKTVisualContainer* container = nullptr);

    void OnDraw(CKTGraphicsManager* gm, const CKTRect& clip, DWORD flags) override;
    void CopyFrom(const CKTBaseVisualObject& source) override;

    void SetImage(const CKTImage& image, BOOL redraw = FALSE);
    const CKTImage& GetImage() const { return m_image; }
    void SetImageAlign(int horizontal, int vertical, BOOL lockAspectRatio, BOOL redraw = FALSE);
    void SetImageOpacity(double opacity, BOOL redraw = FALSE);
    int GetHorzAlign() const { return m_nHorzAlign; }
    int GetVertAlign() const { return m_nVertAlign; }
    BOOL IsLockAspectRatio() const { return m_bLockAspectRatio; }
    double GetImageOpacity() const { return m_dblImageOpacity; }

    // Where the picture goes in a rectangle: destination and source (in
    // picture pixels); FALSE when nothing of it is drawn.
    BOOL PlaceImage(const CKTRect& rect, const CKTSize& imageSize, CKTRect& destination, CKTRect& source) const;

private:
    CKTImage m_image;
    double m_dblImageOpacity = 1.0;
    int m_nVertAlign = kAlignNear;
    int m_nHorzAlign = kAlignNear;
    BOOL m_bLockAspectRatio = TRUE;
};
