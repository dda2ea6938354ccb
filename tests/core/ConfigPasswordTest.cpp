/*
 * Checks the stored form of the configuration password, in which each byte is raised by one. One
 * table drives encoding, decoding and the login comparison, so every pair has to hold in both
 * directions.
 */
#include <gtest/gtest.h>

#include "core/ConfigPassword.h"

namespace {

struct PasswordCase {
    const char* why;
    std::string typed;
    std::string stored;
};

const PasswordCase kPasswordCases[] = {
    {"each byte plus one", "abc", "bcd"},
    {"empty stays empty", "", ""},
    {"digits and blanks", "a 9~", "b!:\x7F"},
    {"bytes of UTF-8 text", "\xC3\xA9", "\xC4\xAA"},
};

TEST(ConfigPassword, StoredFormIsEachBytePlusOne)
{
    for (const PasswordCase& c : kPasswordCases) {
        EXPECT_EQ(EncodeConfigPassword(c.typed), c.stored) << c.why;
        EXPECT_EQ(DecodeConfigPassword(c.stored), c.typed) << c.why;
        EXPECT_TRUE(ConfigPasswordMatches(c.typed, c.stored)) << c.why;
    }
}

TEST(ConfigPassword, AByteWithoutStoredFormIsRefused)
{
    // 0xFF plus one does not fit in a byte. Wrapping round would give 0, and the second check
    // makes sure that a stored 0 does not match.
    EXPECT_EQ(EncodeConfigPassword(std::string("a\xFF")), std::nullopt);
    EXPECT_FALSE(ConfigPasswordMatches(std::string("\xFF"), std::string(1, '\0')));
}

TEST(ConfigPassword, TheLoginCheckComparesStoredForms)
{
    EXPECT_TRUE(ConfigPasswordMatches("abc", "bcd"));
    // Typing the stored form itself does not log in.
    EXPECT_FALSE(ConfigPasswordMatches("bcd", "bcd"));
    EXPECT_FALSE(ConfigPasswordMatches("abcd", "bcd"));
    EXPECT_FALSE(ConfigPasswordMatches("ABC", "bcd"));
}

}  // namespace
