#include "util/SourceLexer.h"

#include "util/TextUtil.h"

SourceLexer::SourceLexer()
{
    currentToken_.reserve(kTokenReserve);
}

void SourceLexer::Reset()
{
    currentToken_.clear();
    completedToken_.clear();
    tokenComplete_ = false;
    completedState_ = 0;
    completedClass_ = 0;
    preprocessor_ = false;
    state_ = CodeState;
    class_ = OtherClass;
    stateBefore_ = CodeState;
    classBefore_ = OtherClass;
    previous_ = 0;
}

uint32_t SourceLexer::ClassInCode(char c) const
{
    switch (c) {
    case '(': case ')': case '[': case ']': case '{': case '}':
        return BracketClass;
    case '!': case '%': case '&': case '*': case '+': case ',': case '-': case '.':
    case '/': case ':': case ';': case '=': case '|': case '<': case '>':
        return OperatorClass;
    case ' ': case '\t': case '\r': case '\n':
        return WhitespaceClass;
    default:
        break;
    }
    // A number starts with a digit after a character of a non-0 class and
    // keeps letters and digits (suffixes, hex digits) until another class.
    if (class_ == NumberClass && IsAsciiAlnum(c)) {
        return NumberClass;
    }
    if (IsAsciiDigit(c) && classBefore_ != OtherClass) {
        return NumberClass;
    }
    return OtherClass;
}

uint32_t SourceLexer::PutChar(char c, char next)
{
    stateBefore_ = state_;
    classBefore_ = class_;
    if (class_ != NumberClass) {
        class_ = OtherClass;
    }
    uint32_t closed = 0;
    bool forceBoundary = false;

    switch (state_) {
    case 0:
    case CodeState:
        if (c == '*' && previous_ == '/') {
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
            class_ = ClassInCode(c);
            if (c == '\n' && previous_ != '\\') {
                preprocessor_ = false;
            } else if (c == '#' && previous_ == '\n') {
                preprocessor_ = true;
            }
        }
        break;
    case StringState:
    case CharState:
        // An escaped backslash must not escape the character after it.
        if (c == '\\' && previous_ == '\\') {
            c = 0;
        }
        if (c == (state_ == StringState ? '"' : '\'') && previous_ != '\\') {
            closed = state_;
            state_ = CodeState;
        }
        break;
    case BlockCommentState:
        if (c == '/' && previous_ == '*') {
            closed = state_;
            state_ = CodeState;
        }
        break;
    case LineCommentState:
        if (c == '\n') {
            closed = state_;
            state_ = CodeState;
            forceBoundary = true;
        }
        break;
    case TemplateState:
        if (c == '<' && next == '?') {
            state_ = CodeState;
        }
        break;
    default:
        break;
    }

    const uint32_t result = closed != 0 ? closed : state_;
    const bool inCode = result == CodeState || result == 0;
    if ((c == '>' && previous_ == '<') || (c == '<' && previous_ == '>')) {
        forceBoundary = true;
    }
    const bool boundary = forceBoundary || result != stateBefore_ || class_ != classBefore_ ||
        class_ == BracketClass || (c == ';' && inCode && class_ == OperatorClass);
    if (boundary) {
        // Swapping keeps both buffers' capacity, so tokens cost no allocation.
        completedToken_.swap(currentToken_);
        currentToken_.clear();
        completedState_ = stateBefore_;
        completedClass_ = classBefore_;
    }
    tokenComplete_ = boundary;
    currentToken_ += c;
    previous_ = c;
    return result;
}
