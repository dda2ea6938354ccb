// A date-time cell: a date value and the option word that says which
// fields its in-place date-time control shows (0x2 date, 0x4 time, 0x8,
// 0x100 and 0x200 further fields). The control itself comes with the
// grid's editing; GetControlState gives the state bits it is set to.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/grid/KTGridItem.h"

class CKTGridDateTimeItem : public CKTGridItem {
    DECLARE_SERIAL(CKTGridDateTimeItem)
public:
    static constexpr DWORD kStateMask = 0x3BF;

    CKTGridDateTimeItem();
    explicit CKTGridDateTimeItem(DATE date, DWORD_PTR data = 0, DWORD options = 0);

    DWORD GetOptions() const { return m_dwOptions; }
    void SetOptions(DWORD options) { m_dwOptions = options; }
    // ---- archive form: the item layout, then the kind's own fields ----
    void StoreToArchive(CArchive& archive) const override;
    BOOL LoadFromArchive(CArchive& archive, BOOL testMode) override;
    // The control's state bits for the options (applied under kStateMask):
    // neither date nor time counts as both.
    DWORD GetControlState() const;
    // The cell is edited by a date-time control, which this toolkit does
    // not have yet: no editor opens.
    BOOL OnEdit(DWORD /*reason*/) override { return FALSE; }

protected:
    DWORD m_dwOptions = 0;
};
