/*
 * Fills, lays out and drives a row of page icons for an Outlook tab window. AddPageButton turns an
 * icon into an image and a button, and records which page the button's index stands for; clicks
 * and check marks find their page through that map. LayoutButtons places what fits and hands the
 * other buttons to the chevron's hidden list. The image size should be set before ClearPages,
 * which applies it to the emptied image list. Without an owner window the row neither lays itself
 * out nor reacts to page clicks.
 */
#include "toolkit/panes/KTOutlookBarToolBar.h"

#include <algorithm>

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/graphics/BitmapEffects.h"
#include "toolkit/graphics/KTBitmapBits.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/panes/KTOutlookCustomizeButton.h"
#include "toolkit/panes/KTOutlookWnd.h"
#include "toolkit/toolbars/KTToolbarButton.h"

IMPLEMENT_DYNCREATE(CKTOutlookBarToolBar, CKTToolBar)

namespace {

constexpr long kRowToolbarRole = 22;  // ROLE_SYSTEM_TOOLBAR
constexpr UINT kRowClearedBits = 0x00110000 | 0x2;
constexpr UINT kRowCheckBox = 0x2;     // TBBS_CHECKBOX
constexpr int kRowChevronPadding = 10;

}  // namespace

CKTOutlookBarToolBar::CKTOutlookBarToolBar()
{
    SetLocked(TRUE);
}

CKTOutlookBarToolBar::~CKTOutlookBarToolBar() = default;

// Buttons, map and images are emptied together because they refer to each other by index; a
// leftover map entry would tie a new button to an old page.
void CKTOutlookBarToolBar::ClearPages()
{
    RemoveAllButtons();
    m_pageOfButton.RemoveAll();
    OwnImages(kNormal).Clear();
    OwnImages(kNormal).SetImageSize(m_sizeImage);
}

void CKTOutlookBarToolBar::SetImageSizes(CSize image, CSize button)
{
    m_sizeImage = image;
    m_sizeButton = button;
    // The row measures both for the window's DPI already: drawn as they are.
    SetLockedSizes(button, image, TRUE);
}

// Repeated calls keep an Outlook chevron that is already in place and only update its setting.
// Nothing is made while the row has no customize button.
void CKTOutlookBarToolBar::UseOutlookChevron(BOOL iconsOnly)
{
    auto* chevron = dynamic_cast<CKTOutlookCustomizeButton*>(GetCustomizeButton());
    if (chevron == nullptr && GetCustomizeButton() != nullptr) {
        chevron = new CKTOutlookCustomizeButton;
        if (!ReplaceCustomizeButton(chevron)) chevron = nullptr;
    }
    if (chevron != nullptr) chevron->SetIconsOnly(iconsOnly);
}

CSize CKTOutlookBarToolBar::CurrentButtonSize(BOOL) const { return m_sizeButton; }
CSize CKTOutlookBarToolBar::CurrentImageSize() const { return m_sizeImage; }

// With alpha the icon's own alpha blends it; without, what its alpha or its
// mask keeps shows in full and the rest stays transparent.
int CKTOutlookBarToolBar::AddPageImage(HICON icon, BOOL alpha)
{
    if (icon == nullptr) return -1;
    if (alpha) return OwnImages(kNormal).AddIcon(icon, TRUE);
    HBITMAP bitmap = IconToPremultipliedBitmap(icon);
    if (bitmap == nullptr) return -1;
    CKTBitmapBits bits;
    // Only 32-bit pixels carry the alpha byte read below; a bitmap of another depth goes into the
    // list unchanged.
    if (bits.AttachBitmap(bitmap) && bits.BytesPerPixel() == 4) {
        for (int line = 0; line < bits.Height(); ++line) {
            BYTE* pixel = bits.Row(line);
            for (int x = 0; x < bits.Width(); ++x, pixel += 4) {
                const BYTE opacity = pixel[3];
                if (opacity == 0) continue;
                // The colours were multiplied by the alpha, so they are divided by it again before
                // the pixel becomes opaque. A channel of 64 at opacity 128 becomes 64 * 255 / 128
                // = 127. The limit of 255 catches a channel larger than its alpha, and the skip of
                // zero opacity above avoids a division by zero.
                for (int c = 0; c < 3; ++c) pixel[c] = BYTE(std::min(255, pixel[c] * 255 / opacity));
                pixel[3] = 255;
            }
        }
    }
    CKTToolBarImages& images = OwnImages(kNormal);
    const int image = images.AddImage(bitmap);
    ::DeleteObject(bitmap);
    return image;
}

// A missing icon does not stop the button: it is added with image index -1. The result is -1 only
// when the insertion fails.
int CKTOutlookBarToolBar::AddPageButton(int page, const CString& label, HICON icon, BOOL alpha)
{
    const int image = AddPageImage(icon, alpha);
    // The chevron is left out so that commands number the page buttons alone: with three of them
    // and a chevron, the next gets kFirstPageCommand + 3.
    const int count = GetCount() - (GetCustomizeButton() != nullptr ? 1 : 0);
    auto* button = new CKTToolbarButton(kFirstPageCommand + UINT(count), image, label, FALSE, TRUE);
    button->m_bText = FALSE;  // the label is the tooltip
    const int index = InsertButtonObject(button);
    // The row did not take the button, so it is still owned here.
    if (index < 0) {
        delete button;
        return -1;
    }
    // The key is the button's position, so moving or removing single buttons would make later
    // lookups return the wrong page; ClearPages starts both afresh.
    m_pageOfButton.SetAt(index, page);
    return index;
}

// The chevron is never entered in the map and so yields -1, which is how clicks and state updates
// pass over it.
int CKTOutlookBarToolBar::PageOfButton(int index) const
{
    int page = -1;
    return m_pageOfButton.Lookup(index, page) ? page : -1;
}

void CKTOutlookBarToolBar::LayoutButtons()
{
    if (GetSafeHwnd() == nullptr || m_pOwner == nullptr) return;
    CRect client;
    GetClientRect(client);
    const CSize button = m_sizeButton;
    CKTToolbarButton* chevron = GetCustomizeButton();
    const int glyph = KTGetGlobalUtils().ScaleIntForWindow(9, GetSafeHwnd());
    const int padding = KTGetGlobalUtils().ScaleIntForWindow(kRowChevronPadding, GetSafeHwnd());
    CRect owner;
    m_pOwner->GetClientRect(owner);
    // The chevron is at least as wide as a page button: at 100% scaling 10 + 9 = 19 is below the
    // default 26, so 26 is used. The next line keeps it within the owner's width less 2.
    int chevronWidth = padding + glyph < button.cx ? button.cx : glyph + padding;
    chevronWidth = std::min<int>(chevronWidth, owner.Width() - 2);
    const int count = GetCount();
    const BOOL iconsOnly = m_pOwner->IsIconsOnly();
    auto* menu = dynamic_cast<CCustomizeButton*>(chevron);
    // The hidden list is built anew on each layout; otherwise buttons would pile up in it.
    if (menu != nullptr) menu->HiddenButtons().RemoveAll();
    if (!iconsOnly) {
        int extra = count - (chevron != nullptr ? 1 : 0) - (client.Width() - chevronWidth + 2) / std::max<int>(1, button.cx - 2);
        int x = m_pOwner->IsCollapsed() ? client.left : client.right - chevronWidth - 2;
        for (int index = count - 1; index >= 0; --index) {
            CKTToolbarButton* item = GetButton(index);
            // The walk starts at the highest index, so the last pages are the first to be hidden.
            // The chevron is exempt, as it is the way to reach them.
            if (item != chevron && extra >= 1) {
                item->SetRect(CRect(0, 0, 0, 0));
                item->m_bHiddenByLayout = TRUE;
                // Adding at the head during a backward walk keeps the menu in page order; the
                // forward walk below adds at the tail for the same reason.
                if (menu != nullptr) menu->HiddenButtons().AddHead(item);
                --extra;
                continue;
            }
            item->m_bHiddenByLayout = FALSE;
            const int width = item == chevron ? chevronWidth : button.cx;
            item->SetRect(CRect(x, client.top, x + width, client.top + button.cy + 1));
            x -= button.cx;
        }
    } else {
        int x = client.left;
        for (int index = 0; index < count; ++index) {
            CKTToolbarButton* item = GetButton(index);
            if (item == chevron) continue;
            // Room for the chevron is kept free at each step. In a client 120 wide with both
            // widths 26, buttons start at 0, 26 and 52; the fourth would need 78 + 26 + 26 = 130
            // and is hidden. From then on x stays put, so the later ones are hidden too.
            const BOOL fits = x + button.cx + chevronWidth < client.right;
            item->m_bHiddenByLayout = !fits;
            item->SetRect(fits ? CRect(x, client.top, x + button.cx, client.top + button.cy) : CRect(0, 0, 0, 0));
            if (fits) x += button.cx;
            if (!fits && menu != nullptr) menu->HiddenButtons().AddTail(item);
        }
        if (chevron != nullptr) chevron->SetRect(CRect(client.right - chevronWidth, client.top, client.right, client.top + button.cy));
    }
    RebuildTooltips(TRUE);
}

// FALSE for a button without a page leaves the click unhandled here. The owner is notified only if
// the tab really changed, while the check marks are refreshed in either case, so they show the
// page that is active now.
BOOL CKTOutlookBarToolBar::HandleButtonClick(CKTToolbarButton& button)
{
    const int page = PageOfButton(ButtonToIndex(&button));
    if (page < 0 || m_pOwner == nullptr) return FALSE;
    if (m_pOwner->ActivateTab(page)) m_pOwner->FireChangeActiveTab(page);
    UpdatePageStates();
    return TRUE;
}

BOOL CKTOutlookBarToolBar::GetButtonTooltipText(const CKTToolbarButton& button, CString& text) const
{
    text = button.m_strText;
    return TRUE;
}

void CKTOutlookBarToolBar::UpdatePageStates()
{
    if (m_pOwner == nullptr) return;
    for (int index = 0; index < GetCount(); ++index) {
        const int page = PageOfButton(index);
        if (page < 0) continue;
        UINT style = GetButtonStyle(index) & ~kRowClearedBits;
        style |= kRowCheckBox;
        if (page == m_pOwner->GetActiveTab()) style |= CKTToolbarButton::kChecked;
        SetButtonStyle(index, style);
    }
}

void CKTOutlookBarToolBar::EnableAllButtons(BOOL customizing)
{
    CKTToolBar::EnableAllButtons(customizing);
    // Disabling the window keeps mouse and keyboard input from the row while customizing.
    if (GetSafeHwnd() != nullptr) EnableWindow(!customizing);
}

HRESULT CKTOutlookBarToolBar::get_accRole(VARIANT child, VARIANT* role)
{
    // Only the row itself is answered here; its buttons get their role from the base class.
    if (role != nullptr && child.vt == VT_I4 && child.lVal == CHILDID_SELF) {
        role->vt = VT_I4;
        role->lVal = kRowToolbarRole;
        return S_OK;
    }
    return CKTToolBar::get_accRole(child, role);
}

void CKTOutlookBarToolBar::TakeHighContrast()
{
    const KTGLOBAL_DATA& data = KTGetGlobalData();
    m_bHighContrast = data.bIsBlackHighContrast || data.bIsWhiteHighContrast;
}

// The contrast state is taken before the owner's layout, so that a row rebuilt by it already sees
// the new value. An owner without a window is left alone.
void CKTOutlookBarToolBar::OnVisualManagerChanged()
{
    CKTToolBar::OnVisualManagerChanged();
    TakeHighContrast();
    if (m_pOwner != nullptr && m_pOwner->GetSafeHwnd() != nullptr) m_pOwner->RecalcTabLayout();
}

LRESULT CKTOutlookBarToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETCURSOR: {
        CPoint point;
        ::GetCursorPos(&point);
        ScreenToClient(&point);
        // The hand shows only over a button. Returning TRUE ends the message, so default handling
        // does not set the arrow again.
        if (HitTestButton(point) >= 0) {
            ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
            return TRUE;
        }
        break;
    }
    case WM_NCCALCSIZE:
    case WM_NCPAINT:
        return 0;  // no non-client area
    default:
        break;
    }
    return CKTToolBar::WindowProc(message, wParam, lParam);
}
