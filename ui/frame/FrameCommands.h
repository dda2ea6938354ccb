// The main window's own command ids and when each is enabled, checked or
// marked. The frame's update handlers fill a context from the settings, the
// application, the panes and the frame and ask this one table, so the
// ribbon, the command bar and the keyboard shortcuts all see the same state.
#pragma once

#include <optional>

#include <windows.h>

namespace framecmd {

constexpr UINT kViewLog = 32804;
constexpr UINT kFirstLook = 32826;
constexpr UINT kLastLook = 32842;
constexpr UINT kCustomizeRibbon = 32847;
constexpr UINT kConfigureInput = 32853;
constexpr UINT kStartProcessor = 32856;
constexpr UINT kStopProcessor = 32857;
constexpr UINT kAddInput = 32860;
constexpr UINT kDeleteInput = 32861;
constexpr UINT kViewInputs = 32869;
constexpr UINT kPreferences = 32871;
constexpr UINT kNotImplemented = 32876;
constexpr UINT kHelpManual = 32877;
constexpr UINT kMoveInputUp = 32911;
constexpr UINT kMoveInputDown = 32912;
constexpr UINT kInputBufferOverview = 32918;
constexpr UINT kLogin = 32946;
constexpr UINT kLogout = 32947;
constexpr UINT kTrademarks = 32951;
constexpr UINT kViewOutputs = 32957;
constexpr UINT kAddOutput = 32958;
constexpr UINT kDeleteOutput = 32959;
constexpr UINT kMoveOutputUp = 32960;
constexpr UINT kMoveOutputDown = 32961;
constexpr UINT kExpandOutputList = 32974;
constexpr UINT kCollapseOutputList = 32975;
constexpr UINT kExpandInputList = 32978;
constexpr UINT kCollapseInputList = 32979;

// Where an item stands: the pane's current item and its place in the
// application's list.
struct CItemContext {
    bool selected = false;
    bool runs = false;
    bool isFirst = false;
    bool isLast = false;
};

struct CFrameContext {
    bool useConfigPassword = false;
    bool loggedIn = false;
    bool vantorelEnabled = false;  // monitoring handed over: inputs and outputs are not edited
    bool processingStarted = false;
    bool printPreview = false;
    bool inputsShown = false;
    bool outputsShown = false;
    bool logShown = false;
    UINT look = 0;
    CItemContext input;
    CItemContext output;
};

enum class Mark { kNone, kCheck, kRadio };

struct CFrameCommandState {
    bool enabled = false;
    Mark mark = Mark::kNone;
    bool marked = false;  // the check or radio mark is set
};

// The state of a command the main window updates; empty for any other id.
std::optional<CFrameCommandState> FrameCommandState(UINT id, const CFrameContext& context);

}  // namespace framecmd
