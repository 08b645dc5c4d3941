#pragma once

#include "WatchReport.h"

#include <QWidget>

// The watch as a picture: the bus load over the watched time (with its time axis) against the
// estimate, and each
// configured cyclic frame's measured period (mean, with its shortest and longest) as a bar against
// its planned period.
class WatchPicture : public QWidget {
    Q_OBJECT
public:
    explicit WatchPicture(QWidget *parent = nullptr);

    void setReport(const WatchReport &report);
    void setTitles(const QString &load, const QString &periods);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintLoad(QPainter &painter, const QRect &area) const;
    void paintPeriods(QPainter &painter, const QRect &area) const;
    void paintTimeAxis(QPainter &painter, const QRect &plot, double seconds) const;

    WatchReport m_report;
    QString m_loadTitle;
    QString m_periodTitle;
};
