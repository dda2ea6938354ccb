// Drawing the tile board: background, group boxes, tiles, group captions,
// the caption bar with its buttons, the scroll bar and the dragged tile.
#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/diagrams/KTDiagramClip.h"
#include "toolkit/diagrams/KTWinUITiles.h"

// Paints from back to front, so the order of calls decides what covers what: group boxes, tiles,
// group captions, the caption bar, the scroll bar, and last the dragged tile above everything
// else.
void CKTWinUITiles::OnDraw(CKTGraphicsManager* gm, const CKTRect& clip, DWORD flags)
{
    if (gm == nullptr) return;
    // Layout comes before the flag test, so a call without kDrawDynamic still brings the
    // rectangles up to date although it paints nothing.
    if (m_bIsDirty) {
        RecalcLayout(gm);
        SetDirty(FALSE, FALSE);
    }
    if ((flags & kDrawDynamic) == 0) return;
    gm->FillRectangle(m_rect, m_brFill);
    for (POSITION position = m_lstGroupCaptions.GetHeadPosition(); position != nullptr;) {
        CKTWinUITilesGroupCaption* caption = m_lstGroupCaptions.GetNext(position);
        if (caption->m_rectGroup.IsEmpty()) continue;
        CKTRect box = caption->m_rectGroup;
        // The box reaches one margin beyond the group rectangle on each side. It is painted before
        // the tiles, which then lie on top of it.
        box.Inflate(m_dblHorzMargin, m_dblVertMargin);
        OnFillGroupBackground(gm, box, caption);
    }
    DrawTiles(gm, clip);
    for (POSITION position = m_lstGroupCaptions.GetHeadPosition(); position != nullptr;) {
        CKTWinUITilesGroupCaption* caption = m_lstGroupCaptions.GetNext(position);
        if (caption->m_rect.IsEmpty() || !KTRectsMeet(caption->m_rect, clip)) continue;
        // Each clip set here is released right after its caption; a missing release would leave
        // later drawing cut to this rectangle.
        gm->SetClipRect(caption->m_rect, kClipIntersect);
        OnDrawGroupCaption(gm, caption, caption == m_pHighlighted, caption == m_pPressed);
        gm->ReleaseClipArea();
    }
    DrawCaptionBar(gm, clip);
    m_ScrollBar.OnDraw(gm);
    DrawDraggedTile(gm);
}

void CKTWinUITiles::DrawTiles(CKTGraphicsManager* gm, const CKTRect& clip)
{
    const BOOL dragging = IsDragging();
    for (POSITION position = m_lstTilesOrdered.GetHeadPosition(); position != nullptr;) {
        CKTWinUITile* tile = m_lstTilesOrdered.GetNext(position);
        // The dragged tile is left out at its layout place because DrawDraggedTile paints it at
        // the pointer. Hidden tiles and tiles outside the clip are skipped as well.
        if ((dragging && tile == m_pPressed) || !tile->m_bIsVisible || !KTRectsMeet(tile->m_rect, clip)) continue;
        gm->SetClipRect(tile->m_rect, kClipIntersect);
        tile->OnDraw(this, gm, tile == m_pSelected, tile == m_pHighlighted);
        gm->ReleaseClipArea();
    }
}

void CKTWinUITiles::DrawCaptionBar(CKTGraphicsManager* gm, const CKTRect& clip)
{
    if (m_rectCaption.IsEmpty()) return;
    // Only a vertical layout moves tiles up under the bar, and only once the offset is not zero;
    // otherwise the background painted by OnDraw is enough.
    if (!m_bIsHorizontalLayout && m_ScrollBar.GetOffset() != 0.0) {
        // Scrolled tiles never show through the caption bar.
        const CKTRect bounds = gm->GetFillBounds();
        // The fill bounds are widened to the whole board for this one strip and put back at once,
        // because the graphics manager keeps them for later fills.
        gm->SetFillBounds(m_rect);
        gm->FillRectangle(m_rectCaption, m_brFill);
        gm->SetFillBounds(bounds);
    }
    // The caption text gets the space between the left and right buttons. An edge still at its "no
    // buttons" value leaves that side of the bar as it is, and if the buttons leave no width the
    // text is not drawn.
    CKTRect text = m_rectCaption;
    if (m_dblCaptionButtonsRight > kNoRightButtons) text.right = m_dblCaptionButtonsRight;
    if (m_dblCaptionButtonsLeft > 0.0) text.left = m_dblCaptionButtonsLeft;
    if (text.Width() > 0.0) OnDrawCaption(gm, text);
    for (POSITION position = m_lstCaptionButtons.GetHeadPosition(); position != nullptr;) {
        CKTWinUITilesCaptionButton* button = m_lstCaptionButtons.GetNext(position);
        if (button->m_rect.IsEmpty() || !KTRectsMeet(button->m_rect, clip)) continue;
        OnDrawCaptionButton(gm, button, button == m_pHighlighted, button == m_pPressed);
    }
}

// Tiles paint themselves at m_rect, so the rectangle is moved to the drag position for one call
// and then restored. Without the restore, hit tests and the drop would take the drag position for
// the tile's layout place. Relies on m_pPressed being set while IsDragging() holds.
void CKTWinUITiles::DrawDraggedTile(CKTGraphicsManager* gm)
{
    if (!IsDragging()) return;
    CKTWinUIBaseObject* tile = m_pPressed;
    const CKTRect saved = tile->m_rect;
    tile->m_rect = CKTRect(m_ptDragTile.x, m_ptDragTile.x + saved.Width(), m_ptDragTile.y,
                           m_ptDragTile.y + saved.Height());
    gm->SetClipRect(tile->m_rect, kClipIntersect);
    tile->OnDraw(this, gm, TRUE, TRUE);
    gm->ReleaseClipArea();
    tile->m_rect = saved;
}

void CKTWinUITiles::OnDrawCaption(CKTGraphicsManager* gm, const CKTRect& rect)
{
    const CKTRect text(rect.left + m_dblHorzMargin, rect.right - m_dblHorzMargin, rect.top, rect.bottom);
    gm->DrawText(m_strCaption, text, m_tfCaption, m_brCaptionText);
}

// Fill and outline are independent, and an empty brush skips its part. The outline is as thick as
// the DPI scale, so a scale of 1.5 gives a width of 1.5.
void CKTWinUITiles::OnFillGroupBackground(CKTGraphicsManager* gm, const CKTRect& rect,
                                          CKTWinUITilesGroupCaption* caption)
{
    if (caption == nullptr) return;
    const double width = GetDpiScale();
    if (m_bRoundedShapes) {
        const CKTRoundedRect rounded{rect, m_dblCornerRadius, m_dblCornerRadius};
        if (!caption->m_brFill.IsEmpty()) gm->FillRoundedRectangle(rounded, caption->m_brFill);
        if (!caption->m_brOutline.IsEmpty()) gm->DrawRoundedRectangle(rounded, caption->m_brOutline, width);
        return;
    }
    if (!caption->m_brFill.IsEmpty()) gm->FillRectangle(rect, caption->m_brFill);
    if (!caption->m_brOutline.IsEmpty()) gm->DrawRectangle(rect, caption->m_brOutline, width);
}

void CKTWinUITiles::OnDrawGroupCaption(CKTGraphicsManager* gm, CKTWinUITilesGroupCaption* caption,
                                       BOOL highlighted, BOOL pressed)
{
    // The hooks take highlighted before pressed, while the object's OnDraw takes pressed first.
    // Both are BOOL, so the compiler won't notice if they are swapped.
    if (caption != nullptr) caption->OnDraw(this, gm, pressed, highlighted);
}

void CKTWinUITiles::OnDrawCaptionButton(CKTGraphicsManager* gm, CKTWinUITilesCaptionButton* button,
                                        BOOL highlighted, BOOL pressed)
{
    if (button != nullptr) button->OnDraw(this, gm, pressed, highlighted);
}

void CKTWinUITiles::OnDrawViewFrame(CKTGraphicsManager* gm, const CKTRect& rect)
{
    // Edges are cut to whole units to keep the frame on pixel boundaries. A right edge of 200.9
    // becomes 200, and 199 on back ends other than GDI, where the frame is drawn one unit smaller
    // at the right and bottom.
    CKTRect frame(static_cast<int>(rect.left), static_cast<int>(rect.right), static_cast<int>(rect.top),
                  static_cast<int>(rect.bottom));
    if (gm->GetBackEndType() != kGdiBackEnd) {
        frame.right -= 1.0;
        frame.bottom -= 1.0;
    }
    gm->FillRectangle(frame, m_brFill);
    if (!m_brBorder.IsEmpty()) gm->DrawRectangle(frame, m_brBorder, 1.0);
}

void CKTWinUITiles::DrawFocusRect(CKTGraphicsManager* gm, const CKTRect& rect)
{
    gm->DrawRectangle(rect, m_brFocus, 1.0, &m_strokeFocus);
}
