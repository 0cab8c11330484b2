// The name filters and formats that the open dialogs offer. Which extension
// the file road reads, and how, stands in the session's loader table
// (KvoSession::Loaders).
#pragma once

#include <QStringList>

#include <string>
#include <vector>

// The open dialog's name filters: all supported files first, "All files (*)" last.
QStringList OpenFileFilters();

// The file-name endings that the load-folder dialog offers.
std::vector<std::string> LoadFolderFormats();
