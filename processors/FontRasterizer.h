// Anti-aliased text drawn with FreeType into a caller's 32-bit pixel buffer
// (the splash window's version and notice lines).
#pragma once

#include <cstdint>
#include <string>

#include "core/Locks.h"
#include "platform/base/Types.h"
#include "processors/GlyphLayout.h"

typedef struct FT_LibraryRec_* FT_Library;

// Thread contract: every drawing call takes m_mutex for its whole length; a
// caller that lays out and blends by itself holds Mutex() meanwhile. The
// FreeType objects are used only under it.
class CFontRasterizer {
public:
    static constexpr int kInitialPixelSize = 12;
    static constexpr int kLoadedPixelSize = 14;

    CFontRasterizer();
    ~CFontRasterizer();
    CFontRasterizer(const CFontRasterizer&) = delete;
    CFontRasterizer& operator=(const CFontRasterizer&) = delete;

    // How a font that cannot be loaded is reported: the message box, or the
    // standard error stream alone for callers that must not wait on a box
    // (the splash during start-up).
    enum class LoadReport { ShowBox, StandardError };

    // Opens "Arial" from the application's "Fonts" folder. False (and "Error loading Font!" reported)
    // when neither has it; every later layout is then empty.
    bool LoadFont(LoadReport report = LoadReport::ShowBox);

    // Lays out with this rasterizer's face, wrapping at the target width.
    CGlyphLayout LayoutGlyphs(const char16_t* text, int length);
    // Blends one glyph with its top-left pixel at (x, y); parts outside the
    // target are not drawn.
    void BlendGlyph(int x, int y, int alpha, BYTE c0, BYTE c1, BYTE c2, FT_BitmapGlyph glyph);
    // Draws `text` centred per line (x = -1) or from x; false for an empty text.
    bool RenderText(const std::u16string& text, BYTE* target, int targetWidth, int targetHeight, int x,
                    int verticalOffset, CGlyphBox* box, uint32_t colour);

    CLock& Mutex() RETURN_CAPABILITY(m_mutex) { return m_mutex; }
    // For callers that lay out and blend themselves (under Mutex()).
    void SetTarget(BYTE* target, int width, int height, int verticalOffset);
    void SetColour(uint32_t colour) { m_colour = colour; }
    void SetBold(bool bold) { m_bold = bold; }
    void SetItalic(bool italic) { m_italic = italic; }
    // The folder that holds "Fonts"; the executable's folder by default.
    void SetApplicationFolder(const std::string& folder) { m_applicationFolder = folder; }
    bool HasFace() const { return m_face != nullptr; }
    int PixelSize() const { return m_pixelSize; }

private:
    void ReleaseFace();

    CLock m_mutex;
    BYTE* m_target = nullptr;
    int m_targetWidth = 720;
    int m_targetHeight = 576;
    int m_verticalOffset = 0;
    int m_pixelSize = kInitialPixelSize;
    bool m_italic = false;
    bool m_bold = false;
    int m_letterSpacing = 0;
    uint32_t m_colour = 0xFFFFFFFF;
    float m_outlineThickness = 0.1f;
    std::string m_applicationFolder;
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
    FT_Stroker m_stroker = nullptr;
};
