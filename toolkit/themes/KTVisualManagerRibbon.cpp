// The base look's ribbon bar: caption, application button, category pages
// and tabs, panels and their captions, the main panel, context captions and
// key tips.
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "platform/afxgdi/GdiObject.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonCaptionButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonCategoryScroll.h"
#include "toolkit/ribbon/KTRibbonContextCaption.h"
#include "toolkit/ribbon/KTRibbonDefaultPanelButton.h"
#include "toolkit/ribbon/KTRibbonMainPanel.h"
#include "toolkit/ribbon/KTRibbonMinimizeButton.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPanelMenuBar.h"
#include "toolkit/ribbon/KTRibbonTab.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTRibbonGlyphs.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/graphics/MenuGlyphs.h"

using namespace ktribbonlook;
using namespace ktlook;

namespace {

// Sizes both colour tables in GetRibbonContextCategoryColor and bounds its index check, so the
// tables and this count have to change together.
constexpr int kContextColorCount = 7;
constexpr int kCaptionGlowSize = 10;
constexpr int kCaptionIconGap = 4;
// Theme property ids that DrawRibbonKeyTip passes to pfnGetThemeColor for the tip's text, frame
// and disabled text.
constexpr int kRibbonTmtTextColor = 3803, kTmtEdgeLightColor = 3804, kTmtTextShadowColor = 3818;
constexpr int kTooltipStandardPart = 1;

// Draws nested one-pixel frames, shrinking its own copy of the rectangle each time. It stops early
// once nothing is left: a 2 by 2 rectangle with width 2 gets one frame, because the first deflate
// empties it.
void Frame(CDC* dc, CRect rect, COLORREF color, int width)
{
    for (int i = 0; i < width && !rect.IsRectEmpty(); ++i, rect.DeflateRect(1, 1)) dc->Draw3dRect(rect, color, color);
}

// Puts the DC's background mode and text colour back afterwards, but uses whatever font is
// selected, so a caller that needs another font selects it first.
void Text(CDC* dc, const CString& text, CRect rect, COLORREF color, UINT format)
{
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc->SetTextColor(color);
    dc->DrawText(text, &rect, format);
    dc->SetTextColor(oldColor);
    dc->SetBkMode(oldMode);
}

CString Upper(const CString& text, BOOL upper)
{
    CString result = text;
    if (upper) result.MakeUpper();
    return result;
}

// Paints inside a region intersected with the DC's clip, then gives the caller's clip back.
class RegionClip {
public:
    // The saved region has to exist before the constructor body runs, because GetClipRgn copies
    // into an existing region and does not create one.
    RegionClip(CDC* dc, HRGN region) : m_dc(dc), m_saved(::CreateRectRgn(0, 0, 0, 0))
    {
        // GetClipRgn returns 1 only when the DC has a clip region. The flag lets the destructor
        // tell "no clip" from an empty one; selecting the empty region instead of null would block
        // all later painting.
        m_hadClip = ::GetClipRgn(dc->GetSafeHdc(), m_saved) == 1;
        ::ExtSelectClipRgn(dc->GetSafeHdc(), region, RGN_AND);
    }
    ~RegionClip()
    {
        ::SelectClipRgn(m_dc->GetSafeHdc(), m_hadClip ? m_saved : nullptr);
        ::DeleteObject(m_saved);
    }
    // A copy would delete the same region handle twice and restore the clip twice.
    RegionClip(const RegionClip&) = delete;
    RegionClip& operator=(const RegionClip&) = delete;

private:
    CDC* m_dc;
    HRGN m_saved;
    bool m_hadClip = false;
};

}  // namespace

// Draws a one-pixel line along the top, through the draw manager when on glass. The result is the
// text colour to use, which is a real colour only in black high contrast off glass; otherwise
// kNoColor.
COLORREF CKTVisualManager::DrawRibbonCaptionBorder(CDC* dc, CKTRibbonBar*, CRect rect)
{
    if (dc == nullptr) return kNoColor;
    if (OnGlass()) {
        CKTDrawManager(*dc).PaintLine(rect.left, rect.top, rect.right, rect.top, globalData.clrBarShadow);
        return kNoColor;
    }
    dc->FillSolidRect(rect.left, rect.top, rect.Width(), 1, globalData.clrBarShadow);
    return globalData.bIsBlackHighContrast ? globalData.clrBtnText : kNoColor;
}

void CKTVisualManager::DrawRibbonMainButtonBackground(CDC* dc, CKTRibbonButton* button)
{
    if (dc == nullptr || button == nullptr) return;
    const bool hot = button->IsHighlighted() || button->IsFocused();
    const bool down = button->IsPressed() || button->IsDroppedDown();
    const COLORREF border = hot ? globalData.clrBarDkShadow : globalData.clrBarShadow;
    COLORREF fill = down && !HighContrast() ? globalData.clrBarLight : globalData.clrBarFace;
    // The cast gives null when the parent window is not a ribbon bar, and the button is then drawn
    // round like a non-scenic one.
    const auto* bar = dynamic_cast<const CKTRibbonBar*>(button->GetParentWnd());
    const bool scenic = bar != nullptr && bar->IsScenicLook();
    CRect rect = button->GetRect();
    // The round button is kept two pixels clear of its rectangle on each side, while the scenic
    // one fills it whole.
    if (!scenic) rect.DeflateRect(2, 2);
    // These modes draw with plain GDI shapes and return before the custom colour is looked at, so
    // SetRibbonOption has no effect on them.
    if (IsLowColor() || IsHighContrast() || globalData.bLegacyPlatformA) {
        ShapeColors colors(dc, fill, border);
        if (scenic) dc->Rectangle(rect);
        else dc->Ellipse(rect);
        return;
    }
    // -1 means no custom colour is set. Any other value is taken as a COLORREF and replaces the
    // face or pressed fill chosen above, so hot and pressed states are shown by lightening it
    // instead.
    if (m_nRibbonMainButtonOption != -1) {
        fill = COLORREF(m_nRibbonMainButtonOption);
        if (hot || down) fill = CKTDrawManager::LightenColor(fill, 0.1, FALSE);
    }
    CKTDrawManager draw(*dc);
    if (scenic) draw.PaintFrameRect(rect, fill, border);
    else draw.PaintEllipse(rect, fill, border);
}

void CKTVisualManager::DrawRibbonMainButton(CDC* dc, CKTRibbonButton* button, CRect rect, const CString& text)
{
    if (dc == nullptr) return;
    const bool disabled = button != nullptr && button->IsDisabled();
    const CString label = Upper(text, IsRibbonTextUppercase());
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    if (IsHighContrast()) {
        Text(dc, label, rect, disabled ? globalData.clrGrayText : globalData.clrWindowText, format);
        return;
    }
    // The label is drawn twice: first a grey copy one pixel right and down, then white on top. The
    // order matters, since the shadow would otherwise cover the white text. Disabled changes only
    // the shadow's grey.
    CRect shadow = rect;
    shadow.OffsetRect(1, 1);
    Text(dc, label, shadow, disabled ? RGB(128, 128, 128) : RGB(100, 100, 100), format);
    Text(dc, label, rect, RGB(255, 255, 255), format);
}

// Works on the caller's rectangle: it comes back two pixels smaller on the right and bottom.
// Callers that go on to lay out or paint with it get the reduced page area.
void CKTVisualManager::FillRibbonCategoryBackground(CDC* dc, CKTRibbonCategory* category, CRect& rect)
{
    if (dc == nullptr) return;
    // Gives up two pixels on the right and bottom before filling, the same depth that is passed to
    // PaintShadow at the end.
    rect.right -= 2;
    rect.bottom -= 2;
    ::FillRect(dc->GetSafeHdc(), &rect, static_cast<HBRUSH>(globalData.brBarFace.GetSafeHandle()));
    // A nonzero m_nRibbonTabOption2 turns the context colour off, here and in the tab's fill and
    // pen in DrawRibbonTab. The top line then uses the ordinary shadow colour.
    const COLORREF context = m_nRibbonTabOption2 != 0 || category == nullptr
                                 ? kNoColor
                                 : GetRibbonContextCategoryColor(category->GetContextColor());
    const COLORREF top = context != kNoColor ? context : globalData.clrBarShadow;
    const CRect tab = category != nullptr ? category->GetTabRect() : CRect();
    // With a visible tab the top line is drawn in two parts, leaving a gap so that the tab opens
    // into the page. For a tab from 50 to 110 the left part ends at 51 and the right part starts
    // at 108, the x where DrawRibbonTab puts the right foot of its outline.
    if (tab.IsRectEmpty()) {
        Line(dc, rect.left, rect.top, rect.right, rect.top, top);
    } else {
        Line(dc, rect.left, rect.top, tab.left + 1, rect.top, top);
        Line(dc, tab.right - 2, rect.top, rect.right, rect.top, top);
    }
    const COLORREF sides = globalData.clrBarShadow;
    Line(dc, rect.right - 1, rect.top, rect.right - 1, rect.bottom, sides);
    Line(dc, rect.right - 1, rect.bottom - 1, rect.left, rect.bottom - 1, sides);
    Line(dc, rect.left, rect.bottom - 1, rect.left, rect.top, sides);
    // Uses the same condition as the rounded tabs in DrawRibbonTab, so the page shadow and the
    // rounded shape appear together.
    if (m_nRibbonTabOption1 == 0 && !OnGlass())
        CKTDrawManager(*dc).PaintShadow(rect, 2, 100, 75, nullptr, nullptr, m_clrMenuShadow);
}

// Takes the rectangle by value, so the shrinking done by FillRibbonCategoryBackground does not
// reach the caller.
void CKTVisualManager::FillRibbonFloatingPanelBackground(CDC* dc, CKTRibbonPanel* panel, CRect rect)
{
    if (dc == nullptr || panel == nullptr) return;
    CKTRibbonCategory* category = panel->GetParentCategory();
    if (category == nullptr) {
        FillRibbonCategoryBackground(dc, nullptr, rect);
        return;
    }
    CWnd* bar = category->GetParentWnd();
    // The category is handed to the panel's menu bar just for this paint, so that code asking it
    // for its parent window finds the window being painted. The old parent must be put back before
    // leaving; an early return between the two calls would leave the category attached to the menu
    // bar.
    category->SetParentWnd(panel->GetParentMenuBar());
    FillRibbonCategoryBackground(dc, category, rect);
    category->SetParentWnd(bar);
}

void CKTVisualManager::DrawRibbonCategoryScroll(CDC* dc, CKTRibbonCategoryScroll* scroll)
{
    if (dc == nullptr || scroll == nullptr) return;
    CRect rect = scroll->GetRect();
    rect.bottom--;
    ::FillRect(dc->GetSafeHdc(), &rect, static_cast<HBRUSH>(globalData.brBarFace.GetSafeHandle()));
    // Lightening changes pixels already on the DC, so it has to follow the fill and come before
    // the glyph and frame.
    if (scroll->IsHighlighted()) CKTDrawManager(*dc).LightenRectPixels(rect, kLightenPercent);
    const bool vertical = scroll->IsVertical() != FALSE;
    // Two choices in one: the scroll's direction first, then its orientation, giving four
    // different glyphs.
    const int glyph = scroll->IsLeftScroll() ? (vertical ? 24 : 17) : (vertical ? 13 : 14);
    CMenuGlyphs::DrawCentered(dc, glyph, rect, CMenuGlyphs::kBlack);
    dc->Draw3dRect(rect, globalData.clrBarShadow, globalData.clrBarShadow);
}

void CKTVisualManager::DrawRibbonCategoryMoreButton(CDC* dc, CKTRibbonButton* button)
{
    if (dc == nullptr || button == nullptr) return;
    // The fill returns the text colour that suits it, and the dots are drawn in that colour. The
    // border goes last so that neither covers it.
    const COLORREF text = FillRibbonButton(dc, button);
    DrawRibbonGlyph(*this, dc, kRibbonGlyphDots, button->GetRect(), text);
    DrawRibbonButtonBorder(dc, button);
}

// Draws the tab's shape only and returns the colour for its text. The result is clrBarText except
// for an active or hot tab in high contrast, which is filled with the highlight brush and needs
// the matching text colour.
COLORREF CKTVisualManager::DrawRibbonTab(CDC* dc, CKTRibbonTab* tab, BOOL isActive)
{
    if (dc == nullptr || tab == nullptr) return globalData.clrBarText;
    CKTRibbonCategory* category = tab->GetCategory();
    const COLORREF context = category != nullptr ? GetRibbonContextCategoryColor(category->GetContextColor()) : kNoColor;
    const CKTRibbonBar* bar = category != nullptr ? category->GetParentRibbonBar() : nullptr;
    // A tab without a category, or whose category knows no bar, falls back to its own parent
    // window. If that is no ribbon bar either, the tab counts as not minimized and gets no
    // separator.
    if (bar == nullptr) bar = dynamic_cast<const CKTRibbonBar*>(tab->GetParentWnd());
    const bool minimized = bar != nullptr && bar->IsMinimized();
    const bool categoryDropped = category != nullptr && category->IsDroppedDown();
    // While the ribbon is minimized no page is visible, so the active tab is drawn as active only
    // when its category is dropped down.
    const bool active = isActive && (!minimized || categoryDropped);
    const bool focusedMinimized = tab->IsFocused() && minimized;
    // Keyboard focus counts as hot only on a minimized ribbon, and a dropped-down tab is not drawn
    // hot at all.
    const bool hot = (tab->IsHighlighted() || focusedMinimized) && !tab->IsDroppedDown();
    CRect rect = tab->GetRect();

    if (IsHighContrast()) {
        COLORREF text = globalData.clrBarText;
        if (active || hot) {
            ::FillRect(dc->GetSafeHdc(), &rect, static_cast<HBRUSH>(globalData.brHilite.GetSafeHandle()));
            text = globalData.clrTextHilite;
        }
        // High contrast marks a context tab with a two-pixel frame whether or not it is active,
        // and does so regardless of m_nRibbonTabOption2.
        if (context != kNoColor) Frame(dc, rect, context, 2);
        return text;
    }

    rect.top += 3;
    const int strength = bar != nullptr ? bar->GetTabSeparatorStrength() : 0;
    if (strength > 0) {
        // Half the strength is taken off the face colour, but never below 10 percent: a strength
        // of 40 gives 80 percent, one of 180 gives 10, and anything above stays at 10.
        const int percent = strength / 2 > 90 ? 10 : 100 - strength / 2;
        Line(dc, rect.right - 1, rect.top, rect.right - 1, rect.bottom - 2,
             CKTDrawManager::ScaleColorPercent(globalData.clrBarFace, percent));
    }
    // A tab that is neither active nor hot gets the separator and nothing else, leaving the
    // background behind it visible.
    if (!active && !hot) return globalData.clrBarText;

    // The outline's right foot stands one pixel left of the separator column at right - 1, so the
    // two do not overlap.
    const int e = rect.right - 2;
    const bool rounded = m_nRibbonTabOption1 == 0 && !OnGlass();
    // Decides both the fill and the pen, so a context tab's colour and its thicker border are
    // switched on and off together.
    const bool contextPen = m_nRibbonTabOption2 == 0 && context != kNoColor;
    if (active) {
        // Later choices win: focus beats the context colour, which beats the hot or normal fill. A
        // focused context tab therefore shows clrBarHilite inside and keeps the context colour in
        // its border.
        COLORREF fill = hot ? globalData.clrWindow : globalData.clrBarFace;
        if (tab->IsFocused()) fill = globalData.clrBarHilite;
        else if (contextPen) fill = context;
        const CRect inside(rect.left + 1, rect.top, e, rect.bottom);
        if (rounded) {
            const POINT outline[] = {{rect.left, rect.bottom}, {rect.left + 1, rect.bottom - 1},
                                     {rect.left + 1, rect.top + 2}, {rect.left + 3, rect.top},
                                     {e - 3, rect.top}, {e - 1, rect.top + 2},
                                     {e - 1, rect.bottom - 1}, {e, rect.bottom}};
            HRGN region = ::CreatePolygonRgn(outline, 8, WINDING);
            {
                // The inner block ends the clip before the outline is drawn. A region leaves out
                // its right and bottom edge pixels, so a polyline drawn under this clip would lose
                // part of its border.
                RegionClip clip(dc, region);
                dc->FillSolidRect(rect, fill);
            }
            ::DeleteObject(region);
        } else if (OnGlass()) {
            CKTDrawManager(*dc).PaintFrameRect(inside, fill, fill);
        } else {
            dc->FillSolidRect(inside, fill);
        }
    }
    CPen pen;
    // From here on hot tabs that are not active are handled too: they get this outline without any
    // fill.
    pen.CreatePen(PS_SOLID, contextPen ? 2 : 1, contextPen ? context : globalData.clrBarShadow);
    CPen* oldPen = dc->SelectObject(&pen);
    if (rounded) {
        // The same eight points as the clip polygon above. Change both together, or the fill and
        // the border will no longer meet.
        const POINT outline[] = {{rect.left, rect.bottom}, {rect.left + 1, rect.bottom - 1},
                                 {rect.left + 1, rect.top + 2}, {rect.left + 3, rect.top},
                                 {e - 3, rect.top}, {e - 1, rect.top + 2},
                                 {e - 1, rect.bottom - 1}, {e, rect.bottom}};
        dc->Polyline(outline, 8);
    } else {
        // The square outline runs one pixel above rect.top, so its top edge sits just outside the
        // fill instead of on it.
        const POINT outline[] = {{rect.left, rect.bottom}, {rect.left, rect.top - 1}, {e, rect.top - 1}, {e, rect.bottom}};
        dc->Polyline(outline, 4);
    }
    // The pen has to leave the DC before it is destroyed at the end of the method, since GDI does
    // not delete an object that is still selected.
    dc->SelectObject(oldPen);
    return globalData.clrBarText;
}

// The text colour is returned even without a DC, so a caller can ask for it without painting.
COLORREF CKTVisualManager::FillRibbonBackstageArea(CDC* dc, CRect rect)
{
    if (dc != nullptr) ::FillRect(dc->GetSafeHdc(), &rect, static_cast<HBRUSH>(globalData.brBarFace.GetSafeHandle()));
    return GetRibbonBackstageTextColor();
}

// The rectangle is also a result. In menu mode it is replaced by the panel's menu frame; otherwise
// it comes back moved one pixel up and left, where the shadow frame was drawn.
COLORREF CKTVisualManager::DrawRibbonPanel(CDC* dc, CKTRibbonPanel* panel, CRect& rect)
{
    if (dc == nullptr || panel == nullptr) return globalData.clrBarText;
    if (panel->IsMenuMode()) {
        rect = panel->GetMenuModeFrameRect();
        return FillRibbonBackstageArea(dc, rect);
    }
    COLORREF text = globalData.clrBarText;
    const CKTRibbonButton* defaultButton = reinterpret_cast<const CKTRibbonButton*>(panel->GetDefaultButton());
    // A collapsed panel is shown through its default button, so that button's focus highlights the
    // whole panel and switches the text colour with it.
    if (panel->IsCollapsed() && defaultButton != nullptr && defaultButton->IsFocused()) {
        ::FillRect(dc->GetSafeHdc(), &rect, static_cast<HBRUSH>(globalData.brHilite.GetSafeHandle()));
        text = globalData.clrTextHilite;
    } else if (panel->IsHighlighted() && !IsHighContrast()) {
        CKTDrawManager(*dc).LightenRectPixels(rect, kLightenPercent);
    }
    // The light frame goes down first and the dark one on top, one pixel up and left. What remains
    // of the light frame shows along the inner top and left and the outer bottom and right, giving
    // an etched border.
    dc->Draw3dRect(rect, globalData.clrBarHilite, globalData.clrBarHilite);
    rect.OffsetRect(-1, -1);
    dc->Draw3dRect(rect, globalData.clrBarShadow, globalData.clrBarShadow);
    return text;
}

void CKTVisualManager::DrawRibbonPanelCaption(CDC* dc, CKTRibbonPanel* panel, CRect& rect)
{
    if (dc == nullptr || panel == nullptr) return;
    // Insets the caller's rectangle unevenly: 10 to 110 across becomes 11 to 107. The uneven trim
    // on the right and bottom leaves room for the panel's double frame.
    rect.left += 1;
    rect.top += 1;
    rect.right -= 3;
    rect.bottom -= 2;
    // High contrast skips the fill, so the name is drawn in the bar's text colour straight on the
    // panel background.
    const COLORREF text = IsHighContrast() ? globalData.clrBarText : FillRibbonPanelCaption(dc, panel, rect);
    CRect textRect = rect;
    const CKTRibbonButton* launch = panel->GetLaunchButton();
    // Only the text stops at the launch button; the fill above has already covered the full width,
    // so the button sits on the same caption colour.
    if (launch != nullptr && !launch->GetRect().IsRectEmpty()) textRect.right = launch->GetRect().left;
    Text(dc, panel->GetDisplayName(), textRect, text,
         DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

// Fill and text colour are picked by the same test so that they stay a readable pair. Without a DC
// the text colour is still returned, and a null panel counts as not highlighted.
COLORREF CKTVisualManager::FillRibbonPanelCaption(CDC* dc, CKTRibbonPanel* panel, CRect rect)
{
    const bool highlighted = panel != nullptr && panel->IsHighlighted();
    if (dc != nullptr)
        dc->FillSolidRect(rect, highlighted ? globalData.clrActiveCaption : globalData.clrInactiveCaption);
    return highlighted ? globalData.clrCaptionText : globalData.clrInactiveCaptionText;
}

void CKTVisualManager::DrawRibbonLaunchButton(CDC* dc, CKTRibbonButton* launch, CKTRibbonPanel* panel)
{
    if (dc == nullptr || launch == nullptr) return;
    FillRibbonButton(dc, launch);
    const bool highContrast = IsHighContrast();
    // Black stays in use for one case only: an enabled, highlighted button outside high contrast,
    // which sits on its own button fill.
    int variant = CMenuGlyphs::kBlack;
    if (launch->IsDisabled()) {
        variant = highContrast ? CMenuGlyphs::kLightGray : CMenuGlyphs::kGray;
    } else if (!launch->IsHighlighted() || highContrast) {
        const bool panelHot = panel != nullptr && panel->IsHighlighted();
        // Outside high contrast this repeats the colour pair FillRibbonPanelCaption returns,
        // because an idle launch button lies on the caption and its glyph should match the caption
        // text.
        const COLORREF text = highContrast ? (launch->IsHighlighted() ? globalData.clrTextHilite : globalData.clrBarText)
                                           : (panelHot ? globalData.clrCaptionText : globalData.clrInactiveCaptionText);
        variant = CMenuGlyphs::VariantForBackground(text, FALSE);
    }
    CMenuGlyphs::DrawCentered(dc, kGlyphLauncher, launch->GetRect(), variant);
    DrawRibbonButtonBorder(dc, launch);
}

void CKTVisualManager::DrawRibbonDefaultPanelButton(CDC* dc, CKTRibbonDefaultPanelButton* button)
{
    if (dc == nullptr || button == nullptr) return;
    // Only the list and image-only forms get a button fill and border. The large form draws just
    // its content, leaving the background already painted there.
    const bool framed = button->IsListMode() || button->IsImageOnly();
    if (framed) FillRibbonButton(dc, button);
    DrawRibbonDefaultPanelButtonContent(dc, button);
    if (framed) DrawRibbonButtonBorder(dc, button);
}

void CKTVisualManager::DrawRibbonDefaultPanelButtonContent(CDC* dc, CKTRibbonDefaultPanelButton* button)
{
    if (dc == nullptr || button == nullptr) return;
    const CRect rect = button->GetRect();
    const CKTRibbonPanel* panel = button->GetPanel();
    // The panel's name takes priority, and the button's own text is used when it has no panel.
    const CString name = panel != nullptr ? panel->GetDisplayName() : button->GetText();
    const CSize small = globalUtils.ScaleSizeForWindow(CSize(16, 16), KTPaintingWindow());
    if (button->IsImageOnly()) {
        button->DrawImage(dc, TRUE, rect);
        return;
    }
    if (button->IsListMode()) {
        // The icon column is as wide as the scaled small image. Unscaled, the image starts 3
        // pixels in, is 16 wide and is followed by a gap of 3, so the text begins at left + 22.
        const CRect image(rect.left + 3, rect.top, rect.left + 3 + small.cx, rect.bottom);
        button->DrawImage(dc, TRUE, image);
        CRect text = rect;
        text.left = image.right + 3;
        Text(dc, name, text, globalData.clrBarText, DT_VCENTER | DT_SINGLELINE);
        return;
    }
    const CSize large = globalUtils.ScaleSizeForWindow(CSize(32, 32), KTPaintingWindow());
    // The image area spans the button's full width and starts 10 pixels down; its height follows
    // the scaled large image, while the offset itself is not scaled.
    const CRect image(rect.left, rect.top + 10, rect.right, rect.top + 10 + large.cy);
    button->DrawImage(dc, FALSE, image);
    button->DrawBottomText(dc, FALSE);
}

void CKTVisualManager::DrawRibbonDefaultPanelButtonArrow(CDC* dc, CKTRibbonDefaultPanelButton*, CRect rect)
{
    if (dc == nullptr) return;
    // Takes a square as wide as the rectangle is high from its right end: for a rectangle 100 wide
    // and 20 high it covers 80 to 100 before the one-pixel inset.
    CRect square(rect.right - rect.Height(), rect.top, rect.right, rect.bottom);
    square.DeflateRect(1, 1);
    ::FillRect(dc->GetSafeHdc(), &square, static_cast<HBRUSH>(globalData.brBarFace.GetSafeHandle()));
    dc->Draw3dRect(square, globalData.clrBarShadow, globalData.clrBarShadow);
    // The white arrow goes one pixel lower and is drawn first, so the black one covers all but a
    // light lower edge.
    CRect shadow = square;
    shadow.OffsetRect(0, 1);
    CMenuGlyphs::DrawCentered(dc, kGlyphArrowDown, shadow, CMenuGlyphs::kWhite);
    CMenuGlyphs::DrawCentered(dc, kGlyphArrowDown, square, CMenuGlyphs::kBlack);
}

// Main panel buttons use the ordinary ribbon button fill, and the border method below does the
// same, so the two stay matched.
COLORREF CKTVisualManager::FillRibbonMainPanelButton(CDC* dc, CKTRibbonButton* button)
{
    return FillRibbonButton(dc, button);
}

void CKTVisualManager::DrawRibbonMainPanelButtonBorder(CDC* dc, CKTRibbonButton* button)
{
    DrawRibbonButtonBorder(dc, button);
}

// Draws the caption icon and the window title, and narrows the caller's rectangle as it goes: past
// the icon first, then down to the extent of the title.
void CKTVisualManager::DrawRibbonCaptionText(CDC* dc, CKTRibbonBar* bar, CRect& rect)
{
    if (dc == nullptr || bar == nullptr || bar->GetSafeHwnd() == nullptr) return;
    CWnd* frame = bar->GetParent();
    // A bar without a parent frame is treated as active.
    const BOOL active = frame != nullptr ? GetStoredFrameState(frame) : TRUE;
    // The title is centred when there is no visible quick access toolbar, and also when a caption
    // icon is shown and the bar does not ask for the caption font.
    bool centre = IsRibbonQATItemHidden(bar->GetQuickAccessToolbar()) != FALSE;
    if (bar->IsShowCaptionIcon() || bar->IsCaptionIconVisible()) {
        const CRect icon = bar->DrawCaptionIcon(dc, rect);
        // The left edge only moves right, so an icon drawn further left cannot widen the title's
        // area.
        if (!icon.IsRectEmpty()) rect.left = std::max(rect.left, icon.right + kCaptionIconGap);
        if (!bar->IsCaptionFontQuery()) centre = true;
    }
    // Tabs in the caption take the place of the title. The rectangle already excludes the icon at
    // this point.
    if (bar->HasCaptionMDITabs()) return;

    CFont* font = GetDialogFont();
    if (bar->IsCaptionFontQuery()) {
        // The system caption font is created on first use and kept in the manager, so later paints
        // reuse it while the pointer stays set.
        if (m_pCaptionFont == nullptr) {
            NONCLIENTMETRICS metrics{};
            metrics.cbSize = sizeof(metrics);
            ::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
            m_pCaptionFont = new CFont;
            m_pCaptionFont->CreateFontIndirect(&metrics.lfCaptionFont);
        }
        font = m_pCaptionFont;
    }
    const bool maximized = frame != nullptr && frame->GetSafeHwnd() != nullptr && frame->IsZoomed();
    CString title;
    if (frame != nullptr && frame->GetSafeHwnd() != nullptr) frame->GetWindowText(title);
    CFont* oldFont = font != nullptr ? dc->SelectObject(font) : nullptr;
    // Must be measured after the font is selected, or the centring and the right edge would be
    // based on another font.
    const CSize extent = dc->GetTextExtent(title);
    // Centres only a title that fits. In a rectangle from 100 to 500 a title 200 wide starts at
    // 300 - 100 = 200, and the next line sets the right edge to 400. A longer title keeps the full
    // area and ends in an ellipsis.
    if (centre && extent.cx < rect.Width()) rect.left = rect.CenterPoint().x - extent.cx / 2;
    rect.right = std::min<long>(rect.right, rect.left + extent.cx);
    UINT format = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
    if (frame != nullptr && frame->GetSafeHwnd() != nullptr && (frame->GetExStyle() & WS_EX_LAYOUTRTL) != 0)
        format |= DT_RIGHT | DT_RTLREADING;
    if (OnGlass()) {
        DrawTextWithGlow(dc, title, rect, format, kCaptionGlowSize,
                         globalData.GetCaptionTextColor(active, maximized, nullptr));
    } else {
        Text(dc, title, rect, GetRibbonCaptionTextColor(bar, active, maximized), format);
    }
    if (oldFont != nullptr) dc->SelectObject(oldFont);
}

// A missing toolbar counts as hidden, which lets DrawRibbonCaptionText pass the bar's pointer on
// without checking it.
BOOL CKTVisualManager::IsRibbonQATItemHidden(CKTBaseRibbonElement* element)
{
    return element == nullptr || !element->IsQATVisible();
}

COLORREF CKTVisualManager::GetRibbonCaptionTextColor(CKTRibbonBar* bar, BOOL active, BOOL maximized)
{
    // A bar that replaces the frame caption takes the window caption's text colour, which depends
    // on the active and maximized state. Any other bar, or none, uses the look's general caption
    // colour.
    if (bar != nullptr && bar->IsReplaceFrameCaption()) return globalData.GetCaptionTextColor(active, maximized, nullptr);
    return GetCaptionTextColor(bar);
}

COLORREF CKTVisualManager::GetRibbonButtonTextColor(BOOL disabled, CKTBaseRibbonElement*)
{
    // Disabled is tested first, so it wins in low colour and high contrast as well. kNoColor at
    // the end means this look has no special text colour for the button.
    if (disabled) return GetGrayTextColor();
    if (IsLowColor() || IsHighContrast()) return globalData.clrBtnText;
    return kNoColor;
}

void CKTVisualManager::DrawRibbonCaptionButton(CDC* dc, CKTRibbonCaptionButton* button)
{
    if (dc == nullptr || button == nullptr) return;
    const COLORREF text = FillRibbonButton(dc, button);
    const bool modern = globalData.bIsWindows10 != FALSE;
    // An id that is none of the four system commands keeps -1: the button still gets its fill and
    // border, but no glyph.
    int glyph = -1;
    switch (button->GetID()) {
    case SC_MINIMIZE: glyph = modern ? 51 : 3; break;
    case SC_MAXIMIZE: glyph = modern ? 49 : 6; break;
    case SC_CLOSE: glyph = modern ? 48 : 5; break;
    case SC_RESTORE: glyph = modern ? 50 : 4; break;
    default: break;
    }
    if (glyph != -1) {
        const bool alternate = button->IsAlternate() || IsHighContrast();
        // The text counts as light only when all three channels are at least 129. RGB(200, 200,
        // 100) is dark because of its blue, and kNoColor is treated as dark as well.
        const bool darkText = text == kNoColor || GetRValue(text) < 129 || GetGValue(text) < 129 || GetBValue(text) < 129;
        int variant = CMenuGlyphs::kGray;
        if (button->IsDisabled()) variant = CMenuGlyphs::kGray;
        else if (darkText) variant = button->IsHighlighted() ? CMenuGlyphs::kRecolored
                                     : alternate ? CMenuGlyphs::kBlack : CMenuGlyphs::kLightGray;
        else variant = alternate ? CMenuGlyphs::kWhite : CMenuGlyphs::kLightGray;
        CMenuGlyphs::DrawCentered(dc, glyph, button->GetRect(), variant);
    }
    DrawRibbonButtonBorder(dc, button);
}

void CKTVisualManager::DrawRibbonAutoHideButton(CDC* dc, CRect rect, BOOL highlighted, COLORREF fill, COLORREF frame)
{
    // Marks a colour the caller did not give. An explicit fill or frame wins over the highlight
    // colours, each on its own, and with neither given and no highlight nothing is drawn.
    constexpr COLORREF kNone = 0xFF000000u;
    if (dc == nullptr || rect.IsRectEmpty()) return;
    if (fill != kNone) dc->FillSolidRect(rect, fill);
    else if (highlighted) dc->FillSolidRect(rect, globalData.clrBarLight);
    if (frame != kNone) dc->Draw3dRect(rect, frame, frame);
    else if (highlighted) dc->Draw3dRect(rect, globalData.clrBarShadow, globalData.clrBarShadow);
}

void CKTVisualManager::DrawRibbonMainPanelFrame(CDC* dc, CKTRibbonMainPanel*, CRect& rect)
{
    if (dc == nullptr) return;
    dc->Draw3dRect(rect, globalData.clrBarShadow, globalData.clrBarShadow);
    // Grows the caller's rectangle by one pixel on each side, so the light frame surrounds the
    // dark one and the caller gets the outer bounds back.
    rect.InflateRect(1, 1);
    dc->Draw3dRect(rect, globalData.clrBarHilite, globalData.clrBarHilite);
}

void CKTVisualManager::FillRibbonMainPanelArea(CDC* dc, CKTRibbonMainPanel*, CRect rect)
{
    if (dc != nullptr) ::FillRect(dc->GetSafeHdc(), &rect, static_cast<HBRUSH>(globalData.brWindow.GetSafeHandle()));
}

void CKTVisualManager::FillRibbonMainPanelBackground(CDC* dc, CKTRibbonMainPanel*, CRect rect)
{
    if (dc == nullptr) return;
    ::FillRect(dc->GetSafeHdc(), &rect, static_cast<HBRUSH>(globalData.brBtnFace.GetSafeHandle()));
    // A strip two pixels wide holds just its two edges, so the sunken frame shows as a dark line
    // beside a light one along the left side.
    const CRect sunken(rect.left, rect.top, rect.left + 2, rect.bottom);
    dc->Draw3dRect(sunken, globalData.clrBtnShadow, globalData.clrBtnHilite);
}

// Indexes count from 1: 1 gives the first entry and 7 the last, while 0, negative values and 8 or
// more give kNoColor, which callers read as "no context". Low colour and high contrast use the
// pure colours instead of the soft ones.
COLORREF CKTVisualManager::GetRibbonContextCategoryColor(int index)
{
    static constexpr COLORREF kPlain[kContextColorCount] = {RGB(255, 0, 0),   RGB(255, 128, 0), RGB(255, 255, 0),
                                                            RGB(0, 255, 0),   RGB(0, 0, 255),   RGB(0, 0, 128),
                                                            RGB(255, 0, 255)};
    static constexpr COLORREF kSoft[kContextColorCount] = {RGB(255, 160, 160), RGB(239, 189, 55), RGB(253, 229, 27),
                                                           RGB(113, 190, 89),  RGB(128, 181, 196), RGB(114, 163, 224),
                                                           RGB(214, 178, 209)};
    if (index < 1 || index > kContextColorCount) return kNoColor;
    return IsLowColor() || IsHighContrast() ? kPlain[index - 1] : kSoft[index - 1];
}

COLORREF CKTVisualManager::DrawRibbonContextCaption(CDC* dc, CKTRibbonContextCaption* caption)
{
    if (dc == nullptr || caption == nullptr) return globalData.clrBarText;
    COLORREF color = GetRibbonContextCategoryColor(caption->GetColor());
    // A caption always needs some fill, so an index without a colour falls back to clrBarLight.
    if (color == kNoColor) color = globalData.clrBarLight;
    CRect rect = caption->GetRect();
    if (IsHighContrast()) {
        Frame(dc, rect, color, 2);
        return globalData.clrBarText;
    }
    // On glass the band goes through the draw manager and is one pixel shorter at the top and
    // bottom; elsewhere it is a plain fill of the whole rectangle.
    if (OnGlass()) {
        CRect band = rect;
        band.DeflateRect(0, 1);
        CKTDrawManager(*dc).PaintFrameRect(band, color, color);
    } else {
        dc->FillSolidRect(rect, color);
    }
    const int x = caption->GetRightTabX();
    // An x of zero or less skips both side lines.
    if (x > 0) {
        const CRect tabs = caption->GetTabsArea();
        // The side lines run down two thirds of the way from the caption's top to the bottom of
        // the tabs: with a top of 0 and tabs ending at 60 they stop at 40. Each is a one-pixel
        // gradient that ends in the bar's face colour, so it fades out.
        const int bottom = rect.top + (tabs.bottom - rect.top) * 2 / 3;
        CKTDrawManager draw(*dc);
        draw.PaintLinearGradient(CRect(rect.left, rect.top, rect.left + 1, bottom), globalData.clrBarShadow,
                                 globalData.clrBarFace, TRUE);
        draw.PaintLinearGradient(CRect(x - 1, rect.top, x, bottom), globalData.clrBarShadow, globalData.clrBarFace,
                                 TRUE);
    }
    return globalData.clrBarText;
}

void CKTVisualManager::DrawRibbonContextCaptionText(CDC* dc, CKTRibbonContextCaption*, const CString& text,
                                                    CRect rect, BOOL onGlass, BOOL frameActive)
{
    if (dc == nullptr) return;
    const CString label = Upper(text, IsRibbonTextUppercase());
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
    // Off glass the text is drawn with the DC's current colour and background mode, so the caller
    // has to set both beforehand.
    if (!onGlass) {
        dc->DrawText(label, &rect, format);
        return;
    }
    // An inactive frame, or Windows 7, 8 or 10, gets the glow and no colour of its own. The
    // remaining case, an active frame elsewhere, gets white text without a glow.
    if (!frameActive || globalData.bIsWindows7 || globalData.bIsWindows8 || globalData.bIsWindows10)
        DrawTextWithGlow(dc, label, rect, format, kCaptionGlowSize, kNoColor);
    else
        DrawTextWithGlow(dc, label, rect, format, 0, RGB(255, 255, 255));
}

// The common route for glass text in this look, used by the window title, context captions and
// DrawControlTextOnGlass. It changes the DC's text colour only for the length of the call.
void CKTVisualManager::DrawTextWithGlow(CDC* dc, const CString& text, CRect rect, UINT format, int glowSize,
                                        COLORREF color)
{
    if (dc == nullptr) return;
    // Black under composed text, which takes the colour from its options; the
    // plain text drawn when nothing composes needs the colour in the DC.
    const COLORREF oldColor = dc->SetTextColor(color != kNoColor ? color : RGB(0, 0, 0));
    // Passes the caller's colour on unchanged, so kNoColor still arrives as such; the black
    // substitute goes only into the DC.
    globalData.DrawTextOnGlass(hThemeButton, dc, 0, 0, text, rect, format, glowSize, color);
    dc->SetTextColor(oldColor);
}

void CKTVisualManager::DrawControlTextOnGlass(CDC* dc, const CString& text, CRect rect, UINT format, int glowSize,
                                              COLORREF color)
{
    DrawTextWithGlow(dc, text, rect, format, glowSize, color);
}

void CKTVisualManager::FillRibbonPanelMenuBackground(CDC* dc, CKTRibbonPanelMenuBar*, CRect rect)
{
    if (dc != nullptr) ::FillRect(dc->GetSafeHdc(), &rect, static_cast<HBRUSH>(globalData.brBarFace.GetSafeHandle()));
}

void CKTVisualManager::FillRibbonPanelMenuArea(CDC* dc, CKTRibbonPanelMenuBar*, CRect rect)
{
    if (dc != nullptr) ::FillRect(dc->GetSafeHdc(), &rect, static_cast<HBRUSH>(globalData.brWindow.GetSafeHandle()));
}

// Panel menus use the same border as ordinary menus, so a look that changes GetMenuBorderSize
// changes both.
int CKTVisualManager::GetRibbonPanelMenuBorderSize() { return GetMenuBorderSize(); }

void CKTVisualManager::DrawRibbonKeyTip(CDC* dc, CKTBaseRibbonElement* element, CRect rect, const CString& text)
{
    if (dc == nullptr) return;
    // The system tooltip colours are the starting values, so all three are set when no tooltip
    // theme is open or theme colours cannot be queried.
    COLORREF textColor = ::GetSysColor(COLOR_INFOTEXT);
    COLORREF frameColor = textColor;
    COLORREF disabledColor = globalData.clrBtnShadow;
    if (hThemeToolTip != nullptr && pfnDrawThemeBackground != nullptr) {
        CRect back = rect;
        // The themed background reaches two pixels beyond the key tip on each side, while the text
        // and the final frame keep to the original rectangle.
        back.InflateRect(2, 2);
        DrawPart(this, hThemeToolTip, dc, kTooltipStandardPart, 0, back);
        if (pfnGetThemeColor != nullptr) {
            pfnGetThemeColor(hThemeToolTip, kTooltipStandardPart, 0, kRibbonTmtTextColor, &textColor);
            pfnGetThemeColor(hThemeToolTip, kTooltipStandardPart, 0, kTmtTextShadowColor, &disabledColor);
            pfnGetThemeColor(hThemeToolTip, kTooltipStandardPart, 0, kTmtEdgeLightColor, &frameColor);
        }
    } else {
        ::FillRect(dc->GetSafeHdc(), &rect, ::GetSysColorBrush(COLOR_INFOBK));
    }
    CString label = text;
    // Key tips are shown in capitals regardless of IsRibbonTextUppercase.
    label.MakeUpper();
    const bool disabled = element != nullptr && element->IsDisabled();
    Text(dc, label, rect, disabled ? disabledColor : textColor, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // Drawn last, so neither the background nor the text can cover the frame.
    dc->Draw3dRect(rect, frameColor, frameColor);
}

void CKTVisualManager::DrawRibbonMinimizeButton(CDC* dc, CKTRibbonMinimizeButton* button, BOOL minimized)
{
    if (dc == nullptr || button == nullptr) return;
    // An expanded ribbon shows the upward chevron. A minimized one shows the pin, or the downward
    // chevron when the button is in its second mode.
    const int glyph = minimized ? (button->IsSecondMode() ? kGlyphChevronDown : kGlyphPin) : kGlyphChevronUp;
    const int variant = button->IsDisabled() ? CMenuGlyphs::kLightGray : CMenuGlyphs::kBlack;
    CMenuGlyphs::DrawCentered(dc, glyph, button->GetRect(), variant);
}

CSize CKTVisualManager::GetRibbonMinimizeButtonImageSize() { return CMenuGlyphs::GlyphSize(); }

void CKTVisualManager::DrawRibbonQATSeparator(CDC* dc, CRect rect)
{
    if (dc != nullptr) CKTDrawManager(*dc).PaintFrameRect(rect, globalData.clrBarShadow, globalData.clrBarShadow);
}

// Matches DrawRibbonQATSeparator, which fills whatever rectangle it is given in a single colour.
int CKTVisualManager::GetRibbonQATSeparatorHeight() { return 1; }

// This answer, the zero width and the empty drawing method below belong together: a look that
// wants group separators has to override all three.
BOOL CKTVisualManager::HasRibbonButtonsGroupSeparators() { return FALSE; }

int CKTVisualManager::GetRibbonButtonsGroupSeparatorWidth() { return 0; }

void CKTVisualManager::DrawRibbonButtonsGroupSeparator(CDC*, CRect) {}

BOOL CKTVisualManager::IsRibbonBackstageTextLight() { return FALSE; }

COLORREF CKTVisualManager::GetLinkAccentColor() { return globalData.clrHotLight; }

// Takes the application button's colour as a COLORREF, or -1 for the default colours. It only
// stores the value; DrawRibbonMainButtonBackground reads it at the next paint.
void CKTVisualManager::SetRibbonOption(int option) { m_nRibbonMainButtonOption = option; }
