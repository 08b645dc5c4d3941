#pragma once

#include <QAbstractTableModel>

class BusTrial;
class LanguageTable;

// The rows of a trial for the window: one line per row of both tables, its outcome by colour and
// icon, values, time and, after a cyclic trial, counts and periods. A row's update signals only
// that row's cells.
class TrialTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Row, Request, Outcome, Values, Time, Counts, Period, CyclicTime, ColumnCount };

    TrialTableModel(const BusTrial &trial, const LanguageTable &language, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // A new plan or language: everything again.
    void reset();
    void rowUpdated(int row);

private:
    QString text(int row, int column) const;

    const BusTrial &m_trial;
    const LanguageTable &m_language;
};
