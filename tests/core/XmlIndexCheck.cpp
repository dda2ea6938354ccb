/*
 * Compares the element indexes of two documents and describes the first difference in one line of
 * text, which stays empty when they agree. Each index is flattened into a list of visits in
 * document order, and the lists are compared place by place, so the two documents may number their
 * elements differently. Along the way the sibling links of the edited document are checked against
 * each other, and at the end its record 0 is checked against its text.
 */
#include "XmlIndexCheck.h"

#include <sstream>
#include <vector>

namespace {

struct Visit {
    int element;
    int depth;
};

// Elements in document order with their depth, walking the links only.
std::vector<Visit> WalkInOrder(const CXmlDocument& document) {
    std::vector<Visit> order;
    const int limit = document.GetElementCount() + 1;
    int element = document.GetElementRecord(0).firstChild;
    int depth = 0;
    // The size bound ends a walk whose sibling links run in a circle. The list then holds more
    // entries than the document has elements.
    while (element != 0 && static_cast<int>(order.size()) <= limit) {
        order.push_back({element, depth});
        const XmlElementRecord& record = document.GetElementRecord(element);
        if (record.firstChild != 0) {
            element = record.firstChild;
            ++depth;
            continue;
        }
        // Climbs from a last sibling until some level has a next sibling. In <a><b/></a> the climb
        // from b passes a, which has none, and reaches 0, which ends the walk.
        while (element != 0 && document.GetElementRecord(element).nextSibling == 0) {
            element = document.GetElementRecord(element).parent;
            --depth;
        }
        if (element != 0) {
            element = document.GetElementRecord(element).nextSibling;
        }
    }
    return order;
}

}  // namespace

std::string CompareIndexes(const CXmlDocument& edited, const CXmlDocument& parsed) {
    std::ostringstream problem;
    const std::vector<Visit> a = WalkInOrder(edited);
    const std::vector<Visit> b = WalkInOrder(parsed);
    if (a.size() != b.size()) {
        problem << "element count " << a.size() << " vs " << b.size();
        return problem.str();
    }
    for (size_t i = 0; i < a.size(); ++i) {
        const XmlElementRecord& x = edited.GetElementRecord(a[i].element);
        const XmlElementRecord& y = parsed.GetElementRecord(b[i].element);
        if (a[i].depth != b[i].depth || x.start != y.start || x.length != y.length || x.tagLengths != y.tagLengths ||
            x.IsUnended() != y.IsUnended()) {
            problem << "element " << i << " (" << edited.GetTagName(a[i].element) << "): start " << x.start << "/"
                    << y.start << " length " << x.length << "/" << y.length << " tags " << x.StartTagLength() << "+"
                    << x.EndTagLength() << "/" << y.StartTagLength() << "+" << y.EndTagLength() << " depth "
                    << a[i].depth << "/" << b[i].depth;
            return problem.str();
        }
        // The first sibling's prevSibling holds the last sibling, not 0, so an only child points
        // to itself. Only the edited document's links are checked this way.
        const int first = edited.GetElementRecord(x.parent).firstChild;
        const int last = edited.GetElementRecord(first).prevSibling;
        if (x.nextSibling == 0 && last != a[i].element) {
            problem << "element " << i << " is last but its first sibling's link says " << last;
            return problem.str();
        }
        if (x.nextSibling != 0 && edited.GetElementRecord(x.nextSibling).prevSibling != a[i].element) {
            problem << "element " << i << " and its next sibling disagree";
            return problem.str();
        }
    }
    if (edited.GetElementRecord(0).length != static_cast<int>(edited.GetText().size())) {
        problem << "document length " << edited.GetElementRecord(0).length << " vs text " << edited.GetText().size();
    }
    return problem.str();
}

std::string CheckIndexMatchesText(const CXmlDocument& edited) {
    CXmlDocument parsed(edited.GetDocumentText());
    return CompareIndexes(edited, parsed);
}
