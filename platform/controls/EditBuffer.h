// The text of an edit control: UTF-8 bytes with the selection and a
// single-level undo. Every position it hands out or accepts is snapped to a
// character boundary ("\r\n" counts as one step), and bytes of a broken
// sequence count as characters of their own so the text never loses them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace marlevo::controls {

class EditBuffer {
public:
    const std::string& Text() const { return m_text; }
    size_t Size() const { return m_text.size(); }
    size_t Anchor() const { return m_anchor; }
    size_t Caret() const { return m_caret; }
    size_t SelectionStart() const { return std::min(m_anchor, m_caret); }
    size_t SelectionEnd() const { return std::max(m_anchor, m_caret); }
    bool HasSelection() const { return m_anchor != m_caret; }
    std::string Selected() const { return m_text.substr(SelectionStart(), SelectionEnd() - SelectionStart()); }

    // New text, caret at the start, no selection, nothing to undo.
    void SetText(std::string text);
    void Select(size_t anchor, size_t caret);
    // Replaces the selection and puts the caret after the insertion. With
    // `undoable` the state before becomes the undo state, except that a run of
    // typing (`typing` each time, caret where the last one left it) keeps the
    // state from before the run.
    void Replace(std::string_view insertion, bool undoable, bool typing = false);
    bool CanUndo() const { return m_canUndo; }
    // Swaps the text with the undo state (so undoing again redoes).
    bool Undo();
    void EmptyUndo() { m_canUndo = false; m_typingRun = false; }
    void EndTypingRun() { m_typingRun = false; }

    // The character boundary at or before `position` (clamped to the text).
    size_t Snap(size_t position) const;
    size_t Next(size_t position) const;
    size_t Previous(size_t position) const;
    // Word movement: the start of the next word, the start of this or the previous word.
    size_t NextWord(size_t position) const;
    size_t PreviousWord(size_t position) const;
    // The bounds of the word (or run of spaces) at `position`.
    void WordAt(size_t position, size_t& start, size_t& end) const;

    // Length of the valid UTF-8 sequence starting at `position` (1 for a stray byte).
    static size_t SequenceLength(std::string_view text, size_t position);
    // `text` cut to at most `bytes` without splitting a character.
    static size_t FitBytes(std::string_view text, size_t bytes);

private:
    std::string m_text;
    size_t m_anchor = 0;
    size_t m_caret = 0;
    std::string m_undoText;
    size_t m_undoAnchor = 0;
    size_t m_undoCaret = 0;
    bool m_canUndo = false;
    bool m_typingRun = false;
};

// Joins the bytes of WM_CHAR messages into whole UTF-8 characters; a byte
// that cannot continue the sequence drops what was gathered.
class Utf8Joiner {
public:
    // True when `byte` completed a character, now in `character`.
    bool Add(unsigned char byte, std::string& character);
    void Reset() { m_pending.clear(); m_needed = 0; }

private:
    std::string m_pending;
    size_t m_needed = 0;
};

}  // namespace marlevo::controls
