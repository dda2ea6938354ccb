// The flat ribbon look's top of the ribbon: the application button with its
// tinted skin and the category tabs with their context skins, glow and
// separators. Without a style each operation is the 2007 look's, except
// the application button's image and text, always the base look's.
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonTab.h"
#include "toolkit/themes/KTVisualManager2010.h"

namespace {

// The hue of the skins' parts meant to take the ribbon accent.
constexpr COLORREF kAccentBase = RGB(0, 0, 192);

}  // namespace

// ---- tinted skins ----

BOOL CKTVisualManager2010::HasRibbonAccent() const { return m_nRibbonMainButtonOption != -1; }

// Lends the skin to draw with. Without an accent that is the skin passed in; otherwise it is the
// tinted copy, built on first use and reused while it stays valid. Each skin therefore needs a
// tinted renderer of its own, and a changed accent shows only once the copy is invalid again.
CKTControlRenderer& CKTVisualManager2010::TintedSkin(CKTControlRenderer& skin, CKTTintedRenderer& tinted)
{
    if (!HasRibbonAccent()) return skin;
    if (!tinted.IsValid()) tinted.TintFrom(skin, kAccentBase, static_cast<COLORREF>(m_nRibbonMainButtonOption));
    // When tinting gives no usable copy, the untinted skin still draws the part.
    return tinted.IsValid() ? static_cast<CKTControlRenderer&>(tinted) : skin;
}

// ---- application button ----

int CKTVisualManager2010::MainButtonImage(BOOL disabled, BOOL pressed, BOOL hot, BOOL droppedDown)
{
    // An open menu outranks the other states, so the button keeps image 2 even if the pointer has
    // moved away.
    if (droppedDown) return 2;
    const int start = disabled ? 3 : 0;
    // A press counts only while the button is also hot; otherwise the resting image returns, 0 or,
    // when disabled, 3.
    if (pressed) return hot ? 2 : start;
    return hot ? 1 : start;
}

void CKTVisualManager2010::DrawRibbonMainButtonBackground(CDC* dc, CKTRibbonButton* button)
{
    if (!IsStyleInUse() || dc == nullptr || button == nullptr) {
        CKTVisualManager2007::DrawRibbonMainButtonBackground(dc, button);
        return;
    }
    const BOOL disabled = button->IsDisabled();
    // Keyboard focus is passed as hot, so a focused button gets image 1 without the pointer over
    // it.
    const int image = MainButtonImage(disabled, button->IsPressed(), button->IsHighlighted() || button->IsFocused(),
                                      button->IsDroppedDown());
    // The disabled button uses the untinted skin, so the accent colours the enabled states only.
    CKTControlRenderer& skin = disabled ? m_ctrlRibbonBtnMain : TintedSkin(m_ctrlRibbonBtnMain, m_ctrlMainButtonTinted);
    skin.Draw(dc, button->GetRect(), static_cast<UINT>(image));
}

void CKTVisualManager2010::DrawRibbonMainButton(CDC* dc, CKTRibbonButton* button, CRect rect, const CString& text)
{
    CKTVisualManager::DrawRibbonMainButton(dc, button, rect, text);
}

// ---- tabs ----

COLORREF CKTVisualManager2010::DrawRibbonTab(CDC* dc, CKTRibbonTab* tab, BOOL isActive)
{
    if (!IsStyleInUse() || dc == nullptr || tab == nullptr) return CKTVisualManager2007::DrawRibbonTab(dc, tab, isActive);
    CKTRibbonCategory* category = tab->GetCategory();
    CKTRibbonBar* bar = category != nullptr ? category->GetParentRibbonBar() : nullptr;
    // A tab without a category, or whose category has no bar, may still find one through its own
    // parentage; bar can stay null, so each later use checks it.
    if (bar == nullptr) bar = RibbonBarOf(tab);
    const bool minimized = bar != nullptr && bar->IsMinimized();
    const bool dropped = tab->IsDroppedDown() || (category != nullptr && category->IsDroppedDown());
    // On a minimized ribbon the current tab looks active only while its category is dropped down.
    const bool active = isActive && (!minimized || dropped);
    // Focus makes a tab hot only on a minimized ribbon, and a dropped tab is not hot at all.
    const bool hot = (tab->IsHighlighted() || (tab->IsFocused() && minimized)) && !dropped;

    CKTControlRenderer* skin = &m_ctrlRibbonCategoryTab;
    COLORREF normal = m_clrRibbonCategoryTextNormal, highlighted = m_clrRibbonCategoryTextHighlighted;
    COLORREF activeText = m_clrRibbonCategoryTextActive;
    const int context = category != nullptr ? category->GetContextColor() : 0;
    if (context != 0) {
        ContextCategoryStyle& record = GetContextCategoryStyle(context);
        // Skin and text colours change together: a context colour without a valid tab skin keeps
        // the plain tab's colours too, so text and background still match.
        if (record.m_ctrlTab.IsValid()) {
            skin = &record.m_ctrlTab;
            normal = record.m_clrText;
            highlighted = record.m_clrTextHighlighted;
            activeText = record.m_clrTextActive;
        }
    }

    const CRect element = tab->GetRect();
    CRect rect = element;
    // The skin reaches one pixel below the tab, while element keeps the true bounds for the
    // separator's height.
    rect.bottom++;
    const int opacity = bar != nullptr ? bar->GetTabSeparatorStrength() : 0;
    const bool separator = m_ctrlRibbonCategoryTabSep.IsValid() && opacity > 0;
    if (separator) rect.left++;

    // The glow goes down before the tab skin, which then covers the part of it that overlaps the
    // tab.
    if (active && context != 0 && !minimized) {
        CKTControlRenderer& glow = GetContextCategoryStyle2010(context).m_ctrlTabGlow;
        if (glow.IsValid()) glow.Draw(dc, TabGlowRect(rect, glow.GetParams().m_rectImage.Size()), 0);
    }
    // An active tab takes image 2 while key tips show and 1 otherwise. A tab that is neither
    // active, pressed nor hot gets no skin.
    if (active) skin->Draw(dc, rect, bar != nullptr && bar->GetKeyTipLevel() >= 0 ? 2 : 1);
    else if (tab->IsPressed() || hot) skin->Draw(dc, rect, 0);

    if (separator) {
        const int width = m_ctrlRibbonCategoryTabSep.GetParams().m_rectImage.Width();
        // The strength is a percentage: 50 gives 127 and 100 gives 255. The limit comes before the
        // cast because a larger value would wrap round in a BYTE.
        const BYTE alpha = static_cast<BYTE>(std::min(255, opacity * 255 / 100));
        m_ctrlRibbonCategoryTabSep.Draw(dc, CRect(rect.right, element.top, rect.right + width, element.bottom), 0,
                                        alpha);
    }
    // If there is no active text colour, the active tab takes the highlighted one and the others,
    // hot ones included, stay normal.
    if (activeText == kNoColor) return active ? highlighted : normal;
    return active ? activeText : hot ? highlighted : normal;
}

// Centres the glow on the tab's width and lets half its height rise above the tab's top. With a
// tab 100 wide and an image 60 by 30, the glow starts 20 pixels in, is 60 wide and begins 15 above
// the tab. A tab narrower than the image keeps its own width, so the glow doesn't spill over its
// sides.
CRect CKTVisualManager2010::TabGlowRect(const CRect& tab, CSize image)
{
    CRect glow = tab;
    if (tab.Width() > image.cx) {
        glow.left = tab.left + (tab.Width() - image.cx) / 2;
        glow.right = glow.left + image.cx;
    }
    glow.top = tab.top - image.cy / 2;
    glow.bottom = glow.top + image.cy;
    return glow;
}
