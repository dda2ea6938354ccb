// The references of a read document that find nothing to draw with: a paint
// server, clip path or mask named by url(#id) that the document lacks. They
// are resolved only when drawing (a reference may point forward), so the
// reader checks them once the whole document is read and says which are
// missing, as it does for a "use" whose element is missing.
#pragma once

#include <afx.h>

#include "platform/mfc/Array.h"

class CKTSVGBase;

// Adds one message per missing reference (each kind and id once).
void SvgReportMissingReferences(CKTSVGBase& root, CStringArray& messages);
