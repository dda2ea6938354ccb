// The base look's docking-group slider: the bar background, with a line on
// the edge an auto-hide slider shares with its pane, or one along the slider
// in high contrast.
#include "platform/afxgdi/Dc.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTBaseControlBar.h"
#include "toolkit/docking/KTSlider.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// The one-pixel strip of the rect along the side of the slider its pane
// lies on: a group docked at the left has its slider at its right, so the
// pane is to the slider's left. Light on a left or top edge, shadow on the
// others.
CRect PaneEdge(CRect rect, DWORD alignment, COLORREF& colour)
{
    colour = globalData.clrBarHilite;
    switch (alignment) {
    case kBarAlignLeft: return CRect(rect.left, rect.top, rect.left + 1, rect.bottom);
    case kBarAlignTop: return CRect(rect.left, rect.top, rect.right, rect.top + 1);
    case kBarAlignRight: colour = globalData.clrBarShadow; return CRect(rect.right - 1, rect.top, rect.right, rect.bottom);
    case kBarAlignBottom: colour = globalData.clrBarShadow; return CRect(rect.left, rect.bottom - 1, rect.right, rect.bottom);
    default: return CRect();
    }
}

}  // namespace

void CKTVisualManager::OnDrawSlider(CDC* dc, CKTSlider* slider, CRect rect, BOOL autoHide)
{
    if (dc == nullptr) return;
    FillBarBackground(dc, slider, rect, rect);
    if (slider == nullptr) return;
    if (autoHide) {
        COLORREF colour = 0;
        const CRect edge = PaneEdge(rect, slider->GetCurrentAlignment() & kBarAlignAny, colour);
        if (!edge.IsRectEmpty()) dc->FillSolidRect(edge, colour);
        return;
    }
    if (!IsHighContrast()) return;
    CRect line = rect;
    if (slider->IsHorizontal()) {
        line.top = rect.top + rect.Height() / 2;
        line.bottom = line.top + 1;
    } else {
        line.left = rect.left + rect.Width() / 2;
        line.right = line.left + 1;
    }
    dc->FillSolidRect(line, globalData.clrBarShadow);
}
