// X key symbols to virtual keys on the US layout: the X display turns each
// key event into the same injected key the headless screen takes, and the
// layer's TranslateMessage makes the characters from them.
#pragma once

#include <string>

#include "platform/base/Types.h"

namespace marlevo::x11 {

struct KeyMapping {
    BYTE virtualKey = 0;  // what WM_KEYDOWN carries (VK_SHIFT for either shift key); 0: not a key we use
    BYTE sidedKey = 0;    // the left/right form of a modifier (VK_LSHIFT, VK_RCONTROL...), else virtualKey
    bool extended = false;  // the key sits on the extended block (right Ctrl/Alt, navigation, keypad Enter and /)
};

// `unshifted` is the key's symbol without modifiers (level 0), `numLockLevel`
// its symbol with Num Lock applied (level 1); keypad keys give digits only
// while `numLock` is on, as on the reference keyboard.
KeyMapping MapKeySymbol(unsigned long unshifted, unsigned long numLockLevel, bool numLock);

// The UTF-8 bytes of the character a symbol types when it is not ASCII
// (Latin-1 symbols and the Unicode range 0x01000000 + code point); empty for
// ASCII and for symbols that type nothing. Such characters reach the focus
// window as WM_CHAR bytes, as 8-bit windows receive them.
std::string NonAsciiCharacter(unsigned long symbol);

}  // namespace marlevo::x11
