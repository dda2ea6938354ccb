// The ribbon's "Options" sheet: command 32847 and the bar's customisation
// request open it with the quick access toolbar's page alone, list
// navigation 124 pixels wide, and the three command groups first in the
// page's category list; the request is answered as handled.
#include "MainFrameFixture.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/Pinger.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/dialogs/sheet/KTPropertySheet.h"
#include "toolkit/ribbon/KTRibbonMessages.h"
#include "toolkit/ribbon/customize/KTRibbonCustomizeQATPage.h"

namespace frametest {
namespace {

// What the sheet showed, read while it waited for input.
struct OptionsSeen {
    std::string caption;
    int pages = 0;
    // The -1 defaults mark values that were never read. If the dialog turns out not to be a
    // property sheet, navigationWidth stays -1 and cannot pass for the expected 124.
    int look = -1;
    int navigationWidth = -1;
    bool qatPage = false;
    std::vector<std::string> groupNames;
    // Parallel to groupNames: entry i holds the command ids of the group named at index i.
    std::vector<std::vector<UINT>> groupIds;
    std::vector<std::string> categories;  // the page's category list, first entries
};

class OptionsTest : public MainFrameFixture {
protected:
    void MakeScriptedFrame()
    {
        // The factory notes the raw pointer before it hands the frame over, because the tests need
        // the scripted type to queue their steps. A failed assertion here returns from this helper
        // alone, not from the test that called it.
        ASSERT_TRUE(MakeFrameWith([this](CMarlevoApp& app) {
            auto frame = std::make_unique<ScriptedMainFrame>(app, SilentPinger());
            m_scripted = frame.get();
            return frame;
        }));
    }
    // The next dialog is read into `seen` and cancelled.
    void ReadAndCancel(OptionsSeen& seen)
    {
        // The step holds `seen` by reference, so that object has to outlive the showing of the
        // dialog. Everything is copied out here because the sheet's page and controls are
        // reachable only while it is open.
        m_scripted->steps.push_back([&seen](HWND dialog) {
            char caption[64] = {};
            ::GetWindowTextA(dialog, caption, sizeof caption);
            seen.caption = caption;
            // The permanent map yields only a window object that already exists for this handle,
            // and null otherwise. The cast passes null through, so another kind of dialog leaves
            // the defaults in place and is still cancelled below.
            auto* sheet = dynamic_cast<CKTPropertySheet*>(CWnd::FromHandlePermanent(dialog));
            if (sheet != nullptr) {
                seen.pages = sheet->GetPageCount();
                seen.look = sheet->GetLook();
                seen.navigationWidth = sheet->GetNavigationWidth();
                auto* page = dynamic_cast<CKTRibbonCustomizeQATPage*>(sheet->GetActivePage());
                seen.qatPage = page != nullptr;
                if (page != nullptr) {
                    for (const auto& group : page->GetCustomGroups()) {
                        seen.groupNames.emplace_back(static_cast<const char*>(group->m_strName));
                        seen.groupIds.push_back(group->m_ids);
                    }
                    // Reads at most three entries, as the list may go on after the groups. A
                    // shorter list gives fewer names, which then fails the comparison with
                    // kGroupNames.
                    for (int i = 0; i < page->m_wndCategories.GetCount() && i < 3; ++i) {
                        CString text;
                        page->m_wndCategories.GetLBText(i, text);
                        seen.categories.emplace_back(static_cast<const char*>(text));
                    }
                }
            }
            ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDCANCEL)));
        });
    }

    // Not owned. Null until MakeScriptedFrame has run, so no step can be queued before that.
    ScriptedMainFrame* m_scripted = nullptr;
};

// The order matters: it is compared with the page's groups and with the start of its category
// list.
const std::vector<std::string> kGroupNames{"Popular Commands", "Commands not in the Ribbon", "All Commands"};
const std::vector<UINT> kPopular{57600, 57601, 57603, 57609, 57608, 57643};

// The ids of `wanted` found in `list`, in the list's order.
std::vector<UINT> InOrderAmong(const std::vector<UINT>& wanted, const std::vector<UINT>& list)
{
    // Ids keep the order and any repeats of `list`. With wanted {1, 2} and list {2, 9, 1} the
    // result is {2, 1}, so equality with `wanted` shows that each id is present, once, and in that
    // order.
    std::vector<UINT> found;
    for (const UINT id : list)
        if (std::find(wanted.begin(), wanted.end(), id) != wanted.end())
            found.push_back(id);
    return found;
}

TEST_F(OptionsTest, TheCommandAndTheBarsRequestOpenTheOptionsSheet)
{
    MakeScriptedFrame();
    std::vector<UINT> notInRibbon;
    // The two collections differ only in the first flag. They serve below as the expected contents
    // of the second and third groups.
    Frame().Ribbon().CollectCommandIDs(notInRibbon, TRUE, TRUE, FALSE);
    std::vector<UINT> all;
    Frame().Ribbon().CollectCommandIDs(all, FALSE, TRUE, FALSE);
    // The categories' commands in their order, the tab row's (its drop-downs'
    // items and the about button) only among all commands.
    const std::vector<UINT> ribbonCommands{57665, 32869, 32957, 32804, 32871, 32860,
                                           32861, 32853, 32856, 32857, 32946, 32947};
    const std::vector<UINT> tabRowCommands{32831, 32832, 32833, 32834, 32877, 32951, 32879, 57664};
    EXPECT_EQ(InOrderAmong(ribbonCommands, notInRibbon), ribbonCommands);
    EXPECT_EQ(InOrderAmong(ribbonCommands, all), ribbonCommands);
    EXPECT_EQ(InOrderAmong(tabRowCommands, notInRibbon), std::vector<UINT>{});
    EXPECT_EQ(InOrderAmong(tabRowCommands, all), tabRowCommands);

    struct Case {
        const char* how;
        std::function<LRESULT()> open;
        LRESULT result;  // -1: not looked at
    };
    const Case cases[] = {
        {"command 32847", [this] { return Frame().SendMessage(WM_COMMAND, 32847, 0); }, -1},
        {"the bar's request",
         [this] {
             // The request is sent straight to the frame with the ribbon's address in LPARAM, so
             // no mouse input on the bar is needed.
             return Frame().SendMessage(VIVI_ON_RIBBON_CUSTOMIZE(), 0, reinterpret_cast<LPARAM>(&Frame().Ribbon()));
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        OptionsSeen seen;
        // Has to be queued before open(): SendMessage returns only after the handler has finished,
        // so the step must already be waiting when the sheet appears.
        ReadAndCancel(seen);
        const LRESULT result = c.open();
        if (c.result != -1) {
            EXPECT_EQ(result, c.result) << "the request is answered as handled";
        }
        // An empty queue shows that the step was used up. Without this check a sheet that never
        // opened would show only as wrong default values.
        EXPECT_TRUE(m_scripted->steps.empty()) << "a sheet was shown";
        EXPECT_EQ(m_scripted->unexpected, 0);
        EXPECT_EQ(seen.caption, "Options");
        EXPECT_EQ(seen.pages, 1);
        EXPECT_TRUE(seen.qatPage);
        EXPECT_EQ(seen.look, CKTPropertySheet::LookList);
        EXPECT_EQ(seen.navigationWidth, 124);
        EXPECT_EQ(seen.groupNames, kGroupNames);
        // Stops the test here if the count is wrong, since the next lines index the groups
        // directly.
        ASSERT_EQ(seen.groupIds.size(), 3u);
        EXPECT_EQ(seen.groupIds[0], kPopular);
        // The whole list must match, not just the sample ids checked above.
        EXPECT_EQ(seen.groupIds[1], notInRibbon);
        EXPECT_EQ(seen.groupIds[2], all);
        EXPECT_EQ(seen.categories, kGroupNames) << "the groups come first in the category list";
    }
}

// The sheet as the screen shows it under the default look, "All Commands"
// chosen: the ribbon's commands with their images and texts. Tolerance 2
// per channel (text edges).
TEST_F(OptionsTest, TheOptionsSheetsPicture)
{
    MakeScriptedFrame();
    m_scripted->steps.push_back([](HWND sheet) {
        auto* options = dynamic_cast<CKTPropertySheet*>(CWnd::FromHandlePermanent(sheet));
        ASSERT_NE(options, nullptr);
        auto* page = dynamic_cast<CKTRibbonCustomizeQATPage*>(options->GetActivePage());
        ASSERT_NE(page, nullptr);
        page->m_wndCategories.SetCurSel(2);
        // SetCurSel sends no selection notification to the parent, so the page's handler is called
        // by hand to fill the command list for index 2, "All Commands".
        page->OnSelEndOkCategory();
        CRect window;
        ::GetWindowRect(sheet, &window);
        ::RedrawWindow(sheet, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        marlevo::testkit::PixelCanvas canvas(window.Width(), window.Height());
        HDC screen = ::GetDC(nullptr);
        // Copies from the screen at the window's position to the canvas origin, so the frame and
        // caption are included. The forced redraw has to come first, or stale pixels could be
        // compared.
        EXPECT_TRUE(::BitBlt(canvas.dc(), 0, 0, window.Width(), window.Height(), screen, window.left, window.top, SRCCOPY));
        ::ReleaseDC(nullptr, screen);
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(
            canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/ui/frame/golden/options_sheet.png", 2, "options_sheet"));
        ::SendMessageA(sheet, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(sheet, IDCANCEL)));
    });
    Frame().SendMessage(WM_COMMAND, 32847, 0);
    // The picture is checked inside the step, so a sheet that never opened would otherwise let the
    // test pass without comparing anything.
    EXPECT_TRUE(m_scripted->steps.empty());
}

}  // namespace
}  // namespace frametest
