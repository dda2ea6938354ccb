/*
 * Keeps a toolbar's state between showings by archiving it to memory, copying the bytes into a
 * delete-on-close temporary file and mapping the menu handle to that open file handle. Loading
 * runs the same path backwards: file to bytes, bytes to an archive, archive into the bar. The map
 * owns the handles, and closing one is what deletes its file, so an entry must not be overwritten
 * or dropped without closing its handle first. Failures, archive exceptions included, come back as
 * FALSE or an empty value.
 */
#include "toolkit/toolbars/KTMenuHash.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Files.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/CMemFile.h"
#include "toolkit/toolbars/KTToolBar.h"

IMPLEMENT_DYNAMIC(CKTMenuHash, CObject)

namespace {

constexpr int kArchiveBuffer = 4096;
// Names tried in the temporary folder before a save gives up.
constexpr int kMaxNameTries = 256;

// Sets the flag for the life of the object, on every path.
class InProgress {
public:
    explicit InProgress(BOOL& flag) : m_flag(flag) { m_flag = TRUE; }
    ~InProgress() { m_flag = FALSE; }
    InProgress(const InProgress&) = delete;
    InProgress& operator=(const InProgress&) = delete;

private:
    BOOL& m_flag;
};

// The bar's archived state as bytes; empty on failure.
std::vector<BYTE> ArchiveBar(CKTToolBar& bar)
{
    try {
        CMemFile file(1024);
        CArchive archive(&file, CArchive::store, kArchiveBuffer);
        bar.SerializeState(archive);
        // Close flushes what the archive still buffers into the memory file, so the length is
        // taken only afterwards.
        archive.Close();
        const auto size = size_t(file.GetLength());
        // Detach gives up the memory file's block; the pointer then frees it, also when building
        // the vector throws.
        std::unique_ptr<BYTE, decltype(&std::free)> bytes(file.Detach(), &std::free);
        return std::vector<BYTE>(bytes.get(), bytes.get() + size);
    } catch (CException* error) {
        error->Delete();
        return {};
    } catch (const std::bad_alloc&) {
        return {};
    }
}

// The user's temporary folder, whatever its length; empty when unknown.
std::string TemporaryFolder()
{
    const DWORD needed = GetTempPath(0, nullptr);
    if (needed == 0) return {};
    std::string folder(needed, '\0');
    const DWORD length = GetTempPath(needed, folder.data());
    // The first call counts the terminator, the second does not: "C:\T\" gives 6, then 5. A length
    // not below the buffer size means the path no longer fits and was not copied.
    if (length == 0 || length >= needed) return {};
    folder.resize(length);
    return folder;
}

// A new file "RUD<n>.tmp" of the temporary folder, deleted when its handle
// closes; INVALID_HANDLE_VALUE when none can be made.
HANDLE CreateTemporaryFile()
{
    const std::string folder = TemporaryFolder();
    if (folder.empty()) return INVALID_HANDLE_VALUE;
    UINT number = UINT(GetTickCount64());
    for (int attempt = 0; attempt < kMaxNameTries; ++attempt, ++number) {
        char suffix[16];
        // The number is folded into 1 to 0xFFFF: 0xFFFE gives "RUDFFFF.tmp" and 0xFFFF starts
        // again at "RUD1.tmp". The longest name takes 12 of the 16 characters, terminator
        // included.
        std::snprintf(suffix, sizeof suffix, "RUD%X.tmp", number % 0xFFFFu + 1u);
        const std::string name = folder + suffix;
        // CREATE_NEW refuses a name that exists, so a file of someone else is not opened or
        // emptied.
        HANDLE file = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file != INVALID_HANDLE_VALUE) return file;
        // Only a name clash is worth another number; an error such as a missing folder would meet
        // the next name too.
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    return INVALID_HANDLE_VALUE;
}

// A new temporary file holding the bytes; INVALID_HANDLE_VALUE on failure
// (nothing is left behind).
HANDLE WriteTemporaryFile(const std::vector<BYTE>& bytes)
{
    HANDLE file = CreateTemporaryFile();
    if (file == INVALID_HANDLE_VALUE) return INVALID_HANDLE_VALUE;
    DWORD written = 0;
    // A short write counts as a failure, and closing the handle removes the partial file.
    if (!WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr) || written != bytes.size()) {
        CloseHandle(file);
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

BOOL ReadWholeFile(HANDLE file, std::vector<BYTE>& bytes)
{
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size) || size.QuadPart <= 0 || size.QuadPart > 0x7FFFFFFF) return FALSE;
    // The handle stays open between uses, so its position is at the end after the save or an
    // earlier load; rewinding lets one file be loaded repeatedly.
    if (SetFilePointer(file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return FALSE;
    bytes.resize(size_t(size.QuadPart));
    DWORD read = 0;
    return ReadFile(file, bytes.data(), DWORD(bytes.size()), &read, nullptr) && read == bytes.size();
}

}  // namespace

CKTMenuHash& TheMenuHash()
{
    static CKTMenuHash hash;
    return hash;
}

CKTMenuHash::~CKTMenuHash()
{
    CloseAllHandles();
}

BOOL CKTMenuHash::SaveMenuBar(HMENU menu, CKTToolBar* bar)
{
    if (bar == nullptr || bar->GetCount() == 0) return FALSE;
    std::vector<BYTE> bytes;
    {
        InProgress busy(m_inProgress);
        bytes = ArchiveBar(*bar);
    }
    if (bytes.empty()) return FALSE;
    HANDLE file = WriteTemporaryFile(bytes);
    if (file == INVALID_HANDLE_VALUE) return FALSE;
    // SetAt would replace the old handle without closing it, so the old entry is closed and
    // removed first.
    RemoveMenu(menu);
    m_files.SetAt(menu, file);
    return TRUE;
}

BOOL CKTMenuHash::LoadMenuBar(HMENU menu, CKTToolBar* bar)
{
    HANDLE file = nullptr;
    if (bar == nullptr || !m_files.Lookup(menu, file)) return FALSE;
    std::vector<BYTE> bytes;
    if (!ReadWholeFile(file, bytes)) return FALSE;
    InProgress busy(m_inProgress);
    try {
        CMemFile memory(bytes.data(), UINT(bytes.size()));
        CArchive archive(&memory, CArchive::load, kArchiveBuffer);
        bar->SerializeState(archive);
        archive.Close();
        return TRUE;
    } catch (CException* error) {
        error->Delete();
        return FALSE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}

BOOL CKTMenuHash::RemoveMenu(HMENU menu)
{
    HANDLE file = nullptr;
    if (!m_files.Lookup(menu, file)) return FALSE;
    CloseHandle(file);
    m_files.RemoveKey(menu);
    return TRUE;
}

void CKTMenuHash::CloseAllHandles()
{
    HMENU menu = nullptr;
    HANDLE file = nullptr;
    // GetNextAssoc moves the position on, so the loop needs no step of its own. The map is emptied
    // afterwards, and a second call finds nothing to close twice.
    for (POSITION at = m_files.GetStartPosition(); at != nullptr;) {
        m_files.GetNextAssoc(at, menu, file);
        CloseHandle(file);
    }
    m_files.RemoveAll();
}

BOOL CKTMenuHash::IsSaved(HMENU menu) const
{
    HANDLE file = nullptr;
    return m_files.Lookup(menu, file);
}
