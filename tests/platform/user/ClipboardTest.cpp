/*
 * Checks the clipboard's ownership rules and text conversion, and the caret's show count and
 * blinking. Data handed to SetClipboardData belongs to the clipboard until EmptyClipboard frees
 * it, and a format set as null is filled by the owner's WM_RENDERFORMAT handler when someone asks
 * for it. The caret is judged by one screen pixel while the virtual clock is moved on by hand.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include <windows.h>

#include "platform/base/GlobalMemory.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/Clipboard.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;

namespace {

// A movable block, as the clipboard requires, with the terminating null included. The caller owns
// it until SetClipboardData takes it over.
HGLOBAL Text(const std::string& text)
{
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    std::memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
    GlobalUnlock(memory);
    return memory;
}

}  // namespace

TEST(Clipboard, TextIsConvertedBetweenUtf8AndUtf16AndOwnedByTheClipboard)
{
    HeadlessDesktop desktop;
    MessageSpy spy;
    HWND owner = spy.Create("owner", WS_POPUP, 0, 0, 10, 10);
    const DWORD before = GetClipboardSequenceNumber();
    ASSERT_TRUE(OpenClipboard(owner));
    bool refused = false;
    // The error code is kept per thread, so it is read inside the worker, right after the refused
    // call.
    std::thread other([&] { refused = !OpenClipboard(nullptr) && GetLastError() == ERROR_ACCESS_DENIED; });
    other.join();
    EXPECT_TRUE(refused) << "one thread at a time";
    ASSERT_TRUE(EmptyClipboard());
    // The literal is split because e is a hex digit and would otherwise be read as part of \x9F.
    HGLOBAL utf8 = Text("Gr\xC3\xBC\xC3\x9F" "e\tService");
    EXPECT_EQ(SetClipboardData(CF_TEXT, utf8), utf8);
    EXPECT_GT(GetClipboardSequenceNumber(), before);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    HANDLE wide = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(wide, nullptr);
    const auto* units = static_cast<const WCHAR*>(GlobalLock(wide));
    // Each of the two-byte UTF-8 letters becomes one UTF-16 unit: C3 BC lands at index 2, C3 9F at
    // 3.
    EXPECT_EQ(units[2], u'\u00FC');
    EXPECT_EQ(units[3], u'\u00DF');
    EXPECT_EQ(std::u16string(units), u"Gr\u00FC\u00DFe\tService");
    GlobalUnlock(wide);
    EXPECT_EQ(GetClipboardOwner(), owner);
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_EQ(GlobalSize(utf8), 0u) << "emptying frees what the clipboard held";
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr) << "closed: nothing to read";
    DestroyWindow(owner);
}

TEST(Clipboard, DelayedFormatsAreRenderedByTheOwnerAndTheOldOwnerHearsItLostTheClipboard)
{
    HeadlessDesktop desktop;
    MessageSpy spy;
    const UINT custom = RegisterClipboardFormatA("Marlevo Service List");
    char name[64];
    EXPECT_GT(GetClipboardFormatNameA(custom, name, sizeof name), 0);
    EXPECT_STREQ(name, "Marlevo Service List");
    HWND owner = spy.Create("owner", WS_POPUP, 0, 0, 10, 10);
    HWND next = spy.Create("next", WS_POPUP, 0, 0, 10, 10);
    spy.SetHandler([&](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT&) {
        // The owner fills the format without opening the clipboard, which the reader holds open at
        // this moment.
        if (message == WM_RENDERFORMAT && wParam == custom)
            SetClipboardData(custom, Text("rendered"));
        return false;
    });
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    SetClipboardData(custom, nullptr);
    CloseClipboard();
    // Opening does not change the ownership: owner keeps it until next empties the clipboard, so
    // the read still asks owner to render.
    ASSERT_TRUE(OpenClipboard(next));
    HANDLE data = GetClipboardData(custom);
    ASSERT_NE(data, nullptr);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(data)), "rendered");
    GlobalUnlock(data);
    spy.Clear();
    EmptyClipboard();
    EXPECT_EQ(spy.Take({WM_DESTROYCLIPBOARD}), (std::vector<std::string>{"owner:WM_DESTROYCLIPBOARD"}));
    CloseClipboard();
    DestroyWindow(next);
    DestroyWindow(owner);
}

TEST(Caret, ShowsAfterMatchingShowsAndBlinksOnTheVirtualClock)
{
    HeadlessDesktop desktop;
    MessageSpy spy;
    HWND edit = spy.Create("edit", WS_POPUP | WS_VISIBLE, 0, 0, 60, 30);
    marlevo::testkit::PumpUntilIdle();  // painted in the window colour (white)
    ASSERT_EQ(HeadlessDesktop::Pixel(10, 10), RGB(255, 255, 255));
    ASSERT_TRUE(CreateCaret(edit, nullptr, 2, 12));
    // A 2 by 12 caret at 10,5 covers x 10 to 11 and y 5 to 16, so pixel 10,10 lies inside it.
    SetCaretPos(10, 5);
    EXPECT_EQ(HeadlessDesktop::Pixel(10, 10), RGB(255, 255, 255)) << "a new caret is hidden";
    // The new caret starts one hide deep; this makes it two, so two ShowCaret calls are needed.
    HideCaret(edit);
    ShowCaret(edit);
    EXPECT_EQ(HeadlessDesktop::Pixel(10, 10), RGB(255, 255, 255)) << "one HideCaret is still unmatched";
    ShowCaret(edit);
    EXPECT_EQ(HeadlessDesktop::Pixel(10, 10), RGB(0, 0, 0));
    HeadlessDesktop::AdvanceTime(GetCaretBlinkTime());
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(HeadlessDesktop::Pixel(10, 10), RGB(255, 255, 255)) << "blinked off";
    HeadlessDesktop::AdvanceTime(GetCaretBlinkTime());
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(HeadlessDesktop::Pixel(10, 10), RGB(0, 0, 0)) << "and on again";
    // Painting never leaves half a caret behind: it is taken off and put back.
    RedrawWindow(edit, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_EQ(HeadlessDesktop::Pixel(10, 10), RGB(0, 0, 0));
    POINT at;
    GetCaretPos(&at);
    EXPECT_EQ(at.x, 10);
    DestroyWindow(edit);
    // A null window means the caret of this thread, whichever window has it; DestroyWindow left
    // none.
    EXPECT_FALSE(ShowCaret(nullptr)) << "the caret went with its window";
}
