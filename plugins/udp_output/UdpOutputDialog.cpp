/*
 * Shows the output's settings as text and stores them back once all fields pass their checks. The
 * parameter names do not match the field labels: the destination is kept in szBindAddress and
 * BindPort, the interface in szIPAddress, and the packets per datagram in IPPort. Fill and Take
 * must use the same mapping.
 */
#include "plugins/udp_output/UdpOutputDialog.h"

#include "plugins/common/DialogIds.h"
#include "plugins/common/FieldChecks.h"
#include "plugins/common/ParameterText.h"
#include "plugins/udp_output/UdpOutput.h"

const ResourceEntry* MarlevoResourceTable_udp_output(size_t* count);

CUdpOutputDialog::CUdpOutputDialog(CDeviceParameters& parameters)
    : CPluginDialog("UDP Output"), m_parameters(parameters) {}

int CUdpOutputDialog::Run(HWND owner) {
    size_t count = 0;
    const ResourceEntry* table = MarlevoResourceTable_udp_output(&count);
    return CPluginDialog::Run(owner, table, count, IDD_UDP_OUTPUT);
}

void CUdpOutputDialog::Fill() {
    SetText(IDC_PLUGIN_ADDRESS, FieldText(m_parameters.szBindAddress));
    SetText(IDC_PLUGIN_PORT, m_parameters.BindPort > 0 ? std::to_string(m_parameters.BindPort) : std::string());
    SetText(IDC_PLUGIN_INTERFACE, FieldText(m_parameters.szIPAddress));
    // Shows the effective count, not the stored one: an IPPort of 0 appears as 7, and confirming
    // the dialog then stores 7.
    SetText(IDC_PLUGIN_PACKETS, std::to_string(CUdpOutput::PacketsPerDatagram(m_parameters.IPPort)));
}

bool CUdpOutputDialog::Take() {
    using fieldcheck::EAddressUse;
    const std::string destination = fieldcheck::Trimmed(Text(IDC_PLUGIN_ADDRESS));
    const std::string nic = fieldcheck::Trimmed(Text(IDC_PLUGIN_INTERFACE));
    int port = 0;
    int packets = 0;
    // The upper bound for packets is the limit PacketsPerDatagram uses, so an accepted number is
    // never replaced by the default later. Nothing is stored until all four checks have passed.
    if (!Passes(IDC_PLUGIN_ADDRESS, fieldcheck::Address("Destination", destination, EAddressUse::Send)) ||
        !Passes(IDC_PLUGIN_PORT, fieldcheck::Number("Port", Text(IDC_PLUGIN_PORT), 1, 65535, port)) ||
        !Passes(IDC_PLUGIN_INTERFACE, fieldcheck::Address("Interface", nic, EAddressUse::Interface)) ||
        !Passes(IDC_PLUGIN_PACKETS, fieldcheck::Number("Packets per datagram", Text(IDC_PLUGIN_PACKETS), 1,
                                                       CUdpOutput::kMaxPacketsPerDatagram, packets)))
        return false;
    StoreFieldText(m_parameters.szBindAddress, destination);
    m_parameters.BindPort = port;
    StoreFieldText(m_parameters.szIPAddress, nic);
    m_parameters.IPPort = packets;
    return true;
}
