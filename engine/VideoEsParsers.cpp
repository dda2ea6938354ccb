/*
 * Both PES parsers hop from start code to start code, stop at the first slice and turn what they
 * met into one CVideoEsInfo. Captions, AFD and the H.264 entropy coding mode outlive a packet:
 * they go into the caller's CEsCarryState first and reach the output from there, so the same state
 * must be passed for successive packets of one PID. Captions and AFD are written to the output
 * even when the result is -1, while the picture fields count only after a 1. MPEG-2 fields are
 * read straight from the payload; H.264 units pass through the scratch buffer to ParseH264Nal.
 */
#include "engine/VideoEsParsers.h"

#include <cstdint>
#include <cstring>

#include "engine/BitReader.h"
#include "engine/H264Parser.h"

namespace {

constexpr size_t kStartCodeBytes = 3;
constexpr uint8_t kFirstSliceCode = 0x01;
constexpr uint8_t kLastSliceCode = 0xAF;
constexpr uint8_t kUserDataCode = 0xB2;
constexpr uint8_t kSequenceHeaderCode = 0xB3;
constexpr uint8_t kExtensionCode = 0xB5;
constexpr int kSequenceExtensionId = 1;
constexpr size_t kMinSequenceHeaderBytes = 17;  // from its start code to the payload's end
constexpr size_t kExtensionBytes = 6;           // sequence_extension after its start code
constexpr unsigned kQuantiserMatrixBits = 64 * 8;
constexpr size_t kMaxNalCopyBytes = 2048;       // parameter sets and SEI fit; slices are not copied
constexpr int kNalFirstSlice = 1;
constexpr int kNalLastSlice = 5;
constexpr int kExtendedSar = 255;

// ISO/IEC 13818-2 Table 6-4, by frame_rate_code.
constexpr double kMpeg2FrameRates[16] = {0.0,  24000.0 / 1001, 24.0, 25.0, 30000.0 / 1001, 30.0, 50.0,
                                         60000.0 / 1001, 60.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
// Width to height times a hundred, cut to an integer: code 3, 16:9, gives 177. Entry 0 only fills
// a place, as ReadSequenceHeader refuses code 0 before the lookup.
constexpr int kMpeg2Aspects[5] = {0, 100, 133, 177, 221};

// Position of the next 0x000001 at or after `from`, or `length`. Skips three
// bytes whenever the third cannot end or begin a start code.
size_t FindStartCode(const uint8_t* p, size_t from, size_t length)
{
    size_t i = from;
    while (i + kStartCodeBytes <= length) {
        if (p[i + 2] > 1) {
            i += 3;
        } else if (p[i + 2] == 1) {
            if (p[i] == 0 && p[i + 1] == 0)
                return i;
            i += 3;
        } else {
            // A zero may still be the first or second zero of a start code, so only one place is
            // given up: in 00 00 00 01 the search moves from 0 to 1 and matches there.
            ++i;
        }
    }
    return length;
}

// bit_rate in units of 400 bit/s; 30 bits with the extension, beyond any real stream.
int ClampedBitRate(uint32_t units)
{
    // Thirty bits times 400 reaches about 4.3e11, so the product needs 64 bits. Clamping begins
    // above 5,368,709 units; the 18 bits of a plain header stay below that.
    const int64_t bitRate = static_cast<int64_t>(units) * 400;
    return bitRate > INT32_MAX ? INT32_MAX : static_cast<int>(bitRate);
}

// The film rates, codes 1 and 2, belong to neither family and fall to the default with the
// reserved codes.
int Mpeg2VideoStandard(int frameRateCode)
{
    switch (frameRateCode) {
    case 3: case 6: return kVideoStandard50Hz;
    case 4: case 5: case 7: case 8: return kVideoStandard60Hz;
    default: return kVideoStandardOther;
    }
}

// user_data after its start code. Returns true when it carried an AFD.
bool ReadMpeg2UserData(CEsCarryState& pid, const uint8_t* data, size_t length)
{
    if (length >= 4 && std::memcmp(data, "GA94", 4) == 0) {
        pid.captions = 1;
        return false;
    }
    // "DTG1", then '0' active_format_flag '000001', then '1111' active_format
    if (length >= 6 && std::memcmp(data, "DTG1", 4) == 0 && (data[4] & 0x40)) {
        pid.afd = data[5] & 0x0F;
        return true;
    }
    return false;
}

// The fields up to rateD take 48 bits, exactly kExtensionBytes. Another extension id or an overrun
// returns before anything is written, which leaves the MPEG-1 values of ReadSequenceHeader in
// place.
void ReadSequenceExtension(const uint8_t* data, size_t length, CVideoEsInfo& out, int frameRateCode,
                           uint32_t bitRateValue)
{
    CH264BitReader reader(data, length);
    if (reader.ReadBits(4) != kSequenceExtensionId)
        return;
    const uint32_t profileAndLevel = reader.ReadBits(8);
    const uint32_t progressive = reader.ReadBits(1);
    const uint32_t chromaFormat = reader.ReadBits(2);
    const uint32_t widthExtension = reader.ReadBits(2);
    const uint32_t heightExtension = reader.ReadBits(2);
    const uint32_t bitRateExtension = reader.ReadBits(12);
    reader.SkipBits(1 + 8 + 1);  // marker_bit, vbv_buffer_size_extension, low_delay
    const uint32_t rateN = reader.ReadBits(2);
    const uint32_t rateD = reader.ReadBits(5);
    if (reader.Overrun())
        return;
    out.profileIdc = static_cast<int>((profileAndLevel >> 4) & 0x07);
    out.levelIdc = static_cast<int>(profileAndLevel & 0x0F);
    out.progressive = static_cast<uint8_t>(progressive);
    out.chromaFormatIdc = static_cast<int>(chromaFormat);
    // The header gave the low 12 bits and the extension adds two above them: 3584 with an
    // extension of 1 becomes 4096 + 3584 = 7680. The OR relies on the header's size having been
    // stored first.
    out.width |= static_cast<int>(widthExtension << 12);
    out.height |= static_cast<int>(heightExtension << 12);
    out.bitRate = ClampedBitRate(bitRateExtension << 18 | bitRateValue);
    // The extension scales the coded rate: code 3 with rateN 1 and rateD 0 gives 25 * 2 / 1 = 50.
    // The four-bit code cannot leave the 16-entry table.
    out.frameRate = kMpeg2FrameRates[frameRateCode] * (rateN + 1) / (rateD + 1);
}

int ReadSequenceHeader(const uint8_t* p, size_t at, size_t length, CVideoEsInfo& out)
{
    const size_t fieldsAt = at + 4;
    CH264BitReader reader(p + fieldsAt, length - fieldsAt);
    out.width = static_cast<int>(reader.ReadBits(12));
    out.height = static_cast<int>(reader.ReadBits(12));
    const uint32_t aspect = reader.ReadBits(4);
    const uint32_t frameRateCode = reader.ReadBits(4);
    const uint32_t bitRateValue = reader.ReadBits(18);
    reader.SkipBits(1 + 10 + 1);  // marker_bit, vbv_buffer_size_value, constrained_parameters_flag
    if (reader.ReadFlag())
        reader.SkipBits(kQuantiserMatrixBits);
    if (reader.ReadFlag())
        reader.SkipBits(kQuantiserMatrixBits);
    // Width and height are already stored at this point, so after -1 they must not be taken as a
    // result.
    if (aspect == 0)
        return -1;
    out.aspectRatioIdc = 0;
    out.mpeg2Aspect = aspect < 5 ? kMpeg2Aspects[aspect] : 0;
    out.frameRate = kMpeg2FrameRates[frameRateCode];
    out.videoFormat = Mpeg2VideoStandard(static_cast<int>(frameRateCode));
    out.bitRate = ClampedBitRate(bitRateValue);
    // MPEG-1 has no extension: progressive 4:2:0
    out.chromaFormatIdc = 1;
    out.progressive = 1;
    out.profileIdc = 0;
    out.levelIdc = 0;
    // Only a quantiser matrix can run past the end here, since the caller's minimum length covers
    // the fixed fields. Those are kept and the search for an extension is dropped.
    if (reader.Overrun())
        return 1;
    const size_t headerEnd = length - reader.BytesLeft();  // the header ends on a byte boundary
    const size_t next = FindStartCode(p, headerEnd, length);
    // Only the very next start code counts as this header's extension. The length test comes
    // first, so p[next + 3] is not read when no start code was found.
    if (next + 4 + kExtensionBytes <= length && p[next + 3] == kExtensionCode)
        ReadSequenceExtension(p + next + 4, kExtensionBytes, out, static_cast<int>(frameRateCode), bitRateValue);
    return 1;
}

size_t CopyUnescaped(const uint8_t* source, size_t length, std::vector<uint8_t>& scratch)
{
    if (scratch.size() < kMaxNalCopyBytes)
        scratch.resize(kMaxNalCopyBytes);
    size_t copied = 0;
    int zeros = 0;
    for (size_t i = 0; i < length && copied < kMaxNalCopyBytes; ++i) {
        const uint8_t byte = source[i];
        // Dropping the 03 also restarts the zero count: 00 00 03 01 becomes 00 00 01. A unit
        // longer than the limit is cut, not refused.
        if (zeros >= 2 && byte == 0x03) {  // emulation_prevention_three_byte
            zeros = 0;
            continue;
        }
        scratch[copied++] = byte;
        zeros = byte == 0 ? zeros + 1 : 0;
    }
    return copied;
}

void FillH264Record(const CH264ParserState& state, const CEsCarryState& pid, CVideoEsInfo& out)
{
    out.width = state.width;
    out.height = state.height;
    out.aspectRatioIdc = state.aspectRatioIdc;
    // For other values of aspectRatioIdc, sarWidth and sarHeight in the output keep what the
    // caller had there.
    if (state.aspectRatioIdc == kExtendedSar) {
        out.sarWidth = state.sarWidth;
        out.sarHeight = state.sarHeight;
    }
    out.frameRate = state.frameRateKnown ? state.frameRate : 0.0;
    out.videoFormat = state.videoFormat;
    out.chromaFormatIdc = state.chromaFormatIdc;
    out.profileIdc = state.profileIdc;
    out.levelIdc = state.levelIdc;
    // Taken from the carried state because the picture parameter set may have come in an earlier
    // packet; -1, none yet, is reported as 0.
    out.entropyCodingMode = static_cast<uint8_t>(pid.entropyCodingMode > 0 ? 1 : 0);
    // Shifted by one so that 0 can mean no picStruct: a picStruct of 0 is stored as 1.
    out.pictureStructure = static_cast<uint8_t>(state.picStruct >= 0 ? state.picStruct + 1 : 0);
    out.progressive = static_cast<uint8_t>(state.frameMbsOnly);
}

}  // namespace

void CEsCarryState::EndPacketAfd(bool seen)
{
    if (seen) {
        afdAbsentCount = 0;
        return;
    }
    if (afd == kAfdNone)
        return;
    // The 24th packet in a row without an AFD drops the value; one that brings it restarts the
    // count.
    if (++afdAbsentCount >= kAfdAbsentLimit) {
        afd = kAfdNone;
        afdAbsentCount = 0;
    }
}

int ParseMpeg2VideoPes(CEsCarryState& pid, const uint8_t* payload, size_t length, CVideoEsInfo& out)
{
    bool afdSeen = false;
    // The payload length stands for "no sequence header found", and the test against it below
    // keeps the first header when several follow.
    size_t sequenceAt = length;
    // The headers and user data of a picture precede its first slice.
    for (size_t at = FindStartCode(payload, 0, length); at + 4 <= length;
         at = FindStartCode(payload, at + kStartCodeBytes, length)) {
        const uint8_t code = payload[at + 3];
        if (code >= kFirstSliceCode && code <= kLastSliceCode)
            break;
        if (code == kUserDataCode)
            afdSeen |= ReadMpeg2UserData(pid, payload + at + 4, length - at - 4);
        else if (code == kSequenceHeaderCode && sequenceAt == length)
            sequenceAt = at;
    }
    pid.EndPacketAfd(afdSeen);
    out.closedCaptions = pid.captions;
    out.afd = pid.afd;
    if (sequenceAt == length || length - sequenceAt < kMinSequenceHeaderBytes)
        return -1;
    return ReadSequenceHeader(payload, sequenceAt, length, out);
}

int ParseH264Pes(CEsCarryState& pid, const uint8_t* payload, size_t length, std::vector<uint8_t>& scratch,
                 CVideoEsInfo& out)
{
    // Fresh for each packet, so a sequence parameter set from an earlier payload does not count.
    CH264ParserState state;
    // Parameter sets and SEI precede the first slice of an access unit; the
    // slice data, the bulk of the packet, is never scanned.
    for (size_t at = FindStartCode(payload, 0, length); at + kStartCodeBytes < length;) {
        const size_t unit = at + kStartCodeBytes;
        const int nalType = payload[unit] & 0x1F;
        const int nalRefIdc = (payload[unit] >> 5) & 0x03;
        if (nalType >= kNalFirstSlice && nalType <= kNalLastSlice)
            break;
        // The search starts behind the NAL header byte. Without another start code it yields the
        // length, so the last unit runs to the payload's end and the loop stops.
        const size_t next = FindStartCode(payload, unit + 1, length);
        const size_t copied = CopyUnescaped(payload + unit + 1, next - unit - 1, scratch);
        bool parameterSetOrNewPicture = false;
        ParseH264Nal(state, nalType, nalRefIdc, scratch.data(), copied, parameterSetOrNewPicture);
        at = next;
    }
    if (state.captionsGA94)
        pid.captions = 1;
    if (state.afdPresent)
        pid.afd = state.afd;
    // Without this test, a packet lacking a picture parameter set would overwrite the mode learned
    // earlier.
    if (state.ppsSeen)
        pid.entropyCodingMode = state.entropyCodingMode;
    pid.EndPacketAfd(state.afdPresent != 0);
    out.closedCaptions = pid.captions;
    out.afd = pid.afd;
    if (!state.spsSeen || state.width <= 0 || state.height <= 0)
        return -1;
    FillH264Record(state, pid, out);
    return 1;
}
