#pragma once

#include "UpdateCommandLine.h"
#include "UpdateResult.h"
#include "UpdaterTexts.h"

#include <QString>
#include <QStringList>
#include <array>
#include <set>
#include <vector>

// What the updater says besides its three status lines: the line under them while an update
// runs (the port in use, a device that does not answer, the reason of a failure) and the
// verdict at the end, which names the parts that were not carried out and why.
class UpdateStory {
public:
    enum class Part { FirmwareWrite, FirmwareReadBack, ImageWrite, ImageReadBack, StartApplication };

    explicit UpdateStory(const UpdateCommandLine &fields);

    // "/dev/ttyUSB0, 115200 8N1"
    static QString portLine(const QString &port);
    // A block (or the check record) is sent again; 'unanswered' when the device said nothing.
    static QString retryLine(quint32 address, int attempt, int maxAttempts, bool unanswered);
    // The reason of a failure on a status line (StatusText::Row), prefixed with the line's name.
    static QString failureLine(int row, const QString &reason);

    void begin(Part part) { m_begun.insert(part); }
    // Keeps the first failure: the one that stopped the run.
    void failed(int row, const QString &reason);
    void startFrameFailed(const QString &reason) { m_startFailure = reason; }
    // The system refused the port (permission, another program): the verdict then does not ask
    // about the boot loader or the port's name.
    void portRefused() { m_portRefused = true; }

    QString verdict(UpdateResult::Kind result) const;
    // The parts asked for that never began, in the order they would have run ("firmware write and
    // read-back" when both).
    QStringList partsNotCarriedOut() const;

private:
    QString whyNotCarriedOut(UpdateResult::Kind result) const;
    // "Run the update again before using the device; missing: …": the device stays in its boot
    // loader, and the user learns which parts it lacks.
    QString whatToDoNext() const;
    std::vector<UpdaterTexts::Id> partsNotBegun() const;

    UpdateCommandLine m_fields;
    std::set<Part> m_begun;
    int m_failedRow = -1;
    QString m_failure;
    QString m_startFailure;
    bool m_portRefused = false;
};
