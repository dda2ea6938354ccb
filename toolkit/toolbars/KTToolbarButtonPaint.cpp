// How a toolbar button measures and paints itself. Colours, fills and
// borders come from the current look; images from the bar's image list,
// whose drawing pass the bar has opened.
#include <afx.h>

#include <algorithm>

#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/themes/KTLookButtonState.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTCustomizeButton.h"
#include "toolkit/toolbars/KTCustomizeMenuButton.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/toolbars/KTToolbarButton.h"
#include "toolkit/toolbars/KTMenuBar.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"
#include "toolkit/toolbars/KTUserImages.h"
#include "toolkit/toolbars/KTUserTool.h"
#include "toolkit/toolbars/KTUserToolsManager.h"

namespace {

constexpr int kPadding = 3;
constexpr int kSeparatorSize = 8;
// DT_CALCRECT makes DrawText only measure, so these two formats belong to CalcSize; Paint passes
// the drawing flags itself.
constexpr UINT kBelowImageFormat = DT_CENTER | DT_CALCRECT;              // 0x401
constexpr UINT kWrappedBelowImageFormat = DT_CENTER | DT_WORDBREAK | DT_CALCRECT;
constexpr UINT kCheckedOrPressed = CKTToolbarButton::kChecked | CKTToolbarButton::kPressed;
// Includes kDisabled as well as the pressed states, so a disabled button also fails the image
// shadow test in DrawImage.
constexpr UINT kAnyPressedState = kCheckedOrPressed | CKTToolbarButton::kDisabled;
// kPressed is absent because Paint deals with checked or pressed buttons before it tests this
// mask.
constexpr UINT kNoHotBorder = CKTToolbarButton::kChecked | CKTToolbarButton::kDisabled | CKTToolbarButton::kIndeterminate;
constexpr COLORREF kGlassText = RGB(0, 0, 0);
constexpr COLORREF kGlassDisabledText = RGB(128, 128, 128);
constexpr COLORREF kGlassLightText = RGB(255, 255, 255);
constexpr COLORREF kGlassLightDisabledText = RGB(192, 192, 192);
constexpr int kGlassTextGlow = 10;

// Maps a button to the look's state numbers: 0 plain, 1 checked or pressed, 2 highlighted.
// Highlight wins here, so a pressed button under the pointer gives 2. The border code in Paint
// uses the opposite precedence.
int StateNumber(UINT style, BOOL highlighted)
{
    if (highlighted) return 2;
    return (style & kCheckedOrPressed) != 0 ? 1 : 0;
}

// Before Windows 7 the glass of a maximised frame is dark.
bool OnDarkGlass(CWnd* bar)
{
    if (KTGetGlobalData().bIsWindows7) return false;
    CWnd* top = bar != nullptr ? bar->GetTopLevelFrame() : nullptr;
    return top != nullptr && top->IsZoomed() != FALSE;
}

bool HighContrast()
{
    const KTGLOBAL_DATA& data = KTGetGlobalData();
    return data.bIsBlackHighContrast || data.bIsWhiteHighContrast;
}

}  // namespace

int CKTToolbarButton::Scaled(int value) const
{
    return KTGetGlobalUtils().ScaleIntForWindow(value, m_pWndParent != nullptr ? m_pWndParent->GetSafeHwnd() : nullptr);
}

// Takes a snapshot of the button for the look, read from the members at the moment of the call.
// Paint therefore has to store m_bHorz before anything asks for a state, and a caller may alter
// its copy without touching the button.
CKTLookButtonState CKTToolbarButton::LookState(BOOL customizing) const
{
    CKTLookButtonState state;
    state.kind = CKTLookButtonState::kToolbarButton;
    state.style = m_nStyle;
    state.customizing = customizing;
    state.dropped = IsDroppedDown();
    state.horizontalBar = m_bHorz;
    state.bar = m_pWndParent;
    state.hasImage = HasImageToShow();
    state.customizeMenuButton = dynamic_cast<const CKTCustomizeMenuButton*>(this) != nullptr;
    state.customizeButton = dynamic_cast<const CCustomizeButton*>(this) != nullptr;
    state.navigationButton = IsNavigationButton();
    state.glyphLook = UsesGlyphLook();
    state.ownDrawn = IsCustomLookButton() && !ForcesStandardLook();
    state.visible = m_bVisible;
    // Menu buttons are menu items on a popup's bar, menu buttons elsewhere;
    // the look sees their open popup.
    if (const auto* menuButton = dynamic_cast<const CKTToolbarMenuButton*>(this)) {
        state.kind = menuButton->m_bMenuMode ? CKTLookButtonState::kMenuItem : CKTLookButtonState::kToolbarMenuButton;
        // The popup's fields are filled only while it has a window, since the visibility and style
        // queries need a handle. Otherwise they keep the defaults of the state object.
        if (const CKTPopupMenu* popup = menuButton->GetPopupMenu(); popup != nullptr && popup->GetSafeHwnd() != nullptr) {
            state.popupVisible = popup->IsWindowVisible();
            state.popupTornOff = popup->IsTornOff();
            state.popupRightToLeft = (popup->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
            // Both conditions must hold: a popup with zero depth that still has a shadow window
            // counts as having a shadow.
            state.popupNoShadow = popup->GetShadowDepth() == 0 && popup->GetShadowWindow() == nullptr;
            state.dropDirection = popup->GetDropDirection();
            state.popupSystemCorners = popup->HasSystemCorners();
            state.popupSize = popup->GetFinalSize();
            if (const auto* menuBar = dynamic_cast<const CKTMenuBar*>(m_pWndParent))
                state.popupAdjoinsTop = menuBar->IsPopupAdjoiningTop();
        }
    }
    state.menuShadows = KTMenuOptions::MenuShadows();
    return state;
}

// Computes the button's size and, as a side effect, leaves the measured label size in m_sizeText,
// which Paint later uses to place text below the image. It must therefore run with the current
// text before Paint. Hidden buttons and separators return early and leave m_sizeText as it was.
SIZE CKTToolbarButton::CalcSize(CDC* dc, const CSize& defaultSize, BOOL horizontal)
{
    if (!m_bVisible) return CSize(0, 0);
    const int padding = Scaled(kPadding);
    // A separator reuses m_iImage as its width on a horizontal bar; values below 1 fall back to
    // the scaled default. On a vertical bar only the height changes.
    if (IsSeparator()) {
        CSize size = defaultSize;
        if (horizontal)
            size.cx = m_iImage >= 1 ? m_iImage : Scaled(kSeparatorSize);
        else
            size.cy = Scaled(kSeparatorSize);
        return size;
    }
    const bool image = HasImageToShow() != FALSE;
    CSize size = defaultSize;
    // Without an image the room reserved for it is dropped along the bar, so the length starts
    // from zero or from the look's extra size and is built up by the text.
    if (!image) {
        const int start = m_bExtraSize ? (horizontal ? CKTVisualManager::Current()->GetButtonExtraSize().cx
                                                     : CKTVisualManager::Current()->GetButtonExtraSize().cy)
                                       : 0;
        (horizontal ? size.cx : size.cy) = start;
    }
    m_sizeText = CSize(0, 0);
    const CString text = GetDisplayText();
    if (text.IsEmpty() || dc == nullptr) return size;
    if (!horizontal || !m_bTextBelow) {
        if (m_bText) {
            // Text beside the image lengthens the button along the bar, even on a vertical one
            // where it runs downwards. With padding 3 and text 40 wide, a 24-wide image button
            // becomes 24 + 40 + 6 = 70, and a text-only button without extra size 40 + 9 = 49.
            const int extent = dc->GetTextExtent(text).cx + (image ? 2 : 3) * padding;
            (horizontal ? size.cx : size.cy) += extent;
        }
        return size;
    }
    // The label may be up to three default widths wide before wrapping, if wrapping is on;
    // DrawText then adjusts the box to the measured text.
    CRect box(0, 0, 3 * defaultSize.cx, defaultSize.cy);
    dc->DrawText(text, &box, KTToolBarClass::IsTextWrap() ? kWrappedBelowImageFormat : kBelowImageFormat);
    m_sizeText = CSize(box.Width() + 2 * padding, box.Height());
    // With a default of 24 by 22, padding 3 and text measured at 30 by 13, m_sizeText is 36 by 13
    // and the button 36 + 12 = 48 by 22 + 13 + 1 = 36.
    return CSize(std::max<int>(m_sizeText.cx, defaultSize.cx) + 4 * padding, defaultSize.cy + m_sizeText.cy + 1);
}

void CKTToolbarButton::PaintThemeState(CDC* dc, const CRect& rect, BOOL highlighted, BOOL secondForm)
{
    if (m_bDisableFill || dc == nullptr) return;
    int state = 0;
    // In customize mode buttons are filled as plain, whatever their style, unless customizing goes
    // through Alt or the button is locked.
    if (!KTToolBarClass::IsCustomizeMode() || KTToolBarClass::IsAltCustomizing() || IsLocked())
        state = StateNumber(m_nStyle, highlighted);
    CRect fill = rect;
    const CKTLookButtonState button = LookState(KTToolBarClass::IsCustomizeMode());
    // The second form is a popup menu item's image area.
    CKTVisualManager* look = CKTVisualManager::Current();
    if (secondForm)
        look->FillMenuImageArea(dc, button, fill, state);
    else
        look->FillButtonInterior(dc, button, fill, state);
}

// Off glass the text takes the colour already selected into the device context, so the caller must
// set it first. The color argument matters only on glass, and only for a button with its own text
// colour.
void CKTToolbarButton::DrawButtonText(CDC* dc, const CString& text, CRect rect, UINT format, COLORREF color, int state)
{
    if (!CKTDrawOnGlass::IsDrawOnGlass()) {
        dc->DrawText(text, &rect, format);
        return;
    }
    CKTVisualManager* look = CKTVisualManager::Current();
    const bool disabled = (m_nStyle & kDisabled) != 0;
    COLORREF glass = disabled ? kGlassDisabledText : kGlassText;
    // The button's own colour comes first, then light text if the glass is dark and the look
    // agrees, and last the dark defaults chosen above.
    if (HasOwnTextColor())
        glass = color;
    else if (OnDarkGlass(m_pWndParent) &&
             look->UseLightTextOnGlass(LookState(KTToolBarClass::IsCustomizeMode()), state))
        glass = disabled ? kGlassLightDisabledText : kGlassLightText;
    look->DrawControlTextOnGlass(dc, text, rect, format, kGlassTextGlow, glass);
}

// Draws the user tool's icon or the list image and sets textDisabled on every path, so that Paint
// can match the label to the image. It opens no drawing pass on the images, so that must already
// have been done.
void CKTToolbarButton::DrawImage(CDC* dc, CKTToolBarImages& images, CPoint at, BOOL customizing, BOOL highlighted,
                                 BOOL grayDisabledButtons, BOOL& textDisabled)
{
    CKTVisualManager* look = CKTVisualManager::Current();
    const BOOL faded = !highlighted && look->m_bFadeInactiveImages;
    const bool disabled = (m_nStyle & kDisabled) != 0, pressed = (m_nStyle & kPressed) != 0;
    // A disabled button takes the normal path if it is also pressed or is being customized. While
    // customizing, the label is dimmed by whether the button can be edited, not by its disabled
    // style.
    if (!disabled || pressed || customizing) {
        if (CKTUserTool* tool = KTToolDrawnForButton(m_nID, m_bUserButton)) {
            // A user tool shows its own icon in place of the image.
            tool->DrawIcon(dc, CRect(at, images.ImageSize(TRUE)));
            textDisabled = customizing ? !IsEditable() : disabled;
            return;
        }
        // The shadow is kept for a plain highlighted button: checked, pressed, disabled or
        // dropped-down ones are drawn flat, as is everything in high contrast.
        const bool shadow = highlighted && !customizing && !IsDroppedDown() && look->IsButtonImageShadowed() &&
                            !HighContrast() && (m_nStyle & kAnyPressedState) == 0;
        if (shadow) {
            // The shadow goes first, one pixel down and right, and the image then covers it one
            // pixel up and left, so the two end up two pixels apart on each axis.
            images.DrawAt(dc->GetSafeHdc(), at.x + 1, at.y + 1, GetImage(), FALSE, FALSE, FALSE, TRUE);
            images.DrawAt(dc->GetSafeHdc(), at.x - 1, at.y - 1, GetImage());
        } else {
            images.DrawAt(dc->GetSafeHdc(), at.x, at.y, GetImage(), FALSE, FALSE, FALSE, FALSE, faded);
        }
        textDisabled = customizing ? !IsEditable() : disabled;
        return;
    }
    // Only a disabled button that is neither pressed nor being customized gets here, and this is
    // the one path that honours grayDisabledButtons.
    textDisabled = TRUE;
    if (CKTUserTool* tool = KTToolDrawnForButton(m_nID, m_bUserButton)) {
        tool->DrawIcon(dc, CRect(at, images.ImageSize(TRUE)));
        return;
    }
    images.DrawAt(dc->GetSafeHdc(), at.x, at.y, GetImage(), FALSE, grayDisabledButtons, FALSE, FALSE, faded);
}

// Paints in layers: fill, image, text, then border, so that each lies over the one before. Text
// below the image relies on m_sizeText from an earlier CalcSize.
void CKTToolbarButton::Paint(CDC* dc, const CRect& rect, CKTToolBarImages* images, BOOL horizontal, BOOL customizing,
                             BOOL highlighted, BOOL drawBorder, BOOL grayDisabledButtons)
{
    if (dc == nullptr) return;
    // Must come before PaintThemeState, which passes m_bHorz to the look through LookState.
    // GetBadgeRect reads it too.
    m_bHorz = horizontal;
    PaintThemeState(dc, rect, highlighted);
    CKTVisualManager* look = CKTVisualManager::Current();
    const int padding = Scaled(kPadding);
    const CSize imageSize = images != nullptr ? images->ImageSize(TRUE) : CSize(0, 0);
    CRect area = rect;
    if (m_bExtraSize) {
        const CSize extra = look->GetButtonExtraSize();
        area.DeflateRect(extra.cx / 2, extra.cy / 2);
    }
    const CString text = GetDisplayText();
    const CSize textExtent = text.IsEmpty() ? CSize(0, 0) : dc->GetTextExtent(text);
    const bool showImage = HasImageToShow() != FALSE;
    const bool textBeside = m_bText && !text.IsEmpty() && (!m_bTextBelow || !horizontal);
    // Length along the bar taken by the text. It is subtracted from the box so that the image is
    // centred in what remains; textExtent.cx serves vertical bars as well, because there the text
    // runs downwards.
    const int allowance = !textBeside ? 0 : (showImage ? textExtent.cx : textExtent.cx + padding);
    CSize box;
    if (!horizontal)
        box = CSize(area.Width(), area.Height() - allowance);
    else if (!m_bTextBelow)
        box = CSize(area.Width() - allowance, area.Height());
    else
        box = CSize(area.Width(), imageSize.cy + 2 * padding);
    // In a 70-wide area with text 40 wide and a 16-wide image, the box is 30 and the image offset
    // 7. The padding of 3 taken off below makes it 4, which moves the image away from the text.
    CPoint imageOffset((box.cx - imageSize.cx) / 2, (box.cy - imageSize.cy) / 2);
    CPoint textOffset(padding, padding);
    if (textBeside) {
        TEXTMETRIC metrics{};
        dc->GetTextMetrics(&metrics);
        if (!horizontal) {
            imageOffset.y -= padding;
            textOffset.x = (box.cx - metrics.tmHeight + 1) / 2;
        } else {
            imageOffset.x -= padding;
            textOffset.y = (box.cy - metrics.tmHeight - 1) / 2;
        }
    }
    // A pressed or checked button's content moves a pixel down and along,
    // where the look shifts pressed faces and draws no image shadows.
    if ((m_nStyle & kCheckedOrPressed) != 0 && !customizing && !look->IsButtonImageShadowed() &&
        look->ShiftsPressedImage()) {
        imageOffset += CPoint(1, 1);
        textOffset.y += 1;
        textOffset.x += horizontal ? 1 : -1;
    }
    // This value stands if no image is drawn; otherwise DrawImage replaces it.
    BOOL textDisabled = (m_nStyle & kDisabled) != 0;
    if (showImage && images != nullptr)
        DrawImage(dc, *images, area.TopLeft() + imageOffset, customizing, highlighted, grayDisabledButtons,
                  textDisabled);

    const bool textBelow = m_bTextBelow && horizontal && !text.IsEmpty();
    if (textBelow || textBeside) {
        const int state = StateNumber(m_nStyle, highlighted);
        CKTLookButtonState button = LookState(customizing);
        // Only the copy is marked disabled, so the look picks a colour that matches the image
        // while m_nStyle stays unchanged.
        if (textDisabled) button.style |= kDisabled;
        const COLORREF color = look->GetToolbarButtonTextColor(button, state);
        // The old colour and background mode are put back after the text, as the caller's device
        // context is used for more than this label.
        const COLORREF previousColor = dc->SetTextColor(color);
        const int previousMode = dc->SetBkMode(TRANSPARENT);
        const int large = KTToolBarClass::IsLargeIcons() ? 2 * padding : 0;
        if (textBeside && horizontal) {
            CRect label = area;
            // Continuing the 70-wide example, the label starts at 3 + 4 + 16 = 23 from the left of
            // the area, plus the large-icon gap if there is one.
            label.left = showImage ? area.left + padding + imageOffset.x + imageSize.cx + large : area.left + 1 + padding;
            label.top = area.top + textOffset.y;
            DrawButtonText(dc, text, label, DT_SINGLELINE, color, state);
        } else if (textBeside) {
            // On a vertical bar the text starts beneath the image, so the offset grows by the
            // image height.
            if (showImage) textOffset.y += imageSize.cy + large;
            const int x = (area.left + area.right) / 2 - textExtent.cy / 2;
            // The rectangle is deliberately inverted, with left greater than right, so the text
            // starts at the right side of a centred strip one line high. For an area from 0 to 24
            // and a line height of 14, x is 5 and left is 19. DT_NOCLIP keeps DrawText from
            // clipping to this rectangle. The max centres the text in the remaining length, or
            // starts it at the offset if it is too long.
            CRect label(x + textExtent.cy, area.top + textOffset.y +
                                               std::max(0, (area.Height() - textOffset.y - textExtent.cx) / 2),
                        x, area.bottom);
            dc->DrawText(text, &label, DT_SINGLELINE | DT_NOCLIP);
        } else {
            // Centres the width stored by CalcSize, then moves the left edge in by the text
            // offset. With an area from 0 to 48 and a stored width of 36, the label runs from 6 +
            // 3 = 9 to 42.
            CRect label((area.left + area.right - m_sizeText.cx) / 2 + textOffset.x, 0,
                        (area.left + area.right + m_sizeText.cx) / 2, 0);
            // The image height comes from the list, not from showImage, so buttons sharing a list
            // keep their labels level even if one shows no image.
            label.top = area.top + textOffset.y + imageSize.cy + padding;
            if (m_bExtraSize) label.top += look->GetButtonExtraSize().cy / 2;
            label.bottom = area.bottom;
            DrawButtonText(dc, text, label, KTToolBarClass::IsTextWrap() ? DT_CENTER | DT_WORDBREAK : DT_CENTER,
                           color, state);
        }
        dc->SetBkMode(previousMode);
        dc->SetTextColor(previousColor);
    }

    // The border follows the full rectangle, not the area reduced by the extra size. A checked or
    // pressed button gets border state 1 even while highlighted; disabled and indeterminate ones
    // get no highlight border.
    if (!customizing && HasBorder() && drawBorder) {
        CRect border = rect;
        const CKTLookButtonState button = LookState(customizing);
        if ((m_nStyle & kCheckedOrPressed) != 0)
            look->DrawButtonBorder(dc, button, border, 1);
        else if (highlighted && (m_nStyle & kNoHotBorder) == 0)
            look->DrawButtonBorder(dc, button, border, 2);
    }
}

// Draws the button as a row of a list and returns the width used: the image column plus the text,
// limited to the label's room. m_bText is switched off for the duration and restored before the
// final return, so any new exit in between has to restore it too.
int CKTToolbarButton::PaintInList(CDC* dc, const CRect& rect, BOOL selected)
{
    if (dc == nullptr) return 0;
    const BOOL showText = m_bText;
    m_bText = FALSE;
    CKTToolBarImages& menu = CKTToolBar::SharedImages(CKTToolBar::kMenu);
    CKTToolBarImages& standard = CKTToolBar::SharedImages(CKTToolBar::kNormal);
    // A user image comes from the user-image store (none without one).
    CKTToolBarImages* images = m_bUserButton ? KTGetUserImages()
                                             : (menu.GetCount() > 0 && menu.GetCount() == standard.GetCount() ? &menu
                                                                                                             : &standard);
    const CSize menuImage = CKTToolBar::GetDefaultImageSize();
    const bool hasImage = images != nullptr && GetImage() >= 0 && GetImage() < images->GetCount();
    CKTVisualManager* look = CKTVisualManager::Current();
    // The extra 6 pixels leave a margin of 3 on either side of the image, which is drawn 3 pixels
    // in. A 16-wide image gives a column of 22.
    CRect column(rect.left, rect.top, rect.left + menuImage.cx + 6, rect.bottom);
    CRect selection = rect;
    // A selected row with an image shows its column as a highlighted button, and the selection bar
    // starts to the right of it. Without an image the bar covers the whole row.
    if (selected && hasImage) {
        CKTLookButtonState button = LookState(FALSE);
        look->FillButtonInterior(dc, button, column, 2);
        look->DrawButtonBorder(dc, button, column, 2);
        selection.left = column.right;
    }
    const COLORREF textColor = look->FillCustomizeListItem(dc, selection, selected);
    CRect label = rect;
    label.left = rect.left + menuImage.cx + 2 * Scaled(4) + 2;
    // This tests only that the image index is not negative, so a tool's icon can be drawn even
    // when the index lies beyond the list and hasImage is false.
    CKTUserTool* tool = images != nullptr && GetImage() >= 0 ? KTToolDrawnForButton(m_nID, m_bUserButton) : nullptr;
    if (tool != nullptr) {
        tool->DrawIcon(dc, column);  // a user tool shows its own icon
    } else if (hasImage) {
        ImageDrawContext context;
        // Unlike DrawImage, this opens its own drawing pass at the default image size. EndDraw is
        // paired only with a successful BeginDraw; if that fails the row is drawn without an
        // image.
        if (images->BeginDraw(context, menuImage)) {
            const CPoint at = rect.TopLeft() + CPoint(3, 3);
            const bool shadow = selected && look->IsButtonImageShadowed() && !HighContrast();
            if (shadow) {
                images->DrawAt(dc->GetSafeHdc(), at.x + 1, at.y + 1, GetImage(), FALSE, FALSE, FALSE, TRUE);
                images->DrawAt(dc->GetSafeHdc(), at.x - 1, at.y - 1, GetImage());
            } else {
                images->DrawAt(dc->GetSafeHdc(), at.x, at.y, GetImage(), FALSE, FALSE, FALSE, FALSE,
                               !selected && look->m_bFadeInactiveImages);
            }
            images->EndDraw(context);
        }
    }
    const CString text = GetDisplayText();
    int width = column.Width();
    if (!text.IsEmpty()) {
        const COLORREF previousColor = dc->SetTextColor(textColor);
        const int previousMode = dc->SetBkMode(TRANSPARENT);
        dc->DrawText(text, &label, DT_SINGLELINE | DT_VCENTER);
        dc->SetBkMode(previousMode);
        dc->SetTextColor(previousColor);
        // With a column of 22 and text 40 wide in a row with enough room, the result is 62; longer
        // text adds no more than the label's width.
        width += std::min<int>(dc->GetTextExtent(text).cx, label.Width());
    }
    m_bText = showText;
    return width;
}
