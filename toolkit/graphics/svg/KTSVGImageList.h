// A list of SVG images read from one document (one image per top-level
// nested "svg", ordered by position) or from an "SVGLIST" resource naming
// "SVG" resources; exported as one bitmap strip or written back as one SVG
// file with the images in a grid. Entries are owned; a null entry stands
// for an image that could not be loaded.
// Thread contract: user-interface thread only.
#pragma once

#include <windows.h>

#include "platform/mfc/Array.h"
#include "toolkit/graphics/svg/KTSVGImage.h"
#include "toolkit/graphics/xml/KTXmlParseError.h"

class CKTSVGImageList {
public:
    // Loads the resource when the id is not 0.
    explicit CKTSVGImageList(UINT id = 0, HINSTANCE module = nullptr);
    ~CKTSVGImageList();
    CKTSVGImageList(const CKTSVGImageList&) = delete;
    CKTSVGImageList& operator=(const CKTSVGImageList&) = delete;

    void RemoveAll();
    // Appends the document's images (the list is not emptied first).
    BOOL LoadFromBuffer(const char* text, UINT length);
    BOOL LoadFromFile(const CString& path);
    // "SVG" first, else the names of an "SVGLIST"; a null module is the
    // toolkit's resource module.
    BOOL LoadFromResource(LPCSTR name, HINSTANCE module = nullptr);
    BOOL LoadFromResourceId(UINT id, HINSTANCE module = nullptr);
    // "0x..." hexadecimal and decimal names are ids; a failed load appends null.
    void AddImageFromResource(const CString& name, HINSTANCE module = nullptr);

    // The images side by side, each scaled; null for an empty list, a scale
    // of 0 or less, or a null entry.
    HBITMAP ExportToBitmap(double scale, COLORREF background, double verticalScale = 0);
    // The kept sources in a grid in one file, written through a temporary
    // file renamed over the target; FALSE leaves an existing file as it was.
    BOOL ExportToSvgFile(const CString& path, BOOL placeholders);

    INT_PTR GetCount() const { return m_images.GetSize(); }
    CKTSVGImage* GetAt(INT_PTR index) const { return m_images[index]; }
    CKTXmlParseError& GetParseError() { return m_parseError; }

    // Every load request, counted for tests.
    static int GetLoadRequestCount() { return s_loadRequests; }
    static UINT GetLastRequestedId() { return s_lastId; }

private:
    void InsertSorted(CKTSVGImage* image);
    BOOL LoadNames(LPCSTR name, HINSTANCE module);
    CString BuildSvgText(BOOL placeholders);

    CArray<CKTSVGImage*> m_images;
    CKTXmlParseError m_parseError;

    static int s_loadRequests;
    static UINT s_lastId;
};
