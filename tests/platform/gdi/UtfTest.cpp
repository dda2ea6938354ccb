// The text drawing's UTF-8 reader: bad sequences become replacements exactly
// as the code-page converter makes them, so an overlong NUL or an encoded
// surrogate half never reaches a font or a PDF as a character.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/gdi/Utf.h"

namespace {

TEST(GdiUtf8Reader, ReadsBadTextAsTheCodePageConverterDoes)
{
    const char* const cases[] = {
        "plain", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAC",  // valid two-, three- and four-byte forms
        "a\x80z", "\xC3", "\xE2\x82z", "\xC0\x80", "\xC0\xAF", "\xE0\x80\xAF", "\xF0\x80\x80\xAF",
        "\xED\xA0\x80", "\xED\xBF\xBF", "\xF4\x90\x80\x80", "\xFF", "x\xF0\x9F\x8E",
    };
    for (const std::string text : cases) {
        SCOPED_TRACE(text);
        const marlevo::gdi::CodePoints read = marlevo::gdi::DecodeUtf8(text.data(), int(text.size()));
        const std::u16string drawn = marlevo::gdi::EncodeUtf16(read.text);
        EXPECT_EQ(drawn, ::Utf8ToUtf16(text));
        EXPECT_EQ(read.text.find(U'\0'), std::u32string::npos) << "an overlong form read as NUL";
        for (const char32_t c : read.text) EXPECT_FALSE(c >= 0xD800 && c < 0xE000) << "a surrogate half read as a character";
        ASSERT_EQ(read.sourceIndex.size(), read.text.size() + 1);
        EXPECT_EQ(read.sourceIndex.back(), int(text.size()));
    }
}

TEST(GdiUtf8Reader, EachReplacementPointsAtTheBytesItStandsFor)
{
    const std::string text = "a\xC0\xAF" "b\xE2\x82z";
    const marlevo::gdi::CodePoints read = marlevo::gdi::DecodeUtf8(text.data(), int(text.size()));
    EXPECT_EQ(read.text, std::u32string(U"a\uFFFD\uFFFDb\uFFFDz"));
    EXPECT_EQ(read.sourceIndex, (std::vector<int>{0, 1, 2, 3, 4, 6, 7}));
}

}  // namespace
