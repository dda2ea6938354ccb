// A rotary control: a circular gauge with a small frame, interactive, whose
// one pointer is a marker on its face (CKTKnobPointer), turned by dragging
// or by the rotate gesture. Its tick labels may come from an image strip
// (frame i is label i) instead of text; labels whose frame lies beyond the
// strip are not drawn. Colour themes 2-5 restyle the marker and the face.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/core/KTImage.h"
#include "toolkit/gauges/KTCircularGaugeImpl.h"
#include "toolkit/gauges/KTKnobPointer.h"

class CKTKnob : public CKTCircularGaugeImpl {
    DECLARE_DYNCREATE(CKTKnob)

public:
    CKTKnob();

    CKTSize GetMinSize() const override { return CKTSize(20, 20); }
    void CopyFrom(const CKTBaseVisualObject& source) override;
    BOOL GetGestureConfig(CKTGestureConfig& config) override;
    BOOL OnGestureEventRotate(const CKTPoint& point, double angle) override;
    void OnChangeVisualManager() override;
    void OnDpiChanged(UINT dpi) override;
    CKTSize GetTickMarkLabelSize(CKTGraphicsManager* gm, const CString& text, const CKTTextFormat& format) override;
    void OnDrawTickMarkTextLabel(CKTGraphicsManager* gm, const CKTTextFormat& format, const CKTRect& rect,
                                 const CString& text, double value, int scale, const CKTBrush& brush) override;
    CString GetClassDisplayName() const override { return "KnobCtrl"; }
    void CreatePointerPoints(double radius, CKTPointsArray& points, int index, BOOL shadow) override;

    // Replaces the marker, keeping the value.
    void SetPointer(const CKTKnobPointer& pointer, BOOL redraw = FALSE);
    // Loads a colour style (0-5) and restyles the marker and face for it.
    void SetColorTheme(int theme);
    // The label strip: frames of the given size with a margin on each side;
    // with scaleForDpi the strip follows the owner window's DPI when first measured.
    void SetLabelImage(const CKTImage& image, const CKTSize& frame, const CKTSize& margin, BOOL scaleForDpi = FALSE);
    const CKTSize& GetLabelImageSize() const { return m_sizeLabelImage; }
    const CKTSize& GetLabelMargin() const { return m_sizeLabelMargin; }

protected:
    void LoadLabelImageSize(CKTGraphicsManager* gm);
    double GetMeanRatio() const;

    CKTImage m_Image;
    CKTSize m_sizeLabelImage;
    CKTSize m_sizeLabelMargin;
    BOOL m_bScaleLabelImage = FALSE;
};
