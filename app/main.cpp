#include "app/Application.h"
#include "app/Main.h"
#include "audit/Audit.h"
#include "platform/System.h"
#include "settings/SettingsPath.h"

#include <QApplication>
#include <QCoreApplication>
#include <QScreen>

#include <cstdio>

int main(int argc, char *argv[]) {
    // The fairness audit draws from the command line, with no window and no
    // display needed.
    {
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments << QString::fromLocal8Bit(argv[i]);
        if (audit::asked(arguments)) {
            QCoreApplication app(argc, argv);
            QString problem;
            const int code = audit::main(QCoreApplication::arguments(), startupSettingsFile(sys::executablePath()),
                                         problem);
            if (!problem.isEmpty())
                std::fputs(("kirabo: " + problem + '\n').toLocal8Bit().constData(), stderr);
            return code;
        }
    }
    // Without a display Qt would abort with a backtrace; one clear line is kinder.
    if (!sys::hasDisplay()) {
        std::fputs("kirabo: no graphical display found (DISPLAY is not set); start it from a desktop session.\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    initApplication(app);
    ClassSession session;
    TForm1 form(session);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect r = form.frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        form.move(r.topLeft());
    }
    form.show();
    // A draw an earlier run left unsaved comes first; the teacher may take it up.
    if (!form.resumeUnfinishedDraw())
        form.openFromCommandLine(QApplication::arguments());
    return app.exec();
}
