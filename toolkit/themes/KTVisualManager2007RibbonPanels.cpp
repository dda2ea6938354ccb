// The skinned look's ribbon panels and the elements inside them: panel
// backgrounds and captions, launch buttons, collapsed-panel buttons, the
// fill of every ribbon button form, recent-file buttons, ribbon edits,
// gallery buttons and frames, the quick access toolbar below the ribbon,
// the default image, check and radio marks and the ribbon text colours.
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonButtonsGroup.h"
#include "toolkit/ribbon/elements/KTRibbonComboBox.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonDefaultPanelButton.h"
#include "toolkit/ribbon/elements/KTRibbonEdit.h"
#include "toolkit/ribbon/elements/KTRibbonEditCtrl.h"
#include "toolkit/ribbon/KTRibbonMainPanel.h"
#include "toolkit/ribbon/KTRibbonPaletteButton.h"
#include "toolkit/ribbon/KTRibbonPaletteIcon.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPanelMenuBar.h"
#include "toolkit/ribbon/KTRibbonQuickAccessToolbar.h"
#include "toolkit/ribbon/KTRibbonRecentFilesList.h"
#include "toolkit/themes/KTVisualManager2007.h"

namespace {

constexpr UINT kPanelCaptionFormat = 0x8825;  // centred both ways, one line, no prefix, end ellipsis
constexpr DWORD kReadOnlyEdit = 0x0800;

// The panel is on a context category and is not shown from an element of
// the quick access toolbar.
bool IsContextCategoryPanel(const CKTRibbonPanel* panel)
{
    // A null panel, a panel without a category and a category whose context colour is 0 all give
    // false. A true result therefore guarantees a non-null parent category, which FillRibbonButton
    // relies on when it reads the context colour.
    const CKTRibbonCategory* category = panel != nullptr ? panel->GetParentCategory() : nullptr;
    if (category == nullptr || category->GetContextColor() == 0) return false;
    // dynamic_cast gives null both for a missing parent bar and for a bar of another type, so a
    // panel sitting directly on the ribbon passes. Only a popup opened from a quick access element
    // is ruled out.
    const auto* popup = dynamic_cast<const CKTRibbonPanelMenuBar*>(panel->GetParentMenuBar());
    return popup == nullptr || !popup->IsFromQATElement();
}

// The edit part of a ribbon edit: the element from the edit's left edge.
CRect EditPartOf(const CKTRibbonEdit& edit)
{
    // Top, right and bottom stay those of the whole element. With an element from x 10 to 110 and
    // an edit starting at 40, the result spans 40 to 110, leaving a label on the left out. An
    // empty edit rectangle yields the full element.
    CRect rect = edit.GetRect();
    if (!edit.GetEditRect().IsRectEmpty()) rect.left = edit.GetEditRect().left;
    return rect;
}

void EditFrame(CDC* dc, const CRect& rect, COLORREF color)
{
    // GDI calls such as Draw3dRect do not maintain the alpha channel that glass composition
    // depends on, so on glass the frame goes through the draw manager instead.
    if (CKTDrawOnGlass::IsDrawOnGlass()) {
        CKTDrawManager(*dc).PaintFrameRect(rect, static_cast<COLORREF>(-1), color);
        return;
    }
    dc->Draw3dRect(rect, color, color);
}

bool IsProcessScaleUnaware()
{
    // At a scale of exactly 1.0 this is false whatever the process's awareness, so marks are then
    // drawn at their own size.
    return globalData.GetDpiScale(KTPaintingWindow()) != 1.0 && !globalData.IsPerMonitorDpiAware();
}

}  // namespace

// ---- image counts and colour style ----

int CKTVisualManager2007::GetImageCount(const CKTControlRenderer& skin)
{
    // A list count other than 1 is returned as it is. A count of 1 may stand for one tall bitmap
    // holding several states stacked vertically, so the number is then worked out from the
    // bitmap's height.
    const CKTToolBarImages& images = skin.GetImages();
    const int count = images.GetCount();
    if (count != 1) return count;
    const int height = skin.GetParams().m_rectImage.Height();
    BITMAP info{};
    // The height test also protects the division below from zero. A missing bitmap or a failed
    // GetObject reports no images.
    if (height <= 0 || images.GetImageWell() == nullptr ||
        ::GetObject(images.GetImageWell(), sizeof(info), &info) == 0)
        return 0;
    // A bitmap 88 pixels high with 22-pixel images gives 4; a partial image at the end is dropped
    // by the integer division.
    return std::abs(static_cast<int>(info.bmHeight)) / height;
}

BOOL CKTVisualManager2007::IsBlackColorStyle() { return m_nColorStyle == ColorStyleBlack; }

// Yields 1 only in the black style, for an element that is compact or has group position 0 and is
// neither checked, dropped down nor highlighted. Highlighting on a disabled element is ignored, so
// such an element can still yield 1.
int CKTVisualManager2007::GetRibbonButtonExtra5(CKTBaseRibbonElement* element)
{
    if (!CanDrawSkins() || m_nColorStyle != ColorStyleBlack || element == nullptr) return FALSE;
    const bool compactOrAlone = element->IsCompactMode() || element->m_nGroupPosition == 0;
    const bool highlighted = element->IsHighlighted() && !element->IsDisabled();
    return compactOrAlone && !element->IsChecked() && !element->IsDroppedDown() && !highlighted;
}

// ---- panels ----

COLORREF CKTVisualManager2007::DrawRibbonPanel(CDC* dc, CKTRibbonPanel* panel, CRect& rect)
{
    // The return value is the text colour for the panel's elements, and rect is passed by
    // reference: the main panel branches below change the caller's rectangle, while the ordinary
    // panel branches leave it alone.
    if (!CanDrawSkins() || dc == nullptr || panel == nullptr) return CKTVisualManagerXP::DrawRibbonPanel(dc, panel, rect);
    COLORREF text = m_clrRibbonPanelText;
    if (panel->IsMainPanel()) {
        if (panel->IsMenuMode()) {
            rect = panel->GetMenuModeFrameRect();
            return FillRibbonBackstageArea(dc, rect);
        }
        // The main panel is painted larger than the rectangle handed in, by the skin's left side
        // width in the scenic look and by the menu border size otherwise. The caller gets the
        // enlarged rectangle back.
        const int inflate = panel->IsScenicLook() ? m_ctrlRibbonPanelMain.GetParams().m_rectSides.left
                                                  : GetMenuBorderSize();
        rect.InflateRect(inflate, inflate);
        m_ctrlRibbonPanelMain.Draw(dc, rect, 0);
        return text;
    }
    const bool highlighted = panel->IsHighlighted() != FALSE;
    if (highlighted) text = m_clrRibbonPanelTextHighlighted;
    if (panel->IsScenicLook()) {
        // Scenic panels get no background, just a two-pixel separator outside their right edge.
        // For a panel ending at x 200 and running from y 10 to 90, it covers x 200 to 202 and y 14
        // to 86.
        if (!panel->IsMenuMode() && !panel->IsCollapsed())
            DrawSeparatorPens(dc, CRect(rect.right, rect.top + 4, rect.right + 2, rect.bottom - 4), m_penSeparatorDark,
                              m_penBarHilite, FALSE);
        return text;
    }
    // Each renderer travels with its own bitmap cache. When one is switched for a context category
    // the other must be switched too, or images made from one skin could be stored and reused for
    // another.
    CKTControlRenderer* top = &m_ctrlRibbonPanelBackTop;
    CKTControlRenderer* bottom = &m_ctrlRibbonPanelBackBottom;
    CKTBitmapCache* topCache = &m_cacheRibbonPanelBackTop;
    CKTBitmapCache* bottomCache = &m_cacheRibbonPanelBackBottom;
    if (IsContextCategoryPanel(panel)) {
        top = &m_ctrlRibbonContextPanelBackTop;
        bottom = &m_ctrlRibbonContextPanelBackBottom;
        topCache = &m_cacheRibbonContextPanelBackTop;
        bottomCache = &m_cacheRibbonContextPanelBackBottom;
        text = highlighted ? m_clrRibbonContextPanelTextHighlighted : m_clrRibbonContextPanelText;
    }
    const CRect caption = panel->GetCaptionRect();
    // Without a visible caption or a valid top skin nothing is painted, but the text colour chosen
    // above is still returned.
    if (panel->IsCollapsed() || caption.IsRectEmpty() || !top->IsValid()) return text;
    const UINT image = highlighted ? 1 : 0;
    CRect upper = rect;
    // The caption strip is cut from the bottom: a panel from y 0 to 90 with a 17-pixel caption is
    // split at 73. If there is no bottom skin, the top image covers the full height, caption
    // included.
    if (bottom->IsValid()) upper.bottom = rect.bottom - caption.Height();
    DrawCachedBackground(dc, *top, topCache, upper, image);
    if (bottom->IsValid()) DrawCachedBackground(dc, *bottom, bottomCache, CRect(rect.left, upper.bottom, rect.right, rect.bottom), image);
    return text;
}

void CKTVisualManager2007::DrawRibbonPanelCaption(CDC* dc, CKTRibbonPanel* panel, CRect& rect)
{
    // Drawing happens in the text rectangle only; the strip behind it was already painted by
    // DrawRibbonPanel, so the panel has to be drawn before its caption.
    if (!CanDrawSkins() || dc == nullptr || panel == nullptr) {
        CKTVisualManager2003::DrawRibbonPanelCaption(dc, panel, rect);
        return;
    }
    if (panel->IsMainPanel()) return;
    const CString name = panel->GetDisplayName();
    if (name.IsEmpty()) return;
    const CKTRibbonButton* launch = panel->GetLaunchButton();
    // A launch button whose ID is 0 counts as absent, and the caption then uses the full width.
    const bool hasLaunch = launch != nullptr && launch->GetID() != 0;
    CRect text = rect;
    if (hasLaunch) text.right = launch->GetRect().left;
    text.DeflateRect(1, 1);
    // Without a launch button the width is made odd. A caption from x 0 to 100 deflates to 1 to
    // 99, which is 98 wide, and loses one pixel on the right to become 97.
    if (!hasLaunch && text.Width() % 2 == 0) text.right--;
    // The text sits one pixel higher than centred, and one pixel further left when a launch button
    // follows it.
    text.OffsetRect(hasLaunch ? -1 : 0, -1);
    const bool highlighted = panel->IsHighlighted() != FALSE;
    COLORREF color = highlighted ? m_clrRibbonPanelCaptionTextHighlighted : m_clrRibbonPanelCaptionText;
    if (panel->IsScenicLook() && m_bScenicPanelText)
        color = highlighted ? m_clrRibbonPanelTextHighlighted : m_clrRibbonPanelText;
    // Text colour and background mode are put back afterwards, since the device context is shared
    // with whatever is drawn next.
    const COLORREF old = dc->SetTextColor(color);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->DrawText(name, &text, kPanelCaptionFormat);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(old);
}

void CKTVisualManager2007::DrawRibbonLaunchButton(CDC* dc, CKTRibbonButton* launch, CKTRibbonPanel* panel)
{
    if (!CanDrawSkins() || dc == nullptr || launch == nullptr || launch->IsCompactMode()) {
        CKTVisualManager2003::DrawRibbonLaunchButton(dc, launch, panel);
        return;
    }
    CRect rect = launch->GetRect();
    // From this style type on, the button is drawn one pixel narrower and shorter; the local copy
    // is changed, not the element's own rectangle.
    if (m_nStyleType >= 20) {
        rect.right--;
        rect.bottom--;
    }
    const bool hot = launch->IsHighlighted() || launch->IsFocused();
    UINT image = 0;
    // The disabled state uses image 3 when the icon list has at least four images and image 0
    // otherwise. A pressed button shows image 2 only while highlighted or focused, and returns to
    // 0 once the pointer leaves it. The same index selects both the frame and the icon.
    if (launch->IsDisabled()) image = m_RibbonBtnLaunchIcon.GetCount() >= 4 ? 3 : 0;
    else if (launch->IsPressed()) image = hot ? 2 : 0;
    else image = hot ? 1 : 0;
    if (m_ctrlRibbonBtnLaunch.IsValid()) m_ctrlRibbonBtnLaunch.Draw(dc, rect, image);
    if (m_RibbonBtnLaunchIcon.IsValid())
        m_RibbonBtnLaunchIcon.DrawInRect(dc->GetSafeHdc(), rect, static_cast<int>(image), CKTToolBarImages::kCentre,
                                         CKTToolBarImages::kCentre, CRect(), 255);
}

// ---- collapsed panels ----

void CKTVisualManager2007::DrawRibbonDefaultPanelButton(CDC* dc, CKTRibbonDefaultPanelButton* button)
{
    if (!CanDrawSkins() || dc == nullptr || button == nullptr) {
        CKTVisualManager2003::DrawRibbonDefaultPanelButton(dc, button);
        return;
    }
    const CRect rect = button->GetRect();
    const bool hot = button->IsHighlighted() || button->IsFocused();
    if (button->IsListMode()) {
        // In a list, highlighting takes precedence over pressing, so image 2 appears only for a
        // pressed button that is not highlighted.
        m_ctrlRibbonBtnPush.Draw(dc, rect, button->IsHighlighted() ? 1 : button->IsPressed() ? 2 : 0);
    } else {
        // CombineRibbonButtonStates marks this button as default when it is neither on the quick
        // access toolbar nor in list mode, which leads FillRibbonButton to the default panel skin
        // unless the button has a group position.
        FillRibbonButton(dc, button);
        if (!button->IsOnQAT()) {
            if (m_ctrlRibbonBtnDefaultIcon.IsValid()) {
                const CSize image = button->GetImageSize(FALSE);
                // The icon plate extends 11 pixels past the image on each side and starts 3 below
                // the button's top. For a 32 by 32 image centred at x 50 it runs from x 23 to 77
                // and from 3 to 57 below the top, a 54-pixel square.
                const int left = rect.CenterPoint().x - image.cx / 2 - 11;
                m_ctrlRibbonBtnDefaultIcon.Draw(dc, CRect(left, rect.top + 3, left + image.cx + 22, rect.top + 25 + image.cy), 0);
            }
        } else if (m_ctrlRibbonBtnDefaultQAT.IsValid()) {
            // An open popup keeps image 2 wherever the pointer is, while a pressed button needs
            // the highlight to show it.
            UINT image = hot ? 1 : 0;
            if (button->IsDroppedDown()) image = 2;
            else if (button->IsPressed()) image = button->IsHighlighted() ? 2 : 0;
            m_ctrlRibbonBtnDefaultQAT.Draw(dc, rect, image);
        } else if (m_ctrlRibbonBtnDefaultQATIcon.IsValid()) {
            CRect icon = rect;
            icon.DeflateRect(1, 0);
            const int height = m_ctrlRibbonBtnDefaultQATIcon.GetParams().m_rectImage.Height();
            // The plate is anchored to the bottom edge. With a 10-pixel image, a 22-pixel button
            // uses its lowest 10 pixels, while an 8-pixel button, too low for the image, uses its
            // lower half of 4.
            icon.top = rect.Height() < height ? icon.bottom - rect.Height() / 2 : icon.bottom - height;
            m_ctrlRibbonBtnDefaultQATIcon.Draw(dc, icon, 0);
        }
    }
    // Content comes last so that it lies on top of the background and plate.
    DrawRibbonDefaultPanelButtonContent(dc, button);
}

void CKTVisualManager2007::DrawRibbonDefaultPanelButtonArrow(CDC* dc, CKTRibbonDefaultPanelButton* button, CRect rect)
{
    if (!CanDrawSkins() || dc == nullptr || !m_ctrlRibbonBtnDefaultIcon.IsValid()) {
        CKTVisualManager2003::DrawRibbonDefaultPanelButtonArrow(dc, button, rect);
        return;
    }
    const int width = m_ctrlRibbonBtnDefaultIcon.GetParams().m_rectImage.Width();
    const CRect arrow(rect.right - width, rect.top, rect.right, rect.bottom);
    m_ctrlRibbonBtnDefaultIcon.Draw(dc, arrow, 0);
    // The white glyph is drawn first and one pixel lower, then the black one covers it, leaving a
    // light edge below the arrow. Reversing the two calls would put white over the black arrow.
    CRect shadow = arrow;
    shadow.OffsetRect(0, 1);
    CMenuGlyphs::DrawCentered(dc, 0, shadow, CMenuGlyphs::kWhite);
    CMenuGlyphs::DrawCentered(dc, 0, arrow, CMenuGlyphs::kBlack);
}

// ---- ribbon buttons ----

CKTVisualManager2007::RibbonButtonStates CKTVisualManager2007::CombineRibbonButtonStates(
    const CKTRibbonButton& button)
{
    // Reduces the button's raw flags to one consistent set, so that the image tables below need
    // not resolve contradictory flags themselves. The order matters: later lines overwrite earlier
    // results.
    RibbonButtonStates s;
    s.menuMode = button.IsOnMenuModePanel() != FALSE;
    s.focused = button.IsFocused() != FALSE;
    // Focus cancels the disabled look, so a disabled button reached by keyboard is drawn as hot.
    s.disabled = button.IsDisabled() && !s.focused;
    s.pressed = button.IsPressed() && !s.menuMode;
    s.hot = button.IsHighlighted() || s.focused;
    s.checked = button.IsChecked() != FALSE;
    s.droppedDown = button.IsDroppedDown() != FALSE;
    // Outside menu mode an open popup is shown as checked, and pressed and hot are cleared. The
    // command and menu part flags are still read below, so the split tables test droppedDown
    // before those flags.
    if (s.droppedDown && !s.menuMode) {
        s.checked = true;
        s.pressed = false;
        s.hot = false;
    }
    // On a menu-mode panel the checked look is kept only for buttons that are really checkable.
    if (s.menuMode && s.checked && !button.m_bCheckable) s.checked = false;
    const auto* panelButton = dynamic_cast<const CKTRibbonDefaultPanelButton*>(&button);
    s.isDefault = panelButton != nullptr && !button.IsOnQAT() && !panelButton->IsListMode();
    // A compact button is treated as standing outside any group, whatever position it holds.
    s.groupPosition = button.IsCompactMode() ? 0 : button.m_nGroupPosition;
    s.commandHot = button.IsCommandPartHighlighted() != FALSE;
    s.menuHot = button.IsMenuPartHighlighted() != FALSE;
    return s;
}

// Picks one image for the command part and one for the menu part of a split button inside a group.
// elementChecked is the button's own state; it is needed because s.checked is also true for a
// merely dropped-down button.
CKTVisualManager2007::RibbonPartImages CKTVisualManager2007::GroupedSplitImages(const RibbonButtonStates& s,
                                                                               BOOL elementChecked) const
{
    const bool c = s.commandHot, m = s.menuHot;
    if (m_nStyleType >= 20) {
        if (s.disabled) return s.checked ? RibbonPartImages{5, 4} : RibbonPartImages{0, 0};
        if (s.droppedDown && !s.menuMode) return {elementChecked ? 3 : 6, 3};
        // Each part responds separately. On an unchecked button the pointer over the command gives
        // {1, 5} and over the menu {6, 1}; if the button is checked, the pointer over the command
        // gives {4, 5}. Pressing changes the command image only when the pointer is on that part.
        if (c || m) {
            int command = s.checked ? (c ? 4 : 3) : (c ? 1 : 6);
            if (s.pressed && c) command = 2;
            return {command, m ? 1 : 5};
        }
        if (s.focused) return {6, 5};
        if (s.checked) return {3, s.hot ? 5 : 0};
        return {0, 0};
    }
    // Lower style types use a shorter set of images: disabled hides the checked state, and hot
    // lights both parts together instead of the one under the pointer.
    if (s.disabled) return {0, 0};
    if (s.droppedDown && !s.menuMode) return {elementChecked ? 3 : 0, 3};
    if (s.pressed) return c ? RibbonPartImages{2, 1} : RibbonPartImages{s.checked ? 3 : 0, 0};
    if (s.hot) return {s.checked ? 4 : 1, 1};
    return {s.checked ? 3 : 0, 0};
}

// The counterpart for split buttons outside a group. FillRibbonButton draws nothing for a part
// given kNoImage, so an idle button keeps the panel background. Disabled is not handled here
// because the caller returns before asking.
CKTVisualManager2007::RibbonPartImages CKTVisualManager2007::SplitImages(const RibbonButtonStates& s) const
{
    const bool c = s.commandHot, m = s.menuHot;
    if (m_nStyleType >= 20) {
        if (s.droppedDown && !s.menuMode) return {5, 2};
        if (!c && !m) {
            if (s.checked) return {2, 2};
            if (s.focused) return {5, 4};
            return {kNoImage, kNoImage};
        }
        // The part that is not under the pointer also gets an image, so the two halves read as one
        // button: pressing the command gives {1, 4}, and pressing the menu of an unchecked button
        // gives {5, 4}.
        if (s.pressed) return c ? RibbonPartImages{1, 4} : RibbonPartImages{s.checked ? 3 : 5, 4};
        if (m) return {s.checked ? 3 : 5, 0};
        return {s.checked ? 3 : 0, 4};
    }
    if (s.droppedDown && !s.menuMode) return {s.checked ? 2 : 4, 2};
    // A button still held down after the pointer has left looks as it did at rest: checked images
    // or none.
    if (s.pressed && !s.hot) return s.checked ? RibbonPartImages{2, 2} : RibbonPartImages{kNoImage, kNoImage};
    if (s.pressed && c) return {1, s.checked ? 2 : 0};
    if (s.pressed) return s.checked ? RibbonPartImages{2, 2} : RibbonPartImages{0, 0};
    if (s.hot) return s.checked ? RibbonPartImages{3, 3} : RibbonPartImages{0, 0};
    return s.checked ? RibbonPartImages{2, 2} : RibbonPartImages{kNoImage, kNoImage};
}

// Paints the background for each kind of button in turn: edits, split buttons in groups, other
// grouped buttons, default panel buttons, then ordinary ones. The result is the text colour to
// use, with kNoColor where this method does not choose one.
COLORREF CKTVisualManager2007::FillRibbonButton(CDC* dc, CKTRibbonButton* button)
{
    if (!CanDrawSkins() || dc == nullptr || button == nullptr) return CKTVisualManagerXP::FillRibbonButton(dc, button);
    const RibbonButtonStates s = CombineRibbonButtonStates(*button);
    // Edits must be caught first, because they are buttons too and would otherwise receive a
    // button skin. Just the edit part is filled, so the area left of it keeps the panel
    // background.
    if (auto* edit = dynamic_cast<CKTRibbonEdit*>(button)) {
        dc->FillSolidRect(EditPartOf(*edit),
                          GetRibbonEditBackColor(edit->GetEditWindow(), FALSE, s.checked || s.hot, s.disabled));
        return kNoColor;
    }
    const CRect rect = button->GetRect();
    const bool split = !button->GetMenuRect().IsRectEmpty();
    if (s.groupPosition != 0 && split) {
        // Positions 1 and 2 use row 0, position 3 uses row 2, and other non-zero positions use row
        // 1.
        const int row = s.groupPosition == 1 || s.groupPosition == 2 ? 0 : s.groupPosition == 3 ? 2 : 1;
        CKTControlRenderer* skins[3][2] = {{&m_ctrlRibbonBtnGroupMenuF[0], &m_ctrlRibbonBtnGroupMenuF[1]},
                                           {&m_ctrlRibbonBtnGroupMenuM[0], &m_ctrlRibbonBtnGroupMenuM[1]},
                                           {&m_ctrlRibbonBtnGroupMenuL[0], &m_ctrlRibbonBtnGroupMenuL[1]}};
        CKTControlRenderer* command = skins[row][0];
        // Position 1 combines the command half of row 0 with the menu half of row 2, so both outer
        // ends of the button come from the end pieces. The cache index below makes the same choice
        // and has to stay in step with it.
        CKTControlRenderer* menu = s.groupPosition == 1 ? skins[2][1] : skins[row][1];
        CKTBitmapCache* commandCache = &m_cacheRibbonBtnGroupMenu[row][0];
        CKTBitmapCache* menuCache = &m_cacheRibbonBtnGroupMenu[s.groupPosition == 1 ? 2 : row][1];
        const RibbonPartImages images = GroupedSplitImages(s, button->IsChecked());
        DrawCachedButton(dc, *command, commandCache, button->GetCommandRect(), images.command);
        DrawCachedButton(dc, *menu, menuCache, button->GetMenuRect(), images.menu);
        return kNoColor;
    }
    CKTControlRenderer* skin = nullptr;
    CKTBitmapCache* cache = nullptr;
    int image = kNoImage;
    if (s.groupPosition != 0) {
        // The index addresses both the skin array and the cache array, so their order must match:
        // position 1 gives 0, 2 gives 1, 3 gives 3, and any other non-zero position gives 2.
        const int index = s.groupPosition == 1 ? 0 : s.groupPosition == 2 ? 1 : s.groupPosition == 3 ? 3 : 2;
        CKTControlRenderer* group[4] = {&m_ctrlRibbonBtnGroupS, &m_ctrlRibbonBtnGroupF, &m_ctrlRibbonBtnGroupM,
                                        &m_ctrlRibbonBtnGroupL};
        skin = group[index];
        cache = &m_cacheRibbonBtnGroup[index];
        image = GroupButtonImage(s);
    } else if (s.isDefault) {
        // An open panel arrives here as checked with pressed and hot cleared, and so gets image 2.
        // A pressed button without the highlight falls back to 0.
        image = s.pressed ? (s.hot ? 2 : 0) : s.hot ? 1 : s.checked ? 2 : 0;
        skin = &m_ctrlRibbonBtnDefault;
        cache = &m_cacheRibbonBtnDefault;
        // A separate focus image is used only if the skin has a fourth one. The count is read from
        // the standard skin, before a context category may replace it.
        if (s.focused && !s.droppedDown && GetImageCount(*skin) > 3) image = 3;
        const CKTRibbonPanel* panel = static_cast<CKTRibbonDefaultPanelButton*>(button)->GetPanel();
        if (IsContextCategoryPanel(panel)) {
            ContextCategoryStyle& record = GetContextCategoryStyle(panel->GetParentCategory()->GetContextColor());
            skin = &record.m_ctrlBtnDefault;
            cache = &record.m_cacheBtnDefault;
        }
        // If the cached drawing fails, control falls through to the common drawing at the end,
        // with the same skin and image but without a cache.
        if (DrawDefaultButtonCached(dc, *skin, *cache, rect, image)) return m_clrToolBarTextHighlighted;
        cache = nullptr;
    } else {
        // Ordinary buttons have no background when idle or disabled; only their text colour is
        // returned.
        if (s.disabled || !(s.pressed || s.checked || s.hot || s.droppedDown)) return ButtonResult(button, s);
        if (split) {
            const int form = button->IsMenuOnBottom() ? 1 : 0;
            CKTControlRenderer* parts = form == 1 ? m_ctrlRibbonBtnMenuV : m_ctrlRibbonBtnMenuH;
            const RibbonPartImages images = SplitImages(s);
            if (images.command != kNoImage) parts[0].Draw(dc, button->GetCommandRect(), images.command);
            if (images.menu != kNoImage) parts[1].Draw(dc, button->GetMenuRect(), images.menu);
            return kNoColor;
        }
        const int smallHeight = m_ctrlRibbonBtnNormal[0].GetParams().m_rectImage.Height();
        // The large skin is taken once the button is more than one and a half times as high as the
        // small image. With a 22-pixel image, 33 still uses the small skin (66 against 66) and 34
        // the large one.
        const int size = m_ctrlRibbonBtnNormal[1].IsValid() && rect.Height() * 2 > smallHeight * 3 ? 1 : 0;
        skin = &m_ctrlRibbonBtnNormal[size];
        cache = &m_cacheRibbonBtnNormal[size];
        image = s.pressed && s.hot ? 1 : s.hot ? (s.checked ? 3 : 0) : s.checked ? 2 : kNoImage;
    }
    const COLORREF result = ButtonResult(button, s);
    if (skin == nullptr || image == kNoImage) return result;
    DrawCachedButton(dc, *skin, cache, rect, static_cast<UINT>(image));
    // Reached only after something was painted. A disabled grouped button still has a background,
    // but must keep its disabled text colour.
    return s.disabled ? result : m_clrRibbonBtnTextHighlighted;
}

// Pressed counts only together with hot, so dragging off a held button restores its resting image.
// Disabled is tested first and hides the checked state.
int CKTVisualManager2007::GroupButtonImage(const RibbonButtonStates& s)
{
    if (s.disabled) return 0;
    if (s.pressed && s.hot) return 2;
    if (s.hot) return s.checked ? 4 : 1;
    return s.checked ? 3 : 0;
}

// Disabled outranks the rest, so a disabled button in a group still gets a definite colour,
// whereas an enabled one there leaves the choice open with kNoColor.
COLORREF CKTVisualManager2007::ButtonResult(const CKTRibbonButton* button, const RibbonButtonStates& s) const
{
    if (s.disabled) return m_clrRibbonBtnTextDisabled;
    if (button->m_pParentGroup != nullptr) return kNoColor;
    return button->m_bOnStatusBar ? m_clrStatusBarTextNormal : m_clrRibbonBtnTextNormal;
}

// Draws from a bitmap prepared for this height, and returns FALSE when the skin, rectangle or
// cache entry is unusable so that the caller can draw it another way.
BOOL CKTVisualManager2007::DrawDefaultButtonCached(CDC* dc, CKTControlRenderer& skin, CKTBitmapCache& cache,
                                                   const CRect& rect, int image)
{
    if (!skin.IsValid() || rect.IsRectEmpty()) return FALSE;
    const CKTControlRendererParams& params = skin.GetParams();
    // The key pairs the skin's own image width with the button's height. Buttons of different
    // widths but equal height thus share one entry, and the width is made up when the three parts
    // are drawn.
    const CSize key(params.m_rectImage.Width(), rect.Height());
    int index = cache.FindSize(key);
    if (index == -1) index = cache.CacheHeight(rect.Height(), skin);
    const CKTBitmapCache::CBitmapCacheItem* item = cache.GetItem(index);
    if (item == nullptr) return FALSE;
    // m_rectInter.right is a coordinate, not a width, hence the subtraction: with an image 40 wide
    // and an inner area from 4 to 36, both ends are 4 wide.
    const CSize ends(params.m_rectInter.left, params.m_rectImage.Width() - params.m_rectInter.right);
    item->Draw3Parts(dc, rect, ends, static_cast<UINT>(image));
    return TRUE;
}

COLORREF CKTVisualManager2007::DrawRibbonRecentFileButton(CDC* dc, CKTRecentFileButton* button, BOOL& light)
{
    if (!CanDrawSkins() || dc == nullptr || button == nullptr)
        return CKTVisualManagerXP::DrawRibbonRecentFileButton(dc, button, light);
    light = TRUE;
    CRect rect;
    // Focus or a highlighted command part lights the whole button, while a highlighted menu part
    // lights only its own area. Otherwise the rectangle stays empty and nothing is painted.
    if (button->IsCommandPartHighlighted() || button->IsFocused()) rect = button->GetRect();
    else if (button->IsMenuPartHighlighted()) rect = button->GetMenuRect();
    if (!rect.IsRectEmpty()) m_ctrlRibbonBtnNormal[0].Draw(dc, rect, 0);
    return kNoColor;
}

void CKTVisualManager2007::DrawRibbonRecentFileButtonBorder(CDC* dc, CKTRecentFileButton* button)
{
    // With skins active, recent-file buttons have no border at all.
    if (!CanDrawSkins()) CKTVisualManagerXP::DrawRibbonButtonBorder(dc, button);
}

// ---- edits ----

COLORREF CKTVisualManager2007::GetRibbonEditBackColor(CWnd* window, BOOL focused, BOOL highlighted, BOOL disabled)
{
    if (!CanDrawSkins()) return CKTVisualManagerXP::GetRibbonEditBackColor(window, focused, highlighted, disabled);
    if (disabled) return m_clrRibbonEditDisabled;
    // The window may be absent or not yet created, so its handle is checked before the style is
    // read. A read-only edit keeps its normal colour even when highlighted; the focused argument
    // plays no part in the skinned path.
    const bool readOnly = window != nullptr && window->GetSafeHwnd() != nullptr && (window->GetStyle() & kReadOnlyEdit) != 0;
    return !highlighted || readOnly ? m_clrRibbonEdit : m_clrRibbonEditHighlighted;
}

void CKTVisualManager2007::DrawRibbonButtonBorder(CDC* dc, CKTRibbonButton* button)
{
    if (!CanDrawSkins() || dc == nullptr) {
        CKTVisualManagerXP::DrawRibbonButtonBorder(dc, button);
        return;
    }
    // Only edits have a border here; for other buttons, and for null, the method does nothing.
    auto* edit = dynamic_cast<CKTRibbonEdit*>(button);
    if (edit == nullptr) return;
    COLORREF color = m_clrRibbonEditBorder;
    // The first matching state wins, so an open edit keeps the pressed colour even while
    // highlighted.
    if (edit->IsDisabled()) color = m_clrRibbonEditBorderDisabled;
    else if (edit->IsDroppedDown()) color = m_clrRibbonEditBorderPressed;
    else if (edit->IsHighlighted() || edit->IsFocused()) color = m_clrRibbonEditBorderHighlighted;
    EditFrame(dc, EditPartOf(*edit), color);
}

void CKTVisualManager2007::DrawRibbonComboDropButton(CDC* dc, CKTRibbonComboBox* combo, CRect rect, BOOL disabled,
                                                     BOOL hot, BOOL pressed)
{
    if (!CanDrawSkins() || dc == nullptr) {
        CKTVisualManager2003::DrawRibbonComboDropButton(dc, combo, rect, disabled, hot, pressed);
        return;
    }
    CRect enlarged = rect;
    // Grows by one pixel at the top, right and bottom but not on the left: 100, 10, 116, 30
    // becomes 100, 9, 117, 31.
    enlarged.InflateRect(0, 1, 1, 1);
    if (m_ctrlRibbonComboBoxBtn.IsValid()) {
        m_ctrlRibbonComboBoxBtn.Draw(dc, enlarged, disabled ? 3 : pressed ? 2 : hot ? 1 : 0);
    } else {
        // Without a button skin, the face is built from a frame and a gradient. The border starts
        // out as the normal start colour and is replaced in the other three states.
        COLORREF start = m_clrRibbonComboBtnStart, finish = m_clrRibbonComboBtnFinish, border = start;
        if (disabled) {
            start = m_clrRibbonComboBtnStartDisabled;
            finish = m_clrRibbonComboBtnFinishDisabled;
            border = m_clrRibbonComboBtnBorderDisabled;
        } else if (hot && !pressed) {
            start = m_clrRibbonComboBtnStartHighlighted;
            finish = m_clrRibbonComboBtnFinishHighlighted;
            border = m_clrRibbonComboBtnBorderHighlighted;
        } else if (pressed) {
            start = m_clrRibbonComboBtnStartPressed;
            finish = m_clrRibbonComboBtnFinishPressed;
            border = m_clrRibbonComboBtnBorderPressed;
        }
        const bool normal = !disabled && !hot && !pressed;
        if (normal) CKTDrawManager(*dc).PaintFrameRect(enlarged, kNoColor, border);
        else if (border != kNoColor) EditFrame(dc, enlarged, border);
        CRect gradient = rect;
        // Frame and gradient share the same left edge, so the gradient moves one pixel right to
        // leave the frame's left line visible. The other sides are already clear because the frame
        // was enlarged there.
        if (hot || pressed) gradient.left += 1;
        CKTDrawManager(*dc).PaintLinearGradient(gradient, start, finish, TRUE);
    }
    // Shortening the area by two pixels lifts the centred arrow by one. rect is a copy, so the
    // caller is unaffected.
    rect.bottom -= 2;
    CMenuGlyphs::DrawCentered(dc, 0, rect, disabled ? CMenuGlyphs::kGray : CMenuGlyphs::kBlack);
}

// ---- galleries ----

void CKTVisualManager2007::FillRibbonPaletteButton(CDC* dc, CKTRibbonPaletteButton* button, CRect rect)
{
    if (!CanDrawSkins() || dc == nullptr) {
        CKTVisualManagerXP::FillRibbonPaletteButton(dc, button, rect);
        return;
    }
    m_ctrlMenuItemBack.Draw(dc, rect, 0);
}

void CKTVisualManager2007::DrawRibbonPaletteIcon(CDC* dc, CKTRibbonPaletteIcon* icon)
{
    if (!CanDrawSkins() || dc == nullptr || icon == nullptr) {
        CKTVisualManager2003::DrawRibbonPaletteIcon(dc, icon);
        return;
    }
    const bool hot = icon->IsHighlighted() || icon->IsFocused();
    UINT image = hot ? 1 : 0;
    // A pressed icon loses its hot look when the pointer is off it, even if it has focus, because
    // this test uses the highlight alone.
    if (icon->IsDisabled()) image = 3;
    else if (icon->IsPressed()) image = icon->IsHighlighted() ? 2 : 0;
    // Clamping keeps an unexpected kind from indexing outside the three entries used here.
    m_ctrlRibbonBtnPalette[std::clamp(icon->GetPaletteIconKind(), 0, 2)].Draw(dc, icon->GetRect(), image);
}

void CKTVisualManager2007::DrawRibbonPaletteButtonBorder(CDC* dc, CKTRibbonPaletteButton* button, CRect rect)
{
    if (!CanDrawSkins() || dc == nullptr) {
        CKTVisualManager2003::DrawRibbonPaletteButtonBorder(dc, button, rect);
        return;
    }
    // Leaves the last five pixels on the right outside the frame and fill.
    rect.right -= 5;
    CKTDrawManager(*dc).PaintFrameRect(rect, m_clrRibbonEdit, m_clrRibbonEditBorder);
}

// ---- texts ----

COLORREF CKTVisualManager2007::GetRibbonTabRowButtonTextColor(CKTBaseRibbonElement* element)
{
    if (!CanDrawSkins()) return CKTVisualManager2003::GetRibbonTabRowButtonTextColor(element);
    return element != nullptr && element->IsDisabled() ? m_clrRibbonCategoryTextDisabled : m_clrRibbonCategoryTextNormal;
}

COLORREF CKTVisualManager2007::GetRibbonButtonTextColor(BOOL disabled, CKTBaseRibbonElement* element)
{
    if (!CanDrawSkins()) return CKTVisualManager2003::GetRibbonButtonTextColor(disabled, element);
    // The caller's flag decides; the element is consulted only by the base class.
    return disabled ? m_clrRibbonBtnTextDisabled : m_clrRibbonBtnTextNormal;
}

// ---- quick access toolbar, default image, marks ----

COLORREF CKTVisualManager2007::DrawRibbonButtonsGroup(CDC* dc, CKTRibbonButtonsGroup* group, CRect rect)
{
    if (!CanDrawSkins() || dc == nullptr) return CKTVisualManager2003::DrawRibbonButtonsGroup(dc, group, rect);
    auto* toolbar = dynamic_cast<CKTRibbonQuickAccessToolbar*>(group);
    if (toolbar == nullptr) return kNoColor;
    const CKTRibbonBar* bar = RibbonBarOf(toolbar);
    // The background is meant for a toolbar on its own row, so it is skipped when the toolbar is
    // in the caption or the bar is too small. A toolbar with no ribbon bar counts as standing on
    // its own.
    const bool below = bar == nullptr || (!bar->IsQuickAccessToolbarInCaption() && !bar->IsTooSmall());
    if (m_ctrlRibbonPanelQAT.IsValid() && below) m_ctrlRibbonPanelQAT.Draw(dc, rect, 0);
    return kNoColor;
}

void CKTVisualManager2007::DrawIndicatorDot(CDC* dc, CRect rect, BOOL disabled)
{
    if (!CanDrawSkins() || dc == nullptr || !m_RibbonBtnDefaultImage.IsValid()) {
        CKTVisualManager2003::DrawIndicatorDot(dc, rect, disabled);
        return;
    }
    m_RibbonBtnDefaultImage.DrawInRect(dc->GetSafeHdc(), rect, disabled ? 1 : 0, CKTToolBarImages::kCentre,
                                       CKTToolBarImages::kCentre, CRect(), 255);
}

void CKTVisualManager2007::DrawRibbonMark(CDC* dc, CKTToolBarImages& images, CRect rect)
{
    int alignment = CKTToolBarImages::kCentre;
    // Normally the mark is centred at its own size. In this case it is stretched into an area five
    // pixels smaller on each side instead, so a 26 by 26 rectangle gives a 16 by 16 mark.
    if (IsProcessScaleUnaware()) {
        rect.DeflateRect(5, 5);
        alignment = CKTToolBarImages::kStretch;
    }
    images.DrawInRect(dc->GetSafeHdc(), rect, 0, alignment, alignment, CRect(), 255);
}

void CKTVisualManager2007::DrawRibbonCheckMark(CDC* dc, CKTBaseRibbonElement* element, CRect rect)
{
    // An empty image list falls back to the base class, so a check mark still appears when the
    // skin supplies none.
    if (!CanDrawSkins() || dc == nullptr || m_MenuItemCheckImages.GetCount() == 0) {
        CKTVisualManager2003::DrawRibbonCheckMark(dc, element, rect);
        return;
    }
    DrawRibbonMark(dc, m_MenuItemCheckImages, rect);
}

void CKTVisualManager2007::DrawRibbonRadioMark(CDC* dc, CKTBaseRibbonElement* element, CRect rect)
{
    if (!CanDrawSkins() || dc == nullptr || m_MenuItemRadioImages.GetCount() == 0) {
        CKTVisualManager2003::DrawRibbonRadioMark(dc, element, rect);
        return;
    }
    DrawRibbonMark(dc, m_MenuItemRadioImages, rect);
}
