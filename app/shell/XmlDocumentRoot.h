// The program's own document of the description files it loaded, for the
// AUTOSAR and Extended views and the ARXML exports: an element "Root" that
// holds the ARXML documents under one "ARXML" element (their references
// linked by the ARXML reference index and, with compacting on, merged into
// the first "AUTOSAR") and the ODX and CANdela documents beside it, each
// document marked with "DiagnoseLibSrc" = the path it came from. The files
// are recorded as they load and parsed only when the document is asked for.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class ArxmlRefs;
class NanoXML;

class XmlDocumentRoot {
public:
    // The kinds of document it holds.
    enum class Kind { Arxml, Odx, Pdx, Candela };

    // Runs one parse and returns once it is done (the window keeps painting
    // meanwhile); empty: the parse runs at once.
    using ParseRunner = std::function<void(const std::function<void()>& parse)>;
    // After each parsed file: files done, files to parse.
    using Progress = std::function<void(size_t done, size_t total)>;

    XmlDocumentRoot();
    ~XmlDocumentRoot();
    XmlDocumentRoot(const XmlDocumentRoot&) = delete;
    XmlDocumentRoot& operator=(const XmlDocumentRoot&) = delete;

    // Records a file that loaded; the entries of a PDX archive named in
    // exclusions are left out of it.
    void RecordFile(const std::string& path, Kind kind, const std::vector<std::string>& exclusions = {});

    // True when a recorded file is not parsed into the document yet.
    bool HasPendingFiles() const { return parsed_ < files_.size(); }
    size_t GetRecordedFileCount() const { return files_.size(); }

    // Parses the pending files in load order into the document: ARXML files
    // are resolved again as a whole afterwards and, with compact, merged. A
    // file that cannot be parsed adds an error line to errors and nothing to
    // the document. The caller lets go of every pointer into the document
    // first. Returns the number of files parsed.
    size_t Fill(bool compact, const ParseRunner& runner, const Progress& progress, std::string* errors);

    // The document element "Root"; null until a fill found a file.
    NanoXML* GetRoot() const { return root_; }
    // The reference index of the ARXML documents.
    ArxmlRefs& GetRefs() { return *refs_; }
    const ArxmlRefs& GetRefs() const { return *refs_; }

    // Writes every ARXML document as one merged file: the document's merged
    // "AUTOSAR" when compact is on and the document was merged; otherwise a
    // copy parsed afresh and merged, so the views' documents stay side by
    // side. False when nothing was written (no ARXML document, a recorded
    // file that no longer parses, or the save failed).
    bool SaveMergedFile(const std::string& path, bool compact) const;

    // Writes the skeleton of the unresolved references (see ArxmlRefs).
    bool SaveUnresolvedFile(const std::string& path) const;

private:
    struct Recorded {
        std::string path;
        Kind kind;
        std::vector<std::string> exclusions;
    };
    // Parses one recorded file into new documents (in parsed); false with an
    // error line when it gave none.
    bool ParseFile(const Recorded& file, std::vector<NanoXML*>& parsed, std::string& error);
    NanoXML* ArxmlGroup();

    std::vector<Recorded> files_;
    size_t parsed_ = 0;
    bool arxmlMerged_ = false; // the last fill with ARXML documents merged them
    NanoXML* root_ = nullptr;  // owned
    std::unique_ptr<ArxmlRefs> refs_;
};
