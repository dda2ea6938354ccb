#include "toolkit/graphics/KTSVGImageList.h"

int CKTSVGImageList::s_loadRequests = 0;
UINT CKTSVGImageList::s_lastId = 0;

BOOL CKTSVGImageList::LoadFromResourceId(UINT id, HINSTANCE)
{
    ++s_loadRequests;
    s_lastId = id;
    return FALSE;  // no SVG parser to read the drawings with yet
}
