#include <QRegularExpression>
#include <QStringList>
#include "app/Main.h"

#include "draw/NeighbourRule.h"
#include "projector/Projector.h"
#include "widgets/Dialogs.h"
#include "widgets/PreparationProgress.h"
#include "widgets/StringGrid.h"
#include "widgets/TextList.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTimer>

// The draw page: the preparation, the spin and the stop. The session decides;
// the handlers show what it decided, ask the teacher where it needs an
// answer, and keep the timer.

namespace {
// Where the announcement's corner stands from the window frame's corner.
constexpr QPoint announcementOffset(256, 120);
} // namespace

void TForm1::takeNeighbourRule() {
    session.setNeighbourRule({CB_tonari->isChecked(), SpinBox_Rounds->value()});
}

void TForm1::Jyunbi() {
    // Whatever happens below, the page shows where the draw stands.
    const auto shown = qScopeGuard([this] {
        showPool();
        showDrawState();
    });
    takeNeighbourRule();
    // Under tight conditions the preparation may take a while: a bar shows
    // it, with 「中止」, and the spin waits meanwhile.
    PreparationProgress progress(this, QStringLiteral("くじを準備しています…"));
    bool spinWaits = false;
    session.setPreparationProgress([&](int done, int of) {
        if (Timer1->isActive()) {
            Timer1->stop();
            spinWaits = true;
        }
        return progress.step(done, of);
    });
    const auto waited = qScopeGuard([&] {
        session.setPreparationProgress({});
        if (spinWaits)
            Timer1->start();
    });
    const ClassSession::Preparation found = session.prepare(preparationKind, QDate::currentDate());
    using Outcome = ClassSession::Preparation::Outcome;
    if (found.seatFault)
        messageDlg(found.seatFault->toUnicode(), MsgKind::Error, {MsgButton::Ok});
    if (found.outcome != Outcome::HistoryInTheWay)
        return;
    // The rounds of history alone stand in the way: fewer would do, if the
    // teacher says so.
    if (messageDlg(QStringLiteral("過去%1回の席替えで隣同士だった人を離す座り方がありません。過去%2回までにしますか？")
                       .arg(found.rounds)
                       .arg(found.fewerRounds),
                   MsgKind::Confirmation, {MsgButton::Yes, MsgButton::No})
        == MsgButton::Yes) {
        SpinBox_Rounds->setValue(found.fewerRounds);
        Jyunbi();
        return;
    }
    session.refuse(found, preparationKind);
}

void TForm1::Button6Click() {
    preparationKind = drawrecord::Kind::Repreparation;
    const auto restore = qScopeGuard([this] { preparationKind = drawrecord::Kind::Preparation; });
    Jyunbi();
}

void TForm1::showDrawState() {
    const DrawScreen screen = session.draw().screen();
    if (Label_N->text() != screen.status) {
        // A long line (a conflict of conditions) gets a smaller face so that
        // it shows whole.
        QFont f = Label_N->font();
        f.setPixelSize(27);
        while (f.pixelSize() > 12 && QFontMetrics(f).horizontalAdvance(screen.status) > Label_N->width())
            f.setPixelSize(f.pixelSize() - 1);
        Label_N->setFont(f);
        Label_N->setText(screen.status);
    }
    Label_Seed->setText(screen.fingerprint);
    Label_NoRoster->setVisible(!session.hasRoster());
    const QString notes = QStringList({screen.fairness, screen.conditionsNote}).filter(QRegularExpression(QStringLiteral("."))).join(QLatin1Char('\n'));
    Label_Fairness->setText(notes);
    Label_Fairness->setVisible(session.hasRoster() && !notes.isEmpty());
    Label1->setText(screen.number);
    Button1->setText(screen.button);
    Button1->setEnabled(screen.buttonEnabled);
    if (Projector)
        Projector->showDraw(screen);
}

void TForm1::showPool() {
    std::vector<SjisText> lines;
    lines.reserve(session.draw().pool().size());
    for (const SeatNumber seat : session.draw().pool())
        lines.push_back(seat.text());
    Memo1->setLines(std::move(lines));
}

void TForm1::Button1Click() {
    if (!session.draw().spinning())
        kujistart();
    else if (session.draw().spinShown())
        kujistop();
}

void TForm1::kujistart() {
    session.start();
    showDrawState();
    Timer1->start();
}

void TForm1::Timer1Timer() {
    session.tick();
    showDrawState();
}

void TForm1::kujistop() {
    // A preparation since the last tick rebuilt the pool, so the number on
    // show may no longer be in it. Such a stop waits for a tick to show a
    // number of the new pool; a spin that an error had halted spins on.
    if (!session.draw().numberOnShowIsInPool()) {
        if (!Timer1->isActive())
            Timer1->start();
        return;
    }
    Timer1->stop();
    // Whatever happens below, the page shows where the draw stands.
    const auto shown = qScopeGuard([this] { showDrawState(); });

    takeNeighbourRule();
    const ClassSession::Stop stop = session.stop();
    switch (stop.verdict) {
    case Draw::Stop::NotYet:
        // The roster changed since the tick and the seat on show no longer
        // keeps the conditions: the spin goes on.
        Timer1->start();
        return;
    case Draw::Stop::SeatAlreadyHeld:
        return;
    case Draw::Stop::Refused:
        showMessage(QStringLiteral("隣の人が前回と同じです! やりなおします"));
        Timer1->start();
        return;
    case Draw::Stop::Accepted:
        break;
    }

    showPool();
    // The class sees the seat on the chart while the box announces it.
    PaintCell(stop.place.col, stop.place.row, true);
    showDrawState();
    showMessageAt(QStringList{stop.announcement[0].toUnicode(), stop.announcement[1].toUnicode()},
                  frameGeometry().topLeft() + announcementOffset);
    PaintCell(stop.place.col, stop.place.row, false);
    session.announced(QDate::currentDate());
}

void TForm1::guardedTick(const std::function<void()> &tick) {
    guarded(tick, [this] {
        Timer1->stop();
        session.halt();
        showDrawState();
    });
}

std::int32_t TForm1::Otonari(std::int32_t seat) const {
    return session.layout().deskMate(SeatNumber(seat)).value();
}

bool TForm1::Otonaricheck(std::int32_t row, std::int32_t drawn) const {
    return neighbour::repeatsDeskMate(session.layout(), session.roster(), row, SeatNumber(drawn));
}
