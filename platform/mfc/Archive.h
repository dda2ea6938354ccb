// The class library's binary archive over a CFile. The byte format is the
// one stored documents and registry blobs already hold:
//   - numbers little-endian, int/LONG/DWORD 4 bytes, WORD 2, doubles 8;
//   - CString: length byte below 255, else 0xFF + WORD below 0xFFFE, else
//     0xFF 0xFFFF + DWORD (0xFF 0xFFFE first marks UTF-16 text when reading);
//   - counts: WORD below 0xFFFF, else 0xFFFF + DWORD;
//   - objects: 0 for null, 0xFFFF + class record for a class not seen yet,
//     0x8000 | index for a known class, a bare index for an object stored
//     before in the same archive (0x7FFF + DWORD for large indexes).
// Reads that find too few bytes throw CArchiveException*(endOfFile);
// lengths and counts from the stream never allocate more than the data
// actually delivers. Not synchronised: one archive belongs to one thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/mfc/CArchiveException.h"
#include "platform/mfc/CFile.h"

class CDocument;
class COleDateTime;
class COleDateTimeSpan;

class CArchive {
public:
    enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

    // bufferSize is the size of the internal buffer; a caller buffer is not
    // needed and is ignored.
    CArchive(CFile* file, UINT mode, int bufferSize = 4096, void* buffer = nullptr);
    // A storing archive flushes what it buffered (errors are swallowed here;
    // call Close to see them).
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_mode & load) != 0 ? TRUE : FALSE; }
    BOOL IsStoring() const { return (m_mode & load) == 0 ? TRUE : FALSE; }
    BOOL IsByteSwapping() const { return FALSE; }
    // True when a loading archive has consumed everything it buffered.
    BOOL IsBufferEmpty() const;
    // Bytes a loading archive can still deliver: the unread buffered bytes and
    // what its file holds after the file position (~0 when the file cannot
    // tell its length). Readers check a stored count against it before they
    // allocate for the count.
    ULONGLONG GetBytesLeft() const;
    CFile* GetFile() const { return m_file; }

    // Writes what is buffered (storing) or gives unread buffered bytes back
    // to the file position (loading), then detaches from the file.
    void Close();
    // Detaches without writing; safe after errors.
    void Abort();
    void Flush();

    // Raw bytes. Read returns fewer than asked only at the end of the data.
    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);
    // Text lines: WriteString adds nothing; ReadString strips "\n" or "\r\n"
    // and answers FALSE at the end of the data.
    void WriteString(LPCSTR text);
    BOOL ReadString(CString& text);
    LPSTR ReadString(LPSTR buffer, UINT maxChars);

    // Objects and classes in the archive's tagged format.
    void WriteObject(const CObject* object);
    CObject* ReadObject(const CRuntimeClass* requested);
    // The same for an object the reader will own: null or a newly made
    // object; a reference to an object read before (which its first reader
    // owns, and may already have freed) throws badIndex.
    CObject* ReadNewObject(const CRuntimeClass* requested);
    void WriteClass(const CRuntimeClass* runtimeClass);
    CRuntimeClass* ReadClass(const CRuntimeClass* requested = nullptr, UINT* schema = nullptr,
                             DWORD* objectTag = nullptr);
    void SerializeClass(const CRuntimeClass* runtimeClass);
    // Makes an object known to the archive without storing it, so that
    // later references to it are written (and read) as back references.
    void MapObject(const CObject* object);
    // Schema of the object being read (UINT(-1) once asked: one answer per object).
    UINT GetObjectSchema();
    void SetObjectSchema(UINT schema) { m_objectSchema = schema; }

    void WriteCount(DWORD_PTR count);
    DWORD_PTR ReadCount();

    CArchive& operator<<(BYTE value);
    CArchive& operator<<(WORD value);
    CArchive& operator<<(LONG value);
    CArchive& operator<<(DWORD value);
    CArchive& operator<<(float value);
    CArchive& operator<<(double value);
    CArchive& operator<<(LONGLONG value);
    CArchive& operator<<(ULONGLONG value);
    CArchive& operator<<(short value) { return *this << static_cast<WORD>(value); }
    CArchive& operator<<(char value) { return *this << static_cast<BYTE>(value); }
    CArchive& operator<<(signed char value) { return *this << static_cast<BYTE>(value); }
    CArchive& operator<<(bool value) { return *this << static_cast<BYTE>(value ? 1 : 0); }
    CArchive& operator<<(char16_t value) { return *this << static_cast<WORD>(value); }
    // Text in the string form (without this, a literal would pick the bool overload).
    CArchive& operator<<(LPCSTR text);

    CArchive& operator>>(BYTE& value);
    CArchive& operator>>(WORD& value);
    CArchive& operator>>(LONG& value);
    CArchive& operator>>(DWORD& value);
    CArchive& operator>>(float& value);
    CArchive& operator>>(double& value);
    CArchive& operator>>(LONGLONG& value);
    CArchive& operator>>(ULONGLONG& value);
    CArchive& operator>>(short& value);
    CArchive& operator>>(char& value);
    CArchive& operator>>(signed char& value);
    CArchive& operator>>(bool& value);
    CArchive& operator>>(char16_t& value);

    // Object tags and limits of the format.
    static constexpr WORD kNullTag = 0;
    static constexpr WORD kNewClassTag = 0xFFFF;
    static constexpr WORD kClassTag = 0x8000;
    static constexpr WORD kBigObjectTag = 0x7FFF;
    static constexpr DWORD kBigClassTag = 0x80000000u;
    static constexpr UINT kMaxClassName = 64;  // stored class names are shorter

    CDocument* m_pDocument = nullptr;  // the document being archived, for its objects' use

private:
    struct ObjectMaps;

    CObject* ReadObjectFrom(const CRuntimeClass* requested, bool newOnly);
    void RequireStoring() const;
    void RequireLoading() const;
    void ReadExact(void* buffer, UINT count);
    void FillBuffer();
    void FlushBuffer();
    template <class T>
    CArchive& WriteLittle(T value);
    template <class T>
    CArchive& ReadLittle(T& value);
    ObjectMaps& Maps();
    DWORD NextMapIndex();
    [[noreturn]] void Throw(int cause) const;

    CFile* m_file;
    UINT m_mode;
    std::unique_ptr<BYTE[]> m_buffer;
    UINT m_bufferSize;
    UINT m_bufferPos = 0;   // next byte to read, or bytes buffered for writing
    UINT m_bufferEnd = 0;   // end of the bytes read into the buffer
    UINT m_objectSchema = static_cast<UINT>(-1);
    std::unique_ptr<ObjectMaps> m_maps;
    CString m_fileName;
};

// 8-bit strings (UTF-8) in the length-prefixed form.
CArchive& operator<<(CArchive& archive, const CString& text);
CArchive& operator>>(CArchive& archive, CString& text);

// count bytes read in steps (a corrupt count ends in endOfFile, not in one
// huge allocation).
std::string AfxReadArchiveBytes(CArchive& archive, ULONGLONG count);

// Objects with their class information.
CArchive& operator<<(CArchive& archive, const CObject* object);
CArchive& operator>>(CArchive& archive, CObject*& object);
CArchive& operator>>(CArchive& archive, const CObject*& object);

// Plain structures, as their raw 32-bit fields.
CArchive& operator<<(CArchive& archive, const POINT& point);
CArchive& operator>>(CArchive& archive, POINT& point);
CArchive& operator<<(CArchive& archive, const SIZE& size);
CArchive& operator>>(CArchive& archive, SIZE& size);
CArchive& operator<<(CArchive& archive, const RECT& rect);
CArchive& operator>>(CArchive& archive, RECT& rect);

// Dates: the status as a LONG, then the value as a double.
CArchive& operator<<(CArchive& archive, const COleDateTime& date);
CArchive& operator>>(CArchive& archive, COleDateTime& date);
CArchive& operator<<(CArchive& archive, const COleDateTimeSpan& span);
CArchive& operator>>(CArchive& archive, COleDateTimeSpan& span);

