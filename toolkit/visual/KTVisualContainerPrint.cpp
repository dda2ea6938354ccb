// A visual container laid out for a printed page and put back afterwards.
#include <algorithm>

#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/visual/KTVisualContainer.h"

namespace {

constexpr double kPrintMargin = 10.0;

}  // namespace

// On each axis the larger of the container's own size and its content plus the margin. A container
// 300 wide with content 295 wide gives 305, with content 100 wide it gives 300.
CKTSize CKTVisualContainer::GetPrintExtent() const
{
    return CKTSize(std::max(m_rect.Width(), m_sizeContentExtent.cx + kPrintMargin),
                   std::max(m_rect.Height(), m_sizeContentExtent.cy + kPrintMargin));
}

// Redrawing stays off from here until EndPrintLayout, which needs the returned state, so each call
// must be paired with one. The state is saved first because the calls below overwrite it.
CKTVisualContainer::PrintState CKTVisualContainer::BeginPrintLayout(const CKTRect& output, double ratio)
{
    PrintState saved;
    saved.rect = m_rect;
    saved.scaleRatio = m_sizeScaleRatio;
    saved.textScaling = m_bTextScaling;
    saved.scrollOffset = CKTPoint(m_ScrollBarHorz.GetOffset(), m_ScrollBarVert.GetOffset());
    m_bIsPrinting = TRUE;
    m_bRedrawEnabled = FALSE;
    SetRect(output, TRUE, FALSE);
    SetTextScaling(TRUE);
    SetScaleRatio(CKTSize(ratio, ratio));
    SetDirtyAll(TRUE);
    return saved;
}

void CKTVisualContainer::DrawForPrint(CKTGraphicsManager* gm, const CKTRect& output)
{
    gm->Clear();
    OnDraw(gm, output);
    DrawHostedWindowPictures(gm);
}

void CKTVisualContainer::EndPrintLayout(const PrintState& saved, BOOL drawn)
{
    m_bIsPrinting = FALSE;
    m_bIsPrintRestore = TRUE;
    SetTextScaling(saved.textScaling);
    SetScaleRatio(saved.scaleRatio);
    SetRect(saved.rect, TRUE, FALSE);
    // The old scroll position comes back only after a successful drawing and without a layout
    // delegate; otherwise the view returns to the origin.
    m_ptScrollOffset = drawn && m_pLayoutDelegate == nullptr ? saved.scrollOffset : CKTPoint();
    if (m_bScrollBarsEnabled) {
        m_ScrollBarHorz.SetOffset(m_ptScrollOffset.x);
        m_ScrollBarVert.SetOffset(m_ptScrollOffset.y);
    }
    // The objects are handed the same offset as the bars, so that content and scroll bars agree.
    for (INT_PTR i = 0; i < m_arObjects.GetSize(); ++i) m_arObjects[i]->SetScrollOffset(m_ptScrollOffset);
    RecalcScrollBars(FALSE);
    m_bIsPrintRestore = FALSE;
    SetDirtyAll(TRUE);
    // Turned on last, once the screen layout is complete again.
    m_bRedrawEnabled = TRUE;
}
