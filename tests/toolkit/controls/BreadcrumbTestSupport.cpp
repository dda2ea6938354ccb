/*
 * Puts a breadcrumb control on a popup parent that logs what the control sends it. The fixture's
 * constructor creates both windows, pumps messages until idle and empties the log, so a test
 * starts counting from its own calls. Inserts, hit tests and layout go to the control as messages,
 * and its notifications and deletions come back through the parent's WindowProc.
 */
#include "BreadcrumbTestSupport.h"

#include <algorithm>

#include "platform/testkit/AppSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/user/Inject.h"

namespace breadcrumb_test {

int RecordingParent::Count(UINT code) const
{
    int count = 0;
    for (UINT seen : codes) count += seen == code ? 1 : 0;
    return count;
}

void RecordingParent::Clear()
{
    codes.clear();
    deletedData.clear();
}

LRESULT RecordingParent::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        codes.push_back(header->code);
        // The code is already logged here, so a handler that calls Count sees its own notification
        // included.
        if (onNotify) return onNotify(header);
        return 0;
    }
    if (message == WM_DELETEITEM) {
        const LPARAM data = LPARAM(reinterpret_cast<DELETEITEMSTRUCT*>(lParam)->itemData);
        deletedData.push_back(data);
        if (onDelete) onDelete(data);
        return TRUE;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

BreadcrumbFixture::BreadcrumbFixture(int width, DWORD style)
{
    parent.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, nullptr, HBRUSH(COLOR_BTNFACE + 1)), "stage",
                    WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 200), nullptr, 0);
    crumb.Create(CRect(10, 10, 10 + width, 34), &parent, 300, style);
    marlevo::testkit::PumpAppUntilIdle();
    parent.Clear();
}

BreadcrumbFixture::~BreadcrumbFixture()
{
    // Destroying the control may still send messages to the parent, and the handlers may refer to
    // a test's locals, so they are dropped first.
    parent.onNotify = nullptr;
    parent.onDelete = nullptr;
    crumb.DestroyWindow();
    parent.DestroyWindow();
    marlevo::user::ResetInputState();
}

HBREADCRUMBITEM BreadcrumbFixture::Insert(HBREADCRUMBITEM under, const char* text, BOOL dynamic, LPARAM data,
                                          const char* tooltip)
{
    BREADCRUMBITEMINFO info{};
    info.hParent = under;
    info.pszText = const_cast<LPSTR>(text);
    info.pszTooltip = const_cast<LPSTR>(tooltip);
    info.iImage = -1;
    info.bDynamic = dynamic;
    info.lParam = data;
    return HBREADCRUMBITEM(Send(BCCM_INSERTITEM, 0, LPARAM(&info)));
}

HBREADCRUMBITEM BreadcrumbFixture::Chain(const std::vector<std::string>& texts)
{
    HBREADCRUMBITEM item = crumb.GetRootItem();
    // Each new item becomes the parent of the next: "a", "b" gives root, a, b and returns b. An
    // empty list returns the root.
    for (const std::string& text : texts) item = Insert(item, text.c_str());
    return item;
}

LRESULT BreadcrumbFixture::Send(UINT message, WPARAM wParam, LPARAM lParam)
{
    return crumb.SendMessage(message, wParam, lParam);
}

UINT BreadcrumbFixture::Hit(int x, int y, HBREADCRUMBITEM* item)
{
    BREADCRUMB_NMCLICK click{};
    click.pt = POINT{x, y};
    Send(BCCM_HITTEST, 0, LPARAM(&click));
    if (item != nullptr) *item = click.hItem;
    return click.uHitTest;
}

void BreadcrumbFixture::Layout()
{
    CRect client;
    crumb.GetClientRect(client);
    // At least one pixel each way, so an empty client area still gets a canvas. The picture itself
    // is thrown away.
    marlevo::testkit::PixelCanvas canvas(std::max(1, client.Width()), -std::max(1, client.Height()));
    crumb.SendMessage(WM_PRINTCLIENT, WPARAM(canvas.dc()), PRF_CLIENT);
}

}  // namespace breadcrumb_test
