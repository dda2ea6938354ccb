/*
 * Does the shared work of a Gantt item container on top of list operations that a derived storage
 * overrides. Changes and removals go through Notify, which sends a record to the owner window, or
 * nothing while no owner is set. Archived connections name their items by list index, so items are
 * stored before connections and must be added back in the same order. Loading works on temporary
 * objects first and then replaces the contents through RemoveAll, AddItem and AddConnection.
 */
#include "toolkit/gantt/KTGanttItemStorageBase.h"

#include <memory>
#include <vector>

#include "platform/mfc/Archive.h"
#include "toolkit/gantt/KTGanttConnection.h"
#include "toolkit/gantt/KTGanttItem.h"

IMPLEMENT_SERIAL(CKTGanttItemStorageBase, CObject, 1)

KTRegisteredMessage VIVI_NM_GANTT_STORAGECHANGED{"VIVI_NM_GANTT_STORAGECHANGED"};

namespace {

// A connection read, by the indexes of its two items.
struct ReadConnection {
    LONG source, destination, type;
};

LONG ReadInt(CArchive& archive)
{
    LONG value = 0;
    archive >> value;
    return value;
}

}  // namespace

void CKTGanttItemStorageBase::Notify(int kind, int first, int last, CKTGanttItem* item, int extra) const
{
    if (m_hwndOwner == nullptr) return;
    // The record lives on this stack frame. SendNotifyMessage calls the window procedure directly
    // only for a window of the calling thread; for another thread's window it returns at once, and
    // the record would be gone before it was read.
    DAVI_GANTT_STORAGE_CHANGE record;
    record.nKind = kind;
    record.nFirst = first;
    record.nLast = last;
    record.pItem = item;
    record.nExtra = extra;
    ::SendNotifyMessageA(m_hwndOwner, VIVI_NM_GANTT_STORAGECHANGED, 0, reinterpret_cast<LPARAM>(&record));
}

// Searches in list order, so with duplicate ids the first item wins. Null entries are skipped, and
// an unknown id gives null.
CKTGanttItem* CKTGanttItemStorageBase::FindItemById(int id) const
{
    POSITION position = GetHeadPosition();
    while (position != nullptr) {
        CKTGanttItem* item = GetNext(position);
        if (item != nullptr && item->GetId() == id) return item;
    }
    return nullptr;
}

void CKTGanttItemStorageBase::OnItemChanged(CKTGanttItem* item, DWORD flags)
{
    const int index = IndexOf(item);
    Notify(DAVI_GANTT_STORAGE_CHANGE::kChanged, index, index, item, static_cast<int>(flags));
}

void CKTGanttItemStorageBase::OnAllChanged(int extra)
{
    // An empty storage has no valid range, so nothing is sent; five items are reported as 0 to 4.
    if (GetCount() >= 1) Notify(DAVI_GANTT_STORAGE_CHANGE::kChanged, 0, GetCount() - 1, nullptr, extra);
}

void CKTGanttItemStorageBase::RemoveItems(int first, int last)
{
    int connections = 0;
    if (first == last) {
        CKTGanttItem* item = GetItem(first);
        if (item == nullptr) return;
        Notify(DAVI_GANTT_STORAGE_CHANGE::kBeforeRemove, first, first, item, 0);
        // Connections hold plain pointers to their items, so they go before the item does.
        connections = RemoveItemConnections(item);
        RemoveItem(item);
        Notify(DAVI_GANTT_STORAGE_CHANGE::kAfterRemove, first, first, item, 0);
        // Deleted only after the second notification, because that record still carries the item
        // pointer.
        delete item;
    } else {
        Notify(DAVI_GANTT_STORAGE_CHANGE::kBeforeRemove, first, last, nullptr, 0);
        std::vector<CKTGanttItem*> removed;
        // Runs from the end so that removals do not shift the indexes still to be visited. For 2
        // to 4 it takes 4, 3, 2; going upwards, removing 2 would move the old 3 into its place and
        // the loop would skip it.
        for (int index = last; index >= first; --index) {
            CKTGanttItem* item = GetItem(index);
            if (item == nullptr) continue;
            removed.push_back(item);
            connections += RemoveItemConnections(item);
            RemoveAt(index);
        }
        Notify(DAVI_GANTT_STORAGE_CHANGE::kAfterRemove, first, last, nullptr, 0);
        for (CKTGanttItem* item : removed) delete item;
    }
    // Losing a connection can affect items outside the removed range, so all remaining ones are
    // reported as changed.
    if (connections > 0) OnAllChanged(0);
}

void CKTGanttItemStorageBase::RemoveAll()
{
    if (GetCount() >= 1) RemoveItems(0, GetCount() - 1);
}

void CKTGanttItemStorageBase::Serialize(CArchive& archive)
{
    if (archive.IsStoring())
        Store(archive);
    else
        Load(archive);
}

void CKTGanttItemStorageBase::Store(CArchive& archive) const
{
    const int count = GetCount();
    archive << static_cast<LONG>(count);
    POSITION position = GetHeadPosition();
    for (int written = 0; written < count && position != nullptr; ++written) archive.WriteObject(GetNext(position));
    CArray<CKTGanttConnection*, CKTGanttConnection*> connections;
    GetConnections(connections);
    archive << static_cast<LONG>(connections.GetSize());
    for (INT_PTR i = 0; i < connections.GetSize(); ++i) {
        const CKTGanttConnection* c = connections[i];
        // Each connection takes four LONGs: source index, destination index, type and a zero. Load
        // depends on this layout and on its 16-byte size.
        archive << static_cast<LONG>(IndexOf(c->m_pSource)) << static_cast<LONG>(IndexOf(c->m_pDestination))
                << static_cast<LONG>(c->m_nType) << LONG(0);
    }
}

void CKTGanttItemStorageBase::Load(CArchive& archive)
{
    // Everything is read into new objects first; the items go in only after
    // a complete read.
    std::vector<std::unique_ptr<CKTGanttItem>> items;
    std::vector<ReadConnection> links;
    try {
        const LONG count = ReadInt(archive);
        // An item takes far more than four bytes: a count the archive cannot
        // hold is refused before anything is read.
        if (count < 0 || static_cast<ULONGLONG>(count) * 4 > archive.GetBytesLeft()) return;
        for (LONG i = 0; i < count; ++i) {
            std::unique_ptr<CObject> read(archive.ReadNewObject(RUNTIME_CLASS(CKTGanttItem)));
            auto* item = dynamic_cast<CKTGanttItem*>(read.get());
            // On a wrong type the object still belongs to the local pointer, which deletes it on
            // return; otherwise ownership moves to the items list.
            if (item == nullptr) return;
            read.release();
            items.emplace_back(item);
        }
        const LONG connections = ReadInt(archive);
        // Four LONGs make 16 bytes, so 7 connections need 112 bytes left. Widening before the
        // multiplication keeps a huge count from overflowing past the check.
        if (connections < 0 || static_cast<ULONGLONG>(connections) * 16 > archive.GetBytesLeft()) return;
        for (LONG i = 0; i < connections; ++i) {
            ReadConnection link{};
            link.source = ReadInt(archive);
            link.destination = ReadInt(archive);
            link.type = ReadInt(archive);
            // The fourth value is read and dropped to keep the position right for the next
            // connection.
            ReadInt(archive);
            links.push_back(link);
        }
    } catch (CException* error) {
        error->Delete();
        return;
    }
    // From here on the old contents are given up; the returns above all happen before this point.
    RemoveAll();
    for (std::unique_ptr<CKTGanttItem>& item : items) {
        item->SetStorage(this);
        AddItem(item.release());
    }
    const int count = GetCount();
    for (const ReadConnection& link : links) {
        // The indexes come from the archive and are checked before use. With 3 items, a link from
        // 0 to 3 is dropped for its range and one from 2 to 2 for joining an item to itself.
        const bool inRange = link.source >= 0 && link.source < count && link.destination >= 0 &&
                             link.destination < count;
        if (inRange && link.source != link.destination)
            AddConnection(GetItem(link.source), GetItem(link.destination), link.type);
    }
    OnAllChanged(-1);
}
