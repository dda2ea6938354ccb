// Internal to platform/user: the layout table as the input path uses it.
#pragma once

#include "platform/base/Types.h"

namespace marlevo::user {

// What a key message carries for a virtual key: left and right keys become
// the generic key (VK_LSHIFT gives VK_SHIFT) with their own scan code.
struct KeyStroke {
    BYTE messageKey = 0;
    BYTE scanCode = 0;
    bool extended = false;
};
KeyStroke DescribeKey(BYTE virtualKey);

// Applies a press or release to a 256-byte key-state array: the key itself,
// its generic or side counterparts, and the toggle bit of the generic key
// (toggled on each press, as Caps Lock shows it).
void ApplyKeyTransition(BYTE* keys, BYTE virtualKey, bool down);

// The character a key gives with the key state; false for none (Ctrl+Shift+2 gives U+0000).
bool KeyCharacter(BYTE virtualKey, const BYTE* keys, char16_t& character);

}  // namespace marlevo::user
