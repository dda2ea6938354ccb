// Description records of diagram items: shapes, tables, images, connectors
// and items of an application's own kind, with their identifiers, anchor
// points, arrows and text labels. Free text (custom names and properties,
// labels) is entity-encoded; an item's identifier is always written.
#pragma once

#include "toolkit/core/KTStrokeStyle.h"
#include "toolkit/visual/description/KTVisualInfo.h"

// The classes here are nested in CKTVisualInfo but defined outside it, so KTVisualInfo.h has to
// declare them. Their order matters too: a type held by value or used as a base must be complete
// before the class that needs it.
class CKTVisualInfo::XDiagramID {
public:
    BOOL FromTag(const CString& text);
    void ToTag(CString& text) const;

    // -1 is also the default ToTag passes for VALUE, so an identifier left out of the text comes
    // back as -1.
    int m_nID = -1;
    BOOL m_bConnector = FALSE;
};

class CKTVisualInfo::XDiagramAnchorPoint {
public:
    BOOL FromTag(const CString& text);
    void ToTag(CString& text) const;

    // Held by value: the anchor names its object by identifier and keeps no pointer to it, so it
    // neither owns the object nor notices its removal.
    XDiagramID m_idObject;
    int m_nConnectionPort = 0;
    CPoint m_point;
};

class CKTVisualInfo::XDiagramArrow {
public:
    BOOL FromTag(const CString& text);
    void ToTag(CString& text) const;

    int m_nShape = 0;  // 0..8
    double m_dLength = 11.0;
    double m_dWidth = 3.0;
    CKTBrush m_brFill;
    CKTBrush m_brOutline;
};

class CKTVisualInfo::XDiagramTextData : public CKTVisualInfo::XData {
public:
    // XDiagramElement::FromTag compares data names with this string. If the two differ, labels are
    // dropped on reading.
    XDiagramTextData() : XData("DataDiagramText") {}

    BOOL FromTag(const CString& text) override;
    void ToTag(CString& text) const override;

    CString m_strText;
    CKTBrush m_brText;
    CKTTextFormat m_fmtText;
};

class CKTVisualInfo::XDiagramElement : public CKTVisualInfo::XElement {
public:
    explicit XDiagramElement(LPCSTR elementName);
    ~XDiagramElement() override;

    BOOL FromTag(const CString& text) override;
    void ToTag(CString& text) const override;

    XDiagramID m_idItem;
    // Owned: the destructor deletes them. FromTag adds only objects named "DataDiagramText", so an
    // object of another kind put here by code is not restored by a later read.
    CArray<XData*, XData*> m_arDataObjects;
    CKTBrush m_brFill;
    CKTBrush m_brOutline;
    CKTBrush m_brShadow;
    double m_dThickness = 1.0;
    CKTStrokeStyle m_StrokeStyle;
    CString m_strCustomName;
    CString m_strCustomProps;
};

// Adds no tags of its own; reading and writing are those of XDiagramElement, and only the element
// name sets it apart.
class CKTVisualInfo::XElementDiagramCustom : public CKTVisualInfo::XDiagramElement {
public:
    XElementDiagramCustom() : XDiagramElement("DiagramCustom") {}
};

class CKTVisualInfo::XElementDiagramShape : public CKTVisualInfo::XDiagramElement {
public:
    XElementDiagramShape() : XElementDiagramShape("DiagramShape") {}
    // Lets a derived kind such as the table keep the shape's tags under its own element name.
    explicit XElementDiagramShape(LPCSTR elementName) : XDiagramElement(elementName) {}

    BOOL FromTag(const CString& text) override;
    void ToTag(CString& text) const override;

    int m_shape = 0;  // 0..9
};

class CKTVisualInfo::XElementDiagramTable : public CKTVisualInfo::XElementDiagramShape {
public:
    XElementDiagramTable() : XElementDiagramShape("DiagramTable") {}

    BOOL FromTag(const CString& text) override;
    void ToTag(CString& text) const override;

    // A member, not an entry in m_arDataObjects, so it is written under its own DATA_CAPTION tag
    // and is not freed with the labels.
    XDiagramTextData m_dataCaption;
    CKTBrush m_brCaptionFill;
    BOOL m_bCaption = FALSE;
};

class CKTVisualInfo::XElementDiagramImage : public CKTVisualInfo::XDiagramElement {
public:
    XElementDiagramImage() : XDiagramElement("DiagramImage") {}

    BOOL FromTag(const CString& text) override;
    void ToTag(CString& text) const override;

    XImage m_Image;
    // The limits are applied when the tag is read; a value set in code is written as it stands.
    double m_dblOpacity = 1.0;  // 0..1
    int m_AlignHorz = 0;        // 0..3
    int m_AlignVert = 0;        // 0..3
    BOOL m_bLockAspectRatio = TRUE;
};

class CKTVisualInfo::XDiagramElementConnector : public CKTVisualInfo::XDiagramElement {
public:
    explicit XDiagramElementConnector(LPCSTR elementName);
    ~XDiagramElementConnector() override;

    BOOL FromTag(const CString& text) override;
    void ToTag(CString& text) const override;

    // Owned by the connector and freed in its destructor, apart from the data objects that the
    // base class frees.
    CArray<XDiagramAnchorPoint*, XDiagramAnchorPoint*> m_arPoints;
    int m_curveType = 1;  // 0..1
    XDiagramArrow m_arrowBegin;
    XDiagramArrow m_arrowEnd;
};

class CKTVisualInfo::XElementDiagramConnector : public CKTVisualInfo::XDiagramElementConnector {
public:
    XElementDiagramConnector() : XDiagramElementConnector("DiagramConnector") {}
};

class CKTVisualInfo::XElementDiagramConnectorShelf : public CKTVisualInfo::XDiagramElementConnector {
public:
    XElementDiagramConnectorShelf() : XDiagramElementConnector("DiagramConnectorShelf") {}

    BOOL FromTag(const CString& text) override;
    void ToTag(CString& text) const override;

    // The same 10.0 is the default in ToTag; the two must change together.
    double m_dShelfOffset = 10.0;
};

class CKTVisualInfo::XElementDiagramConnectorElbow : public CKTVisualInfo::XDiagramElementConnector {
public:
    XElementDiagramConnectorElbow() : XDiagramElementConnector("DiagramConnectorElbow") {}

    BOOL FromTag(const CString& text) override;
    void ToTag(CString& text) const override;

    int m_Orientation = 0;  // 0..2
    // Only x and y are written; reading sets z to 0.
    CKTPoint m_ptResizeHandle;
};
