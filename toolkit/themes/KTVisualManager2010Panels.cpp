// The flat ribbon look's panel captions (no band of their own, a thin
// caption height), the palette's arrow glyphs, the background of edits on
// panels with a layout mode of their own and the dark style's light text.
// Without a style each operation is the 2007 look's.
#include "platform/afxgdi/Dc.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/ribbon/KTBaseRibbonElement.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/elements/KTRibbonEdit.h"
#include "toolkit/ribbon/elements/KTRibbonEditCtrl.h"
#include "toolkit/themes/KTVisualManager2010.h"

namespace {

// The menu glyphs' colour variants the palette's arrows take.
constexpr int kGlyphBlack = 0;
constexpr int kGlyphLight = 1;
constexpr int kGlyphGrey = 2;

constexpr int kScenicCaptionHeight = 2;
constexpr int kPlainCaptionHeight = 4;

}  // namespace

COLORREF CKTVisualManager2010::FillRibbonPanelCaption(CDC* dc, CKTRibbonPanel* panel, CRect rect)
{
    if (!IsStyleInUse()) return CKTVisualManager2007::FillRibbonPanelCaption(dc, panel, rect);
    return m_clrRibbonPanelCaptionText;
}

int CKTVisualManager2010::GetRibbonPanelCaptionHeight(CKTBaseRibbonElement* element)
{
    if (!IsStyleInUse()) return CKTVisualManager2007::GetRibbonPanelCaptionHeight(element);
    const CKTRibbonPanel* panel = element != nullptr ? element->GetParentPanel() : nullptr;
    if (panel == nullptr || panel->IsBackstageView()) return 0;
    return panel->IsScenicLook() ? kScenicCaptionHeight : kPlainCaptionHeight;
}

COLORREF CKTVisualManager2010::GetRibbonEditBackColor(CWnd* window, BOOL focused, BOOL highlighted, BOOL disabled)
{
    const auto* edit = dynamic_cast<const CKTRibbonEditCtrl*>(window);
    if (IsStyleInUse() && edit != nullptr && edit->GetOwnerRibbonEdit().GetPanelLayoutKind() != 0)
        return disabled ? globalData.clrBtnFace : globalData.clrWindow;
    return CKTVisualManager2007::GetRibbonEditBackColor(window, focused, highlighted, disabled);
}

int CKTVisualManager2010::GetRibbonButtonExtra5(CKTBaseRibbonElement* element)
{
    if (IsStyleInUse() && m_Style == Office2010_Black && element != nullptr && !element->IsChecked() &&
        !element->IsDroppedDown() && (!element->IsHighlighted() || element->IsDisabled()))
        return TRUE;
    return CKTVisualManager2007::GetRibbonButtonExtra5(element);
}

void CKTVisualManager2010::DrawRibbonPaletteIconGlyph(CDC* dc, CKTBaseRibbonElement* element, int glyph, CRect rect)
{
    if (!IsStyleInUse() || dc == nullptr || element == nullptr) {
        CKTVisualManager2007::DrawRibbonPaletteIconGlyph(dc, element, glyph, rect);
        return;
    }
    const int variant = !element->IsDisabled()          ? kGlyphBlack
                        : m_Style == Office2010_Black ? kGlyphLight
                                                        : kGlyphGrey;
    CMenuGlyphs::DrawCentered(dc, glyph, rect, variant);
}
