// moonrig: the two-station Earth-Moon-Earth link calculator.
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QIcon>
#include <QTimer>

#include <cstdlib>

#include "files/home_file.h"
#include "link/calculator.h"
#include "main_window.h"
#include "moon_source.h"
#include "program_dir.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Moonrig");
    QApplication::setApplicationVersion(MOONRIG_VERSION);
    // The installed desktop entry and icon carry this id; from a build tree there is no such icon.
    QApplication::setDesktopFileName("org.moonrig.Moonrig");
    QApplication::setWindowIcon(QIcon::fromTheme("org.moonrig.Moonrig"));

    const QString programDir = moonrig::app::ProgramDirectory();

    moonrig::Calculator calc;
    // Where the home station is: from its file, or the start values when there is none yet
    // (on the very first start the program directory is made by the window's start-up).
    moonrig::files::HomeFile homeFile;
    moonrig::files::ReadHomeData(homeFile, QDir(programDir).filesystemAbsolutePath(), calc.home);
    moonrig::app::WireEphemeris(calc);
    moonrig::app::MainWindow window(calc, programDir);
    // For timing the start-up: leave as soon as the main window has been drawn.
    if (qEnvironmentVariableIsSet("MOONRIG_EXIT_AFTER_FIRST_PAINT")) {
        struct FirstPaint : QObject {
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Paint) QTimer::singleShot(0, [] { std::_Exit(0); });
                return false;
            }
        };
        window.installEventFilter(new FirstPaint);
    }
    window.show();
    return app.exec();
}
