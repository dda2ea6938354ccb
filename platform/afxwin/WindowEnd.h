// The end of a window whose object goes first. An owner that deletes an
// object (or an object that ends as a member of another) while its window
// lives leaves CWnd's destructor to destroy the window, but by then the
// derived parts are gone: their destroy handlers never run, and what they
// free, revoke or unregister (tooltips, rows, item state, drop targets)
// stays. A class whose destroy handler does such work calls this first in
// its destructor, so the window goes while the class's handlers are still
// its own:
//
//     CKTGridCtrl::~CKTGridCtrl()
//     {
//         AfxDestroyWindowInDestructor(this);
//         ...
//
// Nothing happens for an object without a window or one that only wraps a
// window it does not own. The object's PostNcDestroy does not run then (its
// delete is under way), so an auto-deleting class may call it too.
// Thread contract: the window's thread.
#pragma once

class CWnd;

void AfxDestroyWindowInDestructor(CWnd* object);
