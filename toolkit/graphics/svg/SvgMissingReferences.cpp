/*
 * Lists the paint servers, clip paths, masks and gradient links that a document names but lacks. A
 * stack walk hands each element to a checker, which looks ids up from the root and adds a message
 * for each new pair of kind and id. Gradient links have to be resolved before, as the checker only
 * looks at the result.
 */
#include "toolkit/graphics/svg/SvgMissingReferences.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/graphics/svg/KTSVGBase.h"
#include "toolkit/graphics/svg/KTSVGGradient.h"
#include "toolkit/graphics/svg/KTSVGGroup.h"
#include "toolkit/graphics/svg/KTSVGMask.h"
#include "toolkit/graphics/svg/KTSVGText.h"

namespace {

class MissingReferences {
public:
    MissingReferences(CKTSVGBase& root, CStringArray& messages) : m_root(root), m_messages(messages) {}

    void Check(CKTSVGBase& element)
    {
        // As drawing resolves them: a paint server is a gradient, a clip
        // path any other element, a mask a mask.
        CheckPaint(element.m_fill);
        CheckPaint(element.m_stroke);
        if (!element.m_clipReference.IsEmpty()) {
            CKTSVGBase* target = m_root.FindById(element.m_clipReference, FALSE);
            // An element that names itself as its clip path counts as missing too.
            if (target == nullptr || target == &element) Report("cannot find clip path: %s", element.m_clipReference);
        }
        if (!element.m_maskReference.IsEmpty() &&
            dynamic_cast<CKTSVGMask*>(m_root.FindById(element.m_maskReference, FALSE)) == nullptr)
            Report("cannot find mask: %s", element.m_maskReference);
        // A gradient whose href names no other gradient inherits nothing.
        if (auto* gradient = dynamic_cast<CKTSVGGradient*>(&element);
            gradient != nullptr && !gradient->m_hrefReference.IsEmpty() && gradient->m_referencedGradient == nullptr)
            Report("cannot find gradient: %s", gradient->m_hrefReference);
    }

private:
    void CheckPaint(const CKTSVGBrush& paint)
    {
        // The cast gives null for an unknown id and for an element of another kind alike, so a
        // fill that names a mask is reported as well.
        if (!paint.m_paintReference.IsEmpty() &&
            dynamic_cast<CKTSVGGradient*>(m_root.FindById(paint.m_paintReference, FALSE)) == nullptr)
            Report("cannot find paint server: %s", paint.m_paintReference);
    }

    void Report(LPCSTR format, const CString& id)
    {
        // The address of the format text stands for the kind. Fill and stroke share the one in
        // CheckPaint, so an id missing in both gives one message.
        if (!m_reported.insert({format, id.str()}).second) return;
        CString message;
        message.Format(format, static_cast<LPCSTR>(id));
        m_messages.Add(message);
    }

    CKTSVGBase& m_root;
    CStringArray& m_messages;
    std::set<std::pair<LPCSTR, std::string>> m_reported;
};

}  // namespace

void SvgReportMissingReferences(CKTSVGBase& root, CStringArray& messages)
{
    MissingReferences check(root, messages);
    // The tree is as deep and as large as the reader allowed; walked
    // without recursion all the same.
    std::vector<CKTSVGBase*> pending{&root};
    while (!pending.empty()) {
        // The child pushed last is taken first, so messages for siblings come in reverse document
        // order.
        CKTSVGBase* element = pending.back();
        pending.pop_back();
        check.Check(*element);
        if (auto* group = dynamic_cast<CKTSVGGroup*>(element))
            for (const auto& child : group->m_children) pending.push_back(child.get());
        // Runs are kept apart from a group's children and need this step to be checked.
        if (auto* text = dynamic_cast<CKTSVGText*>(element))
            for (const auto& run : text->m_runs) pending.push_back(run.get());
    }
}
