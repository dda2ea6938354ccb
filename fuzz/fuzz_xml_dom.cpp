// Hands arbitrary bytes to the XML document model (as a stream, and as text)
// and to the graphics API's image reader, then walks what was loaded: the
// model never reads outside material, expands entities without bound, or
// crashes on what it is given.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzTempFile.h"
#include "platform/com/Stream.h"
#include "platform/gdiplus/GdiPlusFlat.h"
#include "platform/xml/XmlDom.h"

namespace {

// The cap is shared by a whole walk, so it bounds recursion depth as well as the number of nodes.
constexpr int kMaxNodes = 4096;

// Counts on entry: the 4097th call returns at once, and the raised counter then ends the loops at
// every level above it. The node stays the caller's to release.
void Walk(IXMLDOMNode* node, int* visited)
{
    if (node == nullptr || ++*visited > kMaxNodes) return;
    BSTR text = nullptr;
    // The markup is built only to run the serializer over this subtree.
    if (SUCCEEDED(node->get_xml(&text))) SysFreeString(text);
    IXMLDOMNodeList* children = nullptr;
    if (FAILED(node->get_childNodes(&children)) || children == nullptr) return;
    LONG length = 0;
    children->get_length(&length);
    for (LONG i = 0; i < length && *visited <= kMaxNodes; ++i) {
        IXMLDOMNode* child = nullptr;
        // S_FALSE also counts as success but can come without a node, so only S_OK makes the
        // Release below valid.
        if (children->get_item(i, &child) == S_OK) {
            Walk(child, visited);
            child->Release();
        }
    }
    children->Release();
}

void LoadAndWalk(IXMLDOMDocument2* document, const uint8_t* data, size_t size)
{
    IStream* stream = SHCreateMemStream(data, static_cast<UINT>(size));
    if (stream == nullptr) return;
    VARIANT source;
    VariantInit(&source);
    // The variant only borrows the stream. It is never cleared, so the single Release after load
    // balances the creation.
    source.vt = VT_UNKNOWN;
    source.punkVal = stream;
    VARIANT_BOOL ok = VARIANT_FALSE;
    document->load(source, &ok);
    stream->Release();
    int visited = 0;
    if (ok == VARIANT_TRUE) Walk(document, &visited);
    IXMLDOMParseError* error = nullptr;
    // Asked for after failed loads too, so the error path runs as well.
    if (SUCCEEDED(document->get_parseError(&error))) error->Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Done once per process and kept for all later inputs.
    static const bool initialised = SUCCEEDED(CoInitialize(nullptr));
    if (!initialised) return 0;
    IXMLDOMDocument2* document = nullptr;
    if (FAILED(CoCreateInstance(CLSID_DOMDocument30, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument2,
                                reinterpret_cast<void**>(&document))))
        return 0;
    VARIANT allow;
    VariantInit(&allow);
    VariantSetShort(&allow, VARIANT_FALSE, VT_BOOL);
    // With the prohibition off, input carrying a DTD gets past that check and reaches the
    // declaration and entity code.
    BSTR property = SysAllocString(u"ProhibitDTD");
    document->setProperty(property, allow);
    SysFreeString(property);
    document->put_preserveWhiteSpace(VARIANT_TRUE);
    LoadAndWalk(document, data, size);
    // The same bytes as text.
    BSTR text = SysAllocStringByteLen(reinterpret_cast<const char*>(data), static_cast<UINT>(size & ~size_t(1)));
    VARIANT_BOOL ok = VARIANT_FALSE;
    // Reuses the document that load filled. The text holds whole UTF-16 units, so an odd last byte
    // is dropped: 7 bytes give 3 units.
    document->loadXML(text, &ok);
    SysFreeString(text);
    document->Release();

    // And as an image file.
    static ULONG_PTR token = [] {
        // The library starts on the first input that gets here and stays up for the rest.
        ULONG_PTR started = 0;
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&started, &input, nullptr);
        return started;
    }();
    (void)token;
    static const std::string path = FuzzFilePath("fuzz_xml_dom", ".img");
    if (WriteFuzzFile(path, data, size)) {
        // Widens byte by byte, which is correct only for an ASCII path.
        const std::u16string wide(path.begin(), path.end());
        Gdiplus::GpBitmap* bitmap = nullptr;
        if (GdipCreateBitmapFromFile(reinterpret_cast<const WCHAR*>(wide.c_str()), &bitmap) == Gdiplus::Ok)
            GdipDisposeImage(reinterpret_cast<Gdiplus::GpImage*>(bitmap));
    }
    return 0;
}
