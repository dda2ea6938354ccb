// Reading and writing helpers shared by the ribbon description records:
// the value kinds of the records' items and their lists of records.
// Internal to the description sources.
#pragma once

#include <memory>
#include <vector>

#include "toolkit/ribbon/description/KTBaseRibbonInfo.h"
#include "toolkit/ribbon/description/KTDescriptionCheck.h"
#include "toolkit/ribbon/description/KTTagManager.h"

namespace ribbon_tag_io {

// Text values: entities decoded on reading, encoded on writing, written when not empty.
inline void ReadText(CKTTagManager& manager, LPCSTR name, CString& value)
{
    manager.ReadStringDecoded(name, value);
}
inline void WriteText(CString& text, LPCSTR name, const CString& value)
{
    CKTTagManager::AppendItem(text, CKTTagManager::WriteString(name, value));
}

// Integers read as unsigned into a signed member, so "-1" reads as -1.
inline BOOL ReadIntU(CKTTagManager& manager, LPCSTR name, int& value)
{
    UINT number = 0;
    if (!manager.ReadUInt(name, number))
        return FALSE;
    value = static_cast<int>(number);
    return TRUE;
}
// An integer read into a value that starts at `absent`, then clamped.
inline void ReadClamped(CKTTagManager& manager, LPCSTR name, int& value, int absent, int low, int high)
{
    int number = absent;
    ReadIntU(manager, name, number);
    value = number < low ? low : (number > high ? high : number);
}
inline void ReadMask(CKTTagManager& manager, LPCSTR name, DWORD& value)
{
    LONG number = 0;
    if (manager.ReadLong(name, number))
        value = static_cast<DWORD>(number);
}
inline void WriteInt(CString& text, LPCSTR name, int value, int defaultValue)
{
    CKTTagManager::AppendItem(text, CKTTagManager::WriteInt(name, value, defaultValue));
}
inline void WriteUInt(CString& text, LPCSTR name, UINT value, UINT defaultValue)
{
    CKTTagManager::AppendItem(text, CKTTagManager::WriteUInt(name, value, defaultValue));
}
inline void WriteUIntAlways(CString& text, LPCSTR name, UINT value)
{
    CString number;
    number.Format("%u", value);
    CKTTagManager::AppendItem(text, CKTTagManager::WriteTag(name, number));
}
inline void WriteBool(CString& text, LPCSTR name, BOOL value, BOOL defaultValue)
{
    CKTTagManager::AppendItem(text, CKTTagManager::WriteBool(name, value ? TRUE : FALSE, defaultValue ? TRUE : FALSE));
}

// "ID": the item taken out, its "NAME" and "VALUE" read.
inline void ReadID(CKTTagManager& manager, CKTBaseInfo::XID& id)
{
    CString value;
    if (manager.ExcludeTag(CKTBaseInfo::kTagId, value))
        id.ReadFields(value);
}
inline void WriteID(CString& text, const CKTBaseInfo::XID& id)
{
    CString value;
    id.ToTag(value);
    CKTTagManager::WriteItem(text, CKTBaseInfo::kTagId, value);
}
// An image item: its id (a bare value is the resource name).
inline BOOL ReadImage(CKTTagManager& manager, LPCSTR name, CKTBaseInfo::XImage& image)
{
    CString value;
    if (!manager.ExcludeTag(name, value))
        return FALSE;
    image.m_ID.FromTag(value);
    return TRUE;
}
inline void WriteImage(CString& text, LPCSTR name, const CKTBaseInfo::XImage& image)
{
    CString value;
    image.ToTag(value);
    CKTTagManager::WriteItem(text, name, value);
}
// A record written into a fresh text and wrapped as the named item.
inline void WriteRecord(CString& text, LPCSTR name, const CKTBaseInfo::XBase& record)
{
    CString value;
    record.ToTag(value);
    CKTTagManager::WriteItem(text, name, value);
}

// Counts the record lists being read, so that nesting stops at the limit.
class NestingGuard {
public:
    NestingGuard() { ++s_depth; }
    ~NestingGuard() { --s_depth; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
    static bool TooDeep() { return s_depth >= CKTBaseRibbonInfo::kMaxNesting; }

private:
    static inline int s_depth = 0;  // user-interface thread only
};

// Reads every "<itemName>" item of a list into records of kind T. Items of
// unknown kinds, of kinds T does not cover, and lists nested beyond the
// limit are skipped (their records deleted) and reported to the open check.
template <class T>
void ReadRecordList(const CString& listText, LPCSTR itemName, std::vector<std::unique_ptr<T>>& records)
{
    if (NestingGuard::TooDeep()) {
        CKTDescriptionCheck::ReportLeftUnread("lists nested too deeply: the deeper ones left out", listText);
        return;
    }
    NestingGuard guard;
    CKTTagManager manager(listText);
    std::vector<CString> items;
    manager.ExcludeTags(itemName, items);
    for (const CString& item : items) {
        std::unique_ptr<CKTBaseInfo::XBase> record = CKTBaseRibbonInfo::CreateRecordFromTag(item);
        if (T* typed = dynamic_cast<T*>(record.get())) {
            record.release();
            records.emplace_back(typed);
        } else if (record) {
            CKTDescriptionCheck::ReportLeftOut(CString("a \"") + record->m_strElementName + "\" in a list of \"" +
                                               itemName + "\": left out");
        }
    }
}

// Reads the list item "<listName>" when present.
template <class T>
void ReadRecordListItem(CKTTagManager& manager, LPCSTR listName, LPCSTR itemName,
                        std::vector<std::unique_ptr<T>>& records)
{
    CString list;
    if (manager.ExcludeTag(listName, list))
        ReadRecordList(list, itemName, records);
}

template <class T>
void WriteRecordList(CString& text, LPCSTR listName, LPCSTR itemName, const std::vector<std::unique_ptr<T>>& records)
{
    CString list;
    for (const auto& record : records) {
        CString value;
        record->ToTag(value);
        CKTTagManager::WriteItem(list, itemName, value);
    }
    CKTTagManager::WriteItem(text, listName, list);
}

// Reads a single record item into a new record of kind T.
template <class T>
void ReadOwnedRecord(CKTTagManager& manager, LPCSTR name, std::unique_ptr<T>& record)
{
    CString value;
    if (!manager.ExcludeTag(name, value))
        return;
    auto fresh = std::make_unique<T>();
    fresh->FromTag(value);
    record = std::move(fresh);  // the record it replaces is deleted
}

}  // namespace ribbon_tag_io
