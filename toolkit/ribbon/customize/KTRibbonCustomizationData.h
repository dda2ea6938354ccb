// One user's customisation of one ribbon bar, kept by keys, never by
// pointers: hidden categories and panels, their positions and names, the
// categories the user made (with their panels) and the panels the user made
// or copied into a category. It is saved to and loaded from the
// customisation text with its version stamp.
//
// Keys: a category's key (positive); a panel's key is its panel id in the
// high 16 bits and the low 16 bits of its category's key (-1 without an id,
// a category or with a negative category key). Position 9999 marks a
// hidden panel.
#pragma once

#include <afx.h>

#include <map>
#include <memory>
#include <vector>

#include "toolkit/ribbon/customize/KTRibbonCustomCategory.h"

class CKTBaseRibbonElement;
class CKTRibbonBar;
class CKTRibbonCategory;
class CKTRibbonPanel;

class CKTRibbonCustomizationData : public CObject {
public:
    static constexpr int kHiddenPosition = 9999;

    CKTRibbonCustomizationData() = default;
    CKTRibbonCustomizationData(const CKTRibbonCustomizationData&) = delete;
    CKTRibbonCustomizationData& operator=(const CKTRibbonCustomizationData&) = delete;
    ~CKTRibbonCustomizationData() override = default;

    // ---- keys and queries ----
    static UINT GetPanelKey(const CKTRibbonPanel* panel);
    int GetCategoryOrder(const CKTRibbonCategory* category) const;
    int GetPanelOrder(const CKTRibbonPanel* panel) const;
    BOOL IsCategoryHidden(const CKTRibbonCategory* category) const;
    BOOL IsPanelHidden(const CKTRibbonPanel* panel) const;
    BOOL GetCategoryName(const CKTRibbonCategory* category, CString& name) const;
    BOOL GetPanelName(const CKTRibbonPanel* panel, CString& name) const;
    int GetCategoryContextID(const CKTRibbonCategory* category) const;
    CKTRibbonCustomCategory* FindCustomCategory(int key) const;
    // A panel record among the user-defined categories with the key only.
    CKTRibbonCustomPanel* FindCustomPanel(int categoryKey, int panelId) const;
    // The first record with the id: the custom panels, then the user-defined categories' panels.
    CKTRibbonCustomPanel* FindCustomPanelByID(int panelId) const;
    // The record of a user-defined live panel, found through its category.
    CKTRibbonCustomPanel* GetCustomPanel(const CKTRibbonPanel* panel) const;
    CKTRibbonCustomElement* GetCustomElement(const CKTBaseRibbonElement* element) const;
    // The panel's live elements that its record lists, in the record's order; nothing without a record.
    void GetCustomElements(CKTRibbonPanel* panel, std::vector<CKTBaseRibbonElement*>& out) const;
    // Null when the element has no record.
    LPCSTR GetCustomName(const CKTBaseRibbonElement* element) const;
    int GetCustomImageIndex(const CKTBaseRibbonElement* element) const;
    // The bar's categories (print preview left out) by position, main
    // categories first, then each context's in ascending context id.
    void SortCategories(const std::vector<CKTRibbonCategory*>& categories, std::vector<CKTRibbonCategory*>& out);
    // A category's panels by position (renumbered first when one has none).
    void SortPanels(const std::vector<CKTRibbonPanel*>& panels, std::vector<CKTRibbonPanel*>& out);

    // ---- changes ----
    void AddCustomCategory(const CKTRibbonCategory* category, int position, int contextId);
    void AddCustomPanel(const CKTRibbonPanel* panel, int position);
    void AddCustomElement(const CKTRibbonPanel* panel, const CKTBaseRibbonElement* element);
    void RemoveCustomCategory(const CKTRibbonCategory* category);
    // Deletes the record of this panel (under its key, or in its own
    // user-defined category), never that of a copy elsewhere with the same id.
    void RemoveCustomPanel(const CKTRibbonPanel* panel);
    void RemoveCustomElement(const CKTBaseRibbonElement* element);
    void SetCategoryVisible(const CKTRibbonCategory* category, BOOL visible);
    void SetPanelVisible(const CKTRibbonPanel* panel, BOOL visible);
    void SetCategoryOrder(const CKTRibbonCategory* category, int position);
    void SetPanelOrder(const CKTRibbonPanel* panel, int position);
    void ClosePanelOrderGap(const CKTRibbonPanel* panel);
    void CloseCategoryOrderGap(const CKTRibbonCategory* category);
    void SetCategoryName(const CKTRibbonCategory* category, LPCSTR name);
    void SetPanelName(const CKTRibbonPanel* panel, LPCSTR name);
    void SetElementName(const CKTBaseRibbonElement* element, LPCSTR name);
    void SetCustomImageIndex(const CKTBaseRibbonElement* element, int index);
    CKTRibbonCustomCategory* SetCustomCategoryContextID(const CKTRibbonCategory* category, int contextId);
    // Moves the live panel into the target (at its start or end) and its own
    // record, when it has one, to its new key; no other record is touched.
    BOOL MovePanelToCategory(CKTRibbonPanel* panel, CKTRibbonCategory* target, BOOL toStart);
    // The element's record moves by the offset inside its user panel's record
    // (clamped); FALSE without the panel's or the element's record.
    BOOL MoveElement(const CKTBaseRibbonElement* element, int offset);
    // Moves the live element and its record from one user panel to the start
    // or the end of another; the element remembers where it first came from.
    BOOL MoveElementToPanel(CKTBaseRibbonElement* element, CKTRibbonPanel* target, BOOL toStart);

    // ---- the whole object ----
    // Everything emptied; with a bar, the live panels of the deleted custom
    // panel records are marked for removal.
    void Reset(CKTRibbonBar* bar = nullptr);
    void ResetHiddenOrdersAndNames();
    // A deep copy of the other's lists and records (stamp not copied); nothing for itself.
    void CopyFrom(const CKTRibbonCustomizationData& other);
    // One line of customisation text; FALSE when it is empty.
    BOOL SaveToXML(CString& text) const;
    // Empty first; FALSE (and empty) when the text does not parse.
    BOOL LoadFromXML(const CString& text, CKTRibbonBar* bar = nullptr);
    // The version recorded once, when none is yet.
    void StampVersion(int version);
    // The bar takes the data (a copy) and rebuilds its categories and panels;
    // the data is then stamped with the bar's description version.
    BOOL ApplyTo(CKTRibbonBar& bar);

    int m_nVersionStamp = 0;
    BOOL m_bVersionStamped = FALSE;
    std::vector<int> m_arHiddenCategories;
    std::map<int, int> m_mapCategoryOrder;
    std::map<int, CString> m_mapCategoryNames;
    std::vector<std::unique_ptr<CKTRibbonCustomCategory>> m_arCustomCategories;
    std::vector<UINT> m_arHiddenPanels;
    std::map<UINT, int> m_mapPanelOrder;
    std::map<UINT, CString> m_mapPanelNames;
    std::map<UINT, std::unique_ptr<CKTRibbonCustomPanel>> m_mapCustomPanels;

private:
    // The categories of the category's bar, print preview left out.
    static std::vector<CKTRibbonCategory*> BarCategories(const CKTRibbonCategory* category);
    static std::vector<CKTRibbonPanel*> SiblingPanels(const CKTRibbonPanel* panel);
    // The panel's own record: under its key among the custom panels, or in
    // its user-defined category's record; null for none. Take hands it over.
    CKTRibbonCustomPanel* FindOwnRecord(const CKTRibbonPanel* panel) const;
    std::unique_ptr<CKTRibbonCustomPanel> TakeOwnRecord(const CKTRibbonPanel* panel);
};
