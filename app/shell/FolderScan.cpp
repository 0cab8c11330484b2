/*
 * Walks a folder depth first into a tree of nodes held by value. ScanFolder makes the root node
 * and one scanner, whose set of visited folders lasts for that single scan. Folders without a
 * wanted file stay in the result until the caller passes it to RemoveEmptyFolders.
 */
#include "FolderScan.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

class FolderScanner {
public:
    // The endings are kept by reference, so the caller's list must outlive the scanner.
    FolderScanner(const QStringList& endings, FolderScanReport* report, int maxDepth)
        : endings_(endings), report_(report), maxDepth_(maxDepth)
    {
    }

    void Scan(FolderScanNode& folder, int depth)
    {
        const QString canonical = QFileInfo(folder.path).canonicalFilePath();
        // The canonical path is empty for a folder that does not exist; such a folder is not
        // remembered.
        if (!canonical.isEmpty()) {
            if (visited_.contains(canonical)) {
                if (report_ != nullptr) {
                    report_->repeated << folder.path;
                }
                return;
            }
            // Marked before its entries are walked, so a link further down that leads back here is
            // caught.
            visited_.insert(canonical);
        }
        // The chosen folder has depth 0: with a limit of 64, level 64 is still searched and level
        // 65 is listed empty.
        if (depth > maxDepth_) {
            if (report_ != nullptr) {
                report_->tooDeep << folder.path;
            }
            return;
        }
        const QDir dir(folder.path);
        const QFileInfoList entries =
            dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& entry : entries) {
            if (entry.isDir()) {
                FolderScanNode child;
                child.name = entry.fileName();
                child.path = entry.absoluteFilePath();
                child.isFolder = true;
                // The child is filled while still a local and moved in afterwards, so no reference
                // into a growing vector is held during the recursion.
                Scan(child, depth + 1);
                folder.children.push_back(std::move(child));
            } else if (entry.isFile() && IsWanted(entry.fileName())) {
                FolderScanNode file;
                file.name = entry.fileName();
                file.path = entry.absoluteFilePath();
                folder.children.push_back(std::move(file));
            }
        }
    }

private:
    bool IsWanted(const QString& fileName) const
    {
        for (const QString& ending : endings_) {
            if (fileName.endsWith(ending, Qt::CaseSensitive)) {
                return true;
            }
        }
        return false;
    }

    const QStringList& endings_;
    FolderScanReport* report_; // not owned, may be null
    int maxDepth_;
    QSet<QString> visited_;    // canonical paths of the folders searched
};

} // namespace

bool FolderHasEntries(const QString& path)
{
    if (path.isEmpty()) {
        return false;
    }
    const QDir dir(path);
    return dir.exists() && !dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot);
}

FolderScanNode ScanFolder(const QString& path, const QStringList& endings, FolderScanReport* report, int maxDepth)
{
    FolderScanNode root;
    const QDir dir(path);
    root.path = dir.absolutePath();
    // A root such as "/" has no last component, so its path serves as the name.
    root.name = dir.dirName().isEmpty() ? root.path : dir.dirName();
    root.isFolder = true;
    FolderScanner scanner(endings, report, maxDepth);
    scanner.Scan(root, 0);
    return root;
}

void RemoveEmptyFolders(FolderScanNode& folder)
{
    std::vector<FolderScanNode> kept;
    kept.reserve(folder.children.size());
    for (FolderScanNode& child : folder.children) {
        if (child.isFolder) {
            // Children are pruned first: when A holds only B and B holds nothing, B goes and then
            // A counts as empty too.
            RemoveEmptyFolders(child);
            if (child.children.empty()) {
                continue;
            }
        }
        kept.push_back(std::move(child));
    }
    folder.children = std::move(kept);
}
