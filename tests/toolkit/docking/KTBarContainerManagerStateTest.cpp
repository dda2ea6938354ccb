// A pane group's record: the tree and the panes by id come back as they
// were; a record cut anywhere fails with no slider left behind and the
// group it was loaded into unchanged.
#include <gtest/gtest.h>

#include "FloatingFixture.h"
#include "platform/mfc/Archive.h"
#include "toolkit/docking/KTBarContainer.h"
#include "toolkit/docking/KTBarContainerManager.h"
#include "toolkit/docking/KTSlider.h"

namespace dockingtest {
namespace {

// Builds a four-pane group, stores its manager through an MFC archive into a memory file, and
// loads those bytes into a second manager created on the same frame. The panes stay alive
// throughout, so a loaded tree can be compared with the saved one pane by pane. The failure tests
// load a shortened or patched copy and expect an archive exception, which Load turns into FALSE.
// They then count slider windows among the frame's children, since a half-built tree would show up
// there as extra windows.
class GroupStateTest : public FloatingTest {
protected:
    // Four panes at the left side: A above B, B left of C, C above D (a
    // tree three containers deep).
    CKTBarContainerManager* MakeGroup()
    {
        a = MakePane("A", 501, CSize(300, 400), kBarAlignLeft);
        b = MakePane("B", 502, CSize(150, 150), kBarAlignRight);
        c = MakePane("C", 503, CSize(150, 150), kBarAlignRight);
        d = MakePane("D", 504, CSize(150, 100), kBarAlignRight);
        EXPECT_TRUE(b->DockToPane(a, kBarAlignBottom));
        EXPECT_TRUE(c->DockToPane(b, kBarAlignRight));
        EXPECT_TRUE(d->DockToPane(c, kBarAlignBottom));
        // The group is reached through the default slider of A, the pane that the others were
        // docked to directly or through one another.
        return a->GetDefaultSlider()->GetContainerManager();
    }
    // FALSE when the load raised an archive exception.
    static bool Load(CKTBarContainerManager& target, CMemFile& file)
    {
        try {
            // The archive is built inside the try block, so unwinding destroys it before the
            // handler runs and the caller's file outlives it.
            CArchive in(&file, CArchive::load);
            target.Serialize(in);
        } catch (CArchiveException* e) {
            // MFC throws this exception by pointer, so the handler has to release it with Delete.
            e->Delete();
            return false;
        }
        return true;
    }
    int SliderWindows() const
    {
        int count = 0;
        // FromHandlePermanent creates no temporary wrapper: it gives null for a child without a
        // C++ object, and dynamic_cast then gives null too, so such windows are not counted.
        for (HWND child = ::GetWindow(frame->GetSafeHwnd(), GW_CHILD); child != nullptr;
             child = ::GetWindow(child, GW_HWNDNEXT))
            if (dynamic_cast<CKTSlider*>(CWnd::FromHandlePermanent(child)) != nullptr) ++count;
        return count;
    }
    Pane *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
};

TEST_F(GroupStateTest, TheTreeAndItsPanesComeBackAsTheyWere)
{
    CKTBarContainerManager* saved = MakeGroup();
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(saved->Panes().size(), 4u);
    CMemFile file;
    {
        // The inner scope closes the archive, which flushes its buffer into the file; reading
        // before that could miss the tail of the record.
        CArchive out(&file, CArchive::store);
        saved->Serialize(out);
    }
    file.SeekToBegin();
    CKTBarContainerManager loaded;
    ASSERT_TRUE(loaded.Create(frame, nullptr));
    ASSERT_TRUE(Load(loaded, file));
    EXPECT_EQ(loaded.Panes(), saved->Panes());
    EXPECT_EQ(loaded.GetNodeCount(), saved->GetNodeCount());
    EXPECT_EQ(loaded.Sliders().size(), saved->Sliders().size());
    for (CKTDockingControlBar* pane : {a, b, c, d}) {
        BOOL savedLeft = FALSE;
        BOOL loadedLeft = FALSE;
        CKTBarContainer* savedNode = saved->FindContainer(pane, savedLeft);
        CKTBarContainer* loadedNode = loaded.FindContainer(pane, loadedLeft);
        ASSERT_NE(loadedNode, nullptr);
        EXPECT_EQ(loadedLeft, savedLeft);
        EXPECT_EQ(loadedNode->IsSliderHorizontal(), savedNode->IsSliderHorizontal());
    }
    for (CKTSlider* slider : loaded.Sliders()) EXPECT_EQ(slider->GetContainerManager(), &loaded);
}

TEST_F(GroupStateTest, ARecordCutAnywhereFailsAndLeavesTheGroupAsItWas)
{
    CKTBarContainerManager* saved = MakeGroup();
    CMemFile whole;
    {
        CArchive out(&whole, CArchive::store);
        saved->Serialize(out);
    }
    const ULONGLONG length = whole.GetLength();
    std::vector<BYTE> bytes(static_cast<size_t>(length));
    whole.SeekToBegin();
    whole.Read(bytes.data(), static_cast<UINT>(length));
    const int windows = SliderWindows();
    CKTBarContainerManager target;
    ASSERT_TRUE(target.Create(frame, nullptr));
    CKTBarContainer* root = target.GetRoot();
    // The full length is left out because that record would load. One target serves every cut, so
    // anything a failed load left in it would also be seen by the later rounds.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        CMemFile file;
        file.Write(bytes.data(), static_cast<UINT>(cut));
        file.SeekToBegin();
        EXPECT_FALSE(Load(target, file)) << cut;
        EXPECT_EQ(target.GetRoot(), root) << cut;
        EXPECT_TRUE(target.Panes().empty()) << cut;
        EXPECT_EQ(SliderWindows(), windows) << cut;
    }
}

TEST_F(GroupStateTest, ADamagedPaneCountFailsTheLoad)
{
    CKTBarContainerManager* saved = MakeGroup();
    CMemFile file;
    {
        CArchive out(&file, CArchive::store);
        saved->Serialize(out);
    }
    // The count follows the tree: patch it to a huge value.
    const ULONGLONG countAt = file.GetLength() - 4 * (saved->Panes().size() + 1);
    file.Seek(static_cast<LONGLONG>(countAt), CFile::begin);
    const int huge = 0x7FFFFFFF;
    file.Write(&huge, 4);
    file.SeekToBegin();
    CKTBarContainerManager target;
    ASSERT_TRUE(target.Create(frame, nullptr));
    const int windows = SliderWindows();
    EXPECT_FALSE(Load(target, file));
    EXPECT_EQ(SliderWindows(), windows);
}

}  // namespace
}  // namespace dockingtest
