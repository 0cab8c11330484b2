/*
 * Compares the order of virtual operations in C++ interface headers with a written listing,
 * working on the text alone. ReadListing fills a map from the listing, while ReadDeclarations
 * blanks comments, settles the preprocessor conditions it can and collects the virtual operations
 * of each interface class. Both spell types through the same helpers, so signatures can be
 * compared as strings. SlotsOf joins an interface with its bases into one slot list, and Compare
 * sets the listed and declared lists side by side. Problems are gathered as messages, and reading
 * goes on after most of them.
 */
#include "InterfaceSlots.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>

namespace slots {

namespace {

bool IsIdentifierStart(char c)
{
    // The character functions are undefined for negative values, which a plain char can have for
    // bytes above 127, hence the cast here and in the other helpers.
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

// Digits count as well, so Tokenise keeps "char16_t" whole and also reads a number such as
// "202002L" as one token.
bool IsIdentifierChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool IsIdentifier(const std::string& token)
{
    // The first character is enough for a token from Tokenise, whose words consist of identifier
    // characters throughout. It tells a name from a number.
    return !token.empty() && IsIdentifierStart(token[0]);
}

std::string Trim(const std::string& text)
{
    size_t first = 0;
    size_t last = text.size();
    while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) {
        ++first;
    }
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) {
        --last;
    }
    // For blank text both ends meet and the result is empty.
    return text.substr(first, last - first);
}

// Words and punctuation of a declaration; "::" and "&&" stay one token.
std::vector<std::string> Tokenise(const std::string& text)
{
    std::vector<std::string> tokens;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (IsIdentifierChar(c)) {
            size_t start = i;
            while (i < text.size() && IsIdentifierChar(text[i])) {
                ++i;
            }
            tokens.push_back(text.substr(start, i - start));
        } else if ((c == ':' || c == '&') && i + 1 < text.size() && text[i + 1] == c) {
            tokens.push_back(text.substr(i, 2));
            i += 2;
        } else {
            tokens.push_back(std::string(1, c));
            ++i;
        }
    }
    return tokens;
}

// The words of a type, one blank between words and none around '*', '&',
// "::" and brackets.
std::string JoinTypeTokens(const std::vector<std::string>& tokens)
{
    std::string text;
    for (const std::string& token : tokens) {
        // Tokens in the first group take no blank before them. The test on the last character
        // keeps the blank away after "::", "<" and "[". So std, ::, vector, <, const, char, *, >
        // become "std::vector<const char*>". A word after '*' or ',' does get its blank, as in
        // "char* const".
        bool glued = token == "*" || token == "&" || token == "&&" || token == "::" || token == "[" ||
                     token == "]" || token == ">" || token == "<" || token == "," ||
                     (!text.empty() && (text.back() == ':' || text.back() == '<' || text.back() == '['));
        if (!text.empty() && !glued) {
            text += ' ';
        }
        text += token;
    }
    return text;
}

// Words that are part of a type even as the last word of a parameter.
bool IsTypeKeyword(const std::string& word)
{
    // NormaliseParameter needs this list so that "unsigned long" keeps its last word and does not
    // lose it as a parameter name. The set is built once, on the first call.
    static const std::set<std::string> keywords = {"bool",  "char",     "char16_t", "char32_t", "double",
                                                   "float", "int",      "long",     "short",    "signed",
                                                   "void",  "unsigned", "wchar_t",  "const",    "volatile"};
    return keywords.count(word) != 0;
}

bool IsQualifier(const std::string& word)
{
    // A qualifier does not make a type by itself: in "const Foo" the word Foo is the type and not
    // a parameter name.
    return word == "const" || word == "volatile";
}

// Splits at the commas that are not inside brackets.
std::vector<std::string> SplitTopLevel(const std::string& text, char separator)
{
    // There is at least one part, even for empty text, and NormaliseParameter relies on that when
    // it takes part 0. The text "std::map<int, int> a, char b" gives two parts, since the first
    // comma stands at depth 1.
    std::vector<std::string> parts;
    int depth = 0;
    std::string current;
    for (char c : text) {
        if (c == '(' || c == '<' || c == '[' || c == '{') {
            ++depth;
        } else if (c == ')' || c == '>' || c == ']' || c == '}') {
            --depth;
        }
        if (c == separator && depth == 0) {
            parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    parts.push_back(current);
    return parts;
}

// The parameter types of a parameter list's text (without its brackets);
// "void" alone is no parameter.
std::vector<std::string> ParameterTypes(const std::string& list)
{
    std::vector<std::string> types;
    // This has to come first, because splitting empty text gives one empty part, which would count
    // as a parameter.
    if (Trim(list).empty()) {
        return types;
    }
    for (const std::string& parameter : SplitTopLevel(list, ',')) {
        types.push_back(NormaliseParameter(parameter));
    }
    // "(void)" and "()" thus give the same signature. A "void* data" has become "void*" by now and
    // stays.
    if (types.size() == 1 && types[0] == "void") {
        types.clear();
    }
    return types;
}

// Position of the bracket that closes the one at `open`; npos when unbalanced.
size_t MatchingBracket(const std::string& text, size_t open)
{
    // The character at open must be an opening bracket; whatever is neither '{' nor '(' is taken
    // as '['. Brackets of other kinds in between are not counted. In "(a(b)c)" with open 0 the
    // depth goes 1, 2, 1, 0 and the result is 6.
    char opening = text[open];
    char closing = opening == '{' ? '}' : opening == '(' ? ')' : ']';
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        if (text[i] == opening) {
            ++depth;
        } else if (text[i] == closing && --depth == 0) {
            return i;
        }
    }
    return std::string::npos;
}

// The text with comments replaced by blanks, so that a word in a comment is
// never read as code. Line breaks and the length stay, so that a position
// in the result is the same position in the text.
std::string StripComments(const std::string& text)
{
    std::string out = text;
    size_t i = 0;
    while (i < out.size()) {
        if (out.compare(i, 2, "//") == 0) {
            // The line break itself is left for the next round, which keeps the line count right.
            while (i < out.size() && out[i] != '\n') {
                out[i++] = ' ';
            }
        } else if (out.compare(i, 2, "/*") == 0) {
            while (i < out.size() && out.compare(i, 2, "*/") != 0) {
                if (out[i] != '\n') {
                    out[i] = ' ';
                }
                ++i;
            }
            // Blanks the two closing characters. The bound matters for a comment that is not
            // closed, where the text has already ended.
            for (int k = 0; k < 2 && i < out.size(); ++k) {
                out[i++] = ' ';
            }
        } else if (out[i] == '"') {
            // String literals are stepped over unchanged, so that "//" inside one does not start a
            // comment. A backslash skips the character after it, which keeps an escaped quote from
            // ending the literal, and a line break stops the search so that a lone quote cannot
            // swallow the rest of the header.
            ++i;
            while (i < out.size() && out[i] != '"' && out[i] != '\n') {
                i += out[i] == '\\' ? 2 : 1;
            }
            ++i;
        } else {
            ++i;
        }
    }
    return out;
}

// ---- Conditional code ----

enum class Decision { Kept, Dropped, Undecided };

// Kept and Dropped hold for every build and swap under negation. Undecided depends on the build,
// and so does its opposite.
Decision Not(Decision decision)
{
    return decision == Decision::Kept      ? Decision::Dropped
           : decision == Decision::Dropped ? Decision::Kept
                                           : Decision::Undecided;
}

// Accepts decimal digits with an optional suffix. "202002L" is a number here, but "0x10" is not
// and ends up Undecided in DecideCondition.
bool IsNumber(const std::string& text)
{
    size_t digits = 0;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) {
        ++digits;
    }
    // A suffix such as 1L or 0u.
    return digits > 0 && std::all_of(text.begin() + static_cast<std::ptrdiff_t>(digits), text.end(),
                                     [](char c) { return c == 'u' || c == 'U' || c == 'l' || c == 'L'; });
}

Decision DecideMacro(const std::string& name)
{
    // The headers are read as C++, where this macro is defined. Another name may or may not be set
    // by the build.
    return name == "__cplusplus" ? Decision::Kept : Decision::Undecided;
}

// The value of an #if or #elif condition, where it does not depend on the build.
Decision DecideCondition(std::string condition)
{
    condition = Trim(condition);
    if (condition.empty()) {
        return Decision::Undecided;
    }
    if (condition[0] == '!') {
        // The whole rest is taken as the operand. For "!0 || X" the rest "0 || X" cannot be
        // decided, and Not leaves it Undecided.
        return Not(DecideCondition(condition.substr(1)));
    }
    // The pair is removed only when the first bracket closes at the very end. In "(A) || (B)" it
    // closes at index 2, so the text is not cut into "A) || (B".
    if (condition.front() == '(' && MatchingBracket(condition, 0) == condition.size() - 1) {
        return DecideCondition(condition.substr(1, condition.size() - 2));
    }
    if (IsNumber(condition)) {
        // Text made of zeros and suffix letters alone is zero: "0" and "0L" drop the code, "1" and
        // "10u" keep it.
        return condition.find_first_not_of("0uUlL") == std::string::npos ? Decision::Dropped : Decision::Kept;
    }
    if (condition == "true" || condition == "false") {
        return condition == "true" ? Decision::Kept : Decision::Dropped;
    }
    std::vector<std::string> tokens = Tokenise(condition);
    // Both spellings, "defined NAME" and "defined(NAME)", are accepted.
    if (tokens.size() == 2 && tokens[0] == "defined" && IsIdentifier(tokens[1])) {
        return DecideMacro(tokens[1]);
    }
    if (tokens.size() == 4 && tokens[0] == "defined" && tokens[1] == "(" && IsIdentifier(tokens[2]) &&
        tokens[3] == ")") {
        return DecideMacro(tokens[2]);
    }
    // A bare name is tested by its value and not by its being defined. For __cplusplus the answer
    // is the same, because its value is not zero.
    if (tokens.size() == 1 && IsIdentifier(tokens[0])) {
        return DecideMacro(tokens[0]);
    }
    // Comparisons and conditions with && or || end here, even "0 && X". An operation under such a
    // condition is then reported, not silently taken as fixed.
    return Decision::Undecided;
}

// Code that depends on a condition this reading cannot decide.
struct UndecidedRange {
    // Offsets into Preprocessed::code, with end just behind the range. Preprocess adds one range
    // per line of code.
    size_t begin = 0;
    size_t end = 0;
    // The directive it depends on ("#ifdef NAME") and the line it stands in.
    std::string directive;
    int line = 0;
};

// What the preprocessor leaves of a header: directive lines and dropped
// code replaced by blanks (line breaks and positions stay), and the ranges
// of code kept under undecided conditions.
struct Preprocessed {
    // Undecided code stays readable in this text, so that its operations are still found and can
    // be reported by checkDecided.
    std::string code;
    std::vector<UndecidedRange> undecided;
};

int LineOf(const std::string& text, size_t position)
{
    // Counts from 1. It may be used on preprocessed text because blanking keeps the line breaks,
    // so the number is also right for the header itself.
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(position), '\n'));
}

// code: a header without comments.
Preprocessed Preprocess(std::string code, const std::string& fileName, std::vector<std::string>* errors)
{
    // One open #if: the decision of its current branch and what its earlier
    // branches leave for the later ones.
    struct Group {
        // Tells what happens to code in the branch now open; the two flags below decide what a
        // following #elif or #else may still become.
        Decision branch = Decision::Kept;
        bool earlierKept = false;      // a branch before is taken in every build
        bool earlierUndecided = false; // a branch before may be taken
        std::string directive;
        int line = 0;
    };
    std::vector<Group> groups;
    Preprocessed result;
    // Combines the open groups for the current line. One dropped group drops the line whatever the
    // others say. Otherwise one undecided group makes it undecided, and the outermost of these is
    // returned for the message. The pointer leads into the vector and is good only until a group
    // is added or removed.
    auto state = [&groups] {
        Decision decision = Decision::Kept;
        const Group* undecided = nullptr;
        for (const Group& group : groups) {
            if (group.branch == Decision::Dropped) {
                return std::make_pair(Decision::Dropped, undecided);
            }
            if (group.branch == Decision::Undecided) {
                decision = Decision::Undecided;
                undecided = undecided != nullptr ? undecided : &group;
            }
        }
        return std::make_pair(decision, undecided);
    };
    size_t lineStart = 0;
    int lineNumber = 1;
    while (lineStart < code.size()) {
        size_t lineEnd = code.find('\n', lineStart);
        // The last line may lack a line break.
        lineEnd = lineEnd == std::string::npos ? code.size() : lineEnd;
        const size_t first = code.find_first_not_of(" \t", lineStart);
        // On a blank line the search stops at the line break itself, so first equals lineEnd and
        // the line is not a directive.
        if (first != std::string::npos && first < lineEnd && code[first] == '#') {
            // A directive runs on over lines that end with a backslash.
            while (lineEnd < code.size() && lineEnd > lineStart && code[lineEnd - 1] == '\\') {
                size_t next = code.find('\n', lineEnd + 1);
                lineEnd = next == std::string::npos ? code.size() : next;
            }
            // Its lines joined, each run of blanks one blank.
            std::string directive;
            for (size_t i = first + 1; i < lineEnd; ++i) {
                // The text starts behind the '#', and leading blanks are dropped, so "#  if   A"
                // becomes "if A". A backslash counts as a blank, which removes the line joins.
                const char c = code[i] == '\\' || std::isspace(static_cast<unsigned char>(code[i])) ? ' ' : code[i];
                if (c != ' ' || (!directive.empty() && directive.back() != ' ')) {
                    directive += c;
                }
            }
            directive = Trim(directive);
            // The word ends at the first character that cannot belong to a name, so "#if(A)" also
            // gives "if", with "(A)" as its argument.
            size_t wordEnd = 0;
            while (wordEnd < directive.size() && IsIdentifierChar(directive[wordEnd])) {
                ++wordEnd;
            }
            const std::string word = directive.substr(0, wordEnd);
            const std::string argument = Trim(directive.substr(wordEnd));
            const std::string shown = "#" + word + (argument.empty() ? "" : " " + argument);
            // The line number moves on only after the directive is handled, so a message names the
            // first line of a continued directive.
            auto fault = [&](const std::string& message) {
                errors->push_back(fileName + " line " + std::to_string(lineNumber) + ": " + message);
            };
            // A group is opened even inside a dropped branch. Without it, the inner #endif would
            // close the outer group and the code after it would come back to life.
            if (word == "if" || word == "ifdef" || word == "ifndef") {
                Decision decision = word == "if" ? DecideCondition(argument) : DecideMacro(argument);
                if (word == "ifndef") {
                    decision = Not(decision);
                    // An include guard: the next line defines the name tested.
                    const size_t next = code.find_first_not_of(" \t\r\n", lineEnd);
                    if (decision == Decision::Undecided && next != std::string::npos && code[next] == '#') {
                        const size_t nextEnd = code.find('\n', next);
                        // Just "#define NAME" counts, with nothing after the name; "#define NAME
                        // value" is an ordinary default and stays undecided. Without this case the
                        // guard would make the whole header undecided, and each virtual operation
                        // in it would be reported.
                        const std::vector<std::string> words = Tokenise(code.substr(next + 1, nextEnd - next - 1));
                        if (words.size() == 2 && words[0] == "define" && words[1] == argument) {
                            decision = Decision::Kept;
                        }
                    }
                }
                // The first branch sets both flags from its own decision, as there is nothing
                // before it.
                groups.push_back({decision, decision == Decision::Kept, decision == Decision::Undecided, shown,
                                  lineNumber});
            } else if (word == "elif" || word == "elifdef" || word == "elifndef" || word == "else") {
                if (groups.empty()) {
                    fault(shown + " without its #if");
                } else {
                    Group& group = groups.back();
                    // An #else has no condition of its own and starts as Kept; the earlier
                    // branches then limit it below.
                    Decision decision = word == "else"      ? Decision::Kept
                                        : word == "elif"    ? DecideCondition(argument)
                                        : word == "elifdef" ? DecideMacro(argument)
                                                            : Not(DecideMacro(argument));
                    // After "#ifdef __cplusplus" an #else is dropped, because the first branch is
                    // taken in every build. After "#if 0" it is kept, and after "#ifdef X" it is
                    // undecided.
                    if (group.earlierKept || decision == Decision::Dropped) {
                        group.branch = Decision::Dropped;
                    } else if (group.earlierUndecided || decision == Decision::Undecided) {
                        group.branch = Decision::Undecided;
                        // A branch with an undecided condition of its own is named in the message.
                        // An #else keeps the directive it is the opposite of, such as "#ifdef X".
                        if (decision == Decision::Undecided) {
                            group.directive = shown;
                            group.line = lineNumber;
                        }
                    } else {
                        group.branch = Decision::Kept;
                    }
                    // The flags are updated after the branch is chosen, since they describe the
                    // branches before it. Done earlier, an #else would see its own Kept and drop
                    // itself.
                    group.earlierKept = group.earlierKept || decision == Decision::Kept;
                    group.earlierUndecided = group.earlierUndecided || decision == Decision::Undecided;
                }
            } else if (word == "endif") {
                if (groups.empty()) {
                    fault("#endif without its #if");
                } else {
                    groups.pop_back();
                }
            }
            // Directive text must not be read as code: a macro whose body contains "class" would
            // otherwise look like a declaration.
            for (size_t i = lineStart; i < lineEnd; ++i) {
                if (code[i] != '\n') {
                    code[i] = ' ';
                }
            }
        } else {
            // group is set whenever the decision is Undecided, which is the one case below that
            // follows it.
            const auto [decision, group] = state();
            if (decision == Decision::Dropped) {
                for (size_t i = lineStart; i < lineEnd; ++i) {
                    code[i] = ' ';
                }
            } else if (decision == Decision::Undecided) {
                result.undecided.push_back({lineStart, lineEnd, group->directive, group->line});
            }
        }
        // A directive continued over several lines moves on by all of them.
        lineNumber += 1 + static_cast<int>(std::count(code.begin() + static_cast<std::ptrdiff_t>(lineStart),
                                                      code.begin() + static_cast<std::ptrdiff_t>(lineEnd), '\n'));
        // Steps over the line break. Past the last line this goes beyond the size and ends the
        // loop.
        lineStart = lineEnd + 1;
    }
    for (const Group& group : groups) {
        errors->push_back(fileName + " line " + std::to_string(group.line) + ": " + group.directive +
                          " has no #endif");
    }
    result.code = std::move(code);
    return result;
}

// One member declaration of a class body: the virtual operation it declares,
// if it declares one. An override is read as well; SlotsOf gives it no slot
// of its own.
bool ReadMember(const std::string& declaration, Operation* operation)
{
    // The keywords are looked for as whole tokens, so a name that merely contains "virtual" does
    // not count.
    std::vector<std::string> tokens = Tokenise(declaration);
    bool isVirtual = std::find(tokens.begin(), tokens.end(), "virtual") != tokens.end();
    bool isOverride = std::find(tokens.begin(), tokens.end(), "override") != tokens.end();
    size_t open = declaration.find('(');
    if ((!isVirtual && !isOverride) || open == std::string::npos) {
        return false;
    }
    // What follows the closing bracket, such as "= 0", is not recorded.
    size_t close = MatchingBracket(declaration, open);
    if (close == std::string::npos) {
        return false;
    }
    // The name is found backwards from the bracket: first over blanks, then over the word, then
    // over a '~' that belongs to a destructor.
    size_t end = open;
    while (end > 0 && std::isspace(static_cast<unsigned char>(declaration[end - 1]))) {
        --end;
    }
    size_t start = end;
    while (start > 0 && IsIdentifierChar(declaration[start - 1])) {
        --start;
    }
    if (start > 0 && declaration[start - 1] == '~') {
        --start;
    }
    operation->name = declaration.substr(start, end - start);
    operation->parameters = ParameterTypes(declaration.substr(open + 1, close - open - 1));
    // The result: the words before the name but the specifiers and
    // attributes, which change nothing a caller sees.
    std::vector<std::string> result;
    // Attributes are skipped by bracket depth. "[[nodiscard]] virtual const char* GetName(" goes
    // to depth 2 and back to 0, and leaves the result "const char*". For a plain virtual
    // destructor nothing is left and the result stays empty.
    int attributeDepth = 0;
    for (const std::string& token : Tokenise(declaration.substr(0, start))) {
        if (token == "[") {
            ++attributeDepth;
        } else if (token == "]" && attributeDepth > 0) {
            --attributeDepth;
        } else if (attributeDepth == 0 && token != "virtual" && token != "inline") {
            result.push_back(token);
        }
    }
    operation->result = JoinTypeTokens(result);
    // ReadDeclarations and SlotsOf look at name[0], so a declaration without a name must not pass
    // as an operation.
    return !operation->name.empty();
}

} // namespace

// The capital after the 'I' keeps ordinary names out: "INetEcu" is an interface name, "Item" is
// not.
bool IsInterfaceName(const std::string& name)
{
    return name.size() > 1 && name[0] == 'I' && std::isupper(static_cast<unsigned char>(name[1]));
}

// Compare decides by this text whether two slots are equal, so a change of format has to serve
// both sides, and a property left out here is not compared. A destructor has no result and appears
// as "~IName()".
std::string Operation::Signature() const
{
    std::string text = (result.empty() ? "" : result + " ") + name + "(";
    for (size_t i = 0; i < parameters.size(); ++i) {
        text += (i == 0 ? "" : ", ") + parameters[i];
    }
    return text + ")";
}

std::string NormaliseParameter(const std::string& declaration)
{
    // Cuts off a default value, which is not part of the type: "const char* name = nullptr"
    // continues as "const char* name" and ends as "const char*".
    std::string type = SplitTopLevel(declaration, '=')[0];
    std::vector<std::string> tokens = Tokenise(type);
    // The last word is the parameter's name when the words before it already
    // make a type: a type name other than a qualifier.
    if (tokens.size() > 1 && IsIdentifier(tokens.back()) && !IsTypeKeyword(tokens.back())) {
        // Looks for a word before the last one that can be a type. In "Foo bar" it is Foo, so bar
        // goes. In "const Foo" there is only a qualifier, so Foo stays.
        bool typeBefore = false;
        for (size_t i = 0; i + 1 < tokens.size(); ++i) {
            typeBefore = typeBefore || (IsIdentifier(tokens[i]) && !IsQualifier(tokens[i]));
        }
        // A last word behind "::" belongs to a qualified type: "std::string" keeps its end, while
        // "std::string text" loses the name.
        if (typeBefore && tokens[tokens.size() - 2] != "::") {
            tokens.pop_back();
        }
    }
    return JoinTypeTokens(tokens);
}

// Meant for types without a parameter name, such as the results in the listing. ReadMember joins
// its results the same way, so both sides are spelled alike.
std::string NormaliseType(const std::string& type)
{
    return JoinTypeTokens(Tokenise(type));
}

void ReadListing(const std::string& text, const std::string& fileName, InterfaceMap* interfaces,
                 std::vector<std::string>* errors)
{
    // The map entry that the following operation lines belong to. It is null before the first
    // interface line and after a malformed one, so operations there are reported and not added to
    // the previous interface.
    Interface* current = nullptr;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    auto fault = [&](const std::string& message) {
        errors->push_back(fileName + " line " + std::to_string(number) + ": " + message);
    };
    while (std::getline(lines, line)) {
        ++number;
        std::string content = Trim(line);
        // In the listing '#' starts a comment line.
        if (content.empty() || content[0] == '#') {
            continue;
        }
        if (content.compare(0, 10, "interface ") == 0) {
            std::vector<std::string> words = Tokenise(content.substr(10));
            Interface entry;
            entry.origin = fileName + " line " + std::to_string(number);
            // Accepts one name, or a name, a colon and a base. Whether the base exists is not
            // checked here; SlotsOf reports a missing one.
            if (words.size() == 1 && IsInterfaceName(words[0])) {
                entry.name = words[0];
            } else if (words.size() == 3 && words[1] == ":" && IsInterfaceName(words[0]) &&
                       IsInterfaceName(words[2])) {
                entry.name = words[0];
                entry.base = words[2];
            } else {
                fault("expected \"interface IName\" or \"interface IName : IBase\", found \"" + content + "\"");
                current = nullptr;
                continue;
            }
            if (interfaces->count(entry.name) != 0) {
                fault(entry.name + " is listed twice, first at " + interfaces->at(entry.name).origin);
            }
            // A repeated interface replaces the earlier entry and starts with no operations, so
            // the two lists are not mixed.
            current = &((*interfaces)[entry.name] = entry);
            continue;
        }
        if (current == nullptr) {
            fault("an operation outside an interface: \"" + content + "\"");
            continue;
        }
        Operation operation;
        // A '+' marks an operation added at the end of an existing interface. It is removed before
        // parsing and does not appear in the signature.
        if (content[0] == '+') {
            operation.appended = true;
            content = Trim(content.substr(1));
        }
        size_t open = content.find('(');
        // Without an opening bracket close stays npos, and the whole line becomes head. The format
        // check below then reports it.
        size_t close = open == std::string::npos ? open : MatchingBracket(content, open);
        // The name is the last word before the bracket, the result type all before it.
        const std::string head = Trim(content.substr(0, open));
        size_t nameStart = head.size();
        while (nameStart > 0 && IsIdentifierChar(head[nameStart - 1])) {
            --nameStart;
        }
        if (nameStart > 0 && head[nameStart - 1] == '~') {
            --nameStart;
        }
        operation.name = head.substr(nameStart);
        const std::string result = Trim(head.substr(0, nameStart));
        operation.result = NormaliseType(result);
        bool isDestructor = !operation.name.empty() && operation.name[0] == '~';
        size_t nameFirst = isDestructor ? 1 : 0;
        bool nameValid = operation.name.size() > nameFirst && IsIdentifierStart(operation.name[nameFirst]);
        // The raw result text is checked, because normalising would hide nothing but blanks and
        // would let signs that fit no type pass into the signature.
        bool resultValid = std::all_of(result.begin(), result.end(), [](char c) {
            return IsIdentifierChar(c) || std::isspace(static_cast<unsigned char>(c)) ||
                   std::string("*&:<>,[]").find(c) != std::string::npos;
        });
        // The closing bracket must be the last character, so a trailing semicolon or "const" is a
        // format fault.
        if (close == std::string::npos || close + 1 != content.size() || !nameValid || !resultValid) {
            fault("expected \"Type Operation(type, type)\", found \"" + content + "\"");
            continue;
        }
        // Exactly the destructors have no result. "~IFoo()" passes, while "Get()" and "void
        // ~IFoo()" are both reported and left out.
        if (isDestructor != operation.result.empty()) {
            fault(isDestructor ? "a destructor has no result type: \"" + content + "\""
                               : "the result type is missing: expected \"Type Operation(type, type)\", found \"" +
                                     content + "\"");
            continue;
        }
        operation.parameters = ParameterTypes(content.substr(open + 1, close - open - 1));
        std::vector<Operation>& operations = current->operations;
        // This concerns the first operation alone. It is still added after the message, so the
        // lines below it are not reported for the same reason.
        if (operations.empty() && operation.name != "~" + current->name) {
            fault(current->name + " begins with " + operation.Signature() + " instead of its destructor ~" +
                  current->name + "()");
        }
        // Once an operation carries '+', those after it need it too, since an unmarked one would
        // claim a place in the original list behind a later addition.
        if (!operations.empty() && operations.back().appended && !operation.appended) {
            fault(current->name + ": " + operation.Signature() +
                  " stands after an appended operation; operations are only ever added at the end");
        }
        operations.push_back(operation);
    }
}

std::vector<std::string> CheckListing(const InterfaceMap& interfaces)
{
    // An operation appended to a base lands before the operations of every
    // interface derived from it, moving all of them.
    std::vector<std::string> errors;
    for (const auto& [name, entry] : interfaces) {
        // An unknown base is left to SlotsOf, which reports it when the interfaces are compared.
        if (entry.base.empty() || interfaces.count(entry.base) == 0) {
            continue;
        }
        // If a base has slots 0 to 2, its derived interface starts at 3. One operation appended to
        // the base takes slot 3 and pushes the derived ones to 4 and beyond. The direct base is
        // enough to look at, because each link of a longer chain is visited as its own entry.
        for (const Operation& operation : interfaces.at(entry.base).operations) {
            if (operation.appended) {
                errors.push_back(entry.base + ": " + operation.Signature() + " is appended to the base of " + name +
                                 " and so moves every operation of " + name);
            }
        }
    }
    return errors;
}

std::vector<Interface> ReadDeclarations(const std::string& text, const std::string& fileName,
                                        std::vector<std::string>* errors)
{
    std::vector<Interface> interfaces;
    // Comments go first, so that a '#' or a "class" inside one is not seen later. Both steps keep
    // positions, which is why LineOf and the undecided ranges can be used on this text.
    const Preprocessed preprocessed = Preprocess(StripComments(text), fileName, errors);
    const std::string& code = preprocessed.code;
    // A virtual operation declared where it is in one build and not in another.
    auto checkDecided = [&](size_t at, const Interface& entry, const Operation& operation) {
        // The position of the declaration's first character decides. The first range that holds it
        // is reported, so there is one message per operation.
        for (const UndecidedRange& range : preprocessed.undecided) {
            if (at >= range.begin && at < range.end) {
                errors->push_back(fileName + " line " + std::to_string(LineOf(code, at)) + ": " + entry.name + ": " +
                                  operation.Signature() + " depends on \"" + range.directive + "\" (line " +
                                  std::to_string(range.line) +
                                  "), which is decided by how the library or a host is built; a slot must not be");
                return;
            }
        }
    };
    size_t position = 0;
    while ((position = code.find("class", position)) != std::string::npos) {
        size_t after = position + 5;
        // "class" must stand as a word of its own and not as part of a name such as "subclass".
        bool isWord = (position == 0 || !IsIdentifierChar(code[position - 1])) &&
                      (after < code.size() && !IsIdentifierChar(code[after]));
        // A ';' before a '{' means a forward declaration, which has no operations to read.
        size_t body = code.find_first_of("{;", after);
        if (!isWord || body == std::string::npos || code[body] == ';') {
            position = after;
            continue;
        }
        std::vector<std::string> head = Tokenise(code.substr(after, body - after));
        if (head.empty() || !IsInterfaceName(head[0])) {
            position = after;
            continue;
        }
        Interface entry;
        entry.name = head[0];
        entry.origin = fileName;
        std::vector<std::string> bases;
        // What remains after the access words, "virtual" and "final" are the names in the base
        // list.
        for (size_t i = 1; i < head.size(); ++i) {
            if (IsIdentifier(head[i]) && head[i] != "public" && head[i] != "protected" && head[i] != "private" &&
                head[i] != "virtual" && head[i] != "final") {
                bases.push_back(head[i]);
            }
        }
        // Several bases give an object several tables, which one slot list cannot describe. The
        // entry is kept without a base after the message.
        if (bases.size() > 1) {
            errors->push_back(fileName + ": " + entry.name + " has more than one base; its slots are not one list");
        } else if (bases.size() == 1) {
            entry.base = bases[0];
        }
        size_t end = MatchingBracket(code, body);
        // Without the end of this body there is no sound place to go on from, so reading stops and
        // the interfaces found so far are returned.
        if (end == std::string::npos) {
            errors->push_back(fileName + ": the body of " + entry.name + " does not end");
            break;
        }
        // Member declarations end at ';' or at the end of an inline body.
        std::string declaration;
        // Points at the first character that is not a blank. The raw text after a ';' begins with
        // the line break, so its start would give the wrong line.
        size_t declarationStart = std::string::npos;
        for (size_t i = body + 1; i < end; ++i) {
            char c = code[i];
            // The loop jumps over an inline body to its closing bracket, so that statements in it
            // are not read as members. Control then goes on to ReadMember as it does at a ';',
            // which lets "virtual ~IFoo() {}" count. A ';' after the body leaves an empty
            // declaration, which declares nothing.
            if (c == '{') {
                size_t close = MatchingBracket(code, i);
                i = close == std::string::npos || close > end ? end : close;
            } else if (c != ';') {
                declaration += c;
                if (declarationStart == std::string::npos && !std::isspace(static_cast<unsigned char>(c))) {
                    declarationStart = i;
                }
                // A single colon may end an access label; one half of "::" may not. A label is
                // cleared, or "public:" would become part of the next operation's result.
                if (c == ':' && (i + 1 >= end || code[i + 1] != ':') && (i == 0 || code[i - 1] != ':')) {
                    std::string label = Trim(declaration.substr(0, declaration.size() - 1));
                    if (label == "public" || label == "protected" || label == "private") {
                        declaration.clear();
                        declarationStart = std::string::npos;
                    }
                }
                continue;
            }
            Operation operation;
            if (ReadMember(declaration, &operation)) {
                // A destructor with a foreign name is reported and not recorded.
                if (operation.name[0] == '~' && operation.name != "~" + entry.name) {
                    errors->push_back(fileName + ": " + entry.name + " declares the destructor " + operation.name);
                } else {
                    checkDecided(declarationStart, entry, operation);
                    entry.operations.push_back(operation);
                }
            }
            declaration.clear();
            declarationStart = std::string::npos;
        }
        interfaces.push_back(entry);
        // Goes on behind the body, so classes nested in it are not read as interfaces of their
        // own.
        position = end;
    }
    return interfaces;
}

std::vector<Operation> SlotsOf(const InterfaceMap& interfaces, const std::string& name,
                               std::vector<std::string>* errors)
{
    // Holds the interface first and its root last. The lookup in the loop's step is valid because
    // the body has just checked that link exists.
    std::vector<std::string> chain;
    for (std::string link = name; !link.empty(); link = interfaces.at(link).base) {
        if (interfaces.count(link) == 0) {
            errors->push_back(name + ": the base " + link + " is not declared");
            return {};
        }
        // Checked before the link is added. Without it, two interfaces naming each other as base
        // would keep this loop running forever.
        if (std::find(chain.begin(), chain.end(), link) != chain.end()) {
            errors->push_back(name + ": its bases form a loop");
            return {};
        }
        chain.push_back(link);
    }
    // The destructor is named after the interface asked for and not after the root, because the
    // most derived destructor is the one the slot leads to. It counts as one slot here, although
    // the Itanium C++ ABI gives a virtual destructor two table entries, so these numbers are not
    // table indexes.
    Operation destructor;
    destructor.name = "~" + name;
    std::vector<Operation> slots;
    // Root first. The root's destructor takes its slot where it is declared;
    // every derived destructor overrides that slot.
    for (auto link = chain.rbegin(); link != chain.rend(); ++link) {
        for (const Operation& operation : interfaces.at(*link).operations) {
            if (operation.name[0] == '~') {
                if (link == chain.rbegin()) {
                    slots.push_back(destructor);
                }
                continue;
            }
            // An operation with the name and parameters of an earlier slot overrides it and adds
            // none. The slot keeps the base's signature. With ~IBase, GetName and GetType in the
            // base, a derived interface that repeats GetName and adds Load has four slots, with
            // Load at 3.
            bool overrides = std::any_of(slots.begin(), slots.end(), [&](const Operation& slot) {
                return slot.name == operation.name && slot.parameters == operation.parameters;
            });
            if (!overrides) {
                slots.push_back(operation);
            }
        }
    }
    return slots;
}

std::vector<std::string> Compare(const InterfaceMap& listed, const InterfaceMap& declared)
{
    std::vector<std::string> differences;
    // Finds interfaces in the headers that the listing lacks. The second loop covers the other
    // direction and the slots.
    for (const auto& [name, entry] : declared) {
        if (listed.count(name) == 0) {
            differences.push_back(name + " (" + entry.origin + ") is not in the listing");
        }
    }
    for (const auto& [name, entry] : listed) {
        auto found = declared.find(name);
        if (found == declared.end()) {
            differences.push_back(name + " (" + entry.origin + ") is declared in no header");
            continue;
        }
        // A different base shifts the slots as a whole, so one message about the base replaces a
        // long list of slot differences.
        if (found->second.base != entry.base) {
            differences.push_back(name + " (" + found->second.origin + "): expected the base \"" + entry.base +
                                  "\", found \"" + found->second.base + "\"");
            continue;
        }
        // Faults in either chain are added to the differences, and the list concerned comes back
        // empty.
        std::vector<Operation> expected = SlotsOf(listed, name, &differences);
        std::vector<Operation> actual = SlotsOf(declared, name, &differences);
        // Runs to the longer list, so that operations missing at the end and operations added
        // there are both found. With four listed and five declared, equal up to slot 3, there is
        // one message, for slot 4. An operation inserted in the middle shows up at its own slot
        // and usually at those behind it, which have moved.
        for (size_t slot = 0; slot < std::max(expected.size(), actual.size()); ++slot) {
            std::string prefix = name + " (" + found->second.origin + ") slot " + std::to_string(slot) + ": ";
            if (slot >= actual.size()) {
                differences.push_back(prefix + "expected " + expected[slot].Signature() + ", found no slot");
            } else if (slot >= expected.size()) {
                differences.push_back(prefix + "expected no slot, found " + actual[slot].Signature() +
                                      " (an operation added after the last one is listed with '+')");
            } else if (expected[slot].Signature() != actual[slot].Signature()) {
                differences.push_back(prefix + "expected " + expected[slot].Signature() + ", found " +
                                      actual[slot].Signature());
            }
        }
    }
    return differences;
}

} // namespace slots
