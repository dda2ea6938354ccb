// The category's side of the user's customisation: the name and panel
// order the row shows, applying a user category's record, and ending what
// the customisation dialog changed.
#include <algorithm>

#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/customize/KTRibbonCustomizationData.h"

namespace {

// The bar's customisation data, when the bar has any.
CKTRibbonCustomizationData* CategoryCustomization(const CKTRibbonCategory& category)
{
    CKTRibbonBar* bar = category.GetParentRibbonBar();
    return bar != nullptr ? bar->FindCustomizationData() : nullptr;
}

}  // namespace

CString CKTRibbonCategory::GetDisplayName() const
{
    CString name = m_strName;
    if (const CKTRibbonCustomizationData* data = CategoryCustomization(*this)) {
        CString custom;
        if (data->GetCategoryName(this, custom)) name = custom;
    }
    return name.IsEmpty() ? CString(" ") : name;
}

std::vector<CKTRibbonPanel*> CKTRibbonCategory::GetPanelsInDisplayOrder() const
{
    CKTRibbonCustomizationData* data = CategoryCustomization(*this);
    if (data == nullptr || m_bIsSystem) return m_panels;
    // Without any position the customisation leaves the array order (and the data untouched).
    const bool ordered = std::any_of(m_panels.begin(), m_panels.end(),
                                     [data](const CKTRibbonPanel* panel) { return data->GetPanelOrder(panel) >= 0; });
    if (!ordered) return m_panels;
    std::vector<CKTRibbonPanel*> sorted;
    data->SortPanels(m_panels, sorted);
    return sorted;
}

BOOL CKTRibbonCategory::IsPanelHiddenByCustomization(const CKTRibbonPanel* panel) const
{
    const CKTRibbonCustomizationData* data = CategoryCustomization(*this);
    return data != nullptr && data->IsPanelHidden(panel);
}

BOOL CKTRibbonCategory::IsPanelLeftOut(const CKTRibbonPanel* panel) const
{
    return panel->IsHiddenByMask() || IsPanelHiddenByCustomization(panel);
}

void CKTRibbonCategory::ApplyCustomization(const CKTRibbonCustomCategory& record)
{
    CKTRibbonBar* bar = GetParentRibbonBar();
    if (m_bIsCustom) {
        m_nContextId = UINT(record.m_nContextID);
        m_bVisible = m_nContextId == 0;
        m_nContextColor = m_nContextId != 0 && bar != nullptr ? bar->GetContextCaptionColor(m_nContextId) : 0;
    }
    for (int i = 0; i < GetPanelCount();) {
        CKTRibbonPanel* panel = m_panels[size_t(i)];
        if (!panel->m_bIsCustom && !panel->m_bCustomised) {
            ++i;
            continue;
        }
        // The group's record is the one the customisation edits (the bar's
        // record of user groups first, then the category's own): a group
        // recorded in both never takes the copy that missed the user's changes.
        const CKTRibbonCustomizationData* data = CategoryCustomization(*this);
        const CKTRibbonCustomPanel* own = data != nullptr ? data->GetCustomPanel(panel) : nullptr;
        if (own == nullptr) own = record.FindCustomPanel(panel->m_nKey);
        if (own == nullptr || panel->m_bCustomised) {
            RemovePanel(i, TRUE);
            continue;
        }
        if (bar != nullptr) panel->ApplyCustomElements(*bar, *own);
        ++i;
    }
    m_nLastLayoutWidth = -1;
}

void CKTRibbonCategory::ResetCustomization(BOOL keep)
{
    if (!keep) m_bMarkedRemoved = FALSE;
    // A moved panel may go back home meanwhile: walk a copy of the array.
    const std::vector<CKTRibbonPanel*> panels = m_panels;
    for (CKTRibbonPanel* panel : panels) {
        const int index = GetPanelIndex(panel);
        if (index < 0) continue;
        if (panel->m_bAddedInDialog && !keep) {
            RemovePanel(index, TRUE);
            continue;
        }
        panel->m_bAddedInDialog = FALSE;
        panel->ResetCustomizedItems(keep);
    }
    m_nLastLayoutWidth = -1;
}
