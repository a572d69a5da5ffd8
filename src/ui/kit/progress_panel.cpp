/*
 * Lays out a caption label beside a percent bar fixed to 0..100. setProgress sets both, setPercent
 * clamps, and reset returns to 0 with an empty caption. The caption's minimum width fits a sample
 * caption, so the bar doesn't shift as the text changes.
 */
#include "ui/kit/progress_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>

namespace osp::ui {

ProgressPanel::ProgressPanel(QWidget* parent) : QWidget(parent)
{
    caption_ = new QLabel(this);
    caption_->setMinimumWidth(caption_->fontMetrics().horizontalAdvance(QStringLiteral("Processing day 00 of 00")));
    caption_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    bar_ = new QProgressBar(this);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setTextVisible(true);
    bar_->setMinimumWidth(160);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(caption_);
    layout->addWidget(bar_, 1);
}

int ProgressPanel::percent() const { return bar_->value(); }

QString ProgressPanel::caption() const { return caption_->text(); }

void ProgressPanel::setProgress(int percent, const QString& caption)
{
    setPercent(percent);
    setCaption(caption);
}

// Out-of-range values are clamped: -5 shows 0 and 140 shows 100.
void ProgressPanel::setPercent(int percent) { bar_->setValue(std::clamp(percent, 0, 100)); }

void ProgressPanel::setCaption(const QString& caption) { caption_->setText(caption); }

void ProgressPanel::reset() { setProgress(0, QString()); }

} // namespace osp::ui
