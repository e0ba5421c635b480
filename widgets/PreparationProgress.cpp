/*
 * Reports a long preparation through repeated calls to step; no dialog appears until 400 ms have
 * passed since construction, so quick work shows nothing, and after that step reports whether the
 * user cancelled.
 */
#include "widgets/PreparationProgress.h"

#include <QProgressDialog>

namespace {
int momentMs = 400;
} // namespace

void PreparationProgress::setMomentForTesting(int ms) {
    momentMs = ms;
}

PreparationProgress::PreparationProgress(QWidget *window, QString label) : window(window), label(std::move(label)) {
    clock.start();
}

PreparationProgress::~PreparationProgress() = default;

bool PreparationProgress::step(int done, int of) {
    if (!box && clock.elapsed() >= momentMs) {
        box = std::make_unique<QProgressDialog>(label, QStringLiteral("中止"), 0, of, window);
        box->setObjectName(QStringLiteral("PreparationProgress"));
        box->setWindowTitle(QStringLiteral("準備"));
        box->setWindowModality(Qt::WindowModal);
        box->setMinimumDuration(0);
        // Reaching the maximum then neither resets nor hides the box, so a later step can still
        // read a cancel.
        box->setAutoReset(false);
        box->setAutoClose(false);
        box->show();
    }
    if (!box)
        return true;
    box->setMaximum(of);
    // A window-modal box takes the window's events while it stands.
    box->setValue(done);
    return !box->wasCanceled();
}
