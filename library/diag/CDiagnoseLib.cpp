#include "diag/CDiagnoseLib.h"

#include "util/BuildInfo.h"
#include "util/StaticTables.h"

namespace {

std::string PathText(const char* path)
{
    return path != nullptr ? std::string(path) : std::string();
}

} // namespace

CDiagnoseLib::CDiagnoseLib()
{
    Clear();
}

CDiagnoseLib::~CDiagnoseLib()
{
    Clear();
}

void CDiagnoseLib::Clear()
{
    if (NanoXML* parent = source_.GetParent()) {
        parent->RemoveChild(&source_);
    }
    source_.Clear();
    source_.name = "DiagnoseLib";
    source_.SetAttribute("Version", GetVersion());
    source_.SetAttribute("BuildDate", QuarvelBuildDate);
    log_.clear();
}

const char* CDiagnoseLib::GetBuildDate() const
{
    return QuarvelBuildDate;
}

bool CDiagnoseLib::RefuseLoad(const char* kind, const char* path)
{
    log_ += "ERROR: ";
    log_ += kind;
    log_ += " files cannot be read yet: \"" + PathText(path) + "\".\r\n";
    return false;
}

bool CDiagnoseLib::LoadOdxFile(const char* path, bool)
{
    return RefuseLoad("ODX", path);
}

bool CDiagnoseLib::LoadPdxFile(const char* path, bool, const char* const*, size_t)
{
    return RefuseLoad("PDX", path);
}

bool CDiagnoseLib::LoadCandelaFile(const char* path, bool)
{
    return RefuseLoad("CANdela", path);
}

bool CDiagnoseLib::LoadFolder(const char* searchPattern, bool, bool)
{
    return RefuseLoad("Diagnostic", searchPattern);
}

bool CDiagnoseLib::Build()
{
    return true;
}

void CDiagnoseLib::SetByteOrder(uint32_t)
{
}

bool CDiagnoseLib::SaveService(const char*, IUDSService*)
{
    return false;
}

bool CDiagnoseLib::SaveFunctionalClass(const char*, IFunctionalClass*)
{
    return false;
}

bool CDiagnoseLib::SaveEcu(const char*, IECU*)
{
    return false;
}

bool CDiagnoseLib::SaveAll(const char* path)
{
    log_ += "ERROR: DiagnoseLib files cannot be written yet: \"" + PathText(path) + "\".\r\n";
    return false;
}

uint32_t CDiagnoseLib::GetPdxEntryCount(const char*)
{
    return 0;
}

const char* CDiagnoseLib::GetPdxEntryName(const char*, uint32_t)
{
    pdxEntryName_.clear();
    return pdxEntryName_.c_str();
}

void CDiagnoseLib::SortParams()
{
}

void CDiagnoseLib::SetGroupingAndByteOrder(bool, uint32_t)
{
}

void CDiagnoseLib::SetGroupBySid(bool)
{
}

bool CDiagnoseLib::AddEcu(const char* name)
{
    log_ += "ERROR: ECUs cannot be created yet: \"" + PathText(name) + "\".\r\n";
    return false;
}

const char* CDiagnoseLib::GetServiceName(uint8_t serviceId) const
{
    std::string_view name;
    // The table's texts are literals, so their data ends with a zero.
    return FindUdsServiceName(serviceId, name) ? name.data() : nullptr;
}

bool CDiagnoseLib::AdoptDiagnoseLibElement(NanoXML* element)
{
    if (element == nullptr || element->GetName() != "DiagnoseLib") {
        return true;
    }
    while (NanoXML* child = element->GetChild(0, false)) {
        element->RemoveChild(child);
        source_.AddChild(child);
    }
    return true;
}

std::unique_ptr<NanoXML> CDiagnoseLib::CreateDiagnoseLibXml() const
{
    auto element = std::make_unique<NanoXML>();
    element->name = "DiagnoseLib";
    element->SetAttribute("version", GetVersion());
    for (const NanoXML* child : source_.GetChildren()) {
        if (child->GetName() == "ECU" || child->GetName() == "ExtDocument") {
            auto copy = std::make_unique<NanoXML>();
            copy->CopyFrom(child);
            element->AddChild(copy.release());
        }
    }
    return element;
}
