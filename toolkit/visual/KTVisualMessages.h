// The registered messages of visual objects and containers: objects post
// VIVI_POSTREDRAW to their window (wParam non-zero: cached pictures are
// stale); a container sends the other four to its window's owner, else its
// parent, with lParam the container.
#pragma once

#include "toolkit/core/KTRegisteredMessage.h"

extern KTRegisteredMessage VIVI_POSTREDRAW;
extern KTRegisteredMessage VIVI_CONTAINER_BEFORE_OBJECT_MOVE;
extern KTRegisteredMessage VIVI_CONTAINER_OBJECT_MOVED;
extern KTRegisteredMessage VIVI_CONTAINER_SCALE_CHANGED;
extern KTRegisteredMessage VIVI_CONTAINER_SELCHANGED;
