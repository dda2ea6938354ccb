/*
 * Finds a menu entry by having a hidden window post a message to itself. The handler set in the
 * constructor posts it again through Ask while the menu is not ready, up to 200 looks over the
 * object's life, and then writes to the caller's two variables, which must live as long as looks
 * can arrive.
 */
#include "MenuEntryLooker.h"

#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/toolbars/KTToolbarButton.h"

namespace controls_test {

namespace {

constexpr UINT kLookAtMenu = WM_APP + 41;
constexpr int kMenuLooks = 200;

}  // namespace

MenuEntryLooker::MenuEntryLooker(int entry, std::atomic<bool>& found, POINT& centre)
{
    m_window = m_spy.Create("looker", WS_POPUP, 0, 0, 1, 1);
    m_spy.SetHandler([this, entry, &found, &centre](HWND, UINT message, WPARAM, LPARAM, LRESULT&) {
        if (message != kLookAtMenu) return false;
        CKTPopupMenu* popup = CKTPopupMenu::GetActiveMenu();
        // The count is checked before the button is fetched, so the index is in range below.
        if (popup == nullptr || popup->GetMenuBar() == nullptr || popup->GetMenuBar()->GetCount() <= entry ||
            !popup->IsWindowVisible()) {
            if (++m_looks < kMenuLooks) Ask();
            return true;
        }
        CRect item = popup->GetMenuBar()->GetButton(entry)->Rect();
        popup->GetMenuBar()->ClientToScreen(item);
        // Written before the flag, so a thread that sees the flag set reads a finished point.
        centre = item.CenterPoint();
        found = true;
        return true;
    });
}

void MenuEntryLooker::Ask() const { ::PostMessage(m_window, kLookAtMenu, 0, 0); }

}  // namespace controls_test
