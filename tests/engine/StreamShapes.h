// Real-world shapes of the PSI of a transport stream, made from an ffmpeg
// stream by rewriting the packets of its table PIDs (PAT, PMTs, SDT): sections
// packed back to back (several in one packet, spanning packets, pointer fields
// above zero), adaptation fields on table packets, damaged copies between good
// ones, tables whose CRC is wrong in every copy, packets flagged with transport
// errors, and PMT entries with descriptors ffmpeg does not write.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace streamshapes {

struct CShape {
    const char* name = "";
    bool backToBack = false;      // a PID's sections follow each other without stuffing
    int adaptationBytes = 0;      // adaptation field on every table packet, its length byte included
    int damagedCopyEvery = 0;     // after every Nth PAT, a copy with a damaged entry and a failing CRC
    bool damagedLength = false;   // ... whose section_length is also too short for a long-form section
    bool exactEnds = false;       // a section's last packet is filled by adaptation-field stuffing, not 0xFF
    bool strayAfterEnd = false;   // after each PAT, a packet without unit start holding a short PAT's bytes
    bool duplicates = false;      // every table packet is sent twice (same counter, same bytes)
    bool pmtCrcWrong = false;     // every PMT copy carries the same wrong CRC, as some multiplexers write it
    bool sdtCrcWrong = false;     // ... every SDT copy
    int pmtWrongBytes = 0;        // every PMT copy has 1 to N bytes after its header wrong, at random places, as
                                  // a reception with byte errors gives it (its CRC as sent)
    int errorIndicatorEvery = 0;  // every Nth packet of the other PIDs has transport_error_indicator set
    int shortLength = 5;          // the section_length of a damagedLength copy
};

// An elementary stream added to every PMT that lists `afterPid` (its PID must be unused).
struct CAddedStream {
    int afterPid = 0;
    int pid = 0;
    int streamType = 0;
    std::vector<uint8_t> descriptors;  // whole descriptors, tag and length included
};

// A descriptor appended to the ES loop entry of `pid` in the PMTs.
struct CAddedDescriptor {
    int pid = 0;
    std::vector<uint8_t> descriptor;
};

struct CPmtEdits {
    std::vector<CAddedStream> streams;
    std::vector<CAddedDescriptor> descriptors;
};

// The stream with its table PIDs rewritten; other packets keep their bytes and order.
std::vector<uint8_t> Reshape(const std::vector<uint8_t>& stream, const CShape& shape, const CPmtEdits& edits = {});

// Private descriptors of `bytes` in all (tag and length bytes included) on the
// entry of `pid`: a PMT as long as a broadcaster's that spans packets.
std::vector<CAddedDescriptor> PaddingDescriptors(int pid, size_t bytes);

// Descriptors for the edits.
std::vector<uint8_t> TeletextDescriptor(const std::string& language, int type, int magazine, int page);
std::vector<uint8_t> SubtitlingDescriptor(const std::string& language, int type, int compositionPage,
                                          int ancillaryPage);
// The supplementary audio descriptor (extension tag 0x06) with its own language.
std::vector<uint8_t> SupplementaryAudioDescriptor(const std::string& language, int editorialClassification);

uint32_t Crc32(const uint8_t* bytes, size_t count);

// ffmpeg arguments (inputs, maps, codecs, programmes; the output file follows) of
// a multiplex shaped like a terrestrial one: 8 programmes, two of them sharing a
// video PID and so their PCR PID, a dozen MP2 tracks, three E-AC-3, one MP3 and
// one AC-3 track, each with its own language.
std::string MultiplexArguments(double seconds);
// The PMT edits that go with it: a teletext and a DVB subtitle PID beside the
// first video, and on the second MP2 track a supplementary audio descriptor
// naming another language than its ISO 639 descriptor.
CPmtEdits MultiplexEdits();
constexpr int kTeletextPid = 0x1F0;
constexpr int kSubtitlePid = 0x1F1;
constexpr int kSupplementaryAudioPid = 0x103;

}  // namespace streamshapes
