// CReBar: A bar of bands. Only its run-time class exists (code asks whether a bar is one); there is no rebar control.
#pragma once

#include "platform/afxframe/CControlBar.h"

class CReBar : public CControlBar {
    DECLARE_DYNCREATE(CReBar)
public:
    CReBar() = default;
    ~CReBar() override = default;
};
