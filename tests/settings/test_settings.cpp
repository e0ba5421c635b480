/*
 * Tests the settings files. The start-up file is read when the window is created and written when
 * it closes; named files are opened and saved from buttons on the settings page. The checks cover
 * the 班 section, the print options and where the start-up file lives. Most tests compare whole
 * byte images. crlf converts source text to the file's encoding with CR LF endings. freshFile lays
 * out six [c] sections of eight r=cell lines, followed by a tail. The Settings fixture reaches the
 * settings page and reads the layout as text; Groups adds a sampled cell colour and the model's 班
 * rows.
 */
#include "controls/GroupsPanel.h"
#include "platform/IniProfile.h"
#include "seats/NoSeatMark.h"
#include "seats/SeatGroups.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsPath.h"
#include "support/WindowTest.h"
#include "widgets/GroupMarks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QtTest/QTest>

#include <array>

namespace {

// Bytes of a file from UTF-8 source text: Japanese in Shift-JIS, "\n" as CR LF.
QByteArray crlf(const char *utf8) {
    // The text is converted first and the line endings replaced afterwards. Input must hold no CR
    // of its own, because "\r\n" would become "\r\r\n".
    QByteArray b = SjisText::lit(utf8).bytes();
    return b.replace("\n", "\r\n");
}

// The file a program with this layout (cells as given, column by column)
// and these settings writes from nothing.
QByteArray freshFile(const QList<QByteArray> &cells, const char *tail) {
    QByteArray out;
    // cells must hold 48 entries in column order: section c, key r reads cells[c*8+r].
    for (int c = 0; c < 6; ++c) {
        out += "[" + QByteArray::number(c) + "]\r\n";
        for (int r = 0; r < 8; ++r)
            out += QByteArray::number(r) + "=" + cells[c * 8 + r] + "\r\n";
    }
    // The tail follows the layout, so freshFile(cells, "") yields the layout sections alone.
    return out + crlf(tail);
}

QList<QByteArray> numbered() {
    QList<QByteArray> cells;
    for (int n = 1; n <= 48; ++n)
        cells << QByteArray::number(n);
    return cells;
}

// The [設定] keys a fresh run writes: the default title, two empty folders and the neighbour check
// off.
const char *const defaultTail = "[設定]\n印刷タイトル=座席表\nフォルダ=\nフォルダ2=\nお隣チェック=0\n";

class Settings : public WindowTest {
protected:
    void toSettingsPage() { form().PageControl1->setCurrentIndex(2); }
    void click(QPushButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    QStringList filesInDir() const {
        // Folders are listed too, so a stray directory created by a save would show up.
        return QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }
    // The layout as its 48 cell texts, column by column.
    QStringList layout() {
        QStringList out;
        for (int c = 0; c < 6; ++c)
            for (int r = 0; r < 8; ++r)
                out << cellText(form().StringGrid_Settei, c, r);
        return out;
    }
};

TEST_F(Settings, FreshStartShowsDefaultsAndCloseWritesTheWholeFile) {
    createWindow();
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 8; ++r)
            ASSERT_EQ(cellText(form().StringGrid_Settei, c, r), QString::number(c * 8 + r + 1));
    EXPECT_EQ(form().Edit_Title->text(), QStringLiteral("座席表"));
    EXPECT_FALSE(form().CB_tonari->isChecked());
    EXPECT_EQ(form().OpenDialog1.initialDir(), QString());
    EXPECT_EQ(form().OpenDialog2.initialDir(), QString());
    // No start-up file exists yet, so the defaults above come from nothing.
    EXPECT_FALSE(QFile::exists(startupIni()));

    EXPECT_TRUE(form().close());
    const QByteArray written = readFile(startupIni());
    // The close writes every layout cell and every default key, even though nothing was changed.
    EXPECT_EQ(written, freshFile(numbered(), defaultTail));

    // A second run that changes nothing writes the same bytes.
    window.reset();
    createWindow();
    EXPECT_TRUE(form().close());
    EXPECT_EQ(readFile(startupIni()), written);
}

TEST_F(Settings, WhatWasShownAtCloseIsBackAtTheNextStart) {
    createWindow();
    toSettingsPage();
    clickCell(form().StringGrid_Settei, 0, 0);
    clickCell(form().StringGrid_Settei, 2, 5);
    clickCell(form().StringGrid_Settei, 5, 7);
    form().CB_tonari->click();
    form().Edit_Title->setText(QStringLiteral("3年2組 席替え"));
    form().OpenDialog1.setInitialDir(dir.filePath(QStringLiteral("rosters")));
    ASSERT_TRUE(form().close());

    QList<QByteArray> cells;
    // n counts only the cells left as seats, so the marked cells take no numbers.
    int n = 1;
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 8; ++r)
            cells << ((c == 0 && r == 0) || (c == 2 && r == 5) || (c == 5 && r == 7) ? sj("×").bytes()
                                                                                     : QByteArray::number(n++));
    // The roster folder goes in between the title and フォルダ2 as its file-name bytes, which is why
    // the expected image is split there.
    EXPECT_EQ(readFile(startupIni()),
              freshFile(cells, "[設定]\n印刷タイトル=3年2組 席替え\nフォルダ=")
                  + QFile::encodeName(dir.filePath(QStringLiteral("rosters")))
                  + crlf("\nフォルダ2=\nお隣チェック=1\n"));

    window.reset();
    createWindow();
    EXPECT_EQ(cellText(form().StringGrid_Settei, 0, 0), QStringLiteral("×"));
    EXPECT_EQ(cellText(form().StringGrid_Settei, 2, 5), QStringLiteral("×"));
    EXPECT_EQ(cellText(form().StringGrid_Settei, 5, 7), QStringLiteral("×"));
    EXPECT_EQ(cellText(form().StringGrid_Settei, 0, 1), QStringLiteral("1"));
    // Cell (5, 6) is index 46, or 47 on a fresh start. Two marks stand before it in column order,
    // at (0,0) and (2,5), so it shows 45.
    EXPECT_EQ(cellText(form().StringGrid_Settei, 5, 6), QStringLiteral("45"));
    EXPECT_EQ(form().SeatAmount(), 45);
    // The chart is filled from the layout read at start, so the mark shows there too.
    EXPECT_EQ(cellText(form().StringGrid1, 2, 5), QStringLiteral("×"));
    EXPECT_EQ(form().Edit_Title->text(), QStringLiteral("3年2組 席替え"));
    EXPECT_EQ(form().OpenDialog1.initialDir(), dir.filePath(QStringLiteral("rosters")));
    EXPECT_TRUE(form().CB_tonari->isChecked());

    // Switched off again, it stays off although the file held 1.
    form().CB_tonari->click();
    ASSERT_TRUE(form().close());
    window.reset();
    createWindow();
    EXPECT_FALSE(form().CB_tonari->isChecked());
}

// How many past seat changes the neighbour rule looks at comes back at the
// next start. A file that never held it gets it only once it is other than
// 1, and keeps it from then on.
TEST_F(Settings, RoundsOfTheNeighbourRuleComeBackAndStayOutOfAFileThatNeverHadThem) {
    // This file has no rounds key, so the spin box starts at 1 and the close writes the bytes back
    // unchanged.
    const QByteArray old = freshFile(numbered(), defaultTail);
    writeFile(startupIni(), old);
    createWindow();
    EXPECT_EQ(child<QSpinBox>(form(), "SpinBox_Rounds")->value(), 1);
    EXPECT_EQ(child<QSpinBox>(form(), "SpinBox_Rounds")->text(), QStringLiteral("1 回"));
    ASSERT_TRUE(form().close());
    EXPECT_EQ(readFile(startupIni()), old);

    const struct {
        Qt::Key key;
        int value;
    } steps[] = {{Qt::Key_Up, 3}, {Qt::Key_Down, 1}};
    for (const auto &step : steps) {
        window.reset();
        createWindow();
        toSettingsPage();
        for (int i = 0; i < 2; ++i)
            QTest::keyClick(child<QSpinBox>(form(), "SpinBox_Rounds"), step.key);
        EXPECT_EQ(child<QSpinBox>(form(), "SpinBox_Rounds")->value(), step.value);
        ASSERT_TRUE(form().close());
        EXPECT_EQ(readFile(startupIni()),
                  freshFile(numbered(), defaultTail) + crlf("お隣チェック回数=") + QByteArray::number(step.value) + "\r\n");
        window.reset();
        createWindow();
        // A new window reads the rounds value back from the file the close just wrote.
        EXPECT_EQ(child<QSpinBox>(form(), "SpinBox_Rounds")->value(), step.value);
    }
}

TEST_F(Settings, StartUpFileIsReadByItsRules) {
    const struct {
        const char *name;
        QByteArray file;
        bool tonari;
        QString title;
        int seats;
    } cases[] = {
        {"1 checks", crlf("[設定]\nお隣チェック=1\n"), true, QStringLiteral("座席表"), 48},
        {"blank before", crlf("[設定]\nお隣チェック= 1\n"), true, QStringLiteral("座席表"), 48},
        {"hexadecimal 0x1", crlf("[設定]\nお隣チェック=0x1\n"), true, QStringLiteral("座席表"), 48},
        {"hexadecimal $1", crlf("[設定]\nお隣チェック=$1\n"), true, QStringLiteral("座席表"), 48},
        {"quoted", crlf("[設定]\nお隣チェック=\"1\"\n"), true, QStringLiteral("座席表"), 48},
        {"2 does not", crlf("[設定]\nお隣チェック=2\n"), false, QStringLiteral("座席表"), 48},
        {"a word does not", crlf("[設定]\nお隣チェック=abc\n"), false, QStringLiteral("座席表"), 48},
        {"empty does not", crlf("[設定]\nお隣チェック=\n"), false, QStringLiteral("座席表"), 48},
        {"empty title stays empty", crlf("[設定]\n印刷タイトル=\n"), false, QString(), 48},
        {"blanks around names and values", " [ 3 ]\n 6 \t= \x81\x7E\t\n", false, QStringLiteral("座席表"), 47},
        {"empty file", "", false, QStringLiteral("座席表"), 48},
        {"binary", QByteArray("\0\x01\xFF[0]\0=\x81\x7E\r\n\0", 13), false, QStringLiteral("座席表"), 48},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF[0]\r\n0=\xC3\x97\r\n[1]\r\n0=\x81\x7E\r\n", false,
         QStringLiteral("座席表"), 47},
        {"lines without = and an unclosed header", "[1]\r\njunk\r\n[0\r\n0=\x81\x7E\r\n", false,
         QStringLiteral("座席表"), 47},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(startupIni(), c.file);
        createWindow();
        EXPECT_EQ(form().CB_tonari->isChecked(), c.tonari);
        EXPECT_EQ(form().Edit_Title->text(), c.title);
        EXPECT_EQ(form().SeatAmount(), c.seats);
        // Each case destroys its window, so the next createWindow reads the next file.
        window.reset();
    }
}

TEST_F(Settings, CellIsKeyRowOfSectionColumn) {
    // Section "3", key "6" is cell (column 3, row 6); the layout is numbered after reading.
    writeFile(startupIni(), crlf("[3]\n6=×\n"));
    createWindow();
    EXPECT_EQ(cellText(form().StringGrid_Settei, 3, 6), QStringLiteral("×"));
    EXPECT_EQ(form().SeatAmount(), 47);
    // Cell (3, 7) is index 31 and would be 32, but the mark at (3, 6) before it makes it 31.
    EXPECT_EQ(cellText(form().StringGrid_Settei, 3, 7), QStringLiteral("31"));
}

TEST_F(Settings, HugeAndManyValuesAreReadWithoutTrouble) {
    // A title of one mebibyte, followed by 100000 sections the program does not know.
    QByteArray file = crlf("[設定]\n印刷タイトル=") + QByteArray(1 << 20, 'T') + "\r\n";
    for (int i = 0; i < 100000; ++i)
        file += "[x" + QByteArray::number(i) + "]\r\n";
    writeFile(startupIni(), file);
    createWindow();
    // The title is cut to 2047 characters when it is read.
    EXPECT_EQ(form().Edit_Title->text(), QString(2047, QLatin1Char('T')));
    EXPECT_EQ(form().SeatAmount(), 48);
    ASSERT_TRUE(form().close());
    const QByteArray written = readFile(startupIni());
    // The folder keys are inserted straight after the title in [設定], not at the end of the file.
    EXPECT_TRUE(written.startsWith(crlf("[設定]\n印刷タイトル=") + QByteArray(2047, 'T') + crlf("\nフォルダ=")));
    // Unknown sections are kept, and the missing layout sections are appended after the last of
    // them.
    EXPECT_TRUE(written.contains("[x99999]\r\n[0]\r\n0=1\r\n"));
}

// An editor that ends lines with CR alone left the title line without a line
// feed: the close must not glue the layout onto the title.
TEST_F(Settings, StartUpFileEndingInALoneCarriageReturnSurvivesEveryClose) {
    // The final CR has no LF after it, so crlf cannot add one.
    writeFile(startupIni(), crlf("[設定]\n印刷タイトル=x") + "\r");
    createWindow();
    ASSERT_TRUE(form().close());
    // The [設定] section is completed first, and the layout sections are added after it.
    const QByteArray expected =
        crlf("[設定]\n印刷タイトル=x\nフォルダ=\nフォルダ2=\nお隣チェック=0\n") + freshFile(numbered(), "");
    EXPECT_EQ(readFile(startupIni()), expected);

    window.reset();
    createWindow();
    EXPECT_EQ(form().Edit_Title->text(), QStringLiteral("x"));
    ModalDriver driver;
    // Any box would be answered so the test cannot hang, and the next check requires that none
    // appeared.
    driver.pressIfShown(QStringLiteral("OK"));
    EXPECT_TRUE(form().close());
    EXPECT_TRUE(driver.seen().isEmpty());
    // A second close over the file the first close wrote changes nothing.
    EXPECT_EQ(readFile(startupIni()), expected);
}

TEST_F(Settings, HandEditedFileKeepsAllButTheProgramsOwnLines) {
    // The file has LF-only endings, spaced keys, comments, a quoted title and another program's
    // section.
    const QByteArray before = SjisText::lit("; 席替えの設定 (手で編集)\n"
                                            "[0]\n"
                                            "0 = 5\n"
                                            "1 = 2 \n"
                                            "\n"
                                            "[他のソフト]\n"
                                            "色=赤\n"
                                            "[設定]\n"
                                            "お隣チェック = 1\n"
                                            "印刷タイトル = \"  余白つき  \"\n"
                                            "; おわり\n")
                                  .bytes();
    writeFile(startupIni(), before);
    createWindow();
    // The quotes are removed when reading, and the blanks inside them stay.
    EXPECT_EQ(form().Edit_Title->text(), QStringLiteral("  余白つき  "));
    ASSERT_TRUE(form().close());

    QByteArray expected = SjisText::lit("; 席替えの設定 (手で編集)\n"
                                        "[0]\n"
                                        "0 = 1\n"
                                        "1 = 2 \n")
                              .bytes();
    // Rows 2 to 7 were missing from [0]. They are added after the existing rows in the program's
    // own r=v form with CR LF.
    for (int r = 2; r < 8; ++r)
        expected += QByteArray::number(r) + "=" + QByteArray::number(r + 1) + "\r\n";
    expected += SjisText::lit("\n"
                              "[他のソフト]\n"
                              "色=赤\n"
                              "[設定]\n"
                              "お隣チェック = 1\n"
                              "印刷タイトル = \"  余白つき  \"\n")
                    .bytes();
    // The missing folder keys go after the last key of [設定] and before the closing comment line.
    expected += crlf("フォルダ=\nフォルダ2=\n") + sj("; おわり\n").bytes();
    // Sections [1] to [5] were absent and are appended at the end of the file.
    for (int c = 1; c < 6; ++c) {
        expected += "[" + QByteArray::number(c) + "]\r\n";
        for (int r = 0; r < 8; ++r)
            expected += QByteArray::number(r) + "=" + QByteArray::number(c * 8 + r + 1) + "\r\n";
    }
    EXPECT_EQ(readFile(startupIni()), expected);
}

TEST_F(Settings, TitleRoundTripsItsBytesAndRefusesWhatShiftJisCannotHold) {
    // 0xED 0x40 is an NEC-selected IBM extension; decoded and encoded again it
    // would turn into 0xFA 0x5C. 0xA0 is no character at all.
    writeFile(startupIni(), crlf("[設定]\n印刷タイトル=") + "\xED\x40\xA0x\r\n");
    createWindow();
    ASSERT_TRUE(form().close());
    // The title was never edited, so its bytes go back exactly as read, including bytes that would
    // not survive a round trip.
    EXPECT_TRUE(readFile(startupIni()).contains(crlf("印刷タイトル=") + "\xED\x40\xA0x\r\n"));

    window.reset();
    createWindow();
    form().Edit_Title->setText(QStringLiteral("席替え😀"));
    ModalDriver driver;
    driver.press(QStringLiteral("OK"));
    // A title that cannot be stored makes close fail, so the window stays open after the message.
    EXPECT_FALSE(form().close());
    ASSERT_EQ(driver.seen().size(), 1);
    EXPECT_EQ(driver.seen().first().text,
              QStringLiteral("印刷タイトルの「😀」(U+1F600) はシフトJISで表せない文字のため保存できません."));
    EXPECT_TRUE(form().isVisible());
}

TEST_F(Settings, RefusedStartUpWriteIsShownAndKeepsTheWindowOpen) {
    // A folder where the file should be: no user, root included, can replace it.
    ASSERT_TRUE(QDir().mkdir(startupIni()));
    createWindow();
    ModalDriver driver;
    driver.press(QStringLiteral("OK"));
    EXPECT_FALSE(form().close());
    ASSERT_EQ(driver.seen().size(), 1);
    EXPECT_EQ(driver.seen().first().caption, QStringLiteral("Kirabo"));
    EXPECT_EQ(driver.seen().first().icon, QMessageBox::Critical);
    // The message names the full path that could not be written.
    EXPECT_EQ(driver.seen().first().text, startupIni() + QStringLiteral(" に書き込めません."));
    EXPECT_TRUE(form().isVisible());
    // The failed close leaves the folder in place rather than replacing it.
    EXPECT_TRUE(QFileInfo(startupIni()).isDir());
}

TEST_F(Settings, OpenShowsStoredCellsAsTheyAreUntilTheNextClick) {
    const QString named = path(QStringLiteral("class.krb"));
    writeFile(named, crlf("[0]\n0=×\n1=abc\n[2]\n7=99\n[設定]\n印刷タイトル=3年2組\nフォルダ=/roster/here\n"
                          "フォルダ2=/somewhere/else\nお隣チェック=1\n"));
    createWindow();
    toSettingsPage();
    ModalDriver driver;
    driver.chooseFile(named);
    click(form().Button4);
    // pending() at 0 means every queued answer was used.
    ASSERT_EQ(driver.pending(), 0);
    ASSERT_EQ(driver.fileDialogs().size(), 1);

    // Cells missing from the file stay empty, and the values found are shown unchanged, without
    // renumbering.
    QStringList expected(48, QString());
    expected[0] = QStringLiteral("×");
    expected[1] = QStringLiteral("abc");
    expected[2 * 8 + 7] = QStringLiteral("99");
    EXPECT_EQ(layout(), expected);
    EXPECT_EQ(form().Edit_Title->text(), QStringLiteral("3年2組"));
    EXPECT_EQ(form().OpenDialog1.initialDir(), QStringLiteral("/roster/here"));
    // The second dialog's starting folder becomes the opened file's folder, not the フォルダ2 value
    // the file held.
    EXPECT_EQ(form().OpenDialog2.initialDir(), dir.path());
    EXPECT_TRUE(form().CB_tonari->isChecked());
    EXPECT_EQ(form().SaveDialog2.fileName, named);

    clickCell(form().StringGrid_Settei, 4, 4);
    // The first click renumbers the whole grid. "abc" and "99" give way to numbers, and with marks
    // at (0,0) and (4,4) 46 seats remain.
    EXPECT_EQ(cellText(form().StringGrid_Settei, 0, 1), QStringLiteral("1"));
    EXPECT_EQ(cellText(form().StringGrid_Settei, 4, 4), QStringLiteral("×"));
    EXPECT_EQ(form().SeatAmount(), 46);

    // Overwrite-save now writes the opened file at once, without a dialog.
    form().Edit_Title->setText(QStringLiteral("新しい題"));
    click(form().Button5);
    // The file-dialog count stays at 1, so the overwrite used the opened name without asking.
    EXPECT_EQ(driver.fileDialogs().size(), 1);
    const IniProfile back(named);
    EXPECT_EQ(back.readString(sj("設定"), sj("印刷タイトル"), SjisText()), sj("新しい題"));
    EXPECT_EQ(back.readString(sj("0"), sj("1"), SjisText()).bytes(), "1");
    // The saved フォルダ2 value is the opened file's folder.
    EXPECT_EQ(back.readString(sj("設定"), sj("フォルダ2"), SjisText()).bytes(), QFile::encodeName(dir.path()));
}

TEST_F(Settings, OpenCancelledOrFailedChangesNothing) {
    createWindow();
    toSettingsPage();
    const QStringList before = layout();
    ModalDriver driver;
    // An empty choice stands for a cancelled dialog; nothing is shown and nothing changes.
    driver.chooseFile(QString());
    click(form().Button4);
    driver.chooseFile(path(QStringLiteral("none.krb"))).press(QStringLiteral("OK"));
    click(form().Button4);
    ASSERT_EQ(driver.pending(), 0);
    ASSERT_EQ(driver.seen().size(), 1);
    // Only the missing file raises a box; the cancel before it raised none.
    EXPECT_EQ(driver.seen().first().text, QStringLiteral("ファイルが見つかりません."));
    EXPECT_EQ(layout(), before);
    EXPECT_EQ(form().Edit_Title->text(), QStringLiteral("座席表"));
    EXPECT_EQ(form().SaveDialog2.fileName, QString());
    EXPECT_EQ(form().OpenDialog2.initialDir(), QString());
}

// A settings file opened from the desktop comes as the program's argument:
// it opens as the open command opens it, a missing one with its message.
TEST_F(Settings, AFileGivenOnTheCommandLineOpensAsTheOpenCommandOpensIt) {
    const QString named = path(QStringLiteral("class.krb"));
    writeFile(named, crlf("[0]\n0=×\n[設定]\n印刷タイトル=3年2組\nお隣チェック=1\n"));
    createWindow();
    ModalDriver driver;
    // The first argument is the executable and the second is the file to open.
    form().openFromCommandLine({exePath(), named});
    EXPECT_TRUE(driver.seen().isEmpty());
    EXPECT_EQ(cellText(form().StringGrid_Settei, 0, 0), QStringLiteral("×"));
    EXPECT_EQ(form().Edit_Title->text(), QStringLiteral("3年2組"));
    EXPECT_TRUE(form().CB_tonari->isChecked());
    EXPECT_EQ(form().SaveDialog2.fileName, named);

    const QStringList before = layout();
    driver.press(QStringLiteral("OK"));
    form().openFromCommandLine({exePath(), path(QStringLiteral("none.krb"))});
    ASSERT_EQ(driver.seen().size(), 1);
    EXPECT_EQ(driver.seen().first().text, QStringLiteral("ファイルが見つかりません."));
    EXPECT_EQ(layout(), before);
    // The failed open keeps the name of the file opened before it.
    EXPECT_EQ(form().SaveDialog2.fileName, named);

    // With only the executable given, nothing opens, so no second box appears.
    form().openFromCommandLine({exePath()}); // nothing given, nothing opened
    EXPECT_EQ(driver.seen().size(), 1);
}

TEST_F(Settings, SaveAsProposesTheTitleAndAddsTheExtension) {
    createWindow();
    toSettingsPage();
    form().Edit_Title->setText(QStringLiteral("3年2組"));
    ModalDriver driver;
    driver.chooseFile(path(QStringLiteral("mine")));
    click(form().Button3);
    ASSERT_EQ(driver.fileDialogs().size(), 1);
    // The second element of a dialog record is the proposed name, here the print title.
    EXPECT_EQ(driver.fileDialogs().first().second, QStringLiteral("3年2組"));
    const QString saved = path(QStringLiteral("mine.krb"));
    // The chosen name "mine" has no extension, so ".krb" is appended to it.
    EXPECT_EQ(form().SaveDialog2.fileName, saved);
    EXPECT_EQ(form().OpenDialog2.initialDir(), dir.path());
    // The saved file still holds an empty フォルダ2 value, although the dialog's folder is set
    // afterwards.
    EXPECT_EQ(readFile(saved), freshFile(numbered(), "[設定]\n印刷タイトル=3年2組\nフォルダ=\nフォルダ2=\nお隣チェック=0\n"));

    // Overwrite-save writes the same file again without asking.
    form().CB_tonari->click();
    click(form().Button5);
    EXPECT_EQ(driver.fileDialogs().size(), 1);
    EXPECT_EQ(IniProfile(saved).readInteger(sj("設定"), sj("お隣チェック"), 0), 1);

    // The next save-as starts where the last settings file went.
    driver.chooseFile(QString());
    click(form().Button3);
    ASSERT_EQ(driver.fileDialogs().size(), 2);
    // The next save-as starts in the folder where the last file was saved and proposes the title
    // again.
    EXPECT_EQ(driver.fileDialogs().last(), qMakePair(dir.path(), QStringLiteral("3年2組")));
}

TEST_F(Settings, OverwriteSaveAsksWhileNoFileWasChosen) {
    createWindow();
    toSettingsPage();
    ModalDriver driver;

    // Nothing opened or saved yet: the dialog proposes no name.
    driver.chooseFile(QString());
    click(form().Button5);
    ASSERT_EQ(driver.fileDialogs().size(), 1);
    // Without a chosen file, the overwrite button falls back to the save dialog, with no name
    // proposed.
    EXPECT_EQ(driver.fileDialogs().last().second, QString());

    // A cancelled save-as leaves the title as the current name; the next
    // overwrite-save proposes it instead of writing to a folder nobody chose.
    form().Edit_Title->setText(QStringLiteral("下書き"));
    driver.chooseFile(QString());
    click(form().Button3);
    // The cancel leaves fileName holding only the title, with no folder.
    EXPECT_EQ(form().SaveDialog2.fileName, QStringLiteral("下書き"));
    driver.chooseFile(path(QStringLiteral("chosen.krb")));
    click(form().Button5);
    // Three dialogs in all: the first overwrite, the save-as and this overwrite. So the overwrite
    // asked instead of writing to the bare title.
    ASSERT_EQ(driver.fileDialogs().size(), 3);
    EXPECT_EQ(driver.fileDialogs().last().second, QStringLiteral("下書き"));
    EXPECT_EQ(filesInDir(), QStringList{QStringLiteral("chosen.krb")});
    // A relative file named after the title must not have appeared in the working directory.
    EXPECT_FALSE(QFile::exists(QStringLiteral("下書き")));
    EXPECT_EQ(form().SaveDialog2.fileName, path(QStringLiteral("chosen.krb")));
}

TEST_F(Settings, RefusedNamedWriteIsShown) {
    const QString named = path(QStringLiteral("a.krb"));
    writeFile(named, crlf("[設定]\n印刷タイトル=A\n"));
    createWindow();
    toSettingsPage();
    ModalDriver driver;
    driver.chooseFile(named);
    click(form().Button4);
    ASSERT_TRUE(QFile::remove(named));
    // Replacing the opened file with a folder makes the next overwrite fail after the name has
    // been kept.
    ASSERT_TRUE(QDir().mkdir(named));
    driver.press(QStringLiteral("OK"));
    click(form().Button5);
    ASSERT_EQ(driver.seen().size(), 1);
    EXPECT_EQ(driver.seen().first().text, named + QStringLiteral(" に書き込めません."));
}

// ---- The 班 of the layout ----

// The section a file holds for these 班 rows, a row from the front.
QByteArray groupsSection(std::initializer_list<const char *> rows) {
    // The section header, followed by one key per row from 0, each holding comma-separated 班
    // numbers for columns 0 to 5.
    QByteArray out = crlf("[班]\n");
    int r = 0;
    for (const char *row : rows)
        out += QByteArray::number(r++) + "=" + row + "\r\n";
    return out;
}

QByteArray fixture(const char *name) {
    // The fixtures come from the test data directory fixed at build time.
    return readFile(QStringLiteral(KIRABO_TEST_DATA "/settings/") + QString::fromLatin1(name));
}

TEST(GroupsFile, EveryPositionsNumberIsWrittenARowALineAndReadBack) {
    QTemporaryDir d;
    const QString file = d.filePath(QStringLiteral("groups.krb"));
    SeatLayout room;
    // Marking (0, 7) leaves 47 seats, and every later cell takes a number one lower.
    room.setCell(0, 7, noSeatMark());
    room.renumber();
    SeatGroups groups(room);
    groups.fill(groupblocks::twoByThree);
    // A position without a seat keeps its number in the file too.
    groups.set({0, 7}, SeatGroups::maxGroup);
    // Cell (5, 0) is index 40 and would be 41, but the mark at (0, 7) makes it seat 40.
    groups.set({5, 0}, 10);
    settings::save(file, room, groups, {}, {});

    EXPECT_TRUE(readFile(file).contains(
        "[5]\r\n0=40\r\n1=41\r\n2=42\r\n3=43\r\n4=44\r\n5=45\r\n6=46\r\n7=47\r\n"
        + groupsSection({"1,1,2,2,3,10", "1,1,2,2,3,3", "1,1,2,2,3,3", "4,4,5,5,6,6", "4,4,5,5,6,6",
                         "4,4,5,5,6,6", "7,7,8,8,9,9", "24,7,8,8,9,9"})
        + crlf("[設定]\n")))
        << readFile(file).toStdString();

    SeatLayout readRoom;
    SeatGroups read(readRoom);
    settings::StoredBytes stored;
    settings::load(file, readRoom, read, stored);
    for (int c = 0; c < layout::columns; ++c)
        for (int r = 0; r < layout::rows; ++r)
            EXPECT_EQ(read.stored({c, r}), groups.stored({c, r})) << c << "," << r;
    // at() gives 0 where there is no seat, although the stored value read back is 24.
    EXPECT_EQ(read.at({0, 7}), 0);
    // 班 10 holds only (5, 0), which is seat 40.
    EXPECT_EQ(read.seats(10), std::vector<SeatNumber>{SeatNumber(40)});
}

// A file the program wrote before it knew 班 reads as none, also where 班
// were set before it was read, and goes back byte for byte; a file whose
// 班 were all cleared loses its section and is that file again.
TEST(GroupsFile, AFileWithoutThemSavesAsBeforeAndClearingThemTakesTheSectionOut) {
    QTemporaryDir d;
    const QString file = d.filePath(QStringLiteral("startup.ini"));
    const QByteArray before = fixture("startup.ini");
    writeFile(file, before);
    SeatLayout room;
    SeatGroups groups(room);
    // 班 filled before the load have to be cleared by it, since the file holds no 班 section.
    groups.fill(groupblocks::eachRow);
    settings::StoredBytes stored;
    const settings::Options options = settings::load(file, room, groups, stored);
    EXPECT_TRUE(groups.isEmpty());
    settings::save(file, room, groups, options, stored);
    // Nothing the program knows was changed, so the save reproduces the fixture byte for byte.
    EXPECT_EQ(readFile(file), before);

    // The same file with 班 between the layout and the options.
    const qsizetype options_at = before.indexOf(sj("[設定]").bytes());
    ASSERT_GT(options_at, 0);
    QByteArray with = before;
    // The 班 section is inserted just before [設定], where the program itself writes it.
    with.insert(options_at, groupsSection({"1,1,2,2,3,3", "1,1,2,2,3,3"}));
    writeFile(file, with);
    settings::load(file, room, groups, stored);
    // The two rows use 班 1, 2 and 3, each listed once in ascending order.
    EXPECT_EQ(groups.inUse(), (std::vector<int>{1, 2, 3}));
    groups.clear();
    // With every 班 cleared, the section is removed and the file is the fixture again.
    settings::save(file, room, groups, options, stored);
    EXPECT_EQ(readFile(file), before);
}

TEST(GroupsFile, ARowIsReadByItsRules) {
    const struct {
        const char *name;
        QByteArray value;
        std::array<int, 6> row;
    } cases[] = {
        {"as written", "1,1,2,2,3,3", {1, 1, 2, 2, 3, 3}},
        {"blanks and fewer numbers", " 4 ,\t5 , 6", {4, 5, 6, 0, 0, 0}},
        {"empty", "", {0, 0, 0, 0, 0, 0}},
        {"empty places", ",2,,,5,", {0, 2, 0, 0, 5, 0}},
        {"quoted", "\"7,8\"", {7, 8, 0, 0, 0, 0}},
        {"integer text", "0x2,$A,+3,03,-0,1", {2, 10, 3, 3, 0, 1}},
        {"out of range or no number", "25,-1,x,1.5,２,24", {0, 0, 0, 0, 0, 24}},
        {"more numbers than columns", "1,2,3,4,5,6,7,8", {1, 2, 3, 4, 5, 6}},
    };
    QTemporaryDir d;
    const QString file = d.filePath(QStringLiteral("groups.krb"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is written as row 0 of a [班] section on its own.
        writeFile(file, crlf("[班]\n") + "0=" + SjisText::lit(c.value.constData()).bytes() + "\r\n");
        SeatLayout room;
        SeatGroups groups(room);
        settings::StoredBytes stored;
        settings::load(file, room, groups, stored);
        std::array<int, 6> row{};
        for (int col = 0; col < layout::columns; ++col)
            row[static_cast<std::size_t>(col)] = groups.stored({col, 0});
        EXPECT_EQ(row, c.row);
    }
}

// 「班の番号を印刷」 and 「班の一覧も印刷」 go into section 設定 as
// 班の番号を印刷=1 and 班の一覧を印刷=1, each once the teacher ticks it, and
// stay there as 0 when unticked again; a file without the keys reads as off
// and, while they stay off, saves as it came. Only 1 is on.
TEST(GroupsFile, PrintingTheGroupNumbersAndListIsKeptUnderKeysOfTheirOwn) {
    QTemporaryDir d;
    const QString file = d.filePath(QStringLiteral("startup.ini"));
    const QByteArray before = fixture("startup.ini");
    // The appended keys below must follow this line, which is why the fixture has to end with it.
    ASSERT_TRUE(before.endsWith(crlf("お隣チェック=1\n")));
    writeFile(file, before);
    SeatLayout room;
    SeatGroups groups(room);
    settings::StoredBytes stored;
    settings::Options options = settings::load(file, room, groups, stored);
    EXPECT_FALSE(options.printGroupNumbers);
    EXPECT_FALSE(options.printGroupList);
    settings::save(file, room, groups, options, stored);
    // While both options stay off, no key is added and the file keeps its bytes.
    EXPECT_EQ(readFile(file), before);

    const struct {
        bool numbers, list;
        QByteArray file;
    } steps[] = {
        {true, false, before + crlf("班の番号を印刷=1\n")},
        {false, false, before + crlf("班の番号を印刷=0\n")},
        {false, true, before + crlf("班の番号を印刷=0\n班の一覧を印刷=1\n")},
        {true, true, before + crlf("班の番号を印刷=1\n班の一覧を印刷=1\n")},
        {true, false, before + crlf("班の番号を印刷=1\n班の一覧を印刷=0\n")},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(testing::Message() << step.numbers << step.list);
        options.printGroupNumbers = step.numbers;
        options.printGroupList = step.list;
        settings::save(file, room, groups, options, stored);
        EXPECT_EQ(readFile(file), step.file);
        const settings::Options read = settings::load(file, room, groups, stored);
        EXPECT_EQ(read.printGroupNumbers, step.numbers);
        EXPECT_EQ(read.printGroupList, step.list);
    }

    for (const char *key : {"班の番号を印刷=", "班の一覧を印刷="})
        for (const char *value : {"2", "yes", ""}) {
            writeFile(file, before + crlf(key) + value + "\r\n");
            const settings::Options read = settings::load(file, room, groups, stored);
            // Only the value 1 turns an option on; 2, a word or an empty value read as off.
            EXPECT_FALSE(read.printGroupNumbers || read.printGroupList) << key << value;
        }
}

// The check box beside the print title is the option the start-up file keeps.
TEST_F(Settings, TheGroupNumbersCheckBoxIsKeptInTheStartupFile) {
    createWindow();
    toSettingsPage();
    auto *box = child<QCheckBox>(form(), "CheckBox_PrintGroups");
    EXPECT_EQ(box->text(), QStringLiteral("班の番号を印刷"));
    EXPECT_FALSE(box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton);
    ASSERT_TRUE(form().close());
    EXPECT_EQ(readFile(startupIni()),
              freshFile(numbered(), "[設定]\n印刷タイトル=座席表\nフォルダ=\nフォルダ2=\nお隣チェック=0\n班の番号を印刷=1\n"));

    window.reset();
    createWindow();
    EXPECT_TRUE(child<QCheckBox>(form(), "CheckBox_PrintGroups")->isChecked());
}

// The check box beside 「班の番号を印刷」 is the option the start-up file
// keeps; it fits in its place without touching its neighbours.
TEST_F(Settings, TheGroupListCheckBoxIsKeptInTheStartupFile) {
    createWindow();
    toSettingsPage();
    auto *box = child<QCheckBox>(form(), "CheckBox_PrintGroupList");
    EXPECT_EQ(box->text(), QStringLiteral("班の一覧も印刷"));
    // Click focus only, so the box never takes keyboard focus by tabbing.
    EXPECT_EQ(box->focusPolicy(), Qt::ClickFocus);
    EXPECT_LE(box->sizeHint().width(), box->width());
    for (const char *neighbour : {"CheckBox_PrintGroups", "Panel_Groups"})
        EXPECT_FALSE(box->geometry().intersects(child<QWidget>(form(), neighbour)->geometry())) << neighbour;
    EXPECT_FALSE(box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton);
    ASSERT_TRUE(form().close());
    EXPECT_EQ(readFile(startupIni()),
              freshFile(numbered(), "[設定]\n印刷タイトル=座席表\nフォルダ=\nフォルダ2=\nお隣チェック=0\n班の一覧を印刷=1\n"));

    window.reset();
    createWindow();
    EXPECT_TRUE(child<QCheckBox>(form(), "CheckBox_PrintGroupList")->isChecked());
    // Only the list option was saved, so the numbers box stays off.
    EXPECT_FALSE(child<QCheckBox>(form(), "CheckBox_PrintGroups")->isChecked());
}

class Groups : public Settings {
protected:
    StringGrid *grid() { return form().StringGrid_Settei; }
    QCheckBox *mode() { return child<QCheckBox>(form(), "CheckBox_Groups"); }
    // The colour a cell shows below its text.
    QColor shownAt(int col, int row) {
        const QImage shot = grid()->viewport()->grab().toImage();
        // The cell rectangle is shifted by the viewport offset so that it indexes the grabbed
        // image.
        const QRect cell = grid()->cellRect(col, row).translated(-grid()->viewportOffset());
        // The pixel is a third of the way across and three pixels above the bottom, where the tint
        // shows below the text.
        return shot.pixelColor(cell.left() + cell.width() / 3, cell.bottom() - 3);
    }
    // Every group as the model holds it, a row from the front.
    QByteArrayList stored() {
        QByteArrayList rows;
        for (int r = 0; r < layout::rows; ++r) {
            QByteArrayList row;
            for (int c = 0; c < layout::columns; ++c)
                row << QByteArray::number(session().groups().at({c, r}));
            rows << row.join(',');
        }
        return rows;
    }
};

// The teacher fills the room with 班 of six, moves one seat into 班 11,
// saves the settings, and finds the 班 again in the next run.
TEST_F(Groups, FilledAndPaintedGroupsAreSavedAndComeBack) {
    createWindow();
    toSettingsPage();
    auto *shape = child<QComboBox>(form(), "ComboBox_GroupShape");
    auto *number = child<QSpinBox>(form(), "SpinBox_Group");
    // The shape choice and the fill button stay disabled until 班 mode is on.
    EXPECT_FALSE(shape->isEnabled());
    EXPECT_FALSE(child<QPushButton>(form(), "Button_FillGroups")->isEnabled());

    QTest::mouseClick(mode(), Qt::LeftButton);
    ASSERT_TRUE(mode()->isChecked());
    EXPECT_TRUE(shape->isEnabled());
    EXPECT_EQ(number->minimum(), 1);
    EXPECT_EQ(number->maximum(), 24);
    QStringList shapes;
    for (int i = 0; i < shape->count(); ++i)
        shapes << shape->itemText(i);
    EXPECT_EQ(shapes, (QStringList{QStringLiteral("横2席×縦2行（4人）"), QStringLiteral("横2席×縦3行（6人）"),
                                   QStringLiteral("横3席×縦2行（6人）"), QStringLiteral("横1行ずつ")}));
    // Two Down presses from the first entry select the third shape, three seats by two rows.
    QTest::keyClick(shape, Qt::Key_Down);
    QTest::keyClick(shape, Qt::Key_Down);
    ASSERT_EQ(shape->currentText(), QStringLiteral("横3席×縦2行（6人）"));
    click(child<QPushButton>(form(), "Button_FillGroups"));
    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("11"));
    ASSERT_EQ(number->value(), 11);
    // In 班 mode the click paints seat (0, 0) with 班 11 instead of toggling its mark.
    clickCell(grid(), 0, 0);

    // The click painted the seat and left the layout as it was.
    EXPECT_EQ(cellText(grid(), 0, 0), QStringLiteral("1"));
    EXPECT_EQ(form().SeatAmount(), 48);
    const QByteArrayList rows{"11,1,1,2,2,2", "1,1,1,2,2,2", "3,3,3,4,4,4", "3,3,3,4,4,4",
                              "5,5,5,6,6,6", "5,5,5,6,6,6", "7,7,7,8,8,8", "7,7,7,8,8,8"};
    EXPECT_EQ(stored(), rows);
    EXPECT_EQ(shownAt(0, 0), groupmarks::tint(11));
    EXPECT_EQ(shownAt(1, 0), groupmarks::tint(1));
    EXPECT_EQ(shownAt(3, 1), groupmarks::tint(2));
    EXPECT_EQ(shownAt(5, 7), groupmarks::tint(8));
    // Neighbouring 班 numbers must have different tints, or adjacent blocks would look alike.
    for (int g = 1; g < 8; ++g)
        EXPECT_NE(groupmarks::tint(g), groupmarks::tint(g + 1)) << g;

    QTest::mouseClick(mode(), Qt::LeftButton);
    const QImage modeOff = grid()->viewport()->grab().toImage();
    // With the mode off, the tint no longer shows under the cell.
    EXPECT_NE(shownAt(1, 0), groupmarks::tint(1));

    const QString named = path(QStringLiteral("groups.krb"));
    ModalDriver driver;
    driver.chooseFile(named);
    click(form().Button3);
    ASSERT_EQ(driver.pending(), 0);
    // The saved file puts the 班 section between the layout sections and the default [設定] keys.
    EXPECT_EQ(readFile(named), freshFile(numbered(), "")
                                   + groupsSection({"11,1,1,2,2,2", "1,1,1,2,2,2", "3,3,3,4,4,4", "3,3,3,4,4,4",
                                                    "5,5,5,6,6,6", "5,5,5,6,6,6", "7,7,7,8,8,8", "7,7,7,8,8,8"})
                                   + crlf(defaultTail));

    // Cleared, they are gone from the grid and leave the start-up file
    // without a trace. Out of 班 mode the grid looked as it looks without 班.
    QTest::mouseClick(mode(), Qt::LeftButton);
    click(child<QPushButton>(form(), "Button_ClearGroups"));
    EXPECT_TRUE(session().groups().isEmpty());
    EXPECT_EQ(shownAt(1, 0), grid()->palette().base().color());
    QTest::mouseClick(mode(), Qt::LeftButton);
    // Out of 班 mode the grid must look the same with 班 as without them.
    EXPECT_EQ(grid()->viewport()->grab().toImage(), modeOff);
    ASSERT_TRUE(form().close());
    // The start-up file has no [班] section, and its フォルダ2 value is the folder of the save-as
    // above.
    EXPECT_EQ(readFile(startupIni()), freshFile(numbered(), "[設定]\n印刷タイトル=座席表\nフォルダ=\nフォルダ2=")
                                          + QFile::encodeName(dir.path()) + crlf("\nお隣チェック=0\n"));

    window.reset();
    createWindow();
    toSettingsPage();
    // The next start reads that start-up file, so no 班 exist until the named file is opened.
    EXPECT_TRUE(session().groups().isEmpty());
    EXPECT_FALSE(mode()->isChecked());
    driver.chooseFile(named);
    click(form().Button4);
    ASSERT_EQ(driver.pending(), 0);
    EXPECT_EQ(stored(), rows);
    QTest::mouseClick(mode(), Qt::LeftButton);
    EXPECT_EQ(shownAt(1, 0), groupmarks::tint(1));
    EXPECT_EQ(shownAt(4, 6), groupmarks::tint(8));
}

// In 班 mode a click on a position without a seat changes nothing, and a
// second click on a seat of the chosen 班 takes it out again.
TEST_F(Groups, ClicksInGroupModePaintOnlySeats) {
    createWindow();
    toSettingsPage();
    clickCell(grid(), 2, 7);
    ASSERT_EQ(cellText(grid(), 2, 7), QStringLiteral("×"));
    QTest::mouseClick(mode(), Qt::LeftButton);
    clickCell(grid(), 2, 7);
    EXPECT_EQ(cellText(grid(), 2, 7), QStringLiteral("×"));
    // In 班 mode, a click on a position without a seat stores no 班 number there.
    EXPECT_EQ(session().groups().stored({2, 7}), 0);
    clickCell(grid(), 1, 1);
    // The 班 number control starts at 1, so the click puts the seat in 班 1.
    EXPECT_EQ(session().groups().at({1, 1}), 1);
    EXPECT_EQ(shownAt(1, 1), groupmarks::tint(1));
    clickCell(grid(), 1, 1);
    // A second click on a seat already in the chosen 班 takes it out, leaving no 班 at all.
    EXPECT_TRUE(session().groups().isEmpty());
}

TEST(SettingsPath, ExtensionReplacedBesideTheExecutable) {
    QTemporaryDir d;
    ASSERT_TRUE(QDir().mkdir(d.filePath(QStringLiteral("v1.2"))));
    const struct {
        const char *exe;
        const char *ini;
    } cases[] = {
        {"kirabo", "kirabo.ini"},
        {"kirabo.exe", "kirabo.ini"},
        {"kirabo.tar.gz", "kirabo.tar.ini"},
        {"v1.2/kirabo", "v1.2/kirabo.ini"},
        {"v1.2/.kirabo", "v1.2/.ini"},
    };
    // Only the last extension is replaced: "kirabo.tar.gz" becomes "kirabo.tar.ini", and dots in
    // the folder name are ignored. A name that starts with a dot counts as all extension, so
    // ".kirabo" becomes ".ini".
    for (const auto &c : cases)
        EXPECT_EQ(startupSettingsFile(d.filePath(QString::fromUtf8(c.exe))), d.filePath(QString::fromUtf8(c.ini)))
            << c.exe;
}

// On Windows the fallback is proven in the platform suite.
#ifndef _WIN32
TEST(SettingsPath, UnwritableFolderFallsBackToTheConfigurationFolder) {
    QTemporaryDir d;
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // The configuration folder is pointed at the temporary directory, so the test writes nothing
    // outside it.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(d.filePath(QStringLiteral("config"))));
    // A folder that is not there is not writable, for root as for anyone.
    const QString ini = startupSettingsFile(d.filePath(QStringLiteral("gone/kirabo.exe")));
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    // The old value is put back before the checks, so a failing check does not leave it changed.
    qputenv("XDG_CONFIG_HOME", oldConfig);
    EXPECT_TRUE(config.startsWith(d.filePath(QStringLiteral("config"))));
    EXPECT_EQ(ini, QDir(config).filePath(QStringLiteral("kirabo.ini")));
    // The fallback folder must already exist when startupSettingsFile returns.
    EXPECT_TRUE(QFileInfo(config).isDir());
}
#endif

} // namespace
