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
    bool plainCode = false;
    const uint32_t closed = Step(c, next, plainCode);
    if (plainCode) {
        class_ = ClassInCode(c);
    }
    // The line feed that ends a line comment stands as a token of its own.
    bool forceBoundary = closed == LineCommentState;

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
