// The bytes of an INI file and the 8-bit text they hold. An editor may have saved
// the file as UTF-16 or UTF-8 with a byte-order mark: such text is read as the
// editor meant it and written back in the same form, so that a save keeps the
// file's form. Bytes that hold no text of a form read here (UTF-32, NUL bytes,
// broken UTF-16) are refused rather than guessed at.
//
// A value: any thread may use its own instance.
#pragma once

#include <string>

class CIniFileText {
public:
    enum Form {
        kPlain,        // 8-bit text, taken byte for byte
        kUtf8Marked,   // UTF-8 after the mark EF BB BF
        kUtf16LE,      // after the mark FF FE
        kUtf16BE,      // after the mark FE FF
    };

    // false when the bytes are not text of a form read here; Problem() says why.
    bool Decode(const std::string& bytes);
    // The text in this object's form, mark included.
    std::string Encode(const std::string& text) const;

    const std::string& Text() const { return m_text; }
    Form GetForm() const { return m_form; }
    bool IsWide() const { return m_form == kUtf16LE || m_form == kUtf16BE; }
    const std::string& Problem() const { return m_problem; }

private:
    bool Refuse(std::string problem);
    bool DecodeWide(const std::string& units);

    Form m_form = kPlain;
    std::string m_text;
    std::string m_problem;
};
