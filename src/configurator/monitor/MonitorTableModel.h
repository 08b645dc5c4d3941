#pragma once

#include "MonitorReport.h"

#include <QAbstractTableModel>

class LanguageTable;

// The monitor's table: one line per row of both tables, then the requests that match no row, each
// with its state in the watch's colours.
class MonitorTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        Table,
        Row,
        Request,
        State,
        Requests,
        Period,
        Answers,
        Failures,
        Response,
        Values,
        ColumnCount
    };

    MonitorTableModel(const LanguageTable &language, QObject *parent = nullptr);

    void setReport(const MonitorReport &report);
    const MonitorReport &report() const { return m_report; }
    // The configuration row of a table line, or nullptr for a request that matches no row.
    const TrialRow *planAt(int line) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // The titles after a change of language.
    void retranslate();

private:
    QString text(int line, int column) const;
    QColor colour(int line) const;

    const LanguageTable &m_language;
    MonitorReport m_report;
};
