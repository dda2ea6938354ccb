// A docking pane whose only content is another window: a tab window wraps
// plain windows (and bars that are not panes) in one so that every tab can
// be detached, floated and docked like a pane. The wrapped window fills the
// pane's client area; the wrapper never destroys it. The pane's caption is
// its window text, kept in the registry as "BarName".
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/docking/KTDockingControlBar.h"

class CKTDockingCBWrapper : public CKTDockingControlBar {
    DECLARE_SERIAL(CKTDockingCBWrapper)
public:
    // Where a tab window makes a wrapper, and its first recent floating rect.
    static const CRect kDefaultRect;
    // The alignment a wrapper of a window that is no bar may dock at.
    static constexpr DWORD kDefaultEnabledAlignment = kBarAlignAny;

    CKTDockingCBWrapper();
    ~CKTDockingCBWrapper() override;

    // The window moves into the wrapper. A bar hands over where it may dock,
    // its recent visibility and whether it came from the registry (a
    // dockable bar also its recent docked rect); any other window docks
    // everywhere.
    virtual BOOL SetWrappedWindow(CWnd* window);
    virtual CWnd* GetWrappedWindow() const { return m_wrapped; }
    // The object deletes itself with its window (the wrappers tab windows make).
    void SetAutoDelete(BOOL autoDelete) { m_autoDelete = autoDelete; }

    // "BarName" under "<path>DAVIDockingCBWrapper-<id>[<uid hex>]" (an id of
    // -1: the control id), then the pane's own state. Restoring answers
    // FALSE and changes nothing when the key does not open; an empty name
    // keeps the window text.
    BOOL RestoreState(LPCSTR profile, int index, UINT uid) override;
    BOOL StoreState(LPCSTR profile, int index, UINT uid) override;

protected:
    void OnSize(UINT type, int cx, int cy);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    CString WrapperKey(LPCSTR profile, int index, UINT uid) const;

    CWnd* m_wrapped = nullptr;  // not owned
    BOOL m_autoDelete = FALSE;
};
