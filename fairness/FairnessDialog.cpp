/*
 * Runs a fairness check of the prepared class's draw and shows it as it grows. Start reads the
 * seed and the number of draws and builds a fresh audit::FairnessCheck. A zero-interval timer then
 * calls step, which advances the check for one short slice per turn of the event loop and redraws
 * the table at most every quarter second. Stop, whether from the button, the end of the check or a
 * failed step, keeps what was drawn and shows the final table and sentence. The check object is
 * the only state the table reads from, so showPicture draws an empty table until start has made
 * one.
 */
#include "fairness/FairnessDialog.h"

#include "audit/FairnessCheck.h"
#include "widgets/Dialogs.h"
#include "widgets/Guard.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// One slice of work between two looks at the event loop.
constexpr std::chrono::milliseconds slice(20);
// How often the picture follows the counts while the check runs.
constexpr int pictureEveryMs = 250;

// A cell's colour for a difference this many standard deviations from
// none: white near none, red where the spin gave more, blue where it gave
// fewer, darker the less chance alone explains it. Lightness carries the
// size, so that the picture reads without telling red from blue, and on a
// projector's pale screen.
QColor differenceColour(double deviations) {
    // Within about one standard deviation chance alone is the rule: white.
    const double strength = std::clamp((std::abs(deviations) - 1) / 4, 0.0, 1.0);
    // Example: 3 deviations gives strength (3 − 1) / 4 = 0.5 and lightness 255 − 0.5 × 170 = 170;
    // 5 or more deviations reaches the darkest shade, 85.
    const int lightness = static_cast<int>(std::lround(255 - strength * (255 - 85)));
    return QColor::fromHsl(deviations > 0 ? 0 : 215, 210, lightness);
}

QString signedNumber(long n) {
    // Negative numbers take the typographic minus sign, not a hyphen, and zero has no sign.
    return n > 0 ? QStringLiteral("+%1").arg(n) : n < 0 ? QStringLiteral("−%1").arg(-n) : QStringLiteral("0");
}

} // namespace

FairnessDialog::FairnessDialog(QWidget *parent, const ClassSession &prepared, std::uint32_t firstSeed)
    : QDialog(parent), session(prepared) {
    setObjectName(QStringLiteral("FairnessDialog"));
    setWindowTitle(QStringLiteral("公平性の確認"));
    auto *column = new QVBoxLayout(this);

    auto *explanation = new QLabel(
        QStringLiteral("このクラスの席替えを、くじ引きと同じやり方で何回も引き、どの生徒がどの行になったかを数えます。"
                       "同じ回数だけ引いた「見本のくじ」（条件を守る席の決め方のどれもが同じ確率で出るくじ）と比べます。"),
        this);
    explanation->setWordWrap(true);
    column->addWidget(explanation);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("回数:"), this));
    draws = new QSpinBox(this);
    draws->setObjectName(QStringLiteral("Draws"));
    // The same range bounds every check, because start passes this value straight to the check.
    draws->setRange(100, 100'000);
    draws->setSingleStep(100);
    draws->setValue(2000);
    draws->setSuffix(QStringLiteral(" 回"));
    top->addWidget(draws);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("乱数の種:"), this));
    // Ten characters fit the largest 32-bit seed; text that overflows it fails toUInt in start and
    // is refused there.
    seed = new QLineEdit(QString::number(firstSeed), this);
    seed->setObjectName(QStringLiteral("Seed"));
    seed->setToolTip(QStringLiteral("同じ種と回数で確認すれば、同じ結果になります"));
    seed->setMaxLength(10);
    top->addWidget(seed);
    startButton = new QPushButton(QStringLiteral("開始"), this);
    startButton->setObjectName(QStringLiteral("Start"));
    startButton->setDefault(true);
    top->addWidget(startButton);
    stopButton = new QPushButton(QStringLiteral("中止"), this);
    stopButton->setObjectName(QStringLiteral("Stop"));
    stopButton->setAutoDefault(false);
    stopButton->setEnabled(false);
    top->addWidget(stopButton);
    top->addStretch(1);
    column->addLayout(top);

    progress = new QProgressBar(this);
    progress->setObjectName(QStringLiteral("Progress"));
    // This range holds only until start sets it from the check's own count.
    progress->setRange(0, draws->value());
    progress->setValue(0);
    progress->setFormat(QStringLiteral("%v / %m 回"));
    column->addWidget(progress);

    auto *legendRow = new QHBoxLayout;
    perSeat = new QCheckBox(QStringLiteral("席ごと"), this);
    perSeat->setObjectName(QStringLiteral("PerSeat"));
    legendRow->addWidget(perSeat);
    auto *legend = new QLabel(QStringLiteral("数字は見本より多く出た回数（＋）、少なく出た回数（−）。"
                                             "赤は多い、青は少ない。色が濃いほど偶然では起こりにくい差です。"),
                              this);
    legend->setWordWrap(true);
    legendRow->addWidget(legend, 1);
    column->addLayout(legendRow);

    picture = new QTableWidget(this);
    picture->setObjectName(QStringLiteral("Picture"));
    picture->setEditTriggers(QAbstractItemView::NoEditTriggers);
    picture->setSelectionMode(QAbstractItemView::NoSelection);
    QFont large = picture->font();
    large.setPixelSize(16);
    picture->setFont(large);
    column->addWidget(picture, 1);

    sentence = new QLabel(this);
    sentence->setObjectName(QStringLiteral("Sentence"));
    sentence->setWordWrap(true);
    QFont big = sentence->font();
    big.setPixelSize(18);
    sentence->setFont(big);
    column->addWidget(sentence);

    auto *close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setAutoDefault(false);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(close);
    column->addLayout(bottom);

    work = new QTimer(this);
    // An interval of zero fires whenever the event loop is idle, so each slice of work alternates
    // with the handling of input and painting.
    work->setInterval(0);

    // The timer's step also passes stop as a second action, and the start button passes none;
    // runGuarded's own code decides what it does with them.
    connect(startButton, &QPushButton::clicked, this, [this] { runGuarded([this] { start(); }); });
    connect(stopButton, &QPushButton::clicked, this, [this] { stop(); });
    connect(work, &QTimer::timeout, this, [this] { runGuarded([this] { step(); }, [this] { stop(); }); });
    // Toggling between seats and rows only redraws from the same counts; nothing is drawn again.
    connect(perSeat, &QCheckBox::toggled, this, [this] { showPicture(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    resize(760, 620);
}

FairnessDialog::~FairnessDialog() = default;

void FairnessDialog::done(int result) {
    // Stops the slices before the dialog closes, so that no step runs after the dialog is done.
    work->stop();
    QDialog::done(result);
}

void FairnessDialog::start() {
    bool ok = false;
    const std::uint32_t value = seed->text().trimmed().toUInt(&ok);
    if (!ok) {
        messageDlg(QStringLiteral("乱数の種は 0 から 4294967295 までの整数です"), MsgKind::Warning, {MsgButton::Ok});
        return;
    }
    // Replacing the unique_ptr destroys any earlier check, so a new run starts from zero with the
    // seed just read.
    check = std::make_unique<audit::FairnessCheck>(session, draws->value(), value);
    progress->setRange(0, check->draws());
    progress->setValue(0);
    sentence->clear();
    showPicture();
    // The inputs stay locked while a check runs, because the spin box and seed are read only in
    // start.
    for (QWidget *w : std::initializer_list<QWidget *>{draws, seed, startButton})
        w->setEnabled(false);
    stopButton->setEnabled(true);
    sincePicture.start();
    work->start();
}

void FairnessDialog::step() {
    // Works for about one slice and then returns, so a long check never blocks the window.
    check->advance(slice);
    progress->setValue(check->drawn());
    if (check->finished()) {
        stop();
    } else if (sincePicture.elapsed() >= pictureEveryMs) {
        showPicture();
        sincePicture.restart();
    }
}

void FairnessDialog::stop() {
    work->stop();
    for (QWidget *w : std::initializer_list<QWidget *>{draws, seed, startButton})
        w->setEnabled(true);
    stopButton->setEnabled(false);
    // Without a check (stopped before any start) there is no count to show, only the buttons to
    // restore.
    if (!check)
        return;
    progress->setValue(check->drawn());
    showPicture();
    sentence->setText(check->sentence());
}

void FairnessDialog::showPicture() {
    // clear drops items and header labels but keeps the table's size, so an empty table must also
    // set both counts to zero.
    picture->clear();
    if (!check) {
        picture->setRowCount(0);
        picture->setColumnCount(0);
        return;
    }
    const bool seats = perSeat->isChecked();
    const QStringList &columns = seats ? check->seats() : check->seatRows();
    picture->setRowCount(static_cast<int>(check->students().size()));
    picture->setColumnCount(static_cast<int>(columns.size()));
    picture->setVerticalHeaderLabels(check->students());
    picture->setHorizontalHeaderLabels(columns);
    // The reference's counts scaled to the spin's number of draws, should
    // a stop have left them a seating apart.
    const bool compared = !check->referenceOutOfReach() && check->referenceDrawn() > 0;
    // Example: 2000 spin draws against 1999 reference draws gives a scale of about 1.0005.
    const double scale = compared ? double(check->drawn()) / check->referenceDrawn() : 0;
    for (int s = 0; s < picture->rowCount(); ++s)
        for (int c = 0; c < picture->columnCount(); ++c) {
            const int spin = seats ? check->spinAtSeat(s, c) : check->spinInRow(s, c);
            const int reference = seats ? check->referenceAtSeat(s, c) : check->referenceInRow(s, c);
            auto *item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            if (!compared) {
                item->setText(QString::number(spin));
                item->setToolTip(QStringLiteral("くじ %1回").arg(spin));
            } else if (spin == 0 && reference == 0) {
                // A place the conditions never give the student: grey, no number.
                item->setBackground(QColor(224, 224, 224));
                item->setToolTip(QStringLiteral("くじ 0回 ／ 見本 0回"));
            } else {
                const double difference = spin - reference * scale;
                // Treats both counts as Poisson, with the spin's variance equal to spin and the
                // scaled reference's equal to reference × scale². Example: spin 30, reference 20,
                // scale 1 gives a difference of 10 and a spread of √50 ≈ 7.07, so 1.41 deviations:
                // a pale red cell showing +10.
                const double spread = std::sqrt(spin + reference * scale * scale);
                const QColor colour = differenceColour(spread > 0 ? difference / spread : 0);
                item->setText(signedNumber(std::lround(difference)));
                item->setBackground(colour);
                // White text goes on colours darker than lightness 150 so the number stays
                // readable.
                item->setForeground(colour.lightness() < 150 ? Qt::white : Qt::black);
                item->setToolTip(QStringLiteral("くじ %1回 ／ 見本 %2回").arg(spin).arg(reference));
            }
            picture->setItem(s, c, item);
        }
    picture->resizeColumnsToContents();
}
