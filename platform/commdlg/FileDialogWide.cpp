// The UTF-16 file dialogs: the record is carried over to a UTF-8 working
// copy, the dialog runs on it, and the answer is carried back.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/commdlg/FileDialog.h"
#include "platform/res/Resource.h"

namespace marlevo::commdlg {

namespace {

// No list the dialogs are given is longer than this (characters).
constexpr size_t kListLimit = 32768;

// Stops at the limit without reading past it, so a result equal to the limit means that no NUL was
// found. RunWide relies on this to reject a file buffer that has no end.
size_t WideLength(LPCWSTR text, size_t limit)
{
    size_t length = 0;
    while (length < limit && text[length] != u'\0') ++length;
    return length;
}

std::string Narrow(LPCWSTR text) { return text != nullptr ? Utf16ToUtf8(std::u16string_view(text, WideLength(text, kListLimit))) : std::string(); }

// A list of NUL-ended texts ending with an empty one; false when no end comes in time.
bool NarrowList(LPCWSTR list, std::string& narrow)
{
    narrow.clear();
    if (list == nullptr) return true;
    size_t at = 0;
    for (;;) {
        const size_t length = WideLength(list + at, kListLimit - at);
        // The NUL itself has to lie inside the limit, not just the text before it. For
        // "A\0*.a\0\0" the texts start at 0, 2 and 6; the empty one at 6 is appended as a lone
        // NUL, so the narrow list keeps its double ending.
        if (at + length >= kListLimit) return false;
        narrow += Utf16ToUtf8(std::u16string_view(list + at, length));
        narrow += '\0';
        if (length == 0) return true;
        at += length + 1;
    }
}

size_t WideUnits(const char* text, size_t bytes) { return Utf8ToUtf16(std::string_view(text, bytes)).size(); }

// Carries the answer back; false (with the size needed in the first two characters) when it does not fit.
bool WidenAnswer(const OPENFILENAMEA& narrow, LPOPENFILENAMEW record)
{
    const char* file = narrow.lpstrFile;
    // The byte count takes in the terminators, because they are converted and copied with the
    // text. With multiple selection, "d\0a\0b\0\0" steps through 2, 4 and 6, finds the empty text
    // at 6 and ends at 7.
    size_t bytes = std::strlen(file) + 1;
    if ((narrow.Flags & OFN_ALLOWMULTISELECT) != 0) {
        while (file[bytes] != '\0') bytes += std::strlen(file + bytes) + 1;
        ++bytes;
    }
    const std::u16string answer = Utf8ToUtf16(std::string_view(file, bytes));
    // The narrow buffer has about three bytes for each unit, so an answer can fit there and still
    // be too long here. With nMaxFile 10 the narrow dialog has 32 bytes and accepts a 20-character
    // ASCII path, which this test then refuses.
    if (answer.size() > record->nMaxFile) {
        if (record->nMaxFile >= 2) record->lpstrFile[0] = char16_t(std::min<size_t>(answer.size(), 0xFFFF));
        SetExtendedError(FNERR_BUFFERTOOSMALL);
        return false;
    }
    std::memcpy(record->lpstrFile, answer.data(), answer.size() * sizeof(char16_t));
    // Offsets count units in the caller's text, so the prefix is converted and measured again.
    // With a two-byte letter in front, as in "é/a", the narrow offset 3 becomes 2.
    record->nFileOffset = WORD(WideUnits(file, narrow.nFileOffset));
    record->nFileExtension = narrow.nFileExtension == 0 ? 0 : WORD(WideUnits(file, narrow.nFileExtension));
    if (record->lpstrFileTitle != nullptr && record->nMaxFileTitle > 0 && narrow.lpstrFileTitle != nullptr) {
        const std::u16string title = Utf8ToUtf16(narrow.lpstrFileTitle);
        const bool fits = title.size() < record->nMaxFileTitle;
        // A title that does not fit with its NUL is not cut short: one unit is copied and then
        // overwritten, which leaves an empty string.
        std::memcpy(record->lpstrFileTitle, title.c_str(), fits ? (title.size() + 1) * sizeof(char16_t) : sizeof(char16_t));
        if (!fits) record->lpstrFileTitle[0] = u'\0';
    }
    record->Flags = narrow.Flags;
    record->nFilterIndex = narrow.nFilterIndex;
    return true;
}

BOOL RunWide(LPOPENFILENAMEW record, bool save)
{
    // Clears the code left by an earlier dialog on this thread, since callers read it after a
    // FALSE return.
    SetExtendedError(0);
    if (record == nullptr ||
        (record->lStructSize != sizeof(OPENFILENAMEW) && record->lStructSize != OPENFILENAME_SIZE_VERSION_400W)) {
        SetExtendedError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    if (record->lpstrFile == nullptr || record->nMaxFile == 0) {
        SetExtendedError(CDERR_INITIALIZATION);
        return FALSE;
    }
    // The initial name has to end within nMaxFile. This also guarantees that its UTF-8 form fits
    // the working buffer that is sized from nMaxFile below.
    if (WideLength(record->lpstrFile, record->nMaxFile) == record->nMaxFile) {
        SetExtendedError(FNERR_INVALIDFILENAME);
        return FALSE;
    }
    std::string filter;
    if (!NarrowList(record->lpstrFilter, filter)) {
        SetExtendedError(CDERR_INITIALIZATION);
        return FALSE;
    }
    const std::string initialDir = Narrow(record->lpstrInitialDir);
    const std::string title = Narrow(record->lpstrTitle);
    const std::string defExt = Narrow(record->lpstrDefExt);
    // A template may be an integer resource id stored in the pointer. Such a value is not text and
    // must not be read, so it is passed on unchanged.
    const bool namedTemplate = record->lpTemplateName != nullptr && !IS_INTRESOURCE(record->lpTemplateName);
    const std::string templateName = namedTemplate ? Narrow(record->lpTemplateName) : std::string();
    // UTF-8 takes at most three bytes for each UTF-16 unit.
    std::vector<char> file(size_t(record->nMaxFile) * 3 + 2, '\0');
    const std::string given = Narrow(record->lpstrFile);
    std::memcpy(file.data(), given.c_str(), given.size());
    std::vector<char> fileTitle(size_t(record->nMaxFileTitle) * 3 + 1, '\0');

    // The pointers set here refer to the local strings and vectors above, which have to outlive
    // the dialog call. Fields that are not assigned stay zero.
    OPENFILENAMEA narrow{};
    narrow.lStructSize = sizeof narrow;
    narrow.hwndOwner = record->hwndOwner;
    narrow.hInstance = record->hInstance;
    narrow.lpstrFilter = record->lpstrFilter != nullptr ? filter.c_str() : nullptr;
    narrow.nFilterIndex = record->nFilterIndex;
    narrow.lpstrFile = file.data();
    narrow.nMaxFile = DWORD(file.size());
    narrow.lpstrFileTitle = record->lpstrFileTitle != nullptr ? fileTitle.data() : nullptr;
    narrow.nMaxFileTitle = DWORD(fileTitle.size());
    narrow.lpstrInitialDir = record->lpstrInitialDir != nullptr ? initialDir.c_str() : nullptr;
    narrow.lpstrTitle = record->lpstrTitle != nullptr ? title.c_str() : nullptr;
    narrow.Flags = record->Flags;
    narrow.lpstrDefExt = record->lpstrDefExt != nullptr ? defExt.c_str() : nullptr;
    narrow.lCustData = record->lCustData;
    narrow.lpfnHook = record->lpfnHook;
    narrow.lpTemplateName =
        namedTemplate ? templateName.c_str() : reinterpret_cast<LPCSTR>(const_cast<LPWSTR>(record->lpTemplateName));
    const BOOL chosen = save ? GetSaveFileNameA(&narrow) : GetOpenFileNameA(&narrow);
    if (!chosen) {
        // On this failure the narrow dialog leaves the size it needs in the first two bytes of its
        // buffer, and the caller gets that number in its first character.
        if (CommDlgExtendedError() == FNERR_BUFFERTOOSMALL && record->nMaxFile >= 2)
            record->lpstrFile[0] = char16_t(*reinterpret_cast<const WORD*>(file.data()));
        return FALSE;
    }
    return WidenAnswer(narrow, record) ? TRUE : FALSE;
}

}  // namespace

}  // namespace marlevo::commdlg

BOOL GetOpenFileNameW(LPOPENFILENAMEW record) { return marlevo::commdlg::RunWide(record, false); }
BOOL GetSaveFileNameW(LPOPENFILENAMEW record) { return marlevo::commdlg::RunWide(record, true); }
