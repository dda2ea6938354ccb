/*
 * Runs a pop-up calculator whose keys arrive in OnSendCommand and go on to PushDigit,
 * ProcessCommand or RunOwnerCommand. Typing edits displayText and ReadDisplay turns it into
 * currentValue; computed results go the other way through FormatValue, and UpdateDisplay then
 * shows them. previousValue and pendingOp hold the unfinished operation, and newNumber says that
 * the next digit starts afresh. An error blocks every key except the two clearing ones. With an
 * owning edit or combo box, the equals key hands over the text and normally closes the popup.
 */
#include "toolkit/controls/KTCalculator.h"

#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "toolkit/controls/KTCalculatorButton.h"
#include "toolkit/controls/KTCalculatorDisplay.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/ribbon/description/KTCalculatorCommands.h"
#include "toolkit/ribbon/elements/KTRibbonComboBox.h"

IMPLEMENT_SERIAL(CKTCalculator, CKTPopupMenuBar, 1)

namespace {

// Prints more places than are shown in the end: FormatValue rounds the text and trims its zeros.
constexpr const char* kCalculatorDefaultFormat = "%.16lf";
constexpr const char* kCalculatorErrorText = "Error";
// Above this magnitude a value is shown in the exponent form.
constexpr double kLargestPlainValue = 1e22;
constexpr double kCalculatorPi = 3.141592653589793;
constexpr int kSignificantDigits = 15;

// One floating conversion (f, e or g, optionally "l") and nothing else to fill.
bool IsOneDoubleFormat(const char* format)
{
    // The format goes to snprintf with a single double, so a second conversion or another type
    // would read an argument that is not there. "%.2f%%" passes, as the doubled percent sign
    // prints itself; "%d", "%*f" and a text without a conversion are refused.
    int conversions = 0;
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        while (*p != '\0' && std::strchr("-+ #0123456789.", *p) != nullptr) ++p;
        if (*p == 'l') ++p;
        if (*p == '\0' || std::strchr("eEfFgG", *p) == nullptr) return false;
        ++conversions;
    }
    return conversions == 1;
}

// A double holds 15 significant decimal digits for sure; printed with more
// places its binary fraction shows (1.1 x 3 prints 3.3000000000000003). A
// fixed-point text is rounded at its fifteenth significant digit when that
// falls in its fraction; an integer part keeps all its digits.
CString RoundToSignificantDigits(const CString& printed)
{
    std::string text(printed);
    const size_t point = text.find('.');
    const size_t first = text.find_first_of("123456789");
    // Text without a point, with an exponent or made up of zeros has nothing to round here.
    if (point == std::string::npos || first == std::string::npos || text.find_first_of("eE") != std::string::npos)
        return printed;
    size_t cut = std::string::npos;
    int digits = 0;
    for (size_t i = first; i < text.size(); ++i) {
        if (text[i] == '.') continue;
        if (std::isdigit(static_cast<unsigned char>(text[i])) == 0) break;
        if (++digits > kSignificantDigits) {
            cut = i;
            break;
        }
    }
    // The sixteenth digit lies in the integer part or does not exist, so the text stays as
    // printed.
    if (cut == std::string::npos || cut < point) return printed;
    // For 3.3000000000000003 the sixteenth digit is 0, so the tail is simply zeroed. For
    // 0.9999999999999999 it is 9: the carry runs through the nines, skips the point and gives
    // 1.0000000000000000.
    const bool up = text[cut] >= '5';
    for (size_t i = cut; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0; ++i) text[i] = '0';
    if (up) {
        ptrdiff_t at = ptrdiff_t(cut) - 1;
        bool carry = true;
        for (; at >= 0 && carry; --at) {
            if (text[size_t(at)] == '.') continue;
            if (std::isdigit(static_cast<unsigned char>(text[size_t(at)])) == 0) break;
            if (text[size_t(at)] == '9') {
                text[size_t(at)] = '0';
            } else {
                ++text[size_t(at)];
                carry = false;
            }
        }
        // The carry ran past the first digit, so a 1 goes in front, after any minus sign: the text
        // 9.9999999999999996 becomes 10.0000000000000000.
        if (carry) text.insert(size_t(at + 1), "1");
    }
    return CString(text.c_str());
}

CString PrintValue(const char* format, double value)
{
    char text[512] = {};
    // snprintf cuts off what a very wide format would print beyond the buffer.
    std::snprintf(text, sizeof text, format, value);
    return CString(text);
}

}  // namespace

CKTCalculator::CKTCalculator() { ResetState(0); }

CKTCalculator::CKTCalculator(double value, UINT command, CKTEdit* edit)
    : commandId(command), ownerEdit(edit), ownerEditWindow(edit != nullptr ? edit->GetSafeHwnd() : nullptr)
{
    ResetState(value);
}

CKTCalculator::CKTCalculator(double value, UINT command, CKTRibbonComboBox* combo)
    : commandId(command), ownerCombo(combo)
{
    ResetState(value);
}

CKTCalculator::~CKTCalculator() = default;

void CKTCalculator::ResetState(double value)
{
    currentValue = value;
    displayFormat = kCalculatorDefaultFormat;
    // Only empty lists are switched to automatic scaling; one that already holds images keeps its
    // setting.
    for (CKTToolBarImages* list : {&images, &digitImages, &operatorImages})
        if (list->GetCount() == 0) list->SetAutoScale(TRUE);
    InitCommandNames();
    // Comes last, as it needs both the value and displayFormat.
    FormatValue();
}

void CKTCalculator::InitCommandNames()
{
    KTCalculatorCommands::NameOf(0);  // builds the shared table once
}

CString CKTCalculator::GetCommandName(UINT id) { return KTCalculatorCommands::NameOf(id); }

UINT CKTCalculator::FindCommandByName(LPCSTR name) { return KTCalculatorCommands::FindByName(name); }

// ---- settings ----

void CKTCalculator::SetValue(double value)
{
    currentValue = value;
    FormatValue();
    UpdateDisplay();
}

void CKTCalculator::SetExtraCommandTexts(const CStringList& texts)
{
    extraTexts.RemoveAll();
    extraTexts.AddTail(&texts);
    RefreshKeys();
}

void CKTCalculator::SetExtraCommands(const CList<UINT, UINT>& commands)
{
    extraCommands.RemoveAll();
    extraCommands.AddTail(&commands);
    RefreshKeys();
}

void CKTCalculator::RefreshKeys()
{
    // Before the window exists the settings are only stored.
    if (GetSafeHwnd() == nullptr) return;
    Rebuild();
    LayoutButtons();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

void CKTCalculator::SetDisplayFormat(LPCSTR format)
{
    // A null or unsuitable format leaves the former one in force.
    if (format != nullptr && IsOneDoubleFormat(format)) displayFormat = format;
    FormatValue();
    UpdateDisplay();
    if (GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

// Takes over values, memory, text and extra keys. The pending operation, the error flag and the
// owner stay this object's own.
void CKTCalculator::TakeStateOf(const CKTCalculator& other)
{
    commandId = other.GetSafeHwnd() != nullptr ? UINT(other.GetDlgCtrlID()) : 0;
    currentValue = other.currentValue;
    extraCommands.RemoveAll();
    extraCommands.AddTail(&other.extraCommands);
    extraTexts.RemoveAll();
    extraTexts.AddTail(&other.extraTexts);
    previousValue = other.previousValue;
    memoryValue = other.memoryValue;
    displayText = other.displayText;
    RefreshKeys();
}

CString CKTCalculator::GetDisplayText() const
{
    return errorState ? CString(kCalculatorErrorText) : displayText;
}

// ---- the arithmetic ----

void CKTCalculator::FormatValue()
{
    // The old displayText is kept; GetDisplayText shows the error text in its place while
    // errorState is set.
    if (std::isinf(currentValue) || std::isnan(currentValue)) {
        errorState = TRUE;
        UpdateDisplay();
        return;
    }
    if (std::fabs(currentValue) > kLargestPlainValue) {
        displayText = PrintValue("%le", currentValue);
        return;
    }
    displayText = RoundToSignificantDigits(PrintValue(displayFormat, currentValue));
    // Trailing zeros go only from the fraction of a text with a point: an
    // integer keeps its digits, an exponent its own.
    if (displayText.Find('.') < 0 || displayText.FindOneOf("eE") >= 0) return;
    // 12.5000000000000000 becomes 12.5. For 100.0000000000000000 the zeros go until the point
    // stops the loop, and then the point goes too, which leaves 100.
    while (!displayText.IsEmpty() && displayText[displayText.GetLength() - 1] == '0')
        displayText = displayText.Left(displayText.GetLength() - 1);
    if (!displayText.IsEmpty() && displayText[displayText.GetLength() - 1] == '.')
        displayText = displayText.Left(displayText.GetLength() - 1);
}

// Makes the typed text the source of currentValue. Text that holds no number counts as 0.
void CKTCalculator::ReadDisplay()
{
    double value = 0;
    if (std::sscanf(displayText, "%lf", &value) == 1) currentValue = value;
    else currentValue = 0;
    // Typed digits beyond the largest double read as infinity: that is an
    // error, never a value to compute or store with.
    if (!std::isfinite(currentValue)) errorState = TRUE;
}

// Works out previousValue op currentValue, or leaves the value alone with no operation pending.
// After an equals key the operands trade places, because previousValue then holds the right-hand
// one: 10 - 3 gives 7, and a second equals has to give 7 - 3 = 4.
void CKTCalculator::ApplyPendingOperation()
{
    // Stops RunOwnerCommand from applying the same operation twice.
    justComputed = TRUE;
    switch (pendingOp) {
    case kAdd: currentValue = previousValue + currentValue; break;
    case kSubtract: currentValue = afterEquals ? currentValue - previousValue : previousValue - currentValue; break;
    case kMultiply: currentValue = previousValue * currentValue; break;
    case kDivide: {
        const double divisor = afterEquals ? previousValue : currentValue;
        if (divisor == 0) {
            errorState = TRUE;
            break;
        }
        currentValue = afterEquals ? currentValue / previousValue : previousValue / currentValue;
        break;
    }
    default: break;
    }
}

void CKTCalculator::PushDigit(int digit)
{
    if (errorState) return;
    if (newNumber) {
        currentValue = 0;
        displayText = "0";
        newNumber = FALSE;
    }
    // A lone zero is replaced, so 0 and then 7 reads 7, while "0." is kept. The text is not run
    // through FormatValue, which would strip zeros just typed, as in 1.50.
    if (displayText == "0") displayText.Empty();
    displayText += char('0' + digit);
    ReadDisplay();
    UpdateDisplay();
}

BOOL CKTCalculator::OnSendCommand(const CKTToolbarButton* button)
{
    const auto* key = dynamic_cast<const CCalculatorButton*>(button);
    if (key == nullptr) return TRUE;
    if (errorState && key->keyCommand != kClearEntry && key->keyCommand != kClear) return TRUE;
    // Tested before justComputed is reset, because RunOwnerCommand needs to know whether the value
    // is already computed.
    if (key->keyCommand >= kFirstOwnerCommand) {
        RunOwnerCommand(key->keyCommand);
        return TRUE;
    }
    justComputed = FALSE;
    // Only a run of equals keys repeats the last operation; any other key handled from here on
    // ends it.
    if (key->keyCommand != kEquals) afterEquals = FALSE;
    if (key->IsDigitKey()) {
        PushDigit(key->digit);
        return TRUE;
    }
    if (ProcessCommand(key->keyCommand)) {
        FormatValue();
        UpdateDisplay();
    }
    return TRUE;
}

void CKTCalculator::RunOwnerCommand(UINT command)
{
    // 2 + 3 and then an owner key hands over 5. Pressing it again must not make that 2 + 5, hence
    // the test.
    if (!justComputed) ApplyPendingOperation();
    FormatValue();
    UpdateDisplay();
    if (ownerEdit != nullptr) ownerEdit->OnCalculatorUserCommand(this, command);
    else if (ownerCombo != nullptr) ownerCombo->OnCalculatorUserCommand(this, command);
    else OnUserCommand(command);
    // The handler gets this object and may have changed the value, so it is formatted and shown
    // once more.
    newNumber = TRUE;
    FormatValue();
    UpdateDisplay();
}

// Runs a standard key; TRUE when the value is then formatted and shown.
BOOL CKTCalculator::ProcessCommand(UINT command)
{
    switch (command) {
    // Clears the pending operation as well and then does what kClearEntry does. The memory is
    // untouched by both.
    case kClear:
        previousValue = 0;
        pendingOp = 0;
        [[fallthrough]];
    case kClearEntry:
        currentValue = 0;
        displayText = "0";
        newNumber = TRUE;
        errorState = FALSE;
        afterEquals = FALSE;
        return TRUE;
    // Returns FALSE so that a number being typed is not reformatted.
    case kMemoryClear:
        memoryValue = 0;
        UpdateDisplay();
        return FALSE;
    case kMemoryRecall:
        // The recalled value is a whole number on the display: the next digit
        // or "<-" starts afresh instead of editing its printed form.
        currentValue = memoryValue;
        newNumber = TRUE;
        return TRUE;
    case kMemoryAdd: {
        // Finishes the pending operation first: 2 + 3 and then this key adds 5 to the memory.
        ApplyPendingOperation();
        newNumber = TRUE;
        // A sum past the largest double is an error; the memory keeps what
        // it held, so "MR" after clearing the error still recalls it.
        const double sum = currentValue + memoryValue;
        if (errorState || !std::isfinite(sum)) {
            errorState = TRUE;
            return TRUE;
        }
        memoryValue = sum;
        return TRUE;
    }
    case kAdd:
    case kSubtract:
    case kMultiply:
    case kDivide:
        // Operations run strictly left to right: 2 + 3 and then multiply shows 5 and makes it the
        // left operand, so going on with 4 gives 20. If no new number was started, a second
        // operator key only replaces the first.
        if (!newNumber) {
            ApplyPendingOperation();
            FormatValue();
            UpdateDisplay();
        }
        pendingOp = int(command);
        previousValue = currentValue;
        newNumber = TRUE;
        return TRUE;
    case kSign:
        currentValue = -currentValue;
        newNumber = TRUE;
        return TRUE;
    case kPoint:
        // On a fresh number the point starts "0."; a second point is ignored. FALSE is returned
        // because FormatValue would trim a point at the end.
        if (newNumber) {
            currentValue = 0;
            displayText = "0.";
            newNumber = FALSE;
        }
        if (displayText.Find('.') < 0) displayText += '.';
        UpdateDisplay();
        return FALSE;
    case kSqrt:
        if (currentValue < 0) errorState = TRUE;
        else currentValue = std::sqrt(currentValue);
        newNumber = TRUE;
        return TRUE;
    case kPercent:
        // Takes the percentage of the left operand, which stays pending: 200 + 10 percent shows
        // 20, and equals then gives 220. After kClear that operand is 0, and so is the result.
        currentValue = previousValue * currentValue / 100;
        FormatValue();
        UpdateDisplay();
        newNumber = TRUE;
        return TRUE;
    case kEquals: OnEquals(); return FALSE;
    case kReciprocal:
        if (currentValue == 0) errorState = TRUE;
        else currentValue = 1 / currentValue;
        newNumber = TRUE;
        return TRUE;
    case kBackspace:
        // Only a number being typed can be shortened, not a result. The last remaining character
        // turns into "0".
        if (errorState || newNumber) return FALSE;
        displayText = displayText.GetLength() < 2 ? CString("0") : displayText.Left(displayText.GetLength() - 1);
        ReadDisplay();
        UpdateDisplay();
        return FALSE;
    // Angles are in radians. These keys share the ending below the switch, and a result too large
    // for a double is turned into the error by FormatValue.
    case kSin: currentValue = std::sin(currentValue); break;
    case kCos: currentValue = std::cos(currentValue); break;
    case kTan: currentValue = std::tan(currentValue); break;
    case kSquare: currentValue = currentValue * currentValue; break;
    case kCube: currentValue = currentValue * currentValue * currentValue; break;
    case kExp: currentValue = std::exp(currentValue); break;
    case kTenPower: currentValue = std::pow(10.0, currentValue); break;
    case kLn:
    case kLog:
        // A negative operand gives NaN, which FormatValue reports as the error.
        if (currentValue == 0) errorState = TRUE;
        else currentValue = command == kLn ? std::log(currentValue) : std::log10(currentValue);
        break;
    case kPi: currentValue = kCalculatorPi; break;
    default: return TRUE;
    }
    newNumber = TRUE;
    return TRUE;
}

void CKTCalculator::OnEquals()
{
    const double before = currentValue;
    ApplyPendingOperation();
    // Keeps the right-hand operand for a repeated equals: 10 - 3 stores 3. With no second number
    // typed, as in 5 + and equals, previousValue stays 5, so the results run 10, 15 and so on.
    if (!newNumber) previousValue = before;
    newNumber = TRUE;
    afterEquals = TRUE;
    if (errorState || !HasOwner()) {
        FormatValue();
        UpdateDisplay();
        return;
    }
    HandOwnerResult();
    // The result has been handed over, but with typedEquals set the popup stays open and only
    // shows it.
    if (typedEquals) {
        UpdateDisplay();
        return;
    }
    ClosePopup();
}

void CKTCalculator::HandOwnerResult()
{
    // displayText is what the owner receives, so it has to be brought up to date first.
    FormatValue();
    // Only an edit whose window is still the one the calculator was made for.
    if (ownerEdit != nullptr && ownerEditWindow != nullptr && ::IsWindow(ownerEditWindow) &&
        CWnd::FromHandlePermanent(ownerEditWindow) == ownerEdit)
        ownerEdit->SetCalculatorResult(displayText);
    // A ribbon combo box takes the text into its edit when it differs.
    if (ownerCombo != nullptr && ownerCombo->GetEditText() != displayText) ownerCombo->SetEditText(displayText);
}

void CKTCalculator::ClosePopup()
{
    // Posted rather than sent, so the key that led here is finished before the parent closes.
    if (CWnd* parent = GetSafeHwnd() != nullptr ? GetParent() : nullptr; parent != nullptr)
        parent->PostMessage(WM_CLOSE);
}

void CKTCalculator::UpdateDisplay()
{
    CCalculatorDisplay* display = Display();
    if (display == nullptr) return;
    display->m_strText = GetDisplayText();
    // Any nonzero memory sets the mark on the display.
    display->memorySet = memoryValue != 0;
    if (GetSafeHwnd() != nullptr && !displayRect.IsRectEmpty()) {
        InvalidateRect(displayRect);
        // Paints at once instead of waiting for the next paint message.
        UpdateWindow();
    }
}
