// The search of the load-folder dialog without widgets: a folder and its
// sub-folders listed as a tree of folders and the files whose names end with
// one of the wanted endings.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// One folder or file found by ScanFolder.
struct FolderScanNode {
    QString name;                         // last path component
    QString path;                         // absolute path
    bool isFolder = false;
    std::vector<FolderScanNode> children; // listing order
};

// The folders that a scan listed without searching them.
struct FolderScanReport {
    QStringList tooDeep;  // nested deeper than the limit
    QStringList repeated; // reached a second time, through a link
};

// Levels of sub-folders below the chosen folder that are searched.
constexpr int MaxFolderScanDepth = 64;

// True when path names a folder holding at least one entry other than "."
// and ".." (hidden entries not counted); false for the empty path.
bool FolderHasEntries(const QString& path);

// Lists the folder at path. Entries: hidden ones excluded, sorted by name
// ignoring case, folders and files interleaved; a sub-folder is scanned in
// turn, a file is kept when its name ends with one of endings (compared
// case-sensitively). A folder that was searched already (same canonical path,
// reached again through a symbolic link) and a folder nested deeper than
// maxDepth are listed empty and named in the report, so links never loop.
FolderScanNode ScanFolder(const QString& path, const QStringList& endings, FolderScanReport* report = nullptr,
                          int maxDepth = MaxFolderScanDepth);

// Removes, at every depth below folder, the folders that end up holding
// nothing; folder itself always stays.
void RemoveEmptyFolders(FolderScanNode& folder);
