/*
 * Checks how X key symbols become Windows virtual keys and how symbols beyond ASCII become UTF-8
 * text. The functions take plain numbers, so no X server is needed and the tests share no state.
 * The first test runs a table of US layout keys through MapKeySymbol and compares the key, its
 * left or right form and the extended flag. The second expects virtual key 0 for symbols that have
 * no key there. The third follows the other path, where NonAsciiCharacter supplies the text of a
 * symbol.
 */
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <windows.h>

#include "platform/x11/XKeys.h"

using marlevo::x11::MapKeySymbol;

namespace {

// One row of the table: the first three fields go into MapKeySymbol, the last three are what must
// come out.
struct KeyCase {
    unsigned long unshifted;
    // The symbol on the key's second level, which Num Lock selects on the keypad: XK_KP_1 on the
    // key whose first symbol is XK_KP_End.
    unsigned long numLockLevel;
    bool numLock;
    BYTE key;
    // Differs from key only for Shift, Control and Alt: the right Shift gives VK_SHIFT as key and
    // VK_RSHIFT here.
    BYTE sided;
    // Tells apart keys that share a virtual key. Enter on the keypad is VK_RETURN with the flag
    // set, the main Return the same without it; End on the keypad lacks the flag that End in the
    // navigation block has. Right Control and right Alt carry it, right Shift does not.
    bool extended;
};

}  // namespace

TEST(XKeys, UsLayoutKeysMapToTheirVirtualKeys)
{
    // Keypad keys that hold two symbols appear once for each Num Lock state. XK_KP_End with
    // XK_KP_1 gives VK_NUMPAD0 + 1 with Num Lock on and VK_END with it off.
    const KeyCase cases[] = {
        {XK_a, XK_A, false, 'A', 'A', false},
        {XK_z, XK_Z, false, 'Z', 'Z', false},
        {XK_0, XK_parenright, false, '0', '0', false},
        {XK_9, XK_parenleft, false, '9', '9', false},
        {XK_F1, XK_F1, false, VK_F1, VK_F1, false},
        {XK_F12, XK_F12, false, VK_F12, VK_F12, false},
        {XK_F24, XK_F24, false, 0x87, 0x87, false},
        {XK_Return, XK_Return, false, VK_RETURN, VK_RETURN, false},
        {XK_Escape, XK_Escape, false, VK_ESCAPE, VK_ESCAPE, false},
        {XK_Tab, XK_ISO_Left_Tab, false, VK_TAB, VK_TAB, false},
        {XK_BackSpace, XK_BackSpace, false, VK_BACK, VK_BACK, false},
        {XK_space, XK_space, false, VK_SPACE, VK_SPACE, false},
        {XK_Shift_L, XK_Shift_L, false, VK_SHIFT, VK_LSHIFT, false},
        {XK_Shift_R, XK_Shift_R, false, VK_SHIFT, VK_RSHIFT, false},
        {XK_Control_L, XK_Control_L, false, VK_CONTROL, VK_LCONTROL, false},
        {XK_Control_R, XK_Control_R, false, VK_CONTROL, VK_RCONTROL, true},
        {XK_Alt_L, XK_Meta_L, false, VK_MENU, VK_LMENU, false},
        {XK_Alt_R, XK_Meta_R, false, VK_MENU, VK_RMENU, true},
        {XK_ISO_Level3_Shift, XK_ISO_Level3_Shift, false, VK_MENU, VK_RMENU, true},
        {XK_Super_L, XK_Super_L, false, VK_LWIN, VK_LWIN, true},
        {XK_Menu, XK_Menu, false, VK_APPS, VK_APPS, true},
        {XK_Caps_Lock, XK_Caps_Lock, false, VK_CAPITAL, VK_CAPITAL, false},
        {XK_Num_Lock, XK_Num_Lock, false, VK_NUMLOCK, VK_NUMLOCK, true},
        {XK_Print, XK_Sys_Req, false, VK_SNAPSHOT, VK_SNAPSHOT, true},
        {XK_Pause, XK_Break, false, VK_PAUSE, VK_PAUSE, false},
        // Navigation block: extended.
        {XK_Home, XK_Home, false, VK_HOME, VK_HOME, true},
        {XK_End, XK_End, false, VK_END, VK_END, true},
        {XK_Prior, XK_Prior, false, VK_PRIOR, VK_PRIOR, true},
        {XK_Next, XK_Next, false, VK_NEXT, VK_NEXT, true},
        {XK_Left, XK_Left, false, VK_LEFT, VK_LEFT, true},
        {XK_Up, XK_Up, false, VK_UP, VK_UP, true},
        {XK_Insert, XK_Insert, false, VK_INSERT, VK_INSERT, true},
        {XK_Delete, XK_Delete, false, VK_DELETE, VK_DELETE, true},
        // OEM keys by their unshifted symbol.
        {XK_semicolon, XK_colon, false, VK_OEM_1, VK_OEM_1, false},
        {XK_equal, XK_plus, false, VK_OEM_PLUS, VK_OEM_PLUS, false},
        {XK_comma, XK_less, false, VK_OEM_COMMA, VK_OEM_COMMA, false},
        {XK_minus, XK_underscore, false, VK_OEM_MINUS, VK_OEM_MINUS, false},
        {XK_period, XK_greater, false, VK_OEM_PERIOD, VK_OEM_PERIOD, false},
        {XK_slash, XK_question, false, VK_OEM_2, VK_OEM_2, false},
        {XK_grave, XK_asciitilde, false, VK_OEM_3, VK_OEM_3, false},
        {XK_bracketleft, XK_braceleft, false, VK_OEM_4, VK_OEM_4, false},
        {XK_backslash, XK_bar, false, VK_OEM_5, VK_OEM_5, false},
        {XK_bracketright, XK_braceright, false, VK_OEM_6, VK_OEM_6, false},
        {XK_apostrophe, XK_quotedbl, false, VK_OEM_7, VK_OEM_7, false},
        {XK_less, XK_greater, false, 0xE2, 0xE2, false},
        // Keypad: digits with Num Lock, navigation without.
        {XK_KP_End, XK_KP_1, true, VK_NUMPAD0 + 1, VK_NUMPAD0 + 1, false},
        {XK_KP_End, XK_KP_1, false, VK_END, VK_END, false},
        {XK_KP_Insert, XK_KP_0, true, VK_NUMPAD0, VK_NUMPAD0, false},
        {XK_KP_Insert, XK_KP_0, false, VK_INSERT, VK_INSERT, false},
        {XK_KP_Begin, XK_KP_5, false, VK_CLEAR, VK_CLEAR, false},
        {XK_KP_Delete, XK_KP_Decimal, true, VK_DECIMAL, VK_DECIMAL, false},
        {XK_KP_Delete, XK_KP_Decimal, false, VK_DELETE, VK_DELETE, false},
        {XK_KP_Enter, XK_KP_Enter, true, VK_RETURN, VK_RETURN, true},
        {XK_KP_Divide, XK_KP_Divide, false, VK_DIVIDE, VK_DIVIDE, true},
        {XK_KP_Multiply, XK_KP_Multiply, false, VK_MULTIPLY, VK_MULTIPLY, false},
        {XK_KP_Add, XK_KP_Add, false, VK_ADD, VK_ADD, false},
        {XK_KP_Subtract, XK_KP_Subtract, false, VK_SUBTRACT, VK_SUBTRACT, false},
    };
    for (const KeyCase& c : cases) {
        const auto mapping = MapKeySymbol(c.unshifted, c.numLockLevel, c.numLock);
        // The symbol is printed in hex, as the X headers list it, so a failing row can be looked
        // up. EXPECT lets the remaining rows run.
        EXPECT_EQ(mapping.virtualKey, c.key) << std::hex << c.unshifted;
        EXPECT_EQ(mapping.sidedKey, c.sided) << std::hex << c.unshifted;
        EXPECT_EQ(mapping.extended, c.extended) << std::hex << c.unshifted;
    }
}

TEST(XKeys, KeysOutsideTheLayoutAreNotKeysOfTheSystem)
{
    // Each symbol is passed for both levels, so neither can supply a key. The third is the Unicode
    // form of the euro sign, 0x010020AC, which has no virtual key but does yield text in the next
    // test.
    for (unsigned long symbol : {0ul, 0x00e4ul /* adiaeresis */, 0x1000000ul + 0x20ACul, 0xfe04ul /* ISO level 3 latch */})
        EXPECT_EQ(MapKeySymbol(symbol, symbol, false).virtualKey, 0) << std::hex << symbol;
}

TEST(XKeys, CharactersBeyondAsciiBecomeTheirUtf8Bytes)
{
    struct Case {
        unsigned long symbol;
        std::string bytes;
    };
    // Symbols from 0x01000000 upwards carry a Unicode code point in their lower bits: 0x010020AC
    // is U+20AC, three bytes in UTF-8, and 0x0101F600 is U+1F600, four bytes. XK_eacute is 0xE9,
    // whose upper two bits go into C3 and lower six into A9.
    const Case cases[] = {
        {XK_a, ""},                                     // ASCII goes through the virtual key
        {XK_Return, ""},                                // types no character of its own here
        {XK_eacute, "\xC3\xA9"},                        // Latin-1 symbol
        {XK_EuroSign, "\xE2\x82\xAC"},                  // currency symbols sit at their code points
        {0x010020AC, "\xE2\x82\xAC"},                   // Unicode symbol for the euro sign
        {0x0101F600, "\xF0\x9F\x98\x80"},               // beyond the basic plane
        {0x0100D800, ""},                               // a surrogate is no character
    };
    for (const Case& c : cases)
        EXPECT_EQ(marlevo::x11::NonAsciiCharacter(c.symbol), c.bytes) << std::hex << c.symbol;
}
