// Counts the diagnostic parts of a workspace file (the "DiagnoseLib" elements
// of the "Quarvel" element that the load reads) against the root's load
// budget while the file is parsed. Every element completed below such a part
// takes the bytes of its own XML (as the workspace writer lays it out: the
// parser keeps no offsets); a child of the part that does not fit is
// left out as it completes, and whatever completes below it from then on is
// deleted at once, so that the parts never hold more than the budget allows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class LoadBudget;
class NanoXML;

class WorkspaceDiagFeed {
public:
    // document: the element the file is parsed into; path names the file in
    // lines; budget (not owned) must outlive the feed.
    WorkspaceDiagFeed(const NanoXML& document, std::string path, LoadBudget& budget);
    // Gives back what was taken for parts that no library took over.
    ~WorkspaceDiagFeed();
    WorkspaceDiagFeed(const WorkspaceDiagFeed&) = delete;
    WorkspaceDiagFeed& operator=(const WorkspaceDiagFeed&) = delete;

    // An element the parser has just completed; true when it lies below a
    // diagnostic part (it may then be deleted).
    bool Take(NanoXML& element);
    // The bytes taken for the children of part that were kept; the caller's
    // library holds them from now on, so the feed no longer gives them back.
    // A child that the end of the file cut off counts with what it holds,
    // or goes when it was being left out.
    uint64_t HandOver(NanoXML& part);
    // The line that tells which children of part were left out and why;
    // empty when none was.
    std::string LeftOutLine(const NanoXML& part) const;
    // The path of the file being read, as given.
    const std::string& GetPath() const { return path_; }

    // The XML bytes that an element at depth (the document element 0) stands
    // for without its children: its tags, its text and its attributes, laid
    // out as the workspace writer writes them (hadChildElements: as an
    // element with children, whether it still holds them or not).
    static uint64_t OwnBytes(const NanoXML& element, uint64_t depth, bool hadChildElements = false);

private:
    struct Part {
        const NanoXML* element = nullptr; // not owned
        uint64_t keptBytes = 0;
        uint64_t leftOutBytes = 0;
        size_t kept = 0;
        size_t leftOut = 0;
        // What the budget held at the first refusal, besides the child refused.
        uint64_t takenBeforeRefusal = 0;
        bool handedOver = false;
    };

    Part& PartOf(const NanoXML* element);
    // Ends the child of a part that completed: counted as kept, or given
    // back and deleted from the part when it was being left out.
    void EndChild(Part& record, NanoXML& part, NanoXML& child);

    const NanoXML& document_;
    std::string path_;
    LoadBudget& budget_;
    const NanoXML* quarvel_ = nullptr; // not owned; the document's first "Quarvel" child, once met
    std::vector<Part> parts_;
    // The child of a part whose elements are completing, the bytes taken for
    // it so far, and whether it is being left out.
    NanoXML* child_ = nullptr; // not owned
    uint64_t childBytes_ = 0;
    uint64_t childAllBytes_ = 0;
    bool refusing_ = false;
    // The open elements below child_ whose children were deleted, innermost last.
    std::vector<const NanoXML*> emptied_;
};
