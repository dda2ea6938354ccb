// The link from a popup dialog back to the ribbon button that opened it:
// closing through the button (the dialog's frame closed after the message,
// the value applied and the command posted only with a command), the
// dialog forgotten when it goes, the area under which it opens, and the
// values passed through the button's edit text.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <vector>

#include "platform/afxframe/CFrameWnd.h"
#include "tests/toolkit/ribbon/RibbonHost.h"
#include "toolkit/ribbon/KTParentRibbonButtonPtr.h"
#include "toolkit/ribbon/KTRibbonButton.h"

namespace parentribbonbuttontest {

namespace rf = ribbon_fixture;

// A button with an edit text of its own.
class TextButton : public CKTRibbonButton {
public:
    TextButton() : CKTRibbonButton(4242, "Zoom") {}
    void GetEditText(CString& text) const override { text = value; }
    void SetEditText(LPCSTR text) override { value = text; }
    CString value = "100%";
};

// A popup frame with the dialog as its child.
struct PopupDialog {
    explicit PopupDialog(CWnd* owner)
    {
        frame = new CFrameWnd;
        frame->Create(nullptr, "Popup", WS_POPUP | WS_VISIBLE, CRect(10, 10, 110, 110), owner);
        dialog.Create(AfxRegisterWndClass(0), "Dialog", WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 80), frame, 1);
    }
    int TakeCloses() const
    {
        int count = 0;
        MSG message;
        while (::PeekMessage(&message, frame->GetSafeHwnd(), WM_CLOSE, WM_CLOSE, PM_REMOVE)) ++count;
        return count;
    }
    CFrameWnd* frame = nullptr;  // deletes itself with its window
    CWnd dialog;
};

TEST(KTParentRibbonButtonPtr, ClosingGoesThroughTheButtonAndAppliesOnlyWithACommand)
{
    const struct {
        const char* name;
        const char* text;
        UINT command;
        const char* value;
        std::vector<UINT> commands;
    } cases[] = {
        {"chosen", "150%", 1, "150%", {4242}},
        {"cancelled", "150%", 0, "100%", {}},
        {"no value", nullptr, 1, "100%", {4242}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rf::RibbonHost host;
        TextButton button;
        button.SetParentWnd(&host.bar);
        button.SetRect(CRect(10, 10, 60, 30));
        PopupDialog popup(host.frame);
        button.m_pPopupDialogWnd = &popup.dialog;
        CKTParentRibbonButtonPtr link(&button);
        link.ClosePopup(c.text, c.command, 0);
        EXPECT_EQ(popup.TakeCloses(), 1) << "the dialog's frame closes after the message";
        EXPECT_EQ(button.m_pPopupDialogWnd, nullptr);
        EXPECT_EQ(std::string(button.value), c.value);
        rf::RibbonHost::Pump();
        EXPECT_EQ(host.frame->commands, c.commands);
        popup.frame->DestroyWindow();
    }
}

TEST(KTParentRibbonButtonPtr, TheAreaTheValuesAndTheDialogsEnd)
{
    rf::RibbonHost host;
    TextButton button;
    CKTParentRibbonButtonPtr link(&button);
    CRect area;
    EXPECT_EQ(link.GetParentRect(area), nullptr) << "no host window";
    button.SetParentWnd(&host.bar);
    button.SetRect(CRect(10, 10, 60, 30));
    EXPECT_EQ(link.GetParentRect(area), &host.bar);
    EXPECT_EQ(area, CRect(10, 10, 60, 30)) << "the whole button without a menu part";
    button.m_rectMenu = CRect(45, 10, 60, 30);
    link.GetParentRect(area);
    EXPECT_EQ(area, CRect(45, 10, 60, 30)) << "the menu part";
    CString text;
    link.GetText(text);
    EXPECT_EQ(std::string(text), "100%");
    link.SetText("75%");
    EXPECT_EQ(std::string(button.value), "75%");
    CWnd dialog;
    button.m_pPopupDialogWnd = &dialog;
    link.OnPopupClosed();
    EXPECT_EQ(button.m_pPopupDialogWnd, nullptr);
    // Without a button nothing happens.
    CKTParentRibbonButtonPtr none(nullptr);
    none.ClosePopup("1", 1, 0);
    none.OnPopupClosed();
    none.SetText("1");
    EXPECT_EQ(none.GetParentRect(area), nullptr);
}

}  // namespace parentribbonbuttontest
