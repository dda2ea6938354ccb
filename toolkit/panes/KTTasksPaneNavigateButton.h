// A plain button of the tasks pane's navigation toolbar (Home, Close, and
// Back and Forward without history drop-downs): the command with its image
// from the toolbar's own strip, locked.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/toolbars/KTToolbarButton.h"

class CKTTasksPaneNavigateButton : public CKTToolbarButton {
    DECLARE_SERIAL(CKTTasksPaneNavigateButton)
public:
    CKTTasksPaneNavigateButton() = default;
    CKTTasksPaneNavigateButton(UINT command, int image, LPCSTR text) : CKTToolbarButton(command, image, text, FALSE, TRUE)
    {
    }
};
