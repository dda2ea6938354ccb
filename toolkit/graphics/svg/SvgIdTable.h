// The ids of one SVG document in a table, so that a reference ("use", a
// gradient's "href", a paint, clip path, mask or marker) is found without
// searching the tree. The table answers as the tree's own depth-first
// search does: the first element with the id in document order. While the
// document is read it takes each element as its attributes are read, so it
// also knows the elements whose containers are still being read; after
// reading, and after any later change to the tree, it is made again from the
// tree on the next lookup.
#pragma once

#include <string>
#include <unordered_map>

#include <afx.h>

class CKTSVGBase;
class CKTSVGGroup;

class KTSvgIdTable {
public:
    void BeginReading();
    void EndReading();
    // Whether the table holds every element read so far, those inside
    // containers still being read included.
    bool HoldsElementsBeingRead() const { return m_reading && m_valid; }
    // While reading: an element whose id was just read.
    void Note(CKTSVGBase& element);
    // Elements were added to or removed from the tree.
    void TreeChanged(bool removed);
    // The first element with the id in the tree under root, or null.
    CKTSVGBase* Find(CKTSVGGroup& root, const CString& id);

private:
    void Build(CKTSVGGroup& root);

    std::unordered_map<std::string, CKTSVGBase*> m_elements;
    bool m_valid = false;
    bool m_reading = false;
};
