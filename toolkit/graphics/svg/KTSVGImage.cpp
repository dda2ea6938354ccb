/*
 * Loads an SVG document from memory, a file or a module resource and applies colour effects to it.
 * File and resource loads end in LoadFromBuffer, which drops the old document, parses the text and
 * hands the root element to ReadDocument. Failures to open, allocate or parse leave a text in the
 * document's message list. Loads, effects and mirroring also clear the cache, because DrawScaled
 * reuses a cached rendering as long as its size matches.
 */
#include "toolkit/graphics/svg/KTSVGImage.h"

#include <memory>
#include <new>

#include "platform/mfc/CFile.h"
#include "platform/mfc/CFileException.h"
#include "toolkit/graphics/svg/SvgMissingReferences.h"
#include "toolkit/graphics/xml/KTXmlDocument.h"

int CKTSVGImage::s_clearMessagesDefault = 1;

namespace {

constexpr UINT kSvgReasonLength = 512;
constexpr char kSvgResourceType[] = "SVG";

}  // namespace

CKTSVGImage::CKTSVGImage() : m_clearMessages(s_clearMessagesDefault) {}

// Only the document and the grey flag come from the other image. The copy starts with its own
// cache, no graphics manager, and the current default of the clear-messages flag.
CKTSVGImage::CKTSVGImage(const CKTSVGImage& other) : m_clearMessages(s_clearMessagesDefault), m_grey(other.m_grey)
{
    m_document.CopyFrom(other.m_document);
}

CKTSVGImage::~CKTSVGImage()
{
    m_cache.Clear();
}

BOOL CKTSVGImage::PrepareParser(CKTXmlDocument& document)
{
    if (!document.EnsureCreated()) return FALSE;
    VARIANT prohibit;
    VariantInit(&prohibit);
    prohibit.vt = VT_BOOL;
    prohibit.boolVal = VARIANT_FALSE;
    // SVG files often open with a DOCTYPE, which a parser that prohibits DTDs refuses. These
    // settings steer the parse, so they must be made before the text is loaded.
    document.SetProperty("ProhibitDTD", prohibit);
    document.SetValidateOnParse(FALSE);
    document.SetResolveExternals(FALSE);
    return TRUE;
}

void CKTSVGImage::AddMessage(const CString& message)
{
    m_document.m_messages.Add(message);
}

void CKTSVGImage::ResetDocument()
{
    m_cache.Clear();
    m_document.DeleteChildren();
    const CKTSVG fresh;
    m_document.CopyFrom(fresh);
    m_document.m_rules.clear();
    m_document.m_hasRules = 0;
    m_computedWidth = m_computedHeight = 0;
}

BOOL CKTSVGImage::LoadFromBuffer(const char* text, UINT length)
{
    if (m_clearMessages != 0) m_document.m_messages.RemoveAll();
    // The old document goes before the new text is looked at, so a failed load does not bring the
    // previous drawing back.
    ResetDocument();
    CKTXmlDocument document;
    if (text == nullptr || !PrepareParser(document)) return FALSE;
    if (!document.LoadFromMemory(text, length)) {
        CKTXmlParseError error;
        // This text stands when the parser gives no error details.
        CString message = "CKTSVGImage: cannot read the document";
        if (document.GetParseError(error)) {
            CString reason = error.GetReasonText();
            reason.Trim();
            message.Format("CKTSVGImage: %s (line %ld, column %ld)", static_cast<LPCSTR>(reason),
                           error.GetLineNumber(), error.GetColumnNumber());
        }
        AddMessage(message);
        return FALSE;
    }
    CKTXmlElement root;
    if (!document.GetDocumentElement(root)) return FALSE;
    return ReadDocument(root);
}

// CKTSVGImageList calls this directly with an element of a document it parsed itself. Nothing is
// reset here except the cache, so the image should be new or already emptied by ResetDocument.
BOOL CKTSVGImage::ReadDocument(CKTXmlNode& element)
{
    m_cache.Clear();
    if (m_document.ReadViewBox(element, TRUE) == 0) return FALSE;
    SvgReportMissingReferences(m_document, m_document.m_messages);
    return TRUE;
}

BOOL CKTSVGImage::LoadFromFile(const CString& path)
{
    m_document.m_messages.RemoveAll();
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary, &error)) {
        CString message;
        message.Format("CKTSVGImage: Cannot open %s file.", static_cast<LPCSTR>(path));
        char reason[kSvgReasonLength] = {};
        if (error.GetErrorMessage(reason, kSvgReasonLength) && reason[0] != '\0') {
            CString because;
            because.Format(" Reason: %s", reason);
            message += because;
        }
        AddMessage(message);
        return FALSE;
    }
    const ULONGLONG length = file.GetLength();
    // The limit keeps the length within the UINT casts below; a longer file takes the same path as
    // a failed allocation.
    std::unique_ptr<char[]> buffer(length < 0x7FFFFFFFull ? new (std::nothrow) char[length + 1] : nullptr);
    if (buffer == nullptr) {
        AddMessage("General memory error.");
        return FALSE;
    }
    if (file.Read(buffer.get(), static_cast<UINT>(length)) != length) return FALSE;
    // The messages were already emptied above, whatever the flag says, so the flag is held at 0
    // for the inner load and then given back its value.
    const int clear = m_clearMessages;
    m_clearMessages = 0;
    const BOOL loaded = LoadFromBuffer(buffer.get(), static_cast<UINT>(length));
    m_clearMessages = clear;
    return loaded;
}

BOOL CKTSVGImage::LoadFromResource(LPCSTR name, HINSTANCE module)
{
    if (module == nullptr) module = AfxGetResourceHandle();
    HRSRC resource = FindResource(module, name, kSvgResourceType);
    HGLOBAL data = resource != nullptr ? LoadResource(module, resource) : nullptr;
    const void* bytes = data != nullptr ? LockResource(data) : nullptr;
    if (bytes == nullptr) return FALSE;
    // Resource data need not end in a zero, so its size goes along. The bytes belong to the module
    // and are not freed.
    return LoadFromBuffer(static_cast<const char*>(bytes), SizeofResource(module, resource));
}

BOOL CKTSVGImage::LoadFromResourceId(UINT id, HINSTANCE module)
{
    // Integer resource ids have 16 bits; higher bits are cut off, so 0x12345 becomes 0x2345.
    return LoadFromResource(MAKEINTRESOURCE(id & 0xFFFFu), module);
}

void CKTSVGImage::RecolorHls(const CKTColor& from, const CKTColor& to, BOOL keepLightness)
{
    m_document.Recolor(from, to, keepLightness);
    m_cache.Clear();
}

void CKTSVGImage::Desaturate(double amount)
{
    m_document.Desaturate(amount);
    m_cache.Clear();
}

void CKTSVGImage::ReplaceColor(const CKTColor& from, const CKTColor& to)
{
    m_document.ReplaceColor(from, to);
    m_cache.Clear();
}

void CKTSVGImage::InvertColors()
{
    m_document.InvertColors();
    m_cache.Clear();
}

void CKTSVGImage::MakeDarker(double ratio)
{
    m_document.MakeDarker(ratio);
    m_cache.Clear();
}

void CKTSVGImage::MakeLighter(double ratio)
{
    m_document.MakeLighter(ratio);
    m_cache.Clear();
}

void CKTSVGImage::AdjustAlphaColors()
{
    m_document.AdjustAlphaColors();
    // The flag makes SvgCombinePasses build whole pixels from the blue byte. No method here sets
    // it back to 0, and copies inherit it.
    m_grey = 1;
    m_cache.Clear();
}

void CKTSVGImage::ToggleMirror()
{
    m_document.m_mirror = m_document.m_mirror != 0 ? 0 : 1;
    m_cache.Clear();
}
