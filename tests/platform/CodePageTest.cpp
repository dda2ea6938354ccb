/*
 * Pins how the Win32 conversion functions translate between bytes and UTF-16, for UTF-8, the ANSI
 * code page and two single-byte code pages. The two helpers at the top convert whole strings, and
 * the table-driven tests compare their results with literals. Checks on buffer sizes, flags and
 * error codes call the functions directly, because the helpers turn a failure into an empty
 * string. The last error is read right after the call that sets it.
 */
#include <gtest/gtest.h>

#include <string>

#include <windows.h>

namespace {

// The first call has no output buffer and only measures; the second fills a string of exactly that
// size. The length is passed explicitly, so an embedded NUL is converted like any other character
// and no terminator is counted. A result of 0 gives an empty string.
std::u16string ToWide(UINT codePage, const std::string& bytes, DWORD flags = 0)
{
    const int needed = MultiByteToWideChar(codePage, flags, bytes.data(), int(bytes.size()), nullptr, 0);
    std::u16string wide(size_t(needed), u'\0');
    if (needed > 0)
        MultiByteToWideChar(codePage, flags, bytes.data(), int(bytes.size()), reinterpret_cast<LPWSTR>(wide.data()),
                            needed);
    return wide;
}

// Measures and then converts, as ToWide does. The last two arguments stay null because UTF-8
// refuses a request to report the default character.
std::string ToBytes(UINT codePage, const std::u16string& wide, DWORD flags = 0)
{
    const int needed =
        WideCharToMultiByte(codePage, flags, reinterpret_cast<LPCWSTR>(wide.data()), int(wide.size()), nullptr, 0,
                            nullptr, nullptr);
    std::string bytes(size_t(needed), '\0');
    if (needed > 0)
        WideCharToMultiByte(codePage, flags, reinterpret_cast<LPCWSTR>(wide.data()), int(wide.size()), bytes.data(),
                            needed, nullptr, nullptr);
    return bytes;
}

TEST(CodePages, AnsiIsUtf8)
{
    // 65001 is CP_UTF8, which is why the next test can pass CP_ACP and expect UTF-8 decoding.
    EXPECT_EQ(GetACP(), 65001u);
    EXPECT_TRUE(IsValidCodePage(CP_UTF8));
    EXPECT_TRUE(IsValidCodePage(1252));
    EXPECT_FALSE(IsValidCodePage(4242));
}

TEST(CodePages, Utf8AndUtf16RoundTrip)
{
    struct Case {
        std::string utf8;
        std::u16string utf16;
        const char* why;
    } cases[] = {
        {"ARD", u"ARD", "ASCII"},
        {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9", "two-byte sequences"},
        {"\xE2\x82\xAC", u"\u20AC", "three-byte sequence"},
        {"\xF0\x9F\x93\xBA", u"\U0001F4FA", "four-byte sequence as a surrogate pair"},
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF", "highest code point"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3), "embedded NUL"},
    };
    // Lengths differ by direction: the four bytes F0 9F 93 BA become the two units D83D DCFA, and
    // back.
    for (const auto& c : cases) {
        EXPECT_EQ(ToWide(CP_ACP, c.utf8), c.utf16) << c.why;
        EXPECT_EQ(ToBytes(CP_UTF8, c.utf16), c.utf8) << c.why;
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.why;
        EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8) << c.why;
    }
}

TEST(CodePages, InvalidUtf8BecomesOneReplacementPerMaximalSubpart)
{
    struct Case {
        std::string utf8;
        std::u16string expected;
        const char* why;
    } cases[] = {
        {"a\x80z", u"a\uFFFDz", "lone continuation byte"},
        {"\xC3", u"\uFFFD", "truncated two-byte sequence at the end"},
        {"\xE2\x82z", u"\uFFFDz", "truncated three-byte sequence: one replacement"},
        {"\xC0\xAF", u"\uFFFD\uFFFD", "overlong encoding"},
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", "encoded surrogate"},
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", "beyond U+10FFFF"},
        {"\xFF", u"\uFFFD", "byte that never occurs"},
    };
    // A started sequence counts once: E2 82 gives one replacement and the z after it survives. ED
    // cannot be followed by A0, so ED A0 80 gives three. With MB_ERR_INVALID_CHARS the same bytes
    // convert to nothing.
    for (const auto& c : cases) {
        EXPECT_EQ(ToWide(CP_UTF8, c.utf8), c.expected) << c.why;
        EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, c.utf8.data(), int(c.utf8.size()), nullptr, 0),
                  0)
            << c.why;
        EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION) << c.why;
    }
}

TEST(CodePages, LoneSurrogatesBecomeReplacementOrFailWhenAsked)
{
    const std::u16string lone = u"a" + std::u16string(1, char16_t(0xD800)) + u"b";
    // The literal is split so that the b is not read as another hex digit of \xBD.
    EXPECT_EQ(ToBytes(CP_UTF8, lone), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, reinterpret_cast<LPCWSTR>(lone.data()),
                                  int(lone.size()), nullptr, 0, nullptr, nullptr),
              0);
    EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
}

TEST(CodePages, Win32BufferContract)
{
    WCHAR wide[8];
    // -1 converts through the NUL and counts it.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", -1, wide, 8), 4);
    EXPECT_EQ(wide[3], 0);
    // Seven units are needed, counting the NUL, and only three fit.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abcdef", -1, wide, 3), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    // A length of 0 is an error, not an empty string.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 0, wide, 8), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    char bytes[8];
    BOOL usedDefault = FALSE;
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, wide, -1, bytes, 8, nullptr, &usedDefault), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << "UTF-8 takes no default character";
}

TEST(CodePages, OtherCodePagesGoThroughIconv)
{
    EXPECT_EQ(ToWide(1252, "\x80 caf\xE9"), u"\u20AC caf\u00E9");
    EXPECT_EQ(ToBytes(1252, u"\u20AC caf\u00E9"), "\x80 caf\xE9");
    EXPECT_EQ(ToWide(28595, "\xB0"), u"\u0410") << "ISO-8859-5 Cyrillic";
    // An unmappable character becomes the default character and is reported.
    const std::u16string text = u"a\u4E2Db";
    char bytes[8] = {};
    BOOL usedDefault = FALSE;
    // The explicit length leaves out the NUL, so the result is 3 and the bytes are cut to it
    // below.
    const int length = WideCharToMultiByte(1252, 0, reinterpret_cast<LPCWSTR>(text.data()), int(text.size()), bytes,
                                           sizeof bytes, nullptr, &usedDefault);
    EXPECT_EQ(std::string(bytes, size_t(length)), "a?b");
    EXPECT_TRUE(usedDefault);
    EXPECT_EQ(MultiByteToWideChar(4242, 0, "a", 1, nullptr, 0), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace
