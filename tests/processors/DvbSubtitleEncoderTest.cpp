// Display sets of the DVB subtitle encoder read back segment by segment.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "processors/DvbSubtitleEncoder.h"
#include "tests/processors/LogCapture.h"

namespace {

// Encodes small region lists and checks the resulting bytes field by field. Configure prepares an
// encoder, Region builds a filled bitmap that can be chained through next, and Encode passes the
// output to ReadSegments, which checks the framing and copies the payloads out. The tests then
// address payload bytes by fixed offsets, so they first assert the segment order through Types.
// The remaining tests cover refusals, where the encoder returns null or leaves a region out and
// writes a log entry.
struct CSegment {
    BYTE type = 0;
    int pageId = 0;
    std::vector<BYTE> payload;
};

// Splits a PES data field into segments; fails the test on a malformed field.
std::vector<CSegment> ReadSegments(const BYTE* data, size_t length)
{
    std::vector<CSegment> segments;
    EXPECT_GE(length, 3u);
    EXPECT_EQ(data[0], 0x20);
    EXPECT_EQ(data[1], 0x00);
    // The two header bytes are followed by segments: 0x0F, type, page id (2 bytes), payload length
    // (2 bytes), payload. The loop ends at the first byte that is not 0x0F, which should be the
    // closing 0xFF.
    size_t at = 2;
    while (at < length && data[at] == 0x0F) {
        EXPECT_LE(at + 6, length);
        CSegment s;
        s.type = data[at + 1];
        s.pageId = (data[at + 2] << 8) | data[at + 3];
        const size_t size = (size_t(data[at + 4]) << 8) | data[at + 5];
        EXPECT_LE(at + 6 + size, length) << "segment length runs past the field";
        // The end is clamped because EXPECT_LE does not stop the function: a segment length that
        // is too large must not make the copy run past the field.
        s.payload.assign(data + at + 6, data + std::min(length, at + 6 + size));
        segments.push_back(std::move(s));
        at += 6 + size;
    }
    EXPECT_EQ(at + 1, length) << "one end-of-field marker after the last segment";
    EXPECT_EQ(data[length - 1], 0xFF);
    return segments;
}

// The payloads are copies, so the result stays usable when the same encoder makes its next display
// set.
std::vector<CSegment> Encode(CDvbSubtitleEncoder& encoder, const CSubtitleRegion* first)
{
    const BYTE* out = encoder.EncodeDisplaySet(first);
    if (!out) {
        ADD_FAILURE() << "display set refused";
        return {};
    }
    return ReadSegments(out, size_t(encoder.GetOutputLength()));
}

std::string Types(const std::vector<CSegment>& segments)
{
    std::string text;
    for (const CSegment& s : segments) {
        // Two hex digits, a blank and the terminating zero fill the four characters exactly. Each
        // type leaves a blank behind it, which is why the expected strings end in one.
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X ", s.type);
        text += hex;
    }
    return text;
}

// ResetVersionTable is the step that lets the encoder start; without it EncodeDisplaySet returns
// null.
void Configure(CDvbSubtitleEncoder& encoder, int width = 720, int height = 576, DWORD pageId = 1)
{
    encoder.SetDisplaySize(width, height);
    encoder.SetPageId(pageId);
    encoder.ResetVersionTable();
    encoder.BuildCluts(true, 0);
}

// Pixel values are CLUT entry numbers. The position may be negative or beyond the display, which
// the clipping test uses.
std::unique_ptr<CSubtitleRegion> Region(int x, int y, int width, int height, int clut, BYTE fill = 9)
{
    auto region = std::make_unique<CSubtitleRegion>();
    region->Allocate(width, height);
    std::fill(region->pixels.begin(), region->pixels.end(), fill);
    region->x = x;
    region->y = y;
    region->clut = clut;
    return region;
}

// Reads a 16-bit field, high byte first.
int Word(const std::vector<BYTE>& p, size_t at)
{
    return (p[at] << 8) | p[at + 1];
}

}  // namespace

TEST(DvbSubtitleEncoder, NothingWithoutVersionTableOrRegions)
{
    CDvbSubtitleEncoder encoder;
    auto region = Region(0, 0, 4, 2, 7);
    EXPECT_EQ(encoder.EncodeDisplaySet(region.get()), nullptr) << "never started";
    // The version table is now in place, so the next null result comes from the missing region
    // list alone.
    encoder.ResetVersionTable();
    EXPECT_EQ(encoder.EncodeDisplaySet(nullptr), nullptr);
    EXPECT_EQ(encoder.GetOutputLength(), 0);
}

TEST(DvbSubtitleEncoder, EmptyPageIsSeventeenBytesAndCountsPageVersions)
{
    CDvbSubtitleEncoder encoder;
    Configure(encoder);
    // A region without pixels stands for an empty page. Unlike a null list it gives a display set,
    // one whose page names no regions.
    CSubtitleRegion blank;
    // 18 rounds take the 4-bit page version past its wrap: set 15 has version 15, set 16 has 0
    // again and set 17 has 1.
    for (int n = 0; n < 18; ++n) {
        const BYTE* out = encoder.EncodeDisplaySet(&blank);
        ASSERT_NE(out, nullptr);
        ASSERT_EQ(encoder.GetOutputLength(), 17);
        const BYTE version = BYTE(((n % 16) << 4) | 0x04);
        // Two header bytes, a page segment of 6 + 2 bytes, an end segment of 6 bytes without
        // payload, and the marker: 17 in all. 0x28 is the time-out of 40.
        const BYTE expected[17] = {0x20, 0x00, 0x0F, 0x10, 0x00, 0x01, 0x00, 0x02, 0x28, version,
                                   0x0F, 0x80, 0x00, 0x01, 0x00, 0x00, 0xFF};
        ASSERT_EQ(std::memcmp(out, expected, 17), 0) << "display set " << n;
    }
}

TEST(DvbSubtitleEncoder, HighDefinitionStartsWithDisplayDefinition)
{
    CDvbSubtitleEncoder encoder;
    Configure(encoder, 1920, 1080);
    CSubtitleRegion blank;
    const BYTE* out = encoder.EncodeDisplaySet(&blank);
    ASSERT_NE(out, nullptr);
    // The size is sent as the largest coordinate: 1920 - 1 = 0x077F and 1080 - 1 = 0x0437. The 13
    // bytes are the field header and this one segment (2 + 6 + 5); the page behind it is not
    // compared.
    const BYTE expected[13] = {0x20, 0x00, 0x0F, 0x14, 0x00, 0x01, 0x00, 0x05, 0x10, 0x07, 0x7F, 0x04, 0x37};
    EXPECT_EQ(std::memcmp(out, expected, sizeof expected), 0);
}

TEST(DvbSubtitleEncoder, RegionsShareTheSegmentOfTheirClut)
{
    CDvbSubtitleEncoder encoder;
    Configure(encoder, 720, 576, 0x0203);
    auto first = Region(10, 20, 30, 5, 7);
    first->next = Region(50, 20, 8, 5, 7);
    first->next->next = Region(60, 100, 12, 3, 1);
    const auto segments = Encode(encoder, first.get());
    // Three regions use two CLUTs, so there are two segments of type 12. This order fixes the
    // indexes used below: 1 to 3 are regions, 4 and 5 CLUTs, 6 to 8 objects.
    ASSERT_EQ(Types(segments), "10 11 11 11 12 12 13 13 13 80 ");
    for (const CSegment& s : segments)
        EXPECT_EQ(s.pageId, 0x0203);

    const CSegment& page = segments[0];
    // The page payload has two bytes followed by six per region: id, a reserved byte, x and y.
    // Entry i starts at 2 + 6 * i, so the second has its x at 10 and the third its id at 14.
    ASSERT_EQ(page.payload.size(), 2u + 3 * 6);
    EXPECT_EQ(page.payload[0], 40) << "page time-out";
    EXPECT_EQ(Word(page.payload, 10), 50);
    EXPECT_EQ(Word(page.payload, 12), 20);
    EXPECT_EQ(page.payload[14], 2) << "third region id";
    EXPECT_EQ(Word(page.payload, 16), 60);
    EXPECT_EQ(Word(page.payload, 18), 100);

    // Region and object versions run on one counter: 0, 1, 2 for regions, 3, 4, 5 for objects.
    for (int j = 0; j < 3; ++j) {
        const std::vector<BYTE>& rcs = segments[1 + j].payload;
        ASSERT_EQ(rcs.size(), 16u);
        EXPECT_EQ(rcs[0], j);
        EXPECT_EQ(rcs[1] >> 4, j);
        EXPECT_EQ(rcs[1] & 0x08, 0x08) << "entry 0 is transparent, so the region is filled";
        EXPECT_EQ(rcs[6], (2 << 5) | (2 << 2)) << "4-bit compatibility and depth";
        EXPECT_EQ(rcs[7], j == 2 ? 1 : 7) << "CLUT id";
        // Fill pixel codes: the region is filled with entry 0.
        EXPECT_EQ(rcs[8], 0);
        EXPECT_EQ(rcs[9], 0);
        EXPECT_EQ(Word(rcs, 10), j) << "object id";
        const std::vector<BYTE>& ods = segments[6 + j].payload;
        EXPECT_EQ(Word(ods, 0), j);
        EXPECT_EQ(ods[2] >> 4, 3 + j);
    }
    EXPECT_EQ(Word(segments[1].payload, 2), 30);
    EXPECT_EQ(Word(segments[1].payload, 4), 5);
    // CLUT 7 comes before CLUT 1, in the order in which the regions first use them and not by
    // number.
    EXPECT_EQ(segments[4].payload[0], 7);
    EXPECT_EQ(segments[5].payload[0], 1);
    // Two leading bytes, then 16 entries of six bytes each.
    EXPECT_EQ(segments[4].payload.size(), 2u + 6 * 16);
}

TEST(DvbSubtitleEncoder, ObjectDataBlocksAddUpAndKeepTheFieldEven)
{
    CDvbSubtitleEncoder encoder;
    Configure(encoder);
    // Odd and even heights give the two fields equal or unequal numbers of lines. Height 1 is the
    // special case, where no line is left for the bottom field.
    for (int height = 1; height <= 4; ++height) {
        auto region = Region(0, 0, 13, height, 3);
        const BYTE* out = encoder.EncodeDisplaySet(region.get());
        ASSERT_NE(out, nullptr);
        const auto segments = ReadSegments(out, size_t(encoder.GetOutputLength()));
        ASSERT_EQ(segments.size(), 5u);
        const std::vector<BYTE>& ods = segments[3].payload;
        // The block lengths stand at offsets 3 and 5 and the data starts at 7, top field first, so
        // the bottom block begins at 7 + top.
        const int top = Word(ods, 3);
        const int bottom = Word(ods, 5);
        EXPECT_GT(bottom, 0) << "length 0 would mean: repeat the top field";
        if (height == 1) {
            EXPECT_EQ(bottom, 1);
            EXPECT_EQ(ods[7 + top], 0xF0) << "a one-line region's bottom field only ends its line";
        }
        EXPECT_GE(ods.size(), size_t(7 + top + bottom));
        EXPECT_LE(ods.size(), size_t(7 + top + bottom + 1)) << "at most one stuffing byte";
        // Everything before the end segment starts on an even offset of the field.
        EXPECT_EQ((encoder.GetOutputLength() - 7) % 2, 0) << "height " << height;
    }
}

TEST(DvbSubtitleEncoder, BaseColoursConvertToStudioRangeYCrCb)
{
    struct Case {
        DWORD argb;
        BYTE y, cr, cb;
    };
    // White and black mark the ends of the luma range, 235 and 16, with both colour differences at
    // the neutral 128. Red and yellow take Cr to 240 and Cb to 16, the ends of the chroma range.
    const Case cases[] = {{0xFFFFFFFF, 235, 128, 128}, {0xFFFF0000, 82, 240, 90}, {0xFFFFFF00, 210, 146, 16},
                          {0xFF000000, 16, 128, 128}};
    for (const Case& c : cases) {
        const CSubtitleClutEntry e = CDvbSubtitleEncoder::BaseColourEntry(c.argb);
        EXPECT_EQ(e.y, c.y) << std::hex << c.argb;
        EXPECT_EQ(e.cr, c.cr) << std::hex << c.argb;
        EXPECT_EQ(e.cb, c.cb) << std::hex << c.argb;
    }
}

TEST(DvbSubtitleEncoder, ClutShadesAndTransparency)
{
    CDvbSubtitleEncoder encoder;
    Configure(encoder);
    // Outline off on a solid box: text shades below the box alpha darken the base luma.
    encoder.BuildCluts(false, 2);
    // This refers to the encoder's own CLUT, so its entries have to be checked before the loop
    // below builds the CLUTs anew.
    const CSubtitleClut& red = encoder.Clut(1);
    // The red base luma 82 is scaled by 32/256: 2624 / 256 gives 10 in whole numbers. Cr keeps its
    // full value of 240.
    EXPECT_EQ(red.entries[9].y, BYTE(82 * 32 / 256));
    EXPECT_EQ(red.entries[9].cr, 240);
    EXPECT_EQ(red.entries[9].alpha, 238) << "the box alpha";
    for (int mode = 0; mode < 3; ++mode) {
        for (bool outline : {false, true}) {
            encoder.SetBaseColour(8, 0xFF123456);
            // The changed base colour is followed by a rebuild. Entry 0 has to stay transparent
            // for each mix of outline and box mode, because regions are filled with it.
            encoder.BuildCluts(outline, mode);
            for (int i = 0; i < CDvbSubtitleEncoder::kClutCount; ++i)
                EXPECT_EQ(encoder.Clut(i).entries[0].alpha, 0) << "clut " << i << " mode " << mode;
        }
    }

    // Opaque black is sent with Y 16 (Y 0 would mean transparent), transparent entries with Y 0.
    encoder.BuildCluts(true, 2);
    auto region = Region(0, 0, 4, 2, 0);
    const auto segments = Encode(encoder, region.get());
    ASSERT_EQ(Types(segments), "10 11 12 13 80 ");
    const std::vector<BYTE>& cds = segments[2].payload;
    // Each entry has six bytes behind the two leading ones: number, flags, Y, Cr, Cb and
    // transparency. Entry 15 therefore starts at 2 + 90 = 92.
    const BYTE* entry0 = &cds[2];
    EXPECT_EQ(entry0[1], 0x40 | 0x01) << "4-bit entry, full range";
    EXPECT_EQ(entry0[2], 0);
    EXPECT_EQ(entry0[5], 255) << "fully transparent";
    const BYTE* entry15 = &cds[2 + 15 * 6];
    EXPECT_EQ(entry15[0], 15);
    EXPECT_EQ(entry15[2], 223) << "outline shades: text luma ramps up to 223";
    const BYTE* entry7 = &cds[2 + 7 * 6];
    EXPECT_EQ(entry7[2], 16) << "opaque black box";
    // The last byte is transparency, the reverse of alpha: 255 - 0xEE = 17.
    EXPECT_EQ(entry7[5], 255 - 0xEE);
}

TEST(DvbSubtitleEncoder, RegionsAreClippedToTheDisplay)
{
    CDvbSubtitleEncoder encoder;
    Configure(encoder);
    auto first = Region(700, 570, 40, 10, 7);    // sticks out right and below
    first->next = Region(-5, -3, 10, 6, 7);      // sticks out left and above
    first->next->next = Region(720, 0, 10, 10, 7);  // wholly beside the display
    const auto segments = Encode(encoder, first.get());
    // Two segments of type 11 for three regions: the one at x 720 has no pixel on a display 720
    // wide and is dropped.
    ASSERT_EQ(Types(segments), "10 11 11 12 13 13 80 ");
    const std::vector<BYTE>& page = segments[0].payload;
    EXPECT_EQ(Word(page, 4), 700);
    EXPECT_EQ(Word(page, 6), 570);
    // Negative positions move to 0 and the size shrinks by what was cut: 10 - 5 = 5 wide and 6 - 3
    // = 3 high. The first region keeps its corner and loses its far edges: 720 - 700 = 20 and 576
    // - 570 = 6.
    EXPECT_EQ(Word(page, 10), 0);
    EXPECT_EQ(Word(page, 12), 0);
    EXPECT_EQ(Word(segments[1].payload, 2), 20);
    EXPECT_EQ(Word(segments[1].payload, 4), 6);
    EXPECT_EQ(Word(segments[2].payload, 2), 5);
    EXPECT_EQ(Word(segments[2].payload, 4), 3);
}

TEST(DvbSubtitleEncoder, RefusesADisplaySetTooLargeForOnePesWithALogEntry)
{
    CDvbSubtitleEncoder encoder;
    Configure(encoder, 1920, 1080);
    auto region = Region(0, 0, 1920, 200, 7);
    // The fixed seed gives the same noise in each run, so the coded size does not vary.
    std::mt19937 random(7);
    // 1920 x 200 pixels at about half a byte come to roughly 190 KB, far beyond one packet. The
    // remainder keeps the values within the 16 entries.
    for (BYTE& p : region->pixels)
        p = BYTE(random() % 16);  // noise: about half a byte per pixel
    CLogCapture log;
    EXPECT_EQ(encoder.EncodeDisplaySet(region.get()), nullptr);
    EXPECT_EQ(encoder.GetOutputLength(), 0);
    const std::vector<std::string> entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_NE(entries[0].find("does not fit one PES packet"), std::string::npos) << entries[0];

    // The largest set that fits is sent: shrink the region until it does.
    region->height = 50;
    const BYTE* out = encoder.EncodeDisplaySet(region.get());
    ASSERT_NE(out, nullptr);
    EXPECT_LE(encoder.GetOutputLength(), int64_t(CDvbSubtitleEncoder::kMaxDisplaySetBytes));
}

TEST(DvbSubtitleEncoder, RefusesMoreRegionsThanRegionIdsCanName)
{
    CDvbSubtitleEncoder encoder;
    Configure(encoder);
    auto first = Region(0, 0, 2, 1, 7);
    CSubtitleRegion* last = first.get();
    // Region ids have one byte, so 256 regions can be named and this list has 257. The positions
    // stay inside 720 x 576, so clipping does not bring the count down.
    for (int i = 1; i < 257; ++i) {
        last->next = Region(i % 700, i / 2, 2, 1, 7);
        last = last->next.get();
    }
    CLogCapture log;
    EXPECT_EQ(encoder.EncodeDisplaySet(first.get()), nullptr);
    EXPECT_EQ(log.Entries().size(), 1u);
    // Dropping this link frees the rest of the chain and leaves last dangling. The next call also
    // shows that a refusal does not block later display sets.
    first->next->next.reset();  // two regions remain
    EXPECT_NE(encoder.EncodeDisplaySet(first.get()), nullptr);
}

TEST(DvbSubtitleEncoder, LeavesOutARegionWithAnUnknownClutAndSaysSo)
{
    CDvbSubtitleEncoder encoder;
    Configure(encoder);
    auto first = Region(0, 0, 4, 2, 7);
    // Valid ids run from 0 to kClutCount - 1, so this is the first one too high; the next region
    // has one below the range.
    first->next = Region(10, 0, 4, 2, CDvbSubtitleEncoder::kClutCount);
    first->next->next = Region(20, 0, 4, 2, -1);
    CLogCapture log;
    const auto segments = Encode(encoder, first.get());
    // A bad CLUT id costs just that region, with one log entry for each; the display set itself is
    // still sent.
    EXPECT_EQ(Types(segments), "10 11 12 13 80 ");
    const std::vector<std::string> entries = log.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_NE(entries[0].find("CLUT 9"), std::string::npos) << entries[0];
}

TEST(DvbSubtitleEncoder, RefusesADisplaySizeItsFieldsCannotCarry)
{
    struct Case {
        int width, height;
    };
    // One dimension per case is out of range. Configure accepts the values, and the refusal comes
    // when a display set is encoded.
    const Case cases[] = {{0, 576}, {720, -1}, {65536, 1080}};
    for (const Case& c : cases) {
        CDvbSubtitleEncoder encoder;
        Configure(encoder, c.width, c.height);
        // A blank page leaves the display size as the sole reason for a refusal.
        CSubtitleRegion blank;
        CLogCapture log;
        EXPECT_EQ(encoder.EncodeDisplaySet(&blank), nullptr) << c.width << "x" << c.height;
        EXPECT_EQ(log.Entries().size(), 1u);
    }
}
