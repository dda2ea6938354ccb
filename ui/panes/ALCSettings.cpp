/*
 * Runs the dialog that edits which PIDs an audio level controller works on and their levels. The
 * controller holds the real state: each button handler changes it under the lists lock, then
 * RefreshList rebuilds the rows from it. Selecting a row copies its PID and level into the edit
 * fields, which the add and update handlers read back through ReadEntry. Adding services runs a
 * picker first, then looks the input up again by its ID before changing anything. Where both locks
 * are needed, the lists lock is taken before the PSI lock.
 */
#include "ui/panes/ALCSettings.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "app/MarlevoApp.h"
#include "core/AppSettings.h"
#include "engine/PsiTableSet.h"
#include "engine/TSInputContainer.h"
#include "platform/afxdlg/DataExchange.h"
#include "platform/res/ResourceIcons.h"
#include "processors/ProcessorAudioLevelController.h"
#include "ui/panes/AlcSelectServices.h"
#include "ui/panes/AlcTable.h"

namespace {

constexpr int kPidColumnWidth = 80;
constexpr int kServiceColumnWidth = 260;
constexpr int kLevelColumnWidth = 60;

void ProgramNotFound(int programNumber)
{
    char text[64];
    std::snprintf(text, sizeof text, "Could not Find Program number: %ld", long(programNumber));
    AfxMessageBox(text);
}

// The result points into the tables' own program list, so callers hold the PSI lock for as long as
// they use it. Null means no program has this number.
const CProgramEntry* FindProgram(const CPsiTableSet& tables, int programNumber)
{
    for (const CProgramEntry& program : tables.Programs())
        if (program.programNumber == programNumber)
            return &program;
    return nullptr;
}

}  // namespace

BEGIN_MESSAGE_MAP(CALCSettings, CDialog)
    ON_NOTIFY(LVN_ITEMCHANGED, CALCSettings::kListId, OnItemChanged)
    ON_COMMAND(CALCSettings::kAddId, OnAddPid)
    ON_COMMAND(CALCSettings::kUpdateId, OnUpdatePid)
    ON_COMMAND(CALCSettings::kDeleteId, OnDeletePid)
    ON_COMMAND(CALCSettings::kClearId, OnClearPids)
    ON_COMMAND(CALCSettings::kAddServicesId, OnAddServices)
END_MESSAGE_MAP()

CALCSettings::CALCSettings(CProcessorAudioLevelController& controller, CMarlevoApp& app, int sourceId, CWnd* parent)
    : CDialog(kTemplateId, parent), m_controller(controller), m_app(app), m_sourceId(sourceId)
{
}

CALCSettings::~CALCSettings() = default;

void CALCSettings::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kListId, m_list);
}

BOOL CALCSettings::OnInitDialog()
{
    // The base call runs DoDataExchange, which binds m_list to its control; the column calls below
    // need that.
    CDialog::OnInitDialog();
    m_icon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCE(kIconId));  // shared, never destroyed
    m_header.SetTitleText(kMakerLine);
    m_header.SetDescText(kDescription);
    m_header.SetIcon(m_icon);
    m_header.FitHeight();
    m_header.InsertIntoDialog(this);
    m_list.InsertColumn(0, "PID", LVCFMT_LEFT, kPidColumnWidth);
    m_list.InsertColumn(1, "Service", LVCFMT_LEFT, kServiceColumnWidth);
    m_list.InsertColumn(2, "Addj", LVCFMT_LEFT, kLevelColumnWidth);
    // Replaces the width given at insertion, so it must follow the InsertColumn call for this
    // column.
    m_list.SetColumnWidth(2, LVSCW_AUTOSIZE_USEHEADER);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    RefreshList(-1);
    return TRUE;
}

// The first input with the source ID; the caller holds the lists lock while it uses it.
CTSInputContainer* CALCSettings::SourceInput()
{
    if (m_sourceId == -1)
        return nullptr;
    for (const auto& input : m_app.Inputs())
        if (input->m_id == m_sourceId)
            return input.get();
    return nullptr;
}

int CALCSettings::SelectedRow() const
{
    // Starting at -1 searches from the first row. The result is the first selected row, or -1 when
    // there is none.
    return m_list.GetNextItem(-1, LVNI_SELECTED);
}

// Rebuilds every row from the controller. A selectPid that matches no enabled PID, such as -1,
// leaves the new list without a selection.
void CALCSettings::RefreshList(int selectPid)
{
    m_list.DeleteAllItems();
    CLockHold lock(m_app.ListsLock());
    CTSInputContainer* source = SourceInput();
    int selectRow = -1;
    for (int pid : alctable::EnabledPids(m_controller)) {
        char text[16];
        std::snprintf(text, sizeof text, "%.4d", pid);
        const int row = m_list.InsertItem(m_list.GetItemCount(), text);
        // The handlers read the PID from the item data, not from the padded text: PID 256 is shown
        // as "0256" but stored as 256.
        m_list.SetItemData(row, DWORD_PTR(pid));
        m_list.SetItemText(row, 1, alctable::ServiceText(source, pid).c_str());
        m_list.SetItemText(row, 2, std::to_string(m_controller.Level(pid)).c_str());
        if (pid == selectPid)
            selectRow = row;
    }
    if (selectRow >= 0) {
        // Selecting the row makes the list send the change notification, so OnItemChanged fills
        // the edit fields with this PID and its level.
        m_list.SetItemState(selectRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_list.EnsureVisible(selectRow, FALSE);
    }
}

void CALCSettings::OnItemChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    const int row = SelectedRow();
    // Losing the selection also notifies. The fields then keep their last values, so a typed entry
    // is not wiped.
    if (row < 0)
        return;
    const int pid = int(m_list.GetItemData(row));
    SetDlgItemText(kPidId, std::to_string(pid).c_str());
    SetDlgItemText(kAdjustmentId, std::to_string(m_controller.Level(pid)).c_str());
}

// The typed PID and adjustment, or false after telling the operator which is wrong.
bool CALCSettings::ReadEntry(int& pid, int& level)
{
    CString text;
    GetDlgItemText(kPidId, text);
    const std::optional<int> typedPid = alctable::ParsePid(static_cast<const char*>(text));
    if (!typedPid) {
        AfxMessageBox(alctable::kBadPid);
        return false;
    }
    GetDlgItemText(kAdjustmentId, text);
    const std::optional<int> typedLevel = alctable::ParseAdjustment(static_cast<const char*>(text));
    if (!typedLevel) {
        AfxMessageBox(alctable::kBadAdjustment);
        return false;
    }
    // Both outputs are written only after both texts have parsed, so a failed read leaves the
    // caller's values as they were. The PID is checked first, so two bad fields give one message
    // at a time.
    pid = *typedPid;
    level = *typedLevel;
    return true;
}

void CALCSettings::OnAddPid()
{
    int pid = 0;
    int level = 0;
    if (!ReadEntry(pid, level))
        return;
    {
        CLockHold lock(m_app.ListsLock());
        alctable::EnablePid(m_controller, pid, level);
    }
    // The inner block has released the lists lock by now; RefreshList takes it itself.
    RefreshList(pid);
}

// Changes the typed PID's level. A typed PID the list does not show joins it: the
// controller patches no level the operator cannot see, clear or keep with the output.
void CALCSettings::OnUpdatePid()
{
    // The selection only permits the update; the typed PID decides what changes. With row 256
    // selected and 300 typed, PID 300 gets the level and 256 keeps its own.
    if (SelectedRow() < 0)
        return;
    int pid = 0;
    int level = 0;
    if (!ReadEntry(pid, level))
        return;
    {
        CLockHold lock(m_app.ListsLock());
        alctable::EnablePid(m_controller, pid, level);
    }
    RefreshList(pid);
}

void CALCSettings::OnDeletePid()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    {
        CLockHold lock(m_app.ListsLock());
        // The PID comes from the selected row, not from the edit field, so an edited but unapplied
        // number has no effect here.
        alctable::DisablePid(m_controller, int(m_list.GetItemData(row)));
    }
    RefreshList(-1);
}

void CALCSettings::OnClearPids()
{
    // Any answer but Yes leaves the controller and the list unchanged.
    if (AfxMessageBox("Are you sure to delete ALL PIDs?", MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;
    {
        CLockHold lock(m_app.ListsLock());
        alctable::DisableAllPids(m_controller);
    }
    RefreshList(-1);
}

// Messages are shown with no lock held.
void CALCSettings::AddProgram(int programNumber)
{
    // Records the outcome under the locks so that the message can wait until they are released.
    // NoInput stays in place when SourceInput finds nothing.
    enum class EFound { NoInput, NoProgram, Program } found = EFound::NoInput;
    std::vector<int> pids;
    {
        CLockHold lock(m_app.ListsLock());
        if (CTSInputContainer* source = SourceInput()) {
            CPsiTableSet& tables = source->PsiTables();
            // The PSI lock covers only the lookup and the copying of PIDs. The controller is
            // changed after its release, still under the lists lock.
            CPsiLockGuard guard(tables.PsiLock());
            const CProgramEntry* program = FindProgram(tables, programNumber);
            found = program != nullptr ? EFound::Program : EFound::NoProgram;
            if (program != nullptr)
                pids = alctable::ProgramAudioPids(*program, source->PidRecords());
        }
        for (int pid : pids)
            alctable::EnablePid(m_controller, pid);
    }
    if (found == EFound::NoInput)
        AfxMessageBox("No Associated Input!...");
    else if (found == EFound::NoProgram)
        ProgramNotFound(programNumber);
}

void CALCSettings::OnAddServices()
{
    bool hexadecimal = false;
    CTSInputContainer* source = nullptr;
    {
        CLockHold lock(m_app.ListsLock());
        source = SourceInput();
        hexadecimal = m_app.Settings().m_showPidsInHeximal != 0;
    }
    if (source == nullptr) {
        AfxMessageBox("No Input associated!...");
        return;
    }
    CAlcSelectServices dialog(*source, hexadecimal, this);
    if (dialog.DoModal() != IDOK)
        return;
    // The picker fills either programs or components, never both, so this branch can return early.
    // Each AddProgram call looks up the input and the program afresh and reports its own failure.
    if (!dialog.ChosenPrograms().empty()) {
        for (int programNumber : dialog.ChosenPrograms())
            AddProgram(programNumber);
        RefreshList(-1);
        return;
    }
    if (dialog.ChosenComponents().empty())
        return;
    const std::vector<alctable::CAudioComponent> components = dialog.ComponentsAt(dialog.ChosenProgramIndex());
    if (components.empty()) {
        AfxMessageBox("Problem getting selected audio components!");
        return;
    }
    // The picker returns positions in the program's component list, which are turned into PIDs
    // here. With components on PIDs 257, 258 and 259, picks 0 and 2 give 257 and 259. Positions
    // outside the list are dropped.
    std::vector<int> pids;
    for (int index : dialog.ChosenComponents())
        if (index >= 0 && size_t(index) < components.size())
            pids.push_back(components[size_t(index)].pid);
    // AddComponents has released its locks when it returns, so the message is shown with none
    // held.
    if (!AddComponents(components.front().programNumber, pids))
        ProgramNotFound(components.front().programNumber);
    RefreshList(-1);
}

// Selects each picked PID the input still lists in its program table; false
// when the program is gone.
bool CALCSettings::AddComponents(int programNumber, const std::vector<int>& pids)
{
    CLockHold lock(m_app.ListsLock());
    CTSInputContainer* source = SourceInput();
    if (source == nullptr)
        return true;  // the input went while the picker was open: nothing to add
    // Collected under the PSI lock and applied after its release, as in AddProgram.
    std::vector<int> listed;
    {
        CPsiTableSet& tables = source->PsiTables();
        CPsiLockGuard guard(tables.PsiLock());
        // Leaves before any PID is enabled, so a vanished program changes nothing in the
        // controller.
        if (FindProgram(tables, programNumber) == nullptr)
            return false;
        // A PID that has left the tables since it was picked is skipped without a message.
        for (int pid : pids)
            if (tables.FindServiceEntry(pid) != nullptr)
                listed.push_back(pid);
    }
    for (int pid : listed)
        alctable::EnablePid(m_controller, pid);
    return true;
}
