// The slider a toolbar slider button hosts: a themed slider in the look's
// style that hands every position change the user makes to its button.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/controls/KTSliderCtrl.h"

class CKTToolbarSlider;

class CKTToolbarSliderCtrl : public CKTSliderCtrl {
    DECLARE_DYNAMIC(CKTToolbarSliderCtrl)

public:
    explicit CKTToolbarSliderCtrl(CKTToolbarSlider& button);

    void OnPosChanged(int position, int previous) override;

private:
    CKTToolbarSlider& m_button;
};
