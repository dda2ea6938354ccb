/*
 * Implements a COM shell link whose stored form is a symbolic link. SetPath, SetIDList and Load
 * all reduce their input to one host path in m_target, which the getters, Resolve and Save then
 * read. Setters change memory alone; the disk is touched when Save runs, and Save needs both a
 * target and a file name, given by the caller or remembered in m_file from an earlier Load or
 * Save. CreateShellLink makes the object, and ShellClasses pairs it with its class id.
 */
#include "platform/shell/ShellLink.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/base/CodePage.h"
#include "platform/base/Kernel.h"
#include "platform/base/Path.h"
#include "platform/com/RefCounted.h"
#include "platform/user/WindowPos.h"
#include "platform/shell/ItemIdList.h"
#include "platform/shell/ShellItems.h"
#include "platform/shell/StrRet.h"

// A namespace-scope const would normally be private to this source file. The extern declarations
// in ShellLink.h, seen first, give these ids external linkage, so the header must stay included
// above them.
const CLSID CLSID_ShellLink = {0x00021401, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IShellLinkA = {0x000214EE, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IPersist = {0x0000010C, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IPersistFile = {0x0000010B, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

using namespace marlevo::shell;

namespace {

// Size of the buffer for readlink. Load treats a full buffer as a failure, so the longest target
// it accepts is 4095 bytes.
constexpr size_t kMaxLinkTarget = 4096;

// Copies the text whole or fails with an empty buffer.
HRESULT CopyText(const std::string& text, LPSTR buffer, int size)
{
    if (buffer == nullptr || size <= 0) return E_INVALIDARG;
    buffer[0] = '\0';
    // size counts the terminator: a text of 5 bytes needs a size of at least 6. The cast cannot
    // wrap because sizes of zero and below were refused above.
    if (text.size() >= static_cast<size_t>(size)) return E_NOT_SUFFICIENT_BUFFER;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return S_OK;
}

// Joins both interfaces into one type, since RefCounted is given a single base to build on.
struct LinkInterfaces : public IShellLinkA, public IPersistFile {};

class ShellLink final : public RefCounted<LinkInterfaces> {
public:
    // The two interfaces sit at different addresses inside the object, so each cast must name the
    // interface asked for. IUnknown is answered through IShellLinkA every time, because COM
    // callers compare IUnknown pointers to tell whether two interfaces belong to one object.
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (object == nullptr) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IShellLinkA) return Give(static_cast<IShellLinkA*>(this), object);
        if (iid == IID_IPersistFile || iid == IID_IPersist) return Give(static_cast<IPersistFile*>(this), object);
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Each interface inherits its own IUnknown. These overrides serve both, so references taken
    // through either one land in the same count.
    STDMETHODIMP_(ULONG) AddRef() override { return RefCounted<LinkInterfaces>::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return RefCounted<LinkInterfaces>::Release(); }

    // IShellLinkA
    STDMETHODIMP GetPath(LPSTR file, int size, WIN32_FIND_DATAA* data, DWORD) override
    {
        if (data != nullptr) *data = WIN32_FIND_DATAA{};
        const HRESULT result = CopyText(m_target, file, size);
        if (FAILED(result)) return result;
        if (data != nullptr && !m_target.empty()) {
            const size_t slash = m_target.find_last_of('/');
            // For "/home/u/a.txt" the last slash is at 7, so the name starts at 8. Without any
            // slash, npos + 1 wraps to 0 and the whole text is the name.
            CopyText(m_target.substr(slash + 1), data->cFileName, MAX_PATH);
            // A target that cannot be examined is reported as a normal file, so the attributes do
            // not prove that it exists.
            struct stat info {};
            if (stat(m_target.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
                data->dwFileAttributes = FILE_ATTRIBUTE_DIRECTORY;
            else
                data->dwFileAttributes = FILE_ATTRIBUTE_NORMAL;
        }
        return m_target.empty() ? S_FALSE : S_OK;
    }
    STDMETHODIMP GetIDList(LPITEMIDLIST* list) override
    {
        if (list == nullptr) return E_POINTER;
        *list = nullptr;
        ItemRecords records;
        // S_FALSE with a null list covers both no target and a target PathRecords cannot turn into
        // records. Callers must check the pointer and not just SUCCEEDED.
        if (m_target.empty() || !PathRecords(m_target, records)) return S_FALSE;
        *list = MakeList(records);
        return *list != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    STDMETHODIMP SetIDList(LPCITEMIDLIST list) override
    {
        ItemRecords records;
        // A list that cannot be read leaves the earlier target and the dirty state as they were.
        if (!ReadList(list, records)) return E_INVALIDARG;
        m_target = RecordsPath(records);
        m_dirty = true;
        return S_OK;
    }
    STDMETHODIMP GetDescription(LPSTR name, int size) override { return CopyText(m_description, name, size); }
    STDMETHODIMP SetDescription(LPCSTR name) override { return Set(m_description, name); }
    STDMETHODIMP GetWorkingDirectory(LPSTR folder, int size) override { return CopyText(m_folder, folder, size); }
    STDMETHODIMP SetWorkingDirectory(LPCSTR folder) override { return Set(m_folder, folder); }
    STDMETHODIMP GetArguments(LPSTR arguments, int size) override { return CopyText(m_arguments, arguments, size); }
    STDMETHODIMP SetArguments(LPCSTR arguments) override { return Set(m_arguments, arguments); }
    STDMETHODIMP GetHotkey(WORD* hotkey) override
    {
        if (hotkey == nullptr) return E_POINTER;
        *hotkey = m_hotkey;
        return S_OK;
    }
    STDMETHODIMP SetHotkey(WORD hotkey) override
    {
        m_hotkey = hotkey;
        return S_OK;
    }
    STDMETHODIMP GetShowCmd(int* show) override
    {
        if (show == nullptr) return E_POINTER;
        *show = m_show;
        return S_OK;
    }
    STDMETHODIMP SetShowCmd(int show) override
    {
        m_show = show;
        return S_OK;
    }
    STDMETHODIMP GetIconLocation(LPSTR path, int size, int* index) override
    {
        // The index is optional and is delivered even if copying the path then fails.
        if (index != nullptr) *index = m_iconIndex;
        return CopyText(m_iconPath, path, size);
    }
    STDMETHODIMP SetIconLocation(LPCSTR path, int index) override
    {
        m_iconIndex = index;
        return Set(m_iconPath, path);
    }
    // Accepted without effect: Load resolves relative targets against the link's own folder, and a
    // path given here plays no part.
    STDMETHODIMP SetRelativePath(LPCSTR, DWORD) override { return S_OK; }
    // Checks that the target exists, following symbolic links, but neither searches for a moved
    // one nor changes m_target. No target is an error, while a missing one is S_FALSE.
    STDMETHODIMP Resolve(HWND, DWORD) override
    {
        struct stat info {};
        if (m_target.empty()) return E_FAIL;
        return stat(m_target.c_str(), &info) == 0 ? S_OK : S_FALSE;
    }
    STDMETHODIMP SetPath(LPCSTR file) override
    {
        if (file == nullptr) return E_INVALIDARG;
        // An empty string clears the target and bypasses HostPath. Save refuses the object until a
        // new target is set.
        m_target = file[0] == '\0' ? std::string() : HostPath(file);
        m_dirty = true;
        return S_OK;
    }

    // IPersistFile
    STDMETHODIMP GetClassID(CLSID* clsid) override
    {
        if (clsid == nullptr) return E_POINTER;
        *clsid = CLSID_ShellLink;
        return S_OK;
    }
    // Both answers are success codes, so callers have to compare with S_OK.
    STDMETHODIMP IsDirty() override { return m_dirty ? S_OK : S_FALSE; }
    // Members are assigned after the last check, so a failed load leaves the object as it was.
    STDMETHODIMP Load(LPCOLESTR fileName, DWORD) override
    {
        if (fileName == nullptr) return E_INVALIDARG;
        const std::string link = HostPath(Utf16ToUtf8(std::u16string_view(fileName)).c_str());
        char target[kMaxLinkTarget];
        const ssize_t length = readlink(link.c_str(), target, sizeof target);
        // A path that exists but is no symbolic link also makes readlink fail, and ends in E_FAIL.
        if (length < 0) return errno == ENOENT ? HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) : E_FAIL;
        // readlink cuts long targets silently and adds no terminator. A completely filled buffer
        // may therefore be a cut target and is refused.
        if (static_cast<size_t>(length) >= sizeof target) return E_FAIL;
        std::string text(target, static_cast<size_t>(length));
        // A link "/home/u/Desktop/a" holding "../b" becomes "/home/u/Desktop/../b"; the dots are
        // kept. The + 1 keeps the slash between folder and target.
        if (text[0] != '/') text = link.substr(0, link.find_last_of('/') + 1) + text;
        m_target = text;
        m_file = link;
        m_dirty = false;
        return S_OK;
    }
    STDMETHODIMP Save(LPCOLESTR fileName, BOOL remember) override
    {
        const std::string link =
            fileName != nullptr ? HostPath(Utf16ToUtf8(std::u16string_view(fileName)).c_str()) : m_file;
        if (link.empty() || m_target.empty()) return E_INVALIDARG;
        struct stat info {};
        // lstat looks at the entry itself, so a link whose target is gone is still found and
        // replaced. With stat it would seem absent, and symlink would then fail on the existing
        // name.
        if (lstat(link.c_str(), &info) == 0) {
            if (!S_ISLNK(info.st_mode)) return HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS);  // never over a real file
            unlink(link.c_str());
        }
        if (symlink(m_target.c_str(), link.c_str()) != 0) return HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);
        // Saving a copy with remember false leaves m_file and m_dirty alone, since the object's
        // own file has not been updated.
        if (remember || fileName == nullptr) {
            m_file = link;
            m_dirty = false;
        }
        return S_OK;
    }
    STDMETHODIMP SaveCompleted(LPCOLESTR) override { return S_OK; }
    STDMETHODIMP GetCurFile(LPOLESTR* fileName) override
    {
        if (fileName == nullptr) return E_POINTER;
        *fileName = nullptr;
        if (m_file.empty()) return S_FALSE;
        STRRET name{};
        // SetStrRet is borrowed for its UTF-16 copy. The block comes from CoTaskMemAlloc, and the
        // caller owns it and must free it.
        if (FAILED(SetStrRet(name, m_file))) return E_OUTOFMEMORY;
        *fileName = name.pOleStr;
        return S_OK;
    }

private:
    // Shared by the text setters. Null is refused with the field unchanged, while an empty string
    // is a valid value that clears it.
    HRESULT Set(std::string& field, LPCSTR text)
    {
        if (text == nullptr) return E_INVALIDARG;
        field = text;
        m_dirty = true;
        return S_OK;
    }

    std::string m_target;  // host path
    std::string m_file;    // the link file loaded or saved
    std::string m_description;
    std::string m_folder;
    std::string m_arguments;
    std::string m_iconPath;
    int m_iconIndex = 0;
    WORD m_hotkey = 0;
    int m_show = SW_SHOWNORMAL;
    // Cleared by Load, and by Save when the object adopts the saved file as its own.
    bool m_dirty = false;
};

HRESULT CreateShellLink(REFIID iid, void** object)
{
    auto* link = new ShellLink;
    const HRESULT result = link->QueryInterface(iid, object);
    // Release must follow QueryInterface: giving up the creator's reference earlier could destroy
    // the object before it is asked for an interface.
    link->Release();
    return result;
}

}  // namespace

std::vector<SystemComClass> ShellClasses() { return {{CLSID_ShellLink, &CreateShellLink}}; }
