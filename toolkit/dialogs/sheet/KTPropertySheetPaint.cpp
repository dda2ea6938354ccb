// The sheet's background, the separator under the page area, the wizard's
// separator and header band with the back button, the refresh of the
// standard buttons and the frame of a running transition.
#include <afx.h>

#include <algorithm>

#include "platform/controls/CommCtrl.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTLocalResource.h"
#include "toolkit/dialogs/sheet/KTPropertyPage.h"
#include "toolkit/dialogs/sheet/KTPropertySheet.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

constexpr UINT kBackButtonBitmap = 17112;
constexpr UINT kBackButtonLarge = 17114;
constexpr UINT kBackButtonSmall = 17110;
constexpr UINT kBackButtonTooltip = 17020;
// The buttons refreshed after a page change, in this order.
constexpr int kSheetRefreshIds[] = {ID_APPLY_NOW, ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH, IDOK, IDCANCEL, IDHELP};

}  // namespace

// Fills a part of the sheet for the transition frame. The visual manager may decline by returning
// false, and the bar face colour then steps in, so the rectangle is filled in each case.
void CKTPropertySheet::FillSheetBackground(CDC* dc, const CRect& rect)
{
    if (m_bBackstage) {
        CKTVisualManager::Current()->FillBackstagePageBackground(dc, this, rect);
    } else if (!IsThemedLook() || !CKTVisualManager::Current()->FillDialogBackground(dc, this, rect)) {
        dc->FillRect(rect, &globalData.brBarFace);
    }
}

BOOL CKTPropertySheet::OnEraseBackground(CDC* dc)
{
    // The active page paints all of its rectangle: the sheet's fill stays
    // off it, so a page painted before the sheet is not covered.
    const int saved = dc->SaveDC();
    // During a transition the page area is not cut out, since the frame is then drawn by the sheet
    // and not by the page's window.
    if (CPropertyPage* active = GetActivePage();
        active != nullptr && active->GetSafeHwnd() != nullptr && active->IsWindowVisible() && !IsTransitionRunning())
        dc->ExcludeClipRect(ActivePageRect());
    EraseSheetBackground(dc);
    // Lifts the clip again; a cut-out left in the caller's device context would also affect later
    // drawing there.
    dc->RestoreDC(saved);
    return TRUE;
}

// Paints from back to front: the background, the separator, then the wizard's line and header
// band, and the size grip last. DrawWizardSeparator can fill the top of the sheet white, so
// DrawHeaderBand has to come after it.
void CKTPropertySheet::EraseSheetBackground(CDC* dc)
{
    CRect client;
    GetClientRect(client);
    BOOL filled = FALSE;
    if (m_bBackstage) {
        CKTVisualManager::Current()->FillBackstagePageBackground(dc, this, client);
        filled = TRUE;
    } else if (IsThemedLook() && CKTVisualManager::Current()->FillDialogBackground(dc, this, client)) {
        filled = TRUE;
        // A second fill, made for the active page instead of the sheet, gives the strip around the
        // page the page's own background. The two plain tab looks get it only while a transition
        // runs.
        if (CKTVisualManager::Current()->IsPropertySheetPageAreaFilled() &&
            (IsTransitionRunning() || (m_nLook != LookTabs && m_nLook != LookSlantedTabs))) {
            const CRect page = ActivePageRect();
            if (!page.IsRectEmpty()) {
                // The band spans the full client width. With button tabs it starts at the top of
                // the client area, otherwise at the top of the page.
                CRect band(client.left, m_nLook == LookButtonTabs ? client.top : page.top, client.right, page.bottom);
                if (CPropertyPage* active = GetActivePage())
                    CKTVisualManager::Current()->FillDialogBackground(dc, active, band);
            }
        }
    }
    if (!filled) {
        // Calls the base class's window procedure directly, so the default erase runs without
        // entering the sheet's own message handling again.
        CPropertySheet::WindowProc(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc->GetSafeHdc()), 0);
    } else if (m_bSeparator) {
        const CRect page = ActivePageRect();
        if (!page.IsRectEmpty()) {
            CPen pen(PS_SOLID, 1, globalData.clrBarShadow);
            CPen* previous = dc->SelectObject(&pen);
            // One pixel row stays free between page and line: a page with bottom 300 ends in row
            // 299, and the line lies in row 301.
            dc->MoveTo(client.left, page.bottom + 1);
            dc->LineTo(client.right, page.bottom + 1);
            if (m_nLook == LookTree && m_wndTree.GetSafeHwnd() != nullptr) {
                CRect tree;
                m_wndTree.GetWindowRect(tree);
                ScreenToClient(&tree);
                // The frame is drawn one pixel outside the tree's window, where the tree can't
                // paint over it.
                tree.InflateRect(1, 1);
                dc->Draw3dRect(tree, globalData.clrBarShadow, globalData.clrBarShadow);
            }
            // The pen must be deselected before it goes out of scope, as a selected pen can't be
            // deleted properly.
            dc->SelectObject(previous);
        }
    }
    DrawWizardSeparator(dc);
    DrawHeaderBand(dc);
    m_impl.DrawSizeGrip(dc);
}

// Draws one frame of a running transition off screen and copies it in one go, which avoids
// flicker.
BOOL CKTPropertySheet::OnPaintTransition()
{
    // Leaves before a CPaintDC exists. Creating one would mark the window as painted, and the
    // caller's normal painting would then find nothing to do.
    if (!IsTransitionRunning()) return FALSE;
    if (m_nLook == LookWizard) {
        if (CWnd* tabs = GetTabControl(); tabs->GetSafeHwnd() != nullptr) tabs->ShowWindow(SW_HIDE);
    }
    CPaintDC paint(this);
    const CRect rect = GetPageRect();
    CDC memory;
    memory.CreateCompatibleDC(&paint);
    CBitmap bitmap;
    // Made from the paint context, because a new memory context holds a monochrome bitmap and
    // would yield one in black and white.
    bitmap.CreateCompatibleBitmap(&paint, rect.Width(), rect.Height());
    CBitmap* previous = memory.SelectObject(&bitmap);
    // Lets the drawing below use sheet coordinates: for a page area at (10, 40), that point lands
    // at (0, 0) of the bitmap.
    memory.SetViewportOrg(-rect.left, -rect.top);
    FillSheetBackground(&memory, rect);
    PaintFrame(memory, FALSE);
    // The copy reads from (0, 0) of the bitmap, so the shift must be taken back first.
    memory.SetViewportOrg(0, 0);
    paint.BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), &memory, 0, 0, SRCCOPY);
    memory.SelectObject(previous);
    return TRUE;
}

// ---------------------------------------------------------------- wizard band

void CKTPropertySheet::DrawHeaderLine(CDC* dc, CRect rect, int style)
{
    if (style == 0) return;
    const BOOL themed = IsThemedLook();
    const COLORREF shadow = themed ? globalData.clrBarShadow : ::GetSysColor(COLOR_3DSHADOW);
    const COLORREF light = themed ? globalData.clrBarHilite : ::GetSysColor(COLOR_3DHILIGHT);
    const int y = style == 2 ? rect.bottom : rect.bottom - 1;
    dc->FillSolidRect(rect.left, y, rect.Width(), 1, shadow);
    if (style == 1) dc->FillSolidRect(rect.left, y + 1, rect.Width(), 1, light);
}

void CKTPropertySheet::DrawWizardSeparator(CDC* dc)
{
    if (!IsWizard()) return;
    // Without a header worth the name and without a layout there is nothing to separate.
    if (m_nPageHeaderHeight + m_nHeaderBandHeight <= 1 && m_impl.GetLayout() == nullptr) return;
    const CRect page = ActivePageRect();
    if (page.IsRectEmpty()) return;
    CRect client;
    GetClientRect(client);
    const int y = page.top + page.bottom - m_nHeaderBandHeight;
    const BOOL highContrast = globalData.bIsBlackHighContrast || globalData.bIsWhiteHighContrast;
    CRect line(page.left, y, page.right, y + 1);
    // The white header ground belongs to the unthemed wizard. High contrast is left out, since a
    // fixed white would override the user's colours.
    if (!IsThemedLook() && !highContrast && m_nHeaderBandHeight > 0) {
        dc->FillSolidRect(client.left, client.top, client.Width(), y - client.top, RGB(255, 255, 255));
        line.left = client.left;
        line.right = client.right;
    }
    DrawHeaderLine(dc, CRect(line.left, y - 1, line.right, y), 1);
    DrawHeaderLine(dc, CRect(line.left, y, line.right, y + 1), 1);
}

void CKTPropertySheet::DrawHeaderBand(CDC* dc)
{
    // Reset on each drawing and set again below only if the header stands beside a back button, so
    // no width remains from an earlier state.
    m_nBackButtonWidth = 0;
    if (m_nHeaderBandHeight == 0) return;
    CRect client;
    GetClientRect(client);
    CRect band(client.left, client.top, client.right, client.top + m_nHeaderBandHeight);
    if (m_bGlassBand) {
        // On glass the desktop composition shows black with zero alpha as transparent, so this
        // fill lets the glass through. No line is drawn there.
        dc->FillSolidRect(band, RGB(0, 0, 0));
    } else {
        int lineStyle = 1;
        if (IsThemedLook()) CKTVisualManager::Current()->FillPropertySheetHeader(dc, this, band, lineStyle);
        else dc->FillRect(band, &globalData.brBtnFace);
        DrawHeaderLine(dc, band, lineStyle);
    }
    if (m_nPageHeaderHeight > 1 && m_bHeaderInBand) {
        CRect header = band;
        if (m_btnBack.GetSafeHwnd() != nullptr) {
            CRect button;
            m_btnBack.GetWindowRect(button);
            ScreenToClient(&button);
            m_nBackButtonWidth = button.Width();
            if (!m_bFullWidthHeader) {
                // The page header starts four scaled pixels right of the button unless it is meant
                // to run the full width.
                header.left = button.right + Scale(4);
                if ((GetExStyle() & WS_EX_LAYOUTRTL) != 0) header.left += button.Width();
            }
        }
        DrawPageHeader(dc, GetActiveIndex(), header);
    }
}

// Loads the back button's images and derives the height of the header band, which is one and a
// half times the height of the button.
void CKTPropertySheet::LoadBackButtonImages()
{
    if (m_bTextMetrics) {
        CClientDC dc(this);
        CFont* font = GetFont() != nullptr ? GetFont() : &globalUtils.GetDefaultGuiFont(GetSafeHwnd());
        CFont* previous = dc.SelectObject(font);
        TEXTMETRICA metrics{};
        dc.GetTextMetrics(&metrics);
        dc.SelectObject(previous);
        // With text metrics no images are loaded and the font sets the height: a text height of 16
        // gives a band of 24.
        m_nHeaderBandHeight = 3 * metrics.tmHeight / 2;
        return;
    }
    const BOOL highContrast = globalData.bIsBlackHighContrast || globalData.bIsWhiteHighContrast;
    // The large images need a scale of at least 1.2, more than 8 bits of colour and no high
    // contrast; 125 percent scaling qualifies, 100 percent doesn't.
    const BOOL large = globalUtils.GetDpiScaleForWindow(GetSafeHwnd()) >= 1.2 && globalData.nBitsPerPixel > 8 && !highContrast;
    const CSize size = large ? CSize(32, 32) : CSize(25, 25);
    CKTLocalResource local;
    m_imgBackResource.Clear();
    m_imgBackResource.SetImageSize(size);
    m_imgBackResource.SetTransparentColor(::GetSysColor(COLOR_BTNFACE));
    m_imgBackResource.LoadById(kBackButtonBitmap, nullptr, FALSE, "bitmap");
    m_imgBackLook.Clear();
    m_imgBackLook.SetImageSize(size);
    m_imgBackLook.LoadById(large ? kBackButtonLarge : kBackButtonSmall);
    // Integer arithmetic: an image height of 32 gives 48, and 25 gives 37.
    m_nHeaderBandHeight = m_imgBackLook.GetImageSize().cy * 3 / 2;
}

void CKTPropertySheet::PlaceBackButton(int bandHeight)
{
    HWND back = ::GetDlgItem(GetSafeHwnd(), ID_WIZBACK);
    if (back == nullptr) return;
    // The wizard's existing button is taken over once; later calls only move it and update its
    // glass state.
    if (m_btnBack.GetSafeHwnd() == nullptr) {
        m_btnBack.SubclassWindow(back);
        CKTLocalResource local;
        char tooltip[128] = {};
        AfxLoadString(kBackButtonTooltip, tooltip, sizeof tooltip);
        m_btnBack.SetTooltipText(tooltip);
        // The window keeps a text although the flag below stops it from being drawn.
        m_btnBack.SetWindowText("Back");
        m_btnBack.m_bShowText = FALSE;
    }
    m_btnBack.m_bOnGlassBand = m_bGlassBand;
    CSize size = m_imgBackLook.GetImageSize();
    if (m_bTextMetrics) {
        CClientDC dc(this);
        CFont* font = GetFont() != nullptr ? GetFont() : &globalUtils.GetDefaultGuiFont(GetSafeHwnd());
        CFont* previous = dc.SelectObject(font);
        TEXTMETRICA metrics{};
        dc.GetTextMetrics(&metrics);
        dc.SelectObject(previous);
        size = CSize(metrics.tmHeight, metrics.tmHeight);
    }
    // Centred in the band, with a quarter of its width as left margin. A size of 32 in a band of
    // 48 goes to (8, 8), a size of 25 in a band of 37 to (6, 6).
    m_btnBack.SetWindowPos(nullptr, size.cx / 4, (bandHeight - size.cy) / 2, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    // The button type is a number in the low style bits and not a set of flags, so the whole mask
    // is cleared before the new type is set.
    m_btnBack.ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
}

void CKTPropertySheet::OnRefreshButtons(WPARAM wParam)
{
    // A nonzero value asks for the back button alone and skips the standard buttons.
    if (wParam != 0) {
        if (m_btnBack.GetSafeHwnd() != nullptr) {
            m_btnBack.ClearDefaultFlag();
            m_btnBack.RedrawWindow();
        }
        return;
    }
    for (int id : kSheetRefreshIds) {
        // FromHandlePermanent finds only windows already tied to a lasting object. A missing
        // button or one of another class gives null and is passed over.
        auto* button = dynamic_cast<CKTButton*>(CWnd::FromHandlePermanent(::GetDlgItem(GetSafeHwnd(), id)));
        if (button == nullptr) continue;
        button->ClearDefaultFlag();
        // The dialog manager changes the type of the default button, which ends its owner drawing;
        // this puts the type back.
        if ((button->GetStyle() & BS_TYPEMASK) == BS_DEFPUSHBUTTON) button->ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
        button->RedrawWindow();
    }
    if (m_bHeaderInBand) {
        CRect strip;
        GetClientRect(strip);
        strip.bottom = strip.top + m_nPageHeaderHeight;
        // The header text changes with the page, so its strip is erased and painted at once.
        RedrawWindow(strip, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ERASENOW | RDW_FRAME);
    } else {
        // Nothing is invalidated here: only painting that is already due is carried out now.
        RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_FRAME);
    }
}
