// The payload layout dialog: how the signals of one message lie in its bytes,
// a grid of one row per byte and one column per bit coloured by the signal
// holding each bit, beside a list of the signals with their colours.
#pragma once

#include <QDialog>

#include <memory>

class INetMessage;
class PduLayoutRows;

namespace Ui {
class PduLayout;
}

class PduLayout : public QDialog {
    Q_OBJECT

public:
    // Builds the form; the grid cannot be edited.
    explicit PduLayout(QWidget* parent = nullptr);
    ~PduLayout() override;

    // Fills the dialog for the message, replacing everything shown before; a
    // null message empties it. The caller shows the dialog afterwards.
    void ShowPdu(INetMessage* message);

    // Places made contents (see PduLayoutRows).
    void Place(const PduLayoutRows& rows);

    Ui::PduLayout& Form() { return *ui_; }

private:
    std::unique_ptr<Ui::PduLayout> ui_; // owned
};
