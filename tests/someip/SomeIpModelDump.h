// Everything a SOME/IP service database hands out through its interfaces,
// written as text one field a line, so that two databases can be compared
// field by field (and a difference shows where). Links between objects are
// written by the name of their target; the log is left out.
#pragma once

#include "quarvel/IApplicationEndpoint.h"
#include "quarvel/IArrayDataType.h"
#include "quarvel/IArxmlDatabase.h"
#include "quarvel/ICluster.h"
#include "quarvel/IEcu.h"
#include "quarvel/IEnumDataType.h"
#include "quarvel/IEthCommConn.h"
#include "quarvel/IEthernetCluster.h"
#include "quarvel/IEthernetPhysicalChannel.h"
#include "quarvel/IEventGroup.h"
#include "quarvel/IFieldDeployment.h"
#include "quarvel/IFieldGet.h"
#include "quarvel/IFieldNotifier.h"
#include "quarvel/IFieldSet.h"
#include "quarvel/IGlobalConfigDataType.h"
#include "quarvel/INetworkEndpoint.h"
#include "quarvel/INode.h"
#include "quarvel/IPdu.h"
#include "quarvel/IPduIdentifier.h"
#include "quarvel/IPduTriggering.h"
#include "quarvel/IPhysicalValue.h"
#include "quarvel/ISignal.h"
#include "quarvel/ISoAdConfig.h"
#include "quarvel/ISocketAddress.h"
#include "quarvel/ISocketConnection.h"
#include "quarvel/ISocketConnectionBundle.h"
#include "quarvel/ISomeIpServiceCfg.h"
#include "quarvel/ISomeIpSoAdCfg.h"
#include "quarvel/IStringDataType.h"
#include "quarvel/IStructDatatype.h"
#include "quarvel/IStructureDataType.h"
#include "quarvel/ITrivialDataType.h"
#include "quarvel/ITzoConfig.h"
#include "quarvel/ITzoService.h"
#include "quarvel/IValue.h"
#include "quarvel/IValueTableEntry.h"
#include "quarvel/IVariable.h"
#include "quarvel/IVectorDataType.h"
#include "quarvel/IVlanConfig.h"

#include <cstdio>
#include <string>

namespace someiptest {

// Turns a loaded database into indented text by walking its interfaces from the top: files, ECUs
// with their groups and services, the cluster, then the data types. Each object writes a heading
// line, opens a Level so that its fields stand one step deeper, and calls the methods of the
// objects it holds. All output passes through the Line overloads into one text, and the depth
// shared by the Level guards sets the indentation. Objects that are merely referred to go through
// Link, which writes a name and does not descend, so links that lead back cannot make the walk
// endless.
class ModelDump {
public:
    // Starts with an empty text, so one object can dump several databases in turn. The order of
    // the sections is part of the result. A missing cluster or configuration writes no line at
    // all, which a comparison shows as missing lines.
    std::string Database(IArxmlDatabase& database)
    {
        text_.clear();
        Line("files", database.GetLoadedFileCount());
        for (size_t i = 0; i < database.GetLoadedFileCount(); ++i) {
            Line("file", database.GetLoadedFileName(i));
        }
        for (size_t i = 0; i < database.GetEcuCount(); ++i) {
            Ecu(*database.GetEcu(i));
        }
        if (ICluster* cluster = database.GetCluster()) {
            Cluster(*cluster);
        }
        if (ITzoConfig* configuration = database.GetTzoConfig()) {
            TzoConfig(*configuration);
        }
        return text_;
    }

private:
    // Raises the depth for as long as it exists and lowers it again at the end of its block, on an
    // early return as well. It needs a name at each use: an unnamed one would be destroyed at the
    // end of its own statement and indent nothing. It is created after the heading line, so that
    // the heading stays on the outer step.
    struct Level {
        explicit Level(ModelDump& dump) : dump_(dump) { dump_.depth_ += 1; }
        ~Level() { dump_.depth_ -= 1; }
        ModelDump& dump_;
    };

    // The other overloads turn their value into text and end here, so indentation and line form
    // are decided in one place.
    void Line(const char* field, const std::string& value)
    {
        // Two spaces for each open Level: a field inside a PDU, itself inside a group of an ECU,
        // is at depth 3 and starts after 6 spaces.
        text_.append(2 * depth_, ' ');
        text_ += field;
        text_ += "=";
        text_ += value;
        text_ += "\n";
    }
    // Takes the texts that the interfaces return. A null pointer is written as (null), which keeps
    // it apart from an empty text and avoids building a string from null.
    void Line(const char* field, const char* value) { Line(field, std::string(value != nullptr ? value : "(null)")); }
    // Callers widen smaller integers to uint64_t themselves, because a 32-bit value would fit this
    // overload and the one for double equally well and the call would not compile. Where they use
    // braces, the compiler also refuses a signed value.
    void Line(const char* field, uint64_t value) { Line(field, std::to_string(value)); }
    // 17 significant digits are enough to tell any two different doubles apart, so a difference in
    // the last bit shows; 0.1 is written as 0.10000000000000001. The longest result has 24
    // characters and fits the buffer.
    void Line(const char* field, double value)
    {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.17g", value);
        Line(field, std::string(buffer));
    }
    // Writes the name of the target and does not go into it. A missing target is written as
    // (none), so a link that is lost in one of two databases shows as a changed line.
    template <class Named>
    void Link(const char* field, const Named* target)
    {
        Line(field, target != nullptr ? std::string("-> ") + target->GetName() : std::string("(none)"));
    }

    // The order of groups and services is the order in which the ECU gives them, so two databases
    // with the same objects in another order give different dumps.
    void Ecu(IEcu& ecu)
    {
        Line("ecu", ecu.GetName());
        Level level(*this);
        for (size_t i = 0; i < ecu.GetPduGroupCount(); ++i) {
            Group(*ecu.GetPduGroup(i));
        }
        for (size_t i = 0; i < ecu.GetServiceCount(); ++i) {
            Service(*ecu.GetService(i));
        }
    }

    // For direction and mode both the code and the text are written, here and for the other coded
    // fields, so a wrong text for a right code is noticed too.
    void Group(INode& group)
    {
        Line("group", group.GetName());
        Level level(*this);
        Line("direction", static_cast<uint64_t>(group.GetCommunicationDirection()));
        Line("directionText", group.GetCommunicationDirectionText());
        Line("mode", static_cast<uint64_t>(group.GetCommunicationMode()));
        Line("modeText", group.GetCommunicationModeText());
        for (size_t i = 0; i < group.GetPduCount(); ++i) {
            Pdu(*group.GetPdu(i));
        }
    }

    void Pdu(IPdu& pdu)
    {
        Line("pdu", pdu.GetName());
        Level level(*this);
        Line("length", uint64_t{pdu.GetLength()});
        Line("timeOffset", pdu.GetTimeOffset());
        Line("timePeriod", pdu.GetTimePeriod());
        Line("unusedBitPattern", uint64_t{pdu.GetUnusedBitPattern()});
        // A link, since the triggering itself points back to a PDU. Its own content is written
        // with the connections of the cluster.
        Link("triggering", pdu.GetPduTriggering());
        Line("kind", static_cast<uint64_t>(pdu.GetPduKind()));
        Line("kindName", pdu.GetPduKindName());
        for (size_t i = 0; i < pdu.GetSignalCount(); ++i) {
            Signal(*pdu.GetSignal(i));
        }
    }

    // The signal is written in full here, under its PDU; the triggerings further down refer to it
    // by name.
    void Signal(ISignal& signal)
    {
        Line("signal", signal.GetName());
        Level level(*this);
        Line("iSignal", signal.GetISignalName());
        Line("networkKind", static_cast<uint64_t>(signal.GetNetworkKind()));
        Line("networkKindText", signal.GetNetworkKindText());
        Line("dataTypePolicy", signal.GetDataTypePolicy());
        Line("initValue", uint64_t{signal.GetInitValue()});
        Line("length", uint64_t{signal.GetLength()});
        Line("baseType", signal.GetBaseTypeName());
        Line("baseTypeCategory", static_cast<uint64_t>(signal.GetBaseTypeCategory()));
        Line("baseTypeCategoryText", signal.GetBaseTypeCategoryText());
        Line("baseTypeEncoding", signal.GetBaseTypeEncoding());
        Line("byteOrder", static_cast<uint64_t>(signal.GetByteOrder()));
        Line("byteOrderText", signal.GetByteOrderText());
        Line("extraByte", uint64_t{signal.GetExtraByte()});
        Line("extraValues", signal.GetExtraValueCount());
        Line("startPosition", uint64_t{signal.GetStartPosition()});
        // A signal without a value table leaves these lines out.
        if (IValueTableEntry* table = signal.GetValueTable()) {
            Line("valueTable", table->GetName());
            // A second guard inside the first: the limits and values of the table stand one step
            // below the other fields of the signal, and the depth falls back at the closing brace.
            Level inner(*this);
            Line("lower", table->GetLowerLimit());
            Line("upper", table->GetUpperLimit());
            for (size_t i = 0; i < table->GetValueCount(); ++i) {
                const IPhysicalValue* value = table->GetValue(i);
                // One line holds the text and both limits of a value, as in name 1..3. The first
                // part is made a string so that the rest can be joined to it.
                Line("value", std::string(value->GetText()) + " " + std::to_string(value->GetLowerLimit()) + ".." +
                                  std::to_string(value->GetUpperLimit()));
            }
        }
    }

    // Works for any owner that can count and return services: field deployments, event groups,
    // socket configurations and structures. The services are written as links, because they are
    // what the walk comes from, and entering them again would not end.
    template <class Owner>
    void Services(const Owner& owner)
    {
        for (size_t i = 0; i < owner.GetServiceCount(); ++i) {
            Link("service", owner.GetService(i));
        }
    }

    // Writes the plain settings first, then the lists in a fixed order: field deployments, event
    // groups, socket configurations, structures and at last the declarations made from those
    // structures.
    void Service(ISomeIpServiceCfg& service)
    {
        Line("service", service.GetName());
        Level level(*this);
        Line("role", static_cast<uint64_t>(service.GetRole()));
        Line("roleText", service.GetRoleText());
        Line("instanceId", uint64_t{service.GetServiceInstanceId()});
        Line("interfaceId", uint64_t{service.GetServiceInterfaceId()});
        Line("majorVersion", uint64_t{service.GetMajorVersion()});
        Line("minorVersion", uint64_t{service.GetMinorVersion()});
        Line("timeToLive", uint64_t{service.GetTimeToLive()});
        Line("initialDelayMax", service.GetInitialDelayMax());
        Line("initialDelayMin", service.GetInitialDelayMin());
        Line("initialRepetitionsBaseDelay", service.GetInitialRepetitionsBaseDelay());
        Line("initialRepetitionsMax", uint64_t{service.GetInitialRepetitionsMax()});
        Line("cyclicDelay", service.GetCyclicDelay());
        Line("requestResponseDelayMin", service.GetRequestResponseDelayMin());
        Line("requestResponseDelayMax", service.GetRequestResponseDelayMax());
        Line("notifierFields", service.GetNotifierFieldCount());
        for (size_t i = 0; i < service.GetFieldDeploymentCount(); ++i) {
            const IFieldDeployment* field = service.GetFieldDeployment(i);
            Line("field", std::string(field->GetDeploymentName()) + " " + field->GetFieldName());
            // Created anew in each pass of the loop and gone at its end, so the next field starts
            // on the step of the service again.
            Level inner(*this);
            // Getter, notifier and setter can each be missing. Their lines have different names,
            // so it shows which of the three a field has.
            if (const IFieldGet* get = field->GetGetter()) {
                Line("get", std::string(get->GetName()) + " " + std::to_string(get->GetMethodId()) + " " +
                                get->GetTransportProtocol());
            }
            if (const IFieldNotifier* notifier = field->GetNotifier()) {
                Line("notifier", std::string(notifier->GetName()) + " " + std::to_string(notifier->GetEventId()) +
                                     " " + notifier->GetTransportProtocol());
            }
            if (const IFieldSet* set = field->GetSetter()) {
                Line("set", std::string(set->GetName()) + " " + std::to_string(set->GetMethodId()) + " " +
                                set->GetTransportProtocol());
            }
            Services(*field);
        }
        for (size_t i = 0; i < service.GetEventGroupCount(); ++i) {
            const IEventGroup* group = service.GetEventGroup(i);
            Line("eventGroup", std::string(group->GetName()) + " " + std::to_string(group->GetEventGroupId()));
            Level inner(*this);
            // Event references are texts here, not objects, so they are written as fields and not
            // as links.
            for (size_t k = 0; k < group->GetEventRefCount(); ++k) {
                Line("eventRef", group->GetEventRef(k));
            }
            Services(*group);
        }
        for (size_t i = 0; i < service.GetSoAdConfigCount(); ++i) {
            const ISomeIpSoAdCfg* configuration = service.GetSoAdConfig(i);
            Line("soAd", configuration->GetShortLabel());
            Level inner(*this);
            Line("clientIp", uint64_t{configuration->IsClientIpAddrFromConnectionRequest()});
            Line("clientPort", uint64_t{configuration->IsClientPortFromConnectionRequest()});
            Line("bufferSize", uint64_t{configuration->GetPduCollectionMaxBufferSize()});
            Line("runtimeIp", configuration->GetRuntimeIpAddressConfiguration());
            Line("runtimePort", configuration->GetRuntimePortConfiguration());
            // Can be null; the called method deals with that.
            SocketAddress(configuration->GetSocketAddress());
            Services(*configuration);
        }
        for (size_t i = 0; i < service.GetStructCount(); ++i) {
            Structure(*service.GetStruct(i));
        }
        // This value has several lines of its own. Line indents just the first of them, so the
        // following ones stand as they are in the declaration text.
        Line("declarations", service.GetStructDeclarations());
    }

    // Calls itself for a member that holds a structure, so the indentation shows the nesting. The
    // depth of the calls is the depth of the nested structures.
    void Structure(const IStructDatatype& structure)
    {
        Line("struct", structure.GetName());
        Level level(*this);
        Line("enumMembers", structure.GetEnumMemberCount());
        Line("instances", structure.GetInstanceCount());
        Services(structure);
        for (size_t i = 0; i < structure.GetMemberCount(); ++i) {
            const IVariable* member = structure.GetMember(i);
            Line("member", member->GetName());
            Level inner(*this);
            Line("typeCode", static_cast<uint64_t>(member->GetTypeCode()));
            Line("typeText", member->GetTypeText());
            Line("array", uint64_t{member->IsArray()});
            Line("arraySize", member->GetArraySize());
            Line("enumName", member->GetEnumName());
            // The linked member is written by its name alone; its own fields are not repeated
            // here.
            Link("linked", member->GetLinkedMember());
            for (size_t k = 0; k < member->GetValueCount(); ++k) {
                const IValue* value = member->GetValue(k);
                Line("value", std::string(value->GetSymbol()) + " " + value->GetLowerLimit() + ".." +
                                  value->GetUpperLimit());
            }
            // Asked first, because the structure is dereferenced in the call.
            if (member->HasStruct()) {
                Structure(*member->GetStruct());
            }
        }
    }

    // Takes a pointer so that callers can pass what a getter returns without a test of their own.
    // A missing address writes nothing, not even a heading.
    void SocketAddress(const ISocketAddress* address)
    {
        if (address == nullptr) {
            return;
        }
        Line("socketAddress", address->GetName());
        Level level(*this);
        // The endpoint and the connector are both optional and independent of each other. Their
        // guards live inside the two conditions, so both headings stand on the same step.
        if (const IApplicationEndpoint* endpoint = address->GetApplicationEndpoint()) {
            Line("applicationEndpoint", endpoint->GetName());
            Level inner(*this);
            Line("priority", uint64_t{endpoint->GetPriority()});
            Line("transport", static_cast<uint64_t>(endpoint->GetTransportProtocol()));
            Line("transportText", endpoint->GetTransportProtocolText());
            Line("dynamicPort", uint64_t{endpoint->IsPortDynamicallyAssigned()});
            Line("port", endpoint->GetPortNumber());
            // Written in full and not as a link, as the endpoints of the connector are below, so
            // the content of one endpoint can appear more than once in a dump.
            NetworkEndpoint(endpoint->GetNetworkEndpoint());
        }
        if (const IEthCommConn* connector = address->GetCommunicationConnector()) {
            Line("connector", connector->GetName());
            Level inner(*this);
            Line("pncGateway", connector->GetPncGatewayType());
            Line("mtu", uint64_t{connector->GetMaximumTransmissionUnit()});
            for (size_t i = 0; i < connector->GetNetworkEndpointCount(); ++i) {
                NetworkEndpoint(connector->GetNetworkEndpoint(i));
            }
        }
    }

    // Shared by application endpoints and connectors; null writes nothing, as with a socket
    // address.
    void NetworkEndpoint(const INetworkEndpoint* endpoint)
    {
        if (endpoint == nullptr) {
            return;
        }
        Line("networkEndpoint", endpoint->GetName());
        Level level(*this);
        Line("router", endpoint->GetDefaultRouter());
        Line("ipv6", endpoint->GetIpv6Address());
        Line("ipv6Source", endpoint->GetIpv6AddressSource());
    }

    // The cluster side of the model, from the Ethernet clusters to their channel and on to bundles
    // and connections. The ECUs were written before it, so the PDUs that are named here have
    // already appeared in full if an ECU has them.
    void Cluster(ICluster& cluster)
    {
        Line("cluster", cluster.GetName());
        Level level(*this);
        for (size_t i = 0; i < cluster.GetEthernetClusterCount(); ++i) {
            const IEthernetCluster* ethernet = cluster.GetEthernetCluster(i);
            Line("ethernetCluster", ethernet->GetName());
            Level inner(*this);
            Line("protocol", std::string(ethernet->GetProtocolName()) + " " + ethernet->GetProtocolVersion());
            if (const IEthernetPhysicalChannel* channel = ethernet->GetPhysicalChannel()) {
                Channel(*channel);
            }
        }
    }

    // The VLAN takes one line and is left out when there is none.
    void Channel(const IEthernetPhysicalChannel& channel)
    {
        Line("channel", channel.GetName());
        Level level(*this);
        if (const IVlanConfig* vlan = channel.GetVlanConfig()) {
            Line("vlan", std::string(vlan->GetName()) + " " + std::to_string(vlan->GetVlanId()));
        }
        const ISoAdConfig* configuration = channel.GetSoAdConfig();
        // The test for null is part of the loop condition, so a channel without a configuration
        // ends after its VLAN line.
        for (size_t i = 0; configuration != nullptr && i < configuration->GetConnectionBundleCount(); ++i) {
            const ISocketConnectionBundle* bundle = configuration->GetConnectionBundle(i);
            Line("bundle", bundle->GetName());
            Level inner(*this);
            // The address of the bundle itself; each connection below writes its own address in
            // addition.
            SocketAddress(bundle->GetSocketAddress());
            for (size_t k = 0; k < bundle->GetConnectionCount(); ++k) {
                Connection(*bundle->GetConnection(k));
            }
        }
    }

    // Writes the connection settings and its remote details, then one block for each PDU
    // identifier, headed by the header id, since that number is all the heading has to tell the
    // blocks apart.
    void Connection(const ISocketConnection& connection)
    {
        Line("connection", connection.GetShortLabel());
        Level level(*this);
        Line("clientIp", uint64_t{connection.IsClientIpAddrFromConnectionRequest()});
        Line("clientPort", uint64_t{connection.IsClientPortFromConnectionRequest()});
        Line("bufferSize", uint64_t{connection.GetPduCollectionMaxBufferSize()});
        Line("runtimeIp", connection.GetRuntimeIpAddressConfiguration());
        Line("runtimePort", connection.GetRuntimePortConfiguration());
        SocketAddress(connection.GetSocketAddress());
        for (size_t i = 0; i < connection.GetPduIdentifierCount(); ++i) {
            const IPduIdentifier* identifier = connection.GetPduIdentifier(i);
            Line("pduIdentifier", uint64_t{identifier->GetHeaderId()});
            Level inner(*this);
            Line("semantics", identifier->GetPduCollectionSemantics());
            Line("trigger", identifier->GetPduCollectionTrigger());
            // An identifier without a triggering keeps its semantics and trigger lines and has
            // nothing below them.
            if (const IPduTriggering* triggering = identifier->GetPduTriggering()) {
                Line("triggering", triggering->GetName());
                Level deeper(*this);
                // The name alone cannot show whether the PDU points back to this very triggering,
                // as two could share a name. The next line therefore compares the pointers: it
                // gives 1 when they agree or when there is no PDU, and 0 when the PDU has another
                // triggering or none.
                Link("pdu", triggering->GetPdu());
                // Both ends of the link agree.
                Line("pduLinksBack", uint64_t{triggering->GetPdu() == nullptr ||
                                              triggering->GetPdu()->GetPduTriggering() == triggering});
                for (size_t k = 0; k < triggering->GetSignalCount(); ++k) {
                    Link("signal", triggering->GetSignal(k));
                }
            }
        }
    }

    // Works in two parts. The services name their scope and structures by link; the types
    // themselves are then written in full, starting from the root scope, so their content is not
    // repeated for each service.
    void TzoConfig(ITzoConfig& configuration)
    {
        Line("tzo", "");
        Level level(*this);
        for (size_t i = 0; i < configuration.GetServiceCount(); ++i) {
            const ITzoService* service = configuration.GetService(i);
            Line("tzoService", service->GetName());
            Level inner(*this);
            Link("scope", service->GetGlobalDataType());
            for (size_t k = 0; k < service->GetDataTypeCount(); ++k) {
                Link("structure", service->GetDataType(k));
            }
        }
        // Without a root scope the dump ends after the services.
        if (IGlobalConfigDataType* root = configuration.GetGlobalDataType()) {
            DataType(*root);
        }
    }

    // Finds out what a type offers by asking for each interface in turn; a cast that does not fit
    // gives null and its block is skipped. The tests are separate and not alternatives, so a type
    // with several interfaces has all their fields written. The method calls itself just for the
    // types inside a scope.
    void DataType(IDataType& type)
    {
        Line("type", type.GetName());
        Level level(*this);
        Line("category", static_cast<uint64_t>(type.GetCategory()));
        // The walk goes from a scope down to its types, so the parent must stay a link or it would
        // lead straight back up.
        Link("parent", type.GetParent());
        if (const auto* trivial = dynamic_cast<const ITrivialDataType*>(&type)) {
            Line("baseType", trivial->GetBaseTypeName());
            Line("cppCode", uint64_t{trivial->GetCppTypeCode()});
            Line("bits", uint64_t{trivial->GetBitSize()});
            Line("byteOrder", uint64_t{trivial->GetByteOrder()});
            Line("native", trivial->GetNativeDeclaration());
        }
        if (const auto* structure = dynamic_cast<const IStructureDataType*>(&type)) {
            for (size_t i = 0; i < structure->GetMemberTypeCount(); ++i) {
                // Types used by a structure are links, so structures that refer to each other do
                // not make the walk endless.
                Link("memberType", structure->GetMemberType(i));
            }
            for (size_t i = 0; i < structure->GetMemberCount(); ++i) {
                const char* name = structure->GetMemberName(i);
                // The name comes from the index, the type from the look-up by that name, so the
                // dump also covers the look-up. The result is used at once, which requires that a
                // listed name can be found.
                Line("member", std::string(name) + " -> " + structure->FindMemberByName(name)->GetName());
            }
        }
        if (const auto* array = dynamic_cast<const IArrayDataType*>(&type)) {
            Line("size", uint64_t{array->GetSize()});
            Link("element", array->GetElementType());
        }
        if (const auto* enumeration = dynamic_cast<const IEnumDataType*>(&type)) {
            Line("text", enumeration->GetText());
            Link("base", enumeration->GetBaseType());
            for (size_t i = 0; i < enumeration->GetEnumeratorCount(); ++i) {
                const char* symbol = enumeration->GetEnumeratorName(i);
                // As with structure members, the value is fetched by symbol and not by index, so a
                // look-up that returns the value of another symbol changes this line.
                Line("enumerator", std::string(symbol) + "=" + std::to_string(enumeration->GetEnumeratorValue(symbol)));
            }
        }
        if (const auto* string = dynamic_cast<const IStringDataType*>(&type)) {
            Link("character", string->GetCharacterType());
            Line("cpp", string->GetCppTypeName());
        }
        if (const auto* vector = dynamic_cast<const IVectorDataType*>(&type)) {
            Link("element", vector->GetElementType());
            Line("cpp", vector->GetCppTypeName());
        }
        // Comes last, so the fields of the scope stand before the types in it. The pointer is not
        // const because the types are passed on as modifiable references.
        if (auto* scope = dynamic_cast<IGlobalConfigDataType*>(&type)) {
            for (size_t i = 0; i < scope->GetDataTypeCount(); ++i) {
                DataType(*scope->GetDataType(i));
            }
        }
    }

    // Grows by one Line at a time and is returned as a copy, so a result stays valid when the next
    // dump clears it.
    std::string text_;
    // The number of Level guards that exist at the moment. It is back at 0 when the walk is over,
    // so a second dump starts at the left edge again.
    size_t depth_ = 0;
};

// The dump of a database (see ModelDump).
inline std::string DumpModel(IArxmlDatabase& database)
{
    // The dumping object lives just for this statement; the text is returned by value and outlives
    // it.
    return ModelDump().Database(database);
}

} // namespace someiptest
