#pragma once

#include <QWidget>

class QAction;
class QKeySequence;
class QPushButton;
class StringGrid;

// The commands that make a class in the program, beside the roster grid: a
// new roster, a row added, rows removed, a paste; and undo and redo of the
// teacher's steps in the roster. Each is an entry of the grid's context menu
// with its key, the first four a button too. The panel tells which command
// the teacher asked for; the window carries it out.
class RosterCommands : public QWidget {
    Q_OBJECT
public:
    enum class Command { NewRoster, AddRow, DeleteRows, Paste, Undo, Redo };

    RosterCommands(QWidget *page, StringGrid *grid);

    // Undo and redo are offered as far as the roster's steps allow.
    void showUndoState(bool canUndo, bool canRedo);
    // The paste command, as its key gives it.
    void paste();

signals:
    void requested(RosterCommands::Command command);

private:
    QAction *command(const char *caption, const QKeySequence &keys, QWidget *scope, QPushButton *&button,
                     Command which);

    StringGrid *grid;
    QPushButton *Button_NewRoster = nullptr;  // "新しい名簿"
    QPushButton *Button_AddRow = nullptr;     // "行の追加"
    QPushButton *Button_DeleteRows = nullptr; // "行の削除"
    QPushButton *Button_Paste = nullptr;      // "貼り付け"
    QAction *Action_NewRoster = nullptr;
    QAction *Action_AddRow = nullptr;
    QAction *Action_DeleteRows = nullptr;
    QAction *Action_Paste = nullptr;
    QAction *Action_Undo = nullptr;
    QAction *Action_Redo = nullptr;
};
