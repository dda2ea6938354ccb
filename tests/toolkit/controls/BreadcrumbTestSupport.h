// What the breadcrumb tests share: a parent that records the control's
// notifications and deletions and may answer them, and a breadcrumb
// filled through its messages.
#pragma once

#include <afx.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/afxwin/CWnd.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/controls/KTBreadcrumb.h"

namespace breadcrumb_test {

// Records every WM_NOTIFY code and the data of every WM_DELETEITEM; a
// handler may answer a notification (its result is the answer).
class RecordingParent : public CWnd {
public:
    std::vector<UINT> codes;
    std::vector<LPARAM> deletedData;
    std::function<LRESULT(NMHDR*)> onNotify;
    // Runs after a WM_DELETEITEM is recorded, with the item's data.
    std::function<void(LPARAM)> onDelete;

    int Count(UINT code) const;
    void Clear();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class BreadcrumbFixture {
public:
    explicit BreadcrumbFixture(int width = 400, DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    virtual ~BreadcrumbFixture();

    HBREADCRUMBITEM Insert(HBREADCRUMBITEM parent, const char* text, BOOL dynamic = FALSE, LPARAM data = 0,
                           const char* tooltip = nullptr);
    // A chain of items below the root, each the parent of the next; the last one.
    HBREADCRUMBITEM Chain(const std::vector<std::string>& texts);
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // The hit-test code and item at a client point.
    UINT Hit(int x, int y, HBREADCRUMBITEM* item = nullptr);
    // Lays out now (as a paint would).
    void Layout();

    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    RecordingParent parent;
    CKTBreadcrumb crumb;
};

}  // namespace breadcrumb_test
