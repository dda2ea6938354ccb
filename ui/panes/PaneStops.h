// Stopping an input or an output from the panes, and the inputs and outputs
// that feed each other.
//
// Thread contract: user-interface thread.
#pragma once

#include <vector>

#include <windows.h>

#include "app/InputsXml.h"
#include "app/OutputsXml.h"

class CDVBOutputContainer;
class CMarlevoApp;
class CTSInputContainer;

namespace panestop {

// Closes the input, ends its thread, tells UM_INPUT_STOPPED's subscribers and
// logs "Input: %s Stopped", whether or not its thread ran.
void StopInput(CTSInputContainer& input);
// Ends monitoring, the pump, the plug-in and the processors.
void StopOutput(CDVBOutputContainer& output);

// The first input with that ID; null for -1 or when none has it. Caller holds the lists lock.
CTSInputContainer* FindInputById(const CInputList& inputs, int id);
// Every output whose source input ID is the input's. Caller holds the lists lock.
std::vector<CDVBOutputContainer*> OutputsFedBy(const COutputList& outputs, const CTSInputContainer& input);

// What a command stopped, to be started again when it is done: the outputs
// first, then the inputs, each only while it is still in its list.
class CStoppedObjects {
public:
    // Stops the input when it runs and remembers it.
    void StopInput(CTSInputContainer& input);
    // Stops the output when it runs and remembers it.
    void StopOutput(CDVBOutputContainer& output);
    bool Stopped(const CTSInputContainer& input) const;
    bool Stopped(const CDVBOutputContainer& output) const;
    // The object is going away: it is not started again.
    void Forget(const void* object);
    void Restart(CMarlevoApp& app, HWND owner);

private:
    std::vector<CTSInputContainer*> m_inputs;
    std::vector<CDVBOutputContainer*> m_outputs;
};

}  // namespace panestop
