// A host for ribbon elements without a ribbon window: a headless desktop at a
// DPI (the toolkit's global data made for it), a frame that records the commands it gets, and a bar window on it
// that elements and categories take as their owner.
#pragma once

#include <afx.h>

#include <memory>
#include <vector>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/toolkit/ribbon/RibbonFixture.h"
#include "toolkit/ribbon/KTRibbonBar.h"

namespace ribbon_fixture {

// A frame that records every WM_COMMAND id and every registered message it
// receives, with the application's update handlers: the panes' check marks
// from their visibility, the editing commands from the lock, the login and
// the selection.
class CommandFrame : public CFrameWnd {
public:
    BOOL inputsVisible = FALSE, outputsVisible = FALSE, logVisible = FALSE;
    BOOL locked = FALSE, loggedIn = FALSE, useConfigPassword = TRUE, inputSelected = FALSE;

    struct Registered {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<UINT> commands;
    std::vector<Registered> registered;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnUpdateInputs(CCmdUI* state);
    void OnUpdateOutputs(CCmdUI* state);
    void OnUpdateLog(CCmdUI* state);
    void OnUpdatePreferences(CCmdUI* state);
    void OnUpdateLogin(CCmdUI* state);
    void OnUpdateLogout(CCmdUI* state);
    void OnUpdateAddInput(CCmdUI* state);
    void OnUpdateSelectedInput(CCmdUI* state);
    void OnUpdateAlways(CCmdUI* state);
    DECLARE_MESSAGE_MAP()
};

class RibbonHost {
public:
    explicit RibbonHost(int dpi = 96);
    ~RibbonHost();
    RibbonHost(const RibbonHost&) = delete;
    RibbonHost& operator=(const RibbonHost&) = delete;

    // Dispatches what waits in the queue (posted commands).
    static void Pump();

    // The desktop goes first when the host goes, then the toolkit's global
    // data is made again for the desktop left behind.
    std::unique_ptr<marlevo::testkit::HeadlessDesktop> desktop;
    ScopedTestResources resources;
    CommandFrame* frame = nullptr;  // deletes itself with its window
    CKTRibbonBar bar;
};

}  // namespace ribbon_fixture
