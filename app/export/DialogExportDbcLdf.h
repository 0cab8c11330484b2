// The "Export DBC/LDF" dialog: lists every network that did not come from an
// ARXML file, lets the user tick networks and give each a target path, and
// writes each ticked network to its path as DBC or LDF.
#pragma once

#include <QDialog>
#include <QString>

#include <cstddef>
#include <functional>
#include <memory>

class INetConfig;
class INetDataBase;
class QCloseEvent;

namespace Ui {
class DialogExportDbcLdf;
}

class DialogExportDbcLdf : public QDialog {
    Q_OBJECT

public:
    // Asks for the path of a file to write (title, filter); empty when cancelled.
    using SavePathAsker = std::function<QString(const QString& title, const QString& filter)>;
    // Runs one library call; returns once it is done.
    using CallRunner = std::function<void(const std::function<void()>& call)>;
    // Told after each row of an export: rows done of rows listed.
    using Progress = std::function<void(size_t done, size_t total)>;

    explicit DialogExportDbcLdf(QWidget* parent = nullptr);
    ~DialogExportDbcLdf() override;

    // The save dialog of the browse buttons; empty: the platform's dialog.
    void SetSavePathAsker(SavePathAsker asker);
    // The runner of the saves; empty: each save runs at once.
    void SetCallRunner(CallRunner runner);
    void SetProgress(Progress progress);

    // Remembers the container, lists its networks (one row each, ARXML
    // networks left out) and shows the dialog; nothing without a container.
    void FillNetworkTable(INetConfig* config);

    // Empties the table and forgets the container.
    void Release();

    // The row's browse action: asks for the target path of the row's network
    // and puts a chosen one into the row's "File path" cell.
    void Browse(int row, INetDataBase* dataBase);

    Ui::DialogExportDbcLdf& Form() { return *ui_; }
    INetConfig* Container() const { return config_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    // Writes every ticked row that has a path, logging each failed save with
    // the library's reason.
    void on_pushButton_Export_clicked();
    void on_pushButton_Cancel_clicked();

private:
    std::unique_ptr<Ui::DialogExportDbcLdf> ui_; // owned
    INetConfig* config_ = nullptr;              // not owned; set while the table lists its networks
    SavePathAsker askSavePath_;
    CallRunner runCall_;
    Progress progress_;
};
