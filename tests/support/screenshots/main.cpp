// Draws each window of the configurator against a throw-away program folder and saves it as a
// PNG picture, for the documentation. Usage: gw_screenshots OUTPUT_FOLDER [LANGUAGE_FOLDER]
// Each picture is one function below; add a line to the table in main() for a new window.

#include "ShellFixture.h"
#include "TFAbout.h"
#include "TFGatewrightFirmWare.h"
#include "TFNew_Project.h"
#include "TFOpenConf.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTextStream>
#include <functional>

namespace {

// Shows a window, lets it lay itself out and paint, and returns its picture.
QPixmap picture(QWidget *window)
{
    window->show();
    QApplication::processEvents();
    const QPixmap result = window->grab();
    window->hide();
    return result;
}

QPixmap mainWindow(ShellFixture &fixture)
{
    return picture(&fixture.window());
}

QPixmap newConfiguration(ShellFixture &fixture)
{
    auto *dialog = fixture.window().findChild<TFNew_Project *>();
    dialog->show();
    dialog->findChild<QLineEdit *>(QStringLiteral("E_New_Proj"))->setText(QStringLiteral("Line 5 Packaging"));
    const QPixmap result = dialog->grab();
    dialog->hide();
    return result;
}

QPixmap openConfiguration(ShellFixture &fixture)
{
    return picture(fixture.window().findChild<TFOpenConf *>());
}

QPixmap about(ShellFixture &fixture)
{
    return picture(fixture.window().findChild<TFAbout *>());
}

// A program folder with a few configurations, one of them open, and the shipped language files.
void prepare(ShellFixture &fixture, const QString &languageFolder)
{
    for (const char *name : {"Boiler House", "Line 4 Conveyor", "Plant A", "Test Bench"})
        fixture.makeFolder(QStringLiteral("PROJECTS/%1/bin").arg(QLatin1String(name)));
    if (!languageFolder.isEmpty()) {
        const QDir source(languageFolder);
        for (const QString &file : source.entryList(QDir::Files))
            QFile::copy(source.filePath(file), fixture.path(QStringLiteral("LANGUAGE/") + file));
    }
    fixture.writeSettings(QStringLiteral("Line 4 Conveyor"));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    QTextStream err(stderr);
    if (arguments.size() < 2) {
        err << "Usage: gw_screenshots OUTPUT_FOLDER [LANGUAGE_FOLDER]\n";
        return 2;
    }
    const QDir output(arguments.at(1));
    if (!QDir().mkpath(output.path())) {
        err << "Cannot create " << output.path() << "\n";
        return 1;
    }

    ShellFixture fixture;
    fixture.makeFolder(QStringLiteral("LANGUAGE"));
    prepare(fixture, arguments.size() > 2 ? arguments.at(2) : QString());
    fixture.start();

    const QList<QPair<QString, std::function<QPixmap(ShellFixture &)>>> shots = {
        {QStringLiteral("main-window.png"), mainWindow},
        {QStringLiteral("new-configuration.png"), newConfiguration},
        {QStringLiteral("open-configuration.png"), openConfiguration},
        {QStringLiteral("about.png"), about},
    };
    int failures = 0;
    for (const auto &[file, shoot] : shots) {
        const QString target = output.filePath(file);
        if (shoot(fixture).save(target)) {
            QTextStream(stdout) << target << "\n";
        } else {
            err << "Cannot write " << target << "\n";
            ++failures;
        }
    }
    fixture.stop();
    return failures == 0 ? 0 : 1;
}
