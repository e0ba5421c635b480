#include "app/Main.h"

#include "audit/FairnessCheck.h"
#include "dialogs/ConditionsDialog.h"
#include "dialogs/HistoryView.h"
#include "fairness/FairnessDialog.h"
#include "platform/System.h"
#include "widgets/Dialogs.h"
#include "widgets/PreparationProgress.h"

#include <QDate>

// The class's files beside the roster: the seat conditions and the history
// of its seat changes. The session reads them with the roster and writes
// them; the buttons show and change them.

void TForm1::ButtonConditionsClick() {
    if (session.rosterFile().isEmpty()) {
        // A class made in the program keeps its conditions beside its file
        // once it has one.
        messageDlg(session.rosterMade() ? QStringLiteral("座席の条件は名簿ごとに決めます。先に名簿を保存してください")
                                        : QStringLiteral("座席の条件は名簿ごとに決めます。先に名簿ファイルを開いてください"),
                   MsgKind::Information, {MsgButton::Ok});
        return;
    }
    if (session.conditionsUnusable()) {
        messageDlg(QStringLiteral("座席の条件のファイルが読めないため、条件を変えられません。ファイルを直すか取り除いてから名簿を開き直してください"),
                   MsgKind::Warning, {MsgButton::Ok});
        return;
    }
    ConditionsDialog dialog(this, session.roster(), session.conditions() ? *session.conditions() : SeatConditions{},
                            [this](const SeatConditions &c) { return session.whyNotKept(c, QDate::currentDate()); },
                            [this](const SeatConditions &c) { return session.patternNote(c, QDate::currentDate()); });
    if (runModal(dialog) != QDialog::Accepted)
        return;
    session.setConditions(dialog.result());
}

void TForm1::ButtonHistoryClick() {
    const std::optional<ClassHistory> &history = session.history();
    if (!history || history->isEmpty()) {
        messageDlg(session.historyUnusable() ? QStringLiteral("席替えの履歴のファイルが読めないため、表示できません")
                                             : QStringLiteral("席替えの履歴はまだありません"),
                   MsgKind::Information, {MsgButton::Ok});
        return;
    }
    // A round deleted goes from the file at once, and from the round a
    // finished draw waits to save with the roster; that round itself is
    // written only with the roster.
    HistoryView view(this, *history, [this](int number) { session.removeRound(number); });
    runModal(view);
}

void TForm1::ButtonFairnessCheckClick() {
    // The check draws on a copy of the class prepared as the draw would be
    // now, so that the draw under way, its record and its journal stay as
    // they are.
    QString problem;
    PreparationProgress progress(this, QStringLiteral("くじを準備しています…"));
    const std::unique_ptr<ClassSession> prepared =
        audit::preparedCopy(session, problem, [&](int done, int of) { return progress.step(done, of); });
    if (!prepared) {
        messageDlg(problem, MsgKind::Information, {MsgButton::Ok});
        return;
    }
    FairnessDialog dialog(this, *prepared, sys::clockSeed());
    runModal(dialog);
}
