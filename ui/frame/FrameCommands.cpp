/*
 * Works out a command's state from its id and the given context alone, so equal contexts give
 * equal answers. Looks are handled as an id range before the switch; the edit commands then add
 * their own conditions to MayEdit, which itself includes Locked.
 */
#include "ui/frame/FrameCommands.h"

namespace framecmd {
namespace {

// With a configuration password the operator edits only while logged in.
bool Locked(const CFrameContext& c)
{
    return c.useConfigPassword && !c.loggedIn;
}

// An edit of inputs or outputs: neither handed over nor locked.
bool MayEdit(const CFrameContext& c)
{
    return !c.vantorelEnabled && !Locked(c);
}

CFrameCommandState Enabled(bool enabled)
{
    return CFrameCommandState{enabled, Mark::kNone, false};
}

// Print preview disables the toggle, but the check mark still tells whether the pane is shown.
CFrameCommandState PaneToggle(const CFrameContext& c, bool shown)
{
    return CFrameCommandState{!c.printPreview, Mark::kCheck, shown};
}

}  // namespace

std::optional<CFrameCommandState> FrameCommandState(UINT id, const CFrameContext& c)
{
    // The looks form one radio group: with look 32832 that id is marked and the others stay
    // enabled without a mark.
    if (id >= kFirstLook && id <= kLastLook)
        return CFrameCommandState{true, Mark::kRadio, id == c.look};
    switch (id) {
    case kViewInputs:
        return PaneToggle(c, c.inputsShown);
    case kViewOutputs:
        return PaneToggle(c, c.outputsShown);
    case kViewLog:
        return PaneToggle(c, c.logShown);
    case kPreferences:
        // Asks Locked and not MayEdit, so preferences stay open while vantorelEnabled is set.
        return Enabled(!Locked(c));
    case kLogin:
        return Enabled(c.useConfigPassword && !c.loggedIn);
    case kLogout:
        return Enabled(c.useConfigPassword && c.loggedIn);
    case kConfigureInput:
        // Stricter than adding an input: the selected input must not run and processing must be
        // stopped.
        return Enabled(c.input.selected && !c.input.runs && !c.processingStarted && MayEdit(c));
    case kAddInput:
        return Enabled(MayEdit(c));
    case kDeleteInput:
        return Enabled(c.input.selected && MayEdit(c));
    case kMoveInputUp:
        return Enabled(c.input.selected && !c.input.isFirst && MayEdit(c));
    case kMoveInputDown:
        return Enabled(c.input.selected && !c.input.isLast && MayEdit(c));
    case kAddOutput:
        return Enabled(!c.processingStarted && MayEdit(c));
    case kDeleteOutput:
        return Enabled(MayEdit(c));
    case kMoveOutputUp:
        return Enabled(c.output.selected && !c.output.isFirst && MayEdit(c));
    case kMoveOutputDown:
        return Enabled(c.output.selected && !c.output.isLast && MayEdit(c));
    case kStartProcessor:
    case kStopProcessor:
    case kExpandOutputList:
    case kCollapseOutputList:
    case kExpandInputList:
    case kCollapseInputList:
        return Enabled(true);
    default:
        // Empty is not the same as disabled: for ids such as kHelpManual this table gives no
        // state.
        return std::nullopt;
    }
}

}  // namespace framecmd
