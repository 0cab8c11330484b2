#include "core/Quarvel.h"

#include "arxml/NetConfigArxmlFile.h"
#include "core/NetFileFormatTable.h"
#include "dbc/NetConfigDbcFile.h"
#include "diag/CDiagnoseLib.h"
#include "ldf/NetConfigLdfFile.h"
#include "netmodel/NetConfig.h"
#include "someip/CArxmlDatabase.h"

namespace {

// Destroys the object of the list that is the given interface pointer. The
// pointer is only compared, never followed, so a stranger or an object
// already gone is not touched.
template <typename Interface, typename Object>
bool DeleteFromList(std::vector<std::unique_ptr<Object>>& list, Interface* object)
{
    if (object == nullptr) {
        return false;
    }
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (static_cast<Interface*>(it->get()) == object) {
            // Out of the list before its destructor runs.
            std::unique_ptr<Object> doomed = std::move(*it);
            list.erase(it);
            return true;
        }
    }
    return false;
}

} // namespace

Quarvel::Quarvel()
{
    ResetElement();
}

Quarvel::~Quarvel()
{
    if (NanoXML* parent = element_.GetParent()) {
        parent->RemoveChild(&element_);
    }
    Clear();
    arxmlDatabases_.clear();
}

void Quarvel::ResetElement()
{
    element_.Clear();
    element_.name = "Quarvel";
    element_.SetAttribute("Version", GetVersion());
    element_.SetAttribute("BuildDate", GetBuildDate());
}

void Quarvel::Clear()
{
    // Each configuration and diagnostic library takes its element out of the
    // root element as it ends.
    netConfigs_.clear();
    dbcFiles_.clear();
    ldfFiles_.clear();
    arxmlFiles_.clear();
    diagnoseLibs_.clear();
    while (NanoXML* child = element_.GetChild(0, false)) {
        element_.DeleteChild(child);
    }
    ResetElement();
}

bool Quarvel::LoadWorkspace(const char*)
{
    return false;
}

bool Quarvel::SaveWorkspace(const char*)
{
    return false;
}

INetConfig* Quarvel::CreateNetConfig()
{
    netConfigs_.push_back(std::make_unique<NetConfig>(&StandardNetFileFormats()));
    NetConfig* config = netConfigs_.back().get();
    element_.AddChild(&config->GetElement());
    return config;
}

INetConfigDbcFile* Quarvel::CreateNetConfigDbcFile()
{
    dbcFiles_.push_back(std::make_unique<NetConfigDbcFile>());
    return dbcFiles_.back().get();
}

INetConfigLdfFile* Quarvel::CreateNetConfigLdfFile()
{
    ldfFiles_.push_back(std::make_unique<NetConfigLdfFile>());
    return ldfFiles_.back().get();
}

INetConfigArxmlFile* Quarvel::CreateNetConfigArxmlFile()
{
    arxmlFiles_.push_back(std::make_unique<NetConfigArxmlFile>());
    return arxmlFiles_.back().get();
}

IDiagnoseLib* Quarvel::CreateDiagnoseLib()
{
    diagnoseLibs_.push_back(std::make_unique<CDiagnoseLib>());
    CDiagnoseLib* library = diagnoseLibs_.back().get();
    element_.AddChild(&library->GetSourceElement());
    return library;
}

IArxmlDatabase* Quarvel::CreateArxmlDatabase()
{
    arxmlDatabases_.push_back(std::make_unique<CArxmlDatabase>());
    return arxmlDatabases_.back().get();
}

bool Quarvel::DeleteNetConfig(INetConfig* object)
{
    return DeleteFromList(netConfigs_, object);
}

bool Quarvel::DeleteNetConfigDbcFile(INetConfigDbcFile* object)
{
    return DeleteFromList(dbcFiles_, object);
}

bool Quarvel::DeleteNetConfigLdfFile(INetConfigLdfFile* object)
{
    return DeleteFromList(ldfFiles_, object);
}

bool Quarvel::DeleteNetConfigArxmlFile(INetConfigArxmlFile* object)
{
    return DeleteFromList(arxmlFiles_, object);
}

bool Quarvel::DeleteDiagnoseLib(IDiagnoseLib* object)
{
    return DeleteFromList(diagnoseLibs_, object);
}

bool Quarvel::DeleteArxmlDatabase(IArxmlDatabase* object)
{
    return DeleteFromList(arxmlDatabases_, object);
}
