// Readers and writers of the colour records that visual descriptions
// carry. Each reader takes the inner text of a block and fills the record
// (absent or empty tags keep what the record holds) and returns TRUE; each
// writer appends the record's items, leaving out colours that are -1.
#pragma once

#include <afx.h>

#include "toolkit/visual/KTScrollBarCustomColors.h"
#include "toolkit/visual/KTGridColorData.h"
#include "toolkit/visual/KTEditColors.h"
#include "toolkit/visual/KTVisualScrollBarColorTheme.h"
#include "toolkit/visual/KTWndHostColors.h"

namespace VisualColorTags {

BOOL ReadEditColors(const CString& text, CKTEditColors& colors);
void WriteEditColors(CString& text, const CKTEditColors& colors);

BOOL ReadWndHostColors(const CString& text, CKTWndHostColors& colors);
void WriteWndHostColors(CString& text, const CKTWndHostColors& colors);

BOOL ReadGridColorPart(const CString& text, CKTGridColorData::ColorData& part);
void WriteGridColorPart(CString& text, const CKTGridColorData::ColorData& part);

// Everything but the scroll-bar part.
BOOL ReadGridColors(const CString& text, CKTGridColors& colors);
void WriteGridColors(CString& text, const CKTGridColors& colors);

BOOL ReadScrollBarCustomColors(const CString& text, CKTScrollBarCustomColors& colors);
void WriteScrollBarCustomColors(CString& text, const CKTScrollBarCustomColors& colors);

BOOL ReadScrollBarTheme(const CString& text, CKTVisualScrollBarColorTheme& theme);
void WriteScrollBarTheme(CString& text, const CKTVisualScrollBarColorTheme& theme);

}  // namespace VisualColorTags
