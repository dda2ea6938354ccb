#include "toolkit/toolbars/KTUserImages.h"

namespace {

CKTToolBarImages* g_userImages = nullptr;

}  // namespace

CKTToolBarImages* KTGetUserImages() { return g_userImages; }

void KTSetUserImages(CKTToolBarImages* images) { g_userImages = images; }
