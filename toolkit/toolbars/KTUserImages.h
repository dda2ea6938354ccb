// The application's store of user-defined button images, which buttons with
// a user image draw from. The application sets it; without one such buttons
// draw no image.
// Thread contract: user-interface thread only.
#pragma once

class CKTToolBarImages;

// The store (not owned), or null.
CKTToolBarImages* KTGetUserImages();
void KTSetUserImages(CKTToolBarImages* images);
