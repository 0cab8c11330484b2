// The DiagnoseLib XML writers and readers of the diagnostic model, each
// writer beside the reader of the same element.
#include "diag/DiagnoseLibXml.h"

#include "diag/CDTC.h"
#include "diag/CDTCStatusFlag.h"
#include "diag/CDiagnoseLib.h"
#include "diag/CECU.h"
#include "diag/CExtDocument.h"
#include "diag/CFunctionalClass.h"
#include "diag/CParam.h"
#include "diag/CUDSFunction.h"
#include "diag/CUDSService.h"
#include "diag/CVTabValue.h"
#include "diag/DiagLimits.h"
#include "diag/DiagNotes.h"
#include "quarvel/DiagTypes.h"
#include "util/NumberParsing.h"
#include "util/TextUtil.h"
#include "xml/NanoXML.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

using namespace diaglibxml;

namespace {

std::unique_ptr<NanoXML> NewElement(const char* name)
{
    // The element stays in a unique_ptr until a caller hands it to a parent with release(), so a
    // throw on the way does not leak it.
    auto element = std::make_unique<NanoXML>();
    element->name = name;
    return element;
}

bool IsNamed(const NanoXML* element, std::string_view name)
{
    // The null test lets the ReadXml methods use this as their one guard on the element they are
    // given.
    return element != nullptr && element->GetName() == name;
}

} // namespace

// ---- Value forms ------------------------------------------------------------------------

namespace diaglibxml {

// An empty value writes no attribute at all. ReadText gives an empty text for an absent attribute,
// so the value comes back the same and the document stays short.
void AddText(NanoXML& element, const char* name, std::string_view value)
{
    if (!value.empty()) {
        element.AddAttribute(name, EncodeXmlText(value).c_str(), 0);
    }
}

// Unlike an empty text, a false flag is written out, as "0".
void AddFlag(NanoXML& element, const char* name, bool value)
{
    element.AddAttribute(name, value ? "1" : "0", 0);
}

void AddNumber(NanoXML& element, const char* name, int64_t value)
{
    element.AddAttribute(name, std::to_string(value).c_str(), 0);
}

void AddUnsigned(NanoXML& element, const char* name, uint64_t value)
{
    element.AddAttribute(name, std::to_string(value).c_str(), 0);
}

void AddReal(NanoXML& element, const char* name, double value)
{
    char text[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // whatever the locale; that takes at most 24 characters, so 32 are enough. It sets no closing
    // zero, which is why the string is built up to written.ptr.
    const auto written = std::to_chars(text, text + sizeof text, value);
    element.AddAttribute(name, std::string(text, written.ptr).c_str(), 0);
}

// An absent attribute and an empty one give the same result, so a reader cannot tell them apart.
std::string ReadText(const NanoXML& element, const char* name)
{
    const NanoXmlString* value = element.FindAttribute(name);
    return value != nullptr ? DecodeXmlText(*value) : std::string();
}

bool ReadFlag(const NanoXML& element, const char* name)
{
    const NanoXmlString* value = element.FindAttribute(name);
    // Exactly "1" is true. Any other text, such as "true" or " 1", reads as false, and so does an
    // absent attribute.
    return value != nullptr && *value == "1";
}

int32_t ParseSigned32(std::string_view text)
{
    return ParseCSigned32(text);
}

uint32_t ParseUnsigned32(std::string_view text)
{
    return ParseCUnsigned32InBase(text, 10);
}

int32_t ReadSigned32(const NanoXML& element, const char* name)
{
    const NanoXmlString* value = element.FindAttribute(name);
    // An absent attribute gives 0. Where 0 has to differ from absent, ReadUnsigned32Or takes a
    // fallback instead.
    return value != nullptr ? ParseSigned32(*value) : 0;
}

uint32_t ReadUnsigned32(const NanoXML& element, const char* name)
{
    const NanoXmlString* value = element.FindAttribute(name);
    return value != nullptr ? ParseUnsigned32(*value) : 0;
}

// In contrast to ReadUnsigned32, a text that is not a decimal number gives the fallback too, not
// just an absent attribute.
uint32_t ReadUnsigned32Or(const NanoXML& element, const char* name, uint32_t fallback)
{
    const NanoXmlString* value = element.FindAttribute(name);
    uint64_t number = 0;
    // The 64-bit parse only decides whether the text is a number, and its result is dropped. The
    // value comes from ParseUnsigned32, so a number too large for 32 bits is converted just as
    // ReadUnsigned32 converts it.
    if (value == nullptr || !ParseDecimalUnsigned64(*value, &number)) {
        return fallback;
    }
    return ParseUnsigned32(*value);
}

double ReadRealOr(const NanoXML& element, const char* name, double fallback)
{
    const NanoXmlString* value = element.FindAttribute(name);
    double number = fallback;
    // The parse has to succeed as a whole for its number to count; otherwise the fallback is
    // returned, whatever the parse left in number.
    return value != nullptr && ParseFloating(*value, &number) ? number : fallback;
}

} // namespace diaglibxml

// ---- The document ----------------------------------------------------------------------

std::string DiagnoseLibVersionText()
{
    char text[16];
    // Two digits on each side of the point give "03.10", five characters and the closing zero.
    std::snprintf(text, sizeof text, "%02d.%02d", 3, 10);
    return text;
}

// Makes the bare root with its version and creation time. The totals are left to
// AddDiagnoseLibStatistics, which can count only what has been added by then.
std::unique_ptr<NanoXML> CreateDiagnoseLibElement()
{
    std::unique_ptr<NanoXML> root = NewElement("DiagnoseLib");
    root->SetAttribute("version", DiagnoseLibVersionText().c_str());
    root->SetAttribute("dateCreated", GetTimeText().c_str());
    return root;
}

// Call this once the root has all its children: the totals are counted at the time of the call and
// are not updated afterwards. Calling it with a null root does nothing and returns false.
bool AddDiagnoseLibStatistics(const CDiagnoseLib& library, NanoXML* root)
{
    if (root == nullptr) {
        return false;
    }
    // The root itself is not counted. With two children that have 5 and 7 descendants, the total
    // is 2 + 5 + 7 = 14.
    uint64_t elements = root->GetChildCount();
    for (const NanoXML* child : root->GetChildren()) {
        elements += child->CountDescendants();
    }
    AddUnsigned(*root, "totalSubCount", elements);
    // Taken after totalSubCount was added, so that attribute is in the count, while
    // totalParamsCount and the three times below are not. Moving these lines changes the number
    // written: a root with version and dateCreated adds 3 of its own here.
    uint64_t attributes = root->GetAttributeCount();
    for (const NanoXML* child : root->GetChildren()) {
        attributes += child->CountAttributesRecursive();
    }
    AddUnsigned(*root, "totalParamsCount", attributes);
    AddUnsigned(*root, "timeXml", library.GetTimeXml());
    AddUnsigned(*root, "timeCdd", library.GetTimeCdd());
    AddUnsigned(*root, "timeOdx", library.GetTimeOdx());
    return true;
}

namespace {

// Adds to notes the line of each value among params, their children and
// cases, that goes out other than as set, as the encoder words it. A
// document written by hand or by a program may hold a value its field
// cannot hold, which the readers of other formats refuse.
void CollectCutValues(const CParam::ParamList& params, uint32_t depth, DiagNotes& notes)
{
    // The same bound as in CParam::ReadXmlAt, which makes parameters at depths 0 to
    // MaxParamNesting - 1, so the walk reaches all that a read can have made.
    if (depth >= diag_limits::MaxParamNesting) {
        return;
    }
    for (const auto& param : params) {
        // Tested before each parameter, so once notes is full the outer levels of the recursion
        // stop at their next parameter as well.
        if (!notes.TakesMore()) {
            return;
        }
        // Most of the work is put off: the digest is made only for a value that has a line, and
        // the full text only when notes wants that line.
        if (!param->ValueNote(false).empty()) {
            const uint64_t digest = param->NoteDigest();
            if (notes.Wants(*param, digest)) {
                notes.Add(param->ValueNote(), digest, *param);
            }
        }
        // A parameter's own line comes before those of its children, and theirs before those of
        // its cases.
        CollectCutValues(param->GetChildren(), depth + 1, notes);
        CollectCutValues(param->GetCases(), depth + 1, notes);
    }
}

// Whether a value among params, their children and cases goes out other
// than as set.
bool HoldsCutValue(const CParam::ParamList& params, uint32_t depth)
{
    if (depth >= diag_limits::MaxParamNesting) {
        return false;
    }
    // Ends at the first value found and words no line, so it can answer for a message whose lines
    // are no longer gathered.
    return std::any_of(params.begin(), params.end(), [depth](const auto& param) {
        return !param->ValueNote(false).empty() || HoldsCutValue(param->GetChildren(), depth + 1) ||
               HoldsCutValue(param->GetCases(), depth + 1);
    });
}

// The lines of one load call's documents so far, of one read of them: the
// messages read while fewer than DiagNotes::kMaxLines lines (said before or
// not) were gathered say theirs, each as its encoding would; then one line
// says that further messages say theirs when they are encoded. So every
// read of the same documents says the same lines, which the library's
// record says once.
struct LoadLines {
    // The source that the two fields below belong to; ProcessDiagnoseLibDocuments starts a new
    // LoadLines when it changes.
    uint32_t source = 0;
    // Summed over the messages of all ECUs read in a row from this source, and compared with the
    // limit before a message's values are looked at, not after each line.
    size_t taken = 0;
    // Once set, later messages of the load are still completed but no longer searched for lines.
    bool leftOut = false;
};

// The place of service among the services of its name before it in the
// ECU's classes as read, and how many services of its name they hold.
std::pair<uint32_t, uint32_t> ServiceOrdinalAndCount(const CECU& ecu, const CUDSService& service)
{
    uint32_t ordinal = 0;
    uint32_t count = 0;
    for (const auto& functionalClass : ecu.GetClassesAsRead()) {
        for (const auto& other : functionalClass->GetServices()) {
            // The ordinal is taken before the service itself is counted. For services named A, B,
            // A the second A gets ordinal 1 and count 2, and B gets 0 and 1. The loop runs to the
            // end because the count covers the later ones too.
            if (other.get() == &service) {
                ordinal = count;
            }
            count += other->name == service.name ? 1 : 0;
        }
    }
    return {ordinal, count};
}

// Each field of items and its count come to hold one number, with a line
// for each change (a document written before they were one value may hold
// two); then each message is completed as Build completes those of the
// other readers (proxies resolved, parameters laid out), and the lines of
// its values that go out other than as set follow. Judged before that, a
// value would be judged on another form than an encoding judges (a part
// cut inside a parameter's attributes lacks the type code the completion
// gives it), and the encoding would say its line again.
void ReadEcuLines(CDiagnoseLib& library, CECU& ecu, LoadLines& load)
{
    // Where the messages stand is worked out only for those that have lines.
    CDiagnoseLib::MessageWhere where;
    where.ecu = &ecu;
    // This flag and where live outside the loops, so the ECU is placed at most once and a service
    // once for all its messages in a row.
    bool ecuPlaced = false;
    for (const auto& functionalClass : ecu.GetClassesAsRead()) {
        for (const auto& service : functionalClass->GetServices()) {
            size_t functionIndex = 0;
            service->ForEachFunction([&](CUDSFunction& function) {
                // Counts on ForEachFunction visiting the requests first. With one request and two
                // responses, index 0 is a request and 1 and 2 are not. The index is raised for
                // each function, also for those that return early below.
                const bool request = functionIndex++ < service->GetRequests().size();
                // Called only when an id is really wanted, as counting the services of a name
                // walks the whole ECU.
                const auto messageId = [&]() {
                    // ProcessDiagnoseLibDocuments appends the ECU after this pass, so at this
                    // point its place in the library is still the next free one.
                    if (!ecuPlaced) {
                        where.ecuOrdinal = library.NextEcuOrdinal(ecu);
                        ecuPlaced = true;
                    }
                    if (where.service != service.get()) {
                        where.service = service.get();
                        std::tie(where.serviceOrdinal, where.serviceCount) = ServiceOrdinalAndCount(ecu, *service);
                    }
                    return CDiagnoseLib::MessageId(where, function);
                };
                CDiagnoseLib::SaidLines said(library, messageId);
                DiagNotes notes;
                // notes gets the address of said, so said has to be declared first in order to be
                // destroyed last.
                notes.SetRecord(&said);
                // The counts are brought into agreement before the layout is computed, so the
                // layout works with the numbers that stay. Changes found here already count as
                // lines of this message.
                CParam::AgreeItemCounts(function.GetParams(), notes);
                // Only requests have their proxies resolved, and this comes before ComputeLayout
                // so that the layout is made from the resolved parameters.
                if (request) {
                    for (const auto& param : function.GetParams()) {
                        param->ResolveProxy();
                    }
                }
                function.ComputeLayout();
                // Just the gathering of lines ends here. Item counts, proxies and layout have been
                // dealt with above for this message as for those before the limit, so the model
                // does not depend on how many lines were said.
                if (load.leftOut) {
                    return;
                }
                // The message that reaches the limit has still said its lines, because the sum is
                // tested before a message and raised after it. From then on, the first message
                // that would have a line causes the one closing line; messages without any pass
                // silently.
                if (load.taken >= DiagNotes::kMaxLines) {
                    if (notes.Taken() > 0 || HoldsCutValue(function.GetParams(), 0)) {
                        library.SayReadLinesLeftOut(load.source);
                        load.leftOut = true;
                    }
                    return;
                }
                CollectCutValues(function.GetParams(), 0, notes);
                // Adds what notes took, not the number of lines it holds, so lines that were said
                // before count as well and a repeated read stops at the same message.
                load.taken += notes.Taken();
                // A notes that takes no more is passed on even when it holds no line.
                if (!notes.Lines().empty() || !notes.TakesMore()) {
                    // Working out the message's id places its service.
                    const uint64_t id = said.MessageIdOfPass();
                    // The id is worked out in a statement of its own because the order in which
                    // arguments are evaluated is not fixed: inside this call, PlaceText could
                    // receive the ordinal and count before they were set.
                    library.SayReadLines(
                        id, function, CDiagnoseLib::PlaceText(*service, ecu, where.serviceOrdinal, where.serviceCount),
                        notes);
                }
            });
        }
    }
}

} // namespace

// Reads the ECUs and external documents below a DiagnoseLib element into the library. The result
// is true when at least one ECU was read; external documents are appended but do not make it true.
// Children with other names are passed over.
bool ProcessDiagnoseLibDocuments(CDiagnoseLib& library, NanoXML* element)
{
    if (!IsNamed(element, "DiagnoseLib") || element->GetChildCount() == 0) {
        return false;
    }
    bool read = false;
    // The values of each load's elements are named for that load, also
    // where an earlier load's held the same.
    LoadLines load;
    for (const NanoXML* child : element->GetChildren()) {
        if (child->GetName() == "ECU") {
            // For ECUs with the sources 1, 1 and 2, the second goes on with the line count of the
            // first and the third starts again from 0.
            if (library.GetSourceOf(child) != load.source) {
                load = LoadLines();
                load.source = library.GetSourceOf(child);
            }
            auto ecu = std::make_unique<CECU>(ReadText(*child, "shortName"));
            ecu->source = library.GetSourceOf(child);
            if (ecu->ReadXml(child)) {
                // Done while this function still owns the ECU, since the move in the next
                // statement leaves ecu null. The library thus receives messages that are already
                // completed.
                ReadEcuLines(library, *ecu, load);
                library.AppendEcu(std::move(ecu));
                read = true;
            }
        } else if (child->GetName() == "ExtDocument") {
            auto document = std::make_unique<CExtDocument>();
            document->source = library.GetSourceOf(child);
            // A document that is refused is dropped, and the loop goes on with the next child.
            if (document->ReadXml(child)) {
                library.AppendExtDocument(std::move(document));
            }
        }
    }
    return read;
}

// ---- ECU ------------------------------------------------------------------------------------

std::unique_ptr<NanoXML> CECU::WriteXml()
{
    std::unique_ptr<NanoXML> element = NewElement("ECU");
    AddText(*element, "shortName", shortName);
    AddText(*element, "longName", longName);
    AddText(*element, "variantName", variantName);
    // The flag is stored under the attribute name isJobFile, and ReadXml reads it back from there.
    // The external document below uses the same attribute name for a different field.
    AddFlag(*element, "isJobFile", isBaseVariant);
    AddText(*element, "qual", qualifier);
    // The classes are written from the list as read, not from the grouped one, so the order of the
    // document is kept.
    for (const auto& functionalClass : classesAsRead_) {
        element->AddChild(functionalClass->WriteXml().release());
    }
    for (const auto& dtc : dtcs_) {
        element->AddChild(dtc->WriteXml().release());
    }
    return element;
}

bool CECU::ReadXml(const NanoXML* element)
{
    // The element's name is not tested here, unlike in the other readers;
    // ProcessDiagnoseLibDocuments has checked it before the call.
    if (element == nullptr) {
        return false;
    }
    shortName = ReadText(*element, "shortName");
    longName = ReadText(*element, "longName");
    variantName = ReadText(*element, "variantName");
    qualifier = ReadText(*element, "qual");
    isBaseVariant = ReadFlag(*element, "isJobFile");
    xmlLocation = ReadText(*element, "xmlLocation");
    // All three lists are emptied, so that reading into an ECU already in use replaces its content
    // instead of adding to it.
    classesAsRead_.clear();
    groupedClasses_.clear();
    dtcs_.clear();
    for (const NanoXML* child : element->GetChildren()) {
        if (child->GetName() == "FunctionalClass") {
            auto functionalClass = std::make_unique<CFunctionalClass>(ReadText(*child, "name"));
            // A class that does not read is left out without failing the ECU, and the same holds
            // for a trouble code below.
            if (functionalClass->ReadXml(child)) {
                classesAsRead_.push_back(std::move(functionalClass));
            }
        } else if (child->GetName() == "DTC") {
            auto dtc = std::make_unique<CDTC>();
            if (dtc->ReadXml(child)) {
                dtcs_.push_back(std::move(dtc));
            }
        }
    }
    return true;
}

// ---- Functional class ----------------------------------------------------------------------

std::unique_ptr<NanoXML> CFunctionalClass::WriteXml()
{
    std::unique_ptr<NanoXML> element = NewElement("FunctionalClass");
    AddText(*element, "name", name);
    AddText(*element, "desc", description);
    AddText(*element, "odxId", odxId);
    AddText(*element, "qual", qualifier);
    // Services go out in the order of the list, which is the order ReadXml appends them in.
    for (const auto& service : services_) {
        element->AddChild(service->WriteXml().release());
    }
    return element;
}

bool CFunctionalClass::ReadXml(const NanoXML* element)
{
    if (!IsNamed(element, "FunctionalClass")) {
        return false;
    }
    name = ReadText(*element, "name");
    description = ReadText(*element, "desc");
    odxId = ReadText(*element, "odxId");
    qualifier = ReadText(*element, "qual");
    xmlLocation = ReadText(*element, "xmlLocation");
    services_.clear();
    for (const NanoXML* child : element->GetChildren()) {
        if (child->GetName() != "Service") {
            continue;
        }
        // The name is given to the constructor and then set again by ReadXml, so both come from
        // the same attribute.
        auto service = std::make_unique<CUDSService>(ReadText(*child, "name"));
        if (service->ReadXml(child)) {
            services_.push_back(std::move(service));
        }
    }
    return true;
}

// ---- Service -------------------------------------------------------------------------------

namespace {

// The container of one function list, or null when the list is empty.
std::unique_ptr<NanoXML> WriteFunctionsXml(const char* name, CUDSService::FunctionRange functions)
{
    // No container is made for an empty list; the reader then finds no such child and leaves that
    // list empty.
    if (functions.empty()) {
        return nullptr;
    }
    std::unique_ptr<NanoXML> container = NewElement(name);
    for (const auto& function : functions) {
        container->AddChild(function->WriteXml().release());
    }
    return container;
}

} // namespace

std::unique_ptr<NanoXML> CUDSService::WriteXml()
{
    std::unique_ptr<NanoXML> element = NewElement("Service");
    AddText(*element, "name", name);
    AddText(*element, "longName", longName);
    AddText(*element, "desc", description);
    AddText(*element, "type", type);
    AddText(*element, "qual", qualifier);
    AddFlag(*element, "isMandatory", isMandatory);
    AddFlag(*element, "isActive", isActive);
    AddText(*element, "securityExecLevels", securityExecLevels);
    AddText(*element, "odxIdRef", odxIdRef);
    // The container's name is all that tells the reader which kind a function is, since the
    // entries inside are all Function elements. For an empty list the pointer handed over is null.
    element->AddChild(WriteFunctionsXml("Requests", GetRequests()).release());
    element->AddChild(WriteFunctionsXml("PositiveResponses", GetPositiveResponses()).release());
    element->AddChild(WriteFunctionsXml("NegativeResponses", GetNegativeResponses()).release());
    element->AddChild(WriteSessionsAllowedXml().release());
    return element;
}

// The element is written even when there are no sessions, so a reader sees an empty list rather
// than none.
std::unique_ptr<NanoXML> CUDSService::WriteSessionsAllowedXml() const
{
    std::unique_ptr<NanoXML> element = NewElement("SessionsAllowed");
    for (const uint8_t session : allowedSessions) {
        std::unique_ptr<NanoXML> entry = NewElement("Session");
        // The byte widens to uint64_t, so session 3 is written as the digit "3" and not as a
        // character.
        AddUnsigned(*entry, "id", session);
        element->AddChild(entry.release());
    }
    return element;
}

bool CUDSService::ReadXml(const NanoXML* element)
{
    if (!IsNamed(element, "Service")) {
        return false;
    }
    name = ReadText(*element, "name");
    longName = ReadText(*element, "longName");
    description = ReadText(*element, "desc");
    type = ReadText(*element, "type");
    qualifier = ReadText(*element, "qual");
    isMandatory = ReadFlag(*element, "isMandatory");
    isActive = ReadFlag(*element, "isActive");
    securityExecLevels = ReadText(*element, "securityExecLevels");
    odxIdRef = ReadText(*element, "odxIdRef");
    xmlLocation = ReadText(*element, "xmlLocation");
    // The two starts belong to this list and go back to 0 with it, so that Append starts from an
    // empty list.
    functions_.clear();
    positiveStart_ = 0;
    negativeStart_ = 0;
    for (const NanoXML* child : element->GetChildren()) {
        Kind kind = Kind::Request;
        if (child->GetName() == "Requests") {
            kind = Kind::Request;
        } else if (child->GetName() == "PositiveResponses") {
            kind = Kind::PositiveResponse;
        } else if (child->GetName() == "NegativeResponses") {
            kind = Kind::NegativeResponse;
        } else if (child->GetName() == "SessionsAllowed") {
            // The sessions are replaced only when this element is present; without it, those the
            // object already had stay.
            allowedSessions.clear();
            // The children's names are not tested. One without an id gives session 0, and an id of
            // 259 gives 3, as 259 & 0xFF is 3.
            for (const NanoXML* session : child->GetChildren()) {
                // Only the low byte of the conversion is kept.
                allowedSessions.push_back(static_cast<uint8_t>(ReadSigned32(*session, "id") & 0xFF));
            }
            continue;
        } else {
            continue;
        }
        // The containers may stand in any order, since kind is passed with each function. An entry
        // that is not a Function element is refused by its ReadXml and dropped.
        for (const NanoXML* entry : child->GetChildren()) {
            auto function = std::make_unique<CUDSFunction>(this);
            if (function->ReadXml(entry)) {
                Append(kind, std::move(function));
            }
        }
    }
    return true;
}

// ---- Request or response ------------------------------------------------------------------

std::unique_ptr<NanoXML> CUDSFunction::WriteXml()
{
    // Requests and responses look the same here; what they are is told by the container that
    // CUDSService::WriteXml puts them in.
    std::unique_ptr<NanoXML> element = NewElement("Function");
    AddText(*element, "name", name);
    AddText(*element, "desc", description);
    AddText(*element, "type", type);
    AddText(*element, "qual", qualifier);
    AddText(*element, "odxId", odxId);
    for (const auto& param : params_) {
        element->AddChild(param->WriteXml().release());
    }
    return element;
}

bool CUDSFunction::ReadXml(const NanoXML* element)
{
    if (!IsNamed(element, "Function")) {
        return false;
    }
    name = ReadText(*element, "name");
    description = ReadText(*element, "desc");
    type = ReadText(*element, "type");
    qualifier = ReadText(*element, "qual");
    odxId = ReadText(*element, "odxId");
    xmlLocation = ReadText(*element, "xmlLocation");
    params_.clear();
    for (const NanoXML* child : element->GetChildren()) {
        if (child->GetName() != "Param") {
            continue;
        }
        // A top-level parameter has this function as its owner and no parent. Nested ones get the
        // same owner from ReadXmlAt, with the enclosing parameter as parent.
        auto param = std::make_unique<CParam>(this, nullptr, ReadText(*child, "name"));
        if (param->ReadXml(child)) {
            AddParam(std::move(param));
        }
    }
    return true;
}

// ---- Parameter ------------------------------------------------------------------------------

std::unique_ptr<NanoXML> CParam::WriteXml()
{
    return WriteXmlAt(0);
}

// Writes this parameter and, one level deeper each time, its children and cases. It is not const
// because writing the cases selects them one after the other.
std::unique_ptr<NanoXML> CParam::WriteXmlAt(uint32_t depth)
{
    std::unique_ptr<NanoXML> element = NewElement("Param");
    AddText(*element, "name", name);
    AddText(*element, "semantic", semantic);
    AddText(*element, "dataType", dataType);
    AddText(*element, "baseDataType", baseDataType);
    AddText(*element, "type", type);
    AddText(*element, "valueStr", valueStr);
    AddText(*element, "qual", qualifier);
    // The length goes out as a signed number: 4294967295 is written as "-1", and the cast in
    // ReadXmlAt turns it back into 4294967295. Both sides have to keep the same signedness.
    AddNumber(*element, "bitLength", static_cast<int32_t>(GetBitLength()));
    AddNumber(*element, "bitPosition", bitPosition);
    AddNumber(*element, "bytePosition", bytePosition);
    AddUnsigned(*element, "bitMask", GetBitMask());
    AddUnsigned(*element, "arraySizeMin", arraySizeMin);
    AddUnsigned(*element, "arraySizeMax", arraySizeMax);
    AddFlag(*element, "typeSigned", isSigned);
    AddFlag(*element, "isVisible", isVisible);
    AddFlag(*element, "isKey", isKey);
    AddFlag(*element, "isConditional", isConditional);
    // Worked out when writing; ReadXmlAt does not read this attribute back.
    AddFlag(*element, "isVariableLength", IsVariableLength());
    AddText(*element, "dtrefId", dtrefId);
    AddText(*element, "unit", unit);
    AddFlag(*element, "isOptional", isOptional);
    WriteCodingXml(*element);

    // Written even when it has no entries, and before the depth test, so a parameter on the
    // deepest level keeps its value table.
    std::unique_ptr<NanoXML> valueTable = NewElement("ValueTable");
    for (const auto& entry : GetVTab()) {
        valueTable->AddChild(entry->WriteXml().release());
    }
    element->AddChild(valueTable.release());
    // The counterpart of nestedRead in ReadXmlAt: what would lie deeper is not written, as the
    // reader would pass over it. A parameter at depth MaxParamNesting - 1 has its attributes and
    // value table only.
    if (depth + 1 >= diag_limits::MaxParamNesting) {
        return element;
    }
    for (const auto& child : GetChildren()) {
        element->AddChild(child->WriteXmlAt(depth + 1).release());
    }
    if (!GetCases().empty()) {
        // Selecting a case sets this parameter's bit length (or, for a key,
        // its value text); a save leaves both as they were.
        const uint32_t keptBitLength = bitLength;
        // A DiagSparseText copy has a block of its own or points at a constant text, so it stays
        // intact when a selection replaces valueStr.
        const DiagSparseText keptValue = valueStr;
        std::unique_ptr<NanoXML> conditional = NewElement("ConditionalParams");
        for (size_t i = 0; i < GetCases().size(); ++i) {
            // Each case is written while it is the selected one, so anything it takes from this
            // parameter belongs to that case.
            SelectOwnCase(i);
            conditional->AddChild(GetCases()[i]->WriteXmlAt(depth + 1).release());
        }
        // This parameter's own attributes were written before the first selection, so they already
        // show the values that are put back here.
        bitLength = keptBitLength;
        valueStr = keptValue;
        element->AddChild(conditional.release());
    }
    return element;
}

// The byte order, the type and display codes, the scaling, the limits, the
// default value, the field kind and the bit stream mark: each only when it is
// not what a reader assumes without it.
void CParam::WriteCodingXml(NanoXML& element) const
{
    // Leaving a value out is sound only while ReadCodingXml falls back to the same value. A
    // default changed here has to be changed there as well, or documents would read back
    // differently.
    if (byteOrder != static_cast<uint32_t>(ParamByteOrder::HighLow)) {
        AddUnsigned(element, "byteOrder", byteOrder);
    }
    if (dataTypeCode != 0) {
        AddUnsigned(element, "dataTypeCode", dataTypeCode);
    }
    if (displayFormat != 0) {
        AddUnsigned(element, "displayFormat", displayFormat);
    }
    const ParamCoding& coding = GetCoding();
    if (coding.linearConversion != 0) {
        AddUnsigned(element, "linearConversion", coding.linearConversion);
    }
    // The offset is treated like the other two and left out at 1.0, so an offset of 0 is written
    // as "0". The first entry names std::pair so that the type of the list can be deduced from it.
    for (const auto& [attribute, value] :
         {std::pair{"factor", coding.factor}, {"divisor", coding.divisor}, {"offset", coding.offset}}) {
        if (value != 1.0) {
            AddReal(element, attribute, value);
        }
    }
    if (coding.lowerLimit != 0) {
        AddUnsigned(element, "lowerLimit", coding.lowerLimit);
    }
    if (coding.upperLimit != 0) {
        AddUnsigned(element, "upperLimit", coding.upperLimit);
    }
    AddText(element, "defaultValueStr", defaultValueStr);
    // The number of the enumerator is what gets saved, so renumbering the kinds would change the
    // meaning of saved documents; the same goes for numberCoding.
    if (fieldKind != ParamFieldKind::Fixed) {
        AddUnsigned(element, "fieldKind", static_cast<uint32_t>(fieldKind));
    }
    if (numberCoding != ParamNumberCoding::Binary) {
        AddUnsigned(element, "numberCoding", static_cast<uint32_t>(numberCoding));
    }
    // Written only when true, as ReadFlag gives false for an absent attribute.
    if (isBitStream) {
        AddFlag(element, "bitStream", true);
    }
    if (hasItemMaximum) {
        AddFlag(element, "itemMaximum", true);
    }
    AddText(element, "countId", coding.countId.view());
}

// The attributes of WriteCodingXml; each that is absent gives the model's default.
void CParam::ReadCodingXml(const NanoXML& element)
{
    byteOrder = ReadUnsigned32Or(element, "byteOrder", static_cast<uint32_t>(ParamByteOrder::HighLow));
    dataTypeCode = ReadUnsigned32Or(element, "dataTypeCode", 0);
    displayFormat = ReadUnsigned32Or(element, "displayFormat", 0);
    // Filled as a local value first, so that the parameter gets a coding part only if something in
    // it differs from the default.
    ParamCoding coding;
    coding.linearConversion = ReadUnsigned32Or(element, "linearConversion", 0);
    coding.factor = ReadRealOr(element, "factor", 1.0);
    coding.divisor = ReadRealOr(element, "divisor", 1.0);
    coding.offset = ReadRealOr(element, "offset", 1.0);
    coding.lowerLimit = ReadUnsigned32Or(element, "lowerLimit", 0);
    coding.upperLimit = ReadUnsigned32Or(element, "upperLimit", 0);
    coding.countId = ReadText(element, "countId");
    // Dropping the part also removes a coding left from an earlier read, which would otherwise
    // remain in force.
    if (coding.IsDefault()) {
        DropPart(kHasCoding);
    } else {
        Coding() = coding;
    }
    defaultValueStr = ReadText(element, "defaultValueStr");
    // The number is checked before the cast, so one beyond the last kind becomes Fixed and no
    // value outside the enumeration gets into the model. This takes SetCountItems as the highest
    // number: a kind added after it has to replace it here. An absent attribute gives 0, which has
    // to stay the number of Fixed.
    const uint32_t kind = ReadUnsigned32Or(element, "fieldKind", 0);
    fieldKind = kind <= static_cast<uint32_t>(ParamFieldKind::SetCountItems) ? static_cast<ParamFieldKind>(kind)
                                                                         : ParamFieldKind::Fixed;
    // The same check, with SignMagnitude as the highest number and Binary for whatever lies
    // beyond.
    const uint32_t numbers = ReadUnsigned32Or(element, "numberCoding", 0);
    numberCoding = numbers <= static_cast<uint32_t>(ParamNumberCoding::SignMagnitude)
                       ? static_cast<ParamNumberCoding>(numbers)
                       : ParamNumberCoding::Binary;
    isBitStream = ReadFlag(element, "bitStream");
    hasItemMaximum = ReadFlag(element, "itemMaximum");
}

bool CParam::ReadXml(const NanoXML* element)
{
    return ReadXmlAt(element, 0);
}

// Reads the attributes first, then the nested elements. A false result means the element is not a
// Param and the object is unchanged; absent attributes are no failure and give their defaults.
bool CParam::ReadXmlAt(const NanoXML* element, uint32_t depth)
{
    if (!IsNamed(element, "Param")) {
        return false;
    }
    name = ReadText(*element, "name");
    semantic = ReadText(*element, "semantic");
    dataType = ReadText(*element, "dataType");
    baseDataType = ReadText(*element, "baseDataType");
    type = ReadText(*element, "type");
    valueStr = ReadText(*element, "valueStr");
    qualifier = ReadText(*element, "qual");
    // Reads the signed form that WriteXmlAt writes, so "-1" becomes 4294967295 again.
    bitLength = static_cast<uint32_t>(ReadSigned32(*element, "bitLength"));
    bitPosition = ReadSigned32(*element, "bitPosition");
    bytePosition = ReadSigned32(*element, "bytePosition");
    bitMask = ReadUnsigned32(*element, "bitMask");
    arraySizeMin = ReadUnsigned32(*element, "arraySizeMin");
    arraySizeMax = ReadUnsigned32(*element, "arraySizeMax");
    isSigned = ReadFlag(*element, "typeSigned");
    isVisible = ReadFlag(*element, "isVisible");
    isKey = ReadFlag(*element, "isKey");
    isConditional = ReadFlag(*element, "isConditional");
    dtrefId = ReadText(*element, "dtrefId");
    unit = ReadText(*element, "unit");
    isOptional = ReadFlag(*element, "isOptional");
    xmlLocation = ReadText(*element, "xmlLocation");
    ReadCodingXml(*element);
    // Lists from an earlier read go before the loop adds new entries, so a second read does not
    // double them.
    DropPart(kHasLists);
    // Bounds the recursion, and with it the stack a deeply nested document can use. Children and
    // cases below the limit are passed over without failing the parameter; value tables are still
    // read.
    const bool nestedRead = depth + 1 < diag_limits::MaxParamNesting;
    for (const NanoXML* child : element->GetChildren()) {
        if (child->GetName() == "Param" && nestedRead) {
            // The nested parameter is given its owner and parent at construction, before its own
            // children are read and take the owner from it.
            auto nested = std::make_unique<CParam>(GetOwner(), this, ReadText(*child, "name"));
            if (nested->ReadXmlAt(child, depth + 1)) {
                AddChild(std::move(nested));
            }
        } else if (child->GetName() == "ValueTable") {
            for (const NanoXML* value : child->GetChildren()) {
                auto entry = std::make_unique<CVTabValue>();
                // The entry tests the element's name itself, so children other than Value are
                // dropped here.
                if (entry->ReadXml(value)) {
                    AddVTabValue(std::move(entry));
                }
            }
        } else if (child->GetName() == "ConditionalParams" && nestedRead) {
            // Cases are Param elements like the children, and only this enclosing element sends
            // them to the list of cases.
            for (const NanoXML* selected : child->GetChildren()) {
                auto nested = std::make_unique<CParam>(GetOwner(), this, ReadText(*selected, "name"));
                if (nested->ReadXmlAt(selected, depth + 1)) {
                    AddCase(std::move(nested));
                }
            }
        }
    }
    return true;
}

// ---- Value-table entry ----------------------------------------------------------------------

std::unique_ptr<NanoXML> CVTabValue::WriteXml() const
{
    std::unique_ptr<NanoXML> element = NewElement("Value");
    AddText(*element, "text", text);
    // Both ends are written even when they are equal or 0, because the reader does not derive one
    // from the other.
    AddUnsigned(*element, "rangeStart", rangeStart);
    AddUnsigned(*element, "rangeEnd", rangeEnd);
    return element;
}

bool CVTabValue::ReadXml(const NanoXML* element)
{
    if (!IsNamed(element, "Value")) {
        return false;
    }
    text = ReadText(*element, "text");
    rangeStart = ReadUnsigned32(*element, "rangeStart");
    rangeEnd = ReadUnsigned32(*element, "rangeEnd");
    xmlLocation = ReadText(*element, "xmlLocation");
    return true;
}

// ---- Trouble code ----------------------------------------------------------------------------

std::unique_ptr<NanoXML> CDTC::WriteXml() const
{
    std::unique_ptr<NanoXML> element = NewElement("DTC");
    AddText(*element, "text", text);
    AddText(*element, "name", name);
    AddText(*element, "disp", displayTroubleCode);
    AddUnsigned(*element, "value", troubleCode);
    AddUnsigned(*element, "level", level);
    // The status flags share one SDG element, which is written even when there are none.
    std::unique_ptr<NanoXML> group = NewElement("SDG");
    for (const auto& flag : statusFlags_) {
        group->AddChild(flag->WriteXml().release());
    }
    element->AddChild(group.release());
    return element;
}

bool CDTC::ReadXml(const NanoXML* element)
{
    if (!IsNamed(element, "DTC")) {
        return false;
    }
    name = ReadText(*element, "name");
    text = ReadText(*element, "text");
    displayTroubleCode = ReadText(*element, "disp");
    troubleCode = ReadUnsigned32(*element, "value");
    // Only the low byte is kept, so a level of 258 reads as 2.
    level = static_cast<uint8_t>(ReadUnsigned32(*element, "level") & 0xFF);
    for (const NanoXML* group : element->GetChildren()) {
        if (group->GetName() != "SDG") {
            continue;
        }
        // The flags of several SDG elements all end up in the one list, and a later write puts
        // them into a single group.
        for (const NanoXML* entry : group->GetChildren()) {
            if (entry->GetName() != "SD") {
                continue;
            }
            auto flag = std::make_unique<CDTCStatusFlag>();
            if (flag->ReadXml(entry)) {
                AddStatusFlag(std::move(flag));
            }
        }
    }
    return true;
}

std::unique_ptr<NanoXML> CDTCStatusFlag::WriteXml() const
{
    std::unique_ptr<NanoXML> element = NewElement("SD");
    AddText(*element, "name", name);
    AddText(*element, "descr", description);
    return element;
}

// Reads one SD element, the form WriteXml gives a flag inside the SDG group of its trouble code.
bool CDTCStatusFlag::ReadXml(const NanoXML* element)
{
    if (!IsNamed(element, "SD")) {
        return false;
    }
    description = ReadText(*element, "descr");
    name = ReadText(*element, "name");
    return true;
}

// ---- External document ----------------------------------------------------------------------

std::unique_ptr<NanoXML> CExtDocument::WriteXml() const
{
    std::unique_ptr<NanoXML> element = NewElement("ExtDocument");
    AddText(*element, "fileName", fileName);
    AddText(*element, "creationDateTime", creationDateTime);
    AddText(*element, "changedDateTime", changedDateTime);
    AddText(*element, "syntax", syntax);
    AddText(*element, "version", version);
    AddText(*element, "usage", usage);
    AddFlag(*element, "isJobFile", isJobFile);
    // The length of the decoded bytes, not of the Base64 text. ReadXml does not use it and takes
    // the length from the decoding.
    AddUnsigned(*element, "contentLength", GetContentLength());
    // Without content the element has no text at all.
    if (GetContent() != nullptr && GetContentLength() > 0) {
        element->SetText(Base64Encode(GetContent(), GetContentLength()));
    }
    return element;
}

bool CExtDocument::ReadXml(const NanoXML* element)
{
    if (!IsNamed(element, "ExtDocument")) {
        return false;
    }
    fileName = ReadText(*element, "fileName");
    creationDateTime = ReadText(*element, "creationDateTime");
    changedDateTime = ReadText(*element, "changedDateTime");
    syntax = ReadText(*element, "syntax");
    version = ReadText(*element, "version");
    usage = ReadText(*element, "usage");
    isJobFile = ReadFlag(*element, "isJobFile");
    // Works on a copy of the text with the white space taken out, so Base64 that was wrapped or
    // indented decodes like one unbroken line: "AA", a line break and "EC" become "AAEC", which is
    // 3 bytes.
    std::string encoded = element->GetText();
    encoded.erase(std::remove_if(encoded.begin(), encoded.end(),
                                 [](char c) { return c == '\r' || c == '\n' || c == '\t' || c == ' '; }),
                  encoded.end());
    size_t length = 0;
    // Decoding sets length, so it has to be finished before SetContent is given both. The buffer
    // then passes to the document by the move.
    std::unique_ptr<unsigned char[]> content = Base64Decode(encoded, length);
    SetContent(std::move(content), length);
    return true;
}
