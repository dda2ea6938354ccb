// One load or one save of an XML document's text: owns the file for that
// operation only, detects or writes the byte-order mark, converts between the
// file's encoding and the document's (UTF-8) and notes what it found in its
// result record. Saving writes a temporary file in the same folder, flushes
// it to disk and renames it over the target, so a failed save never leaves a
// truncated or empty file behind.
#pragma once

#include <memory>

#include "platform/base/FileClaim.h"
#include <afx.h>

#include <cstdio>
#include <string>

class CXmlTextFile {
public:
    static constexpr int kModeRead = 0x10;
    static constexpr int kModeWrite = 0x20;
    static constexpr int kModeFlags = kModeRead | kModeWrite;
    // Files larger than this cannot be held as one document text.
    static constexpr long long kMaxFileLength = 0x7FFFFF00LL;

    CXmlTextFile() = default;
    ~CXmlTextFile();
    CXmlTextFile(const CXmlTextFile&) = delete;
    CXmlTextFile& operator=(const CXmlTextFile&) = delete;

    // flags: the byte-order-mark flags plus one mode.
    bool Open(LPCTSTR path, int flags);
    bool ReadText(std::string& text);
    // Chooses the encoding from the mark flags or the text's declaration.
    bool WriteText(const std::string& text);
    // Reading: closes. Writing: flushes, syncs and renames over the target
    // (commit true) or throws the temporary file away.
    bool Close(bool commit = true);

    int GetFlags() const { return m_flags; }
    const CString& GetResult() const { return m_result; }
    const CString& GetEncoding() const { return m_encoding; }

private:
    bool OpenForReading(const std::string& hostPath);
    bool OpenForWriting(const std::string& hostPath);
    void DetectEncoding(const unsigned char* head, size_t count);
    bool ReadBytes(std::string& buffer, size_t count);
    bool WriteBytes(const std::string& data);
    bool ReadWide(std::string& text, size_t count);
    bool ReadNarrow(std::string& text, size_t count);
    bool DecideUndeclared(std::string& text);
    bool ConvertToDocument(int codePage, const std::string& raw, std::string& text);
    bool ChooseWriteEncoding(const std::string& text, int* codePage);
    bool Refuse(const char* encoding);
    bool AddFileError(int error);

    FILE* m_file = nullptr;
    int m_flags = 0;
    UINT32 m_byteCount = 0;
    long long m_fileLength = 0;
    long long m_position = 0;
    int m_charSize = 1;         // 1, 2 (UTF-16) or 4 (UTF-32)
    int m_charCount = 0;
    CString m_result;
    CString m_encoding;         // "UTF-8", "UTF-16LE", ..., a declared name, or empty (undecided)
    bool m_bigEndian = false;   // wide data in big-endian units
    std::unique_ptr<CReplacingFile> m_replacing;  // writing: the file of its own that replaces the target
};
