#pragma once

#include "conditions/SeatConditions.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableWidget;
class Roster;

// The teacher's conditions for the open roster's students: who sits in the
// first or the last rows of seats, which pairs are kept apart, which sit
// together (a supporter beside a student), whether
// everyone leaves the seat of the last change, each student's gender and
// the pattern boys and girls sit in; and, on a page of their own, the
// conditions on the 班: students spread over them, pairs never in one,
// boys and girls even in each, and no two together again who shared one in
// the last rounds of the history. Conditions whose names no
// longer match the roster are shown apart and kept as they are, not applied
// until the teacher confirms them. OK keeps the dialog open, saying why,
// while whyNot finds that no seating keeps the conditions. Beneath the
// pattern stands what patternNote says of the conditions as they are at
// each change (where the pattern cannot hold at every seat, and why).
class ConditionsDialog : public QDialog {
public:
    using Check = std::function<QString(const SeatConditions &)>;
    ConditionsDialog(QWidget *parent, const Roster &roster, const SeatConditions &conditions, Check whyNot = {},
                     Check patternNote = {});

    // The conditions as the dialog now holds them.
    SeatConditions result() const;

private:
    QComboBox *rowsBox(int tableRow) const;
    QComboBox *genderBox(int tableRow) const;
    // Sets the gender of the rows given, then says what the pattern makes of it.
    void setGenders(const std::vector<int> &tableRows,
                    const std::vector<std::optional<SeatConditions::Gender>> &genders);
    void setSelectedGenders(std::optional<SeatConditions::Gender> gender);
    // A column copied from a spreadsheet, one line a student from the
    // current row down.
    void pasteGenders();
    void showWhetherRowsChosen();
    void showPatternNote();
    void addPair();
    void showPairs();
    // Why the two students named cannot be added as a pair; empty when
    // they can.
    QString whyNotPair() const;
    // 追加 is offered only for a pair that can be added, and says why not.
    void showWhetherPairFits();
    // The same for the students who sit together.
    void addTogether();
    void showTogether();
    QString whyNotTogether() const;
    void showWhetherTogetherFits();
    // The same for the students never in one 班.
    void addGroupPair();
    void showGroupPairs();
    QString whyNotGroupPair() const;
    void showWhetherGroupPairFits();

    const Roster &roster;
    SeatConditions pending; // conditions that do not match the roster
    std::vector<SeatConditions::Apart> pairs;
    QTableWidget *frontTable;
    QListWidget *pairList;
    QComboBox *first;
    QComboBox *second;
    QPushButton *add;
    QLabel *pairReason;
    std::vector<SeatConditions::Together> together;
    QListWidget *togetherList = nullptr;
    QComboBox *togetherFirst = nullptr;
    QComboBox *togetherSecond = nullptr;
    QComboBox *togetherKind = nullptr; // 同じ机 or 周りの8席
    QPushButton *addTogetherButton = nullptr;
    QLabel *togetherReason = nullptr;
    QCheckBox *confirm = nullptr;
    QCheckBox *everyoneMoves;
    QPushButton *setBoys = nullptr;
    QPushButton *setGirls = nullptr;
    QPushButton *clearGender = nullptr;
    QComboBox *genderPattern = nullptr;
    QLabel *patternNoteLabel = nullptr;
    QListWidget *spreadList = nullptr; // a student a row, in roster order, checked to spread
    std::vector<SeatConditions::GroupApart> groupPairs;
    QListWidget *groupPairList = nullptr;
    QComboBox *groupFirst = nullptr;
    QComboBox *groupSecond = nullptr;
    QPushButton *addGroupPairButton = nullptr;
    QLabel *groupPairReason = nullptr;
    QCheckBox *groupGenders = nullptr;
    QCheckBox *groupRounds = nullptr;
    QSpinBox *groupRoundsCount = nullptr;
    Check whyNot;
    Check patternNote;
};
