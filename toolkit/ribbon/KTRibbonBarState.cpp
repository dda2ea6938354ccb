// The ribbon bar's saved state: where the quick access toolbar sits, whether
// it shows and with labels, its commands, the minimised, auto-hide and
// simplified modes, kept under the bar's own key beside the docking state.
#include <vector>

#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTRegistry.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonMessages.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

constexpr char kQATOnTop[] = "QuickAccessToolbarOnTop";
constexpr char kQATVisible[] = "QuickAccessToolbarVisible";
constexpr char kQATLabels[] = "QuickAccessToolbarLabels";
constexpr char kQATCommands[] = "QuickAccessToolbarCommands";
constexpr char kMinimized[] = "IsMinimized";
constexpr char kAutoHide[] = "InAutoHide";
constexpr char kSimplified[] = "SimplifiedRibbon";

// A DWORD value as a flag; a missing or damaged value leaves the flag alone.
void ReadFlag(CKTRegistry& registry, LPCSTR name, BOOL& flag)
{
    int value = 0;
    if (registry.Read(name, value)) flag = value != 0;
}

}  // namespace

CString CKTRibbonBar::StateKey(LPCSTR profile, int& index, UINT uid) const
{
    const CString path = MakeRegistryPath(KTRibbonBarStateSection(), profile);
    if (index == -1) index = GetDlgCtrlID();
    CString key;
    if (uid == UINT(-1))
        key.Format("%sRUDRibbonBar-%d", path.GetString(), index);
    else
        key.Format("%sRUDRibbonBar-%d%x", path.GetString(), index, uid);
    return key;
}

BOOL CKTRibbonBar::StoreState(LPCSTR profile, int index, UINT uid)
{
    const CString key = StateKey(profile, index, uid);
    {
        CKTRegistryHolder holder;
        CKTRegistry& registry = holder.Open(FALSE, FALSE);
        if (registry.CreateKey(key)) {
            registry.Write(kQATOnTop, static_cast<int>(m_bQATOnTop));
            registry.Write(kQATVisible, static_cast<int>(m_bQATVisible));
            registry.Write(kQATLabels, static_cast<int>(m_bQATLabels));
            std::vector<UINT> ids;
            m_QAToolbar.GetElementCommandIDs(ids);
            CDWordArray commands;
            for (UINT id : ids) commands.Add(id);
            registry.Write(kQATCommands, commands);
            // Only the minimised bit: the too-small bit belongs to this session's frame size.
            registry.Write(kMinimized, static_cast<int>(m_dwHideFlags & 1));
            registry.Write(kAutoHide, static_cast<int>(m_bAutoHideMode));
            registry.Write(kSimplified, static_cast<int>(m_bSimplifiedMode));
            StoreCustomizationState(registry);
        }
    }
    return CKTControlBar::StoreState(profile, index, uid);
}

BOOL CKTRibbonBar::RestoreState(LPCSTR profile, int index, UINT uid)
{
    const CString key = StateKey(profile, index, uid);
    {
        CKTRegistryHolder holder;
        CKTRegistry& registry = holder.Open(FALSE, TRUE);
        if (!registry.Open(key)) return FALSE;
        ReadFlag(registry, kQATOnTop, m_bQATOnTop);
        ReadFlag(registry, kQATVisible, m_bQATVisible);
        ReadFlag(registry, kQATLabels, m_bQATLabels);
        if ((!m_bQATOnTop || !m_bQATVisible) && m_bReplaceFrameCaption) {
            m_nCaptionHeight = globalUtils.GetSystemMetricsForWindow(GetSafeHwnd(), SM_CYCAPTION) + 1;
            if (CKTVisualManager::Current()->IsDwmCompositionUsed()) m_nCaptionHeight += GetCaptionBorderHeight();
        }
        // Only a present, readable list replaces the toolbar the application
        // built: a value missing, of another kind or damaged (reported by the
        // reader) keeps it; a present empty list empties it.
        CDWordArray commands;
        const BOOL haveCommands = registry.Read(kQATCommands, commands);
        BOOL autoHide = FALSE;
        ReadFlag(registry, kAutoHide, autoHide);
        // A saved auto-hide mode comes back (and wins over minimised) unless
        // the frame's glass covers the caption: that caption never collapses.
        if (autoHide && !m_bDwmCaption) {
            m_bAutoHideMode = TRUE;
        } else {
            BOOL minimized = FALSE;
            ReadFlag(registry, kMinimized, minimized);
            if (minimized) {
                m_dwHideFlags |= 1;
                if (m_pActiveCategory != nullptr) m_pActiveCategory->SetRibbonMinimized(FALSE, FALSE);
            }
        }
        RestoreCustomizationState(registry);
        if (haveCommands) {
            std::vector<UINT> ids(commands.GetData(), commands.GetData() + commands.GetSize());
            m_QAToolbar.SetCommands(this, ids, nullptr);
        }
        BOOL simplified = FALSE;
        ReadFlag(registry, kSimplified, simplified);
        SetSimplifiedMode(simplified);
        m_bRecalcLayout = m_bFullRedraw = TRUE;
        if (GetSafeHwnd() != nullptr) RecalcLayout();
    }
    return CKTControlBar::RestoreState(profile, index, uid);
}

CSize CKTRibbonBar::s_szExtraSpacing(24, 10);

void CKTRibbonBar::EnableExtraSpacing(BOOL on)
{
    if (m_bSimplifiedMode) return;
    m_szTabExtra = on ? s_szExtraSpacing : CSize(0, 0);
    UpdateElementPadding();
    ShowRibbonPopup(FALSE);
    RecalcAll(TRUE, FALSE);
}

void CKTRibbonBar::SetSimplifiedMode(BOOL on)
{
    if (m_bInDialogBar) on = FALSE;
    if (m_bSimplifiedMode == on) return;
    m_bSimplifiedMode = on;
    if (m_pMainCategory != nullptr) m_pMainCategory->SetSimplifiedMode(on);
    for (CKTRibbonCategory* category : m_categories) category->SetSimplifiedMode(on);
    m_QAToolbar.SetSimplifiedMode(on);
    m_TabElements.SetSimplifiedMode(on);
    m_szTabExtra = on ? CSize(globalUtils.ScaleIntForWindow(6, GetSafeHwnd()), globalUtils.ScaleIntForWindow(6, GetSafeHwnd()))
                      : CSize(0, 0);
    UpdateElementPadding();
    if (GetSafeHwnd() == nullptr) return;
    std::vector<UINT> ids;
    m_QAToolbar.GetElementCommandIDs(ids);
    SetQuickAccessCommands(ids, FALSE);
    RecalcAll(TRUE, FALSE);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}
