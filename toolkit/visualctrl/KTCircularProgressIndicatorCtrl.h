// The control window of one circular progress indicator: the indicator is
// its object (made with the control, deleted with it), interactive, and
// reads the control's focus through the visual queries for its focus ring
// and its accessible state.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/visualctrl/KTVisualCtrl.h"

class CKTCircularProgressIndicatorImpl;

class CKTCircularProgressIndicatorCtrl : public CKTVisualCtrl {
    DECLARE_DYNCREATE(CKTCircularProgressIndicatorCtrl)

public:
    CKTCircularProgressIndicatorCtrl();

    CKTCircularProgressIndicatorImpl* GetIndicator() const { return m_pIndicator; }
    int GetVisualHostKind() const override { return kProgressIndicatorHost; }

private:
    CKTCircularProgressIndicatorImpl* m_pIndicator = nullptr;  // the control's object
};
