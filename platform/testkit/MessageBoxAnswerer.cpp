/*
 * Answers message boxes from a list of steps. The constructor registers the object and the
 * destructor clears the registration, so a second live answerer would replace the first.
 */
#include "platform/testkit/MessageBoxAnswerer.h"

#include <gtest/gtest.h>

namespace marlevo::testkit {

ScriptedMessageBoxAnswerer::ScriptedMessageBoxAnswerer(std::vector<Step> script) : m_script(std::move(script))
{
    SetMessageBoxAnswerer(this);
}

ScriptedMessageBoxAnswerer::~ScriptedMessageBoxAnswerer()
{
    SetMessageBoxAnswerer(nullptr);
}

void ScriptedMessageBoxAnswerer::Expect(std::string textPart, MessageBoxAnswer answer)
{
    m_script.push_back({std::move(textPart), answer});
}

MessageBoxAnswer ScriptedMessageBoxAnswerer::Answer(HWND, const PresentedMessageBox& presented)
{
    m_presented.push_back(presented);
    // A box that does not match leaves m_next alone, so the expected step still waits for the next
    // box.
    if (m_next >= m_script.size() || presented.text.find(m_script[m_next].textPart) == std::string::npos) {
        ADD_FAILURE() << "unexpected message box: \"" << presented.text << "\"";
        return {};  // its default button
    }
    return m_script[m_next++].answer;
}

}  // namespace marlevo::testkit
