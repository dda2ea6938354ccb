// What the looks give the toolkit at start-up (the skinned look's clean-up
// at exit; KTStartToolkitWindows calls it), and the looks' refresh after a
// system colour or theme change.
#pragma once

void KTInstallLooks();
// The skinned look's colour style survives the change: it is freed, then
// selected again before the stored look class is made again.
void KTLooksOnSysColorChange();
