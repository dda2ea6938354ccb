// Test material: transport streams made by ffmpeg into a temporary folder, and a
// small fault injector working on whole packets or raw bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace streamtools {

constexpr size_t kPacket = 188;

// A fresh folder under the system's temporary folder, removed by the destructor.
class CTempFolder {
public:
    CTempFolder();
    ~CTempFolder();
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// Runs ffmpeg with the given arguments (output path last) and returns the file's
// bytes; empty when ffmpeg failed.
std::vector<uint8_t> MakeStream(const CTempFolder& folder, const std::string& name, const std::string& arguments);
std::vector<uint8_t> ReadFile(const std::string& path);

// Writes a PCR (27 MHz units) into the six bytes of an adaptation field's PCR.
void WritePcrField(uint8_t* field, uint64_t pcr);

int PidOf(const uint8_t* packet);
bool HasPayload(const uint8_t* packet);
bool UnitStart(const uint8_t* packet);
std::vector<const uint8_t*> Packets(const std::vector<uint8_t>& stream);
// Counts of packets per PID, of unit starts per PID.
std::vector<int> PacketsPerPid(const std::vector<uint8_t>& stream);
std::vector<int> UnitStartsPerPid(const std::vector<uint8_t>& stream);
// The PID that carries PCRs (the first seen), -1 when none.
int FirstPcrPid(const std::vector<uint8_t>& stream);

// Faults. Packet indexes refer to the clean stream.
std::vector<uint8_t> DropPackets(const std::vector<uint8_t>& stream, const std::vector<size_t>& indexes);
std::vector<uint8_t> DuplicatePackets(const std::vector<uint8_t>& stream, const std::vector<size_t>& indexes,
                                      int copies);
std::vector<uint8_t> SwapWithNext(const std::vector<uint8_t>& stream, const std::vector<size_t>& indexes);
std::vector<uint8_t> InsertBytes(const std::vector<uint8_t>& stream, size_t byteOffset, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> CutFront(const std::vector<uint8_t>& stream, size_t bytes);
std::vector<uint8_t> CutTail(const std::vector<uint8_t>& stream, size_t bytes);
// Indexes of packets of the PID that carry payload and do not start a unit.
std::vector<size_t> MidUnitPayloadPackets(const std::vector<uint8_t>& stream, int pid);

}  // namespace streamtools
