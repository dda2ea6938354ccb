// The dock manager's layout archive: written in one pass, read whole into
// pending lists before any live pane changes, then applied.
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/mfc/Archive.h"
#include "toolkit/docking/KTAutoHideDockBar.h"
#include "toolkit/docking/KTAutoHideToolBar.h"
#include "toolkit/docking/KTBarContainer.h"
#include "toolkit/docking/KTBarContainerTree.h"
#include "toolkit/docking/KTBarContainerManager.h"
#include "toolkit/docking/KTBaseTabWnd.h"
#include "toolkit/docking/KTBaseTabbedBar.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/docking/KTInlineTabbedPane.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/docking/KTSlider.h"
#include "platform/mfc/CMemFile.h"
#include "toolkit/core/KTRegistry.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/toolbars/KTToolBar.h"

namespace {

constexpr int kMostEntries = 4096;  // more entries than any frame holds: a damaged count
constexpr int kHiddenSectionVersion = 0x901FF;  // stored versions above it have the hidden panes

int ReadCount(CArchive& archive)
{
    int count = 0;
    archive >> count;
    if (count < 0 || count > kMostEntries) AfxThrowArchiveException(CArchiveException::badSchema);
    return count;
}

}  // namespace

// One auto-hidden pane of the layout.
struct DAVI_AUTOHIDEBAR_SAVE_INFO {
    int m_nBarID = -1;
    int m_dwAlignment = 0;
    int m_bIsVisible = 0;
    std::vector<UINT> m_lstSiblingBars;
    CRect m_rectBar;
    int m_bFirstInGroup = 1;
    int m_bLastInGroup = 1;
    int m_bActiveInGroup = 1;

    void Serialize(CArchive& archive)
    {
        if (archive.IsStoring()) {
            archive << m_nBarID << m_dwAlignment << m_bIsVisible << 0;
            archive << static_cast<int>(m_rectBar.left) << static_cast<int>(m_rectBar.top)
                    << static_cast<int>(m_rectBar.right) << static_cast<int>(m_rectBar.bottom);
            archive << m_bFirstInGroup << m_bLastInGroup << m_bActiveInGroup;
            return;
        }
        archive >> m_nBarID >> m_dwAlignment >> m_bIsVisible;
        const int siblings = ReadCount(archive);
        for (int i = 0; i < siblings; ++i) {
            int id = 0;
            archive >> id;
            if (id != -1) m_lstSiblingBars.insert(m_lstSiblingBars.begin(), static_cast<UINT>(id));
        }
        int left = 0, top = 0, right = 0, bottom = 0;
        archive >> left >> top >> right >> bottom;
        m_rectBar = CRect(left, top, right, bottom);
        archive >> m_bFirstInGroup >> m_bLastInGroup >> m_bActiveInGroup;
        if (!IsSingleAlignment(static_cast<DWORD>(m_dwAlignment)))
            AfxThrowArchiveException(CArchiveException::badSchema);
    }
};

struct CKTDockManager::LoadedLayout {
    std::vector<HWND> sliders;                // made while loading, in the order read
    std::vector<HWND> tabbed;                 // tabbed panes whose tab state was read
    std::vector<CKTDockingControlBar*> panes;  // the panes of the loaded groups
    std::vector<HWND> paneWindows;            // the same, by window
    std::vector<HWND> innerSliders;           // the sliders inside the loaded trees
    std::vector<HWND> frames;                 // floating frames made while loading
    std::vector<HWND> inlineTabbed;           // tabbed panes without id made while loading
    std::vector<DAVI_AUTOHIDEBAR_SAVE_INFO> autoHide;
    std::vector<int> hidden;

    // What loading made goes again.
    void Discard()
    {
        // The groups first (their trees take their sliders along), then any
        // slider a damaged tree could not take.
        for (HWND window : sliders) {
            if (::IsWindow(window)) ::DestroyWindow(window);
        }
        sliders.clear();
        for (HWND window : innerSliders) {
            if (::IsWindow(window)) ::DestroyWindow(window);
        }
        innerSliders.clear();
        for (HWND window : frames) {
            if (::IsWindow(window)) ::DestroyWindow(window);
        }
        frames.clear();
        for (HWND window : inlineTabbed) {
            if (::IsWindow(window)) ::DestroyWindow(window);
        }
        inlineTabbed.clear();
        tabbed.clear();
        panes.clear();
        paneWindows.clear();
        autoHide.clear();
        hidden.clear();
    }
};

namespace {

// The default sliders of the groups docked at the sides, tail to head.
std::vector<CKTSlider*> SavedSliders(const std::vector<CKTBaseControlBar*>& bars)
{
    std::vector<CKTSlider*> sliders;
    for (auto it = bars.rbegin(); it != bars.rend(); ++it) {
        auto* slider = dynamic_cast<CKTSlider*>(*it);
        if (slider == nullptr || !slider->IsDefault() || slider->IsAutoHideMode() ||
            slider->GetContainerManager() == nullptr || slider->GetContainerManager()->Panes().empty())
            continue;
        sliders.push_back(slider);
    }
    return sliders;
}

void CollectSliders(const CKTBarContainer* node, std::vector<HWND>& windows)
{
    if (node == nullptr) return;
    if (node->GetSlider() != nullptr) windows.push_back(node->GetSlider()->GetSafeHwnd());
    CollectSliders(node->GetLeftContainer(), windows);
    CollectSliders(node->GetRightContainer(), windows);
}

// The floating frames worth writing: those holding a bar that can be found again.
std::vector<CKTMiniFrameWnd*> SavedFrames(const std::vector<CKTMiniFrameWnd*>& frames)
{
    std::vector<CKTMiniFrameWnd*> saved;
    for (CKTMiniFrameWnd* frame : frames) {
        if (frame->GetSafeHwnd() == nullptr || frame->GetControlBarCount() == 0) continue;
        const CKTBaseControlBar* bar = frame->GetControlBar();
        if (bar == nullptr || bar->GetSafeHwnd() == nullptr || bar->GetDlgCtrlID() == 0 || bar->GetDlgCtrlID() == -1)
            continue;
        saved.push_back(frame);
    }
    return saved;
}

// One floating frame: its class, then its own record. A frame half read
// goes again (a made window deletes itself).
HWND ReadFrame(CArchive& archive, CWnd* site)
{
    CRuntimeClass* runtimeClass = archive.ReadClass(RUNTIME_CLASS(CKTMiniFrameWnd));
    if (runtimeClass == nullptr) AfxThrowArchiveException(CArchiveException::badClass);
    CObject* object = runtimeClass->CreateObject();
    auto* frame = dynamic_cast<CKTMiniFrameWnd*>(object);
    if (frame == nullptr) {
        delete object;
        AfxThrowArchiveException(CArchiveException::badClass);
    }
    CKTMiniFrameWnd::s_pParentForLoading = site;
    try {
        frame->Serialize(archive);
    } catch (...) {
        CKTMiniFrameWnd::s_pParentForLoading = nullptr;
        if (frame->GetSafeHwnd() != nullptr)
            frame->DestroyWindow();
        else
            delete frame;
        throw;
    }
    CKTMiniFrameWnd::s_pParentForLoading = nullptr;
    if (frame->GetSafeHwnd() == nullptr) {
        delete frame;
        AfxThrowArchiveException(CArchiveException::genericException);
    }
    return frame->GetSafeHwnd();
}

}  // namespace

void CKTDockManager::Serialize(CArchive& archive)
{
    if (!archive.IsStoring()) {
        auto loaded = std::make_shared<LoadedLayout>();
        KTInlineTabbed::TakeMade();  // none of an earlier read is this one's
        try {
            // Section 1: tab states of tabbed panes.
            const int tabbed = ReadCount(archive);
            for (int i = 0; i < tabbed; ++i) {
                int id = 0;
                archive >> id;
                // An id that names no tabbed pane leaves its state unread:
                // the rest cannot be read either.
                auto* pane = dynamic_cast<CKTBaseTabbedBar*>(FindBarByID(static_cast<UINT>(id)));
                if (pane == nullptr || pane->GetTabWnd() == nullptr)
                    AfxThrowArchiveException(CArchiveException::badSchema);
                pane->GetTabWnd()->Serialize(archive);
                loaded->tabbed.push_back(pane->GetSafeHwnd());
            }
            // Section 2: the groups, each with its slider and tree.
            const int entries = ReadCount(archive);
            for (int i = 0; i < entries; ++i) {
                int kind = 0;
                archive >> kind;
                if (kind == 1) {
                    int id = 0;
                    archive >> id;
                    if (id == -1) archive >> id;  // the pane of the first tab: it comes with its group
                    continue;
                }
                if (kind != 0) AfxThrowArchiveException(CArchiveException::badSchema);
                auto* slider = new CKTSlider(TRUE, m_pParentWnd);
                try {
                    slider->Serialize(archive);
                } catch (...) {
                    if (slider->GetSafeHwnd() == nullptr) delete slider;  // a made window deletes itself
                    throw;
                }
                loaded->sliders.push_back(slider->GetSafeHwnd());
                CKTBarContainerManager* group = slider->GetContainerManager();
                if (group == nullptr) AfxThrowArchiveException(CArchiveException::badSchema);
                group->Serialize(archive);
                CollectSliders(group->GetRoot(), loaded->innerSliders);
                // Sliders between panes are no group sliders.
                if (HoldsGroupSlider(group->GetRoot())) AfxThrowArchiveException(CArchiveException::badSchema);
                // Every listed pane has its slot, and no pane is in two groups.
                for (CKTDockingControlBar* pane : group->Panes()) {
                    BOOL left = FALSE;
                    if (group->FindContainer(pane, left) == nullptr ||
                        std::find(loaded->panes.begin(), loaded->panes.end(), pane) != loaded->panes.end())
                        AfxThrowArchiveException(CArchiveException::badSchema);
                    loaded->panes.push_back(pane);
                    loaded->paneWindows.push_back(pane->GetSafeHwnd());
                }
            }
            // Section 3: floating frames, made now; they take their bars when applied.
            const int frames = ReadCount(archive);
            for (int i = 0; i < frames; ++i) loaded->frames.push_back(ReadFrame(archive, m_pParentWnd));
            // Section 4: auto-hidden panes.
            const int autoHidden = ReadCount(archive);
            for (int i = 0; i < autoHidden; ++i) {
                DAVI_AUTOHIDEBAR_SAVE_INFO record;
                record.Serialize(archive);
                loaded->autoHide.push_back(record);
            }
            // Section 5: hidden panes, in values of later versions.
            if (::StoredStateVersion() > kHiddenSectionVersion) {
                const int hidden = ReadCount(archive);
                for (int i = 0; i < hidden; ++i) {
                    int id = 0;
                    archive >> id;
                    loaded->hidden.push_back(id);
                }
            }
        } catch (...) {
            loaded->inlineTabbed = KTInlineTabbed::TakeMade();
            loaded->Discard();
            m_loaded.reset();
            m_bLoadFailed = TRUE;
            throw;
        }
        loaded->inlineTabbed = KTInlineTabbed::TakeMade();
        if (m_loaded != nullptr) m_loaded->Discard();
        m_loaded = loaded;
        m_bLoadFailed = FALSE;
        return;
    }

    // Tabbed panes left without tabs leave their groups first.
    BOOL cleaned = FALSE;
    for (CKTSlider* slider : SavedSliders(m_bars)) {
        for (CKTDockingControlBar* pane : std::vector<CKTDockingControlBar*>(slider->GetContainerManager()->Panes())) {
            auto* tabs = dynamic_cast<CKTBaseTabbedBar*>(pane);
            if (tabs == nullptr || tabs->GetTabCount() > 0 || !tabs->CanFloat()) continue;
            tabs->LeaveEveryPlace();
            tabs->ShowWindow(SW_HIDE);
            cleaned = TRUE;
        }
    }
    if (cleaned) AdjustDockingLayout();
    const std::vector<CKTSlider*> sliders = SavedSliders(m_bars);
    std::vector<CKTBaseTabbedBar*> tabbed;
    for (CKTSlider* slider : sliders) {
        for (CKTDockingControlBar* pane : slider->GetContainerManager()->Panes()) {
            auto* tabs = dynamic_cast<CKTBaseTabbedBar*>(pane);
            if (tabs != nullptr && tabs->GetTabWnd() != nullptr && tabs->GetDlgCtrlID() != -1 &&
                tabs->GetDlgCtrlID() != 0)
                tabbed.push_back(tabs);
        }
    }
    archive << static_cast<int>(tabbed.size());
    for (CKTBaseTabbedBar* pane : tabbed) {
        archive << static_cast<int>(pane->GetDlgCtrlID());
        pane->GetTabWnd()->Serialize(archive);
    }
    archive << static_cast<int>(sliders.size());
    for (CKTSlider* slider : sliders) {
        archive << 0;
        slider->Serialize(archive);
        slider->GetContainerManager()->Serialize(archive);
    }
    const std::vector<CKTMiniFrameWnd*> frames = SavedFrames(m_miniFrames);
    archive << static_cast<int>(frames.size());
    for (CKTMiniFrameWnd* frame : frames) {
        archive.WriteClass(frame->GetRuntimeClass());
        frame->Serialize(archive);
    }
    // Only panes that stand on a strip are written, and counted.
    std::vector<CKTDockingControlBar*> autoHidden;
    for (CKTDockingControlBar* pane : AutoHidePanes()) {
        if (pane->GetSafeHwnd() != nullptr && pane->GetAutoHideToolBar() != nullptr) autoHidden.push_back(pane);
    }
    archive << static_cast<int>(autoHidden.size());
    for (CKTDockingControlBar* pane : autoHidden) {
        CKTAutoHideToolBar* strip = pane->GetAutoHideToolBar();
        DAVI_AUTOHIDEBAR_SAVE_INFO record;
        record.m_nBarID = pane->GetDlgCtrlID();
        record.m_dwAlignment = static_cast<int>(pane->GetCurrentAlignment());
        record.m_bIsVisible = strip->CountVisibleButtons() > 0 ? 1 : 0;
        pane->GetWindowRect(record.m_rectBar);
        record.m_bFirstInGroup = strip->IsFirstInGroup();
        record.m_bLastInGroup = strip->IsLastInGroup();
        record.m_bActiveInGroup = strip->IsActiveInGroup();
        record.Serialize(archive);
    }
    // The panes a loaded layout hid (a pane hidden in its group comes back
    // hidden through its own state).
    const std::vector<CKTDockingControlBar*> hidden = HiddenBars();
    archive << static_cast<int>(hidden.size());
    for (CKTDockingControlBar* pane : hidden) archive << static_cast<int>(pane->GetDlgCtrlID());
}

namespace {

// The bars the manager lists itself that keep their own state: control
// bars that are neither panes nor toolbars (a rebar, the ribbon bar).
std::vector<CKTControlBar*> OwnStateBars(const std::vector<CKTBaseControlBar*>& bars)
{
    std::vector<CKTControlBar*> kept;
    for (CKTBaseControlBar* bar : bars) {
        auto* control = dynamic_cast<CKTControlBar*>(bar);
        if (control == nullptr || control->GetSafeHwnd() == nullptr ||
            dynamic_cast<CKTDockingControlBar*>(bar) != nullptr || dynamic_cast<CKTToolBar*>(bar) != nullptr)
            continue;
        kept.push_back(control);
    }
    return kept;
}

CKTDockingControlBar* TabWithId(CKTBaseControlBar* bar, UINT id)
{
    auto* tabbed = dynamic_cast<CKTBaseTabbedBar*>(bar);
    if (tabbed == nullptr || tabbed->GetSafeHwnd() == nullptr) return nullptr;
    return dynamic_cast<CKTDockingControlBar*>(tabbed->FindPaneByID(id));
}

// A pane of this dock site by id wherever it stands: in a group, on a
// strip, floating, or as a tab of a docked or floating tabbed pane.
CKTDockingControlBar* FindPaneAnywhere(const CKTDockManager& manager, int id)
{
    if (id == 0 || id == -1) return nullptr;
    const UINT uid = static_cast<UINT>(id);
    if (auto* pane = dynamic_cast<CKTDockingControlBar*>(manager.FindBarByID(uid))) return pane;
    auto* floating = dynamic_cast<CKTDockingControlBar*>(CKTMiniFrameWnd::FindFloatingBarByID(uid));
    if (floating != nullptr && floating->GetDockSite() == manager.GetDockSite()) return floating;
    for (CKTBaseControlBar* listed : manager.Bars()) {
        auto* slider = dynamic_cast<CKTSlider*>(listed);
        if (slider == nullptr || slider->GetContainerManager() == nullptr) continue;
        for (CKTDockingControlBar* pane : slider->GetContainerManager()->Panes()) {
            if (CKTDockingControlBar* tab = TabWithId(pane, uid)) return tab;
        }
    }
    for (CKTMiniFrameWnd* frame : manager.MiniFrames()) {
        if (frame->GetSafeHwnd() == nullptr) continue;
        if (CKTDockingControlBar* tab = TabWithId(frame->GetControlBar(), uid)) return tab;
    }
    return nullptr;
}

// An auto-hidden pane of the layout goes back onto its strip from wherever
// it stands: a floating pane or a tab first docks at the record's side.
void ApplyAutoHideRecord(CKTDockManager& manager, const DAVI_AUTOHIDEBAR_SAVE_INFO& record)
{
    CKTDockingControlBar* pane = FindPaneAnywhere(manager, record.m_nBarID);
    if (pane == nullptr || pane->IsAutoHideMode()) return;  // a second record of one pane
    const DWORD side = static_cast<DWORD>(record.m_dwAlignment);
    if (pane->GetParentTabbedPane() != nullptr && !pane->LeaveTabbedPane()) return;
    if (pane->GetDefaultSlider() == nullptr && !pane->DockAtFrameSide(side)) return;
    // The pane slides at the size it had (none recorded: the one it was made with).
    CRect rect = record.m_rectBar;
    if (CWnd* parent = pane->GetParent(); parent != nullptr && !rect.IsRectEmpty()) parent->ScreenToClient(rect);
    if (rect.IsRectEmpty()) rect = pane->GetCreationRect();
    if (!rect.IsRectEmpty())
        pane->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    CKTAutoHideToolBar* strip = pane->SetAutoHideMode(TRUE, side, nullptr, FALSE);
    if (strip == nullptr) return;
    strip->SetGroupFlags(record.m_bFirstInGroup, record.m_bLastInGroup);
    strip->SetActiveInGroup(record.m_bActiveInGroup);
    if (!record.m_bIsVisible) pane->ShowBar(FALSE, FALSE, FALSE);
}

// A pane of the layout's hidden section leaves every place, hides and is
// listed for the user to show again. Values of earlier builds list panes
// hidden inside their groups there too: such a pane stays in its group.
void HideByLayout(CKTDockManager& manager, const CKTDockManager::LoadedLayout& loaded, int id)
{
    CKTDockingControlBar* pane = FindPaneAnywhere(manager, id);
    if (pane == nullptr) return;
    const std::vector<HWND>& grouped = loaded.paneWindows;
    if (std::find(grouped.begin(), grouped.end(), pane->GetSafeHwnd()) != grouped.end()) {
        pane->ShowBar(FALSE, TRUE, FALSE);
        return;
    }
    pane->LeaveEveryPlace();
    pane->ShowWindow(SW_HIDE);
    manager.AddHiddenBar(pane);
    pane->SetHiddenByLayout(TRUE);
}

// The panes of the loaded groups that read their own state show or hide
// by the visibility it recorded.
void ShowByRecordedState(const std::vector<HWND>& windows)
{
    for (HWND window : windows) {
        auto* pane = ::IsWindow(window) ? dynamic_cast<CKTDockingControlBar*>(CWnd::FromHandlePermanent(window))
                                        : nullptr;
        if (pane != nullptr && pane->IsRestoredFromRegistry() && !pane->IsTabbed())
            pane->ShowBar(pane->GetRecentVisibleState(), TRUE, FALSE);
    }
}

}  // namespace

BOOL CKTDockManager::s_searchHiddenBars = FALSE;

void CKTDockManager::AddHiddenBar(CKTBaseControlBar* bar)
{
    if (bar == nullptr || bar->GetSafeHwnd() == nullptr) return;
    if (std::find(m_hiddenBars.begin(), m_hiddenBars.end(), bar->GetSafeHwnd()) == m_hiddenBars.end())
        m_hiddenBars.push_back(bar->GetSafeHwnd());
}

void CKTDockManager::ForgetHiddenBar(CKTBaseControlBar* bar)
{
    if (bar == nullptr) return;
    m_hiddenBars.erase(std::remove(m_hiddenBars.begin(), m_hiddenBars.end(), bar->GetSafeHwnd()), m_hiddenBars.end());
}

std::vector<CKTDockingControlBar*> CKTDockManager::HiddenBars() const
{
    std::vector<CKTDockingControlBar*> panes;
    for (HWND window : m_hiddenBars) {
        auto* pane = ::IsWindow(window) ? dynamic_cast<CKTDockingControlBar*>(CWnd::FromHandlePermanent(window))
                                        : nullptr;
        if (pane != nullptr) panes.push_back(pane);
    }
    return panes;
}

BOOL CKTDockManager::LoadLayout(CArchive& archive)
{
    try {
        Serialize(archive);
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    } catch (...) {
        return FALSE;
    }
    return TRUE;
}

namespace {

// The loaded floating frames take their bars.
void ApplyLoadedFrames(CKTDockManager& manager, const CKTDockManager::LoadedLayout& loaded)
{
    for (HWND window : loaded.frames) {
        auto* frame = ::IsWindow(window) ? dynamic_cast<CKTMiniFrameWnd*>(CWnd::FromHandlePermanent(window)) : nullptr;
        if (frame == nullptr) continue;
        // A pane the loaded groups took stays there; its frame goes.
        CKTBaseControlBar* bar = manager.FindBarByID(static_cast<UINT>(frame->GetStoredBarId()));
        const BOOL grouped = std::find(loaded.panes.begin(), loaded.panes.end(), bar) != loaded.panes.end();
        if (grouped) {
            frame->DestroyWindow();
            continue;
        }
        frame->SetWindowPos(nullptr, 0, 0, 0, 0,
                            SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        frame->SetDockState(&manager);  // a frame whose bar is gone destroys itself
    }
}

// With their tabs taken, the loaded frames let go of what the program no
// longer has; a frame left with nothing goes.
void DropLoadedBarsNotFound(const std::vector<HWND>& frames)
{
    for (HWND window : frames) {
        auto* frame = ::IsWindow(window) ? dynamic_cast<CKTMiniFrameWnd*>(CWnd::FromHandlePermanent(window)) : nullptr;
        if (frame == nullptr) continue;
        const int before = frame->GetControlBarCount();
        frame->RemoveNonValidBars();
        if (frame->GetControlBarCount() == 0)
            frame->DestroyWindow();
        else if (frame->GetControlBarCount() != before)
            frame->AdjustLayout();
    }
}

}  // namespace

void CKTDockManager::SetDockState()
{
    if (m_bLoadFailed || m_loaded == nullptr) return;
    const std::shared_ptr<LoadedLayout> loaded = std::move(m_loaded);
    // Bars can tell a restore from the user's doing all along.
    KTDocking::ScopedSwitch restoring(&KTDocking::Switches::restoringLayout, TRUE);
    {
        KTDocking::ScopedSwitch suppress(&KTDocking::Switches::layoutSuppressed, TRUE);
        // Bars listed by the manager that cannot float take the place and
        // visibility they stored.
        for (CKTControlBar* bar : OwnStateBars(m_bars)) {
            if (!bar->CanFloat() && bar->IsRestoredFromRegistry()) bar->ApplyRecordedListedPlace();
        }
        // Auto-hidden panes come back first; the layout says where they go.
        for (CKTBaseControlBar* bar : std::vector<CKTBaseControlBar*>(m_bars)) {
            if (auto* strip = dynamic_cast<CKTAutoHideDockBar*>(bar)) strip->UnSetAutoHideMode(nullptr);
        }
        // The groups: each listed pane leaves its place for its loaded slider.
        std::vector<CKTSlider*> sliders;
        for (HWND window : loaded->sliders) {
            auto* slider = ::IsWindow(window) ? dynamic_cast<CKTSlider*>(CWnd::FromHandlePermanent(window)) : nullptr;
            if (slider != nullptr) sliders.push_back(slider);
        }
        std::vector<HWND> kept;
        for (CKTSlider* slider : sliders) {
            const std::vector<CKTDockingControlBar*> panes = slider->GetContainerManager()->Panes();
            if (panes.empty()) {
                // None of its panes is here any more.
                slider->DestroyWindow();
                continue;
            }
            for (CKTDockingControlBar* pane : panes) pane->TakeLoadedPlace(slider);
            RegisterBar(slider, FALSE, TRUE);
            slider->CheckVisibility();
            kept.push_back(slider->GetSafeHwnd());
        }
        ApplyLoadedFrames(*this, *loaded);
        // Tabbed panes without id, in their places now, take their tabs back.
        for (HWND window : loaded->inlineTabbed) {
            auto* pane = ::IsWindow(window) ? dynamic_cast<CKTBaseTabbedBar*>(CWnd::FromHandlePermanent(window))
                                            : nullptr;
            if (pane != nullptr) KTInlineTabbed::TakeTabs(pane, *this);
        }
        for (HWND window : loaded->tabbed) {
            auto* pane = ::IsWindow(window) ? dynamic_cast<CKTBaseTabbedBar*>(CWnd::FromHandlePermanent(window))
                                            : nullptr;
            if (pane != nullptr && pane->GetTabWnd() != nullptr) pane->GetTabWnd()->RestoreTabsFromList(TRUE);
        }
        DropLoadedBarsNotFound(loaded->frames);
        ShowByRecordedState(loaded->paneWindows);
        // A group shows once its panes do (a tabbed pane made by the load shows with its tabs).
        for (HWND window : kept) {
            if (auto* slider = ::IsWindow(window) ? dynamic_cast<CKTSlider*>(CWnd::FromHandlePermanent(window)) : nullptr)
                slider->CheckVisibility();
        }
    }
    AdjustDockingLayout();
    // (A pane the layout hides goes onto no strip first.)
    for (const DAVI_AUTOHIDEBAR_SAVE_INFO& record : loaded->autoHide) {
        if (std::find(loaded->hidden.begin(), loaded->hidden.end(), record.m_nBarID) == loaded->hidden.end())
            ApplyAutoHideRecord(*this, record);
    }
    for (int id : loaded->hidden) HideByLayout(*this, *loaded, id);
    // Groups the layout emptied go with their sliders.
    for (CKTBaseControlBar* bar : std::vector<CKTBaseControlBar*>(m_bars)) {
        auto* slider = dynamic_cast<CKTSlider*>(bar);
        if (slider != nullptr && slider->IsDefault() && slider->GetContainerManager() != nullptr &&
            slider->GetContainerManager()->Panes().empty())
            RemoveBar(slider, TRUE);
    }
    if (m_bFloatingPanesMaximize && m_bMaximizeOnDoubleClick) MaximizeStoredFrames();
    RecalcLayout(TRUE);
}

void CKTDockManager::MaximizeStoredFrames()
{
    for (CKTMiniFrameWnd* frame : std::vector<CKTMiniFrameWnd*>(m_miniFrames)) {
        if (frame->GetSafeHwnd() != nullptr && frame->IsWindowVisible() && frame->ClearMaximizedState() &&
            !frame->IsMaximized())
            frame->Maximize();
    }
}


// ---- The registry value ----------------------------------------------------------------------

namespace {

constexpr char kLayoutValue[] = "DockingCBAndSliders";

}  // namespace

CString CKTDockManager::LayoutKey(LPCSTR profile, int frameId) const
{
    CString key;
    key.Format("%sDAVIDockManager-%d", static_cast<LPCSTR>(MakeRegistryPath(KTDocking::DockManagersSection(), profile)),
               frameId);
    return key;
}

namespace {

// The panes that keep their own state: those of the groups and the
// auto-hidden ones (the floating frames answer for theirs).
std::vector<CKTDockingControlBar*> StatefulPanes(const std::vector<CKTSlider*>& sliders,
                                                 const std::vector<CKTDockingControlBar*>& autoHidden)
{
    std::vector<CKTDockingControlBar*> panes = autoHidden;
    for (CKTSlider* slider : sliders) {
        for (CKTDockingControlBar* pane : slider->GetContainerManager()->Panes()) panes.push_back(pane);
    }
    return panes;
}

}  // namespace

BOOL CKTDockManager::SaveState(LPCSTR profile, int frameId)
{
    // Bars can tell a save from the user's doing all along.
    KTDocking::ScopedSwitch saving(&KTDocking::Switches::savingLayout, TRUE);
    std::vector<BYTE> bytes;
    try {
        for (CKTControlBar* bar : OwnStateBars(m_bars)) bar->StoreState(profile, -1, static_cast<UINT>(-1));
        for (CKTDockingControlBar* pane : StatefulPanes(SavedSliders(m_bars), AutoHidePanes()))
            pane->StoreState(profile, -1, static_cast<UINT>(-1));
        for (CKTMiniFrameWnd* frame : SavedFrames(m_miniFrames)) frame->SaveState(profile);
        CMemFile file(1024);
        {
            CArchive out(&file, CArchive::store, 4096);
            Serialize(out);
            out.Close();
        }
        bytes.resize(static_cast<size_t>(file.GetLength()));
        file.SeekToBegin();
        if (!bytes.empty()) file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, FALSE);
    return registry.CreateKey(LayoutKey(profile, frameId)) &&
           registry.Write(kLayoutValue, bytes.data(), static_cast<UINT>(bytes.size()));
}

BOOL CKTDockManager::HasStoredLayout(LPCSTR profile, int frameId) const
{
    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, TRUE);
    return registry.Open(LayoutKey(profile, frameId)) && registry.ValueExists(kLayoutValue);
}

BOOL CKTDockManager::LoadState(LPCSTR profile, int frameId)
{
    for (CKTControlBar* bar : OwnStateBars(m_bars)) bar->RestoreState(profile, -1, static_cast<UINT>(-1));
    for (CKTDockingControlBar* pane : StatefulPanes(SavedSliders(m_bars), AutoHidePanes()))
        pane->RestoreState(profile, -1, static_cast<UINT>(-1));
    for (CKTMiniFrameWnd* frame : SavedFrames(m_miniFrames)) frame->LoadState(profile);
    BYTE* data = nullptr;
    UINT size = 0;
    {
        CKTRegistryHolder holder;
        CKTRegistry& registry = holder.Open(FALSE, TRUE);
        if (!registry.Open(LayoutKey(profile, frameId)) || !registry.Read(kLayoutValue, data, size)) {
            delete[] data;
            return FALSE;
        }
    }
    const std::unique_ptr<BYTE[]> owned(data);
    CMemFile file;
    file.Write(owned.get(), size);
    file.SeekToBegin();
    CArchive in(&file, CArchive::load, 4096);
    return LoadLayout(in);
}
