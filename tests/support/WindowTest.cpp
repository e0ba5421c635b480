/*
 * Gives each test a temporary HOME, configuration folder, program folder, user data folder and
 * Documents folder, and a window built on a fresh ClassSession; TearDown destroys the window
 * before its session and clears the folder overrides. The free helpers drive grids as a user
 * would, sending mouse presses to the viewport and typing through the cell editor.
 */
#include "support/WindowTest.h"

#include "projector/Projector.h"

#include "platform/System.h"

#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QtTest/QTest>

void WindowTest::SetUp() {
    ASSERT_TRUE(dir.isValid());
    // HOME is saved here so TearDown can put it back.
    oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(dir.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral(".config"))));
    sys::setExecutablePathForTesting(exePath());
    sys::setUserDataFolderForTesting(dataFolder());
    sys::setDocumentsFolderForTesting(dir.filePath(QStringLiteral("Documents")));
}

void WindowTest::TearDown() {
    // The window goes first because it was built on a reference to the session.
    window.reset();
    classSession.reset();
    sys::setExecutablePathForTesting(QString());
    sys::setUserDataFolderForTesting(QString());
    sys::setDocumentsFolderForTesting(QString());
    qputenv("HOME", oldHome);
}

TForm1 &WindowTest::createWindow() {
    // The old window is dropped before its session is replaced, so it never outlives the session
    // it refers to.
    window.reset();
    classSession = std::make_unique<ClassSession>();
    window = std::make_unique<TForm1>(*classSession);
    window->show();
    return *window;
}

ProjectorView *visibleProjector(QObject &window) {
    auto *view = window.findChild<ProjectorView *>(QStringLiteral("Projector"));
    return view && view->isVisible() ? view : nullptr;
}

SjisText sj(const char *utf8) {
    return SjisText::lit(utf8);
}

QString cellText(const StringGrid *grid, int col, int row) {
    return grid->cell(col, row).toUnicode();
}

void clickGrid(StringGrid *grid, QPoint clientPoint, Qt::MouseButton button) {
    // Mouse events go to the viewport, so the client-area point is shifted by the grid's viewport
    // offset.
    const QPoint v = clientPoint - grid->viewportOffset();
    QTest::mousePress(grid->viewport(), button, Qt::NoModifier, v);
    QTest::mouseRelease(grid->viewport(), button, Qt::NoModifier, v);
}

void clickCell(StringGrid *grid, int col, int row, Qt::MouseButton button) {
    clickGrid(grid, grid->cellRect(col, row).center(), button);
}

QByteArray readFile(const QString &path) {
    QFile f(path);
    // A file that cannot be opened reads as empty.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

void typeIntoCell(StringGrid *grid, int col, int row, const QString &text) {
    // Model rows leave out the fixed rows: with one fixed row, grid row 1 is model row 0.
    const QModelIndex idx = grid->model()->index(row - grid->fixedRows(), col);
    grid->setCurrentIndex(idx);
    grid->edit(idx);
    auto *editor = grid->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    editor->insert(text);
    QTest::keyClick(editor, Qt::Key_Return);
    // Lets pending events run so the edit has reached the grid before the test reads it.
    QTest::qWait(10);
}
