// The flat ribbon look of 2010: construction, the colour styles, the load
// of the style description and the reset of everything a style fills.
#include "toolkit/themes/KTVisualManager2010.h"

#include "platform/res/Resource.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/ribbon/description/KTTagManager.h"

// IsLook2010Active tests against this runtime class, so a look derived from this one counts too.
// Dynamic creation calls the constructor without arguments, which is why its parameter needs a
// default.
IMPLEMENT_DYNCREATE(CKTVisualManager2010, CKTVisualManager2007)

CKTVisualManager2010::Office2010Style CKTVisualManager2010::m_Style = CKTVisualManager2010::Office2010_Silver;

namespace {

constexpr LPCSTR kStyle2010Type = "STYLE_XML";
constexpr LPCSTR kStyle2010Name = "IDX_RUD_OFFICE2010_STYLE";
constexpr int kStyle2010DefaultType = 30;

// The current resource module, when it holds the description of the style.
HINSTANCE FindStyle2010Module(CKTVisualManager2010::Office2010Style style)
{
    HINSTANCE module = AfxGetResourceHandle();
    if (FindResource(module, CKTVisualManager2010::BuildStyleResourceName(style), kStyle2010Type) == nullptr)
        return nullptr;
    return module;
}

}  // namespace

CKTVisualManager2010::CKTVisualManager2010(BOOL secondary) : CKTVisualManager2007(secondary)
{
    m_bScenicPanelText = FALSE;
    for (CKTToolBarImages* images : ScaledImageLists()) images->SetAutoScale(TRUE);
}

CKTVisualManager2010::~CKTVisualManager2010()
{
    // Both looks' colour styles outlive the look, so a switch away and back keeps them.
    const int style2007 = m_nColorStyle;
    // Read before the clean-up, because FreeStyleResources sets m_Style to silver: with black
    // selected, destroying the look would otherwise leave silver behind.
    const Office2010Style style2010 = m_Style;
    FreeStyleResources();
    m_nColorStyle = style2007;
    m_Style = style2010;
}

std::vector<CKTToolBarImages*> CKTVisualManager2010::ScaledImageLists()
{
    return {&m_RibbonMinimizeIcons, &m_BackstageViewIcons, &m_BackstageListIcons, &m_BackstageSepHorz,
            &m_BackstageSepVert};
}

// ResetStyleData empties exactly what is listed here, so a renderer added to the class but not to
// this list would keep the previous style's skin. With eight context colours the list holds 10 + 8
// * 3 = 34 pointers.
std::vector<CKTControlRenderer*> CKTVisualManager2010::StyleRenderers2010()
{
    std::vector<CKTControlRenderer*> all{&m_ctrlRibbonTabFrame,           &m_ctrlRibbonPanelBack,
                                         &m_ctrlRibbonGroupSeparator,     &m_ctrlBackstageButton,
                                         &m_ctrlBackstageViewButton,      &m_ctrlBackstagePanelBack,
                                         &m_ctrlBackstagePushButton,      &m_ctrlMainButtonTinted,
                                         &m_ctrlBackstageButtonTinted,    &m_ctrlBackstageViewButtonTinted};
    // Taken by reference, since the list stores addresses inside the record; a copy would leave
    // them dangling after each pass.
    for (CContextCategoryStyle2010& record : m_ContextStyles2010)
        all.insert(all.end(), {&record.m_ctrlSeparator, &record.m_ctrlPanelBack, &record.m_ctrlTabGlow});
    return all;
}

std::vector<CKTBitmapCache*> CKTVisualManager2010::StyleCaches2010()
{
    std::vector<CKTBitmapCache*> all{&m_PanelBackCache};
    for (CContextCategoryStyle2010& record : m_ContextStyles2010) all.push_back(&record.m_PanelBackCache);
    return all;
}

BOOL CKTVisualManager2010::IsStyleInUse() const
{
    return CanDrawSkins();
}

CKTVisualManager2010::CContextCategoryStyle2010& CKTVisualManager2010::GetContextCategoryStyle2010(int color)
{
    // Colour 3 gives index 2; 0, -1 and 9 all give index 7, so the array is never read out of
    // bounds.
    const int index = color >= 1 && color <= kContextCategoryCount ? color - 1 : kContextCategoryCount - 1;
    return m_ContextStyles2010[index];
}

// ---- colour styles ----

CString CKTVisualManager2010::BuildStyleResourceName(Office2010Style style)
{
    CString name;
    // There is no default case: a value outside the three leaves the prefix empty and the lookup
    // goes on with the bare name.
    switch (style) {
    case Office2010_Blue:
        name = "BLUE_";
        break;
    case Office2010_Silver:
        name = "SILVER_";
        break;
    case Office2010_Black:
        name = "BLACK_";
        break;
    }
    return name + kStyle2010Name;
}

BOOL CKTVisualManager2010::IsLook2010Active()
{
    CKTVisualManager* current = CurrentOrNull();
    return current != nullptr && current->IsKindOf(RUNTIME_CLASS(CKTVisualManager2010));
}

BOOL CKTVisualManager2010::SelectColorStyle(Office2010Style style, HINSTANCE)
{
    if (!IsLook2010Active()) {
        // While another look is current the choice is only remembered. TRUE does not promise that
        // the description exists; UpdateColors searches for it later.
        m_Style = style;
        return TRUE;
    }
    if (style == m_Style && IsStyleModule(m_hStyleModule)) return TRUE;
    // Searched before anything is freed, so a missing description returns FALSE with the current
    // style untouched.
    HINSTANCE module = FindStyle2010Module(style);
    if (module == nullptr) return FALSE;
    // The order matters: this call resets m_Style to silver, so the new style is stored after it,
    // and before the load, which builds the resource name from m_Style.
    FreeStyleResources();
    m_Style = style;
    LoadStyleFromModule(module);
    return TRUE;
}

void CKTVisualManager2010::FreeStyleResources()
{
    CKTVisualManager2007::FreeStyleResources();
    m_Style = Office2010_Silver;
}

void CKTVisualManager2010::LoadStyleFromModule(HINSTANCE module)
{
    // An unchanged handle causes no refresh, so m_hStyleModule must differ from the argument for a
    // reload to happen.
    if (module == m_hStyleModule) return;
    m_hStyleModule = module;
    if (IsLook2010Active()) CurrentOrNull()->UpdateColors();
}

// ---- loading ----

void CKTVisualManager2010::UpdateColors()
{
    // Emptied first, so that the early return below leaves no skins of an earlier style. The next
    // call names the 2003 look and so passes over the 2007 override; this method does its own
    // load.
    ResetStyleData();
    CKTVisualManager2003::UpdateColors();
    if (globalData.bForbidStyleImages || !globalData.bAllowStyleImages || IsHighContrast() || IsLowColor()) return;
    m_nMenuBorderSize = 1;
    // The first refresh only learns where the description is; the load
    // below is the one load of this refresh.
    if (!IsStyleModule(m_hStyleModule)) m_hStyleModule = FindStyle2010Module(m_Style);
    try {
        LoadStyle2010();
    } catch (CException* error) {
        // A failure inside the reader leaves the look on its fallback, with
        // the system's colours back where a section had written its own.
        error->Delete();
        // Sections read before the failure may already have filled skins and colours, so the
        // partial load is emptied before the fallback is set up.
        ResetStyleData();
        globalData.UpdateSysColors();
        CKTVisualManager2003::UpdateColors();
    }
}

void CKTVisualManager2010::LoadStyle2010()
{
    // A named local, so it lasts through the resource lookup and the section readers; an unnamed
    // one would end on this line.
    const StyleLoadScope scope(m_hStyleModule);
    CKTTagManager manager;
    if (!manager.LoadFromResource(BuildStyleResourceName(m_Style), kStyle2010Type)) return;
    m_nStyleType = kStyle2010DefaultType;
    CString style;
    if (manager.ExcludeTag("STYLE", style)) {
        CKTTagManager inside(style);
        m_bStyleLoaded = ReadStyle(inside);
    }
    // Done after the sections are read, so it uses the colour they leave; it also runs when there
    // is no STYLE tag.
    MakeStyleBrush(m_brListBackground, m_clrToolbarGradientLight);
    m_clrControlBorder = globalData.clrBarShadow;
}

// The 2007 reset that follows empties the inherited skins (the Outlook
// splitter's among them) and clears the loaded flag.
void CKTVisualManager2010::ResetStyleData()
{
    for (CKTControlRenderer* renderer : StyleRenderers2010()) renderer->CleanUp();
    for (CKTToolBarImages* images : ScaledImageLists()) images->Clear();
    for (CKTBitmapCache* cache : StyleCaches2010()) cache->Clear();
    m_clrBackstageText = m_clrBackstageTextHighlighted = kNoColor;
    m_clrBackstageTextActive = m_clrBackstageTextDisabled = kNoColor;
    CKTVisualManager2007::ResetStyleData();
}

void CKTVisualManager2010::SetRibbonOption(int option)
{
    CKTVisualManager2007::SetRibbonOption(option);
    // Only the tinted copies depend on the accent. The skins they are made from stay, so a new
    // colour needs no reload of the style.
    m_ctrlMainButtonTinted.CleanUp();
    m_ctrlBackstageButtonTinted.CleanUp();
    m_ctrlBackstageViewButtonTinted.CleanUp();
}

int CKTVisualManager2010::GetCaptionBarMargin(CWnd*) { return 0; }

int CKTVisualManager2010::GetOutlookSplitterHeight() { return 6; }

