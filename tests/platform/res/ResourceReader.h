// Test-side readers of compiled resources: dialog templates (extended form),
// menu templates, accelerator tables, toolbar layouts and bitmap pixels, read
// back from what a resource module serves, so tests can state what a module
// holds in the terms its scripts use (captions, control ids, item texts).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/gdi/Gdi.h"
#include "platform/res/Resource.h"

namespace restest {

struct ResourceBytes {
    const uint8_t* data = nullptr;
    size_t size = 0;
};

inline ResourceBytes Find(HINSTANCE module, LPCSTR name, LPCSTR type)
{
    HRSRC resource = FindResourceA(module, name, type);
    if (resource == nullptr) return {};
    return {static_cast<const uint8_t*>(LockResource(LoadResource(module, resource))),
            SizeofResource(module, resource)};
}

inline std::string LoadText(HINSTANCE module, UINT id)
{
    char buffer[1024] = {};
    const int length = LoadStringA(module, id, buffer, sizeof buffer);
    return std::string(buffer, static_cast<size_t>(length));
}

// A cursor over resource bytes that never reads past the end: a read beyond
// it sets `overrun` and yields zeros.
class Cursor {
public:
    explicit Cursor(ResourceBytes bytes) : m_bytes(bytes) {}
    bool overrun = false;

    uint32_t Word() { return Read(2); }
    uint32_t Dword() { return Read(4); }
    int16_t Short() { return static_cast<int16_t>(Read(2)); }
    uint8_t Byte() { return static_cast<uint8_t>(Read(1)); }
    void AlignDword() { m_at = (m_at + 3) & ~size_t{3}; }
    bool AtEnd() const { return m_at >= m_bytes.size; }

    // A zero-terminated UTF-16 string, returned as UTF-8.
    std::string Text()
    {
        std::u16string text;
        for (uint32_t c = Word(); c != 0 && !overrun; c = Word()) text.push_back(static_cast<char16_t>(c));
        return Utf8(text);
    }

    // A name or ordinal: "" for none, "#<n>" for an ordinal, else the text.
    std::string NameOrOrdinal()
    {
        const uint32_t first = Word();
        if (first == 0) return {};
        if (first == 0xFFFF) return "#" + std::to_string(Word());
        m_at -= 2;
        return Text();
    }

private:
    uint32_t Read(size_t count)
    {
        if (m_at + count > m_bytes.size) {
            overrun = true;
            m_at = m_bytes.size;
            return 0;
        }
        uint32_t value = 0;
        for (size_t i = count; i-- > 0;) value = (value << 8) | m_bytes.data[m_at + i];
        m_at += count;
        return value;
    }

    static std::string Utf8(const std::u16string& text)
    {
        if (text.empty()) return {};
        const int wide = static_cast<int>(text.size());
        const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), wide, nullptr, 0, nullptr, nullptr);
        std::string out(static_cast<size_t>(length), '\0');
        WideCharToMultiByte(CP_UTF8, 0, text.data(), wide, out.data(), length, nullptr, nullptr);
        return out;
    }

    ResourceBytes m_bytes;
    size_t m_at = 0;
};

struct DialogItem {
    uint32_t style = 0;
    uint32_t exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    int32_t id = 0;
    std::string windowClass;  // "#128" .. "#133" for the predefined classes
    std::string title;
};

struct Dialog {
    bool valid = false;
    uint32_t style = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::string caption;
    int pointSize = 0;
    std::string face;
    std::vector<DialogItem> items;

    const DialogItem* Item(int32_t id) const
    {
        for (const DialogItem& item : items)
            if (item.id == id) return &item;
        return nullptr;
    }
    bool HasTitle(const std::string& title) const
    {
        for (const DialogItem& item : items)
            if (item.title == title) return true;
        return false;
    }
};

inline Dialog ReadDialog(ResourceBytes bytes)
{
    constexpr uint32_t kSetFont = 0x40;
    constexpr size_t kMaxItems = 1000;
    Dialog dialog;
    if (bytes.data == nullptr) return dialog;
    Cursor in(bytes);
    if (in.Word() != 1 || in.Word() != 0xFFFF) return dialog;
    in.Dword();  // help id
    in.Dword();  // extended style
    dialog.style = in.Dword();
    const uint32_t count = in.Word();
    dialog.x = in.Short();
    dialog.y = in.Short();
    dialog.cx = in.Short();
    dialog.cy = in.Short();
    in.NameOrOrdinal();  // menu
    in.NameOrOrdinal();  // class
    dialog.caption = in.Text();
    if ((dialog.style & kSetFont) != 0) {
        dialog.pointSize = static_cast<int>(in.Word());
        in.Word();  // weight
        in.Byte();  // italic
        in.Byte();  // character set
        dialog.face = in.Text();
    }
    for (uint32_t i = 0; i < count && i < kMaxItems && !in.overrun; ++i) {
        in.AlignDword();
        DialogItem item;
        in.Dword();  // help id
        item.exStyle = in.Dword();
        item.style = in.Dword();
        item.x = in.Short();
        item.y = in.Short();
        item.cx = in.Short();
        item.cy = in.Short();
        item.id = static_cast<int32_t>(in.Dword());
        item.windowClass = in.NameOrOrdinal();
        item.title = in.NameOrOrdinal();
        const uint32_t extra = in.Word();
        for (uint32_t b = 0; b < extra; ++b) in.Byte();
        dialog.items.push_back(item);
    }
    dialog.valid = !in.overrun && dialog.items.size() == count;
    return dialog;
}

struct MenuEntry {
    int depth = 0;          // 0 for the items of the menu bar
    bool popup = false;
    bool separator = false;
    uint32_t id = 0;
    std::string text;
};

inline void ReadMenuItems(Cursor& in, int depth, std::vector<MenuEntry>& entries)
{
    constexpr uint32_t kPopup = 0x10, kEnd = 0x80;
    constexpr int kMaxDepth = 8;
    constexpr size_t kMaxEntries = 1000;
    while (!in.overrun && !in.AtEnd() && entries.size() < kMaxEntries) {
        MenuEntry entry;
        entry.depth = depth;
        const uint32_t flags = in.Word();
        entry.popup = (flags & kPopup) != 0;
        if (!entry.popup) entry.id = in.Word();
        entry.text = in.Text();
        entry.separator = !entry.popup && entry.id == 0 && entry.text.empty();
        entries.push_back(entry);
        if (entry.popup && depth < kMaxDepth) ReadMenuItems(in, depth + 1, entries);
        if ((flags & kEnd) != 0) return;
    }
}

// The items of a menu template in order, each popup before its own items.
inline std::vector<MenuEntry> ReadMenu(ResourceBytes bytes)
{
    std::vector<MenuEntry> entries;
    if (bytes.data == nullptr) return entries;
    Cursor in(bytes);
    if (in.Word() != 0) return entries;
    in.Word();  // header size
    ReadMenuItems(in, 0, entries);
    return entries;
}

struct Accelerator {
    uint32_t flags = 0;
    uint32_t key = 0;
    uint32_t command = 0;
};

inline std::vector<Accelerator> ReadAccelerators(ResourceBytes bytes)
{
    std::vector<Accelerator> table;
    Cursor in(bytes);
    for (size_t i = 0; i + 8 <= bytes.size; i += 8) {
        Accelerator entry;
        entry.flags = in.Word() & 0x7F;  // without the last-entry mark
        entry.key = in.Word();
        entry.command = in.Word();
        in.Word();
        table.push_back(entry);
    }
    return table;
}

struct Toolbar {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> commands;  // 0 for a separator
};

inline Toolbar ReadToolbar(ResourceBytes bytes)
{
    Toolbar toolbar;
    Cursor in(bytes);
    if (in.Word() != 1) return toolbar;
    toolbar.width = static_cast<int>(in.Word());
    toolbar.height = static_cast<int>(in.Word());
    const uint32_t count = in.Word();
    for (uint32_t i = 0; i < count && !in.overrun; ++i) toolbar.commands.push_back(in.Word());
    return toolbar;
}

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;  // top row first, 0xAARRGGBB

    uint32_t Rgb(int x, int y) const { return argb[static_cast<size_t>(y * width + x)] & 0xFFFFFFu; }
};

// A bitmap's pixels read back as 32-bit values; empty for no bitmap.
inline Pixels BitmapPixels(HBITMAP bitmap)
{
    Pixels pixels;
    BITMAP object{};
    if (bitmap == nullptr || GetObjectA(bitmap, sizeof object, &object) == 0) return pixels;
    pixels.width = object.bmWidth;
    pixels.height = object.bmHeight;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = pixels.width;
    info.bmiHeader.biHeight = -pixels.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    pixels.argb.resize(static_cast<size_t>(pixels.width * pixels.height));
    GetDIBits(nullptr, bitmap, 0, static_cast<UINT>(pixels.height), pixels.argb.data(), &info, DIB_RGB_COLORS);
    return pixels;
}

// The widths of the images an icon group directory lists, in order; empty
// for data that is no icon group.
inline std::vector<uint32_t> IconGroupWidths(ResourceBytes bytes)
{
    constexpr uint32_t kIcon = 1, kEntrySize = 14;
    std::vector<uint32_t> widths;
    Cursor in(bytes);
    in.Word();
    if (in.Word() != kIcon) return widths;
    const uint32_t count = in.Word();
    for (uint32_t i = 0; i < count && !in.overrun; ++i) {
        widths.push_back(in.Byte());
        for (uint32_t skip = 1; skip < kEntrySize; ++skip) in.Byte();
    }
    return in.overrun ? std::vector<uint32_t>() : widths;
}

// The size a PNG's header states; (0, 0) for data that is no PNG.
inline std::pair<uint32_t, uint32_t> PngSize(ResourceBytes bytes)
{
    if (bytes.data == nullptr || bytes.size < 24 || bytes.data[1] != 'P' || bytes.data[2] != 'N') return {0, 0};
    const auto big = [&](size_t at) {
        return (uint32_t{bytes.data[at]} << 24) | (uint32_t{bytes.data[at + 1]} << 16) |
               (uint32_t{bytes.data[at + 2]} << 8) | bytes.data[at + 3];
    };
    return {big(16), big(20)};
}

}  // namespace restest
