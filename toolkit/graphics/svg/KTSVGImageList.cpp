/*
 * Fills a list of owned images from one SVG document or from module resources, and exports them
 * side by side as one bitmap. Nested "svg" elements become separate images sorted by position;
 * when a document yields none, its root is read as a single image. A resource is tried as one
 * document first and then as a list of names. File and resource loads empty the list before they
 * start, while LoadFromBuffer adds to it. Entries made from names can be null, so code that walks
 * the list has to test them.
 */
#include "toolkit/graphics/svg/KTSVGImageList.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/mfc/CFile.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/graphics/xml/KTXmlDocument.h"
#include "toolkit/graphics/xml/KTXmlNodeList.h"

int CKTSVGImageList::s_loadRequests = 0;
UINT CKTSVGImageList::s_lastId = 0;

namespace {

constexpr char kSvgListResourceType[] = "SVGLIST";
constexpr char kSvgSingleResourceType[] = "SVG";

bool SvgIsListSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A name as a resource id: "0x" hexadecimal, or decimal digits only; 0 otherwise.
UINT SvgResourceNumber(const CString& name)
{
    // "0x1F" gives 31, "120" gives 120 and "icon7" gives 0. AddImageFromResource takes 0 to mean
    // that the text is a resource name.
    if (name.GetLength() > 2 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X')) {
        char* end = nullptr;
        const unsigned long value = std::strtoul(static_cast<LPCSTR>(name) + 2, &end, 16);
        // The whole text must be used up, so "0x1G" counts as a name and not as 1.
        return (end != nullptr && *end == '\0') ? static_cast<UINT>(value) : 0;
    }
    for (int i = 0; i < name.GetLength(); ++i)
        if (std::isdigit(static_cast<unsigned char>(name[i])) == 0) return 0;
    return name.IsEmpty() ? 0 : static_cast<UINT>(std::strtoul(name, nullptr, 10));
}

}  // namespace

CKTSVGImageList::CKTSVGImageList(UINT id, HINSTANCE module)
{
    // A constructor returns no result, so a failed load shows only in the list's contents.
    if (id != 0) LoadFromResourceId(id, module);
}

CKTSVGImageList::~CKTSVGImageList()
{
    RemoveAll();
}

void CKTSVGImageList::RemoveAll()
{
    for (INT_PTR i = 0; i < m_images.GetSize(); ++i) delete m_images[i];
    m_images.RemoveAll();
}

// Keeps reading order, by y and then by x: (0,0), (20,0), (0,20). The image goes before the first
// entry that lies strictly later, so images at the same position stay in the order they arrived.
// The list takes ownership.
void CKTSVGImageList::InsertSorted(CKTSVGImage* image)
{
    const CKTPoint& place = image->GetDocument().m_position;
    for (INT_PTR i = 0; i < m_images.GetSize(); ++i) {
        if (m_images[i] == nullptr) continue;
        const CKTPoint& other = m_images[i]->GetDocument().m_position;
        if (other.y > place.y || (other.y == place.y && other.x > place.x)) {
            m_images.InsertAt(i, image);
            return;
        }
    }
    m_images.Add(image);
}

BOOL CKTSVGImageList::LoadFromBuffer(const char* text, UINT length)
{
    // Clears the error of an earlier load, so that GetParseError speaks of this one.
    m_parseError = CKTXmlParseError();
    CKTXmlDocument document;
    if (text == nullptr || !CKTSVGImage::PrepareParser(document)) return FALSE;
    if (!document.LoadFromMemory(text, length)) {
        document.GetParseError(m_parseError);
        return FALSE;
    }
    CKTXmlElement root;
    CKTXmlNodeList children;
    if (!document.GetDocumentElement(root) || !root.GetChildNodes(children)) return FALSE;
    const INT_PTR before = m_images.GetSize();
    const long count = children.GetLength();
    // Only direct children of the root are looked at. Positions must stay untouched until the loop
    // is over, because InsertSorted compares them; they are zeroed afterwards.
    for (long i = 0; i < count; ++i) {
        CKTXmlNode child;
        if (!children.GetItem(i, child) || child.GetNodeType() != NODE_ELEMENT || child.GetName() != "svg") continue;
        auto image = std::make_unique<CKTSVGImage>();
        // Ownership passes to the list only after a successful read; otherwise the unique_ptr
        // frees the image.
        if (image->ReadDocument(child)) InsertSorted(image.release());
    }
    // Placed by position, then drawn where each stands alone.
    for (INT_PTR i = 0; i < m_images.GetSize(); ++i)
        if (m_images[i] != nullptr) m_images[i]->GetDocument().m_position = CKTPoint();
    // The count from before the loop shows whether this document added images, since the list may
    // already have held some.
    if (m_images.GetSize() > before) return TRUE;
    auto whole = std::make_unique<CKTSVGImage>();
    if (whole->ReadDocument(root)) m_images.Add(whole.release());
    return m_images.GetSize() > 0 ? TRUE : FALSE;
}

BOOL CKTSVGImageList::LoadFromFile(const CString& path)
{
    RemoveAll();
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary)) return FALSE;
    const ULONGLONG length = file.GetLength();
    // The limit keeps the length within the UINT casts below.
    if (length >= 0x7FFFFFFFull) return FALSE;
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    if (file.Read(buffer.data(), static_cast<UINT>(length)) != length) return FALSE;
    return LoadFromBuffer(buffer.data(), static_cast<UINT>(length));
}

BOOL CKTSVGImageList::LoadFromResource(LPCSTR name, HINSTANCE module)
{
    RemoveAll();
    // A null module is settled here, because CKTSVGImage would take null as the application's
    // resource module instead of the toolkit's.
    if (module == nullptr) module = KTGetResourceModule();
    HRSRC resource = FindResource(module, name, kSvgSingleResourceType);
    HGLOBAL data = resource != nullptr ? LoadResource(module, resource) : nullptr;
    const void* bytes = data != nullptr ? LockResource(data) : nullptr;
    if (bytes != nullptr && LoadFromBuffer(static_cast<const char*>(bytes), SizeofResource(module, resource)))
        return TRUE;
    // Reached both when there is no "SVG" resource of this name and when there is one that yields
    // no image.
    return LoadNames(name, module);
}

BOOL CKTSVGImageList::LoadNames(LPCSTR name, HINSTANCE module)
{
    HRSRC resource = FindResource(module, name, kSvgListResourceType);
    HGLOBAL data = resource != nullptr ? LoadResource(module, resource) : nullptr;
    const char* bytes = data != nullptr ? static_cast<const char*>(LockResource(data)) : nullptr;
    if (bytes == nullptr) return FALSE;
    const DWORD size = SizeofResource(module, resource);
    CString current;
    // The loop runs one step past the end so that a last name without white space after it is
    // added too. For the three bytes "a b", names are added at i = 1 and i = 3. The test i < size
    // comes first, so the byte past the end is not read.
    for (DWORD i = 0; i <= size; ++i) {
        if (i < size && !SvgIsListSpace(bytes[i])) {
            current += bytes[i];
            continue;
        }
        // Runs of white space leave the name empty and add no entry.
        if (!current.IsEmpty()) AddImageFromResource(current, module);
        current.Empty();
    }
    // Null entries count as well, so TRUE means that at least one name was found, not that an
    // image was loaded.
    return m_images.GetSize() > 0 ? TRUE : FALSE;
}

BOOL CKTSVGImageList::LoadFromResourceId(UINT id, HINSTANCE module)
{
    ++s_loadRequests;
    // The id is kept as it was passed, before it is cut to 16 bits. Loads by name do not come
    // through here and are not counted.
    s_lastId = id;
    return LoadFromResource(MAKEINTRESOURCE(id & 0xFFFFu), module);
}

void CKTSVGImageList::AddImageFromResource(const CString& name, HINSTANCE module)
{
    auto image = std::make_unique<CKTSVGImage>();
    const UINT number = SvgResourceNumber(name);
    const BOOL loaded = number != 0 ? image->LoadFromResourceId(number, module)
                                    : image->LoadFromResource(name, module);
    // The null entry keeps indexes in step with the names: the third name is entry 2 even when the
    // second failed to load.
    m_images.Add(loaded ? image.release() : nullptr);
}

HBITMAP CKTSVGImageList::ExportToBitmap(double scale, COLORREF background, double verticalScale)
{
    // The negated comparison turns away a NaN scale too.
    if (m_images.GetSize() == 0 || !(scale > 0)) return nullptr;
    const double scaleY = verticalScale > 0 ? verticalScale : scale;
    std::vector<int> widths;
    int total = 0;
    int height = 0;
    // The first loop only measures, so that the strip can be created at its final size: the sum of
    // the widths by the greatest height.
    for (INT_PTR i = 0; i < m_images.GetSize(); ++i) {
        if (m_images[i] == nullptr) return nullptr;
        const CKTSVG& document = m_images[i]->GetDocument();
        // Adding 0.5 before the cast rounds to the nearest pixel: 15 at a scale of 1.5 is 22.5 and
        // gives 23.
        const double width = document.m_width * scale + 0.5;
        const double tall = document.m_height * scaleY + 0.5;
        if (!(width < CKTSVGImage::kMaxExportSide) || !(tall < CKTSVGImage::kMaxExportSide)) return nullptr;
        widths.push_back(static_cast<int>(width));
        total += widths.back();
        height = std::max(height, static_cast<int>(tall));
    }
    if (total <= 0 || height <= 0 || total > CKTSVGImage::kMaxExportSide) return nullptr;
    LPVOID bits = nullptr;
    HBITMAP strip = CKTDrawManager::CreateDibSection32(CSize(total, height), &bits);
    if (strip == nullptr) return nullptr;
    HDC target = ::CreateCompatibleDC(nullptr);
    HDC source = ::CreateCompatibleDC(nullptr);
    HGDIOBJ previousTarget = ::SelectObject(target, strip);
    int x = 0;
    for (INT_PTR i = 0; i < m_images.GetSize(); ++i) {
        // The extra scale is off because the widths above were measured without the document's own
        // scales.
        HBITMAP image = m_images[i]->ExportToBitmapScaled(scale, background, verticalScale, FALSE);
        if (image != nullptr) {
            HGDIOBJ previousSource = ::SelectObject(source, image);
            BITMAP info{};
            ::GetObject(image, sizeof(info), &info);
            ::BitBlt(target, x, 0, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
            ::SelectObject(source, previousSource);
            ::DeleteObject(image);
        }
        // The step is the measured width even when the image gave no bitmap, so the images after
        // it keep their places.
        x += widths[static_cast<size_t>(i)];
    }
    ::SelectObject(target, previousTarget);
    ::DeleteDC(source);
    ::DeleteDC(target);
    // The caller owns the strip and must delete it.
    return strip;
}
