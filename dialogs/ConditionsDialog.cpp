#include "dialogs/ConditionsDialog.h"

#include "roster/Roster.h"
#include "widgets/Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// The rows list: なし, 前から1-3行 (items 1-3), 後ろから1-3行 (items 4-6).
constexpr int backItem = 3;

QString studentText(const SjisText &attendance, const SjisText &name) {
    return attendance.toUnicode() + QLatin1Char(' ') + name.toUnicode();
}

// Whether the list holds the pair of these attendance numbers, either way round.
template <typename Pair> bool holds(const std::vector<Pair> &list, const SjisText &one, const SjisText &other) {
    return std::any_of(list.begin(), list.end(), [&](const Pair &p) {
        return (p.attendance == one && p.otherAttendance == other) || (p.attendance == other && p.otherAttendance == one);
    });
}

// Why the two students the lists name cannot be added to mine, a list of
// pairs, nor stand in other as well; empty where they can.
template <typename Mine, typename Other>
QString whyNotAdded(const Roster &roster, const QComboBox *first, const QComboBox *second, const std::vector<Mine> &mine,
                    const QString &inMine, const std::vector<Other> &other, const QString &inOther) {
    const int a = first->currentData().toInt();
    const int b = second->currentData().toInt();
    if (a < 1 || b < 1)
        return QStringLiteral("名簿に生徒がいません");
    if (a == b)
        return QStringLiteral("同じ生徒どうしは組にできません。もう一人を選んでください");
    const SjisText &one = roster.cell(roster::attendanceCol, a);
    const SjisText &two = roster.cell(roster::attendanceCol, b);
    if (holds(mine, one, two))
        return inMine;
    if (holds(other, one, two))
        return inOther;
    return {};
}

// A list of the roster's students, each with its roster row.
QComboBox *studentList(QWidget *parent, const Roster &roster, const QString &name) {
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    for (int r = 1; r <= roster.studentCount(); ++r)
        box->addItem(studentText(roster.cell(roster::attendanceCol, r), roster.cell(roster::nameCol, r)), r);
    return box;
}

} // namespace

ConditionsDialog::ConditionsDialog(QWidget *parent, const Roster &roster, const SeatConditions &conditions,
                                   Check check)
    : QDialog(parent), roster(roster), whyNot(std::move(check)) {
    setObjectName(QStringLiteral("ConditionsDialog"));
    setWindowTitle(QStringLiteral("座席の条件"));
    auto *column = new QVBoxLayout(this);

    auto *note = new QLabel(QStringLiteral("名簿に座席番号がすでに入っている生徒は、その席のまま動きません。\n"
                                           "条件は、その席の周りに座る生徒に効きます。"),
                            this);
    column->addWidget(note);

    // 前の席 and 後ろの席: a row per student, with the rows of seats they sit within.
    column->addWidget(new QLabel(QStringLiteral("前の席・後ろの席（教卓に近い行、遠い行に座る生徒）"), this));
    frontTable = new QTableWidget(roster.studentCount(), 3, this);
    frontTable->setObjectName(QStringLiteral("FrontSeats"));
    frontTable->setHorizontalHeaderLabels(
        {QStringLiteral("出席番号"), QStringLiteral("氏名"), QStringLiteral("座る行")});
    frontTable->verticalHeader()->setVisible(false);
    frontTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int r = 1; r <= roster.studentCount(); ++r) {
        frontTable->setItem(r - 1, 0, new QTableWidgetItem(roster.cell(roster::attendanceCol, r).toUnicode()));
        frontTable->setItem(r - 1, 1, new QTableWidgetItem(roster.cell(roster::nameCol, r).toUnicode()));
        auto *rows = new QComboBox(frontTable);
        rows->addItems({QStringLiteral("なし"), QStringLiteral("前から1行"), QStringLiteral("前から2行"),
                        QStringLiteral("前から3行"), QStringLiteral("後ろから1行"), QStringLiteral("後ろから2行"),
                        QStringLiteral("後ろから3行")});
        frontTable->setCellWidget(r - 1, 2, rows);
    }
    for (const SeatConditions::Front &f : conditions.front) {
        if (const int row = SeatConditions::rowOf(roster, f.attendance, f.name))
            static_cast<QComboBox *>(frontTable->cellWidget(row - 1, 2))->setCurrentIndex(f.rows);
        else
            pending.front.push_back(f);
    }
    for (const SeatConditions::Back &b : conditions.back) {
        if (const int row = SeatConditions::rowOf(roster, b.attendance, b.name))
            static_cast<QComboBox *>(frontTable->cellWidget(row - 1, 2))->setCurrentIndex(backItem + b.rows);
        else
            pending.back.push_back(b);
    }
    frontTable->resizeColumnsToContents();
    column->addWidget(frontTable, 1);

    // 離す: the pairs, and two lists to name a new one.
    column->addWidget(new QLabel(QStringLiteral("離す（同じ机にも、前後左右斜めの隣にも座らない二人）"), this));
    pairList = new QListWidget(this);
    pairList->setObjectName(QStringLiteral("ApartPairs"));
    for (const SeatConditions::Apart &a : conditions.apart) {
        if (SeatConditions::rowOf(roster, a.attendance, a.name) && SeatConditions::rowOf(roster, a.otherAttendance, a.otherName))
            pairs.push_back(a);
        else
            pending.apart.push_back(a);
    }
    column->addWidget(pairList);
    auto *adding = new QHBoxLayout;
    first = studentList(this, roster, QStringLiteral("PairFirst"));
    second = studentList(this, roster, QStringLiteral("PairSecond"));
    // Two students from the start: a pair is one step away.
    if (roster.studentCount() > 1)
        second->setCurrentIndex(1);
    add = new QPushButton(QStringLiteral("追加"), this);
    add->setObjectName(QStringLiteral("AddPair"));
    auto *remove = new QPushButton(QStringLiteral("削除"), this);
    remove->setObjectName(QStringLiteral("RemovePair"));
    adding->addWidget(first);
    adding->addWidget(new QLabel(QStringLiteral("と"), this));
    adding->addWidget(second);
    adding->addWidget(add);
    adding->addWidget(remove);
    column->addLayout(adding);
    pairReason = new QLabel(this);
    pairReason->setObjectName(QStringLiteral("PairReason"));
    column->addWidget(pairReason);
    connect(add, &QPushButton::clicked, this, [this] { addPair(); });
    for (QComboBox *box : {first, second})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { showWhetherPairFits(); });
    connect(remove, &QPushButton::clicked, this, [this] {
        const int i = pairList->currentRow();
        if (i >= 0 && static_cast<size_t>(i) < pairs.size()) {
            pairs.erase(pairs.begin() + i);
            showPairs();
        }
    });
    showPairs();

    // 近くに座らせる: the pairs, and two lists with the kind to name a new one.
    column->addWidget(new QLabel(QStringLiteral("近くに座らせる（同じ机、または前後左右斜めの隣に座る二人）"), this));
    togetherList = new QListWidget(this);
    togetherList->setObjectName(QStringLiteral("TogetherPairs"));
    for (const SeatConditions::Together &t : conditions.together) {
        if (SeatConditions::rowOf(roster, t.attendance, t.name) && SeatConditions::rowOf(roster, t.otherAttendance, t.otherName))
            together.push_back(t);
        else
            pending.together.push_back(t);
    }
    column->addWidget(togetherList);
    auto *naming = new QHBoxLayout;
    togetherFirst = studentList(this, roster, QStringLiteral("TogetherFirst"));
    togetherSecond = studentList(this, roster, QStringLiteral("TogetherSecond"));
    if (roster.studentCount() > 1)
        togetherSecond->setCurrentIndex(1);
    togetherKind = new QComboBox(this);
    togetherKind->setObjectName(QStringLiteral("TogetherKind"));
    togetherKind->addItems({QStringLiteral("同じ机"), QStringLiteral("周りの8席")});
    addTogetherButton = new QPushButton(QStringLiteral("追加"), this);
    addTogetherButton->setObjectName(QStringLiteral("AddTogether"));
    auto *removeTogether = new QPushButton(QStringLiteral("削除"), this);
    removeTogether->setObjectName(QStringLiteral("RemoveTogether"));
    naming->addWidget(togetherFirst);
    naming->addWidget(new QLabel(QStringLiteral("と"), this));
    naming->addWidget(togetherSecond);
    naming->addWidget(togetherKind);
    naming->addWidget(addTogetherButton);
    naming->addWidget(removeTogether);
    column->addLayout(naming);
    togetherReason = new QLabel(this);
    togetherReason->setObjectName(QStringLiteral("TogetherReason"));
    column->addWidget(togetherReason);
    connect(addTogetherButton, &QPushButton::clicked, this, [this] { addTogether(); });
    for (QComboBox *box : {togetherFirst, togetherSecond})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { showWhetherTogetherFits(); });
    connect(removeTogether, &QPushButton::clicked, this, [this] {
        const int i = togetherList->currentRow();
        if (i >= 0 && static_cast<size_t>(i) < together.size()) {
            together.erase(together.begin() + i);
            showTogether();
        }
    });
    showTogether();
    for (QListWidget *list : {pairList, togetherList})
        list->setMaximumHeight(110);

    everyoneMoves = new QCheckBox(QStringLiteral("全員が席を移動（前回の席替えと同じ席には座らない）"), this);
    everyoneMoves->setObjectName(QStringLiteral("EveryoneMoves"));
    everyoneMoves->setChecked(conditions.everyoneMoves);
    column->addWidget(everyoneMoves);

    if (!pending.front.empty() || !pending.back.empty() || !pending.apart.empty() || !pending.together.empty()) {
        QStringList lines;
        for (const SeatConditions::Front &f : pending.front)
            lines << QStringLiteral("前の席: %1").arg(studentText(f.attendance, f.name));
        for (const SeatConditions::Back &b : pending.back)
            lines << QStringLiteral("後ろの席: %1").arg(studentText(b.attendance, b.name));
        for (const SeatConditions::Apart &a : pending.apart)
            lines << QStringLiteral("離す: %1 と %2")
                         .arg(studentText(a.attendance, a.name), studentText(a.otherAttendance, a.otherName));
        for (const SeatConditions::Together &t : pending.together)
            lines << QStringLiteral("近くに座らせる: %1 と %2")
                         .arg(studentText(t.attendance, t.name), studentText(t.otherAttendance, t.otherName));
        auto *mismatch = new QLabel(QStringLiteral("名簿と名前が合わないため使っていない条件:\n") + lines.join(QLatin1Char('\n')),
                                    this);
        mismatch->setObjectName(QStringLiteral("PendingConditions"));
        column->addWidget(mismatch);
        confirm = new QCheckBox(QStringLiteral("名簿の名前に合わせて、これらの条件も使う"), this);
        confirm->setObjectName(QStringLiteral("ConfirmPending"));
        column->addWidget(confirm);
    }

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // Conditions no seating keeps are refused here, not at the draw.
        if (whyNot)
            if (const QString why = whyNot(result()); !why.isEmpty()) {
                messageDlg(why + QStringLiteral("\n条件を見直してください。"), MsgKind::Warning, {MsgButton::Ok});
                return;
            }
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    resize(560, 720);
}

QString ConditionsDialog::whyNotPair() const {
    return whyNotAdded(roster, first, second, pairs, QStringLiteral("この二人はもう離す組に入っています"), together,
                       QStringLiteral("この二人は近くに座らせる組に入っています"));
}

void ConditionsDialog::showWhetherPairFits() {
    const QString why = whyNotPair();
    add->setEnabled(why.isEmpty());
    pairReason->setText(why);
}

void ConditionsDialog::addPair() {
    if (!whyNotPair().isEmpty())
        return;
    const int a = first->currentData().toInt();
    const int b = second->currentData().toInt();
    pairs.push_back({roster.cell(roster::attendanceCol, a), roster.cell(roster::nameCol, a),
                     roster.cell(roster::attendanceCol, b), roster.cell(roster::nameCol, b)});
    showPairs();
}

void ConditionsDialog::showPairs() {
    pairList->clear();
    for (const SeatConditions::Apart &a : pairs)
        pairList->addItem(QStringLiteral("%1 と %2").arg(studentText(a.attendance, a.name),
                                                         studentText(a.otherAttendance, a.otherName)));
    showWhetherPairFits();
    if (togetherList)
        showWhetherTogetherFits();
}

QString ConditionsDialog::whyNotTogether() const {
    return whyNotAdded(roster, togetherFirst, togetherSecond, together,
                       QStringLiteral("この二人はもう近くに座らせる組に入っています"), pairs,
                       QStringLiteral("この二人は離す組に入っています"));
}

void ConditionsDialog::showWhetherTogetherFits() {
    const QString why = whyNotTogether();
    addTogetherButton->setEnabled(why.isEmpty());
    togetherReason->setText(why);
}

void ConditionsDialog::addTogether() {
    if (!whyNotTogether().isEmpty())
        return;
    const int a = togetherFirst->currentData().toInt();
    const int b = togetherSecond->currentData().toInt();
    together.push_back({roster.cell(roster::attendanceCol, a), roster.cell(roster::nameCol, a),
                        roster.cell(roster::attendanceCol, b), roster.cell(roster::nameCol, b),
                        togetherKind->currentIndex() == 0});
    showTogether();
}

void ConditionsDialog::showTogether() {
    togetherList->clear();
    for (const SeatConditions::Together &t : together)
        togetherList->addItem(QStringLiteral("%1 と %2（%3）")
                                  .arg(studentText(t.attendance, t.name), studentText(t.otherAttendance, t.otherName),
                                       t.sameDesk ? QStringLiteral("同じ机") : QStringLiteral("周りの8席")));
    showWhetherTogetherFits();
    showWhetherPairFits();
}

SeatConditions ConditionsDialog::result() const {
    SeatConditions out;
    for (int r = 1; r <= roster.studentCount(); ++r) {
        const int item = static_cast<QComboBox *>(frontTable->cellWidget(r - 1, 2))->currentIndex();
        if (item > 0 && item <= backItem)
            out.front.push_back({roster.cell(roster::attendanceCol, r), roster.cell(roster::nameCol, r), item});
        else if (item > backItem)
            out.back.push_back(
                {roster.cell(roster::attendanceCol, r), roster.cell(roster::nameCol, r), item - backItem});
    }
    out.everyoneMoves = everyoneMoves->isChecked();
    out.apart = pairs;
    out.together = together;
    SeatConditions kept = pending;
    if (confirm && confirm->isChecked()) {
        kept.confirmNames(roster);
        // A student given a row in the table keeps that one.
        const auto inTable = [&](const SjisText &attendance) {
            return std::any_of(out.front.begin(), out.front.end(),
                               [&](const SeatConditions::Front &o) { return o.attendance == attendance; })
                   || std::any_of(out.back.begin(), out.back.end(),
                                  [&](const SeatConditions::Back &o) { return o.attendance == attendance; });
        };
        std::erase_if(kept.front, [&](const SeatConditions::Front &f) { return inTable(f.attendance); });
        std::erase_if(kept.back, [&](const SeatConditions::Back &b) { return inTable(b.attendance); });
    }
    out.front.insert(out.front.end(), kept.front.begin(), kept.front.end());
    out.back.insert(out.back.end(), kept.back.begin(), kept.back.end());
    out.apart.insert(out.apart.end(), kept.apart.begin(), kept.apart.end());
    out.together.insert(out.together.end(), kept.together.begin(), kept.together.end());
    return out;
}
