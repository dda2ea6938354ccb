/*
 * Turns teletext packets into DVB subtitle packets. CollectPes joins TS payloads into one PES,
 * ProcessPes and HandleDataUnits feed its units to the decoder, and HandlePage times, lays out,
 * encodes and sends a completed page. ForwardTeletext is a separate path that copies raw packets
 * to another PID; it shares its continuity counter with SendTeletextClear. Init must run before
 * the first packet, because it loads the font and sets up the encoder and the sink. Times are 90
 * kHz ticks on a 33-bit circle, so they are compared through the helpers below.
 */
#include "processors/SubProcessor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/AppSettings.h"
#include "core/Utilities.h"
#include "platform/base/Kernel.h"
#include "processors/TeletextClearPes.h"
#include "processors/TsPacketizer.h"

namespace {

constexpr int kSubPidCount = 8192;
constexpr size_t kSubPacketSize = 188;
constexpr size_t kPesHeaderSize = 14;  // start code, length, flags, header length, PTS
// The PES length field has 16 bits and does not count the six bytes up to and including itself,
// hence 65,541 bytes at most.
constexpr size_t kMaxPesSize = 6 + 0xFFFF;
constexpr BYTE kFirstEbuDataIdentifier = 0x10;
constexpr BYTE kLastEbuDataIdentifier = 0x1F;
constexpr int kTeletextUnitLength = 0x2C;
constexpr int kWordMs = 250;
constexpr int kShortestWordsMs = 800;
constexpr int kLongestWordsMs = 2000;
constexpr uint64_t kStuffingClearDelayTicks = 18000;  // 200 ms
constexpr uint64_t kRestampJumpTicks = 5400;
// One tick more than two seconds.
constexpr uint64_t kRestampAnchorAgeTicks = 180001;
constexpr int kRestampLeadMs = 20;
constexpr int kRowsPerDisplay = 25;

// The remainder of a negative number is negative in C++, so the modulo is added and a second
// remainder taken: -1 becomes 8,589,934,591.
uint64_t Wrap(int64_t ticks)
{
    const auto modulo = int64_t(CSubProcessor::kPtsModulo);
    return uint64_t(((ticks % modulo) + modulo) % modulo);
}

// The shorter way round the 33-bit circle between two times.
uint64_t PtsDistance(uint64_t a, uint64_t b)
{
    const uint64_t forward = Wrap(int64_t(a) - int64_t(b));
    return std::min(forward, CSubProcessor::kPtsModulo - forward);
}

// a - b on the 33-bit circle, as a signed value.
int64_t PtsDifference(uint64_t a, uint64_t b)
{
    const uint64_t forward = Wrap(int64_t(a) - int64_t(b));
    // The upper half of the circle stands for negative values: with a = 5 and b = 10, forward is
    // 2^33 - 5 and the result is -5.
    return forward < CSubProcessor::kPtsModulo / 2 ? int64_t(forward) : int64_t(forward) - int64_t(CSubProcessor::kPtsModulo);
}

// Gives 188, an empty payload, when the packet carries none. The adaptation length is input data
// and can be as high as 255; the limit of 188 keeps the size that callers compute as 188 - offset
// from going below zero.
size_t PayloadOffset(const BYTE* packet)
{
    const int adaptation = (packet[3] >> 4) & 0x3;
    if ((adaptation & 0x1) == 0)
        return kSubPacketSize;
    return adaptation == 3 ? std::min<size_t>(kSubPacketSize, 5 + size_t(packet[4])) : 4;
}

bool IsEbuData(BYTE dataIdentifier)
{
    return dataIdentifier >= kFirstEbuDataIdentifier && dataIdentifier <= kLastEbuDataIdentifier;
}

int CountWords(const std::u16string& text)
{
    std::vector<std::u16string> parts;
    SplitWideString(text, u" ", parts);
    return int(parts.size());
}

}  // namespace

// Also the default value of CSubItemContext::pacing, so a newly built context reads the settings
// as they are then. An item sees a change with its next Init.
CSubtitlePacing CSubtitlePacing::FromAppSettings()
{
    const CAppSettings& settings = AppSettings();
    CSubtitlePacing pacing;
    pacing.minimalClearMs = settings.m_subMinimalClearTime;
    pacing.oneLineMs = settings.m_subMinimalDisplayTime1Line;
    pacing.twoLinesMs = settings.m_subMinimalDisplayTime2Line;
    pacing.threeLinesMs = settings.m_subMinimalDisplayTime3Line;
    return pacing;
}

// The buffers are sized once for the largest case: m_packets holds the packets of a PES of
// kMaxPesSize bytes, and m_lastCounters has a slot for each 13-bit PID.
CSubProcessor::CSubProcessor()
    : m_collect(new BYTE[kCollectSize]), m_lastCounters(kSubPidCount, -1),
      m_pes(new BYTE[kMaxPesSize]), m_packets(new BYTE[PesPacketCount(kMaxPesSize) * kSubPacketSize])
{
    m_lastSubtitleTick = m_lastTeletextTick = Now();
    // Adaptation field only, no flags: PID and counter are set before each use.
    std::memset(m_stuffingPacket, 0xFF, sizeof m_stuffingPacket);
    // The adaptation length 0xB7 is 183, which with the four header bytes and the length byte
    // itself fills the 188-byte packet.
    const BYTE head[] = {0x47, 0x04, 0x67, 0x2C, 0xB7, 0x00};
    std::memcpy(m_stuffingPacket, head, sizeof head);
}

CSubProcessor::~CSubProcessor() = default;

// The time-out loop compares its own time with the stamps taken here, so both have to use the same
// tick source.
DWORD CSubProcessor::Now() const
{
    return m_context.ticks != nullptr ? m_context.ticks() : GetTickCount();
}

bool CSubProcessor::Clock(uint64_t& ticks) const
{
    return m_context.clock != nullptr && m_context.clock->ProgramClock(ticks);
}

// The offset may be negative: -200 ms is -18,000 ticks, so tick 9,000 becomes 2^33 - 9,000.
uint64_t CSubProcessor::OffsetTicks(uint64_t ticks) const
{
    return Wrap(int64_t(ticks) + int64_t(m_ptsOffsetMs) * 90);
}

void CSubProcessor::Init(const CSubItemContext& context)
{
    m_context = context;
    m_decoder.SetConfiguredPage(m_teletextPage);
    m_decoder.Reset();
    // Zero means "no time yet" in these fields; SchedulePage and ForwardTeletext test for it.
    m_lastPesPts = m_lastPresentation = m_nextPresentation = 0;
    m_lastInputPts = m_lastOutputPts = 0;
    m_lineCount = m_wordCount = 0;
    m_cleared = m_emptyPage = false;
    m_subtitleClearRequested = m_teletextClearRequested = false;
    m_collected = 0;
    m_lastPesLength = 0;
    m_displaySetsSent = m_displaySetsRefused = 0;
    if (!m_context.applicationFolder.empty())
        m_renderer.SetApplicationFolder(m_context.applicationFolder);
    m_renderer.LoadFont(*this);
    m_subtitleCounter = m_teletextCounter = 0;
    m_encoder.SetDisplaySize(m_width, m_height);
    m_encoder.SetPageId(DWORD(m_pageId));
    m_encoder.ResetVersionTable();
    // Stored as blue, green, red from the high byte down; the encoder wants ARGB.
    const DWORD red = m_textColour & 0xFF;
    const DWORD green = (m_textColour >> 8) & 0xFF;
    const DWORD blue = (m_textColour >> 16) & 0xFF;
    // Alpha is forced to opaque whatever the setting holds. A stored 0x112233 has red 0x33, green
    // 0x22 and blue 0x11 and becomes 0xFF332211.
    m_encoder.SetBaseColour(CDvbSubtitleEncoder::kOverrideClut, 0xFF000000u | (red << 16) | (green << 8) | blue);
    m_encoder.BuildCluts(m_outlineThickness != 0.0f, m_backgroundMode);
    // With -1 the first packet of a PID has no predecessor, so it is not taken for a gap.
    std::fill(m_lastCounters.begin(), m_lastCounters.end(), int8_t(-1));
    // A fresh stamp makes the silence time-outs count from the start of this run.
    m_lastSubtitleTick = m_lastTeletextTick = Now();
}

void CSubProcessor::WritePtsField(BYTE* destination, uint64_t pts)
{
    WritePesPtsField(destination, pts);
}

// ---- PES collection ----

int CSubProcessor::CollectPes(const BYTE* packet, int length)
{
    if (packet == nullptr || length < int(kSubPacketSize))
        return 1;
    const int pid = ((packet[1] & 0x1F) << 8) | packet[2];
    const int counter = packet[3] & 0x0F;
    int8_t& last = m_lastCounters[size_t(pid)];
    // Counters run modulo 16, so 0 follows 15. On a break the collected bytes are dropped, but the
    // packet that shows the break is still handled below, as it may start a new PES.
    if (last >= 0 && counter != ((last + 1) & 0x0F))
        DiscardCollected();
    last = int8_t(counter);
    // Payload marked with a transport error or as scrambled cannot be used. The counter was stored
    // before this test, so the next good packet does not look like a gap as well.
    if ((packet[1] & 0x80) != 0 || (packet[3] >> 6) != 0) {
        DiscardCollected();
        return 1;
    }
    const size_t offset = PayloadOffset(packet);
    const BYTE* payload = packet + offset;
    const size_t size = kSubPacketSize - offset;
    // A unit start is what shows that the previous PES has ended, so a PES is processed when the
    // next one begins. m_collected goes back to 0 even if the new PES is not accepted below; its
    // continuation packets are then ignored.
    if ((packet[1] & 0x40) != 0) {
        if (m_collected != 0) {
            ProcessPes();
            m_collected = 0;
        }
        // Accepts private stream 1 with an EBU data identifier, which must lie in this first
        // packet. A header length of 36 puts it at byte 9 + 36 = 45. The size tests come first, so
        // nothing is read past the payload.
        if (size > 8 && payload[0] == 0 && payload[1] == 0 && payload[2] == 1 && payload[3] == 0xBD &&
            size_t(payload[8]) + 10 < size && IsEbuData(payload[9 + payload[8]])) {
            std::memcpy(m_collect.get(), payload, size);
            m_collected = size;
        }
    } else if (m_collected != 0) {
        // A PES that would fill the buffer is dropped whole; with m_collected at 0 the rest of it
        // is skipped until the next unit start.
        if (m_collected + size < kCollectSize) {
            std::memcpy(m_collect.get() + m_collected, payload, size);
            m_collected += size;
        } else {
            DiscardCollected();
        }
    }
    return 1;
}

void CSubProcessor::ProcessPes()
{
    // Stamped before the checks: a PES that turns out unusable still shows that the input is not
    // silent.
    m_lastTeletextTick = Now();
    const BYTE* pes = m_collect.get();
    const size_t collected = m_collected;
    if (collected < 9 || pes[0] != 0 || pes[1] != 0 || pes[2] != 1)
        return;
    // The declared length excludes the first six bytes, so 178 means a PES of 184 bytes. If more
    // is declared than was collected, the PES is incomplete and is dropped.
    const size_t declared = (size_t(pes[4]) << 8) | pes[5];
    size_t length = 0;
    if (declared != 0 && declared + 6 <= collected)
        length = declared + 6;  // bytes behind the PES (packet padding) are not part of it
    else if (declared == 0 && pes[3] >= 0xE0 && pes[3] <= 0xEF)
        length = collected;
    else
        return;
    const int ptsDtsFlags = pes[7] >> 6;
    // A PES without a PTS leaves the previous value in place. HandlePage falls back on it when no
    // program clock is known.
    if ((ptsDtsFlags == 2 || ptsDtsFlags == 3) && pes[8] >= 5)
        m_lastPesPts = ReadPesPtsField(pes + 9);
    const size_t dataStart = 9 + size_t(pes[8]);
    if (dataStart >= length || !IsEbuData(pes[dataStart]))
        return;
    HandleDataUnits(pes + dataStart + 1, length - dataStart - 1);
}

void CSubProcessor::HandleDataUnits(const BYTE* data, size_t length)
{
    size_t pos = 0;
    // Each pass steps over one whole unit; a unit that runs past the PES ends the walk.
    while (length - pos > 2) {
        const int id = data[pos];
        const size_t unitLength = data[pos + 1];
        // Besides refusing a cut-off unit, this test keeps pos at or below length. The unsigned
        // length - pos in the loop condition therefore cannot wrap.
        if (pos + 2 + unitLength > length)
            return;
        // Other unit kinds, such as stuffing, are stepped over by their length.
        if ((id == 0x02 || id == 0x03) && unitLength == kTeletextUnitLength) {
            BYTE field[kTeletextUnitLength];
            // Teletext bytes arrive in transmission order, so their bits are reversed for the
            // decoder.
            for (int i = 0; i < kTeletextUnitLength; ++i)
                field[i] = ReverseBits(data[pos + 2 + size_t(i)]);
            if (m_decoder.ProcessPacket(id, field))
                HandlePage();
        }
        pos += 2 + unitLength;
    }
}

// ---- pages ----

int CSubProcessor::MinimumDisplayMs() const
{
    // Describes the page handled before the new one, so it must be called before HandlePage
    // overwrites the counts. With words counted the time is 250 ms each within limits: 2 words
    // give 800 ms, 5 give 1,250 and 10 give 2,000. The line count decides only when no words were
    // found.
    if (m_emptyPage)
        return m_context.pacing.minimalClearMs;
    if (m_wordCount > 0)
        return std::clamp(m_wordCount * kWordMs, kShortestWordsMs, kLongestWordsMs);
    if (m_lineCount <= 1)
        return m_context.pacing.oneLineMs;
    return m_lineCount == 2 ? m_context.pacing.twoLinesMs : m_context.pacing.threeLinesMs;
}

uint64_t CSubProcessor::SchedulePage(uint64_t t)
{
    // A wrap of the 33-bit clock also counts as a jump back and starts a new schedule.
    const bool jumpedBack = m_lastPresentation != 0 && t < m_lastPresentation;
    const bool farFromSchedule = PtsDistance(t, m_nextPresentation) >= kScheduleRestartTicks;
    // Keeps the time asked for, not the delayed one returned below, so the next call compares like
    // with like.
    m_lastPresentation = t;
    if (jumpedBack || farFromSchedule) {
        // A new schedule: the page on screen is forgotten, nothing delays this one.
        m_lineCount = m_wordCount = 0;
        // Makes HandlePage send a clear ahead of the new page.
        m_cleared = false;
    } else if (m_nextPresentation != 0) {
        // With m_nextPresentation at 900,000 and a previous page of 5 words, the earliest time is
        // 900,000 + 1,250 x 90 = 1,012,500. A page wanted at 950,000 is moved there; one wanted
        // later keeps its time.
        const uint64_t earliest = Wrap(int64_t(m_nextPresentation) + int64_t(MinimumDisplayMs()) * 90);
        if (PtsDifference(earliest, t) > 0)
            t = earliest;
    }
    return t;
}

void CSubProcessor::HandlePage()
{
    uint64_t clock = 0;
    uint64_t t = OffsetTicks(Clock(clock) ? clock : m_lastPesPts);
    t = SchedulePage(t);
    // SchedulePage has used the old value by now. Zero stays behind if nothing can be encoded
    // below, so the next page finds no schedule to wait for.
    m_nextPresentation = 0;
    m_lastSubtitleTick = Now();
    const std::vector<CTeletextLine>& lines = m_decoder.Lines();
    // The old page is taken down at t and the new one follows after the minimal clear time; 120 ms
    // would be 10,800 ticks. The clear uses the same encoder as the page, so it has to be sent
    // before the page is encoded.
    if (!m_cleared) {
        SendClear(t);
        if (!lines.empty())
            t = Wrap(int64_t(t) + int64_t(m_context.pacing.minimalClearMs) * 90);
        m_cleared = true;
    }
    m_lineCount = m_wordCount = 0;
    // For an empty page the clear is all there is to show. m_emptyPage makes the next page wait
    // just the minimal clear time.
    if (lines.empty()) {
        m_emptyPage = true;
        m_nextPresentation = t;
        return;
    }
    m_lineCount = int(lines.size());
    int words = 0;
    const std::unique_ptr<CSubtitleRegion> regions = LayoutPage(lines, words);
    m_wordCount = words;
    if (!regions || m_encoder.EncodeDisplaySet(regions.get()) == nullptr || m_encoder.GetOutputLength() <= 0)
        return;
    const size_t segments = size_t(m_encoder.GetOutputLength());
    // Estimates the packets from the last PES sent plus this one and allows 15 ms per step and 30
    // ms on top. A last PES of 60 bytes and 3,000 bytes of segments give k = 17. At width 720 that
    // is 285 ms; above 720 three packets count as one step, so p = 6 and the time is 120 ms.
    const size_t k = (m_lastPesLength + kSubPacketSize + segments) / kSubPacketSize;
    const size_t p = m_width > 720 ? (k + 3) / 3 : k;
    m_nextPresentation = Wrap(int64_t(t) + int64_t(p * 15 + 30) * 90);
    SendDisplaySet(t, m_encoder.GetOutput(), segments);
    // Something may be on screen from here on, so the next page starts with a clear.
    m_cleared = false;
    m_emptyPage = false;
}

// Lines that share a row are set side by side from x = 0, and the row is shifted once its full
// width is known. Regions of 200 and 160 pixels on a 720-pixel display shift by 180, to x = 180
// and x = 380. The lines of a row must follow one another, since a change of row closes it.
std::unique_ptr<CSubtitleRegion> CSubProcessor::LayoutPage(const std::vector<CTeletextLine>& lines, int& words)
{
    std::vector<std::unique_ptr<CSubtitleRegion>> regions;
    size_t rowStart = 0;  // first region of the row being laid out
    int rowWidth = 0;
    int row = -1;
    const bool condensed = m_subtitleStandard == 2 || m_subtitleStandard == 7;
    const auto centreRow = [&](size_t end) {
        // A row wider than the display is not shifted; KeepInsideDisplay crops it later.
        const int shift = std::max(0, (m_width - rowWidth) / 2);
        for (size_t i = rowStart; i < end; ++i)
            regions[i]->x += shift;
    };
    for (const CTeletextLine& line : lines) {
        if (line.row != row && row >= 0) {
            centreRow(regions.size());
            rowStart = regions.size();
            rowWidth = 0;
        }
        const bool rowHasText = line.row == row;
        row = line.row;
        words += CountWords(line.text);
        auto region = std::make_unique<CSubtitleRegion>();
        region->clut = m_overrideColour ? CDvbSubtitleEncoder::kOverrideClut : line.colour & 7;
        // The space is rendered as part of the region, so it counts in the row width used for
        // centring.
        const std::u16string text = rowHasText ? u" " + line.text : line.text;
        CGlyphBox box{};
        m_renderer.RenderText(text, *region, &box, condensed);
        region->x = rowWidth;
        // Integer division: 576 lines give 23 per row, so row 20 starts at 460.
        region->y = (m_height / kRowsPerDisplay) * row;
        rowWidth += region->width;
        regions.push_back(std::move(region));
    }
    // The loop centres a row when the next one begins; the last row has none after it.
    if (rowWidth > 0)
        centreRow(regions.size());
    std::unique_ptr<CSubtitleRegion> head;
    // Walking backwards and putting each region in front leaves the list in the original order,
    // with each region owning the next.
    for (auto it = regions.rbegin(); it != regions.rend(); ++it) {
        KeepInsideDisplay(**it);
        (*it)->next = std::move(head);
        head = std::move(*it);
    }
    return head;
}

void CSubProcessor::KeepInsideDisplay(CSubtitleRegion& region) const
{
    if (!region.HasPixels())
        return;
    // Cropping keeps the stride: the bitmap lines stay where they are.
    region.x = std::clamp(region.x, 0, std::max(0, m_width - 1));
    region.width = std::min(region.width, m_width - region.x);
    // The height is cut before y is limited, so the upper limit for y fits the final height. A
    // region too far down moves up whole: height 40 at y = 570 goes to 536 on a 576-line display.
    // One too far right is cropped instead.
    region.height = std::min(region.height, std::max(0, m_height));
    region.y = std::clamp(region.y, 0, std::max(0, m_height - region.height));
    if (region.width <= 0 || region.height <= 0) {
        region.width = region.height = 0;
        region.pixels.clear();
    }
}

// ---- sending ----

void CSubProcessor::SendClear(uint64_t pts)
{
    CSubtitleRegion nothing;
    if (m_encoder.EncodeDisplaySet(&nothing) != nullptr && m_encoder.GetOutputLength() > 0)
        SendDisplaySet(pts, m_encoder.GetOutput(), size_t(m_encoder.GetOutputLength()));
}

bool CSubProcessor::SendDisplaySet(uint64_t pts, const BYTE* segments, size_t length)
{
    // The size limit also keeps the length field within 16 bits: the longest segments allowed,
    // 65,527 bytes, give 65,535.
    if (m_context.sink == nullptr || !HasOutputPid() || length + kPesHeaderSize > kMaxPesSize)
        return false;
    BYTE* pes = m_pes.get();
    // The field counts what follows it: three bytes of flags and header length, five of PTS, then
    // the segments.
    const size_t packetLength = length + 8;
    const BYTE head[] = {0x00, 0x00, 0x01, 0xBD, BYTE(packetLength >> 8), BYTE(packetLength), 0x84, 0x80, 0x05};
    std::memcpy(pes, head, sizeof head);
    WritePtsField(pes + 9, pts);
    std::memcpy(pes + kPesHeaderSize, segments, length);
    // Feeds the packet estimate HandlePage makes for the next page.
    m_lastPesLength = kPesHeaderSize + length;
    const BYTE counterBefore = m_subtitleCounter;
    const size_t bytes = PesToTsPackets(WORD(m_outputPid), pes, m_lastPesLength, m_packets.get(),
                                        PesPacketCount(kMaxPesSize) * kSubPacketSize, m_subtitleCounter);
    if (bytes == 0)
        return false;
    if (!m_context.sink->PushToRing(m_outputPid, m_packets.get(), bytes, m_width > 720)) {
        // Nothing of it went out: the next display set continues the counter unbroken.
        m_subtitleCounter = counterBefore;
        ++m_displaySetsRefused;
        return false;
    }
    ++m_displaySetsSent;
    return true;
}

void CSubProcessor::SendSubtitleStuffing()
{
    m_subtitleClearRequested = false;
    if (m_stuffingMode == 0)
        return;
    // Restamped before the attempt, so if no packet can be sent the request is not raised again
    // until another full time-out.
    m_lastSubtitleTick = Now();
    if (m_stuffingMode == 1) {
        if (m_context.sink == nullptr || !HasOutputPid())
            return;
        m_stuffingPacket[1] = BYTE((m_outputPid >> 8) & 0x1F);
        m_stuffingPacket[2] = BYTE(m_outputPid);
        // A packet without payload repeats the counter of the last one with payload.
        // m_subtitleCounter holds the next value, so with 0 there the packet carries 15.
        m_stuffingPacket[3] = BYTE(0x20 | ((m_subtitleCounter - 1) & 0x0F));
        m_context.sink->PushToRing(m_outputPid, m_stuffingPacket, kSubPacketSize, m_width > 720);
        return;
    }
    uint64_t clock = 0;
    if (!Clock(clock))
        return;
    const uint64_t t = OffsetTicks(clock);
    m_lastPesPts = t;
    SendClear(Wrap(int64_t(t + kStuffingClearDelayTicks)));
}

void CSubProcessor::SendTeletextClear()
{
    // The request is lowered and the tick restamped before the early returns, so a clear that
    // cannot be sent waits for another time-out.
    m_teletextClearRequested = false;
    m_lastTeletextTick = Now();
    // Re-insertion without a PID of its own sends no stream, so there is nothing to
    // clear; PID 0 would put the clear where the PAT belongs.
    if (m_outputTeletext && m_teletextOutputPid == 0)
        return;
    uint64_t clock = 0;
    if (!Clock(clock) || m_context.sink == nullptr)
        return;
    SYSTEMTIME now{};
    GetLocalTime(&now);
    const auto pes = BuildTeletextClearPes(m_teletextPage, OffsetTicks(clock), now);
    const int pid = m_outputTeletext ? m_teletextOutputPid : m_inputPid;
    // Uses the counter of ForwardTeletext, so the clear continues the forwarded stream without a
    // break.
    const size_t bytes = PesToTsPackets(WORD(pid), pes.data(), pes.size(), m_packets.get(),
                                        PesPacketCount(kMaxPesSize) * kSubPacketSize, m_teletextCounter);
    if (bytes != 0)
        m_context.sink->WriteWithStuffing(m_packets.get(), bytes);
}

// ---- teletext re-insertion ----

void CSubProcessor::ForwardTeletext(const BYTE* packet)
{
    if (packet == nullptr || m_context.sink == nullptr)
        return;
    // The caller's packet must stay as it is: the same bytes go to CollectPes and to other items
    // afterwards.
    BYTE copy[kSubPacketSize];
    std::memcpy(copy, packet, kSubPacketSize);
    // Error, unit start and priority bits are kept; only the 13 PID bits change.
    copy[1] = BYTE((copy[1] & 0xE0) | ((m_teletextOutputPid >> 8) & 0x1F));
    copy[2] = BYTE(m_teletextOutputPid);
    copy[3] = BYTE((copy[3] & 0xF0) | m_teletextCounter);
    m_teletextCounter = BYTE((m_teletextCounter + 1) & 0x0F);

    uint64_t clock = 0;
    const size_t offset = PayloadOffset(copy);
    BYTE* pes = copy + offset;
    // True for an unscrambled private stream PES that starts here with a PTS and no DTS, and whose
    // 14 header bytes lie within this packet. Other packets are forwarded with their times
    // untouched.
    const bool ptsOnlyStart = (copy[1] & 0x40) != 0 && offset + 14 <= kSubPacketSize && pes[0] == 0 && pes[1] == 0 &&
                              pes[2] == 1 && pes[3] == 0xBD && ((pes[6] >> 4) & 0x3) == 0 && (pes[7] >> 6) == 2;
    if (ptsOnlyStart && Clock(clock)) {
        const uint64_t inputPts = ReadPesPtsField(pes + 9);
        uint64_t outputPts = inputPts;
        if (RestampsTeletext()) {
            const uint64_t step = PtsDistance(inputPts, m_lastInputPts);
            // Teletext from another input runs on a foreign clock. An anchor ties it to the
            // program clock: 900,000 with no offset gives 901,800. Later stamps keep the input's
            // spacing, so a step of 3,600 gives 905,400. A new anchor is set after an input jump
            // of over 60 ms or when the output falls more than two seconds behind the clock.
            const bool anchor = m_lastOutputPts == 0 || step > kRestampJumpTicks ||
                                PtsDifference(clock, m_lastOutputPts) >= int64_t(kRestampAnchorAgeTicks);
            outputPts = anchor ? Wrap(int64_t(clock) + int64_t(m_ptsOffsetMs + kRestampLeadMs) * 90)
                               : Wrap(int64_t(m_lastOutputPts + step));
            m_lastInputPts = inputPts;
        }
        m_lastOutputPts = outputPts;
        WritePtsField(pes + 9, outputPts);
    }
    m_context.sink->WriteWithStuffing(copy, kSubPacketSize);
}
