// One task bar of a Gantt chart: a named date range with state flags, two
// colours, extra values kept for the chart and an id the storage finds it
// by. Window-free; the storage that holds it tells the chart of changes.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/mfc/COleDateTime.h"

class CArchive;
class CKTAccessibilityData;
class CKTGanttItemStorageBase;

class CKTGanttItem : public CObject {
    DECLARE_SERIAL(CKTGanttItem)
public:
    // Starts now (whole seconds of the local time) and lasts one day.
    CKTGanttItem();

    void Serialize(CArchive& archive) override;
    // The item changed: its storage is told (flags 0).
    virtual void OnChanged();
    // The accessibility record of the bar; `visible` is whether the chart
    // window is shown.
    virtual BOOL GetAccData(BOOL visible, CKTAccessibilityData& data) const;
    // Tells the storage, when there is one, that the item changed.
    void NotifyChanged(DWORD flags);

    // Start and finish of equal status, null, or less than half a second apart.
    BOOL IsMilestone() const;

    CKTGanttItemStorageBase* GetStorage() const { return m_pStorage; }
    void SetStorage(CKTGanttItemStorageBase* storage) { m_pStorage = storage; }
    const COleDateTime& GetStart() const { return m_dtStart; }
    const COleDateTime& GetFinish() const { return m_dtFinish; }
    void SetInterval(const COleDateTime& start, const COleDateTime& finish);
    const CString& GetName() const { return m_strName; }
    void SetName(LPCSTR name) { m_strName = name; }
    const CString& GetDescription() const { return m_strDescription; }
    void SetDescription(LPCSTR text) { m_strDescription = text; }
    int GetId() const { return m_nId; }
    void SetId(int id) { m_nId = id; }
    BOOL IsVisible() const { return m_bVisible; }
    void SetVisible(BOOL on) { m_bVisible = on; }
    BOOL IsEnabled() const { return m_bEnabled; }
    void SetEnabled(BOOL on) { m_bEnabled = on; }
    BOOL IsSelected() const { return m_bSelected; }
    void SetSelected(BOOL on) { m_bSelected = on; }
    BOOL IsMarked() const { return m_bMarked; }
    void SetMarked(BOOL on) { m_bMarked = on; }
    BOOL IsGroup() const { return m_bGroup; }
    void SetGroup(BOOL on) { m_bGroup = on; }
    COLORREF GetColor(int which) const { return which == 0 ? m_clrPrimary : m_clrSecondary; }
    void SetColors(COLORREF primary, COLORREF secondary) { m_clrPrimary = primary; m_clrSecondary = secondary; }
    ULONGLONG GetExtraValue() const { return m_nExtra; }
    void SetExtraValue(ULONGLONG value) { m_nExtra = value; }
    int GetExtraInt(int which) const { return which == 0 ? m_nExtra1 : m_nExtra2; }
    void SetExtraInts(int first, int second) { m_nExtra1 = first; m_nExtra2 = second; }

protected:
    CKTGanttItemStorageBase* m_pStorage = nullptr;
    BOOL m_bVisible = TRUE;
    BOOL m_bEnabled = TRUE;
    BOOL m_bSelected = FALSE;
    BOOL m_bMarked = FALSE;
    BOOL m_bGroup = FALSE;
    CString m_strName;
    CString m_strDescription;
    COleDateTime m_dtStart;
    COleDateTime m_dtFinish;
    ULONGLONG m_nExtra = 0;
    COLORREF m_clrPrimary = 0xFF000000;
    COLORREF m_clrSecondary = 0xFF000000;
    int m_nExtra1 = 0;
    int m_nExtra2 = 0;
    int m_nId = 0;
};
