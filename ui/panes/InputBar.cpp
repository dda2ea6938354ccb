/*
 * Shows the application's inputs and their programs in a docked tree and carries out the commands
 * on them: start, stop, configure, add, delete and move. A timer drives RefreshTree, which updates
 * the row of every listed input; the programs below a row are rebuilt when m_refresh is set, as
 * PSI and service messages do. m_items maps an input to its row, the row's item data points back
 * to the input, and m_current holds the input the commands act on. These are plain pointers, so
 * deleting an input removes its row and clears m_current before the object is destroyed.
 */
#include "ui/panes/InputBar.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

#include "app/MarlevoApp.h"
#include "core/AppSettings.h"
#include "core/LogEntry.h"
#include "core/MessageIds.h"
#include "core/RegisteredWindow.h"
#include "ui/frame/ProcessingQueue.h"
#include "core/Utilities.h"
#include "engine/DVBOutputContainer.h"
#include "engine/TSInputContainer.h"
#include "platform/afxwin/CMenu.h"
#include "ui/panes/InputTreeBuilder.h"
#include "ui/panes/InputSettingsDialog.h"
#include "ui/panes/InputTreeTexts.h"
#include "ui/panes/PaneEdits.h"
#include "ui/panes/PaneLayout.h"
#include "ui/panes/PaneStops.h"
#include "ui/panes/PopupMenuState.h"
#include "ui/panes/TreeNodeWriter.h"

namespace {

constexpr COLORREF kHeaderColour = RGB(40, 40, 200);

}  // namespace

BOOL CInputBar::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Only plain commands are offered to the processing queue; a call with handler info merely
    // asks who would handle the id. The callback goes to the base class directly, so a command run
    // through it is not offered to the queue a second time.
    if (m_processing != nullptr && pHandlerInfo == nullptr && panecmd::ChangesProcessing(nID) &&
        m_processing->RouteCommand(nID, nCode, pExtra, [this](UINT id) {
            CKTDockingControlBar::OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
        }))
        return TRUE;
    return CKTDockingControlBar::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CInputBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    // A zero lParam means a menu or accelerator, not a control. MFC's own OnCommand first tests
    // the command's update state and drops a disabled one, so while the queue is busy the command
    // goes straight to OnCmdMsg, which offers it to the queue.
    if (m_processing != nullptr && lParam == 0 && m_processing->Busy() && panecmd::ChangesProcessing(id))
        return OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
    return CKTDockingControlBar::OnCommand(wParam, lParam);
}

BEGIN_MESSAGE_MAP(CInputBar, CKTDockingControlBar)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_WM_CONTEXTMENU()
    ON_NOTIFY(TVN_SELCHANGED, CInputBar::kTreeId, OnSelChanged)
    ON_NOTIFY(TVN_DELETEITEM, CInputBar::kTreeId, OnDeleteItem)
    ON_MESSAGE(UM_PSI_CHANGED, OnPsiChanged)
    ON_MESSAGE(CInputBar::kServicesChanged, OnServicesChanged)
    ON_COMMAND(panecmd::kExpandAllInputs, OnExpandAllInputs)
    ON_COMMAND(panecmd::kCollapseAllInputs, OnCollapseAllInputs)
    ON_COMMAND(panecmd::kExpandInputList, OnExpandList)
    ON_COMMAND(panecmd::kCollapseInputList, OnCollapseList)
    ON_COMMAND(panecmd::kStartInput, OnStartInput)
    ON_COMMAND(panecmd::kStopInput, OnStopInput)
    ON_NOTIFY(NM_DBLCLK, CInputBar::kTreeId, OnDblClick)
    ON_COMMAND(panecmd::kConfigureInput, OnConfigureInput)
    ON_COMMAND(panecmd::kAddInput, OnAddInput)
    ON_COMMAND(panecmd::kDeleteInput, OnDeleteInput)
    ON_COMMAND(panecmd::kMoveInputUp, OnMoveInputUp)
    ON_COMMAND(panecmd::kMoveInputDown, OnMoveInputDown)
    ON_UPDATE_COMMAND_UI_RANGE(panecmd::kConfigureInput, panecmd::kCollapseInputList, OnUpdateCommand)
END_MESSAGE_MAP()

CInputBar::CInputBar(CMarlevoApp& app) : m_app(app) {}

CInputBar::~CInputBar() = default;

HTREEITEM CInputBar::ItemOf(const CTSInputContainer* input) const
{
    const auto found = m_items.find(input);
    return found != m_items.end() ? found->second : nullptr;
}

// ---- creation and layout ----

int CInputBar::OnCreate(LPCREATESTRUCT create)
{
    // The base window must exist before the toolbar and tree can be its children; the chain stops
    // at the first failure, and returning -1 makes Windows destroy the window.
    if (CKTDockingControlBar::OnCreate(create) == -1 || !panelayout::CreateToolBar(this, m_toolBar, kToolBarId) ||
        !panelayout::CreateTree(this, m_tree, kTreeId, m_images, m_stateImages))
        return -1;
    SubscribeWindowMessage(m_hWnd, kServicesChanged);
    SubscribeWindowMessage(m_hWnd, UM_PSI_CHANGED);
    RefreshTree();
    SetTimer(kRefreshTimer, kRefreshMs, nullptr);
    return 0;
}

void CInputBar::OnSize(UINT type, int cx, int cy)
{
    CKTDockingControlBar::OnSize(type, cx, cy);
    panelayout::Layout(m_toolBar, m_tree, cx, cy);
}

void CInputBar::OnPaint()
{
    panelayout::PaintTreeFrame(this, m_tree);
}

// ---- the tree pass ----

void CInputBar::EnsureHeader(size_t inputCount)
{
    const std::string text = inputtree::InputsHeaderText(inputCount);
    if (m_header != nullptr) {
        m_tree.SetItemText(m_header, text.c_str());
        return;
    }
    m_header = m_tree.InsertItem(text.c_str(), TVI_ROOT, TVI_LAST);
    // Zero data marks the row as belonging to no input, so selecting the header sets m_current to
    // null and brings up no context menu.
    m_tree.SetItemData(m_header, 0);
    m_tree.StoreItemColor(m_header, kHeaderColour);
    m_tree.SetItemState(m_header, TVIS_BOLD | TVIS_EXPANDED, TVIS_BOLD | TVIS_EXPANDED);
}

HTREEITEM CInputBar::EnsureInputItem(CTSInputContainer& input)
{
    // The reference points into the map: an unknown input gets a null entry here, and the
    // assignment below fills it in place. The item data is what the selection handlers read back
    // as the input.
    HTREEITEM& item = m_items[&input];
    if (item == nullptr) {
        item = m_tree.InsertItem("Input", inputtree::kImageClosed, inputtree::kImageOpen, TVI_ROOT, TVI_LAST);
        m_tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(&input));
        m_tree.SetItemState(item, TVIS_BOLD, TVIS_BOLD);
    }
    return item;
}

// The input's item; its programs again when a rebuild is due. True when it runs.
bool CInputBar::RefreshInput(CTSInputContainer& input)
{
    HTREEITEM item = EnsureInputItem(input);
    const bool running = input.HasThread();
    m_tree.SetItemText(item, inputtree::InputItemText(input.m_id, input.m_name).c_str());
    const int image = inputtree::InputImage(running, input.IsLost(), input.m_enabled != 0);
    m_tree.SetItemImage(item, image, image);
    // Old programs go first, or each rebuild would add them again. Without m_refresh only the
    // row's text and image change, so the programs below it stay as they are.
    if (m_refresh) {
        treewriter::DeleteChildren(m_tree, item);
        const bool hexadecimal = m_app.Settings().m_showPidsInHeximal != 0;
        for (const CTreeNodePlan& program : inputtree::BuildInputChildren(input, hexadecimal))
            treewriter::InsertNode(m_tree, item, program, TVI_SORT);
    }
    return running;
}

// Map entries of inputs that left the list (their items went with them).
void CInputBar::ForgetRemovedInputs()
{
    const CInputList& inputs = m_app.Inputs();
    for (auto entry = m_items.begin(); entry != m_items.end();) {
        // Addresses are compared without following the stored pointer, because the input behind it
        // may already be destroyed.
        const bool listed = std::any_of(inputs.begin(), inputs.end(),
                                        [&](const auto& input) { return input.get() == entry->first; });
        entry = listed ? std::next(entry) : m_items.erase(entry);
    }
}

void CInputBar::RefreshTree()
{
    m_tree.SetRedraw(FALSE);
    int active = 0;
    {
        // Everything in this block that walks the input list relies on this hold. UpdateInputTexts
        // takes the lists lock itself, so it is called after the block has ended.
        CLockHold lock(m_app.ListsLock());
        ForgetRemovedInputs();
        EnsureHeader(m_app.Inputs().size());
        for (const auto& input : m_app.Inputs())
            active += RefreshInput(*input) ? 1 : 0;
    }
    m_activeInputs = active;
    // Cleared only after the loop, so that one request rebuilds the programs of all inputs and not
    // just the first.
    m_refresh = false;
    m_tree.SetRedraw(TRUE);
    UpdateInputTexts();
}

void CInputBar::UpdateInputTexts()
{
    if (m_header == nullptr)
        return;
    CLockHold lock(m_app.ListsLock());
    for (const auto& input : m_app.Inputs()) {
        HTREEITEM item = ItemOf(input.get());
        if (item == nullptr)
            continue;
        const double kbps = input->BitrateKbps();
        std::string text = inputtree::InputItemText(input->m_id, input->m_name);
        std::string display = text;
        // RefreshInput writes the text without a bitrate, so this pass puts it back for running
        // inputs. At 4500 kbps the formatter is given 4500000. For a stopped input both strings
        // are the plain text, which replaces a rate shown earlier.
        if (input->HasThread() && kbps != 0.0) {
            const std::string bitrate = FormatBitrateText(kbps * 1000.0, "");
            text = inputtree::InputItemTextWithBitrate(input->m_id, input->m_name, bitrate);
            display = inputtree::InputDisplayTextWithBitrate(input->m_id, input->m_name, bitrate);
        }
        m_tree.SetItemText(item, text.c_str());
        m_tree.EnsureItemEntry(item) = display.c_str();
    }
}

void CInputBar::OnTimer(UINT_PTR id)
{
    if (id == kRefreshTimer)
        RefreshTree();
    CKTDockingControlBar::OnTimer(id);
}

LRESULT CInputBar::OnPsiChanged(WPARAM, LPARAM)
{
    // Only a flag is set: several changes between two timer ticks cost a single rebuild at the
    // next RefreshTree.
    m_refresh = true;
    return 0;
}

// A service table that comes after the program tables names their services:
// the programs are rebuilt as after a PSI change, or they would keep their
// bare numbers until the next one.
LRESULT CInputBar::OnServicesChanged(WPARAM, LPARAM)
{
    m_refresh = true;
    return 0;
}

// ---- selection and menus ----

void CInputBar::OnSelChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    // Clearing the tree in RebuildWholeTree can move the selection; taking that over would lose
    // the input that is to be selected again.
    if (m_rebuilding)
        return;
    HTREEITEM selected = m_tree.GetSelectedItem();
    m_current = selected != nullptr ? reinterpret_cast<CTSInputContainer*>(m_tree.GetItemData(selected)) : nullptr;
}

// An item the tree deletes leaves the map, whoever deleted it.
void CInputBar::OnDeleteItem(NMHDR* notify, LRESULT* result)
{
    *result = 0;
    HTREEITEM gone = reinterpret_cast<NMTREEVIEWA*>(notify)->itemOld.hItem;
    if (gone == m_header)
        m_header = nullptr;
    // The map is keyed by input, so the handle has to be searched for. The loop ends right after
    // the erase, which has made the iterator invalid.
    for (auto entry = m_items.begin(); entry != m_items.end(); ++entry)
        if (entry->second == gone) {
            m_items.erase(entry);
            break;
        }
}

CMenu* CInputBar::PrepareContextMenu(CMenu& menu)
{
    HTREEITEM item = m_tree.GetSelectedItem();
    if (item == nullptr)
        return nullptr;
    // A row below an input stands for that input, so the climb ends at the top-level item.
    // m_current is then set before the popup's states are updated, because SelectionContext judges
    // the commands by it.
    for (HTREEITEM parent = m_tree.GetParentItem(item); parent != nullptr; parent = m_tree.GetParentItem(parent))
        item = parent;
    m_current = reinterpret_cast<CTSInputContainer*>(m_tree.GetItemData(item));
    if (m_current == nullptr || !menu.LoadMenu(kContextMenu))
        return nullptr;
    CMenu* popup = menu.GetSubMenu(0);
    if (popup != nullptr)
        UpdatePopupMenuState(this, popup);
    return popup;
}

void CInputBar::OnContextMenu(CWnd*, CPoint point)
{
    // Declared outside the if because the popup belongs to this menu, which must live until the
    // tracking ends.
    CMenu menu;
    if (CMenu* popup = PrepareContextMenu(menu))
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

panecmd::CAppContext CInputBar::AppContext() const
{
    const CAppSettings& settings = m_app.Settings();
    panecmd::CAppContext app;
    app.useConfigPassword = settings.m_useConfigPassword != 0;
    app.loggedIn = m_app.m_loggedIn.load() != 0;
    app.vantorelEnabled = settings.m_vantorelEnabled != 0;
    app.processingStarted = m_app.IsStarted();
    app.mirrorEnabled = settings.m_multicastEnabled != 0;
    return app;
}

panecmd::CSelectionContext CInputBar::SelectionContext() const
{
    panecmd::CSelectionContext selection;
    if (m_current == nullptr)
        return selection;
    CLockHold lock(m_app.ListsLock());
    const CInputList& inputs = m_app.Inputs();
    selection.hasCurrent = true;
    selection.currentRuns = m_current->HasThread();
    // Calling front or back on an empty list is undefined, hence the tests. A sole input is both
    // first and last.
    selection.isFirst = !inputs.empty() && inputs.front().get() == m_current;
    selection.isLast = !inputs.empty() && inputs.back().get() == m_current;
    return selection;
}

void CInputBar::OnUpdateCommand(CCmdUI* state)
{
    const auto rule = panecmd::InputCommandState(state->m_nID, AppContext(), SelectionContext());
    if (!rule)
        return;
    state->Enable(rule->enabled ? TRUE : FALSE);
}

// ---- expand and collapse ----

void CInputBar::OnExpandAllInputs()
{
    KillTimer(kRefreshTimer);
    m_tree.SetRedraw(FALSE);
    m_tree.ExpandAll();
    m_tree.SetRedraw(TRUE);
    SetTimer(kRefreshTimer, kRefreshMs, nullptr);
}

void CInputBar::OnCollapseAllInputs()
{
    KillTimer(kRefreshTimer);
    m_tree.SetRedraw(FALSE);
    m_tree.CollapseAll();
    m_tree.SetRedraw(TRUE);
    SetTimer(kRefreshTimer, kRefreshMs, nullptr);
}

void CInputBar::OnExpandList()
{
    m_tree.ExpandAll();
}

void CInputBar::OnCollapseList()
{
    m_tree.CollapseAll();
}

// ---- start and stop ----

void CInputBar::OnStartInput()
{
    CTSInputContainer* input = m_current;
    if (input == nullptr || input->HasThread())
        return;
    CPluginManager& plugins = m_app.PluginManager();
    // A plugin that is not found is loaded on demand from the input's stored path and then looked
    // up again, since the first lookup left no record.
    const CInputPluginRecord* record = plugins.FindInputPlugin(input->m_pluginName.c_str());
    if (record == nullptr) {
        if (!m_app.LoadInputPlugin(input->m_pluginPath, input->m_pluginName)) {
            AfxMessageBox("Source Plugin not found!");
            return;
        }
        record = plugins.FindInputPlugin(input->m_pluginName.c_str());
        if (record == nullptr)
            return;  // loaded under another name: nothing to open
    }
    const int result = input->Open(m_hWnd, record);
    // A timeout counts as opened: the thread is started all the same. Any result other than that
    // or 1 leaves the input without a thread.
    if (result == CTSPacketReader::kTimeout)
        PostLogEntry(input, UM_LOG_ENTRY, 0, -1, 0, 0, 0, "Waiting for data....");
    else if (result != 1)
        return;
    // The main window hears of the input thread's end; a pane outside the
    // application's main window gives its own top-level window instead.
    HWND owner = m_app.MainWindowHandle();
    if (owner == nullptr)
        owner = ::GetAncestor(m_hWnd, GA_ROOT);
    input->StartThread(owner);
    WaitPumpingMessages(kStartSettleMs);
}

void CInputBar::OnStopInput()
{
    if (m_current != nullptr)
        panestop::StopInput(*m_current);
}

// ---- configuring and adding ----

int CInputBar::NextInputId(const CInputList& inputs)
{
    return paneedit::NextFreeId(inputs);
}

// Configure runs only while its command is enabled, so a double click never
// stops a running input, nor any input while processing is started.
void CInputBar::OnDblClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    const panecmd::CAppContext app = AppContext();
    if (app.useConfigPassword && !app.loggedIn)
        return;
    HTREEITEM selected = m_tree.GetSelectedItem();
    if (selected == nullptr) {
        m_current = nullptr;
        return;
    }
    if (auto* input = reinterpret_cast<CTSInputContainer*>(m_tree.GetItemData(selected)))
        m_current = input;
    // Asked only after m_current has been set from the row, because SelectionContext reads it.
    const auto rule = panecmd::InputCommandState(panecmd::kConfigureInput, app, SelectionContext());
    if (m_current != nullptr && rule && rule->enabled)
        OnConfigureInput();
}

void CInputBar::OnConfigureInput()
{
    if (VantorelRefuses())
        return;
    HTREEITEM item = m_tree.GetSelectedItem();
    if (m_current == nullptr || item == nullptr)
        return;
    // The input is taken from the root of the selected row, so a selected program leads to the
    // input that carries it.
    for (HTREEITEM parent = m_tree.GetParentItem(item); parent != nullptr; parent = m_tree.GetParentItem(parent))
        item = parent;
    auto* input = reinterpret_cast<CTSInputContainer*>(m_tree.GetItemData(item));
    if (input == nullptr)
        return;
    if (input->HasThread())
        panestop::StopInput(*input);
    CDVBOutputContainer* output = nullptr;
    {
        CLockHold lock(m_app.ListsLock());
        const std::vector<CDVBOutputContainer*> fed = panestop::OutputsFedBy(m_app.Outputs(), *input);
        output = fed.empty() ? nullptr : fed.front();
    }
    if (output != nullptr && output->IsStarted())
        panestop::StopOutput(*output);
    CInputSettingsDialog dialog(*input, m_app, this);
    if (dialog.DoModal() != IDOK)
        return;
    SaveConfiguration();
    treewriter::DeleteChildren(m_tree, item);
    if (!m_app.IsStarted())
        return;
    if (output != nullptr)
        m_app.StartOutput(m_hWnd, output);
    m_app.StartInput(m_hWnd, input);
}

void CInputBar::OnAddInput()
{
    if (VantorelRefuses())
        return;
    // Owned here and kept out of the list until OK, so no refresh shows a half-configured input.
    auto input = std::make_unique<CTSInputContainer>(m_hWnd, "Input");
    {
        CLockHold lock(m_app.ListsLock());
        input->m_id = NextInputId(m_app.Inputs());
    }
    CInputSettingsDialog dialog(*input, m_app, this);
    if (dialog.DoModal() != IDOK)
        return;  // the new input goes with its pointer
    // Taken before the move, which empties the unique_ptr; the object itself stays at its address.
    CTSInputContainer* added = input.get();
    {
        CLockHold lock(m_app.ListsLock());
        m_app.Inputs().push_back(std::move(input));
    }
    RefreshTree();
    SaveConfiguration();
    if (m_app.IsStarted())
        m_app.StartInput(m_hWnd, added);
}

// ---- deleting ----

// Every output the input fed is stopped when it runs and loses its source, so
// no later input that takes the same ID feeds it.
void CInputBar::OnDeleteInput()
{
    if (VantorelRefuses() || m_current == nullptr)
        return;
    if (AfxMessageBox("Are you sure to delete this input?", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Until the input has left the list, a refresh after its row is deleted would insert the row
    // anew, so the timer rests until both are done.
    KillTimer(kRefreshTimer);
    CTSInputContainer* input = m_current;
    if (input->HasThread()) {
        panestop::StopInput(*input);
        WaitPumpingMessages(kStopSettleMs);
    }
    std::vector<CDVBOutputContainer*> fed;
    {
        CLockHold lock(m_app.ListsLock());
        fed = panestop::OutputsFedBy(m_app.Outputs(), *input);
    }
    for (CDVBOutputContainer* output : fed) {
        if (output->IsStarted())
            panestop::StopOutput(*output);
        output->m_sourceInputId = -1;
    }
    // Deleting the row also drops its map entry, through OnDeleteItem, and can move the selection;
    // the local pointer keeps the input whatever happens to m_current.
    if (HTREEITEM item = ItemOf(input))
        m_tree.DeleteItem(item);
    std::unique_ptr<CTSInputContainer> removed;
    {
        CLockHold lock(m_app.ListsLock());
        CInputList& inputs = m_app.Inputs();
        auto at = std::find_if(inputs.begin(), inputs.end(), [&](const auto& entry) { return entry.get() == input; });
        if (at != inputs.end()) {
            // Ownership moves out under the lock, but the input is destroyed only at the reset
            // below, with the lock released and m_current already null.
            removed = std::move(*at);
            inputs.erase(at);
        }
    }
    m_current = nullptr;
    removed.reset();
    RefreshTree();
    SaveConfiguration();
    SetTimer(kRefreshTimer, kRefreshMs, nullptr);
    // The tree may have selected another row while m_current was cleared, so the current input is
    // read back from the selection.
    HTREEITEM selected = m_tree.GetSelectedItem();
    m_current = selected != nullptr ? reinterpret_cast<CTSInputContainer*>(m_tree.GetItemData(selected)) : nullptr;
}

// ---- moving ----

bool CInputBar::VantorelRefuses()
{
    return paneedit::VantorelRefuses(m_app);
}

void CInputBar::MoveCurrentInput(int step)
{
    if (VantorelRefuses() || m_current == nullptr)
        return;
    if (!paneedit::MoveInList(m_app.ListsLock(), m_app.Inputs(), m_current, step))
        return;
    // Rows are inserted at the end in list order and do not move afterwards, so a changed order
    // needs all of them made anew.
    RebuildWholeTree();
    SaveConfiguration();
}

// Every item again from scratch, the current input's item selected.
void CInputBar::RebuildWholeTree()
{
    // Set for the whole rebuild, the final SelectItem included: OnSelChanged then leaves m_current
    // alone, and it still names the input to select.
    m_rebuilding = true;
    m_tree.ClearAll();
    // The handles are useless once the rows are gone; a kept one would make the refresh write to
    // an item that no longer exists.
    m_items.clear();
    m_header = nullptr;
    // New rows have no programs, and only this flag makes RefreshInput insert them.
    m_refresh = true;
    RefreshTree();
    if (HTREEITEM item = ItemOf(m_current))
        m_tree.SelectItem(item);
    m_rebuilding = false;
}

void CInputBar::OnMoveInputUp()
{
    MoveCurrentInput(-1);
}

void CInputBar::OnMoveInputDown()
{
    MoveCurrentInput(1);
}

void CInputBar::SaveConfiguration()
{
    paneedit::SaveConfiguration(m_app);
}
