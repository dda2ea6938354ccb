// The picture of a caption tab that follows the cursor while the tab is
// dragged out of the caption. It deletes itself with its window.
// Thread contract: user-interface thread only.
#pragma once

#include "platform/afxwin/CWnd.h"

class CKTRibbonCaptionMDITab;

class CKTRibbonCaptionTabDragWnd : public CWnd {
public:
    CKTRibbonCaptionTabDragWnd() = default;

    // The window at the cursor, the tab's size and 8 scaled pixels more each way.
    BOOL Create(CKTRibbonCaptionMDITab* tab);
    // Centred on the cursor and shown without activation.
    void MoveToCursor();
    CKTRibbonCaptionMDITab* GetTab() const { return m_pTab; }

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()

private:
    CKTRibbonCaptionMDITab* m_pTab = nullptr;  // not owned
};
