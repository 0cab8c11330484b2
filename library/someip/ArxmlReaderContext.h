// Parsing state that the readers of the SOME/IP service database share: the
// one document every input file is parsed into and the files parsed so far.
#pragma once

#include <memory>
#include <string>
#include <vector>

class CArxmlDatabase;
class NanoXML;

class ArxmlReaderContext {
public:
    // database (not owned) is the owner of the context.
    explicit ArxmlReaderContext(CArxmlDatabase& database);
    ~ArxmlReaderContext();

    ArxmlReaderContext(const ArxmlReaderContext&) = delete;
    ArxmlReaderContext& operator=(const ArxmlReaderContext&) = delete;

    CArxmlDatabase& GetDatabase() { return database_; }
    // The shared document; null until a file was parsed.
    NanoXML* GetDocument() const { return document_.get(); }
    const std::vector<std::string>& GetParsedFiles() const { return parsedFiles_; }

private:
    CArxmlDatabase& database_;
    std::unique_ptr<NanoXML> document_; // owned
    std::vector<std::string> parsedFiles_;
};
