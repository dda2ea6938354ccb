// The base of every SVG element: the presentation values every element
// carries, its place in the tree, and the operations the tree answers
// (lookups, bounds, percentages, clipping geometry, copies, colour
// operations). Elements are used on the user-interface thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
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
class KTSvgPaintScope;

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
    // The element a reference read now names: from the root, else from this
    // element and each ancestor in turn (containers still being read are
    // not in the root's tree yet, unless the document's id table holds
    // them); null when none.
    CKTSVGBase* FindReferenced(const CString& id);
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
    // The first paint order that reaches an element stays (see the source).
    virtual void SetPaintOrder(const CString& order);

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

    // ---- drawing ----
    // Draws the element through the manager; 1 when drawn (also for
    // elements that draw nothing themselves), 0 for a path without geometry.
    virtual int Draw(CKTGraphicsManager& manager);
    // Called once per export on the root before drawing, so that an element
    // can ready the manager; groups hand it to every child. No element
    // needs it yet.
    virtual void PrepareManager(CKTGraphicsManager&) {}
    // The start and end markers at the anchors found while reading;
    // whether one was drawn.
    BOOL DrawMarkers(CKTGraphicsManager& manager);

    // ---- presentation attributes and styles ----
    // Every presentation attribute of the XML element, the "style"
    // attribute over them; append adds the "transform" list to the one held.
    void ReadStyleAttributes(CKTXmlNode& node, BOOL append);
    // The stroke caps, join, dashes and dash offset the element sets.
    void ReadStrokeStyleAttributes(CKTXmlNode& node);
    // The font attributes the element sets, into its own text format.
    void ReadFontAttributes(CKTXmlNode& node);
    // Applies the properties the record sets.
    void ApplyStyle(const CKTSVGStyle& style);
    // Declarations ("fill: red; opacity: .5"); nothing for empty text.
    void ApplyStyleText(const CString& text);
    void ReadStyleAttribute(CKTXmlNode& node, const CString& name);
    // Whitespace is dropped; an empty value keeps the reference, one that
    // is not a url reference empties it.
    void SetClipPathReference(const CString& value);
    void SetMaskReference(const CString& value);
    // The rule pass after reading: leaves take their class (or, when no
    // class matched, their type) rules, ancestors first; groups pass it on.
    virtual void ApplyCssRules();
    // Gradient references left open while reading are looked up again.
    virtual void ResolveReferences() {}
    void ApplyClassStyles();
    // This element's class (or type) rules from the document's rules.
    void ApplyOwnClassStyles(const std::map<CString, CKTSVGStyle>& rules);
    // Every rule of the tree below, the first of each selector in lookup
    // order (a group's own rules, then its children depth first).
    virtual void CollectRules(std::map<CString, CKTSVGStyle>&) const {}
    // Whether this element or one below it holds style rules.
    virtual bool HasRules() const { return false; }

    // ---- resolution for drawing: from the element towards the root ----
    // The paint to draw with (own, inherited, currentColor, the default
    // black fill when withDefault asks for a fill, a referenced gradient's
    // brush) carrying the effective opacity; see the source.
    CKTSVGBrush& GetPaintBrush(BOOL fill, BOOL withDefault);
    // The nearest fill (stroke) opacity, 1 when none, times the element's
    // and every ancestor's opacity, each clamped to 0..1; -1 when nothing
    // along the way sets either.
    double GetFillOpacity();
    double GetStrokeOpacity();
    // The nearest width of 0 or more; 1 (withDefault) or -1 when none.
    double GetStrokeWidth(BOOL withDefault);
    // The nearest stroke style that is not the default one, or null.
    const CKTStrokeStyle* GetStrokeStyle();
    // GetStrokeStyle with dash lengths and offset divided by a width above
    // 1; such a copy is made in scaledCopy, which owns it.
    const CKTStrokeStyle* GetScaledStrokeStyle(double width, std::unique_ptr<CKTStrokeStyle>& scaledCopy);
    // The nearest own format with a family and a size, else the document's.
    const CKTTextFormat& GetTextFormat();
    // The nearest fill rule that is set, empty when none.
    CString GetFillRule() const;
    // The nearest paint order code that is set, empty when none.
    CString GetPaintOrder() const;
    // Positions of "f" and "s" in the paint order; 0 and 1 without one.
    int GetFillOrderIndex() const;
    int GetStrokeOrderIndex() const;
    // Puts back the opacities GetPaintBrush gave the element's brushes.
    void RestorePaintOpacities();

    // Set while a mask's opacity brush is resolved: no alpha-pass copy then.
    static int s_preparingMask;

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
    // Fill and outline in the element's paint order (outline first when
    // the stroke comes before the fill), each in the element's paint scope.
    using PaintCall = std::function<void(const KTSvgPaintScope&)>;
    void DrawPainted(CKTGraphicsManager& manager, const PaintCall& fill, const PaintCall& stroke);
    void ResetAttributes();

    // The element's own brushes and its mask, once.
    void ChangeOwnColors(const KTSvgColorOperation& operation, std::set<CKTSVGBase*>& done, bool forced);

private:
    bool HasFillInAncestry();
    // Steps of GetPaintBrush before the opacity.
    CKTSVGBrush& FindPaintSource(BOOL fill, BOOL withDefault);
    double GetEffectiveOpacity(double CKTSVGBase::*own) const;
    void ApplyFontStyle(const CKTSVGStyle& style);
    void ApplyVisibility(const CString& visibility, const CString& display);

    // Brushes whose opacity GetPaintBrush changed while drawing, to put back.
    std::vector<CKTSVGBrush*> m_opacityChanged;
};
