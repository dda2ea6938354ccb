/*
 * Reports the position and reason of a parse error, using -1 where a position cannot be read.
 */
#include "toolkit/graphics/xml/KTXmlParseError.h"

long CKTXmlParseError::GetLineNumber()
{
    if (Missing()) return -1;
    LONG line = 0;
    // The distinct -1 keeps a failed call apart from a line of 0.
    return Record(As<IXMLDOMParseError>()->get_line(&line)) ? line : -1;
}

long CKTXmlParseError::GetColumnNumber()
{
    if (Missing()) return -1;
    LONG column = 0;
    return Record(As<IXMLDOMParseError>()->get_linepos(&column)) ? column : -1;
}

CString CKTXmlParseError::GetReasonText()
{
    if (Missing()) return CString();
    BSTR reason = nullptr;
    Record(As<IXMLDOMParseError>()->get_reason(&reason));
    return KTXmlTakeText(reason);
}
