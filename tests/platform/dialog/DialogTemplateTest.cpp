// Reading dialog templates: both forms, names as ordinals and as text, fonts,
// creation data and alignment; damaged templates refused as a whole.
#include <gtest/gtest.h>

#include <windows.h>

#include "platform/dialog/DialogTemplate.h"
#include "tests/platform/dialog/TemplateBuilder.h"

using dialogtest::ItemSpec;
using dialogtest::TemplateBuilder;
using marlevo::dialog::DialogTemplateData;
using marlevo::dialog::ReadDialogTemplate;

namespace {

// Builds dialog templates as bytes, reads them back with ReadDialogTemplate and compares every
// field that matters, in the standard and the extended form. SampleTemplate is the common source:
// a label, an icon and a custom control chosen so that ordinals, text, padding, wide ids and
// creation data each occur. The parameterised tests read it whole or with items taken out, and the
// others cut it short or alter single bytes to see it refused. Those alterations depend on the
// order of the items and on the custom control with its creation data coming last.
TemplateBuilder SampleTemplate(bool extended)
{
    TemplateBuilder builder(extended, WS_POPUP | WS_CAPTION | DS_MODALFRAME, RECT{3, 4, 203, 104}, "Settings \xC3\xA9");
    builder.Font(9, "Segoe UI", 700, 1);
    ItemSpec label;
    label.classOrdinal = 0x82;
    label.title = "&Name:";  // odd length: the next item needs padding
    label.id = 100;
    label.rect = RECT{7, 9, 57, 19};
    builder.Item(label);
    ItemSpec icon;
    icon.classOrdinal = 0x82;
    // The title is a number instead of text, as for an icon named by its resource id.
    icon.titleOrdinal = 128;
    icon.id = 101;
    icon.style = WS_CHILD | WS_VISIBLE | SS_ICON;
    builder.Item(icon);
    ItemSpec custom;
    custom.className = "MyGauge";
    custom.id = 0x12345;  // only the extended form keeps the high word
    custom.helpId = 77;
    custom.exStyle = WS_EX_CLIENTEDGE;
    // Three bytes, an odd count, and the last thing in the template: tests below count back from
    // the end to reach them.
    custom.creationData = {1, 2, 3};
    builder.Item(custom);
    return builder;
}

// The parameter chooses the form: true for extended, false for standard.
class DialogTemplateForms : public ::testing::TestWithParam<bool> {};

TEST_P(DialogTemplateForms, ReadsHeaderFontAndEveryItem)
{
    const bool extended = GetParam();
    const std::vector<BYTE> bytes = SampleTemplate(extended).Bytes();
    DialogTemplateData data;
    ASSERT_EQ(ReadDialogTemplate(bytes.data(), bytes.size(), &data), DWORD(ERROR_SUCCESS));
    EXPECT_EQ(data.extended, extended);
    // DS_SETFONT was not among the styles passed in; it comes with the font, and tells a reader
    // that font fields follow.
    EXPECT_EQ(data.style, WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT);
    // The builder takes a rectangle, the template stores position and size: 203 - 3 = 200 and 104
    // - 4 = 100.
    EXPECT_EQ((std::vector<short>{data.x, data.y, data.cx, data.cy}), (std::vector<short>{3, 4, 200, 100}));
    EXPECT_EQ(data.caption, "Settings \xC3\xA9");  // UTF-16 in the template, UTF-8 here
    EXPECT_EQ(data.pointSize, 9);
    EXPECT_EQ(data.face, "Segoe UI");
    // Weight and italic exist only in the extended form.
    EXPECT_EQ(data.weight, extended ? 700 : 0);
    EXPECT_EQ(data.italic, extended ? 1 : 0);
    ASSERT_EQ(data.items.size(), 3u);

    EXPECT_TRUE(data.items[0].windowClass.isOrdinal);
    EXPECT_EQ(data.items[0].windowClass.ordinal, 0x82);
    EXPECT_EQ(data.items[0].title.text, "&Name:");
    EXPECT_EQ(data.items[0].id, 100u);
    EXPECT_EQ(data.items[0].cx, 50);

    EXPECT_TRUE(data.items[1].title.isOrdinal);
    EXPECT_EQ(data.items[1].title.ordinal, 128);
    EXPECT_TRUE(data.items[1].creationData.empty());

    const auto& custom = data.items[2];
    EXPECT_EQ(custom.windowClass.text, "MyGauge");
    // The standard form stores the id in 16 bits, so 0x12345 comes back as 0x2345. It has no field
    // for a help id either, hence the 0.
    EXPECT_EQ(custom.id, extended ? 0x12345u : 0x2345u);
    EXPECT_EQ(custom.helpId, extended ? 77u : 0u);
    EXPECT_EQ(custom.exStyle, DWORD(WS_EX_CLIENTEDGE));
    // Creation data is handed on with its size in front.
    EXPECT_EQ(custom.creationData, (std::vector<BYTE>{3, 0, 1, 2, 3}));
}

// Items taken out of a template leave the others whole and aligned: the
// header, the count and every kept item read back as before.
TEST_P(DialogTemplateForms, ItemsTakenOutLeaveTheOthersWhole)
{
    const bool extended = GetParam();
    const std::vector<BYTE> bytes = SampleTemplate(extended).Bytes();
    DialogTemplateData full;
    ASSERT_EQ(ReadDialogTemplate(bytes.data(), bytes.size(), &full), DWORD(ERROR_SUCCESS));
    // One flag per item in template order: the first, the middle and the last alone, then both
    // ends, which leaves just the icon, 101. Dropping the label matters most for alignment, as its
    // odd-length title shifts what follows.
    const std::vector<std::vector<bool>> drops = {{true, false, false}, {false, true, false}, {false, false, true},
                                                  {true, false, true}};
    for (const std::vector<bool>& dropped : drops) {
        SCOPED_TRACE(::testing::PrintToString(dropped));
        const std::vector<BYTE> cut = marlevo::dialog::TemplateWithoutItems(bytes.data(), full, dropped);
        DialogTemplateData read;
        ASSERT_EQ(ReadDialogTemplate(cut.data(), cut.size(), &read), DWORD(ERROR_SUCCESS));
        EXPECT_EQ(read.caption, full.caption);
        EXPECT_EQ(read.face, full.face);
        std::vector<DWORD> expectedIds;
        // Expected ids come from the full reading, not from SampleTemplate, so the shortened id of
        // the standard form compares equal.
        for (size_t index = 0; index < dropped.size(); ++index)
            if (!dropped[index]) expectedIds.push_back(full.items[index].id);
        std::vector<DWORD> ids;
        for (const auto& item : read.items) ids.push_back(item.id);
        EXPECT_EQ(ids, expectedIds);
        // The custom control was last, so if it is kept it must still be last, with its creation
        // data intact.
        if (!dropped[2]) {
            EXPECT_EQ(read.items.back().windowClass.text, "MyGauge");
            EXPECT_EQ(read.items.back().creationData, full.items[2].creationData);
        }
    }
}

// The returned word becomes part of the test's name, so a failure says which form it concerns.
INSTANTIATE_TEST_SUITE_P(BothForms, DialogTemplateForms, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Extended" : "Standard"; });

TEST(DialogTemplate, EveryTruncationIsRefusedAndLeavesTheOutputAlone)
{
    for (bool extended : {false, true}) {
        const std::vector<BYTE> bytes = SampleTemplate(extended).Bytes();
        // Runs up to one byte short of the whole. Even that last cut must fail, which holds
        // because the template ends with creation data and no padding.
        for (size_t size = 1; size < bytes.size(); ++size) {
            // A copy of exactly `size` bytes, so ASan sees any read past it.
            std::vector<BYTE> cut(bytes.begin(), bytes.begin() + long(size));
            DialogTemplateData data;
            // A marker that must survive: a refused template may not leave a half-filled result.
            data.caption = "untouched";
            EXPECT_EQ(ReadDialogTemplate(cut.data(), cut.size(), &data), DWORD(ERROR_INVALID_DATA))
                << (extended ? "extended" : "standard") << " cut at " << size;
            EXPECT_EQ(data.caption, "untouched");
        }
    }
}

TEST(DialogTemplate, InconsistentTemplatesAreRefused)
{
    struct Case {
        const char* why;
        std::vector<BYTE> bytes;
    };
    std::vector<BYTE> badVersion = SampleTemplate(true).Bytes();
    // The extended form begins with a 16-bit version, which must be 1; this changes its low byte.
    badVersion[0] = 2;
    std::vector<BYTE> badOrdinal = SampleTemplate(false).Bytes();
    // The first item's class ordinal 0x82 becomes 0x99, which names no control.
    for (size_t i = 0; i + 3 < badOrdinal.size(); ++i) {
        if (badOrdinal[i] == 0xFF && badOrdinal[i + 1] == 0xFF && badOrdinal[i + 2] == 0x82) {
            badOrdinal[i + 2] = 0x99;
            break;
        }
    }
    std::vector<BYTE> tooManyItems = SampleTemplate(false).Bytes();
    // In the standard form the item count follows the 4-byte style and the 4-byte extended style,
    // so it sits at offset 8; with both bytes at 0xFF it is 65535.
    tooManyItems[8] = 0xFF;  // item count 0xFF03 > the items there
    tooManyItems[9] = 0xFF;
    std::vector<BYTE> overlongData = SampleTemplate(true).Bytes();
    // The template ends with 03 00 01 02 03, size and data of the custom control, so the fourth
    // byte from the end is the high byte of the size.
    overlongData[overlongData.size() - 4] = 0x40;  // creation data claims 0x4003 bytes
    const Case cases[] = {
        {"version other than 1", badVersion},
        {"unknown class ordinal", badOrdinal},
        {"more items than bytes", tooManyItems},
        {"creation data longer than the template", overlongData},
    };
    for (const Case& c : cases) {
        DialogTemplateData data;
        EXPECT_EQ(ReadDialogTemplate(c.bytes.data(), c.bytes.size(), &data), DWORD(ERROR_INVALID_DATA)) << c.why;
    }
    // Missing pointers are a caller's mistake and get a different error from damaged bytes.
    EXPECT_EQ(ReadDialogTemplate(nullptr, 10, nullptr), DWORD(ERROR_INVALID_PARAMETER));
}

TEST(DialogTemplate, ATemplateWithoutFontOrItemsReadsAlone)
{
    const std::vector<BYTE> bytes = TemplateBuilder(false, WS_POPUP, RECT{0, 0, 10, 10}).Bytes();
    DialogTemplateData data;
    ASSERT_EQ(ReadDialogTemplate(bytes.data(), bytes.size(), &data), DWORD(ERROR_SUCCESS));
    EXPECT_TRUE(data.items.empty());
    EXPECT_TRUE(data.face.empty());
    // An absent class is told apart from an empty name, so a caller can fall back to the standard
    // dialog class.
    EXPECT_FALSE(data.windowClass.present);
}

}  // namespace
