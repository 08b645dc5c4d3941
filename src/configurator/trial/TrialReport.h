#pragma once

#include <QByteArray>
#include <QString>

class BusTrial;
class LanguageTable;

// The rows of a finished trial and its summary, as a text table or as JSON: what the command line
// prints and the window saves.
class TrialReport {
public:
    TrialReport(const BusTrial &trial, const LanguageTable &language, bool cyclic)
        : m_trial(trial), m_language(language), m_cyclic(cyclic)
    {
    }

    QString table() const;
    QByteArray json() const;

private:
    const BusTrial &m_trial;
    const LanguageTable &m_language;
    bool m_cyclic;
};
