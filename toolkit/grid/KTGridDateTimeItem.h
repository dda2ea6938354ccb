// A date-time cell: a date value and the option word that says which
// fields its in-place date-time control shows (0x2 date, 0x4 time, 0x8 a
// check box, 0x100 seconds, 0x200 the list drop-down), and whether a cell
// with a check box has a value. It is edited in place by a date-time
// control (CKTGridDateTimeCtrl) set to GetControlState.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/grid/KTGridItem.h"

class CKTGridDateTimeItem : public CKTGridItem {
    DECLARE_SERIAL(CKTGridDateTimeItem)
public:
    BOOL CanOverflow() const override { return FALSE; }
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
    // A cell with a check box: whether it holds a value.
    BOOL IsChecked() const { return m_bChecked; }
    void SetChecked(BOOL checked) { m_bChecked = checked; m_bLabelDirty = TRUE; }
    // What a cell without a value shows (empty: a single blank).
    void SetEmptyText(LPCSTR text) { m_strEmptyText = text; m_bLabelDirty = TRUE; }
    const CString& GetEmptyText() const { return m_strEmptyText; }
    // The user's short date and time (without seconds unless 0x100): the
    // date alone for 0x2, the time alone for 0x4, else both; without a
    // value the empty text.
    CString FormatItem() override;

    // The date-time editor over the cell (the caller puts no text in).
    CWnd* CreateInPlaceEdit(CRect rect, BOOL& setText) override;
    // Takes the editor's date (also while its check box is cleared) and
    // its checked state.
    BOOL OnUpdateValue() override;
    // The key that started editing goes to the editor as a key press.
    BOOL PushChar(UINT ch) override;
    // While the editor's list popup is open its keys (Enter confirms) go to
    // the editor, which hands them to the popup.
    BOOL OnPopupKeyDown(UINT key) override;
    BOOL IsEditorPopupOpen() const override;

protected:
    DWORD m_dwOptions = 0;
    BOOL m_bChecked = TRUE;
    CString m_strEmptyText;
};
