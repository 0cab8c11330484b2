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

// What a parse into the document element changes of it: its name, text,
// flags, and the attributes and children it appends.
class DocumentState {
public:
    explicit DocumentState(const NanoXML& document)
        : name_(document.name), text_(document.text), flags_(document.flags),
          attributes_(document.attributes.size()), children_(document.children.size())
    {
    }

    // Deletes what was appended since and puts the rest back.
    void Restore(NanoXML& document) const
    {
        while (document.children.size() > children_) {
            document.DeleteChildAt(document.children.size() - 1);
        }
        while (document.attributes.size() > attributes_) {
            DeleteNanoXmlAttribute(document.attributes.back());
            document.attributes.pop_back();
        }
        document.name = name_;
        document.text = text_;
        document.flags = flags_;
    }

private:
    NanoXmlString name_;
    NanoXmlString text_;
    uint8_t flags_;
    size_t attributes_;
    size_t children_;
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

uint8_t ArxmlReaderContext::LoadFile(const char* path, NanoXmlParseResult* outcome)
{
    NanoXmlParseResult result;
    if (path == nullptr) {
        if (outcome != nullptr) {
            *outcome = result;
        }
        return 0;
    }
    const bool madeDocument = document_ == nullptr;
    if (madeDocument) {
        document_ = new NanoXML();
        ownsDocument_ = true;
        if (parsedFiles_.empty()) {
            document_->SetElementCallback(ParseCallback(*refs_));
        }
    }
    // Another tool's file: "&#xB0;" is the character, not our byte form.
    document_->SetFlags(NanoXmlFlags::XmlText);
    const DocumentState before(*document_);
    const size_t names = refs_->GetCollectedNameCount();
    const size_t references = refs_->GetReferenceCount();
    const bool loaded = document_->LoadFile(path, false, result);
    if (outcome != nullptr) {
        *outcome = result;
    }
    if (loaded && result.Complete()) {
        parsedFiles_.emplace_back(path);
        return 1;
    }
    // A file not parsed whole adds nothing: its elements leave the index and the document.
    refs_->ForgetCollectedFrom(names, references);
    if (madeDocument) {
        DeleteNanoXML(document_);
        document_ = nullptr;
        ownsDocument_ = false;
    } else {
        before.Restore(*document_);
    }
    return 0;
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
    if (CEcu* again = database_.TakeBackEcu(key)) {
        return again;
    }
    auto* ecu = new CEcu(key);
    database_.AddEcu(ecu);
    return ecu;
}
