/*
 * Shows two spin boxes for the late and too-often factors, starting at the WatchPlan defaults, and
 * copies their values into a plan when applyTo is called. Nothing is signalled on a change, so the
 * caller decides when the values count.
 */
#include "WatchTolerancePanel.h"

#include "LanguageTable.h"
#include "WatchPlan.h"
#include "WatchTexts.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>

WatchTolerancePanel::WatchTolerancePanel(const LanguageTable &language, QWidget *parent)
    : QWidget(parent), m_language(language)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // addFactor creates both the label and the box, so these calls must come before Set_Lang,
    // which uses all four pointers.
    E_LateFactor = addFactor("E_LateFactor", L_LateFactor, MostLateFactor, 0.1, WatchPlan::DefaultLateFactor);
    E_TooOftenFactor = addFactor("E_TooOftenFactor", L_TooOftenFactor, MostTooOftenFactor, 0.05,
                                 WatchPlan::DefaultTooOftenFactor);
    Set_Lang();
}

QDoubleSpinBox *WatchTolerancePanel::addFactor(const char *name, QLabel *&label, double most, double step,
                                               double value)
{
    label = new QLabel(this);
    auto *box = new QDoubleSpinBox(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setDecimals(2);
    // Decimals and range come before the value, since a spin box rounds and clamps what it is
    // given; its own range ends at 99.99, below MostLateFactor.
    box->setRange(LeastFactor, most);
    box->setSingleStep(step);
    box->setValue(value);
    label->setBuddy(box);
    layout()->addWidget(label);
    layout()->addWidget(box);
    return box;
}

void WatchTolerancePanel::Set_Lang()
{
    L_LateFactor->setText(m_language[WatchTexts::LateFactor]);
    E_LateFactor->setToolTip(m_language[WatchTexts::LateFactorHint]);
    L_TooOftenFactor->setText(m_language[WatchTexts::TooOftenFactor]);
    E_TooOftenFactor->setToolTip(m_language[WatchTexts::TooOftenFactorHint]);
}

void WatchTolerancePanel::applyTo(WatchPlan &plan) const
{
    plan.lateFactor = E_LateFactor->value();
    plan.tooOftenFactor = E_TooOftenFactor->value();
}
