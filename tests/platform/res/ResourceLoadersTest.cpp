// Menus, accelerators, icons, cursors and mapped bitmaps loaded from the
// module compiled from fixtures/loaders.rc, from files, and the system's own
// icons and cursors; accelerators translated on a window with a menu.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <windows.h>

#include "platform/testkit/MessageSpy.h"
#include "platform/user/Inject.h"
#include "tests/platform/res/fixtures/loaders.h"

// Declared outside the unnamed namespace so that it refers to the function the compiled resource
// module defines. Inside, it would name a separate function local to this file.
HINSTANCE MarlevoResources_testloaders();

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;

namespace {

// Built from the source root, so the tests do not depend on the directory they are started in.
std::string Fixture(const char* name) { return std::string(MARLEVO_SOURCE_DIR) + "/tests/platform/res/fixtures/" + name; }

// The buffer starts zeroed, so an item without text, or a call that fails, gives an empty string.
// Longer texts are cut at 63 bytes.
std::string ItemText(HMENU menu, int position)
{
    char text[64] = {};
    GetMenuStringA(menu, UINT(position), text, sizeof text, MF_BYPOSITION);
    return text;
}

// Looks items up by position, which also reaches separators and popups that have no useful id. The
// zeroed structure makes a failed call look like type 0.
UINT ItemType(HMENU menu, int position)
{
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE;
    GetMenuItemInfoA(menu, UINT(position), TRUE, &info);
    return info.fType;
}

// Walks the loaded menu level by level: the bar, the File popup and the nested popup at position
// 3. Texts, ids and flags have to survive the way from the script through the compiled template to
// the live menu.
TEST(ResourceMenus, StandardTemplateBuildsBarPopupsAndFlags)
{
    HMENU bar = LoadMenuA(MarlevoResources_testloaders(), MAKEINTRESOURCE(IDM_MAIN));
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(GetMenuItemCount(bar), 2);
    EXPECT_EQ(ItemText(bar, 0), "&File");
    HMENU file = GetSubMenu(bar, 0);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(GetMenuItemCount(file), 5);
    // Position 3 is left out because it is a popup, checked separately below.
    const struct {
        int position;
        const char* text;
        UINT id;
        UINT state;
    } kItems[] = {
        {0, "&Open\tCtrl+O", ID_OPEN, 0},
        {1, "&Save", ID_SAVE, 0},
        {2, "", 0, MF_SEPARATOR},
        {4, "E&xit", ID_EXIT, MF_GRAYED},
    };
    for (const auto& item : kItems) {
        SCOPED_TRACE(item.position);
        EXPECT_EQ(ItemText(file, item.position), item.text);
        EXPECT_EQ(GetMenuItemID(file, item.position), item.id);
        // Only these two bits are compared, so other state bits do not disturb the check.
        EXPECT_EQ(GetMenuState(file, UINT(item.position), MF_BYPOSITION) & (MF_SEPARATOR | MF_GRAYED), item.state);
    }
    HMENU recent = GetSubMenu(file, 3);
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(ItemText(file, 3), "&Recent");
    EXPECT_EQ(GetMenuItemID(recent, 0), UINT(ID_DELETE));
    EXPECT_EQ(GetMenuItemID(bar, 1), UINT(ID_ABOUT)) << "a command straight on the bar";
    EXPECT_NE(GetMenuState(bar, ID_ABOUT, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_NE(ItemType(bar, 1) & MFT_RIGHTJUSTIFY, 0u) << "HELP moves the item to the right";
    // 0x80 in a template marks the last item, but in a menu state the same bit means highlighted.
    // If it were carried over, the last item of each level would look selected.
    EXPECT_EQ(GetMenuState(bar, ID_ABOUT, MF_BYCOMMAND) & 0x80u, 0u) << "the end-of-level flag is not a state";
    // Destroys the popups along with the bar, so the handles from GetSubMenu are not destroyed one
    // by one.
    DestroyMenu(bar);
}

// Loads by name instead of number and in a different letter case. The extended format stores type
// and state apart, so both are read back here, along with the default item.
TEST(ResourceMenus, ExtendedTemplateByNameKeepsTypesAndStates)
{
    HMENU bar = LoadMenuA(MarlevoResources_testloaders(), "extended");
    ASSERT_NE(bar, nullptr) << "names ignore case";
    ASSERT_EQ(GetMenuItemCount(bar), 2);
    HMENU view = GetSubMenu(bar, 0);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(ItemText(bar, 0), "&View");
    ASSERT_EQ(GetMenuItemCount(view), 3);
    EXPECT_EQ(GetMenuState(view, ID_TOOLBAR, MF_BYCOMMAND) & MF_CHECKED, UINT(MF_CHECKED));
    EXPECT_NE(ItemType(view, 1) & MFT_SEPARATOR, 0u);
    EXPECT_NE(ItemType(view, 2) & MFT_RADIOCHECK, 0u);
    EXPECT_EQ(GetMenuState(view, ID_RADIO, MF_BYCOMMAND) & MF_GRAYED, UINT(MF_GRAYED));
    // The default item is also greyed, and without this flag a disabled item would be passed over.
    EXPECT_EQ(GetMenuDefaultItem(view, FALSE, 0x0001 /* GMDI_USEDISABLED */), UINT(ID_RADIO));
    EXPECT_EQ(GetMenuItemID(bar, 1), UINT(ID_OPEN));
    EXPECT_EQ(ItemText(bar, 1), "&Open");
    DestroyMenu(bar);
    // The error code is read directly after the failing call, before another call can replace it.
    EXPECT_EQ(LoadMenuA(MarlevoResources_testloaders(), "NoSuchMenu"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));
}

// Templates written by hand, as a program would build them in memory.
struct TemplateWriter {
    // Both kinds of value in a standard menu template, flags or ids and text, are made of 16-bit
    // words, so one vector holds the template without padding.
    std::vector<uint16_t> words;
    void Word(uint16_t w) { words.push_back(w); }
    void Text(const char16_t* text)
    {
        for (; *text != 0; ++text) words.push_back(uint16_t(*text));
        words.push_back(0);
    }
};

// Feeds templates straight from memory: a sound one, one with an unknown version, and one nested
// 40 levels deep. The function gets only a pointer and no length, so the loader has to find the
// end from the flags alone.
TEST(ResourceMenus, IndirectTemplatesAndMalformedOnes)
{
    TemplateWriter standard;
    // Version 0 and a header size of 0, so the first item follows at once.
    standard.Word(0);
    standard.Word(0);
    // The only item on the bar is also its last. Being a popup it has no id word, so its text
    // comes next.
    standard.Word(MF_POPUP | 0x80);
    standard.Text(u"&Edit");
    standard.Word(0);
    standard.Word(7);
    standard.Text(u"&Undo");
    // Ends the popup level; the bar's own level was ended by the flag on "&Edit".
    standard.Word(MF_CHECKED | 0x80);
    standard.Word(8);
    standard.Text(u"Cu\u00dft");
    HMENU menu = LoadMenuIndirectA(standard.words.data());
    ASSERT_NE(menu, nullptr);
    HMENU edit = GetSubMenu(menu, 0);
    ASSERT_EQ(GetMenuItemCount(edit), 2);
    EXPECT_EQ(ItemText(edit, 1), "Cu\xC3\x9F" "t") << "UTF-16 text becomes UTF-8";
    EXPECT_EQ(GetMenuState(edit, 8, MF_BYCOMMAND) & MF_CHECKED, UINT(MF_CHECKED));
    DestroyMenu(menu);

    TemplateWriter unknown;
    // Neither 0 for the standard layout nor 1 for the extended one.
    unknown.Word(2);
    unknown.Word(0);
    unknown.Word(0x80);
    EXPECT_EQ(LoadMenuIndirectA(unknown.words.data()), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_DATA));

    // Popups nested past any sensible depth are refused, not followed.
    TemplateWriter deep;
    deep.Word(0);
    deep.Word(0);
    // Each popup is the last of its level and holds the next one. With the leaf below, the
    // template is complete, so its depth is the only reason to refuse it.
    for (int i = 0; i < 40; ++i) {
        deep.Word(MF_POPUP | 0x80);
        deep.Text(u"x");
    }
    deep.Word(0x80);
    deep.Word(1);
    deep.Text(u"leaf");
    EXPECT_EQ(LoadMenuIndirectA(deep.words.data()), nullptr);
}

// Asks for the count with a null buffer first, then fetches that many entries. Tuples are used
// because they can be compared as whole lists, which ACCEL cannot.
std::vector<std::tuple<int, int, int>> Entries(HACCEL table)
{
    const int count = CopyAcceleratorTableA(table, nullptr, 0);
    std::vector<ACCEL> entries(size_t(count > 0 ? count : 0));
    CopyAcceleratorTableA(table, entries.data(), count);
    std::vector<std::tuple<int, int, int>> out;
    for (const ACCEL& a : entries) out.emplace_back(a.fVirt, a.key, a.cmd);
    return out;
}

// The table mixes character entries and virtual keys with different modifiers. The expected flags
// have no 0x80, although the template marks its last entry with it.
TEST(ResourceAccelerators, TablesLoadByIdAndByName)
{
    HACCEL table = LoadAcceleratorsA(MarlevoResources_testloaders(), MAKEINTRESOURCE(IDA_MAIN));
    ASSERT_NE(table, nullptr);
    // The second entry has no flags and is the character Ctrl+S makes: 'S' is 0x53, less 0x40
    // gives 0x13.
    const std::vector<std::tuple<int, int, int>> expected = {
        {FVIRTKEY | FCONTROL, 'O', ID_OPEN},
        {0, 0x13, ID_SAVE},
        {FALT, 'a', ID_ABOUT},
        {FVIRTKEY | FSHIFT | FNOINVERT, VK_DELETE, ID_DELETE},
        {FVIRTKEY | FALT, VK_F4, ID_EXIT},
        {FVIRTKEY | FCONTROL | FSHIFT, 'N', ID_NOWHERE},
        {FVIRTKEY | FCONTROL, VK_F10, SC_CLOSE},
    };
    EXPECT_EQ(Entries(table), expected);
    // Room for two of the seven entries; the return value is the number copied, not the size of
    // the table.
    ACCEL two[2] = {};
    EXPECT_EQ(CopyAcceleratorTableA(table, two, 2), 2) << "copies no more than asked";
    EXPECT_EQ(two[1].cmd, ID_SAVE);
    EXPECT_TRUE(DestroyAcceleratorTable(table));
    EXPECT_EQ(CopyAcceleratorTableA(table, nullptr, 0), 0) << "a destroyed table is gone";
    // Destroying the same handle again must report failure.
    EXPECT_FALSE(DestroyAcceleratorTable(table));

    HACCEL keys = LoadAcceleratorsA(MarlevoResources_testloaders(), "KEYS");
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(Entries(keys), (std::vector<std::tuple<int, int, int>>{{FVIRTKEY, VK_F1, ID_ABOUT}}));
    DestroyAcceleratorTable(keys);
}

// One bad entry spoils the whole table: with a count of 2 the call is refused, and with a count of
// 1 the same array is accepted because the bad second entry is not looked at.
TEST(ResourceAccelerators, CreatedTablesCheckTheirEntries)
{
    ACCEL entries[] = {{FVIRTKEY, VK_F1, 1}, {FVIRTKEY | 0x80, VK_F12, 2}};
    EXPECT_EQ(CreateAcceleratorTableA(entries, 2), nullptr) << "flags outside the documented ones";
    EXPECT_EQ(CreateAcceleratorTableA(entries, 0), nullptr);
    HACCEL table = CreateAcceleratorTableA(entries, 1);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(Entries(table), (std::vector<std::tuple<int, int, int>>{{FVIRTKEY, VK_F1, 1}}));
    EXPECT_EQ(GetObjectType(table), 0u) << "not a GDI object";
    EXPECT_FALSE(DeleteObject(table));
    DestroyAcceleratorTable(table);
}

// What a framed window with the test menu hears while keys are translated.
class Translation : public ::testing::Test {
protected:
    // The handler is set after the window, menu and table exist. Messages still waiting from that
    // work are pumped and then dropped from the log, so each test starts with an empty one.
    void SetUp() override
    {
        frame = spy.Create("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 150);
        bar = LoadMenuA(MarlevoResources_testloaders(), MAKEINTRESOURCE(IDM_MAIN));
        // From here the window owns the menu, and destroying the window destroys it too. That is
        // why TearDown does not mention the bar.
        SetMenu(frame, bar);
        table = LoadAcceleratorsA(MarlevoResources_testloaders(), MAKEINTRESOURCE(IDA_MAIN));
        SetForegroundWindow(frame);
        SetFocus(frame);
        // Returning true ends the handling with the given result; returning false lets the message
        // go on to its normal treatment after it has been logged.
        spy.SetHandler([this](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
            if (message == WM_INITMENU) heard.push_back("init " + Menu(HMENU(wParam)));
            // The high word of lParam is set when the popup is the window's system menu.
            if (message == WM_INITMENUPOPUP)
                heard.push_back("popup " + Menu(HMENU(wParam)) + (HIWORD(lParam) ? " system" : ""));
            if (message == WM_COMMAND) heard.push_back("command " + Ids(wParam));
            // SC_CLOSE would otherwise go on to close the frame, and the checks that follow in the
            // same test would have no window.
            if (message == WM_SYSCOMMAND) {
                heard.push_back("syscommand " + Ids(wParam));
                result = 0;
                return true;  // keep the frame open
            }
            // Keys pressed together with Alt arrive as WM_SYSKEYDOWN, so both messages are logged
            // in the same form.
            if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) heard.push_back("key " + std::to_string(wParam));
            return false;
        });
        Pump();
        heard.clear();
    }
    // Runs while the desktop and the spy, both members, still exist.
    void TearDown() override
    {
        DestroyAcceleratorTable(table);
        DestroyWindow(frame);
    }
    // Turns handles into fixed names, so that expected logs can be written as text. The popups are
    // found by position: File is 0 on the bar and Recent is 3 within it.
    std::string Menu(HMENU menu) const
    {
        if (menu == bar) return "bar";
        if (menu == GetSubMenu(bar, 0)) return "file";
        if (menu == GetSubMenu(GetSubMenu(bar, 0), 3)) return "recent";
        // FALSE asks for the current system menu; TRUE would reset it instead.
        if (menu == GetSystemMenu(frame, FALSE)) return "system";
        return "other";
    }
    // Gives "id/source". For a command from an accelerator the high word is 1, so ID 5 would read
    // "5/1".
    static std::string Ids(WPARAM wParam) { return std::to_string(LOWORD(wParam)) + "/" + std::to_string(HIWORD(wParam)); }
    // Works as a program's message loop does, but stops when the queue is empty or after 1000
    // messages, so a message that keeps causing others cannot hang the test.
    void Pump()
    {
        MSG message;
        for (int i = 0; i < 1000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++i) {
            // Comes before TranslateMessage: a key that was taken as an accelerator must neither
            // produce a character nor reach the window.
            if (TranslateAcceleratorA(frame, table, &message)) continue;
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    // Presses the keys in order and lets them go in reverse.
    std::vector<std::string> Chord(std::initializer_list<BYTE> keys)
    {
        // All the input is queued before anything is pumped, so each message has to be translated
        // with the modifier state that belonged to it.
        for (BYTE key : keys) marlevo::user::InjectKey(key, true);
        for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) marlevo::user::InjectKey(*key, false);
        Pump();
        std::vector<std::string> out;
        // Drops the presses of the modifiers and keeps that of the last key. For Ctrl+Shift+O the
        // log has keys 17, 16 and 79, and only "key 79" is returned. Entries that are not keys are
        // all kept, in order.
        for (const std::string& h : heard) {
            if (h.rfind("key ", 0) != 0 || h == "key " + std::to_string(*std::rbegin(keys))) out.push_back(h);
        }
        heard.clear();
        return out;
    }

    // Declared before the spy, so it is built first and destroyed last, and the spy's windows have
    // a desktop for their whole life.
    HeadlessDesktop desktop;
    MessageSpy spy;
    HWND frame = nullptr;
    HMENU bar = nullptr;
    HACCEL table = nullptr;
    std::vector<std::string> heard;
};

// The order in the log is the point here: the menu is announced with WM_INITMENU and
// WM_INITMENUPOPUP first, which gives a program the chance to enable or grey the item before the
// command is decided.
TEST_F(Translation, KeysBecomeCommandsAfterTheMenuIsInitialised)
{
    using Heard = std::vector<std::string>;
    const std::string open = std::to_string(ID_OPEN), del = std::to_string(ID_DELETE);
    EXPECT_EQ(Chord({VK_CONTROL, 'O'}), (Heard{"init bar", "popup file", "command " + open + "/1"}));
    EXPECT_EQ(Chord({VK_SHIFT, VK_DELETE}), (Heard{"init bar", "popup file", "popup recent", "command " + del + "/1"}))
        << "every popup on the way to a nested item";
    // The key press is missing from the log as well: the accelerator uses up the key even though
    // no command follows.
    EXPECT_EQ(Chord({VK_MENU, VK_F4}), (Heard{"init bar", "popup file"})) << "a greyed item gives no command";
    EXPECT_EQ(Chord({VK_CONTROL, VK_SHIFT, 'N'}), (Heard{"command " + std::to_string(ID_NOWHERE) + "/1"}))
        << "a command in no menu is sent without menu messages";
    // This entry's command is in the system menu, so it arrives as WM_SYSCOMMAND, and the bar is
    // not initialised.
    EXPECT_EQ(Chord({VK_CONTROL, VK_F10}), (Heard{"popup system system", "syscommand " + std::to_string(SC_CLOSE) + "/1"}));
    EXPECT_EQ(Chord({'O'}), (Heard{"key " + std::to_string('O')})) << "without Ctrl the key is an ordinary key";
    // The table has Ctrl+O but no Ctrl+Shift+O, so the press reaches the window like any other
    // key.
    EXPECT_EQ(Chord({VK_CONTROL, VK_SHIFT, 'O'}), (Heard{"key " + std::to_string('O')})) << "modifiers must match exactly";
}

// These entries have no virtual key flag, so the key press itself does not match. It is
// dispatched, TranslateMessage queues the character, and the next turn of the loop finds that
// character in the table. This is why the key is logged before the menu messages.
TEST_F(Translation, CharacterEntriesMatchTranslatedCharacters)
{
    using Heard = std::vector<std::string>;
    // The key itself reaches the window; the character it makes is translated.
    EXPECT_EQ(Chord({VK_CONTROL, 'S'}),
              (Heard{"key " + std::to_string('S'), "init bar", "popup file", "command " + std::to_string(ID_SAVE) + "/1"}));
    EXPECT_EQ(Chord({VK_MENU, 'A'}), (Heard{"key " + std::to_string('A'), "init bar", "command " + std::to_string(ID_ABOUT) + "/1"}))
        << "a character entry with Alt; the item sits on the bar itself";
}

// While the window is minimised, a command found in its menu is swallowed, leaving neither a
// command nor a key in the log. A command that is in no menu still arrives.
TEST_F(Translation, MinimisedWindowGetsOnlyCommandsOutsideItsMenu)
{
    using Heard = std::vector<std::string>;
    ShowWindow(frame, SW_MINIMIZE);
    Pump();
    // Gives the minimised frame the focus, so the injected keys are still directed at it.
    SetFocus(frame);
    heard.clear();
    EXPECT_EQ(Chord({VK_CONTROL, 'O'}), Heard{});
    EXPECT_EQ(Chord({VK_CONTROL, VK_SHIFT, 'N'}), (Heard{"command " + std::to_string(ID_NOWHERE) + "/1"}));
}

// Icons and cursors: read back size, hot spot and the colour at the centre.
struct IconFacts {
    // These defaults are also the answer for a handle that cannot be read: size 0 and a hot spot
    // of -1, -1, which no loaded image has.
    int width = 0, height = 0;
    bool isIcon = false;
    POINT hotspot{-1, -1};
    COLORREF centre = 0;
};

// Cursors can be passed as well, since both kinds are read with GetIconInfo; isIcon tells them
// apart. The size is taken from the colour bitmap, so this is meant for images that have one.
IconFacts Facts(HICON icon)
{
    IconFacts facts;
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) return facts;
    BITMAP bm{};
    GetObjectA(info.hbmColor, sizeof bm, &bm);
    facts.width = bm.bmWidth;
    facts.height = bm.bmHeight;
    facts.isIcon = info.fIcon != FALSE;
    facts.hotspot = POINT{LONG(info.xHotspot), LONG(info.yHotspot)};
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = bm.bmWidth;
    // A negative height asks for the top row first, so the index below counts rows from the top.
    bi.bmiHeader.biHeight = -bm.bmHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    std::vector<uint32_t> pixels(size_t(bm.bmWidth) * size_t(bm.bmHeight));
    GetDIBits(nullptr, info.hbmColor, 0, UINT(bm.bmHeight), pixels.data(), &bi, DIB_RGB_COLORS);
    // For a 32 x 32 image this is element 16 * 32 + 16 = 528. The mask removes the top byte, which
    // may hold alpha, so that only the colour is compared.
    if (!pixels.empty()) facts.centre = pixels[size_t(bm.bmHeight / 2) * size_t(bm.bmWidth) + size_t(bm.bmWidth / 2)] & 0xFFFFFF;
    // GetIconInfo made these two bitmaps for this call. Without deleting them, each check would
    // leave two behind.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return facts;
}

// Meant for comparison with IconFacts::centre only. RGB(255, 0, 0) is 0x0000FF, which would equal
// kBlue here.
constexpr COLORREF kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;  // as 0x00RRGGBB pixels

// The images differ in colour by size: 16 is red, 32 green and 48 blue. The size of the result
// shows the scaling, while the colour shows which image it was made from. At 24, green means that
// the 32-pixel image was shrunk and the 16-pixel one was not enlarged.
TEST(ResourceIcons, GroupsGiveTheBestImageForTheSize)
{
    HINSTANCE module = MarlevoResources_testloaders();
    const struct {
        int cx, cy;
        UINT flags;
        int width;
        COLORREF colour;
        const char* why;
    } kCases[] = {
        {16, 16, 0, 16, kRed, "exact size"},
        {32, 32, 0, 32, kGreen, "exact size, the deepest colour of two"},
        {48, 48, 0, 48, kBlue, "exact size"},
        {24, 24, 0, 24, kGreen, "the smallest larger image, scaled down"},
        {64, 64, 0, 64, kBlue, "the largest image, scaled up"},
        {0, 0, 0, 32, kGreen, "no size: chosen for the system size, kept as it is"},
        {0, 0, LR_DEFAULTSIZE, 32, kGreen, "the system size"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.why);
        HICON icon = static_cast<HICON>(LoadImageA(module, MAKEINTRESOURCE(IDI_SIZES), IMAGE_ICON, c.cx, c.cy, c.flags));
        ASSERT_NE(icon, nullptr);
        const IconFacts facts = Facts(icon);
        EXPECT_EQ(facts.width, c.width);
        EXPECT_EQ(facts.height, c.width);
        EXPECT_EQ(facts.centre, c.colour);
        EXPECT_TRUE(facts.isIcon);
        // The icon was loaded without LR_SHARED, so it belongs to this loop.
        DestroyIcon(icon);
    }
}

// Covers three sources of an icon: one sized for a high-DPI desktop, one shared through LoadIcon,
// and one whose image is stored as a PNG.
TEST(ResourceIcons, LoadIconFollowsTheDpiAndIsShared)
{
    {
        // 144 DPI is one and a half times 96, so the system icon size goes from 32 to 48. The
        // block ends this desktop before the shared icon is loaded, which is expected at 32 again.
        HeadlessDesktop desktop(320, 240, 144);
        HICON icon = static_cast<HICON>(
            LoadImageA(MarlevoResources_testloaders(), MAKEINTRESOURCE(IDI_SIZES), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
        const IconFacts facts = Facts(icon);
        EXPECT_EQ(facts.width, 48) << "the system icon size at 144 DPI";
        EXPECT_EQ(facts.centre, kBlue);
        DestroyIcon(icon);
    }
    HICON shared = LoadIconA(MarlevoResources_testloaders(), MAKEINTRESOURCE(IDI_SIZES));
    ASSERT_NE(shared, nullptr);
    // "#18002" is the text form of a numeric id and has to lead to the same resource, and so to
    // the same shared handle.
    EXPECT_EQ(LoadIconA(MarlevoResources_testloaders(), "#18002"), shared) << "one shared image per name";
    EXPECT_TRUE(DestroyIcon(shared));
    // DestroyIcon reported success, yet the shared image must still be readable.
    EXPECT_EQ(Facts(shared).width, 32) << "a shared icon outlives DestroyIcon";

    HICON png = static_cast<HICON>(LoadImageA(MarlevoResources_testloaders(), "app", IMAGE_ICON, 32, 32, 0));
    const IconFacts fromPng = Facts(png);
    EXPECT_EQ(fromPng.width, 32);
    EXPECT_EQ(fromPng.centre, kRed) << "the 32-pixel image of the group is a PNG";
    DestroyIcon(png);
}

// A cursor group can hold a separate hot spot for each image, so the checks load two sizes of the
// same cursor.
TEST(ResourceIcons, CursorsKeepTheirHotSpots)
{
    HINSTANCE module = MarlevoResources_testloaders();
    HCURSOR cursor = LoadCursorA(module, "pointer");
    ASSERT_NE(cursor, nullptr);
    IconFacts facts = Facts(cursor);
    EXPECT_FALSE(facts.isIcon);
    EXPECT_EQ(facts.width, 32);
    EXPECT_EQ(facts.hotspot.x, 6);
    EXPECT_EQ(facts.hotspot.y, 9);
    // The name differs in case from the one above and still has to be found.
    HCURSOR small = static_cast<HCURSOR>(LoadImageA(module, "Pointer", IMAGE_CURSOR, 16, 16, 0));
    facts = Facts(small);
    EXPECT_EQ(facts.centre, kRed);
    // The 16-pixel image has its own hot spot. Halving 6, 9 from the 32-pixel image would give 3
    // for x, not 2.
    EXPECT_EQ(facts.hotspot.x, 2);
    EXPECT_EQ(facts.hotspot.y, 3);
    DestroyCursor(small);
    // The id exists, but as an icon group; the resource type is part of the lookup.
    EXPECT_EQ(LoadCursorA(module, MAKEINTRESOURCE(IDI_SIZES)), nullptr) << "an icon group is no cursor";
}

// Loads from disk instead of the module: sound files first, then a file cut at different lengths,
// and last a path that does not exist.
TEST(ResourceIcons, FilesAndMalformedFiles)
{
    const std::string ico = Fixture("sizes.ico");
    HICON icon = static_cast<HICON>(LoadImageA(nullptr, ico.c_str(), IMAGE_ICON, 48, 48, LR_LOADFROMFILE));
    EXPECT_EQ(Facts(icon).centre, kBlue);
    DestroyIcon(icon);
    HCURSOR cursor = static_cast<HCURSOR>(LoadImageA(nullptr, Fixture("sizes.cur").c_str(), IMAGE_CURSOR, 64, 64, LR_LOADFROMFILE));
    const IconFacts facts = Facts(cursor);
    EXPECT_EQ(facts.width, 64);
    // 12, 18 is what a hot spot of 6, 9 on a 32-pixel image becomes at twice the size.
    EXPECT_EQ(facts.hotspot.x, 12) << "the hot spot scales with the image";
    EXPECT_EQ(facts.hotspot.y, 18);
    DestroyCursor(cursor);

    // Shared images are not destroyed by the caller, so this handle has no DestroyIcon.
    HICON shared = static_cast<HICON>(LoadImageA(nullptr, ico.c_str(), IMAGE_ICON, 16, 16, LR_LOADFROMFILE | LR_SHARED));
    EXPECT_EQ(LoadImageA(nullptr, ico.c_str(), IMAGE_ICON, 48, 48, LR_LOADFROMFILE | LR_SHARED), shared)
        << "a shared image answers whatever size is asked later";

    // The same file cut short at every tenth byte: refused, never read past.
    std::ifstream in(ico, std::ios::binary);
    // The extra parentheses around the first argument keep this from being read as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string cut = ::testing::TempDir() + "cut.ico";
    // The bound is 6 bytes of file header, four directory entries of 16 and a 40-byte bitmap
    // header, 110 in all. The lengths tried are therefore 0, 10 and so on to 100, and none of them
    // can hold even one image behind the directory.
    for (size_t length = 0; length < 6 + 4 * 16 + 40; length += 10) {
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the next line loads the file.
        std::ofstream(cut, std::ios::binary).write(bytes.data(), std::streamsize(length));
        EXPECT_EQ(LoadImageA(nullptr, cut.c_str(), IMAGE_ICON, 32, 32, LR_LOADFROMFILE), nullptr) << length;
    }
    EXPECT_EQ(LoadImageA(nullptr, cut.c_str(), IMAGE_CURSOR, 32, 32, LR_LOADFROMFILE), nullptr) << "an icon file is no cursor";
    EXPECT_EQ(LoadImageA(nullptr, "/no/such/file.ico", IMAGE_ICON, 0, 0, LR_LOADFROMFILE), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

// Does by hand what LoadImage does in one call: find the group, choose an entry for the size, find
// that image by the id returned, and build the icon from its bytes.
TEST(ResourceIcons, DirectoryLookupAndSingleImages)
{
    HINSTANCE module = MarlevoResources_testloaders();
    HRSRC group = FindResourceA(module, MAKEINTRESOURCE(IDI_SIZES), RT_GROUP_ICON);
    auto* directory = static_cast<PBYTE>(LockResource(LoadResource(module, group)));
    const int id16 = LookupIconIdFromDirectoryEx(directory, TRUE, 16, 16, 0);
    // Without a size given, the system icon size decides, so this is the 32-pixel image.
    const int id32 = LookupIconIdFromDirectory(directory, TRUE);
    EXPECT_NE(id16, id32);
    HRSRC image = FindResourceA(module, MAKEINTRESOURCE(id32), RT_ICON);
    ASSERT_NE(image, nullptr);
    auto* bits = static_cast<PBYTE>(LockResource(LoadResource(module, image)));
    const DWORD size = SizeofResource(module, image);
    // Zero for both sizes without LR_DEFAULTSIZE keeps the image's own size.
    HICON icon = CreateIconFromResourceEx(bits, size, TRUE, 0x00030000, 0, 0, 0);
    EXPECT_EQ(Facts(icon).centre, kGreen);
    EXPECT_EQ(Facts(icon).width, 32);
    DestroyIcon(icon);
    EXPECT_EQ(CreateIconFromResourceEx(bits, size, TRUE, 0x00020000, 0, 0, 0), nullptr) << "only the current version";
    // The same bytes with a smaller length: the length passed in has to limit what is read, even
    // though more data lies behind it.
    EXPECT_EQ(CreateIconFromResourceEx(bits, 60, TRUE, 0x00030000, 0, 0, 0), nullptr) << "an image cut short";
}

// Shared icons must be kept apart by size as well as by name. If the name alone were the key, the
// second desktop would be given the 32-pixel icon made for the first.
TEST(ResourceIcons, ASharedSystemIconLoadedAfterADpiChangeComesAtTheNewSize)
{
    HICON at96 = nullptr;
    {
        HeadlessDesktop desktop(320, 240, 96);
        // The handle is kept past the end of the block, to be read again after the change of DPI.
        at96 = LoadIconA(nullptr, IDI_INFORMATION);
        EXPECT_EQ(Facts(at96).width, 32);
    }
    HeadlessDesktop desktop(320, 240, 144);
    HICON at144 = LoadIconA(nullptr, IDI_INFORMATION);
    EXPECT_EQ(Facts(at144).width, 48) << "not the 32-pixel icon an earlier caller loaded";
    EXPECT_EQ(LoadIconA(nullptr, IDI_INFORMATION), at144) << "still one shared icon per size";
    EXPECT_EQ(Facts(at96).width, 32) << "the earlier handle stays valid";
}

// Goes through the standard cursors and icons, checking that repeated loads of a cursor give the
// same handle and that no two cursors have the same mask.
TEST(ResourceIcons, SystemImagesAreDrawnAndShared)
{
    const LPCSTR kCursors[] = {IDC_ARROW, IDC_IBEAM,  IDC_WAIT, IDC_CROSS, IDC_UPARROW,     IDC_SIZENWSE, IDC_SIZENESW,
                               IDC_SIZEWE, IDC_SIZENS, IDC_SIZEALL, IDC_NO, IDC_HAND, IDC_APPSTARTING, IDC_HELP};
    // Holds the mask pixels of each cursor seen so far. Inserting a mask that is already there
    // reports false, which exposes two ids drawn alike.
    std::set<std::vector<uint32_t>> looks;
    for (LPCSTR id : kCursors) {
        SCOPED_TRACE(LOWORD(reinterpret_cast<ULONG_PTR>(id)));
        HCURSOR cursor = LoadCursorA(nullptr, id);
        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(LoadCursorA(nullptr, id), cursor);
        const IconFacts facts = Facts(cursor);
        EXPECT_FALSE(facts.isIcon);
        EXPECT_EQ(facts.width, GetSystemMetrics(SM_CXCURSOR));
        // The hot spot has to lie within the 32 x 32 image.
        EXPECT_TRUE(facts.hotspot.x >= 0 && facts.hotspot.x < 32 && facts.hotspot.y >= 0 && facts.hotspot.y < 32);
        ICONINFO info{};
        GetIconInfo(cursor, &info);
        std::vector<uint32_t> mask(32 * 32);
        BITMAPINFO bi{};
        // The one-bit mask is read as 32-bit pixels with the top row first, so it fills the 32 *
        // 32 vector exactly and can be compared as a whole.
        bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 32, -32, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        GetDIBits(nullptr, info.hbmMask, 0, 32, mask.data(), &bi, DIB_RGB_COLORS);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        EXPECT_TRUE(looks.insert(mask).second) << "each cursor has its own shape";
    }
    const LPCSTR kIcons[] = {IDI_APPLICATION, IDI_ERROR, IDI_QUESTION, IDI_WARNING, IDI_INFORMATION, IDI_SHIELD};
    for (LPCSTR id : kIcons) {
        HICON icon = LoadIconA(nullptr, id);
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(Facts(icon).isIcon);
        EXPECT_EQ(Facts(icon).width, 32);
    }
    EXPECT_EQ(Facts(LoadIconA(nullptr, IDI_ERROR)).centre, 0xFFFFFFu) << "the white cross of the error icon";
    // Asked for at a fixed size and without LR_SHARED, so this one is a private copy and is
    // destroyed below.
    HICON big = static_cast<HICON>(LoadImageA(nullptr, IDI_WARNING, IMAGE_ICON, 48, 48, 0));
    EXPECT_EQ(Facts(big).width, 48) << "drawn at the size asked for";
    DestroyIcon(big);
    EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCE(32600)), nullptr);
}

// The frame lies at 10, 10 and is 200 x 150, so it covers x from 10 to 209 and y from 10 to 159.
// Each point is a few pixels inside the edge or corner it is named after, and the last one is in
// the caption.
TEST(ResourceIcons, TheDefaultFrameShowsItsSizingCursors)
{
    HeadlessDesktop desktop;
    MessageSpy spy;
    HWND frame = spy.Create("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150);
    marlevo::testkit::PumpUntilIdle();
    const struct {
        POINT at;
        LPCSTR cursor;
        const char* where;
    } kCases[] = {
        {{12, 80}, IDC_SIZEWE, "left edge"},
        {{207, 80}, IDC_SIZEWE, "right edge"},
        {{110, 158}, IDC_SIZENS, "bottom edge"},
        {{11, 11}, IDC_SIZENWSE, "top-left corner"},
        {{11, 158}, IDC_SIZENESW, "bottom-left corner"},
        {{110, 25}, IDC_ARROW, "caption"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.where);
        marlevo::user::InjectMouseMove(c.at);
        // The cursor changes only when the window handles the mouse message, so the queue has to
        // be emptied before looking.
        marlevo::testkit::PumpUntilIdle();
        // Handles can be compared directly because system cursors are shared: loading the same one
        // again returns the same handle.
        EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, c.cursor));
    }
    DestroyWindow(frame);
}

// The 4 x 1 grey bitmaps: 0x808080, 0xC0C0C0, 0xDFDFDF, then white.
std::vector<COLORREF> Row(HANDLE bitmap)
{
    // Reading through a 32-bit format gives the same layout for 8-bit, 24-bit and device bitmaps,
    // so one function serves every case below.
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, -1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    uint32_t pixels[4] = {};
    GetDIBits(nullptr, static_cast<HBITMAP>(bitmap), 0, 1, pixels, &bi, DIB_RGB_COLORS);
    std::vector<COLORREF> out;
    // The pixels are 0x00RRGGBB, while COLORREF keeps red in the lowest byte, so the channels are
    // taken apart and joined again.
    for (uint32_t p : pixels) out.push_back(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
    return out;
}

// With LR_LOADMAP3DCOLORS the three greys become the shadow, face and light colours, and white
// stays as it is. It is tried for a palette bitmap and a 24-bit one, each loaded as a device
// bitmap and as a DIB section, with an unmapped load for comparison.
TEST(ResourceBitmaps, ThreeDGreysMapToTheSystemColours)
{
    const INT indexes[] = {COLOR_3DSHADOW, COLOR_3DFACE, COLOR_3DLIGHT, COLOR_WINDOW};
    COLORREF saved[4];
    // System colours outlive this test, so the current ones are kept and put back at the end. The
    // checks in between are all EXPECT, which do not leave the function early, so the last line is
    // reached even after a failure.
    for (int i = 0; i < 4; ++i) saved[i] = GetSysColor(indexes[i]);
    // Four distinct, unusual colours, so that a mapped pixel cannot be confused with an original
    // grey or with another entry.
    const COLORREF scheme[] = {RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9), RGB(10, 11, 12)};
    SetSysColors(4, indexes, scheme);
    HINSTANCE module = MarlevoResources_testloaders();
    const std::vector<COLORREF> mapped = {scheme[0], scheme[1], scheme[2], RGB(255, 255, 255)};
    const std::vector<COLORREF> plain = {RGB(128, 128, 128), RGB(192, 192, 192), RGB(223, 223, 223), RGB(255, 255, 255)};
    for (WORD id : {IDB_GREYS8, IDB_GREYS24}) {
        SCOPED_TRACE(id);
        for (UINT kind : {0u, UINT(LR_CREATEDIBSECTION)}) {
            HANDLE image = LoadImageA(module, MAKEINTRESOURCE(id), IMAGE_BITMAP, 0, 0, kind | LR_LOADMAP3DCOLORS);
            EXPECT_EQ(Row(image), mapped);
            DeleteObject(image);
        }
        HANDLE image = LoadImageA(module, MAKEINTRESOURCE(id), IMAGE_BITMAP, 0, 0, 0);
        EXPECT_EQ(Row(image), plain);
        DeleteObject(image);
    }
    // The first pixel is 0x808080, so that colour turns into the window colour, scheme[3], while
    // 0xC0C0C0 beside it stays. The 8-bit bitmap is used because this flag works through the
    // colour table.
    HANDLE transparent = LoadImageA(module, MAKEINTRESOURCE(IDB_GREYS8), IMAGE_BITMAP, 0, 0, LR_LOADTRANSPARENT);
    EXPECT_EQ(Row(transparent)[0], scheme[3]) << "the first pixel's colour becomes the window colour";
    EXPECT_EQ(Row(transparent)[1], plain[1]);
    DeleteObject(transparent);
    SetSysColors(4, indexes, saved);
}

}  // namespace
