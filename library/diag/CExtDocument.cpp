/*
 * Replaces a document's bytes and their length together, so that the two stay matched.
 */
#include "diag/CExtDocument.h"

#include <utility>

void CExtDocument::SetContent(std::unique_ptr<unsigned char[]> content, size_t length)
{
    if (!content || length == 0) {
        content_.reset();
        contentLength_ = 0;
        return;
    }
    content_ = std::move(content);
    contentLength_ = length;
}
