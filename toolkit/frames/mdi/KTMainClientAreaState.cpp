// The client area's saved state: its mode, tab options, groups with their
// tabs, the open documents (reopened through the frame's document hooks)
// and, on request, the frame's placement, under one registry key per
// client area ("<path>MDIClientArea-<n>", value "MDITabsState").
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/mfc/Archive.h"
#include "platform/mfc/CMemFile.h"
#include "toolkit/core/KTRegistry.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/frames/mdi/KTMDIChildWnd.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/frames/mdi/KTMainClientAreaWnd.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITabs.h"
#include "toolkit/frames/workspace/KTWorkspace.h"

namespace {

// Stores the area as one run of values in a memory archive and rebuilds the windows from it. The
// values carry no names, so each reading method has to take exactly what its writing counterpart
// put, in the same order. Serialize selects one of four layouts: caption tabs, a single tab
// window, tab groups or a plain window list. The entries of all four are reopened through
// ReopenWindow. A read error travels as an exception up to LoadState, which closes what was opened
// so far. State objects handed out by children stay in m_archiveObjects until the writing is over.
constexpr UINT kMemFileGrowth = 1024;
constexpr int kArchiveBufferSize = 4096;
// This matches the size of the Windows WINDOWPLACEMENT structure: three 4-byte values, two 8-byte
// points and a 16-byte rectangle, 12 + 16 + 16.
constexpr int kPlacementLength = 44;
constexpr int kPaneIdVersion = 0x90200;

void Put(CArchive& archive, int value) { archive << static_cast<LONG>(value); }

// Flags, counts and colours all pass through here as 32-bit values. Reading past the end of the
// data makes CArchive throw, which the loading code relies on for truncated values.
int Take(CArchive& archive)
{
    LONG value = 0;
    archive >> value;
    return static_cast<int>(value);
}

void PutRect(CArchive& archive, const RECT& rect)
{
    Put(archive, rect.left);
    Put(archive, rect.top);
    Put(archive, rect.right);
    Put(archive, rect.bottom);
}

CRect TakeRect(CArchive& archive)
{
    CRect rect;
    rect.left = Take(archive);
    rect.top = Take(archive);
    rect.right = Take(archive);
    rect.bottom = Take(archive);
    return rect;
}

// Pane ids are in the archive from 9.2 on; older stores lack them.
BOOL ReadsPaneIds()
{
    // Decides whether the reader takes one more value per entry. A wrong answer would shift all
    // values after it. Without a workspace the ids are taken to be absent.
    CKTWorkspace* workspace = CurrentWorkspace();
    return workspace != nullptr && workspace->StoredStateVersion() >= kPaneIdVersion;
}

// Gives -1 for a window that hosts no pane, the value ReopenWindow reads as having no pane to
// restore.
int PaneIdOf(CWnd* window)
{
    auto* child = dynamic_cast<CKTMDIChildWnd*>(window);
    CKTDockingControlBar* pane = child != nullptr ? child->GetHostedPane() : nullptr;
    return pane != nullptr ? pane->GetDlgCtrlID() : -1;
}

// Its origin converts between the workspace coordinates of a window placement and screen
// coordinates.
CRect WorkArea()
{
    CRect area;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

}  // namespace

CString CKTMainClientAreaWnd::StateKey(LPCSTR section, int number)
{
    const CString path = MakeRegistryPath("MDIClientArea", section);
    CString key;
    key.Format("%sMDIClientArea-%d", path.GetString(), number);
    return key;
}

// ---- the registry ------------------------------------------------------------------------------

BOOL CKTMainClientAreaWnd::SaveState(LPCSTR section, int number, BOOL savePlacement)
{
    const CString key = StateKey(section, number);
    CMemFile file(kMemFileGrowth);
    try {
        CArchive archive(&file, CArchive::store, kArchiveBufferSize);
        Serialize(archive);
        // Closing flushes the archive's buffer into the file, so it has to happen before the
        // length is read. It can throw, hence its place inside the try block.
        archive.Close();
    } catch (CException* error) {
        error->Delete();
        // Serialize deletes the state objects only when it reaches its end, so after an exception
        // they are still listed here.
        DeleteArchiveObjects();
        return FALSE;
    }
    const auto size = static_cast<UINT>(file.GetLength());
    // Detach gives up the file's buffer, which CMemFile allocates with malloc, so it is released
    // with free. The length is taken beforehand, as the file is empty afterwards.
    std::unique_ptr<BYTE, decltype(&std::free)> bytes(file.Detach(), &std::free);
    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, FALSE);
    if (!registry.CreateKey(key) || !registry.Write("MDITabsState", bytes.get(), size)) return FALSE;
    CWnd* frame = GetParent();
    // The tab state is already stored at this point; the placement is an extra, and its writes do
    // not change the result.
    if (!savePlacement || frame == nullptr) return TRUE;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    frame->GetWindowPlacement(&placement);
    CRect normal(placement.rcNormalPosition);
    const CRect work = WorkArea();
    // Stored in screen coordinates. With a taskbar 40 high at the top of the screen, a workspace
    // top of 100 is stored as 140, and LoadState subtracts the 40 again.
    normal.OffsetRect(work.left, work.top);
    registry.Write("MDIFrameRect", normal);
    registry.Write("MDIFrameFlags", static_cast<int>(placement.flags));
    // A minimised frame is stored as normal, so it does not come back minimised.
    registry.Write("MDIFrameShowCmd", placement.showCmd == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    return TRUE;
}

BOOL CKTMainClientAreaWnd::LoadState(LPCSTR section, int number, BOOL restorePlacement)
{
    const CString key = StateKey(section, number);
    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, TRUE);
    BYTE* raw = nullptr;
    UINT size = 0;
    // With no stored value the method leaves before touching anything, so the open windows stay.
    if (!registry.Open(key) || !registry.Read("MDITabsState", raw, size)) return FALSE;
    // Takes over the array that Read delivered. It is declared before the memory file, which reads
    // straight from it, and so it is released after the file.
    std::unique_ptr<BYTE[]> bytes(raw);
    CWnd* frame = GetParent();
    CRect rect;
    int flags = 0;
    int showCommand = SW_SHOWNORMAL;
    // The rectangle is the placement; a damaged flags or show command value
    // costs only itself.
    if (restorePlacement && frame != nullptr && registry.Read("MDIFrameRect", rect)) {
        registry.Read("MDIFrameFlags", flags);
        registry.Read("MDIFrameShowCmd", showCommand);
        WINDOWPLACEMENT placement{};
        placement.length = sizeof(placement);
        // Fills in the fields that are not stored, such as the minimised and maximised positions,
        // so that setting the placement leaves them unchanged.
        frame->GetWindowPlacement(&placement);
        const CRect work = WorkArea();
        rect.OffsetRect(-work.left, -work.top);
        placement.rcNormalPosition = rect;
        placement.showCmd = showCommand == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
        frame->SetWindowPlacement(&placement);
    }
    CMemFile file(bytes.get(), size);
    try {
        CArchive archive(&file, CArchive::load, kArchiveBufferSize);
        Serialize(archive);
        archive.Close();
    } catch (CException* error) {
        error->Delete();
        // The exception skipped the line in Serialize that resets this flag.
        m_bRestoring = FALSE;
        CString line;
        line.Format("toolkit MDI area: value \"MDITabsState\" of key \"%s\" is damaged; the document windows it "
                    "describes are closed and not restored\n",
                    key.GetString());
        OutputDebugStringA(line);
        CloseAllWindows(nullptr);
        // A group the read broke off in before its first tab goes too.
        for (CKTTabWnd* group : std::vector<CKTTabWnd*>(m_groups))
            if (group->GetTabsNum() == 0) RemoveTabGroup(group);
        return FALSE;
    }
    return TRUE;
}

// ---- the archive -------------------------------------------------------------------------------

void CKTMDITabParams::Serialize(CArchive& archive)
{
    // One table serves both directions, so writing and reading cannot get out of step. A new
    // option changes the layout of the values already stored.
    int* fields[] = {&m_nTabsLocation, &m_nTabStyle,    &m_nCloseButtonMode, &m_bTabIcons,
                     &m_bAutoColor,    &m_bDocumentMenu, &m_bEnableTabSwap,  &m_nTabBorderSize};
    for (int* field : fields) {
        if (archive.IsStoring())
            Put(archive, *field);
        else
            *field = Take(archive);
    }
    // A border size outside the accepted range is replaced by -1 and not kept.
    if (!IsTabBorderSize(m_nTabBorderSize)) m_nTabBorderSize = -1;
}

// Writing puts the options and mode values first, then one layout. Loading closes the present
// windows before reading, so a failed load does not bring them back.
void CKTMainClientAreaWnd::Serialize(CArchive& archive)
{
    if (archive.IsStoring()) {
        m_params.Serialize(archive);
        for (int value : {m_bTabsEnabled, m_bIsMDITabbedGroup, m_bTabsShown, m_nArrangement,
                          static_cast<int>(kMinimalGroupExtent), m_nEdgeZone})
            Put(archive, value);
        // Whether there are caption tabs is not stored. Loading branches on its own
        // m_pCaptionTabs, so that pointer has to be in the same state as it was when saving.
        if (m_pCaptionTabs != nullptr) {
            SerializeTabWindow(archive, m_pCaptionTabs, FALSE, FALSE);
        } else if (m_bTabsEnabled && !m_bIsMDITabbedGroup) {
            SerializeTabWindow(archive, &m_wndTab, TRUE, FALSE);
        } else if (m_bIsMDITabbedGroup) {
            Put(archive, static_cast<int>(m_groups.size()));
            for (CKTTabWnd* group : m_groups) SerializeTabWindow(archive, group, TRUE, TRUE);
        } else {
            SerializeOpenWindows(archive);
        }
        // Safe to release now that all objects have been written.
        DeleteArchiveObjects();
        return;
    }
    CloseAllWindows(nullptr);
    // ReopenWindow uses this list to tell the first window of a document from further ones, so it
    // starts empty with each load.
    m_restoredNames.clear();
    m_bRestoring = TRUE;
    m_params.Serialize(archive);
    // The stored modes go into locals and not the members, since the Enable calls below do the
    // switching once the windows are there.
    const BOOL tabsEnabled = Take(archive);
    const BOOL groupsEnabled = Take(archive);
    m_bTabsShown = Take(archive);
    const int arrangement = Take(archive);
    Take(archive);  // the minimal group extent is the class's own
    m_nEdgeZone = Take(archive);
    if (m_pCaptionTabs != nullptr) {
        SerializeTabWindow(archive, m_pCaptionTabs, FALSE, FALSE);
    } else if (tabsEnabled && !groupsEnabled) {
        SerializeTabWindow(archive, &m_wndTab, TRUE, FALSE);
        EnableMDITabs(TRUE, m_params);
    } else if (groupsEnabled) {
        ReadTabGroups(archive);
        // The stored arrangement counts only if more than one group came back. Two stacked groups
        // of which one could not be restored leave an area without a split.
        m_nArrangement = m_groups.size() > 1 ? arrangement : kNoSplit;
    } else {
        SerializeOpenWindows(archive);
    }
    // Cleared before FinishLoad, so the final layout runs in the normal state.
    m_bRestoring = FALSE;
    FinishLoad(groupsEnabled, tabsEnabled);
}

void CKTMainClientAreaWnd::ReadTabGroups(CArchive& archive)
{
    const int count = Take(archive);
    // Groups are made while restoring: the groups mode makes its windows children of this one.
    m_bIsMDITabbedGroup = TRUE;
    try {
        for (int i = 0; i < count; ++i) {
            CKTTabWnd* group = CreateTabGroup(nullptr);
            if (group == nullptr) continue;
            // Listed at once: a read that breaks off leaves the group to the children's closing.
            m_groups.push_back(group);
            SerializeTabWindow(archive, group, TRUE, TRUE);
            // A group whose windows could not be reopened has no tabs and is taken off the list
            // again.
            if (group->GetTabsNum() > 0) continue;
            m_groups.pop_back();
            group->DestroyWindow();
            delete group;
        }
    } catch (...) {
        // The flag was raised only for creating the groups, so it is lowered on failure too. The
        // exception goes on to LoadState, which cleans up.
        m_bIsMDITabbedGroup = FALSE;
        throw;
    }
    m_bIsMDITabbedGroup = FALSE;
    // The last group has no neighbour after it and needs no resize edge. If the third of three
    // groups was dropped, the second is now last but still carries its stored edge.
    if (!m_groups.empty()) m_groups.back()->SetGroupResizeEdge(0);
    const CKTMDITabParams params = m_params;
    EnableMDITabbedGroups(TRUE, params);
}

void CKTMainClientAreaWnd::FinishLoad(BOOL groupsEnabled, BOOL tabsEnabled)
{
    if (m_pCaptionTabs != nullptr) {
        UpdateTabs(TRUE);
    } else if (groupsEnabled) {
        UpdateMDITabbedGroups(TRUE);
        for (CKTTabWnd* group : m_groups) group->RecalcTabLayout();
        if (CKTTabWnd* active = FindActiveTabGroup()) {
            // Posted and not sent, so the activation is handled from the message queue after the
            // load has finished.
            if (CWnd* window = active->GetActiveTabWnd())
                PostMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(window->GetSafeHwnd()));
        }
    } else if (tabsEnabled) {
        UpdateTabs(TRUE);
        m_wndTab.RecalcTabLayout();
    }
    RecalcFrameLayout();
}

// Called after writing has finished or failed, when the archive no longer needs the objects.
void CKTMainClientAreaWnd::DeleteArchiveObjects()
{
    for (CObject* object : m_archiveObjects) delete object;
    m_archiveObjects.clear();
}

// ---- one tab record ----------------------------------------------------------------------------

void CKTMainClientAreaWnd::SerializeTabWindow(CArchive& archive, CKTBaseTabImpl* tabs, BOOL hasTabWindow,
                                              BOOL setTabGroup)
{
    if (archive.IsStoring()) {
        WriteTabRecord(archive, *tabs, hasTabWindow);
        return;
    }
    // Caption tabs pass FALSE and leave this null. The record has the same layout for them, but
    // the active group and the position are then not applied.
    auto* tabWnd = hasTabWindow ? dynamic_cast<CKTTabWnd*>(tabs) : nullptr;
    const int count = Take(archive);
    const int active = Take(archive);
    const BOOL activeGroup = Take(archive);
    // Only one group may be marked active, so the mark is taken from the previous one, whose
    // active tab is repainted without it.
    if (activeGroup && tabWnd != nullptr) {
        if (CKTTabWnd* previous = FindActiveTabGroup()) {
            previous->SetActiveInMDITabGroup(FALSE);
            previous->InvalidateTab(previous->GetActiveTab());
        }
        tabWnd->SetActiveInMDITabGroup(TRUE);
    }
    // A negative count can only come from damaged data. The exception ends the load in the same
    // way as truncated data.
    if (count < 0) AfxThrowArchiveException(CArchiveException::badIndex);
    const BOOL paneIds = ReadsPaneIds();
    for (int i = 0; i < count; ++i) ReadTabEntry(archive, *tabs, tabWnd, setTabGroup, paneIds);
    ReadTabOptions(archive, *tabs);
    // Read even when it is not used, to keep the archive in step. It holds screen coordinates,
    // which are converted to those of the parent before placing the window.
    const CRect rect = TakeRect(archive);
    if (tabWnd != nullptr && tabWnd->GetParent() != nullptr) {
        CRect placed = rect;
        tabWnd->GetParent()->ScreenToClient(placed);
        tabWnd->SetWindowPos(nullptr, placed.left, placed.top, placed.Width(), placed.Height(),
                             SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Fewer tabs may come back than were stored, so the index is limited: a stored 4 with three
    // tabs restored activates tab 2.
    if (tabs->GetTabsNum() > 0) tabs->ActivateTab(std::min(active, tabs->GetTabsNum() - 1));
}

void CKTMainClientAreaWnd::WriteTabRecord(CArchive& archive, CKTBaseTabImpl& tabs, BOOL hasTabWindow)
{
    auto* tabWnd = hasTabWindow ? dynamic_cast<CKTTabWnd*>(&tabs) : nullptr;
    int count = tabs.GetTabsNum();
    // The trailing "new tab" button is a pseudo tab without a window of its own to restore, so it
    // is not counted.
    if (count > 0 && tabs.IsNewTabPseudoTab(count - 1)) --count;
    Put(archive, count);
    Put(archive, tabs.GetActiveTab());
    Put(archive, tabWnd != nullptr && tabWnd->IsActiveInMDITabGroup());
    for (int i = 0; i < count; ++i) {
        CWnd* window = tabs.GetTabWnd(i);
        auto* child = dynamic_cast<CKTMDIChildWnd*>(window);
        CObject* state = nullptr;
        // The child may also hand out a state object, which this area then owns and deletes.
        LPCSTR name = child != nullptr ? child->GetDocumentName(&state) : nullptr;
        // A window without a document name still gets a full entry, because the count is already
        // written. On loading, its pane id can bring it back; otherwise the entry is skipped.
        archive << CString(name != nullptr ? name : "");
        Put(archive, state != nullptr);
        if (state != nullptr) {
            archive.WriteObject(state);
            // The object has to live until the archive is complete. CArchive recognises written
            // objects by address, so a new object at a freed address would be stored as a
            // reference to the old one.
            m_archiveObjects.push_back(state);
        }
        CString label;
        tabs.GetTabLabel(i, label);
        archive << label;
        // The edge belongs to the group but is repeated in each of its entries; when reading, the
        // last one stands.
        Put(archive, tabWnd != nullptr ? tabWnd->GetGroupResizeEdge() : 0);
        Put(archive, static_cast<int>(tabs.GetTabBkColor(i)));
        Put(archive, PaneIdOf(window));
    }
    Put(archive, tabs.IsAutoColor());
    const std::vector<COLORREF>& palette = tabs.GetAutoColors();
    Put(archive, static_cast<int>(palette.size()));
    for (COLORREF colour : palette) Put(archive, static_cast<int>(colour));
    Put(archive, m_params.m_bDocumentMenu);
    Put(archive, tabs.IsTabSwapEnabled());
    // Without a visible strip, 0 is stored as the border size.
    Put(archive, tabs.GetTabsHeight() > 0 ? tabs.GetTabBorderSize() : 0);
    CRect rect;
    // Caption tabs have no tab window, so their rectangle is stored as zeros.
    if (tabWnd != nullptr) tabWnd->GetWindowRect(rect);
    PutRect(archive, rect);
}

// Takes the whole entry before trying to open its window, so an entry that cannot be restored is
// skipped without disturbing those after it.
void CKTMainClientAreaWnd::ReadTabEntry(CArchive& archive, CKTBaseTabImpl& tabs, CKTTabWnd* tabWnd,
                                        BOOL setTabGroup, BOOL paneIds)
{
    CString name;
    archive >> name;
    std::unique_ptr<CObject> state;
    // Null accepts an object of any serialisable class here; ReopenWindow checks the class before
    // the object is used.
    if (Take(archive) != 0) state.reset(archive.ReadObject(nullptr));
    CString label;
    archive >> label;
    const int edge = Take(archive);
    if (tabWnd != nullptr) tabWnd->SetGroupResizeEdge(edge);
    const auto colour = static_cast<COLORREF>(Take(archive));
    const int paneId = paneIds ? Take(archive) : -1;
    CWnd* window = ReopenWindow(name, state, paneId, TRUE);
    if (window == nullptr) return;
    tabs.AddTab(window, label, -1, TRUE);
    tabs.SetTabBkColor(tabs.GetLastInsertedTab(), colour);
    if (setTabGroup) {
        // In groups mode the child also has to know its group, as it does after MoveTabToGroup.
        if (auto* child = dynamic_cast<CKTMDIChildWnd*>(window)) child->SetTabGroup(tabWnd);
    }
}

// Runs after the record's tabs have been added, since it saves and restores their colours.
void CKTMainClientAreaWnd::ReadTabOptions(CArchive& archive, CKTBaseTabImpl& tabs)
{
    const BOOL autoColour = Take(archive);
    const int colours = Take(archive);
    if (colours < 0) AfxThrowArchiveException(CArchiveException::badIndex);
    std::vector<COLORREF> palette;
    for (int i = 0; i < colours; ++i) palette.push_back(static_cast<COLORREF>(Take(archive)));
    // A new palette clears the tabs' colours: the stored ones stay.
    std::vector<COLORREF> own;
    auto* tabWnd = dynamic_cast<CKTBaseTabWnd*>(&tabs);
    for (int i = 0; i < tabs.GetTabsNum(); ++i)
        own.push_back(tabWnd != nullptr ? tabWnd->TabInfo(i)->m_backColour : tabs.GetTabBkColor(i));
    tabs.EnableAutoColor(autoColour);
    tabs.SetAutoColors(palette);
    for (int i = 0; i < tabs.GetTabsNum(); ++i) tabs.SetTabBkColor(i, own[static_cast<size_t>(i)]);
    // These options belong to the whole area but are stored with each record, so with several
    // groups the last record read decides.
    m_params.m_bAutoColor = autoColour;
    m_params.m_bDocumentMenu = Take(archive);
    if (auto* tabWindow = dynamic_cast<CKTTabWnd*>(&tabs)) tabWindow->EnableActiveFilesButton(m_params.m_bDocumentMenu, 0);
    m_params.m_bEnableTabSwap = Take(archive);
    tabs.EnableTabSwap(m_params.m_bEnableTabSwap);
    // A damaged size keeps the options' own border.
    const int border = Take(archive);
    if (CKTMDITabParams::IsTabBorderSize(border)) m_params.m_nTabBorderSize = border;
    // Applied even after a damaged size, using whatever border the options then give.
    tabs.SetTabBorderSize(m_params.TabBorderSize(), TRUE);
}

// The window of a stored entry: the document reopened (once by name, then
// further windows on it), or a docking pane as a tabbed document; null
// when neither can be had. A state object of a class the frame's children
// do not hand out is never passed on.
CWnd* CKTMainClientAreaWnd::ReopenWindow(const CString& name, std::unique_ptr<CObject>& state, int paneId,
                                         BOOL firstByName)
{
    CKTMDIFrameWnd* frame = GetMDIFrame();
    if (frame == nullptr) return nullptr;
    if (state != nullptr) {
        CRuntimeClass* expected = frame->GetDocumentStateClass();
        // An object of the wrong class costs the entry, not the whole load. The caller still owns
        // it and deletes it.
        if (expected == nullptr || !state->IsKindOf(expected)) return nullptr;
    }
    if (!name.IsEmpty()) {
        // Example: three tab entries share a name. The first goes through CreateNewWindow, the
        // next two through OpenDocumentWindow. The window list passes FALSE for firstByName and
        // always takes the second way.
        const BOOL known = std::find(m_restoredNames.begin(), m_restoredNames.end(), name) != m_restoredNames.end();
        if (firstByName && !known) {
            m_restoredNames.push_back(name);
            // The frame gets a plain pointer; the object is deleted when the caller is done with
            // the entry.
            return frame->CreateNewWindow(name, state.get());
        }
        return frame->OpenDocumentWindow(name, state.get());
    }
    // Reached only for an entry without a name. Its pane is looked up by id, and if the frame has
    // no such docking pane the entry is skipped.
    if (paneId == -1) return nullptr;
    auto* pane = dynamic_cast<CKTDockingControlBar*>(frame->FindBarById(static_cast<UINT>(paneId)));
    return pane != nullptr ? frame->CreateTabbedDocument(pane) : nullptr;
}

// ---- the window list ---------------------------------------------------------------------------

void CKTMainClientAreaWnd::SerializeOpenWindows(CArchive& archive)
{
    if (archive.IsStoring()) {
        WriteOpenWindows(archive);
        return;
    }
    const int count = Take(archive);
    if (count < 0) AfxThrowArchiveException(CArchiveException::badIndex);
    const BOOL paneIds = ReadsPaneIds();
    BOOL maximise = FALSE;
    HWND active = nullptr;
    for (int i = 0; i < count; ++i) {
        CString name;
        archive >> name;
        std::unique_ptr<CObject> state;
        if (Take(archive) != 0) state.reset(archive.ReadObject(nullptr));
        WINDOWPLACEMENT placement{};
        // The order is that of WriteOpenWindows: flags, length, maximised and minimised positions,
        // normal rectangle, show command.
        placement.flags = static_cast<UINT>(Take(archive));
        placement.length = static_cast<UINT>(Take(archive));
        placement.ptMaxPosition.x = Take(archive);
        placement.ptMaxPosition.y = Take(archive);
        placement.ptMinPosition.x = Take(archive);
        placement.ptMinPosition.y = Take(archive);
        placement.rcNormalPosition = TakeRect(archive);
        placement.showCmd = static_cast<UINT>(Take(archive));
        const BOOL wasActive = Take(archive);
        const int paneId = paneIds ? Take(archive) : -1;
        // Once one window is maximised, all later ones are too. Stored as normal, maximised,
        // normal, the second and third open maximised.
        if (placement.showCmd == SW_SHOWMAXIMIZED) maximise = TRUE;
        if (maximise) placement.showCmd = SW_SHOWMAXIMIZED;
        // A pane's entry is the pane again, whatever its name.
        CWnd* window = ReopenWindow(paneId != -1 ? CString() : name, state, paneId, FALSE);
        // The entry has been read completely, so the next one starts at the right place.
        if (window == nullptr) continue;
        window->SetWindowPlacement(&placement);
        if (placement.showCmd == SW_SHOWMAXIMIZED) ShowWindow(SW_SHOWMAXIMIZED);
        if (wasActive) active = window->GetSafeHwnd();
    }
    // Done after the loop, because opening further windows can take the activation away from the
    // stored one.
    SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(active));
}

void CKTMainClientAreaWnd::WriteOpenWindows(CArchive& archive)
{
    // Entries are collected first, since their number has to precede them in the archive and some
    // windows are left out.
    struct Entry {
        CKTMDIChildWnd* child;
        CString name;
        CObject* state;
    };
    std::vector<Entry> entries;
    // GetWindow walks the children from the top of the Z order downwards, so the entries are
    // stored in that order.
    for (HWND w = ::GetWindow(GetSafeHwnd(), GW_CHILD); w != nullptr; w = ::GetWindow(w, GW_HWNDNEXT)) {
        auto* child = dynamic_cast<CKTMDIChildWnd*>(CWnd::FromHandlePermanent(w));
        if (child == nullptr) continue;
        CObject* state = nullptr;
        LPCSTR name = child->GetDocumentName(&state);
        if (name == nullptr || *name == '\0') {
            // A window without a name is not stored, so its state object never reaches
            // m_archiveObjects and is deleted here.
            delete state;
            continue;
        }
        entries.push_back({child, name, state});
    }
    const HWND active = reinterpret_cast<HWND>(SendMessage(WM_MDIGETACTIVE));
    Put(archive, static_cast<int>(entries.size()));
    for (const Entry& entry : entries) {
        archive << entry.name;
        Put(archive, entry.state != nullptr);
        if (entry.state != nullptr) {
            archive.WriteObject(entry.state);
            m_archiveObjects.push_back(entry.state);
        }
        WINDOWPLACEMENT placement{};
        placement.length = sizeof(placement);
        entry.child->GetWindowPlacement(&placement);
        Put(archive, static_cast<int>(placement.flags));
        // Written as a constant, in the place where the reader expects the length.
        Put(archive, kPlacementLength);
        Put(archive, placement.ptMaxPosition.x);
        Put(archive, placement.ptMaxPosition.y);
        Put(archive, placement.ptMinPosition.x);
        Put(archive, placement.ptMinPosition.y);
        PutRect(archive, placement.rcNormalPosition);
        Put(archive, static_cast<int>(placement.showCmd));
        Put(archive, entry.child->GetSafeHwnd() == active);
        // Written every time; ReadsPaneIds tells the reader whether a stored value contains it.
        Put(archive, PaneIdOf(entry.child));
    }
}
