// Writes an XML file element by element, in the bytes that NanoXML::SaveFile
// gives for the same tree, without holding the tree: an element is opened
// from a shell (its name and attributes), whole subtrees are written as its
// children, and it is closed again. A large document then costs the memory
// of its largest subtree, not of the whole document.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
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
    // Finishes the start tag of the open element before its first child.
    void BeforeChild();

    std::unique_ptr<AtomicFileWriter> file_;
    struct Output;
    std::unique_ptr<Output> out_;
    std::vector<OpenElement> open_;
    bool documentElement_ = false;
    std::string reason_;
};
