// The root object of the library. It creates, owns and deletes every top-level
// object; a host obtains it from CreateQuarvelInstance and returns it to
// DeleteQuarvelInstance. The host never deletes library objects itself.
#pragma once

class IArxmlDatabase;
class IDiagnoseLib;
class INetConfig;
class INetConfigArxmlFile;
class INetConfigDbcFile;
class INetConfigLdfFile;

class IQuarvel {
public:
    virtual ~IQuarvel() = default;

    // Ends every object made by the Create operations except the SOME/IP
    // databases, and resets the root element.
    virtual void Clear() = 0;
    // Reads a workspace file into the newest network configuration and
    // diagnostic library.
    virtual bool LoadWorkspace(const char* path) = 0;
    // Writes every network configuration and diagnostic library to a
    // workspace file.
    virtual bool SaveWorkspace(const char* path) = 0;

    // Each Create operation returns a new object that the root owns; never null.
    virtual INetConfig* CreateNetConfig() = 0;
    virtual INetConfigDbcFile* CreateNetConfigDbcFile() = 0;
    virtual INetConfigLdfFile* CreateNetConfigLdfFile() = 0;
    virtual INetConfigArxmlFile* CreateNetConfigArxmlFile() = 0;
    virtual IDiagnoseLib* CreateDiagnoseLib() = 0;
    virtual IArxmlDatabase* CreateArxmlDatabase() = 0;

    // Each Delete operation destroys an object that this root created and
    // still holds and gives true; anything else gives false and is not touched.
    virtual bool DeleteNetConfig(INetConfig* object) = 0;
    virtual bool DeleteNetConfigDbcFile(INetConfigDbcFile* object) = 0;
    virtual bool DeleteNetConfigLdfFile(INetConfigLdfFile* object) = 0;
    virtual bool DeleteNetConfigArxmlFile(INetConfigArxmlFile* object) = 0;
    virtual bool DeleteDiagnoseLib(IDiagnoseLib* object) = 0;
    virtual bool DeleteArxmlDatabase(IArxmlDatabase* object) = 0;

    // "1.00.41.05".
    virtual const char* GetVersion() const = 0;
    // "Jun  1 2022".
    virtual const char* GetBuildDate() const = 0;
};

// The two exports of libQuarvel.so.
extern "C" {
// A new root object; null while the library is not ready.
typedef IQuarvel* (*CreateQuarvelInstanceFunction)();
// Destroys a root made by CreateQuarvelInstance; false for anything else.
typedef bool (*DeleteQuarvelInstanceFunction)(IQuarvel* instance);
}
