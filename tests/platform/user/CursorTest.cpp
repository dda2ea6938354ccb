/*
 * Checks cursor behaviour on a headless desktop: shape and show count, clipping, the class cursor
 * picked for the window under the pointer, and the beep for a click on a disabled window. The
 * fixture makes two cursor handles, and a test tells by comparing handles which one is current.
 * Pointer input is injected and PumpUntilIdle lets the windows process it; the results are then
 * read back through ordinary Win32 calls, the message spy or a listener on the display's cursor.
 * Tests that depend on window messages therefore pump between an injection and its check.
 */
#include <gtest/gtest.h>

#include <vector>

#include <windows.h>

#include "platform/display/Cursor.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/Inject.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PumpUntilIdle;
using marlevo::user::InjectMouseMove;

namespace {

// A 2 x 2 monochrome cursor with its hot spot at (1, 1).
HCURSOR MakeCursor()
{
    // CreateBitmap wants rows padded to 16 bits, so 2 pixels take 2 bytes and 4 rows take 8.
    const BYTE rows[8] = {0, 0, 0, 0, 0x80, 0, 0x40, 0};
    HBITMAP mask = CreateBitmap(2, 4, 1, 1, rows);
    // FALSE asks for a cursor, which makes the hot spot count. With no colour bitmap the mask
    // holds the AND and XOR halves one above the other, hence 4 rows for a height of 2.
    ICONINFO info{FALSE, 1, 1, mask, nullptr};
    HCURSOR cursor = CreateIconIndirect(&info);
    // CreateIconIndirect copies the bitmap, so the mask still belongs to this function.
    DeleteObject(mask);
    return cursor;
}

class Cursors : public ::testing::Test {
protected:
    void SetUp() override
    {
        arrowLike = MakeCursor();
        beamLike = MakeCursor();
        ASSERT_NE(arrowLike, nullptr);
        ASSERT_NE(beamLike, nullptr);
    }
    void TearDown() override
    {
        // A cursor must not be destroyed while it is in use, so the current shape is cleared
        // first.
        SetCursor(nullptr);
        DestroyCursor(arrowLike);
        DestroyCursor(beamLike);
    }
    // A class with a cursor, its windows spied on.
    static const char* ClassWithCursor(const char* name, HCURSOR cursor)
    {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = &MessageSpy::Procedure;
        windowClass.hCursor = cursor;
        windowClass.lpszClassName = name;
        // Clears away a class of the same name left from earlier, which would make the
        // registration fail. Having none to remove is normal, so the result is ignored.
        UnregisterClassA(name, nullptr);
        RegisterClassA(&windowClass);
        return name;
    }

    // Declared before the spy, so the desktop is built first and outlives it.
    HeadlessDesktop desktop;
    MessageSpy spy;
    HCURSOR arrowLike = nullptr;
    HCURSOR beamLike = nullptr;
};

TEST_F(Cursors, ShapeAndShowCountLiveOnTheDisplay)
{
    std::vector<HCURSOR> shown;
    marlevo::display::Cursor::instance().setListener(
        [&](const marlevo::display::CursorRecord& record) { shown.push_back(record.shape); });
    // SetCursor returns the shape it replaces: null at first, then arrowLike.
    EXPECT_EQ(SetCursor(arrowLike), nullptr);
    EXPECT_EQ(SetCursor(beamLike), arrowLike);
    EXPECT_EQ(GetCursor(), beamLike);
    CURSORINFO info{};
    info.cbSize = sizeof info;
    InjectMouseMove(POINT{30, 40});
    ASSERT_TRUE(GetCursorInfo(&info));
    EXPECT_EQ(info.flags, CURSOR_SHOWING);
    EXPECT_EQ(info.hCursor, beamLike);
    EXPECT_EQ(info.ptScreenPos.x, 30);
    EXPECT_EQ(info.ptScreenPos.y, 40);
    // ShowCursor returns the new count. It runs 0, -1, -2 and back to 0, and the cursor shows
    // again once the count is no longer negative.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(ShowCursor(FALSE), -2);
    ASSERT_TRUE(GetCursorInfo(&info));
    EXPECT_EQ(info.flags, 0u) << "hidden while the count is negative";
    EXPECT_EQ(ShowCursor(TRUE), -1);
    EXPECT_EQ(ShowCursor(TRUE), 0);
    ASSERT_TRUE(GetCursorInfo(&info));
    EXPECT_EQ(info.flags, CURSOR_SHOWING);
    info.cbSize = 0;
    EXPECT_FALSE(GetCursorInfo(&info));
    marlevo::display::Cursor::instance().setListener(nullptr);
    // Only the first two entries are fixed; the listener may be told more often than the shape
    // changes.
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0], arrowLike) << "the presenter hears of every new shape";
    EXPECT_EQ(shown[1], beamLike);
}

TEST_F(Cursors, ClipKeepsThePointerInsideItsRectangle)
{
    InjectMouseMove(POINT{100, 100});
    // Right and bottom are exclusive, so the pointer at (100, 100) is pulled to (49, 59), and (0,
    // 0) ends at (10, 20).
    const RECT box{10, 20, 50, 60};
    ASSERT_TRUE(ClipCursor(&box));
    POINT point;
    GetCursorPos(&point);
    EXPECT_EQ(point.x, 49) << "moved into the rectangle at once";
    EXPECT_EQ(point.y, 59);
    SetCursorPos(0, 0);
    GetCursorPos(&point);
    EXPECT_EQ(point.x, 10);
    EXPECT_EQ(point.y, 20);
    InjectMouseMove(POINT{30, 300});
    GetCursorPos(&point);
    EXPECT_EQ(point.y, 59);
    RECT clip;
    ASSERT_TRUE(GetClipCursor(&clip));
    EXPECT_TRUE(EqualRect(&clip, &box));
    const RECT outside{1000, 1000, 1100, 1100};
    EXPECT_FALSE(ClipCursor(&outside)) << "nothing of it lies on the screen";
    ASSERT_TRUE(ClipCursor(nullptr));
    ASSERT_TRUE(GetClipCursor(&clip));
    EXPECT_EQ(clip.right, 320) << "free again: the whole screen";
    EXPECT_EQ(clip.bottom, 240);
    // This point lies outside the old box, so reaching it shows that the clip is really gone.
    SetCursorPos(200, 200);
    GetCursorPos(&point);
    EXPECT_EQ(point.x, 200);
}

TEST_F(Cursors, DefaultSetCursorUsesTheClassCursorOfTheWindowUnderThePointer)
{
    // The frame covers (0, 0) to (200, 200). The edit child takes (10, 10) to (60, 30) and the
    // plain child (100, 10) to (150, 30); the points below are chosen from these areas.
    HWND frame = spy.Create("frame", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, 0,
                            ClassWithCursor("MarlevoArrowClass", arrowLike));
    spy.Create("edit", WS_CHILD | WS_VISIBLE, 10, 10, 50, 20, frame, 0, ClassWithCursor("MarlevoBeamClass", beamLike));
    spy.Create("plain", WS_CHILD | WS_VISIBLE, 100, 10, 50, 20, frame);
    PumpUntilIdle();
    InjectMouseMove(POINT{20, 20});
    PumpUntilIdle();
    EXPECT_EQ(GetCursor(), beamLike) << "the parent, asked first, leaves the shape to the child";
    InjectMouseMove(POINT{20, 150});
    PumpUntilIdle();
    EXPECT_EQ(GetCursor(), arrowLike);
    InjectMouseMove(POINT{110, 20});
    PumpUntilIdle();
    EXPECT_EQ(GetCursor(), arrowLike) << "a child without a class cursor leaves the shape as it was";
    // A TRUE answer from the parent ends the processing of WM_SETCURSOR, so the child's own class
    // cursor is not applied after it.
    spy.SetHandler([this, frame](HWND window, UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (message != WM_SETCURSOR || window != frame)
            return false;
        SetCursor(beamLike);
        result = TRUE;  // the parent decides for its children
        return true;
    });
    InjectMouseMove(POINT{150, 150});
    PumpUntilIdle();
    InjectMouseMove(POINT{21, 21});
    PumpUntilIdle();
    EXPECT_EQ(GetCursor(), beamLike);
    // Takes the children along. A class can be unregistered only when no window of it is left.
    DestroyWindow(frame);
    UnregisterClassA("MarlevoArrowClass", nullptr);
    UnregisterClassA("MarlevoBeamClass", nullptr);
}

}  // namespace

namespace {

TEST_F(Cursors, ClickOnADisabledWindowBeeps)
{
    HWND frame = spy.Create("frame", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    PumpUntilIdle();
    EnableWindow(frame, FALSE);
    // Drops sounds recorded earlier, so that the counts below belong to this test's input.
    ClearRecordedSounds();
    InjectMouseMove(POINT{50, 50});
    PumpUntilIdle();
    EXPECT_TRUE(RecordedSounds().empty()) << "moving over it is silent";
    marlevo::user::InjectClick(POINT{50, 50});
    PumpUntilIdle();
    const auto sounds = RecordedSounds();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_TRUE(sounds[0].beep);
    EXPECT_EQ(spy.Count("frame", WM_LBUTTONDOWN), 0);
    DestroyWindow(frame);
}

}  // namespace
