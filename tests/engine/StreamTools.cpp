/*
 * Makes transport streams with ffmpeg and returns damaged copies of them for the tests. A test
 * builds a stream, picks packet indexes from it, for example the mid-unit payload packets of one
 * PID, and passes both to a fault function, which returns a new vector and leaves its input alone.
 * The packet helpers step through the bytes in strides of 188 from offset 0 without looking at the
 * sync byte, so they need a stream that is still aligned.
 */
#include "tests/engine/StreamTools.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "tests/MaterialCache.h"
#include "tests/TestFiles.h"

namespace streamtools {

CTempFolder::CTempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "marlevo-engine-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer. An empty m_path
    // means that no folder was made, and the destructor then removes nothing.
    if (mkdtemp(pattern.data()) != nullptr)
        m_path = pattern;
}

CTempFolder::~CTempFolder()
{
    // With an error_code, remove_all reports a file system error instead of throwing it; an
    // exception leaving a destructor would end the program.
    std::error_code ignored;
    if (!m_path.empty())
        std::filesystem::remove_all(m_path, ignored);
}

std::vector<uint8_t> ReadFile(const std::string& path)
{
    return marlevo::testfiles::ReadBytes(path);
}

std::vector<uint8_t> MakeStream(const CTempFolder& folder, const std::string& name, const std::string& arguments)
{
    // Made once per build folder; the test still finds its copy in its own folder.
    const std::filesystem::path kept = marlevo::testmaterial::Made(
        "ffmpeg -hide_banner -loglevel error -nostdin -y " + arguments + " {out}",
        std::filesystem::path(name).extension().string());
    if (kept.empty())
        return {};
    const std::string output = folder.Path() + "/" + name;
    std::error_code error;
    std::filesystem::copy_file(kept, output, std::filesystem::copy_options::overwrite_existing, error);
    return ReadFile(kept.string());
}

// The PID has 13 bits; the mask drops the three flag bits above it. Bytes 0x41 0x23 give 0x123.
// The result stays below 8192, the size of the counter vectors.
int PidOf(const uint8_t* packet)
{
    return ((packet[1] & 0x1F) << 8) | packet[2];
}

bool HasPayload(const uint8_t* packet)
{
    return (packet[3] & 0x10) != 0;
}

bool UnitStart(const uint8_t* packet)
{
    return (packet[1] & 0x40) != 0;
}

// The pointers refer to the bytes of `stream` and last only as long as its buffer does. A tail
// shorter than 188 bytes gets no entry.
std::vector<const uint8_t*> Packets(const std::vector<uint8_t>& stream)
{
    std::vector<const uint8_t*> packets;
    for (size_t at = 0; at + kPacket <= stream.size(); at += kPacket)
        packets.push_back(stream.data() + at);
    return packets;
}

std::vector<int> PacketsPerPid(const std::vector<uint8_t>& stream)
{
    std::vector<int> counts(8192);
    for (const uint8_t* packet : Packets(stream))
        ++counts[PidOf(packet)];
    return counts;
}

std::vector<int> UnitStartsPerPid(const std::vector<uint8_t>& stream)
{
    std::vector<int> counts(8192);
    for (const uint8_t* packet : Packets(stream)) {
        if (UnitStart(packet) && HasPayload(packet))
            ++counts[PidOf(packet)];
    }
    return counts;
}

// The base counts 90 kHz ticks in 33 bits, the extension the remaining 0 to 299 in 9 bits, with
// six reserved one bits between them. A pcr of 27000299 gives base 90000 and extension 299,
// written as 00 00 AF C8 7F 2B.
void WritePcrField(uint8_t* field, uint64_t pcr)
{
    const uint64_t base = pcr / 300;
    const uint64_t extension = pcr % 300;
    field[0] = static_cast<uint8_t>(base >> 25);
    field[1] = static_cast<uint8_t>(base >> 17);
    field[2] = static_cast<uint8_t>(base >> 9);
    field[3] = static_cast<uint8_t>(base >> 1);
    field[4] = static_cast<uint8_t>(((base & 1) << 7) | 0x7E | (extension >> 8));
    field[5] = static_cast<uint8_t>(extension & 0xFF);
}

int FirstPcrPid(const std::vector<uint8_t>& stream)
{
    for (const uint8_t* packet : Packets(stream)) {
        // The length is tested before the flags byte is believed: 7 is that byte plus the six of
        // the PCR.
        if ((packet[3] & 0x20) && packet[4] >= 7 && (packet[5] & 0x10))
            return PidOf(packet);
    }
    return -1;
}

std::vector<uint8_t> DropPackets(const std::vector<uint8_t>& stream, const std::vector<size_t>& indexes)
{
    const std::set<size_t> drop(indexes.begin(), indexes.end());
    std::vector<uint8_t> out;
    const auto packets = Packets(stream);
    for (size_t i = 0; i < packets.size(); ++i) {
        if (!drop.count(i))
            out.insert(out.end(), packets[i], packets[i] + kPacket);
    }
    return out;
}

std::vector<uint8_t> DuplicatePackets(const std::vector<uint8_t>& stream, const std::vector<size_t>& indexes,
                                      int copies)
{
    const std::set<size_t> repeat(indexes.begin(), indexes.end());
    std::vector<uint8_t> out;
    const auto packets = Packets(stream);
    for (size_t i = 0; i < packets.size(); ++i) {
        // `copies` counts the extra ones: 2 puts three equal packets in a row.
        const int times = repeat.count(i) ? 1 + copies : 1;
        for (int t = 0; t < times; ++t)
            out.insert(out.end(), packets[i], packets[i] + kPacket);
    }
    return out;
}

std::vector<uint8_t> SwapWithNext(const std::vector<uint8_t>& stream, const std::vector<size_t>& indexes)
{
    std::vector<uint8_t> out = stream;
    for (size_t i : indexes) {
        // The last packet has no successor and is skipped. Swaps act on the result so far, so
        // indexes 3 and 4 carry packet 3 to position 5.
        if ((i + 2) * kPacket > out.size())
            continue;
        std::swap_ranges(out.begin() + i * kPacket, out.begin() + (i + 1) * kPacket, out.begin() + (i + 1) * kPacket);
    }
    return out;
}

std::vector<uint8_t> InsertBytes(const std::vector<uint8_t>& stream, size_t byteOffset, const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> out = stream;
    out.insert(out.begin() + static_cast<long>(std::min(byteOffset, out.size())), bytes.begin(), bytes.end());
    return out;
}

std::vector<uint8_t> CutFront(const std::vector<uint8_t>& stream, size_t bytes)
{
    return std::vector<uint8_t>(stream.begin() + static_cast<long>(std::min(bytes, stream.size())), stream.end());
}

std::vector<uint8_t> CutTail(const std::vector<uint8_t>& stream, size_t bytes)
{
    return std::vector<uint8_t>(stream.begin(), stream.end() - static_cast<long>(std::min(bytes, stream.size())));
}

std::vector<size_t> MidUnitPayloadPackets(const std::vector<uint8_t>& stream, int pid)
{
    std::vector<size_t> out;
    const auto packets = Packets(stream);
    for (size_t i = 0; i < packets.size(); ++i) {
        if (PidOf(packets[i]) == pid && HasPayload(packets[i]) && !UnitStart(packets[i]))
            out.push_back(i);
    }
    return out;
}

}  // namespace streamtools
