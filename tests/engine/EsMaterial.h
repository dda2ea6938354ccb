// Test material for the elementary-stream analysis: inputs that read whole
// streams, PES packets cut out of streams, hand-built headers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <memory>

#include "engine/EsAnalyser.h"
#include "engine/TSInputContainer.h"

// An input that read a whole stream through its own analysers: the PSI/SI
// tables and, behind them, the elementary-stream analysis.
class CAnalysedInput {
public:
    explicit CAnalysedInput(const std::vector<uint8_t>& stream);
    ~CAnalysedInput();
    CAnalysedInput(const CAnalysedInput&) = delete;
    CAnalysedInput& operator=(const CAnalysedInput&) = delete;

    CTSInputContainer& Input() { return *m_input; }
    // The input's elementary-stream analyser (never null for an input of the engine).
    const CEsAnalyser& Es();
    // Every PID the PMTs list, in their order.
    std::vector<int> StreamPids();
    // What the PMT says of a PID, as the analysis reads it.
    CEsStreamContext ContextOf(int pid);

private:
    std::unique_ptr<CTSInputContainer> m_input;
};

namespace estest {

// Cuts the PES packets of one PID out of a stream (complete ones only).
std::vector<std::vector<uint8_t>> PesPackets(const std::vector<uint8_t>& stream, int pid);

// Wraps an elementary-stream payload into one PES packet of the stream id.
std::vector<uint8_t> MakePes(uint8_t streamId, const std::vector<uint8_t>& payload);

std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b);

// Writes fields most significant bit first, and H.264's ue(v) and se(v).
class CFieldWriter {
public:
    CFieldWriter& Bits(uint64_t value, int count);
    CFieldWriter& Ue(uint32_t value);
    CFieldWriter& Se(int32_t value);
    CFieldWriter& Bytes(const std::vector<uint8_t>& bytes);
    // The bytes written, the last one padded with zeros or with the H.264 stop bit.
    std::vector<uint8_t> Done(bool stopBit = false) const;

private:
    std::vector<uint8_t> m_bytes;
    uint8_t m_current = 0;
    int m_used = 0;
};

// MPEG-2 video headers with their start codes.
std::vector<uint8_t> SequenceHeader(int width, int height, int aspect, int frameRateCode, int bitRateValue);
std::vector<uint8_t> SequenceExtension(int profileAndLevel, int progressive, int chroma, int rateN, int rateD);

// An H.264 sequence parameter set (payload after the NAL header byte), no VUI.
struct CSpsFields {
    int profile = 100;
    int level = 40;
    int chroma = 1;  // written only for the High profiles and CAVLC 4:4:4 Intra
    int widthMbs = 120;
    int heightMapUnits = 68;
    int frameMbsOnly = 1;
    int cropRight = 0;
    int cropBottom = 4;  // 8 lines of 4:2:0 frames
};
std::vector<uint8_t> H264Sps(const CSpsFields& f);

}  // namespace estest
