// The "Button" control: push buttons, check boxes (two- and three-state),
// radio buttons, group boxes, user and owner-drawn buttons and command links,
// in the classic look at the window's DPI. A click is a release over the
// button after its own press (mouse or Space) or BM_CLICK, told to the
// parent as BN_CLICKED; auto kinds change their own check first.
#pragma once

#include "platform/controls/ButtonMessages.h"

namespace marlevo::controls {

void RegisterButtonClass();

}  // namespace marlevo::controls
