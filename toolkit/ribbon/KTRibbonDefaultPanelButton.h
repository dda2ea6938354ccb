// The button a collapsed panel shows in its place.
#pragma once

#include "toolkit/ribbon/KTRibbonButton.h"

class CKTRibbonDefaultPanelButton : public CKTRibbonButton {
public:
    BOOL IsListMode() const { return m_bListMode; }
    BOOL IsImageOnly() const { return m_bImageOnly; }
    CKTRibbonPanel* GetPanel() const { return m_pPanel; }

    BOOL m_bListMode = FALSE;
    BOOL m_bImageOnly = FALSE;
    CKTRibbonPanel* m_pPanel = nullptr;
};
