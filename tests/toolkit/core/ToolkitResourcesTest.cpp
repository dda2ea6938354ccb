// The toolkit's resource module as the program carries it: strings, dialog
// templates with the layouts toolkit code depends on, the file dialog's menu
// and toolbar, reached by id, by "#id" name and through the class library's
// module search.
#include <gtest/gtest.h>

#include <windows.h>

#include "res/toolkit/resource.h"
#include "tests/platform/res/ResourceReader.h"
#include "toolkit/core/ToolkitResources.h"

namespace {

using restest::Dialog;
using restest::DialogItem;

// Pins the contents of the toolkit's resources to literal values, so that an edit to a string,
// layout or image shows up as a failed test. Resources are looked up in the module from
// KTGetResourceModule and mostly parsed as raw data by the restest readers, without creating a
// window. Dialog checks go through ToolkitDialog and ExpectAt. Cursors are checked from two sides:
// ReadCursorGroup walks the stored bytes, while Inspect asks the system what its loaders produced.
Dialog ToolkitDialog(UINT id)
{
    return restest::ReadDialog(restest::Find(KTGetResourceModule(), MAKEINTRESOURCE(id), RT_DIALOG));
}

// A position and a size in dialog units, not two corners: {189, 4, 54, 14} ends at x = 243, inside
// a dialog 248 wide.
struct Rect {
    int x, y, cx, cy;
};

void ExpectAt(const DialogItem* item, Rect at)
{
    // A missing control ends this function before the reads below, but the calling test runs on.
    // The ASSERT macros need a function returning void, so this helper cannot return a result.
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->x, at.x);
    EXPECT_EQ(item->y, at.y);
    EXPECT_EQ(item->cx, at.cx);
    EXPECT_EQ(item->cy, at.cy);
}

struct StringCase {
    UINT id;
    const char* text;
    // Shown in the failure trace; it takes no part in the comparison.
    const char* why;
};

TEST(ToolkitResources, StringsAnswerByTheirIds)
{
    // A newline splits the status bar prompt from the tooltip, so a text that starts with one has
    // a tooltip and no prompt. The id 0xE304 is 58116 in decimal, the number the print page's
    // button also carries.
    const StringCase cases[] = {
        {16008, "RUD Toolbar internal error. Please contact your application vendor.", "lowest block"},
        {16025, "Expand (%s)", "a format the caller fills"},
        {16111, "All your changes will be lost! Do you really want to reset the toolbar '%s'?", "quotes kept"},
        {16902, "Pencil Tool\nPencil", "prompt and tooltip"},
        {17087, "Status Bar Configuration", "the status bar's label"},
        {17095, "<Separator>", "angle brackets"},
        {17385, "\nRefresh", "tooltip only: empty prompt"},
        {17400, "%s\nFile not found.\nCheck the file name and try again.", "three lines"},
        {17423, "Show Command Labels", "highest toolkit string"},
        {0xE304, "Print Document\n&Print", "framework command string"},
        {61442, "All Files (*.*)", "framework filter string"},
        {61696, "Incorrect filename.", "framework prompt"},
    };
    for (const StringCase& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(restest::LoadText(KTGetResourceModule(), c.id), c.text);
    }
    // String tables are stored in blocks of 16. Both 16023 and 16025 fall in the block that starts
    // at 16016, so this reads an empty entry of a block that exists, not a missing block.
    EXPECT_EQ(restest::LoadText(KTGetResourceModule(), 16023), "") << "an id the table does not hold";
}

TEST(ToolkitResources, NamesAndTheModuleSearchReachTheSameTemplate)
{
    HINSTANCE module = KTGetResourceModule();
    ASSERT_NE(module, nullptr);
    HRSRC byId = FindResourceA(module, MAKEINTRESOURCE(IDD_KT_FIND), RT_DIALOG);
    ASSERT_NE(byId, nullptr);
    // The system reads "#" followed by decimal digits as a numeric id. Equal handles show that
    // both spellings lead to the same directory entry.
    EXPECT_EQ(FindResourceA(module, "#17335", RT_DIALOG), byId);
    EXPECT_EQ(GetResourceModule("toolkit"), module);
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(IDD_KT_FIND), RT_DIALOG), module)
        << "the class library finds toolkit templates whatever its current module";
    // An id counts per resource type, so the dialog's number must find nothing among the menus.
    EXPECT_EQ(FindResourceA(module, MAKEINTRESOURCE(IDD_KT_FIND), RT_MENU), nullptr);
}

TEST(ToolkitResources, ColourDialogKeepsItsLayout)
{
    const Dialog dialog = ToolkitDialog(IDD_KT_COLOR_DIALOG);
    ASSERT_TRUE(dialog.valid);
    EXPECT_EQ(dialog.caption, "Colors");
    EXPECT_EQ(dialog.cx, 248);
    EXPECT_EQ(dialog.cy, 210);
    EXPECT_EQ(dialog.face, "MS Sans Serif");
    EXPECT_EQ(dialog.pointSize, 8);
    // The count also guards the two controls that are not looked up by id below.
    ASSERT_EQ(dialog.items.size(), 7u);
    ExpectAt(dialog.Item(IDC_KT_PLACEHOLDER), {4, 4, 170, 202});
    ExpectAt(dialog.Item(IDOK), {189, 4, 54, 14});
    ExpectAt(dialog.Item(IDCANCEL), {189, 22, 54, 14});
    ExpectAt(dialog.Item(IDC_KT_SELECT_FROM_SCREEN), {189, 54, 54, 14});
    const DialogItem* preview = dialog.Item(IDC_KT_COLOR_PICKER);
    ExpectAt(preview, {189, 110, 54, 41});
    EXPECT_EQ(preview->windowClass, "#128") << "a button";
    EXPECT_EQ(preview->title, "Color");
    // The button type is a number in the low bits, not a set of flags, so it is masked and
    // compared whole. BS_DEFPUSHBUTTON is 1 and BS_AUTOCHECKBOX is 3; a plain bit test would
    // accept both.
    EXPECT_EQ(dialog.Item(IDOK)->style & BS_TYPEMASK, BS_DEFPUSHBUTTON);
}

TEST(ToolkitResources, CustomColourPageHasNumericFieldsWithBuddySpins)
{
    const Dialog page = ToolkitDialog(IDD_KT_COLOR_PAGE_CUSTOM);
    ASSERT_TRUE(page.valid);
    EXPECT_EQ(page.caption, "Custom");
    struct Field {
        int edit, spin;
        Rect editAt, spinAt;
    };
    // The rows are 17 units apart (102, 119, 136), but the spins do not follow the edits exactly:
    // the saturation spin is at x = 51 and the luminance spin at y = 135. Those offsets are pinned
    // too, so don't even them out here.
    const Field fields[] = {
        {IDC_KT_COLOR_HUE, IDC_KT_SPIN_HUE, {22, 102, 30, 13}, {52, 102, 11, 14}},
        {IDC_KT_COLOR_SAT, IDC_KT_SPIN_SAT, {22, 119, 30, 13}, {51, 119, 11, 14}},
        {IDC_KT_COLOR_LUM, IDC_KT_SPIN_LUM, {22, 136, 30, 13}, {52, 135, 11, 14}},
        {IDC_KT_COLOR_RED, IDC_KT_SPIN_RED, {90, 102, 30, 13}, {118, 102, 11, 14}},
        {IDC_KT_COLOR_GREEN, IDC_KT_SPIN_GREEN, {90, 119, 30, 13}, {118, 119, 11, 14}},
        {IDC_KT_COLOR_BLUE, IDC_KT_SPIN_BLUE, {90, 136, 30, 13}, {118, 136, 11, 14}},
    };
    for (const Field& field : fields) {
        SCOPED_TRACE(field.edit);
        const DialogItem* edit = page.Item(field.edit);
        ExpectAt(edit, field.editAt);
        // A dialog template stores a built-in class as a number, 129 (0x81) for an edit control.
        // The spin is a common control and is stored by its class name.
        EXPECT_EQ(edit->windowClass, "#129");
        EXPECT_NE(edit->style & ES_NUMBER, 0u);
        const DialogItem* spin = page.Item(field.spin);
        ExpectAt(spin, field.spinAt);
        EXPECT_EQ(spin->windowClass, "msctls_updown32");
        // UDS_AUTOBUDDY makes the control before the spin in z-order its buddy, UDS_SETBUDDYINT
        // writes the position into it and UDS_ARROWKEYS lets the arrow keys step it. All four bits
        // must be set; the mask leaves the other style bits free.
        EXPECT_EQ(spin->style & (UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS),
                  UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS);
    }
    // The ampersand is part of the stored title and marks the access key, here U for hue and B for
    // blue.
    EXPECT_TRUE(page.HasTitle("H&ue:"));
    EXPECT_TRUE(page.HasTitle("&Blue:"));
    ExpectAt(page.Item(IDC_KT_COLOR_LUMINANCE), {126, 14, 18, 80});
}

TEST(ToolkitResources, CustomisationDialogsHaveTheirControls)
{
    struct Case {
        UINT id;
        const char* caption;
        std::vector<int> controls;
    };
    // Control ids have meaning within one dialog: 16646 is in both lists, and on the first page it
    // is the Remove button.
    const Case cases[] = {
        {IDD_KT_RIBBON_QAT_PAGE,
         "Quick Access Toolbar",
         {16601, 16641, 17075, 16646, 17077, 16613, 17025, 17026, 17078, 17079, 16996}},
        {IDD_KT_RIBBON_KEYBOARD,
         "Customize Keyboard",
         {16601, 16641, 16643, 16644, 16528, 16527, 16642, 16514, 16526, 16645, 16646, 16647, IDCANCEL}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        const Dialog dialog = ToolkitDialog(c.id);
        ASSERT_TRUE(dialog.valid);
        EXPECT_EQ(dialog.caption, c.caption);
        // The id is printed on failure because the trace names just the dialog.
        for (int control : c.controls) EXPECT_NE(dialog.Item(control), nullptr) << control;
    }
    const Dialog page = ToolkitDialog(IDD_KT_RIBBON_QAT_PAGE);
    // With both bits in the mask, the check needs WS_CHILD set and WS_POPUP clear; a page has to
    // be a child to sit inside a property sheet.
    EXPECT_EQ(page.style & (WS_CHILD | WS_POPUP), WS_CHILD) << "a property page";
    EXPECT_EQ(page.Item(17075)->title, "&Add > >");
    EXPECT_EQ(page.Item(16646)->title, "< < &Remove");
    const Dialog keyboard = ToolkitDialog(IDD_KT_RIBBON_KEYBOARD);
    EXPECT_EQ(keyboard.Item(16527)->title, ".....");
    EXPECT_EQ(keyboard.Item(IDCANCEL)->title, "Close");
}

TEST(ToolkitResources, FindHasNoReplaceControls)
{
    const Dialog find = ToolkitDialog(IDD_KT_FIND);
    const Dialog replace = ToolkitDialog(IDD_KT_REPLACE);
    ASSERT_TRUE(find.valid);
    ASSERT_TRUE(replace.valid);
    EXPECT_EQ(find.caption, "Find");
    EXPECT_EQ(replace.caption, "Replace");
    // Finding the same id in the replace dialog gives the null result its weight: the control
    // exists, and the find dialog leaves it out.
    for (int id : {IDC_KT_REPLACE_EDIT, IDC_KT_REPLACE, IDC_KT_REPLACE_ALL}) {
        EXPECT_EQ(find.Item(id), nullptr) << id;
        EXPECT_NE(replace.Item(id), nullptr) << id;
    }
    // The controls both dialogs share, so that code handling these ids can serve either one.
    for (const Dialog* dialog : {&find, &replace}) {
        for (int id : {IDC_KT_FIND_EDIT, IDC_KT_WHOLE_WORD, IDC_KT_MATCH_CASE, IDC_KT_DIRECTION, IDC_KT_DIRECTION_UP,
                       IDC_KT_DIRECTION_DOWN, IDOK, IDCANCEL})
            EXPECT_NE(dialog->Item(id), nullptr) << dialog->caption << " " << id;
        EXPECT_EQ(dialog->Item(IDOK)->title, "&Find Next");
    }
}

TEST(ToolkitResources, FileDialogAndFolderBrowserKeepTheirLayouts)
{
    const Dialog outer = ToolkitDialog(IDD_KT_FILE_DIALOG);
    ASSERT_TRUE(outer.valid);
    EXPECT_EQ(outer.caption, "Open");
    EXPECT_EQ(outer.cx, 351);
    EXPECT_EQ(outer.cy, 265);
    // The placeholder spans the full width of 351 and ends at y = 237, leaving 28 of the 265 units
    // of height below it.
    ExpectAt(outer.Item(IDC_KT_PLACEHOLDER), {0, 0, 351, 237});
    EXPECT_EQ(outer.Item(IDC_KT_PLACEHOLDER)->style & WS_VISIBLE, 0u) << "the pane takes the placeholder's place";

    const Dialog pane = ToolkitDialog(IDD_KT_FILE_PANE);
    ASSERT_TRUE(pane.valid);
    EXPECT_EQ(pane.style & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE);
    ExpectAt(pane.Item(IDC_KT_FILE_VIEW_AREA), {0, 28, 296, 106});
    ExpectAt(pane.Item(IDC_KT_PATH_EDIT), {93, 144, 69, 120});
    const DialogItem* types = pane.Item(IDC_KT_FILE_TYPE_COMBO);
    // The template height of a drop-down combo box includes its open list, which is why 77 is far
    // more than one line of text.
    ExpectAt(types, {172, 144, 118, 77});
    // The two low bits hold the combo box kind as a number, and CBS_DROPDOWNLIST is 3. Testing for
    // a nonzero result would accept the other kinds as well.
    EXPECT_EQ(types->style & 0x3u, CBS_DROPDOWNLIST);
    EXPECT_NE(types->style & CBS_OWNERDRAWFIXED, 0u);

    const Dialog browse = ToolkitDialog(IDD_KT_BROWSE_FOR_FOLDER);
    ASSERT_TRUE(browse.valid);
    ExpectAt(browse.Item(IDC_KT_BROWSE_LABEL), {7, 10, 173, 24});
    const DialogItem* tree = browse.Item(IDC_KT_COMMANDS_LIST);
    ExpectAt(tree, {7, 60, 173, 120});
    EXPECT_EQ(tree->windowClass, "SysTreeView32");
    // With this style the tree does not send begin-drag notifications.
    EXPECT_NE(tree->style & TVS_DISABLEDRAGDROP, 0u);
}

TEST(ToolkitResources, NavigatorAndBackstagePagesKeepTheirLayouts)
{
    struct Placed {
        UINT dialog;
        int control;
        Rect at;
        const char* title;
    };
    // An empty title is checked like any other. On the recent page, the list (30 + 108) and the
    // one-unit-wide line beside it (7 + 131) both end at y = 138.
    const Placed placed[] = {
        {IDD_KT_WINDOWS_NAVIGATOR, 17231, {7, 7, 115, 8}, "Active Tool Windows"},
        {IDD_KT_WINDOWS_NAVIGATOR, 16631, {134, 20, 115, 122}, ""},
        {IDD_KT_WINDOWS_NAVIGATOR, 17281, {7, 146, 242, 12}, "<File Path>"},
        {IDD_KT_BACKSTAGE_PRINT, 58116, {7, 7, 56, 49}, "&Print"},
        {IDD_KT_BACKSTAGE_PRINT, 17157, {141, 31, 11, 14}, "Spin1"},
        {IDD_KT_BACKSTAGE_PRINT, 17170, {130, 117, 59, 14}, "Printer Properties"},
        {IDD_KT_BACKSTAGE_PRINT, 17168, {197, 7, 214, 276}, ""},
        {IDD_KT_BACKSTAGE_PRINT, 17172, {290, 291, 23, 8}, "000 %"},
        {IDD_KT_BACKSTAGE_PRINT, 17173, {318, 287, 93, 15}, "Slider1"},
        {IDD_KT_BACKSTAGE_RECENT, 17236, {7, 30, 109, 108}, ""},
        {IDD_KT_BACKSTAGE_RECENT, 17235, {126, 7, 1, 131}, ""},
    };
    for (const Placed& p : placed) {
        SCOPED_TRACE(p.control);
        const Dialog dialog = ToolkitDialog(p.dialog);
        ASSERT_TRUE(dialog.valid);
        ExpectAt(dialog.Item(p.control), p.at);
        EXPECT_EQ(dialog.Item(p.control)->title, p.title);
    }
    const Dialog navigator = ToolkitDialog(IDD_KT_WINDOWS_NAVIGATOR);
    // WS_VISIBLE is in the mask but not in the expected value, so one comparison checks the frame
    // type and that the control is hidden.
    EXPECT_EQ(navigator.Item(16923)->style & (WS_VISIBLE | SS_TYPEMASK), SS_BLACKFRAME) << "a hidden black frame";
    const Dialog recent = ToolkitDialog(IDD_KT_BACKSTAGE_RECENT);
    EXPECT_EQ(recent.Item(17231)->style & WS_VISIBLE, 0u) << "the header is painted by the page";
    // In an owner-drawn list, LBS_HASSTRINGS makes the box keep the item texts itself; without it
    // an item is just a value from the program. LBS_NOINTEGRALHEIGHT keeps the template's height
    // instead of cutting it to whole rows.
    const uint32_t listStyle = LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL;
    EXPECT_EQ(recent.Item(17237)->style & listStyle, listStyle);
    EXPECT_EQ(ToolkitDialog(IDD_KT_BACKSTAGE_PRINT).Item(17171)->style & SS_TYPEMASK, SS_ETCHEDVERT);
}

TEST(ToolkitResources, FileDialogViewMenuAndToolbar)
{
    HINSTANCE module = KTGetResourceModule();
    const std::vector<restest::MenuEntry> menu =
        restest::ReadMenu(restest::Find(module, MAKEINTRESOURCE(IDR_KT_FILE_VIEW_MENU), RT_MENU));
    // Fatal, because the loop below indexes up to menu[4].
    ASSERT_EQ(menu.size(), 5u);
    EXPECT_TRUE(menu[0].popup);
    const std::pair<UINT, const char*> items[] = {
        {59409, "&Large Icons"}, {59408, "&Small Icons"}, {59410, "L&ist"}, {59411, "&Details"}};
    // The reader returns the menu tree as a flat list: the popup at index 0, then its four
    // commands one level deeper, hence i + 1.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(menu[i + 1].depth, 1);
        EXPECT_EQ(menu[i + 1].id, items[i].first);
        EXPECT_EQ(menu[i + 1].text, items[i].second);
    }
    const restest::Toolbar toolbar =
        restest::ReadToolbar(restest::Find(module, MAKEINTRESOURCE(IDR_KT_FILE_TOOLBAR), RT_TOOLBAR));
    // Two commands, matching the two drawings the toolbar's image list is checked for in the SVG
    // test.
    EXPECT_EQ(toolbar.commands, (std::vector<uint32_t>{17389, 17390}));
}

// The hot spot a cursor group's directory entry carries, and its image count.
struct CursorGroup {
    uint32_t images = 0;
    uint32_t hotX = 0, hotY = 0;
};

// Works in two steps: the group directory gives the image count and the id of its first image, and
// that image's own data gives the hot spot. A group with several images is described by its first.
CursorGroup ReadCursorGroup(UINT id)
{
    CursorGroup group;
    HINSTANCE module = KTGetResourceModule();
    restest::Cursor in(restest::Find(module, MAKEINTRESOURCE(id), RT_GROUP_CURSOR));
    // Each read moves the cursor forward, so unused fields must still be read, in stored order.
    // The header is three words (reserved, type, count), followed by entries of 14 bytes: 4 + 2 +
    // 2 + 4 + 2.
    in.Word();
    // Type 2 is a cursor and type 1 an icon. On a mismatch the group stays all zero, and the
    // caller's check for one image fails.
    if (in.Word() != 2) return group;
    group.images = in.Word();
    in.Dword();  // width, height (doubled)
    in.Word();   // planes
    in.Word();   // bits
    in.Dword();  // size
    // The last field of the entry links the group to its image, which is a separate resource of
    // type RT_CURSOR.
    const uint32_t imageId = in.Word();
    // The image resource starts with the hot spot, then the bitmap.
    restest::Cursor image(restest::Find(module, MAKEINTRESOURCE(imageId), RT_CURSOR));
    group.hotX = image.Word();
    group.hotY = image.Word();
    return group;
}

TEST(ToolkitResources, CursorsCarryTheirHotSpots)
{
    struct Case {
        UINT id;
        uint32_t hotX, hotY;
        const char* why;
    };
    const Case cases[] = {
        {IDC_KT_HAND_CURSOR, 9, 2, "the finger tip"},
        {IDC_KT_TAB_DRAG_CURSOR, 1, 1, "the arrow tip"},
        {IDC_KT_NO_DROP_CURSOR, 1, 1, "the arrow tip"},
        {IDC_KT_DRAG_COPY_CURSOR, 1, 1, "the arrow tip"},
        {IDC_KT_SPLIT_H_CURSOR, 16, 16, "the centre"},
        {IDC_KT_SPLIT_V_CURSOR, 16, 16, "the centre"},
        {IDC_KT_SPLIT_H_FALLBACK, 16, 16, "the centre"},
        {IDC_KT_SPLIT_V_FALLBACK, 16, 16, "the centre"},
        {IDC_KT_ZOOM_CURSOR, 10, 10, "the lens centre"},
        {IDC_KT_GRIP_V_CURSOR, 16, 16, "the centre"},
        {IDC_KT_GRIP_H_CURSOR, 16, 16, "the centre"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const CursorGroup group = ReadCursorGroup(c.id);
        // With exactly one image, the hot spot taken from the first entry speaks for the whole
        // cursor.
        EXPECT_EQ(group.images, 1u) << c.id;
        EXPECT_EQ(group.hotX, c.hotX) << c.id;
        EXPECT_EQ(group.hotY, c.hotY) << c.id;
    }
}

// What the platform's loaders make of the compiled cursors and icons.
struct LoadedImage {
    bool loaded = false;
    bool icon = false;
    uint32_t hotX = 0, hotY = 0;
    int width = 0, height = 0;
};

// Cursors and icons share one handle type on Windows, so this takes either, and the icon flag
// tells them apart. The handle stays the caller's to destroy.
LoadedImage Inspect(HICON handle)
{
    LoadedImage image;
    ICONINFO info{};
    // A null handle or a failed query returns the default, with loaded still false, so callers
    // assert on that before they trust the other fields.
    if (handle == nullptr || !GetIconInfo(handle, &info)) return image;
    image.loaded = true;
    image.icon = info.fIcon != FALSE;
    image.hotX = info.xHotspot;
    image.hotY = info.yHotspot;
    BITMAP colour{};
    // A black-and-white cursor has no colour bitmap; its width and height then stay 0 although it
    // loaded.
    if (info.hbmColor != nullptr && GetObjectA(info.hbmColor, sizeof colour, &colour) != 0) {
        image.width = colour.bmWidth;
        image.height = colour.bmHeight;
    }
    // GetIconInfo creates both bitmaps for the caller, so they are released here, after the size
    // has been read. Without this each call would leak two GDI objects.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return image;
}

TEST(ToolkitResources, CursorsAndIconsLoadAtTheSizesTheToolkitAsks)
{
    HINSTANCE module = KTGetResourceModule();
    // LoadCursorA returns a shared handle that the system owns, so it is not destroyed here.
    const LoadedImage split = Inspect(LoadCursorA(module, MAKEINTRESOURCE(IDC_KT_SPLIT_H_CURSOR)));
    ASSERT_TRUE(split.loaded);
    EXPECT_FALSE(split.icon);
    EXPECT_EQ(split.hotX, 16u);
    EXPECT_EQ(split.hotY, 16u);

    HANDLE tabDrag = LoadImageA(module, MAKEINTRESOURCE(IDC_KT_TAB_DRAG_CURSOR), IMAGE_CURSOR, 32, 32, 0);
    const LoadedImage drag = Inspect(static_cast<HICON>(tabDrag));
    ASSERT_TRUE(drag.loaded);
    EXPECT_EQ(drag.width, 32);
    // Loaded without LR_SHARED, so the handle belongs to the test, unlike the one from
    // LoadCursorA. It is destroyed after Inspect has read it.
    DestroyCursor(static_cast<HCURSOR>(tabDrag));

    for (int size : {16, 32}) {
        SCOPED_TRACE(size);
        HANDLE stock = LoadImageA(module, MAKEINTRESOURCE(IDI_KT_TOOLKIT), IMAGE_ICON, size, size, 0);
        const LoadedImage icon = Inspect(static_cast<HICON>(stock));
        ASSERT_TRUE(icon.loaded);
        EXPECT_TRUE(icon.icon);
        EXPECT_EQ(icon.width, size) << "the group holds an image of this size";
        DestroyIcon(static_cast<HICON>(stock));
    }
    EXPECT_TRUE(Inspect(LoadIconA(module, MAKEINTRESOURCE(IDI_KT_DOCUMENT))).loaded);
}

TEST(ToolkitResources, IconsComeInSmallAndLargeSizes)
{
    // The widths come from the group directory, so they are the sizes stored in the module and not
    // the result of a loader's scaling. Their order counts: 16 before 32.
    for (UINT id : {IDI_KT_DOCUMENT, IDI_KT_TOOLKIT, IDI_KT_TASKS})
        EXPECT_EQ(restest::IconGroupWidths(restest::Find(KTGetResourceModule(), MAKEINTRESOURCE(id), RT_GROUP_ICON)),
                  (std::vector<uint32_t>{16, 32}))
            << id;
}

TEST(ToolkitResources, ImagesHaveTheSizesTheLookExpects)
{
    HINSTANCE module = KTGetResourceModule();
    struct Png {
        UINT id;
        uint32_t width, height;
        const char* why;
    };
    // Strips are one row of equal cells, and the products show how they divide. Six buttons in
    // four states make 24 cells, so at 25 pixels each the small strip is 600 x 25.
    const Png pngs[] = {
        {IDB_KT_SEARCH_ALPHA, 16, 16, "one search image"},
        {IDB_KT_CHECK_ON, 16, 16, "checked box"},
        {IDB_KT_CHECK_OFF, 16, 16, "empty box"},
        {IDB_KT_CAPTION_GLOW, 15, 15, "the 15 x 15 glow"},
        {IDB_KT_RIBBON_GLYPHS, 64, 16, "four 16 x 16 glyphs"},
        {IDB_KT_BADGES, 11 * 12, 12, "badge images 0 to 10, 12 x 12"},
        {IDB_KT_COMMAND_LINK_ARROWS, 6 * 16, 16, "the command link's arrows, then the explorer toolbar's glyphs"},
        {IDB_KT_WIZARD_BACK_SMALL, 24 * 25, 25, "the navigation strip: six buttons in four states"},
        {IDB_KT_WIZARD_BACK_LARGE, 24 * 32, 32, "at 32"},
        {IDB_KT_EXPLORER_NAV_BACK_SMALL, 4 * 76, 29, "the navigation background in four states"},
        {IDB_KT_EXPLORER_NAV_BACK_LARGE, 4 * 87, 36, "large"},
        {IDB_KT_INFO_TIPS_16, 8 * 16, 16, "eight info-tip glyphs at 16"},
        {IDB_KT_INFO_TIPS_20, 8 * 20, 20, "at 20"},
        {IDB_KT_INFO_TIPS_24, 8 * 24, 24, "at 24"},
        {IDB_KT_INFO_TIPS_32, 8 * 32, 32, "at 32"},
        {IDB_KT_EDIT_BROWSE, 64, 15, "four 16 x 15 browse images"},
        {IDB_KT_EDIT_BROWSE_TINT, 64, 15, "the same, to re-tint"},
        {IDB_KT_EDIT_CLEAR, 12, 12, "the clear glyph"},
    };
    for (const Png& png : pngs) {
        SCOPED_TRACE(png.why);
        // "PNG" is a resource type given by name, not one of the system's numbered types, so the
        // string has to match the one used in the resource script.
        EXPECT_EQ(restest::PngSize(restest::Find(module, MAKEINTRESOURCE(png.id), "PNG")),
                  std::make_pair(png.width, png.height));
    }

    HBITMAP search = LoadBitmapA(module, MAKEINTRESOURCE(IDB_KT_SEARCH));
    const restest::Pixels pixels = restest::BitmapPixels(search);
    // Both sizes are fatal checks because the loops below read the pixels up to (15, 15).
    ASSERT_EQ(pixels.width, 16);
    ASSERT_EQ(pixels.height, 16);
    bool drawnInTheRecolouredColour = false;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) drawnInTheRecolouredColour |= pixels.Rgb(x, y) == 0x59739Du;
    EXPECT_TRUE(drawnInTheRecolouredColour) << "code replaces RGB(89, 115, 157) in this image";
    EXPECT_EQ(pixels.Rgb(15, 0), 0xC0C0C0u) << "the corner shows the key colour";
    DeleteObject(search);
}

TEST(ToolkitResources, LowColourBitmapsLoadByIdAndByName)
{
    HINSTANCE module = KTGetResourceModule();
    struct Case {
        UINT id;
        const char* name;
        int width, height;
    };
    // The names are the same ids in decimal. The clear glyph is 9 x 9 here but 12 x 12 as a PNG,
    // so the two tables cannot share sizes.
    const Case cases[] = {
        {IDB_KT_INFO_TIPS_BITMAP, "#17317", 8 * 16, 16},
        {IDB_KT_EDIT_BROWSE_BITMAP, "#17032", 64, 15},
        {IDB_KT_EDIT_CLEAR_BITMAP, "#17138", 9, 9},
        {IDB_KT_PICK_COLOR, "#17046", 16, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // LR_CREATEDIBSECTION keeps the stored pixel format; without it the bitmap would be
        // converted for the display and the colour depth check below would measure the screen.
        // Zero for both sizes asks for the actual size.
        HANDLE byId = LoadImageA(module, MAKEINTRESOURCE(c.id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
        HANDLE byName = LoadImageA(module, c.name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
        DIBSECTION section{};
        // GetObjectA fills a whole DIBSECTION just for a DIB section and returns a smaller size
        // for an ordinary bitmap, so this also proves how the image was loaded.
        ASSERT_EQ(GetObjectA(byId, sizeof section, &section), static_cast<int>(sizeof section));
        EXPECT_EQ(section.dsBm.bmWidth, c.width);
        EXPECT_EQ(section.dsBm.bmHeight, c.height);
        EXPECT_LE(section.dsBm.bmBitsPixel, 8) << "keyed strips are stored with a colour table";
        const restest::Pixels a = restest::BitmapPixels(static_cast<HBITMAP>(byId));
        const restest::Pixels b = restest::BitmapPixels(static_cast<HBITMAP>(byName));
        // Each load creates a new bitmap, so the pixels are compared, not the handles.
        EXPECT_EQ(a.argb, b.argb);
        DeleteObject(byId);
        DeleteObject(byName);
    }
    HBITMAP clear = LoadBitmapA(module, MAKEINTRESOURCE(IDB_KT_EDIT_CLEAR_BITMAP));
    const restest::Pixels pixels = restest::BitmapPixels(clear);
    ASSERT_EQ(pixels.width, 9);
    // Rows and columns run from 0 to 8, which makes (4, 4) the middle.
    EXPECT_EQ(pixels.Rgb(4, 4), 0x526F99u) << "the cross meets in the middle, in the colour code re-tints";
    EXPECT_EQ(pixels.Rgb(4, 0), 0xFF00FFu) << "magenta around it";
    DeleteObject(clear);
}

TEST(ToolkitResources, SvgImageListsHoldOneNestedDrawingPerImage)
{
    const auto count = [](UINT id) {
        const restest::ResourceBytes svg = restest::Find(KTGetResourceModule(), MAKEINTRESOURCE(id), "SVG");
        // The length is passed explicitly because resource data need not end in a null character.
        const std::string text(reinterpret_cast<const char*>(svg.data), svg.size);
        size_t nested = 0;
        // Counts opening tags whose first attribute is x. A nested drawing must keep x first to be
        // counted, and an outer svg element that starts with another attribute is left out.
        for (size_t at = text.find("<svg x="); at != std::string::npos; at = text.find("<svg x=", at + 1)) ++nested;
        return nested;
    };
    // The position of a drawing in the strip is its image index, so adding or removing one changes
    // the count here and can shift the images after it.
    EXPECT_EQ(count(IDB_KT_STANDARD_ICONS), 8u) << "info, error, shield, OK, warning, info, about, lamp";
    EXPECT_EQ(count(IDB_KT_FILE_TOOLBAR_IMAGES), 2u) << "new folder, change view";
    EXPECT_EQ(count(IDB_KT_FILE_VIEW_STYLES), 4u) << "one per list view mode";
}

}  // namespace
