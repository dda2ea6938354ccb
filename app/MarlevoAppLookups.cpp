// How the processors find the application's inputs: the audio level controllers
// ask for the coding of a PID, the subtitle processors for their source input.
// Kept apart from the PSI tables' headers, whose names the subtitle tables share.
#include "app/MarlevoApp.h"
#include "processors/ProcessorAudioLevelController.h"
#include "processors/SubtitleProcessor.h"

void CMarlevoApp::InstallProcessorLookups()
{
    CProcessorAudioLevelController::SetDefaultAudioKindLookup(
        [this](int inputId, int pid, CAudioKind& kind) { return LookUpAudioKind(inputId, pid, kind); });
    SubtitleProcessor::SetDefaultInputLookup([this](int inputId) { return FindInput(inputId); });
}

void CMarlevoApp::RemoveProcessorLookups()
{
    CProcessorAudioLevelController::SetDefaultAudioKindLookup(nullptr);
    SubtitleProcessor::SetDefaultInputLookup(nullptr);
}
