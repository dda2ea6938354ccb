/*
 * Turns registry trees into registry editor text and reads such text back. Export walks each tree
 * and picks for a value the readable form where that keeps its bytes, and hex otherwise. Import
 * joins the physical lines of a wrapped hex value into one logical line and passes these in order
 * to an Importer, which remembers the current key and stores values into it. A damaged line is
 * reported and skipped, and reading goes on. The closing end line, checked once after the last
 * line, tells a whole text from one that may be cut.
 */
#include "platform/registry/RegText.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";
constexpr std::string_view kOldHeader = "REGEDIT4";
constexpr size_t kHexLineWidth = 80;   // hex lines wrap like an editor's export
constexpr size_t kMaxKeyDepth = 512;
constexpr size_t kMaxLogicalLine = 64u << 20;  // one value's text, continuation lines joined

std::string Quote(std::string_view text)
{
    std::string quoted = "\"";
    for (char c : text) {
        // The text a"b is written as "a\"b", and ReadQuoted takes the backslash off again.
        if (c == '\\' || c == '"') quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

// A REG_SZ written as "text" must read back as the same bytes: one
// terminating zero, no other zero, and no line breaks.
bool IsPlainText(const CRegistryValue& value)
{
    // An empty value or one without its terminating zero fails here and is written as hex(1),
    // which keeps the exact bytes.
    if (value.type != REG_SZ || value.data.empty() || value.data.back() != 0) return false;
    for (size_t i = 0; i + 1 < value.data.size(); ++i) {
        const BYTE b = value.data[i];
        if (b == 0 || b == '\r' || b == '\n') return false;
    }
    return true;
}

// column: where the value starts on its line (after the name and '=').
std::string HexValue(const std::string& prefix, const std::vector<BYTE>& data, size_t column)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string line = prefix;
    // Three characters for each byte and four for each wrap (backslash, line feed, two spaces). A
    // continuation line holds 25 bytes, so counting one wrap per 20 is an ample estimate.
    line.reserve(prefix.size() + data.size() * 3 + data.size() / 20 * 4);
    column += line.size();
    for (size_t i = 0; i < data.size(); ++i) {
        line += kDigits[data[i] >> 4];
        line += kDigits[data[i] & 15];
        column += 2;
        // No comma after the last byte: ParseHexBytes takes a closing comma as the sign of a cut
        // value.
        if (i + 1 == data.size()) break;
        line += ',';
        ++column;
        // A continuation line starts at column 2 and grows by 3 per byte, so after 25 bytes it
        // stands at 77; 81 is over 80 and the line wraps.
        if (column + 4 > kHexLineWidth) {  // room for the next "xx," and the backslash
            line += "\\\n  ";
            column = 2;
        }
    }
    return line;
}

std::string ValueText(const CRegistryValue& value, size_t column)
{
    if (IsPlainText(value)) {
        return Quote(std::string_view(reinterpret_cast<const char*>(value.data.data()), value.data.size() - 1));
    }
    if (value.type == REG_DWORD && value.data.size() == 4) {
        // The bytes are stored lowest first: 10 00 00 00 is written as dword:00000010. A REG_DWORD
        // of another length takes the hex form below, since this one always reads back as four
        // bytes.
        const DWORD number = static_cast<DWORD>(value.data[0]) | (static_cast<DWORD>(value.data[1]) << 8) |
                             (static_cast<DWORD>(value.data[2]) << 16) | (static_cast<DWORD>(value.data[3]) << 24);
        char text[20];
        std::snprintf(text, sizeof text, "dword:%08x", number);
        return text;
    }
    if (value.type == REG_BINARY) return HexValue("hex:", value.data, column);
    char prefix[20];
    // The type is in hex as well, as ParseValue reads it. With no data the prefix stands alone and
    // reads back as zero bytes.
    std::snprintf(prefix, sizeof prefix, "hex(%x):", value.type);
    return HexValue(prefix, value.data, column);
}

void ExportKey(std::string& out, const std::string& path, const CRegistryKey& key, size_t depth)
{
    out += "\n[" + path + "]\n";
    for (const auto& [name, value] : key.values) {
        // The value with the empty name is written as @, outside quotes.
        std::string line = name.empty() ? "@" : Quote(name);
        line += '=';
        // The length so far tells HexValue how much of the first line is already used.
        line += ValueText(value, line.size());
        out += line;
        out += '\n';
    }
    // The key at the limit still writes its own values, but not its subkeys. This bounds the
    // recursion at the same depth the importer accepts.
    if (depth >= kMaxKeyDepth) return;
    for (const auto& [name, child] : key.subkeys) ExportKey(out, path + "\\" + child->name, *child, depth + 1);
}

// Reads a quoted string at text[pos] (which is '"'); pos moves past the
// closing quote. False when it does not close.
bool ReadQuoted(std::string_view text, size_t& pos, std::string& out)
{
    out.clear();
    for (++pos; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c == '"') {
            ++pos;
            return true;
        }
        // A backslash as the very last character escapes nothing; it is added as it is and the
        // string then counts as unclosed.
        if (c == '\\' && pos + 1 < text.size()) {
            const char next = text[++pos];
            // The editors only escape these two; anything else stays as it was.
            if (next != '\\' && next != '"') out += '\\';
            // An unescaped C:\temp therefore reads as C:\temp, while C:\\temp gives the same text
            // from its escaped form.
            out += next;
            continue;
        }
        out += c;
    }
    return false;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A writer never ends the bytes with a comma: one there means the bytes
// that followed it were cut off.
bool EndsInComma(std::string_view text)
{
    const size_t last = text.find_last_not_of(" \t");
    return last != std::string_view::npos && text[last] == ',';
}

bool ParseHexBytes(std::string_view text, std::vector<BYTE>& out)
{
    out.clear();
    if (EndsInComma(text)) return false;
    size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
        if (pos == text.size()) break;
        // A single digit at the end, as in "01,2", is half a byte and fails the whole value.
        if (pos + 1 >= text.size()) return false;
        const int high = HexDigit(text[pos]);
        const int low = HexDigit(text[pos + 1]);
        if (high < 0 || low < 0) return false;
        out.push_back(static_cast<BYTE>(high * 16 + low));
        pos += 2;
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
        if (pos < text.size()) {
            // Blanks may surround a comma but not replace it: "01 , 02" is read, "01 02" is
            // refused.
            if (text[pos] != ',') return false;
            ++pos;
        }
    }
    return true;
}

// Parses the text after '='; false with a reason on malformed data.
bool ParseValue(std::string_view text, CRegistryValue& value, std::string& reason)
{
    if (!text.empty() && text[0] == '"') {
        size_t pos = 0;
        std::string content;
        // The closing quote must be the last character; even a blank after it makes the value
        // malformed.
        if (!ReadQuoted(text, pos, content) || pos != text.size()) {
            reason = "unterminated or trailing text after a string value";
            return false;
        }
        value.type = REG_SZ;
        value.data.assign(content.begin(), content.end());
        // Puts back the terminating zero that the quoted form leaves out, so "ab" is stored as 61
        // 62 00.
        value.data.push_back(0);
        return true;
    }
    if (text.rfind("dword:", 0) == 0) {
        const std::string_view digits = text.substr(6);
        // A shorter number could be a cut one and would read as a different value, so it is
        // refused rather than padded.
        if (digits.size() != 8) {
            reason = "dword values have eight hex digits";
            return false;
        }
        DWORD number = 0;
        for (char c : digits) {
            const int d = HexDigit(c);
            if (d < 0) {
                reason = "bad hex digit in a dword value";
                return false;
            }
            number = (number << 4) | static_cast<DWORD>(d);
        }
        value.type = REG_DWORD;
        // Lowest byte first whatever the machine's own order, the reverse of what ValueText does.
        value.data = {static_cast<BYTE>(number), static_cast<BYTE>(number >> 8), static_cast<BYTE>(number >> 16),
                      static_cast<BYTE>(number >> 24)};
        return true;
    }
    std::string_view bytes;
    if (text.rfind("hex:", 0) == 0) {
        value.type = REG_BINARY;
        bytes = text.substr(4);
    } else if (text.rfind("hex(", 0) == 0) {
        const size_t close = text.find("):");
        // The type starts at index 4, so close == 4 means it is empty and 12 allows eight digits,
        // as many as fit a DWORD. For "hex(7):" close is 5.
        if (close == std::string_view::npos || close == 4 || close > 12) {
            reason = "bad hex(type): prefix";
            return false;
        }
        DWORD type = 0;
        for (char c : text.substr(4, close - 4)) {
            const int d = HexDigit(c);
            if (d < 0) {
                reason = "bad type in a hex(type): prefix";
                return false;
            }
            type = (type << 4) | static_cast<DWORD>(d);
        }
        value.type = type;
        bytes = text.substr(close + 2);
    } else {
        reason = "unknown value form";
        return false;
    }
    // Both hex forms meet here and differ only in the type already set.
    if (!ParseHexBytes(bytes, value.data)) {
        reason = EndsInComma(bytes) ? "the hex bytes end in a comma: the value is cut short and not read"
                                    : "bad hex bytes";
        return false;
    }
    return true;
}

class Importer {
public:
    // Keeps a reference to rootFor, which must outlive the importer. errors may be null; damage is
    // counted all the same.
    Importer(const std::function<CRegistryKey*(const std::string&)>& rootFor, std::vector<std::string>* errors)
        : m_rootFor(rootFor), m_errors(errors)
    {
    }

    void Line(size_t number, std::string_view line)
    {
        m_line = number;
        if (line.empty()) return;
        // Comes before the comment and header checks, so any non-empty line after the end line
        // counts, a second end line included. It is reported once, and the lines are still read.
        if (m_sawEnd && !m_reportedAfterEnd) {
            Report("text after the end line");
            m_reportedAfterEnd = true;
        }
        if (line == kRegTextEndLine) {
            m_sawEnd = true;
            return;
        }
        // Comments are skipped before the header check, so they may stand above the header.
        if (line[0] == ';') return;
        if (!m_sawHeader) {
            if (line == kHeader || line == kOldHeader) {
                m_sawHeader = true;
            } else {
                Report("the file does not begin with the registry export header");
                m_sawHeader = true;  // report once, still read what follows
            }
            // Without a header this first line is itself content: a "[key]" line is reported and
            // then still opened as a key.
            if (line == kHeader || line == kOldHeader) return;
        }
        if (line[0] == '[') {
            Section(line);
            return;
        }
        ValueLine(line);
    }

    // A reason found outside a line of its own (a value too long, one whose
    // continuation is missing), told at the line where the value began.
    void ReportAt(size_t number, const std::string& reason)
    {
        m_line = number;
        Report(reason);
    }

    // The text has ended: a value still waiting for its continuation is cut
    // short. Without the end line, a text read whole that ends at a line
    // break was written before the end line existed; one with damage, or
    // whose last line has no line break, may have been cut.
    void End(size_t lastLine, std::string_view pending, bool empty, bool endsAtLineBreak,
             std::vector<std::string>* notes)
    {
        if (!pending.empty())
            ReportAt(lastLine, "the value continues past the end of the file: it is cut short and not read");
        // A text with nothing in it is not taken for a cut one.
        if (m_sawEnd || empty) return;
        if (m_damaged == 0 && endsAtLineBreak) {
            if (notes != nullptr)
                notes->push_back("the file has no end line: an older version wrote it; it is read whole and written "
                                 "again with the end line");
            return;
        }
        if (m_errors != nullptr) m_errors->push_back("the file ends without its end line: it may have been cut short");
    }

private:
    void Report(const std::string& reason)
    {
        // Counted even when the caller passes no error list, because End decides by this count
        // whether a text without an end line is whole.
        ++m_damaged;
        if (m_errors != nullptr) m_errors->push_back("line " + std::to_string(m_line) + ": " + reason);
    }

    void Section(std::string_view line)
    {
        // Cleared first, so that values under a bad header are reported and not stored in the key
        // before it.
        m_key = nullptr;
        // Fewer than three characters leaves no path between the brackets; past this test path[0]
        // exists.
        if (line.back() != ']' || line.size() < 3) {
            Report("unterminated key header");
            return;
        }
        std::string_view path = line.substr(1, line.size() - 2);
        if (path[0] == '-') {
            Report("key deletions are not part of a stored tree");
            return;
        }
        std::vector<std::string> parts;
        size_t begin = 0;
        while (begin <= path.size()) {
            size_t slash = path.find('\\', begin);
            if (slash == std::string_view::npos) slash = path.size();
            // Empty parts are dropped, so doubled or trailing backslashes do no harm: "A\\B\"
            // gives A and B.
            if (slash > begin) parts.emplace_back(path.substr(begin, slash - begin));
            // The root and up to 512 levels below it, which matches what ExportKey writes.
            // Checking inside the loop stops an overlong path early.
            if (parts.size() > kMaxKeyDepth + 1) {
                Report("key path too deep");
                return;
            }
            begin = slash + 1;
        }
        if (parts.empty()) {
            Report("empty key header");
            return;
        }
        // The first part is the root's name, and the caller decides which tree it stands for; null
        // means it knows none.
        CRegistryKey* key = m_rootFor(parts[0]);
        if (key == nullptr) {
            Report("unknown root key " + parts[0]);
            return;
        }
        // Existing keys are reused and missing ones made on the way, so two sections for the same
        // key add to one another.
        for (size_t i = 1; i < parts.size(); ++i) {
            auto found = key->subkeys.find(parts[i]);
            if (found == key->subkeys.end()) {
                auto child = std::make_shared<CRegistryKey>();
                child->name = parts[i];
                found = key->subkeys.emplace(parts[i], child).first;
            }
            key = found->second.get();
        }
        // Set only once the whole path is resolved; each return above leaves no current key.
        m_key = key;
    }

    void ValueLine(std::string_view line)
    {
        if (m_key == nullptr) {
            Report("value outside a usable key");
            return;
        }
        std::string name;
        size_t pos = 0;
        if (line[0] == '@') {
            pos = 1;
        } else if (line[0] == '"') {
            if (!ReadQuoted(line, pos, name)) {
                Report("unterminated value name");
                return;
            }
        } else {
            Report("a value line begins with a quoted name or @");
            return;
        }
        if (pos >= line.size() || line[pos] != '=') {
            Report("missing '=' after the value name");
            return;
        }
        const std::string_view data = line.substr(pos + 1);
        // Skipped without a report, so it does not count as damage; a value of that name read
        // earlier stays.
        if (data == "-") return;  // a deletion: nothing to store
        CRegistryValue value;
        std::string reason;
        // Parsed into a local first, so a malformed line does not disturb a value already stored
        // under the name.
        if (!ParseValue(data, value, reason)) {
            Report(reason);
            return;
        }
        // When a name comes twice in a key, the later line wins.
        m_key->values[name] = std::move(value);
    }

    const std::function<CRegistryKey*(const std::string&)>& m_rootFor;
    std::vector<std::string>* m_errors;
    // Points into the tree rootFor handed out and is not owned; null until a usable key header has
    // been read.
    CRegistryKey* m_key = nullptr;
    bool m_sawHeader = false;
    bool m_sawEnd = false;
    bool m_reportedAfterEnd = false;
    size_t m_line = 0;
    size_t m_damaged = 0;  // lines reported
};

// Whether the line begins a hex value ("name"=hex..., @=hex...): only those
// go on over a trailing backslash; a string value or a name may end in one.
bool BeginsHexValue(std::string_view line)
{
    size_t pos = 0;
    if (line.empty()) return false;
    if (line[0] == '@') {
        pos = 1;
    } else if (line[0] == '"') {
        std::string name;
        // Reading the name with its escapes matters, since a name may itself contain a quote, an
        // equals sign or the text =hex.
        if (!ReadQuoted(line, pos, name)) return false;
    } else {
        return false;
    }
    // Matches both "=hex:" and "=hex(", but not a string such as "a"="hex", where a quote follows
    // the equals sign.
    return line.substr(pos).rfind("=hex", 0) == 0;
}

// Whether a line that follows a trailing backslash carries the value on: hex
// digits after the indentation. A blank line, a key, another value or a
// comment means the continuation was lost.
bool IsContinuation(std::string_view line)
{
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    return !line.empty() && HexDigit(line.front()) >= 0;
}

}  // namespace

std::string RegExportText(const std::vector<RegTextRoot>& roots)
{
    std::string out(kHeader);
    out += '\n';
    for (const auto& [name, tree] : roots) {
        // A root without a tree is left out altogether, its header included.
        if (tree != nullptr) ExportKey(out, name, *tree, 0);
    }
    out += '\n';
    // Written last, so a text cut anywhere before it lacks this line and the importer can tell.
    out += kRegTextEndLine;
    out += '\n';
    return out;
}

void RegImportText(std::string_view text, const std::function<CRegistryKey*(const std::string&)>& rootFor,
                   std::vector<std::string>* errors, std::vector<std::string>* notes)
{
    Importer importer(rootFor, errors);
    std::string logical;
    size_t logicalStart = 0;
    size_t number = 0;
    size_t pos = 0;
    // An empty text still makes one pass, with one empty line that the importer ignores.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        if (end == text.size() && line.empty() && pos > 0) break;  // after the last line break: no line
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The byte order mark would keep the first line from matching the header.
        if (number == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
        // Only the waiting value is lost: the line that broke it off is then read as a line of its
        // own.
        if (!logical.empty() && !IsContinuation(line)) {
            importer.ReportAt(logicalStart, "the value's continuation is missing: it is cut short and not read");
            logical.clear();
        }
        if (logical.empty()) {
            // Remembered because reports name the line where a value began, not the one where the
            // trouble showed.
            logicalStart = number;
        } else {
            while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        }
        // A hex value continues on the next line after a trailing backslash.
        const bool continues = !line.empty() && line.back() == '\\' && (!logical.empty() || BeginsHexValue(line));
        if (continues) {
            logical.append(line.substr(0, line.size() - 1));
            // Bounds the memory a long run of continuation lines can take.
            if (logical.size() > kMaxLogicalLine) {
                importer.ReportAt(logicalStart, "value too long");
                logical.clear();
            }
        } else {
            logical.append(line);
            importer.Line(logicalStart, logical);
            logical.clear();
        }
        // Leaves the loop after a last line without a line break. If that line ended in a
        // backslash, logical still holds the unfinished value for End to report.
        if (end == text.size()) break;
        pos = end + 1;
    }
    // The byte order mark is not among the blanks looked for below, so it is taken off first; a
    // text of nothing else then counts as empty.
    const std::string_view content = text.substr(0, 3) == "\xEF\xBB\xBF" ? text.substr(3) : text;
    const bool empty = content.find_first_not_of(" \t\r\n") == std::string_view::npos;
    importer.End(logicalStart, logical, empty, !text.empty() && text.back() == '\n', notes);
}
