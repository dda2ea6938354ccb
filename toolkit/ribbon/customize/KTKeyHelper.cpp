#include "toolkit/ribbon/customize/KTKeyHelper.h"

namespace {

constexpr UINT kEscapeCharacter = 27;
constexpr int kKeyNameLength = 50;
constexpr LONG kExtendedKeyBit = 1 << 24;

// Keys of the navigation block (page up to help) and the keypad's divide
// key are extended: without the bit the layout names the keypad's keys.
bool IsExtendedKey(UINT virtualKey)
{
    return (virtualKey >= VK_PRIOR && virtualKey <= VK_HELP) || virtualKey == VK_DIVIDE;
}

// "CTRL" -> "Ctrl", "PAGE UP" -> "Page up"; a name without letters stays.
CString Capitalised(const CString& name)
{
    CString text(name);
    text.MakeLower();
    for (int i = 0; i < text.GetLength(); ++i) {
        const char ch = text[i];
        if (ch >= 'a' && ch <= 'z') {
            text.SetAt(i, static_cast<char>(ch - 'a' + 'A'));
            break;
        }
    }
    return text;
}

}  // namespace

void CKTKeyHelper::FormatKeyText(CString& text) const
{
    text.Empty();
    if (m_accel == nullptr)
        return;
    if (m_accel->fVirt & FCONTROL)
        AddKeyName(text, VK_CONTROL, FALSE);
    if (m_accel->fVirt & FSHIFT)
        AddKeyName(text, VK_SHIFT, FALSE);
    if (m_accel->fVirt & FALT)
        AddKeyName(text, VK_MENU, FALSE);

    const int modifiersLength = text.GetLength();
    if (m_accel->fVirt & FVIRTKEY) {
        AddKeyName(text, m_accel->key, TRUE);
    } else if (m_accel->key == kEscapeCharacter) {
        // The escape character is the escape key: "Ctrl+Esc", never "Ctrl+".
        AddKeyName(text, VK_ESCAPE, TRUE);
    } else if (m_accel->key != 0) {
        const WCHAR character = static_cast<WCHAR>(m_accel->key);
        char utf8[8] = {};
        const int length = WideCharToMultiByte(CP_ACP, 0, &character, 1, utf8, sizeof(utf8), nullptr, nullptr);
        text.Append(utf8, length);
    }
    // A key without a name leaves no dangling "+" behind the modifiers.
    if (text.GetLength() == modifiersLength && text.Right(1) == "+")
        text.Truncate(modifiersLength - 1);
}

void CKTKeyHelper::AddKeyName(CString& text, UINT virtualKey, BOOL last)
{
    CString name;
    if (virtualKey == VK_PAUSE) {
        name = "Pause";
    } else {
        const UINT scanCode = MapVirtualKeyEx(virtualKey, MAPVK_VK_TO_VSC, GetKeyboardLayout(0));
        LONG keyParam = static_cast<LONG>(scanCode << 16) | 1;
        if (IsExtendedKey(virtualKey))
            keyParam |= kExtendedKeyBit;
        char buffer[kKeyNameLength] = {};
        GetKeyNameText(keyParam, buffer, kKeyNameLength);
        name = Capitalised(CString(buffer));
    }
    text += name;
    if (!last)
        text += '+';
}
