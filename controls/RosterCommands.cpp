/*
 * Builds the roster page's commands. Each one is a QAction with its key, a button in a column on
 * the page, and an entry in the roster grid's context menu. However a command is given, by button,
 * key or menu, it ends in the requested signal with its Command, so the page handles all of them
 * in one place. Undo and Redo have no buttons and stay disabled until showUndoState enables them.
 */
#include "controls/RosterCommands.h"

#include "widgets/StringGrid.h"

#include <QAction>
#include <QPushButton>
#include <QVBoxLayout>

RosterCommands::RosterCommands(QWidget *page, StringGrid *rosterGrid) : QWidget(page), grid(rosterGrid) {
    setObjectName(QStringLiteral("Panel_RosterCommands"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(6);

    // The new-roster command is scoped to the whole page, so its key works wherever focus is on
    // the page. The row commands are scoped to the grid and answer only while the grid or its
    // editor has focus.
    Action_NewRoster = command("新しい名簿", QKeySequence::New, page, Button_NewRoster, Command::NewRoster);
    column->addWidget(Button_NewRoster);
    column->addSpacing(12);
    // The separators sit in the grid's action list, which is also its context menu. One goes after
    // the new-roster command, and one before undo and redo.
    auto *separator = new QAction(grid);
    separator->setSeparator(true);
    grid->addAction(separator);
    Action_AddRow = command("行の追加", QKeySequence(Qt::CTRL | Qt::Key_Plus), grid, Button_AddRow, Command::AddRow);
    Action_DeleteRows =
        command("行の削除", QKeySequence(Qt::CTRL | Qt::Key_Minus), grid, Button_DeleteRows, Command::DeleteRows);
    Action_Paste = command("貼り付け", QKeySequence::Paste, grid, Button_Paste, Command::Paste);
    for (QPushButton *b : {Button_AddRow, Button_DeleteRows, Button_Paste})
        column->addWidget(b);
    column->addStretch(1);

    // Undo and redo have their keys and the context menu, no buttons. In a
    // cell's editor the keys are the editor's own, for the text it holds.
    auto *separator2 = new QAction(grid);
    separator2->setSeparator(true);
    grid->addAction(separator2);
    auto undoCommand = [this](const char *caption, const QList<QKeySequence> &keys, const char *name, Command which) {
        auto *action = new QAction(QString::fromUtf8(caption), grid);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcuts(keys);
        // The same shortcut context as the other commands: the keys act only while focus is in the
        // grid or its children.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        action->setEnabled(false);
        grid->addAction(action);
        connect(action, &QAction::triggered, this, [this, which] { emit requested(which); });
        return action;
    };
    Action_Undo = undoCommand("元に戻す", {QKeySequence(Qt::CTRL | Qt::Key_Z)}, "Action_Undo", Command::Undo);
    // Redo answers both Ctrl+Y and Ctrl+Shift+Z.
    Action_Redo = undoCommand("やり直し",
                              {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
                              "Action_Redo", Command::Redo);
    // The menu lists the grid's actions in the order they were added above.
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
}

QAction *RosterCommands::command(const char *caption, const QKeySequence &keys, QWidget *scope, QPushButton *&button,
                                 Command which) {
    static const char *const names[][2] = {{"Action_NewRoster", "Button_NewRoster"},
                                           {"Action_AddRow", "Button_AddRow"},
                                           {"Action_DeleteRows", "Button_DeleteRows"},
                                           {"Action_Paste", "Button_Paste"}};
    // The object names are picked by the numeric value of which.
    const auto &name = names[static_cast<int>(which)];
    auto *action = new QAction(QString::fromUtf8(caption), scope);
    action->setObjectName(QString::fromLatin1(name[0]));
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Adding the action to scope gives its key its reach; adding it to the grid puts the command
    // in the grid's context menu.
    scope->addAction(action);
    grid->addAction(action);
    button = new QPushButton(QString::fromUtf8(caption), this);
    button->setObjectName(QString::fromLatin1(name[1]));
    // The tooltip shows the caption with the key in the platform's own notation.
    button->setToolTip(QStringLiteral("%1 (%2)").arg(action->text(), keys.toString(QKeySequence::NativeText)));
    button->setFixedHeight(25);
    // Reached with the mouse, like the other pages' added buttons: the keys
    // walk the page's controls as they always did.
    button->setFocusPolicy(Qt::ClickFocus);
    // The button triggers the action instead of emitting requested itself, so a click takes the
    // same path as the key.
    connect(button, &QPushButton::clicked, action, &QAction::trigger);
    connect(action, &QAction::triggered, this, [this, which] { emit requested(which); });
    return action;
}

// Both actions start disabled, and this is the only place here that enables them.
void RosterCommands::showUndoState(bool canUndo, bool canRedo) {
    Action_Undo->setEnabled(canUndo);
    Action_Redo->setEnabled(canRedo);
}

void RosterCommands::paste() {
    // Goes through the action, so requested(Command::Paste) is emitted just as for the button or
    // the key.
    Action_Paste->trigger();
}
