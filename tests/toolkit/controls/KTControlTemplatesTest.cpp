// The application's login dialog and preferences pages with their statics,
// group boxes and edits themed, in visual-manager mode at 96 and 144 DPI,
// as the themed dialog swaps its standard children for its control kinds
// (static, group box, edit); and the password typed into the login reads back.
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>
#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "platform/afxdlg/CDialog.h"
#include "toolkit/dialogs/dialog/KTDialog.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/user/Inject.h"
#include "res/app/resource.h"
#include "toolkit/controls/KTComboBox.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/controls/KTGroup.h"
#include "toolkit/controls/KTStatic.h"
#include "toolkit/frames/workspace/KTWnd.h"

HINSTANCE MarlevoResources_controltests();

namespace {

using controls_test::Stage;
using marlevo::testkit::PumpAppUntilIdle;

constexpr int kTemplateTextTolerance = 16;  // antialiased text; frames and fills are exact

// A dialog made from an application template whose statics, group boxes
// and edits are swapped for the themed controls of their kinds.
class ThemedTemplate {
public:
    ThemedTemplate(UINT id, CWnd& parent)
    {
        // The template is looked up through the current resource handle, so that is pointed at the
        // test's resources for the call. It is put back before the early return, so a failed
        // creation does not leave it changed.
        HINSTANCE previous = AfxGetResourceHandle();
        AfxSetResourceHandle(MarlevoResources_controltests());
        m_created = m_dialog.Create(id, &parent) != FALSE;
        AfxSetResourceHandle(previous);
        if (!m_created) return;
        // The preferences pages are child templates. They lose their caption, with
        // SWP_FRAMECHANGED making the window work out its frame anew, and are enabled so that
        // their controls are not painted disabled.
        if (m_dialog.GetStyle() & WS_CHILD) {
            m_dialog.ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);
            m_dialog.EnableWindow(TRUE);
        }
        m_dialog.ShowWindow(SW_SHOWNA);
        // The swap comes after creation, when the template's children exist, and before the full
        // redraw, so the picture shows the themed controls.
        SwapControls();
        m_dialog.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpAppUntilIdle();
    }
    ~ThemedTemplate()
    {
        // Destroys the window, and its children with it, before the members go, so the control
        // objects are still alive while their windows are being destroyed.
        if (m_created) m_dialog.DestroyWindow();
    }
    ThemedTemplate(const ThemedTemplate&) = delete;
    ThemedTemplate& operator=(const ThemedTemplate&) = delete;

    bool Created() const { return m_created; }
    CDialog& Dialog() { return m_dialog; }
    // IsKindOf also accepts classes derived from the given kind, so a control may count under more
    // than one kind.
    int Count(const CRuntimeClass* kind) const
    {
        int count = 0;
        for (const auto& control : m_controls) count += control->IsKindOf(kind) ? 1 : 0;
        return count;
    }

private:
    // Walks the direct children and wraps each one whose window class has a themed counterpart.
    // The windows stay as they are; only the object attached to the handle changes.
    void SwapControls()
    {
        for (CWnd* child = m_dialog.GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
            char name[32] = {};
            ::GetClassNameA(child->GetSafeHwnd(), name, int(sizeof name));
            const CString kind(name);
            std::unique_ptr<CWnd> control;
            if (kind.CompareNoCase("Static") == 0) {
                control = std::make_unique<CKTStatic>();
            } else if (kind.CompareNoCase("Edit") == 0) {
                // A button's kind is a number in the low four bits of its style, and this branch
                // has already been passed over for buttons; here the class name alone decides.
                control = std::make_unique<CKTEdit>();
            } else if (kind.CompareNoCase("Button") == 0 && (child->GetStyle() & 0xF) == BS_GROUPBOX) {
                control = std::make_unique<CKTGroup>();
            }
            // Push buttons, check boxes, lists and the like have no counterpart here and stay
            // standard.
            if (!control) continue;
            const HWND handle = child->GetSafeHwnd();
            // When attaching fails, the new object is released by its pointer and the child stays
            // the standard control.
            if (!control->SubclassWindow(handle)) continue;
            control->SendMessage(VIVI_ONSETCONTROLVMMODE, TRUE);
            if (auto* edit = dynamic_cast<CKTEdit*>(control.get())) edit->EnableBrowseImageRecolor(TRUE);
            m_controls.push_back(std::move(control));
            // After the swap the handle belongs to the new object, so the wrapper held until now
            // may no longer lead anywhere. Fetching it again lets the loop go on to the next
            // sibling.
            child = CWnd::FromHandle(handle);
        }
    }

    CDialog m_dialog;
    bool m_created = false;
    // Owns the swapped-in controls, which must live as long as the windows they are attached to.
    std::vector<std::unique_ptr<CWnd>> m_controls;
};

TEST(KTControlTemplatesTest, TheLoginAndThePreferencesPagesInTheBaseLook)
{
    // The numbers for statics and edits are lower bounds, while the number of group boxes has to
    // match exactly.
    const struct {
        UINT id;
        const char* name;
        int statics, groups, edits;
    } rows[] = {
        {IDD_LOGIN, "template_login", 3, 0, 1},
        {IDD_SETTINGS_APPLICATION, "template_application", 0, 2, 0},
        {IDD_SETTINGS_BACKUP, "template_backup", 2, 0, 1},
    };
    for (int dpi : {96, 144}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(testing::Message() << row.name << " at " << dpi);
            Stage stage(dpi, 640, 600);
            ThemedTemplate page(row.id, stage.Parent());
            ASSERT_TRUE(page.Created());
            EXPECT_GE(page.Count(RUNTIME_CLASS(CKTStatic)), row.statics);
            EXPECT_EQ(page.Count(RUNTIME_CLASS(CKTGroup)), row.groups);
            EXPECT_GE(page.Count(RUNTIME_CLASS(CKTEdit)), row.edits);
            auto screen = controls_test::PrintOf(page.Dialog(), true);
            // Both DPI values have a reference picture of their own: "template_login" at 96 and
            // "template_login_144" at 144.
            const std::string name = dpi == 96 ? row.name : std::string(row.name) + "_144";
            EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(*screen, controls_test::Golden(name),
                                                              kTemplateTextTolerance, name));
        }
    }
}

TEST(KTControlTemplatesTest, APasswordTypedIntoTheLoginReadsBack)
{
    Stage stage(96, 640, 480);
    ThemedTemplate login(IDD_LOGIN, stage.Parent());
    ASSERT_TRUE(login.Created());
    // Once the swap is done, looking the child up by its id returns the attached themed object,
    // which is what the cast below relies on.
    CWnd* password = login.Dialog().GetDlgItem(IDC_PASSWORD);
    ASSERT_NE(password, nullptr);
    ASSERT_NE(dynamic_cast<CKTEdit*>(password), nullptr) << "the edit is themed";
    password->SetFocus();
    PumpAppUntilIdle();
    marlevo::testkit::TypeText("s3cret!");
    PumpAppUntilIdle();
    CString text;
    password->GetWindowText(text);
    // The edit may show other characters, but its window text must remain what was typed, because
    // the login reads it from there.
    EXPECT_EQ(std::string(text.GetString()), "s3cret!");
    // Clears the injected keyboard state, so that it does not carry over into the next test.
    marlevo::user::ResetInputState();
}

// ---------------------------------------------------------------- through a themed dialog

TEST(KTControlTemplatesTest, AThemedDialogSwapsItsStaticsGroupBoxesAndEdits)
{
    for (int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        Stage stage(dpi, 640, 600);
        CKTDialog page;
        // Switched on before Create, and the children are counted right after it, so the dialog
        // has to do the swapping itself during creation.
        page.EnableThemedLook(TRUE, FALSE);
        HINSTANCE previous = AfxGetResourceHandle();
        AfxSetResourceHandle(MarlevoResources_controltests());
        ASSERT_TRUE(page.Create(IDD_SETTINGS_APPLICATION, &stage.Parent()));
        AfxSetResourceHandle(previous);
        int statics = 0, groups = 0, edits = 0, combos = 0;
        for (CWnd* child = page.GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
            // For a child that was not swapped this gives null. A dynamic_cast of null is null
            // again, so such a child adds to none of the counts.
            CWnd* object = CWnd::FromHandlePermanent(child->GetSafeHwnd());
            statics += dynamic_cast<CKTStatic*>(object) != nullptr ? 1 : 0;
            groups += dynamic_cast<CKTGroup*>(object) != nullptr ? 1 : 0;
            edits += dynamic_cast<CKTEdit*>(object) != nullptr ? 1 : 0;
            combos += dynamic_cast<CKTComboBox*>(object) != nullptr ? 1 : 0;
        }
        EXPECT_EQ(groups, 2) << "\"Monitor Output:\" and \"Log:\"";
        // The walk covers the page's direct children, so an edit window inside a combo box would
        // not be counted here.
        EXPECT_EQ(edits, 6);
        EXPECT_GE(statics, 9);
        EXPECT_EQ(combos, 2) << "the interface and the television standard";
        // Filled as the page fills them: the interfaces here, the standards from the template.
        auto* interfaces = dynamic_cast<CKTComboBox*>(page.GetDlgItem(IDC_NETWORK_INTERFACE));
        auto* standards = dynamic_cast<CKTComboBox*>(page.GetDlgItem(IDC_TELEVISION_STANDARD));
        ASSERT_NE(interfaces, nullptr);
        ASSERT_NE(standards, nullptr);
        for (const char* name : {"Automatic", "eth0 (192.168.1.20)", "lo (127.0.0.1)"}) interfaces->AddString(name);
        // With a selection the field shows "Automatic" in the picture instead of staying blank.
        interfaces->SetCurSel(0);
        // The two standards come from the template's own data, so they must have survived the
        // swap; the check also guards the read of item 1 below.
        ASSERT_EQ(standards->GetCount(), 2);
        CString standard;
        standards->GetLBText(1, standard);
        EXPECT_EQ(standard, "NTSC");
        standards->SetCurSel(0);
        // The same preparation that ThemedTemplate gives to child pages, needed here because the
        // dialog is made directly.
        page.ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);
        page.EnableWindow(TRUE);
        page.ShowWindow(SW_SHOWNA);
        page.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        auto picture = controls_test::PrintOf(page, true);
        const std::string name = dpi == 96 ? "dialog_application" : "dialog_application_144";
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(*picture, controls_test::Golden(name), kTemplateTextTolerance,
                                                          name));
        // The interface list dropped down: the list is a window of its own.
        interfaces->ShowDropDown(TRUE);
        // Lets the dropped list appear and paint before its window is captured.
        PumpAppUntilIdle();
        ASSERT_NE(interfaces->GetDropDownList().GetSafeHwnd(), nullptr) << "wrapped in the look's mode";
        const std::string listName = dpi == 96 ? "dialog_application_list" : "dialog_application_list_144";
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(*controls_test::ScreenOf(interfaces->GetDropDownList()),
                                                          controls_test::Golden(listName), kTemplateTextTolerance,
                                                          listName));
        // The list is closed before the page goes, so no open list is left over for the pass at
        // the other DPI.
        interfaces->ShowDropDown(FALSE);
        page.DestroyWindow();
    }
}

}  // namespace
