// A check box cell: two-state (a boolean value) or three-state (an integer
// 0 unchecked, 1 checked, 2 indeterminate), with a caption beside the box
// that is also its text. Drawn and edited with the grid's editing.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/grid/KTGridItem.h"

class CKTGridCheckItem : public CKTGridItem {
    DECLARE_SERIAL(CKTGridCheckItem)
public:
    CKTGridCheckItem();
    explicit CKTGridCheckItem(BOOL checked, DWORD_PTR data = 0, BOOL threeState = FALSE);

    void InitFlags() override;
    CString FormatItem() override;
    // ---- archive form: the item layout, then the kind's own fields ----
    void StoreToArchive(CArchive& archive) const override;
    BOOL LoadFromArchive(CArchive& archive, BOOL testMode) override;

    // Unchecked, checked or indeterminate; a state outside 0..2 is 0.
    void SetCheckState(int state, BOOL redraw = TRUE);
    int GetCheckState() const;
    // The next state; FALSE for a disabled or read-only item.
    BOOL Toggle();
    void SetCaptionText(LPCSTR text) { m_strCaption = text; }
    const CString& GetCaptionText() const { return m_strCaption; }
    BOOL IsThreeState() const { return m_bThreeState && m_nCheckStyle == 0; }

    // ---- drawing and editing ----
    // The box (centred without a caption, else at the left) and the caption.
    void OnDrawValue(CDC* dc, CRect rect) override;
    void PrintValue(CDC* dc, CRect rect) override;
    BOOL CanOverflow() const override { return FALSE; }
    BOOL CanShowFullText() const override { return FALSE; }
    int GetButtonWidth() const override;
    // A check box has no editor: a press in the box toggles it.
    BOOL OnEdit(DWORD /*reason*/) override { return FALSE; }
    BOOL HandlesEditItself() const override { return TRUE; }
    BOOL OnClickValue(UINT message, CPoint point) override;
    BOOL OnDblClk(CPoint point) override;
    // Space toggles; any other key ends the edit.
    BOOL PushChar(UINT ch) override;
    CString GetValueTooltip() override { return m_bValueIsTruncated ? m_strCaption : CString(); }
    CRect GetValueRect() override;
    // The value part is a check button that Toggle is the default action of.
    LONG GetValuePartRole() const override;
    int GetValuePartState() const override;
    HRESULT get_accName(VARIANT child, BSTR* name) override;
    HRESULT get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT accDoDefaultAction(VARIANT child) override;

protected:
    CString m_strCaption;
    BOOL m_bThreeState = FALSE;
    int m_nCheckStyle = 0;  // 0 standard; any other style keeps the item two-state
    CRect m_rectBox;        // where the box was last drawn
};
