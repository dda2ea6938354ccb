// The dialog's part in the themed group boxes and statics: group boxes the
// dialog draws on its background during its erase, and statics sized to
// their content when the dialog starts.
#include <gtest/gtest.h>

#include <afx.h>

#include <vector>

#include "platform/afxdlg/DataExchange.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/toolkit/dialogs/dialog/DialogTestKit.h"
#include "toolkit/controls/KTGroup.h"
#include "toolkit/controls/KTStatic.h"

using namespace dlgtest;
using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpUntilIdle;

namespace {

// Creates themed dialogs from in-memory templates and checks who paints their group boxes and
// which statics are resized. Recording controls are attached to the template's windows through
// DoDataExchange and note each call before passing it to their base class. Options are set between
// constructing a dialog and calling Make, because the tests expect them to count from the moment
// the window is created.
enum : UINT { kGroupOnBackground = 41, kGroupWithCheck = 42, kGroupHidden = 43, kGroupsLabel = 44, kGroupsKeptLabel = 45 };

// A group box that notes where its owner asks it to draw.
class NotedGroup : public CKTGroup {
public:
    std::vector<CRect> drawnAt;
    void DrawGroup(CDC* dc, CRect rect) override
    {
        drawnAt.push_back(rect);
        CKTGroup::DrawGroup(dc, rect);
    }
};

class NotedStatic : public CKTStatic {
public:
    int sized = 0;
    void SizeToContent(int mode) override
    {
        ++sized;
        CKTStatic::SizeToContent(mode);
    }
};

class GroupsDialog : public TemplateDialog {
public:
    using TemplateDialog::TemplateDialog;
    NotedGroup onBackground, withCheck, hidden;
    NotedStatic label, keptLabel;

protected:
    void DoDataExchange(CDataExchange* dx) override
    {
        for (auto [id, group] : {std::pair{kGroupOnBackground, &onBackground}, std::pair{kGroupWithCheck, &withCheck},
                                 std::pair{kGroupHidden, &hidden}}) {
            // All three groups carry this flag, so it cannot be what keeps the dialog from drawing
            // two of them. The check kind rules out withCheck, and being hidden rules out the
            // third.
            group->m_bPaintedByParent = TRUE;
            DDX_Control(dx, int(id), *group);
        }
        withCheck.m_nCheckKind = CKTGroup::kCheckBox;
        DDX_Control(dx, kGroupsLabel, label);
        DDX_Control(dx, kGroupsKeptLabel, keptLabel);
    }
};

std::vector<BYTE> GroupsTemplate()
{
    // Both statics are only 20 dialog units wide, far too narrow for their texts, so sizing to
    // content has real work to do.
    return MakeTemplate({
        {"Button", kGroupOnBackground, BS_GROUPBOX, {5, 5, 90, 50}, "Inputs"},
        {"Button", kGroupWithCheck, BS_GROUPBOX, {100, 5, 190, 50}, "Checked"},
        {"Button", kGroupHidden, BS_GROUPBOX, {5, 60, 90, 100}, "Hidden"},
        {"Static", kGroupsLabel, SS_LEFT, {100, 60, 120, 68}, "A label longer than its box"},
        {"Static", kGroupsKeptLabel, SS_LEFT, {100, 80, 120, 88}, "Another long label"},
    });
}

TEST(KTDlgImplGroupsTest, TheDialogDrawsItsMarkedGroupBoxesOnItsBackground)
{
    for (const BOOL onBackground : {TRUE, FALSE}) {
        SCOPED_TRACE(onBackground);
        HeadlessDesktop desktop;
        GroupsDialog dialog(GroupsTemplate());
        dialog.SetGroupBackgroundPainting(onBackground);
        dialog.EnableThemedLook(TRUE, FALSE);
        ASSERT_TRUE(dialog.Make());
        ::ShowWindow(dialog.Item(kGroupHidden), SW_HIDE);
        dialog.ShowWindow(SW_SHOW);
        // RDW_UPDATENOW makes the erase and paint happen inside this call, so drawnAt is filled
        // before it is examined.
        dialog.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        PumpUntilIdle();
        CRect expected;
        ::GetWindowRect(dialog.Item(kGroupOnBackground), &expected);
        dialog.ScreenToClient(&expected);
        if (onBackground) {
            ASSERT_FALSE(dialog.onBackground.drawnAt.empty());
            // Creation and showing may have painted already, so only the latest rectangle is
            // compared.
            EXPECT_EQ(dialog.onBackground.drawnAt.back(), expected) << "in the dialog's client coordinates";
        } else {
            EXPECT_TRUE(dialog.onBackground.drawnAt.empty()) << "the dialog was told not to";
        }
        // When a group paints itself its rectangle starts at its own origin. The dialog would pass
        // a position in its client area, which for this group lies well to the right of zero. An
        // empty list passes too.
        for (const CRect& rect : dialog.withCheck.drawnAt) {
            EXPECT_EQ(rect.TopLeft(), CPoint(0, 0)) << "a group with a check paints itself, never the dialog";
        }
        EXPECT_TRUE(dialog.hidden.drawnAt.empty()) << "hidden";
        // The window exists by now, so this attempt to flip the option must leave the stored value
        // as it was.
        dialog.SetGroupBackgroundPainting(!onBackground);
        EXPECT_EQ(dialog.Impl().m_bGroupBoxesOnBackground, onBackground) << "only before the window exists";
    }
}

TEST(KTDlgImplGroupsTest, StaticsAreSizedToTheirContentAtTheStartUnlessListed)
{
    HeadlessDesktop desktop;
    GroupsDialog dialog(GroupsTemplate());
    dialog.Impl().m_bSizeControlsToContent = TRUE;
    // The list holds control ids and is filled before Make, since the sizing happens during
    // creation.
    dialog.Impl().m_lstNotSizedIds.AddTail(kGroupsKeptLabel);
    ASSERT_TRUE(dialog.Make());
    EXPECT_EQ(dialog.label.sized, 1);
    EXPECT_EQ(dialog.keptLabel.sized, 0);
}

TEST(KTDlgImplGroupsTest, ASwappedGroupBoxIsPaintedByTheDialogWhenItPaintsGroupsOnItsBackground)
{
    HeadlessDesktop desktop;
    const KTControlFactory previous = KTSetControlFactory(KT_CONTROL_GROUP, [](const CKTDlgImpl&) -> CWnd* {
        return new CKTGroup;
    });
    for (const BOOL onBackground : {TRUE, FALSE}) {
        SCOPED_TRACE(onBackground);
        TemplateDialog dialog(MakeTemplate({{"Button", kGroupOnBackground, BS_GROUPBOX, {5, 5, 90, 50}, "Inputs"}}));
        dialog.SetGroupBackgroundPainting(onBackground);
        dialog.EnableThemedLook(TRUE, FALSE);
        ASSERT_TRUE(dialog.Make());
        // FromHandlePermanent finds only objects really attached to the window and makes no
        // temporary wrapper, so the cast succeeds only if the dialog attached a CKTGroup itself.
        // The factory leaves m_bPaintedByParent alone, so its value below comes from the dialog's
        // option.
        auto* group = dynamic_cast<CKTGroup*>(CWnd::FromHandlePermanent(dialog.Item(kGroupOnBackground)));
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->m_bPaintedByParent, onBackground);
    }
    KTSetControlFactory(KT_CONTROL_GROUP, previous);
}

}  // namespace
