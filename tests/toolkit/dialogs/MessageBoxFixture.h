// The fixture of the message box tests: the tests' dialog resources current,
// an owner window on a headless desktop, and a parameter record filled as the
// program fills it.
#pragma once

#include <gtest/gtest.h>

#include <afx.h>

#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/Inject.h"
#include "toolkit/dialogs/KTMessageBox.h"

HINSTANCE MarlevoResources_dialogtests();

namespace msgboxtest {

class MessageBoxFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = AfxGetResourceHandle();
        AfxSetResourceHandle(MarlevoResources_dialogtests());
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300),
                                   nullptr, 0));
    }
    void TearDown() override
    {
        owner.DestroyWindow();
        marlevo::user::ResetInputState();
        AfxSetResourceHandle(m_previous);
    }

    DAVI_MSGBOXPARAMS Params(UINT style, LPCSTR text = "Delete the selected output?")
    {
        DAVI_MSGBOXPARAMS params;
        InitMessageBoxParams(&params);
        params.hwndOwner = owner.GetSafeHwnd();
        params.lpszText = text;
        params.lpszCaption = "Outputs";
        params.dwStyle = style;
        return params;
    }

    marlevo::testkit::HeadlessDesktop desktop{1024, 768};
    CWnd owner;

private:
    HINSTANCE m_previous = nullptr;
};

}  // namespace msgboxtest
