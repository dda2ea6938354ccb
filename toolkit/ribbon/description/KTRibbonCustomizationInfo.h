// The user's ribbon customisation as a description: hidden, reordered and
// renamed categories and panels, and the categories, panels and elements
// the user added, read from and written to a "DAVI_RIBBON_CUSTOMIZATION"
// text. Maps are kept in key order, so the same customisation always
// writes the same text.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "toolkit/ribbon/description/KTBaseRibbonInfo.h"

class CKTRibbonCustomizationInfo : public CKTBaseRibbonInfo {
public:
    static constexpr LPCSTR kRootName = "DAVI_RIBBON_CUSTOMIZATION";

    class XCustomElement {
    public:
        virtual ~XCustomElement() = default;
        virtual BOOL FromTag(const CString& text);
        virtual void ToTag(CString& text) const;

        int m_nID = 0;
        CString m_strName;
        int m_nCustomIcon = -1;  // -1: the element's own image
    };

    class XCustomPanel {
    public:
        virtual ~XCustomPanel() = default;
        virtual BOOL FromTag(const CString& text);
        virtual void ToTag(CString& text) const;

        int m_nID = 0;         // command of the panel's default button
        int m_nKey = 0;        // panel id of the new panel
        CString m_strName;
        int m_nIndex = -1;
        int m_nOriginal = -1;  // panel key of the panel copied; 0 or less: made by the user
        std::vector<std::unique_ptr<XCustomElement>> m_arElements;
    };

    class XCustomCategory {
    public:
        virtual ~XCustomCategory() = default;
        virtual BOOL FromTag(const CString& text);
        virtual void ToTag(CString& text) const;

        int m_nKey = 0;
        CString m_strName;
        UINT m_uiContextID = 0;
        std::vector<std::unique_ptr<XCustomPanel>> m_arPanels;
    };

    class XDataCategory {
    public:
        virtual ~XDataCategory() = default;
        virtual BOOL FromTag(const CString& text);
        virtual void ToTag(CString& text) const;

        std::vector<int> m_arHidden;
        std::map<int, int> m_mapIndexes;
        std::map<int, CString> m_mapNames;
        std::vector<std::unique_ptr<XCustomCategory>> m_arCustom;
    };

    class XDataPanel {
    public:
        virtual ~XDataPanel() = default;
        virtual BOOL FromTag(const CString& text);
        virtual void ToTag(CString& text) const;

        std::vector<UINT> m_arHidden;
        std::map<UINT, int> m_mapIndexes;
        std::map<UINT, CString> m_mapNames;
        std::map<UINT, std::unique_ptr<XCustomPanel>> m_mapCustom;
    };

    CKTRibbonCustomizationInfo() : CKTBaseRibbonInfo(1, 0) {}
    ~CKTRibbonCustomizationInfo() override = default;

    void ToTag(CString& text) const override;

    XDataCategory m_CategoryData;
    XDataPanel m_PanelData;

protected:
    // True when the root and its "HEADER" were found and what is left of
    // them is whole.
    BOOL ReadDocument(const CString& text) override;
};
