// Reading dialog templates: the standard form (DLGTEMPLATE) and the extended
// one (signature 0xFFFF, version 1). Every read is checked against the
// template's size; a template that ends early or contradicts itself is
// refused as a whole with an error code, so nothing is made from half of it.
#pragma once

#include <string>
#include <vector>

#include "platform/base/Types.h"

#ifndef ERROR_INVALID_DATA
#define ERROR_INVALID_DATA 13u
#endif

namespace marlevo::dialog {

// A name in a template: absent, an ordinal (0xFFFF, id) or text (UTF-8 here).
struct TemplateName {
    bool present = false;
    bool isOrdinal = false;
    WORD ordinal = 0;
    std::string text;
};

struct DialogItemTemplate {
    DWORD helpId = 0;
    DWORD exStyle = 0;
    DWORD style = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    DWORD id = 0;
    TemplateName windowClass;  // ordinals 0x80-0x85 name the standard controls
    TemplateName title;        // an ordinal names a resource (an icon's, say)
    std::vector<BYTE> creationData;  // with its leading size WORD, as controls receive it
    // Where the item lies in the template's bytes: its DWORD-aligned start
    // and the bytes up to the end of its creation data.
    size_t offset = 0;
    size_t length = 0;
};

struct DialogTemplateData {
    bool extended = false;
    DWORD helpId = 0;
    DWORD exStyle = 0;
    DWORD style = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    TemplateName menu;
    TemplateName windowClass;
    std::string caption;
    // With DS_SETFONT (or DS_SHELLFONT).
    WORD pointSize = 0;
    WORD weight = 0;
    BYTE italic = 0;
    BYTE charset = 0;
    std::string face;
    std::vector<DialogItemTemplate> items;
};

// The most bytes a template given only by its address is read through.
constexpr size_t kMaxUnsizedTemplateBytes = size_t(1) << 20;
// More items than this is taken as a damaged count.
constexpr size_t kMaxTemplateItems = 4096;

// ERROR_SUCCESS, or ERROR_INVALID_DATA (ends early, bad signature or version,
// an unterminated string, a bad class ordinal) or ERROR_INVALID_PARAMETER
// (no data). `out` (and `used`, the bytes the template takes) are filled
// only on success.
DWORD ReadDialogTemplate(const void* data, size_t size, DialogTemplateData* out, size_t* used = nullptr);

// The template's bytes without the items whose flags in `dropped` are set
// (one flag per item of `read`, which ReadDialogTemplate made from the same
// bytes); the item count follows.
std::vector<BYTE> TemplateWithoutItems(const void* data, const DialogTemplateData& read,
                                       const std::vector<bool>& dropped);

// The class name of a standard control ordinal ("Button" for 0x80 ...), or null.
LPCSTR StandardControlClassName(WORD ordinal);

}  // namespace marlevo::dialog
