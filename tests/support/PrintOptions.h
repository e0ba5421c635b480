#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

// Answers the print options dialog: to a file, this one, and OK. beforeOk
// runs just before the click on OK (a clock started, say).
inline void printToFile(QWidget *optionsDialog, const QString &file, const std::function<void()> &beforeOk = {}) {
    for (auto *b : optionsDialog->findChildren<QRadioButton *>())
        if (b->text() == QStringLiteral("ファイル"))
            b->click();
    optionsDialog->findChild<QLineEdit *>()->setText(file);
    for (auto *b : optionsDialog->findChildren<QPushButton *>())
        if (b->text() == QStringLiteral("OK")) {
            if (beforeOk)
                beforeOk();
            b->click();
        }
}

// Answers the print options dialog as printToFile does, once it shows.
inline void answerPrintOptions(const QString &file, const std::function<void()> &beforeOk = {}) {
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, file, beforeOk] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        poll->deleteLater();
        printToFile(dialog, file, beforeOk);
    });
    poll->start(0);
}
