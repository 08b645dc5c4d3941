#pragma once

#include "CycleBars.h"

#include <QWidget>

class LanguageTable;
class QPainter;

// One cycle of the line drawn as two time lines, the measured one above the estimated one, on
// the same scale: per request its request, wait, answer and delay, so that one sees where the
// time goes.
class CyclePicture : public QWidget {
    Q_OBJECT
public:
    CyclePicture(const LanguageTable &language, QWidget *parent = nullptr);

    void setBars(const QList<CycleBar> &measured, const QList<CycleBar> &estimated);
    const QList<CycleBar> &measured() const { return m_measured; }
    QSize sizeHint() const override;

    static void paint(QPainter &painter, const QRect &area, const QList<CycleBar> &measured,
                      const QList<CycleBar> &estimated, const LanguageTable &language);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const LanguageTable &m_language;
    QList<CycleBar> m_measured;
    QList<CycleBar> m_estimated;
};
