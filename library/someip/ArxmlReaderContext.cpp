#include "someip/ArxmlReaderContext.h"

#include "someip/CArxmlDatabase.h"
#include "someip/CEcu.h"
#include "xml/ArxmlRefs.h"
#include "xml/NanoXML.h"

namespace {

// The element callback of the shared document: hands every completed
// element to the context's index.
class ParseCallback {
public:
    explicit ParseCallback(ArxmlRefs& refs) : refs_(&refs) {}
    void operator()(NanoXML* element) const
    {
        // Texts of another tool's file: every XML reference in them counts.
        element->SetFlags(NanoXmlFlags::XmlText);
        refs_->OnElement(element);
    }

private:
    ArxmlRefs* refs_; // not owned
};

} // namespace

ArxmlReaderContext::ArxmlReaderContext(CArxmlDatabase& database)
    : database_(database), refs_(std::make_unique<ArxmlRefs>())
{
}

ArxmlReaderContext::~ArxmlReaderContext()
{
    if (ownsDocument_) {
        DeleteNanoXML(document_);
    }
    document_ = nullptr;
    refs_.reset();
}

uint8_t ArxmlReaderContext::LoadFile(const char* path)
{
    if (path == nullptr) {
        return 0;
    }
    if (document_ == nullptr) {
        document_ = new NanoXML();
        ownsDocument_ = true;
        if (parsedFiles_.empty()) {
            document_->SetElementCallback(ParseCallback(*refs_));
        }
    }
    const size_t names = refs_->GetCollectedNameCount();
    const size_t references = refs_->GetReferenceCount();
    NanoXmlParseResult result;
    const bool loaded = document_->LoadFile(path, false, result);
    if (result.status == NanoXmlParseStatus::FileNotRead) {
        // A read that failed part way takes its elements back out of the document.
        refs_->ForgetCollectedFrom(names, references);
    }
    if (!loaded) {
        return 0;
    }
    parsedFiles_.emplace_back(path);
    return 1;
}

void ArxmlReaderContext::Resolve()
{
    if (document_ != nullptr) {
        refs_->Resolve(document_);
    }
}

CEcu* ArxmlReaderContext::GetOrCreateEcu(std::string_view name)
{
    const std::string key(name);
    if (auto* found = static_cast<CEcu*>(database_.FindEcuByName(key.c_str()))) {
        return found;
    }
    auto* ecu = new CEcu(key);
    database_.AddEcu(ecu);
    return ecu;
}
