// For the tests on a real display: a hidden window that finds an entry of
// the open toolkit popup menu. Ask() posts it a look, which is served even
// inside the menu's modal loop; it looks again until the menu is visible
// with the entry, then keeps the entry's screen centre and sets the flag.
#pragma once

#include <afx.h>

#include <atomic>

#include "platform/testkit/MessageSpy.h"

namespace controls_test {

class MenuEntryLooker {
public:
    MenuEntryLooker(int entry, std::atomic<bool>& found, POINT& centre);
    MenuEntryLooker(const MenuEntryLooker&) = delete;
    MenuEntryLooker& operator=(const MenuEntryLooker&) = delete;

    void Ask() const;

private:
    marlevo::testkit::MessageSpy m_spy;
    HWND m_window = nullptr;
    int m_looks = 0;
};

}  // namespace controls_test
