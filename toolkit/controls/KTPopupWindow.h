// The notification popup window as the looks see it: the side its beak
// points from, the beak's size and the two caption options the looks paint
// by. It grows with the popup window and keeps these members.
#pragma once

#include "platform/afxwin/CWnd.h"

class CKTPopupWindow : public CWnd {
    DECLARE_DYNAMIC(CKTPopupWindow)

public:
    enum BeakLocation { kNoBeak = 0, kBeakLeft = 1, kBeakRight = 2, kBeakTopLeft = 3, kBeakTopCentre = 4,
                        kBeakTopRight = 5, kBeakBottomLeft = 6, kBeakBottomCentre = 7, kBeakBottomRight = 8 };

    BOOL IsBeakAtLeft() const { return m_nBeakLocation == kBeakLeft; }
    BOOL IsBeakAtTop() const { return m_nBeakLocation >= kBeakTopLeft && m_nBeakLocation <= kBeakTopRight; }

    int m_nBeakLocation = kNoBeak;
    int m_nBeakSize = 15;
    // A thin caption strip without icon and text, and its row of dots.
    BOOL m_bSmallCaption = TRUE;
    BOOL m_bCaptionGripper = TRUE;
};
