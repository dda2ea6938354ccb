// Turns a list of subtitle regions into the PES data field of one DVB subtitle
// display set, and owns the nine colour look-up tables the regions use.
// One encoder per subtitle stream; not shared between threads (its owner calls
// it under the owner's own lock).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/base/Types.h"
#include "processors/SubtitleClut.h"
#include "processors/SubtitleRegion.h"
#include "processors/SubtitleVersionTable.h"

class CDvbSubtitleEncoder {
public:
    static constexpr size_t kOutputBufferSize = 4 * 1024 * 1024;
    static constexpr int kClutCount = 9;
    static constexpr int kOverrideClut = 8;  // the operator's own text colour
    // The field travels in one PES packet behind a PTS-only header: 8 header bytes
    // count in the 16-bit PES_packet_length, so a longer display set is refused.
    static constexpr size_t kMaxDisplaySetBytes = 0xFFFF - 8;
    // region_id is 8 bits.
    static constexpr int kMaxRegions = 256;

    CDvbSubtitleEncoder();
    CDvbSubtitleEncoder(const CDvbSubtitleEncoder&) = delete;
    CDvbSubtitleEncoder& operator=(const CDvbSubtitleEncoder&) = delete;
    ~CDvbSubtitleEncoder();

    // Configuration by the owner when its stream starts.
    void SetDisplaySize(int32_t width, int32_t height);
    void SetPageId(DWORD pageId) { m_pageId = pageId; }
    // Starts the version counters afresh.
    void ResetVersionTable();
    // Base colour of a CLUT: alpha in bits 24-31, red 16-23, green 8-15, blue 0-7.
    void SetBaseColour(int clut, DWORD argb);
    // Studio-range Y, Cr, Cb of an ARGB colour (alpha copied).
    static CSubtitleClutEntry BaseColourEntry(DWORD argb);
    // Fills the nine CLUTs from their base colours. backgroundMode: 0 transparent,
    // 1 ghost box, 2 solid box.
    void BuildCluts(bool outlineOn, int backgroundMode);

    // Writes the display set of the regions into the output buffer and returns
    // its start, or null: without a version table, for an empty list, and — with
    // a log entry — when the display set cannot be sent whole (invalid display
    // size, too many regions, longer than kMaxDisplaySetBytes). Regions are
    // clipped to the display; those outside it or without a bitmap are left out.
    // A first region without pixels gives an empty page (clears the screen).
    const BYTE* EncodeDisplaySet(const CSubtitleRegion* first);
    int64_t GetOutputLength() const { return m_outputLength; }
    const BYTE* GetOutput() const { return m_output.get(); }

    CSubtitleClut& Clut(int index) { return m_cluts[index]; }
    const CSubtitleClut& Clut(int index) const { return m_cluts[index]; }
    const CSubtitleVersionTable* VersionTable() const { return m_versions.get(); }
    int32_t DisplayWidth() const { return m_displayWidth; }
    int32_t DisplayHeight() const { return m_displayHeight; }

private:
    std::unique_ptr<BYTE[]> m_output;
    int64_t m_outputLength = 0;
    int32_t m_displayWidth = 720;
    int32_t m_displayHeight = 576;
    DWORD m_pageId = 1;
    std::unique_ptr<CSubtitleVersionTable> m_versions;
    DWORD m_baseColours[kClutCount];
    CSubtitleClut m_cluts[kClutCount];
};
