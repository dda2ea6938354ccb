#include "toolkit/visual/KTVisualDataObject.h"

IMPLEMENT_DYNAMIC(CKTVisualDataObject, CObject)
