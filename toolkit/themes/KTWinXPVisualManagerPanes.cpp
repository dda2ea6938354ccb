// The native-theme look's task panes, Outlook bar, headers, grid, popup
// buttons, dialogs and small controls: each draws its style class's part and
// paints as the flat look (or the base look) when the class is missing.
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/afxwin/CWnd.h"

#include "toolkit/controls/KTCalendarColors.h"
#include "toolkit/controls/KTPopupWindow.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/diagrams/KTTilesColors.h"
#include "toolkit/dialogs/sheet/KTPropertyPage.h"
#include "toolkit/ribbon/KTRibbonDefaultPanelButton.h"
#include "toolkit/ribbon/KTRibbonPaletteIcon.h"
#include "toolkit/ribbon/KTRibbonProgressBar.h"
#include "toolkit/visual/KTGridColorData.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTLookWindowKinds.h"
#include "toolkit/themes/KTNativeThemeParts.h"
#include "toolkit/themes/KTPopupButtonLookQueries.h"
#include "toolkit/themes/KTWinXPVisualManager.h"
#include "toolkit/graphics/MenuGlyphs.h"

namespace {

using ktlook::kNoColor;
// These are property numbers for ThemeColor, while the constants below them are mostly part and
// state numbers for DrawThemed. The two sets must not be mixed, because both calls take plain ints
// and the compiler can't tell them apart.
constexpr int kPaneBorderColor = 3801, kPaneFillColor = 3802, kPaneTextColor = 3803;
constexpr int kFillColorHint = 3821, kBorderColorHint = 3822;
constexpr int kPaneComboBorder = 4, kComboReadOnly = 2;
// States 1 to 4 are reused for toolbar, header, combo box and window parts as well as push
// buttons. State 5 depends on the part: the calculator uses it as the push button's default look,
// while the docking marker code treats 5 on a toolbar button as checked.
constexpr int kPanePushButton = 1, kPaneNormal = 1, kPaneHot = 2, kPanePressed = 3, kPaneDisabled = 4, kDefaulted = 5;
constexpr int kPaneToolbarButton = 1;
constexpr int kPaneExplorerHeaderBackground = 1, kExplorerNormalGroupBackground = 5;
constexpr int kExplorerSpecialGroupBackground = 9;
constexpr int kHeaderItem = 1, kHeaderSortArrow = 4, kSortedUp = 1, kSortedDown = 2;
constexpr int kPaneStatusGripper = 3;
constexpr int kComboDropButton = 1;
constexpr int kWindowCloseButton = 18;
// These are the callers' state numbers, not the theme's. Here 1 means pressed, but theme state 1
// is normal, so DrawEditClearButton and DrawCalculatorButton translate them before calling
// DrawThemed.
constexpr int kStatePressed = 1, kStateHighlighted = 2;
constexpr int kCalculatorNormalKind = 14;
constexpr int kGlyphClose = 48;
// Height 13 itself still falls back to the base drawing, since the test is "less than or equal". A
// button of height 14 is the first to be themed.
constexpr int kMinThemedDropButtonHeight = 13;
constexpr COLORREF kCloseHot = RGB(232, 17, 35), kClosePressed = RGB(241, 112, 122);

// 16-bit displays pass too. Only palette depths of 8 bits or fewer fail, and callers then take the
// base look.
bool TrueColor() { return globalData.nBitsPerPixel > 8; }


// The test goes by class name, so it needs neither message box header here.
bool IsMessageBox(CWnd* dialog)
{
    return KTIsWindowOfClass(dialog, "CKTMessageBox") || KTIsWindowOfClass(dialog, "CKTMessageLightBox");
}

// A property page whose sheet lays it out plainly: neither the wizard look
// nor a header band above it.
bool IsPlainSheetPage(CWnd* dialog)
{
    // A null dialog, or one that is not a property page, gives a null cast result and so counts as
    // not plain.
    const auto* page = dynamic_cast<const CKTPropertyPage*>(dialog);
    return page != nullptr && !page->IsInWizardLook() && !page->IsUnderHeaderBand();
}

}  // namespace

// ---- task panes ----

void CKTWinXPVisualManager::FillWithWindowBrush(CDC* dc, CRect rect)
{
    if (dc == nullptr) return;
    // This is tested before the theme, so the plain button face wins even when the Explorer bar
    // theme is open.
    if (globalData.bIsWindows8) {
        ktlook::FillWithBrush(dc, rect, globalData.brBtnFace);
        return;
    }
    // DrawThemed reports whether it painted. A missing theme or a failed draw therefore reaches
    // the base fill, and the pane is not left bare.
    if (DrawThemed(hThemeExplorerBar, dc, kPaneExplorerHeaderBackground, 0, rect)) return;
    CKTVisualManagerXP::FillWithWindowBrush(dc, rect);
}

void CKTWinXPVisualManager::DrawTasksPaneSeparator(CDC* dc, CRect rect, BOOL special)
{
    if (hThemeExplorerBar == nullptr) {
        CKTVisualManagerXP::DrawTasksPaneSeparator(dc, rect, special);
        return;
    }
    // With the theme open but the Windows 8 flag set, no separator is painted. The base version is
    // reserved for a missing theme.
    if (globalData.bIsWindows8) return;
    DrawThemed(hThemeExplorerBar, dc, special ? kExplorerSpecialGroupBackground : kExplorerNormalGroupBackground, 0,
               rect);
}

void CKTWinXPVisualManager::DrawTasksPaneScrollButton(CDC* dc, CRect rect, int extension, int glyph, BOOL hot)
{
    if (hThemeToolbar == nullptr || dc == nullptr) {
        CKTVisualManagerXP::DrawTasksPaneScrollButton(dc, rect, extension, glyph, hot);
        return;
    }
    // The fill clears the strip above the button as well as the button, plus one row below. With
    // top 100, bottom 110 and extension 4 it covers rows 96 up to, but not including, 111.
    ktlook::FillWithBrush(dc, CRect(rect.left, rect.top - extension, rect.right, rect.bottom + 1),
                          globalData.brBarFace);
    if (hot) {
        CRect button = rect;
        // The hot face grows by the extension both up and down, while the glyph below is still
        // centred in the original rect and so does not shift when the pointer arrives.
        button.InflateRect(0, extension);
        DrawThemed(hThemeToolbar, dc, kPaneToolbarButton, kPaneHot, button);
    }
    CMenuGlyphs::DrawCentered(dc, glyph, rect, hot ? CMenuGlyphs::kRecolored : CMenuGlyphs::kBlack);
}

// ---- Outlook bar ----

COLORREF CKTWinXPVisualManager::FillOutlookScrollButton(CDC* dc, CRect rect, BOOL hot, BOOL pressed)
{
    if (hThemeButton == nullptr) return CKTVisualManagerXP::FillOutlookScrollButton(dc, rect, hot, pressed);
    // Pressed outranks hot. The themed part brings its own frame, which is why
    // DrawOutlookScrollButtonBorder has nothing to add when the theme is open.
    DrawThemed(hThemeButton, dc, kPanePushButton, pressed ? kPanePressed : hot ? kPaneHot : kPaneNormal, rect);
    return globalData.clrBtnText;
}

void CKTWinXPVisualManager::DrawOutlookScrollButtonBorder(CDC* dc, CRect& rect, BOOL hot, BOOL pressed)
{
    // This must test the same handle as FillOutlookScrollButton. If the two disagreed, a themed
    // face would get a second border or a base face would get none.
    if (hThemeButton == nullptr) CKTVisualManagerXP::DrawOutlookScrollButtonBorder(dc, rect, hot, pressed);
}

COLORREF CKTWinXPVisualManager::FillOutlookPageButtonInterior(CDC* dc, CRect rect, COLORREF& text)
{
    if (!globalData.bIsWindowsVista || !TrueColor()) {
        return CKTVisualManagerXP::FillOutlookPageButtonInterior(dc, rect, text);
    }
    // A null dc skips only the painting, so a caller can still ask for the text colour. That
    // colour goes out both through the reference and as the return value.
    if (dc != nullptr) {
        CKTDrawManager(*dc).PaintLinearGradient(rect, globalData.clrInactiveCaptionGradient,
                                                globalData.clrInactiveCaption, TRUE, 0, 0);
    }
    text = globalData.clrInactiveCaptionText;
    return text;
}

COLORREF CKTWinXPVisualManager::DrawOutlookCaptionButton(CDC* dc, CRect rect, BOOL highlighted, BOOL pressed,
                                                         BOOL darkCaption)
{
    if (!globalData.bIsWindowsVista || IsBasicColorMode() || hThemeToolbar == nullptr) {
        return CKTVisualManagerXP::DrawOutlookCaptionButton(dc, rect, highlighted, pressed, darkCaption);
    }
    // An idle button gets no face, so the caption stays visible behind it and the glyph colour has
    // to suit the caption: inactive caption text on a dark one, bar text otherwise. Once a face is
    // drawn, darkCaption no longer matters.
    if (highlighted || pressed) {
        DrawThemed(hThemeToolbar, dc, kPaneToolbarButton, pressed ? kPanePressed : kPaneHot, rect);
        return globalData.clrBarText;
    }
    return darkCaption ? globalData.clrInactiveCaptionText : globalData.clrBarText;
}

BOOL CKTWinXPVisualManager::IsOutlookCaptionBordered() { return FALSE; }

BOOL CKTWinXPVisualManager::IsOutlookPaneTriStateOn(CWnd*)
{
    return hThemeToolbar != nullptr && !IsBasicColorMode() && globalData.bIsWindows10;
}

// ---- headers ----

void CKTWinXPVisualManager::DrawHeaderItem(CWnd* header, CDC* dc, CRect& rect, BOOL pressed, BOOL hot,
                                           BOOL buttonColors)
{
    const int state = pressed ? kPanePressed : hot ? kPaneHot : kPaneNormal;
    // The theme handle is looked up through Themes(header) for the window being drawn, whereas the
    // task pane and Outlook bar code reads the member handle directly. Keep passing the window
    // along when adding header drawing.
    if (DrawThemed(Themes(header)->hThemeHeader, dc, kHeaderItem, state, rect)) return;
    CKTVisualManager::DrawHeaderItem(header, dc, rect, pressed, hot, buttonColors);
}

void CKTWinXPVisualManager::DrawHeaderSortArrow(CWnd* header, CDC* dc, CRect rect, BOOL descending)
{
    const HTHEME theme = Themes(header)->hThemeHeader;
    if (theme != nullptr && globalData.bIsWindows7) {
        // A narrow arrow cell is widened evenly about its centre. For height 12 and width 10,
        // reach is 36; 10 is below 18, so 9 is added on each side, giving width 28. The caller's
        // rect is unaffected because this one is a copy.
        const int reach = 3 * rect.Height();
        if (rect.Width() < reach / 2) rect.InflateRect(reach / 4, 0);
        if (DrawThemed(theme, dc, kHeaderSortArrow, descending ? kSortedDown : kSortedUp, rect)) return;
    }
    CKTVisualManager::DrawHeaderSortArrow(header, dc, rect, descending);
}

// ---- grid ----

void CKTWinXPVisualManager::FillGridBackground(CDC* dc, CWnd* grid, CRect rect)
{
    const HTHEME theme = Themes(grid)->hThemeRebar;
    const CKTGridCtrl* queries = dynamic_cast<const CKTGridCtrl*>(grid);
    // No grid at all counts as bar coloured. A window that is not a CKTGridCtrl, or a grid outside
    // bar mode, goes to the base fill.
    const bool barColors = grid == nullptr || (queries != nullptr && queries->IsBarMode());
    if (theme == nullptr || !barColors || dc == nullptr) {
        CKTVisualManagerXP::FillGridBackground(dc, grid, rect);
        return;
    }
    // The rebar spans the top-level frame, starting at the main window's client top.
    CRect rebar = rect;
    // Without a window handle there is nothing to map from, so the rebar stays equal to rect apart
    // from the small lift applied below.
    const HWND handle = grid != nullptr ? grid->GetSafeHwnd() : nullptr;
    if (handle != nullptr) {
        HWND frame = ::GetAncestor(handle, GA_ROOT);
        // GA_ROOT returns the window itself when the grid is top level. Its parent is then tried,
        // so that the grid is not measured against itself.
        if (frame == nullptr || frame == handle) frame = ::GetParent(handle);
        if (frame != nullptr) {
            ::GetWindowRect(frame, &rebar);
            ::MapWindowPoints(nullptr, handle, reinterpret_cast<POINT*>(&rebar), 2);
        }
    }
    // The themed area must reach at least as far as the area being filled, or a strip at the right
    // or bottom would stay unpainted when the grid extends past the frame.
    rebar.right = std::max(rebar.right, rect.right);
    rebar.bottom = std::max(rebar.bottom, rect.bottom);
    CWnd* main = AfxGetMainWnd();
    if (main != nullptr && main->GetSafeHwnd() != nullptr && handle != nullptr) {
        // Mapping the main window's client origin into grid coordinates makes the background
        // continue from the top of the main window. If the grid's client area starts 200 pixels
        // below it, origin.y is -200 and rect shows a slice from further down the same background.
        POINT origin{0, 0};
        ::MapWindowPoints(main->GetSafeHwnd(), handle, &origin, 1);
        rebar.top = origin.y;
    } else {
        // With no main window or no grid handle to map between, the top is only raised by two
        // pixels.
        rebar.top -= 2;
    }
    // The part is drawn at full rebar size but clipped to rect, so only the requested area
    // changes. SaveDC and RestoreDC must stay paired, or the clip would limit whatever the caller
    // draws next.
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(rect);
    DrawThemed(theme, dc, 0, 0, rebar);
    dc->RestoreDC(saved);
}

void CKTWinXPVisualManager::FillGridRowHeader(CDC* dc, CWnd* grid, CRect rect)
{
    // The last argument is the only difference between row and column headers: false for rows,
    // true for columns. The border methods below follow the same convention, so fill and border of
    // one header must pass the same value.
    ktnative::FillGridHeader(*this, dc, grid, rect, false);
}

void CKTWinXPVisualManager::FillGridColumnHeader(CDC* dc, CWnd* grid, CRect rect)
{
    ktnative::FillGridHeader(*this, dc, grid, rect, true);
}

BOOL CKTWinXPVisualManager::DrawGridRowHeaderBorder(CDC* dc, CWnd* grid, CRect rect, BOOL)
{
    return ktnative::DrawGridHeaderBorder(*this, dc, grid, rect, false);
}

BOOL CKTWinXPVisualManager::DrawGridColumnHeaderBorder(CDC* dc, CWnd* grid, CRect rect, BOOL /*pressed*/)
{
    return ktnative::DrawGridHeaderBorder(*this, dc, grid, rect, true);
}

// The corner cell is painted as a row header, and DrawGridSelectAllBorder takes the row header
// border to match. The pressed state changes neither.
void CKTWinXPVisualManager::FillGridSelectAllArea(CDC* dc, CWnd* grid, CRect rect, BOOL /*pressed*/) { FillGridRowHeader(dc, grid, rect); }

BOOL CKTWinXPVisualManager::DrawGridSelectAllBorder(CDC* dc, CWnd* grid, CRect rect, BOOL /*pressed*/)
{
    return DrawGridRowHeaderBorder(dc, grid, rect, FALSE);
}

void CKTWinXPVisualManager::DrawGridSelectAllMarkForward(CWnd* grid, CDC* dc, CRect rect, BOOL pressed)
{
    // The select-all mark borrows the status bar's gripper part. If that part can't be drawn, the
    // base mark is used instead.
    if (DrawThemed(Themes(grid)->hThemeStatus, dc, kPaneStatusGripper, 0, rect)) return;
    CKTVisualManagerXP::DrawGridSelectAllMarkForward(grid, dc, rect, pressed);
}

void CKTWinXPVisualManager::DrawGridItemFocus(CWnd* grid, CDC* dc, CRect rect, BOOL focused, BOOL selected)
{
    const HTHEME theme = Themes(grid)->hThemeToolbar;
    if (theme == nullptr) {
        CKTVisualManagerXP::DrawGridItemFocus(grid, dc, rect, focused, selected);
        return;
    }
    // The focus mark is the hot toolbar face, kept one pixel inside the item so it does not touch
    // the neighbouring cells. With the theme open, an item without focus gets nothing drawn here.
    rect.DeflateRect(1, 1);
    if (focused) DrawThemed(theme, dc, kPaneToolbarButton, kPaneHot, rect);
}

COLORREF CKTWinXPVisualManager::FillGridSelection(CDC* dc, CWnd* grid, CRect rect, BOOL selected, BOOL disabledItem)
{
    // Only selected items use the menu's hot bar. Unselected ones go to the base fill even when
    // the menu theme is open.
    if (hThemeMenu == nullptr || !selected) {
        return CKTVisualManagerXP::FillGridSelection(dc, grid, rect, selected, disabledItem);
    }
    const COLORREF text = DrawMenuHotItem(dc, rect, disabledItem);
    // The hot bar is still drawn for a disabled item, but its text colour is replaced with gray so
    // the item does not read as usable.
    return disabledItem ? globalData.clrGrayText : text;
}

COLORREF CKTWinXPVisualManager::GetGridItemBorderColor(CWnd* grid, BOOL ownColors)
{
    if (hThemeToolbar == nullptr || !TrueColor()) return CKTVisualManagerXP::GetGridItemBorderColor(grid, ownColors);
    // The last argument is the answer when the theme lacks the colour, so such a theme gives 0,
    // which is black. The left border below works the same way but asks for the text colour
    // instead of the fill colour.
    return ThemeColor(hThemeToolbar, kPaneToolbarButton, 0, kPaneFillColor, 0);
}

COLORREF CKTWinXPVisualManager::GetGridLeftItemBorderColor(CWnd* grid, BOOL ownColors)
{
    if (hThemeToolbar == nullptr || !TrueColor()) {
        return CKTVisualManagerXP::GetGridLeftItemBorderColor(grid, ownColors);
    }
    return ThemeColor(hThemeToolbar, kPaneToolbarButton, 0, kPaneTextColor, 0);
}

BOOL CKTWinXPVisualManager::GetGridDefaultColors(CKTGridColorData& colors, CWnd* grid)
{
    // The base fills the whole record first, and the code below replaces only the selection
    // entries. Without a menu theme the base colours stand, and the result is still TRUE.
    CKTVisualManagerXP::GetGridDefaultColors(colors);
    if (hThemeMenu == nullptr) return TRUE;
    CKTGridColorData::ColorData& selection = colors.selColors;
    selection.fillColor = m_clrHighlight;
    // The text is derived from the highlight colour by contrast, so it remains readable if a theme
    // supplies an unusually dark or light highlight.
    selection.textColor = CKTDrawManager::ContrastGray(m_clrHighlight, kNoColor, 0);
    // A tree grid's selection is flat: no gradient towards the menu face.
    selection.gradientColor = KTIsWindowOfClass(grid, "CKTTreeCtrlEx") ? kNoColor : m_clrMenuFace;
    selection.borderColor = m_clrHighlightPressed;
    // This copies the finished record, so it must come after all four assignments. Grouped rows
    // then look the same as ordinary selected rows.
    colors.groupSelColors = selection;
    return TRUE;
}

void CKTWinXPVisualManager::FillGridFilterRow(CWnd* grid, CDC* dc, CRect rect)
{
    ktnative::FillGridFilterRow(*this, grid, dc, rect);
}

void CKTWinXPVisualManager::FillGridCellAccent(CDC* dc, CRect rect, COLORREF color)
{
    ktnative::FillGridCellAccent(*this, dc, rect, color, 1.0);
}

BOOL CKTWinXPVisualManager::IsGridSortArrowFilled() { return FALSE; }

// ---- popups and dialogs ----

BOOL CKTWinXPVisualManager::IsPopupWindowButtonThemed(CWnd* button)
{
    const CKTPopupButtonLookQueries* queries = CKTPopupButtonLookQueries::Of(button);
    // DrawPopupWindowButtonBorder makes the same caption and close button test before drawing the
    // themed close part. Keep the two in step, or this answer will not match what is painted.
    return hThemeWindow != nullptr && queries != nullptr && queries->IsCaptionButton() && queries->IsCloseButton();
}

COLORREF CKTWinXPVisualManager::DrawPopupWindowLink(CDC* dc, CRect& rect, CWnd* popup)
{
    auto* window = dynamic_cast<CKTPopupWindow*>(popup);
    const HTHEME theme = Themes(popup)->hThemeWindow;
    // Popups with a small caption keep the base drawing even when the window theme is open.
    if (theme == nullptr || !TrueColor() || (window != nullptr && window->m_bSmallCaption)) {
        return CKTVisualManagerXP::DrawPopupWindowLink(dc, rect, popup);
    }
    // The caption is stretched back over the beak on the side where the beak sits. Because rect is
    // a reference, the caller receives the moved edge: left 16 with a beak of 10 comes back as 6.
    if (window != nullptr && window->IsBeakAtLeft()) rect.left -= window->m_nBeakSize;
    if (window != nullptr && window->IsBeakAtTop()) rect.top -= window->m_nBeakSize;
    constexpr int kCaptionPart = 1, kCaptionOverlap = 5;
    CRect caption = rect;
    // The part is drawn five pixels larger on each side, so a 100 by 20 caption is painted as 110
    // by 30 and its outer edges fall outside rect. Only this local copy grows; the caller's rect
    // does not.
    caption.InflateRect(kCaptionOverlap, kCaptionOverlap);
    DrawThemed(theme, dc, kCaptionPart, 0, caption);
    return globalData.clrCaptionText;
}

void CKTWinXPVisualManager::DrawPopupWindowButtonBackground(CDC* dc, CRect rect, CWnd* popup, CWnd* button,
                                                            BOOL pushed, BOOL highlighted)
{
    const HWND popupHandle = popup != nullptr ? popup->GetSafeHwnd() : nullptr;
    const HWND buttonHandle = button != nullptr ? button->GetSafeHwnd() : nullptr;
    const CKTPopupButtonLookQueries* queries = CKTPopupButtonLookQueries::Of(button);
    // Both windows must exist because the mapping below runs between them. Caption buttons go to
    // the base, since they sit on the caption and not on the popup's own background.
    if (hThemeButton == nullptr || popupHandle == nullptr || buttonHandle == nullptr || dc == nullptr ||
        (queries != nullptr && queries->IsCaptionButton())) {
        CKTVisualManagerXP::DrawPopupWindowButtonBackground(dc, rect, popup, button, pushed, highlighted);
        return;
    }
    CRect client;
    ::GetClientRect(popupHandle, &client);
    ::MapWindowPoints(popupHandle, buttonHandle, reinterpret_cast<POINT*>(&client), 2);
    // The popup's background is repainted in button coordinates, so the button's patch lines up
    // with the fill around it. For a 200 by 100 popup with the button's client origin at (150, 8),
    // client becomes (-150, -8) to (50, 92).
    FillPopupWindow(dc, popup, client);
}

COLORREF CKTWinXPVisualManager::GetPopupWindowCaptionTextColor(CWnd* popup, BOOL forButton)
{
    // Text on a themed button sits on the button face and not on the caption, so it takes the bar
    // text colour.
    if (forButton && hThemeButton != nullptr) return globalData.clrBarText;
    return CKTVisualManager::GetPopupWindowCaptionTextColor(popup, forButton);
}

void CKTWinXPVisualManager::DrawPopupWindowButtonBorder(CDC* dc, CRect& rect, CWnd* button, BOOL pushed,
                                                        BOOL highlighted, BOOL focused)
{
    const HWND handle = button != nullptr ? button->GetSafeHwnd() : nullptr;
    // The check state is asked of the window itself by message, so the null handle test has to
    // come first.
    const bool checked = handle != nullptr && ::SendMessage(handle, BM_GETCHECK, 0, 0) != 0;
    int state = kPaneNormal;
    if (handle != nullptr && !::IsWindowEnabled(handle)) {
        state = kPaneDisabled;
    } else if ((pushed && highlighted) || checked) {
        state = kPanePressed;
    } else if (highlighted || focused) {
        state = kPaneHot;
    }
    CKTWinThemes* themes = Themes(button);
    const CKTPopupButtonLookQueries* queries = CKTPopupButtonLookQueries::Of(button);
    if (themes->hThemeWindow != nullptr && queries != nullptr && queries->IsCaptionButton() &&
        queries->IsCloseButton()) {
        // The popup's close button uses part 19, not the part 18 that DrawLightBoxFrame uses. The
        // window part draws the whole button, so this path needs neither the parent background nor
        // a push button face.
        constexpr int kSmallCloseButton = 19;
        DrawThemed(themes->hThemeWindow, dc, kSmallCloseButton, state, rect);
        return;
    }
    if (themes->hThemeButton == nullptr) {
        CKTVisualManagerXP::DrawPopupWindowButtonBorder(dc, rect, button, pushed, highlighted, focused);
        return;
    }
    // The parent's background goes down first so that it shows wherever the push button part is
    // transparent, such as at rounded corners. Drawn afterwards, it would cover the button.
    if (handle != nullptr) globalData.DrawParentBackground(handle, dc, &rect);
    DrawThemed(themes->hThemeButton, dc, kPanePushButton, state, rect);
}

BOOL CKTWinXPVisualManager::IsDialogPageThemed(CWnd*) { return m_bThemedDialogPages && hThemeWindow != nullptr; }

CBrush& CKTWinXPVisualManager::GetDialogBackgroundBrush(CWnd* dialog)
{
    // Only message boxes and plain property pages turn to the window colour. Other dialogs keep
    // the base brush even when themed pages are on, as do wizard pages and pages under a header
    // band.
    if (IsDialogPageThemed(dialog) && (IsMessageBox(dialog) || IsPlainSheetPage(dialog))) return globalData.brWindow;
    return CKTVisualManagerXP::GetDialogBackgroundBrush(dialog);
}

HBRUSH CKTWinXPVisualManager::GetDialogControlColors(CWnd* dialog, COLORREF& text)
{
    // For message boxes the text argument is left as the caller set it. Unlike the background
    // brush above, this answer does not depend on the themed pages setting.
    if (IsMessageBox(dialog)) return ktlook::BrushOf(globalData.brBarFace);
    return CKTVisualManagerXP::GetDialogControlColors(dialog, text);
}

// ---- colour records ----

void CKTWinXPVisualManager::GetCalendarColors(CWnd* calendar, CKTCalendarColors& colors)
{
    CKTVisualManagerXP::GetCalendarColors(calendar, colors);
    // Both group colours must be known before either is used, because mixing a themed background
    // with base text could leave the text hard to read. Returning here keeps the complete base
    // record.
    if (IsBasicColorMode() || m_clrExplorerGroupFill == kNoColor || m_clrExplorerGroupText == kNoColor) return;
    colors.clrBackground = m_clrExplorerGroupFill;
    // The handle is checked before IsWindowEnabled, which needs a live window. A calendar without
    // one is treated as enabled.
    const bool disabled = calendar != nullptr && calendar->GetSafeHwnd() != nullptr && !calendar->IsWindowEnabled();
    colors.clrText = disabled ? globalData.clrGrayText : m_clrExplorerGroupText;
}

void CKTWinXPVisualManager::GetRibbonSliderColors(CKTRibbonSlider*, BOOL hot, BOOL pressed, BOOL disabled,
                                                  COLORREF& frame, COLORREF& fill)
{
    frame = disabled ? globalData.clrBtnShadow : globalData.clrBtnDkShadow;
    // Pressed counts only while the pointer is over the slider; pressed without hot gives the
    // plain button face. Disabled changes the frame colour but not the fill.
    fill = hot && pressed ? globalData.clrBtnShadow : hot ? globalData.clrBtnHilite : globalData.clrBtnFace;
}

BOOL CKTWinXPVisualManager::IsRibbonMinimizeButtonThemed() { return globalData.bIsWindows11 && !IsHighContrast(); }

void CKTWinXPVisualManager::DrawRibbonDefaultPanelButton(CDC* dc, CKTRibbonDefaultPanelButton* button)
{
    // Only list mode buttons that show more than an image take the push button face; the rest keep
    // the base look.
    if (button == nullptr || !button->IsListMode() || button->IsImageOnly() || hThemeButton == nullptr) {
        CKTVisualManagerXP::DrawRibbonDefaultPanelButton(dc, button);
        return;
    }
    // An open drop-down keeps the button looking pressed for as long as it is down, even after the
    // pointer has left.
    const int state = button->IsPressed() || button->IsDroppedDown() ? kPanePressed : button->IsHighlighted() ? kPaneHot : kPaneNormal;
    DrawThemed(hThemeButton, dc, kPanePushButton, state, button->GetRect());
    // The content goes on after the face, which would otherwise cover it.
    DrawRibbonDefaultPanelButtonContent(dc, button);
}

void CKTWinXPVisualManager::DrawRibbonPaletteIcon(CDC* dc, CKTRibbonPaletteIcon* icon)
{
    FillRibbonButton(dc, icon);
    if (dc == nullptr || icon == nullptr) return;
    const CRect rect = icon->GetRect();
    // A disabled icon is not active even if highlighted or focused. An active icon gets a full
    // frame; an inactive one gets just a line down its left edge, dividing it from what lies
    // beside it.
    const bool active = !icon->IsDisabled() && (icon->IsHighlighted() || icon->IsDroppedDown() || icon->IsFocused());
    if (active) dc->Draw3dRect(rect, globalData.clrBarShadow, globalData.clrBarShadow);
    else ktlook::Line(dc, rect.left, rect.top, rect.left, rect.bottom, globalData.clrBarShadow);
}

void CKTWinXPVisualManager::DrawRibbonProgressBar(CDC* dc, CKTRibbonProgressBar* progress, CRect bar, CRect filled,
                                                  BOOL vertical)
{
    ktnative::DrawRibbonProgressBar(*this, dc, progress, bar, filled, vertical);
}

// ---- small controls ----

void CKTWinXPVisualManager::DrawDateTimeDropButton(CDC* dc, CRect rect, BOOL disabled, BOOL pressed, BOOL hot,
                                                   CWnd* window)
{
    const HTHEME theme = Themes(window)->hThemeComboBox;
    if (theme == nullptr || rect.Height() <= kMinThemedDropButtonHeight) {
        CKTVisualManagerXP::DrawDateTimeDropButton(dc, rect, disabled, pressed, hot, window);
        return;
    }
    const int state = disabled ? kPaneDisabled : pressed ? kPanePressed : hot ? kPaneHot : kPaneNormal;
    // The part is kept one pixel inside on the left, top and bottom while the right edge stays
    // put. A 17 by 20 button is therefore drawn 16 by 18.
    rect.left += 1;
    rect.DeflateRect(0, 1);
    DrawThemed(theme, dc, kComboDropButton, state, rect);
}

BOOL CKTWinXPVisualManager::DrawEditClearButton(CDC* dc, CRect rect, CWnd* edit, int state, COLORREF& glyphColor)
{
    const HTHEME theme = Themes(edit)->hThemeButton;
    if (theme == nullptr || dc == nullptr)
        return CKTVisualManagerXP::DrawEditClearButton(dc, rect, edit, state, glyphColor);
    // The button grows one pixel up and down, then the window colour is laid under the themed part
    // to clear what was there. This path leaves glyphColor as the caller passed it.
    rect.InflateRect(0, 1);
    if (KTIsFlatButtonEdit(edit)) CKTDrawManager(*dc).PaintFrameRect(rect, globalData.clrWindow, COLORREF(-1));
    else ktlook::FillWithBrush(dc, rect, globalData.brWindow);
    DrawThemed(theme, dc, kPanePushButton,
               state == kStatePressed ? kPanePressed : state == kStateHighlighted ? kPaneHot : kPaneNormal, rect);
    return TRUE;
}

void CKTWinXPVisualManager::DrawCalculatorButton(CDC* dc, CRect rect, void* button, int state, int kind)
{
    // No window is passed here, so the calculator asks for the default theme set, unlike the
    // controls that look up themes for their own window.
    const HTHEME theme = Themes()->hThemeButton;
    if (theme == nullptr) {
        CKTVisualManagerXP::DrawCalculatorButton(dc, rect, button, state, kind);
        return;
    }
    // The kind matters only when the button is neither pressed nor highlighted. Kind 14 at rest
    // shows the default button look, while any other kind shows the normal one.
    const int themeState = state == kStatePressed       ? kPanePressed
                           : state == kStateHighlighted ? kPaneHot
                           : kind == kCalculatorNormalKind ? kDefaulted
                                                           : kPaneNormal;
    DrawThemed(theme, dc, kPanePushButton, themeState, rect);
}

void CKTWinXPVisualManager::DrawExpandBox(CDC* dc, CRect rect, BOOL expanded, COLORREF color)
{
    ktnative::DrawExpandBox(*this, dc, rect, expanded, color);
}

void CKTWinXPVisualManager::DrawPropertyListExpandBox(CDC* dc, CWnd* list, CRect rect, BOOL state)
{
    CKTWinThemes* themes = GetThemesForWindow(list);
    if (themes->hThemeButton == nullptr) {
        CKTVisualManagerXP::DrawPropertyListExpandBox(dc, list, rect, state);
        return;
    }
    DrawThemed(themes->hThemeButton, dc, kPanePushButton, kPaneHot, rect);
}

BOOL CKTWinXPVisualManager::DrawSmartDockingMarker(CDC* dc, CRect& rect, const CKTLookMarkerState& marker)
{
    if (hThemeToolbar == nullptr) return CKTVisualManagerXP::DrawSmartDockingMarker(dc, rect, marker);
    // An idle marker draws nothing yet reports TRUE, so the result means that this look has dealt
    // with the marker and not that something was painted.
    if (!marker.highlighted && !marker.pressed) return TRUE;
    // A marker that stays lit while pressed shows the button style's checked states.
    constexpr int kChecked = 5, kHotChecked = 6;
    const bool pressedLit = marker.pressed && marker.highlightOnPress;
    // A marker pressed with highlightOnPress set gives 6 when also highlighted and 5 when not.
    // Every other case that gets here gives the ordinary hot state 2, including a press without
    // highlightOnPress.
    const int state = !pressedLit ? kPaneHot : marker.highlighted ? kHotChecked : kChecked;
    DrawThemed(hThemeToolbar, dc, kPaneToolbarButton, state, rect);
    return TRUE;
}

BOOL CKTWinXPVisualManager::DrawSmartDockingMarkerBorder(CDC* dc, CRect rect, const CKTLookMarkerState& marker)
{
    // The toolbar part drawn by DrawSmartDockingMarker includes its own edge, so with the theme
    // open there is no separate border to paint.
    if (hThemeToolbar != nullptr) return TRUE;
    return CKTVisualManagerXP::DrawSmartDockingMarkerBorder(dc, rect, marker);
}

void CKTWinXPVisualManager::DrawLightBoxFrame(CDC* dc, CWnd* lightBox, CRect rect, BOOL hot, BOOL pressed)
{
    const HTHEME theme = Themes(lightBox)->hThemeWindow;
    if (theme == nullptr || !TrueColor() || dc == nullptr) {
        CKTVisualManagerXP::DrawLightBoxFrame(dc, lightBox, rect, hot, pressed);
        return;
    }
    if (globalData.bIsWindows10) {
        // The solid fill appears only while hot, and pressed merely picks its colour. The glyph
        // turns white in step with the fill so that it stands out against the red.
        if (hot) dc->FillSolidRect(rect, pressed ? kClosePressed : kCloseHot);
        CMenuGlyphs::DrawCentered(dc, kGlyphClose, rect, hot ? CMenuGlyphs::kWhite : CMenuGlyphs::kDarkGray);
        return;
    }
    const CSize glyph = CMenuGlyphs::GlyphSize();
    // The close button is twice the glyph size but never larger than rect, and is then centred.
    // With a 9 by 9 glyph in a 40 by 30 rect, the cell is 18 by 18, placed 11 in from the left and
    // 6 down.
    const CSize cell(std::min(rect.Width(), 2 * glyph.cx), std::min(rect.Height(), 2 * glyph.cy));
    const CRect box(CPoint(rect.left + (rect.Width() - cell.cx) / 2, rect.top + (rect.Height() - cell.cy) / 2), cell);
    // Unlike the flat branch above, pressed shows here even without hot.
    DrawThemed(theme, dc, kWindowCloseButton, pressed ? kPanePressed : hot ? kPaneHot : 0, box);
}

void CKTWinXPVisualManager::GetTilesColors(CKTTilesColors& colors)
{
    // This must run first, since the lines below overwrite only some of the record and rely on the
    // base values for the rest.
    CKTVisualManagerXP::GetTilesColors(colors);
    if (hThemeToolbar == nullptr || !TrueColor()) return;
    // A colour the theme does not give keeps the XP answer.
    auto themed = [&](HTHEME theme, int part, int state, int property, auto apply) {
        // kNoColor serves as the "not given" answer here, where a real colour such as black would
        // be mistaken for one the theme supplied. The apply step is then skipped and the earlier
        // value stays.
        const COLORREF color = ThemeColor(theme, part, state, property, kNoColor);
        if (color != kNoColor) apply(CKTColor::FromColorRef(color));
    };
    themed(hThemeComboBox, kComboReadOnly, 0, kPaneFillColor, [&](CKTColor c) { colors.m_brBackground.SetColor(c); });
    themed(hThemeComboBox, kPaneComboBorder, 0, kPaneBorderColor, [&](CKTColor c) { colors.m_brBorder.SetColor(c); });
    themed(hThemeToolbar, kPaneToolbarButton, kPaneNormal, kFillColorHint, [&](CKTColor c) { colors.m_brTileFace.SetColor(c); });
    themed(hThemeToolbar, kPaneToolbarButton, kPaneNormal, kPaneTextColor, [&](CKTColor c) { colors.m_clrText = c; });
    // The border, focus, highlight and link colours come from the look's own colours and not from
    // a theme query, so they replace the base values whenever this point is reached.
    colors.m_clrBorder = CKTColor::FromColorRef(globalData.clrBarShadow);
    colors.m_clrFocus = CKTColor::FromColorRef(m_clrHighlightBorder);
    themed(hThemeToolbar, kPaneToolbarButton, kDefaulted, kBorderColorHint, [&](CKTColor c) { colors.m_clrFocusInner = c; });
    colors.m_brHighlight.SetColor(CKTColor::FromColorRef(m_clrHighlight));
    colors.m_clrLink = CKTColor::FromColorRef(GetHotLinkColor(nullptr));
}
