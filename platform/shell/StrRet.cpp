/*
 * Writes names into STRRET records and reads them out again. SetStrRet produces the allocated
 * UTF-16 kind, while the StrRetTo functions accept all three kinds through Take, which brings them
 * to UTF-8 before the result is copied or widened. Reading an allocated record uses it up.
 */
#include "platform/shell/StrRet.h"

#include <cstring>

#include "platform/base/CodePage.h"

namespace {

// The record's text in UTF-8; false for an unknown kind or an offset out of the item.
bool Take(STRRET* record, LPCITEMIDLIST item, std::string& text)
{
    switch (record->uType) {
    case STRRET_WSTR:
        if (record->pOleStr == nullptr) return false;
        text = Utf16ToUtf8(std::u16string_view(record->pOleStr));
        // The text is already copied, so the block can go. Clearing the pointer prevents a second
        // free; reading the same record again fails instead.
        CoTaskMemFree(record->pOleStr);
        record->pOleStr = nullptr;
        return true;
    case STRRET_CSTR:
        text.assign(record->cStr, strnlen(record->cStr, sizeof record->cStr));
        return true;
    case STRRET_OFFSET:
        // Keeps the read inside the item: with cb 12 and offset 4, at most 8 bytes are taken, even
        // without a terminator.
        if (item == nullptr || record->uOffset >= item->mkid.cb) return false;
        text.assign(reinterpret_cast<const char*>(item) + record->uOffset,
                    strnlen(reinterpret_cast<const char*>(item) + record->uOffset, item->mkid.cb - record->uOffset));
        return true;
    default:
        return false;
    }
}

}  // namespace

HRESULT SetStrRet(STRRET& record, const std::string& text)
{
    const std::u16string wide = Utf8ToUtf16(text);
    auto* copy = static_cast<LPWSTR>(CoTaskMemAlloc((wide.size() + 1) * sizeof(WCHAR)));
    // The record is written after this check, so a failed allocation leaves it unchanged.
    if (copy == nullptr) return E_OUTOFMEMORY;
    std::memcpy(copy, wide.c_str(), (wide.size() + 1) * sizeof(WCHAR));
    record.uType = STRRET_WSTR;
    record.pOleStr = copy;
    return S_OK;
}

HRESULT StrRetToBufA(STRRET* record, LPCITEMIDLIST item, LPSTR buffer, UINT size)
{
    if (record == nullptr || buffer == nullptr || size == 0) return E_INVALIDARG;
    buffer[0] = '\0';
    std::string text;
    // Take frees an allocated name before the size is compared, so after E_NOT_SUFFICIENT_BUFFER a
    // retry needs a fresh record.
    if (!Take(record, item, text)) return E_FAIL;
    if (text.size() >= size) return E_NOT_SUFFICIENT_BUFFER;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return S_OK;
}

HRESULT StrRetToBufW(STRRET* record, LPCITEMIDLIST item, LPWSTR buffer, UINT size)
{
    if (record == nullptr || buffer == nullptr || size == 0) return E_INVALIDARG;
    buffer[0] = u'\0';
    std::string text;
    if (!Take(record, item, text)) return E_FAIL;
    const std::u16string wide = Utf8ToUtf16(text);
    // size counts UTF-16 units including the terminator, so a name of 8 units needs 9.
    if (wide.size() >= size) return E_NOT_SUFFICIENT_BUFFER;
    std::memcpy(buffer, wide.c_str(), (wide.size() + 1) * sizeof(WCHAR));
    return S_OK;
}

HRESULT StrRetToStrA(STRRET* record, LPCITEMIDLIST item, LPSTR* text)
{
    if (record == nullptr || text == nullptr) return E_INVALIDARG;
    *text = nullptr;
    std::string value;
    if (!Take(record, item, value)) return E_FAIL;
    *text = static_cast<LPSTR>(CoTaskMemAlloc(value.size() + 1));
    // The allocated name in the record is already gone at this point; running out of memory loses
    // the text.
    if (*text == nullptr) return E_OUTOFMEMORY;
    std::memcpy(*text, value.c_str(), value.size() + 1);
    return S_OK;
}
