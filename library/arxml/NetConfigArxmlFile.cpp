#include "arxml/NetConfigArxmlFile.h"

#include "arxml/ArxmlCluster.h"
#include "arxml/ArxmlClusterReader.h"
#include "arxml/ArxmlEcucReader.h"
#include "arxml/ArxmlElementSearch.h"
#include "arxml/ArxmlModelLookup.h"
#include "arxml/ArxmlPdu.h"
#include "arxml/ArxmlPduReaderR3.h"
#include "arxml/ArxmlPduReaderR4.h"
#include "util/CallWithoutThrow.h"
#include "util/LogExcerpt.h"
#include "util/Platform.h"
#include "util/TextUtil.h"
#include "xml/ArxmlRefs.h"
#include "xml/NanoXML.h"

#include <algorithm>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point& mark)
{
    const Clock::time_point now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - mark).count();
    mark = now;
    return seconds;
}

// The document element when it is tagged AUTOSAR, else the first AUTOSAR
// element found level by level below it; null when none.
NanoXML* FindAutosarRoot(NanoXML* document)
{
    static const std::string autosar = "AUTOSAR";
    static const std::string none;
    if (document->name == autosar) {
        return document;
    }
    return document->FindChildByAttribute(autosar, none, none, 1);
}

// What the parser found wrong and where: the element, line, column and
// offset of a broken end tag or of the nesting that went too deep; the
// offset at which the data ended for a document cut off.
std::string ParseErrorText(const NanoXmlParseResult& parse)
{
    if (parse.Refused()) {
        return parse.Message();
    }
    return std::string(parse.Description()) + " (offset " + std::to_string(parse.offset) + ")";
}

} // namespace

NetConfigArxmlFile::NetConfigArxmlFile() = default;

NetConfigArxmlFile::~NetConfigArxmlFile()
{
    Clear();
}

void NetConfigArxmlFile::Clear()
{
    log_.clear();
    version_ = ArxmlVersion{};
    loaded_ = 0;
    refs_.reset();
    ForgetDocument();
    pduIndex_.clear();
    // Clusters first: their ECUs and lists point to PDUs.
    clusters_.clear();
    pdus_.clear();
    path_.clear();
}

bool NetConfigArxmlFile::Load(const wchar_t* path)
{
    // The index points into the document, which is gone when this runs.
    return CallWithoutThrow(false, [&] { return ReadPath(path); }, [this, path](const char* reason) {
        refs_.reset();
        ForgetDocument();
        FailureLine(log_, "loading", path)(reason);
    });
}

bool NetConfigArxmlFile::ReadPath(const wchar_t* path)
{
    const wchar_t* filePath = path != nullptr ? path : L"";
    auto document = std::make_unique<NanoXML>();
    if (refs_ == nullptr) {
        refs_ = std::make_unique<ArxmlRefs>();
    }
    refs_->SetWorkerCount(resolverWorkers_);
    ArxmlRefs* refs = refs_.get();
    // Another tool's file: "&#xB0;" is the character, not our byte form.
    document->SetFlags(NanoXmlFlags::XmlText);
    document->SetElementCallback([refs](NanoXML* element) {
        // Texts of another tool's file: every XML reference in them counts.
        element->SetFlags(NanoXmlFlags::XmlText);
        refs->OnElement(element);
    });

    phases_ = ArxmlLoadPhases{};
    Clock::time_point mark = Clock::now();
    bool result = false;
    NanoXmlParseResult parse;
    document->LoadFile(filePath, false, parse);
    phases_.parseAndCollect = SecondsSince(mark);
    if (parse.Complete()) {
        result = ReadFile(document.get());
    } else if (parse.Parsed()) {
        // Read, but not well-formed: a part of a document is no description.
        // The line says what the parser found and where.
        log_ += "XML parse error in file: " + ToNarrowString(filePath) + ": " + ParseErrorText(parse) + ".\r\n";
    } else {
        std::string narrowPath;
        const std::string reason = platform::NarrowPath(filePath, narrowPath)
                                       ? platform::ReadFailureReason(narrowPath)
                                       : std::string("the path holds characters that are not bytes");
        log_ += CannotReadFileLine("ARXML", ToNarrowString(filePath), reason, "\r\n");
    }
    mark = Clock::now();
    // The index points into the document: it goes first.
    refs_.reset();
    document.reset();
    phases_.release = SecondsSince(mark);
    return result;
}

bool NetConfigArxmlFile::Load(const char* path)
{
    return CallWithoutThrow(
        false,
        [&] {
            const std::wstring widePath = ToWideString(path != nullptr ? path : "");
            return Load(widePath.c_str());
        },
        FailureLine(log_, "loading", path));
}

bool NetConfigArxmlFile::Save()
{
    return SaveAs(path_.c_str());
}

bool NetConfigArxmlFile::SaveAs(const wchar_t* path)
{
    return CallWithoutThrow(
        false,
        [&] {
            const std::string target = ToNarrowString(path != nullptr ? path : L"");
            AppendLogLine(log_, "ERROR: ARXML file not saved, ARXML files are not written" +
                                    (target.empty() ? std::string(".\r\n") : ": " + target + "\r\n"));
            return false;
        },
        FailureLine(log_, "saving", path));
}

bool NetConfigArxmlFile::SaveAs(const char* path)
{
    return CallWithoutThrow(
        false,
        [&] {
            const std::wstring widePath = ToWideString(path != nullptr ? path : "");
            return SaveAs(widePath.c_str());
        },
        FailureLine(log_, "saving", path));
}

void NetConfigArxmlFile::SetPath(const wchar_t* path)
{
    path_ = path != nullptr ? path : L"";
}

IArxmlPdu* NetConfigArxmlFile::GetPdu(size_t index) const
{
    return arxml::ItemAt(pdus_, index);
}

IArxmlPdu* NetConfigArxmlFile::FindPduByName(const char* name) const
{
    return name != nullptr ? FindPdu(name) : nullptr;
}

IArxmlCluster* NetConfigArxmlFile::GetCluster(size_t index) const
{
    return arxml::ItemAt(clusters_, index);
}

ArxmlPdu* NetConfigArxmlFile::GetArxmlPdu(size_t index) const
{
    return arxml::ItemAt(pdus_, index);
}

ArxmlCluster* NetConfigArxmlFile::GetArxmlCluster(size_t index) const
{
    return arxml::ItemAt(clusters_, index);
}

IArxmlCluster* NetConfigArxmlFile::FindClusterByName(const char* name) const
{
    return arxml::FindByName(clusters_, name);
}

bool NetConfigArxmlFile::ReadFile(NanoXML* document)
{
    Clock::time_point mark = Clock::now();
    if (refs_ != nullptr) {
        refs_->Resolve(document);
    }
    phases_.resolve = SecondsSince(mark);
    loaded_ = 1;
    NanoXML* autosar = document != nullptr ? FindAutosarRoot(document) : nullptr;
    if (autosar == nullptr) {
        return true;
    }
    version_ = ReadAutosarVersion(autosar);
    // The scan and the look-ups by element point into this document: made
    // afresh for it, dropped after.
    kindScan_ = KindScan{};
    scannedRoot_ = nullptr;
    ForgetDocument();
    // PDUs first: the cluster readers find PDUs by name.
    if (version_.major >= 4) {
        const size_t pdus = pdus_.size();
        const size_t clusters = clusters_.size();
        ReadPdusR4(*this, autosar);
        ReadClustersR4(*this, autosar);
        // A file that describes no system may still configure an ECU's CAN PDUs.
        if (pdus_.size() == pdus && clusters_.size() == clusters) {
            ReadEcuConfiguration(*this, autosar);
        }
    } else {
        ReadPdusR3(*this, autosar);
        ReadClustersR3(*this, autosar);
    }
    kindScan_ = KindScan{};
    scannedRoot_ = nullptr;
    ForgetDocument();
    phases_.readers = SecondsSince(mark);
    return true;
}

const NetConfigArxmlFile::KindScan& NetConfigArxmlFile::ScanKinds(const NanoXML* autosar)
{
    if (scannedRoot_ == autosar) {
        return kindScan_;
    }
    kindScan_ = KindScan{};
    scannedRoot_ = autosar;
    static const std::string elementsTag = "ELEMENTS";
    const auto packaged = [](const NanoXML& element) {
        return element.parent != nullptr && element.parent->name == elementsTag;
    };
    const std::vector<const NanoXML*> found =
        arxml::FindNamedElementsWhere(refs_.get(), autosar, [&packaged](const NanoXML& element) {
            return (packaged(element) && (IsPduTag(element.name) || IsClusterTag(element.name))) ||
                   IsNmClusterTag(element.name);
        });
    for (const NanoXML* element : found) {
        if (IsNmClusterTag(element->name)) {
            kindScan_.nmClusters.push_back(element);
        } else if (IsPduTag(element->name)) {
            kindScan_.pdus.push_back(element);
        } else {
            kindScan_.clusters.push_back(element);
        }
    }
    return kindScan_;
}

ArxmlPdu* NetConfigArxmlFile::AppendPdu(std::unique_ptr<ArxmlPdu> pdu)
{
    if (pdu == nullptr) {
        return nullptr;
    }
    ArxmlPdu* appended = pdu.get();
    pdus_.push_back(std::move(pdu));
    pduIndex_.emplace(appended->GetName(), appended);
    return appended;
}

void NetConfigArxmlFile::ForgetDocument()
{
    pduOfElement_.clear();
    pduTags_.clear();
    elementPaths_ = arxml::ElementPaths();
}

ArxmlPdu* NetConfigArxmlFile::AppendPdu(std::unique_ptr<ArxmlPdu> pdu, const NanoXML* element)
{
    ArxmlPdu* appended = AppendPdu(std::move(pdu));
    if (appended != nullptr && element != nullptr) {
        pduOfElement_.emplace(element, appended);
        if (std::find(pduTags_.begin(), pduTags_.end(), element->name.view()) == pduTags_.end()) {
            pduTags_.emplace_back(element->name.view());
        }
    }
    return appended;
}

void NetConfigArxmlFile::ReservePdus(size_t count)
{
    pdus_.reserve(pdus_.size() + count);
    pduOfElement_.reserve(pduOfElement_.size() + count);
}

ArxmlPdu* NetConfigArxmlFile::FindPduOf(const NanoXML* element) const
{
    const auto found = element != nullptr ? pduOfElement_.find(element) : pduOfElement_.end();
    return found != pduOfElement_.end() ? found->second : nullptr;
}

ArxmlPdu* NetConfigArxmlFile::FindReferencedPdu(const NanoXML* reference) const
{
    if (reference == nullptr) {
        return nullptr;
    }
    if (reference->link != nullptr) {
        if (ArxmlPdu* pdu = FindPduOf(reference->GetLinkEnd())) {
            return pdu;
        }
    }
    const std::string path = reference->GetText();
    if (refs_ != nullptr) {
        // The index gives the last element of the name when none has the
        // path: only a target of exactly that path counts here.
        for (const std::string& tag : pduTags_) {
            const NanoXML* target = refs_->FindTarget(path, tag);
            if (target != nullptr && elementPaths_.Of(target) == path) {
                return FindPduOf(target);
            }
        }
    }
    return FindPdu(arxml::LastPathSegment(path));
}

ArxmlPdu* NetConfigArxmlFile::FindPdu(std::string_view name) const
{
    const auto found = pduIndex_.find(std::string(name));
    if (found == pduIndex_.end()) {
        return nullptr;
    }
    if (arxml::HasName(*found->second, name)) {
        return found->second;
    }
    // A PDU renamed after it was listed: the list decides.
    for (const auto& pdu : pdus_) {
        if (arxml::HasName(*pdu, name)) {
            return pdu.get();
        }
    }
    return nullptr;
}

void NetConfigArxmlFile::AddCluster(std::unique_ptr<ArxmlCluster> cluster)
{
    if (cluster != nullptr) {
        clusters_.push_back(std::move(cluster));
    }
}
