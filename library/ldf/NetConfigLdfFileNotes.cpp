// The lines that saves of an LDF file object tell: what a conversion from
// another form made up or left out so that the file is valid LDF. A line
// about a made-up name follows its signal or frame and is told while the file
// holds one of that name.
#include "ldf/NetConfigLdfFile.h"

#include <algorithm>
#include <string>
#include <vector>

#include "util/LogExcerpt.h"

bool NetConfigLdfFile::IsCurrent(const SaveNote& note) const
{
    switch (note.subject) {
    case NoteSubject::Signal:
        return LookupStandardSignal(note.written) != nullptr;
    case NoteSubject::Frame:
        return LookupFrame(note.written) != nullptr;
    default:
        return true;
    }
}

std::vector<std::string> NetConfigLdfFile::CurrentSaveNotes() const
{
    std::vector<std::string> told;
    for (const SaveNote& note : saveNotes_) {
        if (IsCurrent(note)) {
            told.push_back(LogShownBytes(note.text));
        }
    }
    return told;
}

void NetConfigLdfFile::ForgetStaleSaveNotes()
{
    saveNotes_.erase(std::remove_if(saveNotes_.begin(), saveNotes_.end(),
                                    [this](const SaveNote& note) { return !IsCurrent(note); }),
                     saveNotes_.end());
}
