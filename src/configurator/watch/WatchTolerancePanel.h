#pragma once

#include <QWidget>

class LanguageTable;
class QDoubleSpinBox;
class QLabel;
struct WatchPlan;

// The tolerances of the judgement: a gap longer than the late factor's planned periods is late, a
// mean period under the too-often factor's planned periods is too often. They take effect at the
// next Start or log opened, never on a watch already running.
class WatchTolerancePanel : public QWidget {
    Q_OBJECT
public:
    // The bounds of the command line's --late-factor and --too-often-factor.
    static constexpr double LeastFactor = 0.01;
    static constexpr double MostLateFactor = 100;
    static constexpr double MostTooOftenFactor = 1;

    WatchTolerancePanel(const LanguageTable &language, QWidget *parent = nullptr);
    void Set_Lang();
    // Sets the plan's tolerances to the ones shown.
    void applyTo(WatchPlan &plan) const;

private:
    QDoubleSpinBox *addFactor(const char *name, QLabel *&label, double most, double step, double value);

    const LanguageTable &m_language;
    QLabel *L_LateFactor = nullptr;
    QDoubleSpinBox *E_LateFactor = nullptr;
    QLabel *L_TooOftenFactor = nullptr;
    QDoubleSpinBox *E_TooOftenFactor = nullptr;
};
