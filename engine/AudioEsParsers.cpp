/*
 * Turns the leading bits of an audio frame into a header record and derives frame length, channel
 * count, sample rate and duration in 90 kHz ticks from them. The MPEG, ADTS and LATM parsers
 * search a payload for their sync pattern, while the AC-3 parser expects the frame to start at the
 * given pointer. Bits are read strictly in stream order, so the presence of a later field often
 * depends on values read earlier. The memo overloads compare raw header bytes with those of the
 * last parsed frame and copy the remembered record when they match. Otherwise they run the full
 * parse and refill the memo.
 */
#include "engine/AudioEsParsers.h"

#include <algorithm>
#include <cstring>

#include "engine/BitReader.h"

namespace {

constexpr int kMpegLayerI = 3;    // layer field values
constexpr int kMpegLayerII = 2;
constexpr int kMpegLayerIII = 1;
constexpr size_t kMpegHeaderBytes = 4;
constexpr size_t kAdtsHeaderBytes = 7;
constexpr size_t kAc3MinimumBytes = 6;
constexpr int kAc3MaxBsid = 8;
constexpr int kEac3FirstBsid = 11;
constexpr int kEac3LastBsid = 16;
// With the six blocks of an AC-3 frame this gives 1536 samples per frame. E-AC-3 frames may carry
// fewer blocks.
constexpr int kAc3SamplesPerBlock = 256;
constexpr int kAc3BlocksPerFrame = 6;
constexpr int kAc3FrameSizeCodes = 38;
// E-AC-3 lengths are even, so the smallest length accepted is 8 bytes (frmsiz 3); frmsiz 2 gives 6
// and is refused.
constexpr int kEac3MinimumFrameBytes = 7;
// Eleven bits wide: byte 0x56 followed by the top three bits of a byte of 0xE0 or more.
// FindLatmSync tests the same pattern on whole bytes.
constexpr int kLatmSyncWord = 0x2B7;
constexpr size_t kLatmSyncBytes = 3;
constexpr int kAacSbr = 5;
constexpr int kAacPs = 29;
constexpr int kExplicitRateIndex = 15;
constexpr int kImplicitSbrRateLimit = 24000;
constexpr double kTicksPerSecond = 90000.0;

// kbit/s by bitrate_index 1..14; [0] MPEG-1, [1] MPEG-2 lower sampling frequencies;
// rows Layer I, II, III.
constexpr int kMpegBitrates[2][3][15] = {
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
constexpr int kMpegSampleRates[2][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}};

// Indexed by a 4-bit field, so all 16 entries must exist. Indices 13 to 15 have no rate here and
// yield 0; ReadAacSampleRate handles 15 before it reaches the table.
constexpr int kAacSampleRates[16] = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050,
                                     16000, 12000, 11025, 8000,  7350,  0,     0,     0};
// Configuration 7 means eight channels, so the value is not simply the index. 0 stands for
// configurations that give no count here.
constexpr int kAacChannelCounts[16] = {0, 1, 2, 3, 4, 5, 6, 8, 0, 0, 0, 0, 0, 0, 0, 0};

// Two consecutive frmsizecod values share one rate, so the index is frmsizecod / 2: the 38 codes
// map onto these 19 entries.
constexpr int kAc3Bitrates[19] = {32,  40,  48,  56,  64,  80,  96,  112, 128, 160,
                                  192, 224, 256, 320, 384, 448, 512, 576, 640};
constexpr int kAc3SampleRates[3] = {48000, 44100, 32000};
// Full-bandwidth channels only; the LFE channel is added by DeriveAc3Timing. acmod 0 is two
// independent mono programmes, hence 2.
constexpr int kAc3ChannelsByAcmod[8] = {2, 1, 2, 3, 3, 4, 4, 5};
constexpr int kEac3BlocksByCode[4] = {1, 2, 3, 6};

// Needs two readable bytes. Only the 12 sync bits are compared, so the ID, layer and protection
// bits may have any value.
bool IsMpegSync(const uint8_t* p) { return p[0] == 0xFF && (p[1] & 0xF0) == 0xF0; }

// Each call advances the reader, so the order of the calls is the bit layout of the header. Moving
// or dropping one shifts the fields after it.
int Field(CH264BitReader& reader, unsigned bits) { return static_cast<int>(reader.ReadBits(bits)); }

// Reads one MPEG audio header at `p` (4 bytes readable); false for reserved or
// free-format values, which give no frame length.
bool ReadMpegHeader(const uint8_t* p, CMpegAudioHeader& h)
{
    CH264BitReader reader(p, kMpegHeaderBytes);
    h.syncword = Field(reader, 12);
    h.id = Field(reader, 1);
    h.layerField = Field(reader, 2);
    h.protectionBit = Field(reader, 1);
    h.bitrateIndex = Field(reader, 4);
    h.samplingIndex = Field(reader, 2);
    h.paddingBit = Field(reader, 1);
    h.privateBit = Field(reader, 1);
    h.mode = Field(reader, 2);
    h.modeExtension = Field(reader, 2);
    h.copyright = Field(reader, 1);
    h.original = Field(reader, 1);
    h.emphasis = Field(reader, 2);
    // These values must be refused before the lookups below: layer 0 would select row 3 of three,
    // bitrate index 15 and sampling index 3 would run past their rows, and bitrate index 0 names
    // no rate to compute a length from.
    if (h.layerField == 0 || h.bitrateIndex == 0 || h.bitrateIndex == 15 || h.samplingIndex == 3)
        return false;
    const int version = h.id == 1 ? 0 : 1;
    const int row = kMpegLayerI - h.layerField;
    h.bitRate = kMpegBitrates[version][row][h.bitrateIndex] * 1000;
    h.sampleRate = kMpegSampleRates[version][h.samplingIndex];
    // Mode 3 is single channel; stereo, joint stereo and dual channel all carry two.
    h.channels = h.mode == 3 ? 1 : 2;
    int samples = 1152;
    if (h.layerField == kMpegLayerI) {
        samples = 384;
        // The division must truncate before the multiplication by 4, as padding adds a whole slot.
        // 384 kbit/s at 44100 Hz gives 104 slots, so 416 bytes, or 420 with padding.
        h.frameLength = (12 * h.bitRate / h.sampleRate + h.paddingBit) * 4;  // slots of 4 bytes
    } else if (h.layerField == kMpegLayerIII && h.id == 0) {
        samples = 576;
        // Layer III at the lower sampling frequencies has half the samples, hence 72 instead of
        // 144: 64 kbit/s at 24000 Hz gives 192 bytes.
        h.frameLength = 72 * h.bitRate / h.sampleRate + h.paddingBit;
    } else {
        // Bytes per frame are 1152 / 8 = 144 times the bit rate over the sample rate: Layer II at
        // 192 kbit/s and 48000 Hz gives 576 bytes.
        h.frameLength = 144 * h.bitRate / h.sampleRate + h.paddingBit;
    }
    // 1152 samples at 48000 Hz last 2160 ticks. The result stays a double because rates such as
    // 44100 Hz do not always give whole ticks.
    h.frameDuration = samples * kTicksPerSecond / h.sampleRate;
    return true;
}

// ReadLatmValue: bytesForValue (2 bits), then that many bytes plus one.
uint32_t ReadLatmValue(CH264BitReader& reader)
{
    // The length must be read in a statement of its own, before the value it sizes. It ranges from
    // 1 to 4 bytes, so the value fits in 32 bits.
    const unsigned bytes = reader.ReadBits(2) + 1;
    return reader.ReadBits(bytes * 8);
}

int ReadAacSampleRate(CH264BitReader& reader)
{
    const int index = Field(reader, 4);
    return index == kExplicitRateIndex ? Field(reader, 24) : kAacSampleRates[index];
}

// Reads only the start of the configuration, up to the output rate. `aac` is written after the
// overrun check, so a truncated configuration leaves it untouched.
bool ParseAudioSpecificConfig(CH264BitReader& reader, CAacHeader& aac)
{
    // 31 is an escape value: six more bits follow and the type becomes 32 to 95.
    int objectType = Field(reader, 5);
    if (objectType == 31)
        objectType = 32 + Field(reader, 6);
    int sampleRate = ReadAacSampleRate(reader);
    const int channelConfiguration = Field(reader, 4);
    if (objectType == kAacSbr || objectType == kAacPs) {
        // The rate read first is that of the core coder and is replaced: core index 6 (24000)
        // followed by index 3 (48000) reports 48000.
        sampleRate = ReadAacSampleRate(reader);  // the explicit SBR output rate
    } else if (sampleRate <= kImplicitSbrRateLimit) {
        sampleRate *= 2;  // broadcast AAC at these rates is HE-AAC signalled implicitly
    }
    if (reader.Overrun())
        return false;
    aac.syncValue = kLatmSyncWord;
    aac.audioObjectType = objectType;
    aac.sampleRate = sampleRate;
    aac.channelConfiguration = channelConfiguration;
    aac.channels = kAacChannelCounts[channelConfiguration];
    return true;
}

// StreamMuxConfig of one AudioMuxElement; false when it cannot be read.
bool ParseStreamMuxConfig(CH264BitReader& reader, CAacHeader& aac)
{
    // The version decides which fields exist: only version 1 carries audioMuxVersionA, the buffer
    // fullness and the configuration length, and these must be consumed to stay aligned.
    const int audioMuxVersion = Field(reader, 1);
    if (audioMuxVersion == 1) {
        if (Field(reader, 1) != 0)  // audioMuxVersionA
            return false;
        ReadLatmValue(reader);  // taraBufferFullness
    }
    reader.SkipBits(1);  // allStreamsSameTimeFraming
    reader.SkipBits(6);  // numSubFrames
    reader.SkipBits(4);  // numProgram
    reader.SkipBits(3);  // numLayer
    if (audioMuxVersion == 1)
        ReadLatmValue(reader);  // AudioSpecificConfig length
    // The programme and layer counts are skipped, not used: the configuration parsed here is that
    // of the first layer of the first programme.
    return !reader.Overrun() && ParseAudioSpecificConfig(reader, aac);
}

// Returns the offset of the first sync whose whole frame fits in the payload, or `length` when
// there is none, which keeps the caller's loop from starting.
size_t FindLatmSync(const uint8_t* p, size_t length)
{
    for (size_t i = 0; i + kLatmSyncBytes <= length; ++i) {
        if (p[i] == 0x56 && p[i + 1] >= 0xE0) {
            // The frame length takes 13 bits, five of them from the second byte: 0x56 0xE1 0x20
            // announces 288 bytes after the three-byte header. Requiring the frame to fit also
            // weeds out chance matches of the short sync pattern.
            const size_t muxLength = (static_cast<size_t>(p[i + 1] & 0x1F) << 8) | p[i + 2];
            if (i + kLatmSyncBytes + muxLength <= length)
                return i;
        }
    }
    return length;
}

// When the flag is 0, no further bits are consumed and mixlevel and roomtyp keep the values they
// had.
void ReadAc3Production(CH264BitReader& reader, int& present, int& mixlevel, int& roomtyp)
{
    present = Field(reader, 1);
    if (present) {
        mixlevel = Field(reader, 5);
        roomtyp = Field(reader, 2);
    }
}

void ReadOptionalByte(CH264BitReader& reader, int& present, int& value)
{
    present = Field(reader, 1);
    if (present)
        value = Field(reader, 8);
}

// -1 marks an absent field, which a field present with value 0 must not be confused with.
int ReadOptional(CH264BitReader& reader, unsigned bits)
{
    return Field(reader, 1) ? Field(reader, bits) : -1;
}

// Needs acmod, lfeon and a non-zero sampleRate in place. Six blocks at 48000 Hz last 2880 ticks,
// one block 480; acmod 7 with LFE gives six channels.
void DeriveAc3Timing(CAc3Header& h, int blocks)
{
    h.channels = kAc3ChannelsByAcmod[h.acmod] + h.lfeon;
    h.frameDuration = kTicksPerSecond * blocks * kAc3SamplesPerBlock / h.sampleRate;
}

// Expects the reader just past the 16-bit sync word. The frame length and timing are left to
// ParseAc3HeaderBits.
bool ParseAc3Bsi(CH264BitReader& reader, CAc3Header& h)
{
    reader.SkipBits(16);  // crc1
    h.fscod = Field(reader, 2);
    h.frmsizecod = Field(reader, 6);
    // Checked early because both values index tables further down: fscod has three rates and
    // frmsizecod / 2 must stay below 19.
    if (h.fscod == 3 || h.frmsizecod >= kAc3FrameSizeCodes)
        return false;
    h.bsid = Field(reader, 5);
    h.bsmod = Field(reader, 3);
    h.acmod = Field(reader, 3);
    // The mix levels are present only for layouts that need them: centre for acmod 3, 5 and 7,
    // surround for 4 to 7, and dsurmod for plain stereo. acmod 5 therefore carries both levels,
    // and a wrong condition would misalign the fields after it.
    if ((h.acmod & 1) && h.acmod != 1)
        h.cmixlev = Field(reader, 2);
    if (h.acmod & 4)
        h.surmixlev = Field(reader, 2);
    if (h.acmod == 2)
        h.dsurmod = Field(reader, 2);
    h.lfeon = Field(reader, 1);
    h.dialnorm = Field(reader, 5);
    ReadOptionalByte(reader, h.compre, h.compr);
    ReadOptionalByte(reader, h.langcode, h.langcod);
    ReadAc3Production(reader, h.audprodie, h.mixlevel, h.roomtyp);
    // Dual mono repeats the loudness, compression, language and production fields for its second
    // programme.
    if (h.acmod == 0) {
        h.dialnorm2 = Field(reader, 5);
        ReadOptionalByte(reader, h.compr2e, h.compr2);
        ReadOptionalByte(reader, h.langcod2e, h.langcod2);
        ReadAc3Production(reader, h.audprodi2e, h.mixlevel2, h.roomtyp2);
    }
    h.copyrightb = Field(reader, 1);
    h.origbs = Field(reader, 1);
    // timecodes, or the extended bit stream information of bsid 6 (same sizes)
    h.timecod1e = Field(reader, 1);
    if (h.timecod1e)
        h.timecod1 = Field(reader, 14);
    h.timecod2e = Field(reader, 1);
    if (h.timecod2e)
        h.timecod2 = Field(reader, 14);
    h.addbsie = Field(reader, 1);
    if (h.addbsie)
        h.addbsil = Field(reader, 6);
    // One check after the last read covers the whole chain of conditional fields, before the
    // header is reported as good.
    if (reader.Overrun())
        return false;
    h.sampleRate = kAc3SampleRates[h.fscod];
    // Codes 28 and 29 both select entry 14, 384 kbit/s; they differ only in frame length at 44.1
    // kHz.
    h.bitRateKbps = kAc3Bitrates[h.frmsizecod / 2];
    return true;
}

// Stores some fields and skips the rest, but must consume the exact bit count because the
// informational metadata follows directly. It relies on acmod, lfeon, strmtyp and numblkscod
// having been read.
void SkipEac3MixingMetadata(CH264BitReader& reader, CAc3Header& h)
{
    if (h.acmod > 2)
        h.dmixmod = Field(reader, 2);
    if ((h.acmod & 1) && h.acmod > 2) {
        h.ltrtcmixlev = Field(reader, 3);
        h.lorocmixlev = Field(reader, 3);
    }
    if (h.acmod & 4) {
        h.ltrtsurmixlev = Field(reader, 3);
        h.lorosurmixlev = Field(reader, 3);
    }
    if (h.lfeon)
        h.lfemixlevcod = ReadOptional(reader, 5);
    // The programme scale factors and mixing data that follow exist only in stream type 0; for
    // other types the metadata ends here.
    if (h.strmtyp != 0)
        return;
    h.pgmscl = ReadOptional(reader, 6);
    if (h.acmod == 0)
        h.pgmscl2 = ReadOptional(reader, 6);
    h.extpgmscl = ReadOptional(reader, 6);
    // Selects the size of the mixing data: none for 0, 5 bits for 1, 12 bits for 2, and a
    // self-described length for 3. In the last case a length field of 3 skips (3 + 2) * 8 = 40
    // bits.
    h.mixdef = Field(reader, 2);
    if (h.mixdef == 1)
        reader.SkipBits(1 + 1 + 3);  // premixcmpsel, drcsrc, premixcmpscl
    else if (h.mixdef == 2)
        reader.SkipBits(12);  // mixdata
    else if (h.mixdef == 3)
        reader.SkipBits((reader.ReadBits(5) + 2) * 8);  // mixdeflen, mixdata
    // Panning applies to mono programmes only: one set for acmod 1, and a second, with its own
    // flag, for dual mono.
    if (h.acmod < 2) {
        if (Field(reader, 1))
            reader.SkipBits(8 + 6);  // panmean, paninfo
        if (h.acmod == 0 && Field(reader, 1))
            reader.SkipBits(8 + 6);  // panmean2, paninfo2
    }
    if (Field(reader, 1)) {  // frmmixcfginfoe
        // A frame of a single block carries its 5 bits without a flag; longer frames have one flag
        // per block, each followed by 5 bits when set.
        if (h.numblkscod == 0) {
            reader.SkipBits(5);
        } else {
            for (int block = 0; block < kEac3BlocksByCode[h.numblkscod]; ++block)
                if (Field(reader, 1))
                    reader.SkipBits(5);
        }
    }
}

// The production fields are read inline instead of through ReadAc3Production, since E-AC-3 adds
// the adconvtyp bit after the room type.
void ReadEac3Informational(CH264BitReader& reader, CAc3Header& h)
{
    h.bsmod = Field(reader, 3);
    h.copyrightb = Field(reader, 1);
    h.origbs = Field(reader, 1);
    if (h.acmod == 2) {
        h.dsurmod = Field(reader, 2);
        h.dheadphonmod = Field(reader, 2);
    }
    if (h.acmod >= 6)
        h.dsurexmod = Field(reader, 2);
    h.audprodie = Field(reader, 1);
    if (h.audprodie) {
        h.mixlevel = Field(reader, 5);
        h.roomtyp = Field(reader, 2);
        h.adconvtyp = Field(reader, 1);
    }
    if (h.acmod == 0) {
        h.audprodi2e = Field(reader, 1);
        if (h.audprodi2e) {
            h.mixlevel2 = Field(reader, 5);
            h.roomtyp2 = Field(reader, 2);
            h.adconvtyp2 = Field(reader, 1);
        }
    }
    // The bit is present only for full sample rates; with fscod 3 the rate came from fscod2.
    if (h.fscod < 3)
        h.sourcefscod = Field(reader, 1);
}

// Starts after the sync word like ParseAc3Bsi, but reads the frame size where AC-3 has crc1, and
// sets frame length, bit rate and timing itself.
bool ParseEac3Bsi(CH264BitReader& reader, CAc3Header& h)
{
    h.enhanced = 1;
    h.strmtyp = Field(reader, 2);
    if (h.strmtyp == 3)
        return false;
    h.substreamid = Field(reader, 3);
    h.frmsiz = Field(reader, 11);
    // frmsiz is the number of 16-bit words less one: 767 gives 1536 bytes.
    h.frameLength = (h.frmsiz + 1) * 2;
    if (h.frameLength < kEac3MinimumFrameBytes)
        return false;
    h.fscod = Field(reader, 2);
    // fscod 3 switches to the half rates of 24000, 22050 and 16000 Hz. The two bits that would
    // hold the block count then hold fscod2, and six blocks are implied.
    if (h.fscod == 3) {
        h.fscod2 = Field(reader, 2);
        if (h.fscod2 == 3)
            return false;
        h.numblkscod = 3;
        h.sampleRate = kAc3SampleRates[h.fscod2] / 2;
    } else {
        h.numblkscod = Field(reader, 2);
        h.sampleRate = kAc3SampleRates[h.fscod];
    }
    h.acmod = Field(reader, 3);
    h.lfeon = Field(reader, 1);
    h.bsid = Field(reader, 5);
    h.dialnorm = Field(reader, 5);
    ReadOptionalByte(reader, h.compre, h.compr);
    if (h.acmod == 0) {
        h.dialnorm2 = Field(reader, 5);
        ReadOptionalByte(reader, h.compr2e, h.compr2);
    }
    // Only a dependent substream (type 1) can carry a channel map.
    if (h.strmtyp == 1) {
        h.chanmape = Field(reader, 1);
        if (h.chanmape)
            h.chanmap = Field(reader, 16);
    }
    h.mixmdate = Field(reader, 1);
    if (h.mixmdate)
        SkipEac3MixingMetadata(reader, h);
    h.infomdate = Field(reader, 1);
    if (h.infomdate)
        ReadEac3Informational(reader, h);
    if (h.strmtyp == 0 && h.numblkscod != 3)
        h.convsync = Field(reader, 1);
    if (h.strmtyp == 2) {
        // A six-block frame has no blkid bit and always carries frmsizecod; a shorter one carries
        // it only when the bit is set.
        const int blkid = h.numblkscod == 3 ? 1 : Field(reader, 1);
        if (blkid)
            h.frmsizecod = Field(reader, 6);
    }
    h.addbsie = Field(reader, 1);
    if (h.addbsie)
        h.addbsil = Field(reader, 6);
    if (reader.Overrun())
        return false;
    const int blocks = kEac3BlocksByCode[h.numblkscod];
    // Frame bits divided by frame duration: 1536 bytes at 48000 Hz with six blocks (1536 samples)
    // give 384 kbit/s.
    h.bitRateKbps = static_cast<int>(static_cast<int64_t>(h.frameLength) * 8 * h.sampleRate /
                                     (blocks * kAc3SamplesPerBlock) / 1000);
    DeriveAc3Timing(h, blocks);
    return true;
}

}  // namespace

// A candidate that fails either test moves the search on by one byte only, so a false sync inside
// other data cannot hide a real header behind it. `out` is written only for the accepted header.
int ParseMpegAudioHeader(const uint8_t* payload, size_t length, CAudioEsInfo& out)
{
    for (size_t i = 0; i + kMpegHeaderBytes <= length; ++i) {
        if (!IsMpegSync(payload + i))
            continue;
        CMpegAudioHeader header;
        if (!ReadMpegHeader(payload + i, header))
            continue;
        // For a 576-byte frame at offset 0, the next sync is checked from a payload length of 578
        // upwards; with 577 bytes or fewer the header is accepted unchecked.
        const size_t next = i + static_cast<size_t>(header.frameLength);
        // A sync word where the next frame begins confirms the header; a frame
        // reaching the payload's end cannot be checked and counts.
        if (next + 2 <= length && !IsMpegSync(payload + next))
            continue;
        out.mpeg = header;
        out.mpegValid = 1;
        return static_cast<int>(i);
    }
    return -1;
}

int ParseMpegAudioHeader(const uint8_t* payload, size_t length, CAudioEsInfo& out, CAudioHeaderMemo& memo)
{
    // The header at the payload's start is the remembered one: only the sync word
    // where the next frame begins is left to check.
    memo.lastHit = false;
    // Four equal bytes give equal fields, including the derived length, so the record can be
    // copied. If the following sync is missing, control falls through to the full scan, which may
    // find a frame further on.
    if (memo.size == kMpegHeaderBytes && length >= kMpegHeaderBytes &&
        std::memcmp(payload, memo.bytes, kMpegHeaderBytes) == 0) {
        const size_t next = static_cast<size_t>(memo.info.mpeg.frameLength);
        if (next + 2 > length || IsMpegSync(payload + next)) {
            out.mpeg = memo.info.mpeg;
            out.mpegValid = 1;
            memo.lastHit = true;
            return 0;
        }
    }
    const int at = ParseMpegAudioHeader(payload, length, out);
    // The bytes are remembered from wherever the header was found, but a hit needs them at the
    // start of a later payload. A failed scan leaves the memo as it was.
    if (at >= 0) {
        std::memcpy(memo.bytes, payload + at, kMpegHeaderBytes);
        memo.size = kMpegHeaderBytes;
        memo.info = CAudioEsInfo{};
        memo.info.mpeg = out.mpeg;
        memo.info.mpegValid = 1;
    }
    return at;
}

int ParseAdtsHeader(const uint8_t* payload, size_t length, CAudioEsInfo& out)
{
    for (size_t i = 0; i + kAdtsHeaderBytes <= length; ++i) {
        // The mask covers the 12 sync bits and the two layer bits, which must be zero. This keeps
        // out MPEG audio headers, whose valid layers are non-zero; the ID and protection bits may
        // be either value.
        if (payload[i] != 0xFF || (payload[i + 1] & 0xF6) != 0xF0)
            continue;
        CH264BitReader reader(payload + i, kAdtsHeaderBytes);
        CAacHeader& aac = out.aac;
        reader.SkipBits(12 + 1);  // syncword, ID
        aac.layer = reader.ReadBits(2) == 0 ? 4 : 2;
        reader.SkipBits(1);  // protection_absent
        aac.profile = Field(reader, 2);
        aac.samplingIndex = Field(reader, 4);
        aac.sampleRate = kAacSampleRates[aac.samplingIndex];
        reader.SkipBits(1);  // private_bit
        aac.channelConfiguration = Field(reader, 3);
        aac.channels = kAacChannelCounts[aac.channelConfiguration];
        aac.originalCopy = Field(reader, 1);
        aac.home = Field(reader, 1);
        aac.copyrightIdBit = Field(reader, 1);
        aac.copyrightIdStart = Field(reader, 1);
        out.adtsValid = 1;
        return static_cast<int>(i);
    }
    return -1;
}

// Walks from frame to frame until one carries a configuration, since frames may instead refer to
// an earlier one. The result 1 is a success flag, not an offset.
int ParseLatmHeader(const uint8_t* payload, size_t length, CAudioEsInfo& out)
{
    size_t position = FindLatmSync(payload, length);
    // Each pass moves past one whole frame of at least three bytes.
    while (position + kLatmSyncBytes <= length) {
        CH264BitReader reader(payload + position, length - position);
        // FindLatmSync vouches for the first frame only. Later frames must start exactly where the
        // previous one ended, so sync and length are tested again on each pass.
        if (Field(reader, 11) != kLatmSyncWord)
            return -1;
        const size_t muxLength = reader.ReadBits(13);
        if (position + kLatmSyncBytes + muxLength > length)
            return -1;
        // A reader limited to this element makes a configuration that runs past its frame show up
        // as an overrun instead of taking bits from the next frame.
        CH264BitReader element(payload + position + kLatmSyncBytes, muxLength);
        if (element.ReadBits(1) == 0) {  // useSameStreamMux 0: the configuration follows
            // Parsed into a local record so that a failure leaves `out` unchanged.
            CAacHeader aac;
            if (!ParseStreamMuxConfig(element, aac))
                return -1;
            out.aac = aac;
            out.latmValid = 1;
            return 1;
        }
        position += kLatmSyncBytes + muxLength;
    }
    return -1;
}

int Ac3FrameBytes(const uint8_t* frame)
{
    const int bsid = frame[5] >> 3;
    // E-AC-3 spells its size out in 11 bits, the low three of byte 2 and all of byte 3: 0x02 0xFF
    // in those bits is 767, so 1536 bytes.
    if (bsid >= kEac3FirstBsid && bsid <= kEac3LastBsid)
        return ((((frame[2] & 0x07) << 8) | frame[3]) + 1) * 2;
    // bsid 9, 10 and anything above 16 belong to neither format handled here.
    if (bsid > kAc3MaxBsid)
        return 0;
    const int fscod = frame[4] >> 6;
    const int frmsizecod = frame[4] & 0x3F;
    if (fscod == 3 || frmsizecod >= kAc3FrameSizeCodes)
        return 0;
    // 16-bit words per 1536 samples; at 44.1 kHz the odd codes carry one word more.
    const int bitRate = kAc3Bitrates[frmsizecod / 2] * 1000;
    const int sampleRate = kAc3SampleRates[fscod];
    // 384 kbit/s at 48000 Hz gives 768 words, or 1536 bytes. At 44100 Hz the division truncates to
    // 835 words, and odd code 29 raises it to 836, or 1672 bytes.
    int words = static_cast<int>(static_cast<int64_t>(bitRate) * kAc3BlocksPerFrame * kAc3SamplesPerBlock /
                                 (sampleRate * 16));
    if (fscod == 1)
        words += frmsizecod & 1;
    return words * 2;
}

namespace {

// AC-3's crc1 (bytes 2 and 3) changes from frame to frame and is skipped by the
// parser; E-AC-3 keeps its frame size there.
bool SkipsCrc1(const uint8_t* frame) { return (frame[5] >> 3) <= kAc3MaxBsid; }

// The caller must have checked that memo.size bytes are readable. Byte 5, which holds bsid, is
// compared in both cases, so an AC-3 frame cannot match a remembered E-AC-3 header.
bool SameAc3HeaderBytes(const uint8_t* frame, const CAudioHeaderMemo& memo)
{
    if (std::memcmp(frame, memo.bytes, 2) != 0)
        return false;
    const size_t from = SkipsCrc1(frame) ? 4 : 2;
    return std::memcmp(frame + from, memo.bytes + from, memo.size - from) == 0;
}

// Declared ahead because both public overloads below call it. `touched` is set only on success.
bool ParseAc3HeaderBits(const uint8_t* frame, size_t available, CAudioEsInfo& out, size_t& touched);

}  // namespace

bool ParseAc3Header(const uint8_t* frame, size_t available, CAudioEsInfo& out)
{
    size_t touched = 0;
    return ParseAc3HeaderBits(frame, available, out, touched);
}

bool ParseAc3Header(const uint8_t* frame, size_t available, CAudioEsInfo& out, CAudioHeaderMemo& memo)
{
    // The order of the tests matters: an empty memo or a frame shorter than the remembered header
    // must be ruled out before bytes are compared.
    memo.lastHit = memo.size != 0 && available >= memo.size && SameAc3HeaderBytes(frame, memo);
    if (memo.lastHit) {
        out.ac3 = memo.info.ac3;
        out.ac3Valid = 1;
        return true;
    }
    size_t touched = 0;
    if (!ParseAc3HeaderBits(frame, available, out, touched))
        return false;
    // Cleared first, so a header read from more than kMaxBytes leaves nothing remembered. Keeping
    // only part of its bytes could match a frame that differs in the rest.
    memo.size = 0;
    if (touched <= CAudioHeaderMemo::kMaxBytes) {
        std::memcpy(memo.bytes, frame, touched);
        memo.size = touched;
        memo.info = CAudioEsInfo{};
        memo.info.ac3 = out.ac3;
        memo.info.ac3Valid = 1;
    }
    return true;
}

namespace {

// The header's fields, and how many bytes from `frame` they were read from.
bool ParseAc3HeaderBits(const uint8_t* frame, size_t available, CAudioEsInfo& out, size_t& touched)
{
    if (available < kAc3MinimumBytes || frame[0] != 0x0B || frame[1] != 0x77)
        return false;
    // Both formats hold bsid in the top five bits of byte 5, so the format can be chosen before
    // the differing fields ahead of it are read.
    const int bsid = frame[5] >> 3;
    CH264BitReader reader(frame, available);
    CAc3Header header;
    header.sync = Field(reader, 16);
    bool ok = false;
    if (bsid <= kAc3MaxBsid) {
        ok = ParseAc3Bsi(reader, header);
        if (ok) {
            // Cannot be 0 here, because ParseAc3Bsi has already refused the codes for which
            // Ac3FrameBytes returns 0.
            header.frameLength = Ac3FrameBytes(frame);
            DeriveAc3Timing(header, kAc3BlocksPerFrame);
        }
    } else if (bsid >= kEac3FirstBsid && bsid <= kEac3LastBsid) {
        ok = ParseEac3Bsi(reader, header);
    }
    if (!ok)
        return false;
    // The frame size comes from bytes 2 to 5, which the bit stream information covers.
    touched = std::max<size_t>(reader.BytesTouched(), kAc3MinimumBytes);
    out.ac3 = header;
    out.ac3Valid = 1;
    return true;
}

}  // namespace

bool IsAes3AudioPayload(const uint8_t* payload, size_t length)
{
    if (length < 4)
        return false;
    // The size field does not count the four header bytes: a value of 1440 requires a payload of
    // exactly 1444 bytes.
    const size_t packetSize = (static_cast<size_t>(payload[0]) << 8) | payload[1];
    const int bitsPerSampleCode = (payload[3] >> 4) & 0x03;
    // Sample size codes 0 to 2 are accepted and 3 is refused. Together with the exact length match
    // this stands in for a sync word, which this header does not have.
    return packetSize + 4 == length && bitsPerSampleCode <= 2;
}
