// One dot of a progress bar's dots marquee: it runs from the bar's start
// to its place near the middle, waits, and runs on to the bar's end; the
// last dot's arrival starts the next cycle while the marquee runs.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/graphics/KTAnimationManager.h"

class CKTProgressCtrl;

class CKTProgressMarqueeObject : public CKTAnimationManager {
public:
    static constexpr int kDotCount = 5;

    // Starts the first leg from start to middle after the delay (seconds);
    // the second leg runs on to end.
    void StartCycle(int start, int middle, int end, double delay);
    // Stops the dot without notification and hides it.
    void Stop();

    CKTProgressCtrl* m_pProgress = nullptr;
    int m_nIndex = 0;
    int m_nPos = -1;  // -1: not shown
    int m_nEnd = 0;
    BOOL m_bFirstLeg = TRUE;

protected:
    void OnAnimationValueChanged(double previous, double current) override;
    void OnAnimationFinished() override;
};
