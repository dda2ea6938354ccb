// Automation values: BSTR (length-prefixed UTF-16) and VARIANT with the
// documented type codes, copying, clearing and VariantChangeType(Ex) among
// the scalar types (numbers, currency, dates, booleans, strings). Number
// conversions round half to even and report DISP_E_OVERFLOW out of range;
// text that is not a number, date or boolean reports DISP_E_TYPEMISMATCH.
// Dates as text use the default locale (month/day/year, 12-hour time).
#pragma once

#include <string>

#include "platform/com/ComBase.h"

typedef WCHAR OLECHAR;
typedef OLECHAR* BSTR;
typedef OLECHAR* LPOLESTR;
typedef const OLECHAR* LPCOLESTR;
typedef uint16_t VARTYPE;
typedef int16_t VARIANT_BOOL;
typedef double DATE;

#define VARIANT_TRUE ((VARIANT_BOOL)-1)
#define VARIANT_FALSE ((VARIANT_BOOL)0)

enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_DECIMAL = 14,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
};

// VariantChangeType flags.
#define VARIANT_NOVALUEPROP 0x01
#define VARIANT_ALPHABOOL 0x02
#define VARIANT_NOUSEROVERRIDE 0x04
#define VARIANT_LOCALBOOL 0x10
#ifndef VAR_TIMEVALUEONLY
#define VAR_TIMEVALUEONLY 0x00000001u
#define VAR_DATEVALUEONLY 0x00000002u
#endif

// Currency: a 64-bit count of ten-thousandths.
typedef union tagCY {
    struct {
        ULONG Lo;
        LONG Hi;
    };
    LONGLONG int64;
} CY, CURRENCY;

// Automation's object interface (Dispatch.h).
struct IDispatch;

struct tagVARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        LONGLONG llVal;
        LONG lVal;
        BYTE bVal;
        SHORT iVal;
        FLOAT fltVal;
        DOUBLE dblVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        CY cyVal;
        DATE date;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        CHAR cVal;
        USHORT uiVal;
        ULONG ulVal;
        ULONGLONG ullVal;
        INT intVal;
        UINT uintVal;
        void* byref;
        struct {
            void* pvRecord;
            void* pRecInfo;
        } record;  // keeps the documented size
    };
};
typedef tagVARIANT VARIANT;
typedef VARIANT VARIANTARG;
typedef VARIANT* LPVARIANT;

#define V_VT(v) ((v)->vt)
#define V_I4(v) ((v)->lVal)
#define V_I2(v) ((v)->iVal)
#define V_UI1(v) ((v)->bVal)
#define V_R4(v) ((v)->fltVal)
#define V_R8(v) ((v)->dblVal)
#define V_BOOL(v) ((v)->boolVal)
#define V_BSTR(v) ((v)->bstrVal)
#define V_DATE(v) ((v)->date)
#define V_CY(v) ((v)->cyVal)
#define V_UNKNOWN(v) ((v)->punkVal)
#define V_DISPATCH(v) ((v)->pdispVal)
#define V_ERROR(v) ((v)->scode)
#define V_I8(v) ((v)->llVal)

// Null input gives an empty string for SysAllocString... of a length, and
// null for SysAllocString(nullptr), as documented.
BSTR SysAllocString(const OLECHAR* text);
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
// Length in bytes; the bytes are copied as they are (8-bit text in a BSTR).
BSTR SysAllocStringByteLen(LPCSTR bytes, UINT length);
INT SysReAllocString(BSTR* target, const OLECHAR* text);
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);
UINT SysStringByteLen(BSTR text);

void VariantInit(VARIANTARG* value);
HRESULT VariantClear(VARIANTARG* value);
HRESULT VariantCopy(VARIANTARG* target, const VARIANTARG* source);
HRESULT VariantChangeType(VARIANTARG* target, const VARIANTARG* source, USHORT flags, VARTYPE type);
HRESULT VariantChangeTypeEx(VARIANTARG* target, const VARIANTARG* source, LCID locale, USHORT flags, VARTYPE type);

// Sets a VARIANT whose old value is not looked at (initialise or clear it first).
void VariantSetShort(VARIANT* value, short number, VARTYPE type);   // VT_I2, or VT_BOOL
void VariantSetLong(VARIANT* value, LONG number, VARTYPE type);     // VT_I4, VT_ERROR or VT_BOOL
void VariantSetDouble(VARIANT* value, double number, VARTYPE type); // VT_R8 or VT_DATE
void VariantSetByte(VARIANT* value, BYTE number);                    // VT_UI1
void VariantSetFloat(VARIANT* value, float number);                  // VT_R4
void VariantSetLongLong(VARIANT* value, LONGLONG number);            // VT_I8
void VariantSetULongLong(VARIANT* value, ULONGLONG number);          // VT_UI8
// UTF-8 text as a BSTR; E_OUTOFMEMORY when it cannot be made.
HRESULT VariantSetUtf8(VARIANT* value, LPCSTR text);

// 1 when both have the same type and value (empty and null always; integers
// by their bits; R4, R8 and dates exactly, so NaN never; strings by byte
// length and bytes; decimals by all 16 bytes; interfaces and references by
// pointer), 0 when not, -1 for a type without such a comparison.
int VariantSameValue(const VARIANT& a, const VARIANT& b);

// OLE dates from and to system times; TRUE on success, FALSE outside the
// valid dates.
INT SystemTimeToVariantTime(const SYSTEMTIME* time, DATE* date);
INT VariantTimeToSystemTime(DATE date, SYSTEMTIME* time);

// Text forms of dates for VariantChangeType (defined with the date class).
bool VariantDateToText(DATE date, DWORD flags, std::u16string* text);
bool VariantDateFromText(const std::u16string& text, DATE* date);
