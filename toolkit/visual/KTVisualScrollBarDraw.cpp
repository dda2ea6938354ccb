// How a windowless scroll bar paints: collapsed as a thin line, through the
// current look into a cached 32-bit picture (style 4), or flat and gradient
// in its colour theme (styles 0-3, and style 4 when the look cannot draw).
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/core/KTImage.h"
#include "toolkit/core/KTPointsArray.h"
#include "toolkit/visual/KTBaseVisualObject.h"
#include "toolkit/visual/KTVisualContainer.h"
#include "toolkit/visual/KTVisualQueries.h"
#include "toolkit/visual/KTVisualScrollBar.h"
#include "toolkit/visual/KTVisualHelpers.h"

namespace {

constexpr double kCollapsedThickness = 2.0;
constexpr double kChevronWidth = 2.0;
// Chevron insets from the button's edges; not scaled for DPI.
constexpr double kChevronNear = 3.0;
constexpr double kChevronFar = 5.0;


// Takes the colour by value, so the caller's stays as it was. Dark colours are lightened and
// others darkened, so the result differs visibly from black and from white alike.
CKTColor Shaded(CKTColor color, double lighter, double darker)
{
    if (color.IsDark())
        color.MakeLighter(lighter);
    else
        color.MakeDarker(darker);
    return color;
}

// Edge and origin are truncated separately before subtracting, which gives whole pixels relative
// to the origin: a right edge of 20.6 with origin 10 becomes 10.
CRect ToCRect(const CKTRect& rect, const CKTPoint& origin)
{
    return CRect(static_cast<int>(rect.left) - static_cast<int>(origin.x),
                 static_cast<int>(rect.top) - static_cast<int>(origin.y),
                 static_cast<int>(rect.right) - static_cast<int>(origin.x),
                 static_cast<int>(rect.bottom) - static_cast<int>(origin.y));
}


}  // namespace

void CKTVisualScrollBar::OnDraw(CKTGraphicsManager* gm)
{
    if (gm == nullptr || m_rect.left == m_rect.right || m_rect.top == m_rect.bottom) return;
    // A changed desktop setting is picked up at the next paint. Collapsed takes the same value as
    // auto-hide, and a pending timer is stopped because it was started under the old setting.
    if (m_bFollowGlobalSetting && globalData.bAutoHideScrollBars != m_bAutoHide) {
        m_bAutoHide = m_bIsCollapsed = globalData.bAutoHideScrollBars;
        StopAutoHideTimer();
    }
    // Has to follow the step above, which may just have collapsed the bar: if auto-hide is not
    // active, the bar is expanded again before the drawing path is chosen.
    if (!IsAutoHideActive() && m_bIsCollapsed) {
        m_bIsCollapsed = FALSE;
        StopAutoHideTimer();
    }
    if (m_bIsCollapsed) {
        DrawCollapsed(gm);
        return;
    }
    if (m_nStyle == kVisualManager && KTVisualIsRichDrawingPossible() && DrawThroughLook(gm)) return;
    DrawFlat(gm);
}

// The first brush that is not empty wins: theme, container, visual object, then a plain colour.
// The result is a local copy, so DrawCollapsed can change its opacity without touching the owner's
// brush.
CKTBrush CKTVisualScrollBar::CollapsedBackground() const
{
    CKTBrush brush = m_ColorTheme.m_brCollapsedFill;
    if (brush.IsEmpty() && m_pParentContainer != nullptr) brush = m_pParentContainer->GetFillBrush();
    if (brush.IsEmpty() && m_pParentObject != nullptr) brush = m_pParentObject->GetFillBrush();
    if (brush.IsEmpty()) {
        const COLORREF color = m_nStyle == kVisualManager && KTVisualIsRichDrawingPossible() ? globalData.clrBarFace
                                                                                     : RGB(255, 255, 255);
        brush.SetColor(CKTColor::FromColorRef(color));
    }
    return brush;
}

void CKTVisualScrollBar::DrawCollapsed(CKTGraphicsManager* gm)
{
    CWnd* owner = GetOwnerWnd();
    const double scaled = globalUtils.ScaleDoubleForWindow(kCollapsedThickness,
                                                           owner != nullptr ? owner->GetSafeHwnd() : nullptr);
    CKTRect line = m_rectThumb;
    if (m_bIsHorizontal) {
        // The line lies one unit inside the thumb's far edge. With the bottom at 100, a height of
        // 17 and a scaled thickness of 2 it runs from 97 to 99. The cap at height minus 1 keeps
        // the line from starting before the thumb does.
        const double t = std::min(m_rectThumb.Height() - 1.0, scaled);
        line.top = m_rectThumb.bottom - t - 1.0;
        line.bottom = m_rectThumb.bottom - 1.0;
    } else {
        const double t = std::min(m_rectThumb.Width() - 1.0, scaled);
        line.left = m_rectThumb.right - t - 1.0;
        line.right = m_rectThumb.right - 1.0;
    }

    // Needed even when no background is painted, since the fallback thumb grey below is computed
    // from its colour.
    CKTBrush background = CollapsedBackground();
    if (m_bPaintBackgroundWhenCollapsed) {
        CKTRect area = m_rect;
        // A brush that is not a plain colour is laid over an area extended upwards or to the left
        // by the owner's size, so the bar shows just the end of it. A bar 17 high with an owner
        // 200 high fills an area 217 high.
        if (!KTVisualIsPlainColor(background)) {
            const CKTRect ownerRect = m_pParentContainer != nullptr ? m_pParentContainer->GetRect()
                                      : m_pParentObject != nullptr  ? m_pParentObject->GetRect()
                                                                    : CKTRect();
            if (!ownerRect.IsEmpty()) {
                if (m_bIsHorizontal)
                    area.top -= ownerRect.Height();
                else
                    area.left -= ownerRect.Width();
            }
        }
        // Painted at full opacity so that earlier drawing does not show through the strip.
        const double opacity = background.GetOpacity();
        background.SetOpacity(1.0);
        gm->FillRectangle(area, background);
        gm->DrawRectangle(area, background, 1.0);
        background.SetOpacity(opacity);
    }

    CKTBrush thumb = m_ColorTheme.m_brCollapsedThumb;
    if (thumb.IsEmpty()) {
        const COLORREF gray = CKTDrawManager::ContrastGray(background.GetColor().ToColorRef(), COLORREF(-1), 0.4);
        thumb.SetColor(CKTColor::FromColorRef(gray));
    }
    gm->FillRectangle(line, thumb);
}

// Draws the bar into a bitmap once and afterwards only copies that bitmap to the screen. The parts
// are filled in on each call but used only when no bitmap is cached, so whoever changes the layout
// or a hot or pressed state must drop the bitmap, or the old picture stays. On FALSE nothing has
// been painted and OnDraw falls back to DrawFlat.
BOOL CKTVisualScrollBar::DrawThroughLook(CKTGraphicsManager* gm)
{
    const CKTPoint origin(static_cast<int>(m_rect.left), static_cast<int>(m_rect.top));
    KTLookScrollBarParts parts;
    parts.bar = ToCRect(m_rect, origin);
    // On these two back ends the picture is one pixel larger each way, so a 17 by 200 bar gets an
    // 18 by 201 bitmap; buttons and thumb keep their size.
    if (gm->GetBackEndType() == CKTGraphicsManager::kGdi || gm->GetBackEndType() == CKTGraphicsManager::kGdiPlus) {
        parts.bar.right += 1;
        parts.bar.bottom += 1;
    }
    parts.previous = ToCRect(m_rectPrevButton, origin);
    parts.next = ToCRect(m_rectNextButton, origin);
    parts.thumb = ToCRect(m_rectThumb, origin);
    parts.horizontal = m_bIsHorizontal;
    parts.previousHot = m_bPrevHighlighted;
    parts.previousPressed = m_bPrevPressed;
    parts.nextHot = m_bNextHighlighted;
    parts.nextPressed = m_bNextPressed;
    parts.thumbHot = m_bThumbHighlighted;
    parts.thumbPressed = m_bThumbPressed;

    // A bar thinner than a pixel can truncate to width 0, and a bitmap section cannot be created
    // with an empty size.
    const CSize size(std::max(1, parts.bar.Width()), std::max(1, parts.bar.Height()));
    CDC dc;
    if (!dc.CreateCompatibleDC(nullptr)) return FALSE;
    if (m_hCachedBitmap == nullptr) {
        void* bits = nullptr;
        m_hCachedBitmap = CKTDrawManager::CreateDibSection32(size, &bits);
        if (m_hCachedBitmap == nullptr) return FALSE;
        HGDIOBJ old = dc.SelectObject(m_hCachedBitmap);
        if (old == nullptr) {
            DeleteCachedBitmap();
            return FALSE;
        }
        const bool drawn = KTGetVisualQueries().DrawLookScrollBar(dc, parts);
        // The bitmap must leave the DC before it can be deleted, and it is deselected on success
        // too, before its alpha is changed.
        dc.SelectObject(old);
        if (!drawn) {
            DeleteCachedBitmap();
            return FALSE;
        }
        // GDI drawing does not maintain the alpha byte of 32-bit pixels, so the whole picture is
        // made opaque here; otherwise blending could let it vanish.
        CKTDrawManager::SetBitmapAlphaInRect(CRect(0, 0, size.cx, size.cy), m_hCachedBitmap, 255);
    }
    gm->DrawImage(CKTImage(m_hCachedBitmap, FALSE, FALSE), origin, CKTSize(), 1.0);
    return TRUE;
}

// Fills only brushes that are empty, so repeated paints cost little and gradients set by a caller
// survive. The direction comes from m_bIsHorizontal at that moment; after a change of orientation
// the brushes have to be emptied to follow it.
void CKTVisualScrollBar::DeriveGradientBrushes()
{
    CKTVisualScrollBarColorTheme& theme = m_ColorTheme;
    if (theme.m_brGradientFill.IsEmpty()) {
        const CKTColor c1 = theme.m_brFill.GetColor();
        const CKTColor c2 = Shaded(c1, 0.1, 0.1);
        if (m_bIsHorizontal)
            theme.m_brGradientFill.SetColors(c2, c1, CKTBrush::kTopToBottom);
        else
            theme.m_brGradientFill.SetColors(c1, c2, CKTBrush::kRightToLeft);
    }
    if (theme.m_brGradientFace.IsEmpty()) {
        CKTColor first = theme.m_brFace.GetColor();
        first.MakeDarker(0.1);
        CKTColor second = theme.m_brFace.GetColor();
        second.SetLightness(0.97);
        theme.m_brGradientFace.SetColors(first, second,
                                         m_bIsHorizontal ? CKTBrush::kVerticalBand : CKTBrush::kHorizontalBand);
    }
    // Relies on m_brGradientFace being filled above. Each end is shaded by its own lightness: with
    // a dark face, the pressed brush lightens the first end by 0.1 but darkens the 0.97 end by
    // 0.07.
    const auto shadedFace = [&theme](double lighter, double darker) {
        CKTBrush brush = theme.m_brGradientFace;
        CKTColor color1 = Shaded(brush.GetColor(), lighter, darker);
        CKTColor color2 = Shaded(brush.GetGradientColor(), lighter, darker);
        brush.SetColors(color1, color2, brush.GetGradientType(), brush.GetOpacity());
        return brush;
    };
    if (theme.m_brGradientFacePressed.IsEmpty()) theme.m_brGradientFacePressed = shadedFace(0.1, 0.07);
    if (theme.m_brGradientFaceHighlighted.IsEmpty()) theme.m_brGradientFaceHighlighted = shadedFace(0.07, 0.05);
}

void CKTVisualScrollBar::DrawFlat(CKTGraphicsManager* gm)
{
    const BOOL gradient = m_nStyle == kGradient || m_nStyle == kGradientRoundThumb;
    // Must run before the brushes are picked below, as they may still be empty.
    if (gradient) DeriveGradientBrushes();
    const CKTVisualScrollBarColorTheme& theme = m_ColorTheme;
    gm->FillRectangle(m_rect, gradient ? theme.m_brGradientFill : theme.m_brFill);
    gm->DrawRectangle(m_rect, theme.m_brOutline, 1.0);

    // Pressed wins over highlighted without needing it, so a dragged thumb keeps its pressed look
    // when the pointer slips off it.
    const CKTBrush& thumb = m_bThumbPressed       ? (gradient ? theme.m_brGradientFacePressed : theme.m_brFacePressed)
                            : m_bThumbHighlighted ? (gradient ? theme.m_brGradientFaceHighlighted
                                                              : theme.m_brFaceHighlighted)
                                                  : (gradient ? theme.m_brGradientFace : theme.m_brFace);
    if (m_nStyle == kFlatRoundThumb || m_nStyle == kGradientRoundThumb) {
        // The radius is a third of the bar's thickness and the thumb shrinks by half of it per
        // side. A bar 18 thick gives radius 6 and an inset of 3, so a thumb of full thickness
        // becomes 12 thick with half-round ends.
        const double r = std::min(m_rect.Width(), m_rect.Height()) / 3.0;
        CKTRoundedRect rounded{m_rectThumb, r, r};
        rounded.rect.Inflate(-r / 2.0, -r / 2.0);
        gm->FillRoundedRectangle(rounded, thumb);
        gm->DrawRoundedRectangle(rounded, theme.m_brOutline, 1.0);
    } else {
        gm->FillRectangle(m_rectThumb, thumb);
        gm->DrawRectangle(m_rectThumb, theme.m_brOutline, 1.0);
    }
    DrawButton(gm, m_rectPrevButton, FALSE, m_bPrevHighlighted, m_bPrevPressed);
    DrawButton(gm, m_rectNextButton, TRUE, m_bNextHighlighted, m_bNextPressed);
}

void CKTVisualScrollBar::DrawButton(CKTGraphicsManager* gm, const CKTRect& rect, BOOL next, BOOL highlighted,
                                    BOOL pressed)
{
    const BOOL gradient = m_nStyle == kGradient || m_nStyle == kGradientRoundThumb;
    const CKTVisualScrollBarColorTheme& theme = m_ColorTheme;
    // A button looks pressed only while it is highlighted as well; a pressed button that has lost
    // its highlight shows the normal face.
    const CKTBrush& face = highlighted && pressed ? (gradient ? theme.m_brGradientFacePressed : theme.m_brFacePressed)
                           : highlighted ? (gradient ? theme.m_brGradientFaceHighlighted : theme.m_brFaceHighlighted)
                                         : (gradient ? theme.m_brGradientFace : theme.m_brFace);
    gm->FillRectangle(rect, face);
    gm->DrawRectangle(rect, theme.m_brOutline, 1.0);

    const double l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    CKTPointsArray chevron;
    if (m_bIsHorizontal) {
        // The tip points towards the bar's end that the button serves. A next button from 100 to
        // 117 has its base at 105 and its tip at 112. Buttons must be longer than 10 units along
        // the bar for the tip to lie beyond the base.
        const double tip = next ? r - kChevronFar : l + kChevronFar;
        const double base = next ? l + kChevronFar : r - kChevronFar;
        chevron.Add(CKTPoint(base, t + kChevronNear));
        chevron.Add(CKTPoint(tip, (t + b) / 2.0));
        chevron.Add(CKTPoint(base, b - kChevronNear));
    } else {
        // The same along the vertical axis: a previous button from 0 to 17 has its base at 12 and
        // its tip at 5, pointing up.
        const double tip = next ? b - kChevronFar : t + kChevronFar;
        const double base = next ? t + kChevronFar : b - kChevronFar;
        chevron.Add(CKTPoint(l + kChevronNear, base));
        chevron.Add(CKTPoint((l + r) / 2.0, tip));
        chevron.Add(CKTPoint(r - kChevronNear, base));
    }
    const BOOL flat = !gradient;
    // On a flat pressed face the chevron takes the track colour. In a theme built from a very
    // light base the pressed face equals the outline colour, so a chevron in the outline brush
    // would disappear.
    gm->DrawLines(chevron, highlighted && pressed && flat ? theme.m_brFill : theme.m_brOutline, kChevronWidth);
}
