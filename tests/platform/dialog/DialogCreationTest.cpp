// Dialogs made from templates: the window, its controls in template order
// with their rectangles in the template font's dialog units, the font,
// WM_INITDIALOG and the focus, the DS_* styles, and failed creation.
#include <gtest/gtest.h>

#include <algorithm>

#include <windows.h>

#include "platform/dialog/DialogInternal.h"
#include "tests/platform/dialog/DialogFixture.h"

using namespace dialogtest;

namespace {

// The two corners go through MapWindowPoints as two points, from screen to the parent's client
// coordinates, so the result can be compared directly with scaled template rectangles.
RECT ChildRect(HWND child)
{
    RECT rect{};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// RECT holds corners, not sizes: 10 to 170 is a width of 160 units and 10 to 90 a height of 80.
// The static has no WS_TABSTOP, so the edit, 11, is the first tab stop even though OK is the
// default button. The focus tests rely on that.
TemplateBuilder ThreeControls(DWORD dialogStyle = WS_POPUP | WS_CAPTION | WS_VISIBLE)
{
    TemplateBuilder builder(true, dialogStyle, RECT{10, 10, 170, 90}, "Three");
    builder.Font(8, "DejaVu Sans");
    builder.Item(Control("SpyStatic", 10, "&Label", 0, RECT{4, 4, 44, 12}));
    builder.Item(Control("SpyEdit", 11, "text", WS_TABSTOP | WS_BORDER, RECT{50, 4, 150, 16}));
    builder.Item(Control("SpyButton", IDOK, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, RECT{100, 60, 150, 74}));
    return builder;
}

TEST_F(DialogTest, ControlsComeInTemplateOrderAtTheirDialogUnitRectangles)
{
    HWND dialog = Make(ThreeControls());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(ClassOf(dialog), WC_DIALOG);
    EXPECT_EQ(TextOf(dialog), "Three");
    auto font = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
    ASSERT_TRUE(font);
    // Measured from the font itself, not asked of the dialog, so the expected pixels below are an
    // independent check.
    const SIZE units = BaseUnitsOf(font);
    struct Expected {
        const char* className;
        int id;
        const char* text;
        RECT units;
    } expected[] = {
        {"SpyStatic", 10, "&Label", {4, 4, 44, 12}},
        {"SpyEdit", 11, "text", {50, 4, 150, 16}},
        {"SpyButton", IDOK, "OK", {100, 60, 150, 74}},
    };
    // GW_CHILD starts at the top of the Z order and GW_HWNDNEXT goes down it, so the walk meets
    // the controls in template order only if each was placed below the one before.
    HWND child = GetWindow(dialog, GW_CHILD);
    for (const Expected& e : expected) {
        ASSERT_TRUE(child) << e.text;
        EXPECT_EQ(ClassOf(child), e.className);
        EXPECT_EQ(GetDlgCtrlID(child), e.id);
        EXPECT_EQ(TextOf(child), e.text);
        const RECT rect = ChildRect(child);
        // A horizontal unit is a quarter of the base width and a vertical one an eighth of the
        // base height. With a base width of 6, the edit's left edge 50 becomes 75 and its right
        // edge 150 becomes 225.
        EXPECT_EQ(rect.left, MulDiv(e.units.left, units.cx, 4)) << e.text;
        EXPECT_EQ(rect.top, MulDiv(e.units.top, units.cy, 8)) << e.text;
        EXPECT_EQ(rect.right, MulDiv(e.units.right, units.cx, 4)) << e.text;
        EXPECT_EQ(rect.bottom, MulDiv(e.units.bottom, units.cy, 8)) << e.text;
        // Controls of a dialog do not tell it of their creation.
        EXPECT_TRUE(GetWindowLongA(child, GWL_EXSTYLE) & WS_EX_NOPARENTNOTIFY);
        child = GetWindow(child, GW_HWNDNEXT);
    }
    // After the three expected controls the list must be at its end, so a surplus child fails
    // here.
    EXPECT_FALSE(child);
    // The client area is the template's size in the same units.
    RECT client{};
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.right, MulDiv(160, units.cx, 4));
    EXPECT_EQ(client.bottom, MulDiv(80, units.cy, 8));
    // MapDialogRect answers with the same units.
    RECT mapped{4, 8, 8, 16};
    ASSERT_TRUE(MapDialogRect(dialog, &mapped));
    EXPECT_EQ(mapped.right, MulDiv(8, units.cx, 4));
    EXPECT_EQ(mapped.bottom, MulDiv(16, units.cy, 8));
}

TEST_F(DialogTest, EachControlGetsTheFontAndTheFontGoesWithTheDialog)
{
    HWND dialog = Make(ThreeControls());
    const std::vector<std::string> log = TakeSpyLog();
    // "1" is the value of IDOK, the button's id; the spies log each message after their own id.
    for (const char* id : {"10", "11", "1"})
        EXPECT_NE(std::find(log.begin(), log.end(), std::string(id) + ":setfont"), log.end()) << id;
    auto font = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
    LOGFONTA logFont{};
    ASSERT_TRUE(GetObjectA(font, sizeof logFont, &logFont));
    // 8 points at 96 dots per inch are 10.67 pixels, which MulDiv rounds to 11, so the height is
    // -11. The minus sign asks for character height rather than cell height.
    EXPECT_EQ(logFont.lfHeight, -MulDiv(8, 96, 72));
    DestroyWindow(dialog);
    // The same call succeeded above while the dialog lived, so a zero here means the handle has
    // died.
    EXPECT_EQ(GetObjectA(font, sizeof logFont, &logFont), 0);  // deleted with the dialog
}

TEST_F(DialogTest, WithoutSetFontTheSystemFontGivesTheUnits)
{
    TemplateBuilder builder(false, WS_POPUP, RECT{0, 0, 40, 16});
    HWND dialog = Make(builder);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(SendMessageA(dialog, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(GetStockObject(SYSTEM_FONT)));
    // The system font's units come packed in one value, the width in the low word and the height
    // in the high one. 40 by 16 units therefore make a client area ten base widths wide and two
    // base heights high.
    const LONG base = GetDialogBaseUnits();
    RECT client{};
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.right, MulDiv(40, LOWORD(base), 4));
    EXPECT_EQ(client.bottom, MulDiv(16, HIWORD(base), 8));
}

TEST_F(DialogTest, InitDialogNamesTheFirstTabStopAndItTakesTheFocus)
{
    HWND dialog = Make(ThreeControls(), nullptr, 1234);
    ASSERT_TRUE(dialog);
    HWND edit = GetDlgItem(dialog, 11);
    // WM_INITDIALOG carries in wParam the control that is about to take the focus.
    EXPECT_EQ(Recorder().initFocus, WPARAM(edit));
    EXPECT_EQ(Recorder().initParam, 1234);
    EXPECT_EQ(GetFocus(), edit);
    // The edit's text was selected as it took the focus.
    const std::vector<std::string> log = TakeSpyLog();
    // The range 0 to -1 is how EM_SETSEL selects the whole text.
    EXPECT_NE(std::find(log.begin(), log.end(), "11:setsel 0 -1"), log.end());
    EXPECT_TRUE(IsWindowVisible(dialog));  // WS_VISIBLE shows it after WM_INITDIALOG
}

TEST_F(DialogTest, InitDialogAnsweringFalseLeavesTheFocusAlone)
{
    // Must be set before Make, because WM_INITDIALOG is answered inside the creation call.
    Recorder().initAnswer = FALSE;
    HWND dialog = Make(ThreeControls(WS_POPUP | WS_CAPTION));
    ASSERT_TRUE(dialog);
    EXPECT_NE(GetFocus(), GetDlgItem(dialog, 11));
    EXPECT_FALSE(IsWindowVisible(dialog));  // no WS_VISIBLE: not shown
}

TEST_F(DialogTest, ControlStyleMakesAChildControlParent)
{
    HWND owner = Make(ThreeControls());
    // The popup, caption and system menu styles are put in on purpose, to see that DS_CONTROL
    // takes them out again.
    TemplateBuilder page(true, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_CONTROL | WS_VISIBLE, RECT{5, 5, 60, 40});
    HWND child = Make(page, owner);
    ASSERT_TRUE(child);
    const DWORD style = GetWindowLongA(child, GWL_STYLE);
    EXPECT_TRUE(style & WS_CHILD);
    // WS_CAPTION is made of two bits, so a border or dialog frame left behind by itself also fails
    // this.
    EXPECT_FALSE(style & (WS_POPUP | WS_CAPTION | WS_SYSMENU));
    EXPECT_TRUE(GetWindowLongA(child, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
    // GetParent answers with the owner for a popup, so this proves a parent only together with the
    // WS_CHILD check above.
    EXPECT_EQ(GetParent(child), owner);
}

TEST_F(DialogTest, PlacementFollowsTheOwnerAbsoluteOrCentredStyles)
{
    // The owner has neither caption nor border, so its client origin is its window corner, 100,
    // 50. It is made without Make and has to be added to m_made for TearDown to destroy it.
    HWND owner = CreateWindowExA(0, WC_DIALOG, "owner", WS_POPUP | WS_VISIBLE, 100, 50, 200, 150, nullptr, nullptr,
                                 nullptr, nullptr);
    m_made.push_back(owner);
    const RECT templateRect{8, 8, 48, 32};
    const auto placed = [&](DWORD style) {
        HWND dialog = Make(TemplateBuilder(false, WS_POPUP | style, templateRect), owner);
        RECT rect{};
        GetWindowRect(dialog, &rect);
        return rect;
    };
    const LONG base = GetDialogBaseUnits();
    // 8 units across are two base widths and 8 units down are one base height. The size, 40 by 24
    // units, comes to ten base widths by three base heights.
    const int x = MulDiv(8, LOWORD(base), 4);
    const int y = MulDiv(8, HIWORD(base), 8);
    const int width = MulDiv(40, LOWORD(base), 4);
    const int height = MulDiv(24, HIWORD(base), 8);
    const RECT fromOwner = placed(0);
    EXPECT_EQ(fromOwner.left, 100 + x);  // the owner's client origin
    EXPECT_EQ(fromOwner.top, 50 + y);
    const RECT absolute = placed(DS_ABSALIGN);
    EXPECT_EQ(absolute.left, x);
    EXPECT_EQ(absolute.top, y);
    const RECT centred = placed(DS_CENTER);
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // Centring is measured against the work area; the owner at 100, 50 has no influence.
    EXPECT_EQ(centred.left, work.left + (work.right - work.left - width) / 2);
    EXPECT_EQ(centred.top, work.top + (work.bottom - work.top - height) / 2);
    // The cursor has to be in place before the dialog is made, as its position is used during
    // creation.
    SetCursorPos(300, 200);
    const RECT atMouse = placed(DS_CENTERMOUSE);
    EXPECT_EQ(atMouse.left, 300 - width / 2);
    EXPECT_EQ(atMouse.top, 200 - height / 2);
}

TEST_F(DialogTest, AFailedControlFailsTheDialogUnlessNoFailCreate)
{
    // The unknown class stands between two good controls, so the tolerant case shows that creation
    // goes on after the failure instead of stopping there.
    const auto build = [](DWORD style) {
        TemplateBuilder builder(true, WS_POPUP | style, RECT{0, 0, 100, 50});
        builder.Item(Control("SpyEdit", 1, "", WS_TABSTOP));
        builder.Item(Control("NoSuchClass", 2, "", 0));
        builder.Item(Control("SpyButton", 3, "", 0));
        return builder;
    };
    EXPECT_FALSE(Make(build(0)));
    // The procedure may have seen other messages or none, but not WM_INITDIALOG. This has to be
    // checked before the second Make, which adds to the same record.
    EXPECT_TRUE(Recorder().messages.empty() ||
                std::find(Recorder().messages.begin(), Recorder().messages.end(), WM_INITDIALOG) ==
                    Recorder().messages.end());
    HWND tolerant = Make(build(DS_NOFAILCREATE));
    ASSERT_TRUE(tolerant);
    EXPECT_TRUE(GetDlgItem(tolerant, 1));
    EXPECT_FALSE(GetDlgItem(tolerant, 2));
    EXPECT_TRUE(GetDlgItem(tolerant, 3));
}

TEST_F(DialogTest, CreationDataAndResourceTitlesReachTheControl)
{
    TemplateBuilder builder(true, WS_POPUP, RECT{0, 0, 100, 50});
    ItemSpec withData = Control("SpyStatic", 5, "", 0);
    withData.creationData = {9, 8, 7, 6};
    withData.titleOrdinal = 300;
    builder.Item(withData);
    HWND dialog = Make(builder);
    ASSERT_TRUE(dialog);
    HWND control = GetDlgItem(dialog, 5);
    // The control sees the length first, as a little-endian word: 4, 0 stands for the four data
    // bytes and does not count itself.
    EXPECT_EQ(CreationDataOf(control), (std::vector<BYTE>{4, 0, 9, 8, 7, 6}));
    EXPECT_EQ(TextOf(control), "#300");  // a resource ordinal, named as resources are
}

TEST_F(DialogTest, ARefusedTemplateMakesNoWindow)
{
    // Kept in a variable because both iterators below must come from the same vector; each call of
    // Bytes on a temporary would give its own.
    const std::vector<BYTE> whole = ThreeControls().Bytes();
    // Three bytes fewer cut the template off inside its end. The function is called directly
    // because it takes the size, which CreateDialogIndirectParamA has no parameter for.
    const std::vector<BYTE> bytes(whole.begin(), whole.end() - 3);
    // Clears an older error, so that the code read below comes from this call.
    SetLastError(0);
    HWND dialog = marlevo::dialog::CreateDialogFromTemplate(nullptr, bytes.data(), bytes.size(), nullptr,
                                                            RecordingDialogProc, 0);
    EXPECT_FALSE(dialog);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_DATA));
}

}  // namespace
