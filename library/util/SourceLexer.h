// A character-level lexer for C-like text: tells for every character whether
// it is code, inside a string or character literal, or inside a block or line
// comment. Its state runs on from one character (and line) to the next, so a
// block comment may span lines. The DBC reader finds the end of a statement
// with it; LineReader splits lines into code and comments.
#pragma once

#include <cstdint>
#include <string>

class SourceLexer {
public:
    enum State : uint32_t {
        CodeState = 1,          // 0 behaves the same
        StringState = 2,        // "..."
        BlockCommentState = 4,  // /* ... */
        LineCommentState = 5,   // // ... up to the line feed
        CharState = 6,          // '...'
        TemplateState = 13,     // ?> ... <? (mode 2 only)
    };

    enum CharClass : uint32_t {
        OtherClass = 0,
        BracketClass = 7,     // ( ) [ ] { }
        OperatorClass = 8,    // ! % & * + , - . / : ; = | < >
        WhitespaceClass = 9,  // blank, tab, CR, LF
        NumberClass = 11,     // digits after a non-0 class, then letters and digits
    };

    static constexpr size_t kTokenReserve = 1024;

    SourceLexer();

    // Feeds one character with the one after it (0 after the last) and
    // returns the state it belongs to: a closing quote, the "*/" and the line
    // feed ending a line comment still report the literal or comment they close.
    uint32_t PutChar(char c, char next);

    // As PutChar for the state alone (the same result, state, preprocessor
    // flag and memory of the last character), without the token and class
    // bookkeeping: the token queries keep what the last PutChar left. For
    // callers that only split text by state.
    uint32_t Advance(char c, char next)
    {
        bool plainCode = false;
        const uint32_t closed = Step(c, next, plainCode);
        previous_ = c;
        return closed != 0 ? closed : state_;
    }

    // Back to the initial state (code, no token, mode kept).
    void Reset();

    // 1 by default; 2 enables template text.
    void SetMode(uint32_t mode) { mode_ = mode; }
    uint32_t GetMode() const { return mode_; }

    // State after the last character.
    uint32_t GetState() const { return state_; }

    // True when the last character finished a token.
    bool IsTokenComplete() const { return tokenComplete_; }
    const std::string& GetCompletedToken() const { return completedToken_; }
    uint32_t GetCompletedTokenState() const { return completedState_; }
    uint32_t GetCompletedTokenClass() const { return completedClass_; }
    const std::string& GetCurrentToken() const { return currentToken_; }

    // True from a "#" at the start of a line to a line feed not after a backslash.
    bool IsPreprocessorLine() const { return preprocessor_; }

private:
    uint32_t ClassInCode(char c) const;
    // The characters that can change the state or the preprocessor flag in code.
    static bool IsCodeMark(char c)
    {
        return c == '/' || c == '*' || c == '?' || c == '"' || c == '\'' || c == '\n' || c == '#';
    }

    // The state change of one character, shared by PutChar and Advance: sets
    // the state and the preprocessor flag, returns the state a closing
    // character ends (0 when none) and sets plainCode for a character of code
    // that opens nothing. An escaped backslash becomes 0 in c, so that it
    // escapes nothing after it. Leaves the last character to the caller.
    uint32_t Step(char& c, char next, bool& plainCode)
    {
        switch (state_) {
        case 0:
        case CodeState:
            // Most characters of code change nothing.
            if (!IsCodeMark(c)) {
                plainCode = true;
            } else if (c == '*' && previous_ == '/') {
                state_ = BlockCommentState;
            } else if (c == '/' && next == '*') {
                state_ = BlockCommentState;
            } else if (c == '/' && (previous_ == '/' || next == '/')) {
                state_ = LineCommentState;
            } else if (c == '?' && next == '>') {
                if (mode_ == 2) {
                    state_ = TemplateState;
                }
            } else if (c == '"' && previous_ != '\'') {
                state_ = StringState;
            } else if (c == '\'' && previous_ != '\\') {
                state_ = CharState;
            } else {
                plainCode = true;
                if (c == '\n' && previous_ != '\\') {
                    preprocessor_ = false;
                } else if (c == '#' && previous_ == '\n') {
                    preprocessor_ = true;
                }
            }
            return 0;
        case StringState:
        case CharState:
            if (c == '\\' && previous_ == '\\') {
                c = 0;
            }
            if (c == (state_ == StringState ? '"' : '\'') && previous_ != '\\') {
                const uint32_t closed = state_;
                state_ = CodeState;
                return closed;
            }
            return 0;
        case BlockCommentState:
            if (c == '/' && previous_ == '*') {
                state_ = CodeState;
                return BlockCommentState;
            }
            return 0;
        case LineCommentState:
            if (c == '\n') {
                state_ = CodeState;
                return LineCommentState;
            }
            return 0;
        case TemplateState:
            if (c == '<' && next == '?') {
                state_ = CodeState;
            }
            return 0;
        default:
            return 0;
        }
    }

    uint32_t mode_ = 1;
    std::string currentToken_;
    std::string completedToken_;
    bool tokenComplete_ = false;
    uint32_t completedState_ = 0;
    uint32_t completedClass_ = 0;
    bool preprocessor_ = false;
    uint32_t state_ = CodeState;
    uint32_t class_ = OtherClass;
    uint32_t stateBefore_ = CodeState;
    uint32_t classBefore_ = OtherClass;
    char previous_ = 0;
};
