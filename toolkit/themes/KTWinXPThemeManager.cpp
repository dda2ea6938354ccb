/*
 * Draws buttons, check boxes, progress bars, rebars, selections and sort arrows with the system's
 * visual styles. The button, box, progress and rebar calls first pick a handle set, the manager's
 * own or a per-DPI one from a map filled on demand, by the window given or the one being painted.
 * They then turn the control's flags into a part and a state number for the bound background call.
 * Per-DPI sets bind only the open and close calls, so the manager's own pointers draw for them
 * too. ReopenThemes drops the sets, the own handles and the cached caption-button images together,
 * so nothing of an old theme lingers.
 */
#include "toolkit/themes/KTWinXPThemeManager.h"

#include <algorithm>
#include <cwctype>
#include <string>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CComboBox.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/afxwin/CWnd.h"
#include "platform/afxwin/WindowDc.h"

#include "platform/afxframe/CControlBar.h"
#include "platform/afxframe/CDockBar.h"
#include "platform/afxframe/CFrameWnd.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTBoundFunction.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTParentFrame.h"
#include "toolkit/dialogs/KTButton.h"
#include "toolkit/graphics/KTControlRenderer.h"
#include "toolkit/graphics/MenuGlyphs.h"

namespace {

constexpr int kPartPushButton = 1, kPartRadioButton = 2, kPartCheckBox = 3;
constexpr int kPartComboDropButton = 1;
constexpr int kPartHeaderSortArrow = 4;
constexpr int kPropFillColorHint = 3821;
constexpr int kPropPrimaryStandardTheme = 3823;
constexpr int kWindowPartCaptionButtons = 17;
constexpr int kCaptionButtonImages = 8;

using GetThemeBitmapFn = HRESULT (*)(HTHEME, int, int, int, ULONG, HBITMAP*);

template <typename Fn>
Fn BindThemeCall(HMODULE module, const char* name)
{
    return module == nullptr ? nullptr : KTBoundFunction<Fn>(GetProcAddress(module, name));
}

// Lowers only A to Z and leaves other characters as they are, which is enough for comparing with
// the ASCII theme names below. A null pointer gives an empty string.
std::u16string Lowered(const char16_t* text)
{
    std::u16string result;
    for (; text != nullptr && *text != 0; ++text) {
        const char16_t c = *text;
        result += (c >= u'A' && c <= u'Z') ? char16_t(c - u'A' + u'a') : c;
    }
    return result;
}

// The file name without folder and extension.
std::u16string BaseName(const std::u16string& path)
{
    // For "themes\aero\aero.msstyles" the cut after the last separator leaves "aero.msstyles" and
    // the cut at the last dot leaves "aero". The folder goes first, so a dot in a folder name
    // cannot end the name early.
    const size_t slash = path.find_last_of(u"\\/");
    std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of(u'.');
    return dot == std::u16string::npos ? name : name.substr(0, dot);
}

// A toolkit button knows whether it is the default one (it keeps its own
// style's push-button type to itself); any other button says so by its style.
bool IsDefaultPushButton(CWnd* button)
{
    if (const auto* own = dynamic_cast<const CKTButton*>(button)) return own->IsDefaultButton();
    // The low four bits of a button's style hold its type as one number, so they are compared as a
    // whole and not tested as flags.
    return (::GetWindowLong(button->GetSafeHwnd(), GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON;
}

bool IsLowColorOrHighContrast()
{
    return globalData.nBitsPerPixel <= 8 || globalData.bIsBlackHighContrast || globalData.bIsWhiteHighContrast;
}

}  // namespace

// The base gets a null module, so its constructor returns without opening anything. The binding
// happens here instead, because the own handles use the call without a DPI and must wait for the
// drawing call to be bound.
CKTWinXPThemeManager::CKTWinXPThemeManager() : CKTWinThemes(nullptr, 0)
{
    hUxTheme = LoadLibraryA("UxTheme.dll");
    nDpi = globalUtils.GetWindowDpi(KTGetTopLevelFrame());
    if (hUxTheme == nullptr) return;
    pfnOpenThemeData = BindThemeCall<OpenThemeDataFn>(hUxTheme, "OpenThemeData");
    pfnCloseThemeData = BindThemeCall<CloseThemeDataFn>(hUxTheme, "CloseThemeData");
    pfnDrawThemeBackground = BindThemeCall<DrawThemeBackgroundFn>(hUxTheme, "DrawThemeBackground");
    pfnGetThemeColor = BindThemeCall<GetThemeColorFn>(hUxTheme, "GetThemeColor");
    pfnGetThemeSysColor = BindThemeCall<GetThemeSysColorFn>(hUxTheme, "GetThemeSysColor");
    pfnGetCurrentThemeName = BindThemeCall<GetCurrentThemeNameFn>(hUxTheme, "GetCurrentThemeName");
    pfnGetWindowTheme = BindThemeCall<GetWindowThemeFn>(hUxTheme, "GetWindowTheme");
    pfnGetThemePartSize = BindThemeCall<GetThemePartSizeFn>(hUxTheme, "GetThemePartSize");
    pfnGetThemeBackgroundRegion = BindThemeCall<GetThemeBackgroundRegionFn>(hUxTheme, "GetThemeBackgroundRegion");
    ReopenThemes();
}

CKTWinXPThemeManager::~CKTWinXPThemeManager()
{
    // The per-DPI sets close their handles through pointers into the same module, so they must go
    // before FreeLibrary, as must the own handles.
    DeleteThemeSets();
    CloseThemes();
    DeleteCaptionButtonRenderer();
    if (hUxTheme != nullptr) {
        // No theme call may run after the module is released.
        pfnOpenThemeData = nullptr;
        // The base destructor still runs CloseThemes after this body; with the close pointer null
        // it returns at once instead of calling into a released module.
        pfnCloseThemeData = nullptr;
        FreeLibrary(hUxTheme);
        hUxTheme = nullptr;
    }
}

void CKTWinXPThemeManager::DeleteThemeSets()
{
    // Each deletion closes that set's handles through the virtual destructor. A pointer obtained
    // from GetThemeSetForDpi is therefore dead after this, and must not be kept across
    // ReopenThemes.
    for (auto& entry : m_mapThemesByDpi) delete entry.second;
    m_mapThemesByDpi.clear();
}

void CKTWinXPThemeManager::DeleteCaptionButtonRenderer()
{
    delete m_pCaptionButtonRenderer;
    m_pCaptionButtonRenderer = nullptr;
}

void CKTWinXPThemeManager::ReopenThemes()
{
    DeleteThemeSets();
    if (hUxTheme != nullptr) {
        CloseThemes();
        // Handles are opened only if they can also be drawn with and closed again. Otherwise they
        // stay null, which sends callers to their classic drawing.
        if (pfnOpenThemeData != nullptr && pfnCloseThemeData != nullptr && pfnDrawThemeBackground != nullptr) {
            // OpenThemeClass chooses its call by nDpi, and this class's constructor does not bind
            // the per-DPI one. With nDpi left at 96, say, the opens would give null, so it is 0
            // just for the loop and then put back for GetThemeSetForDpi to compare with.
            const int ownDpi = nDpi;
            nDpi = 0;  // the own handles are opened without a DPI
            OpenThemes(0);
            nDpi = ownDpi;
        }
    }
    // The cached images were cut from the previous theme's bitmap; the next selection drawn from a
    // bitmap builds them anew.
    DeleteCaptionButtonRenderer();
}

CKTWinThemes* CKTWinXPThemeManager::GetThemeSetForDpi(int dpi)
{
    if (dpi == 0 || dpi == nDpi) return this;
    // The reference is to the map's own slot, so the new set is stored by the assignment below. A
    // set that opened nothing stays in the map too, so the opening is not tried again on every
    // draw.
    CKTWinThemes*& set = m_mapThemesByDpi[dpi];
    if (set == nullptr) set = new CKTWinThemes(hUxTheme, dpi);
    // The window class's handle stands for the whole set: if it is null, the manager's own handles
    // are used.
    return set->hThemeWindow != nullptr ? set : this;
}

CKTWinThemes* CKTWinXPThemeManager::GetThemesForWindow(CWnd* window)
{
    HWND handle = window != nullptr ? window->GetSafeHwnd() : nullptr;
    // Many drawing calls have no window to pass, so the last entry of the painting list supplies
    // the DPI. A window object without a handle does not look there and gets the own set.
    if (window == nullptr && !globalData.listPaintingWindows.empty()) handle = globalData.listPaintingWindows.back();
    if (handle == nullptr) return this;
    return GetThemeSetForDpi(globalData.GetWindowDpi(handle));
}

BOOL CKTWinXPThemeManager::DrawPart(CKTWinThemes*, HTHEME theme, CDC* dc, int part, int state, const CRect& rect,
                                    const CRect* clip)
{
    // The first parameter is not used, because the handle passed already belongs to the chosen
    // set. TRUE means the call was made; its result is not examined.
    if (theme == nullptr || pfnDrawThemeBackground == nullptr || dc == nullptr) return FALSE;
    pfnDrawThemeBackground(theme, dc->GetSafeHdc(), part, state, &rect, clip);
    return TRUE;
}

int CKTWinXPThemeManager::CheckBoxThemeState(int checkState, BOOL enabled, BOOL pressed, BOOL hot)
{
    const int clamped = std::clamp(checkState, 0, 2);
    // Each check value owns four consecutive states: normal, hot, pressed, disabled. Value 1 while
    // hot gives 1 + 4 + 1 = 6, and value 2 while disabled gives 9 + 3 = 12. Disabled outranks
    // pressed, and pressed outranks hot.
    const int base = 1 + clamped * 4;
    if (!enabled) return base + 3;
    if (pressed) return base + 2;
    if (hot) return base + 1;
    return base;
}

int CKTWinXPThemeManager::RadioButtonThemeState(BOOL checked, BOOL enabled, BOOL pressed, BOOL hot)
{
    // Same four-step layout as the check box, with two groups: unchecked and disabled gives 4,
    // checked and pressed gives 7.
    const int base = checked ? 5 : 1;
    if (!enabled) return base + 3;
    if (pressed) return base + 2;
    if (hot) return base + 1;
    return base;
}

BOOL CKTWinXPThemeManager::DrawThemedPushButton(CDC* dc, CRect rect, CWnd* button)
{
    CKTWinThemes* themes = GetThemesForWindow(button);
    // DrawPart would test these too, but by then the parent's background would already be painted
    // over the button.
    if (themes->hThemeButton == nullptr || pfnDrawThemeBackground == nullptr) return FALSE;
    int state = 1;
    const HWND handle = button != nullptr ? button->GetSafeHwnd() : nullptr;
    if (handle != nullptr) {
        // The state is read from the window itself. A pushed button looks pressed only while it is
        // also hot, while a non-zero check state looks pressed either way. The default look, 5,
        // comes last, so it shows only when nothing else applies.
        const LRESULT buttonState = ::SendMessage(handle, BM_GETSTATE, 0, 0);
        const bool pushed = (buttonState & BST_PUSHED) != 0;
        const bool highlighted = (buttonState & BST_HOT) != 0;
        if (!::IsWindowEnabled(handle)) {
            state = 4;
        } else if ((pushed && highlighted) || ::SendMessage(handle, BM_GETCHECK, 0, 0) != 0) {
            state = 3;
        } else if (highlighted) {
            state = 2;
        } else if (IsDefaultPushButton(button)) {
            state = 5;
        }
        // The button paints what lies behind it, so the part's corners show its parent.
        if (auto* own = dynamic_cast<CKTButton*>(button)) own->DrawParentBackground(dc, rect);
        else globalData.DrawParentBackground(handle, dc, &rect);
    }
    return DrawPart(themes, themes->hThemeButton, dc, kPartPushButton, state, rect);
}

BOOL CKTWinXPThemeManager::DrawThemedComboDropButton(CDC* dc, CRect rect, BOOL disabled, BOOL pressed, BOOL hot)
{
    CKTWinThemes* themes = GetThemesForWindow(nullptr);
    const int state = disabled ? 4 : pressed ? 3 : hot ? 2 : 1;
    return DrawPart(themes, themes->hThemeComboBox, dc, kPartComboDropButton, state, rect);
}

BOOL CKTWinXPThemeManager::DrawThemedComboBorder(CDC* dc, CRect rect, BOOL, BOOL hot, BOOL pressed)
{
    // TRUE comes back even when nothing is painted, so with a window theme a border that is
    // neither hot nor pressed is simply absent and the caller adds no classic one.
    if (hThemeWindow == nullptr) return FALSE;
    if ((hot || pressed) && dc != nullptr) {
        rect.DeflateRect(1, 1);
        dc->Draw3dRect(rect, globalData.clrHilite, globalData.clrHilite);
    }
    return TRUE;
}

BOOL CKTWinXPThemeManager::FillThemedRebarBackground(CDC* dc, CWnd* bar, CRect rect)
{
    CKTWinThemes* themes = GetThemesForWindow(bar);
    // Without a theme the bar face brush fills the rectangle, so this operation can answer
    // non-zero without any theme.
    if (themes->hThemeRebar == nullptr || pfnDrawThemeBackground == nullptr || bar == nullptr) {
        return dc != nullptr && ::FillRect(dc->GetSafeHdc(), &rect, static_cast<HBRUSH>(globalData.brBarFace.GetSafeHandle()));
    }
    // Past a floating frame to the frame it floats over.
    CWnd* frame = FindParentFrameWnd(bar, FALSE);
    const bool frameFound = frame != nullptr;
    if (frame == nullptr) frame = bar->GetParent();
    if (frame != nullptr) {
        CRect frameRect;
        // The frame's rectangle is brought into the bar's client coordinates. If the bar starts 8
        // to the right of and 60 below the frame's corner, the frame's left and top become -8 and
        // -60. Drawing over that larger area lets the bar show its own slice of one background
        // laid out across the frame.
        frame->GetWindowRect(&frameRect);
        bar->ScreenToClient(&frameRect);
        rect.right = std::max(rect.right, frameRect.right);
        rect.bottom = std::max(rect.bottom, frameRect.bottom);
        auto* controlBar = dynamic_cast<CControlBar*>(bar);
        const bool floating = controlBar != nullptr && controlBar->IsFloating();
        const bool vertical = controlBar != nullptr && (controlBar->GetBarStyle() & CBRS_ORIENT_VERT) != 0 &&
                              (controlBar->GetBarStyle() & CBRS_ORIENT_HORZ) == 0;
        // A floating or purely vertical bar keeps its own left and top edge and grows only to the
        // right and downwards.
        if (!floating && !vertical) {
            rect.left = frameRect.left;
            rect.top = frameRect.top;
            // A bar other than a dock bar starts the background at the top of the frame's client
            // area, leaving out the caption. With only a parent window found, the top of that
            // window's rectangle stays.
            if (frameFound && dynamic_cast<CDockBar*>(bar) == nullptr) {
                CRect client;
                frame->GetClientRect(&client);
                frame->MapWindowPoints(bar, &client);
                rect.top = client.top;
            }
        }
    }
    return DrawPart(themes, themes->hThemeRebar, dc, 0, 0, rect);
}

BOOL CKTWinXPThemeManager::DrawThemedCheckBox(CDC* dc, CRect rect, BOOL hot, int checkState, BOOL enabled,
                                              BOOL pressed)
{
    CKTWinThemes* themes = GetThemesForWindow(nullptr);
    // Only check value 1 gets the manager's own mark. The theme then draws the empty box, by
    // passing 0, and the mark is painted over it.
    const bool ownMark = m_bOwnCheckMark && std::clamp(checkState, 0, 2) == 1;
    const int state = CheckBoxThemeState(ownMark ? 0 : checkState, enabled, pressed, hot);
    if (!DrawPart(themes, themes->hThemeButton, dc, kPartCheckBox, state, rect)) return FALSE;
    if (ownMark) {
        CRect mark = rect;
        // For a box 13 wide each side gives up 13 / 4 + 1 = 4, which leaves 5 for the mark.
        mark.DeflateRect(rect.Width() / 4 + 1, rect.Height() / 4 + 1);
        CKTDrawManager draw(*dc);
        draw.PaintCheckMark(mark, enabled ? globalData.clrWindowText : globalData.clrGrayText,
                            static_cast<int>(m_dblCheckMarkWidth + 0.5));
    }
    return TRUE;
}

BOOL CKTWinXPThemeManager::DrawThemedRadioButton(CDC* dc, CRect rect, BOOL hot, BOOL checked, BOOL enabled,
                                                 BOOL pressed)
{
    CKTWinThemes* themes = GetThemesForWindow(nullptr);
    return DrawPart(themes, themes->hThemeButton, dc, kPartRadioButton,
                    RadioButtonThemeState(checked, enabled, pressed, hot), rect);
}

BOOL CKTWinXPThemeManager::DrawThemedProgressBar(CDC* dc, CRect rect, CRect filled, BOOL vertical, BOOL marquee,
                                                 int position, int minimum, int maximum)
{
    CKTWinThemes* themes = GetThemesForWindow(nullptr);
    const bool vista = globalData.bIsWindowsVista;
    const int backPart = vista ? (vertical ? 12 : 11) : 1;
    if (!DrawPart(themes, themes->hThemeProgress, dc, backPart, vista ? 1 : 0, rect)) return FALSE;
    if (filled.IsRectEmpty()) return TRUE;
    // The background is already drawn, so an empty bar counts as success. A marquee has no
    // meaningful position and is empty only when its limits are equal.
    if (marquee ? minimum == maximum : position == minimum) return TRUE;
    if (!marquee) {
        // The fill starts one pixel in from the end it grows from: the bottom when vertical, the
        // left otherwise.
        if (vertical) filled.bottom -= 1;
        else filled.left += 1;
    }
    // The whole bar is the clip rectangle, so the fill cannot paint outside it.
    if (vista) return DrawPart(themes, themes->hThemeProgress, dc, vertical ? 6 : 5, 1, filled, &rect);
    if (vertical) filled.DeflateRect(1, 0);
    else filled.DeflateRect(0, 1);
    return DrawPart(themes, themes->hThemeProgress, dc, vertical ? 4 : 3, 0, filled, &rect);
}

BOOL CKTWinXPThemeManager::DrawThemedProgressText(CDC* dc, void*, CRect rect, int position, int range,
                                                  BOOL showText)
{
    CRect filled = rect;
    // The product is made in 64 bits so that a large position cannot overflow. Left 10, width 200
    // and position 30 of 120 give 10 + 50 = 60. A range of 0 gives an empty fill.
    filled.right = range == 0 ? rect.left
                              : rect.left + static_cast<int>(static_cast<long long>(rect.Width()) * position / range);
    if (!DrawThemedProgressBar(dc, rect, filled, FALSE, FALSE, position, 0, range)) return FALSE;
    // Without a range there is no percentage to show.
    if (showText && range != 0) DrawProgressPercent(dc, rect, filled, position, range);
    return TRUE;
}

void CKTWinXPThemeManager::DrawProgressPercent(CDC* dc, const CRect& rect, const CRect& filled, int position,
                                               int range)
{
    CString text;
    // The division truncates, so 2 of 3 shows as 66%. The range must not be 0, which the caller
    // checks.
    text.Format("%d%%", static_cast<int>(static_cast<long long>(position) * 100 / range));
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    const COLORREF oldText = dc->SetTextColor(globalData.clrBtnText);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CRect whole = rect;
    dc->DrawText(text, &whole, format);
    CRect fillPart = filled;
    fillPart.NormalizeRect();
    if (!fillPart.IsRectEmpty()) {
        COLORREF second = globalData.clrBtnText;
        COLORREF fill = 0;
        // The text goes out twice: first whole in the button text colour, then clipped to the fill
        // in a colour contrasting with it. Without a fill colour from the theme the second pass
        // repeats the first colour.
        if (hThemeProgress != nullptr && pfnGetThemeColor != nullptr &&
            pfnGetThemeColor(hThemeProgress, 3, 0, kPropFillColorHint, &fill) == S_OK) {
            second = CKTDrawManager::ContrastGray(fill, globalData.clrBtnText, 0.5);
        }
        dc->SetTextColor(second);
        const int saved = dc->SaveDC();
        dc->IntersectClipRect(&fillPart);
        // The second pass must use the full bar again, not the fill, so that the centred letters
        // land exactly on the first ones.
        whole = rect;
        dc->DrawText(text, &whole, format | DT_NOCLIP);
        dc->RestoreDC(saved);
    }
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
}

BOOL CKTWinXPThemeManager::DrawThemedSelectionRect(CDC* dc, CRect rect, BOOL flag1, BOOL flag2, BOOL flag3,
                                                   BOOL flag4)
{
    if (dc == nullptr) return FALSE;
    if (IsLowColorOrHighContrast()) {
        // Few colours or high contrast allow only an outline, and only for flag1 together with
        // flag2 or flag3. The accent path below has the same condition, while the bitmap path
        // decides by itself.
        if (!(flag1 && (flag2 || flag3))) return FALSE;
        dc->Draw3dRect(rect, globalData.clrBarDkShadow, globalData.clrBarDkShadow);
        return TRUE;
    }
    if (!globalData.bIsWindows10) return DrawSelectionRectFromBitmap(dc, rect, flag1, flag2, flag3, flag4);
    if (!(flag1 && (flag2 || flag3))) return FALSE;
    DrawSelectionRectWithAccent(dc, rect, flag2, flag3, flag4);
    return TRUE;
}

BOOL CKTWinXPThemeManager::DrawSelectionRectFromBitmap(CDC* dc, const CRect& rect, BOOL flag1, BOOL flag2,
                                                       BOOL flag3, BOOL flag4)
{
    // Built on first use and kept until ReopenThemes. A failed attempt caches nothing, so the next
    // call tries again.
    if (m_pCaptionButtonRenderer == nullptr) {
        auto getBitmap = KTBoundFunction<GetThemeBitmapFn>(globalData.pfnGetThemeBitmap);
        HBITMAP bitmap = nullptr;
        if (hThemeWindow == nullptr || getBitmap == nullptr ||
            getBitmap(hThemeWindow, kWindowPartCaptionButtons, 0, 2, 1, &bitmap) != S_OK || bitmap == nullptr) {
            return FALSE;
        }
        BITMAP info{};
        // Fewer than eight rows would make the height of one image 0 in the division below.
        if (::GetObject(bitmap, sizeof(info), &info) == 0 || info.bmWidth <= 0 || info.bmHeight < kCaptionButtonImages) {
            return FALSE;
        }
        auto* renderer = new CKTControlRenderer;
        // The images are stacked from top to bottom: a bitmap 160 high gives eight of 20.
        const CRect image(0, 0, info.bmWidth, info.bmHeight / kCaptionButtonImages);
        renderer->Create(CKTControlRendererParams(bitmap, COLORREF(-1), image, CRect(2, 2, 2, 2)));
        m_pCaptionButtonRenderer = renderer;
    }
    UINT index = 7;
    BYTE alpha = 120;
    if (flag4) {
        alpha = 198;
        // flag1 wins with image 3. Without it, a clear flag3 gives 0, and a set flag3 gives 1 with
        // flag2 or 2 without. When flag4 is clear, image 7 at the lower alpha serves all
        // combinations.
        index = flag1 ? 3 : !flag3 ? 0 : flag2 ? 1 : 2;
    }
    m_pCaptionButtonRenderer->Draw(dc, rect, index, alpha);
    return TRUE;
}

void CKTWinXPThemeManager::DrawSelectionRectWithAccent(CDC* dc, const CRect& rect, BOOL flag2, BOOL flag3, BOOL flag4)
{
    dc->FillSolidRect(rect, GetAccentSelectionColor(flag2, flag3, flag4));
}

COLORREF CKTWinXPThemeManager::GetAccentSelectionColor(BOOL flag2, BOOL flag3, BOOL active)
{
    const COLORREF accentValue = active ? globalData.clrAccent : globalData.clrAccentText;
    // COLORREF(-1) means no colour here, and white takes its place.
    const COLORREF accent = accentValue == COLORREF(-1) ? RGB(255, 255, 255) : accentValue;
    if (!flag2 && !flag3) return accent;
    const bool dark = CKTDrawManager::ColorLuminance(accent) < 143;
    // A percentage of black is still black, so black gets a fixed dark grey. Other colours move
    // away from the accent: dark ones up to 124 percent, light ones down to 90. flag2 then adds a
    // step in the same direction.
    const COLORREF color = accent == 0 ? RGB(0x1A, 0x1A, 0x1A) : CKTDrawManager::ScaleColorPercent(accent, dark ? 124 : 90);
    if (!flag2) return color;
    return dark ? CKTDrawManager::LightenColor(color, 0.1, FALSE) : CKTDrawManager::DarkenColor(color, 0.1, FALSE);
}

int CKTWinXPThemeManager::GetStandardWindowsTheme()
{
    if (pfnGetCurrentThemeName == nullptr) return -1;
    char16_t file[MAX_PATH] = {0};
    char16_t colour[MAX_PATH] = {0};
    if (pfnGetCurrentThemeName(file, MAX_PATH, colour, MAX_PATH, nullptr, 0) != S_OK) return -1;
    const std::u16string path = Lowered(file);
    const std::u16string base = BaseName(path);
    // A "HomeStead" scheme of a file luna.msstyles ends as 2. Any other file name ends as 0 here,
    // before the scheme is looked at.
    if (base != u"luna" && base != u"aero") return 0;
    COLORREF primary = 0;
    if (pfnGetThemeColor == nullptr || hThemeWindow == nullptr ||
        pfnGetThemeColor(hThemeWindow, 1, 0, kPropPrimaryStandardTheme, &primary) != S_OK || primary == 1) {
        return 0;
    }
    const std::u16string scheme = Lowered(colour);
    if (scheme == u"normalcolor") return 1;
    if (scheme == u"homestead") return 2;
    // The search covers the whole path, so a folder named royale also turns the metallic scheme
    // into 0.
    if (scheme == u"metallic") return path.find(u"royale") == std::u16string::npos ? 3 : 0;
    return 0;
}

void CKTWinXPThemeManager::DrawSortArrow(CDC* dc, CRect rect, BOOL descending)
{
    if (hThemeHeader != nullptr && globalData.bIsWindows7 && pfnDrawThemeBackground != nullptr) {
        // A rectangle narrower than one and a half times its height is widened on both sides. At
        // 10 by 12, 20 is less than 36, so each side gains 9 and the width becomes 28.
        if (rect.Width() * 2 < rect.Height() * 3) rect.InflateRect(rect.Height() * 3 / 4, 0);
        DrawPart(this, hThemeHeader, dc, kPartHeaderSortArrow, descending ? 2 : 1, rect);
        return;
    }
    constexpr int kGlyphDown = 13, kGlyphUp = 24;  // the menu glyphs' large arrows
    CMenuGlyphs::DrawCenteredInColor(dc, descending ? kGlyphDown : kGlyphUp, rect, globalData.clrBtnText);
}
