/*
 * Collects parsed description documents under one source element and turns all of them together
 * into ECUs and external documents. A file load takes its bytes from the load budget, parses,
 * parks the document and then builds if asked; a build drops the model and makes it anew from
 * everything parked. Saves go the other way, from the model to a new XML document. The load number
 * recorded for a parked root ties model objects to their source, which keeps the parts of a cut
 * workspace file out of saves. Loads, builds, settings and saves run under CallWithoutThrow, so a
 * failure ends as a log line.
 */
#include "diag/CDiagnoseLib.h"

#include "diag/DiagNotes.h"
#include "diag/DiagnoseLibXml.h"
#include "util/BuildInfo.h"
#include "util/Platform.h"
#include "util/CallWithoutThrow.h"
#include "util/LogExcerpt.h"
#include "util/StaticTables.h"
#include "util/TextUtil.h"

#include <algorithm>
#include <string_view>
#include <system_error>
#include <utility>

namespace {

// Building a std::string from a null pointer is undefined, so null becomes the empty text here,
// before a path or name reaches a log line or an ECU.
std::string PathText(const char* path)
{
    return path != nullptr ? std::string(path) : std::string();
}

// The model object behind an interface pointer; null for null and for an
// object this library did not make.
template <typename Model, typename Interface>
Model* ModelOf(Interface* object)
{
    return dynamic_cast<Model*>(object);
}

} // namespace

// The version text and the budget must be set before Clear runs: Clear writes the version into the
// source element and gives bytes back through loadBudget_.
CDiagnoseLib::CDiagnoseLib()
    : version_(DiagnoseLibVersionText()), loadBudget_(NewLoadBudget())
{
    Clear();
}

// The source element is a member, so it must leave its parent before it is destroyed, or the
// parent would keep a child that no longer exists. Clear does this and also returns this library's
// share of a budget that other libraries may go on using.
CDiagnoseLib::~CDiagnoseLib()
{
    Clear();
}

// ---- Clearing ---------------------------------------------------------------------------------

void CDiagnoseLib::ResetSourceElement()
{
    // NanoXML::Clear would also empty the XML layer's log, which holds lines
    // of every other reader of the process.
    source_.DeleteChildren();
    source_.DeleteAttributes();
    source_.text.clear();
    source_.flags = 0;
    source_.link = nullptr;
    source_.name = "DiagnoseLib";
    source_.SetAttribute("Version", version_.c_str());
    source_.SetAttribute("BuildDate", QuarvelBuildDate);
}

void CDiagnoseLib::Clear()
{
    if (NanoXML* parent = source_.GetParent()) {
        parent->RemoveChild(&source_);
    }
    ResetSourceElement();
    log_.clear();
    ForgetLines();
    // The place table is keyed by raw service pointers, so it goes before the ECUs that own those
    // services.
    ForgetServicePlaces();
    scannedFiles_.clear();
    timeOdx_ = 0;
    timeCdd_ = 0;
    timeXml_ = 0;
    ecus_.clear();
    extDocuments_.clear();
    // The keys are addresses of roots just deleted with the source element's children. Left in
    // place, an entry could match a later element allocated at the same address and give it the
    // wrong load number.
    rootSources_.clear();
    cutSources_.clear();
    // Only this library's own share goes back, since other libraries may hold bytes of the same
    // budget. The count is zeroed right after, so a second Clear returns nothing more.
    loadBudget_->GiveBack(loadedBytes_);
    loadedBytes_ = 0;
}

// The bytes are counted in loadedBytes_ only when the budget accepts them, so a refused load
// leaves both sides as they were and Clear later returns no more than was taken.
std::string CDiagnoseLib::TakeLoadBytes(uint64_t bytes)
{
    std::string problem = loadBudget_->Take(bytes);
    if (problem.empty()) {
        loadedBytes_ += bytes;
    }
    return problem;
}

void CDiagnoseLib::GiveBackLoadBytes(uint64_t bytes)
{
    // Both counts are unsigned, so the amount is capped at what the library still holds. With 100
    // bytes held and 150 asked for, 100 go back and the count ends at 0 instead of wrapping round.
    bytes = std::min(bytes, loadedBytes_);
    loadedBytes_ -= bytes;
    loadBudget_->GiveBack(bytes);
}

std::shared_ptr<LoadBudget> CDiagnoseLib::NewLoadBudget()
{
    return std::make_shared<LoadBudget>(diag_limits::MaxLoadXmlBytes, "bytes of XML all loads together may hold");
}

void CDiagnoseLib::SetPdxLimits(const PdxLimits& limits)
{
    pdxLimits_ = limits;
    loadBudget_->SetLimit(limits.loadBytes);
}

void CDiagnoseLib::SetLoadBudget(std::shared_ptr<LoadBudget> budget)
{
    LoadBudget::Move(loadBudget_, std::move(budget), loadedBytes_);
}

uint32_t CDiagnoseLib::GetSourceOf(const NanoXML* root) const
{
    const auto found = rootSources_.find(root);
    return found != rootSources_.end() ? found->second : 0;
}

const char* CDiagnoseLib::GetBuildDate() const
{
    return QuarvelBuildDate;
}

// ---- Parking -------------------------------------------------------------------------------

bool CDiagnoseLib::ParkDocument(std::unique_ptr<NanoXML> document, const NanoXmlParseResult& parse, const char* kind,
                                const std::string& path)
{
    if (!parse.Complete()) {
        // What the parser found and where, when it refused the document.
        const bool tooLarge = parse.status == NanoXmlParseStatus::BudgetExceeded;
        // Two causes share this line: a document over the parser's budget is called refused,
        // anything else malformed. The parser's own message follows only when it refused the
        // document.
        log_ += std::string(tooLarge ? "ERROR: XML refused in file: \"" : "ERROR: malformed XML in file: \"") +
                EscapeControlBytes(path) + "\"" + (parse.Refused() ? ": " + parse.Message() : std::string()) + "\r\n";
        return false;
    }
    if (document->GetName() != kind) {
        log_ += std::string("ERROR: no ") + kind + " element in file: \"" + EscapeControlBytes(path) + "\"\r\n";
        return false;
    }
    // An existing non-empty "DiagnoseLibSrc" stays.
    if (document->GetAttribute("DiagnoseLibSrc").empty()) {
        document->SetAttribute("DiagnoseLibSrc", path.c_str());
    }
    // Texts of another tool's file: every XML reference in them counts.
    document->SetFlagsInTree(NanoXmlFlags::XmlText);
    // The number is recorded while the unique_ptr still owns the document, so an exception from
    // the map frees the document instead of leaking it. The address stays the same after release,
    // so the key remains right for GetSourceOf.
    rootSources_[document.get()] = loadCalls_;
    source_.AddChild(document.release());
    return true;
}

// With build set, the result of a parked document is that of Build, so false does not always mean
// that nothing was parked: after a failed build the document stays and takes part in the next one.
bool CDiagnoseLib::ParkFile(const char* path, const char* kind, bool build)
{
    const char* fileKind = std::string_view(kind) == "CANDELA" ? "CANdela" : kind;
    if (path == nullptr) {
        log_ += CannotReadFileLine(fileKind, "", "empty path", "\r\n");
        return false;
    }
    // The count rises before anything can fail, so failed loads leave gaps. It starts at 1, which
    // keeps 0 free for roots without a load call, and Clear does not reset it, so numbers are not
    // used again after a Clear.
    ++loadCalls_;
    // A file whose size cannot be told is left to the read, which says why.
    const uint64_t bytes = LoadBudget::FileBytes(path);
    // The budget is asked before the file is parsed, so a file that does not fit is turned away
    // without the cost of reading it.
    const std::string problem = TakeLoadBytes(bytes);
    if (!problem.empty()) {
        log_ += CannotReadFileLine(fileKind, path, problem, "\r\n");
        return false;
    }
    // From here on each early return and each exception gives the bytes back through this guard's
    // destructor, until Keep sets its amount to 0.
    TakenLoadBytes taken{*this, bytes};
    const uint32_t start = platform::GetTickCount();
    // The document element becomes this element.
    auto document = std::make_unique<NanoXML>();
    NanoXmlParseResult parse;
    document->LoadFile(path, false, parse);
    // This covers a file that gave the parser nothing to parse; one that was parsed but is
    // incomplete gets its log line from ParkDocument.
    if (!parse.Parsed()) {
        log_ += CannotReadFileLine(fileKind, path, platform::ReadFailureReason(path), "\r\n");
        return false;
    }
    // Time counts for each file that was parsed, also when ParkDocument then rejects it. Unsigned
    // subtraction keeps the difference right if the tick counter wraps during the parse.
    timeXml_ += platform::GetTickCount() - start;
    if (!ParkDocument(std::move(document), parse, kind, path)) {
        return false;
    }
    // Keep comes before Build because the document is parked by now: a failing build must not
    // return bytes that the source element still holds.
    taken.Keep();
    return build ? Build() : true;
}

bool CDiagnoseLib::LoadOdxFile(const char* path, bool build)
{
    NanoXmlLogScope ownLines;
    return CallWithoutThrow(false, [&] { return ParkFile(path, "ODX", build); }, FailureLine(log_, "loading", path));
}

bool CDiagnoseLib::LoadCandelaFile(const char* path, bool build)
{
    NanoXmlLogScope ownLines;
    return CallWithoutThrow(false, [&] { return ParkFile(path, "CANDELA", build); },
                            FailureLine(log_, "loading", path));
}

// ---- Building ----------------------------------------------------------------------------

bool CDiagnoseLib::Build()
{
    // The XML lines of this call (parses, unresolved references) are taken
    // into this library's log; another library building on another thread
    // keeps its own.
    NanoXmlLogScope ownLines;
    // The readers say again what they said of the documents an earlier
    // build read; the line of a build that fails is this call's own, and
    // so are the XML lines of the load that asked for the build.
    buildLines_.Begin(log_.size());
    loadXmlLines_ = NanoXmlLog::Size();
    // A build that fails half way leaves no half model.
    return CallWithoutThrow(
        false,
        [this] {
            const bool built = BuildModel();
            // End closes what Begin opened, here on the normal path and in the handler below after
            // an exception.
            buildLines_.End(log_);
            return built;
        },
        [this](const char* reason) {
            // A throwing step may have appended some ECUs already. They are dropped together with
            // the places that point into them, while the parked documents stay for another
            // attempt.
            ForgetServicePlaces();
            ecus_.clear();
            extDocuments_.clear();
            buildLines_.End(log_);
            FailureLine(log_, "building the diagnostic model", kNoPath)(reason);
        });
}

bool CDiagnoseLib::BuildModel()
{
    ForgetServicePlaces();
    ecus_.clear();
    extDocuments_.clear();
    // All three steps run, in this order.
    bool result = odxStep_ ? odxStep_(*this) : ProcessOdxDocuments();
    // The step stands left of the || so that it runs even when the ODX step returned true; written
    // the other way round, short-circuiting would skip it. The same holds for the DiagnoseLib step
    // below.
    result = (candelaStep_ ? candelaStep_(*this) : ProcessCandelaDocuments()) || result;
    // The DiagnoseLib step completes each message as it reads it, before
    // its lines: the ECUs before it are completed here.
    const size_t readBefore = ecus_.size();
    result = ProcessDiagnoseLibDocuments(*this, &source_) || result;
    // If the first two steps made 3 ECUs and the DiagnoseLib step added 2, readBefore is 3 and
    // this loop visits indexes 0 to 2 only. Proxies are resolved whether or not a step reported
    // anything.
    for (size_t e = 0; e < readBefore; ++e) {
        for (const auto& functionalClass : ecus_[e]->GetClassesAsRead()) {
            for (const auto& service : functionalClass->GetServices()) {
                for (const auto& request : service->GetRequests()) {
                    for (const auto& param : request->GetParams()) {
                        param->ResolveProxy();
                    }
                }
            }
        }
    }
    // Layouts wait until the proxies of all these ECUs are resolved, and are computed only when at
    // least one step returned true.
    if (result) {
        for (size_t e = 0; e < readBefore; ++e) {
            ecus_[e]->ComputeParamLayouts();
        }
    }
    return result;
}

// Unlike the end of BuildModel, this covers the whole list, including ECUs that came from the
// DiagnoseLib step or AddEcu.
void CDiagnoseLib::RecomputeParamLayouts()
{
    for (const auto& ecu : ecus_) {
        ecu->ComputeParamLayouts();
    }
}

// The returned pointer stays valid while the list grows, because the vector moves the owning
// pointers and not the ECUs. It ends with the next Build or Clear. A new ECU makes the known
// service places incomplete, so they are forgotten first.
CECU* CDiagnoseLib::AppendEcu(std::unique_ptr<CECU> ecu)
{
    if (!ecu) {
        return nullptr;
    }
    ForgetServicePlaces();
    ecus_.push_back(std::move(ecu));
    return ecus_.back().get();
}

// Service places concern ECUs only, so they need not be forgotten here.
CExtDocument* CDiagnoseLib::AppendExtDocument(std::unique_ptr<CExtDocument> document)
{
    if (!document) {
        return nullptr;
    }
    extDocuments_.push_back(std::move(document));
    return extDocuments_.back().get();
}

// ---- Settings ----------------------------------------------------------------------------

void CDiagnoseLib::SetByteOrder(uint32_t byteOrder)
{
    // An exception part way is logged but not undone: ECUs earlier in the list keep the new byte
    // order, later ones the old.
    CallWithoutThrow(
        [&] {
            for (const auto& ecu : ecus_) {
                ecu->SetByteOrder(byteOrder);
            }
        },
        FailureLine(log_, "setting the byte order", kNoPath));
}

void CDiagnoseLib::SetGroupingAndByteOrder(bool groupBySid, uint32_t byteOrder)
{
    CallWithoutThrow(
        [&] {
            for (const auto& ecu : ecus_) {
                // The byte order reaches the classes as read before this ECU is grouped. Keep that
                // order when changing this loop.
                for (const auto& functionalClass : ecu->GetClassesAsRead()) {
                    functionalClass->SetByteOrder(byteOrder);
                }
                ecu->groupBySid = groupBySid;
                // With false only the flag changes; grouped classes made by an earlier call are
                // not removed here.
                if (groupBySid) {
                    ForgetServicePlaces();
                    ecu->GroupServicesBySid(this);
                }
            }
        },
        FailureLine(log_, "grouping the services", kNoPath));
}

void CDiagnoseLib::SetGroupBySid(bool groupBySid)
{
    CallWithoutThrow(
        [&] {
            for (const auto& ecu : ecus_) {
                ecu->groupBySid = groupBySid;
                if (groupBySid) {
                    // Grouping makes service objects anew, so places keyed by the old ones must be
                    // gone before it starts, also in case it throws half way.
                    ForgetServicePlaces();
                    ecu->GroupServicesBySid(this);
                }
            }
        },
        FailureLine(log_, "grouping the services", kNoPath));
}

void CDiagnoseLib::SortParams()
{
    CallWithoutThrow(
        [&] {
            // Parameters are reordered in place within each message, reached through the classes
            // as read.
            for (const auto& ecu : ecus_) {
                for (const auto& functionalClass : ecu->GetClassesAsRead()) {
                    for (const auto& service : functionalClass->GetServices()) {
                        service->ForEachFunction([](CUDSFunction& function) { function.SortParamsByPosition(); });
                    }
                }
            }
        },
        FailureLine(log_, "sorting the parameters", kNoPath));
}

// ---- Walking and adding --------------------------------------------------------------------

IECU* CDiagnoseLib::GetEcu(size_t index) const
{
    return index < ecus_.size() ? ecus_[index].get() : nullptr;
}

IExtDocument* CDiagnoseLib::GetExtDocument(size_t index) const
{
    return index < extDocuments_.size() ? extDocuments_[index].get() : nullptr;
}

bool CDiagnoseLib::AddEcu(const char* name)
{
    return CallWithoutThrow(false, [&] { return AddNamedEcu(name); }, FailureLine(log_, "adding an ECU", kNoPath));
}

// The new ECU goes into the model at once and is also parked under the source element, wrapped in
// a "DiagnoseLib" document of its own. No load number is recorded for that document, so
// GetSourceOf gives 0 for it. A null name becomes an empty one.
bool CDiagnoseLib::AddNamedEcu(const char* name)
{
    CECU* ecu = AppendEcu(std::make_unique<CECU>(PathText(name)));
    ecu->madeByAddEcu = true;
    std::unique_ptr<NanoXML> element = ecu->WriteXml();
    if (!element) {
        return false;
    }
    std::unique_ptr<NanoXML> document = CreateDiagnoseLibElement();
    document->AddChild(element.release());
    source_.AddChild(document.release());
    return true;
}

const char* CDiagnoseLib::GetServiceName(uint8_t serviceId) const
{
    std::string_view name;
    // The table's texts are literals, so their data ends with a zero.
    return FindUdsServiceName(serviceId, name) ? name.data() : nullptr;
}

bool CDiagnoseLib::AdoptDiagnoseLibElement(NanoXML* element, uint64_t takenBytes, const std::string& cutWorkspace)
{
    // The caller has already charged these bytes to the budget, so they are only added to this
    // library's share. That happens before the element is checked, so they go back at the next
    // Clear even when there is nothing to adopt.
    loadedBytes_ += takenBytes;
    if (element == nullptr || element->GetName() != "DiagnoseLib") {
        return true;
    }
    // One number serves all children of the element, so a single entry in cutSources_ marks
    // everything that came from it.
    ++loadCalls_;
    if (!cutWorkspace.empty()) {
        cutSources_[loadCalls_] = cutWorkspace;
    }
    // Removing a child moves the next one to index 0, so asking for the first child until none is
    // left takes them all in their order.
    while (NanoXML* child = element->GetChild(0, false)) {
        element->RemoveChild(child);
        rootSources_[child] = loadCalls_;
        source_.AddChild(child);
    }
    return true;
}

// ---- Saving -------------------------------------------------------------------------------

std::unique_ptr<NanoXML> CDiagnoseLib::WrapInDocument(std::unique_ptr<NanoXML> element)
{
    if (!element) {
        return nullptr;
    }
    std::unique_ptr<NanoXML> document = CreateDiagnoseLibElement();
    document->AddChild(element.release());
    AddDiagnoseLibStatistics(*this, document.get());
    return document;
}

const std::string* CDiagnoseLib::CutPartOf(const CECU& ecu) const
{
    // Source 0 belongs to no load call and so cannot be a cut part. The empty check spares the
    // lookup in the usual case.
    if (cutSources_.empty() || ecu.source == 0) {
        return nullptr;
    }
    const auto cut = cutSources_.find(ecu.source);
    return cut != cutSources_.end() ? &cut->second : nullptr;
}

std::string CDiagnoseLib::CutPartLine(const std::string& workspace)
{
    return "Warning: The \"DiagnoseLib\" element of workspace file \"" + LogShownBytes(workspace) +
           "\" was not saved: its load failed, and only what stood before the cut was read.";
}

std::string CDiagnoseLib::CutPartLines() const
{
    std::string lines;
    for (const auto& [source, workspace] : cutSources_) {
        lines += CutPartLine(workspace) + "\n";
    }
    return lines;
}

std::unique_ptr<NanoXML> CDiagnoseLib::CreateDiagnoseLibXml(std::string* lines)
{
    std::unique_ptr<NanoXML> document = CreateDiagnoseLibElement();
    for (const auto& ecu : ecus_) {
        // ECUs and external documents are filtered by the same load numbers, so a cut part is left
        // out as a whole while everything from other sources is written.
        if (CutPartOf(*ecu) == nullptr) {
            document->AddChild(ecu->WriteXml().release());
        }
    }
    for (const auto& extDocument : extDocuments_) {
        if (cutSources_.count(extDocument->source) == 0) {
            document->AddChild(extDocument->WriteXml().release());
        }
    }
    AddDiagnoseLibStatistics(*this, document.get());
    // Each cut source gets its line here, even one from which no ECU or external document was
    // made.
    if (lines != nullptr) {
        *lines += CutPartLines();
    }
    return document;
}

namespace {

// The Holds overloads compare addresses, not names, so two objects with equal content are kept
// apart. CutPartHolding picks the overload by the type of the object being saved.
bool Holds(const CECU& ecu, const CECU* object)
{
    return &ecu == object;
}

bool Holds(const CECU& ecu, const CFunctionalClass* object)
{
    // A caller may hold a class from either list, as read or grouped by service, so both are
    // searched.
    for (const auto* classes : {&ecu.GetClassesAsRead(), &ecu.GetGroupedClasses()}) {
        for (const auto& functionalClass : *classes) {
            if (functionalClass.get() == object) {
                return true;
            }
        }
    }
    return false;
}

bool Holds(const CECU& ecu, const CUDSService* object)
{
    // As for classes, a service may have been reached through either list. Leaving out the grouped
    // one would let a service of a cut part be saved through its grouped object.
    for (const auto* classes : {&ecu.GetClassesAsRead(), &ecu.GetGroupedClasses()}) {
        for (const auto& functionalClass : *classes) {
            for (const auto& service : functionalClass->GetServices()) {
                if (service.get() == object) {
                    return true;
                }
            }
        }
    }
    return false;
}

} // namespace

template <typename Object>
const std::string* CDiagnoseLib::CutPartHolding(const Object* object) const
{
    if (object == nullptr || cutSources_.empty()) {
        return nullptr;
    }
    for (const auto& ecu : ecus_) {
        // The ECU's source is tested first, so the costly search through classes and services runs
        // only for ECUs of cut parts.
        if (const std::string* cut = CutPartOf(*ecu); cut != nullptr && Holds(*ecu, object)) {
            return cut;
        }
    }
    return nullptr;
}

// The document arrives ready made, but a cut part discards it before the path is touched. A null
// object passes the check and ends in SaveDocument, which logs that there is nothing to write.
template <typename Object>
bool CDiagnoseLib::SaveObject(const char* path, const Object* object, std::unique_ptr<NanoXML> document)
{
    // What was read of a cut part is only a part: written, it would stand
    // for the whole.
    if (const std::string* cut = CutPartHolding(object)) {
        log_ += CutPartLine(*cut) + "\n";
        return false;
    }
    return SaveDocument(path, std::move(document));
}

std::unique_ptr<NanoXML> CDiagnoseLib::CreateEcuXml(IECU* ecu)
{
    CECU* model = ModelOf<CECU>(ecu);
    return model != nullptr ? WrapInDocument(model->WriteXml()) : nullptr;
}

std::unique_ptr<NanoXML> CDiagnoseLib::CreateFunctionalClassXml(IFunctionalClass* functionalClass)
{
    CFunctionalClass* model = ModelOf<CFunctionalClass>(functionalClass);
    return model != nullptr ? WrapInDocument(model->WriteXml()) : nullptr;
}

std::unique_ptr<NanoXML> CDiagnoseLib::CreateServiceXml(IUDSService* service)
{
    CUDSService* model = ModelOf<CUDSService>(service);
    return model != nullptr ? WrapInDocument(model->WriteXml()) : nullptr;
}

// Checks run from the cheapest to the write itself, and the first that fails decides the log line.
// A null path, for example, gives: ERROR: DiagnoseLib file "" could not be written: empty path.
bool CDiagnoseLib::SaveDocument(const char* path, std::unique_ptr<NanoXML> document)
{
    std::string reason;
    if (document == nullptr) {
        reason = "there is no object to write";
    } else if (path == nullptr || *path == '\0') {
        reason = "empty path";
    } else if (const std::string refusal = WriteRefusal(path); !refusal.empty()) {
        // The refusal is a complete message of its own, so it is logged as it stands, without the
        // general error line below.
        log_ += refusal + "\n";
        return false;
    } else if (document->SaveFile(path, nullptr, &reason)) {
        return true;
    }
    log_ += "ERROR: DiagnoseLib file \"" + PathText(path) + "\" could not be written: " + reason + ".\r\n";
    return false;
}

// The interface pointer is converted twice, once for the cut check and once for the document; a
// foreign object gives null both times and the save fails with a log line.
bool CDiagnoseLib::SaveService(const char* path, IUDSService* service)
{
    return CallWithoutThrow(
        false,
        [&] { return SaveObject(path, ModelOf<CUDSService>(service), CreateServiceXml(service)); },
        FailureLine(log_, "saving", path));
}

bool CDiagnoseLib::SaveFunctionalClass(const char* path, IFunctionalClass* functionalClass)
{
    return CallWithoutThrow(
        false,
        [&] {
            return SaveObject(path, ModelOf<CFunctionalClass>(functionalClass),
                              CreateFunctionalClassXml(functionalClass));
        },
        FailureLine(log_, "saving", path));
}

bool CDiagnoseLib::SaveEcu(const char* path, IECU* ecu)
{
    return CallWithoutThrow(false, [&] { return SaveObject(path, ModelOf<CECU>(ecu), CreateEcuXml(ecu)); },
                            FailureLine(log_, "saving", path));
}

bool CDiagnoseLib::SaveAll(const char* path)
{
    return CallWithoutThrow(
        false,
        [&] {
            std::string leftOut;
            std::unique_ptr<NanoXML> document = CreateDiagnoseLibXml(&leftOut);
            // With nothing but cut parts, a written document would hold none
            // of what was loaded.
            if (!leftOut.empty() && document->GetChildCount() == 0) {
                log_ += leftOut;
                return false;
            }
            // A failed write returns before the lines about left-out parts are logged, so those
            // lines appear only beside a file that was really written. Without cut parts an empty
            // model is written too.
            if (!SaveDocument(path, std::move(document))) {
                return false;
            }
            log_ += leftOut;
            return true;
        },
        FailureLine(log_, "saving", path));
}

bool CDiagnoseLib::IsAddedEcu(IECU* ecu) const
{
    const CECU* model = ModelOf<CECU>(ecu);
    // The flag alone is not enough: an ECU added to another library carries it too, so the object
    // must also be in this library's list.
    return model != nullptr && model->madeByAddEcu &&
           std::any_of(ecus_.begin(), ecus_.end(), [model](const auto& own) { return own.get() == model; });
}
