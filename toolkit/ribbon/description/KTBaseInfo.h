// Base of the toolkit's XML descriptions (the ribbon, its customisation):
// the description object with its version, version stamp and flags, the
// base of every element record, and the id and image records elements use.
// Descriptions are tagged text (KTTagManager); each concrete description
// reads and writes its own root and header.
#pragma once

#include <afx.h>

#include <memory>
#include <vector>

#include "toolkit/graphics/KTToolBarImages.h"

class CKTBaseInfo {
public:
    static constexpr LPCSTR kTagHeader = "HEADER";
    static constexpr LPCSTR kTagVersion = "VERSION";
    static constexpr LPCSTR kTagVersionStamp = "VERSION_STAMP";
    static constexpr LPCSTR kTagName = "NAME";
    static constexpr LPCSTR kTagValue = "VALUE";
    static constexpr LPCSTR kTagId = "ID";
    static constexpr LPCSTR kTagElementName = "ELEMENT_NAME";
    static constexpr LPCSTR kTagAccTestingName = "ACCTESTING_NAME";

    // Base of every element record: its kind name and accessibility name.
    class XBase {
    public:
        explicit XBase(LPCSTR elementName) : m_strElementName(elementName) {}
        virtual ~XBase() = default;
        XBase(const XBase&) = delete;
        XBase& operator=(const XBase&) = delete;

        // Reads the accessibility name (unchanged when absent); true.
        virtual BOOL FromTag(const CString& text);
        // Appends "ELEMENT_NAME" and "ACCTESTING_NAME".
        virtual void ToTag(CString& text) const;

        const CString& GetElementName() const { return m_strElementName; }

        CString m_strElementName;
        CString m_strAccTestingName;
    };

    // A symbolic name and a number (a command or resource id).
    struct XID {
        CString m_Name;
        LONG m_Value = 0;

        // "NAME" and "VALUE" items; true when "VALUE" was there, else
        // whether "NAME" was.
        BOOL ReadFields(const CString& text);
        // As ReadFields; a text without either item is taken whole as the name.
        BOOL FromTag(const CString& text);
        void ToTag(CString& text) const;
        bool IsEmpty() const { return m_Name.IsEmpty() && m_Value == 0; }
    };

    // An id with the image list it names; the list is filled by a loader.
    class XImage {
    public:
        XImage() = default;
        XImage(const XImage&) = delete;
        XImage& operator=(const XImage&) = delete;

        // The id, whenever it names images (loaded or not).
        void ToTag(CString& text) const;

        XID m_ID;
        int m_bDontScale = 0;  // set: loaders leave the list at its loaded size
        CKTToolBarImages m_Image;
    };

    using ElementFactory = XBase* (*)(const CString& elementName);

    CKTBaseInfo(int version, DWORD flags) : m_nVersion(version), m_dwFlags(flags) {}
    virtual ~CKTBaseInfo() = default;
    CKTBaseInfo(const CKTBaseInfo&) = delete;
    CKTBaseInfo& operator=(const CKTBaseInfo&) = delete;

    // Reads a whole document under one damage check, whoever calls: a text
    // with an item never closed is refused before anything is read; one in
    // which a reader met damage (a number that is no number or beyond 32
    // bits, a value of a form no writer writes) is refused after the read,
    // the description then holding what was read before. True only for a
    // document read whole; GetProblems says why not, GetLeftOut what a sound
    // text held that the description goes without (kinds nothing makes,
    // items no reader knows, nesting past a limit).
    BOOL FromTag(const CString& text);
    virtual void ToTag(CString& text) const = 0;

    // Of the last FromTag: empty after one that read the text whole (or
    // found no document at all).
    const std::vector<CString>& GetProblems() const { return m_problems; }
    const std::vector<CString>& GetLeftOut() const { return m_leftOut; }

    // A record of the kind named by the text's "ELEMENT_NAME", read from the
    // whole text; null without a factory, a name or a kind the factory knows.
    static std::unique_ptr<XBase> CreateElement(const CString& text, ElementFactory factory);

    int GetVersion() const { return m_nVersion; }
    int GetVersionStamp() const { return m_nVersionStamp; }
    DWORD GetFlags() const { return m_dwFlags; }
    void SetVersionStamp(int stamp) { m_nVersionStamp = stamp; }
    void SetFlags(DWORD flags) { m_dwFlags = flags; }

protected:
    // The document's own reading; true when its root and header were found.
    virtual BOOL ReadDocument(const CString& text) = 0;

    int m_nVersion;
    int m_nVersionStamp = 0;
    DWORD m_dwFlags;

private:
    std::vector<CString> m_problems;  // of the last text read
    std::vector<CString> m_leftOut;
};

// Splits a path at either separator into its file name and extension (with
// the leading dot), dropping drive and folder.
void SplitFileNameExt(const CString& path, CString& name, CString& extension);
