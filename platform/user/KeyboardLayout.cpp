// The US English keyboard layout: scan codes, key names and characters.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/user/Keyboard.h"
#include "platform/user/KeyboardInternal.h"

namespace marlevo::user {
namespace {

// Converts between virtual keys, scan codes, key names and characters by linear search of constant
// tables. The exported functions reject a foreign layout where they take one, then hand over to
// the small lookups in the unnamed namespace. Translate is the one place that decides which
// character a key gives: KeyCharacter feeds it from a key-state array, and VkKeyScanExW inverts it
// by trying keys until one yields the wanted character. The tables never change, so the only state
// written is the caller's key array in ApplyKeyTransition, whose generic Shift, Ctrl and Alt
// entries KeyCharacter later reads.
constexpr WORD kExtended = 0xE000;
// The one layout: language and device both US English.
const HKL kUsLayout = reinterpret_cast<HKL>(uintptr_t(0x04090409));

// One physical key: its scan code (0xE0 prefix for the extended ones), the
// virtual key it gives (left/right distinguished, Num Lock off) and its name
// when the name is not its character.
struct PhysicalKey {
    // Unique within kKeys, so a scan code leads to one entry at most, while a virtual key may
    // appear under several scan codes.
    WORD scan;
    BYTE key;
    // Null means KeyName derives the name from the key's character, so a null entry needs a
    // printable unshifted character or the key ends up nameless.
    const char* name;
};

// Order matters here. ScanOfKey takes the first entry for a key, so VK_RETURN gives 0x1C and not
// the keypad's 0xE01C, and VkKeyScanExW tries keys in this order, so a backslash is found on
// VK_OEM_5 (0x2B) before VK_OEM_102 (0x56).
const PhysicalKey kKeys[] = {
    {0x01, VK_ESCAPE, "Esc"},
    {0x02, '1', nullptr}, {0x03, '2', nullptr}, {0x04, '3', nullptr}, {0x05, '4', nullptr},
    {0x06, '5', nullptr}, {0x07, '6', nullptr}, {0x08, '7', nullptr}, {0x09, '8', nullptr},
    {0x0A, '9', nullptr}, {0x0B, '0', nullptr},
    {0x0C, VK_OEM_MINUS, nullptr}, {0x0D, VK_OEM_PLUS, nullptr},
    {0x0E, VK_BACK, "Backspace"}, {0x0F, VK_TAB, "Tab"},
    {0x10, 'Q', nullptr}, {0x11, 'W', nullptr}, {0x12, 'E', nullptr}, {0x13, 'R', nullptr},
    {0x14, 'T', nullptr}, {0x15, 'Y', nullptr}, {0x16, 'U', nullptr}, {0x17, 'I', nullptr},
    {0x18, 'O', nullptr}, {0x19, 'P', nullptr},
    {0x1A, VK_OEM_4, nullptr}, {0x1B, VK_OEM_6, nullptr},
    {0x1C, VK_RETURN, "Enter"}, {0x1D, VK_LCONTROL, "Ctrl"},
    {0x1E, 'A', nullptr}, {0x1F, 'S', nullptr}, {0x20, 'D', nullptr}, {0x21, 'F', nullptr},
    {0x22, 'G', nullptr}, {0x23, 'H', nullptr}, {0x24, 'J', nullptr}, {0x25, 'K', nullptr},
    {0x26, 'L', nullptr},
    {0x27, VK_OEM_1, nullptr}, {0x28, VK_OEM_7, nullptr}, {0x29, VK_OEM_3, nullptr},
    {0x2A, VK_LSHIFT, "Shift"}, {0x2B, VK_OEM_5, nullptr},
    {0x2C, 'Z', nullptr}, {0x2D, 'X', nullptr}, {0x2E, 'C', nullptr}, {0x2F, 'V', nullptr},
    {0x30, 'B', nullptr}, {0x31, 'N', nullptr}, {0x32, 'M', nullptr},
    {0x33, VK_OEM_COMMA, nullptr}, {0x34, VK_OEM_PERIOD, nullptr}, {0x35, VK_OEM_2, nullptr},
    {0x36, VK_RSHIFT, "Right Shift"}, {0x37, VK_MULTIPLY, "Num *"}, {0x38, VK_LMENU, "Alt"},
    {0x39, VK_SPACE, "Space"}, {0x3A, VK_CAPITAL, "Caps Lock"},
    {0x3B, VK_F1, "F1"}, {0x3C, VK_F1 + 1, "F2"}, {0x3D, VK_F1 + 2, "F3"}, {0x3E, VK_F1 + 3, "F4"},
    {0x3F, VK_F1 + 4, "F5"}, {0x40, VK_F1 + 5, "F6"}, {0x41, VK_F1 + 6, "F7"}, {0x42, VK_F1 + 7, "F8"},
    {0x43, VK_F1 + 8, "F9"}, {0x44, VK_F1 + 9, "F10"},
    {0x45, VK_PAUSE, "Pause"}, {0x46, VK_SCROLL, "Scroll Lock"},
    {0x47, VK_HOME, "Num 7"}, {0x48, VK_UP, "Num 8"}, {0x49, VK_PRIOR, "Num 9"}, {0x4A, VK_SUBTRACT, "Num -"},
    {0x4B, VK_LEFT, "Num 4"}, {0x4C, VK_CLEAR, "Num 5"}, {0x4D, VK_RIGHT, "Num 6"}, {0x4E, VK_ADD, "Num +"},
    {0x4F, VK_END, "Num 1"}, {0x50, VK_DOWN, "Num 2"}, {0x51, VK_NEXT, "Num 3"}, {0x52, VK_INSERT, "Num 0"},
    {0x53, VK_DELETE, "Num Del"}, {0x54, VK_SNAPSHOT, "Sys Req"}, {0x56, VK_OEM_102, nullptr},
    {0x57, VK_F11, "F11"}, {0x58, VK_F12, "F12"},
    {0x64, VK_F13, "F13"}, {0x65, VK_F13 + 1, "F14"}, {0x66, VK_F13 + 2, "F15"}, {0x67, VK_F13 + 3, "F16"},
    {0x68, VK_F13 + 4, "F17"}, {0x69, VK_F13 + 5, "F18"}, {0x6A, VK_F13 + 6, "F19"}, {0x6B, VK_F13 + 7, "F20"},
    {0x6C, VK_F13 + 8, "F21"}, {0x6D, VK_F13 + 9, "F22"}, {0x6E, VK_F13 + 10, "F23"}, {0x76, VK_F24, "F24"},
    {kExtended | 0x1C, VK_RETURN, "Num Enter"}, {kExtended | 0x1D, VK_RCONTROL, "Right Ctrl"},
    {kExtended | 0x35, VK_DIVIDE, "Num /"}, {kExtended | 0x37, VK_SNAPSHOT, "Prnt Scrn"},
    {kExtended | 0x38, VK_RMENU, "Right Alt"}, {kExtended | 0x45, VK_NUMLOCK, "Num Lock"},
    {kExtended | 0x46, VK_CANCEL, "Break"},
    {kExtended | 0x47, VK_HOME, "Home"}, {kExtended | 0x48, VK_UP, "Up"}, {kExtended | 0x49, VK_PRIOR, "Page Up"},
    {kExtended | 0x4B, VK_LEFT, "Left"}, {kExtended | 0x4D, VK_RIGHT, "Right"}, {kExtended | 0x4F, VK_END, "End"},
    {kExtended | 0x50, VK_DOWN, "Down"}, {kExtended | 0x51, VK_NEXT, "Page Down"},
    {kExtended | 0x52, VK_INSERT, "Insert"}, {kExtended | 0x53, VK_DELETE, "Delete"},
    {kExtended | 0x5B, VK_LWIN, "Left Windows"}, {kExtended | 0x5C, VK_RWIN, "Right Windows"},
    {kExtended | 0x5D, VK_APPS, "Application"},
};

// Virtual keys whose key is not the first table entry giving them: the
// keypad digits (Num Lock on) and the main-block keys that the keypad repeats.
struct KeyScan {
    BYTE key;
    WORD scan;
};
// Searched before kKeys. Without it VK_HOME would give the keypad's 0x47 instead of 0xE047, and
// VK_SHIFT, VK_CONTROL, VK_MENU and the keypad digits, which kKeys does not list, would have no
// scan code.
const KeyScan kPreferredScans[] = {
    {VK_NUMPAD0, 0x52}, {VK_NUMPAD1, 0x4F}, {VK_NUMPAD2, 0x50}, {VK_NUMPAD3, 0x51}, {VK_NUMPAD4, 0x4B},
    {VK_NUMPAD5, 0x4C}, {VK_NUMPAD6, 0x4D}, {VK_NUMPAD7, 0x47}, {VK_NUMPAD8, 0x48}, {VK_NUMPAD9, 0x49},
    {VK_DECIMAL, 0x53},
    {VK_HOME, kExtended | 0x47}, {VK_UP, kExtended | 0x48}, {VK_PRIOR, kExtended | 0x49},
    {VK_LEFT, kExtended | 0x4B}, {VK_RIGHT, kExtended | 0x4D}, {VK_END, kExtended | 0x4F},
    {VK_DOWN, kExtended | 0x50}, {VK_NEXT, kExtended | 0x51}, {VK_INSERT, kExtended | 0x52},
    {VK_DELETE, kExtended | 0x53}, {VK_SNAPSHOT, 0x54}, {VK_SHIFT, 0x2A}, {VK_CONTROL, 0x1D}, {VK_MENU, 0x38},
};

// The characters of a key: plain, with Shift, with Ctrl, with Ctrl+Shift
// (0 = none; only Ctrl+Shift+2 gives U+0000).
struct KeyCharacters {
    BYTE key;
    // With Ctrl a 0 means no character; the plain and shifted columns are returned unchecked by
    // Translate, so they must be filled in for each entry.
    char16_t plain, shifted, control, controlShifted;
};

// Letters and keypad digits are absent because Translate computes them. Keys such as arrows and
// function keys are absent because they give no character.
const KeyCharacters kCharacters[] = {
    {'1', '1', '!', 0, 0},  {'2', '2', '@', 0, 0},  {'3', '3', '#', 0, 0},     {'4', '4', '$', 0, 0},
    {'5', '5', '%', 0, 0},  {'6', '6', '^', 0, 0x1E}, {'7', '7', '&', 0, 0},   {'8', '8', '*', 0, 0},
    {'9', '9', '(', 0, 0},  {'0', '0', ')', 0, 0},
    {VK_OEM_MINUS, '-', '_', 0, 0x1F}, {VK_OEM_PLUS, '=', '+', 0, 0},
    {VK_OEM_4, '[', '{', 0x1B, 0},     {VK_OEM_6, ']', '}', 0x1D, 0},
    {VK_OEM_5, '\\', '|', 0x1C, 0},    {VK_OEM_102, '\\', '|', 0x1C, 0},
    {VK_OEM_1, ';', ':', 0, 0},        {VK_OEM_7, '\'', '"', 0, 0},  {VK_OEM_3, '`', '~', 0, 0},
    {VK_OEM_COMMA, ',', '<', 0, 0},    {VK_OEM_PERIOD, '.', '>', 0, 0}, {VK_OEM_2, '/', '?', 0, 0},
    {VK_BACK, '\b', '\b', 0x7F, 0},    {VK_TAB, '\t', '\t', 0, 0},
    {VK_RETURN, '\r', '\r', '\n', 0},  {VK_ESCAPE, 0x1B, 0x1B, 0x1B, 0},
    {VK_SPACE, ' ', ' ', ' ', 0},      {VK_CANCEL, 0x03, 0x03, 0x03, 0},
    {VK_MULTIPLY, '*', '*', 0, 0},     {VK_ADD, '+', '+', 0, 0},     {VK_SUBTRACT, '-', '-', 0, 0},
    {VK_DECIMAL, '.', '.', 0, 0},      {VK_DIVIDE, '/', '/', 0, 0},
};

// Letter virtual keys equal the upper-case ASCII codes, which lets Translate and
// UnshiftedCharacter do arithmetic on the key itself.
bool IsLetter(UINT key)
{
    return key >= 'A' && key <= 'Z';
}

bool IsKeypadDigit(UINT key)
{
    return key >= VK_NUMPAD0 && key <= VK_NUMPAD9;
}

// Matches the prefix too: 0x1D finds the left Ctrl key and 0xE01D the right one. Null when no key
// has the code.
const PhysicalKey* KeyOfScan(WORD scan)
{
    for (const PhysicalKey& entry : kKeys)
        if (entry.scan == scan)
            return &entry;
    return nullptr;
}

// The scan code (with its prefix) of a virtual key; 0 when no key gives it.
WORD ScanOfKey(UINT key)
{
    for (const KeyScan& entry : kPreferredScans)
        if (entry.key == key)
            return entry.scan;
    // Reached by keys with no preferred scan code, including the left and right modifiers, so
    // VK_RCONTROL still gives its own 0xE01D.
    for (const PhysicalKey& entry : kKeys)
        if (entry.key == key)
            return entry.scan;
    return 0;
}

// Folds a left or right modifier into the side-neutral key; other keys pass through unchanged, so
// callers compare the result with the input to detect a sided key.
BYTE GenericKey(BYTE key)
{
    switch (key) {
    case VK_LSHIFT:
    case VK_RSHIFT: return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL: return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU: return VK_MENU;
    default: return key;
    }
}

bool Down(const BYTE* keys, int key)
{
    // Bit 7 is the pressed flag; bit 0 of the same byte is the separate toggle flag.
    return (keys[key] & 0x80) != 0;
}

const KeyCharacters* CharactersOf(UINT key)
{
    for (const KeyCharacters& entry : kCharacters)
        if (entry.key == key)
            return &entry;
    return nullptr;
}

// The character and whether the key gives one at all (Ctrl+Shift+2 gives U+0000).
bool Translate(UINT key, bool shift, bool caps, bool control, bool alt, char16_t& character)
{
    // Tested before everything else, so Ctrl+Alt silences letters and digits as well. Alt alone
    // changes nothing.
    if (control && alt)
        return false;  // the US layout has no AltGr characters
    if (IsLetter(key)) {
        // Ctrl wins over Shift and Caps Lock: Ctrl+C is 'C' - 'A' + 1 = 3 either way. Without
        // Ctrl, Shift and Caps Lock cancel out, so both together give lower case.
        character = control ? char16_t(key - 'A' + 1) : char16_t(shift != caps ? key : key + ('a' - 'A'));
        return true;
    }
    if (IsKeypadDigit(key)) {
        if (control)
            return false;
        // Shift is ignored here: VK_NUMPAD5 gives '5' with or without it.
        character = char16_t('0' + key - VK_NUMPAD0);
        return true;
    }
    const KeyCharacters* entry = CharactersOf(key);
    if (!entry)
        return false;
    if (!control) {
        character = shift ? entry->shifted : entry->plain;
        return true;
    }
    if (shift) {
        character = entry->controlShifted;
        // A zero in the table normally means no character, so the key has to be checked to tell
        // the real U+0000 from an empty entry.
        return character != 0 || key == '2';  // Ctrl+@ is NUL
    }
    character = entry->control;
    return character != 0;
}

bool KnownLayout(HKL layout)
{
    // A null layout stands for the default one, which is how the variants without a layout
    // parameter call in.
    return !layout || layout == kUsLayout;
}

UINT UnshiftedCharacter(UINT key)
{
    // Letters skip Translate, which would answer lower case with Shift and Caps Lock off.
    if (IsLetter(key))
        return key;
    char16_t character = 0;
    return Translate(key, false, false, false, false, character) ? character : 0;
}

// The name of the key at a scan code: the table's, else its character in upper case.
std::string KeyName(WORD scan, bool ignoreSide)
{
    // Maps the right modifier to the left one's scan code, whose name carries no side: 0x36
    // becomes 0x2A, "Shift", and 0xE038 becomes 0x38, "Alt". Right Shift has no prefix to strip,
    // hence its own case.
    if (ignoreSide) {
        if (scan == 0x36)
            scan = 0x2A;
        else if (scan == (kExtended | 0x1D) || scan == (kExtended | 0x38))
            scan &= 0xFF;
    }
    const PhysicalKey* entry = KeyOfScan(scan);
    if (!entry)
        return {};
    if (entry->name)
        return entry->name;
    const UINT character = UnshiftedCharacter(entry->key);
    // Only printable ASCII can serve as a name; anything else yields an empty string, which
    // GetKeyNameTextA reports as length 0.
    return character > ' ' && character < 0x7F ? std::string(1, char(character)) : std::string();
}

}  // namespace

// The scan code is looked up from the original key, not the generic one, or the side would be
// lost. VK_RCONTROL gives VK_CONTROL, 0x1D and extended; VK_RSHIFT gives VK_SHIFT, 0x36 and not
// extended. A key without a scan code gets 0.
KeyStroke DescribeKey(BYTE virtualKey)
{
    KeyStroke stroke;
    stroke.messageKey = GenericKey(virtualKey);
    const WORD scan = ScanOfKey(virtualKey);
    stroke.scanCode = BYTE(scan & 0xFF);
    stroke.extended = (scan & kExtended) != 0;
    return stroke;
}

// The array must hold 256 entries. Both toggle decisions depend on the state before the press, so
// they are read before the pressed bits change; an auto-repeated press therefore does not flip a
// toggle again.
void ApplyKeyTransition(BYTE* keys, BYTE virtualKey, bool down)
{
    const BYTE generic = GenericKey(virtualKey);
    const bool wasDown = Down(keys, generic);
    // A sided key keeps its own toggle bit beside the generic one. With Left Shift held, pressing
    // Right Shift flips the bit of VK_RSHIFT but not that of VK_SHIFT, which was already down.
    if (down && generic != virtualKey && !Down(keys, virtualKey))
        keys[virtualKey] ^= 0x01;
    // Changes only bit 7, leaving the toggle in bit 0 intact.
    auto set = [&](BYTE key, bool pressed) {
        keys[key] = BYTE(pressed ? (keys[key] | 0x80) : (keys[key] & ~0x80));
    };
    set(virtualKey, down);
    if (generic != virtualKey) {
        // The generic key is down while either side is.
        const BYTE left = generic == VK_SHIFT ? VK_LSHIFT : generic == VK_CONTROL ? VK_LCONTROL : VK_LMENU;
        set(generic, Down(keys, left) || Down(keys, left + 1));
    } else if (generic == VK_SHIFT || generic == VK_CONTROL || generic == VK_MENU) {
        // A generic key stands for the left one; a release lets go of both sides.
        const BYTE left = generic == VK_SHIFT ? VK_LSHIFT : generic == VK_CONTROL ? VK_LCONTROL : VK_LMENU;
        set(left, down);
        if (!down)
            set(BYTE(left + 1), false);
    }
    // For keys without sides the generic key is the key itself, so this is the flip that turns
    // Caps Lock on and off.
    if (down && !wasDown)
        keys[generic] ^= 0x01;
}

// Reads only the generic modifiers, so an array with just VK_LSHIFT pressed counts as unshifted;
// ApplyKeyTransition keeps the generic entries in step. Caps Lock counts by its toggle bit, not by
// being held.
bool KeyCharacter(BYTE virtualKey, const BYTE* keys, char16_t& character)
{
    return Translate(virtualKey, Down(keys, VK_SHIFT), (keys[VK_CAPITAL] & 0x01) != 0, Down(keys, VK_CONTROL),
                     Down(keys, VK_MENU), character);
}

}  // namespace marlevo::user

using namespace marlevo::user;

// The answer is 0 for an unknown layout, map type or code. For VK_HOME, type 0 gives 0x47 and type
// 4 gives 0xE047.
UINT MapVirtualKeyExA(UINT code, UINT mapType, HKL layout)
{
    if (!KnownLayout(layout))
        return 0;
    switch (mapType) {
    case MAPVK_VK_TO_VSC: return code > 0xFF ? 0 : ScanOfKey(code) & 0xFF;
    case MAPVK_VK_TO_VSC_EX: return code > 0xFF ? 0 : ScanOfKey(code);
    case MAPVK_VK_TO_CHAR: return code > 0xFF ? 0 : UnshiftedCharacter(code);
    case MAPVK_VSC_TO_VK:
    case MAPVK_VSC_TO_VK_EX: {
        WORD scan = WORD(code);
        // Only the low 16 bits count, and their high byte must be 0 or 0xE0.
        if ((scan & 0xFF00) != 0 && (scan & 0xFF00) != kExtended)
            return 0;
        const PhysicalKey* entry = KeyOfScan(scan);
        if (!entry)
            return 0;
        if (entry->key == VK_PAUSE)
            return VK_NUMLOCK;  // without the 0xE1 prefix, 0x45 is the Num Lock key's code
        // Type 3 keeps the side: 0x36 gives VK_RSHIFT there and VK_SHIFT under type 1.
        return mapType == MAPVK_VSC_TO_VK ? GenericKey(entry->key) : entry->key;
    }
    default: return 0;
    }
}

UINT MapVirtualKeyA(UINT code, UINT mapType)
{
    return MapVirtualKeyExA(code, mapType, nullptr);
}

int GetKeyNameTextA(LONG lParam, LPSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    // An lParam of 0x011C0000 has scan code 0x1C and bit 24 set, so it becomes 0xE01C, "Num
    // Enter".
    WORD scan = WORD((DWORD(lParam) >> 16) & 0xFF);
    if (lParam & (LONG(1) << 24))
        scan |= kExtended;
    const std::string name = KeyName(scan, (lParam & (LONG(1) << 25)) != 0);
    // One byte is kept for the terminator, so a longer name is cut: "Enter" with size 4 writes
    // "Ent" and returns 3. An unnamed key writes an empty string.
    const size_t length = std::min(name.size(), size_t(size - 1));
    std::memcpy(buffer, name.data(), length);
    buffer[length] = '\0';
    return int(length);
}

int ToUnicodeEx(UINT virtualKey, UINT scanCode, const BYTE* keyState, LPWSTR buffer, int bufferLength, UINT,
                HKL layout)
{
    // Bit 15 of the scan code marks a release; the rest of the scan code is not used, as the
    // virtual key alone picks the character.
    if (!keyState || virtualKey > 0xFF || (scanCode & 0x8000) || !KnownLayout(layout))
        return 0;
    char16_t character = 0;
    if (!KeyCharacter(BYTE(virtualKey), keyState, character))
        return 0;
    // A null or zero-length buffer still returns 1, so a caller can ask whether the key gives a
    // character. The terminator is written only if there is room for it.
    if (buffer && bufferLength > 0) {
        buffer[0] = character;
        if (bufferLength > 1)
            buffer[1] = 0;
    }
    return 1;
}

int ToUnicode(UINT virtualKey, UINT scanCode, const BYTE* keyState, LPWSTR buffer, int bufferLength, UINT flags)
{
    return ToUnicodeEx(virtualKey, scanCode, keyState, buffer, bufferLength, flags, nullptr);
}

int ToAsciiEx(UINT virtualKey, UINT scanCode, const BYTE* keyState, LPWORD character, UINT flags, HKL layout)
{
    WCHAR buffer[2] = {};
    const int count = ToUnicodeEx(virtualKey, scanCode, keyState, buffer, 2, flags, layout);
    // The caller's word stays untouched when there is no character. Callers must go by the count,
    // since Ctrl+Shift+2 returns 1 with a word of 0.
    if (count > 0 && character)
        *character = WORD(buffer[0]);
    return count;
}

int ToAscii(UINT virtualKey, UINT scanCode, const BYTE* keyState, LPWORD character, UINT flags)
{
    return ToAsciiEx(virtualKey, scanCode, keyState, character, flags, nullptr);
}

// Finds the first key and shift state that produce the character, with Caps Lock and Alt taken as
// off. 'a' gives 0x0041, 'A' gives 0x0141 and U+0000 gives 0x0332.
SHORT VkKeyScanExW(WCHAR character, HKL layout)
{
    if (!KnownLayout(layout))
        return -1;
    // Keys in the order of the main block, the keypad digits last; per key the
    // shift states plain, Shift, Ctrl, Ctrl+Shift. So "*" is Shift+8, not the keypad's.
    auto match = [character](UINT key) -> SHORT {
        // Bit 0 of the state is Shift and bit 1 is Ctrl, which is already the layout of the
        // result's high byte. Simpler states come first, so '\r' is plain Enter and not Ctrl+M, as
        // Enter also precedes M in kKeys.
        for (int state = 0; state < 4; ++state) {
            char16_t produced = 0;
            if (Translate(key, state & 1, false, state & 2, false, produced) && produced == character)
                return SHORT((state << 8) | key);
        }
        return -1;
    };
    for (const PhysicalKey& entry : kKeys)
        if (const SHORT found = match(GenericKey(entry.key)); found != -1)
            return found;
    for (UINT key = VK_NUMPAD0; key <= VK_NUMPAD9; ++key)
        if (const SHORT found = match(key); found != -1)
            return found;
    return -1;
}

SHORT VkKeyScanW(WCHAR character)
{
    return VkKeyScanExW(character, nullptr);
}

SHORT VkKeyScanExA(CHAR character, HKL layout)
{
    // The cast makes bytes from 0x80 up compare as such even where CHAR is signed.
    const BYTE byte = BYTE(character);
    return byte < 0x80 ? VkKeyScanExW(WCHAR(byte), layout) : SHORT(-1);  // a lone UTF-8 byte is no character
}

SHORT VkKeyScanA(CHAR character)
{
    return VkKeyScanExA(character, nullptr);
}

// The thread id is ignored, since all threads share the one layout.
HKL GetKeyboardLayout(DWORD)
{
    return kUsLayout;
}

BOOL GetKeyboardLayoutNameA(LPSTR name)
{
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Copies eight digits and the terminator, so the caller's buffer must hold at least
    // KL_NAMELENGTH bytes.
    std::memcpy(name, "00000409", KL_NAMELENGTH);
    return TRUE;
}
