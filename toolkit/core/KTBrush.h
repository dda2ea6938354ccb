// What fills and outlines are painted with: a solid colour, a two-colour
// gradient of one of eighteen kinds, explicit gradient stops, or an image,
// at an opacity. The native brush is made by the manager that first draws
// with it; every setter that changes the description releases it. Most
// brushes are a colour or two, and a diagram or chart holds thousands of
// brushes: the image and the explicit stops live in a block made when one
// is set.
// Thread contract: user-interface thread only.
#pragma once

#include <memory>
#include <vector>

#include "toolkit/core/KTColor.h"
#include "toolkit/core/KTGraphicsResource.h"
#include "toolkit/core/KTImage.h"
#include "toolkit/core/KTTransformMatrix.h"

struct CKTBrushGradientStop {
    CKTColor color;
    double position = 0.0;  // 0..1

    bool operator==(const CKTBrushGradientStop& other) const = default;
};

// A start, end, centre, origin or radii of a gradient. Units bit 0 set: x
// is absolute, else a percentage of the filled area's width from its left
// edge; bit 1 likewise for y, the height and the top edge.
struct CKTBrushGradientPoint {
    double x = 0.0;
    double y = 0.0;
    int units = 0;
    int reserved = 0;  // carried along with copies

    bool operator==(const CKTBrushGradientPoint& other) const = default;
};

class CKTToolBarImages;

class CKTBrush : public CKTGraphicsResource {
    DECLARE_DYNAMIC(CKTBrush)

public:
    enum GradientType {
        kSolid = 0,
        kTopToBottom = 1,
        kRightToLeft = 2,  // explicit stops: from the start point to the end point
        kDiagonal = 3,
        kOtherDiagonal = 4,
        kVerticalCentre = 5,
        kHorizontalCentre = 6,
        kRadialTop = 7,
        kRadialCentre = 8,  // explicit stops: centre, origin and radii from the gradient points
        kRadialBottom = 9,
        kRadialLeft = 10,
        kRadialRight = 11,
        kRadialTopLeft = 12,
        kRadialTopRight = 13,
        kRadialBottomLeft = 14,
        kRadialBottomRight = 15,
        kBevel = 16,
        kHorizontalBand = 17,
        kVerticalBand = 18,
        kLastGradientType = kVerticalBand,  // types above make no native brush
    };
    enum ExtendMode { kClamp = 0, kWrap = 1, kMirror = 2 };

    CKTBrush() = default;
    explicit CKTBrush(const CKTColor& color, double opacity = 1.0);
    CKTBrush(const CKTColor& color1, const CKTColor& color2, int type, double opacity = 1.0);
    CKTBrush(const CKTBrush& other);
    CKTBrush& operator=(const CKTBrush& other);
    ~CKTBrush() override;
    // Colour 1 the colour, colour 2 opaque white, ready for stops.
    static CKTBrush ForGradientStops(const CKTColor& color, int type, double opacity = 1.0);

    // No colours, no image and no stops: draws nothing.
    BOOL IsEmpty() const override;
    void Destroy(BOOL unregister) override;

    void SetColors(const CKTColor& color1, const CKTColor& color2, int type, double opacity = 1.0);
    void SetColor(const CKTColor& color, double opacity = 1.0);
    void SetGradientStops(const std::vector<CKTBrushGradientStop>& stops, const CKTBrushGradientPoint& start,
                          const CKTBrushGradientPoint& end,
                          const std::vector<CKTTransformMatrix>& transforms = {}, int extendMode = kClamp);
    void SetRadialGradientStops(const std::vector<CKTBrushGradientStop>& stops, const CKTBrushGradientPoint& centre,
                                const CKTBrushGradientPoint& radii, const CKTBrushGradientPoint& origin,
                                const std::vector<CKTTransformMatrix>& transforms = {},
                                int extendMode = kClamp);
    void SetImage(const CKTImage& image, const CKTColor& color = CKTColor(), int mode = 0);
    // Keeps the native brush: the manager brings it up to the new opacity.
    void SetOpacity(double opacity);
    void SetGradientParams(int penWidth, int penStyle);
    void SetBevelWidth(int width);
    void SetTransformsApplied(BOOL applied) { m_transformsApplied = applied; }

    // Gradient points and transforms are not compared; stops only when
    // this brush has some.
    BOOL IsEqual(const CKTBrush& other) const;
    void CopyFrom(const CKTBrush& other, BOOL skipIfSourceEmpty = FALSE, BOOL skipIfTargetEmpty = FALSE);

    // Whole-brush colour operations: both colours and every stop.
    void MakeLighter(double ratio);
    void MakeDarker(double ratio);
    void SetLightness(double lightness);
    void Desaturate(double amount);
    void Invert();
    void MakeGrayscale();
    BOOL ReplaceColor(const CKTColor& from, const CKTColor& to);
    BOOL Recolor(const CKTColor& from, const CKTColor& to, BOOL keepLightness);
    // ratio 1 keeps this brush's colours and opacity, 0 takes the other's.
    void BlendWith(const CKTBrush& other, double ratio);
    // Turns the brush into a white opacity mask; a negative opacity means
    // the brush's own.
    void ApplyOpacityToStops(double opacity);

    // The stops a gradient of this type paints when none are explicit
    // (empty for solid, bevel and unknown types).
    std::vector<CKTBrushGradientStop> GetDefaultStops() const;
    // The middle colour of the band types: colour 2, or colour 1 darkened
    // by one half when colour 2 is white.
    CKTColor GetBandMiddleColor() const;

    // Colours, opacity, type, pen width, pen style and bevel width; loading
    // resets the image mode.
    void SerializeFromArchive(CArchive& archive) override;

    double GetOpacity() const { return m_opacity; }
    const CKTColor& GetColor() const { return m_color1; }
    const CKTColor& GetGradientColor() const { return m_color2; }
    int GetGradientType() const { return m_type; }
    int GetPenWidth() const { return m_penWidth; }
    int GetPenStyle() const { return m_penStyle; }
    int GetBevelWidth() const { return m_bevelWidth; }
    const CKTImage& GetImage() const { return ReadExtras().image; }
    int GetImageMode() const { return ReadExtras().imageMode; }
    const std::vector<CKTBrushGradientStop>& GetGradientStops() const { return ReadExtras().stops; }
    const CKTBrushGradientPoint& GetGradientStart() const { return ReadExtras().start; }
    const CKTBrushGradientPoint& GetGradientEnd() const { return ReadExtras().end; }
    const CKTBrushGradientPoint& GetGradientRadii() const { return ReadExtras().radii; }
    const std::vector<CKTTransformMatrix>& GetTransforms() const { return ReadExtras().transforms; }
    BOOL AreTransformsApplied() const { return m_transformsApplied; }
    int GetExtendMode() const { return ReadExtras().extendMode; }

    // The list holding the brush's pre-rendered gradient bitmap: made on
    // first use, owned by the brush, deleted by the back end that releases
    // the brush's native objects. Copies of the brush do not share it.
    CKTToolBarImages* EnsureImageList();
    CKTToolBarImages* GetImageList() const { return m_imageList; }
    void DeleteImageList();

private:
    // Stores an explicit-stop gradient; the native brush is released only
    // when something differs.
    void StoreGradientStops(int type, const std::vector<CKTBrushGradientStop>& stops,
                            const CKTBrushGradientPoint& start, const CKTBrushGradientPoint& end,
                            const CKTBrushGradientPoint& radii, const std::vector<CKTTransformMatrix>& transforms,
                            int extendMode);
    template <class Operation>
    bool ForEachColor(Operation operation, bool skipEmpty);
    void CopyDescription(const CKTBrush& other);

    // The image and the explicit stops with their geometry.
    struct Extras {
        CKTImage image;
        int imageMode = 0;
        int extendMode = kClamp;
        std::vector<CKTBrushGradientStop> stops;
        CKTBrushGradientPoint start;  // start (type 2) or centre (type 8)
        CKTBrushGradientPoint end;    // end (type 2) or origin (type 8)
        CKTBrushGradientPoint radii;  // type 8; zero = half the area
        std::vector<CKTTransformMatrix> transforms;
    };
    // The block, made on the first call.
    Extras& WriteExtras();
    // The block, or the defaults of a brush without one.
    const Extras& ReadExtras() const { return m_pExtras != nullptr ? *m_pExtras : NoExtras(); }
    static const Extras& NoExtras();

    double m_opacity = 1.0;
    CKTColor m_color1;
    CKTColor m_color2;
    int m_type = kSolid;
    int m_penWidth = 0;
    int m_penStyle = 0;
    int m_bevelWidth = -1;  // -1 = the drawing operation's default
    BOOL m_transformsApplied = FALSE;
    std::unique_ptr<Extras> m_pExtras;
    CKTToolBarImages* m_imageList = nullptr;  // owned
};

// Dark and pale shades of a bevel: darker by 0.1 and lightness 0.97.
void MakeGradientColorPair(const CKTColor& color, CKTColor& dark, CKTColor& pale);
