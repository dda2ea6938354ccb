// Locating and opening the font files of the application's "Fonts" folder.
#pragma once

#include <string>

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;
typedef struct FT_StrokerRec_* FT_Stroker;

// Opens face 0 of a Win32-style path; null when the file does not open.
FT_Face OpenFontFace(FT_Library library, const std::string& winPath);

// Selects the Unicode character map and sets the pixel size; false (and
// nothing set) when the face has no Unicode map.
bool PrepareFontFace(FT_Face face, int pixelSize);

// A stroker of radius pixelSize x 64 x thickness (26.6 units), round caps
// and joins; null when the thickness is 0.001 or below.
FT_Stroker CreateOutlineStroker(FT_Library library, int pixelSize, float thickness);
