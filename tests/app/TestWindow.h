// The main window as the widget tests drive it: modal steps (message boxes,
// menus, file dialogs, modal dialogs) are answered from queues instead of by
// a click, and the private slots are reached through KvoTestAccess.
#pragma once

#include "KVO.h"
#include "NanoLogger.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QQueue>
#include <QStringList>

#include <functional>

// What one message box showed.
struct ShownMessageBox {
    QString title;
    QString text;
    QStringList buttons; // the texts of the buttons, in the box's order
};

class TestWindow : public KVO {
public:
    using KVO::KVO;

    // Answers of the next message boxes; an empty queue answers Cancel.
    QQueue<int> messageBoxAnswers;
    QList<ShownMessageBox> shownMessageBoxes;

    // The entries of every menu shown: action texts, "-" for a separator,
    // a submenu as its title followed by its entries in brackets.
    QList<QStringList> shownMenus;
    // When set, the entry of that text is triggered while the menu is shown.
    QString menuChoice;

    // Answers of the next save and open dialogs; empty queues cancel.
    QQueue<QString> saveFileNames;
    QQueue<QStringList> openFileNames;

    // Runs instead of a modal dialog; returns the dialog's result.
    std::function<int(QDialog&)> dialogRunner;

protected:
    int RunMessageBox(QMessageBox& box) override
    {
        ShownMessageBox shown{box.windowTitle(), box.text(), {}};
        for (QAbstractButton* button : box.buttons()) {
            shown.buttons << button->text();
        }
        shownMessageBoxes << shown;
        return messageBoxAnswers.isEmpty() ? QMessageBox::Cancel : messageBoxAnswers.dequeue();
    }

    void RunMenu(QMenu& menu, const QPoint&) override
    {
        shownMenus << Entries(menu);
        if (!menuChoice.isEmpty()) {
            Trigger(menu, menuChoice);
        }
    }

    QString AskSaveFileName(const QString&, const QString&) override
    {
        return saveFileNames.isEmpty() ? QString() : saveFileNames.dequeue();
    }

    QStringList AskOpenFileNames(const QString&, const QStringList&) override
    {
        return openFileNames.isEmpty() ? QStringList() : openFileNames.dequeue();
    }

    int RunDialog(QDialog& dialog) override { return dialogRunner ? dialogRunner(dialog) : 0; }

private:
    static QStringList Entries(const QMenu& menu)
    {
        QStringList entries;
        for (QAction* action : menu.actions()) {
            if (action->isSeparator()) {
                entries << QStringLiteral("-");
            } else if (action->menu() != nullptr) {
                entries << action->text() + QStringLiteral(" [") + Entries(*action->menu()).join(QStringLiteral(", ")) +
                               QStringLiteral("]");
            } else {
                entries << action->text();
            }
        }
        return entries;
    }

    static bool Trigger(const QMenu& menu, const QString& text)
    {
        for (QAction* action : menu.actions()) {
            if (action->menu() != nullptr && Trigger(*action->menu(), text)) {
                return true;
            }
            if (action->text() == text) {
                action->trigger();
                return true;
            }
        }
        return false;
    }
};

// The private members of the window that the tests reach.
class KvoTestAccess {
public:
    static Ui::KVOClass& Form(KVO& window) { return window.ui_; }
    static void SetDiagnoseLib(KVO& window, IDiagnoseLib* library) { window.diagnoseLib_ = library; }
    static void SetModified(KVO& window, bool modified) { window.UpdateWindowTitle(modified); }
    static void SetWorkspacePath(KVO& window, const std::string& path) { window.workspacePath_ = path; }
    static void SetScopedFindRoot(KVO& window, QTreeWidgetItem* item) { window.scopedFindRoot_ = item; }
    static void SetShownFunctions(KVO& window, IUDSFunction* request, IUDSFunction* positive, IUDSFunction* negative)
    {
        window.shownRequest_ = request;
        window.shownPositiveResponse_ = positive;
        window.shownNegativeResponse_ = negative;
    }

    static void ShowMainTreeMenu(KVO& window, const QPoint& pos) { window.ShowContextMenuOnMainTree(pos); }
    static void ShowParamsTreeMenu(KVO& window, const QPoint& pos, int kind)
    {
        window.ShowContextMenuOnParamsTree(pos, kind);
    }
    static void ShowRawTreeMenu(KVO& window, const QPoint& pos) { window.ShowContextMenuOnRawTree(pos); }
    static void ShowBusCfgTreeMenu(KVO& window, const QPoint& pos) { window.ShowContextMenuOnBusCfgTree(pos); }

    static void FindNext(KVO& window) { window.on_pushButton_Find_clicked(); }
    static void PrepareFindResult(KVO& window, QTreeWidget* tree) { window.PrepareFindResult(tree); }
    static bool SetBoldAfterFindAction(KVO& window, QTreeWidget* tree, IParam* param)
    {
        return window.SetBoldAfterFindAction(tree, param);
    }
    static void SetCaseBoldFromParamKey(KVO& window, IParam* key, IUDSFunction* function, QTreeWidget* tree)
    {
        window.SetCaseBoldFromParamKey(key, function, tree);
    }
    static QTreeWidgetItem* FindParam(KVO& window, QTreeWidget* tree, IParam* param)
    {
        return window.FindParamInQTreeWidget(tree, param);
    }
    static QTreeWidgetItem* FindXPathResult(KVO& window, QTreeWidgetItem* item, nxml* element)
    {
        return window.FindXPathResult(item, element);
    }
    static void Exit(KVO& window) { window.on_actionExit_triggered(); }
    static int PromptNotSavedChanges(KVO& window) { return window.PromptNotSavedChanges(); }
};

// The lines logged while it lives (through the logger's callback 3).
class LogLines {
public:
    LogLines()
    {
        NanoLogger::Instance().SetCallback(
            [this](const char* text, NanoLogger::LogLevel level, bool, const NanoLogger::Colour&) {
                lines << QString::fromUtf8(text);
                levels << level;
            },
            NanoLogger::ToCallback3);
    }
    ~LogLines() { NanoLogger::Instance().SetCallback(NanoLogger::Callback(), NanoLogger::ToCallback3); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    void Clear()
    {
        lines.clear();
        levels.clear();
    }

    // The position of the first line from start on that begins with prefix; -1 when none.
    int Find(const QString& prefix, int start = 0) const
    {
        for (int i = start; i < lines.size(); ++i) {
            if (lines[i].startsWith(prefix)) {
                return i;
            }
        }
        return -1;
    }

    // True when lines beginning with the prefixes appear in this order.
    bool InOrder(const QStringList& prefixes) const
    {
        int position = 0;
        for (const QString& prefix : prefixes) {
            position = Find(prefix, position);
            if (position < 0) {
                return false;
            }
            ++position;
        }
        return true;
    }

    QStringList lines;
    QList<NanoLogger::LogLevel> levels;
};
