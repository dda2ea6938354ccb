/*
 * Feeds a modal dialog with scripted input from its owner window. While a dialog waits for input,
 * Windows sends WM_ENTERIDLE to the owner, and each such message runs the next queued step. The
 * queue and the counter are shared by the whole file, since a window procedure has no object of
 * its own, so one script can be in use at a time.
 */
#include "tests/platform/commdlg/DialogScript.h"

#include "platform/controls/ButtonMessages.h"
#include "platform/controls/EditMessages.h"
#include "platform/testkit/InputScript.h"

namespace commdlgtest {

namespace {

std::deque<Step> g_steps;
int g_unexpected = 0;

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX) {
        HWND dialog = reinterpret_cast<HWND>(lParam);
        if (g_steps.empty()) {
            // Nothing is left to do, so the dialog is cancelled; otherwise its modal loop would
            // wait forever.
            ++g_unexpected;
            EndDialog(dialog, IDCANCEL);
            return 0;
        }
        // The step leaves the queue before it runs, so an idle message arriving during it gets the
        // next step.
        Step step = std::move(g_steps.front());
        g_steps.pop_front();
        step(dialog);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

DialogScript::DialogScript() : m_screen(std::make_unique<marlevo::testkit::HeadlessDesktop>(800, 600))
{
    g_steps.clear();
    g_unexpected = 0;
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = OwnerProc;
    windowClass.lpszClassName = "DialogScriptOwner";
    RegisterClassA(&windowClass);
    m_owner = CreateWindowExA(0, "DialogScriptOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                              nullptr, nullptr, nullptr, nullptr);
}

DialogScript::~DialogScript()
{
    g_steps.clear();
    DestroyWindow(m_owner);
}

void DialogScript::Then(Step step) { g_steps.push_back(std::move(step)); }
size_t DialogScript::Left() const { return g_steps.size(); }
int DialogScript::Unexpected() const { return g_unexpected; }

void Retype(HWND dialog, int id, const char* text)
{
    SetFocus(GetDlgItem(dialog, id));
    // The range 0 to -1 selects all the text, so Delete empties the field before typing.
    SendDlgItemMessageA(dialog, id, EM_SETSEL, 0, -1);
    marlevo::testkit::PressKey(VK_DELETE);
    marlevo::testkit::TypeText(text);
}

void Click(HWND dialog, int id) { SendDlgItemMessageA(dialog, id, BM_CLICK, 0, 0); }

}  // namespace commdlgtest
