// An AUTOSAR system description (ARXML, schema releases 3 and 4) read into
// the ARXML network model: PDUs with their signals, and communication
// clusters with their ECUs. The object owns every PDU and cluster it lists.
#pragma once

#include "quarvel/INetConfigArxmlFile.h"

#include "arxml/ArxmlElementSearch.h"
#include "xml/ArxmlVersion.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Seconds the steps of the last Load took (for the benchmarks).
struct ArxmlLoadPhases {
    double parseAndCollect = 0; // parsing, with the reference index filled
    double resolve = 0;
    double readers = 0;
    double release = 0; // deleting the index and the document
};

class ArxmlCluster;
class ArxmlPdu;
class ArxmlRefs;
class NanoXML;

class NetConfigArxmlFile final : public INetConfigArxmlFile {
public:
    NetConfigArxmlFile();
    NetConfigArxmlFile(const NetConfigArxmlFile&) = delete;
    NetConfigArxmlFile& operator=(const NetConfigArxmlFile&) = delete;
    ~NetConfigArxmlFile() override;

    // Empties lists, log, version, loaded flag and path.
    void Clear() override;
    const char* GetLog() const override { return log_.c_str(); }
    // Null: ARXML files have no text dump.
    const char* Dump() override { return nullptr; }
    // Parses the file, resolves its references and reads its PDUs and
    // clusters behind those already listed. False, with nothing changed, when
    // the file cannot be opened or is empty; false with the line "XML parse
    // error in file: <path>.\r\n" when it is not well-formed XML. Neither
    // clears the object nor stores the path.
    bool Load(const wchar_t* path) override;
    bool Load(const char* path) override;
    // ARXML files are not written: always false, with a line in the log
    // that says so and names the path asked for (the stored one for Save).
    bool Save() override;
    bool SaveAs(const wchar_t* path) override;
    bool SaveAs(const char* path) override;
    const wchar_t* GetPath() const override { return path_.c_str(); }
    void SetPath(const wchar_t* path) override;
    const char* GetVersion() const override { return "1.19"; }
    NetFileType GetType() const override { return NetFileType::Arxml; }

    bool IsLoaded() const override { return loaded_ != 0; }
    size_t GetPduCount() const override { return pdus_.size(); }
    IArxmlPdu* GetPdu(size_t index) const override;
    IArxmlPdu* FindPduByName(const char* name) const override;
    size_t GetClusterCount() const override { return clusters_.size(); }
    IArxmlCluster* GetCluster(size_t index) const override;
    IArxmlCluster* FindClusterByName(const char* name) const override;

    // ---- Used by the readers ----------------------------------------------
    // Resolves the references collected while the document was parsed, sets
    // the loaded flag and runs the readers of the document's schema release;
    // a release-4 document that gives neither PDUs nor clusters is then read
    // as an ECU configuration.
    bool ReadFile(NanoXML* document);
    const ArxmlVersion& GetSchemaVersion() const { return version_; }
    // The reference index of the document being read; null outside Load.
    const ArxmlRefs* GetReferenceIndex() const { return refs_.get(); }
    void AppendLog(std::string_view text) { log_.append(text); }
    // Appends a non-null PDU, which the object then owns; returns it. With
    // the element it is read from, references to that element find it.
    ArxmlPdu* AppendPdu(std::unique_ptr<ArxmlPdu> pdu);
    ArxmlPdu* AppendPdu(std::unique_ptr<ArxmlPdu> pdu, const NanoXML* element);
    // The first PDU of exactly that name (an indexed look-up); null when none.
    ArxmlPdu* FindPdu(std::string_view name) const;
    // The path of an element of the document being read ("/Package/Name").
    const std::string& PathOf(const NanoXML* element) const { return elementPaths_.Of(element); }
    // Room for count more PDUs read from elements.
    void ReservePdus(size_t count);
    // The PDU read from that element; null when none (valid while ReadFile runs).
    ArxmlPdu* FindPduOf(const NanoXML* element) const;
    // The PDU a reference names, found by its path: the PDU of its target;
    // when it has none (a DEST naming another kind of PDU, or no DEST), the
    // PDU element of that path, else the first PDU of the path's last
    // segment; null when none.
    ArxmlPdu* FindReferencedPdu(const NanoXML* reference) const;
    // The model's own view of the lists (null when the index is out of range).
    ArxmlPdu* GetArxmlPdu(size_t index) const;
    ArxmlCluster* GetArxmlCluster(size_t index) const;
    // Appends a non-null cluster, which the object then owns; null is ignored.
    void AddCluster(std::unique_ptr<ArxmlCluster> cluster);

    // The elements the readers find by their kind below the AUTOSAR element,
    // each list in document order: PDU and communication-cluster elements of
    // the packages' ELEMENTS lists, and NM clusters wherever they stand. One
    // walk for the three, made on the first call during ReadFile.
    struct KindScan {
        std::vector<const NanoXML*> pdus;
        std::vector<const NanoXML*> clusters;
        std::vector<const NanoXML*> nmClusters;
    };
    const KindScan& ScanKinds(const NanoXML* autosar);

    // Workers of the reference resolver of the following loads; 0 (the
    // default) takes the count from the hardware.
    void SetResolverWorkerCount(unsigned count) { resolverWorkers_ = count; }
    const ArxmlLoadPhases& GetLastLoadPhases() const { return phases_; }

private:
    // The work of Load, which runs it so that no exception leaves the interface.
    bool ReadPath(const wchar_t* path);
    // Drops what points into the document being read.
    void ForgetDocument();

    std::string log_;
    ArxmlVersion version_;
    uint8_t loaded_ = 0;
    std::unique_ptr<ArxmlRefs> refs_; // exists only while Load runs
    std::vector<std::unique_ptr<ArxmlPdu>> pdus_;
    // The first PDU of each name; the names do not change once listed.
    std::unordered_map<std::string, ArxmlPdu*> pduIndex_;
    // The PDU of each PDU element and the tags of those elements; point into
    // the document: valid only while ReadFile runs.
    std::unordered_map<const NanoXML*, ArxmlPdu*> pduOfElement_;
    std::vector<std::string> pduTags_;
    mutable arxml::ElementPaths elementPaths_;
    std::vector<std::unique_ptr<ArxmlCluster>> clusters_;
    std::wstring path_;
    unsigned resolverWorkers_ = 0;
    ArxmlLoadPhases phases_;
    // Points into the document: valid only while ReadFile runs.
    KindScan kindScan_;
    const NanoXML* scannedRoot_ = nullptr;
};

