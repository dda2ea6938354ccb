/*
 * Decodes the service description table in raw TS packets with libdvbpsi and returns it as plain
 * data. DecodeSdtPackets pushes the packets of one PID, OnSubtable attaches a decoder for table
 * 0x42, and OnDecodedSdt copies each finished table into the result. Library warnings reach that
 * result through a file-wide pointer, so only one decode may run at a time.
 */
#include "tests/processors/SdtDvbpsiDecoder.h"

#include "tests/DvbpsiHeaders.h"

namespace {

constexpr size_t kPacketSize = 188;
constexpr uint8_t kSdtActual = 0x42;

std::vector<std::string>* g_complaints = nullptr;

void Complain(dvbpsi_t*, const dvbpsi_msg_level_t, const char* message)
{
    if (g_complaints != nullptr)
        g_complaints->emplace_back(message);
}

void ReadServiceDescriptor(CDecodedService& service, const CDecodedDescriptor& descriptor)
{
    const std::vector<uint8_t>& d = descriptor.data;
    if (descriptor.tag != 0x48 || d.size() < 3)
        return;
    const size_t providerLength = d[1];
    // The extra 1 is the byte holding the name's length. With a 3-byte provider that length is
    // d[5] and the name starts at d[6].
    if (2 + providerLength + 1 > d.size())
        return;
    service.providerName.assign(d.begin() + 2, d.begin() + 2 + static_cast<long>(providerLength));
    const size_t nameLength = d[2 + providerLength];
    const size_t nameStart = 3 + providerLength;
    if (nameStart + nameLength > d.size())
        return;
    service.serviceName.assign(d.begin() + static_cast<long>(nameStart),
                               d.begin() + static_cast<long>(nameStart + nameLength));
}

void OnDecodedSdt(void* data, dvbpsi_sdt_t* sdt)
{
    auto* result = static_cast<CDecodedSdt*>(data);
    ++result->tables;
    result->transportStreamId = sdt->i_extension;
    result->originalNetworkId = sdt->i_network_id;
    result->version = sdt->i_version;
    // A later table replaces the services of the earlier one, while the table count keeps growing.
    result->services.clear();
    for (const dvbpsi_sdt_service_t* s = sdt->p_first_service; s != nullptr; s = s->p_next) {
        CDecodedService service;
        service.serviceId = s->i_service_id;
        service.eitSchedule = s->b_eit_schedule;
        service.eitPresentFollowing = s->b_eit_present;
        service.runningStatus = s->i_running_status;
        service.freeCa = s->b_free_ca;
        for (const dvbpsi_descriptor_t* d = s->p_first_descriptor; d != nullptr; d = d->p_next) {
            CDecodedDescriptor descriptor{d->i_tag, std::vector<uint8_t>(d->p_data, d->p_data + d->i_length)};
            ReadServiceDescriptor(service, descriptor);
            service.descriptors.push_back(std::move(descriptor));
        }
        result->services.push_back(std::move(service));
    }
    // The callback owns the table and frees it last, once everything needed has been copied.
    dvbpsi_sdt_delete(sdt);
}

void OnSubtable(dvbpsi_t* handle, uint8_t tableId, uint16_t extension, void* data)
{
    if (tableId == kSdtActual)
        dvbpsi_sdt_attach(handle, tableId, extension, &OnDecodedSdt, data);
}

}  // namespace

CDecodedSdt DecodeSdtPackets(const uint8_t* packets, size_t count, int pid)
{
    CDecodedSdt result;
    g_complaints = &result.complaints;
    dvbpsi_t* handle = dvbpsi_new(&Complain, DVBPSI_MSG_WARN);
    dvbpsi_AttachDemux(handle, &OnSubtable, &result);
    uint16_t extension = 0;
    bool seen = false;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* packet = packets + i * kPacketSize;
        if ((((packet[1] & 0x1F) << 8) | packet[2]) != pid)
            continue;
        // The first section start supplies the table's extension, which the detach below needs to
        // find the decoder again.
        if (!seen && (packet[1] & 0x40) != 0 && packet[5] == kSdtActual) {
            extension = static_cast<uint16_t>((packet[8] << 8) | packet[9]);
            seen = true;
        }
        dvbpsi_packet_push(handle, const_cast<uint8_t*>(packet));
    }
    if (seen)
        dvbpsi_sdt_detach(handle, kSdtActual, extension);
    dvbpsi_DetachDemux(handle);
    dvbpsi_delete(handle);
    // The pointer refers to a local, so it must be cleared before returning.
    g_complaints = nullptr;
    return result;
}
