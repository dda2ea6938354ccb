// One SVG document with a cache of its renderings: loaded from memory, a
// file or a module resource ("SVG"), drawn scaled into a device context,
// exported as a 32-bit bitmap or an icon, recoloured and mirrored.
// Thread contract: user-interface thread only.
#pragma once

#include <windows.h>

#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/graphics/svg/KTSVG.h"

class CKTGraphicsManager;
class CKTXmlDocument;

class CKTSVGImage {
public:
    // The background of an export with alpha.
    static constexpr COLORREF kAlphaBackground = static_cast<COLORREF>(-1);
    // The largest side of an export, in pixels.
    static constexpr double kMaxExportSide = 16384.0;
    // What each new image's clear-messages flag starts as.
    static int s_clearMessagesDefault;

    CKTSVGImage();
    CKTSVGImage(const CKTSVGImage& other);
    CKTSVGImage& operator=(const CKTSVGImage&) = delete;
    virtual ~CKTSVGImage();

    // The parser every load and the export use: DTDs allowed, nothing
    // resolved from outside, no validation.
    static BOOL PrepareParser(CKTXmlDocument& document);

    BOOL LoadFromBuffer(const char* text, UINT length);
    BOOL LoadFromFile(const CString& path);
    // A null module is the application's resource module.
    BOOL LoadFromResource(LPCSTR name, HINSTANCE module = nullptr);
    BOOL LoadFromResourceId(UINT id, HINSTANCE module = nullptr);
    // Reads an element of a parsed document as this image's document.
    BOOL ReadDocument(CKTXmlNode& element);

    // Renders at the rectangle's size (cached, grey and normal) and draws it.
    void DrawScaled(HDC dc, const CRect& rect, BOOL disabled, BYTE alpha, BOOL keepCache, BOOL keepAspect,
                    BOOL extraScale);
    // A new 32-bit DIB section of the size, or null (with a message when
    // the document has no size or is too large).
    HBITMAP ExportToBitmap(const CSize& size, COLORREF background, BOOL keepAspect, BOOL extraScale);
    // The document's size times the scales, rounded up.
    HBITMAP ExportToBitmapScaled(double scale, COLORREF background, double verticalScale, BOOL extraScale);
    HICON ExportToIcon(const CSize& size);

    // Colour effects on the whole document; each empties the cache.
    void RecolorHls(const CKTColor& from, const CKTColor& to, BOOL keepLightness);
    void Desaturate(double amount);
    void ReplaceColor(const CKTColor& from, const CKTColor& to);
    void InvertColors();
    void MakeDarker(double ratio);
    void MakeLighter(double ratio);
    // Also makes exports grey (see ExportToBitmap).
    void AdjustAlphaColors();
    void ToggleMirror();

    CKTSVG& GetDocument() { return m_document; }
    CStringArray& GetMessages() { return m_document.m_messages; }
    CKTToolBarImages& GetCache() { return m_cache; }
    // Null: a manager of the default kind is made for each export.
    void SetGraphicsManager(CKTGraphicsManager* manager) { m_manager = manager; }

    int m_clearMessages;
    int m_grey = 0;
    double m_computedWidth = 0;
    double m_computedHeight = 0;

private:
    void ResetDocument();
    void AddMessage(const CString& message);
    // The document's size (its bounds when it has none); FALSE with a message when it has none at all.
    BOOL GetExportSize(BOOL extraScale, double& width, double& height);
    BOOL CheckExportSize(double width, double height);
    HBITMAP Render(const CSize& size, const CKTPoint& offset, double scaleX, double scaleY, COLORREF background);
    void RenderPass(CKTGraphicsManager& manager, HBITMAP bitmap, const CSize& size, const CKTPoint& offset,
                    double scaleX, double scaleY, COLORREF background, BOOL alphaPass);

    CKTGraphicsManager* m_manager = nullptr;  // not owned
    CKTSVG m_document;
    CKTToolBarImages m_cache;
};
