// The command ids of the inputs and outputs panes and when each is enabled.
// The panes' update handlers fill a context from the application, the
// settings and their current selection and ask these rules.
#pragma once

#include <bitset>
#include <optional>

#include <windows.h>

namespace panecmd {

// Inputs pane (menu 163, toolbar 165).
constexpr UINT kConfigureInput = 32853;
constexpr UINT kAddInput = 32860;
constexpr UINT kDeleteInput = 32861;
constexpr UINT kInputToolbar = 32862;
constexpr UINT kMoveInputUp = 32911;
constexpr UINT kMoveInputDown = 32912;
constexpr UINT kExpandAllInputs = 32939;
constexpr UINT kCollapseAllInputs = 32940;
constexpr UINT kStartInput = 32944;
constexpr UINT kStopInput = 32945;
constexpr UINT kExpandInputList = 32978;
constexpr UINT kCollapseInputList = 32979;

// Outputs pane (menu 190, toolbar 184).
constexpr UINT kAddOutput = 32958;
constexpr UINT kDeleteOutput = 32959;
constexpr UINT kMoveOutputUp = 32960;
constexpr UINT kMoveOutputDown = 32961;
constexpr UINT kConfigureOutput = 32962;
constexpr UINT kDeleteProcessor = 32964;
constexpr UINT kAddAudioLevelController = 32965;
constexpr UINT kAddRaiPatcher = 32966;
constexpr UINT kAddTeletextTranscoder = 32967;
constexpr UINT kAddPsiGenerator = 32968;
constexpr UINT kAddEpgGenerator = 32969;
constexpr UINT kAddTestImageGenerator = 32970;
constexpr UINT kAddRecorder = 32971;
constexpr UINT kAddSdtGenerator = 32972;
constexpr UINT kMonitorOutput = 32973;
constexpr UINT kExpandOutputList = 32974;
constexpr UINT kCollapseOutputList = 32975;
constexpr UINT kAddSubtitleGenerator = 32982;

// The refusal of every configuration edit while Vantorel drives the configuration.
constexpr const char* kVantorelRefusal = "Option not available when Vantorel is Enabled!";

// What both panes' rules read of the application.
struct CAppContext {
    bool useConfigPassword = false;
    bool loggedIn = false;
    bool vantorelEnabled = false;
    bool processingStarted = false;
    bool mirrorEnabled = false;  // the multicast monitoring service
};

// The current item of a pane and where it stands in its list.
struct CSelectionContext {
    bool hasCurrent = false;      // a current input, or the output of the selected item
    bool currentRuns = false;
    bool currentMonitored = false;
    bool isFirst = false;
    bool isLast = false;
    bool processorSelected = false;  // the selected item is a processor under "Processors"
    std::bitset<10> processorTypes;  // the types among the current output's processors
};

struct CCommandState {
    bool enabled = false;
    bool checked = false;
};

// Whether the command starts, stops, adds, deletes, moves or reconfigures an
// input, an output or an output's processors: such commands take their turn
// with the main window's starts and stops, and show disabled while one runs.
bool ChangesProcessing(UINT id);

// The state of an inputs-pane command; empty for an id the pane does not handle.
std::optional<CCommandState> InputCommandState(UINT id, const CAppContext& app, const CSelectionContext& selection);
// The same for the outputs pane.
std::optional<CCommandState> OutputCommandState(UINT id, const CAppContext& app, const CSelectionContext& selection);

}  // namespace panecmd
