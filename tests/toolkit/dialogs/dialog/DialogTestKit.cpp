/*
 * Builds the surroundings that dialog tests run in: template bytes, a recorder of sent messages,
 * substitute control classes and a simulated screen. The recorder and the count of live
 * substitutes rest on file-level variables, because a hook procedure and objects created through
 * run-time classes have no other link to the test. The screen helpers and the class table change
 * state of the whole process, so a test that sets them up has to undo them, by
 * RestoreDefaultScreen or by letting the KindStandIns object go.
 */
#include "tests/toolkit/dialogs/dialog/DialogTestKit.h"

#include <algorithm>

#include "platform/base/SystemProfile.h"
#include "platform/display/Screen.h"
#include "tests/toolkit/dialogs/dialog/LoginDialogForTest.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/dialogs/KTDialogMessages.h"

namespace dlgtest {

std::vector<BYTE> MakeTemplate(const std::vector<Child>& children, RECT units, DWORD style)
{
    marlevo::dialog::TemplateWriter writer(style, 0, units, "Test", 8, "MS Shell Dlg");
    // Child and visible styles are added to each item, so callers pass just the styles particular
    // to the control.
    for (const Child& child : children)
        writer.AddItem(child.className, child.title, child.id, WS_CHILD | WS_VISIBLE | child.style, child.units);
    return writer.Bytes();
}

namespace {
// The hook procedure is static and receives no user data, so it finds the recorder here. There is
// room for one, so two SentMessages objects must not live at the same time.
SentMessages* g_log = nullptr;
}  // namespace

SentMessages::SentMessages(std::vector<UINT> watched) : m_watched(std::move(watched))
{
    g_log = this;
    m_hook = ::SetWindowsHookExA(WH_CALLWNDPROC, &SentMessages::Hook, nullptr, ::GetCurrentThreadId());
}

SentMessages::~SentMessages()
{
    if (m_hook != nullptr) ::UnhookWindowsHookEx(m_hook);
    g_log = nullptr;
}

LRESULT CALLBACK SentMessages::Hook(int code, WPARAM wParam, LPARAM lParam)
{
    // A negative code must be passed on without being looked at. This kind of hook runs before the
    // window procedure does, so a record exists even if handling the message fails, and posted
    // messages do not show up.
    if (code >= 0 && g_log != nullptr) {
        const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
        const auto& watched = g_log->m_watched;
        if (std::find(watched.begin(), watched.end(), sent->message) != watched.end())
            g_log->m_records.push_back({sent->hwnd, sent->message, sent->wParam, sent->lParam});
    }
    return ::CallNextHookEx(g_log != nullptr ? g_log->m_hook : nullptr, code, wParam, lParam);
}

int SentMessages::Count(HWND window, UINT message) const
{
    return int(std::count_if(m_records.begin(), m_records.end(),
                             [&](const Record& r) { return r.window == window && r.message == message; }));
}

// ---------------------------------------------------------------- kind stand-ins

namespace {
int g_alive = 0;
}  // namespace

// Each expansion makes a distinct class with its own run-time name, which lets a test tell by name
// which kind was created. Constructor and destructor keep g_alive in balance, so a leaked object
// leaves the count above zero.
#define DLGTEST_STAND_IN(n)                                  \
    class KindStandIn##n : public CWnd {                     \
        DECLARE_DYNCREATE(KindStandIn##n)                    \
    public:                                                  \
        KindStandIn##n() { ++g_alive; }                      \
        ~KindStandIn##n() override { --g_alive; }            \
    };                                                       \
    IMPLEMENT_DYNCREATE(KindStandIn##n, CWnd)

DLGTEST_STAND_IN(0)
DLGTEST_STAND_IN(1)
DLGTEST_STAND_IN(2)
DLGTEST_STAND_IN(3)
DLGTEST_STAND_IN(4)
DLGTEST_STAND_IN(5)
DLGTEST_STAND_IN(6)
DLGTEST_STAND_IN(7)
DLGTEST_STAND_IN(8)
DLGTEST_STAND_IN(9)

CRuntimeClass* KindStandIns::ClassOf(int kind)
{
    CRuntimeClass* const classes[] = {
        RUNTIME_CLASS(KindStandIn0), RUNTIME_CLASS(KindStandIn1), RUNTIME_CLASS(KindStandIn2),
        RUNTIME_CLASS(KindStandIn3), RUNTIME_CLASS(KindStandIn4), RUNTIME_CLASS(KindStandIn5),
        RUNTIME_CLASS(KindStandIn6), RUNTIME_CLASS(KindStandIn7), RUNTIME_CLASS(KindStandIn8),
        RUNTIME_CLASS(KindStandIn9),
    };
    return kind >= 0 && kind < 10 ? classes[kind] : nullptr;
}

KindStandIns::KindStandIns()
{
    // Starts at 1, so the entry of kind 0 is not touched.
    for (int kind = 1; kind < 10; ++kind) KTDialogControlClasses()[kind] = ClassOf(kind);
}

// Empties the whole table, including entries that were not made by the constructor.
KindStandIns::~KindStandIns() { KTDialogControlClasses().RemoveAll(); }

int KindStandIns::Alive() { return g_alive; }

BEGIN_MESSAGE_MAP(LoginDialog, CKTDialog)
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

std::string ObjectClassOf(HWND window)
{
    // The permanent lookup makes no temporary wrapper, so a window without an attached object
    // yields the empty string instead of the name "CWnd".
    CWnd* object = CWnd::FromHandlePermanent(window);
    return object != nullptr ? object->GetRuntimeClass()->m_lpszClassName : "";
}

void UseScreen(const std::vector<RECT>& monitors, const std::vector<int>& dpis)
{
    marlevo::display::ScreenConfig config;
    config.monitors.clear();
    for (size_t index = 0; index < monitors.size(); ++index) {
        // A taskbar of 28 pixels at the bottom of each monitor of 768 lines.
        RECT work = monitors[index];
        // A monitor from 0 to 768 gets a work area ending at 740; one of another height keeps its
        // full area.
        if (work.bottom - work.top == 768) work.bottom -= 28;
        // Needs a DPI value for each monitor, as dpis is indexed without a check. The first
        // monitor becomes the primary one.
        config.monitors.push_back({monitors[index], work, dpis[index], index == 0});
    }
    marlevo::display::Screen::instance().configure(config);
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    // Comes last, so that the rebuild happens with the new monitors and DPI awareness in place.
    KTRebuildGlobalDataForTest();
}

void UseTwoMonitorsAt96And144() { UseScreen({RECT{0, 0, 1024, 768}, RECT{1024, 0, 2048, 768}}, {96, 144}); }

void RestoreDefaultScreen()
{
    ResetSystemProfile();
    marlevo::display::Screen::instance().configure(marlevo::display::ScreenConfig());
    KTRebuildGlobalDataForTest();
}

}  // namespace dlgtest
