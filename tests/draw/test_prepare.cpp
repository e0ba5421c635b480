/*
 * These tests check the preparation that sets up a draw: when it runs (turning to the draw page,
 * after the open command even if cancelled, and on Button6) and what it yields. It produces the
 * pool of free seats, the row whose turn it is, the status line, the Start button's state and the
 * chart in StringGrid1. The Prepare fixture adds chart(), which snapshots the chart so tests can
 * tell whether preparation touched it. The case table restarts the fixture for each case, so every
 * case begins from a new window.
 */
#include "support/DrawTest.h"
#include "widgets/TextList.h"

#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace {

// Builds seat numbers as text, skipping those in without; numbers(1, 10, {5}) gives nine strings,
// "1" to "10" without "5", and from > to gives an empty list.
QStringList numbers(int from, int to, const QList<int> &without = {}) {
    QStringList out;
    for (int s = from; s <= to; ++s)
        if (!without.contains(s))
            out << QString::number(s);
    return out;
}

} // namespace

class Prepare : public DrawTest {
protected:
    // Reads the chart column by column (column outer, row inner), so the order is fixed and whole
    // charts can be compared as lists.
    QStringList chart() const {
        QStringList out;
        for (int c = 0; c < layout::columns; ++c)
            for (int r = 0; r < layout::rows; ++r)
                out << cellText(window->StringGrid1, c, r);
        return out;
    }
};

TEST_F(Prepare, NothingButThePoolBeforeARosterFileIsOpened) {
    TForm1 &f = createWindow();
    // Students typed or put into the grid are no opened roster.
    f.StringGrid2->setGridRowCount(49);
    for (int r = 1; r <= 48; ++r)
        f.StringGrid2->setCell(2, r, sj("名前"));
    const QStringList before = chart();

    clickTab(1);
    ASSERT_EQ(f.PageControl1->currentIndex(), 1);
    // Without an opened roster, preparing again must do nothing: no status, no pool in Memo1, turn
    // row 0 and an unchanged chart.
    f.Button6->click();
    EXPECT_EQ(status(), QString());
    EXPECT_FALSE(f.Button1->isEnabled());
    EXPECT_EQ(f.Memo1->count(), 0);
    EXPECT_EQ(session().draw().turnRow(), 0);
    EXPECT_EQ(chart(), before);
}

// The status line stays empty before a roster: beside it the page says why
// Start waits and what to do.
TEST_F(Prepare, BeforeARosterThePageSaysWhyStartWaits) {
    TForm1 &f = createWindow();
    clickTab(1);
    EXPECT_EQ(status(), QString());
    EXPECT_FALSE(f.Button1->isEnabled());
    ASSERT_TRUE(child<QLabel>(f, "Label_NoRoster")->isVisible());
    EXPECT_EQ(child<QLabel>(f, "Label_NoRoster")->text(),
              QStringLiteral("名簿がないのでスタートできません。\n「名簿」のページで開くか作ってください。"));
    // The notice must overlap none of the draw page's own controls.
    for (const QWidget *w : std::initializer_list<const QWidget *>{f.Panel1, f.Image1, f.Label1, f.Button1,
                                                                   child<QLabel>(f, "Label_Seed"), f.Button6, f.Panel5})
        EXPECT_FALSE(child<QLabel>(f, "Label_NoRoster")->geometry().intersects(w->geometry())) << w->objectName().toStdString();
    // The notice's size must be at least its size hint, so its two lines are not cut off.
    EXPECT_LE(child<QLabel>(f, "Label_NoRoster")->sizeHint().width(), child<QLabel>(f, "Label_NoRoster")->width());
    EXPECT_LE(child<QLabel>(f, "Label_NoRoster")->sizeHint().height(), child<QLabel>(f, "Label_NoRoster")->height());

    // The open dialog cancelled brings no roster.
    {
        // An empty file choice cancels the open dialog; the block ends the driver before the
        // notice is checked.
        ModalDriver driver;
        driver.chooseFile(QString());
        f.ToolButton1->click();
    }
    EXPECT_TRUE(child<QLabel>(f, "Label_NoRoster")->isVisible());

    openRoster(classOf(48));
    EXPECT_FALSE(child<QLabel>(f, "Label_NoRoster")->isVisible());
    EXPECT_EQ(status(), turnText(QStringLiteral("生徒01")));
}

// The big number shows what the class before drew last until another class
// comes in, opened or made; then 1, as at the start.
TEST_F(Prepare, AnotherClassShowsOneInTheBigNumberUntilItsFirstStart) {
    TForm1 &f = createWindow();
    keepSeats(3);
    std::vector<Pupil> students = classOf(3);
    // With seat 1 already held by the first student, the pool is 2 and 3, so the last number drawn
    // cannot be "1" and the assertion can tell a reset from a leftover.
    students[0].seat = QStringLiteral("1");
    const auto drawTheRest = [&] {
        openRoster(students);
        finishDraw(3);
        ASSERT_NE(f.Label1->text(), QStringLiteral("1"));
    };
    drawTheRest();
    openRoster(classOf(3));
    EXPECT_EQ(f.Label1->text(), QStringLiteral("1"));
    EXPECT_EQ(status(), turnText(QStringLiteral("生徒01")));

    drawTheRest();
    ModalDriver driver;
    // New roster first asks whether to save the drawn roster, answered No, then asks for a count,
    // given 3; pending() of 0 shows both dialogs came.
    driver.press(QStringLiteral("いいえ(&N)")); // the roster drawn is not saved
    driver.then([](QWidget *w) {
        auto *dialog = qobject_cast<QInputDialog *>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->setIntValue(3);
        dialog->accept();
    });
    child<QPushButton>(f, "Button_NewRoster")->click();
    EXPECT_EQ(driver.pending(), 0);
    EXPECT_EQ(f.Label1->text(), QStringLiteral("1"));
}

TEST_F(Prepare, AFreshClassGetsEveryFreeSeatAndTheFirstStudentsTurn) {
    TForm1 &f = createWindow();
    keepSeats(30);
    // openRoster answers the error boxes it saw, so an empty list means the roster opened without
    // errors.
    EXPECT_TRUE(openRoster(classOf(30)).isEmpty());
    EXPECT_EQ(pool(), numbers(1, 30));
    // Memo1 holds the pool one seat per line.
    EXPECT_EQ(f.Memo1->toPlainText(), numbers(1, 30).join(QLatin1Char('\n')));
    EXPECT_FALSE(f.Memo1->isVisible());
    EXPECT_EQ(session().draw().turnRow(), 1);
    EXPECT_EQ(status(), turnText(QStringLiteral("生徒01")));
    EXPECT_TRUE(f.Button1->isEnabled());
    EXPECT_EQ(f.Button1->text(), QStringLiteral("スタート"));
    // Preparation leaves the spin and the roster's saved state alone.
    EXPECT_FALSE(f.Timer1->isActive());
    EXPECT_EQ(f.Label1->text(), QStringLiteral("1"));
    EXPECT_FALSE(f.Modified);
}

// Preparation runs when the user turns to the draw page, at the end of the
// open command (also when it is cancelled) and on "再準備".
TEST_F(Prepare, RunsOnTurningToTheDrawPageOnOpeningAndOnThePrepareAgainButton) {
    TForm1 &f = createWindow();
    keepSeats(10);
    ASSERT_TRUE(openRoster(classOf(10)).isEmpty());

    // Seating row 1 on seat 5 only shows in the pool once a preparation runs; the settings page
    // (tab 2) runs none, the draw page (tab 1) does.
    setSeat(1, QStringLiteral("5"));
    clickTab(2); // another page: nothing
    EXPECT_EQ(pool(), numbers(1, 10));
    clickTab(1);
    EXPECT_EQ(pool(), numbers(1, 10, {5}));
    EXPECT_EQ(session().draw().turnRow(), 2);

    setSeat(2, QStringLiteral("7"));
    f.Button6->click();
    EXPECT_EQ(pool(), numbers(1, 10, {5, 7}));
    EXPECT_EQ(status(), turnText(QStringLiteral("生徒03")));

    // A cancelled open still prepares: seats 1, 5 and 7 leave the pool and the turn passes to row
    // 4.
    setSeat(3, QStringLiteral("1"));
    {
        ModalDriver cancel;
        cancel.chooseFile(QString());
        f.ToolButton1->click();
    }
    EXPECT_EQ(pool(), numbers(2, 10, {5, 7}));
    EXPECT_EQ(session().draw().turnRow(), 4);
    // Cell (0, 0) shows seat 1, so it holds the name of row 3, who sits there.
    EXPECT_EQ(cellText(f.StringGrid1, 0, 0), QStringLiteral("生徒03"));
}

TEST_F(Prepare, CasesOfRosterAndLayout) {
    const QString countText = QStringLiteral("座席の数と人数があいません！");
    const QString rosterText = QStringLiteral("名簿の座席指定に誤りがあります！");
    struct Case {
        const char *what;
        int seats;
        int students;
        QStringList seatTexts; // of rows 1, 2, ...
        QString status;
        QStringList pool;
        // Cases whose turn row cannot be trusted after an error mark it -1 and skip the check.
        int turnRow; // -1: not looked at
        QStringList boxes;
    };
    const Case cases[] = {
        {"one seat too many", 31, 30, {}, countText, {}, -1, {}},
        {"a layout of marks only", 0, 1, {}, countText, {}, -1, {}},
        {"seats held by rows 1 to 3", 30, 30, {"5", "1", "30"}, turnText("生徒04"), numbers(2, 29, {5}), 4, {}},
        {"a gap in row 2", 30, 30, {"5", "", "6"}, turnText("生徒02"), numbers(1, 30, {5, 6}), 2, {}},
        {"everybody seated", 3, 3, {"3", "1", "2"}, completeText, {}, 4, {}},
        {"a seat in the roster that is no seat",
         30,
         30,
         {"", "31"},
         rosterText,
         {},
         -1,
         {"くじ順02番の座席番号に正しい座席番号以外が入力されています"}},
        {"a seat held twice", 30, 30, {"4", "4"}, rosterText, {}, -1, {"名簿の座席番号4が重複しています。"}},
        // 05 and $2 are seats 5 and 2 to the pool as to the roster check: no
        // second student may draw them.
        {"05 holds seat 5", 5, 5, {"05", "1", "2", "3", "4"}, completeText, {}, 6, {}},
        {"$2 holds seat 2", 3, 3, {"$2"}, turnText("生徒02"), {"1", "3"}, 2, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Restarts the fixture inside one test so each case gets a new window and session.
        TearDown();
        SetUp();
        TForm1 &f = createWindow();
        keepSeats(c.seats);
        std::vector<Pupil> students = classOf(c.students);
        for (int i = 0; i < c.seatTexts.size(); ++i)
            students[static_cast<size_t>(i)].seat = c.seatTexts[i];
        QStringList shown;
        for (const SeenBox &box : openRoster(students)) {
            EXPECT_EQ(box.caption, QStringLiteral("エラー"));
            shown << box.text;
        }
        EXPECT_EQ(shown, c.boxes);
        EXPECT_EQ(status(), c.status);
        EXPECT_EQ(pool(), c.pool);
        // Start is enabled only when the status names whose turn it is; error and completion texts
        // leave it disabled.
        const bool ready = c.status.endsWith(QStringLiteral("さんの番です！"));
        EXPECT_EQ(f.Button1->isEnabled(), ready);
        if (c.turnRow >= 0) {
            EXPECT_EQ(session().draw().turnRow(), c.turnRow);
        }
        // A failed preparation blanks every cell, while a good one leaves none empty: each cell
        // then shows a name, a seat number or a mark.
        const bool failed = c.status == countText || c.status == rosterText;
        if (failed) {
            EXPECT_EQ(chart(), QStringList(48, QString()));
        } else {
            EXPECT_EQ(chart().count(QString()), 0);
        }
        // Nothing changed: preparing again gives the same.
        const QStringList chartBefore = chart();
        // Preparing again shows the same error boxes, so OK is pressed once for each one expected.
        ModalDriver again;
        for (int i = 0; i < c.boxes.size(); ++i)
            again.press(QStringLiteral("OK"));
        f.Button6->click();
        EXPECT_EQ(status(), c.status);
        EXPECT_EQ(pool(), c.pool);
        EXPECT_EQ(chart(), chartBefore);
    }
}

// A failed preparation blanks the chart; a later one fills the seats in
// again, while the positions marked "×" stay blank until the layout is
// numbered again.
TEST_F(Prepare, AfterAFailureTheChartFillsItsSeatsAgainButNotItsMarks) {
    TForm1 &f = createWindow();
    keepSeats(3);
    std::vector<Pupil> students = classOf(3);
    students[1].seat = QStringLiteral("2");
    ASSERT_TRUE(openRoster(students).isEmpty());
    EXPECT_EQ(cellText(f.StringGrid1, 0, 1), QStringLiteral("生徒02"));
    // Cell (5, 7) holds a "×" mark of the three-seat layout.
    EXPECT_EQ(cellText(f.StringGrid1, 5, 7), QStringLiteral("×"));

    // Three rows are the header and two students, one too few for three seats.
    f.StringGrid2->setGridRowCount(3); // two students for three seats
    f.Button6->click();
    EXPECT_EQ(status(), QStringLiteral("座席の数と人数があいません！"));
    EXPECT_EQ(cellText(f.StringGrid1, 0, 1), QString());

    f.StringGrid2->setGridRowCount(4);
    f.Button6->click();
    EXPECT_EQ(status(), turnText(QStringLiteral("生徒01")));
    // A free seat shows its number, while the seat held by row 2 shows that student's name.
    EXPECT_EQ(cellText(f.StringGrid1, 0, 0), QStringLiteral("1"));
    EXPECT_EQ(cellText(f.StringGrid1, 0, 1), QStringLiteral("生徒02"));
    EXPECT_EQ(cellText(f.StringGrid1, 0, 2), QStringLiteral("3"));
    // The mark blanked by the failure is not restored by a later preparation.
    EXPECT_EQ(cellText(f.StringGrid1, 5, 7), QString());
}
