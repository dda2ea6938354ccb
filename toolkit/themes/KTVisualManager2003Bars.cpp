// The gradient look's bars, toolbars and menus: dock areas sharing one
// gradient across the virtual screen, toolbar gradients, dotted grippers,
// two-line separators and the gradient parts of popup menus.
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/afxwin/CWnd.h"

#include "platform/afxframe/CReBar.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/themes/KTAutoHideButtonLookQueries.h"
#include "toolkit/themes/KTBarLookQueries.h"
#include "toolkit/themes/KTCaptionBarLookQueries.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTLookWindowKinds.h"
#include "toolkit/themes/KTNativeThemeParts.h"
#include "toolkit/themes/KTPopupMenuLookQueries.h"
#include "toolkit/themes/KTVisualManager2003.h"
#include "toolkit/toolbars/KTToolBar.h"

namespace {

constexpr int kGlyphArrowDown = 0;
// Window style bits with the values of MFC's CBRS_ALIGN_TOP and CBRS_ALIGN_BOTTOM, read straight
// from the bar's window style.
constexpr DWORD kAlignTop = 0x2000, kAlignBottom = 0x8000;
// Start band passed to PaintLinearGradient for toolbar faces. Dock areas, tool boxes and the
// one-pixel side columns of an embedded toolbar pass 0.
constexpr int kToolbarStartBand = 25;

// Accepts null, so the result of KTParentOf can be passed without a check.
bool IsRebar(CWnd* window) { return window != nullptr && window->IsKindOf(RUNTIME_CLASS(CReBar)); }

// A dock bar or auto-hide bar along the frame's right edge.
bool IsRightDockArea(CWnd* bar)
{
    // The style bit alone is not enough, so the window must also be a dock bar or an auto-hide
    // bar. A null bar or one without a window gives false before any style is read.
    constexpr DWORD kAlignRight = 0x4000;
    const HWND handle = bar != nullptr ? bar->GetSafeHwnd() : nullptr;
    return handle != nullptr && (::GetWindowLong(handle, GWL_STYLE) & kAlignRight) != 0 &&
           (KTIsWindowOfClass(bar, "CKTDockBar") || KTIsWindowOfClass(bar, "CKTAutoHideToolBar"));
}

// The main frame's client origin in the bar's client coordinates (the bar's own without a frame).
CPoint FrameClientOriginIn(CWnd* bar)
{
    CWnd* frame = AfxGetMainWnd();
    if (frame == nullptr || frame->GetSafeHwnd() == nullptr) return CPoint(0, 0);
    // Maps the frame's point 0,0 into the bar. A bar whose client area starts 800 pixels to the
    // right of the frame's gets x = -800, which puts the gradient's start outside the bar on its
    // left.
    POINT origin{0, 0};
    ::MapWindowPoints(frame->GetSafeHwnd(), bar->GetSafeHwnd(), &origin, 1);
    return CPoint(origin);
}

// A bar without a window counts as horizontal. An existing bar with neither the top nor the bottom
// bit counts as vertical.
bool IsHorizontalBar(CWnd* bar)
{
    const HWND handle = bar != nullptr ? bar->GetSafeHwnd() : nullptr;
    return handle == nullptr || (::GetWindowLong(handle, GWL_STYLE) & (kAlignTop | kAlignBottom)) != 0;
}

int Scaled(int value) { return globalUtils.ScaleIntForWindow(value, KTPaintingWindow()); }

// A ribbon status bar's separator is the status style's pane edge, taller than the line.
BOOL DrawStatusBarSeparator(CKTVisualManager& look, CDC* dc, CWnd* bar, CRect rect)
{
    // Returns FALSE when the STATUS class is not open or the part could not be drawn, and
    // DrawSeparator then carries on to the flat look's separator.
    const HTHEME theme = look.GetThemesForWindow(bar)->hThemeStatus;
    if (theme == nullptr) return FALSE;
    constexpr int kStatusPane = 1;
    // The rect is a copy, so growing it does not reach the caller: a 2 x 10 separator is drawn as
    // a 4 x 20 pane edge.
    rect.InflateRect(1, 5);
    return ktnative::DrawPart(look, theme, dc, kStatusPane, 0, rect);
}

}  // namespace

void CKTVisualManager2003::PaintGradient(CDC* dc, const CRect& rect, COLORREF start, COLORREF finish, BOOL vertical,
                                         int startBand)
{
    // The device context is dereferenced here, so each caller has to rule out null first.
    CKTDrawManager draw(*dc);
    draw.PaintLinearGradient(rect, start, finish, vertical, startBand, 0);
}

// Works as a chain of early returns in which order matters: glass, rebars, bars left to the flat
// look, status bars, caption bars and popup menus come first. What remains is a toolbar, a tool
// box or a dock area, for which colours, direction and an area are chosen. That area may be much
// larger than the bar and is cut down to the fill rect by the clip.
void CKTVisualManager2003::FillBarBackground(CDC* dc, CWnd* bar, CRect client, CRect fill)
{
    if (dc == nullptr) return;
    if (KTIsBarOnGlass(bar)) {
        // On glass the desktop compositor reads the zero alpha of a plain black GDI fill as
        // transparent, so black lets the glass show through.
        dc->FillSolidRect(client, RGB(0, 0, 0));
        return;
    }
    // A bar sitting in a rebar is painted as the rebar is, so the two do not differ where they
    // meet.
    if (IsRebar(bar) || IsRebar(KTParentOf(bar))) {
        if (!FillThemedRebarBackground(dc, bar, client)) ::FillRect(dc->GetSafeHdc(), &client, globalData.brBarFace);
        return;
    }
    if (IsBasicColorMode() || KTIsDialogControlBar(bar) || KTIsWindowOfClass(bar, "CKTColorBar") ||
        KTIsWindowOfClass(bar, "CKTCalculator") || KTIsWindowOfClass(bar, "CKTCalendarBar")) {
        CKTVisualManagerXP::FillBarBackground(dc, bar, client, fill);
        return;
    }
    // On FALSE, as with no open STATUS class or with m_bThemedStatusBar off, a status bar goes on
    // and gets the dock area gradient below.
    if (FillStatusBarBackground(dc, bar, client)) return;
    // An empty fill rect means the whole client area. The flat look above still receives the rect
    // as the caller gave it.
    if (fill.IsRectEmpty()) fill = client;
    if (KTIsWindowOfClass(bar, "CKTCaptionBar")) {
        FillCaptionBarBackground(dc, bar, client);
        return;
    }
    if (KTIsWindowOfClass(bar, "CKTPopupMenuBar")) {
        ::FillRect(dc->GetSafeHdc(), &fill, static_cast<HBRUSH>(m_brMenuFace.GetSafeHandle()));
        CRect column;
        bool fullHeight = false;
        // The menu face is already down at this point, so a menu without a gutter simply keeps the
        // plain face.
        if (KTPopupMenuGutter(bar, client, column, fullHeight))
            PaintGradient(dc, column, m_clrToolbarGradientLight, m_clrToolbarGradientDark, FALSE, 35);
        return;
    }
    // A menu bar is not counted as a toolbar here, so it takes the dock area gradient and blends
    // into the area around it.
    const bool toolbar = KTIsWindowOfClass(bar, "CKTToolBar") && !KTIsWindowOfClass(bar, "CKTMenuBar");
    const bool toolBox = KTIsWindowOfClass(bar, "CKTToolBoxPage") || KTIsWindowOfClass(bar, "CKTToolBox") ||
                         KTIsWindowOfClass(bar, "CKTToolBoxEx");
    // These defaults are the ones for a vertical toolbar. The branches below replace them for tool
    // boxes, dock areas and horizontal toolbars.
    COLORREF start = m_clrToolbarGradientVertLight, finish = m_clrToolbarGradientVertDark;
    BOOL vertical = FALSE;
    CRect area = client;
    if (toolBox) {
        start = m_clrDockAreaLight;
        finish = m_clrDockAreaDark;
    } else if (!toolbar) {
        // Every dock area shares one gradient as wide as the virtual screen;
        // the right one starts where the frame's client area does, so that it
        // continues the others.
        start = m_clrDockAreaDark;
        finish = m_clrDockAreaLight;
        // With equal colours the gradient is flat and its origin makes no difference, so the frame
        // is not looked up.
        if (start != finish && IsRightDockArea(bar)) area.TopLeft() = FrameClientOriginIn(bar);
        const int screenLeft = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
        const int screenRight = screenLeft + ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
        // The width always comes to the virtual screen's width plus 10, whatever the left edge is.
        // With a screen from -1920 to 1920 and a left edge of 0, the right edge is 0 + 1920 + 1920
        // + 10 = 3850; a right dock area starting at -800 ends at 3050. Equal widths keep the
        // colour steps the same in all dock areas.
        area.right = area.left - screenLeft + screenRight + 10;
    } else if (IsHorizontalBar(bar)) {
        start = m_clrToolbarGradientDark;
        finish = m_clrToolbarGradientLight;
        vertical = TRUE;
    }
    CKTBarLookQueries* queries = CKTBarLookQueries::Of(bar);
    // Being docked implies that the queries object exists; the uses of it below rely on this and
    // do not test it again.
    const bool docked = toolbar && queries != nullptr && queries->IsDockedInDockBar();
    if (docked) {
        const CRect margins = queries->GetNonClientMargins();
        // The gradient is laid out over the margins as well as the client area, so the colours run
        // on across the border between them. A client rect of 0,0,200,22 with margins of 2 becomes
        // -2,-2,202,24.
        area.InflateRect(margins.left, margins.top, margins.right, margins.bottom);
    }
    const bool dropDown = KTIsWindowOfClass(bar, "CKTDropDownToolBar");
    const int saved = dc->SaveDC();
    // The area can be as wide as all monitors together, and this clip is what keeps the painting
    // inside the fill rect. SaveDC and RestoreDC give the caller's clip back.
    dc->IntersectClipRect(fill);
    if (docked && !dropDown && queries->IsPaintingNonClient())
        PaintEmbeddedToolbar(dc, bar, area, start, finish, vertical);
    else
        PaintGradient(dc, area, start, finish, vertical, toolbar ? kToolbarStartBand : 0);
    dc->RestoreDC(saved);
    // Runs after the clip is restored, since the customise button may lie outside the fill rect.
    // Menu bars get here too if they derive from the toolbar class; drop-down toolbars do not.
    if (KTIsWindowOfClass(bar, "CKTToolBar") && !dropDown) DrawNonClientCustomizeButton(dc, bar);
}

BOOL CKTVisualManager2003::FillStatusBarBackground(CDC* dc, CWnd* bar, const CRect& client)
{
    // The m_bThemedStatusBar option governs the ordinary status bar only. The ribbon's status bar
    // takes the theme whatever the option says.
    const bool status = KTIsWindowOfClass(bar, "CKTStatusBar") && m_bThemedStatusBar;
    if (!status && !KTIsWindowOfClass(bar, "CKTRibbonStatusBar")) return FALSE;
    const HTHEME theme = GetThemesForWindow(bar)->hThemeStatus;
    return theme != nullptr && ktnative::DrawPart(*this, theme, dc, 0, 0, client);
}

void CKTVisualManager2003::FillCaptionBarBackground(CDC* dc, CWnd* bar, const CRect& client)
{
    const CKTCaptionBarLookQueries* queries = CKTCaptionBarLookQueries::Of(bar);
    if (queries != nullptr && queries->IsMessageBarMode()) {
        PaintGradient(dc, client, m_clrDockAreaDark, m_clrDockAreaLight, FALSE);
        return;
    }
    // A value of -1 means the bar has no colour of its own. It cannot clash with a real RGB value,
    // whose high byte is zero. A bar without queries is treated in the same way.
    const COLORREF own = queries != nullptr ? queries->GetBackgroundColor() : static_cast<COLORREF>(-1);
    if (own == static_cast<COLORREF>(-1))
        PaintGradient(dc, client, m_clrOutlookGradientDark, m_clrOutlookGradientLight, TRUE);
    else
        PaintGradient(dc, client, own, CKTDrawManager::ScaleColorPercent(own, 150), TRUE);
}

// Paints from back to front: first the parent's background, then the toolbar's body and its two
// side columns, then the shadow line. The bar must answer CKTBarLookQueries, because the result is
// used below without a test; FillBarBackground makes sure of that by calling this for docked bars
// only.
void CKTVisualManager2003::PaintEmbeddedToolbar(CDC* dc, CWnd* bar, const CRect& area, COLORREF start,
                                                COLORREF finish, BOOL vertical)
{
    // The dock bar behind shows in the two top corners.
    CWnd* parent = KTParentOf(bar);
    if (parent != nullptr) {
        CRect window, parentClient;
        ::GetWindowRect(bar->GetSafeHwnd(), &window);
        ::MapWindowPoints(nullptr, parent->GetSafeHwnd(), reinterpret_cast<POINT*>(&window), 2);
        ::GetClientRect(parent->GetSafeHwnd(), &parentClient);
        // The rect now holds the bar's position in its parent. Shifting the origin by its negative
        // lets the parent be painted in its own coordinates: for a bar at 5,30 the parent's point
        // 5,30 lands on 0,0. The old origin must be put back before the toolbar itself is painted.
        const CPoint origin = dc->OffsetViewportOrg(-window.left, -window.top);
        FillBarBackground(dc, parent, parentClient, parentClient);
        dc->SetViewportOrg(origin);
    }
    // The body leaves out the first and last columns, which are then painted from one pixel lower.
    // For an area of 0,0,200,26 only the pixels 0,0 and 199,0 keep the dock bar's colour, which
    // makes the corners look rounded.
    CRect body = area;
    body.DeflateRect(1, 0);
    PaintGradient(dc, body, start, finish, vertical, kToolbarStartBand);
    PaintGradient(dc, CRect(area.left, area.top + 1, area.left + 1, area.bottom), start, finish, vertical);
    PaintGradient(dc, CRect(area.right - 1, area.top + 1, area.right, area.bottom), start, finish, vertical);

    CKTLookCustomizeButton button;
    // Without a customise button the size is zero and the shadow line runs on to the end of the
    // bar.
    const CSize customize = CKTBarLookQueries::Of(bar)->GetNonClientCustomizeButton(button) ? button.rect.Size()
                                                                                            : CSize(0, 0);
    if (IsHorizontalBar(bar)) {
        // Stops at the customise button so as not to cross it. In an area 200 wide and 26 high
        // with a button 12 wide, the line goes from 2,25 to 188,25.
        KTDrawLine(dc, CPoint(area.left + 2, area.bottom - 1), CPoint(area.right - customize.cx, area.bottom - 1),
                   m_penToolbarBottomLine, m_clrToolbarBottomLine);
    } else {
        KTDrawLine(dc, CPoint(area.right - 1, area.top + 2),
                   CPoint(area.right - 1, area.bottom - customize.cy - 2), m_penToolbarBottomLine,
                   m_clrToolbarBottomLine);
    }
}

void CKTVisualManager2003::FillAutoHideButton(CDC* dc, CRect rect, CWnd* button)
{
    if (IsBasicColorMode() || dc == nullptr) {
        CKTVisualManagerXP::FillAutoHideButton(dc, rect, button);
        return;
    }
    // A button that does not answer the queries is drawn as horizontal and inactive.
    const CKTAutoHideButtonLookQueries* queries = CKTAutoHideButtonLookQueries::Of(button);
    const BOOL vertical = queries != nullptr && queries->IsVertical();
    if (queries != nullptr && queries->IsPaneActive())
        PaintGradient(dc, rect, m_clrHighlightGradientDark, m_clrHighlightGradientLight, vertical);
    else
        PaintGradient(dc, rect, m_clrDockAreaLight, m_clrDockAreaDark, vertical);
}

void CKTVisualManager2003::DrawNonClientCustomizeButton(CDC* dc, CWnd* bar)
{
    CKTBarLookQueries* queries = CKTBarLookQueries::Of(bar);
    CKTLookCustomizeButton button;
    const HWND handle = bar->GetSafeHwnd();
    // Does nothing during ordinary client painting, so FillBarBackground can call it on every
    // pass.
    if (queries == nullptr || handle == nullptr || !queries->IsPaintingNonClient() ||
        !queries->GetNonClientCustomizeButton(button) || button.rect.IsRectEmpty()) {
        return;
    }
    // Client to window coordinates; a right-to-left window counts x from its right edge.
    CRect window, client;
    ::GetWindowRect(handle, &window);
    ::GetClientRect(handle, &client);
    POINT origin{0, 0};
    ::ClientToScreen(handle, &origin);
    const bool rightToLeft = (::GetWindowLong(handle, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    CRect rect = button.rect;
    // In a left-to-right window the shift is the distance from the window's corner to the client
    // origin: a window at 100,50 with its client origin at 103,52 moves the button by 3,2.
    rect.OffsetRect(rightToLeft ? window.right - (origin.x + client.Width()) : origin.x - window.left,
                    origin.y - window.top);
    const BOOL horizontal = IsHorizontalBar(bar);
    // Reports how much room is left between the button's end and the window's edge, along the bar
    // only. In a horizontal bar 300 wide with the button ending at 296 this is 4,0.
    queries->SetCustomizeButtonExtra(horizontal ? CSize(window.Width() - rect.right, 0)
                                                : CSize(0, window.Height() - rect.bottom));
    constexpr UINT kCheckedOrPressed = 0x30000;
    // Highlighting wins over checked or pressed, and either of the two style bits is enough for
    // state 1.
    const int state = button.highlighted ? 2 : (button.style & kCheckedOrPressed) != 0 ? 1 : 0;
    DrawCustomizeButton(dc, rect, horizontal, state, button.customizeCommand, button.hiddenButtons);
}

void CKTVisualManager2003::FillButtonInterior(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state)
{
    const HWND bar = button.bar != nullptr ? button.bar->GetSafeHwnd() : nullptr;
    if (!button.customizeInNonClient || bar == nullptr || IsLowColor()) {
        CKTVisualManagerXP::FillButtonInterior(dc, button, rect, state);
        return;
    }
    CRect window;
    ::GetWindowRect(bar, &window);
    // A copy is stretched to the window's far edge, and the caller's rect stays as it was.
    // InflateRect then grows both ends: in a horizontal bar 300 wide, a button starting at 280
    // with an extra of 4,0 is painted from 276 to 304.
    CRect area = rect;
    if (button.horizontalBar) area.right = window.Width();
    else area.bottom = window.Height();
    area.InflateRect(button.customizeExtra.cx, button.customizeExtra.cy);
    DrawCustomizeButton(dc, area, button.horizontalBar, state, button.customizeCommand, button.customizeHidden);
}

void CKTVisualManager2003::DrawButtonBorder(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state)
{
    // FillButtonInterior has already drawn the whole button in this case, so a border would cut
    // through its gradient. Keep this condition in step with the one there.
    if (button.customizeInNonClient && button.bar != nullptr && !IsLowColor()) return;
    CKTVisualManagerXP::DrawButtonBorder(dc, button, rect, state);
}

void CKTVisualManager2003::DrawBarGripper(CDC* dc, CRect rect, BOOL horizontal, CWnd* bar)
{
    if (dc == nullptr) return;
    if (IsLowColor() || KTIsDialogControlBar(bar)) {
        CKTVisualManagerXP::DrawBarGripper(dc, rect, horizontal, bar);
        return;
    }
    CRect strip = rect;
    // The strip is 4 pixels thick, at the right end of the rect for a horizontal bar and around
    // the middle for a vertical one. A dot and its light shadow take up 3 of these pixels.
    if (horizontal) {
        strip.left = strip.right - 4;
    } else {
        const int centre = rect.CenterPoint().y;
        strip.top = centre - 1;
        strip.bottom = centre + 3;
    }
    // On a toolbar the dots keep to the images' span of the buttons.
    if (const auto* toolbar = dynamic_cast<const CKTToolBar*>(bar)) {
        const CSize button = toolbar->CurrentButtonSize(), image = toolbar->CurrentImageSize();
        // A button 22 high with an image 16 high gives an inset of 3, which cuts a strip of 22 to
        // 16.
        const int inset = horizontal ? (button.cy - image.cy) / 2 : (button.cx - image.cx) / 2;
        if (inset > 0 && horizontal) strip.DeflateRect(0, inset);
        if (inset > 0 && !horizontal) strip.DeflateRect(inset, 0);
    }
    const int length = horizontal ? strip.Height() : strip.Width();
    // Dots repeat every 4 pixels and are centred in the strip. A length of 16 gives 3 dots with an
    // offset of 2, so they start at 2, 6 and 10. A length below 8 gives none.
    const int dots = (length - 4) / 4;
    if (dots < 1) return;
    const int offset = (length - 4 * dots) / 2;
    for (int i = 0; i < dots; ++i) {
        const int along = offset + 4 * i;
        const CPoint dot = horizontal ? CPoint(strip.left, strip.top + along) : CPoint(strip.left + along, strip.top);
        // The light dot has to come first, because the dark one covers the pixel where they
        // overlap.
        if (m_bEmbossedGripper) dc->FillSolidRect(dot.x + 1, dot.y + 1, 2, 2, globalData.clrBtnHilite);
        dc->FillSolidRect(dot.x, dot.y, 2, 2, m_clrGripper);
    }
}

void CKTVisualManager2003::DrawSeparator(CDC* dc, CWnd* bar, CRect rect, BOOL horizontal)
{
    if (dc == nullptr) return;
    if (IsBasicColorMode() || KTIsDialogControlBar(bar) || KTIsWindowOfClass(bar, "CKTPopupMenuBar")) {
        CKTVisualManagerXP::DrawSeparator(dc, bar, rect, horizontal);
        return;
    }
    if (KTIsWindowOfClass(bar, "CKTRibbonStatusBar") && DrawStatusBarSeparator(*this, dc, bar, rect)) return;
    if (!KTIsWindowOfClass(bar, "CKTToolBar")) {
        CKTVisualManagerXP::DrawSeparator(dc, bar, rect, horizontal);
        return;
    }
    auto line = [&](CPoint from, CPoint to, CPen& pen, COLORREF color) { KTDrawLine(dc, from, to, pen, color); };
    if (horizontal) {
        // Takes a fifth off each end, so a height of 20 leaves 12. The light line lies one pixel
        // right of the dark one and starts one pixel lower, which gives an engraved look.
        rect.DeflateRect(0, rect.Height() / 5);
        const int x = rect.CenterPoint().x;
        line(CPoint(x - 1, rect.top), CPoint(x - 1, rect.bottom - 1), m_penSeparator, m_clrSeparator);
        line(CPoint(x, rect.top + 1), CPoint(x, rect.bottom), m_penBarHilite, globalData.clrBarHilite);
    } else {
        rect.DeflateRect(rect.Width() / 5, 0);
        const int y = rect.CenterPoint().y;
        line(CPoint(rect.left, y - 1), CPoint(rect.right - 1, y - 1), m_penSeparator, m_clrSeparator);
        line(CPoint(rect.left + 1, y), CPoint(rect.right, y), m_penBarHilite, globalData.clrBarHilite);
    }
}

COLORREF CKTVisualManager2003::FillDockingCaption(CDC* dc, CWnd* pane, BOOL active, CRect rect)
{
    if (IsBasicColorMode()) return CKTVisualManagerXP::FillDockingCaption(dc, pane, active, rect);
    // A caller may pass no device context just to learn the caption's text colour.
    if (dc != nullptr) {
        if (active) PaintGradient(dc, rect, m_clrHighlightGradientLight, m_clrHighlightGradientDark, TRUE);
        else PaintGradient(dc, rect, m_clrToolbarGradientDark, m_clrToolbarGradientLight, TRUE);
    }
    return globalData.clrBarText;
}

void CKTVisualManager2003::DrawMenuBorder(CDC* dc, CWnd* menu, CRect rect)
{
    const CKTPopupMenuLookQueries* queries = CKTPopupMenuLookQueries::Of(menu);
    // The flag is a member that the flat look reads while drawing the border. It is switched off
    // for this one call and must be restored, or later menus would also be drawn closed toward
    // their button.
    const BOOL connect = m_bConnectMenuToButton;
    if (!IsBasicColorMode() && queries != nullptr && (queries->IsOpenedByCustomizeButton() || queries->IsTornOff())) {
        m_bConnectMenuToButton = FALSE;
    }
    CKTVisualManagerXP::DrawMenuBorder(dc, menu, rect);
    m_bConnectMenuToButton = connect;
}

void CKTVisualManager2003::FillMenuImageColumn(CDC* dc, CRect& rect)
{
    if (IsBasicColorMode()) {
        CKTVisualManagerXP::FillMenuImageColumn(dc, rect);
        return;
    }
    // The rect belongs to the caller and is changed even without a device context, so the call can
    // also serve to measure the column. With a left edge of 2, images 22 wide and a separator
    // width of 2, the column runs from 1 to 1 + 22 + 4 + 1 = 28.
    rect.left -= 1;
    rect.right = rect.left + KTMenuImageWidth() + 2 * GetSeparatorWidth() + 1;
    if (dc != nullptr) PaintGradient(dc, rect, m_clrToolbarFaceDark, m_clrToolbarGradientDark, FALSE);
}

void CKTVisualManager2003::FillFramedToolbarFace(CDC* dc, void*, CRect rect)
{
    if (dc == nullptr) return;
    // In high contrast the plain toolbar face replaces the gradient's light colour.
    CBrush& brush = IsHighContrast() ? m_brToolbarFace : m_brToolbarGradientLight;
    ::FillRect(dc->GetSafeHdc(), &rect, static_cast<HBRUSH>(brush.GetSafeHandle()));
    dc->Draw3dRect(rect, m_clrMenuBorder, m_clrMenuBorder);
}

void CKTVisualManager2003::GetSmartDockingCentralGroupColors(COLORREF& face, COLORREF& shadow)
{
    if (IsBasicColorMode()) {
        face = globalData.clrBarFace;
        shadow = globalData.clrBarShadow;
        return;
    }
    face = RGB(228, 228, 228);
    shadow = RGB(181, 181, 181);
}

void CKTVisualManager2003::DrawComboDropButton(CDC* dc, CRect rect, BOOL disabled, BOOL pressed, BOOL hot,
                                               CWnd* button)
{
    if (IsBasicColorMode()) {
        CKTVisualManagerXP::DrawComboDropButton(dc, rect, disabled, pressed, hot, button);
        return;
    }
    if (dc == nullptr) return;
    // A combo box asking draws its field flat: the button gets a whole frame
    // when lit and none at rest.
    const bool flatCombo = button != nullptr;
    // Disabled is tested before pressed and hot, so a disabled button never lights up.
    if (disabled) {
        rect.DeflateRect(1, 1);
        if (CKTDrawOnGlass::IsDrawOnGlass()) {
            CKTDrawManager draw(*dc);
            draw.PaintFrameRect(rect, globalData.clrBtnFace, globalData.clrBtnFace);
        } else {
            dc->FillSolidRect(rect, globalData.clrBtnFace);
        }
    } else if (pressed || hot) {
        // Pressed wins over hot. FillWithBrushColor turns these highlight brushes into gradients,
        // so no solid colour is painted here.
        FillWithBrushColor(dc, rect, pressed ? &m_brHighlightPressed : &m_brHighlight, nullptr);
        if (flatCombo)
            dc->Draw3dRect(rect, m_clrHighlightBorder, m_clrHighlightBorder);
        else
            KTDrawLine(dc, CPoint(rect.left, rect.top), CPoint(rect.left, rect.bottom), m_penHighlightBorder,
                       m_clrHighlightBorder);
    } else {
        PaintGradient(dc, rect, m_clrToolbarGradientDark, m_clrToolbarGradientLight, TRUE);
        if (!flatCombo) dc->Draw3dRect(rect, globalData.clrWindow, globalData.clrWindow);
    }
    DrawMenuGlyph(dc, rect, kGlyphArrowDown, disabled ? RGB(128, 128, 128) : RGB(0, 0, 0));
}

void CKTVisualManager2003::DrawComboBoxBorder(CDC* dc, CRect rect, BOOL disabled, BOOL hot, BOOL pressed)
{
    if (IsBasicColorMode()) {
        CKTVisualManagerXP::DrawComboBoxBorder(dc, rect, disabled, hot, pressed);
        return;
    }
    const bool glass = CKTDrawOnGlass::IsDrawOnGlass();
    // Off glass, a combo box at rest gets no border at all. On glass it still gets one, in the
    // separator colour.
    if (dc == nullptr || (!hot && !pressed && !glass)) return;
    rect.DeflateRect(1, 1);
    COLORREF color = m_clrSeparator;
    if (disabled) color = globalData.clrBtnShadow;
    else if (hot || pressed) color = m_clrHighlightBorder;
    KTFrameRect(dc, rect, color);
}

void CKTVisualManager2003::DrawTearOffCaption(CDC* dc, CRect rect, BOOL hot)
{
    if (IsBasicColorMode()) {
        CKTVisualManagerXP::DrawTearOffCaption(dc, rect, hot);
        return;
    }
    if (dc == nullptr) return;
    ::FillRect(dc->GetSafeHdc(), &rect, static_cast<HBRUSH>(m_brMenuFace.GetSafeHandle()));
    // The inset follows the painted window's scaling, so the rim of menu face around the caption
    // keeps its proportion.
    const int pixel = Scaled(1);
    rect.DeflateRect(pixel, pixel);
    if (hot) {
        FillWithBrushColor(dc, rect, &m_brHighlight, nullptr);
        rect.DeflateRect(pixel, 0);
    } else {
        ::FillRect(dc->GetSafeHdc(), &rect, static_cast<HBRUSH>(m_brBarFace.GetSafeHandle()));
    }
    // With FALSE for the direction and no bar, this gives one centred row of dots along the whole
    // caption. When hot, the rect has already been narrowed, and the frame below follows that
    // narrower rect.
    DrawBarGripper(dc, rect, FALSE, nullptr);
    if (hot) dc->Draw3dRect(rect, m_clrMenuBorder, m_clrMenuBorder);
}

COLORREF CKTVisualManager2003::FillCustomizeListItem(CDC* dc, CRect rect, BOOL selected)
{
    // Only the toolkit's own dialogs drawn in the look show the gradient items.
    if (IsBasicColorMode() || !globalData.bDialogsThemed) return CKTVisualManagerXP::FillCustomizeListItem(dc, rect, selected);
    if (dc == nullptr) return globalData.clrBarText;
    if (selected) {
        // The selection reaches back to the list's left edge even when the item itself is
        // indented.
        rect.left = 0;
        const COLORREF fill = m_clrHighlightAccent != COLORREF(-1) ? m_clrHighlightAccent : m_clrHighlight;
        dc->FillSolidRect(rect, fill);
        dc->Draw3dRect(rect, m_clrHighlightBorder, m_clrHighlightBorder);
        // The fill counts as light only if all three channels are above 100: 255,238,194 gets
        // black text, while 49,106,197 fails on red and gets white.
        const bool light = GetRValue(fill) > 100 && GetGValue(fill) > 100 && GetBValue(fill) > 100;
        return light ? RGB(0, 0, 0) : RGB(255, 255, 255);
    }
    ::FillRect(dc->GetSafeHdc(), &rect, static_cast<HBRUSH>(m_brMenuFace.GetSafeHandle()));
    CRect column = rect;
    column.right = column.left + KTMenuImageWidth() + 2 * GetSeparatorWidth() + 2;
    PaintGradient(dc, column, m_clrToolbarGradientLight, m_clrToolbarGradientDark, FALSE);
    return globalData.clrBarText;
}

void CKTVisualManager2003::DrawCalculatorButton(CDC* dc, CRect rect, void* button, int state, int kind)
{
    constexpr int kPressed = 1, kHighlighted = 2, kCheckedKind = 14;
    if (IsBasicColorMode()) {
        CKTVisualManagerXP::DrawCalculatorButton(dc, rect, button, state, kind);
        return;
    }
    if (dc == nullptr) return;
    COLORREF frame = m_clrToolbarGradientDark;
    // Pressed or highlighted replaces the checked fill, and a checked button then shows its
    // difference through the highlight-coloured frame. At rest it is the other way round: checked
    // fill, ordinary frame.
    if (state == kPressed || state == kHighlighted) {
        FillWithBrushColor(dc, rect, state == kPressed ? &m_brHighlightPressed : &m_brHighlight, nullptr);
        if (kind == kCheckedKind) frame = m_clrHighlightBorder;
    } else if (kind == kCheckedKind) {
        FillWithBrushColor(dc, rect, &m_brHighlightChecked, nullptr);
    } else {
        PaintGradient(dc, rect, m_clrToolbarGradientDark, m_clrToolbarGradientLight, TRUE);
    }
    dc->Draw3dRect(rect, frame, frame);
}

BOOL CKTVisualManager2003::FillCalculatorDisplay(CDC* dc, CRect rect)
{
    if (dc == nullptr) return FALSE;
    ::FillRect(dc->GetSafeHdc(), &rect, globalData.brWindow);
    dc->Draw3dRect(rect, m_clrToolbarGradientDark, m_clrToolbarGradientDark);
    return TRUE;
}

BOOL CKTVisualManager2003::IsToolbarRounded(CWnd* bar) { return !KTIsWindowOfClass(bar, "CKTMenuBar"); }
