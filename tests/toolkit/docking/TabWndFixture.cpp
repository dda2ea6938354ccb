/*
 * Builds real tab windows inside a recording host and turns what they do into values a test can
 * compare: notices, labels, pixels and archive bytes. The tab window reports to the host through
 * toolkit messages; the host notes some of them, answers with the vetoes a test has set, and hands
 * the notes over through Take. SetUp has to make the host and the font before MakeTabs is used,
 * and AddPages fills a window that MakeTabs returned. Tab windows belong to the fixture, while
 * pages delete themselves with their windows.
 */
#include "TabWndFixture.h"

#include <ostream>

#include "platform/mfc/Archive.h"
#include "platform/mfc/CMemFile.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTDockingStatics.h"

namespace dockingtest {

// Lets a failed comparison print a notice readably, for instance as changing:1.
std::ostream& operator<<(std::ostream& out, const TabNotice& notice)
{
    return out << notice.what << ":" << notice.tab;
}

BOOL TabHost::Make(const CRect& rect)
{
    return CreateEx(0, KTDocking::WindowClass("TestTabHost"), "host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, rect,
                    nullptr, 0);
}

std::vector<TabNotice> TabHost::Take()
{
    // Swapping empties the member, so the next Take returns just what arrived since this one.
    std::vector<TabNotice> taken;
    taken.swap(notices);
    return taken;
}

LRESULT TabHost::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The ids are variables; testing for a nonzero message keeps WM_NULL from matching an id that
    // is still zero.
    if (message != 0 && message == VIVI_ONCHANGE_ACTIVE_TAB) {
        notices.push_back({"change", static_cast<int>(wParam)});
        return 0;
    }
    if (message != 0 && message == VIVI_ON_CHANGING_ACTIVE_TAB) {
        // Noted before the veto is decided, so a refused activation leaves its "changing" entry
        // too.
        notices.push_back({"changing", static_cast<int>(wParam)});
        return static_cast<int>(wParam) == vetoTab ? 1 : 0;
    }
    if (message != 0 && message == VIVI_ON_RENAME_TAB) return renameVeto;
    if (message != 0 && message == VIVI_ON_GET_TAB_TOOLTIP) {
        // The sender's own structure is filled in place; tab 2 gets "Tip 2".
        auto* request = reinterpret_cast<CKTTabToolTipInfo*>(lParam);
        request->m_strText.Format("Tip %d", request->m_nTabIndex);
        return 0;
    }
    if (message != 0 && message == VIVI_NEW_TAB) {
        notices.push_back({"new", static_cast<int>(wParam)});
        return 1;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

BOOL TabPage::Make(CWnd* parent, UINT id)
{
    return CreateEx(0, KTDocking::WindowClass("TestTabPage"), "", WS_CHILD | WS_CLIPSIBLINGS, CRect(0, 0, 10, 10),
                    parent, id);
}

LRESULT TabPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ERASEBKGND) {
        // An opaque ExtTextOut without text fills the rectangle with the background colour, so no
        // brush has to be made and freed.
        CRect client;
        GetClientRect(&client);
        ::SetBkColor(reinterpret_cast<HDC>(wParam), m_colour);
        ::ExtTextOutA(reinterpret_cast<HDC>(wParam), 0, 0, ETO_OPAQUE, &client, nullptr, 0, nullptr);
        return 1;
    }
    if (message == WM_CLOSE) {
        // The request is counted and swallowed. Default handling would destroy the window, and the
        // page would delete itself while a test still holds its pointer.
        ++closeRequests;
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

CPoint TabScreenCentre(CKTTabWnd* tabs, int tab)
{
    CRect rect;
    tabs->GetTabRect(tab, rect);
    tabs->ClientToScreen(&rect);
    return rect.CenterPoint();
}

std::unique_ptr<marlevo::testkit::PixelCanvas> PrintTabs(CKTTabWnd* tabs, uint32_t background)
{
    CRect client;
    tabs->GetClientRect(&client);
    auto canvas = std::make_unique<marlevo::testkit::PixelCanvas>(client.Width(), client.Height(), background);
    tabs->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas->dc()), PRF_CLIENT);
    return canvas;
}

void SaveTabState(CKTBaseTabWnd* tabs, CFile& file)
{
    // Flushed by its destructor on return, which leaves the file positioned at the end;
    // LoadTabState therefore rewinds first.
    CArchive archive(&file, CArchive::store);
    tabs->Serialize(archive);
}

void LoadTabState(CKTBaseTabWnd* tabs, CFile& file)
{
    file.SeekToBegin();
    CArchive archive(&file, CArchive::load);
    tabs->Serialize(archive);
}

// Tries each shorter length on the same tab window: 10 bytes give the cuts 0 to 9, never the full
// 10. An empty result means that each cut was refused.
std::vector<size_t> CutsThatLoad(CKTBaseTabWnd* tabs, const std::vector<BYTE>& bytes)
{
    std::vector<size_t> loaded;
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        CMemFile truncated;
        truncated.Write(bytes.data(), static_cast<UINT>(cut));
        truncated.SeekToBegin();
        try {
            CArchive archive(&truncated, CArchive::load);
            tabs->Serialize(archive);
            loaded.push_back(cut);
        } catch (CArchiveException* e) {
            // MFC throws its exceptions as pointers, which the catcher has to release. Exceptions
            // of other types pass through.
            e->Delete();
        }
    }
    return loaded;
}

void TabWndTest::SetUp()
{
    // The desktop is already there, as a member, so the global data is rebuilt from this test's
    // DPI before any window is made.
    KTRebuildGlobalDataForTest();
    ASSERT_TRUE(host.Make(CRect(0, 0, 400, 200)));
    ASSERT_TRUE(font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, _T("Sans")));
}

void TabWndTest::TearDown()
{
    // Tab windows go before the host, their parent; those a test has already destroyed have no
    // handle and are skipped.
    for (auto& tabs : tabWindows) {
        if (tabs->GetSafeHwnd() != nullptr) tabs->DestroyWindow();
    }
    tabWindows.clear();
    if (dpi != 96) {
        // Later tests find the global data of the standard screen.
        marlevo::testkit::HeadlessDesktop standard(320, 240, 96);
        KTRebuildGlobalDataForTest();
    }
    if (host.GetSafeHwnd() != nullptr) host.DestroyWindow();
}

CKTTabWnd* TabWndTest::MakeTabs(int style, int location, CSize size, bool fixedFont)
{
    host.SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    tabWindows.push_back(std::make_unique<CKTTabWnd>());
    CKTTabWnd* tabs = tabWindows.back().get();
    EXPECT_TRUE(tabs->CreateTabs(style, CRect(0, 0, size.cx, size.cy), &host, 100, location));
    if (fixedFont) tabs->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), TRUE);
    return tabs;
}

// Missing labels are made up: three pages with the one label "A" become A, Tab1, Tab2. Colours
// repeat after four pages.
std::vector<TabPage*> TabWndTest::AddPages(CKTTabWnd* tabs, int count, const std::vector<std::string>& labels)
{
    static const COLORREF kColours[] = {RGB(200, 60, 60), RGB(60, 160, 60), RGB(60, 60, 200), RGB(200, 180, 40)};
    std::vector<TabPage*> pages;
    for (int i = 0; i < count; ++i) {
        auto* page = new TabPage(kColours[i % 4]);
        EXPECT_TRUE(page->Make(tabs, 200 + i));
        const std::string label = i < static_cast<int>(labels.size()) ? labels[i] : "Tab" + std::to_string(i);
        tabs->AddTab(page, label.c_str(), -1, FALSE);
        pages.push_back(page);
    }
    return pages;
}

std::string TabWndTest::ShownPages(CKTTabWnd* tabs) const
{
    std::string shown;
    for (int i = 0; i < tabs->GetTabsNum(); ++i) {
        CWnd* window = tabs->GetTabWnd(i);
        // Reads the page's own style bit, so a hidden parent does not make a shown page count as
        // hidden.
        if (window != nullptr && (window->GetStyle() & WS_VISIBLE) != 0) {
            if (!shown.empty()) shown += ",";
            shown += static_cast<const char*>(tabs->GetTabLabel(i));
        }
    }
    return shown;
}

}  // namespace dockingtest
