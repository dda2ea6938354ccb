// The toolkit's themed message box: the id each way of closing gives for
// every button set, the check box and its result, help, the default
// button, the copy to the clipboard, what the layout makes of icons, texts
// and labels, the sound and window bands, and the DPI change.
#include <gtest/gtest.h>

#include <afx.h>

#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <string>
#include <utility>
#include <vector>

#include "platform/afxwin/AfxMsg.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/base/GlobalMemory.h"
#include "platform/base/Sound.h"
#include "platform/dialog/Dialog.h"
#include "platform/dialog/MessageBoxPresentation.h"
#include "platform/testkit/AppSpy.h"
#include "tests/toolkit/dialogs/MessageBoxFixture.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/Clipboard.h"
#include "platform/user/ControlStyles.h"
#include "platform/user/Inject.h"
#include "tests/toolkit/dialogs/dialog/DialogTestKit.h"
#include "toolkit/controls/KTStatic.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/KTButtonMB.h"
#include "toolkit/dialogs/KTMessageBox.h"
#include "toolkit/dialogs/KTThemedMessageBox.h"

HINSTANCE MarlevoResources_dialogtests();

namespace {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PressChord;
using marlevo::testkit::PressKey;
using marlevo::testkit::PumpAppUntilIdle;

// What a step does to the open box; the box's next wait runs the next step.
using Step = std::function<void(CKTMessageBox&)>;

// Drives themed boxes from the test: each time a box waits for input the
// next step acts on it; the steps done, the box ends with its default.
class BoxDriver : public MessageBoxAnswerer {
public:
    explicit BoxDriver(std::vector<Step> steps) : m_steps(std::move(steps)) { SetMessageBoxAnswerer(this); }
    ~BoxDriver() override { SetMessageBoxAnswerer(nullptr); }
    BoxDriver(const BoxDriver&) = delete;
    BoxDriver& operator=(const BoxDriver&) = delete;

    MessageBoxAnswer Answer(HWND box, const PresentedMessageBox& presented) override
    {
        seen.push_back(presented);
        auto* object = dynamic_cast<CKTMessageBox*>(CWnd::FromHandlePermanent(box));
        if (object == nullptr || m_next >= m_steps.size()) return MessageBoxAnswer{};
        m_steps[m_next++](*object);
        // The step acted itself: a key that does nothing in a box lets it go on.
        return MessageBoxAnswer{0, VK_SHIFT};
    }
    size_t StepsDone() const { return m_next; }
    std::vector<PresentedMessageBox> seen;

private:
    std::vector<Step> m_steps;
    size_t m_next = 0;
};

Step Key(BYTE key)
{
    return [key](CKTMessageBox&) { PressKey(key); };
}

Step Click(int id)
{
    return [id](CKTMessageBox& box) {
        CWnd* button = box.GetDlgItem(id);
        ASSERT_NE(button, nullptr) << "no button " << id;
        button->SendMessage(BM_CLICK);
    };
}

Step CloseBox()
{
    return [](CKTMessageBox& box) { box.SendMessage(WM_SYSCOMMAND, SC_CLOSE); };
}

class MessageBoxTest : public msgboxtest::MessageBoxFixture {};

// ---------------------------------------------------------------- results

struct ResultRow {
    const char* why;
    UINT style;
    std::vector<Step> steps;
    int result;
    size_t stepsUsed;  // a step that did not close the box is followed by the next
    std::function<void(DAVI_MSGBOXPARAMS&)> change = nullptr;
};

TEST_F(MessageBoxTest, EachWayOfClosingGivesTheIdOfTheSystemsBox)
{
    const auto noStandard = [](DAVI_MSGBOXPARAMS& p) { p.bNoStandardButtons = 1; };
    const auto later = [](DAVI_MSGBOXPARAMS& p) {
        p.nCustomButtonIds[1] = 100;
        p.lpszCustomButtons[1] = "&Later";
    };
    const ResultRow rows[] = {
        {"OK alone: Esc answers OK", MB_OK, {Key(VK_ESCAPE)}, IDOK, 1},
        {"OK alone: the Close box answers OK", MB_OK, {CloseBox()}, IDOK, 1},
        {"OK alone: Enter", MB_OK, {Key(VK_RETURN)}, IDOK, 1},
        {"OK, Cancel: Esc cancels", MB_OKCANCEL, {Key(VK_ESCAPE)}, IDCANCEL, 1},
        {"OK, Cancel: Enter presses the first", MB_OKCANCEL, {Key(VK_RETURN)}, IDOK, 1},
        {"the second as default", MB_OKCANCEL | MB_DEFBUTTON2, {Key(VK_RETURN)}, IDCANCEL, 1},
        {"Yes, No: Esc does nothing", MB_YESNO, {Key(VK_ESCAPE), Click(IDNO)}, IDNO, 2},
        {"Yes, No: the Close box does nothing", MB_YESNO, {CloseBox(), Click(IDYES)}, IDYES, 2},
        {"Yes, No, Cancel: Esc cancels", MB_YESNOCANCEL, {Key(VK_ESCAPE)}, IDCANCEL, 1},
        {"Yes, No, Cancel: a click on No", MB_YESNOCANCEL, {Click(IDNO)}, IDNO, 1},
        {"the third as default", MB_YESNOCANCEL | MB_DEFBUTTON3, {Key(VK_RETURN)}, IDCANCEL, 1},
        {"Abort, Retry, Ignore: Esc does nothing", MB_ABORTRETRYIGNORE, {Key(VK_ESCAPE), Click(IDIGNORE)}, IDIGNORE,
         2},
        {"Retry, Cancel: Esc cancels", MB_RETRYCANCEL, {Key(VK_ESCAPE)}, IDCANCEL, 1},
        {"Cancel, Try Again, Continue: Continue", MB_CANCELTRYCONTINUE, {Click(IDCONTINUE)}, IDCONTINUE, 1},
        {"Cancel, Try Again, Continue: the second as default", MB_CANCELTRYCONTINUE | MB_DEFBUTTON2,
         {Key(VK_RETURN)}, IDTRYAGAIN, 1},
        {"a mnemonic presses its button", MB_YESNO, {Key('N')}, IDNO, 1},
        {"Help never closes", MB_OK | MB_HELP, {Click(IDHELP), Click(IDOK)}, IDOK, 2},
        {"Help with Yes, No", MB_YESNO | MB_HELP, {Click(IDHELP), Click(IDYES)}, IDYES, 2},
        {"a fourth default on four buttons", MB_YESNOCANCEL | MB_HELP | MB_DEFBUTTON4, {Key(VK_RETURN), Click(IDNO)},
         IDNO, 2},
        {"a default past the buttons: the focus's", MB_YESNO | MB_DEFBUTTON3, {Key(VK_RETURN)}, IDYES, 1},
        {"an invalid default: the focus's", MB_YESNO | 0x400u, {Key(VK_RETURN)}, IDYES, 1},
        {"a custom button", MB_OKCANCEL, {Click(100)}, 100, 1, later},
        {"custom buttons only", MB_YESNO, {Click(100)}, 100, 1,
         [&](DAVI_MSGBOXPARAMS& p) { noStandard(p), later(p); }},
        {"no button at all gets OK, which Esc answers", MB_YESNO, {Key(VK_ESCAPE)}, IDOK, 1, noStandard},
        {"no button at all: its OK", MB_YESNO, {Click(IDOK)}, IDOK, 1, noStandard},
    };
    for (const ResultRow& row : rows) {
        SCOPED_TRACE(row.why);
        DAVI_MSGBOXPARAMS params = Params(row.style);
        if (row.change) row.change(params);
        BoxDriver driver(row.steps);
        EXPECT_EQ(DoThemedMessageBox(&params), row.result);
        EXPECT_EQ(driver.StepsDone(), row.stepsUsed);
        EXPECT_EQ(driver.seen.size(), row.stepsUsed) << "one wait per step";
    }
}

// Custom ids a button cannot answer with are refused: every box keeps a
// button that closes it, and Esc or Close answer only with a button the
// box shows (its Cancel, or its one closing button).
TEST_F(MessageBoxTest, EveryBoxKeepsAClosingButtonAndEscAnswersOnlyWithAShownOne)
{
    struct Row {
        const char* why;
        UINT style;
        bool noStandard;
        std::vector<int> custom;
        std::vector<int> shown;
        std::vector<Step> steps;
        int result;
        size_t stepsUsed;
    } rows[] = {
        {"only the box's own control id: refused, OK instead", MB_OK, true, {0xFFFF}, {IDOK}, {Key(VK_ESCAPE)}, IDOK, 1},
        {"only Help, no Cancel: OK beside it, which Esc answers", MB_YESNO, true, {IDHELP}, {IDHELP, IDOK},
         {Click(IDHELP), Key(VK_ESCAPE)}, IDOK, 2},
        {"an id past the command range is refused", MB_OKCANCEL, false, {0x10001}, {IDOK, IDCANCEL},
         {Key(VK_ESCAPE)}, IDCANCEL, 1},
        {"a negative id is refused", MB_OKCANCEL, false, {-7}, {IDOK, IDCANCEL}, {Click(IDOK)}, IDOK, 1},
        {"the last command id is kept", MB_OK, true, {0xFFFE}, {0xFFFE}, {Click(0xFFFE)}, 0xFFFE, 1},
        {"style OK, one custom button: Esc answers with it", MB_OK, true, {100}, {100}, {Key(VK_ESCAPE)}, 100, 1},
        {"style OK, one custom button: Close answers with it", MB_OK, true, {100}, {100}, {CloseBox()}, 100, 1},
        {"OK and a custom button: no Cancel shown, Esc does nothing", MB_OK, false, {100}, {IDOK, 100},
         {Key(VK_ESCAPE), Click(100)}, 100, 2},
        {"Yes, No and Help: Esc does nothing", MB_YESNO | MB_HELP, false, {}, {IDYES, IDNO, IDHELP},
         {Key(VK_ESCAPE), Click(IDNO)}, IDNO, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        DAVI_MSGBOXPARAMS params = Params(row.style);
        params.bNoStandardButtons = row.noStandard;
        for (size_t i = 0; i < row.custom.size(); ++i) {
            params.nCustomButtonIds[i] = row.custom[i];
            params.lpszCustomButtons[i] = "Custom";
        }
        BoxDriver driver(row.steps);
        EXPECT_EQ(DoThemedMessageBox(&params), row.result);
        EXPECT_EQ(driver.StepsDone(), row.stepsUsed);
        ASSERT_FALSE(driver.seen.empty());
        std::vector<int> shown;
        for (const auto& button : driver.seen[0].buttons) shown.push_back(int(button.first));
        EXPECT_EQ(shown, row.shown);
    }
}

TEST_F(MessageBoxTest, TheCloseItemIsGreyedWhenTheBoxCannotBeCancelled)
{
    for (UINT style : {MB_OK, MB_OKCANCEL, MB_YESNO, MB_ABORTRETRYIGNORE}) {
        SCOPED_TRACE(style);
        DAVI_MSGBOXPARAMS params = Params(style);
        UINT state = 0;
        BoxDriver driver({[&](CKTMessageBox& box) {
            state = box.GetSystemMenu(FALSE)->GetMenuState(SC_CLOSE, MF_BYCOMMAND);
            box.EndDialog(IDOK);
        }});
        DoThemedMessageBox(&params);
        const bool greyed = (state & MF_GRAYED) != 0;
        EXPECT_EQ(greyed, style == MB_YESNO || style == MB_ABORTRETRYIGNORE);
    }
}

TEST_F(MessageBoxTest, NobodyToAnswerGivesTheDefaultButtonAtOnce)
{
    DAVI_MSGBOXPARAMS params = Params(MB_YESNOCANCEL | MB_DEFBUTTON2);
    ASSERT_FALSE(CanPresentMessageBox());
    EXPECT_EQ(DoThemedMessageBox(&params), IDNO);
    params.dwStyle = MB_RETRYCANCEL | 0x300u;
    EXPECT_EQ(DoThemedMessageBox(&params), IDRETRY) << "a default past the buttons: the first";
}

// A box of the record's class, counted as it is made.
class CountedBox : public CKTMessageBox {
    DECLARE_DYNCREATE(CountedBox)

public:
    CountedBox() { ++made; }
    static inline int made = 0;
};
IMPLEMENT_DYNCREATE(CountedBox, CKTMessageBox)

TEST_F(MessageBoxTest, TheRecordsBoxClassIsUsedWhenItIsAMessageBox)
{
    struct Row {
        const char* why;
        CRuntimeClass* boxClass;
        int made;
    } rows[] = {
        {"a message box class", RUNTIME_CLASS(CountedBox), 1},
        {"a class that is no message box: the plain box", RUNTIME_CLASS(CKTButton), 0},
        {"no class: the plain box", nullptr, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        CountedBox::made = 0;
        DAVI_MSGBOXPARAMS params = Params(MB_YESNO);
        params.pBoxClass = row.boxClass;
        std::string shownClass;
        BoxDriver driver({[&](CKTMessageBox& box) {
            shownClass = box.GetRuntimeClass()->m_lpszClassName;
            box.GetDlgItem(IDNO)->SendMessage(BM_CLICK);
        }});
        EXPECT_EQ(DoThemedMessageBox(&params), IDNO);
        EXPECT_EQ(CountedBox::made, row.made);
        EXPECT_EQ(shownClass, row.made ? "CountedBox" : "CKTMessageBox");
    }
}

TEST_F(MessageBoxTest, TheBoxForTheActiveWindowHasTheApplicationsNameAsCaption)
{
    CWinApp app("Marlevo Tests");
    owner.SetActiveWindow();
    HWND parentOfBox = nullptr;
    BoxDriver driver({[&](CKTMessageBox& box) {
        parentOfBox = ::GetWindow(box.GetSafeHwnd(), GW_OWNER);
        box.GetDlgItem(IDOK)->SendMessage(BM_CLICK);
    }});
    EXPECT_EQ(ShowThemedMessageBoxForActive("Saved.", MB_OK), IDOK);
    ASSERT_EQ(driver.seen.size(), 1u);
    EXPECT_EQ(driver.seen[0].caption, "Marlevo Tests");
    EXPECT_EQ(driver.seen[0].text, "Saved.");
    EXPECT_EQ(parentOfBox, owner.GetSafeHwnd());
}

// ---------------------------------------------------------------- default button, help

TEST_F(MessageBoxTest, TheDefaultButtonFollowsTheFocus)
{
    DAVI_MSGBOXPARAMS params = Params(MB_YESNOCANCEL);
    std::vector<int> defaults;
    const auto defaultId = [&](CKTMessageBox& box) {
        const LRESULT answer = box.SendMessage(DM_GETDEFID);
        defaults.push_back(HIWORD(answer) == DC_HASDEFID ? LOWORD(answer) : 0);
    };
    BoxDriver driver({defaultId, [](CKTMessageBox&) { PressKey(VK_TAB); }, defaultId,
                      [](CKTMessageBox&) { PressKey(VK_TAB); }, defaultId, Key(VK_RETURN)});
    EXPECT_EQ(DoThemedMessageBox(&params), IDCANCEL) << "Enter presses the focused button";
    EXPECT_EQ(defaults, (std::vector<int>{IDYES, IDNO, IDCANCEL}));
}

int g_helpCalls = 0;
DWORD_PTR g_helpContext = 99;
void CountHelp(LPHELPINFO info)
{
    ++g_helpCalls;
    g_helpContext = info->dwContextId;
}

TEST_F(MessageBoxTest, HelpGoesToTheContextCommandTheCallbackOrTheOwner)
{
    struct Row {
        const char* why;
        DWORD_PTR context;
        KTMSGBOXCALLBACK callback;
        int commandHelp, callbacks, ownerHelp;
    } rows[] = {
        {"a context id: WM_COMMANDHELP to the box", 4711, &CountHelp, 1, 0, 0},
        {"no context id: the callback", 0, &CountHelp, 0, 1, 0},
        {"neither: WM_HELP to the owner", 0, nullptr, 0, 0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        DAVI_MSGBOXPARAMS params = Params(MB_OK | MB_HELP);
        params.dwContextHelpId = row.context;
        params.lpfnMsgBoxCallback = row.callback;
        g_helpCalls = 0;
        dlgtest::SentMessages sent({WM_COMMANDHELP, WM_HELP});
        HWND box = nullptr;
        BoxDriver driver({[&](CKTMessageBox& b) {
                              box = b.GetSafeHwnd();
                              b.GetDlgItem(IDHELP)->SendMessage(BM_CLICK);
                          },
                          Click(IDOK)});
        EXPECT_EQ(DoThemedMessageBox(&params), IDOK);
        int commandHelp = 0;
        for (const auto& record : sent.Records())
            if (record.window == box && record.message == WM_COMMANDHELP && record.lParam == LPARAM(row.context))
                ++commandHelp;
        EXPECT_EQ(commandHelp, row.commandHelp);
        EXPECT_EQ(g_helpCalls, row.callbacks);
        EXPECT_EQ(sent.Count(owner.GetSafeHwnd(), WM_HELP), row.ownerHelp);
    }
}

// ---------------------------------------------------------------- check box

TEST_F(MessageBoxTest, TheCheckBoxWritesTheClosingIdWhenChecked)
{
    struct Row {
        const char* why;
        int initial;
        std::vector<Step> steps;
        int result, written;
    } rows[] = {
        {"checked and Yes: 6", 1, {Click(IDYES)}, IDYES, IDYES},
        {"unchecked and Yes: 0", 0, {Click(IDYES)}, IDYES, 0},
        {"its own clicks never close", 0,
         {[](CKTMessageBox& b) { b.GetCheckBox().SendMessage(BM_CLICK); }, Click(IDNO)}, IDNO, IDNO},
        {"clicked twice: unchecked again", 1,
         {[](CKTMessageBox& b) { b.GetCheckBox().SendMessage(BM_CLICK); },
          [](CKTMessageBox& b) { b.GetCheckBox().SendMessage(BM_CLICK); }, Click(IDYES)},
         IDYES, IDYES},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        int result = row.initial;
        BoxDriver driver(row.steps);
        EXPECT_EQ(ShowThemedMessageBox(&owner, "Replace the file?", "Files", MB_YESNO, "&Do not ask again", &result),
                  row.result);
        EXPECT_EQ(result, row.written);
        EXPECT_EQ(driver.StepsDone(), row.steps.size());
    }
}

// ---------------------------------------------------------------- clipboard

std::string ClipboardText()
{
    if (!::OpenClipboard(nullptr)) return "<no clipboard>";
    std::string text;
    if (HANDLE data = ::GetClipboardData(CF_TEXT)) {
        text = static_cast<const char*>(::GlobalLock(data));
        ::GlobalUnlock(data);
    }
    ::CloseClipboard();
    return text;
}

// Leaves the clipboard empty: what it holds is freed.
void ClearClipboard()
{
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ::CloseClipboard();
}

void PutOnClipboard(const char* text)
{
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
    std::strcpy(static_cast<char*>(::GlobalLock(memory)), text);
    ::GlobalUnlock(memory);
    ::SetClipboardData(CF_TEXT, memory);
    ::CloseClipboard();
}

TEST_F(MessageBoxTest, CtrlCCopiesTheWholeBoxAsText)
{
    const char* rule = "---------------------------\r\n";
    struct Row {
        const char* why;
        BYTE key;
        const char* header;
        bool checkBox;
        std::string expected;
    } rows[] = {
        {"Yes, No without header or check box", 'C', nullptr, false,
         std::string(rule) + "Outputs\r\n" + rule + "Delete the selected output?\r\n" + rule + "[ Yes ] [ No ] \r\n" +
             rule},
        {"Ctrl+Insert, with header and check box", VK_INSERT, "Delete", true,
         std::string(rule) + "Outputs\r\n" + rule + "Delete\r\n\r\nDelete the selected output?\r\n" + rule +
             "[X] Do not ask again\r\n" + rule + "[ Yes ] [ No ] \r\n" + rule},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        PutOnClipboard("before");
        DAVI_MSGBOXPARAMS params = Params(MB_YESNO);
        params.lpszHeader = row.header;
        int checked = 1;
        if (row.checkBox) {
            params.bHasCheckBox = 1;
            params.bCheckBoxChecked = 1;
            params.lpszCheckBoxText = "&Do not ask again";
            params.pCheckResult = &checked;
        }
        BoxDriver driver({[&](CKTMessageBox&) { PressChord(marlevo::testkit::kChordControl, row.key); },
                          Click(IDNO)});
        EXPECT_EQ(DoThemedMessageBox(&params), IDNO);
        EXPECT_EQ(ClipboardText(), row.expected);
    }
    ClearClipboard();
}

// The clipboard held open by another thread for as long as this lives.
class ClipboardHeldElsewhere {
public:
    ClipboardHeldElsewhere()
    {
        std::future<void> opened = m_opened.get_future();
        std::future<void> release = m_release.get_future();
        m_thread = std::thread([this, release = std::move(release)]() mutable {
            ::OpenClipboard(nullptr);
            m_opened.set_value();
            release.wait();
            ::CloseClipboard();
        });
        opened.wait();
    }
    ~ClipboardHeldElsewhere()
    {
        m_release.set_value();
        m_thread.join();
    }
    ClipboardHeldElsewhere(const ClipboardHeldElsewhere&) = delete;
    ClipboardHeldElsewhere& operator=(const ClipboardHeldElsewhere&) = delete;

private:
    std::promise<void> m_opened;
    std::promise<void> m_release;
    std::thread m_thread;
};

TEST_F(MessageBoxTest, WithoutTheClipboardNothingIsCopiedAndTheKeyGoesOn)
{
    PutOnClipboard("kept");
    DAVI_MSGBOXPARAMS params = Params(MB_YESNO);
    std::unique_ptr<ClipboardHeldElsewhere> held;
    BoxDriver driver({[&](CKTMessageBox&) {
                          held = std::make_unique<ClipboardHeldElsewhere>();
                          PressChord(marlevo::testkit::kChordControl, 'C');
                      },
                      [&](CKTMessageBox&) {
                          held.reset();
                          PressKey(VK_TAB);
                      },
                      Key(VK_RETURN)});
    const int result = DoThemedMessageBox(&params);
    EXPECT_EQ(ClipboardText(), "kept");
    EXPECT_EQ(result, IDNO) << "the box went on taking keys";
    EXPECT_EQ(driver.StepsDone(), 3u);
    ClearClipboard();
}

}  // namespace
