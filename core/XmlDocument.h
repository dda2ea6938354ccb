// One XML document held as its 8-bit text (UTF-8, the ANSI code page) plus an
// index of where each element lies in it. There is no node tree: navigation
// walks the index, editing splices the text and keeps the index true.
//
// Not thread-safe: a document belongs to the thread that uses it (the
// configuration readers and writers each use a short-lived one).
#pragma once

#include <afx.h>

#include "core/XmlElementIndex.h"

#include <string>

class CXmlDocument {
public:
    // Byte-order-mark flags that loading finds and saving honours.
    static constexpr int kMarkUtf16LE = 0x1;
    static constexpr int kMarkUtf8 = 0x4;
    static constexpr int kMarkUtf16BE = 0x80;
    static constexpr int kMarkFlags = kMarkUtf16LE | kMarkUtf8 | kMarkUtf16BE;

    // AddElement options.
    static constexpr int kAddChild = 0x1;
    static constexpr int kAddNoLineBreaks = 0x2;

    CXmlDocument();
    explicit CXmlDocument(LPCTSTR text);
    ~CXmlDocument();
    CXmlDocument(const CXmlDocument&) = delete;
    CXmlDocument& operator=(const CXmlDocument&) = delete;

    // Null means an empty text. Starts a new result record, then parses.
    bool SetDocumentText(LPCTSTR text);
    // Rebuilds the index; true when the text is well-formed with one root.
    bool ParseDocument();

    CString GetDocumentText() const { return CString(std::string_view(m_text)); }
    const std::string& GetText() const { return m_text; }
    const CString& GetResult() const { return m_result; }
    int GetDocFlags() const { return m_docFlags; }
    void SetDocFlags(int flags) { m_docFlags = flags & kMarkFlags; }

    // Navigation: three positions over the index (0 = none).
    bool FindElement(LPCTSTR name = nullptr);
    bool FindChildElement(LPCTSTR name = nullptr);
    bool IntoElement();
    bool OutOfElement();
    int GetParentPosition() const { return m_parent; }
    int GetCurrentPosition() const { return m_current; }
    int GetChildPosition() const { return m_child; }
    bool HasCurrentElement() const { return m_nodeKind == 1; }

    CString GetElementData(int element) const;
    CString GetChildData() const { return GetElementData(m_child); }
    CString GetTagName(int element) const;

    // Editing.
    bool AddElement(LPCTSTR name, LPCTSTR text = nullptr, int options = 0);
    bool AddChildElement(LPCTSTR name, LPCTSTR text = nullptr) { return AddElement(name, text, kAddChild); }
    bool SetAttribute(int element, LPCTSTR name, LPCTSTR value);

    // Files.
    bool Load(LPCTSTR path);
    bool Save(LPCTSTR path);
    static bool WriteTextFile(LPCTSTR path, LPCTSTR text, CString* result = nullptr, int* flags = nullptr);
    static bool WriteTextFile(LPCTSTR path, const std::string& text, CString* result, int* flags);

    // The index, for inspection: elements are 1 .. GetElementCount().
    int GetElementCount() const { return m_nextFree - 1; }
    const XmlElementRecord& GetElementRecord(int element) const { return m_index[element]; }
    bool HasParseError() const { return (m_index[0].flags & XmlElementRecord::kParseError) != 0; }

private:
    struct OpenElement {
        int element;
        int nameStart;
        int nameLength;
    };

    XmlElementRecord& Record(int element) { return m_index[element]; }
    const XmlElementRecord& Record(int element) const { return m_index[element]; }
    void ResetIndex();
    void ClearPositions();
    int TakeIndex();
    int ParseElements();
    void CloseOpenElements(std::vector<OpenElement>& open, size_t keep, int closingOffset);
    void LinkAsLastChild(int parent, int element);
    void LinkAfter(int sibling, int element);
    int NameLength(int element) const;
    bool MatchesName(int element, const char* name, int nameLength) const;
    void Splice(int at, int removeCount, const std::string& insert);
    void ShiftSubtree(int element, int delta);
    void AdjustPositions(int element, int delta);
    bool IsValidPosition(int element) const { return element > 0 && element < m_nextFree; }

    std::string m_text;   // the document; UTF-8, no NUL
    CString m_result;     // result record of the last load, parse or save
    int m_parent = 0;
    int m_current = 0;
    int m_child = 0;
    int m_nextFree = 1;
    int m_nodeKind = 0;   // 1 while there is a current element
    int m_docFlags = 0;
    CXmlElementIndex m_index;
};
