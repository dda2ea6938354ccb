/*
 * Turns numbers, strings and object graphs into bytes in a CFile and back, through one buffer that
 * serves either writing or reading, as the mode says. Numbers go lowest byte first, and strings
 * and counts carry a length that widens by escape values. Classes and objects share one sequence
 * of indexes, so a second mention is stored as a number instead of a copy. Loading must number
 * them in the order storing did, or later references reach the wrong entry. Close or Flush hands
 * pending bytes to the file; Abort drops them.
 */
#include "platform/mfc/Archive.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/mfc/COleDateTime.h"
#include "platform/mfc/COleDateTimeSpan.h"

namespace {

// The constructor raises smaller or negative sizes to this.
constexpr UINT kMinBufferSize = 128;
// Long strings are read in pieces, so that a corrupt length fails at the
// end of the data instead of allocating what it claims.
constexpr UINT kStringChunk = 64 * 1024;
// Objects nested inside objects being read; deeper data is refused rather
// than allowed to exhaust the stack.
constexpr int kMaxObjectDepth = 512;
// Each escape says that the length did not fit and a wider field follows: byte, then WORD, DWORD
// and 64 bits.
constexpr BYTE kStringLengthEscape = 0xFF;
// Stands where a WORD length would and announces UTF-16 text, so this number cannot itself be a
// WORD length.
constexpr WORD kUnicodeMarker = 0xFFFE;
constexpr WORD kWordEscape = 0xFFFF;
constexpr DWORD kDwordEscape = 0xFFFFFFFFu;

// Counted per thread rather than per archive, so an object that opens another archive while
// loading still adds to the same depth.
thread_local int t_objectDepth = 0;

// Held by ReadObjectFrom for as long as one object is being read; 512 levels pass and the 513th
// throws.
struct DepthGuard {
    DepthGuard()
    {
        if (++t_objectDepth > kMaxObjectDepth) {
            // A constructor that throws gets no destructor call, so the count must be taken back
            // here.
            --t_objectDepth;
            AfxThrowArchiveException(CArchiveException::genericException);
        }
    }
    ~DepthGuard() { --t_objectDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

}  // namespace

// Numbering starts at 1 and covers classes and objects together: the first object of a new class
// gives its class 1 and itself 2, and a second object of that class gets 3. While loading, count
// always equals loaded.size(), because each push is paired with NextMapIndex.
struct CArchive::ObjectMaps {
    struct Loaded {
        void* pointer;
        bool isClass;
    };
    std::unordered_map<const void*, DWORD> stored;          // storing: object or class -> index
    // Slot 0 is filled from the start, so the null tag resolves through the same lookup as other
    // references.
    std::vector<Loaded> loaded{Loaded{nullptr, false}};    // loading: index -> object or class
    // Later mentions of a class carry only its index, so a differing schema has to be remembered
    // from the first one.
    std::unordered_map<const CRuntimeClass*, UINT> schemas;  // loading: stored schema when it differs
    DWORD count = 1;                                        // next index; 0 is the null object
};

// The archive does not own the file, which must stay alive until Close or Abort. The buffer
// argument is ignored; the archive allocates its own.
CArchive::CArchive(CFile* file, UINT mode, int bufferSize, void* buffer)
    : m_file(file), m_mode(mode), m_bufferSize(std::max<UINT>(kMinBufferSize, static_cast<UINT>(std::max(bufferSize, 0))))
{
    (void)buffer;
    if (file == nullptr) AfxThrowInvalidArgException();
    m_buffer.reset(new BYTE[m_bufferSize]);
    // Kept as a copy so that errors can still name the file after the archive has let go of it.
    m_fileName = file->GetFilePath();
}

CArchive::~CArchive()
{
    if (m_file == nullptr) return;
    // Bytes still in the buffer are dropped, and the file position is left where it is.
    if ((m_mode & bNoFlushOnDelete) != 0) {
        Abort();
        return;
    }
    try {
        // Close may throw while writing, and an exception must not leave a destructor. It is
        // swallowed here, so code that has to know about a failed write must call Close itself.
        Close();
    } catch (CException* error) {
        error->Delete();
        Abort();
    }
}

BOOL CArchive::IsBufferEmpty() const { return m_bufferPos >= m_bufferEnd ? TRUE : FALSE; }

// The file position is already past what was read ahead, so the unread part of the buffer is
// added. With 1000 bytes in the file, 128 buffered and 28 of them used, the result is 100 + 872 =
// 972.
ULONGLONG CArchive::GetBytesLeft() const
{
    const ULONGLONG buffered = m_bufferEnd > m_bufferPos ? m_bufferEnd - m_bufferPos : 0;
    if (m_file == nullptr) return buffered;
    try {
        const ULONGLONG length = m_file->GetLength();
        const ULONGLONG position = m_file->GetPosition();
        return buffered + (length > position ? length - position : 0);
    } catch (CException* error) {
        error->Delete();
        // When the length cannot be found the largest value is returned, so a caller using this as
        // an upper bound rejects nothing.
        return ~0ull;
    }
}

// Detaches from the file without closing it. If Flush throws, the archive stays attached and the
// destructor tries again.
void CArchive::Close()
{
    if (m_file == nullptr) return;
    Flush();
    m_file = nullptr;
}

void CArchive::Abort()
{
    m_file = nullptr;
    m_bufferPos = m_bufferEnd = 0;
}

void CArchive::Flush()
{
    if (m_file == nullptr) return;
    if (IsStoring()) {
        FlushBuffer();
        m_file->Flush();
        return;
    }
    // Give back what was read ahead, so that the file continues right after
    // the archive's data.
    const UINT unread = m_bufferEnd - m_bufferPos;
    m_bufferPos = m_bufferEnd = 0;
    // The count is widened before it is negated, since negating a UINT would wrap to a large
    // positive offset. With 128 bytes buffered and 28 used, the file moves back by 100.
    if (unread > 0) m_file->Seek(-static_cast<LONGLONG>(unread), CFile::current);
}

[[noreturn]] void CArchive::Throw(int cause) const { AfxThrowArchiveException(cause, m_fileName); }

// The direction is checked before the file, so using a loading archive for output reports readOnly
// even after it was closed.
void CArchive::RequireStoring() const
{
    if (!IsStoring()) Throw(CArchiveException::readOnly);
    if (m_file == nullptr) Throw(CArchiveException::genericException);
}

void CArchive::RequireLoading() const
{
    if (!IsLoading()) Throw(CArchiveException::writeOnly);
    if (m_file == nullptr) Throw(CArchiveException::genericException);
}

void CArchive::FlushBuffer()
{
    if (m_bufferPos == 0) return;
    const UINT count = m_bufferPos;
    // Reset before the write, so that a retry after a failure does not write the same bytes twice.
    m_bufferPos = 0;
    m_file->Write(m_buffer.get(), count);
}

// At the end of the file both positions are 0, which callers recognise by m_bufferEnd == 0.
void CArchive::FillBuffer()
{
    m_bufferPos = 0;
    m_bufferEnd = m_file->Read(m_buffer.get(), m_bufferSize);
}

// Returns fewer bytes than asked for when the data ends, without throwing; ReadExact turns that
// into an error. With a 128-byte buffer holding 28 unread bytes, a request for 300 copies those 28
// and reads the other 272 straight from the file.
UINT CArchive::Read(void* buffer, UINT count)
{
    RequireLoading();
    BYTE* out = static_cast<BYTE*>(buffer);
    UINT done = 0;
    while (done < count) {
        if (m_bufferPos >= m_bufferEnd) {
            const UINT left = count - done;
            if (left >= m_bufferSize) {
                // Large reads bypass the buffer.
                const UINT got = m_file->Read(out + done, left);
                done += got;
                break;
            }
            FillBuffer();
            if (m_bufferEnd == 0) break;
        }
        const UINT take = std::min(count - done, m_bufferEnd - m_bufferPos);
        std::memcpy(out + done, m_buffer.get() + m_bufferPos, take);
        m_bufferPos += take;
        done += take;
    }
    return done;
}

void CArchive::ReadExact(void* buffer, UINT count)
{
    if (Read(buffer, count) != count) Throw(CArchiveException::endOfFile);
}

void CArchive::Write(const void* buffer, UINT count)
{
    RequireStoring();
    const BYTE* in = static_cast<const BYTE*>(buffer);
    while (count > 0) {
        // Writing directly is allowed only with an empty buffer, or these bytes would overtake
        // earlier ones. With 100 of 128 bytes filled, a write of 300 first adds 28 and flushes,
        // then sends 272 directly.
        if (m_bufferPos == 0 && count >= m_bufferSize) {
            m_file->Write(in, count);
            return;
        }
        const UINT take = std::min(count, m_bufferSize - m_bufferPos);
        std::memcpy(m_buffer.get() + m_bufferPos, in, take);
        m_bufferPos += take;
        in += take;
        count -= take;
        if (m_bufferPos == m_bufferSize) FlushBuffer();
    }
}

// Shifting instead of copying memory makes the stored order independent of the machine: the WORD
// 0x1234 becomes 34 12. The unsigned type keeps negative values from dragging their sign along.
template <class T>
CArchive& CArchive::WriteLittle(T value)
{
    static_assert(std::is_integral_v<T>);
    BYTE bytes[sizeof(T)];
    using U = std::make_unsigned_t<T>;
    U bits = static_cast<U>(value);
    for (size_t i = 0; i < sizeof(T); ++i) {
        bytes[i] = static_cast<BYTE>(bits & 0xFF);
        bits = static_cast<U>(bits >> 8);
    }
    Write(bytes, sizeof(T));
    return *this;
}

template <class T>
CArchive& CArchive::ReadLittle(T& value)
{
    static_assert(std::is_integral_v<T>);
    RequireLoading();
    BYTE bytes[sizeof(T)];
    ReadExact(bytes, sizeof(T));
    using U = std::make_unsigned_t<T>;
    U bits = 0;
    // Starts at the last byte, the highest one: 34 12 gives 0x12 first, then 0x1234. The caller's
    // variable is assigned only after all bytes have arrived, so a short read leaves it unchanged.
    for (size_t i = sizeof(T); i-- > 0;) bits = static_cast<U>((bits << 8) | bytes[i]);
    value = static_cast<T>(bits);
    return *this;
}

CArchive& CArchive::operator<<(BYTE value) { return WriteLittle(value); }
CArchive& CArchive::operator<<(WORD value) { return WriteLittle(value); }
CArchive& CArchive::operator<<(LONG value) { return WriteLittle(value); }
CArchive& CArchive::operator<<(DWORD value) { return WriteLittle(value); }
CArchive& CArchive::operator<<(LONGLONG value) { return WriteLittle(value); }
CArchive& CArchive::operator<<(ULONGLONG value) { return WriteLittle(value); }

CArchive& CArchive::operator<<(float value)
{
    uint32_t bits;
    // The bit pattern is stored, not a converted number, so the value comes back exactly.
    std::memcpy(&bits, &value, sizeof bits);
    return WriteLittle(bits);
}

CArchive& CArchive::operator<<(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return WriteLittle(bits);
}

CArchive& CArchive::operator>>(BYTE& value) { return ReadLittle(value); }
CArchive& CArchive::operator>>(WORD& value) { return ReadLittle(value); }
CArchive& CArchive::operator>>(LONG& value) { return ReadLittle(value); }
CArchive& CArchive::operator>>(DWORD& value) { return ReadLittle(value); }
CArchive& CArchive::operator>>(LONGLONG& value) { return ReadLittle(value); }
CArchive& CArchive::operator>>(ULONGLONG& value) { return ReadLittle(value); }
CArchive& CArchive::operator>>(short& value) { return ReadLittle(value); }
CArchive& CArchive::operator>>(signed char& value) { return ReadLittle(value); }
CArchive& CArchive::operator>>(char16_t& value) { return ReadLittle(value); }

CArchive& CArchive::operator>>(char& value)
{
    BYTE byte = 0;
    ReadLittle(byte);
    value = static_cast<char>(byte);
    return *this;
}

CArchive& CArchive::operator>>(bool& value)
{
    BYTE byte = 0;
    ReadLittle(byte);
    // Any nonzero byte reads as true.
    value = byte != 0;
    return *this;
}

CArchive& CArchive::operator>>(float& value)
{
    uint32_t bits = 0;
    ReadLittle(bits);
    std::memcpy(&value, &bits, sizeof bits);
    return *this;
}

CArchive& CArchive::operator>>(double& value)
{
    uint64_t bits = 0;
    ReadLittle(bits);
    std::memcpy(&value, &bits, sizeof bits);
    return *this;
}

// Uses the narrowest field that fits: 10 takes one WORD, while 70000 takes the WORD escape and
// then a DWORD. The count 0xFFFF also needs the DWORD, because as a WORD it would read as the
// escape.
void CArchive::WriteCount(DWORD_PTR count)
{
    if (count < kWordEscape) {
        *this << static_cast<WORD>(count);
        return;
    }
    *this << kWordEscape;
    if (count < kDwordEscape) {
        *this << static_cast<DWORD>(count);
        return;
    }
    *this << kDwordEscape << static_cast<ULONGLONG>(count);
}

DWORD_PTR CArchive::ReadCount()
{
    WORD word = 0;
    *this >> word;
    if (word != kWordEscape) return word;
    DWORD dword = 0;
    *this >> dword;
    if (dword != kDwordEscape) return dword;
    ULONGLONG qword = 0;
    *this >> qword;
    return static_cast<DWORD_PTR>(qword);
}

// Writes the bare characters, with neither a length nor a terminator. Text meant for ReadString
// needs its own newline.
void CArchive::WriteString(LPCSTR text)
{
    if (text != nullptr) Write(text, static_cast<UINT>(std::strlen(text)));
}

BOOL CArchive::ReadString(CString& text)
{
    RequireLoading();
    std::string line;
    // Tells an empty line, which returns TRUE, from the end of the data, which returns FALSE.
    bool any = false;
    for (;;) {
        if (m_bufferPos >= m_bufferEnd) {
            FillBuffer();
            if (m_bufferEnd == 0) break;
        }
        any = true;
        const BYTE* begin = m_buffer.get() + m_bufferPos;
        const BYTE* end = m_buffer.get() + m_bufferEnd;
        const BYTE* newline = std::find(begin, end, static_cast<BYTE>('\n'));
        line.append(reinterpret_cast<const char*>(begin), static_cast<size_t>(newline - begin));
        m_bufferPos += static_cast<UINT>(newline - begin);
        if (newline != end) {
            ++m_bufferPos;
            break;
        }
    }
    // Removed only once the line is complete, so a line end split between two buffer fills is
    // handled too.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    text = CString(std::move(line));
    return any ? TRUE : FALSE;
}

// The buffer must hold maxChars characters plus the terminator. A longer line is cut there, and
// its rest is left for the next call. Null means that the data had already ended.
LPSTR CArchive::ReadString(LPSTR buffer, UINT maxChars)
{
    if (buffer == nullptr || maxChars == 0) AfxThrowInvalidArgException();
    UINT used = 0;
    char ch = 0;
    bool any = false;
    while (used < maxChars && Read(&ch, 1) == 1) {
        any = true;
        if (ch == '\n') break;
        buffer[used++] = ch;
    }
    if (!any) return nullptr;
    if (used > 0 && buffer[used - 1] == '\r') --used;
    buffer[std::min(used, maxChars)] = '\0';
    return buffer;
}

CArchive::ObjectMaps& CArchive::Maps()
{
    if (!m_maps) m_maps = std::make_unique<ObjectMaps>();
    return *m_maps;
}

DWORD CArchive::NextMapIndex()
{
    ObjectMaps& maps = Maps();
    // Keeps indexes below the bit that marks a class, so an object's number cannot be mistaken for
    // one.
    if (maps.count >= kBigClassTag - 1) Throw(CArchiveException::badIndex);
    return maps.count++;
}

// Gives an index to an object that does not pass through WriteObject or ReadObject, so that
// pointers to it can be stored as references. Storing and loading must call this at the same point
// in the sequence.
void CArchive::MapObject(const CObject* object)
{
    ObjectMaps& maps = Maps();
    if (object == nullptr) return;
    if (IsStoring()) {
        if (maps.stored.find(object) == maps.stored.end()) maps.stored[object] = NextMapIndex();
    } else {
        NextMapIndex();
        maps.loaded.push_back({const_cast<CObject*>(object), false});
    }
}

UINT CArchive::GetObjectSchema()
{
    const UINT schema = m_objectSchema;
    // The number can be fetched once; a second call gives -1 until another class or object sets
    // it.
    m_objectSchema = static_cast<UINT>(-1);
    return schema;
}

// The first mention writes the new-class tag, schema and name; later ones write only the index
// with the class bit set. A schema of 0xFFFF marks a class that cannot be serialized.
void CArchive::WriteClass(const CRuntimeClass* runtimeClass)
{
    RequireStoring();
    if (runtimeClass == nullptr) AfxThrowInvalidArgException();
    if (runtimeClass->m_wSchema == 0xFFFF) AfxThrowNotSupportedException();
    ObjectMaps& maps = Maps();
    const auto known = maps.stored.find(runtimeClass);
    if (known != maps.stored.end()) {
        const DWORD index = known->second;
        // Small indexes share the WORD with the tag; larger ones follow a marker as a DWORD.
        if (index < kBigObjectTag) {
            *this << static_cast<WORD>(kClassTag | index);
        } else {
            *this << kBigObjectTag << static_cast<DWORD>(kBigClassTag | index);
        }
        return;
    }
    *this << kNewClassTag;
    runtimeClass->Store(*this);
    maps.stored[runtimeClass] = NextMapIndex();
}

void CArchive::WriteObject(const CObject* object)
{
    RequireStoring();
    if (object == nullptr) {
        *this << kNullTag;
        return;
    }
    ObjectMaps& maps = Maps();
    const auto known = maps.stored.find(object);
    if (known != maps.stored.end()) {
        const DWORD index = known->second;
        if (index < kBigObjectTag) {
            *this << static_cast<WORD>(index);
        } else {
            *this << kBigObjectTag << index;
        }
        return;
    }
    WriteClass(object->GetRuntimeClass());
    // Registered before Serialize runs, so an object that points back to itself, directly or
    // through others, is stored as a reference instead of recursing without end. The index is
    // taken after the class has its own, and loading follows that order.
    maps.stored[object] = NextMapIndex();
    const_cast<CObject*>(object)->Serialize(*this);
}

// Reads the tag in front of every object. The result is either a class, with new object data to
// follow, or null with *objectTag holding the index of an earlier object. Without objectTag only a
// class is acceptable.
CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* requested, UINT* schema, DWORD* objectTag)
{
    RequireLoading();
    if (requested != nullptr && requested->m_wSchema == 0xFFFF) AfxThrowNotSupportedException();
    ObjectMaps& maps = Maps();
    WORD tag = 0;
    *this >> tag;
    DWORD fullTag = 0;
    if (tag == kBigObjectTag) {
        *this >> fullTag;
    } else {
        // Moves the class bit of a short tag to the top of the DWORD, so that short and long tags
        // are tested alike from here on.
        fullTag = (static_cast<DWORD>(tag & kClassTag) << 16) | (tag & ~kClassTag);
    }
    if ((fullTag & kBigClassTag) == 0) {
        // A reference to an object (or null), not a class.
        if (objectTag == nullptr) Throw(CArchiveException::badIndex);
        *objectTag = fullTag;
        return nullptr;
    }

    CRuntimeClass* runtimeClass = nullptr;
    UINT storedSchema = 0;
    if (tag == kNewClassTag) {
        runtimeClass = CRuntimeClass::Load(*this, &storedSchema);
        if (runtimeClass == nullptr) Throw(CArchiveException::badClass);
        // The versionable flag is not part of the stored number, so it is masked off. Classes
        // without it must match exactly; those with it accept other numbers and learn the stored
        // one through GetObjectSchema.
        if ((runtimeClass->m_wSchema & ~VERSIONABLE_SCHEMA) != storedSchema) {
            if ((runtimeClass->m_wSchema & VERSIONABLE_SCHEMA) == 0) Throw(CArchiveException::badSchema);
            maps.schemas[runtimeClass] = storedSchema;
        }
        NextMapIndex();
        maps.loaded.push_back({runtimeClass, true});
    } else {
        const DWORD index = fullTag & ~kBigClassTag;
        // The index must name a class read earlier, never an object.
        if (index == 0 || index >= maps.loaded.size() || !maps.loaded[index].isClass) {
            Throw(CArchiveException::badIndex);
        }
        runtimeClass = static_cast<CRuntimeClass*>(maps.loaded[index].pointer);
        const auto differing = maps.schemas.find(runtimeClass);
        storedSchema = differing != maps.schemas.end() ? differing->second : (runtimeClass->m_wSchema & ~VERSIONABLE_SCHEMA);
    }
    // Checked after the class is registered, so its index is already taken if this throws.
    if (requested != nullptr && !runtimeClass->IsDerivedFrom(requested)) Throw(CArchiveException::badClass);
    if (schema != nullptr) {
        *schema = storedSchema;
    } else {
        // With no place given for the schema, it waits for GetObjectSchema.
        m_objectSchema = storedSchema;
    }
    if (objectTag != nullptr) *objectTag = fullTag;
    return runtimeClass;
}

CObject* CArchive::ReadObject(const CRuntimeClass* requested) { return ReadObjectFrom(requested, false); }

CObject* CArchive::ReadNewObject(const CRuntimeClass* requested) { return ReadObjectFrom(requested, true); }

// Either resolves a reference to an object already loaded or creates and fills a new one. A
// reference returns the same pointer as before, so callers must not assume that each result is
// theirs alone to delete.
CObject* CArchive::ReadObjectFrom(const CRuntimeClass* requested, bool newOnly)
{
    DepthGuard depth;
    UINT schema = 0;
    DWORD tag = 0;
    CRuntimeClass* runtimeClass = ReadClass(requested, &schema, &tag);
    ObjectMaps& maps = Maps();
    if (runtimeClass == nullptr) {
        // The index comes from the data: it must lie within what was loaded and name an object,
        // because a class pointer cast to CObject would be misread.
        if (tag >= maps.loaded.size() || maps.loaded[tag].isClass) Throw(CArchiveException::badIndex);
        // ReadNewObject still accepts null, but not an object read earlier.
        if (newOnly && tag != kNullTag) Throw(CArchiveException::badIndex);
        CObject* object = static_cast<CObject*>(maps.loaded[tag].pointer);
        if (object != nullptr && requested != nullptr && !object->IsKindOf(requested)) Throw(CArchiveException::badClass);
        return object;
    }
    CObject* object = runtimeClass->CreateObject();
    if (object == nullptr) {
        // Separates a class that has no way to create objects from an allocation that failed.
        if (runtimeClass->m_pfnCreateObject == nullptr) Throw(CArchiveException::badClass);
        AfxThrowMemoryException();
    }
    const size_t slot = maps.loaded.size();
    try {
        NextMapIndex();
        // Entered before Serialize, as WriteObject does, so references back to this object resolve
        // while it is still being filled.
        maps.loaded.push_back({object, false});
        // Nested objects read inside Serialize set their own schema and put this one back, so the
        // outer object can still ask for its own after reading them.
        const UINT savedSchema = m_objectSchema;
        m_objectSchema = schema;
        object->Serialize(*this);
        m_objectSchema = savedSchema;
    } catch (...) {
        // The half-read object is nobody's yet: free it, and make later
        // references to its index fail instead of reaching freed memory.
        if (slot < maps.loaded.size()) maps.loaded[slot].pointer = nullptr;
        delete object;
        throw;
    }
    return object;
}

void CArchive::SerializeClass(const CRuntimeClass* runtimeClass)
{
    if (IsStoring()) {
        WriteClass(runtimeClass);
    } else {
        // The schema is left for GetObjectSchema, and a reference to an object here throws
        // badIndex.
        ReadClass(runtimeClass);
    }
}

// Writes schema, name length and name without a terminator. Class "CItem" with schema 1 gives 01
// 00 05 00 and the five letters.
void CRuntimeClass::Store(CArchive& archive) const
{
    const size_t length = std::strlen(m_lpszClassName);
    archive << static_cast<WORD>(m_wSchema & 0xFFFF) << static_cast<WORD>(length);
    archive.Write(m_lpszClassName, static_cast<UINT>(length));
}

CRuntimeClass* CRuntimeClass::Load(CArchive& archive, UINT* schema)
{
    WORD storedSchema = 0;
    WORD length = 0;
    archive >> storedSchema >> length;
    // Leaves room for the terminator. ReadClass reports the null as badClass, as it does when no
    // class is found under the name.
    if (length >= CArchive::kMaxClassName) return nullptr;
    char name[CArchive::kMaxClassName] = {};
    if (archive.Read(name, length) != length) AfxThrowArchiveException(CArchiveException::endOfFile);
    name[length] = '\0';
    if (schema != nullptr) *schema = storedSchema;
    return FromName(name);
}

CObject* AfxReadObjectFromArchive(CArchive& archive, const CRuntimeClass* requested)
{
    return archive.ReadObject(requested);
}

namespace {

// A length of 5 is stored as 05, 300 as FF 2C 01, and 70000 as FF FF FF 70 11 01 00.
void WriteStringLength(CArchive& archive, size_t length)
{
    if (length < kStringLengthEscape) {
        archive << static_cast<BYTE>(length);
        return;
    }
    archive << kStringLengthEscape;
    // The limit lies one below the WORD escape because 0xFFFE is taken by the UTF-16 marker; a
    // length of 65534 therefore uses the DWORD form.
    if (length < kUnicodeMarker) {
        archive << static_cast<WORD>(length);
        return;
    }
    archive << kWordEscape;
    if (length < kDwordEscape) {
        archive << static_cast<DWORD>(length);
        return;
    }
    archive << kDwordEscape << static_cast<ULONGLONG>(length);
}

// The stored length in characters; *wide is set when UTF-16 text follows.
ULONGLONG ReadStringLength(CArchive& archive, bool* wide)
{
    *wide = false;
    BYTE byte = 0;
    archive >> byte;
    if (byte < kStringLengthEscape) return byte;
    WORD word = 0;
    archive >> word;
    if (word == kUnicodeMarker) {
        *wide = true;
        // The marker is followed by a complete length that starts again at the one-byte form; a
        // second marker is refused.
        archive >> byte;
        if (byte < kStringLengthEscape) return byte;
        archive >> word;
        if (word == kUnicodeMarker) AfxThrowArchiveException(CArchiveException::genericException);
    }
    if (word < kWordEscape) return word;
    DWORD dword = 0;
    archive >> dword;
    if (dword < kDwordEscape) return dword;
    ULONGLONG qword = 0;
    archive >> qword;
    return qword;
}

}  // namespace

// The string grows only as data arrives: 150000 bytes are read as 65536, 65536 and 18928. Throws
// when the data ends early.
std::string AfxReadArchiveBytes(CArchive& archive, ULONGLONG count)
{
    std::string bytes;
    while (count > 0) {
        const UINT take = static_cast<UINT>(std::min<ULONGLONG>(count, kStringChunk));
        const size_t old = bytes.size();
        bytes.resize(old + take);
        if (archive.Read(bytes.data() + old, take) != take) {
            AfxThrowArchiveException(CArchiveException::endOfFile, archive.GetFile()->GetFilePath());
        }
        count -= take;
    }
    return bytes;
}

// The length counts bytes, and the text is stored as it is, without the UTF-16 marker.
CArchive& operator<<(CArchive& archive, const CString& text)
{
    WriteStringLength(archive, static_cast<size_t>(text.GetLength()));
    archive.Write(text.GetString(), static_cast<UINT>(text.GetLength()));
    return archive;
}

// Unlike WriteString, this stores the length in front, so the text is read back with the CString
// operator.
CArchive& CArchive::operator<<(LPCSTR text) { return ::operator<<(*this, CString(text)); }

CArchive& operator>>(CArchive& archive, CString& text)
{
    bool wide = false;
    const ULONGLONG length = ReadStringLength(archive, &wide);
    constexpr ULONGLONG kMaxLength = 0x7FFFFFFFull;
    // UTF-16 takes two bytes a character, so its limit is halved to keep the byte count within a
    // 31-bit length.
    if (length > (wide ? kMaxLength / 2 : kMaxLength)) AfxThrowArchiveException(CArchiveException::genericException);
    std::string bytes = AfxReadArchiveBytes(archive, wide ? length * 2 : length);
    if (!wide) {
        text = CString(std::move(bytes));
        return archive;
    }
    std::u16string units(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i) {
        // Low byte first, so 41 00 gives 'A'. The casts to BYTE keep characters of 0x80 and above
        // from being sign-extended into the other half.
        units[i] = static_cast<char16_t>(static_cast<BYTE>(bytes[2 * i]) | (static_cast<BYTE>(bytes[2 * i + 1]) << 8));
    }
    // Wide text is converted, so the resulting CString holds UTF-8 whatever form was stored.
    text = CString(Utf16ToUtf8(units));
    return archive;
}

CArchive& operator<<(CArchive& archive, const CObject* object)
{
    archive.WriteObject(object);
    return archive;
}

CArchive& operator>>(CArchive& archive, CObject*& object)
{
    // Passing null accepts any class; code that expects a certain one should call ReadObject with
    // it and get an exception on a mismatch.
    object = archive.ReadObject(nullptr);
    return archive;
}

CArchive& operator>>(CArchive& archive, const CObject*& object)
{
    object = archive.ReadObject(nullptr);
    return archive;
}

// These pairs must keep the same member order, since nothing in the data names the fields.
CArchive& operator<<(CArchive& archive, const POINT& point) { return archive << point.x << point.y; }
CArchive& operator>>(CArchive& archive, POINT& point) { return archive >> point.x >> point.y; }
CArchive& operator<<(CArchive& archive, const SIZE& size) { return archive << size.cx << size.cy; }
CArchive& operator>>(CArchive& archive, SIZE& size) { return archive >> size.cx >> size.cy; }
CArchive& operator<<(CArchive& archive, const RECT& rect)
{
    return archive << rect.left << rect.top << rect.right << rect.bottom;
}
CArchive& operator>>(CArchive& archive, RECT& rect)
{
    return archive >> rect.left >> rect.top >> rect.right >> rect.bottom;
}

namespace {

// Dates and spans share one form: the status as a LONG, then the value.
CArchive& StoreDateValue(CArchive& archive, LONG status, double value)
{
    return archive << status << value;
}

// A stored status outside the known ones reads as invalid.
template <class Status>
CArchive& LoadDateValue(CArchive& archive, double& value, Status& status)
{
    LONG stored = 0;
    double read = 0.0;
    // Both fields are read into locals first, so data that ends between them leaves the date or
    // span unchanged.
    archive >> stored >> read;
    value = read;
    // The range is tested before the cast: -1 to 2 are kept, and a stored 7 becomes 1.
    status = (stored >= -1 && stored <= 2) ? static_cast<Status>(stored) : static_cast<Status>(1);
    return archive;
}

}  // namespace

CArchive& operator<<(CArchive& archive, const COleDateTime& date)
{
    return StoreDateValue(archive, static_cast<LONG>(date.m_status), date.m_dt);
}

CArchive& operator>>(CArchive& archive, COleDateTime& date)
{
    return LoadDateValue(archive, date.m_dt, date.m_status);
}

CArchive& operator<<(CArchive& archive, const COleDateTimeSpan& span)
{
    return StoreDateValue(archive, static_cast<LONG>(span.m_status), span.m_span);
}

CArchive& operator>>(CArchive& archive, COleDateTimeSpan& span)
{
    // Dates and spans have separate status types, which the template takes from the member passed
    // in.
    return LoadDateValue(archive, span.m_span, span.m_status);
}
