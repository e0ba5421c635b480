/*
 * Test helpers for the print checks: finding dialog controls by their caption, recording each
 * dialog as it is shown, running outside tools, and reading a written PDF's page count, paper size
 * in millimetres, fonts, font metrics and word boxes. ShownWindows records only while it exists,
 * so it must be created before the dialogs it should catch. On Windows, pdfInfo scans the raw file
 * and pdfWords just reports a failure. Elsewhere both run Poppler's pdfinfo, pdffonts and
 * pdftotext, and pdfTextReadable tells tests which case holds.
 */
#include "support/PrintTools.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>


namespace {
// PDF units are points, 72 to the inch, so 595 points times 25.4/72 gives about 209.9 mm.
constexpr double mmPerPoint = 25.4 / 72;

// Returns the first W whose text equals the UTF-8 text; a miss adds a non-fatal gtest failure
// naming the window and returns null.
template <typename W> W *withText(QWidget *window, const char *text) {
    const QString wanted = QString::fromUtf8(text);
    for (W *w : window->findChildren<W *>())
        if (w->text() == wanted)
            return w;
    ADD_FAILURE() << "no " << text << " in " << window->windowTitle().toStdString();
    return nullptr;
}
} // namespace

QRadioButton *radio(QWidget *window, const char *text) {
    return withText<QRadioButton>(window, text);
}

QPushButton *button(QWidget *window, const char *text) {
    return withText<QPushButton>(window, text);
}

ShownWindows::ShownWindows() {
    // Filtering the whole application lets Show events of every dialog pass through here,
    // including dialogs created later.
    qApp->installEventFilter(this);
}

ShownWindows::~ShownWindows() {
    qApp->removeEventFilter(this);
}

bool ShownWindows::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Show) {
        if (auto *dialog = qobject_cast<QDialog *>(watched)) {
            // Title and label texts are copied at show time, because the dialog may be gone when
            // the test asks.
            Seen s{dialog->windowTitle(), {}};
            for (QLabel *label : dialog->findChildren<QLabel *>())
                s.labels << label->text();
            seen << s;
        }
    }
    // Returning false lets every event reach its target unchanged.
    return false;
}

// Titles come in the order shown, with a repeat for each further showing.
QStringList ShownWindows::titles() const {
    QStringList out;
    for (const Seen &s : seen)
        out << s.title;
    return out;
}

QStringList ShownWindows::labelsOf(const QString &title) const {
    // The first showing with that title wins; an unknown title gives an empty list.
    for (const Seen &s : seen)
        if (s.title == title)
            return s.labels;
    return {};
}


QByteArray runTool(const QString &program, const QStringList &args) {
    QProcess p;
    p.start(program, args);
    // Waits up to 30 seconds; a timeout, crash or nonzero exit gives a failure and empty output,
    // so the parsers below match nothing and leave their fields at defaults.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " " << args.join(QLatin1Char(' ')).toStdString()
                      << " failed: " << p.errorString().toStdString() << " "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    return p.readAllStandardOutput();
}

#ifdef _WIN32
bool pdfTextReadable() {
    return false;
}

// Windows has no Poppler tools: the page count, the paper and the fonts are
// read from the file's own dictionaries, which the PDF writer leaves
// uncompressed.
PdfInfo pdfInfo(const QString &path) {
    PdfInfo info;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return info;
    }
    const QString bytes = QString::fromLatin1(file.readAll());
    // The lookahead keeps /Pages, the page tree node, from being counted as a page.
    info.pages = static_cast<int>(bytes.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"))));
    // Only the first box that starts at 0 0 is read; [0 0 595 842] gives about 209.9 by 297.0 mm.
    const auto box = QRegularExpression(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)\\s*\\]"))
                         .match(bytes);
    if (box.hasMatch()) {
        info.widthMm = box.captured(1).toDouble() * mmPerPoint;
        info.heightMm = box.captured(2).toDouble() * mmPerPoint;
    }
    const auto rot = QRegularExpression(QStringLiteral("/Rotate\\s+(\\d+)")).match(bytes);
    // A rotation of 90 or 270 swaps width and height; 0 or 180 keeps them.
    if (rot.hasMatch() && rot.captured(1).toInt() % 180 != 0)
        std::swap(info.widthMm, info.heightMm);
    auto fonts = QRegularExpression(QStringLiteral("/BaseFont\\s*/([^\\s/]+)")).globalMatch(bytes);
    while (fonts.hasNext())
        info.fonts += fonts.next().captured(1) + QLatin1Char('\n');
    const auto ascent = QRegularExpression(QStringLiteral("/Ascent\\s+(-?[\\d.]+)")).match(bytes);
    const auto descent = QRegularExpression(QStringLiteral("/Descent\\s+(-?[\\d.]+)")).match(bytes);
    // Only the first /Ascent and /Descent in the file are read; a missing one gives 0.
    info.ascent = ascent.hasMatch() ? ascent.captured(1).toDouble() : 0;
    info.descent = descent.hasMatch() ? descent.captured(1).toDouble() : 0;
    return info;
}

QList<PdfWord> pdfWords(const QString &, int) {
    ADD_FAILURE() << "no tool reads a PDF's words here";
    return {};
}
#else
bool pdfTextReadable() {
    return true;
}

PdfInfo pdfInfo(const QString &path) {
    PdfInfo info;
    const QString text = QString::fromUtf8(runTool(QStringLiteral("pdfinfo"), {path}));
    const auto pages =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption).match(text);
    if (pages.hasMatch())
        info.pages = pages.captured(1).toInt();
    const auto size = QRegularExpression(QStringLiteral("^Page size:\\s+([\\d.]+) x ([\\d.]+) pts"),
                                         QRegularExpression::MultilineOption)
                          .match(text);
    if (size.hasMatch()) {
        info.widthMm = size.captured(1).toDouble() * mmPerPoint;
        info.heightMm = size.captured(2).toDouble() * mmPerPoint;
    }
    // A page turned by a /Rotate entry would only look landscape.
    const auto rot =
        QRegularExpression(QStringLiteral("^Page rot:\\s+(\\d+)$"), QRegularExpression::MultilineOption).match(text);
    if (rot.hasMatch() && rot.captured(1).toInt() % 180 != 0)
        std::swap(info.widthMm, info.heightMm);
    // The fonts field holds pdffonts' whole table as printed.
    info.fonts = QString::fromUtf8(runTool(QStringLiteral("pdffonts"), {path}));
    QFile file(path);
    // If the file cannot be opened, ascent and descent keep their defaults and no failure is
    // added.
    if (file.open(QIODevice::ReadOnly)) {
        const QString bytes = QString::fromLatin1(file.readAll());
        const auto ascent = QRegularExpression(QStringLiteral("/Ascent\\s+(-?[\\d.]+)")).match(bytes);
        const auto descent = QRegularExpression(QStringLiteral("/Descent\\s+(-?[\\d.]+)")).match(bytes);
        info.ascent = ascent.hasMatch() ? ascent.captured(1).toDouble() : 0;
        info.descent = descent.hasMatch() ? descent.captured(1).toDouble() : 0;
    }
    return info;
}

QList<PdfWord> pdfWords(const QString &path, int page) {
    QList<PdfWord> words;
    const QString number = QString::number(page);
    // Giving -f and -l the same number limits the output to that one page; "-" sends the XHTML to
    // standard output.
    QXmlStreamReader xml(runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), number,
                                                               QStringLiteral("-l"), number, path, QStringLiteral("-")}));
    while (!xml.atEnd()) {
        // Page, flow and other elements are skipped; only word elements become PdfWords.
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("word"))
            continue;
        const auto a = xml.attributes();
        PdfWord w;
        w.left = a.value(QLatin1String("xMin")).toDouble() * mmPerPoint;
        w.top = a.value(QLatin1String("yMin")).toDouble() * mmPerPoint;
        w.right = a.value(QLatin1String("xMax")).toDouble() * mmPerPoint;
        w.bottom = a.value(QLatin1String("yMax")).toDouble() * mmPerPoint;
        // Reading the element text also moves the reader past the word's end tag.
        w.text = xml.readElementText();
        words << w;
    }
    return words;
}
#endif
