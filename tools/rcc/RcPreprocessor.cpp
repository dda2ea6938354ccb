/*
 * Turns script text into one flat token list, with directives obeyed and macros expanded, and
 * evaluates the integer expressions used by conditions. ProcessText is the entry: ProcessLines
 * splices and cleans the lines, hands those starting with # to Directive and sends the rest
 * through Tokenize and Expand into m_tokens. An #include leads back through ProcessFile to
 * ProcessLines, so nested files share the macro table and the condition stack, and a name defined
 * in a header is known to the lines after the include. Macro values stay text until they are used.
 * EvaluateTokens needs no preprocessor object and expects tokens that are already expanded.
 */
#include "RcPreprocessor.h"

#include <cctype>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace rcc {

namespace {

// These limits bound recursion that the input controls. Passing the include or expression limit is
// an error, while passing the expansion limit leaves the macro name in the output unexpanded.
constexpr int kMaxIncludeDepth = 32;
constexpr int kMaxExpansionDepth = 64;
// Counts parser calls, not parentheses. A nested pair costs 12: ten operator levels, the step into
// Unary and the step back to Binary. Starting from level 0, fifteen nested pairs fit and sixteen
// fail.
constexpr int kMaxExpressionDepth = 200;

bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// Accepts regular files only, so a directory that happens to have the wanted name does not end the
// search in ResolveFile.
bool FileExists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The result has no trailing separator; callers add one. "a/b.rc" gives "a", a bare "b.rc" gives
// ".", and "/b.rc" gives an empty string, which still forms a correct root path once "/" is
// appended.
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string Slashes(std::string path)
{
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    return path;
}

// Decides by extension, in any letter case, whether an included file is read for its directives
// alone.
bool IsHeaderName(const std::string& path)
{
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos) return false;
    std::string ext = path.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == "h" || ext == "hpp" || ext == "hh" || ext == "inl";
}

std::string Trim(const std::string& text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])) != 0) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])) != 0) --end;
    return text.substr(begin, end - begin);
}

// Removes comments, keeping string literals intact; inBlock carries a
// /* comment across lines.
std::string StripComments(const std::string& line, bool& inBlock)
{
    std::string out;
    bool inString = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inBlock) {
            if (c == '*' && i + 1 < line.size() && line[i + 1] == '/') {
                inBlock = false;
                ++i;
                out += ' ';
            }
            continue;
        }
        if (inString) {
            out += c;
            // The escaped character is copied together with its backslash, so \" does not end the
            // string and a // after it is still text.
            if (c == '\\' && i + 1 < line.size()) {
                out += line[++i];
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
            out += c;
            continue;
        }
        if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') break;
        if (c == '/' && i + 1 < line.size() && line[i + 1] == '*') {
            inBlock = true;
            ++i;
            continue;
        }
        out += c;
    }
    return out;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Three bytes are enough because the callers pass at most 0xFFFF (four hex digits) or 0777 (three
// octal digits). For example 0xE9 becomes C3 A9: 0xC0 | 3, then 0x80 | 0x29.
void AppendUtf8(std::string& out, uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Reads a string literal starting at line[i] == '"'; i ends past it.
// Escapes: \n \t \r \a \b \f \v \\ \" \0 \ooo \xHH, and "" for a quote.
bool ReadString(const std::string& line, size_t& i, std::string& out)
{
    out.clear();
    ++i;
    while (i < line.size()) {
        const char c = line[i];
        if (c == '"') {
            // A doubled quote must be tested before the closing quote is accepted: "a""b" yields
            // a"b as one string.
            if (i + 1 < line.size() && line[i + 1] == '"') {
                out += '"';
                i += 2;
                continue;
            }
            ++i;
            return true;
        }
        if (c != '\\' || i + 1 >= line.size()) {
            out += c;
            ++i;
            continue;
        }
        const char e = line[i + 1];
        i += 2;
        switch (e) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'a': out += '\a'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'v': out += '\v'; break;
        case 'x': {
            uint32_t code = 0;
            int digits = 0;
            // Takes up to four hex digits, so \x41BC is the single character 0x41BC and not an A
            // followed by BC.
            while (i < line.size() && digits < 4 && HexValue(line[i]) >= 0) {
                code = code * 16 + static_cast<uint32_t>(HexValue(line[i++]));
                ++digits;
            }
            AppendUtf8(out, code);
            break;
        }
        default:
            if (e >= '0' && e <= '7') {
                uint32_t code = static_cast<uint32_t>(e - '0');
                int digits = 1;
                // The first digit is already in code, so at most two more follow: \101 gives (1 *
                // 8 + 0) * 8 + 1 = 65, the letter A.
                while (i < line.size() && digits < 3 && line[i] >= '0' && line[i] <= '7') {
                    code = code * 8 + static_cast<uint32_t>(line[i++] - '0');
                    ++digits;
                }
                AppendUtf8(out, code);
            } else {
                out += e;  // \\ \" and unknown escapes stand for the character
            }
        }
    }
    // The line ended before a closing quote. out keeps what was read, and Tokenize still emits it
    // as a string after reporting the error.
    return false;
}

}  // namespace

// Keeps the errors and dependencies pointers without owning them; both are used unchecked later,
// so they must be non-null and outlive this object. The names entered here are ordinary macros, so
// Define, #define and #undef can replace or remove them. A value such as "-1" becomes two tokens,
// a minus and a number, when it is used.
Preprocessor::Preprocessor(std::vector<std::string> includeDirs, std::vector<std::string>* errors,
                           std::vector<std::string>* dependencies)
    : m_includeDirs(std::move(includeDirs)), m_errors(errors), m_dependencies(dependencies)
{
    // What the script language itself knows.
    for (const auto& [name, value] : std::map<std::string, std::string>{{"RC_INVOKED", "1"},
                                                                         {"LANG_NEUTRAL", "0x00"},
                                                                         {"LANG_ENGLISH", "0x09"},
                                                                         {"LANG_GERMAN", "0x07"},
                                                                         {"LANG_FRENCH", "0x0c"},
                                                                         {"SUBLANG_NEUTRAL", "0x00"},
                                                                         {"SUBLANG_DEFAULT", "0x01"},
                                                                         {"SUBLANG_SYS_DEFAULT", "0x02"},
                                                                         {"SUBLANG_ENGLISH_US", "0x01"},
                                                                         {"SUBLANG_ENGLISH_UK", "0x02"},
                                                                         {"IDC_STATIC", "-1"}}) {
        m_macros[name] = value;
    }
}

void Preprocessor::Define(const std::string& name, const std::string& value) { m_macros[name] = value; }

void Preprocessor::Error(const std::string& fileName, int lineNumber, const std::string& message)
{
    m_errors->push_back(fileName + ":" + std::to_string(lineNumber) + ": " + message);
}

// The first match wins: the folder of the including file, then the include directories in their
// given order. An absolute path is tried alone. An empty result means not found.
std::string Preprocessor::ResolveFile(const std::string& name, const std::string& fromFile) const
{
    const std::string wanted = Slashes(name);
    if (!wanted.empty() && wanted[0] == '/') return FileExists(wanted) ? wanted : std::string();
    const std::string local = FolderOf(fromFile) + "/" + wanted;
    if (FileExists(local)) return local;
    for (const std::string& dir : m_includeDirs) {
        const std::string candidate = dir + "/" + wanted;
        if (FileExists(candidate)) return candidate;
    }
    return {};
}

// Runs the whole script at depth 0, then closes the list with an End token. Conditions still open
// at this point were opened by the script itself, since Directive already trims those left over
// from included files.
void Preprocessor::ProcessText(const std::string& text, const std::string& fileName)
{
    ProcessLines(text, fileName, false, 0);
    if (!m_conditions.empty()) Error(fileName, 0, "missing #endif");
    Token end;
    end.kind = Token::End;
    end.file = fileName;
    m_tokens.push_back(end);
}

// Returns false, recording nothing, when the file cannot be opened. The path is recorded before
// its lines are processed, so dependencies come in the order of opening, and a file included twice
// is listed twice.
bool Preprocessor::ProcessFile(const std::string& path, bool header, int depth)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream content;
    content << in.rdbuf();
    m_dependencies->push_back(path);
    ProcessLines(content.str(), path, header, depth);
    return true;
}

void Preprocessor::ProcessLines(const std::string& text, const std::string& fileName, bool header, int depth)
{
    std::istringstream lines(text);
    std::string raw;
    int lineNumber = 0;
    bool inBlock = false;
    std::string pending;
    int pendingLine = 0;
    while (std::getline(lines, raw)) {
        ++lineNumber;
        // Files are read in binary, so the carriage return must go before the backslash test
        // below, or continuations in files with CRLF endings would be missed.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        if (lineNumber == 1 && raw.rfind("\xEF\xBB\xBF", 0) == 0) raw.erase(0, 3);
        // A spliced line is reported under the number of its first physical line.
        if (pending.empty()) pendingLine = lineNumber;
        if (!raw.empty() && raw.back() == '\\') {
            pending += raw.substr(0, raw.size() - 1);
            continue;
        }
        pending += raw;
        // Comments are removed after splicing, and inBlock lives across iterations, so a # line
        // inside a block comment is never taken for a directive.
        const std::string line = Trim(StripComments(pending, inBlock));
        pending.clear();
        if (line.empty()) continue;
        if (line[0] == '#') {
            Directive(Trim(line.substr(1)), fileName, pendingLine, header, depth);
            continue;
        }
        // Directives were handled above because they matter in headers and in skipped regions.
        // Other header lines are C or C++ declarations, not script statements, and are dropped.
        if (header || !Active()) continue;
        std::vector<Token> raws;
        Tokenize(line, fileName, pendingLine, raws);
        for (const Token& token : raws) {
            // A fresh set for each source token: it guards against recursion inside one expansion,
            // not against using the same macro twice on a line.
            std::set<std::string> active;
            Expand(token, m_tokens, 0, active);
        }
    }
}

void Preprocessor::Directive(const std::string& line, const std::string& fileName, int lineNumber, bool header,
                             int depth)
{
    size_t i = 0;
    while (i < line.size() && IsIdentChar(line[i])) ++i;
    const std::string keyword = line.substr(0, i);
    const std::string rest = Trim(line.substr(i));

    if (keyword == "ifdef" || keyword == "ifndef") {
        const bool defined = m_macros.count(rest) != 0;
        const bool value = keyword == "ifdef" ? defined : !defined;
        // The fields are active, taken and parentActive. All three are computed before the push,
        // so Active() still refers to the enclosing condition.
        m_conditions.push_back({Active() && value, value, Active()});
        return;
    }
    if (keyword == "if") {
        // The expression is not evaluated in a skipped region, so a malformed one there reports no
        // error.
        const bool value = Active() && EvaluateCondition(rest, fileName, lineNumber) != 0;
        m_conditions.push_back({value, value, Active()});
        return;
    }
    if (keyword == "elif") {
        if (m_conditions.empty()) return Error(fileName, lineNumber, "#elif without #if");
        Condition& c = m_conditions.back();
        // Once a branch was taken, later ones are neither evaluated nor entered. With #if 0, #elif
        // 1, #elif 1, #else, only the first #elif is active.
        const bool value = !c.taken && c.parentActive && EvaluateCondition(rest, fileName, lineNumber) != 0;
        c.active = value;
        c.taken = c.taken || value;
        return;
    }
    if (keyword == "else") {
        if (m_conditions.empty()) return Error(fileName, lineNumber, "#else without #if");
        Condition& c = m_conditions.back();
        c.active = !c.taken && c.parentActive;
        // Marking the chain as taken keeps any later #elif of the same chain inactive.
        c.taken = true;
        return;
    }
    if (keyword == "endif") {
        if (m_conditions.empty()) return Error(fileName, lineNumber, "#endif without #if");
        m_conditions.pop_back();
        return;
    }
    // Conditionals come before this test so that nested #if and #endif pairs stay matched inside
    // skipped regions; the directives below have effects and must not run there.
    if (!Active()) return;
    if (keyword == "define") {
        size_t n = 0;
        while (n < rest.size() && IsIdentChar(rest[n])) ++n;
        if (n == 0) return Error(fileName, lineNumber, "#define without a name");
        // The parenthesis must touch the name: A(x) is skipped, while A (1) defines A as "(1)".
        if (n < rest.size() && rest[n] == '(') return;  // function-like macros have no place in scripts
        // The value is stored unexpanded. If A is defined as B and B as 5 only later, a use of A
        // after that still gives 5.
        m_macros[rest.substr(0, n)] = Trim(rest.substr(n));
        return;
    }
    if (keyword == "undef") {
        m_macros.erase(rest);
        return;
    }
    if (keyword == "include") {
        if (rest.size() < 2) return Error(fileName, lineNumber, "bad #include");
        const bool system = rest[0] == '<';
        const char close = system ? '>' : '"';
        const size_t end = rest.find(close, 1);
        if (end == std::string::npos) return Error(fileName, lineNumber, "bad #include");
        const std::string name = rest.substr(1, end - 1);
        const std::string path = ResolveFile(name, fileName);
        if (path.empty()) {
            // The script language's own system headers need not exist here.
            if (!system) Error(fileName, lineNumber, "cannot find " + name);
            return;
        }
        if (depth >= kMaxIncludeDepth) return Error(fileName, lineNumber, "#include nested too deeply");
        const size_t saved = m_conditions.size();
        // The header mode is inherited, so whatever a header includes is also read for directives
        // only, whatever its extension.
        ProcessFile(path, header || IsHeaderName(path), depth + 1);
        if (m_conditions.size() != saved) {
            Error(path, 0, "unbalanced #if in included file");
            // Drops conditions the included file left open, so that they cannot switch off the
            // rest of the including file.
            m_conditions.resize(saved);
        }
        return;
    }
    if (keyword == "error" && !header) return Error(fileName, lineNumber, "#error " + rest);
    // #pragma, #line and the rest change nothing here.
}

// Splits one cleaned line into tokens without expanding anything; script lines, macro values and
// #if expressions all pass through here. A character that starts no other token becomes a
// one-character Punct, so a minus sign is separate from its number.
void Preprocessor::Tokenize(const std::string& line, const std::string& fileName, int lineNumber,
                            std::vector<Token>& out)
{
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (std::isspace(static_cast<unsigned char>(c)) != 0) {
            ++i;
            continue;
        }
        Token token;
        token.file = fileName;
        token.line = lineNumber;
        // Must come before the identifier test, which would otherwise take the L as a name and
        // leave a plain string behind it.
        if ((c == 'L' || c == 'l') && i + 1 < line.size() && line[i + 1] == '"') {
            ++i;
            token.kind = Token::String;
            token.wide = true;
            if (!ReadString(line, i, token.text)) Error(fileName, lineNumber, "unterminated string");
            out.push_back(token);
            continue;
        }
        if (c == '"') {
            token.kind = Token::String;
            if (!ReadString(line, i, token.text)) Error(fileName, lineNumber, "unterminated string");
            out.push_back(token);
            continue;
        }
        if (IsIdentStart(c)) {
            size_t n = i;
            while (n < line.size() && IsIdentChar(line[n])) ++n;
            token.kind = Token::Ident;
            token.text = line.substr(i, n - i);
            i = n;
            out.push_back(token);
            continue;
        }
        if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
            uint64_t value = 0;
            if (c == '0' && i + 1 < line.size() && (line[i + 1] == 'x' || line[i + 1] == 'X')) {
                i += 2;
                while (i < line.size() && HexValue(line[i]) >= 0) value = value * 16 + static_cast<uint64_t>(HexValue(line[i++]));
            } else {
                while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])) != 0) {
                    value = value * 10 + static_cast<uint64_t>(line[i++] - '0');
                }
            }
            while (i < line.size() && (line[i] == 'u' || line[i] == 'U' || line[i] == 'l' || line[i] == 'L')) {
                if (line[i] == 'l' || line[i] == 'L') token.isLong = true;
                ++i;
            }
            token.kind = Token::Number;
            token.value = static_cast<int64_t>(value);
            // The text is the decimal form without prefix or suffix: 0x10L has value 16, text "16"
            // and isLong set.
            token.text = std::to_string(value);
            out.push_back(token);
            continue;
        }
        // Matches exactly one byte between the quotes: 'A' becomes the number 65.
        if (c == '\'' && i + 2 < line.size() && line[i + 2] == '\'') {
            token.kind = Token::Number;
            token.value = static_cast<unsigned char>(line[i + 1]);
            i += 3;
            out.push_back(token);
            continue;
        }
        static const char* const kPairs[] = {"<<", ">>", "&&", "||", "==", "!=", "<=", ">="};
        token.kind = Token::Punct;
        token.text = std::string(1, c);
        // A two-character operator replaces the single character, so << is not read as two <
        // tokens; the advance below uses the final length.
        for (const char* pair : kPairs) {
            if (i + 1 < line.size() && line[i] == pair[0] && line[i + 1] == pair[1]) token.text = pair;
        }
        i += token.text.size();
        out.push_back(token);
    }
}

// Replaces an identifier by its macro's tokens, expanding those in turn. A name already being
// expanded is passed through unchanged: with A defined as B and B as A, the token A ends as the
// identifier A.
void Preprocessor::Expand(const Token& token, std::vector<Token>& out, int depth, std::set<std::string>& active)
{
    if (token.kind != Token::Ident) {
        out.push_back(token);
        return;
    }
    const auto macro = m_macros.find(token.text);
    if (macro == m_macros.end() || active.count(token.text) != 0 || depth >= kMaxExpansionDepth) {
        out.push_back(token);
        return;
    }
    std::vector<Token> replacement;
    // The replacement takes the file and line of the use, so messages point at the script line and
    // not at the definition.
    Tokenize(macro->second, token.file, token.line, replacement);
    active.insert(token.text);
    for (const Token& t : replacement) Expand(t, out, depth + 1, active);
    // Removing the name again lets a sibling token in an outer macro expand it once more.
    active.erase(token.text);
}

int64_t Preprocessor::EvaluateCondition(const std::string& expression, const std::string& fileName, int lineNumber)
{
    std::vector<Token> raws;
    Tokenize(expression, fileName, lineNumber, raws);
    std::vector<Token> tokens;
    for (size_t i = 0; i < raws.size(); ++i) {
        // Handled before expansion, since expanding the operand would replace the name being asked
        // about with its value.
        if (raws[i].kind == Token::Ident && raws[i].text == "defined") {
            size_t n = i + 1;
            const bool paren = n < raws.size() && raws[n].text == "(";
            if (paren) ++n;
            Token result;
            result.kind = Token::Number;
            result.value = (n < raws.size() && m_macros.count(raws[n].text) != 0) ? 1 : 0;
            tokens.push_back(result);
            // Moves to the last token of the construct, the closing parenthesis or the name
            // itself; the loop's increment then steps past it.
            i = paren ? n + 1 : n;
            continue;
        }
        std::set<std::string> active;
        Expand(raws[i], tokens, 0, active);
    }
    size_t pos = 0;
    bool ok = true;
    const int64_t value = EvaluateTokens(tokens, pos, &ok);
    if (!ok) Error(fileName, lineNumber, "bad #if expression");
    return value;
}

namespace {

// A recursive descent parser that computes as it reads. It advances the caller's position, so
// after a complete expression the caller can go on with whatever follows it.
class Evaluator {
public:
    Evaluator(const std::vector<Token>& tokens, size_t& pos, bool* ok, std::string* unknown)
        : m_tokens(tokens), m_pos(pos), m_ok(ok), m_unknown(unknown)
    {
    }

    // Each level parses its operands one level tighter and loops over its own operators, which
    // makes them left-associative: 10 - 4 - 3 becomes 6 and then 3. The table runs from the
    // loosest operators to the tightest, and past its end comes Unary.
    int64_t Binary(int level, int depth)
    {
        static const std::vector<std::vector<std::string>> kLevels = {
            {"||"}, {"&&"}, {"|"}, {"^"}, {"&"}, {"==", "!="}, {"<", ">", "<=", ">="}, {"<<", ">>"}, {"+", "-"},
            {"*", "/", "%"}};
        if (depth > kMaxExpressionDepth) return Fail();
        if (level == static_cast<int>(kLevels.size())) return Unary(depth + 1);
        int64_t left = Binary(level + 1, depth + 1);
        for (;;) {
            const std::string op = PeekPunct();
            bool found = false;
            for (const std::string& candidate : kLevels[static_cast<size_t>(level)]) found = found || op == candidate;
            if (!found) return left;
            ++m_pos;
            const int64_t right = Binary(level + 1, depth + 1);
            left = Apply(op, left, right);
        }
    }

private:
    // Gives an empty string at the end or for a token of another kind. No operator matches that,
    // so the loop in Binary stops, and a string literal containing "||" is not mistaken for one.
    std::string PeekPunct() const
    {
        return m_pos < m_tokens.size() && m_tokens[m_pos].kind == Token::Punct ? m_tokens[m_pos].text : std::string();
    }

    int64_t Fail()
    {
        *m_ok = false;
        return 0;
    }

    // Both operands are already evaluated, so && and || do not short-circuit. Sums, differences
    // and products are computed unsigned because they then wrap instead of overflowing, which is
    // undefined for signed values.
    static int64_t Apply(const std::string& op, int64_t a, int64_t b)
    {
        const auto ua = static_cast<uint64_t>(a);
        const auto ub = static_cast<uint64_t>(b);
        if (op == "||") return (a != 0 || b != 0) ? 1 : 0;
        if (op == "&&") return (a != 0 && b != 0) ? 1 : 0;
        if (op == "|") return static_cast<int64_t>(ua | ub);
        if (op == "^") return static_cast<int64_t>(ua ^ ub);
        if (op == "&") return static_cast<int64_t>(ua & ub);
        if (op == "==") return a == b ? 1 : 0;
        if (op == "!=") return a != b ? 1 : 0;
        if (op == "<") return a < b ? 1 : 0;
        if (op == ">") return a > b ? 1 : 0;
        if (op == "<=") return a <= b ? 1 : 0;
        if (op == ">=") return a >= b ? 1 : 0;
        if (op == "<<") return static_cast<int64_t>(ua << (ub & 63));
        if (op == ">>") return static_cast<int64_t>(ua >> (ub & 63));
        if (op == "+") return static_cast<int64_t>(ua + ub);
        if (op == "-") return static_cast<int64_t>(ua - ub);
        if (op == "*") return static_cast<int64_t>(ua * ub);
        // A zero divisor gives 0, not an error, so a guard such as defined(N) && 8 / N stays valid
        // when N is undefined.
        if (op == "/") return b == 0 ? 0 : a / b;
        if (op == "%") return b == 0 ? 0 : a % b;
        return 0;
    }

    // Tells a cast from a parenthesised name. A plus sign is left out, so (NAME) + 1 is read as an
    // addition.
    bool StartsOperand(size_t at) const
    {
        if (at >= m_tokens.size()) return false;
        const Token& t = m_tokens[at];
        return t.kind == Token::Number || t.kind == Token::Ident ||
               (t.kind == Token::Punct && (t.text == "(" || t.text == "~" || t.text == "-" || t.text == "!"));
    }

    int64_t Unary(int depth)
    {
        if (depth > kMaxExpressionDepth || m_pos >= m_tokens.size()) return Fail();
        const Token& t = m_tokens[m_pos];
        if (t.kind == Token::Number) {
            ++m_pos;
            return t.value;
        }
        if (t.kind == Token::Ident) {
            // Only the first unresolved name is kept, for a caller that wants to report it.
            // Without such a caller the name simply counts as 0, as in a C #if.
            if (m_unknown != nullptr && m_unknown->empty()) *m_unknown = t.text;
            ++m_pos;
            return 0;
        }
        if (t.kind != Token::Punct) return Fail();
        if (t.text == "-" || t.text == "~" || t.text == "!" || t.text == "+") {
            ++m_pos;
            const int64_t v = Unary(depth + 1);
            if (t.text == "-") return static_cast<int64_t>(0 - static_cast<uint64_t>(v));
            if (t.text == "~") return ~v;
            if (t.text == "!") return v == 0 ? 1 : 0;
            return v;
        }
        if (t.text == "(") {
            // A cast such as (DWORD) or (LONG): an identifier alone in parentheses before an operand.
            if (m_pos + 2 < m_tokens.size() && m_tokens[m_pos + 1].kind == Token::Ident &&
                m_tokens[m_pos + 2].text == ")" && StartsOperand(m_pos + 3)) {
                // The cast is skipped without narrowing the value, and its type name is not
                // recorded as unknown.
                m_pos += 3;
                return Unary(depth + 1);
            }
            ++m_pos;
            const int64_t v = Binary(0, depth + 1);
            if (PeekPunct() != ")") return Fail();
            ++m_pos;
            return v;
        }
        return Fail();
    }

    const std::vector<Token>& m_tokens;
    size_t& m_pos;
    bool* m_ok;
    std::string* m_unknown;
};

}  // namespace

// Starting at a higher fromLevel leaves looser operators unread: from level 3, the tokens 1 | 2
// give 1 and pos stops at the |. The valid range is 0 to 10, where 10 reads a single unary
// operand. *ok is reset here, so earlier failures do not carry over.
int64_t EvaluateTokens(const std::vector<Token>& tokens, size_t& pos, bool* ok, std::string* unknown, int fromLevel)
{
    *ok = true;
    Evaluator evaluator(tokens, pos, ok, unknown);
    return evaluator.Binary(fromLevel, 0);
}

}  // namespace rcc
