// Reads the network file elements of a workspace file while the file is
// parsed: each element the parser completes below a file element is handed to
// the reader of the file's format, which may read and delete it, so that a
// large network never stands in memory as one tree. NetConfig::ReadXml then
// takes the file object read so for its element.
#pragma once

#include <memory>
#include <utility>
#include <vector>

class INetFile;
class NanoXML;
class NetFileFormats;
class NetFileXmlStream;
struct NetFileFormat;

class NetConfigWorkspaceStream {
public:
    // A file object with the reader that has been filling it.
    struct FileRead {
        const NetFileFormat* format = nullptr; // null: the element was not read while parsed
        std::unique_ptr<INetFile> file;
        std::unique_ptr<NetFileXmlStream> reader;
    };

    explicit NetConfigWorkspaceStream(const NetFileFormats* formats);
    ~NetConfigWorkspaceStream();
    NetConfigWorkspaceStream(const NetConfigWorkspaceStream&) = delete;
    NetConfigWorkspaceStream& operator=(const NetConfigWorkspaceStream&) = delete;

    // An element the parser has just completed below fileElement (a child of
    // a "NetConfig" element): depth 1 for a child of fileElement, 2 for a
    // child of such a child.
    void Take(NanoXML& fileElement, NanoXML& element, unsigned depth);
    // The file object read from fileElement while it was parsed, taken out of
    // this stream; an empty FileRead when there is none.
    FileRead TakeFile(const NanoXML& fileElement);
    // The file element the end of the data cut off before its end tag (at
    // most one: the open elements are nested); it holds only a part.
    void SetCut(const NanoXML* fileElement) { cut_ = fileElement; }
    bool IsCut(const NanoXML& fileElement) const { return cut_ == &fileElement; }

private:
    const NetFileFormats* formats_; // not owned
    const NanoXML* current_ = nullptr;      // not owned; the file element of the last Take
    NetFileXmlStream* currentReader_ = nullptr; // not owned; its reader, null when it has none
    std::vector<std::pair<const NanoXML*, FileRead>> files_;
    const NanoXML* cut_ = nullptr; // not owned
};
