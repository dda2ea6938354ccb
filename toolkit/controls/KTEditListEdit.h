// The edit the edit list box's list view makes for label editing,
// subclassed for the time of one edit: the list cannot resize it, and its
// browse button runs the owner's browse hook.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/controls/KTEdit.h"

class CKTEditListBase;

class CKTEditListEdit : public CKTEdit {
public:
    CKTEditListEdit() = default;

    // Serves an edit of this owner (null: serves none).
    void Attach(CKTEditListBase* owner)
    {
        m_pOwner = owner;
        m_bActive = owner != nullptr;
    }
    BOOL IsServing() const { return m_bActive; }

    void OnBrowse() override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    BOOL m_bActive = FALSE;
    CKTEditListBase* m_pOwner = nullptr;  // not owned
};
