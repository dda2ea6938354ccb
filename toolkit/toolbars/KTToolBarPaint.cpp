// How a toolbar paints: the look's background, every visible button with
// the image set its state asks for, separators, the customise selection
// and the insertion mark of a dragged button.
#include <algorithm>

#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalDataDpi.h"
#include "toolkit/core/KTMemDC.h"
#include "toolkit/docking/KTControlBarImpl.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTCustomizeButton.h"
#include "toolkit/toolbars/KTCustomizeMenuButton.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolbarButton.h"
#include "toolkit/toolbars/KTUserImages.h"

namespace {

constexpr int kRegionCorner = 4;
constexpr int kChevronSlack = 10;  // the chevron's arrow may reach past its rectangle

bool HasImages(const CKTToolBarImages& images)
{
    return images.GetCount() > 0;
}

}  // namespace

// In menu mode m_iHighlighted alone decides. Otherwise a button that holds the capture takes the
// highlight from the others: with m_iHighlighted 2 and m_iButtonCapture 4, index 2 gives FALSE and
// index 4 gives TRUE. A negative capture index means that no button holds it.
BOOL CKTToolBar::IsButtonHighlighted(int index) const
{
    if (KTToolBarClass::IsCustomizeMode() && !m_bLocked) return FALSE;
    if (m_bMenuMode) return index == m_iHighlighted;
    if (index != m_iHighlighted && index != m_iButtonCapture) return FALSE;
    return m_iButtonCapture < 0 || index == m_iButtonCapture;
}

CRect CKTToolBar::GetSeparatorRect(const CKTToolbarButton& button, BOOL horizontal) const
{
    CRect rect = button.Rect();
    // A separator that wraps a horizontal bar stands for the gap between two rows, so its area
    // spans the client width and begins under the button. With a bottom of 22 it runs from 22 to
    // 22 + kRowGap, whatever the button's own width is.
    if (button.m_bWrap && horizontal) {
        CRect client;
        GetClientRect(client);
        rect = CRect(client.left, rect.bottom, client.right, rect.bottom + kRowGap);
    }
    return rect;
}

CSize CKTToolBar::DrawImageSize() const
{
    const bool menuSizes = m_bMenuMode && !m_bMenuUsesToolbarSizes;
    CSize size = menuSizes ? s_menuImageSize : CurrentImageSize();
    // A locked bar follows its own scaling switch, and the others follow the one all toolbars
    // share. With scaling off the factor is 1.0 and the size is returned unscaled.
    const bool scalingOff = m_bLocked ? m_bLockedNoDpiScaling : KTToolBarClass::IsNoDpiScaling();
    const double scale = scalingOff ? 1.0 : KTGetGlobalData().GetDpiScale(GetSafeHwnd());
    if (scale == 1.0) return menuSizes ? MenuImageSize() : size;
    // A menu width of -1 is a marker and no size, so it must be replaced by a real size before the
    // multiplication below.
    if (menuSizes && size.cx == -1) size = scale > 1.0 && m_bFollowsLargeIcons ? s_defaultImageSize : CurrentImageSize();
    // Adding 0.5 before the cast rounds to the nearest pixel instead of cutting off: 16 at scale
    // 1.25 gives 20, and 15 at scale 1.5 gives 22.5, which becomes 23.
    return CSize(int(size.cx * scale + 0.5), int(size.cy * scale + 0.5));
}

// Returns the image set for the button's state, or null when it shows no image. usesDisabled
// becomes TRUE when the returned set already holds disabled pictures; DrawButton reads it to
// decide whether the button still has to be grayed.
CKTToolBarImages* CKTToolBar::ChooseButtonImages(const CKTToolbarButton& button, BOOL highlighted, BOOL& usesDisabled)
{
    usesDisabled = FALSE;
    CKTToolBarImages* normal = ChooseImageStore();
    if (normal == nullptr || !HasImages(*normal)) return nullptr;
    // A user image comes from the user-image store, never from the standard
    // set at the same index; without a store the button shows no image. A
    // locked bar draws only from its own sets.
    if (!m_bLocked && button.IsUserImage() && button.GetImage() >= 0) {
        CKTToolBarImages* user = KTUserImagesToDraw();
        return user != nullptr && HasImages(*user) ? user : nullptr;
    }
    // The item that moves a bar's partner keeps its normal image when disabled.
    const bool disabledStyle = (button.GetStyle() & CKTToolbarButton::kDisabled) != 0 &&
                               !KTToolBarClass::IsCustomizeMode() &&
                               !button.IsKindOf(RUNTIME_CLASS(CKTCustomizeMenuButton));
    if (m_bMenuMode && !m_bMenuUsesToolbarSizes) {
        CKTToolBarImages& disabledMenu = ImagesOf(kDisabledMenu);
        CKTToolBarImages& menu = ImagesOf(kMenu);
        CKTToolBarImages& disabled = ImagesOf(kDisabled);
        // The sets are tried in the order disabled menu, menu, disabled, normal. A disabled button
        // on a bar with menu images but no disabled menu images therefore gets the plain menu
        // image, with usesDisabled FALSE so that it can still be grayed.
        usesDisabled = disabledStyle && (HasImages(disabledMenu) || (!HasImages(menu) && HasImages(disabled)));
        if (disabledStyle && HasImages(disabledMenu)) return &disabledMenu;
        if (HasImages(menu)) {
            usesDisabled = FALSE;
            return &menu;
        }
        return usesDisabled ? &disabled : normal;
    }
    // The disabled and cold sets must come from the same size family as the chosen normal set, so
    // the choice is made once here for both.
    const bool large = normal == &ImagesOf(kLargeNormal);
    CKTToolBarImages& disabled = ImagesOf(large ? kLargeDisabled : kDisabled);
    CKTToolBarImages& cold = ImagesOf(large ? kLargeCold : kCold);
    if (disabledStyle && HasImages(disabled)) {
        usesDisabled = TRUE;
        return &disabled;
    }
    const bool pressed = (button.GetStyle() & CKTToolbarButton::kPressed) != 0;
    // Cold images are for a button at rest. A highlighted, pressed or dropped-down one falls
    // through to the normal set, as does a disabled one in those states when there is no disabled
    // set.
    if (!highlighted && !pressed && !button.IsDroppedDown() && HasImages(cold)) return &cold;
    return normal;
}

BOOL CKTToolBar::DrawButton(CDC* dc, CKTToolbarButton& button, CKTToolBarImages* images, BOOL highlighted,
                            BOOL usesDisabled)
{
    // A button that is not shown counts as drawn: the result is TRUE and nothing is painted.
    if (!button.m_bVisible || button.m_bHiddenByLayout) return TRUE;
    const BOOL customizeLook = KTToolBarClass::IsCustomizeMode() && !KTToolBarClass::IsAltCustomizing() && !m_bLocked;
    // Graying on top of a disabled image set happens only when the automatic graying option is on;
    // otherwise such images are taken as gray enough already.
    const BOOL grayDisabled = m_bGrayDisabledButtons && (!usesDisabled || KTToolBarClass::IsAutoGrayDisabled());
    button.Paint(dc, button.Rect(), images, IsHorizontal(), customizeLook, highlighted, m_bDrawButtonBorders,
                 grayDisabled);
    if (!customizeLook && button.HasBadge()) button.DrawBadge(dc);
    return TRUE;
}

void CKTToolBar::DrawSeparator(CDC* dc, const CRect& rect, BOOL horizontal)
{
    CKTVisualManager::Current()->DrawSeparator(dc, this, rect, horizontal);
}

void CKTToolBar::DrawDragMarker(CDC* dc)
{
    CPen pen(PS_SOLID, 1, KTGetGlobalData().clrBtnText);
    CGdiObject* previous = dc->SelectObject(&pen);
    const CRect& r = m_rectDrag;
    for (int i = 0; i < 2; ++i) {
        if (IsHorizontal()) {
            const int x = r.left + r.Width() / 2 + i - 1;
            dc->MoveTo(x, r.top);
            dc->LineTo(x, r.bottom);
            dc->MoveTo(r.left + i, r.top + i);
            dc->LineTo(r.right - i, r.top + i);
            dc->MoveTo(r.left + i, r.bottom - i - 1);
            dc->LineTo(r.right - i, r.bottom - i - 1);
        } else {
            const int y = r.top + r.Height() / 2 + i - 1;
            dc->MoveTo(r.left, y);
            dc->LineTo(r.right, y);
            dc->MoveTo(r.left + i, r.top + i);
            dc->LineTo(r.left + i, r.bottom - i);
            dc->MoveTo(r.right - i - 1, r.top + i);
            dc->LineTo(r.right - i - 1, r.bottom - i);
        }
    }
    // The pen is a local object, so the previous one must be selected again before its destructor
    // runs; GDI does not properly delete a pen that is still selected into a device context.
    dc->SelectObject(previous);
}

void CKTToolBar::DoPaint(CDC* target)
{
    CKTDrawOnGlass glass(IsOnGlass());
    CRect clip, client;
    target->GetClipBox(clip);
    GetClientRect(client);
    // One buffer for the whole client area; a transparent docked bar starts
    // it from what lies behind.
    CKTMemDC buffer(*target, client, 255);
    CDC* dc = &buffer.GetDC();
    if (buffer.bMemDC && (GetStyle() & kTransparentStyle) != 0 && !m_bFloating)
        dc->BitBlt(client.left, client.top, client.Width(), client.Height(), target, client.left, client.top, SRCCOPY);
    const BOOL horizontal = IsHorizontal();
    CKTVisualManager* look = CKTVisualManager::Current();
    // A transparent docked bar shows what lies behind it; its gripper is
    // drawn with the non-client area.
    if ((GetStyle() & kTransparentStyle) == 0 || m_bFloating) look->FillBarBackground(dc, this, client, client);
    OnFillBackground(dc);
    const COLORREF previousText = dc->SetTextColor(GetButtonTextColor());
    const int previousMode = dc->SetBkMode(TRANSPARENT);
    CGdiObject* previousFont = dc->SelectObject(LayoutFont());

    // The image store draws states as this look wants them; with cold images
    // the disabled ones are not embossed during this paint.
    const BOOL savedEmboss = look->m_bEmbossDisabledImages;
    // The test looks at the cold set of the size in use. The look object is shared, so the flag
    // changed here is put back at the end of the paint.
    if (HasImages(ImagesOf(ChooseImageStore() == &ImagesOf(kLargeNormal) ? kLargeCold : kCold)))
        look->m_bEmbossDisabledImages = FALSE;
    // LookOptions() gives a reference to options that all image sets share. The three fields are
    // saved here and restored below, and a new early return in between would leave this bar's
    // settings behind for other painters.
    KTImageLookOptions& imageLook = CKTToolBarImages::LookOptions();
    const BOOL savedImageEmboss = imageLook.embossDisabled;
    const BOOL savedImageShadow = imageLook.shadowHighlighted;
    const COLORREF savedShadowBase = imageLook.shadowBase;
    // Copied after the cold image test, because that test may just have cleared the flag.
    imageLook.embossDisabled = look->m_bEmbossDisabledImages;
    imageLook.shadowHighlighted = look->m_bShadowHotImages;
    imageLook.shadowBase = look->GetFadedImageBaseColor();
    const CSize drawSize = DrawImageSize();
    ImageDrawContext context;
    context.useFadedStrip = look->m_bFadeInactiveImages;
    // The set whose BeginDraw succeeded and whose EndDraw is still due. At most one set is open at
    // a time, and null means that there is nothing to end.
    CKTToolBarImages* open = nullptr;
    bool paintButtons = true;
    if (CKTToolBarImages* normal = ChooseImageStore(); normal != nullptr && HasImages(*normal)) {
        normal->TakeFaceColor(KTGetGlobalData().clrBtnFace);
        // If the normal set cannot be opened, the loop is skipped, separators included. The
        // selection frame, the insertion mark and the restoring of the shared options still run.
        if (normal->BeginDraw(context, drawSize))
            open = normal;
        else
            paintButtons = false;
    }
    for (int index = 0; paintButtons && index < GetCount(); ++index) {
        CKTToolbarButton& button = *GetButton(index);
        CRect overlap;
        if (button.IsSeparator()) {
            const CRect rect = GetSeparatorRect(button, horizontal);
            // The last argument is TRUE only for a plain separator on a horizontal bar. One that
            // breaks the row passes FALSE, the same value as on a vertical bar, because its line
            // runs between two rows.
            if (!button.m_bHiddenByLayout && overlap.IntersectRect(rect, clip))
                DrawSeparator(dc, rect, !(button.m_bWrap && horizontal) && horizontal);
            continue;
        }
        // Only buttons the paint DC can show are drawn.
        if (!overlap.IntersectRect(button.Rect(), clip) || !target->RectVisible(button.Rect())) continue;
        const BOOL highlighted = IsButtonHighlighted(index);
        BOOL usesDisabled = FALSE;
        CKTToolBarImages* images = OverrideButtonImages(button, ChooseButtonImages(button, highlighted, usesDisabled));
        // Neighbouring buttons with the same set share one BeginDraw, and the sets are swapped
        // only when the choice changes. If the new set fails to open, open becomes null, this
        // button is drawn without an image and the next button tries again.
        if (images != open && images != nullptr) {
            if (open != nullptr) open->EndDraw(context);
            images->TakeFaceColor(KTGetGlobalData().clrBtnFace);
            open = images->BeginDraw(context, drawSize) ? images : nullptr;
        }
        DrawButton(dc, button, images != nullptr ? open : nullptr, highlighted, usesDisabled);
    }
    // The index can be left over from a time when the bar had more buttons, so it is cleared
    // before DrawSelectionFrame looks the button up.
    if (m_iSelected >= GetCount()) m_iSelected = -1;
    DrawSelectionFrame(dc);
    if (KTToolBarClass::IsCustomizeMode() && !m_bLocked && m_iDragIndex >= 0) DrawDragMarker(dc);
    if (open != nullptr) open->EndDraw(context);
    look->m_bEmbossDisabledImages = savedEmboss;
    imageLook.embossDisabled = savedImageEmboss;
    // The bar's look decides for this paint only: images drawn elsewhere keep theirs.
    imageLook.shadowHighlighted = savedImageShadow;
    imageLook.shadowBase = savedShadowBase;
    dc->SelectObject(previousFont);
    dc->SetBkMode(previousMode);
    dc->SetTextColor(previousText);
}

void CKTToolBar::DrawSelectionFrame(CDC* dc)
{
    // Only the bar that holds the customise selection frames its selected
    // button, and only a button that may be edited.
    if (!KTToolBarClass::IsCustomizeMode() && !KTToolBarClass::IsAltCustomizing()) return;
    if (m_bLocked || KTToolBarClass::GetCustomizeSelection() != this) return;
    const CKTToolbarButton* selected = GetButton(m_iSelected);
    if (selected == nullptr || !selected->IsEditable()) return;
    CRect frame = selected->Rect();
    CBrush brush(KTGetGlobalData().clrBtnText);
    dc->FrameRect(frame, &brush);
    frame.DeflateRect(1, 1);
    dc->FrameRect(frame, &brush);
}

CRect CKTToolBar::GetInvalidateRect(int index) const
{
    const CKTToolbarButton* button = GetButton(index);
    if (button == nullptr) return CRect(0, 0, 0, 0);
    CRect rect = button->GetInvalidateRect();
    if (button == m_pCustomizeButton) {
        rect.right += kChevronSlack;
        rect.bottom += kChevronSlack;
    }
    // The look may draw past a button's own rectangle, so its extra size is added on all four
    // sides; without it, remains of the old state could stay on screen.
    const CSize extra = CKTVisualManager::Current()->GetButtonExtraSize();
    rect.InflateRect(extra.cx, extra.cy);
    return rect;
}

CKTToolbarButton* CKTToolBar::InvalidateButton(int index)
{
    CKTToolbarButton* button = GetButton(index);
    if (button == nullptr) return nullptr;
    // The button is returned even without a window, so null tells the caller that the index is
    // invalid and not that nothing was repainted.
    if (GetSafeHwnd() == nullptr) return button;
    if (button == m_pCustomizeButton) {
        RedrawChevron();
    } else {
        const CRect rect = GetInvalidateRect(index);
        InvalidateRect(rect, TRUE);
    }
    return button;
}

void CKTToolBar::RedrawChevron()
{
    auto* chevron = dynamic_cast<CCustomizeButton*>(m_pCustomizeButton);
    if (chevron == nullptr || GetSafeHwnd() == nullptr) return;
    InvalidateRect(GetInvalidateRect(ButtonToIndex(chevron)), TRUE);
    // The chevron may reach beyond the client area into the bar's border.
    const CSize extra = chevron->m_extraSize;
    if (extra.cx == 0 && extra.cy == 0) return;
    CRect outer = chevron->Rect();
    outer.right += kChevronSlack;
    outer.bottom += kChevronSlack;
    outer.InflateRect(extra.cx, extra.cy);
    // InvalidateRect reaches the client area only. RDW_FRAME also has the border repainted where
    // it meets the rectangle, which is why the part in the border needs this second call.
    RedrawWindow(outer, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_NOCHILDREN);
}

void CKTToolBar::OnVisualManagerChanged()
{
    // The flag has to be set first, since UpdateWindowRegion reads it to choose between a rounded
    // region and none.
    m_bRoundedRegion = CKTVisualManager::Current()->IsToolbarRounded(this);
    UpdateWindowRegion();
    if (!m_bLocked && !IsTabbed() && GetSafeHwnd() != nullptr) AdjustSizeImmediate(TRUE);
    ReloadAllImages();
}

BOOL CKTToolBar::OnEraseBkgnd(CDC*)
{
    // Reporting the background as erased keeps the system from filling it first; DoPaint draws the
    // background itself through its buffer, which avoids flicker.
    return TRUE;
}

namespace {

bool ToolBarHasWindowRegion(HWND window)
{
    CRgn region;
    // GetWindowRgn copies into a region that must already exist, hence the empty one. It returns
    // ERROR for a window without a region.
    region.CreateRectRgn(0, 0, 0, 0);
    return ::GetWindowRgn(window, static_cast<HRGN>(region.GetSafeHandle())) != ERROR;
}

}  // namespace

void CKTToolBar::UpdateWindowRegion()
{
    if (GetSafeHwnd() == nullptr) return;
    // Only the width and height are used, because a window region is measured from the window's
    // own corner. After a successful SetWindowRgn the system owns the region, so it is not deleted
    // here.
    CRect window;
    GetWindowRect(window);
    // Only a bar in a dock bar is rounded.
    if (!m_bRoundedRegion || GetParentDockBar() == nullptr) {
        // Removing a region the bar does not have would only repaint the
        // parent over the bar, covering children that already painted.
        if (ToolBarHasWindowRegion(GetSafeHwnd())) ::SetWindowRgn(GetSafeHwnd(), nullptr, TRUE);
        return;
    }
    ::SetWindowRgn(GetSafeHwnd(), CreateRoundRectRgn(0, 0, window.Width() + 1, window.Height() + 1, kRegionCorner, kRegionCorner), TRUE);
}

void CKTToolBar::OnSize(UINT type, int cx, int cy)
{
    // The rounded region is built from the window size and has to be made anew after a resize.
    UpdateWindowRegion();
    CKTBaseToolBar::OnSize(type, cx, cy);
    LayoutButtons();
}

void CKTToolBar::OnSysColorChange()
{
    KTGLOBAL_DATA& data = KTGetGlobalData();
    // Must be read before UpdateSysColors refreshes the flags. A change from black to white high
    // contrast compares as equal, so it recolours the bar but does not make the frame lay itself
    // out again.
    const bool wasHighContrast = data.bIsBlackHighContrast || data.bIsWhiteHighContrast;
    data.UpdateSysColors();
    CKTVisualManager::Current()->UpdateColors();
    ReloadAllImages();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE);
    if (wasHighContrast == (data.bIsBlackHighContrast || data.bIsWhiteHighContrast)) return;
    // Entering or leaving high contrast changes the look of the whole frame.
    if (CFrameWnd* frame = GetParentFrame()) {
        frame->RecalcLayout();
        frame->SendMessage(VIVI_CHANGEVISUALMANAGER, 0, 0);
    }
}

// ---- the non-client area ----

namespace {

// Raises a toolbar's non-client painting flag for its lifetime.
class ToolbarNonClientPaintScope {
public:
    explicit ToolbarNonClientPaintScope(BOOL& flag) : m_flag(flag), m_was(flag) { m_flag = TRUE; }
    // Puts back the earlier value instead of FALSE, so a scope opened inside another one does not
    // lower the flag too soon.
    ~ToolbarNonClientPaintScope() { m_flag = m_was; }
    ToolbarNonClientPaintScope(const ToolbarNonClientPaintScope&) = delete;
    ToolbarNonClientPaintScope& operator=(const ToolbarNonClientPaintScope&) = delete;

private:
    BOOL& m_flag;
    BOOL m_was;
};

}  // namespace

void CKTToolBar::DoNcPaint(CDC* dc)
{
    if (IsKindOf(RUNTIME_CLASS(CKTPopupMenuBar))) return;
    ToolbarNonClientPaintScope painting(m_bPaintingNonClient);
    CKTControlBarImpl(this).DrawNonClient(dc);
}

BOOL CKTToolBar::IsDockedInDockBar() const
{
    return !m_bFloating && GetParentDockBar() != nullptr;
}

// The result holds four border widths and is no rectangle on the screen. A 200 by 50 window at
// (100, 100) with a 194 by 46 client area starting at (103, 102) gives left 3, top 2, right 3 and
// bottom 2.
CRect CKTToolBar::GetNonClientMargins() const
{
    const HWND handle = GetSafeHwnd();
    if (handle == nullptr) return CRect();
    CRect window, client;
    ::GetWindowRect(handle, &window);
    ::GetClientRect(handle, &client);
    POINT origin{0, 0};
    ::ClientToScreen(handle, &origin);
    const int left = origin.x - window.left, top = origin.y - window.top;
    return CRect(left, top, window.Width() - left - client.Width(), window.Height() - top - client.Height());
}

// TRUE means the message is finished and result is its answer. With FALSE result is left untouched
// and the caller has to go on with the message.
BOOL CKTToolBar::HandleNonClientMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // The bar of a popup menu has no frame of its own.
    if (IsKindOf(RUNTIME_CLASS(CKTPopupMenuBar))) return FALSE;
    switch (message) {
    case WM_NCCALCSIZE: {
        // The first rectangle (the window's, in its parent) becomes the client area.
        auto* window = reinterpret_cast<RECT*>(lParam);
        if (window == nullptr) return FALSE;
        CRect client(*window);
        CKTControlBarImpl(this).CalcNcBorders(client);
        *window = client;
        result = 0;
        return TRUE;
    }
    case WM_NCPAINT: {
        ToolbarNonClientPaintScope painting(m_bPaintingNonClient);
        CKTControlBarImpl(this).PaintNonClient(reinterpret_cast<HRGN>(wParam));
        result = 0;
        return TRUE;
    }
    case WM_NCHITTEST:
        result = HTCLIENT;  // the buttons take every click, the borders too
        return TRUE;
    default:
        return FALSE;
    }
}
