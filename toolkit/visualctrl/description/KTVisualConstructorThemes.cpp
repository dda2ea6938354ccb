// The colours of built gauges that their kinds' setters leave alone: the
// current colour set of the gauges with scales, and the stored colour themes
// of every gauge and of its scales, pointers, coloured ranges and level bars.
#include "toolkit/gauges/KTCircularGaugeImpl.h"
#include "toolkit/gauges/KTCircularProgressIndicatorImpl.h"
#include "toolkit/gauges/KTColorIndicatorImpl.h"
#include "toolkit/gauges/KTGaugeColoredRangeObject.h"
#include "toolkit/gauges/KTGaugeDataObject.h"
#include "toolkit/gauges/KTGaugeLevelBarObject.h"
#include "toolkit/gauges/KTGaugeScaleObject.h"
#include "toolkit/gauges/KTLinearGaugeImpl.h"
#include "toolkit/gauges/KTNumericIndicatorImpl.h"
#include "toolkit/gauges/KTStaticGaugeImpl.h"
#include "toolkit/gauges/KTSwitchImpl.h"
#include "toolkit/gauges/KTTextGaugeImpl.h"
#include "toolkit/visual/description/KTVisualInfoGauges.h"
#include "toolkit/visual/description/KTVisualInfoIndicators.h"
#include "toolkit/visual/description/KTVisualInfoNumeric.h"
#include "toolkit/visualctrl/description/KTVisualConstructor.h"

namespace {

// The record's themes replace the list's, so that a gauge configured twice
// from one record holds each theme once.
template <typename Themes, typename List>
void ReplaceAll(Themes& themes, const List& list)
{
    // The removal comes before the copying, so the two arguments must be different containers: a
    // list passed as its own source would be empty before the loop read it. An empty record list
    // leaves the gauge with no themes.
    themes.RemoveAll();
    for (int i = 0; i < list.GetSize(); ++i) themes.Append(list[i]);
}

// The parts were built in record order, one per record, so the record of
// part i is record i (a part the gauge did not make takes nothing).
template <typename Record, typename Part, typename Themes>
void ReplacePartThemes(const CArray<Record*, Record*>& records, int parts, Part part, Themes themesOf)
{
    // Both counts bound the loop. With three records and two parts, records 0 and 1 are used and
    // record 2 is ignored; with two records and three parts, part 2 keeps the themes it has.
    for (int i = 0; i < records.GetSize() && i < parts; ++i) {
        // A null part is skipped but still uses up its index, so the pairs after it stay aligned.
        // The record pointer is dereferenced unchecked, so the array must hold no null entry for a
        // live part.
        if (auto* live = part(i)) ReplaceAll(themesOf(*live), records[i]->m_arColorThemes);
    }
}

}  // namespace

// Works in two steps: the scales, coloured ranges and level bars come first, since the base record
// holds them for any kind of gauge, and then one branch is picked by the gauge's run-time type.
// Each branch also casts the record to the matching type, and a mismatch leaves that kind's own
// colours as they were.
void CKTVisualConstructor::ApplyGaugeColors(CKTGaugeImpl& gauge, const CKTVisualInfo::XGaugeElement& record) const
{
    // The lambda returns auto& so that the live scale's own list is changed. A plain auto would
    // return a temporary copy, which the non-const reference in ReplaceAll cannot bind to.
    ReplacePartThemes(record.m_arScales, gauge.GetScalesCount(), [&](int i) { return gauge.GetScale(i); },
                     [](CKTGaugeScaleObject& scale) -> auto& { return scale.GetColorThemes(); });
    ReplacePartThemes(record.m_arRanges, gauge.GetColoredRangesCount(), [&](int i) { return gauge.GetColoredRange(i); },
                     [](CKTGaugeColoredRangeObject& range) -> auto& { return range.GetColorThemes(); });
    ReplacePartThemes(record.m_arLevelBars, gauge.GetLevelBarsCount(), [&](int i) { return gauge.GetLevelBar(i); },
                     [](CKTGaugeLevelBarObject& bar) -> auto& { return bar.GetColorThemes(); });

    // The first matching type wins, so an object that is both a progress indicator and a circular
    // gauge takes only this branch. Once the gauge matches, a record of the wrong kind does not
    // lead on to the later branches.
    if (auto* progress = dynamic_cast<CKTCircularProgressIndicatorImpl*>(&gauge)) {
        if (const auto* own = dynamic_cast<const CKTVisualInfo::XElementCircularProgress*>(&record)) {
            ReplaceAll(progress->m_states, own->m_arProgressThemes);
        }
    } else if (auto* circular = dynamic_cast<CKTCircularGaugeImpl*>(&gauge)) {
        if (const auto* own = dynamic_cast<const CKTVisualInfo::XElementCircular*>(&record)) {
            // The current colours and the stored themes are separate members, so both are written.
            circular->GetColors() = own->m_Colors;
            // Copy overwrites the whole array, so no RemoveAll is needed to keep a second run from
            // doubling the themes.
            circular->m_arColorThemes.Copy(own->m_arColorThemes);
            // The pointer records are read from the derived record, so this step has to wait for
            // the cast, unlike the scales above.
            ReplacePartThemes(own->m_arPointers, gauge.GetPointersCount(), [&](int i) { return gauge.GetPointer(i); },
                             [](CKTGaugeDataObject& pointer) -> auto& { return pointer.m_themes; });
        }
    } else if (auto* linear = dynamic_cast<CKTLinearGaugeImpl*>(&gauge)) {
        if (const auto* own = dynamic_cast<const CKTVisualInfo::XElementLinear*>(&record)) {
            linear->GetColors() = own->m_Colors;
            ReplaceAll(linear->m_themes, own->m_arColorThemes);
            ReplacePartThemes(own->m_arPointers, gauge.GetPointersCount(), [&](int i) { return gauge.GetPointer(i); },
                             [](CKTGaugeDataObject& pointer) -> auto& { return pointer.m_themes; });
        }
    } else if (auto* numeric = dynamic_cast<CKTNumericIndicatorImpl*>(&gauge)) {
        if (const auto* own = dynamic_cast<const CKTVisualInfo::XElementNumeric*>(&record)) {
            ReplaceAll(numeric->m_themes, own->m_arColorThemes);
        }
    } else if (auto* fixed = dynamic_cast<CKTStaticGaugeImpl*>(&gauge)) {
        // The static kinds share one record base, which is cast once here and then narrowed again
        // for the lamp, text and switch below.
        const auto* own = dynamic_cast<const CKTVisualInfo::XStaticGaugeElement*>(&record);
        if (own == nullptr) return;
        // A static gauge can take two lists: the common one here, and a second from
        // m_arColorThemesOwn if it is one of the three kinds below. Any other static gauge stops
        // at the common list.
        ReplaceAll(fixed->m_themes, own->m_arColorThemes);
        if (auto* lamp = dynamic_cast<CKTColorIndicatorImpl*>(fixed)) {
            if (const auto* colour = dynamic_cast<const CKTVisualInfo::XElementColor*>(own)) {
                ReplaceAll(lamp->m_states, colour->m_arColorThemesOwn);
            }
        } else if (auto* text = dynamic_cast<CKTTextGaugeImpl*>(fixed)) {
            if (const auto* words = dynamic_cast<const CKTVisualInfo::XElementText*>(own)) {
                ReplaceAll(text->m_states, words->m_arColorThemesOwn);
            }
        } else if (auto* toggle = dynamic_cast<CKTSwitchImpl*>(fixed)) {
            if (const auto* states = dynamic_cast<const CKTVisualInfo::XElementSwitch*>(own)) {
                ReplaceAll(toggle->m_colorStates, states->m_arColorThemesOwn);
            }
        }
    }
}
