#include "platform/testkit/InputScript.h"

#include "platform/user/Inject.h"

namespace marlevo::testkit {

using user::InjectMouseButton;
using user::MouseButton;

void PressKey(BYTE virtualKey)
{
    user::InjectKey(virtualKey, true);
    user::InjectKey(virtualKey, false);
}

void ClickAt(POINT point, int clicks)
{
    user::InjectMouseMove(point);
    for (int click = 0; click < clicks; ++click) {
        InjectMouseButton(MouseButton::Left, true);
        InjectMouseButton(MouseButton::Left, false);
    }
}

void Drag(POINT from, const std::vector<POINT>& path)
{
    user::InjectMouseMove(from);
    InjectMouseButton(MouseButton::Left, true);
    for (POINT point : path)
        user::InjectMouseMove(point);
    InjectMouseButton(MouseButton::Left, false);
}

}  // namespace marlevo::testkit
