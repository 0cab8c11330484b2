// The CANdela step of a build: every parked "CANDELA" document gives one ECU
// per variant and one external document per stored, shared-data or job-file
// document.
#include "diag/CDiagnoseLib.h"

#include "diag/CandelaReadContext.h"
#include "util/Platform.h"
#include "util/TextUtil.h"

#include <string_view>

bool CDiagnoseLib::ProcessCandelaDocuments()
{
    uint32_t start = platform::GetTickCount();
    bool result = false;
    uint64_t elements = 0;
    // Counted before any reading, because the state takes the element total of all CANdela
    // documents together, each root included.
    for (const NanoXML* document : source_.GetChildren()) {
        if (document->GetName() == "CANDELA") {
            elements += 1 + document->CountDescendants();
        }
    }
    CandelaBuildState state(candelaLimits_, elements);
    for (const NanoXML* document : source_.GetChildren()) {
        if (document->GetName() != "CANDELA") {
            continue;
        }
        // One document is enough for true, even if no ECU comes out of it.
        result = true;
        start = platform::GetTickCount();
        state.StartDocument();
        SetSourceFormatVersion("CANDELA_" + document->GetAttribute("dtdvers"));
        for (const NanoXML* ecuDocument : document->GetChildren()) {
            if (ecuDocument->GetName() != "ECUDOC") {
                continue;
            }
            if (const NanoXML* ecu = ecuDocument->FindChild(std::string_view("ECU"))) {
                for (const NanoXML* variant : ecu->GetChildren()) {
                    // Tested before each variant: once the state is exhausted the remaining
                    // variants are skipped, while external documents are still read.
                    if (variant->GetName() == "VAR" && !state.IsExhausted()) {
                        // The source is set only on an ECU that AppendEcu hands back; null is
                        // passed over.
                        if (CECU* read = AppendEcu(CECU::ReadCandelaEcuDoc(ecu, variant, &state))) {
                            read->source = GetSourceOf(document);
                        }
                    }
                }
            }
            // Documents stored in the description itself come first, as they stand in it.
            if (const NanoXML* storage = ecuDocument->FindChild(std::string_view("EXTSTORAGEITEMS"))) {
                for (const NanoXML* item : storage->GetChildren()) {
                    if (item->GetName() == "EXTSTORAGEITEM") {
                        AddCandelaExtDocuments(item);
                    }
                }
            }
            // May pass null when the element is missing; the callee ignores it.
            AddCandelaExtDocuments(ecuDocument->FindChild(std::string_view("ECUSHAREDDATA")));
            if (const NanoXML* jobFiles = ecuDocument->FindChild(std::string_view("JOBFILES"))) {
                for (const NanoXML* jobFile : jobFiles->GetChildren()) {
                    if (jobFile->GetName() == "JOBFILE") {
                        AddCandelaExtDocuments(jobFile);
                    }
                }
            }
        }
    }
    AddTimeCdd(platform::GetTickCount() - start);
    // The state serves all documents, so its log is appended once, after the last of them.
    AppendLog(state.Log());
    return result;
}

void CDiagnoseLib::AddCandelaExtDocuments(const NanoXML* element)
{
    if (element == nullptr) {
        return;
    }
    // Looks at direct children only, which is why the caller walks the storage items and job files
    // itself.
    for (const NanoXML* child : element->GetChildren()) {
        if (child->GetName() == "EXTDOC") {
            AppendExtDocument(CExtDocument::ReadCandelaExtDoc(child));
        }
    }
}

// Never returns null: each early return hands back the document as far as it was filled, down to
// an empty one for a null element.
std::unique_ptr<CExtDocument> CExtDocument::ReadCandelaExtDoc(const NanoXML* element)
{
    auto document = std::make_unique<CExtDocument>();
    if (element == nullptr) {
        return document;
    }
    // Set before the name check, so an element of another name still yields a document with an ID,
    // and nothing else.
    document->id = element->GetXPath("id");
    if (element->GetName() != "EXTDOC") {
        return document;
    }
    const NanoXML* parent = element->GetParent();
    // The parent decides whether this is a job file; version and syntax stand on the JOBFILE
    // element, not on the EXTDOC.
    if (parent != nullptr && parent->GetName() == "JOBFILE") {
        document->version = parent->GetAttribute("version");
        document->syntax = parent->GetAttribute("syntax");
        document->isJobFile = true;
    }
    document->usage = element->GetAttribute("usage");
    document->creationDateTime = element->GetAttribute("creationdt");
    document->changedDateTime = element->GetAttribute("changedt");
    document->fileName = GetCandelaChildText(element, "FILENAME");
    const NanoXML* contents = element->FindChild(std::string_view("FILECONTENTS"));
    // Without contents the document keeps its usage, dates and file name, and SetContent is not
    // called.
    if (contents == nullptr) {
        return document;
    }
    std::string encoded = contents->GetText();
    // Line breaks and indentation in the XML text are no part of the Base64 data, so the decoder
    // gets one unbroken run: "QUJD", a line break and "RA==" become "QUJDRA==", which stands for
    // the 4 bytes "ABCD".
    for (const char* space : {" ", "\r", "\n", "\t"}) {
        ReplaceAll(encoded, space, "");
    }
    size_t length = 0;
    // The decoder reports the byte count through length, so it must run before SetContent takes
    // over the buffer together with that count.
    std::unique_ptr<unsigned char[]> content = Base64Decode(encoded, length);
    document->SetContent(std::move(content), length);
    return document;
}
