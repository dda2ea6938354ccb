// A plain text on a toolbar: it never shows an image, always looks enabled
// and is read by accessibility tools as read-only static text.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/toolbars/KTToolbarButton.h"

class CKTToolbarLabel : public CKTToolbarButton {
    DECLARE_SERIAL(CKTToolbarLabel)

public:
    CKTToolbarLabel() = default;
    CKTToolbarLabel(UINT command, LPCSTR text);

    SIZE CalcSize(CDC* dc, const CSize& defaultSize, BOOL horizontal) override;
    void Paint(CDC* dc, const CRect& rect, CKTToolBarImages* images, BOOL horizontal = TRUE,
               BOOL customizing = FALSE, BOOL highlighted = FALSE, BOOL drawBorder = TRUE,
               BOOL grayDisabledButtons = TRUE) override;
    // Static text named by the label without its ampersands.
    BOOL FillAccData(CWnd* window, CKTAccessibilityData& data) const override;
};
