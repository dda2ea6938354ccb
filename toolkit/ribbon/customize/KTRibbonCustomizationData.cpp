/*
 * Keeps the user's changes to a ribbon as records beside the live objects: hidden keys, positions,
 * names, and custom categories and panels. Queries turn a live object into its key and look that
 * up, while edits change the records and, when something moves to another parent, the live objects
 * too. A panel's key includes its category, so a move changes the key and its record must be taken
 * out before and stored again after. Custom panel records sit either in the panel map or inside a
 * custom category, and lookups try the map first. Saving and loading go through the collector and
 * the constructor.
 */
#include "toolkit/ribbon/customize/KTRibbonCustomizationData.h"

#include <algorithm>

#include "toolkit/ribbon/KTBaseRibbonElement.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/customize/KTRibbonCustomizationCollector.h"
#include "toolkit/ribbon/customize/KTRibbonCustomizationConstructor.h"
#include "toolkit/ribbon/description/KTRibbonCustomizationInfo.h"
#include "toolkit/ribbon/description/KTTagManager.h"

namespace {

// Stands for "no key". A real key equals it only when both of its 16-bit halves are 0xFFFF.
constexpr UINT kNoPanelKey = UINT(-1);

template <class List, class Value>
BOOL KeyListed(const List& list, const Value& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Gives -1 for a key with no recorded position. Callers test for a negative result to tell an
// unplaced item from a placed one.
template <class Map, class Key>
int PositionIn(const Map& map, const Key& key)
{
    const auto found = map.find(key);
    return found == map.end() ? -1 : found->second;
}

}  // namespace

// ---- keys and queries -------------------------------------------------------------------------------------------

UINT CKTRibbonCustomizationData::GetPanelKey(const CKTRibbonPanel* panel)
{
    // A panel key must be above 0, but a category key of 0 is accepted below, unlike in the
    // category queries, which need at least 1.
    if (panel == nullptr || panel->m_nKey <= 0) return kNoPanelKey;
    const CKTRibbonCategory* category = panel->GetParentCategory();
    if (category == nullptr || category->m_nKey < 0) return kNoPanelKey;
    // The panel key fills the high half and the category key the low half: panel 3 in category 5
    // gives 0x30005, or 196613. Both must fit in 16 bits for keys to stay distinct, since higher
    // bits are cut off.
    return (UINT(panel->m_nKey) << 16) | (UINT(category->m_nKey) & 0xFFFFu);
}

int CKTRibbonCustomizationData::GetCategoryOrder(const CKTRibbonCategory* category) const
{
    if (category == nullptr || category->m_nKey < 1) return -1;
    return PositionIn(m_mapCategoryOrder, category->m_nKey);
}

int CKTRibbonCustomizationData::GetPanelOrder(const CKTRibbonPanel* panel) const
{
    const UINT key = GetPanelKey(panel);
    return key == kNoPanelKey ? -1 : PositionIn(m_mapPanelOrder, key);
}

BOOL CKTRibbonCustomizationData::IsCategoryHidden(const CKTRibbonCategory* category) const
{
    return category != nullptr && category->m_nKey > 0 && KeyListed(m_arHiddenCategories, category->m_nKey);
}

BOOL CKTRibbonCustomizationData::IsPanelHidden(const CKTRibbonPanel* panel) const
{
    const UINT key = GetPanelKey(panel);
    return key != kNoPanelKey && KeyListed(m_arHiddenPanels, key);
}

BOOL CKTRibbonCustomizationData::GetCategoryName(const CKTRibbonCategory* category, CString& name) const
{
    if (category == nullptr || category->m_nKey <= 0) return FALSE;
    // A custom category carries its name in its own record, which wins over the name map.
    // SetCategoryName chooses between the two in the same order, so a name is read from where it
    // was written.
    if (const CKTRibbonCustomCategory* record = FindCustomCategory(category->m_nKey)) {
        name = record->m_strName;
        return TRUE;
    }
    const auto found = m_mapCategoryNames.find(category->m_nKey);
    if (found == m_mapCategoryNames.end()) return FALSE;
    name = found->second;
    return TRUE;
}

BOOL CKTRibbonCustomizationData::GetPanelName(const CKTRibbonPanel* panel, CString& name) const
{
    if (const CKTRibbonCustomPanel* record = GetCustomPanel(panel)) {
        name = record->m_strName;
        return TRUE;
    }
    // Reached by built-in panels and by custom ones without a record. A panel without a key is
    // looked up under kNoPanelKey, a key SetPanelName does not write.
    const auto found = m_mapPanelNames.find(GetPanelKey(panel));
    if (found == m_mapPanelNames.end()) return FALSE;
    name = found->second;
    return TRUE;
}

int CKTRibbonCustomizationData::GetCategoryContextID(const CKTRibbonCategory* category) const
{
    if (category == nullptr) return 0;
    // The record's context id comes before the live category's, so a change made through
    // SetCustomCategoryContextID shows here although the live object was not touched.
    if (const CKTRibbonCustomCategory* record = FindCustomCategory(category->m_nKey)) return record->m_nContextID;
    return int(category->m_nContextId);
}

CKTRibbonCustomCategory* CKTRibbonCustomizationData::FindCustomCategory(int key) const
{
    for (const auto& record : m_arCustomCategories)
        if (record != nullptr && record->m_nKey == key) return record.get();
    return nullptr;
}

CKTRibbonCustomPanel* CKTRibbonCustomizationData::FindCustomPanel(int categoryKey, int panelId) const
{
    for (const auto& record : m_arCustomCategories) {
        if (record == nullptr || record->m_nKey != categoryKey) continue;
        if (CKTRibbonCustomPanel* panel = record->FindCustomPanel(panelId)) return panel;
    }
    return nullptr;
}

// Searches by panel key alone, in whatever category the record is filed. Despite the parameter's
// name, the map search compares it with m_nKey, not with the m_nID field.
CKTRibbonCustomPanel* CKTRibbonCustomizationData::FindCustomPanelByID(int panelId) const
{
    if (panelId <= 0) return nullptr;
    for (const auto& [key, record] : m_mapCustomPanels)
        if (record != nullptr && record->m_nKey == panelId) return record.get();
    for (const auto& category : m_arCustomCategories)
        if (category != nullptr)
            if (CKTRibbonCustomPanel* panel = category->FindCustomPanel(panelId)) return panel;
    return nullptr;
}

// Finds the record filed for this very panel: first under its combined key, then in the record of
// its custom category. It does not fall back to the same panel key in another category, so
// RemoveCustomElement, which uses it, cannot edit such a record.
CKTRibbonCustomPanel* CKTRibbonCustomizationData::FindOwnRecord(const CKTRibbonPanel* panel) const
{
    if (panel == nullptr) return nullptr;
    const auto found = m_mapCustomPanels.find(GetPanelKey(panel));
    if (found != m_mapCustomPanels.end() && found->second != nullptr) return found->second.get();
    const CKTRibbonCategory* category = panel->GetParentCategory();
    if (category != nullptr && category->m_bIsCustom) return FindCustomPanel(category->m_nKey, panel->m_nKey);
    return nullptr;
}

// Removes the panel's record from its container and hands ownership to the caller, or returns null
// when there is none. It must run while the panel is still in its old category, because both
// searches depend on the parent.
std::unique_ptr<CKTRibbonCustomPanel> CKTRibbonCustomizationData::TakeOwnRecord(const CKTRibbonPanel* panel)
{
    std::unique_ptr<CKTRibbonCustomPanel> taken;
    if (panel == nullptr) return taken;
    const auto found = m_mapCustomPanels.find(GetPanelKey(panel));
    if (found != m_mapCustomPanels.end()) {
        taken = std::move(found->second);
        m_mapCustomPanels.erase(found);
        return taken;
    }
    const CKTRibbonCategory* category = panel->GetParentCategory();
    if (category == nullptr || !category->m_bIsCustom) return taken;
    for (const auto& record : m_arCustomCategories) {
        if (record == nullptr || record->m_nKey != category->m_nKey) continue;
        auto& panels = record->m_arPanels;
        for (auto it = panels.begin(); it != panels.end(); ++it) {
            if (*it == nullptr || (*it)->m_nKey != panel->m_nKey) continue;
            taken = std::move(*it);
            // Erasing makes the iterator invalid, so the method returns at once and does not go on
            // with the loop.
            panels.erase(it);
            return taken;
        }
    }
    return taken;
}

CKTRibbonCustomPanel* CKTRibbonCustomizationData::GetCustomPanel(const CKTRibbonPanel* panel) const
{
    if (panel == nullptr || !panel->m_bIsCustom) return nullptr;
    if (CKTRibbonCustomPanel* own = FindOwnRecord(panel)) return own;
    // Last resort when nothing is filed under the panel's present category: a record with the same
    // panel key elsewhere is accepted.
    return FindCustomPanelByID(panel->m_nKey);
}

CKTRibbonCustomElement* CKTRibbonCustomizationData::GetCustomElement(const CKTBaseRibbonElement* element) const
{
    if (element == nullptr) return nullptr;
    const CKTRibbonPanel* panel = element->GetParentPanel();
    if (panel == nullptr || !panel->m_bIsCustom) return nullptr;
    const CKTRibbonCustomPanel* record = GetCustomPanel(panel);
    // The record is matched by command id, not by object, so elements of one panel that share a
    // command get the same record.
    return record != nullptr ? record->FindElement(int(element->GetID())) : nullptr;
}

LPCSTR CKTRibbonCustomizationData::GetCustomName(const CKTBaseRibbonElement* element) const
{
    const CKTRibbonCustomElement* record = GetCustomElement(element);
    // The pointer leads into the record's own string, so it holds only until that name changes or
    // the record goes. Null means no record, which differs from an empty name.
    return record != nullptr ? record->m_strName.GetString() : nullptr;
}

int CKTRibbonCustomizationData::GetCustomImageIndex(const CKTBaseRibbonElement* element) const
{
    const CKTRibbonCustomElement* record = GetCustomElement(element);
    return record != nullptr ? record->m_nCustomIcon : -1;
}

// ---- sorting ----------------------------------------------------------------------------------------------------

std::vector<CKTRibbonCategory*> CKTRibbonCustomizationData::BarCategories(const CKTRibbonCategory* category)
{
    std::vector<CKTRibbonCategory*> categories;
    const CKTRibbonBar* bar = category != nullptr ? category->GetParentRibbonBar() : nullptr;
    if (bar == nullptr) return categories;
    // System categories are left out, so they are not shifted when positions change.
    for (int i = 0; i < bar->GetCategoryCount(); ++i)
        if (CKTRibbonCategory* each = bar->GetCategory(i); each != nullptr && !each->m_bIsSystem)
            categories.push_back(each);
    return categories;
}

std::vector<CKTRibbonPanel*> CKTRibbonCustomizationData::SiblingPanels(const CKTRibbonPanel* panel)
{
    std::vector<CKTRibbonPanel*> panels;
    const CKTRibbonCategory* category = panel != nullptr ? panel->GetParentCategory() : nullptr;
    if (category == nullptr) return panels;
    // The list includes the panel itself, so callers have to skip it when they shift its
    // neighbours.
    for (int i = 0; i < category->GetPanelCount(); ++i) panels.push_back(category->GetPanel(i));
    return panels;
}

// Orders panels by recorded position and numbers them first if needed. The two lists must be
// different vectors, because out is cleared before panels is read.
void CKTRibbonCustomizationData::SortPanels(const std::vector<CKTRibbonPanel*>& panels,
                                            std::vector<CKTRibbonPanel*>& out)
{
    out.clear();
    if (panels.empty()) return;
    // One unplaced panel is enough to renumber the whole list, and the input order then replaces
    // the recorded positions.
    const bool renumber = std::any_of(panels.begin(), panels.end(), [this](const CKTRibbonPanel* panel) {
        return GetPanelOrder(panel) < 0;
    });
    if (renumber) {
        int next = 0;
        for (const CKTRibbonPanel* panel : panels) {
            const UINT key = GetPanelKey(panel);
            if (key == kNoPanelKey) continue;
            // Hidden panels use up no number: for A, hidden B and C, A gets 0, C gets 1 and B gets
            // kHiddenPosition.
            m_mapPanelOrder[key] = IsPanelHidden(panel) ? kHiddenPosition : next++;
        }
    }
    for (CKTRibbonPanel* panel : panels) {
        const int position = GetPanelOrder(panel);
        // Each panel goes in front of the first one with a greater position, so equal positions
        // keep their input order. Positions 2, 0, 2, 1 for A, B, C, D give B, D, A, C.
        const auto before = std::find_if(out.begin(), out.end(), [&](const CKTRibbonPanel* placed) {
            return GetPanelOrder(placed) > position;
        });
        out.insert(before, panel);
    }
}

void CKTRibbonCustomizationData::SortCategories(const std::vector<CKTRibbonCategory*>& categories,
                                                std::vector<CKTRibbonCategory*>& out)
{
    out.clear();
    if (categories.empty()) return;
    std::vector<CKTRibbonCategory*> work;
    for (CKTRibbonCategory* category : categories)
        if (category != nullptr && !category->m_bIsSystem) work.push_back(category);
    const bool renumber = std::any_of(work.begin(), work.end(), [this](const CKTRibbonCategory* category) {
        return GetCategoryOrder(category) < 0;
    });
    if (renumber) {
        int next = 0;
        // Unlike panels, hidden categories are numbered along with the rest and so keep a real
        // place.
        for (const CKTRibbonCategory* category : work)
            if (category->m_nKey > 0) m_mapCategoryOrder[category->m_nKey] = next++;
    }
    std::vector<CKTRibbonCategory*> sorted;
    for (CKTRibbonCategory* category : work) {
        const int position = GetCategoryOrder(category);
        const auto before = std::find_if(sorted.begin(), sorted.end(), [&](const CKTRibbonCategory* placed) {
            return GetCategoryOrder(placed) > position;
        });
        sorted.insert(before, category);
    }
    // A second stable pass groups by the live context id and keeps the position order inside each
    // group. With A, B, C, D sorted by position and context ids 7, 0, 7, 0, the result is B, D, A,
    // C.
    for (CKTRibbonCategory* category : sorted) {
        const auto before = std::find_if(out.begin(), out.end(), [&](const CKTRibbonCategory* placed) {
            return placed->m_nContextId > category->m_nContextId;
        });
        out.insert(before, category);
    }
}

// ---- positions, visibility, names -------------------------------------------------------------------------------

void CKTRibbonCustomizationData::SetPanelOrder(const CKTRibbonPanel* panel, int position)
{
    const UINT key = GetPanelKey(panel);
    // The old position must be read before the new one is stored, because it decides which
    // neighbours shift and in which direction.
    const int old = GetPanelOrder(panel);
    // Only a panel that has a real position can move; an unplaced or hidden one has no slot that
    // its neighbours could fill.
    if (position == kHiddenPosition || key == kNoPanelKey || old < 0 || old == kHiddenPosition || old == position)
        return;
    m_mapPanelOrder[key] = position;
    for (const CKTRibbonPanel* other : SiblingPanels(panel)) {
        if (other == panel) continue;
        const UINT otherKey = GetPanelKey(other);
        const int at = GetPanelOrder(other);
        if (otherKey == kNoPanelKey || at < 0 || at == kHiddenPosition) continue;
        // Neighbours between the old and new place shift one step towards the gap. With A, B, C, D
        // at 0 to 3, moving A to 2 puts B at 0 and C at 1; moving D to 1 puts B at 2 and C at 3.
        if (old < position && at > old && at <= position) m_mapPanelOrder[otherKey] = at - 1;
        else if (old > position && at >= position && at < old) m_mapPanelOrder[otherKey] = at + 1;
    }
}

void CKTRibbonCustomizationData::SetCategoryOrder(const CKTRibbonCategory* category, int position)
{
    const int old = GetCategoryOrder(category);
    if (category == nullptr || category->m_nKey < 1 || old < 0 || old == position) return;
    m_mapCategoryOrder[category->m_nKey] = position;
    for (const CKTRibbonCategory* other : BarCategories(category)) {
        if (other == category) continue;
        // There is no test for hidden categories here: they hold ordinary positions and shift with
        // the others.
        const int at = GetCategoryOrder(other);
        if (at < 0) continue;
        if (old < position && at > old && at <= position) m_mapCategoryOrder[other->m_nKey] = at - 1;
        else if (old > position && at >= position && at < old) m_mapCategoryOrder[other->m_nKey] = at + 1;
    }
}

// Pulls later siblings down by one: when B leaves A, B, C, D at 0 to 3, C goes to 1 and D to 2.
// The gap is read from the panel's own entry, so call this before that entry is overwritten or the
// panel leaves its category.
void CKTRibbonCustomizationData::ClosePanelOrderGap(const CKTRibbonPanel* panel)
{
    const int gap = GetPanelOrder(panel);
    if (gap < 0) return;
    for (const CKTRibbonPanel* other : SiblingPanels(panel)) {
        const int at = GetPanelOrder(other);
        if (other != panel && at >= 0 && at != kHiddenPosition && at > gap) m_mapPanelOrder[GetPanelKey(other)] = at - 1;
    }
}

void CKTRibbonCustomizationData::CloseCategoryOrderGap(const CKTRibbonCategory* category)
{
    const int gap = GetCategoryOrder(category);
    if (gap < 0) return;
    for (const CKTRibbonCategory* other : BarCategories(category)) {
        const int at = GetCategoryOrder(other);
        if (other != category && at >= 0 && at > gap) m_mapCategoryOrder[other->m_nKey] = at - 1;
    }
}

void CKTRibbonCustomizationData::SetPanelVisible(const CKTRibbonPanel* panel, BOOL visible)
{
    const UINT key = GetPanelKey(panel);
    if (key == kNoPanelKey) return;
    // Asking for the state the panel already has changes nothing, so a key is not listed twice and
    // a gap is not closed twice.
    const BOOL hidden = IsPanelHidden(panel);
    if (visible && hidden) {
        m_arHiddenPanels.erase(std::remove(m_arHiddenPanels.begin(), m_arHiddenPanels.end(), key),
                               m_arHiddenPanels.end());
        // Without an entry the panel counts as unplaced, so the next SortPanels on a list that
        // holds it renumbers that list and gives it a place by input order.
        m_mapPanelOrder.erase(key);
    } else if (!visible && !hidden) {
        // The gap has to be closed while the real position is still recorded; after the two lines
        // below it would be lost.
        ClosePanelOrderGap(panel);
        m_arHiddenPanels.push_back(key);
        m_mapPanelOrder[key] = kHiddenPosition;
    }
}

void CKTRibbonCustomizationData::SetCategoryVisible(const CKTRibbonCategory* category, BOOL visible)
{
    if (category == nullptr || category->m_nKey <= 0) return;
    const int key = category->m_nKey;
    // Only the hidden list changes. The position stays, so a category shown again returns to its
    // recorded place.
    if (visible) {
        m_arHiddenCategories.erase(std::remove(m_arHiddenCategories.begin(), m_arHiddenCategories.end(), key),
                                   m_arHiddenCategories.end());
    } else if (!KeyListed(m_arHiddenCategories, key)) {
        m_arHiddenCategories.push_back(key);
    }
}

void CKTRibbonCustomizationData::SetCategoryName(const CKTRibbonCategory* category, LPCSTR name)
{
    if (category == nullptr || category->m_nKey <= 0) return;
    if (CKTRibbonCustomCategory* record = FindCustomCategory(category->m_nKey)) record->m_strName = name;
    else m_mapCategoryNames[category->m_nKey] = name;
}

void CKTRibbonCustomizationData::SetPanelName(const CKTRibbonPanel* panel, LPCSTR name)
{
    // A custom panel's name goes into its record because GetPanelName looks there first; an entry
    // in the name map would be masked by it.
    if (CKTRibbonCustomPanel* record = GetCustomPanel(panel)) {
        record->m_strName = name;
        return;
    }
    const UINT key = GetPanelKey(panel);
    if (key != kNoPanelKey) m_mapPanelNames[key] = name;
}

void CKTRibbonCustomizationData::SetElementName(const CKTBaseRibbonElement* element, LPCSTR name)
{
    // Element names are kept only in custom panel records, so for an element of a built-in panel
    // this does nothing.
    if (CKTRibbonCustomElement* record = GetCustomElement(element)) record->SetName(name);
}

void CKTRibbonCustomizationData::SetCustomImageIndex(const CKTBaseRibbonElement* element, int index)
{
    if (CKTRibbonCustomElement* record = GetCustomElement(element)) record->m_nCustomIcon = index;
}

CKTRibbonCustomCategory* CKTRibbonCustomizationData::SetCustomCategoryContextID(const CKTRibbonCategory* category,
                                                                              int contextId)
{
    CKTRibbonCustomCategory* record = category != nullptr ? FindCustomCategory(category->m_nKey) : nullptr;
    if (record != nullptr) record->m_nContextID = contextId;
    return record;
}

// ---- records ----------------------------------------------------------------------------------------------------

void CKTRibbonCustomizationData::AddCustomCategory(const CKTRibbonCategory* category, int position, int contextId)
{
    if (category == nullptr || category->m_nKey <= 0) return;
    auto record = std::make_unique<CKTRibbonCustomCategory>(*category);
    record->m_nContextID = contextId;
    // The record is appended without a search for an earlier one. Call this once per category,
    // since FindCustomCategory returns the first record with a key.
    m_arCustomCategories.push_back(std::move(record));
    for (const CKTRibbonCategory* other : BarCategories(category)) {
        const int at = GetCategoryOrder(other);
        // Makes room: with position 1, categories at 1 and 2 move to 2 and 3. The position must be
        // 0 or more, or unplaced categories, which read as -1, would be shifted as well.
        if (other != category && at >= position) m_mapCategoryOrder[other->m_nKey] = at + 1;
    }
    m_mapCategoryOrder[category->m_nKey] = position;
}

void CKTRibbonCustomizationData::AddCustomPanel(const CKTRibbonPanel* panel, int position)
{
    const UINT key = GetPanelKey(panel);
    if (key == kNoPanelKey) return;
    // The key contains the category, so the panel must already have its parent. A record already
    // under this key is replaced and destroyed.
    m_mapCustomPanels[key] = std::make_unique<CKTRibbonCustomPanel>(*panel, position);
    for (const CKTRibbonPanel* other : SiblingPanels(panel)) {
        const int at = GetPanelOrder(other);
        if (other == panel || at < 0 || at == kHiddenPosition || IsPanelHidden(other)) continue;
        if (at >= position) m_mapPanelOrder[GetPanelKey(other)] = at + 1;
    }
    m_mapPanelOrder[key] = position;
}

void CKTRibbonCustomizationData::AddCustomElement(const CKTRibbonPanel* panel, const CKTBaseRibbonElement* element)
{
    if (panel == nullptr || element == nullptr || !panel->m_bIsCustom) return;
    // AddElement refuses a command that is already listed and its result is dropped, so adding the
    // same command twice leaves one record.
    if (CKTRibbonCustomPanel* record = GetCustomPanel(panel)) record->AddElement(CKTRibbonCustomElement(*element));
}

void CKTRibbonCustomizationData::RemoveCustomCategory(const CKTRibbonCategory* category)
{
    if (category == nullptr || category->m_nKey <= 0) return;
    // The neighbours are found through the category's bar, so the live category must still be
    // attached to it when this is called.
    CloseCategoryOrderGap(category);
    const auto found = std::find_if(m_arCustomCategories.begin(), m_arCustomCategories.end(),
                                    [&](const auto& record) { return record && record->m_nKey == category->m_nKey; });
    if (found != m_arCustomCategories.end()) m_arCustomCategories.erase(found);
}

void CKTRibbonCustomizationData::RemoveCustomPanel(const CKTRibbonPanel* panel)
{
    if (panel == nullptr || panel->m_nKey <= 0) return;
    ClosePanelOrderGap(panel);
    // The returned owner is not kept, which destroys the record here. The panel must still be in
    // its category, as both this call and the one above need its parent.
    TakeOwnRecord(panel);
}

void CKTRibbonCustomizationData::RemoveCustomElement(const CKTBaseRibbonElement* element)
{
    if (element == nullptr) return;
    if (CKTRibbonCustomPanel* record = FindOwnRecord(element->GetParentPanel()))
        record->RemoveElement(int(element->GetID()));
}

BOOL CKTRibbonCustomizationData::MovePanelToCategory(CKTRibbonPanel* panel, CKTRibbonCategory* target, BOOL toStart)
{
    if (panel == nullptr || target == nullptr || panel->m_nKey <= 0) return FALSE;
    CKTRibbonCategory* source = panel->GetParentCategory();
    if (source == nullptr) return FALSE;
    // Taken out first, because after the move the panel has another key and the record could not
    // be found under the old one.
    std::unique_ptr<CKTRibbonCustomPanel> record = TakeOwnRecord(panel);
    // The home is noted on the first move only, so after several moves it still names the starting
    // place. The index has to be read before the panel is removed.
    if (panel->m_pHomeCategory == nullptr) {
        panel->m_pHomeCategory = source;
        panel->m_nHomeIndex = source->GetPanelIndex(panel);
    }
    source->RemovePanel(source->GetPanelIndex(panel), FALSE);
    target->InsertPanel(panel, toStart ? 0 : -1);
    // The key is worked out again for the new parent: panel 3 going from category 5 to 8 changes
    // from 0x30005 to 0x30008.
    const UINT key = GetPanelKey(panel);
    if (key != kNoPanelKey) {
        // The count already includes the panel, so for a target that now has four panels the last
        // position is 3.
        m_mapPanelOrder[key] = toStart ? 0 : target->GetPanelCount() - 1;
        if (record != nullptr) m_mapCustomPanels[key] = std::move(record);
    }
    for (int i = 0; i < panel->GetElementCount(); ++i) {
        CKTBaseRibbonElement* element = panel->GetElement(i);
        if (element == nullptr) continue;
        // Set only while empty, so a second move does not replace the first source category.
        if (element->m_pDragSourceCategory == nullptr) element->m_pDragSourceCategory = source;
        element->SetParentCategory(target);
    }
    return TRUE;
}

BOOL CKTRibbonCustomizationData::MoveElement(const CKTBaseRibbonElement* element, int offset)
{
    if (offset == 0) return TRUE;
    if (element == nullptr) return FALSE;
    CKTRibbonCustomPanel* record = GetCustomPanel(element->GetParentPanel());
    if (record == nullptr) return FALSE;
    const int from = record->IndexOfElement(int(element->GetID()));
    if (from < 0) return FALSE;
    auto moved = std::move(record->m_arElements[size_t(from)]);
    record->m_arElements.erase(record->m_arElements.begin() + from);
    // The record is already out of the list, so the size is the last valid slot. With four
    // records, moving index 1 by 5 gives 6, cut to 3, the end; moving it by -3 gives 0. Only the
    // record moves, not the live element.
    const int to = std::clamp(from + offset, 0, int(record->m_arElements.size()));
    record->m_arElements.insert(record->m_arElements.begin() + to, std::move(moved));
    return TRUE;
}

BOOL CKTRibbonCustomizationData::MoveElementToPanel(CKTBaseRibbonElement* element, CKTRibbonPanel* target,
                                                    BOOL toStart)
{
    CKTRibbonPanel* source = element != nullptr ? element->GetParentPanel() : nullptr;
    CKTRibbonCustomPanel* from = GetCustomPanel(source);
    CKTRibbonCustomPanel* to = GetCustomPanel(target);
    // Both panels need a custom record. A null element or target also ends here, because
    // GetCustomPanel returns null for a null panel.
    if (from == nullptr || to == nullptr || source == target) return FALSE;
    const int recordIndex = from->IndexOfElement(int(element->GetID()));
    const int liveIndex = source->IndexOf(element);
    // Both places are checked before anything changes, so a failure leaves the records and the
    // live panels as they were.
    if (recordIndex < 0 || liveIndex < 0) return FALSE;
    auto record = std::move(from->m_arElements[size_t(recordIndex)]);
    from->m_arElements.erase(from->m_arElements.begin() + recordIndex);
    // A negative index marks an element that has not been moved yet. The source must be noted
    // before the removal below, and later moves keep the first one.
    if (element->m_nDragSourceIndex < 0) {
        element->m_pDragSourcePanel = source;
        element->m_nDragSourceIndex = liveIndex;
        element->m_pDragSourceCategory = element->GetParentCategory();
    }
    source->RemoveElement(liveIndex, FALSE);
    to->m_arElements.insert(toStart ? to->m_arElements.begin() : to->m_arElements.end(), std::move(record));
    target->Insert(element, toStart ? 0 : -1);
    return TRUE;
}

// ---- the whole object -------------------------------------------------------------------------------------------

void CKTRibbonCustomizationData::ResetHiddenOrdersAndNames()
{
    m_arHiddenCategories.clear();
    m_mapCategoryOrder.clear();
    m_mapCategoryNames.clear();
    m_arHiddenPanels.clear();
    m_mapPanelOrder.clear();
    m_mapPanelNames.clear();
}

void CKTRibbonCustomizationData::Reset(CKTRibbonBar*)
{
    ResetHiddenOrdersAndNames();
    m_arCustomCategories.clear();
    m_mapCustomPanels.clear();
}

void CKTRibbonCustomizationData::CopyFrom(const CKTRibbonCustomizationData& other)
{
    // Without this test, copying an object onto itself would empty it in Reset before anything was
    // read.
    if (&other == this) return;
    Reset();
    m_arHiddenCategories = other.m_arHiddenCategories;
    m_mapCategoryOrder = other.m_mapCategoryOrder;
    m_mapCategoryNames = other.m_mapCategoryNames;
    // Each record has a single owner, so the copy builds new ones, and later edits to either
    // object do not reach the other. The version stamp is not copied.
    for (const auto& record : other.m_arCustomCategories)
        if (record != nullptr) m_arCustomCategories.push_back(std::make_unique<CKTRibbonCustomCategory>(*record));
    m_arHiddenPanels = other.m_arHiddenPanels;
    m_mapPanelOrder = other.m_mapPanelOrder;
    m_mapPanelNames = other.m_mapPanelNames;
    for (const auto& [key, record] : other.m_mapCustomPanels)
        if (record != nullptr) m_mapCustomPanels[key] = std::make_unique<CKTRibbonCustomPanel>(*record);
}

void CKTRibbonCustomizationData::GetCustomElements(CKTRibbonPanel* panel, std::vector<CKTBaseRibbonElement*>& out) const
{
    const CKTRibbonCustomPanel* record = GetCustomPanel(panel);
    if (record == nullptr) return;
    // Results follow the order of the records, not of the live panel, and are added to whatever
    // out already holds. Records without a live element are passed over.
    for (const auto& element : record->m_arElements)
        if (element != nullptr)
            if (CKTBaseRibbonElement* live = panel->FindElementByID(UINT(element->m_nID))) out.push_back(live);
}

BOOL CKTRibbonCustomizationData::ApplyTo(CKTRibbonBar& bar)
{
    bar.ApplyCustomization(*this);
    // Applying replaces any earlier stamp with the bar's version, whereas StampVersion sets one
    // only when none is there.
    m_nVersionStamp = bar.GetDescriptionVersion();
    m_bVersionStamped = TRUE;
    return TRUE;
}

void CKTRibbonCustomizationData::StampVersion(int version)
{
    if (m_bVersionStamped) return;
    m_nVersionStamp = version;
    m_bVersionStamped = TRUE;
}

BOOL CKTRibbonCustomizationData::SaveToXML(CString& text) const
{
    text.Empty();
    CKTRibbonCustomizationInfo info;
    CKTRibbonCustomizationCollector(info, 0).CollectData(*this);
    // The format is a static setting shared by all users of the tag manager, so it is put back
    // once the text is written.
    const int savedFormat = CKTTagManager::s_format;
    CKTTagManager::s_format = 0;
    info.ToTag(text);
    CKTTagManager::s_format = savedFormat;
    return !text.IsEmpty();
}

BOOL CKTRibbonCustomizationData::LoadFromXML(const CString& text, CKTRibbonBar*)
{
    // The old content goes before parsing, so text that cannot be read leaves the data empty. The
    // constructor also relies on this, because it adds to the maps and lists.
    Reset();
    CKTRibbonCustomizationInfo info;
    if (!info.FromTag(text)) return FALSE;
    CKTRibbonCustomizationConstructor(info).ConstructData(*this);
    return TRUE;
}
