// The diagnostic library object. A load parks the "ODX" or "CANDELA" element
// of a description file under the object's own source element "DiagnoseLib";
// Build turns everything parked into the diagnostic model (ECUs and external
// documents), which the save operations write as DiagnoseLib XML.
#pragma once

#include "diag/CECU.h"
#include "diag/CExtDocument.h"
#include "diag/CandelaReadContext.h"
#include "diag/DiagLimits.h"
#include "diag/DiagNotes.h"
#include "util/FailedWorkspaces.h"
#include "util/LoadBudget.h"
#include "diag/PdxArchive.h"
#include "diag/odx/OdxReadContext.h"
#include "quarvel/IDiagnoseLib.h"
#include "util/TextUtil.h"

#include "xml/NanoXML.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CDiagnoseLib final : public IDiagnoseLib, public WorkspaceWriteGuard {
public:
    using EcuList = std::vector<std::unique_ptr<CECU>>;
    using ExtDocumentList = std::vector<std::unique_ptr<CExtDocument>>;
    // A reader step of Build: reads the parked documents of its kind into the
    // library's lists; true when it read what the step reports (ODX: always).
    using BuildStep = std::function<bool(CDiagnoseLib&)>;

    // The bounds of the loads, in bytes: of one PDX entry, and of the XML of
    // all loads together (files, archive entries, the files of a folder, the
    // diagnostic part of a workspace file) of every library that shares the
    // load budget, each since its last Clear.
    struct PdxLimits {
        uint64_t entryBytes = diag_limits::MaxPdxEntryBytes;
        uint64_t loadBytes = diag_limits::MaxLoadXmlBytes;
    };

    CDiagnoseLib();
    // Runs Clear, so the source element leaves the root's element.
    ~CDiagnoseLib() override;

    CDiagnoseLib(const CDiagnoseLib&) = delete;
    CDiagnoseLib& operator=(const CDiagnoseLib&) = delete;

    // ---- IDiagnoseLib, in the interface's order -----------------------------------------
    // Detaches the source element from its parent and resets it; empties the
    // log, the scanned-file list, the times and the model, and gives back
    // to the load budget what its loads took. The source-format
    // text and the PDX entry name stay; the XML layer's log is not touched.
    void Clear() override;
    const char* GetLog() const override { return log_.c_str(); }
    const char* GetSourceFormatVersion() const override { return sourceFormat_.c_str(); }
    const char* GetVersion() const override { return version_.c_str(); }
    const char* GetBuildDate() const override;

    // Parks the "ODX" element of the file, then builds when asked. False,
    // with nothing parked, for a file that cannot be read, is malformed or
    // holds no "ODX" element (the last two with a log line).
    bool LoadOdxFile(const char* path, bool build) override;
    // Parks the "ODX" element of every ODX entry that is not skipped; false
    // when an entry could not be taken (each is logged). The entries taken
    // are built when build is true, also then.
    bool LoadPdxFile(const char* path, bool build, const char* const* skipNames, size_t skipCount) override;
    // As LoadOdxFile, for the "CANDELA" element of a CANdela file.
    bool LoadCandelaFile(const char* path, bool build) override;
    // Scans the pattern's folder for ODX files and parks those this scan
    // added to the scanned-file list; builds when asked.
    bool LoadFolder(const char* searchPattern, bool recursive, bool build) override;
    // Makes the ECUs and external documents anew from everything parked:
    // ODX step, CANdela step, DiagnoseLib step, then the parameter layouts.
    bool Build() override;
    void SetByteOrder(uint32_t byteOrder) override;

    // False for a null or foreign object and when the file cannot be written.
    bool SaveService(const char* path, IUDSService* service) override;
    bool SaveFunctionalClass(const char* path, IFunctionalClass* functionalClass) override;
    bool SaveEcu(const char* path, IECU* ecu) override;
    bool SaveAll(const char* path) override;

    uint32_t GetPdxEntryCount(const char* path) override;
    // Valid until the next call; empty when the archive or the entry is missing.
    const char* GetPdxEntryName(const char* path, uint32_t index) override;

    void SortParams() override;
    void SetGroupingAndByteOrder(bool groupBySid, uint32_t byteOrder) override;
    void SetGroupBySid(bool groupBySid) override;

    size_t GetEcuCount() const override { return ecus_.size(); }
    IECU* GetEcu(size_t index) const override;
    // An empty ECU of that name, kept until the next Build or Clear.
    bool AddEcu(const char* name) override;
    size_t GetExtDocumentCount() const override { return extDocuments_.size(); }
    IExtDocument* GetExtDocument(size_t index) const override;

    const char* GetServiceName(uint8_t serviceId) const override;
    // 0 for null; a message of another model is encoded without lines.
    size_t EncodeFunction(IUDSFunction* function, unsigned char* buffer, size_t size) override;
    bool IsAddedEcu(IECU* ecu) const override;
    // How the lines about values sent other than set name the place of a
    // message of the service of the ECU: " of service \"s\" of ECU \"e\"",
    // with the variant where the ECU names one.
    static std::string PlaceText(const CUDSService& service, const CECU& ecu);
    // Takes a line that the read of a DiagnoseLib document logged about the
    // parameter of the message as logged by EncodeFunction, so that the
    // message's encoding does not log it again.
    void TakeReadLine(const CUDSFunction& message, const DiagNotes::Line& line);

    // ---- Documents of the model ----------------------------------------------------------
    // A new DiagnoseLib document of the whole model, owned by the caller,
    // without what was read of a cut part of a workspace file; lines, when
    // given, gets the line of each such part (CutPartLine).
    std::unique_ptr<NanoXML> CreateDiagnoseLibXml(std::string* lines = nullptr);
    // The documents the single saves write; null for a null or foreign object.
    std::unique_ptr<NanoXML> CreateEcuXml(IECU* ecu);
    std::unique_ptr<NanoXML> CreateFunctionalClassXml(IFunctionalClass* functionalClass);
    std::unique_ptr<NanoXML> CreateServiceXml(IUDSService* service);

    // Moves the children of a "DiagnoseLib" element, first child first, under
    // the source element, as one source (GetSourceOf); its attributes are not
    // taken. takenBytes: what the caller took of the load budget for them,
    // which the library then holds as if it had loaded them. cutWorkspace:
    // for an element of that workspace file whose end tag the load did not
    // read: what it holds is shown, but no save writes it. Always true.
    bool AdoptDiagnoseLibElement(NanoXML* element, uint64_t takenBytes = 0, const std::string& cutWorkspace = {});
    // The workspace file of the cut part the ECU was read from; null for an
    // ECU of anything else.
    const std::string* CutPartOf(const CECU& ecu) const;
    // The line that names a cut part of the workspace file, which no save
    // writes (without line end).
    static std::string CutPartLine(const std::string& workspace);
    // The layout step that ends Build, on its own.
    void RecomputeParamLayouts();
    // The source element; the root object hangs it under its own element.
    NanoXML& GetSourceElement() { return source_; }
    const NanoXML& GetSourceElement() const { return source_; }

    // ---- Build steps -----------------------------------------------------------------------
    // The ODX step (odx/OdxDocumentProcessing.cpp): indexes every parked
    // document, resolves the references of all of them and makes one ECU per
    // variant of each ODX document; true in every case.
    bool ProcessOdxDocuments();
    // The CANdela step (CandelaDocumentReader.cpp): true when a "CANDELA"
    // element is parked; the version text then names the last one's "dtdvers".
    bool ProcessCandelaDocuments();
    // Appends one external document per "EXTDOC" child; null adds nothing.
    void AddCandelaExtDocuments(const NanoXML* element);
    // The bounds of later CANdela steps (tests lower them).
    void SetCandelaLimits(const CandelaReadLimits& limits) { candelaLimits_ = limits; }
    // The bounds of later ODX steps (tests lower them).
    void SetOdxLimits(const OdxReadLimits& limits) { odxLimits_ = limits; }
    // Replaces the ODX or the CANdela step (tests stand in for the readers
    // with it); an empty function restores the step.
    void SetOdxStep(BuildStep step) { odxStep_ = std::move(step); }
    void SetCandelaStep(BuildStep step) { candelaStep_ = std::move(step); }

    // What the steps fill.
    CECU* AppendEcu(std::unique_ptr<CECU> ecu);
    CExtDocument* AppendExtDocument(std::unique_ptr<CExtDocument> document);
    const EcuList& GetEcus() const { return ecus_; }
    const ExtDocumentList& GetExtDocuments() const { return extDocuments_; }
    void SetSourceFormatVersion(std::string text) { sourceFormat_ = std::move(text); }
    void AddTimeOdx(uint32_t milliseconds) { timeOdx_ += milliseconds; }
    void AddTimeCdd(uint32_t milliseconds) { timeCdd_ += milliseconds; }
    uint32_t GetTimeXml() const { return timeXml_; }
    uint32_t GetTimeOdx() const { return timeOdx_; }
    uint32_t GetTimeCdd() const { return timeCdd_; }
    // The load call that parked a document root (one file, all entries of
    // one archive, or the children of one adopted "DiagnoseLib" element share
    // a number); 0 for a root no load call parked.
    uint32_t GetSourceOf(const NanoXML* root) const;
    // Appends lines of a step or of a caller's operation that concerns this
    // library (the workspace load) to the log.
    void AppendLog(std::string_view text) { log_.append(text); }

    // ---- PDX archives and folders (CDiagnoseLibFiles.cpp) ---------------------------------
    // LoadPdxFile on an archive already opened; path names it in the log and
    // in "DiagnoseLibSrc".
    bool LoadPdxArchive(PdxArchive& archive, const std::string& path, bool build, const char* const* skipNames,
                        size_t skipCount);
    // The bounds of later PDX loads (tests lower them); loadBytes becomes the
    // limit of the load budget, shared or not.
    void SetPdxLimits(const PdxLimits& limits);
    // A new load budget of the standard limit, as each library has at first.
    static std::shared_ptr<LoadBudget> NewLoadBudget();
    // The load budget that this library's loads take from; the root object
    // gives all its libraries one. What the library holds moves with it.
    void SetLoadBudget(std::shared_ptr<LoadBudget> budget);
    LoadBudget& GetLoadBudget() const { return *loadBudget_; }
    // Adds the ODX files the pattern finds to list, logging each; true when
    // the pattern found anything. Directory links are not followed.
    bool ScanFolder(const std::string& pattern, StringList& list, bool recursive);
    const StringList& GetScannedFiles() const { return scannedFiles_; }

private:
    // The work of Build, LoadFolder and AddEcu, which run it so that no
    // exception leaves the interface.
    bool BuildModel();
    bool LoadFolderFiles(const char* searchPattern, bool recursive, bool build);
    bool AddNamedEcu(const char* name);
    // Parks the document element of the file at path when it is named kind.
    bool ParkFile(const char* path, const char* kind, bool build);
    // Parks the parsed document element when parse is complete and the
    // element is named kind; otherwise logs why and returns false.
    bool ParkDocument(std::unique_ptr<NanoXML> document, const NanoXmlParseResult& parse, const char* kind,
                      const std::string& path);
    // Parks one ODX entry of an archive (LoadPdxArchive's step for an entry).
    bool ParkPdxEntry(PdxArchive& archive, uint64_t index, const PdxArchive::Entry& entry, const std::string& path);
    // Takes bytes more of XML from the load budget for this library; "" when
    // they fit, else why not ("its N bytes and the M bytes loaded before are
    // more than ..."), nothing taken.
    std::string TakeLoadBytes(uint64_t bytes);
    // Gives back bytes taken for a document that was not parked after all.
    void GiveBackLoadBytes(uint64_t bytes);
    // The bytes one load took: given back when the load ends without its
    // document parked, also by an exception, unless kept.
    struct TakenLoadBytes {
        CDiagnoseLib& library;
        uint64_t bytes;
        void Keep() { bytes = 0; }
        ~TakenLoadBytes() { library.GiveBackLoadBytes(bytes); }
    };
    bool ScanFolderAt(const std::string& pattern, StringList& list, bool recursive, uint32_t depth);
    // Resets the source element to its empty form without emptying the XML log.
    void ResetSourceElement();
    // Writes the document to path; false when it is null or the write fails.
    bool SaveDocument(const char* path, std::unique_ptr<NanoXML> document);
    // The cut part (CutPartOf) of the ECU that holds the object, searched
    // among the ECUs read from cut parts; null when none holds it.
    template <typename Object>
    const std::string* CutPartHolding(const Object* object) const;
    // Saves the document of the object unless a cut part holds it, which
    // refuses the save with its line.
    template <typename Object>
    bool SaveObject(const char* path, const Object* object, std::unique_ptr<NanoXML> document);
    // The lines of the cut parts the library holds, one each.
    std::string CutPartLines() const;
    // A DiagnoseLib root holding element, with its statistics; null for null.
    std::unique_ptr<NanoXML> WrapInDocument(std::unique_ptr<NanoXML> element);

    // Where a message of the model stands: the text that names its service
    // and ECU (" of service \"s\" of ECU \"e\"", with the variant where
    // the ECU names one), and a key that tells it from every other message
    // of the model, also from one of the same names. Empty for a message
    // that no ECU of the model holds.
    struct MessagePlace {
        std::string text;
        std::string key;
    };
    MessagePlace PlaceOf(const CUDSFunction& message);
    // Forgets which ECU holds which service, once services come or go.
    void ForgetServicePlaces()
    {
        servicePlaces_.clear();
        servicePlacesKnown_ = false;
    }

    // Appends a line of EncodeFunction about a message to the log, unless
    // it is there already, or its parameter has kMaxLoggedLinesPerParam
    // lines there for that message. place is worked out only for a line
    // that goes out.
    void LogCutValue(const DiagNotes::Line& line, const CUDSFunction& message, std::optional<MessagePlace>& place);

    // Appends the line that message is not encoded, and why: once until its
    // values change, and for kMaxLoggedLinesPerParam values of it, then one
    // line that further ones are not listed.
    void LogUnencodedMessage(const CUDSFunction& message, DiagNotes::Unencoded why);

    std::string log_;
    // The lines EncodeFunction logged, each with the digest of its value
    // text, so that it logs each once however often a message is encoded:
    // those about no parameter, and those of each parameter of each message
    // (by its path and the message's place), of which it logs
    // kMaxLoggedLinesPerParam, then one line that the parameter's further
    // ones are left out (closed).
    // A parameter of a message is known by the two objects, and each of its
    // lines by a digest of the line and its value text (LineDigest), so
    // that a line already logged is found without building a text.
    static constexpr size_t kMaxLoggedLinesPerParam = 16;
    struct LoggedParam {
        std::unordered_set<uint64_t> lines;
        bool closed = false;
    };
    struct MessageParam {
        const CUDSFunction* message;
        const CParam* param;
        bool operator==(const MessageParam& other) const
        {
            return message == other.message && param == other.param;
        }
    };
    struct MessageParamHash {
        size_t operator()(const MessageParam& key) const
        {
            return std::hash<const void*>()(key.message) * 31 + std::hash<const void*>()(key.param);
        }
    };
    static uint64_t LineDigest(const DiagNotes::Line& line);
    std::unordered_set<std::string> loggedValues_;
    std::unordered_map<std::string, LoggedParam> loggedParams_;
    // For each message (by its place and name) said to be unencoded, the
    // digest of its values then, and how many such lines it had.
    struct UnencodedSaid {
        uint64_t digest = 0;
        size_t lines = 0;
        bool closed = false;
    };
    std::unordered_map<std::string, UnencodedSaid> unencodedSaid_;
    std::unordered_map<MessageParam, LoggedParam, MessageParamHash> loggedMessageParams_;
    // Those of the lines that the read of a document logged.
    std::unordered_map<MessageParam, std::unordered_set<uint64_t>, MessageParamHash> readLines_;
    // Forgets the lines of the messages that no ECU holds as read any more
    // (grouped messages made again); Clear and Build forget them all
    // (ForgetMessageLines), as the messages go.
    void ForgetLinesOfGroupedMessages();
    void ForgetMessageLines()
    {
        loggedMessageParams_.clear();
        readLines_.clear();
    }
    // For each service of the model, the index of its ECU and its place
    // among the ECU's services (those as read, then those grouped); made
    // when a line first needs it after services came or went.
    struct ServicePlace {
        size_t ecu = 0;
        size_t service = 0;
    };
    std::unordered_map<const CUDSService*, ServicePlace> servicePlaces_;
    bool servicePlacesKnown_ = false;
    std::string sourceFormat_;
    StringList scannedFiles_;
    std::string pdxEntryName_;
    // The entries of the archive listed last by GetPdxEntryCount and GetPdxEntryName.
    PdxEntryList pdxEntries_;
    NanoXML source_;
    EcuList ecus_;
    ExtDocumentList extDocuments_;
    uint32_t timeOdx_ = 0;
    uint32_t timeCdd_ = 0;
    uint32_t timeXml_ = 0;
    std::string version_;
    BuildStep odxStep_;
    BuildStep candelaStep_;
    PdxLimits pdxLimits_;
    std::shared_ptr<LoadBudget> loadBudget_; // never null
    // What this library took of the load budget since the last Clear: the
    // XML bytes of the documents it parked.
    uint64_t loadedBytes_ = 0;
    uint32_t loadCalls_ = 0;
    std::unordered_map<const NanoXML*, uint32_t> rootSources_;
    // The sources (GetSourceOf) adopted from a "DiagnoseLib" element of a
    // workspace file that was cut before its end tag, with that file's path.
    std::map<uint32_t, std::string> cutSources_;
    CandelaReadLimits candelaLimits_;
    OdxReadLimits odxLimits_;
};
