#pragma once

#include <QString>
#include <QStringList>

// The command line of ser-update: the updater's seven arguments and a few options.
class SerUpdateOptions {
public:
    QStringList updaterArguments; // port, four option words, firmware file, image folder
    int retries = 0;              // 0: the link's default
    bool quiet = false;
    QString traceFile;
    bool helpRequested = false;
    QString readImageFolder;       // --read-image DIR: read the configuration image out of the device
    bool startApplication = false; // --start: with --read-image, start the application afterwards
    bool probe = false;            // --probe: only ask whether the boot loader answers on PORT

    bool readsImage() const { return !readImageFolder.isEmpty(); }

    // Reads the arguments after the program's name; returns an empty text or the problem.
    QString parse(const QStringList &arguments);

    static QString usage();

private:
    QString readImageProblem() const;
};
