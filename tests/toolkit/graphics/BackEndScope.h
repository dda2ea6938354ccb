// Test scopes over the graphics manager's factory: the default back end
// chosen for a while, or GDI+ withheld by the system profile (shut down
// first, so the factory's next GDI+ manager finds it missing).
#pragma once

#include "platform/base/SystemProfile.h"
#include "toolkit/core/KTGraphicsManager.h"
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
