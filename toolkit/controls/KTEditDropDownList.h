// The themed edit's suggestion list: a drop-down list in the edit's font
// whose chosen entry becomes the edit's text with the caret at its end.
// Thread contract: user-interface thread only.
#pragma once

#include "platform/mfc/List.h"
#include "toolkit/controls/KTDropDownList.h"

class CKTEdit;

class CKTEditDropDownList : public CKTDropDownList {
    DECLARE_DYNAMIC(CKTEditDropDownList)

public:
    explicit CKTEditDropDownList(CKTEdit* edit);

    void OnChooseItem(UINT command) override;
    // The edit's font.
    HFONT GetItemFont() const override;
    // The same texts in the same order, case ignored.
    BOOL HasSameEntries(const CStringList& suggestions) const;
    CKTEdit* GetEdit() const { return m_pEdit; }

private:
    CKTEdit* m_pEdit;
};
