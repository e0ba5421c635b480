#include "support/DrawTest.h"
#include "support/Modal.h"

#include "projector/Projector.h"
#include "draw/Random.h"
#include "draw/SeatingPlan.h"
#include "history/ClassHistory.h"
#include "widgets/PreparationProgress.h"
#include "widgets/TextList.h"
#include "seats/NoSeatMark.h"
#include "seats/SeatGroups.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDate>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <numeric>
#include <random>
#include <set>

// A class drawn under its conditions and its history, through the real
// window, files and boxes.
class ClassConditions : public DrawTest {
protected:
    QString conditionsFile() const { return path(QStringLiteral("class_条件.csv")); }
    QString historyFile() const { return path(QStringLiteral("class_履歴.csv")); }

    void writeConditions(const QStringList &lines) {
        QByteArray bytes = sj("条件,出席番号,氏名,相手の出席番号,相手の氏名,列数\r\n").bytes();
        for (const QString &line : lines)
            bytes += sj(line.toUtf8().constData()).bytes() + "\r\n";
        writeFile(conditionsFile(), bytes);
    }

    // Past seat changes of the students, each a random seating of the
    // layout given, written as the history file; the pairs that shared a
    // double desk, by roster row.
    std::set<std::pair<int, int>> writeHistory(int students, int rounds, const SeatLayout &layout) {
        Roster roster;
        roster.writeHeader();
        roster.cells().setRowCount(students + 1);
        for (int r = 1; r <= students; ++r) {
            roster.setCell(1, r, SjisText(QByteArray::number(r)));
            roster.setCell(2, r, sj(QStringLiteral("生徒%1").arg(r, 2, 10, QLatin1Char('0')).toUtf8().constData()));
        }
        ClassHistory history;
        std::mt19937 shuffle(7);
        std::set<std::pair<int, int>> mates;
        for (int round = 1; round <= rounds; ++round) {
            std::vector<int> seats(static_cast<size_t>(students));
            std::iota(seats.begin(), seats.end(), 1);
            std::shuffle(seats.begin(), seats.end(), shuffle);
            for (int r = 1; r <= students; ++r) {
                roster.setCell(0, r, SjisText(QByteArray::number(round * 100 + r)));
                roster.setSeat(r, SeatNumber(seats[static_cast<size_t>(r - 1)]));
            }
            for (int r = 1; r <= students; ++r)
                for (int o = r + 1; o <= students; ++o) {
                    const Position a = layout.position(SeatNumber(seats[static_cast<size_t>(r - 1)]));
                    const Position b = layout.position(SeatNumber(seats[static_cast<size_t>(o - 1)]));
                    if (a.row == b.row && a.col / 2 == b.col / 2)
                        mates.insert({r, o});
                }
            history.record(roster, layout, SeatGroups(layout), QDate(2026, 4, round));
        }
        writeFile(historyFile(), history.bytes());
        return mates;
    }

    // A window whose layout holds 40 seats (columns 0 to 4, every row), and
    // five past changes of 40 students on it; the former desk-mates.
    std::set<std::pair<int, int>> classOf40WithFiveRounds() {
        createWindow();
        keepSeats(40);
        SeatLayout layout;
        for (int r = 0; r < layout::rows; ++r)
            layout.setCell(5, r, noSeatMark());
        layout.renumber();
        return writeHistory(40, 5, layout);
    }

    Position where(int row) { return session().layout().position(SeatNumber(seatOf(row).toInt())); }

    // The seats of this many students emptied and the draw prepared again,
    // then drawn whole; answers the boxes' texts.
    QStringList drawAgain(int students) {
        for (int row = 1; row <= students; ++row)
            setSeat(row, QString());
        form().Button6->click();
        return drawAll();
    }

    // Draws every student through Start, a tick and Stop; answers the boxes' texts.
    QStringList drawAll() {
        QStringList texts;
        for (int i = 0; i < 100 && status() != completeText; ++i)
            texts << drawOnce().text;
        return texts;
    }
};

TEST_F(ClassConditions, AClassOf40KeepsFrontSeatsPairsApartAndFiveRoundsOfDeskMates) {
    const std::set<std::pair<int, int>> mates = classOf40WithFiveRounds();
    writeConditions({QStringLiteral("前の席,3,生徒03,,,1"), QStringLiteral("前の席,17,生徒17,,,1"),
                     QStringLiteral("前の席,22,生徒22,,,2"), QStringLiteral("前の席,40,生徒40,,,2"),
                     QStringLiteral("離す,1,生徒01,2,生徒02,"), QStringLiteral("離す,3,生徒03,17,生徒17,"),
                     QStringLiteral("離す,8,生徒08,30,生徒30,")});
    const QByteArray conditionsBytes = readFile(conditionsFile());
    ASSERT_TRUE(openRoster(classOf(40)).isEmpty()) << "the class files read without a warning";
    form().CB_tonari->setChecked(true);
    child<QSpinBox>(form(), "SpinBox_Rounds")->setValue(5);
    clickTab(1);
    ASSERT_EQ(status(), turnText(QStringLiteral("生徒01")));

    // The seed's fingerprint shows before the first Start, here and on the
    // projector, and anyone can work it out from the seed the record reveals.
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray::number(rng::seedValue()), QCryptographicHash::Sha256).toHex();
    const QString fingerprint = QStringLiteral("乱数の指紋 ") + QString::fromLatin1(hash.left(4) + '-' + hash.mid(4, 4));
    EXPECT_EQ(child<QLabel>(form(), "Label_Seed")->text(), fingerprint);
    form().showProjector();
    ASSERT_NE(visibleProjector(form()), nullptr);
    EXPECT_EQ(visibleProjector(form())->fingerprint()->text(), fingerprint);
    form().closeProjector();
    // The record names what the draw keeps to.
    const QString note = session().record().back().note.toUnicode();
    EXPECT_EQ(note, QStringLiteral("前の席: 3(1行) 17(1行) 22(2行) 40(2行) / 離す: 1-2 3-17 8-30 / 前に隣同士: 過去5回 %1組")
                        .arg(mates.size()));

    for (int change = 0; change < 6; ++change) {
        SCOPED_TRACE(change);
        const QStringList boxes = drawAgain(40);
        ASSERT_EQ(status(), completeText);
        EXPECT_EQ(boxes.size(), 40) << "no stop was refused or lost";
        EXPECT_FALSE(boxes.contains(refusalText));
        for (const int row : {3, 17})
            EXPECT_EQ(where(row).row, 0) << row;
        for (const int row : {22, 40})
            EXPECT_LE(where(row).row, 1) << row;
        for (const auto &[a, b] : {std::pair{1, 2}, {3, 17}, {8, 30}}) {
            const Position pa = where(a);
            const Position pb = where(b);
            EXPECT_FALSE(std::abs(pa.col - pb.col) <= 1 && std::abs(pa.row - pb.row) <= 1) << a << " beside " << b;
        }
        for (const auto &[a, b] : mates)
            EXPECT_FALSE(where(a).row == where(b).row && where(a).col / 2 == where(b).col / 2)
                << a << " and " << b << " share a desk again";
    }
    EXPECT_EQ(readFile(conditionsFile()), conditionsBytes);
}

TEST_F(ClassConditions, ConditionsThatCannotBeMetAreRefusedAtPreparationWithTheirReason) {
    createWindow();
    keepSeats(40);
    writeConditions({QStringLiteral("前の席,1,生徒01,,,1"), QStringLiteral("前の席,2,生徒02,,,1"),
                     QStringLiteral("前の席,3,生徒03,,,1"), QStringLiteral("前の席,4,生徒04,,,1"),
                     QStringLiteral("前の席,5,生徒05,,,1"), QStringLiteral("前の席,6,生徒06,,,1")});
    ASSERT_TRUE(openRoster(classOf(40)).isEmpty());
    EXPECT_EQ(status(), QStringLiteral("前の席の生徒6人に、前から1行の空席は5席です！"));
    EXPECT_FALSE(form().Button1->isEnabled());
    EXPECT_EQ(form().Memo1->count(), 0);
    EXPECT_EQ(session().record().back().note.toUnicode(), status());
}

// Conditions name students by attendance number: a roster edited so that
// two students share one is refused at the next preparation, and drawn
// again once it is mended.
TEST_F(ClassConditions, ARosterWhoseAttendanceNumbersRepeatIsRefusedWhileConditionsApply) {
    createWindow();
    writeConditions({QStringLiteral("前の席,3,生徒03,,,1")});
    ASSERT_TRUE(openRoster(classOf(48)).isEmpty());
    ASSERT_EQ(status(), turnText(QStringLiteral("生徒01")));
    typeIntoCell(form().StringGrid2, 1, 7, QStringLiteral("3"));
    form().Button6->click();
    EXPECT_EQ(status(), QStringLiteral("出席番号3が重複しています！"));
    EXPECT_FALSE(form().Button1->isEnabled());
    EXPECT_EQ(form().Memo1->count(), 0);
    typeIntoCell(form().StringGrid2, 1, 7, QStringLiteral("7"));
    form().Button6->click();
    EXPECT_EQ(status(), turnText(QStringLiteral("生徒01")));
    EXPECT_TRUE(form().Button1->isEnabled());
}

// Two double desks and four students who have sat in every pairing over
// three changes: no seating keeps all three, two rounds leave some.
TEST_F(ClassConditions, WhereOnlyTheHistoryStandsInTheWayFewerRoundsAreOffered) {
    createWindow();
    for (int c = 0; c < layout::columns; ++c)
        for (int r = 0; r < layout::rows; ++r)
            form().StringGrid_Settei->setCell(c, r, c < 2 && r < 2 ? SjisText() : noSeatMark());
    form().ZasekiNoNyuryoku();
    SeatLayout layout;
    for (int c = 0; c < layout::columns; ++c)
        for (int r = 0; r < layout::rows; ++r)
            layout.setCell(c, r, c < 2 && r < 2 ? SjisText() : noSeatMark());
    layout.renumber();
    // Seats 1 and 3 share a desk, and so do 2 and 4.
    ClassHistory history;
    Roster roster;
    roster.cells().setRowCount(5);
    for (int r = 1; r <= 4; ++r) {
        roster.setCell(1, r, SjisText(QByteArray::number(r)));
        roster.setCell(2, r, sj(QStringLiteral("生徒0%1").arg(r).toUtf8().constData()));
    }
    const int seatings[3][4] = {{1, 3, 2, 4}, {1, 2, 3, 4}, {1, 2, 4, 3}};
    for (int round = 0; round < 3; ++round) {
        for (int r = 1; r <= 4; ++r) {
            roster.setCell(0, r, SjisText(QByteArray::number(round * 10 + r)));
            roster.setSeat(r, SeatNumber(seatings[round][r - 1]));
        }
        history.record(roster, layout, SeatGroups(layout), QDate(2026, 5, round + 1));
    }
    writeFile(historyFile(), history.bytes());
    form().CB_tonari->setChecked(true);
    child<QSpinBox>(form(), "SpinBox_Rounds")->setValue(3);

    ModalDriver driver;
    driver.chooseFile(rosterFile());
    driver.press(QStringLiteral("いいえ(&N)"));
    writeFile(rosterFile(), sj("くじ順,出席番号,氏名,ふりがな,座席番号\r\n1,1,生徒01,,\r\n2,2,生徒02,,\r\n3,3,生徒03,,\r\n4,4,生徒04,,\r\n").bytes());
    form().ToolButton1->click();
    ASSERT_EQ(driver.seen().size(), 1);
    EXPECT_EQ(driver.seen()[0].text,
              QStringLiteral("過去3回の席替えで隣同士だった人を離す座り方がありません。過去2回までにしますか？"));
    EXPECT_EQ(status(), QStringLiteral("前に隣同士だった人を離す座り方がありません！"));
    EXPECT_FALSE(form().Button1->isEnabled());

    ModalDriver yes;
    yes.press(QStringLiteral("はい(&Y)"));
    form().Button6->click();
    EXPECT_EQ(child<QSpinBox>(form(), "SpinBox_Rounds")->value(), 2);
    EXPECT_EQ(status(), turnText(QStringLiteral("生徒01")));
    const QStringList boxes = drawAll();
    EXPECT_EQ(boxes.size(), 4);
    EXPECT_EQ(status(), completeText);
}

// The roster edited after a tick: the number on show would now put a
// student beside the one they are kept from, so the stop waits for a tick
// that keeps the condition, and no seat that breaks it is written.
TEST_F(ClassConditions, AStopNeverWritesASeatThatTheEditedRosterBreaks) {
    createWindow();
    writeConditions({QStringLiteral("離す,1,生徒01,2,生徒02,")});
    ASSERT_TRUE(openRoster(classOf(48)).isEmpty());
    rng::seed(99);
    clickWithoutBox(); // Start
    form().Timer1->stop();
    form().Timer1Timer();
    const QString shown = form().Label1->text();
    const Position p = session().layout().position(SeatNumber(shown.toInt()));
    // Student 2 takes the seat in front of or behind the one on show.
    const Position beside{p.col, p.row == 0 ? 1 : p.row - 1};
    setSeat(2, session().layout().cell(beside.col, beside.row).toUnicode());
    clickWithoutBox(); // Stop: no box, no seat
    EXPECT_EQ(seatOf(1), QString());
    EXPECT_TRUE(form().Timer1->isActive()) << "the spin goes on";
    form().Timer1->stop();
    for (int i = 0; i < 200 && seatOf(1).isEmpty(); ++i) {
        form().Timer1Timer();
        const Position now = session().layout().position(SeatNumber(form().Label1->text().toInt()));
        const bool breaks = std::abs(now.col - beside.col) <= 1 && std::abs(now.row - beside.row) <= 1;
        EXPECT_FALSE(breaks) << "a tick showed a seat beside student 2";
        if (!breaks) {
            EXPECT_EQ(stop().text, announcement(QStringLiteral("生徒01"), form().Label1->text()));
        }
    }
    EXPECT_FALSE(seatOf(1).isEmpty());
}

// A draw recorded under conditions and three rounds of history replays from
// its seed, its stop moments and the class's files, seat for seat, on every
// system the program runs on.
TEST_F(ClassConditions, ADrawUnderConditionsReplaysFromItsRecord) {
    const QString data = QStringLiteral(KIRABO_TEST_DATA "/record/");
    createWindow();
    keepSeats(40);
    writeFile(conditionsFile(), readFile(data + QStringLiteral("class40c_条件.csv")));
    writeFile(historyFile(), readFile(data + QStringLiteral("class40c_履歴.csv")));
    openRosterFile(readFile(data + QStringLiteral("class40c.csv")));
    form().CB_tonari->setChecked(true);
    child<QSpinBox>(form(), "SpinBox_Rounds")->setValue(3);
    clickTab(1);
    const Replayed replayed = replay(readFile(data + QStringLiteral("draw40c.csv")));
    EXPECT_EQ(replayed.stops, 40);
    EXPECT_EQ(replayed.refusals, 0);
    EXPECT_EQ(status(), completeText);
    EXPECT_EQ(session().roster().bytes(), readFile(data + QStringLiteral("class40c-drawn.csv")));
}

namespace {

// Lines of the conditions file that keep apart students a and b of a class
// of so many, for the pairs that do not sit side by side when student r sits
// at seat r, as far as take(i) takes the i-th of those pairs.
QStringList apartUnlessSideBySide(const SeatLayout &layout, int students, const std::function<bool(int)> &take) {
    QStringList apart;
    int i = 0;
    for (int a = 1; a <= students; ++a)
        for (int b = a + 1; b <= students; ++b) {
            const Position pa = layout.position(SeatNumber(a));
            const Position pb = layout.position(SeatNumber(b));
            if ((std::abs(pa.col - pb.col) > 1 || std::abs(pa.row - pb.row) > 1) && take(i++))
                apart << QStringLiteral("離す,%1,生徒%2,%3,生徒%4,")
                             .arg(a)
                             .arg(a, 2, 10, QLatin1Char('0'))
                             .arg(b)
                             .arg(b, 2, 10, QLatin1Char('0'));
        }
    return apart;
}

} // namespace

// Conditions so tight that rejection runs out of tries: the draw is no
// longer exactly uniform, and the draw page, the projector and the record
// say so before the first Start. Every pair that does not sit side by side
// when student r sits at seat r is kept apart, which leaves very few
// seatings: the preparation looks for one to start from exactly, under a
// bar with 「中止」, and is called off. A class with a front seat alone is
// drawn exactly and says nothing.
TEST_F(ClassConditions, ADrawTooTightToBeExactlyUniformSaysSoBeforeTheFirstStart) {
    createWindow();
    keepSeats(12);
    const QStringList apart = apartUnlessSideBySide(session().layout(), 12, [](int) { return true; });
    writeConditions(apart);
    ASSERT_TRUE(openRoster(classOf(12)).isEmpty());
    // The bar shows at once, and the teacher calls the preparation off as
    // it shows, before the first slice of tries: no machine's speed lets a
    // slice find a seating first.
    PreparationProgress::setMomentForTesting(0);
    const auto moment = qScopeGuard([] { PreparationProgress::setMomentForTesting(400); });
    struct CallOff : QObject {
        QString preparing;
        bool eventFilter(QObject *watched, QEvent *event) override {
            if (event->type() == QEvent::Show && watched->objectName() == QStringLiteral("PreparationProgress"))
                if (auto *box = qobject_cast<QProgressDialog *>(watched)) {
                    preparing = box->findChild<QLabel *>()->text();
                    QTest::keyClick(box, Qt::Key_Escape);
                }
            return false;
        }
    } callOff;
    qApp->installEventFilter(&callOff);
    clickTab(1);
    qApp->removeEventFilter(&callOff);
    const QString preparing = callOff.preparing;
    EXPECT_EQ(preparing, QStringLiteral("くじを準備しています…"));
    ASSERT_EQ(status(), turnText(QStringLiteral("生徒01")));
    const QString said =
        QStringLiteral("条件がきびしいため、このくじは完全には公平ではありません（ほぼ毎回、近似の方法で席を選びます）");
    auto *notice = child<QLabel>(form(), "Label_Fairness");
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), said);
    EXPECT_TRUE(session().record().back().note.toUnicode().endsWith(QStringLiteral(" / ") + said));
    form().showProjector();
    ASSERT_NE(visibleProjector(form()), nullptr);
    auto *onScreen = visibleProjector(form())->findChild<QLabel *>(QStringLiteral("ProjectorFairness"));
    ASSERT_NE(onScreen, nullptr);
    EXPECT_TRUE(onScreen->isVisible());
    EXPECT_EQ(onScreen->text(), said);
    form().closeProjector();
    // Every seat still keeps every condition; the record marks each seat
    // the search chose.
    drawAll();
    ASSERT_EQ(status(), completeText);
    int approximate = 0;
    for (const drawrecord::Event &e : session().record())
        if (e.kind == drawrecord::Kind::Stop) {
            EXPECT_TRUE(e.note.isEmpty() || e.note == sj("近似"));
            approximate += e.note == sj("近似");
        }
    EXPECT_GT(approximate, 0);
    for (const QString &line : apart) {
        const QStringList f = line.split(QLatin1Char(','));
        const Position a = where(f[1].toInt());
        const Position b = where(f[3].toInt());
        EXPECT_FALSE(std::abs(a.col - b.col) <= 1 && std::abs(a.row - b.row) <= 1) << line.toStdString();
    }

    writeConditions({QStringLiteral("前の席,3,生徒03,,,1")});
    ASSERT_TRUE(openRoster(classOf(12)).isEmpty());
    clickTab(1);
    ASSERT_EQ(status(), turnText(QStringLiteral("生徒01")));
    EXPECT_FALSE(notice->isVisible());
    EXPECT_EQ(session().record().back().note.toUnicode(), QStringLiteral("前の席: 3(1行)"));
}

// Conditions under which a tick's rejection often runs out of tries, but
// not every time: the preparation draws one seating exactly to start from,
// and a tick that finds none shows again the seat of the last one drawn
// exactly. The draw stays exact: the page says only that the number may
// hold for a while, the projector and the record say nothing, no seat is
// marked approximate, and every pair is kept apart.
TEST_F(ClassConditions, ADrawThatTicksCannotAlwaysServeStartsFromAnExactSeatingAndStaysExact) {
    createWindow();
    keepSeats(12);
    const QStringList apart =
        apartUnlessSideBySide(session().layout(), 12, [](int i) { return i % 2 == 1 && (i + 1) % 8 != 0; });
    writeConditions(apart);
    ASSERT_TRUE(openRoster(classOf(12)).isEmpty());
    const SeatingPlan plan(session().roster(), session().layout(), 12, *session().draw().conditionsKept());
    ASSERT_GT(plan.searchShare(), 0.1) << "ticks would hardly run out of tries: the example shows nothing";
    clickTab(1);
    ASSERT_EQ(status(), turnText(QStringLiteral("生徒01")));
    auto *notice = child<QLabel>(form(), "Label_Fairness");
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(),
              QStringLiteral("条件がきびしいため、数字がしばらく変わらないことがあります（くじの公平さは変わりません）"));
    const QString inForce = session().record().back().note.toUnicode();
    EXPECT_TRUE(inForce.startsWith(QStringLiteral("離す: 1-4 1-6 1-8 "))) << inForce.toStdString();
    EXPECT_FALSE(inForce.contains(QStringLiteral("公平"))) << inForce.toStdString();
    form().showProjector();
    ASSERT_NE(visibleProjector(form()), nullptr);
    auto *onScreen = visibleProjector(form())->findChild<QLabel *>(QStringLiteral("ProjectorFairness"));
    ASSERT_NE(onScreen, nullptr);
    EXPECT_FALSE(onScreen->isVisible());
    form().closeProjector();

    const SeatingPlan::Effort before = SeatingPlan::effort();
    drawAll();
    ASSERT_EQ(status(), completeText);
    EXPECT_EQ(SeatingPlan::effort().searches, before.searches);
    for (const drawrecord::Event &e : session().record())
        if (e.kind == drawrecord::Kind::Stop) {
            EXPECT_TRUE(e.note.isEmpty()) << e.note.toUnicode().toStdString();
        }
    for (const QString &line : apart) {
        const QStringList f = line.split(QLatin1Char(','));
        const Position a = where(f[1].toInt());
        const Position b = where(f[3].toInt());
        EXPECT_FALSE(std::abs(a.col - b.col) <= 1 && std::abs(a.row - b.row) <= 1) << line.toStdString();
    }
    EXPECT_FALSE(notice->text().contains(QStringLiteral("近似")));
}

// A class of 40 with every kind of condition at once: a checkerboard of
// boys and girls with a boy too many, two supporters, back and front seats,
// a pair apart, everyone moving and five rounds of desk-mates. Every change
// keeps every condition, and the pattern breaks at no more seats than the
// draw page said before the first Start.
TEST_F(ClassConditions, AClassOf40KeepsEveryKindOfConditionAtOnce) {
    const std::set<std::pair<int, int>> mates = classOf40WithFiveRounds();
    // The last round's seats, which no student draws again.
    std::map<int, int> lastSeat;
    {
        QString problem;
        const std::optional<ClassHistory> history = ClassHistory::parse(readFile(historyFile()), problem);
        ASSERT_TRUE(history);
        for (const ClassHistory::Seat &s : history->rounds().back().seats)
            lastSeat[s.attendance.toUnicode().toInt()] = s.seat.value();
    }
    const auto name = [](int n) { return QStringLiteral("生徒%1").arg(n, 2, 10, QLatin1Char('0')); };
    // Boys are the odd attendance numbers and 40: 21 boys, 19 girls.
    const auto isBoy = [](int n) { return n % 2 == 1 || n == 40; };
    // A boy and a girl who never shared a desk, to share one now.
    int supporter = 5;
    while (mates.count({supporter, supporter + 1}))
        supporter += 2;
    const int helped = supporter + 1;
    QStringList lines = {QStringLiteral("前の席,3,生徒03,,,1"),        QStringLiteral("前の席,17,生徒17,,,2"),
                         QStringLiteral("後ろの席,9,生徒09,,,1"),      QStringLiteral("後ろの席,12,生徒12,,,2"),
                         QStringLiteral("離す,1,生徒01,2,生徒02,"),     QStringLiteral("近くにする,7,生徒07,8,生徒08,"),
                         QStringLiteral("全員が席を移動,,,,,")};
    lines << QStringLiteral("同じ机にする,%1,%2,%3,%4,").arg(supporter).arg(name(supporter)).arg(helped).arg(name(helped));
    for (int n = 1; n <= 40; ++n)
        lines << QStringLiteral("%1,%2,%3,,,").arg(isBoy(n) ? QStringLiteral("男子") : QStringLiteral("女子")).arg(n).arg(name(n));
    lines << QStringLiteral("市松模様,,,,,");
    writeConditions(lines);
    ASSERT_TRUE(openRoster(classOf(40)).isEmpty()) << "the class files read without a warning";
    form().CB_tonari->setChecked(true);
    child<QSpinBox>(form(), "SpinBox_Rounds")->setValue(5);
    clickTab(1);
    ASSERT_EQ(status(), turnText(QStringLiteral("生徒01")));

    // Told before the first Start, on the teacher's page alone: where the
    // pattern breaks, and that ticks often find no new seating (the draw
    // stays exact from a seating the preparation drew).
    const QString note = QStringLiteral("男子が1人多いため、1席は男女の並びになりません\n") + Draw::slowSpinText();
    auto *notice = child<QLabel>(form(), "Label_Fairness");
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), note);
    form().showProjector();
    ASSERT_NE(visibleProjector(form()), nullptr);
    for (const QLabel *label : visibleProjector(form())->findChildren<QLabel *>())
        EXPECT_FALSE(label->text().contains(QStringLiteral("男")) || label->text().contains(QStringLiteral("条件")))
            << label->objectName().toStdString();
    form().closeProjector();
    EXPECT_TRUE(session().record().back().note.toUnicode().contains(
        QStringLiteral("男女の並び: 市松模様（男子21人 女子19人 崩れ1）")));

    // A seat's colour under the checkerboard: column and row ranks (every
    // column 0 to 4 and every row hold seats).
    const auto boySeat = [&](Position p, int way) { return (p.col + p.row) % 2 == way; };
    for (int change = 0; change < 4; ++change) {
        SCOPED_TRACE(change);
        const QStringList boxes = drawAgain(40);
        ASSERT_EQ(status(), completeText);
        EXPECT_EQ(boxes.size(), 40) << "no stop was refused or lost";
        EXPECT_EQ(where(3).row, 0);
        EXPECT_LE(where(17).row, 1);
        EXPECT_EQ(where(9).row, 7);
        EXPECT_GE(where(12).row, 6);
        const auto nearby = [](Position a, Position b) {
            return std::abs(a.col - b.col) <= 1 && std::abs(a.row - b.row) <= 1;
        };
        EXPECT_FALSE(nearby(where(1), where(2)));
        EXPECT_TRUE(where(supporter).row == where(helped).row && where(supporter).col / 2 == where(helped).col / 2);
        EXPECT_TRUE(nearby(where(7), where(8)));
        int fewest = 40;
        for (int way = 0; way < 2; ++way) {
            int broken = 0;
            for (int n = 1; n <= 40; ++n)
                broken += boySeat(where(n), way) != isBoy(n);
            fewest = std::min(fewest, broken);
        }
        EXPECT_LE(fewest, 1) << "the pattern breaks at more seats than said";
        for (int n = 1; n <= 40; ++n)
            EXPECT_NE(seatOf(n).toInt(), lastSeat[n]) << n << " drew the seat of the last change";
        for (const auto &[a, b] : mates)
            EXPECT_FALSE(where(a).row == where(b).row && where(a).col / 2 == where(b).col / 2)
                << a << " and " << b << " share a desk again";
        for (const drawrecord::Event &e : session().record())
            EXPECT_FALSE(e.kind == drawrecord::Kind::Stop && e.note == sj("近似")) << "a seat the search chose";
    }
}

// A class of 36 in six 班 of six (two seats by three rows), with six
// leaders to spread, boys and girls even, two pairs never in one 班 and
// three rounds of 班 history, whose 班 crossed each other: every draw keeps
// every condition. The 班 are filled on the settings page after the class
// opens, which prepares the draw again for them.
TEST_F(ClassConditions, AClassOf36InSixGroupsKeepsEveryConditionOnGroups) {
    createWindow();
    for (int c = 0; c < layout::columns; ++c)
        for (int r = 0; r < layout::rows; ++r)
            form().StringGrid_Settei->setCell(c, r, r < 6 ? SjisText() : noSeatMark());
    form().ZasekiNoNyuryoku();
    SeatLayout layout;
    for (int c = 0; c < layout::columns; ++c)
        for (int r = 6; r < layout::rows; ++r)
            layout.setCell(c, r, noSeatMark());
    layout.renumber();
    SeatGroups groups(layout);
    groups.fill(groupblocks::twoByThree);
    ASSERT_EQ(groups.count(), 6);

    // Rounds one and three: 班 by attendance numbers 1-6, 7-12, ...; round
    // two: 1, 7, 13, ... in one 班.
    const auto pastGroup = [](int round, int n) { return round == 2 ? (n - 1) % 6 : (n - 1) / 6; };
    const auto name = [](int n) { return QStringLiteral("生徒%1").arg(n, 2, 10, QLatin1Char('0')); };
    {
        Roster roster;
        roster.writeHeader();
        roster.cells().setRowCount(37);
        ClassHistory history;
        for (int round = 1; round <= 3; ++round) {
            std::vector<std::vector<SeatNumber>> free;
            for (int g = 1; g <= 6; ++g)
                free.push_back(groups.seats(g));
            for (int n = 1; n <= 36; ++n) {
                roster.setCell(0, n, SjisText(QByteArray::number(round * 100 + n)));
                roster.setCell(1, n, SjisText(QByteArray::number(n)));
                roster.setCell(2, n, sj(name(n).toUtf8().constData()));
                std::vector<SeatNumber> &seats = free[static_cast<size_t>(pastGroup(round, n))];
                roster.setSeat(n, seats.back());
                seats.pop_back();
            }
            history.record(roster, layout, groups, QDate(2026, 9, round));
        }
        writeFile(historyFile(), history.bytes());
    }
    const auto isBoy = [](int n) { return n % 2 == 1; };
    const std::vector<int> leaders = {1, 8, 15, 22, 29, 36};
    QStringList lines;
    for (const int n : leaders)
        lines << QStringLiteral("班に分散,%1,%2,,,").arg(n).arg(name(n));
    lines << QStringLiteral("別の班,2,生徒02,3,生徒03,") << QStringLiteral("別の班,10,生徒10,20,生徒20,")
          << QStringLiteral("班の男女を均等,,,,,") << QStringLiteral("班の重複なし,,,,,3");
    for (int n = 1; n <= 36; ++n)
        lines << QStringLiteral("%1,%2,%3,,,").arg(isBoy(n) ? QStringLiteral("男子") : QStringLiteral("女子")).arg(n).arg(name(n));
    writeConditions(lines);
    ASSERT_TRUE(openRoster(classOf(36)).isEmpty()) << "the class files read without a warning";
    clickTab(1);
    ASSERT_EQ(status(), turnText(QStringLiteral("生徒01")));
    // No 班 yet: the conditions on them ask nothing.
    EXPECT_FALSE(session().record().back().note.toUnicode().contains(QStringLiteral("班")));

    clickTab(2);
    child<QCheckBox>(form(), "CheckBox_Groups")->click();
    auto *shape = child<QComboBox>(form(), "ComboBox_GroupShape");
    shape->setCurrentIndex(shape->findText(QStringLiteral("横2席×縦3行（6人）")));
    child<QPushButton>(form(), "Button_FillGroups")->click();
    child<QCheckBox>(form(), "CheckBox_Groups")->click();
    clickTab(1);
    // 15 pairs in each of the twelve past 班. So many that practically no
    // seating drawn at random keeps them: the draw says so before the
    // first Start, on the page and in the record.
    EXPECT_EQ(session().record().back().note.toUnicode(),
              QStringLiteral("班に分散: 1 8 15 22 29 36 / 別の班: 2-3 10-20 / 班の男女を均等 / 前に同じ班: 180組 / ")
                  + Draw::fairnessText(1));
    EXPECT_EQ(child<QLabel>(form(), "Label_Fairness")->text(), Draw::fairnessText(1));
    ASSERT_EQ(status(), turnText(QStringLiteral("生徒01")));

    const auto groupOf = [&](int n) { return session().groups().at(where(n)); };
    for (int change = 0; change < 4; ++change) {
        SCOPED_TRACE(change);
        const QStringList boxes = drawAgain(36);
        ASSERT_EQ(status(), completeText);
        EXPECT_EQ(boxes.size(), 36) << "no stop was refused or lost";
        std::map<int, int> leadersIn;
        std::map<int, int> boysIn;
        std::map<int, int> seated;
        for (int n = 1; n <= 36; ++n) {
            const int g = groupOf(n);
            ASSERT_GE(g, 1);
            ++seated[g];
            boysIn[g] += isBoy(n);
            leadersIn[g] += std::count(leaders.begin(), leaders.end(), n) > 0;
        }
        for (int g = 1; g <= 6; ++g) {
            EXPECT_EQ(seated[g], 6) << g;
            EXPECT_EQ(leadersIn[g], 1) << g;
            EXPECT_EQ(boysIn[g], 3) << g;
        }
        EXPECT_NE(groupOf(2), groupOf(3));
        EXPECT_NE(groupOf(10), groupOf(20));
        for (int a = 1; a <= 36; ++a)
            for (int b = a + 1; b <= 36; ++b)
                for (const int round : {1, 2}) {
                    if (pastGroup(round, a) == pastGroup(round, b)) {
                        EXPECT_NE(groupOf(a), groupOf(b)) << a << " and " << b << " share a 班 again";
                    }
                }
    }
}
