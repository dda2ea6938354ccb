/*
 * Turns compiled menu and accelerator templates into live handles. MenuFromTemplate reads the
 * version and header, then passes one TemplateReader to StandardItems or ExtendedItems, which add
 * items in order and recurse through BuildPopup for submenus. All levels share the reader's
 * position and item count, so a submenu must be read to its last item before its parent goes on. A
 * failure at any depth travels back up as false or null, and each menu is destroyed by the
 * function that created it or along with its parent.
 */
#include "platform/res/ResourceMenus.h"

#include <vector>

#include "platform/base/Kernel.h"
#include "platform/res/Resource.h"
#include "platform/res/ResourceBitmaps.h"
#include "platform/res/ResourceInternal.h"
#include "platform/user/Accelerator.h"
#include "platform/user/Menu.h"

using marlevo::res::ByteReader;

namespace {

constexpr WORD kLastItem = 0x0080;        // MF_END in both template forms
constexpr WORD kExtendedPopup = 0x0001;  // an extended item followed by its submenu
constexpr WORD kAcceleratorLast = 0x0080;
constexpr int kMaxDepth = 32;
constexpr size_t kMaxItems = 0xFFFF;
// LoadMenuIndirect has no size: reads are bounded by this much at most.
constexpr size_t kIndirectBound = size_t{1} << 20;

struct TemplateReader {
    ByteReader in;
    size_t items = 0;
};

bool StandardItems(TemplateReader& reader, HMENU menu, int depth);
bool ExtendedItems(TemplateReader& reader, HMENU menu, int depth);

// A submenu built by `fill`; destroyed again when the template fails inside it.
template <class Fill>
HMENU BuildPopup(TemplateReader& reader, int depth, Fill fill)
{
    // The menu bar is depth 0, so popups can nest 32 levels below it; the limit bounds the
    // recursion a corrupt template can cause.
    if (depth >= kMaxDepth) return nullptr;
    HMENU popup = CreatePopupMenu();
    if (!fill(reader, popup, depth + 1)) {
        // No parent holds this popup yet, so destroying the root menu would not reach it.
        DestroyMenu(popup);
        return nullptr;
    }
    return popup;
}

bool StandardItems(TemplateReader& reader, HMENU menu, int depth)
{
    for (;;) {
        // Counts items over the whole template, not per menu, which also bounds wide trees of
        // small submenus.
        if (++reader.items > kMaxItems) return false;
        const WORD flags = reader.in.Word();
        const bool popup = (flags & MF_POPUP) != 0;
        // A popup entry has no id field; reading one would swallow the first character of its
        // text.
        const WORD id = popup ? 0 : reader.in.Word();
        const std::string text = reader.in.Text();
        if (!reader.in.ok()) return false;
        // The end mark has the same bit as MF_HILITE, so passing it on would highlight the last
        // item.
        UINT itemFlags = flags & ~UINT{kLastItem};
        if (popup) {
            HMENU submenu = BuildPopup(reader, depth, StandardItems);
            if (submenu == nullptr) return false;
            AppendMenuA(menu, itemFlags, reinterpret_cast<UINT_PTR>(submenu), text.c_str());
        } else if ((itemFlags & MF_SEPARATOR) != 0 || (itemFlags == 0 && id == 0 && text.empty())) {
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        } else {
            // An owner-drawn item's data is the application's to set later.
            AppendMenuA(menu, itemFlags, id, (itemFlags & (MF_OWNERDRAW | MF_BITMAP)) != 0 ? nullptr : text.c_str());
        }
        if ((flags & kLastItem) != 0) return true;
    }
}

bool ExtendedItems(TemplateReader& reader, HMENU menu, int depth)
{
    for (;;) {
        if (++reader.items > kMaxItems) return false;
        reader.in.AlignDword();
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fType = reader.in.Dword();
        info.fState = reader.in.Dword();
        info.wID = reader.in.Dword();
        const WORD resourceInfo = reader.in.Word();
        std::string text = reader.in.Text();
        if (!reader.in.ok()) return false;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID;
        if ((info.fType & (MFT_SEPARATOR | MFT_BITMAP | MFT_OWNERDRAW)) == 0) {
            info.fMask |= MIIM_STRING;
            // Points into text, which therefore has to outlive the InsertMenuItemA call below.
            info.dwTypeData = text.data();
        }
        if ((resourceInfo & kExtendedPopup) != 0) {
            reader.in.AlignDword();
            reader.in.Dword();  // the submenu's help id: context help is not offered
            if (!reader.in.ok()) return false;
            info.hSubMenu = BuildPopup(reader, depth, ExtendedItems);
            if (info.hSubMenu == nullptr) return false;
            info.fMask |= MIIM_SUBMENU;
        }
        // With TRUE the second argument is a position; the current item count puts the new item at
        // the end.
        InsertMenuItemA(menu, static_cast<UINT>(GetMenuItemCount(menu)), TRUE, &info);
        if ((resourceInfo & kLastItem) != 0) return true;
    }
}

HMENU MenuFromTemplate(const BYTE* data, size_t size)
{
    TemplateReader reader{ByteReader(data, size)};
    const WORD version = reader.in.Word();
    const WORD headerSize = reader.in.Word();
    if (!reader.in.ok() || version > 1) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    // A header size beyond the data is not checked here: the failed skip sticks, and the first
    // item's ok() test reports it.
    reader.in.Skip(headerSize);  // the extended header's help id lies in it
    HMENU menu = CreateMenu();
    const bool built = version == 0 ? StandardItems(reader, menu, 0) : ExtendedItems(reader, menu, 0);
    if (!built) {
        DestroyMenu(menu);
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return menu;
}

}  // namespace

HMENU LoadMenuIndirectA(const void* menuTemplate)
{
    if (menuTemplate == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return MenuFromTemplate(static_cast<const BYTE*>(menuTemplate), kIndirectBound);
}

HMENU LoadMenuA(HINSTANCE instance, LPCSTR name)
{
    marlevo::res::ResourceBytes bytes;
    if (!marlevo::res::FindResourceBytes(instance, name, RT_MENU, &bytes)) return nullptr;
    return MenuFromTemplate(bytes.data, bytes.size);
}

HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR name)
{
    marlevo::res::ResourceBytes bytes;
    if (!marlevo::res::FindResourceBytes(instance, name, RT_ACCELERATOR, &bytes)) return nullptr;
    ByteReader in(bytes.data, bytes.size);
    std::vector<ACCEL> entries;
    for (;;) {
        const WORD flags = in.Word();
        const WORD key = in.Word();
        const WORD command = in.Word();
        in.Word();  // padding
        // The two padding bytes count as well, so a last entry cut to six bytes is refused like a
        // table without an end mark.
        if (!in.ok()) {
            SetLastError(ERROR_INVALID_DATA);
            return nullptr;
        }
        // Flags of 0x0081 are stored as 0x01 and end the loop, so the table has at least one entry
        // when it is created.
        entries.push_back(ACCEL{static_cast<BYTE>(flags & ~kAcceleratorLast), key, command});
        if ((flags & kAcceleratorLast) != 0) break;
    }
    return CreateAcceleratorTableA(entries.data(), static_cast<int>(entries.size()));
}
