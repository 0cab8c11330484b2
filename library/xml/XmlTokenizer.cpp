// The XML tokenizer's rules, one byte at a time.
#include "xml/XmlTokenizer.h"

#include <utility>

// Cuts a byte stream into XML tokens, with state carrying the class of the last byte from one
// PutChar call to the next. A byte that starts a new token hands the finished one to out, so
// feeding a=b yields a at the equals sign and = at b. The b itself waits in token until TakeToken
// fetches it.
XmlTokenizer::~XmlTokenizer()
{
    Reset();
}

bool XmlTokenizer::PutChar(char c, std::string& out)
{
    const unsigned char byte = static_cast<unsigned char>(c);
    previousState = state;
    bool forced = false;
    bool quoteEnded = false;
    // A closing quote ends its token and belongs to it.
    if ((state == DoubleQuoted && byte == '"') || (state == SingleQuoted && byte == '\'' && previous != '\\')) {
        token.push_back(c);
        state = Text;
        forced = true;
        quoteEnded = true;
    } else if (state == Text || state == Markup || state == Whitespace) {
        if (byte == '\t' || byte == '\n' || byte == '\r' || byte == ' ') {
            state = Whitespace;
            forced = true;
        } else if (byte == '"') {
            state = inTag ? DoubleQuoted : Text;
            forced = inTag;
        } else if (byte == '\'') {
            state = inTag ? SingleQuoted : Text;
            forced = inTag;
        } else if (byte == '/' || byte == '=') {
            state = Markup;
            forced = true;
        } else if (byte == '<') {
            state = Markup;
            forced = true;
            inTag = true;
        } else if (byte == '>') {
            state = Markup;
            forced = true;
            inTag = false;
        } else {
            state = Text;
        }
    }
    previous = byte;
    // The test runs before c is stored, so the first byte after the marker starts a new token even
    // when its class is still Text.
    if (token == "![CDATA[")
        forced = true;
    bool boundary = forced || state != previousState;
    if (boundary) {
        // Buffers change hands, so that neither side allocates again.
        out.swap(token);
        token.clear();
    }
    if (!quoteEnded)
        token.push_back(c);
    return boundary;
}

std::string XmlTokenizer::TakeToken()
{
    std::string taken = std::move(token);
    // A moved-from string has unspecified content, so it is cleared; its buffer may have left with
    // taken, so space is reserved anew.
    token.clear();
    token.reserve(1024);
    return taken;
}

void XmlTokenizer::Reset()
{
    token.clear();
    state = Text;
    previousState = Text;
    previous = 0;
}
