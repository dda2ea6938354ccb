/*
 * Runs one modal dialog for both opening and saving a file, with the caller's record as both input
 * and output. Run checks the record, parses its filter and keeps the working state on its stack;
 * the dialog holds a pointer to it from WM_INITDIALOG on. Commands either change the folder or the
 * pattern and refill both lists, or pass the typed text through resolving, checking and writing,
 * after which the hook may still refuse. A failure is kept in the state and published as the
 * extended error after the dialog has closed.
 */
#include "platform/commdlg/FileDialog.h"

#include <windows.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/Path.h"
#include "platform/commdlg/CommDlgRes.h"
#include "platform/commdlg/FileNames.h"
#include "platform/controls/ButtonMessages.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/EditMessages.h"
#include "platform/controls/ListBox.h"
#include "platform/shell/PathMatch.h"

namespace marlevo::commdlg {

namespace {

namespace fs = std::filesystem;

// What the dialog works on while it runs (the dialog's user data).
struct FileDialog {
    LPOPENFILENAMEA record;
    bool save;
    std::vector<FileType> types;
    std::string spec;    // the patterns the file list shows; empty shows all
    std::string folder;  // the folder on display (host path)
    // Kept without a dot, which WithDefaultExtension adds; CDM_SETDEFEXT can replace it while the
    // dialog runs.
    std::string defExt;
    HWND child = nullptr;       // the hook's (or template's) child dialog
    bool oldStyleHook = false;  // the hook sees the dialog's own messages
    bool ready = false;         // notifications go out once the dialog is set up
    DWORD failure = 0;          // why the dialog ended without an answer
};

bool IsFolder(const std::string& path)
{
    std::error_code error;
    return fs::is_directory(path, error);
}

// Looks at the entry itself without following a link, so a link whose target is gone still exists
// and saving over it counts as overwriting.
bool Exists(const std::string& path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

std::string ItemText(HWND dialog, int id)
{
    HWND control = GetDlgItem(dialog, id);
    std::string text(size_t(GetWindowTextLengthA(control)) + 1, '\0');
    text.resize(size_t(GetWindowTextA(control, text.data(), int(text.size()))));
    return text;
}

std::string ListText(HWND list, int index)
{
    const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, WPARAM(index), 0);
    if (length < 0) return {};
    std::string text(size_t(length) + 1, '\0');
    SendMessageA(list, LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(size_t(length));
    return text;
}

// Sends the hook's child a notification; true when it asks to keep the dialog open.
bool Notify(HWND dialog, FileDialog& state, UINT code)
{
    // Until Initialise has set ready, or when there is no child, nothing is sent and nothing can
    // object.
    if (state.child == nullptr || !state.ready) return false;
    OFNOTIFYA notice{};
    notice.hdr.hwndFrom = dialog;
    notice.hdr.idFrom = 0;
    notice.hdr.code = code;
    notice.lpOFN = state.record;
    notice.pszFile = state.record->lpstrFile;
    // Cleared first, since an answer left from an earlier notification would otherwise count as a
    // refusal of this one.
    SetWindowLongPtrA(state.child, DWLP_MSGRESULT, 0);
    const LRESULT answer = SendMessageA(state.child, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice));
    return answer != 0 || GetWindowLongPtrA(state.child, DWLP_MSGRESULT) != 0;
}

// The folder's entries without case, hidden ones only when asked.
void ListFolder(const FileDialog& state, std::vector<std::string>& folders, std::vector<std::string>& files)
{
    const bool hidden = (state.record->Flags & OFN_FORCESHOWHIDDEN) != 0;
    std::error_code error;
    for (fs::directory_iterator it(state.folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!hidden && name.front() == '.') continue;
        // An entry whose kind cannot be read is treated as a file. Folders skip the pattern, so
        // they stay reachable under each file type.
        std::error_code kindError;
        if (it->is_directory(kindError)) folders.push_back(name);
        else if (state.spec.empty() || PathMatchSpecA(name.c_str(), state.spec.c_str())) files.push_back(name);
    }
    for (auto* names : {&folders, &files}) std::sort(names->begin(), names->end(), LessWithoutCase);
}

void FillLists(HWND dialog, const FileDialog& state)
{
    std::vector<std::string> folders;
    std::vector<std::string> files;
    ListFolder(state, folders, files);
    HWND folderList = GetDlgItem(dialog, lst2);
    HWND fileList = GetDlgItem(dialog, lst1);
    SendMessageA(folderList, LB_RESETCONTENT, 0, 0);
    SendMessageA(fileList, LB_RESETCONTENT, 0, 0);
    // The root has no parent to go up to. The test relies on ShowFolder leaving no trailing slash
    // on other folders.
    if (state.folder != "/") SendMessageA(folderList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(".."));
    for (const std::string& name : folders)
        SendMessageA(folderList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    for (const std::string& name : files)
        SendMessageA(fileList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

// The one place that sets state.folder, so that the folder, its label and the two lists change
// together.
void ShowFolder(HWND dialog, FileDialog& state, const std::string& folder)
{
    std::error_code error;
    // Normalising works on the text alone: "/a/b/.." becomes "/a/", and the loop below then strips
    // the slash to give "/a". Where no absolute path can be made, the folder is used as given.
    const fs::path absolute = fs::absolute(folder, error).lexically_normal();
    std::string path = error ? folder : absolute.string();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    state.folder = path;
    SetDlgItemTextA(dialog, stc1, path.c_str());
    FillLists(dialog, state);
    Notify(dialog, state, CDN_FOLDERCHANGE);
}

// The path a typed name stands for: whole paths as they are, others in the folder on display.
// A folder is found whatever its case; a file's name is taken exactly, as a listed name
// differing only in case is another file.
std::string Resolve(const FileDialog& state, const std::string& name)
{
    const bool whole = name.front() == '/' || name.front() == '\\' || (name.size() > 1 && name[1] == ':');
    const std::string path = whole ? name : state.folder + "/" + name;
    const std::string found = HostPath(path.c_str());
    return IsFolder(found) ? found : HostPathToCreate(path.c_str());
}

void ApplyType(HWND dialog, FileDialog& state, int type)
{
    if (type < 0 || size_t(type) >= state.types.size()) return;
    state.spec = state.types[size_t(type)].patterns;
    // Both ways of writing all files become the empty pattern, which ListFolder accepts without
    // matching names.
    if (state.spec == "*.*" || state.spec == "*") state.spec.clear();
    FillLists(dialog, state);
}

// The names selected in the file list go into the name edit.
void TakeSelection(HWND dialog, FileDialog& state)
{
    HWND list = GetDlgItem(dialog, lst1);
    std::vector<int> selected;
    if ((state.record->Flags & OFN_ALLOWMULTISELECT) != 0) {
        const LRESULT count = SendMessageA(list, LB_GETSELCOUNT, 0, 0);
        selected.resize(size_t(std::max<LRESULT>(count, 0)));
        if (!selected.empty())
            SendMessageA(list, LB_GETSELITEMS, WPARAM(selected.size()), reinterpret_cast<LPARAM>(selected.data()));
    } else if (const LRESULT index = SendMessageA(list, LB_GETCURSEL, 0, 0); index >= 0) {
        selected.push_back(int(index));
    }
    std::vector<std::string> names;
    for (int index : selected) names.push_back(ListText(list, index));
    if (!names.empty()) SetDlgItemTextA(dialog, edt1, JoinNames(names).c_str());
    Notify(dialog, state, CDN_SELCHANGE);
}

bool Warn(HWND dialog, const std::string& text)
{
    char title[128] = {};
    GetWindowTextA(dialog, title, sizeof title);
    MessageBoxA(dialog, text.c_str(), title, MB_OK | MB_ICONEXCLAMATION);
    return false;
}

// The default extension for a name without one: Open keeps a bare name
// that exists when the longer one does not.
std::string WithDefaultExtension(const FileDialog& state, const std::string& path)
{
    // An ExtensionOffset equal to the length means no extension. With the default "txt", "notes"
    // becomes "notes.txt"; Open keeps "notes" only when it exists and "notes.txt" does not, while
    // Save takes the longer name regardless.
    if (state.defExt.empty() || ExtensionOffset(path) < path.size()) return path;
    const std::string longer = path + "." + state.defExt;
    if (!state.save && Exists(path) && !Exists(longer)) return path;
    return longer;
}

// Whether the chosen path may be the answer; false (with the user told) keeps the dialog open.
// A Yes/No question owned by the dialog; true only for an explicit Yes.
bool Ask(HWND dialog, const std::string& question)
{
    char title[128] = {};
    GetWindowTextA(dialog, title, sizeof title);
    return MessageBoxA(dialog, question.c_str(), title, MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

bool IsReadOnly(const std::string& path)
{
    // INVALID_FILE_ATTRIBUTES has its read-only bit set too, so without the first test a missing
    // file would look read-only.
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

// Whether the chosen path may be the answer; false (with the user told) keeps the dialog open.
bool Acceptable(HWND dialog, const FileDialog& state, const std::string& path)
{
    const DWORD flags = state.record->Flags;
    // At least one character is kept, so the parent of "/a.txt" is "/" and not an empty path.
    const std::string parent = path.substr(0, std::max<size_t>(path.rfind('/'), 1));
    if ((flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) != 0 && !IsFolder(parent))
        return Warn(dialog, path + "\nPath does not exist.\nCheck the path and try again.");
    const bool exists = Exists(path);
    // Asked ahead of OFN_FILEMUSTEXIST: with both flags set, a Yes accepts the missing file and
    // skips the not-found warning. The parent was tested above, so with either of those flags the
    // question is not put for a path in a missing folder.
    if (!exists && (flags & OFN_CREATEPROMPT) != 0)
        return Ask(dialog, path + "\nThis file does not exist.\nDo you want to create it?");
    if (!state.save && (flags & OFN_FILEMUSTEXIST) != 0 && !exists)
        return Warn(dialog, path + "\nFile not found.\nCheck the file name and try again.");
    if (state.save && exists && (flags & OFN_OVERWRITEPROMPT) != 0 &&
        !Ask(dialog, path + " already exists.\nDo you want to replace it?"))
        return false;
    if (exists && (flags & OFN_NOREADONLYRETURN) != 0 && IsReadOnly(path))
        return Warn(dialog, path + "\nThis file is read-only.\nUse a different name.");
    return true;
}

// A link that leads nowhere keeps its own path, since canonical fails when the target is missing.
// Otherwise links in the parent folders are resolved as well.
std::string Dereferenced(const FileDialog& state, const std::string& path)
{
    if ((state.record->Flags & OFN_NODEREFERENCELINKS) != 0) return path;
    std::error_code error;
    if (!fs::is_symlink(path, error)) return path;
    const fs::path target = fs::canonical(path, error);
    return error ? path : target.string();
}

// Stay keeps the dialog open, Done ends it with IDOK, and Failed ends it with IDABORT after
// state.failure has been set.
enum class Outcome { Stay, Done, Failed };

// Writes the answer into the record: false when the buffer is short.
bool WriteAnswer(FileDialog& state, const std::string& folder, const std::vector<std::string>& names)
{
    LPOPENFILENAMEA record = state.record;
    const bool several = names.size() > 1;
    const bool multi = (record->Flags & OFN_ALLOWMULTISELECT) != 0;
    // One name gives a single full path; several give the folder and then the bare names. For
    // "/tmp" with "a" and "b" this is 4 + 2 + 2 characters and two closing NULs, so 10 bytes, and
    // nFileOffset is 5, where "a" starts.
    std::string answer = several ? folder : JoinPath(folder, names.front());
    if (several) {
        for (const std::string& name : names) answer += '\0' + name;
    }
    answer += '\0';
    // Even a single name gets the second NUL under OFN_ALLOWMULTISELECT, so a caller that walks
    // the list finds its end.
    if (multi) answer += '\0';
    // The offsets are 16-bit: a longer answer cannot be described, however large the buffer.
    if (answer.size() > record->nMaxFile || answer.size() > 0xFFFF) {
        // The size needed goes into the buffer only if its two bytes fit, capped at 0xFFFF for
        // longer answers.
        if (record->nMaxFile >= 2) {
            const WORD needed = WORD(std::min<size_t>(answer.size(), 0xFFFF));
            std::memcpy(record->lpstrFile, &needed, sizeof needed);
        }
        state.failure = FNERR_BUFFERTOOSMALL;
        return false;
    }
    std::memcpy(record->lpstrFile, answer.data(), answer.size());
    if (several) {
        record->nFileOffset = WORD(folder.size() + 1);
        record->nFileExtension = 0;
    } else {
        const std::string path = JoinPath(folder, names.front());
        // For "/tmp/a.txt" the name starts at 5 and the extension, past its dot, at 7.
        record->nFileOffset = WORD(path.rfind('/') + 1);
        record->nFileExtension = WORD(ExtensionOffset(path));
        const std::string title = path.substr(record->nFileOffset);
        if (record->lpstrFileTitle != nullptr && record->nMaxFileTitle > 0) {
            const bool fits = title.size() < record->nMaxFileTitle;
            std::memcpy(record->lpstrFileTitle, title.c_str(), fits ? title.size() + 1 : 1);
            if (!fits) record->lpstrFileTitle[0] = '\0';
        }
        const std::string extension = record->nFileExtension < path.size() ? path.substr(record->nFileExtension) : "";
        record->Flags &= ~OFN_EXTENSIONDIFFERENT;
        if (!state.defExt.empty() && !SameWithoutCase(extension, state.defExt))
            record->Flags |= OFN_EXTENSIONDIFFERENT;
    }
    return true;
}

Outcome TakeAnswer(HWND dialog, FileDialog& state)
{
    const std::string text = Trimmed(ItemText(dialog, edt1));
    if (text.empty()) return Outcome::Stay;
    const bool multi = (state.record->Flags & OFN_ALLOWMULTISELECT) != 0;
    const std::vector<std::string> typed = multi ? SplitNames(text) : std::vector<std::string>{text};
    if (typed.empty()) return Outcome::Stay;
    // A wildcard is a new filter, not an answer; it replaces the chosen type's patterns until
    // another type or wildcard is given.
    if (typed.size() == 1 && typed.front().find_first_of("*?") != std::string::npos) {
        state.spec = typed.front();
        FillLists(dialog, state);
        return Outcome::Stay;
    }
    std::vector<std::string> paths;
    for (const std::string& name : typed) paths.push_back(Resolve(state, name));
    // Only a lone name can open a folder. The edit is then emptied, so that the next OK does not
    // look for the same name inside the new folder.
    if (paths.size() == 1 && IsFolder(paths.front())) {
        ShowFolder(dialog, state, paths.front());
        SetDlgItemTextA(dialog, edt1, "");
        return Outcome::Stay;
    }
    // The extension is added before the checks, so the tests and questions concern the completed
    // name. One refusal rejects all the names.
    for (std::string& path : paths) {
        path = WithDefaultExtension(state, path);
        if (!Acceptable(dialog, state, path)) return Outcome::Stay;
    }
    std::string folder;
    std::vector<std::string> names;
    if (paths.size() == 1) {
        const std::string path = Dereferenced(state, paths.front());
        // For "/home/a/x.txt" the slash is at 7, giving the folder "/home/a" and the name "x.txt";
        // a slash at 0 keeps "/" as the folder.
        const size_t slash = path.rfind('/');
        folder = slash == 0 ? "/" : path.substr(0, slash);
        names.push_back(path.substr(slash + 1));
    } else {
        // Several names share one folder in the answer: the first one's.
        const size_t slash = paths.front().rfind('/');
        folder = slash == 0 ? "/" : paths.front().substr(0, slash);
        for (const std::string& path : paths) {
            if (path.substr(0, std::max<size_t>(path.rfind('/'), 1)) != folder) {
                Warn(dialog, "The files chosen together must be in one folder.");
                return Outcome::Stay;
            }
            names.push_back(path.substr(path.rfind('/') + 1));
        }
    }
    // Written before CDN_FILEOK so that the hook can read the answer through the record. Its
    // refusal returns to the dialog before the filter index, the read-only flag and the current
    // directory are touched.
    if (!WriteAnswer(state, folder, names)) return Outcome::Failed;
    if (Notify(dialog, state, CDN_FILEOK)) return Outcome::Stay;
    if (state.types.size() > 0) {
        const LRESULT type = SendDlgItemMessageA(dialog, cmb1, CB_GETCURSEL, 0, 0);
        // Back from the combo's 0-based index to the record's 1-based one; no selection counts as
        // the first type.
        state.record->nFilterIndex = DWORD(std::max<LRESULT>(type, 0) + 1);
    }
    state.record->Flags &= ~OFN_READONLY;
    if (IsDlgButtonChecked(dialog, chx1) == BST_CHECKED) state.record->Flags |= OFN_READONLY;
    if ((state.record->Flags & OFN_NOCHANGEDIR) == 0 && chdir(folder.c_str()) != 0) {
        // The answer stands even where the current directory cannot follow it.
    }
    return Outcome::Done;
}

// The folder the dialog opens in, and the name the edit starts with.
void StartingPlace(const FileDialog& state, std::string& folder, std::string& name)
{
    LPOPENFILENAMEA record = state.record;
    // lpstrFile is tried first: an existing folder opens with an empty name, other paths are split
    // into folder and name. For "/tmp/a.txt" these are "/tmp" and "a.txt".
    const std::string given = record->lpstrFile[0] != '\0' ? HostPath(record->lpstrFile) : std::string();
    if (!given.empty() && IsFolder(given)) {
        folder = given;
    } else if (!given.empty()) {
        const size_t slash = given.rfind('/');
        name = slash == std::string::npos ? given : given.substr(slash + 1);
        if (slash != std::string::npos) folder = slash == 0 ? "/" : given.substr(0, slash);
        // The name survives even when its folder does not exist; only the folder falls through to
        // lpstrInitialDir and then the current directory.
        if (!IsFolder(folder)) folder.clear();
    }
    if (folder.empty() && record->lpstrInitialDir != nullptr && record->lpstrInitialDir[0] != '\0') {
        const std::string initial = HostPath(record->lpstrInitialDir);
        if (IsFolder(initial)) folder = initial;
    }
    if (folder.empty()) {
        std::error_code error;
        folder = fs::current_path(error).string();
        if (error) folder = "/";
    }
}

// Serves a caller's template that comes without a hook: default handling, apart from letting the
// dialog manager set the focus.
INT_PTR CALLBACK ChildProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG ? TRUE : FALSE; }

// Places the hook's child dialog below the controls and grows the dialog to hold it.
bool MakeChild(HWND dialog, FileDialog& state)
{
    LPOPENFILENAMEA record = state.record;
    const DWORD flags = record->Flags;
    const bool hook = (flags & OFN_ENABLEHOOK) != 0;
    const DLGPROC procedure = hook ? reinterpret_cast<DLGPROC>(record->lpfnHook) : ChildProc;
    const LPARAM param = reinterpret_cast<LPARAM>(record);
    // The template handle wins over a named template; in that case hInstance holds the template
    // itself and not a module.
    if ((flags & OFN_ENABLETEMPLATEHANDLE) != 0)
        state.child = CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(record->hInstance), dialog,
                                                 procedure, param);
    else if ((flags & OFN_ENABLETEMPLATE) != 0)
        state.child = CreateDialogParamA(record->hInstance, record->lpTemplateName, dialog, procedure, param);
    else if (hook)
        state.child = CreateDialogParamA(GetModuleHandleA("comdlg32.dll"), MAKEINTRESOURCEA(IDD_FILEHOOKCHILD), dialog,
                                         procedure, param);
    else
        return true;
    // A child that was asked for but not made fails the whole dialog; where none was asked for,
    // the function has already returned true.
    if (state.child == nullptr) return false;
    RECT client{};
    RECT child{};
    GetClientRect(dialog, &client);
    GetWindowRect(state.child, &child);
    const int width = child.right - child.left;
    const int height = child.bottom - child.top;
    SetWindowPos(state.child, nullptr, 0, client.bottom, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT frame{};
    GetWindowRect(dialog, &frame);
    // The height grows by the whole child, the width only by what is lacking: a child 450 wide in
    // a client area of 400 adds 50, one of 300 adds nothing.
    SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left + std::max(0, width - int(client.right)),
                 frame.bottom - frame.top + height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(state.child, SW_SHOW);
    return true;
}

void FillTypes(HWND dialog, FileDialog& state)
{
    HWND combo = GetDlgItem(dialog, cmb1);
    for (const FileType& type : state.types)
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type.description.c_str()));
    if (state.types.empty()) {
        EnableWindow(combo, FALSE);
        return;
    }
    const DWORD index = state.record->nFilterIndex;
    // The record counts from 1; 0 or a number past the end picks the first type. With three types,
    // 3 gives index 2 and 4 gives index 0.
    const int type = index >= 1 && index <= state.types.size() ? int(index) - 1 : 0;
    SendMessageA(combo, CB_SETCURSEL, WPARAM(type), 0);
    state.spec = state.types[size_t(type)].patterns;
    if (state.spec == "*.*" || state.spec == "*") state.spec.clear();
}

// The order matters: FillTypes sets the pattern before ShowFolder lists the files, and ready is
// set only after the child has been made. False means that the child could not be made.
bool Initialise(HWND dialog, FileDialog& state)
{
    LPOPENFILENAMEA record = state.record;
    const DWORD flags = record->Flags;
    SetWindowTextA(dialog, record->lpstrTitle != nullptr ? record->lpstrTitle : state.save ? "Save As" : "Open");
    SetDlgItemTextA(dialog, IDOK, state.save ? "&Save" : "&Open");
    if ((flags & OFN_ALLOWMULTISELECT) != 0) {
        HWND list = GetDlgItem(dialog, lst1);
        SetWindowLongPtrA(list, GWL_STYLE, GetWindowLongPtrA(list, GWL_STYLE) | LBS_EXTENDEDSEL);
    }
    if ((flags & OFN_HIDEREADONLY) != 0 || state.save) ShowWindow(GetDlgItem(dialog, chx1), SW_HIDE);
    CheckDlgButton(dialog, chx1, (flags & OFN_READONLY) != 0 ? BST_CHECKED : BST_UNCHECKED);
    // One place is kept for the NUL. The limit never goes down to 0, which an edit control takes
    // as its largest limit.
    SendDlgItemMessageA(dialog, edt1, EM_LIMITTEXT, record->nMaxFile > 1 ? record->nMaxFile - 1 : 1, 0);
    FillTypes(dialog, state);
    std::string folder;
    std::string name;
    StartingPlace(state, folder, name);
    SetDlgItemTextA(dialog, edt1, name.c_str());
    ShowFolder(dialog, state, folder);
    if (state.oldStyleHook) return true;
    if (!MakeChild(dialog, state)) return false;
    state.ready = true;
    Notify(dialog, state, CDN_INITDONE);
    // ShowFolder above ran before ready was set and so stayed silent; the first folder is
    // announced here, after CDN_INITDONE.
    Notify(dialog, state, CDN_FOLDERCHANGE);
    return true;
}

// The queries a hook sends the dialog: text copied when it fits; the length needed.
LRESULT CopyOut(const std::string& text, WPARAM size, LPARAM buffer)
{
    // Nothing is copied when the text and its NUL do not fit, yet the length is still answered:
    // "a.txt" needs 6, so a caller can ask first with no buffer.
    if (buffer != 0 && size > text.size()) std::memcpy(reinterpret_cast<char*>(buffer), text.c_str(), text.size() + 1);
    return LRESULT(text.size() + 1);
}

bool HandleQuery(HWND dialog, FileDialog& state, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case CDM_GETSPEC:
        result = CopyOut(ItemText(dialog, edt1), wParam, lParam);
        return true;
    case CDM_GETFILEPATH: {
        const std::string text = Trimmed(ItemText(dialog, edt1));
        result = CopyOut(text.empty() ? state.folder : Resolve(state, text), wParam, lParam);
        return true;
    }
    case CDM_GETFOLDERPATH:
        result = CopyOut(state.folder, wParam, lParam);
        return true;
    case CDM_GETFOLDERIDLIST:
        result = -1;
        return true;
    case CDM_SETCONTROLTEXT:
        result = SetDlgItemTextA(dialog, int(wParam), reinterpret_cast<LPCSTR>(lParam));
        return true;
    case CDM_HIDECONTROL:
        ShowWindow(GetDlgItem(dialog, int(wParam)), SW_HIDE);
        result = 0;
        return true;
    case CDM_SETDEFEXT:
        state.defExt = lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "";
        result = 0;
        return true;
    default:
        return false;
    }
}

void OpenSelectedFolder(HWND dialog, FileDialog& state)
{
    HWND list = GetDlgItem(dialog, lst2);
    const LRESULT index = SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (index < 0) return;
    const std::string name = ListText(list, int(index));
    ShowFolder(dialog, state, name == ".." ? fs::path(state.folder).parent_path().string() : JoinPath(state.folder, name));
}

INT_PTR Command(HWND dialog, FileDialog& state, WPARAM wParam)
{
    const int code = HIWORD(wParam);
    switch (LOWORD(wParam)) {
    case IDOK: {
        // Enter on a folder of the list, with no name typed, opens the folder.
        if (GetFocus() == GetDlgItem(dialog, lst2) && Trimmed(ItemText(dialog, edt1)).empty()) {
            OpenSelectedFolder(dialog, state);
            return TRUE;
        }
        const Outcome outcome = TakeAnswer(dialog, state);
        if (outcome != Outcome::Stay) EndDialog(dialog, outcome == Outcome::Done ? IDOK : IDABORT);
        return TRUE;
    }
    case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    case lst1:
        if (code == LBN_SELCHANGE) TakeSelection(dialog, state);
        if (code == LBN_DBLCLK) Command(dialog, state, MAKEWPARAM(IDOK, BN_CLICKED));
        return TRUE;
    case lst2:
        if (code == LBN_DBLCLK) OpenSelectedFolder(dialog, state);
        return TRUE;
    case cmb1:
        if (code == CBN_SELCHANGE) {
            ApplyType(dialog, state, int(SendDlgItemMessageA(dialog, cmb1, CB_GETCURSEL, 0, 0)));
            Notify(dialog, state, CDN_TYPECHANGE);
        }
        return TRUE;
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK FileProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        // Stored before anything else, since setting up the controls can send the dialog messages
        // that need the state.
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        auto& state = *reinterpret_cast<FileDialog*>(lParam);
        if (!Initialise(dialog, state)) {
            state.failure = CDERR_FINDRESFAILURE;
            EndDialog(dialog, IDABORT);
            return TRUE;
        }
        // The hook sees WM_INITDIALOG after the setup, with the record instead of the internal
        // state as its lParam.
        if (state.oldStyleHook)
            state.record->lpfnHook(dialog, message, wParam, reinterpret_cast<LPARAM>(state.record));
        // The name edit starts with the focus, its text selected.
        SetFocus(GetDlgItem(dialog, edt1));
        SendDlgItemMessageA(dialog, edt1, EM_SETSEL, 0, -1);
        return FALSE;
    }
    auto* state = reinterpret_cast<FileDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (state == nullptr) return FALSE;
    if (state->oldStyleHook && state->record->lpfnHook(dialog, message, wParam, lParam) != 0) return TRUE;
    LRESULT result = 0;
    if (HandleQuery(dialog, *state, message, wParam, lParam, result)) {
        // A dialog procedure's return value only says whether it handled the message; the sender
        // gets the number through DWLP_MSGRESULT.
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, result);
        return TRUE;
    }
    return message == WM_COMMAND ? Command(dialog, *state, wParam) : FALSE;
}

// Checks the record before anything is shown; 0 when it may be used.
DWORD Check(LPOPENFILENAMEA record)
{
    // Both sizes are accepted. The shorter one ends before pvReserved, so code here must not touch
    // that member or those after it without checking lStructSize.
    if (record == nullptr ||
        (record->lStructSize != sizeof(OPENFILENAMEA) && record->lStructSize != OPENFILENAME_SIZE_VERSION_400A))
        return CDERR_STRUCTSIZE;
    if (record->hwndOwner != nullptr && !IsWindow(record->hwndOwner)) return CDERR_DIALOGFAILURE;
    if (record->lpstrFile == nullptr || record->nMaxFile == 0) return CDERR_INITIALIZATION;
    // The name must end inside its own buffer, as StartingPlace reads it as a C string.
    if (std::memchr(record->lpstrFile, '\0', record->nMaxFile) == nullptr) return FNERR_INVALIDFILENAME;
    if ((record->Flags & OFN_ENABLEHOOK) != 0 && record->lpfnHook == nullptr) return CDERR_NOHOOK;
    if ((record->Flags & OFN_ENABLETEMPLATEHANDLE) != 0 && record->hInstance == nullptr) return CDERR_NOHINSTANCE;
    if ((record->Flags & OFN_ENABLETEMPLATE) != 0 && record->lpTemplateName == nullptr) return CDERR_NOTEMPLATE;
    return 0;
}

BOOL Run(LPOPENFILENAMEA record, bool save)
{
    // Clears the error of an earlier call. Cancel sets no failure, so it leaves 0 behind.
    SetExtendedError(0);
    if (const DWORD error = Check(record)) {
        SetExtendedError(error);
        return FALSE;
    }
    // Lives on this stack frame while the modal call below runs; FileProc holds only a pointer to
    // it.
    FileDialog state{record, save, {}, {}, {}, {}};
    if (!ParseFilter(record->lpstrFilter, state.types)) {
        SetExtendedError(CDERR_INITIALIZATION);
        return FALSE;
    }
    if (record->lpstrDefExt != nullptr) state.defExt = record->lpstrDefExt;
    // The hook flag without OFN_EXPLORER selects the old style; with both set, the hook gets a
    // child dialog instead.
    state.oldStyleHook = (record->Flags & (OFN_ENABLEHOOK | OFN_EXPLORER)) == OFN_ENABLEHOOK;
    const INT_PTR answer = DialogBoxParamA(GetModuleHandleA("comdlg32.dll"), MAKEINTRESOURCEA(IDD_OPENFILE),
                                           record->hwndOwner, FileProc, reinterpret_cast<LPARAM>(&state));
    // This is DialogBoxParamA's own failure to make the dialog, distinct from the IDABORT that
    // follows a failure already recorded in the state.
    if (answer == -1) state.failure = CDERR_FINDRESFAILURE;
    SetExtendedError(state.failure);
    return answer == IDOK ? TRUE : FALSE;
}

}  // namespace

}  // namespace marlevo::commdlg

BOOL GetOpenFileNameA(LPOPENFILENAMEA record) { return marlevo::commdlg::Run(record, false); }
BOOL GetSaveFileNameA(LPOPENFILENAMEA record) { return marlevo::commdlg::Run(record, true); }
