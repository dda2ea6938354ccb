// Fills a fresh customisation description from customisation data before
// it is written: the mirror of the constructor.
#pragma once

#include "toolkit/ribbon/description/KTRibbonCustomizationInfo.h"

class CKTRibbonCustomizationData;
class CKTRibbonCustomCategory;
class CKTRibbonCustomPanel;

class CKTRibbonCustomizationCollector {
public:
    // The flag is kept for derived collectors; these steps do not read it.
    CKTRibbonCustomizationCollector(CKTRibbonCustomizationInfo& info, int flags) : m_info(info), m_nFlags(flags) {}
    virtual ~CKTRibbonCustomizationCollector() = default;
    CKTRibbonCustomizationCollector(const CKTRibbonCustomizationCollector&) = delete;
    CKTRibbonCustomizationCollector& operator=(const CKTRibbonCustomizationCollector&) = delete;

    virtual void CollectData(const CKTRibbonCustomizationData& data);
    virtual void CollectCategoryData(const CKTRibbonCustomizationData& data,
                                     CKTRibbonCustomizationInfo::XDataCategory& categories);
    virtual void CollectPanelData(const CKTRibbonCustomizationData& data,
                                  CKTRibbonCustomizationInfo::XDataPanel& panels);
    virtual void CollectCustomCategory(const CKTRibbonCustomCategory& record,
                                       CKTRibbonCustomizationInfo::XCustomCategory& category);
    // A copy of a built-in panel (ORIGINAL above 0) writes no elements.
    virtual void CollectCustomPanel(const CKTRibbonCustomPanel& record,
                                    CKTRibbonCustomizationInfo::XCustomPanel& panel);
    int GetFlags() const { return m_nFlags; }

private:
    CKTRibbonCustomizationInfo& m_info;
    int m_nFlags;
};
