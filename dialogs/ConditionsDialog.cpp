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

// The row under a list of pairs that names a new one: two lists of the
// roster's students (two students from the start, so a pair is one step
// away), a list of kinds where they are given, 追加 and 削除, and below the row why
// 追加 is off. Named after what the pairs are ("Pair": PairFirst, AddPair, ...).
struct PairRow {
    QComboBox *first;
    QComboBox *second;
    QPushButton *add;
    QComboBox *kind = nullptr; // where kinds are given
    QPushButton *remove;
    QLabel *reason;
};
PairRow pairRow(QWidget *parent, QVBoxLayout *column, const Roster &roster, const QString &name,
                const QStringList &kinds) {
    PairRow row;
    row.first = studentList(parent, roster, name + QStringLiteral("First"));
    row.second = studentList(parent, roster, name + QStringLiteral("Second"));
    if (roster.studentCount() > 1)
        row.second->setCurrentIndex(1);
    if (!kinds.isEmpty()) {
        row.kind = new QComboBox(parent);
        row.kind->setObjectName(name + QStringLiteral("Kind"));
        row.kind->addItems(kinds);
    }
    row.add = new QPushButton(QStringLiteral("追加"), parent);
    row.add->setObjectName(QStringLiteral("Add") + name);
    row.remove = new QPushButton(QStringLiteral("削除"), parent);
    row.remove->setObjectName(QStringLiteral("Remove") + name);
    auto *line = new QHBoxLayout;
    line->addWidget(row.first);
    line->addWidget(new QLabel(QStringLiteral("と"), parent));
    line->addWidget(row.second);
    if (row.kind)
        line->addWidget(row.kind);
    line->addWidget(row.add);
    line->addWidget(row.remove);
    column->addLayout(line);
    row.reason = new QLabel(parent);
    row.reason->setObjectName(name + QStringLiteral("Reason"));
    column->addWidget(row.reason);
    return row;
}

// The pairs whose two names match the roster go to shown, the others wait
// in pending for the teacher to confirm them.
template <typename Pair>
void sortOut(const Roster &roster, const std::vector<Pair> &all, std::vector<Pair> &shown, std::vector<Pair> &pending) {
    for (const Pair &p : all)
        (SeatConditions::rowOf(roster, p.attendance, p.name) && SeatConditions::rowOf(roster, p.otherAttendance, p.otherName)
             ? shown
             : pending)
            .push_back(p);
}

// Takes the pair chosen in the list out; answers whether one was.
template <typename Pair> bool removeCurrent(const QListWidget *list, std::vector<Pair> &pairs) {
    const int i = list->currentRow();
    if (i < 0 || static_cast<size_t>(i) >= pairs.size())
        return false;
    pairs.erase(pairs.begin() + i);
    return true;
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
    sortOut(roster, conditions.apart, pairs, pending.apart);
    column->addWidget(pairList);
    const PairRow apartRow = pairRow(this, column, roster, QStringLiteral("Pair"), {});
    first = apartRow.first;
    second = apartRow.second;
    add = apartRow.add;
    pairReason = apartRow.reason;
    connect(add, &QPushButton::clicked, this, [this] { addPair(); });
    for (QComboBox *box : {first, second})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { showWhetherPairFits(); });
    connect(apartRow.remove, &QPushButton::clicked, this, [this] {
        if (removeCurrent(pairList, pairs))
            showPairs();
    });
    showPairs();

    // 近くに座らせる: the pairs, and two lists with the kind to name a new one.
    column->addWidget(new QLabel(QStringLiteral("近くに座らせる（同じ机、または前後左右斜めの隣に座る二人）"), this));
    togetherList = new QListWidget(this);
    togetherList->setObjectName(QStringLiteral("TogetherPairs"));
    sortOut(roster, conditions.together, together, pending.together);
    column->addWidget(togetherList);
    const PairRow togetherRow = pairRow(this, column, roster, QStringLiteral("Together"),
                                        {QStringLiteral("同じ机"), QStringLiteral("周りの8席")});
    togetherKind = togetherRow.kind;
    togetherFirst = togetherRow.first;
    togetherSecond = togetherRow.second;
    addTogetherButton = togetherRow.add;
    togetherReason = togetherRow.reason;
    connect(addTogetherButton, &QPushButton::clicked, this, [this] { addTogether(); });
    for (QComboBox *box : {togetherFirst, togetherSecond})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { showWhetherTogetherFits(); });
    connect(togetherRow.remove, &QPushButton::clicked, this, [this] {
        if (removeCurrent(togetherList, together))
            showTogether();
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
