/*
 * Stops inputs and outputs and remembers which ones were running, so that a command can put things
 * back afterwards. The free functions stop unconditionally; CStoppedObjects wraps them, acts only
 * on running objects and records their addresses. A command stops through one such object, calls
 * Forget for whatever it deletes, and ends with Restart.
 */
#include "ui/panes/PaneStops.h"

#include <algorithm>
#include <mutex>

#include "app/MarlevoApp.h"
#include "core/LogEntry.h"
#include "core/MessageIds.h"
#include "core/RegisteredWindow.h"
#include "engine/DVBOutputContainer.h"
#include "engine/TSInputContainer.h"

namespace panestop {

void StopInput(CTSInputContainer& input)
{
    input.MarkClosed();
    input.StopThread();
    // Sent after the thread has ended, so a subscriber handling the message finds the input
    // already stopped.
    SendToSubscribers(UM_INPUT_STOPPED, reinterpret_cast<WPARAM>(&input));
    PostLogEntry(&input, UM_LOG_ENTRY, 0, -1, 0, 0, 0, "Input: %s Stopped", input.m_name.c_str());
}

void StopOutput(CDVBOutputContainer& output)
{
    output.Stop();
}

CTSInputContainer* FindInputById(const CInputList& inputs, int id)
{
    if (id == -1)
        return nullptr;
    for (const auto& input : inputs)
        if (input->m_id == id)
            return input.get();
    return nullptr;
}

std::vector<CDVBOutputContainer*> OutputsFedBy(const COutputList& outputs, const CTSInputContainer& input)
{
    std::vector<CDVBOutputContainer*> fed;
    // An input with ID -1 would otherwise match every output that has no source.
    if (input.m_id == -1)
        return fed;
    for (const auto& output : outputs)
        if (output->m_sourceInputId == input.m_id)
            fed.push_back(output.get());
    return fed;
}

void CStoppedObjects::StopInput(CTSInputContainer& input)
{
    // An input that was not running is not remembered, so Restart does not start something the
    // operator had left stopped.
    if (!input.HasThread())
        return;
    // The qualification is needed: inside the class the plain name means this method, which would
    // call itself.
    panestop::StopInput(input);
    // An input that was started and stopped again in between is recorded once, not twice.
    if (!Stopped(input))
        m_inputs.push_back(&input);
}

void CStoppedObjects::StopOutput(CDVBOutputContainer& output)
{
    if (!output.IsStarted())
        return;
    panestop::StopOutput(output);
    if (!Stopped(output))
        m_outputs.push_back(&output);
}

bool CStoppedObjects::Stopped(const CTSInputContainer& input) const
{
    return std::find(m_inputs.begin(), m_inputs.end(), &input) != m_inputs.end();
}

bool CStoppedObjects::Stopped(const CDVBOutputContainer& output) const
{
    return std::find(m_outputs.begin(), m_outputs.end(), &output) != m_outputs.end();
}

void CStoppedObjects::Forget(const void* object)
{
    // The pointer may be of either kind, so both lists are searched. Only addresses are compared
    // and the object is not read.
    m_inputs.erase(std::remove(m_inputs.begin(), m_inputs.end(), object), m_inputs.end());
    m_outputs.erase(std::remove(m_outputs.begin(), m_outputs.end(), object), m_outputs.end());
}

void CStoppedObjects::Restart(CMarlevoApp& app, HWND owner)
{
    std::vector<CDVBOutputContainer*> outputs;
    std::vector<CTSInputContainer*> inputs;
    {
        // The search runs from the live lists to the remembered addresses, so a remembered object
        // that has left its list is never dereferenced. Starting happens after this block, once
        // the lock is released, in list order and not in the order of stopping.
        CLockHold lock(app.ListsLock());
        for (const auto& output : app.Outputs())
            if (Stopped(*output))
                outputs.push_back(output.get());
        for (const auto& input : app.Inputs())
            if (Stopped(*input))
                inputs.push_back(input.get());
    }
    for (CDVBOutputContainer* output : outputs)
        app.StartOutput(owner, output);
    for (CTSInputContainer* input : inputs)
        app.StartInput(owner, input);
    // Emptied so that a second Restart starts nothing and the object can be used for another
    // round.
    m_inputs.clear();
    m_outputs.clear();
}

}  // namespace panestop
