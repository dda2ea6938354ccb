/*
 * Turns keys, text and mouse gestures into sequences of injected input events. TypeText looks up
 * the key for each byte and goes through PressChord, which wraps PressKey in its modifiers; the
 * click helpers share ClickAt. The order of injection is the order of the gesture, so a move comes
 * before the button or wheel event that depends on the position.
 */
#include "platform/testkit/InputScript.h"

#include <algorithm>
#include <iterator>

#include "platform/testkit/MessageSpy.h"

namespace marlevo::testkit {
namespace {

using user::InjectMouseButton;

// The index is the bit number in a chord: bit 0 is Shift, bit 1 Ctrl, bit 2 Alt, as in
// ChordModifier.
constexpr BYTE kModifierKeys[] = {VK_SHIFT, VK_CONTROL, VK_MENU};

// The key that types an ASCII byte, with its chord modifiers; false when no key does.
bool KeyForByte(unsigned char byte, BYTE& virtualKey, UINT& modifiers)
{
    switch (byte) {
    case '\n': virtualKey = VK_RETURN; modifiers = 0; return true;
    case '\t': virtualKey = VK_TAB; modifiers = 0; return true;
    case '\b': virtualKey = VK_BACK; modifiers = 0; return true;
    default: break;
    }
    if (byte < 0x20 || byte >= 0x7F)
        return false;
    const SHORT scan = VkKeyScanA(CHAR(byte));
    // Must be tested before the split, since -1 would read as key 0xFF with all three modifiers.
    // On a US layout 'A' gives 0x0141: key 0x41 with Shift.
    if (scan == -1)
        return false;
    virtualKey = BYTE(scan & 0xFF);
    modifiers = UINT((scan >> 8) & 0x7);  // the layout's 1 Shift, 2 Ctrl, 4 Alt match the chord bits
    return true;
}

}  // namespace

void PressKey(BYTE virtualKey)
{
    user::InjectKey(virtualKey, true);
    user::InjectKey(virtualKey, false);
}

void PressChord(UINT modifiers, BYTE virtualKey)
{
    for (size_t bit = 0; bit < std::size(kModifierKeys); ++bit)
        if (modifiers & (1u << bit))
            user::InjectKey(kModifierKeys[bit], true);
    PressKey(virtualKey);
    for (size_t bit = std::size(kModifierKeys); bit-- > 0;)
        if (modifiers & (1u << bit))
            user::InjectKey(kModifierKeys[bit], false);
}

void TypeText(std::string_view utf8)
{
    // Unsigned, so bytes of multi-byte characters stay above 0x7F and get no key; "é" is injected
    // as 0xC3, then 0xA9.
    for (unsigned char byte : utf8) {
        BYTE key = 0;
        UINT modifiers = 0;
        if (KeyForByte(byte, key, modifiers))
            PressChord(modifiers, key);
        else
            user::InjectCharacterByte(byte);
    }
}

void ClickAt(POINT point, int clicks, MouseButton button)
{
    user::InjectMouseMove(point);
    for (int click = 0; click < clicks; ++click) {
        InjectMouseButton(button, true);
        InjectMouseButton(button, false);
    }
}

void RightClickAt(POINT point)
{
    ClickAt(point, 1, MouseButton::Right);
}

void DoubleClickAt(POINT point)
{
    ClickAt(point, 2);
}

void Drag(POINT from, const std::vector<POINT>& path)
{
    user::InjectMouseMove(from);
    InjectMouseButton(MouseButton::Left, true);
    for (POINT point : path)
        user::InjectMouseMove(point);
    InjectMouseButton(MouseButton::Left, false);
}

void WheelAt(POINT point, int delta)
{
    user::InjectMouseMove(point);
    user::InjectMouseWheel(delta);
}

void HoldButton(POINT point, DWORD milliseconds, MouseButton button, DWORD stepMs)
{
    // With a step of 0 the loop below would never end.
    if (stepMs == 0)
        stepMs = 1;
    user::InjectMouseMove(point);
    InjectMouseButton(button, true);
    // Lets the window handle the press, and start any repeat timer, before the clock moves.
    PumpUntilIdle();
    for (DWORD held = 0; held < milliseconds; held += stepMs) {
        // The last step is cut to what is left: 25 ms in steps of 10 advances 10, 10 and 5.
        HeadlessDesktop::AdvanceTime(std::min(stepMs, milliseconds - held));
        PumpUntilIdle();
    }
    InjectMouseButton(button, false);
    PumpUntilIdle();
}

}  // namespace marlevo::testkit
