/*
 * Reads and writes configuration XML. CConfigFile loads a document, sorts the outcome into
 * missing, refused or lossy, and keeps the root as a node that points into its own document; the
 * node readers walk down from there and leave the caller's value alone when a key is absent, so
 * defaults set beforehand survive. Numbers pass through parsers that saturate instead of
 * overflowing. CConfigWriter builds a document from the root inwards, and its Save writes only
 * when the text differs from the file's.
 */
#include "core/ConfigXml.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/FileText.h"
#include "core/Utilities.h"
#include "core/XmlResultRecord.h"

namespace {

constexpr size_t kMaxListItems = 1 << 20;  // a list longer than this is not a configuration
constexpr size_t kMaxComparedFile = 64u << 20;  // a file larger than this is simply rewritten
constexpr const char* kReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

std::string Spaced(std::string text)
{
    for (char& c : text) {
        if (c == '_')
            c = ' ';
    }
    return text;
}

// The parser's finding at a place, in the operator's words.
std::string DescribeParseError(const XmlResultEntry& entry, const std::string& place)
{
    if (entry.name == "unended_start_tag")
        return "<" + entry.Attribute("tagname") + "> begun at " + place + " is never ended";
    if (entry.name == "lone_end_tag")
        return "</" + entry.Attribute("tagname") + "> at " + place + " closes no open element";
    if (entry.name == "unterminated_tag_syntax")
        return "the " + Spaced(entry.Attribute("type")) + " at " + place + " is cut off by the end of the file";
    return Spaced(entry.name) + " at " + place;
}

std::string FolderOf(const std::string& path)
{
    // Either kind of slash counts: "cfg/a.xml" gives "cfg". A bare file name gives an empty
    // folder, for which CConfigWriter::Save creates nothing.
    const size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

// Length of the longest prefix of text, at most limit bytes, that ends on a character boundary.
size_t Utf8PrefixLength(const std::string& text, size_t limit)
{
    if (text.size() <= limit)
        return text.size();
    // text[length] is the first byte left out. While it is a continuation byte the cut would split
    // a character, so the cut moves back to the lead byte: for 61 C3 A9 and limit 2, A9 moves it
    // to 1, which keeps only "a".
    size_t length = limit;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    return length;
}

}  // namespace

// ---------------------------------------------------------------- numbers

int64_t ParseConfigInt64(const std::string& text)
{
    // Lenient by design of the loop: blanks, one sign, then digits up to the first other
    // character. "12abc" gives 12 and "abc" gives 0, with no sign of failure; ParseListNumber is
    // the strict form.
    const char* p = text.c_str();
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    uint64_t magnitude = 0;
    // 2^63, the magnitude of INT64_MIN and one more than INT64_MAX, so one unsigned value covers
    // both ends of the range.
    constexpr uint64_t kLimit = static_cast<uint64_t>(INT64_MAX) + 1;
    for (; *p >= '0' && *p <= '9'; ++p) {
        const uint64_t digit = static_cast<uint64_t>(*p - '0');
        // Saturates instead of wrapping; later digits cannot bring it back.
        magnitude = magnitude > (kLimit - digit) / 10 ? kLimit : magnitude * 10 + digit;
    }
    // The limit is returned directly because 2^63 does not fit int64_t and could not be negated
    // after a cast.
    if (negative)
        return magnitude >= kLimit ? INT64_MIN : -static_cast<int64_t>(magnitude);
    return magnitude >= kLimit ? INT64_MAX : static_cast<int64_t>(magnitude);
}

int ParseConfigInt(const std::string& text)
{
    // Clamps to the int range: "3000000000" gives 2147483647 rather than a wrapped negative
    // number.
    const int64_t value = ParseConfigInt64(text);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// The whole item must be a number, apart from blanks around it: " -7 " gives -7, while "7x" gives
// nullopt. A number too large for int is still accepted and comes back saturated.
std::optional<int> ParseListNumber(const std::string& text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    size_t digits = begin;
    if (digits < end && (text[digits] == '+' || text[digits] == '-'))
        ++digits;
    // Catches an empty item, one of blanks only, and a lone sign.
    if (digits == end)
        return std::nullopt;
    for (size_t i = digits; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
    }
    // Passes the trimmed text because std::isspace also accepts vertical tab and form feed, which
    // ParseConfigInt64 does not skip; with one of them in front it would return 0.
    return ParseConfigInt(text.substr(begin, end - begin));
}

std::vector<int> ParseNumberList(const std::string& text)
{
    std::vector<int> numbers;
    size_t from = 0;
    // from equals the size for empty text or after a trailing comma, which yields one empty item,
    // and exceeds it after the last item, which ends the loop. Empty and malformed items are
    // dropped, so "1,,x,5," gives 1 and 5, and a number's index need not be its place in the text.
    while (from <= text.size() && numbers.size() < kMaxListItems) {
        size_t comma = text.find(',', from);
        if (comma == std::string::npos)
            comma = text.size();
        if (comma > from) {
            if (const std::optional<int> number = ParseListNumber(text.substr(from, comma - from)))
                numbers.push_back(*number);
        }
        from = comma + 1;
    }
    return numbers;
}

std::string JoinNumberList(const std::vector<int>& numbers)
{
    std::string text;
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (i != 0)
            text += ',';
        text += std::to_string(numbers[i]);
    }
    return text;
}

// ---------------------------------------------------------------- reading

CConfigNode CConfigNode::Child(const char* name) const
{
    // An empty node answers with another empty node, so lookups can be chained through absent
    // parents without a test at each step.
    if (!*this)
        return {};
    // Walks the records by index, where 0 ends the sibling chain, and leaves the document's
    // current position alone. Names are compared with case, and the first of several equal ones
    // wins.
    for (int element = m_document->GetElementRecord(m_element).firstChild; element != 0;
         element = m_document->GetElementRecord(element).nextSibling) {
        if (std::strcmp(m_document->GetTagName(element).GetString(), name) == 0)
            return CConfigNode(m_document, element);
    }
    return {};
}

std::vector<CConfigNode> CConfigNode::Children(const char* name) const
{
    std::vector<CConfigNode> children;
    if (!*this)
        return children;
    for (int element = m_document->GetElementRecord(m_element).firstChild; element != 0;
         element = m_document->GetElementRecord(element).nextSibling) {
        if (std::strcmp(m_document->GetTagName(element).GetString(), name) == 0)
            children.emplace_back(m_document, element);
    }
    return children;
}

std::string CConfigNode::Text() const
{
    if (!*this)
        return std::string();
    const CString data = m_document->GetElementData(m_element);
    return std::string(data.GetString(), static_cast<size_t>(data.GetLength()));
}

// value changes only when the key exists. A key with empty text still counts as present, so
// ReadInt then stores 0 over the caller's default.
bool CConfigNode::ReadText(const char* key, std::string& value) const
{
    const CConfigNode node = Child(key);
    if (!node)
        return false;
    value = node.Text();
    return true;
}

bool CConfigNode::ReadInt(const char* key, int& value) const
{
    std::string text;
    if (!ReadText(key, text))
        return false;
    value = ParseConfigInt(text);
    return true;
}

bool CConfigNode::ReadInt64(const char* key, int64_t& value) const
{
    std::string text;
    if (!ReadText(key, text))
        return false;
    value = ParseConfigInt64(text);
    return true;
}

bool CConfigNode::ReadByte(const char* key, uint8_t& value) const
{
    int number = 0;
    if (!ReadInt(key, number))
        return false;
    // Keeps the low eight bits instead of clamping: 300 gives 44 and -1 gives 255.
    value = static_cast<uint8_t>(static_cast<unsigned>(number) & 0xFFu);
    return true;
}

bool CConfigNode::ReadFlag(const char* key, bool& value) const
{
    int number = 0;
    if (!ReadInt(key, number))
        return false;
    // Only the number decides: "2" is true, but the word "true" parses as 0 and reads as false.
    value = number != 0;
    return true;
}

bool CConfigNode::ReadFloat(const char* key, float& value) const
{
    std::string text;
    if (!ReadText(key, text))
        return false;
    // Text without a leading number gives 0, and the decimal separator is that of the current C
    // locale.
    value = std::strtof(text.c_str(), nullptr);
    return true;
}

bool CConfigNode::ReadChars(const char* key, char* field, size_t size, size_t* wholeLength) const
{
    std::string text;
    // Size 0 is turned away first, since size - 1 below would wrap to a huge limit.
    if (size == 0 || !ReadText(key, text))
        return false;
    // Holds the length before the cut, so a caller can tell that text was lost: "abcdef" into 4
    // bytes stores "abc" and reports 6.
    if (wholeLength != nullptr)
        *wholeLength = text.size();
    const size_t length = Utf8PrefixLength(text, size - 1);
    std::memcpy(field, text.data(), length);
    // Ends the string and also clears the rest of the field, so nothing of a longer earlier value
    // remains.
    std::memset(field + length, 0, size - length);
    return true;
}

void CConfigReadReport::NoteCut(const std::string& what)
{
    NoteBadValue(what);
}

void CConfigReadReport::NoteBadValue(const std::string& what)
{
    // A refusal keeps its own explanation. Otherwise problem joins the notes with "; " while
    // findings keeps them apart.
    if (state == kRefused)
        return;
    problem += (problem.empty() ? "" : "; ") + what;
    findings.push_back(what);
    state = kLossy;
}

bool CConfigFile::Load(const std::string& path, const char* rootName)
{
    // Reset before anything can fail, so after a failed load the root is empty and nothing from an
    // earlier file can be read.
    m_root = CConfigNode();
    m_report = CConfigReadReport();
    m_report.readOnly = IsReadOnlyFile(path);
    if (!m_document.Load(path.c_str()) || m_document.HasParseError()) {
        DescribeLoadFailure();
        return false;
    }
    if (!m_document.FindElement(rootName)) {
        // Record 0 is the document itself, the parent of the root element.
        const int first = m_document.GetElementRecord(0).firstChild;
        Refuse("has the root element <" + std::string(m_document.GetTagName(first).GetString()) + ">, not <" +
               rootName + ">");
        return false;
    }
    // FindElement has moved the current position to the root, which is taken from there.
    m_root = CConfigNode(&m_document, m_document.GetCurrentPosition());
    // Replaced bytes do not fail the load: the values can be used, but the state tells the caller
    // that something was lost.
    if (HasXmlResult(m_document.GetResult(), "conversion_loss")) {
        const std::string& text = m_document.GetText();
        const size_t replaced = text.find(kReplacementCharacter);
        m_report.state = CConfigReadReport::kLossy;
        m_report.problem = "holds bytes that are not text of its encoding";
        if (replaced != std::string::npos)
            m_report.problem += " (the first at " + PlaceOf(static_cast<long long>(replaced)) + ")";
        m_report.problem += "; they read as \"" + std::string(kReplacementCharacter) + "\"";
        m_report.findings = {m_report.problem};
    }
    return true;
}

void CConfigFile::Refuse(std::string problem)
{
    m_report.state = CConfigReadReport::kRefused;
    m_report.problem = std::move(problem);
    m_report.findings = {m_report.problem};
}

// The first finding of the load that explains it, in the operator's words.
void CConfigFile::DescribeLoadFailure()
{
    for (const XmlResultEntry& entry : ReadXmlResults(m_document.GetResult())) {
        if (entry.name == "file_error") {
            const int error = ParseConfigInt(entry.Attribute("n"));
            // No file at that path counts as missing. Any other error is a refusal, because a file
            // may be there with content worth keeping.
            if (error == ENOENT || error == ENOTDIR) {
                m_report.state = CConfigReadReport::kMissing;
                return;
            }
            Refuse("cannot be read: " + entry.Attribute("msg"));
            return;
        }
        if (entry.name == "unsupported_encoding") {
            Refuse("declares the encoding \"" + entry.Attribute("encoding") +
                   "\" in its XML declaration, which its bytes cannot be read as");
            return;
        }
        // Any other finding with an offset is taken as a parse error at that place.
        if (!entry.Attribute("offset").empty()) {
            Refuse("is not whole XML: " +
                   DescribeParseError(entry, PlaceOf(ParseConfigInt64(entry.Attribute("offset")))));
            return;
        }
        if (entry.name == "root_has_sibling") {
            Refuse("has more than one root element");
            return;
        }
    }
    // Reached when no finding explained the failure. Text that has a "<" but no element, such as a
    // lone comment, is refused below instead.
    if (m_document.GetText().find('<') == std::string::npos) {
        m_report.state = CConfigReadReport::kMissing;  // empty, or blanks only: nothing to lose
        return;
    }
    Refuse("holds no element");
}

// "line L, column C" of a byte offset into the document text, both from 1.
std::string CConfigFile::PlaceOf(long long offset) const
{
    const std::string& text = m_document.GetText();
    // Clamps the offset to the text, so an offset out of range gives its start or end.
    const size_t end = offset < 0 ? 0 : std::min(static_cast<size_t>(offset), text.size());
    size_t line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    size_t column = 1;
    for (size_t i = lineStart; i < end; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            ++column;  // characters, not bytes
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// ---------------------------------------------------------------- writing

CConfigWriter::CConfigWriter(const char* rootName)
{
    m_document.SetDocumentText(nullptr);
    m_document.AddElement(rootName);
    // Enters the root, so that the first Open or Key adds inside it and not beside it.
    m_document.IntoElement();
}

// Later keys go into this element until the matching Close; without that Close, what follows would
// be nested one level too deep.
void CConfigWriter::Open(const char* name)
{
    m_document.AddElement(name);
    m_document.IntoElement();
}

void CConfigWriter::Close()
{
    m_document.OutOfElement();
}

void CConfigWriter::Key(const char* name, const std::string& text)
{
    m_document.AddElement(name, text.c_str());
}

void CConfigWriter::Key(const char* name, int value)
{
    Key(name, std::to_string(value));
}

void CConfigWriter::Key(const char* name, int64_t value)
{
    Key(name, std::to_string(value));
}

void CConfigWriter::KeyFloat(const char* name, float value)
{
    char text[64];
    // Keeps three decimals, so 0.0004 is written as 0.000. The largest float needs 39 digits
    // before the point, which fits the buffer.
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
    Key(name, std::string(text));
}

bool CConfigWriter::Save(const std::string& path)
{
    m_error.clear();
    std::string existing;
    const FileReadResult found = ReadFileText(path, kMaxComparedFile, existing);
    // Equal text counts as saved without touching the file, even when it is read-only.
    if (found == FileReadResult::Ok && existing == Text())
        return true;
    if (found != FileReadResult::Missing && IsReadOnlyFile(path)) {
        m_error = "the file is read-only";
        return false;
    }
    // The folder must exist before the document is written, since saving opens a file inside it.
    const std::string folder = FolderOf(path);
    if (!folder.empty())
        CreateDirectoryPath(folder.c_str());
    if (m_document.Save(path.c_str()))
        return true;
    for (const XmlResultEntry& entry : ReadXmlResults(m_document.GetResult())) {
        if (entry.name == "file_error")
            m_error = entry.Attribute("msg");
    }
    // A failed save without a file_error entry is put down to the encoding, so m_error is never
    // empty when false is returned.
    if (m_error.empty())
        m_error = "the text cannot be written in its encoding";
    return false;
}
