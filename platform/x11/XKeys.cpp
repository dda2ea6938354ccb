/*
 * Turns X key symbols into virtual-key values and, for characters outside ASCII, into UTF-8 bytes.
 * MapKeySymbol takes the consecutive ranges (letters, digits, function keys) by arithmetic, then
 * scans a fixed table, and last treats the symbol as a keypad key, where the Num Lock state picks
 * the digit or the navigation reading. NonAsciiCharacter is separate from that path and works from
 * the symbol's number alone. Both depend on their arguments only, so they can be called in any
 * order.
 */
#include "platform/x11/XKeys.h"

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

#include <iterator>

namespace marlevo::x11 {
namespace {

// Virtual-key values of the reference keyboard (only the ones the tables below need).
constexpr BYTE kBack = 0x08, kTab = 0x09, kClear = 0x0C, kReturn = 0x0D, kShift = 0x10, kControl = 0x11,
               kMenu = 0x12, kPause = 0x13, kCapital = 0x14, kEscape = 0x1B, kSpace = 0x20, kPrior = 0x21,
               kNext = 0x22, kEnd = 0x23, kHome = 0x24, kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28,
               kSnapshot = 0x2C, kInsert = 0x2D, kDelete = 0x2E, kHelp = 0x2F, kLWin = 0x5B, kRWin = 0x5C,
               kApps = 0x5D, kNumpad0 = 0x60, kMultiply = 0x6A, kAdd = 0x6B, kSeparator = 0x6C, kSubtract = 0x6D,
               kDecimal = 0x6E, kDivide = 0x6F, kF1 = 0x70, kNumLock = 0x90, kScroll = 0x91, kLShift = 0xA0,
               kRShift = 0xA1, kLControl = 0xA2, kRControl = 0xA3, kLMenu = 0xA4, kRMenu = 0xA5, kOem1 = 0xBA,
               kOemPlus = 0xBB, kOemComma = 0xBC, kOemMinus = 0xBD, kOemPeriod = 0xBE, kOem2 = 0xBF,
               kOem3 = 0xC0, kOem4 = 0xDB, kOem5 = 0xDC, kOem6 = 0xDD, kOem7 = 0xDE, kOem102 = 0xE2,
               kBrowserBack = 0xA6, kBrowserForward = 0xA7, kVolumeMute = 0xAD, kVolumeDown = 0xAE,
               kVolumeUp = 0xAF;
// Both numberings run without gaps over these keys, so F24 lands on 0x70 + 23 = 0x87.
constexpr int kFunctionKeys = 24;

// One table row. The rows are filled by position, so the field order must not change without them.
// key and sided differ only in the Shift, Control and Alt rows.
struct Entry {
    unsigned long symbol;
    BYTE key;
    BYTE sided;
    // Tells apart keys that share a virtual key: Return and keypad Enter both give kReturn, and
    // only the keypad one is extended.
    bool extended;
};

// Symbols whose key does not depend on Num Lock.
constexpr Entry kKeys[] = {
    {XK_BackSpace, kBack, kBack, false},
    {XK_Tab, kTab, kTab, false},
    {XK_ISO_Left_Tab, kTab, kTab, false},
    {XK_Return, kReturn, kReturn, false},
    {XK_Escape, kEscape, kEscape, false},
    {XK_space, kSpace, kSpace, false},
    {XK_Pause, kPause, kPause, false},
    {XK_Break, kPause, kPause, false},
    {XK_Caps_Lock, kCapital, kCapital, false},
    {XK_Num_Lock, kNumLock, kNumLock, true},
    {XK_Scroll_Lock, kScroll, kScroll, false},
    {XK_Print, kSnapshot, kSnapshot, true},
    {XK_Sys_Req, kSnapshot, kSnapshot, true},
    {XK_Help, kHelp, kHelp, true},
    {XK_Shift_L, kShift, kLShift, false},
    {XK_Shift_R, kShift, kRShift, false},
    {XK_Control_L, kControl, kLControl, false},
    {XK_Control_R, kControl, kRControl, true},
    {XK_Alt_L, kMenu, kLMenu, false},
    {XK_Meta_L, kMenu, kLMenu, false},
    {XK_Alt_R, kMenu, kRMenu, true},
    {XK_Meta_R, kMenu, kRMenu, true},
    {XK_ISO_Level3_Shift, kMenu, kRMenu, true},  // AltGr
    {XK_Super_L, kLWin, kLWin, true},
    {XK_Super_R, kRWin, kRWin, true},
    {XK_Menu, kApps, kApps, true},
    // Navigation block: extended keys.
    {XK_Home, kHome, kHome, true},
    {XK_End, kEnd, kEnd, true},
    {XK_Prior, kPrior, kPrior, true},
    {XK_Next, kNext, kNext, true},
    {XK_Left, kLeft, kLeft, true},
    {XK_Right, kRight, kRight, true},
    {XK_Up, kUp, kUp, true},
    {XK_Down, kDown, kDown, true},
    {XK_Insert, kInsert, kInsert, true},
    {XK_Delete, kDelete, kDelete, true},
    // OEM keys of the US layout, by their unshifted symbol.
    {XK_semicolon, kOem1, kOem1, false},
    {XK_equal, kOemPlus, kOemPlus, false},
    {XK_comma, kOemComma, kOemComma, false},
    {XK_minus, kOemMinus, kOemMinus, false},
    {XK_period, kOemPeriod, kOemPeriod, false},
    {XK_slash, kOem2, kOem2, false},
    {XK_grave, kOem3, kOem3, false},
    {XK_bracketleft, kOem4, kOem4, false},
    {XK_backslash, kOem5, kOem5, false},
    {XK_bracketright, kOem6, kOem6, false},
    {XK_apostrophe, kOem7, kOem7, false},
    {XK_less, kOem102, kOem102, false},  // the 102nd key of ISO keyboards
    // Keypad keys that are the same with and without Num Lock.
    {XK_KP_Enter, kReturn, kReturn, true},
    {XK_KP_Divide, kDivide, kDivide, true},
    {XK_KP_Multiply, kMultiply, kMultiply, false},
    {XK_KP_Subtract, kSubtract, kSubtract, false},
    {XK_KP_Add, kAdd, kAdd, false},
    {XK_KP_Separator, kSeparator, kSeparator, false},
    // Media keys some keyboards have.
    {XF86XK_Back, kBrowserBack, kBrowserBack, true},
    {XF86XK_Forward, kBrowserForward, kBrowserForward, true},
    {XF86XK_AudioMute, kVolumeMute, kVolumeMute, true},
    {XF86XK_AudioLowerVolume, kVolumeDown, kVolumeDown, true},
    {XF86XK_AudioRaiseVolume, kVolumeUp, kVolumeUp, true},
};

// Keypad keys without Num Lock: the navigation keys they double as (not extended).
constexpr Entry kKeypadNavigation[] = {
    {XK_KP_Home, kHome, kHome, false},     {XK_KP_End, kEnd, kEnd, false},
    {XK_KP_Prior, kPrior, kPrior, false},  {XK_KP_Next, kNext, kNext, false},
    {XK_KP_Left, kLeft, kLeft, false},     {XK_KP_Right, kRight, kRight, false},
    {XK_KP_Up, kUp, kUp, false},           {XK_KP_Down, kDown, kDown, false},
    {XK_KP_Insert, kInsert, kInsert, false}, {XK_KP_Delete, kDelete, kDelete, false},
    {XK_KP_Begin, kClear, kClear, false},
};

// For keys with no left or right form and no extended flag.
KeyMapping Plain(BYTE key)
{
    return KeyMapping{key, key, false};
}

// A linear scan in which the first match wins. A miss leaves mapping untouched, so MapKeySymbol
// can try one table after another with the same variable.
bool Find(const Entry* table, size_t count, unsigned long symbol, KeyMapping& mapping)
{
    for (size_t i = 0; i < count; ++i)
        if (table[i].symbol == symbol) {
            mapping = KeyMapping{table[i].key, table[i].sided, table[i].extended};
            return true;
        }
    return false;
}

// A keypad digit or decimal point as Num Lock gives it.
bool KeypadDigit(unsigned long symbol, KeyMapping& mapping)
{
    // Keypad digits are consecutive in both numberings: XK_KP_7 gives 0x60 + 7 = 0x67.
    if (symbol >= XK_KP_0 && symbol <= XK_KP_9) {
        mapping = Plain(BYTE(kNumpad0 + (symbol - XK_KP_0)));
        return true;
    }
    if (symbol == XK_KP_Decimal) {
        mapping = Plain(kDecimal);
        return true;
    }
    return false;
}

}  // namespace

KeyMapping MapKeySymbol(unsigned long unshifted, unsigned long numLockLevel, bool numLock)
{
    // Letter keys use the capital's ASCII code: XK_c is 2 past XK_a, so it gives 'A' + 2 = 'C'
    // (0x43).
    if (unshifted >= XK_a && unshifted <= XK_z)
        return Plain(BYTE('A' + (unshifted - XK_a)));
    // A capital symbol names the same key as the small one and already equals its virtual key.
    if (unshifted >= XK_A && unshifted <= XK_Z)
        return Plain(BYTE(unshifted));
    if (unshifted >= XK_0 && unshifted <= XK_9)
        return Plain(BYTE(unshifted));
    // The upper end is exclusive, so XK_F1 + 24 is the first symbol left out. XK_F5 gives 0x70 + 4
    // = 0x74.
    if (unshifted >= XK_F1 && unshifted < XK_F1 + kFunctionKeys)
        return Plain(BYTE(kF1 + (unshifted - XK_F1)));
    KeyMapping mapping;
    // Comes before the keypad steps so that keypad Enter and the operators map alike whatever
    // numLock says.
    if (Find(kKeys, std::size(kKeys), unshifted, mapping))
        return mapping;
    // Keypad digit keys: digits with Num Lock, navigation without.
    if (numLock && KeypadDigit(numLockLevel, mapping))
        return mapping;
    // Reached with Num Lock off, or when the level 1 symbol is no digit or decimal point. For a
    // key with XK_KP_Home and XK_KP_7, Num Lock on gives 0x67 above and off gives kHome here.
    if (Find(kKeypadNavigation, std::size(kKeypadNavigation), unshifted, mapping))
        return mapping;
    // Catches a keypad whose level 0 symbol is already a digit, which still maps when numLock is
    // off.
    if (KeypadDigit(unshifted, mapping))
        return mapping;
    // The zero virtualKey tells the caller that the symbol has no key here.
    return KeyMapping{};
}

std::string NonAsciiCharacter(unsigned long symbol)
{
    // Stays 0 for a symbol outside the three ranges below, and the check after them then returns
    // empty.
    unsigned long code = 0;
    if (symbol >= 0xA0 && symbol <= 0xFF)
        code = symbol;  // Latin-1 symbols are their code points
    else if (symbol >= 0x20A0 && symbol <= 0x20AC)
        code = symbol;  // the currency symbols sit at their code points too (the euro sign of AltGr+E)
    else if ((symbol & 0xFF000000ul) == 0x01000000ul)
        code = symbol & 0x00FFFFFFul;
    // Also drops surrogates and values past the end of Unicode. 0x01000041 is a plain 'A' in the
    // Unicode range and gives an empty string too.
    if (code < 0x80 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return std::string();
    std::string bytes;
    if (code < 0x800) {
        // Two bytes: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9 from the shared last
        // step.
        bytes += char(0xC0 | (code >> 6));
    } else if (code < 0x10000) {
        // Three bytes: the euro sign 0x20AC gives 0xE2, 0x82 and then 0xAC.
        bytes += char(0xE0 | (code >> 12));
        bytes += char(0x80 | ((code >> 6) & 0x3F));
    } else {
        // Four bytes: 0x1F600 gives 0xF0, 0x9F, 0x98 and then 0x80.
        bytes += char(0xF0 | (code >> 18));
        bytes += char(0x80 | ((code >> 12) & 0x3F));
        bytes += char(0x80 | ((code >> 6) & 0x3F));
    }
    // The lowest six bits form the last byte at every length, so the branches above leave it out.
    bytes += char(0x80 | (code & 0x3F));
    return bytes;
}

}  // namespace marlevo::x11
