// The base of every SVG element: the presentation values every element
// carries, its place in the tree, and the operations the tree answers
// (lookups, bounds, percentages, clipping geometry, copies, colour
// operations). Elements are used on the user-interface thread only.
#pragma once

#include <set>
#include <vector>

#include <afx.h>

#include "platform/mfc/Array.h"
#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTStrokeStyle.h"
#include "toolkit/core/KTTextFormat.h"
#include "toolkit/core/KTTransformMatrix.h"
#include "toolkit/graphics/svg/KTSVGBrush.h"
#include "toolkit/graphics/svg/KTSVGStyle.h"
#include "toolkit/graphics/svg/SvgColorOperation.h"

class CKTGraphicsManager;
class CKTXmlNode;

class CKTSVGBase : public CObject {
    DECLARE_DYNAMIC(CKTSVGBase)

public:
    ~CKTSVGBase() override = default;
    CKTSVGBase(const CKTSVGBase&) = delete;
    CKTSVGBase& operator=(const CKTSVGBase&) = delete;

    // ---- the tree ----
    virtual CStringArray* GetMessageList();
    virtual int IsAlphaPass();
    virtual int IsPreserveAspectRatio() { return 0; }
    CKTSVGBase* GetRoot();
    // The element with this id (not empty), depth first in document order;
    // with defsOnly a non-root group other than "defs" answers null.
    virtual CKTSVGBase* FindById(const CString& id, BOOL defsOnly);
    virtual BOOL FindStyle(const CString& selector, CKTSVGStyle& style);

    // ---- geometry ----
    virtual CKTRect GetBounds() = 0;
    virtual CKTRect GetViewBox() { return CKTRect(); }
    // value (a percentage) into user units against the nearest viewport;
    // FALSE when there is none to ask.
    virtual BOOL ResolvePercent(double& value, BOOL horizontal, BOOL size);
    // The outline used for clipping, owned by the caller, or null. A
    // returned geometry group only refers to geometries the element owns.
    virtual CKTGeometry* CreateGeometry() { return nullptr; }
    virtual CKTGeometry* GetGeometry() { return nullptr; }
    virtual void SetBackgroundColor(const CKTColor&) {}
    virtual void SetPaintOrder(const CString& order) { m_paintOrder = order; }

    // ---- copies ----
    // Every field but the parent and working state; the other element is
    // of the same class.
    virtual void CopyFrom(const CKTSVGBase& other);
    // A new element of this class (a symbol becomes a view box) under
    // parent, or null.
    CKTSVGBase* Clone(CKTSVGBase* parent) const;

    // ---- colour operations: each element of the tree at most once ----
    void Recolor(const CKTColor& from, const CKTColor& to, BOOL keepLightness);
    void ReplaceColor(const CKTColor& oldColor, const CKTColor& newColor);
    void InvertColors();
    void Desaturate(double amount);
    void MakeDarker(double ratio);
    void MakeLighter(double ratio);
    void AdjustAlphaColors();
    void ApplyColorOperation(const KTSvgColorOperation& operation);
    // The walk of a colour operation; done holds what was changed already,
    // forced marks a referenced mask's subtree, which is a target whatever
    // the id filter says.
    virtual void VisitColorOperation(const KTSvgColorOperation& operation, std::set<CKTSVGBase*>& done,
                                     bool forced);
    // Whether colour operations change this element's own brushes (the
    // root's id filter is empty, or names this element or an ancestor).
    BOOL IsColorTarget();
    // Gives the element the document's default fill when neither it nor
    // an ancestor has a fill.
    void ApplyDefaultFill();

    // ---- values ----
    // Reads a transform list attribute; TRUE when it was not empty.
    BOOL ReadTransform(CKTXmlNode& node, const CString& name, BOOL append);
    // Pushes the manager's transform and multiplies in the list; TRUE when
    // something was pushed (the caller pops it after drawing).
    BOOL ApplyTransforms(CKTGraphicsManager& manager) const;
    // A length attribute with percentages resolved against the nearest viewport.
    double ReadLength(CKTXmlNode& node, const CString& name, BOOL horizontal, BOOL size, double defaultValue);
    // Fill rule of the element or its nearest ancestor that sets one; non-zero unless "evenodd".
    BOOL IsNonZeroFillRule() const;
    void EnsureOwnTextFormat();
    // The text format of the element or its nearest ancestor with one, else the document's.
    const CKTTextFormat& GetResolvedTextFormat();
    void SetFontWeight(const CString& text);
    void SetFontStyle(const CString& text);
    void SetTextDecoration(const CString& text);
    void SetTextAnchor(const CString& text);
    void SetBaselineShift(const CString& text);

    // ---- fields ----
    CKTSVGBase* m_parent = nullptr;  // not owned; null for the root
    CString m_id;
    CString m_classSelector;
    CString m_elementName;
    double m_opacity = -1;
    double m_strokeOpacity = -1;
    CKTSVGBrush m_stroke;
    CKTSVGBrush m_effectiveStroke;
    double m_strokeWidth = -1;
    CKTStrokeStyle m_strokeStyle;
    double m_fillOpacity = -1;
    CKTSVGBrush m_fill;
    CString m_fillRule;
    CKTSVGBrush m_effectiveFill;
    CKTSVGBrush m_color;
    CKTPoint m_position;
    CKTTextFormat m_textFormat;
    double m_baselineShift = 0;
    int m_ownFont = 0;
    int m_visible = 1;
    std::vector<CKTTransformMatrix> m_transforms;
    CString m_clipReference;
    CString m_maskReference;
    CString m_startMarker;
    CKTPoint m_startMarkerPoint;
    double m_startMarkerAngle = 0;
    CString m_endMarker;
    CKTPoint m_endMarkerPoint;
    double m_endMarkerAngle = 0;
    CString m_title;
    CString m_description;
    CString m_paintOrder;
    int m_rotationCentreMode = 1;

protected:
    CKTSVGBase() { ResetAttributes(); }
    void ResetAttributes();

    // The element's own brushes and its mask, once.
    void ChangeOwnColors(const KTSvgColorOperation& operation, std::set<CKTSVGBase*>& done, bool forced);

private:
    bool HasFillInAncestry();
};
