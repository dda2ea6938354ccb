// A scripted answerer for message boxes in tests. While it lives, boxes
// asked for on the thread that made it are presented (as modal dialogs) and
// answered from the script, in order: a box takes one step each time it
// waits for input (an answer that does not end it, such as Esc on a box
// without Cancel, is followed by the next step); each ask is recorded. A box
// the script does not expect fails the test and ends with its default
// button, so no test waits for an answer that never comes.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

#include "platform/dialog/MessageBoxPresentation.h"

namespace marlevo::testkit {

class ScriptedMessageBoxAnswerer : public MessageBoxAnswerer {
public:
    struct Step {
        std::string textPart;  // the box's text must contain it
        MessageBoxAnswer answer;
    };

    explicit ScriptedMessageBoxAnswerer(std::vector<Step> script = {});
    ~ScriptedMessageBoxAnswerer() override;
    ScriptedMessageBoxAnswerer(const ScriptedMessageBoxAnswerer&) = delete;
    ScriptedMessageBoxAnswerer& operator=(const ScriptedMessageBoxAnswerer&) = delete;

    void Expect(std::string textPart, MessageBoxAnswer answer);
    const std::vector<PresentedMessageBox>& Presented() const { return m_presented; }
    // Steps not used yet.
    size_t Remaining() const { return m_script.size() - m_next; }

    MessageBoxAnswer Answer(HWND box, const PresentedMessageBox& presented) override;

private:
    std::vector<Step> m_script;
    size_t m_next = 0;
    std::vector<PresentedMessageBox> m_presented;
};

}  // namespace marlevo::testkit
