/*
 * Shows the rounds of a class history one at a time and lets the teacher delete the chosen round.
 * The combo box is filled from the history with each round's number as item data. Choosing an item
 * redraws the seat table for the round with that number. Deleting confirms with the teacher,
 * passes the number to the callback given to the constructor, then rebuilds the list from the
 * history, because the callback changes the history this dialog reads.
 */
#include "dialogs/HistoryView.h"

#include "history/ClassHistory.h"
#include "widgets/Dialogs.h"
#include "widgets/Guard.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QVBoxLayout>

HistoryView::HistoryView(QWidget *parent, const ClassHistory &history, std::function<void(int)> takeOut)
    : QDialog(parent), history(history), removeRound(std::move(takeOut)) {
    setObjectName(QStringLiteral("HistoryView"));
    setWindowTitle(QStringLiteral("席替えの履歴"));
    auto *column = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("回:"), this));
    rounds = new QComboBox(this);
    rounds->setObjectName(QStringLiteral("Rounds"));
    top->addWidget(rounds, 1);
    remove = new QPushButton(QStringLiteral("この回を削除"), this);
    remove->setObjectName(QStringLiteral("DeleteRound"));
    remove->setAutoDefault(false);
    top->addWidget(remove);
    column->addLayout(top);

    table = new QTableWidget(this);
    table->setObjectName(QStringLiteral("RoundSeats"));
    table->verticalHeader()->setVisible(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    column->addWidget(table, 1);

    auto *close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setDefault(true);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(close);
    column->addLayout(bottom);

    // This also fires while showRounds clears and refills the list, so the table may be redrawn
    // several times; the final call shows the round finally chosen.
    connect(rounds, &QComboBox::currentIndexChanged, this, [this] { showRound(); });
    connect(remove, &QPushButton::clicked, this, [this] { runGuarded([this] { deleteRound(); }); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    showRounds();
    resize(480, 520);
}

void HistoryView::showRounds() {
    rounds->clear();
    for (const ClassHistory::Round &r : history.rounds())
        rounds->addItem(QStringLiteral("第%1回 (%2)").arg(r.number).arg(r.date.toString(Qt::ISODate)), r.number);
    // The latest round first in view.
    rounds->setCurrentIndex(rounds->count() - 1);
    // With no rounds the current index becomes -1, so there is nothing to delete.
    remove->setEnabled(rounds->count() > 0);
    showRound();
}

void HistoryView::showRound() {
    // Rows are cleared first, so a number that matches no round leaves an empty table. When the
    // list is empty, currentData is invalid and toInt gives 0.
    table->setRowCount(0);
    // The 班 only for a class that had 班 in some round.
    QStringList header{QStringLiteral("座席番号"), QStringLiteral("出席番号"), QStringLiteral("氏名"),
                       QStringLiteral("隣の人")};
    if (history.hasGroups())
        header << QStringLiteral("班");
    table->setColumnCount(static_cast<int>(header.size()));
    table->setHorizontalHeaderLabels(header);
    const int number = rounds->currentData().toInt();
    for (const ClassHistory::Round &r : history.rounds()) {
        if (r.number != number)
            continue;
        // The round is held as const, so its seats are copied before they are sorted by seat
        // number.
        std::vector<ClassHistory::Seat> seats = r.seats;
        std::sort(seats.begin(), seats.end(), [](const auto &a, const auto &b) { return a.seat < b.seat; });
        table->setRowCount(static_cast<int>(seats.size()));
        for (int i = 0; i < table->rowCount(); ++i) {
            const ClassHistory::Seat &s = seats[static_cast<size_t>(i)];
            table->setItem(i, 0, new QTableWidgetItem(s.seat.text().toUnicode()));
            table->setItem(i, 1, new QTableWidgetItem(s.attendance.toUnicode()));
            table->setItem(i, 2, new QTableWidgetItem(s.name.toUnicode()));
            table->setItem(i, 3, new QTableWidgetItem(s.mateName.toUnicode()));
            // Column 4 exists only when hasGroups added the 班 header above.
            if (table->columnCount() > 4)
                table->setItem(i, 4, new QTableWidgetItem(s.group.toUnicode()));
        }
    }
    table->resizeColumnsToContents();
}

void HistoryView::deleteRound() {
    if (rounds->count() == 0)
        return;
    const int number = rounds->currentData().toInt();
    if (messageDlg(QStringLiteral("第%1回の記録を削除しますか？").arg(number), MsgKind::Confirmation,
                   {MsgButton::Yes, MsgButton::No})
        != MsgButton::Yes)
        return;
    // The guard runs whether removeRound returns or throws, so the list is always rebuilt from the
    // history as it now stands.
    const auto shown = qScopeGuard([this] { showRounds(); });
    removeRound(number);
}
