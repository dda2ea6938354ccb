// What the themed edit draws: its border, the spacing strips above and
// below the text, the image left of it and the browse button right of it,
// the backgrounds of its client area and button, the colours it answers
// to its reflected WM_CTLCOLOR, and its button images.
#include <algorithm>

#include "toolkit/controls/KTEdit.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

constexpr UINT kBrowseImagesHighColor = 17049;
constexpr UINT kBrowseImagesLowColor = 17032;
constexpr UINT kBrowseImagesTint = 17323;
constexpr int kBrowseImageWidth = 16;
constexpr int kBrowseImageHeight = 15;
constexpr COLORREF kImageTransparent = RGB(0xFF, 0x00, 0xFF);
constexpr DWORD kEditBorderExStyles = WS_EX_CLIENTEDGE | WS_EX_STATICEDGE;
constexpr int kEditPaintRightMargin = 2;
constexpr int kEditGlassGlow = 0;

bool IsEditHighContrast()
{
    return globalData.bIsBlackHighContrast || globalData.bIsWhiteHighContrast;
}

// The pressed shade moves away from the background's own tone: dark ones are lightened by 0.5,
// light ones darkened by 0.1.
COLORREF EditPressedFrom(COLORREF background)
{
    return CKTDrawManager::IsDarkColor(background) ? CKTDrawManager::LightenColor(background, 0.5, FALSE)
                                                    : CKTDrawManager::DarkenColor(background, 0.1, FALSE);
}

// Expects a solid brush, as lbColor is the fill colour for that kind. A null or unreadable brush
// counts as the window colour.
COLORREF EditBrushColor(HBRUSH brush)
{
    LOGBRUSH info{};
    if (brush == nullptr || ::GetObject(brush, sizeof info, &info) == 0) return globalData.clrWindow;
    return info.lbColor;
}

// A grey 70 % of the way from the background's lightness to the far end
// (white for a dark background, black for a light one).
COLORREF EditContrastingGrey(COLORREF background)
{
    constexpr double kContrast = 0.7;
    double hue = 0, saturation = 0, lightness = 0;
    CKTDrawManager::RgbToHls(background, hue, saturation, lightness);
    // A dark background of lightness 0.2 gives 0.2 + 0.8 * 0.7 = 0.76, which is level 194; a light
    // one of 0.9 gives 0.27, which is level 69.
    const double grey = CKTDrawManager::IsDarkColor(background) ? lightness + (1.0 - lightness) * kContrast
                                                                : lightness * (1.0 - kContrast);
    const int level = int(grey * 255.0 + 0.5);
    return RGB(level, level, level);
}

}  // namespace

bool CKTEdit::HasBorder() const
{
    return (GetExStyle() & kEditBorderExStyles) != 0 || (GetStyle() & WS_BORDER) != 0;
}

bool CKTEdit::NeedsNonClient() const
{
    return m_nBrowseMode != BrowseMode_None || m_nTopSpacing > 0 || m_nBottomSpacing > 0 || m_nLeftImageWidth > 0 ||
           m_nLeftImageHeight > 0;
}

// The window DCs used here have their origin at the window's corner, so the client area is shifted
// to match: a window at (100, 50) with its client at screen (102, 53) yields a rectangle starting
// at (2, 3).
CRect CKTEdit::ClientRectInWindow() const
{
    CRect window;
    GetWindowRect(window);
    CRect client;
    GetClientRect(client);
    ClientToScreen(client);
    client.OffsetRect(-window.TopLeft());
    return client;
}

// ---------------------------------------------------------------- backgrounds

void CKTEdit::FillBackground(CDC* dc, CRect rect)
{
    if (dc == nullptr || rect.IsRectEmpty()) return;
    // The control's own brush wins over the look's, and the look's over the system colours. The
    // other background choices in these methods follow the same order.
    if (m_brBackground.GetSafeHandle() != nullptr) {
        dc->FillRect(rect, &m_brBackground);
        return;
    }
    if (m_bVisualManagerStyle) {
        ::FillRect(dc->GetSafeHdc(), rect, CKTVisualManager::Current()->GetControlBackgroundBrush(this));
        return;
    }
    const bool editable = IsWindowEnabled() && !(GetStyle() & ES_READONLY);
    dc->FillRect(rect, editable ? &globalData.brWindow : &globalData.brBtnFace);
}

void CKTEdit::FillButtonBackground(CDC* dc, CRect rect)
{
    if (dc == nullptr) return;
    const bool active = IsActive() != FALSE;
    // The pressed shade belongs to recoloured images. An empty search box and the password preview
    // keep the resting background even while pressed.
    const bool pressedLook = m_bRecolorImages && m_bIsButtonPressed && active &&
                             !(m_bSearchMode && m_bTextIsEmpty) && m_nBrowseMode != BrowseMode_PasswordPreview;
    if (m_bOnGlass) {
        const COLORREF color = pressedLook ? globalData.clrBtnShadow : (active ? globalData.clrWindow : globalData.clrBtnFace);
        dc->FillSolidRect(rect, color);
        return;
    }
    if (m_brBackground.GetSafeHandle() != nullptr) {
        if (pressedLook) {
            // Made at the first pressed paint and then kept, so a later change of clrBackground
            // shows here only once this brush has been deleted.
            if (m_brBackgroundPressed.GetSafeHandle() == nullptr) {
                m_brBackgroundPressed.CreateSolidBrush(EditPressedFrom(m_Colors.clrBackground));
            }
            dc->FillRect(rect, &m_brBackgroundPressed);
        } else {
            dc->FillRect(rect, &m_brBackground);
        }
        return;
    }
    if (m_bVisualManagerStyle) {
        const HBRUSH brush = CKTVisualManager::Current()->GetControlBackgroundBrush(this);
        // The look hands out a brush, not a colour, so the pressed shade is worked out from the
        // brush's colour.
        if (pressedLook) dc->FillSolidRect(rect, EditPressedFrom(EditBrushColor(brush)));
        else ::FillRect(dc->GetSafeHdc(), rect, brush);
        return;
    }
    if (pressedLook) {
        dc->FillSolidRect(rect, IsEditHighContrast() ? globalData.clrHilite : globalData.clrActiveCaptionGradient);
        return;
    }
    dc->FillRect(rect, active ? &globalData.brWindow : &globalData.brBtnFace);
}

HBRUSH CKTEdit::CtlColorAnswer(CDC* dc)
{
    // Null means no answer of its own: neither the look, a text colour nor a background brush is
    // in use, and the default colours can stand.
    if (!m_bVisualManagerStyle && m_Colors.clrText == COLORREF(-1) && m_brBackground.GetSafeHandle() == nullptr) {
        return nullptr;
    }
    CKTVisualManager* look = CKTVisualManager::Current();
    const HBRUSH brush = m_brBackground.GetSafeHandle() != nullptr ? static_cast<HBRUSH>(m_brBackground.GetSafeHandle())
                                                                 : look->GetControlBackgroundBrush(this);
    if (dc == nullptr) return brush;
    // The text's background has to match the brush, or the characters would stand in boxes of
    // another colour.
    dc->SetBkColor(EditBrushColor(brush));
    const bool enabled = IsWindowEnabled() != FALSE;
    // The control's own text colour applies to an enabled, writable edit. A read-only one takes
    // the bar text colour, a disabled one the look's.
    if ((GetStyle() & ES_READONLY) || !enabled) {
        dc->SetTextColor(enabled ? globalData.clrBarText : look->GetEditTextColor(this));
    } else {
        dc->SetTextColor(m_Colors.clrText != COLORREF(-1) ? m_Colors.clrText : look->GetEditTextColor(this));
    }
    return brush;
}

// ---------------------------------------------------------------- non-client

void CKTEdit::DrawBorder(CDC* dc, const CRect& window)
{
    const COLORREF border = (::GetFocus() == GetSafeHwnd() && m_Colors.clrBorderFocused != COLORREF(-1))
                                ? m_Colors.clrBorderFocused
                                : m_Colors.clrBorder;
    // COLORREF(-1) stands for a colour that isn't set. Without one, and with neither look nor
    // glass, the system's frame stays as OnNcPaint had it painted.
    if (!HasBorder() || (!m_bVisualManagerStyle && !m_bOnGlass && border == COLORREF(-1))) return;
    CRect frame = window;
    if (m_bRightMargin && m_nBrowseMode == BrowseMode_None && !(GetExStyle() & WS_EX_RTLREADING)) {
        // The margin is left out of the frame: a window 100 wide is framed up to 98.
        frame.right -= kEditPaintRightMargin;
    }
    CKTVisualManager* look = CKTVisualManager::Current();
    if (border == COLORREF(-1)) {
        look->DrawControlBorder(dc, frame, this, m_bOnGlass);
        return;
    }
    COLORREF background = globalData.clrWindow;
    if (m_Colors.clrBackground != COLORREF(-1)) background = m_Colors.clrBackground;
    else if (m_bVisualManagerStyle) background = globalData.clrBarFace;
    dc->Draw3dRect(frame, border, border);
    CRect ring = frame;
    // Every ring of the border's thickness, so nothing of the system's frame
    // shows through (the look's size may be thinner than the frame).
    const int thickness = m_nLeftOffset > 0 && m_nTopOffset > 0 ? std::min(m_nLeftOffset, m_nTopOffset) : 0;
    // The border line is the first ring, so the loop adds one fewer. Offsets of 2 and 3 give a
    // thickness of 2; with a look size of 1 that makes two rings, the line and one of background
    // inside it.
    const int rings = std::max(CKTVisualManager::GetWindowBorderSize(this), thickness);
    for (int i = 1; i < rings; ++i) {
        ring.DeflateRect(1, 1);
        dc->Draw3dRect(ring, background, background);
    }
}

LRESULT CKTEdit::OnNcPaint()
{
    const bool scrollBars = (GetStyle() & (WS_VSCROLL | WS_HSCROLL)) != 0;
    const COLORREF border = (::GetFocus() == GetSafeHwnd() && m_Colors.clrBorderFocused != COLORREF(-1))
                                ? m_Colors.clrBorderFocused
                                : m_Colors.clrBorder;
    // The base paints first when there are scroll bars to show or when the system frame is to
    // stay; what is drawn below goes on top of it. A wParam of 1 asks for the whole frame, not a
    // part.
    if (scrollBars || (!m_bVisualManagerStyle && !m_bOnGlass && border == COLORREF(-1))) {
        TKTInternalScrollBarWrapperWnd<CEdit>::WindowProc(WM_NCPAINT, 1, 0);
    }
    CKTWindowDC dc(this);
    CRect window;
    GetWindowRect(window);
    window.OffsetRect(-window.TopLeft());
    DrawBorder(&dc, window);
    if (NeedsNonClient()) DrawNonClient(&dc, FALSE);
    return 0;
}

LRESULT CKTEdit::OnPrint(WPARAM wParam, LPARAM lParam)
{
    // The base prints first, and the frame and button are then laid over its result, but only if
    // the caller asked for the non-client area.
    const LRESULT result = TKTInternalScrollBarWrapperWnd<CEdit>::WindowProc(WM_PRINT, wParam, lParam);
    if (!(lParam & PRF_NONCLIENT)) return result;
    CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
    CRect window;
    GetWindowRect(window);
    window.OffsetRect(-window.TopLeft());
    m_bPrinting = TRUE;
    DrawBorder(dc, window);
    if (NeedsNonClient()) DrawNonClient(dc, TRUE);
    m_bPrinting = FALSE;
    return result;
}

// Besides drawing, this stores where the browse button is: m_rectBtn and m_rectHit are set here,
// so they hold the layout of the latest paint or print. Without a browse button it returns before
// that and leaves them as they were.
void CKTEdit::DrawNonClient(CDC* dc, BOOL /*printing*/)
{
    if (dc == nullptr) return;
    const CRect client = ClientRectInWindow();
    CRect window;
    GetWindowRect(window);
    window.OffsetRect(-window.TopLeft());
    // A negative offset would push the strips outside the window, so it counts as 0.
    const int left = std::max(0, m_nLeftOffset);
    const int top = std::max(0, m_nTopOffset);
    // With no spacing the strip has no height, and FillBackground skips the empty rectangle.
    FillBackground(dc, CRect(left, top, window.right - left, top + m_nTopSpacing));
    FillBackground(dc, CRect(left, window.bottom - top - m_nBottomSpacing, window.right - left, window.bottom - top));

    const HDC hdc = dc->GetSafeHdc();
    if (m_nLeftImageWidth > 0 || m_nLeftImageHeight > 0) {
        CRect area(left, top, client.left, window.bottom - top);
        if (m_nLeftImageHeight >= m_nTopSpacing + client.Height()) area.top += m_nTopSpacing;
        if (m_nLeftImageHeight >= m_nBottomSpacing + client.Height()) area.bottom -= m_nBottomSpacing;
        // The clip keeps an image larger than its area from covering the text, and the saved state
        // takes the clip off again before the button is drawn.
        const int saved = ::SaveDC(hdc);
        ::IntersectClipRect(hdc, area.left, area.top, area.right, area.bottom);
        FillBackground(dc, area);
        DrawLeftImage(dc, area);
        ::RestoreDC(hdc, saved);
    }
    if (m_nBrowseMode == BrowseMode_None) return;
    // The button is as tall as the text area and both spacing strips together, so it lines up with
    // the border instead of the text.
    CRect button(client.right, client.top - m_nTopSpacing, client.right + m_nBrowseButtonWidth,
                 client.bottom + m_nBottomSpacing);
    if (GetStyle() & ES_MULTILINE) {
        // A square button at the top; the column below it shows the background.
        const int full = button.bottom;
        // A column 20 wide and 100 high becomes a 20 by 20 button with 80 of background under it.
        button.bottom = std::min(button.bottom, button.top + m_nBrowseButtonWidth);
        FillBackground(dc, CRect(button.left, button.bottom, button.right, full));
    }
    // A system scroll bar lies between the client area and the button, so the button moves right
    // by the bar's width. Themed bars that the look draws itself don't cause the shift.
    if ((GetStyle() & WS_VSCROLL) &&
        !(IsThemedScrollBarsEnabled() && CKTVisualManager::Current()->IsOwnerDrawnScrollBar())) {
        button.OffsetRect(globalUtils.GetSystemMetricsForWindow(GetSafeHwnd(), SM_CXVSCROLL), 0);
    }
    // Clipped on the screen and in print alike, so a print shows what the
    // screen does (a look may draw the face's frame a pixel outside it).
    const int saved = ::SaveDC(hdc);
    ::IntersectClipRect(hdc, button.left, button.top, button.right, button.bottom);
    // The button keeps its pressed look as long as the popup dialog is open, even after the mouse
    // button is up.
    DrawBrowseButton(dc, button, m_bIsButtonPressed || m_pPopupDialog != nullptr, m_bIsButtonHighlighted);
    ::RestoreDC(hdc, saved);
    m_rectBtn = button;
    // Stored in client coordinates, unlike the drawing above: with the client at (2, 2), a button
    // starting at x 80 is stored as 78.
    m_rectBtn.OffsetRect(-client.TopLeft());
    if (m_bWholeControlIsButton) {
        m_rectHit = window;
        m_rectHit.OffsetRect(-client.TopLeft());
    } else {
        m_rectHit = m_rectBtn;
    }
}

void CKTEdit::DrawLeftImage(CDC* dc, CRect rect)
{
    if (m_ImageLeft.GetCount() == 0) return;
    m_ImageLeft.DrawInRect(dc->GetSafeHdc(), rect, 0, CKTToolBarImages::kCentre, CKTToolBarImages::kCentre, CRect(),
                           IsWindowEnabled() ? 255 : CKTToolBarImages::kDisabledAlpha);
}

// Works through the kinds of content in turn, and the first that applies ends it: search glyph,
// drop arrow, image, then label. The background is filled before all but the search glyph, which
// DrawSearchGlyph handles by itself.
void CKTEdit::DrawBrowseButton(CDC* dc, CRect rect, BOOL pressed, BOOL hot)
{
    if (m_bSearchMode) {
        DrawSearchGlyph(dc, rect, pressed, hot);
        return;
    }
    CKTVisualManager* look = CKTVisualManager::Current();
    const int state = pressed ? 1 : (hot ? 2 : 0);
    const bool active = IsActive() != FALSE;
    COLORREF glyph = m_bVisualManagerStyle ? globalData.clrBarText : globalData.clrBtnText;
    // In high contrast an inactive button keeps the normal text colour instead of the grey.
    if (!active && !IsEditHighContrast()) glyph = globalData.clrGrayText;
    FillButtonBackground(dc, rect);
    const bool tinted = m_bRecolorImages && (m_ImageBrowseRecolored.GetCount() > 0 || m_bSearchMode);
    const bool faceless = (m_nBrowseMode == BrowseMode_PasswordPreview || tinted) && !IsEditHighContrast();
    // FALSE from the look ends the drawing here, so neither an arrow, an image nor a label
    // follows. Password preview and recoloured images don't ask the look for a face, except in
    // high contrast.
    if (!faceless && !look->DrawEditClearButton(dc, rect, this, state, glyph)) return;
    if (m_nBrowseMode == BrowseMode_PopupDialog) {
        if (m_bVisualManagerStyle) {
            look->DrawComboDropButton(dc, rect, !active, pressed, hot, nullptr);
        } else if (!look->DrawDropArrowButton(dc, rect, !active, pressed, hot)) {
            // The qualified name bypasses the current look's override and runs the base look's
            // drop button, as the fallback when the look declines to draw the arrow.
            look->CKTVisualManager::DrawComboDropButton(dc, rect, !active, pressed, hot, nullptr);
        }
        return;
    }
    const CKTToolBarImages* images = &m_ImageBrowse;
    if (m_bRecolorImages && m_ImageBrowseRecolored.GetCount() > 0) {
        // Hot and pressed share one list; the pressed state shows itself by the background and the
        // offset.
        images = (hot || pressed) ? &m_ImageBrowseRecoloredHot : &m_ImageBrowseRecolored;
    }
    if (images->GetCount() > 0) {
        int index = 0;
        // The built-in list has a picture per mode, while a custom list is drawn from its first
        // image whatever the mode.
        if (m_bDefaultImage) {
            if (m_nBrowseMode == BrowseMode_Calculator) index = 2;
            else if (m_nBrowseMode == BrowseMode_File) index = 1;
            else if (m_nBrowseMode == BrowseMode_PasswordPreview) index = 3;
        }
        if (pressed && look->IsOffsetPressedButton()) rect.OffsetRect(1, 1);
        images->DrawInRect(dc->GetSafeHdc(), rect, index, CKTToolBarImages::kCentre, CKTToolBarImages::kCentre, CRect(),
                           active ? 255 : CKTToolBarImages::kDisabledAlpha);
        return;
    }
    if (m_strLabel.IsEmpty()) return;
    const HGDIOBJ oldFont = ::SelectObject(dc->GetSafeHdc(), globalUtils.GetWindowFont(GetSafeHwnd()));
    rect.DeflateRect(1, 2);
    // The label sits slightly above the centre: a 20 by 20 face shrinks to (1, 2)-(19, 18) and
    // then moves up to (1, 0)-(19, 16). Pressing shifts that by one pixel right and down.
    rect.OffsetRect(0, -2);
    if (pressed) rect.OffsetRect(1, 1);
    const COLORREF oldColor = dc->SetTextColor(glyph);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    constexpr UINT kFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    if (m_bOnGlass) look->DrawTextWithGlow(dc, m_strLabel, rect, kFormat, kEditGlassGlow, glyph);
    else dc->DrawText(m_strLabel, &rect, kFormat);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColor);
    ::SelectObject(dc->GetSafeHdc(), oldFont);
}

// ---------------------------------------------------------------- images

void CKTEdit::LoadBuiltInImages()
{
    m_ImageBrowse.Clear();
    m_ImageBrowseRecolored.Clear();
    m_ImageBrowseRecoloredHot.Clear();
    m_ImageBrowse.SetImageSize(CSize(kBrowseImageWidth, kBrowseImageHeight));
    m_ImageBrowse.SetTransparentColor(kImageTransparent);
    const bool highColor = globalData.nBitsPerPixel > 15;
    m_ImageBrowse.LoadById(highColor ? kBrowseImagesHighColor : kBrowseImagesLowColor, KTGetResourceModule());
    const HWND self = GetSafeHwnd();
    // Before the window exists there is no DPI to ask for, and the images stay at their nominal
    // size.
    if (self != nullptr) {
        const double scale = globalUtils.GetDpiScaleForWindow(self);
        if (scale != 1.0) m_ImageBrowse.ScaleBy(scale);
    }
    // Read after the scaling, so m_sizeImage holds the size really drawn.
    m_sizeImage = m_ImageBrowse.GetImageSize();
    // Must come before the recolouring, which reads this flag to choose between the built-in tint
    // images and copies of a custom list.
    m_bDefaultImage = TRUE;
    // Forced, because the copies were cleared above, and an unforced call does nothing when there
    // are none.
    RecolorBrowseImages(TRUE);
}

COLORREF CKTEdit::BackgroundColorForImages() const
{
    if (m_Colors.clrBackground != COLORREF(-1)) return m_Colors.clrBackground;
    if (m_bVisualManagerStyle) {
        return EditBrushColor(CKTVisualManager::Current()->GetControlBackgroundBrush(const_cast<CKTEdit*>(this)));
    }
    return globalData.clrWindow;
}

// In the look's style both colours are the look's edit colours; otherwise
// the hot one is the resting one darkened.
void CKTEdit::GetBrowseImageColors(COLORREF& normal, COLORREF& hot) const
{
    // The grey is a starting value. The look may replace it, then a grey fitted to the control's
    // own background, and a set prompt colour overrides them all.
    normal = globalData.clrGrayText;
    COLORREF lookHot = COLORREF(-1);
    if (m_bVisualManagerStyle) CKTVisualManager::Current()->GetEditColorsForward(normal, lookHot);
    if (m_Colors.clrBackground != COLORREF(-1) && m_Colors.clrPrompt == COLORREF(-1)) {
        normal = EditContrastingGrey(m_Colors.clrBackground);
    }
    if (m_Colors.clrPrompt != COLORREF(-1)) normal = m_Colors.clrPrompt;
    // Decided last because the darkened fallback starts from the final resting colour, not from
    // the initial grey.
    if (m_Colors.clrGlyphHot != COLORREF(-1)) hot = m_Colors.clrGlyphHot;
    else if (m_bVisualManagerStyle) hot = lookHot;
    else hot = CKTDrawManager::DarkenColor(normal, 0.2, FALSE);
}

void CKTEdit::RecolorBrowseImages(BOOL force)
{
    const bool copies = m_ImageBrowseRecolored.GetCount() > 0;
    // Unforced, this goes on in a single case: recolouring is off but copies remain, and they are
    // dropped. Copies that are in use are left alone, so new colours need a forced call.
    if (!force && !(m_bRecolorImages == FALSE && copies)) return;
    m_ImageBrowseRecolored.Clear();
    m_ImageBrowseRecoloredHot.Clear();
    // With both lists left empty, DrawBrowseButton falls back to the plain m_ImageBrowse.
    if (!m_bRecolorImages || m_ImageBrowse.GetCount() == 0) return;
    COLORREF normal = 0, hot = 0;
    GetBrowseImageColors(normal, hot);
    const bool dark = CKTDrawManager::IsDarkColor(BackgroundColorForImages());
    // The colour to replace follows the inversion below: black parts of the images turn white on a
    // dark background, so white is looked for there and black on a light one.
    const COLORREF from = dark ? RGB(0xFF, 0xFF, 0xFF) : RGB(0, 0, 0);
    const double scale = GetSafeHwnd() != nullptr ? globalUtils.GetDpiScaleForWindow(GetSafeHwnd()) : 1.0;
    for (auto [list, color] : {std::pair{&m_ImageBrowseRecolored, normal}, std::pair{&m_ImageBrowseRecoloredHot, hot}}) {
        if (m_bDefaultImage) {
            // The tint images are loaded at nominal size and scaled again here. Custom copies take
            // the size of m_ImageBrowse and need no scaling of their own.
            list->SetImageSize(CSize(kBrowseImageWidth, kBrowseImageHeight));
            list->LoadById(kBrowseImagesTint, KTGetResourceModule());
            if (scale != 1.0) list->ScaleBy(scale);
        } else {
            list->SetImageSize(m_ImageBrowse.GetImageSize());
            for (int i = 0; i < m_ImageBrowse.GetCount(); ++i) list->AddImageFrom(m_ImageBrowse, i);
        }
        // Has to run before RecolorImages; inverting afterwards would turn the wanted colour into
        // its opposite.
        if (dark) list->InvertColors();
        list->RecolorImages(from, color);
    }
}
