// The "Button" control: kinds, check states, click gestures and what the
// parent hears of them, radio groups, command-link notes, owner drawing,
// dialog codes, and the classic look at 96 and 144 DPI.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "platform/controls/ButtonMessages.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/platform/controls/ControlTestSupport.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PumpUntilIdle;
namespace script = marlevo::testkit;

namespace {

// A parent with buttons in it.
struct ButtonFixture : control_test::NotifyingParent {
    using NotifyingParent::NotifyingParent;

    // Pumps until idle before returning, so that messages and painting caused by creation are over
    // when the test starts to count. For a child window the menu argument carries the control id.
    HWND Add(DWORD style, const char* text = "Button", int x = 10, int y = 10, int width = 90, int height = 24,
             int id = 100)
    {
        HWND button = CreateWindowExA(0, "Button", text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent,
                                      HMENU(intptr_t(id)), nullptr, nullptr);
        PumpUntilIdle();
        return button;
    }
    // Gives screen coordinates, which the mouse scripts take. A left edge of 10 and a right edge
    // of 100 give x = 55.
    static POINT Centre(HWND window)
    {
        RECT rect;
        GetWindowRect(window, &rect);
        return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }

};

}  // namespace

TEST(ButtonControl, EveryKindAnswersItsDialogCode)
{
    ButtonFixture f;
    struct Case {
        DWORD style;
        LRESULT code;
    };
    const Case cases[] = {
        {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},    {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
        {BS_CHECKBOX, DLGC_BUTTON},                             {BS_AUTOCHECKBOX, DLGC_BUTTON},
        {BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},       {BS_3STATE, DLGC_BUTTON},
        {BS_AUTO3STATE, DLGC_BUTTON},                           {BS_GROUPBOX, DLGC_STATIC},
        {BS_USERBUTTON, DLGC_BUTTON},                           {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_OWNERDRAW, DLGC_BUTTON},                            {BS_COMMANDLINK, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {BS_DEFCOMMANDLINK, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
    };
    for (const Case& c : cases) {
        HWND button = f.Add(c.style);
        EXPECT_EQ(SendMessageA(button, WM_GETDLGCODE, 0, 0), c.code) << c.style;
        // A group box reports itself as transparent so that the mouse reaches what lies behind it;
        // the comparison demands this of BS_GROUPBOX and forbids it for the other kinds.
        const LRESULT hit = SendMessageA(button, WM_NCHITTEST, 0, MAKELPARAM(50, 20));
        EXPECT_EQ(hit == HTTRANSPARENT, c.style == BS_GROUPBOX) << c.style;
        // Every kind is created at the same place, so the old button has to go before the next one
        // comes.
        DestroyWindow(button);
    }
    char name[16] = {};
    HWND button = f.Add(BS_PUSHBUTTON);
    // The returned length leaves out the terminator.
    EXPECT_EQ(GetClassNameA(button, name, sizeof name), 6);
    EXPECT_STREQ(name, "Button");
}

TEST(ButtonControl, SetCheckIgnoresValuesOutsideTheKind)
{
    ButtonFixture f;
    struct Case {
        DWORD style;
        WPARAM value;
        LRESULT check;
    };
    // Two-state kinds take BST_CHECKED but not BST_INDETERMINATE, three-state kinds take both, and
    // 3 and 7 are outside either range. Push buttons, group boxes and owner-drawn buttons have no
    // check state. A refused value leaves the new button unchecked.
    const Case cases[] = {
        {BS_CHECKBOX, BST_CHECKED, BST_CHECKED},       {BS_CHECKBOX, BST_INDETERMINATE, BST_UNCHECKED},
        {BS_AUTOCHECKBOX, 7, BST_UNCHECKED},           {BS_3STATE, BST_INDETERMINATE, BST_INDETERMINATE},
        {BS_AUTO3STATE, 3, BST_UNCHECKED},             {BS_RADIOBUTTON, BST_CHECKED, BST_CHECKED},
        {BS_AUTORADIOBUTTON, BST_INDETERMINATE, 0},    {BS_PUSHBUTTON, BST_CHECKED, BST_UNCHECKED},
        {BS_GROUPBOX, BST_CHECKED, BST_UNCHECKED},     {BS_OWNERDRAW, BST_CHECKED, BST_UNCHECKED},
    };
    for (const Case& c : cases) {
        HWND button = f.Add(c.style);
        SendMessageA(button, BM_SETCHECK, c.value, 0);
        EXPECT_EQ(SendMessageA(button, BM_GETCHECK, 0, 0), c.check) << c.style << " " << c.value;
        // The low two bits of the state word repeat the check state, so both messages must agree.
        EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0) & 3, c.check);
        DestroyWindow(button);
    }
    EXPECT_TRUE(f.notes.empty()) << "BM_SETCHECK notifies nothing";
}

TEST(ButtonControl, GesturesGiveOneClickNotificationPerClick)
{
    enum class Gesture { Click, PressInsideReleaseOutside, Space, ClickMessage, DoubleClick };
    struct Case {
        const char* what;
        DWORD style;
        Gesture gesture;
        // The exact sequence of codes the parent hears, so that missing, surplus and reordered
        // notifications all fail.
        std::vector<int> notes;
        LRESULT check;
    };
    // A double click consists of two presses. For radio, user and owner-drawn buttons, and with
    // BS_NOTIFY, the second is reported as BN_DOUBLECLICKED. For the other kinds it is another
    // click, so an auto check box goes from unchecked to checked and back. BS_NOTIFY also adds the
    // focus notification in front.
    const Case cases[] = {
        {"push click", BS_PUSHBUTTON, Gesture::Click, {BN_CLICKED}, 0},
        {"release outside", BS_PUSHBUTTON, Gesture::PressInsideReleaseOutside, {}, 0},
        {"space", BS_PUSHBUTTON, Gesture::Space, {BN_CLICKED}, 0},
        {"BM_CLICK", BS_PUSHBUTTON, Gesture::ClickMessage, {BN_CLICKED}, 0},
        {"auto check click", BS_AUTOCHECKBOX, Gesture::Click, {BN_CLICKED}, BST_CHECKED},
        {"plain check click keeps its state", BS_CHECKBOX, Gesture::Click, {BN_CLICKED}, BST_UNCHECKED},
        {"auto 3-state space", BS_AUTO3STATE, Gesture::Space, {BN_CLICKED}, BST_CHECKED},
        {"auto radio BM_CLICK", BS_AUTORADIOBUTTON, Gesture::ClickMessage, {BN_CLICKED}, BST_CHECKED},
        {"push double click is a second press", BS_PUSHBUTTON, Gesture::DoubleClick, {BN_CLICKED, BN_CLICKED}, 0},
        {"auto check double click toggles twice", BS_AUTOCHECKBOX, Gesture::DoubleClick,
         {BN_CLICKED, BN_CLICKED}, BST_UNCHECKED},
        {"radio double click", BS_AUTORADIOBUTTON, Gesture::DoubleClick, {BN_CLICKED, BN_DOUBLECLICKED}, BST_CHECKED},
        {"owner draw double click", BS_OWNERDRAW, Gesture::DoubleClick, {BN_CLICKED, BN_DOUBLECLICKED}, 0},
        {"notify push double click", BS_PUSHBUTTON | BS_NOTIFY, Gesture::DoubleClick,
         {BN_SETFOCUS, BN_CLICKED, BN_DOUBLECLICKED}, 0},
        {"user button double click", BS_USERBUTTON, Gesture::DoubleClick, {BN_CLICKED, BN_DOUBLECLICKED}, 0},
        {"group box takes no click", BS_GROUPBOX, Gesture::ClickMessage, {}, 0},
    };
    for (const Case& c : cases) {
        // A fresh parent for each row keeps notifications, focus and mouse capture from leaking
        // into the next.
        ButtonFixture f;
        HWND button = f.Add(c.style);
        const POINT centre = ButtonFixture::Centre(button);
        switch (c.gesture) {
        case Gesture::Click: script::ClickAt(centre); break;
        // The button is 90 pixels wide, so its centre lies 45 from the right edge and the release
        // happens about 155 pixels outside.
        case Gesture::PressInsideReleaseOutside: script::Drag(centre, {POINT{centre.x + 200, centre.y}}); break;
        case Gesture::Space:
            // Keys go to the focused window, so the button needs the focus before the space bar is
            // pressed.
            SetFocus(button);
            script::PressKey(VK_SPACE);
            break;
        case Gesture::ClickMessage: SendMessageA(button, BM_CLICK, 0, 0); break;
        case Gesture::DoubleClick: script::DoubleClickAt(centre); break;
        }
        PumpUntilIdle();
        EXPECT_EQ(f.notes, c.notes) << c.what;
        EXPECT_EQ(SendMessageA(button, BM_GETCHECK, 0, 0), c.check) << c.what;
        // Whatever the gesture, the button must end up released and without the mouse capture; a
        // leftover capture would swallow the input meant for other windows.
        EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0) << c.what;
        EXPECT_EQ(GetCapture(), nullptr) << c.what;
    }
}

TEST(ButtonControl, AutoRadiosUncheckTheirGroupOnly)
{
    ButtonFixture f;
    // WS_GROUP opens a group that lasts, in creation order, until the next control with that
    // style. A, B, C and the push button thus form one group, and D begins another.
    HWND first = f.Add(BS_AUTORADIOBUTTON | WS_GROUP, "A", 10, 10, 80, 20, 1);
    HWND second = f.Add(BS_AUTORADIOBUTTON, "B", 10, 35, 80, 20, 2);
    HWND plain = f.Add(BS_RADIOBUTTON, "C", 10, 60, 80, 20, 3);
    f.Add(BS_PUSHBUTTON, "not a radio", 10, 85, 80, 20, 4);  // no radio: left alone by the walk
    HWND other = f.Add(BS_AUTORADIOBUTTON | WS_GROUP, "D", 100, 10, 80, 20, 5);
    // Checks are placed in both groups, so the click has two radios to clear and one it must leave
    // alone.
    SendMessageA(first, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageA(plain, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageA(other, BM_SETCHECK, BST_CHECKED, 0);
    script::ClickAt(ButtonFixture::Centre(second));
    PumpUntilIdle();
    EXPECT_EQ(SendMessageA(first, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageA(second, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageA(plain, BM_GETCHECK, 0, 0), BST_UNCHECKED) << "every radio of the group";
    EXPECT_EQ(SendMessageA(other, BM_GETCHECK, 0, 0), BST_CHECKED) << "the next group is left alone";
}

TEST(ButtonControl, AnAutoRadioFocusedWithoutAPressIsClicked)
{
    ButtonFixture f;
    HWND first = f.Add(BS_AUTORADIOBUTTON | WS_GROUP, "A", 10, 10, 80, 20, 1);
    HWND second = f.Add(BS_AUTORADIOBUTTON, "B", 10, 35, 80, 20, 2);
    SendMessageA(first, BM_SETCHECK, BST_CHECKED, 0);
    // Focus alone clicks an auto radio only if it is unchecked, so nothing is heard here.
    SetFocus(first);
    EXPECT_TRUE(f.notes.empty()) << "already checked";
    // No mouse press is involved, so the arrival of the focus counts as the click: B is checked
    // and A is cleared.
    SetFocus(second);  // as the dialog's arrow keys move it
    EXPECT_EQ(f.notes, std::vector<int>{BN_CLICKED});
    EXPECT_EQ(SendMessageA(second, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageA(first, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    f.notes.clear();
    // The focus is taken away first, so the press on A both focuses and clicks it. A is unchecked
    // at this point, and a second notification would show that the focus had clicked as well.
    SetFocus(f.parent);
    script::ClickAt(ButtonFixture::Centre(first));
    PumpUntilIdle();
    EXPECT_EQ(f.notes, std::vector<int>{BN_CLICKED}) << "a press clicks once, at its release";
    f.notes.clear();
    // The click on A has cleared B, so without this message focusing B would click it.
    SendMessageA(second, BM_SETDONTCLICK, TRUE, 0);
    SetFocus(second);
    EXPECT_TRUE(f.notes.empty()) << "BM_SETDONTCLICK keeps focus from clicking";
}

TEST(ButtonControl, CommandLinksKeepANoteAndAShield)
{
    ButtonFixture f;
    HWND link = f.Add(BS_COMMANDLINK, "Go", 10, 10, 200, 60);
    HWND push = f.Add(BS_PUSHBUTTON, "Push", 10, 80, 80, 24, 101);
    EXPECT_EQ(SendMessageA(push, BCM_SETNOTE, 0, LPARAM(u"x")), FALSE) << "command links only";
    EXPECT_EQ(SendMessageA(push, BCM_SETSHIELD, 0, TRUE), FALSE);
    EXPECT_EQ(SendMessageA(link, BCM_SETNOTE, 0, LPARAM(u"Sends \u00e9 now")), TRUE);
    // The length is in characters without the terminator: "Sends" is 5, the two spaces 2, the
    // accented letter 1 and "now" 3.
    EXPECT_EQ(SendMessageA(link, BCM_GETNOTELENGTH, 0, 0), 11);
    WCHAR small[4] = {u'#', u'#', u'#', u'#'};
    // The length goes both ways: it states the buffer's capacity on entry and receives the needed
    // size on failure. Here 4 is too small for 11 characters plus terminator, so 12 comes back.
    DWORD length = 4;
    // Cleared so that an error left by an earlier call cannot satisfy the check below.
    SetLastError(0);
    EXPECT_EQ(SendMessageA(link, BCM_GETNOTE, WPARAM(&length), LPARAM(small)), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(length, 12u) << "the needed length";
    EXPECT_EQ(small[3], u'#') << "nothing written";
    WCHAR note[12];
    // The 12 written by the failed call is passed on as the capacity and matches this buffer
    // exactly.
    EXPECT_EQ(SendMessageA(link, BCM_GETNOTE, WPARAM(&length), LPARAM(note)), TRUE);
    EXPECT_EQ(std::u16string(note), u"Sends \u00e9 now");
    EXPECT_EQ(SendMessageA(link, BCM_SETSHIELD, 0, TRUE), TRUE);
    EXPECT_EQ(SendMessageA(link, BCM_SETNOTE, 0, 0), TRUE);
    EXPECT_EQ(SendMessageA(link, BCM_GETNOTELENGTH, 0, 0), 0) << "a null note empties it";
}

TEST(ButtonControl, OwnerDrawRequestsCarryTheState)
{
    ButtonFixture f;
    HWND button = f.Add(BS_OWNERDRAW, "Owner", 10, 10, 90, 24, 42);
    struct Case {
        const char* what;
        bool focus;
        bool pushed;
        bool disabled;
        bool hideCues;
        UINT state;
    };
    const Case cases[] = {
        {"plain, cues hidden", false, false, false, true, ODS_NOFOCUSRECT | ODS_NOACCEL},
        {"focused", true, false, false, false, ODS_FOCUS},
        {"pushed and focused", true, true, false, false, ODS_FOCUS | ODS_SELECTED},
        {"disabled", false, false, true, false, ODS_DISABLED},
    };
    // The same button serves for all rows, so each row sets enabling, focus, cue hiding and the
    // pushed state anew instead of relying on the previous one.
    for (const Case& c : cases) {
        EnableWindow(button, !c.disabled);
        SetFocus(c.focus ? button : f.parent);
        // The request goes to the parent, which passes the changed cue state to its children.
        // UIS_SET hides the focus rectangle and accelerator underlines, and UIS_CLEAR shows them.
        SendMessageA(f.parent, WM_CHANGEUISTATE, MAKEWPARAM(c.hideCues ? UIS_SET : UIS_CLEAR, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
        SendMessageA(button, BM_SETSTATE, c.pushed, 0);
        PumpUntilIdle();
        // The changes above may have caused painting of their own. It is pumped out and forgotten,
        // so the one entry expected below belongs to the forced redraw.
        f.drawn.clear();
        // RDW_UPDATENOW paints before the call returns, so no pumping is needed before looking at
        // f.drawn.
        RedrawWindow(button, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        ASSERT_EQ(f.drawn.size(), 1u) << c.what;
        const DRAWITEMSTRUCT& item = f.drawn[0];
        EXPECT_EQ(item.CtlType, UINT(ODT_BUTTON));
        EXPECT_EQ(item.CtlID, 42u);
        EXPECT_EQ(item.hwndItem, button);
        EXPECT_EQ(item.itemAction, UINT(ODA_DRAWENTIRE));
        // The whole state word is compared, so an additional bit fails just as a missing one does.
        EXPECT_EQ(item.itemState, c.state) << c.what;
        EXPECT_EQ(item.rcItem.right, 90);
        SendMessageA(button, BM_SETSTATE, FALSE, 0);
    }
}

TEST(ButtonControl, AParentDestroyingTheButtonInANotificationIsSafe)
{
    const DWORD styles[] = {BS_PUSHBUTTON, BS_AUTOCHECKBOX, BS_AUTORADIOBUTTON, BS_OWNERDRAW,
                            BS_PUSHBUTTON | BS_NOTIFY};
    // Five styles and four notification codes give twenty runs, each with its own parent. Some
    // combinations do not occur, such as a plain push button sending BN_SETFOCUS; there the button
    // simply survives.
    for (DWORD style : styles) {
        for (int code : {BN_CLICKED, BN_DOUBLECLICKED, BN_SETFOCUS, BN_KILLFOCUS}) {
            ButtonFixture f;
            HWND button = f.Add(style);
            // Set after creation, so only notifications caused by the actions below can lead to
            // the destruction.
            f.destroyOn = code;
            // Together the steps provoke all four codes: the double click gives clicks and focus,
            // and moving the focus to the parent and back gives its loss and return.
            script::DoubleClickAt(ButtonFixture::Centre(button));
            SetFocus(f.parent);
            // The button may be gone by now, so its handle is used only after asking.
            SetFocus(IsWindow(button) ? button : f.parent);
            SetFocus(f.parent);
            PumpUntilIdle();
            if (IsWindow(button))
                SendMessageA(button, BM_CLICK, 0, 0);
            // If the button is destroyed in the middle of a press, its capture has to go with it.
            EXPECT_EQ(GetCapture(), nullptr) << style << " " << code;
        }
    }
}

TEST(ButtonControl, FontsAreKeptAndRedrawnWhenAsked)
{
    ButtonFixture f;
    HWND button = f.Add(BS_PUSHBUTTON);
    EXPECT_EQ(SendMessageA(button, WM_GETFONT, 0, 0), 0) << "the UI font until one is chosen";
    HFONT font = CreateFontA(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Sans");
    // Emptying the update region first means that whatever GetUpdateRect finds later was caused by
    // WM_SETFONT, whose last argument asks for the redraw.
    ValidateRect(button, nullptr);
    SendMessageA(button, WM_SETFONT, WPARAM(font), FALSE);
    EXPECT_FALSE(GetUpdateRect(button, nullptr, FALSE)) << "no redraw asked";
    SendMessageA(button, WM_SETFONT, WPARAM(font), TRUE);
    EXPECT_TRUE(GetUpdateRect(button, nullptr, FALSE));
    EXPECT_EQ(SendMessageA(button, WM_GETFONT, 0, 0), LRESULT(font));
    // The button does not own the font, so the test deletes it, and only after the button that
    // uses it is gone.
    DestroyWindow(button);
    DeleteObject(font);
}

TEST(ButtonControl, WithRedrawOffStateChangesAndNothingPaints)
{
    ButtonFixture f;
    HWND button = f.Add(BS_OWNERDRAW);
    PumpUntilIdle();
    // Painting from creation is dropped, so an entry found later comes from the changes made with
    // redraw off.
    f.drawn.clear();
    SendMessageA(button, WM_SETREDRAW, FALSE, 0);
    SendMessageA(button, BM_SETSTATE, TRUE, 0);
    SetWindowTextA(button, "changed");
    PumpUntilIdle();
    EXPECT_TRUE(f.drawn.empty());
    EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED) << "the state went on changing";
    SendMessageA(button, WM_SETREDRAW, TRUE, 0);
    PumpUntilIdle();
    // Turning redraw on is followed by an explicit invalidation, and a single entry is expected
    // after both.
    InvalidateRect(button, nullptr, FALSE);
    PumpUntilIdle();
    ASSERT_EQ(f.drawn.size(), 1u);
    // The button is drawn as selected, which shows that the push made while redraw was off was
    // kept. The mask leaves focus and cue bits out of the comparison.
    EXPECT_EQ(f.drawn[0].itemState & (ODS_SELECTED | ODS_DISABLED), UINT(ODS_SELECTED));
}

TEST(ButtonControl, AnImageTakesThePlaceOfTheTextWithBitmapStyle)
{
    ButtonFixture f;
    HWND button = f.Add(BS_PUSHBUTTON | BS_BITMAP, "hidden", 10, 10, 40, 30);
    HBITMAP image = CreateBitmap(8, 8, 1, 32, nullptr);
    // The answer is the image held before, and a new button has none.
    EXPECT_EQ(SendMessageA(button, BM_SETIMAGE, IMAGE_BITMAP, LPARAM(image)), 0);
    EXPECT_EQ(SendMessageA(button, BM_GETIMAGE, IMAGE_BITMAP, 0), LRESULT(image));
    // Passing 0 takes the image away again, so the bitmap can be deleted at the end without the
    // button still holding it.
    EXPECT_EQ(SendMessageA(button, BM_SETIMAGE, IMAGE_BITMAP, 0), LRESULT(image)) << "answers the previous image";
    EXPECT_EQ(SendMessageA(button, BM_SETIMAGE, 9, LPARAM(image)), 0) << "unknown image kinds are refused";
    DeleteObject(image);
}

namespace {

enum ButtonImage { kNoImage, kIcon, kBitmap };  // the information icon; a 12-pixel teal square

// One appearance to compare. Width and height are given for 96 DPI and scaled by the test, and the
// name becomes part of the golden image's name. Rows that leave out the last member show no image.
struct ButtonLookCase {
    const char* name;
    DWORD style;
    const char* text;
    int width;
    int height;
    UINT check;
    bool focus;
    bool pushed;
    bool disabled;
    int image = kNoImage;
};

HBITMAP TealSquare()
{
    // 144 pixels, each with red 0, green 0x80 and blue 0x80. CreateBitmap copies them, so the
    // vector may end with the function; the bitmap itself is the caller's to delete.
    std::vector<uint32_t> pixels(12 * 12, 0x00008080u);
    return CreateBitmap(12, 12, 1, 32, pixels.data());
}

}  // namespace

// The parameter pairs an appearance with a DPI value, so each appearance is checked at both
// resolutions.
class ButtonLook : public ::testing::TestWithParam<std::tuple<ButtonLookCase, int>> {};

TEST_P(ButtonLook, PrintedClientMatchesGoldenAndTheScreen)
{
    const ButtonLookCase& c = std::get<0>(GetParam());
    const int dpi = std::get<1>(GetParam());
    ButtonFixture f(dpi);
    // Sizes are multiplied before dividing, in whole numbers. At 144 DPI the parent becomes 450 by
    // 300, and a 75 by 23 button becomes 112 by 34, with the halves cut off. The position of 4, 4
    // is not scaled.
    SetWindowPos(f.parent, nullptr, 0, 0, 300 * dpi / 96, 200 * dpi / 96, SWP_NOZORDER);
    HWND button = f.Add(c.style, c.text, 4, 4, c.width * dpi / 96, c.height * dpi / 96);
    // An exact comparison, so a command link combined with further style bits would get no note.
    if (c.style == BS_COMMANDLINK)
        SendMessageA(button, BCM_SETNOTE, 0, LPARAM(u"A note below"));
    SendMessageA(button, BM_SETCHECK, c.check, 0);
    // The bitmap is created here and deleted at the end. The icon further down is a shared system
    // icon from LoadIconA, which must not be destroyed.
    HBITMAP bitmap = c.image == kBitmap ? TealSquare() : nullptr;
    if (c.image == kBitmap)
        SendMessageA(button, BM_SETIMAGE, IMAGE_BITMAP, LPARAM(bitmap));
    else if (c.image == kIcon)
        SendMessageA(button, BM_SETIMAGE, IMAGE_ICON, LPARAM(LoadIconA(nullptr, IDI_INFORMATION)));
    // Cues are switched on explicitly, so the focus rectangle and the underline in "&OK" do not
    // depend on how the window started out.
    SendMessageA(f.parent, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
    if (c.focus)
        SetFocus(button);
    if (c.pushed)
        SendMessageA(button, BM_SETSTATE, TRUE, 0);
    EnableWindow(button, !c.disabled);
    PumpUntilIdle();
    // The DPI is part of the name, for example "button_push_144", because the two sizes need
    // separate golden images.
    control_test::ExpectLooksRight(button, std::string(c.name) + "_" + std::to_string(dpi));
    // The button goes first, since it may still refer to the bitmap.
    DestroyWindow(button);
    if (bitmap)
        DeleteObject(bitmap);
}

// Sixteen appearances at two DPI values give 32 tests. The rows with the text "hidden" and BS_ICON
// check that the image replaces the text, while the bitmap row without BS_BITMAP shows image and
// text together.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ButtonLook,
    ::testing::Combine(
        ::testing::Values(ButtonLookCase{"button_push", BS_PUSHBUTTON, "&OK", 75, 23, 0, false, false, false},
                          ButtonLookCase{"button_default_focused", BS_DEFPUSHBUTTON, "Apply", 75, 23, 0, true, false, false},
                          ButtonLookCase{"button_pushed", BS_PUSHBUTTON, "Apply", 75, 23, 0, false, true, false},
                          ButtonLookCase{"button_disabled", BS_PUSHBUTTON, "Apply", 75, 23, 0, false, false, true},
                          ButtonLookCase{"button_multiline", BS_PUSHBUTTON | BS_MULTILINE, "Two lines of text", 80, 36, 0,
                                   false, false, false},
                          ButtonLookCase{"button_check", BS_AUTOCHECKBOX, "Check", 80, 17, BST_CHECKED, true, false, false},
                          ButtonLookCase{"button_3state", BS_AUTO3STATE, "Mixed", 80, 17, BST_INDETERMINATE, false, false,
                                   false},
                          ButtonLookCase{"button_check_lefttext", BS_CHECKBOX | BS_LEFTTEXT | BS_RIGHT, "Left", 80, 17,
                                   BST_CHECKED, false, false, true},
                          ButtonLookCase{"button_radio", BS_AUTORADIOBUTTON, "Radio", 80, 17, BST_CHECKED, false, false, false},
                          ButtonLookCase{"button_pushlike", BS_AUTOCHECKBOX | BS_PUSHLIKE, "Toggle", 75, 23, BST_CHECKED,
                                   false, false, false},
                          ButtonLookCase{"button_group", BS_GROUPBOX, "Group", 100, 50, 0, false, false, false},
                          ButtonLookCase{"button_commandlink", BS_COMMANDLINK, "Command", 160, 50, 0, true, false, false},
                          ButtonLookCase{"button_flat", BS_PUSHBUTTON | BS_FLAT, "Flat", 75, 23, 0, false, false,
                                         false},
                          ButtonLookCase{"button_check_flat", BS_AUTOCHECKBOX | BS_FLAT, "Flat", 80, 17, BST_CHECKED,
                                         false, false, false},
                          ButtonLookCase{"button_icon_only", BS_PUSHBUTTON | BS_ICON, "hidden", 48, 40, 0, false, false,
                                         false, kIcon},
                          ButtonLookCase{"button_bitmap_text_left", BS_PUSHBUTTON | BS_LEFT | BS_TOP, "Save", 90, 30, 0,
                                         false, false, false, kBitmap}),
        ::testing::Values(96, 144)),
    [](const auto& info) {
        // GoogleTest requires unique names made of letters, digits and underscores. The
        // appearance's name plus the DPI meets that, as in "button_flat_96".
        return std::string(std::get<0>(info.param).name) + "_" + std::to_string(std::get<1>(info.param));
    });
