// Loads a ribbon description from a "DAVI_RIBBON_XML" resource, a file or a
// text, and then every image it names, scaled for the display: images of a
// process that is not per-monitor aware are scaled by the system DPI, 24-bit
// strips first made 32-bit with the button face transparent.
#pragma once

#include "toolkit/ribbon/description/KTBaseInfoLoader.h"
#include "toolkit/ribbon/description/KTRibbonInfo.h"

class CKTRibbonInfoLoader : public CKTBaseInfoLoader {
public:
    static constexpr LPCSTR kResourceType = "DAVI_RIBBON_XML";

    explicit CKTRibbonInfoLoader(CKTRibbonInfo& info, DWORD flags = CKTRibbonInfo::kFlagRibbonBar);

    // False when the description refuses the text or the text is damaged;
    // no image is then touched.
    BOOL LoadFromBuffer(LPCSTR text) override;

    // Fills a list from the record's resource id, else its name; with single
    // set, the whole bitmap becomes one image. Nothing to load is success.
    virtual BOOL LoadImage(CKTBaseInfo::XImage& image, CKTToolBarImages& list, BOOL single);
    // Empties the record's list, loads it and adapts it to the display scale;
    // true when the list then holds a bitmap (or nothing was to be loaded).
    virtual BOOL LoadAndScaleImage(CKTBaseInfo::XImage& image, BOOL single);

private:
    CKTRibbonInfo& m_RibbonInfo;
};
