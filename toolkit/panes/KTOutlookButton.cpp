// How an Outlook pane button measures and paints itself.
#include "toolkit/panes/KTOutlookButton.h"

#include <algorithm>

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTAccessibility.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTWindowAncestry.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/panes/KTOutlookBarPane.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_SERIAL(CKTOutlookButton, CKTToolbarButton, 1)

namespace {

constexpr int kImageTop = 5;          // the image and the label start this far down
constexpr int kHeightPadding = 10;    // below the label
constexpr int kImageFrame = 2;        // the highlight frame around the image
constexpr int kTranslucentPercent = 85;
constexpr int kOffScreen = 0x8000;
constexpr int kFullWidthInset = 5;    // the label's inset with the full-width option
constexpr const char* kWidthPad = "   ";

// Highlighting wins over checked or pressed: 2 for highlighted, 1 for checked or pressed, 0 for
// neither.
int StateOf(UINT style, BOOL highlighted)
{
    if (highlighted) return 2;
    return (style & (CKTToolbarButton::kChecked | CKTToolbarButton::kPressed)) != 0 ? 1 : 0;
}

}  // namespace

CKTOutlookButton::CKTOutlookButton() : CKTToolbarButton(0, -1, nullptr, FALSE, TRUE)
{
    m_bTextBelow = TRUE;
}

CKTOutlookButton::~CKTOutlookButton() = default;

BOOL CKTOutlookButton::CanBeDroppedOn(CWnd* bar) const
{
    return dynamic_cast<CKTOutlookBarPane*>(bar) != nullptr;
}

void CKTOutlookButton::SetImageIndex(int image)
{
    // Locked: the pane's image index is never shared with the command manager.
    const BOOL userImage = IsUserImage();
    SetUserImageFlag(FALSE);
    CKTToolbarButton::SetImageIndex(image);
    // The flag was lowered only for the base call and gets its former value back.
    SetUserImageFlag(userImage);
}

// A parent that is not an Outlook pane leaves the owner null, so code that uses the owner has to
// allow for that.
void CKTOutlookButton::OnAttachToParent(CWnd* parent)
{
    CKTToolbarButton::OnAttachToParent(parent);
    m_pOwnerPane = dynamic_cast<CKTOutlookBarPane*>(parent);
}

BOOL CKTOutlookButton::GetOwnerPaneState() const
{
    return m_pOwnerPane != nullptr && m_pOwnerPane->ResolveTriStateOption();
}

CKTLookButtonState CKTOutlookButton::LookState(BOOL customizing) const
{
    CKTLookButtonState state = CKTToolbarButton::LookState(customizing);
    state.kind = CKTLookButtonState::kOutlookButton;
    state.ownerPaneState = GetOwnerPaneState();
    // A property sheet's navigation pane or an options dialog's page list.
    state.inDialog = KTHasDialogAncestor(m_pOwnerPane);
    return state;
}

BOOL CKTOutlookButton::IsParentSheetNavigation() const
{
    return m_pOwnerPane != nullptr && m_pOwnerPane->IsSheetNavigationPane();
}

int CKTOutlookButton::ScaledForOwner(int value) const
{
    return KTGetGlobalUtils().ScaleIntForWindow(value, m_pOwnerPane != nullptr ? m_pOwnerPane->GetSafeHwnd() : nullptr);
}

CRect CKTOutlookButton::GetImageRect() const
{
    if (m_sizeImage.cx <= 0 || m_sizeImage.cy <= 0) return CRect(0, 0, 0, 0);
    CRect area = Rect();
    area.top += kImageFrame;
    // For a button 100 wide at the origin and a 32 by 32 image, left is (100 - 32) / 2 = 34. The
    // widening then gives a rectangle from 32 to 68 across and from 2 to 34 down.
    const int left = area.left + (area.Width() - m_sizeImage.cx) / 2;
    CRect image(CPoint(left, area.top), m_sizeImage);
    image.InflateRect(kImageFrame, 0);
    return image;
}

// The badge sits in the top right corner of the button, or of the image on a sheet's navigation
// pane, where the button falls back to its own rectangle if the image has no size.
CRect CKTOutlookButton::GetBadgeRect() const
{
    const CSize size = GetBadgeSize();
    if (size.cx <= 0 || size.cy <= 0) return CRect(0, 0, 0, 0);
    CRect anchor = Rect();
    if (IsParentSheetNavigation()) {
        const CRect image = GetImageRect();
        if (!image.IsRectEmpty()) anchor = image;
    }
    return CRect(CPoint(anchor.right - size.cx, anchor.top), size);
}

BOOL CKTOutlookButton::FillAccData(CWnd* window, CKTAccessibilityData& data) const
{
    CKTToolbarButton::FillAccData(window, data);
    if (m_pOwnerPane != nullptr && m_pOwnerPane->GetSafeHwnd() != nullptr) {
        CRect client, overlap;
        m_pOwnerPane->GetClientRect(client);
        // A button that shares no area with the pane's client area is reported as off screen; an
        // empty rectangle counts as such too.
        if (!overlap.IntersectRect(Rect(), client)) data.m_bAccState |= kOffScreen;
    }
    return TRUE;
}

// The label is wrapped within the default width less the width of three blanks, and less the inset
// with the full-width option. A 32 by 32 image, a default size of 100 by 32 and a label 26 high
// give a height of 26 + 32 + 10 = 68.
SIZE CKTOutlookButton::CalcSize(CDC* dc, const CSize& defaultSize, BOOL horizontal)
{
    if (horizontal) return CalcHorizontalSize(dc, defaultSize);
    const int extra = GetOwnerPaneState() ? ScaledForOwner(kFullWidthInset) : 0;
    const int pad = dc != nullptr ? dc->GetTextExtent(CString(kWidthPad)).cx : 0;
    CRect label(extra, 0, defaultSize.cx - pad, 1);
    int labelHeight = 0;
    if (m_bText && dc != nullptr) {
        dc->DrawText(m_strText, &label, DT_CALCRECT | DT_WORDBREAK);
        labelHeight = label.Height();
    }
    const int height = labelHeight + defaultSize.cy + kHeightPadding;
    const int width = std::max<int>(m_sizeImage.cx + 4, std::min<int>(label.Width(), defaultSize.cx));
    // Wrapping cannot break a single long word, so DrawText widens the rectangle instead. A word
    // 120 wide in a default width of 100 clears this flag, and PaintLabel then cuts the text with
    // an ellipsis.
    m_bLabelFits = label.Width() <= defaultSize.cx - extra;
    return CSize(width, height);
}

SIZE CKTOutlookButton::CalcHorizontalSize(CDC* dc, const CSize& defaultSize)
{
    int textWidth = 0;
    if (m_bText && dc != nullptr) textWidth = dc->GetTextExtent(m_strText).cx;
    // With a 32 wide image and 60 of text this is 5 + 32 + 10 + 60 = 107, unless the default width
    // plus 10 is larger. The label flag is not touched on this path.
    const int width = std::max<int>(defaultSize.cx + kHeightPadding, kImageTop + m_sizeImage.cx + 10 + textWidth);
    return CSize(width, std::max<int>(defaultSize.cy, m_sizeImage.cy));
}

void CKTOutlookButton::PaintBackground(CDC* dc, const CRect& highlight, CSize extra, BOOL hasImage, BOOL customizing,
                                       BOOL highlighted)
{
    const BOOL translucent = m_pOwnerPane != nullptr && m_pOwnerPane->IsTranslucentHighlight();
    // A translucent highlight lightens the pixels already on the device context, so it has to run
    // before the image is drawn. The theme's fill is skipped in this mode even when nothing is
    // highlighted.
    if (translucent) {
        if (highlighted && !customizing) {
            CKTDrawManager draw(*dc);
            draw.LightenRectPixels(highlight, 100 + kTranslucentPercent);
        }
        return;
    }
    if (!hasImage) return;
    CRect fill = highlight;
    // This takes back part of the shrinking done in Paint. With an extra of 6, Paint deflates by 4
    // and this inflates by 2, so a full-width fill ends 2 pixels inside the button.
    if (extra != CSize(0, 0)) fill.InflateRect(extra.cx / 2 - 1, extra.cy / 2 - 1);
    PaintThemeState(dc, fill, highlighted);
}

void CKTOutlookButton::PaintLabel(CDC* dc, CRect labelRect, BOOL highlighted)
{
    if (!m_bText || m_strText.IsEmpty()) return;
    const int state = StateOf(m_nStyle, highlighted);
    const BOOL background = m_pOwnerPane != nullptr && m_pOwnerPane->HasBackgroundImage();
    // The value -1 stands for no colour chosen yet. It remains for a disabled button without a
    // background image, for a button without an owner, and when the pane returns -1; the fallback
    // below then decides.
    COLORREF colour = COLORREF(-1);
    if ((m_nStyle & kDisabled) != 0) {
        if (background) colour = KTGetGlobalData().clrGrayText;
    } else if (m_pOwnerPane != nullptr) {
        colour = m_pOwnerPane->GetTextColor();
    }
    if (colour == COLORREF(-1)) {
        colour = background ? KTGetGlobalData().clrWindowText
                            : CKTVisualManager::Current()->GetToolbarButtonTextColor(LookState(FALSE), state);
    }
    if (GetOwnerPaneState()) labelRect.DeflateRect(ScaledForOwner(kFullWidthInset), 0);
    const COLORREF previous = dc->SetTextColor(colour);
    CString text = m_strText;
    // A label that fits is centred and wrapped; one with a word too wide starts at the left, so
    // its beginning stays readable.
    const UINT format = m_bLabelFits ? DT_CENTER | DT_WORDBREAK : DT_WORDBREAK | DT_END_ELLIPSIS;
    dc->DrawText(text, &labelRect, format);
    // The old colour goes back so that whatever is drawn next on this context does not inherit it.
    dc->SetTextColor(previous);
}

// The drawing order matters, as each step covers the one before: background, image, border, label,
// then the pane's overlay or the badge. The pane may take over the image and the overlay.
void CKTOutlookButton::Paint(CDC* dc, const CRect& rect, CKTToolBarImages* images, BOOL horizontal, BOOL customizing,
                             BOOL highlighted, BOOL drawBorder, BOOL grayDisabledButtons)
{
    (void)horizontal;
    (void)drawBorder;
    (void)grayDisabledButtons;
    if (dc == nullptr) return;
    // Only the image moves by this pixel while the button is held down under the pointer; the
    // label stays in place.
    const int shift = !customizing && highlighted && (m_nStyle & kPressed) != 0 ? 1 : 0;
    CRect r = rect;
    CRect label = rect;
    const CSize extra = m_bExtraSize ? CKTVisualManager::Current()->GetButtonExtraSize() : CSize(0, 0);
    if (extra != CSize(0, 0)) {
        r.DeflateRect(extra.cx / 2 + 1, extra.cy / 2 + 1);
        label.OffsetRect(0, extra.cy);
    }
    CRect highlight = r;
    label.top += kImageTop;
    const int image = GetImage();
    const BOOL hasImage = images != nullptr && image >= 0;
    CPoint at;
    if (hasImage) {
        at = CPoint(r.left + (r.Width() - m_sizeImage.cx) / 2, r.top + kImageTop);
        // For a 32 high image and no extra size the label starts at 5 + 2 + 32 = 39 below the
        // button's top.
        label.top += 2 + m_sizeImage.cy;
        // Without the full-width option the highlight hugs the image, 36 by 36 around one of 32 by
        // 32; with it the whole button area is used.
        if (!GetOwnerPaneState()) {
            highlight = CRect(at, m_sizeImage);
            highlight.InflateRect(kImageFrame, kImageFrame);
        }
    }
    PaintBackground(dc, highlight, extra, hasImage, customizing, highlighted);
    // The pane is asked even when the button has no image, so it can draw one of its own.
    const BOOL handled = m_pOwnerPane != nullptr && m_pOwnerPane->DrawButtonImage(dc, this, images);
    if (hasImage && !handled)
        images->DrawAt(dc->GetSafeHdc(), at.x + shift, at.y + shift, image, FALSE, (m_nStyle & kDisabled) != 0);
    const BOOL active = highlighted || (m_nStyle & (kChecked | kPressed)) != 0;
    if (!customizing && active) {
        // Here checked comes before highlighted, unlike in StateOf: a checked button keeps state 1
        // under the pointer.
        const int state = (m_nStyle & kChecked) != 0 || (highlighted && (m_nStyle & kPressed) != 0) ? 1 : 2;
        CKTVisualManager::Current()->DrawButtonBorder(dc, highlight, state, TRUE);
    }
    PaintLabel(dc, label, highlighted);
    // An overlay drawn by the pane takes the place of the badge, so the two never overlap.
    const BOOL overlay = m_pOwnerPane != nullptr && m_pOwnerPane->DrawButtonOverlay(dc, this, rect);
    if (!overlay && HasBadge()) DrawBadge(dc);
}
