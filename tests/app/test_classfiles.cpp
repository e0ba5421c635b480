#include "dialogs/ConditionsDialog.h"
#include "dialogs/HistoryView.h"
#include "history/ClassHistory.h"
#include "roster/Columns.h"
#include "support/CaseName.h"
#include "support/DrawTest.h"
#include "support/Faults.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <ostream>
#include <tuple>

#ifdef _WIN32
#include <windows.h>
#endif

// The class's files beside the roster, through the real window, its real
// dialogs and real files: the seat conditions, the history of the seat
// changes, and a file the program cannot use, which it names and leaves
// alone.
namespace {

QByteArray sjis(const QString &text) {
    SjisText out;
    EXPECT_TRUE(SjisText::tryFromUnicode(text, out)) << text.toStdString();
    return out.bytes();
}

// A CSV file as the program writes it: Shift-JIS lines ending in CR LF.
QByteArray csv(const QStringList &lines) {
    QByteArray out;
    for (const QString &line : lines)
        out += sjis(line) + "\r\n";
    return out;
}

const QString conditionsHeader = QStringLiteral("条件,出席番号,氏名,相手の出席番号,相手の氏名,列数");
const QString historyHeader = QStringLiteral("回,日付,出席番号,氏名,くじ順,座席番号,隣の出席番号,隣の氏名");

#ifdef _WIN32
// Another program holds the file open for writing; it lets others read, and
// the read is refused all the same.
class Held : public HeldOpen {
public:
    explicit Held(const QString &path) : HeldOpen(path, FILE_SHARE_READ) {}
};
const QString heldError = QStringLiteral("I/O エラー (32)");
#else
using Held = WriteLock;
const QString heldError = QStringLiteral("I/O エラー (%1)").arg(EAGAIN);
#endif

// Fails the test on a modal widget that should not have come, and closes it.
void unexpected(QWidget *w) {
    ADD_FAILURE() << "opened: " << w->windowTitle().toStdString();
    if (auto *dialog = qobject_cast<QDialog *>(w))
        dialog->reject();
}

// A student where a finished seat change put them, as the roster shows it.
struct Placed {
    QString order, attendance, name, seat;
};
using Seating = std::vector<Placed>;

// The keepSeats layout of 12: seats 1-8 down the first column, 9-12 at the
// front of the second, so 1-4 share a double desk with 9-12 and 5-8 have no
// desk-mate.
int deskMateOf(int seat) {
    return seat <= 4 ? seat + 8 : seat >= 9 ? seat - 8 : 0;
}

const Placed *sittingAt(const Seating &seating, int seat) {
    const auto at = std::find_if(seating.begin(), seating.end(),
                                 [seat](const Placed &p) { return p.seat == QString::number(seat); });
    return at == seating.end() ? nullptr : &*at;
}

// The lines a round adds to the history file, in roster order.
QStringList roundLines(int number, const QDate &date, const Seating &seating) {
    QStringList lines;
    for (const Placed &p : seating) {
        const Placed *mate = sittingAt(seating, deskMateOf(p.seat.toInt()));
        lines << QStringList{QString::number(number), date.toString(Qt::ISODate), p.attendance, p.name, p.order, p.seat,
                             mate ? mate->attendance : QString(), mate ? mate->name : QString()}
                     .join(QLatin1Char(','));
    }
    return lines;
}

// The rows the history view shows for a round: by seat, with the desk-mate's name.
QStringList viewRows(const Seating &seating) {
    QStringList rows;
    for (int seat = 1; seat <= static_cast<int>(seating.size()); ++seat) {
        const Placed *p = sittingAt(seating, seat);
        const Placed *mate = sittingAt(seating, deskMateOf(seat));
        rows << QStringList{QString::number(seat), p ? p->attendance : QString(), p ? p->name : QString(),
                            mate ? mate->name : QString()}
                    .join(QLatin1Char('|'));
    }
    return rows;
}

QStringList tableRows(const QTableWidget *table) {
    QStringList rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c)
            cells << (table->item(r, c) ? table->item(r, c)->text() : QString());
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

QStringList comboItems(const QComboBox *box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// The conditions dialog's parts.
QComboBox *frontRows(QDialog *dialog, int rosterRow) {
    auto *table = dialog->findChild<QTableWidget *>(QStringLiteral("FrontSeats"));
    return table ? qobject_cast<QComboBox *>(table->cellWidget(rosterRow - 1, 2)) : nullptr;
}

// A list of pairs with the row beneath that names a new one, by the names
// the dialog gives them: the list's, and the kind's its row is named after.
struct PairSection {
    QString list;
    QString kind; // PairFirst, AddPair, PairReason, RemovePair, ...
};
const PairSection apartPairs{QStringLiteral("ApartPairs"), QStringLiteral("Pair")};
const PairSection groupApartPairs{QStringLiteral("GroupApartPairs"), QStringLiteral("GroupApart")};

QStringList pairsShown(QDialog *dialog, const PairSection &section = apartPairs) {
    QStringList out;
    if (auto *list = dialog->findChild<QListWidget *>(section.list))
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
    return out;
}

// Names a pair in the two lists and presses 追加.
void addPair(QDialog *dialog, const QString &one, const QString &other, const PairSection &section = apartPairs) {
    auto *first = dialog->findChild<QComboBox *>(section.kind + QStringLiteral("First"));
    auto *second = dialog->findChild<QComboBox *>(section.kind + QStringLiteral("Second"));
    auto *add = dialog->findChild<QPushButton *>(QStringLiteral("Add") + section.kind);
    ASSERT_TRUE(first && second && add);
    first->setCurrentIndex(first->findText(one));
    second->setCurrentIndex(second->findText(other));
    ASSERT_EQ(first->currentText(), one);
    ASSERT_EQ(second->currentText(), other);
    add->click();
}

// Why 追加 is not offered for the pair the two lists name, as the dialog
// says it beside them; empty while it is offered.
QString whyNoPair(QDialog *dialog, const PairSection &section = apartPairs) {
    auto *add = dialog->findChild<QPushButton *>(QStringLiteral("Add") + section.kind);
    auto *reason = dialog->findChild<QLabel *>(section.kind + QStringLiteral("Reason"));
    if (!add || !reason)
        return QStringLiteral("(no button or reason)");
    if (add->isEnabled() != reason->text().isEmpty())
        return QStringLiteral("(the button and the reason disagree)");
    return reason->text();
}

void removePair(QDialog *dialog, int index, const PairSection &section = apartPairs) {
    auto *list = dialog->findChild<QListWidget *>(section.list);
    auto *remove = dialog->findChild<QPushButton *>(QStringLiteral("Remove") + section.kind);
    ASSERT_TRUE(list && remove);
    list->setCurrentRow(index);
    remove->click();
}

// The students checked to spread over the 班, as the list shows them.
QStringList spreadShown(QDialog *dialog) {
    QStringList out;
    if (auto *list = dialog->findChild<QListWidget *>(QStringLiteral("SpreadStudents")))
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked)
                out << list->item(i)->text();
    return out;
}

void spreadStudent(QDialog *dialog, int rosterRow, bool spread) {
    auto *list = dialog->findChild<QListWidget *>(QStringLiteral("SpreadStudents"));
    ASSERT_TRUE(list && list->item(rosterRow - 1));
    list->item(rosterRow - 1)->setCheckState(spread ? Qt::Checked : Qt::Unchecked);
}

QComboBox *genderOf(QDialog *dialog, int rosterRow) {
    auto *table = dialog->findChild<QTableWidget *>(QStringLiteral("FrontSeats"));
    return table ? qobject_cast<QComboBox *>(table->cellWidget(rosterRow - 1, 3)) : nullptr;
}

// The 性別 column, a character a student: 男, 女, or ・ for none set.
QString gendersShown(QDialog *dialog) {
    auto *table = dialog->findChild<QTableWidget *>(QStringLiteral("FrontSeats"));
    if (!table)
        return QStringLiteral("(no table)");
    QString out;
    for (int r = 1; r <= table->rowCount(); ++r) {
        const QComboBox *box = genderOf(dialog, r);
        out += !box ? QStringLiteral("?") : box->currentText().isEmpty() ? QStringLiteral("・") : box->currentText();
    }
    return out;
}

// Sets the 性別 column student by student, from a text as gendersShown gives it.
void chooseGenders(QDialog *dialog, const QString &genders) {
    for (int r = 1; r <= genders.size(); ++r) {
        QComboBox *box = genderOf(dialog, r);
        ASSERT_NE(box, nullptr);
        box->setCurrentText(genders[r - 1] == QChar(u'・') ? QString() : QString(genders[r - 1]));
    }
}

// A click on a student's name in the table, as the teacher chooses rows:
// alone, one more with Ctrl, or all up to it with Shift.
void clickRow(QDialog *dialog, int rosterRow, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    auto *table = dialog->findChild<QTableWidget *>(QStringLiteral("FrontSeats"));
    ASSERT_NE(table, nullptr);
    const QModelIndex name = table->model()->index(rosterRow - 1, 1);
    table->scrollTo(name);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers, table->visualRect(name).center());
}

void pressButton(QDialog *dialog, const char *name) {
    auto *button = dialog->findChild<QPushButton *>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    EXPECT_TRUE(button->isEnabled()) << name;
    button->click();
}

const QString noGenderNote = QStringLiteral("性別が設定された生徒がいません。表の「性別」で男女を設定してください");

void press(QDialog *dialog, QDialogButtonBox::StandardButton which) {
    auto *buttons = dialog->findChild<QDialogButtonBox *>();
    ASSERT_NE(buttons, nullptr);
    ASSERT_NE(buttons->button(which), nullptr);
    buttons->button(which)->click();
}

class ClassFiles : public DrawTest {
protected:
    static constexpr int classSize = 12;

    // A window with the 12 seats of deskMateOf.
    void SetUp() override {
        DrawTest::SetUp();
        createWindow();
        keepSeats(classSize);
    }

    QString conditionsFile() const { return path(QStringLiteral("class_条件.csv")); }
    QString historyFile() const { return path(QStringLiteral("class_履歴.csv")); }

    // Opens the conditions dialog with its button and runs act on it while
    // it is open; act ends it with OK or キャンセル.
    void inConditionsDialog(const std::function<void(QDialog *)> &act) {
        ModalDriver driver;
        driver.then([&](QWidget *w) {
            auto *dialog = qobject_cast<QDialog *>(w);
            ASSERT_NE(dialog, nullptr);
            // A check that stops act early still closes the dialog.
            const auto close = qScopeGuard([dialog] {
                if (dialog->isVisible())
                    dialog->reject();
            });
            ASSERT_EQ(dialog->objectName(), QStringLiteral("ConditionsDialog"));
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("座席の条件"));
            act(dialog);
            EXPECT_FALSE(dialog->isVisible()) << "act left the dialog open";
        });
        child<QPushButton>(form(), "Button_Conditions")->click();
    }

    // Clicks a button that must answer with one box and open nothing else.
    SeenBox onlyABox(QPushButton *button) {
        ModalDriver driver;
        driver.press(QStringLiteral("OK")).thenIfShown(unexpected);
        button->click();
        EXPECT_EQ(driver.seen().size(), 1);
        return driver.seen().value(0);
    }

    // The conditions the draw keeps, as the record of a new preparation names them.
    QString conditionsInForce() {
        form().Button6->click(); // 再準備
        const drawrecord::Event &prepared = session().record().back();
        EXPECT_EQ(prepared.kind, drawrecord::Kind::Repreparation);
        EXPECT_EQ(status(), turnText(QStringLiteral("生徒01")));
        return prepared.note.toUnicode();
    }

    // Draws every free seat, stop after stop, to the end of the seat change.
    void drawAll() {
        for (int i = 0; i < classSize && status() != completeText; ++i)
            drawOnce();
        ASSERT_EQ(status(), completeText);
    }

    void saveRoster() { form().ToolButton2->click(); } // 上書き保存

    Seating seating() {
        Seating out;
        for (int r = 1; r <= classSize; ++r)
            out.push_back({cellText(form().StringGrid2, roster::orderCol, r),
                           cellText(form().StringGrid2, roster::attendanceCol, r),
                           cellText(form().StringGrid2, roster::nameCol, r), seatOf(r)});
        return out;
    }
};

// ---- The conditions dialog ----

TEST_F(ClassFiles, ConditionsChosenInTheDialogAreWrittenOnOkAndKeptByTheDraw) {
    ASSERT_TRUE(openRoster(classOf(classSize)).isEmpty());
    clickTab(2);

    // The roster's students, nothing chosen; what is chosen and cancelled
    // writes no file.
    inConditionsDialog([&](QDialog *d) {
        auto *table = d->findChild<QTableWidget *>(QStringLiteral("FrontSeats"));
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->rowCount(), classSize);
        for (int r = 1; r <= classSize; ++r) {
            EXPECT_EQ(table->item(r - 1, 0)->text(), QString::number(r));
            EXPECT_EQ(table->item(r - 1, 1)->text(), QStringLiteral("生徒%1").arg(r, 2, 10, QLatin1Char('0')));
            ASSERT_NE(frontRows(d, r), nullptr);
            EXPECT_EQ(comboItems(frontRows(d, r)),
                      (QStringList{"なし", "前から1行", "前から2行", "前から3行", "後ろから1行", "後ろから2行",
                                   "後ろから3行"}));
            EXPECT_EQ(frontRows(d, r)->currentText(), QStringLiteral("なし"));
        }
        EXPECT_EQ(pairsShown(d), QStringList());
        EXPECT_EQ(d->findChild<QLabel *>(QStringLiteral("PendingConditions")), nullptr);
        EXPECT_EQ(d->findChild<QCheckBox *>(QStringLiteral("ConfirmPending")), nullptr);
        // Two students from the start: a pair is one click away.
        EXPECT_EQ(whyNoPair(d), QString());
        frontRows(d, 3)->setCurrentText(QStringLiteral("前から2行"));
        addPair(d, QStringLiteral("1 生徒01"), QStringLiteral("5 生徒05"));
        press(d, QDialogButtonBox::Cancel);
    });
    EXPECT_FALSE(QFile::exists(conditionsFile()));
    EXPECT_EQ(conditionsInForce(), QString());

    inConditionsDialog([&](QDialog *d) {
        frontRows(d, 3)->setCurrentText(QStringLiteral("前から2行"));
        addPair(d, QStringLiteral("1 生徒01"), QStringLiteral("5 生徒05"));
        // What cannot be added is not offered, and the dialog says why.
        addPair(d, QStringLiteral("5 生徒05"), QStringLiteral("1 生徒01")); // the same pair again
        EXPECT_EQ(whyNoPair(d), QStringLiteral("この二人はもう離す組に入っています"));
        addPair(d, QStringLiteral("7 生徒07"), QStringLiteral("7 生徒07")); // no pair
        EXPECT_EQ(whyNoPair(d), QStringLiteral("同じ生徒どうしは組にできません。もう一人を選んでください"));
        addPair(d, QStringLiteral("12 生徒12"), QStringLiteral("2 生徒02"));
        EXPECT_EQ(whyNoPair(d), QStringLiteral("この二人はもう離す組に入っています"));
        EXPECT_EQ(pairsShown(d), (QStringList{"1 生徒01 と 5 生徒05", "12 生徒12 と 2 生徒02"}));
        press(d, QDialogButtonBox::Ok);
    });
    const QByteArray written = csv({conditionsHeader, "前の席,3,生徒03,,,2", "離す,1,生徒01,5,生徒05,",
                                    "離す,12,生徒12,2,生徒02,"});
    EXPECT_EQ(readFile(conditionsFile()), written);
    EXPECT_EQ(conditionsInForce(), QStringLiteral("前の席: 3(2行) / 離す: 1-5 12-2"));
    drawAll();
    EXPECT_TRUE(QStringList({"1", "2", "9", "10"}).contains(seatOf(3))) << "the first two rows, not " << seatOf(3).toStdString();

    // Shown again as written; changes cancelled leave the file as it is.
    inConditionsDialog([&](QDialog *d) {
        ASSERT_NE(frontRows(d, 3), nullptr);
        EXPECT_EQ(frontRows(d, 3)->currentText(), QStringLiteral("前から2行"));
        EXPECT_EQ(pairsShown(d), (QStringList{"1 生徒01 と 5 生徒05", "12 生徒12 と 2 生徒02"}));
        removePair(d, 0);
        EXPECT_EQ(pairsShown(d), QStringList{"12 生徒12 と 2 生徒02"});
        frontRows(d, 3)->setCurrentText(QStringLiteral("なし"));
        press(d, QDialogButtonBox::Cancel);
    });
    EXPECT_EQ(readFile(conditionsFile()), written);

    inConditionsDialog([&](QDialog *d) {
        removePair(d, 0);
        frontRows(d, 1)->setCurrentText(QStringLiteral("前から1行"));
        press(d, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(readFile(conditionsFile()),
              csv({conditionsHeader, "前の席,1,生徒01,,,1", "前の席,3,生徒03,,,2", "離す,12,生徒12,2,生徒02,"}));
}

// Back seats and everyone moving: chosen in the dialog, refused at OK where
// no seating keeps them, written beside the roster and kept by the draws of
// two seat changes.
TEST_F(ClassFiles, BackSeatsAndEveryoneMovingAreRefusedAtOkWhereNoSeatingKeepsThem) {
    ASSERT_TRUE(openRoster(classOf(classSize)).isEmpty());
    clickTab(2);

    // The last row of seats holds seat 8 alone: two students cannot both sit there.
    ModalDriver driver;
    driver
        .then([&](QWidget *w) {
            auto *d = qobject_cast<QDialog *>(w);
            ASSERT_NE(d, nullptr);
            auto *moving = d->findChild<QCheckBox *>(QStringLiteral("EveryoneMoves"));
            ASSERT_TRUE(moving && frontRows(d, 4) && frontRows(d, 5));
            EXPECT_EQ(moving->text(), QStringLiteral("全員が席を移動（前回の席替えと同じ席には座らない）"));
            EXPECT_FALSE(moving->isChecked());
            frontRows(d, 4)->setCurrentText(QStringLiteral("後ろから1行"));
            frontRows(d, 5)->setCurrentText(QStringLiteral("後ろから1行"));
            // Queued, so that the driver is free to answer the box.
            QTimer::singleShot(0, d, [d, moving] {
                press(d, QDialogButtonBox::Ok);
                EXPECT_TRUE(d->isVisible()) << "refused conditions keep the dialog open";
                frontRows(d, 5)->setCurrentText(QStringLiteral("なし"));
                frontRows(d, 4)->setCurrentText(QStringLiteral("後ろから2行"));
                moving->setChecked(true);
                press(d, QDialogButtonBox::Ok);
                EXPECT_FALSE(d->isVisible());
                if (d->isVisible())
                    d->reject();
            });
        })
        .press(QStringLiteral("OK"));
    child<QPushButton>(form(), "Button_Conditions")->click();
    ASSERT_EQ(driver.seen().size(), 1);
    EXPECT_EQ(driver.seen()[0].text,
              QStringLiteral("後ろの席の生徒2人に、後ろから1行の空席は1席です！\n条件を見直してください。"));
    EXPECT_EQ(readFile(conditionsFile()), csv({conditionsHeader, "後ろの席,4,生徒04,,,2", "全員が席を移動,,,,,"}));

    // Without a history nobody has a seat to leave.
    EXPECT_EQ(conditionsInForce(), QStringLiteral("後ろの席: 4(2行)"));
    drawAll();
    EXPECT_TRUE(QStringList({"7", "8"}).contains(seatOf(4))) << "the last two rows, not " << seatOf(4).toStdString();
    saveRoster();
    const Seating first = seating();

    // The next seat change, the students in the order of their seats:
    // every student leaves the seat of the first.
    form().ToolButton4->click(); // 座席番号をくじ順へ
    form().Button6->click();     // 再準備
    EXPECT_EQ(session().record().back().note.toUnicode(), QStringLiteral("後ろの席: 4(2行) / 全員が席を移動: 12人"));
    drawAll();
    int compared = 0;
    for (const Placed &now : seating())
        for (const Placed &before : first)
            if (now.attendance == before.attendance) {
                EXPECT_NE(now.seat, before.seat) << now.name.toStdString();
                if (now.attendance == QStringLiteral("4")) {
                    EXPECT_TRUE(QStringList({"7", "8"}).contains(now.seat)) << now.seat.toStdString();
                }
                ++compared;
            }
    EXPECT_EQ(compared, classSize);
}

// A supporter beside a student: pairs named in the dialog sit at one double
// desk, or within the eight places around, draw after draw.
TEST_F(ClassFiles, StudentsWhoSitTogetherAreNamedInTheDialogAndSeatedTogether) {
    ASSERT_TRUE(openRoster(classOf(classSize)).isEmpty());
    clickTab(2);
    inConditionsDialog([&](QDialog *d) {
        auto *first = d->findChild<QComboBox *>(QStringLiteral("TogetherFirst"));
        auto *second = d->findChild<QComboBox *>(QStringLiteral("TogetherSecond"));
        auto *kind = d->findChild<QComboBox *>(QStringLiteral("TogetherKind"));
        auto *add = d->findChild<QPushButton *>(QStringLiteral("AddTogether"));
        auto *reason = d->findChild<QLabel *>(QStringLiteral("TogetherReason"));
        auto *list = d->findChild<QListWidget *>(QStringLiteral("TogetherPairs"));
        ASSERT_TRUE(first && second && kind && add && reason && list);
        EXPECT_EQ(comboItems(kind), (QStringList{"同じ机", "周りの8席"}));
        auto name = [&](const QString &one, const QString &other, int how) {
            first->setCurrentIndex(first->findText(one));
            second->setCurrentIndex(second->findText(other));
            kind->setCurrentIndex(how);
        };
        name(QStringLiteral("1 生徒01"), QStringLiteral("2 生徒02"), 0);
        add->click();
        name(QStringLiteral("3 生徒03"), QStringLiteral("9 生徒09"), 1);
        add->click();
        // What cannot be added is not offered, and the dialog says why.
        name(QStringLiteral("2 生徒02"), QStringLiteral("1 生徒01"), 1);
        EXPECT_FALSE(add->isEnabled());
        EXPECT_EQ(reason->text(), QStringLiteral("この二人はもう近くに座らせる組に入っています"));
        addPair(d, QStringLiteral("3 生徒03"), QStringLiteral("9 生徒09"));
        EXPECT_EQ(whyNoPair(d), QStringLiteral("この二人は近くに座らせる組に入っています"));
        EXPECT_EQ(pairsShown(d), QStringList());
        QStringList shown;
        for (int i = 0; i < list->count(); ++i)
            shown << list->item(i)->text();
        EXPECT_EQ(shown, (QStringList{"1 生徒01 と 2 生徒02（同じ机）", "3 生徒03 と 9 生徒09（周りの8席）"}));
        press(d, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(readFile(conditionsFile()),
              csv({conditionsHeader, "同じ机にする,1,生徒01,2,生徒02,", "近くにする,3,生徒03,9,生徒09,"}));
    EXPECT_EQ(conditionsInForce(), QStringLiteral("同じ机: 1-2 / 近く: 3-9"));
    const SeatLayout &layout = session().layout();
    for (int change = 0; change < 5; ++change) {
        SCOPED_TRACE(change);
        for (int r = 1; r <= classSize; ++r)
            typeIntoCell(form().StringGrid2, roster::seatCol, r, QString());
        form().Button6->click(); // 再準備
        drawAll();
        EXPECT_EQ(deskMateOf(seatOf(1).toInt()), seatOf(2).toInt());
        const Position a = layout.position(SeatNumber(seatOf(3).toInt()));
        const Position b = layout.position(SeatNumber(seatOf(9).toInt()));
        EXPECT_TRUE(std::abs(a.col - b.col) <= 1 && std::abs(a.row - b.row) <= 1)
            << seatOf(3).toStdString() << " and " << seatOf(9).toStdString();
    }
}

TEST_F(ClassFiles, WithoutARosterTheButtonsSaySoAndOpenNothing) {
    clickTab(2);
    const struct {
        QPushButton *button;
        QString text;
    } cases[] = {
        {child<QPushButton>(form(), "Button_Conditions"), QStringLiteral("座席の条件は名簿ごとに決めます。先に名簿ファイルを開いてください")},
        {child<QPushButton>(form(), "Button_History"), QStringLiteral("席替えの履歴はまだありません")},
    };
    for (const auto &c : cases) {
        const SeenBox box = onlyABox(c.button);
        EXPECT_EQ(box.caption, QStringLiteral("情報"));
        EXPECT_EQ(box.icon, QMessageBox::Information);
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.buttons, QStringList{"OK"});
    }
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.csv")}, QDir::Files), QStringList());
}

// A conditions file that names a student by an old name (changed in the
// roster since) keeps that condition apart, unused: OK without confirming
// leaves it in the file as it was; confirming takes the roster's name.
struct Pending {
    const char *what;
    QStringList lines;         // of the conditions file, after its header
    QString shown;             // the conditions the dialog shows as not used
    QString inForce;           // what the draw keeps before the confirmation
    QStringList confirmed;     // the file's lines after it
    QString inForceConfirmed;  // what the draw keeps after it
    QString stillShown;        // what stays unused: a student no longer in the roster
};

const Pending pendingFiles[] = {
    {"besideConditionsThatMatch",
     {"前の席,1,生徒01,,,1", "前の席,3,旧姓03,,,2", "前の席,40,生徒40,,,1", "離す,2,生徒02,4,生徒04,",
      "離す,4,生徒04,5,旧姓05,"},
     "前の席: 3 旧姓03\n前の席: 40 生徒40\n離す: 4 生徒04 と 5 旧姓05",
     "前の席: 1(1行) / 離す: 2-4",
     {"前の席,1,生徒01,,,1", "前の席,3,生徒03,,,2", "前の席,40,生徒40,,,1", "離す,2,生徒02,4,生徒04,",
      "離す,4,生徒04,5,生徒05,"},
     "前の席: 1(1行) 3(2行) / 離す: 2-4 4-5",
     "前の席: 40 生徒40"},
    {"asTheOnlyConditionAPairWithOneOfItStillInTheClass",
     {"離す,2,生徒02,3,旧姓03,"},
     "離す: 2 生徒02 と 3 旧姓03",
     "",
     {"離す,2,生徒02,3,生徒03,"},
     "離す: 2-3",
     ""},
};

void PrintTo(const Pending &c, std::ostream *os) {
    *os << c.what;
}

class PendingConditions : public ClassFiles, public ::testing::WithParamInterface<Pending> {};

TEST_P(PendingConditions, WaitUntilConfirmedAndStayAsTheyWereUntilThen) {
    const Pending &c = GetParam();
    const QByteArray original = csv(QStringList{conditionsHeader} + c.lines);
    writeFile(conditionsFile(), original);
    const QList<SeenBox> boxes = openRoster(classOf(classSize));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.value(0).text.toStdString();
    EXPECT_EQ(conditionsInForce(), c.inForce);
    clickTab(2);

    inConditionsDialog([&](QDialog *d) {
        auto *shown = d->findChild<QLabel *>(QStringLiteral("PendingConditions"));
        auto *confirm = d->findChild<QCheckBox *>(QStringLiteral("ConfirmPending"));
        ASSERT_TRUE(shown && confirm);
        EXPECT_EQ(shown->text(), QStringLiteral("名簿と名前が合わないため使っていない条件:\n") + c.shown);
        EXPECT_EQ(confirm->text(), QStringLiteral("名簿の名前に合わせて、これらの条件も使う"));
        EXPECT_FALSE(confirm->isChecked());
        press(d, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(readFile(conditionsFile()), original);
    EXPECT_EQ(conditionsInForce(), c.inForce);

    inConditionsDialog([&](QDialog *d) {
        auto *confirm = d->findChild<QCheckBox *>(QStringLiteral("ConfirmPending"));
        ASSERT_NE(confirm, nullptr);
        confirm->setChecked(true);
        press(d, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(readFile(conditionsFile()), csv(QStringList{conditionsHeader} + c.confirmed));
    EXPECT_EQ(conditionsInForce(), c.inForceConfirmed);

    inConditionsDialog([&](QDialog *d) {
        auto *shown = d->findChild<QLabel *>(QStringLiteral("PendingConditions"));
        EXPECT_EQ(shown ? shown->text() : QString(),
                  c.stillShown.isEmpty() ? QString()
                                         : QStringLiteral("名簿と名前が合わないため使っていない条件:\n") + c.stillShown);
        press(d, QDialogButtonBox::Cancel);
    });
}

INSTANTIATE_TEST_SUITE_P(ClassFiles, PendingConditions, ::testing::ValuesIn(pendingFiles), ByWhat());

// ---- Genders and the pattern of boys and girls ----

// Genders chosen student by student and for many rows at once, the pattern
// beside them: written beside the roster on OK, shown again as written.
TEST_F(ClassFiles, GendersSetForTheRowsChosenAreWrittenWithThePatternOnOk) {
    ASSERT_TRUE(openRoster(classOf(classSize)).isEmpty());
    clickTab(2);
    inConditionsDialog([&](QDialog *d) {
        auto *table = d->findChild<QTableWidget *>(QStringLiteral("FrontSeats"));
        auto *pattern = d->findChild<QComboBox *>(QStringLiteral("GenderPattern"));
        auto *note = d->findChild<QLabel *>(QStringLiteral("PatternNote"));
        ASSERT_TRUE(table && pattern && note && genderOf(d, 1));
        // It stays whole on a screen of 1024 × 768.
        const QSize needed = d->size().expandedTo(d->minimumSizeHint());
        EXPECT_LE(needed.width(), 1000);
        EXPECT_LE(needed.height(), 720);
        QStringList header;
        for (int c = 0; c < table->columnCount(); ++c)
            header << table->horizontalHeaderItem(c)->text();
        EXPECT_EQ(header, (QStringList{"出席番号", "氏名", "座る行", "性別"}));
        EXPECT_EQ(comboItems(genderOf(d, 1)), (QStringList{"", "男", "女"}));
        EXPECT_EQ(gendersShown(d), QStringLiteral("・・・・・・・・・・・・"));
        EXPECT_EQ(comboItems(pattern),
                  (QStringList{"なし", "市松模様", "男女ペア（机ごと）", "列ごとに男女", "今の席の男女を保つ"}));
        EXPECT_EQ(pattern->currentText(), QStringLiteral("なし"));
        EXPECT_EQ(note->text(), QString());
        // Without rows chosen the buttons for them are not offered.
        for (const char *name : {"SetBoys", "SetGirls", "ClearGender"}) {
            auto *button = d->findChild<QPushButton *>(QString::fromLatin1(name));
            ASSERT_NE(button, nullptr) << name;
            EXPECT_FALSE(button->isEnabled()) << name;
        }
        const std::pair<const char *, QString> texts[] = {
            {"SetBoys", "男子にする"}, {"SetGirls", "女子にする"}, {"ClearGender", "性別を消す"}, {"PasteGenders", "性別を貼り付け"}};
        for (const auto &[name, text] : texts) {
            auto *button = d->findChild<QPushButton *>(QString::fromLatin1(name));
            EXPECT_EQ(button ? button->text() : QString(), text) << name;
        }

        // A pattern with nobody's gender set says where to set them.
        pattern->setCurrentText(QStringLiteral("市松模様"));
        EXPECT_EQ(note->text(), noGenderNote);

        // The class's 12 seats hold 6 of each colour of the checkerboard:
        // 8 boys break it at 2, as the class says beneath the pattern.
        clickRow(d, 1);
        clickRow(d, 8, Qt::ShiftModifier);
        pressButton(d, "SetBoys");
        EXPECT_EQ(gendersShown(d), QStringLiteral("男男男男男男男男・・・・"));
        EXPECT_EQ(note->text(), QStringLiteral("男子が2人多いため、2席は男女の並びになりません"));
        clickRow(d, 5);
        clickRow(d, 8, Qt::ShiftModifier);
        clickRow(d, 10, Qt::ControlModifier);
        pressButton(d, "SetGirls");
        EXPECT_EQ(gendersShown(d), QStringLiteral("男男男男女女女女・女・・"));
        EXPECT_EQ(note->text(), QString());
        genderOf(d, 12)->setCurrentText(QStringLiteral("男"));
        clickRow(d, 2);
        pressButton(d, "ClearGender");
        EXPECT_EQ(gendersShown(d), QStringLiteral("男・男男女女女女・女・男"));
        press(d, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(readFile(conditionsFile()),
              csv({conditionsHeader, "男子,1,生徒01,,,", "男子,3,生徒03,,,", "男子,4,生徒04,,,", "女子,5,生徒05,,,",
                   "女子,6,生徒06,,,", "女子,7,生徒07,,,", "女子,8,生徒08,,,", "女子,10,生徒10,,,",
                   "男子,12,生徒12,,,", "市松模様,,,,,"}));

    inConditionsDialog([&](QDialog *d) {
        auto *pattern = d->findChild<QComboBox *>(QStringLiteral("GenderPattern"));
        ASSERT_NE(pattern, nullptr);
        EXPECT_EQ(gendersShown(d), QStringLiteral("男・男男女女女女・女・男"));
        EXPECT_EQ(pattern->currentText(), QStringLiteral("市松模様"));
        // Every gender taken away leaves the pattern alone in the file.
        clickRow(d, 1);
        clickRow(d, 12, Qt::ShiftModifier);
        pressButton(d, "ClearGender");
        pattern->setCurrentText(QStringLiteral("今の席の男女を保つ"));
        press(d, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(readFile(conditionsFile()), csv({conditionsHeader, "今の席の男女,,,,,"}));
}

// A column copied from a spreadsheet, pasted from the current row down.
struct Pasted {
    const char *what;
    int from;          // the roster row current when pasting
    QString clipboard;
    QString before;    // the 性別 column, as gendersShown gives it
    QString after;
};

const Pasted pastes[] = {
    {"linesEndingInCrLfWithAnEmptyOneBetween", 3, "男\r\n\r\nM\r\nm\r\n", "女女女女女女女女女女女女",
     "女女男・男男女女女女女女"},
    {"linesEndingInLfAndTheLastWithoutOne", 1, "女子\nF\nf\n男子", "・・・・・・・・・・・・",
     "女女女男・・・・・・・・"},
    {"cellsOfSeveralColumnsGiveTheirFirst", 2, "男 \t生徒02\t1\r\n女\t生徒03\t2\r\n", "・・・・・・・・・・・・",
     "・男女・・・・・・・・・"},
    {"linesBeyondTheLastStudentAreLeftUnread", 11, "男\n女\n男\n未定\n", "・・・・・・・・・・・・",
     "・・・・・・・・・・男女"},
};

TEST_F(ClassFiles, APastedColumnSetsGendersFromTheCurrentRowDown) {
    ASSERT_TRUE(openRoster(classOf(classSize)).isEmpty());
    clickTab(2);
    inConditionsDialog([&](QDialog *d) {
        auto *table = d->findChild<QTableWidget *>(QStringLiteral("FrontSeats"));
        ASSERT_NE(table, nullptr);
        for (const Pasted &c : pastes) {
            SCOPED_TRACE(c.what);
            chooseGenders(d, c.before);
            clickRow(d, c.from);
            QApplication::clipboard()->setText(c.clipboard);
            pressButton(d, "PasteGenders");
            EXPECT_EQ(gendersShown(d), c.after);
        }

        // Ctrl+V in the table pastes from the row whose list was chosen last.
        QApplication::setActiveWindow(d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        chooseGenders(d, QStringLiteral("・・・・・・・・・・・・"));
        clickRow(d, 1);
        genderOf(d, 7)->setFocus();
        QApplication::clipboard()->setText(QStringLiteral("女\n男\n"));
        QTest::keyClick(genderOf(d, 7), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(gendersShown(d), QStringLiteral("・・・・・・女男・・・・"));

        // A line that names neither refuses the whole column, and says which.
        clickRow(d, 1);
        QApplication::clipboard()->setText(QStringLiteral("男\n女\n男性\n女\n"));
        ModalDriver box;
        box.press(QStringLiteral("OK"));
        QTest::keyClick(table, Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(box.seen().size(), 1);
        EXPECT_EQ(box.seen()[0].caption, QStringLiteral("警告"));
        EXPECT_EQ(box.seen()[0].icon, QMessageBox::Warning);
        EXPECT_EQ(box.seen()[0].text, QStringLiteral("性別は「男」か「女」で貼り付けてください（3行目: 男性）"));
        EXPECT_EQ(box.seen()[0].buttons, QStringList{"OK"});
        EXPECT_EQ(gendersShown(d), QStringLiteral("・・・・・・女男・・・・"));
        press(d, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(readFile(conditionsFile()), csv({conditionsHeader, "女子,7,生徒07,,,", "男子,8,生徒08,,,"}));
}

// What the pattern makes of the class stands beneath it, said anew at every
// change of a gender or of the pattern, however it was made.
TEST_F(ClassFiles, ThePatternNoteFollowsEveryChangeOfAGenderOrThePattern) {
    ASSERT_TRUE(openRoster(classOf(classSize)).isEmpty());
    const auto counted = [](const SeatConditions &c) {
        const auto boys = std::count_if(c.genders.begin(), c.genders.end(), [](const SeatConditions::Student &s) {
            return s.gender == SeatConditions::Gender::Boy;
        });
        return QStringLiteral("%1: 男子%2人、女子%3人")
            .arg(SeatConditions::patternName(c.pattern))
            .arg(boys)
            .arg(static_cast<qsizetype>(c.genders.size()) - boys);
    };
    ConditionsDialog dialog(&form(), session().roster(), SeatConditions{}, {}, counted);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto *pattern = dialog.findChild<QComboBox *>(QStringLiteral("GenderPattern"));
    auto *note = dialog.findChild<QLabel *>(QStringLiteral("PatternNote"));
    ASSERT_TRUE(pattern && note);

    const std::pair<const char *, std::function<void()>> steps[] = {
        {"noPatternYet", [&] { chooseGenders(&dialog, QStringLiteral("男・・・・・・・・・・・")); }},
        {"aPattern", [&] { pattern->setCurrentText(QStringLiteral("列ごとに男女")); }},
        {"rowsChosen",
         [&] {
             clickRow(&dialog, 2);
             clickRow(&dialog, 4, Qt::ShiftModifier);
             pressButton(&dialog, "SetGirls");
         }},
        {"aColumnPasted",
         [&] {
             clickRow(&dialog, 5);
             QApplication::clipboard()->setText(QStringLiteral("男\n男\n"));
             pressButton(&dialog, "PasteGenders");
         }},
        {"oneStudent", [&] { genderOf(&dialog, 2)->setCurrentText(QString()); }},
        {"everyGenderTakenAway",
         [&] {
             clickRow(&dialog, 1);
             clickRow(&dialog, 12, Qt::ShiftModifier);
             pressButton(&dialog, "ClearGender");
         }},
        {"anotherPattern", [&] { pattern->setCurrentText(QStringLiteral("男女ペア（机ごと）")); }},
        {"noPattern", [&] { pattern->setCurrentText(QStringLiteral("なし")); }},
    };
    const QString notes[] = {
        QString(),
        QStringLiteral("列ごとに男女: 男子1人、女子0人"),
        QStringLiteral("列ごとに男女: 男子1人、女子3人"),
        QStringLiteral("列ごとに男女: 男子3人、女子3人"),
        QStringLiteral("列ごとに男女: 男子3人、女子2人"),
        noGenderNote,
        noGenderNote,
        QString(),
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(steps[i].first);
        steps[i].second();
        EXPECT_EQ(note->text(), notes[i]);
    }

    // Without anything to say it, the dialog says nothing of the pattern.
    ConditionsDialog silent(&form(), session().roster(), SeatConditions{}, {});
    chooseGenders(&silent, QStringLiteral("男女・・・・・・・・・・"));
    silent.findChild<QComboBox *>(QStringLiteral("GenderPattern"))->setCurrentText(QStringLiteral("市松模様"));
    EXPECT_EQ(silent.findChild<QLabel *>(QStringLiteral("PatternNote"))->text(), QString());
}

// A student whose name changed in the roster keeps the gender of the old
// name apart, unused and written back as it was, until it is confirmed.
TEST_F(ClassFiles, AGenderOfANameNoLongerInTheRosterWaitsForConfirmation) {
    const QByteArray original = csv({conditionsHeader, "女子,4,生徒04,,,", "男子,3,旧姓03,,,", "市松模様,,,,,"});
    writeFile(conditionsFile(), original);
    ASSERT_TRUE(openRoster(classOf(classSize)).isEmpty());
    clickTab(2);
    inConditionsDialog([&](QDialog *d) {
        auto *shown = d->findChild<QLabel *>(QStringLiteral("PendingConditions"));
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->text(), QStringLiteral("名簿と名前が合わないため使っていない条件:\n男子: 3 旧姓03"));
        EXPECT_EQ(gendersShown(d), QStringLiteral("・・・女・・・・・・・・"));
        press(d, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(readFile(conditionsFile()), original);

    // With the only gender in force taken away, the pattern has none, however
    // many wait; confirming brings them in.
    inConditionsDialog([&](QDialog *d) {
        auto *note = d->findChild<QLabel *>(QStringLiteral("PatternNote"));
        auto *confirm = d->findChild<QCheckBox *>(QStringLiteral("ConfirmPending"));
        ASSERT_TRUE(note && confirm);
        genderOf(d, 4)->setCurrentText(QString());
        EXPECT_EQ(note->text(), noGenderNote);
        confirm->setChecked(true);
        EXPECT_EQ(note->text(), QString());
        press(d, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(readFile(conditionsFile()), csv({conditionsHeader, "男子,3,生徒03,,,", "市松模様,,,,,"}));
    inConditionsDialog([&](QDialog *d) {
        EXPECT_EQ(d->findChild<QLabel *>(QStringLiteral("PendingConditions")), nullptr);
        EXPECT_EQ(gendersShown(d), QStringLiteral("・・男・・・・・・・・・"));
        press(d, QDialogButtonBox::Cancel);
    });
}

// ---- The 班 ----

// Students spread over the 班, pairs never in one, boys and girls even and
// no 班 shared again: chosen on the dialog's page of the 班, written on OK
// after the other conditions, shown again as written.
TEST_F(ClassFiles, GroupConditionsChosenInTheDialogAreWrittenOnOkAndShownAgain) {
    ASSERT_TRUE(openRoster(classOf(classSize)).isEmpty());
    clickTab(2);
    inConditionsDialog([&](QDialog *d) {
        auto *pages = d->findChild<QTabWidget *>(QStringLiteral("ConditionPages"));
        auto *spread = d->findChild<QListWidget *>(QStringLiteral("SpreadStudents"));
        auto *genders = d->findChild<QCheckBox *>(QStringLiteral("GroupGenders"));
        auto *rounds = d->findChild<QCheckBox *>(QStringLiteral("GroupRounds"));
        auto *count = d->findChild<QSpinBox *>(QStringLiteral("GroupRoundsCount"));
        ASSERT_TRUE(pages && spread && genders && rounds && count);
        ASSERT_EQ(pages->count(), 2);
        EXPECT_EQ(pages->tabText(0), QStringLiteral("席の条件"));
        EXPECT_EQ(pages->tabText(1), QStringLiteral("班の条件"));
        pages->setCurrentIndex(1);
        EXPECT_TRUE(pages->widget(1)->isAncestorOf(spread) && pages->widget(1)->isAncestorOf(rounds));
        // It stays whole on a screen of 1024 × 768.
        const QSize needed = d->size().expandedTo(d->minimumSizeHint());
        EXPECT_LE(needed.width(), 1000);
        EXPECT_LE(needed.height(), 720);
        for (const auto &[name, caption] : {std::pair{"SpreadCaption", "班に分散（リーダーなど）"},
                                            std::pair{"GroupApartCaption", "別の班にする"}}) {
            auto *label = d->findChild<QLabel *>(QString::fromLatin1(name));
            EXPECT_EQ(label ? label->text() : QString(), QString::fromUtf8(caption)) << name;
            EXPECT_TRUE(label && pages->widget(1)->isAncestorOf(label)) << name;
        }
        ASSERT_EQ(spread->count(), classSize);
        EXPECT_EQ(spread->item(11)->text(), QStringLiteral("12 生徒12"));
        EXPECT_EQ(spreadShown(d), QStringList());
        EXPECT_EQ(pairsShown(d, groupApartPairs), QStringList());
        EXPECT_EQ(whyNoPair(d, groupApartPairs), QString());
        EXPECT_EQ(genders->text(), QStringLiteral("班の男女を均等にする"));
        EXPECT_FALSE(genders->isChecked());
        EXPECT_EQ(rounds->text(), QStringLiteral("同じ班だった人を離す: 過去"));
        EXPECT_FALSE(rounds->isChecked());
        EXPECT_EQ(count->text(), QStringLiteral("1 回"));
        EXPECT_EQ(std::make_pair(count->minimum(), count->maximum()), std::make_pair(1, 5));
        EXPECT_FALSE(count->isEnabled()) << "the rounds are offered once the box is ticked";

        spreadStudent(d, 7, true);
        spreadStudent(d, 2, true);
        addPair(d, QStringLiteral("1 生徒01"), QStringLiteral("5 生徒05"), groupApartPairs);
        // What cannot be added is not offered, and the dialog says why.
        addPair(d, QStringLiteral("5 生徒05"), QStringLiteral("1 生徒01"), groupApartPairs);
        EXPECT_EQ(whyNoPair(d, groupApartPairs), QStringLiteral("この二人はもう別の班にする組に入っています"));
        addPair(d, QStringLiteral("7 生徒07"), QStringLiteral("7 生徒07"), groupApartPairs);
        EXPECT_EQ(whyNoPair(d, groupApartPairs),
                  QStringLiteral("同じ生徒どうしは組にできません。もう一人を選んでください"));
        // Kept apart at the desks and in the 班 alike: neither list stands in the other's way.
        addPair(d, QStringLiteral("3 生徒03"), QStringLiteral("9 生徒09"));
        addPair(d, QStringLiteral("9 生徒09"), QStringLiteral("3 生徒03"), groupApartPairs);
        EXPECT_EQ(whyNoPair(d, groupApartPairs), QStringLiteral("この二人はもう別の班にする組に入っています"));
        EXPECT_EQ(pairsShown(d), QStringList{"3 生徒03 と 9 生徒09"});
        EXPECT_EQ(pairsShown(d, groupApartPairs), (QStringList{"1 生徒01 と 5 生徒05", "9 生徒09 と 3 生徒03"}));
        genders->setChecked(true);
        rounds->setChecked(true);
        EXPECT_TRUE(count->isEnabled());
        count->setValue(3);
        press(d, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(readFile(conditionsFile()),
              csv({conditionsHeader, "離す,3,生徒03,9,生徒09,", "班に分散,2,生徒02,,,", "班に分散,7,生徒07,,,",
                   "別の班,1,生徒01,5,生徒05,", "別の班,9,生徒09,3,生徒03,", "班の男女を均等,,,,,",
                   "班の重複なし,,,,,3"}));

    inConditionsDialog([&](QDialog *d) {
        auto *genders = d->findChild<QCheckBox *>(QStringLiteral("GroupGenders"));
        auto *rounds = d->findChild<QCheckBox *>(QStringLiteral("GroupRounds"));
        auto *count = d->findChild<QSpinBox *>(QStringLiteral("GroupRoundsCount"));
        ASSERT_TRUE(genders && rounds && count);
        EXPECT_EQ(spreadShown(d), (QStringList{"2 生徒02", "7 生徒07"}));
        EXPECT_EQ(pairsShown(d, groupApartPairs), (QStringList{"1 生徒01 と 5 生徒05", "9 生徒09 と 3 生徒03"}));
        EXPECT_TRUE(genders->isChecked());
        EXPECT_TRUE(rounds->isChecked());
        EXPECT_TRUE(count->isEnabled());
        EXPECT_EQ(count->value(), 3);
        // The rounds untaken go from the file, however many were chosen.
        spreadStudent(d, 2, false);
        removePair(d, 0, groupApartPairs);
        rounds->setChecked(false);
        EXPECT_FALSE(count->isEnabled());
        press(d, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(readFile(conditionsFile()),
              csv({conditionsHeader, "離す,3,生徒03,9,生徒09,", "班に分散,7,生徒07,,,", "別の班,9,生徒09,3,生徒03,",
                   "班の男女を均等,,,,,"}));
}

// Conditions on the 班 that name a student by an old name wait apart as the
// others do: written back as they were until confirmed, then by the
// roster's names, a student spread twice over written once.
TEST_F(ClassFiles, GroupConditionsOfANameNoLongerInTheRosterWaitForConfirmation) {
    const QByteArray original =
        csv({conditionsHeader, "班に分散,2,生徒02,,,", "班に分散,5,旧姓05,,,", "別の班,1,生徒01,4,生徒04,",
             "別の班,4,生徒04,3,旧姓03,", "班の男女を均等,,,,,", "班の重複なし,,,,,2"});
    writeFile(conditionsFile(), original);
    ASSERT_TRUE(openRoster(classOf(classSize)).isEmpty());
    clickTab(2);
    inConditionsDialog([&](QDialog *d) {
        auto *shown = d->findChild<QLabel *>(QStringLiteral("PendingConditions"));
        auto *count = d->findChild<QSpinBox *>(QStringLiteral("GroupRoundsCount"));
        ASSERT_TRUE(shown && count);
        EXPECT_EQ(shown->text(), QStringLiteral("名簿と名前が合わないため使っていない条件:\n"
                                                "班に分散: 5 旧姓05\n別の班: 4 生徒04 と 3 旧姓03"));
        EXPECT_EQ(spreadShown(d), QStringList{"2 生徒02"});
        EXPECT_EQ(pairsShown(d, groupApartPairs), QStringList{"1 生徒01 と 4 生徒04"});
        EXPECT_EQ(count->value(), 2);
        press(d, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(readFile(conditionsFile()), original);

    inConditionsDialog([&](QDialog *d) {
        auto *confirm = d->findChild<QCheckBox *>(QStringLiteral("ConfirmPending"));
        ASSERT_NE(confirm, nullptr);
        spreadStudent(d, 5, true);
        confirm->setChecked(true);
        press(d, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(readFile(conditionsFile()),
              csv({conditionsHeader, "班に分散,2,生徒02,,,", "班に分散,5,生徒05,,,", "別の班,1,生徒01,4,生徒04,",
                   "別の班,4,生徒04,3,生徒03,", "班の男女を均等,,,,,", "班の重複なし,,,,,2"}));
    inConditionsDialog([&](QDialog *d) {
        EXPECT_EQ(d->findChild<QLabel *>(QStringLiteral("PendingConditions")), nullptr);
        EXPECT_EQ(spreadShown(d), (QStringList{"2 生徒02", "5 生徒05"}));
        EXPECT_EQ(pairsShown(d, groupApartPairs), (QStringList{"1 生徒01 と 4 生徒04", "4 生徒04 と 3 生徒03"}));
        press(d, QDialogButtonBox::Cancel);
    });
}

// ---- Files the program cannot use ----

// A file of this class as the program writes it, for the cases where it is
// only held by another program: readable later, it must still not be used.
QByteArray goodConditions() {
    return csv({conditionsHeader, "前の席,3,生徒03,,,2"});
}
QByteArray goodHistory() {
    QStringList lines{historyHeader};
    for (int i = 1; i <= 12; ++i)
        lines << QStringLiteral("1,2025-04-08,%1,生徒%2,%2,%1,,").arg(i).arg(i, 2, 10, QLatin1Char('0'));
    return csv(lines);
}

struct Unusable {
    const char *what;
    std::function<QByteArray()> conditions; // none: no such file
    std::function<QByteArray()> history;
    bool held; // by another program while the roster opens
    QStringList problems; // the box's lines before its last
};

const QString conditionsName = QStringLiteral("座席の条件 class_条件.csv: ");
const QString historyName = QStringLiteral("席替えの履歴 class_履歴.csv: ");

const Unusable unusableFiles[] = {
    {"conditionsWithoutTheirHeader", [] { return csv({"前の席,3,生徒03,,,2"}); }, {}, false,
     {conditionsName + "座席の条件の見出しがありません"}},
    {"conditionsSavedAsUtf8", [] { return QString(conditionsHeader + "\r\n前の席,3,生徒03,,,2\r\n").toUtf8(); }, {},
     false, {conditionsName + "座席の条件の見出しがありません"}},
    {"conditionsWithFourRowsOfFrontSeats", [] { return csv({conditionsHeader, "前の席,3,生徒03,,,4"}); }, {}, false,
     {conditionsName + "座席の条件の 2 行目が読めません"}},
    {"conditionsOfAKindNotKnown",
     [] { return csv({conditionsHeader, "前の席,3,生徒03,,,1", "隣にする,1,生徒01,2,生徒02,"}); }, {}, false,
     {conditionsName + "座席の条件の 3 行目が読めません"}},
    {"conditionsOfAnotherClass",
     [] { return csv({conditionsHeader, "前の席,3,山田　花子,,,1", "離す,4,佐藤　一郎,41,鈴木　次郎,"}); }, {}, false,
     {conditionsName + "この名簿の生徒と合わない条件です（別のクラスのものかもしれません）"}},
    {"conditionsHeldByAnotherProgram", goodConditions, {}, true, {conditionsName + heldError}},
    {"historyWithoutItsHeader", {}, [] { return csv({"1,2025-04-08,1,生徒01,01,1,,"}); }, false,
     {historyName + "席替えの履歴の見出しがありません"}},
    {"historyWithADayThatIsNoDay", {},
     [] { return csv({historyHeader, "1,2025-04-08,1,生徒01,01,1,,", "1,2025-02-30,2,生徒02,02,2,,"}); }, false,
     {historyName + "席替えの履歴の 3 行目が読めません"}},
    {"historyWithASeatThatIsNoSeat", {}, [] { return csv({historyHeader, "1,2025-04-08,1,生徒01,01,窓際,,"}); },
     false, {historyName + "席替えの履歴の 2 行目が読めません"}},
    {"historyOfAnotherClass", {},
     [] { return csv({historyHeader, "1,2025-04-08,1,山田　花子,01,1,2,佐藤　一郎", "1,2025-04-08,2,佐藤　一郎,02,2,1,山田　花子"}); },
     false, {historyName + "この名簿の生徒がいない履歴です（別のクラスのものかもしれません）"}},
    {"historyHeldByAnotherProgram", {}, goodHistory, true, {historyName + heldError}},
    {"historyZeroedOut", {}, [] { return QByteArray(4096, '\0'); }, false,
     {historyName + "席替えの履歴に読めない文字があります"}},
    {"historyCutShortByAnEndOfFileMark",
     {},
     [] {
         QByteArray b = goodHistory();
         return b.insert(b.lastIndexOf("\r\n", b.size() - 3) + 2, '\x1A');
     },
     false,
     {historyName + "席替えの履歴に読めない文字があります"}},
    {"conditionsBehindAnEndOfFileMark", [] { return "\x1A" + goodConditions(); }, {}, false,
     {conditionsName + "座席の条件に読めない文字があります"}},
    {"bothFilesAtOnce", [] { return csv({"前の席,3,生徒03,,,2"}); }, [] { return QByteArray("\x81,"); }, false,
     {conditionsName + "座席の条件の見出しがありません", historyName + "席替えの履歴の見出しがありません"}},
};

void PrintTo(const Unusable &c, std::ostream *os) {
    *os << c.what;
}

class UnusableClassFile : public ClassFiles, public ::testing::WithParamInterface<Unusable> {};

TEST_P(UnusableClassFile, IsNamedInAWarningLeftAsItIsAndTheDrawRunsWithoutIt) {
    const Unusable &c = GetParam();
    const QByteArray conditions = c.conditions ? c.conditions() : QByteArray();
    const QByteArray history = c.history ? c.history() : QByteArray();
    std::vector<std::unique_ptr<Held>> held;
    for (const auto &[bytes, file, there] : {std::tuple{conditions, conditionsFile(), bool(c.conditions)},
                                             std::tuple{history, historyFile(), bool(c.history)}}) {
        if (!there)
            continue;
        writeFile(file, bytes);
        if (c.held) {
            held.push_back(std::make_unique<Held>(file));
            ASSERT_TRUE(held.back()->inPlace());
        }
    }
    const QList<SeenBox> boxes = openRoster(classOf(classSize));
    // Readable from now on, the file is still not used: nothing writes it.
    held.clear();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("警告"));
    EXPECT_EQ(boxes[0].icon, QMessageBox::Warning);
    EXPECT_EQ(boxes[0].buttons, QStringList{"OK"});
    EXPECT_EQ(boxes[0].text, (c.problems + QStringList{"このファイルは使わずに続けます。ファイルは書き換えません。"})
                                 .join(QLatin1Char('\n')));

    // Its button says it cannot be used, and opens nothing.
    clickTab(2);
    if (c.conditions) {
        EXPECT_EQ(onlyABox(child<QPushButton>(form(), "Button_Conditions")).text,
                  QStringLiteral("座席の条件のファイルが読めないため、条件を変えられません。"
                                 "ファイルを直すか取り除いてから名簿を開き直してください"));
    }
    if (c.history) {
        EXPECT_EQ(onlyABox(child<QPushButton>(form(), "Button_History")).text,
                  QStringLiteral("席替えの履歴のファイルが読めないため、表示できません"));
    }

    clickTab(1);
    EXPECT_EQ(status(), turnText(QStringLiteral("生徒01")));
    drawAll();
    saveRoster();
    EXPECT_FALSE(form().Modified);
    // The other file of the class does its work.
    if (!c.history) {
        EXPECT_EQ(readFile(historyFile()),
                  csv(QStringList{historyHeader} + roundLines(1, QDate::currentDate(), seating())));
    }
    form().close();
    EXPECT_FALSE(form().isVisible());
    if (c.conditions) {
        EXPECT_EQ(readFile(conditionsFile()), conditions);
    }
    if (c.history) {
        EXPECT_EQ(readFile(historyFile()), history);
    }
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.csv")}, QDir::Files).size(),
              1 + (c.conditions ? 1 : 0) + 1)
        << "a file of the class went missing or a stray one was left";
}

INSTANTIATE_TEST_SUITE_P(ClassFiles, UnusableClassFile, ::testing::ValuesIn(unusableFiles), ByWhat());

// ---- The history ----

TEST_F(ClassFiles, EveryFinishedSeatChangeIsOneRoundOfTheHistory) {
    ASSERT_TRUE(openRoster(classOf(classSize)).isEmpty());
    EXPECT_EQ(onlyABox(child<QPushButton>(form(), "Button_History")).text, QStringLiteral("席替えの履歴はまだありません"));

    drawAll();
    // Written with the roster, not before.
    EXPECT_FALSE(QFile::exists(historyFile()));
    saveRoster();
    const QStringList header{historyHeader};
    EXPECT_EQ(readFile(historyFile()), csv(header + roundLines(1, QDate::currentDate(), seating())));

    // The same seat change drawn again, from the seats emptied by hand:
    // it takes the place of its round.
    for (int r = 1; r <= classSize; ++r)
        typeIntoCell(form().StringGrid2, roster::seatCol, r, QString());
    form().Button6->click(); // 再準備
    EXPECT_EQ(status(), turnText(QStringLiteral("生徒01")));
    drawAll();
    saveRoster();
    const Seating first = seating();
    const QDate firstDay = QDate::currentDate();
    EXPECT_EQ(readFile(historyFile()), csv(header + roundLines(1, firstDay, first)));

    // The next seat change starts from the seats turned into the draw order.
    form().ToolButton4->click(); // 座席番号をくじ順へ
    form().Button6->click();
    drawAll();
    saveRoster();
    const Seating second = seating();
    const QDate secondDay = QDate::currentDate();
    const QByteArray both = csv(header + roundLines(1, firstDay, first) + roundLines(2, secondDay, second));
    ASSERT_EQ(readFile(historyFile()), both);

    // The view lists the rounds, shows the chosen one, and deletes one after asking.
    const QString firstItem = QStringLiteral("第1回 (%1)").arg(firstDay.toString(Qt::ISODate));
    const QString secondItem = QStringLiteral("第2回 (%1)").arg(secondDay.toString(Qt::ISODate));
    ModalDriver driver;
    driver.then([&](QWidget *w) {
        auto *view = qobject_cast<QDialog *>(w);
        ASSERT_NE(view, nullptr);
        bool handedOn = false;
        // A check that fails before the steps below are queued closes the view.
        const auto close = qScopeGuard([view, &handedOn] {
            if (!handedOn)
                view->reject();
        });
        ASSERT_EQ(view->objectName(), QStringLiteral("HistoryView"));
        EXPECT_EQ(view->windowTitle(), QStringLiteral("席替えの履歴"));
        auto *rounds = view->findChild<QComboBox *>(QStringLiteral("Rounds"));
        auto *table = view->findChild<QTableWidget *>(QStringLiteral("RoundSeats"));
        auto *remove = view->findChild<QPushButton *>(QStringLiteral("DeleteRound"));
        ASSERT_TRUE(rounds && table && remove);
        EXPECT_EQ(comboItems(rounds), (QStringList{firstItem, secondItem}));
        EXPECT_EQ(rounds->currentText(), secondItem);
        EXPECT_EQ(tableRows(table), viewRows(second));
        rounds->setCurrentIndex(0);
        EXPECT_EQ(tableRows(table), viewRows(first));
        // Queued, so that the driver is free to answer the confirmations.
        QTimer::singleShot(0, view, [&, view, rounds, table, remove] {
            remove->click(); // いいえ
            EXPECT_EQ(comboItems(rounds), (QStringList{firstItem, secondItem}));
            EXPECT_EQ(readFile(historyFile()), both);
            remove->click(); // はい
            EXPECT_EQ(comboItems(rounds), QStringList{secondItem});
            EXPECT_EQ(tableRows(table), viewRows(second));
            view->accept();
        });
        handedOn = true;
    });
    driver.press(QStringLiteral("いいえ(&N)")).press(QStringLiteral("はい(&Y)"));
    child<QPushButton>(form(), "Button_History")->click();
    ASSERT_EQ(driver.seen().size(), 2);
    for (const SeenBox &box : driver.seen()) {
        EXPECT_EQ(box.caption, QStringLiteral("確認"));
        EXPECT_EQ(box.text, QStringLiteral("第1回の記録を削除しますか？"));
        EXPECT_EQ(box.buttons, (QStringList{"はい(&Y)", "いいえ(&N)"}));
    }
    EXPECT_EQ(readFile(historyFile()), csv(header + roundLines(2, secondDay, second)));

    // A finished change not yet saved waits for the roster: the view lists
    // the saved rounds only, and a deletion writes none of the waiting one.
    form().ToolButton4->click();
    form().Button6->click();
    drawAll();
    const Seating third = seating();
    ModalDriver again;
    again.then([&](QWidget *w) {
        auto *rounds = w->findChild<QComboBox *>(QStringLiteral("Rounds"));
        auto *remove = w->findChild<QPushButton *>(QStringLiteral("DeleteRound"));
        ASSERT_TRUE(rounds && remove);
        EXPECT_EQ(comboItems(rounds), QStringList{secondItem});
        QTimer::singleShot(0, w, [w, remove] {
            remove->click();
            static_cast<QDialog *>(w)->accept();
        });
    });
    again.press(QStringLiteral("はい(&Y)"));
    child<QPushButton>(form(), "Button_History")->click();
    EXPECT_EQ(again.pending(), 0);
    EXPECT_EQ(readFile(historyFile()), csv(header));
    saveRoster();
    EXPECT_EQ(readFile(historyFile()), csv(header + roundLines(3, QDate::currentDate(), third)));
}

// A class that had 班 in some round sees each student's 班 beside the
// desk-mate, empty in a round without them.
TEST(HistoryViewOfGroups, ShowsEachStudentsGroupWhereTheHistoryHasGroups) {
    QString problem;
    const std::optional<ClassHistory> history = ClassHistory::parse(
        csv({historyHeader + QStringLiteral(",班"), "1,2026-04-08,1,生徒01,1,9,2,生徒02,3",
             "1,2026-04-08,2,生徒02,2,1,1,生徒01,", "2,2026-05-08,1,生徒01,2,2,,,"}),
        problem);
    ASSERT_TRUE(history) << problem.toStdString();
    HistoryView view(nullptr, *history, [](int) { ADD_FAILURE() << "nothing is deleted"; });
    auto *rounds = view.findChild<QComboBox *>(QStringLiteral("Rounds"));
    auto *table = view.findChild<QTableWidget *>(QStringLiteral("RoundSeats"));
    ASSERT_TRUE(rounds && table);
    QStringList header;
    for (int c = 0; c < table->columnCount(); ++c)
        header << table->horizontalHeaderItem(c)->text();
    EXPECT_EQ(header, (QStringList{"座席番号", "出席番号", "氏名", "隣の人", "班"}));
    EXPECT_EQ(tableRows(table), QStringList{"2|1|生徒01||"});
    rounds->setCurrentIndex(0);
    EXPECT_EQ(tableRows(table), (QStringList{"1|2|生徒02|生徒01|", "9|1|生徒01|生徒02|3"}));
}

} // namespace
