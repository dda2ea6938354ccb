// Description records of tag clouds (weighted words) and tree maps (nested
// groups of valued leaves). Their text formats start from the toolkit's
// regular font and are written only when they differ from that start.
#pragma once

#include "toolkit/visual/description/KTVisualInfo.h"

class CKTVisualInfo::XTagCloudData {
public:
    BOOL FromTag(const CString& text);
    void ToTag(CString& text) const;

    double m_dblValue = 0.0;
    CString m_strLabel;
    CKTBrush m_brFill;
    CKTColor m_clrText;
    CKTColor m_clrTextHighlighted;
    CKTColor m_clrBorder;
};

class CKTVisualInfo::XElementTagCloud : public CKTVisualInfo::XElement {
public:
    XElementTagCloud();
    ~XElementTagCloud() override;

    BOOL FromTag(const CString& text) override;
    void ToTag(CString& text) const override;

    // The regular font at twice its height, aligned 2 both ways.
    static CKTTextFormat DefaultTextFormat();
    static CKTColor DefaultHighlightedColor();

    int m_SortOrder = 0;  // 0..2
    BOOL m_bDescending = FALSE;
    int m_nMaxWeight = 5;
    double m_dblFontSizeStep = 0.0;
    double m_dblMarginHorz = 5.0;
    double m_dblMarginVert = 5.0;
    CKTTextFormat m_fmtText;
    CKTBrush m_brFill;
    CKTColor m_clrText;
    CKTColor m_clrTextHighlighted;
    CArray<XTagCloudData*, XTagCloudData*> m_arDataObjects;
};

class CKTVisualInfo::XTreeMapData {
public:
    explicit XTreeMapData(LPCSTR name) : m_strName(name) {}
    virtual ~XTreeMapData() = default;
    XTreeMapData(const XTreeMapData&) = delete;
    XTreeMapData& operator=(const XTreeMapData&) = delete;

    virtual BOOL FromTag(const CString& text);
    virtual void ToTag(CString& text) const;

    CString m_strName;
    double m_dblValue = 0.0;
    CString m_strLabel;
    CKTBrush m_brFill;
    double m_dblMarginHorz = 1.0;
    double m_dblMarginVert = 1.0;
};

class CKTVisualInfo::XTreeMapNode : public CKTVisualInfo::XTreeMapData {
public:
    XTreeMapNode() : XTreeMapData("TreeMapNode") {}

    BOOL FromTag(const CString& text) override;
    void ToTag(CString& text) const override;
};

// A group of groups and leaves; groups nest up to kMaxNesting levels deep,
// deeper ones are skipped.
class CKTVisualInfo::XTreeMapGroup : public CKTVisualInfo::XTreeMapData {
public:
    static constexpr int kMaxNesting = 32;

    XTreeMapGroup();
    ~XTreeMapGroup() override;

    BOOL FromTag(const CString& text) override;
    void ToTag(CString& text) const override;

    // The regular font, aligned 2 both ways, clipped.
    static CKTTextFormat DefaultTextFormat();

    CKTTextFormat m_fmtText;
    CKTBrush m_brText;
    CArray<XTreeMapData*, XTreeMapData*> m_arNodes;
};

class CKTVisualInfo::XElementTreeMap : public CKTVisualInfo::XElement {
public:
    XElementTreeMap() : XElement("TreeMap") {}

    BOOL FromTag(const CString& text) override;
    void ToTag(CString& text) const override;

    int m_LayoutType = 1;  // 0..1
    XTreeMapGroup m_Root;
};
