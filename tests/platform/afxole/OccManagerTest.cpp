// The control container: class ids registered by the program, a window that
// hosts controls gets them as it initialises, one that hosts none cannot be
// made from a template naming them.
#include <gtest/gtest.h>

#include <afx.h>

#include "platform/afxole/COccManager.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/platform/dialog/TemplateBuilder.h"

using dialogtest::ItemSpec;
using dialogtest::TemplateBuilder;

namespace {

constexpr char kPanelClass[] = "{3F2A8C11-6E4B-4D27-9B0C-5A1E7D3C2B90}";

// Item 100 is named by a class ordinal, item 101 by a class id string. The second is the one that
// needs a window hosting controls.
std::vector<BYTE> PanelTemplate()
{
    TemplateBuilder builder(true, WS_CHILD, RECT{0, 0, 100, 60});
    ItemSpec label;
    label.classOrdinal = 0x82;
    label.title = "Level";
    label.id = 100;
    builder.Item(label);
    ItemSpec panel;
    panel.className = kPanelClass;
    panel.id = 101;
    panel.rect = RECT{4, 20, 84, 40};
    builder.Item(panel);
    return builder.Bytes();
}

// A window that hosts controls and makes them when it initialises.
class HostWnd : public CWnd, public COccDialogHost {
public:
    // Only the pointer is kept. It is set before WM_INITDIALOG arrives and is null again once
    // CreateDlgIndirect returns, so nothing may rely on it later.
    BOOL SetOccDialogInfo(COccDialogInfo* given) override
    {
        info = given;
        return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The controls are made before the base class handles the message, while info is still
        // lent.
        if (message == WM_INITDIALOG && info != nullptr) made = AfxGetOccManager()->CreateDlgControls(this, *info);
        return CWnd::WindowProc(message, wParam, lParam);
    }
    COccDialogInfo* info = nullptr;
    BOOL made = FALSE;
};

class OccManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AfxEnableControlContainer();
        ASSERT_TRUE(AfxRegisterOleControlClass(
            kPanelClass, [](HWND parent, const marlevo::dialog::DialogItemTemplate& item, const RECT& rect) {
                // The control is a plain Static child carrying the item's id, which is how
                // GetDlgItem(101) finds it later.
                return ::CreateWindowExA(0, "Static", "", item.style | WS_CHILD, rect.left, rect.top,
                                         rect.right - rect.left, rect.bottom - rect.top, parent,
                                         reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), nullptr, nullptr);
            }));
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "Parent", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300),
                                    nullptr, 0));
    }
    void TearDown() override
    {
        // The window goes before the class id is unregistered; the desktop, declared ahead of
        // parent, goes last.
        parent.DestroyWindow();
        AfxUnregisterOleControlClass(kPanelClass);
    }

    marlevo::testkit::HeadlessDesktop desktop{800, 640};
    CWnd parent;
};

TEST_F(OccManagerTest, AHostGetsTheControlAndThePlainItemsAsBefore)
{
    const std::vector<BYTE> bytes = PanelTemplate();
    HostWnd host;
    ASSERT_TRUE(host.CreateDlgIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), &parent));
    EXPECT_TRUE(host.made);
    EXPECT_EQ(host.info, nullptr) << "the descriptions are lent only while the window is made";
    EXPECT_NE(host.GetDlgItem(100), nullptr);
    CWnd* panel = host.GetDlgItem(101);
    ASSERT_NE(panel, nullptr);
    // The template counts in dialog units. MapDialogRect turns them into pixels by the dialog's
    // own font, so the expected rectangle follows that font.
    CRect expected(4, 20, 84, 40);
    ::MapDialogRect(host.GetSafeHwnd(), expected);
    CRect rect;
    panel->GetWindowRect(rect);
    host.ScreenToClient(rect);
    EXPECT_EQ(rect, expected);
    host.DestroyWindow();
}

TEST_F(OccManagerTest, AWindowThatHostsNoControlsIsNotMadeFromSuchATemplate)
{
    const std::vector<BYTE> bytes = PanelTemplate();
    CWnd plain;
    ::SetLastError(0);
    // The last error was cleared just before, so the code read next comes from this call.
    EXPECT_FALSE(plain.CreateDlgIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), &parent));
    EXPECT_EQ(::GetLastError(), DWORD(ERROR_NOT_SUPPORTED));
    EXPECT_EQ(plain.GetSafeHwnd(), nullptr);
    // A failed creation leaves no half-made window behind in the parent.
    EXPECT_EQ(parent.GetWindow(GW_CHILD), nullptr);
}

TEST_F(OccManagerTest, OnlyClassIdsCanBeRegistered)
{
    // Makes no window, which is enough here, since this test creates no dialog.
    const auto maker = [](HWND, const marlevo::dialog::DialogItemTemplate&, const RECT&) { return HWND{}; };
    // A name without braces and braces around something that is no id are both turned away.
    EXPECT_FALSE(AfxRegisterOleControlClass("Gauge", maker));
    EXPECT_FALSE(AfxRegisterOleControlClass("{not-a-class-id}", maker));
    EXPECT_FALSE(AfxRegisterOleControlClass(kPanelClass, OleControlMaker{}));
    // This id is well formed but was never registered, so there is nothing to remove.
    EXPECT_FALSE(AfxUnregisterOleControlClass("{0D6A4F7E-52C1-4B0A-8E39-71F2C4A6B8D1}"));
}

}  // namespace
