/*
 * Edits the file input's parameters through the shared modal dialog. Run finds the template in the
 * module's resource table, Fill shows the stored values, OnCommand keeps the controls in step, and
 * Take checks the fields at OK. The parameters are held by reference, so the caller's object must
 * outlive the dialog.
 */
#include "plugins/file_input/FileInputDialog.h"

#include "plugins/common/DialogIds.h"
#include "plugins/common/FieldChecks.h"
#include "plugins/common/ParameterText.h"

const ResourceEntry* MarlevoResourceTable_file_input(size_t* count);

CFileInputDialog::CFileInputDialog(CDeviceParameters& parameters)
    : CPluginDialog("File Input"), m_parameters(parameters) {}

int CFileInputDialog::Run(HWND owner) {
    size_t count = 0;
    const ResourceEntry* table = MarlevoResourceTable_file_input(&count);
    return CPluginDialog::Run(owner, table, count, IDD_FILE_INPUT);
}

void CFileInputDialog::Fill() {
    SetText(IDC_PLUGIN_FILE, FieldText(m_parameters.szLastTSFile));
    SetChecked(IDC_PLUGIN_LOOP, m_parameters.Looped != 0);
    const bool fixed = m_parameters.Lock2FixedBitrate != 0;
    SetChecked(IDC_PLUGIN_FIXED_BITRATE, fixed);
    // Zero or less means no bitrate is stored, and the field is then left empty instead of showing
    // 0.
    SetText(IDC_PLUGIN_BITRATE, m_parameters.FixedBitrate > 0 ? std::to_string(m_parameters.FixedBitrate) : "");
    Enable(IDC_PLUGIN_BITRATE, fixed);
    Enable(IDC_PLUGIN_BROWSE, CanBrowse(EBrowse::Open));
}

void CFileInputDialog::OnCommand(int id, int code) {
    if (code != BN_CLICKED)
        return;
    // Fill sets this same pairing at the start; without this step the field would keep its first
    // state when the box is clicked.
    if (id == IDC_PLUGIN_FIXED_BITRATE)
        Enable(IDC_PLUGIN_BITRATE, IsChecked(IDC_PLUGIN_FIXED_BITRATE));
    else if (id == IDC_PLUGIN_BROWSE)
        BrowseForFile(IDC_PLUGIN_FILE, EBrowse::Open);
}

bool CFileInputDialog::Take() {
    const std::string file = fieldcheck::Trimmed(Text(IDC_PLUGIN_FILE));
    const bool fixed = IsChecked(IDC_PLUGIN_FIXED_BITRATE);
    // Starts as the stored value, so with the box unticked the assignment at the end writes the
    // same number back.
    int bitrate = m_parameters.FixedBitrate;
    if (!Passes(IDC_PLUGIN_FILE, fieldcheck::ReadableFile("File", file, sizeof m_parameters.szLastTSFile)))
        return false;
    // The bitrate is kept as it was while unticked; it only counts ticked.
    if (fixed && !Passes(IDC_PLUGIN_BITRATE, fieldcheck::Number("Fixed bitrate", Text(IDC_PLUGIN_BITRATE),
                                                                kLowestBitrate, kHighestBitrate, bitrate)))
        return false;
    // Nothing is stored before both checks have passed, so a refused bitrate cannot leave a new
    // file name beside old settings.
    StoreFieldText(m_parameters.szLastTSFile, file);
    m_parameters.Looped = IsChecked(IDC_PLUGIN_LOOP) ? 1 : 0;
    m_parameters.Lock2FixedBitrate = fixed ? 1 : 0;
    m_parameters.FixedBitrate = bitrate;
    return true;
}
