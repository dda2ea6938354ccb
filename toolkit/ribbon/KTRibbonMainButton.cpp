/*
 * Loads, measures and draws the ribbon's application button and opens what belongs to it. A mouse
 * press and a key tip both go through OpenMainMenu, which picks the main or the backstage
 * category, takes its first panel and shows it in a popup menu or, through OpenBackstage, in a
 * backstage view. Both ways run PrepareMainPanel before a window is created, because the panel's
 * offset, margin and widths depend on the bar's look and font at that moment. Drawing chooses
 * between scenic text, scenic image with arrow and plain image by asking the bar for its look.
 */
#include "toolkit/ribbon/KTRibbonMainButton.h"

#include "toolkit/ribbon/backstage/KTRibbonBackstageView.h"
#include "toolkit/ribbon/backstage/KTRibbonBackstageViewPanel.h"

#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTMemDC.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "platform/a11y/Accessible.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonMainPanel.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPanelMenu.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNCREATE(CKTRibbonMainButton, CKTRibbonButton)

namespace {

constexpr COLORREF kTransparent = RGB(255, 0, 255);
constexpr int kScenicImageSide = 16;  // at 96 DPI
constexpr int kScenicArrowGlyph = 0;   // the menu glyphs' down arrow

// Lists below 32 bits take an alpha channel when the toolkit draws with one.
void ConvertWhenAlphaWanted(CKTToolBarImages& images)
{
    if (globalData.bUseAlphaIcons && images.GetBitsPerPixel() < 32) images.ConvertTo32Bit(kTransparent);
}

}  // namespace

BOOL CKTRibbonMainButton::SetImage(UINT resourceId, BOOL)
{
    // The old image goes first, so a failed load leaves the button without an image rather than
    // with the previous one.
    m_Image.Clear();
    if (!m_Image.LoadById(resourceId)) return FALSE;
    m_Image.UseWholeBitmapAsOneImage();
    ConvertWhenAlphaWanted(m_Image);
    return TRUE;
}

BOOL CKTRibbonMainButton::TakeBitmap(CKTToolBarImages& images, HBITMAP bitmap)
{
    // A null handle is turned away before the list is emptied and the old image stays; a handle
    // GetObject cannot read fails after that and leaves the list empty.
    if (bitmap == nullptr) return FALSE;
    if (images.GetCount() > 0) images.Clear();
    BITMAP info{};
    if (::GetObject(bitmap, sizeof(info), &info) == 0) return FALSE;
    // Set before the bitmap is added, so that a 96 by 32 bitmap goes in as one image of that size.
    images.SetImageSize(CSize(info.bmWidth, info.bmHeight));
    if (images.AddImage(bitmap) < 0) return FALSE;
    images.UseWholeBitmapAsOneImage();
    ConvertWhenAlphaWanted(images);
    return TRUE;
}

BOOL CKTRibbonMainButton::SetImageFromBitmap(HBITMAP bitmap) { return TakeBitmap(m_Image, bitmap); }
BOOL CKTRibbonMainButton::SetScenicImageFromBitmap(HBITMAP bitmap) { return TakeBitmap(m_ScenicImage, bitmap); }

CSize CKTRibbonMainButton::GetImageSize(BOOL) const { return m_Image.GetImageSize(); }

// The image's size; in the scenic look a label, when there is one, is as wide as its text.
CSize CKTRibbonMainButton::GetRegularSize(CDC* dc)
{
    CSize size = m_Image.GetCount() > 0 ? m_Image.GetImageSize() : CSize(0, 0);
    OnCalcTextSize(dc);
    // Only the width is replaced: a 32 by 32 image with a text 70 wide gives 70 by 32, and a text
    // without an image leaves the height at 0.
    if (m_szTextSize.cx > 0) size.cx = m_szTextSize.cx;
    return size;
}

// Only the scenic look shows a text beside the image.
void CKTRibbonMainButton::OnCalcTextSize(CDC* dc)
{
    // Reset ahead of the early return, so a width measured in the scenic look does not live on
    // after the look changes or the text is removed. GetRegularSize relies on the 0.
    m_szTextSize = CSize(0, 0);
    auto* bar = dynamic_cast<CKTRibbonBar*>(GetParentWnd());
    if (dc == nullptr || bar == nullptr || !bar->IsScenicLook() || m_strScenicText.IsEmpty()) return;
    m_szTextSize.cx = dc->GetTextExtent(m_strScenicText).cx;
}

void CKTRibbonMainButton::OnDraw(CDC* dc)
{
    if (dc == nullptr || m_rect.IsRectEmpty()) return;
    // In the scenic look a label, when there is one, stands in for the image.
    auto* bar = dynamic_cast<CKTRibbonBar*>(GetParentWnd());
    if (bar != nullptr && bar->IsScenicLook() && !m_strScenicText.IsEmpty()) {
        CRect text = m_rect;
        text.DeflateRect(1, 0);
        text.OffsetRect(0, 1);
        const int oldMode = dc->SetBkMode(TRANSPARENT);
        CKTVisualManager::Current()->DrawRibbonMainButton(dc, this, text, m_strScenicText);
        dc->SetBkMode(oldMode);
        return;
    }
    const BYTE alpha = IsDisabled() ? 100 : 255;
    if (bar != nullptr && bar->IsScenicLook()) {
        DrawScenicImage(dc, alpha);
        return;
    }
    if (m_Image.GetCount() == 0) return;
    const double scale = globalUtils.GetDpiScaleForWindow(GetHostHwnd());
    // At a scale of exactly 1.0 the image is centred in m_rect pixel for pixel; at other scales it
    // is stretched into the smaller target worked out below.
    const int alignment = scale == 1.0 ? CKTToolBarImages::kCentre : CKTToolBarImages::kStretch;
    CRect target = m_rect;
    if (alignment == CKTToolBarImages::kStretch) {
        // The image keeps its proportions: a square of the scaled size, centred.
        const CSize size = globalUtils.ScaleSizeForWindow(m_Image.GetImageSize(), GetHostHwnd());
        // At a scale of 1.5 a 32 by 32 image becomes 48 by 48; around a centre of (30, 30) its
        // corner is at (6, 6).
        target = CRect(CPoint(m_rect.CenterPoint().x - size.cx / 2, m_rect.CenterPoint().y - size.cy / 2), size);
    }
    m_Image.DrawInRect(dc->GetSafeHdc(), target, 0, alignment, alignment, CRect(), alpha);
}

// A small image (the scenic one when there is one) with the menu arrow to
// its right, the pair centred on the tab.
void CKTRibbonMainButton::DrawScenicImage(CDC* dc, BYTE alpha)
{
    const CKTToolBarImages& images = m_ScenicImage.GetCount() > 0 ? m_ScenicImage : m_Image;
    const HWND host = GetHostHwnd();
    const int side = static_cast<int>(kScenicImageSide * globalUtils.GetDpiScaleForWindow(host));
    const CPoint centre = m_rect.CenterPoint();
    CRect square(CPoint(centre.x - side / 2, centre.y - side / 2), CSize(side, side));
    const CSize glyph = CMenuGlyphs::GlyphSize();
    // The arrow is placed from the square's position before the square moves left. With a centre
    // at 50, a side of 16 and a glyph 8 wide, the square is 42 to 58 and the arrow starts at 58 +
    // 2 - 4 = 56; the square then moves to 38 to 54, which leaves the gap of 2.
    const CPoint arrow(square.right + globalUtils.ScaleIntForWindow(2, host) - glyph.cx / 2,
                       m_rect.top + (m_rect.Height() - glyph.cy) / 2);
    // The black copy one pixel lower must be drawn first, so that it shows only as a shadow under
    // the arrow.
    CMenuGlyphs::DrawAt(dc, kScenicArrowGlyph, CPoint(arrow.x, arrow.y + 1), CMenuGlyphs::kBlack);
    CMenuGlyphs::DrawAt(dc, kScenicArrowGlyph, arrow, IsDisabled() ? CMenuGlyphs::kGray : CMenuGlyphs::kWhite);
    square.OffsetRect(-glyph.cx / 2, 0);
    // Without any image the arrow is still drawn, on its own.
    if (images.GetCount() == 0) return;
    const CSize image = images.GetImageSize();
    // Each axis is judged by itself: with a side of 16, a 16 by 12 image is centred across and
    // stretched down.
    const int horizontal = image.cx == side ? CKTToolBarImages::kCentre : CKTToolBarImages::kStretch;
    const int vertical = image.cy == side ? CKTToolBarImages::kCentre : CKTToolBarImages::kStretch;
    images.DrawInRect(dc->GetSafeHdc(), square, 0, horizontal, vertical, CRect(), alpha);
}

void CKTRibbonMainButton::FillAccessibilityData(CWnd* host, CKTAccessibilityData& data)
{
    CKTRibbonButton::FillAccessibilityData(host, data);
    if (data.m_strAccName.IsEmpty()) data.m_strAccName = "Application menu";
    data.m_nAccRole = ROLE_SYSTEM_BUTTONDROPDOWNGRID;
    data.m_bAccState = STATE_SYSTEM_HASPOPUP | STATE_SYSTEM_FOCUSABLE;
    if (IsHighlighted() || IsFocused()) data.m_bAccState |= STATE_SYSTEM_FOCUSED;
}

// ---- the application menu ---------------------------------------------------------------------------------------

BOOL CKTRibbonMainButton::OpenMainMenu()
{
    CKTRibbonBar* bar = GetOwnerRibbonBar();
    if (IsDisabled() || bar == nullptr || bar->GetSafeHwnd() == nullptr || bar->IsBackstageViewShown()) return FALSE;
    // The backstage category in backstage mode (or without a main category), else the main category.
    CKTRibbonCategory* backstage = bar->GetBackstageCategory();
    const BOOL useBackstage = backstage != nullptr && (bar->IsBackstageMode() || bar->GetMainCategory() == nullptr);
    CKTRibbonCategory* category = useBackstage ? backstage : bar->GetMainCategory();
    if (category == nullptr || category->GetPanelCount() == 0) return FALSE;
    // Print preview blocks only the backstage; the main category's menu can still open in it.
    if (useBackstage && bar->IsPrintPreviewMode()) return FALSE;
    auto* panel = dynamic_cast<CKTRibbonMainPanel*>(category->GetPanel(0));
    if (panel == nullptr) return FALSE;
    CKTWindowDpiState dpi(bar->GetSafeHwnd());
    // A backstage panel shows in the backstage view over the frame.
    if (panel->IsBackstageView()) return OpenBackstage(*bar, *dynamic_cast<CKTRibbonBackstageViewPanel*>(panel));
    CKTBaseRibbonElement::ShowPopupMenu();
    const BOOL rightToLeft = (bar->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    CRect screen = m_rect;
    bar->ClientToScreen(&screen);
    // The owner is asked before PrepareMainPanel changes the panel, so a refusal leaves the
    // panel's measurements as they were.
    if (!bar->OnBeforeMainPanel()) return FALSE;
    CWnd* parent = bar->GetTopLevelParent();
    if (parent == nullptr || parent->GetSafeHwnd() == nullptr) return FALSE;
    PrepareMainPanel(*bar, *panel);
    bar->ShowRibbonPopup(FALSE);
    auto* popup = new CKTRibbonPanelMenu(panel);
    popup->SetParentRibbonElement(this);
    const int x = rightToLeft ? screen.right : screen.left;
    const int y = bar->IsScenicLook() ? screen.bottom - bar->GetTabsHeight() - 1 : screen.CenterPoint().y;
    // Until creation succeeds the popup belongs to this method, which is why a failure deletes it
    // here.
    if (!popup->CreatePopup(parent, x, y, nullptr)) {
        delete popup;
        return FALSE;
    }
    SetDroppedDownMenu(popup);
    return TRUE;
}

BOOL CKTRibbonMainButton::OpenBackstage(CKTRibbonBar& bar, CKTRibbonBackstageViewPanel& panel)
{
    // Unlike the popup's way, the panel is prepared before the owner is asked, so a refusal leaves
    // it measured but not shown.
    PrepareMainPanel(bar, panel);
    if (!bar.OnBeforeBackstageView()) return FALSE;
    bar.ShowRibbonPopup(FALSE);
    auto* view = new CKTRibbonBackstageView(&bar, &panel);
    if (!view->Create()) {
        delete view;
        return FALSE;
    }
    // There is no popup to hand to SetDroppedDownMenu here, so the flag is set directly and the
    // button redrawn.
    m_bIsDroppedDown = TRUE;
    Redraw();
    return TRUE;
}

void CKTRibbonMainButton::PrepareMainPanel(CKTRibbonBar& bar, CKTRibbonMainPanel& panel)
{
    constexpr int kTopOffsetGap = 2, kBackstageTopOffset = 6;
    // The offset pairs with the y that OpenMainMenu chooses. In the classic look a button 40 high
    // opens its popup at the centre, 20 above its bottom; the offset of 20 - 2 = 18 at 96 DPI
    // brings the commands, before their margin, to 2 above that bottom.
    if (panel.IsBackstageView())
        panel.SetTopOffset(Scale(kBackstageTopOffset));
    else
        panel.SetTopOffset(bar.IsScenicLook() ? bar.GetTabsHeight() - 1 : m_rect.Height() / 2 - Scale(kTopOffsetGap));
    panel.m_nMarginX = CKTVisualManager::Current()->GetRibbonPanelCaptionHeight(this);
    panel.SetMainButton(this);
    CClientDC dc(&bar);
    CFont* old = dc.SelectObject(bar.GetFont());
    // Must come last: the layout it runs reads the offset, the margin and the main button set
    // above, and measures text with the font selected into the context.
    panel.RecalcWidths(&dc, 0);
    if (old != nullptr) dc.SelectObject(old);
}

void CKTRibbonMainButton::OnLButtonDown(CPoint point)
{
    CKTRibbonBar* bar = GetOwnerRibbonBar();
    if (bar != nullptr && (bar->GetMainCategory() != nullptr || bar->GetBackstageCategory() != nullptr)) {
        CKTBaseRibbonElement::OnLButtonDown(point);
        // A second press on the open menu's button closes it.
        if (IsDroppedDown()) {
            ClosePopupMenu();
            SetDroppedDownMenu(nullptr);
            return;
        }
        if (OpenMainMenu()) return;
    }
    CKTRibbonButton::OnLButtonDown(point);
}

void CKTRibbonMainButton::OnDoubleClick(CPoint)
{
    CKTRibbonBar* bar = GetOwnerRibbonBar();
    if (bar == nullptr || bar->IsScenicLook() || IsDisabled()) return;
    // Posted, not sent, so that this handler has returned before the frame starts to close and
    // takes the button with it.
    if (CWnd* frame = bar->GetParentFrame()) frame->PostMessage(WM_SYSCOMMAND, SC_CLOSE);
}

BOOL CKTRibbonMainButton::OnKeyTip(BOOL forMenu)
{
    if (IsDisabled()) return FALSE;
    CKTRibbonBar* bar = GetOwnerRibbonBar();
    if (bar == nullptr || (bar->GetMainCategory() == nullptr && bar->GetBackstageCategory() == nullptr))
        return CKTRibbonButton::OnKeyTip(forMenu);
    if (bar->GetKeyTipLevel() == 0) bar->RemoveKeyTips();
    if (bar->GetRibbonPopupBar() != nullptr) bar->SetMainMenuKeyTipsPending();
    if (!OpenMainMenu()) return FALSE;
    // OpenBackstage registers no popup, so after it this block has nothing to act on and is passed
    // over.
    if (auto* popup = dynamic_cast<CKTRibbonPanelMenu*>(m_pPopupMenu); popup != nullptr && popup->GetSafeHwnd()) {
        // Sent, not posted, so the first item is selected before the key tips are shown.
        popup->SendMessage(WM_KEYDOWN, VK_HOME, 0);
        if (bar->GetKeyTipLevel() >= 0) bar->ShowKeyTips(popup->GetPanelMenuBar().GetPanel(), FALSE);
    }
    return FALSE;
}

HRESULT CKTRibbonMainButton::accNavigate(long direction, VARIANT start, VARIANT* end)
{
    LONG id = 0;
    if (end == nullptr || !KTChildId(start, id)) return E_INVALIDARG;
    if ((direction != NAVDIR_RIGHT && direction != NAVDIR_NEXT) || id != CHILDID_SELF)
        return CKTRibbonButton::accNavigate(direction, start, end);
    ::VariantInit(end);
    auto* bar = dynamic_cast<CKTRibbonBar*>(GetParentWnd());
    // S_FALSE with the emptied variant tells the client that nothing lies in that direction.
    if (bar == nullptr || bar->GetQuickAccessToolbar()->GetCount() == 0) return S_FALSE;
    return CKTRibbonButtonsGroup::NavigateToObject(bar->GetQuickAccessToolbar(), end);
}
