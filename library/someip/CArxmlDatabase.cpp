/*
 * Loads ARXML files into a reader context and rebuilds the model from all it holds. Load guards
 * LoadPaths against exceptions, LoadPaths parses each file, and ReadDocument runs the readers in a
 * fixed order. The ECUs of the previous read are set aside first, so that TakeBackEcu can return
 * them by name; those not taken back are destroyed at the end. Failures are collected in the log.
 */
#include "someip/CArxmlDatabase.h"

#include "someip/CTzoConfig.h"
#include "someip/ServiceStructureReader.h"
#include "someip/SomeIpModelLookup.h"
#include "util/BuildInfo.h"
#include "util/Platform.h"
#include "xml/NanoXML.h"

#include <cstdio>
#include <exception>
#include <utility>

CArxmlDatabase::CArxmlDatabase() : context_(std::make_unique<ArxmlReaderContext>(*this))
{
}

CArxmlDatabase::~CArxmlDatabase()
{
    // Explicit resets fix the order, whatever the declaration order of the members: model objects
    // first, the context that read them last.
    setAsideEcus_.clear();
    ecus_.clear();
    cluster_.reset();
    replacedClusters_.clear();
    tzoConfig_.reset();
    context_.reset();
}

const char* CArxmlDatabase::GetBuildDate() const
{
    return QuarvelBuildDate;
}

void CArxmlDatabase::Clear()
{
    setAsideEcus_.clear();
    ecus_.clear();
    cluster_.reset();
    replacedClusters_.clear();
    tzoConfig_.reset();
    loadedFiles_.clear();
    context_.reset();
    context_ = std::make_unique<ArxmlReaderContext>(*this);
    log_.clear();
    // Makes the next Load run ReadDocument even if none of its files can be parsed.
    documentRead_ = false;
}

void CArxmlDatabase::AppendLoadError(const char* path, const NanoXmlParseResult& outcome)
{
    log_ += "ERROR: Not possible to load ARXML file \"";
    log_ += path != nullptr ? path : "";
    log_ += "\"";
    if (outcome.Refused()) {
        // What the parser found and where: element, line, column and offset.
        log_ += ": " + outcome.Message();
    } else if (outcome.Parsed()) {
        log_ += ": ";
        log_ += outcome.Description();
        log_ += " (parsing stopped at byte " + std::to_string(outcome.offset) + ")";
    } else {
        // A file that was never parsed says why it cannot be read (also an empty one).
        std::string reason;
        // A failed open supplies the reason itself; if the file does open, ReadFailureReason has
        // to find it.
        if (FILE* file = platform::OpenFileForReading(path, &reason)) {
            std::fclose(file);
            reason = platform::ReadFailureReason(path);
        }
        if (!reason.empty()) {
            log_ += ": " + reason;
        }
    }
    log_ += "\r\n";
}

bool CArxmlDatabase::LoadPaths(const char* const* paths, size_t count)
{
    bool result = true;
    bool parsed = false;
    if (paths == nullptr) {
        if (count > 0) {
            AppendLoadError(nullptr, NanoXmlParseResult());
            result = false;
        }
    } else {
        for (size_t i = 0; i < count; ++i) {
            const char* path = paths[i];
            NanoXmlParseResult outcome;
            // A bad path does not stop the loop. If the second of three fails, the first and third
            // are still recorded and read into the model, and the call returns false.
            if (path != nullptr && context_->LoadFile(path, &outcome) == 1) {
                AddLoadedFileName(path);
                parsed = true;
            } else {
                result = false;
                AppendLoadError(path, outcome);
            }
        }
    }
    // A call that brings nothing new leaves the model as the last read made it.
    if (parsed || !documentRead_) {
        ReadDocument();
    }
    return result;
}

void CArxmlDatabase::ReadDocument()
{
    SetModelAside();
    context_->Resolve();
    context_->ReadEcus();
    context_->ReadSoAdConfigs();
    context_->ReadServiceInstances();
    log_ += ReadAraDataTypes(*context_);
    log_ += ReadTzoStdTypes(*context_);
    log_ += ReadServiceStructures(*context_);
    log_ += ReadTzoServiceDataTypes(*context_);
    // Must follow the ECU readers, since PDU triggerings are matched by name against the ECUs.
    context_->ReadEthernetClusters();
    DropSetAside();
    documentRead_ = true;
}

void CArxmlDatabase::SetModelAside()
{
    for (auto& ecu : ecus_) {
        ecu->SetAsideForReread();
        setAsideEcus_.push_back(std::move(ecu));
    }
    ecus_.clear();
    cluster_.reset();
    replacedClusters_.clear();
    // A CTzoConfig is reset in place, so its address survives a reread; the cluster above is
    // destroyed and built anew.
    if (auto* configuration = dynamic_cast<CTzoConfig*>(tzoConfig_.get())) {
        configuration->Reset();
    } else {
        tzoConfig_.reset();
    }
}

void CArxmlDatabase::DropSetAside()
{
    setAsideEcus_.clear();
    for (auto& ecu : ecus_) {
        ecu->DropSetAside();
    }
}

bool CArxmlDatabase::Load(const char* const* paths, size_t count)
{
    // The context is null if Clear threw after dropping the old one and before the new one was
    // made.
    if (context_ == nullptr) {
        return false;
    }
    try {
        return LoadPaths(paths, count);
    } catch (const std::exception& error) {
        // Only running out of memory is left to throw. The document and its
        // index may be half changed, so they are dropped; the model stays
        // until a later Load reads the files it is given into a new document.
        try {
            DropSetAside();
            // These steps allocate too; a second failure is swallowed and Load still returns
            // false.
            context_ = std::make_unique<ArxmlReaderContext>(*this);
            log_ += "ERROR. Reading stopped: ";
            log_ += error.what();
            log_ += ".\r\n";
        } catch (...) {
        }
    } catch (...) {
    }
    return false;
}

const char* CArxmlDatabase::GetLoadedFileName(size_t index) const
{
    return index < loadedFiles_.size() ? loadedFiles_[index].c_str() : nullptr;
}

IEcu* CArxmlDatabase::GetEcu(size_t index) const
{
    return someip::ItemAt(ecus_, index);
}

IEcu* CArxmlDatabase::FindEcuByName(const char* name) const
{
    return someip::FindByName(ecus_, name);
}

void* CArxmlDatabase::GetExtraItem(size_t index) const
{
    return index < extraItems_.size() ? extraItems_[index] : nullptr;
}

void CArxmlDatabase::AddEcu(CEcu* ecu)
{
    someip::AppendOwned(ecus_, ecu);
}

void CArxmlDatabase::SetCluster(ICluster* cluster)
{
    // Without this test the same cluster would move to the replaced list and then be owned twice.
    if (cluster == cluster_.get()) {
        return;
    }
    if (cluster_ != nullptr) {
        // Kept alive so that pointers to it hold until the next read or Clear.
        replacedClusters_.push_back(std::move(cluster_));
    }
    cluster_.reset(cluster);
}

void CArxmlDatabase::AddLoadedFileName(const char* path)
{
    if (path != nullptr) {
        loadedFiles_.emplace_back(path);
    }
}

CEcu* CArxmlDatabase::TakeBackEcu(std::string_view name)
{
    for (auto it = setAsideEcus_.begin(); it != setAsideEcus_.end(); ++it) {
        if (someip::TextIs((*it)->GetName(), name)) {
            // The pointer is taken before the move, which leaves the list entry null. The caller
            // gets the same object as before, now back in the active list; a second request for
            // that name finds another entry or null.
            CEcu* ecu = it->get();
            ecus_.push_back(std::move(*it));
            setAsideEcus_.erase(it);
            return ecu;
        }
    }
    return nullptr;
}

std::vector<CEcu*> CArxmlDatabase::CopyEcuList() const
{
    std::vector<CEcu*> ecus;
    ecus.reserve(ecus_.size());
    for (const auto& ecu : ecus_) {
        ecus.push_back(ecu.get());
    }
    return ecus;
}
