// CReBar: A bar of bands. Only its run-time class exists (code asks whether a bar is one); the band control
// itself is the common controls' "ReBarWindow32".
#pragma once

#include "platform/afxframe/CControlBar.h"

class CReBar : public CControlBar {
    DECLARE_DYNCREATE(CReBar)
public:
    CReBar() = default;
    ~CReBar() override = default;
};
