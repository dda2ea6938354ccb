// Edit markers: which lines or characters a marker covers, how it follows
// deleted lines or text, what its assignments copy, and the archive form of
// each kind (cut archives end in an archive error).
#include <gtest/gtest.h>

#include <memory>

#include "OutlineTestSupport.h"
#include "toolkit/controls/outline/KTHiliteMarker.h"
#include "toolkit/controls/outline/KTLineColorMarker.h"

using archive_bytes::Bytes;

namespace {

// Two tables drive the range tests: each row fills a marker's public fields, asks how the marker
// lies to a range, deletes that same range and compares what is left. Line markers count whole
// lines with both ends included, while highlights use half-open character offsets, so the two
// tables differ at the edges. The remaining tests cover the base marker, the assignments and the
// archive, where each kind is stored both as bare fields and as an object that can be created
// again from its class.
struct LineCase {
    const char* why;
    int line, count;     // the marker: lines line .. line + count
    int from, to;        // the lines [from, to]
    int inRange;         // IsInLineRange
    int lineAfter, countAfter;  // after the lines [from, to] were deleted
};

const LineCase kLineCases[] = {
    {"apart, before the range", 2, 1, 5, 8, 0, 2, 1},
    {"apart, after the range", 10, 2, 5, 8, 0, 10, 2},
    {"wholly inside is left for its owner", 5, 2, 4, 8, 1, 5, 2},
    {"starts inside and goes on after it", 6, 4, 5, 8, 2, 5, 1},
    {"reaches into the range from above", 3, 3, 5, 8, 2, 3, 1},
    {"encloses the range", 2, 10, 5, 8, 2, 2, 6},
    {"one line at the range's first line", 5, 0, 5, 8, 1, 5, 0},
    {"its last line is the range's first", 3, 2, 5, 8, 2, 3, 1},
};

class LineColorMarkerLines : public testing::TestWithParam<LineCase> {};

TEST_P(LineColorMarkerLines, CoverAndFollowDeletedLines)
{
    const LineCase& c = GetParam();
    CKTLineColorMarker marker;
    marker.m_lineNumber = c.line;
    marker.m_lineCount = c.count;
    // Asked before the deletion, which changes the fields that the answer depends on.
    EXPECT_EQ(marker.IsInLineRange(c.from, c.to), c.inRange) << c.why;
    marker.UpdateOnLinesDeleted(c.from, c.to);
    EXPECT_EQ(marker.m_lineNumber, c.lineAfter) << c.why;
    EXPECT_EQ(marker.m_lineCount, c.countAfter) << c.why;
}

INSTANTIATE_TEST_SUITE_P(Table, LineColorMarkerLines, testing::ValuesIn(kLineCases));

struct OffsetCase {
    const char* why;
    int start, end;  // the highlight [start, end)
    int from, to;    // the text [from, to)
    int inRange;     // IsInOffsetRange
    int startAfter, endAfter;  // after [from, to) was deleted
};

// Both ranges leave out their end, so [5, 10) does not touch [10, 20). From [15, 25) five
// characters survive and now start at 10: [10, 15). Unlike a line marker, a highlight wholly
// inside shrinks to an empty one at the range's start. An empty highlight counts as inside at 10
// but as outside at 20. One behind the range, such as [25, 30), is not moved.
const OffsetCase kOffsetCases[] = {
    {"apart, before", 0, 5, 10, 20, 0, 0, 5},
    {"apart, after", 25, 30, 10, 20, 0, 25, 30},
    {"ends where the range starts", 5, 10, 10, 20, 0, 5, 10},
    {"inside", 12, 15, 10, 20, 1, 10, 10},
    {"the whole range", 10, 20, 10, 20, 1, 10, 10},
    {"starts inside, ends after", 15, 25, 10, 20, 2, 10, 15},
    {"starts before, ends inside", 5, 15, 10, 20, 2, 5, 10},
    {"encloses the range", 5, 25, 10, 20, 2, 5, 15},
    {"empty, at the range's start", 10, 10, 10, 20, 1, 10, 10},
    {"empty, inside", 15, 15, 10, 20, 1, 10, 10},
    {"empty, at the range's end", 20, 20, 10, 20, 0, 20, 20},
    {"empty, before", 3, 3, 10, 20, 0, 3, 3},
};

class HiliteMarkerOffsets : public testing::TestWithParam<OffsetCase> {};

TEST_P(HiliteMarkerOffsets, CoverAndFollowDeletedText)
{
    const OffsetCase& c = GetParam();
    CKTHiliteMarker marker;
    marker.m_startOffset = c.start;
    marker.m_endOffset = c.end;
    EXPECT_EQ(marker.IsInOffsetRange(c.from, c.to), c.inRange) << c.why;
    marker.UpdateOnTextDeleted(c.from, c.to);
    EXPECT_EQ(marker.m_startOffset, c.startAfter) << c.why;
    EXPECT_EQ(marker.m_endOffset, c.endAfter) << c.why;
}

INSTANTIATE_TEST_SUITE_P(Table, HiliteMarkerOffsets, testing::ValuesIn(kOffsetCases));

TEST(EditMarker, TheBaseMarkerAnswersByItsLineAndData)
{
    CKTEditMarker marker;
    EXPECT_EQ(marker.m_lineNumber, -1);
    EXPECT_EQ(marker.m_markerType, 0);
    marker.m_lineNumber = 4;
    marker.m_itemData = 77;
    EXPECT_EQ(marker.IsInLineRange(4, 4), 1);
    EXPECT_EQ(marker.IsInLineRange(5, 9), 0);
    // The base marker has a line but no offsets, so even a wide text range does not cover it.
    EXPECT_EQ(marker.IsInOffsetRange(0, 1000), 0);
    EXPECT_TRUE(marker.CompareData(77));
    EXPECT_FALSE(marker.CompareData(78));
    EXPECT_EQ(CKTLineColorMarker().m_markerType, CKTEditMarker::kLineColorType);
    EXPECT_EQ(CKTHiliteMarker().m_markerType, CKTEditMarker::kHiliteType);
}

TEST(EditMarker, AssignmentsCopyTheirKindsFieldsButNotTheUserData)
{
    CKTLineColorMarker colour;
    colour.m_lineNumber = 3;
    colour.m_extraData = 9;
    colour.m_itemData = 5;
    colour.m_foregroundColor = RGB(1, 2, 3);
    colour.m_backgroundColor = RGB(4, 5, 6);
    colour.m_lineCount = 2;
    colour.m_lineExtraData = 11;
    CKTLineColorMarker colourCopy;
    colourCopy = colour;
    EXPECT_EQ(colourCopy.m_lineNumber, 3);
    EXPECT_EQ(colourCopy.m_extraData, 9);
    // The source holds 5 here; the user data stays behind while m_extraData travels.
    EXPECT_EQ(colourCopy.m_itemData, 0u);
    EXPECT_EQ(colourCopy.m_foregroundColor, RGB(1, 2, 3));
    EXPECT_EQ(colourCopy.m_backgroundColor, RGB(4, 5, 6));
    EXPECT_EQ(colourCopy.m_lineCount, 2);
    EXPECT_EQ(colourCopy.m_lineExtraData, 11);

    // Through the base assignment only the base fields travel.
    CKTLineColorMarker baseOnly;
    // Casting both sides picks the base class's assignment, so the line count of 2 stays behind
    // and the target keeps its initial 0.
    static_cast<CKTEditMarker&>(baseOnly) = static_cast<const CKTEditMarker&>(colour);
    EXPECT_EQ(baseOnly.m_lineNumber, 3);
    EXPECT_EQ(baseOnly.m_lineCount, 0);

    CKTHiliteMarker hilite;
    hilite.m_startOffset = 10;
    hilite.m_endOffset = 20;
    hilite.m_extraValue1 = 4;
    hilite.m_extraValue2 = 5;
    CKTHiliteMarker hiliteCopy;
    hiliteCopy = hilite;
    EXPECT_EQ(hiliteCopy.m_startOffset, 10);
    EXPECT_EQ(hiliteCopy.m_endOffset, 20);
    EXPECT_EQ(hiliteCopy.m_extraValue1, 4);
    EXPECT_EQ(hiliteCopy.m_extraValue2, 5);
}

// Holds a factory and not a marker, so each use starts from a fresh object owned by the caller.
struct MarkerForm {
    const char* kind;
    std::function<std::unique_ptr<CKTEditMarker>()> make;
    const char* hex;  // what Serialize stores
};

// Takes the marker over, sets the fields that all kinds share and hands it back, so the stored
// forms differ only by what each kind adds.
std::unique_ptr<CKTEditMarker> Filled(std::unique_ptr<CKTEditMarker> marker)
{
    marker->m_lineNumber = 7;
    marker->m_extraData = -3;
    marker->m_itemData = 0x0102030405060708ull;
    return marker;
}

// Numbers are stored with the low byte first: -3 becomes FDFFFFFF and the highlight's end 260,
// which is 0x104, becomes 04010000. The second word is set by the kind itself and not by Filled.
// The highlight appends its two offsets after the 20 bytes of the base.
const MarkerForm kMarkerForms[] = {
    {"plain", [] { return Filled(std::make_unique<CKTEditMarker>()); },
     "07000000" "00000000" "FDFFFFFF" "0807060504030201"},
    {"line colour (its colours and count are not stored)",
     [] {
         auto marker = std::make_unique<CKTLineColorMarker>();
         marker->m_lineCount = 4;
         marker->m_foregroundColor = RGB(9, 9, 9);
         return Filled(std::move(marker));
     },
     "07000000" "04000000" "FDFFFFFF" "0807060504030201"},
    {"highlight",
     [] {
         auto marker = std::make_unique<CKTHiliteMarker>();
         marker->m_startOffset = 100;
         marker->m_endOffset = 260;
         return Filled(std::move(marker));
     },
     "07000000" "08000000" "FDFFFFFF" "0807060504030201" "64000000" "04010000"},
};

TEST(EditMarkerArchive, EachKindStoresItsFieldsAndComesBack)
{
    for (const MarkerForm& form : kMarkerForms) {
        const std::unique_ptr<CKTEditMarker> marker = form.make();
        const Bytes fields = archive_bytes::Store([&](CArchive& archive) { marker->Serialize(archive); });
        EXPECT_EQ(outline_test::Hex(fields), form.hex) << form.kind;

        // WriteObject stores the class along with the fields, which the bare Serialize above does
        // not; ReadObject needs it to create the right kind.
        const Bytes object = archive_bytes::Store([&](CArchive& archive) { archive.WriteObject(marker.get()); });
        std::unique_ptr<CObject> loaded;
        archive_bytes::Load(object, [&](CArchive& archive) {
            loaded.reset(archive.ReadObject(RUNTIME_CLASS(CKTEditMarker)));
        });
        ASSERT_NE(loaded, nullptr) << form.kind;
        // The reader asked for the base class, so this shows that the derived kind was restored
        // and not just a plain marker.
        EXPECT_EQ(loaded->GetRuntimeClass(), marker->GetRuntimeClass()) << form.kind;
        // Storing the loaded marker again compares all its stored fields at once.
        const Bytes again = archive_bytes::Store([&](CArchive& archive) { loaded->Serialize(archive); });
        EXPECT_EQ(again, fields) << form.kind;

        // Tries each shorter length from the empty archive up to one byte less than the whole; the
        // full length is left out because it loads. A result of -1 would mean that no archive
        // error came.
        for (size_t cut = 0; cut < object.size(); ++cut) {
            const Bytes part(object.begin(), object.begin() + static_cast<std::ptrdiff_t>(cut));
            EXPECT_NE(outline_test::LoadError(part,
                                              [](CArchive& archive) {
                                                  std::unique_ptr<CObject> read(
                                                      archive.ReadObject(RUNTIME_CLASS(CKTEditMarker)));
                                              }),
                      -1)
                << form.kind << " cut at " << cut;
        }
    }
}

}  // namespace
