// The skinned look's HEADER, POPUP, SLIDER and CALCULATOR sections: header
// control colours, the popup window's gradient, slider thumbs and the
// calculator's key skin and texts; then the header, list, tree and item
// colours, the MDI client area and the tooltip parameters the look answers.
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/ribbon/description/KTTagManager.h"
#include "toolkit/themes/KTVisualManager2007.h"
#include "platform/afxgdi/Dc.h"
#include "platform/afxgdi/GdiObject.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/controls/KTHeaderCtrl.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/controls/KTCalendarColors.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/gauges/KTGaugeColorRecord.h"
#include "toolkit/gauges/KTCircularGaugeColors.h"
#include "toolkit/gauges/KTLinearGaugeColors.h"
#include "toolkit/diagrams/KTTilesColors.h"
#include "toolkit/controls/KTBreadcrumb.h"
#include "toolkit/visual/KTSwitchColors.h"
#include "toolkit/core/KTColor.h"

// Loads header, popup, slider and calculator colours and skins from a style's tagged text, then
// answers the controls' drawing and colour questions from those members and the shared globalData
// colours. The read methods return FALSE on empty text and leave the members alone, so a
// Set...Defaults method has to run before its matching read, which then overrides it. The
// answering methods depend on CanDrawSkins; without it they pass the call to a parent look or
// return a fallback such as kNoColor or FALSE. Most of the colour-set methods let the parent fill
// the record first and then replace chosen fields.
BOOL CKTVisualManager2007::ReadHeaderSection(const CString& text)
{
    if (text.IsEmpty()) return FALSE;
    CKTTagManager tags(text);
    // The table binds tag names to references, so reading a tag writes straight into the member.
    // The const covers the table entries, not the colours they refer to.
    const struct {
        LPCSTR tag;
        COLORREF& target;
    } kColors[] = {{"NormalStart", m_clrHeaderNormalStart},
                   {"NormalFinish", m_clrHeaderNormalFinish},
                   {"NormalBorder", m_clrHeaderNormalBorder},
                   {"TextNormal", m_clrHeaderTextNormal},
                   {"HighlightedStart", m_clrHeaderHighlightedStart},
                   {"HighlightedFinish", m_clrHeaderHighlightedFinish},
                   {"HighlightedBorder", m_clrHeaderHighlightedBorder},
                   {"TextHighlighted", m_clrHeaderTextHighlighted},
                   {"PressedStart", m_clrHeaderPressedStart},
                   {"PressedFinish", m_clrHeaderPressedFinish},
                   {"PressedBorder", m_clrHeaderPressedBorder},
                   {"TextPressed", m_clrHeaderTextPressed}};
    // The result of ReadColor is ignored, so a section counts as read as soon as its text is not
    // empty, whichever tags it holds.
    for (const auto& color : kColors) tags.ReadColor(color.tag, color.target);
    return TRUE;
}

// Copies the bar's gradient as it stands now, so the bar colours must be final before this runs.
// With an empty popup section these copies remain in use.
void CKTVisualManager2007::SetPopupDefaults()
{
    m_clrPopupGradientLight = m_clrBarGradientLight;
    m_clrPopupGradientDark = m_clrBarGradientDark;
}

BOOL CKTVisualManager2007::ReadPopupSection(const CString& text)
{
    if (text.IsEmpty()) return FALSE;
    CKTTagManager tags(text);
    tags.ReadColor("GradientFillLight", m_clrPopupGradientLight);
    tags.ReadColor("GradientFillDark", m_clrPopupGradientDark);
    return TRUE;
}

BOOL CKTVisualManager2007::ReadSliderSection(const CString& text)
{
    if (text.IsEmpty()) return FALSE;
    CKTTagManager tags(text);
    // The order fixes which skin lands at which index of m_ctrlSliderThumb, so drawing code that
    // picks a thumb by index depends on it. Index 2, for example, reads the tag THUMB_T and builds
    // its resource name from SLIDER_THUMB_T.
    static constexpr LPCSTR kThumbs[6] = {"B", "H", "T", "R", "V", "L"};
    for (int index = 0; index < 6; ++index) {
        const CString tag = CString("THUMB_") + kThumbs[index];
        tags.ReadControlRenderer(tag, m_ctrlSliderThumb[index], MakeStyleResourceName("SLIDER_" + tag));
    }
    return TRUE;
}

// The calculator's key texts start from the ribbon panel text, when the
// style gave one.
// After SLIDER: the calculator's key texts and the pane caption buttons'
// resting face and frame.
void CKTVisualManager2007::SetCalculatorDefaults()
{
    // The caption button colours are set ahead of the early return below, so they are filled in
    // even when the style gave no ribbon panel text.
    m_clrCaptionButtonFace = globalData.clrInactiveCaption;
    m_clrCaptionButtonFrame = m_clrToolbarBottomLine;
    // Both marker values mean there is no usable colour to copy; the three key texts then keep
    // what they held before.
    if (m_clrRibbonPanelText == kNoColor || m_clrRibbonPanelText == kDefaultColor) return;
    m_clrCalculatorTextNumber = m_clrCalculatorTextExtended = m_clrCalculatorTextUser = m_clrRibbonPanelText;
}

// Reads the key skin, then the three text colours as a cascade from number to extended to user
// keys, each colour found also becoming the default of those after it.
BOOL CKTVisualManager2007::ReadCalculatorSection(const CString& text)
{
    if (text.IsEmpty()) return FALSE;
    CKTTagManager tags(text);
    tags.ReadControlRenderer("BUTTON", m_ctrlCalculatorBtn, MakeStyleResourceName("CALC_BTN"));
    // The order of the three reads matters, because a later, more specific tag must overwrite what
    // an earlier one spread. A style with only TextNumber colours all three; one with TextNumber
    // and TextUser leaves the extended keys in the number colour. Reading TextUser first would let
    // the other two wipe it out.
    if (tags.ReadColor("TextNumber", m_clrCalculatorTextNumber))
        m_clrCalculatorTextExtended = m_clrCalculatorTextUser = m_clrCalculatorTextNumber;
    if (tags.ReadColor("TextExtended", m_clrCalculatorTextExtended))
        m_clrCalculatorTextUser = m_clrCalculatorTextExtended;
    tags.ReadColor("TextUser", m_clrCalculatorTextUser);
    return TRUE;
}

// ---- standard-control colours ----
// Header items in the style's
// header gradients, list-box and combo-box items in the small ribbon
// button's skin, the list, tree, shell-list and item selection colours
// borrowed from the ribbon's combo button, the MDI client area and the
// style's tooltip parameters.
namespace {

constexpr int kSkinListBoxExtraHeight = 4;  // 96-DPI pixels

// No header, or a toolkit header drawn in the look's style.
bool IsSkinStyledHeader(CWnd* header)
{
    // No header object counts as styled, so a caller without a window still gets the skinned
    // colours.
    if (header == nullptr) return true;
    // The cast yields null for a header of another class, which sends such headers to the parent
    // look.
    const auto* own = dynamic_cast<const CKTHeaderCtrl*>(header);
    return own != nullptr && own->IsVisualManagerStyle();
}

// The handle is tested for null because GetFocus returns null when no window of the calling thread
// has the focus; without the test, a window not yet created would then compare as focused.
bool SkinListHasFocus(CWnd* window) { return window != nullptr && window->GetSafeHwnd() != nullptr && window->GetSafeHwnd() == ::GetFocus(); }

// A one-pixel line from one point to the other, the end point left out.
void SkinHeaderLine(CDC* dc, CPoint from, CPoint to)
{
    dc->MoveTo(from);
    dc->LineTo(to);
}

}  // namespace

// Uses the same conditions on skins and header as DrawHeaderItem, so the text colour and the
// background come from the same look.
COLORREF CKTVisualManager2007::GetHeaderItemTextColor(CWnd* header, BOOL pressed, BOOL hot)
{
    if (!CanDrawSkins() || !IsSkinStyledHeader(header))
        return CKTVisualManager2003::GetHeaderItemTextColor(header, pressed, hot);
    // Pressed wins over hot, in the same order as DrawHeaderItem picks its gradient.
    return pressed ? m_clrHeaderTextPressed : hot ? m_clrHeaderTextHighlighted : m_clrHeaderTextNormal;
}

// Fills the item with the gradient of its state and draws the border over it. A normal item gets
// only a right and a bottom line, so neighbouring items share their separators; a pressed or hot
// one gets a left line too. The top edge has no line in either case.
void CKTVisualManager2007::DrawHeaderItem(CWnd* header, CDC* dc, CRect& rect, BOOL pressed, BOOL hot,
                                          BOOL buttonColors)
{
    if (dc == nullptr || !CanDrawSkins() || !IsSkinStyledHeader(header)) {
        CKTVisualManager2003::DrawHeaderItem(header, dc, rect, pressed, hot, buttonColors);
        return;
    }
    COLORREF start = m_clrHeaderNormalStart, finish = m_clrHeaderNormalFinish, border = m_clrHeaderNormalBorder;
    if (pressed) {
        start = m_clrHeaderPressedStart, finish = m_clrHeaderPressedFinish, border = m_clrHeaderPressedBorder;
    } else if (hot) {
        start = m_clrHeaderHighlightedStart, finish = m_clrHeaderHighlightedFinish, border = m_clrHeaderHighlightedBorder;
    }
    CKTDrawManager(*dc).PaintLinearGradient(rect, finish, start, TRUE);
    // The pen is a local object, so the old pen has to be selected back before this one is
    // destroyed at the end of the method.
    CPen pen(PS_SOLID, 1, border);
    CPen* old = dc->SelectObject(&pen);
    // A rectangle's right and bottom lie just outside it, so the last pixels are one less. For an
    // item from 0,0 to 100,20 the lines run along column 99 and row 19.
    const LONG right = rect.right - 1, bottom = rect.bottom - 1;
    SkinHeaderLine(dc, CPoint(right, rect.top), CPoint(right, bottom));
    // Each line starts on the end point the line before left out, which closes the corners. With
    // the item 0,0 to 100,20, the right line stops above 99,19, the bottom line starts there and
    // stops before 0,19, and the left line starts there and runs to row -1 so that row 0 is still
    // painted.
    if (pressed || hot) {
        SkinHeaderLine(dc, CPoint(right, bottom), CPoint(rect.left, bottom));
        SkinHeaderLine(dc, CPoint(rect.left, bottom), CPoint(rect.left, rect.top - 1));
    } else {
        // With no left line to fill the corner, the bottom line aims one pixel beyond the left
        // edge so that the first column is covered.
        SkinHeaderLine(dc, CPoint(right, bottom), CPoint(rect.left - 1, bottom));
    }
    dc->SelectObject(old);
}

// The extra height is scaled for the list box's window; without a list box a null handle is passed
// on instead.
int CKTVisualManager2007::GetListBoxItemExtraHeight(CWnd* listBox)
{
    if (!CanDrawSkins()) return CKTVisualManager2003::GetListBoxItemExtraHeight(listBox);
    return globalUtils.ScaleIntForWindow(kSkinListBoxExtraHeight, listBox != nullptr ? listBox->GetSafeHwnd() : nullptr);
}

void CKTVisualManager2007::FillItemHighlight(CDC* dc, const CRect& rect, BOOL selected)
{
    CKTDrawManager draw(*dc);
    if (selected) draw.PaintFrameRect(rect, m_clrRibbonComboBtnStartHighlighted, m_clrComboBtnBorderPressed);
    else draw.PaintFrameRect(rect, m_clrRibbonComboBtnFinishHighlighted, m_clrRibbonComboBtnStartHighlighted);
}

COLORREF CKTVisualManager2007::DrawListBoxItem(CDC* dc, CWnd* listBox, CRect rect, BOOL itemEnabled,
                                               BOOL highlighted, BOOL selected)
{
    // The skin is borrowed from the ribbon's small button, so a change to that skin also changes
    // list-box and combo-box items.
    CKTControlRenderer& skin = m_ctrlRibbonBtnNormal[0];
    if (dc == nullptr || !CanDrawSkins() || !skin.IsValid())
        return CKTVisualManager2003::DrawListBoxItem(dc, listBox, rect, itemEnabled, highlighted, selected);
    // Leaves a one-pixel gap above and below, so an item 20 pixels high is drawn 18 high. The
    // rectangle is a copy, and the caller's stays as it was.
    rect.DeflateRect(0, 1);
    // The disabled face needs a list box; with a null one, a disabled item is drawn like an
    // enabled one.
    if (listBox != nullptr && !itemEnabled) {
        CKTDrawManager(*dc).PaintFrameRect(rect, m_clrRibbonComboBtnStartDisabled, m_clrRibbonComboBtnBorderDisabled);
        return m_clrToolBarTextDisabled;
    }
    const CRect& corners = skin.GetParams().m_rectCorners;
    // The skin's top and bottom corners must fit without overlapping. With corners of 3 and 3, a
    // height of 5 falls back to the flat fill and 6 takes the skin.
    if (rect.Height() < corners.top + corners.bottom) {
        FillItemHighlight(dc, rect, selected);
    } else {
        // Selected and highlighted together give image 1, selected alone gives 2, and the rest
        // gives 0.
        skin.Draw(dc, rect, selected && highlighted ? 1 : selected ? 2 : 0);
    }
    return m_clrToolBarTextHighlighted;
}

COLORREF CKTVisualManager2007::DrawComboBoxItem(CDC* dc, CWnd* combo, int index, CRect rect, BOOL highlighted,
                                                BOOL selected)
{
    CKTControlRenderer& skin = m_ctrlRibbonBtnNormal[0];
    if (dc == nullptr || !CanDrawSkins() || !skin.IsValid())
        return CKTVisualManager2003::DrawComboBoxItem(dc, combo, index, rect, highlighted, selected);
    // An item in neither state gets the plain window background and window text, unlike in
    // DrawListBoxItem, where it is still drawn with the skin's image 0.
    if (!highlighted && !selected) {
        ::FillRect(dc->GetSafeHdc(), &rect, static_cast<HBRUSH>(globalData.brWindow.GetSafeHandle()));
        return globalData.clrWindowText;
    }
    // The test here is against the skin's full image height, not just its corners as in the list
    // box. With an image 22 pixels high, an item of 20 gets the flat fill.
    if (rect.Height() >= skin.GetParams().m_rectImage.Height()) {
        skin.Draw(dc, rect, selected && highlighted ? 1 : selected ? 2 : 0);
    } else {
        FillItemHighlight(dc, rect, selected);
    }
    return m_clrToolBarTextHighlighted;
}

// Hands out a reference to the look's own brush, so the caller must not delete it or keep it
// beyond the look's life. A style without a list brush falls back to the parent's.
CBrush& CKTVisualManager2007::GetListBackgroundBrush(CWnd* list)
{
    if (!CanDrawSkins() || m_brListBackground.GetSafeHandle() == nullptr)
        return CKTVisualManager2003::GetListBackgroundBrush(list);
    return m_brListBackground;
}

COLORREF CKTVisualManager2007::GetListTextColor(CWnd* list)
{
    if (!CanDrawSkins()) return CKTVisualManager2003::GetListTextColor(list);
    return globalData.clrBarText;
}

// A list without the focus, a null one included, shows its item in the bar's shadow colour rather
// than the highlight.
COLORREF CKTVisualManager2007::GetShellItemBackColor(CWnd* list)
{
    if (!CanDrawSkins()) return kNoColor;
    return SkinListHasFocus(list) ? m_clrRibbonComboBtnStartHighlighted : globalData.clrBarShadow;
}

// Makes the same focus test as GetShellItemBackColor, which keeps the highlighted text on the
// highlighted background.
COLORREF CKTVisualManager2007::GetShellItemTextColor(CWnd* list)
{
    if (!CanDrawSkins()) return kNoColor;
    return SkinListHasFocus(list) ? m_clrToolBarTextHighlighted : globalData.clrBarText;
}

// Three outcomes: unselected items take the light bar colour, selected ones the highlight while
// active and the shadow colour otherwise.
COLORREF CKTVisualManager2007::GetTreeItemBackgroundColor(CWnd*, BOOL selected, BOOL active, BOOL)
{
    if (!CanDrawSkins()) return kNoColor;
    if (!selected) return globalData.clrBarLight;
    return active ? m_clrRibbonComboBtnStartHighlighted : globalData.clrBarShadow;
}

// Only a selected and active item gets the highlighted text, matching the one case where
// GetTreeItemBackgroundColor returns the highlight.
COLORREF CKTVisualManager2007::GetTreeItemTextColor(CWnd*, BOOL selected, BOOL active, BOOL)
{
    if (!CanDrawSkins()) return kNoColor;
    return selected && active ? m_clrToolBarTextHighlighted : globalData.clrBarText;
}

// The fallback goes to CKTVisualManagerXP directly, not by way of CKTVisualManager2003 as in the
// methods above.
COLORREF CKTVisualManager2007::GetItemBackgroundColor(void* item, BOOL selected)
{
    if (!CanDrawSkins()) return CKTVisualManagerXP::GetItemBackgroundColor(item, selected);
    return selected ? m_clrRibbonComboBtnStartHighlighted : globalData.clrBarLight;
}

COLORREF CKTVisualManager2007::GetItemTextColor(void* item, BOOL selected)
{
    if (!CanDrawSkins()) return CKTVisualManagerXP::GetItemTextColor(item, selected);
    return selected ? m_clrToolBarTextHighlighted : globalData.clrBarText;
}

// Returns FALSE without painting when there is no device context, skin or brush, so the caller
// still has to fill the area itself.
BOOL CKTVisualManager2007::FillMDIClientArea(CDC* dc, CRect rect)
{
    if (dc == nullptr || !CanDrawSkins() || m_brMainClientArea.GetSafeHandle() == nullptr) return FALSE;
    ::FillRect(dc->GetSafeHdc(), &rect, static_cast<HBRUSH>(m_brMainClientArea.GetSafeHandle()));
    return TRUE;
}

// Answers from the stored colour while FillMDIClientArea paints with the stored brush, so the two
// have to be set together to agree.
COLORREF CKTVisualManager2007::GetMDIClientBackColor()
{
    if (CanDrawSkins() && m_clrMainClientArea != kNoColor) return m_clrMainClientArea;
    return globalData.clrBarFace;
}

BOOL CKTVisualManager2007::GetTooltipParams(CKTToolTipParams& params, UINT type)
{
    // The flag tells whether the style brought its own parameters; without it the stored ones are
    // not used.
    if (!CanDrawSkins() || !m_bToolTipParams) return CKTVisualManager2003::GetTooltipParams(params, type);
    // The whole record is replaced, so nothing the caller had put in params survives, and type
    // plays no part.
    params = m_ToolTipParams;
    return TRUE;
}

// ---- colour sets of the calendar, gauges and switch ----

namespace {

CKTColor SkinSetColor(COLORREF color) { return CKTColor::FromColorRef(color); }

// Gradient kind handed to the pointer fill of both the circular and the linear gauge.
constexpr int kSkinGaugeGradient = 3;

// A window drawn in the look's style (the toolkit windows' flag).
bool IsSkinStyledWindow(CWnd* window)
{
    // A null window gives false here, the reverse of IsSkinStyledHeader.
    const auto* own = dynamic_cast<const CKTWnd*>(window);
    return own != nullptr && own->IsVisualManagerStyle();
}

}  // namespace

void CKTVisualManager2007::GetCalendarColors(CWnd* calendar, CKTCalendarColors& colors)
{
    // The parent fills the record first; fields not replaced below keep its colours.
    CKTVisualManager2003::GetCalendarColors(calendar, colors);
    if (!CanDrawSkins()) return;
    colors.clrCaption = m_clrCaptionBarGradientDark;
    colors.clrCaptionText = m_clrCaptionBarText;
    colors.clrSelected = m_clrHighlightGradientDark;
    colors.clrSelectedText = m_clrOutlookPageTextHighlighted;
    const bool lookStyle = IsSkinStyledWindow(calendar);
    if (lookStyle) {
        LOGBRUSH back{};
        // If the brush cannot be queried, the background keeps the parent's colour.
        if (GetDialogBackgroundBrush(calendar).GetLogBrush(&back)) colors.clrBackground = back.lbColor;
        colors.clrSecondaryText = m_clrToolBarTextDisabled;
        colors.clrSeparator = m_clrToolbarBottomLine;
    }
    // Has to come last, since it replaces the caption and selected text colours set above. A
    // calendar with no window counts as enabled.
    if (calendar != nullptr && calendar->GetSafeHwnd() != nullptr && !calendar->IsWindowEnabled()) {
        colors.clrCaptionText = colors.clrSelectedText = globalData.clrGrayText;
        colors.clrText = lookStyle ? globalData.clrBarShadow : globalData.clrGrayText;
    }
}

// With skins, only the text and background are written and the parent is not called, so the
// record's other fields keep what the caller put there.
void CKTVisualManager2007::GetGaugeColors(CKTGaugeColorRecord& colors)
{
    if (!CanDrawSkins()) {
        CKTVisualManager2003::GetGaugeColors(colors);
        return;
    }
    colors.m_clrText = SkinSetColor(globalData.clrBarLight);
    colors.m_clrBackground = SkinSetColor(m_clrRibbonPanelText);
}

void CKTVisualManager2007::GetSwitchColors(CKTSwitchColors& colors)
{
    CKTVisualManager2003::GetSwitchColors(colors);
    if (!CanDrawSkins()) return;
    // A highlight style takes fixed colours that do not follow the loaded style, and it returns
    // before the gradients and label colours below are set.
    if (colors.highlightStyle != 0) {
        colors.outlineBrush.SetColor(SkinSetColor(RGB(151, 179, 203)));
        colors.backgroundBrush.SetColor(SkinSetColor(RGB(255, 255, 255)));
        colors.fillOnBrush.SetColor(SkinSetColor(RGB(66, 172, 255)));
        return;
    }
    const int kind = CKTBrush::kTopToBottom;  // the sets carry no vertical flag
    colors.fillOnBrush.SetColors(SkinSetColor(m_clrComboBtnGradientStartNormal),
                                 SkinSetColor(m_clrComboBtnGradientFinishNormal), kind);
    colors.labelOffBrush.SetColor(SkinSetColor(globalData.clrBarText));
    colors.labelOnBrush.SetColor(SkinSetColor(m_clrMenuTextHighlighted));
    colors.thumbFillBrush.SetColors(SkinSetColor(m_clrComboBtnGradientStartHighlighted),
                                    SkinSetColor(m_clrComboBtnGradientFinishHighlighted), kind);
}

// The gauges' pointer in the combo-button gradient, their tick marks and
// labels in the caption-bar text colour.
void CKTVisualManager2007::GetCircularGaugeColors(CKTCircularGaugeColors& colors)
{
    CKTVisualManager2003::GetCircularGaugeColors(colors);
    if (!CanDrawSkins()) return;
    colors.m_brTickMarkFill.SetColor(SkinSetColor(CKTDrawManager::LightenColor(m_clrCaptionBarText, 0.3, FALSE)), 1.0);
    // Copies the finished fill, so it must stay after the line that sets it.
    colors.m_brTickMarkOutline = colors.m_brTickMarkFill;
    colors.m_brPointerFill.SetColors(SkinSetColor(m_clrComboBtnGradientStartNormal),
                                     SkinSetColor(m_clrComboBtnGradientFinishNormal), kSkinGaugeGradient, 1.0);
}

// Unlike the circular set, this one also colours the text, in the caption-bar colour without
// lightening, and leaves the tick outline to the parent.
void CKTVisualManager2007::GetLinearGaugeColors(CKTLinearGaugeColors& colors)
{
    CKTVisualManager2003::GetLinearGaugeColors(colors);
    if (!CanDrawSkins()) return;
    colors.m_brTickMarkFill.SetColor(SkinSetColor(CKTDrawManager::LightenColor(m_clrCaptionBarText, 0.3, FALSE)), 1.0);
    colors.m_brText.SetColor(SkinSetColor(m_clrCaptionBarText), 1.0);
    colors.m_brPointerFill.SetColors(SkinSetColor(m_clrComboBtnGradientStartNormal),
                                     SkinSetColor(m_clrComboBtnGradientFinishNormal), kSkinGaugeGradient, 1.0);
}

// Tiles in the header colours on the bar's light colour.
void CKTVisualManager2007::GetTilesColors(CKTTilesColors& colors)
{
    CKTVisualManager2003::GetTilesColors(colors);
    if (!CanDrawSkins()) return;
    colors.m_brBackground.SetColor(SkinSetColor(globalData.clrBarLight));
    colors.m_brTileFace.SetColors(SkinSetColor(m_clrHeaderNormalStart), SkinSetColor(m_clrHeaderNormalFinish),
                                  CKTBrush::kTopToBottom);
    colors.m_clrText = SkinSetColor(m_clrRibbonBtnTextNormal);
    colors.m_clrBorder = SkinSetColor(m_clrHeaderNormalBorder);
    // Built from the field just set, so the border brush and border colour cannot differ.
    colors.m_brBorder.SetColor(colors.m_clrBorder);
    colors.m_clrFocusInner = colors.m_clrFocusOuter = SkinSetColor(m_clrHeaderHighlightedBorder);
    colors.m_brHighlight.SetColors(SkinSetColor(m_clrHeaderHighlightedStart), SkinSetColor(m_clrHeaderHighlightedFinish),
                                   CKTBrush::kTopToBottom);
    colors.m_clrLink = SkinSetColor(globalData.clrBarText);
}

// Disabled wins over the other states, and a highlighted button gives 0 whether or not it is
// pressed. The pressed state reaches only the parent look.
int CKTVisualManager2007::GetExplorerNavButtonState(BOOL highlighted, BOOL pressed, BOOL disabled)
{
    if (!CanDrawSkins()) return CKTVisualManager2003::GetExplorerNavButtonState(highlighted, pressed, disabled);
    if (disabled) return 1;
    return highlighted ? 0 : 5;
}

// The progress skin ends where the progress does; its start lies left of the
// control by what is still to come.
void CKTVisualManager2007::DrawBreadcrumbProgress(CDC* dc, CWnd* breadcrumb, CRect clip, CRect rect)
{
    const auto* crumb = dynamic_cast<const CKTBreadcrumb*>(breadcrumb);
    if (!CanDrawSkins() || dc == nullptr || crumb == nullptr || !crumb->IsVisualManagerStyle()) {
        CKTVisualManager2003::DrawBreadcrumbProgress(dc, breadcrumb, clip, rect);
        return;
    }
    // Without this, an empty rectangle would be widened to the full control width below and drawn.
    if (rect.IsRectEmpty()) return;
    // Keeps the skin at full control width instead of squeezing it. With a clip 200 wide and
    // progress from 0 to 50, left becomes -150, and the last 50 pixels of the skin show inside the
    // control. No clip region is set here, so hiding the rest is left to the caller.
    rect.left = rect.right - clip.Width();
    m_ctrlRibbonProgressNormal.Draw(dc, rect, 0);
}
