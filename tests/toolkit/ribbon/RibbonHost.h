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

// A frame that records every WM_COMMAND id and every registered message it receives.
class CommandFrame : public CFrameWnd {
public:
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
