#include "XmlDocumentRoot.h"

#include "util/TextUtil.h"
#include "xml/ArxmlRefs.h"
#include "xml/ArxmlContainerMerge.h"
#include "xml/NanoXML.h"

#include <zip.h>

#include <algorithm>
#include <memory>
#include <new>
#include <system_error>

namespace {

struct DocumentDeleter {
    void operator()(NanoXML* element) const { DeleteNanoXML(element); }
};
using Document = std::unique_ptr<NanoXML, DocumentDeleter>;

// Thrown by the element callback of a parse that is no longer wanted; the
// parser lets go of everything on the way out.
struct ParseCancelled {};

void DeleteDocuments(std::vector<NanoXML*>& documents)
{
    for (NanoXML* document : documents) {
        DeleteNanoXML(document);
    }
    documents.clear();
}

// The source-file index the parse of a file gave its elements: the parsed
// elements hold it, and another file loaded meanwhile on another thread
// makes the last index of the list another one.
uint16_t ParsedSourceIndex(const NanoXML& document)
{
    for (const NanoXML* child : document.GetChildren()) {
        if (child->GetSourceFileCount() != 0) {
            return child->GetSourceFileIndex(0);
        }
    }
    return NanoXmlSourceFiles::LastIndex();
}

// An ODX entry of a PDX archive: not a directory, and an extension (the
// text after the last ".", lower-cased) that begins with "odx".
bool IsOdxEntry(const zip_stat_t& stat)
{
    const std::string name = stat.name != nullptr ? stat.name : "";
    if (name.empty() || name.back() == '/') {
        return false;
    }
    const size_t dot = name.rfind('.');
    const std::string extension = ToLower(dot == std::string::npos ? name : name.substr(dot + 1));
    return extension.compare(0, 3, "odx") == 0;
}

// The bytes of the entry, exactly its stated size of them; false when they
// cannot be read (a size the archive states but cannot hold included).
bool ReadEntry(zip_t* archive, zip_uint64_t index, const zip_stat_t& stat, std::string& content)
{
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (file == nullptr) {
        return false;
    }
    bool read = false;
    try {
        // The stated size is only a claim: the content grows as the data
        // arrives, so that an archive stating a huge entry costs only the
        // bytes it really holds.
        content.clear();
        constexpr zip_uint64_t kBlock = zip_uint64_t(64) << 10;
        std::unique_ptr<char[]> block(new char[kBlock]);
        zip_uint64_t total = 0;
        zip_int64_t got = 0;
        while (total < stat.size && (got = zip_fread(file, block.get(), std::min(kBlock, stat.size - total))) > 0) {
            content.append(block.get(), static_cast<size_t>(got));
            total += static_cast<zip_uint64_t>(got);
        }
        read = got >= 0 && total == stat.size;
    } catch (const std::bad_alloc&) {
        read = false;
    }
    zip_fclose(file);
    if (!read) {
        content.clear();
    }
    return read;
}

// Parses the ODX entries of the archive; each top-level "ODX" element goes to
// parsed with "DiagnoseLibSrc" = archive + "/" + entry and the archive's
// source-file index on every element. An entry that cannot be read or parsed
// adds its line to error and is left out.
bool ParsePdx(const std::string& path, const std::vector<std::string>& exclusions, std::vector<NanoXML*>& parsed,
              std::string& error)
{
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (archive == nullptr) {
        error = "ERROR: unable to open file " + path;
        return false;
    }
    const uint16_t source = NanoXmlSourceFiles::Add(path);
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0 || !IsOdxEntry(stat) ||
            (stat.valid & ZIP_STAT_SIZE) == 0 || stat.size == 0) {
            continue;
        }
        const std::string name = stat.name;
        if (std::find(exclusions.begin(), exclusions.end(), name) != exclusions.end()) {
            continue;
        }
        std::string content;
        if (!ReadEntry(archive, static_cast<zip_uint64_t>(i), stat, content)) {
            error += "ERROR during extracting ODX file from PDX: \"" + EscapeControlBytes(name) + "\"\n";
            continue;
        }
        Document entry(CreateXmlDocument(name.c_str(), "", false));
        entry->SetElementCallback([source](NanoXML* element) { element->AddSourceFile(source); });
        NanoXmlParseResult result;
        entry->Parse(content.c_str(), false, content.size(), 0, 0, result);
        if (!result.Complete()) {
            error += "ERROR: the ODX entry \"" + EscapeControlBytes(name) + "\" of " + path + " is not complete XML" +
                     (result.Refused() ? ": " + result.Message() : std::string()) + "\n";
            continue;
        }
        // The entry element is the document element itself.
        if (entry->GetName() == "ODX") {
            NanoXML* odx = entry.release();
            odx->SetElementCallback(nullptr);
            odx->AddSourceFile(source);
            odx->SetAttribute("DiagnoseLibSrc", (path + "/" + name).c_str());
            parsed.push_back(odx);
        }
    }
    zip_close(archive);
    if (parsed.empty() && error.empty()) {
        error = "ERROR: no ODX entry in " + path;
    }
    return !parsed.empty();
}

} // namespace

XmlDocumentRoot::XmlDocumentRoot() : refs_(std::make_unique<ArxmlRefs>()) {}

XmlDocumentRoot::Background::~Background()
{
    for (Parsed& result : results) {
        DeleteDocuments(result.documents);
    }
}

XmlDocumentRoot::~XmlDocumentRoot()
{
    // A parse on its own thread still adds to the index: it stops first.
    CancelBackgroundParse();
    DropCancelledParse(true);
    // The index points into the document: it goes first.
    refs_.reset();
    if (root_ != nullptr) {
        DeleteNanoXML(root_);
    }
}

void XmlDocumentRoot::RecordFile(const std::string& path, Kind kind, const std::vector<std::string>& exclusions)
{
    files_.push_back({path, kind, exclusions});
}

NanoXML* XmlDocumentRoot::ArxmlGroup()
{
    NanoXML* group = root_->FindChild("ARXML", false);
    if (group == nullptr) {
        // The group stands before the diagnostic documents.
        group = root_->InsertChild(CreateXmlDocument("ARXML", "", false), 0);
    }
    return group;
}

bool XmlDocumentRoot::ParseFile(const Recorded& file, std::vector<NanoXML*>& parsed, std::string& error,
    const std::shared_ptr<std::atomic<bool>>& cancel)
{
    if (file.kind == Kind::Pdx) {
        return ParsePdx(file.path, file.exclusions, parsed, error);
    }
    Document document(CreateXmlDocument("", "", false));
    const size_t names = refs_->GetCollectedNameCount();
    const size_t references = refs_->GetReferenceCount();
    if (file.kind == Kind::Arxml) {
        ArxmlRefs* refs = refs_.get();
        if (cancel != nullptr) {
            document->SetElementCallback([refs, cancel](NanoXML* element) {
                if (cancel->load(std::memory_order_relaxed)) {
                    throw ParseCancelled();
                }
                refs->OnElement(element);
            });
        } else {
            document->SetElementCallback([refs](NanoXML* element) { refs->OnElement(element); });
        }
    }
    NanoXmlParseResult result;
    bool loaded = false;
    bool cancelled = false;
    std::string failure;
    try {
        loaded = document->LoadFile(file.path.c_str(), false, result);
    } catch (const std::bad_alloc&) {
        failure = "not enough memory";
    } catch (const ParseCancelled&) {
        cancelled = true;
    }
    document->SetElementCallback(nullptr);
    if (!loaded) {
        // The index must not keep elements of a document that goes away.
        if (file.kind == Kind::Arxml) {
            refs_->ForgetCollectedFrom(names, references);
        }
        if (!cancelled) {
            error =
                "ERROR: not possible to parse " + file.path + ": " + (failure.empty() ? result.Message() : failure);
        }
        return false;
    }
    // The document element itself names its file too.
    document->AddSourceFile(ParsedSourceIndex(*document));
    document->SetAttribute("DiagnoseLibSrc", file.path.c_str());
    parsed.push_back(document.release());
    return true;
}

XmlDocumentRoot::Parsed XmlDocumentRoot::ParseRecorded(
    const Recorded& file, const std::shared_ptr<std::atomic<bool>>& cancel)
{
    Parsed result;
    try {
        result.ok = ParseFile(file, result.documents, result.error, cancel);
    } catch (const std::bad_alloc&) {
        DeleteDocuments(result.documents);
        result.ok = false;
        result.error += "ERROR: not enough memory to parse " + file.path;
    }
    return result;
}

void XmlDocumentRoot::Attach(const Recorded& file, Parsed& result, std::string* errors, bool& arxmlAdded)
{
    // Entries of an archive can fail while others load: every error is told.
    if (!result.error.empty() && errors != nullptr) {
        *errors += result.error;
        if (result.error.back() != '\n') {
            *errors += "\n";
        }
    }
    for (NanoXML* document : result.documents) {
        if (file.kind == Kind::Arxml) {
            ArxmlGroup()->AddChild(document);
            arxmlAdded = true;
        } else {
            root_->AddChild(document);
        }
    }
    result.documents.clear();
}

size_t XmlDocumentRoot::Fill(bool compact, const ParseRunner& runner, const Progress& progress, std::string* errors)
{
    const size_t total = files_.size() - parsed_;
    if (total == 0) {
        return 0;
    }
    const auto run = [&runner](const std::function<void()>& work) {
        if (runner) {
            runner(work);
        } else {
            work();
        }
    };
    // The index is whole again before anything adds to it.
    if (cancelled_ != nullptr && !DropCancelledParse(false)) {
        run([this]() { cancelled_->thread.join(); });
        DropCancelledParse(true);
    }
    if (root_ == nullptr) {
        root_ = CreateXmlDocument("Root", "", false);
    }
    bool arxmlAdded = false;
    size_t done = 0;
    // The result of a parse on its own thread comes first: it holds the
    // files that were pending when it started.
    if (background_ != nullptr) {
        std::unique_ptr<Background> parse = std::move(background_);
        if (parse->thread.joinable()) {
            run([&parse]() { parse->thread.join(); });
        }
        for (size_t i = 0; i < parse->files.size(); ++i, ++parsed_) {
            Attach(parse->files[i], parse->results[i], errors, arxmlAdded);
            ++done;
            if (progress) {
                progress(done, total);
            }
        }
    }
    for (; parsed_ < files_.size(); ++parsed_) {
        const Recorded& file = files_[parsed_];
        Parsed result;
        run([&]() { result = ParseRecorded(file, nullptr); });
        Attach(file, result, errors, arxmlAdded);
        ++done;
        if (progress) {
            progress(done, total);
        }
    }
    if (arxmlAdded) {
        NanoXML* group = ArxmlGroup();
        refs_->Resolve(root_);
        if (compact) {
            ArxmlMergeRecord record;
            MergeArxmlTree(group, &record);
            refs_->ApplyMerge(record);
        }
        arxmlMerged_ = compact;
        group->SetAttribute("NodesCount", std::to_string(group->CountDescendants()).c_str());
    }
    return done;
}

bool XmlDocumentRoot::StartBackgroundParse()
{
    if (background_ != nullptr || !HasPendingFiles()) {
        return false;
    }
    // The index is whole again before the thread adds to it.
    DropCancelledParse(true);
    auto parse = std::make_unique<Background>();
    parse->files.assign(files_.begin() + static_cast<std::ptrdiff_t>(parsed_), files_.end());
    parse->results.resize(parse->files.size());
    parse->names = refs_->GetCollectedNameCount();
    parse->references = refs_->GetReferenceCount();
    Background* work = parse.get();
    try {
        parse->thread = std::thread([this, work]() { RunBackground(*work); });
    } catch (const std::system_error&) {
        return false;
    }
    background_ = std::move(parse);
    return true;
}

void XmlDocumentRoot::RunBackground(Background& parse)
{
    for (size_t i = 0; i < parse.files.size() && !parse.cancel->load(); ++i) {
        parse.results[i] = ParseRecorded(parse.files[i], parse.cancel);
        parse.parsed.store(i + 1);
    }
    // Nobody takes what a cancelled parse made: it goes at once.
    if (parse.cancel->load()) {
        for (Parsed& result : parse.results) {
            DeleteDocuments(result.documents);
        }
    }
    parse.ended.store(true);
}

bool XmlDocumentRoot::IsBackgroundParseDone() const
{
    return background_ != nullptr && background_->ended.load();
}

size_t XmlDocumentRoot::BackgroundParsedCount() const
{
    return background_ != nullptr ? background_->parsed.load() : 0;
}

size_t XmlDocumentRoot::BackgroundFileCount() const
{
    return background_ != nullptr ? background_->files.size() : 0;
}

void XmlDocumentRoot::CancelBackgroundParse()
{
    if (background_ == nullptr) {
        return;
    }
    background_->cancel->store(true);
    // Only the thread of one cancelled parse at a time: a parse starts after
    // the one before it was dropped.
    DropCancelledParse(true);
    cancelled_ = std::move(background_);
    DropCancelledParse(false);
}

bool XmlDocumentRoot::DropCancelledParse(bool wait)
{
    if (cancelled_ == nullptr) {
        return true;
    }
    if (!wait && !cancelled_->ended.load()) {
        return false;
    }
    if (cancelled_->thread.joinable()) {
        cancelled_->thread.join();
    }
    refs_->ForgetCollectedFrom(cancelled_->names, cancelled_->references);
    cancelled_.reset();
    return true;
}

bool XmlDocumentRoot::SaveMergedFile(const std::string& path, bool compact) const
{
    if (root_ == nullptr || root_->FindChild("ARXML", false) == nullptr) {
        NanoXmlLog::Append("Merged ARXML file: no ARXML file is loaded\r\n");
        return false;
    }
    // The tree holds the merge only when the last fill merged; the setting
    // may have changed since.
    if (compact && arxmlMerged_) {
        return refs_->SaveMergedAutosar(path.c_str());
    }
    // A merged copy: the views keep their documents side by side. A file that
    // no longer parses fails the export rather than leaving a hole in it.
    Document group(CreateXmlDocument("ARXML", "", false));
    for (const Recorded& file : files_) {
        if (file.kind != Kind::Arxml) {
            continue;
        }
        Document document(CreateXmlDocument("", "", false));
        NanoXmlParseResult result;
        if (!document->LoadFile(file.path.c_str(), false, result)) {
            NanoXmlLog::Append("Merged ARXML file: " + file.path + " no longer reads\r\n");
            return false;
        }
        group->AddChild(document.release());
    }
    MergeArxmlTree(group.get());
    const NanoXML* autosar = group->FindChildByAttribute("AUTOSAR", "", "", 1);
    if (autosar == nullptr) {
        NanoXmlLog::Append("Merged ARXML file: the ARXML files hold no AUTOSAR element\r\n");
        return false;
    }
    return autosar->SaveFile(path.c_str(), ArxmlRefs::MergedFileHeader());
}

bool XmlDocumentRoot::SaveUnresolvedFile(const std::string& path) const
{
    return refs_->SaveUnresolvedReferences(path.c_str());
}
