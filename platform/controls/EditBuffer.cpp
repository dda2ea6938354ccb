/*
 * Holds the text of an edit as UTF-8 bytes and works out where the caret may stand, what a word is
 * and what an undo restores. Positions are byte offsets, and Snap pulls them back to the start of
 * a character; the moving and selecting methods all go through it first. Replace makes the edits
 * and takes the undo snapshot, and Undo swaps that snapshot with the current text. Utf8Joiner
 * gathers single incoming bytes into whole characters. Malformed bytes count as characters of
 * their own, so stepping through broken text still advances.
 */
#include "platform/controls/EditBuffer.h"

#include <algorithm>
#include <cctype>

namespace marlevo::controls {
namespace {

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length a lead byte announces; 0 for bytes that cannot start a sequence.
size_t LeadLength(unsigned char byte)
{
    if (byte < 0x80)
        return 1;
    // 0xC0 and 0xC1 could only begin overlong forms, and bytes above 0xF4 would pass the last
    // Unicode code point, so they end up at 0.
    if (byte >= 0xC2 && byte <= 0xDF)
        return 2;
    if (byte >= 0xE0 && byte <= 0xEF)
        return 3;
    if (byte >= 0xF0 && byte <= 0xF4)
        return 4;
    return 0;
}

// Separators end words; bytes of non-ASCII characters are letters.
bool IsWordByte(unsigned char byte)
{
    if (byte >= 0x80)
        return true;
    return std::isalnum(byte) || byte == '_';
}

bool IsSpace(unsigned char byte)
{
    return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n';
}

}  // namespace

size_t EditBuffer::SequenceLength(std::string_view text, size_t position)
{
    if (position >= text.size())
        return 0;
    const size_t length = LeadLength(static_cast<unsigned char>(text[position]));
    // A sequence cut off by the end of the text counts as one byte, as does one with a wrong
    // follower: 0xC3 before "a" gives 1, before 0xA9 it gives 2. Only a position at or past the
    // end gives 0.
    if (length <= 1 || position + length > text.size())
        return 1;
    for (size_t i = 1; i < length; ++i)
        if (!IsContinuation(static_cast<unsigned char>(text[position + i])))
            return 1;
    return length;
}

size_t EditBuffer::FitBytes(std::string_view text, size_t bytes)
{
    if (bytes >= text.size())
        return text.size();
    // The start of the character holding byte `bytes`, at most three steps back.
    size_t start = bytes;
    for (int step = 0; step < 3 && start > 0 && IsContinuation(static_cast<unsigned char>(text[start])); ++step)
        --start;
    // For the bytes 61 C3 A9 and a limit of 2, start steps back to 1; the character there ends at
    // 3, past the limit, so 1 is returned and the character is left out whole.
    if (start < bytes && start + SequenceLength(text, start) > bytes)
        return start;
    return bytes;
}

size_t EditBuffer::Snap(size_t position) const
{
    position = std::min(position, m_text.size());
    if (position == m_text.size() || !IsContinuation(static_cast<unsigned char>(m_text[position])))
        return position;
    for (size_t back = 1; back <= 3 && back <= position; ++back) {
        const size_t start = position - back;
        // The lead byte found must really reach over the position; otherwise the byte there is a
        // stray one and keeps its own place.
        if (!IsContinuation(static_cast<unsigned char>(m_text[start])))
            return start + SequenceLength(m_text, start) > position ? start : position;
    }
    return position;  // a stray continuation byte stands alone
}

size_t EditBuffer::Next(size_t position) const
{
    position = Snap(position);
    if (position >= m_text.size())
        return m_text.size();
    // A line break counts as one character, so the caret cannot come to rest between its two
    // bytes.
    if (m_text.compare(position, 2, "\r\n") == 0)
        return position + 2;
    return position + SequenceLength(m_text, position);
}

size_t EditBuffer::Previous(size_t position) const
{
    position = Snap(position);
    if (position == 0)
        return 0;
    if (position >= 2 && m_text.compare(position - 2, 2, "\r\n") == 0)
        return position - 2;
    // One byte back may land inside a character, and Snap then moves on to its start: in 61 C3 A9,
    // from 3 to 2 to 1.
    return Snap(position - 1);
}

size_t EditBuffer::NextWord(size_t position) const
{
    size_t at = Snap(position);
    const size_t size = m_text.size();
    // A line break is a stop of its own, so a word jump does not run on into the next line's first
    // word.
    if (at < size && m_text[at] == '\r')
        return Next(at);
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(m_text[i]); };
    if (at < size && IsWordByte(byte(at)))
        while (at < size && IsWordByte(byte(at)))
            at = Next(at);
    else if (at < size && !IsSpace(byte(at)))
        at = Next(at);
    // Blanks after the word are passed, so the caret lands on what follows. In "foo, bar" the
    // stops from 0 are 3, then 5, then 8.
    while (at < size && (byte(at) == ' ' || byte(at) == '\t'))
        ++at;
    return at;
}

size_t EditBuffer::PreviousWord(size_t position) const
{
    size_t at = Snap(position);
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(m_text[i]); };
    if (at >= 2 && m_text.compare(at - 2, 2, "\r\n") == 0)
        return at - 2;
    // Blanks are skipped before the word here, the reverse of NextWord: in "foo, bar" the stops
    // from 8 are 5, 3 and 0.
    while (at > 0 && (byte(at - 1) == ' ' || byte(at - 1) == '\t'))
        --at;
    if (at > 0 && IsWordByte(byte(at - 1))) {
        while (at > 0 && IsWordByte(byte(at - 1)))
            at = Previous(at);
    } else if (at > 0) {
        at = Previous(at);
    }
    return at;
}

void EditBuffer::WordAt(size_t position, size_t& start, size_t& end) const
{
    position = Snap(position);
    const size_t size = m_text.size();
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(m_text[i]); };
    // At the end of the text the last character decides, so a caret behind the final word still
    // finds that word.
    if (position == size && position > 0)
        position = Previous(position);
    const bool word = position < size && IsWordByte(byte(position));
    const auto same = [&](size_t i) {
        return word ? IsWordByte(byte(i)) : (byte(i) == ' ' || byte(i) == '\t');
    };
    start = end = position;
    while (start > 0 && same(start - 1))
        start = Previous(start);
    while (end < size && same(end))
        end = Next(end);
    // Nothing was gathered, as with a lone punctuation mark, so the single character is taken. An
    // empty text leaves an empty range.
    if (start == end && end < size)
        end = Next(end);
}

void EditBuffer::SetText(std::string text)
{
    m_text = std::move(text);
    m_anchor = m_caret = 0;
    EmptyUndo();
}

void EditBuffer::Select(size_t anchor, size_t caret)
{
    m_anchor = Snap(anchor);
    m_caret = Snap(caret);
    // Moving the caret ends the run of typing, so the next typed character gets an undo snapshot
    // of its own.
    m_typingRun = false;
}

void EditBuffer::Replace(std::string_view insertion, bool undoable, bool typing)
{
    // Typing "abc" takes one snapshot, before the "a", so one undo removes all three letters.
    // Typing over a selection starts a new run, since the selected text has to be recoverable.
    const bool continuesRun = typing && m_typingRun && !HasSelection();
    if (undoable && !continuesRun) {
        m_undoText = m_text;
        m_undoAnchor = m_anchor;
        m_undoCaret = m_caret;
        m_canUndo = true;
    }
    // The snapshot above must come before this point, as the text and both positions are
    // overwritten from here on.
    const size_t start = SelectionStart();
    m_text.replace(start, SelectionEnd() - start, insertion);
    m_anchor = m_caret = start + insertion.size();
    m_typingRun = typing;
}

bool EditBuffer::Undo()
{
    if (!m_canUndo)
        return false;
    // Swapping keeps the undone state as the next snapshot, so a second call redoes: "abc" becomes
    // "ab", then "abc" again.
    std::swap(m_text, m_undoText);
    const size_t anchor = m_anchor, caret = m_caret;
    m_anchor = std::min(m_undoAnchor, m_text.size());
    m_caret = std::min(m_undoCaret, m_text.size());
    m_undoAnchor = anchor;
    m_undoCaret = caret;
    m_typingRun = false;
    return true;
}

// Answers true only when a character is complete: 0xC3 is kept and gives false, then 0xA9 fills
// the needed two bytes and gives true. The output is meaningful only after true.
bool Utf8Joiner::Add(unsigned char byte, std::string& character)
{
    if (IsContinuation(byte)) {
        if (m_pending.empty())
            return false;  // a stray continuation byte is dropped
        m_pending.push_back(char(byte));
        if (m_pending.size() < m_needed)
            return false;
        character = std::move(m_pending);
        // A moved-from string has no specified contents, so the gathering state is reset
        // explicitly.
        Reset();
        return EditBuffer::SequenceLength(character, 0) == character.size();
    }
    Reset();  // whatever was gathered is broken
    const size_t length = LeadLength(byte);
    if (length == 0)
        return false;
    if (length == 1) {
        character.assign(1, char(byte));
        return true;
    }
    m_pending.assign(1, char(byte));
    m_needed = length;
    return false;
}

}  // namespace marlevo::controls
