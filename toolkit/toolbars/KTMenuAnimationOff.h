// Switches the popup menus' opening animation off for the life of a scope
// and puts back exactly the setting that was there (999, the system's
// choice, stays 999).
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/toolbars/KTPopupMenu.h"

class KTMenuAnimationOff {
public:
    KTMenuAnimationOff() : m_saved(CKTPopupMenu::GetAnimationType())
    {
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
    }
    ~KTMenuAnimationOff() { CKTPopupMenu::SetAnimationType(m_saved); }
    KTMenuAnimationOff(const KTMenuAnimationOff&) = delete;
    KTMenuAnimationOff& operator=(const KTMenuAnimationOff&) = delete;

private:
    int m_saved;
};
