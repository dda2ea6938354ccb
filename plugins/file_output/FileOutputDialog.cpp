/*
 * Lets the user choose the file the output writes, through the shared modal dialog. Run supplies
 * the template, Fill shows the stored path, the browse button only fills the field, and Take
 * checks the path at OK before storing it.
 */
#include "plugins/file_output/FileOutputDialog.h"

#include "plugins/common/DialogIds.h"
#include "plugins/common/FieldChecks.h"
#include "plugins/common/ParameterText.h"

const ResourceEntry* MarlevoResourceTable_file_output(size_t* count);

CFileOutputDialog::CFileOutputDialog(CDeviceParameters& parameters)
    : CPluginDialog("File Output"), m_parameters(parameters) {}

int CFileOutputDialog::Run(HWND owner) {
    size_t count = 0;
    const ResourceEntry* table = MarlevoResourceTable_file_output(&count);
    return CPluginDialog::Run(owner, table, count, IDD_FILE_OUTPUT);
}

void CFileOutputDialog::Fill() {
    SetText(IDC_PLUGIN_FILE, FieldText(m_parameters.szLastTSFile));
    Enable(IDC_PLUGIN_BROWSE, CanBrowse(EBrowse::Save));
}

void CFileOutputDialog::OnCommand(int id, int code) {
    if (id == IDC_PLUGIN_BROWSE && code == BN_CLICKED)
        BrowseForFile(IDC_PLUGIN_FILE, EBrowse::Save);
}

bool CFileOutputDialog::Take() {
    const std::string file = fieldcheck::Trimmed(Text(IDC_PLUGIN_FILE));
    // The limit is the size of the parameter array itself, so the check follows along if that
    // array changes.
    if (!Passes(IDC_PLUGIN_FILE, fieldcheck::WritableFile("File", file, sizeof m_parameters.szLastTSFile)))
        return false;
    StoreFieldText(m_parameters.szLastTSFile, file);
    return true;
}
