/*
 * Turns plain test values into PAT, PMT and SDT sections and gives them to an input's table set
 * directly, with no transport packets in between. The three builders write just the body;
 * LongSection adds the header, length and CRC. FeedTables sends the PAT first, then a PMT for each
 * program, then the SDT if there are services, under rising packet numbers.
 */
#include "PaneSections.h"

#include "app/MarlevoApp.h"
#include "engine/PsiTableSet.h"
#include "engine/TSInputContainer.h"

#include <memory>
#include <mutex>

namespace panetest {
namespace {

// The MPEG-2 form: highest bit first, starting from all ones, with no final inversion. Run over a
// section together with its CRC, it gives 0.
uint32_t Crc32(const std::vector<uint8_t>& bytes)
{
    uint32_t crc = 0xFFFFFFFF;
    for (uint8_t byte : bytes) {
        crc ^= uint32_t(byte) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000) ? (crc << 1) ^ 0x04C11DB7 : crc << 1;
    }
    return crc;
}

// High byte first, as the tables require: 0x1234 becomes 0x12, 0x34.
void Put16(std::vector<uint8_t>& out, int value)
{
    out.push_back(uint8_t(value >> 8));
    out.push_back(uint8_t(value));
}

// Table id, the long-form header with `extension`, the body, then length and CRC.
std::vector<uint8_t> LongSection(int tableId, int extension, const std::vector<uint8_t>& body)
{
    std::vector<uint8_t> s{uint8_t(tableId), 0, 0};
    Put16(s, extension);
    s.push_back(0xC1);  // version 0, current
    s.push_back(0);
    s.push_back(0);
    s.insert(s.end(), body.begin(), body.end());
    // The length counts what follows its own field: minus the 3 bytes up to there, plus the 4 CRC
    // bytes still to come. A PAT with one program has 12 bytes here, which gives 13.
    const int sectionLength = int(s.size()) - 3 + 4;
    s[1] = uint8_t(0xB0 | (sectionLength >> 8));
    s[2] = uint8_t(sectionLength);
    // The CRC covers the length bytes, so they must be filled in before this.
    const uint32_t crc = Crc32(s);
    for (int shift = 24; shift >= 0; shift -= 8)
        s.push_back(uint8_t(crc >> shift));
    return s;
}

}  // namespace

std::vector<uint8_t> PatSection(int transportStreamId, const std::vector<CTestProgram>& programs)
{
    std::vector<uint8_t> body;
    for (const CTestProgram& program : programs) {
        Put16(body, program.programNumber);
        // Sets the three reserved bits above the 13-bit PID: 0x100 becomes 0xE100.
        Put16(body, 0xE000 | program.pmtPid);
    }
    return LongSection(0x00, transportStreamId, body);
}

std::vector<uint8_t> PmtSection(const CTestProgram& program)
{
    std::vector<uint8_t> body;
    Put16(body, 0xE000 | program.pcrPid);
    Put16(body, 0xF000);
    for (const CTestStream& stream : program.streams) {
        body.push_back(uint8_t(stream.streamType));
        Put16(body, 0xE000 | stream.pid);
        Put16(body, 0xF000 | int(stream.descriptors.size()));
        body.insert(body.end(), stream.descriptors.begin(), stream.descriptors.end());
    }
    return LongSection(0x02, program.programNumber, body);
}

std::vector<uint8_t> SdtSection(int transportStreamId, const std::vector<CTestService>& services)
{
    std::vector<uint8_t> body;
    Put16(body, 1);  // original_network_id
    body.push_back(0xFF);
    for (const CTestService& service : services) {
        std::vector<uint8_t> descriptor{0x48, 0, 0x01, 0};
        descriptor.push_back(uint8_t(service.name.size()));
        descriptor.insert(descriptor.end(), service.name.begin(), service.name.end());
        // Tag and length byte are not counted: "News" makes 9 bytes and a length of 7.
        descriptor[1] = uint8_t(descriptor.size() - 2);
        Put16(body, service.serviceId);
        body.push_back(0xFC);
        const int loop = int(descriptor.size());
        // Running status, scrambling bit and loop length share 16 bits: "News" gives 0x8009, or
        // 0x9009 with freeCa set.
        Put16(body, (4 << 13) | (service.freeCa ? 0x1000 : 0) | loop);
        body.insert(body.end(), descriptor.begin(), descriptor.end());
    }
    return LongSection(0x42, transportStreamId, body);
}

void FeedTables(CTSInputContainer& input, int transportStreamId, const std::vector<CTestProgram>& programs,
                const std::vector<CTestService>& services)
{
    CPsiTableSet& tables = input.PsiTables();
    uint64_t packet = 1;
    auto feed = [&](const std::vector<uint8_t>& section, int pid) {
        tables.DispatchSection(section.data(), section.size(), pid, packet, DWORD(packet * 10));
        ++packet;
    };
    feed(PatSection(transportStreamId, programs), 0x00);
    for (const CTestProgram& program : programs)
        feed(PmtSection(program), program.pmtPid);
    if (!services.empty())
        feed(SdtSection(transportStreamId, services), 0x11);
}

void AddFedInputs(CMarlevoApp& app, int count, const std::vector<CTestProgram>& programs)
{
    CLockHold lock(app.ListsLock());
    for (int i = 0; i < count; ++i) {
        auto input = std::make_unique<CTSInputContainer>(nullptr, "Input");
        input->m_id = i + 1;
        // Fed before it joins the list, and without services, so no SDT is sent.
        FeedTables(*input, 0x1000 + i, programs, {});
        app.Inputs().push_back(std::move(input));
    }
}

}  // namespace panetest
