// The texts the elementary-stream analysis shows: names of coding parameters
// and the log lines written when a stream's parameters change.
#pragma once

#include <string>

#include "engine/EsInfo.h"

// Shown for a value that none of the tables names.
extern const char* const kEsUnknownValueText;

const char* ChromaFormatName(int chromaFormatIdc);
const char* H264VideoFormatName(int videoFormat);
const char* H264AspectRatioName(int aspectRatioIdc);
const char* H264ProfileName(int profileIdc);
// Mode text of an MPEG audio header by mode and layer number (1 to 3).
const char* MpegAudioModeName(int mode, int layer);

// "New Video ES information received: ..." for an H.264 or an MPEG-2 record;
// at most 199 characters.
std::string FormatH264VideoLine(const CVideoEsInfo& info);
std::string FormatMpeg2VideoLine(const CVideoEsInfo& info);
// "New Audio ES information received: MPA, ..."; at most 199 characters.
std::string FormatMpegAudioLine(const CMpegAudioHeader& header);
