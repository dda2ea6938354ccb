// What the elementary-stream analysis learns of one video or audio PID: plain
// value records, compared as a whole to tell a change of parameters.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kAfdNone = -1;
constexpr int kVideoStandard50Hz = 0;
constexpr int kVideoStandard60Hz = 1;
constexpr int kVideoStandardOther = 255;

// The layout is shared with the PID record's video bytes, into which the PMT
// parser writes what an SDI stream's descriptor gives (width, height and the
// picture-structure byte).
struct CVideoEsInfo {
    int width = 0;               // displayed size (H.264 cropping applied)
    int height = 0;
    int aspectRatioIdc = 0;      // H.264 aspect_ratio_idc; 0 for MPEG-2
    int sarWidth = 0;            // H.264, aspect_ratio_idc 255
    int sarHeight = 0;
    int mpeg2Aspect = 0;         // 100 1:1, 133 4:3, 177 16:9, 221 2.21:1, else 0
    double frameRate = 0.0;      // frames per second
    int videoFormat = -1;        // H.264 video_format (-1 absent) or MPEG-2 video standard
    int bitRate = 0;             // MPEG-2 sequence header and extension, bit/s
    int chromaFormatIdc = -1;    // H.264 chroma_format_idc (-1 not carried); MPEG-2 chroma_format
    int profileIdc = 0;          // H.264 profile_idc; MPEG-2 profile of profile_and_level_indication
    int levelIdc = 0;            // H.264 level_idc; MPEG-2 level of profile_and_level_indication
    uint8_t entropyCodingMode = 0;
    uint8_t pictureStructure = 0;  // H.264 pic_struct + 1, 0 when none was seen; 0 for MPEG-2
    uint8_t closedCaptions = 0;
    uint8_t progressive = 1;     // H.264 frame_mbs_only_flag; MPEG-2 progressive_sequence
    int afd = kAfdNone;

    bool operator==(const CVideoEsInfo&) const = default;
};
static_assert(offsetof(CVideoEsInfo, height) == 4 && offsetof(CVideoEsInfo, frameRate) == 24 &&
                  offsetof(CVideoEsInfo, pictureStructure) == 53 && sizeof(CVideoEsInfo) <= 80,
              "CVideoEsInfo layout");

struct CMpegAudioHeader {
    int syncword = 0;            // 12 bits
    int id = 0;                  // 1 MPEG-1, 0 MPEG-2 lower sampling frequencies
    int layerField = 0;          // 3 Layer I, 2 Layer II, 1 Layer III
    int protectionBit = 0;
    int bitrateIndex = 0;
    int samplingIndex = 0;
    int paddingBit = 0;
    int privateBit = 0;
    int mode = 0;
    int modeExtension = 0;
    int copyright = 0;
    int original = 0;
    int emphasis = 0;
    int bitRate = 0;             // bit/s
    int sampleRate = 0;          // Hz
    int frameLength = 0;         // bytes
    double frameDuration = 0.0;  // 90 kHz ticks
    int channels = 0;

    bool operator==(const CMpegAudioHeader&) const = default;
};

// AC-3 and E-AC-3 synchronisation and bit stream information.
struct CAc3Header {
    int sync = 0;                // 0x0B77
    int sampleRate = 0;          // Hz
    int bitRateKbps = 0;
    int frameLength = 0;         // bytes
    double frameDuration = 0.0;  // 90 kHz ticks
    int channels = 0;
    int enhanced = 0;            // 1 for E-AC-3
    // syncinfo and bsi
    int fscod = 0;
    int frmsizecod = 0;
    int bsid = 0;
    int bsmod = 0;
    int acmod = 0;
    int cmixlev = 0;
    int surmixlev = 0;
    int dsurmod = 0;
    int lfeon = 0;
    int dialnorm = 0;
    int compre = 0;
    int compr = 0;
    int langcode = 0;
    int langcod = 0;
    int audprodie = 0;
    int mixlevel = 0;
    int roomtyp = 0;
    int dialnorm2 = 0;
    int compr2e = 0;
    int compr2 = 0;
    int langcod2e = 0;
    int langcod2 = 0;
    int audprodi2e = 0;
    int mixlevel2 = 0;
    int roomtyp2 = 0;
    int copyrightb = 0;
    int origbs = 0;
    int timecod1e = 0;
    int timecod1 = 0;
    int timecod2e = 0;
    int timecod2 = 0;
    int addbsie = 0;
    int addbsil = 0;
    // E-AC-3 only
    int strmtyp = 0;
    int substreamid = 0;
    int frmsiz = 0;
    int fscod2 = 0;
    int numblkscod = 0;
    int chanmape = 0;
    int chanmap = 0;
    int mixmdate = 0;
    int dmixmod = 0;
    int ltrtcmixlev = 0;
    int lorocmixlev = 0;
    int ltrtsurmixlev = 0;
    int lorosurmixlev = 0;
    int lfemixlevcod = -1;
    int pgmscl = -1;
    int pgmscl2 = -1;
    int extpgmscl = -1;
    int mixdef = 0;
    int infomdate = 0;
    int dheadphonmod = 0;
    int dsurexmod = 0;
    int adconvtyp = 0;
    int adconvtyp2 = 0;
    int sourcefscod = 0;
    int convsync = 0;

    bool operator==(const CAc3Header&) const = default;
};

struct CAacHeader {
    // ADTS
    int layer = 0;               // record slot: 4 for ADTS layer 0, else 2
    int profile = 0;             // ADTS profile (audio object type - 1)
    int samplingIndex = 0;
    int channelConfiguration = 0;
    int originalCopy = 0;
    int home = 0;
    int copyrightIdBit = 0;
    int copyrightIdStart = 0;
    // LATM
    int syncValue = 0;           // 695 (0x2B7)
    int audioObjectType = 0;
    // both
    int sampleRate = 0;          // Hz
    int channels = 0;

    bool operator==(const CAacHeader&) const = default;
};

struct CAudioEsInfo {
    CMpegAudioHeader mpeg;
    CAc3Header ac3;
    CAacHeader aac;
    uint8_t mpegValid = 0;
    uint8_t ac3Valid = 0;
    uint8_t adtsValid = 0;
    uint8_t latmValid = 0;

    bool operator==(const CAudioEsInfo&) const = default;
};
