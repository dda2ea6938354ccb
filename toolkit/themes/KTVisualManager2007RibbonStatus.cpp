// The skinned look's remaining ribbon parts: the ribbon status bar's panes
// and hyperlinks, sliders with their zoom buttons, the progress element,
// key tips, the application menu and the backstage area, ribbon popup
// backgrounds and their border sizes, and the questions the skin test
// answers for scroll bars.
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "platform/user/Keyboard.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonMainPanel.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPanelMenuBar.h"
#include "toolkit/ribbon/KTRibbonProgressBar.h"
#include "toolkit/ribbon/elements/KTRibbonSlider.h"
#include "toolkit/ribbon/KTRibbonStatusBar.h"
#include "toolkit/themes/KTVisualManager2007.h"
#include "toolkit/toolbars/KTPopupMenu.h"

namespace {

// DT_VCENTER takes effect only together with DT_SINGLELINE, so the two flags must stay together or
// the label moves to the top of the key tip.
constexpr UINT kKeyTipFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

// The slider lies across: a slider on the quick access toolbar or in
// compact mode always does.
// The slider's style bits: 2 vertical, 4 tick marks on the top (left) side, 8 on both sides.
constexpr DWORD kSliderStyleVertical = 2, kSliderStyleTicksTop = 4, kSliderStyleTicksBoth = 8;

// The channel and the thumb skin both ask this one test, so they agree on the direction. A slider
// with style bit 2 set still counts as lying across while it is on the quick access toolbar.
bool IsSliderUpright(const CKTRibbonSlider& slider)
{
    return (slider.m_dwSliderStyle & kSliderStyleVertical) != 0 && !slider.IsOnQAT() && !slider.IsCompactMode();
}

}  // namespace

// These four answers follow the skins alone: yes while skins can be drawn, no otherwise, without
// asking the earlier look.
BOOL CKTVisualManager2007::IsOwnerDrawnScrollBar() { return CanDrawSkins(); }
BOOL CKTVisualManager2007::IsTabHotTrackingWanted() { return CanDrawSkins(); }
BOOL CKTVisualManager2007::IsKeyTipOfDisabledTranslucent() const { return CanDrawSkins(); }
BOOL CKTVisualManager2007::IsOwnerDrawDlgSeparator(CWnd*) { return CanDrawSkins(); }

// ---- backstage and application menu ----

COLORREF CKTVisualManager2007::FillRibbonBackstageArea(CDC* dc, CRect rect)
{
    if (!CanDrawSkins() || dc == nullptr) return CKTVisualManager2003::FillRibbonBackstageArea(dc, rect);
    CKTDrawManager(*dc).PaintLinearGradient(rect, m_clrToolbarGradientDark, m_clrToolbarGradientLight, TRUE);
    // The pen belongs to the manager and is only lent to the device context, so the former pen
    // goes back in before returning. The right edge is exclusive: for a rectangle from 0 to 200
    // the line runs down column 199.
    CPen* old = dc->SelectObject(&m_penToolbarBottomLine);
    dc->MoveTo(rect.right - 1, rect.top);
    dc->LineTo(rect.right - 1, rect.bottom);
    dc->SelectObject(old);
    // The caller gets the text colour that suits this background from the same method that answers
    // for it alone, so the two cannot drift apart.
    return GetRibbonBackstageTextColor();
}

COLORREF CKTVisualManager2007::GetRibbonBackstageTextColor()
{
    if (!CanDrawSkins()) return CKTVisualManager2003::GetRibbonBackstageTextColor();
    return m_clrRibbonPanelText;
}

COLORREF CKTVisualManager2007::FillRibbonMainPanelButton(CDC* dc, CKTRibbonButton* button)
{
    if (!CanDrawSkins() || dc == nullptr || button == nullptr)
        return CKTVisualManager2003::FillRibbonMainPanelButton(dc, button);
    // Highlighting is tested before the disabled state for both the image and the returned text
    // colour. A disabled button that is highlighted therefore gets image 1 and the highlighted
    // text colour.
    const bool highlighted = button->IsHighlighted() != FALSE;
    m_ctrlRibbonBtnPanelMain.Draw(dc, button->GetRect(), highlighted ? 1 : 0);
    if (highlighted) return m_clrMenuTextHighlighted;
    return button->IsDisabled() ? m_clrMenuTextDisabled : m_clrMenuTextNormal;
}

void CKTVisualManager2007::DrawRibbonMainPanelButtonBorder(CDC* dc, CKTRibbonButton* button)
{
    // With skins nothing is drawn here, which leaves the button as FillRibbonMainPanelButton
    // painted it.
    if (!CanDrawSkins()) CKTVisualManager2003::DrawRibbonMainPanelButtonBorder(dc, button);
}

void CKTVisualManager2007::DrawRibbonMainPanelFrame(CDC* dc, CKTRibbonMainPanel* panel, CRect& rect)
{
    if (!CanDrawSkins() || dc == nullptr) {
        CKTVisualManager2003::DrawRibbonMainPanelFrame(dc, panel, rect);
        return;
    }
    // Style types below 20 get no frame, and their rectangle stays as it was.
    if (m_nStyleType < 20) return;
    // The rectangle is the caller's own, so the widening outlives the call: with a right side of
    // 3, a right edge of 100 comes back as 103. A second call on the same rectangle would widen it
    // again.
    rect.right += m_ctrlRibbonPanelMainBorder.GetParams().m_rectSides.right;
    m_ctrlRibbonPanelMainBorder.DrawFrame(dc, rect, 0);
}

void CKTVisualManager2007::FillRibbonMainPanelArea(CDC* dc, CKTRibbonMainPanel* panel, CRect rect)
{
    if (!CanDrawSkins() || dc == nullptr) {
        // The fallback names the XP look directly, here and in FillRibbonMainPanelBackground,
        // while the other methods fall back to the 2003 look.
        CKTVisualManagerXP::FillRibbonMainPanelArea(dc, panel, rect);
        return;
    }
    ::FillRect(dc->GetSafeHdc(), &rect, static_cast<HBRUSH>(m_brMenuFace.GetSafeHandle()));
}

void CKTVisualManager2007::FillRibbonMainPanelBackground(CDC* dc, CKTRibbonMainPanel* panel, CRect rect)
{
    // The background brush may not have been created even when skins can be drawn, so its handle
    // is checked too before it is used.
    if (!CanDrawSkins() || dc == nullptr || m_brRibbonMainBkgnd.GetSafeHandle() == nullptr) {
        CKTVisualManagerXP::FillRibbonMainPanelBackground(dc, panel, rect);
        return;
    }
    // The rectangle is a copy, so these two extra pixels on the right affect the fill and not the
    // caller.
    rect.right += 2;
    ::FillRect(dc->GetSafeHdc(), &rect, static_cast<HBRUSH>(m_brRibbonMainBkgnd.GetSafeHandle()));
    // The separator takes the two leftmost pixels and has to come after the fill, which would
    // otherwise cover it.
    DrawSeparatorLine(dc, CRect(rect.left, rect.top, rect.left + 2, rect.bottom), FALSE);
}

// ---- status bar ----

COLORREF CKTVisualManager2007::DrawRibbonStatusBarPane(CDC* dc, CKTRibbonStatusBar* bar, CKTRibbonButton* pane)
{
    if (!CanDrawSkins() || dc == nullptr || pane == nullptr)
        return CKTVisualManager2003::DrawRibbonStatusBarPane(dc, bar, pane);
    // Keyboard focus counts as hot, so a focused pane looks the same as one under the pointer.
    const bool hot = pane->IsHighlighted() || pane->IsFocused();
    const bool extended = bar != nullptr && bar->IsExtendedElement(pane);
    COLORREF text = hot ? m_clrToolBarTextHighlighted : m_clrStatusBarTextNormal;
    // The disabled colour replaces the hot one, but the image below still follows the hot and
    // checked states. A disabled, hot pane in the extended area thus has the extended disabled
    // text over the hot image.
    if (pane->IsDisabled()) text = extended ? m_clrStatusBarTextExtendedDisabled : m_clrStatusBarTextDisabled;
    const bool checked = pane->IsChecked() != FALSE;
    // An idle, unchecked pane gets no image, and being pressed alone does not change that; the
    // caller still needs the text colour.
    if (!hot && !checked) return text;
    CRect rect = pane->GetRect();
    rect.DeflateRect(1, 1);
    m_ctrlRibbonBtnStatusPane.Draw(dc, rect, StatusPaneImage(pane->IsPressed() != FALSE, hot, checked));
    return text;
}

// Image 1 is the stronger state: pressed while hot, or checked at rest. A checked pane goes to
// image 0 when it becomes hot, and back to 1 when it is then pressed.
UINT CKTVisualManager2007::StatusPaneImage(bool pressed, bool hot, bool checked)
{
    if (pressed) return hot ? 1 : 0;
    return checked && !hot ? 1 : 0;
}

COLORREF CKTVisualManager2007::GetRibbonStatusBarTextColor(CWnd* bar)
{
    if (!CanDrawSkins()) return CKTVisualManager2003::GetRibbonStatusBarTextColor(bar);
    return m_clrStatusBarTextNormal;
}

COLORREF CKTVisualManager2007::GetRibbonHyperlinkColor(CKTBaseRibbonElement* element)
{
    if (!CanDrawSkins() || element == nullptr || element->IsDisabled())
        return CKTVisualManager2003::GetRibbonHyperlinkColor(element);
    const bool hot = element->IsHighlighted() != FALSE;
    COLORREF color = hot ? m_clrRibbonHyperlinkActive : m_clrRibbonHyperlinkInactive;
    const auto* bar = dynamic_cast<const CKTRibbonStatusBar*>(element->GetParentWnd());
    // The status bar's colours are used as a pair: if either is unset, neither is taken, so a link
    // does not mix the two sets as the pointer enters and leaves. The parent cast gives null for
    // an element outside a status bar, which keeps the general colours.
    if (m_clrRibbonStatusbarHyperlinkActive != kNoColor && m_clrRibbonStatusbarHyperlinkInactive != kNoColor &&
        bar != nullptr && bar->IsExtendedElement(element))
        color = hot ? m_clrRibbonStatusbarHyperlinkActive : m_clrRibbonStatusbarHyperlinkInactive;
    // A style may leave the general link colour unset, and kNoColor must not reach the caller as a
    // real colour.
    return color == kNoColor ? CKTVisualManager2003::GetRibbonHyperlinkColor(element) : color;
}

// ---- sliders and progress ----

void CKTVisualManager2007::DrawRibbonZoomButton(CDC* dc, CKTRibbonSlider* slider, CRect rect, BOOL minus, BOOL hot,
                                                BOOL pressed, BOOL disabled)
{
    if (!CanDrawSkins() || dc == nullptr) {
        CKTVisualManager2003::DrawRibbonZoomButton(dc, slider, rect, minus, hot, pressed, disabled);
        return;
    }
    CKTControlRenderer& skin = minus ? m_ctrlRibbonSliderBtnMinus : m_ctrlRibbonSliderBtnPlus;
    // A pressed button whose pointer has moved off shows the normal image 0, not the pressed image
    // 2. The thumb differs: it stays pressed without being hot.
    const UINT image = disabled ? 3 : pressed ? (hot ? 2 : 0) : hot ? 1 : 0;
    skin.FillInterior(dc, rect, CKTToolBarImages::kCentre, CKTToolBarImages::kCentre, image);
}

void CKTVisualManager2007::DrawRibbonSliderChannel(CDC* dc, CKTRibbonSlider* slider, CRect rect)
{
    if (!CanDrawSkins() || dc == nullptr || slider == nullptr) {
        CKTVisualManager2003::DrawRibbonSliderChannel(dc, slider, rect);
        return;
    }
    // A slider with a colour of its own leaves the skins for both its parts: the channel is drawn
    // by DrawOwnColourChannel, and the thumb by the earlier look. kDefaultColor counts as an own
    // colour here and is resolved there.
    if (slider->GetColor() != kNoColor) {
        DrawOwnColourChannel(dc, *slider, rect);
        return;
    }
    const bool vertical = IsSliderUpright(*slider);
    DrawSeparatorPens(dc, rect, m_penSeparatorDark, m_penMenuSeparator2, !vertical);
    const CPoint centre = rect.CenterPoint();
    // The centre mark crosses the channel, two pixels thick and two pixels beyond each side. For a
    // horizontal channel (10, 20, 110, 22) the centre is (60, 21) and the mark is (59, 18, 61,
    // 24). Its direction flag is therefore the opposite of the channel's.
    const CRect mark = vertical ? CRect(rect.left - 2, centre.y - 1, rect.right + 2, centre.y + 1)
                                : CRect(centre.x - 1, rect.top - 2, centre.x + 1, rect.bottom + 2);
    DrawSeparatorPens(dc, mark, m_penSeparatorDark, m_penMenuSeparator2, vertical);
}

void CKTVisualManager2007::DrawOwnColourChannel(CDC* dc, CKTRibbonSlider& slider, const CRect& rect)
{
    const CRect filled = slider.GetFilledChannelRect();
    COLORREF fill = slider.GetColor();
    // With no slider passed, GetSliderFillColor finds no own colour and gives the progress bar's
    // colour when enabled, or the earlier look's when disabled or when the style has no progress
    // colour.
    if (fill == kDefaultColor || slider.IsDisabled()) fill = GetSliderFillColor(nullptr, slider.IsDisabled());
    // On glass the drawing goes through the draw manager, because plain GDI fills do not set the
    // alpha values that glass is composed with.
    if (CKTDrawOnGlass::IsDrawOnGlass()) {
        CKTDrawManager draw(*dc);
        draw.PaintFrameRect(rect, m_clrToolbarGradientLight, globalData.clrBarShadow);
        if (!filled.IsRectEmpty()) draw.PaintFrameRect(filled, fill, fill);
        // The outline is drawn again without a fill, since the filled part may have covered some
        // of the first one.
        draw.PaintFrameRect(rect, kNoColor, globalData.clrBarShadow);
        return;
    }
    dc->FillSolidRect(rect, m_clrToolbarGradientLight);
    if (!filled.IsRectEmpty()) dc->FillSolidRect(filled, fill);
    dc->Draw3dRect(rect, globalData.clrBarShadow, globalData.clrBarLight);
}

void CKTVisualManager2007::DrawRibbonSliderThumb(CDC* dc, CKTRibbonSlider* slider, CRect rect, BOOL hot, BOOL pressed,
                                                 BOOL disabled)
{
    // The null test on the slider must stay ahead of the colour test, which reads from it.
    if (!CanDrawSkins() || dc == nullptr || slider == nullptr || slider->GetColor() != kNoColor) {
        CKTVisualManager2003::DrawRibbonSliderThumb(dc, slider, rect, hot, pressed, disabled);
        return;
    }
    CKTControlRenderer& skin = SliderThumbSkin(*slider);
    const UINT image = disabled ? 3 : pressed ? 2 : hot ? 1 : 0;
    skin.FillInterior(dc, rect, CKTToolBarImages::kCentre, CKTToolBarImages::kCentre, image);
}

CKTControlRenderer& CKTVisualManager2007::SliderThumbSkin(const CKTRibbonSlider& slider)
{
    const bool both = (slider.m_dwSliderStyle & kSliderStyleTicksBoth) != 0;
    const bool top = (slider.m_dwSliderStyle & kSliderStyleTicksTop) != 0;
    // Kind 0 has neither tick bit, 1 has ticks on both sides and 2 on the top or left only. Bit 8
    // wins over bit 4, so style 12 gives kind 1.
    const int kind = !both && !top ? 0 : both || !top ? 1 : 2;
    if (!IsSliderUpright(slider)) return kind == 0 ? m_ctrlRibbonSliderThumb : m_ctrlRibbonSliderThumbA[kind - 1];
    // The array holds the two ticked horizontal thumbs at 0 and 1, then the three vertical ones at
    // 2 to 4. An upright slider with style 6 is kind 2 and takes index 4.
    return m_ctrlRibbonSliderThumbA[2 + kind];
}

void CKTVisualManager2007::DrawRibbonProgressBar(CDC* dc, CKTRibbonProgressBar* progress, CRect bar, CRect filled,
                                                 BOOL vertical)
{
    if (!CanDrawSkins() || dc == nullptr || progress == nullptr) {
        CKTVisualManager2003::DrawRibbonProgressBar(dc, progress, bar, filled, vertical);
        return;
    }
    // The same rule as for sliders: on the quick access toolbar or in compact mode the bar lies
    // across, whatever the caller asks for.
    const BOOL upright = vertical && !progress->IsOnQAT() && !progress->IsCompactMode();
    DrawThemedProgressBar(dc, bar, filled, upright, progress->IsInfiniteMode(), progress->GetPos(),
                          progress->GetRangeMin(), progress->GetRangeMax());
}

// ---- ribbon popups ----

void CKTVisualManager2007::FillRibbonPanelMenuBackground(CDC* dc, CKTRibbonPanelMenuBar* bar, CRect rect)
{
    if (!CanDrawSkins() || dc == nullptr) {
        CKTVisualManager2003::FillRibbonPanelMenuBackground(dc, bar, rect);
        return;
    }
    // The choice does not depend on the bar: the quick access border skin supplies the interior
    // wherever the style has it, and the gradient stands in where it does not.
    if (m_ctrlRibbonBorderQAT.IsValid()) {
        m_ctrlRibbonBorderQAT.FillInterior(dc, rect, CKTToolBarImages::kStretch, CKTToolBarImages::kStretch, 0);
        return;
    }
    CKTDrawManager(*dc).PaintLinearGradient(rect, m_clrBarGradientDark, m_clrBarGradientLight, TRUE);
}

// This answers how much room the border takes, and DrawRibbonPopupBorder paints it, so a change to
// the cases of one needs a look at the other. The first matching case decides, and cases that
// return nothing of their own end at the ordinary menu border size.
int CKTVisualManager2007::GetPopupMenuBorderSize(CWnd* popupBar)
{
    auto* bar = dynamic_cast<CKTRibbonPanelMenuBar*>(popupBar);
    if (!CanDrawSkins() || bar == nullptr) return CKTVisualManager2003::GetPopupMenuBorderSize(popupBar);
    // One number has to stand for the whole border, and the skin's left side is taken for it.
    auto leftSide = [](const CKTControlRenderer& skin) { return skin.GetParams().m_rectSides.left; };
    CKTRibbonPanel* panel = bar->GetPanel();
    if (panel != nullptr && panel->IsMainPanel()) {
        const CKTRibbonCategory* category = panel->GetParentCategory();
        const CKTRibbonBar* ribbon = category != nullptr ? category->GetParentRibbonBar() : nullptr;
        if (ribbon != nullptr && ribbon->IsScenicLook()) return leftSide(m_ctrlRibbonPanelMain);
    } else if (!bar->IsMenuMode()) {
        if (bar->IsQATMenu()) {
            if (m_ctrlRibbonBorderQAT.IsValid()) return leftSide(m_ctrlRibbonBorderQAT);
            if (m_nStyleType != 10) return 0;
        } else if (bar->GetCategory() != nullptr) {
            // A category's popup has no border room, even if the bar is also floaty, because this
            // test comes first.
            return 0;
        } else if (bar->IsFloaty()) {
            if (m_ctrlRibbonBorderFloaty.IsValid()) return leftSide(m_ctrlRibbonBorderFloaty);
        } else if (panel != nullptr && m_nStyleType != 10) {
            return m_ctrlRibbonBorderPanel.IsValid() ? leftSide(m_ctrlRibbonBorderPanel) : 0;
        }
    }
    return GetMenuBorderSize();
}

// ---- key tips ----

void CKTVisualManager2007::DrawRibbonKeyTip(CDC* dc, CKTBaseRibbonElement* element, CRect rect, const CString& text)
{
    if (!CanDrawSkins() || dc == nullptr || !m_ctrlRibbonKeyTip.IsValid()) {
        CKTVisualManager2003::DrawRibbonKeyTip(dc, element, rect, text);
        return;
    }
    // The skin goes down first and the label over it; the transparent mode set below keeps the
    // text from painting a box over the skin.
    m_ctrlRibbonKeyTip.Draw(dc, rect, 0);
    const CString label = UpperKeyTip(text);
    // A key tip without an element is drawn as enabled.
    const bool disabled = element != nullptr && element->IsDisabled();
    const COLORREF old = dc->SetTextColor(disabled ? m_clrRibbonKeyTipTextDisabled : m_clrRibbonKeyTipTextNormal);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->DrawText(label, &rect, kKeyTipFormat);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(old);
}

CString CKTVisualManager2007::UpperKeyTip(const CString& text)
{
    // Letters are upper-cased in the platform's character rules, the
    // length in bytes kept; a sequence that is not valid UTF-8 stays as it
    // is, so nothing can fail while a key tip paints.
    CString upper = text;
    if (upper.IsEmpty()) return upper;
    ::CharUpperA(upper.GetBuffer());
    // The string must take its buffer back before it is used again; the length is recounted up to
    // the terminating zero.
    upper.ReleaseBuffer();
    return upper;
}

// TRUE tells the caller that the border is settled, which includes the cases where no frame is
// wanted; FALSE means nothing was decided or drawn here.
BOOL CKTVisualManager2007::DrawRibbonPopupBorder(CDC* dc, CWnd* menu, const CRect& rect)
{
    auto* popup = dynamic_cast<CKTPopupMenu*>(menu);
    auto* bar = popup != nullptr ? dynamic_cast<CKTRibbonPanelMenuBar*>(popup->GetMenuBar()) : nullptr;
    if (bar == nullptr) return FALSE;
    CKTRibbonPanel* panel = bar->GetPanel();
    CKTControlRenderer* skin = nullptr;
    if (panel != nullptr && panel->IsMainPanel()) {
        skin = m_ctrlRibbonPanelMain.IsValid() ? &m_ctrlRibbonPanelMain : &m_ctrlPopupMenuBorder;
    } else if (bar->IsPlainMenu()) {
        return FALSE;
    } else if (bar->IsQATMenu() && m_ctrlRibbonBorderQAT.IsValid()) {
        skin = &m_ctrlRibbonBorderQAT;
    } else if (bar->GetCategory() != nullptr) {
        // Outside style type 10 a category's popup has no frame, so the answer is TRUE with
        // nothing drawn.
        if (m_nStyleType != 10) return TRUE;
        skin = &m_ctrlRibbonCategoryBack;
    } else if (bar->IsFloaty() && m_ctrlRibbonBorderFloaty.IsValid()) {
        skin = &m_ctrlRibbonBorderFloaty;
    } else if (panel != nullptr) {
        skin = m_nStyleType == 10 ? &m_ctrlRibbonCategoryBack : &m_ctrlRibbonBorderPanel;
        if (!skin->IsValid()) return TRUE;
    } else {
        return FALSE;
    }
    skin->DrawFrame(dc, rect, 0);
    return TRUE;
}
