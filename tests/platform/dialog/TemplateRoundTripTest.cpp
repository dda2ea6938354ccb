// Templates compiled by the resource compiler and made into dialogs: the
// application's input settings dialog and the toolkit's colour page, child
// by child (class, id, style, text, pixel rectangle in the template font's
// dialog units).
#include <gtest/gtest.h>

#include <windows.h>

#include "res/app/resource.h"
#include "res/toolkit/resource.h"
#include "tests/platform/dialog/DialogFixture.h"

HINSTANCE MarlevoResources_testappdialogs();
HINSTANCE MarlevoResources_testtoolkitdialogs();

using namespace dialogtest;

namespace {

struct Child {
    const char* className;
    int id;
    DWORD style;  // without WS_CHILD | WS_VISIBLE, which every child has
    const char* text;
    RECT units;
};

// Walks the children from the first and compares each with the row at the same position, since ids
// such as IDC_STATIC repeat and cannot identify one. The table must therefore list the children in
// the order of the template.
void ExpectChildren(HWND dialog, const std::vector<Child>& expected)
{
    // The scale comes from the font the dialog really has, so the expected pixels follow that font
    // and are not fixed numbers.
    const SIZE units = BaseUnitsOf(reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0)));

    HWND child = GetWindow(dialog, GW_CHILD);
    for (const Child& e : expected) {
        SCOPED_TRACE(e.text);
        // Leaves the function at the first missing child, before the calls below use a null
        // handle.
        ASSERT_TRUE(child);
        EXPECT_EQ(ClassOf(child), e.className);
        EXPECT_EQ(GetDlgCtrlID(child), e.id);
        EXPECT_EQ(DWORD(GetWindowLongA(child, GWL_STYLE)) & ~(WS_CHILD | WS_VISIBLE), e.style);
        EXPECT_EQ(TextOf(child), e.text);
        RECT rect{};
        GetWindowRect(child, &rect);
        // GetWindowRect gives screen coordinates, while the template's are relative to the
        // dialog's client area. The 2 makes the call convert the RECT as two points.
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
        // A horizontal unit is a quarter of cx, a vertical one an eighth of cy. MulDiv rounds to
        // the nearest: 7 units at cx 6 are 10.5, so 11 pixels.
        EXPECT_EQ(rect.left, MulDiv(e.units.left, units.cx, 4));
        EXPECT_EQ(rect.top, MulDiv(e.units.top, units.cy, 8));
        // The far edge is scaled as one sum, not as rounded left plus rounded width: left 7 and
        // width 7 at cx 6 give 14 * 6 / 4 = 21, where 11 + 11 would give 22.
        EXPECT_EQ(rect.right, MulDiv(e.units.left + e.units.right, units.cx, 4));
        // A combo box is as tall as its field: the template's height sizes its dropped list.
        if (std::string(e.className) != "ComboBox") {
            EXPECT_EQ(rect.bottom, MulDiv(e.units.top + e.units.bottom, units.cy, 8));
        }
        child = GetWindow(child, GW_HWNDNEXT);
    }
    // A child left over here means the dialog has more than the table lists.
    EXPECT_FALSE(child);
}

// Rectangles as the script writes them: x, y, width, height.
TEST_F(DialogTest, TheInputSettingsTemplateMakesItsControls)
{
    HWND dialog = CreateDialogParamA(MarlevoResources_testappdialogs(), MAKEINTRESOURCEA(IDD_INPUT_SETTINGS),
                                     nullptr, RecordingDialogProc, 0);
    // Noted before the assertion, which would leave the test on failure.
    m_made.push_back(dialog);
    ASSERT_TRUE(dialog);
    char caption[64] = {};
    GetWindowTextA(dialog, caption, sizeof caption);
    EXPECT_STREQ(caption, "Configure Input");
    const DWORD tab = WS_TABSTOP;
    ExpectChildren(dialog, {
                               {"Button", IDC_ENABLED, BS_AUTOCHECKBOX | tab, "Enabled", {7, 7, 60, 10}},
                               {"Static", IDC_STATIC, SS_LEFT | WS_GROUP, "Input Name:", {7, 24, 50, 8}},
                               {"Edit", IDC_INPUT_NAME, ES_AUTOHSCROLL | WS_BORDER | tab, "", {62, 22, 100, 13}},
                               {"Static", IDC_STATIC, SS_LEFT | WS_GROUP, "ID:", {7, 42, 50, 8}},
                               {"Edit", IDC_INPUT_ID, ES_NUMBER | ES_AUTOHSCROLL | WS_BORDER | tab, "", {62, 40, 40, 13}},
                               {"Static", IDC_STATIC, SS_LEFT | WS_GROUP, "Input Device:", {7, 60, 50, 8}},
                               {"ComboBox", IDC_INPUT_PLUGIN, CBS_DROPDOWNLIST | WS_VSCROLL | tab, "", {62, 58, 100, 100}},
                               {"Button", IDC_INPUT_CONFIGURE, BS_PUSHBUTTON | tab, "Configure", {62, 78, 60, 14}},
                               {"Button", IDOK, BS_DEFPUSHBUTTON | tab, "OK", {173, 7, 50, 14}},
                               {"Button", IDCANCEL, BS_PUSHBUTTON | tab, "Cancel", {173, 24, 50, 14}},
                           });
}

TEST_F(DialogTest, TheColourPageTemplateMakesItsControls)
{
    // The page is given an owner window, unlike the dialog above, which is made with none.
    HWND owner = Make(TemplateBuilder(true, WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200}));
    HWND page = CreateDialogParamA(MarlevoResources_testtoolkitdialogs(), MAKEINTRESOURCEA(IDD_KT_COLOR_PAGE_STANDARD),
                                   owner, RecordingDialogProc, 0);
    m_made.push_back(page);
    ASSERT_TRUE(page);
    ExpectChildren(page, {
                             {"Static", IDC_STATIC, SS_LEFT | WS_GROUP, "Colors:", {2, 4, 43, 10}},
                             {"Button", IDC_KT_COLOR_HEX, BS_OWNERDRAW | WS_TABSTOP, "Hex", {2, 17, 143, 107}},
                             {"Button", IDC_KT_COLOR_GRAY, BS_OWNERDRAW | WS_TABSTOP, "Gray", {2, 131, 143, 26}},
                         });
}

}  // namespace
