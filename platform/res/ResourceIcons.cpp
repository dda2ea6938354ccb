/*
 * Loads icons and cursors from group resources, .ico and .cur files or the system's drawn images
 * and makes handles of them. A directory is parsed into candidates, Best picks one, FromImageBytes
 * decodes it, and Finish scales the picture and hot spot together before the handle is made.
 * ResolveSize keeps the size to choose by apart from the size to produce. LoadIconOrCursorImage
 * fronts this with the cache of shared images, whose lock is held while a missing one is loaded.
 * The directory and raw-bits calls at the end reuse the same steps on memory the caller supplies.
 */
#include "platform/res/ResourceIcons.h"

#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "platform/base/Kernel.h"
#include "platform/base/Path.h"
#include "platform/base/SystemProfileCursors.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/IconInternal.h"
#include "platform/res/IconImage.h"
#include "platform/res/ResourceBitmaps.h"
#include "platform/res/ResourceInternal.h"
#include "platform/user/SystemMetrics.h"

using marlevo::res::ByteReader;
using marlevo::res::IconImage;

namespace {

constexpr DWORD kResourceVersion = 0x00030000;
// A directory that claims more images than this is refused as a whole, not cut short.
constexpr WORD kMaxImages = 256;
constexpr size_t kGroupHeader = 6;
// The two entry layouts differ at the end: a group names its image by a 2-byte id, a file by a
// 4-byte offset, hence 14 and 16 bytes.
constexpr size_t kGroupEntry = 14;
constexpr size_t kFileEntry = 16;
constexpr size_t kHotspotSize = 4;  // a cursor image starts with its hot spot
constexpr WORD kFirstSystemId = 32512;

// One image a directory offers.
struct Candidate {
    int width = 0;
    int height = 0;
    int bits = 0;
    WORD id = 0;            // groups: the image resource
    DWORD offset = 0;       // files: where the image starts
    DWORD size = 0;
    POINT hotspot{0, 0};    // cursor files
};

int SystemSize(bool icon, bool horizontal)
{
    return GetSystemMetrics(icon ? (horizontal ? SM_CXICON : SM_CYICON) : (horizontal ? SM_CXCURSOR : SM_CYCURSOR));
}

// The directory keeps each side in one byte, where 256 does not fit and is stored as 0.
int Side(BYTE stored) { return stored == 0 ? 256 : stored; }

// The directory of a group resource (RT_GROUP_ICON / RT_GROUP_CURSOR).
bool GroupCandidates(const BYTE* data, size_t size, bool icon, std::vector<Candidate>& out)
{
    ByteReader in(data, size);
    in.Word();
    const WORD type = in.Word();
    const WORD count = in.Word();
    // Type 1 is an icon directory and 2 a cursor one, so asking for the wrong kind fails. Refusing
    // a count of 0 also gives Best the non-empty list it needs.
    if (!in.ok() || type != (icon ? 1 : 2) || count == 0 || count > kMaxImages) return false;
    for (WORD i = 0; i < count; ++i) {
        Candidate c;
        if (icon) {
            c.width = Side(in.Byte());
            c.height = Side(in.Byte());
            in.Word();  // colour count, reserved
            in.Word();  // planes
            c.bits = in.Word();
        } else {
            c.width = in.Word();
            // A cursor's stored height covers two stacked masks, so 64 means a cursor 32 pixels
            // high.
            c.height = in.Word() / 2;  // both masks
            in.Word();
            c.bits = in.Word();
        }
        c.size = in.Dword();
        c.id = in.Word();
        if (!in.ok()) return false;
        out.push_back(c);
    }
    return true;
}

// The directory of an .ico or .cur file; bit depths come from the images.
bool FileCandidates(const std::vector<BYTE>& file, bool icon, std::vector<Candidate>& out)
{
    ByteReader in(file.data(), file.size());
    in.Word();
    const WORD type = in.Word();
    const WORD count = in.Word();
    if (!in.ok() || type != (icon ? 1 : 2) || count == 0 || count > kMaxImages) return false;
    for (WORD i = 0; i < count; ++i) {
        // Entry i starts at 6 + 16 * i, so the third one (i = 2) is at byte 38.
        const size_t at = kGroupHeader + kFileEntry * i;
        if (at + kFileEntry > file.size()) return false;
        ByteReader entry(file.data() + at, kFileEntry);
        Candidate c;
        c.width = Side(entry.Byte());
        c.height = Side(entry.Byte());
        entry.Word();  // colour count, reserved
        c.hotspot.x = entry.Word();
        c.hotspot.y = entry.Word();
        c.size = entry.Dword();
        c.offset = entry.Dword();
        // The offset is checked first, so the subtraction cannot wrap. After this the slice lies
        // wholly inside the file, which StoredBitCount here and FromImageBytes later depend on.
        if (c.offset > file.size() || c.size > file.size() - c.offset) return false;
        c.bits = marlevo::res::StoredBitCount(file.data() + c.offset, c.size);
        out.push_back(c);
    }
    return true;
}

// Exact size first; then the smallest image larger than asked (scaled down),
// then the largest smaller one; among equal sizes the deepest colour, or a
// one-bit image for LR_MONOCHROME.
size_t Best(const std::vector<Candidate>& candidates, int cx, int cy, UINT flags)
{
    // Tuples compare from left to right and the smallest wins. Asked for 32 x 32 with 16, 48 and
    // 64 on offer, the ranks start (2, -256), (1, 2304) and (1, 4096), so 48 is taken. With only
    // 16 and 24 on offer, -576 is below -256 and 24 is taken.
    const auto rank = [&](const Candidate& c) {
        const int fit = c.width == cx && c.height == cy ? 0 : (c.width >= cx && c.height >= cy ? 1 : 2);
        const int64_t area = int64_t(c.width) * c.height;
        // Depth is negated so that a deeper image ranks lower, and so better: -32 comes before -8.
        const int depth = (flags & LR_MONOCHROME) != 0 ? (c.bits == 1 ? 0 : 1) : -c.bits;
        return std::make_tuple(fit, fit == 2 ? -area : area, depth);
    };
    // Starts from the first candidate, so the list must not be empty. The strict comparison below
    // keeps the earlier of two equals.
    size_t best = 0;
    for (size_t i = 1; i < candidates.size(); ++i) {
        if (rank(candidates[i]) < rank(candidates[best])) best = i;
    }
    return best;
}

// The size to choose for and the size to produce (0: the image's own).
struct SizeRequest {
    int chooseX, chooseY;
    int makeX, makeY;
};

// Resolves each axis on its own. With 0 and no LR_DEFAULTSIZE, the system size only guides the
// choice and the image keeps its own size; with the flag, the result is also scaled to the system
// size.
SizeRequest ResolveSize(bool icon, int cx, int cy, UINT flags)
{
    const bool byDefault = (flags & LR_DEFAULTSIZE) != 0;
    SizeRequest request{cx, cy, cx, cy};
    if (cx == 0) {
        request.chooseX = SystemSize(icon, true);
        request.makeX = byDefault ? request.chooseX : 0;
    }
    if (cy == 0) {
        request.chooseY = SystemSize(icon, false);
        request.makeY = byDefault ? request.chooseY : 0;
    }
    return request;
}

HICON Finish(const IconImage& image, bool icon, POINT hotspot, const SizeRequest& request)
{
    const int width = request.makeX != 0 ? request.makeX : image.width;
    const int height = request.makeY != 0 ? request.makeY : image.height;
    // Checked after a 0 has been replaced by the image's own size; negative sizes from callers
    // that do not check them are caught here too.
    if (width <= 0 || height <= 0 || width > 1024 || height > 1024) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const IconImage scaled = marlevo::res::ScaleIconImage(image, width, height);
    // The hot spot moves in proportion to the picture: x = 8 in a 32-pixel image made 48 wide
    // becomes 8 * 48 / 32 = 12.
    const POINT spot{LONG(MulDiv(hotspot.x, width, image.width)), LONG(MulDiv(hotspot.y, height, image.height))};
    return marlevo::res::MakeIconHandle(scaled, icon, spot);
}

// One image resource or file slice; a cursor's hot spot is read from it
// unless the caller knows it (files keep it in the directory).
HICON FromImageBytes(const BYTE* data, size_t size, bool icon, bool hotspotInData, POINT hotspot,
                     const SizeRequest& request)
{
    if (!icon && hotspotInData) {
        ByteReader in(data, size);
        hotspot.x = in.Word();
        hotspot.y = in.Word();
        // Must be checked before the hot spot is cut off, since size - 4 would wrap for shorter
        // data.
        if (!in.ok()) {
            SetLastError(ERROR_INVALID_DATA);
            return nullptr;
        }
        data += kHotspotSize;
        size -= kHotspotSize;
    }
    IconImage image;
    if (!marlevo::res::DecodeIconImage(data, size, &image)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return Finish(image, icon, hotspot, request);
}

// Takes two look-ups: the group gives the directory, and the chosen entry's id then names the
// image resource in the same module.
HICON FromResource(HINSTANCE instance, LPCSTR name, bool icon, const SizeRequest& request)
{
    marlevo::res::ResourceBytes group;
    if (!marlevo::res::FindResourceBytes(instance, name, icon ? RT_GROUP_ICON : RT_GROUP_CURSOR, &group)) return nullptr;
    std::vector<Candidate> candidates;
    if (!GroupCandidates(group.data, group.size, icon, candidates)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    const Candidate& chosen = candidates[Best(candidates, request.chooseX, request.chooseY, 0)];
    marlevo::res::ResourceBytes image;
    if (!marlevo::res::FindResourceBytes(instance, MAKEINTRESOURCE(chosen.id), icon ? RT_ICON : RT_CURSOR, &image))
        return nullptr;
    // The zero point is only a starting value; for a cursor it is overwritten by the hot spot at
    // the head of the image data.
    return FromImageBytes(image.data, image.size, icon, true, POINT{0, 0}, request);
}

HICON FromFile(LPCSTR path, bool icon, const SizeRequest& request, UINT flags)
{
    if (path == nullptr || IS_INTRESOURCE(path)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::ifstream in(HostPath(path), std::ios::binary);
    if (!in) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    const std::vector<BYTE> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<Candidate> candidates;
    if (!FileCandidates(file, icon, candidates)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    const Candidate& chosen = candidates[Best(candidates, request.chooseX, request.chooseY, flags)];
    // The directory already supplied the hot spot, so the image data is decoded from its first
    // byte. The slice points into the file vector, which must live until this call returns.
    return FromImageBytes(file.data() + chosen.offset, chosen.size, icon, false, chosen.hotspot, request);
}

HICON FromSystem(WORD id, bool icon, const SizeRequest& request)
{
    IconImage image;
    POINT hotspot{0, 0};
    // System images are drawn square, by the width alone; Finish then scales them if the height
    // asked for differs, so 32 x 48 is drawn at 32 x 32 and stretched.
    const int size = request.makeX != 0 ? request.makeX : request.chooseX;
    if (!marlevo::res::DrawSystemImage(id, icon, size, &image, &hotspot)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return Finish(image, icon, hotspot, request);
}

bool IsSystemImage(HINSTANCE instance, LPCSTR name, UINT flags)
{
    // IS_INTRESOURCE must precede LOWORD, as the low word of a string's address could exceed the
    // limit by chance. Smaller ids with a null instance are looked up as ordinary resources.
    return instance == nullptr && (flags & LR_LOADFROMFILE) == 0 && IS_INTRESOURCE(name) &&
           LOWORD(reinterpret_cast<ULONG_PTR>(name)) >= kFirstSystemId;
}

// Shared images: one per module, kind and name, whatever size is asked
// later, alive for the program's life. The system's own images are kept per
// default size too: a display profile can change the DPI while a program
// runs, and a shared icon loaded after the change must come at the new size,
// not at whatever size an earlier caller happened to load it.
struct SharedImages {
    std::mutex lock;
    std::map<std::tuple<HINSTANCE, UINT, std::string>, HICON> images;
};

SharedImages& Shared()
{
    // Never deleted, so the lock and the handles remain usable by code that runs while the program
    // exits.
    static auto* shared = new SharedImages;
    return *shared;
}

// Letters are folded as in the resource look-up, so "app" and "APP" share one image. The "file:"
// prefix keeps a path from colliding with a resource of the same name.
std::string NameKey(LPCSTR name, UINT flags)
{
    if (IS_INTRESOURCE(name)) return "#" + std::to_string(LOWORD(reinterpret_cast<ULONG_PTR>(name)));
    std::string key = (flags & LR_LOADFROMFILE) != 0 ? "file:" : "";
    for (LPCSTR p = name; *p != '\0'; ++p) key.push_back(*p >= 'a' && *p <= 'z' ? char(*p - 'a' + 'A') : *p);
    return key;
}

HICON LoadFresh(HINSTANCE instance, LPCSTR name, bool icon, int cx, int cy, UINT flags)
{
    const SizeRequest request = ResolveSize(icon, cx, cy, flags);
    // The file flag decides first, because name is then a path and not a resource name.
    if ((flags & LR_LOADFROMFILE) != 0) return FromFile(name, icon, request, flags);
    if (IsSystemImage(instance, name, flags)) {
        // The system images are drawn at the size asked for, the default one otherwise.
        SizeRequest system = request;
        if (system.makeX == 0) system.makeX = system.chooseX;
        if (system.makeY == 0) system.makeY = system.chooseY;
        return FromSystem(LOWORD(reinterpret_cast<ULONG_PTR>(name)), icon, system);
    }
    if (name == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return FromResource(instance, name, icon, request);
}

}  // namespace

namespace marlevo::res {

HANDLE LoadIconOrCursorImage(HINSTANCE instance, LPCSTR name, bool icon, int cx, int cy, UINT flags)
{
    if (name == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Tested ahead of the cache, so a withheld cursor is refused even if it was loaded and stored
    // earlier.
    if (!icon && IsSystemImage(instance, name, flags) && IsSystemCursorWithheld(LOWORD(reinterpret_cast<ULONG_PTR>(name)))) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    // Without LR_SHARED a new handle is made on each call and the cache is neither read nor
    // filled.
    if ((flags & LR_SHARED) == 0) return LoadFresh(instance, name, icon, cx, cy, flags);
    SharedImages& shared = Shared();
    std::string nameKey = NameKey(name, flags);
    if (IsSystemImage(instance, name, flags)) {
        const SizeRequest request = ResolveSize(icon, cx, cy, flags);
        // The default arrow id 32512 at 32 x 32 gets the key "#32512@32x32", so a changed system
        // size leads to a new entry.
        nameKey += "@" + std::to_string(request.chooseX) + "x" + std::to_string(request.chooseY);
    }
    const auto key = std::make_tuple(instance, UINT(icon ? IMAGE_ICON : IMAGE_CURSOR), nameKey);
    // Held across the load, so two threads asking for the same image cannot both create it.
    // LoadFresh must therefore not come back here for a shared image: the mutex is not recursive.
    std::lock_guard<std::mutex> guard(shared.lock);
    const auto found = shared.images.find(key);
    if (found != shared.images.end()) return found->second;
    HICON handle = LoadFresh(instance, name, icon, cx, cy, flags);
    // Failures are not remembered, so a later call tries again.
    if (handle != nullptr) {
        marlevo::gdi::MarkIconShared(handle);
        shared.images.emplace(key, handle);
    }
    return handle;
}

}  // namespace marlevo::res

HICON LoadIconA(HINSTANCE instance, LPCSTR name)
{
    // The handle comes from the shared cache and repeated calls can return the same one, so
    // callers must not destroy it.
    return static_cast<HICON>(marlevo::res::LoadIconOrCursorImage(instance, name, true, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name)
{
    return static_cast<HCURSOR>(
        marlevo::res::LoadIconOrCursorImage(instance, name, false, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}

int LookupIconIdFromDirectoryEx(PBYTE directory, BOOL icon, int cx, int cy, UINT flags)
{
    if (directory == nullptr) return 0;
    // The directory carries no size: trust it for the entries it names.
    const size_t count = size_t(directory[4] | (directory[5] << 8));
    std::vector<Candidate> candidates;
    // The length is worked out from the entry count: 3 entries give 6 + 14 * 3 = 48 bytes. A wrong
    // kind or an excessive count is still refused, and 0 means that no image was chosen.
    if (!GroupCandidates(directory, kGroupHeader + kGroupEntry * count, icon != FALSE, candidates)) return 0;
    // Only the size to choose by matters here, since nothing is drawn; a 0 becomes the system
    // size.
    const SizeRequest request = ResolveSize(icon != FALSE, cx, cy, flags);
    return candidates[Best(candidates, request.chooseX, request.chooseY, flags)].id;
}

int LookupIconIdFromDirectory(PBYTE directory, BOOL icon)
{
    return LookupIconIdFromDirectoryEx(directory, icon, 0, 0, LR_DEFAULTCOLOR);
}

HICON CreateIconFromResourceEx(PBYTE bits, DWORD size, BOOL icon, DWORD version, int cx, int cy, UINT flags)
{
    if (bits == nullptr || version != kResourceVersion) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A cursor's bits must begin with its hot spot, as they do in a resource. Sizes are not
    // checked here; Finish refuses those out of range.
    return FromImageBytes(bits, size, icon != FALSE, true, POINT{0, 0}, ResolveSize(icon != FALSE, cx, cy, flags));
}

HICON CreateIconFromResource(PBYTE bits, DWORD size, BOOL icon, DWORD version)
{
    // Sizes of 0 with LR_DEFAULTSIZE scale the result to the system's icon or cursor size.
    return CreateIconFromResourceEx(bits, size, icon, version, 0, 0, LR_DEFAULTSIZE);
}
