// Writes an XML file element by element, in the bytes that NanoXML::SaveFile
// gives for the same tree, without holding the tree: an element is opened
// from a shell (its name and attributes) or from its name with attributes
// given one by one, whole subtrees or single text elements are written as its
// children, and it is closed again. A large document then costs the memory
// of its largest subtree, not of the whole document, and a document written
// from names and texts alone builds no tree at all.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class NanoXML;
class AtomicFileWriter;

class NanoXmlStreamWriter {
public:
    NanoXmlStreamWriter();
    ~NanoXmlStreamWriter();
    NanoXmlStreamWriter(const NanoXmlStreamWriter&) = delete;
    NanoXmlStreamWriter& operator=(const NanoXmlStreamWriter&) = delete;

    // Starts the file with the XML declaration; written to a new file beside
    // path and renamed over it by Commit. False (with a NanoXmlLog line) when
    // the file cannot be made.
    bool Open(const char* path);

    // Opens an element with the shell's name and attributes as the next child
    // of the open element (the document element when none is open). The
    // shell's text and children are not written.
    void Start(const NanoXML& shell);
    // Opens an element of that name as the next child of the open element;
    // its attributes may follow, then its text or its children.
    void Start(std::string_view name);
    // An attribute of the element just opened (before its text or first
    // child), the value as an element stores it; each name once.
    void Attribute(std::string_view name, std::string_view value);
    // The text of the open element, as an element stores it, before End; an
    // element given a text takes no children. An empty text writes nothing.
    void Text(std::string_view text);
    // The element holding only the text (as stored), as the next child of
    // the open element: what Element writes for such an element.
    void TextElement(std::string_view name, std::string_view text);
    // Writes the element with its subtree as the next child of the open
    // element (an element without a name is left out).
    void Element(const NanoXML& element);
    // Closes the innermost open element.
    void End();

    // Closes what is still open and replaces the target. False (with a
    // NanoXmlLog line, the target unchanged) when a write failed or no
    // document element was written.
    bool Commit();

    // Why Open or Commit failed, without the path ("Permission denied"); ""
    // when nothing failed.
    const std::string& GetReason() const { return reason_; }

private:
    struct OpenElement;
    // Finishes the start tag of the open element before its first child;
    // false when no element is open or the document element is complete.
    bool BeforeChild();
    // Writes "<" and the name (an XML name) on a line of its own below the
    // open element; returns the element's indent.
    uint32_t OpenTag(std::string_view name);
    // Opens an element of that name; false when nothing can be opened.
    bool StartTag(std::string_view name);

    std::unique_ptr<AtomicFileWriter> file_;
    struct Output;
    std::unique_ptr<Output> out_;
    std::vector<OpenElement> open_;
    std::string names_; // the names of the open elements as written, one after the other
    bool documentElement_ = false;
    std::string reason_;
};
