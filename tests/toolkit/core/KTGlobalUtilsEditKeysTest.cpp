// The editing keys of hosted edits, the dialog DPI-change behaviour and the
// standard icons at a window's DPI.
#include <gtest/gtest.h>

#include <windows.h>

#include "platform/testkit/MessageSpy.h"
#include "platform/user/Inject.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"

namespace {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PumpUntilIdle;

// The tested call receives only the edit, the key and the editable flag, so the modifier has to
// come from the keyboard state. Each case therefore injects the modifier key, makes the call, and
// compares both the return value and the messages that reached the edit.
TEST(KTGlobalUtilsEditKeysTest, EachKeyAsksTheEditForItsEditingMessage)
{
    // Locals are destroyed in reverse order, so the desktop outlives the spy.
    HeadlessDesktop desktop;
    MessageSpy spy;
    const HWND edit = spy.Create("edit", WS_POPUP | WS_VISIBLE, 0, 0, 100, 20);
    ::SetFocus(edit);
    // A message of 0 stands for two expectations: the call returns FALSE, and the edit receives
    // none of the watched messages.
    struct Case {
        UINT modifier;  // 0, VK_CONTROL or VK_SHIFT held
        UINT key;
        BOOL editable;
        UINT message;  // 0: not handled
        const char* why;
    } const cases[] = {
        {VK_CONTROL, 'C', TRUE, WM_COPY, "Ctrl+C copies"},
        {VK_CONTROL, 'C', FALSE, WM_COPY, "a read-only edit still copies"},
        {VK_CONTROL, VK_INSERT, FALSE, WM_COPY, "Ctrl+Insert copies"},
        {VK_CONTROL, 'X', TRUE, WM_CUT, "Ctrl+X cuts"},
        {VK_CONTROL, 'X', FALSE, 0, "not in a read-only edit"},
        {VK_CONTROL, 'V', TRUE, WM_PASTE, "Ctrl+V pastes"},
        {VK_CONTROL, 'Z', TRUE, WM_UNDO, "Ctrl+Z undoes"},
        {VK_SHIFT, VK_INSERT, TRUE, WM_PASTE, "Shift+Insert pastes"},
        {VK_SHIFT, VK_DELETE, TRUE, WM_CUT, "Shift+Delete cuts"},
        {0, VK_DELETE, TRUE, WM_CLEAR, "Delete clears"},
        {0, VK_DELETE, FALSE, 0, "not in a read-only edit"},
        {0, 'C', TRUE, 0, "a plain letter is the edit's own"},
    };
    // Limiting the check to the editing messages keeps the keyboard traffic of the injected
    // modifier out of the count.
    const std::vector<UINT> watched{WM_COPY, WM_CUT, WM_PASTE, WM_UNDO, WM_CLEAR};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        if (c.modifier != 0) marlevo::user::InjectKey(BYTE(c.modifier), true);
        PumpUntilIdle();
        // Clearing after the pump discards what the key injection caused, so only messages from
        // the call below are left to take.
        spy.Clear();
        EXPECT_EQ(CKTGlobalUtils::ProcessEditClipboardKeys(edit, c.key, c.editable) != FALSE, c.message != 0);
        const std::vector<std::string> asked = spy.Take(watched);
        if (c.message != 0) {
            // This must be fatal, because front() on an empty vector is undefined.
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked.front(), "edit:" + marlevo::testkit::MessageName(c.message));
        } else {
            EXPECT_TRUE(asked.empty());
        }
        // A modifier left down would leak into the next case; the plain C of the last row would
        // then read as Ctrl+C.
        if (c.modifier != 0) marlevo::user::InjectKey(BYTE(c.modifier), false);
        PumpUntilIdle();
    }
    // Delete in an editable control is handled in the table above, so the null window alone
    // accounts for the refusal.
    EXPECT_FALSE(CKTGlobalUtils::ProcessEditClipboardKeys(nullptr, VK_DELETE, TRUE));
    ::DestroyWindow(edit);
}

TEST(KTGlobalUtilsEditKeysTest, TheSystemHereHasNoDialogDpiChangeBehaviour)
{
    HeadlessDesktop desktop;
    MessageSpy spy;
    const HWND window = spy.Create("window", WS_POPUP, 0, 0, 100, 100);
    EXPECT_FALSE(KTGetGlobalData().SetDialogDpiChangeBehavior(window, 1, 1));
    ::DestroyWindow(window);
}

TEST(KTGlobalUtilsEditKeysTest, AStandardIconComesFromTheDataOfTheWindowsDpi)
{
    // The icons are drawn from the toolkit's scalable image list; until it
    // loads they are null, so this checks the choice of DPI data and ids.
    HeadlessDesktop desktop(640, 480, 144);
    // The global data is rebuilt once the 144 DPI desktop exists, so nothing cached by an earlier
    // test takes part, and again at the end so that this test's data is not passed on.
    KTRebuildGlobalDataForTest();
    MessageSpy spy;
    const HWND window = spy.Create("window", WS_POPUP, 0, 0, 50, 50);
    DAVI_GLOBAL_DATA_DPI* data = globalData.GetDpiDataForWindow(window);
    // The loop dereferences this pointer, so a null must end the test here.
    ASSERT_NE(data, nullptr);
    for (const UINT id : {32513u, 32514u, 32515u, 32516u}) {
        for (const BOOL large : {FALSE, TRUE}) {
            // The lookup by window must agree with asking that window's DPI data directly, for
            // each id in both sizes.
            EXPECT_EQ(globalUtils.GetStandardIconForWindow(window, id, large), data->GetStandardIcon(id, large));
        }
    }
    // This id lies just below the four accepted ones and so tests the lower bound.
    EXPECT_EQ(globalUtils.GetStandardIconForWindow(window, 32512, TRUE), nullptr) << "not a standard message icon";
    ::DestroyWindow(window);
    KTRebuildGlobalDataForTest();
}

}  // namespace
