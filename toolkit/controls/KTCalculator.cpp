#include "toolkit/controls/KTCalculator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "toolkit/controls/KTEdit.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/ribbon/description/KTCalculatorCommands.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNAMIC(CKTCalculator, CKTPopupMenuBar)

BEGIN_MESSAGE_MAP(CKTCalculator, CKTPopupMenuBar)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_KEYDOWN()
ON_WM_CHAR()
END_MESSAGE_MAP()

namespace {

constexpr const char* kDefaultFormat = "%.12g";
constexpr const char* kErrorText = "Error";
constexpr int kColumns = 4;
constexpr int kKeyWidth = 34, kKeyHeight = 24, kGap = 2, kMargin = 4;
constexpr int kPressedLook = 1, kHotLook = 2;

// The built-in keys row by row; a command of 0 is the digit.
struct KeySpec {
    UINT command;
    int digit;
};
constexpr KeySpec kKeyGrid[] = {
    {CKTCalculator::kClear, 0},  {CKTCalculator::kClearEntry, 0}, {CKTCalculator::kBackspace, 0},
    {CKTCalculator::kDivide, 0}, {0, 7},                          {0, 8},
    {0, 9},                      {CKTCalculator::kMultiply, 0},   {0, 4},
    {0, 5},                      {0, 6},                          {CKTCalculator::kSubtract, 0},
    {0, 1},                      {0, 2},                          {0, 3},
    {CKTCalculator::kAdd, 0},    {CKTCalculator::kSign, 0},       {0, 0},
    {CKTCalculator::kPoint, 0},  {CKTCalculator::kEquals, 0},
};

int Scaled(int value)
{
    return int(std::lround(value * std::max(1.0, globalData.dblScale)));
}

// A format of one floating-point conversion and nothing else to fill.
bool IsValueFormat(const char* format)
{
    int conversions = 0;
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        while (*p != '\0' && std::strchr("-+ #0123456789.", *p) != nullptr) ++p;
        if (*p == 'l') ++p;  // "%lf" is a double as well; "L" (long double) is not
        if (*p == '\0' || std::strchr("eEfFgGaA", *p) == nullptr) return false;
        ++conversions;
    }
    return conversions == 1;
}

}  // namespace

CKTCalculator::CKTCalculator(double value, UINT /*flags*/, CKTEdit* edit)
    : m_pEdit(edit), m_strFormat(kDefaultFormat), m_dblValue(value)
{
    BuildKeys();
}

CKTCalculator::~CKTCalculator() = default;

CString CKTCalculator::GetCommandName(UINT id)
{
    return KTCalculatorCommands::NameOf(id);
}

UINT CKTCalculator::FindCommandByName(LPCSTR name)
{
    return KTCalculatorCommands::FindByName(name);
}

void CKTCalculator::SetExtraCommandTexts(const CStringList& texts)
{
    m_lstExtraTexts.RemoveAll();
    m_lstExtraTexts.AddTail(&texts);
    BuildKeys();
}

void CKTCalculator::SetExtraCommands(const CList<UINT, UINT>& commands)
{
    m_lstExtraCommands.RemoveAll();
    m_lstExtraCommands.AddTail(&commands);
    BuildKeys();
}

void CKTCalculator::SetDisplayFormat(LPCSTR format)
{
    m_strFormat = format != nullptr && IsValueFormat(format) ? CString(format) : CString(kDefaultFormat);
    Redraw();
}

void CKTCalculator::BuildKeys()
{
    m_keys.clear();
    for (const KeySpec& spec : kKeyGrid) {
        Key key;
        key.command = spec.command;
        key.digit = spec.digit;
        key.text = spec.command == 0 ? CString(char('0' + spec.digit)) : GetCommandName(spec.command);
        m_keys.push_back(key);
    }
    POSITION text = m_lstExtraTexts.GetHeadPosition();
    for (POSITION at = m_lstExtraCommands.GetHeadPosition(); at != nullptr;) {
        Key key;
        key.command = m_lstExtraCommands.GetNext(at);
        key.extra = TRUE;
        if (text != nullptr) key.text = m_lstExtraTexts.GetNext(text);
        if (key.text.IsEmpty()) key.text.Format("%u", key.command);
        m_keys.push_back(key);
    }
    PlaceKeys();
    if (GetSafeHwnd() != nullptr) Invalidate();
}

void CKTCalculator::PlaceKeys()
{
    const int width = Scaled(kKeyWidth), height = Scaled(kKeyHeight), gap = Scaled(kGap), margin = Scaled(kMargin);
    m_rectDisplay = CRect(margin, margin, margin + kColumns * width + (kColumns - 1) * gap, margin + height);
    // The extra keys start a row of their own.
    int row = 1, column = 0;
    BOOL extraRowStarted = FALSE;
    for (Key& key : m_keys) {
        if (key.extra && !extraRowStarted) {
            extraRowStarted = TRUE;
            if (column != 0) {
                ++row;
                column = 0;
            }
        }
        const int left = margin + column * (width + gap), top = margin + row * (height + gap);
        key.rect = CRect(left, top, left + width, top + height);
        if (++column == kColumns) {
            column = 0;
            ++row;
        }
    }
}

CSize CKTCalculator::CalcSize()
{
    CRect bounds = m_rectDisplay;
    for (const Key& key : m_keys) bounds.UnionRect(bounds, key.rect);
    const int margin = Scaled(kMargin);
    return CSize(bounds.right + margin, bounds.bottom + margin);
}

void CKTCalculator::LayoutButtons()
{
    PlaceKeys();
}

int CKTCalculator::HitTest(CPoint point) const
{
    for (size_t i = 0; i < m_keys.size(); ++i)
        if (m_keys[i].rect.PtInRect(point)) return int(i);
    return -1;
}

// ---- the arithmetic ----

CString CKTCalculator::Format(double value) const
{
    char text[128] = {};
    std::snprintf(text, sizeof text, m_strFormat, value);
    return CString(text);
}

CString CKTCalculator::GetDisplayText() const
{
    if (m_bError) return CString(kErrorText);
    return m_strEntry.IsEmpty() ? Format(m_dblValue) : m_strEntry;
}

void CKTCalculator::PressDigit(int digit)
{
    if (m_bError || digit < 0 || digit > 9) return;
    if (m_strEntry == "0") m_strEntry.Empty();
    else if (m_strEntry == "-0") m_strEntry = "-";
    if (m_strEntry.GetLength() >= 32) return;
    m_strEntry += char('0' + digit);
    m_dblValue = std::atof(m_strEntry);
    Redraw();
}

void CKTCalculator::ApplyPending()
{
    switch (m_nPending) {
    case kAdd: m_dblValue = m_dblOperand + m_dblValue; break;
    case kSubtract: m_dblValue = m_dblOperand - m_dblValue; break;
    case kMultiply: m_dblValue = m_dblOperand * m_dblValue; break;
    case kDivide:
        if (m_dblValue == 0) m_bError = TRUE;
        else m_dblValue = m_dblOperand / m_dblValue;
        break;
    default: break;
    }
    if (!std::isfinite(m_dblValue)) m_bError = TRUE;
    m_nPending = 0;
}

void CKTCalculator::Equals()
{
    ApplyPending();
    m_strEntry.Empty();
    Redraw();
    if (!m_bError && m_pEdit != nullptr && m_pEdit->GetSafeHwnd() != nullptr)
        m_pEdit->SetCalculatorResult(Format(m_dblValue));
}

BOOL CKTCalculator::PressCommand(UINT command)
{
    if (m_bError && command != kClear && command != kClearEntry) return TRUE;  // only clearing helps
    switch (command) {
    case kClear:
        m_dblValue = m_dblOperand = 0;
        m_nPending = 0;
        m_bError = FALSE;
        m_strEntry.Empty();
        break;
    case kClearEntry:
        if (m_bError) return PressCommand(kClear);
        m_dblValue = 0;
        m_strEntry.Empty();
        break;
    case kBackspace:
        if (m_strEntry.IsEmpty()) break;
        m_strEntry = m_strEntry.Left(m_strEntry.GetLength() - 1);
        if (m_strEntry == "-") m_strEntry.Empty();
        m_dblValue = std::atof(m_strEntry);
        break;
    case kPoint:
        if (m_strEntry.IsEmpty()) m_strEntry = "0";
        if (m_strEntry.Find('.') < 0) m_strEntry += '.';
        break;
    case kSign:
        if (m_strEntry.IsEmpty()) m_strEntry = Format(m_dblValue);
        m_strEntry = m_strEntry.Left(1) == "-" ? m_strEntry.Mid(1) : "-" + m_strEntry;
        m_dblValue = -m_dblValue;
        break;
    case kAdd:
    case kSubtract:
    case kMultiply:
    case kDivide:
        // A second operation right after one only replaces it.
        if (m_nPending == 0 || !m_strEntry.IsEmpty()) {
            ApplyPending();
            m_dblOperand = m_dblValue;
        }
        m_nPending = command;
        m_strEntry.Empty();
        break;
    case kEquals:
        Equals();
        return TRUE;
    default:
        return FALSE;
    }
    Redraw();
    return TRUE;
}

BOOL CKTCalculator::PressChar(UINT character)
{
    if (character >= '0' && character <= '9') {
        PressDigit(int(character - '0'));
        return TRUE;
    }
    switch (character) {
    case '.':
    case ',': return PressCommand(kPoint);
    case '+': return PressCommand(kAdd);
    case '-': return PressCommand(kSubtract);
    case '*': return PressCommand(kMultiply);
    case '/': return PressCommand(kDivide);
    case '=': return PressCommand(kEquals);
    case 'c':
    case 'C': return PressCommand(kClear);
    case '\b': return PressCommand(kBackspace);
    default: return FALSE;
    }
}

void CKTCalculator::PressKey(const Key& key)
{
    if (key.extra) {
        // The owner of the edit (its parent when it has none) hears the command.
        CWnd* owner = m_pEdit != nullptr && m_pEdit->GetSafeHwnd() != nullptr
                          ? (m_pEdit->GetOwner() != nullptr ? m_pEdit->GetOwner() : m_pEdit->GetParent())
                          : nullptr;
        if (owner != nullptr) owner->SendMessage(WM_COMMAND, MAKEWPARAM(key.command, 0), LPARAM(GetSafeHwnd()));
        return;
    }
    if (key.command == 0) PressDigit(key.digit);
    else PressCommand(key.command);
}

BOOL CKTCalculator::ProcessKey(UINT key)
{
    switch (key) {
    case VK_RETURN: {
        PressCommand(kEquals);
        if (CWnd* frame = GetParent(); frame != nullptr && GetSafeHwnd() != nullptr) frame->PostMessage(WM_CLOSE);
        return TRUE;
    }
    case VK_ESCAPE:
        if (CWnd* frame = GetParent(); frame != nullptr && GetSafeHwnd() != nullptr) frame->PostMessage(WM_CLOSE);
        return TRUE;
    case VK_DELETE: return PressCommand(kClearEntry);
    case VK_ADD: return PressCommand(kAdd);
    case VK_SUBTRACT: return PressCommand(kSubtract);
    case VK_MULTIPLY: return PressCommand(kMultiply);
    case VK_DIVIDE: return PressCommand(kDivide);
    case VK_DECIMAL: return PressCommand(kPoint);
    default:
        if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) {
            PressDigit(int(key - VK_NUMPAD0));
            return TRUE;
        }
        return FALSE;  // typed characters come with WM_CHAR
    }
}

// ---- window ----

BOOL CKTCalculator::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE && msg->hwnd == GetSafeHwnd())
        return ProcessKey(VK_ESCAPE);
    return CKTPopupMenuBar::PreTranslateMessage(msg);
}

void CKTCalculator::Redraw()
{
    if (GetSafeHwnd() != nullptr) Invalidate();
}

BOOL CKTCalculator::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CKTCalculator::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(client);
    dc.FillRect(client, &globalData.brBarFace);
    CKTVisualManager* look = CKTVisualManager::Current();
    CFont* oldFont = dc.SelectObject(&globalData.fontRegular);
    dc.SetBkMode(TRANSPARENT);
    if (!look->FillCalculatorDisplay(&dc, m_rectDisplay)) dc.FillRect(m_rectDisplay, &globalData.brWindow);
    const COLORREF displayColor = look->GetCalculatorDisplayTextColor(this);
    dc.SetTextColor(displayColor == COLORREF(-1) ? globalData.clrWindowText : displayColor);
    CRect text = m_rectDisplay;
    text.DeflateRect(Scaled(kMargin), 0);
    dc.DrawText(GetDisplayText(), text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    for (size_t i = 0; i < m_keys.size(); ++i) {
        const Key& key = m_keys[i];
        const int state = int(i) == m_nPressed ? kPressedLook : int(i) == m_nHot ? kHotLook : 0;
        look->DrawCalculatorButton(&dc, key.rect, nullptr, state, int(key.command));
        dc.SetTextColor(look->GetCalculatorButtonTextColor(key.extra, int(key.command)));
        CRect caption = key.rect;
        dc.DrawText(key.text, caption, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    dc.SelectObject(oldFont);
}

void CKTCalculator::OnLButtonDown(UINT, CPoint point)
{
    m_nPressed = HitTest(point);
    if (m_nPressed >= 0) SetCapture();
    Redraw();
}

void CKTCalculator::OnLButtonUp(UINT, CPoint point)
{
    const int pressed = m_nPressed;
    m_nPressed = -1;
    if (GetCapture() == this) ReleaseCapture();
    Redraw();
    if (pressed >= 0 && pressed == HitTest(point)) PressKey(m_keys[size_t(pressed)]);
}

void CKTCalculator::OnMouseMove(UINT, CPoint point)
{
    const int hot = HitTest(point);
    if (hot == m_nHot) return;
    m_nHot = hot;
    Redraw();
}

void CKTCalculator::OnKeyDown(UINT key, UINT, UINT)
{
    ProcessKey(key);
}

void CKTCalculator::OnChar(UINT character, UINT, UINT)
{
    PressChar(character);
}
