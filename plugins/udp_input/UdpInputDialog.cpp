/*
 * Moves the settings between m_parameters and the dialog's text fields: Fill turns them into text,
 * Take checks the text and stores it back.
 */
#include "plugins/udp_input/UdpInputDialog.h"

#include "plugins/common/DialogIds.h"
#include "plugins/common/FieldChecks.h"
#include "plugins/common/ParameterText.h"

const ResourceEntry* MarlevoResourceTable_udp_input(size_t* count);

CUdpInputDialog::CUdpInputDialog(CDeviceParameters& parameters) : CPluginDialog("UDP Input"), m_parameters(parameters) {}

int CUdpInputDialog::Run(HWND owner) {
    size_t count = 0;
    const ResourceEntry* table = MarlevoResourceTable_udp_input(&count);
    return CPluginDialog::Run(owner, table, count, IDD_UDP_INPUT);
}

void CUdpInputDialog::Fill() {
    SetText(IDC_PLUGIN_ADDRESS, FieldText(m_parameters.szIPAddress));
    // A port of 0 or less counts as not set and shows as an empty field instead of "0", which
    // Take's range of 1 to 65535 would turn down.
    SetText(IDC_PLUGIN_PORT, m_parameters.IPPort > 0 ? std::to_string(m_parameters.IPPort) : std::string());
    SetText(IDC_PLUGIN_INTERFACE, FieldText(m_parameters.szBindAddress));
}

bool CUdpInputDialog::Take() {
    using fieldcheck::EAddressUse;
    const std::string address = fieldcheck::Trimmed(Text(IDC_PLUGIN_ADDRESS));
    const std::string nic = fieldcheck::Trimmed(Text(IDC_PLUGIN_INTERFACE));
    int port = 0;
    // The && chain stops at the first field that does not pass. Every check comes before the first
    // store below, so a rejected entry leaves m_parameters exactly as it was, not half updated.
    if (!Passes(IDC_PLUGIN_ADDRESS, fieldcheck::Address("Address", address, EAddressUse::Receive)) ||
        !Passes(IDC_PLUGIN_PORT, fieldcheck::Number("Port", Text(IDC_PLUGIN_PORT), 1, 65535, port)) ||
        !Passes(IDC_PLUGIN_INTERFACE, fieldcheck::Address("Interface", nic, EAddressUse::Interface)))
        return false;
    StoreFieldText(m_parameters.szIPAddress, address);
    m_parameters.IPPort = port;
    StoreFieldText(m_parameters.szBindAddress, nic);
    return true;
}
