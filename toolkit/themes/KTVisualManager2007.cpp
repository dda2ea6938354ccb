// The skinned look: construction, the drawing gate, the context-category
// records and the reset of everything a style fills.
#include "toolkit/themes/KTVisualManager2007.h"

#include <iterator>

#include "platform/afxgdi/Dc.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/MenuGlyphs.h"

// Holds the lifetime side of the skinned look: it prepares the image lists, decides whether skins
// may be drawn, and returns the style's data to an unloaded state. Three collecting methods gather
// pointers to the member renderers, image lists and caches, and ResetStyleData walks them before
// it deletes the brushes and pens and resets colours and flags. The flag it clears,
// m_bStyleLoaded, is also what CanDrawSkins tests, so after a reset the look answers as the
// gradient look until a style is loaded again. The separator drawing at the end is separate from
// this and uses pens handed to it or kept as members.
IMPLEMENT_DYNCREATE(CKTVisualManager2007, CKTVisualManager2003)

namespace {

// Appends the address of each array element. The pointers refer to the caller's array and own
// nothing, so they are valid just as long as that array is.
template <typename T, size_t N>
void AddAll(std::vector<T*>& out, T (&items)[N])
{
    for (T& item : items) out.push_back(&item);
}

// Handles two-dimensional members by passing one row at a time to the overload above. A [2][2]
// array adds four pointers in the order [0][0], [0][1], [1][0], [1][1].
template <typename T, size_t N, size_t M>
void AddAll(std::vector<T*>& out, T (&items)[N][M])
{
    for (auto& row : items) AddAll(out, row);
}

// An object that was never created has no handle and is skipped, so this can run before any style
// was loaded and again after a reset. The wrapper itself stays and can be given a new brush or
// pen.
void DeleteIfMade(CGdiObject& object)
{
    if (object.GetSafeHandle() != nullptr) object.DeleteObject();
}

}  // namespace

// Switches automatic DPI scaling on for selected image lists while they are still empty, before a
// style fills them. The list is gathered in three steps: single members, the normal and small
// caption button pairs, and the image lists inside some renderers. The default argument also lets
// the dynamic creation macro construct the look without parameters.
CKTVisualManager2007::CKTVisualManager2007(BOOL secondary) : CKTVisualManager2003(secondary)
{
    // Lists whose images follow the window's DPI by themselves; the others
    // are scaled by the section readers where needed.
    std::vector<CKTToolBarImages*> scaled{&m_ToolBarTearImages,
                                          &m_StatusBarPaneBorderImages,
                                          &m_StatusBarSizeBoxImages,
                                          &m_PopupMenuResizeBarIconHVImages,
                                          &m_PopupMenuResizeBarIconHVTImages,
                                          &m_PopupMenuResizeBarIconVImages,
                                          &m_MenuItemCheckImages,
                                          &m_MenuItemRadioImages,
                                          &m_MenuItemPinImages,
                                          &m_RibbonPanelSeparatorImages,
                                          &m_RibbonBtnLaunchIcon,
                                          &m_RibbonBtnDefaultImage};
    // Inside the braces the arrays decay to pointers and lose their length, so both elements are
    // added by index. This relies on these members having exactly two entries.
    for (CKTToolBarImages* lists : {m_SysBtnCloseImages, m_SysBtnRestoreImages, m_SysBtnMaximizeImages,
                                    m_SysBtnMinimizeImages, m_SysBtnHelpImages}) {
        scaled.push_back(&lists[0]);
        scaled.push_back(&lists[1]);
    }
    std::vector<CKTControlRenderer*> renderers{&m_ctrlRibbonBtnCheck,       &m_ctrlRibbonBtnRadio,
                                               &m_ctrlTabDotEllipse,        &m_ctrlRibbonBtnMain,
                                               &m_ctrlRibbonSliderBtnMinus, &m_ctrlRibbonSliderBtnPlus,
                                               &m_ctrlRibbonSliderThumb};
    // The thumb skins for the single directions are an array, so they join through the helper and
    // get the same scaling as the plain thumb.
    AddAll(renderers, m_ctrlRibbonSliderThumbA);
    // The renderer gives its image list out read-only; switching the list's
    // own scaling on while it is empty changes nothing the renderer keeps.
    for (CKTControlRenderer* renderer : renderers)
        scaled.push_back(&const_cast<CKTToolBarImages&>(renderer->GetImages()));
    for (CKTToolBarImages* images : scaled) {
        // A list that already holds images is left as it is, because the switch is meant to be set
        // before loading.
        if (images->GetCount() == 0) images->SetAutoScale(TRUE);
    }
}

CKTVisualManager2007::~CKTVisualManager2007()
{
    // The colour style outlives the look, so a switch away and back keeps it.
    const int style = m_nColorStyle;
    // This resets the class-wide colour style to blue, so the value must be read before the call
    // and written back after it.
    FreeStyleResources();
    m_nColorStyle = style;
    CMenuGlyphs::BuildVariant(CMenuGlyphs::kBlack, kNoColor);
}

// The gate for skin drawing: all three conditions must hold, and they are checked anew on each
// call, so a change of colour depth or contrast scheme needs no reload of the style. Overrides
// that use it fall back to the base look on FALSE, as GetPlannerDrawFlags does.
BOOL CKTVisualManager2007::CanDrawSkins() const
{
    return !IsLowColor() && !IsHighContrast() && m_bStyleLoaded;
}

CKTVisualManager2007::ContextCategoryStyle& CKTVisualManager2007::GetContextCategoryStyle(int color)
{
    // The mapping keeps the index inside the array for any input: 3 gives record 2, while 0, -3
    // and 12 all give record 7. The caller receives a reference to the look's own record, so
    // changes made through it persist.
    const int index = color >= 1 && color <= 7 ? color - 1 : kContextCategoryCount - 1;
    return m_ctrlRibbonContextCategory[index];
}

// Stores both values unchecked and repaints nothing, so they must be set before the painting that
// depends on them.
void CKTVisualManager2007::SetPlannerViewState(int mode, int flag)
{
    m_nPlannerViewMode = mode;
    m_nPlannerViewFlag = flag;
}

DWORD CKTVisualManager2007::GetPlannerDrawFlags()
{
    constexpr DWORD kStyleDrawFlags = 0x6F1F;
    // The style's flags replace the base look's flags; the two sets are not combined.
    return CanDrawSkins() ? kStyleDrawFlags : CKTVisualManager2003::GetPlannerDrawFlags();
}

// ---- what the style fills ----

std::vector<CKTControlRenderer*> CKTVisualManager2007::AllRenderers()
{
    // The list is built anew on each call from pointers to members, so it must not outlive the
    // look. ResetStyleData cleans exactly what is listed here: a new skin member has to be added,
    // or its old image would survive a change of style.
    std::vector<CKTControlRenderer*> all{&m_ctrlMainBorder,
                                         &m_ctrlMDIChildBorder,
                                         &m_ctrlDialogBorder,
                                         &m_ctrlMainBorderCaption,
                                         &m_ctrlMainBorderAppCaption,
                                         &m_ctrlToolBarBtn,
                                         &m_ctrlMenuBarBtn,
                                         &m_ctrlPopupMenuBorder,
                                         &m_ctrlPopupMenuResizeBar,
                                         &m_ctrlStatusBarBack,
                                         &m_ctrlStatusBarBackExt,
                                         &m_ctrlMenuItemBack,
                                         &m_ctrlMenuItemShowAll,
                                         &m_ctrlMenuButtonBorder,
                                         &m_ctrlComboBoxBtn,
                                         &m_ctrlTabDotEllipse,
                                         &m_ctrlTabDotRectangle,
                                         &m_ctrlTaskScrollBtn,
                                         &m_ctrlOutlookBarBack,
                                         &m_ctrlOutlookBtnPage,
                                         &m_ctrlOutlookSplitter,
                                         &m_ctrlCalculatorBtn,
                                         &m_ctrlRibbonCategoryBack,
                                         &m_ctrlRibbonCategoryTab,
                                         &m_ctrlRibbonCategoryTabSep,
                                         &m_ctrlRibbonPanelBackTop,
                                         &m_ctrlRibbonPanelBackBottom,
                                         &m_ctrlRibbonBtnLaunch,
                                         &m_ctrlRibbonPanelQAT,
                                         &m_ctrlRibbonBtnGroupS,
                                         &m_ctrlRibbonBtnGroupF,
                                         &m_ctrlRibbonBtnGroupM,
                                         &m_ctrlRibbonBtnGroupL,
                                         &m_ctrlRibbonBtnDefault,
                                         &m_ctrlRibbonBtnDefaultIcon,
                                         &m_ctrlRibbonBtnDefaultQATIcon,
                                         &m_ctrlRibbonBtnDefaultQAT,
                                         &m_ctrlRibbonBtnCheck,
                                         &m_ctrlRibbonBtnRadio,
                                         &m_ctrlRibbonBtnPush,
                                         &m_ctrlRibbonBtnGroup,
                                         &m_ctrlRibbonComboBoxBtn,
                                         &m_ctrlRibbonBtnMain,
                                         &m_ctrlRibbonPanelMain,
                                         &m_ctrlRibbonPanelMainBorder,
                                         &m_ctrlRibbonBtnPanelMain,
                                         &m_ctrlRibbonCaptionQA,
                                         &m_ctrlRibbonCaptionQAGlass,
                                         &m_ctrlRibbonBtnStatusPane,
                                         &m_ctrlRibbonSliderThumb,
                                         &m_ctrlRibbonSliderBtnPlus,
                                         &m_ctrlRibbonSliderBtnMinus,
                                         &m_ctrlRibbonProgressBack,
                                         &m_ctrlRibbonProgressNormal,
                                         &m_ctrlRibbonProgressNormalExt,
                                         &m_ctrlRibbonProgressInfinity,
                                         &m_ctrlRibbonProgressBackV,
                                         &m_ctrlRibbonProgressNormalV,
                                         &m_ctrlRibbonProgressNormalExtV,
                                         &m_ctrlRibbonProgressInfinityV,
                                         &m_ctrlRibbonBorderQAT,
                                         &m_ctrlRibbonBorderFloaty,
                                         &m_ctrlRibbonBorderPanel,
                                         &m_ctrlRibbonKeyTip,
                                         &m_ctrlRibbonContextPanelBackTop,
                                         &m_ctrlRibbonContextPanelBackBottom,
                                         &m_ctrlRibbonContextSeparator};
    // Members that are arrays contribute one entry per element, for example six for
    // m_ctrlSliderThumb and four for m_ctrlScrollBarBack with its two orientations and two
    // variants.
    AddAll(all, m_ctrlSysBtnBack);
    AddAll(all, m_ctrlSysBtnBackClose);
    AddAll(all, m_ctrlScrollBarBack);
    AddAll(all, m_ctrlScrollBarItem);
    AddAll(all, m_ctrlScrollBarThumbBack);
    AddAll(all, m_ctrlScrollBarThumbIcon);
    AddAll(all, m_ctrlMenuHighlighted);
    AddAll(all, m_ctrlMenuScrollBtn);
    AddAll(all, m_ctrlTab3D);
    AddAll(all, m_ctrlTabFlat);
    AddAll(all, m_ctrlSliderThumb);
    AddAll(all, m_ctrlRibbonBtnPage);
    AddAll(all, m_ctrlRibbonBtnGroupMenuF);
    AddAll(all, m_ctrlRibbonBtnGroupMenuM);
    AddAll(all, m_ctrlRibbonBtnGroupMenuL);
    AddAll(all, m_ctrlRibbonBtnNormal);
    AddAll(all, m_ctrlRibbonBtnMenuH);
    AddAll(all, m_ctrlRibbonBtnMenuV);
    AddAll(all, m_ctrlRibbonBtnPalette);
    AddAll(all, m_ctrlRibbonSliderThumbA);
    // Four skins from each of the eight context records add 32 entries. The records' two caches
    // are gathered by AllCaches, and their text colours are in neither list.
    for (ContextCategoryStyle& record : m_ctrlRibbonContextCategory) {
        all.insert(all.end(), {&record.m_ctrlCaption, &record.m_ctrlBack, &record.m_ctrlTab, &record.m_ctrlBtnDefault});
    }
    return all;
}

// Gathers the image lists that stand on their own, 13 single members and five pairs, 23 in all.
// Lists that live inside a renderer are not here, as they are cleaned up with their renderer.
std::vector<CKTToolBarImages*> CKTVisualManager2007::AllStyleImageLists()
{
    std::vector<CKTToolBarImages*> all{&m_ToolBarGripperImages,
                                       &m_ToolBarTearImages,
                                       &m_PopupMenuResizeBarIconHVImages,
                                       &m_PopupMenuResizeBarIconHVTImages,
                                       &m_PopupMenuResizeBarIconVImages,
                                       &m_StatusBarPaneBorderImages,
                                       &m_StatusBarSizeBoxImages,
                                       &m_MenuItemCheckImages,
                                       &m_MenuItemRadioImages,
                                       &m_MenuItemPinImages,
                                       &m_RibbonBtnLaunchIcon,
                                       &m_RibbonPanelSeparatorImages,
                                       &m_RibbonBtnDefaultImage};
    AddAll(all, m_SysBtnCloseImages);
    AddAll(all, m_SysBtnRestoreImages);
    AddAll(all, m_SysBtnMaximizeImages);
    AddAll(all, m_SysBtnMinimizeImages);
    AddAll(all, m_SysBtnHelpImages);
    return all;
}

// Gathers the bitmaps cached from skins. Their keys are sizes and do not name the style, so a
// cache left out here could go on supplying the previous style's picture for a size it already
// knows. A new cache member therefore belongs in this list.
std::vector<CKTBitmapCache*> CKTVisualManager2007::AllCaches()
{
    std::vector<CKTBitmapCache*> all{&m_cacheRibbonCategoryBack,        &m_cacheRibbonPanelBackTop,
                                     &m_cacheRibbonPanelBackBottom,     &m_cacheRibbonContextPanelBackTop,
                                     &m_cacheRibbonContextPanelBackBottom, &m_cacheRibbonBtnDefault};
    for (CKTBitmapCache& cache : m_cacheRibbonBtnGroup) all.push_back(&cache);
    // Three button positions with a command part and a menu part each give six caches. Both loops
    // bind by reference, since the address of a copy would be useless after the loop.
    for (auto& pair : m_cacheRibbonBtnGroupMenu)
        for (CKTBitmapCache& cache : pair) all.push_back(&cache);
    for (CKTBitmapCache& cache : m_cacheRibbonBtnNormal) all.push_back(&cache);
    // Each of the eight context records adds its background cache and its default button cache, 16
    // entries together.
    for (ContextCategoryStyle& record : m_ctrlRibbonContextCategory) {
        all.push_back(&record.m_cacheBack);
        all.push_back(&record.m_cacheBtnDefault);
    }
    return all;
}

// Deletes the brushes and pens named here so that the next style can create them in its own
// colours. None of them may still be selected into a device context at this point, because GDI
// does not properly delete an object that is in use.
void CKTVisualManager2007::DeleteStyleGdiObjects()
{
    // The element type is spelled out because the list mixes pointers to brushes and to pens, from
    // which the compiler could not deduce a common type.
    for (CGdiObject* object : std::initializer_list<CGdiObject*>{
             &m_brMainClientArea, &m_penSeparatorDark, &m_penMenuSeparator2, &m_brMenuGroupBackground,
             &m_penTabFlatInner[0], &m_penTabFlatInner[1], &m_penTabFlatOuter[0], &m_penTabFlatOuter[1],
             &m_brDlgBackground, &m_brDlgButtonsArea, &m_brListBackground, &m_penGridSeparator,
             &m_brRibbonMainBkgnd, &m_brMenuRarelyUsed, &m_brPlannerWork}) {
        DeleteIfMade(*object);
    }
}

// Puts the listed colours back to their starting values in three groups: unset, default, and
// values taken from the system or fixed here. Both markers have a non-zero top byte, which RGB
// never produces, so neither can be mistaken for a real colour, black and white included. Code
// that makes a brush or pen must test for them first.
void CKTVisualManager2007::ResetStyleColors()
{
    for (COLORREF* color : {&m_clrCaptionActiveStart, &m_clrCaptionActiveFinish, &m_clrEditBorderNormal,
                            &m_clrEditBorderDisabled, &m_clrEditBorderHighlighted, &m_clrEditSelection,
                            &m_clrComboBorderNormal, &m_clrComboBorderDisabled, &m_clrComboBorderPressed,
                            &m_clrComboBorderHighlighted, &m_clrComboBtnGradientStartNormal,
                            &m_clrComboBtnGradientFinishNormal, &m_clrComboBtnBorderNormal,
                            &m_clrComboBtnGradientStartDisabled, &m_clrComboBtnGradientFinishDisabled,
                            &m_clrComboBtnBorderDisabled, &m_clrComboBtnGradientStartPressed,
                            &m_clrComboBtnGradientFinishPressed, &m_clrComboBtnBorderPressed,
                            &m_clrComboBtnGradientStartHighlighted, &m_clrComboBtnGradientFinishHighlighted,
                            &m_clrComboBtnBorderHighlighted, &m_clrComboSelection, &m_clrHeaderTextNormal,
                            &m_clrHeaderTextHighlighted, &m_clrHeaderTextPressed, &m_clrMenuGroupText,
                            &m_clrTabTextActive, &m_clrTabTextInactive, &m_clrTabTextHighlighted,
                            &m_clrTab3DTextActive, &m_clrTab3DTextInactive, &m_clrTab3DTextHighlighted,
                            &m_clrTabFlatTextActive, &m_clrTabFlatTextInactive, &m_clrTabFlatTextHighlighted,
                            &m_clrRibbonCategoryTextActive, &m_clrRibbonKeyTipTextNormal,
                            &m_clrRibbonKeyTipTextDisabled, &m_clrRibbonHyperlinkInactive,
                            &m_clrRibbonHyperlinkActive, &m_clrRibbonStatusbarHyperlinkInactive,
                            &m_clrRibbonStatusbarHyperlinkActive, &m_clrDlgBackColor, &m_clrDlgButtonsAreaColor,
                            &m_clrProgressNormal, &m_clrPlannerWork, &m_clrTaskPaneGroupAreaLight,
                            &m_clrTaskPaneGroupAreaDark, &m_clrTaskPaneGroupAreaSpecialLight,
                            &m_clrTaskPaneGroupAreaSpecialDark, &m_clrCaptionButtonFace, &m_clrCaptionButtonFrame}) {
        *color = kNoColor;
    }
    // These start from the default marker instead of the unset one, matching their initial values
    // in the class. Moving a colour between the two loops changes which marker its readers have to
    // test for.
    for (COLORREF* color : {&m_clrTab3DFace, &m_clrTab3DBlack, &m_clrTab3DDark, &m_clrTab3DDarkShadow,
                            &m_clrTab3DLight, &m_clrTab3DHighlight, &m_clrTabFlatFace, &m_clrTabFlatBlack,
                            &m_clrTabFlatDark, &m_clrTabFlatDarkShadow, &m_clrTabFlatLight, &m_clrTabFlatHighlight,
                            &m_clrRibbonMainBkgnd, &m_clrMenuRarelyUsed}) {
        *color = kDefaultColor;
    }
    // From here on the colours are usable at once, even if a style gives none. The system values
    // are copied now, so a later change in globalData does not reach them until they are assigned
    // again.
    m_clrCaptionBarText = m_clrCaptionBarTextMessage = globalData.clrWindow;
    m_clrPlannerNcArea = globalData.clrBtnFace;
    m_clrPlannerNcLine = globalData.clrBtnShadow;
    m_clrPlannerNcText = globalData.clrBtnText;
    // Today's caption has two halves, each with its own start and finish colour. These and the
    // border are fixed values, independent of the system scheme.
    m_clrPlannerTodayCaption1Start = RGB(247, 208, 112);
    m_clrPlannerTodayCaption1Finish = RGB(251, 230, 148);
    m_clrPlannerTodayCaption2Start = RGB(239, 155, 30);
    m_clrPlannerTodayCaption2Finish = RGB(250, 224, 139);
    m_clrPlannerTodayBorder = RGB(238, 147, 17);
    m_clrGridLeftOffset = globalData.clrBarFace;
    m_clrCalculatorTextNumber = m_clrCalculatorTextExtended = m_clrCalculatorTextUser = globalData.clrBtnFace;
}

// Brings the look back to the state without a style. Skins, images and caches are emptied together
// because the caches hold pictures drawn from the skins. The class-wide colour style, module and
// image prefix are not touched, so the selection survives. The method is virtual, and a derived
// look with style data of its own can extend it by calling this one as well.
void CKTVisualManager2007::ResetStyleData()
{
    for (CKTControlRenderer* renderer : AllRenderers()) renderer->CleanUp();
    for (CKTToolBarImages* images : AllStyleImageLists()) images->Clear();
    for (CKTBitmapCache* cache : AllCaches()) cache->Clear();
    DeleteStyleGdiObjects();
    ResetStyleColors();
    m_GridColors = CKTGridColorData();
    m_ToolTipParams = CKTToolTipParams();
    // The parameters and their flag are reset together, since the flag tells whether a description
    // supplied them.
    m_bToolTipParams = FALSE;
    // From here CanDrawSkins answers FALSE, which keeps drawing code away from the emptied skins.
    m_bStyleLoaded = FALSE;
    // Pin images are scaled to the DPI once per load; if this flag stayed set, the next style's
    // pins would be left unscaled.
    m_bPinImagesScaled = FALSE;
}

// ---- drawing operations this look adds ----

BOOL CKTVisualManager2007::IsSmallSysButtons(CDC*, CRect, UINT)
{
    // The arguments are ignored here; a derived look can override this to choose by rectangle or
    // command.
    return FALSE;
}

// Draws a two-tone line through the middle of the rectangle, horizontal or vertical, by one of two
// routes. Normal drawing uses the pens themselves, while drawing on glass takes just their colour,
// so pen width and style have no effect there.
void CKTVisualManager2007::DrawSeparatorPens(CDC* dc, const CRect& rect, CPen& dark, CPen& light, BOOL horizontal)
{
    if (dc == nullptr) return;
    // The dark line at the middle less one, the light one beside it.
    const int middle = horizontal ? rect.CenterPoint().y - 1 : rect.CenterPoint().x - 1;
    // Each rectangle serves as a line, with its top-left as the start and its bottom-right as the
    // end, so one of its dimensions is zero.
    const CRect lines[2] = {horizontal ? CRect(rect.left, middle, rect.right, middle)
                                       : CRect(middle, rect.top, middle, rect.bottom),
                            horizontal ? CRect(rect.left, middle + 1, rect.right, middle + 1)
                                       : CRect(middle + 1, rect.top, middle + 1, rect.bottom)};
    CPen* pens[2] = {&dark, &light};
    if (CKTDrawOnGlass::IsDrawOnGlass()) {
        // Drawing that must keep alpha goes through the draw manager, its
        // lines ending one pixel short as a pen's do.
        CKTDrawManager draw(*dc);
        for (int index = 0; index < 2; ++index) {
            LOGPEN pen{};
            // A pen that was never created or cannot be read is skipped on its own, and the other
            // line is still drawn.
            if (pens[index]->GetSafeHandle() == nullptr || !pens[index]->GetLogPen(&pen)) continue;
            const CRect& line = lines[index];
            // LineTo leaves out its end point, so the end is shortened along the line's direction
            // to match: a line from 0 to 50 covers pixels 0 to 49 on both routes.
            draw.PaintLine(line.left, line.top, horizontal ? line.right - 1 : line.right,
                           horizontal ? line.bottom : line.bottom - 1, pen.lopnColor);
        }
        return;
    }
    // Selecting the first pen here serves to obtain the caller's pen; the loop then selects both
    // pens in turn.
    CPen* previous = dc->SelectObject(&dark);
    for (int index = 0; index < 2; ++index) {
        dc->SelectObject(pens[index]);
        dc->MoveTo(lines[index].left, lines[index].top);
        dc->LineTo(lines[index].right, lines[index].bottom);
    }
    // Gives the caller's pen back, so that neither separator pen stays selected and blocks its
    // later deletion.
    dc->SelectObject(previous);
}

void CKTVisualManager2007::DrawSeparatorLine(CDC* dc, const CRect& rect, BOOL horizontal)
{
    // The light pen belongs to the style and is deleted by DeleteStyleGdiObjects, whereas
    // m_penSeparator is not in that list and outlasts a reset.
    DrawSeparatorPens(dc, rect, m_penSeparator, m_penMenuSeparator2, horizontal);
}

