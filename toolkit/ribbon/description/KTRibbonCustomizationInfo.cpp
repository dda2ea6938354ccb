/*
 * Reads and writes a user's ribbon customisation as a document: a root holding a header with the
 * versions, then category data and panel data. Both data blocks carry hidden keys, positions and
 * names by key, handled by shared templates, plus custom records. Reading takes known items out of
 * the text step by step, and RestIsWhole then judges what remains, so each reader must remove its
 * items before that test. ReadDocument joins the verdicts of all levels. Records are appended to
 * what is already held, so a document is read into a fresh object.
 */
#include "toolkit/ribbon/description/KTRibbonCustomizationInfo.h"

#include "toolkit/ribbon/description/RibbonTagIo.h"

using namespace ribbon_tag_io;

namespace {

// Keys and positions are compared against a value no real one takes, so
// every one is written.
constexpr int kNeverWritten = -111111;
// This is -1 seen as a UINT, the value at which KeyText for panels and the ORIGINAL item are left
// out.
constexpr UINT kNoPanelKey = 0xFFFFFFFFu;

// What a reader left of its text is whole: nothing, or complete elements it
// does not know (a later version's). A cut or unclosed element, or loose
// text, is damage: the customisation is then not applied at all.
BOOL RestIsWhole(CString rest)
{
    // Takes one element off the front in each round. An unknown X, opened and closed around a 1,
    // is removed and leaves nothing, so the result is TRUE; with its closing tag missing the
    // removal fails and the result is FALSE.
    for (;;) {
        rest.Trim();
        if (rest.IsEmpty()) return TRUE;
        const int close = rest.Find('>');
        // Find gives -1 without a closing bracket and 1 for an empty name, so one comparison
        // refuses both. A closing tag with no opening one is refused by the slash.
        if (rest[0] != '<' || close <= 1 || rest[1] == '/') return FALSE;
        const CString name = rest.Mid(1, close - 1);
        CString value;
        // The text must get shorter in every round, or the loop would not end.
        const int before = rest.GetLength();
        if (!CKTTagManager::ExcludeTagFromText(rest, name, value) || rest.GetLength() >= before) return FALSE;
    }
}

template <class Record>
void ReadRecords(const CString& listText, LPCSTR itemName, std::vector<std::unique_ptr<Record>>& records)
{
    CKTTagManager manager(listText);
    std::vector<CString> items;
    manager.ExcludeTags(itemName, items);
    for (CString& item : items) {
        auto record = std::make_unique<Record>();
        record->FromTag(item);
        records.push_back(std::move(record));
    }
}

template <class Record>
void WriteRecords(CString& text, LPCSTR listName, LPCSTR itemName,
                  const std::vector<std::unique_ptr<Record>>& records)
{
    CString list;
    for (const auto& record : records) {
        CString value;
        record->ToTag(value);
        // A record with nothing but default values gives an empty text; the TRUE flag writes it
        // all the same, so it is not lost from the list.
        CKTTagManager::WriteItem(list, itemName, value, TRUE);
    }
    CKTTagManager::WriteItem(text, listName, list);
}

// "ITEM"s holding "KEY_MAP" and "VALUE"; an item without "VALUE" is skipped.
template <class Key, class Reader>
void ReadKeyedItems(const CString& listText, Reader readValue)
{
    CKTTagManager manager(listText);
    std::vector<CString> items;
    manager.ExcludeTags("ITEM", items);
    for (CString& item : items) {
        CKTTagManager itemManager(item);
        // The key stays 0 when KEY_MAP cannot be read. The casts between int and UINT carry the
        // same 32 bits, so -1 and 4294967295 name the same key.
        Key key = 0;
        if constexpr (std::is_same_v<Key, int>) {
            UINT number = 0;
            if (itemManager.ReadUInt("KEY_MAP", number))
                key = static_cast<int>(number);
        } else {
            int number = 0;
            if (itemManager.ReadInt("KEY_MAP", number))
                key = static_cast<Key>(number);
        }
        readValue(itemManager, key);
    }
}

template <class Key>
void ReadIndexes(const CString& listText, std::map<Key, int>& indexes)
{
    ReadKeyedItems<Key>(listText, [&](CKTTagManager& item, Key key) {
        UINT value = 0;
        // Without a readable number the map is left alone; a repeated key takes the later value.
        if (item.ReadUInt("VALUE", value))
            indexes[key] = static_cast<int>(value);
    });
}

template <class Key>
void ReadNames(const CString& listText, std::map<Key, CString>& names)
{
    ReadKeyedItems<Key>(listText, [&](CKTTagManager& item, Key key) {
        CString name;
        item.ReadStringDecoded("VALUE", name);
        names[key] = name;
    });
}

template <class Hidden>
void ReadHidden(const CString& listText, std::vector<Hidden>& hidden)
{
    CKTTagManager manager(listText);
    std::vector<CString> items;
    manager.ExcludeTags("ITEM", items);
    // Hidden items hold the bare number as their text, without KEY_MAP or VALUE, and so are
    // converted directly.
    for (CString& item : items)
        hidden.push_back(static_cast<Hidden>(CKTTagManager::ConvertInteger(item)));
}

// Joins two items that are already written into one ITEM, such as a KEY_MAP of 5 followed by a
// VALUE of 2.
CString KeyItem(const CString& key, const CString& value)
{
    CString item;
    CKTTagManager::AppendItem(item, key);
    CKTTagManager::AppendItem(item, value);
    CString wrapped;
    CKTTagManager::WriteItem(wrapped, "ITEM", item);
    return wrapped;
}

// Category keys are written "%d", every value; panel keys "%u", where a
// hidden panel key of -1 is left out. A map entry's key is always written:
// left out, it would read back as key 0.
CString KeyText(LPCSTR name, int key)
{
    return CKTTagManager::WriteInt(name, key, kNeverWritten);
}
CString KeyText(LPCSTR name, UINT key)
{
    return CKTTagManager::WriteUInt(name, key, kNoPanelKey);
}
CString MapKeyText(int key)
{
    return KeyText("KEY_MAP", key);
}
CString MapKeyText(UINT key)
{
    // Formatted directly because KeyText would leave out 4294967295, and the entry would then come
    // back under key 0.
    CString number;
    number.Format("%u", key);
    return CKTTagManager::WriteTag("KEY_MAP", number);
}

// "HIDDEN", "INDEX" and "NAMES" of the category or panel data.
template <class Key>
void ReadKeyedLists(CKTTagManager& manager, std::vector<Key>& hidden, std::map<Key, int>& indexes,
                    std::map<Key, CString>& names)
{
    CString list;
    if (manager.ExcludeTag("HIDDEN", list))
        ReadHidden(list, hidden);
    if (manager.ExcludeTag("INDEX", list))
        ReadIndexes(list, indexes);
    if (manager.ExcludeTag("NAMES", list))
        ReadNames(list, names);
}

template <class Key>
void WriteKeyedLists(CString& text, const std::vector<Key>& hidden, const std::map<Key, int>& indexes,
                     const std::map<Key, CString>& names)
{
    CString hiddenItems;
    for (Key key : hidden)
        CKTTagManager::AppendItem(hiddenItems, KeyText("ITEM", key));
    CKTTagManager::WriteItem(text, "HIDDEN", hiddenItems);
    CString indexItems;
    // A map is walked in rising key order, so equal contents give equal text whatever the order of
    // insertion.
    for (const auto& [key, index] : indexes)
        CKTTagManager::AppendItem(indexItems,
                                  KeyItem(MapKeyText(key), CKTTagManager::WriteInt("VALUE", index, kNeverWritten)));
    CKTTagManager::WriteItem(text, "INDEX", indexItems);
    CString nameItems;
    for (const auto& [key, name] : names)
        CKTTagManager::AppendItem(nameItems, KeyItem(MapKeyText(key), CKTTagManager::WriteString("VALUE", name)));
    CKTTagManager::WriteItem(text, "NAMES", nameItems);
}

}  // namespace

// ---- custom records ------------------------------------------------------------

BOOL CKTRibbonCustomizationInfo::XCustomElement::FromTag(const CString& text)
{
    CKTTagManager manager(text);
    manager.ReadInt("ID", m_nID);
    ReadText(manager, "TEXT", m_strName);
    ReadIntU(manager, "IMAGE", m_nCustomIcon);
    return TRUE;
}

void CKTRibbonCustomizationInfo::XCustomElement::ToTag(CString& text) const
{
    WriteUInt(text, "ID", static_cast<UINT>(m_nID), 0);
    WriteText(text, "TEXT", m_strName);
    WriteInt(text, "IMAGE", m_nCustomIcon, -1);
}

BOOL CKTRibbonCustomizationInfo::XCustomPanel::FromTag(const CString& text)
{
    CKTTagManager manager(text);
    CString elements;
    // The elements come out first, as each has an ID and a TEXT of its own, names the panel reads
    // next.
    if (manager.ExcludeTag("ELEMENTS", elements))
        ReadRecords(elements, "ELEMENT", m_arElements);
    manager.ReadInt("ID", m_nID);
    ReadIntU(manager, "KEY", m_nKey);
    ReadText(manager, "TEXT", m_strName);
    ReadIntU(manager, "INDEX", m_nIndex);
    manager.ReadInt("ORIGINAL", m_nOriginal);
    return TRUE;
}

void CKTRibbonCustomizationInfo::XCustomPanel::ToTag(CString& text) const
{
    WriteUInt(text, "ID", static_cast<UINT>(m_nID), 0);
    WriteInt(text, "KEY", m_nKey, 0);
    WriteText(text, "TEXT", m_strName);
    WriteInt(text, "INDEX", m_nIndex, -1);
    // An original of -1 becomes 4294967295 in the cast and is left out; 0 is written.
    WriteUInt(text, "ORIGINAL", static_cast<UINT>(m_nOriginal), kNoPanelKey);
    WriteRecords(text, "ELEMENTS", "ELEMENT", m_arElements);
}

BOOL CKTRibbonCustomizationInfo::XCustomCategory::FromTag(const CString& text)
{
    CKTTagManager manager(text);
    CString panels;
    // Custom panels have their own KEY and TEXT, so they are removed before the category's are
    // read.
    if (manager.ExcludeTag("PANELS", panels))
        ReadRecords(panels, "PANEL", m_arPanels);
    LONG context = 0;
    if (manager.ReadLong("CONTEXT", context))
        m_uiContextID = static_cast<UINT>(context);
    ReadIntU(manager, "KEY", m_nKey);
    ReadText(manager, "TEXT", m_strName);
    return TRUE;
}

void CKTRibbonCustomizationInfo::XCustomCategory::ToTag(CString& text) const
{
    WriteUInt(text, "CONTEXT", m_uiContextID, 0);
    WriteInt(text, "KEY", m_nKey, 0);
    WriteText(text, "TEXT", m_strName);
    WriteRecords(text, "PANELS", "PANEL", m_arPanels);
}

// ---- category and panel data ---------------------------------------------------------

BOOL CKTRibbonCustomizationInfo::XDataCategory::FromTag(const CString& text)
{
    CKTTagManager manager(text);
    CString list;
    // CUSTOM has to go before the keyed lists: the custom panels inside it write an INDEX item,
    // which could be taken for the INDEX list.
    if (manager.ExcludeTag("CUSTOM", list))
        ReadRecords(list, "CATEGORY", m_arCustom);
    ReadKeyedLists(manager, m_arHidden, m_mapIndexes, m_mapNames);
    return RestIsWhole(manager.GetBuffer());
}

void CKTRibbonCustomizationInfo::XDataCategory::ToTag(CString& text) const
{
    WriteKeyedLists(text, m_arHidden, m_mapIndexes, m_mapNames);
    WriteRecords(text, "CUSTOM", "CATEGORY", m_arCustom);
}

BOOL CKTRibbonCustomizationInfo::XDataPanel::FromTag(const CString& text)
{
    CKTTagManager manager(text);
    CString list;
    if (manager.ExcludeTag("CUSTOM", list)) {
        // An entry without a PANEL item is passed by. CUSTOM is again removed ahead of the keyed
        // lists because of the panels' own INDEX.
        ReadKeyedItems<UINT>(list, [&](CKTTagManager& item, UINT key) {
            CString panel;
            if (!item.ExcludeTag("PANEL", panel))
                return;
            auto record = std::make_unique<XCustomPanel>();
            record->FromTag(panel);
            m_mapCustom[key] = std::move(record);  // a repeated key deletes the panel it replaces
        });
    }
    ReadKeyedLists(manager, m_arHidden, m_mapIndexes, m_mapNames);
    return RestIsWhole(manager.GetBuffer());
}

void CKTRibbonCustomizationInfo::XDataPanel::ToTag(CString& text) const
{
    WriteKeyedLists(text, m_arHidden, m_mapIndexes, m_mapNames);
    CString custom;
    for (const auto& [key, panel] : m_mapCustom) {
        CString value;
        panel->ToTag(value);
        CString panelItem;
        // Written even when the panel's text is empty, since FromTag drops an entry that has no
        // PANEL.
        CKTTagManager::WriteItem(panelItem, "PANEL", value, TRUE);
        CKTTagManager::AppendItem(custom, KeyItem(MapKeyText(key), panelItem));
    }
    CKTTagManager::WriteItem(text, "CUSTOM", custom);
}

// ---- document --------------------------------------------------------------------------

BOOL CKTRibbonCustomizationInfo::ReadDocument(const CString& text)
{
    CKTTagManager document(text);
    CString root;
    // A document without the root or the header is refused before any member is changed.
    if (!document.ExcludeTag(kRootName, root))
        return FALSE;
    CKTTagManager manager(root);
    CString header;
    if (!manager.ExcludeTag(kTagHeader, header))
        return FALSE;
    CKTTagManager headerManager(header);
    ReadVersions(headerManager);
    CString data;
    // Judges what stands beside the root; the text inside it is judged at the end.
    BOOL whole = RestIsWhole(document.GetBuffer());
    // A missing block is no failure. A damaged one clears the flag but reading goes on, so after
    // FALSE the object may hold part of the data and must not be applied.
    if (manager.ExcludeTag("DATA_CATEGORY", data) && !m_CategoryData.FromTag(data))
        whole = FALSE;
    if (manager.ExcludeTag("DATA_PANEL", data) && !m_PanelData.FromTag(data))
        whole = FALSE;
    return whole && RestIsWhole(manager.GetBuffer());
}

void CKTRibbonCustomizationInfo::ToTag(CString& text) const
{
    CString header;
    WriteVersions(header);
    CString root;
    // Always written: readers refuse a document without it, also at version 0.
    CKTTagManager::WriteItem(root, kTagHeader, header, TRUE);
    CString data;
    m_CategoryData.ToTag(data);
    CKTTagManager::WriteItem(root, "DATA_CATEGORY", data);
    // The same text is used for both blocks and ToTag appends, so without emptying it the category
    // data would be repeated inside DATA_PANEL.
    data.Empty();
    m_PanelData.ToTag(data);
    CKTTagManager::WriteItem(root, "DATA_PANEL", data);
    CKTTagManager::WriteItem(text, kRootName, root);
}
