// The brushes of a knob the look fills: the pointer, the face and the mark on the pointer.
#pragma once

#include "toolkit/core/KTBrush.h"

struct CKTKnobColors {
    CKTBrush m_brPointer;
    CKTBrush m_brFace;
    CKTBrush m_brMark;
};
