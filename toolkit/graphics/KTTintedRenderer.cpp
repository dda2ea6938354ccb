/*
 * Empties the renderer, copies a valid source's skin into it, then recolours the images it now
 * holds.
 */
#include "toolkit/graphics/KTTintedRenderer.h"

#include "toolkit/graphics/KTToolBarImages.h"

BOOL CKTTintedRenderer::TintFrom(CKTControlRenderer& source, COLORREF base, COLORREF target)
{
    CleanUp();
    if (!source.IsValid() || !source.CopyTo(*this)) {
        CleanUp();
        return FALSE;
    }
    Images().RecolorImages(base, target);
    return TRUE;
}
