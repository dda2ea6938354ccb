// One dot of the circular progress indicator's animated-dots marquee: its
// own value animation turns its angle once round the ring, slower for the
// dots behind, and reports each step and its end to the indicator.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/graphics/KTAnimationManager.h"

class CKTCircularProgressIndicatorImpl;

class CKTCircularProgressMarqueeObject : public CKTAnimationManager {
public:
    CKTCircularProgressMarqueeObject() = default;

    // Dot index of the indicator's dots; period scales the duration of the turn.
    void Start(CKTCircularProgressIndicatorImpl* indicator, int index, double period);
    double GetAngle() const { return m_dblAngle; }

protected:
    void OnAnimationValueChanged(double, double value) override;
    void OnAnimationFinished() override;
    void OnAnimationStep() override {}

    CKTCircularProgressIndicatorImpl* m_pIndicator = nullptr;  // not owned
    double m_dblAngle = 0.0;
};
