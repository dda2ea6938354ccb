// The round back button in the header band of a wizard sheet: it takes over
// the platform's Back button and paints one of the sheet's four back-button
// images (disabled, normal, hot, pressed), or the back-arrow glyph when the
// band is sized from the text.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/dialogs/KTButton.h"

class CKTPropSheetBtn : public CKTButton {
    DECLARE_DYNAMIC(CKTPropSheetBtn)

public:
    CKTPropSheetBtn() = default;

    // The image index of the state: 0 disabled, 1 normal, 2 hot or focused, 3 pressed.
    int StateImage() const;
    BOOL m_bOnGlassBand = FALSE;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint();
};
