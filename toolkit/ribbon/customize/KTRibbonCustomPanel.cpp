/*
 * Records a panel as ids, keys and a list of commands, and builds a live panel from that record.
 * AddElement refuses a command id the panel already holds, so the other methods can look a command
 * up by id alone. CreatePanel has two ways: a panel copied from another is copied again from its
 * live source, and one made from scratch is put together command by command.
 */
#include "toolkit/ribbon/customize/KTRibbonCustomPanel.h"

#include "toolkit/ribbon/KTBaseRibbonElement.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonDefaultPanelButton.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/customize/KTRibbonCustomizationData.h"

// The panel must have a default button, whose id is read unchecked. Separators are not recorded,
// and of elements that share an id just the first is.
CKTRibbonCustomPanel::CKTRibbonCustomPanel(const CKTRibbonPanel& panel, int index)
    : m_nID(int(panel.GetDefaultButton()->GetID())), m_nKey(panel.m_nKey), m_strName(panel.GetName()), m_nIndex(index)
{
    if (panel.m_pCopiedFrom != nullptr)
        m_nOriginal = int(CKTRibbonCustomizationData::GetPanelKey(panel.m_pCopiedFrom));
    for (int i = 0; i < panel.GetElementCount(); ++i) {
        const CKTBaseRibbonElement* element = panel.GetElement(i);
        if (element != nullptr && !element->IsSeparator()) AddElement(CKTRibbonCustomElement(*element));
    }
}

CKTRibbonCustomPanel::CKTRibbonCustomPanel(const CKTRibbonCustomPanel& other)
    : CObject(), m_nID(other.m_nID), m_nKey(other.m_nKey), m_nOriginal(other.m_nOriginal),
      m_strName(other.m_strName), m_nIndex(other.m_nIndex)
{
    for (const auto& element : other.m_arElements)
        if (element != nullptr) m_arElements.push_back(std::make_unique<CKTRibbonCustomElement>(*element));
}

int CKTRibbonCustomPanel::IndexOfElement(int id) const
{
    for (size_t i = 0; i < m_arElements.size(); ++i)
        if (m_arElements[i] != nullptr && m_arElements[i]->m_nID == id) return int(i);
    return -1;
}

CKTRibbonCustomElement* CKTRibbonCustomPanel::FindElement(int id) const
{
    const int index = IndexOfElement(id);
    return index >= 0 ? m_arElements[size_t(index)].get() : nullptr;
}

BOOL CKTRibbonCustomPanel::AddElement(const CKTRibbonCustomElement& element)
{
    if (FindElement(element.m_nID) != nullptr) return FALSE;
    m_arElements.push_back(std::make_unique<CKTRibbonCustomElement>(element));
    return TRUE;
}

BOOL CKTRibbonCustomPanel::RemoveElement(int id)
{
    const int index = IndexOfElement(id);
    if (index < 0) return FALSE;
    // Destroys the record, so a pointer from FindElement is dead afterwards, and later indexes
    // move down by one.
    m_arElements.erase(m_arElements.begin() + index);
    return TRUE;
}

CKTRibbonPanel* CKTRibbonCustomPanel::CreatePanel(CKTRibbonBar& bar, CKTRibbonCategory* category) const
{
    CKTRibbonPanel* panel = nullptr;
    if (m_nOriginal > 0) {
        // Two keys are packed into one number: 0x00020005 asks for keys 5 and 2.
        CKTRibbonPanel* source = bar.FindPanelByKey(int(UINT(m_nOriginal) & 0xFFFFu), int(UINT(m_nOriginal) >> 16));
        if (source == nullptr) return nullptr;
        panel = new CKTRibbonPanel;
        panel->CopyFrom(*source);
        // Lets a later record of this panel store its source again.
        panel->m_pCopiedFrom = source;
        // The copy is found again by its own key, not its source's.
        if (m_nKey > 0) panel->m_nKey = m_nKey;
    } else {
        panel = new CKTRibbonPanel(m_strName);
        panel->m_nKey = m_nKey;
        panel->GetDefaultButton()->SetID(UINT(m_nID));
        panel->SetSimplifiedMode(bar.IsSimplifiedMode());
        for (const auto& record : m_arElements) {
            CKTBaseRibbonElement* element = record != nullptr ? record->CreateElement(bar) : nullptr;
            // A command the bar cannot find is left out, and the panel is still made.
            if (element == nullptr) continue;
            if (category != nullptr) element->SetParentCategory(category);
            panel->Add(element);
        }
    }
    if (category != nullptr) panel->SetParentCategory(category);
    panel->m_bIsCustom = TRUE;
    return panel;
}
