// The toolkit's rebar: a docking-framework bar whose window is the
// platform's rebar control ("ReBarWindow32"). Each band holds one child bar
// (a toolbar, a menu bar, a dialog bar); the bar lays the band children out
// in one row from the band records, keeps the locked flag the workspace
// stores with the bands, and tells the looks whether bars in it are filled
// with the plain bar face.
// Thread contract: user-interface thread only.
#pragma once

#include "platform/controls/ReBar.h"
#include "toolkit/docking/KTControlBar.h"

class CKTReBar : public CKTControlBar {
    DECLARE_DYNAMIC(CKTReBar)

public:
    static constexpr DWORD kDefaultBandStyle = RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP;

    // Makes the rebar control as the bar's window in the parent frame.
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_TOP,
                UINT id = 0xE804);
    // Adds a band at the end holding the bar (which the control takes as its
    // child); FALSE when the bar has no window or the control refuses.
    BOOL AddBar(CWnd* bar, LPCSTR text = nullptr, DWORD bandStyle = kDefaultBandStyle);

    int GetBandCount() const;
    // The band's record for the fields of the mask; FALSE for a bad index.
    BOOL GetBandInfo(int index, REBARBANDINFOA& band, UINT mask) const;
    // The band's child window, or null.
    HWND GetBandChild(int index) const;

    // A locked rebar keeps its bands where they are.
    BOOL IsLocked() const { return m_bLocked; }
    void LockBars(BOOL locked) { m_bLocked = locked; }

    // Places the band children in one row from the band records: hidden
    // bands are skipped, each band takes its width (at least its minimum
    // child width), the last band the rest of the row.
    void ArrangeBands();

    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;

    // The bars in it are filled with the bar face instead of the themed rebar background.
    int m_bPlainBackground = FALSE;
    // The bars in it are drawn in the look's own style, text colours included.
    BOOL m_bVisualManagerStyle = FALSE;

protected:
    void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bLocked = FALSE;
};
