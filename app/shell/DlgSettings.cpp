#include "DlgSettings.h"

#include "ConfigurationFile.h"
#include "LibraryText.h"
#include "NanoLogger.h"
#include "ui_DlgSettings.h"

#include "util/TextUtil.h"

#include <QCheckBox>
#include <QTreeWidget>

#include <charconv>
#include <climits>

namespace {

// Reads a decimal number the way the settings were always read: leading
// blanks, an optional sign, at least one digit; whatever follows the digits
// is ignored. False for a text without digits or a number beyond int.
bool ReadDecimal(const std::string& text, int& value)
{
    size_t position = 0;
    while (position < text.size() && IsAsciiSpace(text[position])) {
        ++position;
    }
    bool negative = false;
    if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
        negative = text[position] == '-';
        ++position;
    }
    long long magnitude = 0;
    const char* first = text.data() + position;
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), magnitude, 10);
    if (end == first || error != std::errc()) {
        return false;
    }
    const long long signedValue = negative ? -magnitude : magnitude;
    if (signedValue < INT_MIN || signedValue > INT_MAX) {
        return false;
    }
    value = static_cast<int>(signedValue);
    return true;
}

// "Section/Key" of an element below the document root, for log lines.
std::string SettingPath(const NanoXML* element)
{
    std::string path = element->name.str();
    for (const NanoXML* parent = element->parent; parent != nullptr && parent->parent != nullptr;
         parent = parent->parent) {
        path = parent->name + "/" + path;
    }
    return path;
}

// The kind of a child row: its "Type" read as a decimal number; 0 (a text
// row) when the attribute is missing, empty or not a number.
int RowKind(const NanoXML* element)
{
    const NanoXmlString* type = element->FindAttribute("Type");
    if (type == nullptr || type->empty()) {
        return 0;
    }
    int kind = 0;
    if (!ReadDecimal(type->str(), kind)) {
        NanoLogger::Instance().LogWarning("Warning: setting " + SettingPath(element) + " has the type \"" + *type +
                                          "\", which is not a number; it is shown as text.");
        return 0;
    }
    return kind;
}

// Whether an on/off setting shows checked: its text read as a decimal number
// is not 0. An empty text takes the setting's default; any other text that is
// not a number shows unchecked.
bool IsChecked(const NanoXML* element)
{
    const NanoXmlString& text = element->text;
    if (text.empty()) {
        const NanoXML* section = element->parent;
        const ConfigurationSetting* info =
            section != nullptr ? ConfigurationFile::FindSettingInfo(section->name.str(), element->name.str()) : nullptr;
        return info != nullptr && std::string(info->defaultText) == "1";
    }
    int value = 0;
    if (!ReadDecimal(text.str(), value)) {
        NanoLogger::Instance().LogWarning("Warning: setting " + SettingPath(element) + " has the value \"" + text +
                                          "\", which is not a number; it is shown unchecked.");
        return false;
    }
    return value != 0;
}

} // namespace

DlgSettings::DlgSettings(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::DlgSettings>())
{
    ui_->setupUi(this);
    ui_->treeWidget_Settings->setColumnWidth(0, 300);
    ui_->treeWidget_Settings->setColumnWidth(1, 200);
    // Values are edited only through a double click on the value column.
    ui_->treeWidget_Settings->setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

DlgSettings::~DlgSettings()
{
    // The check boxes write into the working copy; they go first.
    ui_->treeWidget_Settings->clear();
}

void DlgSettings::SetConfiguration(NanoXML* root, const std::vector<std::string>& heldOutSections)
{
    if (root == nullptr) {
        return;
    }
    QTreeWidget* tree = ui_->treeWidget_Settings;
    // The rows point into the working copy: they go before it is replaced.
    {
        const QSignalBlocker blocker(tree);
        tree->clear();
    }
    rowElements_.clear();
    editing_ = false;
    saved_ = false;

    sourceRoot_ = root;
    workingCopy_.CopyFrom(root);
    heldOut_.clear();
    for (const std::string& name : heldOutSections) {
        NanoXML* section = workingCopy_.FindChild(name);
        if (section != nullptr && workingCopy_.RemoveChild(section)) {
            heldOut_.emplace_back(section);
        }
    }

    const QSignalBlocker blocker(tree);
    for (NanoXML* section : workingCopy_.children) {
        AddSettingRow(section, nullptr, 0);
    }
}

void DlgSettings::AddSettingRow(NanoXML* element, QTreeWidgetItem* parent, int kind)
{
    if (element == nullptr || element->name == "Files") {
        return;
    }
    QTreeWidget* tree = ui_->treeWidget_Settings;
    auto* row = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    row->setText(2, TextFromBytes(element->GetAttribute("Description")));

    if (kind == 1) {
        auto* box = new QCheckBox(TextFromBytes(element->name));
        box->setChecked(IsChecked(element));
        connect(box, &QCheckBox::stateChanged, this,
            [element](int state) { element->SetText(state == Qt::Unchecked ? "0" : "1"); });
        tree->setItemWidget(row, 0, box);
    } else {
        row->setText(0, TextFromBytes(element->name));
        row->setText(1, TextFromBytes(element->text));
        rowElements_.push_back(element);
        row->setData(0, Qt::UserRole, static_cast<int>(rowElements_.size() - 1));
    }

    if (element->children.empty()) {
        row->setFlags(row->flags() | Qt::ItemIsEditable);
        return;
    }
    for (NanoXML* child : element->children) {
        AddSettingRow(child, row, RowKind(child));
    }
    row->setExpanded(true);
}

NanoXML* DlgSettings::RowElement(const QTreeWidgetItem* item) const
{
    const QVariant stored = item->data(0, Qt::UserRole);
    bool valid = false;
    const int index = stored.toInt(&valid);
    if (!stored.isValid() || !valid || index < 0 || static_cast<size_t>(index) >= rowElements_.size()) {
        return nullptr;
    }
    return rowElements_[static_cast<size_t>(index)];
}

void DlgSettings::on_treeWidget_Settings_itemDoubleClicked(QTreeWidgetItem* item, int column)
{
    // Check-box rows have no value of their own to edit.
    if (item == nullptr || column != 1 || RowElement(item) == nullptr || !(item->flags() & Qt::ItemIsEditable)) {
        return;
    }
    editing_ = true;
    ui_->treeWidget_Settings->editItem(item, 1);
}

void DlgSettings::on_treeWidget_Settings_itemChanged(QTreeWidgetItem* item, int column)
{
    if (editing_ && column == 1 && item != nullptr) {
        if (NanoXML* element = RowElement(item)) {
            element->SetText(BytesFromText(item->text(1)));
        }
    }
    editing_ = false;
}

void DlgSettings::on_pushButton_Save_clicked()
{
    if (sourceRoot_ != nullptr) {
        saved_ = true;
        sourceRoot_->CopyFrom(&workingCopy_);
        for (const std::unique_ptr<NanoXML>& section : heldOut_) {
            auto* copy = new NanoXML();
            copy->CopyFrom(section.get());
            sourceRoot_->AddChild(copy);
        }
    }
    accept();
}

void DlgSettings::on_pushButton__Cancel_clicked()
{
    saved_ = false;
    reject();
}
