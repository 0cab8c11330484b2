// The reader of one network file element of a workspace file that reads
// while the file is parsed, so that a large network never stands in memory
// as one tree.
#pragma once

class NanoXML;

class NetFileXmlStream {
public:
    virtual ~NetFileXmlStream() = default;

    // An element the parser has just completed below the file element, in
    // document order: depth 1 for a child of the file element, 2 for a child
    // of such a child. The reader may read the element and delete it; it
    // leaves the parser's open elements alone.
    virtual void Take(NanoXML& element, unsigned depth) = 0;
    // Reads what Take left in the complete element: the file, the result and
    // the log lines are those of the format's readXml for the whole element.
    virtual bool Finish(const NanoXML& element) = 0;
};
