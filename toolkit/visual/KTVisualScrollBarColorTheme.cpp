/*
 * Builds and copies the set of brushes a scroll bar paints with. The constructor shades one base
 * colour into the plain brushes, choosing the direction of shading by how light the base is.
 * CopyFrom takes over the plain brushes of another theme and then fills gaps and empties the
 * gradient brushes, which the drawing code derives again when a gradient style paints. Code that
 * changes a plain brush directly has to call DeriveMissingBrushes for existing gradients to
 * follow.
 */
#include "toolkit/visual/KTVisualScrollBarColorTheme.h"

namespace {

CKTColor Lighter(CKTColor color, double ratio)
{
    color.MakeLighter(ratio);
    return color;
}

CKTColor Darker(CKTColor color, double ratio)
{
    color.MakeDarker(ratio);
    return color;
}

}  // namespace

CKTVisualScrollBarColorTheme::CKTVisualScrollBarColorTheme(const CKTColor& base)
{
    // Neither path sets m_brCollapsedFill; while it is empty, CollapsedBackground looks to the
    // owner's fill brush.
    if (base.IsEmpty()) {
        m_brFill.SetColor(CKTColor::FromColorRef(RGB(245, 245, 245)));
        m_brOutline.SetColor(CKTColor::FromColorRef(RGB(128, 128, 128)));
        m_brFace.SetColor(CKTColor::FromColorRef(RGB(220, 220, 220)));
        m_brFacePressed.SetColor(CKTColor::FromColorRef(RGB(169, 169, 169)));
        m_brFaceHighlighted.SetColor(CKTColor::FromColorRef(RGB(192, 192, 192)));
        m_brCollapsedThumb.SetColor(CKTColor::FromColorRef(RGB(169, 169, 169)));
        return;
    }
    CKTColor fill = base, outline = base, face = base, pressed = base, highlighted = base;
    // A very light base has little room to get lighter, so its other shades go darker; a dark base
    // goes lighter throughout. In between, the track is lightened more (0.15) than the face
    // (0.03), so the thumb stands out against it.
    if (base.IsVeryLight()) {
        outline = Darker(base, 0.3);
        face = Darker(base, 0.05);
        pressed = outline;
        highlighted = Darker(base, 0.02);
    } else if (base.IsDark()) {
        outline = Lighter(base, 0.4);
        face = Lighter(base, 0.2);
        pressed = Lighter(base, 0.3);
        highlighted = Lighter(base, 0.25);
    } else {
        fill = Lighter(base, 0.15);
        outline = Darker(base, 0.2);
        face = Lighter(base, 0.03);
        pressed = Darker(base, 0.1);
        highlighted = Lighter(base, 0.1);
    }
    m_brFill.SetColor(fill);
    m_brOutline.SetColor(outline);
    m_brFace.SetColor(face);
    m_brFacePressed.SetColor(pressed);
    m_brFaceHighlighted.SetColor(highlighted);
    m_brCollapsedThumb.SetColor(pressed);
}

// Unlike CopyFrom, the memberwise copies also take gradient brushes that were already derived.
CKTVisualScrollBarColorTheme::CKTVisualScrollBarColorTheme(const CKTVisualScrollBarColorTheme& other) = default;
CKTVisualScrollBarColorTheme& CKTVisualScrollBarColorTheme::operator=(const CKTVisualScrollBarColorTheme& other) =
    default;

CKTVisualScrollBarColorTheme::~CKTVisualScrollBarColorTheme() = default;

void CKTVisualScrollBarColorTheme::CopyFrom(const CKTVisualScrollBarColorTheme& other)
{
    if (this == &other) return;
    m_brFill.CopyFrom(other.m_brFill);
    m_brOutline.CopyFrom(other.m_brOutline);
    m_brFace.CopyFrom(other.m_brFace);
    m_brFacePressed.CopyFrom(other.m_brFacePressed);
    m_brFaceHighlighted.CopyFrom(other.m_brFaceHighlighted);
    m_brCollapsedFill.CopyFrom(other.m_brCollapsedFill);
    m_brCollapsedThumb.CopyFrom(other.m_brCollapsedThumb);
    DeriveMissingBrushes();
}

void CKTVisualScrollBarColorTheme::DeriveMissingBrushes()
{
    // Shades away from the colour's own end of the scale and keeps the source brush's opacity.
    const auto shade = [](const CKTBrush& from, double ratio) {
        CKTColor color = from.GetColor();
        if (color.IsDark())
            color.MakeLighter(ratio);
        else
            color.MakeDarker(ratio);
        return CKTBrush(color, from.GetOpacity());
    };
    if (m_brFacePressed.IsEmpty() && !m_brFace.IsEmpty()) m_brFacePressed = shade(m_brFace, 0.1);
    if (m_brFaceHighlighted.IsEmpty() && !m_brFace.IsEmpty()) m_brFaceHighlighted = shade(m_brFace, 0.2);
    // Emptied unconditionally, because DeriveGradientBrushes fills only empty brushes and would
    // otherwise keep gradients of the old colours.
    m_brGradientFill = CKTBrush();
    m_brGradientFace = CKTBrush();
    m_brGradientFacePressed = CKTBrush();
    m_brGradientFaceHighlighted = CKTBrush();
}
