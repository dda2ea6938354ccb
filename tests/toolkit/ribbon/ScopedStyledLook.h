// A skinned look in one colour style of the application's own styles, current
// for as long as it lives: the ribbon's picture tests in the 2007 and 2010 looks.
#pragma once

#include <afx.h>

#include "toolkit/themes/KTVisualManager2007.h"
#include "toolkit/themes/KTVisualManager2010.h"

HINSTANCE MarlevoResources_look2007app();
HINSTANCE MarlevoResources_look2010app();

// The look and its style resources are class-wide, so two of these scopes for the same look must
// not overlap: the inner one's end would drop what the outer one uses.
template <class Look>
class ScopedStyledLook {
public:
    template <class Style>
    ScopedStyledLook(HINSTANCE resources, CRuntimeClass* lookClass, Style style)
    {
        // The module's resource handle is switched just while the style is chosen and the manager
        // created, then put back, so later loads search the caller's module again.
        HINSTANCE previous = AfxGetResourceHandle();
        AfxSetResourceHandle(resources);
        Look::FreeStyleResources();
        Look::SelectColorStyle(style);
        CKTVisualManager::SetDefaultManager(lookClass);
        look = dynamic_cast<Look*>(CKTVisualManager::Current());
        AfxSetResourceHandle(previous);
    }
    ~ScopedStyledLook()
    {
        CKTVisualManager::SetDefaultManager(nullptr);
        // The manager goes before the style resources it draws with are freed.
        CKTVisualManager::DestroyCurrent(FALSE);
        Look::FreeStyleResources();
    }
    ScopedStyledLook(const ScopedStyledLook&) = delete;
    ScopedStyledLook& operator=(const ScopedStyledLook&) = delete;

    // Not owned: it is null if the current manager is of another class, and must not be used after
    // the scope ends.
    Look* look = nullptr;
};

struct ScopedLook2007 : ScopedStyledLook<CKTVisualManager2007> {
    explicit ScopedLook2007(int style)
        : ScopedStyledLook(MarlevoResources_look2007app(), RUNTIME_CLASS(CKTVisualManager2007), style)
    {
    }
};

struct ScopedLook2010 : ScopedStyledLook<CKTVisualManager2010> {
    explicit ScopedLook2010(CKTVisualManager2010::Office2010Style style)
        : ScopedStyledLook(MarlevoResources_look2010app(), RUNTIME_CLASS(CKTVisualManager2010), style)
    {
    }
};
