/*
 * Fills file objects with workspace elements while the parser is still running. Take passes each
 * completed element to the reader of the file element it belongs to, and TakeFile later hands over
 * the file object with its reader. Only the latest file element's reader is remembered, so the
 * elements of one file element must arrive in one run.
 */
#include "netmodel/NetConfigWorkspaceStream.h"

#include "netmodel/NetFileFormats.h"
#include "netmodel/NetFileXmlStream.h"
#include "xml/NanoXML.h"

NetConfigWorkspaceStream::NetConfigWorkspaceStream(const NetFileFormats* formats) : formats_(formats) {}

NetConfigWorkspaceStream::~NetConfigWorkspaceStream() = default;

void NetConfigWorkspaceStream::Take(NanoXML& fileElement, NanoXML& element, unsigned depth)
{
    if (&fileElement != current_) {
        // A file element whose first child has just completed. Its reader is
        // made only where NetConfig::ReadXml would read the element.
        current_ = &fileElement;
        // Cleared before the checks, so that a file element without a reader does not feed the
        // previous one's.
        currentReader_ = nullptr;
        const NetFileFormat* format = formats_ != nullptr ? formats_->ForElement(fileElement.GetName()) : nullptr;
        if (format == nullptr || format->readXmlStream == nullptr || format->create == nullptr ||
            format->readXml == nullptr || format->toNet == nullptr) {
            return;
        }
        FileRead read;
        read.file = format->create();
        if (read.file == nullptr) {
            return;
        }
        read.reader = format->readXmlStream(*read.file);
        if (read.reader == nullptr) {
            return;
        }
        read.format = format;
        currentReader_ = read.reader.get();
        // The reader stays at its heap address, so currentReader_ remains valid when files_ grows.
        files_.emplace_back(&fileElement, std::move(read));
    }
    if (currentReader_ != nullptr) {
        currentReader_->Take(element, depth);
    }
}

NetConfigWorkspaceStream::FileRead NetConfigWorkspaceStream::TakeFile(const NanoXML& fileElement)
{
    for (auto& [element, read] : files_) {
        if (element == &fileElement && read.format != nullptr) {
            FileRead taken = std::move(read);
            // Moving leaves this plain pointer set; null marks the entry as taken.
            read.format = nullptr;
            return taken;
        }
    }
    return FileRead();
}
