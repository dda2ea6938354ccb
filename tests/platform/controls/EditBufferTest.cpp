// The edit's text model: character steps over UTF-8 (broken bytes stand
// alone, "\r\n" is one step), word steps, fitting into a byte count, the
// undo that redoes, and the joining of WM_CHAR bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/EditBuffer.h"

using marlevo::controls::EditBuffer;
using marlevo::controls::Utf8Joiner;

// Checks the edit's text model without a window: stepping, snapping and fitting by byte offset,
// one-level undo, and the joining of single bytes into characters. Offsets count bytes, and a
// valid position never lies inside a UTF-8 character or between "\r" and "\n". EditBuffer holds
// the text, the selection and the undo state, while Utf8Joiner keeps only the bytes of a sequence
// not yet complete.
TEST(EditBuffer, StepsGoByWholeCharacters)
{
    EditBuffer buffer;
    // a, é (2), \r\n, € (3), stray continuation byte, lone lead byte, z
    buffer.SetText("a\xC3\xA9\r\n\xE2\x82\xAC\x80\xE2z");
    // The start of each step and the end: é takes bytes 1 and 2, the line break 3 and 4, € 5 to 7,
    // and the two broken bytes one step each.
    const std::vector<size_t> forward = {0, 1, 3, 5, 8, 9, 10, 11};
    size_t at = 0;
    for (size_t step = 1; step < forward.size(); ++step) {
        at = buffer.Next(at);
        EXPECT_EQ(at, forward[step]) << step;
    }
    EXPECT_EQ(buffer.Next(at), 11u) << "the end stays";
    for (size_t step = forward.size() - 1; step > 0; --step) {
        at = buffer.Previous(at);
        EXPECT_EQ(at, forward[step - 1]) << step;
    }
    struct Snap {
        size_t position;
        size_t snapped;
    };
    // A position inside a character goes back to its start, so 6 and 7 both give 5, and one past
    // the end gives the end.
    for (const Snap& c : {Snap{2, 1}, Snap{6, 5}, Snap{7, 5}, Snap{8, 8}, Snap{99, 11}})
        EXPECT_EQ(buffer.Snap(c.position), c.snapped) << c.position;
}

TEST(EditBuffer, WordsAndFitting)
{
    EditBuffer buffer;
    // By byte: "one" at 0, "two" at 5, the comma at 8, "three" at 9, and "été" from 15 to 20.
    buffer.SetText("one  two,three \xC3\xA9t\xC3\xA9");
    EXPECT_EQ(buffer.NextWord(0), 5u) << "over the word and its spaces";
    EXPECT_EQ(buffer.NextWord(5), 8u);
    EXPECT_EQ(buffer.NextWord(8), 9u) << "punctuation is a step of its own";
    EXPECT_EQ(buffer.PreviousWord(15), 9u);
    EXPECT_EQ(buffer.PreviousWord(buffer.Size()), 15u) << "accented letters belong to the word";
    size_t start = 0, end = 0;
    buffer.WordAt(17, start, end);
    EXPECT_EQ(start, 15u);
    EXPECT_EQ(end, 20u);
    EXPECT_EQ(EditBuffer::FitBytes("a\xE2\x82\xAC", 2), 1u);
    EXPECT_EQ(EditBuffer::FitBytes("a\xE2\x82\xAC", 4), 4u);
    EXPECT_EQ(EditBuffer::FitBytes("a\x80\x80", 2), 2u) << "stray bytes are whole";
}

TEST(EditBuffer, UndoSwapsAndTypingRunsAreOneStep)
{
    EditBuffer buffer;
    buffer.SetText("ab");
    buffer.Select(2, 2);
    for (const char* typed : {"c", "d", "e"})
        buffer.Replace(typed, true, true);
    EXPECT_EQ(buffer.Text(), "abcde");
    ASSERT_TRUE(buffer.Undo());
    EXPECT_EQ(buffer.Text(), "ab") << "the run of typing is one step";
    ASSERT_TRUE(buffer.Undo());
    EXPECT_EQ(buffer.Text(), "abcde") << "undoing again redoes";
    buffer.Select(0, 1);
    // The text becomes "Xbcde", but the stored state is still "ab", so the next Undo goes there.
    buffer.Replace("X", false);
    ASSERT_TRUE(buffer.Undo());
    EXPECT_EQ(buffer.Text(), "ab") << "a change without undo keeps the earlier state";
    buffer.EmptyUndo();
    EXPECT_FALSE(buffer.Undo());
}

TEST(EditBuffer, JoinerGathersSequencesAndDropsBrokenOnes)
{
    struct Case {
        std::vector<unsigned char> bytes;
        std::vector<std::string> characters;
    };
    const Case cases[] = {
        {{'a', 0xC3, 0xA9, 0xF0, 0x9F, 0x98, 0x80}, {"a", "\xC3\xA9", "\xF0\x9F\x98\x80"}},
        {{0xE2, 0x82, 'x'}, {"x"}},           // cut short by ASCII
        {{0x80, 0xBF, 'y'}, {"y"}},           // stray continuation bytes
        {{0xC3, 0xE2, 0x82, 0xAC}, {"\xE2\x82\xAC"}},  // a new lead drops the old one
        {{0xC0, 0xAF, 0xFF, 'z'}, {"z"}},     // overlong lead and invalid bytes
    };
    for (const Case& c : cases) {
        // A new joiner for each row, so bytes left over from one cannot join the next.
        Utf8Joiner joiner;
        std::vector<std::string> characters;
        for (unsigned char byte : c.bytes) {
            std::string character;
            if (joiner.Add(byte, character))
                characters.push_back(character);
        }
        EXPECT_EQ(characters, c.characters);
    }
}
