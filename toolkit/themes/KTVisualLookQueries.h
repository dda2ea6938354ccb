// The current look's answers to the visual objects' questions: a
// windowless scroll bar drawn by the look, the look's auto-hiding bars and
// its tile and tag-cloud colours. The visual control windows add their own answers to
// these and install the whole at start-up.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/visual/KTVisualQueries.h"

class CKTLookVisualQueries : public CKTVisualQueries {
public:
    // The look only reads the bar for its theme data and its window's
    // right-to-left state: a bar without a window answers both plainly.
    bool DrawLookScrollBar(CDC& dc, const KTLookScrollBarParts& parts) override;
    BOOL IsAutoHideScrollBar() override;
    bool GetTilesColors(CKTTilesColors& colors) override;
    bool GetTagCloudColors(COLORREF& text, COLORREF& window, COLORREF& highlighted) override;
};
