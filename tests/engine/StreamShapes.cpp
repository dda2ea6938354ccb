/*
 * Rewrites the table packets of an MPEG transport stream into a chosen packet layout, and builds
 * the descriptors and multiplexer arguments for such streams. Reshape learns the PMT PIDs from the
 * PAT, passes each packet of a table PID through that PID's cutter, edits or damages the finished
 * sections and hands them to that PID's packer; other packets are copied through. Cutters and
 * packers keep state between packets, so one of each must serve its PID for the whole stream, in
 * order. Sections still queued in a packer come out in the final Flush.
 */
#include "tests/engine/StreamShapes.h"

#include <algorithm>
#include <map>
#include <random>
#include <set>

namespace streamshapes {

namespace {

constexpr size_t kPacket = 188;
constexpr size_t kPayload = 184;
constexpr int kPatPid = 0x00;
constexpr int kSdtPid = 0x11;
constexpr uint8_t kPmtTableId = 0x02;
constexpr size_t kCrcBytes = 4;

// The mask drops the three flag bits above the 13-bit PID, so bytes 0x41 0x00 give 0x100.
int PidOf(const uint8_t* packet) { return ((packet[1] & 0x1F) << 8) | packet[2]; }
// Counts the bytes after the three-byte section head, CRC included, so a whole section is this
// value plus 3.
int SectionLength(const uint8_t* section) { return ((section[1] & 0x0F) << 8) | section[2]; }

void SetSectionLength(std::vector<uint8_t>& section, size_t length)
{
    section[1] = static_cast<uint8_t>((section[1] & 0xF0) | ((length >> 8) & 0x0F));
    section[2] = static_cast<uint8_t>(length & 0xFF);
}

// The last four bytes must be room for the CRC, as they are overwritten. The length is set first
// because the CRC covers it: a 16-byte section gets length 13 and a CRC over its first 12 bytes.
void FinishCrc(std::vector<uint8_t>& section)
{
    SetSectionLength(section, section.size() - 3);
    const uint32_t crc = Crc32(section.data(), section.size() - kCrcBytes);
    for (int i = 0; i < 4; ++i)
        section[section.size() - 4 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
}

// Collects the sections of one PID, in the order they complete.
class CSectionCutter {
public:
    // The sections that completed in this packet's payload.
    std::vector<std::vector<uint8_t>> Take(const uint8_t* packet)
    {
        std::vector<std::vector<uint8_t>> done;
        // Bit 0 means a payload is present, bit 1 an adaptation field before it.
        const int control = (packet[3] >> 4) & 3;
        if ((control & 1) == 0)
            return done;
        size_t at = 4;
        // The adaptation length does not count its own byte, hence the extra 1.
        if (control & 2)
            at += 1 + packet[4];
        if (at >= kPacket)
            return done;
        const uint8_t* payload = packet + at;
        size_t size = kPacket - at;
        // On a unit start the first payload byte says how many bytes still belong to the previous
        // section. With pointer 10, bytes 1 to 10 finish the old section and a new one starts at
        // byte 11.
        if (packet[1] & 0x40) {
            const size_t pointer = payload[0];
            if (1 + pointer > size)
                return done;
            if (m_collecting)
                Add(payload + 1, pointer, done);
            // An old section still incomplete after its tail is dropped. Collecting is switched on
            // after the tail is added, because Add switches it off when it meets stuffing.
            m_unit.clear();
            m_collecting = true;
            payload += 1 + pointer;
            size -= 1 + pointer;
        } else if (!m_collecting) {
            // No section boundary is known yet, so these bytes cannot be split into sections.
            return done;
        }
        Add(payload, size, done);
        return done;
    }

private:
    // Cuts off as many whole sections as the bytes allow; an incomplete rest stays in m_unit for
    // the next packet. Three bytes are needed before the length can be read.
    void Add(const uint8_t* bytes, size_t count, std::vector<std::vector<uint8_t>>& done)
    {
        m_unit.insert(m_unit.end(), bytes, bytes + count);
        // Each pass takes one whole section or stops.
        while (m_unit.size() >= 3 && m_unit[0] != 0xFF) {
            const size_t total = static_cast<size_t>(SectionLength(m_unit.data())) + 3;
            if (m_unit.size() < total)
                return;
            done.emplace_back(m_unit.begin(), m_unit.begin() + static_cast<long>(total));
            m_unit.erase(m_unit.begin(), m_unit.begin() + static_cast<long>(total));
        }
        // 0xFF in place of a table id is stuffing up to the end of the packet, so nothing more is
        // read until the next unit start.
        if (!m_unit.empty() && m_unit[0] == 0xFF) {
            m_unit.clear();
            m_collecting = false;
        }
    }

    // Starts at a section boundary while m_collecting is true.
    std::vector<uint8_t> m_unit;
    bool m_collecting = false;
};

// Writes the sections of one PID into packets of the chosen shape.
class CSectionPacker {
public:
    CSectionPacker(int pid, const CShape& shape) : m_pid(pid), m_shape(shape) {}

    // Without backToBack the section gets packets of its own and the queue ends empty. With
    // capacity 184, a 400-byte section is split into 183 bytes after the pointer byte, then 184,
    // then 33 in a last packet. With backToBack, a rest shorter than one packet waits for the next
    // section or for Flush.
    void Add(const std::vector<uint8_t>& section, std::vector<uint8_t>& out)
    {
        if (!m_shape.backToBack) {
            m_queue = section;
            m_starts = {0};
            while (!m_queue.empty())
                EmitPacket(out, true);
            return;
        }
        m_starts.push_back(m_queue.size());
        m_queue.insert(m_queue.end(), section.begin(), section.end());
        while (m_queue.size() >= Capacity())
            EmitPacket(out, false);
    }

    // Needed after the last Add in back-to-back mode, where the queue may hold up to Capacity() -
    // 1 bytes.
    void Flush(std::vector<uint8_t>& out)
    {
        while (!m_queue.empty())
            EmitPacket(out, true);
    }

    // A packet that starts no section but carries bytes that read as the start of a
    // short PAT, as a unit of its own would misread them.
    void AddStray(std::vector<uint8_t>& out)
    {
        // The length field of 5 makes the first eight bytes look like a complete section; stuffing
        // fills the rest.
        std::vector<uint8_t> payload = {0x00, 0xB0, 0x05, 0x43, 0x21, 0xC3, 0x00, 0x00};
        payload.resize(Capacity(), 0xFF);
        AppendPacket(payload, false, out);
    }

private:
    // Must be at least 2, since a packet that starts a section needs the pointer byte and one
    // section byte for the queue to shrink.
    size_t Capacity() const { return kPayload - static_cast<size_t>(m_shape.adaptationBytes); }

    // One packet from the front of the queue; `pad` fills a short last packet with stuffing bytes.
    void EmitPacket(std::vector<uint8_t>& out, bool pad)
    {
        const size_t capacity = Capacity();
        // The pointer can announce a start only if at least one byte of that section fits too.
        // With capacity 184, a start at offset 182 fits its first byte; a start at 183 waits for
        // the next packet.
        const bool unitStart = !m_starts.empty() && m_starts.front() + 1 < capacity;
        std::vector<uint8_t> payload;
        if (unitStart)
            payload.push_back(static_cast<uint8_t>(m_starts.front()));
        // With a start at offset 183 and capacity 184, the limit below takes 183 bytes, and the
        // next packet then opens with pointer 0.
        size_t take = std::min(m_queue.size(), capacity - payload.size());
        // A section may not begin in a packet without a unit start: stop short of it.
        if (!unitStart && !m_starts.empty() && m_starts.front() < take)
            take = m_starts.front();
        payload.insert(payload.end(), m_queue.begin(), m_queue.begin() + static_cast<long>(take));
        m_queue.erase(m_queue.begin(), m_queue.begin() + static_cast<long>(take));
        // Starts inside the bytes just sent are done with; later ones move forward with the queue.
        // Only the first start in a packet gets a pointer, as readers find the others by section
        // length.
        std::vector<size_t> starts;
        for (size_t start : m_starts)
            if (start >= take)
                starts.push_back(start - take);
        m_starts = starts;
        // With exactEnds the payload stays short, and AppendPacket fills the gap with an
        // adaptation field instead.
        if (pad && m_queue.empty() && !m_shape.exactEnds)
            payload.resize(capacity, 0xFF);
        AppendPacket(payload, unitStart, out);
    }

    // Makes up any shortfall in the payload with adaptation bytes, so the packet has its full
    // size. For 33 payload bytes, adaptation is 151: a length byte of 150, a flags byte and 149
    // filler bytes.
    void AppendPacket(const std::vector<uint8_t>& payload, bool unitStart, std::vector<uint8_t>& out)
    {
        const size_t adaptation = kPayload - payload.size();  // length byte included
        uint8_t packet[kPacket];
        packet[0] = 0x47;
        packet[1] = static_cast<uint8_t>((unitStart ? 0x40 : 0) | (m_pid >> 8));
        packet[2] = static_cast<uint8_t>(m_pid & 0xFF);
        packet[3] = static_cast<uint8_t>((adaptation > 0 ? 0x30 : 0x10) | m_counter);
        m_counter = (m_counter + 1) & 0x0F;
        size_t at = 4;
        if (adaptation > 0) {
            packet[at++] = static_cast<uint8_t>(adaptation - 1);
            // A one-byte field is just its length byte, 0, with no room for flags.
            if (adaptation > 1) {
                packet[at++] = 0x00;  // no flags
                std::fill(packet + at, packet + 4 + adaptation, 0xFF);
                at = 4 + adaptation;
            }
        }
        std::copy(payload.begin(), payload.end(), packet + at);
        out.insert(out.end(), packet, packet + kPacket);
        // The repeat carries the same continuity counter, which marks it as a duplicate rather
        // than a new packet.
        if (m_shape.duplicates)
            out.insert(out.end(), packet, packet + kPacket);
    }

    int m_pid;
    CShape m_shape;
    // Four bits wide, so it wraps from 15 to 0; stray packets advance it too.
    int m_counter = 0;
    std::vector<uint8_t> m_queue;
    std::vector<size_t> m_starts;  // offsets of section starts in the queue
};

// Stops after the first packet whose finished sections name a program; the result is empty if none
// does.
std::set<int> PmtPids(const std::vector<uint8_t>& stream)
{
    std::set<int> pids;
    CSectionCutter cutter;
    for (size_t at = 0; at + kPacket <= stream.size() && pids.empty(); at += kPacket) {
        if (PidOf(&stream[at]) != kPatPid)
            continue;
        for (const auto& section : cutter.Take(&stream[at])) {
            // Entries of four bytes lie between the 8-byte header and the CRC, so a PAT with one
            // program is 16 bytes long.
            for (size_t entry = 8; entry + 4 + kCrcBytes <= section.size(); entry += 4) {
                // Program number 0 points to the network information table, not to a PMT.
                const int program = section[entry] << 8 | section[entry + 1];
                if (program != 0)
                    pids.insert(((section[entry + 2] & 0x1F) << 8) | section[entry + 3]);
            }
        }
    }
    return pids;
}

// Copies the header and program descriptors, then rebuilds the stream entries one by one.
// Additions are matched against the PIDs of the original section, so an added stream cannot itself
// attract further additions. Sections of other tables, or too short to be a PMT, come back
// unchanged.
std::vector<uint8_t> EditPmt(const std::vector<uint8_t>& section, const CPmtEdits& edits)
{
    if (section.size() < 12 + kCrcBytes || section[0] != kPmtTableId)
        return section;
    const size_t infoLength = ((section[10] & 0x0F) << 8) | section[11];
    std::vector<uint8_t> edited(section.begin(), section.begin() + 12 + static_cast<long>(infoLength));
    const size_t end = section.size() - kCrcBytes;
    for (size_t at = 12 + infoLength; at + 5 <= end;) {
        const int pid = ((section[at + 1] & 0x1F) << 8) | section[at + 2];
        const size_t esInfo = ((section[at + 3] & 0x0F) << 8) | section[at + 4];
        std::vector<uint8_t> entry(section.begin() + static_cast<long>(at),
                                   section.begin() + static_cast<long>(std::min(end, at + 5 + esInfo)));
        for (const CAddedDescriptor& added : edits.descriptors)
            if (added.pid == pid)
                entry.insert(entry.end(), added.descriptor.begin(), added.descriptor.end());
        // Recounted because descriptors may have been appended: 6 old bytes plus a 7-byte
        // descriptor give 13.
        const size_t newInfo = entry.size() - 5;
        entry[3] = static_cast<uint8_t>(0xF0 | (newInfo >> 8));
        entry[4] = static_cast<uint8_t>(newInfo & 0xFF);
        edited.insert(edited.end(), entry.begin(), entry.end());
        // Added streams follow their anchor entry in the order of edits.streams.
        for (const CAddedStream& stream : edits.streams) {
            if (stream.afterPid != pid)
                continue;
            const size_t length = stream.descriptors.size();
            const uint8_t head[5] = {static_cast<uint8_t>(stream.streamType), static_cast<uint8_t>(0xE0 | stream.pid >> 8),
                                     static_cast<uint8_t>(stream.pid & 0xFF), static_cast<uint8_t>(0xF0 | length >> 8),
                                     static_cast<uint8_t>(length & 0xFF)};
            edited.insert(edited.end(), head, head + 5);
            edited.insert(edited.end(), stream.descriptors.begin(), stream.descriptors.end());
        }
        at += 5 + esInfo;
    }
    // Makes room for the CRC that FinishCrc writes; the old one was not copied.
    edited.resize(edited.size() + kCrcBytes);
    FinishCrc(edited);
    return edited;
}

// A PAT copy whose last entry names another PMT PID, its CRC left as it was.
std::vector<uint8_t> DamagedCopy(const std::vector<uint8_t>& pat, bool shortLength, int length)
{
    std::vector<uint8_t> copy = pat;
    // This is the low byte of the last entry's PID: 0x01 becomes 0x5B.
    if (copy.size() >= 12 + kCrcBytes)
        copy[copy.size() - kCrcBytes - 1] ^= 0x5A;
    // Only the length field shrinks; the vector keeps its size, so the packer still writes all its
    // bytes.
    if (shortLength)
        SetSectionLength(copy, static_cast<size_t>(length));  // too short for a long-form header and CRC
    return copy;
}

// The same section with a CRC that does not match it (the same wrong value every time).
std::vector<uint8_t> WrongCrc(std::vector<uint8_t> section)
{
    if (section.size() >= kCrcBytes)
        section[section.size() - 1] ^= 0xA5;
    return section;
}

// A copy as received with byte errors: 1 to `most` bytes after the long-form header changed.
std::vector<uint8_t> WithWrongBytes(std::vector<uint8_t> section, int most, std::mt19937& random)
{
    // Sections with nothing after the header are returned as they are. The CRC bytes are among
    // those that may change.
    constexpr size_t kHeader = 8;
    if (section.size() <= kHeader)
        return section;
    // `most` must be positive, being the divisor. The XOR value is 1 to 255, so each draw alters
    // its byte, though one byte may be drawn more than once.
    for (int wrong = 1 + static_cast<int>(random() % static_cast<unsigned>(most)); wrong > 0; --wrong)
        section[kHeader + random() % (section.size() - kHeader)] ^= static_cast<uint8_t>(1 + random() % 255);
    return section;
}

}  // namespace

// Works from the top bit down with no final inversion, so a section followed by its own CRC gives
// 0. An empty input gives 0xFFFFFFFF.
uint32_t Crc32(const uint8_t* bytes, size_t count)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < count; ++i) {
        crc ^= static_cast<uint32_t>(bytes[i]) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

// The stream must start on a packet boundary; an incomplete packet at its end is left out.
// Rewritten sections appear where their last byte was read, or later if the packer holds them
// back.
std::vector<uint8_t> Reshape(const std::vector<uint8_t>& stream, const CShape& shape, const CPmtEdits& edits)
{
    std::set<int> tablePids = PmtPids(stream);
    // Copied before the PAT and SDT PIDs join tablePids, so that PMT edits and damage do not touch
    // those tables.
    std::set<int> pmtPids = tablePids;
    tablePids.insert(kPatPid);
    tablePids.insert(kSdtPid);
    std::map<int, CSectionCutter> cutters;
    std::map<int, CSectionPacker> packers;
    for (int pid : tablePids)
        packers.emplace(pid, CSectionPacker(pid, shape));
    std::vector<uint8_t> out;
    out.reserve(stream.size() + stream.size() / 8);
    int pats = 0;
    int others = 0;
    // The fixed seed gives the same wrong bytes on each run for the same input.
    std::mt19937 random(1234);
    for (size_t at = 0; at + kPacket <= stream.size(); at += kPacket) {
        const uint8_t* packet = &stream[at];
        const int pid = PidOf(packet);
        // The error count runs over all copied PIDs together: with errorIndicatorEvery 3, the
        // third, sixth and ninth copied packets are marked.
        if (!tablePids.count(pid)) {
            out.insert(out.end(), packet, packet + kPacket);
            if (shape.errorIndicatorEvery > 0 && ++others % shape.errorIndicatorEvery == 0)
                out[out.size() - kPacket + 1] |= 0x80;
            continue;
        }
        for (std::vector<uint8_t> section : cutters[pid].Take(packet)) {
            if (pmtPids.count(pid))
                section = EditPmt(section, edits);
            // Damage must come after EditPmt, which computes a fresh CRC and would undo it.
            if ((pmtPids.count(pid) && shape.pmtCrcWrong) || (pid == kSdtPid && shape.sdtCrcWrong))
                section = WrongCrc(section);
            if (pmtPids.count(pid) && shape.pmtWrongBytes > 0)
                section = WithWrongBytes(section, shape.pmtWrongBytes, random);
            packers.at(pid).Add(section, out);
            if (pid == kPatPid && shape.damagedCopyEvery > 0 && ++pats % shape.damagedCopyEvery == 0)
                packers.at(pid).Add(DamagedCopy(section, shape.damagedLength, shape.shortLength), out);
            // In back-to-back mode the queue may hold half a section, and a stray packet would
            // land in the middle of it.
            if (pid == kPatPid && shape.strayAfterEnd && !shape.backToBack)
                packers.at(pid).AddStray(out);
        }
    }
    for (auto& [pid, packer] : packers)
        packer.Flush(out);
    return out;
}

// `bytes` includes the two-byte descriptor heads. 300 bytes become one descriptor of 257 and one
// of 43; a single byte left over is not used, so 258 gives 257.
std::vector<CAddedDescriptor> PaddingDescriptors(int pid, size_t bytes)
{
    constexpr size_t kMostData = 255;
    std::vector<CAddedDescriptor> added;
    // The tag differs for the first 16 descriptors and also shifts the data pattern, so their
    // contents differ too.
    for (uint8_t tag = 0xF0; bytes >= 2; ++tag) {
        const size_t data = std::min(bytes - 2, kMostData);
        std::vector<uint8_t> descriptor = {tag, static_cast<uint8_t>(data)};
        for (size_t i = 0; i < data; ++i)
            descriptor.push_back(static_cast<uint8_t>(i * 13 + tag));
        added.push_back({pid, descriptor});
        bytes -= data + 2;
    }
    return added;
}

// The language needs three characters. Magazine 8 is coded as 0 by the mask, so type 2 with
// magazine 8 gives the byte 0x10.
std::vector<uint8_t> TeletextDescriptor(const std::string& language, int type, int magazine, int page)
{
    return {0x56, 5, static_cast<uint8_t>(language[0]), static_cast<uint8_t>(language[1]),
            static_cast<uint8_t>(language[2]), static_cast<uint8_t>(type << 3 | (magazine & 7)),
            static_cast<uint8_t>(page)};
}

// The length of 8 covers three language bytes, the type and two 16-bit page numbers, high byte
// first.
std::vector<uint8_t> SubtitlingDescriptor(const std::string& language, int type, int compositionPage,
                                          int ancillaryPage)
{
    return {0x59,
            8,
            static_cast<uint8_t>(language[0]),
            static_cast<uint8_t>(language[1]),
            static_cast<uint8_t>(language[2]),
            static_cast<uint8_t>(type),
            static_cast<uint8_t>(compositionPage >> 8),
            static_cast<uint8_t>(compositionPage & 0xFF),
            static_cast<uint8_t>(ancillaryPage >> 8),
            static_cast<uint8_t>(ancillaryPage & 0xFF)};
}

// Classification 1 gives the flags byte 0x87. The length of 5 includes the extension tag 0x06 and
// the flags.
std::vector<uint8_t> SupplementaryAudioDescriptor(const std::string& language, int editorialClassification)
{
    // mix_type 1, editorial classification, reserved, language code present
    const uint8_t flags = static_cast<uint8_t>(0x80 | (editorialClassification & 0x1F) << 2 | 0x02 | 0x01);
    return {0x7F, 5, 0x06, flags, static_cast<uint8_t>(language[0]), static_cast<uint8_t>(language[1]),
            static_cast<uint8_t>(language[2])};
}

// The order of the add calls fixes the stream numbers that the -program options refer to, so a
// codec added in between shifts all later `st` values.
std::string MultiplexArguments(double seconds)
{
    std::string arguments =
        "-f lavfi -i testsrc=size=160x120:rate=25 -f lavfi -i testsrc2=size=160x120:rate=25 "
        "-f lavfi -i sine=frequency=500:sample_rate=48000 -f lavfi -i sine=frequency=700:sample_rate=48000 -t " +
        std::to_string(seconds) + " -map 0 -map 1 -c:v mpeg2video -b:v 300k";
    int index = 0;
    // Callers build the bitrate option from `index` before this call increments it, so codec,
    // bitrate and language name the same audio stream.
    const auto add = [&](int input, const std::string& codec, const std::string& language) {
        const std::string n = std::to_string(index++);
        arguments += " -map " + std::to_string(input) + " -c:a:" + n + " " + codec + " -metadata:s:a:" + n +
                     " language=" + language;
    };
    // Languages run from mpa to mpl, giving each MP2 stream its own code.
    for (char c = 'a'; c < 'a' + 12; ++c)
        add(2, "mp2 -b:a:" + std::to_string(index) + " 128k", std::string("mp") + c);
    for (char c = 'a'; c < 'a' + 3; ++c)
        add(3, "eac3 -b:a:" + std::to_string(index) + " 96k", std::string("ea") + c);
    add(3, "libmp3lame -b:a:" + std::to_string(index) + " 64k", "mpt");
    add(3, "ac3 -b:a:" + std::to_string(index) + " 96k", "deu");
    // Stream numbers: 0 and 1 video, 2..13 MP2, 14..16 E-AC-3, 17 MP3, 18 AC-3.
    arguments +=
        " -program program_num=1:title=One:st=0:st=2:st=3 -program program_num=2:title=Two:st=0:st=4"
        " -program program_num=3:title=Three:st=1:st=14:st=15:st=16 -program program_num=4:title=Four:st=5:st=6"
        " -program program_num=5:title=Five:st=7:st=8 -program program_num=6:title=Six:st=9:st=10"
        " -program program_num=7:title=Seven:st=11:st=12:st=13 -program program_num=8:title=Eight:st=17:st=18"
        " -mpegts_transport_stream_id 0x4321 -muxrate 4000k -f mpegts";
    return arguments;
}

// Each PMT that lists PID 0x100 gets both added streams, teletext first.
CPmtEdits MultiplexEdits()
{
    CPmtEdits edits;
    constexpr int kFirstVideoPid = 0x100;
    constexpr int kTeletextStreamType = 0x06;
    // Both added streams use stream type 0x06, so it is the descriptor that tells teletext from
    // subtitles.
    edits.streams.push_back({kFirstVideoPid, kTeletextPid, kTeletextStreamType, TeletextDescriptor("fin", 2, 8, 0x88)});
    edits.streams.push_back(
        {kFirstVideoPid, kSubtitlePid, kTeletextStreamType, SubtitlingDescriptor("swe", 0x10, 1, 1)});
    edits.descriptors.push_back({kSupplementaryAudioPid, SupplementaryAudioDescriptor("fra", 1)});
    return edits;
}

}  // namespace streamshapes
