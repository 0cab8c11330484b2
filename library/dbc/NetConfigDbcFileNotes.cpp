// The notes that saves of a DBC file object tell: what a conversion from
// another format made up so that the file is valid DBC. A note about a name
// finds its object in the model each time it is told, and is told while the
// object holds that name: an object that an edit renamed or a Clear emptied
// or destroyed is never read through the note.
#include "dbc/NetConfigDbcFile.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "dbc/DbcMessage.h"
#include "dbc/DbcNode.h"
#include "dbc/DbcSignal.h"
#include "util/LogExcerpt.h"

const DbcMessage* NetConfigDbcFile::NoteMessage(const SaveNote& note) const
{
    if ((note.subject != NoteSubject::Message && note.subject != NoteSubject::Signal) ||
        note.messageIndex >= messages_.size()) {
        return nullptr;
    }
    const DbcMessage* message = messages_[note.messageIndex].get();
    return message->GetId() == note.messageId ? message : nullptr;
}

bool NetConfigDbcFile::IsCurrent(const SaveNote& note) const
{
    switch (note.subject) {
    case NoteSubject::Message: {
        const DbcMessage* message = NoteMessage(note);
        return message != nullptr && message->GetNameText() == note.written;
    }
    case NoteSubject::Signal: {
        const DbcMessage* message = NoteMessage(note);
        return message != nullptr && dbc::FindByName(message->GetSignalList(), note.written) != nullptr;
    }
    case NoteSubject::Node:
        return LookupNode(note.written) != nullptr;
    default:
        return true;
    }
}

std::vector<std::string> NetConfigDbcFile::CurrentSaveNotes() const
{
    std::vector<std::string> told;
    for (const SaveNote& note : saveNotes_) {
        if (!IsCurrent(note)) {
            continue;
        }
        // A signal's note names its message as the message is named now
        // (the note's text names it as it was written).
        std::string text = note.text;
        static constexpr std::string_view kOfMessage = " of message \"";
        const size_t at = note.subject == NoteSubject::Signal ? text.rfind(kOfMessage) : std::string::npos;
        if (at != std::string::npos) {
            const size_t start = at + kOfMessage.size();
            const size_t end = text.find('"', start);
            if (end != std::string::npos) {
                text.replace(start, end - start, LogQuote(NoteMessage(note)->GetNameText()));
            }
        }
        told.push_back(LogShownBytes(text));
    }
    return told;
}

void NetConfigDbcFile::ForgetStaleSaveNotes()
{
    saveNotes_.erase(std::remove_if(saveNotes_.begin(), saveNotes_.end(),
                                    [this](const SaveNote& note) { return !IsCurrent(note); }),
                     saveNotes_.end());
}

void NetConfigDbcFile::MoveSaveNotes(size_t messageIndex, uint32_t oldId, uint32_t newId)
{
    for (SaveNote& note : saveNotes_) {
        if ((note.subject == NoteSubject::Message || note.subject == NoteSubject::Signal) &&
            note.messageIndex == messageIndex && note.messageId == oldId) {
            note.messageId = newId;
        }
    }
}
