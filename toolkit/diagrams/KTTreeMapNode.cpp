/*
 * Paints one leaf of a tree map: the fill first, then the label in the parent group's brush and
 * format, then separator lines on the sides that do not lie on the parent's edge. Layout has to
 * set the rectangle beforehand, since an empty one draws nothing, and a leaf without a parent gets
 * its fill only.
 */
#include "toolkit/diagrams/KTDiagramClip.h"
#include "toolkit/diagrams/KTTreeMapNode.h"

#include <algorithm>

#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/diagrams/KTTreeMapGroup.h"

IMPLEMENT_DYNAMIC(CKTTreeMapNode, CKTBaseTreeMapNode)

CKTTreeMapNode::CKTTreeMapNode(double value, LPCTSTR label) : CKTBaseTreeMapNode(value, label, 0) {}

void CKTTreeMapNode::OnDraw(CKTGraphicsManager* gm, const CKTRect& clip, const CKTBrush& lineBrush)
{
    if (gm == nullptr || m_rect.IsEmpty() || !KTRectsMeet(m_rect, clip)) return;
    gm->FillRectangle(m_rect, m_brFill);
    if (m_pParent == nullptr) return;
    if (!m_strLabel.IsEmpty())
        CKTTreeMapGroup::DrawLabel(gm, m_strLabel, m_rect, m_pParent->GetTextBrush(), m_pParent->GetTextFormat());
    const CKTRect& outer = m_pParent->GetRect();
    const CKTRect& r = m_rect;
    // Edges are compared exactly, so an outer leaf must hold the very edge value of its group; a
    // tiny rounding difference would add a line.
    if (r.top != outer.top) gm->DrawLine(CKTPoint(r.left, r.top), CKTPoint(r.right, r.top), lineBrush, 1.0);
    if (r.bottom != outer.bottom)
        gm->DrawLine(CKTPoint(r.left, r.bottom + 1), CKTPoint(r.right, r.bottom + 1), lineBrush, 1.0);
    if (r.left != outer.left) gm->DrawLine(CKTPoint(r.left, r.top), CKTPoint(r.left, r.bottom), lineBrush, 1.0);
    if (r.right != outer.right)
        gm->DrawLine(CKTPoint(r.right + 1, r.top), CKTPoint(r.right + 1, r.bottom), lineBrush, 1.0);
}
