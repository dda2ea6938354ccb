// The tree map object: its root, layout on demand, drawing, clicks and tips.
#include "toolkit/diagrams/KTTreeMap.h"

#include <algorithm>

#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/diagrams/KTDiagramMessages.h"

IMPLEMENT_DYNCREATE(CKTTreeMap, CKTBaseVisualObject)

namespace {

const CKTColor kBackground(169.0 / 255.0, 169.0 / 255.0, 169.0 / 255.0, 1.0);
const CKTSize kRootMargin(1.0, 1.0);

}  // namespace

CKTTreeMap::CKTTreeMap()
{
    m_Root.m_bIsRoot = TRUE;
    // Only the root holds the map pointer. Groups reach it by climbing their parents, for instance
    // to read the layout type.
    m_Root.m_pTreeMap = this;
    m_Root.m_szMargin = kRootMargin;
    m_brFill = CKTBrush(kBackground, 1.0);
    m_bIsInteractive = TRUE;
}

CKTTreeMap::~CKTTreeMap() = default;

void CKTTreeMap::Add(CKTBaseTreeMapNode* node)
{
    m_Root.AddChild(node);
    // Only marks the layout stale; it is rebuilt in the next OnDraw, where a graphics manager is
    // at hand to measure captions.
    SetDirty(TRUE, FALSE);
}

void CKTTreeMap::RemoveAll()
{
    // Dropped before the nodes are deleted, as it may point to one of them.
    m_pPressedNode = nullptr;
    m_Root.RemoveAll();
    SetDirty(TRUE, FALSE);
}

void CKTTreeMap::SetGroupMargin(const CKTSize& margin)
{
    // Clamping also keeps out (-1, -1), which a group reads as "inherit from the parent"; the root
    // has no parent to ask.
    m_Root.m_szMargin = CKTSize(std::max(0.0, margin.cx), std::max(0.0, margin.cy));
    SetDirty(TRUE, FALSE);
    Redraw();
}

void CKTTreeMap::SetLayoutType(int type)
{
    m_nLayoutType = type;
    SetDirty(TRUE, FALSE);
    Redraw();
}

CKTBaseTreeMapNode* CKTTreeMap::HitTestNode(const CKTPoint& point)
{
    CKTBaseTreeMapNode* hit = m_Root.HitTest(point);
    return hit == &m_Root ? nullptr : hit;
}

void CKTTreeMap::OnClickNode(CKTBaseTreeMapNode* node)
{
    const HWND target = KTVisualReportWindow(GetOwnerHwnd());
    if (target == nullptr) return;
    ::PostMessage(target, VIVI_ON_CLICK_TREEMAP_NODE, m_nID, reinterpret_cast<LPARAM>(node));
}

void CKTTreeMap::SetRect(const CKTRect& rect, BOOL redraw)
{
    // The root takes its margin off this rectangle, while the base object keeps it whole, and
    // OnDraw fills that whole area.
    m_Root.SetRect(rect);
    SetDirty(TRUE, FALSE);
    CKTBaseVisualObject::SetRect(rect, redraw);
}

void CKTTreeMap::OnDraw(CKTGraphicsManager* gm, const CKTRect& clip, DWORD flags)
{
    if (gm == nullptr) return;
    if (m_bIsDirty) {
        // Done even when the static part is not drawn, so hit tests find current rectangles.
        m_Root.RecalcLayout(gm);
        SetDirty(FALSE, FALSE);
    }
    if ((flags & kDrawStatic) == 0 || m_Root.GetChildCount() == 0) return;
    gm->FillRectangle(m_rect, m_brFill);
    // An empty clip means draw everything.
    m_Root.OnDraw(gm, clip.IsEmpty() ? m_rect : clip, m_brFill);
}

void CKTTreeMap::OnDpiChanged(UINT dpi)
{
    // Read before the base class takes over the new value. Going from 96 to 144 scales the fonts
    // by 1.5.
    const int old = m_nDPI;
    CKTBaseVisualObject::OnDpiChanged(dpi);
    if (old > 0) m_Root.OnDpiChanged(static_cast<double>(dpi) / old);
    SetDirty(TRUE, TRUE);
}

void CKTTreeMap::OnScaleRatioChanged(const CKTSize& oldRatio)
{
    CKTBaseVisualObject::OnScaleRatioChanged(oldRatio);
    m_Root.OnScaleRatioChanged(m_sizeScaleRatio.cy);
}

BOOL CKTTreeMap::OnMouseDown(int button, const CKTPoint& point)
{
    if (button == 0) m_pPressedNode = HitTestNode(point);
    return FALSE;
}

void CKTTreeMap::OnMouseUp(int button, const CKTPoint& point)
{
    if (button != 0) return;
    CKTBaseTreeMapNode* pressed = m_pPressedNode;
    // Cleared first, so the press is used up whether or not it ends in a click. A click needs
    // press and release on the same node.
    m_pPressedNode = nullptr;
    if (pressed != nullptr && HitTestNode(point) == pressed) OnClickNode(pressed);
}

BOOL CKTTreeMap::GetToolTip(const CKTPoint& point, CString& text, CString&)
{
    const CKTBaseTreeMapNode* node = HitTestNode(point);
    if (node == nullptr) return FALSE;
    text.Format("%s: %f", static_cast<LPCSTR>(node->GetLabel()), node->GetValue());
    return TRUE;
}
