/*
 * Turns records, the parsed form of an id list, into COM items that give names, attributes, a
 * parent and a picture. The two creation functions check their input, build the records and let
 * the item's own QueryInterface choose the face handed out. Host paths are rebuilt from the
 * records on each call, so an item follows HOME and the file system as they are then. A picture
 * comes from decoding the file or else from the type icon, and both ways end in a 32-bit DIB
 * section that the caller owns. The image factory is a second object that keeps its item alive and
 * forwards to it.
 */
#include "platform/shell/ShellItem.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/base/Path.h"
#include "platform/com/RefCounted.h"
#include "platform/display/Png.h"
#include "platform/gdi/Gdi.h"
#include "platform/res/IconImage.h"
#include "platform/res/ResourceBitmaps.h"
#include "platform/shell/FileInfo.h"
#include "platform/shell/ItemIdList.h"
#include "platform/shell/ShellFolder.h"
#include "platform/shell/ShellIcons.h"
#include "platform/shell/ShellItems.h"
#include "platform/shell/StrRet.h"

const IID IID_IShellItem = {0x43826D1E, 0xE718, 0x42EE, {0xBC, 0x55, 0xA1, 0xE2, 0x61, 0xC3, 0x7B, 0xFE}};
const IID IID_IShellItemImageFactory = {0xBCC18B79, 0xBA16, 0x442F, {0x80, 0xC4, 0x8A, 0x59, 0xC3, 0x0C, 0x46, 0x3B}};
const GUID BHID_SFObject = {0x3981E224, 0xF559, 0x11D3, {0x8E, 0x3A, 0x00, 0xC0, 0x4F, 0x68, 0x37, 0xD5}};

using namespace marlevo::shell;

namespace {

constexpr size_t kMaxImageFileBytes = 64u << 20;  // larger files are not read for a thumbnail
// Bounds both the box a caller may ask for and the PNGs accepted. A 32-bit section at this limit
// takes 4096 * 4096 * 4 bytes, which is 64 MiB.
constexpr int kMaxImageSide = 4096;

// A top-down 32-bit DIB section with its bits.
HBITMAP MakeSection(int width, int height, uint32_t** bits)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height puts the top row first in memory, the order in which the callers copy
    // their rows.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* raw = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &raw, nullptr, 0);
    *bits = static_cast<uint32_t*>(raw);
    // The bits belong to the bitmap and go away with it, so callers test the handle before they
    // write and never free the pointer.
    return bitmap;
}

// One block copy is enough because 32-bit rows are already DWORD aligned and carry no padding. The
// result is null when the section cannot be made.
HBITMAP SectionFromPixels(int width, int height, const uint32_t* pixels)
{
    uint32_t* bits = nullptr;
    HBITMAP bitmap = MakeSection(width, height, &bits);
    if (bitmap != nullptr) std::memcpy(bits, pixels, static_cast<size_t>(width) * height * sizeof(uint32_t));
    return bitmap;
}

bool ReadFileBytes(const std::string& path, std::vector<BYTE>& bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // An empty file fails like one over the limit, so true means there is at least one byte to
    // look at.
    return !bytes.empty() && bytes.size() <= kMaxImageFileBytes;
}

// The largest image of an icon file, through the icon loaders' decoder.
HBITMAP DecodeIconFile(const std::string& path)
{
    std::vector<BYTE> bytes;
    // The header is 6 bytes, with the type in bytes 2 and 3. Type 1 is an icon; a cursor file has
    // type 2 and is refused here.
    if (!ReadFileBytes(path, bytes) || bytes.size() < 6 || bytes[2] != 1 || bytes[3] != 0) return nullptr;
    const size_t count = bytes[4] | (bytes[5] << 8);
    marlevo::res::IconImage best;
    // The loop ends at the declared count or at the last 16-byte directory entry that fits. In a
    // 40-byte file two entries end at byte 38 and a third would end at 54, so two are read even if
    // the header claims ten.
    for (size_t i = 0; i < count && 6 + (i + 1) * 16 <= bytes.size(); ++i) {
        const BYTE* entry = bytes.data() + 6 + i * 16;
        uint32_t size, offset;
        std::memcpy(&size, entry + 8, 4);
        std::memcpy(&offset, entry + 12, 4);
        // The size is compared with the room left after the offset, because the sum of two 32-bit
        // values could wrap round and pass. A bad entry is skipped and the remaining ones still
        // get their chance.
        if (offset >= bytes.size() || size > bytes.size() - offset) continue;
        marlevo::res::IconImage image;
        // The comparison is strict, so among images of equal width the first one in the file that
        // decodes is kept.
        if (marlevo::res::DecodeIconImage(bytes.data() + offset, size, &image) && image.width > best.width)
            best = std::move(image);
    }
    if (best.width == 0) return nullptr;
    for (size_t i = 0; i < best.pixels.size(); ++i) {
        // Without an alpha channel the mask decides: masked pixels become fully transparent zeros
        // and the others opaque, so 0x00336699 turns into 0xFF336699. Images with alpha keep their
        // pixels as decoded.
        if (!best.hasAlpha) best.pixels[i] = best.mask[i] ? 0 : (best.pixels[i] | 0xFF000000u);
    }
    return SectionFromPixels(best.width, best.height, best.pixels.data());
}

HBITMAP DecodePngFile(const std::string& path)
{
    const auto surface = marlevo::display::ReadPng(path);
    if (!surface || surface->width() > kMaxImageSide || surface->height() > kMaxImageSide) return nullptr;
    uint32_t* bits = nullptr;
    HBITMAP bitmap = MakeSection(surface->width(), surface->height(), &bits);
    if (bitmap == nullptr) return nullptr;
    // The surface gives its pixels out row by row, while the rows of the section follow each other
    // without gaps.
    for (int y = 0; y < surface->height(); ++y)
        std::memcpy(bits + static_cast<size_t>(y) * surface->width(), surface->row32(y), surface->width() * 4u);
    return bitmap;
}

// Chooses the decoder by the extension in either case, not by the content. Null means no picture,
// and GetImage then goes on to the type icon or fails if a thumbnail was demanded.
HBITMAP DecodeImageFile(const std::string& path)
{
    const size_t dot = path.find_last_of('.');
    // A slash after the last dot means the dot belongs to a folder: "/a.b/photo" has no extension.
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return nullptr;
    const std::string extension = path.substr(dot + 1);
    if (strcasecmp(extension.c_str(), "png") == 0) return DecodePngFile(path);
    if (strcasecmp(extension.c_str(), "ico") == 0) return DecodeIconFile(path);
    // Zero width and height ask for the bitmap at its own size; the scaling is left to FitInto.
    if (strcasecmp(extension.c_str(), "bmp") == 0)
        return static_cast<HBITMAP>(
            LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    return nullptr;
}

// The picture scaled into the box with its aspect kept (never below one pixel).
HBITMAP FitInto(HBITMAP source, SIZE box)
{
    BITMAP facts{};
    if (GetObjectA(source, sizeof facts, &facts) == 0 || facts.bmWidth <= 0 || facts.bmHeight <= 0) return nullptr;
    // The smaller ratio makes both sides fit. A 400 x 200 picture in a 100 x 100 box has ratios
    // 0.25 and 0.5, so it becomes 100 x 50. Pictures smaller than the box are enlarged by the same
    // rule.
    const double scale = std::min(double(box.cx) / facts.bmWidth, double(box.cy) / facts.bmHeight);
    // Adding 0.5 rounds to the nearest pixel. The floor of one matters for thin pictures: 1000 x 1
    // scaled by 0.1 would otherwise get a height of 0.
    const int width = std::max(1, int(facts.bmWidth * scale + 0.5));
    const int height = std::max(1, int(facts.bmHeight * scale + 0.5));
    uint32_t* bits = nullptr;
    HBITMAP target = MakeSection(width, height, &bits);
    if (target == nullptr) return nullptr;
    HDC from = CreateCompatibleDC(nullptr);
    HDC to = CreateCompatibleDC(nullptr);
    HGDIOBJ oldFrom = SelectObject(from, source);
    HGDIOBJ oldTo = SelectObject(to, target);
    SetStretchBltMode(to, HALFTONE);
    StretchBlt(to, 0, 0, width, height, from, 0, 0, facts.bmWidth, facts.bmHeight, SRCCOPY);
    // Both bitmaps must leave their contexts first: the caller deletes the source next and
    // receives the target for its own use, and a bitmap still selected into a context can do
    // neither properly.
    SelectObject(from, oldFrom);
    SelectObject(to, oldTo);
    DeleteDC(from);
    DeleteDC(to);
    return target;
}

class ShellItem final : public RefCounted<IShellItem> {
public:
    explicit ShellItem(ItemRecords records) : m_records(std::move(records)) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;

    STDMETHODIMP BindToHandler(LPBC, REFGUID handler, REFIID iid, void** object) override
    {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        if (handler != BHID_SFObject) return E_NOINTERFACE;
        IShellFolder* desktop = nullptr;
        SHGetDesktopFolder(&desktop);
        // No records means the desktop itself, which is asked for the interface directly as there
        // is no list to bind to.
        if (m_records.empty()) {
            const HRESULT result = desktop->QueryInterface(iid, object);
            desktop->Release();
            return result;
        }
        LPITEMIDLIST list = MakeList(m_records);
        const HRESULT result = desktop->BindToObject(list, nullptr, iid, object);
        ILFree(list);
        desktop->Release();
        return result;
    }
    // The parent has the same records without the last one, so the parent of Home or of a desktop
    // entry is the item with no records, the desktop. The caller gets the new object's first
    // reference.
    STDMETHODIMP GetParent(IShellItem** parent) override
    {
        if (parent == nullptr) return E_POINTER;
        *parent = nullptr;
        if (m_records.empty()) return E_FAIL;  // the desktop is the top
        *parent = new ShellItem(ItemRecords(m_records.begin(), m_records.end() - 1));
        return S_OK;
    }
    // Builds the name in UTF-8 and converts it at the end. The caller owns the returned string and
    // frees it with CoTaskMemFree, as Compare does.
    STDMETHODIMP GetDisplayName(SIGDN kind, LPWSTR* name) override
    {
        if (name == nullptr) return E_POINTER;
        *name = nullptr;
        std::string text;
        switch (kind) {
        case SIGDN_NORMALDISPLAY:
        case SIGDN_PARENTRELATIVE:
        case SIGDN_PARENTRELATIVEEDITING:
        case SIGDN_PARENTRELATIVEFORADDRESSBAR:
            text = m_records.empty() ? "Desktop" : RecordDisplayName(m_records.back());
            break;
        case SIGDN_PARENTRELATIVEPARSING:
            // Home, the root and the desktop have no stored name, so they give their full path:
            // "notes.txt" for an entry of that name, but "/" for the root.
            text = !m_records.empty() && !m_records.back().name.empty() ? m_records.back().name : RecordsPath(m_records);
            break;
        case SIGDN_DESKTOPABSOLUTEPARSING:
        case SIGDN_DESKTOPABSOLUTEEDITING:
        case SIGDN_FILESYSPATH:
            text = RecordsPath(m_records);
            break;
        case SIGDN_URL:
            text = "file://" + RecordsPath(m_records);
            break;
        default:
            return E_INVALIDARG;
        }
        STRRET record{};
        if (FAILED(SetStrRet(record, text))) return E_OUTOFMEMORY;
        *name = record.pOleStr;
        return S_OK;
    }
    STDMETHODIMP GetAttributes(SFGAOF mask, SFGAOF* attributes) override
    {
        if (attributes == nullptr) return E_POINTER;
        // The desktop has no record to pass to RecordAttributes, so its bits are fixed here.
        const SFGAOF all = m_records.empty()
                               ? SFGAOF(SFGAO_FOLDER | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER | SFGAO_FILESYSTEM)
                               : RecordAttributes(m_records.back(), RecordsPath(m_records));
        *attributes = all & mask;
        // S_OK means that all asked bits are set. Asking for folder and link on a folder that is
        // no link returns the folder bit alone with S_FALSE.
        return *attributes == mask ? S_OK : S_FALSE;
    }
    // Orders items by their absolute parsing names, unit by unit and with case counting; the hint
    // has no effect. The other item is reached through its interface alone, so it need not be a
    // ShellItem.
    STDMETHODIMP Compare(IShellItem* other, SICHINTF, int* order) override
    {
        if (other == nullptr || order == nullptr) return E_INVALIDARG;
        LPWSTR mine = nullptr;
        LPWSTR theirs = nullptr;
        GetDisplayName(SIGDN_DESKTOPABSOLUTEPARSING, &mine);
        other->GetDisplayName(SIGDN_DESKTOPABSOLUTEPARSING, &theirs);
        const std::u16string a = mine != nullptr ? mine : u"";
        const std::u16string b = theirs != nullptr ? theirs : u"";
        CoTaskMemFree(mine);
        CoTaskMemFree(theirs);
        *order = a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
        return *order == 0 ? S_OK : S_FALSE;
    }

    // Reached through ImageFactory. If both the icon-only and thumbnail-only flags are set,
    // icon-only wins, because the whole thumbnail step is skipped.
    HRESULT GetImage(SIZE size, SIIGBF flags, HBITMAP* bitmap)
    {
        if (bitmap == nullptr) return E_POINTER;
        *bitmap = nullptr;
        if (size.cx <= 0 || size.cy <= 0 || size.cx > kMaxImageSide || size.cy > kMaxImageSide) return E_INVALIDARG;
        const std::string path = RecordsPath(m_records);
        if ((flags & SIIGBF_ICONONLY) == 0) {
            HBITMAP full = m_records.empty() || m_records.back().kind != ItemKind::File ? nullptr : DecodeImageFile(path);
            // Once the file has been decoded, a failure to scale it is reported as an error and
            // does not fall back to the icon.
            if (full != nullptr) {
                *bitmap = FitInto(full, size);
                DeleteObject(full);
                return *bitmap != nullptr ? S_OK : E_FAIL;
            }
            if ((flags & SIIGBF_THUMBNAILONLY) != 0) return E_FAIL;
        }
        // The type icon, square, at the smaller side.
        SHFILEINFOA info{};
        // With SHGFI_PIDL the path argument carries a list pointer, hence the cast.
        LPITEMIDLIST list = MakeList(m_records);
        SHGetFileInfoA(reinterpret_cast<LPCSTR>(list), 0, &info, sizeof info, SHGFI_PIDL | SHGFI_SYSICONINDEX);
        ILFree(list);
        const int side = std::min(size.cx, size.cy);
        // The system image index doubles as the ShellIcon value, since the system lists hold these
        // icons at fixed indices. Drawing afresh gives the exact side asked for: a 120 x 80 box
        // gets an 80 x 80 icon.
        const marlevo::res::IconImage icon = DrawShellIcon(static_cast<ShellIcon>(info.iIcon), side);
        *bitmap = SectionFromPixels(side, side, icon.pixels.data());
        return *bitmap != nullptr ? S_OK : E_OUTOFMEMORY;
    }

private:
    ItemRecords m_records;
};

// The image factory face of an item (a separate object sharing its item).
class ImageFactory final : public RefCounted<IShellItemImageFactory> {
public:
    explicit ImageFactory(ShellItem* item) : m_item(item) { m_item->AddRef(); }
    ~ImageFactory() override { m_item->Release(); }

    // Anything but the factory interface, IUnknown included, is answered by the item, so both
    // objects show the same COM identity.
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (object == nullptr) return E_POINTER;
        if (iid == IID_IShellItemImageFactory) return Give(static_cast<IShellItemImageFactory*>(this), object);
        return m_item->QueryInterface(iid, object);
    }
    STDMETHODIMP GetImage(SIZE size, SIIGBF flags, HBITMAP* bitmap) override
    {
        return m_item->GetImage(size, flags, bitmap);
    }

private:
    ShellItem* m_item;
};

// Defined outside the class because it creates an ImageFactory, which in turn needs the complete
// ShellItem.
STDMETHODIMP ShellItem::QueryInterface(REFIID iid, void** object)
{
    if (object == nullptr) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IShellItem) return Give(static_cast<IShellItem*>(this), object);
    if (iid == IID_IShellItemImageFactory) {
        *object = static_cast<IShellItemImageFactory*>(new ImageFactory(this));
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

// The reference from creation is dropped after the query. On success the returned interface keeps
// the item alive; on failure this release destroys it.
HRESULT CreateItem(ItemRecords records, REFIID iid, void** item)
{
    auto* created = new ShellItem(std::move(records));
    const HRESULT result = created->QueryInterface(iid, item);
    created->Release();
    return result;
}

}  // namespace

HRESULT SHCreateItemFromIDList(LPCITEMIDLIST list, REFIID iid, void** item)
{
    if (item == nullptr) return E_POINTER;
    *item = nullptr;
    ItemRecords records;
    if (!ReadList(list, records)) return E_INVALIDARG;
    return CreateItem(std::move(records), iid, item);
}

HRESULT SHCreateItemFromParsingName(LPCWSTR path, LPBC, REFIID iid, void** item)
{
    if (item == nullptr) return E_POINTER;
    *item = nullptr;
    if (path == nullptr) return E_INVALIDARG;
    ItemRecords records;
    const std::string text = Utf16ToUtf8(std::u16string_view(path));
    // An empty name gets the same error as a path that does not exist.
    if (text.empty() || !PathRecords(HostPath(text.c_str()), records)) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    return CreateItem(std::move(records), iid, item);
}
