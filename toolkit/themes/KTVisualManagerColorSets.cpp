// The base look's colour sets of other controls: docking-pane info colours,
// tab colours, calendar colours, and the brushes of gauges, switches and
// knobs; and what draws in them: the ribbon's check boxes in the switch
// colours and the planner's time bar.
#include "platform/afxgdi/Dc.h"
#include "platform/afxgdi/GdiObject.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/controls/KTCalendarColors.h"
#include "toolkit/visual/KTSwitchColors.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/diagrams/KTTilesColors.h"
#include "toolkit/gauges/KTCircularGaugeColors.h"
#include "toolkit/gauges/KTGaugeColorRecord.h"
#include "toolkit/gauges/KTGaugeLook.h"
#include "toolkit/gauges/KTKnobColors.h"
#include "toolkit/gauges/KTLinearGaugeColors.h"
#include "toolkit/themes/KTTabLookQueries.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/themes/KTLookDrawing.h"

namespace {

// Fills in the colour sets that other controls hand over, mostly from the system and bar colours
// in globalData, with separate choices for high contrast. Some sets keep what the caller has
// already chosen and replace only the marked defaults. The ribbon check box takes its colours from
// GetSwitchColors, so a change there also shows in the check boxes once their images are loaded
// anew. Those images and the planner's hatch brush are created at first use and kept in the look.
// The value here marks a colour left to the look.
constexpr COLORREF kDefault = 0xFF000000;
using ktlook::kNoColor;
// The bytes run blue, green, red: the background is RGB(252, 247, 182), a pale yellow, and the
// border a light grey of 220.
constexpr COLORREF kInfoBack = 0xB6F7FC, kInfoBorder = 0xDCDCDC;
constexpr COLORREF kTodayBorder = 0x0355BB;

// A colour the caller has set passes through unchanged; only the marker is replaced.
void FillDefault(COLORREF& value, COLORREF color)
{
    if (value == kDefault) value = color;
}

CKTColor ColorOf(COLORREF color) { return CKTColor::FromColorRef(color); }

}  // namespace

void CKTVisualManager::GetDockingPaneCaptionColors(CWnd*, COLORREF& back, COLORREF& text, COLORREF& border,
                                                   COLORREF& link)
{
    const bool highContrast = IsHighContrast();
    // The four references are input as well as output: the caller must set each to the default
    // marker or to a real colour before the call.
    FillDefault(back, highContrast ? ::GetSysColor(COLOR_INFOBK) : kInfoBack);
    FillDefault(border, highContrast ? globalData.clrBarShadow : kInfoBorder);
    FillDefault(text, highContrast ? ::GetSysColor(COLOR_INFOTEXT) : RGB(0, 0, 0));
    FillDefault(link, globalData.clrHotLight);
}

void CKTVisualManager::GetTabColors(CWnd* tabs, BOOL barColors, COLORREF& face, COLORREF& dark, COLORREF& text,
                                    COLORREF& highlight, COLORREF& darkShadow, COLORREF& light, CBrush*& faceBrush,
                                    CBrush*& darkShadowBrush)
{
    CKTTabLookQueries* q = CKTTabLookQueries::Of(tabs);
    // Only the active tab's colour counts. Without tab queries the window is treated as having no
    // colour of its own.
    const COLORREF own = q != nullptr ? q->GetTabBkColor(q->GetActiveTab()) : kNoColor;
    const bool coloured = own != kNoColor;
    face = coloured ? own : barColors ? globalData.clrBarFace : globalData.clrBtnFace;
    if (barColors) {
        dark = globalData.clrBarShadow;
        text = globalData.clrBarText;
        // On a coloured tab the light edge is replaced by the shadow colour.
        highlight = coloured ? globalData.clrBarShadow : globalData.clrBarHilite;
        darkShadow = globalData.clrBarDkShadow;
        light = globalData.clrBarLight;
        // The brush pointers refer to globalData's own brushes, so the caller must not delete
        // them. The face brush does not follow a tab's own colour; only the face colour does.
        faceBrush = &globalData.brBarFace;
    } else {
        dark = globalData.clrBtnShadow;
        text = globalData.clrBtnText;
        highlight = coloured ? globalData.clrBtnShadow : globalData.clrBtnHilite;
        darkShadow = globalData.clrBtnDkShadow;
        light = globalData.clrBtnLight;
        faceBrush = &globalData.brBtnFace;
    }
    darkShadowBrush = &globalData.brBtnDkShadow;
}

void CKTVisualManager::GetCalendarColors(CWnd* calendar, CKTCalendarColors& colors)
{
    colors.clrBackground = globalData.clrBtnFace;
    colors.clrText = globalData.clrBtnText;
    colors.clrTodayBorder = kTodayBorder;
    // Outside high contrast an enabled calendar keeps the selection colours already in the record.
    if (IsHighContrast()) {
        colors.clrSelected = globalData.clrBtnText;
        colors.clrSelectedText = globalData.clrBtnFace;
    }
    // The handle is checked first, because IsWindowEnabled needs a real window; a calendar not yet
    // created counts as enabled.
    const bool disabled = calendar != nullptr && calendar->GetSafeHwnd() != nullptr && !calendar->IsWindowEnabled();
    // This comes last so that the disabled colours also replace those set for high contrast.
    if (disabled) {
        colors.clrText = colors.clrSelectedText = colors.clrCaptionText = globalData.clrGrayText;
        colors.clrSelected = globalData.clrBtnLight;
    }
}

void CKTVisualManager::GetGaugeColors(CKTGaugeColorRecord& colors) { KTGaugeLook::FillRecordBase(colors); }

void CKTVisualManager::GetCircularGaugeColors(CKTCircularGaugeColors& colors) { KTGaugeLook::FillCircularBase(colors); }

void CKTVisualManager::GetLinearGaugeColors(CKTLinearGaugeColors& colors) { KTGaugeLook::FillLinearBase(colors); }

// Fills one of two sets. The highlight style is built from just three colours, on, back and frame;
// the other style takes each part from the bar colours. Both set all nine brushes, so nothing from
// an earlier call is left in them.
void CKTVisualManager::GetSwitchColors(CKTSwitchColors& colors)
{
    const bool highContrast = IsHighContrast();
    colors.fromVisualManager = 1;
    if (colors.highlightStyle != 0) {
        CKTColor on = ColorOf(::GetSysColor(COLOR_HIGHLIGHT));
        if (on.IsLight()) on.MakeLighter(0.5);
        else on.MakeDarker(0.5);
        CKTColor back = ColorOf(highContrast ? globalData.clrWindow : globalData.clrBarHilite);
        CKTColor frame = ColorOf(highContrast ? globalData.clrWindowText : globalData.clrBarDkShadow);
        // The second test keeps these fixed colours off Windows 10. They replace all three base
        // colours, so this has to come before the brushes are set.
        if (globalData.bIsWindows8 && !globalData.bIsWindows10 && !highContrast) {
            frame = ColorOf(RGB(151, 179, 203));
            on = ColorOf(RGB(66, 172, 255));
            back = ColorOf(RGB(255, 255, 255));
        }
        colors.outlineBrush.SetColor(frame);
        colors.thumbOutlineBrush.SetColor(frame);
        colors.backgroundBrush.SetColor(back);
        colors.thumbFillBrush.SetColor(back);
        colors.fillOnBrush.SetColor(on);
        colors.fillOffBrush.SetColor(back);
        // Each label takes a colour that stands out from its side: the back colour on the "on"
        // fill, the frame colour on the "off" fill.
        colors.labelOnBrush.SetColor(back);
        colors.labelOffBrush.SetColor(frame);
        colors.focusBrush.SetColor(frame);
        return;
    }
    const COLORREF on = globalData.clrHilite, off = globalData.clrBarFace;
    colors.outlineBrush.SetColor(ColorOf(globalData.clrBarShadow));
    colors.thumbOutlineBrush.SetColor(ColorOf(globalData.clrBarDkShadow));
    colors.backgroundBrush.SetColor(ColorOf(off));
    colors.thumbFillBrush.SetColor(ColorOf(globalData.clrBarLight));
    colors.fillOnBrush.SetColor(ColorOf(on));
    colors.fillOffBrush.SetColor(ColorOf(off));
    // The label colours are worked out from the fills, so they follow when the system's highlight
    // or face colour changes.
    colors.labelOnBrush.SetColor(ColorOf(CKTDrawManager::ContrastGray(on, kNoColor, 0.0)));
    colors.labelOffBrush.SetColor(ColorOf(CKTDrawManager::ContrastGray(off, kNoColor, 0.0)));
    colors.focusBrush.SetColor(ColorOf(globalData.clrBarDkShadow));
}

void CKTVisualManager::GetKnobColors(CKTKnobColors& colors, int style)
{
    CKTColor pointer = ColorOf(globalData.clrBarText);
    // The text colour is pulled towards the middle, so that a black or white pointer becomes
    // softer.
    if (pointer.IsDark()) pointer.MakeLighter(0.3);
    else pointer.MakeDarker(0.3);
    colors.m_brPointer.SetColor(pointer);
    const CKTColor face = ColorOf(globalData.clrBarFace);
    CKTColor variant = face;
    // The second gradient colour is moved away from the face in the direction that has room:
    // darker on a light face, lighter on a dark one.
    if (face.IsLight()) variant.MakeDarker(0.2);
    else variant.MakeLighter(0.2);
    colors.m_brFace.SetColors(face, variant, style == 1 ? 3 : 5);
    const bool lightFace = face.IsLight() != FALSE;
    // Style 1 has a blue mark and other styles a red one, each in a brighter shade on a light
    // face; RGB(100, 149, 237) is the light-face blue.
    const COLORREF mark = style == 1 ? (lightFace ? 0xED9564 : 0xB48246) : (lightFace ? 0x5C5CCD : 0x00008B);
    colors.m_brMark.SetColor(ColorOf(mark));
}

void CKTVisualManager::DrawRibbonCheckBox(CDC* dc, CRect rect, BOOL checked, BOOL hot, BOOL enabled)
{
    if (dc == nullptr || rect.IsRectEmpty()) return;
    constexpr int kCheckedList = 2, kEmptyList = 3;  // slots among the look's image lists
    constexpr UINT kCheckedImage = 17325, kEmptyImage = 17326;
    constexpr COLORREF kBoxFill = RGB(255, 255, 255), kBoxFrame = RGB(0x33, 0x33, 0x33), kMark = RGB(0, 0, 0);
    // A reference to the slot, so the list created below stays in the look. Checked and empty
    // boxes have separate slots, next to the two that DrawBadge uses.
    CKTToolBarImages*& images = m_pImages[checked ? kCheckedList : kEmptyList];
    if (images == nullptr) {
        images = new CKTToolBarImages;
        images->SetImageSize(CSize(16, 16));
        // The colours are baked in at this first load. If loading fails the invalid list stays in
        // the slot, so later calls return at the check below without trying again.
        if (images->LoadById(checked ? kCheckedImage : kEmptyImage, KTGetResourceModule())) {
            CKTSwitchColors colors;
            GetSwitchColors(colors);
            images->ReplaceColor(kBoxFill, colors.backgroundBrush.GetColor().ToColorRef());
            images->ReplaceColor(kBoxFrame, colors.outlineBrush.GetColor().ToColorRef());
            images->ReplaceColor(kMark, colors.fillOnBrush.GetColor().ToColorRef());
            const double scale = globalUtils.ScaleIntForWindow(100, KTPaintingWindow()) / 100.0;
            if (scale > 1.0) images->ScaleBy(scale);
        }
    }
    if (!images->IsValid()) return;
    // Hot and disabled boxes use the same image made more transparent. Disabled wins over hot: 150
    // against 220, with 255 for the plain box.
    const BYTE alpha = !enabled ? 150 : hot ? 220 : 255;
    images->DrawInRect(dc->GetSafeHdc(), rect, 0, CKTToolBarImages::kStretch, CKTToolBarImages::kStretch, CRect(), alpha);
}

void CKTVisualManager::FillPlannerTimeBar(CWnd*, CDC* dc, CRect rect, BOOL working, int plannerKind, COLORREF own)
{
    if (dc == nullptr) return;
    // High contrast discards the caller's colour, and the later choices then treat it as not
    // given.
    if (IsHighContrast() || own == kNoColor) own = kNoColor;
    const COLORREF color = own != kNoColor ? own : m_clrPlannerBack;
    // These kinds are hatched in working and other hours alike; the rest get a solid fill.
    if (plannerKind == 0 || plannerKind == 1 || plannerKind == 4 || plannerKind == 5) {
        if (m_pPlannerHatch == nullptr) {
            // Set bits appear only in alternate rows, four to a row and shifted by one pixel
            // between them, which makes 16 of the 64 pixels.
            static constexpr WORD kRows[8] = {0xAA, 0x00, 0x55, 0x00, 0xAA, 0x00, 0x55, 0x00};
            CBitmap pattern;
            pattern.CreateBitmap(8, 8, 1, 1, kRows);
            m_pPlannerHatch = new CBrush;
            // A pattern brush keeps its own copy of the bitmap, so the local one may be destroyed
            // at the end of this block.
            m_pPlannerHatch->CreatePatternBrush(&pattern);
        }
        // In a monochrome pattern the clear bits take the text colour and the set bits the
        // background colour. So three quarters show the bar's colour and a quarter white or grey,
        // and one cached brush serves any colour.
        const COLORREF oldText = dc->SetTextColor(color);
        const COLORREF oldBack = dc->SetBkColor(working ? RGB(255, 255, 255) : RGB(128, 128, 128));
        ::FillRect(dc->GetSafeHdc(), &rect, static_cast<HBRUSH>(m_pPlannerHatch->GetSafeHandle()));
        dc->SetBkColor(oldBack);
        dc->SetTextColor(oldText);
        return;
    }
    // The caller's colour fills working hours only; other hours get the button face even when a
    // colour is given.
    if (working && own != kNoColor) dc->FillSolidRect(rect, own);
    else ::FillRect(dc->GetSafeHdc(), &rect,
                    static_cast<HBRUSH>((working ? globalData.brWindow : globalData.brBtnFace).GetSafeHandle()));
}

void CKTVisualManager::GetTilesColors(CKTTilesColors& colors)
{
    // In high contrast the tiles lie on the window colour, while their faces, borders and text
    // keep the bar colours.
    const COLORREF background = IsHighContrast() ? globalData.clrWindow : globalData.clrBarLight;
    colors.m_brBackground.SetColor(CKTColor::FromColorRef(background));
    colors.m_brBorder.SetColor(CKTColor::FromColorRef(globalData.clrBarShadow));
    colors.m_brTileFace.SetColor(CKTColor::FromColorRef(globalData.clrBarFace));
    colors.m_brHighlight.SetColor(CKTColor::FromColorRef(globalData.clrHilite));
    colors.m_clrText = CKTColor::FromColorRef(globalData.clrBarText);
    colors.m_clrLink = CKTColor::FromColorRef(GetHotLinkColor(nullptr));
}
