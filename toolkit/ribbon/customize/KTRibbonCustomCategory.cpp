/*
 * Turns a live ribbon category into a record of its own and back. The constructor records each
 * panel in turn, and CreateCategory builds a new category from the record, letting every panel
 * record make its own panel.
 */
#include "toolkit/ribbon/customize/KTRibbonCustomCategory.h"

#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPanel.h"

CKTRibbonCustomCategory::CKTRibbonCustomCategory(const CKTRibbonCategory& category)
    : m_nKey(category.m_nKey), m_strName(category.GetName()), m_nContextID(int(category.m_nContextId))
{
    // A record keeps the panel's position on the live category, so a skipped null leaves a gap:
    // panels 0 and 2 stay 0 and 2.
    for (int i = 0; i < category.GetPanelCount(); ++i)
        if (const CKTRibbonPanel* panel = category.GetPanel(i))
            m_arPanels.push_back(std::make_unique<CKTRibbonCustomPanel>(*panel, i));
}

CKTRibbonCustomCategory::CKTRibbonCustomCategory(const CKTRibbonCustomCategory& other)
    : CObject(), m_nKey(other.m_nKey), m_strName(other.m_strName), m_nContextID(other.m_nContextID)
{
    // The records are cloned, since each one has a single owner.
    for (const auto& panel : other.m_arPanels)
        if (panel != nullptr) m_arPanels.push_back(std::make_unique<CKTRibbonCustomPanel>(*panel));
}

CKTRibbonCustomPanel* CKTRibbonCustomCategory::FindCustomPanel(int panelId) const
{
    for (const auto& panel : m_arPanels)
        if (panel != nullptr && panel->m_nKey == panelId) return panel.get();
    return nullptr;
}

CKTRibbonCategory* CKTRibbonCustomCategory::CreateCategory(CKTRibbonBar& bar) const
{
    auto* category = new CKTRibbonCategory(&bar, m_strName, 0, 0, CSize(16, 16), CSize(32, 32), 0, CSize(20, 20));
    category->m_nKey = m_nKey;
    category->m_nContextId = UINT(m_nContextID);
    // A contextual category starts hidden.
    category->m_bVisible = m_nContextID == 0;
    category->m_bIsCustom = TRUE;
    if (m_nContextID != 0) category->m_nContextColor = bar.GetContextCaptionColor(UINT(m_nContextID));
    for (const auto& record : m_arPanels) {
        // A panel copied from a source the bar cannot find comes back null and is left out.
        CKTRibbonPanel* panel = record != nullptr ? record->CreatePanel(bar, category) : nullptr;
        if (panel != nullptr) category->InsertPanel(panel, -1);
    }
    return category;
}
