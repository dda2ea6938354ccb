// The 2010 studio look's colour model and its environment background.
#include "toolkit/themes/KTVisualManagerVS2010.h"

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/MenuGlyphs.h"

IMPLEMENT_DYNCREATE(CKTVisualManagerVS2010, CKTVisualManagerVS2008)

namespace {

constexpr int kEnvironmentBands = 64;
// The pattern is monochrome, so GDI paints its 0 bits in the DC's text colour, which is this one,
// and its 1 bits in the background colour, set per band. One brush thus serves all 64 bands.
constexpr COLORREF kEnvironmentDots = RGB(54, 73, 105);
// Word-aligned rows of the dotted environment pattern: DD DD 77 77 DD DD 77 77.
constexpr uint32_t kEnvironmentRows[4] = {0x00DD00DD, 0x00770077, 0x00DD00DD, 0x00770077};

// The old handle is deleted first, because the colours can be updated repeatedly and the object
// holds one handle. A brush keeps the colour it was made with, so changing an m_clr member later
// means remaking its brush.
void Vs2010Remake(CBrush& brush, COLORREF color)
{
    brush.DeleteObject();
    brush.CreateSolidBrush(color);
}

void Vs2010Remake(CPen& pen, COLORREF color)
{
    pen.DeleteObject();
    pen.CreatePen(PS_SOLID, 1, color);
}

// Band i of 64, counted from the bottom.
COLORREF EnvironmentBandColor(int band)
{
    // Dividing once, at the end, keeps the rounding small: band 0 gives 73, 100, 143, band 32
    // gives 52, 72, 104 and band 63 gives 32, 44, 66.
    return RGB((4672 - 41 * band) / 64, (6400 - 56 * band) / 64, (9152 - 78 * band) / 64);
}

// The frame whose client area the environment gradient spans; null without one.
CWnd* EnvironmentFrameOf(CWnd* window)
{
    if (window == nullptr) return nullptr;
    // FromHandle may return a temporary wrapper, so the result is for immediate use and must not
    // be stored.
    if (const HWND active = KTGetTopLevelFrame(); active != nullptr && ::IsWindow(active))
        return CWnd::FromHandle(active);
    if (window->GetSafeHwnd() == nullptr) return nullptr;
    CFrameWnd* top = window->GetTopLevelFrame();
    return top != nullptr && top->GetSafeHwnd() != nullptr ? top : nullptr;
}

}  // namespace

CKTVisualManagerVS2010::CKTVisualManagerVS2010(BOOL secondary) : CKTVisualManagerVS2008(secondary)
{
    m_bEmbossedGripper = FALSE;
    m_bConnectMenuToButton = TRUE;
    m_bFlatLook = TRUE;
    // During construction this class's version runs even for a derived look, which therefore has
    // to load its colours in its own constructor.
    CKTVisualManagerVS2010::UpdateColors();
}

CKTVisualManagerVS2010::~CKTVisualManagerVS2010()
{
    // Undoes the recolouring done by UpdateColors; the variant belongs to CMenuGlyphs and would
    // otherwise keep this look's colour.
    CMenuGlyphs::BuildVariant(kLightGlyphVariant, COLORREF(-1));
}

BOOL CKTVisualManagerVS2010::IsNormalColorMode()
{
    return globalData.nBitsPerPixel > 8 && !globalData.bIsBlackHighContrast && !globalData.bIsWhiteHighContrast;
}

// ---- colour model ----

void CKTVisualManagerVS2010::UpdateColors()
{
    // The 2008 colours are loaded in every mode and then partly replaced. The helpers' order
    // matters: UpdateOwnColors copies m_clrHighlightDnGradientDark and m_clrSeparatorDark from the
    // two before it, and the dialog brush and both accents read colours the helpers have set.
    CKTVisualManagerVS2008::UpdateColors();
    if (!IsNormalColorMode()) {
        // The empty brush makes HasOwnColors return false. The look's other members keep what they
        // held, so that test has to come before using them.
        m_brDialogBkgnd.DeleteObject();
        return;
    }
    CBitmap pattern;
    m_brEnvironment.DeleteObject();
    // If the bitmap or the brush cannot be made, m_brEnvironment stays empty and the environment
    // is filled with plain band colours.
    if (pattern.CreateBitmap(8, 8, 1, 1, kEnvironmentRows)) m_brEnvironment.CreatePatternBrush(&pattern);
    UpdateHighlightColors();
    UpdateBarGradientColors();
    UpdateOwnColors();
    Vs2010Remake(m_brDialogBkgnd, m_clrToolbarGradientLight);
    CMenuGlyphs::BuildVariant(kLightGlyphVariant, kLightGlyphColor);
    UpdateSelectionColors();
    m_clrGridAccent = m_clrMiniFrameCaption;
    Vs2010Remake(m_brAutoHideButton, RGB(75, 94, 129));
    Vs2010Remake(m_brBarBkgndDark, RGB(54, 73, 105));
    m_clrRibbonAccent = m_clrMiniFrameCaptionLight;
}

void CKTVisualManagerVS2010::UpdateHighlightColors()
{
    m_clrHighlight = RGB(255, 239, 187);
    m_clrHighlightPressed = RGB(255, 232, 166);
    m_clrHighlightChecked = RGB(255, 232, 166);
    Vs2010Remake(m_brHighlight, m_clrHighlight);
    Vs2010Remake(m_brHighlightPressed, m_clrHighlightPressed);
    Vs2010Remake(m_brHighlightChecked, m_clrHighlightChecked);
    m_clrHighlightGradientDark = RGB(255, 232, 166);
    m_clrHighlightGradientLight = RGB(255, 250, 235);
    m_clrHighlightDnGradientDark = RGB(255, 236, 181);
    m_clrHighlightDnGradientLight = RGB(255, 250, 235);
    m_clrHighlightCheckedGradientDark = RGB(255, 250, 235);
    m_clrMenuFace = RGB(208, 215, 236);
    m_clrHighlightBorder = RGB(229, 195, 101);
    m_clrPressedBorder = RGB(229, 195, 101);
    Vs2010Remake(m_penHighlightBorder, m_clrHighlightBorder);
    Vs2010Remake(m_brMenuFace, m_clrMenuFace);
}

void CKTVisualManagerVS2010::UpdateBarGradientColors()
{
    // Equal ends turn inherited gradients into flat fills; FillFrameWideGradient, for one, then
    // paints a single colour.
    m_clrToolbarGradientDark = m_clrToolbarGradientLight = RGB(188, 199, 216);
    m_clrDockAreaDark = m_clrDockAreaLight = RGB(156, 170, 193);
    m_clrToolbarGradientVertDark = m_clrToolbarGradientVertLight = RGB(188, 199, 216);
    m_clrCustomizeButtonDark = m_clrCustomizeButtonLight = m_clrToolbarSeparator = RGB(213, 220, 232);
    Vs2010Remake(m_penSeparator, m_clrToolbarSeparator);
    m_clrMenuRarelyUsed = RGB(188, 199, 216);
    m_clrTabArea = m_clrToolbarGradientLight;
    Vs2010Remake(m_brTabArea, m_clrToolbarGradientLight);
    Vs2010Remake(m_brToolbarGradientLight, m_clrToolbarGradientLight);
    m_clrToolbarBottomLine = CKTDrawManager::MixColorsHsv(m_clrToolbarGradientDark, m_clrToolbarGradientLight, 0.92, 1, 1);
    Vs2010Remake(m_penToolbarBottomLine, m_clrToolbarBottomLine);
    // The 2008 look's bar background: the toolbar face it left.
    Vs2010Remake(m_brGripperBkgnd, m_clrToolbarFace);
    Vs2010Remake(m_brTabBkgndActive, RGB(255, 252, 244));
    m_clrSeparatorDark = RGB(133, 145, 162);
    Vs2010Remake(m_penSeparatorDark, m_clrSeparatorDark);
    m_clrMenuBorder = RGB(149, 149, 149);
}

void CKTVisualManagerVS2010::UpdateOwnColors()
{
    m_clrDockCaptionActive = RGB(255, 243, 207);
    m_clrDockCaptionActiveLight = RGB(255, 251, 240);
    m_clrDockCaptionActiveBorder = m_clrHighlightDnGradientDark;
    m_clrMenuBkgnd = RGB(233, 236, 238);
    Vs2010Remake(m_brMenuBkgnd, m_clrMenuBkgnd);
    Vs2010Remake(m_brFrameBkgnd, RGB(41, 57, 85));
    m_clrMenuBarGradientDark = RGB(174, 185, 205);
    m_clrMenuBarGradientLight = RGB(202, 211, 226);
    m_clrTabGradientDark = RGB(76, 92, 116);
    m_clrTabGradientLight = RGB(107, 117, 121);
    m_clrEditBorder = m_clrSeparatorDark;
    m_clrEditBorderDisabled = RGB(164, 173, 186);
    m_clrEditBkgnd = RGB(241, 243, 248);
    m_clrEditBkgndDisabled = RGB(213, 220, 232);
    Vs2010Remake(m_brEditBkgndDisabled, m_clrEditBkgndDisabled);
    Vs2010Remake(m_brWhite, RGB(255, 255, 255));
    m_clrMiniFrameCaption = RGB(62, 83, 120);
    m_clrMiniFrameCaptionLight = RGB(77, 96, 130);
    // The value of m_clrMenuBkgnd written out a second time; change both to keep them equal.
    m_clrMenuBkgndCopy = RGB(233, 236, 238);
    m_clrGripper = RGB(96, 114, 140);
    m_clrSeparator = RGB(190, 195, 203);
    Vs2010Remake(m_brMenuSide, m_clrMenuBkgnd);
    m_clrCaptionBarGradientDark = RGB(62, 83, 120);
    m_clrCaptionBarGradientLight = RGB(77, 96, 130);
}

void CKTVisualManagerVS2010::UpdateSelectionColors()
{
    m_clrSelectedBkgnd = RGB(173, 195, 232);
    m_clrSelectedText = RGB(0, 0, 0);
    m_clrSelectedInactiveBkgnd = RGB(202, 213, 242);
    m_clrSelectedInactiveText = RGB(0, 0, 0);
    m_clrGridSelectedText = RGB(0, 0, 0);
    m_clrGridSelectedInactiveText = RGB(0, 0, 0);
    // Made from the colours set above, so a new selection colour carries over to its brush.
    Vs2010Remake(m_brGridSelected, m_clrSelectedBkgnd);
    Vs2010Remake(m_brGridSelectedInactive, m_clrSelectedInactiveBkgnd);
}

void CKTVisualManagerVS2010::UpdateBarColors()
{
    if (!IsNormalColorMode()) {
        // The 2003 version is called by name, and the five fixed colours below stay out of
        // high-contrast schemes and displays of 8 bits or fewer.
        CKTVisualManager2003::UpdateBarColors();
        return;
    }
    globalData.clrBarFace = RGB(240, 240, 240);
    globalData.clrBarShadow = RGB(160, 160, 160);
    globalData.clrBarHilite = RGB(255, 255, 255);
    globalData.clrBarDkShadow = RGB(120, 120, 120);
    globalData.clrBarLight = RGB(245, 245, 245);
    globalData.UpdateBrushesAndPens();
}

// ---- the environment ----

void CKTVisualManagerVS2010::FillEnvironmentBackground(CDC* dc, CRect rect, CWnd* window)
{
    if (dc == nullptr || rect.IsRectEmpty()) return;
    // Kept because rect may grow to the whole gradient span below, while the clip and the
    // visibility test need the area passed in.
    const CRect passed = rect;
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(passed);
    if (CWnd* frame = EnvironmentFrameOf(window); frame != nullptr && window->GetSafeHwnd() != nullptr) {
        CRect client;
        frame->GetClientRect(&client);
        ::MapWindowPoints(frame->GetSafeHwnd(), window->GetSafeHwnd(), reinterpret_cast<POINT*>(&client), 2);
        // The span starts at the frame's client top, in the window's coordinates, and takes its
        // height from the work area, so bands stay put when the frame is resized. Without a frame
        // all 64 bands are squeezed into the rect itself.
        const RECT& work = globalData.rectVirtualWork;
        rect.top = client.top;
        rect.bottom = client.top + (work.bottom - work.top) + 10;
    }
    const int height = rect.Height();
    const COLORREF oldText = dc->SetTextColor(kEnvironmentDots);
    const COLORREF oldBack = dc->GetBkColor();
    for (int band = 0; band < kEnvironmentBands; ++band) {
        // Multiplying before dividing makes each strip end where the next begins: at a height of
        // 1090, band 0 covers the lowest 17 rows and band 1 reaches up to 34. Below 64 pixels some
        // strips are empty, and the intersection test skips them.
        CRect strip(rect.left, rect.bottom - (band + 1) * height / kEnvironmentBands, rect.right,
                    rect.bottom - band * height / kEnvironmentBands);
        CRect visible;
        if (!visible.IntersectRect(strip, passed)) continue;
        dc->SetBkColor(EnvironmentBandColor(band));
        if (m_brEnvironment.GetSafeHandle() != nullptr)
            dc->FillRect(visible, &m_brEnvironment);
        else
            dc->FillSolidRect(visible, EnvironmentBandColor(band));
    }
    dc->SetBkColor(oldBack);
    dc->SetTextColor(oldText);
    dc->RestoreDC(saved);
}
