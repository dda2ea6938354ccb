// The bar and the status bar built from a ribbon description: the
// description is read first, and only a description that was read is built,
// so a failed load leaves the bar as it was.
#include <functional>

#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonConstructor.h"
#include "toolkit/ribbon/KTRibbonStatusBar.h"
#include "toolkit/ribbon/description/KTRibbonInfoLoader.h"

namespace {

// The resource type number of a ribbon resource.
constexpr WORD kRibbonResourceType = 28;

BOOL BuildBar(CKTRibbonBar& bar, DWORD flags, const std::function<BOOL(CKTRibbonInfoLoader&)>& load)
{
    CKTRibbonInfo info;
    CKTRibbonInfoLoader loader(info, flags);
    const BOOL loaded = load(loader);
    // What the description held that the bar goes without, or why it was refused.
    for (const CString& line : loaded ? loader.GetLeftOut() : loader.GetProblems())
        OutputDebugStringA(CString("ribbon bar: description: ") + line + "\n");
    if (!loaded) return FALSE;
    CKTRibbonConstructor constructor(info);
    if (auto* status = dynamic_cast<CKTRibbonStatusBar*>(&bar))
        constructor.ConstructStatusBar(*status);
    else
        constructor.ConstructRibbonBar(bar);
    return TRUE;
}

}  // namespace

BOOL CKTRibbonBar::LoadFromResource(LPCSTR name)
{
    return BuildBar(*this, CKTRibbonInfo::kFlagRibbonBar,
                    [name](CKTRibbonInfoLoader& loader) { return loader.LoadFromResource(name); });
}

BOOL CKTRibbonBar::LoadFromResource(UINT id)
{
    return BuildBar(*this, CKTRibbonInfo::kFlagRibbonBar,
                    [id](CKTRibbonInfoLoader& loader) { return loader.LoadFromResourceId(id); });
}

BOOL CKTRibbonBar::LoadFromRibbonResource(LPCSTR name)
{
    const BOOL built = BuildBar(*this, CKTRibbonInfo::kFlagRibbonBar, [name](CKTRibbonInfoLoader& loader) {
        return loader.LoadFromResource(name, MAKEINTRESOURCE(kRibbonResourceType));
    });
    if (built) RecalcAll(TRUE, FALSE);
    return built;
}

BOOL CKTRibbonBar::LoadFromRibbonResource(UINT id)
{
    const BOOL built = BuildBar(*this, CKTRibbonInfo::kFlagRibbonBar, [id](CKTRibbonInfoLoader& loader) {
        return loader.LoadFromResourceId(id, MAKEINTRESOURCE(kRibbonResourceType));
    });
    if (built) RecalcAll(TRUE, FALSE);
    return built;
}

BOOL CKTRibbonBar::LoadFromBuffer(LPCSTR text)
{
    return BuildBar(*this, CKTRibbonInfo::kFlagRibbonBar,
                    [text](CKTRibbonInfoLoader& loader) { return loader.LoadFromBuffer(text); });
}

BOOL CKTRibbonStatusBar::LoadFromResource(LPCSTR name)
{
    return BuildBar(*this, CKTRibbonInfo::kFlagStatusBar,
                    [name](CKTRibbonInfoLoader& loader) { return loader.LoadFromResource(name); });
}

BOOL CKTRibbonStatusBar::LoadFromResource(UINT id)
{
    return BuildBar(*this, CKTRibbonInfo::kFlagStatusBar,
                    [id](CKTRibbonInfoLoader& loader) { return loader.LoadFromResourceId(id); });
}

BOOL CKTRibbonStatusBar::LoadFromBuffer(LPCSTR text)
{
    return BuildBar(*this, CKTRibbonInfo::kFlagStatusBar,
                    [text](CKTRibbonInfoLoader& loader) { return loader.LoadFromBuffer(text); });
}
