/*
 * Mirrors the application's output list in a tree and carries out the commands picked on it. A
 * timed pass holds the lists lock while it updates the items; the items carry raw output and
 * processor pointers as item data, which the selection code reads back by climbing to the parents.
 * The current output follows the selection, and the command states and most handlers work from it.
 * Edits follow one pattern: stop what runs, change the object or its list, save, restart what was
 * stopped. The map from output to tree items is kept true by the tree's own delete notices.
 */
#include "ui/panes/OutputBar.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

#include "app/MarlevoApp.h"
#include "app/ProcessorFactory.h"
#include "ui/frame/ProcessingQueue.h"
#include "core/AppSettings.h"
#include "core/MessageIds.h"
#include "engine/DVBOutputContainer.h"
#include "engine/ProcessorGlobal.h"
#include "engine/TSInputContainer.h"
#include "platform/afxwin/CMenu.h"
#include "processors/ProcessorAudioLevelController.h"
#include "processors/RandomAccessIndicatorPatcher.h"
#include "processors/RecorderProcessor.h"
#include "processors/SDTProcessor.h"
#include "processors/SubtitleProcessor.h"
#include "ui/panes/ALCSettings.h"
#include "ui/panes/InputTreeTexts.h"
#include "ui/panes/InputBar.h"
#include "ui/panes/OutputSettingsDialog.h"
#include "ui/panes/OutputTreeTexts.h"
#include "ui/panes/PaneEdits.h"
#include "ui/panes/PaneLayout.h"
#include "ui/panes/PaneStops.h"
#include "ui/panes/PopupMenuState.h"
#include "ui/panes/RecorderSettings.h"
#include "ui/panes/SubtitleSettings.h"
#include "ui/panes/TreeNodeWriter.h"

namespace {

// Returns null for a command that adds no processor, and OnAddProcessor then leaves before it
// stops anything. The recorder alone is built from its default record, so it starts out with those
// settings; the others start as their constructors leave them.
std::unique_ptr<CProcessorGlobal> MakeProcessorFor(UINT command)
{
    switch (command) {
    case panecmd::kAddAudioLevelController:
        return std::make_unique<CProcessorAudioLevelController>();
    case panecmd::kAddRaiPatcher:
        return std::make_unique<CRandomAccessIndicatorPatcher>();
    case panecmd::kAddSdtGenerator:
        return std::make_unique<SDTProcessor>();
    case panecmd::kAddRecorder:
        return MakeProcessor(DefaultProcessorRecord(kProcessorRecorder));
    case panecmd::kAddSubtitleGenerator:
        return std::make_unique<SubtitleProcessor>();
    default:
        return nullptr;
    }
}

}  // namespace

// The callback goes to the base class and not back to this override, so a command whose turn has
// come is not routed into the queue a second time. A true result from RouteCommand ends the
// routing here; a false one lets the command take the ordinary path at once. Calls with a
// pHandlerInfo only ask for a handler and bypass the queue.
BOOL COutputBar::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (m_processing != nullptr && pHandlerInfo == nullptr && panecmd::ChangesProcessing(nID) &&
        m_processing->RouteCommand(nID, nCode, pExtra, [this](UINT id) {
            CKTDockingControlBar::OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
        }))
        return TRUE;
    return CKTDockingControlBar::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL COutputBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    // A zero lParam marks a menu or accelerator command; a control's notice carries its window
    // handle and takes the base path. Going straight to OnCmdMsg skips the enabled test that the
    // framework makes before it dispatches a command.
    if (m_processing != nullptr && lParam == 0 && m_processing->Busy() && panecmd::ChangesProcessing(id))
        return OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
    return CKTDockingControlBar::OnCommand(wParam, lParam);
}

// The range entries depend on the numeric order of the panecmd values: renumbering them changes
// which commands reach OnAddProcessor and which get their state from OnUpdateCommand. The subtitle
// generator has an entry of its own that passes its ID on to OnAddProcessor.
BEGIN_MESSAGE_MAP(COutputBar, CKTDockingControlBar)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_WM_CONTEXTMENU()
    ON_NOTIFY(TVN_SELCHANGED, COutputBar::kTreeId, OnSelChanged)
    ON_NOTIFY(TVN_DELETEITEM, COutputBar::kTreeId, OnDeleteItem)
    ON_NOTIFY(NM_DBLCLK, COutputBar::kTreeId, OnDblClick)
    ON_MESSAGE(UM_INPUT_DROPPED, OnInputDropped)
    ON_COMMAND(panecmd::kConfigureOutput, OnConfigure)
    ON_COMMAND(panecmd::kAddOutput, OnAddOutput)
    ON_COMMAND(panecmd::kDeleteOutput, OnDeleteOutput)
    ON_COMMAND(panecmd::kMoveOutputUp, OnMoveOutputUp)
    ON_COMMAND(panecmd::kMoveOutputDown, OnMoveOutputDown)
    ON_COMMAND_RANGE(panecmd::kAddAudioLevelController, panecmd::kAddRaiPatcher, OnAddProcessor)
    ON_COMMAND_RANGE(panecmd::kAddRecorder, panecmd::kAddSdtGenerator, OnAddProcessor)
    ON_COMMAND(panecmd::kAddSubtitleGenerator, OnAddSubtitleGenerator)
    ON_COMMAND(panecmd::kDeleteProcessor, OnDeleteProcessor)
    ON_COMMAND(panecmd::kMonitorOutput, OnMonitorOutput)
    ON_COMMAND(panecmd::kExpandOutputList, OnExpandList)
    ON_COMMAND(panecmd::kCollapseOutputList, OnCollapseList)
    ON_UPDATE_COMMAND_UI_RANGE(panecmd::kAddOutput, panecmd::kAddSubtitleGenerator, OnUpdateCommand)
END_MESSAGE_MAP()

COutputBar::COutputBar(CMarlevoApp& app) : m_app(app) {}

COutputBar::~COutputBar() = default;

// The pointer serves as a key and is not dereferenced, so null or an output without an entry gives
// null. The lookup uses find, since operator[] would add an empty entry.
HTREEITEM COutputBar::ItemOf(const CDVBOutputContainer* output) const
{
    const auto found = m_items.find(output);
    return found != m_items.end() ? found->second.output : nullptr;
}

HTREEITEM COutputBar::ProcessorsItemOf(const CDVBOutputContainer* output) const
{
    const auto found = m_items.find(output);
    return found != m_items.end() ? found->second.processors : nullptr;
}

// ---- creation and layout ----

int COutputBar::OnCreate(LPCREATESTRUCT create)
{
    // The order matters: the bar's window must exist before its children are created in it, and -1
    // from here makes the creation of the window fail.
    if (CKTDockingControlBar::OnCreate(create) == -1 || !panelayout::CreateToolBar(this, m_toolBar, kToolBarId) ||
        !panelayout::CreateTree(this, m_tree, kTreeId, m_images, m_stateImages))
        return -1;
    // Makes the tree a drop target; a dropped input then arrives as UM_INPUT_DROPPED. The tree's
    // window has to exist by now.
    m_tree.GetDropTarget().Register(&m_tree);
    // Fills the tree at once; the timer's first pass comes only after kRefreshMs.
    RefreshTree();
    SetTimer(kRefreshTimer, kRefreshMs, nullptr);
    return 0;
}

void COutputBar::OnSize(UINT type, int cx, int cy)
{
    CKTDockingControlBar::OnSize(type, cx, cy);
    panelayout::Layout(m_toolBar, m_tree, cx, cy);
}

void COutputBar::OnPaint()
{
    panelayout::PaintTreeFrame(this, m_tree);
}

// ---- the tree pass ----

void COutputBar::EnsureHeader(size_t outputCount)
{
    // Runs before the outputs are inserted. All root items go in with TVI_LAST, so the header
    // stays on top only because it is the first one in.
    const std::string text = outputtree::OutputsHeaderText(outputCount);
    if (m_header != nullptr) {
        m_tree.SetItemText(m_header, text.c_str());
        return;
    }
    m_header = m_tree.InsertItem(text.c_str(), TVI_ROOT, TVI_LAST);
    // Zero item data is what tells the header from an output: OutputOfItem returns null for it,
    // and so the context menu and Configure do nothing there.
    m_tree.SetItemData(m_header, 0);
    m_tree.StoreItemColor(m_header, outputtree::kHeaderColour);
    m_tree.SetItemState(m_header, TVIS_BOLD | TVIS_EXPANDED, TVIS_BOLD | TVIS_EXPANDED);
}

// Expects items.output to exist already. The "Processors" item carries the output as its data
// while its children carry their processor; SelectedProcessor relies on this difference when it
// casts.
void COutputBar::BuildProcessorsItem(CDVBOutputContainer& output, CItems& items)
{
    items.processors = m_tree.InsertItem(outputtree::kProcessorsText, inputtree::kImageClosed, inputtree::kImageOpen,
                                         items.output, TVI_LAST);
    m_tree.SetItemData(items.processors, reinterpret_cast<DWORD_PTR>(&output));
    m_tree.StoreItemColor(items.processors, outputtree::kHeaderColour);
    // With no processors the item stays plain and closed; bold type shows that there is something
    // inside.
    if (output.Processors().empty())
        return;
    for (const auto& processor : output.Processors()) {
        // TVI_SORT orders the children by text, so their order in the tree need not be that of the
        // output's processor list.
        HTREEITEM item = m_tree.InsertItem(outputtree::ProcessorItemText(*processor).c_str(), inputtree::kImagePmtPid,
                                           inputtree::kImagePmtPid, items.processors, TVI_SORT);
        m_tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(processor.get()));
    }
    m_tree.SetItemState(items.processors, TVIS_BOLD, TVIS_BOLD);
    // Comes after the children are inserted, because an item without children cannot be expanded.
    m_tree.Expand(items.processors, TVE_EXPAND);
}

// Caller holds the lists lock.
void COutputBar::RefreshOutput(CDVBOutputContainer& output)
{
    outputtree::CSourceView source;
    // When no input has the output's source ID, as with the -1 of a newly added output, source
    // keeps its default values and the text and image are made from those.
    if (CTSInputContainer* input = panestop::FindInputById(m_app.Inputs(), output.m_sourceInputId)) {
        source.exists = true;
        source.id = input->m_id;
        source.name = input->m_name;
        source.running = input->HasThread();
        source.lost = input->IsLost();
    }
    outputtree::COutputView view;
    view.id = output.m_id;
    view.name = output.m_name;
    view.outputType = output.m_outputType;
    view.enabled = output.m_enabled != 0;
    view.running = output.IsStarted();
    view.monitored = output.IsMirroring();

    // For an output seen for the first time operator[] adds an entry with two null handles, and
    // these nulls make the code below insert the items.
    CItems& items = m_items[&output];
    if (items.output == nullptr) {
        items.output =
            m_tree.InsertItem("Output", inputtree::kImageClosed, inputtree::kImageOpen, TVI_ROOT, TVI_LAST);
        m_tree.SetItemData(items.output, reinterpret_cast<DWORD_PTR>(&output));
        m_tree.SetItemState(items.output, TVIS_BOLD | TVIS_EXPANDED, TVIS_BOLD | TVIS_EXPANDED);
    }
    // The text, colour and image are set on the existing item in each pass, so the selection and
    // the expanded state survive the refresh. This also replaces the "Output" text of a fresh
    // item.
    m_tree.SetItemText(items.output, outputtree::OutputItemText(view, source).c_str());
    m_tree.StoreItemColor(items.output, outputtree::OutputItemColour(view));
    const int image = outputtree::OutputImage(view, source);
    m_tree.SetItemImage(items.output, image, image);
    // The handle is null on the first pass and again after OnDeleteItem has seen the item go.
    // Changes to the processor list show up only through such a rebuild.
    if (items.processors == nullptr)
        BuildProcessorsItem(output, items);
}

// Compares addresses only, as an output that has left the list may no longer exist. It drops map
// entries, not tree items: OnDeleteOutput deletes the item itself.
void COutputBar::ForgetRemovedOutputs()
{
    const COutputList& outputs = m_app.Outputs();
    for (auto entry = m_items.begin(); entry != m_items.end();) {
        const bool listed = std::any_of(outputs.begin(), outputs.end(),
                                        [&](const auto& output) { return output.get() == entry->first; });
        // erase returns the next valid iterator; the erased one must not be advanced.
        entry = listed ? std::next(entry) : m_items.erase(entry);
    }
}

// Redrawing is off during the pass so that the many small updates appear as one. The lock covers
// the whole pass, since outputs are dereferenced throughout; the callers here hold no lists lock
// when they call.
void COutputBar::RefreshTree()
{
    m_tree.SetRedraw(FALSE);
    {
        CLockHold lock(m_app.ListsLock());
        ForgetRemovedOutputs();
        EnsureHeader(m_app.Outputs().size());
        for (const auto& output : m_app.Outputs())
            RefreshOutput(*output);
    }
    m_tree.SetRedraw(TRUE);
}

void COutputBar::OnTimer(UINT_PTR id)
{
    if (id == kRefreshTimer)
        RefreshTree();
    CKTDockingControlBar::OnTimer(id);
}

// ---- selection and menus ----

CDVBOutputContainer* COutputBar::OutputOfItem(HTREEITEM item) const
{
    if (item == nullptr)
        return nullptr;
    // Climbs to the root item, which carries the output. From a processor the path is processor,
    // "Processors", output item; from an output item the loop ends at once.
    for (HTREEITEM parent = m_tree.GetParentItem(item); parent != nullptr; parent = m_tree.GetParentItem(parent))
        item = parent;
    return reinterpret_cast<CDVBOutputContainer*>(m_tree.GetItemData(item));
}

// The processor of the selected item when it sits under a "Processors" item.
CProcessorGlobal* COutputBar::SelectedProcessor() const
{
    HTREEITEM selected = m_tree.GetSelectedItem();
    if (selected == nullptr)
        return nullptr;
    // Only the ancestors are compared, so the "Processors" item itself and the output item give
    // null, and their data, which is an output, is not cast to a processor. The test is on the
    // item's text, so that text must stay equal to kProcessorsText.
    for (HTREEITEM parent = m_tree.GetParentItem(selected); parent != nullptr; parent = m_tree.GetParentItem(parent))
        if (std::string(static_cast<const char*>(m_tree.GetItemText(parent))) == outputtree::kProcessorsText)
            return reinterpret_cast<CProcessorGlobal*>(m_tree.GetItemData(selected));
    return nullptr;
}

void COutputBar::OnSelChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    // While RebuildWholeTree empties the tree the selection goes too; without this test m_current
    // would be lost before the output could be selected again.
    if (!m_rebuilding)
        m_current = OutputOfItem(m_tree.GetSelectedItem());
}

// The tree sends this notice for each item that goes, children included, so no deleted handle
// stays in m_header or m_items. A processor's own item matches nothing and is ignored.
void COutputBar::OnDeleteItem(NMHDR* notify, LRESULT* result)
{
    *result = 0;
    HTREEITEM gone = reinterpret_cast<NMTREEVIEWA*>(notify)->itemOld.hItem;
    if (gone == m_header)
        m_header = nullptr;
    for (auto entry = m_items.begin(); entry != m_items.end(); ++entry) {
        if (entry->second.processors == gone)
            entry->second.processors = nullptr;
        if (entry->second.output == gone) {
            // Erasing makes the iterator invalid, so the loop has to end here. If the "Processors"
            // notice comes after this one, it simply finds no entry.
            m_items.erase(entry);
            break;
        }
    }
}

CMenu* COutputBar::PrepareContextMenu(CMenu& menu)
{
    HTREEITEM item = m_tree.GetSelectedItem();
    if (item == nullptr)
        return nullptr;
    // Set before the menu states are updated, because OnUpdateCommand judges the commands by the
    // current output.
    m_current = OutputOfItem(item);
    if (m_current == nullptr || !menu.LoadMenu(kContextMenu))
        return nullptr;
    CMenu* popup = menu.GetSubMenu(0);
    // The popup is part of the loaded menu, so the caller keeps `menu` alive for as long as it
    // uses the returned pointer.
    if (popup != nullptr)
        UpdatePopupMenuState(this, popup);
    return popup;
}

void COutputBar::OnContextMenu(CWnd*, CPoint point)
{
    CMenu menu;
    // The point of a context menu message is in screen coordinates, which is also what
    // TrackPopupMenu takes, so it is passed on unconverted.
    if (CMenu* popup = PrepareContextMenu(menu))
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

// Gathers the settings and states that the command rules need. The double click and the drop use
// the same login fields, because they do not pass through OnUpdateCommand.
panecmd::CAppContext COutputBar::AppContext() const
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

// Configure and Monitor take the selected item's output as the current one.
panecmd::CSelectionContext COutputBar::SelectionContext()
{
    panecmd::CSelectionContext selection;
    selection.processorSelected = SelectedProcessor() != nullptr;
    // Asking for the state of a command can therefore move m_current, which is why this method is
    // not const. If the selection belongs to no output, the earlier current output stays.
    if (CDVBOutputContainer* selected = OutputOfItem(m_tree.GetSelectedItem()))
        m_current = selected;
    if (m_current == nullptr)
        return selection;
    // Taken before the outputs and the processors are walked, as both lists change under this
    // lock.
    CLockHold lock(m_app.ListsLock());
    const COutputList& outputs = m_app.Outputs();
    selection.hasCurrent = true;
    selection.currentRuns = m_current->IsStarted();
    selection.currentMonitored = m_current->IsMirroring();
    // With a single output both isFirst and isLast are true.
    selection.isFirst = !outputs.empty() && outputs.front().get() == m_current;
    selection.isLast = !outputs.empty() && outputs.back().get() == m_current;
    // Records which types are present, not how many: two recorders set the same bit. A negative or
    // too large type is skipped, because it has no place in the bitset.
    for (const auto& processor : m_current->Processors())
        if (processor->Type() >= 0 && size_t(processor->Type()) < selection.processorTypes.size())
            selection.processorTypes.set(size_t(processor->Type()));
    return selection;
}

void COutputBar::OnUpdateCommand(CCmdUI* state)
{
    const auto rule = panecmd::OutputCommandState(state->m_nID, AppContext(), SelectionContext());
    // Without a rule for the ID the state is left as it is, neither enabled nor disabled here.
    if (!rule)
        return;
    state->Enable(rule->enabled ? TRUE : FALSE);
    if (state->m_nID == panecmd::kMonitorOutput)
        state->SetCheck(rule->checked ? 1 : 0);
}

// ---- commands ----

bool COutputBar::VantorelRefuses()
{
    return paneedit::VantorelRefuses(m_app);
}

void COutputBar::SaveConfiguration()
{
    paneedit::SaveConfiguration(m_app);
}

// The static casts rest on Type() alone, so a type code must belong to exactly the class it is
// cast to here. The recorder and subtitle cases stop the output, save and restart by themselves;
// the level controller's dialog runs without a stop.
void COutputBar::ConfigureProcessor(CProcessorGlobal& processor, CDVBOutputContainer& output, bool byCommand)
{
    switch (processor.Type()) {
    case kProcessorRecorder:
        ConfigureRecorder(static_cast<CRecorderProcessor&>(processor), output);
        break;
    case kProcessorSubtitle:
        ConfigureSubtitles(static_cast<SubtitleProcessor&>(processor), output, byCommand);
        break;
    case kProcessorAudioLevelController: {
        auto& controller = static_cast<CProcessorAudioLevelController&>(processor);
        CALCSettings dialog(controller, m_app, output.m_sourceInputId, this);
        dialog.DoModal();
        m_app.SaveOutputsXml();  // the dialog changed the controller as it went
        break;
    }
    case kProcessorRandomAccessPatcher:
        AfxMessageBox("No configuration needed.");
        break;
    case kProcessorSdtGenerator:
        AfxMessageBox("Configuration is done via configuration script.");
        break;
    default:
        AfxMessageBox("Processor Settings");
        break;
    }
}

// The recorder's threads read its fields while the output runs: the output
// stops first and, OK or Cancel, runs again afterwards.
void COutputBar::ConfigureRecorder(CRecorderProcessor& recorder, CDVBOutputContainer& output)
{
    // Taken before the dialog opens, while the selected item is still the recorder whose settings
    // were asked for.
    const HTREEITEM item = m_tree.GetSelectedItem();
    panestop::CStoppedObjects stopped;
    stopped.StopOutput(output);
    // Done after the stop and before the dialog, so the recorder is not altered under its running
    // threads.
    ConnectRecorderToInputs(recorder, m_app);
    {
        CRecorderSettings dialog(recorder, m_app, this);
        dialog.DoModal();
    }
    // The refresh pass does not touch the texts of processor items once they are built, so a
    // changed name would not show without this.
    if (item != nullptr)
        m_tree.SetItemText(item, outputtree::ProcessorItemText(recorder).c_str());
    m_app.SaveOutputsXml();
    stopped.Restart(m_app, m_hWnd);
}

// The generator's threads read its fields and items while the output runs:
// the output stops first and, OK or Cancel, runs again afterwards. A
// generator left stopped keeps no time-out thread of the preparation.
void COutputBar::ConfigureSubtitles(SubtitleProcessor& generator, CDVBOutputContainer& output, bool byCommand)
{
    panestop::CStoppedObjects stopped;
    stopped.StopOutput(output);
    // Only the Configure command prepares the generator; a double click opens the dialog on it as
    // it stands.
    if (byCommand)
        generator.Init(&output);
    CSubtitleSettings dialog(generator, m_app, output, this);
    if (dialog.DoModal() == IDOK) {
        // Receivers take a PMT or PAT as new when its version number changes, so both move on
        // after OK. Cancel keeps the numbers.
        generator.m_pmtVersionNumber = NextAnnouncedTableVersion(generator.m_pmtVersionNumber);
        generator.m_patVersionNumber = NextAnnouncedTableVersion(generator.m_patVersionNumber);
    }
    // False from Stopped means that this method did not stop the output, so Restart will not take
    // it up again and whatever Init began is ended here.
    if (!stopped.Stopped(output))
        generator.Stop();
    m_app.SaveOutputsXml();
    stopped.Restart(m_app, m_hWnd);
}

void COutputBar::OnConfigure()
{
    ConfigureSelected(true);
}

// Shared by the command and the double click. With no selection the current output is cleared; on
// the header nothing happens and m_current stays. A selected processor takes precedence over its
// output.
void COutputBar::ConfigureSelected(bool byCommand)
{
    HTREEITEM selected = m_tree.GetSelectedItem();
    if (selected == nullptr) {
        m_current = nullptr;
        return;
    }
    CProcessorGlobal* processor = SelectedProcessor();
    CDVBOutputContainer* output = OutputOfItem(selected);
    if (output == nullptr)
        return;
    m_current = output;
    if (processor != nullptr) {
        ConfigureProcessor(*processor, *output, byCommand);
        return;
    }
    // This test guards the output's own settings only; the processor dialogs above are reached
    // without it.
    if (!VantorelRefuses())
        ConfigureOutput(*output);
}

void COutputBar::OnDblClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    // A double click is a notice, not a command, so no disabled menu entry holds it back and the
    // login has to be tested here. It is needed only when the configuration password is in use.
    const panecmd::CAppContext app = AppContext();
    if (app.useConfigPassword && !app.loggedIn)
        return;
    ConfigureSelected(false);
}

// OK or Cancel, an output that ran runs again.
void COutputBar::ConfigureOutput(CDVBOutputContainer& output)
{
    panestop::CStoppedObjects stopped;
    stopped.StopOutput(output);
    COutputSettingsDialog dialog(output, m_app, this);
    if (dialog.DoModal() == IDOK) {
        SaveConfiguration();
        // Only the children go. Deleting them clears the "Processors" handle through OnDeleteItem,
        // while the output's item stays and is updated in place.
        if (HTREEITEM item = ItemOf(&output))
            treewriter::DeleteChildren(m_tree, item);  // the next pass builds "Processors" again
    }
    stopped.Restart(m_app, m_hWnd);
}

// Reads the list, so the callers hold the lists lock. The ID is not reserved: it counts as taken
// only once AddNewOutput has put the output in the list.
int COutputBar::NextOutputId(const COutputList& outputs)
{
    return paneedit::NextFreeId(outputs);
}

// Owns the new output until OK. The dialog runs before the lock is taken, so the lists are not
// held while the operator types. Starting the output is left to the caller, who gets null on
// Cancel.
CDVBOutputContainer* COutputBar::AddNewOutput(std::unique_ptr<CDVBOutputContainer> output)
{
    COutputSettingsDialog dialog(*output, m_app, this);
    if (dialog.DoModal() != IDOK)
        return nullptr;  // the new output goes with its pointer
    // The plain pointer is taken before the move, which empties `output`; the object itself keeps
    // its address in the list.
    CDVBOutputContainer* added = output.get();
    {
        CLockHold lock(m_app.ListsLock());
        m_app.Outputs().push_back(std::move(output));
    }
    RefreshTree();
    SaveConfiguration();
    return added;
}

void COutputBar::OnAddOutput()
{
    if (VantorelRefuses())
        return;
    std::unique_ptr<CDVBOutputContainer> output;
    {
        CLockHold lock(m_app.ListsLock());
        output = std::make_unique<CDVBOutputContainer>("Output", NextOutputId(m_app.Outputs()));
    }
    // No input is the source yet; -1 stands until the dialog sets one.
    output->m_sourceInputId = -1;
    output->m_outputType = 0;
    CDVBOutputContainer* added = AddNewOutput(std::move(output));
    // With processing stopped the output is only listed.
    if (added != nullptr && m_app.IsStarted())
        m_app.StartOutput(m_hWnd, added);
}

// An input dragged from the inputs tree makes a "Passtrough" output fed by it.
// The drop obeys the login rule; the input, stopped so that it feeds the new
// output too, runs again when it ran before (after the new output when
// processing is started).
LRESULT COutputBar::OnInputDropped(WPARAM wParam, LPARAM lParam)
{
    auto* source = reinterpret_cast<CTreeCtrlEx*>(wParam);
    auto item = reinterpret_cast<HTREEITEM>(lParam);
    const panecmd::CAppContext app = AppContext();
    if (source == nullptr || item == nullptr || (app.useConfigPassword && !app.loggedIn))
        return 0;
    // The handle and the item data are read below as those of an inputs tree, so a drop from this
    // tree or from one whose parent is not a CInputBar is refused first.
    if (source == &m_tree || dynamic_cast<CInputBar*>(source->GetParent()) == nullptr)
        return 0;
    // Whatever item below an input was dragged, the input at its root is meant.
    for (HTREEITEM parent = source->GetParentItem(item); parent != nullptr; parent = source->GetParentItem(parent))
        item = parent;
    auto* input = reinterpret_cast<CTSInputContainer*>(source->GetItemData(item));
    // A drop adds an output: while monitoring is handed over, outputs stay as they are.
    if (input == nullptr || VantorelRefuses())
        return 0;
    std::unique_ptr<CDVBOutputContainer> output;
    {
        CLockHold lock(m_app.ListsLock());
        output = std::make_unique<CDVBOutputContainer>("Output", NextOutputId(m_app.Outputs()));
    }
    output->m_sourceInputId = input->m_id;
    CDVBOutputContainer* added = AddNewOutput(std::move(output));
    if (added == nullptr)
        return 0;
    // The input is stopped only after OK, so a cancelled drop leaves it running. The new output
    // starts before Restart brings the input back, and so is ready when data flows again.
    panestop::CStoppedObjects stopped;
    stopped.StopInput(*input);
    if (m_app.IsStarted())
        m_app.StartOutput(m_hWnd, added);
    stopped.Restart(m_app, m_hWnd);
    return 0;
}

void COutputBar::OnDeleteOutput()
{
    if (VantorelRefuses() || m_current == nullptr)
        return;
    if (AfxMessageBox("Are you sure to delete this output?", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // No timed pass may run while the output is partly taken apart; the timer is set again once
    // the list and the tree agree.
    KillTimer(kRefreshTimer);
    // A copy is needed: deleting the tree item moves the selection, and OnSelChanged then changes
    // m_current.
    CDVBOutputContainer* output = m_current;
    panestop::CStoppedObjects stopped;
    {
        CLockHold lock(m_app.ListsLock());
        // The source input stops before the output, so that it no longer feeds the output while
        // that is being removed.
        if (CTSInputContainer* source = panestop::FindInputById(m_app.Inputs(), output->m_sourceInputId))
            stopped.StopInput(*source);
    }
    stopped.StopOutput(*output);
    // Without this Restart would try to start the output that is deleted below.
    stopped.Forget(output);
    // The tree item goes while the output still exists, because its data is a pointer to it.
    if (HTREEITEM item = ItemOf(output))
        m_tree.DeleteItem(item);
    {
        CLockHold lock(m_app.ListsLock());
        COutputList& outputs = m_app.Outputs();
        // Erasing the list's owning pointer destroys the output. From here on `output` must not be
        // dereferenced.
        outputs.erase(std::remove_if(outputs.begin(), outputs.end(),
                                     [&](const auto& candidate) { return candidate.get() == output; }),
                      outputs.end());
    }
    m_current = nullptr;
    RefreshTree();
    SaveConfiguration();
    SetTimer(kRefreshTimer, kRefreshMs, nullptr);
    stopped.Restart(m_app, m_hWnd);
    m_current = OutputOfItem(m_tree.GetSelectedItem());
}

void COutputBar::MoveCurrentOutput(int step)
{
    if (VantorelRefuses() || m_current == nullptr)
        return;
    // When the list did not change, nothing is rebuilt or saved.
    if (!paneedit::MoveInList(m_app.ListsLock(), m_app.Outputs(), m_current, step))
        return;
    RebuildWholeTree();
    SaveConfiguration();
}

// A pass updates items where they are and cannot reorder them, so a new order needs an emptied
// tree. The map and header are reset before RefreshTree, which would otherwise write to deleted
// items.
void COutputBar::RebuildWholeTree()
{
    m_rebuilding = true;
    m_tree.ClearAll();
    m_items.clear();
    m_header = nullptr;
    RefreshTree();
    // m_current was kept by the flag, so the moved output is selected again and the next move acts
    // on the same one.
    if (HTREEITEM item = ItemOf(m_current))
        m_tree.SelectItem(item);
    m_rebuilding = false;
}

void COutputBar::OnMoveOutputUp()
{
    MoveCurrentOutput(-1);
}

void COutputBar::OnMoveOutputDown()
{
    MoveCurrentOutput(1);
}

// OnDeleteItem clears the stored handle, and the next timed pass, at most about two seconds later,
// builds the item from the changed list.
void COutputBar::ForgetProcessorsItem(CDVBOutputContainer& output)
{
    if (HTREEITEM item = ProcessorsItemOf(&output))
        m_tree.DeleteItem(item);
}

void COutputBar::OnAddProcessor(UINT id)
{
    CDVBOutputContainer* output = m_current;
    // The rule is tested again at the time of running, because a command that waited its turn may
    // have been picked under other conditions.
    const auto rule = panecmd::OutputCommandState(id, AppContext(), SelectionContext());
    if (output == nullptr || !rule || !rule->enabled)
        return;
    // Made before the stop, so a command that yields no processor does not interrupt the output.
    std::unique_ptr<CProcessorGlobal> processor = MakeProcessorFor(id);
    if (processor == nullptr)
        return;
    panestop::CStoppedObjects stopped;
    stopped.StopOutput(*output);
    {
        // The lock is held for the change alone and not during the stop or the restart.
        CLockHold lock(m_app.ListsLock());
        output->AddProcessor(std::move(processor));
    }
    ForgetProcessorsItem(*output);
    m_app.SaveOutputsXml();
    stopped.Restart(m_app, m_hWnd);
}

void COutputBar::OnAddSubtitleGenerator()
{
    OnAddProcessor(panecmd::kAddSubtitleGenerator);
}

void COutputBar::OnDeleteProcessor()
{
    CDVBOutputContainer* output = m_current;
    CProcessorGlobal* processor = SelectedProcessor();
    if (output == nullptr)
        return;
    panestop::CStoppedObjects stopped;
    {
        CLockHold lock(m_app.ListsLock());
        if (CTSInputContainer* source = panestop::FindInputById(m_app.Inputs(), output->m_sourceInputId))
            stopped.StopInput(*source);
    }
    // Input first, then output: the processor must not be given data while it is taken out.
    stopped.StopOutput(*output);
    if (processor != nullptr) {
        bool removed = false;
        {
            CLockHold lock(m_app.ListsLock());
            removed = output->RemoveProcessor(processor);
        }
        // The items and the saved file change only when the processor really was in this output's
        // list. The whole "Processors" item goes, as its children carry processor pointers.
        if (removed) {
            ForgetProcessorsItem(*output);
            m_app.SaveOutputsXml();
        }
    }
    stopped.Restart(m_app, m_hWnd);
}

void COutputBar::OnMonitorOutput()
{
    CDVBOutputContainer* output = m_current;
    if (output == nullptr)
        return;
    // A switch: the same command ends the monitoring of an output that is already mirrored. The
    // choice is not saved with the configuration here.
    if (output->IsMirroring())
        output->StopMirroring();
    else
        m_app.MirrorOutput(output);
}

void COutputBar::OnExpandList()
{
    m_tree.ExpandAll();
}

void COutputBar::OnCollapseList()
{
    m_tree.CollapseAll();
}
