// The application's ribbon in a toolkit frame, as the main frame makes it:
// a headless desktop at a DPI with the Windows 10 profile (which picks the
// caption buttons' width), a CKTFrameWnd that records the commands, system
// commands and registered messages it gets, the fixture ribbon with its
// application button, and the bar made by CreateBar.
#pragma once

#include <afx.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/afxwin/CWinApp.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/toolkit/ribbon/RibbonFixture.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonMainButton.h"

namespace ribbon_fixture {

constexpr UINT kAppButtonBitmap = 161;
constexpr UINT kMainRibbonStyle = 0x50002800, kMainRibbonId = 59398;

class RecordingFrame : public CKTFrameWnd {
public:
    // Commands without an update handler stay enabled: the tests click them.
    RecordingFrame() { m_bAutoMenuEnable = FALSE; }

    struct Registered {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<UINT> commands, systemCommands;
    // The hit codes of the frame's non-client double clicks; while
    // keepNcDoubleClicks is set the frame does not act on them.
    std::vector<WPARAM> ncDoubleClicks;
    bool keepNcDoubleClicks = false;
    // The lParam of each WM_COMMANDHELP.
    std::vector<LPARAM> helpRequests;
    std::vector<Registered> registered;
    // Runs inside the command handler for the command, when set.
    std::function<void(UINT)> onCommand;
    // Answers the update of a command when set; TRUE when it handled it.
    std::function<bool(CCmdUI*)> onUpdate;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Badges its owner objects draw on ribbon elements: the size given (when
    // set) and each drawing (rectangle, command, owner).
    CSize badgeSize{-1, -1};
    struct BadgeDrawn {
        CRect rect;
        UINT command;
        ULONGLONG owner;
    };
    std::vector<BadgeDrawn> badgesDrawn;
    using CKTFrameWnd::GetBadgeSizeHook;
    using CKTFrameWnd::OnDrawBadge;
    CSize GetBadgeSizeHook(UINT, ULONGLONG, const CKTBaseRibbonElement&) override { return badgeSize; }
    void OnDrawBadge(CDC*, const CRect& rect, const CKTBaseRibbonElement&, UINT command, ULONGLONG owner) override
    {
        badgesDrawn.push_back({rect, command, owner});
    }
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
    // Registered messages the frame answers, with the answer (others: the frame's own).
    std::map<UINT, LRESULT> answers;
    // Runs for each registered message before it is answered, when set.
    std::function<void(UINT message, WPARAM wParam, LPARAM lParam)> onRegistered;
    // Modal dialogs owned by the frame, one step each time one waits for
    // input (the caption is kept first); with no step left nothing is done.
    std::deque<std::function<void(HWND dialog)>> dialogSteps;
    std::vector<std::string> dialogCaptions;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The window stands as the application's main window for the scope's life
// (gone before the window is destroyed, so that destroying it ends no loop);
// an application object is made for the scope when there is none.
class MainWindowScope {
public:
    explicit MainWindowScope(CWnd* window);
    ~MainWindowScope();
    MainWindowScope(const MainWindowScope&) = delete;
    MainWindowScope& operator=(const MainWindowScope&) = delete;

private:
    std::unique_ptr<CWinApp> m_app;
    CWnd* m_saved = nullptr;
};

class RibbonFrameHost {
public:
    // width x height is the frame's window size.
    // beforeFrame runs once the desktop is up, before the frame is made (an X display started on it).
    // screen is the headless desktop's size.
    explicit RibbonFrameHost(int dpi = 96, int width = 900, int height = 500, BOOL withRibbon = TRUE,
                             const std::function<void()>& beforeFrame = nullptr, CSize screen = CSize(1280, 800));
    ~RibbonFrameHost();
    RibbonFrameHost(const RibbonFrameHost&) = delete;
    RibbonFrameHost& operator=(const RibbonFrameHost&) = delete;

    // The frame's ribbon made as the application makes it: categories, the
    // application button, CreateBar, the frame laid out.
    void MakeRibbon(std::unique_ptr<CKTRibbonBar> made = nullptr);
    // A client point of the bar on the screen.
    POINT ScreenPoint(CPoint client) const;
    POINT CenterOf(const CRect& rect) const { return ScreenPoint(rect.CenterPoint()); }
    static void Pump();
    // As the application's loop: each message through the windows' pre-translation first.
    static void PumpTranslated();

    std::unique_ptr<marlevo::testkit::HeadlessDesktop> desktop;
    ScopedTestResources resources;
    BOOL savedWindows10 = FALSE;
    RecordingFrame* frame = nullptr;  // deletes itself with its window
    std::unique_ptr<CKTRibbonBar> bar;
    CKTRibbonMainButton mainButton;
};

}  // namespace ribbon_fixture
