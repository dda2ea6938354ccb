// A pane group's record in the layout archive: its tree and its panes by id.
#include "toolkit/docking/KTBarContainerManager.h"

#include <functional>
#include <memory>

#include "platform/mfc/Archive.h"
#include "toolkit/docking/KTBarContainer.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTDockManagerLookup.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/docking/KTSlider.h"

namespace {

// More panes than any frame holds: a count above it is a damaged record.
constexpr int kMostPanes = 4096;

// Visits a node before its children and the left side before the right; this order decides how
// LoadRecord lists inline panes and sliders.
void ForEachNode(CKTBarContainer* node, const std::function<void(CKTBarContainer*)>& visit)
{
    if (node == nullptr) return;
    visit(node);
    ForEachNode(node->GetLeftContainer(), visit);
    ForEachNode(node->GetRightContainer(), visit);
}

// A tree read but not taken: its sliders' windows go with it.
struct TreeDiscarder {
    void operator()(CKTBarContainer* root) const
    {
        // Needed for the direct call in LoadRecord, where the old root may be null; unique_ptr
        // itself skips the deleter for null.
        if (root == nullptr) return;
        root->DeleteSubContainers();
        // A default slider belongs to the group rather than to the tree, so its window is kept.
        if (CKTSlider* slider = root->GetSlider(); slider != nullptr && !slider->IsDefault() &&
                                                     slider->GetSafeHwnd() != nullptr)
            slider->DestroyWindow();
        CKTBarContainer::Discard(root);
    }
};

}  // namespace

// The record is the tree, then a count, then that many control ids; LoadRecord must read them in
// the same order.
void CKTBarContainerManager::Serialize(CArchive& archive)
{
    if (!archive.IsStoring()) {
        LoadRecord(archive);
        return;
    }
    if (m_pRoot == nullptr) AfxThrowArchiveException(CArchiveException::genericException);
    // Done before writing, so that emptied nodes do not end up in the record.
    m_pRoot->ReleaseEmptyContainers();
    m_pRoot->Serialize(archive);
    std::vector<int> ids;
    for (const CKTDockingControlBar* pane : m_panes) {
        const int id = pane->GetSafeHwnd() != nullptr ? pane->GetDlgCtrlID() : -1;
        // Panes without a window or a usable id are left out, so the count written below is that
        // of the ids, not of m_panes.
        if (id != -1 && id != 0) ids.push_back(id);
    }
    archive << static_cast<int>(ids.size());
    for (int id : ids) archive << id;
}

void CKTBarContainerManager::LoadRecord(CArchive& archive)
{
    CKTDockManager* manager =
        m_pDefaultSlider != nullptr ? m_pDefaultSlider->DockSiteManager() : KTDocking::FindDockManager(m_pParent);
    if (manager == nullptr) AfxThrowArchiveException(CArchiveException::genericException);
    // The new tree is built beside the old one. If reading throws, the deleter discards it and the
    // group keeps its present root, panes and sliders.
    std::unique_ptr<CKTBarContainer, TreeDiscarder> root(NewContainer());
    root->SetSliderParent(m_pParent);
    root->Serialize(archive);
    int count = 0;
    archive >> count;
    // Checked before the loop, so a damaged count cannot drive thousands of reads.
    if (count < 0 || count > kMostPanes) AfxThrowArchiveException(CArchiveException::badSchema);
    std::vector<CKTDockingControlBar*> panes;
    // Tabbed panes stored inline took their slots already.
    ForEachNode(root.get(), [&panes](CKTBarContainer* node) {
        // Inline panes come ahead of those found by id, so the order can change: A, T, B with T
        // stored inline loads as T, A, B.
        if (node->GetLeftBarId() == -1 && node->GetLeftBar() != nullptr) panes.push_back(node->GetLeftBar());
        if (node->GetRightBarId() == -1 && node->GetRightBar() != nullptr) panes.push_back(node->GetRightBar());
    });
    for (int i = 0; i < count; ++i) {
        int id = 0;
        archive >> id;
        CKTBaseControlBar* bar = manager->FindBarByID(static_cast<UINT>(id));
        // A pane that is not found among the dock manager's bars may be floating in a mini frame.
        if (bar == nullptr) bar = CKTMiniFrameWnd::FindFloatingBarByID(static_cast<UINT>(id));
        auto* pane = dynamic_cast<CKTDockingControlBar*>(bar);
        if (pane == nullptr) continue;  // a pane that is no longer there leaves its slot empty
        panes.push_back(pane);
        // The tree holds only ids for these panes, so the matching slot is filled here.
        ForEachNode(root.get(), [pane, id](CKTBarContainer* node) {
            if (node->GetLeftBarId() == id) node->SetPane(pane, TRUE);
            if (node->GetRightBarId() == id) node->SetPane(pane, FALSE);
        });
    }
    // Everything read: the new tree and list replace the old ones.
    for (CKTSlider* slider : m_sliders) slider->SetContainerManager(nullptr);
    // Emptied before the old tree goes, because discarding the tree destroys windows of sliders
    // this list points to.
    m_sliders.clear();
    TreeDiscarder()(m_pRoot);
    // release() hands the tree to the group; otherwise the deleter would destroy it on return.
    m_pRoot = root.release();
    m_panes = panes;
    // The slider list is rebuilt from the tree itself, leaving out a default slider, which
    // m_pDefaultSlider tracks.
    ForEachNode(m_pRoot, [this](CKTBarContainer* node) {
        CKTSlider* slider = node->GetSlider();
        if (slider == nullptr || slider->IsDefault()) return;
        slider->SetContainerManager(this);
        m_sliders.push_back(slider);
    });
}
