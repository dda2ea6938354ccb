// The drop source all toolbar-button drags share: it remembers whether the
// drag left every bar, whether a bar kept the button and whether the drag
// really started, and shows the toolkit's own cursors for no drop, move and
// copy.
// Thread contract: user-interface thread only.
#pragma once

#include "platform/afxole/COleDropSource.h"

class CKTToolbarDropSource : public COleDropSource {
    DECLARE_DYNAMIC(CKTToolbarDropSource)
public:
    // The toolkit's cursor resources.
    static constexpr UINT kNoDropCursor = 16133;
    static constexpr UINT kMoveCursor = 16146;
    static constexpr UINT kCopyCursor = 16004;

    CKTToolbarDropSource() = default;
    ~CKTToolbarDropSource() override;
    CKTToolbarDropSource(const CKTToolbarDropSource&) = delete;
    CKTToolbarDropSource& operator=(const CKTToolbarDropSource&) = delete;

    // Loads the cursors on first use and notes that the drag began.
    BOOL OnBeginDrag(CWnd* window) override;
    // While the drag is outside every bar the no-drop cursor shows.
    SCODE QueryContinueDrag(BOOL escapePressed, DWORD keyState) override;
    // The cursor for the effect (copy, move, else no drop).
    SCODE GiveFeedback(DROPEFFECT effect) override;

    // The cursor the last feedback chose (null before any).
    HCURSOR ShownCursor() const { return m_shown; }
    HCURSOR Cursor(UINT id) const;

    BOOL m_bLeftEveryToolbar = TRUE;
    BOOL m_bEscapePressed = FALSE;
    BOOL m_bDragBegun = FALSE;
    // A drop target kept the dragged button (the source bar leaves it be).
    BOOL m_bButtonKept = FALSE;

private:
    void LoadCursors();
    HCURSOR m_noDrop = nullptr;
    HCURSOR m_move = nullptr;
    HCURSOR m_copy = nullptr;
    HCURSOR m_shown = nullptr;
};
