#pragma once

#include "ConfiguratorState.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class TFGatewrightFirmWare;

// A folder that plays the part of the executable's folder, with helpers to lay out its data and
// to start the main window on it. Nothing outside the temporary folder is read or written.
class ShellFixture {
public:
    ShellFixture();
    ~ShellFixture();

    bool isValid() const { return folder.isValid(); }
    QString exeFolder() const { return folder.path(); }
    QString path(const QString &relative) const { return folder.filePath(relative); }
    QString projects() const { return path(QStringLiteral("PROJECTS")); }

    void writeFile(const QString &relative, const QByteArray &content) const;
    QByteArray readFile(const QString &relative) const;
    void makeFolder(const QString &relative) const;
    // The settings file as the program writes it, with the given open configuration and language.
    void writeSettings(const QString &projectName, const QString &language = QStringLiteral("English")) const;
    // Names of the entries of a folder (folders end in "/"), hidden ones included, in name order.
    QStringList entries(const QString &relative) const;

    // A fresh state on the folder and a main window on it, created as the program does at start.
    TFGatewrightFirmWare &start();
    // Ends the run of start(): the window is closed (which writes the settings) and destroyed.
    void stop();
    ConfiguratorState &state() { return *currentState; }
    TFGatewrightFirmWare &window() { return *currentWindow; }

private:
    QTemporaryDir folder;
    std::unique_ptr<ConfiguratorState> currentState;
    std::unique_ptr<TFGatewrightFirmWare> currentWindow;
};
