// Test material for the elementary-stream analysis: an input's analysers that
// parse the PAT and PMT with the table set and hand every PES packet to the
// elementary-stream analyser, with what the PMT says of its PID.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/EsAnalyser.h"
#include "engine/InputAnalysisHooks.h"
#include "engine/PsiTableSet.h"

class CEsTestAnalysers : public CInputAnalysers {
public:
    CEsTestAnalysers() = default;

    void OnSectionComplete(CTSInputContainer& input, const uint8_t* section, size_t length, int pid,
                           bool megaframe) override;
    void OnPesComplete(CTSInputContainer& input, const uint8_t* pes, size_t length, int pid) override;
    void OnAnalysisReset(CTSInputContainer& input) override;

    CPsiTableSet m_tables;
    CEsAnalyser m_es;
    std::vector<int> m_streamPids;  // every PID a PMT listed, in order
};

namespace estest {

// Reads the whole stream through an input's per-packet analysis, as its thread would.
void RunThroughInput(const std::vector<uint8_t>& stream, CInputAnalysers& analysers);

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
    int chroma = 1;  // written only for High profiles
    int widthMbs = 120;
    int heightMapUnits = 68;
    int frameMbsOnly = 1;
    int cropRight = 0;
    int cropBottom = 4;  // 8 lines of 4:2:0 frames
};
std::vector<uint8_t> H264Sps(const CSpsFields& f);

}  // namespace estest
