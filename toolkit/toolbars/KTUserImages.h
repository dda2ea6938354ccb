// The application's store of user-defined button images, which buttons with
// a user image draw from. The application sets it; without one such buttons
// draw no image.
// Thread contract: user-interface thread only.
#pragma once

class CKTToolBarImages;

// The store (not owned), or null.
CKTToolBarImages* KTGetUserImages();
void KTSetUserImages(CKTToolBarImages* images);

// The store's copy scaled to the system DPI for a process that is not
// per-monitor aware (empty otherwise); the toolbars' size setting fills it.
CKTToolBarImages& KTScaledUserImages();
// What a user image is drawn from: the scaled copy while it holds images,
// else the store (null without one).
CKTToolBarImages* KTUserImagesToDraw();
// Gives the store the image size and, at a system DPI other than 96 in a
// process that is not per-monitor aware, scales the copy to that DPI.
void KTScaleUserImages(SIZE imageSize);
