// The program's own document of the description files it loaded, for the
// AUTOSAR and Extended views and the ARXML exports: an element "Root" that
// holds the ARXML documents under one "ARXML" element (their references
// linked by the ARXML reference index and, with compacting on, merged into
// the first "AUTOSAR") and the ODX and CANdela documents beside it, each
// document marked with "DiagnoseLibSrc" = the path it came from. The files
// are recorded as they load and parsed only when the document is asked for.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <thread>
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

    // ---- The parse on a thread of its own ----
    // The pending files can be parsed on a thread of their own while the
    // caller goes on: the thread makes new documents and adds to the
    // reference index's collection, and touches nothing else; the index is
    // not to be used until the result is taken (Fill takes it, waiting for
    // the thread when it has not finished). The document itself changes only
    // when the result is taken.

    // Starts parsing the pending files on a thread of its own. False when no
    // file is pending, a parse runs already or no thread could be started.
    bool StartBackgroundParse();
    // True from StartBackgroundParse until its result is taken or cancelled.
    bool IsBackgroundParseRunning() const { return background_ != nullptr; }
    // True once the running parse's thread has finished its files.
    bool IsBackgroundParseDone() const;
    // Files the running parse has finished and files it parses.
    size_t BackgroundParsedCount() const;
    size_t BackgroundFileCount() const;
    // Stops the running parse and drops everything it made; its files stay
    // pending. Returns at once: an ARXML file's parse stops at its next
    // element, any other file's parse ends first on its thread, and what it
    // made is freed there or by the next call that waits for it.
    void CancelBackgroundParse();
    // Waits for the thread of a cancelled parse (with wait false, only when
    // it has ended) and gives the reference index back its collection from
    // before that parse. True when no cancelled parse is left.
    bool DropCancelledParse(bool wait);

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
    // The documents parsed from one recorded file and its error lines.
    struct Parsed {
        std::vector<NanoXML*> documents;
        std::string error;
        bool ok = false;
    };
    // A parse of pending files on a thread of its own.
    struct Background {
        std::vector<Recorded> files;     // copies of the pending files, in order
        std::vector<Parsed> results;     // one per file, written by the thread
        std::atomic<size_t> parsed{0};   // files the thread has finished
        // The result is not wanted. Shared with the parsed elements' copies
        // of the element callback, which outlive the parse.
        std::shared_ptr<std::atomic<bool>> cancel = std::make_shared<std::atomic<bool>>(false);
        std::atomic<bool> ended{false};  // the thread has nothing more to do
        size_t names = 0;                // the index's collection before the parse
        size_t references = 0;
        std::thread thread;
        ~Background();
    };

    // Parses one recorded file into new documents (in parsed); false with an
    // error line when it gave none. An ARXML parse stops, giving nothing and
    // no error, once cancel (when given) is set.
    bool ParseFile(const Recorded& file, std::vector<NanoXML*>& parsed, std::string& error,
        const std::shared_ptr<std::atomic<bool>>& cancel);
    // ParseFile with a failed allocation taken as the file's error.
    Parsed ParseRecorded(const Recorded& file, const std::shared_ptr<std::atomic<bool>>& cancel);
    // The thread's work: every file of the parse unless it is cancelled.
    void RunBackground(Background& parse);
    // Puts one file's result into the document; errors get its lines.
    void Attach(const Recorded& file, Parsed& result, std::string* errors, bool& arxmlAdded);
    NanoXML* ArxmlGroup();

    std::vector<Recorded> files_;
    size_t parsed_ = 0;
    bool arxmlMerged_ = false; // the last fill with ARXML documents merged them
    NanoXML* root_ = nullptr;  // owned
    std::unique_ptr<ArxmlRefs> refs_;
    std::unique_ptr<Background> background_; // the running parse
    std::unique_ptr<Background> cancelled_;  // a cancelled parse whose thread may still run
};
