// The "Static" control: its kinds and text flags, images named by the
// creation text or set by message (the caller keeps those), clicks with and
// without SS_NOTIFY, and the classic look at 96 and 144 DPI.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "platform/controls/ButtonMessages.h"
#include "platform/controls/StaticMessages.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/platform/controls/ControlTestSupport.h"
#include "tests/platform/res/fixtures/loaders.h"

// Supplies the module whose icons and bitmaps the tests name in a control's creation text. The
// tests add one control at a time to a parent that records its notifications and draw requests,
// drive it by message or mouse, pump the queue and then check what the parent received or what the
// control printed. The declaration stays outside the namespace below, because inside it would name
// a different function.
HINSTANCE MarlevoResources_testloaders();

namespace static_control_test {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PumpUntilIdle;
namespace script = marlevo::testkit;

namespace {

// Inherits the base constructors, so a test can build the fixture plainly or with a DPI. The
// parent window and the records of notes and draw requests come from the base.
struct StaticFixture : control_test::NotifyingParent {
    using NotifyingParent::NotifyingParent;

    // Puts the control at (10,10) with id 55, the id the owner-draw test looks for. The module
    // matters only when the text names a resource, because the control looks the name up there. At
    // the default size the point (20,20) falls inside.
    HWND Add(DWORD style, const char* text, int width = 100, int height = 30, HINSTANCE module = nullptr)
    {
        HWND control = CreateWindowExA(0, "Static", text, WS_CHILD | WS_VISIBLE | style, 10, 10, width, height, parent,
                                       HMENU(55), module, nullptr);
        PumpUntilIdle();
        return control;
    }

};

SIZE ClientOf(HWND window)
{
    RECT client;
    // A client rectangle starts at (0,0), so right and bottom are the width and height.
    GetClientRect(window, &client);
    return SIZE{client.right, client.bottom};
}

}  // namespace

TEST(StaticControl, ClicksNotifyOnlyWithNotifyStyle)
{
    StaticFixture f;
    HWND quiet = f.Add(SS_LEFT, "quiet");
    // HTTRANSPARENT makes the system pass the mouse on to the window beneath, here the parent.
    EXPECT_EQ(SendMessageA(quiet, WM_NCHITTEST, 0, MAKELPARAM(20, 20)), HTTRANSPARENT);
    EXPECT_EQ(SendMessageA(quiet, WM_GETDLGCODE, 0, 0), LRESULT(DLGC_STATIC));
    script::DoubleClickAt(POINT{20, 20});
    PumpUntilIdle();
    EXPECT_TRUE(f.notes.empty());
    // One and not two, because the second press of a double click comes as WM_LBUTTONDBLCLK.
    EXPECT_EQ(f.spy.Count("parent", WM_LBUTTONDOWN), 1) << "the click went through to the parent";
    // Gone before the next control is added, since both take the same place and would compete for
    // the click.
    DestroyWindow(quiet);

    HWND notifying = f.Add(SS_LEFT | SS_NOTIFY, "notify");
    script::DoubleClickAt(POINT{20, 20});
    PumpUntilIdle();
    EnableWindow(notifying, FALSE);
    EnableWindow(notifying, TRUE);
    PumpUntilIdle();
    // The two presses give a click and then a double click; disabling and enabling add one note
    // each. The list was empty until here, so the comparison covers the whole sequence.
    EXPECT_EQ(f.notes, (std::vector<int>{STN_CLICKED, STN_DBLCLK, STN_DISABLE, STN_ENABLE}));
    // Set only after the list is compared, so the earlier clicks leave the control alive.
    f.destroyOn = STN_CLICKED;
    script::ClickAt(POINT{20, 20});
    PumpUntilIdle();
    EXPECT_FALSE(IsWindow(notifying)) << "destroyed in its notification, safely";
}

TEST(StaticControl, ImagesComeFromTheCreationTextAndTheCallerKeepsItsOwn)
{
    StaticFixture f;
    HINSTANCE module = MarlevoResources_testloaders();
    struct Case {
        const char* text;
        DWORD style;
        WPARAM type;
        SIZE size;
    };
    // The size is what the client area should be after creation. Icons take the system icon size.
    // {0,0} stands for the size of the loaded bitmap, filled in below. {100,30} means the control
    // kept the size it was given, as with SS_CENTERIMAGE or when nothing could be loaded.
    const Case cases[] = {
        {"#18002", SS_ICON, IMAGE_ICON, {GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)}},
        {"App", SS_ICON, IMAGE_ICON, {GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)}},
        {"#18004", SS_BITMAP, IMAGE_BITMAP, {0, 0}},
        {"#18004", SS_BITMAP | SS_CENTERIMAGE, IMAGE_BITMAP, {100, 30}},
        {"#99999", SS_BITMAP, IMAGE_BITMAP, {100, 30}},
        {"#7", SS_ICON, IMAGE_ICON, {100, 30}},
    };
    for (const Case& c : cases) {
        HWND control = f.Add(c.style, c.text, 100, 30, module);
        const HANDLE image = reinterpret_cast<HANDLE>(SendMessageA(control, STM_GETIMAGE, c.type, 0));
        SIZE expected = c.size;
        // Only the plain bitmap row has a zero width, so only it asks the bitmap for its size. The
        // fatal check also stops the test if no image was loaded.
        if (c.type == IMAGE_BITMAP && expected.cx == 0) {
            BITMAP bitmap{};
            ASSERT_TRUE(GetObjectA(image, sizeof bitmap, &bitmap)) << c.text;
            expected = SIZE{bitmap.bmWidth, bitmap.bmHeight};
        }
        // These two texts name no resource in the module, so the control must exist but answer a
        // null image.
        const bool loads = std::string(c.text) != "#99999" && std::string(c.text) != "#7";
        EXPECT_EQ(image != nullptr, loads) << c.text;
        EXPECT_EQ(ClientOf(control).cx, expected.cx) << c.text;
        EXPECT_EQ(ClientOf(control).cy, expected.cy) << c.text;
        DestroyWindow(control);
    }

    // Here the text pointer is itself a resource number and not an address, so the control must
    // recognise it without reading through it.
    HWND ordinal = CreateWindowExA(0, "Static", MAKEINTRESOURCEA(IDB_GREYS24), WS_CHILD | SS_BITMAP, 0, 0, 5, 5,
                                   f.parent, nullptr, module, nullptr);
    EXPECT_NE(SendMessageA(ordinal, STM_GETIMAGE, IMAGE_BITMAP, 0), 0) << "an ordinal as the creation text";
    DestroyWindow(ordinal);

    HWND control = f.Add(SS_BITMAP | SS_REALSIZECONTROL, "", 40, 40);
    HBITMAP mine = CreateBitmap(8, 8, 1, 32, nullptr);
    // A bitmap handle passed as an icon must not be stored. The next call confirms it: it answers
    // the previous image, which is still none.
    EXPECT_EQ(SendMessageA(control, STM_SETIMAGE, IMAGE_ICON, LPARAM(mine)), 0) << "wrong kind refused";
    EXPECT_EQ(SendMessageA(control, STM_SETIMAGE, IMAGE_BITMAP, LPARAM(mine)), 0);
    EXPECT_EQ(SendMessageA(control, STM_GETIMAGE, IMAGE_BITMAP, 0), LPARAM(mine));
    // The bitmap is 8 pixels wide; without the style the control would take on that size.
    EXPECT_EQ(ClientOf(control).cx, 40) << "SS_REALSIZECONTROL keeps the control's size";
    DestroyWindow(control);
    BITMAP bitmap{};
    // GetObject succeeds only for a live handle, so it shows that destroying the control did not
    // delete the bitmap.
    EXPECT_TRUE(GetObjectA(mine, sizeof bitmap, &bitmap)) << "the caller's image outlives the control";
    DeleteObject(mine);
}

TEST(StaticControl, AMetafileIsPlayedOverTheWholeControl)
{
    StaticFixture f;
    // With no file name the recording is kept in memory.
    HDC recording = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    RECT square{0, 0, 4000, 4000};  // the whole frame (null: the reference DC's size)
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(recording, &square, red);
    // Deleting the brush is fine at this point, since the metafile holds its own record of it.
    DeleteObject(red);
    // Closing ends the recording DC and turns it into the metafile handle, so the DC can't be
    // drawn on afterwards.
    HENHMETAFILE metafile = CloseEnhMetaFile(recording);
    HWND control = f.Add(SS_ENHMETAFILE, "", 40, 30);
    EXPECT_EQ(SendMessageA(control, STM_SETIMAGE, IMAGE_ENHMETAFILE, LPARAM(metafile)), 0);
    EXPECT_EQ(SendMessageA(control, STM_GETIMAGE, IMAGE_ENHMETAFILE, 0), LPARAM(metafile));
    marlevo::testkit::PixelCanvas printed(40, 30);
    SendMessageA(control, WM_PRINTCLIENT, WPARAM(printed.dc()), PRF_CLIENT);
    // The canvas answers red in the high byte, 0xRRGGBB, while the RGB macro above puts red in the
    // low byte.
    EXPECT_EQ(printed.rgb(20, 15), 0xFF0000u);
    // The last pixel of a 40 by 30 control, so the picture must reach both far edges.
    EXPECT_EQ(printed.rgb(39, 29), 0xFF0000u) << "scaled to the control";
    DestroyWindow(control);
    // The call both frees the metafile and proves that the handle was still valid.
    EXPECT_TRUE(DeleteEnhMetaFile(metafile)) << "the caller's metafile outlives the control";
}

TEST(StaticControl, OwnerDrawAsksTheParent)
{
    StaticFixture f;
    HWND control = f.Add(SS_OWNERDRAW, "", 60, 20);
    // Creation has already pumped a paint, so older requests are dropped before counting.
    f.drawn.clear();
    // RDW_UPDATENOW paints before the call returns, so the count below needs no pumping.
    RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_EQ(f.drawn.size(), 1u);
    EXPECT_EQ(f.drawn[0].CtlType, UINT(ODT_STATIC));
    EXPECT_EQ(f.drawn[0].CtlID, 55u);
    EXPECT_EQ(f.drawn[0].hwndItem, control);
    EXPECT_EQ(f.drawn[0].rcItem.right, 60);
}

using control_test::LookCase;

// Pairs every look with every DPI: 13 looks at 2 settings make 26 tests.
class StaticLook : public ::testing::TestWithParam<std::tuple<LookCase, int>> {};

TEST_P(StaticLook, PrintedClientMatchesGoldenAndTheScreen)
{
    const LookCase& c = std::get<0>(GetParam());
    const int dpi = std::get<1>(GetParam());
    StaticFixture f(dpi);
    // Turns off the hiding of accelerator underlines, so the "&wrap" text is drawn with its
    // underline. It is done before the control is made.
    SendMessageA(f.parent, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL), 0);
    // Sizes are given for 96 DPI: 80 by 34 becomes 120 by 51 at 144.
    HWND control = f.Add(c.style, c.text, c.width * dpi / 96, c.height * dpi / 96, MarlevoResources_testloaders());
    EnableWindow(control, !c.disabled);
    PumpUntilIdle();
    // The DPI is added to the name, as in "static_left_wrap_144", so each setting has a golden
    // picture of its own.
    control_test::ExpectLooksRight(control, std::string(c.name) + "_" + std::to_string(dpi));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, StaticLook,
    ::testing::Combine(
        ::testing::Values(
            LookCase{"static_left_wrap", SS_LEFT, "Words that &wrap onto lines", 80, 34, false},
            LookCase{"static_center", SS_CENTER, "Centre", 80, 16, false},
            LookCase{"static_right_noprefix", SS_RIGHT | SS_NOPREFIX, "A & B", 80, 16, false},
            LookCase{"static_nowordwrap", SS_LEFTNOWORDWRAP, "No wrapping\tat all here", 80, 16, false},
            LookCase{"static_endellipsis", SS_LEFT | SS_ENDELLIPSIS, "A long label that ends early", 80, 16,
                           false},
            LookCase{"static_pathellipsis", SS_LEFT | SS_PATHELLIPSIS, "/usr/share/marlevo/presets/file.xml",
                           90, 16, false},
            LookCase{"static_disabled_sunken", SS_LEFT | SS_SUNKEN, "Disabled", 80, 20, true},
            LookCase{"static_etchedhorz", SS_ETCHEDHORZ, "", 60, 4, false},
            LookCase{"static_etchedframe", SS_ETCHEDFRAME, "", 40, 24, false},
            LookCase{"static_blackframe", SS_BLACKFRAME, "", 30, 20, false},
            LookCase{"static_grayrect", SS_GRAYRECT, "", 30, 20, false},
            LookCase{"static_icon_centered", SS_ICON | SS_CENTERIMAGE, "#18002", 48, 40, false},
            LookCase{"static_bitmap", SS_BITMAP, "#18004", 10, 10, false}),
        ::testing::Values(96, 144)),
    control_test::LookName);

}  // namespace static_control_test
