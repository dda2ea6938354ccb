// The skinned look's sliders, calculator keys and display, and the pins of
// list-box items: the slider thumbs and the calculator key skin of the
// style, the ribbon push button where the style has no key skin, and the
// menu's pin images, scaled once to the DPI. Without skins every operation
// is the earlier look's.
#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/controls/KTSliderCtrl.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/themes/KTVisualManager2007.h"

namespace {

constexpr int kKeyPressed = 1, kKeyHot = 2;
constexpr int kKeyAlwaysHot = 14;
constexpr int kPinCentre = 1;

bool IsExtendedKey(int command) { return (command >= 1 && command <= 16) || (command >= 50 && command <= 59); }

// The slider draws in the look's style: no slider, or a toolkit slider or
// window so flagged.
bool IsLookStyledSlider(CWnd* slider)
{
    if (slider == nullptr) return true;
    if (const auto* own = dynamic_cast<const CKTSliderCtrl*>(slider)) return own->m_bVisualManagerStyle != FALSE;
    const auto* window = dynamic_cast<const CKTWnd*>(slider);
    return window != nullptr && window->IsVisualManagerStyle();
}

}  // namespace

// ---- sliders ----

// The thumb: B, H or T on a horizontal slider, R, V or L on a vertical one
// (pointing down or right, plain, pointing up or left), by state; the base
// look's thumb when the rectangle is no larger than the skin's sides.
void CKTVisualManager2007::DrawSliderThumb(CDC* dc, CWnd* slider, CRect rect, BOOL hot, BOOL pressed, BOOL disabled,
                                           BOOL vertical, BOOL bothSides, BOOL leftOrTop, BOOL onGlass)
{
    const int shape = bothSides ? 1 : leftOrTop ? 2 : 0;
    CKTControlRenderer& thumb = m_ctrlSliderThumb[shape + (vertical ? 3 : 0)];
    const CRect sides = thumb.GetParams().m_rectSides;
    // A slider filling its own range draws the thumb the earlier look's way.
    const auto* own = dynamic_cast<const CKTSliderCtrl*>(slider);
    if (!CanDrawSkins() || dc == nullptr || !IsLookStyledSlider(slider) || (own != nullptr && own->IsFillMode()) ||
        !thumb.IsValid() || sides.left + sides.right >= rect.Width() || sides.top + sides.bottom >= rect.Height()) {
        CKTVisualManager2003::DrawSliderThumb(dc, slider, rect, hot, pressed, disabled, vertical, bothSides, leftOrTop,
                                              onGlass);
        return;
    }
    thumb.Draw(dc, rect, disabled ? 3 : pressed ? 2 : hot ? 1 : 0);
}

// The channel: with a selection range shown, a band in the toolbar's light
// colour with the range filled and a bar-shadow outline; else a two-tone
// line across its rectangle.
void CKTVisualManager2007::DrawSliderChannel(CDC* dc, CWnd* slider, BOOL vertical, CRect rect, BOOL onGlass)
{
    if (!CanDrawSkins() || dc == nullptr || !IsLookStyledSlider(slider)) {
        CKTVisualManager2003::DrawSliderChannel(dc, slider, vertical, rect, onGlass);
        return;
    }
    auto* own = dynamic_cast<CKTSliderCtrl*>(slider);
    if (own == nullptr || own->GetSafeHwnd() == nullptr || !own->HasSelectionRange()) {
        DrawSeparatorPens(dc, rect, m_penSeparatorDark, m_penMenuSeparator2, !vertical);
        return;
    }
    CRect selection = own->GetSelectionRect();
    const COLORREF fill = GetSliderFillColor(slider, !own->IsWindowEnabled());
    // A range from the window's style sits one pixel inside the band.
    if (!selection.IsRectEmpty() && !own->IsFillMode()) {
        if (vertical)
            selection.DeflateRect(1, 0);
        else
            selection.DeflateRect(0, 1);
    }
    if (onGlass) {
        CKTDrawManager draw(*dc);
        draw.PaintFrameRect(rect, m_clrToolbarGradientLight, kNoColor);
        if (!selection.IsRectEmpty()) draw.PaintFrameRect(selection, fill, kNoColor);
        draw.PaintFrameRect(rect, kNoColor, globalData.clrBarShadow);
    } else {
        dc->FillSolidRect(rect, m_clrToolbarGradientLight);
        if (!selection.IsRectEmpty()) dc->FillSolidRect(selection, fill);
        dc->Draw3dRect(rect, globalData.clrBarShadow, globalData.clrBarHilite);
    }
    own->m_bSelectionDrawnByLook = TRUE;
}

// The range's colour for an enabled slider: its own, else the progress
// bar's.
COLORREF CKTVisualManager2007::GetSliderFillColor(CWnd* slider, BOOL disabled)
{
    const auto* own = dynamic_cast<const CKTSliderCtrl*>(slider);
    const COLORREF ownColor = own != nullptr ? own->GetFillColor() : kNoColor;
    if (!CanDrawSkins() || disabled || (ownColor == kNoColor && m_clrProgressNormal == kNoColor))
        return CKTVisualManager2003::GetSliderFillColor(slider, disabled);
    return ownColor != kNoColor ? ownColor : m_clrProgressNormal;
}

// The thumb's fill: the combo button's pressed or highlighted finish, else
// the menu bar's dark gradient.
COLORREF CKTVisualManager2007::GetSliderChannelColor(CWnd* slider, BOOL hot, BOOL pressed, BOOL disabled)
{
    if (!CanDrawSkins() || disabled || !IsLookStyledSlider(slider))
        return CKTVisualManager2003::GetSliderChannelColor(slider, hot, pressed, disabled);
    if (pressed) return m_clrComboBtnGradientFinishPressed;
    return hot ? m_clrComboBtnGradientFinishHighlighted : m_clrMenuBarGradientDark;
}

// The thumb's outline: the combo border pressed or highlighted, else the
// global dark shadow.
COLORREF CKTVisualManager2007::GetSliderTickColor(CWnd* slider, BOOL hot, BOOL pressed, BOOL disabled)
{
    if (!CanDrawSkins() || disabled || !IsLookStyledSlider(slider))
        return CKTVisualManager2003::GetSliderTickColor(slider, hot, pressed, disabled);
    if (pressed) return m_clrComboBorderPressed;
    return hot ? m_clrComboBorderHighlighted : globalData.clrBarDkShadow;
}

// ---- calculator ----

// kind: 1 pressed, 2 hot; the key of command 14 always shows hot.
void CKTVisualManager2007::DrawCalculatorButton(CDC* dc, CRect rect, void* button, int kind, int command)
{
    if (!CanDrawSkins() || dc == nullptr) {
        CKTVisualManager2003::DrawCalculatorButton(dc, rect, button, kind, command);
        return;
    }
    const int base = kind == kKeyPressed ? 2 : (kind == kKeyHot || command == kKeyAlwaysHot) ? 1 : 0;
    if (!m_ctrlCalculatorBtn.IsValid()) {
        m_ctrlRibbonBtnPush.Draw(dc, rect, static_cast<UINT>(base));
        return;
    }
    const int image = base != 0 ? base + 2 : command > 99 ? 2 : IsExtendedKey(command) ? 1 : 0;
    m_ctrlCalculatorBtn.Draw(dc, rect, static_cast<UINT>(image));
}

BOOL CKTVisualManager2007::FillCalculatorDisplay(CDC* dc, CRect rect)
{
    if (!CanDrawSkins() || dc == nullptr) return CKTVisualManager2003::FillCalculatorDisplay(dc, rect);
    CKTDrawManager(*dc).PaintLinearGradient(rect, m_clrRibbonEditHighlighted, m_clrRibbonEdit, TRUE);
    dc->Draw3dRect(rect, m_clrRibbonEditBorder, m_clrRibbonEditBorder);
    return TRUE;
}

COLORREF CKTVisualManager2007::GetCalculatorButtonTextColor(BOOL memoryKey, int command)
{
    if (!CanDrawSkins()) return CKTVisualManager2003::GetCalculatorButtonTextColor(memoryKey, command);
    if (memoryKey) return m_clrCalculatorTextUser;
    return IsExtendedKey(command) ? m_clrCalculatorTextExtended : m_clrCalculatorTextNumber;
}

// ---- list-box pins ----

// The pin images follow the DPI scale once: a process that scales by itself
// scales them when they are first used.
BOOL CKTVisualManager2007::PreparePinImages()
{
    if (m_MenuItemPinImages.GetCount() == 0) return FALSE;
    if (!globalData.IsPerMonitorDpiAware() && globalData.dblScale != 1.0 && !m_bPinImagesScaled) {
        m_MenuItemPinImages.ScaleBy(globalData.dblScale);
        m_bPinImagesScaled = TRUE;
    }
    return TRUE;
}

void CKTVisualManager2007::GetListBoxItemPadding(CSize& size)
{
    if (!CanDrawSkins() || !PreparePinImages()) {
        CKTVisualManager2003::GetListBoxItemPadding(size);
        return;
    }
    size = m_MenuItemPinImages.GetImageSize();
    if (globalData.IsPerMonitorDpiAware()) size = globalUtils.ScaleSizeForWindow(size, KTPaintingWindow());
}

// dimmed: the item is drawn faded, its pin at a lower opacity.
void CKTVisualManager2007::DrawListBoxItemPin(CDC* dc, CRect rect, BOOL pinned, BOOL hot, BOOL dimmed)
{
    if (!CanDrawSkins() || dc == nullptr || !PreparePinImages()) {
        CKTVisualManager2003::DrawListBoxItemPin(dc, rect, pinned, hot, dimmed);
        return;
    }
    m_MenuItemPinImages.DrawInRect(dc->GetSafeHdc(), rect, pinned ? 1 : 0, kPinCentre, kPinCentre, CRect(),
                                   dimmed ? 100 : 255);
}
