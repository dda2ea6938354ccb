// Answering a child's VIVI_ONERASECHILDCONTROLBACKGROUND with the parent's
// own painting shifted under the child.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <functional>

// For a window whose painting shows through its children: when `message` is
// VIVI_ONERASECHILDCONTROLBACKGROUND with a DC (wParam) and a child (lParam),
// paints `paint` into the DC with the origin moved to the child's place in
// `parent` and answers TRUE; FALSE for any other message.
BOOL KTPaintUnderChild(HWND parent, UINT message, WPARAM wParam, LPARAM lParam,
                       const std::function<void(CDC*)>& paint);
