// What the looks give the toolkit at start-up (the skinned look's clean-up
// at exit and its part of the global data's system colour change;
// KTStartToolkitWindows calls it), and the looks' refresh after a system
// colour or theme change.
#pragma once

void KTInstallLooks();
// The colours read again; the skinned looks' colour styles survive the
// change: they are freed, then selected again before the stored look class
// is made again. KTGLOBAL_DATA::OnSysColorChange does the same once
// KTInstallLooks has run.
void KTLooksOnSysColorChange();
