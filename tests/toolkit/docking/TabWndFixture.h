// A host window that records what a tab window tells its parent (and can
// veto activations), page windows of one colour for the tabs, and a
// fixture on a headless desktop (96 DPI unless a test asks otherwise)
// with a fixed tab font.
#pragma once

#include <gtest/gtest.h>

#include <afx.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/docking/KTTabWnd.h"

namespace dockingtest {

struct TabNotice {
    std::string what;  // "change", "changing" or "new"
    int tab;
    bool operator==(const TabNotice& other) const { return what == other.what && tab == other.tab; }
};
std::ostream& operator<<(std::ostream& out, const TabNotice& notice);

class TabHost : public CWnd {
public:
    BOOL Make(const CRect& rect);
    std::vector<TabNotice> Take();
    int vetoTab = -2;  // VIVI_ON_CHANGING_ACTIVE_TAB for this tab is answered 1 (-2: none)
    BOOL renameVeto = FALSE;  // the answer to VIVI_ON_RENAME_TAB
    std::vector<TabNotice> notices;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// A child window painted in one colour; closes (hides) itself on WM_CLOSE.
class TabPage : public CWnd {
public:
    explicit TabPage(COLORREF colour) : m_colour(colour) {}
    BOOL Make(CWnd* parent, UINT id);
    int closeRequests = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override { delete this; }

private:
    COLORREF m_colour;
};

// The middle of the tab in screen coordinates.
CPoint TabScreenCentre(CKTTabWnd* tabs, int tab);

// The tab window's client painted through WM_PRINTCLIENT on a canvas of one colour.
std::unique_ptr<marlevo::testkit::PixelCanvas> PrintTabs(CKTTabWnd* tabs, uint32_t background);

// The tab window's saved state written into, or read back from, the file.
void SaveTabState(CKTBaseTabWnd* tabs, CFile& file);
void LoadTabState(CKTBaseTabWnd* tabs, CFile& file);
// The offsets (0 to the value's length - 1) at which the saved tab state,
// cut there, still loads; every cut should fail.
std::vector<size_t> CutsThatLoad(CKTBaseTabWnd* tabs, const std::vector<BYTE>& bytes);

class TabWndTest : public ::testing::Test {
protected:
    explicit TabWndTest(int dpi = 96) : dpi(dpi), desktop(640, 480, dpi) {}
    void SetUp() override;
    void TearDown() override;

    // A tab window of the style filling the host (400 x 200 unless given),
    // in the fixed font unless the window's own font is asked for.
    CKTTabWnd* MakeTabs(int style, int location = CKTBaseTabWnd::LOCATION_BOTTOM, CSize size = CSize(400, 200),
                        bool fixedFont = true);
    // Adds pages "Tab0".."Tab<n-1>" (or the given labels) as tabs.
    std::vector<TabPage*> AddPages(CKTTabWnd* tabs, int count, const std::vector<std::string>& labels = {});
    // The pages whose windows are visible, as their tab labels in tab order.
    std::string ShownPages(CKTTabWnd* tabs) const;

    int dpi;
    marlevo::testkit::HeadlessDesktop desktop;
    TabHost host;
    CFont font;  // the fixed tab font
    std::vector<std::unique_ptr<CKTTabWnd>> tabWindows;  // the tab windows made, destroyed at the end
};

}  // namespace dockingtest
