/*
 * Builds a complete DVB subtitle display set in one buffer owned by the encoder. The version table
 * must exist and the CLUTs must be filled before EncodeDisplaySet is given a linked list of
 * regions. It clips them to the display and writes, through CSegmentWriter, an optional display
 * definition, the page, the regions, their CLUTs, the objects and an end marker. A region's index
 * in the clipped list is both its region id and its object id, which ties these segments together.
 * Overflows are remembered during writing and checked once at the end, so a set is handed out
 * whole or not at all.
 */
#include "processors/DvbSubtitleEncoder.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "processors/BitWriter.h"
#include "processors/DvbPixelCoding.h"
#include "core/LogEntry.h"

namespace {

constexpr BYTE kDataIdentifier = 0x20;
constexpr BYTE kSubtitleStreamId = 0x00;
constexpr BYTE kSyncByte = 0x0F;
constexpr BYTE kPageCompositionSegment = 0x10;
constexpr BYTE kRegionCompositionSegment = 0x11;
constexpr BYTE kClutDefinitionSegment = 0x12;
constexpr BYTE kObjectDataSegment = 0x13;
constexpr BYTE kDisplayDefinitionSegment = 0x14;
constexpr BYTE kEndOfDisplaySetSegment = 0x80;
constexpr BYTE kEndOfPesDataField = 0xFF;
constexpr BYTE kPageTimeOutSeconds = 40;
constexpr BYTE kPageStateAcquisitionPoint = 0x01;
constexpr BYTE kDdsVersion = 1;
constexpr int32_t kStandardWidth = 720;
constexpr int32_t kStandardHeight = 576;
// region_width/height and display_width-1 are 16-bit fields.
constexpr int32_t kMaxDisplaySide = 0xFFFF;

// ARGB: opaque black, red, green, yellow, blue, magenta, cyan and white; the last, for
// kOverrideClut, has alpha 0 until SetBaseColour replaces it.
constexpr DWORD kDefaultBaseColours[CDvbSubtitleEncoder::kClutCount] = {
    0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF, 0x00000000};
constexpr BYTE kAlphaRamp[16] = {0x00, 0x50, 0x80, 0x98, 0xB8, 0xC8, 0xDA, 0xEE,
                                 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
// The region background entry of each background mode (transparent, ghost box, solid box).
constexpr int kBackgroundEntry[3] = {0, 3, 7};

BYTE ClampByte(int value)
{
    return BYTE(std::clamp(value, 0, 255));
}

// The attribute has the compiler check the arguments. Long text is cut to the buffer, and it is
// passed on through "%s" so that a percent sign in it is not read as a format again.
void PostEncoderError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PostEncoderError(const char* format, ...)
{
    char text[kLogEntryTextSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    PostLogEntry(nullptr, UM_LOG_ENTRY, 1, -1, 0, 0, 0, "%s", text);
}

// A region as sent: the part of its bitmap that lies on the display.
struct CPlacedRegion {
    CSubtitlePixelView bitmap;
    int32_t x = 0;
    int32_t y = 0;
    int clut = 0;
};

// Clips in 64 bits because x + width can exceed int32_t. At x -10, y -2 with width and stride 100,
// left is 0 and right 90, so 90 columns remain and the pixel offset is 2 x 100 + 10 = 210. The
// view points into the region's own pixels, so the region must outlive it.
bool PlaceOnDisplay(const CSubtitleRegion& region, int32_t displayWidth, int32_t displayHeight, CPlacedRegion& placed)
{
    if (!region.HasPixels())
        return false;
    const int64_t left = std::max<int64_t>(region.x, 0);
    const int64_t top = std::max<int64_t>(region.y, 0);
    const int64_t right = std::min<int64_t>(int64_t(region.x) + region.width, displayWidth);
    const int64_t bottom = std::min<int64_t>(int64_t(region.y) + region.height, displayHeight);
    if (right <= left || bottom <= top)
        return false;
    const size_t offset = size_t(top - region.y) * size_t(region.stride) + size_t(left - region.x);
    placed.bitmap = {region.pixels.data() + offset, region.stride, int(right - left), int(bottom - top)};
    placed.x = int32_t(left);
    placed.y = int32_t(top);
    placed.clut = region.clut;
    return true;
}

// Writes the segments of one display set; remembers whether a length field overflowed.
class CSegmentWriter {
public:
    CSegmentWriter(BYTE* buffer, size_t capacity, DWORD pageId) : m_bits(buffer, capacity), m_pageId(pageId) {}

    CBitWriter& Bits() { return m_bits; }

    // Segment header with a zero length; returns where the length goes.
    size_t Begin(BYTE segmentType)
    {
        m_bits.WriteByte(kSyncByte);
        m_bits.WriteByte(segmentType);
        m_bits.WriteWord16(WORD(m_pageId));
        const size_t lengthAt = m_bits.BytesWritten();
        m_bits.WriteWord16(0);
        return lengthAt;
    }

    // The 2 is the length field itself, which does not count; the end marker has nothing behind it
    // and so gets length 0.
    void End(size_t lengthAt) { FillLength(lengthAt, m_bits.BytesWritten() - lengthAt - 2); }

    void FillLength(size_t at, size_t value)
    {
        // Without a buffer overflow the reserved field lies inside the buffer, so a refused patch
        // means the value exceeds 16 bits.
        if (!m_bits.Overflowed() && !m_bits.PatchWord16(at, value))
            m_lengthOverflow = true;
    }

    bool Failed() const { return m_lengthOverflow || m_bits.Overflowed(); }

private:
    CBitWriter m_bits;
    DWORD m_pageId;
    bool m_lengthOverflow = false;
};

int DepthCode(int entryCount)
{
    return entryCount == 4 ? 1 : entryCount == 16 ? 2 : 3;
}

// Finds the first fully transparent entry for the region background. A 16-entry CLUT without one
// gives 16, and the caller then clears the fill flag.
int FillEntry(const CSubtitleClut& clut)
{
    for (int k = 0; k < clut.entryCount; ++k) {
        if (clut.entries[k].alpha == 0)
            return k;
    }
    return clut.entryCount;
}

// Follows the same rule as WritePixelDataField: counts other than 4 and 16 mean 8-bit. Using
// another rule here would make the announced depth disagree with the pixel codes.
int ClutEntryCount(const CSubtitleClut& clut)
{
    return clut.entryCount == 4 || clut.entryCount == 16 ? clut.entryCount : 256;
}

// Needed only beyond 720x576, the display size decoders assume without this segment. Sizes are
// sent less one: 1920 goes out as 1919.
void WriteDisplayDefinition(CSegmentWriter& w, int32_t width, int32_t height)
{
    const size_t at = w.Begin(kDisplayDefinitionSegment);
    w.Bits().WriteBits(kDdsVersion, 4);
    w.Bits().WriteBits(0, 4);  // display_window_flag, reserved
    w.Bits().WriteWord16(WORD(width - 1));
    w.Bits().WriteWord16(WORD(height - 1));
    w.End(at);
}

// Records each clipped size in versions.regionSizes, which WriteRegionComposition reads by index,
// so the page has to be written first.
void WritePageComposition(CSegmentWriter& w, CSubtitleVersionTable& versions, const std::vector<CPlacedRegion>& regions)
{
    const size_t at = w.Begin(kPageCompositionSegment);
    w.Bits().WriteByte(kPageTimeOutSeconds);
    w.Bits().WriteBits(CSubtitleVersionTable::Take(versions.pageVersion), 4);
    w.Bits().WriteBits(kPageStateAcquisitionPoint, 2);
    w.Bits().WriteBits(0, 2);
    versions.regionSizes.clear();
    for (size_t i = 0; i < regions.size(); ++i) {
        w.Bits().WriteByte(BYTE(i));
        w.Bits().WriteByte(0);
        w.Bits().WriteWord16(WORD(regions[i].x));
        w.Bits().WriteWord16(WORD(regions[i].y));
        versions.regionSizes.emplace_back(regions[i].bitmap.width, regions[i].bitmap.height);
    }
    versions.regionCount = int32_t(regions.size());
    w.End(at);
}

void WriteRegionComposition(CSegmentWriter& w, CSubtitleVersionTable& versions, int index, const CSubtitleClut& clut)
{
    const int entries = ClutEntryCount(clut);
    const int depth = DepthCode(entries);
    const int fill = FillEntry(clut);
    const size_t at = w.Begin(kRegionCompositionSegment);
    CBitWriter& b = w.Bits();
    b.WriteByte(BYTE(index));
    b.WriteBits(CSubtitleVersionTable::Take(versions.regionVersion), 4);
    b.WriteBits(fill < entries ? 1 : 0, 1);
    b.WriteBits(0, 3);
    b.WriteWord16(WORD(versions.regionSizes[index].first));
    b.WriteWord16(WORD(versions.regionSizes[index].second));
    b.WriteBits(DWORD(depth), 3);  // level of compatibility
    b.WriteBits(DWORD(depth), 3);  // depth
    b.WriteBits(0, 2);
    b.WriteByte(BYTE(clut.id));
    // The background entry is sent as an 8-bit, a 4-bit and a 2-bit pixel code, one for each
    // region depth; entry 5 would give 5, 5 and 1.
    b.WriteByte(BYTE(fill));
    b.WriteBits(DWORD(fill) & 0x0F, 4);
    b.WriteBits(DWORD(fill) & 0x03, 2);
    b.WriteBits(0, 2);
    b.WriteWord16(WORD(index));  // object_id
    b.WriteBits(0, 2);           // basic bitmap object
    b.WriteBits(0, 2);           // provided in the stream
    b.WriteBits(0, 12);          // horizontal position
    b.WriteBits(0, 4);
    b.WriteBits(0, 12);          // vertical position
    w.End(at);
}

void WriteClutDefinition(CSegmentWriter& w, CSubtitleVersionTable& versions, const CSubtitleClut& clut)
{
    const int entries = ClutEntryCount(clut);
    const size_t at = w.Begin(kClutDefinitionSegment);
    CBitWriter& b = w.Bits();
    b.WriteByte(BYTE(clut.id));
    b.WriteBits(CSubtitleVersionTable::Take(versions.clutVersion), 4);
    b.WriteBits(0, 4);
    // Marks the CLUT depth the entry belongs to. With the full-range bit added, a 16-entry CLUT
    // sends 0x41, and each entry takes 6 bytes.
    const BYTE depthFlags = BYTE((entries == 4 ? 0x80 : 0) | (entries == 16 ? 0x40 : 0) | (entries == 256 ? 0x20 : 0));
    for (int k = 0; k < entries; ++k) {
        const CSubtitleClutEntry& e = clut.entries[k];
        b.WriteByte(BYTE(k));
        b.WriteByte(BYTE(depthFlags | 0x01));  // full_range_flag
        // Y 0 means "transparent" to decoders, so opaque black is sent as 16.
        b.WriteByte(e.alpha == 0 ? 0 : (e.y == 0 ? 16 : e.y));
        b.WriteByte(e.cr);
        b.WriteByte(e.cb);
        // The field holds transparency, the inverse of alpha: opaque 255 becomes 0.
        b.WriteByte(BYTE(255 - e.alpha));
    }
    w.End(at);
}

// The field lengths are known only after the pixels are coded, so both are reserved as zero and
// patched afterwards. The version is drawn from regionVersion, the counter the region compositions
// also use.
void WriteObjectData(CSegmentWriter& w, CSubtitleVersionTable& versions, int index, const CPlacedRegion& region,
                     const CSubtitleClut& clut)
{
    const int entries = ClutEntryCount(clut);
    const size_t at = w.Begin(kObjectDataSegment);
    CBitWriter& b = w.Bits();
    b.WriteWord16(WORD(index));
    b.WriteBits(CSubtitleVersionTable::Take(versions.regionVersion), 4);
    b.WriteBits(0, 4);  // pixel coding, non-modifying colour flag, reserved
    const size_t topLengthAt = b.BytesWritten();
    b.WriteWord16(0);
    const size_t bottomLengthAt = b.BytesWritten();
    b.WriteWord16(0);
    const size_t topStart = b.BytesWritten();
    WritePixelDataField(b, region.bitmap, entries, true);
    const size_t bottomStart = b.BytesWritten();
    WritePixelDataField(b, region.bitmap, entries, false);
    // A bottom block of length 0 tells decoders to repeat the top field one line
    // down, which for a one-line region lies outside it: send a lone line end.
    if (b.BytesWritten() == bottomStart)
        b.WriteByte(kEndOfObjectLine);
    w.FillLength(topLengthAt, bottomStart - topStart);
    w.FillLength(bottomLengthAt, b.BytesWritten() - bottomStart);
    b.AlignToByte();
    if (b.BytesWritten() % 2 != 0)
        b.WriteByte(0x00);
    w.End(at);
}

}  // namespace

// Sets only base colours and ids; the colours reach the CLUT entries through BuildCluts, and
// encoding yields null until ResetVersionTable has run.
CDvbSubtitleEncoder::CDvbSubtitleEncoder() : m_output(new BYTE[kOutputBufferSize])
{
    std::copy(std::begin(kDefaultBaseColours), std::end(kDefaultBaseColours), m_baseColours);
    for (int i = 0; i < kClutCount; ++i)
        m_cluts[i].id = i;
}

CDvbSubtitleEncoder::~CDvbSubtitleEncoder() = default;

void CDvbSubtitleEncoder::SetDisplaySize(int32_t width, int32_t height)
{
    m_displayWidth = width;
    m_displayHeight = height;
}

void CDvbSubtitleEncoder::ResetVersionTable()
{
    m_versions = std::make_unique<CSubtitleVersionTable>();
}

// An index out of range is ignored. A new colour shows only after the next BuildCluts.
void CDvbSubtitleEncoder::SetBaseColour(int clut, DWORD argb)
{
    if (clut >= 0 && clut < kClutCount)
        m_baseColours[clut] = argb;
}

// The weights are scaled by 256, and adding 128 rounds before the shift. White gives Y 235 with Cr
// and Cb 128; red gives Y 82, Cr 240, Cb 90.
CSubtitleClutEntry CDvbSubtitleEncoder::BaseColourEntry(DWORD argb)
{
    const int r = int((argb >> 16) & 0xFF);
    const int g = int((argb >> 8) & 0xFF);
    const int b = int(argb & 0xFF);
    return {ClampByte(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16),
            ClampByte(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128),
            ClampByte(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128), BYTE(argb >> 24)};
}

// Entries 0 to 7 are black with rising alpha; 8 to 15 carry the base colour's Cr and Cb. Entries
// changed through Clut() are overwritten, and an unknown mode counts as transparent.
void CDvbSubtitleEncoder::BuildCluts(bool outlineOn, int backgroundMode)
{
    const int backgroundEntry = backgroundMode >= 0 && backgroundMode <= 2 ? kBackgroundEntry[backgroundMode] : 0;
    for (int i = 0; i < kClutCount; ++i) {
        CSubtitleClut& clut = m_cluts[i];
        clut.id = i;
        clut.entryCount = 16;
        const CSubtitleClutEntry base = BaseColourEntry(m_baseColours[i]);
        const int a = base.alpha;
        for (int k = 0; k < 8; ++k)
            clut.entries[k] = {0, 128, 128, BYTE(kAlphaRamp[k] * a / 255)};
        // Read only after entries 0 to 7 are filled, since the upper entries are compared with
        // this alpha.
        const int backgroundAlpha = clut.entries[backgroundEntry].alpha;
        for (int k = 8; k < 16; ++k) {
            const int level = k - 8;
            CSubtitleClutEntry& e = clut.entries[k];
            e.cr = base.cr;
            e.cb = base.cb;
            if (outlineOn) {
                // Spreads luma over the levels: level 1 gives 31, level 7 gives 223.
                e.y = BYTE(level * 8160 / 256);
                e.alpha = BYTE(kAlphaRamp[k] * a / 255);
            } else if (level * 32 < backgroundAlpha) {
                // Levels weaker than the box keep one alpha and vary in luma. With an opaque base,
                // the ghost box (152) covers levels 0 to 4, the solid box (238) all eight, and the
                // transparent mode none. White at level 7 in the solid box gets 235 x 224 / 256 =
                // 205.
                e.y = BYTE(base.y * (level * 32) / 256);
                e.alpha = BYTE(backgroundAlpha * a / 255);
            } else {
                // Where the level exceeds the box, it is expressed as alpha instead, from 0 up to
                // 224 in steps of 32.
                e.y = 255;
                e.alpha = BYTE(level * 32);
            }
        }
    }
}

// The result points into the encoder's own buffer, which the next display set overwrites; its size
// comes from GetOutputLength().
const BYTE* CDvbSubtitleEncoder::EncodeDisplaySet(const CSubtitleRegion* first)
{
    if (!m_versions)
        return nullptr;
    m_versions->regionCount = 0;
    if (!first)
        return nullptr;
    if (m_displayWidth < 1 || m_displayHeight < 1 || m_displayWidth > kMaxDisplaySide ||
        m_displayHeight > kMaxDisplaySide) {
        PostEncoderError("DVB subtitle page %u: display size %dx%d is invalid; display set not sent",
                         unsigned(m_pageId), int(m_displayWidth), int(m_displayHeight));
        return nullptr;
    }

    std::vector<CPlacedRegion> regions;
    const bool showsRegions = first->HasPixels();
    // Gathers at most one region over the limit, 257, which is enough for the check below to
    // refuse the list. Regions clipped away do not count towards it.
    for (const CSubtitleRegion* r = showsRegions ? first : nullptr; r && regions.size() <= size_t(kMaxRegions);
         r = r->next.get()) {
        if (r->clut < 0 || r->clut >= kClutCount) {
            PostEncoderError("DVB subtitle page %u: a region names CLUT %d, which does not exist; region left out",
                             unsigned(m_pageId), int(r->clut));
            continue;
        }
        CPlacedRegion placed;
        if (PlaceOnDisplay(*r, m_displayWidth, m_displayHeight, placed))
            regions.push_back(placed);
    }
    if (regions.size() > size_t(kMaxRegions)) {
        PostEncoderError("DVB subtitle page %u: more than %d regions for one display set; display set not sent",
                         unsigned(m_pageId), kMaxRegions);
        return nullptr;
    }

    CSegmentWriter w(m_output.get(), kOutputBufferSize, m_pageId);
    w.Bits().WriteByte(kDataIdentifier);
    w.Bits().WriteByte(kSubtitleStreamId);
    if (m_displayWidth > kStandardWidth || m_displayHeight > kStandardHeight)
        WriteDisplayDefinition(w, m_displayWidth, m_displayHeight);
    WritePageComposition(w, *m_versions, regions);
    for (size_t i = 0; i < regions.size(); ++i)
        WriteRegionComposition(w, *m_versions, int(i), m_cluts[regions[i].clut]);
    bool clutWritten[kClutCount] = {};
    for (const CPlacedRegion& region : regions) {
        // Regions may share a CLUT, which is then sent once.
        if (!clutWritten[region.clut])
            WriteClutDefinition(w, *m_versions, m_cluts[region.clut]);
        clutWritten[region.clut] = true;
    }
    for (size_t i = 0; i < regions.size(); ++i)
        WriteObjectData(w, *m_versions, int(i), regions[i], m_cluts[regions[i].clut]);
    const size_t endAt = w.Begin(kEndOfDisplaySetSegment);
    w.End(endAt);
    w.Bits().WriteByte(kEndOfPesDataField);

    const size_t length = w.Bits().BytesWritten();
    // The limit of 65527 bytes is far below the buffer size, so a set can fit the buffer and still
    // be refused here. Clearing the length keeps the refused bytes from being reported as output.
    if (w.Failed() || length > kMaxDisplaySetBytes) {
        PostEncoderError("DVB subtitle page %u: display set of %s%zu bytes does not fit one PES packet (%zu); not sent",
                         unsigned(m_pageId), w.Bits().Overflowed() ? "over " : "", length, kMaxDisplaySetBytes);
        m_outputLength = 0;
        return nullptr;
    }
    m_outputLength = int64_t(length);
    return m_output.get();
}
