// The 2012 studio look in its light style with the default blue accent,
// the default look for the scope; the class-wide choices given back after.
#pragma once

#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace ribbon_fixture {

class ScopedStudioLook {
public:
    using Look = CKTVisualManagerVS2012;
    ScopedStudioLook()
    {
        Look::m_Style = Look::VS2012_Light;
        Look::m_AccentColorType = Look::kKeepAccent;
        Look::m_clrAccent = RGB(0, 122, 204);
        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManagerVS2012));
        look = dynamic_cast<Look*>(CKTVisualManager::Current());
    }
    ~ScopedStudioLook()
    {
        CKTVisualManager::SetDefaultManager(nullptr);
        CKTVisualManager::DestroyCurrent(FALSE);
        Look::m_AccentColorType = 0;
    }
    ScopedStudioLook(const ScopedStudioLook&) = delete;
    ScopedStudioLook& operator=(const ScopedStudioLook&) = delete;

    Look* look = nullptr;
};

}  // namespace ribbon_fixture
