// Fills customisation data from a customisation description just read:
// every field copied one to one, in order, uninterpreted.
#pragma once

#include "toolkit/ribbon/description/KTRibbonCustomizationInfo.h"

class CKTRibbonCustomizationData;
class CKTRibbonCustomCategory;
class CKTRibbonCustomPanel;

class CKTRibbonCustomizationConstructor {
public:
    explicit CKTRibbonCustomizationConstructor(const CKTRibbonCustomizationInfo& info) : m_info(info) {}
    virtual ~CKTRibbonCustomizationConstructor() = default;
    CKTRibbonCustomizationConstructor(const CKTRibbonCustomizationConstructor&) = delete;
    CKTRibbonCustomizationConstructor& operator=(const CKTRibbonCustomizationConstructor&) = delete;

    // The stamp (the data counts as stamped), then categories and panels; the data starts empty.
    virtual void ConstructData(CKTRibbonCustomizationData& data);
    virtual void ConstructCategoryData(CKTRibbonCustomizationData& data,
                                       const CKTRibbonCustomizationInfo::XDataCategory& categories);
    virtual void ConstructPanelData(CKTRibbonCustomizationData& data,
                                    const CKTRibbonCustomizationInfo::XDataPanel& panels);
    virtual void ConstructCustomCategory(CKTRibbonCustomCategory& record,
                                         const CKTRibbonCustomizationInfo::XCustomCategory& category);
    // A copy of a built-in panel (ORIGINAL above 0) keeps no elements.
    virtual void ConstructCustomPanel(CKTRibbonCustomPanel& record,
                                      const CKTRibbonCustomizationInfo::XCustomPanel& panel);

private:
    const CKTRibbonCustomizationInfo& m_info;
};
