/*
 * Lays out files in a temporary folder and runs the main window on it. start() builds a state that
 * points at the folder, then a window that is given this state by reference, so the window has to
 * be destroyed before the state is replaced or freed. Files the window should find at start are
 * written before start().
 */
#include "ShellFixture.h"

#include "SettingsFile.h"
#include "TFGatewrightFirmWare.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

ShellFixture::ShellFixture()
{
    // A data folder used before: a first start would lay out the sample configuration, which
    // the tests do not expect in their lists.
    makeFolder(QStringLiteral("PROJECTS"));
}

ShellFixture::~ShellFixture()
{
    // The window goes while the state and the folder still exist. Unlike stop(), this does not
    // call close() first.
    currentWindow.reset();
}

void ShellFixture::writeFile(const QString &relative, const QByteArray &content) const
{
    const QString target = path(relative);
    QDir().mkpath(QFileInfo(target).path());
    // Missing parent folders have just been made; WriteOnly empties a file that already exists.
    QFile file(target);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

QByteArray ShellFixture::readFile(const QString &relative) const
{
    QFile file(path(relative));
    // A file that is missing or cannot be opened reads the same as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void ShellFixture::makeFolder(const QString &relative) const
{
    QDir().mkpath(path(relative));
}

void ShellFixture::writeSettings(const QString &projectName, const QString &language) const
{
    ConfiguratorState settings;
    settings.Project_Name = projectName;
    settings.Language_Name = language;
    writeFile(QStringLiteral("Gatewright.xml"), SettingsFile::compose(settings));
}

QStringList ShellFixture::entries(const QString &relative) const
{
    QStringList result;
    const QFileInfoList infos =
        QDir(path(relative))
            .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &info : infos)
        result << info.fileName() + (info.isDir() ? QStringLiteral("/") : QString());
    return result;
}

TFGatewrightFirmWare &ShellFixture::start()
{
    // A window from an earlier start() must go first, because the next line frees the state it
    // refers to.
    currentWindow.reset();
    currentState = std::make_unique<ConfiguratorState>();
    currentState->setExeFolder(folder.path());
    currentWindow = std::make_unique<TFGatewrightFirmWare>(*currentState);
    return *currentWindow;
}

void ShellFixture::stop()
{
    // Does nothing without a window, so a second stop() is harmless. The state is kept and can
    // still be read through state(), but window() must not be used until the next start().
    if (currentWindow)
        currentWindow->close();
    currentWindow.reset();
}
