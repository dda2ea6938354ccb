// The flat ribbon look's panels and the buttons on them: the application
// menu's and the backstage's panels, the full panel skin with its context
// variants and height cache, the backstage's command and page buttons,
// buttons-group members with and without a menu part and split buttons.
// Without a style each operation is the 2007 look's.
#include "platform/afxgdi/Dc.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPanelMenuBar.h"
#include "toolkit/ribbon/backstage/KTRibbonBackstageViewPanel.h"
#include "toolkit/ribbon/elements/KTRibbonEdit.h"
#include "toolkit/themes/KTVisualManager2010.h"

namespace {

// The context colour of a panel's category unless the panel shows in the
// popup of an element on the quick access toolbar; 0 otherwise.
int ContextColorOf(const CKTRibbonPanel& panel)
{
    // Zero doubles as the mark for no context colour, so callers can test the result directly.
    const CKTRibbonCategory* category = panel.GetParentCategory();
    if (category == nullptr || category->GetContextColor() == 0) return 0;
    const auto* popup = dynamic_cast<const CKTRibbonPanelMenuBar*>(panel.GetParentMenuBar());
    return popup != nullptr && popup->IsFromQATElement() ? 0 : category->GetContextColor();
}

}  // namespace

// ---- panels ----

COLORREF CKTVisualManager2010::FillRibbonBackstageArea(CDC* dc, CRect rect)
{
    if (!IsStyleInUse() || dc == nullptr) return CKTVisualManager2007::FillRibbonBackstageArea(dc, rect);
    m_ctrlBackstagePanelBack.Draw(dc, rect, 0);
    return GetRibbonBackstageTextColor();
}

// Paints the panel's background and returns its text colour. The rectangle is also an output: a
// main panel enlarges it or replaces it with the backstage frame, so the caller sees the area
// really painted.
COLORREF CKTVisualManager2010::DrawRibbonPanel(CDC* dc, CKTRibbonPanel* panel, CRect& rect)
{
    if (!IsStyleInUse() || dc == nullptr || panel == nullptr)
        return CKTVisualManager2007::DrawRibbonPanel(dc, panel, rect);
    const bool highlighted = panel->IsHighlighted() != FALSE;
    COLORREF text = highlighted ? m_clrRibbonPanelTextHighlighted : m_clrRibbonPanelText;
    if (panel->IsMainPanel()) {
        if (panel->IsBackstageView()) {
            rect = panel->GetMenuModeFrameRect();
            return FillRibbonBackstageArea(dc, rect);
        }
        const int border = GetMenuBorderSize();
        // The main panel's skin also covers the menu border, so the rectangle grows by that width
        // on each side.
        rect.InflateRect(border, border);
        m_ctrlRibbonPanelMain.Draw(dc, rect, 0);
        return m_clrRibbonPanelText;
    }
    const auto* popup = dynamic_cast<const CKTRibbonPanelMenuBar*>(panel->GetParentMenuBar());
    // These panels get only a text colour and no skin here. The return comes before the context
    // lookup, so they use the plain panel colours.
    if (panel->IsMenuMode() || panel->IsCollapsed() || (popup != nullptr && popup->GetCategory() == nullptr))
        return text;

    CKTControlRenderer* skin = &m_ctrlRibbonPanelBack;
    CKTBitmapCache* cache = &m_PanelBackCache;
    if (const int context = ContextColorOf(*panel)) {
        // The context text colours apply even when the context has no panel skin of its own.
        text = highlighted ? m_clrRibbonContextPanelTextHighlighted : m_clrRibbonContextPanelText;
        CContextCategoryStyle2010& record = GetContextCategoryStyle2010(context);
        if (record.m_ctrlPanelBack.IsValid()) {
            // Skin and cache must change as a pair; a shared cache could hand back a background
            // drawn from another skin.
            skin = &record.m_ctrlPanelBack;
            cache = &record.m_PanelBackCache;
        }
    }
    const UINT image = highlighted ? 1 : 0;
    if (panel->IsStacked()) {
        // Panels one under another: the skin's inside, parted by a menu separator.
        skin->FillInterior(dc, rect, image);
        // Top and bottom are equal on purpose: the rectangle gives only the line's position, two
        // pixels above the panel's lower edge.
        DrawSeparatorLine(dc, CRect(rect.left, rect.bottom - 2, rect.right, rect.bottom - 2), TRUE);
        return text;
    }
    DrawCachedBackground(dc, *skin, cache, rect, image);
    return text;
}

// ---- buttons ----

CKTVisualManager2010::BackstageButtonLook CKTVisualManager2010::BackstageButtonState(BOOL disabled, BOOL focused,
                                                                                     BOOL pressed, BOOL hot,
                                                                                     BOOL checkedView) const
{
    // The order of the tests is the priority: an enabled checked page looks active whatever the
    // pointer does, and disabled comes before pressed and hot.
    if (checkedView && !disabled) return {1, m_clrBackstageTextActive};
    // A disabled button normally has text only; focus adds image 2 so that keyboard users can
    // still see where they are.
    if (disabled) return {focused ? 2 : kNoImage, m_clrBackstageTextDisabled};
    if (pressed) return {1, m_clrBackstageTextActive};
    if (hot) return {0, m_clrBackstageTextHighlighted};
    return {kNoImage, m_clrBackstageText};
}

// Draws a command or page button in the backstage and returns its text colour. It relies on the
// caller, FillRibbonButton, having checked both pointers. The two kinds have separate skins, each
// with its own tinted copy.
COLORREF CKTVisualManager2010::FillBackstageButton(CDC* dc, CKTRibbonButton* button)
{
    const bool view = CKTRibbonBackstageViewPanel::ItemOf(button) != nullptr;
    const bool accent = HasRibbonAccent() != FALSE;
    CKTControlRenderer& skin = view ? (accent ? TintedSkin(m_ctrlBackstageViewButton, m_ctrlBackstageViewButtonTinted)
                                              : m_ctrlBackstageViewButton)
                                    : (accent ? TintedSkin(m_ctrlBackstageButton, m_ctrlBackstageButtonTinted)
                                              : m_ctrlBackstageButton);
    const BOOL checkedView = view && button->IsChecked();
    const BackstageButtonLook look =
        BackstageButtonState(button->IsDisabled(), button->IsFocused(),
                             button->IsPressed() && !button->IsOnMenuModePanel(),
                             button->IsHighlighted() || button->IsFocused(), checkedView);
    const CRect rect = button->GetRect();
    if (look.image != kNoImage) skin.Draw(dc, rect, static_cast<UINT>(look.image));
    // The chosen page's icon is drawn after the skin so that it lies on top, at the far edge and
    // centred in height.
    if (checkedView && !button->IsDisabled())
        m_BackstageViewIcons.DrawInRect(dc->GetSafeHdc(), rect, 0, CKTToolBarImages::kFar, CKTToolBarImages::kCentre);
    return look.text;
}

// Images 0 to 2 are the unchecked rest, hot and pressed states, and 3 and 4 the checked rest and
// hot ones. A checked button under the pointer thus gets 3 + 1 = 4, while a press under the
// pointer gives 2 whether checked or not.
int CKTVisualManager2010::GroupMemberImage(const RibbonButtonStates& s)
{
    if (s.disabled) return 0;
    const int base = s.checked ? 3 : 0;
    if (s.pressed && s.hot) return 2;
    return s.hot ? base + 1 : base;
}

// Picks one image for the command part and one for the menu part. When one part of an unchecked
// button is hot, the other takes 6, as a focused button does: the pointer on the menu gives 6 and
// 1. A checked button gives 3 and 4 there.
CKTVisualManager2007::RibbonPartImages CKTVisualManager2010::GroupMemberSplitImages(const RibbonButtonStates& s)
{
    if (s.disabled) return s.checked ? RibbonPartImages{5, 5} : RibbonPartImages{0, 0};
    if (s.droppedDown && !s.menuMode) return {2, 3};
    // Focus outranks checked here, but only while neither part is hot.
    const int start = s.focused ? 6 : s.checked ? 3 : 0;
    if (!s.commandHot && !s.menuHot) return {start, start};
    RibbonPartImages images = s.checked ? RibbonPartImages{s.commandHot ? 4 : 3, s.menuHot ? 4 : 3}
                                        : RibbonPartImages{s.commandHot ? 1 : 6, s.menuHot ? 1 : 6};
    // Only the command part has a pressed image; a pressed menu part stays hot until the menu is
    // open and the dropped pair above applies.
    if (s.pressed && s.commandHot) images.command = 2;
    return images;
}

// Same task as GroupMemberSplitImages, but these skins number their images differently, so the
// values can't be exchanged. With the pointer on the command the pair is 0 and 5, or 3 and 2 when
// checked. A resting part can be kNoImage, which the caller must not draw.
CKTVisualManager2007::RibbonPartImages CKTVisualManager2010::SplitButtonImages(const RibbonButtonStates& s)
{
    if (s.droppedDown && !s.menuMode) return {1, 2};
    const int start = s.checked ? 2 : s.focused ? 5 : kNoImage;
    if (!s.commandHot && !s.menuHot) return {start, start};
    const int other = s.checked ? 2 : 5;
    const int plain = s.checked ? 3 : 0;
    // Pressing the command gives it image 1; pressing the menu part puts both parts on the same
    // image, 5 or, when checked, 2.
    if (s.pressed) return s.commandHot ? RibbonPartImages{1, other} : RibbonPartImages{other, other};
    return s.commandHot ? RibbonPartImages{plain, other} : RibbonPartImages{other, plain};
}

COLORREF CKTVisualManager2010::FillRibbonButton(CDC* dc, CKTRibbonButton* button)
{
    if (!IsStyleInUse() || dc == nullptr || button == nullptr || dynamic_cast<CKTRibbonEdit*>(button) != nullptr)
        return CKTVisualManager2007::FillRibbonButton(dc, button);
    // A backstage button placed on the quick access toolbar is drawn like the other buttons there.
    if (button->IsInBackstageView() && !button->IsOnQAT()) return FillBackstageButton(dc, button);

    RibbonButtonStates s = CombineRibbonButtonStates(*button);
    // A disabled button with a menu is drawn with the enabled images. The group text colour below
    // asks the button itself, so it still turns to the disabled colour.
    s.disabled = s.disabled && !button->HasMenu();
    const bool split = !button->GetMenuRect().IsRectEmpty();
    const CKTRibbonBar* bar = RibbonBarOf(button);
    const bool simplified = bar != nullptr && bar->IsSimplifiedMode();
    // In simplified mode group members skip the group skins and are handled like single buttons.
    if (s.groupPosition != 0 && !simplified) {
        if (!split) {
            DrawCachedButton(dc, m_ctrlRibbonBtnGroupS, &m_cacheRibbonBtnGroup[0], button->GetRect(),
                             static_cast<UINT>(GroupMemberImage(s)));
            return button->IsDisabled() ? m_clrRibbonBtnTextDisabled : m_clrRibbonBtnTextHighlighted;
        }
        const RibbonPartImages images = GroupMemberSplitImages(s);
        // Both parts use fixed skins whatever the member's position in the group. Each cache entry
        // belongs to the skin beside it, so the indexes have to change together.
        DrawCachedButton(dc, m_ctrlRibbonBtnGroupMenuF[0], &m_cacheRibbonBtnGroupMenu[0][0], button->GetCommandRect(),
                         static_cast<UINT>(images.command));
        DrawCachedButton(dc, m_ctrlRibbonBtnGroupMenuL[1], &m_cacheRibbonBtnGroupMenu[2][1], button->GetMenuRect(),
                         static_cast<UINT>(images.menu));
        return kNoColor;
    }
    const bool drawn = s.pressed || s.checked || s.hot || button->IsDroppedDown();
    // Only an enabled split button that isn't the default one and has a state to show is drawn in
    // two parts; the rest falls through to the 2007 look.
    if (split && !s.disabled && drawn && !s.isDefault) {
        CKTControlRenderer* parts = button->IsMenuOnBottom() ? m_ctrlRibbonBtnMenuV : m_ctrlRibbonBtnMenuH;
        const RibbonPartImages images = SplitButtonImages(s);
        // The test for kNoImage has to come before the cast, since it is a marker and not an image
        // index.
        if (images.command != kNoImage) parts[0].Draw(dc, button->GetCommandRect(), static_cast<UINT>(images.command));
        if (images.menu != kNoImage) parts[1].Draw(dc, button->GetMenuRect(), static_cast<UINT>(images.menu));
        return kNoColor;
    }
    return CKTVisualManager2007::FillRibbonButton(dc, button);
}
