// The soft drop shadow of popup menus, frames and shadow windows: a skin
// renderer whose image is a generated blurred disc (its quarters the
// corners, its edges the sides, its centre pixel the interior). By default
// it draws the right and bottom edges of a rectangle.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/graphics/KTControlRenderer.h"

class CKTShadowRenderer : public CKTControlRenderer {
    DECLARE_DYNCREATE(CKTShadowRenderer)

public:
    CKTShadowRenderer();

    // A shadow is built only by BuildShadow.
    BOOL Create(const CKTControlRendererParams& params, BOOL flipVertically = FALSE) override;
    // With alpha of 128 or more the inner corner squares first, then the frame.
    void Draw(CDC* dc, CRect rect, UINT index = 0, BYTE alpha = 255) override;
    // Right to left (and not mirrored): the left and right pieces change places.
    void DrawFrame(CDC* dc, CRect rect, UINT index = 0, BYTE alpha = 255) override;
    void ReloadImages() override {}
    BOOL CopyTo(CKTControlRenderer& target) override;

    // Builds the shadow image (colour -1: the bar face colour). The image of
    // the last build is kept while everything that shapes its pixels is
    // unchanged. FALSE for depth 0, maximum intensity 0 or a failed bitmap.
    virtual BOOL BuildShadow(int depth, COLORREF color, int minimumPercent, int maximumPercent,
                             BOOL mirrorForRightToLeft, double sharpness, double colorFactor);

    int GetDepth() const { return m_nDepth; }

private:
    // What the cached image was built from; colour -1 is stored resolved.
    struct Key {
        int depth = 0;
        COLORREF color = 0;
        int minimumPercent = 0;
        int maximumPercent = 100;
        BOOL mirror = FALSE;
        BOOL rightToLeft = FALSE;
        double sharpness = 0;
        double colorFactor = 0;
        bool operator==(const Key&) const = default;
    };

    int m_nDepth = 0;
    COLORREF m_clrBase = 0;
    int m_iMinBrightness = 0;
    int m_iMaxBrightness = 100;
    Key m_built;
};
