// A command of the application menu: a ribbon button that the look fills and
// frames the application menu's way while it sits on a main panel.
#pragma once

#include "toolkit/ribbon/KTRibbonButton.h"

class CKTRibbonMainPanelButton : public CKTRibbonButton {
    DECLARE_DYNCREATE(CKTRibbonMainPanelButton)
public:
    CKTRibbonMainPanelButton() = default;
    // The image is both the small and the large image.
    CKTRibbonMainPanelButton(UINT id, LPCSTR text, int imageIndex);

    COLORREF FillBackground(CDC* dc) override;
    void DrawBorder(CDC* dc) override;

private:
    BOOL OnMainPanel() const;
};
