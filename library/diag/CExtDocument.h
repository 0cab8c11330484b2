// A document carried inside a CANdela file (a job file or shared data), with
// its content bytes.
#pragma once

#include "quarvel/IExtDocument.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class NanoXML;

class CExtDocument final : public IExtDocument {
public:
    // Every text empty, no content.
    CExtDocument() = default;
    CExtDocument(const CExtDocument&) = delete;
    CExtDocument& operator=(const CExtDocument&) = delete;
    ~CExtDocument() override = default;

    const char* GetFileName() const override { return fileName.c_str(); }
    bool IsJobFile() const override { return isJobFile; }
    const char* GetCreationDateTime() const override { return creationDateTime.c_str(); }
    const char* GetChangedDateTime() const override { return changedDateTime.c_str(); }
    const char* GetSyntax() const override { return syntax.c_str(); }
    const char* GetVersion() const override { return version.c_str(); }
    const char* GetUsage() const override { return usage.c_str(); }
    size_t GetContentLength() const override { return content_ ? contentLength_ : 0; }
    const unsigned char* GetContent() const override { return content_.get(); }
    const char* GetId() const override { return id.c_str(); }

    // Takes the content buffer of length bytes; a null buffer or length 0
    // leaves the document without content.
    void SetContent(std::unique_ptr<unsigned char[]> content, size_t length);

    // A document from a CANdela "EXTDOC" element; of another element only its
    // id. The content is the Base64 text of "FILECONTENTS" without blanks,
    // CR, LF and tabs, decoded up to its first byte that is no Base64.
    static std::unique_ptr<CExtDocument> ReadCandelaExtDoc(const NanoXML* element);

    // A new "ExtDocument" element whose text is the content in Base64; the
    // caller owns it. The id is not written.
    std::unique_ptr<NanoXML> WriteXml() const;
    // Reads an "ExtDocument" element: its attributes and, from its Base64
    // text, the content (its length is what the text decodes to). False, and
    // nothing changed, for null or another name.
    bool ReadXml(const NanoXML* element);

    // Fields the readers fill directly.
    std::string fileName;
    std::string creationDateTime;
    std::string changedDateTime;
    std::string syntax;
    std::string version;
    std::string usage;
    std::string id;
    bool isJobFile = false;
    // The load that parked the document it was read from (CDiagnoseLib::GetSourceOf); 0: none.
    uint32_t source = 0;

private:
    size_t contentLength_ = 0;
    std::unique_ptr<unsigned char[]> content_;
};
