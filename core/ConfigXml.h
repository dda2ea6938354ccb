// Reading and writing the keyed configuration files (Inputs.xml, Outputs.xml,
// webserver.xml): every value is the text of one element under a fixed key.
//
// Reading looks a key up among all children of its parent, so hand-edited files
// whose keys stand in another order still read whole; of two children with one
// name the first counts. Writing adds the keys in the system's own order.
//
// Not thread-safe: readers and writers belong to the thread that made them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/XmlDocument.h"

// One element of a loaded document, as a small value.
class CConfigNode {
public:
    CConfigNode() = default;
    CConfigNode(const CXmlDocument* document, int element) : m_document(document), m_element(element) {}

    explicit operator bool() const { return m_document != nullptr && m_element != 0; }
    // The first child of that name, wherever it stands; empty when there is none.
    CConfigNode Child(const char* name) const;
    // Every child of that name, in document order.
    std::vector<CConfigNode> Children(const char* name) const;
    std::string Text() const;

    // Each replaces `value` only when the key is present.
    bool ReadText(const char* key, std::string& value) const;
    bool ReadInt(const char* key, int& value) const;
    bool ReadInt64(const char* key, int64_t& value) const;
    bool ReadByte(const char* key, uint8_t& value) const;    // the number's low 8 bits
    bool ReadFlag(const char* key, bool& value) const;       // any non-zero number is set
    bool ReadFloat(const char* key, float& value) const;
    // Cut to fit size - 1 bytes, never inside a UTF-8 character; `wholeLength`, when
    // given, receives the value's own length in bytes, so that the caller can tell a cut.
    bool ReadChars(const char* key, char* field, size_t size, size_t* wholeLength = nullptr) const;

private:
    const CXmlDocument* m_document = nullptr;
    int m_element = 0;
};

// What reading a configuration file found, for the operator and for the next save.
struct CConfigReadReport {
    enum State {
        kRead,     // read whole
        kMissing,  // no such file, or an empty one: nothing in it to lose
        kLossy,    // read, but bytes that were no text of its encoding were replaced, or values cut or not used
        kRefused,  // not read: unreadable, an encoding we cannot read, not whole XML, another root
    };
    State state = kRead;
    std::string problem;  // what is wrong and where, without the path; empty when read whole
    std::vector<std::string> findings;  // the same, one entry per finding (`problem` joins them with "; ")
    bool readOnly = false;  // the file's own mode forbids writing it

    // A file read in part, or not at all, is kept as it is until the operator
    // changes what it describes: saving the little that was read would lose the rest.
    bool KeepsFile() const { return state == kLossy || state == kRefused; }
    // A value read only in part (longer than its field): the file is then kept as a lossy one.
    void NoteCut(const std::string& what);
    // A value beyond what the system can use (a PID of 8192): it is not used, and the
    // file is kept as a lossy one as well.
    void NoteBadValue(const std::string& what);
};

// Loads a file and finds its root element; empty when it cannot be read, is not
// well-formed or has another root. Report() says which, and where.
class CConfigFile {
public:
    bool Load(const std::string& path, const char* rootName);
    CConfigNode Root() const { return m_root; }
    const CXmlDocument& Document() const { return m_document; }
    const CConfigReadReport& Report() const { return m_report; }

private:
    void Refuse(std::string problem);
    void DescribeLoadFailure();
    std::string PlaceOf(long long offset) const;

    CXmlDocument m_document;
    CConfigNode m_root;
    CConfigReadReport m_report;
};

// Builds a configuration document from the root down: Open enters a new element
// after the last one of the current level, Key adds a value element, Close
// comes back out.
class CConfigWriter {
public:
    explicit CConfigWriter(const char* rootName);

    void Open(const char* name);
    void Close();
    void Key(const char* name, const std::string& text);
    void Key(const char* name, int value);
    void Key(const char* name, int64_t value);
    void KeyFloat(const char* name, float value);  // "%.3f"

    // Creates the folder of the path first; the file is replaced atomically. A file
    // that already holds this text is not written again; a read-only one is left
    // as it is (false). Error() says why a save failed.
    bool Save(const std::string& path);
    const std::string& Text() const { return m_document.GetText(); }
    const std::string& Error() const { return m_error; }

private:
    CXmlDocument m_document;
    std::string m_error;
};

// Numbers as the files hold them: leading blanks and a sign allowed, the digits up to
// the first other character count, no digits read as 0; clamped to 32 bits.
int ParseConfigInt(const std::string& text);
int64_t ParseConfigInt64(const std::string& text);
// A list item that is a whole decimal number (blanks around it allowed); other
// text is no number at all, rather than 0.
std::optional<int> ParseListNumber(const std::string& text);
// The numbers of a "," list; empty and non-numeric items are skipped.
std::vector<int> ParseNumberList(const std::string& text);
std::string JoinNumberList(const std::vector<int>& numbers);
