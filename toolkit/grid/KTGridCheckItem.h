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

    // Unchecked, checked or indeterminate; a state outside 0..2 is 0.
    void SetCheckState(int state, BOOL redraw = TRUE);
    int GetCheckState() const;
    // The next state; FALSE for a disabled or read-only item.
    BOOL Toggle();
    void SetCaptionText(LPCSTR text) { m_strCaption = text; }
    const CString& GetCaptionText() const { return m_strCaption; }
    BOOL IsThreeState() const { return m_bThreeState && m_nCheckStyle == 0; }

protected:
    CString m_strCaption;
    BOOL m_bThreeState = FALSE;
    int m_nCheckStyle = 0;  // 0 standard; any other style keeps the item two-state
};
