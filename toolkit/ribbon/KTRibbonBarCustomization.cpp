// The bar's side of the user's customisation: its own data, applying data
// to the categories and panels, and the data in the saved state.
#include <algorithm>

#include "toolkit/core/KTRegistry.h"
#include "toolkit/ribbon/KTBaseRibbonElement.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/customize/KTRibbonCustomizationData.h"

namespace {

// Keeps the user's customisation of the bar in one data object and carries it between the
// registry, that object and the live categories and panels. Restoring reads XML into a temporary,
// resets what fits another description version and hands the rest to ApplyCustomization, which
// copies it into the bar's own data and brings categories, panels, key tips and the active
// category into line. Storing stamps the own data and writes it as XML. ResetCustomizedItems keeps
// or takes back changes made on the live items.
constexpr char kCustomizationValue[] = "CustomizationData";

}  // namespace

// The body stands here, where the data's full type is known: deleting through a type that is
// merely declared would skip its destructor.
void CKTRibbonBar::CustomizationDataDeleter::operator()(CKTRibbonCustomizationData* data) const { delete data; }

CKTRibbonCustomizationData* CKTRibbonBar::GetCustomizationData()
{
    if (m_pCustomizationData == nullptr) m_pCustomizationData.reset(new CKTRibbonCustomizationData);
    return m_pCustomizationData.get();
}

CKTRibbonCategory* CKTRibbonBar::FindCategoryByKey(int key) const
{
    for (CKTRibbonCategory* category : m_categories)
        if (category->m_nKey == key) return category;
    return nullptr;
}

void CKTRibbonBar::ApplyCustomization(const CKTRibbonCustomizationData& data)
{
    if (!m_bCustomizationPersistence) return;
    CKTRibbonCustomizationData& own = *GetCustomizationData();
    // The copy comes first, because the steps below read records and hidden states from the bar's
    // own data and no longer from the caller's.
    own.CopyFrom(data);
    // The counters run through the whole pass, so new items go on where the kept ones stopped: two
    // kept custom categories take 1 and 2, the first one created below takes 3.
    int categoryTip = 1, panelTip = 1;
    for (size_t i = 0; i < m_categories.size();) {
        CKTRibbonCategory* category = m_categories[i];
        if (category->m_bIsCustom || category->m_bMarkedRemoved) {
            const CKTRibbonCustomCategory* record = own.FindCustomCategory(category->m_nKey);
            if (record == nullptr || category->m_bMarkedRemoved) {
                // Removal moves the next category into slot i, so the index stays; advancing it
                // would pass that category over.
                RemoveCategory(int(i));
                continue;
            }
            category->SetName(record->m_strName);
            category->ApplyCustomization(*record);
            category->SetKeys(FormatKeyTip("Y", categoryTip++));
        } else {
            ApplyToUserPanels(*category, panelTip);
        }
        ++i;
    }
    for (const auto& record : own.m_arCustomCategories) {
        if (record == nullptr || record->m_nKey <= 0 || FindCategoryByKey(record->m_nKey) != nullptr) continue;
        CKTRibbonCategory* category = record->CreateCategory(*this);
        AddCustomCategory(category, 0);
        category->SetKeys(FormatKeyTip("Y", categoryTip++));
    }
    for (const auto& [key, record] : own.m_mapCustomPanels) {
        // The low 16 bits of the map key hold the category's key: 0x0002000A leads to category 10.
        // A record without its category on the bar is passed over.
        CKTRibbonCategory* category = record != nullptr ? FindCategoryByKey(int(key & 0xFFFFu)) : nullptr;
        if (category == nullptr) continue;
        BOOL present = FALSE;
        for (int p = 0; p < category->GetPanelCount(); ++p) present |= category->GetPanel(p)->m_nKey == record->m_nKey;
        if (present) continue;
        CKTRibbonPanel* panel = record->CreatePanel(*this, category);
        if (panel == nullptr) continue;
        category->InsertPanel(panel, -1);
        panel->SetKeys(FormatKeyTip("Z", panelTip++));
    }
    RecomputeKeys(TRUE, TRUE);
    // A hidden category may not stay active. The search below then takes the first one that is
    // shown and not hidden; if there is none, the bar has no active category.
    if (m_pActiveCategory != nullptr && own.IsCategoryHidden(m_pActiveCategory)) {
        m_pActiveCategory->m_bActive = FALSE;
        m_pActiveCategory = nullptr;
    }
    if (m_pActiveCategory == nullptr) {
        const auto first = std::find_if(m_categories.begin(), m_categories.end(), [&](CKTRibbonCategory* category) {
            return IsCategoryShown(category) && !own.IsCategoryHidden(category);
        });
        if (first != m_categories.end()) {
            m_pActiveCategory = *first;
            m_pActiveCategory->m_bActive = TRUE;
        }
    }
    m_bNoActiveCategory = m_pActiveCategory == nullptr;
    if (m_nShownContext != 0) ShowContextCategories(m_nShownContext, TRUE);
    RebuildTabs();
    RecalcAll(TRUE, FALSE);
    if (GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CKTRibbonBar::ApplyToUserPanels(CKTRibbonCategory& category, int& panelTip)
{
    CKTRibbonCustomizationData& own = *GetCustomizationData();
    for (int p = 0; p < category.GetPanelCount();) {
        CKTRibbonPanel* panel = category.GetPanel(p);
        // Panels with neither flag are left alone. A customised panel is removed even when it has
        // a record, and the last loop of ApplyCustomization can then create it anew from that
        // record.
        if (!panel->m_bIsCustom && !panel->m_bCustomised) {
            ++p;
            continue;
        }
        const auto record = own.m_mapCustomPanels.find(CKTRibbonCustomizationData::GetPanelKey(panel));
        if (record == own.m_mapCustomPanels.end() || record->second == nullptr || panel->m_bCustomised) {
            category.RemovePanel(p, TRUE);
            continue;
        }
        panel->ApplyCustomElements(*this, *record->second);
        panel->SetKeys(FormatKeyTip("Z", panelTip++));
        ++p;
    }
}

void CKTRibbonBar::ResetCustomizedItems(BOOL accept)
{
    // Moved elements go back first, before any panel they were moved into goes.
    if (!accept) {
        for (CKTRibbonCategory* category : m_categories) {
            for (int p = 0; p < category->GetPanelCount(); ++p) {
                CKTRibbonPanel* panel = category->GetPanel(p);
                // The elements are gathered before the first OnEndDrag, because sending one back
                // can change the panel that the index loop walks.
                std::vector<CKTBaseRibbonElement*> moved;
                for (int e = 0; e < panel->GetElementCount(); ++e)
                    if (panel->GetElement(e)->m_nDragSourceIndex >= 0) moved.push_back(panel->GetElement(e));
                for (CKTBaseRibbonElement* element : moved) element->OnEndDrag(TRUE);
            }
        }
    }
    for (size_t i = 0; i < m_categories.size();) {
        CKTRibbonCategory* category = m_categories[i];
        if (category->m_bAddedInDialog && !accept) {
            RemoveCategory(int(i));
            continue;
        }
        // An accepted category loses the mark, so a later call without acceptance no longer
        // removes it.
        category->m_bAddedInDialog = FALSE;
        category->ResetCustomization(accept);
        ++i;
    }
    if (!accept) RecomputeKeys(TRUE, TRUE);
    m_bRecalcCategoryHeight = m_bRecalcTabs = TRUE;
    RebuildTabs();
}

void CKTRibbonBar::StoreCustomizationState(CKTRegistry& registry)
{
    if (!m_bCustomizationPersistence) return;
    CKTRibbonCustomizationData& own = *GetCustomizationData();
    // The stamp goes in before the text is made, so that a restore can compare it with the
    // description version then in use.
    own.StampVersion(m_nDescriptionVersion);
    CString text;
    if (own.SaveToXML(text)) registry.Write(kCustomizationValue, LPCSTR(text));
}

void CKTRibbonBar::RestoreCustomizationState(CKTRegistry& registry)
{
    CString text;
    if (!registry.Read(kCustomizationValue, text)) text.Empty();
    if (!m_bCustomizationPersistence) return;
    // Loading goes into a local object, so a failed load leaves the bar's own data and its
    // categories as they were.
    CKTRibbonCustomizationData loaded;
    if (!loaded.LoadFromXML(text, this)) {
        // A customisation read only in part is not applied in part.
        if (!text.IsEmpty()) {
            CString line;
            line.Format("toolkit ribbon: value \"%s\" of key \"%s\" is damaged; the customisation is not applied\n",
                        kCustomizationValue, registry.GetPath().GetString());
            OutputDebugStringA(line);
        }
        return;
    }
    // Hidden, moved and renamed built-in items fit only the description they were made for.
    if (loaded.m_nVersionStamp != m_nDescriptionVersion) loaded.ResetHiddenOrdersAndNames();
    ApplyCustomization(loaded);
    // The data now counts as made for the current description, even if it came with another
    // version and was reset in part above.
    GetCustomizationData()->m_nVersionStamp = m_nDescriptionVersion;
    GetCustomizationData()->m_bVersionStamped = TRUE;
    std::vector<CKTRibbonCategory*> sorted;
    GetCustomizationData()->SortCategories(m_categories, sorted);
    // The first category in the customised order that is shown and not hidden becomes active,
    // replacing the one ApplyCustomization left active.
    for (CKTRibbonCategory* category : sorted) {
        if (!IsCategoryShown(category) || GetCustomizationData()->IsCategoryHidden(category)) continue;
        if (category != m_pActiveCategory) {
            if (m_pActiveCategory != nullptr) m_pActiveCategory->m_bActive = FALSE;
            m_pActiveCategory = category;
            category->m_bActive = TRUE;
        }
        break;
    }
}
