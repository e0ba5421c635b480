/*
 * Tests the seat-count panel beside the layout grid. Its text line compares the number of seats
 * with the roster size. When the two differ, the line turns red and an advice line says how many
 * marks to add or remove. The fixture opens the window on page 2. Each read first processes
 * pending events, so the labels show what the last handler left.
 */
#include "controls/SeatCountView.h"
#include "support/DrawTest.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

// The count beside the layout.
class SeatCountBeside : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        createWindow();
        clickTab(2);
    }
    // The count shows the state a handler leaves, once it has finished.
    QLabel *line(const char *name) {
        // Without this, a label could still show the state from before the event that the test has
        // just sent.
        QCoreApplication::processEvents();
        return child<SeatCountView>(*window, "Panel_SeatCount")->findChild<QLabel *>(QString::fromUtf8(name));
    }
    QString text() { return line("SeatCountText")->text(); }
    QString advice() {
        QLabel *l = line("SeatCountAdvice");
        // A hidden advice label counts as no advice, whatever text it still holds.
        return l->isVisible() ? l->text() : QString();
    }
    bool red() { return line("SeatCountText")->palette().color(QPalette::WindowText) == Qt::red; }
};

TEST_F(SeatCountBeside, FollowsTheLayoutAndTheRosterAndSaysWhatToChange) {
    EXPECT_EQ(text(), QStringLiteral("座席 48 ／ 名簿なし"));
    EXPECT_EQ(advice(), QString());
    EXPECT_FALSE(red());

    openRoster(classOf(30));
    EXPECT_EQ(text(), QStringLiteral("座席 48 ／ 名簿 30人"));
    // 48 seats against 30 students means 48-30=18 seats must be marked out.
    EXPECT_EQ(advice(), QStringLiteral("×印をあと18個付けてください"));
    EXPECT_TRUE(red());
    EXPECT_EQ(line("SeatCountAdvice")->palette().color(QPalette::WindowText), Qt::red);

    keepSeats(30);
    EXPECT_EQ(text(), QStringLiteral("座席 30 ／ 名簿 30人"));
    EXPECT_EQ(advice(), QString());
    EXPECT_FALSE(red());

    child<QPushButton>(*window, "Button_AddRow")->click();
    EXPECT_EQ(text(), QStringLiteral("座席 30 ／ 名簿 31人"));
    // One more roster row gives 31 students for 30 seats, so one mark has to come off.
    EXPECT_EQ(advice(), QStringLiteral("×印を1個外してください"));
}

TEST_F(SeatCountBeside, StandsBesideTheLayoutWithoutMovingAnything) {
    openRoster(classOf(1));
    const QRect count = child<SeatCountView>(*window, "Panel_SeatCount")->geometry();
    EXPECT_EQ(child<SeatCountView>(*window, "Panel_SeatCount")->parentWidget(), window->Panel4);
    // The panel must lie wholly inside Panel4 and overlap neither Panel2 nor the layout grid.
    EXPECT_TRUE(window->Panel4->rect().contains(count));
    EXPECT_FALSE(count.intersects(window->Panel2->geometry()));
    EXPECT_FALSE(count.intersects(window->StringGrid_Settei->geometry()));
    // The longest texts show whole.
    for (const char *name : {"SeatCountText", "SeatCountAdvice"}) {
        QLabel *l = line(name);
        // A size hint wider or taller than the label would mean the longest text gets clipped.
        EXPECT_LE(l->sizeHint().width(), l->width()) << name;
        EXPECT_LE(l->sizeHint().height(), l->height()) << name;
    }
}
