// Info tips: glyphs beside a dialog's controls, drawn on its background,
// that show a title and a description in the dialog's tooltip when hovered
// and, when clickable, show the hand and tell the dialog of a click.
#include <afx.h>

#include <vector>

#include "platform/controls/CommCtrl.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/dialogs/KTToolTipCtrl.h"
#include "toolkit/dialogs/KTTooltipManager.h"
#include "toolkit/dialogs/dialog/KTDlgImpl.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTPopupMenu.h"

namespace {

constexpr UINT kInfoTipTooltipType = 1;
// AddTool and SetToolRect both name the tool by this id, so the two calls must go on using the
// same one.
constexpr UINT kInfoTipToolId = 101;
// In pixels, and not scaled with the DPI.
constexpr int kInfoTipMaxWidth = 640;
constexpr int kGlyphSide = 16;  // at 96 DPI
constexpr UINT kGlyphsSvg = 17321;
constexpr UINT kGlyphs16 = 17312, kGlyphs20 = 17313, kGlyphs24 = 17314, kGlyphs32 = 17315;
constexpr UINT kGlyphsBitmap = 17317;
constexpr COLORREF kGlyphTransparent = RGB(255, 0, 255);

// The tips with a living, visible control, in map order.
std::vector<HWND> VisibleTipWindows(const CMap<HWND, HWND, CKTControlInfoTip, const CKTControlInfoTip&>& tips)
{
    // The handles are collected afresh on each call, so a tip whose control has been hidden or
    // destroyed drops out here while its map entry stays. Callers get a list of their own and can
    // look tips up in the map while they loop.
    std::vector<HWND> windows;
    for (POSITION pos = tips.GetStartPosition(); pos != nullptr;) {
        HWND window = nullptr;
        CKTControlInfoTip tip;
        tips.GetNextAssoc(pos, window, tip);
        // This reads the control's own WS_VISIBLE bit. IsWindowVisible would also require every
        // parent to be visible, and would find no tips while the dialog itself is still hidden.
        if (::IsWindow(window) && (::GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE) != 0) windows.push_back(window);
    }
    return windows;
}

CPoint CursorInClient(const CWnd& owner)
{
    CPoint point;
    ::GetCursorPos(&point);
    owner.ScreenToClient(&point);
    return point;
}

}  // namespace

// Shared by all dialogs. When FALSE, the fallback for a failed SVG load is the 16-pixel bitmap at
// any scale.
BOOL CKTDlgImpl::s_bInfoTipPngImages = TRUE;

// The tip is filed by control id because the control need not exist yet; CreateInfoTips later
// looks up the window and moves the tip to the map that drawing and hit testing use. A second call
// with the same id before that replaces the first.
void CKTDlgImpl::AddInfoTip(UINT controlId, LPCSTR text, int alignment, int image, BOOL clickable, CPoint offset)
{
    m_mapInfoTipsById.SetAt(controlId, CKTControlInfoTip(nullptr, text, alignment, image, clickable, offset));
}

// Builds the tooltip and moves the tips waiting under an id to the map keyed by window. It can run
// again: the old tooltip is deleted first, tips already keyed by window stay, and newly added ids
// join them.
void CKTDlgImpl::CreateInfoTips()
{
    if (!IsOwnerAlive()) return;
    auto* tooltip = static_cast<CToolTipCtrl*>(m_pInfoTipTooltip);
    if (tooltip != nullptr) CKTTooltipManager::DeleteTooltip(tooltip);
    // Cleared before the early return and the creation below, so that either way out without a
    // tooltip leaves null, which the other methods test for.
    m_pInfoTipTooltip = nullptr;
    // A dialog without tips needs no tooltip for them.
    if (m_mapInfoTipsById.IsEmpty() && m_mapInfoTipsByWindow.IsEmpty()) return;
    // If creation fails, the tips are still resolved below: their glyphs are drawn and can be
    // clicked, but show no text on hover.
    if (CKTTooltipManager::CreateTooltipOfType(tooltip, &m_owner, kInfoTipTooltipType) && tooltip != nullptr) {
        m_pInfoTipTooltip = tooltip;
        // Setting a maximum width also makes the tooltip break long text into several lines.
        tooltip->SendMessage(TTM_SETMAXTIPWIDTH, 0, kInfoTipMaxWidth);
        // The callback text makes the tooltip ask for its text each time it is about to show, and
        // HandleInfoTipNeedText answers according to the glyph under the cursor. One tool
        // therefore serves all the tips.
        tooltip->AddTool(&m_owner, LPSTR_TEXTCALLBACK, nullptr, kInfoTipToolId);
        UpdateInfoTipToolRect();
    }
    for (POSITION pos = m_mapInfoTipsById.GetStartPosition(); pos != nullptr;) {
        UINT id = 0;
        CKTControlInfoTip tip;
        m_mapInfoTipsById.GetNextAssoc(pos, id, tip);
        const HWND child = ::GetDlgItem(m_owner.GetSafeHwnd(), int(id));
        if (child == nullptr) continue;  // no such control: the tip goes
        tip.m_hWnd = child;
        m_mapInfoTipsByWindow.SetAt(child, tip);
    }
    m_mapInfoTipsById.RemoveAll();
}

// The tooltip keeps the rectangle it was last given, so this has to run again whenever the client
// area changes size; otherwise glyphs outside the old rectangle would show no text.
void CKTDlgImpl::UpdateInfoTipToolRect()
{
    auto* tooltip = static_cast<CToolTipCtrl*>(m_pInfoTipTooltip);
    if (tooltip == nullptr || tooltip->GetSafeHwnd() == nullptr || !IsOwnerAlive()) return;
    CRect client;
    m_owner.GetClientRect(client);
    tooltip->SetToolRect(&m_owner, kInfoTipToolId, client);
}

// Places the glyph to the right of the control, in the dialog's client coordinates. At 96 DPI the
// side is 16 and the gap 16 / 3 = 5. For a control with right edge 200, top 50 and height 24,
// centred and without offset, top is 50 + (24 - 16) / 2 = 54 and the result is (205, 54, 221, 70).
// Bottom alignment gives top 58; any other value aligns with the control's top. A control lower
// than the glyph gets a negative shift, so the glyph sticks out above it.
void CKTDlgImpl::GetInfoTipRect(HWND control, CRect& rect, int alignment, CPoint offset) const
{
    CRect item;
    ::GetWindowRect(control, &item);
    m_owner.ScreenToClient(&item);
    const int side = globalUtils.ScaleIntForWindow(kGlyphSide, m_owner.GetSafeHwnd());
    int top = item.top + offset.y;
    if (alignment == CKTControlInfoTip::kAlignCentre) top += (item.Height() - side) / 2;
    else if (alignment == CKTControlInfoTip::kAlignBottom) top += item.Height() - side;
    const int left = item.right + side / 3 + offset.x;
    rect = CRect(left, top, left + side, top + side);
}

// Stores each visible tip's current rectangle, which HitTestInfoTip relies on. The result says
// whether there is any visible tip, not whether one has moved.
BOOL CKTDlgImpl::UpdateInfoTipRects(BOOL redraw)
{
    if (!IsOwnerAlive()) return FALSE;
    BOOL any = FALSE;
    for (HWND window : VisibleTipWindows(m_mapInfoTipsByWindow)) {
        // A reference, so that the new rectangle lands in the map. The index operator would add a
        // missing key, but these handles have just come from the map.
        CKTControlInfoTip& tip = m_mapInfoTipsByWindow[window];
        CRect rect;
        GetInfoTipRect(window, rect, tip.m_nVertAlign, tip.m_ptOffset);
        if (redraw) {
            // The old place is erased only if the glyph has left it; the new place is repainted in
            // either case.
            if (!tip.m_rect.IsRectEmpty() && tip.m_rect != rect) m_owner.InvalidateRect(tip.m_rect, TRUE);
            m_owner.InvalidateRect(rect, TRUE);
        }
        tip.m_rect = rect;
        any = TRUE;
    }
    return any;
}

void CKTDlgImpl::DrawControlInfoTips(CDC* dc)
{
    if (dc == nullptr || !IsOwnerAlive()) return;
    for (HWND window : VisibleTipWindows(m_mapInfoTipsByWindow)) {
        CKTControlInfoTip& tip = m_mapInfoTipsByWindow[window];
        // Worked out again at each paint, so that hit testing agrees with what is on the screen
        // even if a control has moved since the last update.
        GetInfoTipRect(window, tip.m_rect, tip.m_nVertAlign, tip.m_ptOffset);
        if (tip.m_nImage == CKTControlInfoTip::kCustomDrawn) {
            // The dialog is handed a copy, so whatever its handler changes does not reach the map.
            CKTControlInfoTip shown = tip;
            if (m_owner.SendMessage(VIVI_ONDRAWCUSTOMINFOTIP, WPARAM(dc->GetSafeHdc()), LPARAM(&shown)) != 0) continue;
            // Not drawn by the dialog: the look's glyph.
            CKTVisualManager* look = CKTVisualManager::Current();
            CWnd* control = CWnd::FromHandle(window);
            // With themed controls the current look's override draws the glyph; otherwise the
            // qualified call bypasses the override and runs the base class's drawing.
            if (m_bThemedControls) look->DrawControlInfoTip(dc, tip.m_rect, control);
            else look->CKTVisualManager::DrawControlInfoTip(dc, tip.m_rect, control);
            continue;
        }
        // The images are loaded at the first glyph that needs them. An empty size means that
        // loading failed, and the glyph is left out.
        const CSize size = LoadInfoTipImages(m_imgInfoTips, &m_owner);
        if (size.cx <= 0 || size.cy <= 0) continue;
        m_imgInfoTips.DrawInRect(dc->GetSafeHdc(), tip.m_rect, tip.m_nImage, 0, 0, CRect(), 255);
    }
}

// Picks the fallback image for a display scale. The steps run from the largest down and the
// comparison is strict: 1.0 gives 16 pixels, 1.25 gives 20, 1.5 gives 24 (it is not above 1.51),
// and 1.75 or 2.0 gives 32. Reordering the steps would let a low threshold catch the high scales.
UINT CKTDlgImpl::InfoTipImageResource(double scale, int bitsPerPixel, BOOL pngAllowed, CSize& size)
{
    if (!pngAllowed || bitsPerPixel < 16) {
        size = CSize(16, 16);
        return kGlyphsBitmap;
    }
    const struct {
        double above;
        UINT id;
        int side;
    } steps[] = {{1.51, kGlyphs32, 32}, {1.26, kGlyphs24, 24}, {1.1, kGlyphs20, 20}};
    for (const auto& step : steps) {
        if (scale > step.above) {
            size = CSize(step.side, step.side);
            return step.id;
        }
    }
    size = CSize(16, 16);
    return kGlyphs16;
}

// Fills the list once and afterwards only reports its size, so the DPI of the first window asked
// for decides the glyph size until the list is emptied.
CSize CKTDlgImpl::LoadInfoTipImages(CKTToolBarImages& images, CWnd* owner) const
{
    if (images.GetCount() > 0) return images.GetImageSize();
    const HWND window = owner != nullptr ? owner->GetSafeHwnd() : nullptr;
    const HINSTANCE module = KTGetResourceModule();
    const int side = globalUtils.ScaleIntForWindow(kGlyphSide, window);
    images.SetImageSize(CSize(side, side));
    if (!images.LoadById(kGlyphsSvg, module, FALSE, "svg")) {
        CSize size;
        const UINT id = InfoTipImageResource(globalData.GetDpiScale(window), globalData.nBitsPerPixel,
                                             s_bInfoTipPngImages, size);
        // The fallback images come in fixed sizes, so the scaled side set above is replaced. At
        // 175% the SVG is asked for at 28 pixels, while the fallback is the 32-pixel image.
        images.SetImageSize(size);
        if (!images.LoadById(id, module, FALSE, id == kGlyphsBitmap ? "bitmap" : "png")) return CSize(0, 0);
    }
    if (images.GetTransparentColor() != kGlyphTransparent) images.SetTransparentColor(kGlyphTransparent);
    return images.GetImageSize();
}

// Searches the rectangles stored by the last update or paint; where two overlap, the first in map
// order wins. On a miss it returns null and leaves the output arguments untouched, so callers
// initialise clickable themselves.
HWND CKTDlgImpl::HitTestInfoTip(CPoint client, CString& text, CString& description, BOOL& clickable) const
{
    for (HWND window : VisibleTipWindows(m_mapInfoTipsByWindow)) {
        CKTControlInfoTip tip;
        m_mapInfoTipsByWindow.Lookup(window, tip);
        if (!tip.m_rect.PtInRect(client)) continue;
        text = tip.m_strText;
        description = tip.m_strDescription;
        clickable = tip.m_bClickable;
        return window;
    }
    return nullptr;
}

BOOL CKTDlgImpl::HandleInfoTipNeedText(NMHDR* notification)
{
    static CString s_text;  // stays valid after the call, as the tooltip reads it later
    if (notification == nullptr || m_mapInfoTipsByWindow.IsEmpty() || m_pInfoTipTooltip == nullptr) return FALSE;
    // Requests from other tooltips are left to their own handlers, and no tip appears while a
    // popup menu is open.
    if (notification->hwndFrom != m_pInfoTipTooltip->GetSafeHwnd() || CKTPopupMenu::GetActiveMenu() != nullptr)
        return FALSE;
    CString text, description;
    BOOL clickable = FALSE;
    // The tool spans the whole client area, so requests also come for places without a glyph.
    // Returning FALSE there supplies no text.
    if (HitTestInfoTip(CursorInClient(m_owner), text, description, clickable) == nullptr || text.IsEmpty())
        return FALSE;
    // Only the toolkit's own tooltip class has room for a description; another kind shows the
    // title alone.
    if (auto* themed = dynamic_cast<CKTToolTipCtrl*>(m_pInfoTipTooltip)) themed->SetDescription(description);
    s_text = text;
    reinterpret_cast<NMTTDISPINFOA*>(notification)->lpszText = const_cast<LPSTR>(s_text.GetString());
    return TRUE;
}

// TRUE means the cursor has been set, and the caller should then skip the default WM_SETCURSOR
// handling, which would put the window's usual cursor back.
BOOL CKTDlgImpl::HandleInfoTipSetCursor()
{
    CString text, description;
    BOOL clickable = FALSE;
    if (HitTestInfoTip(CursorInClient(m_owner), text, description, clickable) == nullptr || !clickable) return FALSE;
    ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
    return TRUE;
}

BOOL CKTDlgImpl::HandleInfoTipClick(CPoint client)
{
    CString text, description;
    BOOL clickable = FALSE;
    const HWND control = HitTestInfoTip(client, text, description, clickable);
    if (control == nullptr || !clickable) return FALSE;
    // The message carries the handle of the control the tip belongs to, and is sent synchronously,
    // so the dialog has dealt with the click before this returns.
    m_owner.SendMessage(VIVI_ONCLICKINFOTIP, 0, reinterpret_cast<LPARAM>(control));
    return TRUE;
}

void CKTDlgImpl::TrackInfoTip(CPoint client)
{

    CString text, description;
    BOOL clickable = FALSE;
    const HWND hit = HitTestInfoTip(client, text, description, clickable);
    // Moves within one glyph, or across empty background, end here; restarting the tooltip on each
    // of them would keep resetting its delay. Leaving a glyph counts as a change, with null as the
    // new value.
    if (hit == m_hLastInfoTipWindow) return;
    m_hLastInfoTipWindow = hit;
    // The one tool covers the whole client area: a popped tip would stay
    // away until the mouse left it. Switched off and on, the tooltip waits
    // afresh and asks for the new glyph's text.
    if (m_pInfoTipTooltip == nullptr || m_pInfoTipTooltip->GetSafeHwnd() == nullptr) return;
    m_pInfoTipTooltip->SendMessage(TTM_ACTIVATE, FALSE);
    m_pInfoTipTooltip->SendMessage(TTM_ACTIVATE, TRUE);
}

// Hides the tip now showing but leaves the tooltip active. The remembered glyph is kept, so
// TrackInfoTip does not restart the tooltip until the mouse reaches another place.
void CKTDlgImpl::PopInfoTip()
{
    if (m_pInfoTipTooltip != nullptr && m_pInfoTipTooltip->GetSafeHwnd() != nullptr)
        m_pInfoTipTooltip->SendMessage(TTM_POP);
}
