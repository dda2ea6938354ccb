// A document: created by version code (5 newest down to 1, 0 the newest
// registered), loaded from text or memory, saved in its declared encoding,
// given a declaration, and re-indented through an identity stylesheet.
#pragma once

#include "toolkit/graphics/xml/KTXmlComment.h"
#include "toolkit/graphics/xml/KTXmlElement.h"
#include "toolkit/graphics/xml/KTXmlParseError.h"
#include "toolkit/graphics/xml/KTXmlNodeList.h"
#include "toolkit/graphics/xml/KTXmlProcessingInstruction.h"

class CFile;

class CKTXmlDocument : public CKTXmlNode {
public:
    static constexpr int kNewestVersion = 5;

    CKTXmlDocument() : CKTXmlNode(IID_IXMLDOMDocument) {}

    // TRUE when a document is held or could be created; version 0 tries
    // the classes from the newest down.
    BOOL EnsureCreated(int version = 0);
    // The version code the document was created with, 0 before.
    int GetVersion() const { return m_version; }

    BOOL LoadXmlText(const CString& text);
    BOOL LoadFromMemory(const void* bytes, UINT size);
    BOOL SaveToFile(CFile& file);

    BOOL GetDocumentElement(CKTXmlElement& element);
    BOOL GetParseError(CKTXmlParseError& error);
    BOOL CreateElement(const CString& name, const CString& namespaceUri, CKTXmlElement& element);
    BOOL CreateComment(const CString& text, CKTXmlComment& comment);
    BOOL CreateProcessingInstruction(const CString& target, const CString& data,
                                     CKTXmlProcessingInstruction& instruction);
    // The first processing instruction among the document's children.
    BOOL GetXmlDeclaration(CKTXmlProcessingInstruction& declaration);
    // Empty version and encoding mean "1.0" and "utf-16"; an element named
    // rootName follows when the name is not empty.
    BOOL AddXmlDeclaration(const CString& encoding, const CString& rootName, const CString& xmlVersion,
                           BOOL standalone, int version = 0);
    // This document, indented, into target (created when empty), keeping
    // this document's declared encoding.
    BOOL FormatIndented(CKTXmlDocument& target);

    BOOL SetAsync(BOOL on);
    BOOL SetPreserveWhiteSpace(BOOL on);
    BOOL IsPreserveWhiteSpace();
    BOOL SetResolveExternals(BOOL on);
    BOOL SetValidateOnParse(BOOL on);
    BOOL SetProperty(const CString& name, const VARIANT& value);

private:
    IXMLDOMDocument* Document() const { return As<IXMLDOMDocument>(); }
    BOOL CreateVersion(int version);
    // The switches every document starts with; a failure releases the document.
    BOOL SetUpCreated(int version);
    BOOL ApplyDefaultSwitches(int version);
    BOOL LoadFromStream(IStream* stream);

    int m_version = 0;
};
