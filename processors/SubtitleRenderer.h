// Renders one text segment of a subtitle page into a region bitmap of CLUT
// entry numbers: background entry, outline shades 1..7 combined by OR, text
// shades 9..15.
#pragma once

#include <string>

#include "processors/GlyphLayout.h"
#include "processors/SubProcessorSettings.h"
#include "processors/SubtitleRegion.h"

typedef struct FT_LibraryRec_* FT_Library;

// Thread contract: a renderer belongs to its subtitle item and is used only
// by the thread that runs the item; it takes no lock.
class CSubtitleRenderer {
public:
    CSubtitleRenderer();
    ~CSubtitleRenderer();
    CSubtitleRenderer(const CSubtitleRenderer&) = delete;
    CSubtitleRenderer& operator=(const CSubtitleRenderer&) = delete;

    // Copies the text settings and opens the normal and the condensed face
    // from the application's "Fonts" folder. False (and the message box "Error
    // loading Font!") when the font file does not open; the renderer then
    // keeps no faces and every text lays out empty.
    bool LoadFont(const CSubProcessorSettings& settings);

    // Fills `region` with the text's bitmap at (0, 0). False for an empty
    // text; true otherwise, leaving the region untouched when the text has
    // no ink. Every glyph is clipped to the region.
    bool RenderText(const std::u16string& text, CSubtitleRegion& region, CGlyphBox* box, bool condensed);

    CGlyphLayout LayoutGlyphs(const std::u16string& text, bool condensed);
    void Release();

    // The folder that holds "Fonts"; the executable's folder by default.
    void SetApplicationFolder(const std::string& folder) { m_applicationFolder = folder; }
    bool HasFaces() const { return m_face && m_condensedFace; }

private:
    void ReleaseFaces();
    void DrawLine(const CGlyphLine& line, const CGlyphBox& box, CSubtitleRegion& region) const;

    int m_displayWidth = 720;
    int m_displayHeight = 576;
    int m_backgroundEntry = 0;
    int m_pixelSize = 34;
    bool m_italic = false;
    bool m_bold = false;
    int m_letterSpacing = 0;
    float m_outlineThickness = 0.1f;
    std::string m_applicationFolder;
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
    FT_Face m_condensedFace = nullptr;
    FT_Stroker m_stroker = nullptr;
};
