/*
 * Moves values between a dialog's controls and its variables and checks them, in the order that
 * DoDataExchange calls the routines. UpdateData builds the CDataExchange, whose m_bSaveAndValidate
 * sets the direction: true reads controls into variables, false writes variables out. DDX routines
 * fetch their window through PrepareCtrl or PrepareEditCtrl, which record the control. DDV
 * routines rely on that record, so each belongs right after the DDX call for its control. A
 * refused value shows a message box, then Fail focuses the recorded control and throws the
 * CUserException that UpdateData turns into FALSE.
 */
#include "platform/afxdlg/DataExchange.h"

#include <afx.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/afxdlg/AfxDlgRes.h"

namespace {

// ---- Prompts ------------------------------------------------------------------------------------

CString LoadPrompt(UINT id)
{
    char text[256] = {};
    // Text longer than the buffer is cut to 255 characters and still ends in a null.
    AfxLoadString(id, text, sizeof text);
    return CString(text);
}

// The prompt with %1 and %2 replaced.
CString FormatPrompt(UINT id, const std::string& first, const std::string& second = {})
{
    // A single pass over the pattern means inserted text is never scanned for markers itself. "%1
    // to %2" with 1 and 10 gives "1 to 10"; a lone % or a %3 is copied as it stands.
    const std::string pattern(static_cast<LPCSTR>(LoadPrompt(id)));
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && (pattern[i + 1] == '1' || pattern[i + 1] == '2')) {
            out += pattern[i + 1] == '1' ? first : second;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return CString(out.c_str());
}

// The box comes first because Fail throws: focus moves to the control once the user has closed the
// message. Callers depend on this never returning and go on without a return of their own.
[[noreturn]] void FailWith(CDataExchange* dx, const CString& prompt)
{
    AfxMessageBox(prompt, MB_ICONEXCLAMATION);
    dx->Fail();
}

[[noreturn]] void FailWith(CDataExchange* dx, UINT promptId)
{
    FailWith(dx, LoadPrompt(promptId));
}

// ---- Text and numbers ---------------------------------------------------------------------------

CString ControlText(HWND control)
{
    CWnd wrapper(control);
    CString text;
    wrapper.GetWindowText(text);
    return text;
}

// A number that `parse` (strtoll, strtod) reads whole, with optional blanks
// around it; false for anything else, and for a number out of range.
template <typename T, typename Parse>
bool ParseNumber(const CString& text, T* value, Parse parse)
{
    // Reads " 42 " as 42, but refuses "42x" because text is left over, and blank text because
    // there is no digit to read. *value may be written even when the result is false, so callers
    // parse into a local.
    const char* begin = text;
    while (*begin == ' ' || *begin == '\t')
        ++begin;
    if (*begin == '\0')
        return false;
    char* end = nullptr;
    // The parse functions set errno on failure but do not clear it on success, so a stale ERANGE
    // would refuse a good number.
    errno = 0;
    *value = parse(begin, &end);
    if (end == begin || errno == ERANGE)
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    return *end == '\0';
}

bool ParseWhole(const CString& text, long long* value)
{
    return ParseNumber(text, value, [](const char* begin, char** end) { return std::strtoll(begin, end, 10); });
}

// A real number: "nan" and "inf" are no numbers an edit can mean. A value
// too small for a normal double (strtod's underflow) is taken as it reads.
bool ParseReal(const CString& text, double* value)
{
    return ParseNumber(text, value, [](const char* begin, char** end) {
        const double read = std::strtod(begin, end);
        // Runs before ParseNumber looks at errno, so clearing it here lets "1e-310" through.
        // "1e999" comes back huge, keeps ERANGE and is refused.
        if (errno == ERANGE && std::fabs(read) <= std::numeric_limits<double>::min()) errno = 0;
        return read;
    }) && std::isfinite(*value);
}

// Parsing in long long shows an excess before it is narrowed: "300" for a BYTE is compared as 300
// with 255 and refused, where a cast first would have made it 44. The variable changes only after
// both tests pass.
template <typename T>
void ExchangeWhole(CDataExchange* dx, int id, T& value, long long minimum, long long maximum, UINT promptId)
{
    HWND control = dx->PrepareEditCtrl(id);
    if (!dx->m_bSaveAndValidate) {
        ::SetWindowTextA(control, std::to_string(value).c_str());
        return;
    }
    long long parsed = 0;
    if (!ParseWhole(ControlText(control), &parsed) || parsed < minimum || parsed > maximum)
        FailWith(dx, promptId);
    value = T(parsed);
}

template <typename T>
void ExchangeReal(CDataExchange* dx, int id, T& value, int digits, double limit)
{
    HWND control = dx->PrepareEditCtrl(id);
    if (!dx->m_bSaveAndValidate) {
        char text[64];
        std::snprintf(text, sizeof text, "%.*g", digits, double(value));
        ::SetWindowTextA(control, text);
        return;
    }
    double parsed = 0;
    // The limit matters for float: "1e39" is a finite double but exceeds FLT_MAX, so it is refused
    // before the cast.
    if (!ParseReal(ControlText(control), &parsed) || !(parsed >= -limit && parsed <= limit))
        FailWith(dx, AFX_IDP_PARSE_REAL);
    value = T(parsed);
}

std::string Shown(long long value)
{
    return std::to_string(value);
}

// Six significant digits, for the prompt only: a limit of 1234567 reads 1.23457e+06, while the
// check itself uses the full value.
std::string Shown(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Checks only when saving. The DDX call before it has already stored the value, so a refused one
// stays in the variable while UpdateData returns FALSE.
template <typename T>
void CheckRange(CDataExchange* dx, T value, T minimum, T maximum, UINT promptId)
{
    if (!dx->m_bSaveAndValidate || (value >= minimum && value <= maximum))
        return;
    // The casts choose the Shown overload; long long also holds every UINT and DWORD limit, so
    // 4294967295 is not shown as -1.
    if constexpr (std::is_floating_point_v<T>)
        FailWith(dx, FormatPrompt(promptId, Shown(double(minimum)), Shown(double(maximum))));
    else
        FailWith(dx, FormatPrompt(promptId, Shown((long long)minimum), Shown((long long)maximum)));
}

// ---- Lists --------------------------------------------------------------------------------------

CString ItemText(HWND control, UINT lengthMessage, UINT textMessage, int index)
{
    const LRESULT length = ::SendMessageA(control, lengthMessage, WPARAM(index), 0);
    // The list answers with a negative length for an index it does not have.
    if (length < 0)
        return CString();
    // One more than the length, for the null that the control writes after the text.
    std::string text(size_t(length) + 1, '\0');
    ::SendMessageA(control, textMessage, WPARAM(index), reinterpret_cast<LPARAM>(text.data()));
    return CString(text.c_str());
}

// No selection is -1 in both directions: the get message returns it, and sending it with the set
// message clears the selection.
void ExchangeIndex(CDataExchange* dx, int id, int& index, UINT getMessage, UINT setMessage)
{
    HWND control = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate)
        index = int(::SendMessageA(control, getMessage, 0, 0));
    else
        ::SendMessageA(control, setMessage, WPARAM(index), 0);
}

}  // namespace

// ---- CDataExchange ------------------------------------------------------------------------------

CDataExchange::CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog)
{
}

HWND CDataExchange::PrepareCtrl(int id)
{
    HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
    if (!control) {
        // A missing control is a fault of the dialog's code, not of the input.
        AfxThrowNotSupportedException();
    }
    // Recorded only once the control is found. The edit flag is cleared so that a check box after
    // an edit does not inherit it and get EM_SETSEL from Fail.
    m_idLastControl = UINT(id);
    m_bEditLastControl = FALSE;
    return control;
}

HWND CDataExchange::PrepareEditCtrl(int id)
{
    HWND control = PrepareCtrl(id);
    // Must follow PrepareCtrl, which clears the flag.
    m_bEditLastControl = TRUE;
    return control;
}

void CDataExchange::Fail()
{
    // With nothing recorded, or when writing out, there is no input to return to and only the
    // exception follows.
    if (m_bSaveAndValidate && m_idLastControl) {
        HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, int(m_idLastControl));
        if (control) {
            ::SetFocus(control);
            // From 0 to -1 selects the whole text, so the next key typed replaces it.
            if (m_bEditLastControl)
                ::SendMessageA(control, EM_SETSEL, 0, -1);
        }
    }
    AfxThrowUserException();
}

// ---- The exchange routines ----------------------------------------------------------------------

void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
    // UpdateData runs many times over a dialog's life, but a control is subclassed once, whatever
    // the direction. A repeat call leaves the recorded control as it was.
    if (control.m_hWnd)
        return;
    HWND item = dx->PrepareCtrl(id);
    if (!control.SubclassWindow(item))
        AfxThrowNotSupportedException();
}

void DDX_Text(CDataExchange* dx, int id, CString& value)
{
    HWND control = dx->PrepareEditCtrl(id);
    if (dx->m_bSaveAndValidate)
        value = ControlText(control);
    else
        ::SetWindowTextA(control, value);
}

void DDX_Text(CDataExchange* dx, int id, int& value)
{
    ExchangeWhole(dx, id, value, INT_MIN, INT_MAX, AFX_IDP_PARSE_INT);
}

void DDX_Text(CDataExchange* dx, int id, UINT& value)
{
    // Since the text is parsed as signed, "-1" falls below 0 and is refused instead of wrapping to
    // a large number.
    ExchangeWhole(dx, id, value, 0, UINT_MAX, AFX_IDP_PARSE_UINT);
}

void DDX_Text(CDataExchange* dx, int id, long& value)
{
    // A long is 32 bits wide on Windows, so the int limits are its full range.
    ExchangeWhole(dx, id, value, INT_MIN, INT_MAX, AFX_IDP_PARSE_INT);
}

void DDX_Text(CDataExchange* dx, int id, BYTE& value)
{
    ExchangeWhole(dx, id, value, 0, 255, AFX_IDP_PARSE_BYTE);
}

void DDX_Text(CDataExchange* dx, int id, short& value)
{
    ExchangeWhole(dx, id, value, SHRT_MIN, SHRT_MAX, AFX_IDP_PARSE_INT);
}

void DDX_Text(CDataExchange* dx, int id, double& value)
{
    ExchangeReal(dx, id, value, DBL_DIG, DBL_MAX);
}

void DDX_Text(CDataExchange* dx, int id, float& value)
{
    ExchangeReal(dx, id, value, FLT_DIG, FLT_MAX);
}

void DDX_Check(CDataExchange* dx, int id, int& value)
{
    // The value is the button's check state: 0 clear, 1 checked, 2 indeterminate on a three-state
    // box.
    HWND control = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate)
        value = int(::SendMessageA(control, BM_GETCHECK, 0, 0));
    else
        ::SendMessageA(control, BM_SETCHECK, WPARAM(value), 0);
}

// The id names the first button of the group, and the value is a zero-based position among its
// radio buttons, not a control id.
void DDX_Radio(CDataExchange* dx, int id, int& value)
{
    HWND first = dx->PrepareCtrl(id);
    // Stays -1 if no button in the group is checked; going out, -1 matches no index and clears
    // them all.
    if (dx->m_bSaveAndValidate)
        value = -1;
    int index = 0;
    // Caps the siblings visited, radio buttons or not.
    constexpr int kMaxGroup = 1024;
    HWND button = first;
    for (int n = 0; button && n < kMaxGroup; ++n, button = ::GetWindow(button, GW_HWNDNEXT)) {
        // The first button normally carries WS_GROUP itself, so it must not end its own group.
        if (button != first && (::GetWindowLongA(button, GWL_STYLE) & WS_GROUP))
            break;  // the next group begins
        // Other controls between the buttons take no index: radio, label, radio are numbered 0 and
        // 1.
        if (!(::SendMessageA(button, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON))
            continue;
        if (dx->m_bSaveAndValidate) {
            if (::SendMessageA(button, BM_GETCHECK, 0, 0) != BST_UNCHECKED)
                value = index;
        } else {
            ::SendMessageA(button, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        ++index;
    }
}

void DDX_CBIndex(CDataExchange* dx, int id, int& index)
{
    ExchangeIndex(dx, id, index, CB_GETCURSEL, CB_SETCURSEL);
}

void DDX_LBIndex(CDataExchange* dx, int id, int& index)
{
    ExchangeIndex(dx, id, index, LB_GETCURSEL, LB_SETCURSEL);
}

void DDX_CBString(CDataExchange* dx, int id, CString& value)
{
    HWND control = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate) {
        value = ControlText(control);
        // With no window text, the selected item's text is used; with no selection either, the
        // value stays empty.
        if (value.GetLength() == 0) {
            const int index = int(::SendMessageA(control, CB_GETCURSEL, 0, 0));
            if (index != CB_ERR)
                value = ItemText(control, CB_GETLBTEXTLEN, CB_GETLBTEXT, index);
        }
        return;
    }
    // The first item beginning with the text, else the text itself in the edit part.
    if (::SendMessageA(control, CB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(static_cast<LPCSTR>(value))) ==
        CB_ERR)
        ::SetWindowTextA(control, value);
}

void DDX_CBStringExact(CDataExchange* dx, int id, CString& value)
{
    if (dx->m_bSaveAndValidate) {
        DDX_CBString(dx, id, value);
        return;
    }
    HWND control = dx->PrepareCtrl(id);
    // Matches the whole item, ignoring case. With "Redwood" listed before "Red", the value "Red"
    // selects "Red" here, where DDX_CBString would stop at "Redwood".
    const LRESULT index =
        ::SendMessageA(control, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(static_cast<LPCSTR>(value)));
    if (index != CB_ERR)
        ::SendMessageA(control, CB_SETCURSEL, WPARAM(index), 0);
    else
        ::SetWindowTextA(control, value);
}

void DDX_LBString(CDataExchange* dx, int id, CString& value)
{
    HWND control = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate) {
        const int index = int(::SendMessageA(control, LB_GETCURSEL, 0, 0));
        value = index != LB_ERR ? ItemText(control, LB_GETTEXTLEN, LB_GETTEXT, index) : CString();
        return;
    }
    // Searches from the top for an item beginning with the text. If none does, the old selection
    // is cleared so that it cannot pass for the value.
    if (::SendMessageA(control, LB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(static_cast<LPCSTR>(value))) ==
        LB_ERR)
        ::SendMessageA(control, LB_SETCURSEL, WPARAM(-1), 0);
}

// ---- Validation ---------------------------------------------------------------------------------

void DDV_MinMaxInt(CDataExchange* dx, int value, int minimum, int maximum)
{
    CheckRange(dx, value, minimum, maximum, AFX_IDP_PARSE_INT_RANGE);
}

void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minimum, UINT maximum)
{
    // Compared as unsigned, so limits above INT_MAX work.
    CheckRange(dx, value, minimum, maximum, AFX_IDP_PARSE_INT_RANGE);
}

void DDV_MinMaxLong(CDataExchange* dx, long value, long minimum, long maximum)
{
    CheckRange(dx, value, minimum, maximum, AFX_IDP_PARSE_INT_RANGE);
}

void DDV_MinMaxDWord(CDataExchange* dx, DWORD value, DWORD minimum, DWORD maximum)
{
    CheckRange(dx, value, minimum, maximum, AFX_IDP_PARSE_INT_RANGE);
}

void DDV_MinMaxByte(CDataExchange* dx, BYTE value, BYTE minimum, BYTE maximum)
{
    CheckRange(dx, value, minimum, maximum, AFX_IDP_PARSE_INT_RANGE);
}

void DDV_MinMaxShort(CDataExchange* dx, short value, short minimum, short maximum)
{
    CheckRange(dx, value, minimum, maximum, AFX_IDP_PARSE_INT_RANGE);
}

void DDV_MinMaxDouble(CDataExchange* dx, const double& value, double minimum, double maximum)
{
    CheckRange(dx, value, minimum, maximum, AFX_IDP_PARSE_REAL_RANGE);
}

void DDV_MinMaxFloat(CDataExchange* dx, const float& value, float minimum, float maximum)
{
    CheckRange(dx, value, minimum, maximum, AFX_IDP_PARSE_REAL_RANGE);
}

void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars)
{
    if (dx->m_bSaveAndValidate) {
        // The limit itself is allowed: with 10, ten characters pass and eleven fail.
        if (value.GetLength() > maxChars)
            FailWith(dx, FormatPrompt(AFX_IDP_PARSE_STRING_SIZE, std::to_string(maxChars)));
        return;
    }
    // Going out, the control is told its limit.
    HWND control = ::GetDlgItem(dx->m_pDlgWnd->m_hWnd, int(dx->m_idLastControl));
    if (!control)
        return;
    char className[16] = {};
    ::GetClassNameA(control, className, sizeof className);
    // A combo box takes the limit through its own message and passes it to its edit part; other
    // classes are treated as edits.
    const UINT message = lstrcmpiA(className, "ComboBox") == 0 ? CB_LIMITTEXT : EM_LIMITTEXT;
    ::SendMessageA(control, message, WPARAM(maxChars), 0);
}

// ---- CWnd's dialog data -------------------------------------------------------------------------

void CWnd::DoDataExchange(CDataExchange*) {}

BOOL CWnd::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    _AFX_THREAD_STATE* state = AfxGetThreadState();
    // Kept so that an exchange nested within another puts back the outer window, not null.
    const HWND lockedBefore = state->m_hLockoutNotifyWindow;
    state->m_hLockoutNotifyWindow = m_hWnd;  // controls' notifications are not handled meanwhile
    BOOL ok = FALSE;
    try {
        // The first refusal ends the exchange: variables handled before it keep their new values,
        // and later controls are not read.
        DoDataExchange(&dx);
        ok = TRUE;
    } catch (CUserException* failure) {
        // The exception is caught by pointer, so the handler has to release it.
        failure->Delete();  // reported and focused already
    }
    state->m_hLockoutNotifyWindow = lockedBefore;
    return ok;
}
