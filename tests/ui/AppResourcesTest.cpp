// The application's resource module: it answers for the executable (a null
// module handle), and holds the keyboard shortcuts, pane menus and toolbars,
// tooltip strings and dialog templates the windows load by number.
#include <gtest/gtest.h>

#include <windows.h>

#include "res/app/resource.h"
#include "tests/platform/res/ResourceReader.h"

// Compares the resources linked into the executable with literal numbers, texts and sizes, so that
// a changed id or a dropped item fails a test. A lookup goes through AppResource, which finds the
// raw bytes by number and type, and a restest reader then decodes them into a structure the test
// compares. Some tests go through the Win32 loaders instead, to show that the platform accepts the
// same data. Menus, toolbars and shortcuts are compared entry by entry and in order, while dialogs
// are checked for a caption, chosen controls and chosen styles. The tests share no state and can
// run in any order.
HINSTANCE MarlevoResources_app();

namespace {

using restest::Dialog;

// The type is either an integer packed into a pointer, as RT_DIALOG or MAKEINTRESOURCE(240) are,
// or a real string such as "PNG". The null module stands for the executable.
restest::ResourceBytes AppResource(UINT id, LPCSTR type)
{
    return restest::Find(nullptr, MAKEINTRESOURCE(id), type);
}

Dialog AppDialog(UINT id) { return restest::ReadDialog(AppResource(id, RT_DIALOG)); }

TEST(AppResources, TheExecutablesModuleAnswersForNullHandles)
{
    HINSTANCE module = MarlevoResources_app();
    ASSERT_NE(module, nullptr);
    // FindResourceA reads a name of "#" and decimal digits as an integer id, so "#214" asks for
    // dialog 214. Equal handles below therefore show two things: the module is the executable's,
    // and IDD_LOGIN is still 214.
    HRSRC login = FindResourceA(module, "#214", RT_DIALOG);
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(FindResourceA(nullptr, MAKEINTRESOURCE(IDD_LOGIN), RT_DIALOG), login);
    EXPECT_EQ(FindResourceA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(IDD_LOGIN), RT_DIALOG), login);
    // Ids are separate for each resource type: IDR_MAINFRAME names this string and also the
    // shortcut table and the icon tested further down.
    EXPECT_EQ(restest::LoadText(nullptr, IDR_MAINFRAME), "Marlevo");
}

TEST(AppResources, KeyboardShortcutsOfTheMainFrame)
{
    // Bits of an accelerator entry's flags. Ctrl+Shift+B, for example, is 0x01 | 0x08 | 0x04 =
    // 0x0D.
    constexpr uint32_t kVirtKey = 0x01, kShift = 0x04, kControl = 0x08, kNoInvert = 0x02;
    const std::vector<restest::Accelerator> table = restest::ReadAccelerators(AppResource(IDR_MAINFRAME, RT_ACCELERATOR));
    struct Shortcut {
        uint32_t flags, key, command;
        const char* why;
    };
    // Order matters, since entry i of the table is compared with row i. Because kVirtKey is set,
    // 'P' and 'B' are virtual-key codes rather than characters, so Caps Lock makes no difference.
    const Shortcut expected[] = {
        {kVirtKey, VK_F1, 32877, "F1 opens the manual"},
        {kVirtKey, VK_F3, 32856, "F3 starts processing"},
        {kVirtKey, VK_F4, 32857, "F4 stops processing"},
        {kVirtKey | kControl, 'P', 32871, "Ctrl+P: preferences"},
        {kVirtKey | kControl | kShift, 'B', 32918, "Ctrl+Shift+B: input buffers"},
    };
    // Must be fatal: the loop runs over the table's size but also indexes expected, so a longer
    // table would read past its end.
    ASSERT_EQ(table.size(), std::size(expected));
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(expected[i].why);
        // The no-invert bit is masked out because it does not change which keys match: a stored
        // 0x03 passes as 0x01.
        EXPECT_EQ(table[i].flags & ~kNoInvert, expected[i].flags);
        EXPECT_EQ(table[i].key, expected[i].key);
        EXPECT_EQ(table[i].command, expected[i].command);
    }
}

TEST(AppResources, PaneToolbarsListTheirCommandsInOrder)
{
    struct Case {
        UINT id;
        std::vector<uint32_t> commands;
    };
    // A 0 is a separator and uses no image. The inputs toolbar has eight entries but six buttons,
    // which agrees with the six images of 16 pixels expected of IDB_PANE_TOOLBARS further down.
    const Case cases[] = {
        {IDR_LOG_TOOLBAR, {32890, 32889, 116}},
        {IDR_INPUTS_TOOLBAR, {32860, 32861, 0, 32911, 32912, 0, 32978, 32979}},
        {IDR_OUTPUTS_TOOLBAR, {32958, 32959, 0, 32960, 32961, 0, 32974, 32975}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const restest::Toolbar toolbar = restest::ReadToolbar(AppResource(c.id, RT_TOOLBAR));
        EXPECT_EQ(toolbar.width, 16);
        EXPECT_EQ(toolbar.height, 16);
        EXPECT_EQ(toolbar.commands, c.commands);
    }
}

TEST(AppResources, ToolbarCommandsCarryPromptAndTooltip)
{
    // MFC splits such a string at the newline: the first part is the status bar prompt, the second
    // the tooltip. For 32911 these are "Move Input Up" and "Input Up". The string's id must equal
    // the command's id, or the button has no text.
    const std::pair<UINT, const char*> strings[] = {
        {32860, "Add Input\nAdd Input"},       {32861, "Delete Input\nDelete Input"},
        {32911, "Move Input Up\nInput Up"},    {32912, "Move Input Down\nInput Down"},
        {32978, "Expand List\nExpand List"},   {32979, "Collapse List\nCollapse List"},
        {32958, "Add Output\nAdd Output"},     {32959, "Delete Output\nDelete Output"},
        {32960, "Move Output Up\nMove Output Up"}, {32961, "Move Output Down\nMove Output Down"},
        {32974, "Expand List\nExpand List"},   {32975, "Collapse List\nCollapse List"},
    };
    for (const auto& [id, text] : strings) EXPECT_EQ(restest::LoadText(nullptr, id), text) << id;
}

TEST(AppResources, OutputsMenuNestsTheProcessorsInTheirOrder)
{
    // The reader flattens the menu, each popup coming before its items, with a depth to tell the
    // levels apart. Entry 0 is the outer popup, its items have depth 1 and those of the nested
    // popup depth 2.
    const std::vector<restest::MenuEntry> menu = restest::ReadMenu(AppResource(IDR_OUTPUTS_MENU, RT_MENU));
    ASSERT_FALSE(menu.empty());
    EXPECT_TRUE(menu[0].popup) << "the pane shows the first popup";
    std::vector<uint32_t> topLevel;
    std::vector<uint32_t> processors;
    for (size_t i = 1; i < menu.size(); ++i) {
        // A popup has no command id, so 1 marks its place; 0 is a separator. The 1 in the expected
        // list is at index 8, the position the next test passes to GetSubMenu.
        if (menu[i].depth == 1) topLevel.push_back(menu[i].popup ? 1 : menu[i].id);
        if (menu[i].depth == 2) processors.push_back(menu[i].id);
    }
    EXPECT_EQ(topLevel, (std::vector<uint32_t>{32962, 0, 32958, 32959, 0, 32960, 32961, 0, 1, 32964, 0, 32973}));
    EXPECT_EQ(processors, (std::vector<uint32_t>{32967, 32965, 32966, 32968, 32969, 32970, 32971, 32972, 32982}));
}

TEST(AppResources, MenusAndShortcutsLoadThroughThePlatform)
{
    HMENU bar = LoadMenuA(nullptr, MAKEINTRESOURCE(IDR_OUTPUTS_MENU));
    ASSERT_NE(bar, nullptr);
    // The loaded menu is a bar whose first item is the popup. Positions and counts include
    // separators, hence 12 items here, four of them separators.
    HMENU popup = GetSubMenu(bar, 0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(GetMenuItemCount(popup), 12);
    EXPECT_EQ(GetMenuItemID(popup, 0), 32962u);
    HMENU processors = GetSubMenu(popup, 8);
    ASSERT_NE(processors, nullptr);
    EXPECT_EQ(GetMenuItemCount(processors), 9);
    char text[64] = {};
    // Looked up by command id, so the item's position does not matter here. The buffer starts
    // zeroed, so a lookup that finds nothing leaves an empty string and the comparison fails.
    GetMenuStringA(processors, 32966, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "Random Access Indicator Patcher");
    // Destroying the bar also destroys the popups inside it, so popup and processors need no call
    // of their own and must not be used afterwards.
    DestroyMenu(bar);

    HACCEL shortcuts = LoadAcceleratorsA(nullptr, MAKEINTRESOURCE(IDR_MAINFRAME));
    ASSERT_NE(shortcuts, nullptr);
    // With a null destination the function copies nothing and returns the number of entries.
    EXPECT_EQ(CopyAcceleratorTableA(shortcuts, nullptr, 0), 5);
    DestroyAcceleratorTable(shortcuts);

    EXPECT_NE(LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(IDR_MAINFRAME)), nullptr);
    EXPECT_NE(LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(IDC_COLOR_PICKER_CURSOR)), nullptr)
        << "the application's own cursor (a null module names the system cursors)";
}

TEST(AppResources, SmallMenusHoldTheirItems)
{
    struct Case {
        UINT id;
        std::vector<std::pair<uint32_t, std::string>> items;  // 0: separator
    };
    // An ampersand marks the letter after it as the item's access key, so moving one is a change
    // this test catches. The bytes C2 AE are the registered sign in UTF-8, the encoding the
    // reader's text is compared in.
    const Case cases[] = {
        {IDR_LOG_MENU, {{32850, "Copy to Clipboard"}, {32908, "Extended Log Bar"}, {0, ""}, {32852, "Clear Window"}}},
        {IDR_STYLE_MENU,
         {{32831, "&Blue Theme"},
          {32832, "B&lack Theme"},
          {32833, "&Silver Theme"},
          {32834, "&Aqua Theme"},
          {0, ""},
          {32836, "Visual Studio 20&10"},
          {32837, "Visual Studio 2012 &Light"},
          {32838, "Visual Studio 2012 &Dark"},
          {32839, "Visual Studio 2012 &Blue"},
          {32840, "Office &2010 &Blue"},
          {32841, "Office &2010 &Silver"},
          {32842, "Office &2010 B&lack"}}},
        {IDR_HELP_MENU,
         {{32877, "&Manual (F1)"}, {0, ""}, {32951, "Dolby\xC2\xAE Trademarks"}, {0, ""}, {32879, "&About"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const std::vector<restest::MenuEntry> menu = restest::ReadMenu(AppResource(c.id, RT_MENU));
        // The extra entry is the enclosing popup, which comes first: the log menu's four items
        // give five entries. That is why the loop compares entry i + 1 with item i, and why a
        // wrong size must end the test before it.
        ASSERT_EQ(menu.size(), c.items.size() + 1);
        for (size_t i = 0; i < c.items.size(); ++i) {
            EXPECT_EQ(menu[i + 1].id, c.items[i].first);
            EXPECT_EQ(menu[i + 1].text, c.items[i].second);
            // Ties the two together in both directions: a separator must have id 0, and an entry
            // with id 0 must be a separator.
            EXPECT_EQ(menu[i + 1].separator, c.items[i].first == 0);
        }
    }
}

// The controls are those that must exist, in no particular order; further controls in the template
// do not fail the test.
struct DialogCase {
    UINT id;
    const char* caption;
    std::vector<int> controls;
};

TEST(AppResources, DialogsHaveTheirCaptionsAndControls)
{
    // Control ids are unique only within a dialog: 1061 appears in several rows and names a
    // different control in each. The recorder's row counts on the five ids after IDC_REC_MONDAY
    // being controls of that dialog too.
    const DialogCase cases[] = {
        {IDD_LOGIN, "Login", {1061, IDOK, IDCANCEL}},
        {IDD_INPUT_SETTINGS, "Configure Input", {1074, 1042, 1052, 1043, 1044, IDOK, IDCANCEL}},
        {IDD_INPUT_BUFFERS, "Input Buffers:", {1197, IDOK}},
        {IDD_OUTPUT_SETTINGS, "Configure Output", {1074, 1238, 1239, 1240, 1241, IDOK, IDCANCEL}},
        {IDD_ALC_SETTINGS, "Audio Level Controller", {1049, 1227, 1061, 1245, 1249, 1247, 1248, 1246, IDOK}},
        {IDD_ALC_SELECT_SERVICES, "Select Audio Services", {1115, IDOK, IDCANCEL}},
        {IDD_TRADEMARKS, "Trademarks", {IDOK}},
        {IDD_SETTINGS_APPLICATION,
         "Application",
         {1071, 1069, 1145, 1146, 1148, 1074, 1076, 1061, 1062, 1080, 1047, 1077, 1082, 1123, 1052, 1126, 1023, 1225,
          1229, 1230, 1227}},
        {IDD_SETTINGS_BACKUP, "Backup Management", {1074, 1061}},
        {IDD_SUBTITLE_SETTINGS,
         "Subtitle Transcoder",
         {1246, 1247, 1248, 1197, 1249, 1250, 1251, 1252, 1253, 1254, 1103, 1104, 1105, 1106, 1123, 1067, 1068, 1072,
          1073, 1126, 1227, 1061, 1069, 1052, 1071, 1225, 1083, 1081, 1082, 1075, 1076, 1078, 1079, 1062, 1063, 1064,
          1065, 1066, 1074, 1077, 1070, 1080, 1224, IDOK, IDCANCEL}},
        {IDD_RECORDER_SETTINGS,
         "Recorder",
         {IDC_REC_NAME, IDC_REC_BUFFER, IDC_REC_PID_FILTER, IDC_REC_LIST, IDC_REC_ENABLED, IDC_REC_ITEM_NAME,
          IDC_REC_SINGLE, IDC_REC_DAY_OF_WEEK, IDC_REC_DAILY, IDC_REC_ALWAYS, IDC_REC_DATE, IDC_REC_TIME,
          IDC_REC_MONDAY, IDC_REC_MONDAY + 1, IDC_REC_MONDAY + 2, IDC_REC_MONDAY + 3, IDC_REC_MONDAY + 4,
          IDC_REC_MONDAY + 5, IDC_REC_SUNDAY, IDC_REC_BY_DURATION, IDC_REC_DURATION, IDC_REC_BY_SIZE,
          IDC_REC_FILE_SIZE, IDC_REC_SINGLE_FILE, IDC_REC_MULTIPLE_FILES, IDC_REC_TOTAL_FILES, IDC_REC_AUTO_ERASE,
          IDC_REC_OUTPUT_PATH, IDC_REC_BROWSE, IDC_REC_ADD, IDC_REC_UPDATE, IDC_REC_DELETE, IDC_REC_CLEAR, IDOK}},
        {IDD_RECORDER_PID_FILTER, "PID Filter", {IDC_PID_DROP_NULL, IDC_PID_POSITIVE, IDC_PID_FILTER_TEXT, IDOK, IDCANCEL}},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.caption);
        const Dialog dialog = AppDialog(c.id);
        ASSERT_TRUE(dialog.valid);
        EXPECT_EQ(dialog.caption, c.caption);
        for (int control : c.controls) EXPECT_NE(dialog.Item(control), nullptr) << control;
    }
}

TEST(AppResources, DialogTextsAndKinds)
{
    const Dialog login = AppDialog(IDD_LOGIN);
    EXPECT_TRUE(login.HasTitle("Enter Password:"));
    EXPECT_TRUE(login.HasTitle("(False attempts will be logged!)"));
    EXPECT_TRUE(login.HasTitle("#213")) << "the picture names its bitmap by id";

    const Dialog input = AppDialog(IDD_INPUT_SETTINGS);
    EXPECT_NE(input.Item(1052)->style & ES_NUMBER, 0u) << "the ID takes digits only";
    // The low two bits hold the combo box kind as a number, not as separate flags: 2 is a
    // drop-down and 3 a drop-down list, so testing one bit could not tell them apart. CBS_SORT
    // joins the mask so that a sorted list, 0x103, differs from the expected 0x003.
    EXPECT_EQ(input.Item(1043)->style & (0x3u | CBS_SORT), CBS_DROPDOWNLIST) << "a drop-down list, not sorted";
    EXPECT_EQ(input.Item(1074)->title, "Enabled");

    const Dialog alc = AppDialog(IDD_ALC_SETTINGS);
    EXPECT_EQ(alc.Item(1049)->windowClass, "SysListView32");
    EXPECT_NE(alc.Item(1227)->style & ES_NUMBER, 0u);
    EXPECT_EQ(alc.Item(1061)->style & ES_NUMBER, 0u) << "adjustments may be negative";
    EXPECT_EQ(alc.Item(1249)->title, "Add Service(s)");

    const Dialog trademarks = AppDialog(IDD_TRADEMARKS);
    EXPECT_TRUE(trademarks.HasTitle("#250"));
    EXPECT_TRUE(trademarks.HasTitle("#251"));
    EXPECT_TRUE(trademarks.HasTitle("Dolby and the double-D symbol are registered trademarks of Dolby Laboratories."));

    const Dialog subtitles = AppDialog(IDD_SUBTITLE_SETTINGS);
    EXPECT_EQ(subtitles.Item(1224)->style & WS_VISIBLE, 0u) << "the display definition segment box is hidden";
    EXPECT_NE(subtitles.Item(1251)->style & CBS_SORT, 0u) << "the font list is sorted";
    EXPECT_NE(subtitles.Item(1126)->style & ES_MULTILINE, 0u) << "extra PMT bytes take several lines";
    // Button kinds are also numbers that share bits, so the kind is masked out and compared whole.
    EXPECT_EQ(subtitles.Item(1250)->style & BS_TYPEMASK, BS_OWNERDRAW) << "the colour button draws itself";

    const Dialog backup = AppDialog(IDD_SETTINGS_BACKUP);
    EXPECT_EQ(backup.Item(1074)->title, "Use PING system for backup failover");
    EXPECT_TRUE(backup.HasTitle("Separate by a semicolon, For Example: 127.0.0.1;192.168.0.1)"));
}

TEST(AppResources, TelevisionStandardsComeWithTheApplicationPage)
{
    // This block has the same id as the application page's dialog template but another type, 240.
    // It holds the entries to put into the page's list.
    const restest::ResourceBytes init = AppResource(IDD_SETTINGS_APPLICATION, MAKEINTRESOURCE(240));
    ASSERT_NE(init.data, nullptr);
    restest::Cursor in(init);
    std::vector<std::string> items;
    // Each record is a control id, a message word, a 32-bit length and that many bytes, with no
    // padding before the next. "PAL" takes 2 + 2 + 4 + 4 = 12 bytes. A zero id ends the list, and
    // the overrun test stops the loop when the data runs out first.
    for (uint32_t control = in.Word(); control != 0 && !in.overrun; control = in.Word()) {
        EXPECT_EQ(control, static_cast<uint32_t>(IDC_TELEVISION_STANDARD));
        EXPECT_EQ(in.Word(), 0x403u) << "add-string record";
        const uint32_t length = in.Dword();
        std::string text;
        for (uint32_t i = 0; i < length; ++i) text.push_back(static_cast<char>(in.Byte()));
        items.push_back(text);
    }
    // Tells a list ended by its zero word from one that was cut short.
    EXPECT_FALSE(in.overrun);
    // The stored lengths count the terminating zero, so the expected strings are built with
    // explicit lengths 4 and 5; from the literal alone they would be one character shorter and not
    // match.
    EXPECT_EQ(items, (std::vector<std::string>{std::string("PAL", 4), std::string("NTSC", 5)}));
}

TEST(AppResources, ImageStripsHoldTheImagesTheWindowsIndex)
{
    struct Strip {
        UINT id;
        int width, height;
        const char* why;
    };
    // Widths are written as image count times image width, since windows pick an image by its
    // index: 9 * 16 = 144 pixels gives indexes 0 to 8. Adding an image to a strip means raising
    // its count here.
    const Strip strips[] = {
        {IDB_PANE_ICONS, 3 * 16, 16, "inputs, outputs, log"},
        {IDB_RIBBON_PANEL_IMAGES, 3 * 16, 16, "panel images 0 to 2"},
        {IDB_RIBBON_MAIN_SMALL, 9 * 16, 16, "exit is image 8"},
        {IDB_RIBBON_MAIN_LARGE, 9 * 32, 32, "exit is image 8"},
        {IDB_RIBBON_HOME_SMALL, 13 * 16, 16, "login is image 12"},
        {IDB_RIBBON_HOME_LARGE, 13 * 32, 32, "login is image 12"},
        {IDB_RIBBON_APP_BUTTON, 45, 45, "the application button"},
        {IDB_LOG_ROW_ICONS, 3 * 16, 16, "message, active error, cleared error"},
        {IDB_TREE_IMAGES, 32 * 16, 16, "tree images up to 31, the monitored output"},
        {IDB_TREE_STATE_IMAGES, 10 * 16, 16, "state images up to 9"},
        {IDB_LOG_TOOLBAR, 4 * 16, 16, "the log toolbar's \"All\" is image 3"},
        {IDB_PANE_TOOLBARS, 6 * 16, 16, "one image per button"},
        {IDB_LOGIN, 32, 32, "the login picture"},
        {IDB_PIN_RED, 16, 16, "PID filter button, no filter"},
        {IDB_PIN_GREEN, 16, 16, "PID filter button, a filter"},
    };
    for (const Strip& strip : strips) {
        SCOPED_TRACE(strip.why);
        HBITMAP bitmap = LoadBitmapA(nullptr, MAKEINTRESOURCE(strip.id));
        const restest::Pixels pixels = restest::BitmapPixels(bitmap);
        EXPECT_EQ(pixels.width, strip.width);
        EXPECT_EQ(pixels.height, strip.height);
        // LoadBitmapA makes a new bitmap on each pass, which the caller must delete.
        DeleteObject(bitmap);
    }
}

TEST(AppResources, KeyedStripsShowTheirKeyWhereNothingIsDrawn)
{
    HBITMAP tree = LoadBitmapA(nullptr, MAKEINTRESOURCE(IDB_TREE_IMAGES));
    const restest::Pixels pixels = restest::BitmapPixels(tree);
    // Guards the samples below: the furthest, for image 31, is at x = 31 * 16 + 8 = 504, inside
    // the 512 pixels.
    ASSERT_EQ(pixels.width, 32 * 16);
    // One pixel near the middle stands for the whole image: x = 8 * 16 + 8 = 136, y = 8. Magenta
    // reads the same whichever way red and blue are packed.
    EXPECT_EQ(pixels.Rgb(8 * 16 + 8, 8), 0xFF00FFu) << "image 8 is empty: all magenta";
    EXPECT_NE(pixels.Rgb(5 * 16 + 4, 8), 0xFF00FFu) << "image 5, audio, is drawn";
    for (int image : {13, 16, 19, 30, 31})
        EXPECT_NE(pixels.Rgb(image * 16 + 8, 8), 0xFF00FFu) << "input and output state " << image << " is drawn";
    DeleteObject(tree);
}

TEST(AppResources, PicturesAndIcons)
{
    EXPECT_EQ(restest::PngSize(AppResource(IDB_SPLASH, "PNG")), std::make_pair(612u, 380u));
    EXPECT_EQ(restest::PngSize(AppResource(IDB_PREFERENCES_HEADERS, "PNG")), std::make_pair(7u * 48u, 48u))
        << "seven 48 x 48 page header images";
    const restest::ResourceBytes splash = AppResource(IDB_SPLASH, "PNG");
    // Byte 25 is the PNG colour type: 8 bytes of signature, 8 of chunk length and name, 4 of
    // width, 4 of height and 1 of bit depth come before it. Type 6 is colour with alpha.
    EXPECT_EQ(splash.data[25], 6) << "RGBA: the splash keeps its transparency";
    restest::Cursor picker(AppResource(IDC_COLOR_PICKER_CURSOR, RT_GROUP_CURSOR));
    // Skips the reserved word that opens a group header. The type follows, 2 for cursors and 1 for
    // icons, and then the number of images.
    picker.Word();
    EXPECT_EQ(picker.Word(), 2u) << "a cursor group";
    EXPECT_EQ(picker.Word(), 1u);
    for (UINT id : {IDR_MAINFRAME, IDI_AUDIO_LEVEL_CONTROLLER})
        EXPECT_EQ(restest::IconGroupWidths(AppResource(id, RT_GROUP_ICON)), (std::vector<uint32_t>{16, 32})) << id;
}

}  // namespace
