// Test scopes over the graphics manager's factory: the default back end
// chosen for a while, or GDI+ or Direct2D withheld by the system profile
// (shut down or released first, so the factory's next manager of that kind
// finds it missing). Leaving either scope gives back every withheld module.
#pragma once

#include "platform/base/SystemProfile.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/graphics/d2d/KTGraphicsManagerD2D.h"
#include "toolkit/graphics/gdiplus/KTGraphicsManagerGdiPlus.h"

class DefaultBackEndScope {
public:
    explicit DefaultBackEndScope(int type) : m_saved(CKTGraphicsManager::GetDefaultType())
    {
        CKTGraphicsManager::SetDefaultType(type);
    }
    ~DefaultBackEndScope() { CKTGraphicsManager::SetDefaultType(m_saved); }
    DefaultBackEndScope(const DefaultBackEndScope&) = delete;
    DefaultBackEndScope& operator=(const DefaultBackEndScope&) = delete;

private:
    int m_saved;
};

class WithheldGdiPlusScope {
public:
    WithheldGdiPlusScope()
    {
        CKTGraphicsManagerGdiPlus::ShutdownGdiPlus();
        WithholdExport("gdiplus", nullptr);
    }
    ~WithheldGdiPlusScope() { ResetSystemProfile(); }
    WithheldGdiPlusScope(const WithheldGdiPlusScope&) = delete;
    WithheldGdiPlusScope& operator=(const WithheldGdiPlusScope&) = delete;
};

class WithheldDirect2DScope {
public:
    WithheldDirect2DScope()
    {
        CKTGraphicsManagerD2D::ReleaseFactories();
        WithholdExport("D2D1", nullptr);
    }
    ~WithheldDirect2DScope() { ResetSystemProfile(); }
    WithheldDirect2DScope(const WithheldDirect2DScope&) = delete;
    WithheldDirect2DScope& operator=(const WithheldDirect2DScope&) = delete;
};
