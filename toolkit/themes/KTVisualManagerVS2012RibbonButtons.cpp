// The 2012 studio look's ribbon button parts: the drop-down arrows, the
// round mark of an element without a picture, the button of a collapsed
// panel with its framed icon, the application button's capitalised label
// and the application tab in the accent, the popup border and the line
// colour of the caption's document tabs. Outside normal colour mode every
// operation is the 2010 look's.
#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonDefaultPanelButton.h"
#include "toolkit/ribbon/KTRibbonPanelMenu.h"
#include "toolkit/ribbon/KTRibbonPanelMenuBar.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITabsButton.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTVisualManager2007.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace {

constexpr COLORREF kBtnNone = COLORREF(-1);
constexpr int kBtnArrowDown = 0, kBtnArrowLargeDown = 13, kBtnArrowFlat = 37;
constexpr int kBtnIconTop = 10, kBtnIconFrame = 5;
constexpr int kBtnDarkDroppedPercent = 103;
constexpr int kBtnMarkRadius = 6;
constexpr COLORREF kBtnMarkInner = RGB(244, 248, 246), kBtnMarkInnerDisabled = RGB(192, 192, 192);

}  // namespace

// White arrows belong to the labels the look writes in white: elements on
// the bar itself while the accent is dark and the bar's face is dark too.
BOOL CKTVisualManagerVS2012::IsRibbonElementOnAccent(CKTBaseRibbonElement* element)
{
    return element != nullptr && dynamic_cast<CKTRibbonBar*>(element->GetParentWnd()) != nullptr &&
           IsRibbonAccentDark() && !CKTDrawManager::IsLightColor(globalData.clrBarFace);
}

void CKTVisualManagerVS2012::DrawRibbonMenuArrow(CDC* dc, CKTBaseRibbonElement* element, int glyph, CRect rect)
{
    if (dc == nullptr || element == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::DrawRibbonMenuArrow(dc, element, glyph, rect);
        return;
    }
    if (glyph == kBtnArrowDown || glyph == kBtnArrowLargeDown) glyph = kBtnArrowFlat;
    const auto* button = dynamic_cast<CKTRibbonButton*>(element);
    const bool menuHot = button != nullptr && button->IsMenuAreaHighlighted();
    // A button without a highlighted menu part shows its pressed arrow only while its menu is down.
    const bool down = element->IsDroppedDown() || (menuHot && element->IsPressed());
    int variant = CMenuGlyphs::kBlack;
    if (element->IsDisabled()) variant = IsDarkTheme() ? CMenuGlyphs::kDarkGray : CMenuGlyphs::kLightGray;
    else if (IsRibbonElementOnAccent(element)) variant = CMenuGlyphs::kWhite;
    else if (down && dynamic_cast<CKTRibbonDefaultPanelButton*>(element) == nullptr)
        variant = CMenuGlyphs::VariantForBackground(m_clrHighlightPressed, TRUE);
    CMenuGlyphs::DrawCentered(dc, glyph, rect, variant);
}

// The mark of an element without a picture: a circle six scaled pixels
// round the centre point in the two arrow colours with a light line one
// pixel inside; grey when disabled. The plain mark is a white (disabled:
// grey text) outline alone.
void CKTVisualManagerVS2012::DrawIndicatorDot(CDC* dc, CRect rect, BOOL disabled)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::DrawIndicatorDot(dc, rect, disabled);
        return;
    }
    const int radius = globalUtils.ScaleIntForWindow(kBtnMarkRadius, KTPaintingWindow());
    const CPoint centre = rect.CenterPoint();
    CRect mark(centre, CSize(1, 1));
    mark.InflateRect(radius, radius);
    CKTDrawManager draw(*dc);
    if (m_bPlainRibbonMark) {
        draw.PaintEllipse(mark, kBtnNone, disabled ? m_clrTextDisabled : RGB(255, 255, 255));
        return;
    }
    if (disabled) draw.PaintEllipse(mark, globalData.clrGrayText, globalData.clrBtnShadow);
    else draw.PaintEllipse(mark, m_clrRibbonArrow1, m_clrRibbonArrow2);
    mark.DeflateRect(1, 1);
    draw.PaintEllipse(mark, kBtnNone, disabled ? kBtnMarkInnerDisabled : kBtnMarkInner);
}

// A collapsed panel's button: a flat fill by state, then its icon on a
// framed face-coloured square ten pixels below the top. On the quick access
// toolbar or in a list it is an ordinary button.
void CKTVisualManagerVS2012::DrawRibbonDefaultPanelButton(CDC* dc, CKTRibbonDefaultPanelButton* button)
{
    if (dc == nullptr || button == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::DrawRibbonDefaultPanelButton(dc, button);
        return;
    }
    if (button->IsOnQAT() || button->IsListMode()) {
        FillRibbonButton(dc, button);
        DrawRibbonDefaultPanelButtonContent(dc, button);
        DrawRibbonButtonBorder(dc, button);
        return;
    }
    const bool hot = button->IsHighlighted() || button->IsFocused();
    const bool dropped = button->IsDroppedDown() != FALSE;
    COLORREF hotFill = m_clrHighlight, droppedFill = m_clrHighlightPressed;
    if (IsDark()) {
        hotFill = globalData.clrBarLight;
        droppedFill = CKTDrawManager::ScaleColorPercent(globalData.clrBarLight, kBtnDarkDroppedPercent);
    }
    CRect rect = button->GetRect();
    if (dropped || hot) {
        CRect fill = rect;
        fill.right -= 1;
        dc->FillSolidRect(fill, dropped ? droppedFill : hotFill);
    }
    const CSize image = button->GetImageSize(FALSE);
    CRect icon(CPoint(rect.CenterPoint().x - image.cx / 2, rect.top + kBtnIconTop), image);
    icon.InflateRect(kBtnIconFrame, kBtnIconFrame);
    ::FillRect(dc->GetSafeHdc(), &icon, static_cast<HBRUSH>(globalData.brBarFace.GetSafeHandle()));
    const COLORREF frame = IsDark() && (hot || dropped) ? m_clrAccentText : m_clrMenuBorder;
    DrawDpiFrame(dc, icon, frame, kBtnNone, button->GetParentWnd());
    DrawRibbonDefaultPanelButtonContent(dc, button);
}

BOOL CKTVisualManagerVS2012::IsUpperCaseLabels() { return TRUE; }

BOOL CKTVisualManagerVS2012::IsRibbonScenicLook() { return TRUE; }

BOOL CKTVisualManagerVS2012::IsRibbonCaptionIconHiddenInBackstage() { return TRUE; }

void CKTVisualManagerVS2012::DrawRibbonMainButton(CDC* dc, CKTRibbonButton* button, CRect rect, const CString& text)
{
    if (dc == nullptr || button == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2010::DrawRibbonMainButton(dc, button, rect, text);
        return;
    }
    const CString label = IsUpperCaseLabels() ? CKTVisualManager2007::UpperKeyTip(text) : text;
    button->DrawElementText(dc, label, rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                            GetRibbonMainButtonTextColor(button));
}

void CKTVisualManagerVS2012::FillRibbonApplicationTab(CDC* dc, CRect rect)
{
    if (dc != nullptr && IsNormalColorMode()) FillRibbonBackstageArea(dc, rect);
}

int CKTVisualManagerVS2012::GetRibbonPopupBorderSize(CKTPopupMenu* popup)
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2010::GetRibbonPopupBorderSize(popup);
    auto* menu = dynamic_cast<CKTRibbonPanelMenu*>(popup);
    if (menu != nullptr && menu->GetPanelMenuBar().IsCompactPopup()) return 0;
    return GetMenuBorderSize();
}

// The separator colour but under a hot tab that is not the active one: its
// edges then take the menu-item border of the hot highlight.
COLORREF CKTVisualManagerVS2012::GetRibbonMDITabsLineColor(CKTRibbonCaptionMDITabsButton* tab)
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2010::GetRibbonMDITabsLineColor(tab);
    if (tab == nullptr || tab->IsChecked()) return m_clrSeparatorDark;
    if (tab->IsOwnLineShown() && !tab->IsHighlighted()) return m_clrSeparatorDark;
    const bool marked = tab->IsHighlighted() && (!globalData.bIsWindows10 || !ktlook::OnGlass());
    return marked ? m_clrHighlightBorder : m_clrSeparatorDark;
}
