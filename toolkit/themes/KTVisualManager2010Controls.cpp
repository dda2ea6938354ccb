// The flat ribbon look outside the ribbon: message bars in their own colour,
// the Outlook bar's toolbar buttons, lists, trees and shell lists, grids,
// planner captions, the calendar, tiles, tab controls, dialog controls and
// the backstage's push buttons. Without a style each operation is the 2007
// look's, with the same arguments.
#include "platform/afxgdi/Dc.h"
#include "platform/afxgdi/GdiObject.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/controls/KTCalendarColors.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/diagrams/KTTilesColors.h"
#include "toolkit/dialogs/KTButton.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/planner/KTPlannerView.h"
#include "toolkit/themes/KTCaptionBarLookQueries.h"
#include "toolkit/themes/KTLookButtonState.h"
#include "toolkit/themes/KTLookWindowKinds.h"
#include "toolkit/themes/KTVisualManager2010.h"
#include "toolkit/visual/KTGridColorData.h"

namespace {

bool L10HasFocus(CWnd* window)
{
    // The window itself must hold the focus; a focused child does not count. The handle test keeps
    // a window not yet created from matching when GetFocus returns null.
    return window != nullptr && window->GetSafeHwnd() != nullptr && ::GetFocus() == window->GetSafeHwnd();
}

// The grid draws its item borders in bar colours: it has colours of its
// own or sits on a dialog.
bool L10GridLinesInBarColors(CWnd* grid, BOOL ownColors)
{
    // A grid without colours of its own qualifies only if its direct parent has the DS_MODALFRAME
    // style. The handle and parent tests must precede the style query.
    return ownColors || (grid != nullptr && grid->GetSafeHwnd() != nullptr && grid->GetParent() != nullptr &&
                         (grid->GetParent()->GetStyle() & DS_MODALFRAME) != 0);
}

bool L10GridInHeaderMode(CWnd* grid)
{
    // A window that is not a CKTGridCtrl, or a null one, counts as not being in this mode.
    const auto* q = dynamic_cast<const CKTGridCtrl*>(grid);
    return q != nullptr && q->m_bControlVMMode;
}

// The day view and the views built on it.
bool L10IsDayKind(int type)
{
    return type == CKTPlannerManagerCtrl::kDay || type == CKTPlannerManagerCtrl::kWorkWeek ||
           type == CKTPlannerManagerCtrl::kMulti || type == CKTPlannerManagerCtrl::kSchedule ||
           type == CKTPlannerManagerCtrl::kWeekDays;
}

CKTColor L10Opaque(COLORREF color) { return CKTColor::FromColorRef(color); }

}  // namespace

// ---- message bars in their own colour ----
// Only the caption bar tells its own colour; it fills its background before
// it asks for its buttons and text in the same paint, so the colour of the
// last bar filled is the one its buttons and text belong to.

void CKTVisualManager2010::FillBarBackground(CDC* dc, CWnd* bar, CRect client, CRect fill)
{
    const CKTCaptionBarLookQueries* caption = CKTCaptionBarLookQueries::Of(bar);
    // Set before the tests below and on each call, so a bar without a colour of its own resets it
    // to kNoColor. Otherwise the previous caption bar's colour would leak into the button and text
    // methods.
    m_clrMessageBarOwn = caption != nullptr ? caption->GetBackgroundColor() : kNoColor;
    if (dc == nullptr || !IsStyleInUse() || m_clrMessageBarOwn == kNoColor) {
        CKTVisualManager2007::FillBarBackground(dc, bar, client, fill);
        return;
    }
    // Both the gradient and the frame derive from the bar's own colour: the gradient runs between
    // 100 and 150 percent of it, and the one pixel frame takes 80 percent.
    CKTDrawManager(*dc).PaintLinearGradient(client, m_clrMessageBarOwn,
                                            CKTDrawManager::ScaleColorPercent(m_clrMessageBarOwn, 150), TRUE);
    const COLORREF frame = CKTDrawManager::ScaleColorPercent(m_clrMessageBarOwn, 80);
    dc->Draw3dRect(client, frame, frame);
}

COLORREF CKTVisualManager2010::GetCaptionBarTextColor(BOOL messageBar)
{
    // Relies on the colour FillBarBackground stored last, so the answer is right only within the
    // paint that filled the bar.
    if (IsStyleInUse() && m_clrMessageBarOwn != kNoColor) return globalData.clrBarText;
    return CKTVisualManager2007::GetCaptionBarTextColor(messageBar);
}

void CKTVisualManager2010::FillCaptionBar(CDC* dc, COLORREF ownColor, CRect rect)
{
    // With a style nothing is painted here, which leaves the background from FillBarBackground
    // visible.
    if (!IsStyleInUse()) CKTVisualManager2007::FillCaptionBar(dc, ownColor, rect);
}

// Paints a message bar's button in shades of the bar's own colour. Ordinary caption bars, and
// message bars without such a colour, go to the 2007 look. The result is a text colour, with
// kNoColor where this look names none.
COLORREF CKTVisualManager2010::FillCaptionBarButton(CDC* dc, CRect rect, BOOL flatMode, BOOL disabled, BOOL pressed,
                                                    BOOL highlighted, BOOL messageBar, BOOL messageButton)
{
    const COLORREF own = m_clrMessageBarOwn;
    if (!IsStyleInUse() || !messageBar || own == kNoColor)
        return CKTVisualManager2007::FillCaptionBarButton(dc, rect, flatMode, disabled, pressed, highlighted,
                                                          messageBar, messageButton);
    const BOOL closeButton = !messageButton;
    // A close button that is not highlighted stays bare, without fill or outline, even when
    // pressed.
    if (closeButton && !highlighted) return kNoColor;
    if (dc != nullptr) {
        if (pressed || highlighted) {
            // The rounded clip narrows the caller's clip and goes with the saved state.
            const int saved = dc->SaveDC();
            CRgn clip;
            clip.CreateRoundRectRgn(rect.left, rect.top, rect.right + 1, rect.bottom + 1, 3, 3);
            dc->SelectClipRgn(&clip, RGN_AND);
            // Pressed and highlighted together give a nearly flat 95 to 100 percent shade; either
            // one alone gives the brighter 105 to 170 percent gradient.
            const bool both = pressed && highlighted;
            CKTDrawManager(*dc).PaintLinearGradient(rect, CKTDrawManager::ScaleColorPercent(own, both ? 95 : 105),
                                                    CKTDrawManager::ScaleColorPercent(own, both ? 100 : 170), TRUE);
            dc->RestoreDC(saved);
        }
        // The outline follows RestoreDC so that the narrowed clip cannot cut it. A message button
        // in its normal state gets only this outline, in the same 80 percent shade as the bar's
        // frame.
        CPen pen(PS_SOLID, 1, CKTDrawManager::ScaleColorPercent(own, 80));
        CGdiObject* oldPen = dc->SelectObject(&pen);
        // The hollow brush keeps RoundRect from painting over the gradient just drawn.
        CGdiObject* oldBrush = dc->SelectStockObject(HOLLOW_BRUSH);
        dc->RoundRect(rect, CPoint(5, 5));
        // The old pen must be back in the context before the local pen is destroyed at the end of
        // this block, because GDI does not delete a pen that is still selected.
        dc->SelectObject(oldBrush);
        dc->SelectObject(oldPen);
    }
    // Only a highlighted close button gets here, and its text colour is 0, which is black. A
    // disabled message button takes the bar's text colour.
    if (closeButton) return 0;
    return disabled ? GetCaptionBarTextColor(messageBar) : kNoColor;
}

void CKTVisualManager2010::DrawCaptionBarButtonBorder(CDC* dc, CRect rect, BOOL messageBar, BOOL pressed, BOOL hot,
                                                      BOOL systemButton)
{
    // With a style no border is added, since FillCaptionBarButton already outlines a message bar's
    // buttons.
    if (!IsStyleInUse())
        CKTVisualManager2007::DrawCaptionBarButtonBorder(dc, rect, messageBar, pressed, hot, systemButton);
}

// ---- the Outlook bar's toolbar buttons ----

void CKTVisualManager2010::DrawButtonBorder(CDC* dc, const CKTLookButtonState& button, CRect& rect, int state)
{
    // The page button skin applies only to a toolbar of the Outlook bar's class and only when the
    // skin is loaded; other buttons keep the 2007 border.
    if (dc == nullptr || !IsStyleInUse() || !m_ctrlOutlookBtnPage.IsValid() ||
        !KTIsWindowOfClass(button.bar, "CKTOutlookBarToolBar")) {
        CKTVisualManager2007::DrawButtonBorder(dc, button, rect, state);
        return;
    }
    const BOOL checked = (button.style & CKTLookButtonState::kChecked) != 0;
    // Picks the skin image, with -1 for no border. In state 2 a checked button takes 3, a pressed
    // one 4 and a plain one 1, so checked wins over pressed. In other states only a checked button
    // is drawn, again with 3.
    int image = -1;
    if (state == 2)
        image = checked ? 3 : (button.style & CKTLookButtonState::kPressed) != 0 ? 4 : 1;
    else if (checked)
        image = 3;
    if (image < 0) return;
    CRect skin = rect;
    // Works on a copy, so the caller's rectangle stays as it was. The skin loses two pixels at the
    // top and two at the bottom: a button 24 high gets a skin 20 high.
    skin.DeflateRect(0, 2);
    m_ctrlOutlookBtnPage.Draw(dc, skin, static_cast<UINT>(image));
}

// ---- lists, trees and shell lists ----
// The themed list asks for the background of its selected item through
// GetShellItemTextColor and for its text through GetShellItemBackColor.

COLORREF CKTVisualManager2010::GetShellItemTextColor(CWnd* list)
{
    if (!IsStyleInUse()) return CKTVisualManager2007::GetShellItemTextColor(list);
    return L10HasFocus(list) ? m_clrRibbonComboBtnStartHighlighted : globalData.clrBarFace;
}

COLORREF CKTVisualManager2010::GetShellItemBackColor(CWnd* list)
{
    if (!IsStyleInUse()) return CKTVisualManager2007::GetShellItemBackColor(list);
    return L10HasFocus(list) ? m_clrToolBarTextHighlighted : globalData.clrBarText;
}

COLORREF CKTVisualManager2010::GetTreeItemBackgroundColor(CWnd* tree, BOOL selected, BOOL active, BOOL disabled)
{
    if (!IsStyleInUse()) return CKTVisualManager2007::GetTreeItemBackgroundColor(tree, selected, active, disabled);
    // An unselected item has the plain background whether or not the tree is active. With a style
    // the disabled flag plays no part, here or in the text colour below.
    if (!selected) return m_clrToolbarGradientLight;
    return active ? m_clrRibbonComboBtnStartHighlighted : globalData.clrBarFace;
}

COLORREF CKTVisualManager2010::GetTreeItemTextColor(CWnd* tree, BOOL selected, BOOL active, BOOL disabled)
{
    if (!IsStyleInUse()) return CKTVisualManager2007::GetTreeItemTextColor(tree, selected, active, disabled);
    // Must match GetTreeItemBackgroundColor: the highlighted text colour goes only with the
    // highlighted background, which needs both selected and active.
    return selected && active ? m_clrToolBarTextHighlighted : globalData.clrBarText;
}

COLORREF CKTVisualManager2010::GetItemBackgroundColor(void* item, BOOL selected)
{
    if (!IsStyleInUse()) return CKTVisualManager2007::GetItemBackgroundColor(item, selected);
    return selected ? m_clrRibbonComboBtnStartHighlighted : m_clrToolbarGradientLight;
}

// ---- grids ----

COLORREF CKTVisualManager2010::GetGridItemBorderColor(CWnd* grid, BOOL ownColors)
{
    if (IsStyleInUse() && L10GridLinesInBarColors(grid, ownColors)) return m_clrToolbarGradientDark;
    return CKTVisualManager2003::GetGridItemBorderColor(grid, ownColors);
}

COLORREF CKTVisualManager2010::GetGridLeftItemBorderColor(CWnd* grid, BOOL ownColors)
{
    if (IsStyleInUse() && L10GridLinesInBarColors(grid, ownColors)) return m_clrToolBarTextNormal;
    return CKTVisualManager2003::GetGridLeftItemBorderColor(grid, ownColors);
}

// A selected cell's text: the menu bar's text in a focused grid, the button
// text elsewhere.
COLORREF CKTVisualManager2010::GridSelectedTextColor(CWnd* grid)
{
    return L10HasFocus(grid) ? m_clrMenuBarTextNormal : globalData.clrBtnText;
}

COLORREF CKTVisualManager2010::FillGridItem(CDC* dc, CWnd* grid, CRect rect, BOOL selected, BOOL focusedItem,
                                            BOOL alternate)
{
    // The base look does the filling in each case; only the text colour it returns is replaced,
    // and only for a selected cell that is not the focused item.
    const COLORREF text = CKTVisualManager2007::FillGridItem(dc, grid, rect, selected, focusedItem, alternate);
    if (!IsStyleInUse() || !selected || focusedItem) return text;
    return GridSelectedTextColor(grid);
}

COLORREF CKTVisualManager2010::FillGridDataBarCell(CDC* dc, CWnd* grid, CRect rect, BOOL selected, BOOL hasValue)
{
    const COLORREF text = CKTVisualManager2007::FillGridDataBarCell(dc, grid, rect, selected, hasValue);
    if (!IsStyleInUse() || !selected) return text;
    return GridSelectedTextColor(grid);
}

COLORREF CKTVisualManager2010::GetGridSelectionColor(CWnd* grid)
{
    // Blue has no colour of its own here and falls through to the 2007 look, as does a grid
    // outside this mode.
    if (IsStyleInUse() && L10GridInHeaderMode(grid)) {
        if (m_Style == Office2010_Silver) return globalData.clrBarShadow;
        if (m_Style == Office2010_Black) return m_clrToolbarGradientDark;
    }
    return CKTVisualManager2007::GetGridSelectionColor(grid);
}

COLORREF CKTVisualManager2010::GetGridHeaderColors(CWnd* grid)
{
    // The reverse of GetGridSelectionColor's test: these colours apply outside the control mode,
    // and here it is Silver that falls through to the 2007 look.
    if (IsStyleInUse() && !L10GridInHeaderMode(grid)) {
        if (m_Style == Office2010_Blue) return m_clrHeaderNormalBorder;
        if (m_Style == Office2010_Black) return m_clrToolbarGradientDark;
    }
    return CKTVisualManager2007::GetGridHeaderColors(grid);
}

BOOL CKTVisualManager2010::GetGridDefaultColors(CKTGridColorData& colors, CWnd* grid)
{
    CKTVisualManager2007::GetGridDefaultColors(colors, grid);
    // The selection takes over the group selection's colours but keeps its own gradient angle. The
    // angle must be saved first, because the assignment overwrites the whole structure.
    const int angle = colors.selColors.gradientAngle;
    colors.selColors = colors.groupSelColors;
    colors.selColors.gradientAngle = angle;
    return TRUE;
}

// ---- planner captions ----

void CKTVisualManager2010::FillPlannerWeekDayCaption(CDC* dc, CWnd* view, CRect rect)
{
    if (dc == nullptr || !IsStyleInUse()) {
        CKTVisualManager2007::FillPlannerWeekDayCaption(dc, view, rect);
        return;
    }
    const int type = KTPlannerViewTypeOf(view);
    // The month view takes the non-client colour, and each other view the half-hour line colour.
    // The fill comes first because the strip below is drawn over it.
    dc->FillSolidRect(rect,
                      type == CKTPlannerManagerCtrl::kMonth ? m_clrPlannerNcArea : GetPlannerHalfHourLineColor(view));
    if (!L10IsDayKind(type)) return;
    const auto* planner = dynamic_cast<const CKTPlannerManagerCtrl*>(view);
    const CKTPlannerView* current = planner != nullptr ? planner->GetCurrentView() : nullptr;
    // Only the caption that starts at the current view's left edge gets the strip, so it appears
    // once per row and not at each day.
    if (current == nullptr || current->GetViewRect().left != rect.left) return;
    // The multi-day view keeps its top pixel row free. For a caption from 20 to 40 the one pixel
    // wide strip then starts at 21 and is 19 high.
    const int top = rect.top + (type == CKTPlannerManagerCtrl::kMulti ? 1 : 0);
    dc->FillSolidRect(rect.left, top, 1, rect.bottom - top, GetPlannerWorkingColor(view, FALSE, TRUE));
}

COLORREF CKTVisualManager2010::FillPlannerCaption(CDC* dc, CWnd* view, CRect rect, BOOL today, BOOL selected,
                                                  BOOL noBorder, BOOL vertical)
{
    if (dc == nullptr || !IsStyleInUse())
        return CKTVisualManager2007::FillPlannerCaption(dc, view, rect, today, selected, noBorder, vertical);
    const int type = KTPlannerViewTypeOf(view);
    const bool month = type == CKTPlannerManagerCtrl::kMonth, dayKind = L10IsDayKind(type);
    // Nothing is filled in this case; only the text colour is returned.
    if (month && m_nPlannerViewFlag) return m_clrPlannerNcText;
    if (!today) {
        // An ordinary day leaves one pixel unpainted, so what lies beneath shows as a dividing
        // line: the left column in day views, with the top row too in the multi-day view, and the
        // bottom row in the month view.
        if (dayKind) {
            rect.left++;
            if (type == CKTPlannerManagerCtrl::kMulti) rect.top++;
        } else if (month) {
            rect.bottom--;
        }
        dc->FillSolidRect(rect, GetPlannerWorkingColor(view, FALSE, TRUE));
        return 0;
    }
    PaintPlannerTodayHalves(dc, rect, vertical != FALSE, m_clrPlannerTodayCaption1Start,
                            m_clrPlannerTodayCaption1Finish, m_clrPlannerTodayCaption2Start,
                            m_clrPlannerTodayCaption2Finish);
    // The default colour stands for no border, so either condition leaves today's caption with its
    // two gradient halves only.
    if (m_clrPlannerTodayBorder == kDefaultColor || noBorder) return 0;
    // Outside the day views the border moves out one pixel on each side, over the neighbouring
    // edges: a caption from 100 to 200 gets a border from 99 to 201.
    if (!dayKind) rect.InflateRect(1, 0);
    dc->Draw3dRect(rect, m_clrPlannerTodayBorder, m_clrPlannerTodayBorder);
    return 0;
}

// ---- the calendar, tiles, tab controls and dialogs ----

void CKTVisualManager2010::GetCalendarColors(CWnd* calendar, CKTCalendarColors& colors)
{
    // The base look fills the whole set first; the selected text colour must be replaced
    // afterwards or it would be overwritten.
    CKTVisualManager2007::GetCalendarColors(calendar, colors);
    if (IsStyleInUse()) colors.clrSelectedText = m_clrMenuBarTextHighlighted;
}

void CKTVisualManager2010::GetTilesColors(CKTTilesColors& colors)
{
    CKTVisualManager2007::GetTilesColors(colors);
    if (!IsStyleInUse()) return;
    // Black changes both the tile face and the background, while the other styles change only the
    // background and keep the 2007 tile face.
    if (m_Style == Office2010_Black) {
        colors.m_brTileFace.SetColor(L10Opaque(m_clrToolbarGradientLight));
        colors.m_brBackground.SetColor(L10Opaque(m_clrToolbarGradientDark));
    } else {
        colors.m_brBackground.SetColor(L10Opaque(m_clrToolbarGradientLight));
    }
}

// The tab control's background is its border colour.
COLORREF CKTVisualManager2010::GetTabCtrlBorderColor(CWnd* tabCtrl)
{
    if (IsStyleInUse() && m_Style == Office2010_Black) return globalData.clrBarFace;
    return CKTVisualManager2007::GetTabCtrlBorderColor(tabCtrl);
}

COLORREF CKTVisualManager2010::GetTabCtrlTextColor(CWnd* tabCtrl, BOOL selected, BOOL buttonStyle)
{
    if (!IsStyleInUse()) return CKTVisualManager2007::GetTabCtrlTextColor(tabCtrl, selected, buttonStyle);
    // With a style a tab's text colour depends on the style alone; the selected and button flags
    // matter only to the 2007 look.
    return m_Style == Office2010_Silver ? globalData.clrBarHilite : m_clrToolbarGradientLight;
}

// The base look's dark bar brush, which this look leaves unmade (so a
// message box's button area keeps its parent's background), with the bar
// shadow as the text colour.
HBRUSH CKTVisualManager2010::GetDialogControlColors(CWnd* dialog, COLORREF& text)
{
    if (!IsStyleInUse()) return CKTVisualManager2007::GetDialogControlColors(dialog, text);
    text = globalData.clrBarShadow;
    return static_cast<HBRUSH>(m_brBarBkgndDark.GetSafeHandle());
}

// ---- the backstage's push buttons ----

void CKTVisualManager2010::DrawButtonBackground(CDC* dc, CRect rect, CWnd* button, COLORREF& text)
{
    const auto* own = dynamic_cast<const CKTButton*>(button);
    // The backstage skin needs a CKTButton in backstage mode and a loaded skin. The null test on
    // the cast must come before the mode is read.
    if (dc == nullptr || !IsStyleInUse() || own == nullptr || !own->m_bBackstageMode ||
        !m_ctrlBackstagePushButton.IsValid()) {
        CKTVisualManager2007::DrawButtonBackground(dc, rect, button, text);
        return;
    }
    const HWND handle = button->GetSafeHwnd();
    const BOOL disabled = handle != nullptr && !::IsWindowEnabled(handle);
    const BOOL focused = handle != nullptr && ::GetFocus() == handle;
    const BOOL hot = own->IsHighlighted();
    // A button that is pushed but no longer highlighted is not drawn as pressed.
    const BOOL pressed = own->IsPushed() && hot;
    const int image = PushButtonImage(disabled, own->IsChecked(), own->IsDefaultButton(), hot, focused, pressed);
    // The parent's background goes down before the skin; in the reverse order it would cover the
    // button. It needs a window handle, so a button without one gets the skin alone.
    if (handle != nullptr) globalData.DrawParentBackground(handle, dc, &rect);
    m_ctrlBackstagePushButton.Draw(dc, rect, static_cast<UINT>(image));
    // Disabled wins over highlighted and focused. In the normal state the caller's text colour is
    // left unchanged, so it must be set before the call.
    if (disabled)
        text = m_clrToolBarTextDisabled;
    else if (hot || focused)
        text = m_clrToolBarTextHighlighted;
}
