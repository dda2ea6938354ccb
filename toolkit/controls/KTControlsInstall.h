// Enters the themed static, group box, edit, scroll bar, spin, progress bar
// and IP address control as the default objects of their control kinds in
// the dialog implementation's factory table, so a themed dialog swaps its
// standard controls of those kinds for them. Called by the toolkit's
// window start-up.
#pragma once

void KTInstallControlKinds();
