// The notes that saves of a DBC file object tell: what a conversion from
// another format made up so that the file is valid DBC. A note about a name
// follows its object and is told while the object holds that name.
#include "dbc/NetConfigDbcFile.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "dbc/DbcMessage.h"
#include "dbc/DbcNode.h"
#include "dbc/DbcSignal.h"
#include "util/LogExcerpt.h"

namespace {

// The name the note's object holds now; null for a note without object.
const std::string* NameNow(const NetConfigDbcFile::SaveNote& note)
{
    if (note.signal != nullptr) {
        return &note.signal->GetNameText();
    }
    if (note.message != nullptr) {
        return &note.message->GetNameText();
    }
    return note.node != nullptr ? &note.node->GetNameText() : nullptr;
}

// The note as a log line shows it: a signal's note names its message as the
// message is named now (the note's text names it as it was written).
std::string ToldText(const NetConfigDbcFile::SaveNote& note)
{
    std::string text = note.text;
    const DbcMessage* message = note.signal != nullptr ? note.signal->GetMessageObject() : nullptr;
    static constexpr std::string_view kOfMessage = " of message \"";
    const size_t at = message != nullptr ? text.rfind(kOfMessage) : std::string::npos;
    if (at != std::string::npos) {
        const size_t start = at + kOfMessage.size();
        const size_t end = text.find('"', start);
        if (end != std::string::npos) {
            text.replace(start, end - start, LogQuote(message->GetNameText()));
        }
    }
    return LogShownBytes(text);
}

} // namespace

bool NetConfigDbcFile::IsCurrent(const SaveNote& note)
{
    const std::string* name = NameNow(note);
    return name == nullptr || *name == note.written;
}

std::vector<std::string> NetConfigDbcFile::CurrentSaveNotes() const
{
    std::vector<std::string> told;
    for (const SaveNote& note : saveNotes_) {
        if (IsCurrent(note)) {
            told.push_back(ToldText(note));
        }
    }
    return told;
}

void NetConfigDbcFile::ForgetStaleSaveNotes()
{
    saveNotes_.erase(std::remove_if(saveNotes_.begin(), saveNotes_.end(),
                                    [](const SaveNote& note) { return !IsCurrent(note); }),
                     saveNotes_.end());
}
