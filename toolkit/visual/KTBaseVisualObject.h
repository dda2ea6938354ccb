// A self-drawing component that lives in a visual container or a host
// control: it is given a rectangle, lays itself out lazily (a change marks
// it dirty, the next draw lays it out) and keeps its values in data
// objects, which it owns (empty slots allowed).
//
// Without a host window a redraw request is only counted.
#pragma once

#include <afx.h>

#include "platform/mfc/Array.h"
#include "toolkit/core/KTGeometryTypes.h"
#include "toolkit/visual/KTVisualDataObject.h"

class CKTBaseVisualObject : public CObject {
    DECLARE_DYNAMIC(CKTBaseVisualObject)

public:
    static constexpr int kDefaultDpi = 96;
    // Data-object slots beyond this are refused, not grown into.
    static constexpr int kMaxDataObjects = 65536;

    CKTBaseVisualObject() = default;
    ~CKTBaseVisualObject() override;
    CKTBaseVisualObject(const CKTBaseVisualObject&) = delete;
    CKTBaseVisualObject& operator=(const CKTBaseVisualObject&) = delete;

    virtual void SetRect(const CKTRect& rect, BOOL redraw = FALSE);
    const CKTRect& GetRect() const { return m_rect; }
    virtual void SetDirty(BOOL dirty = TRUE, BOOL redraw = FALSE);
    BOOL IsDirty() const { return m_bIsDirty; }
    virtual void Redraw();
    int GetRedrawRequestCount() const { return m_nRedrawRequests; }

    void SetScaleRatio(const CKTSize& ratio);
    const CKTSize& GetScaleRatio() const { return m_sizeScaleRatio; }
    virtual void OnScaleRatioChanged(const CKTSize& oldRatio);
    UINT GetID() const { return m_nID; }
    void SetID(UINT id) { m_nID = id; }
    int GetDPI() const { return m_nDPI; }
    BOOL IsVisible() const { return m_bIsVisible; }

    int GetDataCount() const { return static_cast<int>(m_arData.GetSize()); }
    CKTVisualDataObject* GetDataObject(int index) const;

protected:
    // Stores an object in a slot (growing with empty slots); FALSE beyond the cap.
    BOOL SetDataObjectAt(int index, CKTVisualDataObject* object);
    // Deletes the object of a slot and removes the slot or leaves it empty.
    void DeleteDataObjectAt(int index, BOOL removeSlot);
    void DeleteAllDataObjects();

    CKTRect m_rect;
    CKTSize m_sizeScaleRatio{1.0, 1.0};
    UINT m_nID = 0;
    int m_nDPI = kDefaultDpi;
    BOOL m_bIsDirty = 0;
    BOOL m_bIsVisible = 1;
    int m_nRedrawRequests = 0;
    CArray<CKTVisualDataObject*, CKTVisualDataObject*> m_arData;  // owned; slots may be null
};
