/*
 * Loads an input's settings into dialog controls and writes them back once they pass the checks.
 * OnInitDialog scans the plug-ins and fills the combo box, noting in m_recordOfEntry which record
 * each entry stands for; SelectedRecord uses that to serve both OnOK and OnConfigurePlugin. OnOK
 * gathers the values in a CDraft, and Store alone writes to the input, adding the device
 * parameters that OnConfigurePlugin may have changed.
 */
#include "ui/panes/InputSettingsDialog.h"

#include <cstdlib>
#include <mutex>

#include "app/MarlevoApp.h"
#include "engine/TSInputContainer.h"
#include "engine/PluginObject.h"
#include "platform/afxdlg/DataExchange.h"
#include "platform/base/Module.h"
#include "ui/panes/PaneEdits.h"
#include "ui/panes/PluginConfigure.h"
#include "ui/panes/SettingsChecks.h"

BEGIN_MESSAGE_MAP(CInputSettingsDialog, CDialog)
    ON_COMMAND(CInputSettingsDialog::kConfigureId, OnConfigurePlugin)
END_MESSAGE_MAP()

CInputSettingsDialog::CInputSettingsDialog(CTSInputContainer& input, CMarlevoApp& app, CWnd* parent)
    : CDialog(kTemplateId, parent), m_input(input), m_app(app)
{
}

CInputSettingsDialog::~CInputSettingsDialog() = default;

void CInputSettingsDialog::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kPluginId, m_pluginList);
}

BOOL CInputSettingsDialog::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches m_pluginList; the combo box calls below
    // depend on it.
    CDialog::OnInitDialog();
    SetDlgItemText(kNameId, m_input.m_name.c_str());
    SetDlgItemText(kIdId, std::to_string(m_input.m_id).c_str());
    m_plugins.ScanInputPlugins();
    m_recordOfEntry.clear();
    // Empty records are skipped, so entry and record numbers can differ: with only records 0 and 2
    // loaded, entry 1 stands for record 2. The mapping holds only while the combo box keeps the
    // order of insertion.
    for (int index = 0; index < CPluginManager::kMaxPlugins; ++index) {
        const CInputPluginRecord& record = m_plugins.GetInputRecord(index);
        if (record.module == nullptr)
            continue;
        m_pluginList.AddString(record.name);
        m_recordOfEntry.push_back(index);
    }
    // An unknown plug-in name selects the first entry. With no plug-ins at all nothing gets
    // selected, and SelectedRecord returns null.
    const int match = m_pluginList.FindStringExact(-1, m_input.m_pluginName.c_str());
    m_pluginList.SetCurSel(match >= 0 ? match : 0);
    CheckDlgButton(kEnabledId, m_input.m_enabled != 0 ? BST_CHECKED : BST_UNCHECKED);
    m_parameters = m_input.m_deviceParameters;
    return TRUE;
}

std::vector<std::string> CInputSettingsDialog::PluginNames() const
{
    std::vector<std::string> names;
    for (int index : m_recordOfEntry)
        names.emplace_back(m_plugins.GetInputRecord(index).name);
    return names;
}

// Compares addresses rather than IDs, so another input with the same ID does not count as this
// one.
bool CInputSettingsDialog::IsListed() const
{
    CLockHold lock(m_app.ListsLock());
    for (const auto& listed : m_app.Inputs())
        if (listed.get() == &m_input)
            return true;
    return false;
}

// The dialog's own input is left out, so keeping its ID unchanged passes.
bool CInputSettingsDialog::IdTakenByAnother(int id) const
{
    CLockHold lock(m_app.ListsLock());
    for (const auto& other : m_app.Inputs())
        if (other.get() != &m_input && other->m_id == id)
            return true;
    return false;
}

void CInputSettingsDialog::OnOK()
{
    // Each refusal returns before Store and EndDialog, which leaves the dialog open for correction
    // and the input untouched.
    CDraft draft;
    CString text;
    GetDlgItemText(kNameId, text);
    draft.name = static_cast<const char*>(text);
    if (const auto refusal = settingschecks::CheckName(draft.name, "Input Name")) {
        AfxMessageBox(refusal->c_str());
        return;
    }
    GetDlgItemText(kIdId, text);
    const settingschecks::CIdReading id = settingschecks::ReadId(static_cast<const char*>(text));
    if (!id.refusal.empty()) {
        AfxMessageBox(id.refusal.c_str());
        return;
    }
    draft.id = id.id;
    if (IdTakenByAnother(draft.id)) {
        MessageBox("Please specify a unique ID for the input source!", "Error:", MB_OK | MB_ICONERROR);
        return;
    }
    // The present path stays when no plug-in is selected or its module's file name comes back
    // empty.
    draft.pluginPath = m_input.m_pluginPath;
    if (const CInputPluginRecord* record = SelectedRecord()) {
        draft.pluginName = record->name;
        // The whole path of the plug-in's file, however long its folder.
        if (const std::string path = PluginModuleFileName(record->module); !path.empty())
            draft.pluginPath = path;
    }
    draft.enabled = IsDlgButtonChecked(kEnabledId) == BST_CHECKED;
    Store(draft);
    EndDialog(IDOK);
}

const CInputPluginRecord* CInputSettingsDialog::SelectedRecord() const
{
    const int selected = m_pluginList.GetCurSel();
    // GetCurSel is negative without a selection, so that test must come before the conversion to
    // size_t.
    if (selected < 0 || size_t(selected) >= m_recordOfEntry.size())
        return nullptr;
    return &m_plugins.GetInputRecord(m_recordOfEntry[size_t(selected)]);
}

// Another plug-in than the input's starts from its first device.
void CInputSettingsDialog::OnConfigurePlugin()
{
    const CInputPluginRecord* record = SelectedRecord();
    if (record == nullptr)
        return;
    if (m_input.m_pluginName != record->name)
        m_parameters.Actdevice = 0;
    // The plug-in's dialog works on the dialog's own copy; its changes reach the input only
    // through Store.
    pluginconfigure::RunPluginDialog<CSourcePlugin>(*record, m_parameters, m_hWnd);
}

// A new ID goes to everything that named the old one, so a renumbered input
// keeps feeding its outputs (and a later input given the old ID feeds none).
void CInputSettingsDialog::Store(const CDraft& draft)
{
    // This must run before m_id is overwritten, because it needs the old ID: a change from 3 to 7
    // passes 3 and 7.
    if (IsListed())
        paneedit::CarryInputId(m_app, m_input.m_id, draft.id);
    m_input.m_name = draft.name;
    m_input.m_id = draft.id;
    m_input.m_enabled = draft.enabled ? 1 : 0;
    m_input.m_pluginName = draft.pluginName;
    m_input.m_pluginPath = draft.pluginPath;
    m_input.m_deviceParameters = m_parameters;
}
