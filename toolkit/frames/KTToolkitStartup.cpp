/*
 * Connects the toolkit's core to the parts above it by storing callbacks, so that the core can
 * reach looks, menus and frames without depending on them directly. KTStartToolkitWindows first
 * fills the clean-up hooks, the gauge colour sources and the frame provider, then runs the
 * installers and class registrations and starts the planner last. The callbacks stored here run
 * later, when the core or a control needs them.
 */
#include "toolkit/frames/KTToolkitStartup.h"

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxwin/CWinApp.h"
#include "toolkit/controls/KTControlsInstall.h"
#include "toolkit/core/KTCleanUpHooks.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/dialogs/dialog/KTControlKinds.h"
#include "toolkit/docking/KTDockingUtilsQueries.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/gauges/KTGaugeLook.h"
#include "toolkit/grid/KTGridMessages.h"
#include "toolkit/planner/KTPlannerStartup.h"
#include "toolkit/planner/calendar/KTCalendar.h"
#include "toolkit/themes/KTLookInstall.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTCommandManager.h"
#include "toolkit/toolbars/KTKeyboardManager.h"
#include "toolkit/toolbars/KTMenuHash.h"
#include "toolkit/toolbars/KTMenuSound.h"
#include "toolkit/panes/KTTasksPane.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/visualctrl/KTVisualCtrlQueries.h"

namespace {

// The toolkit's clean-up at exit, in the order core calls it.
void FillCleanUp()
{
    KTCleanUpHooks& hooks = KTGetCleanUpHooks();
    // The lambdas capture nothing and fetch their objects when called, so filling the hooks
    // doesn't create the menu hash, the command manager or a look.
    hooks.closeMenuHashHandles = [] { TheMenuHash().CloseAllHandles(); };
    hooks.toolBarCleanUpGlobals = &CKTToolBar::CleanUpGlobals;
    hooks.commandManagerCleanup = [] { CommandManagerCleanup(TheCommandManager()); };
    hooks.freeKeyboardAccelCache = &CKTKeyboardManager::FreeAccelCache;
    // Only a look that Current made itself is destroyed.
    hooks.destroyCurrentLook = [] { CKTVisualManager::DestroyCurrent(TRUE); };
    hooks.stopMenuSounds = &StopMenuSoundPlayer;
    hooks.deleteToolkitWorkspace = &DeleteToolkitWorkspace;
}

// Gauges and switches that follow the look take their colours from the current one.
void FillGaugeLook()
{
    // The current look is asked on each call, so a change of look takes effect without setting the
    // fillers again.
    KTGaugeLook::SetFillers(
        [](CKTCircularGaugeColors& colors) { CKTVisualManager::Current()->GetCircularGaugeColors(colors); },
        [](CKTLinearGaugeColors& colors) { CKTVisualManager::Current()->GetLinearGaugeColors(colors); });
    KTGaugeLook::SetSwitchFiller([](CKTSwitchColors& colors) { CKTVisualManager::Current()->GetSwitchColors(colors); });
    KTGaugeLook::SetRecordFiller([](CKTGaugeColorRecord& record) -> BOOL {
        CKTVisualManager* look = CKTVisualManager::Current();
        look->GetGaugeColors(record);
        // The colours are filled in either way; the result separately tells the caller whether a
        // dark theme or one of the two high contrast modes is on.
        return look->IsDarkTheme() || globalData.bIsBlackHighContrast || globalData.bIsWhiteHighContrast;
    });
}

// The global data tells the main window's top-level frame about font,
// scale and mode changes.
void FillTopLevelFrame()
{
    KTSetTopLevelFrameProvider([]() -> HWND {
        CWnd* main = AfxGetMainWnd();
        // The provider may be called before the main window exists or after it is gone, and null
        // then means there is no frame to tell.
        if (main == nullptr || main->GetSafeHwnd() == nullptr) return nullptr;
        CFrameWnd* frame = main->GetTopLevelFrame();
        // A main window without a frame above it, such as a dialog, stands in for the frame
        // itself.
        return frame != nullptr ? frame->GetSafeHwnd() : main->GetSafeHwnd();
    });
}

}  // namespace

void KTStartToolkitWindows()
{
    // The clean-up hooks are filled before any installer runs, so they are already in place for
    // whatever the later steps create.
    FillCleanUp();
    FillGaugeLook();
    FillTopLevelFrame();
    KTInstallDockingQueries();
    KTInstallPopupMenuQuery();
    KTInstallLooks();
    KTInstallVisualQueries();
    KTInstallDialogControlKinds();
    KTInstallControlKinds();
    KTRegisterGridMessages();
    RegisterCalendarRuntimeClasses();
    RegisterTasksPaneRuntimeClasses();
    KTStartPlanner();
}
