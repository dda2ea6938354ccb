/*
 * Decides from two snapshots, one of the application and one of the selection, whether a pane
 * command is enabled and checked. Each pane's switch combines the selection's conditions with one
 * of two permission levels: LoginAllows, or the stricter EditAllowed. ChangesProcessing is a
 * separate classification by id alone and does not look at the current state. Nothing is stored
 * here, so the answer is only as fresh as the contexts passed in.
 */
#include "ui/panes/PaneCommands.h"

#include "engine/ProcessorGlobal.h"

namespace panecmd {
namespace {

// With a configuration password the operator edits only while logged in.
bool LoginAllows(const CAppContext& app)
{
    // Without a configuration password the login state does not matter.
    return !app.useConfigPassword || app.loggedIn;
}

// An edit of the configuration: refused while Vantorel drives it.
bool EditAllowed(const CAppContext& app)
{
    return !app.vantorelEnabled && LoginAllows(app);
}

CCommandState Enabled(bool enabled)
{
    return CCommandState{enabled, false};
}

bool MayAddProcessor(const CAppContext& app, const CSelectionContext& selection, int type)
{
    // Allows one processor of each such type per output: a type already in the set disables its
    // command. The type code must be below 10, the size of the set, because test throws beyond it.
    return selection.hasCurrent && !selection.processorTypes.test(size_t(type)) && LoginAllows(app);
}

}  // namespace

std::optional<CCommandState> InputCommandState(UINT id, const CAppContext& app, const CSelectionContext& selection)
{
    const bool current = selection.hasCurrent;
    switch (id) {
    case kConfigureInput:
        // Configuring needs both this input and processing as a whole to be stopped, whereas
        // deleting or moving an input does not.
        return Enabled(current && !selection.currentRuns && !app.processingStarted && EditAllowed(app));
    case kAddInput:
        return Enabled(EditAllowed(app));
    case kDeleteInput:
        return Enabled(current && EditAllowed(app));
    case kMoveInputUp:
        // In a list with a single input that item is both first and last, so both moves are
        // disabled.
        return Enabled(current && !selection.isFirst && EditAllowed(app));
    case kMoveInputDown:
        return Enabled(current && !selection.isLast && EditAllowed(app));
    case kStartInput:
        // Starting and stopping are not edits of the configuration: neither the login nor Vantorel
        // blocks them, and exactly one of the two is enabled for a current input.
        return Enabled(current && !selection.currentRuns);
    case kStopInput:
        return Enabled(current && selection.currentRuns);
    case kExpandAllInputs:
    case kCollapseAllInputs:
    case kExpandInputList:
    case kCollapseInputList:
    case kInputToolbar:
        return Enabled(true);
    default:
        // An empty result differs from a disabled state: it tells the caller that the id does not
        // belong to this pane.
        return std::nullopt;
    }
}

std::optional<CCommandState> OutputCommandState(UINT id, const CAppContext& app, const CSelectionContext& selection)
{
    const bool current = selection.hasCurrent;
    switch (id) {
    case kConfigureOutput:
        // Uses only the login rule, so an output can still be configured while Vantorel is
        // enabled, unlike adding, deleting or moving one.
        return Enabled(current && LoginAllows(app));
    case kAddOutput:
        return Enabled(!app.processingStarted && EditAllowed(app));
    case kDeleteOutput:
        return Enabled(EditAllowed(app));
    case kMoveOutputUp:
        return Enabled(current && !selection.isFirst && EditAllowed(app));
    case kMoveOutputDown:
        return Enabled(current && !selection.isLast && EditAllowed(app));
    case kAddAudioLevelController:
        return Enabled(MayAddProcessor(app, selection, kProcessorAudioLevelController));
    case kAddRaiPatcher:
        return Enabled(MayAddProcessor(app, selection, kProcessorRandomAccessPatcher));
    case kAddSdtGenerator:
        return Enabled(MayAddProcessor(app, selection, kProcessorSdtGenerator));
    case kAddRecorder:
    case kAddSubtitleGenerator:
        // These two types skip the test for an existing processor, so an output may hold several
        // recorders or subtitle generators.
        return Enabled(LoginAllows(app));
    case kAddTeletextTranscoder:
    case kAddPsiGenerator:
    case kAddEpgGenerator:
    case kAddTestImageGenerator:
        // Known to the pane but disabled in every state; returning a state keeps them apart from
        // foreign ids.
        return Enabled(false);
    case kDeleteProcessor:
        return Enabled(selection.processorSelected && LoginAllows(app));
    case kMonitorOutput:
        // The check mark does not depend on the permissions: a monitored output stays checked
        // after a logout, although the command is then disabled.
        return CCommandState{current && selection.currentRuns && app.mirrorEnabled && LoginAllows(app),
                             current && selection.currentMonitored};
    case kExpandOutputList:
    case kCollapseOutputList:
        return Enabled(true);
    default:
        return std::nullopt;
    }
}

bool ChangesProcessing(UINT id)
{
    // A new command that alters inputs, outputs or processors must be listed here, or it counts as
    // harmless to a running start or stop. Monitoring and the expand and collapse commands fall to
    // the default.
    switch (id) {
    case kConfigureInput:
    case kAddInput:
    case kDeleteInput:
    case kMoveInputUp:
    case kMoveInputDown:
    case kStartInput:
    case kStopInput:
    case kAddOutput:
    case kDeleteOutput:
    case kMoveOutputUp:
    case kMoveOutputDown:
    case kConfigureOutput:
    case kDeleteProcessor:
    case kAddAudioLevelController:
    case kAddRaiPatcher:
    case kAddTeletextTranscoder:
    case kAddPsiGenerator:
    case kAddEpgGenerator:
    case kAddTestImageGenerator:
    case kAddRecorder:
    case kAddSdtGenerator:
    case kAddSubtitleGenerator:
        return true;
    default:
        return false;
    }
}

}  // namespace panecmd
