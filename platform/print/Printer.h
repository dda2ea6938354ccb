// Printing: one virtual printer, "PDF". Its DCs draw on an A4 page at
// 150 DPI; each finished page is written out as a PNG file named after the
// document's output ("report.png" gives "report-1.png", "report-2.png", ...).
// PDF output is not produced yet: a document with another output answers
// SP_ERROR when it starts.
#pragma once

#include "platform/base/Types.h"

typedef struct _DOCINFOA {
    int cbSize;
    LPCSTR lpszDocName;
    LPCSTR lpszOutput;
    LPCSTR lpszDatatype;
    DWORD fwType;
} DOCINFOA, *LPDOCINFOA;
typedef DOCINFOA DOCINFO;

#define SP_ERROR (-1)
#define MARLEVO_PRINTER_NAME "PDF"
#define MARLEVO_PRINTER_DPI 150

// Only the printer: driver null or "WINSPOOL", device "PDF"; anything else answers null.
HDC CreateDCA(LPCSTR pwszDriver, LPCSTR pwszDevice, LPCSTR pszPort, const void* pdm);
#define CreateDC CreateDCA
// The default printer's name; with a null buffer, the size it needs.
BOOL GetDefaultPrinterA(LPSTR pszBuffer, LPDWORD pcchBuffer);
#define GetDefaultPrinter GetDefaultPrinterA

int StartDocA(HDC hdc, const DOCINFOA* lpdi);
#define StartDoc StartDocA
int StartPage(HDC hdc);
int EndPage(HDC hdc);
int EndDoc(HDC hdc);
int AbortDoc(HDC hdc);
