// Printing: one virtual printer, "PDF". Its DCs draw on a page at 150 DPI:
// A4 portrait, or the paper and orientation of the device mode given to CreateDC. A document's output names a PDF file, written page by page (each
// page the printed picture over the whole A4 page, with the texts drawn on
// it written beneath the picture, so that they read as text); an output ending in
// ".png" writes each page as a PNG file instead ("report.png" gives
// "report-1.png", "report-2.png", ...). A document without an output, or
// whose file cannot be created, answers SP_ERROR when it starts.
#pragma once

#include "platform/base/Types.h"
#include "platform/print/PrinterSettings.h"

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

// Only an installed printer: driver null or "WINSPOOL", device a printer's name; anything else answers null.
// pdm is a DEVMODEA or null.
HDC CreateDCA(LPCSTR pwszDriver, LPCSTR pwszDevice, LPCSTR pszPort, const void* pdm);
#define CreateDC CreateDCA
// The default printer's name (FALSE when no printer is the default); with a null buffer, the size it needs.
BOOL GetDefaultPrinterA(LPSTR pszBuffer, LPDWORD pcchBuffer);
#define GetDefaultPrinter GetDefaultPrinterA

int StartDocA(HDC hdc, const DOCINFOA* lpdi);
#define StartDoc StartDocA
int StartPage(HDC hdc);
int EndPage(HDC hdc);
int EndDoc(HDC hdc);
int AbortDoc(HDC hdc);

// Printer escapes: QUERYESCSUPPORT, and the physical page size and printing
// offset (device units, as POINT) that older code asks for. 0 when the DC is
// no printer's or the escape is not supported.
#define QUERYESCSUPPORT 8
#define GETPHYSPAGESIZE 12
#define GETPRINTINGOFFSET 13
int Escape(HDC hdc, int escape, int inputSize, LPCSTR input, LPVOID output);
