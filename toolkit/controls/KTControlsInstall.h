// Enters the themed static, group box and edit as the default objects of
// their control kinds in the dialog implementation's factory table, so a
// themed dialog swaps its standard statics, group boxes and edits for them.
// Called by the toolkit's window start-up.
#pragma once

void KTInstallControlKinds();
