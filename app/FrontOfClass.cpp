/*
 * Opens the projector window full screen, or raises the one already open, and tears it down again
 * so that the Projector pointer is null whenever no view is showing; other handlers test that
 * pointer before passing the chart or draw to it. The record view builds a read-only table from
 * the session's record, with the generator's seed above it, and saves the same record as CSV
 * through its own save dialog.
 */
#include "app/Main.h"

#include "projector/Projector.h"
#include "draw/Random.h"
#include "widgets/Dialogs.h"
#include "widgets/StringGrid.h"
#include "platform/TextFile.h"

#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

// In front of the class: the projector view, and the record of the draw
// shown as a table and saved as a CSV file when the teacher asks for it.

void TForm1::ButtonProjectorClick() {
    showProjector();
}

void TForm1::showProjector() {
    // Only one projector view exists at a time: a second click raises the open one instead of
    // building another.
    if (Projector) {
        Projector->activateWindow();
        return;
    }
    Projector = new ProjectorView(this, session.chart(), session.groups());
    ProjectorView *view = Projector;
    wireProjector(view);
    // The view shows where the draw stands at once rather than waiting for the next change.
    view->showDraw(session.draw().screen());

    // Where the window has no screen, the projector takes the primary screen.
    QScreen *where = screen() ? screen() : QGuiApplication::primaryScreen();
    view->setGeometry(where->geometry());
    view->showFullScreen();
    view->activateWindow();
    view->setFocus();
}

void TForm1::closeProjector() {
    if (!Projector)
        return;
    ProjectorView *view = Projector;
    // Cleared before the view goes, so that code testing Projector sends nothing more to it.
    Projector = nullptr;
    setBoxStage(nullptr, 0);
    disconnect(view, &ProjectorView::closed, this, &TForm1::closeProjector);
    view->hide();
    // Deleted once control returns to the event loop, not inside a call that may have come from
    // the view itself.
    view->deleteLater();
    activateWindow();
}

void TForm1::ButtonRecordClick() {
    QDialog view(this);
    view.setObjectName(QStringLiteral("DrawRecordView"));
    view.setWindowTitle(QStringLiteral("くじ引きの記録"));
    auto *column = new QVBoxLayout(&view);

    // Anyone can replay the draw from the seed and how often the generator
    // had been used at each stop.
    auto *seed = new QLabel(QStringLiteral("乱数の種: %1").arg(rng::seedValue()), &view);
    column->addWidget(seed);

    const QStringList header = drawrecord::header();
    auto *table = new QTableWidget(static_cast<int>(session.record().size()), static_cast<int>(header.size()), &view);
    table->setObjectName(QStringLiteral("DrawRecordTable"));
    table->setHorizontalHeaderLabels(header);
    table->horizontalHeaderItem(drawrecord::DrawsCol)
        ->setToolTip(QStringLiteral("乱数の種を決めてから乱数を使った回数です。数字が1回切り替わるごとに1回使います"));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->setVisible(false);
    for (int r = 0; r < table->rowCount(); ++r) {
        const QStringList cells = drawrecord::cells(session.record()[static_cast<size_t>(r)]);
        for (int c = 0; c < cells.size(); ++c)
            table->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    table->resizeColumnsToContents();
    table->scrollToBottom();
    column->addWidget(table, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *save = new QPushButton(QStringLiteral("CSVファイルに保存..."), &view);
    save->setObjectName(QStringLiteral("SaveDrawRecord"));
    // Enter closes the view rather than saving, even with the save button focused.
    save->setAutoDefault(false);
    auto *close = new QPushButton(QStringLiteral("閉じる"), &view);
    close->setDefault(true);
    buttons->addWidget(save);
    buttons->addWidget(close);
    column->addLayout(buttons);
    connect(save, &QPushButton::clicked, &view, [this] { guarded([this] { saveDrawRecord(); }); });
    connect(close, &QPushButton::clicked, &view, &QDialog::accept);

    // The width fits the columns plus 60 pixels of margin, up to 1000: columns 700 wide give 760.
    view.resize(std::min(1000, table->horizontalHeader()->length() + 60), 480);
    runModal(view);
}

void TForm1::saveDrawRecord() {
    // Only the first save starts in the roster's folder with a set name; later saves offer the
    // name last chosen.
    if (SaveDialogRecord.fileName.isEmpty()) {
        SaveDialogRecord.setInitialDir(OpenDialog1.initialDir());
        SaveDialogRecord.fileName = QStringLiteral("くじ引きの記録.CSV");
    }
    if (!SaveDialogRecord.execute())
        return;
    // The seed goes into the file with the record, so the file alone is enough to replay the draw.
    textfile::save(SaveDialogRecord.fileName, drawrecord::csv(rng::seedValue(), session.record()));
}
