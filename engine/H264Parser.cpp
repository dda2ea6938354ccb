/*
 * Reads H.264 NAL units, one per call, into a parser state that lives on between calls. Order
 * matters: the sequence parameter set supplies the bit widths and flags with which later slice
 * headers and picture timing messages are read, and slices are ignored until one was seen. Slice
 * headers are compared with the previous slice's values to find where a new picture begins. The
 * payload starts after the NAL header byte, since an SPS is read from profile_idc on. Fields have
 * no markers, so unwanted ones must still be consumed in their exact order.
 */
#include "engine/H264Parser.h"

#include <algorithm>
#include <cstring>

#include "engine/BitReader.h"

namespace {

constexpr int kNalSlice = 1;
constexpr int kNalIdrSlice = 5;
constexpr int kNalSei = 6;
constexpr int kNalSps = 7;
constexpr int kNalPps = 8;
constexpr int kNalAccessUnitDelimiter = 9;

constexpr int kSeiPicTiming = 1;
constexpr int kSeiUserDataRegistered = 4;
// One byte of country code, two of provider code and four of identifier make 7; the "DTG1" flag
// byte and the AFD byte bring it to 9.
constexpr size_t kUserIdentifierEnd = 7;       // registered user data through its identifier
constexpr size_t kActiveFormatEnd = 9;         // through the AFD byte after "DTG1" and its flag
constexpr int kHighProfilesFrom = 100;
constexpr int kCavlc444IntraProfile = 44;  // carries the chroma fields like the High profiles
constexpr unsigned kExtendedSar = 255;
constexpr unsigned kMaxCpbCount = 32;           // cpb_cnt_minus1 is at most 31
constexpr unsigned kMaxPocCycle = 256;          // num_ref_frames_in_pic_order_cnt_cycle limit
constexpr unsigned kMaxSeiMessages = 64;        // bound on messages in one SEI unit
constexpr size_t kMaxSeiSizeBytes = 1u << 20;   // bound on the 0xFF run of a size field
// With the cap, the largest coded height is 65537 * 32 = 2097184, well inside an int.
constexpr uint32_t kMaxMacroblocks = 1u << 16;  // per dimension; keeps the sizes in range

// The list has no length field, so it must be decoded to find its end. Once a delta brings
// nextScale to 0, no more deltas are coded and the last scale holds for the rest: a first delta of
// -8 gives (8 - 8 + 256) % 256 = 0, and nothing further is read.
void SkipScalingList(CH264BitReader& reader, int size)
{
    int lastScale = 8;
    int nextScale = 8;
    for (int j = 0; j < size; ++j) {
        if (nextScale != 0) {
            const int delta = reader.ReadSe();
            nextScale = (lastScale + delta + 256) % 256;
        }
        lastScale = (nextScale == 0) ? lastScale : nextScale;
        if (reader.Overrun())
            return;
    }
}

// Reads hrd_parameters(); returns the two delay lengths of the last call.
void ReadHrdParameters(CH264BitReader& reader, CH264ParserState& state)
{
    const uint32_t cpbCount = reader.ReadUe() + 1;
    reader.SkipBits(4 + 4);  // bit_rate_scale, cpb_size_scale
    // Bounds the work on damaged data, where the coded count can be huge.
    for (uint32_t i = 0; i < cpbCount && i < kMaxCpbCount && !reader.Overrun(); ++i) {
        reader.ReadUe();  // bit_rate_value_minus1
        reader.ReadUe();  // cpb_size_value_minus1
        reader.SkipBits(1);  // cbr_flag
    }
    reader.SkipBits(5);  // initial_cpb_removal_delay_length_minus1
    // Kept because ParseSei must skip both delays to reach pic_struct. The 5-bit values hold
    // length minus 1, so 23 means 24 bits. If NAL and VCL parameters are both present, the second
    // call's lengths remain.
    state.cpbRemovalDelayLength = static_cast<int>(reader.ReadBits(5)) + 1;
    state.dpbOutputDelayLength = static_cast<int>(reader.ReadBits(5)) + 1;
    reader.SkipBits(5);  // time_offset_length
}

void ReadVui(CH264BitReader& reader, CH264ParserState& state)
{
    if (reader.ReadFlag()) {  // aspect_ratio_info_present_flag
        state.aspectRatioIdc = static_cast<int>(reader.ReadBits(8));
        if (static_cast<unsigned>(state.aspectRatioIdc) == kExtendedSar) {
            state.sarWidth = static_cast<int>(reader.ReadBits(16));
            state.sarHeight = static_cast<int>(reader.ReadBits(16));
        }
    }
    if (reader.ReadFlag())  // overscan_info_present_flag
        reader.SkipBits(1);
    if (reader.ReadFlag()) {  // video_signal_type_present_flag
        state.videoFormat = static_cast<int>(reader.ReadBits(3));
        reader.SkipBits(1);  // video_full_range_flag
        if (reader.ReadFlag())
            reader.SkipBits(24);  // colour primaries, transfer, matrix
    }
    if (reader.ReadFlag()) {  // chroma_loc_info_present_flag
        reader.ReadUe();
        reader.ReadUe();
    }
    if (reader.ReadFlag()) {  // timing_info_present_flag
        const uint32_t unitsInTick = reader.ReadBits(32);
        const uint32_t timeScale = reader.ReadBits(32);
        reader.SkipBits(1);  // fixed_frame_rate_flag
        // A tick is one field's time, hence the half: 50 / 1 gives 25 frames per second, 60000 /
        // 1001 gives 29.97. A zero unit would divide by zero, so the rate is then left alone.
        if (unitsInTick != 0 && !reader.Overrun()) {
            state.frameRate = static_cast<double>(timeScale) / unitsInTick * 0.5;
            state.frameRateKnown = 1;
        }
    }
    const bool nalHrd = reader.ReadFlag();
    if (nalHrd)
        ReadHrdParameters(reader, state);
    const bool vclHrd = reader.ReadFlag();
    if (vclHrd)
        ReadHrdParameters(reader, state);
    // low_delay_hrd_flag is coded only when at least one of the two HRD blocks is there; skipping
    // it otherwise would shift pic_struct_present_flag.
    if (nalHrd || vclHrd) {
        state.hrdPresent = 1;
        reader.SkipBits(1);  // low_delay_hrd_flag
    }
    state.picStructPresent = reader.ReadFlag() ? 1 : 0;
}

// Cropping offsets count in chroma sample units (luma samples without chroma),
// vertically doubled for field-coded frames.
void ApplyFrameCropping(CH264BitReader& reader, CH264ParserState& state)
{
    // A missing chroma_format_idc means 4:2:0.
    const int chroma = state.chromaFormatIdc < 0 ? 1 : state.chromaFormatIdc;
    const bool monochromeLike = chroma == 0 || state.separateColourPlanes != 0;
    const int unitX = monochromeLike || chroma == 3 ? 1 : 2;
    // A progressive 4:2:0 stream of 1088 coded lines has a unit of 2 * 1, so a bottom offset of 4
    // gives 1080. If field coding is allowed the unit is 2 * 2, and an offset of 2 gives the same
    // 1080. With 4:2:2 only the horizontal unit is doubled.
    const int unitY = (monochromeLike || chroma != 1 ? 1 : 2) * (2 - state.frameMbsOnly);
    uint32_t offsets[4];  // left, right, top, bottom
    // Each offset is capped at 1048576, so the sum of two cannot wrap in 32 bits.
    for (uint32_t& offset : offsets)
        offset = std::min<uint32_t>(reader.ReadUe(), kMaxMacroblocks * 16);
    const int64_t width = state.codedWidth - static_cast<int64_t>(unitX) * (offsets[0] + offsets[1]);
    const int64_t height = state.codedHeight - static_cast<int64_t>(unitY) * (offsets[2] + offsets[3]);
    // Cropping that leaves nothing, or that ran past the data, is ignored; the coded size set by
    // ParseSps then stands.
    if (width > 0 && height > 0 && !reader.Overrun()) {
        state.width = static_cast<int>(width);
        state.height = static_cast<int>(height);
    }
}

void ParseSps(CH264BitReader& reader, CH264ParserState& state)
{
    state.spsSeen = 1;
    state.profileIdc = static_cast<int>(reader.ReadBits(8));
    reader.SkipBits(8);  // constraint flags and reserved bits
    state.levelIdc = static_cast<int>(reader.ReadBits(8));
    reader.ReadUe();  // seq_parameter_set_id
    // Cleared first, so a profile without these fields reports "not carried" rather than the
    // previous set's values.
    state.chromaFormatIdc = -1;
    state.separateColourPlanes = 0;
    if (state.profileIdc >= kHighProfilesFrom || state.profileIdc == kCavlc444IntraProfile) {
        state.chromaFormatIdc = static_cast<int>(reader.ReadUe());
        // separate_colour_plane_flag is present only with 4:4:4.
        if (state.chromaFormatIdc == 3)
            state.separateColourPlanes = reader.ReadFlag() ? 1 : 0;
        reader.ReadUe();  // bit_depth_luma_minus8
        reader.ReadUe();  // bit_depth_chroma_minus8
        reader.SkipBits(1);  // qpprime_y_zero_transform_bypass_flag
        if (reader.ReadFlag()) {  // seq_scaling_matrix_present_flag
            for (int i = 0; i < 8; ++i) {
                if (reader.ReadFlag())
                    SkipScalingList(reader, i < 6 ? 16 : 64);
            }
        }
    }
    // ParseSlice reads frame_num with this width; a coded 0 means 4 bits.
    state.log2MaxFrameNum = static_cast<int>(reader.ReadUe()) + 4;
    state.picOrderCntType = static_cast<int>(reader.ReadUe());
    if (state.picOrderCntType == 0) {
        state.log2MaxPicOrderCntLsb = static_cast<int>(reader.ReadUe()) + 4;
    } else if (state.picOrderCntType == 1) {
        reader.SkipBits(1);  // delta_pic_order_always_zero_flag
        reader.ReadSe();     // offset_for_non_ref_pic
        reader.ReadSe();     // offset_for_top_to_bottom_field
        const uint32_t cycle = reader.ReadUe();
        // The cycle count comes from the stream, so both the limit and the overrun test keep a
        // damaged one from looping long.
        for (uint32_t i = 0; i < cycle && i < kMaxPocCycle && !reader.Overrun(); ++i)
            reader.ReadSe();
    }
    reader.ReadUe();     // max_num_ref_frames
    reader.SkipBits(1);  // gaps_in_frame_num_value_allowed_flag
    // Coded as macroblocks minus 1: 119 gives 120 * 16 = 1920.
    state.codedWidth = static_cast<int>(std::min<uint32_t>(reader.ReadUe(), kMaxMacroblocks) + 1) * 16;
    const int mapUnits = static_cast<int>(std::min<uint32_t>(reader.ReadUe(), kMaxMacroblocks)) + 1;
    state.frameMbsOnly = reader.ReadFlag() ? 1 : 0;
    // A map unit covers 32 lines when field coding is allowed and 16 otherwise. Both 34 units in
    // the first case and 68 in the second give 1088 lines.
    state.codedHeight = mapUnits * 32;
    if (state.frameMbsOnly)
        state.codedHeight /= 2;
    else
        reader.SkipBits(1);  // mb_adaptive_frame_field_flag
    reader.SkipBits(1);  // direct_8x8_inference_flag
    state.width = state.codedWidth;
    state.height = state.codedHeight;
    if (reader.ReadFlag())  // frame_cropping_flag
        ApplyFrameCropping(reader, state);
    if (reader.ReadFlag())
        ReadVui(reader, state);
}

void ParsePps(CH264BitReader& reader, CH264ParserState& state)
{
    state.ppsSeen = 1;
    reader.ReadUe();  // pic_parameter_set_id
    reader.ReadUe();  // seq_parameter_set_id
    // A unit that ends before the flag counts as CAVLC (0).
    state.entropyCodingMode = reader.AtEnd() ? 0 : static_cast<int>(reader.ReadBits(1));
}

// SEI types and sizes are coded as a sum of bytes that goes on while a byte is 0xFF: 0xFF 0x0A
// gives 255 + 10 = 265. The end of the data or the size bound also ends the run.
size_t ReadSeiNumber(CH264BitReader& reader)
{
    size_t value = 0;
    while (!reader.AtEnd() && value < kMaxSeiSizeBytes) {
        const uint32_t byte = reader.ReadBits(8);
        value += byte;
        if (byte != 0xFF)
            break;
    }
    return value;
}

// Country code, provider code, then the four-byte user identifier at offsets 3 to 6,
// read only within the message's own size.
void ParseUserDataRegistered(const uint8_t* payload, size_t size, CH264ParserState& state)
{
    if (size < kUserIdentifierEnd)
        return;
    if (std::memcmp(payload + 3, "GA94", 4) == 0)
        state.captionsGA94 = 1;
    // Bit 0x40 of the flag byte says that an AFD byte follows, and the size test covers reading
    // it. Flag 0x41 with AFD byte 0xFA stores 0x0A, that is 10; the upper four bits are reserved.
    if (size >= kActiveFormatEnd && std::memcmp(payload + 3, "DTG1", 4) == 0 && (payload[7] & 0x40)) {
        state.afdPresent = 1;
        state.afd = payload[8] & 0x0F;
    }
}

void ParseSei(const uint8_t* data, size_t length, CH264ParserState& state)
{
    CH264BitReader reader(data, length);
    // A single remaining byte is taken as the unit's trailing bits, not as another message.
    for (unsigned message = 0; message < kMaxSeiMessages && reader.BytesLeft() > 1; ++message) {
        const size_t type = ReadSeiNumber(reader);
        const size_t size = ReadSeiNumber(reader);
        // Type and size are whole bytes, so the reader stands on a byte boundary and this offset
        // is exact.
        const size_t offset = length - reader.BytesLeft();
        // A message claiming more than is left ends the unit; what earlier messages stored stays.
        if (size > reader.BytesLeft())
            return;
        const uint8_t* payload = data + offset;
        if (type == kSeiPicTiming) {
            // A reader of its own confines the fields to this message, while the outer reader
            // still skips the full payload below.
            CH264BitReader timing(payload, size);
            // The two delays precede pic_struct only if the SPS had HRD parameters; with lengths
            // of 24 each, 48 bits are skipped.
            if (state.hrdPresent)
                timing.SkipBits(static_cast<unsigned>(state.cpbRemovalDelayLength + state.dpbOutputDelayLength));
            if (state.picStructPresent && !timing.Overrun())
                state.picStruct = static_cast<int>(timing.ReadBits(4));
        } else if (type == kSeiUserDataRegistered) {
            ParseUserDataRegistered(payload, size, state);
        }
        reader.SkipBits(static_cast<unsigned>(size * 8));
    }
}

// Reports a new picture when first_mb_in_slice is 0 or when frame_num, idr_pic_id or the picture
// order count's low bits differ from the previous slice. The flag is only set, never cleared.
void ParseSlice(CH264BitReader& reader, int nalType, CH264ParserState& state, bool& newPicture)
{
    if (!state.spsSeen)
        return;
    state.firstMbInSlice = static_cast<int>(reader.ReadUe());
    state.sliceType = static_cast<int>(reader.ReadUe());
    const bool intraType = state.sliceType == 2 || state.sliceType == 4 || state.sliceType == 7 ||
                           state.sliceType == 9;
    state.intraSlice = (intraType && (nalType == kNalSlice || nalType == kNalIdrSlice)) ? 1 : 0;
    reader.ReadUe();  // pic_parameter_set_id
    const int frameNum = static_cast<int>(reader.ReadBits(static_cast<unsigned>(state.log2MaxFrameNum)));
    if (frameNum != state.lastFrameNum || state.firstMbInSlice == 0)
        newPicture = true;
    state.lastFrameNum = frameNum;
    state.pictureStructure = 3;
    // field_pic_flag exists only if the SPS allows field coding, so frameMbsOnly must be tested
    // before the read. The result is 3 for a frame, 1 for a top field and 2 for a bottom field.
    if (!state.frameMbsOnly && reader.ReadFlag())  // field_pic_flag
        state.pictureStructure = reader.ReadFlag() ? 2 : 1;
    if (nalType == kNalIdrSlice) {
        const int idrPicId = static_cast<int>(reader.ReadUe());
        if (idrPicId != state.lastIdrPicId)
            newPicture = true;
        state.lastIdrPicId = idrPicId;
    }
    if (state.picOrderCntType == 0) {
        const int lsb = static_cast<int>(reader.ReadBits(static_cast<unsigned>(state.log2MaxPicOrderCntLsb)));
        // Successive non-reference pictures can share a frame_num; the order count's low bits
        // still tell them apart.
        if (lsb != state.lastPicOrderCntLsb)
            newPicture = true;
        state.lastPicOrderCntLsb = lsb;
    }
}

}  // namespace

// Dispatches one NAL unit by its type; types not handled here only update the last type and
// reference value. The output flag is raised by a parameter set, even a repeated one, or by a
// slice that starts a picture. It is not cleared here, so the caller must set it to false
// beforehand.
void ParseH264Nal(CH264ParserState& state, int nalType, int nalRefIdc, const uint8_t* payload,
                  size_t length, bool& parameterSetOrNewPicture)
{
    CH264BitReader reader(payload, length);
    switch (nalType) {
    case kNalSei:
        ParseSei(payload, length, state);
        break;
    case kNalAccessUnitDelimiter:
        state.primaryPicType = static_cast<int>(reader.ReadBits(3));
        break;
    case kNalSps:
        parameterSetOrNewPicture = true;
        ParseSps(reader, state);
        break;
    case kNalPps:
        parameterSetOrNewPicture = true;
        ParsePps(reader, state);
        break;
    default:
        if (nalType >= kNalSlice && nalType <= kNalIdrSlice)
            ParseSlice(reader, nalType, state, parameterSetOrNewPicture);
        break;
    }
    state.lastNalType = nalType;
    state.lastNalRefIdc = nalRefIdc;
}
