#pragma once

#include <QDialog>

#include <functional>

class ClassHistory;
class QComboBox;
class QPushButton;
class QTableWidget;

// The class's seat changes: a round chosen from the list shows who sat
// where, with whom and in which 班; a round can be deleted.
class HistoryView : public QDialog {
public:
    // takeOut takes a round out of the history and writes it; the view
    // shows the history as it then stands, also where an error was raised.
    HistoryView(QWidget *parent, const ClassHistory &history, std::function<void(int number)> takeOut);

private:
    void showRounds();
    void showRound();
    void deleteRound();

    const ClassHistory &history;
    std::function<void(int)> removeRound;
    QComboBox *rounds;
    QTableWidget *table;
    QPushButton *remove;
};
