// The resource compiler's preprocessor and tokenizer: #include, #define
// (object-like macros), #undef, #if/#ifdef/#ifndef/#elif/#else/#endif.
// Headers (.h, .hpp) contribute only their directives, so the platform's own
// C++ headers can be included for their constants; scripts contribute tokens.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace rcc {

struct Token {
    enum Kind { Ident, Number, String, Punct, End };
    Kind kind = End;
    std::string text;        // identifier, punctuation, or the string's bytes (UTF-8)
    int64_t value = 0;       // numbers
    bool isLong = false;     // number with an L suffix
    bool wide = false;       // L"..." string
    std::string file;
    int line = 0;
};

class Preprocessor {
public:
    Preprocessor(std::vector<std::string> includeDirs, std::vector<std::string>* errors,
                 std::vector<std::string>* dependencies);

    void Define(const std::string& name, const std::string& value);
    void ProcessText(const std::string& text, const std::string& fileName);
    bool ProcessFile(const std::string& path, bool header, int depth);
    const std::vector<Token>& Tokens() const { return m_tokens; }
    // The folder of the main script, for files named by resources.
    std::string ResolveFile(const std::string& name, const std::string& fromFile) const;

private:
    struct Condition {
        bool active;       // lines are taken
        bool taken;        // a branch of this #if was taken
        bool parentActive;
    };

    void ProcessLines(const std::string& text, const std::string& fileName, bool header, int depth);
    void Directive(const std::string& line, const std::string& fileName, int lineNumber, bool header, int depth);
    void Tokenize(const std::string& line, const std::string& fileName, int lineNumber, std::vector<Token>& out);
    void Expand(const Token& token, std::vector<Token>& out, int depth, std::set<std::string>& active);
    int64_t EvaluateCondition(const std::string& expression, const std::string& fileName, int lineNumber);
    bool Active() const { return m_conditions.empty() || m_conditions.back().active; }
    void Error(const std::string& fileName, int lineNumber, const std::string& message);

    std::vector<std::string> m_includeDirs;
    std::vector<std::string>* m_errors;
    std::vector<std::string>* m_dependencies;
    std::map<std::string, std::string> m_macros;
    std::vector<Condition> m_conditions;
    std::vector<Token> m_tokens;
};

// Evaluates an integer expression over tokens: numbers, parentheses, casts
// such as (DWORD), unary - ~ !, and binary * / % + - << >> & ^ | && ||
// and comparisons. Unknown identifiers count as 0 (known ones were expanded);
// the first is reported in *unknown when given. fromLevel 3 starts below
// '|', for style lists whose terms may carry NOT.
int64_t EvaluateTokens(const std::vector<Token>& tokens, size_t& pos, bool* ok, std::string* unknown = nullptr,
                       int fromLevel = 0);

}  // namespace rcc
