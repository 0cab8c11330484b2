#include "someip/ArxmlReaderContext.h"

#include "xml/NanoXML.h"

ArxmlReaderContext::ArxmlReaderContext(CArxmlDatabase& database) : database_(database)
{
}

ArxmlReaderContext::~ArxmlReaderContext() = default;
