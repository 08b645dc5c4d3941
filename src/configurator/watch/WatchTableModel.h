#pragma once

#include "WatchReport.h"

#include <QAbstractTableModel>

class LanguageTable;

// The watch's table: one row per configured identifier, then the identifiers nobody configured.
// A new report changes only the cells whose text changed, so the view does not flicker and keeps
// its selection; rows are only ever added (identifiers seen for the first time) or reset (a new
// watch).
class WatchTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        Table,
        Row,
        Mnemonic,
        Cob,
        Frames,
        LastData,
        LastTime,
        MeanMs,
        ShortestMs,
        LongestMs,
        PlannedMs,
        State,
        ColumnCount
    };
    // The role that gives the index of a configured row's line, -1 for an identifier nobody configured.
    static constexpr int LineRole = Qt::UserRole;

    explicit WatchTableModel(const LanguageTable &language, QObject *parent = nullptr);

    void setReport(const WatchReport &report);
    const WatchReport &report() const { return m_report; }
    // Texts of a new language: every cell may change.
    void languageChanged();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    static QColor stateColour(WatchReport::State state);

private:
    QString text(int row, int column) const;
    QString lineText(const WatchReport::Line &line, int column) const;
    QString unknownText(const WatchReport::Unknown &unknown, int column) const;
    QColor rowColour(int row) const;

    const LanguageTable &m_language;
    WatchReport m_report;
};
