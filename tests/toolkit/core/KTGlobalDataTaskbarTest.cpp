// The taskbar-tab wrappers of the global data: without a registered
// taskbar list every one answers FALSE and the list is asked for again on
// the next call; with a recording list registered under the shell's class
// id the calls arrive with their arguments, tab properties through the
// fourth version, and a failing call answers FALSE.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afxwin/CWinApp.h"
#include "platform/afxwin/CWnd.h"
#include "platform/com/RefCounted.h"
#include "platform/shell/Taskbar.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/core/KTGlobalData.h"

using marlevo::testkit::HeadlessDesktop;

namespace {

// Runs the taskbar wrappers of globalData against a recording COM object. RegisterComClass puts
// MakeRecordingList under CLSID_TaskbarList, a wrapper call then has the list made, and the tab
// calls it forwards end up as text in g_taskbarCalls while g_answer decides their result. Factory,
// list and tests share these globals, so the fixture resets them before each test. A wrapper
// reaches the list only if the class is registered and app.m_pMainWnd is set by the time of the
// call.
std::vector<std::string> g_taskbarCalls;
// Counts factory runs, which tells a list that is kept from one made anew for each call.
int g_created = 0;
// Read on each recorded call, so a test can turn to failure after the list has already been made.
HRESULT g_answer = S_OK;

std::string Handle(HWND window) { return std::to_string(reinterpret_cast<ULONG_PTR>(window)); }

// A taskbar list that notes every tab call and answers g_answer.
class RecordingTaskbarList final : public RefCounted<ITaskbarList4> {
public:
    // Answers only for IUnknown and versions 3 and 4; a request for an older taskbar interface is
    // refused, with the out pointer cleared as COM requires.
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (iid != IID_IUnknown && iid != IID_ITaskbarList3 && iid != IID_ITaskbarList4) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        // Leaves a mark in the same log as the tab calls, so the order shows at which call the
        // fourth version is asked for.
        if (iid == IID_ITaskbarList4) g_taskbarCalls.push_back("version 4");
        return Give(static_cast<ITaskbarList4*>(this), object);
    }
    STDMETHODIMP HrInit() override { return S_OK; }
    STDMETHODIMP AddTab(HWND) override { return S_OK; }
    STDMETHODIMP DeleteTab(HWND) override { return S_OK; }
    STDMETHODIMP ActivateTab(HWND) override { return S_OK; }
    STDMETHODIMP SetActiveAlt(HWND) override { return S_OK; }
    STDMETHODIMP MarkFullscreenWindow(HWND, BOOL) override { return S_OK; }
    STDMETHODIMP SetProgressValue(HWND, ULONGLONG, ULONGLONG) override { return S_OK; }
    STDMETHODIMP SetProgressState(HWND, TBPFLAG) override { return S_OK; }
    STDMETHODIMP RegisterTab(HWND tab, HWND frame) override { return Note("register " + Handle(tab) + " " + Handle(frame)); }
    STDMETHODIMP UnregisterTab(HWND tab) override { return Note("unregister " + Handle(tab)); }
    STDMETHODIMP SetTabOrder(HWND tab, HWND before) override { return Note("order " + Handle(tab) + " " + Handle(before)); }
    STDMETHODIMP SetTabActive(HWND tab, HWND frame, DWORD reserved) override
    {
        return Note("active " + Handle(tab) + " " + Handle(frame) + " " + std::to_string(reserved));
    }
    STDMETHODIMP ThumbBarAddButtons(HWND, UINT, LPTHUMBBUTTON) override { return S_OK; }
    STDMETHODIMP ThumbBarUpdateButtons(HWND, UINT, LPTHUMBBUTTON) override { return S_OK; }
    STDMETHODIMP ThumbBarSetImageList(HWND, HIMAGELIST) override { return S_OK; }
    STDMETHODIMP SetOverlayIcon(HWND, HICON, LPCWSTR) override { return S_OK; }
    STDMETHODIMP SetThumbnailTooltip(HWND, LPCWSTR) override { return S_OK; }
    // Reads the rectangle during the call, so clip must not be null and the text holds the values
    // as they arrived.
    STDMETHODIMP SetThumbnailClip(HWND window, RECT* clip) override
    {
        return Note("clip " + Handle(window) + " " + std::to_string(clip->left) + "," + std::to_string(clip->top) + "," +
                    std::to_string(clip->right) + "," + std::to_string(clip->bottom));
    }
    STDMETHODIMP SetTabProperties(HWND tab, STPFLAG flags) override
    {
        return Note("properties " + Handle(tab) + " " + std::to_string(int(flags)));
    }

private:
    // Logs before answering, so a call that is made to fail still shows up in g_taskbarCalls.
    static HRESULT Note(std::string call)
    {
        g_taskbarCalls.push_back(std::move(call));
        return g_answer;
    }
};

HRESULT MakeRecordingList(REFIID iid, void** object)
{
    ++g_created;
    auto* list = new RecordingTaskbarList;
    const HRESULT result = list->QueryInterface(iid, object);
    // Gives up the factory's own reference; the caller is left with the one QueryInterface handed
    // out.
    list->Release();
    return result;
}

class KTGlobalDataTaskbar : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_taskbarCalls.clear();
        g_created = 0;
        g_answer = S_OK;
        // Starts from global data that holds no list from an earlier test, which would otherwise
        // hide whether the factory runs.
        KTRebuildGlobalDataForTest();
        ASSERT_TRUE(main.CreateEx(0, "Static", "main", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
        app.m_pMainWnd = &main;
    }
    void TearDown() override
    {
        // The class goes before the rebuild, so the new global data cannot pick up the recording
        // list again.
        UnregisterComClass(CLSID_TaskbarList);
        KTRebuildGlobalDataForTest();
        app.m_pMainWnd = nullptr;
        main.DestroyWindow();
    }
    // Every wrapper once, with their answers.
    std::vector<BOOL> CallAll()
    {
        RECT clip{1, 2, 30, 40};
        // Elements of a braced list are evaluated left to right, which fixes the order of the log
        // as well as that of the answers.
        return {globalData.TaskbarRegisterTab(tab, frame), globalData.TaskbarUnregisterTab(tab),
                globalData.TaskbarSetTabOrder(tab, frame), globalData.TaskbarSetTabActive(tab, frame, 0),
                globalData.TaskbarSetThumbnailClip(tab, &clip), globalData.TaskbarSetTabProperties(tab, STPF_USEAPPPEEKALWAYS)};
    }

    HeadlessDesktop desktop;
    CWinApp app{"taskbar"};
    CWnd main;
    // Invented handle values with no window behind them; they are only passed through and compared
    // as text, 0x51 becoming "81".
    HWND tab = reinterpret_cast<HWND>(0x51);
    HWND frame = reinterpret_cast<HWND>(0x52);
};

TEST_F(KTGlobalDataTaskbar, WithoutATaskbarListEveryWrapperAnswersFalse)
{
    EXPECT_EQ(CallAll(), std::vector<BOOL>(6, FALSE));
    EXPECT_EQ(globalData.GetTaskbarList(), nullptr);
    // A list that appears later is taken on the next call.
    RegisterComClass(CLSID_TaskbarList, &MakeRecordingList);
    EXPECT_TRUE(globalData.TaskbarUnregisterTab(tab));
    EXPECT_EQ(g_created, 1);
    EXPECT_TRUE(globalData.TaskbarUnregisterTab(tab));
    EXPECT_EQ(g_created, 1) << "made once, then kept";
}

TEST_F(KTGlobalDataTaskbar, NoListBeforeTheMainWindowExists)
{
    RegisterComClass(CLSID_TaskbarList, &MakeRecordingList);
    app.m_pMainWnd = nullptr;
    EXPECT_FALSE(globalData.TaskbarRegisterTab(tab, frame));
    // Zero shows that the factory is not even reached without a main window, rather than reached
    // and refused.
    EXPECT_EQ(g_created, 0);
    app.m_pMainWnd = &main;
    EXPECT_TRUE(globalData.TaskbarRegisterTab(tab, frame));
}

TEST_F(KTGlobalDataTaskbar, CallsArriveWithTheirArguments)
{
    RegisterComClass(CLSID_TaskbarList, &MakeRecordingList);
    EXPECT_EQ(CallAll(), std::vector<BOOL>(6, TRUE));
    const std::string t = Handle(tab), f = Handle(frame);
    // "version 4" stands just before the properties entry: the five earlier calls do without the
    // fourth version.
    EXPECT_EQ(g_taskbarCalls, (std::vector<std::string>{"register " + t + " " + f, "unregister " + t, "order " + t + " " + f,
                                                 "active " + t + " " + f + " 0", "clip " + t + " 1,2,30,40",
                                                 "version 4", "properties " + t + " 4"}));
    // The list is already held here, so the failure comes from the calls themselves and not from
    // creating it.
    g_answer = E_FAIL;
    EXPECT_EQ(CallAll(), std::vector<BOOL>(6, FALSE)) << "a failing call answers FALSE";
}

}  // namespace
