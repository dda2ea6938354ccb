/*
 * Moves a document's text between a file and memory, converting between the file's encoding and
 * the document's. For reading, Open examines the first bytes to set the encoding, unit size, byte
 * order and start position, and ReadText then loads the rest by the wide or the narrow path. For
 * writing, Open claims a replacement file and writes a mark if the flags ask for one, WriteText
 * settles the encoding and converts, and Close commits or discards. These steps share the members
 * that Open sets, so Open must come first. Failures return false and leave an entry in m_result.
 */
#include "core/XmlTextFile.h"

#include "core/TextEncoding.h"
#include "core/XmlDocument.h"
#include "core/XmlEscape.h"
#include "core/XmlResultRecord.h"

#include "platform/base/Path.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Only this much of the file is examined for a mark or an encoding declaration.
constexpr size_t kHeadLength = 1024;
constexpr size_t kMaxErrorMessageLength = 99;
constexpr mode_t kNewFileMode = 0644;

// Only the first `length` entries of bytes belong to the mark; the rest is padding.
struct ByteOrderMark {
    const char* encoding;
    unsigned char bytes[4];
    size_t length;
    int flag;        // document flag; 0 for marks the document does not keep
    int charSize;
    bool bigEndian;
};

// UTF-32 marks first: FF FE 00 00 would otherwise read as a UTF-16 mark.
const ByteOrderMark kReadMarks[] = {
    {"UTF-32LE", {0xFF, 0xFE, 0x00, 0x00}, 4, 0, 4, false},
    {"UTF-32BE", {0x00, 0x00, 0xFE, 0xFF}, 4, 0, 4, true},
    {"UTF-8", {0xEF, 0xBB, 0xBF, 0}, 3, CXmlDocument::kMarkUtf8, 1, false},
    {"UTF-16LE", {0xFF, 0xFE, 0, 0}, 2, CXmlDocument::kMarkUtf16LE, 2, false},
    {"UTF-16BE", {0xFE, 0xFF, 0, 0}, 2, CXmlDocument::kMarkUtf16BE, 2, true},
};
// Marks written, in order of precedence.
const ByteOrderMark* const kWriteMarks[] = {&kReadMarks[2], &kReadMarks[3], &kReadMarks[4]};

// Windows-1252 for 0x80..0x9F (0 where the code page leaves a byte undefined:
// those keep their Latin-1 meaning); other bytes equal their code point.
const char16_t kCp1252High[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

// Takes the bytes as Windows-1252 and gives UTF-8. Byte 0x80 becomes U+20AC, three bytes long;
// 0x81 has a 0 in the table and becomes U+0081, two bytes long.
std::string DecodeLegacyAnsi(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    for (const char byte : bytes) {
        const unsigned char c = static_cast<unsigned char>(byte);
        UINT32 cp = c;
        if (c >= 0x80 && c <= 0x9F && kCp1252High[c - 0x80] != 0) {
            cp = kCp1252High[c - 0x80];
        }
        char utf8[4];
        out.append(utf8, static_cast<size_t>(EncodeUtf8(cp, utf8)));
    }
    return out;
}

// Without a high byte the text is pure ASCII, which reads the same in UTF-8, so DecideUndeclared
// can skip the conversion.
bool HasHighByte(const std::string& text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return true;
        }
    }
    return false;
}

// Removes NUL units; returns how many there were.
size_t RemoveNulUnits(std::string& data, size_t unitSize) {
    // Compacts in place, with write never ahead of read. For two-byte units 41 00 00 00 42 00
    // becomes 41 00 42 00 and 1 is returned. A unit counts as NUL only when all its bytes are
    // zero, so the zero half of an ordinary UTF-16 letter stays.
    size_t write = 0;
    size_t removed = 0;
    for (size_t read = 0; read + unitSize <= data.size(); read += unitSize) {
        bool nul = true;
        for (size_t k = 0; k < unitSize; ++k) {
            nul = nul && data[read + k] == '\0';
        }
        if (nul) {
            ++removed;
            continue;
        }
        if (write != read) {
            std::memmove(&data[write], &data[read], unitSize);
        }
        write += unitSize;
    }
    data.resize(write);
    return removed;
}

// Reverses the bytes inside each unit: 00 41 becomes 41 00, and 00 00 00 41 becomes 41 00 00 00.
void SwapUnits(std::string& data, size_t unitSize) {
    for (size_t i = 0; i + unitSize <= data.size(); i += unitSize) {
        for (size_t a = i, b = i + unitSize - 1; a < b; ++a, --b) {
            std::swap(data[a], data[b]);
        }
    }
}

// Little-endian whatever the file's order was, because ReadBytes has already swapped big-endian
// units.
int WideCodePage(int charSize) {
    return charSize == 2 ? kCodePageUtf16LE : kCodePageUtf32LE;
}

}  // namespace

// An object destroyed while still open counts as abandoned: a save is discarded, not committed.
CXmlTextFile::~CXmlTextFile() {
    if (m_file) {
        Close(false);
    }
}

bool CXmlTextFile::Open(LPCTSTR path, int flags) {
    m_result.Empty();
    m_flags = flags & (CXmlDocument::kMarkFlags | kModeFlags);
    m_charSize = 1;
    m_bigEndian = false;
    m_position = 0;
    if (flags & kModeWrite) {
        return OpenForWriting(HostPathToCreate(path));
    }
    return OpenForReading(HostPath(path));
}

bool CXmlTextFile::OpenForReading(const std::string& hostPath) {
    m_file = std::fopen(hostPath.c_str(), "rb");
    if (!m_file) {
        return AddFileError(errno);
    }
    struct stat info;
    // From here on a failure leaves the stream in m_file, and Close or the destructor releases it.
    if (fstat(fileno(m_file), &info) != 0) {
        return AddFileError(errno);
    }
    // fopen can open a directory for reading on Linux and only the later read would fail, so
    // directories are turned away here.
    if (S_ISDIR(info.st_mode)) {
        return AddFileError(EISDIR);
    }
    m_fileLength = info.st_size;
    // The limit lies below the largest int, so the unit counts made from file lengths fit
    // m_charCount.
    if (m_fileLength > kMaxFileLength) {
        return AddFileError(EFBIG);
    }
    unsigned char head[kHeadLength];
    const size_t headLength = m_fileLength < static_cast<long long>(kHeadLength) ? static_cast<size_t>(m_fileLength)
                                                                                  : kHeadLength;
    if (headLength > 0 && std::fread(head, 1, headLength, m_file) != headLength) {
        // A short read without a stream error means the file ended earlier than fstat said. errno
        // tells nothing then, so EIO is reported.
        return AddFileError(std::ferror(m_file) ? errno : EIO);
    }
    // Mark flags passed in by the caller are dropped: after a read, GetFlags tells which mark the
    // file itself had.
    m_flags &= ~CXmlDocument::kMarkFlags;
    DetectEncoding(head, headLength);
    // The head was read only for detection. The stream goes back to the first text byte, which is
    // 0 without a mark or, for example, 3 after a UTF-8 mark.
    if (std::fseek(m_file, static_cast<long>(m_position), SEEK_SET) != 0) {
        return AddFileError(errno);
    }
    return true;
}

// Tries the evidence in order of strength: a mark, then the zero bytes of wide text, then the
// declaration, then a leading "<". The first that fits decides.
void CXmlTextFile::DetectEncoding(const unsigned char* head, size_t count) {
    for (const ByteOrderMark& mark : kReadMarks) {
        if (count >= mark.length && std::memcmp(head, mark.bytes, mark.length) == 0) {
            m_flags |= mark.flag;
            m_encoding = mark.encoding;
            m_charSize = mark.charSize;
            m_bigEndian = mark.bigEndian;
            m_position = static_cast<long long>(mark.length);
            AddXmlResult(m_result, "bom");
            return;
        }
    }
    // Without a mark, a document that starts with "<" in a wide encoding
    // shows it by the zero bytes around the "<".
    if (count >= 4) {
        // A mask byte of 0 lets any value pass. UTF-16LE "<?" is 3C 00 3F 00: the UTF-32LE pattern
        // fails on the 3F, while the UTF-16LE pattern ignores that byte and matches. UTF-32 has to
        // come first, since 3C 00 00 00 fits both.
        struct Pattern {
            unsigned char bytes[4];
            unsigned char mask[4];
            const char* encoding;
            int charSize;
            bool bigEndian;
        };
        static const Pattern kPatterns[] = {
            {{0x3C, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0xFF}, "UTF-32LE", 4, false},
            {{0, 0, 0, 0x3C}, {0xFF, 0xFF, 0xFF, 0xFF}, "UTF-32BE", 4, true},
            {{0x3C, 0, 0, 0}, {0xFF, 0xFF, 0, 0xFF}, "UTF-16LE", 2, false},
            {{0, 0x3C, 0, 0}, {0xFF, 0xFF, 0xFF, 0}, "UTF-16BE", 2, true},
        };
        for (const Pattern& pattern : kPatterns) {
            bool match = true;
            for (int i = 0; i < 4; ++i) {
                match = match && (head[i] & pattern.mask[i]) == pattern.bytes[i];
            }
            if (match) {
                // m_position stays 0 here, because without a mark every byte belongs to the text.
                m_encoding = pattern.encoding;
                m_charSize = pattern.charSize;
                m_bigEndian = pattern.bigEndian;
                return;
            }
        }
    }
    m_encoding = GetDeclaredEncoding(reinterpret_cast<const char*>(head), count);
    // When this does not apply either, the encoding stays empty, which tells ReadNarrow to decide
    // from the whole content.
    if (m_encoding.IsEmpty() && count > 0 && head[0] == '<') {
        m_encoding = "UTF-8";
    }
}

bool CXmlTextFile::OpenForWriting(const std::string& hostPath) {
    m_replacing = std::make_unique<CReplacingFile>(hostPath, kNewFileMode);
    if (!m_replacing->Claimed()) {
        // The error is taken out before reset destroys the object that holds it.
        const int error = m_replacing->Error();
        m_replacing.reset();
        return AddFileError(error);
    }
    // The stream gets a duplicate descriptor, so closing the stream in Close does not close the
    // one m_replacing holds.
    const int fd = dup(m_replacing->Descriptor());
    m_file = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    if (!m_file) {
        // Saved first, as close and the reset below may change errno.
        const int error = errno;
        if (fd >= 0) {
            close(fd);
        }
        m_replacing.reset();
        return AddFileError(error);
    }
    // The first mark whose flag is set wins, so UTF-8 goes before UTF-16 if several are set.
    // Without a flag nothing is written yet and WriteText picks the encoding.
    for (const ByteOrderMark* mark : kWriteMarks) {
        if (m_flags & mark->flag) {
            m_encoding = mark->encoding;
            m_charSize = mark->charSize;
            m_bigEndian = mark->bigEndian;
            if (std::fwrite(mark->bytes, 1, mark->length, m_file) != mark->length) {
                return AddFileError(errno);
            }
            m_position = static_cast<long long>(mark->length);
            AddXmlResult(m_result, "bom");
            break;
        }
    }
    return true;
}

// Reads exactly count bytes or fails with an empty buffer. On success the buffer holds whole units
// in little-endian order without NULs.
bool CXmlTextFile::ReadBytes(std::string& buffer, size_t count) {
    buffer.resize(count);
    if (count > 0 && std::fread(buffer.data(), 1, count, m_file) != count) {
        buffer.clear();
        return AddFileError(std::ferror(m_file) ? errno : EIO);
    }
    m_position += static_cast<long long>(count);
    m_byteCount = static_cast<UINT32>(count);
    const size_t unit = static_cast<size_t>(m_charSize);
    m_charCount = static_cast<int>(count / unit);
    // Noted before any clean-up, so the length counts the units in the file, NULs included. Seven
    // bytes of UTF-16 give a length of 3, and the seventh byte is cut off below.
    AddXmlResult(m_result, "read", {{"encoding", m_encoding}, {"length", static_cast<long long>(m_charCount)}});
    if (count % unit != 0) {
        buffer.resize(count - count % unit);  // a torn last unit cannot be decoded
        AddXmlResult(m_result, "conversion_loss");
    }
    // Runs after the torn unit is gone, so that only whole units are compared. It may run before
    // the swap because a NUL unit is the same in either byte order.
    const size_t removed = RemoveNulUnits(buffer, unit);
    if (removed > 0) {
        AddXmlResult(m_result, "nulls_removed", {{"count", static_cast<long long>(removed)}});
    }
    if (m_bigEndian) {
        SwapUnits(buffer, unit);
        AddXmlResult(m_result, "endian_swap");
    }
    return true;
}

bool CXmlTextFile::ReadText(std::string& text) {
    // The record starts afresh, so a caller who wants the entries noted by Open has to take them
    // before this call.
    m_result.Empty();
    text.clear();
    const long long rest = m_fileLength - m_position;
    // An empty file, or one that holds nothing but a mark, is a valid empty text and not an error.
    if (rest <= 0) {
        AddXmlResult(m_result, "read", {{"encoding", m_encoding}, {"length", 0LL}});
        return true;
    }
    return m_charSize > 1 ? ReadWide(text, static_cast<size_t>(rest)) : ReadNarrow(text, static_cast<size_t>(rest));
}

bool CXmlTextFile::ReadWide(std::string& text, size_t count) {
    std::string raw;
    if (!ReadBytes(raw, count)) {
        return false;
    }
    return ConvertToDocument(WideCodePage(m_charSize), raw, text);
}

// Characters that cannot be carried over are noted but do not fail the load; only a conversion
// that fails as a whole refuses the file.
bool CXmlTextFile::ConvertToDocument(int codePage, const std::string& raw, std::string& text) {
    bool lost = false;
    if (!ConvertCodePages(codePage, raw.data(), raw.size(), kCodePageAnsi, text, &lost)) {
        return Refuse(m_encoding);
    }
    AddXmlResult(m_result, "converted_to", {{"encoding", ""}, {"length", static_cast<long long>(text.size())}});
    if (lost) {
        AddXmlResult(m_result, "conversion_loss");
    }
    return true;
}

bool CXmlTextFile::ReadNarrow(std::string& text, size_t count) {
    if (m_encoding.IsEmpty()) {
        return ReadBytes(text, count) && DecideUndeclared(text);
    }
    const int codePage = CodePageFromName(m_encoding);
    if (IsWideCodePage(codePage)) {
        // The declaration was readable as 8-bit text, so the data cannot be
        // in the wide encoding it names: refuse rather than load garbage.
        return Refuse(m_encoding);
    }
    if (codePage == kCodePageUnknown) {
        // Used unchanged when that is possible without loss.
        if (!ReadBytes(text, count)) {
            return false;
        }
        // The check runs on a copy, because text must stay byte for byte as read if it is
        // accepted. A repair would mean the bytes are not usable as UTF-8, so the file is refused.
        std::string probe = text;
        if (RepairUtf8(probe)) {
            text.clear();
            return Refuse(m_encoding);
        }
        return true;
    }
    // The file is already in the document's encoding, so the bytes are used directly. Malformed
    // sequences are repaired and noted as a loss, and the load still succeeds.
    if (ResolveCodePage(codePage) == ResolveCodePage(kCodePageAnsi)) {
        if (!ReadBytes(text, count)) {
            return false;
        }
        if (RepairUtf8(text)) {
            AddXmlResult(m_result, "conversion_loss");
        }
        return true;
    }
    // Checked before reading, so an encoding that cannot be converted costs no file access.
    if (!IsValidCodePage(static_cast<UINT>(codePage))) {
        return Refuse(m_encoding);
    }
    std::string raw;
    return ReadBytes(raw, count) && ConvertToDocument(codePage, raw, text);
}

bool CXmlTextFile::DecideUndeclared(std::string& text) {
    const bool utf8 = IsUtf8Text(text.data(), text.size());
    if (utf8) {
        m_encoding = "UTF-8";
        // ReadBytes noted its entry while the encoding was still unknown; this fills it in
        // afterwards.
        SetXmlResultAttribute(m_result, "read", "encoding", "UTF-8");
        if (HasHighByte(text)) {
            // The conversion writes into text, so its input has to be a separate copy.
            const std::string raw = text;
            if (!ConvertToDocument(kCodePageUtf8, raw, text)) {
                return false;
            }
        }
    } else {
        // Bytes that are not UTF-8 are taken as Windows-1252. m_encoding stays empty in this case.
        text = DecodeLegacyAnsi(text);
        AddXmlResult(m_result, "converted_to", {{"encoding", ""}, {"length", static_cast<long long>(text.size())}});
    }
    AddXmlResult(m_result, "utf8_detection");
    return true;
}

// Always returns false, so that a caller can note the reason and fail in one statement.
bool CXmlTextFile::Refuse(const char* encoding) {
    AddXmlResult(m_result, "unsupported_encoding", {{"encoding", encoding}});
    return false;
}

bool CXmlTextFile::ChooseWriteEncoding(const std::string& text, int* codePage) {
    // Two-byte units mean the UTF-16 mark has already been written. It overrides whatever the text
    // declares.
    if (m_charSize == 2) {
        *codePage = m_bigEndian ? kCodePageUtf16BE : kCodePageUtf16LE;
        return true;
    }
    if (m_encoding.IsEmpty()) {
        m_encoding = GetDeclaredEncoding(text.data(), text.size());
        if (m_encoding.IsEmpty()) {
            m_encoding = "UTF-8";
        }
    }
    *codePage = CodePageFromName(m_encoding);
    // The declaration asks for UTF-16 but no mark flag did. The mark is written now and the
    // members are set as OpenForWriting would have set them, so a later WriteText takes the branch
    // at the top.
    if (*codePage == kCodePageUtf16LE || *codePage == kCodePageUtf16BE) {
        // UTF-16 needs its mark to be read back; the document flags take it.
        const ByteOrderMark& mark = kReadMarks[*codePage == kCodePageUtf16LE ? 3 : 4];
        // A mark has meaning only at the very start, hence the test that nothing has been written.
        if (m_position != 0 || std::fwrite(mark.bytes, 1, mark.length, m_file) != mark.length) {
            return AddFileError(errno);
        }
        m_flags |= mark.flag;
        m_charSize = 2;
        m_bigEndian = mark.bigEndian;
        m_encoding = mark.encoding;
        m_position = static_cast<long long>(mark.length);
        AddXmlResult(m_result, "bom");
        return true;
    }
    if (IsWideCodePage(*codePage)) {
        return Refuse(m_encoding);  // no reader of ours or of others' takes UTF-32 back reliably
    }
    // An unknown name passes: WriteText then writes the text unchanged.
    if (*codePage != kCodePageUnknown && ResolveCodePage(*codePage) != ResolveCodePage(kCodePageAnsi) &&
        !IsValidCodePage(static_cast<UINT>(*codePage))) {
        return Refuse(m_encoding);
    }
    return true;
}

bool CXmlTextFile::WriteText(const std::string& text) {
    if (text.empty()) {
        AddXmlResult(m_result, "write", {{"encoding", m_encoding}, {"length", 0LL}});
        return true;
    }
    int codePage = kCodePageUnknown;
    if (!ChooseWriteEncoding(text, &codePage)) {
        return false;
    }
    if (codePage == kCodePageUnknown || ResolveCodePage(codePage) == ResolveCodePage(kCodePageAnsi)) {
        // Here the count is in bytes of the document text, not in characters.
        m_charCount = static_cast<int>(text.size());
        return WriteBytes(text);
    }
    std::string converted;
    bool lost = false;
    if (!ConvertCodePages(kCodePageAnsi, text.data(), text.size(), codePage, converted, &lost)) {
        return Refuse(m_encoding);
    }
    AddXmlResult(m_result, "converted_from", {{"encoding", ""}, {"length", static_cast<long long>(text.size())}});
    if (lost) {
        AddXmlResult(m_result, "conversion_loss");
    }
    if (m_bigEndian) {
        // Only a note: the big-endian code page passed to the conversion has already put the units
        // in that order.
        AddXmlResult(m_result, "endian_swap");
    }
    // Units, not bytes: ten bytes of UTF-16 give 5.
    m_charCount = static_cast<int>(converted.size() / static_cast<size_t>(m_charSize));
    return WriteBytes(converted);
}

// The caller sets m_charCount beforehand, since the entry written here reports it.
bool CXmlTextFile::WriteBytes(const std::string& data) {
    m_byteCount = static_cast<UINT32>(data.size());
    if (!data.empty() && std::fwrite(data.data(), 1, data.size(), m_file) != data.size()) {
        return AddFileError(errno);
    }
    m_position += static_cast<long long>(data.size());
    AddXmlResult(m_result, "write", {{"encoding", m_encoding}, {"length", static_cast<long long>(m_charCount)}});
    return true;
}

// commit is the caller's verdict on the writing before it. A second call finds no file and returns
// false without touching anything.
bool CXmlTextFile::Close(bool commit) {
    if (!m_file) {
        return false;
    }
    FILE* file = m_file;
    // Cleared before closing, so the destructor does not close the stream again.
    m_file = nullptr;
    if (m_flags & kModeRead) {
        return std::fclose(file) == 0 || AddFileError(errno);
    }
    // A discarded save therefore returns false even when nothing went wrong.
    bool ok = commit;
    // Buffered bytes must reach the descriptor before Commit renames the file, or the target could
    // lack its end.
    if (ok && std::fflush(file) != 0) {
        ok = AddFileError(errno);
    }
    // The stream is closed in every case, but its error is noted only if nothing failed earlier.
    if (std::fclose(file) != 0 && ok) {
        ok = AddFileError(errno);
    }
    // The replacement flushes to disk, renames over the target and syncs the folder;
    // uncommitted, the file of its own goes and the target stays as it was.
    std::unique_ptr<CReplacingFile> replacing = std::move(m_replacing);
    if (ok && replacing && !replacing->Commit()) {
        ok = AddFileError(replacing->Error());
    }
    return ok;
}

// Always returns false, like Refuse. An overlong message is dropped whole, and one with a line
// break is cut there, so the entry stays short and on one line.
bool CXmlTextFile::AddFileError(int error) {
    char buffer[128];
    const char* message = strerror_r(error, buffer, sizeof buffer);  // GNU form: returns the text
    std::string text = message ? message : "";
    if (text.size() > kMaxErrorMessageLength) {
        text.clear();
    }
    const std::string::size_type lineEnd = text.find_first_of("\r\n");
    if (lineEnd != std::string::npos) {
        text.resize(lineEnd);
    }
    AddXmlResult(m_result, "file_error", {{"msg", text.c_str()}, {"n", static_cast<long long>(error)}});
    return false;
}
