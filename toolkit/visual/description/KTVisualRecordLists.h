// Lists of owned records inside a description: deleting them, and reading
// and writing a list block with one item block per record.
#pragma once

#include <memory>

#include "toolkit/visual/description/KTVisualTags.h"

// Deletes every record in index order and empties the list.
template <class Record>
void DeleteRecords(CArray<Record*, Record*>& records)
{
    for (INT_PTR i = 0; i < records.GetSize(); ++i)
        delete records[i];
    records.RemoveAll();
}

// Every item block of the list block, read by a new record of that kind;
// kept when its reader accepts the block.
template <class Record, class Base>
void ReadRecordList(CKTVisualTagReader& reader, LPCSTR listTag, LPCSTR itemTag, CArray<Base*, Base*>& records)
{
    CString list;
    if (!reader.Block(listTag, list))
        return;
    CKTVisualTagReader items(list);
    CStringArray blocks;
    items.List(itemTag, blocks);
    for (INT_PTR i = 0; i < blocks.GetSize(); ++i) {
        auto record = std::make_unique<Record>();
        if (record->FromTag(blocks[i]))
            records.Add(record.release());
    }
}

// One item block per record, in list order (empty ones too unless
// skipEmpty), in a list block written when it holds anything.
template <class Base>
void WriteRecordList(CString& text, LPCSTR listTag, LPCSTR itemTag, const CArray<Base*, Base*>& records,
                     BOOL skipEmpty = FALSE)
{
    CString list;
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        CString item;
        if (records[i] != nullptr)
            records[i]->ToTag(item);
        CKTTagManager::WriteItem(list, itemTag, item, !skipEmpty);
    }
    CKTTagManager::WriteItem(text, listTag, list);
}
