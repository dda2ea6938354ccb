#include "RcCompiler.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <optional>
#include <tuple>
#include <sstream>

#include "RcPreprocessor.h"

namespace rcc {

namespace {

constexpr uint16_t kRtCursor = 1, kRtBitmap = 2, kRtIcon = 3, kRtMenu = 4, kRtDialog = 5, kRtString = 6,
                   kRtAccelerator = 9, kRtRcData = 10, kRtGroupCursor = 12, kRtGroupIcon = 14, kRtDlgInit = 240,
                   kRtToolbar = 241;
constexpr uint32_t kWsChildVisible = 0x50000000u;
constexpr uint32_t kWsGroup = 0x00020000u, kWsTabStop = 0x00010000u, kWsBorder = 0x00800000u;
constexpr uint32_t kWsCaption = 0x00C00000u;
constexpr uint32_t kDefaultDialogStyle = 0x80880000u;  // WS_POPUP | WS_BORDER | WS_SYSMENU
constexpr uint32_t kDsSetFont = 0x40u;
constexpr uint16_t kMfPopup = 0x10, kMfEnd = 0x80;
constexpr uint32_t kMftSeparator = 0x800;
constexpr size_t kMaxMenuDepth = 32;
constexpr size_t kBitmapFileHeader = 14;

using Bytes = std::vector<uint8_t>;

void PutWord(Bytes& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutDword(Bytes& out, uint32_t value)
{
    PutWord(out, value & 0xFFFF);
    PutWord(out, value >> 16);
}

void AlignDword(Bytes& out)
{
    while (out.size() % 4 != 0) out.push_back(0);
}

std::u16string ToUtf16(const std::string& text)
{
    std::u16string out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<uint8_t>(text[i]);
        uint32_t code = 0xFFFD;
        size_t length = 1;
        if (c < 0x80) {
            code = c;
        } else if ((c & 0xE0) == 0xC0 && i + 1 < text.size()) {
            code = ((c & 0x1Fu) << 6) | (static_cast<uint8_t>(text[i + 1]) & 0x3Fu);
            length = 2;
        } else if ((c & 0xF0) == 0xE0 && i + 2 < text.size()) {
            code = ((c & 0x0Fu) << 12) | ((static_cast<uint8_t>(text[i + 1]) & 0x3Fu) << 6) |
                   (static_cast<uint8_t>(text[i + 2]) & 0x3Fu);
            length = 3;
        } else if ((c & 0xF8) == 0xF0 && i + 3 < text.size()) {
            code = ((c & 0x07u) << 18) | ((static_cast<uint8_t>(text[i + 1]) & 0x3Fu) << 12) |
                   ((static_cast<uint8_t>(text[i + 2]) & 0x3Fu) << 6) | (static_cast<uint8_t>(text[i + 3]) & 0x3Fu);
            length = 4;
        }
        i += length;
        if (code >= 0x10000) {
            code -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (code >> 10));
            out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
    }
    return out;
}

void PutText(Bytes& out, const std::string& text, bool terminate = true)
{
    for (char16_t unit : ToUtf16(text)) PutWord(out, unit);
    if (terminate) PutWord(out, 0);
}

std::string Upper(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A name or ordinal as templates store it.
struct NameOrId {
    bool present = false;
    bool isId = false;
    uint16_t id = 0;
    std::string text;
};

void PutNameOrId(Bytes& out, const NameOrId& value)
{
    if (!value.present) {
        PutWord(out, 0);
    } else if (value.isId) {
        PutWord(out, 0xFFFF);
        PutWord(out, value.id);
    } else {
        PutText(out, value.text);
    }
}

struct ControlKind {
    const char* keyword;
    uint16_t classOrdinal;
    uint32_t style;
    bool hasText;
};

constexpr ControlKind kControlKinds[] = {
    {"LTEXT", 0x82, 0x0 | kWsGroup, true},
    {"RTEXT", 0x82, 0x2 | kWsGroup, true},
    {"CTEXT", 0x82, 0x1 | kWsGroup, true},
    {"PUSHBUTTON", 0x80, 0x0 | kWsTabStop, true},
    {"DEFPUSHBUTTON", 0x80, 0x1 | kWsTabStop, true},
    {"PUSHBOX", 0x80, 0xA | kWsTabStop, true},
    {"GROUPBOX", 0x80, 0x7, true},
    {"CHECKBOX", 0x80, 0x2 | kWsTabStop, true},
    {"AUTOCHECKBOX", 0x80, 0x3 | kWsTabStop, true},
    {"STATE3", 0x80, 0x5 | kWsTabStop, true},
    {"AUTO3STATE", 0x80, 0x6 | kWsTabStop, true},
    {"RADIOBUTTON", 0x80, 0x4 | kWsTabStop, true},
    {"AUTORADIOBUTTON", 0x80, 0x9 | kWsTabStop, true},
    {"EDITTEXT", 0x81, 0x0 | kWsBorder | kWsTabStop, false},
    {"COMBOBOX", 0x85, 0x1 | kWsTabStop, false},
    {"LISTBOX", 0x83, 0x1 | kWsBorder, false},
    {"SCROLLBAR", 0x84, 0x0, false},
};

uint16_t ClassOrdinal(const std::string& name)
{
    static const std::map<std::string, uint16_t> kClasses = {{"BUTTON", 0x80},  {"EDIT", 0x81},      {"STATIC", 0x82},
                                                             {"LISTBOX", 0x83}, {"SCROLLBAR", 0x84}, {"COMBOBOX", 0x85}};
    const auto found = kClasses.find(Upper(name));
    return found == kClasses.end() ? 0 : found->second;
}

struct Control {
    uint32_t helpId = 0, exStyle = 0, style = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    uint32_t id = 0;
    NameOrId windowClass;
    NameOrId title;
};

struct MenuItem {
    bool popup = false;
    bool separator = false;
    std::string text;
    uint32_t id = 0, type = 0, state = 0, helpId = 0;
    uint16_t flags = 0;
    std::vector<MenuItem> children;
};

class Parser {
public:
    Parser(const std::vector<Token>& tokens, Preprocessor& preprocessor, Result& result)
        : m_tokens(tokens), m_preprocessor(preprocessor), m_result(result)
    {
    }

    void Run()
    {
        while (!m_failed && Peek().kind != Token::End) Statement();
        EmitStrings();
    }

private:
    // ---- tokens ----
    const Token& Peek(size_t ahead = 0) const
    {
        static const Token kEnd;
        if (m_failed || m_pos + ahead >= m_tokens.size()) return m_failed ? kEnd : m_tokens.back();
        return m_tokens[m_pos + ahead];
    }
    const Token& Next()
    {
        const Token& token = Peek();
        if (!m_failed && m_pos < m_tokens.size() && token.kind != Token::End) ++m_pos;
        return token;
    }
    bool IsWord(const Token& token, const char* word) const
    {
        return token.kind == Token::Ident && Upper(token.text) == word;
    }
    bool IsBegin(const Token& token) const { return IsWord(token, "BEGIN") || (token.kind == Token::Punct && token.text == "{"); }
    bool IsEnd(const Token& token) const { return IsWord(token, "END") || (token.kind == Token::Punct && token.text == "}"); }
    void Fail(const std::string& message) { FailAt(m_pos, message); }
    void FailAt(size_t position, const std::string& message)
    {
        if (m_failed) return;
        const Token& at = position < m_tokens.size() ? m_tokens[position] : m_tokens.back();
        m_result.errors.push_back(at.file + ":" + std::to_string(at.line) + ": " + message);
        m_failed = true;
    }
    void Comma()
    {
        if (Peek().kind == Token::Punct && Peek().text == ",") Next();
    }
    bool AtComma() const { return Peek().kind == Token::Punct && Peek().text == ","; }
    void ExpectBegin()
    {
        if (!IsBegin(Next())) Fail("BEGIN expected");
    }

    int64_t Number()
    {
        if (m_failed) return 0;
        bool ok = true;
        std::string unknown;
        const size_t start = m_pos;
        const int64_t value = EvaluateTokens(m_tokens, m_pos, &ok, &unknown);
        if (!unknown.empty()) FailAt(start, "unknown name " + unknown);
        if (!ok) FailAt(start, "number expected");
        return value;
    }

    // Style lists: terms joined by '|', a term prefixed by NOT clears its bits.
    uint32_t Style(uint32_t initial)
    {
        uint32_t value = initial;
        for (;;) {
            bool negate = false;
            if (IsWord(Peek(), "NOT")) {
                Next();
                negate = true;
            }
            if (m_failed) return value;
            bool ok = true;
            std::string unknown;
            const size_t start = m_pos;
            const auto term = static_cast<uint32_t>(EvaluateTokens(m_tokens, m_pos, &ok, &unknown, 3));
            if (!unknown.empty()) return FailAt(start, "unknown name " + unknown), value;
            if (!ok) return FailAt(start, "style expected"), value;
            value = negate ? (value & ~term) : (value | term);
            if (Peek().kind == Token::Punct && Peek().text == "|") {
                Next();
                continue;
            }
            return value;
        }
    }

    std::string Text()
    {
        const Token& token = Next();
        if (token.kind != Token::String) {
            Fail("string expected");
            return {};
        }
        std::string text = token.text;
        while (Peek().kind == Token::String) text += Next().text;  // adjacent strings join
        return text;
    }

    // A resource name: an id expression, or text (an unknown identifier or a string).
    NameOrId Name()
    {
        NameOrId name;
        name.present = true;
        const Token& token = Peek();
        if (token.kind == Token::String) {
            name.text = Upper(Next().text);
        } else if (token.kind == Token::Ident) {
            name.text = Upper(Next().text);
        } else {
            name.isId = true;
            name.id = static_cast<uint16_t>(Number());
        }
        return name;
    }

    void SkipMemoryOptions()
    {
        static const char* const kOptions[] = {"PRELOAD", "LOADONCALL", "MOVEABLE", "FIXED",     "PURE",
                                               "IMPURE",  "DISCARDABLE", "SHARED",  "NONSHARED"};
        for (bool again = true; again;) {
            again = false;
            for (const char* option : kOptions) {
                if (IsWord(Peek(), option)) {
                    Next();
                    again = true;
                }
            }
        }
    }

    void Add(const NameOrId& type, const NameOrId& name, Bytes data)
    {
        Resource resource;
        if (type.isId) {
            resource.typeId = type.id;
        } else {
            resource.typeName = type.text;
        }
        if (name.isId) {
            resource.nameId = name.id;
        } else {
            resource.name = name.text;
        }
        resource.language = m_language;
        resource.data = std::move(data);
        for (const Resource& other : m_result.resources) {
            if (other.typeName == resource.typeName && other.typeId == resource.typeId && other.name == resource.name &&
                other.nameId == resource.nameId && other.language == resource.language) {
                Fail("resource defined twice");
                return;
            }
        }
        m_result.resources.push_back(std::move(resource));
    }

    static NameOrId Ordinal(uint16_t id)
    {
        NameOrId value;
        value.present = true;
        value.isId = true;
        value.id = id;
        return value;
    }

    Bytes ReadFile(const std::string& name)
    {
        const std::string path = m_preprocessor.ResolveFile(name, Peek().file.empty() ? m_tokens.front().file : Peek().file);
        std::ifstream in(path, std::ios::binary);
        if (path.empty() || !in) {
            Fail("cannot read " + name);
            return {};
        }
        m_result.dependencies.push_back(path);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // ---- statements ----
    void Statement()
    {
        if (IsWord(Peek(), "LANGUAGE")) {
            Next();
            const auto primary = static_cast<uint16_t>(Number());
            Comma();
            const auto sub = static_cast<uint16_t>(Number());
            m_language = static_cast<uint16_t>((sub << 10) | primary);
            return;
        }
        if (IsWord(Peek(), "STRINGTABLE")) {
            Next();
            StringTable();
            return;
        }
        const NameOrId name = Name();
        const Token& typeToken = Next();
        const std::string keyword = typeToken.kind == Token::Ident ? Upper(typeToken.text) : std::string();
        SkipMemoryOptions();
        if (keyword == "DIALOGEX" || keyword == "DIALOG") return Dialog(name);
        if (keyword == "MENU") return Menu(name, false);
        if (keyword == "MENUEX") return Menu(name, true);
        if (keyword == "ACCELERATORS") return Accelerators(name);
        if (keyword == "TOOLBAR") return Toolbar(name);
        if (keyword == "BITMAP") return Bitmap(name);
        if (keyword == "ICON") return IconGroup(name, false);
        if (keyword == "CURSOR") return IconGroup(name, true);
        if (keyword == "VERSIONINFO" || keyword == "DESIGNINFO" || keyword == "TEXTINCLUDE") return SkipBlock();
        NameOrId type;
        type.present = true;
        if (keyword == "RCDATA") {
            type = Ordinal(kRtRcData);
        } else if (keyword == "DLGINIT") {
            type = Ordinal(kRtDlgInit);  // combo and list items that come with a dialog template
        } else if (typeToken.kind == Token::Ident || typeToken.kind == Token::String) {
            type.text = Upper(typeToken.text);
        } else if (typeToken.kind == Token::Number) {
            type = Ordinal(static_cast<uint16_t>(typeToken.value));
        } else {
            return Fail("resource type expected");
        }
        RawData(type, name);
    }

    void SkipBlock()
    {
        while (!m_failed && !IsBegin(Peek()) && Peek().kind != Token::End) Next();
        int depth = 0;
        do {
            const Token& token = Next();
            if (token.kind == Token::End) return Fail("unterminated block");
            if (IsBegin(token)) ++depth;
            if (IsEnd(token)) --depth;
        } while (depth > 0 && !m_failed);
    }

    void RawData(const NameOrId& type, const NameOrId& name)
    {
        if (Peek().kind == Token::String) {
            // A file name is one string: a quoted name on the next line
            // begins the next resource.
            Add(type, name, ReadFile(Next().text));
            return;
        }
        ExpectBegin();
        Bytes data;
        while (!m_failed && !IsEnd(Peek())) {
            if (Peek().kind == Token::End) return Fail("END expected");
            if (Peek().kind == Token::String) {
                const Token& token = Next();
                if (token.wide) {
                    PutText(data, token.text, false);
                } else {
                    data.insert(data.end(), token.text.begin(), token.text.end());
                }
            } else {
                const bool isLong = Peek().isLong;
                const auto value = static_cast<uint32_t>(Number());
                if (isLong) {
                    PutDword(data, value);
                } else {
                    PutWord(data, value);
                }
            }
            Comma();
        }
        Next();
        Add(type, name, std::move(data));
    }

    void StringTable()
    {
        SkipMemoryOptions();
        while (IsWord(Peek(), "LANGUAGE") || IsWord(Peek(), "CHARACTERISTICS") || IsWord(Peek(), "VERSION")) {
            const bool language = IsWord(Next(), "LANGUAGE");
            const auto primary = static_cast<uint16_t>(Number());
            if (language) {
                Comma();
                const auto sub = static_cast<uint16_t>(Number());
                m_language = static_cast<uint16_t>((sub << 10) | primary);
            }
        }
        ExpectBegin();
        while (!m_failed && !IsEnd(Peek())) {
            if (Peek().kind == Token::End) return Fail("END expected");
            const auto id = static_cast<uint16_t>(Number());
            Comma();
            const std::string text = Text();
            auto& block = m_strings[{m_language, static_cast<uint16_t>((id >> 4) + 1)}];
            if (block.size() < 16) block.resize(16);
            std::optional<std::u16string>& slot = block[id & 15];
            if (slot.has_value()) return Fail("string " + std::to_string(id) + " defined twice");
            slot = ToUtf16(text);
        }
        Next();
    }

    void EmitStrings()
    {
        if (m_failed) return;
        for (const auto& [key, block] : m_strings) {
            Bytes data;
            for (const std::optional<std::u16string>& text : block) {
                const std::u16string value = text.value_or(std::u16string());
                PutWord(data, static_cast<uint32_t>(value.size()));
                for (char16_t unit : value) PutWord(data, unit);
            }
            const uint16_t saved = m_language;
            m_language = key.first;
            Add(Ordinal(kRtString), Ordinal(key.second), std::move(data));
            m_language = saved;
        }
    }

    void Dialog(const NameOrId& name)
    {
        const auto x = static_cast<int16_t>(Number());
        Comma();
        const auto y = static_cast<int16_t>(Number());
        Comma();
        const auto cx = static_cast<int16_t>(Number());
        Comma();
        const auto cy = static_cast<int16_t>(Number());
        uint32_t helpId = 0;
        if (AtComma()) {
            Next();
            helpId = static_cast<uint32_t>(Number());
        }
        bool hasStyle = false;
        uint32_t style = kDefaultDialogStyle;
        uint32_t exStyle = 0;
        std::string caption;
        bool hasCaption = false;
        bool hasFont = false;
        uint16_t pointSize = 0, weight = 0;
        uint8_t italic = 0, charset = 1;
        std::string face;
        NameOrId menu;
        NameOrId windowClass;
        while (!m_failed && !IsBegin(Peek())) {
            const Token& token = Next();
            const std::string word = token.kind == Token::Ident ? Upper(token.text) : std::string();
            if (word == "STYLE") {
                style = Style(0);
                hasStyle = true;
            } else if (word == "EXSTYLE") {
                exStyle = Style(0);
            } else if (word == "CAPTION") {
                caption = Text();
                hasCaption = true;
            } else if (word == "FONT") {
                hasFont = true;
                pointSize = static_cast<uint16_t>(Number());
                Comma();
                face = Text();
                if (AtComma()) {
                    Next();
                    weight = static_cast<uint16_t>(Number());
                }
                if (AtComma()) {
                    Next();
                    italic = static_cast<uint8_t>(Number());
                }
                if (AtComma()) {
                    Next();
                    charset = static_cast<uint8_t>(Number());
                }
            } else if (word == "MENU") {
                menu = Name();
            } else if (word == "CLASS") {
                windowClass = Name();
                if (!windowClass.isId && Peek().kind != Token::String) windowClass.text = m_tokens[m_pos - 1].text;
            } else if (word == "LANGUAGE") {
                const auto primary = static_cast<uint16_t>(Number());
                Comma();
                m_language = static_cast<uint16_t>((static_cast<uint16_t>(Number()) << 10) | primary);
            } else if (word == "CHARACTERISTICS" || word == "VERSION") {
                Number();
            } else {
                return Fail("dialog option expected");
            }
        }
        (void)hasStyle;
        if (hasCaption) style |= kWsCaption;
        if (hasFont) style |= kDsSetFont;
        ExpectBegin();
        std::vector<Control> controls;
        while (!m_failed && !IsEnd(Peek())) {
            if (Peek().kind == Token::End) return Fail("END expected");
            controls.push_back(ControlStatement());
        }
        Next();
        if (m_failed) return;

        Bytes data;
        PutWord(data, 1);
        PutWord(data, 0xFFFF);
        PutDword(data, helpId);
        PutDword(data, exStyle);
        PutDword(data, style);
        PutWord(data, static_cast<uint32_t>(controls.size()));
        for (int16_t v : {x, y, cx, cy}) PutWord(data, static_cast<uint16_t>(v));
        PutNameOrId(data, menu);
        PutNameOrId(data, windowClass);
        PutText(data, caption);
        if (hasFont) {
            PutWord(data, pointSize);
            PutWord(data, weight);
            data.push_back(italic);
            data.push_back(charset);
            PutText(data, face);
        }
        for (const Control& control : controls) {
            AlignDword(data);
            PutDword(data, control.helpId);
            PutDword(data, control.exStyle);
            PutDword(data, control.style);
            for (int16_t v : {control.x, control.y, control.cx, control.cy}) PutWord(data, static_cast<uint16_t>(v));
            PutDword(data, control.id);
            PutNameOrId(data, control.windowClass);
            PutNameOrId(data, control.title);
            PutWord(data, 0);  // no creation data
        }
        Add(Ordinal(kRtDialog), name, std::move(data));
    }

    NameOrId ControlText()
    {
        NameOrId text;
        text.present = true;
        if (Peek().kind == Token::String) {
            text.text = Text();
        } else if (Peek().kind == Token::Ident) {
            text.text = Next().text;
        } else {
            text.isId = true;
            text.id = static_cast<uint16_t>(Number());
        }
        return text;
    }

    void Rectangle(Control& control)
    {
        control.x = static_cast<int16_t>(Number());
        Comma();
        control.y = static_cast<int16_t>(Number());
        Comma();
        control.cx = static_cast<int16_t>(Number());
        Comma();
        control.cy = static_cast<int16_t>(Number());
    }

    // Consumes the comma of an optional trailing argument, if there is one.
    bool MoreArguments()
    {
        if (!AtComma()) return false;
        Next();
        return true;
    }

    // [, exstyle [, help id]]
    void Extras(Control& control)
    {
        if (MoreArguments()) control.exStyle = Style(0);
        if (MoreArguments()) control.helpId = static_cast<uint32_t>(Number());
    }

    // [, style [, exstyle [, help id]]]
    void Tail(Control& control, uint32_t defaultStyle)
    {
        control.style = defaultStyle;
        if (MoreArguments()) control.style = Style(defaultStyle);
        Extras(control);
    }

    Control ControlStatement()
    {
        Control control;
        const Token& token = Next();
        const std::string word = token.kind == Token::Ident ? Upper(token.text) : std::string();
        if (word == "CONTROL") {
            control.title = ControlText();
            Comma();
            control.id = static_cast<uint32_t>(Number());
            Comma();
            control.windowClass.present = true;
            if (Peek().kind == Token::String || Peek().kind == Token::Ident) {
                const std::string className = Peek().kind == Token::String ? Text() : Next().text;
                const uint16_t ordinal = ClassOrdinal(className);
                control.windowClass.isId = ordinal != 0;
                control.windowClass.id = ordinal;
                control.windowClass.text = className;
            } else {
                control.windowClass.isId = true;
                control.windowClass.id = static_cast<uint16_t>(Number());
            }
            Comma();
            control.style = Style(kWsChildVisible);
            Comma();
            Rectangle(control);
            Extras(control);
            return control;
        }
        if (word == "ICON") {
            control.title = ControlText();
            Comma();
            control.id = static_cast<uint32_t>(Number());
            Comma();
            control.x = static_cast<int16_t>(Number());
            Comma();
            control.y = static_cast<int16_t>(Number());
            control.windowClass = Ordinal(0x82);
            control.style = kWsChildVisible | 0x3;  // SS_ICON
            if (MoreArguments()) {
                control.cx = static_cast<int16_t>(Number());
                Comma();
                control.cy = static_cast<int16_t>(Number());
                Tail(control, control.style);
            }
            return control;
        }
        for (const ControlKind& kind : kControlKinds) {
            if (word != kind.keyword) continue;
            if (kind.hasText) {
                control.title = ControlText();
                Comma();
            } else {
                control.title.present = true;
                control.title.text.clear();
            }
            control.id = static_cast<uint32_t>(static_cast<int32_t>(Number()));
            Comma();
            Rectangle(control);
            control.windowClass = Ordinal(kind.classOrdinal);
            Tail(control, kWsChildVisible | kind.style);
            return control;
        }
        Fail("control statement expected");
        return control;
    }

    void MenuItems(std::vector<MenuItem>& items, bool extended, size_t depth)
    {
        if (depth > kMaxMenuDepth) return Fail("menus nested too deeply");
        ExpectBegin();
        while (!m_failed && !IsEnd(Peek())) {
            const Token& token = Next();
            MenuItem item;
            if (IsWord(token, "MENUITEM")) {
                if (IsWord(Peek(), "SEPARATOR")) {
                    Next();
                    item.separator = true;
                    item.type = kMftSeparator;
                } else {
                    item.text = Text();
                    if (extended) {
                        ExtendedFields(item, false);
                    } else {
                        Comma();
                        item.id = static_cast<uint32_t>(Number());
                        item.flags = MenuOptions();
                    }
                }
            } else if (IsWord(token, "POPUP")) {
                item.popup = true;
                item.text = Text();
                if (extended) {
                    ExtendedFields(item, true);
                } else {
                    item.flags = MenuOptions();
                }
                MenuItems(item.children, extended, depth + 1);
            } else {
                return Fail("MENUITEM or POPUP expected");
            }
            items.push_back(std::move(item));
        }
        Next();
    }

    uint16_t MenuOptions()
    {
        static const std::map<std::string, uint16_t> kOptions = {{"GRAYED", 0x1},      {"INACTIVE", 0x2},
                                                                 {"CHECKED", 0x8},     {"MENUBARBREAK", 0x20},
                                                                 {"MENUBREAK", 0x40},  {"HELP", 0x4000},
                                                                 {"OWNERDRAW", 0x100}};
        uint16_t flags = 0;
        for (;;) {
            Comma();
            if (Peek().kind != Token::Ident) return flags;
            const auto found = kOptions.find(Upper(Peek().text));
            if (found == kOptions.end()) return flags;
            flags |= found->second;
            Next();
        }
    }

    void ExtendedFields(MenuItem& item, bool popup)
    {
        uint32_t* fields[] = {&item.id, &item.type, &item.state, &item.helpId};
        const size_t count = popup ? 4 : 3;
        for (size_t i = 0; i < count && AtComma(); ++i) {
            Next();
            if (AtComma()) continue;  // an empty field keeps 0
            *fields[i] = static_cast<uint32_t>(Number());
        }
    }

    static void PutMenu(Bytes& data, const std::vector<MenuItem>& items)
    {
        for (size_t i = 0; i < items.size(); ++i) {
            const MenuItem& item = items[i];
            const uint16_t end = i + 1 == items.size() ? kMfEnd : 0;
            if (item.popup) {
                PutWord(data, item.flags | kMfPopup | end);
                PutText(data, item.text);
                PutMenu(data, item.children);
            } else {
                PutWord(data, item.flags | end);
                PutWord(data, item.separator ? 0 : item.id);
                PutText(data, item.separator ? std::string() : item.text);
            }
        }
    }

    static void PutMenuEx(Bytes& data, const std::vector<MenuItem>& items)
    {
        for (size_t i = 0; i < items.size(); ++i) {
            const MenuItem& item = items[i];
            AlignDword(data);
            PutDword(data, item.type);
            PutDword(data, item.state);
            PutDword(data, item.id);
            PutWord(data, (i + 1 == items.size() ? 0x80u : 0u) | (item.popup ? 0x01u : 0u));
            PutText(data, item.text);
            if (item.popup) {
                AlignDword(data);
                PutDword(data, item.helpId);
                PutMenuEx(data, item.children);
            }
        }
    }

    void Menu(const NameOrId& name, bool extended)
    {
        std::vector<MenuItem> items;
        MenuItems(items, extended, 0);
        if (m_failed) return;
        Bytes data;
        if (extended) {
            PutWord(data, 1);
            PutWord(data, 4);
            PutDword(data, 0);
            PutMenuEx(data, items);
        } else {
            PutWord(data, 0);
            PutWord(data, 0);
            PutMenu(data, items);
        }
        Add(Ordinal(kRtMenu), name, std::move(data));
    }

    void Accelerators(const NameOrId& name)
    {
        struct Entry {
            uint16_t flags, key, id;
        };
        std::vector<Entry> entries;
        ExpectBegin();
        while (!m_failed && !IsEnd(Peek())) {
            if (Peek().kind == Token::End) return Fail("END expected");
            Entry entry{0, 0, 0};
            std::string text;
            const bool isText = Peek().kind == Token::String;
            if (isText) {
                text = Text();
            } else {
                entry.key = static_cast<uint16_t>(Number());
            }
            Comma();
            entry.id = static_cast<uint16_t>(Number());
            while (AtComma()) {
                Next();
                const std::string option = Upper(Next().text);
                if (option == "VIRTKEY") entry.flags |= 0x01;
                else if (option == "NOINVERT") entry.flags |= 0x02;
                else if (option == "SHIFT") entry.flags |= 0x04;
                else if (option == "CONTROL") entry.flags |= 0x08;
                else if (option == "ALT") entry.flags |= 0x10;
                else if (option != "ASCII") return Fail("accelerator option expected");
            }
            if (isText) {
                if (text.size() == 2 && text[0] == '^') {
                    entry.key = static_cast<uint16_t>(std::toupper(static_cast<unsigned char>(text[1])) - 0x40);
                } else if (text.size() == 1) {
                    const auto c = static_cast<unsigned char>(text[0]);
                    entry.key = (entry.flags & 0x01) != 0 ? static_cast<uint16_t>(std::toupper(c)) : c;
                } else {
                    return Fail("accelerator key text must be one character or ^ and a letter");
                }
            }
            entries.push_back(entry);
        }
        Next();
        Bytes data;
        for (size_t i = 0; i < entries.size(); ++i) {
            PutWord(data, entries[i].flags | (i + 1 == entries.size() ? 0x80u : 0u));
            PutWord(data, entries[i].key);
            PutWord(data, entries[i].id);
            PutWord(data, 0);
        }
        Add(Ordinal(kRtAccelerator), name, std::move(data));
    }

    void Toolbar(const NameOrId& name)
    {
        const auto width = static_cast<uint16_t>(Number());
        Comma();
        const auto height = static_cast<uint16_t>(Number());
        ExpectBegin();
        std::vector<uint16_t> ids;
        while (!m_failed && !IsEnd(Peek())) {
            const Token& token = Next();
            if (IsWord(token, "BUTTON")) {
                ids.push_back(static_cast<uint16_t>(Number()));
            } else if (IsWord(token, "SEPARATOR")) {
                ids.push_back(0);
            } else {
                return Fail("BUTTON or SEPARATOR expected");
            }
        }
        Next();
        Bytes data;
        PutWord(data, 1);
        PutWord(data, width);
        PutWord(data, height);
        PutWord(data, static_cast<uint32_t>(ids.size()));
        for (uint16_t id : ids) PutWord(data, id);
        Add(Ordinal(kRtToolbar), name, std::move(data));
    }

    void Bitmap(const NameOrId& name)
    {
        Bytes file = ReadFile(Text());
        if (m_failed) return;
        if (file.size() <= kBitmapFileHeader || file[0] != 'B' || file[1] != 'M') return Fail("not a BMP file");
        Add(Ordinal(kRtBitmap), name, Bytes(file.begin() + kBitmapFileHeader, file.end()));
    }

    static uint32_t ReadLe(const Bytes& data, size_t at, size_t bytes)
    {
        uint32_t value = 0;
        for (size_t i = bytes; i-- > 0;) value = (value << 8) | data[at + i];
        return value;
    }

    void IconGroup(const NameOrId& name, bool cursor)
    {
        const Bytes file = ReadFile(Text());
        if (m_failed) return;
        if (file.size() < 6 || ReadLe(file, 0, 2) != 0 || ReadLe(file, 2, 2) != (cursor ? 2u : 1u)) {
            return Fail(cursor ? "not a CUR file" : "not an ICO file");
        }
        const size_t count = ReadLe(file, 4, 2);
        if (count == 0 || file.size() < 6 + count * 16) return Fail("icon directory cut short");
        Bytes group;
        PutWord(group, 0);
        PutWord(group, cursor ? 2 : 1);
        PutWord(group, static_cast<uint32_t>(count));
        for (size_t i = 0; i < count; ++i) {
            const size_t entry = 6 + i * 16;
            const uint32_t size = ReadLe(file, entry + 8, 4);
            const uint32_t offset = ReadLe(file, entry + 12, 4);
            if (offset > file.size() || size > file.size() - offset) return Fail("icon image outside the file");
            Bytes image(file.begin() + offset, file.begin() + offset + size);
            const uint16_t id = m_nextImageId++;
            const bool png = size >= 4 && image[0] == 0x89 && image[1] == 'P';
            const uint32_t bitCount = png ? 32u : (size >= 16 ? ReadLe(image, 14, 2) : 0u);
            const uint32_t width = file[entry] == 0 ? 256u : file[entry];
            const uint32_t height = file[entry + 1] == 0 ? 256u : file[entry + 1];
            if (cursor) {
                Bytes withHotSpot;
                PutWord(withHotSpot, ReadLe(file, entry + 4, 2));
                PutWord(withHotSpot, ReadLe(file, entry + 6, 2));
                withHotSpot.insert(withHotSpot.end(), image.begin(), image.end());
                PutWord(group, width);
                PutWord(group, height * 2);
                PutWord(group, 1);
                PutWord(group, bitCount);
                PutDword(group, static_cast<uint32_t>(withHotSpot.size()));
                PutWord(group, id);
                Add(Ordinal(kRtCursor), Ordinal(id), std::move(withHotSpot));
            } else {
                group.insert(group.end(), file.begin() + static_cast<long>(entry), file.begin() + static_cast<long>(entry) + 4);
                PutWord(group, ReadLe(file, entry + 4, 2));
                PutWord(group, ReadLe(file, entry + 6, 2));
                PutDword(group, size);
                PutWord(group, id);
                Add(Ordinal(kRtIcon), Ordinal(id), std::move(image));
            }
        }
        Add(Ordinal(cursor ? kRtGroupCursor : kRtGroupIcon), name, std::move(group));
    }

    const std::vector<Token>& m_tokens;
    Preprocessor& m_preprocessor;
    Result& m_result;
    size_t m_pos = 0;
    bool m_failed = false;
    uint16_t m_language = 0x0409;
    uint16_t m_nextImageId = 1;
    std::map<std::pair<uint16_t, uint16_t>, std::vector<std::optional<std::u16string>>> m_strings;
};

bool ResourceLess(const Resource& a, const Resource& b)
{
    // Types and names given as text sort before ids, each in order.
    const auto key = [](const Resource& r) {
        return std::make_tuple(r.typeName.empty(), r.typeName, r.typeId, r.name.empty(), r.name, r.nameId, r.language);
    };
    return key(a) < key(b);
}

Result Compile(const std::string* text, const std::string& fileName, const Options& options)
{
    Result result;
    Preprocessor preprocessor(options.includeDirs, &result.errors, &result.dependencies);
    for (const std::string& define : options.defines) {
        const size_t equals = define.find('=');
        preprocessor.Define(define.substr(0, equals), equals == std::string::npos ? "1" : define.substr(equals + 1));
    }
    if (text != nullptr) {
        preprocessor.ProcessText(*text, fileName);
    } else {
        std::ifstream in(fileName, std::ios::binary);
        if (!in) {
            result.errors.push_back(fileName + ": cannot read the script");
            return result;
        }
        std::stringstream content;
        content << in.rdbuf();
        result.dependencies.push_back(fileName);
        preprocessor.ProcessText(content.str(), fileName);
    }
    if (!result.errors.empty()) return result;
    Parser parser(preprocessor.Tokens(), preprocessor, result);
    parser.Run();
    std::sort(result.resources.begin(), result.resources.end(), ResourceLess);
    return result;
}

std::string CppString(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string Identifier(const std::string& moduleName)
{
    std::string out;
    for (char c : moduleName) out += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
    return out;
}

}  // namespace

Result CompileText(const std::string& text, const std::string& fileName, const Options& options)
{
    return Compile(&text, fileName, options);
}

Result CompileFile(const std::string& path, const Options& options) { return Compile(nullptr, path, options); }

namespace {

// The data arrays and the table of entries, inside an anonymous namespace.
void EmitTable(std::ostringstream& out, const Result& result, const std::string& moduleName)
{
    out << "// Resources of the module \"" << moduleName << "\", written by the resource compiler; do not edit.\n";
    out << "#include \"platform/res/Resource.h\"\n\nnamespace {\n\n";
    for (size_t i = 0; i < result.resources.size(); ++i) {
        const Bytes& data = result.resources[i].data;
        // Aligned, so that templates and headers can be read as structures.
        out << "alignas(8) const unsigned char kData" << i << "[] = {";
        for (size_t b = 0; b < data.size(); ++b) {
            if (b % 20 == 0) out << "\n   ";
            out << ' ' << static_cast<unsigned>(data[b]) << ',';
        }
        if (data.empty()) out << "0";
        out << "\n};\n";
    }
    out << "\nconst ResourceEntry kEntries[] = {\n";
    for (size_t i = 0; i < result.resources.size(); ++i) {
        const Resource& r = result.resources[i];
        out << "    {" << (r.typeName.empty() ? std::string("nullptr") : CppString(r.typeName)) << ", " << r.typeId << ", "
            << (r.name.empty() ? std::string("nullptr") : CppString(r.name)) << ", " << r.nameId << ", " << r.language
            << ", kData" << i << ", " << r.data.size() << "},\n";
    }
    if (result.resources.empty()) out << "    {nullptr, 0, nullptr, 0, 0, nullptr, 0},\n";
    out << "};\n\n";
}

}  // namespace

std::string EmitCpp(const Result& result, const std::string& moduleName, bool executable)
{
    std::ostringstream out;
    EmitTable(out, result, moduleName);
    out << "const ResourceModuleRegistration kRegistration(" << CppString(moduleName) << ", kEntries, "
        << result.resources.size() << ", " << (executable ? "true" : "false") << ");\n\n}  // namespace\n\n";
    out << "HINSTANCE MarlevoResources_" << Identifier(moduleName) << "();\n";
    out << "HINSTANCE MarlevoResources_" << Identifier(moduleName) << "() { return GetResourceModule("
        << CppString(moduleName) << "); }\n";
    return out.str();
}

std::string EmitStandaloneCpp(const Result& result, const std::string& moduleName)
{
    std::ostringstream out;
    EmitTable(out, result, moduleName);
    out << "}  // namespace\n\n";
    const std::string function = "MarlevoResourceTable_" + Identifier(moduleName);
    out << "const ResourceEntry* " << function << "(size_t* count);\n";
    out << "const ResourceEntry* " << function << "(size_t* count)\n{\n    *count = " << result.resources.size()
        << ";\n    return kEntries;\n}\n";
    return out.str();
}

}  // namespace rcc
