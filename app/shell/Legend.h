// The legend: a small fixed window that explains the icons of the
// diagnostic and XML trees, one line per icon.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class Legend;
}

class Legend : public QDialog {
    Q_OBJECT

public:
    // Eleven lines, window 400 x 300 centred on the screen, not resizable.
    explicit Legend(QWidget* parent = nullptr);
    ~Legend() override;

    // Hides the window when it is visible, else shows it (not modally).
    void Toggle();

private:
    std::unique_ptr<Ui::Legend> ui_; // owned; the form holds no widgets
};
