// The skinned look's colour styles: selecting one, finding its description
// in a resource module, and reading the description's version and its
// sections in their fixed order.
#include <cstdint>

#include "platform/res/Resource.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/ribbon/description/KTTagManager.h"
#include "toolkit/themes/KTVisualManager2007.h"

// These three statics form one selection shared by the whole look. FreeStyleResources resets them
// together, so code that frees the style and still wants a certain colour style has to store it
// again afterwards.
int CKTVisualManager2007::m_nColorStyle = CKTVisualManager2007::ColorStyleBlue;
HINSTANCE CKTVisualManager2007::m_hStyleModule = nullptr;
CString CKTVisualManager2007::m_strImagePrefix;

namespace {

constexpr LPCSTR kStyleType = "STYLE_XML";
constexpr LPCSTR kStyleName = "IDX_RUD_OFFICE2007_STYLE";
constexpr UINT kStyleNumber = 2007;
// This type stays in force when the description has no TYPE. Drawing code tests m_nStyleType
// against 20 to choose between the newer and the older image order.
constexpr int kDefaultStyleType = 20;

}  // namespace

// A module handle of 32 or less counts as none.
BOOL CKTVisualManager2007::IsStyleModule(HINSTANCE module)
{
    return reinterpret_cast<uintptr_t>(module) > 32;
}

// The previous handle is saved before the switch. When the module counts as none, lookups go on in
// the module that was current already.
CKTVisualManager2007::StyleLoadScope::StyleLoadScope(HINSTANCE module) : m_previous(AfxGetResourceHandle())
{
    if (IsStyleModule(module)) AfxSetResourceHandle(module);
    // No theme shift is asked for while a style is read.
    CKTTagManager::s_themeBaseColor = kNoColor;
    CKTTagManager::s_themeTargetColor = kNoColor;
}

// LoadStyle can leave early when the description or its STYLE tag is not found, so the handle is
// put back here, which covers each way out.
CKTVisualManager2007::StyleLoadScope::~StyleLoadScope()
{
    AfxSetResourceHandle(m_previous);
    CKTTagManager::s_themeBaseColor = kNoColor;
    CKTTagManager::s_themeTargetColor = kNoColor;
}

// ---- names ----

CString CKTVisualManager2007::BuildStyleResourceName(int style)
{
    static constexpr LPCSTR kPrefixes[] = {"BLUE_", "BLACK_", "AQUA_", "SILVER_"};
    // A style outside 0 to 3 gets no prefix. Style 1 gives BLACK_IDX_RUD_OFFICE2007_STYLE, while
    // style 7 gives the plain kStyleName.
    CString name = style >= 0 && style < 4 ? kPrefixes[style] : "";
    return name + kStyleName;
}

// The prefix comes from the description's VERSION section, so image names built before that
// section is read lack it.
CString CKTVisualManager2007::MakeStyleResourceName(LPCSTR imageName)
{
    return m_strImagePrefix + imageName;
}

// ---- selection ----

BOOL CKTVisualManager2007::IsLookActive()
{
    CKTVisualManager* current = CurrentOrNull();
    return current != nullptr && current->IsKindOf(RUNTIME_CLASS(CKTVisualManager2007));
}

// Searches just the current resource module, and returns null when that module has no description
// under the style's name.
HINSTANCE CKTVisualManager2007::FindStyleModule(int style)
{
    HINSTANCE module = AfxGetResourceHandle();
    if (FindResource(module, BuildStyleResourceName(style), kStyleType) == nullptr) return nullptr;
    return module;
}

BOOL CKTVisualManager2007::SelectColorStyle(int style)
{
    // While another look is active the number is merely recorded, without a check that a
    // description exists. The lookup waits until this look refreshes its colours.
    if (!IsLookActive()) {
        m_nColorStyle = style;
        return TRUE;
    }
    if (style == m_nColorStyle && IsStyleModule(m_hStyleModule)) return TRUE;
    // The lookup comes before anything is freed, so a style that cannot be found leaves the
    // current one loaded and selected.
    HINSTANCE module = FindStyleModule(style);
    if (module == nullptr) return FALSE;
    FreeStyleResources();
    // This has to follow FreeStyleResources, which sets the style back to blue. The same call
    // cleared the module handle, so LoadStyleFromModule does not take an unchanged module for a
    // repeat and skip the refresh.
    m_nColorStyle = style;
    LoadStyleFromModule(module);
    return TRUE;
}

void CKTVisualManager2007::LoadStyleFromModule(HINSTANCE module)
{
    if (module == m_hStyleModule) return;
    m_hStyleModule = module;
    if (IsLookActive()) CurrentOrNull()->UpdateColors();
}

void CKTVisualManager2007::FreeStyleResources()
{
    m_hStyleModule = nullptr;
    m_nColorStyle = ColorStyleBlue;
    m_strImagePrefix.Empty();
}

// ---- loading ----

void CKTVisualManager2007::UpdateColors()
{
    ResetStyleData();
    CKTVisualManager2003::UpdateColors();
    // In these display modes the refresh ends with the style data reset and no description read.
    if (IsLowColor() || IsHighContrast()) return;
    m_nMenuBorderSize = 1;
    // The first refresh only learns where the description is; the load
    // below is the one load of this refresh.
    if (!IsStyleModule(m_hStyleModule)) m_hStyleModule = FindStyleModule(m_nColorStyle);
    LoadStyle();
}

void CKTVisualManager2007::LoadStyle()
{
    const StyleLoadScope scope(m_hStyleModule);
    CKTTagManager manager;
    if (!manager.LoadFromResource(BuildStyleResourceName(m_nColorStyle), kStyleType)) return;
    // Set before the sections are read, so that a TYPE in VERSION can replace it.
    m_nStyleType = kDefaultStyleType;
    CString style;
    if (!manager.ExcludeTag("STYLE", style)) return;
    CKTTagManager inside(style);
    // The flag turns false here when VERSION carries another number. A section that fails to read
    // does not affect it.
    m_bStyleLoaded = ReadStyle(inside);
}

BOOL CKTVisualManager2007::ReadStyle(CKTTagManager& manager)
{
    CString text;
    // A description without VERSION is accepted. VERSION goes first because its prefix is part of
    // the image names that the sections ask for.
    if (manager.ExcludeTag("VERSION", text) && !ReadVersionSection(text)) return FALSE;
    using Reader = BOOL (CKTVisualManager2007::*)(const CString&);
    static constexpr struct {
        LPCSTR name;
        Reader read;
    } kSections[] = {{"GLOBALS", &CKTVisualManager2007::ReadGlobalsSection},
                     {"MAINWND", &CKTVisualManager2007::ReadMainWndSection},
                     {"MENU", &CKTVisualManager2007::ReadMenuSection},
                     {"BARS", &CKTVisualManager2007::ReadBarsSection},
                     {"EDIT", &CKTVisualManager2007::ReadEditSection},
                     {"COMBO", &CKTVisualManager2007::ReadComboSection},
                     {"TASK", &CKTVisualManager2007::ReadTaskSection},
                     {"TABS", &CKTVisualManager2007::ReadTabsSection},
                     {"HEADER", &CKTVisualManager2007::ReadHeaderSection},
                     {"RIBBON", &CKTVisualManager2007::ReadRibbonSection},
                     {"PLANNER", &CKTVisualManager2007::ReadPlannerSection},
                     {"GRID", &CKTVisualManager2007::ReadGridSection},
                     {"OUTLOOK", &CKTVisualManager2007::ReadOutlookSection},
                     {"POPUP", &CKTVisualManager2007::ReadPopupSection},
                     {"SLIDER", &CKTVisualManager2007::ReadSliderSection},
                     {"CALCULATOR", &CKTVisualManager2007::ReadCalculatorSection}};
    // The bars' own gradients start from the gradient look's toolbar.
    m_clrBarGradientLight = m_clrCaptionBarGradientLight = m_clrToolbarGradientLight;
    m_clrBarGradientDark = m_clrCaptionBarGradientDark = m_clrToolbarGradientDark;
    m_clrToolBarGradientMiddle = CKTDrawManager::MixColorsHsv(m_clrToolbarGradientDark, m_clrToolbarGradientLight,
                                                              1.0, 1, 1);
    // Each pass sets defaults, reads the section if present, then fills gaps. The order matters:
    // SetTaskDefaults copies the bar gradient set above, and SetTabTextFallbacks copies menu bar
    // texts, so MENU has to precede TABS.
    for (const auto& section : kSections) {
        // Defaults a section starts from, and derivations from what came before.
        const CString name = section.name;
        if (name == "EDIT") SetEditDefaults();
        if (name == "COMBO") SetComboDefaults();
        if (name == "TASK") SetTaskDefaults();
        if (name == "OUTLOOK") SetOutlookDefaults();
        if (name == "POPUP") SetPopupDefaults();
        if (name == "RIBBON") SetRibbonDefaults();
        if (name == "GRID") SetGridDefaults();
        const BOOL present = manager.ExcludeTag(section.name, text);
        // The reader's result is dropped, so one section that returns FALSE does not stop the ones
        // after it.
        if (present) (this->*section.read)(text);
        // Grids are coloured from the bars and the ribbon when the style has no GRID.
        if (name == "GRID" && !present) SetDerivedGridColors();
        if (name == "BARS") SetRarelyUsedFallback();
        if (name == "TABS") SetTabTextFallbacks();
        if (name == "RIBBON") SetRibbonMainFallback();
        // SLIDER stands directly before CALCULATOR, so these defaults are in place when the
        // calculator's own section is read.
        if (name == "SLIDER") SetCalculatorDefaults();
    }
    return TRUE;
}

BOOL CKTVisualManager2007::ReadVersionSection(const CString& text)
{
    return ReadVersionNumbered(text, kStyleNumber);
}

BOOL CKTVisualManager2007::ReadVersionNumbered(const CString& text, UINT wanted)
{
    CKTTagManager manager(text);
    UINT number = 0;
    manager.ReadUInt("NUMBER", number);
    // The number stays 0 when NUMBER is missing, and so the description is refused, just as with a
    // wrong number.
    if (number != wanted) return FALSE;
    UINT type = 0;
    // One-digit types are brought to the two-digit scale: 2 becomes 20, while 10 and 20 stay as
    // they are.
    if (manager.ReadUInt("TYPE", type)) m_nStyleType = static_cast<int>(type < 10 ? type * 10 : type);
    CString prefix;
    if (manager.ExcludeTag("ID_PREFIX", prefix)) {
        prefix.Trim();
        m_strImagePrefix = prefix;
    }
    return TRUE;
}
