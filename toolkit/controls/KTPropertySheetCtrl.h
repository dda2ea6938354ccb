// A toolkit property sheet living as a child control of another window: it
// can take the place of a dialog's place-holder control, fills its client
// area with its tabs (or navigation) and pages at every size change, passes
// drags on its background to its parent, translates its own accelerators
// first and, made modeless, deletes itself once its window is gone.
//
// The page margins (what the platform tab control's page area has around a
// page) are measured once, in pixels of the DPI of that moment, and follow
// later DPI changes.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/dialogs/sheet/KTPropertySheet.h"
#include "toolkit/frames/workspace/KTWnd.h"

class CKTPropertySheetCtrl : public CKTPropertySheet, public CKTControlCreator {
    DECLARE_DYNAMIC(CKTPropertySheetCtrl)

public:
    CKTPropertySheetCtrl();
    explicit CKTPropertySheetCtrl(LPCSTR caption, CWnd* parent = nullptr, UINT selectPage = 0);
    ~CKTPropertySheetCtrl() override = default;

    // Makes the sheet a child of the parent (style plus WS_CLIPSIBLINGS) with
    // this control id (0: the platform's), at the rectangle; the control, or
    // null when it could not be made.
    CWnd* CreateInPlace(CWnd* parent, UINT id, DWORD style, const CRect& rect);
    // The place-holder creation: the same as CreateInPlace.
    CWnd* Create(CWnd* parent, UINT id, DWORD style, const CRect& rect, LPVOID param) override;
    using CKTPropertySheet::Create;

    // Fits the tab area to the client area and every made page to the tab area.
    void ResizePages();

    // On by default: a control made modeless (CreateInPlace or Create) is
    // deleted once its window is gone, so it is made with new; a control
    // kept as a member or on the stack turns it off before it is made.
    void SetAutoDelete(BOOL autoDelete) { m_bAutoDelete = autoDelete; }
    BOOL IsAutoDelete() const { return m_bAutoDelete; }
    // With the option off the themed tabs show no scroll or close buttons.
    void EnableTabButtons(BOOL enable) { m_bTabButtons = enable; }
    void SetAccelerators(HACCEL accelerators) { m_hAccelerators = accelerators; }
    // The page margins; -1, -1 until measured.
    CSize GetPageMargins() const { return m_sizeMargins; }

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

private:
    void MeasureMargins(CWnd* area);
    void OnSizeChanged(WPARAM wParam, LPARAM lParam);
    void FollowDpi();

    BOOL m_bAutoDelete = TRUE;
    BOOL m_bTabButtons = FALSE;
    HACCEL m_hAccelerators = nullptr;
    CSize m_sizeMargins{-1, -1};
    int m_nMarginsDpi = 0;  // the DPI the margins are pixels of
};
