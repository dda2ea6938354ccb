/*
 * Shows a popup with an optional beak, shadow and caption buttons around one content dialog. Both
 * creation calls end in CreateCommon, which makes an empty window, builds and measures the
 * content, then sizes, places and shows the result. m_sizeFinal and m_nCaptionHeight are shared by
 * the placement and layout code, so they must be set before a beak is aligned or the dialog is
 * moved. Once shown, timers drive auto-close, animation, hover fading and owner tracking, while
 * WindowProc handles dragging and DPI changes. After a successful creation the window owns the
 * object and deletes it when destroyed.
 */
#include "toolkit/controls/KTPopupWindow.h"

#include <algorithm>
#include <cmath>

#include "platform/a11y/Accessible.h"
#include "platform/afxwin/CWeakWnd.h"
#include "toolkit/controls/KTControlMessages.h"
#include "toolkit/core/KTChildBackground.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTContextMenuManager.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTPopupDlg.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTShadowWnd.h"
#include "toolkit/visual/KTToolTipParams.h"

IMPLEMENT_DYNAMIC(CKTPopupWindow, CWnd)

const CPoint CKTPopupWindow::kCornerPosition{-1, -1};
// Both constants are compared by value in WorkAreaFor and PlaceAt, so a caller's point equal to
// either one is taken as that request and not as a screen position.
const CPoint CKTPopupWindow::kCentredPosition{-2, -2};
DWORD CKTPopupWindow::s_dwLastAnimationTick = 0;

namespace {

constexpr int kMinBeakSize = 7;
constexpr int kAutoBeakSize = 15;
// Frame styles taken off a content dialog made from a resource, so that the popup's own border is
// the one around it.
constexpr DWORD kDialogFrameStyles = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE | WS_EX_STATICEDGE;
constexpr int kCloseGlyph = 5, kPinGlyph = 15, kPinnedGlyph = 16, kOptionsGlyph = 13;

int Scaled(int value, HWND window) { return KTGetGlobalUtils().ScaleIntForWindow(value, window); }

BOOL IsHighContrast() { return globalData.bIsBlackHighContrast || globalData.bIsWhiteHighContrast; }

CRect PrimaryWorkArea()
{
    // Zeroed first, so a failed query yields an empty rectangle and not random coordinates.
    RECT work{};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    return CRect(work);
}

CRect MonitorWorkArea(HMONITOR monitor)
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // A null monitor is an expected input: MonitorFromPoint with MONITOR_DEFAULTTONULL returns it
    // for a point on no display. cbSize must be filled in before the call or GetMonitorInfo fails.
    if (monitor != nullptr && ::GetMonitorInfoA(monitor, &info)) return CRect(info.rcWork);
    return PrimaryWorkArea();
}

// SetTheme copies these members one by one into CKTPopupWindowColors, so the order here must match
// each table row. The values are COLORREFs, with blue in the high byte and red in the low one.
struct ThemeColors {
    COLORREF fill, accent, text, border, link, hotLink, highlight;
};

// The colours of the dark, white and light grey themes.
const ThemeColors kThemeColors[] = {
    {0x202020, 0xED9564, 0xE2E2E2, 0x505050, 0xDAD4A4, 0xE6ECCA, 0x505050},
    {0xFFFFFF, 0xED9564, 0x3B3B3B, 0xB4B4B4, 0x9A572B, 0xFFBF00, 0xE6E6E6},
    {0xF1F1F1, 0xED9564, 0x1E1E1E, 0xC8C8C8, 0x9A572B, 0xFFBF00, 0xDCDCDC},
};

}  // namespace

CKTPopupWindow::CKTPopupWindow()
{
    // No owner is known yet, so these sizes are provisional. CreateCommon scales the margins again
    // for the owner's window, and the beak too while m_bBeakSizeAuto holds.
    m_nBeakSize = Scaled(kAutoBeakSize, nullptr);
    m_nCaptionMargin = m_nButtonMargin = Scaled(2, nullptr);
    if (globalData.bAccessibility) EnableActiveAccessibility();
}

CKTPopupWindow::~CKTPopupWindow()
{
    DeleteSnapshots();
    // WM_DESTROY deletes the shadow and the dialog and sets both pointers to null, so these blocks
    // act only when that message never reached the object.
    if (m_pShadow != nullptr) {
        if (m_pShadow->GetSafeHwnd() != nullptr) m_pShadow->DestroyWindow();
        delete m_pShadow;
    }
    if (m_pDialog != nullptr) {
        if (m_pDialog->GetSafeHwnd() != nullptr) m_pDialog->DestroyWindow();
        delete m_pDialog;
    }
}

// ---- options ----

void CKTPopupWindow::SetTheme(int theme)
{
    m_nTheme = theme;
    // kThemeLook applies these defaults unchanged, and kThemeToolTip replaces the border colour
    // alone.
    CKTPopupWindowColors colors;
    if (theme >= kThemeDark && theme <= kThemeLightGrey) {
        // Needs the dark, white and light grey theme numbers to be consecutive and in the table's
        // row order: kThemeDark gives row 0, kThemeLightGrey row 2.
        const ThemeColors& c = kThemeColors[theme - kThemeDark];
        colors = {c.fill, c.accent, c.text, c.border, c.link, c.hotLink, c.highlight};
    } else if (theme == kThemeToolTip) {
        CKTToolTipParams params;
        CKTVisualManager::Current()->GetTooltipParams(params, UINT(-1));
        colors.clrBorder = params.borderColor;
    } else if (theme != kThemeLook) {
        return;  // other numbers only store the theme
    }
    m_clrFill = colors.clrFill;
    m_clrAccent = colors.clrAccent;
    m_clrText = colors.clrText;
    m_clrBorder = colors.clrBorder;
    m_clrLink = colors.clrLink;
    m_clrHotLink = colors.clrHotLink;
    m_clrButtonHighlight = colors.clrButtonHighlight;
}

void CKTPopupWindow::SetCustomColors(const CKTPopupWindowColors& colors)
{
    // Fill and text are the two colours a custom scheme can't do without. If either is unset (-1),
    // or high contrast is on, the whole set is dropped for the standard look.
    if (IsHighContrast() || colors.clrFill == COLORREF(-1) || colors.clrText == COLORREF(-1)) {
        SetTheme(kThemeLook);
        return;
    }
    m_nTheme = kThemeCustom;
    m_clrFill = colors.clrFill;
    m_clrAccent = colors.clrAccent;
    m_clrText = colors.clrText;
    m_clrBorder = colors.clrBorder;
    m_clrLink = colors.clrLink;
    m_clrHotLink = colors.clrHotLink;
    m_clrButtonHighlight = colors.clrButtonHighlight;
    if (m_clrButtonHighlight == COLORREF(-1)) {
        // A missing highlight is derived from the fill so that it stands out on it: a dark fill is
        // lightened by 0.3, a light one darkened by 0.1.
        m_clrButtonHighlight = CKTDrawManager::IsDarkColor(m_clrFill)
                                   ? CKTDrawManager::LightenColor(m_clrFill, 0.3, FALSE)
                                   : CKTDrawManager::DarkenColor(m_clrFill, 0.1, FALSE);
    }
}

CKTPopupWindowColors CKTPopupWindow::GetColors() const
{
    return {m_clrFill, m_clrAccent, m_clrText, m_clrBorder, m_clrLink, m_clrHotLink, m_clrButtonHighlight};
}

void CKTPopupWindow::SetBeakLocation(int location, int size, int offset)
{
    m_nBeakLocation = location;
    m_nBeakOffset = offset;
    // Zero or a negative size keeps the present beak size. An explicit size clears the automatic
    // flag, so CreateCommon no longer replaces it with the scaled default, though it still clamps
    // it.
    if (size > 0) {
        m_nBeakSize = size;
        m_bBeakSizeAuto = FALSE;
    }
}

BOOL CKTPopupWindow::UsesCustomColors() const
{
    // High contrast overrides any stored theme, so the answer can change while m_nTheme stays the
    // same.
    return m_nTheme != kThemeLook && m_nTheme != kThemeToolTip && !IsHighContrast();
}

int CKTPopupWindow::GetEffectiveAnimation() const
{
    // Only the system setting is resolved here: no animation when menu animation is off, otherwise
    // fade or slide as menus do. An explicitly chosen type ignores the system setting.
    if (m_nAnimationType != kAnimationSystem) return m_nAnimationType;
    if (!globalData.bMenuAnimation) return kAnimationNone;
    return globalData.bMenuFade ? kAnimationFade : kAnimationSlide;
}

BOOL CKTPopupWindow::CanBeTransparent() const
{
    // A transparency of 255 is fully opaque, so such a popup is never made a layered window
    // through ApplyAlpha.
    return globalData.bLayeredWindows && globalData.nBitsPerPixel > 8 && m_nTransparency < 255;
}

// ---- creation ----

BOOL CKTPopupWindow::Create(CWnd* owner, const CKTPopupWindowParams& params, HMENU optionsMenu, CPoint position)
{
    // Must be stored before CreateCommon, which counts the options button from it when it works
    // out the width.
    m_hMenu = optionsMenu;
    return CreateCommon(owner, position, 0, nullptr, &params);
}

BOOL CKTPopupWindow::CreateFromResource(CWnd* owner, UINT dialogId, HMENU optionsMenu, CPoint position,
                                        CRuntimeClass* dialogClass, LPVOID data)
{
    m_hMenu = optionsMenu;
    m_pDialogData = data;
    m_nDialogResId = dialogId;
    return CreateCommon(owner, position, dialogId, dialogClass, nullptr);
}

// Excludes the beak: callers add m_nBeakSize themselves when the beak is at the top. The full
// caption takes the taller of glyph and text plus a scaled 8, the small one is a scaled 7 whatever
// the font.
int CKTPopupWindow::GetCaptionHeight()
{
    const HWND self = GetSafeHwnd();
    if (m_bSmallCaption) return Scaled(7, self);
    const int text = m_bLargeCaptionFont ? KTGetGlobalUtils().GetLargeTextHeight(self)
                                         : KTGetGlobalUtils().GetTextHeight(self);
    return std::max<int>(CMenuGlyphs::GlyphSize().cy, text) + Scaled(8, self);
}

CSize CKTPopupWindow::ButtonSize() const
{
    CSize size = CMenuGlyphs::GlyphSize();
    // The doubling applies to the glyph and not to the padding: with a padding of 10, a 16 by 16
    // glyph gives a 26 by 26 button, or 42 by 42 with the large font.
    if (m_bLargeCaptionFont && !m_bSmallCaption) size = CSize(size.cx * 2, size.cy * 2);
    const int pad = Scaled(10, GetSafeHwnd());
    return CSize(size.cx + pad, size.cy + pad);
}

int CKTPopupWindow::ShownButtonsWidth() const
{
    // Counts from the settings and not from button windows, because CreateCommon needs the width
    // before the buttons exist. The conditions must stay the same as in CreateButtons. A pin
    // counts only with an auto-close time, since it has nothing to hold back otherwise.
    const int count = (m_bHasCloseButton ? 1 : 0) + (m_bHasPinButton && m_nAutoCloseTime > 0 ? 1 : 0) +
                      (m_hMenu != nullptr ? 1 : 0);
    return count * ButtonSize().cx;
}

CSize CKTPopupWindow::GetDialogSize()
{
    CSize size(0, 0);
    if (m_pDialog != nullptr && m_pDialog->GetSafeHwnd() != nullptr) {
        CRect client;
        m_pDialog->GetClientRect(client);
        size = client.Size();
    }
    return size;
}

// Params build a default dialog whose StoredOffset supplies the content size; otherwise the dialog
// comes from the resource and is measured from its client area. On FALSE m_pDialog may still point
// to a dialog without a window, which the caller's DestroyWindow disposes of through WM_DESTROY.
BOOL CKTPopupWindow::CreateContent(UINT dialogId, CRuntimeClass* dialogClass, const CKTPopupWindowParams* params,
                                   CSize& size)
{
    if (params != nullptr) {
        m_pDialog = new CKTPopupDlg;
        if (!m_pDialog->CreateFromParams(*params, this)) return FALSE;
        size = m_pDialog->StoredOffset();
        return TRUE;
    }
    CObject* object = dialogClass != nullptr ? dialogClass->CreateObject() : new CKTPopupDlg;
    // Yields null both for an object of another class and for a CreateObject that returned null;
    // deleting null does nothing, so one branch serves both.
    m_pDialog = dynamic_cast<CKTPopupDlg*>(object);
    if (m_pDialog == nullptr) {
        delete object;  // not a content dialog
        return FALSE;
    }
    if (!m_pDialog->Create(dialogId, this)) return FALSE;
    m_pDialog->ModifyStyle(WS_CAPTION, 0);
    m_pDialog->ModifyStyleEx(kDialogFrameStyles, 0);
    // A dialog that grew beyond its template while it initialised says by how much.
    size = GetDialogSize() + m_pDialog->GetExtraSize();
    return TRUE;
}

void CKTPopupWindow::CreateButton(CKTPopupWndButton& button, LPCSTR name, int glyph, BOOL close, BOOL pin)
{
    // m_bButtonsInCaption must be settled before this runs, because it picks the parent. The
    // button starts hidden and with no size; PositionButtons gives it a place and shows it.
    CWnd* parent = m_bButtonsInCaption ? static_cast<CWnd*>(this) : static_cast<CWnd*>(m_pDialog);
    button.m_bIsCaptionButton = m_bButtonsInCaption;
    button.m_bIsCloseButton = close;
    button.m_bIsPinButton = pin;
    button.Create(name, WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 0, 0), parent, UINT(-1));
    button.SetGlyphImage(glyph, CMenuGlyphs::VariantColor(m_nGlyphVariant));
    button.SetShowText(FALSE, FALSE);
    button.m_nFlatStyle = CKTButton::BUTTONSTYLE_FLAT;
    button.m_bDrawFocus = FALSE;
}

void CKTPopupWindow::CreateButtons()
{
    if (m_bHasCloseButton) CreateButton(m_btnClose, "Close", kCloseGlyph, TRUE, FALSE);
    if (m_bHasPinButton && m_nAutoCloseTime > 0) CreateButton(m_btnPin, "Pin", kPinGlyph, FALSE, TRUE);
    if (m_hMenu != nullptr) CreateButton(m_btnOptions, "Options", kOptionsGlyph, FALSE, FALSE);
}

CRect CKTPopupWindow::WorkAreaFor(CPoint position) const
{
    const HWND owner = m_pWndOwner != nullptr ? m_pWndOwner->GetSafeHwnd() : nullptr;
    // Centring follows the owner's monitor. The corner position, and centring without an owner
    // window, use the primary monitor, as does a point that lies on no monitor.
    if (position == kCentredPosition && owner != nullptr)
        return MonitorWorkArea(::MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY));
    if (position == kCornerPosition || position == kCentredPosition) return PrimaryWorkArea();
    HMONITOR monitor = ::MonitorFromPoint(position, MONITOR_DEFAULTTONULL);
    return monitor != nullptr ? MonitorWorkArea(monitor) : PrimaryWorkArea();
}

CSize CKTPopupWindow::FinalSizeFor(CSize content) const
{
    // The 2 is a one-pixel border on each side, and the beak widens the side it sits on. Content
    // of 200 by 100 with a caption of 24 and a top beak of 15 gives 202 by 141. OnDpiChanged does
    // this sum backwards, so the two must change together.
    CSize size(content.cx + 2, content.cy + 2 + const_cast<CKTPopupWindow*>(this)->GetCaptionHeight());
    if (IsSideBeak()) size.cx += m_nBeakSize;
    else if (HasBeak()) size.cy += m_nBeakSize;
    return size;
}

CPoint CKTPopupWindow::AdjustPositionForBeak(CPoint point, int offset) const
{
    // Turns the point the beak refers to into the window's top left corner, using m_sizeFinal,
    // which must already be set. With a bottom centre beak, a 200 by 100 window, an offset of 5
    // and the point (500, 400), the result is (400, 295). Corner beaks shift the window sideways
    // by the beak size.
    const int w = m_sizeFinal.cx, h = m_sizeFinal.cy, b = m_nBeakSize;
    switch (m_nBeakLocation) {
    case kBeakLeft: return CPoint(point.x + offset, point.y - h / 2);
    case kBeakRight: return CPoint(point.x - offset - w, point.y - h / 2);
    case kBeakTopLeft: return CPoint(point.x - b, point.y + offset);
    case kBeakTopCentre: return CPoint(point.x - w / 2, point.y + offset);
    case kBeakTopRight: return CPoint(point.x + b - w, point.y + offset);
    case kBeakBottomLeft: return CPoint(point.x - b, point.y - offset - h);
    case kBeakBottomCentre: return CPoint(point.x - w / 2, point.y - offset - h);
    case kBeakBottomRight: return CPoint(point.x + b - w, point.y - offset - h);
    default: return point;
    }
}

CPoint CKTPopupWindow::PlaceAt(CPoint position, CSize size, const CRect& work) const
{
    if (position == kCornerPosition) return CPoint(work.right - size.cx, work.bottom - size.cy);
    if (position == kCentredPosition) {
        CRect owner = work;
        if (m_pWndOwner != nullptr && m_pWndOwner->GetSafeHwnd() != nullptr) m_pWndOwner->GetWindowRect(owner);
        // A popup larger than the owner starts at the owner's left or top edge: 400 wide over an
        // owner of 300 gives an offset of 0 and not -50.
        CPoint point(owner.left + std::max(0, (owner.Width() - size.cx) / 2),
                     owner.top + std::max(0, (owner.Height() - size.cy) / 2));
        if (point.x + size.cx > work.right) point.x = work.right - size.cx;
        if (point.y + size.cy > work.bottom) point.y = work.bottom - size.cy;
        return point;
    }
    CPoint point = AdjustPositionForBeak(position, m_nBeakOffset);
    point.x = std::max<int>(point.x, work.left);
    point.y = std::max<int>(point.y, work.top);
    // The right and bottom limits are applied after the left and top ones, so they win when the
    // popup is larger than the work area.
    if (point.x + size.cx > work.right) point.x = work.right - size.cx;
    if (point.y + size.cy > work.bottom) point.y = work.bottom - size.cy;
    return point;
}

// On TRUE the window owns this object; on FALSE the caller still does. The steps depend on each
// other: content is measured before the size is fixed, the size before the place, and the glyph
// colour and button parent before the buttons are made.
BOOL CKTPopupWindow::CreateCommon(CWnd* owner, CPoint position, UINT dialogId, CRuntimeClass* dialogClass,
                                  const CKTPopupWindowParams* params)
{
    m_pWndOwner = owner;
    const HWND ownerWnd = owner != nullptr ? owner->GetSafeHwnd() : nullptr;
    m_nCaptionMargin = m_nButtonMargin = Scaled(2, ownerWnd);
    m_ptPosition = position;
    m_bCreating = TRUE;
    if (m_bBeakSizeAuto) m_nBeakSize = Scaled(kAutoBeakSize, ownerWnd);
    const UINT ownerDpi = ownerWnd != nullptr ? ::GetDpiForWindow(ownerWnd) : ::GetDpiForSystem();
    // Keeps the beak between 7 and the system caption height at the owner's DPI. With a caption
    // height of 23, a size of 40 becomes 23 and a size of 3 becomes 7.
    m_nBeakSize = m_nBeakSize < kMinBeakSize
                      ? kMinBeakSize
                      : std::min<int>(m_nBeakSize, ::GetSystemMetricsForDpi(SM_CYCAPTION, ownerDpi));

    // Remembered because showing the popup and creating its content can take activation or focus;
    // both are given back near the end.
    const HWND foreground = ::GetForegroundWindow();
    const HWND focus = ::GetFocus();
    // A DPI change during showing turns the animation off for this one time, so the configured
    // type is put back at the end.
    const int savedAnimation = m_nAnimationType;

    LPCSTR className = AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursor(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    const CRect ownerWork = ownerWnd != nullptr
                                ? MonitorWorkArea(::MonitorFromWindow(ownerWnd, MONITOR_DEFAULTTOPRIMARY))
                                : PrimaryWorkArea();
    const CPoint centre = ownerWork.CenterPoint();
    CWnd* topLevel = owner != nullptr && ownerWnd != nullptr ? owner->GetTopLevelParent() : nullptr;
    if (topLevel == nullptr) topLevel = owner;
    const DWORD exStyle = m_bTopMost ? (WS_EX_TOOLWINDOW | WS_EX_TOPMOST) : WS_EX_TOOLWINDOW;
    // Created with no size at the centre of the owner's monitor, since the content is not measured
    // yet. Text and glyph sizes asked for this window then already follow that monitor's DPI.
    if (!CreateEx(exStyle, className, "", WS_POPUP, CRect(centre, centre), topLevel, 0)) {
        m_bCreating = FALSE;
        return FALSE;
    }
    // Set only once CreateEx has succeeded: MFC can call PostNcDestroy for a failed creation too,
    // and with the flag set that would delete the object under its caller.
    m_bDeleteOnDestroy = TRUE;
    // With a beak at the top its height is counted in, so everything placed from m_nCaptionHeight
    // starts below the beak.
    m_nCaptionHeight = GetCaptionHeight() + (IsBeakAtTop() ? m_nBeakSize : 0);

    CSize content(0, 0);
    if (!CreateContent(dialogId, dialogClass, params, content)) {
        // The caller still owns the object: the window goes without deleting it.
        m_bDeleteOnDestroy = FALSE;
        // WM_DESTROY also deletes whatever dialog CreateContent left behind.
        DestroyWindow();
        m_bCreating = FALSE;
        return FALSE;
    }

    const CSize button = ButtonSize();
    const int buttons = ShownButtonsWidth();
    // The buttons go in the caption only if it is at least 2 taller than they are: a 26 high
    // button needs 28. Otherwise they stand beside the content, which is widened for them. With
    // two 26 wide buttons and a margin of 2, content of 200 becomes 254 beside them, while in the
    // caption it only has to reach 2 + 3 * 52 = 158.
    m_bButtonsInCaption = GetCaptionHeight() >= button.cy + 2;
    if (!m_bButtonsInCaption) content.cx += buttons + m_nButtonMargin;
    else content.cx = std::max<int>(content.cx, m_nButtonMargin + 3 * buttons);

    const CRect work = WorkAreaFor(position);
    // The content is cut to the work area of the target monitor, leaving room for the border and,
    // in height, for the caption.
    content.cx = std::min<int>(content.cx, work.Width() - 2);
    content.cy = std::min<int>(content.cy, work.Height() - m_nCaptionHeight - 2);
    m_sizeFinal = FinalSizeFor(content);
    m_sizeCurrent = m_sizeFinal;

    // Chosen before CreateButtons, which colours each glyph from m_nGlyphVariant. A text colour of
    // -1 leaves the variant as it was.
    const COLORREF glyphColor = GetTextColor(m_pDialog, m_bButtonsInCaption, TRUE);
    if (glyphColor != COLORREF(-1)) m_nGlyphVariant = CMenuGlyphs::VariantForBackground(glyphColor, FALSE);
    CreateButtons();

    CPoint place = PlaceAt(position, m_sizeFinal, work);
    // The return value is the x at which the content begins; it is used when the dialog is moved
    // into place below.
    const int left = SetRegion();
    // Takes mirroring off the popup when its owner is mirrored, because the layout here counts
    // client x from the left.
    if (ownerWnd != nullptr && (::GetWindowLongA(ownerWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0)
        ModifyStyleEx(WS_EX_LAYOUTRTL, 0);
    OnBeforeShow(place);
    SetDialogRegion();

    const UINT dpiBefore = ::GetDpiForWindow(GetSafeHwnd());
    SetWindowPos(&CWnd::wndTopMost, place.x, place.y, m_sizeFinal.cx, m_sizeFinal.cy,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    const UINT dpiAfter = ::GetDpiForWindow(GetSafeHwnd());
    // Showing the window on a monitor with another scale changes its DPI. The content is then
    // rescaled, for example 200 at 96 DPI to 300 at 144, and this showing goes without animation.
    if (dpiAfter != dpiBefore && dpiBefore != 0) {
        content = CSize(MulDiv(content.cx, int(dpiAfter), int(dpiBefore)),
                        MulDiv(content.cy, int(dpiAfter), int(dpiBefore)));
        m_nAnimationType = kAnimationNone;
    }

    if (m_bHasShadow) CreateShadow();
    // Centres the buttons in the caption: a caption of 40 and a button of 26 give a top of 8.
    m_nButtonsTop = m_bButtonsInCaption ? (m_nCaptionHeight - button.cy) / 2 + 1 : m_nCaptionMargin;
    if (!StartAnimation(TRUE)) PositionButtons();
    m_pDialog->SetWindowPos(nullptr, left + 1, m_nCaptionHeight + 1, content.cx, content.cy,
                            SWP_NOACTIVATE | SWP_NOZORDER);

    SetTimer(kHoverTimer, kHoverPeriod, nullptr);
    if (m_bCloseOnOwnerMove && ownerWnd != nullptr) {
        // The baseline for kOwnerTimer, which closes the popup as soon as the owner's rectangle
        // differs from it.
        owner->GetWindowRect(m_rectOwner);
        SetTimer(kOwnerTimer, kHoverPeriod, nullptr);
    }

    if (foreground != nullptr && ::IsWindow(foreground)) ::SetForegroundWindow(foreground);
    if (focus != nullptr && ::IsWindow(focus)) ::SetFocus(focus);
    // The popup has just been placed topmost, so an open menu is raised again to stay above it.
    if (CKTPopupMenu* menu = CKTPopupMenu::ActivePopup(); menu != nullptr && menu->GetSafeHwnd() != nullptr)
        menu->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOREDRAW | SWP_NOACTIVATE);

    // Must come before the animation type is restored, so that a showing whose animation was
    // turned off by a DPI change gets its shadow now.
    if (m_pShadow != nullptr && GetEffectiveAnimation() == kAnimationNone) ShowShadow();
    m_bCreating = FALSE;
    m_nAnimationType = savedAnimation;
    return TRUE;
}

// An override may move the popup by changing the point, which CreateCommon then passes to
// SetWindowPos. CreateCommon does not use the result.
BOOL CKTPopupWindow::OnBeforeShow(CPoint&) { return TRUE; }

void CKTPopupWindow::SetDialogRegion()
{
    if (m_nCornerRadius <= 0 || m_pDialog == nullptr) return;
    CRect dialog;
    m_pDialog->GetWindowRect(dialog);
    const int w = dialog.Width(), h = dialog.Height();
    HRGN round = ::CreateRoundRectRgn(0, 0, w + 1, h + 1, m_nCornerRadius - 1, m_nCornerRadius - 1);
    // This rectangle fills everything except the bottom strip, so only the bottom corners stay
    // round: with a height of 100 and a radius of 10 it ends at 90. SetWindowRgn hands the
    // combined region to the system, so only this helper region is deleted.
    HRGN top = ::CreateRectRgn(0, 0, w + 1, h - m_nCornerRadius);
    ::CombineRgn(round, round, top, RGN_OR);
    ::DeleteObject(top);
    ::SetWindowRgn(m_pDialog->GetSafeHwnd(), round, FALSE);
}

void CKTPopupWindow::CreateShadow()
{
    if (!globalData.bLayeredWindows) return;
    // An explicit shadow size wins, then the corner radius, then 5.
    const int depth = m_nShadowSize > 0 ? m_nShadowSize : (m_nCornerRadius > 0 ? m_nCornerRadius : 5);
    m_pShadow = new CKTShadowWnd(this, depth);
    ShapeShadow();
    if (!m_pShadow->Create()) {
        // A failed shadow is dropped and the popup carries on without one; the other methods test
        // m_pShadow for null.
        delete m_pShadow;
        m_pShadow = nullptr;
    }
}

void CKTPopupWindow::ShapeShadow()
{
    if (m_pShadow == nullptr || !HasBeak()) return;
    CRect insets;
    POINT points[3];
    GetBeakPoints(insets, points, FALSE);
    m_pShadow->SetShapeFromPolygon(points, 3, IsSideBeak());
}

void CKTPopupWindow::ShowShadow()
{
    if (m_pShadow == nullptr || m_pShadow->GetSafeHwnd() == nullptr) return;
    // Lets WM_WINDOWPOSCHANGED move the shadow along from now on, and keeps the hover timer from
    // showing it again.
    m_bShadowShown = TRUE;
    m_pShadow->UpdatePosition();
}

void CKTPopupWindow::ApplyAlpha(BYTE alpha)
{
    if (!CanBeTransparent()) return;
    // The alpha has no effect without this style, so it is added the first time it is needed.
    if ((GetExStyle() & WS_EX_LAYERED) == 0) ModifyStyleEx(0, WS_EX_LAYERED);
    globalData.SetLayeredWindowAttributes(GetSafeHwnd(), 0, alpha, LWA_ALPHA);
}

void CKTPopupWindow::ApplyAlphaWithShadow(BYTE alpha)
{
    if (!CanBeTransparent()) return;
    ApplyAlpha(alpha);
    if (m_pShadow != nullptr) m_pShadow->SetActive(alpha);
}

// ---- layout ----

void CKTPopupWindow::PositionButtons()
{
    // Works leftwards from the right edge in the order close, pin, options, with one pixel between
    // them. In a window 300 wide with a margin of 2 and buttons of 26, they land at 272, 245 and
    // 218. A missing button leaves no gap.
    int x = m_sizeFinal.cx - m_nButtonMargin - (IsSideBeak() ? m_nBeakSize : 0);
    const CSize size = ButtonSize();
    for (CKTPopupWndButton* button : {GetCloseButton(), GetPinButton(), GetOptionsButton()}) {
        if (button == nullptr) continue;
        x -= size.cx;
        int top = m_nButtonsTop;
        // Without a stored top the button keeps its present height, converted to its parent's
        // coordinates because SetWindowPos expects those for a child.
        if (top <= 0) {
            CRect current;
            button->GetWindowRect(current);
            button->GetParent()->ScreenToClient(current);
            top = current.top;
        }
        button->SetWindowPos(nullptr, x, top, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        button->ShowWindow(SW_SHOWNOACTIVATE);
        --x;
    }
}

void CKTPopupWindow::Relayout(CSize content, CPoint position)
{
    // Comes first because AdjustPositionForBeak reads m_sizeFinal.
    m_sizeFinal = FinalSizeFor(content);
    m_sizeCurrent = m_sizeFinal;
    CPoint place = position;
    if (position != kCornerPosition) place = AdjustPositionForBeak(position, m_nBeakOffset);
    const int left = SetRegion();
    UINT flags = SWP_NOACTIVATE | SWP_SHOWWINDOW;
    // Here the corner value means that the window stays where it is; SWP_NOMOVE makes SetWindowPos
    // ignore the placeholder coordinates.
    if (position == kCornerPosition) flags |= SWP_NOMOVE;
    SetWindowPos(&CWnd::wndTopMost, place.x, place.y, m_sizeFinal.cx, m_sizeFinal.cy, flags);
    m_nCaptionHeight = GetCaptionHeight() + (IsBeakAtTop() ? m_nBeakSize : 0);
    if (m_pDialog != nullptr && m_pDialog->GetSafeHwnd() != nullptr)
        m_pDialog->SetWindowPos(nullptr, left + 1, m_nCaptionHeight + 1, content.cx, content.cy,
                                SWP_NOACTIVATE | SWP_NOZORDER);
    SetDialogRegion();
    PositionButtons();
    if (m_bShadowShown) ShowShadow();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

BOOL CKTPopupWindow::UpdateContent(const CString& text, CPoint position, const CString& title, HICON icon)
{
    // Only a dialog marked m_bDefault can take new text. A size of 0 by 0 from it counts as
    // failure and leaves the layout untouched.
    if (m_pDialog == nullptr || m_pDialog->GetSafeHwnd() == nullptr || !m_pDialog->m_bDefault) return FALSE;
    const CSize content = m_pDialog->UpdateContent(title, text, icon);
    if (content.cx == 0 && content.cy == 0) return FALSE;
    CSize size = content;
    // The same allowance for buttons beside the content as in CreateCommon.
    if (!m_bButtonsInCaption) size.cx += ShownButtonsWidth() + m_nButtonMargin;
    Relayout(size, position);
    return TRUE;
}

BOOL CKTPopupWindow::ShowAtContentAnchor(const CString& text, const CPoint& point, const CString& caption, LPVOID)
{
    return UpdateContent(text, point, caption);
}

// ---- commands ----

BOOL CKTPopupWindow::OnLinkClicked(UINT) { return FALSE; }

// An override that returns FALSE keeps the popup open; HandleCommand still treats the click as
// handled.
BOOL CKTPopupWindow::OnCloseButton() { return TRUE; }

BOOL CKTPopupWindow::HandleCommand(WPARAM, LPARAM lParam)
{
    const HWND source = reinterpret_cast<HWND>(lParam);
    // Menu and accelerator commands carry no control handle. The buttons are told apart by handle
    // because CreateButton gives them all the same id.
    if (source == nullptr) return FALSE;
    if (source == m_btnClose.GetSafeHwnd()) {
        // Posted: the button's own click handling is still running.
        if (OnCloseButton()) PostMessage(WM_CLOSE);
        return TRUE;
    }
    if (source == m_btnPin.GetSafeHwnd()) {
        m_bPinned = !m_bPinned;
        m_btnPin.SetGlyphImage(m_bPinned ? kPinnedGlyph : kPinGlyph, CMenuGlyphs::VariantColor(m_nGlyphVariant));
        m_btnPin.Invalidate();
        return TRUE;
    }
    if (source == m_btnOptions.GetSafeHwnd() && m_hMenu != nullptr) {
        ShowOptionsMenu();
        return TRUE;
    }
    return FALSE;
}

void CKTPopupWindow::ShowOptionsMenu()
{
    CRect button;
    m_btnOptions.GetWindowRect(button);
    m_bMenuShown = TRUE;
    UINT command = 0;
    if (g_pContextMenuManager != nullptr) {
        const BOOL shadows = KTMenuOptions::MenuShadows();
        // Menu shadows are a shared setting, so it is switched off only while this menu is up and
        // then put back.
        KTMenuOptions::MenuShadows() = FALSE;
        command = g_pContextMenuManager->TrackPopupMenu(m_hMenu, button.left, button.bottom, this);
        KTMenuOptions::MenuShadows() = shadows;
    } else {
        // These flags make the call return the chosen id and send no command itself, so both
        // branches deliver the choice through the one PostMessage below. Zero means nothing was
        // chosen.
        command = ::TrackPopupMenu(m_hMenu, TPM_RETURNCMD | TPM_NONOTIFY, button.left, button.bottom, 0,
                                   GetSafeHwnd(), nullptr);
    }
    m_bMenuShown = FALSE;
    if (command != 0) {
        CWnd* target = m_pWndOwner != nullptr && m_pWndOwner->GetSafeHwnd() != nullptr
                           ? m_pWndOwner
                           : static_cast<CWnd*>(m_pDialog);
        if (target != nullptr) target->PostMessage(WM_COMMAND, command);
    }
    if (m_bMoving) StopMoving();
}

BOOL CKTPopupWindow::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HandleCommand(wParam, lParam)) return TRUE;
    return CWnd::OnCommand(wParam, lParam);
}

// ---- dragging ----

void CKTPopupWindow::StartMoving()
{
    m_bMoving = TRUE;
    ::GetCursorPos(&m_ptLastCursor);
    const CWeakWnd self(this);
    SetCapture();  // the window losing the capture may close this one
    if (!self) return;
    // The popup must not time out in the middle of a drag; StopMoving starts the timer again with
    // its full time.
    KillTimer(kAutoCloseTimer);
}

void CKTPopupWindow::OnMouseMoveWhileMoving(CPoint cursor)
{
    const CSize delta = cursor - m_ptLastCursor;
    // Updated on each move, so the next delta is measured from this point and not from where the
    // drag began.
    m_ptLastCursor = cursor;
    if (delta == CSize(0, 0)) return;
    CRect rect;
    GetWindowRect(rect);
    rect.OffsetRect(delta);
    HMONITOR monitor = ::MonitorFromPoint(cursor, MONITOR_DEFAULTTONULL);
    // The window is held inside the work area of the monitor under the cursor, so it can cross to
    // another display once the cursor does. Each limit shifts the whole rectangle: a left edge 12
    // outside moves everything 12 to the right.
    const CRect work = MonitorWorkArea(monitor);
    if (rect.left < work.left) rect.OffsetRect(work.left - rect.left, 0);
    if (rect.right > work.right) rect.OffsetRect(work.right - rect.right, 0);
    if (rect.top < work.top) rect.OffsetRect(0, work.top - rect.top);
    if (rect.bottom > work.bottom) rect.OffsetRect(0, work.bottom - rect.bottom);
    SetWindowPos(nullptr, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
}

void CKTPopupWindow::StopMoving()
{
    // Cleared before the capture is released, so a message arriving meanwhile finds no drag to
    // stop.
    m_bMoving = FALSE;
    if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
    if (m_nAutoCloseTime > 0) SetTimer(kAutoCloseTimer, UINT(m_nAutoCloseTime), nullptr);
    CRect rect;
    GetWindowRect(rect);
    m_ptPosition = rect.TopLeft();
}

// ---- timers ----

BOOL CKTPopupWindow::IsCursorInside() const
{
    CPoint cursor;
    ::GetCursorPos(&cursor);
    CRect rect;
    GetWindowRect(rect);
    return rect.PtInRect(cursor);
}

void CKTPopupWindow::OnTimerTick(UINT_PTR id)
{
    switch (id) {
    case kAutoCloseTimer:
        // While the popup is hovered, dragged or pinned the timer keeps running, so the test is
        // repeated after another full period and not as soon as the condition ends.
        if (!m_bHovered && !IsCursorInside() && !m_bMoving && !m_bPinned) {
            KillTimer(kAutoCloseTimer);
            StartAnimation(FALSE);
        }
        break;
    case kAnimationTimer:
        if (!m_bShown) AnimationStep();
        break;
    case kHoverTimer: {
        if (m_bMoving) break;
        // An active content dialog counts as hovering, so the popup stays opaque while someone
        // types in it with the pointer elsewhere. Only a change of state goes further, which
        // spares a repaint on each tick.
        const BOOL hovered = IsCursorInside() || (m_pDialog != nullptr && m_pDialog->IsActiveInForeground());
        if (hovered == m_bHovered) break;
        m_bHovered = hovered;
        if (!m_bShadowShown) ShowShadow();
        ApplyAlphaWithShadow(m_bHovered ? 255 : m_nTransparency);
        break;
    }
    case kOwnerTimer: {
        CRect now;
        // A vanished or hidden owner closes the popup just as a moved or resized one does; the
        // rectangle is read only when the owner is still there.
        const BOOL gone = m_pWndOwner == nullptr || m_pWndOwner->GetSafeHwnd() == nullptr ||
                          !::IsWindow(m_pWndOwner->GetSafeHwnd()) || !m_pWndOwner->IsWindowVisible();
        if (!gone) m_pWndOwner->GetWindowRect(now);
        if (gone || now != m_rectOwner) {
            // Stopped first so that further ticks don't post more close messages.
            KillTimer(kOwnerTimer);
            PostMessage(WM_CLOSE);
        }
        break;
    }
    default:
        break;
    }
}

// ---- messages ----

void CKTPopupWindow::OnDpiChanged(WPARAM, LPARAM lParam)
{
    // A running animation and its snapshots belong to the old DPI, so both are ended before
    // anything is measured again.
    if (!m_bShown) FinishAnimation();
    DeleteSnapshots();
    // Must precede GetCaptionHeight, so that the font and glyph measures for the new DPI are in
    // place.
    globalData.EnsureDpiData(int(::GetDpiForWindow(GetSafeHwnd())));
    m_nCaptionHeight = GetCaptionHeight() + (IsBeakAtTop() ? m_nBeakSize : 0);
    const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
    if (suggested == nullptr || ::IsRectEmpty(suggested)) return;
    const CRect rect(*suggested);
    // Undoes FinalSizeFor: a suggested 202 by 141 with a caption of 24 and a top beak of 15 gives
    // content of 200 by 100.
    CSize content(rect.Width() - 2, rect.Height() - 2 - GetCaptionHeight());
    if (IsSideBeak()) content.cx -= m_nBeakSize;
    else if (HasBeak()) content.cy -= m_nBeakSize;
    Relayout(content, rect.TopLeft());
}

LRESULT CKTPopupWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        // Reports the background as erased, so the class brush isn't painted before PaintWindow
        // draws, which would flicker.
        return TRUE;
    case WM_PAINT:
        PaintWindow();
        return 0;
    case WM_PRINTCLIENT:
        if ((lParam & PRF_CLIENT) != 0) OnDraw(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
        return 0;
    case WM_SETFOCUS:
        // The frame takes no input itself, so the focus goes on to the content.
        if (m_pDialog != nullptr && m_pDialog->GetSafeHwnd() != nullptr) m_pDialog->SetFocus();
        return 0;
    case WM_SETTEXT: {
        const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        if (IsWindowVisible()) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
        return result;
    }
    case WM_TIMER:
        OnTimerTick(UINT_PTR(wParam));
        return 0;
    case WM_LBUTTONDOWN: {
        StartMoving();
        // The press's own point: the pointer may have moved on since.
        CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        ClientToScreen(&point);
        m_ptLastCursor = point;
        return 0;
    }
    case WM_MOUSEMOVE:
        if (m_bMoving) {
            // The signed macros matter: with the mouse captured, the point can lie left of or
            // above the client area. Screen coordinates are needed because the client origin moves
            // with the window during the drag.
            CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            ClientToScreen(&point);
            OnMouseMoveWhileMoving(point);
        }
        return 0;
    case WM_LBUTTONUP:
    case WM_CANCELMODE:
        if (m_bMoving) StopMoving();
        return 0;
    case WM_WINDOWPOSCHANGED: {
        const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        // The shadow is a separate window, so it has to be hidden, reshaped and moved along with
        // this one.
        if (m_pShadow != nullptr && m_pShadow->GetSafeHwnd() != nullptr) {
            if (pos != nullptr && (pos->flags & SWP_HIDEWINDOW) != 0) {
                m_pShadow->ShowWindow(SW_HIDE);
            } else {
                ShapeShadow();
                if (m_bShadowShown) m_pShadow->UpdatePosition();
            }
        }
        return result;
    }
    case WM_DPICHANGED:
        OnDpiChanged(wParam, lParam);
        return 0;
    case WM_CLOSE:
        // Sent and not posted: the object is deleted once the default close handling has destroyed
        // the window, so the owner may use the pointer only during this call.
        if (m_pWndOwner != nullptr && m_pWndOwner->GetSafeHwnd() != nullptr &&
            ::IsWindow(m_pWndOwner->GetSafeHwnd()))
            m_pWndOwner->SendMessage(VIVI_ON_CLOSEPOPUPWINDOW, 0, reinterpret_cast<LPARAM>(this));
        break;
    case WM_DESTROY:
        // Everything tied to the window goes while its handle still exists, and the null pointers
        // tell the destructor that nothing is left to do.
        for (UINT id : {kAutoCloseTimer, kAnimationTimer, kHoverTimer, kOwnerTimer}) KillTimer(id);
        if (m_pShadow != nullptr) {
            if (m_pShadow->GetSafeHwnd() != nullptr) m_pShadow->DestroyWindow();
            delete m_pShadow;
            m_pShadow = nullptr;
        }
        if (m_pDialog != nullptr) {
            if (m_pDialog->GetSafeHwnd() != nullptr) m_pDialog->DestroyWindow();
            delete m_pDialog;
            m_pDialog = nullptr;
        }
        break;
    default:
        // A caption button's background: the window's own painting under it.
        if (KTPaintUnderChild(GetSafeHwnd(), message, wParam, lParam, [this](CDC* dc) { OnDraw(dc); }))
            return TRUE;
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CKTPopupWindow::PostNcDestroy()
{
    // Made by Create: the window owns the object. A failed creation leaves
    // it to its caller.
    if (m_bDeleteOnDestroy) delete this;
}

// ---- accessibility ----

HRESULT CKTPopupWindow::get_accName(VARIANT child, BSTR* name)
{
    // Answers only for the window itself; child ids go to the base class. The caller frees the
    // returned string.
    if (name != nullptr && child.vt == VT_I4 && child.lVal == CHILDID_SELF) {
        *name = ::SysAllocString(u"PopupWindow Control");
        return S_OK;
    }
    return CWnd::get_accName(child, name);
}

HRESULT CKTPopupWindow::get_accRole(VARIANT child, VARIANT* role)
{
    if (role != nullptr && child.vt == VT_I4 && child.lVal == CHILDID_SELF) {
        role->vt = VT_I4;
        role->lVal = ROLE_SYSTEM_ALERT;
        return S_OK;
    }
    return CWnd::get_accRole(child, role);
}
