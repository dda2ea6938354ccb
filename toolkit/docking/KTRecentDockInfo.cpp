/*
 * Remembers where a bar was last docked and where it last floated. StoreDockInfo looks at where
 * the bar is now and fills either the floating record or the slider record, leaving the other for
 * the way back. Containers are held by counted references, which Assign swaps, whereas frames and
 * sliders are kept as window handles that may outlive their windows and are tested before use.
 */
#include "toolkit/docking/KTRecentDockInfo.h"

#include "toolkit/docking/KTBarContainer.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/docking/KTSlider.h"

// ---- A container record --------------------------------------------------------------------------

CKTRecentContainerInfo::~CKTRecentContainerInfo()
{
    // A record going with its bar never collapses a live tree; it only
    // gives back what keeps a container its tree let go of.
    for (CKTBarContainer** field : {&m_pRecentContainer, &m_pRecentTabContainer}) {
        if (*field != nullptr) (*field)->DropReference();
        *field = nullptr;
    }
    m_lstRecentListOfBars.RemoveAll();
}

void CKTRecentContainerInfo::Assign(CKTBarContainer*& field, CKTBarContainer* container)
{
    // Taking the new reference first keeps a container alive when it is assigned to the field that
    // already holds it: a count of 1 goes to 2 and back to 1, never through 0.
    if (container != nullptr) container->AddRef();
    CKTBarContainer* previous = field;
    field = container;
    // Released last: giving the reference back may collapse the tree.
    if (previous != nullptr) previous->Release();
}

// Unlike the destructor, this gives the references back through Release, so a live tree may
// collapse here.
void CKTRecentContainerInfo::ClearContainers()
{
    Assign(m_pRecentContainer, nullptr);
    Assign(m_pRecentTabContainer, nullptr);
}

int CKTRecentContainerInfo::StoreDockInfo(CKTBarContainer* container, CKTDockingControlBar* bar,
                                          CKTDockingControlBar* tabbedPane)
{
    if (container != nullptr) {
        // For a tab, the container's slot holds the tabbed pane and not the bar, so the pane is
        // what is compared. Without a container the flag keeps its earlier value.
        const CKTDockingControlBar* inSlot = tabbedPane != nullptr ? tabbedPane : bar;
        m_bIsRecentLeftBar = container->GetLeftBar() == inSlot;
    }
    // The rectangle is in screen coordinates here; the bar's record converts it afterwards. A bar
    // without a window leaves the old one in place.
    if (bar != nullptr && bar->GetSafeHwnd() != nullptr) bar->GetWindowRect(m_rect);
    if (tabbedPane != nullptr) {
        // One field is cleared whenever the other is set, so at most one container is remembered
        // after this call, and which one tells whether the bar sat in a tabbed pane.
        Assign(m_pRecentContainer, nullptr);
        Assign(m_pRecentTabContainer, container);
        m_nRecentPercent = tabbedPane->GetRecentPercent();
    } else {
        Assign(m_pRecentTabContainer, nullptr);
        Assign(m_pRecentContainer, container);
        m_nRecentPercent = bar != nullptr ? bar->GetRecentPercent() : m_nRecentPercent;
    }
    return m_nRecentPercent;
}

void CKTRecentContainerInfo::CopyFrom(const CKTRecentContainerInfo& other)
{
    // Copying onto itself would empty the neighbour list before reading it. The left-slot flag is
    // not copied here; Copy transfers it separately.
    if (&other == this) return;
    Assign(m_pRecentContainer, other.m_pRecentContainer);
    Assign(m_pRecentTabContainer, other.m_pRecentTabContainer);
    m_rect = other.m_rect;
    m_nRecentPercent = other.m_nRecentPercent;
    m_lstRecentListOfBars.RemoveAll();
    m_lstRecentListOfBars.AddTail(const_cast<CList<HWND, HWND>*>(&other.m_lstRecentListOfBars));
}

// ---- The bar's record ----------------------------------------------------------------------------

void CKTRecentDockInfo::Copy(const CKTRecentDockInfo& other)
{
    if (&other == this) return;
    m_rectRecentFloatingRect = other.m_rectRecentFloatingRect;
    m_dwRecentAlignmentToFrame = other.m_dwRecentAlignmentToFrame;
    m_nRecentRowIndex = other.m_nRecentRowIndex;
    m_pRecentDockBar = other.m_pRecentDockBar;
    m_pRecentDockBarRow = other.m_pRecentDockBarRow;
    m_nReserved = other.m_nReserved;
    m_hRecentDefaultSlider = other.m_hRecentDefaultSlider;
    m_hRecentMiniFrame = other.m_hRecentMiniFrame;
    for (BOOL docked : {TRUE, FALSE}) {
        Record(docked).CopyFrom(other.Record(docked));
        Record(docked).m_bIsRecentLeftBar = other.Record(docked).m_bIsRecentLeftBar;
    }
}

// Takes over only the docked or the floating half. The dock bar and row fields stay as they were
// in both cases.
void CKTRecentDockInfo::SetInfo(BOOL docked, const CKTRecentDockInfo& other)
{
    if (&other == this) return;
    if (docked) {
        m_dwRecentAlignmentToFrame = other.m_dwRecentAlignmentToFrame;
        m_hRecentDefaultSlider = other.m_hRecentDefaultSlider;
    } else {
        m_rectRecentFloatingRect = other.m_rectRecentFloatingRect;
        m_hRecentMiniFrame = other.m_hRecentMiniFrame;
    }
    Record(docked).CopyFrom(other.Record(docked));
}

void CKTRecentDockInfo::SaveNeighbours(const CList<HWND, HWND>& list, BOOL docked)
{
    CList<HWND, HWND>& own = Record(docked).m_lstRecentListOfBars;
    // The list passed in must not be this record's own, because that is emptied before the copy.
    own.RemoveAll();
    own.AddTail(const_cast<CList<HWND, HWND>*>(&list));
}

CKTSlider* CKTRecentDockInfo::GetRecentDefaultSlider() const
{
    if (m_hRecentDefaultSlider == nullptr || !::IsWindow(m_hRecentDefaultSlider)) return nullptr;
    // The permanent map yields only objects that already exist, and the cast rejects a handle now
    // belonging to another kind of window.
    return dynamic_cast<CKTSlider*>(CWnd::FromHandlePermanent(m_hRecentDefaultSlider));
}

void CKTRecentDockInfo::StoreDockInfo(CKTBarContainer* container, CKTDockingControlBar* tabbedPane)
{
    auto* owner = dynamic_cast<CKTDockingControlBar*>(m_pBar);
    if (owner == nullptr) return;
    // A tab is placed by its tabbed pane, so the pane's slider is the one asked for.
    CKTSlider* slider = (tabbedPane != nullptr ? tabbedPane : owner)->GetDefaultSlider();
    // Floating is tested first, so a bar in a mini frame never changes the docked record, even if
    // a slider was found.
    if (CKTMiniFrameWnd* frame = owner->GetParentMiniFrame()) {
        const HWND previous = m_hRecentMiniFrame;
        m_hRecentMiniFrame = frame->GetSafeHwnd();
        m_recentMiniFrameInfo.StoreDockInfo(container, owner, tabbedPane);
        frame->ScreenToClient(m_recentMiniFrameInfo.m_rect);
        frame->GetWindowRect(m_rectRecentFloatingRect);
        // When the bar was last recorded in a different frame, that frame is asked to check
        // whether it is now empty. The message is posted, so the check runs after this call and
        // not in the middle of it.
        if (previous != nullptr && previous != m_hRecentMiniFrame && ::IsWindow(previous) &&
            dynamic_cast<CKTMiniFrameWnd*>(CWnd::FromHandlePermanent(previous)) != nullptr)
            ::PostMessage(previous, KTMSG_CHECKEMPTYMINIFRAME, 0, 0);
        return;
    }
    if (slider != nullptr) {
        m_recentSliderInfo.StoreDockInfo(container, owner, tabbedPane);
        if (CWnd* site = owner->GetDockSite()) site->ScreenToClient(m_recentSliderInfo.m_rect);
        m_hRecentDefaultSlider = slider->GetSafeHwnd();
        const DWORD side = slider->GetCurrentAlignment();
        // Only these four exact values replace the remembered side; a combination such as 0x3000
        // leaves the earlier one.
        if (side == 0x1000 || side == 0x2000 || side == 0x4000 || side == 0x8000) m_dwRecentAlignmentToFrame = side;
        return;
    }
    // Neither floating nor beside a slider: the frame and the floating record's containers are
    // forgotten, while its rectangle and percentage are still refreshed from the bar. The slider
    // record stays untouched.
    m_hRecentMiniFrame = nullptr;
    m_recentMiniFrameInfo.StoreDockInfo(nullptr, owner, nullptr);
}
