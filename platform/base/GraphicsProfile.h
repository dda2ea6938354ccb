// Switches of the system profile for the drawing libraries' failure paths,
// each reached by one call in a test: render targets of the default
// (non-software) type, or software ones, paint shifted colours (red and
// blue swapped), the next DC bindings fail, the next EndDraw reports a
// lost target.
// ResetSystemProfile clears them all. Safe from any thread.
#pragma once

void SetProfileDefaultTargetShiftsColours(bool on);
bool DoesProfileDefaultTargetShiftColours();
void SetProfileSoftwareTargetShiftsColours(bool on);
bool DoesProfileSoftwareTargetShiftColours();
// The next `count` binds of any render target fail.
void FailNextRenderTargetBinds(int count);
// True while binds are to fail, counting one down: the caller fails.
bool TakeRenderTargetBindFailure();
void LoseNextRenderTarget();
// True once after LoseNextRenderTarget.
bool TakeRenderTargetLoss();
void ResetGraphicsProfile();
