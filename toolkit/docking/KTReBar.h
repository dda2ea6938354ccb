// The toolkit's rebar frame as the looks see it so far: its plain-background
// option. It grows with the docking library and keeps this member.
#pragma once

#include "toolkit/docking/KTControlBar.h"

class CKTReBar : public CKTControlBar {
    DECLARE_DYNAMIC(CKTReBar)

public:
    // The bars in it are filled with the bar face instead of the themed rebar background.
    int m_bPlainBackground = FALSE;
};
