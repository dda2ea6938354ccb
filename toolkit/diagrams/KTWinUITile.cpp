// A tile: its badge rules, colours, group, image fade, and how it measures
// and draws its parts.
#include "toolkit/diagrams/KTWinUITile.h"

#include <algorithm>
#include <optional>

#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/core/KTLocalResource.h"
#include "toolkit/diagrams/KTWinUITiles.h"

IMPLEMENT_DYNCREATE(CKTWinUITile, CKTWinUIBaseObject)

namespace {

constexpr double kFocusDarken = 0.5;
constexpr double kFocusLightness = 0.97;
constexpr int kSmoothStop = 4;
constexpr double kBadgeNameGap = 5.0;
constexpr double kBadgePatchX = 4.0;
constexpr double kBadgePatchY = 3.0;

// CKTRect takes left, right, top, bottom in that order, here and in every other call in this file.
CKTRect Shrunk(const CKTRect& rect, double by)
{
    return CKTRect(rect.left + by, rect.right - by, rect.top + by, rect.bottom - by);
}

// Serves as the test for "this part is present": the measuring methods return 0 x 0 for a missing
// part, and one zero side is enough to count as missing.
bool HasSize(const CKTSize& size)
{
    return size.cx != 0.0 && size.cy != 0.0;
}

}  // namespace

CKTWinUITile::CKTWinUITile() = default;

CKTWinUITile::CKTWinUITile(const CString& name, DAVI_WINUI_TILE_TYPE type, const CKTColor& clrText,
                           const CKTBrush& brBackground, const CKTColor& clrBorder)
    : m_nType(type), m_brBackground(brBackground)
{
    m_strName = name;
    m_clrText = clrText;
    // Goes through the setter so that the focus colour is derived along with the border colour.
    SetBorderColor(clrBorder);
}

CKTWinUITile::~CKTWinUITile()
{
    StopAnimation(FALSE);
}

CString CKTWinUITile::GetAccName() const
{
    if (!m_strName.IsEmpty()) return m_strName;
    return m_strHeader.IsEmpty() ? m_strToolTip : m_strHeader;
}

// ---- model ----

void CKTWinUITile::SetBadgeNumber(int number)
{
    m_nBadgeNumber = number;
    // A number from 0 up displaces both glyphs; a negative one only removes the number and leaves
    // the glyphs as they are.
    if (number >= 0) m_nBadgeGlyph = m_nCustomBadgeGlyph = -1;
}

void CKTWinUITile::SetBadgeGlyph(int index)
{
    m_nBadgeGlyph = index;
    if (index != -1) m_nBadgeNumber = m_nCustomBadgeGlyph = -1;
}

void CKTWinUITile::SetCustomBadgeGlyph(int index)
{
    m_nCustomBadgeGlyph = index;
    // The standard glyph's index is kept: OnDrawBadge looks at the custom one first, so the
    // standard glyph shows again once the custom index goes back to -1.
    if (index >= 0) m_nBadgeNumber = -1;
}

void CKTWinUITile::SetBorderColor(const CKTColor& color)
{
    m_clrBorder = m_clrBorderFocused = color;
    // An empty colour leaves both fields empty, which makes OnDraw fall back to the board's border
    // and focus colours.
    if (color.IsEmpty()) return;
    if (color.IsLight())
        m_clrBorderFocused.MakeDarker(kFocusDarken);
    else
        m_clrBorderFocused.SetLightness(kFocusLightness);
}

void CKTWinUITile::SetGroup(int group, BOOL recalc)
{
    if (group == m_nGroup) return;
    m_nGroup = group;
    // Done even when recalc is FALSE, because the tile order depends on the group; only the new
    // layout and the redraw are then left to the caller.
    if (m_pOwner != nullptr) m_pOwner->InvalidateOrderIndex();
    if (!recalc || m_pOwner == nullptr) return;
    m_pOwner->SetDirty(TRUE, FALSE);
    m_pOwner->Redraw();
}

void CKTWinUITile::SetImportance(int importance)
{
    if (importance == m_nImportance) return;
    m_nImportance = importance;
    if (m_pOwner != nullptr) m_pOwner->InvalidateOrderIndex();
}

void CKTWinUITile::SetImage(const CKTImage& image, BOOL fade, UINT ms, BOOL stretch)
{
    // A fade still running belongs to the old image; its remaining steps would go on changing the
    // opacity of the new one.
    if (IsAnimationRunning()) StopAnimation(TRUE);
    if (m_pOwner != nullptr) m_pOwner->Redraw();
    m_Image = image;
    m_bStretchImage = stretch;
    if (!fade || m_pOwner == nullptr) return;
    m_dblImageOpacity = 0.0;
    // The duration is passed in seconds: ms = 0 is raised to 50 and gives 0.05, ms = 400 gives
    // 0.4.
    StartAnimation(0.0, 1.0, std::max(kMinFadeMs, ms) / 1000.0, kSmoothStop, nullptr);
}

void CKTWinUITile::OnAnimationValueChanged(double, double current)
{
    m_dblImageOpacity = std::clamp(current, 0.0, 1.0);
    if (m_pOwner != nullptr) m_pOwner->Redraw();
}

// With a square of 100 x 100 a regular tile is 100 x 100 and a wide one 200 x 100. A large one is
// 200 x 200 in a horizontal layout, but only 200 x 100 otherwise.
CKTSize CKTWinUITile::GetSize() const
{
    if (m_pOwner == nullptr) return CKTSize();
    const CKTSize& square = m_pOwner->GetSquareSize();
    const double width = IsWide() ? 2.0 * square.cx : square.cx;
    const double height = IsLarge() && m_pOwner->IsHorizontalLayout() ? 2.0 * square.cy : square.cy;
    return CKTSize(width, height);
}

// ---- measuring ----

CKTSize CKTWinUITile::GetNameSize(CKTGraphicsManager* gm, const CKTTextFormat& format, double width)
{
    return m_strName.IsEmpty() ? CKTSize() : gm->GetTextSize(m_strName, format, width);
}

CKTSize CKTWinUITile::GetHeaderSize(CKTGraphicsManager* gm, const CKTTextFormat& format, double width)
{
    return m_strHeader.IsEmpty() ? CKTSize() : gm->GetTextSize(m_strHeader, format, width);
}

CKTSize CKTWinUITile::GetTextSize(CKTGraphicsManager* gm, const CKTTextFormat& format, double width)
{
    return m_strText.IsEmpty() ? CKTSize() : gm->GetTextSize(m_strText, format, width);
}

// A number takes precedence and is measured as text. A glyph is a square of 15 units times the DPI
// scale, so 22.5 at a scale of 1.5. The order of the tests must match OnDrawBadge, or the box
// would not fit what is drawn in it.
CKTSize CKTWinUITile::GetBadgeSize(CKTGraphicsManager* gm, const CKTTextFormat& format)
{
    if (m_nBadgeNumber >= 0) {
        CString text;
        text.Format("%d", m_nBadgeNumber);
        return gm->GetTextSize(text, format);
    }
    if (m_nBadgeGlyph != -1 || m_nCustomBadgeGlyph >= 0) {
        const double side = kBadgeGlyphSide * (m_pOwner != nullptr ? m_pOwner->GetDpiScale() : 1.0);
        return CKTSize(side, side);
    }
    return CKTSize();
}

CKTSize CKTWinUITile::GetImageSize(CKTGraphicsManager* gm)
{
    if (m_Image.IsEmpty()) return CKTSize();
    const CKTSize size = GetSize();
    // Measuring has a side effect here: the requested size is stored in the image, and OnDrawImage
    // relies on it when it draws a stretched image without passing a size. Without an owner
    // GetSize is 0 x 0 and the image's own size is used.
    if (m_bStretchImage && HasSize(size)) {
        m_Image.SetRequestedSize(size);
        return size;
    }
    if (m_pOwner == nullptr) return gm->GetImageSize(m_Image);
    BOOL scaled = FALSE;
    return m_pOwner->GetImageSizeScaled(gm, m_Image, scaled);
}

// ---- drawing the parts ----

void CKTWinUITile::OnDrawName(CKTGraphicsManager* gm, const CKTRect& rect, const CKTTextFormat& format,
                              const CKTColor& color)
{
    if (!m_strName.IsEmpty()) gm->DrawText(m_strName, rect, format, CKTBrush(color));
}

void CKTWinUITile::OnDrawHeader(CKTGraphicsManager* gm, const CKTRect& rect, const CKTTextFormat& format,
                                const CKTColor& color)
{
    if (!m_strHeader.IsEmpty()) gm->DrawText(m_strHeader, rect, format, CKTBrush(color));
}

void CKTWinUITile::OnDrawText(CKTGraphicsManager* gm, const CKTRect& rect, const CKTTextFormat& format,
                              const CKTColor& color)
{
    if (!m_strText.IsEmpty()) gm->DrawText(m_strText, rect, format, CKTBrush(color));
}

void CKTWinUITile::OnDrawBadge(CKTGraphicsManager* gm, const CKTRect& rect, const CKTTextFormat& format,
                               const CKTColor& color)
{
    if (m_nBadgeNumber >= 0) {
        CString text;
        text.Format("%d", m_nBadgeNumber);
        gm->DrawText(text, rect, format, CKTBrush(color));
        return;
    }
    if (m_pOwner == nullptr) return;
    const bool custom = m_nCustomBadgeGlyph >= 0;
    const int index = custom ? m_nCustomBadgeGlyph : m_nBadgeGlyph;
    const CKTImage& strip = custom ? m_pOwner->GetCustomBadgeGlyphs() : m_pOwner->GetBadgeGlyphs();
    if (index < 0) return;
    // The standard strip is the toolkit's own resource.
    std::optional<CKTLocalResource> local;
    // The optional lives to the end of the method, so the resource scope covers both the size
    // query and the drawing of the strip.
    if (!custom) local.emplace();
    // A cell beyond the strip is not drawn: no source rectangle leaves the image.
    const CKTSize stripSize = gm->GetImageSize(strip);
    // Cells are cut from the strip in unscaled units and only the target is scaled: index 3 covers
    // 45 to 60, so the strip must be at least 60 wide and 15 high.
    const double left = kBadgeGlyphSide * index;
    if (left + kBadgeGlyphSide > stripSize.cx || kBadgeGlyphSide > stripSize.cy) return;
    const double side = kBadgeGlyphSide * m_pOwner->GetDpiScale();
    gm->DrawImage(strip, rect.TopLeft(), CKTSize(side, side), 1.0, 0,
                  CKTRect(left, left + kBadgeGlyphSide, 0.0, kBadgeGlyphSide));
}

void CKTWinUITile::OnDrawImage(CKTGraphicsManager* gm, const CKTRect& box)
{
    const CKTSize size = GetImageSize(gm);
    if (!HasSize(size)) return;
    double offset = 0.0;
    // In a box 100 high an image 60 high starts at 40 when aligned to the bottom and at 20 when
    // centred. A taller image is held at offset 0, so it starts at the top and runs over the lower
    // edge.
    if (m_nImageVertAlign == 1) offset = std::max(0.0, box.Height() - size.cy);
    if (m_nImageVertAlign == 2) offset = std::max(0.0, (box.Height() - size.cy) / 2.0);
    const CKTPoint at(box.left + std::max(0.0, (box.Width() - size.cx) / 2.0), box.top + offset);
    BOOL scaled = FALSE;
    // GetImageSize drops the scaled flag, so it is asked for again; an image that is not scaled is
    // drawn with an empty size.
    if (m_pOwner != nullptr && !m_bStretchImage) m_pOwner->GetImageSizeScaled(gm, m_Image, scaled);
    gm->DrawImage(m_Image, at, scaled ? size : CKTSize(), m_dblImageOpacity);
}

void CKTWinUITile::DrawShape(CKTGraphicsManager* gm, const CKTRect& rect, const CKTBrush& brush, double width,
                             BOOL fill)
{
    if (m_pOwner != nullptr && m_pOwner->IsRoundedShapes()) {
        const double radius = m_pOwner->GetCornerRadius();
        const CKTRoundedRect rounded{rect, radius, radius};
        if (fill)
            gm->FillRoundedRectangle(rounded, brush);
        else
            gm->DrawRoundedRectangle(rounded, brush, width);
        return;
    }
    if (fill)
        gm->FillRectangle(rect, brush);
    else
        gm->DrawRectangle(rect, brush, width);
}

// ---- drawing the tile ----

void CKTWinUITile::OnDraw(CKTWinUITiles* board, CKTGraphicsManager* gm, BOOL selected, BOOL highlighted)
{
    if (board == nullptr || gm == nullptr || m_rect.IsEmpty()) return;
    const CKTRect r = m_rect;
    // The hot brush is derived once and kept; SetBackground empties it so that it follows a new
    // background.
    if (!m_brBackground.IsEmpty() && m_brBackgroundHot.IsEmpty()) {
        m_brBackgroundHot = m_brBackground;
        m_brBackgroundHot.MakeDarker(CKTWinUITiles::kHotDarken);
    }
    const CKTBrush& hot = m_brBackgroundHot.IsEmpty() ? board->GetTileHotDefaultBrush() : m_brBackgroundHot;
    const CKTBrush& normal = m_brBackground.IsEmpty() ? board->GetTileDefaultBrush() : m_brBackground;
    DrawShape(gm, r, highlighted || selected ? hot : normal, 0.0, TRUE);

    const double hp = m_dblHorzPadding, vp = m_dblVertPadding;
    const CKTRect content(r.left + hp, r.right - hp, r.top + vp, r.bottom - vp);
    const double w = content.Width();
    const CKTColor color = TextColorOr(board->GetTileTextColor());

    const CKTSize nameSize = GetNameSize(gm, board->GetNameFormat(), w);
    const CKTSize badgeSize = GetBadgeSize(gm, board->GetBadgeFormat());
    const CKTSize headerSize = GetHeaderSize(gm, board->GetHeaderFormat(), w);
    const CKTSize textSize = GetTextSize(gm, board->GetTextFormat(), w);
    const double t = m_dblBorderWidth * board->GetDpiScale();
    const double u = t / 2.0;

    // The bottom row is placed first, as it limits the rest. Take a tile of 150 x 150 with the
    // default paddings, a 2-unit border, a name 20 high and a 15 x 15 badge at scale 1. The
    // content is 15 to 135 by 5 to 145, the name starts at y = 125, the badge covers 119 to 134 by
    // 129 to 144, the name ends at x = 114, and limit is 125.
    CKTRect nameBox(content.left, content.right, content.bottom - nameSize.cy, content.bottom);
    CKTRect badgeBox(content.right - u - badgeSize.cx, content.right - u, content.bottom - u - badgeSize.cy,
                     content.bottom - u);
    if (HasSize(badgeSize)) nameBox.right = badgeBox.left - kBadgeNameGap;
    const double limit = std::min(badgeBox.top, nameBox.top);
    CKTRect headerBox(content.left, content.right, content.top, content.top + headerSize.cy);
    CKTRect textBox(content.left, content.right, headerSize.cy != 0.0 ? headerBox.bottom : content.top + 2.0 * vp,
                    limit);

    const CKTSize imageSize = GetImageSize(gm);
    BOOL imageCovers = FALSE;
    if (HasSize(imageSize)) {
        // Only an image strictly smaller than the free area gets a place of its own. One 48 wide
        // beside a header or text takes x = 15 to 63 in the tile above, and both texts move to x =
        // 78. A larger one is drawn over the whole tile, under the texts, which keep the full
        // width.
        if (w > imageSize.cx && limit - content.top > imageSize.cy) {
            CKTRect imageBox(content.left, content.right, content.top, nameBox.top);
            if (!m_strHeader.IsEmpty() || !m_strText.IsEmpty()) {
                imageBox.right = content.left + imageSize.cx;
                headerBox.left = textBox.left = imageBox.right + hp;
            }
            OnDrawImage(gm, imageBox);
        } else {
            imageCovers = TRUE;
            if (board->IsRoundedShapes()) {
                const double radius = board->GetCornerRadius();
                // The clip keeps the image inside the rounded corners and must be released before
                // the texts and the badge are drawn.
                gm->SetClipRoundedRect(CKTRoundedRect{r, radius, radius}, CKTWinUITiles::kClipIntersect);
                OnDrawImage(gm, r);
                gm->ReleaseClipArea();
            } else {
                OnDrawImage(gm, r);
            }
        }
    }
    // With no text and no image beside it, the header gets all the space down to limit instead of
    // its measured height.
    if ((!HasSize(imageSize) || imageCovers) && !HasSize(textSize))
        headerBox = CKTRect(content.left, content.right, content.top, limit);

    OnDrawName(gm, nameBox, board->GetNameFormat(), color);
    OnDrawHeader(gm, headerBox, board->GetHeaderFormat(), color);
    OnDrawText(gm, textBox, board->GetTextFormat(), color);
    if (imageCovers && HasSize(badgeSize)) {
        // The patch separates the badge from the image behind it, so it has to be filled after the
        // image and before the badge.
        const CKTRect patch(badgeBox.left - kBadgePatchX, badgeBox.right + kBadgePatchX, badgeBox.top - kBadgePatchY,
                            badgeBox.bottom + kBadgePatchY);
        gm->FillRectangle(patch, normal);
    }
    if (HasSize(badgeSize)) OnDrawBadge(gm, badgeBox, board->GetBadgeFormat(), color);

    CKTColor border = m_clrBorder.IsEmpty() ? board->GetTileBorderColor() : m_clrBorder;
    // The board's hot border replaces only the board's own default; a tile with its own border
    // colour keeps it when highlighted.
    if (highlighted && m_clrBorder.IsEmpty() && !board->GetTileBorderHotColor().IsEmpty())
        border = board->GetTileBorderHotColor();
    // Leaving here also skips the focus frame, so a selected tile without a border colour or width
    // shows only its hot fill.
    if (border.IsEmpty() || !(t > 0.0)) return;
    if (!imageCovers) DrawShape(gm, Shrunk(r, u), CKTBrush(border), t, FALSE);
    if (!selected) return;
    const CKTColor focus = m_clrBorderFocused.IsEmpty() ? board->GetTileBorderFocusedColor() : m_clrBorderFocused;
    // With t = 2 the border runs 1 unit inside the edge and the focus frame 3 units inside, next
    // to it. A covering image has no border, so the focus frame moves out to 2.
    DrawShape(gm, Shrunk(r, imageCovers ? t : u + t), CKTBrush(focus), t, FALSE);
}
