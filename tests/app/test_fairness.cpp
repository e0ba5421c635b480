#include "draw/Random.h"
#include "journal/DrawJournal.h"
#include "support/DrawTest.h"

#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <set>

// The fairness check through the real window: its button on the settings
// page, its dialog run by its real timer to the end or stopped halfway, and
// the draw under way, its generator, record and journal left as they were.
namespace {

QString passing(int draws) {
    return QStringLiteral("%1回の席替えで、どの生徒がどの行になるかの偏りは、公平なくじで普通に起こる範囲です。")
        .arg(draws);
}

template <typename T> T *in(QWidget *dialog, const char *name) {
    T *found = dialog->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// The draw as far as the check must leave it.
struct DrawState {
    rng::Snapshot generator;
    QByteArray roster;
    QByteArray rosterFile;
    qsizetype events = 0;
    QByteArray journal;
    QStringList journals; // the files of the journal folder
    QString status;
    bool operator==(const DrawState &) const = default;
};

class Fairness : public DrawTest {
protected:
    static constexpr int classSize = 12;

    // A class of twelve with s2 in the front row and s3 and s4 apart, its
    // draw under way: the first student holds a seat.
    void SetUp() override {
        DrawTest::SetUp();
        createWindow();
        keepSeats(classSize);
        writeFile(path(QStringLiteral("class_条件.csv")),
                  sj("条件,出席番号,氏名,相手の出席番号,相手の氏名,列数\r\n"
                     "前の席,2,生徒02,,,1\r\n"
                     "離す,3,生徒03,4,生徒04,\r\n")
                      .bytes());
        openRoster(classOf(classSize));
        clickTab(1);
        ASSERT_EQ(status(), turnText(QStringLiteral("生徒01")));
        drawOnce();
        ASSERT_EQ(status(), turnText(QStringLiteral("生徒02")));
        clickTab(2);
    }

    DrawState drawState() const {
        return {rng::snapshot(), session().roster().bytes(), readFile(rosterFile()),
                static_cast<qsizetype>(session().record().size()), readFile(session().journal().path()),
                QDir(DrawJournal::folder()).entryList(QDir::Files | QDir::NoDotAndDotDot), status()};
    }

    // Opens the check with its button and runs act on its dialog, closing
    // it afterwards.
    void inCheck(const std::function<void(QDialog *)> &act) {
        ModalDriver driver;
        driver.then([&](QWidget *w) {
            auto *dialog = qobject_cast<QDialog *>(w);
            ASSERT_NE(dialog, nullptr);
            const auto close = qScopeGuard([dialog] { dialog->reject(); });
            ASSERT_EQ(dialog->objectName(), QStringLiteral("FairnessDialog"));
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("公平性の確認"));
            act(dialog);
        });
        child<QPushButton>(form(), "Button_FairnessCheck")->click();
    }

    // The layout's rows (front to back) where a seat is still free.
    int rowsWithAFreeSeat() const {
        std::set<int> rows;
        for (int seat = 1; seat <= classSize; ++seat)
            if (!session().roster().holdsSeat(SeatNumber(seat)))
                rows.insert(session().layout().position(SeatNumber(seat)).row);
        return static_cast<int>(rows.size());
    }

    // Sets the number of draws and the seed, and presses 開始.
    static void startCheck(QDialog *dialog, int draws, const QString &seed) {
        in<QSpinBox>(dialog, "Draws")->setValue(draws);
        in<QLineEdit>(dialog, "Seed")->setText(seed);
        in<QPushButton>(dialog, "Start")->click();
    }
};

} // namespace

TEST_F(Fairness, TheButtonStandsBesideTheClassFilesButtons) {
    auto *button = child<QPushButton>(form(), "Button_FairnessCheck");
    EXPECT_EQ(button->text(), QStringLiteral("公平性の確認..."));
    EXPECT_EQ(button->parentWidget(), form().TabSheet3);
    const QRect history = child<QPushButton>(form(), "Button_History")->geometry();
    EXPECT_EQ(button->geometry(), QRect(375, history.y(), 137, history.height()));
    EXPECT_FALSE(button->geometry().intersects(form().BitBtn2->geometry()));
}

// A check run to its end through the real timer: the progress bar reaches
// its end, the picture shows the students still to draw against the rows
// of seats (or the seats), and the sentence gives the verdict. The draw
// under way is as it was.
TEST_F(Fairness, ACheckRunToItsEndGivesItsVerdictAndLeavesTheDrawAlone) {
    const DrawState before = drawState();
    ASSERT_FALSE(before.journal.isEmpty());
    ASSERT_FALSE(before.journals.isEmpty());
    inCheck([&](QDialog *dialog) {
        auto *draws = in<QSpinBox>(dialog, "Draws");
        EXPECT_EQ(draws->value(), 2000);
        EXPECT_EQ(draws->minimum(), 100);
        EXPECT_EQ(draws->maximum(), 100000);
        bool seedShown = false;
        in<QLineEdit>(dialog, "Seed")->text().toUInt(&seedShown);
        EXPECT_TRUE(seedShown);

        // A seed the generator cannot take is said so, and nothing starts.
        ModalDriver seedBox;
        seedBox.press(QStringLiteral("OK"));
        startCheck(dialog, 300, QStringLiteral("4294967296"));
        ASSERT_EQ(seedBox.seen().size(), 1);
        EXPECT_EQ(seedBox.seen()[0].text, QStringLiteral("乱数の種は 0 から 4294967295 までの整数です"));
        EXPECT_EQ(in<QProgressBar>(dialog, "Progress")->value(), 0);

        startCheck(dialog, 300, QStringLiteral("12345"));
        auto *progress = in<QProgressBar>(dialog, "Progress");
        auto *start = in<QPushButton>(dialog, "Start");
        EXPECT_FALSE(start->isEnabled());
        EXPECT_TRUE(in<QPushButton>(dialog, "Stop")->isEnabled());
        ASSERT_TRUE(QTest::qWaitFor([&] { return start->isEnabled(); }, 120'000));
        EXPECT_EQ(progress->maximum(), 300);
        EXPECT_EQ(progress->value(), 300);
        EXPECT_FALSE(in<QPushButton>(dialog, "Stop")->isEnabled());
        EXPECT_EQ(in<QLabel>(dialog, "Sentence")->text(), passing(300));

        auto *picture = in<QTableWidget>(dialog, "Picture");
        ASSERT_EQ(picture->rowCount(), classSize - 1);
        EXPECT_EQ(picture->verticalHeaderItem(0)->text(), QStringLiteral("2 生徒02"));
        EXPECT_EQ(picture->verticalHeaderItem(classSize - 2)->text(), QStringLiteral("12 生徒12"));
        ASSERT_EQ(picture->columnCount(), rowsWithAFreeSeat());
        EXPECT_EQ(picture->horizontalHeaderItem(0)->text(), QStringLiteral("前から1行目"));
        // 生徒02 sits in the front row in every seating, spin and reference alike.
        EXPECT_EQ(picture->item(0, 0)->text(), QStringLiteral("0"));
        EXPECT_EQ(picture->item(0, 0)->toolTip(), QStringLiteral("くじ 300回 ／ 見本 300回"));
        // Nor elsewhere: a grey cell without a number.
        EXPECT_EQ(picture->item(0, 1)->text(), QString());
        EXPECT_EQ(picture->item(0, 1)->toolTip(), QStringLiteral("くじ 0回 ／ 見本 0回"));
        const QRegularExpression cell(QStringLiteral("^(|0|\\+[1-9][0-9]*|−[1-9][0-9]*)$"));
        const QRegularExpression tip(QStringLiteral("^くじ ([0-9]+)回 ／ 見本 ([0-9]+)回$"));
        for (int s = 0; s < picture->rowCount(); ++s) {
            int spin = 0;
            for (int c = 0; c < picture->columnCount(); ++c) {
                const QString text = picture->item(s, c)->text();
                EXPECT_TRUE(cell.match(text).hasMatch()) << text.toStdString();
                const auto m = tip.match(picture->item(s, c)->toolTip());
                ASSERT_TRUE(m.hasMatch());
                spin += m.captured(1).toInt();
                EXPECT_EQ(QString(text).remove(QChar(u'+')).replace(QChar(u'−'), QChar(u'-')).toInt(),
                          m.captured(1).toInt() - m.captured(2).toInt());
                EXPECT_EQ(text.isEmpty(), m.captured(1) == QStringLiteral("0") && m.captured(2) == QStringLiteral("0"));
                // More is red, fewer blue, near none white.
                const QColor colour = picture->item(s, c)->background().color();
                if (!text.isEmpty() && colour.lightness() < 255) {
                    EXPECT_EQ(colour.hslHue(), text.startsWith(QChar(u'+')) ? 0 : 215) << text.toStdString();
                }
            }
            EXPECT_EQ(spin, 300);
        }

        in<QCheckBox>(dialog, "PerSeat")->click();
        EXPECT_EQ(picture->rowCount(), classSize - 1);
        QStringList freeSeats;
        for (int seat = 1; seat <= classSize; ++seat)
            if (!session().roster().holdsSeat(SeatNumber(seat)))
                freeSeats << QStringLiteral("%1番").arg(seat);
        ASSERT_EQ(picture->columnCount(), freeSeats.size());
        for (int c = 0; c < picture->columnCount(); ++c)
            EXPECT_EQ(picture->horizontalHeaderItem(c)->text(), freeSeats[c]);
    });
    EXPECT_EQ(drawState(), before);
    clickTab(1);
    EXPECT_EQ(status(), turnText(QStringLiteral("生徒02")));
}

// 中止 stops at once and keeps what was drawn: the progress bar stays where
// it stood, and the sentence judges the seatings drawn so far.
TEST_F(Fairness, StoppingHalfwayKeepsWhatWasDrawn) {
    const DrawState before = drawState();
    inCheck([&](QDialog *dialog) {
        startCheck(dialog, 100000, QStringLiteral("7"));
        auto *progress = in<QProgressBar>(dialog, "Progress");
        ASSERT_TRUE(QTest::qWaitFor([&] { return progress->value() >= 50; }, 60'000));
        in<QPushButton>(dialog, "Stop")->click();
        const int drawn = progress->value();
        EXPECT_LT(drawn, 100000);
        EXPECT_TRUE(in<QPushButton>(dialog, "Start")->isEnabled());
        EXPECT_FALSE(in<QPushButton>(dialog, "Stop")->isEnabled());
        EXPECT_EQ(in<QLabel>(dialog, "Sentence")->text(), passing(drawn));
        QTest::qWait(200);
        EXPECT_EQ(progress->value(), drawn);
        EXPECT_EQ(in<QTableWidget>(dialog, "Picture")->rowCount(), classSize - 1);
    });
    EXPECT_EQ(drawState(), before);
}

using FairnessWithoutRoster = DrawTest;

TEST_F(FairnessWithoutRoster, ABoxSaysToOpenOneFirst) {
    createWindow();
    clickTab(2);
    ModalDriver driver;
    driver.press(QStringLiteral("OK"));
    child<QPushButton>(form(), "Button_FairnessCheck")->click();
    ASSERT_EQ(driver.seen().size(), 1);
    EXPECT_EQ(driver.seen()[0].text, QStringLiteral("名簿を開いてから確認してください"));
    EXPECT_EQ(driver.seen()[0].icon, QMessageBox::Information);
    EXPECT_EQ(driver.seen()[0].buttons, QStringList{"OK"});
}
