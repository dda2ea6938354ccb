// The gauge, diagram-item and hosted-control branches of the constructor.
#include "platform/afxwin/CWnd.h"

#include "toolkit/visualctrl/description/KTVisualConstructor.h"

#include "toolkit/controls/KTEdit.h"
#include "toolkit/diagrams/KTDiagramConnector.h"
#include "toolkit/diagrams/KTDiagramElbowConnector.h"
#include "toolkit/diagrams/KTDiagramImageObject.h"
#include "toolkit/diagrams/KTDiagramShape.h"
#include "toolkit/diagrams/KTDiagramShelfConnector.h"
#include "toolkit/diagrams/KTDiagramTableShape.h"
#include "toolkit/diagrams/KTDiagramVisualContainer.h"
#include "toolkit/gauges/KTAnalogClock.h"
#include "toolkit/gauges/KTCircularGaugeImpl.h"
#include "toolkit/gauges/KTCircularProgressIndicatorImpl.h"
#include "toolkit/gauges/KTColorIndicatorImpl.h"
#include "toolkit/gauges/KTDigitalClock.h"
#include "toolkit/gauges/KTImageGaugeImpl.h"
#include "toolkit/gauges/KTKnob.h"
#include "toolkit/gauges/KTLinearGaugeImpl.h"
#include "toolkit/gauges/KTNumericDateTimeIndicatorImpl.h"
#include "toolkit/gauges/KTNumericIndicatorImpl.h"
#include "toolkit/gauges/KTStaticFrameImpl.h"
#include "toolkit/gauges/KTStaticGaugeImpl.h"
#include "toolkit/gauges/KTSwitchImpl.h"
#include "toolkit/gauges/KTTextGaugeImpl.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/visual/KTVisualContainer.h"
#include "toolkit/visual/description/KTVisualInfoDiagrams.h"
#include "toolkit/visual/description/KTVisualInfoGauges.h"
#include "toolkit/visual/description/KTVisualInfoIndicators.h"
#include "toolkit/visualctrl/KTEditVisualObject.h"
#include "toolkit/visualctrl/KTGridVisualObject.h"
#include "toolkit/visualctrl/KTWndHostVisualObject.h"

namespace {

CKTGaugeImpl* NewGauge(const CString& kind)
{
    if (kind == "CircularGauge") return new CKTCircularGaugeImpl;
    if (kind == "Knob") return new CKTKnob;
    if (kind == "AnalogClock") return new CKTAnalogClock;
    if (kind == "CircularProgressIndicator") return new CKTCircularProgressIndicatorImpl;
    if (kind == "LinearGauge") return new CKTLinearGaugeImpl;
    if (kind == "NumericIndicator") return new CKTNumericIndicatorImpl(0);
    if (kind == "NumericDateTimeIndicator") return new CKTNumericDateTimeIndicatorImpl(1);
    if (kind == "ColorIndicator") return new CKTColorIndicatorImpl;
    if (kind == "TextIndicator") return new CKTTextGaugeImpl("", CKTBrush(CKTColor(0.0, 0.0, 0.0, 1.0)));
    if (kind == "Image") return new CKTImageGaugeImpl;
    if (kind == "Switch") return new CKTSwitchImpl;
    if (kind == "Frame") return new CKTStaticFrameImpl;
    if (kind == "DigitalClock") return new CKTDigitalClock(1);
    return nullptr;
}

CKTDiagramVisualObject* NewDiagramItem(const CString& kind)
{
    if (kind == "DiagramConnector") return new CKTDiagramConnector;
    if (kind == "DiagramConnectorShelf") return new CKTDiagramShelfConnector(10.0);
    if (kind == "DiagramConnectorElbow") return new CKTDiagramElbowConnector(0);
    if (kind == "DiagramShape") return new CKTDiagramShape;
    if (kind == "DiagramTable") return new CKTDiagramTableShape;
    if (kind == "DiagramImage") return new CKTDiagramImageObject;
    return nullptr;
}

bool HasTextFormat(const CKTTextFormat& format)
{
    return !format.GetFamily().IsEmpty() && format.GetSize() != 0.0f;
}

}  // namespace

CKTBaseVisualObject* CKTVisualConstructor::CreateGauge(const CKTVisualInfo::XElement& record,
                                                       CKTVisualContainer* container) const
{
    CKTGaugeImpl* gauge = NewGauge(record.GetElementName());
    if (gauge == nullptr) return nullptr;
    if (container != nullptr) gauge->SetDPI(container->GetDPI());
    ApplyGauge(*gauge, record);
    return gauge;
}

void CKTVisualConstructor::ApplyGauge(CKTGaugeImpl& gauge, const CKTVisualInfo::XElement& base) const
{
    ApplyElementBase(gauge, base);
    const auto* record = dynamic_cast<const CKTVisualInfo::XGaugeElement*>(&base);
    if (record == nullptr) return;
    gauge.SetInteractive(record->m_bIsInteractive);
    gauge.SetToolTip(record->m_strToolTip, record->m_strDescription);
    gauge.SetFrameSize(record->m_nFrameSize);
    gauge.SetCornerRadius(record->m_dblRadius, TRUE);
    if (const auto* text = dynamic_cast<const CKTVisualInfo::XElementText*>(record)) {
        auto* indicator = dynamic_cast<CKTTextGaugeImpl*>(&gauge);
        if (indicator == nullptr) return;
        if (HasTextFormat(text->m_fmtText)) indicator->SetTextFormat(text->m_fmtText);
    } else if (const auto* frame = dynamic_cast<const CKTVisualInfo::XElementFrame*>(record)) {
        if (auto* live = dynamic_cast<CKTStaticFrameImpl*>(&gauge)) {
            live->SetStrokeStyle(frame->m_strokeStyle, FALSE);
            live->SetFrameSize(frame->m_dblFrameSize, FALSE);
        }
    } else if (const auto* image = dynamic_cast<const CKTVisualInfo::XElementImage*>(record)) {
        if (auto* live = dynamic_cast<CKTImageGaugeImpl*>(&gauge)) {
            live->SetImageAlign(image->m_AlignHorz, image->m_AlignVert, image->m_bLockAspectRatio, FALSE);
            CKTImage picture;
            ApplyImage(picture, image->m_Image);
            live->SetImage(picture, FALSE);
        }
    }
}

CKTBaseVisualObject* CKTVisualConstructor::CreateDiagramItem(const CKTVisualInfo::XElement& base,
                                                             CKTVisualContainer* container) const
{
    const auto* record = dynamic_cast<const CKTVisualInfo::XDiagramElement*>(&base);
    if (record == nullptr) return nullptr;
    CKTDiagramVisualObject* item = nullptr;
    if (record->GetElementName() == "DiagramCustom" || !record->m_strCustomName.IsEmpty()) {
        auto* diagram = dynamic_cast<CKTDiagramVisualContainer*>(container);
        if (diagram != nullptr) item = diagram->CreateCustomItem(record->m_strCustomName);
    } else {
        item = NewDiagramItem(record->GetElementName());
    }
    if (item == nullptr) return nullptr;
    if (container != nullptr) item->SetDPI(container->GetDPI());
    ApplyDiagramItem(*item, *record);
    return item;
}

void CKTVisualConstructor::ApplyDiagramItem(CKTDiagramVisualObject& item, const CKTVisualInfo::XElement& base) const
{
    ApplyElementBase(item, base);
    const auto* record = dynamic_cast<const CKTVisualInfo::XDiagramElement*>(&base);
    if (record == nullptr) return;
    item.SetItemID(CKTDiagramItemID(record->m_idItem.m_nID, record->m_idItem.m_bConnector));
    item.SetItemFillBrush(record->m_brFill);
    item.SetOutlineBrush(record->m_brOutline);
    item.SetShadowBrush(record->m_brShadow);
    item.SetThickness(record->m_dThickness);
    item.SetStrokeStyle(record->m_StrokeStyle);
}

CKTBaseVisualObject* CKTVisualConstructor::CreateHostedControl(const CKTVisualInfo::XElement& base,
                                                               CKTVisualContainer* container) const
{
    const auto* record = dynamic_cast<const CKTVisualInfo::XControlElement*>(&base);
    if (record == nullptr) return nullptr;
    const CString& kind = record->GetElementName();
    CKTWndHostVisualObject* object = nullptr;
    if (kind == "ControlHost") {
        object = new CKTWndHostVisualObject(nullptr, FindClass(record->m_strRTCName, RUNTIME_CLASS(CWnd)));
    } else if (kind == "ControlEdit") {
        object = new CKTEditVisualObject(nullptr, FindClass(record->m_strRTCName, RUNTIME_CLASS(CKTEdit)));
    } else if (kind == "ControlGrid") {
        object = new CKTGridVisualObject(nullptr, FindClass(record->m_strRTCName, RUNTIME_CLASS(CKTGridCtrl)));
    } else {
        return nullptr;
    }
    if (container != nullptr) object->SetDPI(container->GetDPI());
    ApplyHostedControl(*object, *record);
    return object;
}

void CKTVisualConstructor::ApplyHostedControl(CKTWndHostVisualObject& object,
                                              const CKTVisualInfo::XElement& base) const
{
    ApplyElementBase(object, base);
    const auto* record = dynamic_cast<const CKTVisualInfo::XControlElement*>(&base);
    if (record == nullptr) return;
    object.SetTextFormat(record->m_fmtText);
    if (const auto* edit = dynamic_cast<const CKTVisualInfo::XElementControlEdit*>(record)) {
        if (auto* live = dynamic_cast<CKTEditVisualObject*>(&object)) {
            live->SetColors(edit->m_Colors);
            live->SetText(edit->m_strText);
            live->SetPrompt(edit->m_strPrompt);
        }
    } else if (const auto* grid = dynamic_cast<const CKTVisualInfo::XElementControlGrid*>(record)) {
        if (auto* live = dynamic_cast<CKTGridVisualObject*>(&object)) live->SetColors(grid->m_Colors);
    } else if (const auto* host = dynamic_cast<const CKTVisualInfo::XElementControlHost*>(record)) {
        object.SetColors(host->m_Colors);
    }
}
