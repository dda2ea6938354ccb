// The skinned look's top of the ribbon: the caption with the quick access
// toolbar's backdrop, icon and title, the application button, the caption
// buttons, the category tabs and their separators, the category background
// and its scroll buttons, the context captions and the ribbon metrics.
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonCaptionButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonCategoryScroll.h"
#include "toolkit/ribbon/KTRibbonContextCaption.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPanelMenuBar.h"
#include "toolkit/ribbon/KTRibbonQuickAccessToolbar.h"
#include "toolkit/ribbon/KTRibbonTab.h"
#include "toolkit/themes/KTCaptionTitle.h"
#include "toolkit/themes/KTVisualManager2007.h"

namespace {

// Starting glow size for title text, passed by address to GetCaptionTextColor in
// DrawRibbonCaptionText so that call can replace it.
constexpr int kRibbonCaptionGlow = 10;
// Space kept between the caption icon and the title: an icon ending at 30 lets the text begin no
// further left than 34.
constexpr int kRibbonCaptionIconGap = 4;
constexpr UINT kMainButtonTextFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
// Bits tested in the frame's window style. Both are handed to KTSplitCaptionText, and the prefix
// bit also goes to DrawCaptionText, so splitting and drawing agree on the order of title and
// document.
constexpr DWORD kStyleAddToTitle = 0x8000, kStylePrefixTitle = 0x4000;

// Whether the window's DPI scale is not 1.0 while the process is not aware
// of each monitor's DPI: skins then stretch to the scaled rectangles.
bool IsWindowScaleUnaware(HWND window)
{
    // Both halves are needed: a window at scale 1.5 gives true only in a process that is not aware
    // of each monitor. At scale 1.0 the answer is false either way.
    return globalData.GetDpiScale(window) != 1.0 && !globalData.IsPerMonitorDpiAware();
}

}  // namespace

// An element placed directly on the ribbon has the bar as its parent window; for one in another
// window the cast yields null and the owner is asked instead. The result can still be null, so
// callers test it before use.
CKTRibbonBar* CKTVisualManager2007::RibbonBarOf(const CKTBaseRibbonElement* element)
{
    if (element == nullptr) return nullptr;
    if (auto* bar = dynamic_cast<CKTRibbonBar*>(element->GetParentWnd())) return bar;
    return element->GetOwnerRibbonBar();
}

// ---- metrics ----

COLORREF CKTVisualManager2007::GetRibbonCaptionTextColor(CKTRibbonBar* bar, BOOL active, BOOL maximized)
{
    // The skinned branch ignores maximized and chooses by the active state alone.
    if (!CanDrawSkins()) return CKTVisualManager2003::GetRibbonCaptionTextColor(bar, active, maximized);
    return GetCaptionPartColor(active, TRUE);
}

CSize CKTVisualManager2007::GetRibbonMainButtonOffset(CWnd* ribbon)
{
    if (!CanDrawSkins()) return CKTVisualManager2003::GetRibbonMainButtonOffset(ribbon);
    // The two pixels apply only when this manager uses composition and the system has it switched
    // on; either one alone gives no offset.
    return IsDwmCompositionUsed() && globalData.IsDwmCompositionEnabled() ? CSize(0, 2) : CSize(0, 0);
}

// The style can turn centring off but not on: the base manager has to agree first, and
// m_bCaptionTextCenter is then a second condition.
BOOL CKTVisualManager2007::IsRibbonCaptionTextCentered(CKTRibbonBar* bar)
{
    const BOOL barCentres = CKTVisualManager2003::IsRibbonCaptionTextCentered(bar);
    if (!CanDrawSkins()) return barCentres;
    return barCentres && m_bCaptionTextCenter;
}

// Depends on the style type alone, whether or not skins can be drawn.
int CKTVisualManager2007::GetRibbonQATExtraWidth() { return m_nStyleType == 10 ? 0 : 13; }

// The same value widens the backdrop in DrawRibbonCaptionBackdrop, so the space reserved beside
// the toolbar and the skin drawn there stay in step. Without a valid skin nothing extends past the
// toolbar and the margin is 0.
int CKTVisualManager2007::GetRibbonCaptionQATRightMargin()
{
    if (!CanDrawSkins() || !m_ctrlRibbonCaptionQA.IsValid()) return 0;
    return m_ctrlRibbonCaptionQA.GetParams().m_rectSides.right;
}

CSize CKTVisualManager2007::GetRibbonCategoryMargins() { return CSize(4, 4); }

// ---- caption ----

COLORREF CKTVisualManager2007::DrawRibbonCaptionBorder(CDC* dc, CKTRibbonBar* bar, CRect rect)
{
    if (!CanDrawSkins()) return CKTVisualManager2003::DrawRibbonCaptionBorder(dc, bar, rect);
    // Nothing is painted here when skinned; the caller just receives the ordinary tab text colour.
    return m_clrRibbonCategoryTextNormal;
}

void CKTVisualManager2007::DrawRibbonCaptionButton(CDC* dc, CKTRibbonCaptionButton* button)
{
    if (!CanDrawSkins() || button == nullptr) {
        CKTVisualManager2003::DrawRibbonCaptionButton(dc, button);
        return;
    }
    const bool hot = button->IsHighlighted() || button->IsFocused();
    // States are 0 for normal, 1 for pressed and 2 for hot, which is not the order used for the
    // application button. A button that is pressed but neither highlighted nor focused gets state
    // 0.
    const int state = hot ? (button->IsPressed() ? 1 : 2) : 0;
    const BOOL onRibbon = dynamic_cast<CKTRibbonBar*>(button->GetParentWnd()) != nullptr;
    DrawCaptionSysButton(dc, button->GetRect(), button->GetID(), state, FALSE, button->IsFrameActive(), onRibbon,
                         TRUE);
}

// Requires the toolbar to sit in the caption of a large enough bar and to have a positive width. A
// toolbar with a single element gets no backdrop, except in style type 10, where the count does
// not matter.
BOOL CKTVisualManager2007::IsRibbonCaptionBackdropShown(CKTRibbonBar* bar) const
{
    if (bar == nullptr || bar->IsTooSmall() || !bar->IsQuickAccessToolbarInCaption()) return FALSE;
    const CKTRibbonQuickAccessToolbar* toolbar = bar->GetQuickAccessToolbar();
    const CRect qat = toolbar->GetRect();
    return qat.left < qat.right && (toolbar->GetCount() > 1 || m_nStyleType == 10);
}

// Image 0 is the active frame and 1 the inactive one. From style type 20 on the skin paints the
// whole caption; below that it supplies only the edges, and a gradient fills the middle.
void CKTVisualManager2007::DrawRibbonCaptionBackground(CDC* dc, const CRect& rect, BOOL active)
{
    const UINT image = active ? 0 : 1;
    if (m_nStyleType >= 20) {
        m_ctrlMainBorderCaption.Draw(dc, rect, image);
        return;
    }
    const CRect& sides = m_ctrlMainBorderCaption.GetParams().m_rectSides;
    const CRect inner(rect.left + sides.left, rect.top + sides.top, rect.right - sides.right, rect.bottom - sides.bottom);
    const COLORREF start = active ? m_clrCaptionActiveStart : m_clrCaptionInactiveStart;
    const COLORREF finish = active ? m_clrCaptionActiveFinish : m_clrCaptionInactiveFinish;
    // The gradient goes only inside the skin's side widths, and the frame is drawn after it to
    // complete the edges. With sides of 8 left and right, a caption from 0 to 800 is filled from 8
    // to 792.
    CKTDrawManager(*dc).PaintTwoPartGradient(inner, start, finish, start, finish, TRUE, 50);
    m_ctrlMainBorderCaption.DrawFrame(dc, rect, image);
}

void CKTVisualManager2007::DrawRibbonCaptionBackdrop(CDC* dc, CKTRibbonBar* bar, const CRect& text, BOOL active,
                                                     BOOL onGlass)
{
    // Chosen once so that the corner size, image height and drawing below all refer to the same
    // skin.
    CKTControlRenderer& skin = onGlass ? m_ctrlRibbonCaptionQAGlass : m_ctrlRibbonCaptionQA;
    if (!skin.IsValid()) return;
    const CRect qat = bar->GetQuickAccessToolbar()->GetRect();
    CRect rect(qat.left, qat.top - 1, qat.right + 1, qat.bottom + 1);
    // The scenic look has two upright separators instead of the skin: one left of the toolbar and
    // one left of the text area. Each is two pixels wide, so a toolbar starting at 50 has its line
    // from 47 to 49. The validity test above applies here as well.
    if (bar->IsScenicLook()) {
        DrawSeparatorPens(dc, CRect(qat.left - 3, qat.top + 4, qat.left - 1, qat.bottom - 6), m_penSeparatorDark,
                          m_penBarHilite, FALSE);
        DrawSeparatorPens(dc, CRect(text.left - 6, qat.top + 4, text.left - 4, qat.bottom - 6), m_penSeparatorDark,
                          m_penBarHilite, FALSE);
        return;
    }
    // Moves the skin's left corner outside the toolbar, apart from a two-pixel overlap: with a
    // corner of 10 and a toolbar starting at 100 the backdrop begins at 92.
    rect.left = qat.left - skin.GetParams().m_rectCorners.left + 2;
    rect.right += GetRibbonCaptionQATRightMargin();
    const int imageHeight = skin.GetParams().m_rectImage.Height();
    // A toolbar lower than the image gets a taller backdrop that grows upwards, keeping the bottom
    // edge in place. The image is thus not squeezed in height.
    if (rect.Height() < imageHeight) rect.top = rect.bottom - imageHeight;
    // On glass the backdrop ends half a frame width earlier and starts one pixel further right.
    // Its top moves down by 1 at scale 1.0 and up by 2 at any other scale.
    if (onGlass) {
        rect.right -= ::GetSystemMetrics(SM_CXFRAME) / 2;
        rect.top += globalData.GetDpiScale(bar->GetSafeHwnd()) == 1.0 ? 1 : -2;
        rect.left += 1;
    }
    skin.Draw(dc, rect, active ? 0 : 1);
}

// Paints the caption from back to front: background, toolbar backdrop, icon, then title. The
// rectangle is passed by reference, and its left edge may be moved past the icon, so the caller
// sees the area that remained for the text.
void CKTVisualManager2007::DrawRibbonCaptionText(CDC* dc, CKTRibbonBar* bar, CRect& rect)
{
    if (!CanDrawSkins() || dc == nullptr || bar == nullptr || bar->GetSafeHwnd() == nullptr) {
        CKTVisualManager2003::DrawRibbonCaptionText(dc, bar, rect);
        return;
    }
    CWnd* frame = bar->GetTopLevelParent();
    if (frame == nullptr) frame = bar->GetParent();
    const DWORD style = frame != nullptr ? frame->GetStyle() : 0;
    const BOOL rightToLeft = frame != nullptr && (frame->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    // Without a frame there is no stored state to ask for, and the caption is drawn as active.
    const BOOL active = frame != nullptr ? GetStoredFrameState(frame) : TRUE;
    const BOOL onGlass = bar->IsTransparentCaption();

    int border = GetWindowBorderSize(frame);
    // If the frame yields no border size, the main window's is used, and a negative result is then
    // raised to 0.
    if (border <= 0) border = GetWindowBorderSize(AfxGetMainWnd());
    border = std::max(border, 0);
    CRect caption = bar->GetCaptionRect();
    // The background also covers the frame border on the left, top and right, but not below, where
    // the caption meets the rest of the bar. A border of 8 turns (0, 0, 800, 30) into (-8, -8,
    // 808, 30).
    caption.InflateRect(border, border, border, 0);

    const CRect qat = bar->GetQuickAccessToolbar()->GetRect();
    // A toolbar rectangle whose left lies beyond its right has no usable width, so the text area
    // starts just after its left edge instead.
    if (qat.left > qat.right) rect.left = qat.left + 1;
    const BOOL backdrop = IsRibbonCaptionBackdropShown(bar);
    // A transparent caption is left unpainted so that the system's glass shows through; the
    // backdrop that follows is drawn in either case.
    if (!onGlass) DrawRibbonCaptionBackground(dc, caption, active);
    if (backdrop) DrawRibbonCaptionBackdrop(dc, bar, rect, active, onGlass);

    if ((bar->IsTooSmall() && !backdrop) || bar->IsShowCaptionIcon() || bar->IsCaptionIconVisible()) {
        const CRect icon = bar->DrawCaptionIcon(dc, rect);
        // Taking the larger value means the icon can push the text to the right but cannot pull it
        // back over the toolbar.
        if (!icon.IsRectEmpty()) rect.left = std::max(rect.left, icon.right + kRibbonCaptionIconGap);
    }
    // Tabs in the caption take the place of the title, so only the text is skipped; the
    // background, backdrop and icon are already drawn.
    if (bar->HasCaptionMDITabs()) return;

    CString text;
    if (frame != nullptr) frame->GetWindowText(text);
    CString appTitle;
    // Stays empty when the parent is not a CFrameWnd, and the split then has only the window text
    // to work from.
    if (auto* frameWnd = dynamic_cast<CFrameWnd*>(frame)) appTitle = frameWnd->GetTitle();
    const BOOL prefix = (style & kStylePrefixTitle) != 0;
    const KTCaptionParts parts = KTSplitCaptionText(text, appTitle, (style & kStyleAddToTitle) != 0, prefix);

    CFont* oldFont = dc->SelectObject(GetRibbonCaptionFont());
    int glowSize = kRibbonCaptionGlow;
    // Called for the glow size alone; the returned colour is not used. The variable has to be
    // initialised first because it goes in by address.
    globalData.GetCaptionTextColor(active, frame != nullptr && frame->IsZoomed(), &glowSize);
    const BOOL centre = IsRibbonCaptionTextCentered(bar) && !bar->IsScenicLook();
    DrawCaptionText(dc, rect, parts.title, parts.document, prefix, active, rightToLeft, centre, onGlass, glowSize, 0);
    dc->SelectObject(oldFont);
}

// ---- application button ----

void CKTVisualManager2007::DrawRibbonMainButtonBackground(CDC* dc, CKTRibbonButton* button)
{
    if (!CanDrawSkins() || dc == nullptr || button == nullptr) {
        CKTVisualManager2003::DrawRibbonMainButtonBackground(dc, button);
        return;
    }
    const bool hot = button->IsHighlighted() || button->IsFocused();
    // Image 0 is normal, 1 is hot and 2 is pressed. An open menu shows 2 whatever the other states
    // are, while a pressed button that is no longer highlighted or focused goes back to 0.
    UINT image = hot ? 1 : 0;
    if (button->IsDroppedDown()) image = 2;
    else if (button->IsPressed()) image = hot ? 2 : 0;
    const CKTRibbonBar* bar = RibbonBarOf(button);
    // The scenic look borrows a button group skin and fills the exact rectangle, so the offset and
    // the size check below do not apply to it.
    if (bar != nullptr && bar->IsScenicLook()) {
        m_ctrlRibbonBtnGroupS.Draw(dc, button->GetRect(), image);
        return;
    }
    CRect rect = button->GetRect();
    rect.OffsetRect(1, -1);
    const CSize skin = m_ctrlRibbonBtnMain.GetParams().m_rectImage.Size();
    const HWND window = bar != nullptr ? bar->GetSafeHwnd() : KTPaintingWindow();
    // Stretches when the button is smaller than the image in either direction, or when the window
    // is scaled and the skin was not enlarged beforehand. Otherwise the image is centred at its
    // own size: a 42 by 42 image is centred in a 48 by 48 button but stretched into one 38 wide.
    const bool stretch = rect.Width() < skin.cx || rect.Height() < skin.cy ||
                         (IsWindowScaleUnaware(window) && !m_ctrlRibbonBtnMain.IsScaled());
    const int alignment = stretch ? CKTToolBarImages::kStretch : CKTToolBarImages::kCentre;
    m_ctrlRibbonBtnMain.FillInterior(dc, rect, alignment, alignment, image);
}

void CKTVisualManager2007::DrawRibbonMainButton(CDC* dc, CKTRibbonButton* button, CRect rect, const CString& text)
{
    if (!CanDrawSkins() || dc == nullptr || button == nullptr) {
        CKTVisualManager2003::DrawRibbonMainButton(dc, button, rect, text);
        return;
    }
    // The application button has no text colours of its own and uses those of the category tabs.
    const COLORREF color = button->IsDisabled() ? m_clrRibbonCategoryTextDisabled : m_clrRibbonCategoryTextActive;
    button->DrawElementText(dc, text, rect, kMainButtonTextFormat, color);
}

// ---- tabs ----

COLORREF CKTVisualManager2007::DrawRibbonTab(CDC* dc, CKTRibbonTab* tab, BOOL isActive)
{
    if (!CanDrawSkins() || dc == nullptr || tab == nullptr) return CKTVisualManager2003::DrawRibbonTab(dc, tab, isActive);
    CKTRibbonCategory* category = tab->GetCategory();
    CKTRibbonBar* bar = category != nullptr ? category->GetParentRibbonBar() : nullptr;
    // A tab without a category, or whose category has no bar, can still find one through its
    // parent window.
    if (bar == nullptr) bar = RibbonBarOf(tab);
    const bool minimized = bar != nullptr && bar->IsMinimized();
    // On a minimized ribbon the current tab looks inactive, since its category is not on view,
    // unless that category is dropped down.
    const bool active = (isActive && !minimized) || (category != nullptr && category->IsDroppedDown());
    // Keyboard focus makes a tab look hot only on a minimized ribbon. A tab whose category is
    // dropped down does not look hot, even under the pointer.
    const bool hot = (tab->IsHighlighted() || (tab->IsFocused() && minimized)) && !tab->IsDroppedDown();
    const int image = RibbonTabImage(active, hot, tab->IsPressed());

    CRect rect = tab->GetRect();
    rect.bottom++;
    const int strength = bar != nullptr ? bar->GetTabSeparatorStrength() : 0;
    const bool separator = m_nStyleType >= 20 && m_ctrlRibbonCategoryTabSep.IsValid() && strength > 0;
    if (separator) rect.left++;

    CKTControlRenderer* skin = &m_ctrlRibbonCategoryTab;
    COLORREF normal = m_clrRibbonCategoryTextNormal, highlighted = m_clrRibbonCategoryTextHighlighted;
    COLORREF activeText = m_clrRibbonCategoryTextActive;
    const int context = category != nullptr ? category->GetContextColor() : 0;
    // Focused tabs take record 1 whatever their colour, and so does a context tab showing image 4.
    // An ordinary tab with image 4 but no focus does not enter this branch and keeps the normal
    // tab skin.
    if (context != 0 || tab->IsFocused()) {
        ContextCategoryStyle& record =
            tab->IsFocused() || image == 4 ? m_ctrlRibbonContextCategory[1] : GetContextCategoryStyle(context);
        skin = &record.m_ctrlTab;
        normal = record.m_clrText;
        highlighted = record.m_clrTextHighlighted;
        activeText = record.m_clrTextActive;
    }
    skin->Draw(dc, rect, image);
    if (separator) {
        // Drawn after the tab, in the last column of its original rectangle, so that the tab's
        // skin does not cover it.
        const CRect& tabRect = tab->GetRect();
        // Strength is a percentage turned into opacity: 50 gives 127 and 100 gives 255. Larger
        // values are held at 255, since a BYTE would wrap round.
        const BYTE alpha = static_cast<BYTE>(std::min(255, strength * 255 / 100));
        m_ctrlRibbonCategoryTabSep.Draw(dc, CRect(tabRect.right - 1, tabRect.top + 1, tabRect.right, tabRect.bottom - 1),
                                        0, alpha);
    }
    // Without a colour for active text the highlighted one marks the active tab, and an inactive
    // tab keeps its normal text even when hot.
    if (activeText == kNoColor) return active ? highlighted : normal;
    return active ? activeText : hot ? highlighted : normal;
}

// Images 0, 1 and 2 are the inactive tab at rest, hot and pressed; 3 is active and 4 is active and
// hot. Pressing an active tab shows 3 again. DrawRibbonTab also relies on 4 when choosing the
// colour record.
int CKTVisualManager2007::RibbonTabImage(bool active, bool hot, bool pressed)
{
    if (active) return hot && !pressed ? 4 : 3;
    return hot ? (pressed ? 2 : 1) : 0;
}

// ---- category background and scroll buttons ----

void CKTVisualManager2007::DrawCachedBackground(CDC* dc, CKTControlRenderer& skin, CKTBitmapCache* cache,
                                                const CRect& rect, UINT image)
{
    if (!skin.IsValid() || rect.IsRectEmpty()) return;
    const CKTControlRendererParams& params = skin.GetParams();
    if (cache != nullptr) {
        // The key uses the image's width rather than the rectangle's, so widening the window
        // reuses the bitmap and only a new height adds an entry. For an image 100 wide and a band
        // of 800 by 90 the key is (100, 90).
        const CSize key(params.m_rectImage.Width(), rect.Height());
        int index = cache->FindSize(key);
        if (index == -1) index = cache->CacheHeight(rect.Height(), skin);
        if (const CKTBitmapCache::CBitmapCacheItem* item = cache->GetItem(index)) {
            // Widths of the two ends that surround the stretchable middle: with an image 100 wide
            // and an inner area from 5 to 95, both are 5.
            const CSize ends(params.m_rectInter.left, params.m_rectImage.Width() - params.m_rectInter.right);
            item->Draw3Parts(dc, rect, ends, image);
            return;
        }
    }
    // Reached without a cache or when the cache has no entry to offer, so a failed caching costs
    // speed but still draws the skin.
    skin.Draw(dc, rect, image);
}

void CKTVisualManager2007::DrawCachedButton(CDC* dc, CKTControlRenderer& skin, CKTBitmapCache* cache,
                                            const CRect& rect, UINT image)
{
    if (!skin.IsValid() || rect.IsRectEmpty()) return;
    if (cache != nullptr) {
        // Buttons are cached at their full size, unlike backgrounds, because the stored bitmap is
        // copied without stretching. Each different size therefore needs its own entry.
        int index = cache->FindSize(rect.Size());
        if (index == -1) index = cache->Cache(rect.Size(), skin);
        if (const CKTBitmapCache::CBitmapCacheItem* item = cache->GetItem(index)) {
            item->Draw(dc, rect.TopLeft(), image);
            return;
        }
    }
    skin.Draw(dc, rect, image);
}

void CKTVisualManager2007::FillRibbonCategoryBackground(CDC* dc, CKTRibbonCategory* category, CRect& rect)
{
    if (!CanDrawSkins() || dc == nullptr) {
        CKTVisualManager2003::FillRibbonCategoryBackground(dc, category, rect);
        return;
    }
    // A plain band gets a simple gradient and uses neither the skins nor the caches.
    if (category != nullptr && category->IsPlainBand()) {
        CKTDrawManager(*dc).PaintLinearGradient(rect, m_clrToolbarGradientDark, m_clrToolbarGradientLight, TRUE);
        return;
    }
    auto* popup = category != nullptr ? dynamic_cast<CKTRibbonPanelMenuBar*>(category->GetParentWnd()) : nullptr;
    CKTControlRenderer* skin = &m_ctrlRibbonCategoryBack;
    CKTBitmapCache* cache = &m_cacheRibbonCategoryBack;
    // A context category uses its colour's own background, except in a popup opened from a
    // quick-access element, which keeps the ordinary one. Skin and cache are switched together;
    // mixing them would draw bitmaps cached from another skin.
    if (category != nullptr && category->GetContextColor() != 0 && (popup == nullptr || !popup->IsFromQATElement())) {
        ContextCategoryStyle& record = GetContextCategoryStyle(category->GetContextColor());
        skin = &record.m_ctrlBack;
        cache = &record.m_cacheBack;
    }
    // The enlargement below is made on a copy, so the caller's rectangle comes back unchanged.
    CRect area = rect;
    if (popup != nullptr) {
        if (popup->GetPanel() == nullptr) {
            // In a popup without a panel, an area starting at a negative coordinate gets the bar
            // gradient; other areas go on to the skin.
            if (area.left < 0 || area.top < 0) {
                CKTDrawManager(*dc).PaintLinearGradient(area, m_clrBarGradientDark, m_clrBarGradientLight, TRUE);
                return;
            }
        } else if (m_nStyleType < 20) {
            // Below style type 20 a panel popup shows only the skin's interior, stretched over the
            // area, without its edges.
            skin->FillInterior(dc, area, CKTToolBarImages::kStretch, CKTToolBarImages::kStretch, 0);
            return;
        } else if (m_ctrlRibbonBorderPanel.IsValid()) {
            // From style type 20 on the fill is enlarged by the panel border's corner sizes, which
            // moves the background's own edges outwards. With corners of 3, an area from 0 to 200
            // is filled from -3 to 203.
            const CRect& insets = m_ctrlRibbonBorderPanel.GetParams().m_rectCorners;
            area.InflateRect(insets.left, insets.top, insets.right, insets.bottom);
        }
    }
    DrawCachedBackground(dc, *skin, cache, area, 0);
}

void CKTVisualManager2007::DrawRibbonCategoryScroll(CDC* dc, CKTRibbonCategoryScroll* scroll)
{
    if (!CanDrawSkins() || dc == nullptr || scroll == nullptr) {
        CKTVisualManager2003::DrawRibbonCategoryScroll(dc, scroll);
        return;
    }
    const bool hot = scroll->IsHighlighted() != FALSE, pressed = scroll->IsPressed() != FALSE;
    // Image 2 needs both pressed and highlighted; either one alone gives 1, so a button held down
    // with the pointer moved away still differs from one at rest.
    const UINT image = pressed && hot ? 2 : (pressed || hot) ? 1 : 0;
    bool left = scroll->IsLeftScroll() != FALSE;
    const CRect rect = scroll->GetRect();
    m_ctrlRibbonBtnPage[left ? 0 : 1].Draw(dc, rect, image);
    // Only the glyph is mirrored for right-to-left layout. The skin above was already chosen by
    // the logical side, so this line has to stay after it.
    if (globalData.bIsRTL) left = !left;
    const bool vertical = scroll->IsVertical() != FALSE;
    const int glyph = left ? (vertical ? 24 : 17) : (vertical ? 13 : 14);
    CMenuGlyphs::DrawCentered(dc, glyph, rect, CMenuGlyphs::kBlack);
}

// ---- context captions ----

COLORREF CKTVisualManager2007::DrawRibbonContextCaption(CDC* dc, CKTRibbonContextCaption* caption)
{
    if (!CanDrawSkins() || dc == nullptr || caption == nullptr)
        return CKTVisualManager2003::DrawRibbonContextCaption(dc, caption);
    ContextCategoryStyle& record = GetContextCategoryStyle(caption->GetColor());
    const CRect rect = caption->GetRect();
    // This colour and the gradient below serve a context colour without a caption skin; a valid
    // skin brings its own text colour.
    COLORREF text = globalData.clrBarText;
    if (record.m_ctrlCaption.IsValid()) {
        record.m_ctrlCaption.Draw(dc, rect, 0);
        text = record.m_clrCaptionText;
    } else {
        CKTDrawManager(*dc).PaintLinearGradient(rect, globalData.clrBarShadow, globalData.clrBarFace, TRUE);
    }
    const CKTRibbonBar* bar = RibbonBarOf(caption);
    // The line is drawn only when the caption reports a right tab position and the ribbon stands
    // in for the frame's caption. It ends at the bottom of the bar's caption and is as wide as its
    // image: a width of 2 and a right edge of 300 give 298 to 300.
    if (caption->GetRightTabX() > 0 && bar != nullptr && bar->IsReplaceFrameCaption()) {
        const int width = m_ctrlRibbonContextSeparator.GetParams().m_rectImage.Width();
        const CRect line(rect.right - width, rect.top, rect.right, bar->GetCaptionRect().bottom);
        m_ctrlRibbonContextSeparator.DrawFrame(dc, line, 0);
    }
    return text;
}
