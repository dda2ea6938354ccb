// A whole ribbon as a description: the bar, its status bar and the names of
// the application modes, read from and written to a "DAVI_RIBBON" document.
// Flags: bit 1 reads and writes the bar, bit 2 the status bar.
#pragma once

#include "toolkit/ribbon/description/KTBaseRibbonInfo.h"

class CKTRibbonInfo : public CKTBaseRibbonInfo {
public:
    static constexpr DWORD kFlagRibbonBar = 1;
    static constexpr DWORD kFlagStatusBar = 2;
    static constexpr LPCSTR kRootName = "DAVI_RIBBON";
    static constexpr LPCSTR kLegacyRootName = "AFX_RIBBON";

    CKTRibbonInfo();
    ~CKTRibbonInfo() override;

    void ToTag(CString& text) const override;

    // Every image record whose list a loader fills, in loading order; the
    // records stay owned by the description.
    void GetImages(std::vector<XImage*>& images);
    static void AddElementImages(XElement& element, std::vector<XImage*>& images);


    SIZE m_sizeImageSmall{16, 16};
    SIZE m_sizeImageLarge{32, 32};
    SIZE m_sizeImageSBGroup{14, 14};
    SIZE m_sizeImageMainButton{27, 27};
    SIZE m_sizeImageMedium{20, 20};
    XRibbonBar m_RibbonBar;
    XStatusBar m_StatusBar;
    XApplicationModes m_ApplicationModes;

protected:
    // Fills a description from a document; true when the root and its
    // "HEADER" were found. Reading into a filled description appends to
    // its lists and replaces (deletes) its main button and categories. A
    // part the flags leave out is passed over unread.
    BOOL ReadDocument(const CString& text) override;

private:
    void ApplyBarImageSizes();
    void ApplyStatusBarImageSizes();
};
