#pragma once

#include "FloatWords.h"

#include <QByteArray>
#include <QString>

class BusTrial;
class LanguageTable;

// The rows of a finished trial and its summary, as a text table or as JSON.
class TryReport {
public:
    TryReport(const BusTrial &trial, const LanguageTable &language, FloatWords::Order order, bool cyclic)
        : m_trial(trial), m_language(language), m_order(order), m_cyclic(cyclic)
    {
    }

    QString table() const;
    QByteArray json() const;

private:
    const BusTrial &m_trial;
    const LanguageTable &m_language;
    FloatWords::Order m_order;
    bool m_cyclic;
};
