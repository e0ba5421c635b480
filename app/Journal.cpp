/*
 * Walks through each unsaved draw journal that ClassSession::leftDraws() reports and lets the
 * teacher decide what becomes of it. An unreadable journal is only reported. One whose roster has
 * changed can be set aside and have its record shown. Any other is resumed when the teacher agrees
 * and its roster file reopens; otherwise it is set aside. resumeUnfinishedDraw runs the walk
 * through guarded, so an error shows in the error box and counts as not resumed.
 */
#include "app/Main.h"

#include "widgets/Dialogs.h"

#include <QTabWidget>

// A draw an earlier run left unsaved: the session finds what each journal
// offers, the teacher answers, and the window opens what was given back.

bool TForm1::resumeUnfinishedDraw() {
    bool resumed = false;
    guarded([&] { resumed = resumeLeftDraw(); });
    return resumed;
}

bool TForm1::resumeLeftDraw() {
    using Kind = ClassSession::LeftDraw::Kind;
    for (const ClassSession::LeftDraw &left : ClassSession::leftDraws()) {
        if (left.kind == Kind::Unreadable) {
            messageDlg(QStringLiteral("前回のくじ引きの控え %1 は壊れているため読めません。控えは %2 として残してあります")
                           .arg(left.path, left.asideAs),
                       MsgKind::Warning, {MsgButton::Ok});
            continue;
        }
        const QString lost = QStringLiteral("前回のくじ引きは保存されないまま終わっています（%1人中%2人の座席が決まっています）。")
                                 .arg(left.students)
                                 .arg(left.decided);
        if (left.kind == Kind::RosterChanged) {
            const MsgButton answer = messageDlg(
                lost
                    + QStringLiteral("名簿ファイル %1 はその後に変わっているか読めないため、座席は名簿に戻しません。"
                                     "くじ引きの記録を開いて CSV ファイルに保存できます。記録を開きますか？")
                          .arg(left.rosterFile.isEmpty() ? QStringLiteral("（保存前の名簿）") : left.rosterFile),
                MsgKind::Confirmation, {MsgButton::Yes, MsgButton::No});
            ClassSession::setAside(left);
            if (answer == MsgButton::Yes) {
                session.showRecordOf(left);
                ButtonRecordClick();
            }
            continue;
        }
        if (messageDlg(lost + QStringLiteral("決まった座席を名簿に戻して続けますか？"), MsgKind::Confirmation,
                       {MsgButton::Yes, MsgButton::No})
            != MsgButton::Yes) {
            ClassSession::setAside(left);
            continue;
        }

        bool opened = false;
        guarded([&] {
            const QString openedBefore = OpenDialog1.fileName;
            OpenDialog1.fileName = left.rosterFile;
            readRosterFile(openedBefore);
            // readRosterFile goes back to openedBefore when it does not take the file in, so the
            // name still matching shows that the roster was read.
            opened = OpenDialog1.fileName == left.rosterFile;
        });
        if (!opened) {
            ClassSession::setAside(left);
            continue;
        }
        // Resumed only after the roster is open, since the decided seats go back into that roster.
        session.resume(left);
        ButtonRecordClick();
        PageControl1->setCurrentIndex(1);
        // The first draw resumed ends the walk; later journals are not asked about in this run.
        return true;
    }
    return false;
}
