// The tiles control's colour set: what a look fills for it, in the
// device-independent drawing colours (components / 255, opaque). Brushes
// left empty keep the control's own defaults.
#pragma once

#include "toolkit/core/KTBrush.h"

struct CKTTilesColors {
    CKTBrush m_brBackground;
    CKTBrush m_brBorder;
    CKTBrush m_brTileFace;
    CKTColor m_clrText;
    CKTColor m_clrBorder;
    CKTColor m_clrFocus;
    CKTColor m_clrFocusInner;  // copies of the focus colour the tiles draw with
    CKTColor m_clrFocusOuter;
    CKTBrush m_brHighlight;    // the hot tile
    CKTColor m_clrLink;
};
