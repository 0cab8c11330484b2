// The diagnostic library object. A load parks the "ODX" or "CANDELA" element
// of a description file under the object's own source element "DiagnoseLib";
// Build turns everything parked into the diagnostic model (ECUs and external
// documents), which the save operations write as DiagnoseLib XML.
#pragma once

#include "diag/CECU.h"
#include "diag/CExtDocument.h"
#include "diag/CandelaReadContext.h"
#include "diag/DiagBuildLines.h"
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
    // Of the lines the steps say, each text only as often as past the most
    // an earlier Build since Clear said it (the lines about values sent
    // other than set keep their own rule).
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
    // with the variant where the ECU names one, and the service's place
    // (" (2 of 3)", counted from 0 in ordinal) where count services of the
    // ECU's list share its name.
    static std::string PlaceText(const CUDSService& service, const CECU& ecu, uint32_t ordinal = 0,
                                 uint32_t count = 1);

    // ---- Lines of values sent other than set (CDiagnoseLibLines.cpp) ----------------------
    // Where a message stands in the model, as far as it tells the message
    // from others: its ECU, of the document it was built from (CECU::source)
    // and its place among the ECUs of the same names built from that
    // document before it, its service and its place among the services of
    // that name before it in the ECU's list (as read, or grouped). ecu and
    // service are null where the model holds none.
    struct MessageWhere {
        const CECU* ecu = nullptr;
        uint32_t ecuOrdinal = 0;
        const CUDSService* service = nullptr;
        uint32_t serviceOrdinal = 0;
        uint32_t serviceCount = 1; // the services of its name in the list; not part of the digest
    };
    // A digest of what tells the message from every other of the model: the
    // document, names and places of where, the message's kind and place
    // among the messages of that kind, and its name. The same for the
    // message of a model built again or grouped again, also where the
    // documents of other loads build ECUs of the same names before its own.
    static uint64_t MessageId(const MessageWhere& where, const CUDSFunction& message);
    // The place among the ECUs of its document and names that an ECU read
    // now takes.
    uint32_t NextEcuOrdinal(const CECU& ecu) const;
    // Whether the line of the parameter of the message (by MessageId), by
    // its digest, was said, or the parameter's lines are closed.
    bool WasSaid(uint64_t messageId, const CParam& param, uint64_t digest) const;
    // The record of which lines were said, as the notes of a pass over one
    // message (an encoding, or the read of a document) ask it: the
    // message's digest is worked out (workOutId) when first asked.
    template <typename WorkOutId>
    class SaidLines final : public DiagNotes::Record {
    public:
        SaidLines(const CDiagnoseLib& library, WorkOutId workOutId)
            : library_(library), workOutId_(std::move(workOutId))
        {
        }
        bool Said(const CParam& param, uint64_t digest) override
        {
            return library_.WasSaid(MessageIdOfPass(), param, digest);
        }
        uint64_t MessageIdOfPass()
        {
            if (!known_) {
                id_ = workOutId_();
                known_ = true;
            }
            return id_;
        }

    private:
        const CDiagnoseLib& library_;
        WorkOutId workOutId_;
        uint64_t id_ = 0;
        bool known_ = false;
    };
    // Says the lines the read of a document gathered about a message, as
    // EncodeFunction says those of an encoding; place names the message's
    // service and ECU.
    void SayReadLines(uint64_t messageId, const CUDSFunction& message, const std::string& place,
                      const DiagNotes& notes);
    // Says, once for the load call that parked them, that the read of its
    // documents left the values of further messages to their encoding.
    void SayReadLinesLeftOut(uint32_t source);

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

    // Where a message of the model stands (MessageWhere), found through the
    // services of the model.
    MessageWhere WhereOf(const CUDSFunction& message);
    // The text that names the service and ECU of a message of the model
    // (" of service \"s\" of ECU \"e\"", with the variant where the ECU
    // names one); empty for a message that no ECU of the model holds.
    std::string PlaceTextOf(const CUDSFunction& message);
    // Forgets which ECU holds which service, once services come or go.
    void ForgetServicePlaces()
    {
        servicePlaces_.clear();
        ecuOrdinals_.clear();
        servicePlacesKnown_ = false;
    }
    void FindServicePlaces();

    // Says the lines a pass over the message gathered (read: the read of a
    // document), each once, at most kMaxLinesPerParam for a parameter of
    // the message, and the message's closing line where the notes were
    // full; place names the message's service and ECU (worked out, for an
    // encoding, only when a line goes out).
    void SayLines(uint64_t messageId, const CUDSFunction& message, const std::string* place, const DiagNotes& notes,
                  bool read);
    // Appends the line that message is not encoded, and why: once until its
    // values change, and for kMaxLinesPerParam values of it, then one
    // line that further ones are not listed.
    void LogUnencodedMessage(const CUDSFunction& message, const DiagNotes& notes);

    std::string log_;
    // One record of the lines said about values sent other than set, for
    // the library's life until Clear: the read of documents, every Build,
    // every grouping and every encoding share it, so that no line is said
    // twice. Messages and parameters are known by what tells them apart
    // (MessageId, CParam::PathDigest), not by the objects, which each Build
    // and grouping makes anew.
    static constexpr size_t kMaxLinesPerParam = 16;
    // Of a parameter of a message: the digests of its lines said; closed
    // once kMaxLinesPerParam were and the line that further ones are not
    // listed went out.
    struct ParamLines {
        std::unordered_set<uint64_t> said;
        bool closed = false;
    };
    // Of a message: closed once its closing line went out (more values than
    // a pass lists); nothing more about its values is said while it holds
    // the values it held then (values, once an encoding knew them). And the
    // lines that it is not encoded: the digest of its values at the last,
    // how many, and closed once further ones are not listed.
    struct MessageLines {
        bool closed = false;
        bool valuesKnown = false;
        uint64_t values = 0;
        uint64_t unencodedValues = 0;
        size_t unencodedLines = 0;
        bool unencodedClosed = false;
    };
    std::unordered_map<uint64_t, MessageLines> messageLines_;
    // By the message's digest mixed with the parameter's path digest.
    std::unordered_map<uint64_t, ParamLines> paramLines_;
    // The read's lines that leave further messages' values to their
    // encoding, by the load call.
    std::unordered_set<uint32_t> leftOutSaid_;
    // The lines of the readers that each Build says again of the documents
    // an earlier Build read, said once; forgotten with the record above.
    DiagBuildLines buildLines_;
    // The bytes of XML lines the open build found waiting: those of the
    // load that asked for it, which the ODX step takes first.
    size_t loadXmlLines_ = 0;
    void ForgetLines()
    {
        messageLines_.clear();
        paramLines_.clear();
        leftOutSaid_.clear();
        buildLines_.Forget();
    }
    // For each service of the model, the index of its ECU, its place among
    // the services of its name before it in the ECU's list (as read, or
    // grouped) and how many that list holds; and of each ECU its place
    // among the ECUs of its document and names before it. Made when a line
    // first needs them after services came or went.
    struct ServicePlace {
        size_t ecu = 0;
        uint32_t ordinal = 0;
        uint32_t count = 1;
    };
    std::unordered_map<const CUDSService*, ServicePlace> servicePlaces_;
    std::vector<uint32_t> ecuOrdinals_;
    bool servicePlacesKnown_ = false;
    uint64_t servicePlacesNames_ = 0; // CUDSService::NameChanges() when they were found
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
