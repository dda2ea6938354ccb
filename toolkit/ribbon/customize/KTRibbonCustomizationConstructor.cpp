/*
 * Rebuilds customisation data from a parsed description, as the second half of LoadFromXML.
 * ConstructData sets the version stamp, then fills categories and panels, creating new records
 * that the data owns, so the description can be dropped afterwards. Panels in the map and panels
 * inside custom categories share ConstructCustomPanel. Hidden lists are replaced, but maps and
 * record lists are added to, so the caller has to empty the data first.
 */
#include "toolkit/ribbon/customize/KTRibbonCustomizationConstructor.h"

#include "toolkit/ribbon/customize/KTRibbonCustomizationData.h"

void CKTRibbonCustomizationConstructor::ConstructData(CKTRibbonCustomizationData& data)
{
    data.m_nVersionStamp = m_info.GetVersionStamp();
    // With the flag set, a later StampVersion leaves the stamp just read alone, even when that
    // stamp is 0.
    data.m_bVersionStamped = TRUE;
    ConstructCategoryData(data, m_info.m_CategoryData);
    ConstructPanelData(data, m_info.m_PanelData);
}

void CKTRibbonCustomizationConstructor::ConstructCategoryData(
    CKTRibbonCustomizationData& data, const CKTRibbonCustomizationInfo::XDataCategory& categories)
{
    data.m_arHiddenCategories = categories.m_arHidden;
    for (const auto& [key, position] : categories.m_mapIndexes) data.m_mapCategoryOrder[key] = position;
    for (const auto& [key, name] : categories.m_mapNames) data.m_mapCategoryNames[key] = name;
    for (const auto& category : categories.m_arCustom) {
        if (category == nullptr) continue;
        auto record = std::make_unique<CKTRibbonCustomCategory>();
        ConstructCustomCategory(*record, *category);
        data.m_arCustomCategories.push_back(std::move(record));
    }
}

void CKTRibbonCustomizationConstructor::ConstructPanelData(CKTRibbonCustomizationData& data,
                                                           const CKTRibbonCustomizationInfo::XDataPanel& panels)
{
    data.m_arHiddenPanels = panels.m_arHidden;
    for (const auto& [key, position] : panels.m_mapIndexes) data.m_mapPanelOrder[key] = position;
    for (const auto& [key, name] : panels.m_mapNames) data.m_mapPanelNames[key] = name;
    for (const auto& [key, panel] : panels.m_mapCustom) {
        if (panel == nullptr) continue;
        auto record = std::make_unique<CKTRibbonCustomPanel>();
        ConstructCustomPanel(*record, *panel);
        // The key is stored as read, not worked out again. FindOwnRecord finds this record in the
        // map only if GetPanelKey gives the same number for the live panel.
        data.m_mapCustomPanels[key] = std::move(record);
    }
}

void CKTRibbonCustomizationConstructor::ConstructCustomCategory(
    CKTRibbonCustomCategory& record, const CKTRibbonCustomizationInfo::XCustomCategory& category)
{
    record.m_nKey = category.m_nKey;
    record.m_strName = category.m_strName;
    record.m_nContextID = int(category.m_uiContextID);
    for (const auto& panel : category.m_arPanels) {
        // A null panel is dropped and the next one closes up, so a place in this list need not
        // match the place in the description.
        if (panel == nullptr) continue;
        auto panelRecord = std::make_unique<CKTRibbonCustomPanel>();
        ConstructCustomPanel(*panelRecord, *panel);
        record.m_arPanels.push_back(std::move(panelRecord));
    }
}

void CKTRibbonCustomizationConstructor::ConstructCustomPanel(CKTRibbonCustomPanel& record,
                                                             const CKTRibbonCustomizationInfo::XCustomPanel& panel)
{
    record.m_nID = panel.m_nID;
    record.m_nKey = panel.m_nKey;
    record.m_strName = panel.m_strName;
    record.m_nIndex = panel.m_nIndex;
    record.m_nOriginal = panel.m_nOriginal;
    // Only a source above 0 stops here: a panel with 0 or -1 gets its elements, while one with 5
    // keeps just the fields set above.
    if (panel.m_nOriginal > 0) return;
    for (const auto& element : panel.m_arElements) {
        if (element == nullptr) continue;
        auto elementRecord = std::make_unique<CKTRibbonCustomElement>();
        elementRecord->m_nID = element->m_nID;
        elementRecord->m_strName = element->m_strName;
        elementRecord->m_nCustomIcon = element->m_nCustomIcon;
        record.m_arElements.push_back(std::move(elementRecord));
    }
}
