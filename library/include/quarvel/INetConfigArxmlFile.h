// An AUTOSAR system description (ARXML) read into its network model.
#pragma once

#include "quarvel/INetFile.h"

#include <cstddef>

class IArxmlCluster;
class IArxmlPdu;

class INetConfigArxmlFile : public INetFile {
public:
    ~INetConfigArxmlFile() override = default;

    // True once a file was read.
    virtual bool IsLoaded() const = 0;
    virtual size_t GetPduCount() const = 0;
    // PDU at index; null when out of range.
    virtual IArxmlPdu* GetPdu(size_t index) const = 0;
    virtual IArxmlPdu* FindPduByName(const char* name) const = 0;
    virtual size_t GetClusterCount() const = 0;
    virtual IArxmlCluster* GetCluster(size_t index) const = 0;
    virtual IArxmlCluster* FindClusterByName(const char* name) const = 0;
};
