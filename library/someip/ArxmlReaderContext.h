// Parsing state that the readers of the SOME/IP service database share: the
// one document every input file is parsed into, the reference index that
// links its references, and the files parsed so far. One per database,
// replaced on every Clear.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ArxmlRefs;
class CArxmlDatabase;
class CEcu;
class CEthernetCluster;
class CEthernetPhysicalChannel;
class CNetworkEndpoint;
class CNode;
class CPdu;
class CPduIdentifier;
class CSignal;
class CSocketAddress;
class CSocketConnection;
class CSocketConnectionBundle;
class CSomeIpSoAdCfg;
class NanoXML;
struct NanoXmlParseResult;

class ArxmlReaderContext {
public:
    // database (not owned) is the owner of the context.
    explicit ArxmlReaderContext(CArxmlDatabase& database);
    // Deletes the document when the context made it, then the index.
    ~ArxmlReaderContext();

    ArxmlReaderContext(const ArxmlReaderContext&) = delete;
    ArxmlReaderContext& operator=(const ArxmlReaderContext&) = delete;

    CArxmlDatabase& GetDatabase() { return database_; }
    ArxmlRefs& GetRefs() { return *refs_; }
    // The shared document; null until a file was parsed.
    NanoXML* GetDocument() const { return document_; }
    bool OwnsDocument() const { return ownsDocument_; }
    const std::vector<std::string>& GetParsedFiles() const { return parsedFiles_; }

    // Parses the file into the shared document (made on the first call, with
    // the index's collector as its element callback); 1 when the file was
    // parsed whole, the path then listed as parsed. Else 0, and whatever the
    // file brought is taken back out of the document and the index. outcome
    // (when not null) receives the parser's result.
    uint8_t LoadFile(const char* path, NanoXmlParseResult* outcome = nullptr);
    // Links every collected reference of the document; nothing without one.
    void Resolve();
    // The database's ECU of exactly that name (one an earlier read made is
    // taken back), else a new one appended to it.
    CEcu* GetOrCreateEcu(std::string_view name);

    // ---- Readers, run by the database in this order ----------------------------
    // Merges repeated containers (the index and links following), then reads
    // the ECUs of the package "ECU" two levels below the document element
    // with their PDU groups, PDUs and signals.
    void ReadEcus();
    // The socket-adapter configurations of the package "Cluster"; the text
    // of what was matched.
    std::string ReadSoAdConfigs();
    // The service instances of the package "tzo".
    std::string ReadServiceInstances();
    // The Ethernet topology of the package "Cluster".
    std::string ReadEthernetClusters();

    // ---- Steps of ReadEcus ----------------------------------------------------------
    // Direction, mode and PDUs of an I-SIGNAL-I-PDU-GROUP element.
    void ReadPduGroup(CNode& group, const NanoXML& element);
    // Length, unused bit pattern, signals and timing of an I-SIGNAL-I-PDU element.
    void ReadPdu(CPdu& pdu, const NanoXML& element);
    // Base type, system signal and value table of an I-SIGNAL element.
    void ReadSignal(CSignal& signal, const NanoXML& element);

    // ---- Steps of ReadEthernetClusters (each returns the texts of its steps) --
    // Name, protocol texts and first physical channel of an ETHERNET-CLUSTER.
    std::string ReadEthernetCluster(const NanoXML* element, CEthernetCluster* cluster);
    // Name, VLAN and socket-adapter configuration of an ETHERNET-PHYSICAL-CHANNEL.
    std::string ReadEthernetPhysicalChannel(const NanoXML* element, CEthernetPhysicalChannel* channel);
    // Name, server socket address and connections of a socket-connection bundle.
    std::string ReadSocketConnectionBundle(const NanoXML* element, CSocketConnectionBundle* bundle);
    // Flags, texts, socket address and PDU identifiers of a socket connection.
    std::string ReadSocketConnection(const NanoXML* element, CSocketConnection* connection);
    // Name, application endpoint and multicast connector of a SOCKET-ADDRESS;
    // also used by ReadSoAdConfigs.
    std::string ReadSocketAddress(const NanoXML* element, CSocketAddress* address);
    // Name and IPv6 configuration of a NETWORK-ENDPOINT.
    std::string ReadNetworkEndpoint(const NanoXML* element, CNetworkEndpoint* endpoint);
    // Header id, collection texts and the PDU triggering, linked both ways to
    // the PDU of the ECU model that has its I-PDU's name.
    std::string ReadPduIdentifier(const NanoXML* element, CPduIdentifier* identifier);

private:
    // The ECU the service readers attach their services to (the database's
    // first), when there is one and a document to read.
    CEcu* ServiceTargetEcu() const;
    // The one AR-PACKAGE whose SHORT-NAME holds exactly the name; null when
    // no package or several have it.
    const NanoXML* FindUniquePackage(const std::string& name) const;
    // The connection's flags, buffer size, texts and socket address into a
    // socket-adapter configuration.
    void ReadSoAdConnection(const NanoXML& connection, CSomeIpSoAdCfg& configuration);

    CArxmlDatabase& database_;
    std::unique_ptr<ArxmlRefs> refs_; // owned
    NanoXML* document_ = nullptr;     // owned when ownsDocument_
    bool ownsDocument_ = false;
    std::vector<std::string> parsedFiles_;
};

// The data-type and structure readers; each returns the text the database
// appends to its log.
std::string ReadAraDataTypes(ArxmlReaderContext& context);
std::string ReadTzoStdTypes(ArxmlReaderContext& context);
std::string ReadTzoServiceDataTypes(ArxmlReaderContext& context);
