// Views and bars made from dialog templates: a form view holding its
// template's controls, filled by data exchange at the first update and
// navigated with Tab; a dialog bar as tall as its template whose buttons
// are enabled by the handlers at idle and whose commands reach the frame.
#include <gtest/gtest.h>

#include <afx.h>

#include "FrameFixtures.h"
#include "platform/afxdlg/DataExchange.h"
#include "platform/afxframe/CDialogBar.h"
#include "platform/afxframe/CFormView.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"

using namespace frametest;

namespace {

class TestForm : public CFormView {
    DECLARE_DYNCREATE(TestForm)
public:
    TestForm() : CFormView(IDD_TEST_FORM) {}
    CString name = "initial name";
    void DoDataExchange(CDataExchange* exchange) override { DDX_Text(exchange, IDC_FORM_NAME, name); }
};
IMPLEMENT_DYNCREATE(TestForm, CFormView)

class TemplateViewsTest : public ::testing::Test {
protected:
    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    TestApp app;

    void SetUp() override { TheRouting() = Routing{}; }
    void TearDown() override { DrainAfterTest(app); }
};

TEST_F(TemplateViewsTest, AFormViewHoldsItsTemplatesControlsFilledByDataExchangeAndNavigatesWithTab)
{
    app.AddDocTemplate(new CSingleDocTemplate(IDR_TEST_FRAME, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(TestFrame),
                                              RUNTIME_CLASS(TestForm)));
    app.OnFileNew();
    auto* frame = dynamic_cast<CFrameWnd*>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    auto* form = dynamic_cast<TestForm*>(frame->GetActiveView());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    EXPECT_NE(form->GetDocument(), nullptr);  // the context reached the form
    // Handles: temporary objects do not outlive the idle pumps below.
    HWND name = ::GetDlgItem(form->m_hWnd, IDC_FORM_NAME);
    HWND other = ::GetDlgItem(form->m_hWnd, IDC_FORM_OTHER);
    ASSERT_NE(name, nullptr);
    ASSERT_NE(other, nullptr);
    char text[64] = {};
    ::GetWindowTextA(name, text, int(sizeof(text)));
    EXPECT_STREQ(text, "initial name");
    int mode = 0;
    SIZE total{}, page{}, line{};
    form->GetDeviceScrollSizes(mode, total, page, line);
    EXPECT_GT(total.cx, 0);  // the template's size
    ::SetFocus(name);
    marlevo::testkit::PressKey(VK_TAB);
    marlevo::testkit::PumpAppUntilIdle();
    EXPECT_EQ(::GetFocus(), other);
    ::SetWindowTextA(name, "changed");
    EXPECT_TRUE(form->UpdateData(TRUE));
    EXPECT_EQ(form->name, "changed");
}

TEST_F(TemplateViewsTest, ADialogBarTakesItsTemplatesHeightAndItsButtonsFollowTheHandlers)
{
    auto* frame = new TestFrame;
    ASSERT_TRUE(frame->Create(nullptr, "bar", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300)));
    app.m_pMainWnd = frame;
    CDialogBar bar;
    ASSERT_TRUE(bar.Create(frame, IDD_TEST_BAR, CBRS_TOP, 0xE830));
    frame->RecalcLayout();
    CRect rect;
    bar.GetWindowRect(&rect);
    frame->ScreenToClient(&rect);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.Width(), 400);
    EXPECT_EQ(rect.Height(), bar.m_sizeDefault.cy);
    EXPECT_EQ(frame->GetControlBar(0xE830), &bar);
    TheRouting().willing = {"frame"};
    marlevo::testkit::PumpAppUntilIdle();  // idle: the bar's buttons follow the handlers
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(bar.m_hWnd, ID_TEST_ROUTED)));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(bar.m_hWnd, ID_TEST_UNHANDLED)));
    CRect button;
    ::GetWindowRect(::GetDlgItem(bar.m_hWnd, ID_TEST_ROUTED), &button);
    marlevo::testkit::ClickAt(button.CenterPoint());
    marlevo::testkit::PumpAppUntilIdle();
    EXPECT_EQ(TheRouting().taken, std::vector<std::string>{"frame"});
    bar.DestroyWindow();
}

}  // namespace
