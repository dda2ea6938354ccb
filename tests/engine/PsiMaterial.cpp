/*
 * Supplies tests with programs from two sources in one comparable form: what ffprobe reports for a
 * file and what a table set has stored. FeedStream collects packet bytes per PID, and
 * DrainSections cuts complete sections off the front and passes them to the table set; OurPrograms
 * later reads the result under the table lock. Both lists come back sorted by program number, with
 * sorted stream PIDs, so they can be compared entry by entry. PMT packets are taken only once the
 * tables know their PID, so those ahead of the first PAT are skipped.
 */
#include "tests/engine/PsiMaterial.h"

#include <filesystem>
#include <json/json.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "tests/TestFiles.h"

namespace psitest {

namespace {
constexpr size_t kPacket = 188;
constexpr size_t kMaxSection = 4096 + 3;
}  // namespace

CTempFolder::CTempFolder()
{
    char pattern[] = "/tmp/marlevo_psi_XXXXXX";
    // mkdtemp writes the name into `pattern`, which is why it is a writable array. On failure the
    // path is /tmp itself, and the prefix test in the destructor keeps that from being deleted.
    const char* made = mkdtemp(pattern);
    m_path = made != nullptr ? made : "/tmp";
}

CTempFolder::~CTempFolder()
{
    if (m_path.rfind("/tmp/marlevo_psi_", 0) == 0)
        { std::error_code removeError; std::filesystem::remove_all(m_path, removeError); }
}

std::string RunCommand(const std::string& command, bool* ok)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        *ok = false;
        return output;
    }
    std::array<char, 4096> buffer;
    size_t got;
    while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        output.append(buffer.data(), got);
    *ok = pclose(pipe) == 0;
    return output;
}

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    return marlevo::testfiles::ReadBytes(path);
}

// Hands on every complete section at the front of `unit` and removes it; stuffing ends the unit.
void DrainSections(std::vector<uint8_t>& unit, int pid, uint64_t packetNumber, CPsiTableSet& tables)
{
    size_t pos = 0;
    while (pos + 3 <= unit.size() && unit[pos] != 0xFF) {
        // The low 12 bits after the table id count the bytes that follow them: 0xB0 0x11 gives 17,
        // so 20 in all. A section that is not complete yet stays at the front for the next packet.
        const size_t total = 3 + ((unit[pos + 1] & 0x0F) << 8 | unit[pos + 2]);
        if (pos + total > unit.size())
            break;
        tables.DispatchSection(unit.data() + pos, total, pid, packetNumber, DWORD(packetNumber));
        pos += total;
    }
    if (pos < unit.size() && unit[pos] == 0xFF)
        pos = unit.size();
    unit.erase(unit.begin(), unit.begin() + pos);
}

void FeedStream(const std::vector<uint8_t>& stream, CPsiTableSet& tables)
{
    std::map<int, std::vector<uint8_t>> collecting;  // PID -> bytes of the sections being collected
    uint64_t packetNumber = 0;
    for (size_t at = 0; at + kPacket <= stream.size(); at += kPacket, ++packetNumber) {
        const uint8_t* p = stream.data() + at;
        const int pid = (p[1] & 0x1F) << 8 | p[2];
        const bool wanted = pid == 0 || pid == 0x10 || pid == 0x11 || (tables.Pid(pid).kind == 2 && pid != 0x1FFF);
        if (!wanted || !(p[3] & 0x10))
            continue;
        // An adaptation field adds its length byte and that many more: length 7 puts the payload
        // at byte 12.
        size_t payload = 4 + ((p[3] & 0x20) ? 1 + p[4] : 0);
        if (payload >= kPacket)
            continue;
        std::vector<uint8_t>& unit = collecting[pid];
        if (p[1] & 0x40) {
            const size_t pointer = p[payload];
            // Bytes before the pointer's target finish the previous section, so they are appended
            // and drained before `unit` is cleared. With the payload at 4 and a pointer of 9,
            // bytes 5 to 13 belong to it and the new section starts at 14; the min keeps a pointer
            // beyond the packet within bounds.
            if (!unit.empty())
                unit.insert(unit.end(), p + payload + 1, p + std::min(kPacket, payload + 1 + pointer));
            DrainSections(unit, pid, packetNumber, tables);
            unit.clear();
            payload += 1 + pointer;
            if (payload < kPacket)
                unit.assign(p + payload, p + kPacket);
        } else if (!unit.empty() && unit.size() < kMaxSection) {
            unit.insert(unit.end(), p + payload, p + kPacket);
        }
        DrainSections(unit, pid, packetNumber, tables);
    }
}

std::vector<CProbeProgram> ProbePrograms(const std::string& path)
{
    bool ok = false;
    const std::string json = RunCommand("ffprobe -v error -show_programs -of json '" + path + "'", &ok);
    std::vector<CProbeProgram> programs;
    Json::Value root;
    std::istringstream in(json);
    if (!ok || !Json::parseFromStream(Json::CharReaderBuilder(), in, &root, nullptr))
        return programs;
    for (const Json::Value& p : root["programs"]) {
        CProbeProgram program;
        program.programNumber = p["program_num"].asInt();
        program.pmtPid = p["pmt_pid"].asInt();
        program.pcrPid = p["pcr_pid"].asInt();
        program.serviceName = p["tags"]["service_name"].asString();
        program.serviceProvider = p["tags"]["service_provider"].asString();
        // ffprobe gives the id as text such as "0x100"; base 16 accepts the prefix and yields 256.
        for (const Json::Value& s : p["streams"])
            program.streamPids.push_back(int(std::strtol(s["id"].asString().c_str(), nullptr, 16)));
        std::sort(program.streamPids.begin(), program.streamPids.end());
        programs.push_back(program);
    }
    std::sort(programs.begin(), programs.end(),
              [](const CProbeProgram& a, const CProbeProgram& b) { return a.programNumber < b.programNumber; });
    return programs;
}

std::vector<CProbeProgram> OurPrograms(CPsiTableSet& tables, int transportStreamId)
{
    std::vector<CProbeProgram> programs;
    CPsiLockGuard guard(tables.PsiLock());
    for (const CProgramEntry& entry : tables.Programs()) {
        CProbeProgram program;
        program.programNumber = entry.programNumber;
        program.pmtPid = entry.pmtPid;
        program.pcrPid = entry.pcrPid;
        int table = -1;
        int service = -1;
        // Without a matching SDT entry both names stay empty and the program is still listed.
        if (tables.FindStreamIndex(transportStreamId, entry.programNumber, &table, &service) == 1) {
            program.serviceName = tables.SdtTables()[table].services[service].serviceName;
            program.serviceProvider = tables.SdtTables()[table].services[service].providerName;
        }
        for (const CStreamEntry& stream : entry.streams)
            program.streamPids.push_back(stream.elementaryPid);
        std::sort(program.streamPids.begin(), program.streamPids.end());
        programs.push_back(program);
    }
    std::sort(programs.begin(), programs.end(),
              [](const CProbeProgram& a, const CProbeProgram& b) { return a.programNumber < b.programNumber; });
    return programs;
}

}  // namespace psitest
