/*
 * Offers a shell context menu for a set of paths, with commands to open them, trash them or make a
 * new folder. CreateContextMenu builds the object around the paths; QueryContextMenu then inserts
 * the items, and InvokeCommand runs one by its number or its verb. Numbers are offsets from the
 * first menu id the caller gave and index kCommands, so the table, the constants and the switch
 * must stay in step. Open and Delete go through the shell's own functions, while a new folder is
 * made directly with mkdir.
 */
#include "platform/shell/ContextMenu.h"

#include <strings.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/com/RefCounted.h"
#include "platform/res/Resource.h"
#include "platform/shell/StrRet.h"
#include "platform/shell/FileOperation.h"
#include "platform/shell/ShellExecute.h"
#include "platform/user/Menu.h"

const IID IID_IContextMenu = {0x000214E4, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IContextMenu2 = {0x000214F4, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

namespace marlevo::shell {

namespace {

constexpr int kMaxNewFolderNumber = 1000;

struct Command {
    const char* verb;
    const char* text;
    const char* help;
};

// In menu order; the offsets are the command numbers.
const Command kCommands[] = {
    {"open", "&Open", "Opens the selected items."},
    {"delete", "&Delete", "Moves the selected items to the Trash."},
    {CMDSTR_NEWFOLDERA, "New &Folder", "Makes a new folder in the selected folder."},
};
constexpr UINT kOpen = 0;
constexpr UINT kDelete = 1;
constexpr UINT kNewFolder = 2;
constexpr UINT kCommandCount = 3;

// stat follows symbolic links, so a link to a folder counts as a folder; a path that cannot be
// read does not.
bool IsFolder(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

class ContextMenu final : public RefCounted<IContextMenu2> {
public:
    explicit ContextMenu(std::vector<std::string> paths) : m_paths(std::move(paths)) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (object == nullptr) return E_POINTER;
        // One pointer serves all three ids, since IContextMenu2 extends IContextMenu, which
        // extends IUnknown.
        if (iid == IID_IUnknown || iid == IID_IContextMenu || iid == IID_IContextMenu2)
            return Give(static_cast<IContextMenu2*>(this), object);
        *object = nullptr;
        return E_NOINTERFACE;
    }

    STDMETHODIMP QueryContextMenu(HMENU menu, UINT index, UINT firstId, UINT lastId, UINT flags) override
    {
        if (menu == nullptr || lastId < firstId) return E_INVALIDARG;
        UINT added = 0;
        // Commands whose id would pass lastId are left out: with ids 100 to 101 Open gets 100 and
        // Delete 101, and New Folder at 102 does not fit.
        for (UINT command = 0; command < kCommandCount && firstId + command <= lastId; ++command) {
            if ((flags & CMF_DEFAULTONLY) != 0 && command != kOpen) break;
            if (command == kNewFolder && !NewFolderFits()) continue;
            // The position counts the items really inserted, while the id keeps the command's
            // fixed number, so skipping a command does not renumber the others.
            InsertMenuA(menu, index + added, MF_BYPOSITION | MF_STRING, firstId + command, kCommands[command].text);
            // Open is what a double click does: the menu shows it as the default
            if (command == kOpen) SetMenuDefaultItem(menu, firstId + command, FALSE);
            ++added;
        }
        // The code is one past the largest offset used.
        return MAKE_HRESULT(SEVERITY_SUCCESS, 0, static_cast<USHORT>(added == 0 ? 0 : kCommandCount));
    }

    STDMETHODIMP InvokeCommand(LPCMINVOKECOMMANDINFO info) override
    {
        if (info == nullptr || info->cbSize < sizeof(CMINVOKECOMMANDINFO)) return E_INVALIDARG;
        // Starts as an invalid number, so a verb that matches nothing ends in the default case. A
        // verb may be a small integer in place of a string pointer; reading that as text would
        // crash, hence the test first.
        UINT command = kCommandCount;
        if (IS_INTRESOURCE(info->lpVerb)) {
            command = static_cast<UINT>(reinterpret_cast<UINT_PTR>(info->lpVerb));
        } else {
            for (UINT i = 0; i < kCommandCount; ++i) {
                if (strcasecmp(info->lpVerb, kCommands[i].verb) == 0) command = i;
            }
        }
        switch (command) {
        case kOpen:
            return Open(info);
        case kDelete:
            return Delete(info);
        case kNewFolder:
            // Checked again because a caller can send the verb without having built the menu, and
            // the folder may have gone since.
            if (!NewFolderFits()) return E_FAIL;
            return MakeNewFolder(m_paths[0]).empty() ? HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED) : S_OK;
        default:
            return E_INVALIDARG;
        }
    }

    STDMETHODIMP GetCommandString(UINT_PTR command, UINT type, UINT*, LPSTR name, UINT size) override
    {
        if (command >= kCommandCount) return E_INVALIDARG;
        // Validation needs no buffer, so it is answered before the buffer is checked.
        if (type == GCS_VALIDATEA) return S_OK;
        if (name == nullptr || size == 0) return E_INVALIDARG;
        const char* text = type == GCS_VERBA ? kCommands[command].verb
                           : type == GCS_HELPTEXTA ? kCommands[command].help
                                                   : nullptr;
        if (text == nullptr) return E_INVALIDARG;
        name[0] = '\0';
        // The size must include the terminator: "open" needs 5 characters. A smaller buffer is
        // left holding an empty string.
        if (std::strlen(text) >= size) return E_NOT_SUFFICIENT_BUFFER;
        std::memcpy(name, text, std::strlen(text) + 1);
        return S_OK;
    }

    STDMETHODIMP HandleMenuMsg(UINT, WPARAM, LPARAM) override { return S_OK; }

private:
    bool NewFolderFits() const { return m_paths.size() == 1 && IsFolder(m_paths[0]); }

    HRESULT Open(LPCMINVOKECOMMANDINFO info) const
    {
        for (const std::string& path : m_paths) {
            const INT_PTR result = reinterpret_cast<INT_PTR>(
                ShellExecuteA(info->hwnd, "open", path.c_str(), nullptr, info->lpDirectory, info->nShow));
            // ShellExecuteA reports success with a value above 32. The first failure ends the
            // loop, and the paths before it are already open by then.
            if (result <= 32) return E_FAIL;
        }
        return S_OK;
    }

    HRESULT Delete(LPCMINVOKECOMMANDINFO info) const
    {
        std::string list;
        // The file operation expects names that each end in a null, with one more null closing the
        // list: /a and /b become "/a\0/b\0\0".
        for (const std::string& path : m_paths) list += path + '\0';
        list += '\0';
        SHFILEOPSTRUCTA operation{};
        operation.hwnd = info->hwnd;
        operation.wFunc = FO_DELETE;
        operation.pFrom = list.c_str();
        operation.fFlags = FOF_ALLOWUNDO;
        if ((info->fMask & CMIC_MASK_FLAG_NO_UI) != 0) operation.fFlags |= FOF_NOCONFIRMATION;
        const int result = SHFileOperationA(&operation);
        // A cancelled operation is looked for first, so the caller learns of it whatever the
        // result code says.
        if (operation.fAnyOperationsAborted) return HRESULT_FROM_WIN32(ERROR_CANCELLED);
        return result == 0 ? S_OK : HRESULT_FROM_WIN32(static_cast<DWORD>(result));
    }

    std::vector<std::string> m_paths;
};

}  // namespace

// Returns the name that was made, without its folder, or an empty string on failure. The names
// tried are "New Folder", "New Folder (2)", "New Folder (3)" and so on up to 1000.
std::string MakeNewFolder(const std::string& folder)
{
    for (int n = 1; n <= kMaxNewFolderNumber; ++n) {
        const std::string name = n == 1 ? "New Folder" : "New Folder (" + std::to_string(n) + ")";
        // Calling mkdir is itself the test for a free name, which leaves no gap in which another
        // process could take it. Only a name already in use moves on to the next number; other
        // errors would repeat for each name.
        if (mkdir((folder + "/" + name).c_str(), 0755) == 0) return name;
        if (errno != EEXIST) return {};
    }
    return {};
}

HRESULT CreateContextMenu(std::vector<std::string> paths, REFIID iid, void** object)
{
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (paths.empty()) return E_INVALIDARG;
    auto* menu = new ContextMenu(std::move(paths));
    const HRESULT result = menu->QueryInterface(iid, object);
    // Gives up the reference held since creation, leaving the caller's as the one that counts; if
    // the interface was refused, this ends the object.
    menu->Release();
    return result;
}

}  // namespace marlevo::shell
