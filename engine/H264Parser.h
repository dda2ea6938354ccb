// H.264 NAL unit parsing for the elementary-stream analysis: sequence and
// picture parameter sets, SEI messages, access unit delimiters and slice headers.
// One state per PES packet; the caller removes emulation-prevention bytes.
#pragma once

#include <cstddef>
#include <cstdint>

struct CH264ParserState {
    int spsSeen = 0;
    int ppsSeen = 0;
    int captionsGA94 = 0;
    int afdPresent = 0;
    int afd = 0;

    int frameRateKnown = 0;
    double frameRate = 0.0;

    int aspectRatioIdc = 0;
    int sarWidth = 0;
    int sarHeight = 0;
    int videoFormat = -1;

    int width = 0;   // displayed size: the coded size less the SPS frame cropping
    int height = 0;
    int codedWidth = 0;   // macroblocks x 16
    int codedHeight = 0;

    int lastNalType = 0;
    int lastNalRefIdc = 0;
    int lastFrameNum = -1;
    int lastIdrPicId = -1;
    int lastPicOrderCntLsb = -1;
    int primaryPicType = -1;

    int firstMbInSlice = 0;
    int sliceType = -1;
    int pictureStructure = 3;  // 3 frame, 1 top field, 2 bottom field
    int intraSlice = 0;

    int frameMbsOnly = 0;
    int log2MaxFrameNum = 0;
    int picOrderCntType = 0;
    int log2MaxPicOrderCntLsb = 0;
    int profileIdc = 0;
    int levelIdc = 0;
    int chromaFormatIdc = -1;
    int separateColourPlanes = 0;
    int entropyCodingMode = 0;

    int hrdPresent = 0;
    int picStructPresent = 0;
    int picStruct = -1;
    int cpbRemovalDelayLength = 0;
    int dpbOutputDelayLength = 0;
};

// Parses one NAL unit payload (after its header byte). `parameterSetOrNewPicture`
// is set for SPS and PPS units and for slices that begin a new picture.
void ParseH264Nal(CH264ParserState& state, int nalType, int nalRefIdc, const uint8_t* payload,
                  size_t length, bool& parameterSetOrNewPicture);
