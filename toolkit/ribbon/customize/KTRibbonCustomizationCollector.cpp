/*
 * Copies customisation data, record by record, into the description that SaveToXML turns into
 * text. CollectData takes the version stamp, then passes the category and panel parts to their own
 * steps, which build a new object for each record and hand it to the description. Custom panels
 * arrive by two routes, from the panel map and from inside custom categories, and both end in
 * CollectCustomPanel. The source is read through const references, so saving leaves it unchanged.
 */
#include "toolkit/ribbon/customize/KTRibbonCustomizationCollector.h"

#include "toolkit/ribbon/customize/KTRibbonCustomizationData.h"

void CKTRibbonCustomizationCollector::CollectData(const CKTRibbonCustomizationData& data)
{
    m_info.SetVersionStamp(data.m_nVersionStamp);
    CollectCategoryData(data, m_info.m_CategoryData);
    CollectPanelData(data, m_info.m_PanelData);
}

void CKTRibbonCustomizationCollector::CollectCategoryData(const CKTRibbonCustomizationData& data,
                                                          CKTRibbonCustomizationInfo::XDataCategory& categories)
{
    categories.m_arHidden = data.m_arHiddenCategories;
    for (const auto& [key, position] : data.m_mapCategoryOrder) categories.m_mapIndexes[key] = position;
    for (const auto& [key, name] : data.m_mapCategoryNames) categories.m_mapNames[key] = name;
    // Null records are skipped, so the description can hold fewer entries than the data, but the
    // others keep their order.
    for (const auto& record : data.m_arCustomCategories) {
        if (record == nullptr) continue;
        auto category = std::make_unique<CKTRibbonCustomizationInfo::XCustomCategory>();
        CollectCustomCategory(*record, *category);
        categories.m_arCustom.push_back(std::move(category));
    }
}

void CKTRibbonCustomizationCollector::CollectPanelData(const CKTRibbonCustomizationData& data,
                                                       CKTRibbonCustomizationInfo::XDataPanel& panels)
{
    panels.m_arHidden = data.m_arHiddenPanels;
    for (const auto& [key, position] : data.m_mapPanelOrder) panels.m_mapIndexes[key] = position;
    for (const auto& [key, name] : data.m_mapPanelNames) panels.m_mapNames[key] = name;
    for (const auto& [key, record] : data.m_mapCustomPanels) {
        if (record == nullptr) continue;
        auto panel = std::make_unique<CKTRibbonCustomizationInfo::XCustomPanel>();
        CollectCustomPanel(*record, *panel);
        // The map key must travel beside the record: its low half tells the category, which none
        // of the record's own fields holds.
        panels.m_mapCustom[key] = std::move(panel);
    }
}

void CKTRibbonCustomizationCollector::CollectCustomCategory(const CKTRibbonCustomCategory& record,
                                                            CKTRibbonCustomizationInfo::XCustomCategory& category)
{
    category.m_nKey = record.m_nKey;
    category.m_strName = record.m_strName;
    // The constructor casts back to int, so an id of -1 goes out as 0xFFFFFFFF and returns as -1.
    category.m_uiContextID = UINT(record.m_nContextID);
    for (const auto& panelRecord : record.m_arPanels) {
        if (panelRecord == nullptr) continue;
        auto panel = std::make_unique<CKTRibbonCustomizationInfo::XCustomPanel>();
        CollectCustomPanel(*panelRecord, *panel);
        category.m_arPanels.push_back(std::move(panel));
    }
}

void CKTRibbonCustomizationCollector::CollectCustomPanel(const CKTRibbonCustomPanel& record,
                                                         CKTRibbonCustomizationInfo::XCustomPanel& panel)
{
    panel.m_nID = record.m_nID;
    panel.m_nKey = record.m_nKey;
    panel.m_strName = record.m_strName;
    panel.m_nIndex = record.m_nIndex;
    panel.m_nOriginal = record.m_nOriginal;
    // This test comes after the plain fields, so a copy still writes its id, key, name, index and
    // source. With a source of 5 the method ends here; with 0 or -1 the elements follow.
    if (record.m_nOriginal > 0) return;
    for (const auto& elementRecord : record.m_arElements) {
        if (elementRecord == nullptr) continue;
        auto element = std::make_unique<CKTRibbonCustomizationInfo::XCustomElement>();
        element->m_nID = elementRecord->m_nID;
        element->m_strName = elementRecord->m_strName;
        element->m_nCustomIcon = elementRecord->m_nCustomIcon;
        panel.m_arElements.push_back(std::move(element));
    }
}
