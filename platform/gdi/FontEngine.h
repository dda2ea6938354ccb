// The text engine shared by GDI and the later graphics facades: font
// selection through a private fontconfig configuration over the bundled
// faces, FreeType rasterisation with fixed hinting and grayscale coverage,
// integer advances (no kerning), and a built-in vector glyph set answering
// for the symbol faces "Marlett" and "Wingdings".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"

namespace marlevo::gdi {

// A glyph's coverage mask (0..255 per pixel) and its placement against the pen
// position on the baseline; for rotated fonts the advance is a vector.
struct Glyph {
    int advance = 0;  // integer pixels along the writing direction
    int left = 0;     // mask origin relative to the pen (x right)
    int top = 0;      // mask top relative to the baseline (y down: negative is above)
    int width = 0;
    int height = 0;
    int inkLeft = 0;  // ABC widths: A, B (= inkWidth), C = advance - A - B
    int inkWidth = 0;
    std::vector<uint8_t> coverage;
};

struct FontMetrics {
    int height = 0;
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int weight = FW_NORMAL;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool fixedPitch = false;
    bool symbol = false;
    int underlinePosition = 0;  // below the baseline, pixels
    int underlineThickness = 1;
    int strikeOutPosition = 0;  // above the baseline, pixels
    BYTE charSet = ANSI_CHARSET;
    BYTE family = FF_SWISS;
    // The face's coverage as a font signature reports it: Unicode subranges and code pages.
    uint32_t unicodeRanges[4] = {0, 0, 0, 0};
    uint32_t codePages[2] = {0, 0};
};

// A LOGFONT realised at a device pixel size. Thread contract: all methods lock
// the font's own mutex, so one realised font may be shared across threads.
class RealFont {
public:
    virtual ~RealFont() = default;
    virtual const FontMetrics& metrics() const = 0;
    // The glyph for a code point (a missing character gets the face's default glyph).
    virtual std::shared_ptr<const Glyph> glyph(char32_t c) = 0;
    virtual int advance(char32_t c) = 0;
    // The face name GetTextFace answers: the name asked for when it was matched.
    virtual const std::string& faceName() const = 0;
    // Escapement in tenths of a degree, counter-clockwise.
    virtual int escapement() const = 0;
};

// Realises a LOGFONT whose height is already in device pixels. Never null: an
// unknown face falls back to the bundled sans face.
std::shared_ptr<RealFont> RealizeFont(const LOGFONTA& logfont);

// The families the engine offers (for font enumeration): face names with their pitch and family.
struct FamilyInfo {
    std::string name;
    BYTE pitchAndFamily;
    BYTE charSet;
};
std::vector<FamilyInfo> AvailableFamilies();

// The face file the engine draws a face name with (through its face-name
// table, like RealizeFont), for drawing code that renders outlines itself.
struct FaceFile {
    std::string path;  // empty when no face could be matched
    int index = 0;
};
FaceFile MatchFaceFile(const char* faceName, int weight, bool italic);
// Whether the engine knows the face name: a bundled family or a name of its table.
bool IsKnownFaceName(const char* faceName);

// Where the bundled faces are read from; MARLEVO_FONT_DIR overrides the default.
std::string FontDirectory();

}  // namespace marlevo::gdi
