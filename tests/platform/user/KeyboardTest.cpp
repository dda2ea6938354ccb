/*
 * Checks the keyboard from the layout tables up to the messages a focused window hears. The first
 * tests call the mapping, naming and character functions directly, with key states they fill in
 * themselves. The fixture-based ones inject keys, pump them to a focused child and compare the
 * recorded messages, including the key state seen while each was handled. They rely on the
 * difference between the device state, which changes at injection, and the thread state, which
 * follows the messages taken. The last tests cover case conversion of UTF-8 text.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <windows.h>

#include "platform/testkit/MessageSpy.h"
#include "platform/user/Inject.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::MessageName;
using marlevo::testkit::PumpUntilIdle;
using marlevo::user::InjectKey;

namespace {

struct MapCase {
    UINT code;
    UINT type;
    UINT expected;
};

TEST(KeyboardLayout, MapVirtualKeyAnswersEveryMapTypeOnTheUsLayout)
{
    // The plain types drop the 0xE0 prefix that the _EX types keep: Delete gives 0x53 or 0xE053.
    // In the other direction, the plain type also folds left and right into one key, so 0x36 is
    // VK_SHIFT but VK_RSHIFT with _EX. Scan code 0x47 gives VK_HOME, not the keypad digit. Keys
    // without a scan code, unknown scan codes or prefixes, and the unknown map type 9 answer 0.
    const MapCase cases[] = {
        {VK_SHIFT, MAPVK_VK_TO_VSC, 0x2A},       {VK_RSHIFT, MAPVK_VK_TO_VSC, 0x36},
        {VK_CONTROL, MAPVK_VK_TO_VSC, 0x1D},     {VK_RCONTROL, MAPVK_VK_TO_VSC, 0x1D},
        {VK_RCONTROL, MAPVK_VK_TO_VSC_EX, 0xE01D}, {VK_DELETE, MAPVK_VK_TO_VSC, 0x53},
        {VK_DELETE, MAPVK_VK_TO_VSC_EX, 0xE053}, {VK_DECIMAL, MAPVK_VK_TO_VSC_EX, 0x53},
        {VK_NUMPAD1, MAPVK_VK_TO_VSC, 0x4F},     {'Z', MAPVK_VK_TO_VSC, 0x2C},
        {VK_F12, MAPVK_VK_TO_VSC, 0x58},         {VK_DIVIDE, MAPVK_VK_TO_VSC_EX, 0xE035},
        {VK_SELECT, MAPVK_VK_TO_VSC, 0},         {0x2A, MAPVK_VSC_TO_VK, VK_SHIFT},
        {0x36, MAPVK_VSC_TO_VK, VK_SHIFT},       {0x36, MAPVK_VSC_TO_VK_EX, VK_RSHIFT},
        {0x1D, MAPVK_VSC_TO_VK_EX, VK_LCONTROL}, {0xE01D, MAPVK_VSC_TO_VK_EX, VK_RCONTROL},
        {0xE01D, MAPVK_VSC_TO_VK, VK_CONTROL},   {0xE038, MAPVK_VSC_TO_VK_EX, VK_RMENU},
        {0x47, MAPVK_VSC_TO_VK, VK_HOME},        {0x1E, MAPVK_VSC_TO_VK, 'A'},
        {0x7F, MAPVK_VSC_TO_VK, 0},              {0xE11E, MAPVK_VSC_TO_VK, 0},
        {'A', MAPVK_VK_TO_CHAR, 'A'},            {VK_OEM_1, MAPVK_VK_TO_CHAR, ';'},
        {VK_NUMPAD5, MAPVK_VK_TO_CHAR, '5'},     {VK_SPACE, MAPVK_VK_TO_CHAR, ' '},
        {VK_RETURN, MAPVK_VK_TO_CHAR, '\r'},     {VK_F1, MAPVK_VK_TO_CHAR, 0},
        {VK_SHIFT, 9, 0},
    };
    for (const MapCase& c : cases)
        EXPECT_EQ(MapVirtualKeyA(c.code, c.type), c.expected) << "code " << std::hex << c.code << " type " << c.type;
    EXPECT_EQ(MapVirtualKeyExA(VK_SHIFT, MAPVK_VK_TO_VSC, GetKeyboardLayout(0)), 0x2Au);
}

// The key-name parameter built the way an accelerator text is built: the
// scan code from the layout, the extended bit for the navigation keys.
std::string NameOf(UINT virtualKey, bool extended, bool ignoreSide = false)
{
    // Has the form of a key message's lParam: the scan code in bits 16 to 23 and a repeat count of
    // 1 in the low word.
    LONG parameter = LONG(MapVirtualKeyExA(virtualKey, MAPVK_VK_TO_VSC, GetKeyboardLayout(0)) << 16) | 1;
    if (extended)
        parameter |= LONG(1) << 24;
    if (ignoreSide)
        parameter |= LONG(1) << 25;
    char buffer[50];
    const int length = GetKeyNameTextA(parameter, buffer, 50);
    // The returned length leaves out the terminating null, so it must equal the length of the
    // string in the buffer.
    EXPECT_EQ(length, int(std::string(buffer).size()));
    return buffer;
}

TEST(KeyboardLayout, KeyNamesFollowTheLayoutAndTheExtendedBit)
{
    struct Case {
        UINT key;
        bool extended;
        const char* name;
    };
    // The extended bit alone separates keys that share a scan code: 0x53 is "Delete" with it and
    // "Num Del" without. VK_HOME without the bit is therefore "Num 7". VK_SELECT has no scan code
    // on this layout, so its name is empty.
    const Case cases[] = {
        {VK_CONTROL, false, "Ctrl"},   {VK_SHIFT, false, "Shift"},     {VK_MENU, false, "Alt"},
        {VK_F5, false, "F5"},          {VK_F12, false, "F12"},         {VK_PRIOR, true, "Page Up"},
        {VK_NEXT, true, "Page Down"},  {VK_DELETE, true, "Delete"},    {VK_DELETE, false, "Num Del"},
        {VK_INSERT, true, "Insert"},   {VK_LEFT, true, "Left"},        {VK_HOME, false, "Num 7"},
        {VK_NUMPAD1, false, "Num 1"},  {VK_DIVIDE, true, "Num /"},     {VK_MULTIPLY, false, "Num *"},
        {'A', false, "A"},             {'7', false, "7"},              {VK_OEM_2, false, "/"},
        {VK_OEM_PLUS, false, "="},     {VK_SPACE, false, "Space"},     {VK_ESCAPE, false, "Esc"},
        {VK_RETURN, false, "Enter"},   {VK_RETURN, true, "Num Enter"}, {VK_BACK, false, "Backspace"},
        {VK_TAB, false, "Tab"},        {VK_CAPITAL, false, "Caps Lock"}, {VK_RSHIFT, false, "Right Shift"},
        {VK_RCONTROL, true, "Right Ctrl"}, {VK_APPS, true, "Application"}, {VK_SELECT, true, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NameOf(c.key, c.extended), c.name) << "key " << c.key;
    EXPECT_EQ(NameOf(VK_RSHIFT, false, true), "Shift") << "bit 25 does not tell the sides apart";
    EXPECT_EQ(NameOf(VK_RCONTROL, true, true), "Ctrl");
}

TEST(KeyboardLayout, KeyNameIsCutToTheBufferAndTerminated)
{
    // Filled with 'x' so that the terminator found later must have been written by the call.
    char buffer[4] = {'x', 'x', 'x', 'x'};
    const LONG pageUp = LONG(0x49 << 16) | (LONG(1) << 24) | 1;
    // "Page Up" does not fit: three characters and the null fill the four bytes, and the answer
    // counts the three.
    EXPECT_EQ(GetKeyNameTextA(pageUp, buffer, 4), 3);
    EXPECT_STREQ(buffer, "Pag");
    EXPECT_EQ(GetKeyNameTextA(pageUp, buffer, 0), 0);
    // A scan code without a name answers 0 and still leaves an empty string, replacing the "Pag"
    // from before.
    EXPECT_EQ(GetKeyNameTextA(LONG(0x7F << 16), buffer, 4), 0);
    EXPECT_STREQ(buffer, "");
}

// One key press together with the keyboard state it is translated under.
struct CharacterCase {
    UINT key;
    std::vector<BYTE> held;    // keys down
    bool capsLock;
    int count;                 // what ToAscii answers
    WORD character;
};

TEST(KeyboardLayout, ToAsciiAppliesShiftCapsLockAndControl)
{
    // Caps Lock acts on letters only and cancels out with Shift. Ctrl turns a letter into its
    // control code, so 'A' gives 1 and 'Z' gives 26. Ctrl with Alt gives nothing on this layout.
    // Ctrl+Shift+2 answers count 1 with character 0, a real null character, while Ctrl+2 answers
    // count 0.
    const CharacterCase cases[] = {
        {'A', {}, false, 1, 'a'},
        {'A', {VK_SHIFT}, false, 1, 'A'},
        {'A', {}, true, 1, 'A'},
        {'A', {VK_SHIFT}, true, 1, 'a'},
        {'A', {VK_CONTROL}, false, 1, 0x01},
        {'Z', {VK_CONTROL, VK_SHIFT}, false, 1, 0x1A},
        {'A', {VK_CONTROL, VK_MENU}, false, 0, 0},
        {'F', {VK_MENU}, false, 1, 'f'},
        {'2', {VK_SHIFT}, false, 1, '@'},
        {'2', {}, true, 1, '2'},
        {'2', {VK_CONTROL, VK_SHIFT}, false, 1, 0},
        {'2', {VK_CONTROL}, false, 0, 0},
        {'6', {VK_CONTROL, VK_SHIFT}, false, 1, 0x1E},
        {VK_OEM_MINUS, {VK_CONTROL, VK_SHIFT}, false, 1, 0x1F},
        {VK_OEM_4, {VK_CONTROL}, false, 1, 0x1B},
        {VK_OEM_7, {VK_SHIFT}, false, 1, '"'},
        {VK_RETURN, {}, false, 1, '\r'},
        {VK_RETURN, {VK_CONTROL}, false, 1, '\n'},
        {VK_BACK, {VK_CONTROL}, false, 1, 0x7F},
        {VK_TAB, {VK_CONTROL}, false, 0, 0},
        {VK_NUMPAD7, {VK_SHIFT}, false, 1, '7'},
        {VK_DECIMAL, {}, false, 1, '.'},
        {VK_F1, {}, false, 0, 0},
        {VK_LEFT, {}, false, 0, 0},
        {VK_SHIFT, {VK_SHIFT}, false, 0, 0},
    };
    for (const CharacterCase& c : cases) {
        BYTE state[256] = {};
        // In a key state array the high bit means that the key is down and the low bit that it is
        // toggled on, which is why Caps Lock gets 0x01 and not 0x80.
        for (BYTE key : c.held)
            state[key] = 0x80;
        if (c.capsLock)
            state[VK_CAPITAL] = 0x01;
        WORD character = 0xFFFF;
        const UINT scan = MapVirtualKeyA(c.key, MAPVK_VK_TO_VSC);
        EXPECT_EQ(ToAscii(c.key, scan, state, &character, 0), c.count) << "key " << c.key;
        // With a count of 0 there is no character to compare, so the output is left unchecked.
        if (c.count) {
            EXPECT_EQ(character, c.character) << "key " << c.key;
        }
        WCHAR wide[4] = {u'x', u'x', u'x', u'x'};
        EXPECT_EQ(ToUnicode(c.key, scan, state, wide, 4, 0), c.count) << "key " << c.key;
        if (c.count) {
            EXPECT_EQ(wide[0], WCHAR(c.character)) << "key " << c.key;
        }
        EXPECT_EQ(ToAsciiEx(c.key, scan, state, &character, 0, GetKeyboardLayout(0)), c.count);
    }
    BYTE state[256] = {};
    WORD character = 0;
    // Bit 15 of the scan code marks a key going up. The same key without that bit gives 'a'.
    EXPECT_EQ(ToAscii('A', 0x1E | 0x8000, state, &character, 0), 0) << "a release gives no character";
}

TEST(KeyboardLayout, VkKeyScanFindsTheMainBlockKeyFirst)
{
    struct Case {
        char character;
        SHORT expected;
    };
    // The low byte is the virtual key and the high byte the modifiers, 1 for Shift and 2 for Ctrl:
    // '@' is 0x0132, Shift with '2'. Where several keys give the character, the main block wins,
    // so '*' is Shift+8 and not the keypad key. A key of its own goes before a Ctrl combination:
    // '\x1B' is Esc, not Ctrl+[. A character that no key gives answers -1.
    const Case cases[] = {
        {'a', 0x0041},  {'A', 0x0141},  {'@', 0x0132},  {'*', 0x0138},  {'+', 0x01BB}, {'-', 0x00BD},
        {'0', 0x0030},  {'\\', 0x00DC}, {'|', 0x01DC},  {'\x01', 0x0241}, {'\n', 0x020D}, {'\r', 0x000D},
        {'\x1B', 0x001B}, {' ', 0x0020}, {'\x7F', 0x0208}, {'~', 0x01C0}, {'\x80', -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VkKeyScanA(c.character), c.expected) << "character " << int(BYTE(c.character));
    EXPECT_EQ(VkKeyScanW(u'\u00E9'), -1) << "the US layout has no e-acute";
    EXPECT_EQ(VkKeyScanExW(u'q', GetKeyboardLayout(0)), 0x0051);
}

TEST(KeyboardLayout, LayoutIsUsEnglish)
{
    char name[KL_NAMELENGTH] = {};
    ASSERT_TRUE(GetKeyboardLayoutNameA(name));
    EXPECT_STREQ(name, "00000409");
    // The low word of a layout handle is the language identifier, 0x0409 for US English.
    EXPECT_EQ(LOWORD(reinterpret_cast<uintptr_t>(GetKeyboardLayout(0))), 0x0409);
    // A thread id of 0 stands for the calling thread.
    EXPECT_EQ(GetKeyboardLayout(0), GetKeyboardLayout(GetCurrentThreadId()));
}

// Records key and character messages sent to a focused child, with their parameters. The spy's
// handler appends to seen and returns false, so default handling still runs.
class Keys : public ::testing::Test {
protected:
    struct Seen {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        SHORT shiftState;  // GetKeyState(VK_SHIFT) while the message was handled
    };

    void SetUp() override
    {
        frame = spy.Create("frame", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
        edit = spy.Create("edit", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, frame);
        SetFocus(edit);
        PumpUntilIdle();
        // Installed after the pump, so that messages from the setup do not end up in seen.
        spy.SetHandler([this](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
            if (message >= WM_KEYFIRST && message <= WM_KEYLAST)
                seen.push_back(Seen{message, wParam, lParam, GetKeyState(VK_SHIFT)});
            return false;
        });
    }
    // The windows go here, while seen still exists. It is declared after the spy and so is
    // destroyed before it, and the handler writes to it.
    void TearDown() override { DestroyWindow(frame); }

    // "WM_KEYDOWN 41" per message.
    std::vector<std::string> Taken()
    {
        // Pumps first, so the result includes input injected just before the call. It does not
        // empty seen; tests that want a fresh list clear it themselves.
        PumpUntilIdle();
        std::vector<std::string> out;
        for (const Seen& s : seen) {
            char text[64];
            std::snprintf(text, sizeof text, "%s %X", MessageName(s.message).c_str(), unsigned(s.wParam));
            out.push_back(text);
        }
        return out;
    }

    HeadlessDesktop desktop;
    MessageSpy spy;
    HWND frame = nullptr;
    HWND edit = nullptr;
    std::vector<Seen> seen;
};

// Presses the keys in order and releases them in reverse, so that modifiers listed first stay held
// around the main key. Nothing stays down afterwards, and the next chord starts clean.
void Press(const std::vector<BYTE>& keys)
{
    for (BYTE key : keys)
        InjectKey(key, true);
    for (auto it = std::rbegin(keys); it != std::rend(keys); ++it)
        InjectKey(*it, false);
}

TEST_F(Keys, KeySequencesBecomeKeyAndCharacterMessages)
{
    struct Case {
        std::vector<BYTE> keys;
        std::vector<std::string> messages;
    };
    // The numbers are wParam in hexadecimal. Key messages name no side, so right Shift also
    // arrives as 10. With Alt alone held the messages take the WM_SYS form, as F10 does even by
    // itself, but Ctrl with Alt goes back to the plain form and gives no character here.
    const std::vector<Case> cases = {
        {{VK_SHIFT, 'A'}, {"WM_KEYDOWN 10", "WM_KEYDOWN 41", "WM_CHAR 41", "WM_KEYUP 41", "WM_KEYUP 10"}},
        {{VK_RSHIFT, '1'}, {"WM_KEYDOWN 10", "WM_KEYDOWN 31", "WM_CHAR 21", "WM_KEYUP 31", "WM_KEYUP 10"}},
        {{VK_CONTROL, 'C'}, {"WM_KEYDOWN 11", "WM_KEYDOWN 43", "WM_CHAR 3", "WM_KEYUP 43", "WM_KEYUP 11"}},
        {{VK_CONTROL, VK_MENU, 'Q'},
         {"WM_KEYDOWN 11", "WM_KEYDOWN 12", "WM_KEYDOWN 51", "WM_KEYUP 51", "WM_KEYUP 12", "WM_KEYUP 11"}},
        {{VK_MENU, 'X'}, {"WM_SYSKEYDOWN 12", "WM_SYSKEYDOWN 58", "WM_SYSCHAR 78", "WM_SYSKEYUP 58", "WM_SYSKEYUP 12"}},
        {{VK_F10}, {"WM_SYSKEYDOWN 79", "WM_SYSKEYUP 79"}},
        {{VK_LEFT}, {"WM_KEYDOWN 25", "WM_KEYUP 25"}},
        {{VK_NUMPAD4}, {"WM_KEYDOWN 64", "WM_CHAR 34", "WM_KEYUP 64"}},
        {{VK_RETURN}, {"WM_KEYDOWN D", "WM_CHAR D", "WM_KEYUP D"}},
        {{VK_CONTROL, VK_SHIFT, '2'},
         {"WM_KEYDOWN 11", "WM_KEYDOWN 10", "WM_KEYDOWN 32", "WM_CHAR 0", "WM_KEYUP 32", "WM_KEYUP 10", "WM_KEYUP 11"}},
    };
    for (const Case& c : cases) {
        seen.clear();
        Press(c.keys);
        EXPECT_EQ(Taken(), c.messages) << "first key " << int(c.keys.front());
    }
}

TEST_F(Keys, KeyMessagesCarryScanCodeExtendedBitAndTransitionFlags)
{
    InjectKey(VK_DELETE, true);
    InjectKey(VK_DELETE, true);  // auto-repeat
    InjectKey(VK_DELETE, false);
    InjectKey(VK_DECIMAL, true);
    InjectKey(VK_DECIMAL, false);
    InjectKey(VK_RCONTROL, true);
    InjectKey(VK_RCONTROL, false);
    Taken();
    // Delete gives two presses and a release, the keypad decimal a press, a character and a
    // release, and right Ctrl a press and a release: 3 + 3 + 2 = 8. That puts the keypad press at
    // index 3 and the Ctrl press at index 6.
    ASSERT_EQ(seen.size(), 8u);  // the keypad's decimal key also gives '.'
    const DWORD first = DWORD(seen[0].lParam);
    EXPECT_EQ((first >> 16) & 0xFF, 0x53u);
    EXPECT_TRUE(first & (1u << 24)) << "Delete is an extended key";
    EXPECT_FALSE(first & (1u << 30));
    EXPECT_TRUE(DWORD(seen[1].lParam) & (1u << 30)) << "a repeat says the key was down";
    const DWORD release = DWORD(seen[2].lParam);
    // A release sets bit 31, the transition, and bit 30, the key having been down before.
    EXPECT_EQ(release & 0xC0000000u, 0xC0000000u);
    const DWORD keypad = DWORD(seen[3].lParam);
    EXPECT_EQ((keypad >> 16) & 0xFF, 0x53u);
    EXPECT_FALSE(keypad & (1u << 24)) << "the keypad key shares the scan code without the extended bit";
    EXPECT_EQ(seen[6].wParam, WPARAM(VK_CONTROL));
    EXPECT_TRUE(DWORD(seen[6].lParam) & (1u << 24)) << "right Ctrl is extended";
}

TEST_F(Keys, KeyStateFollowsTheMessagesTakenAndTheSides)
{
    InjectKey(VK_RSHIFT, true);
    InjectKey('K', true);
    EXPECT_TRUE(GetAsyncKeyState(VK_SHIFT) & 0x8000) << "the device state changes at once";
    EXPECT_TRUE(GetAsyncKeyState(VK_RSHIFT) & 0x8000);
    EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000) << "the thread's state waits for the messages";
    Taken();
    // Both keys are still held, so there are only two presses and the character of K.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[0].shiftState & 0x8000) << "down while its own WM_KEYDOWN is handled";
    EXPECT_TRUE(GetKeyState(VK_RSHIFT) & 0x8000);
    EXPECT_FALSE(GetKeyState(VK_LSHIFT) & 0x8000);
    BYTE state[256];
    ASSERT_TRUE(GetKeyboardState(state));
    // Rebuilds GetKeyState's answer from the array: 0x80 in the byte becomes 0x8000, and the
    // toggle bit stays in place.
    for (int key : {VK_SHIFT, VK_RSHIFT, VK_LSHIFT, int('K'), VK_CAPITAL})
        EXPECT_EQ(SHORT(((state[key] & 0x80) ? 0x8000 : 0) | (state[key] & 1)), GetKeyState(key)) << "key " << key;
    InjectKey('K', false);
    InjectKey(VK_RSHIFT, false);
    InjectKey(VK_CAPITAL, true);
    InjectKey(VK_CAPITAL, false);
    // Drops the messages of the first half. The releases and Caps Lock are still queued, so they
    // arrive in the Taken that follows.
    seen.clear();
    Taken();
    EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1) << "Caps Lock toggles on its press";
    InjectKey('K', true);
    InjectKey('K', false);
    seen.clear();
    Taken();
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[1].message, WM_CHAR);
    EXPECT_EQ(seen[1].wParam, WPARAM('K')) << "Caps Lock gives the capital";
}

TEST_F(Keys, SetKeyboardStateChangesTheThreadStateOnly)
{
    BYTE state[256] = {};
    state[VK_SHIFT] = 0x80;
    state[VK_NUMLOCK] = 0x01;
    ASSERT_TRUE(SetKeyboardState(state));
    // Compared as a whole value: the byte 0x80 has no toggle bit, so the answer is exactly 0x8000.
    EXPECT_EQ(GetKeyState(VK_SHIFT), SHORT(0x8000));
    EXPECT_EQ(GetKeyState(VK_NUMLOCK), 1);
    EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0) << "the device state stays as it is";
    BYTE read[256];
    ASSERT_TRUE(GetKeyboardState(read));
    EXPECT_EQ(std::vector<BYTE>(read, read + 256), std::vector<BYTE>(state, state + 256));
    // TranslateMessage reads the same state: Shift makes the capital.
    MSG down{edit, WM_KEYDOWN, 'G', 0x00220001, 0, {0, 0}};
    // Posts WM_CHAR for a message that never came through the queue. Taken then pumps that
    // character, which is why seen holds one entry and no key press.
    TranslateMessage(&down);
    seen.clear();
    Taken();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].message, WM_CHAR);
    EXPECT_EQ(seen[0].wParam, WPARAM('G'));
    EXPECT_EQ(seen[0].lParam, LPARAM(0x00220001)) << "the character keeps the key's lParam";
    EXPECT_FALSE(SetKeyboardState(nullptr));
    // Clears the thread's key state, so that Shift and Num Lock do not stay set after the test.
    const BYTE clear[256] = {};
    SetKeyboardState(clear);
}

}  // namespace

namespace {

TEST(CharacterCase, StringsChangeInPlaceWithoutChangingLength)
{
    struct Case {
        const char* text;
        const char* upper;
        const char* lower;
    };
    // The conversions keep the byte length even where the lead byte changes, as ÿ (C3 BF) to Ÿ (C5
    // B8). Final ς and σ share the capital Σ, so lowering gives σ and not the original text. The
    // lone lead byte C3 is passed over unchanged.
    const Case cases[] = {
        {"&File", "&FILE", "&file"},
        {"\xC3\xA9t\xC3\xA9 \xC3\xBF", "\xC3\x89T\xC3\x89 \xC5\xB8", "\xC3\xA9t\xC3\xA9 \xC3\xBF"},      // été ÿ
        {"\xD0\xBC\xD0\xB8\xD1\x80", "\xD0\x9C\xD0\x98\xD0\xA0", "\xD0\xBC\xD0\xB8\xD1\x80"},            // мир
        {"\xCE\xBB\xCF\x82", "\xCE\x9B\xCE\xA3", "\xCE\xBB\xCF\x83"},                                   // λς
        {"\xE2\x82\xAC x \xC3\x97", "\xE2\x82\xAC X \xC3\x97", "\xE2\x82\xAC x \xC3\x97"},              // € x ×
        {"a\xC3", "A\xC3", "a\xC3"},                                                                    // cut sequence
    };
    for (const Case& c : cases) {
        std::string upper = c.text;
        EXPECT_EQ(CharUpperA(upper.data()), upper.data());
        EXPECT_EQ(upper, c.upper);
        // Starts from the capitals and not from the original text, hence the separate lower
        // column.
        std::string lower = c.upper;
        CharLowerA(lower.data());
        EXPECT_EQ(lower, c.lower) << c.text;
    }
}

TEST(CharacterCase, OneCharacterTravelsInThePointer)
{
    // When only the low word of the argument is set, it is taken as a single character and not as
    // an address, and the converted character comes back the same way.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(CharUpperA(reinterpret_cast<LPSTR>(uintptr_t('s')))), uintptr_t('S'));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(CharLowerA(reinterpret_cast<LPSTR>(uintptr_t('Q')))), uintptr_t('q'));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(CharUpperA(reinterpret_cast<LPSTR>(uintptr_t('7')))), uintptr_t('7'));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(CharUpperA(reinterpret_cast<LPSTR>(uintptr_t(0xE9)))), uintptr_t(0xE9))
        << "a lone byte above ASCII is no character in UTF-8";
    EXPECT_EQ(CharUpperA(nullptr), nullptr);
}

}  // namespace
