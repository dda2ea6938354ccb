// Loads a visual description from a resource (type "DAVI_VISUAL_XML" unless
// told otherwise), a file or a text.
#pragma once

#include "toolkit/ribbon/description/KTBaseInfoLoader.h"
#include "toolkit/visual/description/KTVisualInfo.h"

class CKTVisualInfoLoader : public CKTBaseInfoLoader {
public:
    static constexpr LPCSTR kResourceType = "DAVI_VISUAL_XML";

    explicit CKTVisualInfoLoader(CKTVisualInfo& info) : CKTBaseInfoLoader(info, kResourceType, 0) {}
    ~CKTVisualInfoLoader() override = default;
};
