/*
 * Builds the dialog where the teacher sets seat and group conditions for the roster, and turns its
 * widgets back into a SeatConditions. The constructor lays the incoming conditions onto a table of
 * students (rows to sit in and gender), three lists of pairs, a list of students to spread and a
 * few check boxes; any condition whose attendance number and name match no roster row goes to
 * pending instead. The pairs live in the vectors pairs, together and groupPairs, and the lists
 * only mirror them: each show* method rebuilds its list from its vector and re-runs the whyNot*
 * checks that turn each 追加 button on or off. result() reads every widget and vector back in roster
 * order and appends the pending conditions, filtered once the teacher confirms them. OK runs the
 * caller's check on result(), and the pattern note is worked out again from result() whenever a
 * gender, the pattern or the confirmation changes.
 */
#include "dialogs/ConditionsDialog.h"

#include "roster/Roster.h"
#include "widgets/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// The table's columns.
constexpr int rowsColumn = 2;
// Both columns hold a QComboBox set as a cell widget, not an item; rowsBox and genderBox cast the
// cell widget back to it.
constexpr int genderColumn = 3;

// The rows list: なし, 前から1-3行 (items 1-3), 後ろから1-3行 (items 4-6).
constexpr int backItem = 3;

using Gender = SeatConditions::Gender;
using MaybeGender = std::optional<Gender>;

// The gender list: none, 男, 女.
int genderItem(MaybeGender gender) {
    // Item 0 is the blank entry, so a student with no gender shows an empty box.
    return !gender ? 0 : *gender == Gender::Boy ? 1 : 2;
}
MaybeGender genderOfItem(int item) {
    // The reverse of genderItem; any index other than 1 or 2, including -1 from an empty box,
    // gives no gender.
    return item == 1 ? MaybeGender(Gender::Boy) : item == 2 ? MaybeGender(Gender::Girl) : std::nullopt;
}

// A column copied from a spreadsheet, one gender (or none) a line; where a
// line names neither, why the whole column is refused.
struct PastedColumn {
    // One entry for each line read, in clipboard order; the caller puts entry i on table row start
    // + i.
    std::vector<MaybeGender> genders;
    // Empty when every line read was accepted; when set, genders holds only the lines before the
    // refused one, and the caller discards them.
    QString refused;
};
// Reads no more than the first lines, those that land on a student; a line
// of several cells gives its first.
PastedColumn readPastedColumn(const QString &text, int lines) {
    // Example: "男\r\n\r\n女\r\n" splits into four parts, the last empty because of the closing line
    // end; dropping it leaves three lines, read as boy, no gender and girl.
    QStringList all = text.split(QLatin1Char('\n'));
    if (!all.isEmpty() && all.constLast().isEmpty())
        all.removeLast();
    PastedColumn out;
    // lines is the number of table rows from the start row down, so extra lines are left unread
    // rather than refused.
    for (int i = 0; i < all.size() && i < lines; ++i) {
        // Trimming takes the CR of a CR LF line end too.
        const QString cell = all[i].section(QLatin1Char('\t'), 0, 0).trimmed();
        // An empty cell clears that student's gender, as the blank entry of the gender list does.
        if (cell.isEmpty())
            out.genders.push_back(std::nullopt);
        else if (cell == QStringLiteral("男") || cell == QStringLiteral("男子") || cell == QStringLiteral("M")
                 || cell == QStringLiteral("m"))
            out.genders.push_back(Gender::Boy);
        else if (cell == QStringLiteral("女") || cell == QStringLiteral("女子") || cell == QStringLiteral("F")
                 || cell == QStringLiteral("f"))
            out.genders.push_back(Gender::Girl);
        else {
            // The line number counts from the first line pasted, not from the table's first row.
            out.refused = QStringLiteral("性別は「男」か「女」で貼り付けてください（%1行目: %2）")
                              .arg(QString::number(i + 1), cell);
            return out;
        }
    }
    return out;
}

// Attendance number and name joined by a space, the form in which every list and note in the
// dialog shows a student.
QString studentText(const SjisText &attendance, const SjisText &name) {
    return attendance.toUnicode() + QLatin1Char(' ') + name.toUnicode();
}

// Whether the list holds the pair of these attendance numbers, either way round.
template <typename Pair> bool holds(const std::vector<Pair> &list, const SjisText &one, const SjisText &other) {
    // Only attendance numbers are compared, not names.
    return std::any_of(list.begin(), list.end(), [&](const Pair &p) {
        return (p.attendance == one && p.otherAttendance == other) || (p.attendance == other && p.otherAttendance == one);
    });
}

// Why the two students the lists name cannot be added to mine, a list of
// pairs; empty where they can.
template <typename Mine>
QString whyNotAdded(const Roster &roster, const QComboBox *first, const QComboBox *second, const std::vector<Mine> &mine,
                    const QString &inMine) {
    // Each list item carries its 1-based roster row as data; an empty list gives an invalid
    // variant, which converts to 0 and so takes the first branch.
    const int a = first->currentData().toInt();
    const int b = second->currentData().toInt();
    if (a < 1 || b < 1)
        return QStringLiteral("名簿に生徒がいません");
    if (a == b)
        return QStringLiteral("同じ生徒どうしは組にできません。もう一人を選んでください");
    // mine is searched by the attendance numbers of the two rows, and holds ignores order, so a
    // pair stored as (b, a) is caught as well.
    if (holds(mine, roster.cell(roster::attendanceCol, a), roster.cell(roster::attendanceCol, b)))
        return inMine;
    return {};
}
// The same, where the pair may not stand in other as well.
template <typename Mine, typename Other>
QString whyNotAdded(const Roster &roster, const QComboBox *first, const QComboBox *second, const std::vector<Mine> &mine,
                    const QString &inMine, const std::vector<Other> &other, const QString &inOther) {
    // The checks of the first overload come first, so the empty-roster and same-student reasons
    // win over a clash with the other list.
    if (QString why = whyNotAdded(roster, first, second, mine, inMine); !why.isEmpty())
        return why;
    // other is the list whose pairs contradict mine: an apart pair cannot also be a together pair,
    // and the other way round.
    if (holds(other, roster.cell(roster::attendanceCol, first->currentData().toInt()),
              roster.cell(roster::attendanceCol, second->currentData().toInt())))
        return inOther;
    return {};
}

// A list of the roster's students, each with its roster row.
QComboBox *studentList(QWidget *parent, const Roster &roster, const QString &name) {
    // Items follow roster order, so item index r - 1 is roster row r; pairRow relies on this when
    // it picks the second student.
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
    // Shows the reason text under the row; it is emptied when the pair can be added.
    QLabel *reason;
};
PairRow pairRow(QWidget *parent, QVBoxLayout *column, const Roster &roster, const QString &name,
                const QStringList &kinds) {
    // Only the widgets are made here; the caller connects them afterwards, so the index change
    // made below fires no handler.
    PairRow row;
    row.first = studentList(parent, roster, name + QStringLiteral("First"));
    row.second = studentList(parent, roster, name + QStringLiteral("Second"));
    // The second list starts on the second student, so on a roster of two or more the two lists
    // differ; with one student both show the same row and the reason label says why 追加 is off.
    if (roster.studentCount() > 1)
        row.second->setCurrentIndex(1);
    // An empty kinds list leaves kind null, as for the apart and group rows.
    if (!kinds.isEmpty()) {
        row.kind = new QComboBox(parent);
        row.kind->setObjectName(name + QStringLiteral("Kind"));
        row.kind->addItems(kinds);
    }
    row.add = new QPushButton(QStringLiteral("追加"), parent);
    // Object names are built from name: "Pair" gives PairFirst, PairSecond, AddPair, RemovePair
    // and PairReason.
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
    // The reason label sits on its own line under the buttons and takes the column's full width.
    row.reason = new QLabel(parent);
    row.reason->setObjectName(name + QStringLiteral("Reason"));
    column->addWidget(row.reason);
    return row;
}

// The pairs whose two names match the roster go to shown, the others wait
// in pending for the teacher to confirm them.
template <typename Pair>
void sortOut(const Roster &roster, const std::vector<Pair> &all, std::vector<Pair> &shown, std::vector<Pair> &pending) {
    // A pair is shown only when both of its students match a roster row; a single mismatch sends
    // the whole pair to pending.
    for (const Pair &p : all)
        (SeatConditions::rowOf(roster, p.attendance, p.name) && SeatConditions::rowOf(roster, p.otherAttendance, p.otherName)
             ? shown
             : pending)
            .push_back(p);
}

// Takes the pair chosen in the list out; answers whether one was.
template <typename Pair> bool removeCurrent(const QListWidget *list, std::vector<Pair> &pairs) {
    // The list is rebuilt from pairs in the same order, so list row i is pairs[i]; no current row
    // gives -1, and then nothing is taken out.
    const int i = list->currentRow();
    if (i < 0 || static_cast<size_t>(i) >= pairs.size())
        return false;
    pairs.erase(pairs.begin() + i);
    return true;
}

} // namespace

// whyNot and patternNote come from the caller and may be empty; both are tested before use.
ConditionsDialog::ConditionsDialog(QWidget *parent, const Roster &roster, const SeatConditions &conditions,
                                   Check check, Check noteOnPattern)
    : QDialog(parent), roster(roster), whyNot(std::move(check)), patternNote(std::move(noteOnPattern)) {
    setObjectName(QStringLiteral("ConditionsDialog"));
    setWindowTitle(QStringLiteral("座席の条件"));
    auto *column = new QVBoxLayout(this);

    auto *note = new QLabel(QStringLiteral("名簿に座席番号がすでに入っている生徒は、その席のまま動きません。\n"
                                           "条件は、その席の周りに座る生徒に効きます。"),
                            this);
    column->addWidget(note);

    // The table of students on the left; on the right the pairs and the
    // rest, the conditions on the 班 on a page of their own.
    auto *sides = new QHBoxLayout;
    // The stretch factors give the table and the tab pages equal widths and let both grow with the
    // dialog.
    column->addLayout(sides, 1);
    auto *left = new QVBoxLayout;
    sides->addLayout(left, 1);
    auto *pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("ConditionPages"));
    sides->addWidget(pages, 1);
    auto *seatPage = new QWidget(pages);
    seatPage->setObjectName(QStringLiteral("SeatPage"));
    auto *right = new QVBoxLayout(seatPage);
    pages->addTab(seatPage, QStringLiteral("席の条件"));
    auto *groupPage = new QWidget(pages);
    groupPage->setObjectName(QStringLiteral("GroupPage"));
    auto *groups = new QVBoxLayout(groupPage);
    pages->addTab(groupPage, QStringLiteral("班の条件"));

    // 前の席, 後ろの席 and 性別: a row per student, with the rows of seats
    // they sit within and their gender.
    left->addWidget(new QLabel(QStringLiteral("前の席・後ろの席（教卓に近い行、遠い行に座る生徒）と性別"), this));
    // Table row r - 1 is roster row r throughout; rowsBox, genderBox and result() all rely on this
    // mapping.
    frontTable = new QTableWidget(roster.studentCount(), 4, this);
    frontTable->setObjectName(QStringLiteral("FrontSeats"));
    frontTable->setHorizontalHeaderLabels(
        {QStringLiteral("出席番号"), QStringLiteral("氏名"), QStringLiteral("座る行"), QStringLiteral("性別")});
    frontTable->verticalHeader()->setVisible(false);
    // Nothing in the table can be typed into; the only edits go through the combo boxes in its
    // last two columns.
    frontTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    frontTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Extended selection lets Shift and Ctrl pick several students for the gender buttons.
    frontTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (int r = 1; r <= roster.studentCount(); ++r) {
        frontTable->setItem(r - 1, 0, new QTableWidgetItem(roster.cell(roster::attendanceCol, r).toUnicode()));
        frontTable->setItem(r - 1, 1, new QTableWidgetItem(roster.cell(roster::nameCol, r).toUnicode()));
        auto *rows = new QComboBox(frontTable);
        // The order of these items is the encoding result() decodes: index 1-3 means front rows
        // 1-3, and index 4-6 means back rows 1-3.
        rows->addItems({QStringLiteral("なし"), QStringLiteral("前から1行"), QStringLiteral("前から2行"),
                        QStringLiteral("前から3行"), QStringLiteral("後ろから1行"), QStringLiteral("後ろから2行"),
                        QStringLiteral("後ろから3行")});
        frontTable->setCellWidget(r - 1, rowsColumn, rows);
        auto *gender = new QComboBox(frontTable);
        gender->addItems({QString(), QStringLiteral("男"), QStringLiteral("女")});
        frontTable->setCellWidget(r - 1, genderColumn, gender);
    }
    // Each stored condition lands on the row rowOf finds for its number and name; a zero row means
    // no match, and the condition is held in pending instead of being dropped.
    for (const SeatConditions::Front &f : conditions.front) {
        if (const int row = SeatConditions::rowOf(roster, f.attendance, f.name))
            rowsBox(row - 1)->setCurrentIndex(f.rows);
        else
            pending.front.push_back(f);
    }
    // Back rows are offset by backItem: a condition for the last 2 rows selects item 5, 後ろから2行. A
    // student with both a front and a back condition shows the back one, because this loop runs
    // second.
    for (const SeatConditions::Back &b : conditions.back) {
        if (const int row = SeatConditions::rowOf(roster, b.attendance, b.name))
            rowsBox(row - 1)->setCurrentIndex(backItem + b.rows);
        else
            pending.back.push_back(b);
    }
    // A gender that matches fills the student's gender box; a gender for a student not on the
    // roster is held in pending.
    for (const SeatConditions::Student &g : conditions.genders) {
        if (const int row = SeatConditions::rowOf(roster, g.attendance, g.name))
            genderBox(row - 1)->setCurrentIndex(genderItem(g.gender));
        else
            pending.genders.push_back(g);
    }
    frontTable->resizeColumnsToContents();
    // The names take the room the lists leave.
    frontTable->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    left->addWidget(frontTable, 1);

    // Many genders at once: for the rows chosen, or pasted as a column.
    setBoys = new QPushButton(QStringLiteral("男子にする"), this);
    setBoys->setObjectName(QStringLiteral("SetBoys"));
    setGirls = new QPushButton(QStringLiteral("女子にする"), this);
    setGirls->setObjectName(QStringLiteral("SetGirls"));
    clearGender = new QPushButton(QStringLiteral("性別を消す"), this);
    clearGender->setObjectName(QStringLiteral("ClearGender"));
    auto *paste = new QPushButton(QStringLiteral("性別を貼り付け"), this);
    paste->setObjectName(QStringLiteral("PasteGenders"));
    auto *genderButtons = new QHBoxLayout;
    for (QPushButton *button : {setBoys, setGirls, clearGender, paste})
        genderButtons->addWidget(button);
    left->addLayout(genderButtons);
    auto *genderHelp = new QLabel(QStringLiteral("行を選んで（Shift・Ctrl で複数）ボタンを押すと、選んだ生徒の性別がまとめて変わります。"
                                                 "表計算ソフトの男・女の列をコピーし、最初の生徒の行を選んで Ctrl+V でも貼り付けられます。"),
                                  this);
    genderHelp->setWordWrap(true);
    left->addWidget(genderHelp);
    // The three buttons share setSelectedGenders; paste works from the current row instead, so it
    // is not tied to the selection.
    connect(setBoys, &QPushButton::clicked, this, [this] { setSelectedGenders(Gender::Boy); });
    connect(setGirls, &QPushButton::clicked, this, [this] { setSelectedGenders(Gender::Girl); });
    connect(clearGender, &QPushButton::clicked, this, [this] { setSelectedGenders(std::nullopt); });
    connect(paste, &QPushButton::clicked, this, [this] { pasteGenders(); });
    // Bound to the platform's paste keys and active only while focus is inside the table, its cell
    // lists included, so pasting elsewhere in the dialog is unaffected.
    auto *pasteAction = new QAction(QStringLiteral("性別を貼り付け"), frontTable);
    pasteAction->setShortcuts(QKeySequence::Paste);
    pasteAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(pasteAction, &QAction::triggered, this, [this] { pasteGenders(); });
    frontTable->addAction(pasteAction);
    // With ActionsContextMenu, right-clicking the table offers the same paste action.
    frontTable->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(frontTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { showWhetherRowsChosen(); });
    // Called once directly because no selection change has fired yet, so the buttons match the
    // empty selection from the start.
    showWhetherRowsChosen();

    // 離す: the pairs, and two lists to name a new one.
    right->addWidget(new QLabel(QStringLiteral("離す（同じ机にも、前後左右斜めの隣にも座らない二人）"), this));
    pairList = new QListWidget(this);
    pairList->setObjectName(QStringLiteral("ApartPairs"));
    // pairs starts with the apart pairs that match the roster; the others are in pending.apart.
    sortOut(roster, conditions.apart, pairs, pending.apart);
    right->addWidget(pairList);
    // Apart pairs have no kind, so the list of kinds is empty.
    const PairRow apartRow = pairRow(this, right, roster, QStringLiteral("Pair"), {});
    first = apartRow.first;
    second = apartRow.second;
    add = apartRow.add;
    pairReason = apartRow.reason;
    connect(add, &QPushButton::clicked, this, [this] { addPair(); });
    // Changing either student checks again whether the pair can be added.
    for (QComboBox *box : {first, second})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { showWhetherPairFits(); });
    connect(apartRow.remove, &QPushButton::clicked, this, [this] {
        if (removeCurrent(pairList, pairs))
            showPairs();
    });
    // The together vector is still empty at this first call; showTogether below runs the apart
    // check again once together is filled.
    showPairs();

    // 近くに座らせる: the pairs, and two lists with the kind to name a new one.
    right->addWidget(new QLabel(QStringLiteral("近くに座らせる（同じ机、または前後左右斜めの隣に座る二人）"), this));
    togetherList = new QListWidget(this);
    togetherList->setObjectName(QStringLiteral("TogetherPairs"));
    sortOut(roster, conditions.together, together, pending.together);
    right->addWidget(togetherList);
    const PairRow togetherRow = pairRow(this, right, roster, QStringLiteral("Together"),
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
    // A fixed cap on the lists' height, so the seat page keeps room for the check box and the
    // pattern below.
    for (QListWidget *list : {pairList, togetherList})
        list->setMaximumHeight(110);

    everyoneMoves = new QCheckBox(QStringLiteral("全員が席を移動（前回の席替えと同じ席には座らない）"), this);
    everyoneMoves->setObjectName(QStringLiteral("EveryoneMoves"));
    everyoneMoves->setChecked(conditions.everyoneMoves);
    right->addWidget(everyoneMoves);

    // 男女の並び, and beneath it what the pattern makes of the class.
    auto *patternLine = new QHBoxLayout;
    patternLine->addWidget(new QLabel(QStringLiteral("男女の並び"), this));
    genderPattern = new QComboBox(this);
    genderPattern->setObjectName(QStringLiteral("GenderPattern"));
    for (const SeatConditions::Pattern p :
         {SeatConditions::Pattern::None, SeatConditions::Pattern::Checker, SeatConditions::Pattern::DeskPairs,
          SeatConditions::Pattern::Columns, SeatConditions::Pattern::Kept})
        genderPattern->addItem(SeatConditions::patternName(p));
    // The index is the Pattern value cast to int, and result() casts it back, so the items must be
    // added in the enum's order, as the list above is.
    genderPattern->setCurrentIndex(static_cast<int>(conditions.pattern));
    patternLine->addWidget(genderPattern, 1);
    right->addLayout(patternLine);
    patternNoteLabel = new QLabel(this);
    patternNoteLabel->setObjectName(QStringLiteral("PatternNote"));
    patternNoteLabel->setWordWrap(true);
    right->addWidget(patternNoteLabel);
    right->addStretch(1);

    // 班に分散: a student a row, checked to spread.
    auto *spreadCaption = new QLabel(QStringLiteral("班に分散（リーダーなど）"), this);
    spreadCaption->setObjectName(QStringLiteral("SpreadCaption"));
    groups->addWidget(spreadCaption);
    spreadList = new QListWidget(this);
    spreadList->setObjectName(QStringLiteral("SpreadStudents"));
    for (int r = 1; r <= roster.studentCount(); ++r) {
        auto *item = new QListWidgetItem(
            studentText(roster.cell(roster::attendanceCol, r), roster.cell(roster::nameCol, r)), spreadList);
        // Items can be checked but not selected, so a click only toggles the check.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // spreadList->item(row - 1) relies on the items having been added in roster order just above.
    for (const SeatConditions::Spread &p : conditions.spread) {
        if (const int row = SeatConditions::rowOf(roster, p.attendance, p.name))
            spreadList->item(row - 1)->setCheckState(Qt::Checked);
        else
            pending.spread.push_back(p);
    }
    groups->addWidget(spreadList, 1);

    // 別の班: the pairs, and two lists to name a new one.
    auto *groupApartCaption = new QLabel(QStringLiteral("別の班にする"), this);
    groupApartCaption->setObjectName(QStringLiteral("GroupApartCaption"));
    groups->addWidget(groupApartCaption);
    groupPairList = new QListWidget(this);
    groupPairList->setObjectName(QStringLiteral("GroupApartPairs"));
    groupPairList->setMaximumHeight(110);
    sortOut(roster, conditions.groupApart, groupPairs, pending.groupApart);
    groups->addWidget(groupPairList);
    const PairRow groupRow = pairRow(this, groups, roster, QStringLiteral("GroupApart"), {});
    groupFirst = groupRow.first;
    groupSecond = groupRow.second;
    addGroupPairButton = groupRow.add;
    groupPairReason = groupRow.reason;
    connect(addGroupPairButton, &QPushButton::clicked, this, [this] { addGroupPair(); });
    for (QComboBox *box : {groupFirst, groupSecond})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { showWhetherGroupPairFits(); });
    connect(groupRow.remove, &QPushButton::clicked, this, [this] {
        if (removeCurrent(groupPairList, groupPairs))
            showGroupPairs();
    });
    showGroupPairs();

    groupGenders = new QCheckBox(QStringLiteral("班の男女を均等にする"), this);
    groupGenders->setObjectName(QStringLiteral("GroupGenders"));
    groupGenders->setChecked(conditions.groupGenders);
    groups->addWidget(groupGenders);

    // 同じ班だった人を離す: how many rounds back, offered while it is on.
    auto *roundsLine = new QHBoxLayout;
    groupRounds = new QCheckBox(QStringLiteral("同じ班だった人を離す: 過去"), this);
    groupRounds->setObjectName(QStringLiteral("GroupRounds"));
    // Zero rounds means the option is off; any positive count turns it on.
    groupRounds->setChecked(conditions.groupRounds > 0);
    groupRoundsCount = new QSpinBox(this);
    groupRoundsCount->setObjectName(QStringLiteral("GroupRoundsCount"));
    groupRoundsCount->setRange(1, SeatConditions::maxGroupRounds);
    groupRoundsCount->setSuffix(QStringLiteral(" 回"));
    // The spin box never shows less than 1, so a setting of 0 appears as 1, greyed until the box
    // is checked.
    groupRoundsCount->setValue(std::max(conditions.groupRounds, 1));
    groupRoundsCount->setEnabled(groupRounds->isChecked());
    // The spin box follows the check box directly; result() ignores its value while the box is
    // unchecked.
    connect(groupRounds, &QCheckBox::toggled, groupRoundsCount, &QSpinBox::setEnabled);
    roundsLine->addWidget(groupRounds);
    roundsLine->addWidget(groupRoundsCount);
    roundsLine->addStretch(1);
    groups->addLayout(roundsLine);

    // pending holds no more than the conditions that name students.
    if (!pending.isEmpty()) {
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
        for (const SeatConditions::Student &g : pending.genders)
            lines << QStringLiteral("%1: %2")
                         .arg(g.gender == Gender::Boy ? QStringLiteral("男子") : QStringLiteral("女子"),
                              studentText(g.attendance, g.name));
        for (const SeatConditions::Spread &p : pending.spread)
            lines << QStringLiteral("班に分散: %1").arg(studentText(p.attendance, p.name));
        for (const SeatConditions::GroupApart &a : pending.groupApart)
            lines << QStringLiteral("別の班: %1 と %2")
                         .arg(studentText(a.attendance, a.name), studentText(a.otherAttendance, a.otherName));
        // The label lists one set-aside condition on each line.
        auto *mismatch = new QLabel(QStringLiteral("名簿と名前が合わないため使っていない条件:\n") + lines.join(QLatin1Char('\n')),
                                    this);
        mismatch->setObjectName(QStringLiteral("PendingConditions"));
        column->addWidget(mismatch);
        confirm = new QCheckBox(QStringLiteral("名簿の名前に合わせて、これらの条件も使う"), this);
        confirm->setObjectName(QStringLiteral("ConfirmPending"));
        column->addWidget(confirm);
        // Confirmed genders count for the pattern.
        connect(confirm, &QCheckBox::toggled, this, [this] { showPatternNote(); });
    }

    // The note follows the pattern and every gender box, as well as confirm above, since each of
    // them changes what result() returns.
    connect(genderPattern, &QComboBox::currentIndexChanged, this, [this] { showPatternNote(); });
    for (int r = 0; r < frontTable->rowCount(); ++r)
        connect(genderBox(r), &QComboBox::currentIndexChanged, this, [this] { showPatternNote(); });
    showPatternNote();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    // OK closes the dialog only once whyNot, when given, finds nothing wrong with result(); a
    // non-empty answer is shown and the dialog stays open for changes.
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
    resize(960, 680);
}

QComboBox *ConditionsDialog::rowsBox(int tableRow) const {
    // The cast holds because the constructor puts a QComboBox into this column of every row;
    // tableRow is 0-based.
    return static_cast<QComboBox *>(frontTable->cellWidget(tableRow, rowsColumn));
}

QComboBox *ConditionsDialog::genderBox(int tableRow) const {
    return static_cast<QComboBox *>(frontTable->cellWidget(tableRow, genderColumn));
}

void ConditionsDialog::setGenders(const std::vector<int> &tableRows, const std::vector<MaybeGender> &genders) {
    // One note for them all, not one a student.
    for (size_t i = 0; i < tableRows.size() && i < genders.size(); ++i) {
        QComboBox *box = genderBox(tableRows[i]);
        // Blocking the box's signals stops its connection to showPatternNote from firing once per
        // row; the single call after the loop takes their place.
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(genderItem(genders[i]));
    }
    showPatternNote();
}

void ConditionsDialog::setSelectedGenders(MaybeGender gender) {
    std::vector<int> rows;
    // selectedRows lists the rows whose every column is chosen, which row selection ensures; an
    // empty selection changes nothing but still refreshes the note.
    for (const QModelIndex &row : frontTable->selectionModel()->selectedRows())
        rows.push_back(row.row());
    setGenders(rows, std::vector<MaybeGender>(rows.size(), gender));
}

void ConditionsDialog::pasteGenders() {
    // No current row gives -1, so a paste with nothing chosen starts at the first student.
    const int start = std::max(frontTable->currentRow(), 0);
    const PastedColumn pasted = readPastedColumn(QApplication::clipboard()->text(), frontTable->rowCount() - start);
    // A refused column changes nothing, not even the lines before the bad one.
    if (!pasted.refused.isEmpty()) {
        messageDlg(pasted.refused, MsgKind::Warning, {MsgButton::Ok});
        return;
    }
    // Empty clipboard text splits into one empty part, which is dropped, leaving nothing to set.
    if (pasted.genders.empty())
        return;
    std::vector<int> rows(pasted.genders.size());
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = start + static_cast<int>(i);
    setGenders(rows, pasted.genders);
    // The rows pasted stand chosen, so that the teacher sees where they went.
    frontTable->clearSelection();
    // rows.back() is start + genders.size() - 1, the last row pasted; the range covers every
    // column, so whole rows are selected.
    frontTable->setRangeSelected(
        QTableWidgetSelectionRange(start, 0, rows.back(), frontTable->columnCount() - 1), true);
}

void ConditionsDialog::showWhetherRowsChosen() {
    // hasSelection is true for any selected cell; with row selection this means at least one
    // student.
    const bool chosen = frontTable->selectionModel()->hasSelection();
    for (QPushButton *button : {setBoys, setGirls, clearGender})
        button->setEnabled(chosen);
}

// The note is blank when no pattern is chosen; otherwise it is either a prompt to set genders or
// the caller's patternNote on the current conditions.
void ConditionsDialog::showPatternNote() {
    if (genderPattern->currentIndex() == static_cast<int>(SeatConditions::Pattern::None)) {
        patternNoteLabel->clear();
        return;
    }
    // result() also appends pending genders, confirmed or not; the rowOf test below keeps those
    // whose names still match no roster row from counting.
    const SeatConditions now = result();
    // Genders still waiting for a confirmation are not applied.
    const bool anyGender = std::any_of(now.genders.begin(), now.genders.end(), [&](const SeatConditions::Student &g) {
        return SeatConditions::rowOf(roster, g.attendance, g.name) != 0;
    });
    if (!anyGender)
        patternNoteLabel->setText(
            QStringLiteral("性別が設定された生徒がいません。表の「性別」で男女を設定してください"));
    else
        patternNoteLabel->setText(patternNote ? patternNote(now) : QString());
}

QString ConditionsDialog::whyNotPair() const {
    // Apart pairs are checked against both the apart list and the together list, since one pair
    // cannot be both.
    return whyNotAdded(roster, first, second, pairs, QStringLiteral("この二人はもう離す組に入っています"), together,
                       QStringLiteral("この二人は近くに座らせる組に入っています"));
}

void ConditionsDialog::showWhetherPairFits() {
    const QString why = whyNotPair();
    // The button and the reason always agree: the button is enabled exactly when the reason is
    // empty.
    add->setEnabled(why.isEmpty());
    pairReason->setText(why);
}

void ConditionsDialog::addPair() {
    // Checked again here so that addPair never stores a pair the checks refuse, whatever triggered
    // the call.
    if (!whyNotPair().isEmpty())
        return;
    const int a = first->currentData().toInt();
    const int b = second->currentData().toInt();
    // Each student is stored as attendance number and name, in the order the two lists show them.
    pairs.push_back({roster.cell(roster::attendanceCol, a), roster.cell(roster::nameCol, a),
                     roster.cell(roster::attendanceCol, b), roster.cell(roster::nameCol, b)});
    showPairs();
}

// Rebuilding from pairs keeps list row i equal to pairs[i], which removeCurrent relies on.
void ConditionsDialog::showPairs() {
    pairList->clear();
    for (const SeatConditions::Apart &a : pairs)
        pairList->addItem(QStringLiteral("%1 と %2").arg(studentText(a.attendance, a.name),
                                                         studentText(a.otherAttendance, a.otherName)));
    showWhetherPairFits();
    // The together row checks against pairs too, so it is refreshed here; the constructor's first
    // call comes before togetherList is set, and this test keeps that call from going further.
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
    // sameDesk is true for kind index 0, 同じ机, and false for 周りの8席.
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
    // Both add rows are refreshed, because each checks its pair against the other's list.
    showWhetherTogetherFits();
    showWhetherPairFits();
}

QString ConditionsDialog::whyNotGroupPair() const {
    // Group pairs are checked against their own list only; they do not clash with the seat pairs.
    return whyNotAdded(roster, groupFirst, groupSecond, groupPairs, QStringLiteral("この二人はもう別の班にする組に入っています"));
}

void ConditionsDialog::showWhetherGroupPairFits() {
    const QString why = whyNotGroupPair();
    addGroupPairButton->setEnabled(why.isEmpty());
    groupPairReason->setText(why);
}

void ConditionsDialog::addGroupPair() {
    if (!whyNotGroupPair().isEmpty())
        return;
    const int a = groupFirst->currentData().toInt();
    const int b = groupSecond->currentData().toInt();
    groupPairs.push_back({roster.cell(roster::attendanceCol, a), roster.cell(roster::nameCol, a),
                          roster.cell(roster::attendanceCol, b), roster.cell(roster::nameCol, b)});
    showGroupPairs();
}

void ConditionsDialog::showGroupPairs() {
    groupPairList->clear();
    for (const SeatConditions::GroupApart &a : groupPairs)
        groupPairList->addItem(QStringLiteral("%1 と %2").arg(studentText(a.attendance, a.name),
                                                              studentText(a.otherAttendance, a.otherName)));
    showWhetherGroupPairFits();
}

// Builds the conditions from the widgets first, in roster order, then appends the pending ones;
// the same call serves OK's check and the pattern note.
SeatConditions ConditionsDialog::result() const {
    SeatConditions out;
    for (int r = 1; r <= roster.studentCount(); ++r) {
        // Item 0 means none, 1-3 front rows 1-3, and 4-6 back rows item - 3: 後ろから3行, item 6, gives
        // back rows 3.
        const int item = rowsBox(r - 1)->currentIndex();
        if (item > 0 && item <= backItem)
            out.front.push_back({roster.cell(roster::attendanceCol, r), roster.cell(roster::nameCol, r), item});
        else if (item > backItem)
            out.back.push_back(
                {roster.cell(roster::attendanceCol, r), roster.cell(roster::nameCol, r), item - backItem});
        if (const MaybeGender gender = genderOfItem(genderBox(r - 1)->currentIndex()))
            out.genders.push_back({roster.cell(roster::attendanceCol, r), roster.cell(roster::nameCol, r), *gender});
    }
    out.everyoneMoves = everyoneMoves->isChecked();
    // Relies on the list's order matching the enum, as the constructor filled it.
    out.pattern = static_cast<SeatConditions::Pattern>(genderPattern->currentIndex());
    out.apart = pairs;
    out.together = together;
    for (int r = 1; r <= roster.studentCount(); ++r)
        if (spreadList->item(r - 1)->checkState() == Qt::Checked)
            out.spread.push_back({roster.cell(roster::attendanceCol, r), roster.cell(roster::nameCol, r)});
    out.groupApart = groupPairs;
    out.groupGenders = groupGenders->isChecked();
    // Zero rounds when unchecked, whatever the spin box shows.
    out.groupRounds = groupRounds->isChecked() ? groupRoundsCount->value() : 0;
    // Pending conditions are always carried into the result, so unconfirmed ones are kept rather
    // than lost; confirming only changes them before they are appended.
    SeatConditions kept = pending;
    if (confirm && confirm->isChecked()) {
        // confirmNames runs on the copy only, so pending itself stays as it was loaded, and every
        // call of result() starts again from it.
        kept.confirmNames(roster);
        // A student given a row in the table keeps that one.
        const auto inTable = [&](const SjisText &attendance) {
            return std::any_of(out.front.begin(), out.front.end(),
                               [&](const SeatConditions::Front &o) { return o.attendance == attendance; })
                   || std::any_of(out.back.begin(), out.back.end(),
                                  [&](const SeatConditions::Back &o) { return o.attendance == attendance; });
        };
        // Front and back entries are removed when the student has either kind of row in the table,
        // so a row chosen in the table is the only one that student keeps.
        std::erase_if(kept.front, [&](const SeatConditions::Front &f) { return inTable(f.attendance); });
        std::erase_if(kept.back, [&](const SeatConditions::Back &b) { return inTable(b.attendance); });
        // A gender chosen in the table wins over a pending one for the same attendance number; a
        // spread check below wins over a pending spread the same way.
        std::erase_if(kept.genders, [&](const SeatConditions::Student &g) {
            return std::any_of(out.genders.begin(), out.genders.end(),
                               [&](const SeatConditions::Student &o) { return o.attendance == g.attendance; });
        });
        std::erase_if(kept.spread, [&](const SeatConditions::Spread &p) {
            return std::any_of(out.spread.begin(), out.spread.end(),
                               [&](const SeatConditions::Spread &o) { return o.attendance == p.attendance; });
        });
    }
    // Pending entries go after the table's and lists' own, and the pair lists are appended without
    // this filtering.
    out.front.insert(out.front.end(), kept.front.begin(), kept.front.end());
    out.back.insert(out.back.end(), kept.back.begin(), kept.back.end());
    out.apart.insert(out.apart.end(), kept.apart.begin(), kept.apart.end());
    out.together.insert(out.together.end(), kept.together.begin(), kept.together.end());
    out.genders.insert(out.genders.end(), kept.genders.begin(), kept.genders.end());
    out.spread.insert(out.spread.end(), kept.spread.begin(), kept.spread.end());
    out.groupApart.insert(out.groupApart.end(), kept.groupApart.begin(), kept.groupApart.end());
    return out;
}
