// The settings dialog: the configuration document shown as a tree of its
// elements (name, value, "Description"), on/off settings as check boxes and
// every other value as editable text. It edits a deep copy; "Save settings"
// copies the edited tree back, "Cancel" drops it.
#pragma once

#include "xml/NanoXML.h"

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class QTreeWidgetItem;

namespace Ui {
class DlgSettings;
}

class DlgSettings : public QDialog {
    Q_OBJECT

public:
    explicit DlgSettings(QWidget* parent = nullptr);
    ~DlgSettings() override;

    // Fills the tree from a deep copy of root (not owned; null does nothing).
    // The first section of each held-out name is taken out of the copy: it is
    // neither shown nor edited, and "Save settings" appends it back unchanged.
    void SetConfiguration(NanoXML* root, const std::vector<std::string>& heldOutSections);

    // True when the last showing ended with "Save settings".
    bool IsSaved() const { return saved_; }

    // Adds the row of element (under parent, or at the top when null) and the
    // rows of its children. Kind 1 shows a check box, any other kind a text row.
    void AddSettingRow(NanoXML* element, QTreeWidgetItem* parent, int kind);

private slots:
    void on_pushButton_Save_clicked();
    void on_pushButton__Cancel_clicked();
    void on_treeWidget_Settings_itemDoubleClicked(QTreeWidgetItem* item, int column);
    void on_treeWidget_Settings_itemChanged(QTreeWidgetItem* item, int column);

private:
    // The element behind a text row, or null for a check-box row.
    NanoXML* RowElement(const QTreeWidgetItem* item) const;

    std::vector<NanoXML*> rowElements_;         // not owned: elements of workingCopy_, one per text row
    std::unique_ptr<Ui::DlgSettings> ui_;       // owned
    bool saved_ = false;
    bool editing_ = false;                      // a value editor was opened by a double click
    NanoXML workingCopy_;                       // the deep copy that the tree shows and edits
    NanoXML* sourceRoot_ = nullptr;             // not owned: the configuration's root
    std::vector<std::unique_ptr<NanoXML>> heldOut_; // owned until the next fill
};
