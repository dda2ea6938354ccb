/*
 * Pins the exact bytes that toolkit resources write to an archive and checks that reading them
 * back restores the same state. Store runs a callback on a storing archive over a memory file and
 * returns the bytes; Load runs one on a loading archive over given bytes. Expected layouts are
 * spelled out through Hex, so a change in field order, width or default value fails here even when
 * storing and loading still agree with each other. The bytes of a good store are then cut short to
 * check that a failed load throws and changes nothing in the target.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/mfc/Archive.h"
#include "platform/mfc/CMemFile.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTComplexGeometry.h"
#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTImage.h"
#include "toolkit/core/KTPointsArray.h"
#include "toolkit/core/KTStrokeStyle.h"
#include "toolkit/core/KTTextFormat.h"

namespace {

using Bytes = std::vector<BYTE>;

Bytes Store(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    {
        CArchive archive(&file, CArchive::store);
        write(archive);
        // The archive buffers what it writes, so it has to be closed before the length is taken;
        // otherwise the file could still lack the last bytes.
        archive.Close();
    }
    Bytes bytes(static_cast<std::size_t>(file.GetLength()));
    // Writing left the position at the end, and a read from there would return nothing.
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// The bytes come by value because the memory file wants a writable buffer and works directly on
// it. This copy outlives both the file and the archive, and the caller's bytes stay as they were.
void Load(Bytes bytes, const std::function<void(CArchive&)>& read)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive archive(&file, CArchive::load);
    read(archive);
}

// Turns pairs of hex digits into bytes. Spaces may stand between pairs but not inside one, so
// literals joined without a space still parse as long as each holds whole pairs. Text that is not
// hex makes stoi throw.
Bytes Hex(const std::string& text)
{
    Bytes bytes;
    // Testing i + 1 keeps substr on a full pair and also avoids the wrap that size() - 1 would
    // give for empty text.
    for (std::size_t i = 0; i + 1 < text.size();) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        bytes.push_back(static_cast<BYTE>(std::stoi(text.substr(i, 2), nullptr, 16)));
        i += 2;
    }
    return bytes;
}

// Loading a cut archive throws and leaves the object as it was.
template <class Resource>
void ExpectCutArchiveChangesNothing(const Bytes& whole, Resource& target, bool (*same)(Resource&))
{
    // The cuts are nothing at all, half, and one byte short. For the 88 bytes of a brush that is
    // 0, 44 and 87, where 44 falls inside a double of the second colour. The whole must not be
    // empty, or size() - 1 would wrap. One target serves all three cuts, so damage from one would
    // still show after the next.
    for (std::size_t cut : {std::size_t{0}, whole.size() / 2, whole.size() - 1}) {
        const Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        bool thrown = false;
        try {
            Load(part, [&](CArchive& a) { target.SerializeFromArchive(a); });
        } catch (CArchiveException* e) {
            // Only the end-of-file cause counts as the expected failure. MFC throws its exceptions
            // by pointer, so the handler has to release the object with Delete.
            thrown = e->m_cause == CArchiveException::endOfFile;
            e->Delete();
        }
        EXPECT_TRUE(thrown) << cut;
        EXPECT_TRUE(same(target)) << "unchanged after a cut at " << cut;
    }
}

TEST(KTResourceArchive, ColourIsFourDoubles)
{
    CKTColor color(0.5, 0.25, 1.0, 1.0);
    const Bytes bytes = Store([&](CArchive& a) { color.Serialize(a); });
    // Doubles are stored low byte first: 0.5 is 3FE0000000000000 as a number and so ends in E03F
    // here.
    EXPECT_EQ(bytes, Hex("000000000000E03F 000000000000D03F 000000000000F03F 000000000000F03F"));
    CKTColor back;
    Load(bytes, [&](CArchive& a) { back.Serialize(a); });
    EXPECT_EQ(back, color);
}

TEST(KTResourceArchive, BrushGoldenBytesAndRoundTrip)
{
    CKTBrush brush(CKTColor(1, 0, 0, 1), 0.5);
    const Bytes bytes = Store([&](CArchive& a) { brush.SerializeFromArchive(a); });
    // Nine doubles and four 32-bit integers make 72 + 16 = 88 bytes. The bevel width of a brush
    // that never had one set is -1, hence FFFFFFFF.
    EXPECT_EQ(bytes, Hex("000000000000F03F 0000000000000000 0000000000000000 000000000000F03F"  // colour 1
                         "0000000000000000 0000000000000000 0000000000000000 0000000000000000"  // colour 2
                         "000000000000E03F"                                                     // opacity
                         "00000000 00000000 00000000 FFFFFFFF"));  // type, pen width, pen style, bevel

    // Every archived field gets a value unlike the plain brush above, so a field that is skipped
    // or swapped on loading shows up below.
    CKTBrush gradient(CKTColor(0, 0.5, 1, 0.75), CKTColor(1, 1, 0, 1), CKTBrush::kRadialTopLeft, 0.25);
    gradient.SetGradientParams(3, 2);
    gradient.SetBevelWidth(6);
    const Bytes stored = Store([&](CArchive& a) { gradient.SerializeFromArchive(a); });
    ASSERT_EQ(stored.size(), 88u);
    CKTBrush loaded;
    // The target already has an image and an image mode, because loading treats the two
    // differently: the mode goes back to 0 and the image stays.
    loaded.SetImage(CKTImage(4, nullptr), CKTColor(0, 0, 0, 1), 2);
    Load(stored, [&](CArchive& a) { loaded.SerializeFromArchive(a); });
    EXPECT_EQ(loaded.GetImageMode(), 0) << "loading resets the image mode";
    EXPECT_EQ(loaded.GetColor(), gradient.GetColor());
    EXPECT_EQ(loaded.GetGradientColor(), gradient.GetGradientColor());
    EXPECT_EQ(loaded.GetGradientType(), CKTBrush::kRadialTopLeft);
    EXPECT_EQ(loaded.GetOpacity(), 0.25);
    EXPECT_EQ(loaded.GetPenWidth(), 3);
    EXPECT_EQ(loaded.GetPenStyle(), 2);
    EXPECT_EQ(loaded.GetBevelWidth(), 6);
    EXPECT_FALSE(loaded.GetImage().IsEmpty()) << "the image is not archived: it stays";
    // Equality is checked on a brush that never held an image, since the one above still carries
    // its own.
    CKTBrush fresh;
    Load(stored, [&](CArchive& a) { fresh.SerializeFromArchive(a); });
    EXPECT_TRUE(fresh.IsEqual(gradient));

    CKTBrush untouched(CKTColor(0, 1, 0, 1));
    // The template argument is written out because a lambda converts to a function pointer only
    // once the parameter type is fixed; deduction would fail on it. For the same reason the lambda
    // captures nothing.
    ExpectCutArchiveChangesNothing<CKTBrush>(
        stored, untouched, [](CKTBrush& b) { return b.IsEqual(CKTBrush(CKTColor(0, 1, 0, 1))) != FALSE; });
}

TEST(KTResourceArchive, StrokeStyleGoldenBytesAndRoundTrip)
{
    CKTStrokeStyle style(1, 2, 0, 2, 4.0f, CKTStrokeStyle::kDash, 0.5f);
    style.SetCustomDashes({3.0f});
    style.SetDashOffset(0.5f);
    const Bytes bytes = Store([&](CArchive& a) { style.SerializeFromArchive(a); });
    // The style given to the constructor was kDash, but setting custom dashes leaves 5 in the
    // archive. The dash count takes two bytes and each dash is a 32-bit float, so the whole is 20
    // + 8 + 6 = 34 bytes.
    EXPECT_EQ(bytes, Hex("01000000 02000000 00000000 02000000 00008040"  // caps, join, miter limit
                         "05000000 0000003F"                             // custom dashes, offset
                         "0100 00004040"));                              // one dash of 3
    CKTStrokeStyle loaded;
    Load(bytes, [&](CArchive& a) { loaded.SerializeFromArchive(a); });
    EXPECT_TRUE(loaded.IsEqual(style));

    CKTStrokeStyle untouched;
    ExpectCutArchiveChangesNothing<CKTStrokeStyle>(
        bytes, untouched, [](CKTStrokeStyle& s) { return s.IsEqual(CKTStrokeStyle()) != FALSE; });

    // A dash count beyond what any style keeps is refused before reading on.
    Bytes huge = Hex("00000000 00000000 00000000 00000000 00002041 05000000 00000000 FFFF FFFFFF7F");
    // In the MFC count format FFFF in the two-byte field means that a four-byte count follows.
    // Here that is 7FFFFFFF, or 2147483647 dashes, with no dash data behind it.
    bool refused = false;
    try {
        Load(huge, [&](CArchive& a) { untouched.SerializeFromArchive(a); });
    } catch (CArchiveException* e) {
        refused = true;
        e->Delete();
    }
    EXPECT_TRUE(refused);
    // The refused load must not leave a partly filled or enlarged dash list in the style.
    EXPECT_TRUE(untouched.GetDashes().empty());
}

TEST(KTResourceArchive, TextFormatGoldenBytesAndRoundTrip)
{
    CKTTextFormat format("Sans", 12.0f, 700, CKTTextFormat::kItalic, "en-US");
    format.SetUnderline(TRUE);
    format.SetTextAlignment(CKTTextFormat::kCentreText);
    format.SetAngle(90.0);
    const Bytes bytes = Store([&](CArchive& a) { format.SerializeFromArchive(a); });
    // Strings carry a one-byte length before their characters, so "Sans" is 04 and four letters.
    // The size 12 appears twice, as the current and the unscaled size, and the weight 700 is hex
    // 2BC, stored as BC020000. The total is 75 bytes, so the middle cut at 37 below falls inside
    // the locale string.
    EXPECT_EQ(bytes, Hex("0453616E73 00004041"              // family, size
                         "01000000 00000000 00000000"       // underline, strike-out, ellipsis
                         "00004041 BC020000 02000000"       // unscaled size, weight, style
                         "05656E2D5553"                     // locale
                         "02000000 00000000 00000000"       // text and paragraph alignment, word wrap
                         "00000000 00000000 00000000"       // baseline, clip, from LOGFONT
                         "0000000000805640 00000000"));     // angle, rebuild
    CKTTextFormat loaded;
    Load(bytes, [&](CArchive& a) { loaded.SerializeFromArchive(a); });
    EXPECT_TRUE(loaded.IsEqual(format));
    EXPECT_EQ(loaded.GetFamily(), "Sans");
    EXPECT_EQ(loaded.GetAngle(), 90.0);

    // The family and size differ from the archived ones, so even a load that took over only the
    // first fields would be noticed.
    CKTTextFormat untouched("Mono", 9.0f);
    ExpectCutArchiveChangesNothing<CKTTextFormat>(
        bytes, untouched, [](CKTTextFormat& t) { return t.IsEqual(CKTTextFormat("Mono", 9.0f)) != FALSE; });
}

TEST(KTResourceArchive, ImagesAndGeometriesStoreNothingButTheirPointsDo)
{
    CKTImage image(17136, nullptr);
    CKTEllipseGeometry ellipse(CKTEllipse{{1, 2}, 3, 4});
    CKTComplexGeometry path(CKTPoint(0, 0), TRUE);
    path.AddLine(CKTPoint(5, 5));
    // The list type is named because pointers to three different classes give no common type to
    // deduce. The path holds a line, so its empty archive does not come from an empty object.
    for (CKTGraphicsResource* resource : std::initializer_list<CKTGraphicsResource*>{&image, &ellipse, &path})
        EXPECT_TRUE(Store([&](CArchive& a) { resource->SerializeFromArchive(a); }).empty());

    CKTPointsArray points;
    points.Add(CKTPoint(1, 2, 0));
    points.Add(CKTPoint(-0.5, 0, 2));
    const Bytes bytes = Store([&](CArchive& a) { points.Serialize(a); });
    // A two-byte count comes first, then x, y and z of each point, 2 + 2 * 24 = 50 bytes. Unlike
    // the comparisons of point sets, the archive keeps z.
    EXPECT_EQ(bytes, Hex("0200"
                         "000000000000F03F 0000000000000040 0000000000000000"
                         "000000000000E0BF 0000000000000000 0000000000000040"));
    CKTPointsArray back;
    Load(bytes, [&](CArchive& a) { back.Serialize(a); });
    ASSERT_EQ(back.GetSize(), 2);
    EXPECT_EQ(back[1], CKTPoint(-0.5, 0, 2));
}

}  // namespace
