#pragma once

#include "widgets/FileDialog.h"
#include "platform/SjisText.h"
#include "session/ClassSession.h"
#include "settings/SettingsFile.h"
#include "settings/RecentRosters.h"

#include <QMainWindow>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTimer;
class QToolButton;
class QWidget;
class PageCanvas;
class ReportSystem;
class StringGrid;
class TextList;
class ProjectorView;
class GuideWindow;
class GroupsPanel;
class OpenClassLabel;
class PresenterKeys;
class RecentRostersMenu;
class RosterCommands;
class SeatCountView;
struct GridDrawState;

// The one window. It owns every component for the whole run; the class
// session it shows holds the class's data and decides each step of the seat
// change. Its handlers translate between the widgets and the session.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // The window shows the class session and asks it what each step causes.
    explicit TForm1(ClassSession &session, QWidget *parent = nullptr);
    ~TForm1() override;

    // The roster holds changes not yet saved: the class session's flag.
    bool &Modified;

    // ---- Window ----
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet2 = nullptr; // roster page, tab 0
    QWidget *TabSheet1 = nullptr; // draw page, tab 1
    QWidget *TabSheet3 = nullptr; // print and seat settings page, tab 2

    // ---- Roster page ----
    QWidget *ToolBar1 = nullptr;        // the tool bar
    QToolButton *ToolButton1 = nullptr; // open file
    QToolButton *ToolButton3 = nullptr; // save under a file name
    QToolButton *ToolButton2 = nullptr; // save over the file
    QWidget *ToolButton5 = nullptr;     // separator
    QToolButton *ToolButton6 = nullptr; // sort into draw order
    QToolButton *ToolButton4 = nullptr; // seat numbers to draw order
    StringGrid *StringGrid2 = nullptr;  // the roster grid
    std::array<QPixmap, 5> ImageList1;  // the tool icons

    // ---- Draw page ----
    QFrame *Panel1 = nullptr;
    QLabel *Label_N = nullptr; // status line
    QLabel *Image1 = nullptr;  // frame picture
    QLabel *Label1 = nullptr;  // big number display
    QPushButton *Button1 = nullptr; // Start/Stop
    QPushButton *Button6 = nullptr; // re-prepare
    QFrame *Panel5 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Panel3 = nullptr;          // "教卓" above the chart
    StringGrid *StringGrid1 = nullptr; // the seat chart grid
    QLabel *Image2 = nullptr;          // banner
    QLabel *Label5 = nullptr;          // version
    TextList *Memo1 = nullptr;         // hidden: shows the free-seat pool

    // ---- Print and seat settings page ----
    QLabel *Label3 = nullptr;
    QLineEdit *Edit_Title = nullptr; // print title
    QPushButton *BitBtn1 = nullptr;  // print
    QRadioButton *RadioButton1 = nullptr; // teacher's view
    QRadioButton *RadioButton2 = nullptr; // students' view
    QLabel *Label4 = nullptr;
    QFrame *Panel4 = nullptr;
    QLabel *Panel2 = nullptr;                // "教卓" above the layout
    StringGrid *StringGrid_Settei = nullptr; // the seat layout grid
    QComboBox *ComboBox1 = nullptr;          // hidden, unused
    QPushButton *Button4 = nullptr; // open settings file
    QPushButton *Button3 = nullptr; // save settings under a name
    QPushButton *Button5 = nullptr; // save settings over the file
    QCheckBox *CB_tonari = nullptr; // neighbour-rule switch
    QPushButton *BitBtn2 = nullptr; // close

    // ---- Components without a place on a page ----
    QTimer *Timer1 = nullptr; // spin timer, 100 ms
    FileDialog OpenDialog1{FileDialog::Mode::Open}; // roster
    FileDialog SaveDialog1{FileDialog::Mode::Save};
    FileDialog OpenDialog2{FileDialog::Mode::Open}; // settings
    FileDialog SaveDialog2{FileDialog::Mode::Save};

    // ---- Main window ----
    void FormCreate();
    void FormCloseQuery(bool &canClose);
    void PageControl1Change();
    // The warning that typed text was refused: Shift-JIS cannot hold this
    // character, and the cell or the title kept its text.
    void warnNotShiftJis(const QString &character);
    // The start-up settings file: beside the executable, or in the user's
    // configuration folder where that folder is not writable.
    QString startupSettingsPath() const { return settingsPath; }

    // ---- Seat layout ----
    void ZasekiNoNyuryoku();
    void StringGrid_SetteiMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    int SeatAmount() const;
    void SeatToCell(int seat, int &col, int &row) const;

    // ---- Seat chart ----
    void ZasekiYomikomi();
    void StringGrid1DrawCell(QPainter *canvas, int col, int row, const QRect &rect, const GridDrawState &state);
    void PaintCell(int col, int row, bool highlight);

    // ---- Roster file ----
    void ToolButton1Click();
    // Reads the roster file OpenDialog1 names into the roster, with the
    // class's files beside it; openedBefore is the name to go back to where
    // the file is not taken in.
    void readRosterFile(const QString &openedBefore);
    void ToolButton3Click();
    void ToolButton2Click();
    void SaveMeibo();
    void StringGrid2SetEditText(int col, int row, const SjisText &text);
    void RosterQuestion(bool &canClose);
    // A roster file written as UTF-8: asks whether to take it in as
    // Shift-JIS and converts content when so. Answers false when the open is
    // refused; converted tells that content was converted.
    bool takeUtf8Roster(QByteArray &content, bool &converted);

    // ---- Roster checks and ordering ----
    bool ErrorCheck();
    void ToolButton6Click();
    void ToolButton4Click();

    // ---- Draw preparation ----
    void Jyunbi();
    void Button6Click();

    // ---- Spinning draw ----
    void Button1Click();
    void kujistart();
    void Timer1Timer();
    void kujistop();
    // Runs one tick handler through the guard. An error stops the spin before
    // its box shows, so that the next ticks cannot open box after box.
    void guardedTick(const std::function<void()> &tick);

    // ---- Neighbour rule ----
    std::int32_t Otonari(std::int32_t seat) const;
    bool Otonaricheck(std::int32_t row, std::int32_t drawn) const;

    // ---- In front of the class: the projector view, presenter keys, the record ----
    void createPresenterControls();
    void ButtonProjectorClick();
    void showProjector();
    void closeProjector();
    void ButtonRecordClick();
    void saveDrawRecord();

    // ---- A draw an earlier run left unsaved ----
    // Asks about it, and resumes it where the teacher says so. Answers true
    // when a roster was opened for it.
    bool resumeUnfinishedDraw();
    // ---- The class made in the program: a new roster, rows, a paste ----
    QWidget *createRosterCommands();
    void NewRosterClick();
    void AddRowClick();
    void DeleteRowsClick();
    void PasteClick();
    // Paste in a cell's editor: one cell into the editor, cells into the grid.
    void StringGrid2PasteRequested();
    // Undo and redo in the roster: Ctrl+Z, Ctrl+Y and the grid's context menu.
    void UndoClick();
    void RedoClick();
    // Runs a command on the roster as one step of its undo history; an edit
    // under way is ended first, as a step of its own.
    void rosterStep(const std::function<void()> &command);

    // ---- Settings ----
    void LoadSetting(const QString &path);
    void SaveSetting(const QString &path);
    void LoadSettingFile();
    // Opens a named settings file as the open command does: from its dialog,
    // or given on the command line (a .krb file opened from the desktop).
    void openSettingsFile(const QString &file);
    // A file given on the command line: a settings file (.krb) or a roster,
    // opened as their open commands open them, with the same messages.
    void openFromCommandLine(const QStringList &arguments);
    void SaveSettingFile();
    void Button3Click();
    void Button4Click();
    void Button5Click();

    // ---- Conditions and the class history ----
    void ButtonConditionsClick();
    void ButtonHistoryClick();
    // ---- Whether the draw is fair: many seatings drawn beside a fair reference ----
    void ButtonFairnessCheckClick();

    // ---- Printing ----
    ReportSystem *RvSystem1 = nullptr; // the printing service: options, status, preview, printer, PDF
    void BitBtn1Click();
    void RvSystem1Print(PageCanvas &sender); // composes the seat chart, and the 班's list when asked

    // ---- The guide (F1, "使い方") and the sample class ----
    void createGuideControls();
    // Opens the guide at the section of the page shown (F1), or at its top.
    void showGuide(bool atPageSection);
    // Copies the sample class into the sample folder and opens it, with a
    // layout of its size where the layout in use has another.
    void openSampleClass();
    // Where the sample class is copied: a folder of the user's documents.
    static QString sampleFolder();

    // ---- Which class is open, and the rosters opened last ----
    void createOpenClassControls();
    // The class's name as the record and the PDF give it.
    QString className() const;
    // Opens a roster of the list as the open command opens one, asking
    // first about unsaved changes.
    void openRecentRoster(const QString &path);

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void createRosterPage();
    void createDrawPage();
    void createSettingsPage();
    void wireEvents();
    // Keeps an open projector view in step with the draw and the chart.
    void wireProjector(ProjectorView *view);
    // Runs one handler; an error it raises is shown in the error box. Then
    // the corner shows the class as the handler left it.
    // Answers false when the handler ended with an error.
    // beforeBox runs first when there is an error to show.
    bool guarded(const std::function<void()> &handler, const std::function<void()> &beforeBox = {});

    // The draw page (and the projector view) show the draw as it now stands.
    void showDrawState();
    // The hidden list shows the pool.
    void showPool();

    ClassSession &session;

    // ---- What the program adds to the pages ----
    QLabel *Label_Seed = nullptr;      // the fingerprint of the generator's seed
    QLabel *Label_NoRoster = nullptr;  // why Start waits, until a roster comes
    QLabel *Label_Fairness = nullptr;  // that a draw under tight conditions is not exactly uniform
    QLabel *Label_Rounds = nullptr;
    QSpinBox *SpinBox_Rounds = nullptr;   // how many past seat changes the neighbour rule looks at
    QPushButton *Button_Conditions = nullptr; // "座席の条件..."
    QPushButton *Button_History = nullptr;    // "席替えの履歴..."
    QPushButton *Button_FairnessCheck = nullptr; // "公平性の確認..."
    SeatCountView *Panel_SeatCount = nullptr; // seats and students, beside the layout
    GroupsPanel *Panel_Groups = nullptr;      // the layout's 班, beside it
    QCheckBox *CheckBox_PrintGroups = nullptr; // 「班の番号を印刷」, under the print title
    QCheckBox *CheckBox_PrintGroupList = nullptr; // 「班の一覧も印刷」, beside it: a second page
    QPushButton *Button_Projector = nullptr; // opens the projector view (F11)
    QPushButton *Button_Record = nullptr;    // shows the record of the draw
    ProjectorView *Projector = nullptr;      // the full-screen view while it is open
    FileDialog SaveDialogRecord{FileDialog::Mode::Save};
    RosterCommands *Panel_RosterCommands = nullptr; // beside the roster grid, with the grid's menu
    // Undo and redo offered as far as the roster's steps allow.
    void showUndoState();
    QAction *Action_Undo = nullptr;
    QAction *Action_Redo = nullptr;
    QToolButton *Button_Guide = nullptr; // "使い方", in the corner of the tab row
    GuideWindow *Guide = nullptr;        // the guide's window, once opened
    RecentRosters recentRosters;
    OpenClassLabel *Label_Class = nullptr;    // in the corner of the tab row, beside "使い方"
    RecentRostersMenu *Menu_Recent = nullptr; // ToolButton1's menu

    // The bytes the settings file held for the title and the two folders.
    settings::StoredBytes settingsRead;
    // The neighbour rule as the check box and the rounds box set it.
    void takeNeighbourRule();
    // After the layout changed under the roster's seats: the draw and its
    // journal follow it.
    void layoutChanged();

    QString settingsPath;
    // The corner shows the class as it now stands.
    void showOpenClass();
    bool resumeLeftDraw();
    // Button6 prepares again; every other preparation is recorded as one.
    drawrecord::Kind preparationKind = drawrecord::Kind::Preparation;
    PresenterKeys *presenterKeys = nullptr;
};
