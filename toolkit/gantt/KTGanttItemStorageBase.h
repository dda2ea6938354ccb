// The container a Gantt chart keeps its items and their connections in:
// the archive form of a whole chart, the removal of items with their
// connections, and the "VIVI_NM_GANTT_STORAGECHANGED" notifications sent to
// the owner window. Concrete storages fill in the list operations (the base
// answers as an empty list and ignores additions).
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/mfc/Array.h"
#include "toolkit/core/KTRegisteredMessage.h"
#include "toolkit/gantt/KTGanttConnection.h"

class CArchive;
class CKTGanttItem;

extern KTRegisteredMessage VIVI_NM_GANTT_STORAGECHANGED;

// The record an owner receives (lParam), valid during the call.
struct DAVI_GANTT_STORAGE_CHANGE {
    enum Kind { kBeforeRemove = 2, kAfterRemove = 3, kChanged = 4 };
    int nKind = 0;
    int nFirst = 0;
    int nLast = 0;
    CKTGanttItem* pItem = nullptr;  // null for a range
    int nExtra = 0;
    int nReserved = 0;
};

class CKTGanttItemStorageBase : public CObject {
    DECLARE_SERIAL(CKTGanttItemStorageBase)
public:
    CKTGanttItemStorageBase() = default;
    ~CKTGanttItemStorageBase() override = default;

    // Storing writes the items and connections; loading reads everything
    // into new objects first and replaces the storage's items only after a
    // complete read (a short or bad archive leaves them as they were).
    void Serialize(CArchive& archive) override;

    // ---- the list, for a concrete storage to fill in ----
    virtual POSITION GetHeadPosition() const { return nullptr; }
    virtual CKTGanttItem* GetNext(POSITION& /*position*/) const { return nullptr; }
    virtual int IndexOf(const CKTGanttItem* /*item*/) const { return -1; }
    virtual CKTGanttItem* GetItem(int /*index*/) const { return nullptr; }
    virtual int GetCount() const { return 0; }
    virtual void GetConnections(CArray<CKTGanttConnection*, CKTGanttConnection*>& connections) const
    {
        connections.RemoveAll();
    }
    // The number of connections removed.
    virtual int RemoveItemConnections(CKTGanttItem* /*item*/) { return 0; }
    virtual CKTGanttConnection* AddConnection(CKTGanttItem* /*source*/, CKTGanttItem* /*destination*/, int /*type*/)
    {
        return nullptr;
    }
    virtual void AddItem(CKTGanttItem* /*item*/) {}
    virtual void RemoveItem(CKTGanttItem* /*item*/) {}
    virtual void RemoveAt(int /*index*/) {}

    // ---- shared work ----
    CKTGanttItem* FindItemById(int id) const;
    virtual void OnItemChanged(CKTGanttItem* item, DWORD flags);
    virtual void OnAllChanged(int extra);
    // Removes (and deletes) the items first..last with their connections,
    // told before and after.
    void RemoveItems(int first, int last);
    void RemoveAll();

    void SetOwner(HWND owner) { m_hwndOwner = owner; }
    HWND GetOwner() const { return m_hwndOwner; }

protected:
    void Notify(int kind, int first, int last, CKTGanttItem* item, int extra) const;
    void Store(CArchive& archive) const;
    void Load(CArchive& archive);

    HWND m_hwndOwner = nullptr;
};
