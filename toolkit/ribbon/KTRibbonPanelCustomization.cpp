// The panel's side of the user's customisation: its shown name, a user
// panel's commands from its record, and ending what the customisation
// dialog changed.
#include <algorithm>
#include <vector>

#include "toolkit/ribbon/KTBaseRibbonElement.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/customize/KTRibbonCustomPanel.h"
#include "toolkit/ribbon/customize/KTRibbonCustomizationData.h"

// Picks the panel's shown name, rebuilds a user panel from its record, and ends a customisation by
// keeping or undoing it. The undo relies on m_pHomeCategory, m_nHomeIndex and each element's
// m_bAddedInCustomization, all of which are reset by the end so that the next round starts fresh.
CString CKTRibbonPanel::GetDisplayName() const
{
    const CKTRibbonBar* bar = m_pParentCategory != nullptr ? m_pParentCategory->GetParentRibbonBar() : nullptr;
    if (const CKTRibbonCustomizationData* data = bar != nullptr ? bar->FindCustomizationData() : nullptr) {
        CString custom;
        if (data->GetPanelName(this, custom)) return custom;
    }
    return m_strName;
}

void CKTRibbonPanel::ApplyCustomElements(CKTRibbonBar& bar, const CKTRibbonCustomPanel& record)
{
    if (!m_bIsCustom) return;
    // Emptied first, so applying a record again replaces the commands and does not double them.
    RemoveAll();
    for (const auto& element : record.m_arElements) {
        CKTBaseRibbonElement* made = element != nullptr ? element->CreateElement(bar) : nullptr;
        if (made == nullptr) continue;
        if (m_pParentCategory != nullptr) made->SetParentCategory(m_pParentCategory);
        Add(made);
    }
}

void CKTRibbonPanel::ResetCustomizedItems(BOOL keep)
{
    if (!keep) {
        m_bCustomised = FALSE;
        if (m_pHomeCategory != nullptr && m_nHomeIndex >= 0) {
            // Taken out before it is put back, so within one category the home index counts the
            // other panels alone: B, C, A with home index 0 becomes B, C and then A, B, C.
            if (m_pParentCategory != nullptr) {
                const int index = m_pParentCategory->GetPanelIndex(this);
                if (index >= 0) m_pParentCategory->RemovePanel(index, FALSE);
            }
            // Inserted as it was, with its own key.
            m_pHomeCategory->InsertPanel(this, m_nHomeIndex);
        }
    }
    // A copy is walked because removals change m_elements; IndexOf then skips what has gone in the
    // meantime.
    const std::vector<CKTBaseRibbonElement*> elements = m_elements;
    for (CKTBaseRibbonElement* element : elements) {
        const int index = IndexOf(element);
        if (index < 0) continue;
        if (!keep && element->m_bAddedInCustomization) {
            RemoveElement(index, TRUE);
            continue;
        }
        element->m_bAddedInCustomization = FALSE;
        element->OnEndDrag(!keep);
    }
    m_pHomeCategory = nullptr;
    m_nHomeIndex = -1;
}

