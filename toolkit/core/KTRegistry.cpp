/*
 * Stores and loads typed values under one current registry key, and lists, creates and deletes
 * keys. Writers turn their argument into raw bytes or an archive image; readers go through
 * FetchValue, which checks the stored type before a byte is used, and then check size or
 * structure. The methods share m_key: it starts at the root, Open and CreateKey move it downwards,
 * and after Close reads find nothing and writes fail until a key is set again. The helpers at the
 * end keep one registry object alive and build the path of a state section.
 */
#include "toolkit/core/KTRegistry.h"

#include <cstdlib>
#include <cstring>

#include "platform/afxwin/CWinApp.h"
#include "platform/base/Kernel.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/CMemFile.h"
#include "platform/mfc/Exception.h"
#include "platform/registry/Registry.h"
#include "platform/res/Resource.h"

IMPLEMENT_DYNCREATE(CKTRegistry, CObject)

namespace {

// Longest name the listings read; their buffers hold one byte more for the terminating zero.
constexpr DWORD kNameBufferSize = 1024;
constexpr REGSAM kReadAccess = 0x19;  // query values, enumerate sub-keys, notify
constexpr UINT kMemFileGrowth = 1024;
constexpr int kArchiveBufferSize = 4096;

CString WithoutTrailingBackslash(LPCSTR path)
{
    CString result(path);
    // The test for an empty string comes first because its last index would be -1. Only one
    // backslash goes, so a path ending in two keeps one.
    if (!result.IsEmpty() && result[result.GetLength() - 1] == '\\') result.Truncate(result.GetLength() - 1);
    return result;
}

// Deletes the partly read objects of a failed list read.
void DeleteObjects(CObList& list)
{
    // GetNext moves pos on before the object is deleted, so the loop never steps from a removed
    // position. The list holds bare pointers, which RemoveAll then drops.
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) delete list.GetNext(pos);
    list.RemoveAll();
}

}  // namespace

CKTRegistry::CKTRegistry() : CKTRegistry(FALSE, FALSE) {}

CKTRegistry::CKTRegistry(BOOL admin, BOOL readOnly)
{
    // No key is open yet, so this makes the chosen root current and values can be used without an
    // Open.
    SetRoot(admin, readOnly);
}

CKTRegistry::~CKTRegistry()
{
    Close();
}

HKEY CKTRegistry::Root() const
{
    return m_admin ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

void CKTRegistry::SetRoot(BOOL admin, BOOL readOnly)
{
    // Must be worked out before m_admin changes, because Root() depends on it. An open sub-key
    // stays current; only a missing key or the old root gives way to the new root.
    const bool rootCurrent = m_key == nullptr || m_key == Root();
    m_admin = admin;
    m_readOnly = readOnly;
    if (rootCurrent) m_key = Root();
}

BOOL CKTRegistry::ListValueNames(CStringArray& names)
{
    if (m_key == nullptr) return FALSE;
    for (DWORD index = 0;; ++index) {
        char name[kNameBufferSize + 1];
        // Goes in as the buffer size and comes back as the name's length without the zero, so it
        // is set anew for each index.
        DWORD length = sizeof name;
        const LSTATUS status = RegEnumValueA(m_key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        // Whatever status ends the loop, the result only tells whether a name was added.
        if (status != ERROR_SUCCESS) return index > 0 ? TRUE : FALSE;
        names.Add(CString(name, static_cast<int>(length)));
    }
}

BOOL CKTRegistry::ListSubKeys(CStringArray& names)
{
    if (m_key == nullptr) return FALSE;
    for (DWORD index = 0;; ++index) {
        char name[kNameBufferSize + 1];
        DWORD length = sizeof name;
        m_lastResult = RegEnumKeyExA(m_key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (m_lastResult == ERROR_NO_MORE_ITEMS) return index > 0 ? TRUE : FALSE;
        // Names appended before the failure stay in the array.
        if (m_lastResult != ERROR_SUCCESS) return FALSE;
        names.Add(CString(name, static_cast<int>(length)));
    }
}

BOOL CKTRegistry::KeyExists(LPCSTR path)
{
    if (m_key == nullptr || path == nullptr) return FALSE;
    HKEY opened = nullptr;
    // Probes with full access unless the object is read-only, so a key that exists but denies
    // those rights counts as absent. The current key and the last result are not changed.
    const REGSAM access = m_readOnly ? KEY_READ : KEY_ALL_ACCESS;
    if (RegOpenKeyExA(m_key, WithoutTrailingBackslash(path), 0, access, &opened) != ERROR_SUCCESS) return FALSE;
    RegCloseKey(opened);
    return TRUE;
}

BOOL CKTRegistry::ValueExists(LPCSTR name)
{
    if (m_key == nullptr) return FALSE;
    // With no buffers passed the call asks for existence only, so a value of whatever type counts.
    return RegQueryValueExA(m_key, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS ? TRUE : FALSE;
}

BOOL CKTRegistry::CreateKey(LPCSTR path)
{
    if (m_readOnly || path == nullptr) return FALSE;
    // After Close there is no current key, and the path starts at the root.
    const HKEY base = m_key != nullptr ? m_key : Root();
    HKEY created = nullptr;
    DWORD disposition = 0;
    m_lastResult = RegCreateKeyExA(base, WithoutTrailingBackslash(path), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                   KEY_ALL_ACCESS, nullptr, &created, &disposition);
    if (m_lastResult != ERROR_SUCCESS) return FALSE;
    // The replaced key is closed here, so that nothing leaks.
    if (m_key != nullptr && m_key != Root()) RegCloseKey(m_key);
    m_key = created;
    // Kept as given, relative to the former key: opening A and then B leaves "B" here, not "A\B".
    // ReportDamage prints this text.
    m_path = path;
    return TRUE;
}

// Moves relative to the current key: Open of A followed by Open of B ends at A\B. When it fails,
// the former key stays current and m_path is unchanged.
BOOL CKTRegistry::Open(LPCSTR path)
{
    if (path == nullptr) return FALSE;
    const HKEY base = m_key != nullptr ? m_key : Root();
    HKEY opened = nullptr;
    m_lastResult = RegOpenKeyExA(base, WithoutTrailingBackslash(path), 0, m_readOnly ? kReadAccess : KEY_ALL_ACCESS,
                                 &opened);
    if (m_lastResult != ERROR_SUCCESS) return FALSE;
    // Closed only now because it was the base of the open above and has to survive a failure. The
    // root is a predefined handle and is left alone.
    if (m_key != nullptr && m_key != Root()) RegCloseKey(m_key);
    m_key = opened;
    m_path = path;
    return TRUE;
}

// Does not leave an open sub-key; to return to the root, Close has to come first.
void CKTRegistry::UseRootKey()
{
    if (m_key == nullptr) m_key = Root();
}

void CKTRegistry::Close()
{
    if (m_key != nullptr && m_key != Root()) RegCloseKey(m_key);
    // Null and not the root, so a second Close does nothing and the next Open starts from the
    // root. m_path keeps its last text.
    m_key = nullptr;
}

BOOL CKTRegistry::OpenKeyForRead(LPCSTR path)
{
    // Close and UseRootKey together make the path start at the root even when a sub-key was open.
    Close();
    UseRootKey();
    const BOOL readOnly = m_readOnly;
    // Open takes its access rights from this flag, so it is set for one call and then restored. A
    // writable object afterwards holds a handle without write rights, and the registry refuses its
    // writes.
    m_readOnly = TRUE;
    const BOOL opened = Open(path);
    m_readOnly = readOnly;
    // Otherwise the root would stay current and later reads would look for their values there.
    if (!opened) Close();
    return opened;
}

BOOL CKTRegistry::ReadDword(LPCSTR name, int& value)
{
    return Read(name, value);
}

BOOL CKTRegistry::DeleteValue(LPCSTR name)
{
    if (m_readOnly || m_key == nullptr) return FALSE;
    m_lastResult = RegDeleteValueA(m_key, name);
    return m_lastResult == ERROR_SUCCESS ? TRUE : FALSE;
}

BOOL CKTRegistry::DeleteKeyTree(LPCSTR path, BOOL admin)
{
    if (m_readOnly || path == nullptr) return FALSE;
    return DeleteTreeBelow(admin ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER, WithoutTrailingBackslash(path));
}

// Removes children before their parent, because RegDeleteKeyA refuses a key that still has
// sub-keys. With A holding B and C, the loop deletes A\B, then A\C, finds no more and deletes A
// itself. The first failure stops the walk, and what was deleted by then stays deleted.
BOOL CKTRegistry::DeleteTreeBelow(HKEY root, const CString& path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, path, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return FALSE;
    for (;;) {
        DWORD subKeys = 0;
        DWORD longest = 0;
        if (RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subKeys, &longest, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr) != ERROR_SUCCESS) {
            RegCloseKey(key);
            return FALSE;
        }
        if (subKeys == 0) break;
        CString name;
        // The reported length leaves out the terminating zero.
        DWORD length = longest + 1;
        // Index 0 every time: the child found in the last round is gone and the others have moved
        // up, so a rising index would skip some.
        const LSTATUS status = RegEnumKeyExA(key, 0, name.GetBuffer(static_cast<int>(length)), &length, nullptr,
                                             nullptr, nullptr, nullptr);
        name.ReleaseBuffer(status == ERROR_SUCCESS ? static_cast<int>(length) : 0);
        if (status != ERROR_SUCCESS || !DeleteTreeBelow(root, path + "\\" + name)) {
            RegCloseKey(key);
            return FALSE;
        }
    }
    RegCloseKey(key);
    m_lastResult = RegDeleteKeyA(root, path);
    return m_lastResult == ERROR_SUCCESS ? TRUE : FALSE;
}

// ---- Raw values --------------------------------------------------------------------------

void CKTRegistry::ReportDamage(LPCSTR name, LPCSTR reason) const
{
    CString line;
    line.Format("toolkit registry: value \"%s\" of key \"%s\" is damaged (%s); it is ignored\n",
                name != nullptr ? name : "", m_path.GetString(), reason);
    OutputDebugStringA(line);
}

// Asks twice, first for type and size, then for the bytes. A null key or a failed query gives
// missing, without a diagnostic; a type other than the expected one gives damaged and is reported.
CKTRegistry::Fetch CKTRegistry::FetchValue(LPCSTR name, DWORD expectedType, std::unique_ptr<BYTE[]>& data,
                                           DWORD& size)
{
    if (m_key == nullptr) return Fetch::missing;
    DWORD type = REG_NONE;
    size = 0;
    m_lastResult = RegQueryValueExA(m_key, name, nullptr, &type, nullptr, &size);
    m_lastType = type;
    m_lastSize = size;
    if (m_lastResult != ERROR_SUCCESS) return Fetch::missing;
    if (type != expectedType) {
        ReportDamage(name, "unexpected type");
        return Fetch::damaged;
    }
    // The extra byte ends a string that was stored without its zero, and gives a value of size 0 a
    // buffer too.
    data = std::make_unique<BYTE[]>(size + 1);
    // size still holds the first answer, so a value that has grown in between makes the call fail
    // instead of overrunning the buffer.
    m_lastResult = RegQueryValueExA(m_key, name, nullptr, &type, data.get(), &size);
    if (m_lastResult != ERROR_SUCCESS) return Fetch::missing;
    data[size] = 0;
    return Fetch::ok;
}

CKTRegistry::Fetch CKTRegistry::FetchFixed(LPCSTR name, DWORD expectedType, void* out, DWORD size)
{
    std::unique_ptr<BYTE[]> data;
    DWORD stored = 0;
    const Fetch result = FetchValue(name, expectedType, data, stored);
    if (result != Fetch::ok) return result;
    // Sizes must match exactly: 4 stored bytes do not pass for an 8-byte double. The check comes
    // before the copy, so out stays untouched on failure.
    if (stored != size) {
        ReportDamage(name, "unexpected size");
        return Fetch::damaged;
    }
    std::memcpy(out, data.get(), size);
    return Fetch::ok;
}

BOOL CKTRegistry::StoreValue(LPCSTR name, DWORD type, const void* data, DWORD size)
{
    if (m_readOnly || m_key == nullptr) return FALSE;
    m_lastResult = RegSetValueExA(m_key, name, 0, type, static_cast<const BYTE*>(data), size);
    m_lastType = type;
    m_lastSize = size;
    return m_lastResult == ERROR_SUCCESS ? TRUE : FALSE;
}

// ---- Archives ----------------------------------------------------------------------------

template <class Step>
BOOL CKTRegistry::WriteArchive(LPCSTR name, Step step)
{
    if (m_readOnly) return FALSE;
    CMemFile file(kMemFileGrowth);
    try {
        CArchive archive(&file, CArchive::store, kArchiveBufferSize);
        step(archive);
        // Flushes the archive's buffer into the file; the length taken below would otherwise miss
        // those bytes.
        archive.Close();
    } catch (CException* error) {
        error->Delete();
        // Nothing has reached the registry at this point, so the old value survives a failed
        // archive.
        return FALSE;
    }
    const auto size = static_cast<UINT>(file.GetLength());
    // Detach hands the memory block over to this method, which releases it after the write whether
    // or not that succeeded.
    BYTE* bytes = file.Detach();
    const BOOL written = Write(name, bytes, size);
    std::free(bytes);
    return written;
}

template <class Step>
BOOL CKTRegistry::ReadArchive(LPCSTR name, Step step)
{
    std::unique_ptr<BYTE[]> data;
    DWORD size = 0;
    if (FetchValue(name, REG_BINARY, data, size) != Fetch::ok) return FALSE;
    // The file reads straight from data, which is declared earlier and therefore outlives both
    // file and archive.
    CMemFile file(data.get(), size);
    try {
        CArchive archive(&file, CArchive::load, kArchiveBufferSize);
        step(archive);
        archive.Close();
    } catch (CException* error) {
        error->Delete();
        ReportDamage(name, "the archive cannot be read");
        return FALSE;
    }
    return TRUE;
}

// ---- Writers -----------------------------------------------------------------------------

BOOL CKTRegistry::Write(LPCSTR name, CObject* object)
{
    // WriteObject records the class as well, so the reader can create the object itself. The
    // CObject& overload stores contents only and needs an object of the right class for loading.
    return WriteArchive(name, [object](CArchive& archive) { archive.WriteObject(object); });
}

BOOL CKTRegistry::Write(LPCSTR name, CObject& object)
{
    return WriteArchive(name, [&object](CArchive& archive) { object.Serialize(archive); });
}

BOOL CKTRegistry::Write(LPCSTR name, CStringList& list)
{
    // The cast selects the CObject& overload; without it the method would call itself endlessly.
    // The CObList, CByteArray, CDWordArray and CStringArray writers cast for the same reason.
    return Write(name, static_cast<CObject&>(list));
}

BOOL CKTRegistry::Write(LPCSTR name, const BYTE* data, UINT size)
{
    return StoreValue(name, REG_BINARY, data, size);
}

BOOL CKTRegistry::Write(LPCSTR name, const CPoint& pair)
{
    // Negative coordinates travel as their bit pattern: -1 is stored as 0xFFFFFFFF, and ReadPair
    // casts it back to -1.
    CDWordArray values;
    values.Add(static_cast<DWORD>(pair.x));
    values.Add(static_cast<DWORD>(pair.y));
    return Write(name, values);
}

BOOL CKTRegistry::Write(LPCSTR name, const CSize& pair)
{
    // Sharing the point's format means a stored size can also be read as a point, and the reverse.
    return Write(name, CPoint(pair.cx, pair.cy));
}

BOOL CKTRegistry::Write(LPCSTR name, const CRect& rect)
{
    // The order left, top, right, bottom is the stored format; the reader passes the four to
    // SetRect in the same order.
    const int32_t edges[4] = {rect.left, rect.top, rect.right, rect.bottom};
    return Write(name, reinterpret_cast<const BYTE*>(edges), sizeof edges);
}

// Builds its own layout without an archive: three words take 4 + 3 * 2 = 10 bytes. The matching
// reader checks the count against the size, so both must change together.
BOOL CKTRegistry::Write(LPCSTR name, const CWordArray& words)
{
    const auto count = static_cast<uint32_t>(words.GetSize());
    std::vector<BYTE> bytes(sizeof count + count * sizeof(WORD));
    std::memcpy(bytes.data(), &count, sizeof count);
    for (uint32_t i = 0; i < count; ++i) {
        const WORD word = words[static_cast<INT_PTR>(i)];
        std::memcpy(bytes.data() + sizeof count + i * sizeof(WORD), &word, sizeof word);
    }
    return Write(name, bytes.data(), static_cast<UINT>(bytes.size()));
}

BOOL CKTRegistry::Write(LPCSTR name, CObList& list)
{
    return Write(name, static_cast<CObject&>(list));
}

BOOL CKTRegistry::Write(LPCSTR name, CByteArray& bytes)
{
    return Write(name, static_cast<CObject&>(bytes));
}

BOOL CKTRegistry::Write(LPCSTR name, CDWordArray& dwords)
{
    return Write(name, static_cast<CObject&>(dwords));
}

BOOL CKTRegistry::Write(LPCSTR name, CStringArray& strings)
{
    return Write(name, static_cast<CObject&>(strings));
}

BOOL CKTRegistry::Write(LPCSTR name, LPCSTR text)
{
    const CString value(text);
    // The terminating zero is stored too: "ab" takes 3 bytes.
    return StoreValue(name, REG_SZ, value.GetString(), static_cast<DWORD>(value.GetLength() + 1));
}

BOOL CKTRegistry::Write(LPCSTR name, double value)
{
    return Write(name, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

BOOL CKTRegistry::Write(LPCSTR name, DWORD value)
{
    if (m_readOnly || m_key == nullptr) return FALSE;
    return RegSetValueExA(m_key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
                   ERROR_SUCCESS
               ? TRUE
               : FALSE;
}

BOOL CKTRegistry::Write(LPCSTR name, int value)
{
    // Shares its type and size with the DWORD overload, so -5 written here reads back as
    // 4294967291 through the DWORD reader.
    return StoreValue(name, REG_DWORD, &value, sizeof value);
}

// ---- Readers -----------------------------------------------------------------------------

BOOL CKTRegistry::Read(LPCSTR name, CObject*& object)
{
    // A local takes the result, so object changes on success only. It can be set even after a
    // failure, when closing the archive throws once the object exists; hence the delete.
    CObject* read = nullptr;
    const BOOL ok = ReadArchive(name, [&read](CArchive& archive) { read = archive.ReadObject(nullptr); });
    if (!ok) {
        delete read;
        return FALSE;
    }
    object = read;
    return TRUE;
}

BOOL CKTRegistry::Read(LPCSTR name, CObject& object)
{
    return ReadArchive(name, [&object](CArchive& archive) { object.Serialize(archive); });
}

BOOL CKTRegistry::Read(LPCSTR name, CObList& list)
{
    DeleteObjects(list);
    if (Read(name, static_cast<CObject&>(list))) return TRUE;
    // The archive may have added objects before it failed; a failed read leaves the list empty.
    DeleteObjects(list);
    return FALSE;
}

BOOL CKTRegistry::Read(LPCSTR name, BYTE*& data, UINT& size)
{
    std::unique_ptr<BYTE[]> stored;
    DWORD storedSize = 0;
    if (FetchValue(name, REG_BINARY, stored, storedSize) != Fetch::ok) return FALSE;
    size = storedSize;
    // The caller's former pointer is overwritten, not freed. An empty value is a success with null
    // data and size 0.
    data = nullptr;
    if (storedSize == 0) return TRUE;
    data = new BYTE[storedSize];
    std::memcpy(data, stored.get(), storedSize);
    return TRUE;
}

BOOL CKTRegistry::Read(LPCSTR name, CRect& rect)
{
    int32_t edges[4];
    if (FetchFixed(name, REG_BINARY, edges, sizeof edges) != Fetch::ok) return FALSE;
    rect.SetRect(edges[0], edges[1], edges[2], edges[3]);
    return TRUE;
}

BOOL CKTRegistry::ReadPair(LPCSTR name, LONG& first, LONG& second)
{
    CDWordArray values;
    if (!Read(name, static_cast<CObject&>(values))) return FALSE;
    // A sound archive can hold a different number of elements, so the count is checked before
    // either output is set.
    if (values.GetSize() != 2) {
        ReportDamage(name, "not a pair");
        return FALSE;
    }
    first = static_cast<LONG>(values[0]);
    second = static_cast<LONG>(values[1]);
    return TRUE;
}

BOOL CKTRegistry::Read(LPCSTR name, CPoint& pair)
{
    return ReadPair(name, pair.x, pair.y);
}

BOOL CKTRegistry::Read(LPCSTR name, CSize& pair)
{
    return ReadPair(name, pair.cx, pair.cy);
}

namespace {

// Reads into a fresh collection, so that a damaged value leaves the
// caller's collection empty rather than half filled.
template <class Collection>
BOOL ReadCollection(CKTRegistry& registry, LPCSTR name, Collection& target)
{
    target.RemoveAll();
    Collection read;
    // The cast picks the archive overload; passing the collection as its own type would lead back
    // into this function.
    if (!registry.Read(name, static_cast<CObject&>(read))) return FALSE;
    target.Copy(read);
    return TRUE;
}

}  // namespace

BOOL CKTRegistry::Read(LPCSTR name, CByteArray& bytes)
{
    return ReadCollection(*this, name, bytes);
}

BOOL CKTRegistry::Read(LPCSTR name, CWordArray& words)
{
    words.RemoveAll();
    std::unique_ptr<BYTE[]> data;
    DWORD size = 0;
    if (FetchValue(name, REG_BINARY, data, size) != Fetch::ok) return FALSE;
    uint32_t count = 0;
    // Has to come before the subtraction below, which is unsigned and would wrap for fewer than 4
    // bytes.
    if (size < sizeof count) {
        ReportDamage(name, "shorter than its count");
        return FALSE;
    }
    std::memcpy(&count, data.get(), sizeof count);
    // Dividing the available bytes avoids an overflow in count * 2. With 10 bytes stored, (10 - 4)
    // / 2 = 3 words fit and a count of 4 is refused; bytes beyond the counted words are ignored.
    if (count > (size - sizeof count) / sizeof(WORD)) {
        ReportDamage(name, "count larger than the data");
        return FALSE;
    }
    words.SetSize(count);
    for (uint32_t i = 0; i < count; ++i) {
        WORD word = 0;
        std::memcpy(&word, data.get() + sizeof count + i * sizeof(WORD), sizeof word);
        words[static_cast<INT_PTR>(i)] = word;
    }
    return TRUE;
}

BOOL CKTRegistry::Read(LPCSTR name, CDWordArray& dwords)
{
    return ReadCollection(*this, name, dwords);
}

BOOL CKTRegistry::Read(LPCSTR name, CStringArray& strings)
{
    return ReadCollection(*this, name, strings);
}

BOOL CKTRegistry::Read(LPCSTR name, CStringList& strings)
{
    strings.RemoveAll();
    CStringList read;
    if (!Read(name, static_cast<CObject&>(read))) return FALSE;
    strings.AddTail(&read);
    return TRUE;
}

BOOL CKTRegistry::Read(LPCSTR name, CString& text)
{
    std::unique_ptr<BYTE[]> data;
    DWORD size = 0;
    const Fetch result = FetchValue(name, REG_SZ, data, size);
    // Tested before Empty() because a damaged value leaves the text as it was, while a missing one
    // clears it.
    if (result == Fetch::damaged) return FALSE;
    text.Empty();
    if (result != Fetch::ok) return FALSE;
    text = CString(reinterpret_cast<LPCSTR>(data.get()), static_cast<int>(strnlen(
                                                              reinterpret_cast<const char*>(data.get()), size)));
    return TRUE;
}

BOOL CKTRegistry::Read(LPCSTR name, double& value)
{
    return FetchFixed(name, REG_BINARY, &value, sizeof value) == Fetch::ok ? TRUE : FALSE;
}

BOOL CKTRegistry::Read(LPCSTR name, DWORD& value)
{
    return FetchFixed(name, REG_DWORD, &value, sizeof value) == Fetch::ok ? TRUE : FALSE;
}

BOOL CKTRegistry::Read(LPCSTR name, int& value)
{
    return FetchFixed(name, REG_DWORD, &value, sizeof value) == Fetch::ok ? TRUE : FALSE;
}

// ---- Holder and paths --------------------------------------------------------------------

CKTRegistry& CKTRegistryHolder::Open(BOOL admin, BOOL readOnly, BOOL)
{
    // The first call fixes root and read-only flag; later calls return the same object whatever
    // they pass. The reference is good for as long as the holder lives.
    if (!m_registry) m_registry = std::make_unique<CKTRegistry>(admin, readOnly);
    return *m_registry;
}

CString MakeRegistryPath(LPCSTR section, LPCSTR explicitPath)
{
    if (explicitPath != nullptr && explicitPath[0] != '\0') return CString(explicitPath);
    const CWinApp* app = AfxGetApp();
    if (app == nullptr || app->m_pszRegistryKey == nullptr || app->m_pszProfileName == nullptr) return CString();
    CString key;
    // The key name may be a string resource id packed into the pointer, which must then be loaded
    // and not read as text.
    if (IS_INTRESOURCE(app->m_pszRegistryKey)) {
        char buffer[256] = {};
        AfxLoadString(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(app->m_pszRegistryKey)), buffer, sizeof buffer);
        key = buffer;
    } else {
        key = app->m_pszRegistryKey;
    }
    CString path("SOFTWARE\\");
    if (!key.IsEmpty()) path += key + "\\";
    // Key K, profile P and section S give "SOFTWARE\K\P\S\"; an empty key drops its level. Open
    // and CreateKey strip the final backslash.
    path += CString(app->m_pszProfileName) + "\\" + CString(section) + "\\";
    return path;
}
