#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPainter;
class QPushButton;
class QSpinBox;
class SeatGroups;
class StringGrid;

// The 班 on the seat layout, beside its grid: with 「班を編集」 on, a click on
// a seat gives it the 班 of the spin box (or takes it out of that 班), a
// shape fills the room with 班, and 「班を消す」 clears them; the grid then
// shows each seat's 班 as its number on a tint, with a line where one 班
// ends. With 班 mode off the grid shows the layout alone, as ever.
class GroupsPanel : public QWidget {
public:
    GroupsPanel(QWidget *page, StringGrid *grid, SeatGroups &groups);

    // Clicks on the layout paint 班 instead of marking seats.
    bool editing() const;
    // The teacher's click on a cell of the layout in 班 mode.
    void paintCell(int col, int row);
    // The 班 were read anew (a settings file): the grid shows them.
    void refresh();
    // Called after every change of the 班 made here, for the other views
    // of the seats to show it.
    void setOnChange(std::function<void()> changed) { onChange = std::move(changed); }

private:
    void drawCell(QPainter *painter, int col, int row, const QRect &rect);
    void showMode();
    void fill();
    void clearAll();

    void changed();

    StringGrid *grid;
    SeatGroups &groups;
    std::function<void()> onChange;
    QCheckBox *CheckBox_Groups;       // 「班を編集」
    QLabel *Label_Group;              // 「班」
    QSpinBox *SpinBox_Group;          // the 班 a click gives, 1 to SeatGroups::maxGroup
    QComboBox *ComboBox_GroupShape;   // the shape 「敷き詰める」 fills the room with
    QPushButton *Button_FillGroups;   // 「敷き詰める」
    QPushButton *Button_ClearGroups;  // 「班を消す」
};
