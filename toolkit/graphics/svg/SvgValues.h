// The value syntax of SVG attributes and style properties: numbers and
// lengths, colours, paints, url references, stroke keywords, dash arrays,
// token splitting, transform lists and gradient stops. Every parser is
// lenient: what it cannot read gives a default, nothing is reported.
#pragma once

#include <vector>

#include <afx.h>

#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTColor.h"
#include "toolkit/core/KTStrokeStyle.h"
#include "toolkit/core/KTTransformMatrix.h"

class CKTSVGBrush;

// Space, tab, line feed and carriage return.
extern const char kSvgWhitespace[];

// A number with "." or "," as decimal separator, in single precision; the
// default for empty text, 0 for text without digits.
double SvgParseNumber(const CString& text, double defaultValue);
// A number with an optional unit among cm, mm, em, ex, in, pc and pt (96
// user units per inch); px, % and no unit leave the number as it is.
double SvgParseLength(const CString& text, double defaultValue);
// An opacity: -1 (not set) for empty text and for "inherit".
double SvgParseOpacity(const CString& text);

// The empty colour when the text is not a colour.
CKTColor SvgParseColor(const CString& text);
// A percentage scaled to 0..255, else the integer value; clamped to 0..255.
int SvgParseColorComponent(const CString& text);
// Always TRUE. Sets the none or current-colour flag, a paint reference or a
// solid colour; "inherit", empty text and unreadable colours change nothing.
BOOL SvgParsePaint(const CString& text, CKTSVGBrush& brush);
// The id of url(#id) or url('#id') anywhere in the text, else empty.
CString SvgResolveUrlReference(const CString& text);

// TRUE when the style now differs from the default.
BOOL SvgParseLineCap(const CString& text, CKTStrokeStyle& style);
BOOL SvgParseLineJoin(const CString& text, CKTStrokeStyle& style);
// Always TRUE; dash lengths stay in user units.
BOOL SvgParseDashArray(const CString& text, CKTStrokeStyle& style);
BOOL SvgParseDashOffset(const CString& text, CKTStrokeStyle& style);

// Numbers written without separators ("10-5", "1.5.5"), letters as tokens
// of their own. Returns the count.
INT_PTR SvgSplitNumbers(const CString& text, LPCSTR separators, std::vector<CString>& tokens);
// Runs of characters that are neither whitespace nor separators.
INT_PTR SvgSplitTokens(const CString& text, LPCSTR separators, std::vector<CString>& tokens);
// Reads tokens[index] as a length and advances index; FALSE (index kept)
// past the end or for a token that is not a number (see the source).
BOOL SvgReadNumberToken(const std::vector<CString>& tokens, INT_PTR& index, double& number, BOOL longToken);

// Appends the matrices of a transform list. rotationCentreMode 0: a
// rotation without centre turns about the origin; 1: it has no centre.
void SvgParseTransformList(const CString& text, int rotationCentreMode, std::vector<CKTTransformMatrix>& transforms);
// Whether the matrix carries a centre to rotate about.
BOOL SvgTransformHasCentre(const CKTTransformMatrix& matrix);

// The value of one declaration in a declaration block ("a: b; c: d"),
// empty when missing. The name is found as written (case-sensitive) where
// it starts the block or follows whitespace or ";", with only whitespace
// before its colon ("fill" is not found in "fill-opacity: 1"); the first
// such declaration wins.
CString SvgFindDeclaration(const CString& block, LPCSTR name);
// The trimmed text from valueStart to the next ";" or the end; empty for a
// start outside the block.
CString SvgGetDeclarationValue(const CString& block, int valueStart);
// One gradient stop from its style, colour, opacity and offset texts: the
// style's declarations win over the attributes; the colour's own alpha is
// dropped (black when unreadable), the offset is clamped to 0..1.
CKTBrushGradientStop SvgParseGradientStop(const CString& style, const CString& colorAttribute,
                                          const CString& opacityAttribute, const CString& offsetAttribute);
