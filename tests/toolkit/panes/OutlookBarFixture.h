// An Outlook bar in a toolkit frame with a dock manager on the headless
// desktop; the frame may veto page changes and counts the changes it hears.
#pragma once

#include <gtest/gtest.h>

#include <afx.h>

#include <functional>

#include "platform/testkit/MessageSpy.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/panes/KTOutlookBar.h"
#include "toolkit/panes/KTOutlookBarPane.h"
#include "toolkit/panes/KTOutlookWnd.h"

namespace outlooktest {

class BarFrame : public CKTFrameWnd {
public:
    BOOL vetoChanges = FALSE;
    int changes = 0;
    // Runs (once) when a modal dialog owned by the frame first waits for input.
    std::function<void(HWND dialog)> onDialogIdle;
    BOOL Make(const CRect& rect);

protected:
    void OnEnterIdle(UINT reason, CWnd* window);
    LRESULT OnChanging(WPARAM, LPARAM) { return vetoChanges; }
    LRESULT OnChanged(WPARAM, LPARAM)
    {
        ++changes;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

class OutlookBarTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The bar at (0, 0, width, height) of the frame's client area.
    void MakeBar(int width, int height, DWORD controlBarStyle = 0);
    // Custom pages "Page 1" ... with ids 501 ...
    void AddPages(int count);
    void ResizeBar(int width, int height);
    CKTOutlookWnd& Tabs() { return *bar->GetOutlookWnd(); }
    CRect PageButton(int tab) const;

    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    BarFrame* frame = nullptr;
    CKTOutlookBar* bar = nullptr;
};

}  // namespace outlooktest
