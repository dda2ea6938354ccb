/*
 * Drives the find and replace dialogs through FindTextA, ReplaceTextA and CFindReplaceDialog on a
 * headless desktop and compares what the owner window hears with what was typed and clicked. The
 * dialogs are modeless: a test opens one, scripts input and calls Pump, and the registered
 * FINDMSGSTRING messages reach OwnerProc. That procedure has no access to the fixture, so it
 * records into the globals g_told and g_asked, which SetUp clears. A test stores the dialog in
 * m_dialog before pumping, because Pump gives dialog key handling to that window alone.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <commdlg.h>
#include <windows.h>

#include "platform/commdlg/CFindReplaceDialog.h"
#include "platform/commdlg/CommDlgRes.h"
#include "platform/controls/ButtonMessages.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"

namespace {

using marlevo::testkit::PressKey;
using marlevo::testkit::TypeText;

struct Told {
    DWORD flags;
    std::string find;
    std::string replace;
    bool operator==(const Told&) const = default;
};

// GoogleTest prints mismatching records through this operator. The flags come out in hex so that
// single FR_ bits can be read, and the stream is set back to decimal for what follows.
std::ostream& operator<<(std::ostream& out, const Told& told)
{
    return out << "{0x" << std::hex << told.flags << std::dec << ", " << told.find << ", " << told.replace << "}";
}

std::vector<Told> g_told;

// What the class library's dialog answered when its owner asked.
struct Asked {
    void* notifier;
    bool findNext;
    bool terminating;
    bool down;
    std::string find;
};
std::vector<Asked> g_asked;
int g_deleted = 0;

// Counting in the destructor lets a test learn that the object is gone without touching the freed
// pointer.
class CountedDialog : public CFindReplaceDialog {
public:
    ~CountedDialog() override { ++g_deleted; }
};

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The message number is assigned at run time, so it cannot be a case label; registering the
    // same string again gives the same number.
    if (message == RegisterWindowMessageA(FINDMSGSTRING)) {
        const auto* record = reinterpret_cast<const FINDREPLACEA*>(lParam);
        // The texts are copied at once because the record points at buffers that change with the
        // next search. A missing replacement is stored as an empty string, which is what the find
        // tests expect.
        g_told.push_back(Told{record->Flags, record->lpstrFindWhat,
                              record->lpstrReplaceWith != nullptr ? record->lpstrReplaceWith : ""});
        // g_asked grows only when the record belongs to a dialog object; a null answer leaves just
        // the g_told entry.
        if (CFindReplaceDialog* dialog = CFindReplaceDialog::GetNotifier(lParam)) {
            g_asked.push_back(Asked{dialog, dialog->FindNext() != FALSE, dialog->IsTerminating() != FALSE,
                                    dialog->SearchDown() != FALSE, dialog->GetFindString().GetString()});
        }
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class FindReplace : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The desktop has to exist before the first window is created, and TearDown releases it
        // after the last one is destroyed.
        m_screen = std::make_unique<marlevo::testkit::HeadlessDesktop>(640, 480);
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = OwnerProc;
        windowClass.lpszClassName = "FindOwnerWindow";
        RegisterClassA(&windowClass);
        m_owner = CreateWindowExA(0, "FindOwnerWindow", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                                  nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_owner, nullptr);
        g_told.clear();
        g_asked.clear();
        g_deleted = 0;
        // The '#' filling makes a write beyond the permitted length visible.
        std::memset(m_find, '#', sizeof m_find);
        std::memset(m_replace, '#', sizeof m_replace);
        m_find[0] = '\0';
        m_replace[0] = '\0';
        m_record = FINDREPLACEA{};
        m_record.lStructSize = sizeof m_record;
        m_record.hwndOwner = m_owner;
        m_record.lpstrFindWhat = m_find;
        // The stated length is half of the 32-byte array, so bytes 16 to 31 lie outside what the
        // dialog may use.
        m_record.wFindWhatLen = 16;
        m_record.lpstrReplaceWith = m_replace;
        m_record.wReplaceWithLen = 16;
    }
    void TearDown() override
    {
        // The dialog may already have ended itself during the test, hence the IsWindow check.
        if (m_dialog != nullptr && IsWindow(m_dialog)) DestroyWindow(m_dialog);
        DestroyWindow(m_owner);
        m_screen.reset();
    }
    // The application's loop: the dialog's messages go through IsDialogMessage.
    void Pump()
    {
        MSG message{};
        // The bound ends the loop even if handling messages keeps producing new ones.
        for (int n = 0; n < 10000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++n) {
            // IsDialogMessageA turns Tab, Enter and Escape into dialog actions. A message it has
            // handled must not be dispatched a second time.
            if (m_dialog != nullptr && IsWindow(m_dialog) && IsDialogMessageA(m_dialog, &message)) continue;
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    void Click(int id)
    {
        SendDlgItemMessageA(m_dialog, id, BM_CLICK, 0, 0);
        Pump();
    }

    std::unique_ptr<marlevo::testkit::HeadlessDesktop> m_screen;
    HWND m_owner = nullptr;
    HWND m_dialog = nullptr;
    char m_find[32];
    char m_replace[32];
    FINDREPLACEA m_record{};
};

TEST_F(FindReplace, FindNextReportsTheTextAndTheOptionsThenTheDialogEnds)
{
    m_record.Flags = FR_DOWN;
    m_dialog = FindTextA(&m_record);
    ASSERT_NE(m_dialog, nullptr);
    Pump();
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(m_dialog, IDOK))) << "nothing to find yet";
    TypeText("needle");
    Pump();
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(m_dialog, IDOK)));
    PressKey(VK_RETURN);
    Pump();
    Click(chx2);  // match case
    Click(rad1);  // up
    PressKey(VK_RETURN);
    Pump();
    PressKey(VK_ESCAPE);
    Pump();
    // The first Enter reports the initial FR_DOWN. Ticking chx2 adds FR_MATCHCASE and choosing
    // rad1 drops FR_DOWN, so the second differs in both. Escape sends FR_DIALOGTERM in place of
    // FR_FINDNEXT but keeps the options.
    const std::vector<Told> expected = {
        {FR_FINDNEXT | FR_DOWN, "needle", ""},
        {FR_FINDNEXT | FR_MATCHCASE, "needle", ""},
        {FR_DIALOGTERM | FR_MATCHCASE, "needle", ""},
    };
    EXPECT_EQ(g_told, expected);
    EXPECT_FALSE(IsWindow(m_dialog)) << "cancel ends the dialog";
}

TEST_F(FindReplace, ReplaceAndReplaceAllCarryBothTexts)
{
    std::strcpy(m_find, "a");
    // FR_DOWN is not set here, yet both expected records carry it: the replace dialog reports a
    // downward search.
    m_record.Flags = FR_WHOLEWORD;
    m_dialog = ReplaceTextA(&m_record);
    ASSERT_NE(m_dialog, nullptr);
    Pump();
    PressKey(VK_TAB);  // to the replacement
    TypeText("bb");
    Pump();
    Click(psh1);
    Click(psh2);
    const std::vector<Told> expected = {
        {FR_REPLACE | FR_DOWN | FR_WHOLEWORD, "a", "bb"},
        {FR_REPLACEALL | FR_DOWN | FR_WHOLEWORD, "a", "bb"},
    };
    EXPECT_EQ(g_told, expected);
}

TEST_F(FindReplace, TextsNeverPassTheCallersBuffers)
{
    // The length counts the terminator: of "abcdefgh" the dialog keeps "abcd" plus a zero in bytes
    // 0 to 4, and byte 5 onwards must still be '#'.
    m_record.wFindWhatLen = 5;
    m_dialog = FindTextA(&m_record);
    ASSERT_NE(m_dialog, nullptr);
    Pump();
    TypeText("abcdefgh");
    Pump();
    PressKey(VK_RETURN);
    Pump();
    ASSERT_EQ(g_told.size(), 1u);
    EXPECT_EQ(g_told[0].find, "abcd");
    for (size_t i = 5; i < sizeof m_find; ++i) ASSERT_EQ(m_find[i], '#') << i;
}

TEST_F(FindReplace, OptionFlagsHideOrDisableTheirControls)
{
    m_record.Flags = FR_HIDEWHOLEWORD | FR_NOMATCHCASE | FR_HIDEUPDOWN;
    m_dialog = FindTextA(&m_record);
    ASSERT_NE(m_dialog, nullptr);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(m_dialog, chx1)));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(m_dialog, chx2)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(m_dialog, chx2)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(m_dialog, rad1)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(m_dialog, pshHelp))) << "help only on request";
}

TEST_F(FindReplace, TheClassLibrarysDialogAnswersItsOwnerAndDeletesItself)
{
    // The object has to come from new, since it deletes itself when its window goes.
    auto* dialog = new CountedDialog;
    ASSERT_TRUE(dialog->Create(TRUE, "needle", nullptr, FR_DOWN, CWnd::FromHandle(m_owner)));
    m_dialog = dialog->GetSafeHwnd();
    Pump();
    PressKey(VK_RETURN);
    Pump();
    ASSERT_EQ(g_asked.size(), 1u);
    EXPECT_EQ(g_asked[0].notifier, static_cast<void*>(dialog));
    EXPECT_TRUE(g_asked[0].findNext);
    EXPECT_TRUE(g_asked[0].down);
    EXPECT_EQ(g_asked[0].find, "needle");
    EXPECT_EQ(g_deleted, 0);
    // Taken while the object lives. After Escape it serves as a lookup value for a dialog that no
    // longer exists.
    const LPARAM record = reinterpret_cast<LPARAM>(&dialog->m_fr);
    PressKey(VK_ESCAPE);
    Pump();
    ASSERT_EQ(g_asked.size(), 2u);
    EXPECT_TRUE(g_asked[1].terminating);
    EXPECT_FALSE(IsWindow(m_dialog));
    EXPECT_EQ(g_deleted, 1) << "the object went with its window";
    EXPECT_EQ(CFindReplaceDialog::GetNotifier(record), nullptr);
    EXPECT_EQ(CFindReplaceDialog::GetNotifier(0), nullptr);
}

TEST_F(FindReplace, BadRecordsFailWithTheirCodes)
{
    EXPECT_EQ(FindTextA(nullptr), nullptr);
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_STRUCTSIZE));
    // Each attempt starts from a fresh copy of the good record, so a failure has one cause.
    FINDREPLACEA bad = m_record;
    bad.lStructSize = 12;
    EXPECT_EQ(FindTextA(&bad), nullptr);
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_STRUCTSIZE));
    bad = m_record;
    bad.hwndOwner = nullptr;
    EXPECT_EQ(FindTextA(&bad), nullptr);
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_INITIALIZATION));
    bad = m_record;
    bad.wFindWhatLen = 0;
    EXPECT_EQ(FindTextA(&bad), nullptr);
    EXPECT_EQ(CommDlgExtendedError(), DWORD(FRERR_BUFFERLENGTHZERO));
    bad = m_record;
    bad.wReplaceWithLen = 0;
    EXPECT_EQ(ReplaceTextA(&bad), nullptr);
    // This comes last because it spoils m_find, which the copies above share.
    std::memset(m_find, 'x', 16);  // no terminator inside the stated length
    EXPECT_EQ(FindTextA(&m_record), nullptr);
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_INITIALIZATION));
}

}  // namespace
